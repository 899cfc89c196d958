// The run's two output streams. Every byte the dialogue sends to standard output or standard
// error goes through here, and on to write_all (platform/os/write_all.h); in the in-memory mode
// it is collected in the run state instead.
//
// Standard output that refuses a write ends the run (program_end is thrown) as
// standard_output_failure (platform/os/text_file.h) says: its line on standard error and its
// status; a closed pipe ends it by SIGPIPE when that signal has its default action. Standard error
// that refuses a write is given up silently: there is nowhere left to report to, and the exit
// status still tells.
#pragma once

#include <string>
#include <string_view>

namespace vellaro {

// The text with every newline as CR LF, as the console sends it.
std::string with_crlf(std::string_view text);

// Bytes as they are.
void stream_write_output(std::string_view bytes);
void stream_write_error(std::string_view bytes);

// Fault lines: newlines as CR LF; held while the program has the terminal's screen,
// and written when the display is restored (stream_flush_held_errors).
void stream_write_error_lines(std::string_view text);
void stream_flush_held_errors();

} // namespace vellaro
