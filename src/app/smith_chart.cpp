/*
 * Draws the matching networks of one design on a Smith chart and saves the picture as a PNG. The
 * report's inputs are first gathered into smith_chart_inputs; from these each network becomes a
 * set of arcs at F, one per present part, and a trace of its input impedance over the band.
 * Impedances are divided by the resistance of Z1 before they become pixels, so all the paths share
 * one scale. Grid, termination, paths, legend and title then go onto one screen buffer in that
 * order, while a shared label_space records the occupied boxes so that later labels can keep clear
 * of them.
 */
#include "app/smith_chart.h"

#include "app/smith_grid.h"

#include "app/number_text.h"
#include "calc/part_arcs.h"
#include "calc/touchstone_termination.h"
#include "platform/screenshot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

using complex = std::complex<double>;

constexpr int termination_colour = 15;
constexpr int arc_points = 48;
// Odd, so that the middle point, index 120, falls exactly on the centre of the band.
constexpr int band_points = 241;

// Each stroke is drawn twice, one pixel apart, which makes the cross two pixels thick. Upright
// gives a plus sign reaching 4 pixels from the centre, otherwise a diagonal cross reaching 3.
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

// The scale is the real part of Z1 alone, which must not be zero; a reactance in Z1 moves the
// match away from the chart's centre instead of changing the scale.
complex normalised(const smith_chart_inputs& inputs, complex z) {
    return z / inputs.match.z1.resistance_ohms;
}

// A match presents the conjugate of Z1 to the source: for Z1 = 50 + j10 the point is (50 - j10) /
// 50 = 1 - j0.2. With a purely resistive Z1 it is 1, the centre of the chart.
complex matched_point(const smith_chart_inputs& inputs) {
    return normalised(inputs, std::conj(impedance_of(inputs.match.z1)));
}

// Evenly spaced with both edges included, hence the division by one less than the count: from 3 to
// 27 MHz the step is 24 / 240 = 0.1 MHz, and i = 240 gives 27 MHz.
double band_frequency(const sweep_band& band, int i) {
    return band.start_hz + (band.stop_hz - band.start_hz) * i / (band_points - 1);
}

// The loss resistances are worked out once, at F, and stay fixed when the same ladder is later
// evaluated across the band. Without losses the ladder is returned as built.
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

// Z2 at a frequency of the band: the measured file's, or the series model of Z2 at F.
complex load_at(const smith_chart_inputs& inputs, double f_hz) {
    return band_impedance(series_model_of(inputs.match.z2, match_frequency_hz(inputs.match)),
                          inputs.measured_load, f_hz);
}

// Follows the impedance from Z2 towards the source. The ladder is stored from the source side, so
// its places are taken backwards, and each part's arc begins where the previous one ended. A
// network that was not designed returns early with its reason and no arcs or band points.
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
    // The index is unsigned, so it is compared before being decremented: three places are visited
    // as 2, 1, 0 and the loop ends without wrapping.
    for (std::size_t place = ladder.size(); place-- > 0;) {
        if (!network.parts[place].present) {
            continue;
        }
        smith_network::arc arc{network.parts[place].label, {}};
        for (complex point : part_arc(ladder[place], z, f_hz, arc_points)) {
            arc.points.push_back(normalised(inputs, point));
        }
        // The stored points are normalised but part_arc works in ohms, so the end point is scaled
        // back up before it starts the next arc. This must come before the move below, which
        // empties arc.
        z = arc.points.back() * inputs.match.z1.resistance_ohms;
        drawn.arcs.push_back(std::move(arc));
    }
    for (int i = 0; i < band_points; ++i) {
        const double f = band_frequency(inputs.band, i);
        // The load is taken anew at each frequency, because Z2 varies over the band along with the
        // ladder.
        drawn.band.push_back(
            normalised(inputs, ladder_input_impedance(ladder, load_at(inputs, f), f)));
    }
    return drawn;
}

void draw_termination(label_space& space, screen_buffer& screen, const smith_chart_inputs& inputs) {
    const termination& z2 = inputs.match.z2;
    // A purely resistive Z2 with no measured file gets only its cross; a reactive or measured one
    // also gets a dotted trace over the band.
    if (!is_pure_resistance(z2) || inputs.measured_load != nullptr) {
        std::vector<complex> over_band;
        for (int i = 0; i < band_points; ++i) {
            over_band.push_back(
                normalised(inputs, load_at(inputs, band_frequency(inputs.band, i))));
        }
        draw_impedances(screen, over_band, termination_colour, {1, 2});
    }
    const picture_point at = smith_pixel_of(normalised(inputs, impedance_of(z2)));
    draw_cross(screen, rounded(at.x), rounded(at.y), termination_colour, false);
    // The cross is reserved before the label is placed, so that the label's search knows about it.
    space.taken.push_back(box_around(rounded(at.x), rounded(at.y), 4));
    place_label(space, screen, rounded(at.x), rounded(at.y), "Z2", termination_colour);
}

// Layers go from back to front: the dark band traces of all networks, then the arcs, then the end
// marks, then the labels. Separate loops keep one network's band trace from covering another's
// arcs.
void draw_network_paths(label_space& space, screen_buffer& screen,
                        const std::vector<smith_network>& networks,
                        const smith_chart_inputs& inputs) {
    for (const smith_network& network : networks) {
        if (network.drawn) {
            draw_impedances(screen, network.band, network_dark_colour(network.number), {});
        }
    }
    for (const smith_network& network : networks) {
        pen p{network_colour(network.number), network_dashes(network.number), true, 0};
        for (const smith_network::arc& arc : network.arcs) {
            pen_polyline(p, screen, smith_pixels_of(arc.points));
        }
    }
    const picture_point match = smith_pixel_of(matched_point(inputs));
    // The marks first, so that no label covers one; the match has its own.
    for (const smith_network& network : networks) {
        for (const smith_network::arc& arc : network.arcs) {
            const picture_point end = smith_pixel_of(arc.points.back());
            // An arc ending within 6 pixels of the match gets no mark, as the Z1* cross stands
            // there: offsets of 3 and 4 pixels give a distance of 5 and are skipped.
            if (std::hypot(end.x - match.x, end.y - match.y) < 6.0) {
                continue;
            }
            draw_mark(screen, network_mark(network.number), rounded(end.x), rounded(end.y),
                      network_colour(network.number));
            space.taken.push_back(box_around(rounded(end.x), rounded(end.y), 4));
        }
    }
    draw_cross(screen, rounded(match.x), rounded(match.y), termination_colour, true);
    space.taken.push_back(box_around(rounded(match.x), rounded(match.y), 5));
    place_label(space, screen, rounded(match.x), rounded(match.y), "Z1*", termination_colour);
    for (const smith_network& network : networks) {
        for (const smith_network::arc& arc : network.arcs) {
            // The part that ends at the match is labelled half way along its arc.
            picture_point at = smith_pixel_of(arc.points.back());
            // Same 6 pixel limit as for the marks. Several networks end at the match, and labels
            // placed there would crowd around one point.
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
    // Five figures just fit: "14.123 to 14.456 MHz" is exactly 20 characters.
    return formatted("%.5g", hz / 1e6);
}

// A legend line: a sample of a dashed grid line, then what it is.
void dashed_entry(screen_buffer& screen, int y, int colour, dash_pattern dashes,
                  const std::string& text, int text_colour) {
    pen sample{colour, dashes, false, 0};
    pen_line(sample, screen, smith_legend_left, y, smith_legend_left + 24, y);
    write_text(screen, smith_legend_left + 30, y, text, text_colour, left_text, center_text);
}

// Works down the column with a running y, so an entry that grows pushes the later ones down. A
// network that was not designed takes 28 pixels instead of 16, for its extra line.
void draw_legend(screen_buffer& screen, const std::vector<smith_network>& networks,
                 const smith_chart_inputs& inputs) {
    int y = 56;
    for (const smith_network& network : networks) {
        const network_description& description = network_of(network.number);
        draw_line_sample(screen, network.number, smith_legend_left, y);
        write_text(screen, smith_legend_left + 30, y,
                   std::to_string(network.number) + " " + std::string(description.name),
                   network_colour(network.number), left_text, center_text);
        if (!network.drawn) {
            write_text(screen, smith_legend_left + 30, y + 12, "not designed",
                       network_colour(network.number), left_text, center_text);
            y += 12;
        }
        y += 16;
    }
    y += 4;
    for (const smith_network& network : networks) {
        graphics_state g;
        g.colour = network_dark_colour(network.number);
        // The dark samples share one row, each 4 pixels long with its start 6 further right:
        // network 1 covers offsets 0 to 4, network 2 covers 6 to 10. Up to network 4 they end at
        // 22, short of the text at 30.
        graphics_line(g, screen, smith_legend_left + 6 * (network.number - 1), y,
                      smith_legend_left + 6 * network.number - 2, y);
    }
    write_text(screen, smith_legend_left + 30, y, "Zin over", axis_colour, left_text, center_text);
    write_text(screen, smith_legend_left + 30, y + 12,
               band_mhz_text(inputs.band.start_hz) + " to " + band_mhz_text(inputs.band.stop_hz) +
                   " MHz",
               axis_colour, left_text, center_text);
    y += 32;
    draw_cross(screen, smith_legend_left + 12, y, termination_colour, false);
    write_text(screen, smith_legend_left + 30, y, "Z2 " + termination_text(inputs.match.z2),
               termination_colour, left_text, center_text);
    y += 16;
    draw_cross(screen, smith_legend_left + 12, y, termination_colour, true);
    write_text(screen, smith_legend_left + 30, y, "Z1* at F", termination_colour, left_text,
               center_text);
    y += 20;
    dashed_entry(screen, y, vswr_colour, {3, 3}, "VSWR 1.5, 2", vswr_colour);
    y += 16;
    // A Q that has no arc leaves this row blank; y advances either way, so the entries below keep
    // their place.
    if (has_q_arc(inputs.match.q_target)) {
        dashed_entry(screen, y, asked_q_colour, {5, 3},
                     "Q " + formatted("%g", inputs.match.q_target) + " asked", asked_q_colour);
    }
    y += 16;
    dashed_entry(screen, y, q_arc_colour, {5, 3}, "Q 1, 2, 5, 10", axis_colour);
    y += 28;
    write_text(screen, smith_legend_left, y, "Z / R0,", axis_colour, left_text, center_text);
    write_text(screen, smith_legend_left, y + 12,
               "R0 = Re Z1 = " + formatted("%g", inputs.match.z1.resistance_ohms), axis_colour,
               left_text, center_text);
    write_text(screen, smith_legend_left, y + 24, "paths at F from Z2", axis_colour, left_text,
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

// The result borrows the measured Z2 data by pointer, so that data must outlive it. Only slot 1,
// the load, is read; a measured Z1 enters the chart just through the source termination at F.
smith_chart_inputs smith_inputs_of(const design_report& report, const sweep_band& band) {
    const report_inputs& in = report.inputs;
    smith_chart_inputs inputs;
    inputs.match = {in.f_mhz, source_termination(in), load_termination(in), in.q_target};
    inputs.band = band;
    if (in.measured[1]) {
        inputs.measured_load = &in.measured[1]->network;
    }
    if (report.settings.losses) {
        inputs.losses =
            part_quality{report.settings.losses->inductor, report.settings.losses->capacitor};
    }
    return inputs;
}

// Keeps an entry for every network, undesigned ones included, because the legend lists those too.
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
    label_space space;
    // Reserves the whole legend column over the full height before anything is labelled; the grid
    // and the paths place their labels first, and the legend is drawn later without consulting
    // space.
    space.taken.push_back({smith_legend_left - 8, 0, screen_width - 1, screen_height - 1});
    draw_smith_grid(space, screen, inputs.match.q_target);
    const std::vector<smith_network> networks = smith_networks(inputs);
    draw_termination(space, screen, inputs);
    draw_network_paths(space, screen, networks, inputs);
    draw_legend(screen, networks, inputs);
    draw_title(screen, inputs);
}

// Returns the result of the PNG writer, which is also handed error for its message.
bool write_smith_chart(const smith_chart_inputs& inputs, const std::string& path,
                       std::string& error) {
    // A screen of its own: some 300 kB, kept off the stack.
    auto screen = std::make_unique<screen_buffer>();
    draw_smith_chart(inputs, *screen);
    return write_screen_png(*screen, path, error);
}
