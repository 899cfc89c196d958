#include "app/report_format.h"
#include "app/report_output.h"

#include <cmath>
#include <limits>

namespace {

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

} // namespace

std::string check_line(const network_match& check) {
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
    if (edges.lower.state == edge_state::not_at_f) {
        return "    " + std::string(what) + ": no band, " + std::string(limit) + " at F already\n";
    }
    return "    " + std::string(what) + ": " + edge_text(edges.lower, "below") + " to " +
           edge_text(edges.upper, "above") + " MHz";
}

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

std::string point_row(const sweep_point& point, bool lossy) {
    return "    " + padded(megahertz(point.frequency_hz), 12) +
           padded(decibels(point.match.return_loss_db, "%.2f"), 16) +
           padded(formatted("%.6f", point.match.reflection_magnitude), 11) +
           padded(std::isinf(point.match.vswr) ? "infinite" : formatted("%.4f", point.match.vswr),
                  12) +
           (lossy ? padded(decibels(point.gain_db, "%.3f"), 12) +
                        formatted("%.2f", 100.0 * point.efficiency)
                  : decibels(point.gain_db, "%.3f")) +
           "\n";
}

// With part losses the table adds the efficiency at each point. The points are computed row by
// row as they are written.
void write_band_text(output_sink& sink, const band_figures& band, const sweep_band& sweep,
                     bool lossy) {
    std::string& text = sink.text;
    text += "  band " + megahertz(sweep.start_hz) + " to " + megahertz(sweep.stop_hz) + " MHz, " +
            std::to_string(sweep.points) + " points:\n";
    text += edges_text("VSWR below 1.5", band.vswr_1_5, "VSWR above 1.5") + "\n";
    text += edges_text("VSWR below 2", band.vswr_2, "VSWR above 2") + "\n";
    text += edges_text("gain within 3 dB of F", band.gain_3_db, "gain 3 dB down");
    text += band.f_over_bandwidth ? ", F/BW " + formatted("%.3f", *band.f_over_bandwidth) + "\n"
                                  : std::string(", no F/BW\n");
    text += "    gain at F " + decibels(band.at_f.gain_db, "%.3f") + " dB; at 2F " +
            decibels(band.attenuation_2f_db, "%.2f") + " dB below F, at 3F " +
            decibels(band.attenuation_3f_db, "%.2f") + " dB below F\n";
    text +=
        lossy ? "    MHz         return loss dB  |Gamma|    VSWR        gain dB     efficiency %\n"
              : "    MHz         return loss dB  |Gamma|    VSWR        gain dB\n";
    for (int i = 0; i < band.sweep.points && !sink_failed(sink); ++i) {
        text += point_row(band_point(band, i), lossy);
        if ((i + 1) % points_per_boundary == 0) {
            sink_boundary(sink);
        }
    }
}

std::string loss_text(const network_match& check) {
    const double loss_db = insertion_loss_db(check);
    return "  loss: insertion loss " + decibels(loss_db, "%.3f") +
           (std::isinf(loss_db) ? "" : " dB") + ", efficiency " +
           formatted("%.2f", 100.0 * check.efficiency) + " %\n";
}

std::string stress_text(const part_choice& choice, const report_settings& settings) {
    std::string text = "  at " + formatted("%g", *settings.power_watts) + " W in:";
    if (choice.stress.empty()) {
        return text + " no power goes in\n";
    }
    const char* separator = " ";
    for (std::size_t i = 0; i < choice.parts.size(); ++i) {
        const printed_part& part = choice.parts[i];
        if (!part.present) {
            continue;
        }
        // What rates the part: a capacitor's voltage, an inductor's current.
        const part_stress_figures& stress = choice.stress[i];
        text += separator + std::string(part.label) + " " +
                (part.kind == part_kind::capacitor ? formatted("%.4g", stress.volts_rms) + " V"
                                                   : formatted("%.4g", stress.amps_rms) + " A");
        if (part.loss_ohms > 0.0) {
            text += " " + formatted("%.3g", stress.watts) + " W";
        }
        separator = ", ";
    }
    return text + "\n";
}

// The check of a choice of parts, with its losses and stress when asked for.
std::string choice_checks(const part_choice& choice, const report_settings& settings) {
    std::string text = check_line(choice.check);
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

std::string standard_text(const standard_parts& standard, const design_report& report) {
    const std::string series(e_series_name(*report.settings.series));
    if (!standard.missing_label.empty()) {
        return series + ": no standard value for " + std::string(standard.missing_label) +
               " (not a positive part)\n";
    }
    std::string text = series + ": " + standard.nearest.line + "\n";
    text += choice_checks(standard.nearest, report.settings);
    text += series + " best of " + std::to_string(standard.combinations_tried) +
            " neighbour choices (" +
            (report.settings.sweep ? "worst return loss over the sweep " : "return loss at F ") +
            decibels(standard.best_return_loss_db, "%.2f") +
            (std::isinf(standard.best_return_loss_db) ? "" : " dB") + "): " + standard.best.line +
            "\n";
    text += choice_checks(standard.best, report.settings);
    return text;
}

void write_network_text(output_sink& sink, const network_report& network,
                        const design_report& report) {
    std::string& text = sink.text;
    text += "Network " + std::to_string(network.network->number) + ", " +
            std::string(network.network->name) + ": " + std::string(network.network->topology) +
            "\n";
    text += network.line + "\n";
    if (!network.complete) {
        return;
    }
    text += choice_checks(network.printed, report.settings);
    text += "exact: " + network.exact.line + "\n";
    text += choice_checks(network.exact, report.settings);
    if (network.standard && report.settings.series) {
        text += standard_text(*network.standard, report);
    }
    if (network.band && report.settings.sweep) {
        write_band_text(sink, *network.band, *report.settings.sweep,
                        report.settings.losses.has_value());
    }
}

std::string raised_q_text(const design_report& report) {
    const report_inputs& in = report.inputs;
    return "Q raised to the minimum " + formatted("%.2f", *report.q_min) + " for " +
           float_text(in.r1) + " to " + float_text(in.r2) + " ohms\n";
}

} // namespace

void write_report_text(output_sink& sink, const design_report& report,
                       const std::vector<std::string>& netlist_paths) {
    const report_inputs& in = report.inputs;
    std::string& text = sink.text;
    text += "Matching R1 = " + float_text(in.r1) + " ohm to R2 = " + float_text(in.r2) +
            " ohm at " + float_text(in.f_mhz) + " MHz, Q = " + float_text(in.q_target) + "\n";
    if (report.q_raised) {
        text += raised_q_text(report);
    }
    text += "Check: Zin seen at the R1 terminal with R2 at the other, Gamma = (Zin - R1) / (Zin + "
            "R1)\n";
    if (const std::optional<unloaded_q>& losses = report.settings.losses) {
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
        write_network_text(sink, network, report);
        sink_boundary(sink);
    }
    if (!netlist_paths.empty()) {
        text += "\nSPICE netlists:";
        for (const std::string& path : netlist_paths) {
            text += ' ';
            text += path;
        }
        text += "\n";
    }
}

std::string report_text(const design_report& report,
                        const std::vector<std::string>& netlist_paths) {
    output_sink sink;
    write_report_text(sink, report, netlist_paths);
    return std::move(sink.text);
}
