// Program entry: the command line, then the calculator.
#include "app/options.h"
#include "app/report.h"
#include "app/run_calculator.h"
#include "platform/display.h"

#include <cstdio>
#include <string_view>
#include <vector>

namespace {

constexpr int status_usage_error = 2;

// The console's streams are unbuffered raw writes; these texts go out before any of them.
void write_text(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (is_report_command(arguments)) {
        return run_report(arguments);
    }
    command_options options = parse_command_line(arguments);
    switch (options.action) {
    case command_action::help:
        write_text(stdout, help_text());
        return 0;
    case command_action::version:
        write_text(stdout, version_text());
        return 0;
    case command_action::usage_error:
        write_text(stderr, usage_line(options.error));
        return status_usage_error;
    case command_action::run:
        break;
    }
    display_select(options.display);
    display_set_screenshot(options.screenshot_path);
    return run_calculator();
}
