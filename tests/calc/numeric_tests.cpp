/*
 * Checks the arithmetic layer down to exact stored values and fault kinds. Expressions are built
 * from `wide` (double) and `single` (float) operands and run when passed to `evaluate`, stored in
 * a `single` or compared; `fault_of` runs a callable and hands back the fault it raised, if there
 * was one. The first tests fix the rounding drift of the stepped search values, the middle ones
 * which operations, chains, stores and comparisons fault, the last ones square roots and text
 * formatting. A square root's error line outlives its expression and leaves with the next fault,
 * so the order of statements matters there.
 */
#include "calc/fault_of.h"
#include "calc/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace vellaro;

namespace {

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
// The largest finite double: doubling it overflows, multiplying it by 1 does not.
constexpr double largest = std::numeric_limits<double>::max();

// Each step rounds to a float, so the errors add up: 1000 steps give 0.9999907 instead of 1. The
// second loop goes on from there to 3001 steps in total, giving 3.00096488 instead of 3.001.
// Replacing the running sum by step * 0.001 would break both values.
TEST(QStep, DriftsFromTheExactMultipleOfAThousandth) {
    single q_step{0.0f};
    for (int step = 0; step < 1000; ++step)
        step_q(q_step);
    EXPECT_EQ(q_step.value, 0.99999070f);
    for (int step = 1000; step < 3001; ++step)
        step_q(q_step);
    EXPECT_EQ(q_step.value, 3.00096488f);
}

// The starting 0 counts as a value, so the 100044 values below the bound take 100044 steps, and
// the last of these lands above it.
TEST(QStep, TakesAllItsValuesBelowTheBoundAndLeavesJustAbove) {
    single q_step{0.0f};
    single last_below{0.0f};
    int values_below = 0;
    while (q_step < search_bound) {
        ++values_below;
        // Saved before the step, because after the loop `q_step` is already past the bound.
        last_below = q_step;
        step_q(q_step);
    }
    EXPECT_EQ(values_below, 100044);
    EXPECT_EQ(last_below.value, 99.99967193603516f);
    EXPECT_EQ(q_step.value, 100.00067138671875f);
}

// An exit test that never holds leaves the bound as the one way out. The increment starts at
// 0.001, not 0, so there is one pass fewer than the 100044 values counted in the QStep test.
TEST(GrowingStepSearch, RunsToTheBoundWithAGrowingIncrement) {
    single searched{0.0f};
    int calls = 0;
    const int passes = growing_step_search(searched, [&] {
        ++calls;
        return false;
    });
    EXPECT_EQ(passes, 100043);
    EXPECT_EQ(calls, 100043);
    // The second-stage start is the single 0.001, and each pass adds the current increment.
    single expected{0.0f};
    // Repeats the search by hand. The current increment is added before it grows, so the first
    // pass adds 0.001 and the second 0.002.
    single q_step = second_stage_start;
    for (int pass = 0; pass < 100043; ++pass) {
        // The sum is formed in double and rounded to float on every pass; that repeated rounding
        // is part of the expected value.
        expected = single{static_cast<float>(static_cast<double>(expected.value) + q_step.value)};
        q_step = single{static_cast<float>(static_cast<double>(q_step.value) + 0.001)};
    }
    EXPECT_EQ(searched.value, expected.value);
    // Ties the pass count to the bound: after 100043 increments the step is the same first value
    // above it that the QStep test finds.
    EXPECT_EQ(q_step.value, 100.00067138671875f);
}

// The exit test runs before the addition: it fails at 1, 1.001 and 1.003 and holds at 1.006. With
// the addition first, three passes would do; if the exiting pass still added its 0.004, the result
// would be 1.010.
TEST(GrowingStepSearch, LeavesInThePassWhoseExitTestHoldsWithoutGrowingAgain) {
    single searched{1.0f};
    const int passes = growing_step_search(searched, [&] { return searched.value > 1.005f; });
    // 1 -> 1.001 -> 1.003 -> 1.006: the fourth pass exits, overshooting 1.005.
    EXPECT_EQ(passes, 4);
    EXPECT_FLOAT_EQ(searched.value, 1.006f);
}

// Where a constant's width shows in a stored value: pi is the double, so 1 ohm at 3.5 MHz is
// 0.045472842 uH and 1e6 / 9 ohms at 3.5 MHz is 5052.5381 pF (with the single pi, one step lower
// each). The widths of the step increment and of the second-stage start change no q_step value
// below the bound; the QStep and GrowingStepSearch tests pin the sequence of values they make.
TEST(Constants, PiIsTheDoubleInEveryTwoPiDivision) {
    const single f_mhz{3.5f};
    const single inductance = single{1.0f} / two / pi / f_mhz;
    // Compared exactly, since the single pi would move the result by one float step, which
    // EXPECT_FLOAT_EQ would accept.
    EXPECT_EQ(inductance.value, 0.04547284170985222f);
    const single capacitance = mega / single{9.0f} / two / pi / f_mhz;
    EXPECT_EQ(capacitance.value, 5052.5380859375f);
}

// The quotient is formed in double and rounded when stored, which gives the same float as dividing
// in single precision.
TEST(Store, RoundsToNearestSingle) {
    const single stored = wide{1.0} / wide{3.0};
    EXPECT_EQ(stored.value, 1.0f / 3.0f);
    EXPECT_EQ(single{wide{0.1}}.value, 0.1f);
}

// One operation on two operands; an empty `fault` means it must pass quietly.
struct operation_case {
    const char* name;
    char operation;
    double a;
    double b;
    std::optional<fault_kind> fault;
};

// Any character other than '+', '-' and '*' divides. The test discards the result, as only the
// fault counts.
double apply(char operation, wide a, wide b) {
    switch (operation) {
    case '+':
        return evaluate(a + b);
    case '-':
        return evaluate(a - b);
    case '*':
        return evaluate(a * b);
    default:
        return evaluate(a / b);
    }
}

// Zero over zero is a domain fault, not a division by zero. An infinite result is a fault only if
// it arises from finite operands: largest / 0.5 overflows, infinity / 0 does not. A NaN operand
// silences the operation even over zero, and underflow to 0 is quiet.
TEST(Operations, RaiseTheFaultsOfIeeeArithmeticAndNothingElse) {
    const operation_case cases[] = {
        {"zero over zero", '/', 0.0, 0.0, fault_kind::domain},
        {"infinity minus infinity", '-', infinity, infinity, fault_kind::domain},
        {"infinity plus minus infinity", '+', infinity, -infinity, fault_kind::domain},
        {"zero times infinity", '*', 0.0, -infinity, fault_kind::domain},
        {"infinity over infinity", '/', infinity, -infinity, fault_kind::domain},
        {"finite over zero", '/', 1.0, 0.0, fault_kind::divide_by_zero},
        {"negative over minus zero", '/', -1e-300, -0.0, fault_kind::divide_by_zero},
        {"product too large", '*', largest, 2.0, fault_kind::overflow},
        {"sum too large", '+', largest, largest, fault_kind::overflow},
        {"difference too large", '-', -largest, largest, fault_kind::overflow},
        {"quotient too large", '/', largest, 0.5, fault_kind::overflow},
        {"NaN operand", '+', nan_value, 1.0, std::nullopt},
        {"NaN times infinity", '*', nan_value, infinity, std::nullopt},
        {"NaN over zero", '/', nan_value, 0.0, std::nullopt},
        {"infinity plus finite", '+', infinity, 1.0, std::nullopt},
        {"infinity over zero", '/', infinity, 0.0, std::nullopt},
        {"infinity over finite", '/', -infinity, 3.0, std::nullopt},
        {"finite over infinity", '/', 1.0, infinity, std::nullopt},
        {"underflow", '*', 1e-300, 1e-300, std::nullopt},
    };
    for (const operation_case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fault = fault_of([&] { apply(c.operation, wide{c.a}, wide{c.b}); });
        // Presence must agree before the kinds are compared: it makes dereferencing `c.fault`
        // below valid. A mismatch ends the whole test, so later rows do not run.
        ASSERT_EQ(fault.has_value(), c.fault.has_value());
        if (fault) {
            EXPECT_EQ(fault->kind, *c.fault);
        }
    }
}

// A whole chain behind a plain function pointer, built and evaluated within one call; its lambdas
// therefore capture nothing.
struct chain_case {
    const char* name;
    double (*evaluate_chain)();
    std::optional<fault_kind> fault;
};

// The earliest fault decides. In 1 / 0 * 0 the later infinity * 0 would be a domain fault, yet
// divide_by_zero is expected; likewise largest * 2 / infinity is an overflow, although infinity /
// infinity alone is a domain fault.
TEST(Chains, FindTheFaultAlsoWhereItsInfinityVanishesLaterInTheChain) {
    const chain_case cases[] = {
        // The overflowed product is a divisor: the quotient alone would be a quiet 0.
        {"overflow in a divisor", [] { return evaluate(wide{1.0} / (wide{largest} * wide{2.0})); },
         fault_kind::overflow},
        {"overflow divided by an infinite leaf",
         [] { return evaluate(wide{largest} * wide{2.0} / wide{infinity}); }, fault_kind::overflow},
        {"zero over zero in a divisor",
         [] { return evaluate(wide{1.0} / (wide{0.0} / wide{0.0} + wide{1.0})); },
         fault_kind::domain},
        {"division by zero then times zero",
         [] { return evaluate(wide{1.0} / wide{0.0} * wide{0.0}); }, fault_kind::divide_by_zero},
        // Infinite leaves raise nothing, wherever they stand.
        {"an infinite leaf divides", [] { return evaluate(wide{1.0} / wide{infinity}); },
         std::nullopt},
        {"an infinite leaf in a divisor",
         [] { return evaluate(wide{1.0} / (wide{infinity} + wide{1.0})); }, std::nullopt},
        {"an infinite leaf times two", [] { return evaluate(wide{infinity} * 2); }, std::nullopt},
    };
    for (const chain_case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fault = fault_of(c.evaluate_chain);
        ASSERT_EQ(fault.has_value(), c.fault.has_value());
        if (fault) {
            EXPECT_EQ(fault->kind, *c.fault);
        }
    }
    EXPECT_EQ(evaluate(wide{1.0} / (wide{-infinity} + wide{1.0})), 0.0);
    // 1 / -infinity is -0.0, which compares equal to 0.0, so the sign needs its own check.
    EXPECT_TRUE(std::signbit(evaluate(wide{1.0} / (wide{-infinity} + wide{1.0}))));
}

TEST(Chains, BeforeAComparisonReportTheirOwnFaultFirst) {
    // The overflowed product would compare as infinity < 1, simply false, so the fault has to come
    // from the chain itself.
    const auto overflow = fault_of([] { (void)(wide{largest} * wide{2.0} < wide{1.0}); });
    ASSERT_TRUE(overflow);
    EXPECT_EQ(overflow->kind, fault_kind::overflow);
    // The left side is evaluated first.
    const auto left_first =
        fault_of([] { (void)(wide{1.0} / wide{0.0} < wide{largest} * wide{2.0}); });
    // Both sides fault, with different kinds, so the kind shows which side ran first.
    ASSERT_TRUE(left_first);
    EXPECT_EQ(left_first->kind, fault_kind::divide_by_zero);
    // An infinity compares like any number.
    EXPECT_TRUE(wide{largest} * wide{1.0} < wide{infinity} * wide{1.0});
}

TEST(Store, OverflowsOnlyForAFiniteValueBeyondTheSingleRange) {
    const auto too_large = fault_of([] {
        // An ordinary double, but above the largest float, about 3.40282347e38.
        single stored = wide{3.5e38};
        (void)stored;
    });
    ASSERT_TRUE(too_large);
    EXPECT_EQ(too_large->kind, fault_kind::overflow);
    // Just above the largest single still rounds down to it.
    EXPECT_FALSE(fault_of([] {
        // This exceeds the largest float by about 3.4e30, less than half the float spacing there
        // (about 1e31), so rounding brings it back into range.
        single stored = wide{3.4028235e38};
        (void)stored;
    }));
    // Infinities and NaNs are stored as they are; underflow is silent.
    EXPECT_FALSE(fault_of([] {
        single stored = wide{-infinity};
        (void)stored;
    }));
    EXPECT_FALSE(fault_of([] {
        single stored = wide{nan_value};
        (void)stored;
    }));
    // 1e-50 is below the smallest subnormal float, about 1.4e-45, and becomes 0.
    EXPECT_EQ(single{wide{1e-50}}.value, 0.0f);
}

// Plain floating-point comparisons with a NaN just yield false; here all four ordering operators
// must fault instead, whichever side holds the NaN.
TEST(Comparisons, WithANanOperandAreDomainFaults) {
    const wide nan_operand{nan_value};
    const wide one{1.0};
    bool (*const comparisons[])(wide, wide) = {
        [](wide a, wide b) { return a < b; },
        [](wide a, wide b) { return a > b; },
        [](wide a, wide b) { return a <= b; },
        [](wide a, wide b) { return a >= b; },
    };
    for (auto compare : comparisons) {
        for (const auto& [a, b] : {std::pair{nan_operand, one}, std::pair{one, nan_operand},
                                   std::pair{nan_operand, nan_operand}}) {
            const auto fault = fault_of([&] { compare(a, b); });
            ASSERT_TRUE(fault);
            EXPECT_EQ(fault->kind, fault_kind::domain);
            // No square root was taken, so the fault carries no error line.
            EXPECT_EQ(fault->math_error_lines, "");
        }
    }
    EXPECT_TRUE(wide{-infinity} < one);
    EXPECT_TRUE(single{-1.0f} < 0);
    EXPECT_TRUE(wide{2.0} >= wide{2.0});
    EXPECT_FALSE(wide{2.0} > wide{2.0});
}

TEST(SquareRoot, OfANegativeNumberReportsAndTheFollowingComparisonFaults) {
    // Storing the NaN root raises no fault; its error line stays pending until the comparison
    // below faults. A fault raised in between would carry the line away.
    const single root = square_root(wide{-1.0});
    EXPECT_TRUE(std::isnan(root.value));
    const auto fault = fault_of([&] { (void)(root >= wide{1.0}); });
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, fault_kind::domain);
    EXPECT_EQ(fault->math_error_lines, "sqrt: DOMAIN error\n");
    // The report went out with that fault; the next one starts clean.
    const auto next = fault_of([] { (void)evaluate(wide{1.0} / wide{0.0}); });
    ASSERT_TRUE(next);
    EXPECT_EQ(next->math_error_lines, "");
    // Compared at once, the root is reported once.
    const auto direct = fault_of([] { (void)(square_root(wide{-2.0}) + wide{1.0} < wide{1.0}); });
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->math_error_lines, "sqrt: DOMAIN error\n");
}

// The checked evaluation runs only for a chain that ends non-finite, so minus zero is taken
// there beside an infinity: it is no negative argument, reports nothing and the sum stays +inf.
TEST(SquareRoot, OfMinusZeroAndNanIsQuietOnTheCheckedPath) {
    EXPECT_EQ(evaluate(wide{infinity} + square_root(wide{-0.0})), infinity);
    EXPECT_FALSE(fault_of([] { (void)(wide{infinity} + square_root(wide{-0.0}) < wide{1.0}); }));
    EXPECT_TRUE(std::isnan(evaluate(square_root(wide{nan_value}))));
    // The fault comes from comparing a NaN. Its empty error text shows that a NaN argument is not
    // reported as a negative one.
    const auto fault = fault_of([] { (void)(square_root(wide{nan_value}) < wide{1.0}); });
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->math_error_lines, "");
    EXPECT_EQ(evaluate(square_root(wide{2.25})), 1.5);
}

TEST(AppendFormatted, AppendsToWhatIsThere) {
    std::string line = "ab";
    // The double nearest to 1e30 is not exactly 1e30, hence the digits after the zeros.
    append_formatted(line, "%.1fp", 1e30);
    EXPECT_EQ(line, "ab1000000000000000019884624838656.0p");
    // Longer than any ordinary line: seven values near the single range.
    const double large = 3.4e38;
    std::string long_line = "ab";
    // Seven fields of 41 characters and six spaces make 293 characters, too many for a 256-byte
    // buffer; all of them must arrive after the "ab".
    append_formatted(long_line, "%.1f %.1f %.1f %.1f %.1f %.1f %.1f", large, large, large, large,
                     large, large, large);
    const std::string field = "339999999999999996123846586046231871488.0";
    EXPECT_EQ(long_line, "ab" + field + " " + field + " " + field + " " + field + " " + field +
                             " " + field + " " + field);
}

} // namespace
