// A two-port's S-parameters as a Touchstone 1.1 file (.s2p): a comment header, the option line
// "# MHz S RI R <reference>", then one line per frequency with S11 S21 S12 S22 in that order,
// each as its real and imaginary parts. Every number is the shortest text that reads back as
// the same double, and nothing in the file depends on the day it was written.
#pragma once

#include "calc/two_port.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vellaro {

struct two_port_point {
    double frequency_hz = 0.0;
    s_parameters s;
};

struct touchstone_header {
    std::string_view version_line;      // the program and its version, no date
    std::span<const std::string> lines; // what was designed and from which inputs
};

// The file's text; empty when a figure is not finite (a file cannot say nan), or when the
// frequencies do not rise strictly or the reference is not positive.
std::optional<std::string> touchstone_two_port_text(const touchstone_header& header,
                                                    double reference_ohms,
                                                    std::span<const two_port_point> points);

} // namespace vellaro
