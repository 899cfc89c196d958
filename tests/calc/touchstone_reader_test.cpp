/*
 * Holds the Touchstone reader to known loads, networks and error texts. Bytes come from data files
 * or from literals in the tests, and read_touchstone turns them, with the file's name, into a
 * reading that carries either an error or a network. Tests of good files go on from the network: a
 * 1-port is asked for its impedance at a frequency and for the range it covers, a 2-port has its
 * S-parameters compared with written values or with those computed for the same ladder part. Tests
 * of broken input stop at the error and compare its line and text.
 */
#include "calc/touchstone_reader.h"
#include "calc/touchstone_termination.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace vellaro;

namespace {

using complex = std::complex<double>;

const std::filesystem::path touchstone_dir =
    std::filesystem::path(VELLARO_TESTDATA_DIR) / "touchstone";

// Binary mode keeps CR LF and bytes outside ASCII as the file has them. Only the file name goes to
// the reader, whose extension can state the port count. A file that cannot be opened gives an
// empty string, which the check reports with its path.
touchstone_reading read_data_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(bytes.empty()) << path;
    return read_touchstone(path.filename().string(), bytes);
}

touchstone_network network_of_file(const std::filesystem::path& path) {
    const touchstone_reading reading = read_data_file(path);
    // The streamed text is evaluated only when the check fails, so the error is dereferenced only
    // when there is one.
    EXPECT_FALSE(reading.error) << touchstone_error_text(path.string(), *reading.error);
    return reading.network;
}

// The distance in the complex plane is measured against the size of the expected value: for 35 -
// j20, of magnitude 40.3, a tolerance of 1e-12 allows 4e-11 ohm. An expected zero allows no
// difference at all.
void expect_close(complex actual, complex expected, double relative, const std::string& what) {
    EXPECT_LE(std::abs(actual - expected), relative * std::abs(expected))
        << what << ": " << actual << " against " << expected;
}

// A load equal to the reference gives 0, a short gives -1, and an open tends to +1.
complex reflection_of(complex z, double reference) {
    return (z - reference) / (z + reference);
}

// The load of every file in spellings/: 13.5, 14 and 14.5 MHz, written as S, Z and Y, in RI, MA
// and DB, in each unit, on 50, 75 and 100 ohm, in both versions, with CR LF, tabs, lower case,
// Latin-1 comments, a second option line.
struct spelling {
    const char* file;
    // The ohms the reading must report for port 1. Values between two points are interpolated as
    // reflections on this reference, so they depend on it.
    double reference;
};
constexpr spelling spellings[] = {
    {"ri_mhz.s1p", 50},
    {"ma_hz_tabs.s1p", 50},
    {"db_ghz_crlf.s1p", 50},
    {"z_khz_r75.s1p", 75},
    {"y_lower_case.s1p", 50},
    {"defaults_latin1.s1p", 50},
    {"second_option_line.S1P", 50},
    {"version2_z_ohms.ts", 75},
    {"version2_y_siemens.s1p", 50},
    {"version2_r100_crlf_tabs.ts", 100},
};
// The impedances at the first two frequencies; the third point is checked only for its frequency.
constexpr complex load_13_5(30, -28), load_14(35, -20);

TEST(TouchstoneReader, EverySpellingOfALoadGivesItsImpedance) {
    // The default-constructed iterator is the end of the directory, so this counts its entries. A
    // file added there without a line in the table fails here instead of going untested.
    EXPECT_EQ(std::size(spellings),
              static_cast<std::size_t>(std::distance(
                  std::filesystem::directory_iterator(touchstone_dir / "spellings"), {})));
    for (const spelling& s : spellings) {
        const touchstone_network n = network_of_file(touchstone_dir / "spellings" / s.file);
        ASSERT_EQ(n.ports, 1) << s.file;
        EXPECT_EQ(n.reference_ohms[0], s.reference) << s.file;
        // Exact equality: whatever the file's unit, scaling must land on these very doubles.
        EXPECT_EQ(n.frequencies_hz, (std::vector<double>{13.5e6, 14e6, 14.5e6})) << s.file;
        expect_close(*termination_impedance_at(n, 14e6), load_14, 1e-12, s.file);
        // Between two points: the reflection on the file's own reference, halfway.
        const complex halfway =
            (reflection_of(load_13_5, s.reference) + reflection_of(load_14, s.reference)) / 2.0;
        // The inverse of reflection_of: a reflection of 0.5 on 50 ohm is 50 * 1.5 / 0.5 = 150 ohm.
        // Averaging the two impedances instead would give 32.5 - j24, which is not the same load.
        const complex expected = s.reference * (1.0 + halfway) / (1.0 - halfway);
        expect_close(*termination_impedance_at(n, 13.75e6), expected, 1e-12, s.file);
    }
}

TEST(TouchstoneReader, RangeOfATerminationIsItsFirstToItsLastFrequency) {
    const touchstone_network n = network_of_file(touchstone_dir / "spellings" / "ri_mhz.s1p");
    // nextafter gives the largest double below 13.5 MHz, so the range has no slack at its lower
    // end, while its last frequency still belongs to it.
    EXPECT_FALSE(termination_impedance_at(n, std::nextafter(13.5e6, 0.0)));
    EXPECT_FALSE(termination_impedance_at(n, 14.6e6));
    EXPECT_TRUE(termination_impedance_at(n, 14.5e6));
    EXPECT_TRUE(range_covers(n, {13.5e6, 14.5e6}));
    EXPECT_FALSE(range_covers(n, {13e6, 14e6}));
    EXPECT_EQ(range_refusal_text("ri_mhz.s1p", n, {13e6, 15e6}),
              "ri_mhz.s1p holds 13.5 to 14.5 MHz, the sweep asks for 13 to 15 MHz");
    // A range whose two ends are equal is a single frequency and is worded as F, not as a sweep.
    EXPECT_EQ(range_refusal_text("ri_mhz.s1p", n, {15e6, 15e6}),
              "ri_mhz.s1p holds 13.5 to 14.5 MHz, F is 15 MHz");
    EXPECT_EQ(termination_refusal(n), std::nullopt);
}

TEST(TouchstoneReader, AByteOrderMarkIsNotText) {
    // The mark's three bytes stand right before the option line's #. The 75 ohm shows that the
    // line was still recognised, as the default reference is 50.
    const touchstone_reading reading =
        read_touchstone("a.s1p", "\xef\xbb\xbf# MHz S RI R 75\r\n14 0.5 0.1\r\n");
    ASSERT_FALSE(reading.error) << reading.error->what;
    EXPECT_EQ(reading.network.reference_ohms[0], 75.0);
}

TEST(TouchstoneReader, AnOpenIsAnInfiniteResistance) {
    // Magnitude 1 at angle 0 is a reflection of exactly 1, where R * (1 + s) / (1 - s) divides by
    // zero. Both points hold it, so the value interpolated at 1.5 MHz is an open too.
    const touchstone_reading open = read_touchstone("open.s1p", "# MHz S MA\n1 1 0\n2 1 0\n");
    ASSERT_FALSE(open.error);
    const complex z = *termination_impedance_at(open.network, 1.5e6);
    EXPECT_TRUE(std::isinf(z.real()));
    // A reflection of -1 makes 1 + s exactly zero, so a short can be compared without a tolerance.
    EXPECT_EQ(*termination_impedance_at(
                  read_touchstone("short.s1p", "# MHz S RI\n1 -1 0\n").network, 1e6),
              complex(0.0, 0.0));
}

TEST(TouchstoneReader, TwoPortIsNotATermination) {
    const touchstone_network n =
        network_of_file(touchstone_dir / "scikit-rf" / "ntwk_arbitrary_frequency.s2p");
    // Has to be an ASSERT: the next line dereferences the refusal.
    ASSERT_TRUE(termination_refusal(n));
    EXPECT_NE(termination_refusal(n)->find("2-port file is not a termination"), std::string::npos);
}

// Distinct pairs show where each lands: 1 2 is N11, then the order of the file's version.
TEST(TouchstoneReader, TwoPortDataOrderOfEachVersion) {
    const s_parameters expected{{1, 2}, {3, 4}, {5, 6}, {7, 8}}; // s11 s21 s12 s22
    // The third file swaps the middle pairs, giving 5 6 before 3 4, and spreads its record over
    // two lines, yet must read as the same parameters. The magnitudes are above 1, which is
    // refused for a 1-port but accepted here.
    const char* const files[][2] = {
        {"v1.s2p", "# GHz S RI\n1 1 2 3 4 5 6 7 8\n"},
        {"v2.ts", "[Version] 2.0\n# GHz S RI\n[Number of Ports] 2\n[Two-Port Data Order] 21_12\n"
                  "[Number of Frequencies] 1\n[Network Data]\n1 1 2 3 4 5 6 7 8\n[End]\n"},
        {"v2.ts", "[Version] 2.0\n# GHz S RI\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n"
                  "[Number of Frequencies] 1\n[Network Data]\n1 1 2 5 6\n3 4 7 8\n[End]\n"},
    };
    for (const auto& [name, text] : files) {
        const touchstone_reading reading = read_touchstone(name, text);
        ASSERT_FALSE(reading.error) << text << reading.error->what;
        const s_parameters& s = reading.network.s.at(0);
        EXPECT_EQ(s.s11, expected.s11) << text;
        EXPECT_EQ(s.s21, expected.s21) << text;
        EXPECT_EQ(s.s12, expected.s12) << text;
        EXPECT_EQ(s.s22, expected.s22) << text;
    }
}

// The same shunt capacitor as normalised Z (version 1.1) and as a lower matrix of ohms on 50
// and 75 ohm (version 2.0), and a series capacitor as siemens: the ladder's own S-parameters.
TEST(TouchstoneReader, ZAndYDataBecomeTheLaddersSParameters) {
    // A lone shunt part has no admittance matrix and a lone series part no impedance matrix, since
    // either would be infinite. So the shunt capacitor is the one given as Z and the series
    // capacitor the one given as Y.
    const ladder_part shunt_c{part_kind::capacitor, part_placement::shunt, 10e-12, 0.0};
    const ladder_part series_c{part_kind::capacitor, part_placement::series, 10e-12, 0.0};
    const struct {
        const char* file;
        ladder_part part;
        // Port 1 is on 50 ohm in each case. The 75 ohm case shows that each port is converted with
        // its own reference.
        double port2_ohms;
    } cases[] = {{"shunt_c_z_normalised.s2p", shunt_c, 50},
                 {"shunt_c_z_ohms_lower.ts", shunt_c, 75},
                 {"series_c_y_siemens.ts", series_c, 50}};
    for (const auto& c : cases) {
        const touchstone_network n = network_of_file(touchstone_dir / "two_port" / c.file);
        ASSERT_EQ(n.frequencies_hz.size(), 3u) << c.file; // the noise data is not network data
        for (std::size_t i = 0; i < 3; ++i) {
            // The single part is passed as a span of length one. The model is computed at the
            // frequency read from the file, so a wrongly scaled unit would show up here as wrong
            // parameters.
            const s_parameters model =
                ladder_s_parameters({&c.part, 1}, n.frequencies_hz[i], 50.0, c.port2_ohms);
            expect_close(n.s[i].s11, model.s11, 1e-12, c.file);
            expect_close(n.s[i].s21, model.s21, 1e-12, c.file);
            expect_close(n.s[i].s12, model.s12, 1e-12, c.file);
            expect_close(n.s[i].s22, model.s22, 1e-12, c.file);
        }
    }
}

TEST(TouchstoneReader, PublicFilesRead) {
    const struct {
        const char* file;
        std::size_t points;
    } cases[] = {{"ring_slot_measured.s1p", 101}, // comments between the points
                 {"hfss_oneport_ma.s1p", 5},      // MA at -180 and 180 degrees
                 {"ntwk_arbitrary_frequency.s2p", 4},
                 {"thru.s2p", 4}}; // noise data after the network data
    for (const auto& c : cases) {
        const touchstone_network n = network_of_file(touchstone_dir / "scikit-rf" / c.file);
        EXPECT_EQ(n.frequencies_hz.size(), c.points) << c.file;
    }
    const touchstone_network hfss =
        network_of_file(touchstone_dir / "scikit-rf" / "hfss_oneport_ma.s1p");
    // Taking the sine of a rounded pi would leave an imaginary part near 2e-19, and this exact
    // comparison would fail.
    EXPECT_EQ(hfss.s[1].s11, complex(-0.0016302039852405, 0.0)); // 180 degrees exactly
}

struct broken_file {
    const char* name;
    const char* text;
    // Counted from 1; 0 stands for a fault of the file as a whole, such as a missing port count.
    int line;
    // A piece of the message, not necessarily all of it, since it is searched for within the text.
    const char* what;
};

TEST(TouchstoneReader, BrokenFilesNameTheLineAndTheFault) {
    // Some faults show only after conversion. A normalised Z of -0.5 gives (-0.5 - 1) / (-0.5 + 1)
    // = -3, a magnitude above 1; a Z of -1 makes the denominator zero, so there is no S11 at all;
    // and 7000 dB is 10 to the power 350, beyond the range of a double. A count that disagrees
    // with [Number of Frequencies] is noticed only at [End], so its line is 6 and not that of the
    // keyword.
    const broken_file cases[] = {
        {"a.s1p", "# MHz S RI\n14 0.1 0.1\n13 0.1 0.1\n", 3,
         "frequency 13 is not above the one before, 14"},
        {"a.s1p", "# MHz S RI\n14 0.1 0.1\n14 0.1 0.1\n", 3, "is not above the one before"},
        {"a.s1p", "# MHz S RI\n14 0.1\n15 0.1 0.1\n", 2,
         "2 numbers; a 1-port's line has 3 numbers (the frequency and one pair)"},
        {"a.s2p", "# MHz S RI\n14 1 2 3 4 5 6 7\n", 2,
         "the data at frequency 14 has 8 numbers; a 2-port's record has 9 numbers"},
        {"a.s2p", "# MHz S RI\n14 1 2 3 4 5 6 7 8 9\n", 2, "more numbers than the record"},
        {"a.s1p", "# MHz S RI\n14 0,5 0.1\n", 2, "\"0,5\" is not a number"},
        {"a.s1p", "# MHz S RI\n14 0.5\xe9 0.1\n", 2, "\"0.5\\xe9\" is not a number"},
        {"a.s1p", "# MHz S RI\n14 nan 0.1\n", 2, "\"nan\" is not a number"},
        {"a.s1p", "# MHz S RI\n14 1e999 0.1\n", 2, "\"1e999\" is not a number"},
        {"a.s1p", "# MHz S RI\n-14 0.5 0.1\n", 2, "frequency -14 is negative"},
        {"a.s1p", "! only a comment\n# MHz S RI\n\n", 0, "no network data"},
        {"a.s1p", "# MHz S MA\n14 1.01 30\n", 2, "|S11| is above 1 at frequency 14"},
        {"a.s1p", "# MHz Z RI\n14 -0.5 0\n", 2, "|S11| is above 1"}, // a negative resistance
        {"a.s1p", "# MHz Z RI\n14 -1 0\n", 2, "has no S-parameters on the reference"},
        {"a.s2p", "# MHz S DB\n14 7000 0 0 0 0 0 0 0\n", 2, "a value at frequency 14 is out of"},
        {"a.s4p", "# MHz S RI\n14 0.5 0.1\n", 0, "a 4-port file is not read"},
        {"a.ts", "[Version] 2.0\n[Number of Ports] 3\n", 2, "a 3-port file is not read"},
        {"a.ts", "[Version] 2.0\n[Number of Ports] 0\n", 2, "needs a positive whole number"},
        {"a.s1p", "[Version] 2.0\n[Number of Ports] 2\n", 2,
         "[Number of Ports] 2 but the name's extension says 1"},
        {"a.txt", "# MHz S RI\n14 0.5 0.1\n", 0, "the name does not say the port count"},
        {"a.ts", "# MHz S RI\n14 0.5 0.1\n", 0, "the name does not say the port count"},
        {"a.s1p", "# MHz S RI Q\n14 0.5 0.1\n", 1, "the option line's word \"Q\" is none of"},
        {"a.s1p", "# MHz H RI\n14 0.5 0.1\n", 1, "hybrid (H) parameters are not read"},
        {"a.s1p", "# MHz S RI R\n14 0.5 0.1\n", 1, "the option R has no resistance after it"},
        {"a.s1p", "# MHz S RI R 0\n14 0.5 0.1\n", 1, "the reference resistance \"0\" is not a"},
        {"a.s1p", "14 0.5 0.1\n# MHz S RI\n", 2, "the option line comes after the data"},
        {"a.ts", "[Version] 3.0\n", 1, "version \"3.0\" is not read"},
        {"a.s1p", "# MHz\n[Version] 2.0\n", 2, "[Version] must come before everything else"},
        {"a.s1p", "[Reference] 50\n", 1, "\"[reference]\" in a file without [Version] 2.0"},
        {"a.ts", "[Version] 2.0\n[Color] red\n", 2, "unknown keyword \"[color]\""},
        {"a.ts", "[Version] 2.0\n[Number of Ports] 2\n[Number of Frequencies] 1\n[Network Data]\n",
         4, "a 2-port needs [Two-Port Data Order]"},
        {"a.ts", "[Version] 2.0\n[Number of Ports] 1\n[Network Data]\n", 3,
         "[Network Data] before [Number of Frequencies]"},
        {"a.ts",
         "[Version] 2.0\n[Number of Ports] 1\n[Number of Frequencies] 2\n[Network Data]\n"
         "1 0.5 0\n[End]\n",
         6, "[Number of Frequencies] says 2 but the data has 1"},
        {"a.ts", "[Version] 2.0\n[Number of Ports] 1\n[Number of Frequencies] 1\n1 0.5 0\n", 4,
         "data outside [Network Data]"},
        {"a.ts", "[Version] 2.0\n[Number of Ports] 1\n[Reference] 50\n[Number of Ports] 2\n", 4,
         "\"[number of ports]\" comes a second time"},
        {"a.ts", "[Version] 2.0\n[Number of Ports] 2\n[Reference] 50 50 50\n", 3,
         "[Reference] has more resistances than the file has ports"},
    };
    for (const broken_file& c : cases) {
        const touchstone_reading reading = read_touchstone(c.name, c.text);
        // Stops the test if the text was accepted, because the lines below dereference the error.
        ASSERT_TRUE(reading.error) << c.text;
        EXPECT_EQ(reading.error->line, c.line) << c.text;
        EXPECT_NE(reading.error->what.find(c.what), std::string::npos)
            << c.text << " gave: " << reading.error->what;
    }
    // Public files another reader takes with a warning or its own extension.
    EXPECT_EQ(read_data_file(touchstone_dir / "scikit-rf" / "ntwk_noise.s2p").error->what,
              "frequency 1.5 is not above the one before, 1.5");
    EXPECT_EQ(read_data_file(touchstone_dir / "scikit-rf" / "simple_touchstone.s2p").error->line,
              2); // a complex reference "(50+50j)"
}

TEST(TouchstoneReader, ErrorTextNamesTheFileAndTheLine) {
    // The line number appears only when it is not 0; a fault of the whole file is told with the
    // name alone.
    EXPECT_EQ(touchstone_error_text("antenna.s1p", {7, "what"}), "antenna.s1p line 7: what");
    EXPECT_EQ(touchstone_error_text("antenna.s1p", {0, "no network data"}),
              "antenna.s1p: no network data");
}

} // namespace
