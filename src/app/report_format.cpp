#include "app/report_format.h"

#include "app/report_output.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

std::string termination_text(float r, float x) {
    if (x == 0.0f) {
        return float_text(r) + " ohm";
    }
    return float_text(r) + (x < 0.0f ? " - j" : " + j") + float_text(std::abs(x)) + " ohm";
}

std::string decibels(double value, const char* format) {
    if (std::isinf(value)) {
        return value > 0 ? "infinite" : "-infinite";
    }
    return formatted(format, value);
}

// JSON numbers: the shortest text that reads back the same. JSON has no infinity: an infinite
// figure is the string "infinity" (or "-infinity"); null always means "not computed".
std::string json_number(double value) {
    if (std::isinf(value)) {
        return value > 0 ? "\"infinity\"" : "\"-infinity\"";
    }
    if (std::isnan(value)) {
        return "null";
    }
    return double_text(value);
}

double insertion_loss_db(const network_match& check) {
    return check.gain > 0.0 ? -10.0 * std::log10(check.gain)
                            : std::numeric_limits<double>::infinity();
}

const char* state_name(check_state state) {
    switch (state) {
    case check_state::checked:
        return "checked";
    case check_state::cannot_be_built:
        return "cannot_be_built";
    case check_state::not_checked:
        return "not_checked";
    }
    return "not_checked";
}

const char* fault_name(fault_kind kind) {
    switch (kind) {
    case fault_kind::domain:
        return "domain";
    case fault_kind::divide_by_zero:
        return "divide_by_zero";
    case fault_kind::overflow:
        return "overflow";
    }
    return "domain";
}

std::string json_string(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\u%04x", byte);
            quoted += escape.data();
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}
