/*
 * Evaluates a three-part ladder between two complex terminations and counts how many randomly
 * drawn builds stay within the VSWR limits. Each evaluation folds the parts onto the load from the
 * far end to the source, keeps the impedance as a numerator and denominator, and turns it into
 * three power terms from which both the VSWR and the reflection are formed. Counting draws each
 * build from the job and the build number alone and keeps no state between builds, which is what
 * lets ranges be counted apart and merged.
 */
#include "calc/tolerance_yield.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vellaro {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// The hot path's complex numbers in plain doubles: std::complex's product checks for infinities
// and NaN in a library call on every multiplication, which costs more than the ladder itself.
struct complex_pair {
    double re = 0.0;
    double im = 0.0;
};

inline complex_pair operator+(complex_pair a, complex_pair b) {
    return {a.re + b.re, a.im + b.im};
}
inline complex_pair operator*(complex_pair a, complex_pair b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
// a times j b, b real.
inline complex_pair times_j(complex_pair a, double b) {
    return {-a.im * b, a.re * b};
}
inline double norm(complex_pair a) {
    return a.re * a.re + a.im * a.im;
}

// The impedance looking towards the load as numerator / denominator, as network_check keeps it:
// no part divides, and an open circuit is a zero denominator rather than an overflow.
struct impedance_ratio {
    complex_pair numerator;
    complex_pair denominator;
};

// A part is R + j omega L over 1, or 1 + j omega C R over j omega C (R its loss resistance).
inline impedance_ratio fold_part(impedance_ratio z, const ladder_part& part, double omega) {
    const double reactive = omega * part.value;
    const complex_pair n = z.numerator, d = z.denominator;
    if (part.kind == part_kind::inductor) {
        const complex_pair part_numerator{part.loss_ohms, reactive};
        if (part.placement == part_placement::series) {
            return {n + part_numerator * d, d};
        }
        // The parallel value Z P / (Z + P), multiplied through by the denominator d: n P over n +
        // P d.
        return {n * part_numerator, n + part_numerator * d};
    }
    if (part.kind == part_kind::capacitor) {
        const complex_pair part_numerator{1.0, reactive * part.loss_ohms};
        if (part.placement == part_placement::series) {
            // Adding P / (j x) to n / d over the common denominator gives (j x n + P d) / (j x d),
            // where x is omega C.
            return {times_j(n, reactive) + part_numerator * d, times_j(d, reactive)};
        }
        return {n * part_numerator, times_j(n, reactive) + part_numerator * d};
    }
    if (part.placement == part_placement::shunt) { // a shunt wire shorts the node
        return {{0.0, 0.0}, {1.0, 0.0}};
    }
    // A series wire changes nothing, so an empty place passes the impedance on.
    return z;
}

inline impedance_ratio ladder_ratio(const std::array<ladder_part, 3>& parts,
                                    std::complex<double> load, double frequency_hz) {
    const double omega = 2.0 * std::numbers::pi * frequency_hz;
    impedance_ratio z{{load.real(), load.imag()}, {1.0, 0.0}};
    // The parts are listed from the source side, so the last one meets the load first. Folding in
    // another order would describe another network.
    z = fold_part(z, parts[2], omega);
    z = fold_part(z, parts[1], omega);
    return fold_part(z, parts[0], omega);
}

// |Zin + Z1|^2 and |Zin - Z1*|^2, both times |D|^2, and 4 Re(Z1) Re(Zin) times the same.
struct reflection_terms {
    double forward = 0.0;
    double reflected = 0.0;
    double accepted = 0.0;
};

// All three terms carry the same factor |D|^2, which cancels in every ratio taken of them, so D is
// never divided by and may be zero.
inline reflection_terms reflection_at(const std::array<ladder_part, 3>& parts,
                                      const termination_point& point) {
    const impedance_ratio z = ladder_ratio(parts, point.load_ohms, point.frequency_hz);
    const complex_pair source{point.source_ohms.real(), point.source_ohms.imag()};
    const complex_pair source_conjugate{source.re, -source.im};
    const complex_pair n = z.numerator, d = z.denominator;
    const complex_pair reflected_d = source_conjugate * d;
    return {norm(n + source * d), norm({n.re - reflected_d.re, n.im - reflected_d.im}),
            4.0 * source.re * (n.re * d.re + n.im * d.im)};
}

inline bool has_part(const ladder_part& part) {
    return part.kind != part_kind::wire;
}

inline double tolerance_of(const tolerance_job& job, const ladder_part& part) {
    return part.kind == part_kind::inductor ? job.inductor_tolerance : job.capacitor_tolerance;
}

// Source 50 and Zin 100 ohms give forward 22500, reflected 2500 and accepted 20000: the roots 150
// and 50 sum to 200, and 40000 / 20000 is a VSWR of 2.
inline double vswr_at(const std::array<ladder_part, 3>& parts, const termination_point& point) {
    const reflection_terms terms = reflection_at(parts, point);
    // Written as a negation so that a NaN is caught along with zero and negative power; all of
    // them count as a total mismatch.
    if (!(terms.accepted > 0.0)) {
        return infinity;
    }
    // (1 + |Gamma|) / (1 - |Gamma|) = (1 + |Gamma|)^2 / (1 - |Gamma|^2).
    const double root_sum = std::sqrt(terms.forward) + std::sqrt(terms.reflected);
    const double vswr = root_sum * root_sum / terms.accepted;
    if (vswr >= 1.0) {
        return vswr;
    }
    return vswr < 1.0 ? 1.0 : infinity; // below 1 only by rounding; NaN from an overflow
}

inline bool holds_band(const std::array<ladder_part, 3>& parts,
                       std::span<const termination_point> band) {
    for (const termination_point& point : band) {
        // Stops at the first point that fails, since one is enough to lose the band.
        if (!(vswr_at(parts, point) <= 2.0)) {
            return false;
        }
    }
    return true;
}

} // namespace

double ladder_vswr(const std::array<ladder_part, 3>& parts, const termination_point& point) {
    return vswr_at(parts, point);
}

double ladder_reflection_power(const std::array<ladder_part, 3>& parts,
                               const termination_point& point) {
    const reflection_terms terms = reflection_at(parts, point);
    const double power = terms.reflected / terms.forward;
    // The comparison is false for NaN, as from 0 / 0, which then becomes infinity. A search for
    // the minimum therefore never prefers such a point.
    return power >= 0.0 ? power : infinity;
}

// Unlike the ratio used for the counts, this divides at the end, so an open circuit, whose
// denominator is zero, does not come out as a finite value.
std::complex<double> fixed_ladder_input_impedance(const std::array<ladder_part, 3>& parts,
                                                  std::complex<double> load_ohms,
                                                  double frequency_hz) {
    const impedance_ratio z = ladder_ratio(parts, load_ohms, frequency_hz);
    return std::complex<double>(z.numerator.re, z.numerator.im) /
           std::complex<double>(z.denominator.re, z.denominator.im);
}

// The draw is keyed by seed, build and place, so asking for the same build again gives the same
// parts, in a count or in a trim. Only the value is scaled; the loss resistance stays nominal.
std::array<ladder_part, 3> drawn_parts(const tolerance_job& job, std::uint64_t build) {
    std::array<ladder_part, 3> parts = job.parts;
    for (std::uint32_t place = 0; place < parts.size(); ++place) {
        ladder_part& part = parts[place];
        if (has_part(part)) {
            part.value *=
                part_draw_factor(job.seed, build, place, tolerance_of(job, part), job.distribution);
        }
    }
    return parts;
}

tolerance_counts count_tolerance_builds(const tolerance_job& job, std::uint64_t first,
                                        std::uint64_t last) {
    tolerance_counts counts;
    for (std::uint64_t build = first; build < last; ++build) {
        const std::array<ladder_part, 3> parts = drawn_parts(job, build);
        const double vswr = vswr_at(parts, job.at_f);
        ++counts.builds;
        counts.within_vswr_1_5 += vswr <= 1.5 ? 1 : 0;
        counts.within_vswr_2 += vswr <= 2.0 ? 1 : 0;
        counts.within_vswr_2_band += holds_band(parts, job.band) ? 1 : 0;
        counts.worst_vswr = std::max(counts.worst_vswr, vswr);
        for (std::size_t place = 0; place < parts.size(); ++place) {
            if (!has_part(parts[place])) {
                continue;
            }
            // Starts again from the nominal parts and takes over the value already drawn for this
            // build, so the figures for one part alone and for all parts together rest on the same
            // draws.
            std::array<ladder_part, 3> alone = job.parts;
            alone[place] = parts[place];
            const double alone_vswr = vswr_at(alone, job.at_f);
            counts.alone_within_vswr_1_5[place] += alone_vswr <= 1.5 ? 1 : 0;
            counts.alone_within_vswr_2[place] += alone_vswr <= 2.0 ? 1 : 0;
        }
    }
    return counts;
}

// Sums and a maximum do not depend on grouping, so merging gives what one count over both ranges
// would. The ranges must not overlap, or builds are counted twice.
void merge_tolerance_counts(tolerance_counts& into, const tolerance_counts& later) {
    into.builds += later.builds;
    into.within_vswr_1_5 += later.within_vswr_1_5;
    into.within_vswr_2 += later.within_vswr_2;
    into.within_vswr_2_band += later.within_vswr_2_band;
    into.worst_vswr = std::max(into.worst_vswr, later.worst_vswr);
    for (std::size_t place = 0; place < into.alone_within_vswr_1_5.size(); ++place) {
        into.alone_within_vswr_1_5[place] += later.alone_within_vswr_1_5[place];
        into.alone_within_vswr_2[place] += later.alone_within_vswr_2[place];
    }
}

int most_sensitive_place(const tolerance_job& job, const tolerance_counts& counts) {
    int chosen = -1;
    for (std::size_t place = 0; place < job.parts.size(); ++place) {
        if (!has_part(job.parts[place])) {
            continue;
        }
        // While chosen is -1 this cast gives a huge index. The test chosen < 0 comes first in the
        // condition and keeps it from being used.
        const auto chosen_place = static_cast<std::size_t>(chosen);
        // With counts within 1.5 of 900, 850 and 850, place 1 replaces place 0. Place 2 then
        // replaces place 1 only if it has fewer builds within 2, as equal counts keep the earlier
        // place.
        if (chosen < 0 ||
            counts.alone_within_vswr_1_5[place] < counts.alone_within_vswr_1_5[chosen_place] ||
            (counts.alone_within_vswr_1_5[place] == counts.alone_within_vswr_1_5[chosen_place] &&
             counts.alone_within_vswr_2[place] < counts.alone_within_vswr_2[chosen_place])) {
            chosen = static_cast<int>(place);
        }
    }
    return chosen;
}

} // namespace vellaro
