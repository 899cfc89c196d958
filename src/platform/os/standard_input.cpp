#include "platform/os/standard_input.h"

#include "platform/os/terminal.h"

#include <cerrno>
#include <unistd.h>

bool read_standard_input(std::string& pending) {
    char block[4096];
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, block, sizeof block);
        if (count > 0) {
            pending.append(block, static_cast<std::size_t>(count));
            return true;
        }
        if (count < 0 && errno == EINTR) {
            if (terminal_held_signal() != 0) {
                return false; // the run ends, in order, by the signal
            }
            continue;
        }
        return false;
    }
}

bool is_terminal(int fd) {
    return ::isatty(fd) == 1;
}
