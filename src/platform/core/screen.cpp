// The screen model. screen_put_pixel is the only writer of single pixels: every drawing
// primitive ends here, so the bounds check and the change count live in one place.
#include "platform/core/screen.h"

#include <algorithm>

void screen_clear(screen_buffer& screen) {
    bool any_set = std::any_of(screen.pixels.begin(), screen.pixels.end(),
                               [](std::uint8_t pixel) { return pixel != 0; });
    if (!any_set) {
        return;
    }
    screen.pixels.fill(0);
    ++screen.generation;
}

void screen_put_pixel(screen_buffer& screen, int x, int y, int colour) {
    if (x < 0 || x >= screen_width || y < 0 || y >= screen_height) {
        return;
    }
    // Only the low four bits select a palette entry, so the screen never holds an index the
    // palette (and the PNG written from it) does not have.
    auto value = static_cast<std::uint8_t>(colour & 0x0F);
    std::uint8_t& pixel = screen.pixels[static_cast<std::size_t>(y * screen_width + x)];
    if (pixel == value) {
        return;
    }
    pixel = value;
    ++screen.generation;
}

int screen_get_pixel(const screen_buffer& screen, int x, int y) {
    if (x < 0 || x >= screen_width || y < 0 || y >= screen_height) {
        return 0;
    }
    return screen.pixels[static_cast<std::size_t>(y * screen_width + x)];
}
