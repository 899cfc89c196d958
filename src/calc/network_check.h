// How well a built network matches: the network as a ladder of series and shunt parts between the
// R1 terminal (source side) and the R2 terminal (load side), its input impedance at one frequency,
// and the usual figures of the match seen from the source: reflection coefficient, return loss,
// VSWR.
//
// Values are in henries and farads. A zero-valued part is the circuit it tends to: a series
// inductor or shunt capacitor of zero vanishes, a series capacitor of zero is an open circuit, a
// shunt inductor of zero a short. Negative parts are taken at their value (the reactance changes
// sign), so the check of a design with negative parts is still the check of what it prints.
#pragma once

#include "calc/network_description.h"

#include <array>
#include <complex>
#include <optional>
#include <span>
#include <vector>

struct ladder_part {
    part_kind kind = part_kind::wire;
    part_placement placement = part_placement::series;
    double value = 0.0;     // H or F; unused for a wire
    double loss_ohms = 0.0; // the part's loss as a resistance in series with it
};

// The input impedance at the first part's terminal, the parts listed from the source side, the
// load resistance at the far end. Infinite real part when the network is an open circuit there.
std::complex<double> ladder_input_impedance(std::span<const ladder_part> parts, double load_ohms,
                                            double frequency_hz);

struct match_figures {
    std::complex<double> input_impedance;
    double reflection_magnitude = 0.0; // |Gamma|, Gamma = (Zin - R1) / (Zin + R1)
    double return_loss_db = 0.0;       // -20 log10 |Gamma|; +infinity for a perfect match
    double vswr = 1.0;                 // (1 + |Gamma|) / (1 - |Gamma|); +infinity at |Gamma| = 1
};

// The transducer gain: the power that reaches the load over the power the source (source_ohms
// behind it) has available, 1 for a lossless perfect match. 0 when no power gets through.
double transducer_gain(std::span<const ladder_part> parts, double source_ohms, double load_ohms,
                       double frequency_hz);

// The share of the power going in (the available power less the reflected) that reaches the
// load: 1 for lossless parts; 0 when no power goes in.
double efficiency(double transducer_gain, double reflection_magnitude);

// The match of the ladder between a source of source_ohms and a load of load_ohms.
match_figures check_match(std::span<const ladder_part> parts, double source_ohms, double load_ohms,
                          double frequency_hz);

// A described network as a ladder, from its part values (H, F) in the description's places; a
// place without a part ("through C31") is a wire.
std::array<ladder_part, 3> network_ladder(const network_description& network,
                                          const std::array<std::optional<double>, 3>& values);

// What each part carries at one frequency when power_in_watts goes into the network at the R1
// terminal (a source of source_ohms behind it, load_ohms at the far end): the RMS voltage
// across the part's reactance, the RMS current through it, and the power its loss resistance
// dissipates. Empty when no power can go in (an open or shorted input, a non-finite figure).
struct part_stress_figures {
    double volts_rms = 0.0;
    double amps_rms = 0.0;
    double watts = 0.0;
};
std::vector<part_stress_figures> ladder_stress(std::span<const ladder_part> parts, double load_ohms,
                                               double frequency_hz, double power_in_watts);
