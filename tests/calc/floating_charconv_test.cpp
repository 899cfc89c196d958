// The page's stand-ins for the floating-point <charconv> against the desktop library's own: the
// same characters for every value the report can print, and the same reading of its texts.
#include "calc/floating_charconv.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

using namespace vellaro;

namespace {

// The overload without a format writes the fewest digits that read back to the same value. It adds
// no terminator, so the string is cut at result.ptr; 64 characters are ample, as a double needs at
// most 24.
template <typename Float> std::string standard_text(Float value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// Stays a template so that a float is formatted as a float: widened to double first, 0.1f would
// need 0.10000000149011612 to read back exactly.
template <typename Float> std::string replacement_text(Float value) {
    std::array<char, 64> buffer{};
    const auto result =
        floating_charconv::to_chars_shortest(buffer.data(), buffer.data() + buffer.size(), value);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer.data(), result.ptr);
}

// Several values sit where the notation changes. The standard takes the shorter of fixed and
// scientific, and fixed on a tie: 100 stays "100", 0.0001 becomes "1e-04", and 1200000 ties with
// "1.2e+06" at seven characters and stays fixed.
const double chosen_values[] = {0.0,
                                -0.0,
                                1.0,
                                14.0,
                                0.1,
                                346.1e-12,
                                0.861e-6,
                                1e22,
                                1e21,
                                123456789012345680000.0,
                                1200000.0,
                                1e-5,
                                0.0001,
                                5e-324,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                -2.5,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                100.0,
                                1e16,
                                1.7320508075688772};

TEST(FloatingCharconv, ShortestDoublesAsTheStandardLibrary) {
    for (double value : chosen_values) {
        EXPECT_EQ(replacement_text(value), standard_text(value)) << value;
    }
    std::mt19937_64 random(20261220);
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns reach the whole exponent range, subnormals included, which random
        // numbers drawn evenly from an interval would hardly do.
        const double value = std::bit_cast<double>(random());
        if (!std::isnan(value)) {
            ASSERT_EQ(replacement_text(value), standard_text(value)) << value;
        }
        // Values of printed size: a few digits at the report's scales.
        const double printed = static_cast<double>(random() % 100000) *
                               std::pow(10.0, static_cast<int>(random() % 40) - 20);
        // The exponent runs from -20 to 19. The remainder is cast to int before 20 is taken off,
        // since the unsigned subtraction would wrap.
        ASSERT_EQ(replacement_text(printed), standard_text(printed)) << printed;
    }
}

TEST(FloatingCharconv, ShortestFloatsAsTheStandardLibrary) {
    for (double chosen : chosen_values) {
        const auto value = static_cast<float>(chosen);
        EXPECT_EQ(replacement_text(value), standard_text(value)) << value;
    }
    std::mt19937 random(14);
    for (int i = 0; i < 20000; ++i) {
        // The generator's result type may be wider than 32 bits, and bit_cast needs both sides to
        // be the same size, hence the narrowing first.
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isnan(value)) {
            ASSERT_EQ(replacement_text(value), standard_text(value)) << value;
        }
    }
}

TEST(FloatingCharconv, ScientificWithPrecisionAsTheStandardLibrary) {
    // 9.96e-7 tests the carry: at precision 1 the digits round up to 10.0, so the text must become
    // "1.0e-06" with the exponent raised.
    for (double value : {8.2e-7, 3.3e-10, 1e-6, 9.96e-7, 0.0, 4.7e-12, 1234.5}) {
        for (int precision : {0, 1, 2, 6}) {
            std::array<char, 64> expected{};
            std::array<char, 64> actual{};
            const auto want = std::to_chars(expected.data(), expected.data() + expected.size(),
                                            value, std::chars_format::scientific, precision);
            const auto got = floating_charconv::to_chars_scientific(
                actual.data(), actual.data() + actual.size(), value, precision);
            EXPECT_EQ(std::string(actual.data(), got.ptr), std::string(expected.data(), want.ptr))
                << value << " at " << precision;
        }
    }
}

TEST(FloatingCharconv, ReadsAsTheStandardLibrary) {
    // Covers the rules of from_chars that differ from strtod: no leading space or plus sign, and
    // no hexadecimal prefix, so "0x1p3" reads as 0 and stops at the x. An exponent without digits
    // is left unread: "1e" gives 1 and stops at the e.
    const char* texts[] = {
        "346.1e-12", "5.03",  "-0.861e-6", "1e400", "abc",   "+1",    ".5",     "5.",    "1e",
        "1e+",       "inf",   "-Infinity", "nan",   "0x1p3", " 1",    "2.5x",   "-",     "1e-400",
        "00012",     "1.5E3", "..5",       "",      "-.e1",  "7e-3z", "5e-324", "0e-500"};
    for (std::string_view text : texts) {
        // None of the texts reads as -1, so a reader that reports success without storing a value
        // is caught.
        double expected = -1.0;
        double actual = -1.0;
        const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
        const auto got =
            floating_charconv::from_chars_general(text.data(), text.data() + text.size(), actual);
        EXPECT_EQ(got.ec, want.ec) << text;
        EXPECT_EQ(got.ptr - text.data(), want.ptr - text.data()) << text;
        // The error code and stopping place are compared for each text, the value only after a
        // successful read. NaN is left out because it never equals itself.
        if (want.ec == std::errc() && !std::isnan(expected)) {
            EXPECT_EQ(actual, expected) << text;
        }
    }
}

// The shortest text, "3.461e-10", takes nine characters and cannot fit in three.
TEST(FloatingCharconv, TooSmallABufferIsReported) {
    std::array<char, 3> buffer{};
    const auto result = floating_charconv::to_chars_shortest(
        buffer.data(), buffer.data() + buffer.size(), 346.1e-12);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
}

} // namespace
