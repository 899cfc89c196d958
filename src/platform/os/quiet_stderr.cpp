/*
 * Points standard error at /dev/null and later puts it back from a duplicate, whose descriptor
 * silenced_stderr carries between the two calls.
 */
#include "platform/os/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

namespace vellaro {

silenced_stderr silence_standard_error() {
    const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null_fd < 0) {
        return {};
    }
    // Numbered 3 or above, so the duplicate cannot take the place of a closed standard stream.
    const int saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved < 0 || ::dup2(null_fd, STDERR_FILENO) < 0) {
        if (saved >= 0) {
            ::close(saved);
        }
        ::close(null_fd);
        return {};
    }
    ::close(null_fd);
    return {saved};
}

void restore_standard_error(silenced_stderr silenced) {
    if (silenced.saved_fd < 0) {
        return;
    }
    ::dup2(silenced.saved_fd, STDERR_FILENO);
    ::close(silenced.saved_fd);
}

} // namespace vellaro
