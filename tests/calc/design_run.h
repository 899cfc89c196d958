// Runs the four designs in the program's order on one set of inputs, as the calculator does.
#pragma once

#include "calc/arithmetic_fault.h"
#include "calc/designs.h"

#include <optional>
#include <string>
#include <vector>

struct design_run {
    // One entry per network that started, with what it appended (all of it, or up to the fault).
    std::vector<std::string> lines;
    std::optional<arithmetic_fault> fault;
};

inline design_run run_designs(float f_mhz, float r1, float r2, float q_target) {
    design_run run;
    try {
        run.lines.emplace_back();
        design_pi_network(f_mhz, r1, r2, q_target, run.lines.back());
        run.lines.emplace_back();
        design_tee_network(f_mhz, r1, r2, q_target, run.lines.back());
        run.lines.emplace_back();
        const float q_min = design_series_l_network(f_mhz, r1, r2, q_target, run.lines.back());
        run.lines.emplace_back();
        design_series_c_network(f_mhz, r1, r2, q_target, q_min, run.lines.back());
    } catch (const arithmetic_fault& fault) {
        run.fault = fault;
    }
    return run;
}

// The line as read on the screen: the escape sequences (ESC [ parameters letter) left out.
inline std::string without_escapes(const std::string& line) {
    std::string text;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] != '\x1b') {
            text += line[i++];
            continue;
        }
        i += 2; // ESC [
        while (i < line.size() && ((line[i] >= '0' && line[i] <= '9') || line[i] == ';'))
            ++i;
        ++i; // the final letter
    }
    return text;
}
