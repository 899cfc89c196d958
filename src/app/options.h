// The command line. Parsing is a pure function of the arguments, so every form is testable
// without running the program.
#pragma once

#include "platform/display.h"

#include <span>
#include <string>
#include <string_view>

enum class command_action { run, help, version, usage_error };

struct command_options {
    command_action action = command_action::run;
    display_kind display = display_kind::automatic;
    std::string screenshot_path; // empty: no screenshot
    std::string error;           // for usage_error: what was wrong, one line without newline
};

// The arguments after the program name.
command_options parse_command_line(std::span<const std::string_view> arguments);

// The one line written to standard error after a usage error: what was wrong, then the usage.
std::string usage_line(std::string_view error);
// The --help text: every option, the report mode included.
std::string help_text();
std::string version_text();
