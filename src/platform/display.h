// Display adapters: where the screen is shown and where keys come from.
//   window: an SDL2 window showing the screen, keys typed into it (when stdin is a terminal);
//   text:   no pixels shown; a terminal on stdout is the console itself (alternate screen);
//   automatic: window when built with it and a display opens, else text.
#pragma once

#include <string>
#include <string_view>

enum class display_kind { automatic, window, text };

// Chosen before initgraph (from the command line).
void display_select(display_kind kind);
// Where --screenshot writes at the end of the run; empty: no screenshot.
void display_set_screenshot(const std::string& png_path);
// True once the requested screenshot could not be written (the run must not look successful).
bool display_screenshot_failed();

// Called by initgraph / closegraph. display_open returns false when the adapter cannot open.
bool display_open();
void display_close();

// Whether console bytes go to standard output (not when the window is the console of a terminal).
bool display_stdout_enabled();
// Whether the fault lines must wait until the display is restored (a terminal in its alternate
// screen).
bool display_holds_error_lines();

// One typed line without its terminator, already echoed into the screen (not its line end).
// False at end of input.
bool display_read_line(std::string& line);
// One key's first code; -1 at end of input.
int display_wait_key();

// Every byte the program sends to standard output or standard error goes through these two
// (the console, the fault lines, the graphics error): all bytes written, partial writes and
// EINTR retried; in the in-memory mode they are collected instead.
void display_write_stdout(std::string_view bytes);
void display_write_stderr(std::string_view bytes);

// In-memory mode, for in-process runs (tests, fuzzing): the text adapter without any terminal,
// lines and keys taken from `input`, standard output and standard error collected in memory.
// Resets all platform state first (display choice, screenshot path, pending input, console input,
// graphics state, screen), so that each call starts a run as fresh as a new process.
void display_use_memory(std::string input);
const std::string& display_memory_output();
const std::string& display_memory_errors();
