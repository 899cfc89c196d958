// The run's two output streams. Every byte the dialogue sends to standard output or standard
// error goes through here, and on to write_all (platform/os/write_all.h); in the in-memory mode
// it is collected in the run state instead.
//
// Standard output that refuses a write (a full disk, a device error) ends the run: one line
// `vellaro: cannot write to standard output: REASON` on standard error and exit status 5
// (status_output_failed; program_end is thrown). A closed pipe ends the program quietly, as
// common tools end: by SIGPIPE when that signal has its default action, else with status 141
// (128 + SIGPIPE) and no line. Standard error that refuses a write is given up silently: there is
// nowhere left to report to, and the exit status still tells.
#pragma once

#include <string>
#include <string_view>

inline constexpr int status_output_failed = 5;
inline constexpr int status_broken_pipe = 141;

// The text with every newline as CR LF, as the console sends it.
std::string with_crlf(std::string_view text);

// Bytes as they are.
void stream_write_output(std::string_view bytes);
void stream_write_error(std::string_view bytes);

// Fault lines: newlines as CR LF; held while the program has the terminal's screen,
// and written when the display is restored (stream_flush_held_errors).
void stream_write_error_lines(std::string_view text);
void stream_flush_held_errors();
