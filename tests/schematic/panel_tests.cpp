/*
 * Draws the whole schematic before each test and compares it with tables of its labels, junctions
 * and terminal circles. The tables and colour_at use viewport coordinates; only the search for the
 * lowest pixel goes over the screen itself. Labels are checked bit by bit against the 8x8 font,
 * and the wires and shunt elements at chosen pixels. A change of layout therefore has to be made
 * in these tables too.
 */
#include "schematic/panel.h"

#include "drawing_fixture.h"
#include "platform/core/font_tables.h"

#include <cstring>
#include <string>
#include <vector>

using namespace vellaro;

namespace {

// x is the left edge of the first character and y the middle of the text: the cell's rows run from
// y - 4 to y + 3.
struct label_case {
    const char* text;
    int x;
    int y;
    int colour;
};

const std::vector<label_case> labels = {
    {"L11", 112, 42, 3},  {"C11", 96, 58, 3},   {"C12", 160, 58, 3},  {"C21", 328, 58, 3},
    {"L21", 290, 42, 3},  {"L22", 334, 42, 3},  {"L31", 85, 132, 3},  {"C31", 129, 132, 3},
    {"C32", 167, 148, 3}, {"C41", 285, 132, 3}, {"C42", 289, 148, 3}, {"L41", 353, 148, 3},
    {"R1=", 42, 30, 2},   {"=R2", 182, 30, 2},  {"R1=", 242, 30, 2},  {"=R2", 382, 30, 2},
    {"R1=", 41, 120, 2},  {"=R2", 185, 120, 2}, {"R1=", 241, 120, 2}, {"=R2", 383, 120, 2},
};

// Junctions of the shunt elements: P1..P6 in the order the circuits are drawn.
struct junction_case {
    const char* name;
    int x;
    int y;
};

const std::vector<junction_case> junctions = {{"P1", 90, 30},   {"P2", 154, 30},  {"P3", 322, 30},
                                              {"P4", 161, 120}, {"P5", 317, 120}, {"P6", 347, 120}};

struct terminal_case {
    int x;
    int y;
    int wire_side; // -1 the wire arrives from the left (r2 end), +1 it leaves to the right (r1)
};

const std::vector<terminal_case> terminals = {
    {70, 30, 1},  {174, 30, -1},  {270, 30, 1},  {374, 30, -1},
    {70, 120, 1}, {177, 120, -1}, {270, 120, 1}, {374, 120, -1},
};

bool glyph_bit(char c, int row, int column) {
    // The highest bit of a font row is its leftmost pixel. The cast keeps a character above 127
    // from becoming a negative index.
    return (font_8x8[static_cast<unsigned char>(c)][row] >> (7 - column)) & 1;
}

class schematic : public panel_drawing {
  protected:
    void SetUp() override {
        panel_drawing::SetUp();
        draw_schematic();
    }
};

} // namespace

TEST_F(schematic, labels_fill_their_8x8_cells_left_aligned_and_vertically_centred) {
    for (const label_case& l : labels) {
        const std::string where =
            std::string(l.text) + " at " + std::to_string(l.x) + "," + std::to_string(l.y);
        for (std::size_t i = 0; i < std::strlen(l.text); ++i) {
            for (int row = 0; row < 8; ++row) {
                for (int column = 0; column < 8; ++column) {
                    const int x = l.x + 8 * static_cast<int>(i) + column;
                    const int y = l.y - 4 + row;
                    // Works both ways: a set bit must have the label's colour, and a clear bit
                    // must not.
                    EXPECT_EQ(colour_at(x, y) == l.colour, glyph_bit(l.text[i], row, column))
                        << where << ": character " << i << " row " << row << " column " << column;
                }
            }
        }
    }
}

TEST_F(schematic, label_colours_appear_nowhere_but_in_the_labels) {
    // Counts the set bits of all the labels. Equal totals mean that no label pixel is overdrawn
    // and that neither label colour turns up elsewhere.
    int expected_label_pixels = 0;
    for (const label_case& l : labels) {
        for (const char* c = l.text; *c != '\0'; ++c) {
            for (int row = 0; row < 8; ++row) {
                for (int column = 0; column < 8; ++column) {
                    expected_label_pixels += glyph_bit(*c, row, column) ? 1 : 0;
                }
            }
        }
    }
    int label_pixels = 0;
    for (auto [x, y] : drawn_pixels()) {
        const int colour = colour_at(x, y);
        EXPECT_TRUE(colour == 2 || colour == 3 || colour == 7) << x << "," << y << " " << colour;
        label_pixels += (colour == 2 || colour == 3) ? 1 : 0;
    }
    EXPECT_EQ(label_pixels, expected_label_pixels);
}

TEST_F(schematic, every_junction_has_a_dot_and_a_grounded_shunt_element_below_it) {
    for (const junction_case& j : junctions) {
        EXPECT_EQ(colour_at(j.x, j.y - 2), 7) << j.name << " junction dot";
        EXPECT_EQ(colour_at(j.x, j.y - 3), 0) << j.name << " dot radius";
        // Nine pixels hold for either kind of element: the inductor's lead is 9 long and the
        // capacitor's 20.
        for (int y = j.y; y <= j.y + 9; ++y) {
            EXPECT_EQ(colour_at(j.x, y), 7) << j.name << " lead at y " << y;
        }
        for (int x = j.x - 4; x <= j.x + 4; ++x) {
            // The element is 44 long, so the bar of its ground starts 44 rows below the junction.
            EXPECT_EQ(colour_at(x, j.y + 44), 7) << j.name << " ground bar at x " << x;
        }
    }
}

TEST_F(schematic, wires_meet_the_terminal_circles_without_entering_them) {
    for (const terminal_case& t : terminals) {
        const std::string where = std::to_string(t.x) + "," + std::to_string(t.y);
        // The circles have radius 3, and wire_side points from the centre to the wire. For (70,
        // 30) with +1 the edge is at 73, the wire goes on at 74, the far edge is at 67, and 66 is
        // black.
        const int edge = t.x + 3 * t.wire_side;
        EXPECT_EQ(colour_at(edge, t.y), 7) << where << " circle edge";
        EXPECT_EQ(colour_at(edge + t.wire_side, t.y), 7) << where << " wire at the edge";
        EXPECT_EQ(colour_at(t.x - 3 * t.wire_side, t.y), 7) << where << " far edge";
        for (int x = t.x - 2; x <= t.x + 2; ++x) {
            EXPECT_EQ(colour_at(x, t.y), 0) << where << " inside the circle at x " << x;
        }
        EXPECT_EQ(colour_at(t.x - 4 * t.wire_side, t.y), 0) << where << " outside the circle";
    }
}

TEST_F(schematic, wire_of_the_pi_network_ends_at_171_beside_its_r2_terminal) {
    // From just right of junction P2 at 154 to the left edge of the circle centred on 174, which
    // is 174 - 3 = 171. Column 172 is already inside the circle.
    for (int x = 155; x <= 171; ++x) {
        EXPECT_EQ(colour_at(x, 30), 7) << x;
    }
    EXPECT_EQ(colour_at(172, 30), 0);
}

TEST_F(schematic, lowest_pixels_are_the_bottom_row_grounds_on_screen_row_218) {
    int lowest = -1;
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            if (screen_get_pixel(the_screen(), x, y) != 0) {
                // Rows are visited from the top down, so the last one stored is the lowest with a
                // pixel.
                lowest = y;
            }
        }
    }
    // The viewport starts at screen row 49, the wire is on row 120 in it, and the element with its
    // ground reaches 49 below that: 49 + 120 + 49 = 218. The checks below use viewport row 169,
    // the same row.
    EXPECT_EQ(lowest, 218);
    for (int x : {161, 317, 347}) {
        EXPECT_EQ(colour_at(x, 169), 0) << "between the strokes below " << x;
        EXPECT_EQ(colour_at(x - 1, 169), 7) << "stroke end below " << x;
    }
}

TEST_F(schematic, leaves_the_origin_current_and_green_selected) {
    // The pen and colour left behind are state that whatever draws next starts from, so they are
    // checked like the picture.
    EXPECT_EQ(getx(), 0);
    EXPECT_EQ(gety(), 0);
    EXPECT_EQ(getcolor(), 2);
}
