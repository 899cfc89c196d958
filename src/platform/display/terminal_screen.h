// The full-screen console on a terminal, painted from the console's own 80 x 30 cell model
// (characters and colours), so it can be painted again at any time: after a resize, on resume,
// after the notice of a terminal too small. Only cells that changed since the last paint are sent.
// A terminal smaller than 80 x 30 shows only a notice of what it needs; the console appears again
// whole as soon as it is large enough, nothing of it lost or merged.
#pragma once

#include "platform/core/console_cells.h"
#include "platform/os/terminal_capabilities.h"

#include <array>
#include <string>
#include <string_view>

namespace vellaro {

struct terminal_picture {
    // False: the terminal shows something else (nothing yet, the notice, a resize): paint all.
    bool valid = false;
    bool notice_shown = false;
    int rows = 0;
    int columns = 0;
    std::array<console_cell, console_rows * console_columns> shown{};
};

// The bytes that bring the terminal of `rows` x `columns` from what it shows to the cells, the
// cursor at the console's cursor.
std::string terminal_paint(terminal_picture& picture, const console_cells& cells,
                           const terminal_capabilities& terminal, int rows, int columns);

// The console as plain text, for the normal screen after the program: each row that holds
// anything, without its trailing blanks, CR LF after each; rows from 1 to last_row. What a typed
// value left standing of a longer one before it is not part of it.
std::string console_as_plain_text(const console_cells& cells, int last_row);

// The echo of a typed line on a terminal written as plain lines (the shown characters, Latin-1):
// what was shown is taken back with BS SP BS as far as it differs, then the rest is written.
std::string plain_echo(std::string_view shown_before, std::string_view shown_now);

// The notice of a terminal too small, wrapped to its width.
std::string small_terminal_notice(int rows, int columns);

} // namespace vellaro
