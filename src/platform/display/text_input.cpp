#include "platform/display/text_input.h"

#include "platform/os/standard_input.h"

namespace {

bool fill_pending(text_input& input) {
    if (input.ended || input.in_memory) {
        input.ended = true;
        return false;
    }
    if (!read_standard_input(input.pending)) {
        input.ended = true;
        return false;
    }
    return true;
}

bool skip_escape_byte(key_escape_state& state, unsigned char byte) {
    switch (state) {
    case key_escape_state::none:
        if (byte == 0x1b) {
            state = key_escape_state::after_escape;
            return true;
        }
        return false;
    case key_escape_state::after_escape:
        state = byte == '['   ? key_escape_state::control_sequence
                : byte == 'O' ? key_escape_state::single_shift
                              : key_escape_state::none;
        return true;
    case key_escape_state::control_sequence:
        if (byte < 0x20) {
            state =
                key_escape_state::none; // a broken sequence: the control byte is a key of its own
            return false;
        }
        if (byte >= 0x40 && byte <= 0x7e) {
            state = key_escape_state::none; // the final byte
        }
        return true;
    case key_escape_state::single_shift:
        state = key_escape_state::none;
        return true;
    }
    return false;
}

bool is_key(unsigned char byte, unsigned char key) {
    return key != 0 && byte == key;
}

// The event of one control byte; `nothing` for a control that edits nothing.
input_event control_event(unsigned char byte, const terminal_editing_keys& keys) {
    if (byte == '\r' || byte == '\n') {
        return {input_kind::enter, {}, 0};
    }
    if (is_key(byte, keys.end_of_file)) {
        return {input_kind::end_of_file_key, {}, 0};
    }
    if (is_key(byte, keys.erase) || byte == 0x08 || byte == 0x7f) {
        return {input_kind::erase_character, {}, 0};
    }
    if (is_key(byte, keys.word_erase)) {
        return {input_kind::erase_word, {}, 0};
    }
    if (is_key(byte, keys.kill)) {
        return {input_kind::erase_line, {}, 0};
    }
    if (byte == '\t' || byte == '\v' || byte == '\f') {
        return {input_kind::text, std::string(1, static_cast<char>(byte)), 0};
    }
    return {};
}

bool is_control_byte(unsigned char byte, const terminal_editing_keys& keys) {
    return byte < 0x20 || byte == 0x7f || is_key(byte, keys.erase);
}

} // namespace

bool text_read_line(text_input& input, std::string& line) {
    for (;;) {
        const std::size_t end = input.pending.find('\n');
        if (end != std::string::npos) {
            line.assign(input.pending, 0, end);
            input.pending.erase(0, end + 1);
            break;
        }
        if (!fill_pending(input)) {
            if (input.pending.empty()) {
                return false;
            }
            line.swap(input.pending); // a last line without its line end
            input.pending.clear();
            break;
        }
    }
    // A line end typed as CR LF leaves its CR on the line; it is not part of the reply.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

input_event text_next_terminal_event(text_input& input, const terminal_editing_keys& keys) {
    for (;;) {
        std::size_t taken = 0;
        std::string text;
        while (taken < input.pending.size()) {
            const auto byte = static_cast<unsigned char>(input.pending[taken]);
            if (skip_escape_byte(input.escape, byte)) {
                ++taken;
                continue;
            }
            if (is_control_byte(byte, keys)) {
                if (!text.empty()) {
                    break; // the text before the control goes first
                }
                ++taken;
                input_event event = control_event(byte, keys);
                if (event.kind == input_kind::nothing) {
                    continue;
                }
                input.pending.erase(0, taken);
                return event;
            }
            text += static_cast<char>(byte);
            ++taken;
        }
        input.pending.erase(0, taken);
        if (!text.empty()) {
            return {input_kind::text, std::move(text), 0};
        }
        if (input.escape == key_escape_state::after_escape) {
            input.escape = key_escape_state::none; // a key's sequence comes whole: this was Esc
        }
        if (!input.ended && terminal_wait_for_input() == terminal_wait::redraw) {
            return {input_kind::redraw, {}, 0};
        }
        if (!fill_pending(input)) {
            return {input_kind::end_of_input, {}, 0}; // the terminal hung up
        }
    }
}

key_press text_wait_key(text_input& input, bool stdin_is_terminal) {
    if (input.pending.empty()) {
        if (!input.in_memory && !input.ended && stdin_is_terminal) {
            return terminal_read_key();
        }
        if (!fill_pending(input)) {
            return {};
        }
    }
    const auto key = static_cast<unsigned char>(input.pending.front());
    input.pending.erase(0, 1);
    return {key, false};
}
