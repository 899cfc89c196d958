// The four matching networks, each described once: its name, its topology, its netlist name and,
// per part, the label, the kind and the place between the R1 terminal (source side) and the R2
// terminal (load side). The designs print their lines from it, and the check, the report and the
// netlists build their circuits from it.
#pragma once

#include <array>
#include <string_view>

namespace vellaro {

enum class part_kind { inductor, capacitor, wire };
enum class part_placement { series, shunt };

// The screen's units: inductances in microhenries, capacitances in picofarads, each printed with
// its letter after the number ("0.861u", "346.1p").
struct part_unit {
    char letter;          // 'u', 'p'
    int decimal_exponent; // -6, -12: the unit in henries or farads is 10 to this power
    double in_si;         // 1e-6, 1e-12
};
constexpr part_unit unit_of(part_kind kind) {
    return kind == part_kind::inductor ? part_unit{'u', -6, 1e-6} : part_unit{'p', -12, 1e-12};
}

struct part_description {
    std::string_view label; // L11, C12, ...: the letter is the kind, then network and place
    part_kind kind = part_kind::wire;
    part_placement placement = part_placement::series;
};

struct network_description {
    int number = 0;
    std::string_view name;                 // "pi", "tee", "series L", "series C"
    std::string_view topology;             // the parts in words, from the R1 terminal
    std::string_view netlist_name;         // file name of its SPICE netlist
    std::array<part_description, 3> parts; // from the R1 terminal to the R2 terminal
};

inline constexpr int network_count = 4;

// Network 4's two shunt parts sit side by side at the R2 terminal: in a ladder, two shunt places
// in a row are in parallel.
inline constexpr std::array<network_description, network_count> networks{{
    {1,
     "pi",
     "shunt C11, series L11, shunt C12",
     "network1_pi.cir",
     {{{"C11", part_kind::capacitor, part_placement::shunt},
       {"L11", part_kind::inductor, part_placement::series},
       {"C12", part_kind::capacitor, part_placement::shunt}}}},
    {2,
     "tee",
     "series L21, shunt C21, series L22",
     "network2_tee.cir",
     {{{"L21", part_kind::inductor, part_placement::series},
       {"C21", part_kind::capacitor, part_placement::shunt},
       {"L22", part_kind::inductor, part_placement::series}}}},
    {3,
     "series L",
     "series L31, series C31, shunt C32",
     "network3_series_l.cir",
     {{{"L31", part_kind::inductor, part_placement::series},
       {"C31", part_kind::capacitor, part_placement::series},
       {"C32", part_kind::capacitor, part_placement::shunt}}}},
    {4,
     "series C",
     "series C41, shunt C42 and L41",
     "network4_series_c.cir",
     {{{"C41", part_kind::capacitor, part_placement::series},
       {"C42", part_kind::capacitor, part_placement::shunt},
       {"L41", part_kind::inductor, part_placement::shunt}}}},
}};

inline const network_description& network_of(int number) {
    return networks[static_cast<std::size_t>(number - 1)];
}

} // namespace vellaro
