/*
 * Turns a PNG into a plain array of 0xRRGGBB values and compares two such arrays in words. The
 * reader lets libpng convert to 8-bit RGB and then packs three bytes into each pixel. The
 * comparison goes through both pictures once, gathering the count, the surrounding box and the
 * first few differences together, and names palette colours by their number. An empty report means
 * equal pictures, so callers can test the string itself.
 */
#include "golden_image.h"

#include "platform/graphics.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

using namespace vellaro;

namespace {

// "colour 7 (AAAAAA)" when the colour is in the palette, else just the hex value.
std::string describe_colour(std::uint32_t rgb) {
    // Room for the six digits of a 0xRRGGBB value and the closing zero.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(rgb));
    const auto found = std::find(vga_palette.begin(), vga_palette.end(), rgb);
    if (found == vga_palette.end()) {
        return std::string("#") + hex;
    }
    return "colour " + std::to_string(found - vga_palette.begin()) + " (" + hex + ")";
}

// Limits only the list of single pixels; the count and the box still cover every difference.
constexpr int differences_listed = 10;

} // namespace

bool read_png_rgb(const std::string& path, rgb_image& image, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = path + ": " + png.message;
        return false;
    }
    // Set between the two libpng calls: the first fills in the file's own format, and both the
    // buffer size and the conversion follow from the one set here.
    png.format = PNG_FORMAT_RGB;
    std::vector<png_byte> data(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means rows without padding, so pixel i starts at byte 3 * i.
    if (!png_image_finish_read(&png, nullptr, data.data(), 0, nullptr)) {
        error = path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(static_cast<std::size_t>(image.width) *
                        static_cast<std::size_t>(image.height));
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const png_byte* p = data.data() + 3 * i;
        image.pixels[i] = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
    return true;
}

std::string describe_image_difference(const rgb_image& expected, const rgb_image& actual) {
    std::ostringstream report;
    // Must come first: one index is used for both pictures, and with different sizes it would name
    // different places or run past the end.
    if (expected.width != actual.width || expected.height != actual.height) {
        report << "size differs: expected " << expected.width << " x " << expected.height
               << ", actual " << actual.width << " x " << actual.height << "\n";
        return report.str();
    }
    long differing = 0;
    // The box starts inside out, so the first differing pixel sets all four sides.
    int left = expected.width, top = expected.height, right = -1, bottom = -1;
    std::ostringstream first;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * expected.width + x);
            if (expected.pixels[at] == actual.pixels[at]) {
                continue;
            }
            if (differing < differences_listed) {
                first << "  (" << x << ", " << y << ") expected "
                      << describe_colour(expected.pixels[at]) << ", actual "
                      << describe_colour(actual.pixels[at]) << "\n";
            }
            ++differing;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (differing == 0) {
        return {};
    }
    report << differing << " pixels differ, within x " << left << ".." << right << ", y " << top
           << ".." << bottom << "; the first ones:\n"
           << first.str();
    return report.str();
}
