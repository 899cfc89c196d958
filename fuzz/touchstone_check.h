// What the Touchstone reader must hold for any bytes, read under a 1-port, a 2-port and a
// version 2.0 name: it ends with either a network that keeps every promise of the reader's
// header or an error that names a line of the file in printable text; a 1-port's termination
// stays passive between its points; a 2-port written out reads back to the same numbers.
// Shared by the fuzzer and by the corpus replay in the ordinary tests.
#pragma once

#include <string>
#include <string_view>

// Empty when every property holds; otherwise what went wrong, readable in a test failure.
std::string check_touchstone(std::string_view bytes);
