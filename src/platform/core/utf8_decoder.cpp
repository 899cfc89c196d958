/*
 * Decodes UTF-8 one byte at a time: a lead byte stores its payload bits and the count still due,
 * each continuation byte adds six bits, and the finished code is checked last.
 */
#include "platform/core/utf8_decoder.h"

namespace vellaro {

namespace {

char32_t start_sequence(utf8_decoder& decoder, unsigned char byte) {
    if (byte < 0x80) {
        return byte;
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
        // For C3 A9 this keeps 3; the next byte makes 3 << 6 | 0x29 = 0xE9.
        decoder = {static_cast<char32_t>(byte & 0x1F), 1, 0x80};
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        decoder = {static_cast<char32_t>(byte & 0x0F), 2, 0x800};
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        decoder = {static_cast<char32_t>(byte & 0x07), 3, 0x10000};
    } else {
        return invalid_character; // a stray continuation byte, or C0, C1, F5..FF
    }
    return no_character;
}

} // namespace

char32_t utf8_feed(utf8_decoder& decoder, unsigned char byte) {
    if (decoder.bytes_missing == 0) {
        return start_sequence(decoder, byte);
    }
    if ((byte & 0xC0) != 0x80) {
        // The broken sequence is dropped; the byte itself counts again from the start.
        decoder = {};
        return start_sequence(decoder, byte);
    }
    decoder.partial = decoder.partial << 6 | (byte & 0x3F);
    if (--decoder.bytes_missing > 0) {
        return no_character;
    }
    const char32_t code = decoder.partial;
    // Lead bytes alone cannot rule out everything: E0 80 80 yields 0, below 0x800, and F4 90 80 80
    // yields 0x110000.
    const bool valid =
        code >= decoder.smallest && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    // Reset only after the check, which still reads smallest.
    decoder = {};
    return valid ? code : invalid_character;
}

} // namespace vellaro
