// The whole screen of a complete run, and the report's Smith chart, pixel for pixel, against the
// reviewed pictures in tests/golden/. To change the picture on purpose, run tools/update_golden.sh
// and review the new PNG before committing it.
#include "golden_image.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::filesystem::path golden_dir = std::filesystem::path(VELLARO_SOURCE_DIR) / "tests/golden";
const std::filesystem::path actual_dir =
    std::filesystem::path(VELLARO_BINARY).parent_path() / "golden_actual";

// Runs the program on piped answers (the last, empty line is the key press) and returns its
// exit status, -1 if it did not exit normally.
int run_with_screenshot(const std::string& answers, const std::filesystem::path& screenshot) {
    const std::string command = "printf '" + answers + "' | '" + std::string(VELLARO_BINARY) +
                                "' --display=text --screenshot='" + screenshot.string() + "' >'" +
                                screenshot.string() + ".stdout' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void expect_golden(const std::string& name, const std::filesystem::path& actual_path) {
    rgb_image expected;
    rgb_image actual;
    std::string error;
    ASSERT_TRUE(read_png_rgb((golden_dir / name).string(), expected, error)) << error;
    ASSERT_TRUE(read_png_rgb(actual_path.string(), actual, error)) << error;
    const std::string difference = describe_image_difference(expected, actual);
    EXPECT_TRUE(difference.empty()) << difference << "actual picture: " << actual_path.string();
}

std::filesystem::path fresh_actual_path(const std::string& name) {
    std::filesystem::create_directories(actual_dir);
    const std::filesystem::path actual_path = actual_dir / name;
    std::filesystem::remove(actual_path);
    return actual_path;
}

} // namespace

TEST(golden_screen, run_14_50_200_5_matches_the_reviewed_picture) {
    const std::string name = "run_14_50_200_5.png";
    const std::filesystem::path actual_path = fresh_actual_path(name);
    ASSERT_EQ(run_with_screenshot("14\\n50\\n200\\n5\\n\\n", actual_path), 0)
        << "see " << actual_path.string() << ".stdout";
    expect_golden(name, actual_path);
}

TEST(golden_screen, smith_chart_14_50_200_5_matches_the_reviewed_picture) {
    const std::string name = "smith_14_50_200_5.png";
    const std::filesystem::path actual_path = fresh_actual_path(name);
    const std::string command =
        "'" + std::string(VELLARO_BINARY) + "' --report 14 50 200 5 --sweep=7:21 --smith='" +
        actual_path.string() + "' >'" + actual_path.string() + ".stdout' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "see " << actual_path.string() << ".stdout";
    expect_golden(name, actual_path);
}
