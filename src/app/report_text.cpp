/*
 * Turns a finished design report into plain text, appended piece by piece to the text of an output
 * sink. The heading comes first, then measured terminations and whichever of the loss, stress and
 * tolerance settings are on, then one block per network, and last the paths of written files.
 * Small helpers return strings that the larger ones join, while the rows of a band table go
 * straight into the sink, since they make up the bulk of a sweep. Optional settings decide which
 * sections appear, and several helpers dereference them unchecked, so the tests in their callers
 * must stay. Boundaries are marked within long tables and after each network, which lets the sink
 * pass text on before the report is complete.
 */
#include "app/report_format.h"
#include "app/report_output.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vellaro {

namespace {

// An infinite return loss (nothing reflected) or VSWR (everything reflected) is worded out,
// because the number formats would print "inf" and the first would carry a meaningless unit.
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

// Gives one indented line with its newline, so callers can join it to others as it is. Figures are
// read in the checked state alone; the other two states must bring a reason.
std::string check_line(const network_match& check) {
    switch (check.state) {
    case check_state::checked:
        return "  check: " + figures_text(check.figures) + "\n";
    case check_state::cannot_be_built:
        return "  check: cannot be built, " + check.reason + "; no match figures\n";
    case check_state::not_checked:
        // Leaves the switch for the last return, which prints the reason by itself, without a
        // claim that the network cannot be built.
        break;
    }
    return "  check: " + check.reason + "\n";
}

namespace {

// Six significant digits, not six decimals: 14350000 Hz gives "14.35" and 1234567890 Hz gives
// "1234.57". The unit is left to the caller, so that a range can carry it once at its end.
std::string megahertz(double hz) {
    return formatted("%.6g", hz / 1e6);
}

// The side word ("below" or "above") is used just where no edge was found, giving for instance
// "none below F". An edge outside the sweep still has a frequency to print, with a remark behind
// it.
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
    case edge_state::outside_data:
        return "outside the file's data";
    }
    return "none " + std::string(side) + " F";
}

// The result has no newline, because the gain line goes on with F/BW after it; the VSWR lines get
// theirs from band_text.
std::string edges_text(std::string_view what, const band_edges& edges, std::string_view limit) {
    // The lower edge alone settles this: if the limit is already broken at F there is no band
    // around F, and the upper edge is not looked at.
    if (edges.lower.state == edge_state::not_at_f) {
        return "    " + std::string(what) + ": no band, " + std::string(limit) + " at F already";
    }
    return "    " + std::string(what) + ": " + edge_text(edges.lower, "below") + " to " +
           edge_text(edges.upper, "above") + " MHz";
}

// Ends a column of the band table that began at start: at least one space after it, however
// wide the figure.
void pad_column(std::string& out, std::size_t start, std::size_t width) {
    // Counted from the column's start, so what came earlier in the row does not matter. With a
    // width of 12, a figure of 5 characters gets 7 spaces, and one of 12 or more gets 1. The
    // comparison comes before the subtraction because the sizes are unsigned and would wrap round.
    const std::size_t written = out.size() - start;
    out.append(written < width ? width - written : 1, ' ');
}

// |Gamma| with its VSWR, "0.2 (VSWR 1.5)".
std::string reflection_text(double gamma) {
    // Written as a negated "less than" so that NaN takes this branch along with 1 and above, where
    // the formula below would divide by zero or turn negative. A gamma of 0.5 passes and gives 1.5
    // / 0.5, a VSWR of 3.
    if (!(gamma < 1.0)) {
        return formatted("%.3g", gamma) + " (VSWR infinite)";
    }
    return formatted("%.3g", gamma) + " (VSWR " + formatted("%.4f", (1.0 + gamma) / (1.0 - gamma)) +
           ")";
}

// Two pure resistances end it at once, before the widest band is read. Otherwise the bound on the
// reflection is optional and the widest band is not; the words "that VSWR 2 band" point back to
// the line band_text has just written, so this text must follow it.
std::string fano_text(const fano_figures& fano) {
    if (fano.state == bode_fano_state::no_limit) {
        return "    Bode-Fano: no such limit, both terminations are pure resistances\n";
    }
    std::string text = "    Bode-Fano: ";
    if (fano.least_reflection) {
        text += "over that VSWR 2 band no network holds |Gamma| below " +
                reflection_text(*fano.least_reflection) + "; ";
    }
    return text + "the widest band any network could hold at VSWR 2 is " +
           megahertz(fano.widest.start_hz) + " to " + megahertz(fano.widest.stop_hz) + " MHz (" +
           megahertz(fano.widest.width_hz) + " MHz wide)\n";
}

// A harmonic's attenuation, or none where it lies beyond a measured termination's file.
std::string harmonic_text(const std::optional<double>& attenuation_db) {
    // The unit and "below F" belong to the figure alone, so the missing case replaces the whole
    // phrase and not just the number.
    return attenuation_db ? decibels(*attenuation_db, "%.2f") + " dB below F"
                          : std::string("none, outside the file's data");
}

// The band's figures and the heading of its table: with part losses the table adds the
// efficiency at each point.
std::string band_text(const band_figures& band, const sweep_band& sweep, bool lossy,
                      const std::optional<fano_figures>& fano) {
    // Ends with the table's heading, so write_band_rows has to follow directly, with the same
    // lossy flag.
    std::string text = "  band " + megahertz(sweep.start_hz) + " to " + megahertz(sweep.stop_hz) +
                       " MHz, " + std::to_string(sweep.points) + " points:\n";
    text += edges_text("VSWR below 1.5", band.vswr_1_5, "VSWR above 1.5") + "\n";
    text += edges_text("VSWR below 2", band.vswr_2, "VSWR above 2") + "\n";
    if (fano) {
        text += fano_text(*fano);
    }
    text += edges_text("gain within 3 dB of F", band.gain_3_db, "gain 3 dB down");
    // Finishes the gain line that edges_text left open, in both cases with the newline.
    text += band.f_over_bandwidth ? ", F/BW " + formatted("%.3f", *band.f_over_bandwidth) + "\n"
                                  : std::string(", no F/BW\n");
    // Harmonic attenuations are relative to the gain at F. When that gain is infinite or NaN there
    // is nothing to measure them against, and one sentence stands for all three figures.
    text += std::isfinite(band.at_f.gain_db)
                ? "    gain at F " + decibels(band.at_f.gain_db, "%.3f") + " dB; at 2F " +
                      harmonic_text(band.attenuation_2f_db) + ", at 3F " +
                      harmonic_text(band.attenuation_3f_db) + "\n"
                : std::string("    no gain at F (nothing gets through), so none at 2F and 3F "
                              "relative to it\n");
    // The column starts match the widths in append_point_row: after the indent 12, 16, 11 and 12
    // characters, then 12 for the gain when the efficiency follows. Change both together.
    text +=
        lossy ? "    MHz         return loss dB  |Gamma|    VSWR        gain dB     efficiency %\n"
              : "    MHz         return loss dB  |Gamma|    VSWR        gain dB\n";
    return text;
}

// A row of the band table, written straight onto out: the table is most of a sweep's text.
void append_point_row(std::string& out, const sweep_point& point, bool lossy) {
    // Each column notes where it starts, appends its figure and is padded from there; start must
    // be taken anew after each padding, or the next width would count the previous column too.
    out += "    ";
    std::size_t start = out.size();
    append_general(out, point.frequency_hz / 1e6, 6);
    pad_column(out, start, 12);
    start = out.size();
    append_decibels(out, point.match.return_loss_db, 2);
    pad_column(out, start, 16);
    start = out.size();
    append_fixed(out, point.match.reflection_magnitude, 6);
    pad_column(out, start, 11);
    start = out.size();
    if (std::isinf(point.match.vswr)) {
        out += "infinite";
    } else {
        append_fixed(out, point.match.vswr, 4);
    }
    pad_column(out, start, 12);
    start = out.size();
    append_decibels(out, point.gain_db, 3);
    // The gain is padded just when the efficiency comes after it, so lossless rows end without
    // trailing spaces. The efficiency is a share of 1, so 0.873 prints as 87.30.
    if (lossy) {
        pad_column(out, start, 12);
        append_fixed(out, 100.0 * point.efficiency, 2);
    }
    out += '\n';
}

// The table's rows, each point computed as its row is written.
void write_band_rows(output_sink& sink, const band_figures& band, bool lossy) {
    // Room for the rows written before the sink next empties, at once: a row is under 90
    // characters.
    constexpr std::size_t row_room = 90;
    // A short sweep reserves its own number of rows and a long one just a batch, since the text is
    // handed over at every boundary and need not hold the whole table.
    const auto rows = static_cast<std::size_t>(std::min(band.sweep.points, points_per_boundary));
    sink.text.reserve(sink.text.size() + rows * row_room);
    // The failure test runs before each row, so a sink that can no longer write also stops the
    // computing of further points.
    for (int i = 0; i < band.sweep.points && !sink_failed(sink); ++i) {
        append_point_row(sink.text, band_point(band, i), lossy);
        // Counts rows from 1, so a boundary falls after each full batch. A last, partial batch
        // stays in the text until the boundary that write_report_text sets after the network.
        if ((i + 1) % points_per_boundary == 0) {
            sink_boundary(sink);
        }
    }
}

// The unit is dropped for an infinite loss, as decibels are not printed for it as a number. The
// efficiency is a share of 1: 0.95 prints as 95.00 %.
std::string loss_text(const network_match& check) {
    const double loss_db = insertion_loss_db(check);
    return "  loss: insertion loss " + decibels(loss_db, "%.3f") +
           (std::isinf(loss_db) ? "" : " dB") + ", efficiency " +
           formatted("%.2f", 100.0 * check.efficiency) + " %\n";
}

// A sine's peak from its RMS value: what a capacitor's voltage rating is held against.
double peak(double rms) {
    // For a sine the peak is the square root of 2 times the RMS value: 100 V RMS is about 141.4 V
    // peak.
    return std::numbers::sqrt2 * rms;
}

// Needs power_watts to be set, which choice_checks tests before calling. The stress list is either
// empty, when no power goes in, or runs parallel to the parts, with an entry for absent ones too.
std::string stress_text(const part_choice& choice, const report_settings& settings) {
    std::string text = "  at " + formatted("%g", *settings.power_watts) + " W in:";
    if (choice.stress.empty()) {
        return text + " no power goes in\n";
    }
    // A space before the first part printed and a comma before later ones. It changes after a part
    // is written, not by index, so skipped parts leave no stray comma.
    const char* separator = " ";
    for (std::size_t i = 0; i < choice.parts.size(); ++i) {
        const printed_part& part = choice.parts[i];
        if (!part.present) {
            continue;
        }
        // What rates the part: a capacitor's voltage, an inductor's current.
        const part_stress_figures& stress = choice.stress[i];
        text += separator + std::string(part.label) + " " +
                (part.kind == part_kind::capacitor
                     ? formatted("%.4g", stress.volts_rms) + " V (" +
                           formatted("%.4g", peak(stress.volts_rms)) + " V peak)"
                     : formatted("%.4g", stress.amps_rms) + " A");
        // Watts are shown for parts that have a loss resistance; for an ideal part the figure
        // would be a bare zero.
        if (part.loss_ohms > 0.0) {
            text += " " + formatted("%.3g", stress.watts) + " W";
        }
        separator = ", ";
    }
    return text + "\n";
}

// The check of a choice of parts, with its losses and stress when asked for.
std::string choice_checks(const part_choice& choice, const report_settings& settings) {
    // Losses and stress are derived from a valid check, so in the other two states the check line
    // with its reason stands alone, whatever was asked for.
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

// Needs the series setting, which it dereferences at once. A missing label means that no set could
// be formed, so the nearest and best choices are not read in that case.
std::string standard_text(const standard_parts& standard, const design_report& report) {
    const std::string series(e_series_name(*report.settings.series));
    if (!standard.missing_label.empty()) {
        return series + ": no standard value for " + std::string(standard.missing_label) +
               " (not a positive part)\n";
    }
    std::string text = series + ": " + standard.nearest.line + "\n";
    text += choice_checks(standard.nearest, report.settings);
    // The figure in brackets is what the choices were ranked by: the worst return loss over the
    // judging band if one is set, else the return loss at F.
    text += series + " best of " + std::to_string(standard.combinations_tried) +
            " neighbour choices (" +
            (report.settings.judging
                 ? "worst return loss over " + megahertz(report.settings.judging->start_hz) +
                       " to " + megahertz(report.settings.judging->stop_hz) + " MHz "
                 : std::string("return loss at F ")) +
            decibels(standard.best_return_loss_db, "%.2f") +
            (std::isinf(standard.best_return_loss_db) ? "" : " dB") + "): " + standard.best.line +
            "\n";
    text += choice_checks(standard.best, report.settings);
    return text;
}

// A share in percent, rounded down: 100.00 % only when every build is within.
std::string share_text(std::uint64_t within, std::uint64_t builds) {
    // Integer division does the rounding down: 2 of 3 builds give 20000 / 3 = 6666, printed as
    // 66.66 %, and 99999 of 100000 give 99.99 %, not 100. The number of builds must not be zero.
    const std::uint64_t hundredths = within * 10000 / builds;
    // The two decimals are taken digit by digit to keep a leading zero: 5 hundredths print as 0.05
    // %, not 0.5 %.
    return std::to_string(hundredths / 100) + "." + std::to_string(hundredths % 100 / 10) +
           std::to_string(hundredths % 10) + " %";
}

std::string vswr_text(double vswr) {
    return std::isinf(vswr) ? std::string("infinite") : formatted("%.4f", vswr);
}

// A trimmer's value in the screen's unit: 0.8123u, 312.4p.
std::string trimmer_value_text(double value, part_kind kind) {
    // The value comes in SI units and is divided by the size of the kind's unit, so the letter and
    // the divisor must come from the same kind.
    return formatted("%.4g", value / unit_of(kind).in_si) + unit_of(kind).letter;
}

// A negative place means that no part was chosen for trimming; it has to be caught before the cast
// below, which would turn it into a huge index.
std::string trimmer_text(const trimmer_range& trimmer, const std::vector<printed_part>& parts) {
    if (trimmer.place < 0) {
        return "    no part to trim\n";
    }
    const printed_part& part = parts[static_cast<std::size_t>(trimmer.place)];
    return "    trimmer for " + std::string(part.label) + ": " +
           trimmer_value_text(trimmer.low_value, part.kind) + " to " +
           trimmer_value_text(trimmer.high_value, part.kind) +
           " holds the best setting of 99 % of the first " + std::to_string(trimmer.builds) +
           " builds; " + std::to_string(trimmer.restorable) + " of them back to VSWR <= 1.5\n";
}

// The tolerance block of one choice of parts: the yields, each part's alone, the trimmer.
std::string tolerance_text(std::string_view what, const part_choice& choice,
                           const design_report& report) {
    // Without a tolerance result the check's reason is printed in its place, so a choice that
    // comes here without one should carry a reason.
    if (!choice.tolerance) {
        return "  tolerance of the " + std::string(what) + ": none, " + choice.check.reason + "\n";
    }
    const tolerance_counts& counts = choice.tolerance->counts;
    std::string text = "  tolerance of the " + std::string(what) + ": VSWR <= 1.5 at F in " +
                       share_text(counts.within_vswr_1_5, counts.builds) + ", <= 2 in " +
                       share_text(counts.within_vswr_2, counts.builds);
    // The share over the band is shown with a sweep only, as there is no band to count it over
    // otherwise.
    if (report.settings.sweep) {
        text += ", <= 2 over the band in " + share_text(counts.within_vswr_2_band, counts.builds);
    }
    text += "; worst VSWR at F " + vswr_text(counts.worst_vswr) + "\n";
    text += "    alone at F, VSWR <= 1.5 / <= 2:";
    const char* separator = " ";
    // The counts of parts drawn alone are indexed by place in the full list, absent parts
    // included, so the loop keeps the original index when it skips one.
    for (std::size_t place = 0; place < choice.parts.size(); ++place) {
        if (choice.parts[place].present) {
            text += separator + std::string(choice.parts[place].label) + " " +
                    share_text(counts.alone_within_vswr_1_5[place], counts.builds) + " / " +
                    share_text(counts.alone_within_vswr_2[place], counts.builds);
            separator = ", ";
        }
    }
    return text + "\n" + trimmer_text(choice.tolerance->trimmer, choice.parts);
}

// Whether the screen's rounding is good enough: it is not when the printed parts' return loss at
// F is below 20 dB where the exact design's is not (lossy parts spoil both alike).
std::string rounding_verdict(const network_report& network) {
    // Both checks must have figures to compare. Printed 18 dB against exact 25 dB gives the
    // warning; 15 dB against 17 dB does not, since the exact values would be no cure. An infinite
    // exact return loss counts as above 20.
    const network_match& printed = network.printed.check;
    const network_match& exact = network.exact.check;
    if (printed.state == check_state::checked && exact.state == check_state::checked &&
        printed.figures.return_loss_db < 20.0 && exact.figures.return_loss_db >= 20.0) {
        return "  the screen's rounding is not good enough here: build the exact values below\n";
    }
    return {};
}

// Call it only when the Q was raised: q_min is dereferenced without a test.
std::string raised_q_text(const design_report& report) {
    const report_inputs& in = report.inputs;
    return "Q raised to the minimum " + formatted("%.2f", *report.q_min) + " for " +
           float_text(in.r1) + " to " + float_text(in.r2) + " ohms\n";
}

// The heading of real terminations, the raised Q between its two lines.
std::string real_heading(const design_report& report) {
    const report_inputs& in = report.inputs;
    return "Matching R1 = " + float_text(in.r1) + " ohm to R2 = " + float_text(in.r2) + " ohm at " +
           float_text(in.f_mhz) + " MHz, Q = " + float_text(in.q_target) + "\n" +
           (report.q_raised ? raised_q_text(report) : std::string()) +
           "Check: Zin seen at the R1 terminal with R2 at the other, Gamma = (Zin - R1) / (Zin + "
           "R1)\n";
}

// Over a band a termination is R in series with the part that has its reactance at F.
std::string model_text(std::string_view name, const termination& z, double f_hz) {
    // A wire stands for no reactance at all and has no value to print. Otherwise the kind picks
    // both divisor and unit, so 1e-8 H prints as 10 nH and 1e-11 F as 10 pF.
    const termination_model model = series_model_of(z, f_hz);
    if (model.reactance_kind == part_kind::wire) {
        return std::string(name) + " a pure resistance";
    }
    const bool inductor = model.reactance_kind == part_kind::inductor;
    return std::string(name) + " " + float_text(static_cast<float>(z.resistance_ohms)) +
           " ohm in series with " + formatted("%.6g", model.value / (inductor ? 1e-9 : 1e-12)) +
           (inductor ? " nH" : " pF");
}

std::string complex_heading(const design_report& report) {
    const report_inputs& in = report.inputs;
    std::string text = "Matching Z1 = " + termination_text(in.r1, in.x1) +
                       " to Z2 = " + termination_text(in.r2, in.x2) + " at " +
                       float_text(in.f_mhz) + " MHz, Q = " + float_text(in.q_target) + "\n";
    text += "Check: Zin seen at the R1 terminal with Z2 at the other, the conjugate match: Gamma "
            "= (Zin - Z1*) / (Zin + Z1)\n";
    if (report.settings.sweep) {
        const double f_hz = frequency_hz(in);
        const auto over_band = [&](std::string_view name, const termination& z, std::size_t side) {
            // Side 0 is Z1 and side 1 is Z2, in the order of the measured array. A measured
            // termination follows its file and has no series model to describe.
            return in.measured[side] ? std::string(name) + " from its file at every frequency"
                                     : model_text(name, z, f_hz);
        };
        text += "Over the band: " + over_band("Z1", source_termination(in), 0) + ", " +
                over_band("Z2", load_termination(in), 1) +
                (in.measured[0] || in.measured[1] ? "\n" : " (each with its reactance at F)\n");
    }
    return text;
}

const char* kind_word(part_kind kind) {
    return kind == part_kind::inductor ? "an inductor" : "a capacitor";
}

// How the built network differs from its description: turned round, a part of the other kind,
// a part not there, the Q not reached.
std::string design_notes(const network_report& network) {
    // The notes are independent, and several can appear for one network; with nothing to tell the
    // text is empty. Within a part, a changed kind is tested first and excludes the absorbed note.
    std::string text;
    if (network.mirrored) {
        text += "  turned round: designed from the R2 side (R1 is the larger resistance), its "
                "shunt side at the R1 terminal\n";
    }
    for (const printed_part& part : network.exact.parts) {
        if (part.present && part.kind != part.designed_kind) {
            text += "  " + std::string(part.label) + " is built as " + kind_word(part.kind) +
                    ": the termination's reactance is more than the design gave it\n";
        } else if (part.absorbed) {
            text += "  " + std::string(part.label) + " is not there: " +
                    (part.placement == part_placement::series ? "a wire" : "an open") +
                    ", the termination's reactance is all the design gave it\n";
        }
    }
    if (!network.q_note.empty()) {
        text += "  Q reached " + formatted("%.2f", network.q_reached) + ", not the " +
                formatted("%g", network.q_asked) + " asked for: " + network.q_note + "\n";
    }
    return text;
}

// A network's block, its band's table computed row by row as it is written.
void write_network_text(output_sink& sink, const network_report& network,
                        const design_report& report) {
    // A reference to the sink's own text, so that what is added here and the rows added by
    // write_band_rows keep their order.
    std::string& text = sink.text;
    text += "Network " + std::to_string(network.network->number) + ", " +
            std::string(network.network->name) + ": " + std::string(network.network->topology) +
            "\n";
    text += network.line + "\n";
    // An incomplete network has just its line, and one that was not designed adds the reason. Both
    // leave before the printed and exact choices are read.
    if (!network.complete) {
        return;
    }
    if (!network.not_designed.empty()) {
        text += "  check: " + network.not_designed + "\n";
        return;
    }
    // The notes are left out when the inputs count as a screen case.
    if (!screen_case(report.inputs)) {
        text += design_notes(network);
    }
    // What each part carries comes from the exact design: the printed parts get their check.
    text += check_line(network.printed.check) + rounding_verdict(network);
    if (report.settings.losses && network.printed.check.state == check_state::checked) {
        text += loss_text(network.printed.check);
    }
    // Has to come after the rounding verdict, which sends the reader to "the exact values below".
    text += "exact: " + network.exact.line + "\n";
    text += choice_checks(network.exact, report.settings);
    // Both are tested because standard_text dereferences the series setting as well as the set.
    if (network.standard && report.settings.series) {
        text += standard_text(*network.standard, report);
    }
    if (network.band && report.settings.sweep) {
        // The heading and the rows get the same lossy flag; if they differed, the efficiency
        // column would lack its title or its figures.
        text += band_text(*network.band, *report.settings.sweep, report.settings.losses.has_value(),
                          network.fano);
        write_band_rows(sink, *network.band, report.settings.losses.has_value());
    }
    if (report.settings.tolerance) {
        text += tolerance_text("exact parts", network.exact, report);
        // With a missing standard value there is no best set to report on, and standard_text has
        // already said so.
        if (network.standard && network.standard->missing_label.empty()) {
            text +=
                tolerance_text(std::string(e_series_name(*report.settings.series)) + " best parts",
                               network.standard->best, report);
        }
    }
}

// "SPICE netlists: a.cir b.cir", a line; nothing when there are none.
std::string paths_text(std::string_view heading, const std::vector<std::string>& paths) {
    // Without paths the heading goes too, so the caller can add the result unconditionally.
    if (paths.empty()) {
        return {};
    }
    std::string text(heading);
    for (const std::string& path : paths) {
        text += ' ';
        text += path;
    }
    return text + "\n";
}

// "Z2 measured: antenna.s1p, at F 108.5 - j15.6 ohm ...", a line per termination named by its
// file.
std::string measured_text(const report_inputs& in) {
    std::string text;
    for (std::size_t i = 0; i < in.measured.size(); ++i) {
        // An empty pointer marks a side that was not read from a file; with neither side measured
        // the text is empty. The impedance shown is the one at F.
        if (const std::shared_ptr<const measured_termination>& measured = in.measured[i]) {
            const termination z = measured_termination_at(*measured, frequency_hz(in));
            text += (i == 0 ? "Z1 measured: " : "Z2 measured: ") + measured->file_name + ", at F " +
                    impedance_text({z.resistance_ohms, z.reactance_ohms}) +
                    " (its reflection interpolated linearly between the file's points)\n";
        }
    }
    return text;
}

// Gives the seed along with the number of builds, as the shares further down depend on the random
// draws.
std::string tolerance_heading(const tolerance_settings& tolerance) {
    const bool normal = tolerance.distribution == tolerance_distribution::normal;
    return "Tolerance: inductors within +-" + float_text(tolerance.inductor_percent) +
           " %, capacitors within +-" + float_text(tolerance.capacitor_percent) + " %, " +
           (normal ? "normal (the tolerance 3 sigma, cut off there)" : "uniform") + ", " +
           std::to_string(tolerance.samples) + " builds per network, seed " +
           std::to_string(tolerance.seed) +
           "\n  a part alone: only it drawn, the others exact; the trimmer: for the part that "
           "costs most\n";
}

} // namespace

void write_report_text(output_sink& sink, const design_report& report, const written_files& files) {
    const report_inputs& in = report.inputs;
    std::string& text = sink.text;
    // The short heading needs both reactances to be exactly zero; a single one calls for the
    // conjugate match and its formula.
    text += in.x1 == 0.0f && in.x2 == 0.0f ? real_heading(report) : complex_heading(report);
    text += measured_text(in);
    if (const std::optional<unloaded_q>& losses = report.settings.losses) {
        // An infinite Qu means a part without loss and reads "ideal". A finite one gives the
        // series resistance: a reactance of 100 ohm at Qu 50 adds 2 ohm.
        const auto qu_text = [](double qu) {
            return std::isinf(qu) ? std::string("ideal") : "Qu " + formatted("%g", qu);
        };
        text += "Losses: inductors " + qu_text(losses->inductor) + ", capacitors " +
                qu_text(losses->capacitor) +
                ", each a resistance X / Qu at F in series with the part\n";
    }
    if (report.settings.power_watts) {
        text += "Stress: " + formatted("%g", *report.settings.power_watts) +
                " W into the network at the R1 terminal, at F, in the exact design and the "
                "standard sets: RMS volts across each capacitor (and their peak), RMS amps "
                "through each inductor, watts lost\n";
    }
    if (report.settings.tolerance) {
        text += tolerance_heading(*report.settings.tolerance);
    }
    for (const network_report& network : report.networks) {
        text += '\n';
        write_network_text(sink, network, report);
        // Set after each network whatever its block held, so rows short of a full batch and the
        // text after the table are handed over here.
        sink_boundary(sink);
    }
    text += paths_text("\nSPICE netlists:", files.netlists);
    // The blank line before the file lists comes from whichever heading is printed first. If there
    // are no netlists their text is empty, and the Touchstone heading has to bring the newline
    // itself.
    text += paths_text(files.netlists.empty() ? "\nTouchstone files:" : "Touchstone files:",
                       files.touchstone);
}

// Runs the same writer on a default sink and takes the text it holds at the end, so such a sink
// must keep its text across boundaries for the result to be the whole report.
std::string report_text(const design_report& report, const written_files& files) {
    output_sink sink;
    write_report_text(sink, report, files);
    // A member of a local object is not moved on return by itself; without the explicit move the
    // whole text would be copied.
    return std::move(sink.text);
}

} // namespace vellaro
