// The four designs for complex terminations in either order, held against the independent
// ladder model: each network must present Z1* at the R1 terminal with Z2 at the other.
#include "calc/designs.h"
#include "calc/matched_designs.h"
#include "independent_ladder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

using namespace vellaro;

namespace {

std::vector<independent::part> model_parts(const matched_network& network) {
    std::vector<independent::part> parts;
    for (const built_part& part : network.parts) {
        if (part.present) {
            parts.push_back({part.kind == part_kind::inductor,
                             part.placement == part_placement::series, part.value});
        }
    }
    return parts;
}

std::complex<double> model_zin(const matched_network& network, const match_inputs& in) {
    return independent::input_impedance(model_parts(network), impedance_of(in.z2),
                                        match_frequency_hz(in));
}

std::string describe(const match_inputs& in, int number) {
    char text[200];
    std::snprintf(text, sizeof text, "network %d at %g MHz, %g%+gj to %g%+gj, Q %g", number,
                  double(in.f_mhz), in.z1.resistance_ohms, in.z1.reactance_ohms,
                  in.z2.resistance_ohms, in.z2.reactance_ohms, double(in.q_target));
    return text;
}

// |Zin - Z1*| / |Z1| from the independent model, for a network that must be designed.
double conjugate_error(const matched_network& network, const match_inputs& in) {
    const std::complex<double> z1 = impedance_of(in.z1);
    return std::abs(model_zin(network, in) - std::conj(z1)) / std::abs(z1);
}

TEST(MatchedDesigns, PresentTheConjugateOfZ1ForComplexTerminationsInEitherOrder) {
    const float frequencies[] = {1.8f, 14.0f, 144.0f, 433.92f, 2450.0f};
    const double ratios[] = {1.02, 2.0, 10.0, 100.0};
    const double reactance_shares[] = {-2.0, -0.7, 0.0, 0.5, 2.0}; // X / R
    int designed = 0;
    for (float f : frequencies) {
        for (double ratio : ratios) {
            for (bool r1_lower : {true, false}) {
                for (double x1 : reactance_shares) {
                    for (double x2 : reactance_shares) {
                        const double r1 = r1_lower ? 12.5 : 12.5 * ratio;
                        const double r2 = r1_lower ? 12.5 * ratio : 12.5;
                        for (float q : {1.0f, 4.0f, 20.0f}) {
                            const match_inputs in{f, {r1, x1 * r1}, {r2, x2 * r2}, q};
                            for (const matched_network& network : design_matches(in).networks) {
                                ASSERT_EQ(network.status, match_status::designed)
                                    << describe(in, network.number) << ": " << network.reason;
                                // A real pair keeps the screen's single-precision parts: their
                                // match is good to a few units of 10^-7 times the network's Q.
                                const bool real = x1 == 0.0 && x2 == 0.0;
                                const double tolerance =
                                    real ? std::max(1e-6, 2e-7 * network.q_reached) : 1e-6;
                                EXPECT_LT(conjugate_error(network, in), tolerance)
                                    << describe(in, network.number);
                                // The path ends where the model's Zin is, and starts at Z2.
                                EXPECT_EQ(network.path[0], impedance_of(in.z2));
                                EXPECT_LT(std::abs(network.path[3] - model_zin(network, in)) /
                                              std::abs(impedance_of(in.z1)),
                                          1e-9);
                                ++designed;
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(designed, 5 * 4 * 2 * 25 * 3 * 4);
}

// Today's designs, bit for bit: a real termination with R1 < R2 is the screen's search result.
TEST(MatchedDesigns, RealTerminationsGiveTheScreensExactParts) {
    std::mt19937 random(2026);
    std::uniform_real_distribution<double> exponent(0.0, 1.0);
    const auto log_uniform = [&](double low, double high) {
        return static_cast<float>(low * std::pow(high / low, exponent(random)));
    };
    for (int i = 0; i < 300; ++i) {
        const float f = log_uniform(0.1, 3000), r1 = log_uniform(0.5, 2000),
                    q = log_uniform(0.05, 60);
        const float r2 = static_cast<float>(r1 * log_uniform(1.001, 120));
        const design_run run = run_four_designs(f, r1, r2, q);
        const four_matches matches = design_matches({f, {r1, 0.0}, {r2, 0.0}, q});
        for (std::size_t n = 0; n < run.designs.size(); ++n) {
            const network_design& screen = run.designs[n];
            const matched_network& built = matches.networks[n];
            const std::string where = describe({f, {r1, 0}, {r2, 0}, q}, int(n + 1));
            if (!screen.complete) {
                EXPECT_EQ(built.status, match_status::fault) << where;
                continue;
            }
            ASSERT_EQ(built.status, match_status::designed) << where << ": " << built.reason;
            EXPECT_FALSE(built.mirrored) << where;
            EXPECT_EQ(built.q_reached, std::max(screen.q_reached, 0.0)) << where;
            for (std::size_t place = 0; place < 3; ++place) {
                const designed_part& part = screen.parts[place];
                const double scale = built.parts[place].kind == part_kind::inductor ? 1e-6 : 1e-12;
                EXPECT_EQ(built.parts[place].design_value, part.present ? part.value : 0.0f);
                EXPECT_EQ(built.parts[place].value, part.present ? double(part.value) * scale : 0.0)
                    << where << " place " << place;
                EXPECT_EQ(built.parts[place].kind, built.parts[place].designed_kind) << where;
                EXPECT_EQ(built.parts[place].present, part.present && part.value != 0.0f) << where;
            }
        }
    }
}

TEST(MatchedDesigns, LNetworksTurnRoundForTheLargerResistanceAtR1) {
    const match_inputs in{14.0f, {200.0, 0.0}, {50.0, 0.0}, 5.0f};
    const four_matches matches = design_matches(in);
    for (const matched_network& network : matches.networks) {
        ASSERT_EQ(network.status, match_status::designed) << network.reason;
        EXPECT_EQ(network.mirrored, network.number >= 3);
        EXPECT_LT(conjugate_error(network, in), 1e-6) << network.number;
    }
    // Turned round, the shunt side is at the R1 terminal: C32 first, L31 at R2.
    const matched_network& third = matches.networks[2];
    EXPECT_EQ(third.parts[0].label, "C32");
    EXPECT_EQ(third.parts[0].placement, part_placement::shunt);
    EXPECT_EQ(third.parts[2].label, "L31");
    // The same network as the screen's design of 50 to 200, reversed.
    const design_run swapped = run_four_designs(14.0f, 50.0f, 200.0f, 5.0f);
    EXPECT_EQ(third.parts[0].design_value, swapped.designs[2].parts[2].value);
    EXPECT_EQ(third.parts[2].design_value, swapped.designs[2].parts[0].value);
}

TEST(MatchedDesigns, EqualResistancesGivePiAndTeeAndAReasonForTheLNetworks) {
    const match_inputs in{14.0f, {50.0, 0.0}, {50.0, 0.0}, 5.0f};
    const four_matches matches = design_matches(in);
    for (const matched_network& network : matches.networks) {
        if (network.number <= 2) {
            ASSERT_EQ(network.status, match_status::designed) << network.reason;
            EXPECT_LT(conjugate_error(network, in), 1e-6) << network.number;
            EXPECT_GE(network.q_reached, 5.0);
            EXPECT_EQ(network.q_note, "");
        } else {
            EXPECT_EQ(network.status, match_status::not_designed);
            EXPECT_EQ(network.reason, "an L network cannot raise Q between equal resistances");
        }
    }
    // A reactance at either end gives the L networks a ratio to work with again.
    const match_inputs reactive{14.0f, {50.0, 0.0}, {50.0, -30.0}, 5.0f};
    for (const matched_network& network : design_matches(reactive).networks) {
        ASSERT_EQ(network.status, match_status::designed) << network.number;
        EXPECT_LT(conjugate_error(network, reactive), 1e-6) << network.number;
    }
}

TEST(MatchedDesigns, APartWhoseValueWouldBeNegativeChangesKind) {
    // The load's 500 ohm of inductance is more than the tee's L22 carries: L22 is built as the
    // capacitor that leaves the design's reactance at F.
    const match_inputs in{14.0f, {50.0, 0.0}, {200.0, 500.0}, 5.0f};
    const matched_network tee = design_matches(in).networks[1];
    ASSERT_EQ(tee.status, match_status::designed);
    EXPECT_EQ(tee.parts[2].label, "L22");
    EXPECT_EQ(tee.parts[2].designed_kind, part_kind::inductor);
    EXPECT_EQ(tee.parts[2].kind, part_kind::capacitor);
    EXPECT_GT(tee.parts[2].value, 0.0);
    EXPECT_LT(conjugate_error(tee, in), 1e-6);
    // The load's own Q (2.5) is below the Q asked for: no note.
    EXPECT_EQ(tee.q_note, "");

    // A shunt capacitor beside a capacitive load of higher Q becomes an inductor.
    const match_inputs capacitive{14.0f, {50.0, 0.0}, {10.0, -100.0}, 3.0f};
    const matched_network pi = design_matches(capacitive).networks[0];
    ASSERT_EQ(pi.status, match_status::designed);
    EXPECT_EQ(pi.parts[2].designed_kind, part_kind::capacitor);
    EXPECT_EQ(pi.parts[2].kind, part_kind::inductor);
    EXPECT_LT(conjugate_error(pi, capacitive), 1e-6);
    EXPECT_EQ(pi.q_reached, 10.0);
    EXPECT_EQ(pi.q_note, "a termination's own Q (|X| / R) is 10, above the Q asked for");
}

TEST(MatchedDesigns, PartsOfZeroValueAreNotThere) {
    // The tee's L22 comes to 0 and network 3 goes "through C31" at 1.8 MHz, 5 to 50, Q 0.5.
    const four_matches matches = design_matches({1.8f, {5.0, 0.0}, {50.0, 0.0}, 0.5f});
    EXPECT_FALSE(matches.networks[1].parts[2].present);
    EXPECT_FALSE(matches.networks[2].parts[1].present);
    EXPECT_EQ(matches.networks[2].parts[1].value, 0.0);
    // The Q is raised to the L networks' least and says why.
    EXPECT_EQ(matches.networks[2].q_note, "the least Q of this network for 5 to 50 ohm is 3");
}

TEST(MatchedDesigns, InputsThatGiveNothingToDesignSaySo) {
    struct bad_case {
        match_inputs in;
        const char* reason;
    };
    const bad_case cases[] = {
        {{0.0f, {50, 0}, {200, 0}, 5}, "needs F above 0 (finite)"},
        {{14.0f, {50, 0}, {200, 0}, -3}, "needs Q above 0 (finite)"},
        {{14.0f, {0, 10}, {200, 0}, 5}, "a termination's resistance must be above 0"},
        {{14.0f, {50, 0}, {200, INFINITY}, 5}, "a termination must be finite"},
        {{14.0f, {50, 0}, {1e300, 0}, 5},
         "a termination's resistance is beyond single precision in this network"},
    };
    for (const bad_case& c : cases) {
        for (const matched_network& network : design_matches(c.in).networks) {
            EXPECT_EQ(network.status, match_status::not_designed);
            EXPECT_EQ(network.reason, c.reason);
        }
    }
    // A design whose arithmetic fails says so for its own network alone.
    const matched_network pi = design_matches({1e-40f, {50, 0}, {200, 0}, 5}).networks[0];
    EXPECT_EQ(pi.status, match_status::fault);
    EXPECT_EQ(pi.reason, "the design's arithmetic fails (Overflow)");
    ASSERT_TRUE(pi.fault);
    EXPECT_EQ(pi.fault->kind, fault_kind::overflow);
}

// Over a band the terminations are their series models; as reactances at the ladder's ends,
// the check between R1 and R2 is their conjugate match at every frequency.
TEST(MatchedDesigns, TerminatedLadderIsTheConjugateMatchOverABand) {
    const match_inputs in{14.0f, {35.0, -20.0}, {12.5, 5.0}, 5.0f};
    const double f = match_frequency_hz(in);
    const termination_model z1 = series_model_of(in.z1, f), z2 = series_model_of(in.z2, f);
    for (const matched_network& network : design_matches(in).networks) {
        const std::array<ladder_part, 5> ladder = terminated_ladder(network.parts, z1, z2);
        for (double point : {0.5 * f, 0.97 * f, f, 1.2 * f, 3.0 * f}) {
            const match_figures figures =
                check_match(ladder, z1.resistance_ohms, z2.resistance_ohms, point);
            const double gamma = independent::reflection(
                model_parts(network), impedance_at(z1, point), impedance_at(z2, point), point);
            EXPECT_NEAR(figures.reflection_magnitude, gamma, 1e-9)
                << network.number << " " << point;
        }
    }
}

} // namespace
