// The one line editor: every adapter hands over keys (or a whole piped line), and the editor
// keeps the typed line and echoes it into the console cells, so a line shows the same in a pipe,
// a terminal and a window. A typed line is held as Latin-1 bytes, one per character shown, plus
// the blanks (tab, vertical tab, form feed) that separate numbers as in a pipe but show nothing.
// The echo never leaves the prompt's row and a line holds at most 126 characters, the classic
// limit, so Backspace can always take back what is shown.
#pragma once

#include "platform/core/console_escape.h"
#include "platform/core/input_event.h"
#include "platform/core/screen.h"
#include "platform/core/utf8_decoder.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vellaro {

inline constexpr std::size_t longest_typed_line = 126;

struct line_editor {
    std::string line;
    // Characters that may still be shown: up to the end of the prompt's row, at most 126.
    std::size_t capacity = 0;
    utf8_decoder decoder;
};

enum class edit_outcome { goes_on, line_ended, input_ended, interrupted };

// A new line typed at the console's cursor.
line_editor line_editor_start(const console_model& console);

// One event; `consumed` tells how many bytes of a text event were taken (the rest of a paste
// after its line end belongs to the next line).
edit_outcome line_editor_apply(line_editor& editor, console_model& console, screen_buffer& screen,
                               const input_event& event, std::size_t& consumed);

// The characters the typed line shows, as Latin-1 (a tab as a blank).
std::string line_editor_shown(const line_editor& editor);

// A line that arrived whole (a pipe): its bytes stay as they are for the number reader, and each
// character it holds is echoed as typed, wrapping as the console wraps.
void echo_piped_line(console_model& console, screen_buffer& screen, std::string_view bytes);

} // namespace vellaro
