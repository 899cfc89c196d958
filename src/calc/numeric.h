// The arithmetic of the matching-network designs.
//
// Every named quantity (inputs, searched Qs, reactances, component values) is a `single`: an IEEE
// single-precision float. The arithmetic between two stores is one chain carried in `wide_float`
// (double) and is not rounded on the way; assigning a chain to a `single` is the rounding store.
// The printed last digits and the number of search passes depend on exactly where those stores
// happen, so the types only allow the mixes the formulas use: an operator on named quantities,
// constants and integers builds a chain, a chain is evaluated where it is stored, compared or
// printed, and nothing is done in bare float.
//
// Arithmetic faults are found here without hardware traps: an invalid operation (0/0, inf-inf,
// 0*inf, inf/inf, an ordered comparison with a NaN) is a domain fault, a finite non-zero number
// divided by zero a division by zero, a finite operation or store whose result does not fit an
// overflow; each throws arithmetic_fault, from the operation where it occurs. Operations on NaN or
// infinite operands that raise nothing in IEEE arithmetic pass quietly; underflow and inexact
// results are silent.
//
// Why chains: a non-finite intermediate always reaches the end of its chain (NaN and infinity
// propagate), except as a divisor (x / inf is 0). So a chain is first evaluated plainly, with a
// look only at the divisors that are themselves chains; only when its end is not finite is it
// evaluated again operation by operation, to find the first fault or to see that none occurred.
// The searches make up to 100,043 passes; checking every operation would cost more than the
// arithmetic.
#pragma once

#include "calc/arithmetic_fault.h"

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace vellaro {

// The wide format of the chains between two stores.
using wide_float = double;

// A constant of a chain, held in the wide format.
struct wide {
    wide_float value = 0.0;

    constexpr explicit wide(wide_float v) : value(v) {}
};

enum class operation { add, subtract, multiply, divide };

template <operation op, typename left_term, typename right_term> struct chain_node {
    left_term left;
    right_term right;
};

template <typename argument_term> struct square_root_node { argument_term argument; };

struct single;

template <typename term> struct is_chain_node : std::false_type {};
template <operation op, typename left_term, typename right_term>
struct is_chain_node<chain_node<op, left_term, right_term>> : std::true_type {};
template <typename argument_term>
struct is_chain_node<square_root_node<argument_term>> : std::true_type {};

// The leaves of a chain: named quantities, wide constants, integers (the 1 of "q^2 + 1", a 0/1
// flag). A bare float or double is none of them, so it cannot slip into a chain unnoticed.
template <typename term>
concept leaf_term =
    std::same_as<term, single> || std::same_as<term, wide> || std::same_as<term, int>;
template <typename term>
concept chain_term = leaf_term<term> || is_chain_node<term>::value;
template <typename right_term, typename left_term>
concept chain_partner =
    chain_term<right_term> && !(std::same_as<left_term, int> && std::same_as<right_term, int>);
// What a named quantity can be assigned from besides another one.
template <typename term>
concept storable_term = std::same_as<term, wide> || is_chain_node<term>::value;

struct single {
    float value = 0.0f;

    constexpr single() = default;
    constexpr explicit single(float v) : value(v) {}
    // The store into a named quantity: round to nearest single precision.
    template <storable_term term> single(const term& chain);
};

// The constants; their widths are part of the results.
inline constexpr single search_bound{100.0f};
inline constexpr wide step_increment{0.001};
inline constexpr single second_stage_start{0.001f}; // 0.0010000000474974513, not the double 0.001
inline constexpr single two{2.0f};
inline constexpr wide pi{3.141592653589793};
// 10 to the 6th from the power function: exactly 1,000,000, used unrounded.
extern const wide mega;

// The slow paths, out of line.
void check_non_finite_result(wide_float a, wide_float b, wide_float result);
void check_non_finite_quotient(wide_float a, wide_float b, wide_float result);
void check_non_finite_store(wide_float stored);
[[noreturn]] void throw_unordered_comparison();
wide_float square_root_of_negative();

// Infinity or NaN. A test on the bits: it keeps the floating-point units free for the formulas.
inline bool not_finite(wide_float x) {
    constexpr std::uint64_t exponent = 0x7ff0000000000000u;
    return (std::bit_cast<std::uint64_t>(x) & exponent) == exponent;
}

inline bool not_finite(float x) {
    constexpr std::uint32_t exponent = 0x7f800000u;
    return (std::bit_cast<std::uint32_t>(x) & exponent) == exponent;
}

template <operation op> wide_float apply(wide_float a, wide_float b) {
    if constexpr (op == operation::add)
        return a + b;
    else if constexpr (op == operation::subtract)
        return a - b;
    else if constexpr (op == operation::multiply)
        return a * b;
    else
        return a / b;
}

// Plain evaluation.
inline wide_float plain_value(single s) {
    return s.value;
}
inline wide_float plain_value(wide w) {
    return w.value;
}
inline wide_float plain_value(int i) {
    return i;
}

template <operation op, typename left_term, typename right_term>
wide_float plain_value(const chain_node<op, left_term, right_term>& node) {
    const wide_float a = plain_value(node.left);
    const wide_float b = plain_value(node.right);
    if constexpr (op == operation::divide && !leaf_term<right_term>) {
        // A non-finite divisor may vanish from the chain: mark the chain so it is looked at again.
        if (not_finite(b)) [[unlikely]]
            return std::numeric_limits<wide_float>::quiet_NaN();
    }
    return apply<op>(a, b);
}

template <typename argument_term>
wide_float plain_value(const square_root_node<argument_term>& node) {
    return std::sqrt(plain_value(node.argument));
}

// Evaluation operation by operation, in the order written, with every fault check. The leaves
// are read afresh: shared with the plain evaluation, its intermediates would be kept alive
// through every pass for a path that almost never runs.
inline wide_float checked_value(single s) {
    const volatile float value = s.value;
    return value;
}
inline wide_float checked_value(wide w) {
    const volatile wide_float value = w.value;
    return value;
}
inline wide_float checked_value(int i) {
    const volatile int value = i;
    return value;
}

template <operation op, typename left_term, typename right_term>
[[gnu::always_inline]] inline wide_float
checked_value(const chain_node<op, left_term, right_term>& node) {
    const wide_float a = checked_value(node.left);
    const wide_float b = checked_value(node.right);
    const wide_float result = apply<op>(a, b);
    if (not_finite(result)) {
        if constexpr (op == operation::divide)
            check_non_finite_quotient(a, b, result);
        else
            check_non_finite_result(a, b, result);
    }
    return result;
}

// Like the math library: a negative argument (not -0) reports "sqrt: DOMAIN error" and yields a
// NaN. The report travels with the domain fault of the comparison that follows.
template <typename argument_term>
[[gnu::always_inline]] inline wide_float
checked_value(const square_root_node<argument_term>& node) {
    const wide_float x = checked_value(node.argument);
    if (x < 0.0)
        return square_root_of_negative();
    return std::sqrt(x);
}

// The slow halves. They are inlined into their unlikely branches (which the compiler moves out
// of the passes' way) so that they read the leaves where they already are: called out of line
// they would take the chain as an object, built in memory on every pass.
template <chain_term term>
[[gnu::always_inline]] inline wide_float evaluate_checked(const term& chain) {
    return checked_value(chain);
}

template <storable_term term> [[gnu::always_inline]] inline float store_checked(const term& chain) {
    const wide_float stored = checked_value(chain);
    const float rounded = static_cast<float>(stored);
    if (not_finite(rounded))
        check_non_finite_store(stored);
    return rounded;
}

// The value at the end of a chain: where it is stored, compared or printed.
template <chain_term term> wide_float evaluate(const term& chain) {
    const wide_float value = plain_value(chain);
    if constexpr (is_chain_node<term>::value) {
        if (not_finite(value)) [[unlikely]]
            return evaluate_checked(chain);
    }
    return value;
}

template <storable_term term>
single::single(const term& chain) : value(static_cast<float>(plain_value(chain))) {
    if (not_finite(value)) [[unlikely]]
        value = store_checked(chain);
}

// The operators build the chain; `partner` keeps int op int the integer operation it is.
template <chain_term left_term, chain_partner<left_term> right_term>
chain_node<operation::add, left_term, right_term> operator+(left_term left, right_term right) {
    return {left, right};
}

template <chain_term left_term, chain_partner<left_term> right_term>
chain_node<operation::subtract, left_term, right_term> operator-(left_term left, right_term right) {
    return {left, right};
}

template <chain_term left_term, chain_partner<left_term> right_term>
chain_node<operation::multiply, left_term, right_term> operator*(left_term left, right_term right) {
    return {left, right};
}

template <chain_term left_term, chain_partner<left_term> right_term>
chain_node<operation::divide, left_term, right_term> operator/(left_term left, right_term right) {
    return {left, right};
}

template <chain_term argument_term>
square_root_node<argument_term> square_root(argument_term argument) {
    return {argument};
}

enum class ordering { less, less_equal };

template <ordering order> bool ordered(wide_float a, wide_float b) {
    if constexpr (order == ordering::less)
        return a < b;
    else
        return a <= b;
}

template <ordering order, chain_term left_term, chain_term right_term>
[[gnu::always_inline]] inline bool compare_checked(const left_term& left, const right_term& right) {
    const wide_float a = checked_value(left);
    const wide_float b = checked_value(right);
    if (std::isunordered(a, b))
        throw_unordered_comparison();
    return ordered<order>(a, b);
}

// Sums and differences of singles and integers cannot overflow in the wide format, and their
// only fault, inf - inf, ends in a NaN.
template <typename term>
struct is_sum_of_singles
    : std::bool_constant<std::same_as<term, single> || std::same_as<term, int>> {};
template <operation op, typename left_term, typename right_term>
struct is_sum_of_singles<chain_node<op, left_term, right_term>>
    : std::bool_constant<(op == operation::add || op == operation::subtract) &&
                         is_sum_of_singles<left_term>::value &&
                         is_sum_of_singles<right_term>::value> {};

// A side that shows all a comparison must know by being a NaN or not.
template <typename term>
concept shown_by_its_nan = leaf_term<term> || is_sum_of_singles<term>::value;

// What a comparison looks at before it decides: x - x is NaN exactly when x is not finite, so a
// chain side that ended infinite or NaN makes the pair unordered, and so does a NaN leaf.
template <chain_term term> wide_float comparison_probe(wide_float value) {
    if constexpr (shown_by_its_nan<term>)
        return value;
    else
        return value - value;
}

// A comparison with a NaN is never decided: it is a domain fault. A side that is a chain and ends
// non-finite is evaluated again first, so a fault inside it comes out before the comparison's
// own; an infinite leaf compares like any number.
template <ordering order, chain_term left_term, chain_term right_term>
bool compare(const left_term& left, const right_term& right) {
    const wide_float a = plain_value(left);
    const wide_float b = plain_value(right);
    if constexpr (shown_by_its_nan<left_term> && shown_by_its_nan<right_term>) {
        // A comparison that holds had no NaN in it: a loop condition is one test while it holds.
        if (ordered<order>(a, b))
            return true;
        if (std::isunordered(a, b)) [[unlikely]]
            return compare_checked<order>(left, right);
        return false;
    } else {
        if (std::isunordered(comparison_probe<left_term>(a), comparison_probe<right_term>(b)))
            [[unlikely]]
            return compare_checked<order>(left, right);
        return ordered<order>(a, b);
    }
}

template <chain_term left_term, chain_partner<left_term> right_term>
bool operator<(const left_term& left, const right_term& right) {
    return compare<ordering::less>(left, right);
}

template <chain_term left_term, chain_partner<left_term> right_term>
bool operator>(const left_term& left, const right_term& right) {
    return compare<ordering::less>(right, left);
}

template <chain_term left_term, chain_partner<left_term> right_term>
bool operator<=(const left_term& left, const right_term& right) {
    return compare<ordering::less_equal>(left, right);
}

template <chain_term left_term, chain_partner<left_term> right_term>
bool operator>=(const left_term& left, const right_term& right) {
    return compare<ordering::less_equal>(right, left);
}

// The store of a chain that cannot fault, for the searches' own steps: each use says why.
template <storable_term term> void store_unchecked(single& target, const term& chain) {
    target.value = static_cast<float>(plain_value(chain));
}

// One step of a search variable: widen, add the double 0.001, store. The store drifts from the
// exact multiple of 0.001, and the searches' results depend on that drift. A thousandth added to
// any single rounds back to at most the largest single and makes no NaN: nothing to check.
inline void step_q(single& q_step) {
    store_unchecked(q_step, q_step + step_increment);
}

// The growing-step search: while q_step is below the bound, `pass` computes the pass's values
// from the searched quantity and answers the exit test; otherwise the searched quantity grows by
// the current q_step and q_step steps. The increment itself grows, so the search overshoots its
// target by up to one increment on purpose: the printed Q is the one reached. Returns the number
// of passes made.
template <typename pass_function>
[[gnu::flatten]] int growing_step_search(single& searched, pass_function pass) {
    int passes = 0;
    single q_step = second_stage_start;
    while (q_step < search_bound) {
        ++passes;
        if (pass())
            break;
        // q_step is below the bound here: a sum that moves a single by less than 100 neither
        // overflows (half a unit in the last place of the largest single is 2^103) nor makes a
        // NaN, so the store needs no check.
        store_unchecked(searched, q_step + searched);
        step_q(q_step);
    }
    return passes;
}

// printf-style formatting appended to a result line (doubles only: stores are widened for the
// formatter, as the text conversion always did).
void append_formatted(std::string& line, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// A value as the formatter receives it: a store widened, or a chain's unrounded value.
template <chain_term term> double printed(const term& value) {
    return evaluate(value);
}

} // namespace vellaro
