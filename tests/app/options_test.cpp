/*
 * Checks how the words of a command line become a command_options: the action, the settings of the
 * dialogue or the report, and the error text of a mistake. Most tests hand a list of words to
 * parse and compare the fields that come back, often from a table of cases. The later ones walk
 * command_option_table() instead, so an option added to the table is held to its modes, both help
 * texts, the manual page and the shell completion without a new case here. An empty error beside a
 * usage_error action stands for a mistake that getopt_long has already described itself.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include "status/exit_status.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

using namespace vellaro;

namespace {

// Lets a test write the words as a braced list, without the program's name. The views do not own
// their text, so a word built at run time must live until the call has returned.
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
    // getopt_long takes a shortened name as long as it fits one option only. "--disp" is the
    // shortest for display, as "--dis" fits distribution too; a new option that begins with the
    // same letters would break these cases. A required value is the next word whatever it starts
    // with, hence "-x.png", and only the first "=" splits a word, hence "dir/a=b.png".
    const std::vector<accepted> cases = {
        {{"--display=auto"}, display_kind::automatic, ""},
        {{"--display=window"}, display_kind::window, ""},
        {{"--display=text"}, display_kind::text, ""},
        {{"--display=plain"}, display_kind::plain, ""},
        {{"--display", "text"}, display_kind::text, ""},
        {{"--disp=text"}, display_kind::text, ""},
        {{"--disp", "window"}, display_kind::window, ""},
        {{"--screenshot=out.png"}, display_kind::automatic, "out.png"},
        {{"--screenshot", "out.png"}, display_kind::automatic, "out.png"},
        {{"--screenshot", "-x.png"}, display_kind::automatic, "-x.png"},
        {{"--screenshot=dir/a=b.png", "--display=text"}, display_kind::text, "dir/a=b.png"},
        {{"--display=window", "--display=text"}, display_kind::text, ""}, // the last one counts
        {{"--screenshot=a.png", "--scr=b.png"}, display_kind::automatic, "b.png"},
        {{"--display=text", "--"}, display_kind::text, ""},
    };
    for (const accepted& c : cases) {
        command_options options = parse(c.arguments);
        // front() needs at least one word, so the empty command line has a test of its own above.
        SCOPED_TRACE(c.arguments.front());
        EXPECT_EQ(options.action, command_action::run) << options.error;
        EXPECT_EQ(options.display, c.display);
        EXPECT_EQ(options.screenshot_path, c.screenshot);
    }
}

TEST(CommandLine, HelpAndVersionInTheirShortAndLongForms) {
    EXPECT_EQ(parse({"--help"}).action, command_action::help);
    EXPECT_EQ(parse({"-h"}).action, command_action::help);
    EXPECT_EQ(parse({"--he"}).action, command_action::help);
    EXPECT_EQ(parse({"--display=text", "--help"}).action, command_action::help);
    EXPECT_EQ(parse({"--version"}).action, command_action::version);
    EXPECT_EQ(parse({"-V"}).action, command_action::version);
    EXPECT_EQ(parse({"--display=text", "--version"}).action, command_action::version);
    // Two short options in one word: both are read, and help is the action that remains.
    EXPECT_EQ(parse({"-Vh"}).action, command_action::help);
    EXPECT_EQ(parse({"--report", "--help"}).action, command_action::report_help);
    EXPECT_EQ(parse({"--report", "14", "--help"}).action, command_action::report_help);
    // Help asked for beside a mistake is still a mistake: the status says so.
    EXPECT_EQ(parse({"--version", "extra"}).action, command_action::usage_error);
    EXPECT_EQ(parse({"--help", "--display=vga"}).action, command_action::usage_error);
}

TEST(CommandLine, UsageErrorsSayWhatWasWrong) {
    struct refused {
        std::vector<std::string_view> arguments;
        std::string_view error; // empty: getopt_long's own line (checked end to end)
    };
    // Names are matched with their case, so "--HELP" is unknown, and "--help" takes no value.
    // After "--" a word is an operand even if it could be an option, and the program has no
    // operands outside the report. "--ser" is as short as series can get, since "--se" fits seed
    // as well.
    const std::vector<refused> cases = {
        {{"--display=vga"}, "invalid argument 'vga' for '--display' (auto, window, text or plain)"},
        {{"--display="}, "invalid argument '' for '--display' (auto, window, text or plain)"},
        {{"--display"}, ""},
        {{"--screenshot="}, "option '--screenshot' needs a file name"},
        {{"--screenshot"}, ""},
        {{"14"}, "extra operand '14'"},
        {{"--", "foo"}, "extra operand 'foo'"},
        {{"--display=text", "x"}, "extra operand 'x'"},
        {{"--display=text", "-x"}, ""},
        {{"--HELP"}, ""},
        {{"--help=yes"}, ""},
        {{"--json"}, "option '--json' needs '--report'"},
        {{"--ser=E12", "--display=text"}, "option '--series' needs '--report'"},
        {{"--display=text", "--report", "14", "50", "200", "5"},
         "option '--display' cannot be used with '--report'"},
        {{"--input=keyboard"}, "invalid argument 'keyboard' for '--input' (auto or window)"},
        {{"--input=window", "--display=text"},
         "option '--input=window' needs a window, not '--display=text'"},
        {{"--display=plain", "--input=window"},
         "option '--input=window' needs a window, not '--display=plain'"},
        {{"--input=window", "--report", "14", "50", "200", "5"},
         "option '--input' cannot be used with '--report'"},
    };
    for (const refused& c : cases) {
        command_options options = parse(c.arguments);
        // back() names the last word, which in some cases is not the mistaken one; the list must
        // not be empty here either.
        SCOPED_TRACE(c.arguments.back());
        EXPECT_EQ(options.action, command_action::usage_error);
        EXPECT_EQ(options.error, c.error);
    }
}

// The menu's launch: no terminal on standard input, the window is the keyboard all the same.
TEST(CommandLine, InputFromTheWindowWhateverStandardInputIs) {
    EXPECT_FALSE(parse({}).window_keys);
    const command_options menu = parse({"--display=window", "--input=window"});
    EXPECT_EQ(menu.action, command_action::run) << menu.error;
    EXPECT_TRUE(menu.window_keys);
    EXPECT_TRUE(parse({"--in", "window"}).window_keys);
    // Here too the last one counts: a later "auto" takes back the window's keys.
    EXPECT_FALSE(parse({"--input=window", "--input=auto"}).window_keys);
}

TEST(CommandLine, ReportValuesAndOptions) {
    const command_options plain = parse({"--report", "14", "50", "200", "5"});
    ASSERT_EQ(plain.action, command_action::report) << plain.error;
    // Compared without a tolerance, because 14, 50, 200 and 5 have exact single-precision forms; a
    // value such as 0.1 would need its own f suffix to compare equal.
    EXPECT_EQ(plain.report.inputs.f_mhz, 14.0f);
    EXPECT_EQ(plain.report.inputs.r1, 50.0f);
    EXPECT_EQ(plain.report.inputs.r2, 200.0f);
    EXPECT_EQ(plain.report.inputs.q_target, 5.0f);
    EXPECT_FALSE(plain.report.series.has_value());
    EXPECT_FALSE(plain.report.json);

    // The four words after --report are values as they stand, a leading minus included.
    const command_options full = parse({"--json", "--series", "E24", "--report", "-3.5", "5e1",
                                        "600", "-3", "--spice=out", "--series=E12"});
    ASSERT_EQ(full.action, command_action::report) << full.error;
    // -3.5 looks like a group of short options, yet it is taken as F because it stands where a
    // value is due. Options are accepted on both sides of the four values, and of the two series
    // the later one, E12, counts.
    EXPECT_EQ(full.report.inputs.f_mhz, -3.5f);
    EXPECT_EQ(full.report.inputs.r1, 50.0f);
    EXPECT_EQ(full.report.inputs.r2, 600.0f);
    EXPECT_EQ(full.report.inputs.q_target, -3.0f);
    EXPECT_EQ(full.report.series, e_series::e12);
    EXPECT_EQ(full.report.spice_directory, "out");
    EXPECT_TRUE(full.report.json);

    // A second --report replaces the first one's values.
    const command_options again =
        parse({"--report", "1", "2", "3", "4", "--rep", "14", "50", "200", "-h"});
    // The second --report takes the four words after it, so "-h" is read as Q and refused as a
    // number instead of asking for help.
    EXPECT_EQ(again.action, command_action::usage_error);
    EXPECT_EQ(again.error, "Q '-h' is not a number");
    EXPECT_EQ(parse({"--report", "1", "2", "3", "4", "--rep", "14", "50", "200", "5"})
                  .report.inputs.f_mhz,
              14.0f);
}

TEST(CommandLine, SweepAndPlot) {
    const command_options bare = parse({"--report", "14", "50", "200", "5", "--sweep"});
    ASSERT_EQ(bare.action, command_action::report) << bare.error;
    ASSERT_TRUE(bare.report.sweep.has_value());
    EXPECT_TRUE(bare.report.sweep->around_f);
    // The band around F runs from half of F to one and a half times F. For 14 MHz that is 7 to 21
    // MHz, returned in Hz, and 201 points make 200 steps of 0.07 MHz.
    const sweep_band around = band_of(*bare.report.sweep, 14.0f);
    EXPECT_EQ(around.start_hz, 7e6);
    EXPECT_EQ(around.stop_hz, 21e6);
    EXPECT_EQ(around.points, 201);

    const command_options given =
        parse({"--report", "14", "50", "200", "5", "--sweep=1:2", "--sweep=12.5:15.5:31"});
    ASSERT_EQ(given.action, command_action::report) << given.error;
    EXPECT_FALSE(given.report.sweep->around_f);
    EXPECT_EQ(given.report.sweep->start_mhz, 12.5f);
    EXPECT_EQ(given.report.sweep->stop_mhz, 15.5f);
    EXPECT_EQ(given.report.sweep->points, 31);

    // The value only after "=": a word after a bare --sweep is no band of it.
    EXPECT_EQ(parse({"--report", "14", "50", "200", "5", "--sweep", "1:2"}).error,
              "extra operand '1:2'");
    const std::string refused = "' for '--sweep' (F1:F2 or F1:F2:N, MHz, 0 < F1 < F2, N from 2 "
                                "to 100000)";
    // The list goes through each rule in the message: a limit left out, limits in the wrong order,
    // a start of zero or below, N of 1, N that is no whole number, N one above 100000, and limits
    // that are not finite. 1e39 belongs to the last kind, as it is beyond single precision.
    for (const char* value : {"", "7", "7:", "21:7", "0:7", "-1:7", "7:21:1", "7:21:x", "7:21:3.5",
                              "7:+INF", "+NAN:7", "7:21:100001", "7:1e39"}) {
        // The joined string is a temporary that lives until the end of this declaration, long
        // enough for parse to read the view of it.
        const command_options refused_sweep =
            parse({"--report", "14", "50", "200", "5", std::string("--sweep=") + value});
        EXPECT_EQ(refused_sweep.action, command_action::usage_error) << value;
        EXPECT_EQ(refused_sweep.error, "invalid argument '" + std::string(value) + refused);
    }
    EXPECT_EQ(parse({"--sweep"}).error, "option '--sweep' needs '--report'");
}

// The band the best standard set is judged over: --band, else a sweep given with its limits, never
// the display band of a bare --sweep.
TEST(CommandLine, JudgingBand) {
    const auto judging_of = [](std::vector<std::string_view> options) {
        std::vector<std::string_view> arguments{"--report", "14", "50", "200", "5"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const command_options parsed = parse(arguments);
        // An EXPECT and not an ASSERT, since a failed ASSERT returns without a value and this
        // lambda has to return one.
        EXPECT_EQ(parsed.action, command_action::report) << parsed.error;
        return settings_of(parsed.report, 14.0f).judging;
    };
    EXPECT_FALSE(judging_of({}).has_value());
    // A bare --sweep does set a band for display, 7 to 21 MHz at this F, but the choice of
    // standard values must not be judged over it.
    EXPECT_FALSE(judging_of({"--sweep"}).has_value());
    EXPECT_EQ(judging_of({"--sweep=12:16:5"})->stop_hz, 16e6);
    // With both given, --band decides although the sweep has limits of its own. Its N is left out,
    // so the 201 points are the default and not the sweep's 5.
    const std::optional<sweep_band> named = judging_of({"--sweep=12:16:5", "--band=13.5:14.5"});
    EXPECT_EQ(named->start_hz, 13.5e6);
    EXPECT_EQ(named->points, 201);
    EXPECT_EQ(parse({"--report", "14", "50", "200", "5", "--band=15:13"}).error,
              "invalid argument '15:13' for '--band' (F1:F2 or F1:F2:N, MHz, 0 < F1 < F2, N from 2 "
              "to 100000)");
}

TEST(CommandLine, LossesAndPower) {
    const command_options coils = parse({"--report", "14", "50", "200", "5", "--qu=100"});
    ASSERT_EQ(coils.action, command_action::report) << coils.error;
    EXPECT_EQ(coils.report.losses->inductor, 100.0);
    // A single Q is the inductors' alone; the capacitors keep an infinite Q, which means no loss.
    // Both values are positive numbers when given, so infinity cannot be confused with an entered
    // one: "+INF" is refused below.
    EXPECT_TRUE(std::isinf(coils.report.losses->capacitor));
    const command_options both =
        parse({"--report", "14", "50", "200", "5", "--qu", "150,1e3", "--power=1500"});
    ASSERT_EQ(both.action, command_action::report) << both.error;
    EXPECT_EQ(both.report.losses->inductor, 150.0);
    EXPECT_EQ(both.report.losses->capacitor, 1000.0);
    EXPECT_EQ(both.report.power_watts, 1500.0);
    // An empty half on either side of the comma, a zero in the second place and a third value are
    // refused like a bad single value, and the message repeats the whole argument, not the faulty
    // half.
    for (const char* value :
         {"", "0", "-5", "x", "100,", ",100", "100,0", "+INF", "1e39", "5,6,7"}) {
        EXPECT_EQ(parse({"--report", "14", "50", "200", "5", std::string("--qu=") + value}).error,
                  "invalid argument '" + std::string(value) +
                      "' for '--qu' (QL or QL,QC: unloaded Q of the inductors and capacitors, "
                      "positive)")
            << value;
    }
    for (const char* value : {"0", "-1", "W", "+NAN"}) {
        EXPECT_EQ(
            parse({"--report", "14", "50", "200", "5", std::string("--power=") + value}).error,
            "invalid argument '" + std::string(value) +
                "' for '--power' (watts into the network, positive)")
            << value;
    }
    EXPECT_EQ(parse({"--qu=100"}).error, "option '--qu' needs '--report'");
}

TEST(CommandLine, ToleranceAndItsCompanions) {
    const command_options plain = parse({"--report", "14", "50", "200", "5", "--tolerance=5"});
    ASSERT_EQ(plain.action, command_action::report) << plain.error;
    // One value is both tolerances; the documented defaults: uniform, 10000 builds, seed 1, every
    // core.
    EXPECT_EQ(plain.report.tolerance,
              (tolerance_settings{5.0f, 5.0f, tolerance_distribution::uniform, 10000, 1, 0}));
    EXPECT_FALSE(parse({"--report", "14", "50", "200", "5"}).report.tolerance.has_value());

    // The companions may come first; each applies to every line of a batch.
    const command_options full =
        parse({"--report", "-", "--seed=18446744073709551615", "--samples", "100000000",
               "--tolerance=0,99.5", "--distribution=normal", "--threads=1024"});
    ASSERT_EQ(full.action, command_action::report) << full.error;
    EXPECT_EQ(full.report.tolerance,
              (tolerance_settings{0.0f, 99.5f, tolerance_distribution::normal, 100000000,
                                  UINT64_MAX, 1024}));
}

TEST(CommandLine, BatchFromStandardInput) {
    const command_options batch = parse({"--report", "-", "--csv", "--series=E12"});
    ASSERT_EQ(batch.action, command_action::report) << batch.error;
    EXPECT_TRUE(batch.report.batch);
    EXPECT_TRUE(batch.report.csv);
    // --json and --csv: the last one wins.
    const command_options json = parse({"--report", "-", "--csv", "--json"});
    // The two flags exclude each other: choosing JSON also has to clear the earlier CSV choice, or
    // the report would be asked for both.
    EXPECT_TRUE(json.report.json);
    EXPECT_FALSE(json.report.csv);
    // The "-" takes the place of all four values, so a 14 after it is an operand left over and not
    // F.
    EXPECT_EQ(parse({"--report", "-", "14"}).error, "extra operand '14'");
    EXPECT_EQ(parse({"--report", "-", "--spice=nets"}).error,
              "option '--spice' cannot be used with '--report -'");
    EXPECT_EQ(parse({"--report", "-", "--plot=band.png"}).error,
              "option '--plot' cannot be used with '--report -'");
    // A later --report with values is one design again.
    EXPECT_FALSE(parse({"--report", "-", "--report", "14", "50", "200", "5"}).report.batch);
    EXPECT_EQ(parse({"--csv"}).error, "option '--csv' needs '--report'");
}

TEST(CommandLine, ReportUsageErrorsSayWhatIsWrong) {
    struct error_case {
        std::vector<std::string_view> arguments;
        std::string_view error;
    };
    // A word like "--json" where a value is due ends the values: 14 and 50 are F and R1, so R2 is
    // the one reported missing although a 5 follows. Each value must be a number to its last
    // character, which refuses "14MHz", "50 " with its space and the unfinished exponent "1e".
    // "--report=14" is getopt_long's own mistake, as the option takes no value after "=".
    const error_case cases[] = {
        {{"--report", "14", "50", "200"}, "--report needs four values, F R1 R2 Q; Q is missing"},
        {{"--report"}, "--report needs four values, F R1 R2 Q; F is missing"},
        {{"--report", "14", "50", "--json", "5"},
         "--report needs four values, F R1 R2 Q; R2 is missing"},
        {{"--report", "14", "50", "200", "5", "6"}, "extra operand '6'"},
        {{"--report", "14MHz", "50", "200", "5"}, "F '14MHz' is not a number"},
        {{"--report", "14", "50 ", "200", "5"}, "R1 '50 ' is not a number"},
        {{"--report", "14", "50", "", "5"}, "R2 '' is not a number"},
        {{"--report", "14", "50", "200", "1e"}, "Q '1e' is not a number"},
        {{"--report", "14", "50", "200", "x"}, "Q 'x' is not a number"},
        // Only finite values make a design; 1e39 reads as the single-precision infinity.
        {{"--report", "+INF", "50", "200", "5"}, "F '+INF' is not a finite number"},
        {{"--report", "14", "+NAN", "200", "5"}, "R1 '+NAN' is not a finite number"},
        {{"--report", "14", "50", "-INF", "5"}, "R2 '-INF' is not a finite number"},
        {{"--report", "1e39", "50", "200", "5"},
         "F '1e39' is beyond the single-precision range (3.4e38)"},
        {{"--report", "14", "50", "200", "-4e38"},
         "Q '-4e38' is beyond the single-precision range (3.4e38)"},
        {{"--report", "14", "50", "200", "5", "--series=E48"},
         "invalid argument 'E48' for '--series' (E6, E12 or E24)"},
        {{"--report", "14", "50", "200", "5", "--spice="}, "option '--spice' needs a directory"},
        {{"--report", "14", "50", "200", "5", "--smith="}, "option '--smith' needs a file name"},
        {{"--report", "14", "50", "200", "5", "--screenshot=a.png"},
         "option '--screenshot' cannot be used with '--report'"},
        {{"--report=14"}, ""},
    };
    for (const auto& c : cases) {
        const command_options parsed = parse(c.arguments);
        EXPECT_EQ(parsed.action, command_action::usage_error) << c.error;
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(CommandLine, ErrorTextPointsToHelp) {
    EXPECT_EQ(usage_error_text("extra operand 'x'"),
              "vellaro: extra operand 'x'\nTry 'vellaro --help' for more information.\n");
    // Without a message there is no "vellaro:" line, only the pointer to the help, since
    // getopt_long has printed its own line before.
    EXPECT_EQ(usage_error_text(""), "Try 'vellaro --help' for more information.\n");
}

// A value each option accepts, so that only the mode can make it a mistake.
std::string accepted_form(const command_option& entry) {
    // Options that take a value need an entry here. Whether the value fits matters: a bad one
    // would be a usage error in the option's own modes as well.
    static const std::map<std::string_view, std::string_view> values{
        {"display", "window"},   {"input", "window"},
        {"screenshot", "a.png"}, {"series", "E12"},
        {"spice", "nets"},       {"plot", "a.png"},
        {"smith", "a.png"},      {"touchstone", "s2p"},
        {"qu", "100"},           {"power", "5"},
        {"sweep", "1:2"},        {"band", "13:15"},
        {"tolerance", "5"},      {"distribution", "normal"},
        {"samples", "100"},      {"seed", "7"},
        {"threads", "2"}};
    const std::string name = "--" + std::string(entry.name);
    if (entry.argument == option_argument::none) {
        return name;
    }
    // An option the map does not know gives an empty string, which stops the calling test with the
    // option's name, so a new entry of the table cannot be passed over.
    const auto value = values.find(entry.name);
    return value == values.end() ? std::string() : name + "=" + std::string(value->second);
}

// Every option given in every mode it does not belong to is refused, naming the option and the
// mode; in its own modes it is accepted.
TEST(CommandLine, EveryOptionOutsideItsModesIsRefused) {
    // One mode bit with the words that put the parser into that mode; the option under test is
    // added after them.
    struct mode_case {
        unsigned mode;
        std::vector<std::string_view> arguments;
        std::string_view refusal; // after "option '--NAME' "; "%s" for the report's form
    };
    const std::vector<mode_case> modes = {
        {mode_dialogue, {}, "needs '--report'"},
        {mode_report, {"--report", "14", "50", "200", "5"}, "cannot be used with '--report'"},
        // A dialogue's option is of no report; one of a single report is of no batch.
        {mode_batch, {"--report", "-"}, "cannot be used with '--report%s'"},
    };
    for (const command_option& entry : command_option_table()) {
        const std::string form = accepted_form(entry);
        ASSERT_FALSE(form.empty()) << "no accepted value for --" << entry.name << " in this test";
        if (entry.name == "help" || entry.name == "version" || entry.name == "report") {
            continue; // actions of their own, given in every mode
        }
        for (const mode_case& mode : modes) {
            std::vector<std::string_view> arguments = mode.arguments;
            arguments.push_back(form);
            // The companions of --tolerance count only beside it.
            if (std::set<std::string_view>{"distribution", "samples", "seed", "threads"}.contains(
                    entry.name)) {
                arguments.push_back("--tolerance=5");
            }
            const command_options parsed = parse(arguments);
            SCOPED_TRACE(form + " in mode " + std::to_string(mode.mode));
            // The modes of an option are a set of bits, so one option may belong to several modes.
            // Accepted means only that there is no usage error; which action follows is left to
            // the other tests.
            if ((entry.modes & mode.mode) != 0) {
                EXPECT_NE(parsed.action, command_action::usage_error) << parsed.error;
            } else {
                std::string refusal(mode.refusal);
                // For the batch the wording depends on the option. --spice belongs to a single
                // report, so its refusal ends in '--report -'; --display belongs to no report, so
                // "%s" becomes empty and the refusal ends in '--report'.
                if (const std::size_t at = refusal.find("%s"); at != std::string::npos) {
                    refusal.replace(at, 2, (entry.modes & mode_report) != 0 ? " -" : "");
                }
                EXPECT_EQ(parsed.error, "option '--" + std::string(entry.name) + "' " + refusal);
            }
        }
    }
}

// A file that cannot be opened gives an empty text. The sections cut from it are then empty as
// well, and the comparison with the table's names fails.
std::string file_text(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The lines of a man page section, from its .SH line to the next one.
std::string man_section(const std::string& page, std::string_view heading) {
    const std::size_t start = page.find(".SH " + std::string(heading) + "\n");
    if (start == std::string::npos) {
        return {};
    }
    // The search starts one character further on, past the section's own heading. The last section
    // has no heading after it and runs to the end of the page.
    const std::size_t end = page.find("\n.SH ", start + 1);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Collects the first group of every match, so a pattern passed here needs one pair of capturing
// brackets. As a set, the result ignores order and repeats. The iterators refer to the text and
// the pattern without copying them; both are the caller's and outlive the loop.
std::set<std::string> matches(const std::string& text, const std::regex& pattern) {
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
         it != std::sregex_iterator(); ++it) {
        found.insert((*it)[1]);
    }
    return found;
}

// --help, the manual and the exit statuses all tell of the table's options and statuses, and of
// nothing else.
TEST(CommandLine, HelpAndManualNameEveryOptionAndStatus) {
    const std::string help = help_text();
    const std::string page = file_text(VELLARO_SOURCE_DIR "/docs/vellaro.1");
    std::set<std::string> table_names;
    for (const command_option& entry : command_option_table()) {
        table_names.insert(std::string(entry.name));
        EXPECT_NE(help.find("--" + std::string(entry.name)), std::string::npos) << entry.name;
        // The usage lines, above the first blank line, show every option of a mode.
        if (entry.modes != mode_every) {
            // find gives the first place the name occurs, so this asks for a place before the
            // first blank line, that is, within the usage lines.
            EXPECT_LT(help.find("--" + std::string(entry.name)), help.find("\n\n")) << entry.name;
        }
    }
    // An entry is a line indented by two to four spaces with an optional short form such as "-h, "
    // before the long name. Only lower-case letters are captured: a name with a digit or a hyphen
    // would be cut short and the sets would differ.
    EXPECT_EQ(matches(help, std::regex("\n {2,4}(?:-[a-zA-Z], )?--([a-z]+)")), table_names);
    // The OPTIONS section's entries: .TP, then .B, .BR or .BI with the option (its short form
    // first when it has one).
    EXPECT_EQ(matches(man_section(page, "OPTIONS"),
                      std::regex("\\.TP\n\\.B[RI]? (?:\\\\-[a-zA-Z] \", \" )?\\\\-\\\\-([a-z]+)")),
              table_names);

    std::string help_words = help;
    // A meaning may be wrapped over two lines of the help. Each line break becomes one space, so
    // the wrapped text matches only if its next line starts without an indent.
    std::replace(help_words.begin(), help_words.end(), '\n', ' ');
    std::set<std::string> numbers;
    for (const exit_status_meaning& status : exit_statuses) {
        numbers.insert(std::to_string(status.number));
        EXPECT_NE(help_words.find(" " + std::to_string(status.number) + " " +
                                  std::string(status.meaning)),
                  std::string::npos)
            << status.number;
    }
    // Compared as whole sets, so a number the manual lists but exit_statuses lacks fails as much
    // as one left out.
    EXPECT_EQ(matches(man_section(page, "EXIT STATUS"), std::regex("\\.TP\n\\.B ([0-9]+)\n")),
              numbers);

    std::istringstream lines(help + report_help_text());
    for (std::string line; std::getline(lines, line);) {
        // size() counts bytes, so a character outside ASCII would count as more than one column.
        EXPECT_LE(line.size(), 80u) << line;
    }
}

// 'vellaro --report --help' describes every option of the report, and of nothing else, in the
// layout options.h sets out; its usage lines show them all, and the batch line names the ones a
// batch refuses.
TEST(CommandLine, ReportHelpDescribesEveryReportOption) {
    const std::string help = report_help_text();
    const std::string usage = help.substr(0, help.find("\n\n"));
    std::set<std::string> of_report;
    std::set<std::string> of_one_design;
    for (const command_option& entry : command_option_table()) {
        const std::string name = "--" + std::string(entry.name);
        // An option that is not the report's, or one that belongs to every mode, must have no
        // report text; for the others the text is checked in full below.
        if ((entry.modes & mode_report) == 0 || entry.modes == mode_every) {
            EXPECT_TRUE(entry.report_help.empty()) << name;
            continue;
        }
        of_report.insert(std::string(entry.name));
        if ((entry.modes & mode_batch) == 0) {
            of_one_design.insert(std::string(entry.name));
        }
        EXPECT_NE(usage.find(name), std::string::npos) << name;
        if (!entry.synopsis.empty()) {
            // The brackets are part of the search, so the usage must show the synopsis as optional
            // and word for word as the table has it.
            EXPECT_NE(usage.find("[" + std::string(entry.synopsis) + "]"), std::string::npos)
                << name;
        }
        EXPECT_NE(help.find(std::string(entry.report_help)), std::string::npos) << name;
        std::istringstream lines{std::string(entry.report_help)};
        std::string line;
        std::getline(lines, line);
        EXPECT_TRUE(line.starts_with("  " + name)) << line;
        // The description at column 23, or below a form too long for that.
        const std::size_t form_end = line.find(' ', 2);
        // Columns count from 0, and the search for the form's end starts after the indent of two.
        // "  --json" ends at column 8 and is padded up to 23. A form may end at column 21 at most,
        // which leaves two spaces before the description; a longer one must stand alone on its
        // line, where no space is found.
        EXPECT_TRUE(form_end == std::string::npos ||
                    (form_end <= 21 && line.find_first_not_of(' ', form_end) == 23))
            << line;
        while (std::getline(lines, line)) {
            // A line shorter than 23 characters fails the first test, so line[23] is not reached
            // for it. At exactly 23 characters it reads the terminating null, which is within the
            // string's rules.
            EXPECT_TRUE(line.starts_with(std::string(23, ' ')) && line[23] != ' ') << line;
        }
        // The final line break keeps the next text from running on in the same line.
        EXPECT_TRUE(entry.report_help.ends_with('\n')) << name;
    }
    EXPECT_EQ(matches(help, std::regex("\n  --([a-z]+)")), of_report);
    const std::string batch_command = "vellaro --report - ";
    const std::size_t batch_line = usage.find(batch_command);
    // This has to stop the test: npos plus the 19 characters of the command would wrap round to
    // 18, and the search below would start in the middle of another usage line.
    ASSERT_NE(batch_line, std::string::npos) << usage;
    // Everything after "vellaro --report - " up to the end of the usage is searched, so the batch
    // line must be the last one there. The command itself is cut off so that its own --report is
    // not counted among the refused options.
    EXPECT_EQ(matches(usage.substr(batch_line + batch_command.size()), std::regex("--([a-z]+)")),
              of_one_design);
    for (const exit_status_meaning& status : report_exit_statuses) {
        // The spaces on both sides keep a status such as 1 from being found inside a longer
        // number.
        EXPECT_NE(help.find(" " + std::to_string(status.number) + " "), std::string::npos)
            << status.number;
    }
}

TEST(CommandLine, VersionAsGnuToolsTellIt) {
    const std::string version = version_text();
    EXPECT_TRUE(std::regex_search(version, std::regex("^vellaro [0-9]+\\.[0-9]+\\.[0-9]+\n"
                                                      "Copyright \\(C\\) 2026 The vellaro "
                                                      "developers\n"
                                                      "License Apache-2.0: "
                                                      "<https://www.apache.org/licenses/"
                                                      "LICENSE-2.0>\n")))
        << version;
    // This quoted name is fixed text, separate from the program's own number in the first line,
    // which the pattern above leaves open.
    EXPECT_NE(version.find("\"VELLARO (v3.0)\""), std::string::npos) << version;
}

// The completion offers every option of the table, with its values.
TEST(CommandLine, CompletionFromTheTable) {
    const std::string script = bash_completion_script();
    for (const command_option& entry : command_option_table()) {
        const std::string name = "--" + std::string(entry.name);
        // Only an option that must have a value is offered with "=", ready for the value to be
        // typed. One that may stand alone, such as --sweep, is offered as it is.
        const std::string listed = entry.argument == option_argument::required ? name + "=" : name;
        // A space or a quote is asked for on both sides, so a name is not found as the beginning
        // of a longer one.
        EXPECT_TRUE(std::regex_search(script, std::regex("[' ]" + listed + "[' ]"))) << listed;
        if (!entry.completion.empty()) {
            // Options with values to offer also need a branch of their own in the script's case
            // statement, with the name alone on its line and without the "=".
            EXPECT_NE(script.find("    " + name + ")\n"), std::string::npos) << name;
        }
    }
}

} // namespace
