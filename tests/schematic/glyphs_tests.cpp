/*
 * Draws the schematic's glyphs one at a time on the fixture's cleared panel and checks the pixels
 * they leave and where the pen ends. A glyph starts at the current position, so each check calls
 * moveto first; the inductor and capacitor move the pen 44 pixels on, while the ground and the
 * shunt tap bring it back. Tests that loop over directions call SetUp again for a clean screen,
 * because drawn_pixels reads the whole screen. Expected shapes are built from a start point and a
 * unit step, so one formula serves all four directions.
 */
#include "schematic/glyphs.h"

#include "drawing_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace vellaro;

namespace {

struct direction_case {
    int direction;
    int dx; // unit step along the direction
    int dy;
};

// Screen rows grow downwards, so down is +1 in y and up is -1.
const std::vector<direction_case> four_directions = {{direction_right, 1, 0},
                                                     {direction_down, 0, 1},
                                                     {direction_left, -1, 0},
                                                     {direction_up, 0, -1}};

// Far enough from the viewport's edges for 44 pixels either way: x runs from 106 to 194 and y from
// 56 to 144, inside the 440 x 200 panel.
constexpr int start_x = 150;
constexpr int start_y = 100;

std::string describe(const direction_case& c) {
    return "direction " + std::to_string(c.direction);
}

// The expected picture of a capacitor: leads of 20, plates two pixels thick and nine wide,
// a one-pixel gap between them, as a set of viewport pixels.
pixel_set capacitor_pixels(int x, int y, int dx, int dy) {
    pixel_set expected;
    // The leads cover steps 0 to 20 and 24 to 44. Steps 21 and 23 are filled by the plates below,
    // and 22 stays black as the gap.
    for (int k = 0; k <= 44; ++k) {
        if (k <= 20 || k >= 24) {
            expected.insert({x + k * dx, y + k * dy});
        }
    }
    for (int k : {20, 21, 23, 24}) {
        for (int j = -4; j <= 4; ++j) {
            // Swapping dx and dy turns the step across the wire. Its sign can come out either way,
            // which does not matter because j runs evenly from -4 to 4.
            expected.insert({x + k * dx + j * dy, y + k * dy + j * dx});
        }
    }
    return expected;
}

} // namespace

using glyphs = panel_drawing;

TEST_F(glyphs, two_terminal_glyphs_end_44_pixels_along_their_direction) {
    for (auto draw : {draw_inductor, draw_capacitor}) {
        for (const direction_case& c : four_directions) {
            // The fixture ran SetUp only once for the whole test; running it again gives each
            // glyph a new screen, colour and viewport.
            SetUp();
            moveto(start_x, start_y);
            draw(c.direction);
            EXPECT_EQ(getx(), start_x + 44 * c.dx) << describe(c);
            EXPECT_EQ(gety(), start_y + 44 * c.dy) << describe(c);
        }
    }
}

TEST_F(glyphs, chained_on_the_bottom_wire_they_end_where_the_next_junction_is) {
    // 273 is the right edge of a terminal circle of radius 3 centred on 270, and 273 + 44 = 317.
    // The pen must stay on the wire's row, or the next piece would start off the wire.
    moveto(273, 120);
    draw_capacitor(direction_right);
    EXPECT_EQ(getx(), 317);
    EXPECT_EQ(gety(), 120);
    moveto(273, 30);
    draw_inductor(direction_right);
    EXPECT_EQ(getx(), 317);
    EXPECT_EQ(gety(), 30);
}

TEST_F(glyphs, capacitor_is_two_plates_across_the_wire_with_a_one_pixel_gap) {
    for (const direction_case& c : four_directions) {
        SetUp();
        moveto(start_x, start_y);
        draw_capacitor(c.direction);
        // The sets must be equal, so a stray pixel fails as well as a missing one.
        EXPECT_EQ(drawn_pixels(), capacitor_pixels(start_x, start_y, c.dx, c.dy)) << describe(c);
    }
}

TEST_F(glyphs, downward_capacitor_plates_sit_on_rows_20_21_and_23_24) {
    moveto(start_x, start_y);
    draw_capacitor(direction_down);
    // Fixed numbers here check the picture without the helper's formula. The columns 5 to either
    // side must be black, which limits the plates to nine pixels.
    for (int row : {20, 21, 23, 24}) {
        for (int x = start_x - 4; x <= start_x + 4; ++x) {
            EXPECT_EQ(colour_at(x, start_y + row), 7) << "row +" << row << " x " << x;
        }
        EXPECT_EQ(colour_at(start_x - 5, start_y + row), 0);
        EXPECT_EQ(colour_at(start_x + 5, start_y + row), 0);
    }
    for (int x = start_x - 5; x <= start_x + 5; ++x) {
        EXPECT_EQ(colour_at(x, start_y + 22), 0) << "gap at x " << x;
    }
}

TEST_F(glyphs, inductor_leads_and_coil_stay_within_four_pixels_of_the_wire) {
    for (const direction_case& c : four_directions) {
        SetUp();
        moveto(start_x, start_y);
        draw_inductor(c.direction);
        const pixel_set drawn = drawn_pixels();
        for (auto [x, y] : drawn) {
            // Turns a pixel into distance along the wire and distance across it. Going up, (152,
            // 90) is 10 along and -2 across. The sign of across depends on the direction, but the
            // limits are the same on both sides.
            const int along = (x - start_x) * c.dx + (y - start_y) * c.dy;
            const int across = (x - start_x) * c.dy + (y - start_y) * c.dx;
            EXPECT_TRUE(along >= 0 && along <= 44 && across >= -4 && across <= 4)
                << describe(c) << ": stray pixel at " << x << "," << y;
        }
        // Samples near both ends of each lead: the first runs from 0 to 9, the coil takes 26, and
        // the second runs from 35 to 44.
        for (int k : {0, 1, 8, 9, 35, 36, 43, 44}) {
            EXPECT_TRUE(drawn.contains({start_x + k * c.dx, start_y + k * c.dy}))
                << describe(c) << ": lead pixel " << k << " missing";
        }
    }
}

// Each loop is closed on one side of the wire and open on the other, which is what makes the
// overlapping circles read as turns. Going right, the loops open downwards; the open side turns
// with the direction.
TEST_F(glyphs, inductor_loops_open_on_the_same_side_of_the_wire) {
    for (const direction_case& c : four_directions) {
        SetUp();
        moveto(start_x, start_y);
        draw_inductor(c.direction);
        // A quarter turn of the step: right (1, 0) gives (0, 1), down; up (0, -1) gives (1, 0),
        // right.
        const int open_dx = -c.dy;
        const int open_dy = c.dx;
        for (int offset : {4, 10, 16, 22}) {
            // The loop centres are counted from the end of the 9-pixel lead. Going right, the
            // first is at (163, 100), so (163, 96) must be drawn and (163, 104) black.
            const int cx = start_x + (9 + offset) * c.dx;
            const int cy = start_y + (9 + offset) * c.dy;
            EXPECT_EQ(colour_at(cx - 4 * open_dx, cy - 4 * open_dy), 7)
                << describe(c) << ": loop at " << offset << " not closed";
            EXPECT_EQ(colour_at(cx + 4 * open_dx, cy + 4 * open_dy), 0)
                << describe(c) << ": loop at " << offset << " not open";
        }
    }
}

// The upward coil as its table row gives it, drawn with the graphics calls alone: lead, four
// arcs at 4, 10, 16 and 22 px up (49 -> 270, 49 -> 311 twice, 90 -> 311), lead.
void draw_upward_coil_by_hand(int x, int y) {
    moveto(x, y);
    linerel(0, -9);
    const int coil_y = y - 9;
    // Angles run counter-clockwise from the right, so 49 to 270 passes the top and the left and
    // leaves the right side open. It ends at the bottom of the loop, where the lead arrives.
    arc(x, coil_y - 4, 49, 270, 4);
    arc(x, coil_y - 10, 49, 311, 4);
    arc(x, coil_y - 16, 49, 311, 4);
    arc(x, coil_y - 22, 90, 311, 4);
    // The arcs leave the pen where the lead ended, so it must be moved to the top of the last
    // loop, 22 + 4 = 26 above. With both leads that makes 9 + 26 + 9 = 44.
    moveto(x, coil_y - 26);
    linerel(0, -9);
}

TEST_F(glyphs, inductor_upwards_and_with_an_unknown_direction_code_is_the_upward_coil) {
    draw_upward_coil_by_hand(start_x, start_y);
    const pixel_set upwards = drawn_pixels();
    // Two empty pictures would compare equal, so the reference must hold something before the
    // codes are tried.
    ASSERT_FALSE(upwards.empty());
    for (int code : {direction_up, 0, 5, -1, 99}) {
        SetUp();
        moveto(start_x, start_y);
        draw_inductor(code);
        EXPECT_EQ(drawn_pixels(), upwards) << "code " << code;
        EXPECT_EQ(getx(), start_x) << "code " << code;
        EXPECT_EQ(gety(), start_y - 44) << "code " << code;
    }
}

TEST_F(glyphs, glyphs_draw_in_the_current_colour_and_keep_it) {
    // Not the fixture's colour 7, so a glyph that selected the usual wire colour itself would be
    // noticed.
    setcolor(5);
    moveto(60, 40);
    draw_inductor(direction_right);
    draw_capacitor(direction_down);
    draw_shunt_capacitor_tap();
    draw_ground();
    EXPECT_EQ(getcolor(), 5);
    const pixel_set drawn = drawn_pixels();
    ASSERT_FALSE(drawn.empty());
    for (auto [x, y] : drawn) {
        ASSERT_EQ(colour_at(x, y), 5) << x << "," << y;
    }
}

TEST_F(glyphs, ground_is_a_two_row_bar_over_three_strokes_and_returns_to_its_start) {
    moveto(start_x, start_y);
    draw_ground();
    EXPECT_EQ(getx(), start_x);
    EXPECT_EQ(gety(), start_y);
    const pixel_set drawn = drawn_pixels();
    for (auto [x, y] : drawn) {
        EXPECT_TRUE(x >= start_x - 4 && x <= start_x + 4 && y >= start_y && y <= start_y + 5)
            << "stray pixel at " << x << "," << y;
    }
    for (int row : {0, 1}) {
        for (int x = start_x - 4; x <= start_x + 4; ++x) {
            EXPECT_TRUE(drawn.contains({x, start_y + row})) << "bar row +" << row << " x " << x;
        }
    }
    // The strokes run between the row under the bar and the bottom row, ends included.
    for (auto [x, row] :
         std::vector<std::pair<int, int>>{{-1, 1}, {-3, 5}, {-1, 5}, {1, 1}, {3, 1}, {1, 5}}) {
        // The points are three strokes, each going two columns left over four rows: (-1, 1) to
        // (-3, 5), (1, 1) to (-1, 5) and (3, 1) to (1, 5).
        EXPECT_TRUE(drawn.contains({start_x + x, start_y + row}))
            << "stroke end at x" << x << " row +" << row;
    }
    // Rows 0 and 1 belong to the bar and row 5 holds the stroke ends, so only the rows between are
    // counted.
    for (int row = 2; row <= 4; ++row) {
        const int in_row = static_cast<int>(std::count_if(
            drawn.begin(), drawn.end(), [&](const auto& p) { return p.second == start_y + row; }));
        EXPECT_EQ(in_row, 3) << "row +" << row << " should cross the three strokes once each";
    }
}

TEST_F(glyphs, shunt_tap_hangs_a_grounded_capacitor_from_a_junction_dot) {
    moveto(start_x, start_y);
    draw_shunt_capacitor_tap();
    EXPECT_EQ(getx(), start_x);
    EXPECT_EQ(gety(), start_y);

    // Only a part of the picture: the dot and the ground add pixels of their own, so the test asks
    // that these are contained, not that the sets are equal.
    pixel_set expected = capacitor_pixels(start_x, start_y, 0, 1);
    const pixel_set drawn = drawn_pixels();
    for (const auto& p : expected) {
        EXPECT_TRUE(drawn.contains(p)) << "capacitor pixel " << p.first << "," << p.second;
    }
    // Junction dot of radius 2, on the wire's level either side.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{-2, 0}, {2, 0}, {0, -2}}) {
        EXPECT_TRUE(drawn.contains({start_x + x, start_y + y})) << "dot at " << x << "," << y;
    }
    EXPECT_FALSE(drawn.contains({start_x, start_y - 3}));
    // Ground bar at the capacitor's far end, and nothing below the ground symbol.
    for (int x = start_x - 4; x <= start_x + 4; ++x) {
        EXPECT_TRUE(drawn.contains({x, start_y + 44}));
    }
    // The largest y is the lowest pixel: 44 for the capacitor and 5 more for the ground make 49.
    const int lowest = std::max_element(drawn.begin(), drawn.end(), [](auto& a, auto& b) {
                           return a.second < b.second;
                       })->second;
    EXPECT_EQ(lowest, start_y + 49);
}
