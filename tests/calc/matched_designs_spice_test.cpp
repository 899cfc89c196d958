// The designs for complex terminations in ngspice: each network between R1 and the load's series
// model, driven through R1 and its series reactance, must show Z1* at its R1 terminal.
#include "calc/matched_designs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace vellaro;

namespace {

// Seventeen significant digits let a double be read back exactly, so the netlist adds no rounding
// of its own to the part values.
std::string number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// One element line of a reactance or resistance between two nodes.
std::string element(const std::string& name, part_kind kind, double value, const std::string& a,
                    const std::string& b) {
    // SPICE takes the element type from the first letter of the name. Any kind but an inductor
    // becomes a capacitor here, so callers must deal with a wire themselves.
    const char letter = kind == part_kind::inductor ? 'L' : 'C';
    return std::string(1, letter) + name + " " + a + " " + b + " " + number(value) + "\n";
}

// The netlist: 1 V behind R1 (and Z1's series reactance), the ladder from node in, the load's
// series model at the far end; Zin printed at F.
std::string netlist(const matched_network& network, const match_inputs& in) {
    const double f = match_frequency_hz(in);
    const termination_model z1 = series_model_of(in.z1, f), z2 = series_model_of(in.z2, f);
    // SPICE reads the first line of a deck as its title, so the text before V1 must stay or the
    // source would be lost.
    std::string deck = "complex termination check\nV1 source 0 DC 0 AC 1\n";
    deck += "RS source s1 " + number(z1.resistance_ohms) + "\n";
    // A termination without reactance is joined by a 0 V source, which acts as a short and keeps
    // both node names in use.
    deck += z1.reactance_kind == part_kind::wire
                ? "VS s1 in 0\n"
                : element("S", z1.reactance_kind, z1.value, "s1", "in");
    // `node` is the ladder's open end: a shunt part hangs from it to ground and leaves it alone,
    // while a series part moves it on. If the second present part is in series, it ends at n2.
    std::string node = "in";
    int count = 0;
    for (const built_part& part : network.parts) {
        if (!part.present) {
            continue;
        }
        const std::string name = std::to_string(++count);
        if (part.placement == part_placement::shunt) {
            deck += element(name, part.kind, part.value, node, "0");
        } else {
            const std::string next = "n" + name;
            deck += element(name, part.kind, part.value, node, next);
            node = next;
        }
    }
    deck += z2.reactance_kind == part_kind::wire
                ? "VL " + node + " l1 0\n"
                : element("L", z2.reactance_kind, z2.value, node, "l1");
    deck += "RL l1 0 " + number(z2.resistance_ohms) + "\n";
    deck += ".control\nset numdgt=12\nac lin 1 " + number(f) + " " + number(f) + "\n";
    // The current is the drop across RS over R1. The voltage is taken at `in`, behind Z1's
    // reactance, so zin is that of the ladder and load alone.
    deck += "let zin = v(in) / ((v(source) - v(s1)) / " + number(z1.resistance_ohms) + ")\n";
    deck += "print real(zin) imag(zin)\nquit\n.endc\n.end\n";
    return deck;
}

TEST(MatchedDesignsSpice, NgspiceSeesTheConjugateOfZ1) {
    if (std::system("command -v ngspice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ngspice is not installed";
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char directory[] = "/tmp/vellaro_spice_XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    const match_inputs cases[] = {
        {14.0f, {35, -20}, {12.5, 5}, 5},
        {433.92f, {50, 0}, {10, -30}, 3},
        {2450.0f, {200, 150}, {50, 0}, 8},
        {1.8f, {50, 0}, {50, -80}, 4},
    };
    for (const match_inputs& in : cases) {
        for (const matched_network& network : design_matches(in).networks) {
            ASSERT_EQ(network.status, match_status::designed) << network.reason;
            const std::string deck_path = std::string(directory) + "/deck.cir";
            const std::string log_path = std::string(directory) + "/deck.log";
            // The temporary stream closes at the end of this statement, so the deck is fully
            // written before ngspice opens it.
            std::ofstream(deck_path) << netlist(network, in);
            ASSERT_EQ(std::system(("ngspice -b " + deck_path + " >" + log_path + " 2>&1").c_str()),
                      0);
            std::stringstream log;
            log << std::ifstream(log_path).rdbuf();
            std::smatch found;
            // The match results point into this string, so it needs a name and must live until
            // found[1] and found[2] are read.
            const std::string text = log.str();
            ASSERT_TRUE(std::regex_search(
                text, found, std::regex(R"(real\(zin\) = (\S+)\s+imag\(zin\) = (\S+))")))
                << text;
            const std::complex<double> zin(std::stod(found[1]), std::stod(found[2]));
            const std::complex<double> z1 = impedance_of(in.z1);
            // The error is relative to |Z1|, so one limit serves both 50 ohm and 200+150j.
            EXPECT_LT(std::abs(zin - std::conj(z1)) / std::abs(z1), 1e-6)
                << network.number << " at " << in.f_mhz << " MHz: ngspice " << zin;
            std::remove(deck_path.c_str());
            std::remove(log_path.c_str());
        }
    }
    // rmdir removes only an empty directory, hence the deck and log are deleted after each
    // network.
    rmdir(directory);
}

} // namespace
