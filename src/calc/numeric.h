// The arithmetic of the matching-network designs.
//
// Every named quantity (inputs, searched Qs, reactances, component values) is a `single`: an IEEE
// single-precision float. The arithmetic between two stores is carried in `wide` (double) and is
// not rounded on the way; assigning a `wide` to a `single` is the rounding store. The printed last
// digits and the number of search passes depend on exactly where those stores happen, so the types
// only allow the mixes the formulas use: single op single gives wide, and nothing is done in bare
// float.
//
// Arithmetic faults are found here, at the operation where they occur, without hardware traps:
// an invalid operation (0/0, inf-inf, 0*inf, inf/inf, an ordered comparison with a NaN) is a
// domain fault, a finite non-zero number divided by zero is a division by zero, a finite operation
// or store whose result does not fit is an overflow. Each throws arithmetic_fault. Operations on
// NaN or infinite operands that raise nothing in IEEE arithmetic pass quietly; underflow and
// inexact results are silent.
#pragma once

#include "calc/arithmetic_fault.h"

#include <cmath>
#include <concepts>
#include <string>

struct wide;

struct single {
    float value = 0.0f;

    constexpr single() = default;
    constexpr explicit single(float v) : value(v) {}
    // The store into a named quantity: round to nearest single precision.
    single(wide w);
};

struct wide {
    double value = 0.0;

    constexpr explicit wide(double v) : value(v) {}
    // Widening is exact, so a named quantity enters a chain implicitly.
    constexpr wide(single s) : value(s.value) {}
    // Integer operands of a chain (the 1 of "q^2 + 1", a 0/1 flag). Only int: a bare float or
    // double must not slip into a chain unnoticed.
    template <std::same_as<int> integer> constexpr wide(integer i) : value(i) {}
};

// The constants; their widths are part of the results.
inline constexpr single search_bound{100.0f};
inline constexpr wide step_increment{0.001};
inline constexpr single second_stage_start{0.001f}; // 0.0010000000474974513, not the double 0.001
inline constexpr single two{2.0f};
inline constexpr wide pi{3.141592653589793};
// 10 to the 6th from the power function: exactly 1,000,000, used unrounded.
extern const wide mega;

// The slow paths: called only when a result is not finite, or an operand of a comparison is NaN.
void check_non_finite_result(double a, double b, double result);
void check_non_finite_quotient(double a, double b, double result);
void check_non_finite_store(double stored);
[[noreturn]] void throw_unordered_comparison();
wide square_root_of_negative();

inline single::single(wide w) : value(static_cast<float>(w.value)) {
    if (!std::isfinite(value)) [[unlikely]]
        check_non_finite_store(w.value);
}

inline wide operator+(wide a, wide b) {
    const double result = a.value + b.value;
    if (!std::isfinite(result)) [[unlikely]]
        check_non_finite_result(a.value, b.value, result);
    return wide{result};
}

inline wide operator-(wide a, wide b) {
    const double result = a.value - b.value;
    if (!std::isfinite(result)) [[unlikely]]
        check_non_finite_result(a.value, b.value, result);
    return wide{result};
}

inline wide operator*(wide a, wide b) {
    const double result = a.value * b.value;
    if (!std::isfinite(result)) [[unlikely]]
        check_non_finite_result(a.value, b.value, result);
    return wide{result};
}

inline wide operator/(wide a, wide b) {
    const double result = a.value / b.value;
    if (!std::isfinite(result)) [[unlikely]]
        check_non_finite_quotient(a.value, b.value, result);
    return wide{result};
}

// A comparison with a NaN is never decided: it is a domain fault.
inline bool operator<(wide a, wide b) {
    if (std::isunordered(a.value, b.value)) [[unlikely]]
        throw_unordered_comparison();
    return a.value < b.value;
}

inline bool operator>(wide a, wide b) {
    return b < a;
}

inline bool operator<=(wide a, wide b) {
    if (std::isunordered(a.value, b.value)) [[unlikely]]
        throw_unordered_comparison();
    return a.value <= b.value;
}

inline bool operator>=(wide a, wide b) {
    return b <= a;
}

// Like the math library: a negative argument (not -0) reports "sqrt: DOMAIN error" and yields a
// NaN. The report travels with the domain fault of the comparison that follows.
inline wide square_root(wide x) {
    if (x.value < 0.0) [[unlikely]]
        return square_root_of_negative();
    return wide{std::sqrt(x.value)};
}

// One step of a search variable: widen, add the double 0.001, store. The store drifts from the
// exact multiple of 0.001, and the searches' results depend on that drift.
inline void step_q(single& q_step) {
    q_step = q_step + step_increment;
}

// The growing-step search: while q_step is below the bound, `pass` computes the pass's values
// from the searched quantity and answers the exit test; otherwise the searched quantity grows by
// the current q_step and q_step steps. The increment itself grows, so the search overshoots its
// target by up to one increment on purpose: the printed Q is the one reached. Returns the number
// of passes made.
template <typename pass_function> int growing_step_search(single& searched, pass_function pass) {
    int passes = 0;
    single q_step = second_stage_start;
    while (q_step < search_bound) {
        ++passes;
        if (pass())
            break;
        searched = q_step + searched;
        step_q(q_step);
    }
    return passes;
}

// printf-style formatting appended to a result line (doubles only: the stores are widened for
// the formatter, as the text conversion always did).
void append_formatted(std::string& line, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The value a single-precision store holds, widened for the formatter.
inline double printed(single s) {
    return s.value;
}
inline double printed(wide w) {
    return w.value;
}
