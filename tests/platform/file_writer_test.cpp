// A set of files written all or none (the netlists of one report): every one in place, or none
// changed and nothing left behind.
#include "platform/os/file_writer.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace vellaro;

namespace {

namespace fs = std::filesystem;

using FilesAllOrNone = ScratchFolder;

void put(const fs::path& path, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the next call looks at it.
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as empty, so comparing with a non-empty text also catches a
// missing file.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names in the folder that are no file of the case: temporary files left behind.
std::vector<std::string> leftovers(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".vellaro-")) {
            names.push_back(name);
        }
    }
    return names;
}

// Serves both as a file to write and as a file expected afterwards.
struct named_text {
    std::string name; // in the test's folder
    std::string text;
};

TEST_F(FilesAllOrNone, EveryFileIsWrittenOrNoneIsChanged) {
    // after lists the files to compare, not everything the folder may hold.
    struct files_case {
        const char* name;
        std::function<void(const fs::path&)> set_up;
        std::vector<named_text> files;
        std::string error; // empty: written; else what the error begins with
        std::vector<named_text> after;
    };
    // The state before most writes: two files to replace and a bystander, which is also the target
    // of the link case.
    const auto old_files = [](const fs::path& d) {
        put(d / "a.cir", "old a");
        put(d / "b.cir", "old b");
        put(d / "elsewhere.txt", "kept");
    };
    const std::vector<named_text> two_files = {{"a.cir", "new a"}, {"b.cir", "new b"}};
    // b.cir is left out because two of the failing rows turn it into a folder or a FIFO, and
    // opening a FIFO without a writer would block. a.cir is the first file of the set, so it keeps
    // "old a" only if the trouble with the second name leaves the first untouched or restored.
    const std::vector<named_text> unchanged = {{"a.cir", "old a"}, {"elsewhere.txt", "kept"}};
    const files_case cases[] = {
        {"new files", [](const fs::path&) {}, two_files, "", two_files},
        {"old files replaced", old_files, two_files, "", two_files},
        {"a link at a name is replaced, never followed",
         [&](const fs::path& d) {
             // Writing through the link would put "new b" into elsewhere.txt, which therefore has
             // to read "kept" afterwards.
             old_files(d);
             fs::remove(d / "b.cir");
             fs::create_symlink(d / "elsewhere.txt", d / "b.cir");
         },
         two_files,
         "",
         {{"a.cir", "new a"}, {"b.cir", "new b"}, {"elsewhere.txt", "kept"}}},
        {"a folder at a name",
         [&](const fs::path& d) {
             old_files(d);
             fs::remove(d / "b.cir");
             fs::create_directory(d / "b.cir");
         },
         two_files, "b.cir: Is a directory", unchanged},
        {"a FIFO at a name",
         [&](const fs::path& d) {
             old_files(d);
             fs::remove(d / "b.cir");
             // A failed ASSERT leaves only this lambda; the row itself still runs.
             ASSERT_EQ(mkfifo((d / "b.cir").c_str(), 0600), 0);
         },
         two_files, "b.cir: File exists", unchanged},
        {"a folder that is missing",
         old_files,
         {{"a.cir", "new a"}, {"missing/c.cir", "new c"}},
         "missing/c.cir: No such file or directory",
         unchanged},
        {"no file at all", [](const fs::path&) {}, {}, "", {}},
    };
    for (const files_case& c : cases) {
        // c refers into cases, so the difference of the addresses is the row's index, and each row
        // works in a folder of its own, named 0, 1 and so on.
        const fs::path folder = directory_ / std::to_string(&c - cases);
        fs::create_directory(folder);
        c.set_up(folder);
        std::vector<std::string> paths;
        for (const named_text& file : c.files) {
            paths.push_back((folder / file.name).string());
        }
        // paths is complete before files is filled, so its strings no longer move while files is
        // in use.
        std::vector<file_to_write> files;
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            files.push_back({paths[i], c.files[i].text});
        }
        std::string error;
        const bool written = write_files_all_or_none(files, error);
        EXPECT_EQ(written, c.error.empty()) << c.name << ": " << error;
        if (!c.error.empty()) {
            // The whole message is compared: the path as it was passed in, then the reason.
            EXPECT_EQ(error, (folder / c.error).string()) << c.name;
        }
        for (const named_text& file : c.after) {
            EXPECT_EQ(contents(folder / file.name), file.text) << c.name << ": " << file.name;
            // contents follows links, so the text alone would not show that a link was left at the
            // name.
            EXPECT_FALSE(fs::is_symlink(folder / file.name)) << c.name << ": " << file.name;
        }
        // Holds after success and after failure alike.
        EXPECT_EQ(leftovers(folder), std::vector<std::string>{}) << c.name;
    }
}

} // namespace
