// The Smith chart's geometry by numbers: where known impedances fall, and that every network's
// path at F starts at Z2 and ends at Z1* (the centre for a real Z1), whatever the terminations.
#include "app/smith_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace vellaro;

namespace {

using complex = std::complex<double>;

TEST(SmithChart, KnownImpedancesFallWhereTheReflectionCoefficientPutsThem) {
    const double inf = std::numeric_limits<double>::infinity();
    // Centre (226, 258), radius 200: Gamma = (z - 1) / (z + 1), worked by hand.
    struct {
        complex z;
        double x, y;
    } const cases[] = {
        {1.0, 226, 258},               // the reference resistance: the centre
        {0.0, 26, 258},                // a short: the left end
        {complex(inf, 0.0), 426, 258}, // an open: the right end
        {complex(1, 1), 266, 178},     // Gamma = (1 + 2j) / 5
        {complex(1, -1), 266, 338},    // capacitive: below the axis
        {complex(0, 1), 226, 58},      // Gamma = j: the top
        {3.0, 326, 258},               // Gamma = 1/2
    };
    for (const auto& c : cases) {
        const picture_point at = smith_pixel_of(c.z);
        EXPECT_NEAR(at.x, c.x, 1e-9) << c.z;
        EXPECT_NEAR(at.y, c.y, 1e-9) << c.z;
    }
}

// Z1* / R0 on the chart, by hand: z = 1 - j X1 / R1, Gamma = (z - 1) / (z + 1).
picture_point matched_pixel(const termination& z1) {
    const complex z(1.0, -z1.reactance_ohms / z1.resistance_ohms);
    const complex gamma = (z - 1.0) / (z + 1.0);
    return {226 + 200 * gamma.real(), 258 - 200 * gamma.imag()};
}

TEST(SmithChart, EveryPathRunsFromZ2ThroughEachPartToZ1Star) {
    struct {
        float f_mhz;
        termination z1, z2;
        float q;
        int drawn; // networks with a path
    } const cases[] = {
        {14.0f, {50, 0}, {200, 0}, 5.0f, 4},     {433.92f, {50, 0}, {5000, 0}, 10.0f, 4},
        {14.0f, {200, 0}, {50, 0}, 5.0f, 4},     // R1 above R2: the L networks turned round
        {50.0f, {50, 0}, {50, 0}, 3.0f, 2},      // equal: only pi and tee raise Q
        {433.92f, {50, 0}, {35, -20}, 10.0f, 4}, // a capacitive load
        {144.0f, {12.5, 5}, {50, 0}, 8.0f, 4},   // a complex source: the match is off centre
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.f_mhz << " MHz, " << c.z1.resistance_ohms << "+j" << c.z1.reactance_ohms
                     << " to " << c.z2.resistance_ohms << "+j" << c.z2.reactance_ohms);
        smith_chart_inputs inputs;
        inputs.match = {c.f_mhz, c.z1, c.z2, c.q};
        inputs.band = {0.8e6 * c.f_mhz, 1.2e6 * c.f_mhz, 201};
        const std::vector<smith_network> networks = smith_networks(inputs);
        ASSERT_EQ(networks.size(), 4u);
        const picture_point match = matched_pixel(c.z1);
        const complex z2(c.z2.resistance_ohms / c.z1.resistance_ohms,
                         c.z2.reactance_ohms / c.z1.resistance_ohms);
        int drawn = 0;
        for (const smith_network& network : networks) {
            if (!network.drawn) {
                EXPECT_FALSE(network.reason.empty());
                continue;
            }
            ++drawn;
            ASSERT_FALSE(network.arcs.empty()) << network.number;
            EXPECT_NEAR(std::abs(network.arcs.front().points.front() - z2), 0.0, 1e-12);
            for (std::size_t i = 1; i < network.arcs.size(); ++i) {
                EXPECT_EQ(network.arcs[i].points.front(), network.arcs[i - 1].points.back());
            }
            const picture_point end = smith_pixel_of(network.arcs.back().points.back());
            EXPECT_LE(std::hypot(end.x - match.x, end.y - match.y), 1.0) << network.number;
            // The band passes through the match at F, its middle point.
            const picture_point at_f = smith_pixel_of(network.band[network.band.size() / 2]);
            EXPECT_LE(std::hypot(at_f.x - match.x, at_f.y - match.y), 1.0) << network.number;
        }
        EXPECT_EQ(drawn, c.drawn);
    }
}

int count_colour_near(const screen_buffer& screen, int colour, picture_point at, int reach) {
    int count = 0;
    for (int y = -reach; y <= reach; ++y) {
        for (int x = -reach; x <= reach; ++x) {
            const int px = static_cast<int>(std::lround(at.x)) + x;
            const int py = static_cast<int>(std::lround(at.y)) + y;
            count += screen_get_pixel(screen, px, py) == colour ? 1 : 0;
        }
    }
    return count;
}

TEST(SmithChart, EachPartIsMarkedInItsNetworksColourWhereItsArcEnds) {
    smith_chart_inputs inputs;
    inputs.match = {14.0f, {50, 0}, {200, 0}, 5.0f};
    inputs.band = {7e6, 21e6, 201};
    auto screen = std::make_unique<screen_buffer>();
    draw_smith_chart(inputs, *screen);
    const std::vector<smith_network> networks = smith_networks(inputs);
    for (const smith_network& network : networks) {
        const int colour = network_colour(network.number);
        // The last part ends at the match, which has a mark of its own.
        for (std::size_t i = 0; i + 1 < network.arcs.size(); ++i) {
            const smith_network::arc& arc = network.arcs[i];
            EXPECT_GE(count_colour_near(*screen, colour, smith_pixel_of(arc.points.back()), 3), 6)
                << arc.label;
        }
    }
    // Z1*'s cross in white at the centre, Z2's at 200 / 50 = 4 on the real axis.
    EXPECT_GE(count_colour_near(*screen, 15, {226, 258}, 4), 10);
    EXPECT_GE(count_colour_near(*screen, 15, smith_pixel_of(4.0), 3), 10);
}

} // namespace

namespace {

TEST(SmithChart, TheReportsTerminationsAreTheCharts) {
    // 50 to 35 - j20 ohm at 433.92 MHz: every path starts at Z2 / 50 = 0.7 - j0.4.
    report_inputs in;
    in.f_mhz = 433.92f;
    in.r1 = 50.0f;
    in.r2 = 35.0f;
    in.x2 = -20.0f;
    in.q_target = 10.0f;
    const design_report report = make_design_report(in, report_settings{});
    const std::vector<smith_network> networks =
        smith_networks(smith_inputs_of(report, {400e6, 470e6, 101}));
    for (const smith_network& network : networks) {
        ASSERT_TRUE(network.drawn) << network.number << ": " << network.reason;
        EXPECT_NEAR(std::abs(network.arcs.front().points.front() - complex(0.7, -0.4)), 0.0, 1e-6);
        const picture_point end = smith_pixel_of(network.arcs.back().points.back());
        EXPECT_LE(std::hypot(end.x - 226, end.y - 258), 1.0) << network.number;
    }
}

} // namespace
