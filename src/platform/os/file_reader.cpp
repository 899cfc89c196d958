/*
 * Reads a regular file whole into a string, up to a size limit. The type and size checks and the
 * reading all work on one open descriptor, so they see the same file even if the path is renamed
 * meanwhile. A refusal at any stage becomes one text, which ends in error.
 */
#include "platform/os/file_reader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellaro {

namespace {

// Only whole multiples of 1 MiB are shortened, so a limit is never rounded: 134217728 gives "128
// MiB", 1572864 gives "1572864 bytes".
std::string size_text(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) {
        return std::to_string(bytes >> 20) + " MiB";
    }
    return std::to_string(bytes) + " bytes";
}

std::string open_refusal(int error_number) {
    return error_number == ENOENT ? "no such file" : std::strerror(error_number);
}

std::string type_refusal(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        return "is a directory";
    }
    return S_ISREG(status.st_mode) ? std::string() : "is not a regular file";
}

// Up to max_bytes + 1 bytes, so that a file grown since fstat is still caught as too large.
bool read_bounded(int fd, std::size_t max_bytes, std::string& bytes, std::string& error) {
    bytes.clear();
    char block[65536];
    // A file of exactly max_bytes goes round once more and the read of 0 confirms its end; one
    // byte more ends the loop and is refused.
    while (bytes.size() <= max_bytes) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = std::strerror(errno);
            return false;
        }
        if (got == 0) {
            return true;
        }
        bytes.append(block, static_cast<std::size_t>(got));
    }
    error = "is larger than " + size_text(max_bytes);
    return false;
}

} // namespace

bool read_named_file(const std::string& path, std::size_t max_bytes, std::string& bytes,
                     std::string& error) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer before it can be refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = open_refusal(errno);
        return false;
    }
    struct stat status {};
    std::string refusal = ::fstat(fd, &status) != 0 ? std::strerror(errno) : type_refusal(status);
    if (refusal.empty() && static_cast<unsigned long long>(status.st_size) > max_bytes) {
        refusal = "is larger than " + size_text(max_bytes);
    }
    const bool done = refusal.empty() && read_bounded(fd, max_bytes, bytes, refusal);
    ::close(fd);
    // Empty after a successful read, so an old message does not stay in error.
    error = refusal;
    return done;
}

} // namespace vellaro
