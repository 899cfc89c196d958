// What a display adapter hands over while the program waits for input: keys and text, not yet
// edited. The one line editor (line_editor.h) turns them into the typed line and its echo, the
// same for every adapter.
#pragma once

#include <string>

namespace vellaro {

enum class input_kind {
    text,            // characters typed or pasted, UTF-8 in `text`; a line end in it is Enter
    enter,           // the line is complete
    erase_character, // Backspace, Delete, the terminal's erase character
    erase_word,      // Ctrl-W: back over blanks, then over the word before them
    erase_line,      // Ctrl-U: the whole typed line
    end_of_file_key, // Ctrl-D (the terminal's eof): ends the input on an empty line
    end_of_input,    // a hang-up, the window's close button
    interrupt,       // Ctrl-C in the window (a terminal raises SIGINT by itself)
    key,             // a key at the final wait: `key_code` holds its first code
    redraw,          // the terminal was resized or resumed: paint it again
    display_lost,    // the window's display went away (a killed X server, a lost connection)
    signalled,       // a signal that ends the program came (SIGTERM ...): its number in `key_code`
    nothing,         // asks for nothing (a key without text, a window exposed)
};

// The first codes of the keys that have a control code of their own, as the keyboard buffer and
// a terminal give them.
enum key_code : int {
    key_code_break = 0x03, // Ctrl-C
    key_code_backspace = 0x08,
    key_code_tab = 0x09,
    key_code_enter = 0x0d,
    key_code_escape = 0x1b,
    key_code_delete = 0x7f,
};

struct input_event {
    input_kind kind = input_kind::nothing;
    std::string text;
    int key_code = 0;
};

} // namespace vellaro
