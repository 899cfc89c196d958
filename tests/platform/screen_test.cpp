/*
 * Checks that the drawing functions clip to the screen, keep the low four bits of a colour and
 * count changes. A new screen_buffer starts with every pixel 0 and generation 0. In these tests a
 * call adds one to generation if it alters at least one pixel, however many it alters, and adds
 * nothing otherwise. Most tests therefore look at the pixels and at generation together, since a
 * needless count leaves no trace in the picture.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <climits>

using namespace vellaro;

namespace {

TEST(Screen, PutPixelBumpsGenerationOnlyWhenThePixelChanges) {
    screen_buffer screen;
    screen_put_pixel(screen, 10, 20, 4);
    EXPECT_EQ(screen_get_pixel(screen, 10, 20), 4);
    EXPECT_EQ(screen.generation, 1u);
    screen_put_pixel(screen, 10, 20, 4);
    EXPECT_EQ(screen.generation, 1u);
    screen_put_pixel(screen, 10, 20, 5);
    EXPECT_EQ(screen.generation, 2u);
}

TEST(Screen, ColourKeepsOnlyThePaletteBits) {
    screen_buffer screen;
    // 17 is 0x11, whose low four bits are 1; -1 has all bits set and gives 15.
    screen_put_pixel(screen, 0, 0, 17);
    screen_put_pixel(screen, 1, 0, -1);
    EXPECT_EQ(screen_get_pixel(screen, 0, 0), 1);
    EXPECT_EQ(screen_get_pixel(screen, 1, 0), 15);
}

TEST(Screen, PixelsOutsideAreDroppedAndReadAsZero) {
    struct point {
        int x, y;
    };
    // The extreme values would overflow if a pixel's index were worked out before its coordinates
    // were checked.
    const point outside[] = {
        {-1, 0},           {screen_width, 0}, {0, -1}, {0, screen_height}, {INT_MIN, INT_MIN},
        {INT_MAX, INT_MAX}};
    screen_buffer screen;
    for (point p : outside) {
        screen_put_pixel(screen, p.x, p.y, 7);
        EXPECT_EQ(screen_get_pixel(screen, p.x, p.y), 0) << p.x << "," << p.y;
    }
    EXPECT_EQ(screen.generation, 0u);
    // The whole buffer is searched because a stray write can land inside it: x = 640 on row 0 has
    // index 640, which is the first pixel of row 1.
    for (auto pixel : screen.pixels) {
        ASSERT_EQ(pixel, 0);
    }
    // The corners are inside.
    screen_put_pixel(screen, screen_width - 1, screen_height - 1, 3);
    // Pixels are stored row after row, so the bottom right corner is the last element, 479 * 640 +
    // 639.
    EXPECT_EQ(screen.pixels.back(), 3);
}

TEST(Screen, ClearBlanksAndCountsAsAChangeOnlyWhenSomethingWasSet) {
    screen_buffer screen;
    screen_clear(screen);
    EXPECT_EQ(screen.generation, 0u);
    screen_put_pixel(screen, 639, 479, 9);
    screen_clear(screen);
    EXPECT_EQ(screen_get_pixel(screen, 639, 479), 0);
    // One for the pixel and one for the clear that removed it; the clear of the blank screen added
    // none.
    EXPECT_EQ(screen.generation, 2u);
}

TEST(Screen, FillRowClipsToTheScreenAndCountsOneChangePerCall) {
    screen_buffer screen;
    screen_fill_row(screen, 5, 700, -10, 3); // either order, far past both edges
    EXPECT_EQ(screen.generation, 1u);
    for (int x = 0; x < screen_width; ++x) {
        ASSERT_EQ(screen_get_pixel(screen, x, 5), 3) << x;
    }
    EXPECT_EQ(screen_get_pixel(screen, 0, 4), 0);
    EXPECT_EQ(screen_get_pixel(screen, 0, 6), 0);
    screen_fill_row(screen, 5, 0, 639, 3);
    EXPECT_EQ(screen.generation, 1u) << "nothing changed";
    // Both ends of a span are included, so 100 to 100 is one pixel. The colour is cut to four bits
    // before it is compared with what is there.
    screen_fill_row(screen, 5, 100, 100, 19);
    EXPECT_EQ(screen_get_pixel(screen, 100, 5), 3);
    EXPECT_EQ(screen_get_pixel(screen, 101, 5), 3);
    EXPECT_EQ(screen.generation, 1u) << "19 is colour 3 in the palette's four bits";
    for (int y : {-1, screen_height, INT_MIN, INT_MAX}) {
        screen_fill_row(screen, y, INT_MIN, INT_MAX, 9);
    }
    // These spans lie wholly beside the screen. Clamping each end by itself would turn INT_MIN to
    // -1 into 0 to 0 and paint the first pixel of the row.
    screen_fill_row(screen, 7, INT_MIN, -1, 9);
    screen_fill_row(screen, 7, screen_width, INT_MAX, 9);
    EXPECT_EQ(screen.generation, 1u);
}

TEST(Screen, FillColumnClipsToTheScreenAndCountsOneChangePerCall) {
    screen_buffer screen;
    screen_fill_column(screen, 5, 500, -10, 3); // either order, past both edges
    EXPECT_EQ(screen.generation, 1u);
    for (int y = 0; y < screen_height; ++y) {
        ASSERT_EQ(screen_get_pixel(screen, 5, y), 3) << y;
    }
    EXPECT_EQ(screen_get_pixel(screen, 4, 0), 0);
    EXPECT_EQ(screen_get_pixel(screen, 6, 0), 0);
    screen_fill_column(screen, 5, 10, 20, 19);
    EXPECT_EQ(screen.generation, 1u) << "19 is colour 3: nothing changed";
    // Rows 10, 11 and 12 are painted, both ends included; rows 9 and 13 show that the fill stops
    // there.
    screen_fill_column(screen, 7, 10, 12, 9);
    EXPECT_EQ(screen.generation, 2u);
    EXPECT_EQ(screen_get_pixel(screen, 7, 9), 0);
    EXPECT_EQ(screen_get_pixel(screen, 7, 12), 9);
    EXPECT_EQ(screen_get_pixel(screen, 7, 13), 0);
    for (int x : {-1, screen_width, INT_MIN, INT_MAX}) {
        screen_fill_column(screen, x, INT_MIN, INT_MAX, 9);
    }
    // Wholly above and wholly below the screen, the upright form of the same clamping case.
    screen_fill_column(screen, 8, INT_MIN, -1, 9);
    screen_fill_column(screen, 8, screen_height, INT_MAX, 9);
    EXPECT_EQ(screen.generation, 2u);
}

TEST(Screen, WriteRowTakesOneColourPerPixelAndClipsBothEnds) {
    const std::uint8_t colours[] = {1, 2, 3, 4, 0x15};
    screen_buffer screen;
    // The row comes first and then the starting x, the reverse of screen_put_pixel. From x = -2
    // the first two colours fall off the left edge, so pixel 0 takes the third, and 0x15 ends up
    // as 5 in pixel 2.
    screen_write_row(screen, 0, -2, colours, 5);
    EXPECT_EQ(screen_get_pixel(screen, 0, 0), 3);
    EXPECT_EQ(screen_get_pixel(screen, 1, 0), 4);
    EXPECT_EQ(screen_get_pixel(screen, 2, 0), 5);
    EXPECT_EQ(screen_get_pixel(screen, 3, 0), 0);
    // Only 637, 638 and 639 are on the screen, so the last two colours are dropped.
    screen_write_row(screen, 479, 637, colours, 5);
    EXPECT_EQ(screen_get_pixel(screen, 637, 479), 1);
    EXPECT_EQ(screen_get_pixel(screen, 639, 479), 3);
    EXPECT_EQ(screen.generation, 2u);
    screen_write_row(screen, 479, 637, colours, 5);
    EXPECT_EQ(screen.generation, 2u) << "the same pixels again change nothing";
    // INT_MAX plus the count does not fit in an int, so the end of the row cannot simply be
    // computed as start plus count.
    screen_write_row(screen, 10, INT_MAX, colours, 5);
    screen_write_row(screen, 10, INT_MIN, colours, 5);
    screen_write_row(screen, -1, 0, colours, 5);
    EXPECT_EQ(screen.generation, 2u);
}

TEST(Screen, WriteRowsTakesRowAfterRowAndClipsTheTopAsOneChange) {
    // Three rows of two pixels from row -1: the first row falls off the top.
    const std::uint8_t colours[] = {1, 2, 3, 4, 5, 6};
    screen_buffer screen;
    // The rows cut off at the top still use up their colours: screen row 0 begins with the third
    // value, not the first.
    screen_write_rows(screen, -1, 638, colours, 2, 3);
    EXPECT_EQ(screen_get_pixel(screen, 638, 0), 3);
    EXPECT_EQ(screen_get_pixel(screen, 639, 0), 4);
    EXPECT_EQ(screen_get_pixel(screen, 638, 1), 5);
    EXPECT_EQ(screen_get_pixel(screen, 639, 1), 6);
    EXPECT_EQ(screen_get_pixel(screen, 638, 2), 0);
    EXPECT_EQ(screen.generation, 1u);
}

TEST(Screen, ClearOfABlankScreenChangesNothing) {
    screen_buffer screen;
    screen_fill_row(screen, 0, 0, 9, 2);
    screen_clear(screen);
    const auto after_first_clear = screen.generation;
    screen_clear(screen);
    EXPECT_EQ(screen.generation, after_first_clear);
    for (auto pixel : screen.pixels) {
        ASSERT_EQ(pixel, 0);
    }
    // Drawing after a clear makes the next clear count again.
    screen_put_pixel(screen, 3, 3, 1);
    screen_clear(screen);
    EXPECT_EQ(screen_get_pixel(screen, 3, 3), 0);
    // One for the new pixel and one for the clear after it.
    EXPECT_EQ(screen.generation, after_first_clear + 2);
}

} // namespace
