// The console's cell grid over the screen: cursor, attributes and the drawing of one glyph cell.
// Rows 1..30 and columns 1..80 as the escape sequences address them; every move is clamped, so
// the cursor never leaves the screen whatever bytes arrive.
#pragma once

#include "platform/console.h"

inline constexpr int console_rows = 30;
inline constexpr int console_columns = 80;
inline constexpr int cell_width = 8;
inline constexpr int cell_height = 16;

// Cursor (1,1), light grey, bold off.
void cells_reset();
console_cursor cells_cursor();

// Draws the byte's glyph whole at the cursor in the current colour, then advances.
void cells_put_glyph(unsigned char byte);
void cells_carriage_return();
void cells_line_feed();
void cells_backspace();
// The cell left of the cursor cleared to colour 0, the cursor onto it.
void cells_erase_left();
void cells_move_to(int row, int column);

// Attributes: the foreground as an ANSI colour number 0..7 (red = 1 ...), shown in the VGA
// palette, plus 8 while bold.
void cells_set_normal();
void cells_set_bold();
void cells_set_ansi_foreground(int ansi_colour);
int cells_foreground_colour();
