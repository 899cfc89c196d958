// The four networks for any pair of terminations: Z1 at the R1 terminal and Z2 at the R2
// terminal, each R + jX at F, in either order of resistance. Each network presents Z1* at the R1
// terminal with Z2 at the other (the conjugate match).
//
// How: the screen's own design (single precision, the same searches) is made for the resistances
// the terminations have in the form the parts touching them need, the series form R for a series
// part and the parallel form (R^2 + X^2) / R for a shunt part; then each termination's reactance
// (series form) or susceptance (parallel form) is taken out of the part that touches it, so the
// two together have what the design gave that part. A part whose value would be negative is
// built as the other kind with the same reactance at F; a part whose reactance comes to zero is
// not there (a wire in a series place, an open in a shunt place). Pi and tee serve any pair; the
// L networks 3 and 4 need the design's R1 below its R2, so where the R1 terminal has the larger
// resistance they are turned round: designed from the R2 side and their ladder reversed, the
// shunt side at the R1 terminal. A real termination with R1 < R2 gives the screen's parts as its
// search left them, bit for bit.
#pragma once

#include "calc/arithmetic_fault.h"
#include "calc/network_check.h"
#include "calc/network_description.h"
#include "calc/terminations.h"

#include <array>
#include <complex>
#include <optional>
#include <string>
#include <string_view>

namespace vellaro {

struct match_inputs {
    float f_mhz = 0.0f; // as the screen's designs take it
    termination z1;     // at the R1 terminal (source side)
    termination z2;     // at the R2 terminal (load side)
    float q_target = 0.0f;
};

// The working frequency in hertz, from the single-precision MHz the designs use.
double match_frequency_hz(const match_inputs& inputs);

struct built_part {
    std::string_view label; // the designed part's: C12 stays C12 when it is built as an inductor
    part_placement placement = part_placement::series;
    part_kind designed_kind = part_kind::wire; // the description's
    part_kind kind = part_kind::wire;          // as built
    bool present = false;      // false: no part in this place (a wire in series, an open in shunt)
    double value = 0.0;        // H or F as built, positive; 0 when not present
    float design_value = 0.0f; // the single the design left, in uH or pF, before any absorbing
};

enum class match_status {
    designed,     // the parts hold and match
    not_designed, // the inputs give this network nothing to design (the reason says why)
    fault,        // the design's arithmetic failed (the fault says how)
};

struct matched_network {
    int number = 0;
    match_status status = match_status::not_designed;
    std::string reason;              // for not_designed and fault
    bool mirrored = false;           // an L network turned round: its shunt side at the R1 terminal
    std::array<built_part, 3> parts; // the ladder as built, from the R1 to the R2 terminal
    double q_asked = 0.0;
    // The Q the network reaches: the design's (which the searches may overshoot, or raise to the
    // topology's least), and at least each termination's own |X| / R.
    double q_reached = 0.0;
    std::string q_note; // empty when the Q asked for is reached; else why it is not
    // At F, looking towards the load: Z2, then after each part from the R2 end, the last being
    // Zin at the R1 terminal (which is Z1*). What a Smith chart draws from Z2 to Z1*.
    std::array<std::complex<double>, 4> path{};
    std::optional<arithmetic_fault> fault;
};

struct four_matches {
    std::array<matched_network, network_count> networks;
};

four_matches design_matches(const match_inputs& inputs);

// The built parts as the check's ladder (no part: a series wire, which changes nothing).
std::array<ladder_part, 3> built_ladder(const std::array<built_part, 3>& parts);

// The network between its terminations as one ladder for any frequency: the source's series
// reactance, the built parts, the load's series reactance (a wire where a termination is a pure
// resistance). Checked between the two resistances (check_match, analyse_band with R1 and R2),
// its figures are the conjugate match of the series models at that frequency: Zin + jX1 - R1 is
// Zin - Z1*, and Zin + jX1 + R1 is Zin + Z1. Its input impedance is then Zin + jX1.
std::array<ladder_part, 5> terminated_ladder(const std::array<built_part, 3>& parts,
                                             const termination_model& z1,
                                             const termination_model& z2);

} // namespace vellaro
