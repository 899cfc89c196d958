#include "app/design_values.h"

#include "platform/core/number_reader.h"

#include <array>
#include <cmath>

namespace {

constexpr std::array<std::string_view, design_value_count> names{"F", "R1", "R2", "Q"};

float* value_slot(report_inputs& inputs, std::size_t index) {
    const std::array<float*, design_value_count> slots{&inputs.f_mhz, &inputs.r1, &inputs.r2,
                                                       &inputs.q_target};
    return slots[index];
}

// An infinity or a NaN typed as such, or a number beyond the single-precision range.
std::string_view why_not_finite(std::string_view word) {
    const bool spelled = word.find_first_of("IiNn") != std::string_view::npos;
    return spelled ? "is not a finite number" : "is beyond the single-precision range (3.4e38)";
}

std::string read_value(std::size_t index, std::string_view word, float& value) {
    const number_scan scan = scan_number(word);
    const std::string quoted = std::string(names[index]) + " '" + std::string(word) + "' ";
    if (!scan.found || scan.consumed != word.size()) {
        return quoted + "is not a number";
    }
    if (!std::isfinite(scan.value)) {
        return quoted + std::string(why_not_finite(word));
    }
    value = scan.value;
    return {};
}

} // namespace

std::string_view design_value_name(std::size_t index) {
    return names[index];
}

std::string read_design_values(std::span<const std::string_view> words, report_inputs& inputs) {
    for (std::size_t i = 0; i < words.size() && i < design_value_count; ++i) {
        if (std::string error = read_value(i, words[i], *value_slot(inputs, i)); !error.empty()) {
            return error;
        }
    }
    return {};
}
