/*
 * Builds the file in one string: comments, option line, then a row per point. The number helpers
 * report failure by returning false, and the first failure drops the whole string, so a caller
 * gets either the complete text or nothing.
 */
#include "calc/touchstone_writer.h"

#include <array>
#include <charconv>
#include <cmath>

namespace vellaro {

namespace {

bool append_number(std::string& text, double value) {
    // std::to_chars would write "nan" or "inf" here without reporting an error.
    if (!std::isfinite(value)) {
        return false;
    }
    std::array<char, 32> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    text.append(digits.data(), written.ptr);
    return true;
}

// On failure the text keeps a partly written pair, so the caller must discard it.
bool append_pair(std::string& text, std::complex<double> value) {
    text += ' ';
    const bool real_written = append_number(text, value.real());
    text += ' ';
    return real_written && append_number(text, value.imag());
}

void append_comment(std::string& text, std::string_view line) {
    text += line.empty() ? "!" : "! ";
    // A line break inside a comment would end it: the rest would be read as data.
    for (char c : line) {
        text += c == '\n' || c == '\r' ? ' ' : c;
    }
    text += '\n';
}

} // namespace

std::optional<std::string> touchstone_two_port_text(const touchstone_header& header,
                                                    double reference_ohms,
                                                    std::span<const two_port_point> points) {
    std::string text;
    append_comment(text, header.version_line);
    for (const std::string& line : header.lines) {
        append_comment(text, line);
    }
    text += "# MHz S RI R ";
    // Written as a negated comparison so that a NaN reference is refused too; append_number then
    // refuses infinity.
    if (!(reference_ohms > 0.0) || !append_number(text, reference_ohms)) {
        return std::nullopt;
    }
    text += "\n! MHz S11 (re im) S21 S12 S22\n";
    // Starting below zero lets a first point at 0 Hz pass the rising test.
    double previous = -1.0;
    for (const two_port_point& point : points) {
        const double mhz = point.frequency_hz / 1e6;
        // The test compares the megahertz values as written, so two frequencies that become equal
        // after the division are refused, as is NaN.
        if (!(mhz > previous) || !append_number(text, mhz)) {
            return std::nullopt;
        }
        previous = mhz;
        const s_parameters& s = point.s;
        if (!append_pair(text, s.s11) || !append_pair(text, s.s21) || !append_pair(text, s.s12) ||
            !append_pair(text, s.s22)) {
            return std::nullopt;
        }
        text += '\n';
    }
    return text;
}

} // namespace vellaro
