// How a design writes its result line: each part as its label, "=", the number and the unit
// letter, five spaces; then the Q reached. The parts are recorded as printed, so nobody has to
// read them back from the text.
#pragma once

#include "calc/designs.h"
#include "calc/numeric.h"

#include <string>

namespace vellaro {

// The number with `decimals` digits after the point, exactly as printf's "%.*f" writes it. The
// library's fixed conversion gives the same correctly rounded digits without printf's set-up,
// which costs more than the conversion itself; where it has none (the page's library), and for
// infinities and NaNs, it is printf.
std::string fixed_decimals(double value, int decimals);
// The same onto the end of out, without a string of its own (a sweep's many figures).
void append_fixed_decimals(std::string& out, double value, int decimals);

// A printed number ("346.1") of a part of that kind in henries or farads: the double nearest
// 346.1e-12, read in one go.
double printed_in_si(const std::string& text, part_kind kind);

// The line begins on that row of the screen, in the column where every result line begins.
void start_line(network_design& design, int row);
// "L11=0.861u     ": inductances with 3 decimals, capacitances with 1.
void append_part(network_design& design, std::size_t place, single value);
// "through C31   ": no part in that place.
void append_no_part(network_design& design, std::size_t place);
// "(Q=5.03)", which completes the line; the printed Q is kept as text and as the number it says.
void append_q(network_design& design, double q_reached);

} // namespace vellaro
