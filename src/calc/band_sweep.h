// A network over a band of frequencies, as an engineer reads it: the match and the gain at each
// point of a sweep, the band edges where the VSWR crosses 1.5 and 2, the points where the gain
// is 3 dB below its value at F (and F / BW from them), and how much the harmonics at 2F and 3F
// are attenuated relative to F. Frequencies in hertz, gains in dB.
#pragma once

#include "calc/network_check.h"
#include "calc/touchstone_reader.h"

#include <optional>
#include <span>
#include <vector>

struct sweep_band {
    double start_hz = 0.0; // positive, below stop_hz
    double stop_hz = 0.0;
    int points = 2; // at least 2, spaced evenly from start to stop
};

struct sweep_point {
    double frequency_hz = 0.0;
    match_figures match;
    double gain_db = 0.0; // transducer gain; -infinity when nothing gets through
    // The power reaching the load over the power going in: 1 for lossless parts; 0 when no
    // power goes in.
    double efficiency = 0.0;
};

enum class edge_state {
    found,         // the edge lies in the swept band
    outside_sweep, // there is one, beyond the swept band
    none,          // the figure never crosses its limit on that side (as far as 1000 F or F / 1000)
    not_at_f,      // the figure is past its limit at F already: there is no band around F
    outside_data,  // still within the limit where a measured termination's file ends
};

struct band_edge {
    edge_state state = edge_state::none;
    double frequency_hz = 0.0; // for found and outside_sweep
};

struct band_edges {
    band_edge lower;
    band_edge upper;
};

// A termination at each frequency of the band: a resistance (its series model's, the reactance
// being a part of the ladder), or a measured load, the file's impedance at that frequency
// (interpolated as calc/touchstone_termination.h does; the network outlives the analysis).
struct band_termination {
    double resistance_ohms = 0.0;
    const touchstone_network* measured = nullptr; // when set, resistance_ohms is not used
};

struct band_figures {
    sweep_point at_f;
    band_edges vswr_1_5;
    band_edges vswr_2;
    band_edges gain_3_db;
    std::optional<double> f_over_bandwidth; // when both 3 dB points exist
    // Gain at F less gain at 2F (3F); +infinity for none at 2F; none when nothing gets through
    // at F.
    std::optional<double> attenuation_2f_db;
    std::optional<double> attenuation_3f_db;
    // 2F (3F) lies beyond a measured termination's file: no figure there.
    bool harmonic_2f_outside_data = false;
    bool harmonic_3f_outside_data = false;
    // The network as swept, for its points (band_point): they are computed when they are wanted,
    // so a long sweep is never held whole. A measured termination's network outlives the figures.
    std::vector<ladder_part> parts;
    band_termination source;
    band_termination load;
    sweep_band sweep;
};

// The frequency of point i of the band: evenly spaced, the last point the stop frequency itself
// (not a sum of steps, which can miss it in the last place).
double sweep_frequency(const sweep_band& band, int i);

// The ladder from the source side between its two terminations.
struct band_circuit {
    std::span<const ladder_part> parts;
    band_termination source;
    band_termination load;
};

// The frequencies the measured terminations have data for (the whole axis without any).
struct data_range {
    double low_hz = 0.0;
    double high_hz = 0.0;
};
data_range data_range_of(const band_circuit& circuit);

// The point at a frequency inside the circuit's data range.
sweep_point sweep_point_at(const band_circuit& circuit, double frequency_hz);
sweep_point sweep_point_at(std::span<const ladder_part> parts, double source_ohms, double load_ohms,
                           double frequency_hz);

// Point i of the swept band, from 0 to sweep.points - 1.
sweep_point band_point(const band_figures& figures, int i);

// F and the swept band inside the circuit's data range; the edge search stays inside it too.
band_figures analyse_band(const band_circuit& circuit, double f_hz, const sweep_band& band);
band_figures analyse_band(std::span<const ladder_part> parts, double source_ohms, double load_ohms,
                          double f_hz, const sweep_band& band);
