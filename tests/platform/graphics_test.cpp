/*
 * Checks the graphics calls by what they leave on the screen: the pixels are read back and
 * compared with listed sets, drawn pictures or a reference computed here by other means. The
 * Graphics fixture opens the graphics in a new run in memory before each test, so position,
 * colours, viewport and justification start from their defaults. The GraphicsOpen tests do without
 * it, because they are about an open that failed or never happened. Tests that loop over cases
 * clear the screen in between, since whatever an earlier case drew would count as part of the
 * next.
 */
#include "platform/graphics.h"

#include "platform/core/font_tables.h"
#include "platform/display.h"
#include "platform/program_end.h"
#include "platform/run_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>

using namespace vellaro;

namespace {

using pixel_set = std::set<std::pair<int, int>>;

// Scans the whole screen and drops the colour, so comparing the result for equality also catches
// stray pixels far from the shape.
pixel_set set_pixels() {
    pixel_set pixels;
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            if (screen_get_pixel(the_screen(), x, y) != 0) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

// The set pixels within `reach` of (cx, cy): a small shape needs no scan of the whole screen.
pixel_set set_pixels_around(int cx, int cy, int reach) {
    // The square has sides of 2 * reach + 1 pixels. Callers pass the radius plus one, so that a
    // pixel just outside the circle is still noticed.
    pixel_set pixels;
    for (int y = cy - reach; y <= cy + reach; ++y) {
        for (int x = cx - reach; x <= cx + reach; ++x) {
            if (screen_get_pixel(the_screen(), x, y) != 0) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

bool is_set(int x, int y) {
    return screen_get_pixel(the_screen(), x, y) != 0;
}

// A fresh run in memory with the graphics opened, as the calculator has them after initgraph.
void open_graphics_in_memory() {
    // The new run comes first, because it starts with the graphics closed; initgraph then opens
    // them and writes the driver and mode it chose into the two variables.
    display_use_memory({});
    int driver = graphics_detect;
    int mode = 0;
    initgraph(&driver, &mode, "");
}

class Graphics : public ::testing::Test {
  protected:
    void SetUp() override { open_graphics_in_memory(); }
};

TEST_F(Graphics, LinerelCoversBothEndsWithOnePixelPerMajorStepInEveryOctant) {
    struct step {
        int dx, dy;
    };
    // One step in each of the eight octants, then the four axis directions, two diagonals and a
    // line of no length.
    const step steps[] = {{10, 3},   {3, 10},  {-3, 10}, {-10, 3}, {-10, -3},
                          {-3, -10}, {3, -10}, {10, -3}, {7, 0},   {-7, 0},
                          {0, 7},    {0, -7},  {5, 5},   {-5, 5},  {0, 0}};
    for (step s : steps) {
        SCOPED_TRACE(std::to_string(s.dx) + "," + std::to_string(s.dy));
        screen_clear(the_screen());
        moveto(100, 100);
        linerel(s.dx, s.dy);
        EXPECT_EQ(getx(), 100 + s.dx);
        EXPECT_EQ(gety(), 100 + s.dy);
        EXPECT_TRUE(is_set(100, 100));
        EXPECT_TRUE(is_set(100 + s.dx, 100 + s.dy));
        pixel_set forward = set_pixels();
        // One pixel for each step of the longer axis plus the starting one: (10, 3) gives 11, (0,
        // 0) gives 1. More would mean doubled steps, fewer would mean gaps.
        EXPECT_EQ(forward.size(),
                  static_cast<std::size_t>(std::max(std::abs(s.dx), std::abs(s.dy)) + 1));
        // Drawn back from the far end, the line covers the same pixels.
        screen_clear(the_screen());
        line(100 + s.dx, 100 + s.dy, 100, 100);
        EXPECT_EQ(set_pixels(), forward);
    }
}

TEST_F(Graphics, LinePixelsRoundToTheNearestRowAndHalvesGoDown) {
    line(0, 0, 4, 2);
    // The slope is one half, so x = 1 lies at exactly 0.5 and x = 3 at 1.5; both go to the larger
    // y, 1 and 2, which is down on the screen.
    EXPECT_EQ(set_pixels(), (pixel_set{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}));
}

// The reference line: for each step of the major axis the exact minor coordinate, rounded to
// nearest with halves to the larger, computed afresh in 128 bits; only on-screen pixels.
__extension__ typedef __int128 wide;

pixel_set reference_line(long long x0, long long y0, long long x1, long long y1) {
    // a runs along the longer axis and b along the shorter one, with a tie going to x; the pixel
    // is turned back into x and y at the end of the loop.
    const bool major_is_x = std::llabs(x1 - x0) >= std::llabs(y1 - y0);
    long long a0 = major_is_x ? x0 : y0, b0 = major_is_x ? y0 : x0;
    long long a1 = major_is_x ? x1 : y1, b1 = major_is_x ? y1 : x1;
    // Ordering the ends lets the loop count upwards and makes the result the same for both drawing
    // directions.
    if (a0 > a1) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    const long long limit = major_is_x ? screen_width : screen_height;
    pixel_set pixels;
    // Only the on-screen part of the major axis is visited, so even a line between the int limits
    // takes no more steps than the screen is wide or high.
    for (long long a = std::max(a0, 0LL); a <= std::min(a1, limit - 1); ++a) {
        long long b = b0;
        // A line of no length has a zero denominator and keeps b0.
        if (a1 > a0) {
            // Adds one half before dividing, with everything doubled to stay in whole numbers. For
            // the line (0, 0) to (4, 2) at a = 1 this is (2 * 1 * 2 + 4) / 8 = 1. With ends at the
            // int limits both differences come near 2^32, so the doubled product needs more than
            // 64 bits.
            const wide numerator = wide{2} * (a - a0) * (b1 - b0) + (a1 - a0);
            const wide denominator = wide{2} * (a1 - a0);
            wide quotient = numerator / denominator;
            // Division cuts towards zero, but the rounding needs the floor. On (0, 0) to (4, -3)
            // at a = 1 the numerator is -2 and the denominator 8: the quotient 0 becomes -1, the
            // nearest row to -0.75.
            if (numerator % denominator != 0 && numerator < 0) {
                --quotient;
            }
            b += static_cast<long long>(quotient);
        }
        const long long x = major_is_x ? a : b, y = major_is_x ? b : a;
        // The loop limits cover the major axis only; the minor coordinate may still be off the
        // screen.
        if (x >= 0 && x < screen_width && y >= 0 && y < screen_height) {
            pixels.insert({static_cast<int>(x), static_cast<int>(y)});
        }
    }
    return pixels;
}

TEST_F(Graphics, LinePixelsAreTheExactLinesRoundedForAnyEndPoints) {
    // Short and long, every slope, ends far off the screen and at the int limits.
    std::srand(7);
    // Each reach gets every fourth line. The seed is fixed, so the sequence repeats from run to
    // run with the same C library.
    const int reaches[] = {8, 700, 100000, INT_MAX};
    for (int i = 0; i < 400; ++i) {
        const int reach = reaches[i % 4];
        const auto coordinate = [reach](int centre) {
            // A random value from -1000 to 1000 in thousandths of the reach: 500 with reach 8
            // gives 4. The product is formed in long long because 1000 * INT_MAX does not fit an
            // int, and the sum is clamped since adding the centre can pass the int limits too.
            const long long offset =
                static_cast<long long>(std::rand() % 2001 - 1000) * reach / 1000;
            return static_cast<int>(std::clamp<long long>(centre + offset, INT_MIN, INT_MAX));
        };
        // Every seventh line is horizontal. As 7 and 4 share no factor, these fall on all four
        // reaches. y1 may use y0 because it comes later in the same declaration.
        const int x0 = coordinate(320), y0 = coordinate(240), x1 = coordinate(320),
                  y1 = i % 7 == 0 ? y0 : coordinate(240);
        screen_clear(the_screen());
        line(x0, y0, x1, y1);
        ASSERT_EQ(set_pixels(), reference_line(x0, y0, x1, y1))
            << "line " << x0 << "," << y0 << " to " << x1 << "," << y1;
    }
}

TEST_F(Graphics, LinetoMovesTheCurrentPositionAndLineDoesNot) {
    moveto(10, 10);
    lineto(20, 12);
    EXPECT_EQ(getx(), 20);
    EXPECT_EQ(gety(), 12);
    line(0, 0, 5, 5);
    EXPECT_EQ(getx(), 20);
    EXPECT_EQ(gety(), 12);
    EXPECT_TRUE(is_set(10, 10));
    EXPECT_TRUE(is_set(20, 12));
}

TEST_F(Graphics, BarFillsCornersIncludedWithoutOutline) {
    // The drawing colour differs from the fill colour, so an outline in colour 4 would fail the
    // check for 9 below.
    setcolor(4);
    setfillstyle(1, 9);
    bar(10, 20, 13, 22);
    pixel_set expected;
    for (int y = 20; y <= 22; ++y) {
        for (int x = 10; x <= 13; ++x) {
            expected.insert({x, y});
            EXPECT_EQ(screen_get_pixel(the_screen(), x, y), 9);
        }
    }
    EXPECT_EQ(set_pixels(), expected);
}

TEST_F(Graphics, ViewportMovesTheOriginAndNeverClips) {
    // Moves away from (0, 0) first; otherwise the reset of the position by setviewport would not
    // show.
    moveto(5, 5);
    setviewport(199, 49, 638, 248, 0);
    EXPECT_EQ(getx(), 0);
    EXPECT_EQ(gety(), 0);
    line(0, 0, 0, 0);
    EXPECT_TRUE(is_set(199, 49));
    // Left of and below the viewport, still on the screen.
    setfillstyle(1, 2);
    // Coordinates count from the new origin: -10 + 199 = 189 and -10 + 49 = 39.
    bar(-10, -10, -9, -9);
    EXPECT_TRUE(is_set(189, 39));
    EXPECT_TRUE(is_set(190, 40));
    // Row 300 + 49 = 349 lies below the viewport's last row, 248, and must still be drawn.
    line(0, 300, 3, 300);
    EXPECT_TRUE(is_set(202, 349));
}

TEST_F(Graphics, DrawingAtTheIntLimitsDropsWhatIsOffScreenAndKeepsTheRest) {
    // The distance between these ends is 2^32 - 1, more than an int can hold, and yet the whole
    // row has to appear.
    line(INT_MIN, 0, INT_MAX, 0);
    for (int x = 0; x < screen_width; ++x) {
        ASSERT_TRUE(is_set(x, 0)) << x;
    }
    screen_clear(the_screen());

    // The diagonal through the whole int plane crosses the screen exactly on x == y.
    line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    pixel_set diagonal = set_pixels();
    // The screen is wider than high, so x == y leaves it at the bottom after one pixel per row.
    EXPECT_EQ(diagonal.size(), static_cast<std::size_t>(screen_height));
    EXPECT_TRUE(diagonal.count({0, 0}) && diagonal.count({479, 479}));
    screen_clear(the_screen());

    // Origin and coordinates at opposite limits meet just above the screen's corner.
    setviewport(INT_MAX, INT_MAX, 0, 0, 0);
    // INT_MAX + INT_MIN is -1, so the line runs from (-1, -1) to (9, 9) on the screen: eleven
    // pixels, the first of them off the screen.
    line(INT_MIN, INT_MIN, INT_MIN + 10, INT_MIN + 10);
    EXPECT_EQ(set_pixels().size(), 10u);
    EXPECT_TRUE(is_set(0, 0) && is_set(9, 9));
    // A fresh run brings the origin back to (0, 0) for the calls below.
    open_graphics_in_memory();

    // Far away: nothing lands, nothing breaks.
    circle(INT_MAX, INT_MIN, INT_MAX);
    circle(0, 0, INT_MAX);
    arc(INT_MIN, INT_MIN, 0, 90, INT_MAX);
    outtextxy(INT_MAX, INT_MAX, "far");
    settextjustify(right_text, bottom_text);
    outtextxy(INT_MIN, INT_MIN, "far");
    moveto(INT_MAX, INT_MAX);
    linerel(INT_MAX, INT_MAX);
    EXPECT_EQ(getx(), INT_MAX); // the position saturates rather than wraps
    // The first step takes the position from INT_MAX to -1; the second would pass the lower limit
    // and has to stop at INT_MIN.
    moverel(INT_MIN, INT_MIN);
    moverel(INT_MIN, INT_MIN);
    EXPECT_EQ(gety(), INT_MIN);
    EXPECT_TRUE(set_pixels().empty());

    // A huge circle whose top passes through the middle of the screen.
    circle(320, 240 + 1000000000, 1000000000);
    // The centre lies a thousand million rows further down, which puts the top at row 240. At the
    // screen's edges, 320 columns away, the circle has dropped by only 320 * 320 / 2000000000,
    // about 0.00005 of a row, so the row stays 240 across the whole width.
    EXPECT_TRUE(is_set(320, 240));
    EXPECT_FALSE(is_set(320, 239));
    EXPECT_TRUE(is_set(0, 240) && is_set(639, 240));

    setfillstyle(1, 5);
    // Filling has to be cut to the screen as well; a loop over the full int range would not end in
    // useful time.
    bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(set_pixels().size(), static_cast<std::size_t>(screen_width * screen_height));
}

// Rows of the picture from top to bottom, '#' for a set pixel.
std::string picture(int left, int top, int width, int height) {
    // Every row ends with a newline, as in the string literals of the tests, so a failure prints
    // both shapes as readable pictures.
    std::string rows;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            rows += is_set(x, y) ? '#' : '.';
        }
        rows += '\n';
    }
    return rows;
}

TEST_F(Graphics, SmallCirclesAreTheJunctionAndTerminalShapes) {
    circle(10, 10, 0);
    EXPECT_EQ(set_pixels(), (pixel_set{{10, 10}}));
    screen_clear(the_screen());
    circle(10, 10, 2);
    // The picture starts at centre minus radius, 10 - 2 = 8, and is 2 * 2 + 1 = 5 pixels wide and
    // high.
    EXPECT_EQ(picture(8, 8, 5, 5), ".###.\n"
                                   "#...#\n"
                                   "#...#\n"
                                   "#...#\n"
                                   ".###.\n");
    screen_clear(the_screen());
    circle(10, 10, 3);
    EXPECT_EQ(picture(7, 7, 7, 7), "..###..\n"
                                   ".#...#.\n"
                                   "#.....#\n"
                                   "#.....#\n"
                                   "#.....#\n"
                                   ".#...#.\n"
                                   "..###..\n");
}

TEST_F(Graphics, CircleIsRoundSymmetricAndClosed) {
    const int cx = 320, cy = 240;
    for (int radius : {1, 4, 10, 57, 200}) {
        SCOPED_TRACE(radius);
        screen_clear(the_screen());
        circle(cx, cy, radius);
        pixel_set pixels = set_pixels();
        EXPECT_TRUE(pixels.count({cx + radius, cy}) && pixels.count({cx - radius, cy}) &&
                    pixels.count({cx, cy + radius}) && pixels.count({cx, cy - radius}));
        for (auto [x, y] : pixels) {
            int dx = x - cx, dy = y - cy;
            // A circle rounded to the nearest row or column strays by at most half a pixel from
            // its radius; 0.6 leaves a little room.
            EXPECT_NEAR(std::hypot(dx, dy), radius, 0.6) << dx << "," << dy;
            // The mirror images left to right, top to bottom and across the diagonal together
            // imply all eight octants.
            EXPECT_TRUE(pixels.count({cx - dx, cy + dy}) && pixels.count({cx + dx, cy - dy}) &&
                        pixels.count({cx + dy, cy + dx}))
                << dx << "," << dy;
            // No gaps: every pixel has at least two neighbours on the ring.
            int neighbours = 0;
            for (int ny = -1; ny <= 1; ++ny) {
                for (int nx = -1; nx <= 1; ++nx) {
                    // The pixel itself, with nx and ny both 0, does not count as its own
                    // neighbour.
                    neighbours += (nx || ny) && pixels.count({x + nx, y + ny});
                }
            }
            EXPECT_GE(neighbours, 2) << dx << "," << dy;
        }
    }
}

TEST_F(Graphics, FullTurnArcIsTheCircle) {
    circle(100, 100, 37);
    pixel_set whole = set_pixels();
    // Each pair names the same direction twice but differs by 360, which means the full turn;
    // equal numbers, such as 45 and 45 in the sector test, mean that single direction.
    for (auto [start, end] : {std::pair{0, 360}, {90, 450}, {-180, 180}}) {
        screen_clear(the_screen());
        arc(100, 100, start, end, 37);
        EXPECT_EQ(set_pixels(), whole) << start << "->" << end;
    }
    // A range and the rest of the turn together cover the circle, sharing only their ends.
    screen_clear(the_screen());
    // Passes through 0 and covers 221 degrees; the next call draws the other 139. Both include the
    // pixels at 180 and 319 degrees.
    arc(100, 100, 319, 180, 37);
    arc(100, 100, 180, 319, 37);
    EXPECT_EQ(set_pixels(), whole);
}

TEST_F(Graphics, ArcKeepsExactlyTheSectorFromStartToEndCounterClockwise) {
    // Probe pixels of the radius-4 loops of a coil, by their angle (y up).
    struct probe {
        int degrees, dx, dy;
    };
    // dy counts down the screen, so 90 degrees is dy = -4. The pixel (4, 1) lies just below the
    // horizontal, at about 346 degrees.
    const probe probes[] = {{0, 4, 0},    {45, 3, -3},  {90, 0, -4}, {135, -3, -3}, {180, -4, 0},
                            {194, -4, 1}, {225, -3, 3}, {270, 0, 4}, {315, 3, 3},   {346, 4, 1}};
    struct arc_case {
        int start, end;
        const char* present; // one letter per probe: y drawn, n left out
    };
    // Read the letters against probes: 319 to 180 runs through 0, so 346, 0, 45, 90, 135 and 180
    // are drawn and 315 is not. Both ends belong to the arc. Angles outside 0 to 359 wrap, so -90
    // to 0 is the quarter from 270 on, and 450 to 540 is the one from 90 to 180.
    const arc_case cases[] = {
        {0, 90, "yyynnnnnnn"},    {90, 0, "ynyyyyyyyy"},    {45, 45, "nynnnnnnnn"},
        {319, 180, "yyyyynnnny"}, {319, 221, "yyyyyynnny"}, {0, 221, "yyyyyynnnn"},
        {229, 90, "yyynnnnyyy"},  {270, 131, "yyynnnnyyy"}, {-90, 0, "ynnnnnnyyy"},
        {450, 540, "nnyyynnnnn"}, {180, 360, "ynnnyyyyyy"},
    };
    const int cx = 50, cy = 50;
    for (const arc_case& c : cases) {
        screen_clear(the_screen());
        arc(cx, cy, c.start, c.end, 4);
        std::string drawn;
        for (const probe& p : probes) {
            drawn += is_set(cx + p.dx, cy + p.dy) ? 'y' : 'n';
        }
        EXPECT_EQ(drawn, c.present) << "arc " << c.start << "->" << c.end;
    }
}

// The reference: the angle of a pixel from the centre (y up), 0 for the centre itself, against
// the whole-degree range from start to end counter-clockwise.
bool reference_in_range(int dx, int dy_up, int start, int end) {
    // atan2 gives -180 to 180 degrees; the negative half is moved up by a full turn. For the
    // centre both arguments are zero and the angle is 0.
    double degrees = std::atan2(static_cast<double>(dy_up), static_cast<double>(dx)) * 180.0 / M_PI;
    if (degrees < 0) {
        degrees += 360.0;
    }
    // atan2 of the axes and diagonals is exact up to the last bit; the ends of a range are whole.
    degrees = std::abs(degrees - std::round(degrees)) < 1e-9 ? std::round(degrees) : degrees;
    // A tiny negative angle plus 360 can come out as 360 itself, which is the direction 0.
    if (degrees >= 360.0) {
        degrees -= 360.0;
    }
    // The remainder keeps the sign of its left side, so -30 % 360 is -30; adding 360 and reducing
    // again gives 330, and angles already in range are unchanged.
    start = (start % 360 + 360) % 360;
    end = (end % 360 + 360) % 360;
    // When start is the larger, the range passes through 0: from 319 to 180 an angle belongs if it
    // is at least 319 or at most 180.
    return start <= end ? degrees >= start && degrees <= end : degrees >= start || degrees <= end;
}

TEST_F(Graphics, ArcIsTheCirclesPixelsWhoseAngleLiesInTheRange) {
    const int cx = 320, cy = 240;
    for (int radius : {0, 1, 2, 3, 4, 7, 25, 150}) {
        screen_clear(the_screen());
        circle(cx, cy, radius);
        // The circle as drawn is the basis, so this test judges only which pixels the arc keeps;
        // the circle's own shape is checked in the tests above.
        const pixel_set whole = set_pixels_around(cx, cy, radius + 1);
        // Starts below 0 and beyond 360 are included, and the ends give spans from 1 to 359
        // degrees as well as the fixed directions 0 and 90.
        for (int start = -30; start < 400; start += 23) {
            for (int end : {start + 1, start + 44, start + 98, start + 181, start + 359, 0, 90}) {
                if (start % 360 == end % 360) {
                    continue; // the full turn and the single direction are tested above
                }
                screen_clear(the_screen());
                arc(cx, cy, start, end, radius);
                pixel_set expected;
                for (auto [x, y] : whole) {
                    // y grows downwards on the screen, so cy - y turns it into the upward
                    // coordinate the reference expects.
                    if (reference_in_range(x - cx, cy - y, start, end)) {
                        expected.insert({x, y});
                    }
                }
                ASSERT_EQ(set_pixels_around(cx, cy, radius + 1), expected)
                    << "radius " << radius << ", arc " << start << "->" << end;
            }
        }
    }
}

TEST_F(Graphics, ShapesAndTextLeaveTheCurrentPosition) {
    const std::function<void()> calls[] = {
        [] { circle(40, 40, 5); },      [] { arc(40, 40, 10, 200, 5); }, [] { bar(0, 0, 30, 30); },
        [] { outtextxy(0, 0, "L11"); }, [] { line(1, 2, 3, 4); },
    };
    for (const auto& call : calls) {
        // Set again before every call, so that one call moving the position cannot spoil the check
        // of the next.
        moveto(33, 44);
        call();
        EXPECT_EQ(getx(), 33);
        EXPECT_EQ(gety(), 44);
    }
}

// Whether the text's set pixels are exactly those of its glyphs with the first cell's
// top-left corner at (left, top), 8 px per character.
bool text_drawn_at(const std::string& text, int left, int top) {
    // Rebuilds the expected pixels from the font, with 0x80 as the leftmost column, and compares
    // them with the whole screen, so the text must be the only thing drawn.
    pixel_set expected;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto& glyph = font_8x8[static_cast<unsigned char>(text[i])];
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                if (glyph[static_cast<std::size_t>(row)] & (0x80 >> column)) {
                    expected.insert({left + 8 * static_cast<int>(i) + column, top + row});
                }
            }
        }
    }
    // Text made of blank glyphs would match an empty screen; the first condition refuses that.
    return !expected.empty() && set_pixels() == expected;
}

TEST_F(Graphics, TextCellsFollowTheJustification) {
    struct text_case {
        int horizontal, vertical, left, top; // for "C12" at (100, 50)
    };
    // "C12" is 24 pixels wide and 8 high. Centred it starts at 100 - 12 = 88 and 50 - 4 = 46,
    // right-justified at 100 - 24 = 76. Bottom text starts at 50 - 7 = 43, so its last row is row
    // 50 itself.
    const text_case cases[] = {
        {left_text, center_text, 100, 46}, {left_text, top_text, 100, 50},
        {left_text, bottom_text, 100, 43}, {center_text, center_text, 88, 46},
        {right_text, top_text, 76, 50},
    };
    for (const text_case& c : cases) {
        screen_clear(the_screen());
        settextjustify(c.horizontal, c.vertical);
        outtextxy(100, 50, "C12");
        EXPECT_TRUE(text_drawn_at("C12", c.left, c.top)) << c.horizontal << "," << c.vertical;
    }
}

TEST_F(Graphics, TextStartsLeftAndTopAndDrawsOnlySetPixelsRelativeToTheViewport) {
    // No justification has been set yet, so this shows the default: the given point is the
    // top-left corner.
    outtextxy(10, 10, "R1=");
    EXPECT_TRUE(text_drawn_at("R1=", 10, 10));

    setfillstyle(1, 1);
    // A background in colour 1 under the text, to show that the unset pixels of a glyph leave it
    // alone.
    bar(0, 100, 639, 120);
    setviewport(199, 49, 638, 248, 0);
    setcolor(3);
    settextjustify(left_text, center_text);
    // The origin moves the point to (199 + 112, 49 + 62) = (311, 111), and vertical centring
    // starts the cell four rows higher, at 107.
    outtextxy(112, 62, "L11");
    int text_pixels = 0;
    for (int y = 107; y <= 114; ++y) {
        for (int x = 311; x < 311 + 24; ++x) {
            int colour = screen_get_pixel(the_screen(), x, y);
            ASSERT_TRUE(colour == 1 || colour == 3) << x << "," << y;
            text_pixels += colour == 3;
        }
    }
    // Without this, text that was never drawn would pass, since the background alone satisfies the
    // loop.
    EXPECT_GT(text_pixels, 0);
    EXPECT_EQ(screen_get_pixel(the_screen(), 311, 106), 1); // rows y-4 .. y+3 only
    EXPECT_EQ(screen_get_pixel(the_screen(), 311, 115), 1);
}

// Captures what is written to a file descriptor while it lives.
class fd_capture {
  public:
    explicit fd_capture(int fd) : fd_(fd) {
        char name[] = "/tmp/vellaro-capture-XXXXXX";
        // mkstemp writes the real name into the array, which therefore cannot be a string
        // constant.
        file_ = mkstemp(name);
        // The name goes at once; the file lives on through its descriptor and disappears when that
        // is closed.
        unlink(name);
        // Pushes out what stdio still holds before the switch, or earlier output would end up in
        // the capture.
        fflush(nullptr);
        // Keeps the original destination open while fd_ points to the file.
        saved_ = dup(fd_);
        dup2(file_, fd_);
    }
    ~fd_capture() {
        restore();
        close(file_);
    }
    std::string text() {
        // Ends the capture: anything written to the descriptor after the first call of text goes
        // to its original destination.
        restore();
        std::string bytes;
        char block[256];
        // After dup2 both descriptors share one file position, which stands at the end of what was
        // written, so reading has to go back to the start.
        lseek(file_, 0, SEEK_SET);
        for (ssize_t count; (count = read(file_, block, sizeof block)) > 0;) {
            bytes.append(block, static_cast<std::size_t>(count));
        }
        return bytes;
    }

  private:
    void restore() {
        // saved_ of -1 marks that the descriptor has been given back, so the destructor can call
        // this again after text without harm.
        if (saved_ >= 0) {
            dup2(saved_, fd_);
            close(saved_);
            saved_ = -1;
        }
    }
    int fd_;
    int file_ = -1;
    int saved_ = -1;
};

int status_of(const std::function<void()>& call) {
    // The end of a run arrives as an exception carrying its status. A call that simply returns
    // gives -1, which cannot be mistaken for the 255 expected below.
    try {
        call();
    } catch (const program_end& end) {
        return end.status;
    }
    return -1;
}

// Compared byte for byte: the CR LF pairs and the blank lines around the message are part of it.
const std::string graphics_error =
    "\r\nBGI Error: Graphics not initialized (use 'initgraph')\r\n\r\n";

TEST(GraphicsOpen, FirstCallAfterAFailedOpenWritesTheGraphicsErrorAndEndsWith255) {
    // With no desktop and no driver named, no window can open, wherever the tests run.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    start_new_run();
    display_select(display_kind::window);
    fd_capture errors(STDERR_FILENO);
    fd_capture output(STDOUT_FILENO);
    int driver = graphics_detect;
    int mode = 0;
    initgraph(&driver, &mode, "c:\\tc\\bgi");
    EXPECT_EQ(driver, -2);

    // The statuses are stored and checked only after output.text() has given standard output back;
    // a failure message printed before that would vanish into the capture.
    int status = status_of([] { setcolor(8); });
    int status_again = status_of([] { getx(); });
    closegraph(); // nothing to close, nothing written
    // Exactly two messages, one for each refused call: the failed initgraph and closegraph write
    // nothing here. The reason for the failure goes to standard error instead.
    EXPECT_EQ(output.text(), graphics_error + graphics_error);
    EXPECT_EQ(status, 255);
    EXPECT_EQ(status_again, 255);
    const std::string reason = errors.text();
    // The first newline is also the last character, so the reason is a single line.
    EXPECT_TRUE(reason.starts_with("vellaro: ") && reason.ends_with("\r\n") &&
                reason.find('\n') == reason.size() - 1)
        << "one line saying why: " << reason;
}

// A run in memory is as fresh as a process: nothing of an earlier run opened its graphics.
TEST(GraphicsOpen, DrawingBeforeInitgraphEndsTheRunInMemoryToo) {
    // Opens the graphics and then starts another run, so a state carried over would let the line
    // be drawn.
    open_graphics_in_memory();
    display_use_memory({});
    EXPECT_EQ(status_of([] { line(0, 0, 10, 10); }), 255);
    EXPECT_EQ(display_memory_output(), graphics_error);
    EXPECT_TRUE(set_pixels().empty());
}

TEST_F(Graphics, InitgraphReportsVgaAndResetsScreenAndState) {
    // Everything is moved off its default first; otherwise a reset that did nothing would go
    // unnoticed.
    setcolor(4);
    setviewport(10, 10, 20, 20, 0);
    settextjustify(center_text, bottom_text);
    moveto(7, 7);
    line(0, 0, 5, 0);
    int driver = graphics_detect;
    int mode = 0;
    initgraph(&driver, &mode, "c:\\tc\\bgi");
    // Both variables are results as well: graphics_detect and 0 go in, 9 and 2 come out.
    EXPECT_EQ(driver, 9);
    EXPECT_EQ(mode, 2);
    EXPECT_TRUE(set_pixels().empty());
    EXPECT_EQ(getcolor(), 15);
    EXPECT_EQ(getx(), 0);
    EXPECT_EQ(gety(), 0);
    // One letter checks several resets together: its place shows the origin and the justification,
    // and its pixels show the drawing colour really in use, beyond what getcolor reports.
    outtextxy(0, 0, "A");
    EXPECT_TRUE(text_drawn_at("A", 0, 0)); // origin (0, 0), left/top text
    for (auto [x, y] : set_pixels()) {
        EXPECT_EQ(screen_get_pixel(the_screen(), x, y), 15);
    }
    closegraph();
}

} // namespace
