// The screen model: 640 x 480 colour indices (0-15) of the standard VGA palette.
// It is the one source of what the user sees: the window shows it, --screenshot writes it,
// the console and the graphics operations draw into it. Each run owns one (platform/run_state.h).
// Every write goes through screen_put_pixel, which drops pixels outside the screen.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int screen_width = 640;
inline constexpr int screen_height = 480;

struct screen_buffer {
    std::array<std::uint8_t, screen_width * screen_height> pixels{};
    // Bumped on every change, so a display adapter presents only when something changed.
    std::uint64_t generation = 0;
};

void screen_clear(screen_buffer& screen);
void screen_put_pixel(screen_buffer& screen, int x, int y, int colour);
// Colour at (x, y); 0 outside the screen.
int screen_get_pixel(const screen_buffer& screen, int x, int y);

// The 16-colour palette as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> vga_palette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
