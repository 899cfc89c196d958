#include "app/design_values.h"

#include "platform/core/number_reader.h"

#include <array>
#include <cctype>
#include <cmath>
#include <memory>

namespace vellaro {

namespace {

constexpr std::array<std::string_view, design_value_count> names{"F", "R1", "R2", "Q"};

float* value_slot(report_inputs& inputs, std::size_t index) {
    const std::array<float*, design_value_count> slots{&inputs.f_mhz, &inputs.r1, &inputs.r2,
                                                       &inputs.q_target};
    return slots[index];
}

// The reactance of R1 and R2; none for F and Q.
float* reactance_slot(report_inputs& inputs, std::size_t index) {
    return index == 1 ? &inputs.x1 : index == 2 ? &inputs.x2 : nullptr;
}

// An infinity or a NaN typed as such, or a number beyond the single-precision range.
std::string_view why_not_finite(std::string_view word) {
    const bool spelled = word.find_first_of("IiNn") != std::string_view::npos;
    return spelled ? "is not a finite number" : "is beyond the single-precision range (3.4e38)";
}

// Why the word is no finite number; empty when it is one.
std::string number_problem(std::string_view word, float& value) {
    const number_scan scan = scan_number(word);
    if (!scan.found || scan.consumed != word.size()) {
        return "is not a number";
    }
    if (!std::isfinite(scan.value)) {
        return std::string(why_not_finite(word));
    }
    value = scan.value;
    return {};
}

// A termination R+jX or R-jX: R a number above 0, X a number without its own sign (the sign
// before the j is its sign).
std::string termination_problem_of(std::string_view word, std::size_t j_at, float& r, float& x) {
    const bool signed_j = j_at > 0 && (word[j_at - 1] == '+' || word[j_at - 1] == '-');
    const std::string_view magnitude = word.substr(j_at + 1);
    float r_value = 0.0f;
    float x_value = 0.0f;
    if (!signed_j || magnitude.empty() || magnitude[0] == '+' || magnitude[0] == '-' ||
        !number_problem(word.substr(0, j_at - 1), r_value).empty() ||
        !number_problem(magnitude, x_value).empty()) {
        // A bad number inside: the same words as for a real value, or the form itself.
        return signed_j ? "is not a number R+jX or R-jX" : "is not a number";
    }
    if (!(r_value > 0.0f)) {
        return "has no resistance above 0 (R+jX needs R > 0)";
    }
    r = r_value;
    x = word[j_at - 1] == '-' ? -x_value : x_value;
    return {};
}

// A word that names a Touchstone file: ".s1p" (any port count and case) or ".ts" at its end.
bool names_a_file(std::string_view word) {
    const std::size_t dot = word.find_last_of('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    std::string extension;
    for (char c : word.substr(dot + 1)) {
        extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const bool ports = extension.size() >= 3 && extension.front() == 's' &&
                       extension.back() == 'p' &&
                       extension.find_first_not_of("0123456789", 1) == extension.size() - 1;
    return ports || extension == "ts";
}

// A termination measured: the file's impedance at F (read before R1 and R2) designs the
// networks, the file itself stays for the report.
std::string read_measured_value(std::size_t index, std::string_view word, report_inputs& inputs) {
    auto measured = std::make_shared<measured_termination>();
    std::string problem = read_measured_termination(std::string(word), *measured);
    if (problem.empty()) {
        problem =
            measured_termination_error(*measured, names[index], frequency_hz(inputs), std::nullopt);
    }
    if (!problem.empty()) {
        return problem.starts_with(names[index]) ? problem
                                                 : std::string(names[index]) + " " + problem;
    }
    const termination z = measured_termination_at(*measured, frequency_hz(inputs));
    *value_slot(inputs, index) = static_cast<float>(z.resistance_ohms);
    *reactance_slot(inputs, index) = static_cast<float>(z.reactance_ohms);
    inputs.measured[index - 1] = std::move(measured);
    return {};
}

std::string read_value(std::size_t index, std::string_view word, report_inputs& inputs) {
    const std::string quoted = std::string(names[index]) + " '" + std::string(word) + "' ";
    float* reactance = reactance_slot(inputs, index);
    if (reactance != nullptr) {
        inputs.measured[index - 1] = nullptr;
        if (names_a_file(word)) {
            return read_measured_value(index, word, inputs);
        }
    }
    const std::size_t j_at = word.find_first_of("jJ");
    std::string problem;
    if (reactance != nullptr && j_at != std::string_view::npos) {
        problem = termination_problem_of(word, j_at, *value_slot(inputs, index), *reactance);
    } else {
        problem = number_problem(word, *value_slot(inputs, index));
        if (problem.empty() && reactance != nullptr) {
            *reactance = 0.0f;
        }
    }
    return problem.empty() ? std::string() : quoted + problem;
}

} // namespace

std::string_view design_value_name(std::size_t index) {
    return names[index];
}

std::string read_design_values(std::span<const std::string_view> words, report_inputs& inputs) {
    for (std::size_t i = 0; i < words.size() && i < design_value_count; ++i) {
        if (std::string error = read_value(i, words[i], inputs); !error.empty()) {
            return error;
        }
    }
    return {};
}

} // namespace vellaro
