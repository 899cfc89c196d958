/*
 * Drives the console in a run held in memory and reads the result back from two sides, the bytes
 * on standard output and the pixels of the screen. Cells are 8 by 16 pixels with rows and columns
 * counted from 1, so cell (1, 1) starts at pixel (0, 0).
 */
#include "console_test_support.h"

#include "platform/console.h"
#include "platform/core/font_tables.h"
#include "platform/display.h"
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace vellaro;

void fresh_console(std::string input) {
    display_use_memory(std::move(input));
}

std::string write_console(std::string_view bytes) {
    // The output accumulates, so its length beforehand marks where this write's bytes begin.
    const std::size_t before = display_memory_output().size();
    console_write(bytes);
    return display_memory_output().substr(before);
}

namespace {

bool cell_matches(int row, int column, unsigned char byte) {
    // Compares only set with unset, so the cell may have any colour; bit 0x80 is the leftmost
    // pixel.
    const auto& glyph = font_8x16[byte];
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool set = (glyph[static_cast<std::size_t>(y)] & (0x80u >> x)) != 0;
            int pixel = screen_get_pixel(the_screen(), 8 * (column - 1) + x, 16 * (row - 1) + y);
            if (set != (pixel != 0)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

char cell_char(int row, int column) {
    // Where two codes share a glyph, the lower one is returned.
    for (int byte = 0x20; byte < 0x100; ++byte) {
        if (byte >= 0x7f && byte < 0xa1) {
            continue; // no glyph of its own to tell apart (0xa0 is a blank, like the space)
        }
        if (cell_matches(row, column, static_cast<unsigned char>(byte))) {
            return static_cast<char>(byte);
        }
    }
    return '?';
}

std::string cell_text(int row, int column, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += cell_char(row, column + i);
    }
    return text;
}

int cell_colour(int row, int column) {
    int colour = 0;
    for (int y = 16 * (row - 1); y < 16 * row; ++y) {
        for (int x = 8 * (column - 1); x < 8 * column; ++x) {
            int pixel = screen_get_pixel(the_screen(), x, y);
            if (pixel != 0 && colour != 0 && pixel != colour) {
                return -1;
            }
            if (pixel != 0) {
                colour = pixel;
            }
        }
    }
    return colour;
}

std::string run_with_input(const std::string& input, const std::function<std::string()>& body) {
    fresh_console(input);
    return body();
}

std::string printable(std::string_view bytes) {
    std::string shown;
    for (char c : bytes) {
        // Through a signed char, 0xe9 would be -23, count as a control and print as ffffffe9.
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            shown += hex;
        } else {
            shown += c;
        }
    }
    return shown;
}
