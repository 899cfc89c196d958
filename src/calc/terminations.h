// The network's terminations: the source Z1 at the R1 terminal and the load Z2 at the R2
// terminal, each R + jX at the working frequency F (R above 0, both finite; X = 0 is a pure
// resistance). Over a band a termination is its series model: R in series with the inductor or
// the capacitor that has the reactance X at F.
#pragma once

#include "calc/network_description.h"

#include <complex>
#include <string_view>

namespace vellaro {

struct termination {
    double resistance_ohms = 0.0;
    double reactance_ohms = 0.0; // at F: positive inductive, negative capacitive
};

// The series model: the resistance and one reactive part (a wire for a pure resistance).
struct termination_model {
    double resistance_ohms = 0.0;
    part_kind reactance_kind = part_kind::wire;
    double value = 0.0; // H or F; 0 for a wire
};

// Why a termination cannot be designed for; empty when it can.
std::string_view termination_problem(const termination& z);

bool is_pure_resistance(const termination& z);
std::complex<double> impedance_of(const termination& z);

// Its own Q at F, |X| / R.
double termination_q(const termination& z);

// The parallel form: the resistance and the reactance that, side by side, have the impedance
// R + jX. A pure resistance is its own parallel form, exactly.
struct parallel_form {
    double resistance_ohms = 0.0;
    double susceptance_siemens = 0.0; // of the reactance: -X / (R^2 + X^2)
};
parallel_form parallel_form_of(const termination& z);

termination_model series_model_of(const termination& z, double f_hz);
std::complex<double> impedance_at(const termination_model& model, double f_hz);

} // namespace vellaro
