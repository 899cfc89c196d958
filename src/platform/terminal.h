// The terminal as the text adapter's console: its alternate screen while the program runs, a raw
// single-key read for the final wait, and its restoration on every way out, signals included.
#pragma once

// Whether the file descriptor is a terminal.
bool terminal_is_terminal(int fd);

// Switches standard output to the alternate screen and clears it; from then on SIGINT, SIGTERM
// and SIGHUP restore the terminal before the program dies by the signal.
void terminal_enter_alternate_screen();
// Back to the primary screen as the shell left it. Nothing when the alternate screen is not shown.
void terminal_leave_alternate_screen();
bool terminal_in_alternate_screen();

// One key from standard input, a terminal: raw mode without echo and without signals (Ctrl-C is
// an ordinary key here), the rest of that key's bytes (an escape sequence) discarded, the mode
// restored. -1 when the terminal gives no more input.
int terminal_read_key();

// Installs the handlers that restore the terminal on SIGINT, SIGTERM and SIGHUP (once).
void terminal_install_signal_handlers();
