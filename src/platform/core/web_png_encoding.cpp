// The PNG encoder of the WebAssembly build, which has no libpng: the page has no --screenshot,
// and saves its screen through the canvas instead.
#include "platform/core/png_encoding.h"

bool encode_screen_png(const screen_buffer&, std::string& png) {
    png.clear();
    return false;
}
