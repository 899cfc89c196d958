#include "app/options.h"

#include "platform/core/number_reader.h"

#include <getopt.h>

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

// Long options without a short form get codes above every character getopt_long can return.
enum option_code : int {
    option_help = 'h',
    option_version = 'V',
    option_display = 256,
    option_screenshot,
    option_report,
    option_series,
    option_spice,
    option_json,
    option_sweep,
    option_plot,
    option_input,
    option_qu,
    option_power,
    option_csv,
    option_smith,
};

constexpr const char* short_options = "+hV";

// "+": the scan stops at the first word that is no option, so nothing is ever reordered and
// the values after --report are never read as options.
constexpr std::array<option, 16> long_options{{
    {"help", no_argument, nullptr, option_help},
    {"version", no_argument, nullptr, option_version},
    {"display", required_argument, nullptr, option_display},
    {"screenshot", required_argument, nullptr, option_screenshot},
    {"report", no_argument, nullptr, option_report},
    {"series", required_argument, nullptr, option_series},
    {"spice", required_argument, nullptr, option_spice},
    {"json", no_argument, nullptr, option_json},
    {"sweep", optional_argument, nullptr, option_sweep},
    {"plot", required_argument, nullptr, option_plot},
    {"input", required_argument, nullptr, option_input},
    {"qu", required_argument, nullptr, option_qu},
    {"power", required_argument, nullptr, option_power},
    {"csv", no_argument, nullptr, option_csv},
    {"smith", required_argument, nullptr, option_smith},
    {nullptr, 0, nullptr, 0},
}};

// The dialogue and the report each have options of their own; one mode's option given with the
// other mode is a usage error rather than something silently ignored.
enum class option_mode { any, dialogue, report };

option_mode mode_of(int code) {
    switch (code) {
    case option_display:
    case option_screenshot:
    case option_input:
        return option_mode::dialogue;
    case option_series:
    case option_spice:
    case option_json:
    case option_sweep:
    case option_plot:
    case option_qu:
    case option_power:
    case option_csv:
    case option_smith:
        return option_mode::report;
    default:
        return option_mode::any;
    }
}

std::string long_name_of(int code) {
    for (const option& entry : long_options) {
        if (entry.name != nullptr && entry.val == code) {
            return std::string("--") + entry.name;
        }
    }
    return {};
}

struct parse_state {
    command_options options;
    bool report = false;
    bool help = false;
    bool version = false;
    int first_dialogue_option = 0; // the code of the first such option given, 0 for none
    int first_report_option = 0;
    // What was wrong with the words after --report; it waits for the end of the scan, so that
    // "vellaro --report --help" is the report's help rather than a missing F.
    std::string report_values_error;
};

command_options usage_error(std::string message) {
    command_options options;
    options.action = command_action::usage_error;
    options.error = std::move(message);
    return options;
}

bool parse_display_kind(std::string_view name, display_kind& kind) {
    if (name == "auto") {
        kind = display_kind::automatic;
    } else if (name == "window") {
        kind = display_kind::window;
    } else if (name == "text") {
        kind = display_kind::text;
    } else if (name == "plain") {
        kind = display_kind::plain;
    } else {
        return false;
    }
    return true;
}

bool read_whole_number(std::string_view text, float& value) {
    const number_scan scan = scan_number(text);
    if (!scan.found || scan.consumed != text.size()) {
        return false;
    }
    value = scan.value;
    return true;
}

// An infinity or a NaN typed as such, or a number beyond the single-precision range.
std::string why_not_finite(std::string_view text) {
    const bool word = text.find_first_of("IiNn") != std::string_view::npos;
    return word ? "is not a finite number" : "is beyond the single-precision range (3.4e38)";
}

// The four values after --report, taken as they stand (a negative Q such as -3 is a value, not
// an option); the reason when one is missing or no number, else empty. A word that starts with
// "--" is an option or the end marker, never a number, so the values stop there and
// "vellaro --report --help" still asks for the report's help. A word that is no number is
// passed over all the same, so it is not read again as an option or an operand.
std::string take_report_values(const std::vector<char*>& argv, int& next, report_request& request) {
    constexpr std::array<std::string_view, 4> names{"F", "R1", "R2", "Q"};
    const std::array<float*, 4> values{&request.inputs.f_mhz, &request.inputs.r1,
                                       &request.inputs.r2, &request.inputs.q_target};
    const int argc = static_cast<int>(argv.size()) - 1;
    // "--report -": the designs come from standard input, one per line.
    if (next < argc && std::string_view(argv[next]) == "-") {
        request.batch = true;
        ++next;
        return {};
    }
    request.batch = false;
    std::string error;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (next == argc || std::string_view(argv[next]).starts_with("--")) {
            return error.empty() ? "--report needs four values, F R1 R2 Q; " +
                                       std::string(names[i]) + " is missing"
                                 : error;
        }
        const std::string_view word = argv[next++];
        if (!read_whole_number(word, *values[i]) && error.empty()) {
            error = std::string(names[i]) + " '" + std::string(word) + "' is not a number";
        } else if (!std::isfinite(*values[i]) && error.empty()) {
            error = std::string(names[i]) + " '" + std::string(word) + "' " + why_not_finite(word);
        }
    }
    return error;
}

// "F1:F2" or "F1:F2:N", MHz and a point count; the reason when it is not one, else empty.
std::string read_sweep(std::string_view value, sweep_request& sweep) {
    const std::string refused = "invalid argument '" + std::string(value) +
                                "' for '--sweep' (F1:F2 or F1:F2:N, MHz, 0 < F1 < F2, N from 2 "
                                "to 100000)";
    const std::size_t first = value.find(':');
    if (first == std::string_view::npos) {
        return refused;
    }
    const std::size_t second = value.find(':', first + 1);
    const std::string_view start = value.substr(0, first);
    const std::string_view stop = value.substr(first + 1, second - first - 1);
    sweep.around_f = false;
    if (!read_whole_number(start, sweep.start_mhz) || !read_whole_number(stop, sweep.stop_mhz) ||
        !std::isfinite(sweep.stop_mhz) || !(sweep.start_mhz > 0.0f) ||
        !(sweep.start_mhz < sweep.stop_mhz)) {
        return refused;
    }
    if (second != std::string_view::npos) {
        const std::string_view count = value.substr(second + 1);
        const auto read = std::from_chars(count.data(), count.data() + count.size(), sweep.points);
        if (read.ec != std::errc() || read.ptr != count.data() + count.size() || sweep.points < 2 ||
            sweep.points > 100000) {
            return refused;
        }
    }
    return {};
}

// A positive finite number, the whole word.
bool read_positive(std::string_view text, double& value) {
    float read = 0.0f;
    if (!read_whole_number(text, read) || !std::isfinite(read) || !(read > 0.0f)) {
        return false;
    }
    value = read;
    return true;
}

// "QL" or "QL,QC": the unloaded Q of the inductors, and of the capacitors (ideal when not given).
std::string read_unloaded_q(std::string_view value, unloaded_q& losses) {
    const std::size_t comma = value.find(',');
    losses = unloaded_q{};
    if (!read_positive(value.substr(0, comma), losses.inductor) ||
        (comma != std::string_view::npos &&
         !read_positive(value.substr(comma + 1), losses.capacitor))) {
        return "invalid argument '" + std::string(value) +
               "' for '--qu' (QL or QL,QC: unloaded Q of the inductors and capacitors, positive)";
    }
    return {};
}

// Stores one option's value; the reason when the value is refused, else empty. has_value tells
// a bare --sweep from --sweep= (the only option whose value is optional).
std::string apply_option(parse_state& state, int code, std::string_view value, bool has_value,
                         const std::vector<char*>& argv) {
    command_options& options = state.options;
    switch (code) {
    case option_help:
        state.help = true;
        break;
    case option_version:
        state.version = true;
        break;
    case option_display:
        if (!parse_display_kind(value, options.display)) {
            return "invalid argument '" + std::string(value) +
                   "' for '--display' (auto, window, text or plain)";
        }
        break;
    case option_input:
        if (value != "auto" && value != "window") {
            return "invalid argument '" + std::string(value) + "' for '--input' (auto or window)";
        }
        options.window_keys = value == "window";
        break;
    case option_screenshot:
        if (value.empty()) {
            return "option '--screenshot' needs a file name";
        }
        options.screenshot_path = value;
        break;
    case option_report:
        state.report = true;
        state.report_values_error = take_report_values(argv, optind, options.report);
        break;
    case option_series:
        options.report.series = e_series_from_name(value);
        if (!options.report.series) {
            return "invalid argument '" + std::string(value) + "' for '--series' (E6, E12 or E24)";
        }
        break;
    case option_spice:
        if (value.empty()) {
            return "option '--spice' needs a directory";
        }
        options.report.spice_directory = value;
        break;
    case option_json:
        options.report.json = true;
        options.report.csv = false;
        break;
    case option_csv:
        options.report.csv = true;
        options.report.json = false;
        break;
    case option_sweep:
        options.report.sweep = sweep_request{};
        if (has_value) {
            return read_sweep(value, *options.report.sweep);
        }
        break;
    case option_qu:
        options.report.losses = unloaded_q{};
        return read_unloaded_q(value, *options.report.losses);
    case option_power: {
        double watts = 0.0;
        if (!read_positive(value, watts)) {
            return "invalid argument '" + std::string(value) +
                   "' for '--power' (watts into the network, positive)";
        }
        options.report.power_watts = watts;
        break;
    }
    case option_plot:
        if (value.empty()) {
            return "option '--plot' needs a file name";
        }
        options.report.plot_path = value;
        break;
    case option_smith:
        if (value.empty()) {
            return "option '--smith' needs a file name";
        }
        options.report.smith_path = value;
        break;

    default:
        break;
    }
    return {};
}

void note_mode(parse_state& state, int code) {
    const option_mode mode = mode_of(code);
    if (mode == option_mode::dialogue && state.first_dialogue_option == 0) {
        state.first_dialogue_option = code;
    }
    if (mode == option_mode::report && state.first_report_option == 0) {
        state.first_report_option = code;
    }
}

// The verdict once every option is read. Help and version need a command line without
// mistakes, but an unfinished --report still gets the report's help.
command_options finish(parse_state& state, const std::string& extra_operand) {
    command_options& options = state.options;
    if (!extra_operand.empty() && state.report_values_error.empty()) {
        return usage_error("extra operand '" + extra_operand + "'");
    }
    if (state.help) {
        options.action = state.report ? command_action::report_help : command_action::help;
    } else if (state.version) {
        options.action = command_action::version;
    } else if (!state.report_values_error.empty()) {
        return usage_error(state.report_values_error);
    } else if (options.window_keys && options.display == display_kind::text) {
        return usage_error("option '--input=window' needs a window, not '--display=text'");
    } else if (state.report && state.first_dialogue_option != 0) {
        return usage_error("option '" + long_name_of(state.first_dialogue_option) +
                           "' cannot be used with '--report'");
    } else if (!state.report && state.first_report_option != 0) {
        return usage_error("option '" + long_name_of(state.first_report_option) +
                           "' needs '--report'");
    } else if (state.report && options.report.batch &&
               (!options.report.spice_directory.empty() || !options.report.plot_path.empty() ||
                !options.report.smith_path.empty())) {
        // Many designs would write over each other's files.
        return usage_error(std::string("option '") +
                           (!options.report.spice_directory.empty() ? "--spice"
                            : !options.report.plot_path.empty()     ? "--plot"
                                                                    : "--smith") +
                           "' cannot be used with '--report -'");
    } else if (state.report) {
        options.action = command_action::report;
    }
    return options;
}

} // namespace

command_options parse_command_line(std::span<const std::string_view> arguments) {
    // getopt_long names the program by argv[0]; its messages say "vellaro" however it was run.
    std::vector<std::string> words{"vellaro"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    parse_state state;
    optind = 0; // 0, not 1: glibc then starts a fresh scan, whatever an earlier call left
    opterr = 1;
    int code = 0;
    while ((code = getopt_long(argc, argv.data(), short_options, long_options.data(), nullptr)) !=
           -1) {
        if (code == '?') {
            return usage_error({}); // getopt_long has written the reason
        }
        note_mode(state, code);
        if (std::string error =
                apply_option(state, code, optarg ? optarg : "", optarg != nullptr, argv);
            !error.empty()) {
            return usage_error(std::move(error));
        }
    }
    return finish(state, optind < argc ? words[optind] : std::string());
}

std::string usage_error_text(std::string_view error) {
    std::string text;
    if (!error.empty()) {
        text = "vellaro: " + std::string(error) + "\n";
    }
    return text + "Try 'vellaro --help' for more information.\n";
}

std::string help_text() {
    return "usage: vellaro [--display=auto|window|text|plain] [--input=auto|window]\n"
           "               [--screenshot=FILE.png]\n"
           "       vellaro --report F R1 R2 Q [--series=E6|E12|E24] [--spice=DIR]\n"
           "                      [--sweep[=F1:F2[:N]]] [--plot=FILE.png] [--qu=QL[,QC]]\n"
           "                      [--smith=FILE.png] [--power=W] [--json | --csv]\n"
           "       vellaro --report - [report options]   (designs from standard input)\n"
           "       vellaro --help | --version\n"
           "\n"
           "Designs four lossless networks that match R1 to R2 (R1 < R2) at F MHz with the\n"
           "loaded Q asked for: a pi network, a T network and two L networks with a\n"
           "Q-raising element. Without options it asks for the frequency in MHz, R1 and R2\n"
           "in ohms and Q, shows the component values beside the four circuits (inductances\n"
           "in microhenries, capacitances in picofarads) and waits for a key.\n"
           "\n"
           "  --display=auto      a window when one can be opened, else the terminal (default)\n"
           "  --display=window    a window; ends with status 255 when none can be opened\n"
           "  --display=text      no window: the dialogue on the terminal or standard output\n"
           "  --display=plain     the dialogue line by line without escape sequences, for a\n"
           "                      terminal that cannot place the cursor or is too small\n"
           "  --input=auto        the values typed into the window when standard input is a\n"
           "                      terminal, else read from standard input (default)\n"
           "  --input=window      always typed into the window, as when started from a menu\n"
           "  --screenshot=FILE.png\n"
           "                      at the end of the run write the 640 x 480 screen as a PNG\n"
           "  --report -          the same for many designs: lines 'F R1 R2 Q' from standard\n"
           "                      input, one JSON object per line (or CSV rows with --csv)\n"
           "  --report F R1 R2 Q  no dialogue: print each network's values and the check of\n"
           "                      the printed parts (input impedance, reflection, return loss,\n"
           "                      VSWR); 'vellaro --report --help' tells more\n"
           "    --series=E6|E12|E24\n"
           "                      also round every part to that standard series and check it\n"
           "    --spice=DIR       write one SPICE netlist per network into DIR\n"
           "    --sweep[=F1:F2[:N]]\n"
           "                      each network over F1 to F2 MHz in N points (bare: 0.5 F to\n"
           "                      1.5 F, 201 points): match, gain, band edges, harmonics\n"
           "    --plot=FILE.png   a picture of return loss and gain over that band\n"
           "    --smith=FILE.png  the networks on a Smith chart, at F and over that band\n"
           "    --qu=QL[,QC]      coils (and capacitors) of that unloaded Q: insertion loss,\n"
           "                      efficiency\n"
           "    --power=W         RMS voltage and current of every part with W going in\n"
           "    --csv             the report as CSV, one row per design\n"
           "    --json            the report as JSON\n"
           "  -h, --help          this text\n"
           "  -V, --version       the program's version\n"
           "\n"
           "A value may also follow its option as the next word (--display text), and an\n"
           "option may be shortened while it stays unambiguous (--disp=text).\n"
           "The values are typed into the window or the terminal; when standard input is not\n"
           "a terminal they are read from it, one per line.\n"
           "\n"
           "Exit status: 0 normal end; 1 input ended before all values were given; 2 usage\n"
           "error; 3 arithmetic fault in the calculation; 4 the screenshot could not be\n"
           "written; 5 standard output could not be written; 6 the connection to the\n"
           "window's display was lost; 130 interrupted; 255 no display could be opened.\n";
}

std::string version_text() {
    return std::string("vellaro ") + VELLARO_VERSION +
           "\n"
           "The screen's title, \"VELLARO (v3.0)\", is the version of the original calculator\n"
           "whose dialogue, numbers and picture this program reproduces; " VELLARO_VERSION
           " is the\n"
           "version of this program itself.\n";
}
