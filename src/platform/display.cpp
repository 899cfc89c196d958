// Display adapter selection and the standard-input side of the keyboard.
#include "platform/display.h"

#include "platform/console.h"

#include <cerrno>
#include <string>
#include <unistd.h>

namespace {

display_kind selected_kind = display_kind::automatic;
std::string screenshot_path;

// Standard input, read in blocks; what a line read leaves stays for the next read or key wait.
std::string stdin_pending;
bool stdin_ended = false;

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

int stdin_wait_key() {
    if (stdin_pending.empty() && !fill_stdin_pending()) {
        return -1;
    }
    unsigned char key = static_cast<unsigned char>(stdin_pending.front());
    stdin_pending.erase(0, 1);
    return key;
}

} // namespace

void display_select(display_kind kind) { selected_kind = kind; }
void display_set_screenshot(const std::string& png_path) { screenshot_path = png_path; }

bool display_open() { return selected_kind != display_kind::window; }
void display_close() {}

bool display_stdout_enabled() { return true; }
bool display_holds_error_lines() { return false; }

bool display_read_line(std::string& line) {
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

int display_wait_key() { return stdin_wait_key(); }
