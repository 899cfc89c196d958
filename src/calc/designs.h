// The four matching networks. Each design fills a network_design: its result line's text and its
// place on the screen (the dialogue writes the escape sequences that put it there) and the parts
// as it printed them, in the places of the network's description (network_description.h).
// An arithmetic fault throws arithmetic_fault (arithmetic_fault.h); whatever the design had put
// into its line before the fault stays there, so the caller can still write it.
#pragma once

#include "calc/arithmetic_fault.h"
#include "calc/network_description.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vellaro {

// One part as a design made it.
struct designed_part {
    bool present = false;    // false: no part in this place ("through C31"), a wire
    float value = 0.0f;      // the stored single, in the screen's unit: microhenries, picofarads
    std::string text;        // the number as printed, without its unit letter: "0.861"
    double printed_si = 0.0; // the printed number in henries or farads: 0.861e-6
};

struct network_design {
    int number = 0;
    std::string line; // the text as the screen shows it: "L11=0.861u     C11=346.1p ..."
    // Where the line stands on the 80 x 30 text screen, counted from 1 (its row, its first
    // column); 0 while the design has not begun its line, as when it faults before.
    int row = 0;
    int column = 0;
    std::array<designed_part, 3> parts;             // in the places of network_of(number).parts
    std::array<std::size_t, 3> line_order{0, 1, 2}; // the places in the order the line shows them
    std::size_t places_written = 0;
    std::string q_text;     // "5.03" as printed in "(Q=5.03)"
    double q_reached = 0.0; // the Q as the formatter received it
    double q_printed = 0.0; // the printed Q as a number: 5.03
    bool complete = false;  // false: the design faulted while making the line
};

// Network 1, pi: shunt C11, series L11, shunt C12.
void design_pi_network(float f_mhz, float r1, float r2, float q_target, network_design& design);
// Network 2, T: series L21, shunt C21, series L22.
void design_tee_network(float f_mhz, float r1, float r2, float q_target, network_design& design);
// Network 3: series L31 and C31, shunt C32. Returns q_min for network 4.
float design_series_l_network(float f_mhz, float r1, float r2, float q_target,
                              network_design& design);
// Network 4: series C41, shunt C42 and L41.
void design_series_c_network(float f_mhz, float r1, float r2, float q_target, float q_min,
                             network_design& design);

// The four designs in the screen's order, network 1 to 4, network 3 handing its q_min to
// network 4. A fault stops the run where it occurs: the networks made so far stay, the faulting
// one with the part of its line it had made.
struct design_run {
    std::vector<network_design> designs; // those that started, in order
    std::optional<arithmetic_fault> fault;
    float q_min = 0.0f; // network 3's, when it was reached
};
design_run run_four_designs(float f_mhz, float r1, float r2, float q_target);

// The dialogue's one input test, r1 < r2 on the single-precision values. A NaN cannot be
// ordered: like every comparison of the calculation, it throws arithmetic_fault (Domain).
bool resistances_in_order(float r1, float r2);

} // namespace vellaro
