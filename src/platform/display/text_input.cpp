#include "platform/display/text_input.h"

#include "platform/os/standard_input.h"

#include <cerrno>

namespace vellaro {

namespace {

bool fill_typed(typed_text& typed) {
    if (typed.ended) {
        return false;
    }
    switch (read_standard_input(typed.bytes)) {
    case input_read::more:
        return true;
    case input_read::failed:
        typed.read_error = errno;
        break;
    case input_read::ended:
        break;
    }
    typed.ended = true;
    return false;
}

bool is_key(unsigned char byte, unsigned char key) {
    return key != 0 && byte == key;
}

// The event of one editing byte; `nothing` for a control that edits nothing.
input_event control_event(unsigned char byte, const terminal_editing_keys& keys) {
    if (byte == '\r' || byte == '\n') {
        return {input_kind::enter, {}, 0};
    }
    if (is_key(byte, keys.interrupt)) {
        return {input_kind::interrupt, {}, 0};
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

// A control, or one of the terminal's editing characters even where it is a printable one
// (stty erase #, stty kill @).
bool edits_the_line(const escape_event& event, const terminal_editing_keys& keys) {
    const unsigned char byte = event.byte;
    return event.kind == escape_event_kind::control ||
           (event.kind == escape_event_kind::print &&
            (is_key(byte, keys.erase) || is_key(byte, keys.word_erase) || is_key(byte, keys.kill) ||
             is_key(byte, keys.end_of_file) || is_key(byte, keys.interrupt)));
}

// Pasted text is typed text: its line ends are Enter and its blanks separate numbers, but no
// byte of it is an editing key, and its other controls are nothing.
constexpr terminal_editing_keys no_editing_keys{0, 0, 0, 0, 0};

bool pasted_blank_or_line_end(unsigned char byte) {
    return byte == '\r' || byte == '\n' || byte == '\t' || byte == '\v' || byte == '\f';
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
        if (const int marker = escape_paste_marker(event, typed.key_sequence); marker != 0) {
            typed.in_paste = marker == paste_start;
            ++taken;
            continue;
        }
        if (typed.in_paste && event.kind == escape_event_kind::control &&
            !pasted_blank_or_line_end(byte)) {
            ++taken;
            continue;
        }
        const terminal_editing_keys& active = typed.in_paste ? no_editing_keys : keys;
        if (edits_the_line(event, active)) {
            if (!text.empty()) {
                break; // the text before the key goes first
            }
            ++taken;
            edit = control_event(byte, active);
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

namespace {

// The markers of a bracketed paste at the front of the bytes dropped: neither is a key.
void drop_paste_markers(std::string& bytes) {
    for (;;) {
        escape_parser parser;
        escape_event event;
        std::size_t length = 0;
        while (length < bytes.size() && event.kind == escape_event_kind::none) {
            event = escape_parse(parser, static_cast<unsigned char>(bytes[length++]));
            if (!escape_in_sequence(parser)) {
                break;
            }
        }
        if (escape_paste_marker(event, parser) == 0) {
            return;
        }
        bytes.erase(0, length);
    }
}

} // namespace

key_press text_wait_key(typed_text& typed, bool stdin_is_terminal) {
    for (;;) {
        drop_paste_markers(typed.bytes);
        if (!typed.bytes.empty()) {
            break;
        }
        if (!typed.in_memory && !typed.ended && stdin_is_terminal) {
            // One key press, all its bytes: only the end of a paste alone is no key.
            key_press press = terminal_read_key();
            drop_paste_markers(press.bytes);
            if (!press.bytes.empty()) {
                press.key = static_cast<unsigned char>(press.bytes.front());
            } else if (!press.redraw && press.key >= 0) {
                continue; // the end of a paste alone
            }
            return press;
        }
        if (!fill_typed(typed)) {
            return {};
        }
    }
    const auto key = static_cast<unsigned char>(typed.bytes.front());
    typed.bytes.erase(0, 1);
    return {key, false, {}};
}

} // namespace vellaro
