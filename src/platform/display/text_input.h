// Typed text: everything typed, pasted or piped that the program has not used yet, held in one
// buffer with the one mark of the input's end, and standard input as the text adapter's keyboard
// (whole lines from a pipe or a file, raw input events from a terminal the program edits its
// lines on, and the final key).
//
// At the buffer's front stands the current line, once a read has made one: the line the numbers
// are read from. Behind it wait the bytes for the next reads: typed ahead at a terminal, the rest
// of a paste into the window, the rest of what a pipe gave. An in-memory run has its whole input
// there from the start and its end already marked.
#pragma once

#include "platform/core/escape_parser.h"
#include "platform/core/input_event.h"
#include "platform/os/terminal.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vellaro {

struct typed_text {
    std::string bytes;
    // The current line is bytes [0, line_end) (without its CR); the next starts at line_next.
    std::size_t line_end = 0;
    std::size_t line_next = 0;
    // How much of the current line the numbers read so far have taken. An index rather than
    // erasing from the front keeps a long line of numbers linear.
    std::size_t taken = 0;
    // No more bytes come: standard input ended, the window was closed, the end of input was
    // typed (then what was typed after it is dropped). End of input is final: once seen, no
    // read waits again.
    bool ended = false;
    // The input ended by a read error: its errno (then `ended` is set too).
    int read_error = 0;
    bool in_memory = false;
    // A key that sends an escape sequence (arrows: ESC [ A, function keys: ESC O P, ESC [ 1 5 ~;
    // Alt with a key: ESC and the key), none of which is typed text, read across reads.
    escape_parser key_sequence;
    // Between the markers of a bracketed paste: every byte is text, its line ends Enter.
    bool in_paste = false;
};

// What of the current line the numbers have not taken yet.
inline std::string_view typed_line_rest(const typed_text& typed) {
    return std::string_view(typed.bytes).substr(typed.taken, typed.line_end - typed.taken);
}
inline std::string_view typed_line(const typed_text& typed) {
    return std::string_view(typed.bytes).substr(0, typed.line_end);
}
// The current line is done with: the bytes behind it come to the front.
void typed_forget_line(typed_text& typed);
// A line edited by the line editor becomes the current line, before the bytes still waiting.
void typed_set_line(typed_text& typed, const std::string& line);
// The end of input was seen: nothing typed after it is read.
void typed_end(typed_text& typed);

// The next line from standard input becomes the current line (without its terminator, nor a CR
// before it). False at end of input. No line may be current.
bool text_read_line(typed_text& typed);

// The next event typed at a terminal in line mode (bytes as they arrive, no echo by the
// terminal): text, the editing keys of `keys`, Enter; redraw when the terminal was resized or
// resumed; end_of_input when the terminal hangs up. No line may be current.
input_event text_next_terminal_event(typed_text& typed, const terminal_editing_keys& keys);

// The final key's first code; -1 at end of input. A key typed at a terminal is one key press,
// not the rest of a line (and redraw asks for a paint before the wait goes on).
key_press text_wait_key(typed_text& typed, bool stdin_is_terminal);

} // namespace vellaro
