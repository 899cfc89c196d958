// A termination measured on an analyser and saved as a 1-port Touchstone file, named where a
// resistance would go: "vellaro --report 14 50 antenna.s1p 5". Its impedance at F designs the
// networks; over a band it is the file's own load at every point, interpolated as
// calc/touchstone_termination.h does between the file's frequencies, never beyond them.
#pragma once

#include "calc/band_sweep.h"
#include "calc/terminations.h"
#include "calc/touchstone_reader.h"

#include <optional>
#include <string>

namespace vellaro {

struct measured_termination {
    std::string file_name;      // as the user named it
    touchstone_network network; // a 1-port
};

// Reads the file (through the platform's bounded reader) and the Touchstone data in it; a 2-port
// or a broken file is refused. Empty on success, else the usage error without "vellaro: ":
// "cannot read antenna.s1p: no such file", "antenna.s1p line 7: ...".
std::string read_measured_termination(const std::string& path, measured_termination& measured);

// What a design at F (and a sweep over the band, when there is one) cannot work with: F or the
// band reaching outside the file, a resistance at F that is not positive and finite. Empty when
// the termination serves. `role` is "R1" or "R2", for the message.
std::string measured_termination_error(const measured_termination& measured, std::string_view role,
                                       double f_hz, const std::optional<sweep_band>& band);

// The termination at F, R + jX, for the designs; F inside the file's range.
termination measured_termination_at(const measured_termination& measured, double f_hz);

} // namespace vellaro
