// Watches the X server for the calculator's first prompt: the mapped top-level window with the
// program's title whose pixels on text row 7 (at the window's scale) hold the prompt's green.
#pragma once

#include <string>

// Connects to $DISPLAY; false when no X server answers.
bool window_probe_open();
void window_probe_close();
// True once a mapped window titled `title` shows colour 2 in the first prompt's cells.
bool window_probe_prompt_shown(const std::string& title);
