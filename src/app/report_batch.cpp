/*
 * Turns lines of standard input into one record each, JSON or CSV, on standard output. The loop
 * gathers input in a buffer, cuts it at line feeds and hands each line to a step that parses it,
 * checks it against the request's options, runs the design and appends the record to a shared
 * sink. A bad line becomes an error record and the loop goes on; failed output ends the run at
 * once. The sink is flushed before each read, so a script can send one design and wait for its
 * answer.
 */
#include "app/report_batch.h"

#include "app/design_values.h"
#include "app/json_writer.h"
#include "app/report_output.h"
#include "platform/os/standard_input.h"
#include "platform/os/text_file.h"
#include "status/exit_status.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <optional>
#include <vector>

namespace {

std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) {
            break;
        }
        // Without a later blank the search gives npos, which the minimum turns into the line's
        // end: in "14 50" the second word starts at 3 and ends at 5.
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// Runs one input line and writes its record into the sink; the line's status, or nothing for a
// line that is skipped.
std::optional<int> run_line(int number, std::string_view text, const report_request& request,
                            output_sink& sink) {
    const batch_line line = read_batch_line(text);
    if (line.skipped) {
        return std::nullopt;
    }
    std::string error = line.error;
    if (error.empty()) {
        // The options are the same for the whole batch, but whether they suit a design depends on
        // its frequency and terminations, so the check runs on a copy holding this line's inputs.
        report_request single = request;
        single.inputs = line.inputs;
        single.batch = false;
        error = report_request_error(single);
    }
    if (!error.empty()) {
        if (request.csv) {
            sink.text +=
                report_csv_error_row(number, status_usage_error, error, request.sweep.has_value(),
                                     request.tolerance.has_value());
        } else {
            write_batch_json_record(sink, number, status_usage_error, nullptr, error);
        }
        return status_usage_error;
    }
    const design_report report = make_design_report(line.inputs, settings_of(request, line.inputs));
    const int status = report.fault ? status_arithmetic_fault : status_normal_end;
    if (request.csv) {
        sink.text += report_csv_row(number, report);
    } else {
        write_batch_json_record(sink, number, status, &report, {});
    }
    return status;
}

} // namespace

batch_line read_batch_line(std::string_view text) {
    batch_line line;
    // Words split only at spaces and tabs, so a CR left on would stick to the last value, or make
    // a blank line look like one word.
    if (text.ends_with('\r')) {
        text.remove_suffix(1);
    }
    const std::vector<std::string_view> words = words_of(text);
    // Only a leading # marks a comment: "14 50 200 5 # x" counts as six words and is an error.
    if (words.empty() || words.front().starts_with('#')) {
        line.skipped = true;
        return line;
    }
    if (words.size() != design_value_count) {
        line.error =
            "a design is four values, F R1 R2 Q; this line has " + std::to_string(words.size());
        return line;
    }
    line.error = read_design_values(words, line.inputs);
    return line;
}

void write_batch_json_record(output_sink& sink, int line_number, int status,
                             const design_report* report, std::string_view error) {
    json_writer writer{sink.text, true, {}, &sink};
    json_open_object(writer);
    json_raw_member(writer, "line", std::to_string(line_number));
    json_raw_member(writer, "status", std::to_string(status));
    // The pointer alone picks the form, and the error text is ignored when a report is given. A
    // faulted design still passes its report, so its record has the members along with the fault
    // status.
    if (report == nullptr) {
        json_raw_member(writer, "schema", std::to_string(report_json_schema));
        json_text_member(writer, "error", error);
    } else {
        write_report_members(writer, *report, {});
    }
    json_close(writer);
    sink.text += '\n';
}

int run_report_batch(const report_request& request) {
    output_sink sink;
    sink.to_standard_output = true;
    if (request.csv) {
        sink.text = report_csv_header(request.sweep.has_value(), request.tolerance.has_value());
    }
    std::string pending;
    int highest = status_normal_end;
    int number = 0;
    bool input_open = true;
    int read_error = 0;
    while (input_open || !pending.empty()) {
        // Reads only when no whole line is waiting; a line cut off by the end of a read stays in
        // the buffer until its rest arrives.
        if (input_open && pending.find('\n') == std::string::npos) {
            // Whoever waits for the records of the lines given so far gets them before the
            // program waits for more.
            sink_flush(sink);
            if (sink_failed(sink)) {
                return sink.status;
            }
            const input_read read = read_standard_input(pending);
            if (read == input_read::failed) {
                // Saved at once, since later calls may change errno. The loop still handles what
                // is left in the buffer before the error is reported.
                read_error = errno;
            }
            input_open = read == input_read::more;
            continue;
        }
        // Every whole line read so far (and at the end of the input the last, unended one).
        std::size_t start = 0;
        while (start < pending.size()) {
            std::size_t end = pending.find('\n', start);
            if (end == std::string::npos) {
                if (input_open) {
                    break;
                }
                end = pending.size();
            }
            // Skipped lines are counted too, so a record's number is its line's place in the
            // input. The view points into the buffer, which must not change until the erase below.
            const std::optional<int> status = run_line(
                ++number, std::string_view(pending).substr(start, end - start), request, sink);
            start = end + 1;
            highest = std::max(highest, status.value_or(status_normal_end));
            sink_boundary(sink);
            if (sink_failed(sink)) {
                return sink.status;
            }
        }
        // An unended last line leaves start one past the buffer: for "a\nb" it goes 0, 2, 4 with a
        // size of 3.
        pending.erase(0, std::min(start, pending.size()));
    }
    sink_flush(sink);
    if (sink_failed(sink)) {
        return sink.status;
    }
    if (read_error != 0) {
        // The lines read before stand; what could not be read is no success.
        write_standard_error(standard_input_error_line(read_error));
        return status_input_unreadable;
    }
    return highest;
}
