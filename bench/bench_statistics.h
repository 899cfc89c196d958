// The figures the benchmarks print: quantiles of their samples, and "median (q1-q3)".
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// Linear interpolation between the two samples around the fraction.
inline double quantile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const double at = fraction * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

inline std::string spread(const std::vector<double>& values, const char* format) {
    char text[96];
    const std::string f = std::string(format) + " (" + format + "-" + format + ")";
    std::snprintf(text, sizeof text, f.c_str(), quantile(values, 0.5), quantile(values, 0.25),
                  quantile(values, 0.75));
    return text;
}
