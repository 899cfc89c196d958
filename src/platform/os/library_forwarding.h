// Forwarders to a library opened with dlopen: the program calls the library's functions by their
// own names, and a loader file names its library once (VELLARO_FORWARDED_LIBRARY) and defines
// each function once with the macros below. The library is opened at the first call of any of
// them, each function looked up once, at its own first call. Until the library is there (and
// when it cannot be opened), a forwarder returns FAILURE (or does nothing), what the library
// itself gives for a failure.
#pragma once

#include <dlfcn.h>

namespace vellaro {

template <typename function> function* library_function(void* library, const char* name) {
    return reinterpret_cast<function*>(library == nullptr ? nullptr : dlsym(library, name));
}

} // namespace vellaro

// The loader file's library: forwarded_library() returns its handle, nullptr when it cannot be
// opened.
#define VELLARO_FORWARDED_LIBRARY(soname)                                                          \
    static void* forwarded_library() {                                                             \
        static void* const library = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);                       \
        return library;                                                                            \
    }

#define VELLARO_FORWARD(result, name, parameters, arguments, failure)                              \
    extern "C" result name parameters {                                                            \
        static auto* const function =                                                              \
            library_function<decltype(name)>(forwarded_library(), #name);                          \
        if (function == nullptr) {                                                                 \
            return failure;                                                                        \
        }                                                                                          \
        return function arguments;                                                                 \
    }

#define VELLARO_FORWARD_VOID(name, parameters, arguments)                                          \
    extern "C" void name parameters {                                                              \
        static auto* const function =                                                              \
            library_function<decltype(name)>(forwarded_library(), #name);                          \
        if (function != nullptr) {                                                                 \
            function arguments;                                                                    \
        }                                                                                          \
    }
