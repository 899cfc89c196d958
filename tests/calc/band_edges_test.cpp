// The band edges from the sweep's grid and steps scaled to the network's Q against the plain
// search in 0.05 % steps (stepped_band_edges.h): the same state and the same frequency to 1e-9
// on the four networks over a table of inputs, lossless and lossy, in the default band, a narrow
// one, one below F and a coarse one.
#include "stepped_band_edges.h"

#include "calc/designs.h"
#include "calc/network_check.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace vellaro;

namespace {

struct losses {
    double inductor_q = 0.0; // 0: lossless
    double capacitor_q = 0.0;
};

// Each part with the series resistance of its unloaded Q at F.
std::vector<ladder_part> printed_ladder(const network_design& design, double f_hz,
                                        const losses& loss) {
    // An absent part leaves its value empty instead of zero, and network_ladder is given the gap
    // as such.
    std::array<std::optional<double>, 3> values;
    for (std::size_t i = 0; i < 3; ++i) {
        if (design.parts[i].present) {
            values[i] = design.parts[i].printed_si;
        }
    }
    const auto ladder = network_ladder(network_of(design.number), values);
    const double omega = 2.0 * 3.141592653589793 * f_hz;
    std::vector<ladder_part> parts(ladder.begin(), ladder.end());
    for (ladder_part& part : parts) {
        // inductor_q alone switches the losses on, so a case that sets it must set capacitor_q as
        // well. Parts of value 0 are passed over, since whatever is not an inductor takes the
        // capacitor's formula, which divides by the value.
        if (loss.inductor_q > 0.0 && part.value > 0.0) {
            // The loss is the reactance at F divided by Q: 500 ohm of inductor at Q 100 gets 5 ohm
            // in series. It is fixed at F and does not follow the frequency of the sweep.
            part.loss_ohms = part.kind == part_kind::inductor
                                 ? omega * part.value / loss.inductor_q
                                 : 1.0 / (omega * part.value) / loss.capacitor_q;
        }
    }
    return parts;
}

band_edges stepped_edges(std::span<const ladder_part> parts, double r1, double r2, double f_hz,
                         const sweep_band& band, stepped::limit which) {
    // The 3 dB limit is measured from the network's own gain at F, so the reference needs that
    // figure before it searches.
    const double gain_at_f = sweep_point_at(parts, r1, r2, f_hz).gain_db;
    return stepped::find_edges({parts, r1, r2, which, gain_at_f}, f_hz, band);
}

void expect_same_edge(const band_edge& fast, const band_edge& reference, const std::string& where,
                      std::map<edge_state, int>& states_seen) {
    // Counts what the reference found and not the fast search, so the coverage check at the end
    // doesn't depend on the code under test.
    ++states_seen[reference.state];
    EXPECT_EQ(int(fast.state), int(reference.state)) << where;
    // Only these two states carry a frequency worth comparing, and when the states differ the
    // check above has already failed. The bound is relative: 1e-9 at 14 MHz is 0.014 Hz.
    if (fast.state == reference.state &&
        (fast.state == edge_state::found || fast.state == edge_state::outside_sweep)) {
        EXPECT_NEAR(fast.frequency_hz, reference.frequency_hz, 1e-9 * reference.frequency_hz)
            << where;
    }
}

TEST(BandEdges, AgreeWithThePlainSteppedSearch) {
    const float frequencies[] = {1.8f, 14.0f, 144.0f};
    const std::array<float, 2> resistances[] = {{50.0f, 200.0f}, {5.0f, 50.0f}, {50.0f, 600.0f}};
    const float q_targets[] = {0.5f, 5.0f, 20.0f, 150.0f};
    const losses loss_cases[] = {{}, {100.0, 500.0}};
    // As fractions of F: the default band; a narrow one; one below F; a coarse wide one.
    const struct {
        double start, stop;
        // The sweep's step follows from this count: 201 points over 0.5 to 1.5 F are 0.005 F
        // apart, 70 kHz at 14 MHz, while 6 points over 0.5 to 3 F are 0.5 F apart, wide enough for
        // an edge to lie far from any grid point.
        int points;
    } bands[] = {{0.5, 1.5, 201}, {0.98, 1.02, 41}, {0.1, 0.2, 11}, {0.5, 3.0, 6}};
    std::map<edge_state, int> states_seen;
    int compared = 0;
    for (const float f_mhz : frequencies) {
        for (const auto& [r1, r2] : resistances) {
            for (const float q : q_targets) {
                const design_run run = run_four_designs(f_mhz, r1, r2, q);
                for (const network_design& design : run.designs) {
                    // Inputs for which a design is not complete are passed over; the count after
                    // the loops keeps the table from shrinking unnoticed.
                    if (!design.complete) {
                        continue;
                    }
                    // 1.8f is not exactly 1.8, but both searches get this same f_hz, so the
                    // rounding cancels out of the comparison.
                    const double f_hz = 1e6 * double(f_mhz);
                    for (const losses& loss : loss_cases) {
                        const std::vector<ladder_part> parts = printed_ladder(design, f_hz, loss);
                        for (const auto& fraction : bands) {
                            const sweep_band band{fraction.start * f_hz, fraction.stop * f_hz,
                                                  fraction.points};
                            const band_figures fast = analyse_band(parts, r1, r2, f_hz, band);
                            const std::string where =
                                "F " + std::to_string(f_mhz) + " R1 " + std::to_string(r1) +
                                " R2 " + std::to_string(r2) + " Q " + std::to_string(q) +
                                " network " + std::to_string(design.number) + " QL " +
                                std::to_string(loss.inductor_q) + " band " +
                                std::to_string(fraction.start) + " to " +
                                std::to_string(fraction.stop) + ", ";
                            // Each entry pairs a result of the fast analysis with the limit the
                            // reference has to search for. The pointers look into fast, which
                            // lives to the end of this pass.
                            const std::pair<const band_edges*, stepped::limit> limits[] = {
                                {&fast.vswr_1_5, stepped::limit::vswr_1_5},
                                {&fast.vswr_2, stepped::limit::vswr_2},
                                {&fast.gain_3_db, stepped::limit::gain_3_db}};
                            for (const auto& [edges, which] : limits) {
                                // analyse_band gives all three limits in one call, whereas the
                                // reference searches anew for each.
                                const band_edges reference =
                                    stepped_edges(parts, r1, r2, f_hz, band, which);
                                const std::string limit =
                                    where + "limit " + std::to_string(int(which));
                                expect_same_edge(edges->lower, reference.lower, limit + " lower",
                                                 states_seen);
                                expect_same_edge(edges->upper, reference.upper, limit + " upper",
                                                 states_seen);
                            }
                            // Counts once for each band, though six edges were checked: three
                            // limits, lower and upper.
                            ++compared;
                        }
                    }
                }
            }
        }
    }
    // Each complete design adds 8, two loss cases times four bands, so at least 38 designs must
    // have been complete to pass 300.
    EXPECT_GT(compared, 300);
    // The table reaches every kind of edge, or it proves less than it seems to.
    for (const edge_state state :
         {edge_state::found, edge_state::outside_sweep, edge_state::none, edge_state::not_at_f}) {
        // A state that never came up is created here with a count of 0, and so fails.
        EXPECT_GT(states_seen[state], 0) << int(state);
    }
}

} // namespace
