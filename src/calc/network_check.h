// How well a built network matches: the network as a ladder of series and shunt parts between the
// R1 terminal (source side) and the R2 terminal (load side), its input impedance at one frequency,
// and the usual figures of the match seen from the source: reflection coefficient, return loss,
// VSWR.
//
// Values are in henries and farads. A zero-valued part is the circuit it tends to: a series
// inductor or shunt capacitor of zero vanishes, a series capacitor of zero is an open circuit, a
// shunt inductor of zero a short. Negative parts are taken at their value (the reactance changes
// sign), so the check of a design with negative parts is still the check of what it prints.
#pragma once

#include <array>
#include <complex>
#include <span>

enum class part_kind { inductor, capacitor, wire };
enum class part_placement { series, shunt };

struct ladder_part {
    part_kind kind = part_kind::wire;
    part_placement placement = part_placement::series;
    double value = 0.0; // H or F; unused for a wire
};

// The input impedance at the first part's terminal, the parts listed from the source side, the
// load resistance at the far end. Infinite real part when the network is an open circuit there.
std::complex<double> ladder_input_impedance(std::span<const ladder_part> parts, double load_ohms,
                                            double frequency_hz);

struct match_figures {
    std::complex<double> input_impedance;
    double reflection_magnitude = 0.0; // |Gamma|, Gamma = (Zin - R1) / (Zin + R1)
    double return_loss_db = 0.0;       // -20 log10 |Gamma|; +infinity for a perfect match
    double vswr = 1.0;                 // (1 + |Gamma|) / (1 - |Gamma|); +infinity at |Gamma| = 1
};

// The match of the ladder between a source of source_ohms and a load of load_ohms.
match_figures check_match(std::span<const ladder_part> parts, double source_ohms, double load_ohms,
                          double frequency_hz);

// The four topologies, parts from the R1 terminal to the R2 terminal.
// Network 1, pi: shunt C11, series L11, shunt C12.
std::array<ladder_part, 3> pi_ladder(double c11, double l11, double c12);
// Network 2, T: series L21, shunt C21, series L22.
std::array<ladder_part, 3> tee_ladder(double l21, double c21, double l22);
// Network 3: series L31, series C31, shunt C32. Without C31 ("through C31") that place is a wire.
std::array<ladder_part, 3> series_l_ladder(double l31, double c31, double c32);
std::array<ladder_part, 3> series_l_through_ladder(double l31, double c32);
// Network 4: series C41, then shunt C42 and shunt L41 side by side at the R2 terminal.
std::array<ladder_part, 3> series_c_ladder(double c41, double c42, double l41);
