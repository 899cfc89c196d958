/*
 * Packs a ladder, its terminations and the asked settings into one job, converts the percentages
 * to fractions, and returns what run_tolerance makes of it.
 */
#include "app/report_tolerance.h"

#include "app/number_text.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace vellaro {

double tolerance_fraction(float percent) {
    // Widening the float directly would keep its binary rounding error, so its text is read back
    // as a double; if nothing parses, value stays 0.0.
    const std::string typed = float_text(percent);
    double value = 0.0;
    std::from_chars(typed.data(), typed.data() + typed.size(), value);
    return value / 100.0;
}

tolerance_result ladder_tolerance(std::span<const ladder_part> ladder,
                                  const termination_point& at_f,
                                  std::span<const termination_point> band,
                                  const tolerance_settings& asked,
                                  std::string_view progress_label) {
    tolerance_job job;
    // Parts beyond the job's places are dropped, so the copy cannot overrun.
    std::copy_n(ladder.begin(), std::min(ladder.size(), job.parts.size()), job.parts.begin());
    job.inductor_tolerance = tolerance_fraction(asked.inductor_percent);
    job.capacitor_tolerance = tolerance_fraction(asked.capacitor_percent);
    job.distribution = asked.distribution;
    job.seed = asked.seed;
    job.at_f = at_f;
    job.band = band; // the caller's points outlive the run
    return run_tolerance(job, asked.samples, asked.threads, progress_label);
}

} // namespace vellaro
