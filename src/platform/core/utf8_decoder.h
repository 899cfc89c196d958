// Typed input is UTF-8 in every mode (a pipe, a terminal, a window). The console's font is
// Latin-1: a character from U+0020 to U+007E or from U+00A0 to U+00FF shows as its glyph, and
// anything else, an invalid byte included, is not typeable. The decoder is fed one byte at a
// time, so a character split across two reads decodes the same.
#pragma once

#include <cstdint>

namespace vellaro {

struct utf8_decoder {
    char32_t partial = 0;
    int bytes_missing = 0;
    // The smallest code point the current sequence may encode (an overlong form is invalid).
    char32_t smallest = 0;
};

inline constexpr char32_t no_character = 0xFFFFFFFF;
inline constexpr char32_t invalid_character = 0xFFFFFFFE;

// The character the byte completes; no_character while a sequence goes on, invalid_character
// for a byte that fits no sequence (the sequence it broke is dropped; a byte that can start a new
// one starts it).
char32_t utf8_feed(utf8_decoder& decoder, unsigned char byte);

// Whether the character has a glyph of the console font the user may type.
inline bool typeable_character(char32_t code) {
    return (code >= 0x20 && code <= 0x7E) || (code >= 0xA0 && code <= 0xFF);
}

} // namespace vellaro
