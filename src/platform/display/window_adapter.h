// The seam of a display that shows the screen's pixels: the SDL2 window (window_sdl.cpp), the
// stand-in of a build without SDL2 that never opens (window_none.cpp), or any other surface such
// as a browser canvas (window_web.cpp). CMake links exactly one file that defines these six
// functions; nothing else in the program knows which.
//
// An adapter owns its window_session (created by window_open, freed by window_close) and keeps
// its state there, apart from what a library's callback must reach without a session: the SDL2
// adapter's jump back into its wait when Xlib reports the X connection lost, and its X window,
// which Xlib's error handler watches for a destruction by another program. It shows what it is
// given and hands over raw input events: it never edits the typed line or draws into the screen
// model (the line editor of platform/core does that), so a screenshot never shows anything of
// the window itself. The text cursor is drawn by the window over the picture, never into the
// screen.
#pragma once

#include "platform/core/input_event.h"
#include "platform/core/screen.h"

#include <string>

namespace vellaro {

struct window_session;

struct window_attempt {
    window_session* session = nullptr; // nullptr when no window opened
    // The video driver that opened it ("x11", "wayland", "offscreen" ...); empty when none.
    std::string video_driver;
};

// Where the window draws its text cursor, in console cells (row 1..30, column 1..80).
struct text_cursor {
    bool visible = false;
    int row = 1;
    int column = 1;
    bool operator==(const text_cursor&) const = default;
};

// What the program waits for: a typed line (text, editing keys, Ctrl-C a break, the close
// button the end of input) or the final key (any key is a key press, the close button too).
enum class window_wait { line, key };

// False only for the stand-in of a build that has no window at all.
bool window_built();
// True when the window is all the program has, as the page's canvas is: no desktop to name, no
// terminal and no standard input beside it, so it always opens, its keys are the input and the
// console's bytes go nowhere else.
bool window_is_whole_console();
window_attempt window_open();
void window_close(window_session* session);
// Shows the screen and the cursor if either changed since last shown.
void window_present(window_session* session, const screen_buffer& screen,
                    const text_cursor& cursor);
// Waits for the next input event, showing the screen first and again whenever the desktop asks
// (expose, resize). After the close button every later call returns end_of_input (line) or the
// key 0 (key) at once.
input_event window_next_event(window_session* session, const screen_buffer& screen,
                              const text_cursor& cursor, window_wait wait);

} // namespace vellaro
