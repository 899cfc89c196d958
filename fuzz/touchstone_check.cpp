/*
 * Reads the same bytes as a Touchstone file under three names and tests what the reader returns.
 * An error is checked for its line number and its text; a network is checked for its counts, order
 * and ranges first. Only a network that passes goes on, a 1-port to the termination functions and
 * a 2-port through the writer and back into the reader. Each check returns an empty string on
 * success, and the first failure ends the run with the file name in front.
 */
#include "touchstone_check.h"

#include "calc/touchstone_reader.h"
#include "calc/touchstone_termination.h"
#include "calc/touchstone_writer.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace vellaro;

namespace {

bool finite(std::complex<double> value) {
    return std::isfinite(value.real()) && std::isfinite(value.imag());
}

// Counts line ends and adds one, so empty input has one line and a final line end opens another.
// In "a\r\nb" the CR is skipped because an LF follows, the LF counts, and the result is 2.
int line_count(std::string_view bytes) {
    int lines = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // CR LF is one line end; a lone CR or LF is one too.
        if (bytes[at] == '\n' ||
            (bytes[at] == '\r' && (at + 1 == bytes.size() || bytes[at + 1] != '\n'))) {
            ++lines;
        }
    }
    return lines + 1;
}

std::string check_error(std::string_view bytes, const touchstone_error& error) {
    if (error.line < 0 || error.line > line_count(bytes)) {
        return "error names line " + std::to_string(error.line) + " of " +
               std::to_string(line_count(bytes));
    }
    if (error.what.empty()) {
        return "an error without a reason";
    }
    for (char c : error.what) {
        // Bytes above 0x7f are caught either way: as negative values below 0x20 where char is
        // signed, by the upper limit where it is not.
        if (c < 0x20 || c > 0x7e) {
            return "the reason holds a byte outside printable ASCII: " + error.what;
        }
    }
    return {};
}

std::string check_network(const touchstone_network& n) {
    if (n.ports != 1 && n.ports != 2) {
        return "port count " + std::to_string(n.ports);
    }
    if (n.frequencies_hz.empty() || n.frequencies_hz.size() != n.s.size()) {
        return "frequencies and data differ in count";
    }
    for (std::size_t i = 0; i < n.frequencies_hz.size(); ++i) {
        const double f = n.frequencies_hz[i];
        // Written as !(f > previous) so that equal neighbours fail too; the rise must be strict.
        if (!std::isfinite(f) || f < 0.0 || (i > 0 && !(f > n.frequencies_hz[i - 1]))) {
            return "frequencies do not rise at point " + std::to_string(i);
        }
        const s_parameters& s = n.s[i];
        if (!finite(s.s11) || !finite(s.s21) || !finite(s.s12) || !finite(s.s22)) {
            return "a figure is not finite at point " + std::to_string(i);
        }
        // The limit on magnitude applies to 1-ports alone, with 1e-9 allowed for rounding.
        if (n.ports == 1 && std::abs(s.s11) > 1.0 + 1e-9) {
            return "an active 1-port accepted";
        }
    }
    for (double r : n.reference_ohms) {
        if (!(r > 0.0) || !std::isfinite(r)) {
            return "a reference that is not a positive resistance";
        }
    }
    return {};
}

// Between and at the points, and just outside the range.
std::string check_termination(const touchstone_network& n) {
    const std::vector<double>& f = n.frequencies_hz;
    // front() and back() need at least one point, which check_network has established. nextafter
    // gives the closest double beyond each end, so even the smallest step outside must get no
    // answer.
    if (termination_impedance_at(n, std::nextafter(f.front(), -1.0)) ||
        termination_impedance_at(n, std::nextafter(f.back(), INFINITY))) {
        return "a termination answered outside its range";
    }
    for (std::size_t i = 0; i < f.size(); ++i) {
        // A third of the way to the next point: between 100 and 400 Hz this is 200. The last point
        // has no successor and stands in for its own in-between value.
        const double between = i + 1 < f.size() ? f[i] + (f[i + 1] - f[i]) / 3.0 : f[i];
        for (double at : {f[i], between}) {
            const auto g = termination_reflection_at(n, at);
            // The negated comparison also rejects a NaN magnitude.
            if (!g || !(std::abs(*g) <= 1.0 + 1e-9)) {
                return "the termination is not passive between its points";
            }
        }
        // Compared without tolerance: at a point of the file the stored figure must come back
        // exactly, not an interpolated neighbour of it.
        if (termination_reflection_at(n, f[i]) != n.s[i].s11) {
            return "the termination at a point of the file is not the file's value";
        }
    }
    return {};
}

// A 2-port on one reference, written and read again: the same figures to the bit, the
// frequencies to their rounding in MHz.
std::string check_written(const touchstone_network& n) {
    // The writer is given a single reference for both ports, so a network with two different ones
    // is not put through the round trip.
    if (n.reference_ohms[0] != n.reference_ohms[1]) {
        return {};
    }
    std::vector<two_port_point> points;
    for (std::size_t i = 0; i < n.s.size(); ++i) {
        points.push_back({n.frequencies_hz[i], n.s[i]});
    }
    const std::string lines[] = {"fuzzed"};
    const auto text = touchstone_two_port_text({"check", lines}, n.reference_ohms[0], points);
    if (!text) {
        // Frequencies apart by less than their rounding to MHz may not rise when written.
        return {};
    }
    const touchstone_reading again = read_touchstone("again.s2p", *text);
    if (again.error) {
        return "the written file does not read: " + again.error->what;
    }
    for (std::size_t i = 0; i < n.s.size(); ++i) {
        const s_parameters &a = n.s[i], &b = again.network.s[i];
        if (a.s11 != b.s11 || a.s21 != b.s21 || a.s12 != b.s12 || a.s22 != b.s22) {
            return "a written figure read back differently at point " + std::to_string(i);
        }
        const double f = n.frequencies_hz[i], g = again.network.frequencies_hz[i];
        // The bound grows with the frequency: at 1e9 Hz it is 4e-7 Hz, a few steps of a double
        // there. The 1e-300 term keeps it above zero at and near 0 Hz.
        if (std::abs(f - g) > 4e-16 * f + 1e-300) { // MHz below 1e-302 are subnormal
            return "a written frequency read back differently at point " + std::to_string(i);
        }
    }
    return {};
}

std::string check_reading(std::string_view name, std::string_view bytes) {
    const touchstone_reading reading = read_touchstone(name, bytes);
    std::string failure;
    if (reading.error) {
        failure = check_error(bytes, *reading.error);
    } else if (failure = check_network(reading.network); failure.empty()) {
        failure = reading.network.ports == 1 ? check_termination(reading.network)
                                             : check_written(reading.network);
    }
    return failure.empty() ? failure : std::string(name) + ": " + failure;
}

} // namespace

std::string check_touchstone(std::string_view bytes) {
    for (std::string_view name : {"load.s1p", "device.S2P", "network.ts"}) {
        if (std::string failure = check_reading(name, bytes); !failure.empty()) {
            return failure;
        }
    }
    return {};
}
