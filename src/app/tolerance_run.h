// A tolerance run on every core: the builds cut into chunks of a fixed size (never depending on
// the number of threads), the chunks taken in turn by std::thread workers, their counts merged
// in chunk order, so the figures are the same bytes for every thread count. The calling thread
// is one of the workers, and between its chunks it shows the progress on standard error once a
// run has taken a second and standard error is a terminal; the line is wiped at the end. The
// trimmer's builds (after the counts, which choose its part) are spread the same way.
#pragma once

#include "calc/tolerance_trimmer.h"
#include "calc/tolerance_yield.h"

#include <cstdint>
#include <string_view>

namespace vellaro {

inline constexpr std::uint64_t tolerance_chunk_builds = 4096;

// The threads a run uses: the number asked for, or for 0 every core the system reports.
unsigned tolerance_thread_count(unsigned asked);

struct tolerance_result {
    tolerance_counts counts;
    // For the most sensitive part (most_sensitive_place), from the first 1,000 builds; place -1
    // when the network has no part.
    trimmer_range trimmer;
};

// samples builds of the job on tolerance_thread_count(threads) threads. The progress line reads
// "LABEL: N % of SAMPLES builds".
tolerance_result run_tolerance(const tolerance_job& job, std::uint64_t samples, unsigned threads,
                               std::string_view progress_label);

} // namespace vellaro
