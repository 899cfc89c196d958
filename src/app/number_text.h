// How the report writes numbers, in one place: the shortest text that reads back as the same
// value (what the user typed comes back as typed: 14, 0.1, 1.7320508), and printf-style figures
// without the sign of a negative zero. The units of the parts are calc's unit_of
// (calc/network_description.h).
#pragma once

#include <complex>
#include <string>

namespace vellaro {

// The shortest text that reads back as the same float: 14, 0.1, 1.7320508.
std::string float_text(float value);
// The shortest text that reads back as the same double; "inf", "-inf", "nan" as to_chars gives.
std::string double_text(double value);
// The same onto the end of out, without a string of its own (the JSON's many figures).
void append_double_text(std::string& out, double value);
// A figure in fixed or general notation; a negative zero (a value that rounds to zero from
// below) is written without its sign.
std::string formatted(const char* format, double value);
// What formatted("%.*f") and formatted("%.*g") write, onto the end of out and without printf:
// the rows of a sweep's table are thousands of such figures.
void append_fixed(std::string& out, double value, int decimals);
void append_general(std::string& out, double value, int significant);
// "49.9945 + j0.00465113 ohm", six significant figures; "open circuit" for an infinite part.
std::string impedance_text(std::complex<double> z);

} // namespace vellaro
