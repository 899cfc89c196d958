#include "app/options.h"

#include <gtest/gtest.h>

#include <regex>
#include <string_view>
#include <vector>

namespace {

command_options parse(std::vector<std::string_view> arguments) {
    return parse_command_line(arguments);
}

TEST(CommandLine, NoArgumentsRunsTheCalculatorAsItAlwaysWas) {
    command_options options = parse({});
    EXPECT_EQ(options.action, command_action::run);
    EXPECT_EQ(options.display, display_kind::automatic);
    EXPECT_TRUE(options.screenshot_path.empty());
}

TEST(CommandLine, AcceptedForms) {
    struct accepted {
        std::vector<std::string_view> arguments;
        display_kind display;
        std::string screenshot;
    };
    const std::vector<accepted> cases = {
        {{"--display=auto"}, display_kind::automatic, ""},
        {{"--display=window"}, display_kind::window, ""},
        {{"--display=text"}, display_kind::text, ""},
        {{"--screenshot=out.png"}, display_kind::automatic, "out.png"},
        {{"--screenshot=dir/a=b.png", "--display=text"}, display_kind::text, "dir/a=b.png"},
        {{"--display=window", "--display=text"}, display_kind::text, ""}, // the last one counts
    };
    for (const accepted& c : cases) {
        command_options options = parse(c.arguments);
        SCOPED_TRACE(c.arguments.front());
        EXPECT_EQ(options.action, command_action::run);
        EXPECT_EQ(options.display, c.display);
        EXPECT_EQ(options.screenshot_path, c.screenshot);
    }
}

TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
    EXPECT_EQ(parse({"--help"}).action, command_action::help);
    EXPECT_EQ(parse({"--bogus", "--help"}).action, command_action::help);
    EXPECT_EQ(parse({"--version"}).action, command_action::version);
    EXPECT_EQ(parse({"--display=text", "--version"}).action, command_action::version);
}

TEST(CommandLine, UsageErrorsSayWhatWasWrong) {
    struct refused {
        std::vector<std::string_view> arguments;
        std::string_view named_in_error;
    };
    const std::vector<refused> cases = {
        {{"--display=vga"}, "vga"},         {{"--display="}, "display"},
        {{"--display"}, "--display"},       {{"--screenshot="}, "screenshot"},
        {{"--screenshot"}, "--screenshot"}, {{"14"}, "14"},
        {{"--display=text", "-x"}, "-x"},   {{"--HELP"}, "--HELP"},
    };
    for (const refused& c : cases) {
        command_options options = parse(c.arguments);
        SCOPED_TRACE(c.arguments.back());
        EXPECT_EQ(options.action, command_action::usage_error);
        EXPECT_NE(options.error.find(c.named_in_error), std::string::npos) << options.error;
    }
}

TEST(CommandLine, UsageIsOneLineAndHelpDescribesEveryOption) {
    std::string line = usage_line("unknown argument '-x'");
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_TRUE(line.starts_with("vellaro: unknown argument '-x'; usage: vellaro "));

    std::string help = help_text();
    for (std::string_view option :
         {"--display=auto", "--display=window", "--display=text", "--screenshot=FILE.png",
          "--report F R1 R2 Q", "--series=E6|E12|E24", "--spice=DIR", "--json", "--help",
          "--version"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    EXPECT_TRUE(std::regex_match(version_text(), std::regex("vellaro [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version_text();
}

} // namespace
