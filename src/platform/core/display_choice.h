// Which display a run uses, as a pure function of what was asked and what the machine offers,
// split out from the opening and closing so that every case can be tested in a table.
//
// A window counts only when its video driver shows something: SDL falls back to its offscreen
// or dummy driver when no desktop answers, and such a window is invisible, so it counts as no
// window unless SDL_VIDEODRIVER asked for that driver. Then `auto` falls back to the terminal
// and `window` is the graphics error, with one plain line on standard error saying why.
#pragma once

#include <string>
#include <string_view>

namespace vellaro {

enum class display_kind { automatic, window, text, plain };

struct display_facts {
    display_kind asked = display_kind::automatic;
    bool window_built = true;             // the program has a window adapter
    bool window_is_whole_console = false; // the window is all there is (the page's canvas)
    bool window_opened = false;           // a window_open() succeeded
    std::string_view video_driver;        // the driver it opened with
    std::string_view video_driver_asked;  // SDL_VIDEODRIVER, empty when unset
    std::string_view x_display;           // DISPLAY, empty when unset
    std::string_view wayland_display;     // WAYLAND_DISPLAY, empty when unset
    bool stdin_terminal = false;
    bool stdout_terminal = false;
    // --input=window: the window is the keyboard even when standard input is no terminal, as
    // when a desktop menu starts the program with standard input on /dev/null.
    bool window_keys_asked = false;
    // The terminal on standard output can place the cursor (terminfo's cup).
    bool terminal_addressable = false;
};

// Where the screen is shown: the choice of a run, and the display a run has open (none before
// the open and after the close).
enum class display_place {
    window,      // the window shows the screen
    terminal,    // the terminal on standard output is the console, painted from its cells
    plain,       // plain lines without escape sequences (--display=plain, or no cursor addressing)
    text_stream, // no pixels shown: the console's bytes go to standard output as they are
    none,        // nothing shows the screen; as a choice, the graphics error
};

struct display_choice {
    display_place place = display_place::none;
    // Lines and keys come from the window (someone sits at it), else from standard input, so
    // scripts can drive every display.
    bool keys_from_window = false;
    // Console bytes to standard output: not when the window is the console of a terminal, nor
    // when the terminal is painted from the cells.
    bool console_to_stdout = true;
    // The program edits the typed lines itself: the terminal is both ends of the console.
    bool lines_edited_here = false;
    // For place none: why no window opened, one line without the program name.
    std::string reason;
};

// Whether to try window_open() at all: not for --display=text, and not without any desktop named
// in the environment (nor a driver asked for explicitly).
bool window_worth_trying(const display_facts& facts);

// Whether the window that opened with this driver shows anything to the user.
bool window_is_visible(const display_facts& facts);

display_choice choose_display(const display_facts& facts);

} // namespace vellaro
