/*
 * Loads a Touchstone file into a termination, then judges whether a design at F, and a sweep over
 * a band, can use it, and gives its impedance at F. The judgement has to come first: the lookup
 * takes the interpolated value outright and counts on F lying inside the file's range.
 */
#include "app/measured_termination.h"

#include "app/number_text.h"
#include "calc/touchstone_termination.h"
#include "platform/os/file_reader.h"

#include <cstdlib>

std::string read_measured_termination(const std::string& path, measured_termination& measured) {
    std::string bytes;
    std::string reason;
    if (!read_named_file(path, named_file_limit, bytes, reason)) {
        return "cannot read " + path + ": " + reason;
    }
    touchstone_reading reading = read_touchstone(path, bytes);
    if (reading.error) {
        return touchstone_error_text(path, *reading.error);
    }
    if (const std::optional<std::string> refusal = termination_refusal(reading.network)) {
        return path + ": " + *refusal;
    }
    // Written after the checks above, so a refused file leaves the caller's measured as it was.
    measured = {path, std::move(reading.network)};
    return {};
}

namespace {

// A band end as the user typed it, in single-precision MHz: 13.4, not 13.399999618530273.
double as_typed(double f_hz) {
    // The narrowing to float matters: 13.399999618530273 as a float has the shortest text 13.4,
    // which reads back as the double 13.4.
    return std::strtod(float_text(static_cast<float>(f_hz / 1e6)).c_str(), nullptr) * 1e6;
}

} // namespace

std::string measured_termination_error(const measured_termination& measured, std::string_view role,
                                       double f_hz, const std::optional<sweep_band>& band) {
    const std::string name = std::string(role) + " " + measured.file_name;
    if (!range_covers(measured.network, {f_hz, f_hz})) {
        return range_refusal_text(name, measured.network, {f_hz, f_hz});
    }
    if (band && !range_covers(measured.network, {band->start_hz, band->stop_hz})) {
        return range_refusal_text(name, measured.network,
                                  {as_typed(band->start_hz), as_typed(band->stop_hz)});
    }
    // Looked up after the range check on F, as the lookup needs a value to be there.
    const termination z = measured_termination_at(measured, f_hz);
    if (!termination_problem(z).empty()) {
        return name + " at F: " + impedance_text({z.resistance_ohms, z.reactance_ohms}) +
               ", no design without a resistance above 0";
    }
    return {};
}

termination measured_termination_at(const measured_termination& measured, double f_hz) {
    const std::complex<double> z = termination_impedance_at(measured.network, f_hz).value();
    return {z.real(), z.imag()};
}
