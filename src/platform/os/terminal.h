// The terminal as the text adapter's console: its alternate screen while the program runs, the
// program's own line editing, a raw single-key read for the final wait, and its restoration on
// every way out, signals included.
#pragma once

#include <string_view>

// Switches standard output to the alternate screen and clears it; from then on SIGINT, SIGTERM
// and SIGHUP restore the terminal before the program dies by the signal.
void terminal_enter_alternate_screen();
// Back to the primary screen and the terminal mode as the shell left them. Nothing when the
// alternate screen is not shown.
void terminal_leave_alternate_screen();
bool terminal_in_alternate_screen();

// For the program's own line editing while the alternate screen is shown: standard input gives
// each byte as it arrives and the terminal echoes nothing, so a key typed ahead shows only when
// its line is read; Ctrl-C and the other signal keys still work. Stays on until the alternate
// screen is left. False when the terminal's mode cannot be changed (it is left as it is).
bool terminal_enter_line_mode();
// The echo of typed keys, as the terminal's own echo would show it: to the terminal on standard
// input when it is open for writing, else to standard output.
void terminal_echo(std::string_view bytes);

// The editing characters of the terminal's own mode (stty erase, werase, kill, eof), so the
// program's line editing answers the same keys; 0 where the terminal has none.
struct terminal_editing_keys {
    unsigned char erase = 0x7f;
    unsigned char word_erase = 0x17;
    unsigned char kill = 0x15;
    unsigned char end_of_file = 0x04;
};
terminal_editing_keys terminal_keys();

// One key from standard input, a terminal: raw mode without echo and without signals (Ctrl-C is
// an ordinary key here), the rest of that key's bytes (an escape sequence) discarded, the mode it
// found restored. -1 when the terminal gives no more input.
int terminal_read_key();

// Installs the handlers that restore the terminal on SIGINT, SIGTERM and SIGHUP (once).
void terminal_install_signal_handlers();
