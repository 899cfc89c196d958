#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <climits>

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
    screen_put_pixel(screen, 0, 0, 17);
    screen_put_pixel(screen, 1, 0, -1);
    EXPECT_EQ(screen_get_pixel(screen, 0, 0), 1);
    EXPECT_EQ(screen_get_pixel(screen, 1, 0), 15);
}

TEST(Screen, PixelsOutsideAreDroppedAndReadAsZero) {
    struct point {
        int x, y;
    };
    const point outside[] = {
        {-1, 0},           {screen_width, 0}, {0, -1}, {0, screen_height}, {INT_MIN, INT_MIN},
        {INT_MAX, INT_MAX}};
    screen_buffer screen;
    for (point p : outside) {
        screen_put_pixel(screen, p.x, p.y, 7);
        EXPECT_EQ(screen_get_pixel(screen, p.x, p.y), 0) << p.x << "," << p.y;
    }
    EXPECT_EQ(screen.generation, 0u);
    for (auto pixel : screen.pixels) {
        ASSERT_EQ(pixel, 0);
    }
    // The corners are inside.
    screen_put_pixel(screen, screen_width - 1, screen_height - 1, 3);
    EXPECT_EQ(screen.pixels.back(), 3);
}

TEST(Screen, ClearBlanksAndCountsAsAChangeOnlyWhenSomethingWasSet) {
    screen_buffer screen;
    screen_clear(screen);
    EXPECT_EQ(screen.generation, 0u);
    screen_put_pixel(screen, 639, 479, 9);
    screen_clear(screen);
    EXPECT_EQ(screen_get_pixel(screen, 639, 479), 0);
    EXPECT_EQ(screen.generation, 2u);
}

} // namespace
