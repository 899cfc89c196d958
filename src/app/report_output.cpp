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
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

std::string impedance_text(std::complex<double> z) {
    if (std::isinf(z.real())) {
        return "open circuit";
    }
    const char* sign =
        std::signbit(z.imag()) && formatted("%.6g", z.imag()) != "0" ? " - j" : " + j";
    return formatted("%.6g", z.real()) + sign + formatted("%.6g", std::abs(z.imag())) + " ohm";
}

std::string figures_text(const match_figures& check) {
    std::string text = "Zin = " + impedance_text(check.input_impedance);
    text += ", |Gamma| = " + formatted("%.6f", check.reflection_magnitude);
    text += std::isinf(check.return_loss_db)
                ? std::string(", return loss infinite")
                : ", return loss " + formatted("%.2f", check.return_loss_db) + " dB";
    text += std::isinf(check.vswr) ? std::string(", VSWR infinite")
                                   : ", VSWR " + formatted("%.4f", check.vswr);
    return text;
}

std::string check_text(const network_match& check) {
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

std::string network_text(const network_report& network, const design_report& report) {
    std::string text = "Network " + std::to_string(network.network->number) + ", " +
                       std::string(network.network->name) + ": " +
                       std::string(network.network->topology) + "\n";
    text += network.line + "\n";
    if (!network.complete) {
        return text;
    }
    text += check_text(network.check);
    if (network.standard && report.series) {
        const std::string series(e_series_name(*report.series));
        const standard_parts& standard = *network.standard;
        if (!standard.missing_label.empty()) {
            text += series + ": no standard value for " + std::string(standard.missing_label) +
                    " (not a positive part)\n";
        } else {
            text += series + ": " + standard.line + "\n";
            text += check_text(standard.check);
        }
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
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string json_float(float value) {
    return std::isfinite(value) ? float_text(value) : json_number(value);
}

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
    const auto figure = [checked](double value) {
        return checked ? json_number(value) : std::string("null");
    };
    return "{\"state\": " + json_string(state_name(check.state)) +
           ", \"reason\": " + (checked ? std::string("null") : json_string(check.reason)) +
           ", \"zin_real_ohm\": " + figure(figures.input_impedance.real()) +
           ", \"zin_imag_ohm\": " + figure(figures.input_impedance.imag()) +
           ", \"gamma_magnitude\": " + figure(figures.reflection_magnitude) +
           ", \"return_loss_db\": " + figure(figures.return_loss_db) +
           ", \"vswr\": " + figure(figures.vswr) + "}";
}

std::string json_parts(const std::vector<printed_part>& parts) {
    std::string text = "[";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const printed_part& part = parts[i];
        text += std::string(i ? ", " : "") + "{\"label\": " + json_string(part.label) +
                ", \"kind\": " + json_string(kind_name(part.kind)) + ", \"placement\": " +
                json_string(part.placement == part_placement::series ? "series" : "shunt") +
                ", \"present\": " + (part.present ? "true" : "false") +
                ", \"printed\": " + (part.present ? json_string(part.text) : "null") +
                ", \"value\": " + (part.present ? json_number(part.value) : "null") + "}";
    }
    return text + "]";
}

std::string json_standard(const network_report& network) {
    if (!network.standard) {
        return "null";
    }
    const standard_parts& standard = *network.standard;
    if (!standard.missing_label.empty()) {
        return "{\"missing\": " + json_string(standard.missing_label) +
               ", \"line\": null, \"parts\": null, \"check\": null}";
    }
    return "{\"missing\": null, \"line\": " + json_string(standard.line) +
           ", \"parts\": " + json_parts(standard.parts) +
           ", \"check\": " + json_check(standard.check) + "}";
}

std::string json_network(const network_report& network) {
    std::string text = "    {\"network\": " + std::to_string(network.network->number) +
                       ", \"name\": " + json_string(network.network->name) +
                       ", \"topology\": " + json_string(network.network->topology) +
                       ",\n     \"line\": " + json_string(network.line) +
                       ", \"complete\": " + (network.complete ? "true" : "false");
    if (network.complete) {
        double printed_q = 0.0;
        std::from_chars(network.q_text.data(), network.q_text.data() + network.q_text.size(),
                        printed_q);
        text += ", \"q\": " + json_number(printed_q);
        text += ",\n     \"parts\": " + json_parts(network.parts);
        text += ",\n     \"check\": " + json_check(network.check);
        text += ",\n     \"standard\": " + json_standard(network);
    }
    return text + "}";
}

// The fault text as lines, without their line ends.
std::string json_lines(std::string_view text) {
    std::string lines = "[";
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        lines += (first ? "" : ", ") + json_string(text.substr(0, end));
        first = false;
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines + "]";
}

std::string raised_q_text(const design_report& report) {
    const report_inputs& in = report.inputs;
    return "Q raised to the minimum " + formatted("%.2f", *report.q_min) + " for " +
           float_text(in.r1) + " to " + float_text(in.r2) + " ohms\n";
}

} // namespace

std::string json_string(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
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

std::string float_text(float value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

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
    text += "  \"frequency_hz\": " + json_number(frequency_hz(in)) + ",\n";
    text += "  \"q_min\": " + (report.q_min ? json_float(*report.q_min) : std::string("null")) +
            ", \"q_raised\": " + (report.q_raised ? "true" : "false") + ",\n";
    text += "  \"series\": " +
            (report.series ? json_string(e_series_name(*report.series)) : std::string("null")) +
            ",\n";
    text += "  \"networks\": [\n";
    for (std::size_t i = 0; i < report.networks.size(); ++i) {
        text += json_network(report.networks[i]) + (i + 1 < report.networks.size() ? ",\n" : "\n");
    }
    text += "  ],\n";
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
