// The screen as a 640 x 480 indexed PNG with the 16-colour palette, encoded in memory; writing it
// to a file is the file writer's part (platform/os/file_writer.h).
#pragma once

#include "platform/core/screen.h"

#include <string>

// False when libpng fails (out of memory); png then holds nothing useful.
bool encode_screen_png(const screen_buffer& screen, std::string& png);
