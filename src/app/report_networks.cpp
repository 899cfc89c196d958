#include "app/report_networks.h"

#include "app/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

namespace {

// A standard value in the screen's unit, with the two significant figures the series has and no
// exponent: 8.2e-07 H is "0.82u", 3.3e-10 F is "330p", 1e-06 H is "1.0u".
std::string two_figure_text(double value, part_kind kind) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific, 1);
    // "8.2e-07"; (pointer, size): the page's older standard library has no (first, last) form.
    const std::string_view scientific(buffer.data(),
                                      static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::string digits{scientific[0], scientific[2]};
    int exponent = 0;
    const std::string_view exponent_text = scientific.substr(4);
    std::from_chars(exponent_text.data() + (exponent_text[0] == '+' ? 1 : 0),
                    exponent_text.data() + exponent_text.size(), exponent);
    exponent -= unit_of(kind).decimal_exponent;
    std::string text;
    if (exponent >= 1) {
        text = digits + std::string(static_cast<std::size_t>(exponent - 1), '0');
    } else if (exponent == 0) {
        text = digits.substr(0, 1) + "." + digits.substr(1);
    } else {
        text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return text + unit_of(kind).letter;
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

// X / Qu at F for every real part: the series-resistance model of --qu.
void apply_losses(std::vector<printed_part>& parts, const std::optional<unloaded_q>& losses,
                  double f_hz) {
    const double omega = 2.0 * std::numbers::pi * f_hz;
    for (printed_part& part : parts) {
        part.loss_ohms = 0.0;
        if (!losses || !part.present || !(part.value > 0.0) || !(omega > 0.0)) {
            continue;
        }
        if (part.kind == part_kind::inductor) {
            part.loss_ohms = omega * part.value / losses->inductor;
        } else {
            part.loss_ohms = 1.0 / (omega * part.value) / losses->capacitor;
        }
    }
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

// The check of a set of parts at F between R1 and R2: not checked when F, R1 or R2 is not
// positive; cannot be built when a part is negative.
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
    const std::vector<ladder_part> ladder = ladder_of(parts);
    const double f_hz = frequency_hz(inputs);
    match.state = check_state::checked;
    match.figures = check_match(ladder, inputs.r1, inputs.r2, f_hz);
    match.gain = transducer_gain(ladder, inputs.r1, inputs.r2, f_hz);
    match.efficiency = efficiency(match.gain, match.figures.reflection_magnitude);
    return match;
}

part_choice choice_of(std::vector<printed_part> parts, const std::array<std::size_t, 3>& line_order,
                      const report_inputs& inputs, const report_settings& settings) {
    part_choice choice;
    apply_losses(parts, settings.losses, frequency_hz(inputs));
    choice.parts = std::move(parts);
    choice.line = line_of(choice.parts, line_order);
    choice.check = check_parts(choice.parts, inputs);
    if (settings.power_watts && choice.check.state == check_state::checked) {
        choice.stress = ladder_stress(ladder_of(choice.parts), inputs.r2, frequency_hz(inputs),
                                      *settings.power_watts);
    }
    return choice;
}

std::vector<printed_part> described_parts(const network_design& design) {
    const network_description& network = network_of(design.number);
    std::vector<printed_part> parts;
    for (std::size_t place = 0; place < network.parts.size(); ++place) {
        printed_part part;
        part.label = network.parts[place].label;
        part.kind = network.parts[place].kind;
        part.placement = network.parts[place].placement;
        part.present = design.parts[place].present;
        parts.push_back(part);
    }
    return parts;
}

std::vector<printed_part> printed_parts(const network_design& design) {
    std::vector<printed_part> parts = described_parts(design);
    for (std::size_t place = 0; place < parts.size(); ++place) {
        if (parts[place].present) {
            parts[place].text = design.parts[place].text + unit_of(parts[place].kind).letter;
            parts[place].value = design.parts[place].printed_si;
        }
    }
    return parts;
}

std::vector<printed_part> exact_parts(const network_design& design) {
    std::vector<printed_part> parts = described_parts(design);
    for (std::size_t place = 0; place < parts.size(); ++place) {
        if (parts[place].present) {
            const float value = design.parts[place].value; // in uH or pF
            parts[place].text = float_text(value) + unit_of(parts[place].kind).letter;
            parts[place].value = double(value) * unit_of(parts[place].kind).in_si;
        }
    }
    return parts;
}

// With --tolerance, of parts that were checked: the others make no network to build. The
// terminations are R1 and R2 at every frequency.
std::optional<tolerance_result> choice_tolerance(const part_choice& choice,
                                                 const report_inputs& inputs,
                                                 const report_settings& settings,
                                                 std::string_view progress_label) {
    if (!settings.tolerance || choice.check.state != check_state::checked) {
        return std::nullopt;
    }
    const auto point = [&inputs](double f_hz) {
        return termination_point{f_hz, double(inputs.r1), double(inputs.r2)};
    };
    std::vector<termination_point> band;
    if (settings.sweep) {
        for (int i = 0; i < settings.sweep->points; ++i) {
            band.push_back(point(sweep_frequency(*settings.sweep, i)));
        }
    }
    return ladder_tolerance(ladder_of(choice.parts), point(frequency_hz(inputs)), band,
                            *settings.tolerance, progress_label);
}

// What decides between standard choices: the return loss at F, or the worst over the sweep.
double judged_return_loss(const part_choice& choice, const report_inputs& inputs,
                          const report_settings& settings) {
    if (choice.check.state != check_state::checked) {
        return -std::numeric_limits<double>::infinity();
    }
    if (!settings.sweep) {
        return choice.check.figures.return_loss_db;
    }
    const std::vector<ladder_part> ladder = ladder_of(choice.parts);
    const sweep_band& band = *settings.sweep;
    double worst = std::numeric_limits<double>::infinity();
    for (int i = 0; i < band.points; ++i) {
        const double f = sweep_frequency(band, i);
        worst = std::min(worst, check_match(ladder, inputs.r1, inputs.r2, f).return_loss_db);
    }
    return worst;
}

standard_parts standard_choices(const part_choice& printed,
                                const std::array<std::size_t, 3>& line_order, e_series series,
                                const report_inputs& inputs, const report_settings& settings) {
    standard_parts standard;
    std::vector<printed_part> nearest = printed.parts;
    // Per place the candidates: the two neighbours, or the part as it is.
    std::array<std::vector<double>, 3> candidates;
    for (std::size_t place = 0; place < nearest.size(); ++place) {
        const printed_part& part = printed.parts[place];
        if (!part.present || vanishes_at_zero(part)) {
            candidates[place] = {part.value};
            continue;
        }
        const std::optional<double> value = nearest_standard_value(part.value, series);
        const std::optional<standard_neighbours> neighbours =
            standard_neighbours_of(part.value, series);
        if (!value || !neighbours) {
            standard.missing_label = part.label;
            return standard;
        }
        nearest[place].value = *value;
        nearest[place].text = two_figure_text(*value, part.kind);
        candidates[place] = {neighbours->below};
        if (neighbours->above != neighbours->below) {
            candidates[place].push_back(neighbours->above);
        }
    }
    standard.nearest = choice_of(nearest, line_order, inputs, settings);

    bool first = true;
    for (double a : candidates[0]) {
        for (double b : candidates[1]) {
            for (double c : candidates[2]) {
                std::vector<printed_part> parts = printed.parts;
                const std::array<double, 3> values{a, b, c};
                for (std::size_t place = 0; place < parts.size(); ++place) {
                    if (parts[place].present && !vanishes_at_zero(parts[place])) {
                        parts[place].value = values[place];
                        parts[place].text = two_figure_text(values[place], parts[place].kind);
                    }
                }
                part_choice choice = choice_of(parts, line_order, inputs, settings);
                const double judged = judged_return_loss(choice, inputs, settings);
                ++standard.combinations_tried;
                // Strictly better: of equals the first found stays, in a fixed order.
                if (first || judged > standard.best_return_loss_db) {
                    standard.best = std::move(choice);
                    standard.best_return_loss_db = judged;
                    first = false;
                }
            }
        }
    }
    return standard;
}

network_report network_report_of(const network_design& design, const report_inputs& inputs,
                                 const report_settings& settings) {
    network_report network;
    network.network = &network_of(design.number);
    network.line = design.line;
    network.complete = design.complete;
    if (!design.complete) {
        return network;
    }
    network.q_text = design.q_text;
    network.q_reached = design.q_reached;
    network.q_printed = design.q_printed;
    network.printed = choice_of(printed_parts(design), design.line_order, inputs, settings);
    network.exact = choice_of(exact_parts(design), design.line_order, inputs, settings);
    const std::string label = "network " + std::to_string(design.number);
    network.exact.tolerance = choice_tolerance(network.exact, inputs, settings, label);
    if (settings.series) {
        network.standard = standard_choices(network.printed, design.line_order, *settings.series,
                                            inputs, settings);
        if (network.standard->missing_label.empty()) {
            network.standard->best.tolerance =
                choice_tolerance(network.standard->best, inputs, settings,
                                 label + " " + std::string(e_series_name(*settings.series)));
        }
    }
    if (settings.sweep && network.printed.check.state == check_state::checked) {
        network.band = analyse_band(ladder_of(network.printed.parts), inputs.r1, inputs.r2,
                                    frequency_hz(inputs), *settings.sweep);
    }
    return network;
}

} // namespace

double frequency_hz(const report_inputs& inputs) {
    return double(inputs.f_mhz) * 1e6;
}

std::vector<ladder_part> ladder_of(const std::vector<printed_part>& parts) {
    std::vector<ladder_part> ladder;
    for (const printed_part& part : parts) {
        ladder.push_back(part.present
                             ? ladder_part{part.kind, part.placement, part.value, part.loss_ohms}
                             : ladder_part{part_kind::wire, part_placement::series, 0.0, 0.0});
    }
    return ladder;
}

design_report make_design_report(const report_inputs& inputs, const report_settings& settings) {
    design_report report;
    report.inputs = inputs;
    report.settings = settings;
    const design_run run = run_four_designs(inputs.f_mhz, inputs.r1, inputs.r2, inputs.q_target);
    for (const network_design& design : run.designs) {
        report.networks.push_back(network_report_of(design, inputs, settings));
    }
    report.fault = run.fault;
    if (run.designs.size() >= 3 && run.designs[2].complete) {
        report.q_min = run.q_min;
        report.q_raised = inputs.q_target < run.q_min;
    }
    return report;
}

design_report make_design_report(const report_inputs& inputs, std::optional<e_series> series,
                                 std::optional<sweep_band> sweep) {
    report_settings settings;
    settings.series = series;
    settings.sweep = sweep;
    return make_design_report(inputs, settings);
}
