/*
 * Checks what scan_number reads at the start of a text: whether it finds a number, how many
 * characters it consumes and which float32 it gives. Finite values and infinities are compared by
 * their bits, so an error in the last place or a lost sign of zero shows. A large collection of
 * decimals goes through check_reads, which hands mismatches to a parse_failure_log that keeps the
 * output short. The tables then fix the syntax, the ends of the float range and the texts that are
 * no number, and the last test reads digit strings hundreds of characters long.
 */
#include "platform/core/number_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace vellaro;

namespace {

// Comparing bits tells -0 (0x80000000) from 0, which are equal as floats.
std::uint32_t bits_of(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// Counts every mismatch but prints only the first five, so that a broad failure does not flood the
// output. The test must check count itself at the end.
struct parse_failure_log {
    int count = 0;
    static constexpr int shown = 5;
    void report(const std::string& where, const std::string& text, std::uint32_t expected,
                const number_scan& scan) {
        if (++count > shown) {
            return;
        }
        ADD_FAILURE() << where << ": \"" << text << "\" expected bits " << std::hex << expected
                      << " whole, got found=" << scan.found << " consumed=" << std::dec
                      << scan.consumed << " of " << text.size() << " bits " << std::hex
                      << bits_of(scan.value);
    }
};

// Reads a text that is a number from end to end; a right value with characters left over is a
// failure too.
void check_reads(const std::string& where, const std::string& text, std::uint32_t expected,
                 parse_failure_log& failures) {
    number_scan scan = scan_number(text);
    if (!scan.found || scan.consumed != text.size() || bits_of(scan.value) != expected) {
        failures.report(where, text, expected, scan);
    }
}

// Every correctly rounded float32 of the collection in tests/data, unsigned and negated.
TEST(NumberReader, RoundsEveryCollectedDecimalToTheNearestFloat) {
    const std::filesystem::path folder =
        std::filesystem::path(VELLARO_TESTDATA_DIR) / "parse-number-fxx";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".txt") {
            files.push_back(entry.path());
        }
    }
    // With no files the loops below would check nothing. A folder that does not exist makes
    // directory_iterator throw before this point.
    ASSERT_FALSE(files.empty()) << "no test data in " << folder;
    parse_failure_log failures;
    std::size_t lines_checked = 0;
    for (const auto& file : files) {
        std::ifstream in(file);
        std::string line;
        for (int line_number = 1; std::getline(in, line); ++line_number) {
            // The expected bits are the eight hex digits from offset 5, and the decimal runs from
            // offset 31 to the line's end. At least 32 characters means the decimal has one
            // character or more.
            ASSERT_GE(line.size(), 32u) << file << ":" << line_number;
            auto expected = static_cast<std::uint32_t>(std::stoul(line.substr(5, 8), nullptr, 16));
            std::string text = line.substr(31);
            std::string where = file.filename().string() + ":" + std::to_string(line_number);
            check_reads(where, text, expected, failures);
            // Negating a number only sets bit 31 of a float, so 0x3f800000 becomes 0xbf800000 and
            // zero becomes 0x80000000. The decimal in the file must have no sign of its own for
            // this to work.
            check_reads(where + " (negated)", "-" + text, expected | 0x80000000u, failures);
            ++lines_checked;
        }
    }
    // Each line is read twice, so the count of failures can be up to double the number of lines.
    EXPECT_EQ(failures.count, 0) << "of " << lines_checked << " lines";
    // Catches a collection that is there but cut short.
    EXPECT_GT(lines_checked, 50000u);
}

// The count consumed includes white space before the number: six blanks and "14" make 8.
struct scan_case {
    const char* text;
    bool found;
    std::size_t consumed;
    std::uint32_t bits;
};

constexpr std::uint32_t positive_infinity = 0x7f800000;
constexpr std::uint32_t negative_infinity = 0xff800000;

TEST(NumberReader, SyntaxTable) {
    // An exponent is taken only if it has a digit, so "1e+x" consumes just the 1. After a sign INF
    // is three letters and no more: "  -INFINITY" consumes 2 + 1 + 3 = 6. The small values step
    // through multiples of the least subnormal, about 1.4013e-45: 2.1e-45 is 1.499 of them and
    // rounds to 1, while 2.2e-45 is 1.57 and rounds to 2.
    const scan_case cases[] = {
        {"50", true, 2, 0x42480000},
        {"+50", true, 3, 0x42480000},
        {"-0", true, 2, 0x80000000},
        {" \t\r\n\v\f14", true, 8, 0x41600000},
        {"50 200", true, 2, 0x42480000},
        {".5", true, 2, 0x3f000000},
        {"5.", true, 2, 0x40a00000},
        {"1.5.5", true, 3, 0x3fc00000},
        {"1e+x", true, 1, 0x3f800000},
        {"1e", true, 1, 0x3f800000},
        {"1E-", true, 1, 0x3f800000},
        {"2E3", true, 3, 0x44fa0000},
        {"2.5e-1x", true, 6, 0x3e800000},
        {"+INF", true, 4, positive_infinity},
        {"-INF", true, 4, negative_infinity},
        {"  -INFINITY", true, 6, negative_infinity},
        {"1e39", true, 4, positive_infinity},
        {"-1e39", true, 5, negative_infinity},
        {"1e-45", true, 5, 0x00000001},
        // Half the least subnormal is 7.00649e-46: below it zero, above it the least subnormal.
        {"6e-46", true, 5, 0x00000000},
        {"7e-46", true, 5, 0x00000000},
        {"7.006e-46", true, 9, 0x00000000},
        {"7.007e-46", true, 9, 0x00000001},
        {"2.1e-45", true, 7, 0x00000001},
        {"2.2e-45", true, 7, 0x00000002},
        {"1e-50", true, 5, 0x00000000},
        {"1.1754942e-38", true, 13, 0x007fffff},
        {"3.4028235e38", true, 12, 0x7f7fffff},
        {"3.40282356e38", true, 13, 0x7f7fffff}, // halfway to 2^128 is 3.4028235678e38
        {"3.40282357e38", true, 13, positive_infinity},
        {"0x10", true, 1, 0x00000000},
    };
    for (const auto& c : cases) {
        number_scan scan = scan_number(c.text);
        EXPECT_EQ(scan.found, c.found) << c.text;
        EXPECT_EQ(scan.consumed, c.consumed) << c.text;
        EXPECT_EQ(bits_of(scan.value), c.bits) << c.text << " value " << scan.value;
    }
}

TEST(NumberReader, NotANumber) {
    // INF and NAN count only in capitals and after a sign. On failure nothing is consumed, not
    // even the white space in front, as "   " and "\t.e1" show.
    const char* no_numbers[] = {"",    "   ", "abc",   "-",   "+",    ".",       "-.",
                                "e5",  "INF", "NAN",   "inf", "+inf", "nan",     "-nan",
                                "+-5", "- 5", "\t.e1", "$5",  "+IN",  "INFINITY"};
    for (const char* text : no_numbers) {
        number_scan scan = scan_number(text);
        EXPECT_FALSE(scan.found) << '"' << text << '"';
        EXPECT_EQ(scan.consumed, 0u) << '"' << text << '"';
    }
}

TEST(NumberReader, NanDirectlyAfterASign) {
    // A NaN is not equal even to itself, so isnan is asked instead of comparing values. " +NAN5"
    // consumes the blank, the sign and three letters, leaving the 5.
    const std::pair<const char*, std::size_t> cases[] = {{"+NAN", 4}, {"-NAN", 4}, {" +NAN5", 5}};
    for (const auto& [text, consumed] : cases) {
        number_scan scan = scan_number(text);
        EXPECT_TRUE(scan.found && std::isnan(scan.value)) << text;
        EXPECT_EQ(scan.consumed, consumed) << text;
    }
}

// Long mantissas must round once from all their digits, not from a truncated prefix.
TEST(NumberReader, HugeDigitStrings) {
    // 1 + 2^-24 lies halfway between 1 and the next float; any nonzero digit far to the right
    // must round it up.
    std::string halfway = "1.000000059604644775390625";
    EXPECT_EQ(bits_of(scan_number(halfway).value), 0x3f800000u); // ties to even
    // A reader that kept only a fixed number of digits would see the exact tie here and round down
    // to 0x3f800000.
    std::string above = halfway + std::string(500, '0') + "1";
    number_scan scan = scan_number(above);
    EXPECT_EQ(scan.consumed, above.size());
    EXPECT_EQ(bits_of(scan.value), 0x3f800001u);

    // About 1e400, past the range of a double as well as a float, so the value must not depend on
    // an intermediate double.
    std::string many_digits = std::string(400, '9');
    EXPECT_EQ(bits_of(scan_number(many_digits).value), positive_infinity);
    // This is 1e-401: the value rounds to zero, yet all 403 characters still belong to the number.
    std::string tiny = "0." + std::string(400, '0') + "1";
    EXPECT_EQ(bits_of(scan_number(tiny).value), 0u);
    EXPECT_EQ(scan_number(tiny).consumed, tiny.size());
}

} // namespace
