// The floating-point conversions of <charconv>, for a standard library that has only the integer
// ones (the WebAssembly toolchain's). They give the same characters as std::to_chars and read as
// std::from_chars with the general format, so the report prints the same digits in the page as
// on the desktop. The desktop build compiles them too, and its tests hold them against the
// standard library's own.
#pragma once

#include <charconv>

namespace vellaro {

namespace floating_charconv {

// Shortest text that reads back as the same value, fixed or scientific, whichever is shorter
// (fixed on a tie): std::to_chars(first, last, value).
std::to_chars_result to_chars_shortest(char* first, char* last, double value);
std::to_chars_result to_chars_shortest(char* first, char* last, float value);
// std::to_chars(first, last, value, std::chars_format::scientific, precision).
std::to_chars_result to_chars_scientific(char* first, char* last, double value, int precision);
// std::from_chars(first, last, value) for the general format: an optional minus, digits with
// at most one point, an optional exponent; inf, infinity and nan in any case.
std::from_chars_result from_chars_general(const char* first, const char* last, double& value);

} // namespace floating_charconv

} // namespace vellaro
