// A measured termination: a 1-port Touchstone file's load, its impedance at any frequency of the
// file's range. Between two of the file's frequencies the reflection coefficient on the file's
// own reference resistance is interpolated linearly in its real and imaginary parts: the point
// between two passive loads is passive too (|Gamma| stays at most 1), and at a frequency of the
// file the file's own value comes out exactly.
#pragma once

#include "calc/terminations.h"
#include "calc/touchstone_reader.h"

#include <complex>
#include <optional>
#include <string>
#include <string_view>

// Empty when the network is a termination (a 1-port); otherwise why it is not. A 2-port is
// refused: its S11 is the load only while port 2 sees the reference resistance, which a
// measured device rarely does, and taking one of its ports silently would design for the wrong
// load.
std::optional<std::string> termination_refusal(const touchstone_network& network);

struct frequency_range {
    double low_hz = 0.0;
    double high_hz = 0.0;
};

frequency_range range_of(const touchstone_network& network);
bool range_covers(const touchstone_network& network, const frequency_range& wanted);

// The reflection coefficient on the file's reference at the frequency; empty outside the range.
std::optional<std::complex<double>> termination_reflection_at(const touchstone_network& network,
                                                              double frequency_hz);

// The impedance of that reflection: R (1 + Gamma) / (1 - Gamma), an infinite real part for
// Gamma = 1 (an open).
std::complex<double> impedance_of_reflection(std::complex<double> reflection,
                                             double reference_ohms);

// The termination's impedance at the frequency; empty outside the file's range.
std::optional<std::complex<double>> termination_impedance_at(const touchstone_network& network,
                                                             double frequency_hz);

// A termination over a band: the measured file's impedance when there is one (the frequency
// inside its range), else the series model's.
std::complex<double> band_impedance(const termination_model& model,
                                    const touchstone_network* measured, double frequency_hz);

// "antenna.s1p holds 1 to 30 MHz, the sweep asks for 0.5 to 40 MHz" (a single frequency when
// the wanted range is one point), frequencies in MHz, for the usage error of a frequency
// outside the file.
std::string range_refusal_text(std::string_view file_name, const touchstone_network& network,
                               const frequency_range& wanted);
