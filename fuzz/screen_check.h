// Whether every pixel of the screen is a palette index (0..15).
#pragma once

#include "platform/graphics.h"

#include <cstdint>
#include <cstring>

namespace vellaro {

// The bytes are or-ed together eight at a time rather than compared one by one, in a function
// of its own that no sanitizer and no coverage instruments (it reads one whole array it
// was given): the fuzzers' comparison tracing and a check of every load would otherwise spend
// much of each run on this scan.
#if defined(__clang__)
__attribute__((noinline, no_sanitize("coverage", "address", "undefined")))
#endif
inline bool
screen_holds_palette_only(const screen_buffer& screen) {
    static_assert(sizeof screen.pixels % 8 == 0);
    // The array's own members are instrumented, so they are not inlined here: called once.
    const unsigned char* const bytes = screen.pixels.data();
    std::uint64_t all_bits = 0;
    for (std::size_t at = 0; at < sizeof screen.pixels; at += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, bytes + at, 8);
        all_bits |= eight;
    }
    return (all_bits & 0xF0F0F0F0F0F0F0F0ull) == 0;
}

} // namespace vellaro
