#include "calc/two_port.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vellaro {

namespace {

using complex = std::complex<double>;

// An impedance as numerator / denominator, so an open (denominator 0) and a short (numerator 0)
// are exact and no zero-valued part divides.
struct ratio {
    complex numerator;
    complex denominator;
};

ratio part_ratio(const ladder_part& part, double omega) {
    if (part.kind == part_kind::wire) {
        return {0.0, 1.0};
    }
    const complex j_omega_value(0.0, omega * part.value);
    if (part.kind == part_kind::inductor) {
        return {part.loss_ohms + j_omega_value, 1.0};
    }
    return {1.0 + j_omega_value * part.loss_ohms, j_omega_value};
}

// Parts in a row of the same placement are one part: series impedances add, shunt ones are in
// parallel. Merged first, the cascade alternates series and shunt, and the product of its
// scaled matrices never collapses to zero (two opens in a row would).
ratio in_series(const ratio& x, const ratio& y) {
    if (x.denominator == 0.0 || y.denominator == 0.0) {
        return {1.0, 0.0};
    }
    return {x.numerator * y.denominator + y.numerator * x.denominator,
            x.denominator * y.denominator};
}

ratio in_parallel(const ratio& x, const ratio& y) {
    if (x.numerator == 0.0 || y.numerator == 0.0) {
        return {0.0, 1.0};
    }
    return {x.numerator * y.numerator, x.numerator * y.denominator + y.numerator * x.denominator};
}

struct placed_ratio {
    part_placement placement;
    ratio z;
};

std::vector<placed_ratio> merged_parts(std::span<const ladder_part> parts, double omega) {
    std::vector<placed_ratio> merged;
    for (const ladder_part& part : parts) {
        if (part.kind == part_kind::wire && part.placement == part_placement::series) {
            continue; // a series wire changes nothing
        }
        const ratio z = part_ratio(part, omega);
        if (!merged.empty() && merged.back().placement == part.placement) {
            ratio& last = merged.back().z;
            last = part.placement == part_placement::series ? in_series(last, z)
                                                            : in_parallel(last, z);
        } else {
            merged.push_back({part.placement, z});
        }
    }
    return merged;
}

// The chain matrix times a scale: the true matrix is [a b; c d] / scale.
struct scaled_chain {
    complex a = 1.0, b = 0.0, c = 0.0, d = 1.0, scale = 1.0;
};

void multiply(scaled_chain& m, complex pa, complex pb, complex pc, complex pd) {
    const complex na = m.a * pa + m.b * pc, nb = m.a * pb + m.b * pd;
    const complex nc = m.c * pa + m.d * pc, nd = m.c * pb + m.d * pd;
    m.a = na, m.b = nb, m.c = nc, m.d = nd;
    // Kept near unity so that extreme parts (a femtofarad at a hertz) neither overflow nor
    // underflow over the cascade.
    const double largest = std::max({std::abs(na), std::abs(nb), std::abs(nc), std::abs(nd)});
    if (largest > 0.0 && std::isfinite(largest)) {
        m.a /= largest, m.b /= largest, m.c /= largest, m.d /= largest, m.scale /= largest;
    }
}

} // namespace

s_parameters ladder_s_parameters(std::span<const ladder_part> parts, double frequency_hz,
                                 double port1_ohms, double port2_ohms) {
    const double omega = 2.0 * std::numbers::pi * frequency_hz;
    scaled_chain m;
    for (const placed_ratio& part : merged_parts(parts, omega)) {
        const ratio& z = part.z;
        if (part.placement == part_placement::series) { // [1 Z; 0 1] times the denominator
            multiply(m, z.denominator, z.numerator, 0.0, z.denominator);
            m.scale *= z.denominator;
        } else { // [1 0; 1/Z 1] times the numerator
            multiply(m, z.numerator, 0.0, z.denominator, z.numerator);
            m.scale *= z.numerator;
        }
    }
    const double r1 = port1_ohms, r2 = port2_ohms;
    const complex sum = m.a * r2 + m.b + m.c * r1 * r2 + m.d * r1;
    s_parameters s;
    s.s11 = (m.a * r2 + m.b - m.c * r1 * r2 - m.d * r1) / sum;
    s.s22 = (-m.a * r2 + m.b - m.c * r1 * r2 + m.d * r1) / sum;
    s.s21 = 2.0 * std::sqrt(r1 * r2) * m.scale / sum;
    s.s12 = s.s21;
    return s;
}

} // namespace vellaro
