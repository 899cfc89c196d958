/*
 * Renders a design_report as text for people, as one JSON object and as CSV lines, building
 * strings without changing the report. report_text goes through network_text, and report_json
 * takes a similar route through json_network and json_choice; the CSV row flattens a network's
 * printed choice into a fixed set of columns. Text figures are rounded by formatted, while JSON
 * and CSV figures take their shortest digits from std::to_chars. A choice's match figures count
 * when its check state is checked, and the three forms test that state before writing them.
 */
#include "app/report_output.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// A figure in fixed or general notation; a negative zero (a value that rounds to zero from
// below) is written without its sign.
std::string formatted(const char* format, double value) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, value);
    std::string text = buffer.data();
    // The test runs on the rounded text, not on the value: -0.0004 under "%.3f" gives "-0.000",
    // which holds nothing but '-', '0' and '.', so it becomes "0.000". "-0.01" and "-1e-05" hold
    // another digit and keep their sign.
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

// Writes the sign as its own word and then the magnitude of the imaginary part, so 50 - 25i
// becomes "50 - j25 ohm". An infinite real part is worded as an open circuit before the imaginary
// part is looked at.
std::string impedance_text(std::complex<double> z) {
    if (std::isinf(z.real())) {
        return "open circuit";
    }
    // The sign bit is also set for -0.0, which formatted writes as "0"; the second test turns that
    // case into " + j0" instead of " - j0".
    const char* sign =
        std::signbit(z.imag()) && formatted("%.6g", z.imag()) != "0" ? " - j" : " + j";
    return formatted("%.6g", z.real()) + sign + formatted("%.6g", std::abs(z.imag())) + " ohm";
}

std::string figures_text(const match_figures& check) {
    std::string text = "Zin = " + impedance_text(check.input_impedance);
    text += ", |Gamma| = " + formatted("%.6f", check.reflection_magnitude);
    // A perfect match has no reflection, so its return loss is infinite, and total reflection
    // makes the VSWR infinite. Both are worded here because printf would write "inf", followed by
    // a unit for the return loss.
    text += std::isinf(check.return_loss_db)
                ? std::string(", return loss infinite")
                : ", return loss " + formatted("%.2f", check.return_loss_db) + " dB";
    text += std::isinf(check.vswr) ? std::string(", VSWR infinite")
                                   : ", VSWR " + formatted("%.4f", check.vswr);
    return text;
}

} // namespace

std::string check_line(const network_match& check) {
    // The figures are read in the checked state alone; the other two states explain themselves
    // through reason. not_checked leaves the switch and shares the last return with a value
    // outside the enumerators.
    switch (check.state) {
    case check_state::checked:
        return "  check: " + figures_text(check.figures) + "\n";
    case check_state::cannot_be_built:
        return "  check: cannot be built, " + check.reason + "; no match figures\n";
    case check_state::not_checked:
        break;
    }
    return "  check: " + check.reason + "\n";
}

namespace {

std::string megahertz(double hz) {
    return formatted("%.6g", hz / 1e6);
}

// An edge outside the sweep still has a frequency, which is printed with a note. The side ("below"
// or "above") is used just for an edge that was not found, giving "none below F" or "none above
// F".
std::string edge_text(const band_edge& edge, std::string_view side) {
    switch (edge.state) {
    case edge_state::found:
        return megahertz(edge.frequency_hz);
    case edge_state::outside_sweep:
        return megahertz(edge.frequency_hz) + " (outside the sweep)";
    case edge_state::none:
        break;
    case edge_state::not_at_f:
        return "none";
    }
    return "none " + std::string(side) + " F";
}

std::string edges_text(std::string_view what, const band_edges& edges, std::string_view limit) {
    // not_at_f means the limit is already broken at F, so there is no band to give edges for. The
    // lower edge's state decides this for the pair; the upper one is not consulted.
    if (edges.lower.state == edge_state::not_at_f) {
        return "    " + std::string(what) + ": no band, " + std::string(limit) + " at F already\n";
    }
    return "    " + std::string(what) + ": " + edge_text(edges.lower, "below") + " to " +
           edge_text(edges.upper, "above") + " MHz";
}

// Gives the number without its unit, so the caller adds " dB" itself and can leave it off after
// "infinite". The sign of an infinity is kept in the wording.
std::string decibels(double value, const char* format) {
    if (std::isinf(value)) {
        return value > 0 ? "infinite" : "-infinite";
    }
    return formatted(format, value);
}

std::string padded(std::string text, std::size_t width) {
    // Text that already fills the width comes back whole, so a long figure pushes the later
    // columns to the right instead of losing digits.
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

std::string band_text(const band_figures& band, const sweep_band& sweep) {
    std::string text = "  band " + megahertz(sweep.start_hz) + " to " + megahertz(sweep.stop_hz) +
                       " MHz, " + std::to_string(sweep.points) + " points:\n";
    text += edges_text("VSWR below 1.5", band.vswr_1_5, "VSWR above 1.5") + "\n";
    text += edges_text("VSWR below 2", band.vswr_2, "VSWR above 2") + "\n";
    // This line is left open because F/BW, which is optional, is added to its end.
    text += edges_text("gain within 3 dB of F", band.gain_3_db, "gain 3 dB down");
    text += band.f_over_bandwidth ? ", F/BW " + formatted("%.3f", *band.f_over_bandwidth) + "\n"
                                  : std::string(", no F/BW\n");
    text += "    gain at F " + decibels(band.at_f.gain_db, "%.3f") + " dB; at 2F " +
            decibels(band.attenuation_2f_db, "%.2f") + " dB below F, at 3F " +
            decibels(band.attenuation_3f_db, "%.2f") + " dB below F\n";
    // The spacing of these headings matches the padded widths in the loop below: 12 for MHz, 16
    // for return loss, 11 for |Gamma| and 12 for VSWR. Change a width and its heading together.
    text += "    MHz         return loss dB  |Gamma|    VSWR        gain dB\n";
    for (const sweep_point& point : band.points) {
        text +=
            "    " + padded(megahertz(point.frequency_hz), 12) +
            padded(decibels(point.match.return_loss_db, "%.2f"), 16) +
            padded(formatted("%.6f", point.match.reflection_magnitude), 11) +
            padded(std::isinf(point.match.vswr) ? "infinite" : formatted("%.4f", point.match.vswr),
                   12) +
            decibels(point.gain_db, "%.3f") + "\n";
    }
    return text;
}

std::string loss_text(const network_match& check) {
    // The gain is a power ratio: 0.5 gives 3.010 dB. A gain of zero or less has no usable
    // logarithm and counts as infinite loss. A gain of 1 works out as -0.0, which formatted writes
    // as "0.000".
    const double loss_db = check.gain > 0.0 ? -10.0 * std::log10(check.gain) : INFINITY;
    return "  loss: insertion loss " + decibels(loss_db, "%.3f") +
           (std::isinf(loss_db) ? "" : " dB") + ", efficiency " +
           formatted("%.2f", 100.0 * check.efficiency) + " %\n";
}

// Needs settings.power_watts to be set, since it is dereferenced at once; choice_checks tests it
// first. A stress list that is not empty must have an entry for each part, at the same index.
std::string stress_text(const part_choice& choice, const report_settings& settings) {
    std::string text = "  at " + formatted("%g", *settings.power_watts) + " W in:";
    if (choice.stress.empty()) {
        return text + " no power goes in\n";
    }
    for (std::size_t i = 0; i < choice.parts.size(); ++i) {
        const printed_part& part = choice.parts[i];
        // A part that is absent from the network is passed over, but its index still counts, which
        // keeps parts and stress in step.
        if (!part.present) {
            continue;
        }
        const part_stress_figures& stress = choice.stress[i];
        // A capacitor is shown by its voltage; the other kinds, a wire included, by their current.
        text += " " + std::string(part.label) + " " +
                (part.kind == part_kind::capacitor ? formatted("%.4g", stress.volts_rms) + " V"
                                                   : formatted("%.4g", stress.amps_rms) + " A");
        // Watts are shown just for a part with a loss resistance, so ideal parts do not each add a
        // zero.
        if (part.loss_ohms > 0.0) {
            text += " " + formatted("%.3g", stress.watts) + " W";
        }
        // The comma depends on the position in the list, not on whether a later part is present.
        // With two present parts followed by an absent one, the text ends in a comma, which the
        // test after the loop takes off.
        text += i + 1 < choice.parts.size() ? "," : "";
    }
    if (text.back() == ',') {
        text.pop_back();
    }
    return text + "\n";
}

// The check of a choice of parts, with its losses and stress when asked for.
std::string choice_checks(const part_choice& choice, const report_settings& settings) {
    std::string text = check_line(choice.check);
    // Gain, efficiency and stress belong to a checked network. In the other states the check line
    // with its reason stands alone, even when losses or power were asked for.
    if (choice.check.state == check_state::checked) {
        if (settings.losses) {
            text += loss_text(choice.check);
        }
        if (settings.power_watts) {
            text += stress_text(choice, settings);
        }
    }
    return text;
}

// Needs report.settings.series to be set; network_text tests it before the call. Two choices
// follow one another: the parts nearest to the exact values, then the best of the neighbouring
// values tried, each with its own checks.
std::string standard_text(const standard_parts& standard, const design_report& report) {
    const std::string series(e_series_name(*report.settings.series));
    // One part without a standard value rules out the whole choice, so neither the nearest nor the
    // best parts are written.
    if (!standard.missing_label.empty()) {
        return series + ": no standard value for " + std::string(standard.missing_label) +
               " (not a positive part)\n";
    }
    std::string text = series + ": " + standard.nearest.line + "\n";
    text += choice_checks(standard.nearest, report.settings);
    // The figure in brackets is the one the choice was judged by: the worst return loss over the
    // sweep when there is one, otherwise the return loss at F. The unit is dropped when it is
    // infinite.
    text += series + " best of " + std::to_string(standard.combinations_tried) +
            " neighbour choices (" +
            (report.settings.sweep ? "worst return loss over the sweep " : "return loss at F ") +
            decibels(standard.best_return_loss_db, "%.2f") +
            (std::isinf(standard.best_return_loss_db) ? "" : " dB") + "): " + standard.best.line +
            "\n";
    text += choice_checks(standard.best, report.settings);
    return text;
}

std::string network_text(const network_report& network, const design_report& report) {
    std::string text = "Network " + std::to_string(network.network->number) + ", " +
                       std::string(network.network->name) + ": " +
                       std::string(network.network->topology) + "\n";
    text += network.line + "\n";
    // An incomplete network ends after its line: the choices of parts, the standard values and the
    // band are not read.
    if (!network.complete) {
        return text;
    }
    text += choice_checks(network.printed, report.settings);
    text += "exact: " + network.exact.line + "\n";
    text += choice_checks(network.exact, report.settings);
    // Both conditions matter here and for the band below: the results are optional, and the
    // functions called dereference the matching setting, or are given it by reference.
    if (network.standard && report.settings.series) {
        text += standard_text(*network.standard, report);
    }
    if (network.band && report.settings.sweep) {
        text += band_text(*network.band, *report.settings.sweep);
    }
    return text;
}

// JSON numbers: the shortest text that reads back the same. JSON has no infinity: an infinite
// figure is the string "infinity" (or "-infinity"); null always means "not computed".
std::string json_number(double value) {
    if (std::isinf(value)) {
        return value > 0 ? "\"infinity\"" : "\"-infinity\"";
    }
    if (std::isnan(value)) {
        return "null";
    }
    // The shortest form of a double takes at most 24 characters, so 32 are enough and the error
    // code needs no test. std::to_chars writes no terminating zero, hence the string built from a
    // pointer range, and it ignores the locale, so the decimal point stays a point.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string json_float(float value) {
    // A float must not be widened first: 7.1f as a double would print as 7.099999904632568, where
    // float_text gives "7.1". Values that are not finite go to json_number for their string or
    // null.
    return std::isfinite(value) ? float_text(value) : json_number(value);
}

// These names are part of the JSON that scripts read, as are those of the three similar functions
// below, so a changed spelling is a changed format. The return after the switch serves a value
// outside the enumerators.
const char* kind_name(part_kind kind) {
    switch (kind) {
    case part_kind::inductor:
        return "inductor";
    case part_kind::capacitor:
        return "capacitor";
    case part_kind::wire:
        return "wire";
    }
    return "wire";
}

const char* state_name(check_state state) {
    switch (state) {
    case check_state::checked:
        return "checked";
    case check_state::cannot_be_built:
        return "cannot_be_built";
    case check_state::not_checked:
        return "not_checked";
    }
    return "not_checked";
}

const char* fault_name(fault_kind kind) {
    switch (kind) {
    case fault_kind::domain:
        return "domain";
    case fault_kind::divide_by_zero:
        return "divide_by_zero";
    case fault_kind::overflow:
        return "overflow";
    }
    return "domain";
}

std::string json_check(const network_match& check) {
    const bool checked = check.state == check_state::checked;
    const match_figures& figures = check.figures;
    // Turns a figure into null unless the network was checked, so the object has the same keys in
    // each state and default figures do not pass for results.
    const auto figure = [checked](double value) {
        return checked ? json_number(value) : std::string("null");
    };
    return "{\"state\": " + json_string(state_name(check.state)) +
           ", \"reason\": " + (checked ? std::string("null") : json_string(check.reason)) +
           ", \"zin_real_ohm\": " + figure(figures.input_impedance.real()) +
           ", \"zin_imag_ohm\": " + figure(figures.input_impedance.imag()) +
           ", \"gamma_magnitude\": " + figure(figures.reflection_magnitude) +
           ", \"return_loss_db\": " + figure(figures.return_loss_db) +
           ", \"vswr\": " + figure(figures.vswr) + ", \"insertion_loss_db\": " +
           figure(check.gain > 0.0 ? -10.0 * std::log10(check.gain) : INFINITY) +
           ", \"efficiency\": " + figure(check.efficiency) + "}";
}

// An absent part keeps its entry, with null for its text, value and loss. Positions in the array
// therefore stay the same whichever parts are present, and agree with the array json_stress
// writes.
std::string json_parts(const std::vector<printed_part>& parts) {
    std::string text = "[";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const printed_part& part = parts[i];
        // Starting from a std::string makes the rest concatenate; two plain literals could not be
        // joined with +.
        text += std::string(i ? ", " : "") + "{\"label\": " + json_string(part.label) +
                ", \"kind\": " + json_string(kind_name(part.kind)) + ", \"placement\": " +
                json_string(part.placement == part_placement::series ? "series" : "shunt") +
                ", \"present\": " + (part.present ? "true" : "false") +
                ", \"printed\": " + (part.present ? json_string(part.text) : "null") +
                ", \"value\": " + (part.present ? json_number(part.value) : "null") +
                ", \"loss_ohm\": " + (part.present ? json_number(part.loss_ohms) : "null") + "}";
    }
    return text + "]";
}

// null means that no power was given or the network was not checked. An empty stress list, which
// the text report words as no power going in, becomes an empty array here. parts must be at least
// as long as stress.
std::string json_stress(const part_choice& choice, const report_settings& settings) {
    if (!settings.power_watts || choice.check.state != check_state::checked) {
        return "null";
    }
    std::string text = "[";
    for (std::size_t i = 0; i < choice.stress.size(); ++i) {
        const part_stress_figures& stress = choice.stress[i];
        const bool present = choice.parts[i].present;
        text += std::string(i ? ", " : "") + "{\"label\": " + json_string(choice.parts[i].label) +
                ", \"volts_rms\": " + (present ? json_number(stress.volts_rms) : "null") +
                ", \"amps_rms\": " + (present ? json_number(stress.amps_rms) : "null") +
                ", \"watts\": " + (present ? json_number(stress.watts) : "null") + "}";
    }
    return text + "]";
}

std::string json_choice(const part_choice& choice, const report_settings& settings) {
    return "{\"line\": " + json_string(choice.line) + ", \"parts\": " + json_parts(choice.parts) +
           ",\n       \"check\": " + json_check(choice.check) +
           ", \"stress\": " + json_stress(choice, settings) + "}";
}

std::string json_standard(const network_report& network, const report_settings& settings) {
    if (!network.standard) {
        return "null";
    }
    const standard_parts& standard = *network.standard;
    // The missing case writes the same top-level keys as the full one, with null in place of the
    // results, so a reader can test "missing" and need not look for absent keys.
    if (!standard.missing_label.empty()) {
        return "{\"missing\": " + json_string(standard.missing_label) +
               ", \"line\": null, \"parts\": null, \"check\": null, \"stress\": null, "
               "\"best\": null}";
    }
    // The nearest choice lies directly in this object, while the best one is nested under "best"
    // with the figure it was judged by; the two closing braces end "best" and then the object.
    return "{\"missing\": null, \"line\": " + json_string(standard.nearest.line) +
           ", \"parts\": " + json_parts(standard.nearest.parts) +
           ",\n      \"check\": " + json_check(standard.nearest.check) +
           ", \"stress\": " + json_stress(standard.nearest, settings) +
           ",\n      \"best\": {\"judged_over\": " + json_string(settings.sweep ? "sweep" : "f") +
           ", \"judged_return_loss_db\": " + json_number(standard.best_return_loss_db) +
           ", \"combinations\": " + std::to_string(standard.combinations_tried) +
           ", \"choice\": " + json_choice(standard.best, settings) + "}}";
}

const char* edge_state_name(edge_state state) {
    switch (state) {
    case edge_state::found:
        return "found";
    case edge_state::outside_sweep:
        return "outside_sweep";
    case edge_state::none:
        return "none";
    case edge_state::not_at_f:
        return "not_at_f";
    }
    return "none";
}

std::string json_edge(const band_edge& edge) {
    // An edge outside the sweep still has a frequency, so "mhz" is a number for it too; "state"
    // tells the two cases apart.
    const bool exists = edge.state == edge_state::found || edge.state == edge_state::outside_sweep;
    return "{\"state\": " + json_string(edge_state_name(edge.state)) +
           ", \"mhz\": " + (exists ? json_number(edge.frequency_hz / 1e6) : std::string("null")) +
           "}";
}

std::string json_edges(const band_edges& edges) {
    return "{\"lower\": " + json_edge(edges.lower) + ", \"upper\": " + json_edge(edges.upper) + "}";
}

// Writes one figure of the sweep as an array, in the order of band.points. json_band calls it once
// per figure, so the same index in its arrays belongs to the same sweep point. An infinite figure
// appears as a string among the numbers.
template <typename value_of> std::string json_series(const band_figures& band, value_of value) {
    std::string text = "[";
    for (std::size_t i = 0; i < band.points.size(); ++i) {
        text += (i ? ", " : "") + json_number(value(band.points[i]));
    }
    return text + "]";
}

std::string json_band(const network_report& network) {
    if (!network.band) {
        return "null";
    }
    const band_figures& band = *network.band;
    std::string text = "{\"gain_at_f_db\": " + json_number(band.at_f.gain_db);
    text += ", \"vswr_1_5\": " + json_edges(band.vswr_1_5);
    text += ", \"vswr_2\": " + json_edges(band.vswr_2);
    text += ",\n      \"gain_3_db\": " + json_edges(band.gain_3_db);
    text += ", \"f_over_bandwidth\": " +
            (band.f_over_bandwidth ? json_number(*band.f_over_bandwidth) : std::string("null"));
    text += ",\n      \"attenuation_2f_db\": " + json_number(band.attenuation_2f_db) +
            ", \"attenuation_3f_db\": " + json_number(band.attenuation_3f_db);
    text += ",\n      \"points\": {\"mhz\": " +
            json_series(band, [](const sweep_point& p) { return p.frequency_hz / 1e6; });
    text += ",\n        \"return_loss_db\": " +
            json_series(band, [](const sweep_point& p) { return p.match.return_loss_db; });
    text += ",\n        \"gamma_magnitude\": " +
            json_series(band, [](const sweep_point& p) { return p.match.reflection_magnitude; });
    text += ",\n        \"vswr\": " +
            json_series(band, [](const sweep_point& p) { return p.match.vswr; });
    text += ",\n        \"gain_db\": " +
            json_series(band, [](const sweep_point& p) { return p.gain_db; });
    return text + "}}";
}

std::string json_network(const network_report& network, const report_settings& settings) {
    std::string text = "    {\"network\": " + std::to_string(network.network->number) +
                       ", \"name\": " + json_string(network.network->name) +
                       ", \"topology\": " + json_string(network.network->topology) +
                       ",\n     \"line\": " + json_string(network.line) +
                       ", \"complete\": " + (network.complete ? "true" : "false");
    // For an incomplete network the keys below are left out, not set to null, so a reader should
    // test "complete" first.
    if (network.complete) {
        // The Q is read back from its printed text, so that JSON carries the rounded figure people
        // see and not a longer one. It stays 0.0 if the text does not start with a number.
        double printed_q = 0.0;
        std::from_chars(network.q_text.data(), network.q_text.data() + network.q_text.size(),
                        printed_q);
        text += ", \"q\": " + json_number(printed_q);
        text += ",\n     \"parts\": " + json_parts(network.printed.parts);
        text += ",\n     \"check\": " + json_check(network.printed.check);
        text += ", \"stress\": " + json_stress(network.printed, settings);
        text += ",\n     \"exact\": " + json_choice(network.exact, settings);
        text += ",\n     \"standard\": " + json_standard(network, settings);
        text += ",\n     \"band\": " + json_band(network);
    }
    return text + "}";
}

// The fault text as lines, without their line ends.
std::string json_lines(std::string_view text) {
    std::string lines = "[";
    bool first = true;
    while (!text.empty()) {
        // Without a further line end find gives npos, which is cut to the size so that the last
        // line takes the rest. This also keeps end + 1 from wrapping to zero, which would remove
        // nothing and loop for ever. "a\nb\n" gives ["a", "b"], and an empty line in the middle
        // gives "".
        const std::size_t end = std::min(text.find('\n'), text.size());
        lines += (first ? "" : ", ") + json_string(text.substr(0, end));
        first = false;
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines + "]";
}

// A frequency the user gave (or F times a round factor) in MHz, without the noise of its
// single-precision origin.
std::string json_megahertz(double hz) {
    // A double near 7.0999999046 falls on the same float as 7.1, whose shortest text is "7.1". The
    // cost is that about seven significant digits remain.
    return float_text(static_cast<float>(hz / 1e6));
}

// Needs report.q_min to be set. The caller tests just q_raised, so a report that sets q_raised
// must carry q_min as well.
std::string raised_q_text(const design_report& report) {
    const report_inputs& in = report.inputs;
    return "Q raised to the minimum " + formatted("%.2f", *report.q_min) + " for " +
           float_text(in.r1) + " to " + float_text(in.r2) + " ohms\n";
}

} // namespace

std::string json_string(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        // Where char is signed, the bytes of UTF-8 text above 0x7f are negative and would pass the
        // test for control characters. As unsigned values they are copied through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\u%04x", byte);
            quoted += escape.data();
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// Gives the fewest digits that read back as the same float. An infinity or NaN comes out as a bare
// word, which JSON does not allow, so json_float keeps those away from here.
std::string float_text(float value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// Writes the inputs and the legend once, then a block per network set off by a blank line, then
// the netlist paths if there are some. report.fault is not read here; the JSON and the CSV row
// carry it.
std::string report_text(const design_report& report,
                        const std::vector<std::string>& netlist_paths) {
    const report_inputs& in = report.inputs;
    std::string text = "Matching R1 = " + float_text(in.r1) + " ohm to R2 = " + float_text(in.r2) +
                       " ohm at " + float_text(in.f_mhz) + " MHz, Q = " + float_text(in.q_target) +
                       "\n";
    if (report.q_raised) {
        text += raised_q_text(report);
    }
    text += "Check: Zin seen at the R1 terminal with R2 at the other, Gamma = (Zin - R1) / (Zin + "
            "R1)\n";
    if (const std::optional<unloaded_q>& losses = report.settings.losses) {
        // An infinite unloaded Q means a part without loss, since X / Qu is then zero, so it is
        // worded as "ideal".
        const auto qu_text = [](double qu) {
            return std::isinf(qu) ? std::string("ideal") : "Qu " + formatted("%g", qu);
        };
        text += "Losses: inductors " + qu_text(losses->inductor) + ", capacitors " +
                qu_text(losses->capacitor) +
                ", each a resistance X / Qu at F in series with the part\n";
    }
    if (report.settings.power_watts) {
        text += "Stress: " + formatted("%g", *report.settings.power_watts) +
                " W into the network at the R1 terminal, at F: RMS volts across each capacitor, "
                "RMS amps through each inductor, watts lost\n";
    }
    for (const network_report& network : report.networks) {
        text += '\n';
        text += network_text(network, report);
    }
    if (!netlist_paths.empty()) {
        text += "\nSPICE netlists:";
        for (const std::string& path : netlist_paths) {
            text += ' ';
            text += path;
        }
        text += "\n";
    }
    return text;
}

std::string report_json(const design_report& report,
                        const std::vector<std::string>& netlist_paths) {
    const report_inputs& in = report.inputs;
    std::string text = "{\n  \"schema\": " + std::to_string(report_json_schema) + ",\n";
    text += "  \"inputs\": {\"f_mhz\": " + json_float(in.f_mhz) +
            ", \"r1_ohm\": " + json_float(in.r1) + ", \"r2_ohm\": " + json_float(in.r2) +
            ", \"q\": " + json_float(in.q_target) + "},\n";
    // The frequency in Hz is written as a full double, while "f_mhz" above keeps the short form of
    // the float that was given.
    text += "  \"frequency_hz\": " + json_number(frequency_hz(in)) + ",\n";
    text += "  \"q_min\": " + (report.q_min ? json_float(*report.q_min) : std::string("null")) +
            ", \"q_raised\": " + (report.q_raised ? "true" : "false") + ",\n";
    const std::optional<sweep_band>& sweep = report.settings.sweep;
    const std::optional<unloaded_q>& losses = report.settings.losses;
    text += "  \"losses\": " +
            (losses ? "{\"inductor_qu\": " + json_number(losses->inductor) +
                          ", \"capacitor_qu\": " + json_number(losses->capacitor) + "}"
                    : std::string("null")) +
            ", \"power_w\": " +
            (report.settings.power_watts ? json_number(*report.settings.power_watts)
                                         : std::string("null")) +
            ",\n";
    text += "  \"sweep\": " +
            (sweep ? "{\"start_mhz\": " + json_megahertz(sweep->start_hz) +
                         ", \"stop_mhz\": " + json_megahertz(sweep->stop_hz) +
                         ", \"points\": " + std::to_string(sweep->points) + "}"
                   : std::string("null")) +
            ",\n";
    text += "  \"series\": " +
            (report.settings.series ? json_string(e_series_name(*report.settings.series))
                                    : std::string("null")) +
            ",\n";
    text += "  \"networks\": [\n";
    for (std::size_t i = 0; i < report.networks.size(); ++i) {
        // The comma goes after each network but the last, because JSON allows none before the
        // closing bracket. A report without networks gives an empty array.
        text += json_network(report.networks[i], report.settings) +
                (i + 1 < report.networks.size() ? ",\n" : "\n");
    }
    text += "  ],\n";
    // The fault's text and its kind are both null when there is no fault; otherwise the text is an
    // array with one string per line.
    text += "  \"fault\": " +
            (report.fault ? json_lines(fault_error_text(*report.fault)) : std::string("null")) +
            ", \"fault_kind\": " +
            (report.fault ? json_string(fault_name(report.fault->kind)) : std::string("null")) +
            ",\n";
    text += "  \"netlists\": [";
    for (std::size_t i = 0; i < netlist_paths.size(); ++i) {
        text += (i ? ", " : "") + json_string(netlist_paths[i]);
    }
    return text + "]\n}\n";
}

namespace {

std::string csv_field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    // For example, the text a,"b" becomes "a,""b""" in the row.
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

// A figure: shortest text, "infinity" / "-infinity", empty when not computed.
std::string csv_number(double value) {
    // Infinity and NaN are handled before json_number is reached, because it would give them
    // quotes or the word null.
    if (std::isinf(value)) {
        return value > 0 ? "infinity" : "-infinity";
    }
    return std::isnan(value) ? std::string() : json_number(value);
}

// This count must agree with the fields csv_network appends and the names report_csv_header adds
// for a network: three parts plus five more. It assumes that each network has three parts; if one
// list changes, the others and this number must follow.
constexpr std::size_t network_columns = 8; // three parts, q, check, return loss, VSWR, loss

// Puts a comma before each field, so the result can be added straight to a row that has no
// trailing comma. A null pointer or an incomplete network gives eight commas, that is eight empty
// fields, which keeps the later networks under their headings.
std::string csv_network(const network_report* network) {
    std::string row;
    if (network == nullptr || !network->complete) {
        return std::string(network_columns, ',');
    }
    for (const printed_part& part : network->printed.parts) {
        row += "," + (part.present ? csv_number(part.value) : std::string());
    }
    const network_match& check = network->printed.check;
    const bool checked = check.state == check_state::checked;
    const auto figure = [checked](double value) { return checked ? csv_number(value) : ""; };
    // The Q is taken as its printed text and the check as its state name, both without csv_field;
    // the reason for a failed check is not part of the row.
    row += "," + network->q_text + "," + state_name(check.state);
    row += "," + figure(check.figures.return_loss_db) + "," + figure(check.figures.vswr);
    row += "," + figure(check.gain > 0.0 ? -10.0 * std::log10(check.gain) : INFINITY);
    return row;
}

} // namespace

// Nine fixed columns come first, then those of each known network, whether or not a report fills
// them. The network's number is added to the shared names, as in q2 and vswr2, while part labels
// are used as they are.
std::string report_csv_header() {
    std::string header = "line,status,error,f_mhz,r1_ohm,r2_ohm,q,q_min,fault";
    for (const network_description& network : networks) {
        const std::string n = std::to_string(network.number);
        for (const part_description& part : network.parts) {
            header += "," + std::string(part.label);
        }
        header += ",q" + n + ",check" + n + ",return_loss_db" + n + ",vswr" + n +
                  ",insertion_loss_db" + n;
    }
    return header + "\n";
}

std::string report_csv_row(int line_number, const design_report& report) {
    const report_inputs& in = report.inputs;
    std::string row = std::to_string(line_number) + "," + (report.fault ? "3" : "0") + ",";
    row += "," + float_text(in.f_mhz) + "," + float_text(in.r1) + "," + float_text(in.r2) + "," +
           float_text(in.q_target);
    row += "," + (report.q_min ? float_text(*report.q_min) : std::string());
    row += "," + (report.fault ? std::string(fault_name(report.fault->kind)) : std::string());
    // Runs over the known networks, not those in the report, so a report that stopped early still
    // gives a row of full width. Networks are matched by position, so the report must hold them in
    // the same order as the table.
    for (std::size_t i = 0; i < networks.size(); ++i) {
        row += csv_network(i < report.networks.size() ? &report.networks[i] : nullptr);
    }
    return row + "\n";
}

std::string report_csv_error_row(int line_number, int status, std::string_view error) {
    // Six commas stand for the empty fields from f_mhz to fault, then eight for each network, so
    // the row has as many fields as the header. The error text goes through csv_field because it
    // may hold commas or quotes.
    return std::to_string(line_number) + "," + std::to_string(status) + "," + csv_field(error) +
           std::string(6 + networks.size() * network_columns, ',') + "\n";
}
