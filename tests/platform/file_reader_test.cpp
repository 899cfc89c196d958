// A named input file read whole, or refused with a reason a user can act on, never a hang.
#include "platform/os/file_reader.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace vellaro;

namespace {

namespace fs = std::filesystem;

using NamedFile = ScratchFolder;

void put(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST_F(NamedFile, GivesEveryByteOfARegularFileUpToTheLimit) {
    // NUL, CR LF and Latin-1 bytes come out as they are; the limit itself is allowed.
    const std::string bytes("! caf\xe9\r\n# MHz\0 S\r\n14 0.1 0.2\n", 29);
    put(directory_ / "load.s1p", bytes);
    std::string read = "stale";
    std::string error;
    ASSERT_TRUE(read_named_file((directory_ / "load.s1p").string(), bytes.size(), read, error))
        << error;
    EXPECT_EQ(read, bytes);

    put(directory_ / "empty.s1p", "");
    ASSERT_TRUE(read_named_file((directory_ / "empty.s1p").string(), 10, read, error));
    EXPECT_EQ(read, "");
}

TEST_F(NamedFile, RefusesWhatIsNoReadableRegularFileOfBoundedSize) {
    put(directory_ / "big.s1p", std::string(1025, 'x'));
    put(directory_ / "huge.s1p", std::string((1u << 20) + 1, 'x'));
    ASSERT_EQ(::mkfifo((directory_ / "pipe").c_str(), 0600), 0);
    const struct {
        fs::path path;
        std::size_t limit;
        const char* error;
    } cases[] = {
        {directory_ / "missing.s1p", 100, "no such file"},
        {directory_, 100, "is a directory"},
        // Without O_NONBLOCK the open of a FIFO without a writer would wait for ever.
        {directory_ / "pipe", 100, "is not a regular file"},
        {"/dev/zero", 100, "is not a regular file"},
        {directory_ / "big.s1p", 1024, "is larger than 1024 bytes"},
        {directory_ / "huge.s1p", 1u << 20, "is larger than 1 MiB"},
        // A size of 0 that says nothing: the read itself stops at the limit.
        {"/proc/self/maps", 10, "is larger than 10 bytes"},
        {directory_ / "missing" / "x.s1p", 100, "no such file"},
        {directory_ / "big.s1p" / "x.s1p", 100, "Not a directory"},
    };
    for (const auto& c : cases) {
        std::string bytes;
        std::string error;
        const bool read = read_named_file(c.path.string(), c.limit, bytes, error);
        EXPECT_FALSE(read) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
}

TEST_F(NamedFile, AnOpenThatFailsGivesTheSystemsReason) {
    // A path through a plain file: no process, root included, can open it.
    put(directory_ / "antenna.s1p", "14 0 0\n");
    std::string bytes;
    std::string error;
    EXPECT_FALSE(
        read_named_file((directory_ / "antenna.s1p" / "inner.s1p").string(), 100, bytes, error));
    EXPECT_EQ(error, "Not a directory");
}

} // namespace
