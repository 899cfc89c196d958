#include "platform/console_cells.h"

#include "platform/font_tables.h"
#include "platform/screen.h"

#include <algorithm>
#include <array>

namespace {

// ANSI numbers colours red-green-blue as bits 0-2, the VGA palette as blue-green-red.
constexpr std::array<int, 8> vga_index_of_ansi = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int normal_foreground = 7;

int cursor_row = 1;
int cursor_column = 1;
// Writing column 80 leaves the cursor there; only the next glyph goes on to the next row.
bool wrap_pending = false;
int base_foreground = normal_foreground;
bool bold = false;

// Bit 7 of a font row is the leftmost pixel.
void draw_cell(int row, int column, unsigned char byte, int colour) {
    screen_buffer& screen = the_screen();
    const auto& glyph = font_8x16[byte];
    const int left = cell_width * (column - 1);
    const int top = cell_height * (row - 1);
    for (int y = 0; y < cell_height; ++y) {
        for (int x = 0; x < cell_width; ++x) {
            bool set = (glyph[static_cast<std::size_t>(y)] & (0x80u >> x)) != 0;
            screen_put_pixel(screen, left + x, top + y, set ? colour : 0);
        }
    }
}

} // namespace

void cells_reset() {
    cursor_row = 1;
    cursor_column = 1;
    wrap_pending = false;
    cells_set_normal();
}

console_cursor cells_cursor() {
    return {cursor_row, cursor_column};
}

void cells_put_glyph(unsigned char byte) {
    if (wrap_pending) {
        // Nothing scrolls: past the end of row 30 the text goes on over row 30 itself.
        cursor_column = 1;
        cursor_row = std::min(cursor_row + 1, console_rows);
        wrap_pending = false;
    }
    draw_cell(cursor_row, cursor_column, byte, cells_foreground_colour());
    if (cursor_column == console_columns) {
        wrap_pending = true;
    } else {
        ++cursor_column;
    }
}

void cells_carriage_return() {
    cursor_column = 1;
    wrap_pending = false;
}

void cells_line_feed() {
    cursor_row = std::min(cursor_row + 1, console_rows);
    wrap_pending = false;
}

// With a wrap pending the cursor stands, in effect, past column 80: one step back is column 80.
void cells_backspace() {
    if (wrap_pending) {
        wrap_pending = false;
        return;
    }
    cursor_column = std::max(cursor_column - 1, 1);
}

void cells_erase_left() {
    if (!wrap_pending && cursor_column == 1) {
        return;
    }
    cells_backspace();
    draw_cell(cursor_row, cursor_column, ' ', 0);
}

void cells_move_to(int row, int column) {
    cursor_row = std::clamp(row, 1, console_rows);
    cursor_column = std::clamp(column, 1, console_columns);
    wrap_pending = false;
}

void cells_set_normal() {
    base_foreground = normal_foreground;
    bold = false;
}

void cells_set_bold() {
    bold = true;
}

void cells_set_ansi_foreground(int ansi_colour) {
    base_foreground = vga_index_of_ansi[static_cast<std::size_t>(ansi_colour & 7)];
}

int cells_foreground_colour() {
    return bold ? base_foreground + 8 : base_foreground;
}
