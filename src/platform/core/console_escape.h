// The console's output as the console driver showed it: the escape parser's events drawn into the
// cells. It understands what the driver understood (cursor position, colour attributes) and
// passes over every other sequence without effect. The console model is the parser and the cells
// it acts on: a fresh console_model is the console as initgraph leaves it.
#pragma once

#include "platform/core/console_cells.h"
#include "platform/core/escape_parser.h"
#include "platform/core/screen.h"

namespace vellaro {

struct console_model {
    escape_parser parser;
    console_cells cells;
};

void escape_feed(console_model& console, screen_buffer& screen, unsigned char byte);

} // namespace vellaro
