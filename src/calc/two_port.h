// A ladder as a two-port: its scattering parameters between port 1 at the R1 terminal (the
// source side) and port 2 at the R2 terminal (the load side), each port referred to a real
// reference resistance of its own (50 ohm at both in the files vellaro writes).
#pragma once

#include "calc/network_check.h"

#include <complex>
#include <span>

namespace vellaro {

struct s_parameters {
    std::complex<double> s11, s21, s12, s22;
};

// The power-wave S-parameters of the ladder at one frequency, from its chain (ABCD) matrix. A
// ladder of lossless or lossy parts is reciprocal, so s12 is s21. Zero-valued parts are the
// circuits network_check.h names (an open, a short, a wire), so every figure stays finite.
s_parameters ladder_s_parameters(std::span<const ladder_part> parts, double frequency_hz,
                                 double port1_ohms, double port2_ohms);

} // namespace vellaro
