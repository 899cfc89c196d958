// The classic graphics calls, each checking first that the graphics were opened and then
// drawing with the current run's state.
#include "platform/graphics.h"

#include "platform/display.h"
#include "platform/output_streams.h"
#include "platform/program_end.h"
#include "platform/run_state.h"
#include "status/exit_status.h"

namespace vellaro {

namespace {

constexpr int vga_driver = 9;
constexpr int vga_high_mode = 2; // 640 x 480, 16 colours
constexpr int no_adapter_found = -2;

// Every operation but initgraph and closegraph starts here: drawing on a surface that never
// opened ends the run the way the graphics library did.
run_state& opened_run() {
    run_state& run = current_run();
    if (run.graphics.initialised) {
        return run;
    }
    try {
        stream_write_output("\r\nBGI Error: Graphics not initialized (use 'initgraph')\r\n\r\n");
    } catch (const program_end&) {
        // The message could not be written; the status still tells.
    }
    throw program_end{status_graphics_not_opened};
}

} // namespace

void initgraph(int* driver, int* mode, const char* driver_directory) {
    (void)driver_directory; // no driver files: the display adapters are built in
    run_state& run = current_run();
    if (!run.graphics.display_is_open) {
        if (!display_open()) {
            run.graphics.initialised = false;
            *driver = no_adapter_found;
            return;
        }
    }
    *driver = vga_driver;
    *mode = vga_high_mode;
    screen_clear(run.screen);
    run.console = console_model{};
    run.graphics = graphics_state{};
    run.graphics.initialised = true;
    run.graphics.display_is_open = true;
}

void closegraph() {
    run_state& run = current_run();
    if (run.graphics.display_is_open) {
        display_close();
    }
    run.graphics.display_is_open = false;
    run.graphics.initialised = false;
}

void setcolor(int colour) {
    opened_run().graphics.colour = colour;
}

int getcolor() {
    return opened_run().graphics.colour;
}

void setfillstyle(int pattern, int colour) {
    graphics_state& graphics = opened_run().graphics;
    graphics.fill_pattern = pattern;
    graphics.fill_colour = colour;
}

void bar(int left, int top, int right, int bottom) {
    run_state& run = opened_run();
    graphics_bar(run.graphics, run.screen, left, top, right, bottom);
}

void setviewport(int left, int top, int right, int bottom, int clip) {
    (void)right;
    (void)bottom;
    (void)clip; // never clipped: the screen edges are the only limit
    graphics_set_viewport(opened_run().graphics, left, top);
}

void moveto(int x, int y) {
    graphics_state& graphics = opened_run().graphics;
    graphics.cp_x = x;
    graphics.cp_y = y;
}

void moverel(int dx, int dy) {
    graphics_move_relative(opened_run().graphics, dx, dy);
}

void linerel(int dx, int dy) {
    run_state& run = opened_run();
    graphics_line_relative(run.graphics, run.screen, dx, dy);
}

void lineto(int x, int y) {
    run_state& run = opened_run();
    graphics_line_to(run.graphics, run.screen, x, y);
}

void line(int x1, int y1, int x2, int y2) {
    run_state& run = opened_run();
    graphics_line(run.graphics, run.screen, x1, y1, x2, y2);
}

int getx() {
    return opened_run().graphics.cp_x;
}

int gety() {
    return opened_run().graphics.cp_y;
}

void circle(int x, int y, int radius) {
    run_state& run = opened_run();
    graphics_circle(run.graphics, run.screen, x, y, radius);
}

void arc(int x, int y, int start_angle, int end_angle, int radius) {
    run_state& run = opened_run();
    graphics_arc(run.graphics, run.screen, x, y, start_angle, end_angle, radius);
}

void settextjustify(int horizontal, int vertical) {
    graphics_state& graphics = opened_run().graphics;
    graphics.justify_horizontal = horizontal;
    graphics.justify_vertical = vertical;
}

void outtextxy(int x, int y, const char* text) {
    run_state& run = opened_run();
    graphics_text(run.graphics, run.screen, x, y, text);
}

screen_buffer& the_screen() {
    return current_run().screen;
}

} // namespace vellaro
