// Program entry: the command line, then the calculator or the report.
#include "app/options.h"
#include "app/report.h"
#include "app/report_batch.h"
#include "app/run_calculator.h"
#include "platform/display.h"
#include "platform/os/file_writer.h"
#include "platform/os/text_file.h"
#include "status/exit_status.h"

#include <string_view>
#include <vector>

using namespace vellaro;

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const command_options options = parse_command_line(arguments);
    switch (options.action) {
    // On a full disk or a closed pipe: a failure, never a silent 0 (write_program_output).
    case command_action::help:
        return write_program_output(help_text());
    case command_action::report_help:
        return write_program_output(report_help_text());
    case command_action::version:
        return write_program_output(version_text());
    case command_action::usage_error:
        write_standard_error(usage_error_text(options.error));
        return status_usage_error;
    case command_action::report:
        return options.report.batch ? run_report_batch(options.report) : run_report(options.report);
    case command_action::run:
        break;
    }
    // A screenshot that could never be written is a usage error before anything is shown, not a
    // failure after the whole dialogue.
    if (std::string error;
        !options.screenshot_path.empty() && !file_target_usable(options.screenshot_path, error)) {
        write_standard_error(usage_error_text("cannot write the screenshot " +
                                              options.screenshot_path + ": " + error));
        return status_usage_error;
    }
    display_select(options.display);
    display_select_window_keys(options.window_keys);
    display_set_screenshot(options.screenshot_path);
    return run_calculator();
}
