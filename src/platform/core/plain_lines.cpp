#include "platform/core/plain_lines.h"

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
        const auto byte = static_cast<unsigned char>(c);
        if (state.escape_state == 1) {
            state.escape_state = byte == '[' ? 2 : 0;
            continue;
        }
        if (state.escape_state == 2) {
            if (byte >= 0x40 && byte <= 0x7e) {
                state.escape_state = 0;
                if (byte == 'H' || byte == 'f') {
                    end_line(state, out); // the cursor goes elsewhere: a line of its own
                }
            }
            continue;
        }
        if (byte == 0x1b) {
            state.escape_state = 1;
        } else if (byte == '\n') {
            end_line(state, out);
        } else if (byte >= 0x20 && byte != 0x7f) {
            out += c;
            state.at_line_start = false;
        }
    }
    return out;
}
