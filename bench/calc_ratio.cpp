// The designs with their fault checks against the same designs in bare float/double arithmetic,
// interleaved in one process: over a fixed set of inputs, each round times both variants (checked
// first in even rounds, bare first in odd ones), so a drift of the machine's speed falls on both
// alike, and the ratio is taken round by round. Prints medians and quartiles.
//
//     vellaro_calc_ratio [--rounds=N] [--inputs=N] [--only=pi|tee|four]
//
// Before timing, every input's line is compared between the variants: they must print the same
// bytes, or the ratio compares different work. Under valgrind's callgrind the two timed blocks
// (block<checked_lines>, block<bare_lines>) give the instruction counts of each.
#include "bare_designs.h"
#include "bench_statistics.h"

#include "calc/arithmetic_fault.h"
#include "calc/designs.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace vellaro;

namespace {

struct design_inputs {
    float f_mhz, r1, r2, q_target;
};

enum class workload { pi, tee, four };

// Ordinary inputs of the HF and VHF bands, drawn by a fixed linear congruential generator so
// that every build and library measures the same set: F 1.8 to 148 MHz, R1 of 12.5 to 75 ohms,
// R2 1.2 to 20 times R1, Q 1 to 100.
std::vector<design_inputs> fixed_inputs(int count) {
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    const auto uniform = [&](float low, float high) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const double unit = double(state >> 11) / double(1ull << 53);
        return float(low + (high - low) * unit);
    };
    const float sources[] = {12.5f, 25.0f, 50.0f, 75.0f};
    std::vector<design_inputs> inputs;
    for (int i = 0; i < count; ++i) {
        const float r1 = sources[i % 4];
        inputs.push_back(
            {uniform(1.8f, 148.0f), r1, r1 * uniform(1.2f, 20.0f), uniform(1.0f, 100.0f)});
    }
    return inputs;
}

void checked_lines(workload which, const design_inputs& in, std::string& line) {
    network_design design;
    switch (which) {
    case workload::pi:
        design_pi_network(in.f_mhz, in.r1, in.r2, in.q_target, design);
        line.swap(design.line);
        return;
    case workload::tee:
        design_tee_network(in.f_mhz, in.r1, in.r2, in.q_target, design);
        line.swap(design.line);
        return;
    case workload::four:
        for (network_design& made : run_four_designs(in.f_mhz, in.r1, in.r2, in.q_target).designs) {
            line += made.line;
        }
        return;
    }
}

void bare_lines(workload which, const design_inputs& in, std::string& line) {
    switch (which) {
    case workload::pi:
        bare::design_pi_network(in.f_mhz, in.r1, in.r2, in.q_target, line);
        return;
    case workload::tee:
        bare::design_tee_network(in.f_mhz, in.r1, in.r2, in.q_target, line);
        return;
    case workload::four: {
        bare::design_pi_network(in.f_mhz, in.r1, in.r2, in.q_target, line);
        bare::design_tee_network(in.f_mhz, in.r1, in.r2, in.q_target, line);
        const float q_min =
            bare::design_series_l_network(in.f_mhz, in.r1, in.r2, in.q_target, line);
        bare::design_series_c_network(in.f_mhz, in.r1, in.r2, in.q_target, q_min, line);
        return;
    }
    }
}

// The timed block of one variant, kept out of line so that callgrind counts each on its own. The
// sum of the lines' lengths keeps the work from being optimised away.
template <void (*lines_of)(workload, const design_inputs&, std::string&)>
[[gnu::noinline]] std::size_t block(workload which, const std::vector<design_inputs>& inputs) {
    std::size_t bytes = 0;
    std::string line;
    for (const design_inputs& in : inputs) {
        line.clear();
        lines_of(which, in, line);
        bytes += line.size();
    }
    return bytes;
}

bool same_lines(workload which, const char* name, const std::vector<design_inputs>& inputs) {
    std::string checked, bare;
    for (const design_inputs& in : inputs) {
        checked.clear();
        bare.clear();
        try {
            checked_lines(which, in, checked);
        } catch (const arithmetic_fault&) {
            std::fprintf(stderr, "%s: a design faulted on %g %g %g %g\n", name, in.f_mhz, in.r1,
                         in.r2, in.q_target);
            return false;
        }
        bare_lines(which, in, bare);
        if (checked != bare) {
            std::fprintf(stderr, "%s: the lines differ on %g %g %g %g\n", name, in.f_mhz, in.r1,
                         in.r2, in.q_target);
            return false;
        }
    }
    return true;
}

double milliseconds_of(std::size_t (*block)(workload, const std::vector<design_inputs>&),
                       workload which, const std::vector<design_inputs>& inputs,
                       std::size_t& bytes) {
    const auto start = std::chrono::steady_clock::now();
    bytes += block(which, inputs);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

struct measured {
    std::vector<double> checked_ms, bare_ms, ratio;
};

struct settings {
    int rounds = 40;
    int inputs = 10000;
    std::string only; // one workload's name, or all
};

bool parse_options(int argc, char** argv, settings& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : argument.substr(equals + 1);
        if (name == "--rounds" || name == "--inputs") {
            const int number = std::atoi(value.c_str());
            if (number < 1) {
                return false;
            }
            (name == "--rounds" ? options.rounds : options.inputs) = number;
        } else if (name == "--only" && (value == "pi" || value == "tee" || value == "four")) {
            options.only = value;
        } else {
            return false;
        }
    }
    return true;
}

struct named_workload {
    const char* name;
    workload which;
};

} // namespace

int main(int argc, char** argv) {
    settings options;
    if (!parse_options(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: vellaro_calc_ratio [--rounds=N] [--inputs=N] [--only=pi|tee|four]\n");
        return 2;
    }
    const std::vector<design_inputs> inputs = fixed_inputs(options.inputs);
    std::vector<named_workload> workloads;
    for (const named_workload& w :
         {named_workload{"pi", workload::pi}, {"tee", workload::tee}, {"four", workload::four}}) {
        if (options.only.empty() || options.only == w.name) {
            workloads.push_back(w);
        }
    }
    for (const named_workload& w : workloads) {
        if (!same_lines(w.which, w.name, inputs)) {
            return 1;
        }
    }
    std::vector<measured> taken(workloads.size());
    std::size_t bytes = 0;
    // Round 0 warms the caches and is not counted.
    for (int round = 0; round <= options.rounds; ++round) {
        for (std::size_t w = 0; w < workloads.size(); ++w) {
            const workload which = workloads[w].which;
            double checked = 0.0, bare = 0.0;
            if (round % 2 == 0) {
                checked = milliseconds_of(block<checked_lines>, which, inputs, bytes);
                bare = milliseconds_of(block<bare_lines>, which, inputs, bytes);
            } else {
                bare = milliseconds_of(block<bare_lines>, which, inputs, bytes);
                checked = milliseconds_of(block<checked_lines>, which, inputs, bytes);
            }
            if (round > 0) {
                taken[w].checked_ms.push_back(checked);
                taken[w].bare_ms.push_back(bare);
                taken[w].ratio.push_back(checked / bare);
            }
        }
    }
    std::printf("vellaro_calc_ratio: %zu inputs, %d rounds interleaved; medians (quartiles); "
                "%zu bytes of lines\n",
                inputs.size(), options.rounds, bytes);
    for (std::size_t w = 0; w < workloads.size(); ++w) {
        std::printf("%-5s checked ms %s  bare ms %s  checked/bare %s\n", workloads[w].name,
                    spread(taken[w].checked_ms, "%.2f").c_str(),
                    spread(taken[w].bare_ms, "%.2f").c_str(),
                    spread(taken[w].ratio, "%.3f").c_str());
    }
    return 0;
}
