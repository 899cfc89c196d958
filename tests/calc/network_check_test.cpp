#include "calc/network_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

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

} // namespace
