// Text out of the program outside the console: whole files in a directory, and the standard
// streams for the non-interactive modes.
#pragma once

#include <string>
#include <string_view>

// Makes the directory (with its parents) when it is missing. False, with the reason in error,
// when that fails or the path is something other than a directory.
bool make_directory(const std::string& directory, std::string& error);

// Writes text as directory/file_name with write_file_safely (platform/os/file_writer.h); a link
// at that name is replaced, never followed. False, with the reason in error, when any step fails.
[[nodiscard]] bool write_text_file(const std::string& directory, std::string_view file_name,
                                   std::string_view text, std::string& error);

// All of text to standard output, bytes as they are. False on a write error.
[[nodiscard]] bool write_standard_output(std::string_view text);
// All of text to standard error; a stream that refuses is given up (nowhere left to report to).
void write_standard_error(std::string_view text);

// The output of a mode without a dialogue (the report, help, version) to standard output.
// Returns 0 when all of it was written, else the exit status of a failed write, after the same
// line on standard error as a dialogue gives: 5 (`vellaro: cannot write to standard output:
// REASON`), or 141 and no line for a closed pipe whose SIGPIPE is ignored.
[[nodiscard]] int write_program_output(std::string_view text);
