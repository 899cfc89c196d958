// The four networks as the report sees them: the designs run exactly as on the screen, their
// result lines without escape sequences, the parts as the designs printed them, and the check of
// the network built from them (and from their standard-value neighbours, when asked).
#pragma once

#include "calc/arithmetic_fault.h"
#include "calc/band_sweep.h"
#include "calc/designs.h"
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
    std::string_view label;
    part_kind kind = part_kind::wire;
    part_placement placement = part_placement::series;
    bool present = false; // false: "through C31", no part in that place
    std::string text;     // number and unit letter as printed; empty when not present
    double value = 0.0;   // H or F
};

// What the check of one set of parts came to.
enum class check_state {
    checked,         // the figures hold
    cannot_be_built, // a part is negative: there is no such inductor or capacitor
    not_checked,     // the inputs give no circuit to check (F, R1 or R2 not positive)
};

struct network_match {
    check_state state = check_state::not_checked;
    std::string reason;    // for the other states: why, one phrase
    match_figures figures; // when checked
};

struct standard_parts {
    std::vector<printed_part> parts; // same places as the printed parts, rounded values
    std::string line;                // the result line with the rounded values, without its Q
    std::string_view missing_label;  // a part with no standard value (not positive); else empty
    network_match check;             // when every part has a standard value
};

struct network_report {
    const network_description* network = nullptr;
    std::string line;                // the screen's result line without escape sequences
    bool complete = false;           // false: the design faulted while making this line
    std::vector<printed_part> parts; // from the R1 terminal to the R2 terminal
    std::string q_text;              // "5.03" from "(Q=5.03)"
    double q_reached = 0.0;
    network_match check; // of the printed parts
    std::optional<standard_parts> standard;
    std::optional<band_figures> band; // with a sweep, when the printed parts were checked
};

struct design_report {
    report_inputs inputs;
    std::optional<e_series> series;
    std::optional<sweep_band> sweep;
    std::vector<network_report> networks; // those the designs reached, in order 1 to 4
    std::optional<arithmetic_fault> fault;
    // The smallest Q of the L networks for this ratio, sqrt(R2 / R1 - 1), when network 3 was
    // reached; q_raised when the Q asked for is below it (the designs then reach at least it).
    std::optional<float> q_min;
    bool q_raised = false;
};

// Runs the four designs in the screen's order and checks what they print. A fault stops the
// run where it occurs: the networks made so far stay, the faulting one with its partial line.
// With a sweep band, each network that could be checked is also analysed over it.
design_report make_design_report(const report_inputs& inputs, std::optional<e_series> series,
                                 std::optional<sweep_band> sweep = std::nullopt);

// The working frequency in hertz, from the single-precision MHz the designs used.
double frequency_hz(const report_inputs& inputs);

// The parts as the check's ladder.
std::vector<ladder_part> ladder_of(const std::vector<printed_part>& parts);

// The check of a set of parts at F between R1 and R2: not checked when F, R1 or R2 is not
// positive; cannot be built when a part is negative.
network_match check_parts(const std::vector<printed_part>& parts, const report_inputs& inputs);
