// Forwarders to a library opened with dlopen: the program calls the library's functions by their
// own names, and a loader file defines each of them once with these macros. LIBRARY is a function
// returning the library's handle (nullptr when it cannot be opened); each function is looked up
// once, at its first call. Until the library is there, a forwarder returns FAILURE (or does
// nothing), what the library itself gives for a failure.
#pragma once

#include <dlfcn.h>

template <typename function> function* library_function(void* library, const char* name) {
    return reinterpret_cast<function*>(library == nullptr ? nullptr : dlsym(library, name));
}

#define VELLARO_FORWARD(library, result, name, parameters, arguments, failure)                     \
    extern "C" result name parameters {                                                            \
        static auto* const function = library_function<decltype(name)>(library(), #name);          \
        if (function == nullptr) {                                                                 \
            return failure;                                                                        \
        }                                                                                          \
        return function arguments;                                                                 \
    }

#define VELLARO_FORWARD_VOID(library, name, parameters, arguments)                                 \
    extern "C" void name parameters {                                                              \
        static auto* const function = library_function<decltype(name)>(library(), #name);          \
        if (function != nullptr) {                                                                 \
            function arguments;                                                                    \
        }                                                                                          \
    }
