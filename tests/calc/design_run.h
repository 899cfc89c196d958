// The four designs' screen lines on one set of inputs, as the calculator makes them.
#pragma once

#include "calc/arithmetic_fault.h"
#include "calc/designs.h"

#include <optional>
#include <string>
#include <vector>

namespace vellaro {

struct screen_lines {
    // One entry per network that started, with what it wrote (all of it, or up to the fault),
    // and the row and column of the screen it stands on (0 when the design never began its line).
    std::vector<std::string> lines;
    std::vector<int> rows;
    std::vector<int> columns;
    std::optional<arithmetic_fault> fault;
};

inline screen_lines run_designs(float f_mhz, float r1, float r2, float q_target) {
    const design_run run = run_four_designs(f_mhz, r1, r2, q_target);
    screen_lines screen;
    for (const network_design& design : run.designs) {
        screen.lines.push_back(design.line);
        screen.rows.push_back(design.row);
        screen.columns.push_back(design.column);
    }
    screen.fault = run.fault;
    return screen;
}

} // namespace vellaro
