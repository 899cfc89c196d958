#include "app/report.h"

#include "app/design_values.h"
#include "app/report_output.h"
#include "app/report_plot.h"
#include "app/report_touchstone.h"
#include "app/smith_chart.h"
#include "app/spice_netlist.h"
#include "calc/designs.h"
#include "calc/touchstone_termination.h"
#include "platform/console.h"
#include "platform/os/file_writer.h"
#include "platform/os/text_file.h"
#include "status/exit_status.h"

#include <array>
#include <cmath>
#include <filesystem>

namespace {

// Loss resistances as the shortest text of their single-precision value.
std::string ohms_text(double ohms) {
    return float_text(static_cast<float>(ohms));
}

// A termination's series reactance as a netlist part: "LZ1 ... 22.7n"; a wire when it has none.
struct termination_part {
    std::string label;
    std::string value;
    part_kind kind = part_kind::wire;
};
termination_part termination_part_of(const termination& z, const report_inputs& inputs,
                                     std::string_view name) {
    const termination_model model = series_model_of(z, frequency_hz(inputs));
    if (model.reactance_kind == part_kind::wire) {
        return {};
    }
    const bool inductor = model.reactance_kind == part_kind::inductor;
    return {std::string(inductor ? "L" : "C") + std::string(name), formatted("%.9g", model.value),
            model.reactance_kind};
}

// A part built as the other kind is named by its kind for SPICE: C12 built as an inductor is LC12.
std::string element_name(const printed_part& part) {
    std::string label(part.label);
    if (part.present && part.kind != part.designed_kind) {
        label.insert(label.begin(), part.kind == part_kind::inductor ? 'L' : 'C');
    }
    return label;
}

std::string netlist_of(const part_choice& choice, const report_inputs& inputs,
                       const std::string& title) {
    std::vector<std::string> losses;
    std::vector<std::string> names;
    for (const printed_part& part : choice.parts) {
        losses.push_back(part.loss_ohms > 0.0 ? ohms_text(part.loss_ohms) : std::string());
        names.push_back(element_name(part));
    }
    // The terminations' series models: the source's reactance between R1 and the R1 terminal,
    // the load's in series with R2.
    const termination_part source = termination_part_of(source_termination(inputs), inputs, "Z1");
    const termination_part load = termination_part_of(load_termination(inputs), inputs, "Z2");
    std::vector<netlist_part> parts;
    for (std::size_t i = 0; i < choice.parts.size(); ++i) {
        const printed_part& part = choice.parts[i];
        parts.push_back({names[i], part.present ? part.kind : part_kind::wire, part.placement,
                         part.text, losses[i]});
    }
    if (load.kind != part_kind::wire) {
        parts.push_back({load.label, load.kind, part_placement::series, load.value, {}});
    }
    netlist_circuit circuit;
    circuit.title = title;
    circuit.parts = parts;
    circuit.source_ohms = inputs.r1;
    if (source.kind != part_kind::wire) {
        circuit.source_reactance =
            netlist_part{source.label, source.kind, part_placement::series, source.value, {}};
        circuit.source_reactance_ohms = double(inputs.x1);
    }
    circuit.load_ohms = inputs.r2;
    circuit.f_mhz = inputs.f_mhz;
    return spice_netlist(circuit);
}

// A set of files asked for: its directory, its files, what they are called, where the paths
// written go.
struct file_set {
    const std::string& directory;
    std::vector<report_file> files;
    const char* what;
    std::vector<std::string>& paths;
};

// "the netlists", "the Touchstone files", "the netlists and the Touchstone files".
std::string sets_named(const std::vector<file_set>& sets) {
    std::string names;
    for (const file_set& set : sets) {
        names += (names.empty() ? "the " : " and the ") + std::string(set.what);
    }
    return names;
}

// Writes every file of the sets, all or none; the paths written, or an error line for standard
// error.
bool write_file_sets(const std::vector<file_set>& sets, std::string& error_line) {
    std::string reason;
    std::vector<file_to_write> files;
    std::vector<std::size_t> set_of_file;
    for (std::size_t s = 0; s < sets.size(); ++s) {
        if (!make_directory(sets[s].directory, reason)) {
            error_line =
                "vellaro: cannot make the directory " + sets[s].directory + ": " + reason + "\n";
            return false;
        }
        for (const report_file& file : sets[s].files) {
            files.push_back(
                {(std::filesystem::path(sets[s].directory) / file.file_name).string(), file.text});
            set_of_file.push_back(s);
        }
    }
    // All or none: a failure leaves no set half replaced.
    if (!write_files_all_or_none(files, reason)) {
        error_line = "vellaro: cannot write " + sets_named(sets) + ": " + reason + "\n";
        return false;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        sets[set_of_file[i]].paths.push_back(files[i].path);
    }
    return true;
}

// The netlists and the Touchstone files the request asks for, written all or none.
bool write_report_files(const report_request& request, const design_report& report,
                        written_files& written, std::string& error_line) {
    std::vector<file_set> sets;
    if (!request.spice_directory.empty()) {
        sets.push_back(
            {request.spice_directory, report_netlists(report), "netlists", written.netlists});
    }
    if (!request.touchstone_directory.empty()) {
        std::vector<report_file> files;
        std::string reason;
        const sweep_band band =
            band_of(request.sweep.value_or(sweep_request{}), request.inputs.f_mhz);
        if (!report_touchstone_files(report, band, files, reason)) {
            error_line = "vellaro: cannot write the Touchstone files: " + reason + "\n";
            return false;
        }
        sets.push_back({request.touchstone_directory, std::move(files), "Touchstone files",
                        written.touchstone});
    }
    return sets.empty() || write_file_sets(sets, error_line);
}

} // namespace

report_settings settings_of(const report_request& request, float f_mhz) {
    report_settings settings;
    settings.series = request.series;
    if (request.sweep) {
        settings.sweep = band_of(*request.sweep, f_mhz);
    }
    settings.losses = request.losses;
    settings.power_watts = request.power_watts;
    settings.tolerance = request.tolerance;
    // The band the user named judges the standard sets; a bare --sweep only displays.
    if (request.band) {
        settings.judging = band_of(*request.band, f_mhz);
    } else if (request.sweep && !request.sweep->around_f) {
        settings.judging = settings.sweep;
    }
    return settings;
}

sweep_band band_of(const sweep_request& sweep, float f_mhz) {
    if (sweep.around_f) {
        return {0.5e6 * f_mhz, 1.5e6 * f_mhz, sweep.points};
    }
    return {1e6 * double(sweep.start_mhz), 1e6 * double(sweep.stop_mhz), sweep.points};
}

namespace {

// A band end within single-precision rounding of a measured file's end is that end.
double snapped_to_data(double f_hz, const report_inputs& inputs) {
    for (const auto& measured : inputs.measured) {
        if (measured) {
            const frequency_range file = range_of(measured->network);
            for (double end : {file.low_hz, file.high_hz}) {
                if (static_cast<float>(end / 1e6) == static_cast<float>(f_hz / 1e6)) {
                    return end;
                }
            }
        }
    }
    return f_hz;
}

sweep_band snapped_to_data(sweep_band band, const report_inputs& inputs) {
    band.start_hz = snapped_to_data(band.start_hz, inputs);
    band.stop_hz = snapped_to_data(band.stop_hz, inputs);
    return band;
}

} // namespace

sweep_band band_of(const sweep_request& sweep, const report_inputs& inputs) {
    return snapped_to_data(band_of(sweep, inputs.f_mhz), inputs);
}

report_settings settings_of(const report_request& request, const report_inputs& inputs) {
    report_settings settings = settings_of(request, inputs.f_mhz);
    for (std::optional<sweep_band>* band : {&settings.sweep, &settings.judging}) {
        if (*band) {
            **band = snapped_to_data(**band, inputs);
        }
    }
    return settings;
}

std::string report_request_error(const report_request& request) {
    const report_inputs& in = request.inputs;
    const char* needs_band = !request.spice_directory.empty()        ? "--spice"
                             : !request.touchstone_directory.empty() ? "--touchstone"
                             : request.sweep                         ? "--sweep"
                             : !request.plot_path.empty()            ? "--plot"
                             : !request.smith_path.empty()           ? "--smith"
                             : request.band                          ? "--band"
                             : request.tolerance                     ? "--tolerance"
                                                                     : nullptr;
    if (needs_band != nullptr && !(in.f_mhz > 0.0f)) {
        return std::string(needs_band) +
               " needs a positive frequency (F = " + float_text(in.f_mhz) + ")";
    }
    // Over a band a measured termination is its file's at every point: each band in use must
    // lie inside the file's data.
    const bool pictured = !request.plot_path.empty() || !request.smith_path.empty();
    std::vector<sweep_band> bands;
    if (request.sweep || pictured) {
        bands.push_back(band_of(request.sweep.value_or(sweep_request{}), in));
    }
    if (request.band) {
        bands.push_back(band_of(*request.band, in));
    }
    for (std::size_t side = 0; side < in.measured.size(); ++side) {
        for (const sweep_band& band : bands) {
            if (in.measured[side]) {
                const std::string error = measured_termination_error(
                    *in.measured[side], design_value_name(side + 1), frequency_hz(in), band);
                if (!error.empty()) {
                    return error;
                }
            }
        }
    }
    return {};
}

void write_report(output_sink& sink, const report_request& request, const design_report& report,
                  const written_files& files) {
    if (request.json) {
        write_report_json(sink, report, files);
    } else if (request.csv) {
        sink.text += report_csv_header(request.sweep.has_value(), request.tolerance.has_value()) +
                     report_csv_row(1, report);
    } else {
        write_report_text(sink, report, files);
    }
}

std::vector<netlist_file> report_netlists(const design_report& report) {
    std::vector<netlist_file> files;
    for (const network_report& network : report.networks) {
        if (!network.complete) {
            continue;
        }
        const std::string heading = report_file_heading(network) + ": ";
        const std::string name(network.network->netlist_name);
        if (!network.not_designed.empty()) {
            continue;
        }
        // The exact design: a part the screen prints as 0.0p is still there, at its value.
        files.push_back({name, netlist_of(network.exact, report.inputs,
                                          heading + "exact: " + network.exact.line)});
        const std::optional<standard_parts>& standard = network.standard;
        if (standard && standard->missing_label.empty()) {
            // Beside the printed network's: network1_pi_E12_best.cir.
            const std::string series(e_series_name(*report.settings.series));
            files.push_back({report_file_base(network) + "_" + series + "_best.cir",
                             netlist_of(standard->best, report.inputs,
                                        heading + series + " best: " + standard->best.line)});
        }
    }
    return files;
}

int run_report(const report_request& request) {
    const report_inputs& in = request.inputs;
    if (const std::string error = report_request_error(request); !error.empty()) {
        write_standard_error("vellaro: " + error + "\n");
        return status_usage_error;
    }

    const design_report report = make_design_report(in, settings_of(request, in));
    written_files paths;
    std::string write_error;
    // A faulted run writes no files: a failed command leaves no half set of files behind.
    const bool written = report.fault || write_report_files(request, report, paths, write_error);
    // The pictures show the sweep's band, or the default band without --sweep.
    const sweep_band band = band_of(request.sweep.value_or(sweep_request{}), in);
    std::string plot_error;
    const bool plotted = report.fault || request.plot_path.empty() ||
                         write_band_plot(report, band, request.plot_path, plot_error);
    std::string smith_error;
    const bool charted =
        report.fault || request.smith_path.empty() ||
        write_smith_chart(smith_inputs_of(report, band), request.smith_path, smith_error);
    output_sink sink;
    sink.to_standard_output = true;
    write_report(sink, request, report, paths);
    sink_flush(sink);
    const int output_status = sink.status;
    if (report.fault) {
        // The console's CR LF: a script sees one fault text whichever mode it ran.
        write_standard_error(with_crlf(fault_error_text(*report.fault)));
        return status_arithmetic_fault;
    }
    if (output_status != status_normal_end) {
        return output_status;
    }
    if (!written) {
        write_standard_error(write_error);
    }
    if (!plotted) {
        write_standard_error("vellaro: cannot write the plot " + request.plot_path + ": " +
                             plot_error + "\n");
    }
    if (!charted) {
        write_standard_error("vellaro: cannot write the Smith chart " + request.smith_path + ": " +
                             smith_error + "\n");
    }
    if (!written) {
        return status_files_not_written;
    }
    // A PNG that cannot be written ends as the dialogue's screenshot does.
    return plotted && charted ? status_normal_end : status_png_not_written;
}
