#include "calc/exact_ladders.h"
#include "calc/tolerance_trimmer.h"
#include "calc/tolerance_yield.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

using namespace vellaro;

namespace {

termination_point real_point(double f_hz, double r1, double r2) {
    return {f_hz, {r1, 0.0}, {r2, 0.0}};
}

TEST(ToleranceLadder, AgreesWithTheCheckForRealTerminations) {
    struct band_case {
        float f_mhz;
        float q;
        double f_hz;      // where the built networks are evaluated
        double loss_ohms; // on every part
    };
    const band_case cases[] = {{14, 5, 14e6, 0},   {14, 20, 13.2e6, 0},   {7.1f, 2, 9e6, 0.3},
                               {144, 5, 144e6, 0}, {0.5f, 10, 0.47e6, 2}, {2450, 10, 2.2e9, 0}};
    for (const band_case& c : cases) {
        for (std::array<ladder_part, 3> parts : exact_ladders(c.f_mhz, 50, 200, c.q)) {
            for (ladder_part& part : parts)
                part.loss_ohms = part.kind == part_kind::wire ? 0 : c.loss_ohms;
            const std::complex<double> expected = ladder_input_impedance(parts, 200, c.f_hz);
            const std::complex<double> zin = fixed_ladder_input_impedance(parts, 200, c.f_hz);
            EXPECT_LE(std::abs(zin - expected), 1e-12 * std::abs(expected))
                << c.f_mhz << " " << c.q;
            const double vswr = check_match(parts, 50, 200, c.f_hz).vswr;
            EXPECT_NEAR(ladder_vswr(parts, real_point(c.f_hz, 50, 200)), vswr, 1e-9 * vswr)
                << c.f_mhz << " " << c.q;
        }
    }
}

TEST(ToleranceLadder, MatchesTheConjugateOfAComplexSource) {
    // No parts: the source sees the load itself. 50 + j50 against 50: |Gamma| = 50 / |100 + j50|.
    const std::array<ladder_part, 3> wires{};
    const double gamma = 50.0 / std::abs(std::complex<double>(100, 50));
    EXPECT_NEAR(ladder_vswr(wires, {1e6, {50, 0}, {50, 50}}), (1 + gamma) / (1 - gamma), 1e-12);
    // Against the load's conjugate the match is perfect; against the load itself it is not.
    EXPECT_NEAR(ladder_vswr(wires, {1e6, {50, -50}, {50, 50}}), 1.0, 1e-12);
    EXPECT_GT(ladder_vswr(wires, {1e6, {50, 50}, {50, 50}}), 2.0);
    // A built pi between complex terminations: the source that is Zin's conjugate sees VSWR 1.
    const std::array<ladder_part, 3> pi = exact_ladders(14, 50, 200, 5)[0];
    const std::complex<double> load(35, -20);
    const std::complex<double> zin = fixed_ladder_input_impedance(pi, load, 14e6);
    EXPECT_NEAR(ladder_vswr(pi, {14e6, std::conj(zin), load}), 1.0, 1e-9);
    // Near a total mismatch, VSWR = R1 / R for a small real R, with no digits lost to
    // 1 - |Gamma|: (1 + |Gamma|) / (1 - |Gamma|) from the quotient is 0.2 % off here.
    EXPECT_NEAR(ladder_vswr(wires, {1e6, {50, 0}, {1e-12, 0}}), 5e13, 1e-12 * 5e13);
    // A shunt wire shorts the source: nothing goes in.
    std::array<ladder_part, 3> shorted = pi;
    shorted[0].kind = part_kind::wire;
    EXPECT_EQ(ladder_vswr(shorted, real_point(14e6, 50, 200)), INFINITY);
}

tolerance_job pi_job(float q, double tolerance, const std::vector<termination_point>& band) {
    tolerance_job job;
    job.parts = exact_ladders(14, 50, 200, q)[0];
    job.inductor_tolerance = job.capacitor_tolerance = tolerance;
    job.at_f = real_point(14e6, 50, 200);
    job.band = band;
    return job;
}

TEST(ToleranceBuilds, RangesMergeIntoTheWholeRun) {
    const std::vector<termination_point> band{real_point(13.8e6, 50, 200),
                                              real_point(14.2e6, 50, 200)};
    const tolerance_job job = pi_job(20, 0.05, band);
    const tolerance_counts whole = count_tolerance_builds(job, 0, 3000);
    tolerance_counts merged = count_tolerance_builds(job, 0, 1234);
    merge_tolerance_counts(merged, count_tolerance_builds(job, 1234, 1235));
    merge_tolerance_counts(merged, count_tolerance_builds(job, 1235, 3000));
    EXPECT_TRUE(merged == whole);
    // Neither all nor none pass, so the figures are the counts of real decisions.
    EXPECT_GT(whole.within_vswr_1_5, 0u);
    EXPECT_LT(whole.within_vswr_1_5, whole.within_vswr_2);
    EXPECT_LT(whole.within_vswr_2_band, whole.within_vswr_2);
    EXPECT_GT(whole.worst_vswr, 2.0);
}

TEST(ToleranceBuilds, ExactPartsAllPassWithTheDesignsOwnVswr) {
    const tolerance_job job = pi_job(5, 0.0, {});
    const tolerance_counts counts = count_tolerance_builds(job, 0, 100);
    EXPECT_EQ(counts.within_vswr_1_5, 100u);
    EXPECT_EQ(counts.within_vswr_2_band, 100u); // no band: nothing to fail
    EXPECT_EQ(counts.alone_within_vswr_1_5, (std::array<std::uint64_t, 3>{100, 100, 100}));
    EXPECT_EQ(counts.worst_vswr, ladder_vswr(job.parts, job.at_f));
}

TEST(ToleranceBuilds, AWirePlaceIsNeverTheSensitivePart) {
    // Network 3 through C31: the tolerance of L31 and C32 costs the match, the wire nothing.
    tolerance_job job = pi_job(5, 0.1, {});
    job.parts = network_ladder(network_of(3), {2.842e-6, std::nullopt, 98.45e-12});
    const tolerance_counts counts = count_tolerance_builds(job, 0, 500);
    EXPECT_EQ(counts.alone_within_vswr_2[1], 0u);
    EXPECT_NE(most_sensitive_place(job, counts), 1);
    job.parts = {};
    EXPECT_EQ(most_sensitive_place(job, count_tolerance_builds(job, 0, 10)), -1);
}

TEST(ToleranceTrimmer, CoversTheDrawsItMustUndo) {
    // Network 3 (series L31 and C31, shunt C32) with only L31 toleranced, +-10 %: trimming L31
    // back to its nominal value restores every build exactly. Trimming C31 must cancel L31's
    // error: omega L' - 1 / (omega C') = omega L - 1 / (omega C), so C' ranges over the images of
    // L' in [0.9 L, 1.1 L], and 99 % of the builds span nearly all of that.
    const std::array<ladder_part, 3> parts = exact_ladders(14, 50, 200, 5)[2];
    tolerance_job job;
    job.parts = parts;
    job.inductor_tolerance = 0.1;
    job.at_f = real_point(14e6, 50, 200);
    const double l = parts[0].value;
    const trimmer_range on_l = find_trimmer_range(job, 0, 5000);
    EXPECT_EQ(on_l.builds, 1000u);
    EXPECT_EQ(on_l.restorable, 1000u);
    EXPECT_NEAR(on_l.low_value, l, 1e-6 * l);
    EXPECT_NEAR(on_l.high_value, l, 1e-6 * l);

    const double omega = 2 * M_PI * 14e6, c = parts[1].value;
    const double series_reactance = omega * l - 1 / (omega * c);
    const auto c_for = [&](double l_drawn) {
        return 1 / (omega * (omega * l_drawn - series_reactance));
    };
    const trimmer_range on_c = find_trimmer_range(job, 1, 5000);
    EXPECT_EQ(on_c.restorable, 1000u);
    EXPECT_GE(on_c.low_value, c_for(1.1 * l) * (1 - 1e-6));
    EXPECT_LE(on_c.high_value, c_for(0.9 * l) * (1 + 1e-6));
    EXPECT_LT(on_c.low_value, c_for(1.09 * l));
    EXPECT_GT(on_c.high_value, c_for(0.91 * l));
    // Fewer builds than 1,000: the range comes from those there are.
    EXPECT_EQ(find_trimmer_range(job, 1, 10).builds, 10u);
}

} // namespace
