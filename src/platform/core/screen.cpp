// The screen model. Only these writers change pixels: every drawing primitive ends here, so the
// bounds check and the change count live in one place. A row is clipped once and counted as one
// change, however many of its pixels it sets.
#include "platform/core/screen.h"

#include <algorithm>
#include <cstring>

namespace vellaro {

namespace {

// Only the low four bits select a palette entry, so the screen never holds an index the
// palette (and the PNG written from it) does not have.
std::uint8_t palette_index(int colour) {
    return static_cast<std::uint8_t>(colour & 0x0F);
}

std::uint8_t* row_start(screen_buffer& screen, int y) {
    return screen.pixels.data() + static_cast<std::size_t>(y) * screen_width;
}

void count_change(screen_buffer& screen) {
    ++screen.generation;
}

} // namespace

void screen_clear(screen_buffer& screen) {
    if (screen.blank_generation == screen.generation) {
        return;
    }
    screen.pixels.fill(0);
    count_change(screen);
    screen.blank_generation = screen.generation;
}

void screen_put_pixel(screen_buffer& screen, int x, int y, int colour) {
    if (x < 0 || x >= screen_width || y < 0 || y >= screen_height) {
        return;
    }
    std::uint8_t& pixel = row_start(screen, y)[x];
    const std::uint8_t value = palette_index(colour);
    if (pixel == value) {
        return;
    }
    pixel = value;
    count_change(screen);
}

void screen_fill_row(screen_buffer& screen, int y, int x_first, int x_last, int colour) {
    const int left = std::max(std::min(x_first, x_last), 0);
    const int right = std::min(std::max(x_first, x_last), screen_width - 1);
    if (y < 0 || y >= screen_height || left > right) {
        return;
    }
    std::uint8_t* first = row_start(screen, y) + left;
    std::uint8_t* end = row_start(screen, y) + right + 1;
    const std::uint8_t value = palette_index(colour);
    std::uint8_t* changed =
        std::find_if(first, end, [value](std::uint8_t p) { return p != value; });
    if (changed == end) {
        return;
    }
    std::fill(changed, end, value);
    count_change(screen);
}

void screen_fill_column(screen_buffer& screen, int x, int y_first, int y_last, int colour) {
    const int top = std::max(std::min(y_first, y_last), 0);
    const int bottom = std::min(std::max(y_first, y_last), screen_height - 1);
    if (x < 0 || x >= screen_width || top > bottom) {
        return;
    }
    const std::uint8_t value = palette_index(colour);
    bool changed = false;
    for (int y = top; y <= bottom; ++y) {
        std::uint8_t& pixel = row_start(screen, y)[x];
        changed |= pixel != value;
        pixel = value;
    }
    if (changed) {
        count_change(screen);
    }
}

namespace {

// One row of screen_write_rows, clipped already: true when a pixel changed. Inlined: a text
// cell's sixteen rows of eight are most of what a run writes this way.
[[gnu::always_inline]] inline bool copy_row(std::uint8_t* target, const std::uint8_t* source,
                                            std::size_t count) {
    bool changed = false;
    std::size_t at = 0;
    // Eight pixels at a time (a text cell's row is one step): the palette bits of each byte
    // masked at once, whatever the byte order.
    constexpr std::uint64_t palette_bits = 0x0F0F0F0F0F0F0F0Full;
    for (; at + 8 <= count; at += 8) {
        std::uint64_t values = 0;
        std::uint64_t before = 0;
        std::memcpy(&values, source + at, 8);
        std::memcpy(&before, target + at, 8);
        values &= palette_bits;
        changed |= values != before;
        std::memcpy(target + at, &values, 8);
    }
    for (; at < count; ++at) {
        const std::uint8_t value = palette_index(source[at]);
        changed |= target[at] != value;
        target[at] = value;
    }
    return changed;
}

} // namespace

void screen_write_row(screen_buffer& screen, int y, int x, const std::uint8_t* colours, int count) {
    screen_write_rows(screen, y, x, colours, count, 1);
}

void screen_write_rows(screen_buffer& screen, int y, int x, const std::uint8_t* colours, int count,
                       int rows) {
    // Widened, so that no sum of ints can overflow.
    const long long left = std::max<long long>(x, 0);
    const long long right = std::min<long long>(static_cast<long long>(x) + count, screen_width);
    const long long top = std::max<long long>(y, 0);
    const long long bottom = std::min<long long>(static_cast<long long>(y) + rows, screen_height);
    if (left >= right || top >= bottom) {
        return;
    }
    const auto width = static_cast<std::size_t>(right - left);
    const std::uint8_t* source = colours + (top - y) * count + (left - x);
    std::uint8_t* target = row_start(screen, static_cast<int>(top)) + left;
    bool changed = false;
    for (long long row = top; row < bottom; ++row) {
        changed |= copy_row(target, source, width);
        source += count;
        target += screen_width;
    }
    if (changed) {
        count_change(screen);
    }
}

int screen_get_pixel(const screen_buffer& screen, int x, int y) {
    if (x < 0 || x >= screen_width || y < 0 || y >= screen_height) {
        return 0;
    }
    return screen.pixels[static_cast<std::size_t>(y * screen_width + x)];
}

void screen_to_rgba(const screen_buffer& screen, std::uint8_t* rgba) {
    for (const std::uint8_t colour : screen.pixels) {
        const std::uint32_t rgb = vga_palette[colour & 0x0Fu];
        *rgba++ = static_cast<std::uint8_t>(rgb >> 16);
        *rgba++ = static_cast<std::uint8_t>(rgb >> 8);
        *rgba++ = static_cast<std::uint8_t>(rgb);
        *rgba++ = 0xFF;
    }
}

} // namespace vellaro
