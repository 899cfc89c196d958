// The four networks as the report sees them: the designs run exactly as on the screen, their
// result lines without escape sequences, the printed parts read back from those lines, and the
// check of the network built from them (and from their standard-value neighbours, when asked).
#pragma once

#include "calc/arithmetic_fault.h"
#include "calc/network_check.h"
#include "calc/standard_values.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct report_inputs {
    float f_mhz = 0.0f;
    float r1 = 0.0f;
    float r2 = 0.0f;
    float q_target = 0.0f;
};

// One part as printed: "L11=0.861u" is label L11, text "0.861u", value 0.861e-6 H.
struct printed_part {
    std::string label;
    part_kind kind = part_kind::wire; // a wire: "through C31", no part in that place
    part_placement placement = part_placement::series;
    std::string text;   // number and unit letter as printed; empty for a wire
    double value = 0.0; // H or F
};

struct standard_parts {
    std::vector<printed_part> parts;    // same places as the printed parts, rounded values
    std::string line;                   // the result line with the rounded values, without its Q
    std::string missing_label;          // a part with no standard value (not positive); else empty
    std::optional<match_figures> check; // when every part has a standard value
};

struct network_report {
    int number = 0;
    std::string_view name;              // "pi", "tee", "series L", "series C"
    std::string_view topology;          // "shunt C11, series L11, shunt C12"
    std::string line;                   // the screen's result line without escape sequences
    bool complete = false;              // false: the design faulted while making this line
    std::vector<printed_part> parts;    // from the R1 terminal to the R2 terminal
    std::string q_text;                 // "5.03" from "(Q=5.03)"
    std::optional<match_figures> check; // of the printed parts; needs R1 > 0 and R2 > 0
    std::optional<standard_parts> standard;
};

struct design_report {
    report_inputs inputs;
    std::optional<e_series> series;
    std::vector<network_report> networks; // those the designs reached, in order 1 to 4
    std::optional<arithmetic_fault> fault;
};

// Runs the four designs in the screen's order and checks what they print. A fault stops the
// run where it occurs: the networks made so far stay, the faulting one with its partial line.
design_report make_design_report(const report_inputs& inputs, std::optional<e_series> series);

// The text with every ESC [ ... sequence taken out.
std::string without_escape_sequences(std::string_view text);

// The working frequency in hertz, from the single-precision MHz the designs used.
double frequency_hz(const report_inputs& inputs);
