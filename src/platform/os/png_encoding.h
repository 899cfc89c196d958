// A 4-bit indexed picture (the screen, the report's plot) encoded as a PNG in memory, through
// libpng (opened at the first PNG, platform/os/png_loader.cpp); writing it to a file is the file
// writer's part (platform/os/file_writer.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vellaro {

struct indexed_picture {
    // width x height colour indices 0..15, row after row.
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    // The colour of each index as 0xRRGGBB; at most 16.
    std::span<const std::uint32_t> palette;
};

// False when libpng fails (out of memory, or it cannot be opened); png then holds nothing useful.
bool encode_indexed_png(const indexed_picture& picture, std::string& png);

} // namespace vellaro
