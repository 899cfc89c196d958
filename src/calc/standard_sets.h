// Standard parts for a network built from its exact design: each part rounded on its own to the
// nearest value of a series (on a logarithmic scale), and the best of all combinations of each
// part's two standard neighbours, judged at the frequencies the caller names (F alone, or a band
// the user asked for) by the worst return loss there.
#pragma once

#include "calc/matched_designs.h"
#include "calc/standard_values.h"
#include "calc/terminations.h"
#include "calc/touchstone_reader.h"

#include <array>
#include <span>
#include <string_view>

struct standard_set {
    std::string_view missing_label;  // a part with no standard value; empty when every part has one
    std::array<built_part, 3> parts; // the exact design's parts, each present one standard
};

// Each present part to its nearest standard value; parts not present stay out.
standard_set nearest_standard_set(const std::array<built_part, 3>& exact, e_series series);

struct best_standard_set {
    standard_set set;
    double worst_return_loss_db = 0.0; // over the frequencies judged at; -infinity: no figure
    int combinations_tried = 0;
};

// What the standard sets are judged on: the terminations (their series models or files), the
// frequencies (F alone, or the band the user named: never a display sweep nobody asked to judge
// by), and the parts' losses, their resistances taken at the design frequency.
struct standard_judgement {
    termination_model z1;
    termination_model z2;
    std::span<const double> frequencies_hz;
    double design_f_hz = 0.0;
    part_quality quality; // ideal parts unless set
    // A measured termination: its file's impedance at each frequency in place of the model.
    const touchstone_network* z1_measured = nullptr;
    const touchstone_network* z2_measured = nullptr;
};

// The combination with the highest worst return loss over the judged frequencies; of equals the
// first in a fixed order.
best_standard_set best_standard_set_of(const std::array<built_part, 3>& exact, e_series series,
                                       const standard_judgement& judged_on);
