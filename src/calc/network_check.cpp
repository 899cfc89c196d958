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

// One part's impedance as a ratio too: an inductor R + j omega L over 1, a capacitor
// 1 + j omega C R over j omega C (R is its loss resistance), so a part of zero value is exact.
impedance_ratio part_impedance(const ladder_part& part, double omega) {
    const complex j_omega_value(0.0, omega * part.value);
    if (part.kind == part_kind::inductor) {
        return {part.loss_ohms + j_omega_value, complex(1.0, 0.0)};
    }
    return {1.0 + j_omega_value * part.loss_ohms, j_omega_value};
}

impedance_ratio add_series(impedance_ratio z, const ladder_part& part, double omega) {
    // In series with an open circuit, anything stays open.
    if (is_open(z) || part.kind == part_kind::wire) {
        return z;
    }
    const impedance_ratio e = part_impedance(part, omega); // Z + Ze
    return {z.numerator * e.denominator + e.numerator * z.denominator,
            z.denominator * e.denominator};
}

impedance_ratio add_shunt(impedance_ratio z, const ladder_part& part, double omega) {
    // Across a short, anything stays shorted.
    if (is_short(z)) {
        return z;
    }
    if (part.kind == part_kind::wire) { // a shunt wire is a short to ground
        return {complex(0.0, 0.0), complex(1.0, 0.0)};
    }
    const impedance_ratio e = part_impedance(part, omega); // Z Ze / (Z + Ze)
    return {z.numerator * e.numerator, z.numerator * e.denominator + e.numerator * z.denominator};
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

double transducer_gain(std::span<const ladder_part> parts, double source_ohms, double load_ohms,
                       double frequency_hz) {
    const double omega = 2.0 * std::numbers::pi * frequency_hz;
    // The chain matrix [a b; c d] of the cascade, times a scale: a series part Ze is
    // [1 Ze; 0 1], a shunt part [1 0; 1/Ze 1], each multiplied through by a denominator of its
    // impedance ratio so that no part divides. The true matrix is the product over the scale.
    complex a(1.0), b(0.0), c(0.0), d(1.0), scale(1.0);
    for (const ladder_part& part : parts) {
        if (part.kind == part_kind::wire) {
            if (part.placement == part_placement::shunt) {
                return 0.0; // the load is shorted
            }
            continue;
        }
        const impedance_ratio e = part_impedance(part, omega);
        complex pa, pb, pc, pd;
        if (part.placement == part_placement::series) {
            pa = e.denominator, pb = e.numerator, pc = 0.0, pd = e.denominator;
            scale *= e.denominator;
        } else {
            pa = e.numerator, pb = 0.0, pc = e.denominator, pd = e.numerator;
            scale *= e.numerator;
        }
        const complex na = a * pa + b * pc, nb = a * pb + b * pd;
        const complex nc = c * pa + d * pc, nd = c * pb + d * pd;
        a = na, b = nb, c = nc, d = nd;
    }
    // G_T = 4 Rs RL / |a RL + b + c Rs RL + d Rs|^2 for the true matrix.
    const complex sum = a * load_ohms + b + c * source_ohms * load_ohms + d * source_ohms;
    const double sum_norm = std::norm(sum);
    if (sum_norm == 0.0) {
        return 0.0;
    }
    return 4.0 * source_ohms * load_ohms * std::norm(scale) / sum_norm;
}

std::vector<part_stress_figures> ladder_stress(std::span<const ladder_part> parts, double load_ohms,
                                               double frequency_hz, double power_in_watts) {
    const double omega = 2.0 * std::numbers::pi * frequency_hz;
    // From the load back to the input with 1 V across the load: a series part carries the
    // current flowing on and adds its voltage, a shunt part takes the node's voltage and adds its
    // current. The phasors are RMS; all of them scale together to the power asked for.
    complex node_volts(1.0), flowing_amps(1.0 / load_ohms);
    std::vector<complex> part_amps(parts.size());
    std::vector<complex> reactance_volts(parts.size());
    for (std::size_t i = parts.size(); i-- > 0;) {
        const ladder_part& part = parts[i];
        if (part.kind == part_kind::wire) {
            if (part.placement == part_placement::shunt) {
                return {};
            }
            continue;
        }
        const complex reactance = part.kind == part_kind::inductor
                                      ? complex(0.0, omega * part.value)
                                      : 1.0 / complex(0.0, omega * part.value);
        const complex impedance = reactance + part.loss_ohms;
        if (part.placement == part_placement::series) {
            part_amps[i] = flowing_amps;
            node_volts += flowing_amps * impedance;
        } else {
            part_amps[i] = node_volts / impedance;
            flowing_amps += part_amps[i];
        }
        reactance_volts[i] = part_amps[i] * reactance;
    }
    const double power_in = std::real(node_volts * std::conj(flowing_amps));
    if (!(power_in > 0.0) || !std::isfinite(power_in)) {
        return {};
    }
    const double scale = std::sqrt(power_in_watts / power_in);
    std::vector<part_stress_figures> stress(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        stress[i].volts_rms = std::abs(reactance_volts[i]) * scale;
        stress[i].amps_rms = std::abs(part_amps[i]) * scale;
        stress[i].watts = stress[i].amps_rms * stress[i].amps_rms * parts[i].loss_ohms;
    }
    return stress;
}

std::array<ladder_part, 3> network_ladder(const network_description& network,
                                          const std::array<std::optional<double>, 3>& values) {
    std::array<ladder_part, 3> ladder;
    // No part is a series wire, which changes nothing wherever it sits.
    for (std::size_t place = 0; place < ladder.size(); ++place) {
        const part_description& part = network.parts[place];
        ladder[place] = values[place]
                            ? ladder_part{part.kind, part.placement, *values[place], 0.0}
                            : ladder_part{part_kind::wire, part_placement::series, 0.0, 0.0};
    }
    return ladder;
}

double efficiency(double transducer_gain, double reflection_magnitude) {
    const double accepted = 1.0 - reflection_magnitude * reflection_magnitude;
    return accepted > 0.0 ? transducer_gain / accepted : 0.0;
}
