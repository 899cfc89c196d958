#include "app/report.h"

#include "app/report_output.h"
#include "app/report_plot.h"
#include "app/report_touchstone.h"
#include "app/smith_chart.h"
#include "app/spice_netlist.h"
#include "calc/designs.h"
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
    // Over a band the figures would come from the load's series model at F, not from the file:
    // a made-up load is what a measured one is there to replace.
    const char* over_band = request.sweep                 ? "--sweep"
                            : !request.plot_path.empty()  ? "--plot"
                            : !request.smith_path.empty() ? "--smith"
                            : request.band                ? "--band"
                                                          : nullptr;
    if (over_band != nullptr && (in.measured[0] || in.measured[1])) {
        return std::string(over_band) +
               " cannot be used with a measured termination yet: the band would not be the "
               "file's";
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

    const design_report report = make_design_report(in, settings_of(request, in.f_mhz));
    written_files paths;
    std::string write_error;
    // A faulted run writes no files: a failed command leaves no half set of files behind.
    const bool written = report.fault || write_report_files(request, report, paths, write_error);
    // The pictures show the sweep's band, or the default band without --sweep.
    const sweep_band band = band_of(request.sweep.value_or(sweep_request{}), in.f_mhz);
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

std::string report_help_text() {
    return "usage: vellaro --report F R1 R2 Q [--series=E6|E12|E24] [--spice=DIR]\n"
           "                      [--touchstone=DIR] [--sweep[=F1:F2[:N]]] [--plot=FILE.png]\n"
           "                      [--qu=QL[,QC]] [--band=F1:F2[:N]] [--smith=FILE.png]\n"
           "                      [--power=W] [--tolerance=TL[,TC]\n"
           "                      [--distribution=uniform|normal] [--samples=N] [--seed=S]\n"
           "                      [--threads=N]] [--json | --csv]\n"
           "       vellaro --report - [the same options but --spice, --touchstone, --plot,\n"
           "                          --smith]\n"
           "\n"
           "Designs the four networks that match R1 to R2 ohms (in either order) at F MHz\n"
           "for the loaded Q asked for, without the dialogue, and prints one block per\n"
           "network: the result line exactly as the screen shows it (inductances in\n"
           "microhenries,\n"
           "capacitances in picofarads, the Q the network reaches), then the check of the\n"
           "network built from the printed values at F: the input impedance Zin seen at\n"
           "the R1 terminal with R2 at the other (real and imaginary part in ohms), the\n"
           "reflection coefficient |Gamma| = |Zin - R1| / |Zin + R1|, the return loss\n"
           "-20 log10 |Gamma| in dB and the VSWR (1 + |Gamma|) / (1 - |Gamma|). A network\n"
           "with a negative part cannot be built and gets no match figures; with F not\n"
           "positive there is no check. A Q below the smallest the ratio allows,\n"
           "sqrt(R2 / R1 - 1), is raised to it, and the report says so. Beside each line,\n"
           "'exact:' gives the same parts in full single precision as the search left them,\n"
           "with their own check: how much of a mismatch is the screen's rounding.\n"
           "Numbers are written as at the prompts: 14, 3.5, 1e-3, -3; they must be finite.\n"
           "R1 or R2 may be a measured termination, a 1-port Touchstone file named by a\n"
           "word ending in .s1p (or .ts): its impedance at F, with the reflection\n"
           "interpolated linearly between the file's two nearest points, designs the\n"
           "networks; F outside the file, a load without resistance there, a 2-port or a\n"
           "broken file is a usage error naming the file (and the line); --sweep, --plot,\n"
           "--smith and --band are refused with it for now.\n"
           "R1 and R2 may be complex, R+jX or R-jX ohms at F (35-j20, 12.5+j5; R > 0): the\n"
           "match is then the conjugate match, Gamma = (Zin - Z1*) / (Zin + Z1), each\n"
           "termination's reactance absorbed into the part touching it (a part may then be\n"
           "built as the other kind, or not be there: the block says so), and over a band a\n"
           "termination is R in series with the L or C that has X at F. For R1 > R2 the L\n"
           "networks are turned round; between equal resistances they are not designed.\n"
           "The standard values, the sweep, the plot, the netlists and --power all come\n"
           "from the exact design; the check of the printed parts says when the screen's\n"
           "rounding is not good enough. With --sweep, a Bode-Fano line beside each band at\n"
           "VSWR 2 gives the least |Gamma| any network could hold over it and the widest\n"
           "band any network could hold at VSWR 2 (none for pure resistances).\n"
           "\n"
           "  --series=E6|E12|E24  also round every part to the nearest value of that\n"
           "                       IEC 60063 series (nearest on a logarithmic scale; e12\n"
           "                       works as well as E12) and check the network of rounded\n"
           "                       parts; a negative part has no standard value, a part\n"
           "                       printed as zero that is no part at all (series L, shunt\n"
           "                       C) stays out; then the best of all combinations of\n"
           "                       each part's two standard neighbours (below and above),\n"
           "                       by the return loss at F, or by the worst return loss\n"
           "                       over --band=F1:F2[:N] (or a --sweep given with its\n"
           "                       limits; a bare --sweep only displays)\n"
           "  --band=F1:F2[:N]     the band the best standard set is judged over, in N\n"
           "                       points (201 unless given)\n"
           "  --spice=DIR          write one SPICE netlist per network into DIR (made when\n"
           "                       missing): network1_pi.cir, network2_tee.cir,\n"
           "                       network3_series_l.cir, network4_series_c.cir; a source of\n"
           "                       R1 ohms, the network, a load of R2 ohms, an AC analysis\n"
           "                       around F; 'ngspice -b FILE' prints Zin and |Gamma|;\n"
           "                       with --series also network1_pi_E12_best.cir ... of the\n"
           "                       best standard choice; with --qu they carry the parts'\n"
           "                       loss resistances\n"
           "  --touchstone=DIR     write each network into DIR (made when missing) as a\n"
           "                       Touchstone 1.1 two-port of its S-parameters over the\n"
           "                       sweep's points (the default band without --sweep):\n"
           "                       network1_pi.s2p ... network4_series_c.s2p; port 1 at\n"
           "                       the R1 terminal, port 2 at the R2 terminal, both on\n"
           "                       50 ohm ('# MHz S RI R 50': renormalised to R1 and R2,\n"
           "                       S11 is the match's reflection); the design's parts in\n"
           "                       full single precision (the 'exact:' line), with --qu\n"
           "                       their losses, with --series also ..._E12_best.s2p;\n"
           "                       netlists and these files are written all or none\n"
           "  --sweep[=F1:F2[:N]]  each network of printed parts over the band F1 to F2 MHz\n"
           "                       in N points (default 201; a bare --sweep is 0.5 F to\n"
           "                       1.5 F): return loss, |Gamma|, VSWR and transducer gain\n"
           "                       (the power reaching R2 over the power the source can\n"
           "                       give, in dB) at each point; the band edges where the\n"
           "                       VSWR crosses 1.5 and 2 and where the gain falls 3 dB\n"
           "                       below its value at F, found by bisection where they lie\n"
           "                       (marked when outside the sweep, 'none' when the figure\n"
           "                       never crosses on that side), F/BW from the 3 dB points,\n"
           "                       and the attenuation at 2F and 3F relative to F\n"
           "  --plot=FILE.png      a 640 x 480 picture of return loss and gain against\n"
           "                       frequency for the four networks over the sweep band\n"
           "                       (the default band without --sweep), F and the VSWR 2\n"
           "                       line marked, in the program's 16 colours; each network\n"
           "                       has its own dashes and marks, the axes fit the figures\n"
           "                       and a curve beyond them ends in an arrow at the edge\n"
           "  --smith=FILE.png     a 640 x 480 Smith chart normalised to R0 = Re Z1: each\n"
           "                       network's path at F from Z2 through each part's arc to\n"
           "                       the match Z1* (the centre for a real Z1), and its input\n"
           "                       impedance over the band; the VSWR 1.5 and 2 circles and\n"
           "                       arcs of constant Q, the Q asked for among them\n"
           "  --qu=QL[,QC]         inductors of unloaded Q QL (and capacitors of QC; without\n"
           "                       it ideal), each modelled as a resistance X / Qu in\n"
           "                       series with the part, X its reactance at F (the\n"
           "                       resistance stays as at F over a sweep); every check\n"
           "                       then gives the insertion loss (transducer gain at F)\n"
           "                       and the efficiency (power reaching R2 over the power\n"
           "                       going in), the sweep's gain includes the losses\n"
           "  --power=W            W watts going into the network at the R1 terminal: the\n"
           "                       RMS voltage across each capacitor (its reactance) and\n"
           "                       the RMS current through each inductor at F, and with\n"
           "                       --qu each part's dissipation\n"
           "  --tolerance=TL[,TC]  build the exact parts of each network (and with --series\n"
           "                       the best standard choice) --samples=N times (default\n"
           "                       10000), each present inductor drawn within +-TL % and\n"
           "                       each capacitor within +-TC % of its value (one value:\n"
           "                       both), and count the builds with VSWR <= 1.5 and <= 2\n"
           "                       at F (with --sweep also those with VSWR <= 2 at every\n"
           "                       point of the band) and the worst VSWR at F; per part\n"
           "                       the same with only that part drawn, the others exact;\n"
           "                       for the part that costs most the range a trimmer must\n"
           "                       cover: the narrowest holding the best setting of 99 %\n"
           "                       of the first 1000 builds, and how many of those it\n"
           "                       brings back to VSWR <= 1.5 at F\n"
           "  --distribution=uniform|normal\n"
           "                       uniform within the tolerance (default), or normal with\n"
           "                       the tolerance as 3 sigma, a draw beyond it drawn again\n"
           "  --samples=N          builds per network, 1 to 100000000 (default 10000)\n"
           "  --seed=S             the draws' seed, 0 to 2^64 - 1 (default 1): the same\n"
           "                       seed gives the same builds and the same figures\n"
           "  --threads=N          the builds on N threads, 1 to 1024 (default every core);\n"
           "                       the figures are the same bytes for every N\n"
           "  --json               the same report as JSON (docs/report-json.md)\n"
           "  --csv                a header and one row per design: inputs, parts, Q, check;\n"
           "                       with --sweep also each network's band edges (MHz, empty\n"
           "                       when the figure never crosses on that side), F/BW and the\n"
           "                       attenuation at 2F and 3F, but not the points\n"
           "\n"
           "--report - reads the designs from standard input, 'F R1 R2 Q' one per line\n"
           "(blank lines and lines starting with # are skipped), and writes one JSON object\n"
           "per line (JSON Lines), each with its input line number and its own status, or\n"
           "CSV rows with --csv. A line that is no design (a bad number, a bad termination)\n"
           "gives an error record and the rest go on. No files are written in this mode.\n"
           "Its exit status is 0 when every line succeeded, else the highest status of a\n"
           "line (2 no design, 3 arithmetic fault), or 7 when standard input could not be\n"
           "read.\n"
           "\n"
           "Exit status: 0 done; 1 a netlist or a Touchstone file could not be written;\n"
           "2 usage error, or --spice, --touchstone, --sweep, --plot, --smith, --band or\n"
           "--tolerance with F not positive, or --plot or --smith naming standard output;\n"
           "3 arithmetic fault: a network the values cannot make ends the report after the\n"
           "lines made so far, with the screen's fault lines on standard error, and no file\n"
           "is written; 4 the plot or the Smith chart could not be written.\n"
           "\n"
           "A tolerance run that takes over a second shows its progress on standard error\n"
           "when that is a terminal.\n";
}
