// The files a report writes for other programs, one per network at a fixed name in a directory
// the user gives: netlists (report.h) and Touchstone files (report_touchstone.h).
#pragma once

#include "app/report_networks.h"

#include <string>

namespace vellaro {

// network1_pi.cir ..., network1_pi_E12_best.cir ..., network1_pi.s2p ...
struct report_file {
    std::string file_name;
    std::string text;
};

// What a network's files are called and the first words of their headers: "network1_pi" and
// "vellaro network 1, pi".
std::string report_file_base(const network_report& network);
std::string report_file_heading(const network_report& network);

} // namespace vellaro
