#include "app/report_tolerance.h"

#include <algorithm>

tolerance_result ladder_tolerance(std::span<const ladder_part> ladder,
                                  const termination_point& at_f,
                                  std::span<const termination_point> band,
                                  const tolerance_settings& asked,
                                  std::string_view progress_label) {
    tolerance_job job;
    std::copy_n(ladder.begin(), std::min(ladder.size(), job.parts.size()), job.parts.begin());
    job.inductor_tolerance = double(asked.inductor_percent) / 100.0;
    job.capacitor_tolerance = double(asked.capacitor_percent) / 100.0;
    job.distribution = asked.distribution;
    job.seed = asked.seed;
    job.at_f = at_f;
    job.band = band; // the caller's points outlive the run
    return run_tolerance(job, asked.samples, asked.threads, progress_label);
}
