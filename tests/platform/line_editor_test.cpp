// The one line editor: the same events give the same line and the same cells in every mode.
#include "platform/core/line_editor.h"

#include "platform/core/font_tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vellaro;

namespace {

// Holds the fresh console and screen that one edit runs on. edit_at makes a new one on each call,
// so no cell, cursor position or half-read character carries over from one case to the next.
struct editing {
    std::unique_ptr<screen_buffer> screen = std::make_unique<screen_buffer>();
    console_model console;
};

input_event typed(std::string text) {
    return {input_kind::text, std::move(text), 0};
}
input_event pressed(input_kind kind) {
    return {kind, {}, 0};
}

// What a run of events left behind. The outcome is that of the last event applied, so it stays at
// goes_on if no event ended the line or if there were no events.
struct edit_result {
    std::string line;
    edit_outcome outcome = edit_outcome::goes_on;
    std::string shown; // the cells of row 1 from the prompt's column, as bytes
    int cursor_column = 0;
};

// Starts an editor at the given column of row 1 and feeds it the events in order up to the first
// outcome other than goes_on; later events are not applied. What is left of the ending event is
// not fed again either: the paste "14\n50\n" gives the line "14" and its "50\n" goes unread.
edit_result edit_at(int column, const std::vector<input_event>& events) {
    editing at;
    // The cursor must be at the prompt's column before the editor starts, since the console is the
    // only way the editor learns where its line begins.
    cells_move_to(at.console.cells, 1, column);
    line_editor editor = line_editor_start(at.console);
    edit_result result;
    for (const input_event& event : events) {
        std::size_t consumed = 0;
        result.outcome = line_editor_apply(editor, at.console, *at.screen, event, consumed);
        if (result.outcome != edit_outcome::goes_on) {
            break;
        }
    }
    result.line = editor.line;
    // Columns count from 1, so the last one, console_columns, is included.
    for (int c = column; c <= console_columns; ++c) {
        result.shown += static_cast<char>(cells_at(at.console.cells, 1, c).byte);
    }
    // Cuts the blanks after the last visible cell. On a row of blanks alone the search gives npos,
    // and npos + 1 wraps to 0, so the whole string is erased. A blank the user typed at the end
    // goes too: the line "50 " is shown as "50".
    result.shown.erase(result.shown.find_last_not_of(' ') + 1);
    result.cursor_column = at.console.cells.cursor.column;
    return result;
}

TEST(LineEditor, EventsGiveTheLineAndItsEcho) {
    struct edit_case {
        const char* name;
        std::vector<input_event> events;
        std::string line;
        std::string shown;
    };
    // Events carry UTF-8, while the line and the cells hold one Latin-1 byte per character, so C3
    // A9 becomes E9. A tab or form feed stays in the line as it is, though its echo takes one cell
    // or none. Ctrl-W drops the blanks at the end and then the word before them: "1 2 3" becomes
    // "1 2 " and then "1 ".
    const edit_case cases[] = {
        {"typed", {typed("14"), pressed(input_kind::enter)}, "14", "14"},
        {"UTF-8 e acute shows its Latin-1 glyph",
         {typed("14\xc3\xa9"), pressed(input_kind::enter)},
         "14\xe9",
         "14\xe9"},
        {"a character split across events",
         {typed("5\xc3"), typed("\xa9"), pressed(input_kind::enter)},
         "5\xe9",
         "5\xe9"},
        {"an invalid byte is dropped",
         {typed("1\xff"), typed("4"), pressed(input_kind::enter)},
         "14",
         "14"},
        {"beyond Latin-1 is dropped",
         {typed("2\xe2\x82\xac"), pressed(input_kind::enter)},
         "2",
         "2"},
        {"C1 controls are dropped", {typed("3\xc2\x85"), pressed(input_kind::enter)}, "3", "3"},
        {"a tab separates and shows as a blank",
         {typed("50\t200"), pressed(input_kind::enter)},
         "50\t200",
         "50 200"},
        {"a form feed separates but shows nothing",
         {typed("50\f200"), pressed(input_kind::enter)},
         "50\f200",
         "50200"},
        {"backspace",
         {typed("15"), pressed(input_kind::erase_character), typed("4"),
          pressed(input_kind::enter)},
         "14",
         "14"},
        {"backspace over a tab erases its blank",
         {typed("5\t"), pressed(input_kind::erase_character), typed("0"),
          pressed(input_kind::enter)},
         "50",
         "50"},
        {"backspace on an empty line",
         {pressed(input_kind::erase_character), typed("7"), pressed(input_kind::enter)},
         "7",
         "7"},
        {"Ctrl-U erases the line",
         {typed("123 45"), pressed(input_kind::erase_line), typed("6"), pressed(input_kind::enter)},
         "6",
         "6"},
        {"Ctrl-W erases the last word",
         {typed("50 200  "), pressed(input_kind::erase_word), pressed(input_kind::enter)},
         "50 ",
         "50"},
        {"Ctrl-W twice",
         {typed("1 2 3"), pressed(input_kind::erase_word), pressed(input_kind::erase_word),
          pressed(input_kind::enter)},
         "1 ",
         "1"},
        {"a paste ends at its line end", {typed("14\n50\n")}, "14", "14"},
    };
    for (const edit_case& c : cases) {
        SCOPED_TRACE(c.name);
        // From column 18 a row of 80 has 63 cells left, so none of these lines reaches the row's
        // end.
        const edit_result result = edit_at(18, c.events);
        EXPECT_EQ(result.outcome, edit_outcome::line_ended);
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.shown, c.shown);
    }
}

TEST(LineEditor, TheEchoNeverRunsPastThePromptsRow) {
    // Columns 75 to 80 have room for six characters, so 7890 is dropped from the line as well as
    // from the echo. The cursor stays on column 80 instead of moving past the row.
    const edit_result result = edit_at(75, {typed("1234567890"), {input_kind::enter, {}, 0}});
    EXPECT_EQ(result.line, "123456");
    EXPECT_EQ(result.shown, "123456");
    EXPECT_EQ(result.cursor_column, 80);
    const edit_result long_line = edit_at(1, {typed(std::string(200, '9'))});
    EXPECT_EQ(long_line.line, std::string(80, '9')) << "never past the row";
}

// The end-of-file key ends the input on an empty line and is passed over once something is typed.
// The end of the input itself and an interrupt take effect even with "5" on the line.
TEST(LineEditor, EndOfFileKeyEndsOnlyAnEmptyLine) {
    EXPECT_EQ(edit_at(1, {{input_kind::end_of_file_key, {}, 0}}).outcome,
              edit_outcome::input_ended);
    EXPECT_EQ(edit_at(1, {typed("5"), {input_kind::end_of_file_key, {}, 0}}).outcome,
              edit_outcome::goes_on);
    EXPECT_EQ(edit_at(1, {typed("5"), {input_kind::end_of_input, {}, 0}}).outcome,
              edit_outcome::input_ended);
    EXPECT_EQ(edit_at(1, {typed("5"), {input_kind::interrupt, {}, 0}}).outcome,
              edit_outcome::interrupted);
}

// A piped line keeps its bytes for the number reader; its echo follows the same glyph rule.
TEST(LineEditor, APipedLineEchoesByTheSameRule) {
    editing at;
    // Each kind of byte is met once: C3 A9 takes one cell as E9, FF is dropped, the tab shows as a
    // blank and the escape byte shows nothing, which gives the five cells compared below.
    echo_piped_line(at.console, *at.screen, "14\xc3\xa9\xff\t5\x1b");
    std::string shown;
    for (int c = 1; c <= 5; ++c) {
        shown += static_cast<char>(cells_at(at.console.cells, 1, c).byte);
    }
    EXPECT_EQ(shown, "14\xe9"
                     " 5");
}

TEST(Utf8Decoder, ValidInvalidAndOverlongSequences) {
    struct decode_case {
        std::string bytes;
        std::u32string characters; // with U+FFFE standing for each invalid_character
    };
    // A byte that can never lead is invalid by itself and the next byte is judged afresh, so C0 AF
    // gives two marks. E0 80 AF has a possible lead and gives a single mark for its three bytes.
    // The literal "\xc3" "a" is in two parts because a hex escape would otherwise take the a as
    // another digit.
    const decode_case cases[] = {
        {"a", U"a"},
        {"\xc3\xa9", U"\u00e9"},
        {"\xe2\x82\xac", U"\u20ac"},
        {"\xf0\x9f\x98\x80", U"\U0001F600"},
        {"\xc0\xaf", U"\ufffe\ufffe"}, // C0: never a lead byte
        {"\xe0\x80\xaf", U"\ufffe"},   // overlong three-byte form
        {"\xed\xa0\x80", U"\ufffe"},   // a surrogate
        {"\xc3"
         "a",
         U"a"},              // broken: the sequence dropped, the byte kept
        {"\x80", U"\ufffe"}, // a stray continuation byte
        {"\xf5\x80", U"\ufffe\ufffe"},
    };
    for (const decode_case& c : cases) {
        // The decoder keeps an unfinished sequence between bytes, so each case needs a new one.
        utf8_decoder decoder;
        std::u32string decoded;
        for (char byte : c.bytes) {
            // Where char is signed, C3 would arrive as -61 without the cast. Each byte gives a
            // finished character, invalid_character, or no_character while the sequence is still
            // open.
            const char32_t code = utf8_feed(decoder, static_cast<unsigned char>(byte));
            if (code == invalid_character) {
                decoded += U'\ufffe';
            } else if (code != no_character) {
                decoded += code;
            }
        }
        EXPECT_TRUE(decoded == c.characters) << "bytes of length " << c.bytes.size();
    }
}

} // namespace
