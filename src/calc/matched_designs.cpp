#include "calc/matched_designs.h"

#include "calc/designs.h"
#include "calc/numeric.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace vellaro {

namespace {

// Which way round the design is made: from the R1 terminal (its R1 side at the R1 terminal), or
// from the R2 terminal (an L network turned round).
enum class orientation { from_r1, from_r2 };

// Per network the places (of its description) whose parts touch the design's R1 side and R2
// side: they take the terminations' reactances. Network 4's shunt pair takes it in C42, the part
// that compensates the shunt inductor anyway.
struct touching_places {
    std::size_t r1_side;
    std::size_t r2_side;
};
constexpr std::array<touching_places, network_count> touching{{{0, 2}, {0, 2}, {0, 2}, {0, 1}}};

std::string number_text(double value) {
    std::string text;
    append_formatted(text, "%.4g", value);
    return text;
}

// The resistance a termination shows the part that touches it.
double resistance_for(const termination& z, part_placement placement) {
    return placement == part_placement::series ? z.resistance_ohms
                                               : parallel_form_of(z).resistance_ohms;
}

// The reactance (series place) or susceptance (shunt place) of a part at omega; 0 for none.
double immittance_of(part_kind kind, part_placement placement, double value, double omega) {
    if (value == 0.0) {
        return 0.0; // a series wire has no reactance, a shunt open no susceptance
    }
    const bool series = placement == part_placement::series;
    const bool inductor = kind == part_kind::inductor;
    if (series) {
        return inductor ? omega * value : -1.0 / (omega * value);
    }
    return inductor ? -1.0 / (omega * value) : omega * value;
}

// The part that has this reactance or susceptance: its kind follows the sign.
void build_from_immittance(built_part& part, double immittance, double omega) {
    part.present = immittance != 0.0;
    const bool series = part.placement == part_placement::series;
    if (!part.present) {
        part.kind = part.designed_kind;
        part.value = 0.0;
        return;
    }
    const bool inductive = series ? immittance > 0.0 : immittance < 0.0;
    part.kind = inductive ? part_kind::inductor : part_kind::capacitor;
    const double magnitude = std::abs(immittance);
    part.value = inductive == series ? magnitude / omega : 1.0 / (omega * magnitude);
}

// Takes the termination's reactance or susceptance out of the part touching it.
void absorb(built_part& part, const termination& z, double omega) {
    if (is_pure_resistance(z)) {
        return; // the design's own value, untouched
    }
    const bool series = part.placement == part_placement::series;
    const double own = series ? z.reactance_ohms : parallel_form_of(z).susceptance_siemens;
    build_from_immittance(part, immittance_of(part.kind, part.placement, part.value, omega) - own,
                          omega);
}

// The design is made in single precision: for a real pair that is the screen's match, to about
// 10^-7 times the network's Q. With a complex termination the two absorbing parts are in double
// anyway, and a few Newton steps on their reactances bring Zin to Z1* in double precision.
struct absorbing_pair {
    std::array<built_part, 3>& parts;
    std::array<std::size_t, 2> places;
    const match_inputs& inputs;
    double omega;
};

std::complex<double> mismatch_with(const absorbing_pair& pair,
                                   const std::array<double, 2>& values) {
    std::array<built_part, 3> trial = pair.parts;
    for (std::size_t k = 0; k < 2; ++k) {
        build_from_immittance(trial[pair.places[k]], values[k], pair.omega);
    }
    const std::array<ladder_part, 3> ladder = built_ladder(trial);
    return ladder_input_impedance(ladder, impedance_of(pair.inputs.z2),
                                  match_frequency_hz(pair.inputs)) -
           std::conj(impedance_of(pair.inputs.z1));
}

void polish_match(const absorbing_pair& pair) {
    std::array<double, 2> values{};
    for (std::size_t k = 0; k < 2; ++k) {
        const built_part& part = pair.parts[pair.places[k]];
        values[k] = immittance_of(part.kind, part.placement, part.value, pair.omega);
    }
    const double scale = std::abs(impedance_of(pair.inputs.z1));
    // Only a step that brings Zin closer is kept: the design's own parts are the fallback.
    std::array<double, 2> best = values;
    double best_error = std::abs(mismatch_with(pair, values));
    for (int step = 0; step < 4; ++step) {
        const std::complex<double> error = mismatch_with(pair, values);
        if (std::abs(error) < best_error) {
            best = values;
            best_error = std::abs(error);
        }
        if (!(std::abs(error) > 1e-14 * scale)) {
            break;
        }
        // The Jacobian by differences; each column is the change of Zin per unit of one value.
        std::array<std::complex<double>, 2> column;
        for (std::size_t k = 0; k < 2; ++k) {
            std::array<double, 2> moved = values;
            const double h = values[k] != 0.0 ? 1e-7 * std::abs(values[k]) : 1e-9;
            moved[k] += h;
            column[k] = (mismatch_with(pair, moved) - error) / h;
        }
        const double det =
            column[0].real() * column[1].imag() - column[1].real() * column[0].imag();
        if (!(std::abs(det) > 0.0) || !std::isfinite(det)) {
            break;
        }
        values[0] -= (error.real() * column[1].imag() - column[1].real() * error.imag()) / det;
        values[1] -= (column[0].real() * error.imag() - error.real() * column[0].imag()) / det;
    }
    if (std::abs(mismatch_with(pair, values)) < best_error) {
        best = values;
    }
    for (std::size_t k = 0; k < 2; ++k) {
        build_from_immittance(pair.parts[pair.places[k]], best[k], pair.omega);
    }
}

std::array<built_part, 3> parts_of(const network_design& design) {
    const network_description& network = network_of(design.number);
    std::array<built_part, 3> parts;
    for (std::size_t place = 0; place < parts.size(); ++place) {
        const part_description& described = network.parts[place];
        built_part& part = parts[place];
        part.label = described.label;
        part.placement = described.placement;
        part.designed_kind = part.kind = described.kind;
        const designed_part& made = design.parts[place];
        part.design_value = made.value;
        // In full single precision, as the search left it.
        part.value = made.present ? double(made.value) * unit_of(described.kind).in_si : 0.0;
        part.present = part.value != 0.0;
    }
    return parts;
}

struct design_sides {
    termination r1_side; // the termination at the design's R1 side
    termination r2_side;
    float r1 = 0.0f; // the resistances the design is made for
    float r2 = 0.0f;
};

design_sides sides_for(int number, orientation way, const match_inputs& inputs) {
    const network_description& network = network_of(number);
    const touching_places places = touching[static_cast<std::size_t>(number - 1)];
    design_sides sides;
    sides.r1_side = way == orientation::from_r1 ? inputs.z1 : inputs.z2;
    sides.r2_side = way == orientation::from_r1 ? inputs.z2 : inputs.z1;
    sides.r1 =
        static_cast<float>(resistance_for(sides.r1_side, network.parts[places.r1_side].placement));
    sides.r2 =
        static_cast<float>(resistance_for(sides.r2_side, network.parts[places.r2_side].placement));
    return sides;
}

bool usable_resistance(float r) {
    return r > 0.0f && std::isfinite(r);
}

// The screen's design of one network for the sides' resistances; network 4 takes its q_min from
// network 3's design of the same resistances, as on the screen.
network_design run_design(int number, const design_sides& sides, float f_mhz, float q_target) {
    network_design design;
    switch (number) {
    case 1:
        design_pi_network(f_mhz, sides.r1, sides.r2, q_target, design);
        break;
    case 2:
        design_tee_network(f_mhz, sides.r1, sides.r2, q_target, design);
        break;
    case 3:
        design_series_l_network(f_mhz, sides.r1, sides.r2, q_target, design);
        break;
    default: {
        network_design scratch;
        const float q_min = design_series_l_network(f_mhz, sides.r1, sides.r2, q_target, scratch);
        design_series_c_network(f_mhz, sides.r1, sides.r2, q_target, q_min, design);
    }
    }
    return design;
}

// The least Q the topology has for the design's resistances: the L networks' sqrt(R2 / R1 - 1),
// and the same for pi and tee with all of the ratio in one section.
double least_q(const design_sides& sides) {
    const double high = std::max(sides.r1, sides.r2), low = std::min(sides.r1, sides.r2);
    return std::sqrt(high / low - 1.0);
}

std::string q_note_for(const matched_network& network, const design_sides& sides,
                       const match_inputs& inputs) {
    const double asked = network.q_asked;
    const double own = std::max(termination_q(inputs.z1), termination_q(inputs.z2));
    if (own > asked) {
        return "a termination's own Q (|X| / R) is " + number_text(own) + ", above the Q asked for";
    }
    if (least_q(sides) > asked) {
        return "the least Q of this network for " + number_text(sides.r1) + " to " +
               number_text(sides.r2) + " ohm is " + number_text(least_q(sides));
    }
    // The searches overshoot on purpose; below the asked Q they stopped at their bound.
    if (network.q_reached < asked * (1.0 - 1e-3)) {
        return "the design's search ends at Q = " + number_text(network.q_reached);
    }
    return {};
}

void trace_path(matched_network& network, const match_inputs& inputs) {
    const std::array<ladder_part, 3> ladder = built_ladder(network.parts);
    const std::span<const ladder_part> parts(ladder);
    const double f_hz = match_frequency_hz(inputs);
    for (std::size_t after = 0; after < network.path.size(); ++after) {
        network.path[after] = ladder_input_impedance(parts.subspan(parts.size() - after),
                                                     impedance_of(inputs.z2), f_hz);
    }
}

// Which ways round an L network can be made, the natural one first: from R1 when R1's
// resistance is the smaller (the screen's case), from R2 when it is the larger.
std::optional<orientation> l_network_orientation(int number, const match_inputs& inputs) {
    const bool r1_first = inputs.z1.resistance_ohms <= inputs.z2.resistance_ohms;
    for (orientation way : r1_first ? std::array{orientation::from_r1, orientation::from_r2}
                                    : std::array{orientation::from_r2, orientation::from_r1}) {
        const design_sides sides = sides_for(number, way, inputs);
        if (sides.r1 < sides.r2) {
            return way;
        }
    }
    return std::nullopt;
}

std::string_view input_problem(const match_inputs& inputs) {
    if (!(inputs.f_mhz > 0.0f) || !std::isfinite(inputs.f_mhz)) {
        return "needs F above 0 (finite)";
    }
    if (!(inputs.q_target > 0.0f) || !std::isfinite(inputs.q_target)) {
        return "needs Q above 0 (finite)";
    }
    if (const std::string_view problem = termination_problem(inputs.z1); !problem.empty()) {
        return problem;
    }
    return termination_problem(inputs.z2);
}

// The design's parts with the terminations' reactances taken out of the parts touching them, in
// the ladder's order from the R1 terminal.
std::array<built_part, 3> built_parts(const network_design& design, const design_sides& sides,
                                      bool mirrored, const match_inputs& inputs) {
    std::array<built_part, 3> parts = parts_of(design);
    const touching_places places = touching[static_cast<std::size_t>(design.number - 1)];
    const double omega = 2.0 * std::numbers::pi * match_frequency_hz(inputs);
    absorb(parts[places.r1_side], sides.r1_side, omega);
    absorb(parts[places.r2_side], sides.r2_side, omega);
    std::array<std::size_t, 2> absorbing{places.r1_side, places.r2_side};
    if (mirrored) {
        std::reverse(parts.begin(), parts.end());
        absorbing = {2 - places.r1_side, 2 - places.r2_side};
    }
    if (!is_pure_resistance(inputs.z1) || !is_pure_resistance(inputs.z2)) {
        polish_match({parts, absorbing, inputs, omega});
    }
    return parts;
}

matched_network design_match(int number, const match_inputs& inputs) {
    matched_network network;
    network.number = number;
    network.q_asked = inputs.q_target;
    if (const std::string_view problem = input_problem(inputs); !problem.empty()) {
        network.reason = problem;
        return network;
    }
    orientation way = orientation::from_r1;
    if (number >= 3) {
        const std::optional<orientation> found = l_network_orientation(number, inputs);
        if (!found) {
            network.reason = "an L network cannot raise Q between equal resistances";
            return network;
        }
        way = *found;
    }
    const design_sides sides = sides_for(number, way, inputs);
    if (!usable_resistance(sides.r1) || !usable_resistance(sides.r2)) {
        network.reason = "a termination's resistance is beyond single precision in this network";
        return network;
    }
    network_design design;
    try {
        design = run_design(number, sides, inputs.f_mhz, inputs.q_target);
    } catch (const arithmetic_fault& fault) {
        network.status = match_status::fault;
        network.fault = fault;
        network.reason =
            std::string("the design's arithmetic fails (") + fault_kind_name(fault.kind) + ")";
        return network;
    }
    network.mirrored = way == orientation::from_r2;
    network.parts = built_parts(design, sides, network.mirrored, inputs);
    network.status = match_status::designed;
    network.q_reached =
        std::max({design.q_reached, termination_q(inputs.z1), termination_q(inputs.z2)});
    network.q_note = q_note_for(network, sides, inputs);
    trace_path(network, inputs);
    return network;
}

} // namespace

double match_frequency_hz(const match_inputs& inputs) {
    return double(inputs.f_mhz) * 1e6;
}

four_matches design_matches(const match_inputs& inputs) {
    four_matches matches;
    for (int number = 1; number <= network_count; ++number) {
        matches.networks[static_cast<std::size_t>(number - 1)] = design_match(number, inputs);
    }
    return matches;
}

std::array<ladder_part, 3> built_ladder(const std::array<built_part, 3>& parts) {
    std::array<ladder_part, 3> ladder;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const built_part& part = parts[i];
        ladder[i] = part.present ? ladder_part{part.kind, part.placement, part.value, 0.0}
                                 : ladder_part{part_kind::wire, part_placement::series, 0.0, 0.0};
    }
    return ladder;
}

std::array<ladder_part, 5> terminated_ladder(const std::array<built_part, 3>& parts,
                                             const termination_model& z1,
                                             const termination_model& z2) {
    const auto reactance_part = [](const termination_model& z) {
        return ladder_part{z.reactance_kind, part_placement::series, z.value, 0.0};
    };
    const std::array<ladder_part, 3> network = built_ladder(parts);
    return {reactance_part(z1), network[0], network[1], network[2], reactance_part(z2)};
}

} // namespace vellaro
