#include "platform/core/console_escape.h"

namespace {

constexpr unsigned char escape_byte = 0x1b;

void start_sequence(escape_parser& parser) {
    parser.sequence = control_sequence{};
    parser.state = parser_state::control_sequence;
}

int parameter_or(const control_sequence& sequence, std::size_t index, int fallback) {
    if (index >= sequence.count || sequence.parameters[index] == parameter_missing) {
        return fallback;
    }
    return sequence.parameters[index];
}

void add_digit(control_sequence& sequence, int digit) {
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

void next_parameter(control_sequence& sequence) {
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

void select_graphic_rendition(const control_sequence& sequence, console_cells& cells) {
    const std::size_t count = sequence.count == 0 ? 1 : sequence.count;
    for (std::size_t i = 0; i < count; ++i) {
        int attribute = parameter_or(sequence, i, 0);
        if (attribute == 0) {
            cells_set_normal(cells);
        } else if (attribute == 1) {
            cells_set_bold(cells);
        } else if (attribute >= 30 && attribute <= 37) {
            cells_set_ansi_foreground(cells, attribute - 30);
        }
    }
}

void dispatch(const control_sequence& sequence, console_cells& cells, unsigned char final_byte) {
    if (sequence.ignored) {
        return;
    }
    switch (final_byte) {
    case 'H': // CUP -- cursor to <row>;<column>, each 1 when left out
    case 'f': // HVP -- the same
        cells_move_to(cells, parameter_or(sequence, 0, 1), parameter_or(sequence, 1, 1));
        break;
    case 'm': // SGR -- attributes, applied left to right
        select_graphic_rendition(sequence, cells);
        break;
    default:
        break;
    }
}

void execute_control(console_cells& cells, unsigned char byte) {
    switch (byte) {
    case '\r':
        cells_carriage_return(cells);
        break;
    case '\n':
        cells_line_feed(cells);
        break;
    case '\b':
        cells_backspace(cells);
        break;
    default: // BEL, TAB and the rest draw nothing
        break;
    }
}

bool is_control(unsigned char byte) {
    return byte < 0x20 || byte == 0x7f;
}

void feed_ground(console_model& console, screen_buffer& screen, unsigned char byte) {
    if (byte == escape_byte) {
        console.parser.state = parser_state::escape;
    } else if (is_control(byte)) {
        execute_control(console.cells, byte);
    } else {
        cells_put_glyph(console.cells, screen, byte);
    }
}

void feed_control_sequence(console_model& console, screen_buffer& screen, unsigned char byte) {
    escape_parser& parser = console.parser;
    control_sequence& sequence = parser.sequence;
    if (byte >= '0' && byte <= '9') {
        add_digit(sequence, byte - '0');
    } else if (byte == ';') {
        next_parameter(sequence);
    } else if (byte >= 0x3a && byte <= 0x3f) {
        sequence.ignored = true; // ':' sub-parameters and private markers such as '?'
    } else if (byte >= 0x20 && byte <= 0x2f) {
        sequence.ignored = true; // intermediates: no sequence of ours has one
    } else if (byte >= 0x40 && byte <= 0x7e) {
        dispatch(sequence, console.cells, byte);
        parser.state = parser_state::ground;
    } else if (byte == escape_byte) {
        parser.state = parser_state::escape;
    } else if (byte == 0x18 || byte == 0x1a) {
        parser.state = parser_state::ground; // CAN, SUB cancel the sequence
    } else if (is_control(byte)) {
        execute_control(console.cells,
                        byte); // as a terminal does, controls act even inside a sequence
    } else {
        // Not part of any sequence: the sequence is abandoned and the byte is ordinary text.
        parser.state = parser_state::ground;
        feed_ground(console, screen, byte);
    }
}

} // namespace

void escape_feed(console_model& console, screen_buffer& screen, unsigned char byte) {
    escape_parser& parser = console.parser;
    switch (parser.state) {
    case parser_state::ground:
        feed_ground(console, screen, byte);
        break;
    case parser_state::escape:
        if (byte == '[') {
            start_sequence(parser);
        } else if (byte != escape_byte) {
            parser.state =
                parser_state::ground; // two-byte sequences: none of them has an effect here
        }
        break;
    case parser_state::control_sequence:
        feed_control_sequence(console, screen, byte);
        break;
    }
}
