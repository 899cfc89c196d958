// The page's build has no terminal and no terminfo database: nothing is addressable.
#include "platform/os/terminal_capabilities.h"

namespace vellaro {

terminal_capabilities terminal_capabilities_of(const char*) {
    return {};
}

std::string terminal_move_to(const terminal_capabilities&, int, int) {
    return {};
}

std::string terminal_set_foreground(const terminal_capabilities&, int) {
    return {};
}

} // namespace vellaro
