// The batch report (vellaro --report -): 10,000 designs at ordinary Q (1 to 100), the
// calculation with its checks alone and with each design's JSON Lines record.
#include "app/report_batch.h"
#include "app/report_networks.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace vellaro;

namespace {

constexpr int design_count = 10000;

// The seed is fixed, so each call gives the same list and both benchmarks time the same designs.
// The source resistance cycles through the four values, and the load is 1.2 to 20 times it: i = 3
// gets 75 ohm and a load between 90 and 1500.
std::vector<report_inputs> ordinary_designs() {
    std::mt19937 random(1);
    std::uniform_real_distribution<float> frequency(1.8f, 30.0f), ratio(1.2f, 20.0f),
        q(1.0f, 100.0f);
    const float sources[] = {12.5f, 25.0f, 50.0f, 75.0f};
    std::vector<report_inputs> designs;
    for (int i = 0; i < design_count; ++i) {
        const float r1 = sources[i % 4];
        // A braced list is evaluated left to right, so the draws are taken in the fixed order
        // frequency, ratio, Q.
        designs.push_back({frequency(random), r1, r1 * ratio(random), q(random)});
    }
    return designs;
}

void batch_calculation(benchmark::State& state) {
    const std::vector<report_inputs> designs = ordinary_designs();
    for (auto _ : state) {
        for (const report_inputs& design : designs) {
            const design_report report = make_design_report(design, report_settings{});
            benchmark::DoNotOptimize(report.networks.data());
        }
    }
    // Counted in designs, so the reported rate is designs per second.
    state.SetItemsProcessed(state.iterations() * design_count);
}

void batch_json_lines(benchmark::State& state) {
    const std::vector<report_inputs> designs = ordinary_designs();
    for (auto _ : state) {
        output_sink records;
        for (std::size_t i = 0; i < designs.size(); ++i) {
            const design_report report = make_design_report(designs[i], report_settings{});
            write_batch_json_record(records, int(i + 1), 0, &report, {});
            // Emptied after each record, so the text never grows to all 10,000 records.
            records.text.clear();
        }
        benchmark::DoNotOptimize(records.text);
    }
    state.SetItemsProcessed(state.iterations() * design_count);
}

BENCHMARK(batch_calculation)->Unit(benchmark::kMillisecond);
BENCHMARK(batch_json_lines)->Unit(benchmark::kMillisecond);

} // namespace
