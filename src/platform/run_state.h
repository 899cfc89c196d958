// The owner of the platform's state for a run: everything a run changes (the screen, the
// graphics state, the console with its escape parser and cells, the typed text, the display,
// the output streams) lives in one run_state. A run starts with a fresh one and the next run
// replaces it whole, so nothing can be left over from an earlier run and no list of resets can
// forget a variable: a run in memory starts as fresh as a new process.
//
// The classic graphics and console functions (graphics.h, console.h) are thin over
// current_run(). State outside it is state that must be reached from where no run is at hand,
// or that belongs to the process:
//   - the terminal's restoration data and wake-up pipe (platform/os/terminal.cpp), which the
//     signal handlers need;
//   - the jump back into the window's wait when the X connection is lost, and the X window
//     another program may destroy (platform/display/window_sdl.cpp), which Xlib's error
//     handlers need;
//   - the signal a window run holds until it has ended in order (platform/os/terminal.cpp);
//   - the handles of the libraries opened with dlopen (SDL2, libpng, terminfo), once a process;
//   - the calculation's arithmetic fault lines waiting to be written (calc/numeric.cpp);
//   - the page's values, report and plot between its calls (app/web_entry.cpp);
//   - getopt's scan position, which the option parser starts afresh at each parse.
#pragma once

#include "platform/core/console_escape.h"
#include "platform/core/display_choice.h"
#include "platform/core/graphics_state.h"
#include "platform/core/plain_lines.h"
#include "platform/core/screen.h"
#include "platform/display/terminal_screen.h"
#include "platform/display/text_input.h"
#include "platform/display/window_adapter.h"

#include <cstddef>
#include <string>

namespace vellaro {

struct display_state {
    display_kind asked = display_kind::automatic;
    bool window_keys_asked = false; // --input=window
    std::string screenshot_path;    // empty: no screenshot
    bool screenshot_failed = false;
    // Where the screen is shown now: none before the open and after the close.
    display_place active = display_place::none;
    display_choice choice;
    window_session* window = nullptr;
    // The terminal painted from the cells (active terminal), or written as plain lines.
    terminal_capabilities terminal;
    terminal_picture picture;
    plain_lines plain;
};

struct output_streams {
    // In memory (tests, fuzzing): standard output and standard error collected here.
    bool in_memory = false;
    std::string memory_output;
    std::string memory_errors;
    // Fault lines waiting for the terminal to leave its alternate screen.
    std::string held_errors;
    // Standard output refused a write: nothing more is sent there.
    bool output_failed = false;
};

struct run_state {
    screen_buffer screen;
    graphics_state graphics;
    console_model console;
    typed_text typed;
    display_state display;
    output_streams streams;
};

// The run in progress (a fresh one when none was started yet).
run_state& current_run();

// Ends the current run's display if it is still open and starts a new run in its place.
run_state& start_new_run();

} // namespace vellaro
