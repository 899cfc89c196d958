// The screen as a 4-bit palette PNG, written through libpng's own sink into a string.
#include "platform/core/png_encoding.h"

#include <png.h>

namespace {

constexpr int bits_per_pixel = 4;
constexpr int row_bytes = screen_width * bits_per_pixel / 8;

// libpng's default handlers print to standard error, which carries only the system's own
// fault lines; a failure is reported by the return value instead.
void png_error_quietly(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void png_warning_quietly(png_structp, png_const_charp) {}

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}
void flush_nothing(png_structp) {}

void pack_row(const screen_buffer& screen, int y, png_bytep row) {
    for (int byte = 0; byte < row_bytes; ++byte) {
        int high = screen_get_pixel(screen, 2 * byte, y);
        int low = screen_get_pixel(screen, 2 * byte + 1, y);
        row[byte] = static_cast<png_byte>(high << 4 | low);
    }
}

// Kept apart from the set-up so that no C++ object lives in the frame libpng may longjmp
// into; the caller owns and frees everything.
bool write_png_stream(png_structp png, png_infop info, std::string* out,
                      const screen_buffer& screen, png_bytep row) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, out, append_bytes, flush_nothing);
    png_set_IHDR(png, info, screen_width, screen_height, bits_per_pixel, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[vga_palette.size()];
    for (std::size_t index = 0; index < vga_palette.size(); ++index) {
        palette[index].red = static_cast<png_byte>(vga_palette[index] >> 16 & 0xFF);
        palette[index].green = static_cast<png_byte>(vga_palette[index] >> 8 & 0xFF);
        palette[index].blue = static_cast<png_byte>(vga_palette[index] & 0xFF);
    }
    png_set_PLTE(png, info, palette, static_cast<int>(vga_palette.size()));
    png_write_info(png, info);
    for (int y = 0; y < screen_height; ++y) {
        pack_row(screen, y, row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

} // namespace

bool encode_screen_png(const screen_buffer& screen, std::string& png_bytes) {
    png_bytes.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_error_quietly,
                                              png_warning_quietly);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    png_byte row[row_bytes];
    bool encoded = write_png_stream(png, info, &png_bytes, screen, row);
    png_destroy_write_struct(&png, &info);
    return encoded;
}
