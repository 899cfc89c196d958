#include "calc/network_check.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace vellaro {

namespace {

using complex = std::complex<double>;

// The walk's complex numbers in plain doubles: std::complex's product checks for NaN on every
// multiplication (a library call on its slow path), and only the four basic operations round
// the same way in the desktop's and the page's libraries.
struct plain_complex {
    double re = 0.0;
    double im = 0.0;
};

plain_complex operator+(plain_complex a, plain_complex b) {
    return {a.re + b.re, a.im + b.im};
}
plain_complex operator*(plain_complex a, plain_complex b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
double squared_magnitude(plain_complex z) {
    return z.re * z.re + z.im * z.im;
}
bool is_zero(plain_complex z) {
    return z.re == 0.0 && z.im == 0.0;
}

// The impedance so far, looking from the current node towards the load, kept as a ratio
// numerator / denominator. The ratio stays finite where the impedance itself would not: an open
// circuit is a zero denominator, and a series capacitor or shunt inductor is applied multiplied
// through by its own j omega X, so a zero-valued part needs no division.
//
// Beside the ratio the walk carries Re(numerator conj(denominator)), the real part of the
// impedance times |denominator|^2, as a sum of terms that are never negative (the load's share
// and each part's loss), and the load's share alone. Taken from the ratio instead, the real part
// of a nearly reactive input would be the difference of two large products: at a VSWR of 10^13
// it kept two digits.
struct impedance_ratio {
    plain_complex numerator;
    plain_complex denominator;
    double resistive = 0.0;  // Re(Z) |denominator|^2: the load's and the parts' losses
    double load_share = 0.0; // the part of it that is the load's
};

bool is_open(const impedance_ratio& z) {
    return is_zero(z.denominator);
}
bool is_short(const impedance_ratio& z) {
    return is_zero(z.numerator);
}

// One part's impedance as a ratio too: an inductor R + j omega L over 1, a capacitor
// 1 + j omega C R over j omega C (R is its loss resistance), so a part of zero value is exact.
// Its resistive term, Re(numerator conj(denominator)), is written out so it is never negative.
impedance_ratio part_impedance(const ladder_part& part, double omega) {
    const double omega_value = omega * part.value;
    if (part.kind == part_kind::inductor) {
        return {{part.loss_ohms, omega_value}, {1.0, 0.0}, part.loss_ohms, 0.0};
    }
    return {{1.0, omega_value * part.loss_ohms},
            {0.0, omega_value},
            omega_value * omega_value * part.loss_ohms,
            0.0};
}

impedance_ratio add_series(impedance_ratio z, const ladder_part& part, double omega) {
    // In series with an open circuit, anything stays open.
    if (is_open(z) || part.kind == part_kind::wire) {
        return z;
    }
    const impedance_ratio e = part_impedance(part, omega); // Z + Ze
    const double scale = squared_magnitude(e.denominator);
    return {
        z.numerator * e.denominator + e.numerator * z.denominator, z.denominator * e.denominator,
        z.resistive * scale + e.resistive * squared_magnitude(z.denominator), z.load_share * scale};
}

impedance_ratio add_shunt(impedance_ratio z, const ladder_part& part, double omega) {
    // Across a short, anything stays shorted.
    if (is_short(z)) {
        return z;
    }
    if (part.kind == part_kind::wire) { // a shunt wire is a short to ground
        return {{0.0, 0.0}, {1.0, 0.0}, 0.0, 0.0};
    }
    const impedance_ratio e = part_impedance(part, omega); // Z Ze / (Z + Ze)
    const double scale = squared_magnitude(e.numerator);
    return {z.numerator * e.numerator, z.numerator * e.denominator + e.numerator * z.denominator,
            z.resistive * scale + e.resistive * squared_magnitude(z.numerator),
            z.load_share * scale};
}

impedance_ratio ladder_impedance_ratio(std::span<const ladder_part> parts, complex load,
                                       double frequency_hz) {
    const double omega = 2.0 * std::numbers::pi * frequency_hz;
    impedance_ratio z{{load.real(), load.imag()}, {1.0, 0.0}, load.real(), load.real()};
    // The load is at the far end: fold the parts in from there back to the source terminal.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        z = part->placement == part_placement::series ? add_series(z, *part, omega)
                                                      : add_shunt(z, *part, omega);
    }
    return z;
}

// N conj(D) / |D|^2 written out: the library's complex division differs between the desktop's and
// the page's standard library in the last bits.
complex ratio_value(const impedance_ratio& z) {
    if (is_open(z)) {
        return {std::numeric_limits<double>::infinity(), 0.0};
    }
    const plain_complex n = z.numerator, d = z.denominator;
    const double d_squared = squared_magnitude(d);
    return {z.resistive / d_squared, (n.im * d.re - n.re * d.im) / d_squared};
}

bool finite(complex z) {
    return std::isfinite(z.real()) && std::isfinite(z.imag());
}
bool finite(plain_complex z) {
    return std::isfinite(z.re) && std::isfinite(z.im);
}

bool finite(const impedance_ratio& z) {
    return finite(z.numerator) && finite(z.denominator) && std::isfinite(z.resistive) &&
           std::isfinite(z.load_share);
}

// What stops the figures before any is computed; empty when they can be.
std::string_view circuit_problem(complex source, complex load, double frequency_hz) {
    if (!(frequency_hz > 0.0) || !std::isfinite(frequency_hz)) {
        return "needs a positive, finite frequency";
    }
    if (!(source.real() > 0.0) || !finite(source)) {
        return "needs a source resistance above 0 (finite)";
    }
    if (!(load.real() >= 0.0) || !finite(load)) {
        return "needs a load resistance of 0 or more (finite)";
    }
    return {};
}

constexpr std::string_view overflow_problem = "the circuit's values overflow the arithmetic";

} // namespace

std::complex<double> ladder_input_impedance(std::span<const ladder_part> parts,
                                            std::complex<double> load, double frequency_hz) {
    return ratio_value(ladder_impedance_ratio(parts, load, frequency_hz));
}

match_figures check_match(std::span<const ladder_part> parts, std::complex<double> source,
                          std::complex<double> load, double frequency_hz) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    match_figures figures;
    figures.problem = circuit_problem(source, load, frequency_hz);
    if (!figures.problem.empty()) {
        return figures;
    }
    const impedance_ratio z = ladder_impedance_ratio(parts, load, frequency_hz);
    // Gamma = (Zin - Z1*) / (Zin + Z1) from the ratio itself, so an open or shorted input still
    // gives |Gamma| = 1 exactly; 1 - |Gamma|^2 = 4 Re(Z1) Re(Zin) / |Zin + Z1|^2 from the
    // resistive sum, so it keeps its digits where |Gamma| is close to 1.
    const plain_complex z1{source.real(), source.imag()};
    const plain_complex minus_z1_conjugate{-source.real(), source.imag()};
    const plain_complex gamma_numerator = z.numerator + minus_z1_conjugate * z.denominator;
    const plain_complex gamma_denominator = z.numerator + z1 * z.denominator;
    const double numerator_squared = squared_magnitude(gamma_numerator);
    const double denominator_squared = squared_magnitude(gamma_denominator);
    const double accepted = 4.0 * source.real() * z.resistive / denominator_squared;
    if (!finite(z) || !finite(gamma_numerator) || !(denominator_squared > 0.0) ||
        !std::isfinite(denominator_squared) || !std::isfinite(accepted)) {
        figures.problem = overflow_problem;
        return figures;
    }
    figures.input_impedance = ratio_value(z);
    // Nothing resistive at the input: it reflects everything, exactly.
    const double reflected = z.resistive == 0.0 ? 1.0 : numerator_squared / denominator_squared;
    figures.reflection_magnitude = std::sqrt(reflected);
    figures.mismatch_factor = std::min(accepted, 1.0);
    figures.gain = std::min(4.0 * source.real() * z.load_share / denominator_squared, 1.0);
    figures.efficiency = z.resistive > 0.0 ? std::min(z.load_share / z.resistive, 1.0) : 0.0;
    figures.return_loss_db = reflected == 0.0 ? infinity : -10.0 * std::log10(reflected);
    const double sum = 1.0 + figures.reflection_magnitude;
    figures.vswr = accepted == 0.0 ? infinity : std::max(sum * sum / accepted, 1.0);
    return figures;
}

double transducer_gain(std::span<const ladder_part> parts, std::complex<double> source,
                       std::complex<double> load, double frequency_hz) {
    const match_figures figures = check_match(parts, source, load, frequency_hz);
    return figures.problem.empty() ? figures.gain : 0.0;
}

std::vector<part_stress_figures> ladder_stress(std::span<const ladder_part> parts,
                                               std::complex<double> load, double frequency_hz,
                                               double power_in_watts) {
    const double omega = 2.0 * std::numbers::pi * frequency_hz;
    // From the load back to the input with 1 V across the load: a series part carries the
    // current flowing on and adds its voltage, a shunt part takes the node's voltage and adds its
    // current. The phasors are RMS; all of them scale together to the power asked for.
    complex node_volts(1.0), flowing_amps(1.0 / load);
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

double loss_ohms_of(part_kind kind, double value, double f_hz, const part_quality& quality) {
    const double omega = 2.0 * std::numbers::pi * f_hz;
    if (!(value > 0.0) || !(omega > 0.0)) {
        return 0.0;
    }
    switch (kind) {
    case part_kind::inductor:
        return omega * value / quality.inductor_q;
    case part_kind::capacitor:
        return 1.0 / (omega * value) / quality.capacitor_q;
    case part_kind::wire:
        break;
    }
    return 0.0;
}

} // namespace vellaro
