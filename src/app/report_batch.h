// Many designs at once: vellaro --report - reads "F R1 R2 Q" lines from standard input and writes
// one JSON object per line (JSON Lines) or, with --csv, a header and one row per design. Blank
// lines and lines starting with # are skipped; a line that is no design gives an error record and
// the rest go on. Files (--spice, --plot) are not written in this mode.
#pragma once

#include "app/output_sink.h"
#include "app/report.h"

#include <string>
#include <string_view>

namespace vellaro {

struct batch_line {
    bool skipped = false; // blank or a comment
    std::string error;    // what is wrong with it, when it is no design
    report_inputs inputs;
};

// One input line (without its line end; a CR before it is taken off).
batch_line read_batch_line(std::string_view line);

// The record of one line, written into the sink as one line of JSON: its number (1 for the
// first line of the input), its status (0 done, 2 not a design, 3 arithmetic fault) and the
// report's members or the error.
void write_batch_json_record(output_sink& sink, int line_number, int status,
                             const design_report* report, std::string_view error);

// Exit status: 0 when every design succeeded, else the highest status of a line (2, 3), or that
// of a failed write of standard output.
int run_report_batch(const report_request& request);

} // namespace vellaro
