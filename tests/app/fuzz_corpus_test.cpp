// The fuzzers' seed corpus, and every input they found a fault with, replayed through the same
// checks the fuzzers apply, so the ordinary build keeps them passing.
#include "console_check.h"
#include "number_reader_check.h"
#include "run_check.h"
#include "touchstone_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The check returns an empty string when the input holds, else a text that the failed comparison
// prints. The name serves twice, as the corpus folder and as the suffix of the test's name, so it
// may hold only letters, digits and underscores.
struct fuzz_target {
    const char* name;
    std::string (*check)(std::string_view input);
};

const fuzz_target targets[] = {
    {"number_reader", check_number_scan},
    {"console", check_console_bytes},
    {"run", check_run},
    {"touchstone", check_touchstone},
};

std::vector<std::filesystem::path> corpus_files(const char* target) {
    const auto folder = std::filesystem::path(VELLARO_SOURCE_DIR) / "fuzz" / "corpus" / target;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    // directory_iterator gives its entries in no specified order; sorting makes failures come out
    // in the same order on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzCorpus : public testing::TestWithParam<fuzz_target> {};

TEST_P(FuzzCorpus, EveryInputHoldsTheFuzzersChecks) {
    const fuzz_target& target = GetParam();
    const auto files = corpus_files(target.name);
    // With no files the loop below would check nothing and the test would pass. A missing folder
    // makes directory_iterator throw, which GoogleTest reports as a failure too.
    ASSERT_FALSE(files.empty()) << "no corpus for " << target.name;
    for (const auto& file : files) {
        EXPECT_EQ(target.check(file_bytes(file)), "") << file.filename();
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, testing::ValuesIn(targets),
                         [](const testing::TestParamInfo<fuzz_target>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
