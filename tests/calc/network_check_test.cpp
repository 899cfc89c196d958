#include "calc/network_check.h"
#include "independent_ladder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace vellaro;

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

std::array<ladder_part, 3> ladder_of(int network, double a, double b, double c) {
    return network_ladder(network_of(network), {a, b, c});
}

struct topology_case {
    const char* name;
    std::array<ladder_part, 3> parts;
    double f_hz;
    double r2;
    // Worked out by hand from series and parallel combinations of the printed parts.
    double zin_real;
    double zin_imag;
};

TEST(NetworkCheck, InputImpedanceOfEachTopologyMatchesHandCalculation) {
    const topology_case cases[] = {
        {"pi", ladder_of(1, 346.1e-12, 0.861e-6, 199.1e-12), 14e6, 200, 49.99451145832544,
         0.0046511252445567185},
        {"tee", ladder_of(2, 2.009e-6, 85.5e-12, 3.501e-6), 14e6, 200, 50.063138243449266,
         -0.04653025901058072},
        {"series L", ladder_of(3, 2.842e-6, 69.6e-12, 98.5e-12), 14e6, 200, 49.96313842977268,
         0.07777537570026993},
        {"series L through C31",
         network_ladder(network_of(3), {1.326e-6, std::nullopt, 5305.2e-12}), 1.8e6, 50,
         4.999940233770692, -0.0032136201872798864},
        {"series C", ladder_of(4, 131.3e-12, 185.8e-12, 0.455e-6), 14e6, 200, 50.164891202917225,
         0.11557987109524959},
    };
    for (const auto& c : cases) {
        const auto zin = ladder_input_impedance(c.parts, c.r2, c.f_hz);
        EXPECT_NEAR(zin.real(), c.zin_real, 1e-9) << c.name;
        EXPECT_NEAR(zin.imag(), c.zin_imag, 1e-9) << c.name;
    }
}

TEST(NetworkCheck, MatchFiguresFollowFromReflection) {
    const auto parts = ladder_of(1, 346.1e-12, 0.861e-6, 199.1e-12);
    const match_figures figures = check_match(parts, 50.0, 200.0, 14e6);
    EXPECT_NEAR(figures.reflection_magnitude, 7.194632549676078e-05, 1e-12);
    EXPECT_NEAR(figures.return_loss_db, 82.85982763627963, 1e-6);
    EXPECT_NEAR(figures.vswr, 1.000143903004286, 1e-12);
}

TEST(NetworkCheck, NoPartsPassTheLoadThrough) {
    const match_figures perfect = check_match({}, 50.0, 50.0, 1e6);
    EXPECT_EQ(perfect.input_impedance, std::complex<double>(50.0, 0.0));
    EXPECT_EQ(perfect.reflection_magnitude, 0.0);
    EXPECT_EQ(perfect.return_loss_db, infinity);
    EXPECT_EQ(perfect.vswr, 1.0);

    const match_figures mismatch = check_match({}, 50.0, 200.0, 1e6);
    EXPECT_DOUBLE_EQ(mismatch.reflection_magnitude, 0.6);
    EXPECT_DOUBLE_EQ(mismatch.vswr, 4.0);
}

// Zero-valued parts are the circuits they tend to, not divisions by zero.
TEST(NetworkCheck, ZeroPartsAreOpenOrShortCircuits) {
    const match_figures open = check_match(ladder_of(4, 0.0, 100e-12, 1e-6), 50.0, 200.0, 1e6);
    EXPECT_EQ(open.input_impedance.real(), infinity);
    EXPECT_DOUBLE_EQ(open.reflection_magnitude, 1.0);
    EXPECT_DOUBLE_EQ(open.return_loss_db, 0.0);
    EXPECT_EQ(open.vswr, infinity);

    // A shorted shunt inductor leaves only the series capacitor: purely reactive, total reflection.
    const double omega = 2.0 * M_PI * 1e6;
    const match_figures shorted = check_match(ladder_of(4, 1e-9, 0.0, 0.0), 50.0, 200.0, 1e6);
    EXPECT_DOUBLE_EQ(shorted.input_impedance.real(), 0.0);
    EXPECT_DOUBLE_EQ(shorted.input_impedance.imag(), -1.0 / (omega * 1e-9));
    EXPECT_DOUBLE_EQ(shorted.reflection_magnitude, 1.0);
    EXPECT_EQ(shorted.vswr, infinity);

    // A zero series inductor and a zero shunt capacitor vanish.
    const auto zin = ladder_input_impedance(ladder_of(2, 0.0, 0.0, 0.0), 200.0, 1e6);
    EXPECT_EQ(zin, std::complex<double>(200.0, 0.0));

    // An open circuit stays open through further series parts, a short through further shunts.
    const std::vector<ladder_part> open_then_series{
        {part_kind::capacitor, part_placement::series, 0},
        {part_kind::capacitor, part_placement::series, 0}};
    EXPECT_EQ(ladder_input_impedance(open_then_series, 50.0, 1e6).real(), infinity);
    const std::vector<ladder_part> short_then_shunt{
        {part_kind::inductor, part_placement::shunt, 0},
        {part_kind::inductor, part_placement::shunt, 0}};
    EXPECT_EQ(ladder_input_impedance(short_then_shunt, 50.0, 1e6), std::complex<double>(0.0, 0.0));
}

TEST(NetworkCheck, NegativePartsChangeTheSignOfTheirReactance) {
    const double omega = 2.0 * M_PI * 1e6;
    const std::vector<ladder_part> negative_l{{part_kind::inductor, part_placement::series, -1e-6}};
    EXPECT_DOUBLE_EQ(ladder_input_impedance(negative_l, 50.0, 1e6).imag(), -omega * 1e-6);
    const std::vector<ladder_part> negative_c{
        {part_kind::capacitor, part_placement::series, -1e-9}};
    EXPECT_DOUBLE_EQ(ladder_input_impedance(negative_c, 50.0, 1e6).imag(), 1.0 / (omega * 1e-9));
}

// Near total reflection 1 - |Gamma| is far below the last digit of |Gamma|: the VSWR must come
// from 1 - |Gamma|^2 = 4 R1 Re(Zin) / |Zin + Z1|^2, not from the difference.
TEST(NetworkCheck, VswrNearTotalReflectionKeepsItsDigits) {
    // The printed pi network at 14 MHz, 50 to 200 ohm, Q 10^7: L11 prints as 0, two shunt
    // capacitors are left. Exact rational arithmetic on the same doubles (Python fractions):
    // VSWR 56308368572250.00236.
    const std::vector<ladder_part> pi{
        {part_kind::capacitor, part_placement::shunt, 568701568.0e-12},
        {part_kind::capacitor, part_placement::shunt, 284356448.0e-12}};
    const match_figures printed = check_match(pi, 50.0, 200.0, 14e6);
    EXPECT_NEAR(printed.vswr / 56308368572250.00236, 1.0, 1e-12);
    EXPECT_LE(printed.reflection_magnitude, 1.0);
    EXPECT_GT(printed.mismatch_factor, 0.0);

    // 50 + jX against 50 ohm: 1 - |Gamma|^2 = 10^4 / (10^4 + X^2), and
    // VSWR = (1 + |Gamma|)^2 / (1 - |Gamma|^2), |Gamma| = X / sqrt(10^4 + X^2).
    for (double x : {1e3, 1e6, 1e8}) {
        const double f = 1e6;
        const std::vector<ladder_part> series_l{
            {part_kind::inductor, part_placement::series, x / (2.0 * M_PI * f)}};
        const match_figures figures = check_match(series_l, 50.0, 50.0, f);
        const long double xl = x, gamma = xl / std::sqrt(1e4L + xl * xl);
        const long double vswr = (1 + gamma) * (1 + gamma) * (1e4L + xl * xl) / 1e4L;
        EXPECT_NEAR(figures.vswr / static_cast<double>(vswr), 1.0, 1e-12) << x;
        EXPECT_NEAR(figures.mismatch_factor / (1e4 / (1e4 + x * x)), 1.0, 1e-12) << x;
    }
}

TEST(NetworkCheck, ComplexTerminationsAreMatchedToTheConjugate) {
    constexpr std::complex<double> z1(35.0, -20.0);
    // Without parts, a load of Z1* is the match.
    const match_figures direct = check_match({}, z1, std::conj(z1), 1e6);
    EXPECT_NEAR(direct.reflection_magnitude, 0.0, 1e-15);
    EXPECT_NEAR(direct.vswr, 1.0, 1e-15);
    EXPECT_NEAR(direct.gain, 1.0, 1e-15);

    // Against the independent model: a tee between complex terminations, every figure.
    const double f = 7.1e6;
    const std::vector<ladder_part> tee{{part_kind::inductor, part_placement::series, 0.7e-6},
                                       {part_kind::capacitor, part_placement::shunt, 400e-12},
                                       {part_kind::inductor, part_placement::series, 1.9e-6}};
    const std::vector<independent::part> model{
        {true, true, 0.7e-6}, {false, false, 400e-12}, {true, true, 1.9e-6}};
    for (std::complex<double> z2 :
         {std::complex<double>(12.5, 5.0), {200.0, -150.0}, {50.0, 0.0}}) {
        const match_figures figures = check_match(tee, z1, z2, f);
        const double gamma = independent::reflection(model, z1, z2, f);
        const std::complex<double> zin = independent::input_impedance(model, z2, f);
        EXPECT_NEAR(std::abs(figures.input_impedance - zin) / std::abs(zin), 0.0, 1e-12);
        EXPECT_NEAR(figures.reflection_magnitude, gamma, 1e-12);
        EXPECT_NEAR(figures.vswr, (1 + gamma) / (1 - gamma), 1e-9);
        // Lossless: everything taken in reaches the load.
        EXPECT_NEAR(figures.gain, 1 - gamma * gamma, 1e-12);
        EXPECT_NEAR(transducer_gain(tee, z1, z2, f), 1 - gamma * gamma, 1e-12);
        EXPECT_LE(figures.efficiency, 1.0);
        EXPECT_NEAR(figures.efficiency, 1.0, 1e-15);
    }
    // With losses, the share the load receives: one 5 ohm loss in series with a 50 ohm load.
    const std::vector<ladder_part> lossy{{part_kind::inductor, part_placement::series, 1e-6, 5.0}};
    EXPECT_NEAR(check_match(lossy, 50.0, 50.0, 1e6).efficiency, 50.0 / 55.0, 1e-15);
}

TEST(NetworkCheck, FiguresThatCannotBeComputedSayWhyAndHoldNoNan) {
    const std::vector<ladder_part> huge{{part_kind::inductor, part_placement::series, 1e300},
                                        {part_kind::inductor, part_placement::series, 1e300}};
    struct bad_case {
        std::vector<ladder_part> parts;
        std::complex<double> source, load;
        double f_hz;
        const char* problem;
    };
    const bad_case cases[] = {
        {huge, 50.0, 50.0, 1e9, "the circuit's values overflow the arithmetic"},
        {{}, 0.0, 50.0, 1e6, "needs a source resistance above 0 (finite)"},
        {{}, 50.0, {NAN, 0.0}, 1e6, "needs a load resistance of 0 or more (finite)"},
        {{}, 50.0, 50.0, 0.0, "needs a positive, finite frequency"},
    };
    for (const bad_case& c : cases) {
        const match_figures figures = check_match(c.parts, c.source, c.load, c.f_hz);
        EXPECT_EQ(figures.problem, c.problem);
        for (double figure : {figures.reflection_magnitude, figures.return_loss_db, figures.vswr,
                              figures.gain, figures.input_impedance.real()}) {
            EXPECT_FALSE(std::isnan(figure)) << c.problem;
        }
        EXPECT_EQ(transducer_gain(c.parts, c.source, c.load, c.f_hz), 0.0);
    }
}

} // namespace
