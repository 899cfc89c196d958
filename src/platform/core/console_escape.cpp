/*
 * Turns the console's byte stream into changes of the cell grid. Each byte goes through
 * escape_parse, and the event that comes back either puts a glyph, moves the cursor or applies a
 * finished sequence. Parser state stays in the console_model between calls, so bytes must arrive
 * in order.
 */
#include "platform/core/console_escape.h"

namespace vellaro {

namespace {

// SGR attributes the driver knows: normal, bold, and the eight foreground colours.
constexpr int attribute_normal = 0;
constexpr int attribute_bold = 1;
constexpr int attribute_first_foreground = 30;
constexpr int attribute_last_foreground = 37;

void select_graphic_rendition(const control_sequence& sequence, console_cells& cells) {
    // An empty list still runs the loop once, with the default, so "ESC[m" resets to normal.
    const std::size_t count = sequence.count == 0 ? 1 : sequence.count;
    for (std::size_t i = 0; i < count; ++i) {
        const int attribute = escape_parameter(sequence, i, attribute_normal);
        if (attribute == attribute_normal) {
            cells_set_normal(cells);
        } else if (attribute == attribute_bold) {
            cells_set_bold(cells);
        } else if (attribute >= attribute_first_foreground &&
                   attribute <= attribute_last_foreground) {
            // The argument is 0..7: 31 passes ANSI 1, which the cells turn into palette index 4,
            // or 12 while bold.
            cells_set_ansi_foreground(cells, attribute - attribute_first_foreground);
        }
    }
}

void act_on_sequence(const control_sequence& sequence, console_cells& cells,
                     unsigned char final_byte) {
    if (sequence.ignored) {
        return;
    }
    switch (final_byte) {
    case final_cursor_position: // cursor to <row>;<column>, each 1 when left out
    case final_horizontal_vertical_position:
        // Out-of-range values are clamped by the cells: row 99 becomes 30.
        cells_move_to(cells, escape_parameter(sequence, 0, 1), escape_parameter(sequence, 1, 1));
        break;
    case final_select_graphic_rendition: // applied left to right
        select_graphic_rendition(sequence, cells);
        break;
    default:
        break;
    }
}

// Line feed keeps the column, so a new line at column 1 needs CR as well.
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

} // namespace

void escape_feed(console_model& console, screen_buffer& screen, unsigned char byte) {
    const escape_event event = escape_parse(console.parser, byte);
    switch (event.kind) {
    case escape_event_kind::print:
        cells_put_glyph(console.cells, screen, event.byte);
        break;
    case escape_event_kind::control:
        execute_control(console.cells, event.byte);
        break;
    case escape_event_kind::control_sequence:
        // The event carries just the final byte; the parameters are read from the parser, before
        // another byte is parsed.
        act_on_sequence(console.parser.sequence, console.cells, event.byte);
        break;
    case escape_event_kind::none:
        break;
    }
}

} // namespace vellaro
