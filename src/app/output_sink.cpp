#include "app/output_sink.h"

#include "platform/os/text_file.h"

namespace vellaro {

namespace {

// Big enough that a write(2) costs little per byte, small beside the program's own pages.
constexpr std::size_t block_size = 1 << 16;

} // namespace

void sink_flush(output_sink& sink) {
    if (!sink.to_standard_output) {
        return;
    }
    if (sink.status == status_normal_end) {
        sink.status = write_program_output(sink.text);
    }
    // After a failure the text goes nowhere: it is dropped, not gathered.
    sink.text.clear();
}

void sink_boundary(output_sink& sink) {
    if (sink.text.size() < block_size && !sink_failed(sink)) {
        return;
    }
    // A long output: a pipe's reader is woken once a megabyte rather than every 64 kB.
    if (sink.to_standard_output && !sink.widened && !sink_failed(sink)) {
        widen_output_pipe();
        sink.widened = true;
    }
    sink_flush(sink);
}

bool sink_failed(const output_sink& sink) {
    return sink.status != status_normal_end;
}

} // namespace vellaro
