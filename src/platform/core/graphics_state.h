// The state of the classic graphics library between calls, and the drawing operations on it.
// Each run owns one graphics_state with its screen (platform/run_state.h); the classic functions
// of platform/graphics.h are thin over these. Nothing here checks whether the graphics were
// opened: that is the classic functions' first step.
#pragma once

#include "platform/core/screen.h"

namespace vellaro {

inline constexpr int left_text = 0;
inline constexpr int center_text = 1;
inline constexpr int right_text = 2;
inline constexpr int bottom_text = 0;
inline constexpr int top_text = 2;

inline constexpr int empty_fill = 0;
inline constexpr int solid_fill = 1;

// A fresh graphics_state is the library before initgraph; initgraph leaves it opened.
struct graphics_state {
    bool initialised = false;
    // Set only by a successful open of the display, so closegraph closes only what initgraph
    // opened.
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

// Coordinates are viewport-relative; the current position moves as the classic calls say.
void graphics_bar(const graphics_state& state, screen_buffer& screen, int left, int top, int right,
                  int bottom);
void graphics_set_viewport(graphics_state& state, int left, int top);
void graphics_move_relative(graphics_state& state, int dx, int dy);
void graphics_line_relative(graphics_state& state, screen_buffer& screen, int dx, int dy);
void graphics_line_to(graphics_state& state, screen_buffer& screen, int x, int y);
void graphics_line(const graphics_state& state, screen_buffer& screen, int x1, int y1, int x2,
                   int y2);
void graphics_circle(const graphics_state& state, screen_buffer& screen, int x, int y, int radius);
void graphics_arc(const graphics_state& state, screen_buffer& screen, int x, int y, int start_angle,
                  int end_angle, int radius);
void graphics_text(const graphics_state& state, screen_buffer& screen, int x, int y,
                   const char* text);

} // namespace vellaro
