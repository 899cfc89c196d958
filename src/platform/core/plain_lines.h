// The console's bytes as plain lines, for a terminal that cannot place the cursor (TERM=dumb, an
// unknown terminal) or when asked for (--display=plain): escape sequences dropped, and each move
// of the cursor to another place starts a new line, so the prompts, the typed values and the
// result lines come one under another, without empty lines between them.
#pragma once

#include "platform/core/escape_parser.h"

#include <string>
#include <string_view>

namespace vellaro {

struct plain_lines {
    escape_parser parser;
    bool at_line_start = true;
};

// The plain text of the next console bytes (newlines already CR LF).
std::string plain_lines_feed(plain_lines& state, std::string_view bytes);

// A typed line ended (the terminal echoed its Enter): the next text starts a line.
inline void plain_lines_line_typed(plain_lines& state) {
    state.at_line_start = true;
}

} // namespace vellaro
