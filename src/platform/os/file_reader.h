// A file the user named as input (a measured termination), read whole. Only a regular file is
// read: a FIFO or a device could block or never end, and a directory has no bytes. The read is
// bounded, so a wrong name (a disk image, a log) cannot take all the memory.
#pragma once

#include <cstddef>
#include <string>

namespace vellaro {

// The most a termination file may hold: a 2-port sweep of a million points fits.
inline constexpr std::size_t named_file_limit = 128u << 20;

// The file's bytes, or false with the reason in error: "no such file", "is a directory", "is not
// a regular file", "is larger than 128 MiB", or the system's reason ("Permission denied").
[[nodiscard]] bool read_named_file(const std::string& path, std::size_t max_bytes,
                                   std::string& bytes, std::string& error);

} // namespace vellaro
