// Touchstone files (versions 1.1 and 2.0) of 1-port and 2-port networks, read from their bytes
// and their name (the caller reads the file). Whatever the file's parameters (S, Y or Z), its
// format (RI, MA, DB) and its frequency unit, the network comes out as S-parameters on its
// ports' reference resistances at frequencies in hertz.
//
// What is read: the option line ("# GHz S MA R 50": every word optional, in any order and any
// case; the first option line counts, later ones are ignored), comments ('!', also after data),
// blank lines, tabs, CR LF or CR line ends, any bytes in comments (Latin-1 text). A version 1.1
// file's port count is its name's extension (.s1p, .s2p); its 2-port data is in the order N11 N21
// N12 N22 and its Z and Y data are normalised to R. A version 2.0 file (any name, often .ts)
// starts with [Version] 2.0 and has [Number of Ports], [Two-Port Data Order] (2-port),
// [Number of Frequencies], optionally [Reference] and [Matrix Format], then [Network Data] and
// [End]; its Z and Y data are in ohms and siemens. A 2-port file's noise data (after the network
// data in version 1.1, after [Noise Data] in 2.0) is skipped.
//
// What is refused, with the line and what is wrong: a word that is not a finite number, a line
// or record with the wrong count of numbers, frequencies that do not rise, no data, a 1-port
// whose |S11| is above 1 (no passive load reflects more than it receives), a port count other
// than 1 or 2, an unknown keyword or option word.
#pragma once

#include "calc/two_port.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellaro {

struct touchstone_network {
    int ports = 0;                                    // 1 or 2
    std::array<double, 2> reference_ohms{50.0, 50.0}; // per port; a 1-port uses the first
    std::vector<double> frequencies_hz;               // strictly ascending, at least one
    std::vector<s_parameters> s;                      // per frequency; a 1-port fills s11 only
};

struct touchstone_error {
    int line = 0; // 1-based; 0 when the fault is the file's as a whole (its name, no data)
    std::string what;
};

struct touchstone_reading {
    touchstone_network network; // complete when error is empty
    std::optional<touchstone_error> error;
};

touchstone_reading read_touchstone(std::string_view file_name, std::string_view bytes);

// "antenna.s1p line 7: ..." or "antenna.s1p: ..." for a fault of the whole file.
std::string touchstone_error_text(std::string_view file_name, const touchstone_error& error);

} // namespace vellaro
