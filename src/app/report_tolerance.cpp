#include "app/report_tolerance.h"

#include <algorithm>
#include <vector>

namespace {

termination_point termination_at(const report_inputs& inputs, double f_hz) {
    return {f_hz, double(inputs.r1), double(inputs.r2)};
}

} // namespace

std::optional<tolerance_result> choice_tolerance(const part_choice& choice,
                                                 const report_inputs& inputs,
                                                 const report_settings& settings,
                                                 std::string_view progress_label) {
    if (!settings.tolerance || choice.check.state != check_state::checked) {
        return std::nullopt;
    }
    const tolerance_settings& asked = *settings.tolerance;
    const std::vector<ladder_part> ladder = ladder_of(choice.parts);
    tolerance_job job;
    std::copy_n(ladder.begin(), std::min(ladder.size(), job.parts.size()), job.parts.begin());
    job.inductor_tolerance = double(asked.inductor_percent) / 100.0;
    job.capacitor_tolerance = double(asked.capacitor_percent) / 100.0;
    job.distribution = asked.distribution;
    job.seed = asked.seed;
    job.at_f = termination_at(inputs, frequency_hz(inputs));
    std::vector<termination_point> band; // the job's span looks at it for the whole run
    if (settings.sweep) {
        for (int i = 0; i < settings.sweep->points; ++i) {
            band.push_back(termination_at(inputs, sweep_frequency(*settings.sweep, i)));
        }
    }
    job.band = band;
    return run_tolerance(job, asked.samples, asked.threads, progress_label);
}
