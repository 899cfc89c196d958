// The range a trimmer must cover to bring the builds of a tolerance run back to a match: for
// each of the first builds, the value of the trimmed part that gives the best match at F with
// the other parts as drawn; the range is the shortest interval holding that best value for 99 %
// of those builds (the values sorted, the narrowest window of ceil(0.99 n) of them, the first
// such window on a tie). The best value is searched from 1/8 to 8 times the nominal value: on a
// logarithmic grid of 33 points, then by golden section between the best point's neighbours.
// |Gamma| is a Moebius map of the part's reactance: along the values it has one minimum, which
// the grid's best point and its neighbours bracket.
#pragma once

#include "calc/tolerance_yield.h"

#include <cstdint>
#include <span>

namespace vellaro {

// Builds the range is found from, so that it costs little beside the yields.
inline constexpr std::uint64_t trimmer_builds = 1000;

struct trimmer_range {
    int place = -1;
    std::uint64_t builds = 0;     // builds the range comes from: the first min(samples, 1000)
    double low_value = 0.0;       // H or F
    double high_value = 0.0;      // H or F
    std::uint64_t restorable = 0; // of those builds, those the best value brings to VSWR <= 1.5

    bool operator==(const trimmer_range&) const = default;
};

// One build trimmed: the best value of the part at place (it must have a part), and whether it
// brings the build to VSWR <= 1.5 at F.
struct trimmed_build {
    double best_value = 0.0; // H or F
    bool restorable = false;
};
trimmed_build trim_build(const tolerance_job& job, int place, std::uint64_t build);

// The range from builds 0, 1, ... trimmed in order.
trimmer_range trimmer_range_of(int place, std::span<const trimmed_build> builds);

// Both in one: the range for the part at place from the first min(samples, 1000) builds.
trimmer_range find_trimmer_range(const tolerance_job& job, int place, std::uint64_t samples);

} // namespace vellaro
