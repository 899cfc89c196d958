// Where the searches and comparisons skip a check, the result is still the checked one: a
// store that cannot fault, a side whose only fault shows as a NaN.
#include "calc/fault_of.h"
#include "calc/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace vellaro;

namespace {

TEST(GrowingStepSearch, GrowsAnySingleWithoutFaultFromItsOwnSteps) {
    constexpr float largest_single = std::numeric_limits<float>::max();
    const struct {
        const char* name;
        float start;
        float end;
    } cases[] = {
        // Steps below the bound are far below half a unit in the last place of the largest
        // single: it stays the largest single and never overflows.
        {"largest single", largest_single, largest_single},
        {"most negative single", -largest_single, -largest_single},
        {"infinity", std::numeric_limits<float>::infinity(),
         std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        single searched{c.start};
        int passes = 0;
        ASSERT_FALSE(
            fault_of([&] { passes = growing_step_search(searched, [] { return false; }); }));
        EXPECT_EQ(passes, 100043);
        EXPECT_EQ(searched.value, c.end);
    }
    single searched{std::numeric_limits<float>::quiet_NaN()};
    ASSERT_FALSE(fault_of([&] { growing_step_search(searched, [] { return false; }); }));
    EXPECT_TRUE(std::isnan(searched.value));
    single q_step{largest_single};
    step_q(q_step);
    EXPECT_EQ(q_step.value, largest_single);
}

// The outcome of a comparison: whether it holds, or nothing for a domain fault.
template <typename comparison> std::optional<bool> outcome(comparison compare) {
    std::optional<bool> holds;
    const auto fault = fault_of([&] { holds = compare(); });
    if (fault) {
        EXPECT_EQ(fault->kind, fault_kind::domain);
        return std::nullopt;
    }
    return holds;
}

TEST(Comparisons, OfSumsOfSinglesDecideOrFaultLikeTheirValues) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float big = std::numeric_limits<float>::max();
    constexpr std::optional<bool> domain_fault;
    const struct {
        const char* name;
        float x, y, limit;
        std::optional<bool> sum_at_least;     // x + y >= limit
        std::optional<bool> difference_below; // x - y < limit
    } cases[] = {
        {"both hold", 2.0f, 1.0f, 3.0f, true, true},
        {"neither holds", 1.0f, -1.0f, 0.5f, false, false},
        // Beyond the single range in the wide format, and still a number.
        {"largest singles", big, big, big, true, true},
        {"infinite part", inf, 1.0f, big, true, false},
        {"minus infinite part", -inf, 1.0f, 0.0f, false, true},
        {"infinity minus infinity", inf, inf, 0.0f, true, domain_fault},
        {"infinity plus minus infinity", inf, -inf, 0.0f, domain_fault, false},
        {"NaN part", nan, 1.0f, 0.0f, domain_fault, domain_fault},
        {"NaN limit", 1.0f, 1.0f, nan, domain_fault, domain_fault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const single x{c.x}, y{c.y}, limit{c.limit};
        EXPECT_EQ(outcome([&] { return x + y >= limit; }), c.sum_at_least);
        EXPECT_EQ(outcome([&] { return x - y < limit; }), c.difference_below);
    }
}

} // namespace
