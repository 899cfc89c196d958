#include "platform/screenshot.h"

#include "platform/core/png_encoding.h"
#include "platform/os/file_writer.h"

bool write_screen_png(const screen_buffer& screen, const std::string& path, std::string& error) {
    std::string png;
    if (!encode_screen_png(screen, png)) {
        error = "the PNG encoder failed";
        return false;
    }
    return write_file_safely(path, png, link_at_target::follow, error);
}
