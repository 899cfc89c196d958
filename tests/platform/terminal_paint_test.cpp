// The terminal painted from the console's cells: what a paint sends, from a whole screen to one
// changed cell, and the notice of a terminal too small. The capabilities are readable stand-ins,
// expanded as terminfo expands them.
#include "console_test_support.h"

#include "platform/display/terminal_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vellaro;

namespace {

// Gives a terminal whose sequences are plain tags, so that a paint's output can be written out and
// compared as a string. move_cursor takes the row first: the cell in row 2, column 5 is reached
// with <1,4>.
terminal_capabilities readable_terminal() {
    terminal_capabilities terminal;
    terminal.addressable = true;
    terminal.clear_all = "<clear>";
    terminal.attributes_off = "<off>";
    terminal.bold_on = "<bold>";
    terminal.move_cursor = "<%p1%d,%p2%d>"; // from 0
    terminal.foreground = "<fg%p1%d>";
    return terminal;
}

// Row and column count from 1, as the cursor's do; the test takes 1 off each to find the cell in
// the grid.
struct cell_change {
    int row;
    int column;
    unsigned char byte;
    std::uint8_t colour;
};

// One paint: the cells changed before it, the cursor, the terminal's size, what it must send.
struct paint_step {
    std::vector<cell_change> changes;
    console_cursor cursor;
    int rows = console_rows;
    int columns = console_columns;
    std::string sent;
};

// The steps of a case share one picture and one set of cells, so what a later paint must send is
// only the difference from the paints before it.
TEST(TerminalPaint, EachPaintSendsWhatChangedSinceTheLast) {
    struct paint_case {
        const char* name;
        std::vector<paint_step> steps;
    };
    // How a whole paint begins. The attributes go off before the clear, so a colour still on
    // cannot affect the cleared screen. The cursor is then at the top left, which is why a glyph
    // at (1, 1) needs no move.
    const std::string blank_screen = "<off><clear>";
    // A colour above 7 loses 8 and gains bold, and red and blue change places on the way to ANSI:
    // 14 is bold 6, sent as <fg3>, while 10 is bold 2 and stays <fg2>. After Q the cursor already
    // stands at (2, 6), so that case expects no move at its end.
    const paint_case cases[] = {
        {"a blank screen is cleared and nothing else", {{{}, {1, 1}, 30, 80, blank_screen}}},
        {"glyphs in the normal colour, the cursor after them",
         {{{{1, 1, 'A', 7}, {1, 2, 'b', 7}}, {1, 3}, 30, 80, blank_screen + "<off>Ab"}}},
        {"a bright colour is bold and its normal colour; green is ANSI 2",
         {{{{2, 5, 'Q', 10}}, {2, 6}, 30, 80, blank_screen + "<1,4><off><bold><fg2>Q"}}},
        {"nothing changed: only the cursor is placed",
         {{{{1, 1, 'A', 7}}, {1, 2}, 30, 80, blank_screen + "<off>A"},
          {{}, {1, 2}, 30, 80, "<0,1>"}}},
        {"one changed cell: moved to, painted, the cursor put back",
         {{{{1, 1, 'A', 7}}, {1, 2}, 30, 80, blank_screen + "<off>A"},
          {{{18, 10, 'L', 14}}, {1, 2}, 30, 80, "<17,9><off><bold><fg3>L<0,1>"}}},
        {"a cell that turns blank is painted blank in colour 0",
         {{{{1, 1, 'A', 7}}, {1, 2}, 30, 80, blank_screen + "<off>A"},
          {{{1, 1, ' ', 7}}, {1, 1}, 30, 80, "<0,0><off> <0,0>"}}},
        {"blanks in any colour look the same: nothing to send",
         {{{{1, 1, ' ', 12}, {1, 2, 0xA0, 7}, {1, 3, 'x', 0}}, {1, 1}, 30, 80, blank_screen}}},
        {"Latin-1 goes out as UTF-8",
         {{{{1, 1, 0xE9, 7}}, {1, 2}, 30, 80, blank_screen + "<off>\xc3\xa9"}}},
        {"after the last column the cursor's place is not known",
         {{{{3, 80, 'z', 7}, {4, 1, 'y', 7}},
           {4, 2},
           30,
           80,
           blank_screen + "<2,79><off>z<3,0>y"}}},
        {"too small: the notice once, then the screen whole when large enough",
         {{{{1, 1, 'A', 7}}, {1, 2}, 30, 40, "<off><clear>" + small_terminal_notice(30, 40)},
          {{}, {1, 2}, 30, 40, ""},
          {{}, {1, 2}, 30, 80, blank_screen + "<off>A"}}},
        {"a resize paints the screen whole",
         {{{{1, 1, 'A', 7}}, {1, 2}, 30, 80, blank_screen + "<off>A"},
          {{}, {1, 2}, 40, 100, blank_screen + "<off>A"}}},
    };
    const terminal_capabilities terminal = readable_terminal();
    for (const paint_case& c : cases) {
        // New for each case, so that the first paint is a whole one. The cells last as long: the A
        // of the too-small case is set before its first paint and sent only by the third.
        terminal_picture picture;
        console_cells cells;
        int step_number = 0;
        for (const paint_step& step : c.steps) {
            for (const cell_change& change : step.changes) {
                // The grid is one run of rows: with 80 columns, row 2, column 5 is at 1 * 80 + 4 =
                // 84.
                cells.grid[static_cast<std::size_t>((change.row - 1) * console_columns +
                                                    change.column - 1)] = {change.byte,
                                                                           change.colour};
            }
            cells.cursor = step.cursor;
            const std::string sent =
                terminal_paint(picture, cells, terminal, step.rows, step.columns);
            // Both sides go through printable, so a failure shows control and UTF-8 bytes in
            // readable form.
            EXPECT_EQ(printable(sent), printable(step.sent)) << c.name << ", paint " << step_number;
            ++step_number;
        }
    }
}

TEST(TerminalPaint, TheNoticeIsWrappedAtBlanksToTheTerminalsWidth) {
    // The arguments are rows, then columns; the notice names the columns first, "40 x 24".
    const std::string notice = small_terminal_notice(24, 40);
    std::string joined;
    std::size_t line_start = 0;
    for (std::size_t end = notice.find("\r\n"); end != std::string::npos;
         end = notice.find("\r\n", line_start)) {
        EXPECT_LE(end - line_start, 40u) << notice;
        // Each line end is replaced by one blank. The joined text matches only if wrapping took
        // out exactly one blank at each break and lost no word.
        joined += notice.substr(line_start, end - line_start) + " ";
        line_start = end + 2;
    }
    joined += notice.substr(line_start);
    // line_start moves only when a line end is found. Without this check a notice in one long line
    // would pass, since joined would still be right.
    EXPECT_GT(line_start, 0u) << "not wrapped: " << notice;
    EXPECT_EQ(joined, "vellaro needs a terminal of at least 80 x 30; this one is 40 x 24. Enlarge "
                      "the terminal or use the window (--display=window); --display=plain asks "
                      "line by line in any terminal.");
}

// The record left after the run: a value typed again, shorter than the one it covers, leaves
// the old one's last digit on the screen but not in the text.
TEST(TerminalPaint, TheRecordShowsTheValueTypedLast) {
    console_cells cells;
    screen_buffer screen;
    const auto type_at = [&](int column, std::string_view text, bool line_ends) {
        cells_move_to(cells, 9, column);
        for (const char byte : text) {
            cells_put_glyph(cells, screen, static_cast<unsigned char>(byte));
        }
        if (line_ends) {
            cells_end_typed_line(cells);
        }
    };
    // The prompt fills columns 13 to 17, so the value starts at 18. "500" ends at column 20 and
    // "50" at 19, which leaves the old 0 at 20.
    type_at(13, "R1 ? ", false);
    type_at(18, "500", true);
    type_at(13, "R1 ? ", false);
    type_at(18, "50", true);
    EXPECT_EQ(cells_at(cells, 9, 20).byte, '0'); // the screen as the original draws it
    EXPECT_EQ(console_as_plain_text(cells, 28), "            R1 ? 50\r\n");
    type_at(21, "7", false); // written again: part of the record once more
    // Only column 21 was written again: column 20 still counts as left over and comes out as a
    // blank between 50 and 7.
    EXPECT_EQ(console_as_plain_text(cells, 28), "            R1 ? 50 7\r\n");
}

TEST(TerminalPaint, APlainEchoTakesBackOnlyWhatChanged) {
    struct echo_case {
        const char* before;
        const char* now;
        const char* sent;
    };
    // The common start stays and each character after it is taken back with "\b \b". From "145" to
    // "12" the 1 stays, 5 and 4 are rubbed out, and 2 is sent.
    const echo_case cases[] = {
        {"", "14", "14"},         {"14", "1", "\b \b"},     {"145", "12", "\b \b\b \b2"},
        {"12", "", "\b \b\b \b"}, {"", "\xe9", "\xc3\xa9"}, // the terminal's UTF-8 for a Latin-1
                                                            // character
    };
    for (const echo_case& c : cases) {
        EXPECT_EQ(printable(plain_echo(c.before, c.now)), printable(c.sent))
            << c.before << " -> " << c.now;
    }
}

} // namespace
