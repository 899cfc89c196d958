#include "app/report_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

using namespace vellaro;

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

// The panels' frames: return loss rows 36 to 236, gain rows 266 to 420, columns 64 to 616; the
// curves keep 3 pixels off the frame, so an axis from `high` to `low` dB spans rows top + 3 to
// bottom - 3.
constexpr int return_loss_top = 36, return_loss_bottom = 236;
constexpr int gain_top = 266, gain_bottom = 420;

double row_of(double db, int top, int bottom, double high, double low) {
    return top + 3 + (high - db) / (high - low) * (bottom - top - 6);
}

// The topmost row of a colour in a few columns from x (a dashed curve has gaps), -1 for none.
int row_of_colour(const screen_buffer& screen, int colour, int x, int top, int bottom) {
    for (int y = top + 1; y < bottom; ++y) {
        for (int column = x; column < x + 6; ++column) {
            if (screen_get_pixel(screen, column, y) == colour) {
                return y;
            }
        }
    }
    return -1;
}

TEST(ReportPlot, EachNetworkHasItsCurveInBothPanels) {
    const design_report report =
        make_design_report({14, 50, 200, 5}, std::nullopt, sweep_band{7e6, 21e6, 201});
    const auto screen = plot_of(report);
    for (int colour : {11, 10, 14, 13}) {
        EXPECT_GT(count_colour(*screen, colour, 65, 37, 615, 235), 30) << colour;
        EXPECT_GT(count_colour(*screen, colour, 65, 267, 615, 419), 30) << colour;
    }
    // At 7 MHz the return losses differ: tee about 3.3 dB, series C about 0.7 dB, low on the
    // axis of 0 to 40 dB.
    EXPECT_NEAR(row_of_colour(*screen, 10, 65, return_loss_top, return_loss_bottom),
                row_of(3.3, return_loss_top, return_loss_bottom, 40, 0), 3);
    EXPECT_NEAR(row_of_colour(*screen, 13, 65, return_loss_top, return_loss_bottom),
                row_of(0.7, return_loss_top, return_loss_bottom, 40, 0), 3);
}

TEST(ReportPlot, FAndTheVswr2LineAreMarked) {
    const design_report report =
        make_design_report({14, 50, 200, 5}, std::nullopt, sweep_band{7e6, 21e6, 201});
    const auto screen = plot_of(report);
    // VSWR 2 is a return loss of 9.54 dB, dashed in light red.
    const int vswr_2_row =
        static_cast<int>(std::lround(row_of(9.54, return_loss_top, return_loss_bottom, 40, 0)));
    EXPECT_GT(count_colour(*screen, 12, 65, vswr_2_row, 615, vswr_2_row), 200);
    // F = 14 MHz is at column 64 + 552 * 7 / 14 = 340, dashed in white in both panels.
    EXPECT_GT(count_colour(*screen, 15, 340, 37, 340, 235), 60);
    EXPECT_GT(count_colour(*screen, 15, 340, 267, 340, 419), 50);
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

TEST(ReportPlot, CurvesLyingOnEachOtherStillShowEveryNetwork) {
    // At 433.92 MHz, 50 to 5000 ohm, Q 10 networks 1, 2 and 3 lie within 0.04 dB of each other.
    const design_report report = make_design_report({433.92f, 50, 5000, 10}, std::nullopt,
                                                    sweep_band{216.96e6, 650.88e6, 201});
    const auto screen = plot_of(report);
    for (int colour : {11, 10, 14, 13}) {
        EXPECT_GT(count_colour(*screen, colour, 65, 37, 615, 235), 150) << colour;
        EXPECT_GT(count_colour(*screen, colour, 65, 267, 615, 419), 150) << colour;
    }
}

TEST(ReportPlot, TheAxesFitTheFiguresAndClipVisibly) {
    // 14 MHz, 50 to 200 ohm, Q 5 over 20 to 30 MHz: the pi network's gain falls to -23.9 dB, so
    // the gain axis runs to -25 dB; the return loss stays below 2.1 dB, on an axis to 15 dB.
    const design_report far_off =
        make_design_report({14, 50, 200, 5}, std::nullopt, sweep_band{20e6, 30e6, 201});
    const auto far_screen = plot_of(far_off);
    const ladder_part pi_parts[] = {{part_kind::capacitor, part_placement::shunt, 346.1e-12, 0.0},
                                    {part_kind::inductor, part_placement::series, 0.861e-6, 0.0},
                                    {part_kind::capacitor, part_placement::shunt, 199.1e-12, 0.0}};
    const double pi_gain_at_30 = sweep_point_at(pi_parts, 50, 200, 30e6).gain_db;
    ASSERT_NEAR(pi_gain_at_30, -23.9, 0.1);
    EXPECT_NEAR(row_of_colour(*far_screen, 11, 610, gain_top, gain_bottom),
                row_of(pi_gain_at_30, gain_top, gain_bottom, 0, -25), 2);
    // The axis' end has its grid line at the curves' lowest row.
    EXPECT_GT(count_colour(*far_screen, 8, 65, gain_bottom - 3, 615, gain_bottom - 3), 400);
    // The VSWR 2 line sits on the axis of 0 to 15 dB.
    const int vswr_2_row =
        static_cast<int>(std::lround(row_of(9.54, return_loss_top, return_loss_bottom, 15, 0)));
    EXPECT_GT(count_colour(*far_screen, 12, 65, vswr_2_row, 615, vswr_2_row), 200);

    // Over 7 to 21 MHz the return loss passes 40 dB around F: the curves stop at the axis' end,
    // with arrows inside the frame (the four networks' at the same columns), and nothing runs
    // along the frame.
    const design_report near_f =
        make_design_report({14, 50, 200, 5}, std::nullopt, sweep_band{7e6, 21e6, 201});
    const auto near_screen = plot_of(near_f);
    int arrows = 0;
    for (int colour : {11, 10, 14, 13}) {
        EXPECT_EQ(count_colour(*near_screen, colour, 64, return_loss_top, 616, return_loss_top), 0)
            << colour;
        arrows +=
            count_colour(*near_screen, colour, 330, return_loss_top + 1, 350, return_loss_top + 2);
        // Away from F no curve reaches the arrows' rows.
        EXPECT_EQ(
            count_colour(*near_screen, colour, 65, return_loss_top + 1, 320, return_loss_top + 3),
            0)
            << colour;
    }
    EXPECT_GE(arrows, 4);
}

TEST(ReportPlot, TheTitleNamesThePartsAndTheirLosses) {
    report_settings settings;
    settings.sweep = sweep_band{7e6, 21e6, 201};
    EXPECT_EQ(band_plot_parts_line(make_design_report({14, 50, 200, 5}, settings)),
              "exact design, lossless");
    settings.series = e_series::e12;
    settings.losses = unloaded_q{100.0, std::numeric_limits<double>::infinity()};
    EXPECT_EQ(band_plot_parts_line(make_design_report({14, 50, 200, 5}, settings)),
              "E12 best standard parts, coils Qu 100");
    // A negative Q makes parts that have no standard value: those networks are drawn exact.
    EXPECT_EQ(band_plot_parts_line(make_design_report({14, 50, 200, -3}, settings)),
              "E12 best standard parts (exact where none), coils Qu 100");
}

} // namespace
