// --screenshot: the screen written as a 640 x 480 indexed PNG, safely (platform/os/file_writer.h).
#pragma once

#include "platform/core/screen.h"

#include <string>

namespace vellaro {

// False with the reason in error when the file cannot be written.
[[nodiscard]] bool write_screen_png(const screen_buffer& screen, const std::string& path,
                                    std::string& error);

} // namespace vellaro
