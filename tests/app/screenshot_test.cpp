// The real program run with --screenshot: the picture it writes is the screen the user saw.
#include "platform/core/font_tables.h"
#include "platform/graphics.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace vellaro;

namespace {

struct picture {
    std::vector<int> colours; // palette index per pixel, -1 for a colour outside the palette
    int at(int x, int y) const { return colours[static_cast<std::size_t>(y * screen_width + x)]; }
};

int palette_index(std::uint32_t rgb) {
    for (std::size_t index = 0; index < vga_palette.size(); ++index) {
        if (vga_palette[index] == rgb) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

bool read_picture(const std::string& path, picture& result) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    if (image.width != screen_width || image.height != screen_height) {
        png_image_free(&image);
        return false;
    }
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        return false;
    }
    result.colours.clear();
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        result.colours.push_back(palette_index(std::uint32_t{rgb[i]} << 16 |
                                               std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]));
    }
    return true;
}

class screenshot : public testing::Test {
  protected:
    std::filesystem::path directory;

    void SetUp() override {
        directory = std::filesystem::temp_directory_path() /
                    ("vellaro_screenshot_" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    // Runs build/vellaro with the input piped in; returns its exit status.
    int run_program(const std::string& input, picture& shown) {
        std::ofstream(directory / "input") << input;
        std::string png = (directory / "screen.png").string();
        std::string command = std::string("'") + VELLARO_BINARY +
                              "' --display=text --screenshot='" + png + "' <'" +
                              (directory / "input").string() + "' >/dev/null 2>&1";
        int wait_status = std::system(command.c_str());
        EXPECT_TRUE(read_picture(png, shown)) << "no readable screenshot at " << png;
        return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    }
};

// The text as the console draws it: each cell whole, glyph pixels in `colour`, the rest 0.
void expect_text(const picture& shown, int row, int column, const std::string& text, int colour) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        int left = 8 * (column - 1 + static_cast<int>(i));
        int top = 16 * (row - 1);
        const auto& glyph = font_8x16[static_cast<unsigned char>(text[i])];
        int wrong = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 8; ++x) {
                int expected = (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) ? colour : 0;
                wrong += shown.at(left + x, top + y) != expected;
            }
        }
        EXPECT_EQ(wrong, 0) << "row " << row << " column " << column + static_cast<int>(i) << " '"
                            << text[i] << "' in colour " << colour;
    }
}

TEST_F(screenshot, ShowsTheCompletedDialogue) {
    picture shown;
    ASSERT_EQ(run_program("14\n50\n200\n5\n\n", shown), 0);
    ASSERT_EQ(shown.colours.size(), std::size_t{screen_width * screen_height});

    expect_text(shown, 1, 1, "        VELLARO (v3.0)", 7);
    // The prompts in green; the typed values echoed from column 18 in the same attribute.
    expect_text(shown, 7, 1, "Frequency(MHz) ? 14", 2);
    expect_text(shown, 9, 1, "            R1 ? 50", 2);
    expect_text(shown, 11, 1, "            R2 ? 200", 2);
    expect_text(shown, 13, 1, "             Q ? 5", 2);
    expect_text(shown, 18, 10, "L11=0.861u     C11=346.1p     C12=199.1p     (Q=5.03)", 3);
    expect_text(shown, 24, 10, "C41=131.3p     C42=185.8p     L41=0.455u     (Q=5.00)", 3);
    expect_text(shown, 29, 1, "Press any key to exit", 6);

    // The panel, and its shadow as a 5-pixel band along the right and bottom edges.
    struct pixel {
        int x, y, colour;
    };
    for (pixel p : {pixel{194, 45, 1}, pixel{634, 45, 1}, pixel{194, 244, 1}, pixel{634, 244, 1},
                    pixel{635, 50, 8}, pixel{639, 50, 8}, pixel{639, 249, 8}, pixel{200, 245, 8},
                    pixel{200, 249, 8}, pixel{635, 49, 0}, pixel{199, 245, 0}, pixel{193, 45, 0},
                    pixel{194, 44, 0}, pixel{639, 250, 0}}) {
        EXPECT_EQ(shown.at(p.x, p.y), p.colour) << "pixel " << p.x << "," << p.y;
    }
}

TEST_F(screenshot, ShowsTheReminderWhenTheInputEndsAfterARefusedPair) {
    picture shown;
    ASSERT_EQ(run_program("14\n50\n50\n", shown), 1);
    expect_text(shown, 13, 1, "Remind  R1 < R2", 6);
    // The prompt asked again in bold green over the first one; the old reply stays beside it.
    expect_text(shown, 9, 1, "            R1 ? ", 10);
    expect_text(shown, 9, 18, "50", 2);
}

} // namespace
