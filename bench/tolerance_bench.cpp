// The tolerance engine beside the same arithmetic as a bare loop (the same draws, the same pi
// network between the same terminations, the same counts, written out plainly for this one
// network), and the whole run on 1, 2, 4, 8, ... threads up to the machine's cores.
#include "app/tolerance_run.h"
#include "calc/designs.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

using namespace vellaro;

namespace {

constexpr double f_hz = 14e6;
// One iteration's share of builds, and also the number on which the bare loop is compared with the
// engine.
constexpr std::uint64_t builds_per_iteration = 4096;

// The band's points are kept beside the job that is given them, so both last as long as the static
// bench.
struct bench_job {
    std::vector<termination_point> band;
    tolerance_job job;
};

// The exact Q-5 pi at 14 MHz, 50 to 200 ohm, parts within +-10 %, a band of 5 points.
const bench_job& pi_bench_job() {
    // Built on the first call and shared from then on, so every benchmark here runs the same job.
    static const bench_job bench = [] {
        bench_job b;
        network_design design;
        design_pi_network(14, 50, 200, 5, design);
        // The factors turn picofarads and microhenries into farads and henries, which the products
        // w * c and w * l in bare_pi_vswr need.
        b.job.parts = network_ladder(network_of(1),
                                     {design.parts[0].value * 1e-12, design.parts[1].value * 1e-6,
                                      design.parts[2].value * 1e-12});
        b.job.inductor_tolerance = b.job.capacitor_tolerance = 0.1;
        b.job.at_f = {f_hz, 50, 200};
        // The points run from 13.5 to 14.5 MHz in steps of 0.25, and the middle one, i = 2, falls
        // on f_hz.
        for (int i = 0; i < 5; ++i)
            b.band.push_back({13.5e6 + 0.25e6 * i, 50, 200});
        b.job.band = b.band;
        return b;
    }();
    return bench;
}

// Successive chunks of builds, so no iteration repeats the draws of another.
using count_builds = tolerance_counts (*)(const tolerance_job&, std::uint64_t, std::uint64_t);
// Each chunk is half open: the first iteration counts builds 0 to 4095, the second starts at 4096.
void time_chunks(benchmark::State& state, count_builds count) {
    const tolerance_job& job = pi_bench_job().job;
    std::uint64_t first = 0;
    for (auto _ : state) {
        tolerance_counts counts = count(job, first, first + builds_per_iteration);
        benchmark::DoNotOptimize(counts);
        first += builds_per_iteration;
    }
    state.SetItemsProcessed(state.iterations() * builds_per_iteration);
}

void tolerance_engine(benchmark::State& state) {
    time_chunks(state, count_tolerance_builds);
}
BENCHMARK(tolerance_engine);

// The bare loop: plain doubles, the pi written as admittances and impedances.
struct plain_complex {
    double re, im;
};
// 1/z is the conjugate over the squared magnitude: 3 + 4i gives 0.12 - 0.16i. A zero argument
// gives NaN in both parts.
plain_complex reciprocal(plain_complex z) {
    const double n = z.re * z.re + z.im * z.im;
    return {z.re / n, -z.im / n};
}

// Works from the load back to the source. A shunt capacitor adds to the imaginary part of an
// admittance and the series inductor to that of an impedance, hence a reciprocal between any two
// parts.
double bare_pi_vswr(double c1, double l, double c2, const termination_point& p) {
    const double w = 2.0 * std::numbers::pi * p.frequency_hz;
    plain_complex y = reciprocal({p.load_ohms.real(), p.load_ohms.imag()});
    y.im += w * c2;
    plain_complex z = reciprocal(y);
    z.im += w * l;
    y = reciprocal(z);
    y.im += w * c1;
    const plain_complex zin = reciprocal(y);
    const double z1_re = p.source_ohms.real(), z1_im = p.source_ohms.imag();
    // These are |zin + z1| and |zin - conj(z1)|, both squared. Their difference is 4 * z1_re *
    // zin.re, so (a + b) / (a - b) becomes (a + b)^2 / accepted without subtracting two nearly
    // equal roots. For zin = 100 and z1 = 50 the roots are 150 and 50, and 200^2 / 20000 gives a
    // VSWR of 2.
    const double forward =
        (zin.re + z1_re) * (zin.re + z1_re) + (zin.im + z1_im) * (zin.im + z1_im);
    const double reflected =
        (zin.re - z1_re) * (zin.re - z1_re) + (zin.im + z1_im) * (zin.im + z1_im);
    const double accepted = 4.0 * z1_re * zin.re;
    const double root_sum = std::sqrt(forward) + std::sqrt(reflected);
    // With no accepted power, or a NaN, the result is infinite and fails every limit.
    return accepted > 0.0 ? root_sum * root_sum / accepted : INFINITY;
}

// The factor depends on seed, build and place alone, so a build has the same parts in whichever
// chunk it is counted, and each part has a draw of its own.
double bare_factor(std::uint64_t seed, std::uint64_t build, std::uint32_t place, double tolerance) {
    const philox_words w =
        philox_4x32_10({std::uint32_t(build), std::uint32_t(build >> 32), place, 0},
                       {std::uint32_t(seed), std::uint32_t(seed >> 32)});
    // Two words make 64 bits, and the top 53 fill a double's mantissa exactly, giving u from 0 to
    // just below 1. At a tolerance of 0.1, u = 0 gives the factor 0.9 and u = 0.5 gives 1.0.
    const double u = double((std::uint64_t{w[0]} << 32 | w[1]) >> 11) * 0x1.0p-53;
    return 1.0 + tolerance * (2.0 * u - 1.0);
}

tolerance_counts bare_counts(const tolerance_job& job, std::uint64_t first, std::uint64_t last) {
    tolerance_counts counts;
    const double n[3] = {job.parts[0].value, job.parts[1].value, job.parts[2].value};
    for (std::uint64_t build = first; build < last; ++build) {
        const double c1 = n[0] * bare_factor(job.seed, build, 0, job.capacitor_tolerance);
        const double l = n[1] * bare_factor(job.seed, build, 1, job.inductor_tolerance);
        const double c2 = n[2] * bare_factor(job.seed, build, 2, job.capacitor_tolerance);
        const double vswr = bare_pi_vswr(c1, l, c2, job.at_f);
        ++counts.builds;
        counts.within_vswr_1_5 += vswr <= 1.5;
        counts.within_vswr_2 += vswr <= 2.0;
        bool band = true;
        // The negated comparison also fails a NaN, and one failing point is enough to lose the
        // band, so the rest are not computed.
        for (const termination_point& p : job.band)
            if (!(bare_pi_vswr(c1, l, c2, p) <= 2.0)) {
                band = false;
                break;
            }
        counts.within_vswr_2_band += band;
        counts.worst_vswr = std::max(counts.worst_vswr, vswr);
        // Each entry lets one part keep this build's drawn value and puts the other two back to
        // nominal, which shows what that part's spread does by itself.
        const double alone[3] = {bare_pi_vswr(c1, n[1], n[2], job.at_f),
                                 bare_pi_vswr(n[0], l, n[2], job.at_f),
                                 bare_pi_vswr(n[0], n[1], c2, job.at_f)};
        for (int place = 0; place < 3; ++place) {
            counts.alone_within_vswr_1_5[place] += alone[place] <= 1.5;
            counts.alone_within_vswr_2[place] += alone[place] <= 2.0;
        }
    }
    return counts;
}

void tolerance_bare_loop(benchmark::State& state) {
    const tolerance_job& job = pi_bench_job().job;
    // The same work, or the ratio compares different things.
    const tolerance_counts engine = count_tolerance_builds(job, 0, builds_per_iteration);
    const tolerance_counts bare = bare_counts(job, 0, builds_per_iteration);
    // Runs before time_chunks enters the timed loop, so the comparison costs nothing in the
    // result. A mismatch ends this benchmark with an error instead of a time.
    if (bare.within_vswr_1_5 != engine.within_vswr_1_5 ||
        bare.within_vswr_2_band != engine.within_vswr_2_band ||
        bare.alone_within_vswr_1_5 != engine.alone_within_vswr_1_5) {
        state.SkipWithError("the bare loop counts other builds than the engine");
        return;
    }
    time_chunks(state, bare_counts);
}
BENCHMARK(tolerance_bare_loop);

// A run of 2^20 builds, as a user's --samples=1048576 would make.
void tolerance_threads(benchmark::State& state) {
    const tolerance_job& job = pi_bench_job().job;
    constexpr std::uint64_t samples = 1 << 20;
    for (auto _ : state) {
        tolerance_result result = run_tolerance(job, samples, unsigned(state.range(0)), "bench");
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * samples);
}

// Doubles up to, but not including, the core count and then adds the count itself, so it is
// present exactly once: 12 cores give 1, 2, 4, 8, 12 and 8 cores give 1, 2, 4, 8.
// hardware_concurrency may return 0 when it cannot tell, which counts as 1.
void thread_counts(benchmark::internal::Benchmark* bench) {
    const unsigned cores = std::max(std::thread::hardware_concurrency(), 1u);
    for (unsigned threads = 1; threads < cores; threads *= 2)
        bench->Arg(threads);
    bench->Arg(cores);
}
// Real time is used because the benchmark's default CPU time covers the calling thread and would
// miss work done on others.
BENCHMARK(tolerance_threads)->Apply(thread_counts)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
