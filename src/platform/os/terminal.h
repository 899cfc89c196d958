// The terminal as the text display's console: the screen taken for the program (its alternate
// screen, or its normal screen when it has none) and given back exactly as found on every way
// out, signals included; the program's own line mode; a raw single-key read for the final wait;
// Ctrl-Z and fg; the waits that wake when the terminal must be painted again.
//
// Everything a signal handler needs is plain sig_atomic_t flags, one saved termios and fixed
// buffers, so the handlers restore with write(2) and tcsetattr(3) alone, both async-signal-safe.
#pragma once

#include <string>

#include <string_view>

namespace vellaro {

// Takes the terminal's screen: `enter` (the terminal's smcup, empty for none) and `clear` are
// written, and from then on SIGINT, SIGTERM, SIGHUP and SIGQUIT give the terminal back (`leave`,
// the mode) before the program dies by the signal; Ctrl-Z gives it back before the program stops
// and takes it again on fg; a resize or a resume wakes terminal_wait_for_input to repaint.
void terminal_take_screen(std::string_view enter, std::string_view leave, std::string_view clear);
// Back to the normal screen and the mode as the shell left them, then the farewell text. Nothing
// when not taken.
void terminal_give_back_screen();
// What the terminal shows after the program on every way out, signals included (the values and
// result lines as plain text): set again whenever it changes. Kept in a fixed buffer of 16 KiB.
void terminal_set_farewell(std::string_view text);
bool terminal_screen_taken();

// For the program's own line editing while the screen is taken: standard input gives each byte
// as it arrives and the terminal echoes nothing, so a key typed ahead shows only when its line is
// read; Ctrl-C, Ctrl-Z and Ctrl-\ still work. Stays on until the screen is given back. False when
// the terminal's mode cannot be changed (it is left as it is). The lines typed ahead, while the
// terminal still read whole lines, are read out first into `typed_ahead`, an end of input typed
// ahead as the terminal's end-of-file key: once the terminal gives bytes as they arrive, it would
// hand that end over as a NUL byte.
bool terminal_enter_line_mode(std::string& typed_ahead);

// The editing characters of the terminal's own mode (stty erase, werase, kill, eof; printable ones
// too), so the program's line editing answers the same keys; 0 where the terminal has none. On a
// terminal that is not the program's controlling one (under setsid) its interrupt key would
// signal another session's job: line mode then takes it as a byte, `interrupt`, a break.
struct terminal_editing_keys {
    unsigned char erase = 0x7f;
    unsigned char word_erase = 0x17;
    unsigned char kill = 0x15;
    unsigned char end_of_file = 0x04;
    unsigned char interrupt = 0;
};
terminal_editing_keys terminal_keys();

enum class terminal_wait { input, redraw };
// Waits until standard input has something (bytes or its end), or the terminal was resized or
// resumed and must be painted again.
terminal_wait terminal_wait_for_input();

// One key from standard input, a terminal: raw mode without echo and without signals (Ctrl-C,
// Ctrl-Z, Ctrl-\ are ordinary keys here), the rest of that key's bytes (an escape sequence)
// discarded, the mode it found restored. key -1 when the terminal gives no more input; redraw
// when the terminal must be painted first (then ask again). `bytes`: what the key's first read
// gave, its first byte the key.
struct key_press {
    int key = -1;
    bool redraw = false;
    std::string bytes;
};
key_press terminal_read_key();

// The terminal's size in rows and columns; false when standard output is no terminal.
bool terminal_size(int& rows, int& columns);

// Bytes to the terminal on standard output; a terminal that is gone is given up.
void terminal_write(std::string_view bytes);
// One line for the user at the terminal on standard input (when it is open for writing) or on
// standard output (when that is a terminal); nowhere else, so no piped output changes.
void terminal_tell(std::string_view line);
// What was typed at the terminal on standard input and not read, thrown away: a value typed in
// the wrong place must never become a command for the shell after the program.
void terminal_discard_typeahead();

// For a window run: SIGINT, SIGTERM, SIGHUP and SIGQUIT are held from now on, so the run can end
// in order (the window's waits ask terminal_held_signal) before the program ends by the signal
// (terminal_end_by_held_signal, which returns when none came). A second one acts at once.
void terminal_hold_signals();
int terminal_held_signal(); // 0: none
void terminal_end_by_held_signal();

} // namespace vellaro
