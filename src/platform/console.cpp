// The console: the system's bytes to standard output and into the screen cells, the typed lines
// read as numbers, and the error stream.
#include "platform/console.h"

#include "platform/core/line_editor.h"
#include "platform/core/number_reader.h"
#include "platform/display.h"
#include "platform/run_state.h"

namespace vellaro {

namespace {

bool only_white_space(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

// The Enter that ended a typed line, echoed as the driver does: CR LF.
void echo_line_end(console_cells& cells) {
    cells_end_typed_line(cells);
    cells_carriage_return(cells);
    cells_line_feed(cells);
}

} // namespace

void console_write(std::string_view text) {
    const std::string bytes = with_crlf(text);
    run_state& run = current_run();
    if (run.display.active == display_place::plain) {
        stream_write_output(plain_lines_feed(run.display.plain, bytes));
    } else if (display_stdout_enabled()) {
        // All of it at once, so a prompt is complete on the terminal before the read waits.
        stream_write_output(bytes);
    }
    for (char c : bytes) {
        escape_feed(run.console, run.screen, static_cast<unsigned char>(c));
    }
}

void console_write_line(std::string_view text) {
    std::string line(text);
    line += '\n';
    console_write(line);
}

int console_read_number(float& value) {
    run_state& run = current_run();
    typed_text& typed = run.typed;
    for (;;) {
        const std::string_view rest = typed_line_rest(typed);
        if (only_white_space(rest)) {
            typed_forget_line(typed);
            if (!display_read_line()) {
                return -1;
            }
            echo_line_end(run.console.cells);
            continue;
        }
        const number_scan scan = scan_number(rest);
        if (scan.found) {
            value = scan.value;
            typed.taken += scan.consumed;
            return 1;
        }
        // A reply that is no number is dropped whole; the read goes on with the next line.
        typed_forget_line(typed);
    }
}

// The key wait reads a fresh key: what the last line still held is not a key press.
int console_wait_key() {
    typed_forget_line(current_run().typed);
    return display_wait_key();
}

void console_error_write(std::string_view text) {
    stream_write_error_lines(text);
}

void console_error_flush() {
    stream_flush_held_errors();
}

console_cursor console_cursor_position() {
    return current_run().console.cells.cursor;
}

int console_foreground_colour() {
    return cells_foreground_colour(current_run().console.cells);
}

void console_echo(std::string_view text) {
    run_state& run = current_run();
    echo_piped_line(run.console, run.screen, text);
}

void console_echo_backspace() {
    run_state& run = current_run();
    cells_erase_left(run.console.cells, run.screen);
}

} // namespace vellaro
