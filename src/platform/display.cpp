// Display adapter choice and life cycle, the key source, and the two output streams.
//
// The adapter is chosen when initgraph opens it: the window when it was built in and a display
// opens, else the text adapter, which uses the terminal's alternate screen when standard output
// is a terminal. Lines and keys come from the window only when it is the display and standard
// input is a terminal (someone sits at it); otherwise from standard input, so scripts can drive
// every adapter.
#include "platform/display.h"

#include "platform/console.h"
#include "platform/console_cells.h"
#include "platform/graphics.h"
#include "platform/png_output.h"
#include "platform/screen.h"
#include "platform/terminal.h"
#include "platform/window_display.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

enum class active_adapter { closed, text, window };

display_kind selected_kind = display_kind::automatic;
std::string screenshot_path;
bool screenshot_failed = false;

active_adapter active = active_adapter::closed;
bool keys_from_window = false;
// The text adapter on a terminal at both ends: the program edits the typed lines itself.
bool lines_edited_here = false;
bool stdout_enabled = true;

bool memory_mode = false;
std::string memory_output;
std::string memory_errors;

// Standard input, read in blocks; what a line read leaves stays for the next read or key wait.
// In the in-memory mode the whole input is here from the start and the stream has ended.
std::string stdin_pending;
bool stdin_ended = false;

void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return; // a closed stream cannot be told anything more
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

bool fill_stdin_pending() {
    if (stdin_ended) {
        return false;
    }
    char block[4096];
    for (;;) {
        ssize_t count = read(STDIN_FILENO, block, sizeof block);
        if (count > 0) {
            stdin_pending.append(block, static_cast<std::size_t>(count));
            return true;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        stdin_ended = true;
        return false;
    }
}

bool stdin_read_line(std::string& line) {
    for (;;) {
        std::size_t end = stdin_pending.find('\n');
        if (end != std::string::npos) {
            line.assign(stdin_pending, 0, end);
            stdin_pending.erase(0, end + 1);
            return true;
        }
        if (!fill_stdin_pending()) {
            if (stdin_pending.empty()) {
                return false;
            }
            line.swap(stdin_pending); // a last line without its line end
            stdin_pending.clear();
            return true;
        }
    }
}

// The classic limit of a typed line; the echo also stops at the end of the prompt's row, so it
// never wraps and Backspace can always take it back (as in the window).
constexpr std::size_t longest_typed_line = 126;

std::size_t typed_line_capacity() {
    const int room = console_columns + 1 - console_cursor_position().column;
    return std::min(longest_typed_line, static_cast<std::size_t>(std::max(0, room)));
}

// The bytes of a key that sends an escape sequence (arrows: ESC [ A, function keys: ESC O P,
// ESC [ 1 5 ~; Alt with a key: ESC and the key), none of which is typed text.
enum class escape_state { none, after_escape, control_sequence, single_shift };

bool skip_escape_byte(escape_state& state, unsigned char byte) {
    switch (state) {
    case escape_state::none:
        if (byte == 0x1b) {
            state = escape_state::after_escape;
            return true;
        }
        return false;
    case escape_state::after_escape:
        state = byte == '['   ? escape_state::control_sequence
                : byte == 'O' ? escape_state::single_shift
                              : escape_state::none;
        return true;
    case escape_state::control_sequence:
        if (byte < 0x20) {
            state = escape_state::none; // a broken sequence: the control byte is a key of its own
            return false;
        }
        if (byte >= 0x40 && byte <= 0x7e) {
            state = escape_state::none; // the final byte
        }
        return true;
    case escape_state::single_shift:
        state = escape_state::none;
        return true;
    }
    return false;
}

enum class typed_byte { goes_on, line_ended, input_ended };

// One byte of the typed line, edited and echoed as the terminal's line discipline would do it:
// to the terminal (collected in `echo`) and into the screen cells.
typed_byte edit_typed_line(std::string& line, unsigned char byte, std::size_t capacity,
                           std::string& echo) {
    constexpr unsigned char end_of_file = 0x04; // Ctrl-D
    constexpr unsigned char backspace = 0x08;
    constexpr unsigned char erase = 0x7f;
    if (byte == '\r' || byte == '\n') {
        echo += "\r\n"; // the screen cells get the line end from the console
        return typed_byte::line_ended;
    }
    if (byte == end_of_file && line.empty()) {
        return typed_byte::input_ended;
    }
    if (byte == backspace || byte == erase) {
        if (!line.empty()) {
            line.pop_back();
            echo += "\b \b";
            console_echo_backspace();
        }
        return typed_byte::goes_on;
    }
    if (byte >= 0x20 && byte < 0x7f && line.size() < capacity) {
        line += static_cast<char>(byte);
        echo += static_cast<char>(byte);
        console_echo(std::string_view(&line.back(), 1));
    }
    return typed_byte::goes_on;
}

// A line typed at the terminal, edited by the program: the terminal echoes nothing itself, so a
// key typed ahead shows only when the read takes its line, at the prompt it answers. What
// follows the line stays pending for the next read or the key wait.
bool terminal_read_line(std::string& line) {
    line.clear();
    const std::size_t capacity = typed_line_capacity();
    escape_state escape = escape_state::none;
    std::string echo;
    for (;;) {
        for (std::size_t taken = 0; taken < stdin_pending.size(); ++taken) {
            const auto byte = static_cast<unsigned char>(stdin_pending[taken]);
            if (skip_escape_byte(escape, byte)) {
                continue;
            }
            const typed_byte outcome = edit_typed_line(line, byte, capacity, echo);
            if (outcome != typed_byte::goes_on) {
                stdin_pending.erase(0, taken + 1);
                terminal_echo(echo);
                if (outcome == typed_byte::input_ended) {
                    stdin_ended = true;
                    return false;
                }
                return true;
            }
        }
        stdin_pending.clear();
        terminal_echo(echo); // shown before the read waits for more keys
        echo.clear();
        if (escape == escape_state::after_escape) {
            escape = escape_state::none; // a key's sequence comes whole: this was the Esc key
        }
        if (!fill_stdin_pending()) {
            return !line.empty(); // the terminal hung up: what was typed is the last line
        }
    }
}

int stdin_wait_key() {
    if (stdin_pending.empty()) {
        // A key typed at a terminal is one key press, not the rest of a line.
        if (!memory_mode && !stdin_ended && terminal_is_terminal(STDIN_FILENO)) {
            return terminal_read_key();
        }
        if (!fill_stdin_pending()) {
            return -1;
        }
    }
    unsigned char key = static_cast<unsigned char>(stdin_pending.front());
    stdin_pending.erase(0, 1);
    return key;
}

bool window_possible() {
#ifdef VELLARO_HAVE_WINDOW
    const char* x_display = std::getenv("DISPLAY");
    const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
    bool display_named = (x_display != nullptr && *x_display != '\0') ||
                         (wayland_display != nullptr && *wayland_display != '\0');
    return display_named && window_open();
#else
    return false;
#endif
}

void present_if_window() {
#ifdef VELLARO_HAVE_WINDOW
    if (active == active_adapter::window) {
        window_present();
    }
#endif
}

bool window_read_line_if_built(std::string& line) {
#ifdef VELLARO_HAVE_WINDOW
    return window_read_line(line);
#else
    (void)line;
    return false;
#endif
}

int window_wait_key_if_built() {
#ifdef VELLARO_HAVE_WINDOW
    return window_wait_key();
#else
    return -1;
#endif
}

void close_window_if_built() {
#ifdef VELLARO_HAVE_WINDOW
    window_close();
#endif
}

void write_screenshot() {
    if (screenshot_path.empty()) {
        return;
    }
    if (!write_screen_png(the_screen(), screenshot_path)) {
        screenshot_failed = true;
        console_error_write("vellaro: cannot write the screenshot " + screenshot_path + "\n");
    }
}

} // namespace

void display_select(display_kind kind) {
    selected_kind = kind;
}
void display_set_screenshot(const std::string& png_path) {
    screenshot_path = png_path;
}
bool display_screenshot_failed() {
    return screenshot_failed;
}

bool display_open() {
    keys_from_window = false;
    lines_edited_here = false;
    stdout_enabled = true;
    if (memory_mode) {
        active = active_adapter::text;
        return true;
    }
    if (selected_kind != display_kind::text && window_possible()) {
        active = active_adapter::window;
        keys_from_window = terminal_is_terminal(STDIN_FILENO);
        // The window is then the console; the terminal it was started from stays clean.
        stdout_enabled = !terminal_is_terminal(STDOUT_FILENO);
        return true;
    }
    if (selected_kind == display_kind::window) {
        return false;
    }
    active = active_adapter::text;
    if (terminal_is_terminal(STDOUT_FILENO)) {
        // Line mode before the first prompt, so even a key typed during the set-up waits,
        // unechoed, for the read of its line. With only standard input a terminal (output to a
        // pipe or file) the terminal keeps its own line editing and echo.
        lines_edited_here = terminal_is_terminal(STDIN_FILENO) && terminal_enter_line_mode();
        terminal_enter_alternate_screen();
    }
    return true;
}

void display_close() {
    if (active != active_adapter::closed) {
        // Written before the display is restored, so it shows what the user saw last.
        write_screenshot();
        if (active == active_adapter::window) {
            close_window_if_built();
        } else {
            terminal_leave_alternate_screen();
        }
        active = active_adapter::closed;
    }
    console_error_flush();
}

bool display_stdout_enabled() {
    return stdout_enabled;
}
bool display_holds_error_lines() {
    return terminal_in_alternate_screen();
}

bool display_read_line(std::string& line) {
    present_if_window();
    if (active == active_adapter::window && keys_from_window) {
        return window_read_line_if_built(line); // the window echoes as the keys come
    }
    if (active == active_adapter::text && lines_edited_here && !stdin_ended) {
        return terminal_read_line(line);
    }
    if (!stdin_read_line(line)) {
        return false;
    }
    // A line end typed as CR LF leaves its CR on the line; it is not part of the reply.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    console_echo(line);
    return true;
}

int display_wait_key() {
    present_if_window();
    if (active == active_adapter::window && keys_from_window) {
        return window_wait_key_if_built();
    }
    return stdin_wait_key();
}

void display_write_stdout(std::string_view bytes) {
    if (memory_mode) {
        memory_output.append(bytes);
    } else {
        write_all(STDOUT_FILENO, bytes);
    }
}

void display_write_stderr(std::string_view bytes) {
    if (memory_mode) {
        memory_errors.append(bytes);
    } else {
        write_all(STDERR_FILENO, bytes);
    }
}

void display_use_memory(std::string input) {
    memory_mode = true;
    memory_output.clear();
    memory_errors.clear();
    selected_kind = display_kind::text;
    screenshot_path.clear();
    screenshot_failed = false;
    active = active_adapter::closed;
    keys_from_window = false;
    stdout_enabled = true;
    stdin_pending = std::move(input);
    stdin_ended = true;
    console_reset_input();
    console_reset();
    graphics_reset_state();
    screen_clear(the_screen());
}

const std::string& display_memory_output() {
    return memory_output;
}
const std::string& display_memory_errors() {
    return memory_errors;
}
