/*
 * Reads standard input one block per call, leaving errno for the caller to word a failure with
 * standard_input_error_line.
 */
#include "platform/os/standard_input.h"

#include "platform/os/terminal.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vellaro {

input_read read_standard_input(std::string& pending) {
    char block[4096];
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, block, sizeof block);
        if (count > 0) {
            pending.append(block, static_cast<std::size_t>(count));
            return input_read::more;
        }
        if (count < 0 && errno == EINTR) {
            // The ending signals' handlers are installed without SA_RESTART, so a held one breaks
            // the blocked read with EINTR; other interruptions just read again.
            if (terminal_held_signal() != 0) {
                return input_read::ended; // the run ends, in order, by the signal
            }
            continue;
        }
        return count == 0 ? input_read::ended : input_read::failed;
    }
}

std::string standard_input_error_line(int error_number) {
    return std::string("vellaro: cannot read standard input: ") + std::strerror(error_number) +
           "\n";
}

bool is_terminal(int fd) {
    return ::isatty(fd) == 1;
}

} // namespace vellaro
