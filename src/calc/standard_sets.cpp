/*
 * Replaces the exact part values of a three-place network with standard ones in two ways. The
 * first rounds each present part on its own, without looking at the match. The second tries each
 * combination of the parts' lower and upper neighbours and keeps the one whose worst return loss
 * over the judged frequencies is highest. Both leave absent parts alone and stop at the first
 * present part that has no standard value, naming its label.
 */
#include "calc/standard_sets.h"

#include "calc/touchstone_termination.h"

#include <algorithm>
#include <limits>

namespace {

double worst_return_loss(const std::array<built_part, 3>& parts, const standard_judgement& judged) {
    std::array<ladder_part, 3> ladder = built_ladder(parts);
    for (ladder_part& part : ladder) {
        // The loss follows the candidate's own value, so it is worked out anew for each
        // combination, but at the design frequency only; it then stays fixed across the judged
        // frequencies.
        part.loss_ohms = loss_ohms_of(part.kind, part.value, judged.design_f_hz, judged.quality);
    }
    // Starting at infinity lets the first frequency set the figure; with no frequencies the result
    // stays +infinity.
    double worst = std::numeric_limits<double>::infinity();
    for (double f : judged.frequencies_hz) {
        const match_figures figures =
            check_match(ladder, band_impedance(judged.z1, judged.z1_measured, f),
                        band_impedance(judged.z2, judged.z2_measured, f), f);
        // A problem at a single frequency sinks the whole set to -infinity, whatever the others
        // give.
        worst = std::min(worst, figures.problem.empty() ? figures.return_loss_db
                                                        : -std::numeric_limits<double>::infinity());
    }
    return worst;
}

} // namespace

standard_set nearest_standard_set(const std::array<built_part, 3>& exact, e_series series) {
    standard_set set{{}, exact};
    for (built_part& part : set.parts) {
        if (!part.present) {
            continue;
        }
        const std::optional<double> value = nearest_standard_value(part.value, series);
        if (!value) {
            // Parts before this one are already rounded, while this one and those after it keep
            // their exact values.
            set.missing_label = part.label;
            return set;
        }
        part.value = *value;
    }
    return set;
}

best_standard_set best_standard_set_of(const std::array<built_part, 3>& exact, e_series series,
                                       const standard_judgement& judged_on) {
    best_standard_set best;
    best.set.parts = exact;
    // Per place the candidates: the two neighbours, or nothing to choose.
    std::array<std::array<double, 2>, 3> candidates{};
    // An absent part counts as one choice, so its loop still runs once.
    std::array<int, 3> counts{1, 1, 1};
    for (std::size_t place = 0; place < exact.size(); ++place) {
        const built_part& part = exact[place];
        if (!part.present) {
            continue;
        }
        const std::optional<standard_neighbours> neighbours =
            standard_neighbours_of(part.value, series);
        if (!neighbours) {
            best.set.missing_label = part.label;
            best.worst_return_loss_db = -std::numeric_limits<double>::infinity();
            return best;
        }
        candidates[place] = {neighbours->below, neighbours->above};
        // A value that is already standard has equal neighbours and is tried once, so at most 2 *
        // 2 * 2 = 8 combinations are judged.
        counts[place] = neighbours->above != neighbours->below ? 2 : 1;
    }
    // The first combination is taken even at -infinity, which would not beat the initial 0.0 and
    // would leave the exact values in the result.
    bool first = true;
    std::array<built_part, 3> parts = exact;
    for (int a = 0; a < counts[0]; ++a) {
        for (int b = 0; b < counts[1]; ++b) {
            for (int c = 0; c < counts[2]; ++c) {
                const std::array<int, 3> picks{a, b, c};
                for (std::size_t place = 0; place < parts.size(); ++place) {
                    if (parts[place].present) {
                        parts[place].value =
                            candidates[place][static_cast<std::size_t>(picks[place])];
                    }
                }
                const double judged = worst_return_loss(parts, judged_on);
                ++best.combinations_tried;
                // Strictly better: of equals the first found stays.
                if (first || judged > best.worst_return_loss_db) {
                    best.set.parts = parts;
                    best.worst_return_loss_db = judged;
                    first = false;
                }
            }
        }
    }
    return best;
}
