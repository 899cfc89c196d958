// The command line, read by glibc's getopt_long: --opt=value and --opt value, -h, -V,
// unambiguous abbreviations, "--", the last of a repeated option wins. Parsing is a function of
// the arguments alone (getopt's own messages aside), so every form is testable without running
// the program.
#pragma once

#include "app/report.h"
#include "platform/display.h"

#include <span>
#include <string>
#include <string_view>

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

// The arguments after the program name.
command_options parse_command_line(std::span<const std::string_view> arguments);

// What goes to standard error after a usage error: the reason (unless getopt_long wrote it),
// then the line that points to --help.
std::string usage_error_text(std::string_view error);
// The --help text: every option, the report mode included.
std::string help_text();
std::string version_text();
