// Standard input read in blocks, as it comes.
#pragma once

#include <string>

// Appends what one read(2) gives (waiting for it); false at end of input, on a read error, or
// when a held signal (terminal_hold_signals) interrupts the wait.
bool read_standard_input(std::string& pending);
// Whether the descriptor is a terminal.
bool is_terminal(int fd);
