/*
 * Applies the shared isatty check to the standard error descriptor.
 */
#include "platform/os/standard_error.h"

#include "platform/os/standard_input.h"

#include <unistd.h>

namespace vellaro {

bool standard_error_is_terminal() {
    return is_terminal(STDERR_FILENO);
}

} // namespace vellaro
