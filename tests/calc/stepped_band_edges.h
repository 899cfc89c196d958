// The band edges as they were first searched, kept to hold the faster search to: from F outward
// in geometric steps of 0.05 % to the first point outside the band (as far as 1000 F or F / 1000),
// then bisection between the last point inside and it. Slow (up to 14,000 points an edge) but
// plain.
#pragma once

#include "calc/band_sweep.h"

#include <cmath>
#include <span>

namespace vellaro {

namespace stepped {

enum class limit { vswr_1_5, vswr_2, gain_3_db };

struct circuit {
    std::span<const ladder_part> parts;
    double source_ohms;
    double load_ohms;
    limit which;
    double gain_at_f_db;
};

inline bool inside(const circuit& c, double f) {
    const sweep_point point = sweep_point_at(c.parts, c.source_ohms, c.load_ohms, f);
    switch (c.which) {
    case limit::vswr_1_5:
        return point.match.vswr <= 1.5;
    case limit::vswr_2:
        return point.match.vswr <= 2.0;
    case limit::gain_3_db:
        return point.gain_db >= c.gain_at_f_db - 3.0;
    }
    return false;
}

inline band_edge find_edge(const circuit& c, double f_hz, const sweep_band& band,
                           double direction) {
    constexpr double step = 1.0005;
    constexpr double reach = 1000.0;
    const double factor = direction > 0 ? step : 1.0 / step;
    double last_inside = f_hz;
    double f = f_hz * factor;
    while (f < f_hz * reach && f > f_hz / reach) {
        if (!inside(c, f)) {
            double outside = f;
            for (int i = 0; i < 100 && std::abs(outside - last_inside) > 1e-12 * f_hz; ++i) {
                const double middle = 0.5 * (outside + last_inside);
                (inside(c, middle) ? last_inside : outside) = middle;
            }
            const double edge = 0.5 * (outside + last_inside);
            const bool in_sweep = edge >= band.start_hz && edge <= band.stop_hz;
            return {in_sweep ? edge_state::found : edge_state::outside_sweep, edge};
        }
        last_inside = f;
        f *= factor;
    }
    return {edge_state::none, 0.0};
}

inline band_edges find_edges(const circuit& c, double f_hz, const sweep_band& band) {
    if (!inside(c, f_hz)) {
        return {{edge_state::not_at_f, 0.0}, {edge_state::not_at_f, 0.0}};
    }
    return {find_edge(c, f_hz, band, -1.0), find_edge(c, f_hz, band, +1.0)};
}

} // namespace stepped

} // namespace vellaro
