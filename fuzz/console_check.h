// What the console must hold for any bytes written to it or typed into it: the cursor stays on
// the 30 x 80 grid, the screen holds palette indices only, a write split in two draws what the
// whole write draws, and standard output receives the bytes with each newline as CR LF.
#pragma once

#include <string>
#include <string_view>

// The first byte chooses where the write is split; the rest are the bytes. Empty when every
// property holds; otherwise what went wrong.
std::string check_console_bytes(std::string_view input);
