// The Bode-Fano limit of a reactive termination on its series model: no lossless network, however
// many parts it has, matches it better over a band than
//   series R-L: integral of ln(1 / |Gamma|) dw <= pi R / L,
//   series R-C: integral of w^-2 ln(1 / |Gamma|) dw <= pi R C,
// which over a narrow band B around F is (B / F) ln(1 / Gamma_max) <= pi / Q_L, Q_L = |X| / R.
// The best any network can do puts a constant |Gamma| over the band and none outside: the figures
// below are that ideal. A pure resistance has no such limit.
#pragma once

#include "calc/terminations.h"

namespace vellaro {

enum class bode_fano_state {
    limited,  // the termination stores energy: the figures hold
    no_limit, // a pure resistance: any band can be matched
};

struct bode_fano_reflection {
    bode_fano_state state = bode_fano_state::no_limit;
    double least_reflection = 0.0; // the least |Gamma| over the whole band (0 without a limit)
};

// The least |Gamma| that any network can hold over start_hz to stop_hz (0 < start < stop).
bode_fano_reflection least_reflection_over_band(const termination_model& model, double start_hz,
                                                double stop_hz);

struct bode_fano_band {
    bode_fano_state state = bode_fano_state::no_limit;
    double width_hz = 0.0; // for limited
    double start_hz = 0.0; // the band placed around f_hz: arithmetic for R-L (the integral
    double stop_hz = 0.0;  // weighs every hertz alike), geometric for R-C (it weighs 1 / w^2)
};

// The widest band any network could hold at VSWR 2 or better (|Gamma| <= 1/3), around f_hz.
bode_fano_band widest_band_at_vswr_2(const termination_model& model, double f_hz);

} // namespace vellaro
