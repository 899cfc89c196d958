// The page's entry points into the WebAssembly build: a run of the calculator, the text of its
// screen for a screen reader, and the design report of the values the run read, with the report
// options of the command line, read by the command line's own parser.
// The page (web/vellaro_page.js) starts each run in a fresh instance of the module, so every run
// starts as a new process would.
#include "app/options.h"
#include "app/report.h"
#include "app/report_output.h"
#include "app/report_plot.h"
#include "app/run_calculator.h"
#include "app/smith_chart.h"
#include "calc/arithmetic_fault.h"
#include "platform/core/console_cells.h"
#include "platform/core/screen.h"
#include "platform/run_state.h"

#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The page works out the report while it waits, on its one thread: a million builds of each
// network take about a second and a half there, the command line's hundred million minutes.
constexpr std::uint64_t page_most_samples = 1'000'000;

std::optional<dialogue_values> values_of_this_run;
std::string text_of_this_call;
// A picture of the last report (the band plot, the Smith chart) as the page's canvas takes it.
struct page_picture {
    bool drawn = false;
    screen_buffer screen;
    std::vector<std::uint8_t> rgba =
        std::vector<std::uint8_t>(static_cast<std::size_t>(screen_width) * screen_height * 4);
};
page_picture plot_picture;
page_picture smith_picture;

// The page's words, one a line, as words of a command line.
std::vector<std::string_view> page_words(std::string_view options) {
    std::vector<std::string_view> words;
    while (!options.empty()) {
        const std::size_t end = options.find('\n');
        if (end != 0) {
            words.push_back(options.substr(0, end));
        }
        options = end == std::string_view::npos ? std::string_view() : options.substr(end + 1);
    }
    return words;
}

// The page's words read as `vellaro --report F R1 R2 Q OPTIONS` reads them: the four value words
// (R1 and R2 with the reactance chosen in the page, 50+j10, or a measured file's name), then the
// options. The run's values are taken exact, not through their text, and the words add what the
// dialogue cannot give, the terminations' reactances and files.
command_options options_of(const dialogue_values& values, std::string_view words_text) {
    std::vector<std::string_view> words{"--report"};
    const std::vector<std::string_view> given = page_words(words_text);
    words.insert(words.end(), given.begin(), given.end());
    command_options parsed = parse_command_line(words);
    report_inputs& inputs = parsed.report.inputs;
    inputs.f_mhz = values.f_mhz;
    inputs.q_target = values.q_target;
    // A measured termination is the file's at F, whatever the dialogue's R was.
    if (!inputs.measured[0]) {
        inputs.r1 = values.r1;
    }
    if (!inputs.measured[1]) {
        inputs.r2 = values.r2;
    }
    // The page's WebAssembly has one thread; the figures are the same bytes for any count.
    if (parsed.report.tolerance) {
        parsed.report.tolerance->threads = 1;
    }
    return parsed;
}

void show_picture(page_picture& picture) {
    screen_to_rgba(picture.screen, picture.rgba.data());
    picture.drawn = true;
}

void draw_pictures(const report_request& request, const design_report& report) {
    const sweep_band band = band_of(request.sweep.value_or(sweep_request{}), request.inputs);
    if (!request.plot_path.empty()) {
        draw_band_plot(report, band, plot_picture.screen);
        show_picture(plot_picture);
    }
    if (!request.smith_path.empty()) {
        draw_smith_chart(smith_inputs_of(report, band), smith_picture.screen);
        show_picture(smith_picture);
    }
}

// What `vellaro --report F R1 R2 Q OPTIONS` writes for the page's words: standard output, then
// standard error. The pictures (--plot, --smith, whatever their file names) are drawn for the
// page instead of written.
std::string report_of(const dialogue_values& values, std::string_view words) {
    const command_options parsed = options_of(values, words);
    if (parsed.action != command_action::report || parsed.report.batch) {
        return "vellaro: " +
               (parsed.error.empty() ? std::string("unusable options") : parsed.error) + "\n";
    }
    const report_request& request = parsed.report;
    if (request.tolerance && request.tolerance->samples > page_most_samples) {
        return "vellaro: the page builds at most " + std::to_string(page_most_samples) +
               " times a network (--samples=" + std::to_string(request.tolerance->samples) +
               "); vellaro --report on the desktop builds more\n";
    }
    if (const std::string error = report_request_error(request); !error.empty()) {
        return "vellaro: " + error + "\n";
    }
    const design_report report =
        make_design_report(request.inputs, settings_of(request, request.inputs));
    output_sink sink;
    write_report(sink, request, report, {});
    const std::string& text = sink.text;
    if (report.fault) {
        // JSON and CSV carry the fault themselves; the text has the fault lines after it.
        return request.json || request.csv ? text : text + fault_error_text(*report.fault);
    }
    draw_pictures(request, report);
    return text;
}

// A cell shows nothing when it holds a blank or is drawn in the background's colour.
char shown_byte(const console_cell& cell) {
    return cell.byte == 0xA0 || cell.colour == 0 ? ' ' : static_cast<char>(cell.byte);
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int web_run() {
    return run_calculator(&values_of_this_run);
}

// The console's 30 rows as the screen shows them, one a line, their trailing blanks cut: Latin-1
// bytes as UTF-8. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* web_screen_text() {
    const console_cells& cells = current_run().console.cells;
    text_of_this_call.clear();
    for (int row = 1; row <= console_rows; ++row) {
        std::string line;
        for (int column = 1; column <= console_columns; ++column) {
            const auto byte = static_cast<unsigned char>(shown_byte(cells_at(cells, row, column)));
            if (byte < 0x80) {
                line += static_cast<char>(byte);
            } else {
                line +=
                    {static_cast<char>(0xC0 | byte >> 6), static_cast<char>(0x80 | (byte & 0x3F))};
            }
        }
        line.erase(line.find_last_not_of(' ') + 1);
        text_of_this_call += line + "\n";
    }
    return text_of_this_call.c_str();
}

// The four values the run read, one a line, each as the shortest text that reads back the same;
// empty while the dialogue has not all four.
EMSCRIPTEN_KEEPALIVE const char* web_values() {
    text_of_this_call.clear();
    if (values_of_this_run) {
        const dialogue_values& values = *values_of_this_run;
        for (const float value : {values.f_mhz, values.r1, values.r2, values.q_target}) {
            text_of_this_call += float_text(value) + "\n";
        }
    }
    return text_of_this_call.c_str();
}

// The report of this run's values with the words given one a line: the four value words, R1 and
// R2 with their reactances (14, 50+j10, 200, 5), then the report options (--series=E12,
// --sweep=7:21:201, --plot=plot.png, --smith=smith.png, --csv ...); empty while the dialogue has
// not all four values. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* web_report(const char* words) {
    text_of_this_call.clear();
    plot_picture.drawn = false;
    smith_picture.drawn = false;
    if (values_of_this_run) {
        text_of_this_call = report_of(*values_of_this_run, words);
    }
    return text_of_this_call.c_str();
}

// The plot of the last report as 640 x 480 RGBA pixels; null when it has none.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* web_plot_rgba() {
    return plot_picture.drawn ? plot_picture.rgba.data() : nullptr;
}

// The Smith chart of the last report likewise.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* web_smith_rgba() {
    return smith_picture.drawn ? smith_picture.rgba.data() : nullptr;
}
}
