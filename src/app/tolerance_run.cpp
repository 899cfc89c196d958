/*
 * Counts a job's builds on several threads, then trims the part those counts show to be most
 * sensitive. Both stages use one scheduler that hands out chunk numbers from an atomic counter.
 * Each chunk writes only its own slots of a vector sized beforehand, so the results need no lock,
 * and joining the workers makes them ready to combine. Progress is a shared count that the workers
 * add to and the calling thread alone displays.
 */
#include "app/tolerance_run.h"

#include "platform/os/standard_error.h"
#include "platform/os/text_file.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace vellaro {

namespace {

using clock_type = std::chrono::steady_clock;

// The trimmer's builds are fewer and each costs more: smaller chunks spread them over the cores.
constexpr std::uint64_t trimmer_chunk_builds = 16;

struct progress_line {
    std::string_view label;
    std::uint64_t samples = 0;
    bool on_terminal = false;
    clock_type::time_point start;
    // The one field the workers change; the calling thread alone uses those below.
    std::atomic<std::uint64_t> builds_done{0};
    // -1 until a line has been written, which tells wipe_progress whether there is anything to
    // wipe.
    int shown_percent = -1;
    std::size_t shown_width = 0;
};

void show_progress(progress_line& line) {
    if (!line.on_terminal || clock_type::now() - line.start < std::chrono::seconds(1)) {
        return;
    }
    // Relaxed order is enough, as the count is only displayed and guards no other data.
    const std::uint64_t done = line.builds_done.load(std::memory_order_relaxed);
    // Rounds down: 4096 of 100000 builds shows 4 %. With no samples there are no chunks, so this
    // division is never reached.
    const auto percent = static_cast<int>(done * 100 / line.samples);
    if (percent == line.shown_percent) {
        return;
    }
    const std::string text = std::string(line.label) + ": " + std::to_string(percent) + " % of " +
                             std::to_string(line.samples) + " builds";
    // The carriage return overwrites the line in place. The percentage never falls, so the new
    // text is never shorter than the old and leaves no remains.
    write_standard_error("\r" + text);
    line.shown_percent = percent;
    line.shown_width = text.size();
}

void wipe_progress(const progress_line& line) {
    if (line.shown_percent >= 0) {
        write_standard_error("\r" + std::string(line.shown_width, ' ') + "\r");
    }
}

// Runs do_chunk(0), do_chunk(1), ... do_chunk(chunk_count - 1) on `threads` threads, each taking
// the next chunk not yet taken; the calling thread is one of them and calls after_own_chunk()
// between its chunks.
void run_chunks(std::uint64_t chunk_count, unsigned threads,
                const std::function<void(std::uint64_t)>& do_chunk,
                const std::function<void()>& after_own_chunk) {
    std::atomic<std::uint64_t> next_chunk{0};
    const auto take_chunks = [&](bool own) {
        // fetch_add gives each chunk number to exactly one thread; a thread stops at its first
        // number past the end.
        for (std::uint64_t chunk; (chunk = next_chunk.fetch_add(1)) < chunk_count;) {
            do_chunk(chunk);
            if (own) {
                after_own_chunk();
            }
        }
    };
    std::vector<std::thread> workers;
    try {
        // Counting from 1 leaves a place for the calling thread. With 8 threads and 3 chunks, two
        // workers start.
        for (std::uint64_t i = 1; i < std::min<std::uint64_t>(threads, chunk_count); ++i) {
            workers.emplace_back(take_chunks, false);
        }
    } catch (const std::system_error&) {
        // No more threads to be had: those started and this one take every chunk.
    }
    take_chunks(true);
    // The workers use this function's locals by reference, so they must all end before it returns.
    for (std::thread& worker : workers) {
        worker.join();
    }
}

std::uint64_t chunks_of(std::uint64_t builds, std::uint64_t chunk_builds) {
    // Rounds up: 10000 builds in chunks of 4096 make 3 chunks, and 0 builds make none.
    return (builds + chunk_builds - 1) / chunk_builds;
}

tolerance_counts count_on_threads(const tolerance_job& job, std::uint64_t samples, unsigned threads,
                                  std::string_view progress_label) {
    std::vector<tolerance_counts> chunk_counts(chunks_of(samples, tolerance_chunk_builds));
    progress_line progress{progress_label, samples, standard_error_is_terminal(),
                           clock_type::now()};
    run_chunks(
        chunk_counts.size(), threads,
        [&](std::uint64_t chunk) {
            const std::uint64_t first = chunk * tolerance_chunk_builds;
            // The last chunk may be short: of 10000 builds, chunk 2 takes 8192 up to but not
            // including 10000.
            const std::uint64_t last = std::min(first + tolerance_chunk_builds, samples);
            chunk_counts[chunk] = count_tolerance_builds(job, first, last);
            progress.builds_done.fetch_add(last - first, std::memory_order_relaxed);
        },
        [&] { show_progress(progress); });
    // The workers have been joined by now, so the line is wiped after its last update.
    wipe_progress(progress);
    tolerance_counts counts;
    for (const tolerance_counts& chunk : chunk_counts) {
        merge_tolerance_counts(counts, chunk);
    }
    return counts;
}

trimmer_range trim_on_threads(const tolerance_job& job, int place, std::uint64_t samples,
                              unsigned threads) {
    std::vector<trimmed_build> builds(std::min(samples, trimmer_builds));
    run_chunks(
        chunks_of(builds.size(), trimmer_chunk_builds), threads,
        [&](std::uint64_t chunk) {
            const std::uint64_t first = chunk * trimmer_chunk_builds;
            // The type is spelled out because size() may return a different unsigned type, which
            // std::min would not accept beside a 64-bit one.
            const std::uint64_t last =
                std::min<std::uint64_t>(first + trimmer_chunk_builds, builds.size());
            for (std::uint64_t build = first; build < last; ++build) {
                // Stored by build number, so the order does not depend on which thread did the
                // work.
                builds[build] = trim_build(job, place, build);
            }
        },
        [] {});
    return trimmer_range_of(place, builds);
}

} // namespace

unsigned tolerance_thread_count(unsigned asked) {
    if (asked > 0) {
        return asked;
    }
    // hardware_concurrency may return 0 when the number of cores is unknown; one thread is used
    // then.
    return std::max(std::thread::hardware_concurrency(), 1u);
}

tolerance_result run_tolerance(const tolerance_job& job, std::uint64_t samples, unsigned threads,
                               std::string_view progress_label) {
    const unsigned thread_count = tolerance_thread_count(threads);
    tolerance_result result;
    result.counts = count_on_threads(job, samples, thread_count, progress_label);
    const int place = most_sensitive_place(job, result.counts);
    // A negative place means there is no part to trim, and the trimmer keeps its default value.
    if (place >= 0) {
        result.trimmer = trim_on_threads(job, place, samples, thread_count);
    }
    return result;
}

} // namespace vellaro
