/*
 * Checks the S-parameters computed for ladders of inductors, capacitors and wires, and the
 * Touchstone text written from them. The model is held against independent references: a
 * simulator's files, exact limits for zero-valued parts, and the input impedance together with
 * power conservation. The writer's text is then compared byte for byte, read back through
 * read_touchstone, and tried with input it has to refuse. Where a file or text is read back,
 * ASSERT checks come before the indexing, because a failed read would leave nothing valid to
 * index.
 */
#include "calc/touchstone_reader.h"
#include "calc/touchstone_writer.h"
#include "calc/two_port.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

using namespace vellaro;

namespace {

using complex = std::complex<double>;

// Placement comes first here but kind comes first in ladder_part, so the swap must follow any
// change in the member order. Values are in henry or farad: 0.1e-9 is 0.1 nH.
ladder_part part(part_placement placement, part_kind kind, double value, double loss = 0.0) {
    return {kind, placement, value, loss};
}
constexpr auto series = part_placement::series;
constexpr auto shunt = part_placement::shunt;
constexpr auto inductor = part_kind::inductor;
constexpr auto capacitor = part_kind::capacitor;

// Simulated by another program (the public files' circuit simulator): a series 0.1 nH and a
// series 0.01 pF between 50 ohm ports, 75 to 110 GHz, twelve digits.
TEST(TwoPort, SeriesPartsAgreeWithASimulatorsFiles) {
    const std::filesystem::path dir =
        std::filesystem::path(VELLARO_TESTDATA_DIR) / "touchstone" / "scikit-rf";
    const struct {
        const char* file;
        ladder_part part;
    } cases[] = {{"series_inductor_0.1nH.s2p", part(series, inductor, 0.1e-9)},
                 {"series_capacitor_0.01pF.s2p", part(series, capacitor, 0.01e-12)}};
    for (const auto& c : cases) {
        // Binary mode hands the reader the file's own line endings, untranslated on any platform.
        std::ifstream in(dir / c.file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        const touchstone_reading reading = read_touchstone(c.file, bytes);
        ASSERT_FALSE(reading.error) << c.file;
        ASSERT_EQ(reading.network.s.size(), 101u);
        for (std::size_t i = 0; i < reading.network.s.size(); ++i) {
            // The pointer and count make a one-part ladder out of the table entry. Both references
            // are 50 ohm because the files were simulated between such ports.
            const s_parameters model =
                ladder_s_parameters({&c.part, 1}, reading.network.frequencies_hz[i], 50, 50);
            const s_parameters& file = reading.network.s[i];
            for (auto [got, want] : {std::pair{model.s11, file.s11},
                                     {model.s21, file.s21},
                                     {model.s12, file.s12},
                                     {model.s22, file.s22}}) {
                // The files' twelve digits limit the agreement, so the bound sits a little above
                // their rounding and far above that of a double.
                EXPECT_LT(std::abs(got - want), 1e-11) << c.file << " point " << i;
            }
        }
    }
}

TEST(TwoPort, ZeroPartsAreOpensShortsAndWires) {
    const double f = 14e6;
    // At zero capacitance 1/(2 pi f C) has no finite value, and a zero inductor across the line
    // has infinite admittance. Both must come out as ideal limits, not as a division by zero.
    const ladder_part open = part(series, capacitor, 0.0), short_ = part(shunt, inductor, 0.0);
    const struct {
        const char* name;
        std::vector<ladder_part> parts;
        complex s11, s21;
    } cases[] = {
        {"series open", {open}, 1.0, 0.0},
        {"two opens in a row", {open, part(series, capacitor, 0.0)}, 1.0, 0.0},
        {"shunt short", {short_}, -1.0, 0.0},
        {"shunt wire", {part(shunt, part_kind::wire, 0.0)}, -1.0, 0.0},
        {"two shorts side by side", {short_, part(shunt, inductor, 0.0)}, -1.0, 0.0},
        {"zero series inductor and shunt capacitor",
         {part(series, inductor, 0.0), part(shunt, capacitor, 0.0)},
         0.0,
         1.0},
        {"nothing", {}, 0.0, 1.0},
    };
    for (const auto& c : cases) {
        const s_parameters s = ladder_s_parameters(c.parts, f, 50, 50);
        // Exact comparison is intended: the limits are whole numbers, and a NaN fails because it
        // equals nothing, itself included.
        EXPECT_EQ(s.s11, c.s11) << c.name;
        EXPECT_EQ(s.s21, c.s21) << c.name;
        // The table has no s12 column, since a ladder of such parts is reciprocal and s12 must
        // equal s21.
        EXPECT_EQ(s.s12, c.s21) << c.name;
    }
}

// A wire between unequal references is the step between them; the S-parameters of any ladder
// agree with its input impedance as network_check.h folds it, and a lossless one loses nothing.
TEST(TwoPort, AgreesWithTheInputImpedanceAndConservesPower) {
    // With no parts, s11 is (75 - 50) / (75 + 50) = 0.2, and s22 is the same step seen from the
    // other side, hence -0.2. The transmitted power is 4 * 50 * 75 / 125^2 = 0.96, which with
    // 0.2^2 = 0.04 adds up to 1.
    const s_parameters step = ladder_s_parameters({}, 1e6, 50, 75);
    EXPECT_NEAR(step.s11.real(), 0.2, 1e-15); // port 1 sees the 75 ohm of port 2
    EXPECT_NEAR(step.s22.real(), -0.2, 1e-15);
    EXPECT_NEAR(step.s21.real(), 2 * std::sqrt(50.0 * 75.0) / 125.0, 1e-15);

    // The fixed seed repeats the same trials from run to run, so a failing network can be
    // reproduced.
    std::mt19937 random(21);
    std::uniform_real_distribution<double> exponent(-1.0, 1.0);
    for (int trial = 0; trial < 200; ++trial) {
        const double f = 14e6, r1 = 50 * std::pow(10, exponent(random));
        const double r2 = 50 * std::pow(10, exponent(random));
        // Networks are numbered from 1, and the remainder takes the trials through them in turn.
        const int network = trial % network_count + 1;
        // The doubled exponent spreads each value over four decades: 1 pF to 10 nF around 100 pF,
        // and 10 nH to 100 uH around 1 uH. The references above span two decades, 5 to 500 ohm.
        const auto parts =
            network_ladder(network_of(network), {std::pow(10, exponent(random) * 2) * 100e-12,
                                                 std::pow(10, exponent(random) * 2) * 1e-6,
                                                 std::pow(10, exponent(random) * 2) * 100e-12});
        const s_parameters s = ladder_s_parameters(parts, f, r1, r2);
        // The ladder is terminated in r2, as port 2 is when s11 is defined, so the reflection of
        // zin against r1 must equal s11. Note the argument order: the load comes before the
        // frequency here.
        const complex zin = ladder_input_impedance(parts, r2, f);
        const complex gamma = (zin - r1) / (zin + r1);
        EXPECT_LT(std::abs(s.s11 - gamma), 1e-12) << "network " << network;
        // std::norm is the squared magnitude, so the sum is reflected plus transmitted power as a
        // share of what enters the port. It is 1 because these parts are given no loss.
        EXPECT_NEAR(std::norm(s.s11) + std::norm(s.s21), 1.0, 1e-12) << "network " << network;
        EXPECT_NEAR(std::norm(s.s22) + std::norm(s.s12), 1.0, 1e-12) << "network " << network;
    }
}

TEST(TwoPort, ExtremePartsStayFinite) {
    // A femtofarad shunt and a henry in series at a hertz, a nanohenry at 300 GHz.
    const ladder_part parts[] = {part(shunt, capacitor, 1e-15), part(series, inductor, 1.0),
                                 part(shunt, capacitor, 1e-300), part(series, inductor, 1e-300)};
    // At 1e-300 Hz the product of frequency and a 1e-300 value underflows to zero, while at 300
    // GHz the henry has a reactance near 1.9e12 ohm.
    for (double f : {1.0, 3e11, 1e-300}) {
        const s_parameters s = ladder_s_parameters(parts, f, 50, 50);
        for (complex value : {s.s11, s.s21, s.s22}) {
            EXPECT_TRUE(std::isfinite(value.real()) && std::isfinite(value.imag())) << f;
        }
        // Being finite is not enough; the power balance also catches a result that was merely
        // clamped.
        EXPECT_NEAR(std::norm(s.s11) + std::norm(s.s21), 1.0, 1e-12) << f;
    }
}

TEST(TouchstoneWriter, WritesTheHeaderTheOptionLineAndTheOrder) {
    const std::vector<std::string> lines{"network 1 (pi), 14 MHz, 50 to 200 ohm, Q 5"};
    // The first point has eight different numbers, so any swap of parameters or of real and
    // imaginary parts shows in the text. One third needs sixteen digits to read back as the same
    // double.
    const two_port_point points[] = {
        {14e6, {{0.1, -0.2}, {0.3, 0.4}, {0.5, 0.6}, {-0.7, 1e-20}}},
        {14.5e6, {{1.0 / 3.0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    };
    EXPECT_EQ(*touchstone_two_port_text({"vellaro 1.0.0", lines}, 50, points),
              "! vellaro 1.0.0\n"
              "! network 1 (pi), 14 MHz, 50 to 200 ohm, Q 5\n"
              "# MHz S RI R 50\n"
              "! MHz S11 (re im) S21 S12 S22\n"
              "14 0.1 -0.2 0.3 0.4 0.5 0.6 -0.7 1e-20\n"
              "14.5 0.3333333333333333 0 0 0 0 0 0 0\n");
}

TEST(TouchstoneWriter, ReadsBackToTheSameDoubles) {
    std::vector<two_port_point> points;
    const ladder_part parts[] = {part(shunt, capacitor, 346.1e-12, 0.01),
                                 part(series, inductor, 0.861e-6, 0.2),
                                 part(shunt, capacitor, 199.1e-12)};
    // 57 points in steps of 0.25 MHz run from 7 to 21 MHz.
    for (int i = 0; i < 57; ++i) {
        const double f = 7e6 + i * 0.25e6;
        points.push_back({f, ladder_s_parameters(parts, f, 50, 50)});
    }
    const auto text = touchstone_two_port_text({"vellaro 1.0.0", {}}, 50, points);
    ASSERT_TRUE(text);
    const touchstone_reading back = read_touchstone("network1_pi.s2p", *text);
    ASSERT_FALSE(back.error) << back.error->what;
    ASSERT_EQ(back.network.s.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Equality without a tolerance covers the frequency too, which has to survive the way from
        // hertz to the file's MHz and back.
        EXPECT_EQ(back.network.frequencies_hz[i], points[i].frequency_hz);
        EXPECT_EQ(back.network.s[i].s11, points[i].s.s11);
        EXPECT_EQ(back.network.s[i].s21, points[i].s.s21);
        EXPECT_EQ(back.network.s[i].s12, points[i].s.s12);
        EXPECT_EQ(back.network.s[i].s22, points[i].s.s22);
    }
}

TEST(TouchstoneWriter, RefusesWhatAFileCannotSay) {
    // One point holds a value that is not a number; the other list is well formed but its
    // frequencies fall.
    const two_port_point nan_point[] = {{1e6, {{NAN, 0}, {}, {}, {}}}};
    const two_port_point falling[] = {{2e6, {}}, {1e6, {}}};
    EXPECT_FALSE(touchstone_two_port_text({"v", {}}, 50, nan_point));
    EXPECT_FALSE(touchstone_two_port_text({"v", {}}, 50, falling));
    // The refusal comes from the zero reference resistance, not from the empty list of points: the
    // call below also has no points and does return text.
    EXPECT_FALSE(touchstone_two_port_text({"v", {}}, 0, {}));
    // A line break in a header line stays inside the comment.
    const std::vector<std::string> lines{"one\ntwo"};
    // Fifteen characters reach exactly to the '#' of the option line, which shows that the break
    // became a blank and started no line of its own.
    EXPECT_EQ(touchstone_two_port_text({"v", lines}, 50, {})->substr(0, 15), "! v\n! one two\n#");
}

} // namespace
