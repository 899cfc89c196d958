#include "calc/standard_values.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vellaro {

namespace {

// IEC 60063, two significant figures, in tenths of the decade's first value.
constexpr std::array<int, 6> e6_values{10, 15, 22, 33, 47, 68};
constexpr std::array<int, 12> e12_values{10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
constexpr std::array<int, 24> e24_values{10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                         33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// tenths * 10^(exponent - 1), as the double nearest the decimal value: a division by an exact
// power of ten rounds once, where multiplying by 1e-12 would round twice.
double scaled_value(int tenths, int exponent) {
    const int shift = exponent - 1;
    if (shift >= 0 && shift <= 22) {
        return tenths * std::pow(10.0, shift);
    }
    if (shift < 0 && shift >= -22) {
        return tenths / std::pow(10.0, -shift);
    }
    return tenths * std::pow(10.0, shift);
}

} // namespace

std::optional<e_series> e_series_from_name(std::string_view name) {
    for (e_series series : {e_series::e6, e_series::e12, e_series::e24}) {
        if (equals_ignoring_case(name, e_series_name(series))) {
            return series;
        }
    }
    return std::nullopt;
}

std::string_view e_series_name(e_series series) {
    switch (series) {
    case e_series::e6:
        return "E6";
    case e_series::e12:
        return "E12";
    case e_series::e24:
        return "E24";
    }
    return "E24";
}

std::span<const int> e_series_decade(e_series series) {
    switch (series) {
    case e_series::e6:
        return e6_values;
    case e_series::e12:
        return e12_values;
    case e_series::e24:
        return e24_values;
    }
    return e24_values;
}

namespace {

// The decade holding value: value = mantissa * 10^exponent with mantissa in [1, 10); log10 can
// land a hair off at exact powers of ten, hence the two corrections.
int decade_of(double value) {
    int exponent = static_cast<int>(std::floor(std::log10(value)));
    if (scaled_value(10, exponent) > value) {
        --exponent;
    } else if (scaled_value(10, exponent + 1) <= value) {
        ++exponent;
    }
    return exponent;
}

} // namespace

std::optional<standard_neighbours> standard_neighbours_of(double value, e_series series) {
    if (!(value > 0.0) || !std::isfinite(value)) {
        return std::nullopt;
    }
    const int exponent = decade_of(value);
    // The decade's first value is at most value; the next decade's first is above it.
    standard_neighbours found{scaled_value(10, exponent), scaled_value(10, exponent + 1)};
    for (int tenths : e_series_decade(series)) {
        const double candidate = scaled_value(tenths, exponent);
        if (candidate <= value) {
            found.below = candidate;
        } else {
            found.above = std::min(found.above, candidate);
        }
    }
    if (found.below == value) {
        found.above = value; // a standard value is its own only neighbour
    }
    return found;
}

std::optional<double> nearest_standard_value(double value, e_series series) {
    if (!(value > 0.0) || !std::isfinite(value)) {
        return std::nullopt;
    }
    const int exponent = decade_of(value);
    // The candidates are the decade's values and the next decade's first (9.1 against 10),
    // in ascending order; a tie (a geometric midpoint hit exactly) keeps the smaller value.
    double best = scaled_value(10, exponent);
    double best_distance = std::abs(std::log(best / value));
    const auto consider = [&](double candidate) {
        const double distance = std::abs(std::log(candidate / value));
        if (distance < best_distance) {
            best = candidate;
            best_distance = distance;
        }
    };
    for (int tenths : e_series_decade(series)) {
        consider(scaled_value(tenths, exponent));
    }
    consider(scaled_value(10, exponent + 1));
    return best;
}

} // namespace vellaro
