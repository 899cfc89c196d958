#include "calc/floating_charconv.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

namespace vellaro {

namespace floating_charconv {
namespace {

std::to_chars_result copy_out(char* first, char* last, std::string_view text) {
    if (static_cast<std::size_t>(last - first) < text.size()) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// The significant digits of a positive finite value and its decimal exponent: 346.1 is "3461", 2.
struct decimal_digits {
    std::string digits;
    int exponent = 0;
};

template <typename Float> bool reads_back(const char* text, Float value) {
    if constexpr (sizeof(Float) == sizeof(float)) {
        return std::strtof(text, nullptr) == value;
    } else {
        return std::strtod(text, nullptr) == value;
    }
}

// The fewest digits that read back: printf rounds correctly, so at each length it offers the
// nearest candidate, and the first that reads back is the shortest and the nearest of them.
template <typename Float> decimal_digits shortest_digits(Float value) {
    constexpr int most_digits = sizeof(Float) == sizeof(float) ? 9 : 17;
    char text[64];
    for (int count = 1;; ++count) {
        std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(value));
        if (count == most_digits || reads_back(text, value)) {
            break;
        }
    }
    decimal_digits result;
    const char* e = std::strchr(text, 'e');
    for (const char* c = text; c != e; ++c) {
        if (*c != '.') {
            result.digits += *c;
        }
    }
    while (result.digits.size() > 1 && result.digits.back() == '0') {
        result.digits.pop_back();
    }
    result.exponent = std::atoi(e + 1);
    return result;
}

// A whole number is written with its exact digits, as printf's %.0f does: as long as the
// shortest digits padded with zeros, and what the standard library prints.
std::string fixed_text(const decimal_digits& d, double magnitude) {
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent >= count - 1) {
        char text[400];
        std::snprintf(text, sizeof text, "%.0f", magnitude);
        return text;
    }
    if (d.exponent >= 0) {
        const auto point = static_cast<std::size_t>(d.exponent + 1);
        return d.digits.substr(0, point) + "." + d.digits.substr(point);
    }
    return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
}

std::string scientific_text(const decimal_digits& d) {
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) {
        // Appended in place: GCC 12 at -O3 warns falsely (-Wrestrict) on "." + a temporary.
        text.append(".").append(d.digits, 1);
    }
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+',
                  std::abs(d.exponent));
    return text + exponent;
}

template <typename Float> std::to_chars_result shortest(char* first, char* last, Float value) {
    std::string text = std::signbit(value) ? "-" : "";
    const Float magnitude = std::fabs(value);
    if (std::isnan(value)) {
        text += "nan";
    } else if (std::isinf(value)) {
        text += "inf";
    } else if (magnitude == 0) {
        text += "0";
    } else {
        const decimal_digits d = shortest_digits(magnitude);
        const std::string fixed = fixed_text(d, static_cast<double>(magnitude));
        const std::string scientific = scientific_text(d);
        text += scientific.size() < fixed.size() ? scientific : fixed;
    }
    return copy_out(first, last, text);
}

bool is_digit(const char* at, const char* last) {
    return at < last && std::isdigit(static_cast<unsigned char>(*at));
}

bool starts_with_word(const char* at, const char* last, std::string_view word) {
    if (static_cast<std::size_t>(last - at) < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(at[i])) != word[i]) {
            return false;
        }
    }
    return true;
}

// Where a decimal number starting at `at` ends; `at` itself when there is none.
const char* decimal_end(const char* at, const char* last) {
    const char* c = at;
    bool digits = false;
    while (is_digit(c, last)) {
        ++c;
        digits = true;
    }
    if (c < last && *c == '.') {
        ++c;
        while (is_digit(c, last)) {
            ++c;
            digits = true;
        }
    }
    if (!digits) {
        return at;
    }
    if (c < last && (*c == 'e' || *c == 'E')) {
        const char* exponent = c + 1;
        if (exponent < last && (*exponent == '+' || *exponent == '-')) {
            ++exponent;
        }
        if (is_digit(exponent, last)) {
            c = exponent;
            while (is_digit(c, last)) {
                ++c;
            }
        }
    }
    return c;
}

} // namespace

std::to_chars_result to_chars_shortest(char* first, char* last, double value) {
    return shortest(first, last, value);
}

std::to_chars_result to_chars_shortest(char* first, char* last, float value) {
    return shortest(first, last, value);
}

std::to_chars_result to_chars_scientific(char* first, char* last, double value, int precision) {
    char text[512];
    const int length = std::snprintf(text, sizeof text, "%.*e", precision, value);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof text) {
        return {last, std::errc::value_too_large};
    }
    return copy_out(first, last, std::string_view(text, static_cast<std::size_t>(length)));
}

std::from_chars_result from_chars_general(const char* first, const char* last, double& value) {
    const char* at = first < last && *first == '-' ? first + 1 : first;
    const char* end = decimal_end(at, last);
    if (end == at) {
        if (starts_with_word(at, last, "infinity")) {
            end = at + 8;
        } else if (starts_with_word(at, last, "inf") || starts_with_word(at, last, "nan")) {
            end = at + 3;
        } else {
            return {first, std::errc::invalid_argument};
        }
    }
    // strtod needs a terminated copy; the scan above has already fixed where the number ends.
    const std::string text(first, end);
    errno = 0;
    const double parsed = std::strtod(text.c_str(), nullptr);
    // Out of range as the standard library has it: too large, or so small it reads as zero.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0.0)) {
        return {end, std::errc::result_out_of_range};
    }
    value = parsed;
    return {end, std::errc()};
}

} // namespace floating_charconv

} // namespace vellaro
