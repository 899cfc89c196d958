/*
 * Feeds typed input to console_read_number and compares a transcript of results, values and cursor
 * positions, followed in places by text read back from the screen. The reads of one run share the
 * typed line, so what one leaves over is there for the next, and their order matters. A result of
 * 1 means a number was stored, and -1 means the input has ended.
 */
#include "console_test_support.h"

#include "platform/console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace vellaro;

namespace {

// One read as a line of the transcript: its result, the variable, where the cursor stands.
std::string read_step(float& value) {
    // The read has to come first: the value and the cursor below are those it leaves behind.
    int result = console_read_number(value);
    console_cursor cursor = console_cursor_position();
    std::ostringstream step;
    step << result << " " << value << " @" << cursor.row << "," << cursor.column << "\n";
    return step.str();
}

TEST(ConsoleRead, TwoNumbersOnOneLineAnswerTwoReads) {
    // The whole line is echoed after the first prompt and the cursor drops to row 10. The second
    // read takes 200 from the rest of that line, so nothing is echoed after R2 and the cursor
    // stays at column 18.
    std::string transcript = run_with_input("50 200\n", [] {
        float r1 = -1, r2 = -1;
        console_write("\x1b[32m\x1b[8H\n            R1 ? ");
        std::string steps = read_step(r1);
        console_write("\n            R2 ? ");
        steps += read_step(r2);
        steps += cell_text(9, 13, 11) + "|";
        return steps + cell_text(11, 13, 8) + "|";
    });
    EXPECT_EQ(transcript, "1 50 @10,1\n"
                          "1 200 @11,18\n"
                          "R1 ? 50 200|R2 ?    |");
}

TEST(ConsoleRead, EmptyLinesMoveTheEchoOneRowLower) {
    // The prompt is on row 7; the two blank lines move the echo to row 8 and then 9, where 14
    // appears.
    std::string transcript = run_with_input("\n  \t\n14\n", [] {
        float f = 0;
        console_write("\x1b[32m\x1b[7HFrequency(MHz) ? ");
        std::string steps = read_step(f);
        steps += cell_text(7, 18, 2) + "|";
        return steps + cell_text(9, 1, 3) + "|";
    });
    EXPECT_EQ(transcript, "1 14 @10,1\n  |14 |");
}

TEST(ConsoleRead, LinesWithoutANumberAreDropped) {
    // Five lines are dropped whole, even the 5 after abc. The sixth gives 50, its rest "abc 9" is
    // dropped in the same way, and the second read goes on to 7.
    std::string transcript = run_with_input("abc 5\n-\n.\ne5\nINF\n50abc 9\n7\n", [] {
        float value = 0;
        std::string steps = read_step(value);
        steps += read_step(value);
        steps += cell_text(1, 1, 5) + "|";
        return steps + cell_text(6, 1, 7) + "|";
    });
    EXPECT_EQ(transcript, "1 50 @7,1\n"
                          "1 7 @8,1\n"
                          "abc 5|50abc 9|");
}

TEST(ConsoleRead, EndOfInputIsFinal) {
    struct end_case {
        const char* input;
        const char* transcript;
    };
    // A last line without a newline still counts, and a read at the end leaves the variable as it
    // was.
    const end_case cases[] = {
        {"", "-1 99 @1,1\n-1 99 @1,1\n-1\n"},
        {"42", "1 42 @2,1\n-1 42 @2,1\n-1\n"},
        {"  \nxyz\n", "-1 99 @3,1\n-1 99 @3,1\n-1\n"},
    };
    for (const auto& c : cases) {
        std::string transcript = run_with_input(c.input, [] {
            float value = 99;
            std::string steps = read_step(value);
            steps += read_step(value);
            steps += std::to_string(console_wait_key());
            return steps + "\n";
        });
        EXPECT_EQ(transcript, c.transcript) << '"' << c.input << '"';
    }
}

TEST(ConsoleRead, KeyWaitIgnoresTheRestOfTheLastLine) {
    // The key wait passes over " 6" and returns 107, the code of 'k'. The last read finds neither,
    // so the 6 was discarded, and the unchanged cursor shows that the key was not echoed.
    std::string transcript = run_with_input("5 6\nk", [] {
        float q = 0;
        std::string steps = read_step(q);
        steps += std::to_string(console_wait_key()) + "\n";
        return steps + read_step(q);
    });
    EXPECT_EQ(transcript, "1 5 @2,1\n107\n-1 5 @2,1\n");
}

} // namespace
