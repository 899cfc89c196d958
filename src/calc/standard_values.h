// The preferred-number series of IEC 60063 (E6, E12, E24) and rounding a part to the nearest
// standard value. The series are geometric, so "nearest" is on a logarithmic scale, across
// decade boundaries (9.6 is nearer 10 than 9.1 in E24).
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace vellaro {

enum class e_series { e6, e12, e24 };

// "E6", "E12", "E24" (either case); nothing for any other name.
std::optional<e_series> e_series_from_name(std::string_view name);
std::string_view e_series_name(e_series series);

// The series' values in one decade, in tenths: 10, 15, 22, ... for E6.
std::span<const int> e_series_decade(e_series series);

// The standard value nearest to value (same unit). There is none for a value that is not
// positive and finite: no part of the series has it, and the caller says so.
std::optional<double> nearest_standard_value(double value, e_series series);

// The standard values next to value: the largest not above it and the smallest not below it
// (both the value itself when it is standard). None for a value that is not positive and finite.
struct standard_neighbours {
    double below = 0.0;
    double above = 0.0;
};
std::optional<standard_neighbours> standard_neighbours_of(double value, e_series series);

} // namespace vellaro
