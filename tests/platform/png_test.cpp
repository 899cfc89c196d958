/*
 * Saves a screen with write_screen_png and reads the file back through libpng itself, so the
 * header, palette and pixels are judged by a reader other than the code under test. Each test
 * works in its own scratch folder, and listing that folder afterwards shows whether a write left
 * anything extra behind. One test replaces an existing file and compares every pixel; the other
 * makes the write fail in two ways.
 */
#include "platform/screenshot.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <png.h>
#include <vector>

using namespace vellaro;

namespace {

namespace fs = std::filesystem;

using PngOutput = ScratchFolder;

struct png_picture {
    png_uint_32 width = 0, height = 0;
    int bit_depth = 0, colour_type = 0;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> indices; // one byte per pixel
};

// Reads a screen-sized picture; a header of another size is recorded without its pixels.
bool read_png(const fs::path& path, png_picture& picture) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    // Everything libpng writes into is set up before setjmp, so nothing of this frame changes
    // between setjmp and a longjmp.
    picture.indices.assign(std::size_t{screen_width} * screen_height, 0xFF);
    // The row pointers lead straight into indices, which must not be resized until the pixels are
    // read.
    std::vector<png_bytep> rows;
    for (int y = 0; y < screen_height; ++y) {
        rows.push_back(picture.indices.data() + std::size_t{screen_width} * y);
    }
    // With no error handlers given, libpng reports an error by its default, which jumps back to
    // the setjmp below.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The first pass gets 0 and goes on. An error in any later libpng call comes back here with
    // another value, and the reader and the file are released before failure is returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_get_IHDR(png, info, &picture.width, &picture.height, &picture.bit_depth,
                 &picture.colour_type, nullptr, nullptr, nullptr);
    png_colorp palette = nullptr;
    int entries = 0;
    png_get_PLTE(png, info, &palette, &entries);
    // The palette memory belongs to info, so it is copied before the structures are destroyed. A
    // picture without a palette leaves no entries and gives an empty vector.
    picture.palette.assign(palette, palette + entries);
    // The rows have room for a screen and no more; reading a larger picture into them would write
    // past the end.
    if (picture.width == screen_width && picture.height == screen_height) {
        png_set_packing(png); // 4-bit indices to one byte each
        // Must follow the choice of packing and come before the pixels are read, so that libpng
        // works out its rows for one byte per pixel.
        png_read_update_info(png, info);
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
    } else {
        picture.indices.clear();
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

TEST_F(PngOutput, RoundTripKeepsSizePaletteAndEveryPixel) {
    auto screen = std::make_unique<screen_buffer>();
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            // The colour changes along both axes and takes all 16 values: (1,0) is 1, (0,1) is 3
            // and (7,0) is 8. Swapped axes or shifted rows would therefore show.
            screen_put_pixel(*screen, x, y, (x + 3 * y + x / 7) % 16);
        }
    }
    fs::path path = directory_ / "shot.png";
    // The stream is a temporary, closed at the end of this statement, so the old file is complete
    // before the picture is written over it.
    std::ofstream(path) << "an older file, replaced whole";
    std::string error;
    ASSERT_TRUE(write_screen_png(*screen, path.string(), error)) << error;
    EXPECT_EQ(std::distance(fs::directory_iterator(directory_), fs::directory_iterator()), 1)
        << "no temporary file is left";

    png_picture picture;
    ASSERT_TRUE(read_png(path, picture));
    EXPECT_EQ(picture.width, 640u);
    EXPECT_EQ(picture.height, 480u);
    EXPECT_EQ(picture.colour_type, PNG_COLOR_TYPE_PALETTE);
    EXPECT_TRUE(picture.bit_depth == 4 || picture.bit_depth == 8);
    ASSERT_EQ(picture.palette.size(), vga_palette.size());
    for (std::size_t i = 0; i < vga_palette.size(); ++i) {
        // Packs red, green and blue as 0xRRGGBB, the form of the vga_palette entries.
        std::uint32_t rgb = std::uint32_t{picture.palette[i].red} << 16 |
                            std::uint32_t{picture.palette[i].green} << 8 | picture.palette[i].blue;
        EXPECT_EQ(rgb, vga_palette[i]) << "entry " << i;
    }
    ASSERT_EQ(picture.indices.size(), screen->pixels.size());
    for (std::size_t i = 0; i < picture.indices.size(); ++i) {
        // Turns the index back into x,y for the message: 641 is pixel 1,1.
        ASSERT_EQ(picture.indices[i], screen->pixels[i]) << "pixel " << i % 640 << "," << i / 640;
    }
}

TEST_F(PngOutput, FailedWriteReturnsFalseAndLeavesNoFile) {
    screen_buffer screen;
    std::string error;
    fs::path missing = directory_ / "no-such-directory" / "shot.png";
    EXPECT_FALSE(write_screen_png(screen, missing.string(), error));
    EXPECT_EQ(error, "No such file or directory");

    // The picture is complete but cannot take the place of a directory.
    fs::path occupied = directory_ / "occupied";
    fs::create_directory(occupied);
    // With an entry inside, the directory could not be deleted by a plain remove either.
    fs::create_directory(occupied / "inside");
    EXPECT_FALSE(write_screen_png(screen, occupied.string(), error));
    EXPECT_EQ(error, "Is a directory");
    EXPECT_TRUE(fs::is_directory(occupied));

    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(directory_)) {
        left.push_back(entry.path().filename());
    }
    // Only the directory made above remains, so neither failed write left a file. Names without
    // their folder are compared because the folder's name differs on each run.
    EXPECT_EQ(left, std::vector<fs::path>{"occupied"});
}

} // namespace
