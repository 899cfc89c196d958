#include "calc/network_check.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using complex = std::complex<double>;

// The impedance so far, looking from the current node towards the load, kept as a ratio
// numerator / denominator. The ratio stays finite where the impedance itself would not: an open
// circuit is a zero denominator, and a series capacitor or shunt inductor is applied multiplied
// through by its own j omega X, so a zero-valued part needs no division.
struct impedance_ratio {
    complex numerator;
    complex denominator;
};

bool is_open(const impedance_ratio& z) {
    return z.denominator == complex(0.0, 0.0);
}
bool is_short(const impedance_ratio& z) {
    return z.numerator == complex(0.0, 0.0);
}

impedance_ratio add_series(impedance_ratio z, const ladder_part& part, double omega) {
    // In series with an open circuit, anything stays open.
    if (is_open(z)) {
        return z;
    }
    const complex j_omega_value(0.0, omega * part.value);
    switch (part.kind) {
    case part_kind::inductor: // Z + j omega L
        return {z.numerator + j_omega_value * z.denominator, z.denominator};
    case part_kind::capacitor: // Z + 1 / (j omega C), times j omega C
        return {j_omega_value * z.numerator + z.denominator, j_omega_value * z.denominator};
    case part_kind::wire:
        return z;
    }
    return z;
}

impedance_ratio add_shunt(impedance_ratio z, const ladder_part& part, double omega) {
    // Across a short, anything stays shorted.
    if (is_short(z)) {
        return z;
    }
    const complex j_omega_value(0.0, omega * part.value);
    switch (part.kind) {
    case part_kind::capacitor: // Z / (1 + j omega C Z)
        return {z.numerator, z.denominator + j_omega_value * z.numerator};
    case part_kind::inductor: // Z / (1 + Z / (j omega L)), times j omega L
        return {j_omega_value * z.numerator, j_omega_value * z.denominator + z.numerator};
    case part_kind::wire: // a shunt wire is a short to ground
        return {complex(0.0, 0.0), complex(1.0, 0.0)};
    }
    return z;
}

impedance_ratio ladder_impedance_ratio(std::span<const ladder_part> parts, double load_ohms,
                                       double frequency_hz) {
    const double omega = 2.0 * std::numbers::pi * frequency_hz;
    impedance_ratio z{complex(load_ohms, 0.0), complex(1.0, 0.0)};
    // The load is at the far end: fold the parts in from there back to the source terminal.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        z = part->placement == part_placement::series ? add_series(z, *part, omega)
                                                      : add_shunt(z, *part, omega);
    }
    return z;
}

complex ratio_value(const impedance_ratio& z) {
    if (is_open(z)) {
        return {std::numeric_limits<double>::infinity(), 0.0};
    }
    return z.numerator / z.denominator;
}

} // namespace

std::complex<double> ladder_input_impedance(std::span<const ladder_part> parts, double load_ohms,
                                            double frequency_hz) {
    return ratio_value(ladder_impedance_ratio(parts, load_ohms, frequency_hz));
}

match_figures check_match(std::span<const ladder_part> parts, double source_ohms, double load_ohms,
                          double frequency_hz) {
    const impedance_ratio z = ladder_impedance_ratio(parts, load_ohms, frequency_hz);
    // Gamma from the ratio itself, so an open or shorted input still gives |Gamma| = 1 exactly.
    const complex gamma_numerator = z.numerator - source_ohms * z.denominator;
    const complex gamma_denominator = z.numerator + source_ohms * z.denominator;
    constexpr double infinity = std::numeric_limits<double>::infinity();

    // A purely reactive input reflects everything; the quotient would miss 1 in the last bit.
    const bool reactive_input = std::real(z.numerator * std::conj(z.denominator)) == 0.0;

    match_figures figures;
    figures.input_impedance = ratio_value(z);
    if (gamma_denominator == complex(0.0, 0.0)) {
        figures.reflection_magnitude = infinity;
    } else if (reactive_input) {
        figures.reflection_magnitude = 1.0;
    } else {
        figures.reflection_magnitude = std::abs(gamma_numerator / gamma_denominator);
    }
    const double magnitude = figures.reflection_magnitude;
    figures.return_loss_db = magnitude == 0.0 ? infinity : -20.0 * std::log10(magnitude);
    figures.vswr = magnitude >= 1.0 ? infinity : (1.0 + magnitude) / (1.0 - magnitude);
    return figures;
}

std::array<ladder_part, 3> network_ladder(const network_description& network,
                                          const std::array<std::optional<double>, 3>& values) {
    std::array<ladder_part, 3> ladder;
    // No part is a series wire, which changes nothing wherever it sits.
    for (std::size_t place = 0; place < ladder.size(); ++place) {
        const part_description& part = network.parts[place];
        ladder[place] = values[place] ? ladder_part{part.kind, part.placement, *values[place]}
                                      : ladder_part{part_kind::wire, part_placement::series, 0.0};
    }
    return ladder;
}
