// The designs' numbers as printf's "%.*f" writes them, the C library being the reference: the
// half-way cases that printf rounds to even, signs and zeros, the largest values, and random
// singles and doubles at the decimals the lines use.
#include "calc/design_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using namespace vellaro;

namespace {

std::string printf_fixed(double value, int decimals) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void expect_as_printf(double value, int decimals) {
    ASSERT_EQ(fixed_decimals(value, decimals), printf_fixed(value, decimals))
        << value << " with " << decimals << " decimals";
}

TEST(FixedDecimals, WritesWhatPrintfWrites) {
    const double cases[] = {0.0,
                            -0.0,
                            0.25,
                            -0.25,
                            0.05,
                            -0.04,
                            1e-30,
                            0.0005,
                            999.95,
                            double(std::numeric_limits<float>::max()),
                            double(std::numeric_limits<float>::denorm_min()),
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(),
                            -std::numeric_limits<double>::quiet_NaN()};
    for (const double value : cases) {
        for (const int decimals : {1, 2, 3}) {
            expect_as_printf(value, decimals);
        }
    }
}

// Exactly half-way between two printed numbers: an odd multiple of 2^-(decimals + 1).
TEST(FixedDecimals, RoundsHalfWayCasesAsPrintf) {
    for (const int decimals : {1, 2, 3}) {
        for (int odd = 1; odd < 200001; odd += 2) {
            expect_as_printf(std::ldexp(double(odd), -(decimals + 1)), decimals);
            expect_as_printf(-std::ldexp(double(odd), -(decimals + 1)), decimals);
        }
    }
}

TEST(FixedDecimals, RandomSinglesAndDoubles) {
    std::mt19937_64 random(25);
    for (int i = 0; i < 200000; ++i) {
        // Singles of every exponent, as the parts are stored; doubles of ordinary size, as a Q.
        const auto bits = static_cast<std::uint32_t>(random());
        float single = 0.0f;
        std::memcpy(&single, &bits, sizeof single);
        if (std::isfinite(single)) {
            expect_as_printf(double(single), 1);
            expect_as_printf(double(single), 3);
        }
        const double q = std::ldexp(double(random() >> 11), -int(random() % 60));
        expect_as_printf(q, 2);
    }
}

} // namespace
