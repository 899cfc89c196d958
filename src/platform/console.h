// The console: the system's text output and its number and key input, over the current run's
// console model (platform/run_state.h).
//
// console_write sends the bytes to standard output (when the display says so), each newline as
// CR LF, unbuffered, and draws them into 8 x 16 cells of the screen: 80 columns by 30 rows, with
// the ANSI escape sequences for cursor position and colour interpreted. console_read_number
// reads one number from the typed lines, each echoed into the screen by the line editor.
#pragma once

#include "platform/core/console_cells.h"
#include "platform/output_streams.h"

#include <string>
#include <string_view>

namespace vellaro {

void console_write(std::string_view text);
void console_write_line(std::string_view text);

// 1: a number was stored in value (nearest single-precision value); -1: end of input, value
// unchanged, and every later read returns -1 at once. A line that holds no number is dropped and
// the read goes on with the next line, so 0 is never returned.
int console_read_number(float& value);

// Waits for one key and returns its first code; -1 when the input has ended.
int console_wait_key();

// Error stream: the fault lines. Newlines go out as CR LF. While a terminal shows the program's
// alternate screen the lines are held and written when the display is restored.
void console_error_write(std::string_view text);
void console_error_flush();

console_cursor console_cursor_position();
// The foreground colour a glyph written now would have.
int console_foreground_colour();

// Echo of piped text into the screen cells at the cursor, as the line editor echoes a line that
// arrived whole; never to standard output.
void console_echo(std::string_view text);
// Line editing: the cell left of the cursor is cleared and the cursor moves onto it.
void console_echo_backspace();

} // namespace vellaro
