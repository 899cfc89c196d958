/*
 * Turns each designed network into one or two Touchstone texts held in memory. The loop over the
 * networks picks the part sets, the exact one and, where a standard choice exists, its best one.
 * For each set the ladder is evaluated at every sweep frequency, header lines describing the
 * design are put together, and the finished text is appended to the caller's list. The first set
 * whose text cannot be made ends the loop with a message in error.
 */
#include "app/report_touchstone.h"

#include "app/report_format.h"
#include "calc/touchstone_writer.h"
#include "calc/two_port.h"

namespace vellaro {

namespace {

// The short form gives R1 and R2 alone; the other passes x1 and x2 along as well, since the
// resistances by themselves would not describe the terminations.
std::string inputs_line(const report_inputs& in) {
    if (screen_case(in)) {
        return "Inputs: F = " + float_text(in.f_mhz) + " MHz, R1 = " + float_text(in.r1) +
               " ohm, R2 = " + float_text(in.r2) + " ohm, Q = " + float_text(in.q_target);
    }
    return "Inputs: F = " + float_text(in.f_mhz) + " MHz, Z1 = " + termination_text(in.r1, in.x1) +
           ", Z2 = " + termination_text(in.r2, in.x2) + ", Q = " + float_text(in.q_target);
}

// The edges are held in Hz and shown in MHz to six significant figures: 14000000 Hz prints as 14.
std::string band_line(const sweep_band& band) {
    return "Frequencies: " + formatted("%.6g", band.start_hz / 1e6) + " to " +
           formatted("%.6g", band.stop_hz / 1e6) + " MHz in " + std::to_string(band.points) +
           " points";
}

std::vector<std::string> header_lines(const std::string& designed, const part_choice& choice,
                                      const design_report& report, const sweep_band& band) {
    std::vector<std::string> lines{designed, "The parts of this file: " + choice.line,
                                   inputs_line(report.inputs)};
    // Slot 0 belongs to Z1 and slot 1 to Z2; an empty slot adds no line.
    for (std::size_t i = 0; i < report.inputs.measured.size(); ++i) {
        if (report.inputs.measured[i]) {
            lines.push_back((i == 0 ? "Z1 measured: " : "Z2 measured: ") +
                            report.inputs.measured[i]->file_name);
        }
    }
    lines.push_back(band_line(band));
    if (report.settings.losses) {
        lines.push_back("Parts with losses: each a resistance X / Qu at F in series with it");
    }
    // Parts that cannot be built still get their file, so the reason has to travel in its header.
    if (choice.check.state == check_state::cannot_be_built) {
        lines.push_back("Cannot be built: " + choice.check.reason);
    }
    lines.push_back("Port 1: the R1 terminal (source side); port 2: the R2 terminal (load side)");
    lines.push_back(screen_case(report.inputs)
                        ? "Both ports on 50 ohm; renormalised to R1 and R2, S11 is the match's "
                          "reflection"
                        : "Both ports on 50 ohm; between Z1 at port 1 and Z2 at port 2, port 1 "
                          "sees Z1* when matched");
    return lines;
}

// Appends to files only once the text exists: a failure sets error and leaves the list as this
// call found it.
bool two_port_file(const std::string& file_name, const std::string& designed,
                   const part_choice& choice, const design_report& report, const sweep_band& band,
                   std::vector<report_file>& files, std::string& error) {
    const std::vector<ladder_part> ladder = ladder_of(choice.parts);
    std::vector<two_port_point> points;
    for (int i = 0; i < band.points; ++i) {
        const double f = sweep_frequency(band, i);
        points.push_back({f, ladder_s_parameters(ladder, f, touchstone_reference_ohms,
                                                 touchstone_reference_ohms)});
    }
    const std::vector<std::string> lines = header_lines(designed, choice, report, band);
    const std::string version = std::string("vellaro ") + VELLARO_VERSION;
    const std::optional<std::string> text =
        touchstone_two_port_text({version, lines}, touchstone_reference_ohms, points);
    if (!text) {
        error = file_name + " would hold a figure that is not finite";
        return false;
    }
    files.push_back({file_name, *text});
    return true;
}

} // namespace

// Files of earlier networks stay in the list when a later one fails, so the list is complete only
// if the result is true.
bool report_touchstone_files(const design_report& report, const sweep_band& band,
                             std::vector<report_file>& files, std::string& error) {
    for (const network_report& network : report.networks) {
        // Passing over an undesigned network is not an error; the run goes on with the next one.
        if (!network.complete || !network.not_designed.empty()) {
            continue;
        }
        const std::string base = report_file_base(network);
        const std::string heading = report_file_heading(network);
        if (!two_port_file(base + ".s2p", heading + ": " + network.line, network.exact, report,
                           band, files, error)) {
            return false;
        }
        const std::optional<standard_parts>& standard = network.standard;
        // With a part reported missing there is no full standard set, and the network keeps just
        // its exact file.
        if (standard && standard->missing_label.empty()) {
            // Relies on settings.series being set whenever a network carries standard parts.
            const std::string series(e_series_name(*report.settings.series));
            if (!two_port_file(base + "_" + series + "_best.s2p",
                               heading + ": " + series + " best: " + standard->best.line,
                               standard->best, report, band, files, error)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace vellaro
