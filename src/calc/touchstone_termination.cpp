/*
 * Looks up a measured load at one frequency and words the refusals for when that cannot be done.
 * An impedance lookup passes through the range check, the interpolation of the reflection and the
 * conversion to ohms; an empty result travels up unchanged as far as band_impedance. Interpolating
 * the reflection rather than the impedance keeps the arithmetic finite next to an open. The
 * lookups hold no state and rely on the frequencies ascending, with one entry in s for each.
 */
#include "calc/touchstone_termination.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace {

// The shortest form of a double fits in 32 characters, so the conversion's error code is not
// checked; 13560000 Hz gives "13.56".
std::string megahertz_text(double hz) {
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), hz / 1e6);
    return std::string(text.data(), written.ptr);
}

std::string range_text(const frequency_range& range) {
    if (range.low_hz == range.high_hz) {
        return megahertz_text(range.low_hz) + " MHz";
    }
    return megahertz_text(range.low_hz) + " to " + megahertz_text(range.high_hz) + " MHz";
}

} // namespace

std::optional<std::string> termination_refusal(const touchstone_network& network) {
    if (network.ports == 1) {
        return std::nullopt;
    }
    return "a " + std::to_string(network.ports) +
           "-port file is not a termination: its S11 is the load only with the reference "
           "resistance at its other port; save the port's reflection as a 1-port (.s1p) file";
}

frequency_range range_of(const touchstone_network& network) {
    if (network.frequencies_hz.empty()) {
        return {};
    }
    return {network.frequencies_hz.front(), network.frequencies_hz.back()};
}

bool range_covers(const touchstone_network& network, const frequency_range& wanted) {
    // range_of answers 0 to 0 for an empty network, which would otherwise seem to cover a wanted
    // range of 0 to 0.
    if (network.frequencies_hz.empty()) {
        return false;
    }
    const frequency_range held = range_of(network);
    return wanted.low_hz >= held.low_hz && wanted.high_hz <= held.high_hz;
}

std::optional<std::complex<double>> termination_reflection_at(const touchstone_network& network,
                                                              double frequency_hz) {
    const std::vector<double>& f = network.frequencies_hz;
    if (!range_covers(network, {frequency_hz, frequency_hz})) {
        return std::nullopt;
    }
    // The first point at or above the frequency, and the one before it.
    const auto above = std::lower_bound(f.begin(), f.end(), frequency_hz);
    const auto high = static_cast<std::size_t>(above - f.begin());
    // The range check guarantees that high is a valid index. Returning here on an exact match also
    // keeps high above 0 below, since the first frequency would otherwise make high - 1 wrap
    // round.
    if (f[high] == frequency_hz) {
        return network.s[high].s11;
    }
    const std::size_t low = high - 1;
    // Between points at 10 and 20 MHz, 12.5 MHz gives t = 0.25: three quarters of the lower
    // reflection plus one quarter of the upper.
    const double t = (frequency_hz - f[low]) / (f[high] - f[low]);
    const std::complex<double> g_low = network.s[low].s11, g_high = network.s[high].s11;
    return g_low + t * (g_high - g_low);
}

std::complex<double> impedance_of_reflection(std::complex<double> reflection,
                                             double reference_ohms) {
    const std::complex<double> denominator = 1.0 - reflection;
    // Only a reflection of exactly 1 takes this branch; 0.5 on 50 ohms gives 50 * 1.5 / 0.5 = 150
    // ohms.
    if (denominator == 0.0) {
        return {std::numeric_limits<double>::infinity(), 0.0};
    }
    return reference_ohms * (1.0 + reflection) / denominator;
}

std::optional<std::complex<double>> termination_impedance_at(const touchstone_network& network,
                                                             double frequency_hz) {
    const auto reflection = termination_reflection_at(network, frequency_hz);
    if (!reflection) {
        return std::nullopt;
    }
    return impedance_of_reflection(*reflection, network.reference_ohms[0]);
}

std::complex<double> band_impedance(const termination_model& model,
                                    const touchstone_network* measured, double frequency_hz) {
    if (measured != nullptr) {
        // Callers check range_covers first: value() throws std::bad_optional_access for a
        // frequency outside the file.
        return termination_impedance_at(*measured, frequency_hz).value();
    }
    return impedance_at(model, frequency_hz);
}

std::string range_refusal_text(std::string_view file_name, const touchstone_network& network,
                               const frequency_range& wanted) {
    const bool one_point = wanted.low_hz == wanted.high_hz;
    return std::string(file_name) + " holds " + range_text(range_of(network)) +
           (one_point ? ", F is " : ", the sweep asks for ") + range_text(wanted);
}
