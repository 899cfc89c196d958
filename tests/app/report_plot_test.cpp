#include "app/report_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace {

int count_colour(const screen_buffer& screen, int colour, int left, int top, int right,
                 int bottom) {
    int count = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            count += screen_get_pixel(screen, x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

std::unique_ptr<screen_buffer> plot_of(const design_report& report) {
    auto screen = std::make_unique<screen_buffer>();
    draw_band_plot(report, *report.settings.sweep, *screen);
    return screen;
}

TEST(ReportPlot, EachNetworkHasItsCurveInBothPanels) {
    const design_report report =
        make_design_report({14, 50, 200, 5}, std::nullopt, sweep_band{7e6, 21e6, 201});
    const auto screen = plot_of(report);
    // Network 1 and 2 nearly coincide, so network 2 (drawn later) may cover network 1 here and
    // there; each still shows in the return loss panel (rows 37-235) and the gain panel.
    for (int colour : {11, 10, 14, 13}) {
        EXPECT_GT(count_colour(*screen, colour, 65, 37, 615, 235), 30) << colour;
        EXPECT_GT(count_colour(*screen, colour, 65, 269, 615, 427), 30) << colour;
    }
    // At 7 MHz the return losses differ: pi about 3.3 dB, series C about 0.7 dB, low in the
    // panel (5 pixels per dB above row 236).
    const auto row_of_colour = [&](int colour, int x) {
        for (int y = 37; y < 236; ++y) {
            if (screen_get_pixel(*screen, x, y) == colour) {
                return y;
            }
        }
        return -1;
    };
    EXPECT_NEAR(row_of_colour(10, 66), 236 - 5 * 3.3, 3);
    EXPECT_NEAR(row_of_colour(13, 66), 236 - 5 * 0.7, 3);
}

TEST(ReportPlot, FAndTheVswr2LineAreMarked) {
    const design_report report =
        make_design_report({14, 50, 200, 5}, std::nullopt, sweep_band{7e6, 21e6, 201});
    const auto screen = plot_of(report);
    // VSWR 2 is a return loss of 9.54 dB: row 236 - 5 * 9.54, dashed in light red.
    EXPECT_GT(count_colour(*screen, 12, 65, 188, 615, 188), 200);
    // F = 14 MHz is at column 64 + 552 * 7 / 14 = 340, dashed in white in both panels.
    EXPECT_GT(count_colour(*screen, 15, 340, 37, 340, 235), 60);
    EXPECT_GT(count_colour(*screen, 15, 340, 269, 340, 427), 50);
}

TEST(ReportPlot, ANetworkThatCannotBeBuiltHasNoCurve) {
    const design_report report =
        make_design_report({14, 50, 200, -3}, std::nullopt, sweep_band{10e6, 20e6, 11});
    ASSERT_EQ(report.networks[3].printed.check.state, check_state::cannot_be_built);
    const auto screen = plot_of(report);
    // Network 4's colour shows only in its legend entry at the bottom.
    EXPECT_EQ(count_colour(*screen, 13, 0, 0, 639, 440), 0);
    EXPECT_GT(count_colour(*screen, 13, 0, 450, 639, 470), 0);
    EXPECT_GT(count_colour(*screen, 14, 65, 37, 615, 235), 30);
}

} // namespace
