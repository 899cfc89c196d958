/*
 * Turns a seed, build index and part place into a tolerance factor without keeping any state
 * between calls. The seed becomes the key and the other values the counter; ten mixing rounds give
 * four words, and pairs of words become fractions. The uniform case scales one fraction directly,
 * while the normal case turns two into a pair of candidates and raises the attempt number until
 * one fits.
 */
#include "calc/counter_random.h"

#include <cmath>
#include <numbers>

namespace vellaro {

namespace {

constexpr std::uint32_t multiplier_0 = 0xD2511F53u;
constexpr std::uint32_t multiplier_1 = 0xCD9E8D57u;
constexpr std::uint32_t key_step_0 = 0x9E3779B9u; // the golden ratio
constexpr std::uint32_t key_step_1 = 0xBB67AE85u; // sqrt(3) - 1
constexpr int attempts_of_normal_draw = 8;

// A double in [0, 1) from 53 bits of two words.
double unit_interval(std::uint32_t high, std::uint32_t low) {
    // Dropping the low 11 bits leaves 53, which a double holds exactly, so the result is at most 1
    // - 2^-53 and cannot round up to 1.
    const std::uint64_t bits = (std::uint64_t{high} << 32 | low) >> 11;
    return static_cast<double>(bits) * 0x1.0p-53;
}

philox_words counter_of(std::uint64_t build, std::uint32_t place, std::uint32_t attempt) {
    return {static_cast<std::uint32_t>(build), static_cast<std::uint32_t>(build >> 32), place,
            attempt};
}

std::array<std::uint32_t, 2> key_of(std::uint64_t seed) {
    return {static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
}

// A standard normal truncated to [-3, 3], by rejection.
double truncated_normal(std::uint64_t seed, std::uint64_t build, std::uint32_t place) {
    for (std::uint32_t attempt = 0; attempt < attempts_of_normal_draw; ++attempt) {
        const philox_words words = philox_4x32_10(counter_of(build, place, attempt), key_of(seed));
        // (0, 1]: the logarithm needs a value above zero.
        const double u1 = 1.0 - unit_interval(words[0], words[1]);
        const double u2 = unit_interval(words[2], words[3]);
        const double radius = std::sqrt(-2.0 * std::log(u1));
        const double angle = 2.0 * std::numbers::pi * u2;
        const double z0 = radius * std::cos(angle);
        if (std::abs(z0) <= 3.0) {
            return z0;
        }
        const double z1 = radius * std::sin(angle);
        if (std::abs(z1) <= 3.0) {
            return z1;
        }
    }
    return 0.0;
}

} // namespace

philox_words philox_4x32_10(philox_words counter, std::array<std::uint32_t, 2> key) {
    for (int round = 0; round < 10; ++round) {
        // The key steps before each round but the first, so round 0 uses the caller's key; the
        // sums wrap modulo 2^32.
        if (round > 0) {
            key[0] += key_step_0;
            key[1] += key_step_1;
        }
        const std::uint64_t product_0 = std::uint64_t{multiplier_0} * counter[0];
        const std::uint64_t product_1 = std::uint64_t{multiplier_1} * counter[2];
        const auto high_0 = static_cast<std::uint32_t>(product_0 >> 32);
        const auto high_1 = static_cast<std::uint32_t>(product_1 >> 32);
        // All four new words are computed from the old counter before the assignment replaces it.
        counter = {high_1 ^ counter[1] ^ key[0], static_cast<std::uint32_t>(product_1),
                   high_0 ^ counter[3] ^ key[1], static_cast<std::uint32_t>(product_0)};
    }
    return counter;
}

double part_draw_factor(std::uint64_t seed, std::uint64_t build, std::uint32_t place,
                        double tolerance, tolerance_distribution distribution) {
    if (distribution == tolerance_distribution::normal) {
        return 1.0 + tolerance * truncated_normal(seed, build, place) / 3.0;
    }
    // Attempt is fixed at 0 because a uniform draw is never rejected. With tolerance 0.05, a
    // fraction of 0.75 gives 1 + 0.05 * 0.5 = 1.025.
    const philox_words words = philox_4x32_10(counter_of(build, place, 0), key_of(seed));
    return 1.0 + tolerance * (2.0 * unit_interval(words[0], words[1]) - 1.0);
}

} // namespace vellaro
