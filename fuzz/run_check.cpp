// The run is judged against a model of the dialogue: the stream cut into lines, the numbers
// taken from them as the reader finds them (the reader itself is checked on its own), a line
// that holds no number dropped, then f, R1/R2 pairs until R1 < R2, and Q. The model says whether
// the stream holds all four values, how many pairs were refused, and whether a NaN must stop the
// R1 < R2 test; the run must agree.
#include "run_check.h"

#include "screen_check.h"

#include "app/run_calculator.h"
#include "platform/console.h"
#include "platform/core/number_reader.h"
#include "platform/display.h"
#include "platform/graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

using namespace vellaro;

namespace {

constexpr std::string_view title_line = "        VELLARO (v3.0)\r\n";
constexpr std::string_view reminder = "Remind  R1 < R2";
constexpr std::string_view q_prompt = "\r\n             Q ? ";
constexpr std::string_view closing_prompt = "\x1b[33m\x1b[29HPress any key to exit\r\n\x1b[0m";
constexpr std::string_view input_ended_line =
    "vellaro: input ended before all values were given\r\n";
constexpr std::string_view fault_end = "Abnormal program termination\r\n";

// The numbers the stream offers, in reading order.
std::vector<float> values_in(std::string_view input) {
    // Values come out in stream order across line ends, so f, R1 and R2 may share a line or stand
    // on three.
    std::vector<float> values;
    while (!input.empty()) {
        std::size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        // Without a further '\n', end is npos: the line takes all that is left and input becomes
        // empty, which ends the loop. A final '\n' therefore adds no extra line.
        input = end == std::string_view::npos ? std::string_view{} : input.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        for (;;) {
            number_scan scan = scan_number(line);
            if (!scan.found) {
                break; // blank or no number: the rest of the line is not read
            }
            // Scanning resumes right after the number just taken, so one line can give several
            // values. The loop relies on consumed being above 0 whenever found is set; otherwise
            // the line would not shrink.
            values.push_back(scan.value);
            line.remove_prefix(scan.consumed);
        }
    }
    return values;
}

// A NaN in a pair decides the end by itself: it counts even when more values follow in the stream.
enum class expected_end { input_ended, nan_in_pair, all_values };

// The defaults already describe an empty stream: input ended, nothing refused, Q not asked.
struct dialogue_model {
    expected_end end = expected_end::input_ended;
    std::size_t refused_pairs = 0;
    bool q_asked = false;
    float f_mhz = 0.0f;
};

// Takes the first value as f, then walks the rest two at a time. With 7, 50, 20, 20, 50, 3 the
// pair 50/20 is refused, 20/50 is accepted, and next is 5 of 6, so Q is there: all_values with one
// refused pair.
dialogue_model model_dialogue(const std::vector<float>& values) {
    dialogue_model model;
    if (values.empty()) {
        return model;
    }
    model.f_mhz = values[0];
    std::size_t next = 1;
    for (;;) {
        // A lone R1 without its R2 also counts as ended input. Pairs refused before it stay
        // counted, since their reminders are expected in the output.
        if (next + 2 > values.size()) {
            return model;
        }
        float r1 = values[next];
        float r2 = values[next + 1];
        next += 2;
        // This must come before the comparison: r1 < r2 is false for a NaN, so the pair would
        // otherwise be counted as refused.
        if (std::isnan(r1) || std::isnan(r2)) {
            model.end = expected_end::nan_in_pair;
            return model;
        }
        // Equal values do not pass; 50/50 is a refused pair.
        if (r1 < r2) {
            break;
        }
        ++model.refused_pairs;
    }
    // Set before looking for the value of Q: a stream that ends right after a good pair must still
    // show the Q prompt, and yet end as input_ended.
    model.q_asked = true;
    model.end = next < values.size() ? expected_end::all_values : expected_end::input_ended;
    return model;
}

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

bool ends_with(std::string_view text, std::string_view end) {
    // The size test comes first because the unsigned subtraction would wrap for a text shorter
    // than the ending.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// "sqrt: DOMAIN error" at most once, then the kind of fault, then the termination line.
bool is_fault_report(std::string_view errors) {
    constexpr std::string_view sqrt_line = "sqrt: DOMAIN error\r\n";
    if (errors.substr(0, sqrt_line.size()) == sqrt_line) {
        errors.remove_prefix(sqrt_line.size());
    }
    for (std::string_view kind : {"Domain", "Divide by 0", "Overflow"}) {
        std::string line = "Floating point error: " + std::string(kind) + ".\r\n";
        // The whole remainder must match, so text between or after the two lines makes it no fault
        // report.
        if (errors == line + std::string(fault_end)) {
            return true;
        }
    }
    return false;
}

// Judges the cursor and screen as the last run left them, so it has to be called after
// run_calculator. Rows 1 to 30 and columns 1 to 80 are accepted.
std::string screen_fault() {
    const console_cursor cursor = console_cursor_position();
    if (cursor.row < 1 || cursor.row > 30 || cursor.column < 1 || cursor.column > 80) {
        return "the cursor left the screen";
    }
    if (!screen_holds_palette_only(the_screen())) {
        return "a pixel outside the palette";
    }
    return {};
}

// The title and the reminder count are tested first because they are required whatever the end;
// the status and the error stream are then judged by the end the model expects. The first mismatch
// is returned.
std::string check_outcome(const dialogue_model& model, int status, std::string_view output,
                          std::string_view errors) {
    if (output.substr(0, title_line.size()) != title_line) {
        return "standard output does not start with the title";
    }
    if (occurrences(output, reminder) != model.refused_pairs) {
        return "the reminder is not shown once per refused pair";
    }
    if ((occurrences(output, q_prompt) == 1) != model.q_asked) {
        return model.q_asked ? "the Q prompt is missing" : "Q was asked too early";
    }
    const bool closing = ends_with(output, closing_prompt);
    switch (model.end) {
    case expected_end::input_ended:
        if (status != 1 || errors != input_ended_line || closing) {
            return "input ended before all values: expected status 1 and its one line";
        }
        return {};
    case expected_end::nan_in_pair:
        if (status != 3 || errors != "Floating point error: Domain.\r\n" + std::string(fault_end)) {
            return "a NaN in R1 or R2: expected the Domain fault, status 3";
        }
        return {};
    case expected_end::all_values:
        break;
    }
    // With all values given, the model does not work out whether the calculation faults, so both 0
    // and 3 are accepted, each with its own output. Only a frequency of 0 is known to rule out
    // status 0.
    if (status == 0) {
        if (!errors.empty() || !closing) {
            return "status 0: expected the closing prompt and no error line";
        }
        if (model.f_mhz == 0.0f) {
            return "a frequency of 0 divides by zero but the run ended normally";
        }
        return {};
    }
    if (status == 3) {
        if (!is_fault_report(errors) || closing) {
            return "status 3: expected the fault lines and no closing prompt";
        }
        return {};
    }
    return "all values given: expected status 0 or 3";
}

} // namespace

std::string check_run(std::string_view input) {
    const dialogue_model model = model_dialogue(values_in(input));
    // The memory display must be given its input before the run, and its output and errors are
    // read only afterwards. The model is built from the same bytes without running the dialogue.
    display_use_memory(std::string(input));
    const int status = run_calculator();
    const std::string& output = display_memory_output();
    const std::string& errors = display_memory_errors();
    std::string fault = check_outcome(model, status, output, errors);
    if (fault.empty()) {
        fault = screen_fault();
    }
    if (fault.empty()) {
        return {};
    }
    std::ostringstream out;
    out << fault << " (status " << status << ", " << model.refused_pairs
        << " refused pairs, error stream \"";
    // At most 200 bytes of the error stream are quoted, with CR and LF spelled out, so that the
    // message stays on one line.
    for (char c : errors.substr(0, 200)) {
        out << (c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c));
    }
    out << "\")";
    return out.str();
}
