// What the parts carry at full power, and a network's band, on circuits small enough to work out
// by hand: one or two parts between resistances, where Ohm's law and the reflection of a series
// reactance give every figure in closed form.
#include "calc/band_sweep.h"
#include "calc/network_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

using namespace vellaro;

namespace {

constexpr double two_pi = 2.0 * std::numbers::pi;

ladder_part series_l(double henries, double loss = 0.0) {
    return {part_kind::inductor, part_placement::series, henries, loss};
}
ladder_part shunt_c(double farads, double loss = 0.0) {
    return {part_kind::capacitor, part_placement::shunt, farads, loss};
}
ladder_part series_wire() {
    return {part_kind::wire, part_placement::series, 0.0, 0.0};
}

struct stress_case {
    const char* name;
    std::vector<ladder_part> parts;
    double load_ohms;
    std::vector<part_stress_figures> expected;
};

TEST(LadderStress, EachPartCarriesWhatOhmsLawGives) {
    const double f = 10e6, w = two_pi * f, watts = 100.0;
    const double l = 1e-6, c = 100e-12, xl = w * l, xc = 1.0 / (w * c);
    // Series L into 50 ohm: all the power reaches the load, I = sqrt(P / R).
    const double i_l = std::sqrt(watts / 50.0);
    // With 5 ohm of loss in series: P = I^2 (R + r).
    const double i_lossy = std::sqrt(watts / 55.0);
    // Shunt C across 200 ohm: the whole voltage sqrt(P R) across it.
    const double v_c = std::sqrt(watts * 200.0);
    // Shunt C of 10 ohm loss across 200 ohm: the branch current from the input's voltage.
    const std::complex<double> branch(10.0, -xc);
    const double g_in = std::real(1.0 / 200.0 + 1.0 / branch);
    const double v_in = std::sqrt(watts / g_in);
    const double i_branch = v_in / std::abs(branch);
    // Series L, then shunt C at the 200 ohm load: the load's voltage sqrt(P R) drives both the
    // load and C, and their sum flows through L.
    const double i_series = v_c * std::abs(std::complex<double>(1.0 / 200.0, w * c));
    const stress_case cases[] = {
        {"series L", {series_l(l)}, 50.0, {{i_l * xl, i_l, 0.0}}},
        {"lossy series L",
         {series_l(l, 5.0)},
         50.0,
         {{i_lossy * xl, i_lossy, i_lossy * i_lossy * 5.0}}},
        {"shunt C", {shunt_c(c)}, 200.0, {{v_c, v_c / xc, 0.0}}},
        {"lossy shunt C",
         {shunt_c(c, 10.0)},
         200.0,
         {{i_branch * xc, i_branch, i_branch * i_branch * 10.0}}},
        {"L network",
         {series_l(l), shunt_c(c)},
         200.0,
         {{i_series * xl, i_series, 0.0}, {v_c, v_c / xc, 0.0}}},
        {"a wire carries nothing",
         {series_wire(), series_l(l)},
         50.0,
         {{0.0, 0.0, 0.0}, {i_l * xl, i_l, 0.0}}},
        {"shorted input", {{part_kind::wire, part_placement::shunt, 0.0, 0.0}}, 50.0, {}},
    };
    for (const stress_case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::vector<part_stress_figures> got = ladder_stress(k.parts, k.load_ohms, f, watts);
        ASSERT_EQ(got.size(), k.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].volts_rms, k.expected[i].volts_rms,
                        1e-9 * (1 + k.expected[i].volts_rms));
            EXPECT_NEAR(got[i].amps_rms, k.expected[i].amps_rms,
                        1e-9 * (1 + k.expected[i].amps_rms));
            EXPECT_NEAR(got[i].watts, k.expected[i].watts, 1e-9 * (1 + k.expected[i].watts));
        }
    }
}

// A series reactance X between two resistances R: |Gamma| = X / |2R + jX|, so the VSWR reaches
// s where X = 2R (s - 1) / (2 sqrt(s)), and the transducer gain is 4R^2 / (4R^2 + X^2).
double inductor_at_vswr(double vswr, double r, double henries) {
    return 2.0 * r * (vswr - 1.0) / (2.0 * std::sqrt(vswr)) / (two_pi * henries);
}
double gain_db(double r, double x) {
    return 10.0 * std::log10(4 * r * r / (4 * r * r + x * x));
}

struct edge_case {
    const char* name;
    band_edge edge;
    edge_state state;
    double hz; // for found and outside_sweep
};

TEST(AnalyseBand, EdgesGainAndPointsOfASeriesInductor) {
    const double r = 50.0, l = 1e-6, f = 1e6;
    const sweep_band band{0.5e6, 10e6, 11};
    const std::vector<ladder_part> parts{series_l(l)};
    const band_figures got = analyse_band(parts, r, r, f, band);

    const double x_f = two_pi * f * l;
    // 3 dB (a factor 10^0.3, not 2) below the gain at F: 4R^2 + X^2 = 10^0.3 (4R^2 + X_f^2).
    const double f_3db =
        std::sqrt(std::pow(10.0, 0.3) * (4 * r * r + x_f * x_f) - 4 * r * r) / (two_pi * l);
    const edge_case edges[] = {
        // The mismatch only grows with frequency: below F every limit holds to F / 1000.
        {"VSWR 1.5 below", got.vswr_1_5.lower, edge_state::none, 0},
        {"VSWR 1.5 above", got.vswr_1_5.upper, edge_state::found, inductor_at_vswr(1.5, r, l)},
        {"VSWR 2 below", got.vswr_2.lower, edge_state::none, 0},
        {"VSWR 2 above", got.vswr_2.upper, edge_state::found, inductor_at_vswr(2.0, r, l)},
        {"3 dB below", got.gain_3_db.lower, edge_state::none, 0},
        {"3 dB above, past the sweep", got.gain_3_db.upper, edge_state::outside_sweep, f_3db},
    };
    for (const edge_case& e : edges) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.edge.state, e.state);
        if (e.state == edge_state::found || e.state == edge_state::outside_sweep) {
            EXPECT_NEAR(e.edge.frequency_hz, e.hz, 1e-6 * e.hz);
        }
    }
    EXPECT_FALSE(got.f_over_bandwidth.has_value()); // no lower 3 dB point
    EXPECT_NEAR(got.at_f.gain_db, gain_db(r, x_f), 1e-12);
    EXPECT_NEAR(got.attenuation_2f_db.value(), gain_db(r, x_f) - gain_db(r, 2 * x_f), 1e-9);
    EXPECT_NEAR(got.attenuation_3f_db.value(), gain_db(r, x_f) - gain_db(r, 3 * x_f), 1e-9);
    EXPECT_NEAR(got.at_f.efficiency, 1.0, 1e-12); // lossless: all that goes in arrives

    // Evenly spaced from the start to exactly the stop frequency.
    ASSERT_EQ(got.sweep.points, 11);
    EXPECT_EQ(band_point(got, 0).frequency_hz, band.start_hz);
    EXPECT_EQ(band_point(got, 10).frequency_hz, band.stop_hz);
    const sweep_point fifth = band_point(got, 4);
    EXPECT_NEAR(fifth.frequency_hz, 0.5e6 + 4 * 0.95e6, 1e-6);
    EXPECT_NEAR(fifth.gain_db, gain_db(r, two_pi * fifth.frequency_hz * l), 1e-9);
}

TEST(AnalyseBand, AMatchThatFailsAtFHasNoBandAndAPerfectOneNoEdges) {
    // X = 2R at F: VSWR 4.27, past both limits already.
    const double r = 50.0, f = 1e6, l = 2 * r / (two_pi * f);
    const std::vector<ladder_part> poor{series_l(l)};
    const band_figures mismatched = analyse_band(poor, r, r, f, {0.5e6, 2e6, 3});
    EXPECT_EQ(mismatched.vswr_2.lower.state, edge_state::not_at_f);
    EXPECT_EQ(mismatched.vswr_2.upper.state, edge_state::not_at_f);
    EXPECT_EQ(mismatched.vswr_1_5.upper.state, edge_state::not_at_f);
    // The gain's own band is measured from its value at F, whatever that is.
    EXPECT_EQ(mismatched.gain_3_db.upper.state, edge_state::found);

    const std::vector<ladder_part> wire{series_wire()};
    const band_figures perfect = analyse_band(wire, r, r, f, {0.5e6, 2e6, 3});
    for (const band_edges* edges : {&perfect.vswr_1_5, &perfect.vswr_2, &perfect.gain_3_db}) {
        EXPECT_EQ(edges->lower.state, edge_state::none);
        EXPECT_EQ(edges->upper.state, edge_state::none);
    }
    EXPECT_EQ(perfect.attenuation_2f_db.value(), 0.0);
    EXPECT_EQ(perfect.at_f.match.vswr, 1.0);
}

} // namespace
