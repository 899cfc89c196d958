// ncurses' terminfo library loaded when standard output is a terminal, not at start-up: a piped
// run, --report or --help never asks the terminal's capabilities, and the library costs every
// run that maps it some 0.15 MiB.
//
// terminal_capabilities.cpp calls terminfo by its own names; this file defines each of those
// functions as a forwarder to the library opened with dlopen. When the library cannot be opened,
// setupterm fails as it does for an unknown terminal, and the terminal is used without its
// capabilities; nothing else is reached without a set-up terminal.
//
// A new terminfo call needs its line below: without it the build fails to link.
#include <curses.h>
#include <term.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdarg>

namespace vellaro {

namespace {

// Debian's own name first; where terminfo lives inside ncurses itself, that library.
void* terminfo_library() {
    static void* const library = [] {
        void* tinfo = dlopen("libtinfo.so.6", RTLD_LAZY | RTLD_LOCAL);
        return tinfo != nullptr ? tinfo : dlopen("libncurses.so.6", RTLD_LAZY | RTLD_LOCAL);
    }();
    return library;
}

template <typename function> function* real(const char* name) {
    void* library = terminfo_library();
    return reinterpret_cast<function*>(library == nullptr ? nullptr : dlsym(library, name));
}

// How many parameters a capability string takes: the highest %p1 .. %p9 it pushes.
int parameters_used(const char* capability) {
    int highest = 0;
    for (const char* at = capability; at[0] != '\0' && at[1] != '\0'; ++at) {
        if (at[0] == '%' && at[1] == 'p' && at[2] >= '1' && at[2] <= '9') {
            highest = std::max(highest, at[2] - '0');
        }
    }
    return highest;
}

} // namespace

} // namespace vellaro

using namespace vellaro;

extern "C" int setupterm(const char* term, int fd, int* status) {
    static auto* const function = real<decltype(setupterm)>("setupterm");
    if (function == nullptr) {
        if (status != nullptr) {
            *status = 0; // as for a terminal the database does not know
        }
        return ERR;
    }
    return function(term, fd, status);
}

extern "C" char* tigetstr(const char* name) {
    static auto* const function = real<decltype(tigetstr)>("tigetstr");
    return function == nullptr ? nullptr : function(name);
}

// A variadic call cannot be handed on as it is: the numeric parameters (long, as the callers
// pass them) are taken as the capability string uses them and passed on one by one.
extern "C" char* tiparm(const char* capability, ...) {
    static auto* const function = real<decltype(tiparm)>("tiparm");
    if (function == nullptr || capability == nullptr) {
        return nullptr;
    }
    long p[9] = {};
    const int used = parameters_used(capability);
    std::va_list arguments;
    va_start(arguments, capability);
    for (int i = 0; i < used; ++i) {
        p[i] = va_arg(arguments, long);
    }
    va_end(arguments);
    return function(capability, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
}
