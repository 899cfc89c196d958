/*
 * Finds the value of one part that makes each simulated build reflect least, then condenses those
 * values into one interval. trim_build draws a build's parts once, searches the chosen part on a
 * log scale with the others held fixed, and tests the result; trimmer_range_of sorts the best
 * values and slides a window of fixed count over them. The search rewrites one slot of a shared
 * trial_build, so that slot holds whatever was evaluated last.
 */
#include "calc/tolerance_trimmer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vellaro {

namespace {

constexpr double search_span = 8.0; // the value is searched from nominal / 8 to nominal * 8
// The points lie 2 ln 8 / 32, about 0.13, apart in the log: each value is about 1.14 times the one
// before.
constexpr int grid_points = 33;
constexpr int golden_steps = 45; // the bracket shrunk to 4e-10 of its width
constexpr std::size_t trimmer_share_percent = 99;

struct trial_build {
    std::array<ladder_part, 3> parts;
    std::size_t place = 0;
    double nominal = 0.0;
};

double reflection_with(trial_build& build, double log_factor, const termination_point& at_f) {
    build.parts[build.place].value = build.nominal * std::exp(log_factor);
    return ladder_reflection_power(build.parts, at_f);
}

// The log of the factor (on the nominal value) that minimises |Gamma| at F.
double best_log_factor(trial_build& build, const termination_point& at_f) {
    const double span = std::log(search_span);
    const double step = 2.0 * span / (grid_points - 1);
    int best = 0;
    double best_power = reflection_with(build, -span, at_f);
    for (int i = 1; i < grid_points; ++i) {
        const double power = reflection_with(build, -span + i * step, at_f);
        if (power < best_power) {
            best = i, best_power = power;
        }
    }
    // The best point's neighbours, clamped so that a best point at either end gives a bracket one
    // step wide instead of two.
    double low = -span + std::max(best - 1, 0) * step;
    double high = -span + std::min(best + 1, grid_points - 1) * step;
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double x1 = high - ratio * (high - low), x2 = low + ratio * (high - low);
    double p1 = reflection_with(build, x1, at_f), p2 = reflection_with(build, x2, at_f);
    for (int i = 0; i < golden_steps; ++i) {
        // The golden ratio puts the surviving inner point just where the narrower bracket needs
        // one, so each step costs a single new evaluation.
        if (p1 <= p2) {
            high = x2, x2 = x1, p2 = p1;
            x1 = high - ratio * (high - low);
            p1 = reflection_with(build, x1, at_f);
        } else {
            low = x1, x1 = x2, p1 = p2;
            x2 = low + ratio * (high - low);
            p2 = reflection_with(build, x2, at_f);
        }
    }
    return (low + high) / 2.0;
}

} // namespace

trimmed_build trim_build(const tolerance_job& job, int place, std::uint64_t build) {
    const auto trimmed_place = static_cast<std::size_t>(place);
    trial_build trial{drawn_parts(job, build), trimmed_place, job.parts[trimmed_place].value};
    (void)reflection_with(trial, best_log_factor(trial, job.at_f), job.at_f);
    return {trial.parts[trimmed_place].value, ladder_vswr(trial.parts, job.at_f) <= 1.5};
}

trimmer_range trimmer_range_of(int place, std::span<const trimmed_build> builds) {
    trimmer_range range;
    range.place = place;
    range.builds = builds.size();
    std::vector<double> best_values;
    best_values.reserve(builds.size());
    for (const trimmed_build& build : builds) {
        range.restorable += build.restorable ? 1 : 0;
        best_values.push_back(build.best_value);
    }
    // Without builds held would be 0 and held - 1 would wrap round as an index.
    if (best_values.empty()) {
        return range;
    }
    std::sort(best_values.begin(), best_values.end());
    // 1000 builds give 990, and 150 give 149 (148.5 rounded up).
    const std::size_t held = (best_values.size() * trimmer_share_percent + 99) / 100; // rounded up
    std::size_t start = 0;
    for (std::size_t i = 1; i + held <= best_values.size(); ++i) {
        if (best_values[i + held - 1] - best_values[i] <
            best_values[start + held - 1] - best_values[start]) {
            start = i;
        }
    }
    range.low_value = best_values[start];
    range.high_value = best_values[start + held - 1];
    return range;
}

trimmer_range find_trimmer_range(const tolerance_job& job, int place, std::uint64_t samples) {
    std::vector<trimmed_build> builds;
    for (std::uint64_t build = 0; build < std::min(samples, trimmer_builds); ++build) {
        builds.push_back(trim_build(job, place, build));
    }
    return trimmer_range_of(place, builds);
}

} // namespace vellaro
