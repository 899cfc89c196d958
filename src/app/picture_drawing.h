// What the report's pictures (the band plot, the Smith chart) draw with, over the program's own
// graphics operations and palette: the networks' colours, line styles and marks, text, and lines
// in dashes that run on along a curve.
#pragma once

#include "calc/terminations.h"
#include "platform/core/graphics_state.h"
#include "platform/core/screen.h"

#include <span>
#include <string>

namespace vellaro {

inline constexpr int grid_colour = 8;
inline constexpr int axis_colour = 7;
inline constexpr int title_colour = 15;
inline constexpr int marker_colour = 15;
inline constexpr int vswr_colour = 12;

// Network 1 to 4: a bright colour each, and the dark one of the same hue for what is drawn
// quieter (the band on the Smith chart).
int network_colour(int number);
int network_dark_colour(int number);

// Where curves coincide, each network still shows: its own dashes and its own mark.
enum class mark_shape { circle, square, triangle, diamond };
mark_shape network_mark(int number);

struct dash_pattern {
    int on = 0; // pixels drawn, then `off` left out; 0: a solid line
    int off = 0;
};
dash_pattern network_dashes(int number);

// A pen that draws lines in one colour and dash pattern, the pattern running on from one line to
// the next, so a curve of many short lines is dashed as a whole.
struct pen {
    int colour = 15;
    dash_pattern dashes;
    bool wide = false; // two pixels across
    int travelled = 0; // pixels along the curve so far
};

struct picture_point {
    double x = 0.0;
    double y = 0.0;
};

void pen_line(pen& p, screen_buffer& screen, int x1, int y1, int x2, int y2);
// The points joined in order, each rounded to its pixel.
void pen_polyline(pen& p, screen_buffer& screen, std::span<const picture_point> points);

// A mark of about 7 x 7 pixels centred on (x, y).
void draw_mark(screen_buffer& screen, mark_shape shape, int x, int y, int colour);

// 8 x 8 characters justified as the graphics operations justify them.
void write_text(screen_buffer& screen, int x, int y, const std::string& text, int colour,
                int horizontal, int vertical);

// The legend's sample of a network's line: its dashes and its mark, 24 pixels long from (x, y).
void draw_line_sample(screen_buffer& screen, int number, int x, int y);

// "coils Qu 100, capacitors Qu 500" for the parts that have a finite unloaded Q; empty for none.
std::string losses_text(double inductor_q, double capacitor_q);

// A termination as the pictures' titles write it: "50", "35-j20".
std::string termination_text(const termination& z);

} // namespace vellaro
