#include "calc/band_sweep.h"

#include "calc/touchstone_termination.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// The termination's impedance at the frequency, inside its data.
std::complex<double> impedance_of(const band_termination& t, double frequency_hz) {
    if (t.measured == nullptr) {
        return t.resistance_ohms;
    }
    return termination_impedance_at(*t.measured, frequency_hz).value();
}

void narrow_to(data_range& range, const band_termination& t) {
    if (t.measured != nullptr) {
        const frequency_range file = range_of(*t.measured);
        range.low_hz = std::max(range.low_hz, file.low_hz);
        range.high_hz = std::min(range.high_hz, file.high_hz);
    }
}

bool in_range(const data_range& range, double f) {
    return f >= range.low_hz && f <= range.high_hz;
}

enum class band_limit { vswr_1_5, vswr_2, gain_3_db };

// Whether a point of the band is inside it for one of the limits.
bool within(const sweep_point& point, band_limit limit, double gain_at_f_db) {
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

struct edge_search {
    band_circuit c;
    data_range range;
    band_limit limit;
    double gain_at_f_db;
    double f_hz;
    const sweep_band& grid; // the sweep's points, rising in frequency, computed when reached
    double first_step;      // in log frequency: a fraction of the band's width
};

bool inside(const edge_search& s, double f) {
    return within(sweep_point_at(s.c, f), s.limit, s.gain_at_f_db);
}

// The loaded Q the width of the band scales with, from the parts' reactances at F: the largest
// of series |X| / R and shunt R / |X|, taken against the lower and the higher resistance, so that
// it errs on the high side (finer steps). At least 1; at most 1e6, which bounds the steps.
double network_q(const band_circuit& c, double f_hz) {
    const double omega = 2.0 * 3.141592653589793 * f_hz;
    const double source_ohms = impedance_of(c.source, f_hz).real();
    const double load_ohms = impedance_of(c.load, f_hz).real();
    const double low = std::min(source_ohms, load_ohms);
    const double high = std::max(source_ohms, load_ohms);
    double q = 1.0;
    for (const ladder_part& part : c.parts) {
        if (part.kind == part_kind::wire) {
            continue;
        }
        const double x = std::abs(part.kind == part_kind::inductor ? omega * part.value
                                                                   : 1.0 / (omega * part.value));
        if (std::isfinite(x) && x > 0.0) {
            q = std::max(q, part.placement == part_placement::series ? x / low : high / x);
        }
    }
    return std::min(q, 1e6);
}

// Bisection between the last frequency inside the band and the first outside, to 1e-12 F.
band_edge bisected_edge(const edge_search& s, const sweep_band& band, double last_inside,
                        double outside) {
    for (int i = 0; i < 100 && std::abs(outside - last_inside) > 1e-12 * s.f_hz; ++i) {
        const double middle = 0.5 * (outside + last_inside);
        (inside(s, middle) ? last_inside : outside) = middle;
    }
    const double edge = 0.5 * (outside + last_inside);
    const bool in_sweep = edge >= band.start_hz && edge <= band.stop_hz;
    return {in_sweep ? edge_state::found : edge_state::outside_sweep, edge};
}

// The first point of the grid above f_hz (upward), or not below it: by bisection, as the grid
// rises.
int first_point_beyond(const sweep_band& grid, double f_hz, bool upward) {
    int low = 0;
    int high = grid.points;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const double f = sweep_frequency(grid, middle);
        if (upward ? f <= f_hz : f < f_hz) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

// From F outward to the first frequency outside the band, then bisection. The probes are the
// sweep's own points wherever they lie closer together than the step; between
// them and beyond the sweep, steps in log frequency of a twentieth of 1 / Q near F, growing with
// the distance from F to 5 % of it, as far as 1000 F or F / 1000. A step beyond the measured
// data probes the data's last frequency instead: still inside there, the edge is outside it.
band_edge find_edge(const edge_search& s, const sweep_band& band, bool upward) {
    constexpr double growth = 0.05;
    const double reach = std::log(1000.0);
    // The next grid point outward: index into the grid, counting down when going down.
    const int beyond_f = first_point_beyond(s.grid, s.f_hz, upward);
    int next = upward ? beyond_f : beyond_f - 1;
    double last_inside = s.f_hz;
    double distance = 0.0; // |log(f / F)| of last_inside
    for (;;) {
        const double stepped = distance + std::max(s.first_step, growth * distance);
        double f = s.f_hz * std::exp(upward ? stepped : -stepped);
        if (next >= 0 && next < s.grid.points) {
            const double grid_f = sweep_frequency(s.grid, next);
            if (upward ? grid_f <= f : grid_f >= f) {
                f = grid_f;
                next += upward ? 1 : -1;
            }
        }
        // The sweep lies inside the measured data; a step beyond it probes the data's end.
        f = std::clamp(f, s.range.low_hz, s.range.high_hz);
        const bool in_band = inside(s, f);
        distance = std::abs(std::log(f / s.f_hz));
        if (!(distance < reach)) {
            return {edge_state::none, 0.0};
        }
        if (in_band && f == (upward ? s.range.high_hz : s.range.low_hz)) {
            return {edge_state::outside_data, 0.0};
        }
        if (!in_band) {
            return bisected_edge(s, band, last_inside, f);
        }
        last_inside = f;
    }
}

band_edges find_edges(const edge_search& s, const sweep_point& at_f, const sweep_band& band) {
    if (!within(at_f, s.limit, s.gain_at_f_db)) {
        return {{edge_state::not_at_f, 0.0}, {edge_state::not_at_f, 0.0}};
    }
    return {find_edge(s, band, false), find_edge(s, band, true)};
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

data_range data_range_of(const band_circuit& circuit) {
    data_range range{0.0, infinity};
    narrow_to(range, circuit.source);
    narrow_to(range, circuit.load);
    return range;
}

sweep_point sweep_point_at(const band_circuit& circuit, double frequency_hz) {
    sweep_point point;
    point.frequency_hz = frequency_hz;
    point.match = check_match(circuit.parts, impedance_of(circuit.source, frequency_hz),
                              impedance_of(circuit.load, frequency_hz), frequency_hz);
    // The walk's own gain and efficiency: never above 1 from rounding.
    const double gain = point.match.gain;
    point.gain_db = gain > 0.0 ? 10.0 * std::log10(gain) : -infinity;
    point.efficiency = point.match.efficiency;
    return point;
}

sweep_point sweep_point_at(std::span<const ladder_part> parts, double source_ohms, double load_ohms,
                           double frequency_hz) {
    return sweep_point_at(band_circuit{parts, {source_ohms}, {load_ohms}}, frequency_hz);
}

sweep_point band_point(const band_figures& figures, int i) {
    return sweep_point_at(band_circuit{figures.parts, figures.source, figures.load},
                          sweep_frequency(figures.sweep, i));
}

band_figures analyse_band(const band_circuit& c, double f_hz, const sweep_band& band) {
    const data_range range = data_range_of(c);
    band_figures figures;
    figures.at_f = sweep_point_at(c, f_hz);
    const double gain_at_f = figures.at_f.gain_db;
    figures.parts.assign(c.parts.begin(), c.parts.end());
    figures.source = c.source;
    figures.load = c.load;
    figures.sweep = band;
    const double first_step = 0.05 / network_q(c, f_hz);
    const auto edges_of = [&](band_limit limit) {
        return find_edges({c, range, limit, gain_at_f, f_hz, band, first_step}, figures.at_f, band);
    };
    figures.vswr_1_5 = edges_of(band_limit::vswr_1_5);
    figures.vswr_2 = edges_of(band_limit::vswr_2);
    figures.gain_3_db = edges_of(band_limit::gain_3_db);
    if (exists(figures.gain_3_db.lower) && exists(figures.gain_3_db.upper)) {
        figures.f_over_bandwidth =
            f_hz / (figures.gain_3_db.upper.frequency_hz - figures.gain_3_db.lower.frequency_hz);
    }
    figures.harmonic_2f_outside_data = !in_range(range, 2.0 * f_hz);
    figures.harmonic_3f_outside_data = !in_range(range, 3.0 * f_hz);
    // Relative to F only when something gets through at F: nothing less nothing is no figure.
    if (std::isfinite(gain_at_f)) {
        const auto attenuation_at = [&](double f, bool outside) -> std::optional<double> {
            if (outside) {
                return std::nullopt;
            }
            return gain_at_f - sweep_point_at(c, f).gain_db;
        };
        figures.attenuation_2f_db = attenuation_at(2.0 * f_hz, figures.harmonic_2f_outside_data);
        figures.attenuation_3f_db = attenuation_at(3.0 * f_hz, figures.harmonic_3f_outside_data);
    }
    return figures;
}

band_figures analyse_band(std::span<const ladder_part> parts, double source_ohms, double load_ohms,
                          double f_hz, const sweep_band& band) {
    return analyse_band(band_circuit{parts, {source_ohms}, {load_ohms}}, f_hz, band);
}
