/*
 * Runs small matching problems, given as F, R1, R2 and Q, through make_design_report and checks
 * the design_report that comes back, then the text, JSON, CSV and SPICE netlists written from it.
 * Expected values are exact strings, figures worked out by hand, or the lines run_four_designs
 * gives for the same inputs. A few tests skip the design step: check lines are formatted from
 * figures filled in by hand, and batch lines and request values are parsed or judged on their own.
 * The tests share constant tables and small helpers but no changing state, so they can run in any
 * order.
 */
#include "app/report.h"
#include "app/report_batch.h"
#include "app/report_output.h"
#include "calc/designs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace vellaro;

namespace {

// The members are single precision, like the inputs of the design, so 3.5f or 0.137f reaches the
// arithmetic with its float rounding. Their order is that of the first four members of
// report_inputs.
struct inputs_case {
    float f_mhz, r1, r2, q_target;
};

// Ordinary designs, "through C31", a q_target below the reachable Q, a slight ratio, a large
// ratio, a large Q, a negative Q.
const inputs_case design_inputs[] = {
    {14, 50, 200, 5},   {3.5f, 50, 600, 10},  {1.8f, 5, 50, 0.5f},  {28, 50, 51, 1},
    {10, 50, 200, 150}, {7.1f, 12.5f, 50, 2}, {3.7f, 10, 4000, 3},  {50, 50, 200, 1.7320508f},
    {14, 50, 200, -3},  {144, 75, 300, 8},    {0.137f, 1, 2, 0.7f}, {21, 0.5f, 1000, 40},
};

// Sets F, R1, R2 and Q and leaves out the reactances x1 and x2 that follow them in report_inputs,
// so those take their default values.
report_inputs to_inputs(const inputs_case& c) {
    return {c.f_mhz, c.r1, c.r2, c.q_target};
}

// The screen's lines as the calculator makes them.
std::vector<std::string> screen_lines(const inputs_case& c) {
    // Calls the design routine directly and not through make_design_report, so the lines are a
    // second route to compare the report with.
    const design_run run = run_four_designs(c.f_mhz, c.r1, c.r2, c.q_target);
    std::vector<std::string> lines;
    for (const network_design& design : run.designs) {
        lines.push_back(design.line);
    }
    return lines;
}

// The four literal lines pin the wording and the numbers for one design. The loop then compares
// report and screen over the whole table; alone it would miss a change that alters both in the
// same way.
TEST(Report, ResultLinesAreTheScreensWithoutEscapes) {
    const design_report known = make_design_report({14, 50, 200, 5}, std::nullopt);
    // Fatal, because the lines below index up to networks[3].
    ASSERT_EQ(known.networks.size(), 4u);
    EXPECT_EQ(known.networks[0].line, "L11=0.861u     C11=346.1p     C12=199.1p     (Q=5.03)");
    EXPECT_EQ(known.networks[1].line, "C21=85.5p     L21=2.009u     L22=3.501u     (Q=5.07)");
    EXPECT_EQ(known.networks[2].line, "L31=2.842u     C31=69.6p     C32=98.5p     (Q=5.00)");
    EXPECT_EQ(known.networks[3].line, "C41=131.3p     C42=185.8p     L41=0.455u     (Q=5.00)");

    for (const auto& c : design_inputs) {
        const design_report report = make_design_report(to_inputs(c), std::nullopt);
        const std::vector<std::string> expected = screen_lines(c);
        ASSERT_EQ(report.networks.size(), 4u) << c.f_mhz << " " << c.q_target;
        EXPECT_FALSE(report.fault.has_value());
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(report.networks[i].line, expected[i]) << "network " << i + 1;
            // 0x1b is the escape character that opens a terminal control sequence. One left in a
            // line would end up in saved reports.
            EXPECT_EQ(report.networks[i].line.find('\x1b'), std::string::npos);
        }
    }
}

// The ladder order is the electrical one, from the R1 side to the R2 side, and differs from the
// order on the result line: network 1 prints L11 first, but its ladder begins with the shunt C11.
TEST(Report, PrintedPartsInLadderOrder) {
    const design_report report = make_design_report({14, 50, 200, 5}, std::nullopt);
    // Value is the printed text turned into farads or henries, so it carries the screen's
    // rounding: "346.1p" stands for 346.1e-12 and not for the exact design value.
    struct expected_part {
        const char* label;
        part_kind kind;
        part_placement placement;
        const char* text;
        double value;
    };
    const auto C = part_kind::capacitor;
    const auto L = part_kind::inductor;
    const auto series = part_placement::series;
    const auto shunt = part_placement::shunt;
    const expected_part expected[4][3] = {
        {{"C11", C, shunt, "346.1p", 346.1e-12},
         {"L11", L, series, "0.861u", 0.861e-6},
         {"C12", C, shunt, "199.1p", 199.1e-12}},
        {{"L21", L, series, "2.009u", 2.009e-6},
         {"C21", C, shunt, "85.5p", 85.5e-12},
         {"L22", L, series, "3.501u", 3.501e-6}},
        {{"L31", L, series, "2.842u", 2.842e-6},
         {"C31", C, series, "69.6p", 69.6e-12},
         {"C32", C, shunt, "98.5p", 98.5e-12}},
        {{"C41", C, series, "131.3p", 131.3e-12},
         {"C42", C, shunt, "185.8p", 185.8e-12},
         {"L41", L, shunt, "0.455u", 0.455e-6}},
    };
    for (std::size_t n = 0; n < 4; ++n) {
        const network_report& network = report.networks[n];
        ASSERT_EQ(network.printed.parts.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            const printed_part& part = network.printed.parts[i];
            EXPECT_EQ(part.label, expected[n][i].label);
            EXPECT_EQ(part.kind, expected[n][i].kind) << part.label;
            EXPECT_EQ(part.placement, expected[n][i].placement) << part.label;
            EXPECT_EQ(part.text, expected[n][i].text) << part.label;
            // An exact comparison of doubles: the value must be the double nearest to the decimal
            // text. Multiplying 346.1 by 1e-12 may differ in the last bit, which would fail here.
            EXPECT_EQ(part.value, expected[n][i].value) << part.label;
        }
    }
    EXPECT_EQ(report.networks[0].q_text, "5.03");
}

// A design and its check agree only when every part sits where the ladder puts it: at HF and a
// moderate Q the printed parts, rounded to 0.001 uH and 0.1 pF, still match R1 closely.
// (At a high Q or VHF that rounding alone spoils the match, which is what the check shows.)
TEST(Report, EveryNetworkOfPrintedPartsMatchesR1) {
    // Taken from design_inputs without the cases where rounding to the printed digits has too much
    // effect, such as the Q of 150 and the 144 MHz design.
    const inputs_case moderate[] = {{14, 50, 200, 5},    {3.5f, 50, 600, 10},
                                    {1.8f, 5, 50, 0.5f}, {7.1f, 12.5f, 50, 2},
                                    {3.7f, 10, 4000, 3}, {50, 50, 200, 1.7320508f}};
    for (const auto& c : moderate) {
        const design_report report = make_design_report(to_inputs(c), std::nullopt);
        for (const network_report& network : report.networks) {
            // The state is tested first because the figures mean something only for a network that
            // was checked.
            ASSERT_EQ(network.printed.check.state, check_state::checked);
            // A reflection of 0.01 is a return loss of 40 dB, or a VSWR of about 1.02.
            EXPECT_LT(network.printed.check.figures.reflection_magnitude, 0.01)
                << "network " << network.network->number << ": " << network.line << " at "
                << c.f_mhz;
            // This limit goes with the one above: a reflection of 0.01 can move a purely resistive
            // input from 50 to 50 * 1.01 / 0.99 = 51.01 ohm, about 2 percent.
            EXPECT_NEAR(network.printed.check.figures.input_impedance.real(), c.r1, 0.02 * c.r1);
        }
    }
}

// For 5 to 50 ohm the lowest possible Q is sqrt(50 / 5 - 1) = 3, so the target of 0.5 is raised to
// 3. L31 then has a reactance of 3 * 5 = 15 ohm, just what the shunt C32 needs to have cancelled.
// No excess is left for C31 to take up, and a wire replaces it.
TEST(Report, ThroughC31IsAWire) {
    const design_report report = make_design_report({1.8f, 5, 50, 0.5f}, std::nullopt);
    const network_report& network3 = report.networks[2];
    EXPECT_EQ(network3.line, "L31=1.326u     through C31   C32=5305.2p     (Q=3.00)");
    EXPECT_EQ(network3.printed.parts[1].label, "C31");
    // The absent part keeps its place in the list with present set to false, so the index of C32
    // after it stays 2. Code that walks the parts has to test the flag.
    EXPECT_FALSE(network3.printed.parts[1].present);
    // By hand at 1.8 MHz; the single-precision 1.8f is 2.6e-8 higher.
    EXPECT_NEAR(network3.printed.check.figures.input_impedance.real(), 4.999940233770692, 1e-6);
    EXPECT_NEAR(network3.printed.check.figures.input_impedance.imag(), -0.0032136201872798864,
                1e-6);
}

TEST(Report, StandardValuesReplaceThePrintedOnes) {
    const design_report report = make_design_report({14, 50, 200, 5}, e_series::e12);
    const standard_parts& pi = *report.networks[0].standard;
    // 199.1p lies just above the geometric midpoint of 180p and 220p (199.0p).
    EXPECT_EQ(pi.nearest.line, "L11=0.82u     C11=330p     C12=220p");
    // Index 1 is L11, because parts follow the ladder and not the line, where L11 comes first.
    EXPECT_EQ(pi.nearest.parts[1].value, 0.82e-6);
    ASSERT_EQ(pi.nearest.check.state, check_state::checked);
    // Moving 346.1p to 330p and 0.861u to 0.82u costs some of the match, so the standard parts
    // must reflect more than the printed ones. Equal figures would suggest that the check still
    // used the old values.
    EXPECT_GT(pi.nearest.check.figures.reflection_magnitude,
              report.networks[0].printed.check.figures.reflection_magnitude);

    const design_report through = make_design_report({1.8f, 5, 50, 0.5f}, e_series::e24);
    // In E24, 5305.2p lies between 5100p and 5600p, whose geometric midpoint is about 5344p, so it
    // goes down to 5100p. The wire stays a wire, as there is no value to round.
    EXPECT_EQ(through.networks[2].standard->nearest.line, "L31=1.3u     through C31   C32=5100p");

    // Network 2 keeps q2 = 0 here and prints L22=0.000u: no part, so the rounded network has
    // none either. Network 4 of a q_target at q_min prints C42=0.0p, but its exact value is
    // 0.0154p, which rounds to a standard value of its own.
    EXPECT_EQ(through.networks[1].standard->nearest.line, "C21=5100p     L21=1.3u     through L22");
    EXPECT_EQ(through.networks[1].standard->nearest.check.state, check_state::checked);
    const design_report at_q_min = make_design_report({50, 50, 200, 1.7320508f}, e_series::e6);
    EXPECT_EQ(at_q_min.networks[3].standard->nearest.line, "C41=33p     C42=0.015p     L41=0.33u");

    const design_report negative = make_design_report({14, 50, 200, -3}, e_series::e6);
    // Both C42 and L41 are negative in this design. The label names the first of them, and the
    // text report repeats it in place of a line of standard parts.
    EXPECT_EQ(negative.networks[3].standard->missing_label, "C42");
    const std::string text = report_text(negative, {});
    EXPECT_NE(text.find("E6: no standard value for C42 (not a positive part)\n"),
              std::string::npos);
}

// The expected outcome of a design that stops partway. The texts are views of string literals,
// which live as long as the program.
struct fault_case {
    inputs_case inputs;
    std::size_t networks_reached; // the last one is the faulting one
    fault_kind kind;
    std::string_view error_text;
};

// The cases stop at different depths: F = 0 in network 1, a negative pair of resistances in
// network 3, Q = 0 in network 4. Networks finished before the fault must stay usable, and the one
// that faulted is kept at the end of the list, marked incomplete.
TEST(Report, FaultEndsTheReportWhereTheScreenStops) {
    const fault_case cases[] = {
        {{0, 50, 200, 5},
         1,
         fault_kind::divide_by_zero,
         "Floating point error: Divide by 0.\nAbnormal program termination\n"},
        {{14, 50, 200, 0},
         4,
         fault_kind::divide_by_zero,
         "Floating point error: Divide by 0.\nAbnormal program termination\n"},
        {{14, -200, -50, 5},
         3,
         fault_kind::domain,
         "sqrt: DOMAIN error\nFloating point error: Domain.\nAbnormal program termination\n"},
        {{14, 0, 200, 5},
         1,
         fault_kind::domain,
         "sqrt: DOMAIN error\nFloating point error: Domain.\nAbnormal program termination\n"},
    };
    for (const auto& c : cases) {
        const design_report report = make_design_report(to_inputs(c.inputs), e_series::e12);
        // Fatal, because the optional is dereferenced right after it.
        ASSERT_TRUE(report.fault.has_value()) << c.inputs.r1 << " " << c.inputs.q_target;
        EXPECT_EQ(report.fault->kind, c.kind);
        EXPECT_EQ(fault_error_text(*report.fault), c.error_text);
        ASSERT_EQ(report.networks.size(), c.networks_reached);
        EXPECT_FALSE(report.networks.back().complete);
        // Writing i + 1 < size() leaves out the last network and avoids size() - 1, which would
        // wrap round for an empty list.
        for (std::size_t i = 0; i + 1 < report.networks.size(); ++i) {
            EXPECT_TRUE(report.networks[i].complete);
        }
        // One netlist of printed parts per complete network (and its best E12 choice beside).
        std::size_t printed_netlists = 0;
        // With E12 chosen, a network can also give a file ending in _best.cir, so those are left
        // out of the count. For Q = 0 four networks are reached and three netlists of printed
        // parts remain; for F = 0 there are none.
        for (const netlist_file& file : report_netlists(report)) {
            printed_netlists += file.file_name.ends_with("_best.cir") ? 0 : 1;
        }
        EXPECT_EQ(printed_netlists, c.networks_reached - 1);
    }
    // Negative resistances make networks 1 and 2, but no match can be checked against them.
    const design_report negative = make_design_report({14, -200, -50, 5}, std::nullopt);
    EXPECT_EQ(negative.networks[0].printed.check.state, check_state::not_checked);
    EXPECT_NE(report_text(negative, {}).find("  check: needs R1 > 0 and R2 > 0\n"),
              std::string::npos);
}

TEST(ReportText, CheckLinesWordForWord) {
    // Fills in the figures by hand, so the wording and rounding are tested without the circuit
    // calculation, including values that are hard to reach through a real design.
    const auto checked = [](std::complex<double> zin, double gamma, double return_loss,
                            double vswr) {
        network_match match;
        match.state = check_state::checked;
        match.figures = {zin, gamma, return_loss, vswr};
        return check_line(match);
    };
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // A negative reactance is written with its sign once, never "- j-0.04".
    EXPECT_EQ(checked({50.0631, -0.0465303}, 0.000472, 66.52, 1.0009),
              "  check: Zin = 50.0631 - j0.0465303 ohm, |Gamma| = 0.000472, return loss 66.52 dB, "
              "VSWR 1.0009\n");
    EXPECT_EQ(checked({49.9945, 0.00465113}, 7.2e-5, 82.86, 1.00014),
              "  check: Zin = 49.9945 + j0.00465113 ohm, |Gamma| = 0.000072, return loss 82.86 dB, "
              "VSWR 1.0001\n");
    // A rounding past |Gamma| = 1 gives no "-0.00 dB".
    EXPECT_EQ(checked({0.0316, -1e-12}, 1.0000000001, -8.7e-10, infinity),
              "  check: Zin = 0.0316 - j1e-12 ohm, |Gamma| = 1.000000, return loss 0.00 dB, VSWR "
              "infinite\n");
    // Negative zero must come out as "+ j0". It is not less than zero, so a comparison gives the
    // plus sign, while a test of the sign bit would print a minus.
    EXPECT_EQ(
        checked({50, -0.0}, 0.0, infinity, 1.0),
        "  check: Zin = 50 + j0 ohm, |Gamma| = 0.000000, return loss infinite, VSWR 1.0000\n");

    // The real check of an open input: a zero series C41.
    network_match open;
    open.state = check_state::checked;
    // The values are C41, C42 and L41 in ladder order. A series capacitor of zero farads has
    // infinite reactance, so everything is reflected: |Gamma| is 1 and the return loss 0 dB. This
    // is the opposite of an absent part, which is a wire.
    open.figures = check_match(network_ladder(network_of(4), {0.0, 100e-12, 1e-6}), 50, 200, 1e6);
    EXPECT_EQ(check_line(open), "  check: Zin = open circuit, |Gamma| = 1.000000, return loss "
                                "0.00 dB, VSWR infinite\n");
}

TEST(ReportText, NegativePartsCannotBeBuilt) {
    const design_report negative_q = make_design_report({14, 50, 200, -3}, std::nullopt);
    // A negative Q does not spoil every network: the first one still gets a checked match, so the
    // decision has to be made per network from its own parts.
    EXPECT_EQ(negative_q.networks[0].printed.check.state, check_state::checked);
    const network_match& series_c = negative_q.networks[3].printed.check;
    EXPECT_EQ(series_c.state, check_state::cannot_be_built);
    EXPECT_EQ(check_line(series_c),
              "  check: cannot be built, C42 and L41 are negative; no match figures\n");

    // A negative F turns the signs of the parts as well, yet the message must name the frequency
    // and not the parts, so that cause has to be tested before the negative parts.
    const design_report negative_f = make_design_report({-14, 50, 200, 5}, e_series::e12);
    for (const network_report& network : negative_f.networks) {
        EXPECT_EQ(check_line(network.printed.check), "  check: needs F > 0\n") << network.line;
    }
    const std::string text = report_text(negative_f, {});
    // E12 is set here, so this also covers the standard parts: they must not bring match figures
    // back for a frequency that has none.
    EXPECT_EQ(text.find("return loss"), std::string::npos) << text;
    // Negative exact parts keep the screen's units: their size is what decides.
    EXPECT_NE(text.find("\nexact: L11=-0.8609698u     C11=-346.14627p     C12=-199.1156p\n"),
              std::string::npos)
        << text;
}

// The minimum is sqrt(200 / 50 - 1) = 1.732, printed as 1.73. The heading keeps the requested Q of
// 1, and the line below it tells that a different one was used.
TEST(ReportText, RaisedQIsStated) {
    const design_report low = make_design_report({14, 50, 200, 1}, std::nullopt);
    EXPECT_TRUE(low.q_raised);
    // Right under the heading, before the line that says what the check is.
    EXPECT_TRUE(report_text(low, {}).starts_with(
        "Matching R1 = 50 ohm to R2 = 200 ohm at 14 MHz, Q = 1\n"
        "Q raised to the minimum 1.73 for 50 to 200 ohms\nCheck: "));
    const design_report ordinary = make_design_report({14, 50, 200, 5}, std::nullopt);
    EXPECT_FALSE(ordinary.q_raised);
    EXPECT_EQ(report_text(ordinary, {}).find("raised"), std::string::npos);
}

TEST(ReportJson, StringsEscapeQuotesBackslashesAndControlCharacters) {
    EXPECT_EQ(json_string("plain"), "\"plain\"");
    EXPECT_EQ(json_string("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(json_string(std::string("t\tn\nz\0\x1f\x7f", 8)),
              "\"t\\u0009n\\u000az\\u0000\\u001f\\u007f\"");
    EXPECT_EQ(json_string("ohm \xce\xa9"), "\"ohm \xce\xa9\""); // UTF-8 passes as it is
}

TEST(ReportArguments, ValuesTheReportCannotUse) {
    // Returns the message for one request with Q fixed at 5. An empty string means that the
    // request is accepted; an empty directory means that no netlists are wanted.
    const auto error_of = [](float f, float r1, float r2, std::string directory) {
        report_request request;
        request.inputs = {f, r1, r2, 5};
        request.spice_directory = std::move(directory);
        return report_request_error(request);
    };
    // Either order and equal resistances are designed.
    EXPECT_EQ(error_of(14, 50, 50, ""), "");
    EXPECT_EQ(error_of(14, 200, 50, ""), "");
    // A negative frequency is refused only together with a netlist directory, since the text
    // report can still show such a design.
    EXPECT_EQ(error_of(-14, 50, 200, ""), "");
    EXPECT_EQ(error_of(-14, 50, 200, "out"), "--spice needs a positive frequency (F = -14)");
    EXPECT_EQ(error_of(0, 50, 200, "out"), "--spice needs a positive frequency (F = 0)");
    EXPECT_EQ(error_of(14, 50, 200, "out"), "");
}

// The same design as the wire case, so one set of files covers ordinary parts, a missing part and
// two shunt parts on one node.
TEST(ReportNetlists, OneFilePerNetworkWithTheParts) {
    const design_report report = make_design_report({1.8f, 5, 50, 0.5f}, std::nullopt);
    const std::vector<netlist_file> files = report_netlists(report);
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0].file_name, "network1_pi.cir");
    EXPECT_EQ(files[3].file_name, "network4_series_c.cir");
    const std::string& pi = files[0].text;
    // The exact design, not the screen's rounding.
    EXPECT_NE(pi.find("C11 in 0 425.52475p\nL11 in n1 1.3365821u\nC12 n1 0 5306.871p\nR2 n1 0 "
                      "50\n"),
              std::string::npos)
        << pi;
    EXPECT_NE(pi.find("R1 source in 5\n"), std::string::npos);
    // The sweep runs from 0.9 F to 1.1 F, here 1.62 to 1.98 MHz. Eleven points put the sixth
    // exactly on F. The suffix has to be meg, because SPICE reads a bare M as milli.
    EXPECT_NE(pi.find("ac lin 11 1.62meg 1.98meg\n"), std::string::npos) << pi;
    EXPECT_NE(pi.find("ac lin 1 1.8meg 1.8meg\n"), std::string::npos);
    // Through C31: the inductor leads straight to the shunt capacitor.
    const std::string& series_l = files[2].text;
    EXPECT_NE(series_l.find("L31 in n1 1.3262912u\nC32 n1 0 5305.165p\nR2 n1 0 50\n"),
              std::string::npos)
        << series_l;
    // The newline before and the space after the name match an element line only, so a mention of
    // C31 elsewhere in the text does not count.
    EXPECT_EQ(series_l.find("\nC31 "), std::string::npos);
    // Network 4: both shunt parts at the R2 terminal.
    EXPECT_NE(files[3].text.find("C41 in n1 5894.6274p\nC42 n1 0 99.02795p\nL41 n1 0 1.4466531u\n"),
              std::string::npos)
        << files[3].text;

    // The screen prints C31=0.0p here: a series open that no simulator solves. The netlist
    // writes the exact part, in femtofarads where picofarads lose its digits.
    const design_report tiny = make_design_report({2450, 50, 51, 50}, std::nullopt);
    // Makes sure the example still shows the problem. L31 has 50 * 50 = 2500 ohm here and C31 must
    // cancel about 2493 of it, which at 2450 MHz takes some 0.026 pF, printed as 0.0p with one
    // decimal.
    ASSERT_NE(tiny.networks[2].line.find("C31=0.0p"), std::string::npos) << tiny.networks[2].line;
    const std::vector<netlist_file> tiny_files = report_netlists(tiny);
    const std::string& tiny_series_l = tiny_files[2].text;
    EXPECT_EQ(tiny_series_l.find(" 0.0p"), std::string::npos) << tiny_series_l;
    EXPECT_NE(tiny_series_l.find("\nC31 n1 n2 "), std::string::npos) << tiny_series_l;
}

} // namespace

namespace {

// Each case gives the line, whether it is skipped, its error text (empty for none) and the inputs
// it should yield. The inputs count only for a line that is neither skipped nor in error.
TEST(ReportBatch, EachLineIsADesignACommentOrAnError) {
    struct line_case {
        const char* text;
        bool skipped;
        const char* error;
        report_inputs inputs;
    };
    // The inputs are listed as F, R1, R2, Q, x1, x2, with the reactances last: "35-j20 12.5+j5 5"
    // becomes 35, 12.5, 5, -20, 5. In "1e3-j1e-3" the minus inside the exponent must not be taken
    // for the one that splits resistance from reactance. Values are separated by blanks, so
    // "14,50,200,5" counts as one value, and a carriage return at the end is ignored.
    const line_case cases[] = {
        {"14 50 200 5", false, "", {14, 50, 200, 5}},
        {"  3.5\t50   600 10\r", false, "", {3.5f, 50, 600, 10}},
        {"14 50 200 -3", false, "", {14, 50, 200, -3}},
        {"", true, "", {}},
        {" \t\r", true, "", {}},
        {"# 80 m band", true, "", {}},
        {"   #14 50 200 5", true, "", {}},
        {"14 50 200", false, "a design is four values, F R1 R2 Q; this line has 3", {}},
        {"14 50 200 5 6", false, "a design is four values, F R1 R2 Q; this line has 5", {}},
        {"14 50 200 5x", false, "Q '5x' is not a number", {}},
        {"14,50,200,5", false, "a design is four values, F R1 R2 Q; this line has 1", {}},
        {"+INF 50 200 5", false, "F '+INF' is not a finite number", {}},
        {"14 1e39 200 5", false, "R1 '1e39' is beyond the single-precision range (3.4e38)", {}},
        // Terminations: R+jX and R-jX for R1 and R2, the sign before the j the reactance's.
        {"14 35-j20 12.5+j5 5", false, "", {14, 35, 12.5f, 5, -20, 5}},
        {"14 50+J0 1e3-j1e-3 5", false, "", {14, 50, 1e3f, 5, 0, -1e-3f}},
        {"14 35-j 50 5", false, "R1 '35-j' is not a number R+jX or R-jX", {}},
        {"14 -5+j2 50 5", false, "R1 '-5+j2' has no resistance above 0 (R+jX needs R > 0)", {}},
        {"14 50 200 5+j1", false, "Q '5+j1' is not a number", {}},
    };
    for (const line_case& c : cases) {
        const batch_line line = read_batch_line(c.text);
        EXPECT_EQ(line.skipped, c.skipped) << c.text;
        EXPECT_EQ(line.error, c.error) << c.text;
        // An unexpected error has already failed the comparison above, so its inputs are not
        // reported as further failures.
        if (!c.skipped && line.error.empty()) {
            EXPECT_EQ(line.inputs.f_mhz, c.inputs.f_mhz) << c.text;
            EXPECT_EQ(line.inputs.r1, c.inputs.r1) << c.text;
            EXPECT_EQ(line.inputs.r2, c.inputs.r2) << c.text;
            EXPECT_EQ(line.inputs.q_target, c.inputs.q_target) << c.text;
            EXPECT_EQ(line.inputs.x1, c.inputs.x1) << c.text;
            EXPECT_EQ(line.inputs.x2, c.inputs.x2) << c.text;
        }
    }
}

TEST(ReportBatch, RecordsAreOneLineEach) {
    // With Q = 0 the design stops in network 4, so the record has to stay complete and on one line
    // for a faulted report too.
    const design_report report = make_design_report({14, 50, 200, 0}, e_series::e12);
    output_sink sink;
    write_batch_json_record(sink, 7, 3, &report, {});
    const std::string& record = sink.text;
    EXPECT_TRUE(record.starts_with("{\"line\": 7, \"status\": 3, \"schema\": 2, \"inputs\": "))
        << record.substr(0, 80);
    // find gives the first newline, so its being the last character proves that there is no other.
    // A reader can then take the output line by line.
    EXPECT_EQ(record.find('\n'), record.size() - 1);
    output_sink error;
    // Without a report the record carries the error text in place of the inputs, and the quotes in
    // that text must be escaped.
    write_batch_json_record(error, 2, 2, nullptr, "F 'x' is \"not\" a number");
    EXPECT_EQ(error.text,
              "{\"line\": 2, \"status\": 2, \"schema\": 2, \"error\": \"F 'x' is \\\"not\\\" a "
              "number\"}\n");
}

TEST(ReportCsv, RowsHaveTheHeadersColumnsAndQuoteWhatNeedsIt) {
    // Counts commas outside quotes. A doubled quote inside a quoted field switches the state off
    // and on again, so it leaves the count unharmed.
    const auto fields = [](const std::string& row) {
        std::size_t count = 1;
        bool quoted = false;
        for (char c : row) {
            quoted = c == '"' ? !quoted : quoted;
            count += c == ',' && !quoted ? 1 : 0;
        }
        return count;
    };
    // Without a sweep 43 columns; a sweep adds nine per network.
    for (const auto& [band, expected] :
         {std::pair{std::optional<sweep_band>{}, 43u}, {sweep_band{7e6, 21e6, 11}, 79u}}) {
        const bool with_band = band.has_value();
        const std::size_t columns = fields(report_csv_header(with_band, false));
        EXPECT_EQ(columns, expected);
        // A design that stops early has no figures for its last network, but its row must still
        // hold every column, or later values would shift under the wrong headers. Four networks
        // with nine sweep columns make 43 + 36 = 79.
        const design_report fault = make_design_report({14, 50, 200, 0}, std::nullopt, band);
        EXPECT_EQ(fields(report_csv_row(3, fault)), columns);
        const design_report done = make_design_report({14, 50, 200, 5}, std::nullopt, band);
        EXPECT_EQ(fields(report_csv_row(1, done)), columns);
        const std::string error =
            report_csv_error_row(4, 2, "F 'a,b' is \"odd\"", with_band, false);
        EXPECT_EQ(fields(error), columns);
        // The comma forces the quotes around the field and each inner quote is doubled. The two
        // commas after it show that the next column is left empty.
        EXPECT_TRUE(error.starts_with("4,2,\"F 'a,b' is \"\"odd\"\"\",,")) << error;
    }
}

// With --tolerance eight columns per network follow, in every kind of row alike.
TEST(ReportCsv, ToleranceColumnsInEveryRow) {
    // A plain count of commas is enough here, because the error text used below has no comma. A
    // quoted field with one would be counted twice.
    const auto fields = [](const std::string& row) {
        return static_cast<std::size_t>(std::count(row.begin(), row.end(), ',')) + 1;
    };
    const std::size_t columns = fields(report_csv_header(false, true));
    EXPECT_EQ(columns, 43u + 4 * 8);
    report_settings settings;
    settings.tolerance = tolerance_settings{};
    settings.tolerance->samples = 50;
    const design_report report = make_design_report({14, 50, 200, 5}, settings);
    const std::string row = report_csv_row(1, report);
    EXPECT_EQ(fields(row), columns);
    // The settings ask for tolerance figures that a faulted design cannot fully supply; the row
    // must keep their columns all the same.
    const design_report fault = make_design_report({14, 50, 200, 0}, settings);
    ASSERT_TRUE(fault.fault.has_value());
    EXPECT_EQ(fields(report_csv_row(2, fault)), columns);
    EXPECT_EQ(fields(report_csv_error_row(3, 2, "no design", false, true)), columns);
    // Zero tolerance: every build is the exact design, which matches; without a sweep the band's
    // column is empty, without --series the standard choice's four.
    const std::string last = row.substr(row.rfind(",1,1,,"));
    EXPECT_EQ(std::count(last.begin(), last.end(), ','), 8) << row;
    EXPECT_TRUE(last.ends_with(",,,,\n")) << row;
}

} // namespace
