// Golden screenshots: read a PNG back as colours and describe how two pictures differ, in terms
// a reviewer can act on (how many pixels, where, and the first few with both colours).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct rgb_image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xRRGGBB, row by row
};

// Reads any PNG (indexed or not) as 8-bit RGB. On failure returns false with the reason.
bool read_png_rgb(const std::string& path, rgb_image& image, std::string& error);

// Empty when the pictures are identical; otherwise a report of the difference.
std::string describe_image_difference(const rgb_image& expected, const rgb_image& actual);
