// The Smith chart's frame: where a normalised impedance falls on the screen, the grid of an
// impedance chart, and labels placed clear of each other.
#pragma once

#include "app/picture_drawing.h"

#include <complex>
#include <string>
#include <vector>

namespace vellaro {

// The chart's circle on the screen; its legend takes the columns from smith_legend_left on.
inline constexpr int smith_centre_x = 226;
inline constexpr int smith_centre_y = 258;
inline constexpr int smith_radius = 200;
inline constexpr int smith_legend_left = 448;

inline constexpr int q_arc_colour = 1;
inline constexpr int asked_q_colour = 9;

// The pixel of an impedance normalised to R0: the centre plus the radius times the reflection
// coefficient (z - 1) / (z + 1), up the screen for a positive imaginary part. An open circuit
// (an infinite z) is the right end of the real axis.
picture_point smith_pixel_of(std::complex<double> z);
std::vector<picture_point> smith_pixels_of(const std::vector<std::complex<double>>& impedances);

// Impedances joined in order, one pixel wide.
void draw_impedances(screen_buffer& screen, const std::vector<std::complex<double>>& impedances,
                     int colour, dash_pattern dashes);

int rounded(double value);

struct label_box {
    int left, top, right, bottom;
};

// The chart's labels, placed one by one where they cover no label or mark placed before.
struct label_space {
    std::vector<label_box> taken;
};

label_box box_around(int x, int y, int half);

// The label beside (x, y), on a black ground, in the first of eight places around it that is
// clear and on the chart (the first of them when none is).
void place_label(label_space& space, screen_buffer& screen, int x, int y, const std::string& text,
                 int colour);

// A Q that is no ratio of a reactance to a resistance (not above 0) has no arc.
bool has_q_arc(double q);

// The unit circle; the circles of constant resistance and the arcs of constant reactance at 0.2,
// 0.5, 1, 2 and 5, labelled; the arcs of constant Q at 1, 2, 5 and 10 and the one asked for
// (brighter), labelled; the VSWR 1.5 and 2 circles.
void draw_smith_grid(label_space& space, screen_buffer& screen, double asked_q);

} // namespace vellaro
