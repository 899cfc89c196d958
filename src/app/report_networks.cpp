/*
 * Builds a report of matching networks between two terminations at one frequency.
 * make_design_report picks a path: inputs that pass screen_case go through run_four_designs, whose
 * printed texts are kept, and other inputs use the results of design_matches, whose exact parts
 * are rounded here. Both paths turn parts into printed_part vectors and hand them to choice_of,
 * which adds losses, a result line, the check and the stress. derive_figures must run after the
 * exact choice is made, because its check state gates the tolerance and band figures. A part's
 * index is its place in the network, so an absent part stays in the vector, marked not present.
 */
#include "app/report_networks.h"

#include "app/number_text.h"
#include "calc/design_line.h"
#include "calc/matched_designs.h"
#include "calc/standard_sets.h"
#include "calc/touchstone_termination.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// A standard value in the screen's unit, with the two significant figures the series has and no
// exponent: 8.2e-07 H is "0.82u", 3.3e-10 F is "330p", 1e-06 H is "1.0u".
std::string two_figure_text(double value, part_kind kind) {
    std::array<char, 32> buffer{};
    // Precision 1 leaves one digit after the point, so to_chars does the rounding and any carry:
    // 9.96 becomes "1.0e+01" with the exponent already adjusted.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific, 1);
    // "8.2e-07"; (pointer, size): the page's older standard library has no (first, last) form.
    const std::string_view scientific(buffer.data(),
                                      static_cast<std::size_t>(result.ptr - buffer.data()));
    // Positions 0 and 2 step over the decimal point, and the exponent starts at position 4. This
    // holds for a positive value; a minus sign would shift every position by one.
    const std::string digits{scientific[0], scientific[2]};
    int exponent = 0;
    const std::string_view exponent_text = scientific.substr(4);
    // from_chars accepts a leading minus but not a plus, so a plus is stepped over.
    std::from_chars(exponent_text.data() + (exponent_text[0] == '+' ? 1 : 0),
                    exponent_text.data() + exponent_text.size(), exponent);
    // The exponent now counts from the screen's unit: 8.2e-07 H in microhenries gives -1, and
    // 3.3e-10 F in picofarads gives 2.
    exponent -= unit_of(kind).decimal_exponent;
    std::string text;
    if (exponent >= 1) {
        // The two digits already cover exponent 1, so only the excess becomes zeros: "33" with
        // exponent 2 is "330".
        text = digits + std::string(static_cast<std::size_t>(exponent - 1), '0');
    } else if (exponent == 0) {
        text = digits.substr(0, 1) + "." + digits.substr(1);
    } else {
        // Exponent -1 needs no zero after the point ("0.82"), and -2 needs one ("0.082").
        text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return text + unit_of(kind).letter;
}

// A result line of other parts in the same places: the design's order and spacing, without Q.
std::string line_of(const std::vector<printed_part>& parts,
                    const std::array<std::size_t, 3>& line_order) {
    std::string line;
    // line_order holds indexes into parts, so the printed order may differ from the order along
    // the ladder.
    for (std::size_t place : line_order) {
        const printed_part& part = parts[place];
        line += part.present ? std::string(part.label) + "=" + part.text + "     "
                             : "through " + std::string(part.label) + "   ";
    }
    // Each entry brings its own trailing gap, so the last one's is cut off here; matched_line then
    // adds its own spacing before the Q.
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

// Without --qu the default part_quality stands in, so callers need not test for losses themselves.
part_quality quality_of(const std::optional<unloaded_q>& losses) {
    return losses ? part_quality{losses->inductor, losses->capacitor} : part_quality{};
}

// X / Qu at F for every real part: the series-resistance model of --qu.
void apply_losses(std::vector<printed_part>& parts, const std::optional<unloaded_q>& losses,
                  double f_hz) {
    for (printed_part& part : parts) {
        // The field is written for absent parts and without --qu too, so a loss left from earlier
        // values cannot survive when parts are copied and changed. F must be positive because the
        // reactance behind the loss is taken at F.
        part.loss_ohms = losses && part.present && f_hz > 0.0
                             ? loss_ohms_of(part.kind, part.value, f_hz, quality_of(losses))
                             : 0.0;
    }
}

// Joins the labels of the negative parts into one phrase, such as "L11 and C31 are negative". An
// empty result means that no present part is negative; a value of zero does not count.
std::string negative_parts_reason(const std::vector<printed_part>& parts) {
    std::string labels;
    std::size_t count = 0;
    for (const printed_part& part : parts) {
        if (part.present && part.value < 0.0) {
            // The count is still 0 at the first label, so " and " goes in only from the second one
            // on.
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
    // Written as a negated comparison so that a NaN resistance is turned away too. The state is
    // left alone here because a new network_match starts as not_checked.
    if (!(inputs.r1 > 0.0f && inputs.r2 > 0.0f)) {
        match.reason = "needs R1 > 0 and R2 > 0";
        return match;
    }
    if (!(inputs.f_mhz > 0.0f)) {
        match.reason = "needs F > 0";
        return match;
    }
    // This comes after the tests of the inputs, so with F, R1 or R2 not positive the reason given
    // is the input, even if a part is negative as well.
    if (const std::string negative = negative_parts_reason(parts); !negative.empty()) {
        match.state = check_state::cannot_be_built;
        match.reason = negative;
        return match;
    }
    match.figures = check_match(ladder_of(parts), impedance_of(source_termination(inputs)),
                                impedance_of(load_termination(inputs)), frequency_hz(inputs));
    // A problem found by the calculation leaves the state at not_checked, with its text as the
    // reason. The gain and efficiency stay at zero, so readers must look at the state first.
    if (!match.figures.problem.empty()) {
        match.reason = match.figures.problem;
        return match;
    }
    match.state = check_state::checked;
    match.gain = match.figures.gain;
    match.efficiency = match.figures.efficiency;
    return match;
}

// Makes a complete part_choice from bare parts. The vector is taken by value, so the caller's
// parts keep their own losses. Tolerance is not filled in here; derive_figures adds it to the
// choices that get one.
part_choice choice_of(std::vector<printed_part> parts, const std::array<std::size_t, 3>& line_order,
                      const report_inputs& inputs, const report_settings& settings) {
    part_choice choice;
    // Losses go in first: check_parts and ladder_stress both read them through ladder_of, and
    // would otherwise work with the losses the parts came with.
    apply_losses(parts, settings.losses, frequency_hz(inputs));
    choice.parts = std::move(parts);
    choice.line = line_of(choice.parts, line_order);
    choice.check = check_parts(choice.parts, inputs);
    // Stress needs a network that can be built and was checked, so it waits for the check's state
    // and stays empty otherwise.
    if (settings.power_watts && choice.check.state == check_state::checked) {
        choice.stress =
            ladder_stress(ladder_of(choice.parts), impedance_of(load_termination(inputs)),
                          frequency_hz(inputs), *settings.power_watts);
    }
    return choice;
}

// Gives one entry for each place in the network's description, present or not. Only the present
// flag comes from the design; text and value are left for printed_parts or exact_parts to fill.
std::vector<printed_part> described_parts(const network_design& design) {
    const network_description& network = network_of(design.number);
    std::vector<printed_part> parts;
    for (std::size_t place = 0; place < network.parts.size(); ++place) {
        printed_part part;
        part.label = network.parts[place].label;
        part.kind = network.parts[place].kind;
        part.designed_kind = part.kind;
        part.placement = network.parts[place].placement;
        part.present = design.parts[place].present;
        parts.push_back(part);
    }
    return parts;
}

// The value is the one the design printed, not the one it computed, so the check of these parts
// includes the effect of the screen's rounding.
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

// An exact value in a unit that keeps its digits: nanohenries below 0.01 uH, femtofarads below
// 1 pF (where the screen's decimals run out), else the screen's units.
std::string exact_text(double value, part_kind kind) {
    const part_unit unit = unit_of(kind);
    // A negative part (a negative Q or F makes them) is sized by its magnitude; zero stays.
    const double size = std::abs(value);
    // Zero is kept out of the small units, so it is written in the screen's unit. As an example,
    // 5e-9 H is below 1e-8 and becomes "5n", while 5e-13 F is below 1e-12 and becomes "500f".
    const bool small = size > 0.0 && (kind == part_kind::inductor ? size < 1e-8 : size < 1e-12);
    if (small) {
        // A thousandth of the screen's unit turns microhenries into nanohenries and picofarads
        // into femtofarads. The signed value is divided, so a negative part keeps its sign.
        const double in_small = value / (unit.in_si * 1e-3);
        return formatted("%.8g", in_small) + (kind == part_kind::inductor ? 'n' : 'f');
    }
    return float_text(static_cast<float>(value / unit.in_si)) + unit.letter;
}

// The design's parts as its search left them, in full single precision. A series inductor or a
// shunt capacitor of exactly zero is no part at all (a wire, an open), as in a matched design.
std::vector<printed_part> exact_parts(const network_design& design) {
    std::vector<printed_part> parts = described_parts(design);
    for (std::size_t place = 0; place < parts.size(); ++place) {
        printed_part& part = parts[place];
        const float value = design.parts[place].value; // in uH or pF
        // The two tests agree for a series inductor and for a shunt capacitor, the places where
        // zero means no part. A series capacitor or a shunt inductor of zero would be an open or a
        // short, so it stays present.
        const bool vanishes =
            (part.kind == part_kind::inductor) == (part.placement == part_placement::series);
        if (part.present && value == 0.0f && vanishes) {
            part.present = false;
        }
        // Tested again because the step above may just have cleared the flag; a vanished part
        // keeps an empty text and a value of zero.
        if (part.present) {
            part.value = double(value) * unit_of(part.kind).in_si;
            part.text = exact_text(part.value, part.kind);
        }
    }
    return parts;
}

// The file of a measured termination, or none (side 0 is Z1, 1 is Z2).
const touchstone_network* measured_network(const report_inputs& inputs, std::size_t side) {
    // The pointer is borrowed from the shared_ptr in inputs, so it must not be used after the
    // inputs' hold on the file ends.
    return inputs.measured[side] ? &inputs.measured[side]->network : nullptr;
}

// With --tolerance, of parts that were checked: the others make no network to build. The
// terminations are Z1 and Z2 at F, and over the sweep their series models (a measured
// termination: its file's impedance at each point).
std::optional<tolerance_result> choice_tolerance(const part_choice& choice,
                                                 const report_inputs& inputs,
                                                 const report_settings& settings,
                                                 std::string_view progress_label) {
    if (!settings.tolerance || choice.check.state != check_state::checked) {
        return std::nullopt;
    }
    const double f_hz = frequency_hz(inputs);
    const termination_model source = series_model_of(source_termination(inputs), f_hz);
    const termination_model load = series_model_of(load_termination(inputs), f_hz);
    // Stays empty without a sweep, and the tolerance is then worked out with the point at F alone.
    std::vector<termination_point> band;
    if (settings.sweep) {
        for (int i = 0; i < settings.sweep->points; ++i) {
            const double f = sweep_frequency(*settings.sweep, i);
            band.push_back({f, band_impedance(source, measured_network(inputs, 0), f),
                            band_impedance(load, measured_network(inputs, 1), f)});
        }
    }
    // At F the impedances are taken straight from the inputs, with no need for a series model or a
    // file lookup.
    const termination_point at_f{f_hz, impedance_of(source_termination(inputs)),
                                 impedance_of(load_termination(inputs))};
    return ladder_tolerance(ladder_of(choice.parts), at_f, band, *settings.tolerance,
                            progress_label);
}

// Brings built parts into the report's form, with full-precision text. standard_choices replaces
// that text with the two-figure one.
std::vector<printed_part> parts_of(const std::array<built_part, 3>& built) {
    std::vector<printed_part> parts;
    for (const built_part& made : built) {
        printed_part part;
        part.label = made.label;
        part.kind = made.kind;
        part.designed_kind = made.designed_kind;
        part.placement = made.placement;
        part.present = made.present;
        // A part that was designed with a nonzero value but not built had its whole value taken up
        // by a termination's reactance. A design value of zero means there was nothing to absorb.
        part.absorbed = !made.present && made.design_value != 0.0f;
        if (made.present) {
            part.value = made.value;
            part.text = exact_text(made.value, made.kind);
        }
        parts.push_back(part);
    }
    return parts;
}

// The parts rounded as the screen rounds them: 3 decimals of uH, 1 of pF.
std::vector<printed_part> screen_rounded(std::vector<printed_part> parts) {
    for (printed_part& part : parts) {
        if (part.present) {
            const part_unit unit = unit_of(part.kind);
            const std::string number =
                fixed_decimals(part.value / unit.in_si, part.kind == part_kind::inductor ? 3 : 1);
            part.text = number + unit.letter;
            // The value is read back from the rounded text, so the check judges what is printed:
            // 0.8614 uH is written "0.861u" and checked as 0.861e-6 H.
            part.value = printed_in_si(number, part.kind);
        }
    }
    return parts;
}

// Goes the opposite way to parts_of, for the standard value search. The initialisers are
// positional and must follow the order of built_part's fields. Text, loss and the absorbed mark
// are not carried over; choice_of works the losses out afresh for the standard values.
std::array<built_part, 3> built_of(const std::vector<printed_part>& parts) {
    std::array<built_part, 3> built;
    for (std::size_t i = 0; i < built.size() && i < parts.size(); ++i) {
        built[i] = {parts[i].label,
                    parts[i].placement,
                    parts[i].designed_kind,
                    parts[i].kind,
                    parts[i].present,
                    parts[i].value,
                    0.0f};
    }
    return built;
}

std::vector<double> judged_frequencies(const report_inputs& inputs,
                                       const report_settings& settings) {
    // Without a judging band the list holds F alone. A sweep set only for display is not
    // consulted, so asking for one does not change which standard set wins.
    if (!settings.judging) {
        return {frequency_hz(inputs)};
    }
    std::vector<double> frequencies;
    for (int i = 0; i < settings.judging->points; ++i) {
        frequencies.push_back(sweep_frequency(*settings.judging, i));
    }
    return frequencies;
}

// Matched designs list their parts in the order they are built, while the screen's designs bring
// their own line_order.
const std::array<std::size_t, 3> ladder_order{0, 1, 2};

// Builds two choices from the exact parts: each part at its nearest standard value, and the best
// combination found over the judged frequencies. Both pass through choice_of, so they are checked
// in the same way as the exact design.
standard_parts standard_choices(const part_choice& exact,
                                const std::array<std::size_t, 3>& line_order, e_series series,
                                const report_inputs& inputs, const report_settings& settings) {
    standard_parts standard;
    const std::array<built_part, 3> built = built_of(exact.parts);
    const standard_set nearest = nearest_standard_set(built, series);
    // A part without a standard value ends the work here. Both choices stay empty, so callers must
    // look at missing_label before using them.
    if (!nearest.missing_label.empty()) {
        standard.missing_label = nearest.missing_label;
        return standard;
    }
    const std::vector<double> frequencies = judged_frequencies(inputs, settings);
    const double f_hz = frequency_hz(inputs);
    const standard_judgement judged{series_model_of(source_termination(inputs), f_hz),
                                    series_model_of(load_termination(inputs), f_hz),
                                    frequencies,
                                    f_hz,
                                    quality_of(settings.losses),
                                    measured_network(inputs, 0),
                                    measured_network(inputs, 1)};
    const best_standard_set best = best_standard_set_of(built, series, judged);
    const auto choice_from = [&](const standard_set& set) {
        std::vector<printed_part> parts = parts_of(set.parts);
        for (printed_part& part : parts) {
            if (part.present) {
                // parts_of wrote the text in full precision; a standard value is shown with the
                // two figures of its series instead.
                part.text = two_figure_text(part.value, part.kind);
            }
        }
        return choice_of(parts, line_order, inputs, settings);
    };
    standard.nearest = choice_from(nearest);
    standard.best = choice_from(best.set);
    standard.best_return_loss_db = best.worst_return_loss_db;
    standard.combinations_tried = best.combinations_tried;
    return standard;
}

// An edge beyond the sweep counts as well, since fano_of can use its frequency just like that of
// an edge found inside.
bool edge_exists(const band_edge& edge) {
    return edge.state == edge_state::found || edge.state == edge_state::outside_sweep;
}

// The tighter limit of the two terminations: the higher least |Gamma|, the narrower band.
fano_figures fano_of(const band_figures& band, const report_inputs& inputs) {
    const double f_hz = frequency_hz(inputs);
    fano_figures fano;
    // The least reflection is worked out between two frequencies, so both edges are needed;
    // without them least_reflection stays unset.
    const bool has_band = edge_exists(band.vswr_2.lower) && edge_exists(band.vswr_2.upper);
    for (const termination& z : {source_termination(inputs), load_termination(inputs)}) {
        const termination_model model = series_model_of(z, f_hz);
        const bode_fano_band widest = widest_band_at_vswr_2(model, f_hz);
        if (widest.state == bode_fano_state::no_limit) {
            continue;
        }
        // The first limited termination is taken whatever its width, because fano.widest holds no
        // real figure yet. The test depends on fano.state being set only afterwards. With widths
        // of 4 MHz and 2.5 MHz, 2.5 MHz is kept.
        if (fano.state == bode_fano_state::no_limit || widest.width_hz < fano.widest.width_hz) {
            fano.widest = widest;
        }
        fano.state = bode_fano_state::limited;
        if (has_band) {
            const bode_fano_reflection least = least_reflection_over_band(
                model, band.vswr_2.lower.frequency_hz, band.vswr_2.upper.frequency_hz);
            // Kept apart from the width above, so the two figures may come from different
            // terminations: of 0.05 and 0.12, the 0.12 is kept.
            fano.least_reflection =
                std::max(fano.least_reflection.value_or(0.0), least.least_reflection);
        }
    }
    return fano;
}

// What the network is after its design: the derived figures, all from the exact design.
void derive_figures(network_report& network, const std::array<std::size_t, 3>& line_order,
                    const report_inputs& inputs, const report_settings& settings) {
    // Names the work in the progress display, such as "network 3"; the standard choice adds its
    // series name to tell the two runs apart. The network pointer must be set before this call.
    const std::string label = "network " + std::to_string(network.network->number);
    network.exact.tolerance = choice_tolerance(network.exact, inputs, settings, label);
    if (settings.series) {
        network.standard =
            standard_choices(network.exact, line_order, *settings.series, inputs, settings);
        // Only the best standard choice gets a tolerance. With a missing label there are no parts
        // to work on, so it is passed over.
        if (network.standard->missing_label.empty()) {
            network.standard->best.tolerance =
                choice_tolerance(network.standard->best, inputs, settings,
                                 label + " " + std::string(e_series_name(*settings.series)));
        }
    }
    // The band needs an exact design that was checked; otherwise both the band and the Fano limit
    // stay unset.
    if (settings.sweep && network.exact.check.state == check_state::checked) {
        const std::vector<ladder_part> ladder = terminated_ladder_of(network.exact, inputs);
        network.band =
            analyse_band(band_circuit_of(ladder, inputs), frequency_hz(inputs), *settings.sweep);
        // The limit is the series model's at F: a measured load's file is no such model.
        if (!inputs.measured[0] && !inputs.measured[1]) {
            network.fano = fano_of(*network.band, inputs);
        }
    }
}

// The screen's case: the line and the printed parts as the screen made them.
network_report screen_network_report(const network_design& design, const report_inputs& inputs,
                                     const report_settings& settings) {
    network_report network;
    network.network = &network_of(design.number);
    network.line = design.line;
    network.complete = design.complete;
    // A design that faulted has a partial line and no dependable set of parts, so the report keeps
    // the line and skips the checks and derived figures.
    if (!design.complete) {
        return network;
    }
    network.q_text = design.q_text;
    network.q_reached = design.q_reached;
    network.q_printed = design.q_printed;
    network.q_asked = inputs.q_target;
    // The printed and the exact parts are checked separately, so the report can show what the
    // screen's rounding costs.
    network.printed = choice_of(printed_parts(design), design.line_order, inputs, settings);
    network.exact = choice_of(exact_parts(design), design.line_order, inputs, settings);
    derive_figures(network, design.line_order, inputs, settings);
    return network;
}

// The screen's way of writing a result line, for a design the screen never makes.
std::string matched_line(const std::vector<printed_part>& rounded, double q_reached) {
    return line_of(rounded, ladder_order) + "     (Q=" + fixed_decimals(q_reached, 2) + ")";
}

// There are three outcomes: a fault returns the bare network, a network with nothing to design
// returns its places unbuilt with the reason, and a designed one gets the full set of figures.
network_report matched_network_report(const matched_network& match, const report_inputs& inputs,
                                      const report_settings& settings) {
    network_report network;
    network.network = &network_of(match.number);
    // A network that was not designed still counts as complete, since no fault occurred;
    // not_designed is what tells it apart.
    network.complete = match.status != match_status::fault;
    network.mirrored = match.mirrored;
    network.q_asked = match.q_asked;
    network.q_note = match.q_note;
    if (match.status == match_status::fault) {
        return network;
    }
    if (match.status == match_status::not_designed) {
        network.not_designed = match.reason;
        network.line = "not designed: " + match.reason;
        // The network's places, none of them built.
        for (const part_description& place : network.network->parts) {
            printed_part part;
            part.label = place.label;
            part.kind = part.designed_kind = place.kind;
            part.placement = place.placement;
            network.printed.parts.push_back(part);
        }
        network.exact.parts = network.printed.parts;
        // The check state stays at not_checked for both choices, and the reason explains why there
        // are no figures.
        network.printed.check.reason = match.reason;
        network.exact.check.reason = match.reason;
        return network;
    }
    network.q_reached = match.q_reached;
    network.q_text = fixed_decimals(match.q_reached, 2);
    // Read back from the text, so q_printed is exactly what is shown: a Q of 5.034 gives "5.03"
    // and 5.03.
    network.q_printed = std::strtod(network.q_text.c_str(), nullptr);
    network.exact = choice_of(parts_of(match.parts), ladder_order, inputs, settings);
    // The exact choice has to exist first because the screen's parts are rounded from it. The
    // losses copied along are replaced when choice_of runs on the rounded values.
    const std::vector<printed_part> rounded = screen_rounded(network.exact.parts);
    network.line = matched_line(rounded, match.q_reached);
    network.printed = choice_of(rounded, ladder_order, inputs, settings);
    derive_figures(network, ladder_order, inputs, settings);
    return network;
}

} // namespace

// The exact design's ladder between the terminations' series models: checked between R1 and R2
// at any frequency it gives the conjugate match there.
std::vector<ladder_part> terminated_ladder_of(const part_choice& choice,
                                              const report_inputs& inputs) {
    const double f_hz = frequency_hz(inputs);
    std::vector<ladder_part> ladder = ladder_of(choice.parts);
    const auto model_of = [&](const termination& z, std::size_t side) {
        // For a measured termination a default model stands in at that end, since its reactance
        // comes from the file at each frequency. Adding a series model as well would count the
        // reactance twice.
        return inputs.measured[side] ? termination_model{} : series_model_of(z, f_hz);
    };
    const termination_model source = model_of(source_termination(inputs), 0);
    const termination_model load = model_of(load_termination(inputs), 1);
    // The source's reactance goes in front and the load's at the back, so the ladder runs from R1
    // to R2 with two more entries than the choice has parts. Neither is given a loss, as --qu
    // applies to the network's own parts.
    ladder.insert(ladder.begin(),
                  ladder_part{source.reactance_kind, part_placement::series, source.value, 0.0});
    ladder.push_back(ladder_part{load.reactance_kind, part_placement::series, load.value, 0.0});
    return ladder;
}

// The ladder comes in as a view and the files as borrowed pointers, so the caller must keep both
// the vector and the inputs alive while the circuit is in use.
band_circuit band_circuit_of(std::span<const ladder_part> terminated_ladder,
                             const report_inputs& inputs) {
    const auto end_of = [&](double ohms, std::size_t side) {
        return band_termination{ohms, measured_network(inputs, side)};
    };
    return {terminated_ladder, end_of(inputs.r1, 0), end_of(inputs.r2, 1)};
}

double frequency_hz(const report_inputs& inputs) {
    // Widened before the multiplication, so no second single-precision rounding is added: 7.1 MHz
    // held as a float gives about 7099999.9 Hz.
    return double(inputs.f_mhz) * 1e6;
}

// An absent part becomes a wire instead of being left out, so ladder entries keep the same indexes
// as the parts and a wire changes nothing in the circuit.
std::vector<ladder_part> ladder_of(const std::vector<printed_part>& parts) {
    std::vector<ladder_part> ladder;
    for (const printed_part& part : parts) {
        ladder.push_back(part.present
                             ? ladder_part{part.kind, part.placement, part.value, part.loss_ohms}
                             : ladder_part{part_kind::wire, part_placement::series, 0.0, 0.0});
    }
    return ladder;
}

termination source_termination(const report_inputs& inputs) {
    return {double(inputs.r1), double(inputs.x1)};
}

termination load_termination(const report_inputs& inputs) {
    return {double(inputs.r2), double(inputs.x2)};
}

bool screen_case(const report_inputs& inputs) {
    // The values are finite here, so the screen's own comparison cannot fault.
    return inputs.x1 == 0.0f && inputs.x2 == 0.0f && resistances_in_order(inputs.r1, inputs.r2);
}

design_report make_design_report(const report_inputs& inputs, const report_settings& settings) {
    design_report report;
    report.inputs = inputs;
    report.settings = settings;
    const four_matches matches = design_matches(
        {inputs.f_mhz, source_termination(inputs), load_termination(inputs), inputs.q_target});
    if (screen_case(inputs)) {
        const design_run run =
            run_four_designs(inputs.f_mhz, inputs.r1, inputs.r2, inputs.q_target);
        // Designs are added in the order they ran, so one that faulted keeps its place with its
        // partial line.
        for (const network_design& design : run.designs) {
            report.networks.push_back(screen_network_report(design, inputs, settings));
        }
        report.fault = run.fault;
        // Index 2 is network 3. The size is tested first because a fault may have ended the run
        // with fewer designs.
        if (run.designs.size() >= 3 && run.designs[2].complete) {
            report.q_min = run.q_min;
            // With R1 = 50 and R2 = 250 the smallest Q is sqrt(5 - 1) = 2, so asking for 1.5 sets
            // the flag and asking for 2 does not.
            report.q_raised = inputs.q_target < run.q_min;
        }
        return report;
    }
    for (const matched_network& match : matches.networks) {
        report.networks.push_back(matched_network_report(match, inputs, settings));
        // The faulting network is added before the loop stops, so the report ends with it and the
        // later ones are left out.
        if (match.status == match_status::fault) {
            report.fault = match.fault;
            break;
        }
    }
    return report;
}

// A short form for callers that need only a series and a sweep. Losses, power, tolerance and the
// judging band stay unset, so standard sets are judged at F alone even when a sweep is given.
design_report make_design_report(const report_inputs& inputs, std::optional<e_series> series,
                                 std::optional<sweep_band> sweep) {
    report_settings settings;
    settings.series = series;
    settings.sweep = sweep;
    return make_design_report(inputs, settings);
}
