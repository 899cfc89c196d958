/*
 * Drives the console with text and escape sequences and checks the cursor, the drawn cells and the
 * bytes sent to standard output. Program output goes through a parser whose state outlasts a
 * single write, while echoed typing is drawn literally past it and error text goes to its own
 * stream without being drawn. That state is shared by the whole process, so the fixture resets it
 * before each test, and the tests that loop over cases reset it again per case. Rows and columns
 * count from 1 on a screen of 30 by 80.
 */
#include "console_test_support.h"

#include "platform/console.h"
#include "platform/core/font_tables.h"
#include "platform/display.h"
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

using namespace vellaro;

namespace {

class Console : public ::testing::Test {
  protected:
    // Without this a test would inherit the cursor, colours and any unfinished sequence of the one
    // before.
    void SetUp() override { fresh_console(); }
};

void expect_cursor(int row, int column, const std::string& context) {
    console_cursor cursor = console_cursor_position();
    EXPECT_EQ(cursor.row, row) << context;
    EXPECT_EQ(cursor.column, column) << context;
}

struct cursor_case {
    std::string bytes;
    int row;
    int column;
};

// Each case also split at every byte: a sequence cut across two writes acts the same.
TEST_F(Console, CursorAfterBytesWhereverTheWritesAreSplit) {
    // Missing or zero parameters count as 1 and large ones stop at 30 and 80. The literals around
    // "c", "7" and "D" are cut because a hex escape would swallow those characters as further
    // digits. With 81 glyphs the last one lands on row 2, column 1, leaving the cursor at column
    // 2; with 80 and CR LF the cursor is on row 2, not 3, as the pending wrap is dropped.
    const cursor_case cases[] = {
        {"\x1b[32m\x1b[7HFrequency(MHz) ? ", 7, 18},
        {"\x1b[5;10H", 5, 10},
        {"\x1b[3;4f", 3, 4},
        {"\x1b[5H", 5, 1},
        {"\x1b[;7H", 1, 7},
        {"\x1b[12;H", 12, 1},
        {"\x1b[9;9H\x1b[H", 1, 1},
        {"\x1b[0;0H", 1, 1},
        {"\x1b[31;81H", 30, 80},
        {"\x1b[99999999999999999999;99999999999999999999H", 30, 80},
        {"\x1b[4;5;6H", 4, 5},
        {"\x1b[1;32m\x1b[7H\n", 8, 1},
        // Sequences that are not ours change nothing and draw nothing.
        {"\x1b[5;5H\x1b[2A\x1b[3C\x1b[2J\x1b[K", 5, 5},
        {"\x1b[5;5H\x1b[?25l\x1b[?5H\x1b[>1;2H\x1b[1 H\x1b[1:2H", 5, 5},
        {"\x1b[5;5H\x1b[" + std::string(40, ';') + "9H", 5, 5},
        {"\x1b[5;5H\x1b"
         "c\x1b"
         "7\x1b"
         "D",
         5, 5},
        {"\x1b[5;5H\x1b\x1b[2;2H", 2, 2},
        {"\x1b[5\x1b[3;3H", 3, 3},
        {"\x1b[5\x18", 1, 1},
        // Controls: CR, LF (no scrolling), BS (not past column 1); others draw nothing.
        {"ab\r", 1, 1},
        {"ab\n", 2, 1}, // a newline goes out as CR LF
        {"ab\b", 1, 2},
        {"\b\b", 1, 1},
        {"a\a\t\x7f\x01\x1f", 1, 2},
        {"\x1b[30;4H\n\n\n", 30, 1},
        {"\x1b[29HPress any key to exit\r\n", 30, 1},
        // Wrap: column 80 holds the cursor until the next glyph.
        {std::string(80, 'x'), 1, 80},
        {std::string(81, 'x'), 2, 2},
        {std::string(80, 'x') + "\r\n", 2, 1},
        {std::string(80, 'x') + "\b", 1, 80},
        {"\x1b[30;79Hxyz", 30, 2},
        // Bytes above 0x7f are glyphs, also when they cut a sequence short.
        {"\xe9\xff", 1, 3},
        {"\x1b[5\xe9", 1, 2},
    };
    for (const auto& c : cases) {
        // The bound is inclusive, so the empty first write and the empty second write are both
        // tried; substr at the full length gives an empty string.
        for (std::size_t split = 0; split <= c.bytes.size(); ++split) {
            fresh_console();
            write_console(c.bytes.substr(0, split));
            write_console(c.bytes.substr(split));
            expect_cursor(c.row, c.column,
                          printable(c.bytes) + " split at " + std::to_string(split));
            // expect_cursor reports without stopping its caller, so the failure has to be looked
            // up here.
            if (testing::Test::HasFailure()) {
                return; // one case is enough to show the fault
            }
        }
    }
}

struct colour_case {
    const char* bytes;
    int colour; // of a glyph written next
};

TEST_F(Console, ColourOfTheNextGlyph) {
    // The sequences number colours with red as 1 and blue as 4, the screen with blue as 1 and red
    // as 4, so 31 gives 4 and 33 gives 6. Bold adds 8: 1;32 gives 2 + 8 = 10.
    const colour_case cases[] = {
        {"", 7},
        {"\x1b[32m", 2},
        {"\x1b[1;32m", 10},
        {"\x1b[33m", 6},
        {"\x1b[36m", 3},
        {"\x1b[1;32m\x1b[33m", 14}, // bold stays until normal attributes
        {"\x1b[1;32m\x1b[0;32m", 2},
        {"\x1b[1;32m\x1b[0m", 7},
        {"\x1b[1;32m\x1b[m", 7},
        {"\x1b[33m\x1b[1m", 14},
        {"\x1b[31m", 4},
        {"\x1b[34m", 1},
        {"\x1b[35m", 5},
        {"\x1b[37m", 7},
        {"\x1b[1;30m", 8},
        {"\x1b[1;37m", 15},
        {"\x1b[32;44;5;38m", 2}, // what the driver lacks is passed over
        {"\x1b[32m\x1b[?0m", 2},
        {"\x1b[32m\x1b[99999999999999m", 2},
    };
    for (const auto& c : cases) {
        fresh_console();
        write_console(std::string(c.bytes) + "#");
        EXPECT_EQ(cell_colour(1, 1), c.colour) << printable(c.bytes);
    }
    // A black glyph cannot be told from the background, so it is the cursor at column 2 that shows
    // it was written.
    fresh_console();
    write_console("\x1b[30m#");
    EXPECT_EQ(cell_colour(1, 1), 0) << "black on black";
    EXPECT_EQ(console_cursor_position().column, 2);
}

TEST_F(Console, DialogueTextLandsInItsCells) {
    write_console("        VELLARO (v3.0)\n");
    write_console("\x1b[32m\x1b[7HFrequency(MHz) ? ");
    EXPECT_EQ(cell_text(1, 1, 23), "        VELLARO (v3.0) ");
    EXPECT_EQ(cell_colour(1, 9), 7);
    EXPECT_EQ(cell_text(7, 1, 18), "Frequency(MHz) ?  ");
    EXPECT_EQ(cell_char(7, 16), '?');
    // Blanks are skipped because they have no pixels in the text colour.
    for (int column = 1; column <= 16; ++column) {
        if (cell_char(7, column) != ' ') {
            EXPECT_EQ(cell_colour(7, column), 2) << "column " << column;
        }
    }
    // The prompt is written over the reminder on row 13: the newline after row 12 leads there, and
    // its 17 characters, blanks included, cover the 15 of the older text.
    write_console("\x1b[33m\x1b[13HRemind  R1 < R2\n");
    write_console("\x1b[12H\x1b[0;32m\n             Q ? ");
    EXPECT_EQ(cell_text(13, 1, 17), "             Q ? ");
    EXPECT_EQ(cell_colour(13, 14), 2);
    expect_cursor(13, 18, "after the Q prompt");
}

TEST_F(Console, WrapsAfterColumnEightyAndNeverScrolls) {
    // From column 78, a, b and c fill the row up to column 80 and d wraps to the next one.
    write_console("\x1b[3;78Habcd");
    EXPECT_EQ(cell_text(3, 78, 3), "abc");
    EXPECT_EQ(cell_text(4, 1, 1), "d");

    write_console("\x1b[30;1Hbottom\n\n");
    // On the bottom row the wrap returns to column 1 of the same row, so Y replaces the b of
    // "bottom". A scroll would have carried the word upwards.
    write_console("\x1b[30;80HXY");
    EXPECT_EQ(cell_char(30, 80), 'X');
    EXPECT_EQ(cell_text(30, 1, 6), "Yottom");
    EXPECT_EQ(cell_text(29, 1, 6), "      ");
}

TEST_F(Console, CellIsDrawnWholeOverOlderPixels) {
    // The painted area is 24 by 32 pixels, three cells by two, so there are old pixels under both
    // glyphs as well as beside and below them.
    screen_buffer& screen = the_screen();
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 24; ++x) {
            screen_put_pixel(screen, x, y, 5);
        }
    }
    write_console("\x1b[32mA ");
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The highest bit of a font row is its leftmost pixel.
            bool set = (font_8x16['A'][static_cast<std::size_t>(y)] & (0x80u >> x)) != 0;
            ASSERT_EQ(screen_get_pixel(screen, x, y), set ? 2 : 0) << x << "," << y;
            ASSERT_EQ(screen_get_pixel(screen, 8 + x, y), 0) << "the space clears its cell";
        }
    }
    EXPECT_EQ(screen_get_pixel(screen, 16, 0), 5) << "the next cell is untouched";
    EXPECT_EQ(screen_get_pixel(screen, 0, 16), 5) << "the row below is untouched";
}

TEST_F(Console, StandardOutputGetsTheBytesWithCrLf) {
    EXPECT_EQ(write_console("\x1b[32m\x1b[7HFrequency(MHz) ? "),
              "\x1b[32m\x1b[7HFrequency(MHz) ? ");
    EXPECT_EQ(write_console("\n            R1 ? "), "\r\n            R1 ? ");
    EXPECT_EQ(write_console("a\n\nb\n"), "a\r\n\r\nb\r\n");
    // The reset empties the captured output, so the comparison below sees just these two lines.
    fresh_console();
    console_write_line("\x1b[33m\x1b[29HPress");
    console_write_line("");
    EXPECT_EQ(display_memory_output(), "\x1b[33m\x1b[29HPress\r\n\r\n");
    // A large write arrives whole.
    std::string long_text(200000, 'z');
    EXPECT_EQ(write_console(long_text), long_text);
}

TEST_F(Console, EchoDrawsTypedTextLiterallyAndNothingToStandardOutput) {
    write_console("\x1b[32m\x1b[9H            R1 ? ");
    // The prompt itself went to standard output, so the echo is judged by the size not growing.
    const std::size_t written = display_memory_output().size();
    // ESC, CR and LF vanish but the rest of the sequence is drawn as typed. That makes eight cells
    // from column 18, which leaves the cursor at 26.
    console_echo("5\x1b[1;1H0\r\n\t");
    EXPECT_EQ(display_memory_output().size(), written);
    // Controls are dropped; the tab, a separator like a blank, shows as one.
    EXPECT_EQ(cell_text(9, 18, 8), "5[1;1H0 ");
    EXPECT_EQ(cell_colour(9, 18), 2);
    expect_cursor(9, 26, "after the echo");
    // The echo does not disturb a sequence the program has half written.
    write_console("\x1b[");
    // The x goes to the screen without passing the parser; otherwise it would end the sequence
    // that the next write completes.
    console_echo("x");
    write_console("2;3H");
    expect_cursor(2, 3, "sequence completed after an echo");
}

TEST_F(Console, EchoBackspaceClearsTheCellOnTheLeft) {
    console_echo("ab");
    console_echo_backspace();
    EXPECT_EQ(cell_text(1, 1, 2), "a ");
    expect_cursor(1, 2, "one back");
    console_echo_backspace();
    console_echo_backspace();
    EXPECT_EQ(cell_text(1, 1, 1), " ");
    expect_cursor(1, 1, "not past column 1");

    // After z the cursor is held at column 80 with the wrap pending, so the first backspace clears
    // that column without moving, and the second steps back to 79.
    write_console("\x1b[4;79H");
    console_echo("yz");
    console_echo_backspace();
    EXPECT_EQ(cell_text(4, 79, 2), "y ");
    expect_cursor(4, 80, "the last column is cleared first");
    console_echo_backspace();
    EXPECT_EQ(cell_text(4, 79, 2), "  ");
    expect_cursor(4, 79, "then the one before");
}

TEST_F(Console, ErrorStreamWritesCrLfAtOnce) {
    // Here too a newline goes out as CR LF, but the text is captured apart from standard output.
    console_error_write("Floating point error: Domain.\n");
    console_error_write("Abnormal program termination\n");
    EXPECT_EQ(display_memory_errors(),
              "Floating point error: Domain.\r\nAbnormal program termination\r\n");
    EXPECT_EQ(cell_text(1, 1, 8), "        ") << "fault lines are not drawn";
}

// Each run starts from the state a process starts in: nothing of the last run's cursor,
// colours, half-read sequence or typed line is left.
TEST_F(Console, ANewRunStartsFromTheStartState) {
    // The read takes the 5 and leaves " 6" waiting, so there is typed text for the reset to
    // discard.
    fresh_console("5 6\n");
    float value = 0;
    ASSERT_EQ(console_read_number(value), 1);
    // Leaves bold yellow, a moved cursor and an open sequence behind, one trace for each check
    // below.
    write_console("\x1b[1;33m\x1b[12;40H\x1b[5");
    fresh_console();
    EXPECT_EQ(console_cursor_position().row, 1);
    EXPECT_EQ(console_cursor_position().column, 1);
    EXPECT_EQ(console_read_number(value), -1) << "the rest of the last run's line is gone";
    // Had the open sequence survived, this H would have completed a move to row 5 and not been
    // drawn.
    write_console("H#");
    EXPECT_EQ(cell_char(1, 1), 'H') << "the half-read sequence was forgotten";
    EXPECT_EQ(cell_colour(1, 1), 7);
    EXPECT_EQ(display_memory_output(), "H#");
}

} // namespace
