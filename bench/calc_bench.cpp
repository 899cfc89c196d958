// The designs with their fault checks beside the same designs in bare float/double arithmetic,
// on an ordinary input and on one whose searches run to their bound: each on its own, one after
// another, for a profile of one case. The ratio of the two is measured interleaved, over many
// inputs, by vellaro_calc_ratio (calc_ratio.cpp).
#include "bare_designs.h"

#include "calc/arithmetic_fault.h"
#include "calc/designs.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

using namespace vellaro;

namespace {

enum class network { pi, tee, series_l, series_c };

void run_checked_design(network which, float f_mhz, float r1, float r2, float q_target, float q_min,
                        network_design& design) {
    switch (which) {
    case network::pi:
        design_pi_network(f_mhz, r1, r2, q_target, design);
        break;
    case network::tee:
        design_tee_network(f_mhz, r1, r2, q_target, design);
        break;
    case network::series_l:
        (void)design_series_l_network(f_mhz, r1, r2, q_target, design);
        break;
    case network::series_c:
        design_series_c_network(f_mhz, r1, r2, q_target, q_min, design);
        break;
    }
}

void run_bare_design(network which, float f_mhz, float r1, float r2, float q_target, float q_min,
                     std::string& line) {
    switch (which) {
    case network::pi:
        bare::design_pi_network(f_mhz, r1, r2, q_target, line);
        break;
    case network::tee:
        bare::design_tee_network(f_mhz, r1, r2, q_target, line);
        break;
    case network::series_l:
        (void)bare::design_series_l_network(f_mhz, r1, r2, q_target, line);
        break;
    case network::series_c:
        bare::design_series_c_network(f_mhz, r1, r2, q_target, q_min, line);
        break;
    }
}

template <bool checked>
void run_design(network which, float f_mhz, float r1, float r2, float q_target, float q_min,
                std::string& line) {
    if constexpr (checked) {
        // The design also keeps its parts as printed; the line is what both variants make.
        network_design design;
        run_checked_design(which, f_mhz, r1, r2, q_target, q_min, design);
        line.swap(design.line);
    } else {
        run_bare_design(which, f_mhz, r1, r2, q_target, q_min, line);
    }
}

template <bool checked>
void design_benchmark(benchmark::State& state, network which, float q_target) {
    const float q_min = 1.7320508f;
    std::string line;
    // Read through volatile so that no input is known at compile time.
    volatile float f_mhz = 14, r1 = 50, r2 = 200, q = q_target;
    for (auto _ : state) {
        line.clear();
        run_design<checked>(which, f_mhz, r1, r2, q, q_min, line);
        benchmark::DoNotOptimize(line.data());
    }
    // The Q the line ends with shows which search ran.
    state.SetLabel(line.substr(line.rfind('(')));
}

void register_all() {
    const struct {
        const char* name;
        network which;
    } networks[] = {{"pi", network::pi},
                    {"tee", network::tee},
                    {"series_l", network::series_l},
                    {"series_c", network::series_c}};
    const struct {
        const char* name;
        float q_target;
    } targets[] = {{"q5", 5.0f}, {"q1e7_to_bound", 10000000.0f}};
    for (const auto& target : targets) {
        for (const auto& design : networks) {
            const std::string suffix = std::string(design.name) + "/" + target.name;
            benchmark::RegisterBenchmark(("checked/" + suffix).c_str(), design_benchmark<true>,
                                         design.which, target.q_target);
            benchmark::RegisterBenchmark(("bare/" + suffix).c_str(), design_benchmark<false>,
                                         design.which, target.q_target);
        }
    }
}

const int registered = (register_all(), 0);

} // namespace
