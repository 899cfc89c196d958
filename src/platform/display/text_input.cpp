#include "platform/display/text_input.h"

#include "platform/os/standard_input.h"

namespace {

bool fill_typed(typed_text& typed) {
    if (typed.ended) {
        return false;
    }
    if (!read_standard_input(typed.bytes)) {
        typed.ended = true;
        return false;
    }
    return true;
}

bool is_key(unsigned char byte, unsigned char key) {
    return key != 0 && byte == key;
}

// The event of one editing byte; `nothing` for a control that edits nothing.
input_event control_event(unsigned char byte, const terminal_editing_keys& keys) {
    if (byte == '\r' || byte == '\n') {
        return {input_kind::enter, {}, 0};
    }
    if (is_key(byte, keys.end_of_file)) {
        return {input_kind::end_of_file_key, {}, 0};
    }
    if (is_key(byte, keys.erase) || byte == key_code_backspace || byte == key_code_delete) {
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

// A control, or the terminal's erase character even where it is a printable one (stty erase #).
bool edits_the_line(const escape_event& event, const terminal_editing_keys& keys) {
    return event.kind == escape_event_kind::control ||
           (event.kind == escape_event_kind::print && is_key(event.byte, keys.erase));
}

// The text typed at the front of the buffer, up to the first editing key; an editing key there
// is taken as its event.
input_event take_typed(typed_text& typed, const terminal_editing_keys& keys) {
    std::size_t taken = 0;
    std::string text;
    input_event edit;
    while (taken < typed.bytes.size()) {
        const auto byte = static_cast<unsigned char>(typed.bytes[taken]);
        const escape_event event = escape_parse(typed.key_sequence, byte);
        if (event.kind == escape_event_kind::control && escape_in_sequence(typed.key_sequence)) {
            // No key's sequence holds a control: it was broken, and the control is a key of its
            // own. Read again after the text, it gives the same event from the ground state.
            escape_parser_reset(typed.key_sequence);
        }
        if (edits_the_line(event, keys)) {
            if (!text.empty()) {
                break; // the text before the key goes first
            }
            ++taken;
            edit = control_event(byte, keys);
            if (edit.kind != input_kind::nothing) {
                break;
            }
            continue;
        }
        if (event.kind == escape_event_kind::print) {
            text += static_cast<char>(byte);
        }
        ++taken;
    }
    typed.bytes.erase(0, taken);
    if (!text.empty()) {
        return {input_kind::text, std::move(text), 0};
    }
    return edit;
}

} // namespace

void typed_forget_line(typed_text& typed) {
    typed.bytes.erase(0, typed.line_next);
    typed.line_end = 0;
    typed.line_next = 0;
    typed.taken = 0;
}

void typed_set_line(typed_text& typed, const std::string& line) {
    typed.bytes.insert(0, line);
    typed.line_end = line.size();
    typed.line_next = line.size();
    typed.taken = 0;
}

void typed_end(typed_text& typed) {
    typed.ended = true;
    typed.bytes.clear();
    typed.line_end = 0;
    typed.line_next = 0;
    typed.taken = 0;
}

bool text_read_line(typed_text& typed) {
    std::size_t searched = 0;
    for (;;) {
        const std::size_t end = typed.bytes.find('\n', searched);
        if (end != std::string::npos) {
            typed.line_end = end;
            typed.line_next = end + 1;
            break;
        }
        searched = typed.bytes.size();
        if (!fill_typed(typed)) {
            if (typed.bytes.empty()) {
                return false;
            }
            typed.line_end = typed.bytes.size(); // a last line without its line end
            typed.line_next = typed.bytes.size();
            break;
        }
    }
    // A line end typed as CR LF leaves its CR on the line; it is not part of the reply.
    if (typed.line_end > 0 && typed.bytes[typed.line_end - 1] == '\r') {
        --typed.line_end;
    }
    typed.taken = 0;
    return true;
}

input_event text_next_terminal_event(typed_text& typed, const terminal_editing_keys& keys) {
    for (;;) {
        input_event event = take_typed(typed, keys);
        if (event.kind != input_kind::nothing) {
            return event;
        }
        if (typed.key_sequence.state == escape_state::escape) {
            // A key's sequence comes whole: an escape at the end of what arrived was Esc itself.
            escape_parser_reset(typed.key_sequence);
        }
        if (!typed.ended && terminal_wait_for_input() == terminal_wait::redraw) {
            return {input_kind::redraw, {}, 0};
        }
        if (!fill_typed(typed)) {
            return {input_kind::end_of_input, {}, 0}; // the terminal hung up
        }
    }
}

key_press text_wait_key(typed_text& typed, bool stdin_is_terminal) {
    if (typed.bytes.empty()) {
        if (!typed.in_memory && !typed.ended && stdin_is_terminal) {
            return terminal_read_key();
        }
        if (!fill_typed(typed)) {
            return {};
        }
    }
    const auto key = static_cast<unsigned char>(typed.bytes.front());
    typed.bytes.erase(0, 1);
    return {key, false};
}
