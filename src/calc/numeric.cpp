#include "calc/numeric.h"

#include <cstdarg>
#include <cstdio>
#include <limits>

namespace vellaro {

namespace {

// What the math library has reported since the last fault ("sqrt: DOMAIN error"). A negative
// square root is always followed by a comparison that faults, and the report goes out with it.
thread_local std::string pending_math_error_lines;

[[noreturn]] void throw_fault(fault_kind kind) {
    arithmetic_fault fault;
    fault.kind = kind;
    fault.math_error_lines.swap(pending_math_error_lines);
    throw fault;
}

} // namespace

const wide mega{std::pow(static_cast<double>(10.0f), static_cast<double>(6.0f))};

void check_non_finite_result(wide_float a, wide_float b, wide_float result) {
    if (std::isnan(result)) {
        if (std::isnan(a) || std::isnan(b))
            return;
        throw_fault(fault_kind::domain); // inf - inf, 0 * inf
    }
    if (std::isfinite(a) && std::isfinite(b))
        throw_fault(fault_kind::overflow);
}

void check_non_finite_quotient(wide_float a, wide_float b, wide_float result) {
    if (std::isnan(result)) {
        if (std::isnan(a) || std::isnan(b))
            return;
        throw_fault(fault_kind::domain); // 0 / 0, inf / inf
    }
    if (std::isinf(a))
        return; // an infinity divided by a finite number is exact
    if (b == 0.0)
        throw_fault(fault_kind::divide_by_zero);
    throw_fault(fault_kind::overflow);
}

void check_non_finite_store(wide_float stored) {
    if (std::isfinite(stored))
        throw_fault(fault_kind::overflow);
}

void throw_unordered_comparison() {
    throw_fault(fault_kind::domain);
}

wide_float square_root_of_negative() {
    pending_math_error_lines += "sqrt: DOMAIN error\n";
    return std::numeric_limits<wide_float>::quiet_NaN();
}

void append_formatted(std::string& line, const char* format, ...) {
    // Room for any ordinary field; a value near the single range prints 40 digits and more, and
    // then the text is formatted again at its full length.
    char text[256];
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    if (length >= static_cast<int>(sizeof text)) {
        const std::size_t start = line.size();
        line.resize(start + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(line.data() + start, static_cast<std::size_t>(length) + 1, format, again);
        line.resize(start + static_cast<std::size_t>(length));
    } else if (length > 0) {
        line.append(text, static_cast<std::size_t>(length));
    }
    va_end(again);
    va_end(arguments);
}

} // namespace vellaro
