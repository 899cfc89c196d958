// libpng loaded at the first PNG written, not at start-up: libpng and zlib cost every run a
// tenth of its start-up time and a third of a megabyte, and only --screenshot and --plot need
// them.
//
// The PNG encoder calls libpng by its own names; this file defines each of those functions as a
// forwarder to the library opened with dlopen. When the library cannot be opened, creating the
// write struct fails as libpng's own does when it runs out of memory, and the encoder reports a
// failed PNG; nothing else can be reached without a write struct.
//
// A new libpng call in the encoder needs its line below: without it the build fails to link.
#include "platform/os/library_forwarding.h"

#include <png.h>

#include <dlfcn.h>

#include <cstdlib>

namespace vellaro {

VELLARO_FORWARDED_LIBRARY("libpng16.so.16")

} // namespace vellaro

using namespace vellaro;

VELLARO_FORWARD(png_structp, png_create_write_struct,
                (png_const_charp version, png_voidp error_data, png_error_ptr error_function,
                 png_error_ptr warning_function),
                (version, error_data, error_function, warning_function), nullptr)
VELLARO_FORWARD(png_infop, png_create_info_struct, (png_const_structrp png), (png), nullptr)
VELLARO_FORWARD_VOID(png_destroy_write_struct, (png_structpp png, png_infopp info), (png, info))
VELLARO_FORWARD(jmp_buf*, png_set_longjmp_fn,
                (png_structrp png, png_longjmp_ptr longjmp_function, size_t jmp_buf_size),
                (png, longjmp_function, jmp_buf_size), nullptr)
VELLARO_FORWARD_VOID(png_set_write_fn,
                     (png_structrp png, png_voidp io, png_rw_ptr write_function,
                      png_flush_ptr flush_function),
                     (png, io, write_function, flush_function))
VELLARO_FORWARD(png_voidp, png_get_io_ptr, (png_const_structrp png), (png), nullptr)
VELLARO_FORWARD_VOID(png_set_IHDR,
                     (png_const_structrp png, png_inforp info, png_uint_32 width,
                      png_uint_32 height, int bit_depth, int colour_type, int interlace,
                      int compression, int filter),
                     (png, info, width, height, bit_depth, colour_type, interlace, compression,
                      filter))
VELLARO_FORWARD_VOID(png_set_PLTE,
                     (png_structrp png, png_inforp info, png_const_colorp palette, int entries),
                     (png, info, palette, entries))
VELLARO_FORWARD_VOID(png_write_info, (png_structrp png, png_const_inforp info), (png, info))
VELLARO_FORWARD_VOID(png_write_row, (png_structrp png, png_const_bytep row), (png, row))
VELLARO_FORWARD_VOID(png_write_end, (png_structrp png, png_inforp info), (png, info))

// Reached only from libpng's own error path, so the library is open; it never returns.
extern "C" void png_longjmp(png_const_structrp png, int value) {
    static auto* const function =
        library_function<decltype(png_longjmp)>(forwarded_library(), "png_longjmp");
    if (function != nullptr) {
        function(png, value);
    }
    std::abort();
}
