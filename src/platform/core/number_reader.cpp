// The "%f" number syntax: the token is delimited here, its value rounded once by strtof.
//
// The delimiting is our own so that exactly the characters the console read would take are
// consumed (strtof alone would also take hexadecimal numbers, lower-case "inf" and "nan" without
// a sign). strtof then sees only plain decimal text: glibc rounds it correctly to the nearest
// float, overflow to an infinity and underflow to the nearest subnormal or zero, with no detour
// through double. The program never calls setlocale, so the decimal point is '.'.
#include "platform/core/number_reader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace vellaro {

namespace {

bool is_white_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool starts_with_at(std::string_view text, std::size_t at, std::string_view word) {
    return text.substr(at, word.size()) == word;
}

// Digits with at most one decimal point; returns the position after them, and whether any digit.
std::size_t scan_mantissa(std::string_view text, std::size_t at, bool& has_digit) {
    bool seen_point = false;
    has_digit = false;
    while (at < text.size()) {
        char c = text[at];
        if (is_digit(c)) {
            has_digit = true;
        } else if (c == '.' && !seen_point) {
            seen_point = true;
        } else {
            break;
        }
        ++at;
    }
    return at;
}

// An exponent counts only with at least one digit; otherwise the number ends before the 'e'.
std::size_t scan_exponent(std::string_view text, std::size_t at) {
    if (at >= text.size() || (text[at] != 'e' && text[at] != 'E')) {
        return at;
    }
    std::size_t digits = at + 1;
    if (digits < text.size() && (text[digits] == '+' || text[digits] == '-')) {
        ++digits;
    }
    if (digits >= text.size() || !is_digit(text[digits])) {
        return at;
    }
    while (digits < text.size() && is_digit(text[digits])) {
        ++digits;
    }
    return digits;
}

float round_decimal_to_float(std::string_view token) {
    std::string terminated(token);
    int saved_errno = errno;
    // ERANGE only says the value was out of range; the returned infinity, subnormal or zero is
    // already the correctly rounded one.
    float value = std::strtof(terminated.c_str(), nullptr);
    errno = saved_errno;
    return value;
}

} // namespace

number_scan scan_number(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && is_white_space(text[at])) {
        ++at;
    }
    const std::size_t start = at;
    bool negative = false;
    bool has_sign = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        has_sign = true;
        ++at;
    }
    if (has_sign && starts_with_at(text, at, "INF")) {
        float infinity = std::numeric_limits<float>::infinity();
        return {true, at + 3, negative ? -infinity : infinity};
    }
    if (has_sign && starts_with_at(text, at, "NAN")) {
        float not_a_number = std::numeric_limits<float>::quiet_NaN();
        return {true, at + 3, negative ? -not_a_number : not_a_number};
    }
    bool has_digit = false;
    at = scan_mantissa(text, at, has_digit);
    if (!has_digit) {
        return {};
    }
    at = scan_exponent(text, at);
    return {true, at, round_decimal_to_float(text.substr(start, at - start))};
}

} // namespace vellaro
