// The graphics operations over the screen model.
//
// Coordinates are viewport-relative ints; every computation is carried in 64 bits (128 where a
// slope is multiplied out), so any int is a valid argument and only the screen edges limit
// what is drawn. The current position saturates at the int limits instead of wrapping.
// Each primitive visits only the part of its shape that can fall on the screen, so huge
// coordinates cost no more than small ones.
#include "platform/core/graphics_state.h"

#include "platform/core/font_tables.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace vellaro {

namespace {

using coord = std::int64_t;
__extension__ typedef __int128 wide_coord;

int saturate(coord value) {
    return static_cast<int>(std::clamp<coord>(value, INT_MIN, INT_MAX));
}

// Far-off coordinates are pinned just outside the screen, where screen_put_pixel drops them.
int to_screen_int(coord value) {
    return static_cast<int>(std::clamp<coord>(value, -1, std::max(screen_width, screen_height)));
}

void plot(screen_buffer& screen, coord x, coord y, int colour) {
    screen_put_pixel(screen, to_screen_int(x), to_screen_int(y), colour);
}

coord screen_x(const graphics_state& state, int x) {
    return coord{state.origin_x} + x;
}
coord screen_y(const graphics_state& state, int y) {
    return coord{state.origin_y} + y;
}

wide_coord floor_div(wide_coord numerator, wide_coord positive_denominator) {
    wide_coord quotient = numerator / positive_denominator;
    if (numerator % positive_denominator != 0 && numerator < 0) {
        --quotient;
    }
    return quotient;
}

// A line along one axis: a row or a column, written as one run.
void draw_axis_line(screen_buffer& screen, int colour, coord first, coord last, coord minor,
                    bool major_is_x) {
    if (major_is_x) {
        screen_fill_row(screen, to_screen_int(minor), static_cast<int>(first),
                        static_cast<int>(last), colour);
    } else {
        screen_fill_column(screen, to_screen_int(minor), static_cast<int>(first),
                           static_cast<int>(last), colour);
    }
}

// One pixel per step along the major axis; the minor coordinate is the exact line's, rounded
// to nearest with halves going to the larger coordinate:
//   minor = minor_a + floor((2 (major - major_a) (minor_b - minor_a) + span) / (2 span)).
// The pixels depend only on the two end points, not on the drawing direction, so a line drawn
// back covers the same pixels. Both end points are drawn.
void draw_major_axis_line(screen_buffer& screen, int colour, coord major_a, coord minor_a,
                          coord major_b, coord minor_b, coord major_limit, bool major_is_x) {
    if (major_a > major_b) {
        std::swap(major_a, major_b);
        std::swap(minor_a, minor_b);
    }
    const coord span = major_b - major_a;
    const coord first = std::max<coord>(major_a, 0);
    const coord last = std::min<coord>(major_b, major_limit - 1);
    if (first > last) {
        return;
    }
    if (minor_a == minor_b) {
        draw_axis_line(screen, colour, first, last, minor_a, major_is_x);
        return;
    }
    // The quotient divided out once at the first visible step, then carried: each step adds
    // 2 (minor_b - minor_a) to the numerator, at most one denominator, so the remainder moves
    // back into 0..denominator-1 by one correction. Every value fits in 64 bits.
    const coord denominator = 2 * span;
    const coord step = 2 * (minor_b - minor_a);
    const wide_coord start = wide_coord{2} * (first - major_a) * (minor_b - minor_a) + span;
    const wide_coord quotient = floor_div(start, denominator);
    coord minor = minor_a + static_cast<coord>(quotient);
    coord remainder = static_cast<coord>(start - quotient * denominator);
    for (coord major = first; major <= last; ++major) {
        if (major_is_x) {
            plot(screen, major, minor, colour);
        } else {
            plot(screen, minor, major, colour);
        }
        remainder += step;
        if (remainder >= denominator) {
            remainder -= denominator;
            ++minor;
        } else if (remainder < 0) {
            remainder += denominator;
            --minor;
        }
    }
}

void draw_line(screen_buffer& screen, int colour, coord x0, coord y0, coord x1, coord y1) {
    coord dx = x1 > x0 ? x1 - x0 : x0 - x1;
    coord dy = y1 > y0 ? y1 - y0 : y0 - y1;
    if (dx >= dy) {
        draw_major_axis_line(screen, colour, x0, y0, x1, y1, screen_width, true);
    } else {
        draw_major_axis_line(screen, colour, y0, x0, y1, x1, screen_height, false);
    }
}

coord integer_sqrt(coord value) {
    auto root = static_cast<coord>(std::sqrt(static_cast<double>(value)));
    while (root > 0 && root * root > value) {
        --root;
    }
    while ((root + 1) * (root + 1) <= value) {
        ++root;
    }
    return root;
}

// Nearest integer to sqrt(value); never a tie, since value is an integer.
coord rounded_sqrt(coord value) {
    coord root = integer_sqrt(value);
    return value - root * root > root ? root + 1 : root;
}

// sin x by its Taylor series, for 0 <= x <= pi / 2, to the last bit or so: evaluated while
// compiling, so a run calls no trigonometric function and maps none of the maths library's tables.
constexpr double taylor_sine(double x) {
    double term = x;
    double sum = x;
    for (int n = 1; n <= 12; ++n) {
        term *= -x * x / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    return sum;
}

constexpr std::array<double, 91> sine_of_whole_degrees = [] {
    std::array<double, 91> table{};
    for (int degrees = 0; degrees <= 90; ++degrees) {
        table[static_cast<std::size_t>(degrees)] = taylor_sine(degrees * std::numbers::pi / 180.0);
    }
    return table;
}();

// A direction at a whole number of degrees, as a vector of any positive length: the multiples
// of 45 exactly in integers, the others from the table. A pixel's side of the ray is the sign of
// a cross product, which no pixel off the axes and diagonals brings near zero, so the last bits
// of the sine do not decide a pixel.
struct ray {
    double x = 1;
    double y = 0;
    // 180 to 359 degrees; the sides of the +x axis are told apart before any cross product.
    bool lower_half = false;
};

ray ray_at(int degrees) {
    constexpr int exact[8][2] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                 {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    ray direction;
    direction.lower_half = degrees >= 180;
    if (degrees % 45 == 0) {
        direction.x = exact[degrees / 45][0];
        direction.y = exact[degrees / 45][1];
        return direction;
    }
    const auto within = static_cast<std::size_t>(degrees % 90);
    const double cosine = sine_of_whole_degrees[90 - within];
    const double sine = sine_of_whole_degrees[within];
    // The quadrant turns (cos, sin) of the angle within it by a multiple of 90 degrees.
    const double turned[4][2] = {
        {cosine, sine}, {-sine, cosine}, {-cosine, -sine}, {sine, -cosine}};
    direction.x = turned[degrees / 90][0];
    direction.y = turned[degrees / 90][1];
    return direction;
}

// Which angles of a circle are drawn, in whole degrees normalised to 0..359.
struct angle_range {
    bool full = true;
    int start = 0;
    int end = 0;
    ray start_ray;
    ray end_ray;
};

int normalised_degrees(int angle) {
    return (angle % 360 + 360) % 360;
}

angle_range make_angle_range(int start_angle, int end_angle) {
    angle_range range;
    range.start = normalised_degrees(start_angle);
    range.end = normalised_degrees(end_angle);
    // 0 to 360 (or any whole turn) is the whole circle; 90 to 90 is the one direction.
    range.full = start_angle != end_angle && range.start == range.end;
    range.start_ray = ray_at(range.start);
    range.end_ray = ray_at(range.end);
    return range;
}

// The angle of the offset (dx, dy), y up, in 0 <= a < 360, against a ray's: -1 before it, 0 on
// it, +1 after it. Within one half of the turn the cross product decides; no pixel off the axes
// and diagonals lies exactly on a whole-degree ray, and those are compared in exact integers.
int compare_to_ray(coord dx, coord dy, const ray& direction) {
    if (dx == 0 && dy == 0) {
        dx = 1; // the one pixel of radius 0 lies at angle 0
    }
    const bool lower_half = dy < 0 || (dy == 0 && dx < 0);
    if (lower_half != direction.lower_half) {
        return lower_half ? 1 : -1;
    }
    const double cross =
        static_cast<double>(dx) * direction.y - static_cast<double>(dy) * direction.x;
    return cross > 0 ? -1 : cross < 0 ? 1 : 0;
}

bool angle_in_range(const angle_range& range, coord dx, coord dy) {
    if (range.full) {
        return true;
    }
    const bool from_start = compare_to_ray(dx, dy, range.start_ray) >= 0;
    const bool to_end = compare_to_ray(dx, dy, range.end_ray) <= 0;
    if (range.start <= range.end) {
        return from_start && to_end;
    }
    return from_start || to_end; // through 0
}

struct circle_shape {
    screen_buffer* screen = nullptr;
    int colour = 0;
    coord centre_x = 0;
    coord centre_y = 0;
    angle_range range;
};

// (dx, dy) in screen orientation, y down.
void plot_circle_pixel(const circle_shape& shape, coord dx, coord dy) {
    if (angle_in_range(shape.range, dx, -dy)) {
        plot(*shape.screen, shape.centre_x + dx, shape.centre_y + dy, shape.colour);
    }
}

void plot_eight_ways(const circle_shape& shape, coord a, coord b) {
    plot_circle_pixel(shape, a, b);
    plot_circle_pixel(shape, a, -b);
    plot_circle_pixel(shape, -a, b);
    plot_circle_pixel(shape, -a, -b);
    plot_circle_pixel(shape, b, a);
    plot_circle_pixel(shape, b, -a);
    plot_circle_pixel(shape, -b, a);
    plot_circle_pixel(shape, -b, -a);
}

// Values of a, within 0..a_max, for which centre + a (sign +1) or centre - a (sign -1) lies in
// 0..limit-1; low > high when there are none.
struct a_span {
    coord low = 0;
    coord high = -1;
};

a_span octant_span(coord a_max, coord centre, coord limit, int sign) {
    const coord low = sign > 0 ? -centre : centre - (limit - 1);
    const coord high = sign > 0 ? limit - 1 - centre : centre;
    return {std::max<coord>(low, 0), std::min(high, a_max)};
}

// Each column a once, over the union of the spans: a circle on the screen lies in all four.
void plot_octant_spans(const circle_shape& shape, coord radius_squared,
                       std::array<a_span, 4> spans) {
    std::sort(spans.begin(), spans.end(),
              [](const a_span& left, const a_span& right) { return left.low < right.low; });
    coord next = 0; // every a below this is drawn
    for (const a_span& span : spans) {
        for (coord a = std::max(span.low, next); a <= span.high; ++a) {
            plot_eight_ways(shape, a, rounded_sqrt(radius_squared - a * a));
        }
        next = std::max(next, span.high + 1);
    }
}

// Midpoint circle: in the octant from the top towards 45 degrees each column a takes the row
// nearest the true circle, b = round(sqrt(r^2 - a^2)); the other seven octants are its mirror
// images. An arc draws the subset of exactly these pixels, so arc(0, 360) is the circle.
void draw_circle_pixels(const graphics_state& state, screen_buffer& screen, int x, int y,
                        int radius, angle_range range) {
    if (radius < 0) {
        return;
    }
    circle_shape shape{&screen, state.colour, screen_x(state, x), screen_y(state, y), range};
    coord r = radius;
    coord radius_squared = r * r;
    // The octant ends at the last column with a <= b. floor(r / sqrt 2) always qualifies; the
    // rounding of b can admit one more.
    coord a_max = integer_sqrt(radius_squared / 2);
    while ((a_max + 1) * (a_max + 1) <= radius_squared &&
           a_max + 1 <= rounded_sqrt(radius_squared - (a_max + 1) * (a_max + 1))) {
        ++a_max;
    }
    // The column a shows up at x = cx +- a and at y = cy +- a; only those on screen matter.
    plot_octant_spans(shape, radius_squared,
                      {octant_span(a_max, shape.centre_x, screen_width, +1),
                       octant_span(a_max, shape.centre_x, screen_width, -1),
                       octant_span(a_max, shape.centre_y, screen_height, +1),
                       octant_span(a_max, shape.centre_y, screen_height, -1)});
}

// One row of an 8 x 8 character: only its set pixels, bit 7 leftmost, each run of them as one
// row fill. A cell that lies wholly off the screen costs nothing.
void draw_set_runs(screen_buffer& screen, int colour, unsigned bits, coord cell_left, coord y) {
    if (bits == 0 || y < 0 || y >= screen_height || cell_left + 8 <= 0 ||
        cell_left >= screen_width) {
        return;
    }
    const int left = static_cast<int>(cell_left);
    for (int column = 0; column < 8;) {
        if ((bits & (0x80u >> column)) == 0) {
            ++column;
            continue;
        }
        const int run_start = column;
        while (column < 8 && (bits & (0x80u >> column)) != 0) {
            ++column;
        }
        screen_fill_row(screen, static_cast<int>(y), left + run_start, left + column - 1, colour);
    }
}

} // namespace

void graphics_bar(const graphics_state& state, screen_buffer& screen, int left, int top, int right,
                  int bottom) {
    // The empty pattern fills with the background; every other pattern is drawn solid.
    int colour = state.fill_pattern == empty_fill ? 0 : state.fill_colour;
    coord x_first = std::max<coord>(std::min(screen_x(state, left), screen_x(state, right)), 0);
    coord x_last =
        std::min<coord>(std::max(screen_x(state, left), screen_x(state, right)), screen_width - 1);
    coord y_first = std::max<coord>(std::min(screen_y(state, top), screen_y(state, bottom)), 0);
    coord y_last =
        std::min<coord>(std::max(screen_y(state, top), screen_y(state, bottom)), screen_height - 1);
    if (x_first > x_last) {
        return;
    }
    for (coord y = y_first; y <= y_last; ++y) {
        screen_fill_row(screen, static_cast<int>(y), static_cast<int>(x_first),
                        static_cast<int>(x_last), colour);
    }
}

void graphics_set_viewport(graphics_state& state, int left, int top) {
    state.origin_x = left;
    state.origin_y = top;
    state.cp_x = 0;
    state.cp_y = 0;
}

void graphics_move_relative(graphics_state& state, int dx, int dy) {
    state.cp_x = saturate(coord{state.cp_x} + dx);
    state.cp_y = saturate(coord{state.cp_y} + dy);
}

void graphics_line_relative(graphics_state& state, screen_buffer& screen, int dx, int dy) {
    int end_x = saturate(coord{state.cp_x} + dx);
    int end_y = saturate(coord{state.cp_y} + dy);
    draw_line(screen, state.colour, screen_x(state, state.cp_x), screen_y(state, state.cp_y),
              screen_x(state, end_x), screen_y(state, end_y));
    state.cp_x = end_x;
    state.cp_y = end_y;
}

void graphics_line_to(graphics_state& state, screen_buffer& screen, int x, int y) {
    draw_line(screen, state.colour, screen_x(state, state.cp_x), screen_y(state, state.cp_y),
              screen_x(state, x), screen_y(state, y));
    state.cp_x = x;
    state.cp_y = y;
}

void graphics_line(const graphics_state& state, screen_buffer& screen, int x1, int y1, int x2,
                   int y2) {
    draw_line(screen, state.colour, screen_x(state, x1), screen_y(state, y1), screen_x(state, x2),
              screen_y(state, y2));
}

void graphics_circle(const graphics_state& state, screen_buffer& screen, int x, int y, int radius) {
    draw_circle_pixels(state, screen, x, y, radius, angle_range{});
}

void graphics_arc(const graphics_state& state, screen_buffer& screen, int x, int y, int start_angle,
                  int end_angle, int radius) {
    draw_circle_pixels(state, screen, x, y, radius, make_angle_range(start_angle, end_angle));
}

void graphics_text(const graphics_state& state, screen_buffer& screen, int x, int y,
                   const char* text) {
    constexpr int cell = 8;
    coord width = coord{cell} * static_cast<coord>(std::strlen(text));
    coord left = screen_x(state, x);
    if (state.justify_horizontal == center_text) {
        left -= width / 2;
    } else if (state.justify_horizontal == right_text) {
        left -= width;
    }
    coord top = screen_y(state, y);
    if (state.justify_vertical == center_text) {
        top -= cell / 2;
    } else if (state.justify_vertical == bottom_text) {
        top -= cell - 1;
    }
    for (coord cell_left = left; *text != '\0'; ++text, cell_left += cell) {
        const auto& glyph = font_8x8[static_cast<unsigned char>(*text)];
        for (int row = 0; row < cell; ++row) {
            draw_set_runs(screen, state.colour, glyph[static_cast<std::size_t>(row)], cell_left,
                          top + row);
        }
    }
}

} // namespace vellaro
