// Standard input read in blocks, as it comes.
#pragma once

#include <string>

namespace vellaro {

enum class input_read {
    more,  // bytes were appended
    ended, // the end of input, or a held signal (terminal_hold_signals) interrupted the wait
    failed // a read error (standard input a directory, closed): errno says which
};
// Appends what one read(2) gives (waiting for it).
input_read read_standard_input(std::string& pending);
// `vellaro: cannot read standard input: REASON`, the line for a failed read's errno.
std::string standard_input_error_line(int error_number);
// Whether the descriptor is a terminal.
bool is_terminal(int fd);

} // namespace vellaro
