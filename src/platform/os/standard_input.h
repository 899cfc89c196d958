// Standard input read in blocks, as it comes.
#pragma once

#include <string>

// Appends what one read(2) gives (waiting for it); false at end of input or on a read error.
bool read_standard_input(std::string& pending);
// Whether the descriptor is a terminal.
bool is_terminal(int fd);
