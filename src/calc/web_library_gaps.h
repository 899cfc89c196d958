// Forced into every source of the WebAssembly build (-include): what its standard library (an
// older libc++) lacks of C++20 and the desktop library has: std::bit_cast and the floating-point
// overloads of std::to_chars and std::from_chars.
#pragma once

#include "calc/floating_charconv.h"

#include <bit>
#include <charconv>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <typename To, typename From> constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

inline to_chars_result to_chars(char* first, char* last, double value) {
    return vellaro::floating_charconv::to_chars_shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return vellaro::floating_charconv::to_chars_shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
    // The report asks only for scientific digits with a precision; anything else fails loudly.
    if (format != chars_format::scientific) {
        return {last, errc::invalid_argument};
    }
    return vellaro::floating_charconv::to_chars_scientific(first, last, value, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
    (void)format;
    return vellaro::floating_charconv::from_chars_general(first, last, value);
}

} // namespace std
