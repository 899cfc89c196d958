#include "app/report_plot.h"

#include "app/number_text.h"

#include "platform/core/graphics_state.h"
#include "platform/screenshot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

// The palette's colours: the dialogue's dark grey and light grey for the frame, one bright
// colour per network, light red for the VSWR 2 line.
constexpr int grid_colour = 8;
constexpr int axis_colour = 7;
constexpr int title_colour = 15;
constexpr int marker_colour = 15;
constexpr int vswr_2_colour = 12;
constexpr std::array<int, 4> network_colours{11, 10, 14, 13};

// The two panels, in screen pixels: return loss above, gain below, on one frequency axis.
struct panel {
    int left, top, right, bottom;
    double top_db, bottom_db, tick_db;
    const char* title;
};
constexpr panel return_loss_panel{64, 36, 616, 236, 40.0, 0.0, 10.0, "return loss dB"};
constexpr panel gain_panel{64, 268, 616, 428, 0.0, -20.0, 5.0, "gain dB"};

struct frequency_axis {
    double start_hz, stop_hz;
};

// A network that could be checked has a curve; one that cannot be built has none.
bool has_curve(const network_report& network) {
    return network.complete && network.exact.check.state == check_state::checked;
}

int x_of(const panel& p, const frequency_axis& axis, double hz) {
    const double share = (hz - axis.start_hz) / (axis.stop_hz - axis.start_hz);
    return p.left + static_cast<int>(std::lround(share * (p.right - p.left)));
}

// A figure's row, clamped to the panel so that a curve leaving it runs along its edge.
int y_of(const panel& p, double db) {
    if (std::isnan(db)) {
        db = p.bottom_db;
    }
    const double share = (p.top_db - db) / (p.top_db - p.bottom_db);
    const double clamped = std::clamp(share, 0.0, 1.0);
    return p.top + static_cast<int>(std::lround(clamped * (p.bottom - p.top)));
}

void write_text(graphics_state& g, screen_buffer& screen, int x, int y, const std::string& text,
                int colour, int horizontal, int vertical) {
    g.colour = colour;
    g.justify_horizontal = horizontal;
    g.justify_vertical = vertical;
    graphics_text(g, screen, x, y, text.c_str());
}

void dashed_line(graphics_state& g, screen_buffer& screen, int x1, int y1, int x2, int y2,
                 int colour) {
    g.colour = colour;
    const int length = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int at = 0; at <= length; at += 6) {
        const int end = std::min(at + 3, length);
        const auto point = [&](int t, int a, int b) {
            return a + (b - a) * t / std::max(length, 1);
        };
        graphics_line(g, screen, point(at, x1, x2), point(at, y1, y2), point(end, x1, x2),
                      point(end, y1, y2));
    }
}

// Round steps of 1, 2 or 5 times a power of ten, about six across the band.
double tick_step(double span) {
    const double rough = span / 6.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) {
            return factor * power;
        }
    }
    return 10.0 * power;
}

void draw_frame(graphics_state& g, screen_buffer& screen, const panel& p,
                const frequency_axis& axis) {
    const double step_mhz = tick_step((axis.stop_hz - axis.start_hz) / 1e6);
    const double first = std::ceil(axis.start_hz / 1e6 / step_mhz - 1e-9) * step_mhz;
    for (double mhz = first; mhz <= axis.stop_hz / 1e6 + 1e-9 * step_mhz; mhz += step_mhz) {
        const int x = x_of(p, axis, mhz * 1e6);
        g.colour = grid_colour;
        graphics_line(g, screen, x, p.top, x, p.bottom);
        write_text(g, screen, x, p.bottom + 4, formatted("%g", std::abs(mhz) < 1e-12 ? 0.0 : mhz),
                   axis_colour, center_text, top_text);
    }
    for (double db = p.bottom_db; db <= p.top_db + 1e-9; db += p.tick_db) {
        const int y = y_of(p, db);
        g.colour = grid_colour;
        graphics_line(g, screen, p.left, y, p.right, y);
        write_text(g, screen, p.left - 4, y, formatted("%g", db), axis_colour, right_text,
                   center_text);
    }
    g.colour = axis_colour;
    graphics_line(g, screen, p.left, p.top, p.right, p.top);
    graphics_line(g, screen, p.right, p.top, p.right, p.bottom);
    graphics_line(g, screen, p.right, p.bottom, p.left, p.bottom);
    graphics_line(g, screen, p.left, p.bottom, p.left, p.top);
    write_text(g, screen, p.left + 4, p.top + 4, p.title, axis_colour, left_text, top_text);
}

// One figure of one network along the panel, a point per pixel column from its exact design
// between the terminations' series models.
template <typename figure_of>
void draw_curve(graphics_state& g, screen_buffer& screen, const panel& p,
                const frequency_axis& axis, const network_report& network,
                const report_inputs& inputs, figure_of figure) {
    const std::vector<ladder_part> ladder = terminated_ladder_of(network.exact, inputs);
    g.colour = network_colours[static_cast<std::size_t>(network.network->number - 1)];
    int last_y = 0;
    for (int x = p.left; x <= p.right; ++x) {
        const double hz =
            axis.start_hz + (axis.stop_hz - axis.start_hz) * (x - p.left) / (p.right - p.left);
        const int y = y_of(p, figure(sweep_point_at(ladder, inputs.r1, inputs.r2, hz)));
        if (x > p.left) {
            graphics_line(g, screen, x - 1, last_y, x, y);
        }
        last_y = y;
    }
}

void draw_legend(graphics_state& g, screen_buffer& screen, const design_report& report) {
    int x = 64;
    for (const network_report& network : report.networks) {
        const int colour = network_colours[static_cast<std::size_t>(network.network->number - 1)];
        std::string label =
            std::to_string(network.network->number) + " " + std::string(network.network->name);
        if (!has_curve(network)) {
            label += " (no curve)";
        }
        g.colour = colour;
        for (int row = 0; row < 3; ++row) {
            graphics_line(g, screen, x, 459 + row, x + 20, 459 + row);
        }
        write_text(g, screen, x + 26, 460, label, colour, left_text, center_text);
        x += 26 + 8 * static_cast<int>(label.size()) + 24;
    }
    dashed_line(g, screen, x, 460, x + 20, 460, vswr_2_colour);
    write_text(g, screen, x + 26, 460, "VSWR 2", vswr_2_colour, left_text, center_text);
}

std::string title_of(const design_report& report) {
    const report_inputs& in = report.inputs;
    return formatted("%g", in.r1) + " to " + formatted("%g", in.r2) + " ohm at " +
           formatted("%g", in.f_mhz) + " MHz, Q " + formatted("%g", in.q_target) +
           ": return loss and gain against MHz";
}

} // namespace

void draw_band_plot(const design_report& report, const sweep_band& band, screen_buffer& screen) {
    screen_clear(screen);
    graphics_state g;
    const frequency_axis axis{band.start_hz, band.stop_hz};
    write_text(g, screen, 320, 12, title_of(report), title_colour, center_text, top_text);
    draw_frame(g, screen, return_loss_panel, axis);
    draw_frame(g, screen, gain_panel, axis);
    // A VSWR of 2 is a return loss of 20 log10 3 = 9.54 dB.
    const int vswr_2_y = y_of(return_loss_panel, 20.0 * std::log10(3.0));
    dashed_line(g, screen, return_loss_panel.left, vswr_2_y, return_loss_panel.right, vswr_2_y,
                vswr_2_colour);
    for (const network_report& network : report.networks) {
        if (!has_curve(network)) {
            continue;
        }
        draw_curve(g, screen, return_loss_panel, axis, network, report.inputs,
                   [](const sweep_point& point) { return point.match.return_loss_db; });
        draw_curve(g, screen, gain_panel, axis, network, report.inputs,
                   [](const sweep_point& point) { return point.gain_db; });
    }
    const double f_hz = frequency_hz(report.inputs);
    if (f_hz >= axis.start_hz && f_hz <= axis.stop_hz) {
        for (const panel& p : {return_loss_panel, gain_panel}) {
            const int x = x_of(p, axis, f_hz);
            dashed_line(g, screen, x, p.top + 1, x, p.bottom - 1, marker_colour);
        }
        write_text(g, screen, x_of(gain_panel, axis, f_hz), return_loss_panel.bottom + 16, "F",
                   marker_colour, center_text, top_text);
    }
    draw_legend(g, screen, report);
}

bool write_band_plot(const design_report& report, const sweep_band& band, const std::string& path,
                     std::string& error) {
    // A screen of its own: some 300 kB, kept off the stack.
    auto screen = std::make_unique<screen_buffer>();
    draw_band_plot(report, band, *screen);
    return write_screen_png(*screen, path, error);
}
