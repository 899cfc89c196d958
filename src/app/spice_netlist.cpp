#include "app/spice_netlist.h"

#include "app/number_text.h"

#include <array>
#include <charconv>

namespace vellaro {

namespace {

// A factor applied to the decimal the user wrote rather than to its binary neighbour, so that
// 0.9 of 1.8 MHz is 1.62 MHz and not 1.6199999 MHz.
float scaled(float value, double factor) {
    const std::string decimal = float_text(value);
    double exact = 0.0;
    std::from_chars(decimal.data(), decimal.data() + decimal.size(), exact);
    return static_cast<float>(exact * factor);
}

// A frequency in SPICE's megahertz suffix: 14meg.
std::string megahertz_text(float f_mhz) {
    return float_text(f_mhz) + "meg";
}

// A part between two nodes; with a loss, its resistance in series on the far side of a node of
// its own (L11 in x_L11 ..., RL11 x_L11 n1 ...).
std::string element_line(const netlist_part& part, const std::string& from, const std::string& to) {
    if (part.loss.empty()) {
        return std::string(part.label) + " " + from + " " + to + " " + std::string(part.value) +
               "\n";
    }
    const std::string middle = "x_" + std::string(part.label);
    return std::string(part.label) + " " + from + " " + middle + " " + std::string(part.value) +
           "\nR" + std::string(part.label) + " " + middle + " " + to + " " +
           std::string(part.loss) + "\n";
}

// The parts as elements: a series part leads on to a new node, a shunt part goes to ground.
// Returns the elements and, in last_node, the node where the load goes (the R2 terminal).
std::string network_elements(std::span<const netlist_part> parts, std::string& last_node) {
    std::string elements;
    std::string node = "in";
    int next_node = 1;
    for (const netlist_part& part : parts) {
        if (part.kind == part_kind::wire) {
            continue; // a series wire joins its two nodes: nothing to place
        }
        if (part.placement == part_placement::shunt) {
            elements += element_line(part, node, "0");
            continue;
        }
        std::string to = "n";
        to += std::to_string(next_node++);
        elements += element_line(part, node, to);
        node = to;
    }
    last_node = node;
    return elements;
}

} // namespace

std::string spice_netlist(const netlist_circuit& circuit) {
    const std::string r1 = float_text(circuit.source_ohms);
    const std::string f = megahertz_text(circuit.f_mhz);
    std::string load_node;
    const std::string elements = network_elements(circuit.parts, load_node);

    std::string text = std::string(circuit.title) + "\n";
    text += "* Source: 1 V AC behind R1 = " + r1 +
            " ohm; load R2 = " + float_text(circuit.load_ohms) + " ohm; working frequency " +
            float_text(circuit.f_mhz) + " MHz.\n";
    text += "* Zin is the impedance seen at node in, the R1 terminal of the network.\n";
    if (circuit.source_reactance) {
        text += "* Z1 is R1 in series with " + std::string(circuit.source_reactance->label) +
                ", its reactance at F: gamma_mag is |Zin - Z1*| / |Zin + Z1|.\n";
    }
    text += "V1 source 0 DC 0 AC 1\n";
    // The current into the network is the current through R1.
    std::string current = "((v(source) - v(in)) / " + r1 + ")";
    std::string z1_conjugate = r1;
    std::string z1 = r1;
    if (circuit.source_reactance) {
        text += "R1 source s1 " + r1 + "\n";
        text += element_line(*circuit.source_reactance, "s1", "in");
        current = "((v(source) - v(s1)) / " + r1 + ")";
        const std::string x = double_text(circuit.source_reactance_ohms);
        z1_conjugate = "(" + r1 + " - j(" + x + "))";
        z1 = "(" + r1 + " + j(" + x + "))";
    } else {
        text += "R1 source in " + r1 + "\n";
    }
    text += elements;
    text += "R2 " + load_node + " 0 " + float_text(circuit.load_ohms) + "\n";
    text += ".control\n";
    text += "set numdgt=10\n";
    const std::string measure =
        "let zin = v(in) / " + current + "\n" + "let gamma_mag = mag((zin - " + z1_conjugate +
        ") / (zin + " + z1 + "))\n" + "let zin_real = real(zin)\n" + "let zin_imag = imag(zin)\n";
    text += "* Around the working frequency: +-10 % in 2 % steps.\n";
    text += "ac lin 11 " + megahertz_text(scaled(circuit.f_mhz, 0.9)) + " " +
            megahertz_text(scaled(circuit.f_mhz, 1.1)) + "\n";
    text += measure;
    text += "print frequency zin_real zin_imag gamma_mag\n";
    text += "* At the working frequency.\n";
    text += "ac lin 1 " + f + " " + f + "\n";
    text += measure;
    text += "print zin_real zin_imag gamma_mag\n";
    text += "quit\n";
    text += ".endc\n";
    text += ".end\n";
    return text;
}

} // namespace vellaro
