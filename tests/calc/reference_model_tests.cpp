// The C++ designs against an independent Python model of the same arithmetic
// (tools/reference_designs.py), on pseudo-random inputs: ordinary ones and ones that fault.
#include "design_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

using namespace vellaro;

namespace {

// One design request in single precision, passed to the C++ designs as it is and to the model as
// bit patterns, so both start from identical values.
struct inputs {
    float f_mhz, r1, r2, q_target;
};

// Hexadecimal bits reach the model with no decimal rounding, which matters for the tiniest
// frequencies. Eight digits and the terminator fill the nine characters: 1.0f gives "3f800000".
std::string bits_of(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(bits));
    return text;
}

// The comparison is of whole lines, so these words must be spelled as the model spells them.
const char* kind_name(fault_kind kind) {
    switch (kind) {
    case fault_kind::domain:
        return "domain";
    case fault_kind::divide_by_zero:
        return "divide_by_zero";
    case fault_kind::overflow:
        return "overflow";
    }
    return "?";
}

// The same text the model prints for one input: each line after the cursor placement the model
// writes for it.
std::string model_form(const screen_lines& run) {
    std::string text;
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        // A faulting network that had not begun its line yet is not a line of the model's.
        if (run.fault && i + 1 == run.lines.size() && run.rows[i] == 0)
            break;
        if (i > 0)
            text += " | ";
        // A line at row 3, column 5 starts with ESC[3;5H, so a wrong position fails the comparison
        // just as wrong text does.
        text += "\x1b[" + std::to_string(run.rows[i]) + ";" + std::to_string(run.columns[i]) + "H" +
                run.lines[i];
    }
    if (run.fault) {
        text += std::string(" FAULT ") + kind_name(run.fault->kind);
        std::string math = run.fault->math_error_lines;
        // Each run must stay on one line, because the model's output is read with one getline per
        // input. The replacement holds no newline itself, so the loop ends.
        for (std::size_t at = math.find('\n'); at != std::string::npos; at = math.find('\n'))
            math.replace(at, 1, "\\n");
        if (!math.empty())
            text += " " + math;
    }
    // Escaping comes last, so it covers the ESC of the cursor placements and of the run's own
    // lines alike.
    std::string escaped;
    for (char c : text)
        escaped += c == '\x1b' ? std::string("\\e") : std::string(1, c);
    return escaped;
}

// Uniform in the logarithm, so 0.5 to 5 is drawn as often as 50 to 500; a plain uniform draw would
// hardly give small values.
float log_uniform(std::mt19937& random, double low, double high) {
    std::uniform_real_distribution<double> exponent(std::log(low), std::log(high));
    return static_cast<float>(std::exp(exponent(random)));
}

std::vector<inputs> pseudo_random_inputs() {
    // The fixed seed repeats the same inputs on each run with a given standard library.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<inputs> all;
    for (int i = 0; i < 300; ++i) {
        inputs in{};
        in.f_mhz = log_uniform(random, 0.05, 500.0);
        in.r1 = log_uniform(random, 0.5, 2000.0);
        // The factor is at least 1.0005, so R2 starts out above R1; only the odd cases below upset
        // that.
        in.r2 = static_cast<float>(in.r1 * log_uniform(random, 1.0005, 120.0));
        in.q_target = log_uniform(random, 0.05, 60.0);
        // One draw picks at most one oddity, and the limits are cumulative: 0.06 fails the first
        // test and passes the second, giving a huge Q. From 0.18 up the input stays ordinary, so
        // about 54 of the 300 are altered.
        const double odd = unit(random);
        if (odd < 0.05)
            in.q_target = -in.q_target;
        else if (odd < 0.08)
            in.q_target = log_uniform(random, 1e3, 1e5);
        else if (odd < 0.10)
            in.q_target = 0.0f;
        else if (odd < 0.12)
            in.f_mhz = 0.0f;
        else if (odd < 0.14)
            in.f_mhz = log_uniform(random, 1e-44, 1e-28);
        else if (odd < 0.16)
            in.r1 = -in.r1;
        else if (odd < 0.18) {
            // R1 must take the old R2 before R2 is overwritten. With R2 = 200 the pair becomes
            // -200 and -100: both negative, yet R1 still below R2.
            in.r1 = -in.r2;
            in.r2 = -static_cast<float>(in.r2 * 0.5);
        }
        all.push_back(in);
    }
    return all;
}

TEST(ReferenceModel, AgreesWithTheDesignsLineForLine) {
    if (std::system("python3 -c '' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not available";
    const std::vector<inputs> all = pseudo_random_inputs();
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char directory[] = "/tmp/vellaro_reference_XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    const std::string input_path = std::string(directory) + "/inputs";
    const std::string output_path = std::string(directory) + "/lines";
    {
        // The inner block closes the stream, which flushes the file before the model reads it.
        std::ofstream input(input_path);
        for (const inputs& in : all)
            input << bits_of(in.f_mhz) << ' ' << bits_of(in.r1) << ' ' << bits_of(in.r2) << ' '
                  << bits_of(in.q_target) << '\n';
    }
    const std::string command = std::string("python3 ") + VELLARO_SOURCE_DIR +
                                "/tools/reference_designs.py <" + input_path + " >" + output_path;
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream output(output_path);
    int faults = 0;
    for (const inputs& in : all) {
        std::string model_line;
        ASSERT_TRUE(std::getline(output, model_line));
        const screen_lines run = run_designs(in.f_mhz, in.r1, in.r2, in.q_target);
        faults += run.fault ? 1 : 0;
        // The lines' cyan is the dialogue's, set before network 1's line (checked end to end).
        if (model_line.starts_with("\\e[36m"))
            model_line.erase(0, 6);
        EXPECT_EQ(model_form(run), model_line)
            << "inputs " << in.f_mhz << ", " << in.r1 << ", " << in.r2 << ", " << in.q_target;
    }
    // Both kinds of input were there.
    EXPECT_GT(faults, 20);
    // With the bound above, at least 21 runs fault and at least 101 do not.
    EXPECT_LT(faults, 200);
    // The files go first, since rmdir removes only an empty directory.
    std::remove(input_path.c_str());
    std::remove(output_path.c_str());
    rmdir(directory);
}

} // namespace
