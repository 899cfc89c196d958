#include "app/report_networks.h"

#include "calc/designs.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

struct network_layout {
    int number;
    std::string_view name;
    std::string_view topology;
    std::array<std::string_view, 3> labels; // from the R1 terminal, in the ladder's order
};

constexpr std::array<network_layout, 4> layouts{{
    {1, "pi", "shunt C11, series L11, shunt C12", {"C11", "L11", "C12"}},
    {2, "tee", "series L21, shunt C21, series L22", {"L21", "C21", "L22"}},
    {3, "series L", "series L31, series C31, shunt C32", {"L31", "C31", "C32"}},
    {4, "series C", "series C41, shunt C42 and L41", {"C41", "C42", "L41"}},
}};

// The values of one printed line, looked up by label.
struct printed_value {
    std::string text;
    double value = 0.0;
};

struct parsed_line {
    std::array<printed_value, 3> values; // in the layout's label order
    bool through_c31 = false;
    std::string q_text;
};

bool parse_printed_value(std::string_view text, printed_value& result) {
    if (text.size() < 2 || (text.back() != 'u' && text.back() != 'p')) {
        return false;
    }
    // The unit letter as a decimal exponent, read in one go: 346.1p is the double nearest
    // 346.1e-12, which 346.1 / 1e12 (two roundings) can miss by one unit in the last place.
    const std::string scientific =
        std::string(text.substr(0, text.size() - 1)) + (text.back() == 'u' ? "e-6" : "e-12");
    double value = 0.0;
    const auto parsed =
        std::from_chars(scientific.data(), scientific.data() + scientific.size(), value);
    if (parsed.ec != std::errc() || parsed.ptr != scientific.data() + scientific.size()) {
        return false;
    }
    result.text = std::string(text);
    result.value = value;
    return true;
}

std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string_view::npos) {
            break;
        }
        line.remove_prefix(start);
        const std::size_t end = std::min(line.find(' '), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return words;
}

parsed_line parse_result_line(std::string_view line, const network_layout& layout) {
    parsed_line parsed;
    for (std::string_view word : words_of(line)) {
        if (word == "through") {
            parsed.through_c31 = true;
        } else if (word.starts_with("(Q=") && word.ends_with(")")) {
            parsed.q_text = std::string(word.substr(3, word.size() - 4));
        } else if (word.size() > 4 && word[3] == '=') {
            for (std::size_t i = 0; i < layout.labels.size(); ++i) {
                if (word.substr(0, 3) == layout.labels[i]) {
                    parse_printed_value(word.substr(4), parsed.values[i]);
                }
            }
        }
    }
    return parsed;
}

std::array<ladder_part, 3> network_ladder(int number, const parsed_line& parsed) {
    const double a = parsed.values[0].value;
    const double b = parsed.values[1].value;
    const double c = parsed.values[2].value;
    switch (number) {
    case 1:
        return pi_ladder(a, b, c);
    case 2:
        return tee_ladder(a, b, c);
    case 3:
        return parsed.through_c31 ? series_l_through_ladder(a, c) : series_l_ladder(a, b, c);
    default:
        return series_c_ladder(a, b, c);
    }
}

std::vector<ladder_part> ladder_of(const std::vector<printed_part>& parts) {
    std::vector<ladder_part> ladder;
    for (const printed_part& part : parts) {
        ladder.push_back({part.kind, part.placement, part.value});
    }
    return ladder;
}

// A standard value in the screen's unit, with the two significant figures the series has and no
// exponent: 8.2e-07 H is "0.82u", 3.3e-10 F is "330p", 1e-06 H is "1.0u".
std::string two_figure_text(double value, part_kind kind) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific, 1);
    const std::string_view scientific(buffer.data(), result.ptr); // "8.2e-07"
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

// The result line with every part's value replaced by its standard value and the Q dropped (the
// rounded network has no searched Q of its own).
std::string standard_line(std::string_view line, const std::vector<printed_part>& printed,
                          const std::vector<printed_part>& rounded) {
    std::string result(line.substr(0, line.find("(Q=")));
    for (std::size_t i = 0; i < printed.size(); ++i) {
        if (printed[i].kind == part_kind::wire) {
            continue;
        }
        const std::string from = printed[i].label + "=" + printed[i].text;
        const std::size_t at = result.find(from);
        if (at != std::string::npos) {
            result.replace(at, from.size(), rounded[i].label + "=" + rounded[i].text);
        }
    }
    while (!result.empty() && result.back() == ' ') {
        result.pop_back();
    }
    return result;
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

bool can_check(const report_inputs& inputs) {
    return inputs.r1 > 0.0f && inputs.r2 > 0.0f;
}

standard_parts round_to_series(const network_report& network, e_series series,
                               const report_inputs& inputs) {
    standard_parts standard;
    for (const printed_part& part : network.parts) {
        printed_part rounded = part;
        if (part.kind != part_kind::wire && !vanishes_at_zero(part)) {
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
    standard.line = standard_line(network.line, network.parts, standard.parts);
    if (can_check(inputs)) {
        standard.check =
            check_match(ladder_of(standard.parts), inputs.r1, inputs.r2, frequency_hz(inputs));
    }
    return standard;
}

network_report checked_network(const network_layout& layout, std::string line,
                               const report_inputs& inputs, std::optional<e_series> series) {
    network_report network;
    network.number = layout.number;
    network.name = layout.name;
    network.topology = layout.topology;
    network.line = std::move(line);
    network.complete = true;
    const parsed_line parsed = parse_result_line(network.line, layout);
    network.q_text = parsed.q_text;
    const std::array<ladder_part, 3> ladder = network_ladder(layout.number, parsed);
    for (std::size_t i = 0; i < ladder.size(); ++i) {
        network.parts.push_back({std::string(layout.labels[i]), ladder[i].kind, ladder[i].placement,
                                 parsed.values[i].text, ladder[i].value});
    }
    if (can_check(inputs)) {
        network.check =
            check_match(ladder_of(network.parts), inputs.r1, inputs.r2, frequency_hz(inputs));
    }
    if (series) {
        network.standard = round_to_series(network, *series, inputs);
    }
    return network;
}

// Runs one design; false when it faulted (the fault and the partial line are in the report).
bool run_design(int number, const report_inputs& in, float& q_min, design_report& report) {
    std::string raw;
    try {
        switch (number) {
        case 1:
            design_pi_network(in.f_mhz, in.r1, in.r2, in.q_target, raw);
            break;
        case 2:
            design_tee_network(in.f_mhz, in.r1, in.r2, in.q_target, raw);
            break;
        case 3:
            q_min = design_series_l_network(in.f_mhz, in.r1, in.r2, in.q_target, raw);
            break;
        default:
            design_series_c_network(in.f_mhz, in.r1, in.r2, in.q_target, q_min, raw);
            break;
        }
    } catch (const arithmetic_fault& fault) {
        network_report partial;
        partial.number = number;
        partial.name = layouts[number - 1].name;
        partial.topology = layouts[number - 1].topology;
        partial.line = without_escape_sequences(raw);
        report.networks.push_back(std::move(partial));
        report.fault = fault;
        return false;
    }
    report.networks.push_back(
        checked_network(layouts[number - 1], without_escape_sequences(raw), in, report.series));
    return true;
}

} // namespace

std::string without_escape_sequences(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
            // Parameters and intermediates up to the final byte, '@' to '~'.
            i += 2;
            while (i < text.size() && !(text[i] >= '@' && text[i] <= '~')) {
                ++i;
            }
            continue;
        }
        plain += text[i];
    }
    return plain;
}

double frequency_hz(const report_inputs& inputs) {
    return double(inputs.f_mhz) * 1e6;
}

design_report make_design_report(const report_inputs& inputs, std::optional<e_series> series) {
    design_report report;
    report.inputs = inputs;
    report.series = series;
    float q_min = 0.0f;
    for (int number = 1; number <= 4; ++number) {
        if (!run_design(number, inputs, q_min, report)) {
            break;
        }
    }
    return report;
}
