// The keys typed at a terminal as the line editor's events: text, the editing keys, Enter; the
// escape sequences of arrows, function keys and Alt dropped, also across reads.
#include "console_test_support.h"

#include "platform/display/text_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vellaro;

namespace {

std::string event_text(const input_event& event) {
    switch (event.kind) {
    case input_kind::text:
        return "T(" + printable(event.text) + ")";
    case input_kind::enter:
        return "E";
    case input_kind::erase_character:
        return "X";
    case input_kind::erase_word:
        return "W";
    case input_kind::erase_line:
        return "U";
    case input_kind::end_of_file_key:
        return "D";
    case input_kind::interrupt:
        return "C";
    default:
        return "?";
    }
}

// Each chunk is what one read gave; the events of each up to the end of what had arrived.
std::string events_of(const std::vector<std::string>& chunks, terminal_editing_keys keys = {}) {
    typed_text typed;
    typed.ended = true; // no terminal behind it: the end of the bytes ends the events
    std::string events;
    for (const std::string& chunk : chunks) {
        typed.bytes += chunk;
        for (;;) {
            const input_event event = text_next_terminal_event(typed, keys);
            if (event.kind == input_kind::end_of_input) {
                break;
            }
            events += event_text(event) + " ";
        }
        events += "| ";
    }
    return events;
}

TEST(TypedKeys, BytesGiveTheLineEditorsEvents) {
    struct keys_case {
        const char* name;
        std::vector<std::string> chunks;
        std::string events;
    };
    const keys_case cases[] = {
        {"a value and Enter", {"14\r"}, "T(14) E | "},
        {"editing keys",
         {"ab\x7f"
          "c\x17\x15\x08\x04"},
         "T(ab) X T(c) W U X D | "},
        {"blanks are text, other controls nothing",
         {"5\t6\x01\v"},
         "T(5) T(\\x09) T(6) T(\\x0b) | "},
        {"UTF-8 passes as it is", {"\xc3\xa9"}, "T(\\xc3\\xa9) | "},
        {"an arrow inside a value", {"1\x1b[A4\r"}, "T(14) E | "},
        {"function keys", {"\x1bOP\x1b[15~7"}, "T(7) | "},
        {"Alt with a key", {"\x1bx8"}, "T(8) | "},
        {"Alt with an arrow", {"\x1b\x1b[A9"}, "T(9) | "},
        {"a sequence split between reads", {"\x1b[", "1;5", "D2"}, "| | T(2) | "},
        {"Esc at the end of a read is the Esc key", {"\x1b", "[A"}, "| T([A) | "},
        {"a control breaks a key's sequence and is a key", {"\x1b[1\r5"}, "E T(5) | "},
        {"a byte no sequence holds ends it as text", {"\x1b[\xc3\xa9"}, "T(\\xc3\\xa9) | "},
    };
    for (const keys_case& c : cases) {
        EXPECT_EQ(events_of(c.chunks), c.events) << c.name;
    }
}

TEST(TypedKeys, TheTerminalsOwnEditingCharactersAreTheEditingKeys) {
    terminal_editing_keys keys;
    keys.erase = '#'; // stty erase '#': printable editing characters
    keys.kill = '@';  // stty kill @
    keys.word_erase = '%';
    keys.end_of_file = 0;  // none: Ctrl-D edits nothing
    keys.interrupt = 0x03; // under setsid: Ctrl-C as a byte
    EXPECT_EQ(events_of({"ab#c\x04"
                         "d@e%\x15\x03"},
                        keys),
              "T(ab) X T(c) T(d) U T(e) W C | ");
}

TEST(TypedKeys, ABracketedPasteIsTypedText) {
    terminal_editing_keys keys;
    keys.kill = '@';
    // Inside the markers nothing edits: line ends are Enter, blanks text, the rest nothing; the
    // editing keys hold again after the end, also when the markers come split over reads.
    EXPECT_EQ(events_of({"\x1b[200~1@4\x7f\x15\r5\t0\x1b[201~@"}, keys),
              "T(1@4) E T(5) T(\\x09) T(0) U | ");
    EXPECT_EQ(events_of({"\x1b[20",
                         "0~\x7f"
                         "2\x1b[2",
                         "01~\x7f"}),
              "| T(2) | X | ");
}

TEST(TypedKeys, TheMarkersOfAPasteAreNoKey) {
    // A paste's end left behind after its last line, then a key: the key ends the wait.
    typed_text typed;
    typed.ended = true;
    typed.bytes = "\x1b[201~\x1b[200~x";
    EXPECT_EQ(text_wait_key(typed, false).key, 'x');
    typed.bytes = "\x1b[201~";
    EXPECT_EQ(text_wait_key(typed, false).key, -1); // nothing but the marker: the input's end
}

} // namespace
