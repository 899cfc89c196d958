// The number syntax of the console's "%f" read, as a pure function on text.
// Leading blanks, tabs and line ends are skipped; then an optional sign, digits with at most one
// decimal point (at least one digit), an optional exponent (E or e, optional sign, digits).
// Directly after a sign, the upper-case words INF and NAN give an infinity or a NaN. The number
// ends at the first character that does not fit; an exponent without digits is not part of it. The
// value is the nearest single-precision float, rounded once from the decimal text.
#pragma once

#include <cstddef>
#include <string_view>

namespace vellaro {

struct number_scan {
    bool found = false;       // a number was recognised
    std::size_t consumed = 0; // characters used, leading white space included; 0 when !found
    float value = 0.0f;
};

number_scan scan_number(std::string_view text);

} // namespace vellaro
