// Text out of the program outside the console: the directory that files go into, and the
// standard streams for the modes without a dialogue (and what a refused standard output means,
// for the dialogue too).
#pragma once

#include <string>
#include <string_view>

namespace vellaro {

// Makes the directory (with its parents) when it is missing. False, with the reason in error,
// when that fails or the path is something other than a directory.
bool make_directory(const std::string& directory, std::string& error);

// What a refused write of standard output means, for the dialogue and the modes without one
// alike. A closed pipe ends the program quietly, as common tools end (status_broken_pipe, no
// line); anything else (a full disk, a device error) is status_output_failed with the line
// `vellaro: cannot write to standard output: REASON` for standard error.
struct output_failure {
    int status;
    std::string error_line; // empty for a closed pipe
};
output_failure standard_output_failure(int error_number);

// All of text to standard error; a stream that refuses is given up (nowhere left to report to).
void write_standard_error(std::string_view text);

// The output of a mode without a dialogue (the report, help, version) to standard output.
// Returns status_normal_end when all of it was written, else the status of standard_output_failure
// after its line on standard error (a closed pipe gets here only when SIGPIPE is ignored).
[[nodiscard]] int write_program_output(std::string_view text);

// Asks for a larger buffer when standard output is a pipe (as far as the system allows, 1 MiB
// unless it was raised), before a long output: the writer and its reader then take turns a
// sixteenth as often. Nothing changes when it is no pipe or the system refuses.
void widen_output_pipe();

} // namespace vellaro
