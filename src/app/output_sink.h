// Where the report's bytes go. The writers append to text as they go; at natural boundaries
// (after a network's block, every few thousand points of a sweep, after a batch's records) the
// text is handed on to standard output once it has grown to a block, so memory stays flat
// however many points or designs there are. Without standard output (the tests, the page) all
// of it stays in text.
#pragma once

#include "status/exit_status.h"

#include <string>

namespace vellaro {

struct output_sink {
    std::string text;
    bool to_standard_output = false;
    // status_normal_end, or that of the first write standard output refused: from then on
    // nothing more is written, and the writers may stop early (sink_failed).
    int status = status_normal_end;
    bool widened = false; // a pipe's buffer asked to grow, once the output proved long
};

// At a boundary: hands text on when it has grown to a block.
void sink_boundary(output_sink& sink);
// Hands on all of text: at the end, or before waiting for more input.
void sink_flush(output_sink& sink);
bool sink_failed(const output_sink& sink);

// How many points of a sweep go between two boundaries.
inline constexpr int points_per_boundary = 4096;

} // namespace vellaro
