#include "app/number_text.h"

#include <cmath>

#include <array>
#include <charconv>
#include <cstdio>

namespace vellaro {

namespace {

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
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, value);
    std::string text = buffer.data();
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

std::string impedance_text(std::complex<double> z) {
    if (std::isinf(z.real())) {
        return "open circuit";
    }
    const char* sign =
        std::signbit(z.imag()) && formatted("%.6g", z.imag()) != "0" ? " - j" : " + j";
    return formatted("%.6g", z.real()) + sign + formatted("%.6g", std::abs(z.imag())) + " ohm";
}

} // namespace vellaro
