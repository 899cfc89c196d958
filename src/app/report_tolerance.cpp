#include "app/report_tolerance.h"

#include <algorithm>
#include <vector>

tolerance_result ladder_tolerance(std::span<const ladder_part> ladder, std::complex<double> source,
                                  std::complex<double> load, double f_hz,
                                  const std::optional<sweep_band>& sweep,
                                  const tolerance_settings& asked,
                                  std::string_view progress_label) {
    tolerance_job job;
    std::copy_n(ladder.begin(), std::min(ladder.size(), job.parts.size()), job.parts.begin());
    job.inductor_tolerance = double(asked.inductor_percent) / 100.0;
    job.capacitor_tolerance = double(asked.capacitor_percent) / 100.0;
    job.distribution = asked.distribution;
    job.seed = asked.seed;
    job.at_f = {f_hz, source, load};
    std::vector<termination_point> band; // the job's span looks at it for the whole run
    if (sweep) {
        for (int i = 0; i < sweep->points; ++i) {
            band.push_back({sweep_frequency(*sweep, i), source, load});
        }
    }
    job.band = band;
    return run_tolerance(job, asked.samples, asked.threads, progress_label);
}
