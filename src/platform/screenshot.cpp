/*
 * Encodes the whole picture in memory before the path is touched, so a failed encoding leaves a
 * file already there as it was.
 */
#include "platform/screenshot.h"

#include "platform/os/file_writer.h"
#include "platform/os/png_encoding.h"

namespace vellaro {

bool write_screen_png(const screen_buffer& screen, const std::string& path, std::string& error) {
    std::string png;
    if (!encode_indexed_png({screen.pixels.data(), screen_width, screen_height, vga_palette},
                            png)) {
        error = "the PNG encoder failed";
        return false;
    }
    return write_file_safely(path, png, link_at_target::follow, error);
}

} // namespace vellaro
