/*
 * Draws the lines, marks and labels of up to four numbered networks into a screen_buffer and
 * formats two short texts about them. A network's number selects its colours, mark and dash
 * pattern through one shared index, so these stay matched. Lines go through pen_line, which cuts
 * them into dashes and carries the pattern's position in the caller's pen from one call to the
 * next. Every drawing call starts from a fresh graphics_state, so no setting leaks between calls.
 */
#include "app/picture_drawing.h"

#include "app/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace vellaro {

namespace {

// The dark table must keep this order: each entry there is the bright one minus 8 (11 and 3, 10
// and 2).
constexpr std::array<int, 4> bright_colours{11, 10, 14, 13};
constexpr std::array<int, 4> dark_colours{3, 2, 6, 5};

// Numbers outside 1 to 4 take the nearest style: 0 gives index 0, 7 gives index 3.
std::size_t index_of(int number) {
    return static_cast<std::size_t>(std::clamp(number, 1, 4) - 1);
}

void line_in(screen_buffer& screen, int colour, int x1, int y1, int x2, int y2) {
    graphics_state g;
    g.colour = colour;
    graphics_line(g, screen, x1, y1, x2, y2);
}

// One stretch of a pen's line, with its second pixel row or column when it is wide.
void stroke(const pen& p, screen_buffer& screen, int x1, int y1, int x2, int y2) {
    line_in(screen, p.colour, x1, y1, x2, y2);
    if (p.wide) {
        // The second line is offset across the main direction, since an offset along it would
        // mostly cover the same pixels.
        const bool flat = std::abs(x2 - x1) >= std::abs(y2 - y1);
        line_in(screen, p.colour, x1 + (flat ? 0 : 1), y1 + (flat ? 1 : 0), x2 + (flat ? 0 : 1),
                y2 + (flat ? 1 : 0));
    }
}

} // namespace

int network_colour(int number) {
    return bright_colours[index_of(number)];
}

int network_dark_colour(int number) {
    return dark_colours[index_of(number)];
}

mark_shape network_mark(int number) {
    constexpr std::array<mark_shape, 4> marks{mark_shape::circle, mark_shape::square,
                                              mark_shape::triangle, mark_shape::diamond};
    return marks[index_of(number)];
}

dash_pattern network_dashes(int number) {
    constexpr std::array<dash_pattern, 4> dashes{{{0, 0}, {9, 4}, {4, 4}, {2, 3}}};
    return dashes[index_of(number)];
}

void pen_line(pen& p, screen_buffer& screen, int x1, int y1, int x2, int y2) {
    const int length = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    // A pattern without an on part means solid; leaving here also keeps {0, 0} from giving a
    // period of zero below.
    if (p.dashes.on <= 0) {
        stroke(p, screen, x1, y1, x2, y2);
        p.travelled += length;
        return;
    }
    const int period = p.dashes.on + p.dashes.off;
    const auto at = [&](int step, int a, int b) {
        // The max avoids dividing by zero when both ends are the same pixel.
        return a + static_cast<int>(std::lround(double(b - a) * step / std::max(length, 1)));
    };
    // The line's pixels 0 to length, in runs of the pattern's on part.
    for (int step = 0; step <= length;) {
        // With dashes {9, 4} and travelled 0, a length of 24 draws steps 0 to 8 and 13 to 21; the
        // next line starts at phase 24 % 13 = 11, inside the gap.
        const int phase = (p.travelled + step) % period;
        if (phase >= p.dashes.on) {
            step += period - phase;
            continue;
        }
        const int end = std::min(length, step + p.dashes.on - phase - 1);
        stroke(p, screen, at(step, x1, x2), at(step, y1, y2), at(end, x1, x2), at(end, y1, y2));
        step = end + 1;
    }
    // Adds length, not length + 1, because the last pixel is also the first of the next joined
    // line.
    p.travelled += length;
}

void pen_polyline(pen& p, screen_buffer& screen, std::span<const picture_point> points) {
    // Fewer than two points draw nothing.
    for (std::size_t i = 1; i < points.size(); ++i) {
        pen_line(p, screen, static_cast<int>(std::lround(points[i - 1].x)),
                 static_cast<int>(std::lround(points[i - 1].y)),
                 static_cast<int>(std::lround(points[i].x)),
                 static_cast<int>(std::lround(points[i].y)));
    }
}

void draw_mark(screen_buffer& screen, mark_shape shape, int x, int y, int colour) {
    graphics_state g;
    g.colour = colour;
    switch (shape) {
    case mark_shape::circle:
        graphics_circle(g, screen, x, y, 3);
        graphics_circle(g, screen, x, y, 2);
        break;
    case mark_shape::square:
        for (int d = 2; d <= 3; ++d) {
            graphics_line(g, screen, x - d, y - d, x + d, y - d);
            graphics_line(g, screen, x + d, y - d, x + d, y + d);
            graphics_line(g, screen, x + d, y + d, x - d, y + d);
            graphics_line(g, screen, x - d, y + d, x - d, y - d);
        }
        break;
    case mark_shape::triangle:
        for (int row = -3; row <= 3; ++row) {
            // Integer division gives half widths 0, 0, 1, 1, 2, 2, 3, with the tip at y - 3.
            const int half = (row + 3) / 2;
            graphics_line(g, screen, x - half, y + row, x + half, y + row);
        }
        break;
    case mark_shape::diamond:
        for (int row = -3; row <= 3; ++row) {
            const int half = 3 - std::abs(row);
            graphics_line(g, screen, x - half, y + row, x + half, y + row);
        }
        break;
    }
}

void write_text(screen_buffer& screen, int x, int y, const std::string& text, int colour,
                int horizontal, int vertical) {
    graphics_state g;
    g.colour = colour;
    g.justify_horizontal = horizontal;
    g.justify_vertical = vertical;
    graphics_text(g, screen, x, y, text.c_str());
}

void draw_line_sample(screen_buffer& screen, int number, int x, int y) {
    pen p{network_colour(number), network_dashes(number), true, 0};
    pen_line(p, screen, x, y, x + 24, y);
    // Drawn after the line so that the mark lies on top, at its middle.
    draw_mark(screen, network_mark(number), x + 12, y, network_colour(number));
}

std::string losses_text(double inductor_q, double capacitor_q) {
    std::string text;
    // A Q that is not finite is left out; when both are, the text is empty.
    if (std::isfinite(inductor_q)) {
        text = "coils Qu " + formatted("%g", inductor_q);
    }
    if (std::isfinite(capacitor_q)) {
        text += (text.empty() ? "" : ", ") + std::string("capacitors Qu ") +
                formatted("%g", capacitor_q);
    }
    return text;
}

std::string termination_text(const termination& z) {
    if (is_pure_resistance(z)) {
        return formatted("%g", z.resistance_ohms);
    }
    // The sign goes before the j, so the magnitude is printed without its own: 50 and -25 give
    // "50-j25".
    return formatted("%g", z.resistance_ohms) + (z.reactance_ohms < 0 ? "-j" : "+j") +
           formatted("%g", std::abs(z.reactance_ohms));
}

} // namespace vellaro
