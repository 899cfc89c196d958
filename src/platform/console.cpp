// The console: the system's bytes to standard output and into the screen cells, the typed lines
// read as numbers, and the error stream.
#include "platform/console.h"

#include "platform/console_cells.h"
#include "platform/console_escape.h"
#include "platform/display.h"
#include "platform/number_reader.h"

namespace {

// The last typed line, and how much of it the numbers read so far have taken. An index rather
// than erasing from the front keeps a long line of numbers linear.
std::string input_line;
std::size_t input_taken = 0;
// End of input is final: once seen, no read waits again.
bool input_ended = false;
// Fault lines waiting for the terminal to leave its alternate screen.
std::string held_error_bytes;

bool only_white_space(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

// The Enter that ended a typed line, echoed as the driver does: CR LF.
void echo_line_end() {
    cells_carriage_return();
    cells_line_feed();
}

void forget_input_line() {
    input_line.clear();
    input_taken = 0;
}

} // namespace

std::string with_crlf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

void console_write(std::string_view text) {
    const std::string bytes = with_crlf(text);
    if (display_stdout_enabled()) {
        // All of it at once, so a prompt is complete on the terminal before the read waits.
        display_write_stdout(bytes);
    }
    for (char c : bytes) {
        escape_feed(static_cast<unsigned char>(c));
    }
}

void console_write_line(std::string_view text) {
    std::string line(text);
    line += '\n';
    console_write(line);
}

int console_read_number(float& value) {
    while (!input_ended) {
        const std::string_view rest = std::string_view(input_line).substr(input_taken);
        if (only_white_space(rest)) {
            forget_input_line();
            if (!display_read_line(input_line)) {
                forget_input_line();
                input_ended = true;
                break;
            }
            echo_line_end();
            continue;
        }
        number_scan scan = scan_number(rest);
        if (scan.found) {
            value = scan.value;
            input_taken += scan.consumed;
            return 1;
        }
        // A reply that is no number is dropped whole; the read goes on with the next line.
        forget_input_line();
    }
    return -1;
}

// The key wait reads a fresh key: what the last line still held is not a key press.
int console_wait_key() {
    forget_input_line();
    if (input_ended) {
        return -1;
    }
    return display_wait_key();
}

void console_error_write(std::string_view text) {
    const std::string bytes = with_crlf(text);
    if (display_holds_error_lines()) {
        held_error_bytes += bytes;
    } else {
        display_write_stderr(bytes);
    }
}

void console_error_flush() {
    display_write_stderr(held_error_bytes);
    held_error_bytes.clear();
}

void console_reset() {
    cells_reset();
    escape_reset();
}

void console_reset_input() {
    forget_input_line();
    input_ended = false;
}

console_cursor console_cursor_position() {
    return cells_cursor();
}

// Typed text is shown as typed: no byte of it is a control or a sequence.
void console_echo(std::string_view text) {
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            cells_put_glyph(byte);
        }
    }
}

void console_echo_backspace() {
    cells_erase_left();
}
