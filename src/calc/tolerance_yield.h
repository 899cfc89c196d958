// How many builds of a network still match when every part comes from a tolerance band: each
// present part's nominal value times a random factor (counter_random.h), the built ladder
// checked at F and at each point of a band, between a source Z1 and a load Z2 that may be
// complex. The counts of a range of builds merge exactly with those of the next range, so the
// builds can be split over threads in any way and still give the same figures.
//
// The match is the conjugate match seen from the source: Gamma = (Zin - Z1*) / (Zin + Z1), and
// VSWR = (1 + |Gamma|) / (1 - |Gamma|) with 1 - |Gamma|^2 = 4 Re(Z1) Re(Zin) / |Zin + Z1|^2 taken
// as it stands, so a close match loses no digits to cancellation.
#pragma once

#include "calc/counter_random.h"
#include "calc/network_check.h"

#include <array>
#include <complex>
#include <cstdint>
#include <span>

namespace vellaro {

// The seed of a run that names none.
inline constexpr std::uint64_t default_tolerance_seed = 1;

struct termination_point {
    double frequency_hz = 0.0;
    std::complex<double> source_ohms; // Z1, at the R1 terminal
    std::complex<double> load_ohms;   // Z2, at the R2 terminal
};

struct tolerance_job {
    std::array<ladder_part, 3> parts; // the nominal network, from the source side; loss kept
    double inductor_tolerance = 0.0;  // fractions below 1: 0.05 for +-5 %
    double capacitor_tolerance = 0.0;
    tolerance_distribution distribution = tolerance_distribution::uniform;
    std::uint64_t seed = default_tolerance_seed;
    termination_point at_f;
    std::span<const termination_point> band; // empty: no band
};

// Counts over a range of builds. The per-part counts are for builds with that part alone
// drawn and the others nominal, at F; they stay 0 for a place without a part (a wire).
struct tolerance_counts {
    std::uint64_t builds = 0;
    std::uint64_t within_vswr_1_5 = 0;    // VSWR <= 1.5 at F
    std::uint64_t within_vswr_2 = 0;      // VSWR <= 2 at F
    std::uint64_t within_vswr_2_band = 0; // VSWR <= 2 at every band point (all with no band)
    double worst_vswr = 0.0; // the highest at F; infinity for a total mismatch, 0 for no builds
    std::array<std::uint64_t, 3> alone_within_vswr_1_5{};
    std::array<std::uint64_t, 3> alone_within_vswr_2{};

    bool operator==(const tolerance_counts&) const = default; // every bit, the worst VSWR too
};

// Builds [first, last) of the job, allocation-free.
tolerance_counts count_tolerance_builds(const tolerance_job& job, std::uint64_t first,
                                        std::uint64_t last);

// Adds a later range's counts; the worst VSWR is the higher.
void merge_tolerance_counts(tolerance_counts& into, const tolerance_counts& later);

// The place of the part whose tolerance alone costs most: the fewest builds within VSWR 1.5
// with only it drawn, then the fewest within 2, then the first. -1 when no place has a part.
int most_sensitive_place(const tolerance_job& job, const tolerance_counts& counts);

// One build's parts: each present part's value times its factor.
std::array<ladder_part, 3> drawn_parts(const tolerance_job& job, std::uint64_t build);

// The VSWR of a ladder at one point; infinity when no power goes in.
double ladder_vswr(const std::array<ladder_part, 3>& parts, const termination_point& point);

// |Gamma|^2 of a ladder at one point, what a trimmer minimises.
double ladder_reflection_power(const std::array<ladder_part, 3>& parts,
                               const termination_point& point);

// The input impedance the same evaluation sees (with a complex load); for checking it.
std::complex<double> fixed_ladder_input_impedance(const std::array<ladder_part, 3>& parts,
                                                  std::complex<double> load_ohms,
                                                  double frequency_hz);

} // namespace vellaro
