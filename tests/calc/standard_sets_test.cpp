// Standard parts from the exact design, and the cases an engineer found wrong when they came
// from the screen's rounded parts; figures from the independent ladder model.
#include "calc/standard_sets.h"
#include "independent_ladder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vellaro;

namespace {

std::vector<independent::part> model_parts(const std::array<built_part, 3>& parts) {
    std::vector<independent::part> model;
    for (const built_part& part : parts) {
        if (part.present) {
            model.push_back({part.kind == part_kind::inductor,
                             part.placement == part_placement::series, part.value});
        }
    }
    return model;
}

double return_loss_at_f(const std::array<built_part, 3>& parts, const match_inputs& in) {
    const double gamma = independent::reflection(model_parts(parts), impedance_of(in.z1),
                                                 impedance_of(in.z2), match_frequency_hz(in));
    return -20.0 * std::log10(gamma);
}

matched_network network_of_inputs(const match_inputs& in, int number) {
    return design_matches(in).networks[static_cast<std::size_t>(number - 1)];
}

TEST(StandardSets, NearestValuesOfTheExactDesign) {
    struct nearest_case {
        match_inputs in;
        int network;
        std::array<double, 3>
            values;            // the nearest E12 set, H and F, in the ladder's places (0: any)
        double return_loss_db; // of that set at F, from the independent model
    };
    const nearest_case cases[] = {
        // L11 is 1.467 nH exactly, 0.001u on the screen: rounded from that, 1 nH and 0.06 dB.
        {{433.92f, {50, 0}, {51, 0}, 50}, 1, {180e-12, 1.5e-9, 180e-12}, 17.97},
        // L41 is 0.32 nH: the screen's 0.000u had no standard value.
        {{2450.0f, {1, 0}, {50, 0}, 10}, 4, {0.0, 0.0, 0.33e-9}, 0.0},
    };
    for (const nearest_case& c : cases) {
        const matched_network network = network_of_inputs(c.in, c.network);
        const standard_set set = nearest_standard_set(network.parts, e_series::e12);
        EXPECT_EQ(set.missing_label, "");
        for (std::size_t place = 0; place < 3; ++place) {
            if (c.values[place] == 0.0) {
                continue;
            }
            EXPECT_NEAR(set.parts[place].value / c.values[place], 1.0, 1e-12)
                << c.network << " " << set.parts[place].label;
        }
        if (c.return_loss_db > 0.0) {
            EXPECT_NEAR(return_loss_at_f(set.parts, c.in), c.return_loss_db, 0.005);
        }
    }
}

// Judged at F (never over a display band) the best set is at least as good as the nearest.
TEST(StandardSets, BestSetJudgedAtFBeatsOrEqualsTheNearest) {
    const match_inputs in{27.12f, {1, 0}, {50, 0}, 50};
    const matched_network network = network_of_inputs(in, 3);
    const double f = match_frequency_hz(in);
    const termination_model z1 = series_model_of(in.z1, f), z2 = series_model_of(in.z2, f);
    const standard_set nearest = nearest_standard_set(network.parts, e_series::e12);
    const double nearest_at_f = return_loss_at_f(nearest.parts, in);
    EXPECT_NEAR(nearest_at_f, 23.86, 0.005);
    const double at_f[] = {f};
    const best_standard_set best =
        best_standard_set_of(network.parts, e_series::e12, {z1, z2, at_f, f, {}});
    EXPECT_EQ(best.combinations_tried, 8);
    EXPECT_GE(return_loss_at_f(best.set.parts, in), nearest_at_f - 1e-9);
    EXPECT_NEAR(best.worst_return_loss_db, return_loss_at_f(best.set.parts, in), 1e-9);

    // Over a band the user names, the worst point decides.
    const double band[] = {0.99 * f, f, 1.01 * f};
    const best_standard_set over_band =
        best_standard_set_of(network.parts, e_series::e12, {z1, z2, band, f, {}});
    double worst = std::numeric_limits<double>::infinity();
    for (double point : band) {
        const double gamma =
            independent::reflection(model_parts(over_band.set.parts), impedance_at(z1, point),
                                    impedance_at(z2, point), point);
        worst = std::min(worst, -20.0 * std::log10(gamma));
    }
    EXPECT_NEAR(over_band.worst_return_loss_db, worst, 1e-9);
}

// With lossy parts the judgement includes their resistances, taken at F.
TEST(StandardSets, BestSetIsJudgedWithTheLossesAsked) {
    const match_inputs in{14.0f, {50, 0}, {200, 0}, 5};
    const matched_network network = network_of_inputs(in, 1);
    const double f = match_frequency_hz(in);
    const termination_model z1 = series_model_of(in.z1, f), z2 = series_model_of(in.z2, f);
    const double at[] = {0.9 * f, 1.1 * f};
    const part_quality quality{50.0, 400.0};
    const best_standard_set best =
        best_standard_set_of(network.parts, e_series::e24, {z1, z2, at, f, quality});
    double worst = std::numeric_limits<double>::infinity();
    for (double point : at) {
        std::vector<independent::part> model = model_parts(best.set.parts);
        const double w = 2.0 * M_PI * f;
        for (independent::part& part : model) {
            part.loss = part.inductor ? w * part.value / 50.0 : 1.0 / (w * part.value) / 400.0;
        }
        worst = std::min(
            worst, -20.0 * std::log10(independent::reflection(model, impedance_at(z1, point),
                                                              impedance_at(z2, point), point)));
    }
    EXPECT_NEAR(best.worst_return_loss_db, worst, 1e-9);
}

TEST(StandardSets, APartWithoutStandardValueIsNamed) {
    std::array<built_part, 3> parts{};
    parts[0] = {"L11",
                part_placement::series,
                part_kind::inductor,
                part_kind::inductor,
                true,
                std::numeric_limits<double>::infinity(),
                0.0f};
    EXPECT_EQ(nearest_standard_set(parts, e_series::e6).missing_label, "L11");
    const termination_model r{50.0, part_kind::wire, 0.0};
    const double at_f[] = {1e6};
    EXPECT_EQ(best_standard_set_of(parts, e_series::e6, {r, r, at_f, 1e6, {}}).set.missing_label,
              "L11");
}

// The calculation's side of the reported faults: each now gives a sound design.
TEST(StandardSets, ReportedCasesGiveSoundDesigns) {
    // A 0.0p series capacitor on the screen is a real part of the exact design.
    const matched_network third = network_of_inputs({2450.0f, {50, 0}, {51, 0}, 50}, 3);
    EXPECT_TRUE(third.parts[1].present);
    EXPECT_GT(third.parts[1].value, 0.0);

    // Refused before (R1 must be smaller), and at a frequency near the single range's top: every
    // network designed, every figure of its check a number.
    for (const match_inputs& in :
         {match_inputs{14.0f, {200, 0}, {50, 0}, 5}, match_inputs{3e38f, {50, 0}, {200, 0}, 5},
          match_inputs{14.0f, {35, -20}, {12.5, 5}, 5}}) {
        for (const matched_network& network : design_matches(in).networks) {
            ASSERT_EQ(network.status, match_status::designed) << network.reason;
            const std::array<ladder_part, 3> ladder = built_ladder(network.parts);
            const match_figures figures = check_match(ladder, impedance_of(in.z1),
                                                      impedance_of(in.z2), match_frequency_hz(in));
            EXPECT_EQ(figures.problem, "") << network.number;
            EXPECT_LT(figures.reflection_magnitude, 1e-5) << network.number;
            EXPECT_TRUE(std::isfinite(figures.vswr));
            EXPECT_TRUE(std::isfinite(figures.return_loss_db));
            EXPECT_LE(figures.gain, 1.0);
        }
    }
}

} // namespace
