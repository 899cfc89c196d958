// The tolerance run of one network for the report (--tolerance): its ladder between the
// report's terminations at F and at every point of the sweep, on the threads asked for.
#pragma once

#include "app/tolerance_run.h"
#include "calc/network_check.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace vellaro {

// --tolerance=TL[,TC] and its companions: every present part drawn within its tolerance, samples
// builds per network.
struct tolerance_settings {
    float inductor_percent = 0.0f; // +-TL %, as typed
    float capacitor_percent = 0.0f;
    tolerance_distribution distribution = tolerance_distribution::uniform;
    std::uint64_t samples = 10000;
    std::uint64_t seed = default_tolerance_seed;
    unsigned threads = 0; // 0: every core; the figures are the same for any number

    bool operator==(const tolerance_settings&) const = default;
};

// A tolerance as the fraction the draws use: the percent as typed over 100 (2.3 gives 0.023,
// not the single-precision 2.29999995 over 100).
double tolerance_fraction(float percent);

// The ladder's three places from the source side between the terminations at F and, for a
// band, at each of its points (empty: no band).
tolerance_result ladder_tolerance(std::span<const ladder_part> ladder,
                                  const termination_point& at_f,
                                  std::span<const termination_point> band,
                                  const tolerance_settings& asked, std::string_view progress_label);

} // namespace vellaro
