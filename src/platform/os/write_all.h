// The one way bytes leave the program through a file descriptor: the console, the fault lines,
// the graphics error, the report, help, files. Only write(2) and errno are used, so the signal
// handlers write through it too.
#pragma once

#include <cstddef>
#include <string_view>

namespace vellaro {

// Writes every byte, retrying partial writes and EINTR. False when the descriptor refused
// (errno tells why: EPIPE for a closed pipe, ENOSPC for a full disk ...).
[[nodiscard]] bool write_all(int fd, const char* bytes, std::size_t count);
[[nodiscard]] inline bool write_all(int fd, std::string_view bytes) {
    return write_all(fd, bytes.data(), bytes.size());
}

} // namespace vellaro
