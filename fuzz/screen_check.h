// Whether every pixel of the screen is a palette index (0..15).
#pragma once

#include "platform/graphics.h"

#include <cstdint>

// The bytes are or-ed together rather than compared one by one: the fuzzers' comparison tracing
// would otherwise spend most of each run on this scan.
inline bool screen_holds_palette_only(const screen_buffer& screen) {
    std::uint8_t all_bits = 0;
    for (std::uint8_t pixel : screen.pixels) {
        all_bits |= pixel;
    }
    return (all_bits & 0xf0u) == 0;
}
