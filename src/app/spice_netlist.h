// The text of a SPICE netlist for one matching network: an AC source of 1 V behind the source
// resistance R1, the network, the load R2. It sweeps around the working frequency, then analyses
// the working frequency alone and prints the input impedance seen at the R1 terminal as
// zin_real and zin_imag (ohms), with |Gamma|, so a batch run (ngspice -b) shows the match.
#pragma once

#include "calc/network_check.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vellaro {

struct netlist_part {
    std::string_view label; // L11, C12, ...: the element name, its letter the element type
    part_kind kind = part_kind::wire;
    part_placement placement = part_placement::series;
    std::string_view value; // SPICE value text, "0.861u", "346.1p"; unused for a wire
    std::string_view loss;  // its series loss resistance in ohms; empty for an ideal part
};

struct netlist_circuit {
    std::string_view title;              // first line of the file, one line
    std::span<const netlist_part> parts; // from the R1 terminal to the R2 terminal
    float source_ohms = 50.0f;
    // A complex source: its series reactance between R1 and the R1 terminal (node in), and that
    // reactance at F in ohms, so Gamma is the conjugate match's (Zin - Z1*) / (Zin + Z1).
    std::optional<netlist_part> source_reactance;
    double source_reactance_ohms = 0.0;
    float load_ohms = 50.0f;
    float f_mhz = 1.0f; // the working frequency, positive
};

std::string spice_netlist(const netlist_circuit& circuit);

} // namespace vellaro
