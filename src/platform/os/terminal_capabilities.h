// What the terminal on standard output can do, from the terminfo database (ncurses' tinfo), so no
// terminal is known here by its name: cursor addressing, an alternate screen, colours.
#pragma once

#include <string>

namespace vellaro {

struct terminal_capabilities {
    // TERM names an entry of the database and it can address the cursor (cup): the full-screen
    // console is possible. False for TERM=dumb, an unknown TERM, an entry without cup.
    bool addressable = false;
    // smcup / rmcup; empty when the terminal has no alternate screen (the Linux console, vt100):
    // the full screen is then shown on the normal screen.
    std::string enter_alternate;
    std::string leave_alternate;
    std::string clear_all;      // clear: home and erase
    std::string attributes_off; // sgr0
    std::string bold_on;        // bold
    std::string move_cursor;    // cup, with parameters
    std::string foreground;     // setaf, with parameters; empty without colours
    // Bracketed paste on and off (the extended BE and BD): a paste then comes between ESC [ 200 ~
    // and ESC [ 201 ~, and is read as typed text, its end never a key. Empty without it.
    std::string paste_on;
    std::string paste_off;
};

// The capabilities of the terminal named by `term` (the TERM variable; null or empty: none).
terminal_capabilities terminal_capabilities_of(const char* term);

// The bytes that move the cursor to row, column (both from 0) and that select the ANSI
// foreground colour 0..7; empty when the terminal cannot.
std::string terminal_move_to(const terminal_capabilities& terminal, int row, int column);
std::string terminal_set_foreground(const terminal_capabilities& terminal, int ansi_colour);

} // namespace vellaro
