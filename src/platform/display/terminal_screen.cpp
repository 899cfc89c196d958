/*
 * Turns the console's cells into byte strings for a terminal and hands them back for the caller to
 * send. terminal_paint compares the wanted cells with the picture of what was sent earlier and
 * passes the differing ones to paint_cell, which leaves out cursor moves and colour changes the
 * terminal does not need. The picture is updated as the bytes are built, so each result has to
 * reach the terminal whole and in order, or later paints skip cells that are wrong on the screen.
 * The plain text and echo functions keep no state between calls.
 */
#include "platform/display/terminal_screen.h"

#include <algorithm>

namespace vellaro {

namespace {

// Colour 0 hides whatever character the cell holds, so it counts as blank like a space or 0xA0.
bool looks_blank(const console_cell& cell) {
    return cell.byte == ' ' || cell.byte == 0xA0 || cell.colour == 0;
}

bool looks_the_same(const console_cell& a, const console_cell& b) {
    // Two blanks match whatever their bytes and colours, so a colour change on a blank cell sends
    // nothing.
    if (looks_blank(a) || looks_blank(b)) {
        return looks_blank(a) && looks_blank(b);
    }
    return a.byte == b.byte && a.colour == b.colour;
}

// The terminal's font is Unicode: the Latin-1 byte of a cell is the code point.
void append_character(std::string& out, unsigned char byte) {
    if (byte < 0x80) {
        out += static_cast<char>(byte);
    } else {
        // Two UTF-8 bytes: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        out += static_cast<char>(0xC0 | byte >> 6);
        out += static_cast<char>(0x80 | (byte & 0x3F));
    }
}

// Colours 8 to 15 are their normal colour in bold, as the console's own sequences show them.
std::string colour_bytes(const terminal_capabilities& terminal, int colour) {
    // Starts from a reset so that bold from an earlier colour does not carry over; colours 0 and 7
    // need nothing more. Colour 12 becomes reset, bold, then the foreground for 12 & 7 = 4.
    std::string out = terminal.attributes_off;
    if (colour == 0 || colour == 7) {
        return out;
    }
    if (colour >= 8) {
        out += terminal.bold_on;
    }
    out +=
        terminal_set_foreground(terminal, vga_index_of_ansi[static_cast<std::size_t>(colour & 7)]);
    return out;
}

struct painting {
    std::string out;
    int row = -1; // where the terminal's cursor stands; -1 not known
    int column = -1;
    // No cell has colour -1, so the first cell painted sends its colour unless the caller has set
    // this.
    int colour = -1;
};

void paint_cell(painting& paint, const terminal_capabilities& terminal, int row, int column,
                const console_cell& cell) {
    // Neighbouring cells in a row need no move, as printing one leaves the cursor on the next.
    // Rows and columns count from 1 here, from 0 in terminal_move_to.
    if (paint.row != row || paint.column != column) {
        paint.out += terminal_move_to(terminal, row - 1, column - 1);
    }
    const int colour = looks_blank(cell) ? 0 : cell.colour;
    if (colour != paint.colour) {
        paint.out += colour_bytes(terminal, colour);
        paint.colour = colour;
    }
    append_character(paint.out, looks_blank(cell) ? ' ' : cell.byte);
    paint.row = row;
    // Past the last column the terminal's cursor waits to wrap: its place is not known.
    paint.column = column < console_columns ? column + 1 : -1;
}

} // namespace

std::string small_terminal_notice(int rows, int columns) {
    const std::string notice =
        "vellaro needs a terminal of at least 80 x 30; this one is " + std::to_string(columns) +
        " x " + std::to_string(rows) +
        ". Enlarge the terminal or use the window (--display=window); --display=plain asks line by "
        "line in any terminal.";
    std::string wrapped;
    std::size_t line_start = 0;
    std::size_t last_space = std::string::npos;
    // At least 10, so a zero or tiny width still gives usable lines.
    const auto width = static_cast<std::size_t>(std::max(columns, 10));
    for (std::size_t at = 0; at < notice.size(); ++at) {
        if (notice[at] == ' ') {
            last_space = at;
        }
        // Breaks at the last space once the line is full; a word longer than the width stays
        // whole. With 20 columns, the check at index 20 finds the space at 15, so the first line
        // is "vellaro needs a" and the next starts at 16.
        if (at - line_start >= width && last_space != std::string::npos &&
            last_space > line_start) {
            wrapped += notice.substr(line_start, last_space - line_start) + "\r\n";
            line_start = last_space + 1;
        }
    }
    return wrapped + notice.substr(line_start);
}

std::string terminal_paint(terminal_picture& picture, const console_cells& cells,
                           const terminal_capabilities& terminal, int rows, int columns) {
    painting paint;
    const bool too_small = rows < console_rows || columns < console_columns;
    const bool resized = rows != picture.rows || columns != picture.columns;
    picture.rows = rows;
    picture.columns = columns;
    if (too_small) {
        // The notice names the size, so a resize that is still too small writes it again.
        if (picture.notice_shown && !resized) {
            return {};
        }
        picture.notice_shown = true;
        picture.valid = false;
        return terminal.attributes_off + terminal.clear_all + small_terminal_notice(rows, columns);
    }
    if (!picture.valid || picture.notice_shown || resized) {
        paint.out = terminal.attributes_off + terminal.clear_all;
        paint.colour = 0;
        // Clearing also homes the cursor, so a first cell at 1, 1 needs no move.
        paint.row = 1;
        paint.column = 1;
        // Has to match the cleared screen: the loop below skips cells that look like a default
        // one.
        picture.shown.fill(console_cell{});
        picture.valid = true;
        picture.notice_shown = false;
    }
    for (int row = 1; row <= console_rows; ++row) {
        for (int column = 1; column <= console_columns; ++column) {
            const console_cell& cell = cells_at(cells, row, column);
            console_cell& shown =
                picture.shown[static_cast<std::size_t>((row - 1) * console_columns + (column - 1))];
            if (!looks_the_same(cell, shown)) {
                paint_cell(paint, terminal, row, column, cell);
                shown = cell;
            }
        }
    }
    // Without a full repaint the position starts as unknown, so the cursor is placed even when no
    // cell changed.
    if (paint.row != cells.cursor.row || paint.column != cells.cursor.column) {
        paint.out += terminal_move_to(terminal, cells.cursor.row - 1, cells.cursor.column - 1);
    }
    return paint.out;
}

std::string console_as_plain_text(const console_cells& cells, int last_row) {
    std::string text;
    for (int row = 1; row <= last_row; ++row) {
        std::string line;
        for (int column = 1; column <= console_columns; ++column) {
            const console_cell cell = cells_recorded_at(cells, row, column);
            append_character(line, looks_blank(cell) ? ' ' : cell.byte);
        }
        // On an all-blank row the search gives npos, and npos + 1 wraps to 0, which empties the
        // line.
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty()) {
            text += line + "\r\n";
        }
    }
    return text;
}

std::string plain_echo(std::string_view shown_before, std::string_view shown_now) {
    const auto differs =
        std::mismatch(shown_before.begin(), shown_before.end(), shown_now.begin(), shown_now.end());
    // Length of the common start: "120" to "135" gives 1, so two characters are taken back and
    // "35" is written.
    const auto same = static_cast<std::size_t>(differs.first - shown_before.begin());
    std::string out;
    // Counts characters, not the bytes sent: one above 0x7F went out as two bytes but fills one
    // column.
    for (std::size_t taken_back = same; taken_back < shown_before.size(); ++taken_back) {
        out += "\b \b";
    }
    for (const char byte : shown_now.substr(same)) {
        append_character(out, static_cast<unsigned char>(byte));
    }
    return out;
}

} // namespace vellaro
