// The graphics operations over the screen model.
//
// Coordinates are viewport-relative ints; every computation is carried in 64 bits (128 where a
// slope is multiplied out), so any int is a valid argument and only the screen edges limit
// what is drawn. The current position saturates at the int limits instead of wrapping.
// Each primitive visits only the part of its shape that can fall on the screen, so huge
// coordinates cost no more than small ones.
#include "platform/graphics.h"

#include "platform/console.h"
#include "platform/display.h"
#include "platform/font_tables.h"
#include "platform/program_end.h"
#include "platform/screen.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <unistd.h>

namespace {

using coord = std::int64_t;
__extension__ typedef __int128 wide_coord;

constexpr int vga_driver = 9;
constexpr int vga_high_mode = 2; // 640 x 480, 16 colours
constexpr int no_adapter_found = -2;
constexpr int empty_fill = 0;
constexpr int solid_fill = 1;

struct graphics_state {
    bool initialised = false;
    // Set only by a successful display_open, so closegraph closes only what initgraph opened.
    bool display_is_open = false;
    int colour = 15;
    int fill_pattern = solid_fill;
    int fill_colour = 15;
    int origin_x = 0;
    int origin_y = 0;
    int cp_x = 0;
    int cp_y = 0;
    int justify_horizontal = left_text;
    int justify_vertical = top_text;
};

graphics_state state;

void write_all_stdout(const char* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t written = write(STDOUT_FILENO, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return; // nowhere left to report to; the exit status still tells
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Every operation but initgraph and closegraph starts here: drawing on a surface that never
// opened ends the run the way the graphics library did.
void require_initialised() {
    if (state.initialised) {
        return;
    }
    static const char message[] =
        "\r\nBGI Error: Graphics not initialized (use 'initgraph')\r\n\r\n";
    write_all_stdout(message, sizeof message - 1);
    throw program_end{255};
}

int saturate(coord value) {
    return static_cast<int>(std::clamp<coord>(value, INT_MIN, INT_MAX));
}

// Far-off coordinates are pinned just outside the screen, where screen_put_pixel drops them.
int to_screen_int(coord value) {
    return static_cast<int>(std::clamp<coord>(value, -1, std::max(screen_width, screen_height)));
}

void plot(coord x, coord y, int colour) {
    screen_put_pixel(the_screen(), to_screen_int(x), to_screen_int(y), colour);
}

coord screen_x(int x) {
    return coord{state.origin_x} + x;
}
coord screen_y(int y) {
    return coord{state.origin_y} + y;
}

wide_coord floor_div(wide_coord numerator, wide_coord positive_denominator) {
    wide_coord quotient = numerator / positive_denominator;
    if (numerator % positive_denominator != 0 && numerator < 0) {
        --quotient;
    }
    return quotient;
}

// One pixel per step along the major axis; the minor coordinate is the exact line's, rounded
// to nearest with halves going to the larger coordinate. The pixels depend only on the two end
// points, not on the drawing direction, so a line drawn back covers the same pixels.
// Both end points are drawn.
void draw_major_axis_line(coord major_a, coord minor_a, coord major_b, coord minor_b,
                          coord major_limit, bool major_is_x) {
    if (major_a > major_b) {
        std::swap(major_a, major_b);
        std::swap(minor_a, minor_b);
    }
    coord span = major_b - major_a;
    coord first = std::max<coord>(major_a, 0);
    coord last = std::min<coord>(major_b, major_limit - 1);
    for (coord major = first; major <= last; ++major) {
        coord minor = minor_a;
        if (span > 0) {
            wide_coord rise = wide_coord{2} * (major - major_a) * (minor_b - minor_a) + span;
            minor += static_cast<coord>(floor_div(rise, wide_coord{2} * span));
        }
        if (major_is_x) {
            plot(major, minor, state.colour);
        } else {
            plot(minor, major, state.colour);
        }
    }
}

void draw_line(coord x0, coord y0, coord x1, coord y1) {
    coord dx = x1 > x0 ? x1 - x0 : x0 - x1;
    coord dy = y1 > y0 ? y1 - y0 : y0 - y1;
    if (dx >= dy) {
        draw_major_axis_line(x0, y0, x1, y1, screen_width, true);
    } else {
        draw_major_axis_line(y0, x0, y1, x1, screen_height, false);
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

// Which angles of a circle are drawn, in whole degrees normalised to 0..359.
struct angle_range {
    bool full = true;
    int start = 0;
    int end = 0;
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
    return range;
}

// Angle of the offset (dx, dy) with y up, in degrees 0 <= a < 360. The axes and diagonals are
// exact; no other pixel lies exactly on a whole-degree ray, so floating point decides nothing
// at a range's end.
double offset_degrees(coord dx, coord dy) {
    if (dy == 0) {
        return dx >= 0 ? 0.0 : 180.0;
    }
    if (dx == 0) {
        return dy > 0 ? 90.0 : 270.0;
    }
    if (dx == dy || dx == -dy) {
        return dx > 0 ? (dy > 0 ? 45.0 : 315.0) : (dy > 0 ? 135.0 : 225.0);
    }
    double degrees =
        std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / std::numbers::pi;
    return degrees < 0 ? degrees + 360.0 : degrees;
}

bool angle_in_range(const angle_range& range, double degrees) {
    if (range.full) {
        return true;
    }
    if (range.start <= range.end) {
        return degrees >= range.start && degrees <= range.end;
    }
    return degrees >= range.start || degrees <= range.end; // through 0
}

struct circle_shape {
    coord centre_x = 0;
    coord centre_y = 0;
    angle_range range;
};

// (dx, dy) in screen orientation, y down.
void plot_circle_pixel(const circle_shape& shape, coord dx, coord dy) {
    if (angle_in_range(shape.range, offset_degrees(dx, -dy))) {
        plot(shape.centre_x + dx, shape.centre_y + dy, state.colour);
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

// Values of a for which centre + a or centre - a lies in 0..limit-1, within 0..a_max.
void plot_octant_span(const circle_shape& shape, coord radius_squared, coord a_max, coord centre,
                      coord limit, int sign) {
    coord low = sign > 0 ? -centre : centre - (limit - 1);
    coord high = sign > 0 ? limit - 1 - centre : centre;
    low = std::max<coord>(low, 0);
    high = std::min(high, a_max);
    for (coord a = low; a <= high; ++a) {
        plot_eight_ways(shape, a, rounded_sqrt(radius_squared - a * a));
    }
}

// Midpoint circle: in the octant from the top towards 45 degrees each column a takes the row
// nearest the true circle, b = round(sqrt(r^2 - a^2)); the other seven octants are its mirror
// images. An arc draws the subset of exactly these pixels, so arc(0, 360) is the circle.
void draw_circle_pixels(int x, int y, int radius, angle_range range) {
    if (radius < 0) {
        return;
    }
    circle_shape shape{screen_x(x), screen_y(y), range};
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
    plot_octant_span(shape, radius_squared, a_max, shape.centre_x, screen_width, +1);
    plot_octant_span(shape, radius_squared, a_max, shape.centre_x, screen_width, -1);
    plot_octant_span(shape, radius_squared, a_max, shape.centre_y, screen_height, +1);
    plot_octant_span(shape, radius_squared, a_max, shape.centre_y, screen_height, -1);
}

} // namespace

void graphics_reset_state() {
    bool display_is_open = state.display_is_open;
    state = graphics_state{};
    state.initialised = true;
    state.display_is_open = display_is_open;
}

void initgraph(int* driver, int* mode, const char* driver_directory) {
    (void)driver_directory; // no driver files: the display adapters are built in
    if (!state.display_is_open) {
        if (!display_open()) {
            state.initialised = false;
            *driver = no_adapter_found;
            return;
        }
        state.display_is_open = true;
    }
    *driver = vga_driver;
    *mode = vga_high_mode;
    screen_clear(the_screen());
    console_reset();
    graphics_reset_state();
}

void closegraph() {
    if (state.display_is_open) {
        display_close();
    }
    state.display_is_open = false;
    state.initialised = false;
}

void setcolor(int colour) {
    require_initialised();
    state.colour = colour;
}

int getcolor() {
    require_initialised();
    return state.colour;
}

void setfillstyle(int pattern, int colour) {
    require_initialised();
    state.fill_pattern = pattern;
    state.fill_colour = colour;
}

void bar(int left, int top, int right, int bottom) {
    require_initialised();
    // The empty pattern fills with the background; every other pattern is drawn solid.
    int colour = state.fill_pattern == empty_fill ? 0 : state.fill_colour;
    coord x_first = std::max<coord>(std::min(screen_x(left), screen_x(right)), 0);
    coord x_last = std::min<coord>(std::max(screen_x(left), screen_x(right)), screen_width - 1);
    coord y_first = std::max<coord>(std::min(screen_y(top), screen_y(bottom)), 0);
    coord y_last = std::min<coord>(std::max(screen_y(top), screen_y(bottom)), screen_height - 1);
    for (coord y = y_first; y <= y_last; ++y) {
        for (coord x = x_first; x <= x_last; ++x) {
            plot(x, y, colour);
        }
    }
}

void setviewport(int left, int top, int right, int bottom, int clip) {
    require_initialised();
    (void)right;
    (void)bottom;
    (void)clip; // never clipped: the screen edges are the only limit
    state.origin_x = left;
    state.origin_y = top;
    state.cp_x = 0;
    state.cp_y = 0;
}

void moveto(int x, int y) {
    require_initialised();
    state.cp_x = x;
    state.cp_y = y;
}

void moverel(int dx, int dy) {
    require_initialised();
    state.cp_x = saturate(coord{state.cp_x} + dx);
    state.cp_y = saturate(coord{state.cp_y} + dy);
}

void linerel(int dx, int dy) {
    require_initialised();
    int end_x = saturate(coord{state.cp_x} + dx);
    int end_y = saturate(coord{state.cp_y} + dy);
    draw_line(screen_x(state.cp_x), screen_y(state.cp_y), screen_x(end_x), screen_y(end_y));
    state.cp_x = end_x;
    state.cp_y = end_y;
}

void lineto(int x, int y) {
    require_initialised();
    draw_line(screen_x(state.cp_x), screen_y(state.cp_y), screen_x(x), screen_y(y));
    state.cp_x = x;
    state.cp_y = y;
}

void line(int x1, int y1, int x2, int y2) {
    require_initialised();
    draw_line(screen_x(x1), screen_y(y1), screen_x(x2), screen_y(y2));
}

int getx() {
    require_initialised();
    return state.cp_x;
}

int gety() {
    require_initialised();
    return state.cp_y;
}

void circle(int x, int y, int radius) {
    require_initialised();
    draw_circle_pixels(x, y, radius, angle_range{});
}

void arc(int x, int y, int start_angle, int end_angle, int radius) {
    require_initialised();
    draw_circle_pixels(x, y, radius, make_angle_range(start_angle, end_angle));
}

void settextjustify(int horizontal, int vertical) {
    require_initialised();
    state.justify_horizontal = horizontal;
    state.justify_vertical = vertical;
}

void outtextxy(int x, int y, const char* text) {
    require_initialised();
    constexpr int cell = 8;
    coord width = coord{cell} * static_cast<coord>(std::strlen(text));
    coord left = screen_x(x);
    if (state.justify_horizontal == center_text) {
        left -= width / 2;
    } else if (state.justify_horizontal == right_text) {
        left -= width;
    }
    coord top = screen_y(y);
    if (state.justify_vertical == center_text) {
        top -= cell / 2;
    } else if (state.justify_vertical == bottom_text) {
        top -= cell - 1;
    }
    for (coord cell_left = left; *text != '\0'; ++text, cell_left += cell) {
        const auto& glyph = font_8x8[static_cast<unsigned char>(*text)];
        for (int row = 0; row < cell; ++row) {
            for (int column = 0; column < cell; ++column) {
                if (glyph[static_cast<std::size_t>(row)] & (0x80 >> column)) {
                    plot(cell_left + column, top + row, state.colour);
                }
            }
        }
    }
}
