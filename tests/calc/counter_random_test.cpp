/*
 * Checks the counter-based random numbers behind the part tolerances, first exactly and then by
 * their statistics. The Philox block function must give published outputs, and the uniform draw
 * must equal a second implementation written out in this test. Since a draw depends only on seed,
 * build and place, the statistical tests see the same numbers on every run and can't fail by
 * chance now and then. They check the range, mean and deviation of both distributions, and the
 * last test checks that zero tolerance changes nothing.
 */
#include "calc/counter_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace vellaro;

namespace {

// The generator's published known-answer vectors (counter, key -> output).
TEST(CounterRandom, PhiloxGivesThePublishedVectors) {
    struct vector_case {
        philox_words counter;
        std::array<std::uint32_t, 2> key;
        philox_words expected;
    };
    const vector_case cases[] = {
        {{0, 0, 0, 0}, {0, 0}, {0x6627e8d5, 0xe169c58d, 0xbc57ac4c, 0x9b00dbd8}},
        {{0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff},
         {0xffffffff, 0xffffffff},
         {0x408f276d, 0x41c83b0e, 0xa20bc7c6, 0x6d5451fd}},
        {{0x243f6a88, 0x85a308d3, 0x13198a2e, 0x03707344},
         {0xa4093822, 0x299f31d0},
         {0xd16cfe09, 0x94fdcceb, 0x5001e420, 0x24126ea1}},
    };
    for (const vector_case& c : cases) {
        EXPECT_EQ(philox_4x32_10(c.counter, c.key), c.expected) << std::hex << c.counter[0];
    }
}

// Philox-4x32-10 written out again from the paper, as one 64-bit product split in two, with the
// stream's layout: key = seed, counter = (build low, build high, place, attempt).
double reference_uniform_factor(std::uint64_t seed, std::uint64_t build, std::uint32_t place,
                                double tolerance) {
    // The 64-bit build fills two counter words: build 4097 gives 4097 and 0, build 2^32 gives 0
    // and 1. The attempt is 0 because a uniform draw needs just one.
    std::uint32_t c[4] = {std::uint32_t(build & 0xffffffffu), std::uint32_t(build >> 32), place, 0};
    std::uint32_t k0 = std::uint32_t(seed & 0xffffffffu), k1 = std::uint32_t(seed >> 32);
    for (int round = 0; round < 10; ++round) {
        const std::uint64_t a = 0xD2511F53ull * c[0], b = 0xCD9E8D57ull * c[2];
        // Collected in a separate array because each new word is made from the old ones; writing
        // into c directly would mix two rounds.
        const std::uint32_t next[4] = {std::uint32_t(b >> 32) ^ c[1] ^ k0, std::uint32_t(b),
                                       std::uint32_t(a >> 32) ^ c[3] ^ k1, std::uint32_t(a)};
        for (int i = 0; i < 4; ++i)
            c[i] = next[i];
        // Raised after the round, so the first round uses the seed itself. The sums wrap modulo
        // 2^32, which the cipher relies on.
        k0 += 0x9E3779B9u;
        k1 += 0xBB67AE85u;
    }
    // All 32 bits of c[0] and the top 21 of c[1] make a 53-bit integer, which a double holds
    // exactly, so u lies in [0, 1). With c[0] = 0x80000000 and c[1] = 0, u is 0.5.
    const double u = std::ldexp(double((std::uint64_t(c[0]) << 21) | (c[1] >> 11)), -53);
    // Maps [0, 1) onto 1 - t up to 1 + t: at a tolerance of 0.1, u = 0 gives 0.9, 0.5 gives 1 and
    // 0.75 gives 1.05.
    return 1.0 + tolerance * (2.0 * u - 1.0);
}

TEST(CounterRandom, UniformDrawIsThePureFunctionOfSeedBuildAndPlace) {
    struct draw_case {
        std::uint64_t seed;
        std::uint64_t build;
        std::uint32_t place;
    };
    // The large values reach the upper halves of seed and build: 2^40 puts 256 in the high build
    // word, and 0x123456789abcdef0 splits into the keys 0x9abcdef0 and 0x12345678.
    const draw_case cases[] = {{1, 0, 0},           {1, 0, 2},
                               {1, 4097, 1},        {0x123456789abcdef0, 7, 1},
                               {42, 1ull << 40, 0}, {0xffffffffffffffff, 0xfffffffffffffffe, 2}};
    for (const draw_case& c : cases) {
        // Equal to the last bit, so the arithmetic after the generator has to round the same way
        // too.
        EXPECT_EQ(part_draw_factor(c.seed, c.build, c.place, 0.1, tolerance_distribution::uniform),
                  reference_uniform_factor(c.seed, c.build, c.place, 0.1))
            << c.seed << " " << c.build << " " << c.place;
    }
    // Neighbouring seeds, builds and places give unrelated values.
    EXPECT_NE(part_draw_factor(1, 0, 0, 0.1, tolerance_distribution::uniform),
              part_draw_factor(2, 0, 0, 0.1, tolerance_distribution::uniform));
    // Builds 0 and 2^32 share their low word, so this fails if the high one is dropped.
    EXPECT_NE(part_draw_factor(1, 0, 0, 0.1, tolerance_distribution::uniform),
              part_draw_factor(1, 1ull << 32, 0, 0.1, tolerance_distribution::uniform));
}

struct draw_statistics {
    double mean = 0.0;
    double deviation = 0.0;
    // Starts above any deviation the tests can draw, so the first one replaces it.
    double lowest = 2.0;
    double highest = 0.0;
};

draw_statistics statistics_of(tolerance_distribution distribution, double tolerance, int count) {
    draw_statistics s;
    double sum = 0.0, sum_of_squares = 0.0;
    for (int build = 0; build < count; ++build) {
        // Only the build number moves, with seed 7 and place 1 fixed. Taking off 1 leaves the
        // relative deviation, which is centred on 0.
        const double x = part_draw_factor(7, std::uint64_t(build), 1, tolerance, distribution) - 1;
        sum += x, sum_of_squares += x * x;
        s.lowest = std::min(s.lowest, x);
        s.highest = std::max(s.highest, x);
    }
    s.mean = sum / count;
    s.deviation = std::sqrt(sum_of_squares / count - s.mean * s.mean);
    return s;
}

TEST(CounterRandom, DrawsStayWithinTheToleranceWithTheirSpread) {
    constexpr int count = 200000;
    const double tolerance = 0.05;
    // Uniform on [-t, t): standard deviation t / sqrt(3); it reaches both ends.
    const draw_statistics uniform =
        statistics_of(tolerance_distribution::uniform, tolerance, count);
    EXPECT_GE(uniform.lowest, -tolerance);
    EXPECT_LE(uniform.highest, tolerance);
    // The last 0.01 % of the tolerance at one end holds 1 draw in 20000, so about 10 of the 200000
    // are expected there.
    EXPECT_LT(uniform.lowest, -0.9999 * tolerance);
    EXPECT_GT(uniform.highest, 0.9999 * tolerance);
    const double uniform_deviation = tolerance / std::sqrt(3.0);
    // Four standard errors of the mean: 0.0289 / sqrt(200000) * 4, about 0.00026.
    EXPECT_NEAR(uniform.mean, 0.0, 4 * uniform_deviation / std::sqrt(count));
    EXPECT_NEAR(uniform.deviation, uniform_deviation, 0.01 * uniform_deviation);

    // The tolerance is 3 sigma, cut there: the cut normal's deviation is sigma times
    // sqrt(1 - 2 * 3 phi(3) / (2 Phi(3) - 1)) = 0.98658 sigma.
    const draw_statistics normal = statistics_of(tolerance_distribution::normal, tolerance, count);
    const double sigma = tolerance / 3.0;
    EXPECT_GE(normal.lowest, -tolerance);
    EXPECT_LE(normal.highest, tolerance);
    EXPECT_GT(normal.highest, 0.85 * tolerance); // out to the tail, 2.55 sigma and more
    EXPECT_NEAR(normal.mean, 0.0, 4 * sigma / std::sqrt(count));
    EXPECT_NEAR(normal.deviation, 0.98658 * sigma, 0.01 * sigma);
}

TEST(CounterRandom, ZeroToleranceIsTheNominalValue) {
    // Exactly 1 for both distributions, so a part without tolerance keeps its value to the last
    // bit.
    for (const auto distribution :
         {tolerance_distribution::uniform, tolerance_distribution::normal})
        EXPECT_EQ(part_draw_factor(3, 99, 0, 0.0, distribution), 1.0);
}

} // namespace
