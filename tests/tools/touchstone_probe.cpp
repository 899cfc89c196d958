// The Touchstone reader and writer from the shell, for the scripts that hold them against an
// independent reader (scikit-rf) and an independent model of a ladder:
//     touchstone_probe read FILE            every point: Hz, then S11 S21 S12 S22 (re im)
//     touchstone_probe ladder OUT.s2p OHMS START_HZ STOP_HZ POINTS PART...
//         PART is series|shunt:L|C:VALUE (henries, farads), from port 1 to port 2.
// Numbers are printed as the shortest text that reads back as the same double.
#include "calc/touchstone_reader.h"
#include "calc/touchstone_writer.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

using namespace vellaro;

namespace {

std::string text_of(double value) {
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, written.ptr);
}

int read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path << ": cannot be opened\n";
        return 1;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const touchstone_reading reading = read_touchstone(path.substr(path.rfind('/') + 1), bytes);
    if (reading.error) {
        std::cerr << touchstone_error_text(path, *reading.error) << '\n';
        return 2;
    }
    const touchstone_network& n = reading.network;
    std::cout << "ports " << n.ports << " reference " << text_of(n.reference_ohms[0]) << ' '
              << text_of(n.reference_ohms[1]) << '\n';
    for (std::size_t i = 0; i < n.s.size(); ++i) {
        std::cout << text_of(n.frequencies_hz[i]);
        for (auto value : {n.s[i].s11, n.s[i].s21, n.s[i].s12, n.s[i].s22}) {
            std::cout << ' ' << text_of(value.real()) << ' ' << text_of(value.imag());
        }
        std::cout << '\n';
    }
    return 0;
}

bool part_of(const std::string& word, ladder_part& part) {
    const std::size_t first = word.find(':'), second = word.find(':', first + 1);
    if (second == std::string::npos) {
        return false;
    }
    const std::string placement = word.substr(0, first), kind = word.substr(first + 1, 1);
    part.placement = placement == "shunt" ? part_placement::shunt : part_placement::series;
    part.kind = kind == "L" ? part_kind::inductor : part_kind::capacitor;
    part.value = std::stod(word.substr(second + 1));
    return placement == "series" || placement == "shunt";
}

int write_ladder(const std::vector<std::string>& words) {
    const double ohms = std::stod(words[3]), start = std::stod(words[4]),
                 stop = std::stod(words[5]);
    const int count = std::stoi(words[6]);
    std::vector<ladder_part> parts(words.size() - 7);
    for (std::size_t i = 7; i < words.size(); ++i) {
        if (!part_of(words[i], parts[i - 7])) {
            std::cerr << words[i] << ": not series|shunt:L|C:VALUE\n";
            return 2;
        }
    }
    std::vector<two_port_point> points;
    for (int i = 0; i < count; ++i) {
        const double f = count == 1 ? start : start + (stop - start) * i / (count - 1);
        points.push_back({f, ladder_s_parameters(parts, f, ohms, ohms)});
    }
    const std::vector<std::string> lines{"a ladder of the test scripts"};
    const auto text = touchstone_two_port_text({"touchstone_probe", lines}, ohms, points);
    std::ofstream out(words[2], std::ios::binary);
    if (!text || !(out << *text) || !out.flush()) {
        std::cerr << words[2] << ": not written\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv, argv + argc);
    if (words.size() == 3 && words[1] == "read") {
        return read_file(words[2]);
    }
    if (words.size() >= 7 && words[1] == "ladder") {
        return write_ladder(words);
    }
    std::cerr << "usage: touchstone_probe read FILE | ladder OUT OHMS START STOP POINTS PART...\n";
    return 2;
}
