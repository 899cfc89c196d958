// The console's cell grid over the screen: cursor, attributes, what each cell shows, and the
// drawing of one glyph cell into the screen. Rows 1..30 and columns 1..80 as the escape sequences
// address them; every move is clamped, so the cursor never leaves the screen whatever bytes
// arrive. The grid keeps each cell's byte and colour besides its pixels, so a terminal can be
// painted again from it at any time.
#pragma once

#include "platform/core/screen.h"

#include <array>
#include <cstdint>

namespace vellaro {

inline constexpr int console_rows = 30;
inline constexpr int console_columns = 80;
inline constexpr int cell_width = 8;
inline constexpr int cell_height = 16;

// ANSI numbers colours red-green-blue as bits 0-2, the VGA palette blue-green-red: the VGA index
// of each ANSI colour number 0..7, and (the table is its own inverse) the ANSI number of each
// normal VGA colour.
inline constexpr std::array<int, 8> vga_index_of_ansi = {0, 4, 2, 6, 1, 5, 3, 7};

struct console_cursor {
    int row = 1;    // 1..30
    int column = 1; // 1..80
};

// What one cell shows: the byte whose glyph is drawn (Latin-1) and its palette colour. A cell
// never written holds a blank in colour 0.
struct console_cell {
    std::uint8_t byte = ' ';
    std::uint8_t colour = 0;
};

struct console_cells {
    console_cursor cursor;
    // Writing column 80 leaves the cursor there; only the next glyph goes on to the next row.
    bool wrap_pending = false;
    // Foreground as a VGA palette index of the normal colours (0..7); bold adds 8.
    int base_foreground = 7;
    bool bold = false;
    std::array<console_cell, console_rows * console_columns> grid{};
    // Cells a typed value left standing from an earlier, longer one on its row (R1 typed again
    // after "Remind R1 < R2"): the screen shows them, as the original does, but the record of
    // the run left as text does not, so it says what the calculation used.
    std::array<bool, console_rows * console_columns> left_standing{};
    // Bumped whenever a cell's byte or colour changes, so a terminal repaints only then.
    std::uint64_t generation = 0;
};

const console_cell& cells_at(const console_cells& cells, int row, int column);

// Draws the byte's glyph whole at the cursor in the current colour, then advances.
void cells_put_glyph(console_cells& cells, screen_buffer& screen, unsigned char byte);
void cells_carriage_return(console_cells& cells);
void cells_line_feed(console_cells& cells);
void cells_backspace(console_cells& cells);
// The cell left of the cursor cleared to colour 0, the cursor onto it.
void cells_erase_left(console_cells& cells, screen_buffer& screen);
void cells_move_to(console_cells& cells, int row, int column);
// A typed line ended at the cursor: the rest of its row is left standing until written again.
void cells_end_typed_line(console_cells& cells);
// What the record shows of the cell: a blank where the cell was left standing.
console_cell cells_recorded_at(const console_cells& cells, int row, int column);

// Attributes: the foreground as an ANSI colour number 0..7 (red = 1 ...), shown in the VGA
// palette, plus 8 while bold.
void cells_set_normal(console_cells& cells);
void cells_set_bold(console_cells& cells);
void cells_set_ansi_foreground(console_cells& cells, int ansi_colour);
int cells_foreground_colour(const console_cells& cells);

} // namespace vellaro
