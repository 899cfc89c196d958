#include "app/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

using namespace vellaro;

namespace {

// What printf writes, the sign of a negative zero dropped: the text the sweep's table has always
// had.
std::string printf_text(const char* format, int precision, double value) {
    char text[512];
    std::snprintf(text, sizeof text, format, precision, value);
    std::string out = text;
    if (out.starts_with('-') && out.find_first_not_of("-0.") == std::string::npos) {
        out.erase(0, 1);
    }
    return out;
}

// Ties, values rounding to zero from either side, the single range's ends, a double's, and what
// is not a number.
const double figures[] = {0.0,
                          -0.0,
                          -0.004,
                          -0.005,
                          0.125,
                          2.675,
                          1.0005,
                          -1e-7,
                          14.0,
                          999999.5,
                          1234567.0,
                          0.0001234565,
                          3e38,
                          -3.4028234663852886e38,
                          1e300,
                          std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};

// Every figure whole, however long: a VSWR near the single range has some 80 digits.
TEST(NumberText, FixedAndGeneralFiguresAreThoseOfPrintf) {
    for (const double value : figures) {
        for (const int precision : {1, 2, 3, 4, 6}) {
            std::string fixed = "x";
            append_fixed(fixed, value, precision);
            EXPECT_EQ(fixed, "x" + printf_text("%.*f", precision, value)) << value;
            EXPECT_EQ(formatted(precision == 4 ? "%.4f" : "%.2f", value),
                      printf_text("%.*f", precision == 4 ? 4 : 2, value))
                << value;
            std::string general = "x";
            append_general(general, value, precision);
            EXPECT_EQ(general, "x" + printf_text("%.*g", precision, value)) << value;
        }
    }
}

} // namespace
