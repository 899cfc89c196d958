// The report as text for people and as JSON for scripts. Both are pure functions of the
// report; netlist_paths are the files written (empty when none were asked for).
#pragma once

#include "app/report_networks.h"

#include <string>
#include <vector>

std::string report_text(const design_report& report, const std::vector<std::string>& netlist_paths);
std::string report_json(const design_report& report, const std::vector<std::string>& netlist_paths);

// The shortest text that reads back as the same float: 14, 0.1, 1.7320508.
std::string float_text(float value);
