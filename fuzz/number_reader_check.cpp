// The reader is judged by an independent model: the longest prefix that a small automaton for the
// "%f" syntax accepts, and std::from_chars for the value (it rounds correctly to float as well,
// but by another algorithm). from_chars takes no '+' and no INF/NAN words, and reports values that
// round to zero or to infinity only as out of range, so those are decided here.
#include "number_reader_check.h"

#include "platform/core/number_reader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

using namespace vellaro;

namespace {

// The blanks are spelled out instead of asking isspace, so the model does not depend on the
// locale.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// States of the number automaton; the accepting ones end a valid number.
enum class state {
    start,
    sign,
    sign_i,
    sign_in,
    sign_n,
    sign_na,
    word, // INF or NAN complete
    integer_digits,
    point_first, // a point with no digit before it
    fraction_digits,
    exponent_mark,
    exponent_sign,
    exponent_digits,
    dead
};

// "5", "5.", ".5" and "1e3" end in these states. A lone sign or point, "1e" and "1e+" do not.
bool accepting(state s) {
    return s == state::word || s == state::integer_digits || s == state::fraction_digits ||
           s == state::exponent_digits;
}

// One move of the automaton. The words are reachable only through a sign and only in capitals, so
// "+INF" passes through sign, sign_i and sign_in to word, while "INF" dies at its first letter.
state step(state s, char c) {
    switch (s) {
    case state::start:
        if (c == '+' || c == '-') {
            return state::sign;
        }
        if (c == '.') {
            return state::point_first;
        }
        return is_digit(c) ? state::integer_digits : state::dead;
    case state::sign:
        if (c == 'I') {
            return state::sign_i;
        }
        if (c == 'N') {
            return state::sign_n;
        }
        if (c == '.') {
            return state::point_first;
        }
        return is_digit(c) ? state::integer_digits : state::dead;
    case state::sign_i:
        return c == 'N' ? state::sign_in : state::dead;
    case state::sign_in:
        return c == 'F' ? state::word : state::dead;
    case state::sign_n:
        return c == 'A' ? state::sign_na : state::dead;
    case state::sign_na:
        return c == 'N' ? state::word : state::dead;
    // Nothing extends a finished word: in "+INFX" the token is the first four characters.
    case state::word:
        return state::dead;
    case state::integer_digits:
        if (c == '.') {
            return state::fraction_digits; // "5." is a whole number
        }
        if (c == 'e' || c == 'E') {
            return state::exponent_mark;
        }
        return is_digit(c) ? state::integer_digits : state::dead;
    // Kept apart from fraction_digits, which accepts: a point with no digit before it needs one
    // after it.
    case state::point_first:
        return is_digit(c) ? state::fraction_digits : state::dead;
    case state::fraction_digits:
        if (c == 'e' || c == 'E') {
            return state::exponent_mark;
        }
        return is_digit(c) ? state::fraction_digits : state::dead;
    case state::exponent_mark:
        if (c == '+' || c == '-') {
            return state::exponent_sign;
        }
        return is_digit(c) ? state::exponent_digits : state::dead;
    // Both move alike, but only exponent_digits accepts, so a signed exponent without digits is no
    // part of the number.
    case state::exponent_sign:
    case state::exponent_digits:
        return is_digit(c) ? state::exponent_digits : state::dead;
    case state::dead:
        break;
    }
    return state::dead;
}

// Length of the longest accepted token at the start of text; 0 when none.
std::size_t longest_token(std::string_view text) {
    // The scan goes on past an accepting state, because a longer token may follow, and remembers
    // the last one seen. "12e+x" reaches exponent_sign and then dies, so the answer stays 2.
    state s = state::start;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < text.size() && s != state::dead; ++i) {
        s = step(s, text[i]);
        if (accepting(s)) {
            longest = i + 1;
        }
    }
    return longest;
}

// Decimal order of magnitude of a nonzero digit string: negative means below 1. Saturated, so
// that an exponent of any length cannot overflow.
long long decimal_order(std::string_view digits_and_exponent) {
    constexpr long long limit = 1'000'000'000;
    long long order = 0;
    bool before_point = true;
    bool seen_nonzero = false;
    std::size_t at = 0;
    for (; at < digits_and_exponent.size(); ++at) {
        char c = digits_and_exponent[at];
        if (c == '.') {
            before_point = false;
            continue;
        }
        if (!is_digit(c)) {
            break;
        }
        // The first nonzero digit fixes the order: 0 before the point, or one less than the count
        // of zeros passed after it. Later digits raise it only while they stand before the point.
        if (!seen_nonzero && c != '0') {
            seen_nonzero = true;
            order = before_point ? 0 : order - 1;
        } else if (seen_nonzero && before_point) {
            order = std::min(order + 1, limit);
        } else if (!seen_nonzero && !before_point) {
            order = std::max(order - 1, -limit);
        }
    }
    // The digit loop stops early only at the 'e', and an accepted token has at least one digit
    // after it and its sign, so the index below stays inside the text.
    if (at < digits_and_exponent.size()) { // the exponent
        ++at;
        bool negative = false;
        if (digits_and_exponent[at] == '+' || digits_and_exponent[at] == '-') {
            negative = digits_and_exponent[at] == '-';
            ++at;
        }
        long long exponent = 0;
        for (; at < digits_and_exponent.size(); ++at) {
            // Capped after each digit, so the next product is at most 10,000,000,009, well within
            // a long long.
            exponent = std::min(exponent * 10 + (digits_and_exponent[at] - '0'), limit);
        }
        order += negative ? -exponent : exponent;
    }
    return order;
}

// When any_nan is set, every NaN bit pattern is a right answer and value means nothing.
struct oracle_value {
    bool any_nan = false;
    float value = 0.0f;
};

// Needs a nonempty token that longest_token accepted. The sign is taken off first and multiplied
// back at the end, so "-0" becomes negative zero and "-INF" negative infinity.
oracle_value expected_value(std::string_view token) {
    bool negative = token.front() == '-';
    if (token.front() == '+' || token.front() == '-') {
        token.remove_prefix(1);
    }
    if (token == "NAN") {
        return {true, 0.0f};
    }
    const float sign = negative ? -1.0f : 1.0f;
    if (token == "INF") {
        return {false, sign * std::numeric_limits<float>::infinity()};
    }
    float magnitude = 0.0f;
    auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), magnitude);
    if (error == std::errc::result_out_of_range) {
        // The error does not tell too large from too small, but the order does: "1e99" has order
        // 99 and becomes infinity, "1e-99" has order -99 and becomes zero. Any split near 0 would
        // do, since a float leaves its range only far from it on either side.
        magnitude = decimal_order(token) >= 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    } else if (error != std::errc{} || end != token.data() + token.size()) {
        return {true, 0.0f}; // cannot happen for an accepted token; shows up as a mismatch
    }
    return {false, sign * magnitude};
}

// Makes arbitrary bytes printable for a failure message: quotes, backslashes and anything outside
// printable ASCII appear in hexadecimal, and text beyond 80 characters is cut and marked with
// dots.
std::string quoted(std::string_view text) {
    std::ostringstream out;
    out << '"';
    for (char c : text.substr(0, 80)) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
            out << c;
        } else {
            out << "\\x" << std::hex << static_cast<int>(byte) << std::dec;
        }
    }
    out << (text.size() > 80 ? "\"..." : "\"");
    return out.str();
}

} // namespace

// Compares whether a number was found, then how much was consumed, then the value, and returns the
// first disagreement or an empty string. Leading blanks count as consumed only when a number
// follows: "  5." must consume 4, and blanks alone 0.
std::string check_number_scan(std::string_view text) {
    const number_scan scan = scan_number(text);
    std::size_t blanks = 0;
    while (blanks < text.size() && is_blank(text[blanks])) {
        ++blanks;
    }
    // If the text is all blanks, substr starts at its end, which is allowed, and the token length
    // is 0.
    const std::size_t token_length = longest_token(text.substr(blanks));
    std::ostringstream failure;
    failure << quoted(text) << ": ";
    if (scan.found != (token_length > 0)) {
        failure << "found=" << scan.found << ", the syntax says " << (token_length > 0);
        return failure.str();
    }
    if (!scan.found) {
        if (scan.consumed != 0) {
            failure << "no number but consumed " << scan.consumed;
            return failure.str();
        }
        return {};
    }
    if (scan.consumed > text.size() || scan.consumed != blanks + token_length) {
        failure << "consumed " << scan.consumed << ", expected " << blanks + token_length;
        return failure.str();
    }
    const oracle_value expected = expected_value(text.substr(blanks, token_length));
    // Bits are compared because == would take -0 for 0. A NaN never equals itself, so it is tested
    // by isnan.
    if (expected.any_nan ? !std::isnan(scan.value)
                         : std::bit_cast<std::uint32_t>(scan.value) !=
                               std::bit_cast<std::uint32_t>(expected.value)) {
        failure << "value bits " << std::hex << std::bit_cast<std::uint32_t>(scan.value)
                << ", expected " << (expected.any_nan ? "a NaN" : "bits ")
                << std::bit_cast<std::uint32_t>(expected.value);
        return failure.str();
    }
    return {};
}
