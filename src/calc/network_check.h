// How well a built network matches: the network as a ladder of series and shunt parts between the
// R1 terminal (source side) and the R2 terminal (load side), its input impedance at one frequency,
// and the usual figures of the match seen from the source: reflection coefficient, return loss,
// VSWR. A termination may be complex (R + jX at the frequency looked at): the match is then the
// conjugate match.
//
// Values are in henries and farads. A zero-valued part is the circuit it tends to: a series
// inductor or shunt capacitor of zero vanishes, a series capacitor of zero is an open circuit, a
// shunt inductor of zero a short. Negative parts are taken at their value (the reactance changes
// sign), so the check of a design with negative parts is still the check of what it prints.
#pragma once

#include "calc/network_description.h"

#include <array>
#include <complex>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vellaro {

struct ladder_part {
    part_kind kind = part_kind::wire;
    part_placement placement = part_placement::series;
    double value = 0.0;     // H or F; unused for a wire
    double loss_ohms = 0.0; // the part's loss as a resistance in series with it
};

// The input impedance at the first part's terminal, the parts listed from the source side, the
// load (R2, or R + jX at this frequency) at the far end. Infinite real part when the network is an
// open circuit there.
std::complex<double> ladder_input_impedance(std::span<const ladder_part> parts,
                                            std::complex<double> load, double frequency_hz);

// The conjugate match seen from a source of impedance Z1 (R1, or R + jX at this frequency).
// Every figure is computed from sums of positive terms where it matters, so a VSWR of 10^13 keeps
// its digits and the desktop and the page agree on them. When `problem` is not empty the figures
// could not be computed (it says why) and hold nothing.
struct match_figures {
    std::complex<double> input_impedance;
    double reflection_magnitude = 0.0; // |Gamma|, Gamma = (Zin - Z1*) / (Zin + Z1)
    double return_loss_db = 0.0;       // -20 log10 |Gamma|; +infinity for a perfect match
    double vswr = 1.0;                 // (1 + |Gamma|) / (1 - |Gamma|); +infinity at |Gamma| = 1
    double mismatch_factor = 0.0;      // 1 - |Gamma|^2: the share of the available power taken in
    double gain = 0.0;                 // transducer gain (below)
    // The power reaching the load's resistance over the power going in: 1 for lossless parts,
    // never above 1; 0 when no power goes in.
    double efficiency = 0.0;
    std::string_view problem{}; // empty: the figures hold
};

// The transducer gain: the power that reaches the load's resistance over the power the source
// (its impedance behind it) has available, 1 for a lossless perfect match, never above 1. 0 when
// no power gets through or the figures cannot be computed.
double transducer_gain(std::span<const ladder_part> parts, std::complex<double> source,
                       std::complex<double> load, double frequency_hz);

// The share of the power going in (the available power less the reflected) that reaches the
// load: 1 for lossless parts; 0 when no power goes in.
double efficiency(double transducer_gain, double reflection_magnitude);

// The match of the ladder between a source and a load, one walk of the ladder for all figures.
match_figures check_match(std::span<const ladder_part> parts, std::complex<double> source,
                          std::complex<double> load, double frequency_hz);

// The unloaded Q of real parts: each part has a resistance X / Qu in series with it, X its
// reactance at the design frequency (the resistance stays as at F over a sweep). Infinite: an
// ideal part.
struct part_quality {
    double inductor_q = std::numeric_limits<double>::infinity();
    double capacitor_q = std::numeric_limits<double>::infinity();
};

// The loss resistance of a part of this kind and value (H or F) at f_hz; 0 for a wire or a value
// that is not positive.
double loss_ohms_of(part_kind kind, double value, double f_hz, const part_quality& quality);

// A described network as a ladder, from its part values (H, F) in the description's places; a
// place without a part ("through C31") is a wire.
std::array<ladder_part, 3> network_ladder(const network_description& network,
                                          const std::array<std::optional<double>, 3>& values);

// What each part carries at one frequency when power_in_watts goes into the network at the R1
// terminal (a source of source_ohms behind it, load_ohms at the far end): the RMS voltage
// across the part's reactance, the RMS current through it, and the power its loss resistance
// dissipates. Empty when no power can go in (an open or shorted input, a non-finite figure).
struct part_stress_figures {
    double volts_rms = 0.0;
    double amps_rms = 0.0;
    double watts = 0.0;
};
std::vector<part_stress_figures> ladder_stress(std::span<const ladder_part> parts,
                                               std::complex<double> load, double frequency_hz,
                                               double power_in_watts);

} // namespace vellaro
