// The ANSI escape interpreter: fed one byte at a time, so a sequence may be split across writes.
// It understands what the console driver understood (cursor position, colour attributes) and
// swallows every other sequence without effect.
#pragma once

void escape_reset();
void escape_feed(unsigned char byte);
