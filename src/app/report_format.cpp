#include "app/report_format.h"

#include "app/report_output.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace vellaro {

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

void append_decibels(std::string& out, double value, int decimals) {
    if (std::isinf(value)) {
        out += value > 0 ? "infinite" : "-infinite";
    } else {
        append_fixed(out, value, decimals);
    }
}

// JSON numbers: the shortest text that reads back the same. JSON has no infinity: an infinite
// figure is the string "infinity" (or "-infinity"); null always means "not computed".
std::string json_number(double value) {
    std::string text;
    append_json_number(text, value);
    return text;
}

void append_json_number(std::string& out, double value) {
    if (std::isinf(value)) {
        out += value > 0 ? "\"infinity\"" : "\"-infinity\"";
    } else if (std::isnan(value)) {
        out += "null";
    } else {
        append_double_text(out, value);
    }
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
    std::string quoted;
    append_json_string(quoted, text);
    return quoted;
}

namespace {

bool needs_escape(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f || byte == '"' || byte == '\\';
}

// Whether any of the eight bytes needs escaping: each test is exact for "any byte" (a byte of
// 0x80 and above has its top bit set and never counts).
bool any_needs_escape(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t tops = 0x8080808080808080;
    const auto any_below = [&](std::uint64_t w, std::uint64_t n) {
        return (w - ones * n) & ~w & tops;
    };
    const auto any_equal = [&](std::uint64_t byte) { return any_below(word ^ (ones * byte), 1); };
    return (any_below(word, 0x20) | any_equal('"') | any_equal('\\') | any_equal(0x7f)) != 0;
}

// The first byte at or after from that needs escaping, else text.size(); eight bytes at a time,
// as a report's strings seldom have any.
std::size_t next_escape(std::string_view text, std::size_t from) {
    while (from + 8 <= text.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + from, sizeof word);
        if (any_needs_escape(word)) {
            break;
        }
        from += 8;
    }
    while (from < text.size() && !needs_escape(text[from])) {
        ++from;
    }
    return from;
}

} // namespace

void append_json_string(std::string& out, std::string_view text) {
    out += '"';
    // The runs between the bytes that need escaping go on whole.
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = next_escape(text, start);
        out.append(text.data() + start, at - start);
        if (at == text.size()) {
            break;
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += text[at];
        } else {
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\u%04x", byte);
            out += escape.data();
        }
        start = at + 1;
    }
    out += '"';
}

} // namespace vellaro
