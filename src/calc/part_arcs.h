// How one part of a ladder moves the impedance, for a Smith chart: the impedance looking into the
// part with the load behind it while the part grows from nothing to its value. A series part
// grows by its impedance (its reactance and its loss from zero, a wire at the start), so a
// lossless one moves along a circle of constant resistance; a shunt part grows by its admittance
// (an open at the start), so a lossless one moves along a circle of constant conductance.
#pragma once

#include "calc/network_check.h"

#include <complex>
#include <vector>

namespace vellaro {

// The part at `share` (0 to 1) of its impedance (series) or admittance (shunt).
ladder_part part_at_share(const ladder_part& part, double share);

// The impedance looking into the part, the load behind it, at points + 1 shares evenly from 0
// (the load itself) to 1 (the whole part). points is at least 1.
std::vector<std::complex<double>> part_arc(const ladder_part& part, std::complex<double> load,
                                           double frequency_hz, int points);

} // namespace vellaro
