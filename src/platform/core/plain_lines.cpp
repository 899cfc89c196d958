#include "platform/core/plain_lines.h"

namespace vellaro {

namespace {

void end_line(plain_lines& state, std::string& out) {
    if (!state.at_line_start) {
        out += "\r\n";
        state.at_line_start = true;
    }
}

} // namespace

std::string plain_lines_feed(plain_lines& state, std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        const escape_event event = escape_parse(state.parser, static_cast<unsigned char>(c));
        if (event.kind == escape_event_kind::print) {
            out += c;
            state.at_line_start = false;
        } else if ((event.kind == escape_event_kind::control && event.byte == '\n') ||
                   escape_places_cursor(event, state.parser)) {
            end_line(state, out); // a line end, or the cursor goes elsewhere: a line of its own
        }
    }
    return out;
}

} // namespace vellaro
