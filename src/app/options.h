// The command line, read by glibc's getopt_long: --opt=value and --opt value, -h, -V,
// unambiguous abbreviations, "--", the last of a repeated option wins. Parsing is a function of
// the arguments alone (getopt's own messages aside), so every form is testable without running
// the program.
//
// Every option is one row of command_option_table(): its name, its argument, the modes it
// belongs to, its lines of --help and of 'vellaro --report --help', and the words bash completes
// for its value. getopt_long's array, the check that an option belongs to the mode asked for,
// both help texts and the bash completion are all made from that table, and the tests hold the
// manual to it.
#pragma once

#include "app/report.h"
#include "platform/display.h"

#include <span>
#include <string>
#include <string_view>

namespace vellaro {

enum class command_action { run, report, help, report_help, version, usage_error };

struct command_options {
    command_action action = command_action::run;
    display_kind display = display_kind::automatic;
    bool window_keys = false;    // --input=window
    std::string screenshot_path; // empty: no screenshot
    report_request report;       // for action report
    // For usage_error: what was wrong, one line without newline; empty when getopt_long has
    // already written its own line ("vellaro: unrecognized option '--foo'").
    std::string error;
};

// The modes an option may be given in, as bits: the dialogue, --report F R1 R2 Q, --report -.
enum option_mode : unsigned {
    mode_dialogue = 1,
    mode_report = 2,
    mode_batch = 4,
    mode_every = mode_dialogue | mode_report | mode_batch,
};

enum class option_argument { none, required, optional };

struct parse_state;

struct command_option {
    std::string_view name; // the long name, without "--"
    char short_name;       // 0 when it has none
    option_argument argument;
    unsigned modes; // option_mode bits
    // Its form in the usage lines of --help, in brackets there ("--spice=DIR"); empty for one
    // the usage lines name otherwise (--report, --help) or together with another (--csv).
    std::string_view synopsis;
    // Its lines of --help, each ending in a newline, in the order --help shows the table.
    std::string_view help;
    // Its lines of 'vellaro --report --help', the long description, for an option of the report
    // (empty for the others): "  " and its form ("--sweep[=F1:F2[:N]]", "--csv") padded to
    // column 23, where the description starts, its continuation lines indented 23 spaces, every
    // line within 80 columns and ending in a newline; a form of 21 characters or more stands on
    // a line of its own, the description on the lines below. The report help shows them in the
    // table's order, and the usage lines there come from the synopses above.
    std::string_view report_help;
    // What bash offers for its value: words ("auto window"), "<png>" for PNG files, "<dir>"
    // for directories, empty for nothing.
    std::string_view completion;
    // Stores the option's value (null when none was given); the reason when it is refused, else
    // empty.
    std::string (*apply)(parse_state& state, const char* value);
};

std::span<const command_option> command_option_table();

// The arguments after the program name.
command_options parse_command_line(std::span<const std::string_view> arguments);

// What goes to standard error after a usage error: the reason (unless getopt_long wrote it),
// then the line that points to --help.
std::string usage_error_text(std::string_view error);
// The --help text: every option, the report mode included, and the exit statuses.
std::string help_text();
// 'vellaro --report --help': the report's usage lines, what it prints, every report option at
// length, the batch mode and the report's exit statuses.
std::string report_help_text();
std::string version_text();
// The bash completion script, made from the option table when the program is built.
std::string bash_completion_script();

} // namespace vellaro
