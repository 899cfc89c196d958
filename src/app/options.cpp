/*
 * Turns the command line into a command_options value and writes the help, version, usage error
 * and bash completion texts, both from one table of options. parse_command_line hands the table to
 * getopt_long; each option found runs its row's apply function, which records into a parse_state
 * or returns an error that ends the scan. Rules that join several options wait for finish, because
 * options may come in any order, and it settles the action or the error. The scan uses getopt's
 * global variables, so two parses must not run at once.
 */
#include "app/options.h"

#include "app/design_values.h"
#include "platform/core/number_reader.h"
#include "platform/os/file_writer.h"
#include "status/exit_status.h"

#include <getopt.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vellaro {

// What the apply functions share during one scan. The choices that need no second look go straight
// into options; the flags, the list of options given and the tolerance are kept apart until finish
// can weigh them against each other.
struct parse_state {
    command_options options;
    std::vector<char*> argv; // getopt_long's words, the program's name first
    bool report = false;
    bool help = false;
    bool version = false;
    // Points at rows of option_table, which outlives any parse. An option given twice is listed
    // twice, and the checks in finish name the first offender in this order.
    std::vector<const command_option*> given; // every option in the order given
    // What was wrong with the words after --report; it waits for the end of the scan, so that
    // "vellaro --report --help" is the report's help rather than a missing F.
    std::string report_values_error;
    // --tolerance's companions may come before it; they count only with it.
    tolerance_settings tolerance;
    // Tells a real --tolerance from companions such as --seed, which write into the same settings
    // without asking for a tolerance run.
    bool tolerance_given = false;
};

namespace {

// Long options get codes above every character getopt_long can return: 256 + their row.
constexpr int first_long_code = 256;

// Starts from fresh options, so nothing read before the mistake is passed on with the error.
command_options usage_error(std::string message) {
    command_options options;
    options.action = command_action::usage_error;
    options.error = std::move(message);
    return options;
}

// For the value E7 of series this gives: invalid argument 'E7' for '--series' (E6, E12 or E24).
// The "vellaro: " in front is added later by usage_error_text.
std::string invalid_argument(std::string_view value, std::string_view option,
                             std::string_view expected) {
    return "invalid argument '" + std::string(value) + "' for '--" + std::string(option) + "' (" +
           std::string(expected) + ")";
}

// The number must take up the whole word, so trailing characters refuse it, and value is then left
// alone. Whether the number is finite or in range is for the caller to test.
bool read_whole_number(std::string_view text, float& value) {
    const number_scan scan = scan_number(text);
    if (!scan.found || scan.consumed != text.size()) {
        return false;
    }
    value = scan.value;
    return true;
}

// The four values after --report, taken as they stand (a negative Q such as -3 is a value, not
// an option); the reason when one is missing or no number, else empty. A word that starts with
// "--" is an option or the end marker, never a number, so the values stop there and
// "vellaro --report --help" still asks for the report's help. A word that is no number is
// passed over all the same, so it is not read again as an option or an operand.
std::string take_report_values(const std::vector<char*>& argv, int& next, report_request& request) {
    // The vector ends with the null pointer getopt_long expects, which is no word, hence the -1.
    // Every read of argv[next] below is guarded by next < argc and so never meets that null.
    const int argc = static_cast<int>(argv.size()) - 1;
    // "--report -": the designs come from standard input, one per line.
    if (next < argc && std::string_view(argv[next]) == "-") {
        // The "-" is consumed here, so that the scan does not stop at it and take it for an
        // operand.
        request.batch = true;
        ++next;
        return {};
    }
    // Needed when --report is given twice: the later one decides, and four values after an earlier
    // "-" must switch the batch mode off again.
    request.batch = false;
    std::vector<std::string_view> words;
    while (words.size() < design_value_count && next < argc &&
           !std::string_view(argv[next]).starts_with("--")) {
        // Advancing next is what consumes the word. The loop stops after four words, so a fifth is
        // left for the scan, which either reads it as an option or ends there with an extra
        // operand.
        words.emplace_back(argv[next++]);
    }
    // The words that are there are judged before their number is, so a bad value is reported ahead
    // of a missing one.
    std::string error = read_design_values(words, request.inputs);
    if (error.empty() && words.size() < design_value_count) {
        // The count of words read is also the index of the first one missing: after "--report 14
        // 50" it is 2, counted from 0, and names the third value.
        error = "--report needs four values, F R1 R2 Q; " +
                std::string(design_value_name(words.size())) + " is missing";
    }
    return error;
}

// A whole decimal number from low to high, the whole word: no sign, no point, no exponent.
bool read_whole_count(std::string_view text, std::uint64_t low, std::uint64_t high,
                      std::uint64_t& value) {
    // from_chars into an unsigned type takes no sign and no leading space, and reports a number
    // too large for 64 bits as an error instead of wrapping. The end test refuses trailing
    // characters such as the "k" of "10k". On a refusal value keeps what it had.
    std::uint64_t read = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (error != std::errc() || end != text.data() + text.size() || read < low || read > high) {
        return false;
    }
    value = read;
    return true;
}

// "F1:F2" or "F1:F2:N", MHz and a point count, for --sweep or --band; the reason when it is not
// one, else empty.
std::string read_sweep(std::string_view value, sweep_request& sweep, std::string_view option) {
    // Built up front because each of the refusals below returns the same text; the limits in it
    // repeat by hand those tested further down, so the two must be changed together.
    const std::string refused = "invalid argument '" + std::string(value) + "' for '--" +
                                std::string(option) +
                                "' (F1:F2 or F1:F2:N, MHz, 0 < F1 < F2, N from 2 to 100000)";
    const std::size_t first = value.find(':');
    if (first == std::string_view::npos) {
        return refused;
    }
    // With no second colon this is npos, and the length given to substr below is then huge and cut
    // to the end of the text. "1:30:201" has its colons at 1 and 4, so the stop is the 2
    // characters from 2, "30"; "1:30" gives the same "30".
    const std::size_t second = value.find(':', first + 1);
    const std::string_view start = value.substr(0, first);
    const std::string_view stop = value.substr(first + 1, second - first - 1);
    // Limits are given, so the band no longer follows F. The fields are filled as they are read,
    // and after a refusal they may hold half a request; the callers then end in a usage error and
    // never use it.
    sweep.around_f = false;
    // The comparisons are written so that a NaN fails them: !(start > 0) is true for NaN where
    // start <= 0 would not be. An infinite start needs no test of its own, since it cannot be
    // below a finite stop.
    if (!read_whole_number(start, sweep.start_mhz) || !read_whole_number(stop, sweep.stop_mhz) ||
        !std::isfinite(sweep.stop_mhz) || !(sweep.start_mhz > 0.0f) ||
        !(sweep.start_mhz < sweep.stop_mhz)) {
        return refused;
    }
    if (second != std::string_view::npos) {
        std::uint64_t points = 0;
        // Without this part the points keep the value the request came with. At least 2 are asked
        // for, one for each end of the band, and the upper limit keeps the cast to int below
        // exact.
        if (!read_whole_count(value.substr(second + 1), 2, 100000, points)) {
            return refused;
        }
        sweep.points = static_cast<int>(points);
    }
    return {};
}

// A positive finite number, the whole word.
bool read_positive(std::string_view text, double& value) {
    // Read in single precision and then widened, so 0.1 arrives as about 0.1000000015, not as the
    // nearest double. NaN, infinity, zero and negative numbers are refused, and value is then
    // unchanged.
    float read = 0.0f;
    if (!read_whole_number(text, read) || !std::isfinite(read) || !(read > 0.0f)) {
        return false;
    }
    value = read;
    return true;
}

// "QL" or "QL,QC": the unloaded Q of the inductors, and of the capacitors (ideal when not given).
std::string read_unloaded_q(std::string_view value, unloaded_q& losses) {
    // The first comma splits the text, and anything after it, a further comma included, belongs to
    // the capacitors' word.
    const std::size_t comma = value.find(',');
    // Reset before reading, so that without a comma the capacitors keep the default of a fresh
    // unloaded_q and not the value of an earlier --qu.
    losses = unloaded_q{};
    if (!read_positive(value.substr(0, comma), losses.inductor) ||
        (comma != std::string_view::npos &&
         !read_positive(value.substr(comma + 1), losses.capacitor))) {
        return "invalid argument '" + std::string(value) +
               "' for '--qu' (QL or QL,QC: unloaded Q of the inductors and capacitors, positive)";
    }
    return {};
}

// A tolerance in percent: from 0 to below 100.
bool read_percent(std::string_view text, float& percent) {
    // 0 passes and 100 does not. A NaN fails both comparisons and is refused by the negated test.
    float read = 0.0f;
    if (!read_whole_number(text, read) || !(read >= 0.0f && read < 100.0f)) {
        return false;
    }
    percent = read;
    return true;
}

// "TL" or "TL,TC": the inductors' and the capacitors' tolerance in percent (one value: both).
std::string read_tolerances(std::string_view value, tolerance_settings& tolerance) {
    // "5" gives 5 and 5, "5,10" gives 5 and 10: without a comma the same text is read a second
    // time for the capacitors. If the second reading fails the first is already stored, which does
    // no harm as the error ends the parse.
    const std::size_t comma = value.find(',');
    const bool read = read_percent(value.substr(0, comma), tolerance.inductor_percent) &&
                      read_percent(comma == std::string_view::npos ? value.substr(0, comma)
                                                                   : value.substr(comma + 1),
                                   tolerance.capacitor_percent);
    if (!read) {
        return invalid_argument(value, "tolerance",
                                "TL or TL,TC: percent of the inductors and capacitors, 0 to "
                                "below 100");
    }
    return {};
}

// Sets a flag and lets the scan go on, so a mistake later on the line is still reported and a
// --report before or after it can turn this into the report's help. The unused value is there
// because the table's apply functions share one signature.
std::string apply_help(parse_state& state, const char*) {
    state.help = true;
    return {};
}

// A flag for the same reason as in apply_help; when both are given, finish lets help win.
std::string apply_version(parse_state& state, const char*) {
    state.version = true;
    return {};
}

// The names must match exactly, in lower case. The table marks the option's argument as required,
// so value is never null here, and the same goes for the other options with a required value.
std::string apply_display(parse_state& state, const char* value) {
    const std::string_view name = value;
    display_kind& kind = state.options.display;
    if (name == "auto") {
        kind = display_kind::automatic;
    } else if (name == "window") {
        kind = display_kind::window;
    } else if (name == "text") {
        kind = display_kind::text;
    } else if (name == "plain") {
        kind = display_kind::plain;
    } else {
        return invalid_argument(name, "display", "auto, window, text or plain");
    }
    return {};
}

// An unknown name is refused before anything is stored. The clash with a display that has no
// window is not tested here, since --display may still follow; finish does it.
std::string apply_input(parse_state& state, const char* value) {
    const std::string_view name = value;
    if (name != "auto" && name != "window") {
        return invalid_argument(name, "input", "auto or window");
    }
    // Assigned for both names, so a later --input=auto takes back an earlier --input=window.
    state.options.window_keys = name == "window";
    return {};
}

// A value that names a file or a directory: refused when empty, and when it is standard output,
// where the program writes its own output (the dialogue, the report).
std::string take_path(std::string& path, const char* value, std::string_view option,
                      std::string_view what) {
    // value must not be null, which holds as the options that come here all require one. The empty
    // case is real: "--plot=" reaches this point with an empty text.
    if (*value == '\0') {
        return "option '--" + std::string(option) + "' needs " + std::string(what);
    }
    if (names_standard_output(value)) {
        return "option '--" + std::string(option) + "' names standard output ('" +
               std::string(value) + "'), where the program's own output goes";
    }
    // Reached once both refusals are past, so an error leaves the path as it was. A repeated
    // option replaces the path given before.
    path = value;
    return {};
}

// Checks the name alone; main tests whether the file can be written before the calculator starts.
std::string apply_screenshot(parse_state& state, const char* value) {
    return take_path(state.options.screenshot_path, value, "screenshot", "a file name");
}

// optind is getopt's index of the next word, passed by reference so that the values are skipped by
// the scan. For "vellaro --report 14 50 200 5 --json" it is 2 on entry and 6 afterwards, where the
// scan goes on with --json. The error is stored rather than returned, because returning it would
// end the scan before a --help that follows.
std::string apply_report(parse_state& state, const char*) {
    state.report = true;
    state.report_values_error = take_report_values(state.argv, optind, state.options.report);
    return {};
}

// The result is stored before it is tested; after an unknown name the series is left empty, and
// the usage error discards these options anyway.
std::string apply_series(parse_state& state, const char* value) {
    state.options.report.series = e_series_from_name(value);
    if (!state.options.report.series) {
        return invalid_argument(value, "series", "E6, E12 or E24");
    }
    return {};
}

// Shares take_path's refusals with the other output options. That the option does not fit a batch
// is found in finish, from its modes in the table.
std::string apply_spice(parse_state& state, const char* value) {
    return take_path(state.options.report.spice_directory, value, "spice", "a directory");
}

std::string apply_touchstone(parse_state& state, const char* value) {
    return take_path(state.options.report.touchstone_directory, value, "touchstone", "a directory");
}

// getopt_long takes an optional value only when joined by "=", and leaves value null otherwise. So
// "--sweep 1:30" is a bare --sweep followed by the operand "1:30", at which the scan stops and
// finish reports an extra operand.
std::string apply_sweep(parse_state& state, const char* value) {
    // A fresh request each time, so a second --sweep does not inherit the limits or the points of
    // the first.
    state.options.report.sweep = sweep_request{};
    // Only --sweep= has a value: a bare --sweep is the band around F.
    return value != nullptr ? read_sweep(value, *state.options.report.sweep, "sweep")
                            : std::string();
}

// Uses the same reader as --sweep, but its value is required, so there is no bare form and a band
// read successfully has its limits set.
std::string apply_band(parse_state& state, const char* value) {
    state.options.report.band = sweep_request{};
    return read_sweep(value, *state.options.report.band, "band");
}

std::string apply_plot(parse_state& state, const char* value) {
    return take_path(state.options.report.plot_path, value, "plot", "a file name");
}

std::string apply_smith(parse_state& state, const char* value) {
    return take_path(state.options.report.smith_path, value, "smith", "a file name");
}

// The optional is filled before it is read into, since read_unloaded_q needs an object to write
// to. A refused value leaves it filled, but the parse ends there.
std::string apply_qu(parse_state& state, const char* value) {
    state.options.report.losses = unloaded_q{};
    return read_unloaded_q(value, *state.options.report.losses);
}

// Read into a local first, so the request gets its power once the number is known to be positive
// and finite.
std::string apply_power(parse_state& state, const char* value) {
    double watts = 0.0;
    if (!read_positive(value, watts)) {
        return invalid_argument(value, "power", "watts into the network, positive");
    }
    state.options.report.power_watts = watts;
    return {};
}

// The settings stay in the state, next to what --samples, --seed and the others have written
// there, and finish copies them to the report as a whole. That makes the order of these options
// irrelevant.
std::string apply_tolerance(parse_state& state, const char* value) {
    state.tolerance_given = true;
    return read_tolerances(value, state.tolerance);
}

// Writes into the state's tolerance whether or not --tolerance has been seen. If it never comes,
// finish refuses the command line instead of dropping this choice.
std::string apply_distribution(parse_state& state, const char* value) {
    const std::string_view name = value;
    if (name != "uniform" && name != "normal") {
        return invalid_argument(name, "distribution", "uniform or normal");
    }
    state.tolerance.distribution =
        name == "uniform" ? tolerance_distribution::uniform : tolerance_distribution::normal;
    return {};
}

// Enough for a fine yield in seconds on a few cores; far more only fills the waiting.
constexpr std::uint64_t most_samples = 100'000'000;
// Also keeps the cast in apply_threads exact, as 1024 fits any unsigned.
constexpr std::uint64_t most_threads = 1024;

// The message writes the limit out as digits, and so does the option's row in the table. A change
// to most_samples has to be carried into both texts.
std::string apply_samples(parse_state& state, const char* value) {
    if (!read_whole_count(value, 1, most_samples, state.tolerance.samples)) {
        return invalid_argument(value, "samples",
                                "builds per network, a whole number from 1 to 100000000");
    }
    return {};
}

// The whole 64-bit range is allowed, 0 included. One more than the largest, 18446744073709551616,
// does not fit and is refused by read_whole_count as an overflow, not wrapped to 0.
std::string apply_seed(parse_state& state, const char* value) {
    if (!read_whole_count(value, 0, UINT64_MAX, state.tolerance.seed)) {
        return invalid_argument(value, "seed", "a whole number from 0 to 18446744073709551615");
    }
    return {};
}

// Read into a 64-bit local because read_whole_count writes that type, then narrowed once the range
// is known. 0 is refused, so it cannot be used to ask for the default; leaving the option out does
// that.
std::string apply_threads(parse_state& state, const char* value) {
    std::uint64_t threads = 0;
    if (!read_whole_count(value, 1, most_threads, threads)) {
        return invalid_argument(value, "threads", "a whole number from 1 to 1024");
    }
    state.tolerance.threads = static_cast<unsigned>(threads);
    return {};
}

// --json and --csv: the last one given wins.
std::string apply_csv(parse_state& state, const char*) {
    // Setting one flag and clearing the other keeps the two from both being set, so "--json --csv"
    // leaves csv alone.
    state.options.report.csv = true;
    state.options.report.json = false;
    return {};
}

std::string apply_json(parse_state& state, const char*) {
    state.options.report.json = true;
    state.options.report.csv = false;
    return {};
}

// For options that work for one design and for a batch alike. Rows whose option writes files carry
// mode_report alone, which is how a batch comes to refuse them.
constexpr unsigned mode_reports = mode_report | mode_batch;

// In the order --help shows them.
constexpr auto option_table = std::to_array<command_option>({
    {"display", 0, option_argument::required, mode_dialogue, "--display=auto|window|text|plain",
     "  --display=auto      a window when one can be opened, else the terminal\n"
     "                      (default)\n"
     "  --display=window    a window; ends with status 255 when none can be opened\n"
     "  --display=text      no window: the dialogue on the terminal or standard output\n"
     "  --display=plain     the dialogue line by line without escape sequences, for a\n"
     "                      terminal that cannot place the cursor or is too small\n",
     "", "auto window text plain", apply_display},
    {"input", 0, option_argument::required, mode_dialogue, "--input=auto|window",
     "  --input=auto        the values typed into the window when standard input is a\n"
     "                      terminal, else read from standard input (default)\n"
     "  --input=window      always typed into the window, as when started from a menu\n",
     "", "auto window", apply_input},
    {"screenshot", 0, option_argument::required, mode_dialogue, "--screenshot=FILE.png",
     "  --screenshot=FILE.png\n"
     "                      at the end of the run write the 640 x 480 screen as a PNG\n",
     "", "<png>", apply_screenshot},
    {"report", 0, option_argument::none, mode_every, "",
     "  --report -          the same for many designs: lines 'F R1 R2 Q' from standard\n"
     "                      input, one JSON object per line (or CSV rows with --csv)\n"
     "  --report F R1 R2 Q  no dialogue: print each network's values and the check of\n"
     "                      the printed parts (input impedance, reflection, return\n"
     "                      loss, VSWR); 'vellaro --report --help' tells more\n",
     "", "", apply_report},
    {"series", 0, option_argument::required, mode_reports, "--series=E6|E12|E24",
     "    --series=E6|E12|E24\n"
     "                      also round every part to that standard series and check it\n",
     "  --series=E6|E12|E24  also round every part to the nearest value of that\n"
     "                       IEC 60063 series (nearest on a logarithmic scale; e12\n"
     "                       works as well as E12) and check the network of rounded\n"
     "                       parts; a negative part has no standard value, a part\n"
     "                       printed as zero that is no part at all (series L, shunt\n"
     "                       C) stays out; then the best of all combinations of\n"
     "                       each part's two standard neighbours (below and above),\n"
     "                       by the return loss at F, or by the worst return loss\n"
     "                       over --band=F1:F2[:N] (or a --sweep given with its\n"
     "                       limits; a bare --sweep only displays)\n",
     "E6 E12 E24", apply_series},
    {"spice", 0, option_argument::required, mode_report, "--spice=DIR",
     "    --spice=DIR       write one SPICE netlist per network into DIR\n",
     "  --spice=DIR          write one SPICE netlist per network into DIR (made when\n"
     "                       missing): network1_pi.cir, network2_tee.cir,\n"
     "                       network3_series_l.cir, network4_series_c.cir; a source of\n"
     "                       R1 ohms, the network, a load of R2 ohms, an AC analysis\n"
     "                       around F; 'ngspice -b FILE' prints Zin and |Gamma|;\n"
     "                       with --series also network1_pi_E12_best.cir ... of the\n"
     "                       best standard choice; with --qu they carry the parts'\n"
     "                       loss resistances\n",
     "<dir>", apply_spice},
    {"touchstone", 0, option_argument::required, mode_report, "--touchstone=DIR",
     "    --touchstone=DIR  write each network's S-parameters over the sweep into DIR\n",
     "  --touchstone=DIR     write each network into DIR (made when missing) as a\n"
     "                       Touchstone 1.1 two-port of its S-parameters over the\n"
     "                       sweep's points (the default band without --sweep):\n"
     "                       network1_pi.s2p ... network4_series_c.s2p; port 1 at\n"
     "                       the R1 terminal, port 2 at the R2 terminal, both on\n"
     "                       50 ohm ('# MHz S RI R 50': renormalised to R1 and R2,\n"
     "                       S11 is the match's reflection); the design's parts in\n"
     "                       full single precision (the 'exact:' line), with --qu\n"
     "                       their losses, with --series also ..._E12_best.s2p;\n"
     "                       netlists and these files are written all or none\n",
     "<dir>", apply_touchstone},
    {"sweep", 0, option_argument::optional, mode_reports, "--sweep[=F1:F2[:N]]",
     "    --sweep[=F1:F2[:N]]\n"
     "                      each network over F1 to F2 MHz in N points (bare: 0.5 F to\n"
     "                      1.5 F, 201 points): match, gain, band edges, harmonics\n",
     "  --sweep[=F1:F2[:N]]  each network of printed parts over the band F1 to F2 MHz\n"
     "                       in N points (default 201; a bare --sweep is 0.5 F to\n"
     "                       1.5 F): return loss, |Gamma|, VSWR and transducer gain\n"
     "                       (the power reaching R2 over the power the source can\n"
     "                       give, in dB) at each point; the band edges where the\n"
     "                       VSWR crosses 1.5 and 2 and where the gain falls 3 dB\n"
     "                       below its value at F, found by bisection where they lie\n"
     "                       (marked when outside the sweep, 'none' when the figure\n"
     "                       never crosses on that side), F/BW from the 3 dB points,\n"
     "                       and the attenuation at 2F and 3F relative to F\n",
     "", apply_sweep},
    {"band", 0, option_argument::required, mode_reports, "--band=F1:F2[:N]",
     "    --band=F1:F2[:N]  judge the best standard set over F1 to F2 MHz (N points,\n"
     "                      201 unless given) instead of at F\n",
     "  --band=F1:F2[:N]     the band the best standard set is judged over, in N\n"
     "                       points (201 unless given)\n",
     "", apply_band},
    {"plot", 0, option_argument::required, mode_report, "--plot=FILE.png",
     "    --plot=FILE.png   a picture of return loss and gain over that band\n",
     "  --plot=FILE.png      a 640 x 480 picture of return loss and gain against\n"
     "                       frequency for the four networks over the sweep band\n"
     "                       (the default band without --sweep), F and the VSWR 2\n"
     "                       line marked, in the program's 16 colours; each network\n"
     "                       has its own dashes and marks, the axes fit the figures\n"
     "                       and a curve beyond them ends in an arrow at the edge\n",
     "<png>", apply_plot},
    {"smith", 0, option_argument::required, mode_report, "--smith=FILE.png",
     "    --smith=FILE.png  the networks on a Smith chart, at F and over that band\n",
     "  --smith=FILE.png     a 640 x 480 Smith chart normalised to R0 = Re Z1: each\n"
     "                       network's path at F from Z2 through each part's arc to\n"
     "                       the match Z1* (the centre for a real Z1), and its input\n"
     "                       impedance over the band; the VSWR 1.5 and 2 circles and\n"
     "                       arcs of constant Q, the Q asked for among them\n",
     "<png>", apply_smith},
    {"qu", 0, option_argument::required, mode_reports, "--qu=QL[,QC]",
     "    --qu=QL[,QC]      coils (and capacitors) of that unloaded Q: insertion loss,\n"
     "                      efficiency\n",
     "  --qu=QL[,QC]         inductors of unloaded Q QL (and capacitors of QC; without\n"
     "                       it ideal), each modelled as a resistance X / Qu in\n"
     "                       series with the part, X its reactance at F (the\n"
     "                       resistance stays as at F over a sweep); every check\n"
     "                       then gives the insertion loss (transducer gain at F)\n"
     "                       and the efficiency (power reaching R2 over the power\n"
     "                       going in), the sweep's gain includes the losses\n",
     "", apply_qu},
    {"power", 0, option_argument::required, mode_reports, "--power=W",
     "    --power=W         RMS voltage and current of every part with W going in\n",
     "  --power=W            W watts going into the network at the R1 terminal: the\n"
     "                       RMS voltage across each capacitor (its reactance) and\n"
     "                       the RMS current through each inductor at F, and with\n"
     "                       --qu each part's dissipation\n",
     "", apply_power},
    {"tolerance", 0, option_argument::required, mode_reports, "--tolerance=TL[,TC]",
     "    --tolerance=TL[,TC]\n"
     "                      build each network many times from inductors within +-TL %\n"
     "                      and capacitors within +-TC %: how many still match\n",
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
     "                       brings back to VSWR <= 1.5 at F\n",
     "", apply_tolerance},
    {"distribution", 0, option_argument::required, mode_reports, "--distribution=uniform|normal",
     "    --distribution=uniform|normal\n"
     "                      the parts' spread within the tolerance (default uniform;\n"
     "                      normal: the tolerance is 3 sigma, cut off there)\n",
     "  --distribution=uniform|normal\n"
     "                       uniform within the tolerance (default), or normal with\n"
     "                       the tolerance as 3 sigma, a draw beyond it drawn again\n",
     "uniform normal", apply_distribution},
    {"samples", 0, option_argument::required, mode_reports, "--samples=N",
     "    --samples=N       builds per network (default 10000)\n",
     "  --samples=N          builds per network, 1 to 100000000 (default 10000)\n", "",
     apply_samples},
    {"seed", 0, option_argument::required, mode_reports, "--seed=S",
     "    --seed=S          the draws' seed (default 1): the same seed, the same\n"
     "                      builds\n",
     "  --seed=S             the draws' seed, 0 to 2^64 - 1 (default 1): the same\n"
     "                       seed gives the same builds and the same figures\n",
     "", apply_seed},
    {"threads", 0, option_argument::required, mode_reports, "--threads=N",
     "    --threads=N       the builds on N threads (default every core); the figures\n"
     "                      are the same for any N\n",
     "  --threads=N          the builds on N threads, 1 to 1024 (default every core);\n"
     "                       the figures are the same bytes for every N\n",
     "", apply_threads},
    {"csv", 0, option_argument::none, mode_reports, "",
     "    --csv             the report as CSV, one row per design (with --sweep also\n"
     "                      each network's band edges and harmonic attenuation)\n",
     "  --csv                a header and one row per design: inputs, parts, Q, check;\n"
     "                       with --sweep also each network's band edges (MHz, empty\n"
     "                       when the figure never crosses on that side), F/BW and the\n"
     "                       attenuation at 2F and 3F, but not the points\n",
     "", apply_csv},
    {"json", 0, option_argument::none, mode_reports, "--json | --csv",
     "    --json            the report as JSON\n",
     "  --json               the same report as JSON (docs/report-json.md)\n", "", apply_json},
    {"help", 'h', option_argument::none, mode_every, "", "  -h, --help          this text\n", "",
     "", apply_help},
    {"version", 'V', option_argument::none, mode_every, "",
     "  -V, --version       the program's version\n", "", "", apply_version},
});

// Translates the table's own enumeration to getopt's constants. The return after the switch is
// reached for a value outside the three names, which then counts as an option without an argument.
int argument_kind(option_argument argument) {
    switch (argument) {
    case option_argument::none:
        return no_argument;
    case option_argument::required:
        return required_argument;
    case option_argument::optional:
        return optional_argument;
    }
    return no_argument;
}

// getopt_long's array from the table, its end marker last.
std::vector<option> getopt_options() {
    // The entries point at the names in option_table and do not copy them. getopt reads a name up
    // to its terminating zero, which data() gives here because the names are whole string
    // literals; a name cut out of a longer text would break this.
    std::vector<option> options;
    for (std::size_t i = 0; i < option_table.size(); ++i) {
        const command_option& entry = option_table[i];
        // The null flag pointer makes getopt_long return the code itself. Row 0 gets 256, row 1
        // gets 257 and so on, which option_of_code undoes; both rely on the table's order alone,
        // so rows may be moved freely.
        options.push_back({entry.name.data(), argument_kind(entry.argument), nullptr,
                           first_long_code + static_cast<int>(i)});
    }
    options.push_back({nullptr, 0, nullptr, 0});
    return options;
}

// "+": the scan stops at the first word that is no option, so nothing is ever reordered and
// the values after --report are never read as options.
std::string getopt_short_options() {
    // With the table as it stands the result is "+hV". No colon is ever added, so a short option
    // is always read without a value; one that needs a value would need a ":" after its letter
    // here.
    std::string letters = "+";
    for (const command_option& entry : option_table) {
        if (entry.short_name != 0) {
            letters += entry.short_name;
        }
    }
    return letters;
}

// Finds the table row for what getopt_long returned, or null. A long option's code leads straight
// to its row; a letter such as 'h' is searched for. The '?' that stands for a bad option matches
// no short name and gives null, which the caller takes as an error already reported.
const command_option* option_of_code(int code) {
    if (code >= first_long_code) {
        // The code comes from getopt_options, so the row exists: 258 is row 2.
        return &option_table[static_cast<std::size_t>(code - first_long_code)];
    }
    // Rows without a letter have short_name 0 and cannot match, as getopt_long does not return 0
    // for this table.
    for (const command_option& entry : option_table) {
        if (entry.short_name == code) {
            return &entry;
        }
    }
    return nullptr;
}

// The first option given that does not belong to the mode asked for, with what to say of it.
std::string option_outside_mode(const parse_state& state) {
    // Exactly one mode bit is chosen, from the state at the end of the scan. Testing earlier would
    // wrongly refuse "--json --report 14 50 200 5", where --report comes second.
    const unsigned mode = !state.report                ? mode_dialogue
                          : state.options.report.batch ? mode_batch
                                                       : mode_report;
    for (const command_option* entry : state.given) {
        if ((entry->modes & mode) != 0) {
            continue;
        }
        // The long name is used even when the option was given shortened or by its letter.
        const std::string name = "option '--" + std::string(entry->name) + "'";
        // In the dialogue an option fails because it belongs to reports, so the message can say
        // what is missing instead of what clashes.
        if (mode == mode_dialogue) {
            return name + " needs '--report'";
        }
        // An option of one design only: many designs would write over each other's files.
        const bool of_reports = (entry->modes & mode_report) != 0;
        // With --report -, --plot is refused as not usable with '--report -', since it does work
        // for one design. --display belongs to no report and is refused with '--report' in either
        // report mode.
        return name + " cannot be used with " + (of_reports ? "'--report -'" : "'--report'");
    }
    return {};
}

// A companion of --tolerance given without it would be silently ignored.
std::string tolerance_companion_alone(const parse_state& state) {
    // With --tolerance anywhere on the line its companions count, whatever the order.
    if (state.tolerance_given) {
        return {};
    }
    // The outer loop runs over the options as given, so the message names the first companion on
    // the command line and not the first in this list. A new companion of --tolerance has to be
    // added to the list, or it would be dropped without a word.
    for (const command_option* entry : state.given) {
        for (std::string_view companion : {"distribution", "samples", "seed", "threads"}) {
            if (entry->name == companion) {
                return "option '--" + std::string(companion) + "' needs '--tolerance'";
            }
        }
    }
    return {};
}

// The verdict once every option is read. Help and version need a command line without
// mistakes, but an unfinished --report still gets the report's help.
command_options finish(parse_state& state, const std::string& extra_operand) {
    // The order of the tests is the order of precedence: an extra operand, help, version, the
    // report's own values, then the clashes between options. Of several mistakes the user sees the
    // first in that order.
    command_options& options = state.options;
    // When the report's values are at fault too, their error is the more useful one and the
    // operand is passed over. Otherwise an extra operand outranks even --help.
    if (!extra_operand.empty() && state.report_values_error.empty()) {
        return usage_error("extra operand '" + extra_operand + "'");
    }
    // Tested ahead of the report's values, which is what lets "vellaro --report --help" through
    // although four values are missing.
    if (state.help) {
        options.action = state.report ? command_action::report_help : command_action::help;
    } else if (state.version) {
        options.action = command_action::version;
    } else if (!state.report_values_error.empty()) {
        // Comes after help and version and before any clash, so an incomplete report is not blamed
        // on its other options.
        return usage_error(state.report_values_error);
    } else if (options.window_keys &&
               (options.display == display_kind::text || options.display == display_kind::plain)) {
        // Text and plain never have a window. The automatic display is let through, as it may
        // still open one.
        return usage_error(std::string("option '--input=window' needs a window, not '--display=") +
                           (options.display == display_kind::text ? "text'" : "plain'"));
    } else if (std::string error = option_outside_mode(state); !error.empty()) {
        // This runs before the check on tolerance's companions, so "vellaro --seed=5" is told that
        // it needs '--report'; once --report is there too, it is told that it needs '--tolerance'.
        return usage_error(std::move(error));
    } else if (std::string error = tolerance_companion_alone(state); !error.empty()) {
        return usage_error(std::move(error));
    } else if (state.report) {
        // Copied only when asked for, so that a report without --tolerance keeps the tolerance its
        // request started with.
        if (state.tolerance_given) {
            options.report.tolerance = state.tolerance;
        }
        options.action = command_action::report;
    }
    // Without help, version or report the action is still the one command_options starts with.
    return options;
}

// Words at most width long on each line.
std::string wrapped(std::string_view text, std::size_t width) {
    std::string lines;
    std::size_t line_length = 0;
    while (!text.empty()) {
        // When no space is left find gives npos, and the smaller of the two makes the rest of the
        // text the last word.
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        // Drops the word and the space after it. After the last word end + 1 would lie past the
        // end, which remove_prefix does not allow, hence the limit.
        text.remove_prefix(std::min(end + 1, text.size()));
        // The 1 is the space before the word. At width 79, a line of 74 takes a word of 4 and
        // becomes 79; a line of 75 would become 80, so the word starts a new one. A word wider
        // than the whole width is put on a line of its own, uncut, because an empty line never
        // breaks.
        if (line_length > 0 && line_length + 1 + word.size() > width) {
            lines += '\n';
            line_length = 0;
        } else if (line_length > 0) {
            lines += ' ';
            ++line_length;
        }
        lines += word;
        line_length += word.size();
    }
    // The text ends in one line break, and an empty text gives just that.
    return lines + "\n";
}

// A usage line: the command, then the options of that mode in brackets, continued from the given
// column when it would pass 80 columns.
std::string usage_line(std::string_view command, std::size_t continuation_column, unsigned mode) {
    // Lines are kept to 79 characters by the width - 1 below, so a terminal of 80 columns does not
    // wrap them itself.
    constexpr std::size_t width = 80;
    std::string text(command);
    std::size_t line_start = 0;
    for (const command_option& entry : option_table) {
        // A row with no synopsis is left out on purpose: --csv has none because the row of --json
        // shows both as "--json | --csv".
        if (entry.synopsis.empty() || (entry.modes & mode) == 0 || entry.modes == mode_every) {
            continue;
        }
        const std::string item = " [" + std::string(entry.synopsis) + "]";
        // line_start marks where the last line of text begins, so the difference is that line's
        // length so far. The command counts as part of the first line.
        if (text.size() - line_start + item.size() > width - 1) {
            text += "\n";
            line_start = text.size();
            // For column 15 this is 14 spaces, and the item's own space makes 15 before its
            // bracket. "usage: vellaro" is 14 characters long, so the brackets of the dialogue's
            // lines stand under each other.
            text.append(continuation_column - 1, ' '); // the item brings its own space
        }
        text += item;
    }
    return text + "\n";
}

// What the report prints, before its options.
constexpr std::string_view report_description =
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
    "band any network could hold at VSWR 2 (none for pure resistances).\n";

// The batch mode, after the report's options.
constexpr std::string_view report_batch_description =
    "--report - reads the designs from standard input, 'F R1 R2 Q' one per line\n"
    "(blank lines and lines starting with # are skipped), and writes one JSON object\n"
    "per line (JSON Lines), each with its input line number and its own status, or\n"
    "CSV rows with --csv. A line that is no design (a bad number, a bad termination)\n"
    "gives an error record and the rest go on. No files are written in this mode.\n"
    "Its exit status is 0 when every line succeeded, else the highest status of a\n"
    "line (2 no design, 3 arithmetic fault), or 7 when standard input could not be\n"
    "read.\n";

// Joins the meanings with semicolons and closes with a full stop, then wraps the whole as one
// paragraph. Both help texts use it, each with its own list, so the numbers shown come from the
// same tables as their meanings.
std::string exit_status_paragraph(std::span<const exit_status_meaning> statuses) {
    std::string text = "Exit status:";
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        text += " " + std::to_string(statuses[i].number) + " " + std::string(statuses[i].meaning) +
                (i + 1 < statuses.size() ? ";" : ".");
    }
    return wrapped(text, 79);
}

// The options of one design only, which a batch refuses: "--spice, --plot and --smith".
std::string options_of_one_design() {
    // Gathers the names first, because the word before a name depends on whether it is the last.
    std::vector<std::string> names;
    for (const command_option& entry : option_table) {
        if ((entry.modes & mode_report) != 0 && (entry.modes & mode_batch) == 0) {
            names.push_back("--" + std::string(entry.name));
        }
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // With the four names the table gives, the separators are nothing, ", ", ", " and " and ":
        // --spice, --touchstone, --plot and --smith.
        text += (i == 0 ? "" : i + 1 < names.size() ? ", " : " and ") + names[i];
    }
    return text;
}

// One case of the completion's "case $prev in": what the option's value completes to.
std::string completion_case(const command_option& entry) {
    // The two bracketed marks are not words to offer but stand for files: PNG files for one,
    // directories for the other. Any other text is a list of words separated by spaces.
    std::string action;
    if (entry.completion == "<png>") {
        action = "_filedir png";
    } else if (entry.completion == "<dir>") {
        action = "_filedir -d";
    } else {
        // The list is put between single quotes in the script, so a completion text in the table
        // must not contain one.
        action = "mapfile -t COMPREPLY < <(compgen -W '" + std::string(entry.completion) +
                 "' -- \"$cur\")";
    }
    // The return in each case ends the shell function there, so the option names further down are
    // not offered in place of a value.
    return "    --" + std::string(entry.name) + ")\n        " + action +
           "\n        return\n        ;;\n";
}

// What bash offers for a word that starts with "-": --name= for an option that needs a value.
std::string completion_words() {
    // An option with a required value gets just "--series=", one without a value just "--csv", and
    // one with an optional value both forms, "--sweep" and "--sweep=". The two tests below overlap
    // for the optional kind on purpose.
    std::string words;
    for (const command_option& entry : option_table) {
        const std::string name = "--" + std::string(entry.name);
        if (entry.argument != option_argument::required) {
            words += name + " ";
        }
        if (entry.argument != option_argument::none) {
            words += name + "= ";
        }
    }
    for (const command_option& entry : option_table) {
        if (entry.short_name != 0) {
            words += std::string("-") + entry.short_name + " ";
        }
    }
    // Takes off the space after the last word. The table is never empty, so there is a character
    // to remove.
    words.pop_back();
    return words;
}

} // namespace

// The span looks at the table itself, which lasts as long as the program, so the caller may keep
// it.
std::span<const command_option> command_option_table() {
    return option_table;
}

// Copies the arguments, as getopt_long wants writable, zero-terminated words and a string_view
// promises neither, then runs the scan and leaves the verdict to finish. The arguments come
// without the program's name, which is put in front here. Nothing in the result points into the
// copies' char arrays by way of getopt, since the paths are stored as strings.
command_options parse_command_line(std::span<const std::string_view> arguments) {
    // getopt_long names the program by argv[0]; its messages say "vellaro" however it was run.
    std::vector<std::string> words{"vellaro"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    parse_state state;
    for (std::string& word : words) {
        // The pointers lead into the strings of words, and a short string may keep its characters
        // inside itself. From here on words must not grow or be reordered, or they would dangle.
        state.argv.push_back(word.data());
    }
    // argc is taken from words and so does not count this null; take_report_values allows for it
    // with its - 1.
    state.argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());
    const std::vector<option> long_options = getopt_options();
    const std::string short_options = getopt_short_options();

    optind = 0; // 0, not 1: glibc then starts a fresh scan, whatever an earlier call left
    // getopt_long writes its own message for an unknown, ambiguous or incomplete option, which is
    // why the usage error below carries no text.
    opterr = 1;
    int code = 0;
    // The result is -1 at the first word that is no option, after a "--", or at the end of the
    // words. The arrays passed in must live as long as the loop, so they are held in locals and
    // not built in the call.
    while ((code = getopt_long(argc, state.argv.data(), short_options.c_str(), long_options.data(),
                               nullptr)) != -1) {
        const command_option* entry = option_of_code(code);
        if (entry == nullptr) {
            return usage_error({}); // getopt_long has written the reason
        }
        // Noted before apply runs, so --report itself is listed too; it belongs to every mode and
        // passes the later checks.
        state.given.push_back(entry);
        // optarg is null for an option without a value. apply may also move optind forward, as
        // apply_report does, and the next round goes on from there. The first error ends the
        // parse, so in "--series=E7 --help" the help is not reached.
        if (std::string error = entry->apply(state, optarg); !error.empty()) {
            return usage_error(std::move(error));
        }
    }
    // optind indexes words as well as argv, because the "+" keeps getopt_long from moving words
    // about. Just the first word left over is passed on, which is enough for the message.
    return finish(state, optind < argc ? words[optind] : std::string());
}

// An empty error means that getopt_long has already written the reason to standard error, and only
// the hint is added. The text ends in a line break and is ready to be written as it is.
std::string usage_error_text(std::string_view error) {
    std::string text;
    if (!error.empty()) {
        text = "vellaro: " + std::string(error) + "\n";
    }
    return text + "Try 'vellaro --help' for more information.\n";
}

// The usage lines and the option list come from option_table, so a new row appears in both by
// itself; the sentences around them are fixed and have to be kept in step by hand.
std::string help_text() {
    std::string text =
        usage_line("usage: vellaro", 15, mode_dialogue) +
        usage_line("       vellaro --report F R1 R2 Q", 22, mode_report) +
        "       vellaro --report - [report options]   (designs from standard input)\n"
        "       vellaro --help | --version\n"
        "\n"
        "Designs four lossless networks that match R1 to R2 (R1 < R2) at F MHz with the\n"
        "loaded Q asked for: a pi network, a T network and two L networks with a\n"
        "Q-raising element. Without options it asks for the frequency in MHz, R1 and R2\n"
        "in ohms and Q, shows the component values beside the four circuits (inductances\n"
        "in microhenries, capacitances in picofarads) and waits for a key.\n"
        "\n";
    // Rows are shown as they stand in the table, with their own indentation and line breaks, so
    // the layout of the list is decided there.
    for (const command_option& entry : option_table) {
        text += entry.help;
    }
    return text +
           "\n"
           "A value may also follow its option as the next word (--display text), and an\n"
           "option may be shortened while it stays unambiguous (--disp=text).\n"
           "The values are typed into the window or the terminal; when standard input is not\n"
           "a terminal they are read from it, one per line.\n"
           "\n" +
           exit_status_paragraph(exit_statuses);
}

// Like help_text, but with the longer text of each row. The batch form is described by what it
// leaves out, and that list is derived from the modes, so a new option for one design is named
// there without a change here.
std::string report_help_text() {
    std::string text = usage_line("usage: vellaro --report F R1 R2 Q", 22, mode_report) +
                       "       vellaro --report - [the same options but\n"
                       "                          " +
                       options_of_one_design() + "]\n\n" + std::string(report_description) + "\n";
    for (const command_option& entry : option_table) {
        // Rows that have nothing to say about reports, such as --display, have an empty text and
        // add nothing.
        text += entry.report_help;
    }
    // Uses the report's own list of statuses, which is kept apart from the one help_text shows.
    return text + "\n" + std::string(report_batch_description) + "\n" +
           exit_status_paragraph(report_exit_statuses) +
           "\n"
           "A tolerance run that takes over a second shows its progress on standard error\n"
           "when that is a terminal.\n";
}

std::string version_text() {
    // VELLARO_VERSION has to be a macro for a string literal: further down it stands directly
    // between two literals and is joined to them by the compiler, which a variable would not
    // allow.
    return std::string("vellaro ") + VELLARO_VERSION +
           "\n"
           "Copyright (C) 2026 The vellaro developers\n"
           "License Apache-2.0: <https://www.apache.org/licenses/LICENSE-2.0>\n"
           "\n"
           "The screen's title, \"VELLARO (v3.0)\", is the version of the original calculator\n"
           "whose dialogue, numbers and picture this program reproduces; " VELLARO_VERSION
           " is the\n"
           "version of this program itself.\n";
}

// Writes a shell function in three parts: a case for the word before the cursor, which completes
// values, then the option names for a word that starts with "-", then the registration. The -s of
// _init_completion splits "--name=value", so the case sees the name in prev for both ways of
// giving a value.
std::string bash_completion_script() {
    std::string script = "# bash completion for vellaro: its options, the values they take, files "
                         "and folders.\n"
                         "_vellaro() {\n"
                         "    local cur prev words cword split\n"
                         "    _init_completion -s || return\n"
                         "\n"
                         "    case $prev in\n";
    for (const command_option& entry : option_table) {
        // Options whose value is a free number, such as --power, have no completion text and get
        // no case.
        if (!entry.completion.empty()) {
            script += completion_case(entry);
        }
    }
    // "$split && return" stops after a "--name=" without a case, so that option names are not
    // offered as its value. The nospace line looks at the first candidate and leaves the cursor
    // right behind a "=", where the value is to be typed.
    return script +
           "    esac\n"
           "    $split && return\n"
           "\n"
           "    if [[ $cur == -* ]]; then\n"
           "        mapfile -t COMPREPLY < <(compgen -W '" +
           completion_words() +
           "' -- \"$cur\")\n"
           "        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace\n"
           "    fi\n"
           "} &&\n"
           "    complete -F _vellaro vellaro\n";
}

} // namespace vellaro
