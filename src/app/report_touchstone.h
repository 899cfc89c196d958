// Each network of the report as a two-port for a simulator: a Touchstone 1.1 file
// (network1_pi.s2p ..., the netlists' base names) of its S-parameters over the sweep's points,
// port 1 at the R1 terminal, port 2 at the R2 terminal, both referred to 50 ohm (version 1.1 has
// one reference for all ports; renormalised to R1 and R2 in the simulator, S11 is the match's
// reflection). The parts are the design's own in full single precision, not the printed ones,
// with their loss resistances under --qu; with --series also the best standard choice's file.
#pragma once

#include "app/report_files.h"
#include "calc/band_sweep.h"

#include <string>
#include <vector>

namespace vellaro {

inline constexpr double touchstone_reference_ohms = 50.0;

// The files of a complete report over the band; false with the reason in error when a network
// has a figure no file can hold (not finite).
[[nodiscard]] bool report_touchstone_files(const design_report& report, const sweep_band& band,
                                           std::vector<report_file>& files, std::string& error);

} // namespace vellaro
