// The ANSI escape interpreter: fed one byte at a time, so a sequence may be split across writes.
// It understands what the console driver understood (cursor position, colour attributes) and
// swallows every other sequence without effect. The console model is the parser and the cells
// it acts on: a fresh console_model is the console as initgraph leaves it.
#pragma once

#include "platform/core/console_cells.h"
#include "platform/core/screen.h"

#include <array>
#include <cstddef>

enum class parser_state { ground, escape, control_sequence };

// A parameter that was not written is marked missing, so that each final byte applies its own
// default in one place.
inline constexpr int parameter_missing = -1;
// Far beyond any row or column; more digits only keep it there.
inline constexpr int parameter_ceiling = 9999;
inline constexpr std::size_t max_parameters = 16;

struct control_sequence {
    std::array<int, max_parameters> parameters{};
    std::size_t count = 0;
    // Private markers, intermediates or too many parameters: read to the end, then dropped.
    bool ignored = false;
};

struct escape_parser {
    parser_state state = parser_state::ground;
    control_sequence sequence;
};

struct console_model {
    escape_parser parser;
    console_cells cells;
};

void escape_feed(console_model& console, screen_buffer& screen, unsigned char byte);
