// The picture as a 4-bit palette PNG, written through libpng's own sink into a string.
#include "platform/os/png_encoding.h"

#include <png.h>

#include <algorithm>
#include <vector>

namespace vellaro {

namespace {

constexpr int bits_per_pixel = 4;
constexpr std::size_t most_colours = 16;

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

// Two pixels a byte, the left one in the high half.
void pack_row(const indexed_picture& picture, int y, png_bytep row) {
    const std::uint8_t* pixel = picture.pixels + static_cast<std::size_t>(y) * picture.width;
    for (int x = 0; x < picture.width; x += 2) {
        const int high = pixel[x] & 0x0F;
        const int low = x + 1 < picture.width ? pixel[x + 1] & 0x0F : 0;
        row[x / 2] = static_cast<png_byte>(high << 4 | low);
    }
}

// Kept apart from the set-up so that no C++ object lives in the frame libpng may longjmp
// into; the caller owns and frees everything.
bool write_png_stream(png_structp png, png_infop info, std::string* out,
                      const indexed_picture& picture, png_bytep row) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, out, append_bytes, flush_nothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), bits_per_pixel, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[most_colours];
    const std::size_t colours = std::min(picture.palette.size(), most_colours);
    for (std::size_t index = 0; index < colours; ++index) {
        palette[index].red = static_cast<png_byte>(picture.palette[index] >> 16 & 0xFF);
        palette[index].green = static_cast<png_byte>(picture.palette[index] >> 8 & 0xFF);
        palette[index].blue = static_cast<png_byte>(picture.palette[index] & 0xFF);
    }
    png_set_PLTE(png, info, palette, static_cast<int>(colours));
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        pack_row(picture, y, row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

} // namespace

bool encode_indexed_png(const indexed_picture& picture, std::string& png_bytes) {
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
    std::vector<png_byte> row(static_cast<std::size_t>(picture.width + 1) / 2);
    const bool encoded = write_png_stream(png, info, &png_bytes, picture, row.data());
    png_destroy_write_struct(&png, &info);
    return encoded;
}

} // namespace vellaro
