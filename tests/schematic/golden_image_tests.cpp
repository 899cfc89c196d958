/*
 * Checks the wording of the difference report on small pictures made in memory, with no PNG read:
 * equal pictures, two changed pixels, and different sizes.
 */
#include "golden_image.h"

#include <gtest/gtest.h>

namespace {

rgb_image solid_image(int width, int height, std::uint32_t colour) {
    rgb_image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width * height), colour);
    return image;
}

} // namespace

TEST(golden_image, a_difference_is_reported_by_count_box_and_colours) {
    const rgb_image expected = solid_image(20, 10, 0x0000AA);
    EXPECT_EQ(describe_image_difference(expected, expected), "");

    rgb_image actual = expected;
    // Pixels are stored row by row, so 3 * 20 + 5 is x 5, y 3. The next colour, 0x123456, is
    // outside the palette and is reported as bare hex.
    actual.pixels[3 * 20 + 5] = 0xAAAAAA;
    actual.pixels[7 * 20 + 12] = 0x123456;
    EXPECT_EQ(describe_image_difference(expected, actual),
              "2 pixels differ, within x 5..12, y 3..7; the first ones:\n"
              "  (5, 3) expected colour 1 (0000AA), actual colour 7 (AAAAAA)\n"
              "  (12, 7) expected colour 1 (0000AA), actual #123456\n");

    EXPECT_EQ(describe_image_difference(expected, solid_image(10, 10, 0x0000AA)),
              "size differs: expected 20 x 10, actual 10 x 10\n");
}
