// The display of a run: where the screen is shown and where keys come from.
//   window: a window showing the screen (platform/display/window_adapter.h), keys typed into it
//           when standard input is a terminal or --input=window asks for it;
//   text:   no pixels shown; a terminal on standard output is the console itself (its alternate
//           screen), else the console's bytes go to standard output as they are;
//   automatic: the window when one opens and shows something, else text.
// The choice is the pure function choose_display (platform/core/display_choice.h).
#pragma once

#include "platform/core/display_choice.h"

#include <string>
#include <string_view>

namespace vellaro {

// Chosen before initgraph (from the command line), for the current run.
void display_select(display_kind kind);
// Keys from the window whatever standard input is (a launch from a desktop menu).
void display_select_window_keys(bool always);
// Where --screenshot writes at the end of the run; empty: no screenshot.
void display_set_screenshot(const std::string& png_path);
// True once the requested screenshot could not be written (the run must not look successful).
bool display_screenshot_failed();

// Called by initgraph / closegraph. display_open returns false when no display can show the
// screen; then one line on standard error has said why.
bool display_open();
void display_close();

// Whether console bytes go to standard output (not when the window is the console of a terminal).
bool display_stdout_enabled();

// The next typed line becomes the current line of the run's typed text (run_state.h), echoed
// into the screen by the line editor (not its line end). False at end of input, and at once
// after it. Ctrl-C in the window throws program_end{130}.
bool display_read_line();
// One key's first code; -1 at end of input.
int display_wait_key();

// In-memory mode, for in-process runs (tests, fuzzing): starts a new run (platform/run_state.h)
// on the text display without any terminal, lines and keys taken from `input`, standard output
// and standard error collected in memory.
void display_use_memory(std::string input);
const std::string& display_memory_output();
const std::string& display_memory_errors();

} // namespace vellaro
