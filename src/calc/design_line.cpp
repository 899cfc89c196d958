#include "calc/design_line.h"

#include <charconv>
#include <cmath>

namespace vellaro {

namespace {

const part_description& described_part(const network_design& design, std::size_t place) {
    return network_of(design.number).parts[place];
}

void note_place(network_design& design, std::size_t place) {
    if (design.places_written < design.line_order.size()) {
        design.line_order[design.places_written++] = place;
    }
}

} // namespace

// The printed number with its unit letter as a decimal exponent, read in one go: 346.1p is the
// double nearest 346.1e-12, which 346.1 / 1e12 (two roundings) can miss in the last place.
double printed_in_si(const std::string& text, part_kind kind) {
    const std::string scientific = text + "e" + std::to_string(unit_of(kind).decimal_exponent);
    double value = 0.0;
    std::from_chars(scientific.data(), scientific.data() + scientific.size(), value);
    return value;
}

void append_fixed_decimals(std::string& out, double value, int decimals) {
    char digits[400]; // the largest double with its decimals
    if (std::isfinite(value)) {
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value,
                                                std::chars_format::fixed, decimals);
        if (error == std::errc()) {
            out.append(digits, end);
            return;
        }
    }
    append_formatted(out, "%.*f", decimals, value);
}

std::string fixed_decimals(double value, int decimals) {
    std::string text;
    append_fixed_decimals(text, value, decimals);
    return text;
}

void start_line(network_design& design, int row) {
    constexpr int result_column = 10;
    design.row = row;
    design.column = result_column;
    // Room for the whole line at once: three parts and the Q take about 60 characters, and
    // growing the text on the way would allocate it three times.
    design.line.reserve(design.line.size() + 80);
}

void append_part(network_design& design, std::size_t place, single value) {
    const part_description& part = described_part(design, place);
    const bool inductor = part.kind == part_kind::inductor;
    note_place(design, place);
    designed_part& made = design.parts[place];
    made.present = true;
    made.value = value.value;
    made.text = fixed_decimals(printed(value), inductor ? 3 : 1);
    made.printed_si = printed_in_si(made.text, part.kind);
    design.line += part.label;
    design.line += '=';
    design.line += made.text;
    design.line += unit_of(part.kind).letter;
    design.line += "     ";
}

void append_no_part(network_design& design, std::size_t place) {
    note_place(design, place);
    design.parts[place] = designed_part{};
    design.line += "through ";
    design.line += described_part(design, place).label;
    design.line += "   ";
}

void append_q(network_design& design, double q_reached) {
    design.q_reached = q_reached;
    design.q_text = fixed_decimals(q_reached, 2);
    std::from_chars(design.q_text.data(), design.q_text.data() + design.q_text.size(),
                    design.q_printed);
    design.line += "(Q=" + design.q_text + ")";
    design.complete = true;
}

} // namespace vellaro
