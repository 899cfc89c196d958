/*
 * Parses the bytes of a Touchstone file into S-parameters on a frequency list, or into the first
 * fault with its line number. read_touchstone cuts the bytes into lines and read_line sends each
 * one, by its first character and the current section, to the keyword, option, reference or data
 * reader. All of them work on one reader state: header lines must settle the port count, units and
 * format before the first number, since begin_data fixes the references there. Numbers then
 * collect in a record until it is full, and finish_record converts it to S and appends it.
 */
#include "calc/touchstone_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace vellaro {

namespace {

using complex = std::complex<double>;

enum class parameter_kind { s, y, z };
enum class pair_format { ri, ma, db };
enum class matrix_format { full, lower, upper };
// A version 1.1 file stays in header while its network data is read, since only the [Network Data]
// keyword sets network_data.
enum class section { header, information, network_data, noise_data, ended };

// A version 1.1 2-port's noise data follows its network data without a keyword: a line of five
// numbers whose frequency does not rise starts it.
constexpr std::size_t noise_line_numbers = 5;

// A 1-port's |S11| may exceed 1 by the rounding of the file's own digits.
constexpr double passive_margin = 1e-9;

// The whole state of one parse. The defaults are what applies when the option line, or a word of
// it, is absent: GHz, S, magnitude and angle, 50 ohms.
struct reader {
    bool version_2 = false;
    bool any_line = false;   // a line other than a comment or a blank one was seen
    int ports = 0;           // from the name (version 1.1) or [Number of Ports]
    int name_ports = 0;      // what the extension says; 0 for none
    int frequency_shift = 9; // decimal exponent of the unit: GHz
    parameter_kind parameter = parameter_kind::s;
    pair_format format = pair_format::ma;
    double option_reference = 50.0;
    bool options_seen = false;
    std::optional<std::array<double, 2>> references; // [Reference]
    std::size_t references_read = 0;
    // Set while resistances are still owed, because they may continue on the lines after the
    // keyword.
    bool reading_references = false;
    std::optional<bool> order_12_21; // [Two-Port Data Order]
    std::optional<long long> frequency_count;
    matrix_format matrix = matrix_format::full;
    section where = section::header;
    std::vector<std::string> keywords_seen;
    bool data_started = false;
    std::vector<double> record; // the numbers of the record being read
    // The frequency as the file writes it, so that messages show the user's own text and not the
    // scaled value.
    std::string record_frequency;
    int record_line = 0;
    std::string previous_frequency;
    touchstone_network network;
    std::optional<touchstone_error> error;
};

bool fail(reader& r, int line, std::string what) {
    if (!r.error) {
        r.error = touchstone_error{line, std::move(what)};
    }
    return false;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = lower(c);
    }
    return out;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The words are views into the text, so they are valid only as long as the bytes behind it.
std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && is_blank(text[at])) {
            ++at;
        }
        const std::size_t start = at;
        while (at < text.size() && !is_blank(text[at])) {
            ++at;
        }
        if (at > start) {
            words.push_back(text.substr(start, at - start));
        }
    }
    return words;
}

// A word as a message shows it: quoted, at most 24 characters, any byte outside printable ASCII
// as \xHH, so that no control byte of a broken file reaches the terminal.
std::string shown(std::string_view word) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char c : word.substr(0, 24)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        }
    }
    out += word.size() > 24 ? "\"..." : "\"";
    return out;
}

// A finite number, the whole word: digits with an optional point and exponent, a sign allowed.
std::optional<double> number_of(std::string_view word) {
    // std::from_chars takes no leading plus sign, so one is removed here. "+-5" is left as it is
    // and fails.
    if (word.size() > 1 && word.front() == '+' && word[1] != '-') {
        word.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Each test refuses something different: "1e999" is out of range, "50x" stops before its end,
    // and "inf" and "nan" parse but are not finite.
    if (fault != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A frequency word times 10^shift, rounded once from its decimal text ("0.014" GHz is exactly
// the double of 14000000 Hz), so that every unit gives the same frequency.
std::optional<double> scaled_number_of(std::string_view word, int shift) {
    const std::optional<double> plain = number_of(word);
    // Zero is zero in every unit, and a shift of 0 needs no second reading.
    if (!plain || shift == 0 || *plain == 0.0) {
        return plain;
    }
    std::string_view mantissa = word;
    long long exponent = 0;
    const std::size_t mark = word.find_first_of("eE");
    if (mark != std::string_view::npos) {
        mantissa = word.substr(0, mark);
        std::string_view exponent_text = word.substr(mark + 1);
        // The plus sign goes for the same reason as in number_of: "1e+3" is valid but its exponent
        // part would not parse as an integer.
        if (!exponent_text.empty() && exponent_text.front() == '+') {
            exponent_text.remove_prefix(1);
        }
        const auto read = std::from_chars(exponent_text.data(),
                                          exponent_text.data() + exponent_text.size(), exponent);
        // An exponent too large to handle as text falls back to multiplication, which can round
        // once more.
        if (read.ec != std::errc() || exponent > 100000 || exponent < -100000) {
            return *plain * std::pow(10.0, shift);
        }
    }
    // The shift is added to the exponent in the text: "1.5e3" in MHz becomes "1.5e9", and "0.014"
    // in GHz becomes "0.014e9".
    const std::string text = std::string(mantissa) + "e" + std::to_string(exponent + shift);
    const std::optional<double> scaled = number_of(text);
    // A value that is finite as written can overflow once scaled, such as "1e300" in GHz, and then
    // gives no number.
    return scaled ? scaled : std::nullopt;
}

// The port count in a name ending in .sNp (any case); 0 when it has none.
int ports_of_name(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return 0;
    }
    // "filter.S2P" gives 2 and "a.s12p" gives 12. At least one character must stand between the s
    // and the p, and all of them must be digits.
    const std::string extension = lowered(name.substr(dot + 1));
    if (extension.size() < 3 || extension.front() != 's' || extension.back() != 'p') {
        return 0;
    }
    int count = 0;
    const char* first = extension.data() + 1;
    const char* last = extension.data() + extension.size() - 1;
    const auto read = std::from_chars(first, last, count);
    return read.ec == std::errc() && read.ptr == last && count > 0 ? count : 0;
}

bool read_reference_value(reader& r, int line, std::string_view word, double& value) {
    const std::optional<double> number = number_of(word);
    // The negated comparison refuses zero and negative values; number_of has already refused NaN
    // and infinity.
    if (!number || !(*number > 0.0)) {
        return fail(r, line,
                    "the reference resistance " + shown(word) + " is not a positive number");
    }
    value = *number;
    return true;
}

// Reads the word at position at and matches it without regard to case. The position is a reference
// because R takes the word after it too, and the caller's loop must then skip that one.
bool read_option_word(reader& r, int line, const std::vector<std::string_view>& words,
                      std::size_t& at) {
    const std::string word = lowered(words[at]);
    static constexpr std::pair<std::string_view, int> units[] = {
        {"hz", 0}, {"khz", 3}, {"mhz", 6}, {"ghz", 9}};
    for (const auto& [name, shift] : units) {
        if (word == name) {
            r.frequency_shift = shift;
            return true;
        }
    }
    if (word == "s" || word == "y" || word == "z") {
        r.parameter = word == "s"   ? parameter_kind::s
                      : word == "y" ? parameter_kind::y
                                    : parameter_kind::z;
        return true;
    }
    if (word == "g" || word == "h") {
        return fail(r, line,
                    "hybrid (" + std::string(words[at]) +
                        ") parameters are not read; S, Y and Z are");
    }
    if (word == "ri" || word == "ma" || word == "db") {
        r.format = word == "ri"   ? pair_format::ri
                   : word == "ma" ? pair_format::ma
                                  : pair_format::db;
        return true;
    }
    if (word == "r") {
        if (at + 1 == words.size()) {
            return fail(r, line, "the option R has no resistance after it");
        }
        return read_reference_value(r, line, words[++at], r.option_reference);
    }
    // The test asks only whether a number follows the r. "R-5" therefore gets here and is refused
    // as not positive, while "Rx" falls through to the unknown word message.
    if (word.size() > 1 && word.front() == 'r' && number_of(word.substr(1))) { // "R50"
        return read_reference_value(r, line, words[at].substr(1), r.option_reference);
    }
    return fail(r, line,
                "the option line's word " + shown(words[at]) +
                    " is none of Hz kHz MHz GHz, S Y Z, RI MA DB, R and a resistance");
}

bool read_option_line(reader& r, int line, std::string_view text) {
    if (r.options_seen) {
        return true; // only the first option line counts
    }
    // Units and format are applied as each record is read, so a late option line could not reach
    // the records already converted.
    if (r.data_started) {
        return fail(r, line, "the option line comes after the data it describes");
    }
    r.options_seen = true;
    // Dropping the first character removes the #, so "#GHz" and "# GHz" read alike.
    const std::vector<std::string_view> words = words_of(text.substr(1));
    for (std::size_t at = 0; at < words.size(); ++at) {
        if (!read_option_word(r, line, words, at)) {
            return false;
        }
    }
    return true;
}

std::string port_count_text(int count) {
    return "a " + std::to_string(count) + "-port file is not read; 1-port and 2-port files are";
}

// The limit of two ports matters beyond the message: the reference array has two places and the
// matrices four.
bool set_ports(reader& r, int line, int count) {
    if (count != 1 && count != 2) {
        return fail(r, line, port_count_text(count));
    }
    r.ports = count;
    return true;
}

// What the keyword line [Name] argument says; false on a fault.
bool read_keyword_argument(reader& r, int line, const std::string& keyword,
                           std::string_view argument) {
    const std::vector<std::string_view> words = words_of(argument);
    const std::string first = words.empty() ? "" : lowered(words.front());
    // Accepts exactly one word that is an integer to its last character: "2" passes, while "2.0"
    // and "2 3" do not.
    const auto whole_number = [&](long long& value) {
        const auto read = std::from_chars(first.data(), first.data() + first.size(), value);
        return words.size() == 1 && read.ec == std::errc() &&
               read.ptr == first.data() + first.size();
    };
    if (keyword == "version") {
        // any_line is still false for the first keyword, because read_line sets it only after the
        // keyword has been handled.
        if (r.any_line) {
            return fail(r, line, "[Version] must come before everything else");
        }
        if (first != "2.0" && first != "2.1") {
            return fail(r, line,
                        "version " + shown(trimmed(argument)) + " is not read; 1.1 and 2.0 are");
        }
        r.version_2 = true;
        return true;
    }
    // From here on all keywords belong to version 2, so a version 1.1 file that uses one stops
    // here.
    if (!r.version_2) {
        return fail(r, line, shown("[" + keyword + "]") + " in a file without [Version] 2.0 first");
    }
    if (keyword == "number of ports") {
        long long count = 0;
        if (!whole_number(count) || count < 1) {
            return fail(r, line, "[Number of Ports] needs a positive whole number");
        }
        if (r.name_ports != 0 && count != r.name_ports) {
            return fail(r, line,
                        "[Number of Ports] " + std::to_string(count) +
                            " but the name's extension says " + std::to_string(r.name_ports));
        }
        // Clamped before the cast so that a count beyond int, such as 5000000000, cannot wrap
        // round to 1 or 2 and be accepted.
        return set_ports(r, line, static_cast<int>(std::min<long long>(count, 1'000'000)));
    }
    if (keyword == "two-port data order") {
        if (words.size() != 1 || (first != "12_21" && first != "21_12")) {
            return fail(r, line, "[Two-Port Data Order] is 12_21 or 21_12");
        }
        r.order_12_21 = first == "12_21";
        return true;
    }
    if (keyword == "number of frequencies") {
        long long count = 0;
        if (!whole_number(count) || count < 1) {
            return fail(r, line, "[Number of Frequencies] needs a positive whole number");
        }
        r.frequency_count = count;
        return true;
    }
    if (keyword == "matrix format") {
        if (first != "full" && first != "lower" && first != "upper") {
            return fail(r, line, "[Matrix Format] is Full, Lower or Upper");
        }
        r.matrix = first == "full"    ? matrix_format::full
                   : first == "lower" ? matrix_format::lower
                                      : matrix_format::upper;
        return true;
    }
    return fail(r, line, "unknown keyword " + shown("[" + keyword + "]"));
}

bool read_reference_words(reader& r, int line, const std::vector<std::string_view>& words);

// Checks what the data reader relies on later without asking: placed_pairs dereferences the data
// order, record_size needs the port count, and every port must have its reference.
bool begin_network_data(reader& r, int line) {
    if (r.ports == 0) {
        return fail(r, line, "[Network Data] before [Number of Ports]");
    }
    if (r.ports == 2 && !r.order_12_21) {
        return fail(r, line, "a 2-port needs [Two-Port Data Order] before [Network Data]");
    }
    if (!r.frequency_count) {
        return fail(r, line, "[Network Data] before [Number of Frequencies]");
    }
    if (r.reading_references) {
        return fail(r, line, "[Reference] has fewer resistances than the file has ports");
    }
    r.where = section::network_data;
    return true;
}

// Lowers the case and joins the words with single blanks, so "[ Number  OF Ports ]" matches
// "number of ports".
std::string keyword_name(std::string_view inside) {
    std::string name;
    for (std::string_view word : words_of(inside)) {
        if (!name.empty()) {
            name += ' ';
        }
        name += lowered(word);
    }
    return name;
}

bool read_keyword_line(reader& r, int line, std::string_view text) {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) {
        return fail(r, line, "a keyword without its closing ]");
    }
    const std::string keyword = keyword_name(text.substr(1, close - 1));
    const std::string_view argument = text.substr(close + 1);
    // Inside the information block only its end is looked for, so keywords quoted there have no
    // effect and are not entered as seen.
    if (r.where == section::information) {
        if (keyword == "end information") {
            r.where = section::header;
        }
        return true;
    }
    // Tested before the noise data check below, because [End] is the one keyword that may follow
    // noise data.
    if (r.version_2 && keyword == "end") {
        r.where = section::ended;
        return true;
    }
    if (r.where == section::noise_data) {
        return fail(r, line, shown("[" + keyword + "]") + " inside the noise data");
    }
    if (keyword != "begin information") {
        // Each keyword says its part once: a second [Number of Ports] after [Reference] would
        // leave a port without its reference.
        if (std::find(r.keywords_seen.begin(), r.keywords_seen.end(), keyword) !=
            r.keywords_seen.end()) {
            return fail(r, line, shown("[" + keyword + "]") + " comes a second time");
        }
        r.keywords_seen.push_back(keyword);
    }
    if (r.version_2 && keyword == "begin information") {
        r.where = section::information;
        return true;
    }
    // The resistances are counted against the number of ports, so that number has to be known
    // first.
    if (r.version_2 && keyword == "reference") {
        r.references = std::array<double, 2>{};
        r.references_read = 0;
        r.reading_references = true;
        return r.ports == 0 ? fail(r, line, "[Reference] before [Number of Ports]")
                            : read_reference_words(r, line, words_of(argument));
    }
    if (r.version_2 && keyword == "network data") {
        return begin_network_data(r, line);
    }
    if (r.version_2 && keyword == "noise data") {
        r.where = section::noise_data;
        return true;
    }
    if (r.where == section::network_data && r.version_2) {
        return fail(r, line, shown("[" + keyword + "]") + " inside the network data");
    }
    // In a file not yet marked version 2 every keyword arrives here, [Version] among them, as the
    // branches above require version_2.
    return read_keyword_argument(r, line, keyword, argument);
}

bool read_reference_words(reader& r, int line, const std::vector<std::string_view>& words) {
    for (std::string_view word : words) {
        // Checked before the write below: with at most two ports it also keeps the index inside
        // the two-place array.
        if (r.references_read == static_cast<std::size_t>(r.ports)) {
            return fail(r, line, "[Reference] has more resistances than the file has ports");
        }
        if (!read_reference_value(r, line, word, (*r.references)[r.references_read])) {
            return false;
        }
        ++r.references_read;
    }
    // Still true when ports remain without a value. read_line then sends the next line here, and
    // [Network Data] is refused until the list is full.
    r.reading_references = r.references_read < static_cast<std::size_t>(r.ports);
    return true;
}

// The pair of numbers as the complex value it stands for.
complex pair_value(pair_format format, double first, double second) {
    if (format == pair_format::ri) {
        return {first, second};
    }
    // Decibels are 20 log10 of the magnitude, so -20 dB gives 0.1.
    const double magnitude = format == pair_format::ma ? first : std::pow(10.0, first / 20.0);
    // Whole quarter turns exactly: an angle of 180 degrees is -magnitude, not a hair off the axis.
    const double turns = std::fmod(second, 360.0) / 90.0;
    if (turns == std::floor(turns)) {
        static constexpr double cosines[] = {1.0, 0.0, -1.0, 0.0};
        // Adding 4 keeps the index positive for negative angles. For -90 degrees turns is -1 and
        // quarter is 3: the cosine is entry 3, which is 0, and the sine is entry (3 + 3) % 4 = 2,
        // which is -1, so the result is -j times the magnitude.
        const auto quarter = static_cast<std::size_t>(std::lround(turns + 4.0)) % 4;
        return {magnitude * cosines[quarter], magnitude * cosines[(quarter + 3) % 4]};
    }
    return std::polar(magnitude, second * std::numbers::pi / 180.0);
}

using matrix = std::array<complex, 4>; // row by row: 11 12 21 22

// There is no test for a zero determinant here. The division then yields values that are not
// finite, which finish_record looks for and reports.
matrix inverse(const matrix& m) {
    const complex det = m[0] * m[3] - m[1] * m[2];
    return {m[3] / det, -m[1] / det, -m[2] / det, m[0] / det};
}

matrix product(const matrix& x, const matrix& y) {
    return {x[0] * y[0] + x[1] * y[2], x[0] * y[1] + x[1] * y[3], x[2] * y[0] + x[3] * y[2],
            x[2] * y[1] + x[3] * y[3]};
}

// S from normalised Z or Y: S = (z - 1)(z + 1)^-1, S = (1 - y)(1 + y)^-1.
matrix s_of_normalised(const matrix& n, int ports, parameter_kind parameter) {
    // 1 - y is -(y - 1), so one sign serves both forms. A load of 100 ohms on 50 has z = 2 and
    // gives 1 / 3; as an admittance y = 0.5 it gives -(-0.5) / 1.5, the same.
    const double sign = parameter == parameter_kind::z ? 1.0 : -1.0;
    if (ports == 1) {
        return {sign * (n[0] - 1.0) / (n[0] + 1.0), 0.0, 0.0, 0.0};
    }
    const matrix minus{sign * (n[0] - 1.0), sign * n[1], sign * n[2], sign * (n[3] - 1.0)};
    const matrix plus{n[0] + 1.0, n[1], n[2], n[3] + 1.0};
    return product(minus, inverse(plus));
}

matrix s_of(const reader& r, matrix n) {
    if (r.parameter == parameter_kind::s) {
        return n;
    }
    // Version 1.1 values come already normalised and skip this step. In version 2, 100 ohms on a
    // 50 ohm port is divided by sqrt(50 * 50) and becomes 2.
    if (r.version_2) { // ohms or siemens: normalised by sqrt(Ri Rj)
        const auto& ref = r.network.reference_ohms;
        const double sqrt_ref[] = {std::sqrt(ref[0]), std::sqrt(ref[1])};
        for (std::size_t i = 0; i < 4; ++i) {
            // The matrix is stored by rows, so i / 2 is the row and i % 2 the column: entry 1,
            // N12, uses R1 and R2.
            const double scale = sqrt_ref[i / 2] * sqrt_ref[i % 2];
            n[i] = r.parameter == parameter_kind::z ? n[i] / scale : n[i] * scale;
        }
    }
    return s_of_normalised(n, r.ports, r.parameter);
}

// The record's pairs in their places: N11 N12 N21 N22.
matrix placed_pairs(const reader& r) {
    std::vector<complex> pairs;
    for (std::size_t at = 1; at + 1 < r.record.size(); at += 2) {
        pairs.push_back(pair_value(r.format, r.record[at], r.record[at + 1]));
    }
    if (r.ports == 1) {
        return {pairs[0], 0.0, 0.0, 0.0};
    }
    if (r.matrix != matrix_format::full) { // N11 N21 N22 or N11 N12 N22 of a symmetric matrix
        // The middle pair serves for both N12 and N21, so lower and upper files need no separate
        // case.
        return {pairs[0], pairs[1], pairs[1], pairs[2]};
    }
    const bool order_12_21 = r.version_2 && *r.order_12_21;
    // Version 1.1 lists a 2-port as N11 N21 N12 N22, so the middle pairs change places to give row
    // order.
    return order_12_21 ? matrix{pairs[0], pairs[1], pairs[2], pairs[3]}
                       : matrix{pairs[0], pairs[2], pairs[1], pairs[3]};
}

// One frequency plus two numbers a pair: 1 pair gives 3, the 4 pairs of a full matrix 9, the 3
// pairs of a symmetric one 7.
std::size_t record_size(const reader& r) {
    if (r.ports == 1) {
        return 3;
    }
    return r.matrix == matrix_format::full ? 9 : 7;
}

bool finish_record(reader& r) {
    const matrix s = s_of(r, placed_pairs(r));
    // For S data a value can only have overflowed, as a huge dB figure does. For Y and Z it also
    // means that the conversion divided by zero.
    for (const complex& value : s) {
        if (!std::isfinite(value.real()) || !std::isfinite(value.imag())) {
            return fail(r, r.record_line,
                        r.parameter == parameter_kind::s
                            ? "a value at frequency " + r.record_frequency + " is out of range"
                            : "the data at frequency " + r.record_frequency +
                                  " has no S-parameters on the reference resistance");
        }
    }
    if (r.ports == 1 && !(std::abs(s[0]) <= 1.0 + passive_margin)) {
        return fail(r, r.record_line,
                    "|S11| is above 1 at frequency " + r.record_frequency +
                        ": no passive load reflects more than it receives");
    }
    r.network.frequencies_hz.push_back(r.record.front());
    // The network stores S11 S21 S12 S22, while the matrix here is by rows, so the middle two
    // change places.
    r.network.s.push_back({s[0], s[2], s[1], s[3]});
    r.previous_frequency = r.record_frequency;
    // An empty record is how read_data_line knows that the next number is a frequency. The numbers
    // must be cleared only after the frequency has been stored above.
    r.record.clear();
    return true;
}

std::string record_words(const reader& r) {
    const std::size_t pairs = (record_size(r) - 1) / 2;
    return std::to_string(record_size(r)) + " numbers (the frequency and " +
           (pairs == 1 ? "one pair)" : std::to_string(pairs) + " pairs)");
}

bool incomplete_record(reader& r) {
    return fail(r, r.record_line,
                "the data at frequency " + r.record_frequency + " has " +
                    std::to_string(r.record.size()) + " numbers; a " + std::to_string(r.ports) +
                    "-port's record has " + record_words(r));
}

// Everything before the first number of data must be known by then.
bool begin_data(reader& r, int line) {
    if (!r.version_2) {
        if (r.name_ports == 0) {
            return fail(r, 0,
                        "the name does not say the port count: a version 1.1 file is named "
                        ".s1p or .s2p, a version 2.0 file starts with [Version] 2.0");
        }
        if (!set_ports(r, 0, r.name_ports)) {
            return false;
        }
    } else if (r.where != section::network_data) {
        return fail(r, line, "data outside [Network Data]");
    }
    r.network.ports = r.ports;
    // Resistances from [Reference] take the place of the option line's R, which otherwise applies
    // to both ports.
    r.network.reference_ohms = r.references
                                   ? *r.references
                                   : std::array<double, 2>{r.option_reference, r.option_reference};
    if (r.ports == 1) {
        // A [Reference] list of a 1-port fills only the first place, so the second would stay 0
        // without this copy.
        r.network.reference_ohms[1] = r.network.reference_ohms[0];
    }
    r.data_started = true;
    return true;
}

// After network data up to 10 GHz, a line of five numbers starting at 2 GHz opens the noise data.
// A line of nine numbers there is a frequency that fails to rise.
bool starts_noise(const reader& r, double frequency, std::size_t words) {
    return !r.version_2 && r.ports == 2 && words == noise_line_numbers &&
           !r.network.frequencies_hz.empty() && frequency <= r.network.frequencies_hz.back();
}

bool start_record(reader& r, int line, std::string_view word, std::size_t line_words) {
    const std::optional<double> frequency = scaled_number_of(word, r.frequency_shift);
    if (!frequency) {
        return fail(r, line, shown(word) + " is not a number");
    }
    // This has to come before the rising-frequency check, which would refuse the first noise line.
    // The record stays empty, and the caller sees the changed section on its next word.
    if (starts_noise(r, *frequency, line_words)) {
        r.where = section::noise_data;
        return true;
    }
    if (*frequency < 0.0) {
        return fail(r, line, "frequency " + std::string(word) + " is negative");
    }
    // Frequencies must rise strictly, so a repeated one is refused as well. Zero is allowed as the
    // first.
    if (!r.network.frequencies_hz.empty() && !(*frequency > r.network.frequencies_hz.back())) {
        return fail(r, line,
                    "frequency " + std::string(word) + " is not above the one before, " +
                        r.previous_frequency);
    }
    // Only a 1-port must have its whole record on one line; the numbers of a 2-port may run on
    // over several.
    if (r.ports == 1 && line_words != record_size(r)) {
        return fail(r, line,
                    std::to_string(line_words) + " numbers; a 1-port's line has " +
                        record_words(r));
    }
    r.record.push_back(*frequency);
    r.record_frequency = word;
    r.record_line = line;
    return true;
}

// Feeds the line's words into the current record, which may have been started on an earlier line.
bool read_data_line(reader& r, int line, std::string_view text) {
    if (!r.data_started && !begin_data(r, line)) {
        return false;
    }
    const std::vector<std::string_view> words = words_of(text);
    for (std::size_t at = 0; at < words.size(); ++at) {
        const std::string_view word = words[at];
        // Noise figures are checked to be numbers and then dropped; nothing of them reaches the
        // network.
        if (r.where == section::noise_data) {
            if (!number_of(word)) {
                return fail(r, line, shown(word) + " is not a number");
            }
            continue;
        }
        if (r.record.empty()) {
            // The record filled up in the middle of this line. A new one may begin only at the
            // start of a line, so what is left over is a fault.
            if (at != 0) {
                return fail(r, line,
                            "more numbers than the record at frequency " + r.previous_frequency +
                                " has");
            }
            if (!start_record(r, line, word, words.size())) {
                return false;
            }
            continue;
        }
        const std::optional<double> number = number_of(word);
        if (!number) {
            return fail(r, line, shown(word) + " is not a number");
        }
        r.record.push_back(*number);
        if (r.record.size() == record_size(r) && !finish_record(r)) {
            return false;
        }
    }
    // Tested after the loop, so a word that is not a number is reported before a wrong count.
    if (r.where == section::noise_data && words.size() != noise_line_numbers) {
        return fail(r, line,
                    std::to_string(words.size()) +
                        " numbers; a line of noise data has 5 (the frequency, the "
                        "noise figure, a pair, the resistance)");
    }
    return true;
}

bool read_line(reader& r, int line, std::string_view raw) {
    // Everything from the first ! on is a comment. Without one find returns npos and substr keeps
    // the whole line.
    const std::string_view text = trimmed(raw.substr(0, raw.find('!')));
    if (text.empty() || r.where == section::ended) {
        return true;
    }
    if (text.front() == '[') {
        // A keyword cannot interrupt a record, so the missing numbers are reported here at the
        // line where the record began.
        if (!r.record.empty() && r.where == section::network_data) {
            return incomplete_record(r);
        }
        const bool ok = read_keyword_line(r, line, text);
        // Set after the call so that [Version] does not count itself as an earlier line.
        r.any_line = true;
        return ok;
    }
    r.any_line = true;
    if (r.where == section::information) {
        return true;
    }
    // Until every port has its resistance, each line is taken as more of them, option lines and
    // data included.
    if (r.reading_references) {
        return read_reference_words(r, line, words_of(text));
    }
    if (text.front() == '#') {
        return read_option_line(r, line, text);
    }
    return read_data_line(r, line, text);
}

bool finish_file(reader& r, int last_line) {
    if (!r.record.empty()) {
        return incomplete_record(r);
    }
    if (r.network.frequencies_hz.empty()) {
        // A file with an unsupported port count in its name and no data is told about the ports,
        // which says more than the lack of data.
        if (!r.data_started && !r.version_2 && r.name_ports != 0 &&
            !set_ports(r, 0, r.name_ports)) {
            return false;
        }
        return fail(r, 0, "no network data");
    }
    // The count is only checked once the end is reached, as the data is read without it.
    if (r.frequency_count &&
        static_cast<long long>(r.network.frequencies_hz.size()) != *r.frequency_count) {
        return fail(r, last_line,
                    "[Number of Frequencies] says " + std::to_string(*r.frequency_count) +
                        " but the data has " + std::to_string(r.network.frequencies_hz.size()));
    }
    return true;
}

} // namespace

// Reads the lines in order and stops at the first fault. The caller gets either an error or a
// network, never a half-read network beside an error.
touchstone_reading read_touchstone(std::string_view file_name, std::string_view bytes) {
    reader r;
    r.name_ports = ports_of_name(file_name);
    int line = 0;
    // Editors on some systems start a text file with a UTF-8 byte order mark.
    std::size_t at = bytes.substr(0, 3) == "\xef\xbb\xbf" ? 3 : 0;
    bool ok = true;
    while (ok && at < bytes.size()) {
        // A line ends at LF, CR LF or a lone CR.
        const std::size_t end = bytes.find_first_of("\r\n", at);
        // The last line may lack a line end; stop is then the end of the bytes and the loop
        // finishes.
        const std::size_t stop = end == std::string_view::npos ? bytes.size() : end;
        ok = read_line(r, ++line, bytes.substr(at, stop - at));
        at = stop;
        if (at < bytes.size()) {
            // CR LF is skipped as a pair; taken one by one, the two bytes would count as two lines
            // and put later line numbers out.
            at += bytes.compare(at, 2, "\r\n") == 0 ? 2 : 1;
        }
    }
    if (ok) {
        // The result can be ignored because a fault is already kept in r.error, which is read
        // next.
        finish_file(r, line);
    }
    touchstone_reading reading;
    reading.error = r.error;
    if (!r.error) {
        reading.network = std::move(r.network);
    }
    return reading;
}

std::string touchstone_error_text(std::string_view file_name, const touchstone_error& error) {
    std::string text(file_name);
    if (error.line > 0) {
        text += " line " + std::to_string(error.line);
    }
    return text + ": " + error.what;
}

} // namespace vellaro
