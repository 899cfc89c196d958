/*
 * Runs the four network designs on fixed inputs and holds their printed lines, rows, search counts
 * and faults against literal expected values. The line and fault tests go through run_designs,
 * which flattens a run into lines, places and an optional fault; the search tests call the Q
 * searches directly to pin down the numbers behind those lines. A faulted run holds entries only
 * for networks that had started, so the fault is checked before any line is read.
 */
#include "calc/searches.h"
#include "design_run.h"

#include <gtest/gtest.h>
#include <optional>

#include <cmath>
#include <limits>

using namespace vellaro;

namespace {

struct inputs {
    float f_mhz, r1, r2, q_target;
};

std::string describe(const inputs& in) {
    return ::testing::PrintToString(in.f_mhz) + ", " + ::testing::PrintToString(in.r1) + ", " +
           ::testing::PrintToString(in.r2) + ", " + ::testing::PrintToString(in.q_target);
}

// The size test must come first: sizes are unsigned, so for a text shorter than `end` the
// subtraction would wrap to a huge position and compare would throw std::out_of_range.
bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct line_case {
    inputs in;
    int network; // 1 to 4
    const char* expected;
    bool whole_line; // false: the line only has to end with `expected`
};

TEST(Designs, PrintTheWorkedExamplesToTheLastDigit) {
    // For a positive target, networks 3 and 4 settle no lower than sqrt(r2/r1 - 1): for 5 to 50
    // that is 3, so a target of 0.5 prints 3.00 and 3.06. The targets 1.7320508f and 1.7320509f
    // are neighbouring floats on either side of sqrt(200/50 - 1). The lower prints "through C31";
    // the upper leaves C31 a reactance of 50 * 1.19e-7, about 5.96e-6 ohm, which at 14 MHz is the
    // 1907269248.0 pF expected here.
    const line_case cases[] = {
        {{14, 50, 200, 5}, 1, "L11=0.861u     C11=346.1p     C12=199.1p     (Q=5.03)", true},
        {{14, 50, 200, 5}, 2, "C21=85.5p     L21=2.009u     L22=3.501u     (Q=5.07)", true},
        {{14, 50, 200, 5}, 3, "L31=2.842u     C31=69.6p     C32=98.5p     (Q=5.00)", true},
        {{14, 50, 200, 5}, 4, "C41=131.3p     C42=185.8p     L41=0.455u     (Q=5.00)", true},
        {{3.5, 50, 600, 10}, 1, "L11=4.253u     C11=1903.5p     C12=604.3p     (Q=10.07)", true},
        {{3.5, 50, 600, 10}, 2, "C21=142.5p     L21=18.035u     L22=56.750u     (Q=10.01)", true},
        {{1.8, 5, 50, 0.5}, 1, "L11=1.337u     C11=425.5p     C12=5306.9p     (Q=3.03)", true},
        {{1.8, 5, 50, 0.5}, 2, "C21=5305.2p     L21=1.326u     L22=0.000u     (Q=3.00)", true},
        {{1.8, 5, 50, 0.5}, 3, "L31=1.326u     through C31   C32=5305.2p     (Q=3.00)", true},
        {{1.8, 5, 50, 0.5}, 4, "C41=5894.6p     C42=99.0p     L41=1.447u     (Q=3.06)", true},
        {{28, 50, 51, 1}, 1, "(Q=1.02)", false},
        {{28, 50, 51, 1}, 2, "(Q=1.02)", false},
        {{10, 50, 200, 150}, 1, "(Q=150.11)", false},
        {{10, 50, 200, 150}, 2, "(Q=150.27)", false},
        {{14, 50, 200, 10000000}, 1, "(Q=7503940.00)", false},
        {{14, 50, 200, 10000000}, 2, "(Q=10000155.75)", false},
        {{7.1f, 12.5, 50, 2}, 3, "L31=0.560u     C31=6692.7p     C32=776.5p     (Q=2.00)", true},
        {{7.1f, 12.5, 50, 2}, 4, "C41=1035.4p     C42=120.1p     L41=0.560u     (Q=2.00)", true},
        {{50, 50, 200, 1.7320508f}, 3, "through C31   C32=27.6p     (Q=1.73)", false},
        {{50, 50, 200, 1.7320508f}, 4, "C42=0.0p     L41=0.367u     (Q=1.73)", false},
        {{3.7f, 10, 4000, 3}, 3, "through C31   C32=214.8p     (Q=19.97)", false},
        {{3.7f, 10, 4000, 3}, 4, "(Q=20.02)", false},
        {{14, 50, 200, 1.7320509f},
         3,
         "L31=0.985u     C31=1907269248.0p     C32=98.5p     (Q=1.73)",
         true},
        {{14, 50, 200, -3}, 4, "C41=131.3p     C42=-269.0p     L41=-0.758u     (Q=-3.00)", true},
        // R2/R1 - 1 a perfect square and Q its root: the T network's first pass reaches the
        // wanted Q exactly and stops there, with no series inductance at R2.
        {{14, 50, 100, 1}, 2, "C21=113.7p     L21=0.568u     L22=0.000u     (Q=1.00)", true},
        {{7, 50, 500, 3}, 2, "C21=136.4p     L21=3.410u     L22=0.000u     (Q=3.00)", true},
    };
    for (const line_case& c : cases) {
        SCOPED_TRACE(describe(c.in) + ", network " + std::to_string(c.network));
        const screen_lines run = run_designs(c.in.f_mhz, c.in.r1, c.in.r2, c.in.q_target);
        // A fault can leave fewer than four lines, so the index below holds only once a fault is
        // ruled out.
        ASSERT_FALSE(run.fault);
        const std::string line = run.lines.at(c.network - 1);
        if (c.whole_line) {
            EXPECT_EQ(line, c.expected);
        } else {
            EXPECT_TRUE(ends_with(line, c.expected)) << line;
        }
    }
}

TEST(Designs, PlaceTheirLinesOnEveryOtherRowFrom18) {
    const design_run run = run_four_designs(14, 50, 200, 5);
    ASSERT_FALSE(run.fault);
    ASSERT_EQ(run.designs.size(), 4u);
    const char* const expected[] = {
        "L11=0.861u     C11=346.1p     C12=199.1p     (Q=5.03)",
        "C21=85.5p     L21=2.009u     L22=3.501u     (Q=5.07)",
        "L31=2.842u     C31=69.6p     C32=98.5p     (Q=5.00)",
        "C41=131.3p     C42=185.8p     L41=0.455u     (Q=5.00)",
    };
    for (std::size_t i = 0; i < run.designs.size(); ++i) {
        EXPECT_EQ(run.designs[i].line, expected[i]);
        // Networks 1 to 4 stand on rows 18, 20, 22 and 24.
        EXPECT_EQ(run.designs[i].row, 18 + 2 * static_cast<int>(i));
        EXPECT_EQ(run.designs[i].column, 10);
    }
}

// The resistances a and b are in the order the search takes them: r1, r2 for network 1 and swapped
// for network 2.
struct split_case {
    float a, b, q_target;
    int stage1_steps;
    int stage2_passes;
    // Not checked where nothing independent gives the value; 0 is a value (q1 + q2 = target).
    std::optional<float> q2, q1;
};

TEST(SplitQSearch, StopsWhereTheDriftingStepsTakeIt) {
    // Stage 1 counts steps of about 0.001 until q2 passes sqrt(b/a - 1): 1733 steps for 200/50,
    // whose root is 1.73205, and none when b is below a. The stage 2 values fit increases that
    // grow by 0.001 each pass: 60 passes hold 59 of them, adding 1.770 to 1.733 for 3.503. At the
    // bound q2 + q1 is 5002660 + 2501280 = 7503940, the Q network 1 prints for a target of
    // 10000000.
    const split_case cases[] = {
        // Network 1 then network 2 of 14, 50, 200, 5.
        {50, 200, 5, 1733, 60, 3.503025f, 1.522431f},
        {200, 50, 5, 0, 56, 1.540000f, 3.533609f},
        // A target below the smallest reachable Q: stage 1 ends at the drifted 3.000965.
        {5, 50, 0.5, 3001, 1, 3.000965f, std::nullopt},
        {50, 51, 1, 142, 28, std::nullopt, std::nullopt},
        // Runs to the bound: q1 belongs to the q2 before the last increase (5002560).
        {50, 200, 10000000, 1733, 100043, 5002660.0f, 2501280.0f},
        {200, 50, 10000000, 0, 81663, std::nullopt, std::nullopt},
        // Network 2 of 14, 50, 100, 1 and of 7, 50, 500, 3: q1 + q2 equals the target in the
        // first pass, which is the exit (reaching the target is enough, passing it is not needed).
        {100, 50, 1, 0, 1, 0.0f, 1.0f},
        {500, 50, 3, 0, 1, 0.0f, 3.0f},
    };
    for (const split_case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.a) + ", " + ::testing::PrintToString(c.b) + ", " +
                     ::testing::PrintToString(c.q_target));
        const split_q found = split_q_search(single{c.a}, single{c.b}, single{c.q_target});
        EXPECT_EQ(found.stage1_steps, c.stage1_steps);
        EXPECT_EQ(found.stage2_passes, c.stage2_passes);
        if (c.q2) {
            // The tolerance is absolute up to 1 and relative above it, because float spacing grows
            // with the value: 0.5e-6 at 0, about 2.5 at 5002660.
            EXPECT_NEAR(found.q2.value, *c.q2, 0.5e-6 * std::max(1.0f, *c.q2));
        }
        if (c.q1) {
            EXPECT_NEAR(found.q1.value, *c.q1, 0.5e-6 * std::max(1.0f, *c.q1));
        }
    }
    // Stage 1 of 50/51 stops at 0.142, as its steps counted.
    single q_step{0.0f};
    // Steps one by one instead of multiplying, because each addition rounds and the error piles
    // up: 3001 steps reach 3.000965 in the table above, not 3.001.
    for (int step = 0; step < 142; ++step)
        step_q(q_step);
    EXPECT_NEAR(q_step.value, 0.142f, 0.5e-6);
    // The exact q1 of the run to the bound is that of the q2 before it.
    const split_q bound = split_q_search(single{50}, single{200}, single{10000000});
    const single previous_q2{5002560.0f};
    // Worked in `single` and in this order of operations because the check below wants exact
    // equality; regrouping the terms could change the last bit.
    const single q1 = square_root((previous_q2 * previous_q2 + 1) * single{50} / single{200} - 1);
    EXPECT_EQ(bound.q1.value, q1.value);
}

// The search is handed q_min, so each case supplies sqrt(r2/r1 - 1) itself, such as 3 for 5 to 50.
// A q4_tolerance of 0 demands the exact float.
struct shunt_case {
    float r1, r2, q_target, q_min;
    int passes;
    float q4;
    float q4_tolerance;
};

TEST(ShuntQSearch, OvershootsWhenTheTargetIsBelowTheFixedQ) {
    // The counts fit increases of 0.001, 0.002 and so on, one between passes: from 0.5, 72 passes
    // hold 71 increases, 0.001 * 71 * 72 / 2 = 2.556, and end at 3.056, the first sum above 3.
    // Because the steps grow, a search starting far below q_min can pass it by more than one
    // starting close.
    const shunt_case cases[] = {
        {50, 200, 5, 1.732051f, 1, 5.0f, 0.0f},
        {5, 50, 0.5, 3.0f, 72, 3.055999f, 0.5e-6f},
        // Equal reactances do not count as greater: one more pass.
        {50, 200, 1.7320508f, 1.7320508f, 2, 1.733051f, 0.5e-6f},
        {10, 4000, 3, 19.974985f, 185, 20.02f, 0.005f}, // printed as 20.02
        // A negative target: the negative x_shunt is below x_shunt_min at once.
        {50, 200, -3, 1.732051f, 1, -3.0f, 0.0f},
    };
    for (const shunt_case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.q_target));
        const shunt_q found =
            shunt_q_search(single{c.r1}, single{c.r2}, single{c.q_target}, single{c.q_min});
        EXPECT_EQ(found.passes, c.passes);
        EXPECT_NEAR(found.q4.value, c.q4, c.q4_tolerance);
    }
}

// The return value is sqrt(r2/r1 - 1), not the target passed in: sqrt(3) for 50 to 200 and
// sqrt(399) for 10 to 4000.
TEST(SeriesLNetwork, ReturnsTheFixedQOfThePlainLNetwork) {
    network_design design;
    EXPECT_NEAR(design_series_l_network(14, 50, 200, 5, design), 1.732051f, 0.5e-6);
    network_design large_ratio;
    EXPECT_FLOAT_EQ(design_series_l_network(3.7f, 10, 4000, 3, large_ratio), 19.974985f);
}

constexpr float nan_input = std::numeric_limits<float>::quiet_NaN();
constexpr float infinite_input = std::numeric_limits<float>::infinity();

struct fault_case {
    const char* name;
    inputs in;
    int faulting_network;
    fault_kind kind;
    const char* math_error_lines;
    const char* partial_line; // what the faulting network had appended
};

TEST(Designs, FaultWhereTheArithmeticFails) {
    // The cases keep c_str() pointers into this string, so it must outlive them and stay
    // unchanged.
    const std::string sqrt_line = "sqrt: DOMAIN error\n";
    // With r1 = 0 or r2 infinite, (q2 * q2 + 1) * r1 / r2 - 1 is -1 for any finite q2, so network
    // 1 takes the root of a negative number. With -50 and -20 it is network 3 that fails, on
    // -20/-50 - 1 = -0.6. In the last case C31 would be the 1907269248 pF of 14 MHz scaled by
    // 14/1e-30, about 2.7e40, beyond the single maximum of 3.4e38.
    const fault_case cases[] = {
        {"zero frequency", {0, 50, 200, 5}, 1, fault_kind::divide_by_zero, "", ""},
        // q1 is exactly 0 here (r2/r1 = 5.96875^2 + 1), so C11 is 0/0.
        {"zero frequency, zero numerator",
         {0, 1, 36.6259765625f, 1},
         1,
         fault_kind::domain,
         "",
         ""},
        {"zero r1", {14, 0, 200, 5}, 1, fault_kind::domain, sqrt_line.c_str(), ""},
        {"negative r1", {14, -5, 200, 5}, 1, fault_kind::domain, sqrt_line.c_str(), ""},
        {"ratio above 10001.13",
         {14, 1, 10001.2f, 5},
         1,
         fault_kind::domain,
         sqrt_line.c_str(),
         ""},
        {"infinite r2", {14, 50, infinite_input, 5}, 1, fault_kind::domain, sqrt_line.c_str(), ""},
        {"both negative", {14, -50, -20, 5}, 3, fault_kind::domain, sqrt_line.c_str(), ""},
        {"negative r1, zero r2", {14, -5, 0, 5}, 1, fault_kind::divide_by_zero, "", ""},
        {"zero Q", {14, 50, 200, 0}, 4, fault_kind::divide_by_zero, "", ""},
        {"NaN Q", {14, 50, 200, nan_input}, 1, fault_kind::domain, "", ""},
        {"NaN r2", {14, 50, nan_input, 5}, 1, fault_kind::domain, "", ""},
        {"tiny frequency", {1e-38f, 50, 200, 5}, 1, fault_kind::overflow, "", ""},
        // C31 overflows after the L31 part of the line is written.
        {"C31 beyond the single range",
         {1e-30f, 50, 200, 1.7320509f},
         3,
         fault_kind::overflow,
         "",
         "L31=13783223188477604366097674403840.000u     "},
    };
    for (const fault_case& c : cases) {
        SCOPED_TRACE(c.name);
        const screen_lines run = run_designs(c.in.f_mhz, c.in.r1, c.in.r2, c.in.q_target);
        ASSERT_TRUE(run.fault);
        EXPECT_EQ(run.fault->kind, c.kind);
        EXPECT_EQ(run.fault->math_error_lines, c.math_error_lines);
        // The run stops at the network that faults, which still leaves an entry, so the line count
        // names it. This also keeps back() off an empty vector.
        ASSERT_EQ(static_cast<int>(run.lines.size()), c.faulting_network);
        EXPECT_EQ(run.lines.back(), c.partial_line);
        // A line begun before the fault keeps its place; one never begun has none.
        EXPECT_EQ(run.rows.back() != 0, !std::string(c.partial_line).empty());
    }
}

// Frequency has no part in the Q reached, so -14 MHz flips the sign of each part while Q stays at
// 5.03.
TEST(Designs, WithoutAFaultPrintNegativeValuesAsTheyCome) {
    const screen_lines negative_frequency = run_designs(-14, 50, 200, 5);
    ASSERT_FALSE(negative_frequency.fault);
    EXPECT_EQ(negative_frequency.lines[0],
              "L11=-0.861u     C11=-346.1p     C12=-199.1p     (Q=5.03)");
    const screen_lines negative_q = run_designs(14, 50, 200, -3);
    EXPECT_FALSE(negative_q.fault);
    // A NaN frequency meets no comparison: it passes quietly into the values.
    const screen_lines nan_frequency = run_designs(nan_input, 50, 200, 5);
    ASSERT_FALSE(nan_frequency.fault);
    EXPECT_NE(nan_frequency.lines[0].find("nan"), std::string::npos);
}

// The order is fixed: sqrt's own line if there is one, then the floating point error with its
// kind, then the termination line.
TEST(FaultErrorText, IsWhatTheErrorStreamReceives) {
    const screen_lines run = run_designs(14, -5, 200, 5);
    ASSERT_TRUE(run.fault);
    EXPECT_EQ(fault_error_text(*run.fault),
              "sqrt: DOMAIN error\nFloating point error: Domain.\nAbnormal program termination\n");
    const screen_lines zero_q = run_designs(14, 50, 200, 0);
    ASSERT_TRUE(zero_q.fault);
    EXPECT_EQ(fault_error_text(*zero_q.fault),
              "Floating point error: Divide by 0.\nAbnormal program termination\n");
    const screen_lines tiny = run_designs(1e-38f, 50, 200, 5);
    ASSERT_TRUE(tiny.fault);
    EXPECT_EQ(fault_error_text(*tiny.fault),
              "Floating point error: Overflow.\nAbnormal program termination\n");
}

} // namespace
