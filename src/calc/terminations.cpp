/*
 * Checks terminations given as R + jX at one frequency and converts them to other forms.
 * series_model_of turns the reactance into an inductance or capacitance at that frequency, and
 * impedance_at turns the model back into an impedance at any other. The conversions check nothing
 * themselves: they divide by the resistance or the frequency, so termination_problem should have
 * come back empty first.
 */
#include "calc/terminations.h"

#include <cmath>
#include <numbers>

namespace vellaro {

std::string_view termination_problem(const termination& z) {
    if (!std::isfinite(z.resistance_ohms) || !std::isfinite(z.reactance_ohms)) {
        return "a termination must be finite";
    }
    if (!(z.resistance_ohms > 0.0)) {
        return "a termination's resistance must be above 0";
    }
    return {};
}

bool is_pure_resistance(const termination& z) {
    return z.reactance_ohms == 0.0;
}

std::complex<double> impedance_of(const termination& z) {
    return {z.resistance_ohms, z.reactance_ohms};
}

double termination_q(const termination& z) {
    return std::abs(z.reactance_ohms) / z.resistance_ohms;
}

parallel_form parallel_form_of(const termination& z) {
    if (is_pure_resistance(z)) {
        return {z.resistance_ohms, 0.0};
    }
    // R^2 + X^2 over R and over X: (R^2 + X^2) = R^2 (1 + Q^2) keeps it finite for large R.
    const double r = z.resistance_ohms, x = z.reactance_ohms;
    const double q = x / r;
    const double squared = r * (1.0 + q * q); // (R^2 + X^2) / R
    // For 50 + j100, q is 2, the parallel resistance 250 ohms and the susceptance -2 / 250 =
    // -0.008 siemens.
    return {squared, -q / squared};
}

termination_model series_model_of(const termination& z, double f_hz) {
    const double omega = 2.0 * std::numbers::pi * f_hz;
    const double x = z.reactance_ohms;
    if (x > 0.0) {
        return {z.resistance_ohms, part_kind::inductor, x / omega};
    }
    if (x < 0.0) {
        // x is negative here, so the minus sign makes the capacitance positive.
        return {z.resistance_ohms, part_kind::capacitor, -1.0 / (omega * x)};
    }
    return {z.resistance_ohms, part_kind::wire, 0.0};
}

std::complex<double> impedance_at(const termination_model& model, double f_hz) {
    // At twice the design frequency an inductor's 100 ohms become 200, and a capacitor's -100
    // become -50.
    const double omega = 2.0 * std::numbers::pi * f_hz;
    switch (model.reactance_kind) {
    case part_kind::inductor:
        return {model.resistance_ohms, omega * model.value};
    case part_kind::capacitor:
        return {model.resistance_ohms, -1.0 / (omega * model.value)};
    case part_kind::wire:
        break;
    }
    return {model.resistance_ohms, 0.0};
}

} // namespace vellaro
