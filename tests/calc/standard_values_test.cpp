/*
 * Checks the E6, E12 and E24 tables and the rounding that picks from them. The tables hold whole
 * tenths, 47 standing for 4.7, and are tested first by length and by how they nest. Rounding is
 * then tried on hand-picked values near its turning points, on the standard values themselves over
 * 17 decades, and on values that have no answer, for which the result is empty.
 */
#include "calc/standard_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vellaro;

namespace {

TEST(StandardValues, SeriesTablesHaveTheirLengthAndAreGeometric) {
    EXPECT_EQ(e_series_decade(e_series::e6).size(), 6u);
    EXPECT_EQ(e_series_decade(e_series::e12).size(), 12u);
    EXPECT_EQ(e_series_decade(e_series::e24).size(), 24u);
    // Each series holds every other value of the next finer one.
    const auto e12 = e_series_decade(e_series::e12);
    const auto e24 = e_series_decade(e_series::e24);
    for (std::size_t i = 0; i < e12.size(); ++i) {
        EXPECT_EQ(e12[i], e24[2 * i]) << i;
    }
    const auto e6 = e_series_decade(e_series::e6);
    for (std::size_t i = 0; i < e6.size(); ++i) {
        EXPECT_EQ(e6[i], e12[2 * i]) << i;
    }
}

struct rounding_case {
    double value;
    e_series series;
    double expected;
};

TEST(StandardValues, NearestOnALogarithmicScale) {
    // The turning point between neighbours a and b is sqrt(a * b). For 0.861 that gives three
    // different decisions: E12 turns at sqrt(0.82 * 1.0) = 0.906 and E24 at sqrt(0.82 * 0.91) =
    // 0.864, so both go down to 0.82, while E6 turns at sqrt(0.68 * 1.0) = 0.825 and goes up to
    // 1.0.
    const rounding_case cases[] = {
        {346.1e-12, e_series::e12, 330e-12},
        {199.1e-12, e_series::e24, 200e-12},
        {0.861e-6, e_series::e12, 0.82e-6},
        {0.861e-6, e_series::e24, 0.82e-6},
        {0.861e-6, e_series::e6, 1.0e-6},
        // Linear midpoint of 10 and 15 is 12.5, the logarithmic one 12.247: 12.4 goes up.
        {12.4, e_series::e6, 15.0},
        {12.2, e_series::e6, 10.0},
        // Decade edges: 9.1 against the next decade's 10, and values just past a power of ten.
        {9.5, e_series::e24, 9.1},
        {9.6, e_series::e24, 10.0},
        {9.99, e_series::e24, 10.0},
        // sqrt(6.8 * 10) = 8.246.
        {8.2, e_series::e6, 6.8},
        {8.3, e_series::e6, 10.0},
        {1000.0, e_series::e12, 1000.0},
        {1e-12, e_series::e6, 1e-12},
        {0.99e-12, e_series::e24, 1e-12},
        {1.01e-6, e_series::e24, 1e-6},
        {5305.2e-12, e_series::e24, 5.1e-9},
        {1907269248.0e-12, e_series::e12, 1.8e-3},
    };
    for (const auto& c : cases) {
        const auto rounded = nearest_standard_value(c.value, c.series);
        ASSERT_TRUE(rounded.has_value()) << c.value;
        // The result is the double nearest the decimal standard value, not a product's neighbour.
        EXPECT_EQ(*rounded, c.expected) << c.value << " in " << e_series_name(c.series);
    }
}

TEST(StandardValues, EveryStandardValueRoundsToItself) {
    for (e_series series : {e_series::e6, e_series::e12, e_series::e24}) {
        for (int exponent = -13; exponent <= 3; ++exponent) {
            for (int tenths : e_series_decade(series)) {
                // The exponent is one less because the table is in tenths: 47 at exponent 3 is 47
                // * 100 = 4700.
                const double value = tenths * std::pow(10.0, exponent - 1);
                const auto rounded = nearest_standard_value(value, series);
                ASSERT_TRUE(rounded.has_value());
                // A ratio, not equality: pow and the product may round, so the value fed in can
                // itself be slightly off the double nearest the decimal.
                EXPECT_NEAR(*rounded / value, 1.0, 1e-15) << value;
            }
        }
    }
}

TEST(StandardValues, NoStandardValueForNonPositiveOrNonFiniteParts) {
    // NaN is false in every ordering comparison and -0.0 equals 0.0, so neither would be caught by
    // a test for "less than zero".
    for (double value : {0.0, -269.0e-12, -0.0, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(nearest_standard_value(value, e_series::e12).has_value()) << value;
    }
}

TEST(StandardValues, SeriesNames) {
    EXPECT_EQ(e_series_from_name("E6"), e_series::e6);
    EXPECT_EQ(e_series_from_name("e12"), e_series::e12);
    EXPECT_EQ(e_series_from_name("E24"), e_series::e24);
    EXPECT_FALSE(e_series_from_name("E48").has_value());
    EXPECT_FALSE(e_series_from_name("").has_value());
    // "E1" is the beginning of "E12", so a name has to match whole; the case of the letter does
    // not matter.
    EXPECT_FALSE(e_series_from_name("E1").has_value());
}

} // namespace
