/*
 * Writes a design report as one JSON object through a json_writer, which appends to the text of an
 * output sink as the report is walked. write_report_json opens the object, write_report_members
 * puts in the inputs, settings, networks, fault and file lists in a fixed order, and the helpers
 * nest below that. A helper for a value expects its key or array element to have been started by
 * the caller, while those that take a key write it themselves. A figure that does not exist is
 * mostly written as null rather than left out, so readers find the same keys; the exceptions are
 * incomplete networks and the tolerance members.
 */
#include "app/json_writer.h"
#include "app/report_format.h"
#include "app/report_output.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <tuple>

namespace {

// The report's layout: where a member starts a new line, and at what indentation.
constexpr int root_indent = 2;
// The values grow with the nesting depth, and a helper used at several depths gets its indent from
// the caller. Changing one moves line breaks or spaces in the output but not the data.
constexpr int network_indent = 4;
constexpr int network_member_indent = 5;
constexpr int standard_member_indent = 6;
constexpr int choice_member_indent = 7;
constexpr int points_member_indent = 8;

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

// A float goes out in its own short text. Widened to double it would show digits nobody entered:
// 0.1f would read 0.10000000149011612. Values that are not finite have no JSON number, so they go
// to json_double.
void write_float(json_writer& w, float value) {
    if (std::isfinite(value)) {
        json_raw(w, float_text(value));
    } else {
        json_double(w, value);
    }
}

// A figure that exists only for a checked network: null otherwise.
void write_figure(json_writer& w, std::string_view key, bool exists, double value) {
    json_key(w, key);
    if (exists) {
        json_double(w, value);
    } else {
        json_raw(w, "null");
    }
}

// Empty text stands for nothing to report and becomes null, so a reader need not tell "" from a
// real note.
void write_text_or_null(json_writer& w, std::string_view text) {
    if (text.empty()) {
        json_raw(w, "null");
    } else {
        json_text(w, text);
    }
}

// A figure that may be missing (nothing gets through at F): null then.
void write_optional(json_writer& w, const std::optional<double>& value) {
    if (value) {
        json_double(w, *value);
    } else {
        json_raw(w, "null");
    }
}

// The state decides which half is filled: a checked network has a null reason and real figures,
// any other has its reason and null figures. The keys are the same in both cases.
void write_check(json_writer& w, const network_match& check) {
    const bool checked = check.state == check_state::checked;
    const match_figures& figures = check.figures;
    json_open_object(w);
    json_text_member(w, "state", state_name(check.state));
    json_key(w, "reason");
    if (checked) {
        json_raw(w, "null");
    } else {
        json_text(w, check.reason);
    }
    write_figure(w, "zin_real_ohm", checked, figures.input_impedance.real());
    write_figure(w, "zin_imag_ohm", checked, figures.input_impedance.imag());
    write_figure(w, "gamma_magnitude", checked, figures.reflection_magnitude);
    write_figure(w, "return_loss_db", checked, figures.return_loss_db);
    write_figure(w, "vswr", checked, figures.vswr);
    write_figure(w, "insertion_loss_db", checked, insertion_loss_db(check));
    write_figure(w, "efficiency", checked, check.efficiency);
    json_close(w);
}

// Parts that are not present stay in the array with null for the printed text, value and loss, so
// the list keeps its length and order. kind and designed_kind are written separately because they
// may differ.
void write_parts(json_writer& w, const std::vector<printed_part>& parts) {
    json_open_array(w);
    for (const printed_part& part : parts) {
        json_element(w);
        json_open_object(w);
        json_text_member(w, "label", part.label);
        json_text_member(w, "kind", kind_name(part.kind));
        json_text_member(w, "designed_kind", kind_name(part.designed_kind));
        json_text_member(w, "placement",
                         part.placement == part_placement::series ? "series" : "shunt");
        json_raw_member(w, "present", part.present ? "true" : "false");
        json_key(w, "printed");
        if (part.present) {
            json_text(w, part.text);
        } else {
            json_raw(w, "null");
        }
        write_figure(w, "value", part.present, part.value);
        write_figure(w, "loss_ohm", part.present, part.loss_ohms);
        json_close(w);
    }
    json_close(w);
}

// Stress needs both a power and a checked choice; without either the member is null, not an empty
// array.
void write_stress(json_writer& w, const part_choice& choice, const report_settings& settings) {
    if (!settings.power_watts || choice.check.state != check_state::checked) {
        json_raw(w, "null");
        return;
    }
    json_open_array(w);
    // stress and parts run in parallel: entry i of one belongs to entry i of the other, so stress
    // must not be longer than parts.
    for (std::size_t i = 0; i < choice.stress.size(); ++i) {
        const part_stress_figures& stress = choice.stress[i];
        const bool present = choice.parts[i].present;
        json_element(w);
        json_open_object(w);
        json_text_member(w, "label", choice.parts[i].label);
        write_figure(w, "volts_rms", present, stress.volts_rms);
        // Peak of a sine from its rms value: 100 V rms is written as about 141.4 V.
        write_figure(w, "volts_peak", present, std::numbers::sqrt2 * stress.volts_rms);
        write_figure(w, "amps_rms", present, stress.amps_rms);
        write_figure(w, "watts", present, stress.watts);
        json_close(w);
    }
    json_close(w);
}

// The parts of a choice, their check and their stress: the members every set of parts has.
void write_choice_members(json_writer& w, const part_choice& choice,
                          const report_settings& settings, int parts_indent, int check_indent) {
    json_key(w, "parts", parts_indent);
    write_parts(w, choice.parts);
    json_key(w, "check", check_indent);
    write_check(w, choice.check);
    json_key(w, "stress");
    write_stress(w, choice, settings);
}

void write_choice(json_writer& w, const part_choice& choice, const report_settings& settings) {
    json_open_object(w);
    json_text_member(w, "line", choice.line);
    write_choice_members(w, choice, settings, json_same_line, choice_member_indent);
    json_close(w);
}

const char* distribution_name(tolerance_distribution distribution) {
    return distribution == tolerance_distribution::normal ? "normal" : "uniform";
}

// A share of the builds, a fraction from 0 to 1.
void write_share(json_writer& w, std::string_view key, std::uint64_t within, std::uint64_t builds) {
    json_double_member(w, key, double(within) / double(builds));
}

// A negative place means that no part was chosen as trimmer. That test has to come before the cast
// to an index, which would turn -1 into a huge number. The share is taken over the trimmer's own
// count of builds, not the one of the whole tolerance run.
void write_trimmer(json_writer& w, const trimmer_range& trimmer,
                   const std::vector<printed_part>& parts) {
    if (trimmer.place < 0) {
        json_raw(w, "null");
        return;
    }
    json_open_object(w);
    json_text_member(w, "label", parts[static_cast<std::size_t>(trimmer.place)].label);
    json_raw_member(w, "builds", std::to_string(trimmer.builds));
    json_double_member(w, "low_value", trimmer.low_value);
    json_double_member(w, "high_value", trimmer.high_value);
    write_share(w, "restorable", trimmer.restorable, trimmer.builds);
    json_close(w);
}

// The tolerance run of a choice of parts; null when its parts were not checked.
void write_tolerance(json_writer& w, const part_choice& choice, const report_settings& settings,
                     int indent) {
    if (!choice.tolerance) {
        json_raw(w, "null");
        return;
    }
    // Dereferenced without a test: a choice that holds a tolerance result must come with settings
    // that asked for one.
    const tolerance_settings& asked = *settings.tolerance;
    const tolerance_counts& counts = choice.tolerance->counts;
    json_open_object(w);
    json_raw_member(w, "samples", std::to_string(counts.builds));
    json_raw_member(w, "seed", std::to_string(asked.seed));
    json_text_member(w, "distribution", distribution_name(asked.distribution));
    json_double_member(w, "inductor_tolerance", tolerance_fraction(asked.inductor_percent));
    json_double_member(w, "capacitor_tolerance", tolerance_fraction(asked.capacitor_percent));
    write_share(w, "yield_vswr_1_5", counts.within_vswr_1_5, counts.builds);
    write_share(w, "yield_vswr_2", counts.within_vswr_2, counts.builds);
    // The yield over the band exists only with a sweep. The key is written either way, so its
    // absence never has to be handled by a reader.
    if (settings.sweep) {
        write_share(w, "yield_vswr_2_band", counts.within_vswr_2_band, counts.builds);
    } else {
        json_raw_member(w, "yield_vswr_2_band", "null");
    }
    json_double_member(w, "worst_vswr", counts.worst_vswr);
    json_key(w, "parts", indent);
    json_open_array(w);
    // place counts absent parts too, though they are skipped, because the alone_within arrays are
    // indexed by the part's position in the choice. Counting only the present ones would give a
    // part its neighbour's yield.
    for (std::size_t place = 0; place < choice.parts.size(); ++place) {
        if (!choice.parts[place].present) {
            continue;
        }
        json_element(w);
        json_open_object(w);
        json_text_member(w, "label", choice.parts[place].label);
        write_share(w, "yield_vswr_1_5", counts.alone_within_vswr_1_5[place], counts.builds);
        write_share(w, "yield_vswr_2", counts.alone_within_vswr_2[place], counts.builds);
        json_close(w);
    }
    json_close(w);
    json_key(w, "trimmer", indent);
    write_trimmer(w, choice.tolerance->trimmer, choice.parts);
    json_close(w);
}

// Has three outcomes: null when there are no standard parts, an object with a missing label and
// otherwise null members, or the full object with the nearest choice, the best one and, if asked
// for, the best one's tolerance run.
void write_standard(json_writer& w, const network_report& network,
                    const report_settings& settings) {
    if (!network.standard) {
        json_raw(w, "null");
        return;
    }
    const standard_parts& standard = *network.standard;
    json_open_object(w);
    if (!standard.missing_label.empty()) {
        json_text_member(w, "missing", standard.missing_label);
        // These are the keys of the full object below, in the same order. A member added there
        // needs its null here as well.
        for (const char* key : {"line", "parts", "check", "stress", "best"}) {
            json_raw_member(w, key, "null");
        }
        if (settings.tolerance) {
            json_raw_member(w, "tolerance", "null");
        }
        json_close(w);
        return;
    }
    json_raw_member(w, "missing", "null");
    json_text_member(w, "line", standard.nearest.line);
    write_choice_members(w, standard.nearest, settings, json_same_line, standard_member_indent);
    json_key(w, "best", standard_member_indent);
    json_open_object(w);
    // Tells what the judged return loss refers to: the judging band if one is set, else the design
    // frequency alone.
    json_text_member(w, "judged_over", settings.judging ? "band" : "f");
    json_double_member(w, "judged_return_loss_db", standard.best_return_loss_db);
    json_raw_member(w, "combinations", std::to_string(standard.combinations_tried));
    json_key(w, "choice");
    write_choice(w, standard.best, settings);
    json_close(w);
    if (settings.tolerance) {
        json_key(w, "tolerance", standard_member_indent);
        // The run belongs to the best choice, not the nearest one; the run of the exact parts is
        // written by write_network.
        write_tolerance(w, standard.best, settings, choice_member_indent);
    }
    json_close(w);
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
    case edge_state::outside_data:
        return "outside_data";
    }
    return "none";
}

// Both sides are always written with their state. The frequency is given in MHz for an edge that
// was found or lies beyond the sweep, and is null for the other states.
void write_edges(json_writer& w, std::string_view key, const band_edges& edges, int indent) {
    json_key(w, key, indent);
    json_open_object(w);
    for (const auto& [side, edge] : {std::pair{"lower", &edges.lower}, {"upper", &edges.upper}}) {
        json_key(w, side);
        json_open_object(w);
        json_text_member(w, "state", edge_state_name(edge->state));
        const bool exists =
            edge->state == edge_state::found || edge->state == edge_state::outside_sweep;
        write_figure(w, "mhz", exists, edge->frequency_hz / 1e6);
        json_close(w);
    }
    json_close(w);
}

// One figure at every point of the band, each point computed as it is written: a long sweep is
// never held whole, neither as points nor as text.
template <typename value_of>
void write_series(json_writer& w, std::string_view key, const band_figures& band, int indent,
                  value_of value) {
    json_key(w, key, indent);
    json_open_array(w);
    // Stops early once the output has failed, so a long sweep is not computed for nothing. The
    // array is still closed after the loop, which keeps the writer's nesting balanced.
    for (int i = 0; i < band.sweep.points && !json_output_failed(w); ++i) {
        json_element(w);
        json_double(w, value(band, i));
        // i counts from 0, so i + 1 is the number of points written so far, and the boundary falls
        // after every full group of points_per_boundary.
        if ((i + 1) % points_per_boundary == 0) {
            json_boundary(w);
        }
    }
    json_close(w);
}

// A figure of point i of the band.
template <typename figure_of> auto point_figure(figure_of figure) {
    return [figure](const band_figures& band, int i) { return figure(band_point(band, i)); };
}

// A harmonic beyond a measured termination's file has no figure, and says why.
void write_harmonic(json_writer& w, const std::optional<double>& attenuation_db,
                    bool outside_data) {
    if (outside_data) {
        json_raw(w, "\"outside_data\"");
    } else {
        write_optional(w, attenuation_db);
    }
}

void write_band(json_writer& w, const network_report& network) {
    if (!network.band) {
        json_raw(w, "null");
        return;
    }
    const band_figures& band = *network.band;
    json_open_object(w);
    json_double_member(w, "gain_at_f_db", band.at_f.gain_db);
    write_edges(w, "vswr_1_5", band.vswr_1_5, json_same_line);
    write_edges(w, "vswr_2", band.vswr_2, json_same_line);
    write_edges(w, "gain_3_db", band.gain_3_db, standard_member_indent);
    // value_or only supplies something to pass: when the figure is missing, write_figure writes
    // null and the 0.0 is never seen.
    write_figure(w, "f_over_bandwidth", band.f_over_bandwidth.has_value(),
                 band.f_over_bandwidth.value_or(0.0));
    json_key(w, "attenuation_2f_db", standard_member_indent);
    write_harmonic(w, band.attenuation_2f_db, band.harmonic_2f_outside_data);
    json_key(w, "attenuation_3f_db");
    write_harmonic(w, band.attenuation_3f_db, band.harmonic_3f_outside_data);
    json_key(w, "points", standard_member_indent);
    json_open_object(w);
    // The frequencies come from the sweep alone, so this series needs no band_point. It uses the
    // same index i as the others, so entry i of every array belongs to one frequency.
    write_series(w, "mhz", band, json_same_line,
                 [](const band_figures& b, int i) { return sweep_frequency(b.sweep, i) / 1e6; });
    write_series(w, "return_loss_db", band, points_member_indent,
                 point_figure([](const sweep_point& p) { return p.match.return_loss_db; }));
    write_series(w, "gamma_magnitude", band, points_member_indent,
                 point_figure([](const sweep_point& p) { return p.match.reflection_magnitude; }));
    write_series(w, "vswr", band, points_member_indent,
                 point_figure([](const sweep_point& p) { return p.match.vswr; }));
    write_series(w, "gain_db", band, points_member_indent,
                 point_figure([](const sweep_point& p) { return p.gain_db; }));
    write_series(w, "efficiency", band, points_member_indent,
                 point_figure([](const sweep_point& p) { return p.efficiency; }));
    json_close(w);
    json_close(w);
}

// How the design came out: whether there is one, turned round, the Q asked for and reached.
void write_design_members(json_writer& w, const network_report& network) {
    json_key(w, "not_designed", network_member_indent);
    write_text_or_null(w, network.not_designed);
    json_raw_member(w, "mirrored", network.mirrored ? "true" : "false");
    json_double_member(w, "q_asked", network.q_asked);
    json_double_member(w, "q_reached", network.q_reached);
    json_key(w, "q_note");
    write_text_or_null(w, network.q_note);
}

// The widest band is written only in the limited state and is null with "no_limit". The least
// reflection has its own optional and may be null in either state.
void write_fano(json_writer& w, const std::optional<fano_figures>& fano) {
    if (!fano) {
        json_raw(w, "null");
        return;
    }
    json_open_object(w);
    const bool limited = fano->state == bode_fano_state::limited;
    json_text_member(w, "state", limited ? "limited" : "no_limit");
    json_key(w, "least_gamma_over_vswr_2_band");
    write_optional(w, fano->least_reflection);
    write_figure(w, "widest_vswr_2_start_mhz", limited, fano->widest.start_hz / 1e6);
    write_figure(w, "widest_vswr_2_stop_mhz", limited, fano->widest.stop_hz / 1e6);
    json_close(w);
}

void write_network(json_writer& w, const network_report& network, const report_settings& settings) {
    json_element(w, network_indent);
    json_open_object(w);
    json_raw_member(w, "network", std::to_string(network.network->number));
    json_text_member(w, "name", network.network->name);
    json_text_member(w, "topology", network.network->topology);
    json_text_member(w, "line", network.line, network_member_indent);
    json_raw_member(w, "complete", network.complete ? "true" : "false");
    // An incomplete network ends after its five identifying members, so a reader must look at
    // "complete" before asking for the rest.
    if (network.complete) {
        write_design_members(w, network);
        json_double_member(w, "q", network.q_printed);
        write_choice_members(w, network.printed, settings, network_member_indent,
                             network_member_indent);
        json_key(w, "exact", network_member_indent);
        write_choice(w, network.exact, settings);
        json_key(w, "standard", network_member_indent);
        write_standard(w, network, settings);
        json_key(w, "band", network_member_indent);
        write_band(w, network);
        json_key(w, "bode_fano", network_member_indent);
        write_fano(w, network.fano);
        // Only with --tolerance, so that a report without it keeps its bytes.
        if (settings.tolerance) {
            json_key(w, "tolerance", network_member_indent);
            write_tolerance(w, network.exact, settings, standard_member_indent);
        }
    }
    json_close(w);
}

// The fault text as lines, without their line ends.
void write_lines(json_writer& w, std::string_view text) {
    json_open_array(w);
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        json_element(w);
        json_text(w, text.substr(0, end));
        // The min covers a last line without a line end: end is then the whole size, and end + 1
        // would remove more than there is, which remove_prefix does not allow.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    json_close(w);
}

// A frequency the user gave (or F times a round factor) in MHz, without the noise of its
// single-precision origin.
void write_megahertz(json_writer& w, std::string_view key, double hz) {
    const float mhz = static_cast<float>(hz / 1e6);
    if (std::isfinite(mhz)) {
        json_raw_member(w, key, float_text(mhz));
    } else {
        // 1.5 F beyond the single-precision range: the double as it is.
        json_double_member(w, key, hz / 1e6);
    }
}

// The file a termination was read from and its impedance at F in full precision; null for a
// value typed.
void write_measured(json_writer& w, const report_inputs& in, std::size_t index) {
    json_key(w, "measured");
    const std::shared_ptr<const measured_termination>& measured = in.measured[index];
    if (!measured) {
        json_raw(w, "null");
        return;
    }
    const termination z = measured_termination_at(*measured, frequency_hz(in));
    json_open_object(w);
    json_text_member(w, "file", measured->file_name);
    json_double_member(w, "re", z.resistance_ohms);
    json_double_member(w, "im", z.reactance_ohms);
    json_close(w);
}

// The resistances appear twice, as r1_ohm and r2_ohm and again as the real parts of z1 and z2,
// where the reactances and the measured files are added. Both come from the same fields, so they
// agree.
void write_inputs(json_writer& w, const design_report& report) {
    const report_inputs& in = report.inputs;
    json_key(w, "inputs", root_indent);
    json_open_object(w);
    for (const auto& [key, value] :
         {std::pair{"f_mhz", in.f_mhz}, {"r1_ohm", in.r1}, {"r2_ohm", in.r2}, {"q", in.q_target}}) {
        json_key(w, key);
        write_float(w, value);
    }
    for (std::size_t i = 0; i < in.measured.size(); ++i) {
        json_key(w, i == 0 ? "z1" : "z2");
        json_open_object(w);
        json_key(w, "re");
        write_float(w, i == 0 ? in.r1 : in.r2);
        json_key(w, "im");
        write_float(w, i == 0 ? in.x1 : in.x2);
        write_measured(w, in, i);
        json_close(w);
    }
    json_close(w);
    json_double_member(w, "frequency_hz", frequency_hz(in), root_indent);
    json_key(w, "q_min", root_indent);
    if (report.q_min) {
        write_float(w, *report.q_min);
    } else {
        json_raw(w, "null");
    }
    json_raw_member(w, "q_raised", report.q_raised ? "true" : "false");
}

void write_sweep_band(json_writer& w, std::string_view key, const std::optional<sweep_band>& band) {
    json_key(w, key, root_indent);
    if (band) {
        json_open_object(w);
        write_megahertz(w, "start_mhz", band->start_hz);
        write_megahertz(w, "stop_mhz", band->stop_hz);
        json_raw_member(w, "points", std::to_string(band->points));
        json_close(w);
    } else {
        json_raw(w, "null");
    }
}

// Settings that were not given are written as null, so the output shows whether losses, power,
// sweep, judging or a series were in use.
void write_settings(json_writer& w, const report_settings& settings) {
    json_key(w, "losses", root_indent);
    if (settings.losses) {
        json_open_object(w);
        json_double_member(w, "inductor_qu", settings.losses->inductor);
        json_double_member(w, "capacitor_qu", settings.losses->capacitor);
        json_close(w);
    } else {
        json_raw(w, "null");
    }
    write_figure(w, "power_w", settings.power_watts.has_value(), settings.power_watts.value_or(0));
    write_sweep_band(w, "sweep", settings.sweep);
    write_sweep_band(w, "judging", settings.judging);
    json_key(w, "series", root_indent);
    if (settings.series) {
        json_text(w, e_series_name(*settings.series));
    } else {
        json_raw(w, "null");
    }
}

void write_paths(json_writer& w, std::string_view key, const std::vector<std::string>& paths) {
    json_key(w, key, root_indent);
    json_open_array(w);
    for (const std::string& path : paths) {
        json_element(w);
        json_text(w, path);
    }
    json_close(w);
}

} // namespace

// Writes only the members: the caller must have opened the object and must close it afterwards.
void write_report_members(json_writer& w, const design_report& report, const written_files& files) {
    json_raw_member(w, "schema", std::to_string(report_json_schema), root_indent);
    write_inputs(w, report);
    write_settings(w, report.settings);
    json_key(w, "networks", root_indent);
    json_open_array(w);
    for (const network_report& network : report.networks) {
        write_network(w, network, report.settings);
        // A boundary after each network, besides those within a long series, so that the text need
        // not pile up over all networks.
        json_boundary(w);
    }
    json_close(w, root_indent);
    json_key(w, "fault", root_indent);
    // fault and fault_kind go together: both are filled or both are null.
    if (report.fault) {
        write_lines(w, fault_error_text(*report.fault));
        json_text_member(w, "fault_kind", fault_name(report.fault->kind));
    } else {
        json_raw(w, "null");
        json_raw_member(w, "fault_kind", "null");
    }
    write_paths(w, "netlists", files.netlists);
    write_paths(w, "touchstone_files", files.touchstone);
}

void write_report_json(output_sink& sink, const design_report& report, const written_files& files) {
    // The writer appends straight to sink.text and also holds the sink itself, so the sink must
    // outlive it. The final line end is added by hand once the object is closed.
    json_writer w{sink.text, false, {}, &sink};
    json_open_object(w);
    write_report_members(w, report, files);
    json_close(w, 0);
    sink.text += '\n';
}

std::string report_json(const design_report& report, const written_files& files) {
    output_sink sink;
    write_report_json(sink, report, files);
    // The move is needed because a member of a local object is not moved by itself on return;
    // without it the whole report text would be copied.
    return std::move(sink.text);
}
