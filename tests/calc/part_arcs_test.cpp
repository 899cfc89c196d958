// A part's arc on the Smith chart: from the load to the impedance with the whole part, a lossless
// series part on its circle of constant resistance, a shunt part on its circle of constant
// conductance, the end where an independent ladder model puts it.
#include "calc/part_arcs.h"

#include "independent_ladder.h"

#include <gtest/gtest.h>

#include <complex>

using namespace vellaro;

namespace {

using complex = std::complex<double>;

struct arc_case {
    const char* name;
    ladder_part part;
};

TEST(PartArcs, EachPartMovesAlongItsCircleToWhereTheLadderPutsIt) {
    const complex load(30.0, 20.0);
    const double f_hz = 10e6;
    const arc_case cases[] = {
        {"series L", {part_kind::inductor, part_placement::series, 1e-6, 0.0}},
        {"series C", {part_kind::capacitor, part_placement::series, 100e-12, 0.0}},
        {"shunt L", {part_kind::inductor, part_placement::shunt, 1e-6, 0.0}},
        {"shunt C", {part_kind::capacitor, part_placement::shunt, 100e-12, 0.0}},
    };
    for (const arc_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<complex> arc = part_arc(c.part, load, f_hz, 32);
        ASSERT_EQ(arc.size(), 33u);
        EXPECT_EQ(arc.front(), load);
        const complex end = independent::input_impedance(
            {{c.part.kind == part_kind::inductor, c.part.placement == part_placement::series,
              c.part.value}},
            load, f_hz);
        EXPECT_NEAR(std::abs(arc.back() - end), 0.0, 1e-9 * std::abs(end));
        const bool series = c.part.placement == part_placement::series;
        for (const complex z : arc) {
            // Series: R stays 30 ohm. Shunt: G stays Re(1 / load) = 30 / 1300 S.
            EXPECT_NEAR(series ? z.real() : (1.0 / z).real(), series ? 30.0 : 30.0 / 1300.0,
                        1e-12 * (series ? 30.0 : 1.0));
        }
        // The reactance (series) or susceptance (shunt) moves one way only: a true arc, not a
        // way round through an open or a short.
        for (std::size_t i = 2; i < arc.size(); ++i) {
            const double before = series ? arc[i - 1].imag() - arc[i - 2].imag()
                                         : (1.0 / arc[i - 1]).imag() - (1.0 / arc[i - 2]).imag();
            const double now = series ? arc[i].imag() - arc[i - 1].imag()
                                      : (1.0 / arc[i]).imag() - (1.0 / arc[i - 1]).imag();
            EXPECT_GT(before * now, 0.0) << i;
        }
    }
}

TEST(PartArcs, ALossyPartEndsWithItsLossIncluded) {
    const ladder_part coil{part_kind::inductor, part_placement::shunt, 1e-6, 0.5};
    const complex load(50.0, 0.0);
    const std::vector<complex> arc = part_arc(coil, load, 14e6, 8);
    const complex end = independent::input_impedance({{true, false, 1e-6, 0.5}}, load, 14e6);
    EXPECT_NEAR(std::abs(arc.back() - end), 0.0, 1e-9 * std::abs(end));
}

} // namespace
