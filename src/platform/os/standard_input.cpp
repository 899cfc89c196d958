#include "platform/os/standard_input.h"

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
            continue;
        }
        return false;
    }
}

bool is_terminal(int fd) {
    return ::isatty(fd) == 1;
}
