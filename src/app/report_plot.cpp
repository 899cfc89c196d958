#include "app/report_plot.h"

#include "app/number_text.h"
#include "app/picture_drawing.h"
#include "platform/core/graphics_state.h"
#include "platform/screenshot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Curves keep this many pixels off the frame, so that a figure at the axis' end (a gain of
// 0 dB) shows as a line of its own, and a clipped one has room for its marker.
constexpr int inner_margin = 3;
// Beyond these the figures are clipped: a sharp match reaches 100 dB and more at F, a network
// far off its band loses 100 dB and more.
constexpr double return_loss_ceiling_db = 40.0;
constexpr double gain_floor_db = -60.0;
constexpr int mark_spacing = 48;

struct db_axis {
    double low = 0.0, high = 0.0, step = 1.0;
};

// The two panels, in screen pixels: return loss above, gain below, on one frequency axis.
struct panel {
    int left, top, right, bottom;
    db_axis axis;
    const char* title;
};

struct frequency_axis {
    double start_hz, stop_hz;
};

// One network's figures at every pixel column of the panels.
struct network_curve {
    int number = 0;
    std::vector<double> return_loss_db;
    std::vector<double> gain_db;
};

constexpr int plot_left = 64;
constexpr int plot_right = 616;

// The parts a network's curves are drawn from: with --series the best standard set (what one
// would buy and build), else the exact design; none when that set cannot be checked.
const part_choice* plotted_choice(const network_report& network, const design_report& report) {
    if (!network.complete) {
        return nullptr;
    }
    const part_choice* choice = &network.exact;
    if (report.settings.series && network.standard && network.standard->missing_label.empty()) {
        choice = &network.standard->best;
    }
    return choice->check.state == check_state::checked ? choice : nullptr;
}

double column_frequency(const frequency_axis& axis, int x) {
    return axis.start_hz +
           (axis.stop_hz - axis.start_hz) * (x - plot_left) / (plot_right - plot_left);
}

std::vector<network_curve> curves_of(const design_report& report, const frequency_axis& axis) {
    std::vector<network_curve> curves;
    for (const network_report& network : report.networks) {
        const part_choice* choice = plotted_choice(network, report);
        if (choice == nullptr) {
            continue;
        }
        // Between the terminations' series models, checked between R1 and R2: the conjugate
        // match at every frequency.
        const std::vector<ladder_part> ladder = terminated_ladder_of(*choice, report.inputs);
        network_curve curve;
        curve.number = network.network->number;
        for (int x = plot_left; x <= plot_right; ++x) {
            const sweep_point point =
                sweep_point_at(band_circuit_of(ladder, report.inputs), column_frequency(axis, x));
            curve.return_loss_db.push_back(point.match.return_loss_db);
            curve.gain_db.push_back(point.gain_db);
        }
        curves.push_back(std::move(curve));
    }
    return curves;
}

// Round steps of 1, 2 or 5 times a power of ten, about `ticks` across the span.
double tick_step(double span, double ticks) {
    const double rough = span / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough * (1.0 - 1e-9)) {
            return factor * power;
        }
    }
    return 10.0 * power;
}

db_axis fitted_axis(double low, double high) {
    const double step = tick_step(high - low, 5.0);
    return {std::floor(low / step + 1e-9) * step, std::ceil(high / step - 1e-9) * step, step};
}

// Return loss from 0 up to the highest figure, at least 12 dB (the VSWR 2 line shows) and at
// most the ceiling; gain from 0 down to the lowest, at least 3 dB (the 3 dB points show) and
// at most to the floor.
db_axis return_loss_axis(const std::vector<network_curve>& curves) {
    double highest = 12.0;
    for (const network_curve& curve : curves) {
        for (double db : curve.return_loss_db) {
            if (!std::isnan(db)) {
                highest = std::max(highest, std::min(db, return_loss_ceiling_db));
            }
        }
    }
    return fitted_axis(0.0, highest);
}

db_axis gain_axis(const std::vector<network_curve>& curves) {
    double lowest = -3.0;
    for (const network_curve& curve : curves) {
        for (double db : curve.gain_db) {
            if (!std::isnan(db)) {
                lowest = std::min(lowest, std::max(db, gain_floor_db));
            }
        }
    }
    return fitted_axis(lowest, 0.0);
}

int x_of(const panel& p, const frequency_axis& axis, double hz) {
    const double share = (hz - axis.start_hz) / (axis.stop_hz - axis.start_hz);
    return p.left + static_cast<int>(std::lround(share * (p.right - p.left)));
}

// A figure's row, not clamped: the callers clip.
double y_of(const panel& p, double db) {
    const double top = p.top + inner_margin;
    const double bottom = p.bottom - inner_margin;
    return top + (p.axis.high - db) / (p.axis.high - p.axis.low) * (bottom - top);
}

void draw_frame(screen_buffer& screen, const panel& p, const frequency_axis& axis) {
    graphics_state g;
    const double step_mhz = tick_step((axis.stop_hz - axis.start_hz) / 1e6, 6.0);
    const double first = std::ceil(axis.start_hz / 1e6 / step_mhz - 1e-9) * step_mhz;
    for (double mhz = first; mhz <= axis.stop_hz / 1e6 + 1e-9 * step_mhz; mhz += step_mhz) {
        const int x = x_of(p, axis, mhz * 1e6);
        g.colour = grid_colour;
        graphics_line(g, screen, x, p.top, x, p.bottom);
        write_text(screen, x, p.bottom + 4, formatted("%g", std::abs(mhz) < 1e-12 ? 0.0 : mhz),
                   axis_colour, center_text, top_text);
    }
    const int ticks = static_cast<int>(std::lround((p.axis.high - p.axis.low) / p.axis.step));
    for (int i = 0; i <= ticks; ++i) {
        const double db = p.axis.low + i * p.axis.step;
        const int y = static_cast<int>(std::lround(y_of(p, db)));
        g.colour = grid_colour;
        graphics_line(g, screen, p.left, y, p.right, y);
        write_text(screen, p.left - 4, y, formatted("%g", std::abs(db) < 1e-12 ? 0.0 : db),
                   axis_colour, right_text, center_text);
    }
    g.colour = axis_colour;
    graphics_line(g, screen, p.left, p.top, p.right, p.top);
    graphics_line(g, screen, p.right, p.top, p.right, p.bottom);
    graphics_line(g, screen, p.right, p.bottom, p.left, p.bottom);
    graphics_line(g, screen, p.left, p.bottom, p.left, p.top);
    write_text(screen, p.left + 4, p.top + 5, p.title, axis_colour, left_text, top_text);
}

// A small arrow inside the frame where a curve leaves the panel, pointing the way it went.
void draw_clip_marker(screen_buffer& screen, const panel& p, int x, bool above, int colour) {
    graphics_state g;
    g.colour = colour;
    for (int row = 0; row < inner_margin; ++row) {
        const int y = above ? p.top + 1 + row : p.bottom - 1 - row;
        graphics_line(g, screen, x - row, y, x + row, y);
    }
}

// A value for the clipping arithmetic: an infinite figure far beyond either end.
double finite_db(double db) {
    return std::clamp(db, -1e300, 1e300);
}

// One figure of one network, a line per pixel column, clipped to the axis: a curve that leaves
// the panel stops at its edge with a marker, and comes back the same way.
void draw_curve(screen_buffer& screen, const panel& p, const std::vector<double>& figures,
                int number) {
    pen line{network_colour(number), network_dashes(number), false, 0};
    const double low = p.axis.low, high = p.axis.high;
    for (std::size_t i = 1; i < figures.size(); ++i) {
        const double a = finite_db(figures[i - 1]), b = finite_db(figures[i]);
        if (std::isnan(a) || std::isnan(b) || (a > high && b > high) || (a < low && b < low)) {
            line.travelled += 1;
            continue;
        }
        // The share of the column step inside the axis, from t0 to t1.
        const auto share_at = [&](double limit) { return (limit - a) / (b - a); };
        double t0 = 0.0, t1 = 1.0;
        if (a > high || a < low) {
            t0 = share_at(a > high ? high : low);
        }
        if (b > high || b < low) {
            t1 = share_at(b > high ? high : low);
        }
        const double x0 = p.left + double(i - 1) + t0, x1 = p.left + double(i - 1) + t1;
        const double y0 = y_of(p, a + (b - a) * t0), y1 = y_of(p, a + (b - a) * t1);
        pen_line(line, screen, static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                 static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)));
        if (t0 > 0.0) {
            draw_clip_marker(screen, p, static_cast<int>(std::lround(x0)), a > high,
                             network_colour(number));
        }
        if (t1 < 1.0) {
            draw_clip_marker(screen, p, static_cast<int>(std::lround(x1)), b > high,
                             network_colour(number));
        }
    }
}

// Each network's mark at columns of its own, so that curves lying on each other still show
// every network.
void draw_curve_marks(screen_buffer& screen, const panel& p, const std::vector<double>& figures,
                      int number) {
    for (int x = 8 + 12 * (number - 1); x < static_cast<int>(figures.size()); x += mark_spacing) {
        const double db = figures[static_cast<std::size_t>(x)];
        if (db >= p.axis.low && db <= p.axis.high) {
            draw_mark(screen, network_mark(number), p.left + x,
                      static_cast<int>(std::lround(y_of(p, db))), network_colour(number));
        }
    }
}

void draw_legend(screen_buffer& screen, const design_report& report) {
    int x = plot_left;
    for (const network_report& network : report.networks) {
        const int number = network.network->number;
        std::string label = std::to_string(number) + " " + std::string(network.network->name);
        if (plotted_choice(network, report) == nullptr) {
            label += " (no curve)";
        }
        draw_line_sample(screen, number, x, 460);
        write_text(screen, x + 30, 460, label, network_colour(number), left_text, center_text);
        x += 30 + 8 * static_cast<int>(label.size()) + 18;
    }
    pen dashed{vswr_colour, {3, 3}, false, 0};
    pen_line(dashed, screen, x, 460, x + 20, 460);
    write_text(screen, x + 26, 460, "VSWR 2", vswr_colour, left_text, center_text);
}

// What the figures are of: the terminations, F and Q, and the parts the curves come from.
std::string title_of(const design_report& report) {
    const report_inputs& in = report.inputs;
    return termination_text(source_termination(in)) + " to " +
           termination_text(load_termination(in)) + " ohm at " + formatted("%g", in.f_mhz) +
           " MHz, Q " + formatted("%g", in.q_target) + ": return loss and gain";
}

} // namespace

std::string band_plot_parts_line(const design_report& report) {
    const report_settings& settings = report.settings;
    std::string line = "exact design";
    if (settings.series) {
        line = std::string(e_series_name(*settings.series)) + " best standard parts";
        const bool any_exact =
            std::any_of(report.networks.begin(), report.networks.end(), [](const auto& network) {
                return network.standard && !network.standard->missing_label.empty();
            });
        line += any_exact ? " (exact where none)" : "";
    }
    if (settings.losses) {
        line += ", " + losses_text(settings.losses->inductor, settings.losses->capacitor);
    } else {
        line += ", lossless";
    }
    return line;
}

void draw_band_plot(const design_report& report, const sweep_band& band, screen_buffer& screen) {
    screen_clear(screen);
    const frequency_axis axis{band.start_hz, band.stop_hz};
    const std::vector<network_curve> curves = curves_of(report, axis);
    const panel return_loss_panel{plot_left,       36, plot_right, 236, return_loss_axis(curves),
                                  "return loss dB"};
    const panel gain_panel{plot_left, 266, plot_right, 420, gain_axis(curves), "gain dB"};
    write_text(screen, 320, 4, title_of(report), title_colour, center_text, top_text);
    write_text(screen, 320, 16, band_plot_parts_line(report), title_colour, center_text, top_text);
    draw_frame(screen, return_loss_panel, axis);
    draw_frame(screen, gain_panel, axis);
    write_text(screen, (plot_left + plot_right) / 2, gain_panel.bottom + 17, "frequency MHz",
               axis_colour, center_text, top_text);
    // A VSWR of 2 is a return loss of 20 log10 3 = 9.54 dB.
    const int vswr_2_y =
        static_cast<int>(std::lround(y_of(return_loss_panel, 20.0 * std::log10(3.0))));
    pen dashed{vswr_colour, {3, 3}, false, 0};
    pen_line(dashed, screen, return_loss_panel.left, vswr_2_y, return_loss_panel.right, vswr_2_y);
    for (const network_curve& curve : curves) {
        draw_curve(screen, return_loss_panel, curve.return_loss_db, curve.number);
        draw_curve(screen, gain_panel, curve.gain_db, curve.number);
    }
    for (const network_curve& curve : curves) {
        draw_curve_marks(screen, return_loss_panel, curve.return_loss_db, curve.number);
        draw_curve_marks(screen, gain_panel, curve.gain_db, curve.number);
    }
    const double f_hz = frequency_hz(report.inputs);
    if (f_hz >= axis.start_hz && f_hz <= axis.stop_hz) {
        for (const panel& p : {return_loss_panel, gain_panel}) {
            const int x = x_of(p, axis, f_hz);
            pen marker{marker_colour, {3, 3}, false, 0};
            pen_line(marker, screen, x, p.top + 1, x, p.bottom - 1);
        }
        write_text(screen, x_of(gain_panel, axis, f_hz), return_loss_panel.bottom + 16, "F",
                   marker_colour, center_text, top_text);
    }
    draw_legend(screen, report);
}

bool write_band_plot(const design_report& report, const sweep_band& band, const std::string& path,
                     std::string& error) {
    // A screen of its own: some 300 kB, kept off the stack.
    auto screen = std::make_unique<screen_buffer>();
    draw_band_plot(report, band, *screen);
    return write_screen_png(*screen, path, error);
}
