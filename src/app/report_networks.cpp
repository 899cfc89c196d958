#include "app/report_networks.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

// A standard value in the screen's unit, with the two significant figures the series has and no
// exponent: 8.2e-07 H is "0.82u", 3.3e-10 F is "330p", 1e-06 H is "1.0u".
std::string two_figure_text(double value, part_kind kind) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific, 1);
    // "8.2e-07"
    const std::string_view scientific(buffer.data(),
                                      static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::string digits{scientific[0], scientific[2]};
    int exponent = 0;
    const std::string_view exponent_text = scientific.substr(4);
    std::from_chars(exponent_text.data() + (exponent_text[0] == '+' ? 1 : 0),
                    exponent_text.data() + exponent_text.size(), exponent);
    const char unit = kind == part_kind::inductor ? 'u' : 'p';
    exponent += kind == part_kind::inductor ? 6 : 12;
    std::string text;
    if (exponent >= 1) {
        text = digits + std::string(static_cast<std::size_t>(exponent - 1), '0');
    } else if (exponent == 0) {
        text = digits.substr(0, 1) + "." + digits.substr(1);
    } else {
        text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return text + unit;
}

// A result line of other parts in the same places: the design's order and spacing, without Q.
std::string line_of(const std::vector<printed_part>& parts,
                    const std::array<std::size_t, 3>& line_order) {
    std::string line;
    for (std::size_t place : line_order) {
        const printed_part& part = parts[place];
        line += part.present ? std::string(part.label) + "=" + part.text + "     "
                             : "through " + std::string(part.label) + "   ";
    }
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

// A series inductor or a shunt capacitor printed as zero is no part at all: nothing to buy, and
// the rounded network goes without it. (A zero series capacitor or shunt inductor is an open or a
// short, and has no standard value like any part that is not positive.)
bool vanishes_at_zero(const printed_part& part) {
    const bool series_inductor =
        part.kind == part_kind::inductor && part.placement == part_placement::series;
    const bool shunt_capacitor =
        part.kind == part_kind::capacitor && part.placement == part_placement::shunt;
    return part.value == 0.0 && (series_inductor || shunt_capacitor);
}

standard_parts round_to_series(const network_report& network,
                               const std::array<std::size_t, 3>& line_order, e_series series,
                               const report_inputs& inputs) {
    standard_parts standard;
    for (const printed_part& part : network.parts) {
        printed_part rounded = part;
        if (part.present && !vanishes_at_zero(part)) {
            const std::optional<double> value = nearest_standard_value(part.value, series);
            if (!value) {
                standard.missing_label = part.label;
                standard.parts.clear();
                return standard;
            }
            rounded.value = *value;
            rounded.text = two_figure_text(*value, part.kind);
        }
        standard.parts.push_back(rounded);
    }
    standard.line = line_of(standard.parts, line_order);
    standard.check = check_parts(standard.parts, inputs);
    return standard;
}

std::vector<printed_part> printed_parts(const network_design& design) {
    const network_description& network = network_of(design.number);
    std::vector<printed_part> parts;
    for (std::size_t place = 0; place < network.parts.size(); ++place) {
        const part_description& described = network.parts[place];
        const designed_part& made = design.parts[place];
        printed_part part;
        part.label = described.label;
        part.kind = described.kind;
        part.placement = described.placement;
        part.present = made.present;
        if (made.present) {
            part.text = made.text + (described.kind == part_kind::inductor ? "u" : "p");
            part.value = made.printed_si;
        }
        parts.push_back(part);
    }
    return parts;
}

network_report network_report_of(const network_design& design, const report_inputs& inputs,
                                 std::optional<e_series> series,
                                 const std::optional<sweep_band>& sweep) {
    network_report network;
    network.network = &network_of(design.number);
    network.line = design_text(design);
    network.complete = design.complete;
    if (!design.complete) {
        return network;
    }
    network.parts = printed_parts(design);
    network.q_text = design.q_text;
    network.q_reached = design.q_reached;
    network.check = check_parts(network.parts, inputs);
    if (series) {
        network.standard = round_to_series(network, design.line_order, *series, inputs);
    }
    if (sweep && network.check.state == check_state::checked) {
        network.band = analyse_band(ladder_of(network.parts), inputs.r1, inputs.r2,
                                    frequency_hz(inputs), *sweep);
    }
    return network;
}

std::string negative_parts_reason(const std::vector<printed_part>& parts) {
    std::string labels;
    std::size_t count = 0;
    for (const printed_part& part : parts) {
        if (part.present && part.value < 0.0) {
            labels += (count++ ? " and " : "") + std::string(part.label);
        }
    }
    if (count == 0) {
        return {};
    }
    return labels + (count == 1 ? " is negative" : " are negative");
}

} // namespace

double frequency_hz(const report_inputs& inputs) {
    return double(inputs.f_mhz) * 1e6;
}

std::vector<ladder_part> ladder_of(const std::vector<printed_part>& parts) {
    std::vector<ladder_part> ladder;
    for (const printed_part& part : parts) {
        ladder.push_back(part.present
                             ? ladder_part{part.kind, part.placement, part.value, 0.0}
                             : ladder_part{part_kind::wire, part_placement::series, 0.0, 0.0});
    }
    return ladder;
}

network_match check_parts(const std::vector<printed_part>& parts, const report_inputs& inputs) {
    network_match match;
    if (!(inputs.r1 > 0.0f && inputs.r2 > 0.0f)) {
        match.reason = "needs R1 > 0 and R2 > 0";
        return match;
    }
    if (!(inputs.f_mhz > 0.0f)) {
        match.reason = "needs F > 0";
        return match;
    }
    if (const std::string negative = negative_parts_reason(parts); !negative.empty()) {
        match.state = check_state::cannot_be_built;
        match.reason = negative;
        return match;
    }
    match.state = check_state::checked;
    match.figures = check_match(ladder_of(parts), inputs.r1, inputs.r2, frequency_hz(inputs));
    return match;
}

design_report make_design_report(const report_inputs& inputs, std::optional<e_series> series,
                                 std::optional<sweep_band> sweep) {
    design_report report;
    report.inputs = inputs;
    report.series = series;
    report.sweep = sweep;
    const design_run run = run_four_designs(inputs.f_mhz, inputs.r1, inputs.r2, inputs.q_target);
    for (const network_design& design : run.designs) {
        report.networks.push_back(network_report_of(design, inputs, series, sweep));
    }
    report.fault = run.fault;
    if (run.designs.size() >= 3 && run.designs[2].complete) {
        report.q_min = run.q_min;
        report.q_raised = inputs.q_target < run.q_min;
    }
    return report;
}
