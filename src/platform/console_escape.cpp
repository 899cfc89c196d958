#include "platform/console_escape.h"

#include "platform/console_cells.h"

#include <array>

namespace {

enum class parser_state { ground, escape, control_sequence };

// A parameter that was not written is marked missing, so that each final byte applies its own
// default in one place.
constexpr int parameter_missing = -1;
// Far beyond any row or column; more digits only keep it there.
constexpr int parameter_ceiling = 9999;
constexpr std::size_t max_parameters = 16;

struct control_sequence {
    std::array<int, max_parameters> parameters{};
    std::size_t count = 0;
    // Private markers, intermediates or too many parameters: read to the end, then dropped.
    bool ignored = false;
};

parser_state state = parser_state::ground;
control_sequence sequence;

constexpr unsigned char escape_byte = 0x1b;

void start_sequence() {
    sequence = control_sequence{};
    state = parser_state::control_sequence;
}

int parameter_or(std::size_t index, int fallback) {
    if (index >= sequence.count || sequence.parameters[index] == parameter_missing) {
        return fallback;
    }
    return sequence.parameters[index];
}

void add_digit(int digit) {
    if (sequence.count == 0) {
        sequence.count = 1;
        sequence.parameters[0] = parameter_missing;
    }
    int& value = sequence.parameters[sequence.count - 1];
    if (value == parameter_missing) {
        value = 0;
    }
    value = value >= parameter_ceiling / 10 ? parameter_ceiling : value * 10 + digit;
}

void next_parameter() {
    if (sequence.count == 0) {
        // "ESC[;5H": the first parameter was left out.
        sequence.parameters[0] = parameter_missing;
        sequence.count = 1;
    }
    if (sequence.count == max_parameters) {
        sequence.ignored = true;
        return;
    }
    sequence.parameters[sequence.count++] = parameter_missing;
}

void select_graphic_rendition() {
    const std::size_t count = sequence.count == 0 ? 1 : sequence.count;
    for (std::size_t i = 0; i < count; ++i) {
        int attribute = parameter_or(i, 0);
        if (attribute == 0) {
            cells_set_normal();
        } else if (attribute == 1) {
            cells_set_bold();
        } else if (attribute >= 30 && attribute <= 37) {
            cells_set_ansi_foreground(attribute - 30);
        }
    }
}

void dispatch(unsigned char final_byte) {
    if (sequence.ignored) {
        return;
    }
    switch (final_byte) {
    case 'H': // CUP -- cursor to <row>;<column>, each 1 when left out
    case 'f': // HVP -- the same
        cells_move_to(parameter_or(0, 1), parameter_or(1, 1));
        break;
    case 'm': // SGR -- attributes, applied left to right
        select_graphic_rendition();
        break;
    default:
        break;
    }
}

void execute_control(unsigned char byte) {
    switch (byte) {
    case '\r':
        cells_carriage_return();
        break;
    case '\n':
        cells_line_feed();
        break;
    case '\b':
        cells_backspace();
        break;
    default: // BEL, TAB and the rest draw nothing
        break;
    }
}

bool is_control(unsigned char byte) {
    return byte < 0x20 || byte == 0x7f;
}

void feed_ground(unsigned char byte) {
    if (byte == escape_byte) {
        state = parser_state::escape;
    } else if (is_control(byte)) {
        execute_control(byte);
    } else {
        cells_put_glyph(byte);
    }
}

void feed_control_sequence(unsigned char byte) {
    if (byte >= '0' && byte <= '9') {
        add_digit(byte - '0');
    } else if (byte == ';') {
        next_parameter();
    } else if (byte >= 0x3a && byte <= 0x3f) {
        sequence.ignored = true; // ':' sub-parameters and private markers such as '?'
    } else if (byte >= 0x20 && byte <= 0x2f) {
        sequence.ignored = true; // intermediates: no sequence of ours has one
    } else if (byte >= 0x40 && byte <= 0x7e) {
        dispatch(byte);
        state = parser_state::ground;
    } else if (byte == escape_byte) {
        state = parser_state::escape;
    } else if (byte == 0x18 || byte == 0x1a) {
        state = parser_state::ground; // CAN, SUB cancel the sequence
    } else if (is_control(byte)) {
        execute_control(byte); // as a terminal does, controls act even inside a sequence
    } else {
        // Not part of any sequence: the sequence is abandoned and the byte is ordinary text.
        state = parser_state::ground;
        feed_ground(byte);
    }
}

} // namespace

void escape_reset() {
    state = parser_state::ground;
    sequence = control_sequence{};
}

void escape_feed(unsigned char byte) {
    switch (state) {
    case parser_state::ground:
        feed_ground(byte);
        break;
    case parser_state::escape:
        if (byte == '[') {
            start_sequence();
        } else if (byte != escape_byte) {
            state = parser_state::ground; // two-byte sequences: none of them has an effect here
        }
        break;
    case parser_state::control_sequence:
        feed_control_sequence(byte);
        break;
    }
}
