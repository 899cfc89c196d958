// Every exit status of the program: its number, its name in the code and what it means to the
// user. Each way out returns one of these names, --help lists them from exit_statuses, and the
// manual's test holds docs/vellaro.1 to the same list. A header of constants alone, seen by every
// layer, so that the operating system's side and the dialogue's side agree on one number.
#pragma once

#include <array>
#include <string_view>

namespace vellaro {

inline constexpr int status_normal_end = 0;
inline constexpr int status_input_ended = 1;       // the dialogue
inline constexpr int status_files_not_written = 1; // the report: a netlist, a Touchstone file
inline constexpr int status_usage_error = 2;
inline constexpr int status_arithmetic_fault = 3;
inline constexpr int status_png_not_written = 4; // the screenshot, the report's plot
inline constexpr int status_output_failed = 5;
inline constexpr int status_display_lost = 6;
inline constexpr int status_input_unreadable = 7; // a read of standard input failed
inline constexpr int status_interrupted = 130;    // 128 + SIGINT; 131, 143, 129 by their signals
inline constexpr int status_broken_pipe = 141;    // 128 + SIGPIPE, as a shell reports it
inline constexpr int status_by_signal = 128;      // + the signal's number: ended by that signal
inline constexpr int status_graphics_not_opened = 255;

struct exit_status_meaning {
    int number;
    std::string_view meaning; // as --help words it
};

// The dialogue's statuses in the order --help lists them.
inline constexpr std::array exit_statuses{
    exit_status_meaning{status_normal_end, "normal end"},
    exit_status_meaning{status_input_ended, "input ended before all values were given"},
    exit_status_meaning{status_usage_error, "usage error"},
    exit_status_meaning{status_arithmetic_fault, "arithmetic fault in the calculation"},
    exit_status_meaning{status_png_not_written, "the screenshot or the plot could not be written"},
    exit_status_meaning{status_output_failed, "standard output could not be written"},
    exit_status_meaning{status_display_lost, "the connection to the window's display was lost"},
    exit_status_meaning{status_input_unreadable, "standard input could not be read"},
    exit_status_meaning{status_interrupted, "interrupted"},
    exit_status_meaning{status_broken_pipe, "standard output's reader has gone"},
    exit_status_meaning{status_graphics_not_opened, "no display could be opened"},
};

// The report's statuses as 'vellaro --report --help' lists them, in the report's words.
inline constexpr std::array report_exit_statuses{
    exit_status_meaning{status_normal_end, "done"},
    exit_status_meaning{status_files_not_written,
                        "a netlist or a Touchstone file could not be written"},
    exit_status_meaning{
        status_usage_error,
        "usage error, or --spice, --touchstone, --sweep, --plot, --smith, --band or "
        "--tolerance "
        "with F not positive, or --plot or --smith naming standard output"},
    exit_status_meaning{status_arithmetic_fault,
                        "arithmetic fault: a network the values cannot make ends the report after "
                        "the lines made so far, with the screen's fault lines on standard error, "
                        "and no file is written"},
    exit_status_meaning{status_png_not_written, "the plot or the Smith chart could not be written"},
};

} // namespace vellaro
