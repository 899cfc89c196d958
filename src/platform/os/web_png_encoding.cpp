// The PNG encoder of the WebAssembly build, which has no libpng: the page has no --screenshot,
// and saves its screen through the canvas instead.
#include "platform/os/png_encoding.h"

namespace vellaro {

bool encode_indexed_png(const indexed_picture&, std::string& png) {
    png.clear();
    return false;
}

} // namespace vellaro
