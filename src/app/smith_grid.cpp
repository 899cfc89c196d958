/*
 * Maps normalised impedances to pixels through their reflection coefficient and draws the chart's
 * fixed background. Curves are computed as lists of points and joined by one polyline helper.
 * Resistance circles and VSWR circles are exact circles in the reflection plane, while reactance
 * and Q arcs are traced as impedances and then mapped. The caller's label space carries the boxes
 * already taken from one label to the next, so the order in which labels are placed decides where
 * they land. The resistance and reactance labels are written straight to the screen and take no
 * box.
 */
#include "app/smith_grid.h"

#include "app/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vellaro {

namespace {

using complex = std::complex<double>;

constexpr std::array<double, 5> grid_values{0.2, 0.5, 1.0, 2.0, 5.0};
constexpr std::array<double, 4> usual_q{1.0, 2.0, 5.0, 10.0};

// Edges are inclusive, so two boxes that share only one column or row of pixels already overlap.
bool overlaps(const label_box& a, const label_box& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

complex reflection_of(complex z) {
    // The quotient of two infinities would be NaN, so the limit for an infinite z is returned
    // instead.
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) {
        return 1.0;
    }
    // A match, z = 1, gives 0 and a short, z = 0, gives -1. The divisor is zero only at z = -1,
    // which no resistance of 0 or more reaches.
    return (z - 1.0) / (z + 1.0);
}

picture_point pixel_of_reflection(complex gamma) {
    // Rows are counted downwards, so the imaginary part is subtracted.
    return {smith_centre_x + smith_radius * gamma.real(),
            smith_centre_y - smith_radius * gamma.imag()};
}

// A curve of impedances z(t), t = tan(angle) for angles 0 to 90 degrees: 0 to infinity.
template <typename impedance_of_t>
std::vector<picture_point> curve_to_infinity(impedance_of_t impedance) {
    std::vector<picture_point> points;
    for (int i = 0; i <= 180; ++i) {
        const double angle = std::numbers::pi / 2.0 * i / 180.0;
        // Equal half-degree steps of the angle put t = 1 at i = 90 and spread points over small
        // and large t alike. The last point is set directly, because the tangent of the rounded pi
        // / 2 is only a large finite number.
        points.push_back(i == 180 ? pixel_of_reflection(1.0)
                                  : smith_pixel_of(impedance(std::tan(angle))));
    }
    return points;
}

// A circle of the reflection plane: centre (u, v) and radius there.
std::vector<picture_point> reflection_circle(double u, double v, double radius) {
    std::vector<picture_point> points;
    // Step 360 repeats the first point, which closes the polyline.
    for (int i = 0; i <= 360; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / 360.0;
        points.push_back(
            pixel_of_reflection({u + radius * std::cos(angle), v + radius * std::sin(angle)}));
    }
    return points;
}

void draw_points(screen_buffer& screen, const std::vector<picture_point>& points, int colour,
                 dash_pattern dashes) {
    // Each curve gets a fresh pen, so nothing carries over from the curve before.
    pen p{colour, dashes, false, 0};
    pen_polyline(p, screen, points);
}

void draw_resistance_and_reactance_grid(screen_buffer& screen) {
    for (double r : grid_values) {
        // For r = 1 the centre is 0.5 and the radius 0.5. Centre and radius add up to 1 for every
        // r, so these circles all touch the open-circuit point.
        draw_points(screen, reflection_circle(r / (1.0 + r), 0.0, 1.0 / (1.0 + r)), grid_colour,
                    {});
        for (double sign : {1.0, -1.0}) {
            const double x = sign * r;
            // The reactance stays at x while the resistance runs from 0, on the rim, to infinity
            // at the right end.
            draw_points(screen, curve_to_infinity([x](double t) { return complex(t, x); }),
                        grid_colour, {});
        }
    }
    graphics_state g;
    g.colour = grid_colour;
    graphics_line(g, screen, smith_centre_x - smith_radius, smith_centre_y,
                  smith_centre_x + smith_radius, smith_centre_y);
    // Drawn after the grid, so the rim covers the ends of the reactance arcs.
    draw_points(screen, reflection_circle(0.0, 0.0, 1.0), axis_colour, {});
    for (double r : grid_values) {
        const picture_point at = smith_pixel_of(r);
        write_text(screen, rounded(at.x) - 2, rounded(at.y) - 3, formatted("%g", r), axis_colour,
                   right_text, bottom_text);
        for (double sign : {1.0, -1.0}) {
            // Just outside the circle where the reactance's arc meets it.
            const complex gamma = reflection_of(complex(0.0, sign * r));
            // A pure reactance has a reflection of magnitude 1, so this scaling puts the label 214
            // pixels from the centre, 14 beyond the rim.
            const complex outside = gamma * (1.0 + 14.0 / smith_radius);
            const picture_point label = pixel_of_reflection(outside);
            write_text(screen, rounded(label.x), rounded(label.y),
                       (sign < 0 ? "-j" : "j") + formatted("%g", r), axis_colour, center_text,
                       center_text);
        }
    }
}

void draw_vswr_circles(screen_buffer& screen) {
    for (double vswr : {1.5, 2.0}) {
        // VSWR 1.5 gives a radius of 0.2, or 40 pixels; VSWR 2 gives 1/3, about 67 pixels.
        draw_points(screen, reflection_circle(0.0, 0.0, (vswr - 1.0) / (vswr + 1.0)), vswr_colour,
                    {3, 3});
    }
}

// |X| / R = q above and below the real axis, labelled on the upper one where it crosses the
// circle of 0.2 R0 (z = 0.2 + 0.2 jq): the arcs of the usual values lie well apart there, away
// from the crowd around the centre.
void draw_q_arc(label_space& space, screen_buffer& screen, double q, int colour) {
    for (double sign : {1.0, -1.0}) {
        // With z = t (1 + jq) the ratio |X| / R is q at each t above 0, and the arc runs from the
        // short to the open circuit.
        draw_points(screen,
                    curve_to_infinity([q, sign](double t) { return complex(t, sign * q * t); }),
                    colour, {5, 3});
    }
    const picture_point at = smith_pixel_of(complex(0.2, 0.2 * q));
    place_label(space, screen, rounded(at.x), rounded(at.y), "Q" + formatted("%g", q), colour);
}

} // namespace

picture_point smith_pixel_of(std::complex<double> z) {
    return pixel_of_reflection(reflection_of(z));
}

std::vector<picture_point> smith_pixels_of(const std::vector<std::complex<double>>& impedances) {
    std::vector<picture_point> points;
    for (complex z : impedances) {
        points.push_back(smith_pixel_of(z));
    }
    return points;
}

void draw_impedances(screen_buffer& screen, const std::vector<std::complex<double>>& impedances,
                     int colour, dash_pattern dashes) {
    draw_points(screen, smith_pixels_of(impedances), colour, dashes);
}

int rounded(double value) {
    return static_cast<int>(std::lround(value));
}

// A square of 2 * half + 1 pixels a side, centred on (x, y).
label_box box_around(int x, int y, int half) {
    return {x - half, y - half, x + half, y + half};
}

void place_label(label_space& space, screen_buffer& screen, int x, int y, const std::string& text,
                 int colour) {
    // Eight pixels for each character; the boxes below are also eight rows high, hence the + 7 to
    // an inclusive bottom.
    const int width = 8 * static_cast<int>(text.size());
    // In order of preference: right, left, above, below, then the four corners. For "Q10" the
    // width is 24, so the place on the left covers x - 31 to x - 8.
    const std::array<std::array<int, 2>, 8> offsets{{{7, -4},
                                                     {-7 - width, -4},
                                                     {-width / 2, -13},
                                                     {-width / 2, 6},
                                                     {6, -13},
                                                     {6, 6},
                                                     {-6 - width, -13},
                                                     {-6 - width, 6}}};
    label_box chosen{x + offsets[0][0], y + offsets[0][1], x + offsets[0][0] + width - 1,
                     y + offsets[0][1] + 7};
    for (const auto& [dx, dy] : offsets) {
        const label_box candidate{x + dx, y + dy, x + dx + width - 1, y + dy + 7};
        // Labels keep out of the top 32 rows and of the legend's columns.
        const bool on_chart = candidate.left >= 0 && candidate.right < smith_legend_left &&
                              candidate.top >= 32 && candidate.bottom < screen_height;
        if (on_chart && std::none_of(space.taken.begin(), space.taken.end(),
                                     [&](const label_box& b) { return overlaps(b, candidate); })) {
            chosen = candidate;
            break;
        }
    }
    // The box is recorded with the one-pixel border that is painted black below. A later label's
    // text therefore starts at least two pixels away, and its own border cannot erase this text.
    space.taken.push_back({chosen.left - 1, chosen.top - 1, chosen.right + 1, chosen.bottom + 1});
    graphics_state g;
    g.fill_colour = 0;
    // The bar must come before the text, since it blanks whatever lines run beneath the label.
    graphics_bar(g, screen, chosen.left - 1, chosen.top - 1, chosen.right + 1, chosen.bottom + 1);
    write_text(screen, chosen.left, chosen.top, text, colour, left_text, top_text);
}

// A Q that is no ratio of a reactance to a resistance (not above 0) has no arc.
bool has_q_arc(double q) {
    // NaN fails the first comparison and infinity the second.
    return q > 0.0 && std::isfinite(q);
}

void draw_smith_grid(label_space& space, screen_buffer& screen, double asked_q) {
    draw_resistance_and_reactance_grid(screen);
    for (double q : usual_q) {
        // An asked Q equal to a usual one is left for the brighter arc below, so it is drawn and
        // labelled once.
        if (q != asked_q) {
            draw_q_arc(space, screen, q, q_arc_colour);
        }
    }
    // Coming after the usual arcs, this one lies over them and its label avoids theirs.
    if (has_q_arc(asked_q)) {
        draw_q_arc(space, screen, asked_q, asked_q_colour);
    }
    draw_vswr_circles(screen);
}

} // namespace vellaro
