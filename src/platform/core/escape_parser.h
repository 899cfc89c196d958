// The one reader of escape sequences, for every byte stream that holds them: the console's output
// (drawn into its cells, or written as plain lines) and the keys typed at a terminal. It is fed
// one byte at a time, so a sequence may be split across writes or reads anywhere, and each byte
// gives at most one event; each sink acts on the events it cares about and nothing else parses.
//   print             a character to show: any byte from 0x20 but DEL (above 0x7f, Latin-1)
//   control           a C0 control or DEL; one inside a control sequence acts there too, as on
//                     a terminal, and the sequence goes on
//   control_sequence  ESC [ parameters final: the parameters are in the parser's `sequence`
// ESC with one more byte (ESC 7, an Alt key) and the single shift ESC O with its byte (the keypad
// and function keys) are read whole and give no event.
#pragma once

#include <array>
#include <cstddef>

namespace vellaro {

enum class escape_state { ground, escape, control_sequence, single_shift };

// A parameter that was not written is marked missing, so that each final byte applies its own
// default in one place.
inline constexpr int parameter_missing = -1;
// Far beyond any row or column; more digits only keep it there.
inline constexpr int parameter_ceiling = 9999;
inline constexpr std::size_t max_parameters = 16;

struct control_sequence {
    std::array<int, max_parameters> parameters{};
    std::size_t count = 0;
    // Private markers, intermediates or too many parameters: read to the end, then not acted on.
    bool ignored = false;
};

struct escape_parser {
    escape_state state = escape_state::ground;
    control_sequence sequence;
};

enum class escape_event_kind { none, print, control, control_sequence };

struct escape_event {
    escape_event_kind kind = escape_event_kind::none;
    // The character, the control, or the sequence's final byte.
    unsigned char byte = 0;
};

escape_event escape_parse(escape_parser& parser, unsigned char byte);

// Whether the parser is inside a sequence (after ESC, or within ESC [ or ESC O).
inline bool escape_in_sequence(const escape_parser& parser) {
    return parser.state != escape_state::ground;
}
// What was read of a sequence is dropped; the next byte starts afresh.
inline void escape_parser_reset(escape_parser& parser) {
    parser.state = escape_state::ground;
}

// The sequence's parameter `index`, or `fallback` where it was left out.
int escape_parameter(const control_sequence& sequence, std::size_t index, int fallback);

// The final bytes the console acts on.
inline constexpr unsigned char final_cursor_position = 'H';              // CUP row;column
inline constexpr unsigned char final_horizontal_vertical_position = 'f'; // HVP, the same
inline constexpr unsigned char final_select_graphic_rendition = 'm';     // SGR attributes

// A bracketed paste comes between ESC [ 200 ~ and ESC [ 201 ~.
inline constexpr unsigned char final_function_key = '~';
inline constexpr int paste_start = 200;
inline constexpr int paste_end = 201;

// The marker of a bracketed paste the event is (paste_start, paste_end), or 0 for none.
inline int escape_paste_marker(const escape_event& event, const escape_parser& parser) {
    if (event.kind != escape_event_kind::control_sequence || event.byte != final_function_key ||
        parser.sequence.ignored || parser.sequence.count != 1) {
        return 0;
    }
    const int parameter = parser.sequence.parameters[0];
    return parameter == paste_start || parameter == paste_end ? parameter : 0;
}

// Whether the event is a sequence the console acts on that places the cursor.
inline bool escape_places_cursor(const escape_event& event, const escape_parser& parser) {
    return event.kind == escape_event_kind::control_sequence && !parser.sequence.ignored &&
           (event.byte == final_cursor_position ||
            event.byte == final_horizontal_vertical_position);
}

} // namespace vellaro
