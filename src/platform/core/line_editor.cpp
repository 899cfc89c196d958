/*
 * Edits one typed line and keeps its echo on the screen in step with it. line_editor_start fixes
 * how many characters may show from the cursor on; line_editor_apply then takes one input event at
 * a time, changes editor.line and the console cells together, and tells the caller whether the
 * line goes on, has ended or was broken off. Each accepted character is stored as one char, which
 * is why erasing removes one char and at most one cell. Piped input bypasses the editor and is
 * only drawn.
 */
#include "platform/core/line_editor.h"

#include <algorithm>

namespace vellaro {

namespace {

// A tab separates numbers as a blank does, so it shows as one: "50<Tab>200" reads and shows as two
// values. The vertical tab and form feed also separate them but have no place on a row.
bool shows_nothing(char byte) {
    return byte == '\v' || byte == '\f';
}

unsigned char glyph_of(char32_t code) {
    return code == '\t' ? ' ' : static_cast<unsigned char>(code);
}

// Differs from line.size() by the vertical tabs and form feeds: "5", form feed, "7" has size 3 but
// shows 2.
std::size_t shown_count(const std::string& line) {
    return static_cast<std::size_t>(
        std::count_if(line.begin(), line.end(), [](char byte) { return !shows_nothing(byte); }));
}

void type_character(line_editor& editor, console_model& console, screen_buffer& screen,
                    char32_t code) {
    // These take up storage but no cell, so they are limited by longest_typed_line and not by
    // capacity.
    if (code == '\v' || code == '\f') {
        if (editor.line.size() < longest_typed_line) {
            editor.line += static_cast<char>(code);
        }
        return;
    }
    // A character that does not fit is dropped whole, neither stored nor drawn, so the line and
    // its echo cannot drift apart.
    if ((code != '\t' && !typeable_character(code)) || editor.line.size() >= longest_typed_line ||
        shown_count(editor.line) >= editor.capacity) {
        return;
    }
    editor.line += static_cast<char>(code);
    cells_put_glyph(console.cells, screen, glyph_of(code));
}

void erase_last(line_editor& editor, console_model& console, screen_buffer& screen) {
    if (editor.line.empty()) {
        return;
    }
    const char last = editor.line.back();
    editor.line.pop_back();
    // Erasing a cell for a character that never had one would remove the glyph of the character
    // before it.
    if (!shows_nothing(last)) {
        cells_erase_left(console.cells, screen);
    }
}

bool is_blank(char byte) {
    return byte == ' ' || shows_nothing(byte);
}

// The blank before the word stays: "10 20 " becomes "10 ". Both loops test for an empty line
// first, since back() needs a character.
void erase_word(line_editor& editor, console_model& console, screen_buffer& screen) {
    while (!editor.line.empty() && is_blank(editor.line.back())) {
        erase_last(editor, console, screen);
    }
    while (!editor.line.empty() && !is_blank(editor.line.back())) {
        erase_last(editor, console, screen);
    }
}

// Text typed or pasted: its line end, if any, ends the line and the rest is left.
edit_outcome type_text(line_editor& editor, console_model& console, screen_buffer& screen,
                       std::string_view text, std::size_t& consumed) {
    // On return, consumed stands just past the line end, or at the end of the text if there was
    // none. With "7", CR, LF, "8" it is 3, and the "8" is left for the caller.
    for (consumed = 0; consumed < text.size();) {
        const auto byte = static_cast<unsigned char>(text[consumed++]);
        if (byte == '\r' || byte == '\n') {
            if (byte == '\r' && consumed < text.size() && text[consumed] == '\n') {
                ++consumed; // a CR LF line end is one Enter
            }
            // Bytes of a character left unfinished before the line end must not run into the next
            // line.
            editor.decoder = {};
            return edit_outcome::line_ended;
        }
        // The decoder is kept in the editor, so its state carries over from one text event to the
        // next.
        const char32_t code = utf8_feed(editor.decoder, byte);
        if (code != no_character && code != invalid_character) {
            type_character(editor, console, screen, code);
        }
    }
    return edit_outcome::goes_on;
}

} // namespace

line_editor line_editor_start(const console_model& console) {
    line_editor editor;
    // Columns count from 1 here: at column 1 the room is the full console_columns, at the last
    // column it is 1. A negative room is raised to 0 before the cast, which would otherwise turn
    // it into a huge capacity.
    const int room = console_columns + 1 - console.cells.cursor.column;
    editor.capacity = std::min(longest_typed_line, static_cast<std::size_t>(std::max(0, room)));
    return editor;
}

edit_outcome line_editor_apply(line_editor& editor, console_model& console, screen_buffer& screen,
                               const input_event& event, std::size_t& consumed) {
    consumed = 0;
    switch (event.kind) {
    case input_kind::text:
        return type_text(editor, console, screen, event.text, consumed);
    case input_kind::enter:
        return edit_outcome::line_ended;
    case input_kind::erase_character:
        erase_last(editor, console, screen);
        break;
    case input_kind::erase_word:
        erase_word(editor, console, screen);
        break;
    case input_kind::erase_line:
        // Goes through erase_last for each character, because clearing the string alone would
        // leave the echo on the screen.
        while (!editor.line.empty()) {
            erase_last(editor, console, screen);
        }
        break;
    case input_kind::end_of_file_key:
        return editor.line.empty() ? edit_outcome::input_ended : edit_outcome::goes_on;
    case input_kind::end_of_input:
    case input_kind::display_lost:
    case input_kind::signalled:
        return edit_outcome::input_ended;
    case input_kind::interrupt:
        return edit_outcome::interrupted;
    case input_kind::key:
    case input_kind::redraw:
    case input_kind::nothing:
        break;
    }
    return edit_outcome::goes_on;
}

// Gives the line as its echo looks: "50", tab, "200", form feed becomes "50 200".
std::string line_editor_shown(const line_editor& editor) {
    std::string shown;
    for (const char byte : editor.line) {
        if (!shows_nothing(byte)) {
            shown += static_cast<char>(glyph_of(static_cast<unsigned char>(byte)));
        }
    }
    return shown;
}

// Draws without storing anything and without the capacity limit. The decoder is local, so a
// character has to lie whole within bytes.
void echo_piped_line(console_model& console, screen_buffer& screen, std::string_view bytes) {
    utf8_decoder decoder;
    for (char byte : bytes) {
        const char32_t code = utf8_feed(decoder, static_cast<unsigned char>(byte));
        if (code != no_character && code != invalid_character &&
            (code == '\t' || typeable_character(code))) {
            cells_put_glyph(console.cells, screen, glyph_of(code));
        }
    }
}

} // namespace vellaro
