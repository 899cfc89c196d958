#include "calc/band_sweep.h"

#include <cmath>
#include <limits>

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

struct circuit {
    std::span<const ladder_part> parts;
    double source_ohms;
    double load_ohms;
};

enum class band_limit { vswr_1_5, vswr_2, gain_3_db };

// Whether the network is inside the band at f for one of the limits.
bool inside(const circuit& c, band_limit limit, double gain_at_f_db, double f) {
    const sweep_point point = sweep_point_at(c.parts, c.source_ohms, c.load_ohms, f);
    switch (limit) {
    case band_limit::vswr_1_5:
        return point.match.vswr <= 1.5;
    case band_limit::vswr_2:
        return point.match.vswr <= 2.0;
    case band_limit::gain_3_db:
        return point.gain_db >= gain_at_f_db - 3.0;
    }
    return false;
}

// From F outward in small geometric steps to the first point outside, then bisection between
// the last point inside and it. A step of 0.05 % resolves the band of a network of Q 1000.
band_edge find_edge(const circuit& c, band_limit limit, double gain_at_f_db, double f_hz,
                    const sweep_band& band, double direction) {
    constexpr double step = 1.0005;
    constexpr double reach = 1000.0;
    const double factor = direction > 0 ? step : 1.0 / step;
    double last_inside = f_hz;
    double f = f_hz * factor;
    while (f < f_hz * reach && f > f_hz / reach) {
        if (!inside(c, limit, gain_at_f_db, f)) {
            double outside = f;
            for (int i = 0; i < 100 && std::abs(outside - last_inside) > 1e-12 * f_hz; ++i) {
                const double middle = 0.5 * (outside + last_inside);
                (inside(c, limit, gain_at_f_db, middle) ? last_inside : outside) = middle;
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

band_edges find_edges(const circuit& c, band_limit limit, double gain_at_f_db, double f_hz,
                      const sweep_band& band) {
    if (!inside(c, limit, gain_at_f_db, f_hz)) {
        return {{edge_state::not_at_f, 0.0}, {edge_state::not_at_f, 0.0}};
    }
    return {find_edge(c, limit, gain_at_f_db, f_hz, band, -1.0),
            find_edge(c, limit, gain_at_f_db, f_hz, band, +1.0)};
}

bool exists(const band_edge& edge) {
    return edge.state == edge_state::found || edge.state == edge_state::outside_sweep;
}

} // namespace

double sweep_frequency(const sweep_band& band, int i) {
    if (i + 1 >= band.points) {
        return band.stop_hz;
    }
    return band.start_hz + (band.stop_hz - band.start_hz) * i / (band.points - 1);
}

sweep_point sweep_point_at(std::span<const ladder_part> parts, double source_ohms, double load_ohms,
                           double frequency_hz) {
    sweep_point point;
    point.frequency_hz = frequency_hz;
    point.match = check_match(parts, source_ohms, load_ohms, frequency_hz);
    const double gain = transducer_gain(parts, source_ohms, load_ohms, frequency_hz);
    point.gain_db = gain > 0.0 ? 10.0 * std::log10(gain) : -infinity;
    point.efficiency = efficiency(gain, point.match.reflection_magnitude);
    return point;
}

band_figures analyse_band(std::span<const ladder_part> parts, double source_ohms, double load_ohms,
                          double f_hz, const sweep_band& band) {
    const circuit c{parts, source_ohms, load_ohms};
    band_figures figures;
    figures.at_f = sweep_point_at(parts, source_ohms, load_ohms, f_hz);
    const double gain_at_f = figures.at_f.gain_db;
    figures.vswr_1_5 = find_edges(c, band_limit::vswr_1_5, gain_at_f, f_hz, band);
    figures.vswr_2 = find_edges(c, band_limit::vswr_2, gain_at_f, f_hz, band);
    figures.gain_3_db = find_edges(c, band_limit::gain_3_db, gain_at_f, f_hz, band);
    if (exists(figures.gain_3_db.lower) && exists(figures.gain_3_db.upper)) {
        figures.f_over_bandwidth =
            f_hz / (figures.gain_3_db.upper.frequency_hz - figures.gain_3_db.lower.frequency_hz);
    }
    figures.attenuation_2f_db =
        gain_at_f - sweep_point_at(parts, source_ohms, load_ohms, 2.0 * f_hz).gain_db;
    figures.attenuation_3f_db =
        gain_at_f - sweep_point_at(parts, source_ohms, load_ohms, 3.0 * f_hz).gain_db;
    for (int i = 0; i < band.points; ++i) {
        figures.points.push_back(
            sweep_point_at(parts, source_ohms, load_ohms, sweep_frequency(band, i)));
    }
    return figures;
}
