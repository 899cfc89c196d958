// A whole run of the calculator in memory (screen, dialogue, designs, no process and no
// terminal): what a fuzzer's run and the drawing cost, apart from start-up.
#include "app/run_calculator.h"
#include "platform/display.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace vellaro;

namespace {

void whole_run_in_memory(benchmark::State& state, const char* answers) {
    for (auto _ : state) {
        display_use_memory(answers);
        benchmark::DoNotOptimize(run_calculator());
        benchmark::DoNotOptimize(display_memory_output().data());
    }
}

BENCHMARK_CAPTURE(whole_run_in_memory, ordinary, "14\n50\n200\n5\n\n");
BENCHMARK_CAPTURE(whole_run_in_memory, searches_to_their_bound, "14\n50\n200\n1e7\n\n");

} // namespace
