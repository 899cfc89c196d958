#include "app/smith_chart.h"

#include "app/number_text.h"
#include "calc/part_arcs.h"
#include "platform/screenshot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

using complex = std::complex<double>;

constexpr int q_arc_colour = 1;
constexpr int asked_q_colour = 9;
constexpr int termination_colour = 15;
constexpr int legend_left = 448;
constexpr int arc_points = 48;
constexpr int band_points = 241;
constexpr std::array<double, 5> grid_values{0.2, 0.5, 1.0, 2.0, 5.0};
constexpr std::array<double, 4> usual_q{1.0, 2.0, 5.0, 10.0};

struct box {
    int left, top, right, bottom;
};

bool overlaps(const box& a, const box& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The chart's labels, placed one by one where they cover no label or mark placed before.
struct label_space {
    std::vector<box> taken;
};

box around(int x, int y, int half) {
    return {x - half, y - half, x + half, y + half};
}

void place_label(label_space& space, screen_buffer& screen, int x, int y, const std::string& text,
                 int colour) {
    const int width = 8 * static_cast<int>(text.size());
    const std::array<std::array<int, 2>, 8> offsets{{{7, -4},
                                                     {-7 - width, -4},
                                                     {-width / 2, -13},
                                                     {-width / 2, 6},
                                                     {6, -13},
                                                     {6, 6},
                                                     {-6 - width, -13},
                                                     {-6 - width, 6}}};
    box chosen{x + offsets[0][0], y + offsets[0][1], x + offsets[0][0] + width - 1,
               y + offsets[0][1] + 7};
    for (const auto& [dx, dy] : offsets) {
        const box candidate{x + dx, y + dy, x + dx + width - 1, y + dy + 7};
        const bool on_chart = candidate.left >= 0 && candidate.right < legend_left &&
                              candidate.top >= 32 && candidate.bottom < screen_height;
        if (on_chart && std::none_of(space.taken.begin(), space.taken.end(),
                                     [&](const box& b) { return overlaps(b, candidate); })) {
            chosen = candidate;
            break;
        }
    }
    space.taken.push_back({chosen.left - 1, chosen.top - 1, chosen.right + 1, chosen.bottom + 1});
    graphics_state g;
    g.fill_colour = 0;
    graphics_bar(g, screen, chosen.left - 1, chosen.top - 1, chosen.right + 1, chosen.bottom + 1);
    write_text(screen, chosen.left, chosen.top, text, colour, left_text, top_text);
}

complex reflection_of(complex z) {
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) {
        return 1.0;
    }
    return (z - 1.0) / (z + 1.0);
}

picture_point pixel_of_reflection(complex gamma) {
    return {smith_centre_x + smith_radius * gamma.real(),
            smith_centre_y - smith_radius * gamma.imag()};
}

// A curve of impedances z(t), t = tan(angle) for angles 0 to 90 degrees: 0 to infinity.
template <typename impedance_of_t>
std::vector<picture_point> curve_to_infinity(impedance_of_t impedance) {
    std::vector<picture_point> points;
    for (int i = 0; i <= 180; ++i) {
        const double angle = std::numbers::pi / 2.0 * i / 180.0;
        points.push_back(i == 180 ? pixel_of_reflection(1.0)
                                  : smith_pixel_of(impedance(std::tan(angle))));
    }
    return points;
}

// A circle of the reflection plane: centre (u, v) and radius there.
std::vector<picture_point> reflection_circle(double u, double v, double radius) {
    std::vector<picture_point> points;
    for (int i = 0; i <= 360; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / 360.0;
        points.push_back(
            pixel_of_reflection({u + radius * std::cos(angle), v + radius * std::sin(angle)}));
    }
    return points;
}

void draw_points(screen_buffer& screen, const std::vector<picture_point>& points, int colour,
                 dash_pattern dashes = {}, bool wide = false) {
    pen p{colour, dashes, wide, 0};
    pen_polyline(p, screen, points);
}

int rounded(double value) {
    return static_cast<int>(std::lround(value));
}

void draw_resistance_and_reactance_grid(screen_buffer& screen) {
    for (double r : grid_values) {
        draw_points(screen, reflection_circle(r / (1.0 + r), 0.0, 1.0 / (1.0 + r)), grid_colour);
        for (double sign : {1.0, -1.0}) {
            const double x = sign * r;
            draw_points(screen, curve_to_infinity([x](double t) { return complex(t, x); }),
                        grid_colour);
        }
    }
    graphics_state g;
    g.colour = grid_colour;
    graphics_line(g, screen, smith_centre_x - smith_radius, smith_centre_y,
                  smith_centre_x + smith_radius, smith_centre_y);
    draw_points(screen, reflection_circle(0.0, 0.0, 1.0), axis_colour);
    for (double r : grid_values) {
        const picture_point at = smith_pixel_of(r);
        write_text(screen, rounded(at.x) - 2, rounded(at.y) - 3, formatted("%g", r), axis_colour,
                   right_text, bottom_text);
        for (double sign : {1.0, -1.0}) {
            // Just outside the circle where the reactance's arc meets it.
            const complex gamma = reflection_of(complex(0.0, sign * r));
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
        draw_points(screen, reflection_circle(0.0, 0.0, (vswr - 1.0) / (vswr + 1.0)), vswr_colour,
                    {3, 3});
    }
}

// |X| / R = q above and below the real axis, labelled on the upper one where it crosses the
// circle of 0.2 R0 (z = 0.2 + 0.2 jq): the arcs of the usual values lie well apart there, away
// from the crowd around the centre.
void draw_q_arc(label_space& space, screen_buffer& screen, double q, int colour) {
    for (double sign : {1.0, -1.0}) {
        draw_points(screen,
                    curve_to_infinity([q, sign](double t) { return complex(t, sign * q * t); }),
                    colour, {5, 3});
    }
    const picture_point at = smith_pixel_of(complex(0.2, 0.2 * q));
    place_label(space, screen, rounded(at.x), rounded(at.y), "Q" + formatted("%g", q), colour);
}

// A Q that is no ratio of a reactance to a resistance (not above 0) has no arc.
bool has_q_arc(double q) {
    return q > 0.0 && std::isfinite(q);
}

void draw_q_arcs(label_space& space, screen_buffer& screen, double asked_q) {
    for (double q : usual_q) {
        if (q != asked_q) {
            draw_q_arc(space, screen, q, q_arc_colour);
        }
    }
    if (has_q_arc(asked_q)) {
        draw_q_arc(space, screen, asked_q, asked_q_colour);
    }
}

std::vector<picture_point> pixels_of(const std::vector<complex>& impedances) {
    std::vector<picture_point> points;
    for (complex z : impedances) {
        points.push_back(smith_pixel_of(z));
    }
    return points;
}

void draw_cross(screen_buffer& screen, int x, int y, int colour, bool upright) {
    graphics_state g;
    g.colour = colour;
    for (int side = 0; side <= 1; ++side) {
        if (upright) {
            graphics_line(g, screen, x - 4, y + side, x + 4, y + side);
            graphics_line(g, screen, x + side, y - 4, x + side, y + 4);
        } else {
            graphics_line(g, screen, x - 3, y - 3 + side, x + 3, y + 3 + side);
            graphics_line(g, screen, x - 3, y + 3 + side, x + 3, y - 3 + side);
        }
    }
}

std::string termination_text(const termination& z) {
    if (is_pure_resistance(z)) {
        return formatted("%g", z.resistance_ohms);
    }
    return formatted("%g", z.resistance_ohms) + (z.reactance_ohms < 0 ? "-j" : "+j") +
           formatted("%g", std::abs(z.reactance_ohms));
}

complex normalised(const smith_chart_inputs& inputs, complex z) {
    return z / inputs.match.z1.resistance_ohms;
}

complex matched_point(const smith_chart_inputs& inputs) {
    return normalised(inputs, std::conj(impedance_of(inputs.match.z1)));
}

double band_frequency(const sweep_band& band, int i) {
    return band.start_hz + (band.stop_hz - band.start_hz) * i / (band_points - 1);
}

std::array<ladder_part, 3> lossy_ladder(const matched_network& network,
                                        const smith_chart_inputs& inputs) {
    std::array<ladder_part, 3> ladder = built_ladder(network.parts);
    if (inputs.losses) {
        const double f_hz = match_frequency_hz(inputs.match);
        for (ladder_part& part : ladder) {
            part.loss_ohms = loss_ohms_of(part.kind, part.value, f_hz, *inputs.losses);
        }
    }
    return ladder;
}

smith_network network_of_match(const matched_network& network, const smith_chart_inputs& inputs) {
    smith_network drawn;
    drawn.number = network.number;
    if (network.status != match_status::designed) {
        drawn.reason = network.reason;
        return drawn;
    }
    drawn.drawn = true;
    const std::array<ladder_part, 3> ladder = lossy_ladder(network, inputs);
    const double f_hz = match_frequency_hz(inputs.match);
    complex z = impedance_of(inputs.match.z2);
    for (std::size_t place = ladder.size(); place-- > 0;) {
        if (!network.parts[place].present) {
            continue;
        }
        smith_network::arc arc{network.parts[place].label, {}};
        for (complex point : part_arc(ladder[place], z, f_hz, arc_points)) {
            arc.points.push_back(normalised(inputs, point));
        }
        z = arc.points.back() * inputs.match.z1.resistance_ohms;
        drawn.arcs.push_back(std::move(arc));
    }
    const termination_model load = series_model_of(inputs.match.z2, f_hz);
    for (int i = 0; i < band_points; ++i) {
        const double f = band_frequency(inputs.band, i);
        drawn.band.push_back(
            normalised(inputs, ladder_input_impedance(ladder, impedance_at(load, f), f)));
    }
    return drawn;
}

void draw_termination(label_space& space, screen_buffer& screen, const smith_chart_inputs& inputs) {
    const termination& z2 = inputs.match.z2;
    if (!is_pure_resistance(z2)) {
        const termination_model load = series_model_of(z2, match_frequency_hz(inputs.match));
        std::vector<complex> over_band;
        for (int i = 0; i < band_points; ++i) {
            over_band.push_back(
                normalised(inputs, impedance_at(load, band_frequency(inputs.band, i))));
        }
        draw_points(screen, pixels_of(over_band), termination_colour, {1, 2});
    }
    const picture_point at = smith_pixel_of(normalised(inputs, impedance_of(z2)));
    draw_cross(screen, rounded(at.x), rounded(at.y), termination_colour, false);
    space.taken.push_back(around(rounded(at.x), rounded(at.y), 4));
    place_label(space, screen, rounded(at.x), rounded(at.y), "Z2", termination_colour);
}

void draw_network_paths(label_space& space, screen_buffer& screen,
                        const std::vector<smith_network>& networks,
                        const smith_chart_inputs& inputs) {
    for (const smith_network& network : networks) {
        if (network.drawn) {
            draw_points(screen, pixels_of(network.band), network_dark_colour(network.number));
        }
    }
    for (const smith_network& network : networks) {
        pen p{network_colour(network.number), network_dashes(network.number), true, 0};
        for (const smith_network::arc& arc : network.arcs) {
            pen_polyline(p, screen, pixels_of(arc.points));
        }
    }
    const picture_point match = smith_pixel_of(matched_point(inputs));
    // The marks first, so that no label covers one; the match has its own.
    for (const smith_network& network : networks) {
        for (const smith_network::arc& arc : network.arcs) {
            const picture_point end = smith_pixel_of(arc.points.back());
            if (std::hypot(end.x - match.x, end.y - match.y) < 6.0) {
                continue;
            }
            draw_mark(screen, network_mark(network.number), rounded(end.x), rounded(end.y),
                      network_colour(network.number));
            space.taken.push_back(around(rounded(end.x), rounded(end.y), 4));
        }
    }
    draw_cross(screen, rounded(match.x), rounded(match.y), termination_colour, true);
    space.taken.push_back(around(rounded(match.x), rounded(match.y), 5));
    place_label(space, screen, rounded(match.x), rounded(match.y), "Z1*", termination_colour);
    for (const smith_network& network : networks) {
        for (const smith_network::arc& arc : network.arcs) {
            // The part that ends at the match is labelled half way along its arc.
            picture_point at = smith_pixel_of(arc.points.back());
            if (std::hypot(at.x - match.x, at.y - match.y) < 6.0) {
                at = smith_pixel_of(arc.points[arc.points.size() / 2]);
            }
            place_label(space, screen, rounded(at.x), rounded(at.y), std::string(arc.label),
                        network_colour(network.number));
        }
    }
}

// A band edge in MHz to five figures: the legend's column holds 20 characters.
std::string band_mhz_text(double hz) {
    return formatted("%.5g", hz / 1e6);
}

void draw_legend(screen_buffer& screen, const std::vector<smith_network>& networks,
                 const smith_chart_inputs& inputs) {
    int y = 56;
    for (const smith_network& network : networks) {
        const network_description& description = network_of(network.number);
        draw_line_sample(screen, network.number, legend_left, y);
        write_text(screen, legend_left + 30, y,
                   std::to_string(network.number) + " " + std::string(description.name),
                   network_colour(network.number), left_text, center_text);
        if (!network.drawn) {
            write_text(screen, legend_left + 30, y + 12, "not designed",
                       network_colour(network.number), left_text, center_text);
            y += 12;
        }
        y += 16;
    }
    y += 4;
    for (const smith_network& network : networks) {
        graphics_state g;
        g.colour = network_dark_colour(network.number);
        graphics_line(g, screen, legend_left + 6 * (network.number - 1), y,
                      legend_left + 6 * network.number - 2, y);
    }
    write_text(screen, legend_left + 30, y, "Zin over", axis_colour, left_text, center_text);
    write_text(screen, legend_left + 30, y + 12,
               band_mhz_text(inputs.band.start_hz) + " to " + band_mhz_text(inputs.band.stop_hz) +
                   " MHz",
               axis_colour, left_text, center_text);
    y += 32;
    draw_cross(screen, legend_left + 12, y, termination_colour, false);
    write_text(screen, legend_left + 30, y, "Z2 " + termination_text(inputs.match.z2),
               termination_colour, left_text, center_text);
    y += 16;
    draw_cross(screen, legend_left + 12, y, termination_colour, true);
    write_text(screen, legend_left + 30, y, "Z1* at F", termination_colour, left_text, center_text);
    y += 20;
    pen p{vswr_colour, {3, 3}, false, 0};
    pen_line(p, screen, legend_left, y, legend_left + 24, y);
    write_text(screen, legend_left + 30, y, "VSWR 1.5, 2", vswr_colour, left_text, center_text);
    y += 16;
    if (has_q_arc(inputs.match.q_target)) {
        pen q{asked_q_colour, {5, 3}, false, 0};
        pen_line(q, screen, legend_left, y, legend_left + 24, y);
        write_text(screen, legend_left + 30, y,
                   "Q " + formatted("%g", inputs.match.q_target) + " asked", asked_q_colour,
                   left_text, center_text);
    }
    y += 16;
    pen usual{q_arc_colour, {5, 3}, false, 0};
    pen_line(usual, screen, legend_left, y, legend_left + 24, y);
    write_text(screen, legend_left + 30, y, "Q 1, 2, 5, 10", axis_colour, left_text, center_text);
    y += 28;
    write_text(screen, legend_left, y, "Z / R0,", axis_colour, left_text, center_text);
    write_text(screen, legend_left, y + 12,
               "R0 = Re Z1 = " + formatted("%g", inputs.match.z1.resistance_ohms), axis_colour,
               left_text, center_text);
    write_text(screen, legend_left, y + 24, "paths at F from Z2", axis_colour, left_text,
               center_text);
}

void draw_title(screen_buffer& screen, const smith_chart_inputs& inputs) {
    const match_inputs& in = inputs.match;
    const std::string title = termination_text(in.z1) + " to " + termination_text(in.z2) +
                              " ohm at " + formatted("%g", in.f_mhz) + " MHz, Q " +
                              formatted("%g", in.q_target) + ": exact design";
    write_text(screen, 320, 6, title, title_colour, center_text, top_text);
    if (inputs.losses) {
        write_text(screen, 320, 18,
                   "with losses: " +
                       losses_text(inputs.losses->inductor_q, inputs.losses->capacitor_q),
                   title_colour, center_text, top_text);
    }
}

} // namespace

smith_chart_inputs smith_inputs_of(const design_report& report, const sweep_band& band) {
    const report_inputs& in = report.inputs;
    smith_chart_inputs inputs;
    inputs.match = {in.f_mhz, {in.r1, 0.0}, {in.r2, 0.0}, in.q_target};
    inputs.band = band;
    if (report.settings.losses) {
        inputs.losses =
            part_quality{report.settings.losses->inductor, report.settings.losses->capacitor};
    }
    return inputs;
}

picture_point smith_pixel_of(std::complex<double> z) {
    return pixel_of_reflection(reflection_of(z));
}

std::vector<smith_network> smith_networks(const smith_chart_inputs& inputs) {
    const four_matches matches = design_matches(inputs.match);
    std::vector<smith_network> networks;
    for (const matched_network& network : matches.networks) {
        networks.push_back(network_of_match(network, inputs));
    }
    return networks;
}

void draw_smith_chart(const smith_chart_inputs& inputs, screen_buffer& screen) {
    screen_clear(screen);
    draw_resistance_and_reactance_grid(screen);
    label_space space;
    space.taken.push_back({legend_left - 8, 0, screen_width - 1, screen_height - 1});
    draw_q_arcs(space, screen, inputs.match.q_target);
    draw_vswr_circles(screen);
    const std::vector<smith_network> networks = smith_networks(inputs);
    draw_termination(space, screen, inputs);
    draw_network_paths(space, screen, networks, inputs);
    draw_legend(screen, networks, inputs);
    draw_title(screen, inputs);
}

bool write_smith_chart(const smith_chart_inputs& inputs, const std::string& path,
                       std::string& error) {
    // A screen of its own: some 300 kB, kept off the stack.
    auto screen = std::make_unique<screen_buffer>();
    draw_smith_chart(inputs, *screen);
    return write_screen_png(*screen, path, error);
}
