// The tolerance run of one choice of parts for the report (--tolerance): its ladder between the
// report's terminations at F and at every point of the sweep, run on the threads asked for.
#pragma once

#include "app/report_networks.h"

#include <optional>
#include <string_view>

// Nothing without --tolerance, and nothing for parts that were not checked (a negative part, F
// not positive): there is no network to build.
std::optional<tolerance_result> choice_tolerance(const part_choice& choice,
                                                 const report_inputs& inputs,
                                                 const report_settings& settings,
                                                 std::string_view progress_label);
