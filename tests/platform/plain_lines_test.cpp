// The console's bytes as plain lines: escape sequences gone, a line of its own wherever the
// cursor is placed, no empty lines, however the bytes are split between writes.
#include "console_test_support.h"

#include "platform/core/plain_lines.h"

#include <gtest/gtest.h>

#include <string>

using namespace vellaro;

namespace {

TEST(PlainLines, BytesGiveTheirPlainLinesWhereverTheWritesAreSplit) {
    struct plain_case {
        std::string bytes;
        std::string lines;
    };
    const plain_case cases[] = {
        // A prompt placed at its row: nothing before it, so no line end either.
        {"\x1b[32m\x1b[7HFrequency(MHz) ? ", "Frequency(MHz) ? "},
        // Each placed result line comes under the last.
        {"\x1b[18;10HL11=0.861u\x1b[20;10HC21=85.5p", "L11=0.861u\r\nC21=85.5p"},
        {"a\x1b[3;4fb", "a\r\nb"},
        // Line ends never make empty lines.
        {"a\r\n\r\n\r\nb\r\n", "a\r\nb\r\n"},
        {"a\r\n\x1b[9Hb", "a\r\nb"},
        // Sequences that place no cursor, and two-byte sequences, leave the text as it runs.
        {"a\x1b[2J\x1b[1;33mb\x1b[?5Hc\x1b"
         "7d",
         "abcd"},
        // Controls other than the line end show nothing; Latin-1 text stays as it is.
        {"\a1\t2\b3\x7f\x01\xe9", "123\xe9"},
        // A sequence cut short by a byte that is no part of one: the byte is text.
        {"\x1b[5\xe9", "\xe9"},
    };
    for (const plain_case& c : cases) {
        for (std::size_t split = 0; split <= c.bytes.size(); ++split) {
            plain_lines state;
            std::string lines = plain_lines_feed(state, c.bytes.substr(0, split));
            lines += plain_lines_feed(state, c.bytes.substr(split));
            EXPECT_EQ(printable(lines), printable(c.lines))
                << printable(c.bytes) << " split at " << split;
        }
    }
}

TEST(PlainLines, TheTerminalsEchoOfATypedLineEndsItsLine) {
    plain_lines state;
    std::string lines = plain_lines_feed(state, "\x1b[7HFrequency(MHz) ? ");
    // The user typed "14" and Enter; the terminal showed them and went to the next line.
    plain_lines_line_typed(state);
    lines += plain_lines_feed(state, "\x1b[9H            R1 ? ");
    EXPECT_EQ(lines, "Frequency(MHz) ?             R1 ? ");
}

} // namespace
