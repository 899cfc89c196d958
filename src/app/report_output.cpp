#include "app/report_output.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

std::string formatted(const char* format, double value) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, value);
    return buffer.data();
}

std::string impedance_text(std::complex<double> z) {
    if (std::isinf(z.real())) {
        return "open circuit";
    }
    const char* sign = std::signbit(z.imag()) ? " - j" : " + j";
    return formatted("%.6g", z.real()) + sign + formatted("%.6g", std::abs(z.imag())) + " ohm";
}

std::string check_text(const match_figures& check) {
    std::string text = "Zin = " + impedance_text(check.input_impedance);
    text += ", |Gamma| = " + formatted("%.6f", check.reflection_magnitude);
    text += std::isinf(check.return_loss_db)
                ? std::string(", return loss infinite")
                : ", return loss " + formatted("%.2f", check.return_loss_db) + " dB";
    text += std::isinf(check.vswr) ? std::string(", VSWR infinite")
                                   : ", VSWR " + formatted("%.4f", check.vswr);
    return text;
}

std::string network_text(const network_report& network, const design_report& report) {
    std::string text = "Network " + std::to_string(network.number) + ", " +
                       std::string(network.name) + ": " + std::string(network.topology) + "\n";
    text += network.line + "\n";
    if (!network.complete) {
        return text;
    }
    text += network.check ? "  check: " + check_text(*network.check) + "\n"
                          : std::string("  check: needs R1 > 0 and R2 > 0\n");
    if (network.standard && report.series) {
        const std::string series(e_series_name(*report.series));
        const standard_parts& standard = *network.standard;
        if (!standard.missing_label.empty()) {
            text += series + ": no standard value for " + standard.missing_label +
                    " (not a positive part)\n";
        } else {
            text += series + ": " + standard.line + "\n";
            if (standard.check) {
                text += "  check: " + check_text(*standard.check) + "\n";
            }
        }
    }
    return text;
}

// JSON: numbers as the shortest text that reads back the same; infinities have no JSON form
// and are null.
std::string json_number(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string json_float(float value) {
    return std::isfinite(value) ? float_text(value) : std::string("null");
}

std::string json_string(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\u%04x", byte);
            quoted += escape.data();
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string json_check(const std::optional<match_figures>& check) {
    if (!check) {
        return "null";
    }
    return "{\"zin_real_ohm\": " + json_number(check->input_impedance.real()) +
           ", \"zin_imag_ohm\": " + json_number(check->input_impedance.imag()) +
           ", \"gamma_magnitude\": " + json_number(check->reflection_magnitude) +
           ", \"return_loss_db\": " + json_number(check->return_loss_db) +
           ", \"vswr\": " + json_number(check->vswr) + "}";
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

std::string json_parts(const std::vector<printed_part>& parts) {
    std::string text = "[";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const printed_part& part = parts[i];
        const bool wire = part.kind == part_kind::wire;
        text += std::string(i ? ", " : "") + "{\"label\": " + json_string(part.label) +
                ", \"kind\": " + json_string(kind_name(part.kind)) + ", \"placement\": " +
                json_string(part.placement == part_placement::series ? "series" : "shunt") +
                ", \"printed\": " + (wire ? "null" : json_string(part.text)) +
                ", \"value\": " + (wire ? "null" : json_number(part.value)) + "}";
    }
    return text + "]";
}

std::string json_standard(const network_report& network) {
    if (!network.standard) {
        return "null";
    }
    const standard_parts& standard = *network.standard;
    if (!standard.missing_label.empty()) {
        return "{\"missing\": " + json_string(standard.missing_label) + "}";
    }
    return "{\"line\": " + json_string(standard.line) +
           ", \"parts\": " + json_parts(standard.parts) +
           ", \"check\": " + json_check(standard.check) + "}";
}

std::string json_network(const network_report& network) {
    std::string text = "    {\"network\": " + std::to_string(network.number) +
                       ", \"name\": " + json_string(network.name) +
                       ", \"line\": " + json_string(network.line) +
                       ", \"complete\": " + (network.complete ? "true" : "false");
    if (network.complete) {
        std::optional<double> q;
        double parsed = 0.0;
        if (std::from_chars(network.q_text.data(), network.q_text.data() + network.q_text.size(),
                            parsed)
                .ec == std::errc()) {
            q = parsed;
        }
        text += ",\n     \"q\": " + (q ? json_number(*q) : std::string("null"));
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

} // namespace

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
    std::string text = "{\n  \"inputs\": {\"f_mhz\": " + json_float(in.f_mhz) +
                       ", \"r1_ohm\": " + json_float(in.r1) + ", \"r2_ohm\": " + json_float(in.r2) +
                       ", \"q\": " + json_float(in.q_target) + "},\n";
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
            ",\n";
    text += "  \"netlists\": [";
    for (std::size_t i = 0; i < netlist_paths.size(); ++i) {
        text += (i ? ", " : "") + json_string(netlist_paths[i]);
    }
    return text + "]\n}\n";
}
