// A cleared screen with the panel's viewport current and light grey selected, as the calculator has
// it when the schematic is drawn, and helpers to read pixels back in viewport coordinates.
#pragma once

#include "platform/display.h"
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace vellaro {

inline constexpr int panel_origin_x = 199;
inline constexpr int panel_origin_y = 49;

// The calculator selects light grey before drawing the schematic.
inline constexpr int wire_colour = 7;

using pixel_set = std::set<std::pair<int, int>>;

class panel_drawing : public ::testing::Test {
  protected:
    void SetUp() override {
        display_use_memory({});
        int driver = graphics_detect;
        int mode = 0;
        initgraph(&driver, &mode, "");
        setviewport(panel_origin_x, panel_origin_y, 638, 248, 0);
        setcolor(wire_colour);
    }

    // Colour at a viewport position.
    static int colour_at(int x, int y) {
        return screen_get_pixel(the_screen(), x + panel_origin_x, y + panel_origin_y);
    }

    // Every non-black pixel, in viewport coordinates.
    static pixel_set drawn_pixels() {
        pixel_set drawn;
        for (int y = 0; y < screen_height; ++y) {
            for (int x = 0; x < screen_width; ++x) {
                if (screen_get_pixel(the_screen(), x, y) != 0) {
                    drawn.insert({x - panel_origin_x, y - panel_origin_y});
                }
            }
        }
        return drawn;
    }
};

} // namespace vellaro
