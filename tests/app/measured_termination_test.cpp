// A measured termination named on the command line: read through the platform and the
// Touchstone reader, its impedance at F, and each reason the report cannot use it.
#include "app/measured_termination.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace vellaro;

namespace {

namespace fs = std::filesystem;

const fs::path spellings = fs::path(VELLARO_TESTDATA_DIR) / "touchstone" / "spellings";

TEST(MeasuredTermination, EverySpellingOfOneLoadIsThirtyFiveMinusJTwentyAtFourteenMegahertz) {
    // Counted so that the test cannot pass on an empty folder. A spelling added to the folder or
    // taken from it needs the number below changed with it.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(spellings)) {
        measured_termination measured;
        const std::string path = entry.path().string();
        ASSERT_EQ(read_measured_termination(path, measured), "") << path;
        EXPECT_EQ(measured.file_name, path);
        // The sweep band ends at 13.5 and 14.5 MHz and F lies in its middle, so an empty error
        // shows that the file covers the whole band and that its resistance at F is usable.
        EXPECT_EQ(measured_termination_error(measured, "R2", 14e6, sweep_band{13.5e6, 14.5e6, 3}),
                  "")
            << path;
        const termination z = measured_termination_at(measured, 14e6);
        EXPECT_NEAR(z.resistance_ohms, 35.0, 1e-9) << path;
        EXPECT_NEAR(z.reactance_ohms, -20.0, 1e-9) << path;
        ++files;
    }
    EXPECT_EQ(files, 10);
}

// A file in the temporary directory that exists as long as this object. The process number in its
// name keeps test programs running side by side apart; within one process the names given must
// differ. The stream is a temporary, closed at the end of its statement, so the text is complete
// before a test reads it.
struct scratch_file {
    fs::path path;
    scratch_file(const std::string& name, const std::string& text)
        : path(fs::temp_directory_path() / (std::to_string(::getpid()) + "_" + name)) {
        std::ofstream(path, std::ios::binary) << text;
    }
    ~scratch_file() { fs::remove(path); }
};

TEST(MeasuredTermination, FilesThatAreNoTerminationAreRefusedNamingTheFileAndTheLine) {
    const scratch_file odd("odd.s1p", "! measured\n# MHz S RI R 50\n14 0.1\n");
    const std::string two_port =
        (fs::path(VELLARO_TESTDATA_DIR) / "touchstone" / "two_port" / "shunt_c_z_normalised.s2p")
            .string();
    const struct {
        std::string path;
        std::string error_start;
    } cases[] = {
        {"/nonexistent/antenna.s1p", "cannot read /nonexistent/antenna.s1p: no such file"},
        {spellings.string(), "cannot read " + spellings.string() + ": is a directory"},
        {odd.path.string(), odd.path.string() + " line 3: "},
        {two_port, two_port + ": a 2-port file is not a termination"},
    };
    for (const auto& c : cases) {
        measured_termination measured;
        const std::string error = read_measured_termination(c.path, measured);
        EXPECT_TRUE(error.starts_with(c.error_start)) << error;
    }
}

TEST(MeasuredTermination, RefusesFrequenciesOutsideTheFileAndLoadsWithoutResistance) {
    // With S11 = j, z = 50 (1 + j) / (1 - j) = j50 ohm. In the next file S11 = 1 makes 1 - S11
    // zero, so there is no finite impedance to report.
    const scratch_file reactance("reactance.s1p", "# MHz S RI R 50\n13 0 1\n15 0 1\n");
    const scratch_file open("open.s1p", "# MHz S RI R 50\n13 1 0\n15 1 0\n");
    const std::string ri = (spellings / "ri_mhz.s1p").string();
    const struct {
        std::string path;
        double f_hz;
        std::optional<sweep_band> band;
        std::string error;
    } cases[] = {
        {ri, 15e6, std::nullopt, "R2 " + ri + " holds 13.5 to 14.5 MHz, F is 15 MHz"},
        {ri, 13.4999e6, std::nullopt, "R2 " + ri + " holds 13.5 to 14.5 MHz, F is 13.4999 MHz"},
        {ri, 14e6, sweep_band{13e6, 14.5e6, 11},
         "R2 " + ri + " holds 13.5 to 14.5 MHz, the sweep asks for 13 to 14.5 MHz"},
        {ri, 14e6, sweep_band{13.5e6, 14.5e6, 11}, ""},
        // |S11| = 1: a pure reactance, j50 ohm, or an open; neither can be matched.
        {reactance.path.string(), 14e6, std::nullopt,
         "R2 " + reactance.path.string() +
             " at F: 0 + j50 ohm, no design without a resistance "
             "above 0"},
        {open.path.string(), 14e6, std::nullopt,
         "R2 " + open.path.string() +
             " at F: open circuit, no design without a resistance "
             "above 0"},
    };
    for (const auto& c : cases) {
        measured_termination measured;
        // All these files read without error; the refusal comes only from the second step, which
        // knows F and the band.
        ASSERT_EQ(read_measured_termination(c.path, measured), "");
        EXPECT_EQ(measured_termination_error(measured, "R2", c.f_hz, c.band), c.error);
    }
}

} // namespace
