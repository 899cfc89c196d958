/*
 * Builds the CSV report line by line: a header, a row for a finished design, and a row for an
 * input line that gave only an error. The three builders must agree on the order and number of
 * columns, which they take from the constant arrays below and columns_per_network. Past the first
 * field, a value is appended with its comma in front, so a block of n missing columns is just n
 * commas. The header and the error row get the sweep and tolerance choices as flags, while the
 * design row reads them from the report's settings; both must say the same within one output.
 */
#include "app/report_format.h"
#include "app/report_output.h"
#include "status/exit_status.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace vellaro {

namespace {

// Quotes the text only if it holds a comma, a quote or a line end, and doubles the quotes inside:
// a"b,c becomes "a""b,c". Unquoted, a comma in an error text would shift the columns after it.
std::string csv_field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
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
    // Infinity and NaN are handled here because json_number would give a string with its own
    // quotes for the one and the word null for the other.
    if (std::isinf(value)) {
        return value > 0 ? "infinity" : "-infinity";
    }
    return std::isnan(value) ? std::string() : json_number(value);
}

// The columns, in order: the line's, the design's, then per network its parts' and these.
constexpr std::array<std::string_view, 3> line_columns{"line", "status", "error"};
// The header and the error row take the count from here, but report_csv_row writes the six values
// by hand: a column added here needs its value there, at the same place.
constexpr std::array<std::string_view, 6> design_columns{"f_mhz", "r1_ohm", "r2_ohm",
                                                         "q",     "q_min",  "fault"};
// csv_network writes these five by hand in this order, after the parts.
constexpr std::array<std::string_view, 5> network_figure_columns{"q", "check", "return_loss_db",
                                                                 "vswr", "insertion_loss_db"};
constexpr std::array<std::string_view, 2> reactance_columns{"x1_ohm", "x2_ohm"};
constexpr std::size_t network_columns =
    std::tuple_size_v<decltype(network_description::parts)> + network_figure_columns.size();
// With a sweep, after each network's: its band.
constexpr std::array<std::string_view, 9> band_columns{
    "vswr_1_5_lower_mhz", "vswr_1_5_upper_mhz",  "vswr_2_lower_mhz",
    "vswr_2_upper_mhz",   "gain_3_db_lower_mhz", "gain_3_db_upper_mhz",
    "f_over_bandwidth",   "attenuation_2f_db",   "attenuation_3f_db"};

std::size_t columns_per_network(bool with_band) {
    return network_columns + (with_band ? band_columns.size() : 0);
}

// An edge's frequency, found or beyond the sweep; empty when there is none on that side.
std::string csv_edge(const band_edge& edge) {
    // The other states leave a lone comma, so the column stays in place. Frequencies are held in
    // hertz: 14200000 is written as 14.2.
    const bool exists = edge.state == edge_state::found || edge.state == edge_state::outside_sweep;
    return "," + (exists ? csv_number(edge.frequency_hz / 1e6) : std::string());
}

std::string csv_band(const band_figures& band) {
    std::string row;
    // The order must follow band_columns: three pairs of edges, lower before upper, then three
    // single figures, nine fields in all.
    for (const band_edges* edges : {&band.vswr_1_5, &band.vswr_2, &band.gain_3_db}) {
        row += csv_edge(edges->lower) + csv_edge(edges->upper);
    }
    // A figure that may not exist: empty then.
    for (const std::optional<double>& figure :
         {band.f_over_bandwidth, band.attenuation_2f_db, band.attenuation_3f_db}) {
        row += "," + (figure ? csv_number(*figure) : std::string());
    }
    return row;
}

// With --tolerance, after every network's columns: per network the exact parts' yields, then the
// best standard choice's, as fractions.
constexpr std::array<std::string_view, 4> tolerance_columns{"yield_vswr_1_5", "yield_vswr_2",
                                                            "yield_vswr_2_band", "worst_vswr"};
constexpr std::array<std::string_view, 2> tolerance_choices{"", "standard_"};
constexpr std::size_t tolerance_columns_per_network =
    tolerance_columns.size() * tolerance_choices.size();

// Gives four fields in every case, so that a missing choice, or one without a tolerance run, does
// not move the columns after it. Without a sweep the third field, the yield over the band, is
// empty.
std::string csv_tolerance(const part_choice* choice, bool band) {
    if (choice == nullptr || !choice->tolerance) {
        return std::string(tolerance_columns.size(), ',');
    }
    const tolerance_counts& counts = choice->tolerance->counts;
    const auto share = [&counts](std::uint64_t within) {
        // 950 of 1000 builds gives 0.95. The casts keep the division from being done in integers,
        // and zero builds would give 0/0, a NaN, which csv_number leaves empty.
        return "," + csv_number(double(within) / double(counts.builds));
    };
    return share(counts.within_vswr_1_5) + share(counts.within_vswr_2) +
           (band ? share(counts.within_vswr_2_band) : ",") + "," + csv_number(counts.worst_vswr);
}

std::string csv_tolerances(const design_report& report) {
    std::string row;
    // Goes by the fixed list of networks, not the report's own, so a report that holds fewer still
    // fills every column the header names.
    for (std::size_t i = 0; i < networks.size(); ++i) {
        const network_report* network = i < report.networks.size() ? &report.networks[i] : nullptr;
        const bool standard = network != nullptr && network->standard;
        const bool band = report.settings.sweep.has_value();
        row += csv_tolerance(network != nullptr ? &network->exact : nullptr, band);
        row += csv_tolerance(standard ? &network->standard->best : nullptr, band);
    }
    return row;
}

std::string csv_network(const network_report* network, bool with_band) {
    std::string row;
    // A network that is missing or incomplete becomes empty fields, as many as a complete one
    // would take with the same with_band.
    if (network == nullptr || !network->complete) {
        return std::string(columns_per_network(with_band), ',');
    }
    // In the description's columns: a network turned round lists its parts the other way.
    for (const part_description& place : network->network->parts) {
        // Parts are matched by label, not by position. A label that is not found, or a part that
        // is not present, leaves its field empty.
        const auto part = std::find_if(
            network->printed.parts.begin(), network->printed.parts.end(),
            [&place](const printed_part& printed) { return printed.label == place.label; });
        const bool present = part != network->printed.parts.end() && part->present;
        row += "," + (present ? csv_number(part->value) : std::string());
    }
    const network_match& check = network->printed.check;
    const bool checked = check.state == check_state::checked;
    // The figures mean something only after a check, so otherwise their fields are empty and the
    // check column carries the state instead.
    const auto figure = [checked](double value) { return checked ? csv_number(value) : ""; };
    row += "," + network->q_text + "," + state_name(check.state);
    row += "," + figure(check.figures.return_loss_db) + "," + figure(check.figures.vswr);
    row += "," + figure(insertion_loss_db(check));
    if (with_band) {
        row += network->band ? csv_band(*network->band) : std::string(band_columns.size(), ',');
    }
    return row;
}

} // namespace

std::string report_csv_header(bool with_band, bool tolerance) {
    std::string header;
    for (std::string_view column : line_columns) {
        header += std::string(header.empty() ? "" : ",") + std::string(column);
    }
    for (std::string_view column : design_columns) {
        header += "," + std::string(column);
    }
    for (const network_description& network : networks) {
        for (const part_description& part : network.parts) {
            header += "," + std::string(part.label);
        }
        for (std::string_view column : network_figure_columns) {
            header += "," + std::string(column) + std::to_string(network.number);
        }
        for (std::size_t i = 0; with_band && i < band_columns.size(); ++i) {
            header += "," + std::string(band_columns[i]) + std::to_string(network.number);
        }
    }
    // The terminations' reactances at F come last, so the columns before keep their places.
    for (std::string_view column : reactance_columns) {
        header += "," + std::string(column);
    }
    // With --tolerance its columns after all others, so those keep their places too.
    for (const network_description& network : networks) {
        for (std::string_view choice : tolerance_choices) {
            for (std::string_view column : tolerance_columns) {
                header += tolerance ? "," + std::string(choice) + std::string(column) + "_" +
                                          std::to_string(network.number)
                                    : "";
            }
        }
    }
    return header + "\n";
}

std::string report_csv_row(int line_number, const design_report& report) {
    const report_inputs& in = report.inputs;
    std::string row = std::to_string(line_number) + "," +
                      std::to_string(report.fault ? status_arithmetic_fault : status_normal_end) +
                      ",";
    row += "," + float_text(in.f_mhz) + "," + float_text(in.r1) + "," + float_text(in.r2) + "," +
           float_text(in.q_target);
    row += "," + (report.q_min ? float_text(*report.q_min) : std::string());
    row += "," + (report.fault ? std::string(fault_name(report.fault->kind)) : std::string());
    const bool with_band = report.settings.sweep.has_value();
    for (std::size_t i = 0; i < networks.size(); ++i) {
        row += csv_network(i < report.networks.size() ? &report.networks[i] : nullptr, with_band);
    }
    row += "," + float_text(in.x1) + "," + float_text(in.x2);
    if (report.settings.tolerance) {
        row += csv_tolerances(report);
    }
    return row + "\n";
}

std::string report_csv_error_row(int line_number, int status, std::string_view error,
                                 bool with_band, bool tolerance) {
    const std::size_t per_network =
        columns_per_network(with_band) + (tolerance ? tolerance_columns_per_network : 0);
    // The error text is the last filled field, and what follows is one comma per remaining column.
    // Without sweep or tolerance that is 6 for the design, 2 for the reactances and, per network,
    // its part places plus 5.
    return std::to_string(line_number) + "," + std::to_string(status) + "," + csv_field(error) +
           std::string(design_columns.size() + networks.size() * per_network +
                           reactance_columns.size(),
                       ',') +
           "\n";
}

} // namespace vellaro
