// The screen written as a 640 x 480 indexed PNG with the 16-colour palette.
#pragma once

#include "platform/screen.h"

#include <string>

// Returns false (and leaves no partial file) when the file cannot be written.
bool write_screen_png(const screen_buffer& screen, const std::string& path);
