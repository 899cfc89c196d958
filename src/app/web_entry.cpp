// The page's entry points into the WebAssembly build: a run of the calculator, and the design
// report of the values the run read. The page (web/vellaro_page.js) starts each run in a fresh
// instance of the module, so every run starts as a new process would.
#include "app/report_networks.h"
#include "app/report_output.h"
#include "app/run_calculator.h"
#include "calc/arithmetic_fault.h"

#include <emscripten.h>

#include <optional>
#include <string>

namespace {

std::optional<dialogue_values> values_of_this_run;

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int web_run() {
    return run_calculator(&values_of_this_run);
}

// What `vellaro --report F R1 R2 Q` prints for the values of this run (standard output, then
// the fault lines of a design that faults); empty while the dialogue has not all four. Valid
// until the next call.
EMSCRIPTEN_KEEPALIVE const char* web_report() {
    static std::string text;
    text.clear();
    if (values_of_this_run) {
        const dialogue_values& values = *values_of_this_run;
        const design_report report =
            make_design_report({values.f_mhz, values.r1, values.r2, values.q_target}, std::nullopt);
        text = report_text(report, {});
        if (report.fault) {
            text += fault_error_text(*report.fault);
        }
    }
    return text.c_str();
}
}
