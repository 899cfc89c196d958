// Standard error carries only the program's own lines. Libraries that print their own chatter
// there while they start (a display server's client library complaining about XDG_RUNTIME_DIR,
// for one) are started with standard error pointed at /dev/null.
#pragma once

namespace vellaro {

struct silenced_stderr {
    int saved_fd = -1; // -1: nothing was changed
};

silenced_stderr silence_standard_error();
void restore_standard_error(silenced_stderr silenced);

} // namespace vellaro
