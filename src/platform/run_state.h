// The one owner of the platform's state: everything a run changes (the screen, the graphics
// state, the console with its escape parser, cells and typed lines, the display, the output
// streams) lives in one run_state. A run starts with a fresh one and the next run replaces it
// whole, so nothing can be left over from an earlier run and no list of resets can forget a
// variable: a run in memory starts as fresh as a new process.
//
// The classic graphics and console functions (graphics.h, console.h) are thin over
// current_run(). The only state outside it is the terminal's restoration data in
// platform/os/terminal.cpp, which the signal handlers need.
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

// The last typed line and how much of it the numbers read so far have taken. An index rather
// than erasing from the front keeps a long line of numbers linear.
struct typed_lines {
    std::string line;
    std::size_t taken = 0;
    // End of input is final: once seen, no read waits again.
    bool ended = false;
};

enum class active_display { closed, window, terminal, plain, text_stream };

struct display_state {
    display_kind asked = display_kind::automatic;
    bool window_keys_asked = false; // --input=window
    std::string screenshot_path;    // empty: no screenshot
    bool screenshot_failed = false;
    active_display active = active_display::closed;
    display_choice choice;
    window_session* window = nullptr;
    text_input input;
    // What a paste into the window held after its first line end: the next lines typed.
    std::string paste_rest;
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
    typed_lines typed;
    display_state display;
    output_streams streams;
};

// The run in progress (a fresh one when none was started yet).
run_state& current_run();

// Ends the current run's display if it is still open and starts a new run in its place.
run_state& start_new_run();
