#include "app/options.h"

namespace {

constexpr std::string_view display_prefix = "--display=";
constexpr std::string_view screenshot_prefix = "--screenshot=";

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
    } else {
        return false;
    }
    return true;
}

} // namespace

command_options parse_command_line(std::span<const std::string_view> arguments) {
    command_options options;
    for (std::string_view argument : arguments) {
        if (argument == "--help") {
            options.action = command_action::help;
            return options;
        }
        if (argument == "--version") {
            options.action = command_action::version;
            return options;
        }
    }
    for (std::string_view argument : arguments) {
        if (argument.starts_with(display_prefix)) {
            std::string_view name = argument.substr(display_prefix.size());
            if (!parse_display_kind(name, options.display)) {
                return usage_error("unknown display '" + std::string(name) +
                                   "' (auto, window or text)");
            }
        } else if (argument.starts_with(screenshot_prefix)) {
            options.screenshot_path = argument.substr(screenshot_prefix.size());
            if (options.screenshot_path.empty()) {
                return usage_error("--screenshot needs a file name");
            }
        } else {
            return usage_error("unknown argument '" + std::string(argument) + "'");
        }
    }
    return options;
}

std::string usage_line(std::string_view error) {
    return "vellaro: " + std::string(error) +
           "; usage: vellaro [--display=auto|window|text] [--screenshot=FILE.png] | --report F R1 "
           "R2 "
           "Q [--series=E6|E12|E24] [--spice=DIR] [--json] | --help | --version\n";
}

std::string help_text() {
    return "usage: vellaro [--display=auto|window|text] [--screenshot=FILE.png]\n"
           "       vellaro --report F R1 R2 Q [--series=E6|E12|E24] [--spice=DIR] [--json]\n"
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
           "  --screenshot=FILE.png\n"
           "                      at the end of the run write the 640 x 480 screen as a PNG\n"
           "  --report F R1 R2 Q  no dialogue: print each network's values and the check of\n"
           "                      the printed parts (input impedance, reflection, return loss,\n"
           "                      VSWR)\n"
           "    --series=E6|E12|E24\n"
           "                      also round every part to that standard series and check it\n"
           "    --spice=DIR       write one SPICE netlist per network into DIR\n"
           "    --json            the report as JSON\n"
           "  --help              this text\n"
           "  --version           the program's version\n"
           "\n"
           "The values are typed into the window or the terminal; when standard input is not\n"
           "a terminal they are read from it, one per line.\n"
           "\n"
           "Exit status: 0 normal end; 1 input ended before all values were given; 2 usage\n"
           "error; 3 arithmetic fault in the calculation; 4 the screenshot could not be\n"
           "written; 130 interrupted; 255 no display could be opened.\n";
}

std::string version_text() {
    return std::string("vellaro ") + VELLARO_VERSION + "\n";
}
