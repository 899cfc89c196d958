/*
 * Runs the tolerance Monte Carlo on three ladder networks and holds its shares against a separate
 * Python reference. A case becomes a tolerance_job through job_of; the same job goes to the script
 * as JSON, and the counts it prints are parsed and compared within sampling noise. Further tests
 * require identical figures from different thread counts, empty counts from an empty run, and a
 * progress line that appears on a terminal only when the run is long enough. The progress tests
 * redirect the standard error of the whole process while the run lasts.
 */
#include "app/tolerance_run.h"
#include "calc/exact_ladders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace vellaro;

namespace {

// Both ends are included, so points must be at least 2: points - 1 is the divisor. From 13.5 to
// 14.5 MHz with 5 points the step is 250 kHz.
std::vector<termination_point> band_of(double f1_hz, double f2_hz, int points,
                                       std::complex<double> z1, std::complex<double> z2) {
    std::vector<termination_point> band;
    for (int i = 0; i < points; ++i)
        band.push_back({f1_hz + (f2_hz - f1_hz) * i / (points - 1), z1, z2});
    return band;
}

struct network_case {
    const char* name;
    int network; // 1 to 4, at 14 MHz, 50 to 200 ohm
    float q;
    double tolerance;
    tolerance_distribution distribution;
    std::complex<double> z1, z2; // the terminations the builds are checked between
    std::vector<termination_point> band;
};

tolerance_job job_of(const network_case& c, std::uint64_t seed) {
    tolerance_job job;
    // exact_ladders takes F in MHz while at_f below is in hertz, so the 14 and the 14e6 must
    // change together. Networks count from 1, the array from 0.
    job.parts = exact_ladders(14, 50, 200, c.q)[std::size_t(c.network - 1)];
    job.inductor_tolerance = job.capacitor_tolerance = c.tolerance;
    job.distribution = c.distribution;
    job.seed = seed;
    job.at_f = {14e6, c.z1, c.z2};
    // The job refers to the case's vector and holds no points of its own, so the case has to live
    // as long as the job is used.
    job.band = c.band;
    return job;
}

std::vector<network_case> network_cases() {
    return {
        {"Q-5 pi", 1, 5, 0.1, tolerance_distribution::uniform, 50, 200,
         band_of(13.5e6, 14.5e6, 5, 50, 200)},
        {"Q-20 pi", 1, 20, 0.1, tolerance_distribution::uniform, 50, 200,
         band_of(13.9e6, 14.1e6, 5, 50, 200)},
        {"Q-5 tee, normal, complex terminations",
         2,
         5,
         0.1,
         tolerance_distribution::normal,
         {50, -10},
         {200, 40},
         band_of(13.8e6, 14.2e6, 4, {50, -10}, {200, 40})},
    };
}

std::string json_point(const termination_point& p) {
    // Five numbers of at most 24 characters and 34 of fixed text make 154, so 200 holds the
    // longest point.
    char text[200];
    // 17 significant digits bring a double back unchanged, so the script works on the same
    // terminations as the run.
    std::snprintf(text, sizeof text,
                  R"({"f_hz": %.17g, "z1": [%.17g, %.17g], "z2": [%.17g, %.17g]})", p.frequency_hz,
                  p.source_ohms.real(), p.source_ohms.imag(), p.load_ohms.real(),
                  p.load_ohms.imag());
    return text;
}

std::string json_job(const tolerance_job& job, int samples) {
    std::ostringstream out;
    out.precision(17);
    // The seed written is a fixed 2026 and not job.seed, so changing the job's seed leaves the
    // reference's input as it was.
    out << R"({"samples": )" << samples << R"(, "seed": 2026, "distribution": ")"
        << (job.distribution == tolerance_distribution::normal ? "normal" : "uniform")
        << R"(", "inductor_tolerance": )" << job.inductor_tolerance
        << R"(, "capacitor_tolerance": )" << job.capacitor_tolerance << R"(, "parts": [)";
    // Indexed by the number of the part_kind, so the names must stand in the order of its
    // enumerators.
    const char* kinds[] = {"inductor", "capacitor", "wire"};
    for (std::size_t place = 0; place < 3; ++place) {
        const ladder_part& part = job.parts[place];
        out << (place ? ", " : "") << R"({"kind": ")" << kinds[int(part.kind)]
            << R"(", "placement": ")"
            << (part.placement == part_placement::series ? "series" : "shunt") << R"(", "value": )"
            << part.value << "}";
    }
    out << R"(], "at_f": )" << json_point(job.at_f) << R"(, "band": [)";
    for (std::size_t i = 0; i < job.band.size(); ++i)
        out << (i ? ", " : "") << json_point(job.band[i]);
    out << "]}";
    return out.str();
}

// One count of the reference's JSON: a number, or the numbers of a list.
std::vector<double> reference_counts(const std::string& json, const std::string& key) {
    // The search includes both quotes, so "within_vswr_2" matches neither "within_vswr_2_band" nor
    // "alone_within_vswr_2". The 4 skipped below are the two quotes, the colon and the one space.
    std::size_t at = json.find("\"" + key + "\": ");
    EXPECT_NE(at, std::string::npos) << key;
    std::istringstream in(json.substr(at + key.size() + 4));
    std::vector<double> values;
    const bool list = in.peek() == '[';
    if (list)
        in.get();
    double value = 0;
    // For "[12, 34, 56]" each get() takes the comma after a number, and the closing bracket ends
    // the loop with three values. A plain number stops after the first pass.
    while (in >> value) {
        values.push_back(value);
        if (!list || in.get() != ',')
            break;
    }
    return values;
}

// Two estimates of one share agree within 4 binomial standard errors of their difference.
void expect_same_share(double count, double builds, double reference_count, double reference_builds,
                       const std::string& what) {
    const double p = count / builds, q = reference_count / reference_builds;
    // Both estimates are taken as draws from one common share. With 100000 of 200000 against 10100
    // of 20000 the spread is about 0.0037, so 0.500 and 0.505 agree, the limit being about 0.015.
    // When no build or every build counts on both sides the spread is 0, and the equal shares
    // still pass.
    const double pooled = (count + reference_count) / (builds + reference_builds);
    const double spread = std::sqrt(pooled * (1 - pooled) * (1 / builds + 1 / reference_builds));
    EXPECT_LE(std::abs(p - q), 4 * spread) << what << ": " << p << " against " << q;
}

TEST(ToleranceRun, YieldsAgreeWithAnIndependentMonteCarlo) {
    if (std::system("python3 -c '' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not available";
    // The reference has a tenth of the builds, so its noise makes up most of the allowed
    // difference; more builds on this side alone would hardly tighten the test.
    constexpr int builds = 200000, reference_builds = 20000;
    std::vector<double> yields;
    for (const network_case& c : network_cases()) {
        const tolerance_job job = job_of(c, default_tolerance_seed);
        const tolerance_counts counts = run_tolerance(job, builds, 0, "tolerance").counts;
        char job_path[] = "/tmp/vellaro_tolerance_XXXXXX";
        // mkstemp writes the name it chose over the X's, so job_path has to be a writable array.
        const int fd = mkstemp(job_path);
        ASSERT_GE(fd, 0);
        close(fd);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the script opens it.
        std::ofstream(job_path) << json_job(job, reference_builds);
        const std::string command = std::string("python3 ") + VELLARO_SOURCE_DIR +
                                    "/tests/scripts/tolerance_reference.py <" + job_path;
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string json;
        char buffer[4096];
        // Read to the end of the output before pclose, so the script can't be cut off while it is
        // still writing.
        while (std::fgets(buffer, sizeof buffer, pipe))
            json += buffer;
        ASSERT_EQ(pclose(pipe), 0) << c.name;
        std::remove(job_path);

        // at() throws if the reference lists fewer values than there are places, and i stays 0 for
        // a count that is a single number.
        const auto share = [&](std::uint64_t count, const std::string& key, std::size_t i = 0) {
            expect_same_share(double(count), builds, reference_counts(json, key).at(i),
                              reference_builds, std::string(c.name) + " " + key);
        };
        share(counts.within_vswr_1_5, "within_vswr_1_5");
        share(counts.within_vswr_2, "within_vswr_2");
        share(counts.within_vswr_2_band, "within_vswr_2_band");
        // The index is the part's place in the ladder, in the order json_job wrote the parts.
        for (std::size_t place = 0; place < 3; ++place) {
            share(counts.alone_within_vswr_1_5[place], "alone_within_vswr_1_5", place);
            share(counts.alone_within_vswr_2[place], "alone_within_vswr_2", place);
        }
        // Shares strictly between 0 and 1, or the comparison says little.
        EXPECT_GT(counts.within_vswr_2_band, 0u) << c.name;
        EXPECT_LT(counts.within_vswr_1_5, counts.builds) << c.name;
        // The comparison after the loop picks yields by position, so the two pi cases must stay
        // first and second in network_cases.
        yields.push_back(double(counts.within_vswr_1_5) / builds);
    }
    // The Q-20 pi holds far less of its match than the Q-5 one.
    EXPECT_LT(yields[1], 0.8 * yields[0]);
}

TEST(ToleranceRun, EveryThreadCountGivesTheSameFigures) {
    // Not a whole number of chunks, so the last one is short.
    const std::uint64_t samples = 5 * tolerance_chunk_builds + 77;
    // The cases outlive the job: its band points into them.
    const std::vector<network_case> cases = network_cases();
    const tolerance_job job = job_of(cases[1], 99);
    const tolerance_result one = run_tolerance(job, samples, 1, "tolerance");
    EXPECT_EQ(one.counts.builds, samples);
    // Compared with ==, with no allowance for rounding: how the builds are shared out among
    // threads must not show in any figure.
    for (unsigned threads : {2u, 3u, 8u, 0u}) {
        SCOPED_TRACE(threads);
        const tolerance_result other = run_tolerance(job, samples, threads, "tolerance");
        EXPECT_TRUE(other.counts == one.counts);
        EXPECT_TRUE(other.trimmer == one.trimmer);
    }
    // Another seed draws other builds.
    const tolerance_result other = run_tolerance(job_of(network_cases()[1], 100), samples, 8, "t");
    // This run differs in thread count too, but the loop above has shown that this changes
    // nothing, so the difference comes from the seed.
    EXPECT_NE(other.counts.within_vswr_1_5, one.counts.within_vswr_1_5);
    EXPECT_NE(other.counts.worst_vswr, one.counts.worst_vswr);
    EXPECT_NE(other.trimmer.low_value, one.trimmer.low_value);
}

TEST(ToleranceRun, NoBuildsGiveEmptyCounts) {
    // The temporary cases live until the end of the full expression, so the job's band stays valid
    // throughout the run.
    const tolerance_result none = run_tolerance(job_of(network_cases()[0], 1), 0, 4, "t");
    EXPECT_EQ(none.counts.builds, 0u);
    EXPECT_EQ(none.trimmer.builds, 0u);
}

// What a run of `samples` builds on one thread shows on standard error when that is a
// pseudo-terminal.
void show_progress_of(std::uint64_t samples, std::string& shown) {
    // The text comes back through a parameter because the ASSERT macros need a function returning
    // void. O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // The other end can be opened only after grantpt and unlockpt.
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    const int saved_error = dup(STDERR_FILENO);
    ASSERT_EQ(dup2(terminal, STDERR_FILENO), STDERR_FILENO);
    const tolerance_result result =
        run_tolerance(job_of(network_cases()[0], 1), samples, 1, "network 1 pi");
    // Put back at once, so that later messages reach the real standard error.
    dup2(saved_error, STDERR_FILENO);
    close(saved_error);
    close(terminal);
    EXPECT_EQ(result.counts.builds, samples);
    char buffer[4096];
    // Nothing read the master during the run, so the text has been waiting in the terminal's
    // buffer. Without O_NONBLOCK the last read could wait for more; now it returns -1 and ends the
    // loop.
    fcntl(master, F_SETFL, O_NONBLOCK);
    for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, std::size_t(got));
    close(master);
}

TEST(ToleranceRun, AShortRunShowsNoProgress) {
    // Two chunks end long before the first second, even under the sanitizers.
    std::string shown;
    show_progress_of(2 * tolerance_chunk_builds, shown);
    EXPECT_EQ(shown, "");
}

TEST(ToleranceRun, ALongRunShowsItsProgressOnATerminalAndWipesIt) {
    // A run of a few seconds: after the first second, percentages on one line, then the line
    // blanked. (How far the run had come by then depends on the machine.)
    std::string shown;
    show_progress_of(6000000, shown);
    const std::string last = "\rnetwork 1 pi: 99 % of 6000000 builds";
    const std::size_t at = shown.find(last);
    ASSERT_NE(at, std::string::npos) << shown;
    // The 100 % line must follow the first 99 % line directly. It is one character longer, hence
    // the extra space: 36 + 1 = 37 blanks cover it, and the last return leaves the cursor at the
    // start.
    EXPECT_EQ(shown.substr(at + last.size()), "\rnetwork 1 pi: 100 % of 6000000 builds\r" +
                                                  std::string(last.size() - 1, ' ') + " \r");
}

} // namespace
