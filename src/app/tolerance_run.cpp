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

namespace {

using clock_type = std::chrono::steady_clock;

struct shared_run {
    const tolerance_job& job;
    std::uint64_t samples = 0;
    std::uint64_t chunk_count = 0;
    std::vector<tolerance_counts> chunk_counts;
    std::atomic<std::uint64_t> next_chunk{0};
    std::atomic<std::uint64_t> builds_done{0};
};

struct progress_line {
    std::string_view label;
    bool on_terminal = false;
    clock_type::time_point start;
    int shown_percent = -1;
    std::size_t shown_width = 0;
};

void show_progress(progress_line& line, const shared_run& run) {
    if (!line.on_terminal || clock_type::now() - line.start < std::chrono::seconds(1)) {
        return;
    }
    const std::uint64_t done = run.builds_done.load(std::memory_order_relaxed);
    const auto percent = static_cast<int>(done * 100 / run.samples);
    if (percent == line.shown_percent) {
        return;
    }
    const std::string text = std::string(line.label) + ": " + std::to_string(percent) + " % of " +
                             std::to_string(run.samples) + " builds";
    write_standard_error("\r" + text);
    line.shown_percent = percent;
    line.shown_width = text.size();
}

void wipe_progress(const progress_line& line) {
    if (line.shown_percent >= 0) {
        write_standard_error("\r" + std::string(line.shown_width, ' ') + "\r");
    }
}

// Takes chunks until none is left; progress only on the calling thread.
void work_through_chunks(shared_run& run, progress_line* progress) {
    for (;;) {
        const std::uint64_t chunk = run.next_chunk.fetch_add(1);
        if (chunk >= run.chunk_count) {
            return;
        }
        const std::uint64_t first = chunk * tolerance_chunk_builds;
        const std::uint64_t last = std::min(first + tolerance_chunk_builds, run.samples);
        run.chunk_counts[chunk] = count_tolerance_builds(run.job, first, last);
        run.builds_done.fetch_add(last - first, std::memory_order_relaxed);
        if (progress != nullptr) {
            show_progress(*progress, run);
        }
    }
}

} // namespace

unsigned tolerance_thread_count(unsigned asked) {
    if (asked > 0) {
        return asked;
    }
    return std::max(std::thread::hardware_concurrency(), 1u);
}

tolerance_result run_tolerance(const tolerance_job& job, std::uint64_t samples, unsigned threads,
                               std::string_view progress_label) {
    shared_run run{
        job, samples, (samples + tolerance_chunk_builds - 1) / tolerance_chunk_builds, {}};
    run.chunk_counts.resize(run.chunk_count);
    progress_line progress{progress_label, standard_error_is_terminal(), clock_type::now()};

    const auto helpers = static_cast<std::uint64_t>(tolerance_thread_count(threads) - 1);
    std::vector<std::thread> workers;
    try {
        for (std::uint64_t i = 0; i < std::min(helpers, run.chunk_count); ++i) {
            workers.emplace_back(work_through_chunks, std::ref(run), nullptr);
        }
    } catch (const std::system_error&) {
        // No more threads to be had: those started and this one take every chunk.
    }
    work_through_chunks(run, &progress);
    for (std::thread& worker : workers) {
        worker.join();
    }
    wipe_progress(progress);

    tolerance_result result;
    for (const tolerance_counts& chunk : run.chunk_counts) {
        merge_tolerance_counts(result.counts, chunk);
    }
    const int place = most_sensitive_place(job, result.counts);
    if (place >= 0) {
        result.trimmer = find_trimmer_range(job, place, samples);
    }
    return result;
}
