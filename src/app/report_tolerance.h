// The tolerance run of one network for the report (--tolerance): its ladder between the
// report's terminations at F and at every point of the sweep, run on the threads asked for.
#pragma once

#include "app/tolerance_run.h"
#include "calc/band_sweep.h"
#include "calc/network_check.h"

#include <complex>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// --tolerance=TL[,TC] and its companions: every present part drawn within its tolerance, samples
// builds per network.
struct tolerance_settings {
    float inductor_percent = 0.0f; // +-TL %, as typed
    float capacitor_percent = 0.0f;
    tolerance_distribution distribution = tolerance_distribution::uniform;
    std::uint64_t samples = 10000;
    std::uint64_t seed = default_tolerance_seed;
    unsigned threads = 0; // 0: every core; the figures are the same for any number
};

// The ladder's three places from the source side, Z1 at the source and Z2 at the load at F and,
// with a sweep, at each of its points.
tolerance_result ladder_tolerance(std::span<const ladder_part> ladder, std::complex<double> source,
                                  std::complex<double> load, double f_hz,
                                  const std::optional<sweep_band>& sweep,
                                  const tolerance_settings& asked, std::string_view progress_label);
