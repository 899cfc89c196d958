// The graphics operations the calculator draws with, under the names and arguments of the
// classic PC graphics library: free functions over the current run's graphics state and screen
// (platform/run_state.h), drawing with platform/core/graphics_state.h.
//
// initgraph opens the display chosen by display_select (display.h). When it cannot open,
// initgraph returns quietly with a negative driver value, and the first graphics call after it
// writes the graphics error to standard output and ends the run with status 255 (throws
// program_end, see program_end.h). So does any graphics call of a run before initgraph.
#pragma once

#include "platform/core/graphics_state.h"
#include "platform/core/screen.h"

namespace vellaro {

// Driver selector value that asks initgraph to detect the adapter.
inline constexpr int graphics_detect = 0;

void initgraph(int* driver, int* mode, const char* driver_directory);
void closegraph();

void setcolor(int colour);
int getcolor();
void setfillstyle(int pattern, int colour);
// Filled rectangle, corners included, no outline; the current position does not move.
void bar(int left, int top, int right, int bottom);
// Origin moves to (left, top), current position to (0, 0). Clipping is never applied
// (clip is accepted for the call's shape): only the screen edges limit drawing.
void setviewport(int left, int top, int right, int bottom, int clip);

void moveto(int x, int y);
void moverel(int dx, int dy);
// Line from the current position to current position + (dx, dy), both end points included.
void linerel(int dx, int dy);
void lineto(int x, int y);
void line(int x1, int y1, int x2, int y2);
int getx();
int gety();

void circle(int x, int y, int radius);
// Degrees counter-clockwise from +x (90 is up), from start to end, through 0 when start > end.
void arc(int x, int y, int start_angle, int end_angle, int radius);

void settextjustify(int horizontal, int vertical);
// 8 x 8 characters, 8 px apart; only the set pixels are drawn.
void outtextxy(int x, int y, const char* text);

// The screen of the current run: what the user sees.
screen_buffer& the_screen();

} // namespace vellaro
