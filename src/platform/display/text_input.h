// Standard input as the text adapter's keyboard: whole lines from a pipe or a file, raw input
// events from a terminal the program edits its lines on, and the final key. What a read leaves
// stays pending for the next read or the key wait. An in-memory run has its whole input pending
// from the start and the stream already ended.
#pragma once

#include "platform/core/input_event.h"
#include "platform/os/terminal.h"

#include <string>

// The bytes of a key that sends an escape sequence (arrows: ESC [ A, function keys: ESC O P,
// ESC [ 1 5 ~; Alt with a key: ESC and the key), none of which is typed text.
enum class key_escape_state { none, after_escape, control_sequence, single_shift };

struct text_input {
    std::string pending;
    bool ended = false;
    bool in_memory = false;
    key_escape_state escape = key_escape_state::none;
};

// One line without its terminator (nor a CR before it). False at end of input.
bool text_read_line(text_input& input, std::string& line);

// The next event typed at a terminal in line mode (bytes as they arrive, no echo by the
// terminal): text, the editing keys of `keys`, Enter; redraw when the terminal was resized or
// resumed; end_of_input when the terminal hangs up.
input_event text_next_terminal_event(text_input& input, const terminal_editing_keys& keys);

// The final key's first code; -1 at end of input. A key typed at a terminal is one key press,
// not the rest of a line (and redraw asks for a paint before the wait goes on).
key_press text_wait_key(text_input& input, bool stdin_is_terminal);
