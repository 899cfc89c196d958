/*
 * Sends bytes either to the run's memory strings or to the process's descriptors, as in_memory
 * says. Fault lines also gain CR LF and, while the terminal's screen is taken, wait in held_errors
 * until the flush.
 */
#include "platform/output_streams.h"

#include "platform/os/terminal.h"
#include "platform/os/text_file.h"
#include "platform/os/write_all.h"
#include "platform/program_end.h"
#include "platform/run_state.h"

#include <cerrno>
#include <unistd.h>

namespace vellaro {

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

void stream_write_output(std::string_view bytes) {
    output_streams& streams = current_run().streams;
    if (streams.in_memory) {
        streams.memory_output.append(bytes);
        return;
    }
    if (streams.output_failed || write_all(STDOUT_FILENO, bytes)) {
        return;
    }
    // Set before the throw, so output sent while the run winds down returns at once and cannot
    // throw a second time.
    streams.output_failed = true;
    const output_failure failure = standard_output_failure(errno);
    stream_write_error_lines(failure.error_line);
    throw program_end{failure.status};
}

void stream_write_error(std::string_view bytes) {
    output_streams& streams = current_run().streams;
    if (streams.in_memory) {
        streams.memory_errors.append(bytes);
        return;
    }
    static_cast<void>(write_all(STDERR_FILENO, bytes));
}

void stream_write_error_lines(std::string_view text) {
    const std::string bytes = with_crlf(text);
    if (terminal_screen_taken()) {
        current_run().streams.held_errors += bytes;
    } else {
        stream_write_error(bytes);
    }
}

void stream_flush_held_errors() {
    output_streams& streams = current_run().streams;
    std::string held;
    // The swap empties the buffer, so a second flush repeats nothing. Held lines already have
    // their CR LF and go out unconverted.
    held.swap(streams.held_errors);
    stream_write_error(held);
}

} // namespace vellaro
