// The four designs' screen lines on one set of inputs, as the calculator writes them.
#pragma once

#include "calc/arithmetic_fault.h"
#include "calc/designs.h"

#include <optional>
#include <string>
#include <vector>

struct screen_lines {
    // One entry per network that started, with what it wrote (all of it, or up to the fault).
    std::vector<std::string> lines;
    std::optional<arithmetic_fault> fault;
};

inline screen_lines run_designs(float f_mhz, float r1, float r2, float q_target) {
    const design_run run = run_four_designs(f_mhz, r1, r2, q_target);
    screen_lines screen;
    for (const network_design& design : run.designs) {
        screen.lines.push_back(design.line);
    }
    screen.fault = run.fault;
    return screen;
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
