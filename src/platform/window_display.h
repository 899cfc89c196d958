// The SDL2 window adapter, compiled when VELLARO_HAVE_WINDOW is defined. display.cpp calls these
// while the window is the active display.
#pragma once

#include <string>

// Opens a window showing the_screen(); false when no display can be opened.
bool window_open();
void window_close();
// Shows the_screen() if it changed since the last present (called before every wait).
void window_present();
// Line editing in the window: printable keys, Backspace, Enter; echoed into the screen cells with
// a text cursor drawn by the window. False when the close button ended the input.
// Ctrl-C throws program_end{130} after the display is restored.
bool window_read_line(std::string& line);
// Any key, Ctrl-C included; the close button counts as a key press. Returns the key's first code.
int window_wait_key();
