/*
 * Turns numbers into text, either as the shortest digits that read back alike or at a stated
 * precision. Figures of stated precision pass through a last step that takes the minus off a
 * result rounded to zero; the shortest texts skip it, so -0.0 stays "-0" there. impedance_text
 * relies on that step when it picks the sign between its two parts.
 */
#include "app/number_text.h"

#include "calc/design_line.h"

#include <cmath>

#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace vellaro {

namespace {

// A negative zero, a value that rounds to zero from below, loses its sign: "-0.00" is "0.00".
bool negative_zero(std::string_view text) {
    // "-0.00" holds nothing but these three characters, while in "-0.01" the 1 is found and the
    // sign stays.
    return text.starts_with('-') && text.find_first_not_of("-0.") == std::string_view::npos;
}

// Looks at out from start on, so text that was there before this figure is not touched.
void drop_sign_of_zero(std::string& out, std::size_t start) {
    if (negative_zero(std::string_view(out).substr(start))) {
        out.erase(start, 1);
    }
}

template <typename number> std::string shortest(number value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

} // namespace

std::string float_text(float value) {
    return shortest(value);
}

std::string double_text(double value) {
    return shortest(value);
}

void append_double_text(std::string& out, double value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
}

std::string formatted(const char* format, double value) {
    // At its full length: a VSWR near the single range is some 80 digits before the point.
    std::string text;
    append_formatted(text, format, value);
    drop_sign_of_zero(text, 0);
    return text;
}

void append_fixed(std::string& out, double value, int decimals) {
    const std::size_t start = out.size();
    append_fixed_decimals(out, value, decimals);
    drop_sign_of_zero(out, start);
}

void append_general(std::string& out, double value, int significant) {
    const std::size_t start = out.size();
    std::array<char, 64> buffer{};
    // Infinities, NaN and a figure too long for the 64 characters go to the printf-style path
    // below.
    const auto [end, error] = std::isfinite(value)
                                  ? std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                                  value, std::chars_format::general, significant)
                                  : std::to_chars_result{buffer.data(), std::errc::value_too_large};
    if (error == std::errc()) {
        out.append(buffer.data(), end);
    } else {
        append_formatted(out, "%.*g", significant, value);
    }
    drop_sign_of_zero(out, start);
}

std::string impedance_text(std::complex<double> z) {
    if (std::isinf(z.real())) {
        return "open circuit";
    }
    // An imaginary part of -0.0 formats as "0" and gets " + j"; -1e-9 formats as "-1e-09" and gets
    // " - j". The figure itself is written from its magnitude, so the sign appears once.
    const char* sign =
        std::signbit(z.imag()) && formatted("%.6g", z.imag()) != "0" ? " - j" : " + j";
    return formatted("%.6g", z.real()) + sign + formatted("%.6g", std::abs(z.imag())) + " ohm";
}

} // namespace vellaro
