// The whole program in-process: input from memory, standard output and error read back.
#include "app/run_calculator.h"
#include "platform/display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vellaro;

namespace {

// Runs the calculator inside the test process and compares the bytes it writes, cursor and colour
// escapes included, with text assembled from the constants below. run_with_input does one run and
// returns its exit status and both streams for the tests to check. The expected status is 0 for a
// completed dialogue, 1 when input runs out before the last value and 3 for an arithmetic fault.
// Faulting runs are also checked for where the output stops.
struct run_result {
    int status = -1;
    std::string output;
    std::string errors;
};

// The input has to be in place before run_calculator starts, and both streams are read only after
// it returns. The exact comparisons made in loops rely on each call starting with empty captures.
run_result run_with_input(std::string input) {
    display_use_memory(std::move(input));
    run_result result;
    result.status = run_calculator();
    result.output = display_memory_output();
    result.errors = display_memory_errors();
    return result;
}

const std::string title = "        VELLARO (v3.0)\r\n";
const std::string frequency_prompt = "\x1b[32m\x1b[7HFrequency(MHz) ? ";
const std::string r1_prompt = "\r\n            R1 ? ";
const std::string r2_prompt = "\r\n            R2 ? ";
// After the yellow text on row 13 the cursor goes back to row 7 and one line down to row 8, so the
// line break that opens r1_prompt puts the repeated question on row 9. The colour is now bold
// green.
const std::string reminder = "\x1b[33m\x1b[13HRemind  R1 < R2\r\n\x1b[1;32m\x1b[7H\r\n";
// The leading 0 in the colour sequence clears the bold that a reminder may have left on.
const std::string q_prompt = "\x1b[0;32m\r\n             Q ? ";
const std::string closing = "\x1b[33m\x1b[29HPress any key to exit\r\n\x1b[0m";
// No line breaks separate the four result lines; each one sets its own cursor position, at column
// 10 of rows 18, 20, 22 and 24.
const std::string results_14_50_200_5 =
    "\x1b[36m\x1b[18;10HL11=0.861u     C11=346.1p     C12=199.1p     (Q=5.03)"
    "\x1b[20;10HC21=85.5p     L21=2.009u     L22=3.501u     (Q=5.07)"
    "\x1b[22;10HL31=2.842u     C31=69.6p     C32=98.5p     (Q=5.00)"
    "\x1b[24;10HC41=131.3p     C42=185.8p     L41=0.455u     (Q=5.00)";
// Strings at namespace scope are built in the order they are defined, so this must stay below the
// parts it joins. The typed values do not appear in it.
const std::string dialogue_14_50_200_5 =
    title + frequency_prompt + r1_prompt + r2_prompt + q_prompt + results_14_50_200_5 + closing;
const std::string input_ended_line = "vellaro: input ended before all values were given\r\n";

// However the four values arrive, the bytes on standard output are the same.
TEST(RunCalculator, TheSameDialogueForEveryWayOfTypingTheValues) {
    struct typed {
        const char* name;
        std::string input;
    };
    // In the fourth case "-" and ".e5" hold no digits before an exponent, so they are dropped just
    // like "abc", and the same question goes on waiting without being printed again.
    const std::vector<typed> cases = {
        {"one value per line", "14\n50\n200\n5\n\n"},
        {"R1 and R2 on one line", "14\n50 200\n5\n\n"},
        {"empty lines before values", "\n14\n\n\n50\n200\n\n5\nx"},
        {"lines without a number are dropped", "abc\n14\n-\n50\n.e5\n200\nQ?\n5\n\n"},
        {"lines ended by CR LF", "14\r\n50\r\n200\r\n5\r\n\r\n"},
        {"input ends at the final wait", "14\n50\n200\n5"},
        {"the rest of the Q line does not end the wait", "14\n50\n200\n5 7\n"},
    };
    for (const typed& c : cases) {
        SCOPED_TRACE(c.name);
        run_result result = run_with_input(c.input);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, dialogue_14_50_200_5);
        EXPECT_EQ(result.errors, "");
    }
}

TEST(RunCalculator, RefusedPairsAskForBothValuesAgainWithoutLimit) {
    // Three pairs are read: 50 and 50 is refused because equal values are not R1 < R2, 200 and 50
    // because it is reversed, and 50 and 200 is accepted. That gives two reminders before the Q
    // prompt.
    run_result result = run_with_input("14\n50\n50\n200\n50\n50\n200\n5\n\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, title + frequency_prompt + r1_prompt + r2_prompt + reminder +
                                 r1_prompt + r2_prompt + reminder + r1_prompt + r2_prompt +
                                 q_prompt + results_14_50_200_5 + closing);
}

TEST(RunCalculator, InputEndingBeforeTheLastValueEndsWithStatusOne) {
    struct ended {
        std::string input;
        std::string output;
    };
    const std::string after_f = title + frequency_prompt + r1_prompt;
    // Each expected output ends with the prompt whose answer never came. A line without a number,
    // such as "five", counts as no answer.
    const std::vector<ended> cases = {
        {"", title + frequency_prompt},
        {"14\n", after_f},
        {"14\n50\n", after_f + r2_prompt},
        {"14\n50\n200\n", after_f + r2_prompt + q_prompt},
        {"14\n50\n200\nfive\n", after_f + r2_prompt + q_prompt},
        // The refused pair can never loop without input.
        {"14\n200\n50\n", after_f + r2_prompt + reminder + r1_prompt},
    };
    for (const ended& c : cases) {
        SCOPED_TRACE(c.input);
        run_result result = run_with_input(c.input);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.output, c.output);
        EXPECT_EQ(result.errors, input_ended_line);
    }
}

TEST(RunCalculator, ArithmeticFaultsWriteWhatWasComputedThenTheFaultLines) {
    struct faulting {
        std::string input;
        std::string last_written; // the end of what reached the screen; "" none of the lines
        std::string not_written;
        std::string errors;
    };
    const std::string domain = "Floating point error: Domain.\r\nAbnormal program termination\r\n";
    const std::string divide =
        "Floating point error: Divide by 0.\r\nAbnormal program termination\r\n";
    // The second case gets past the R1 < R2 check because -200 is less than -50. Its expected
    // errors also begin with a line naming sqrt, ahead of the two general fault lines.
    const std::vector<faulting> cases = {
        {"0\n50\n200\n5\n", "", "\x1b[18;10H", divide},
        // Networks 1 and 2 print negative values; network 3 fails at its first square root.
        {"14\n-200\n-50\n5\n", "\x1b[20;10HC21=", "L31=", "sqrt: DOMAIN error\r\n" + domain},
        // Network 4 divides by the Q asked for in its first pass.
        {"14\n50\n200\n0\n", "through C31", "\x1b[24;10H", divide},
    };
    const std::string dialogue = title + frequency_prompt + r1_prompt + r2_prompt + q_prompt;
    for (const faulting& c : cases) {
        SCOPED_TRACE(c.input);
        run_result result = run_with_input(c.input);
        EXPECT_EQ(result.status, 3);
        // This has to be an ASSERT: on output shorter than the dialogue, the substr below would
        // throw instead of reporting a failure.
        ASSERT_TRUE(result.output.starts_with(dialogue)) << result.output;
        std::string lines = result.output.substr(dialogue.size());
        EXPECT_NE(lines.find(c.last_written), std::string::npos) << lines;
        EXPECT_EQ(lines.find(c.not_written), std::string::npos) << lines;
        // A fault ends the run without the closing prompt, so nothing waits for a key.
        EXPECT_EQ(lines.find("Press any key"), std::string::npos);
        EXPECT_EQ(result.errors, c.errors);
    }
}

// A NaN is accepted as a typed value and faults only once both resistances are read, so the
// expected output has the R2 prompt even when R1 is the NaN, but neither a reminder nor the Q
// prompt.
TEST(RunCalculator, NanForR1OrR2FaultsAtTheComparison) {
    for (std::string input : {"14\n+NAN\n200\n5\n", "14\n50\n-NAN\n5\n"}) {
        SCOPED_TRACE(input);
        run_result result = run_with_input(input);
        EXPECT_EQ(result.status, 3);
        EXPECT_EQ(result.output, title + frequency_prompt + r1_prompt + r2_prompt);
        EXPECT_EQ(result.errors,
                  "Floating point error: Domain.\r\nAbnormal program termination\r\n");
    }
}

} // namespace
