// The screen model: 640 x 480 colour indices (0-15) of the standard VGA palette.
// It is the one source of what the user sees: the window shows it, --screenshot writes it,
// the console and the graphics operations draw into it. Each run owns one (platform/run_state.h).
// Every write goes through the writers below, which drop what falls outside the screen and keep
// the change count.
#pragma once

#include <array>
#include <cstdint>

namespace vellaro {

inline constexpr int screen_width = 640;
inline constexpr int screen_height = 480;

struct screen_buffer {
    std::array<std::uint8_t, screen_width * screen_height> pixels{};
    // Bumped by every write that changed a pixel, so a display adapter presents only when
    // something changed.
    std::uint64_t generation = 0;
    // The generation at which the screen was last known to be all colour 0: while it holds, a
    // clear has nothing to do and need not look.
    std::uint64_t blank_generation = 0;
};

void screen_clear(screen_buffer& screen);
void screen_put_pixel(screen_buffer& screen, int x, int y, int colour);
// Row y from x_first to x_last (inclusive, either order) in one colour.
void screen_fill_row(screen_buffer& screen, int y, int x_first, int x_last, int colour);
// Column x from y_first to y_last (inclusive, either order) in one colour.
void screen_fill_column(screen_buffer& screen, int x, int y_first, int y_last, int colour);
// Row y from x on: `count` pixels of the colours given.
void screen_write_row(screen_buffer& screen, int y, int x, const std::uint8_t* colours, int count);
// `rows` rows from row y down, each as screen_write_row of `count` colours, the colours of one
// row after another: a text cell in one call, counted as one change.
void screen_write_rows(screen_buffer& screen, int y, int x, const std::uint8_t* colours, int count,
                       int rows);
// Colour at (x, y); 0 outside the screen.
int screen_get_pixel(const screen_buffer& screen, int x, int y);
// The screen in the palette's colours, 4 bytes a pixel (red, green, blue, opaque alpha), row by
// row: for a display that takes true-colour pixels (the page's canvas). rgba holds 640 x 480 x 4.
void screen_to_rgba(const screen_buffer& screen, std::uint8_t* rgba);

// The 16-colour palette as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> vga_palette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

} // namespace vellaro
