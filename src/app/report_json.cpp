#include "app/report_format.h"
#include "app/report_output.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace {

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
           ", \"vswr\": " + figure(figures.vswr) +
           ", \"insertion_loss_db\": " + figure(insertion_loss_db(check)) +
           ", \"efficiency\": " + figure(check.efficiency) + "}";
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
                ", \"value\": " + (part.present ? json_number(part.value) : "null") +
                ", \"loss_ohm\": " + (part.present ? json_number(part.loss_ohms) : "null") + "}";
    }
    return text + "]";
}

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
    if (!standard.missing_label.empty()) {
        return "{\"missing\": " + json_string(standard.missing_label) +
               ", \"line\": null, \"parts\": null, \"check\": null, \"stress\": null, "
               "\"best\": null}";
    }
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
    const bool exists = edge.state == edge_state::found || edge.state == edge_state::outside_sweep;
    return "{\"state\": " + json_string(edge_state_name(edge.state)) +
           ", \"mhz\": " + (exists ? json_number(edge.frequency_hz / 1e6) : std::string("null")) +
           "}";
}

std::string json_edges(const band_edges& edges) {
    return "{\"lower\": " + json_edge(edges.lower) + ", \"upper\": " + json_edge(edges.upper) + "}";
}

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
    text += ",\n        \"efficiency\": " +
            json_series(band, [](const sweep_point& p) { return p.efficiency; });
    return text + "}}";
}

std::string json_network(const network_report& network, const report_settings& settings) {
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
    return float_text(static_cast<float>(hz / 1e6));
}

} // namespace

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
        text += json_network(report.networks[i], report.settings) +
                (i + 1 < report.networks.size() ? ",\n" : "\n");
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
