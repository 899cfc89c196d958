// The page's entry points into the WebAssembly build: a run of the calculator, and the design
// report of the values the run read, with the band and its plot when the page asks for them.
// The page (web/vellaro_page.js) starts each run in a fresh instance of the module, so every run
// starts as a new process would.
#include "app/report.h"
#include "app/report_output.h"
#include "app/report_plot.h"
#include "app/run_calculator.h"
#include "calc/arithmetic_fault.h"
#include "platform/core/screen.h"

#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

std::optional<dialogue_values> values_of_this_run;
std::string report_of_this_run;
bool plot_drawn = false;
screen_buffer plot_screen;
std::vector<std::uint8_t> plot_rgba(static_cast<std::size_t>(screen_width) * screen_height * 4);

// What `vellaro --report F R1 R2 Q [--sweep]` writes: standard output, then standard error.
void make_report(const dialogue_values& values, bool with_band) {
    report_request request;
    request.inputs = {values.f_mhz, values.r1, values.r2, values.q_target};
    if (with_band) {
        request.sweep = sweep_request{}; // 0.5 F to 1.5 F
    }
    if (const std::string error = report_request_error(request); !error.empty()) {
        report_of_this_run = "vellaro: " + error + "\n";
        return;
    }
    const design_report report =
        make_design_report(request.inputs, settings_of(request, values.f_mhz));
    report_of_this_run = report_text(report, {});
    if (report.fault) {
        report_of_this_run += fault_error_text(*report.fault);
    } else if (with_band) {
        draw_band_plot(report, band_of(*request.sweep, values.f_mhz), plot_screen);
        screen_to_rgba(plot_screen, plot_rgba.data());
        plot_drawn = true;
    }
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int web_run() {
    return run_calculator(&values_of_this_run);
}

// The report of this run's values, empty while the dialogue has not all four; with_band adds the
// band around F and draws its plot. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* web_report(int with_band) {
    report_of_this_run.clear();
    plot_drawn = false;
    if (values_of_this_run) {
        make_report(*values_of_this_run, with_band != 0);
    }
    return report_of_this_run.c_str();
}

// The plot of the last report as 640 x 480 RGBA pixels; null when it has none.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* web_plot_rgba() {
    return plot_drawn ? plot_rgba.data() : nullptr;
}
}
