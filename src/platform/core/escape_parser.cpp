/*
 * Turns a byte stream into events with a small state machine: escape_parse hands each byte to the
 * handler of the current state, and the handler sets the state for the next byte. Parameters build
 * up in parser.sequence, which is cleared at ESC [ rather than at the final byte, so a caller can
 * still read them when the control_sequence event arrives. A byte that only moves a sequence along
 * returns an event of kind none.
 */
#include "platform/core/escape_parser.h"

namespace vellaro {

namespace {

constexpr unsigned char escape_byte = 0x1b;
constexpr unsigned char cancel_byte = 0x18;     // CAN: the sequence is cancelled
constexpr unsigned char substitute_byte = 0x1a; // SUB: the same
constexpr unsigned char delete_byte = 0x7f;
constexpr unsigned char control_sequence_introducer = '[';
constexpr unsigned char single_shift_three = 'O';
constexpr unsigned char parameter_separator = ';';

bool is_control(unsigned char byte) {
    return byte < 0x20 || byte == delete_byte;
}
bool is_digit(unsigned char byte) {
    return byte >= '0' && byte <= '9';
}
// ':' sub-parameters and the private markers '<', '=', '>', '?'.
bool is_private_marker(unsigned char byte) {
    return byte >= 0x3a && byte <= 0x3f && byte != parameter_separator;
}
bool is_intermediate(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x2f;
}
bool is_final(unsigned char byte) {
    return byte >= 0x40 && byte <= 0x7e;
}

void add_digit(control_sequence& sequence, int digit) {
    if (sequence.count == 0) {
        sequence.count = 1;
        sequence.parameters[0] = parameter_missing;
    }
    int& value = sequence.parameters[sequence.count - 1];
    // The marker is -1, so it has to become 0 first: a first digit 5 would otherwise give -1 * 10
    // + 5 = -5.
    if (value == parameter_missing) {
        value = 0;
    }
    // Tested before multiplying, so the value cannot overflow: 123 then 4 gives 1234, but from 999
    // up the next digit gives 9999, which then stays.
    value = value >= parameter_ceiling / 10 ? parameter_ceiling : value * 10 + digit;
}

void next_parameter(control_sequence& sequence) {
    if (sequence.count == 0) {
        // "ESC[;5H": the first parameter was left out.
        sequence.parameters[0] = parameter_missing;
        sequence.count = 1;
    }
    // The count stays at 16, so digits that follow still land inside the array, in the last
    // parameter.
    if (sequence.count == max_parameters) {
        sequence.ignored = true;
        return;
    }
    sequence.parameters[sequence.count++] = parameter_missing;
}

escape_event parse_ground(escape_parser& parser, unsigned char byte) {
    if (byte == escape_byte) {
        parser.state = escape_state::escape;
        return {};
    }
    if (is_control(byte)) {
        return {escape_event_kind::control, byte};
    }
    return {escape_event_kind::print, byte};
}

escape_event parse_escape(escape_parser& parser, unsigned char byte) {
    if (byte == control_sequence_introducer) {
        parser.sequence = control_sequence{};
        parser.state = escape_state::control_sequence;
    } else if (byte == single_shift_three) {
        parser.state = escape_state::single_shift;
    } else if (byte != escape_byte) {
        parser.state = escape_state::ground; // a two-byte sequence, read whole
    }
    return {};
}

escape_event parse_control_sequence(escape_parser& parser, unsigned char byte) {
    control_sequence& sequence = parser.sequence;
    if (is_digit(byte)) {
        add_digit(sequence, byte - '0');
    } else if (byte == parameter_separator) {
        next_parameter(sequence);
    } else if (is_private_marker(byte) || is_intermediate(byte)) {
        sequence.ignored = true; // no sequence of ours has one
    } else if (is_final(byte)) {
        parser.state = escape_state::ground;
        // An ignored sequence gives this event too, so whoever acts on it must test
        // sequence.ignored.
        return {escape_event_kind::control_sequence, byte};
    } else if (byte == escape_byte) {
        // ESC, CAN and SUB are tested before is_control, which holds for them as well and would
        // let the sequence go on.
        parser.state = escape_state::escape;
    } else if (byte == cancel_byte || byte == substitute_byte) {
        parser.state = escape_state::ground;
        return {escape_event_kind::control, byte};
    } else if (is_control(byte)) {
        // State and parameters stay as they are: a control between the digits 1 and 2 still leaves
        // the parameter 12.
        return {escape_event_kind::control, byte};
    } else {
        // Not part of any sequence: the sequence is abandoned and the byte is ordinary text.
        parser.state = escape_state::ground;
        // Only bytes from 0x80 up get here, so parse_ground returns them as print.
        return parse_ground(parser, byte);
    }
    return {};
}

} // namespace

escape_event escape_parse(escape_parser& parser, unsigned char byte) {
    switch (parser.state) {
    case escape_state::ground:
        return parse_ground(parser, byte);
    case escape_state::escape:
        return parse_escape(parser, byte);
    case escape_state::control_sequence:
        return parse_control_sequence(parser, byte);
    case escape_state::single_shift:
        parser.state = escape_state::ground; // the shifted byte belongs to the sequence
        return {};
    }
    return {};
}

// A written 0 is returned as 0, not as the fallback. Testing the index against count first keeps
// the read inside the array.
int escape_parameter(const control_sequence& sequence, std::size_t index, int fallback) {
    if (index >= sequence.count || sequence.parameters[index] == parameter_missing) {
        return fallback;
    }
    return sequence.parameters[index];
}

} // namespace vellaro
