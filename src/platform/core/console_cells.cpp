#include "platform/core/console_cells.h"

#include "platform/core/font_tables.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace vellaro {

namespace {

constexpr int normal_foreground = 7;

std::size_t grid_index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * console_columns + (column - 1));
}

// For each font row byte, its eight pixels as one word: byte 0xFF where the pixel is set, in
// pixel order in memory (bit 7 is the leftmost pixel), whatever the processor's byte order.
constexpr std::array<std::uint64_t, 256> set_pixels_of = [] {
    std::array<std::uint64_t, 256> table{};
    for (std::size_t bits = 0; bits < table.size(); ++bits) {
        std::array<std::uint8_t, cell_width> row{};
        for (std::size_t x = 0; x < cell_width; ++x) {
            row[x] = (bits & (0x80u >> x)) != 0 ? 0xFF : 0x00;
        }
        table[bits] = std::bit_cast<std::uint64_t>(row);
    }
    return table;
}();

// A cell is drawn whole: set pixels in the colour, the others in colour 0.
void draw_cell(console_cells& cells, screen_buffer& screen, int row, int column, unsigned char byte,
               int colour) {
    const auto& glyph = font_8x16[byte];
    const int left = cell_width * (column - 1);
    const int top = cell_height * (row - 1);
    // The colour in every byte: and-ed with a row's set bytes, the row's eight pixels at once.
    const std::uint64_t colour_bytes = 0x0101010101010101ull * static_cast<unsigned>(colour & 0x0F);
    std::array<std::uint64_t, cell_height> pixels;
    for (std::size_t y = 0; y < cell_height; ++y) {
        pixels[y] = set_pixels_of[glyph[y]] & colour_bytes;
    }
    static_assert(sizeof pixels == cell_width * cell_height);
    screen_write_rows(screen, top, left, reinterpret_cast<const std::uint8_t*>(pixels.data()),
                      cell_width, cell_height);
    cells.left_standing[grid_index(row, column)] = false;
    console_cell& cell = cells.grid[grid_index(row, column)];
    const console_cell shown{byte, static_cast<std::uint8_t>(colour & 0x0F)};
    if (cell.byte != shown.byte || cell.colour != shown.colour) {
        cell = shown;
        ++cells.generation;
    }
}

} // namespace

const console_cell& cells_at(const console_cells& cells, int row, int column) {
    return cells
        .grid[grid_index(std::clamp(row, 1, console_rows), std::clamp(column, 1, console_columns))];
}

void cells_put_glyph(console_cells& cells, screen_buffer& screen, unsigned char byte) {
    console_cursor& cursor = cells.cursor;
    if (cells.wrap_pending) {
        // Nothing scrolls: past the end of row 30 the text goes on over row 30 itself.
        cursor.column = 1;
        cursor.row = std::min(cursor.row + 1, console_rows);
        cells.wrap_pending = false;
    }
    draw_cell(cells, screen, cursor.row, cursor.column, byte, cells_foreground_colour(cells));
    if (cursor.column == console_columns) {
        cells.wrap_pending = true;
    } else {
        ++cursor.column;
    }
}

void cells_carriage_return(console_cells& cells) {
    cells.cursor.column = 1;
    cells.wrap_pending = false;
}

void cells_line_feed(console_cells& cells) {
    cells.cursor.row = std::min(cells.cursor.row + 1, console_rows);
    cells.wrap_pending = false;
}

// With a wrap pending the cursor stands, in effect, past column 80: one step back is column 80.
void cells_backspace(console_cells& cells) {
    if (cells.wrap_pending) {
        cells.wrap_pending = false;
        return;
    }
    cells.cursor.column = std::max(cells.cursor.column - 1, 1);
}

void cells_erase_left(console_cells& cells, screen_buffer& screen) {
    if (!cells.wrap_pending && cells.cursor.column == 1) {
        return;
    }
    cells_backspace(cells);
    draw_cell(cells, screen, cells.cursor.row, cells.cursor.column, ' ', 0);
}

void cells_move_to(console_cells& cells, int row, int column) {
    cells.cursor.row = std::clamp(row, 1, console_rows);
    cells.cursor.column = std::clamp(column, 1, console_columns);
    cells.wrap_pending = false;
}

void cells_end_typed_line(console_cells& cells) {
    if (cells.wrap_pending) {
        return; // the value filled its row
    }
    const std::size_t from = grid_index(cells.cursor.row, cells.cursor.column);
    const std::size_t to = grid_index(cells.cursor.row, console_columns) + 1;
    std::fill(cells.left_standing.begin() + static_cast<std::ptrdiff_t>(from),
              cells.left_standing.begin() + static_cast<std::ptrdiff_t>(to), true);
}

console_cell cells_recorded_at(const console_cells& cells, int row, int column) {
    const int kept_row = std::clamp(row, 1, console_rows);
    const int kept_column = std::clamp(column, 1, console_columns);
    if (cells.left_standing[grid_index(kept_row, kept_column)]) {
        return console_cell{};
    }
    return cells.grid[grid_index(kept_row, kept_column)];
}

void cells_set_normal(console_cells& cells) {
    cells.base_foreground = normal_foreground;
    cells.bold = false;
}

void cells_set_bold(console_cells& cells) {
    cells.bold = true;
}

void cells_set_ansi_foreground(console_cells& cells, int ansi_colour) {
    cells.base_foreground = vga_index_of_ansi[static_cast<std::size_t>(ansi_colour & 7)];
}

int cells_foreground_colour(const console_cells& cells) {
    return cells.bold ? cells.base_foreground + 8 : cells.base_foreground;
}

} // namespace vellaro
