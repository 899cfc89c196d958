// Three passes over the same bytes, each from the state a fresh run starts in: fed one byte at a
// time with the cursor checked after each, written in two console writes, and typed as a line
// (echo, with '\b' as the editing key).
#include "console_check.h"

#include "screen_check.h"

#include "platform/console.h"
#include "platform/core/console_cells.h"
#include "platform/core/console_escape.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/run_state.h"

#include <algorithm>
#include <array>
#include <sstream>

using namespace vellaro;

namespace {

// A copy of what a pass leaves behind, so the screen can be reset and drawn again before the two
// are compared.
struct console_picture {
    std::array<std::uint8_t, screen_width * screen_height> pixels{};
    console_cursor cursor;
    int colour = 0;
};

console_picture take_picture() {
    return {the_screen().pixels, console_cursor_position(), console_foreground_colour()};
}

// Rows and columns count from 1, so 0 is already off the grid. An empty string means no fault,
// here and in the other helpers that return one.
std::string state_fault(const char* where) {
    const console_cursor cursor = console_cursor_position();
    std::ostringstream out;
    if (cursor.row < 1 || cursor.row > console_rows || cursor.column < 1 ||
        cursor.column > console_columns) {
        out << where << ": cursor at row " << cursor.row << " column " << cursor.column;
    } else if (int colour = console_foreground_colour(); colour < 0 || colour > 15) {
        out << where << ": foreground colour " << colour;
    }
    return out.str();
}

std::string pixel_fault(const char* where) {
    if (screen_holds_palette_only(the_screen())) {
        return {};
    }
    const auto& pixels = the_screen().pixels;
    auto bad = std::find_if(pixels.begin(), pixels.end(), [](std::uint8_t p) { return p > 15; });
    std::ostringstream out;
    // Pixels lie row after row, so the remainder by the width is x and the quotient is y.
    const auto index = bad - pixels.begin();
    out << where << ": pixel (" << index % screen_width << ", " << index / screen_width
        << ") holds " << static_cast<int>(*bad);
    return out.str();
}

// Puts '\r' before every '\n' and leaves the rest alone: "a\nb" becomes "a\r\nb", and a "\r\n"
// already there becomes "\r\r\n". It serves both as input for the byte by byte pass and as the
// output expected of the second pass.
std::string with_crlf(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

std::string feed_bytes_one_by_one(std::string_view bytes) {
    for (char c : with_crlf(bytes)) {
        // escape_feed is called directly and not through console_write, so the carriage returns
        // have to be in the bytes already. The cast keeps bytes from 0x80 up from arriving as
        // negative numbers where char is signed.
        escape_feed(current_run().console, the_screen(), static_cast<unsigned char>(c));
        if (std::string fault = state_fault("byte by byte"); !fault.empty()) {
            return fault;
        }
    }
    // A scan of the whole screen is far dearer than the cursor test, so it is made once, after the
    // last byte.
    return pixel_fault("byte by byte");
}

// The split may be 0 or the full length, which makes one of the writes empty. When it falls inside
// an escape sequence, the second write has to carry on where the first stopped.
std::string write_in_two(std::string_view bytes, std::size_t split) {
    console_write(bytes.substr(0, split));
    if (std::string fault = state_fault("first write"); !fault.empty()) {
        return fault;
    }
    console_write(bytes.substr(split));
    if (std::string fault = state_fault("second write"); !fault.empty()) {
        return fault;
    }
    if (display_memory_output() != with_crlf(bytes)) {
        return "standard output differs from the bytes written";
    }
    return {};
}

// Echoes the text up to each '\b', then sends one backspace for it. For "ab\bc" that is echo "ab",
// backspace, echo "c". The <= lets the piece after a final '\b', or an empty input, pass through
// as an empty echo, and the loop ends once at is past the size.
std::string type_as_line(std::string_view bytes) {
    std::size_t at = 0;
    while (at <= bytes.size()) {
        // Without a further '\b', find returns npos, which min turns into the end of the bytes.
        std::size_t backspace = std::min(bytes.find('\b', at), bytes.size());
        console_echo(bytes.substr(at, backspace - at));
        if (backspace < bytes.size()) {
            console_echo_backspace();
        }
        if (std::string fault = state_fault("typed"); !fault.empty()) {
            return fault;
        }
        at = backspace + 1;
    }
    if (!display_memory_output().empty()) {
        return "typed text reached standard output";
    }
    return pixel_fault("typed");
}

// Names only the first difference, trying cursor, then colour, then pixels.
std::string picture_difference(const console_picture& whole, const console_picture& split) {
    std::ostringstream out;
    if (whole.cursor.row != split.cursor.row || whole.cursor.column != split.cursor.column) {
        out << "split write leaves the cursor at " << split.cursor.row << "," << split.cursor.column
            << ", whole at " << whole.cursor.row << "," << whole.cursor.column;
    } else if (whole.colour != split.colour) {
        out << "split write leaves colour " << split.colour << ", whole " << whole.colour;
    } else if (whole.pixels != split.pixels) {
        out << "split write draws other pixels than the whole write";
    }
    return out.str();
}

} // namespace

std::string check_console_bytes(std::string_view input) {
    if (input.empty()) {
        return {};
    }
    // Read as unsigned, so the choice is 0 to 255 and the split below cannot be negative.
    const auto split_choice = static_cast<unsigned char>(input.front());
    const std::string_view bytes = input.substr(1);
    // Every point of a short write can be chosen, and a long write is split somewhere along it.
    const std::size_t split = split_choice * (bytes.size() + 1) / 256;

    display_use_memory({});
    if (std::string fault = feed_bytes_one_by_one(bytes); !fault.empty()) {
        return fault;
    }
    // Must be taken before the next display_use_memory, which starts the second pass from a fresh
    // screen.
    const console_picture whole = take_picture();

    display_use_memory({});
    if (std::string fault = write_in_two(bytes, split); !fault.empty()) {
        return fault;
    }
    if (std::string fault = picture_difference(whole, take_picture()); !fault.empty()) {
        return fault;
    }

    display_use_memory({});
    return type_as_line(bytes);
}
