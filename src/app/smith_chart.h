// --smith=FILE.png: the four networks on a Smith chart, drawn with the program's own graphics
// operations and 16-colour palette into a 640 x 480 screen of its own, as the band plot is.
//
// The chart is an impedance chart normalised to the resistance of Z1, R0 = Re Z1: its centre is
// R0, so for a real Z1 the match is the centre; for a complex Z1 it is Z1* / R0. The grid has the
// circles of constant resistance and the arcs of constant reactance at 0.2, 0.5, 1, 2 and 5, the
// VSWR 1.5 and 2 circles, and arcs of constant Q (|X| / R), the Q asked for among them. On it: Z2,
// and for each network in its colour the path at F from Z2 through each part to the R1 terminal
// (each part's true arc, the point after it marked with its label), then the input impedance at
// the R1 terminal over the sweep band. The networks are the exact designs for the terminations,
// with the parts' losses when --qu gives them.
#pragma once

#include "app/picture_drawing.h"
#include "app/report_networks.h"
#include "app/smith_grid.h"
#include "calc/matched_designs.h"

#include <complex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct smith_chart_inputs {
    match_inputs match; // F, Z1, Z2, the Q asked for
    sweep_band band;    // the input impedance over it
    std::optional<part_quality> losses;
    // A measured load: Z2 over the band is the file's (the band inside its data), not the series
    // model of Z2 at F.
    const touchstone_network* measured_load = nullptr;
};

smith_chart_inputs smith_inputs_of(const design_report& report, const sweep_band& band);

// What the chart draws of one network, each impedance normalised to R0.
struct smith_network {
    int number = 0;
    bool drawn = false;
    std::string reason; // when not drawn: why
    struct arc {
        std::string_view label;
        std::vector<std::complex<double>> points; // from the impedance before the part to after it
    };
    std::vector<arc> arcs; // at F, from Z2 towards the R1 terminal, one per part that is there
    std::vector<std::complex<double>> band; // Zin at the R1 terminal over the sweep band
};

std::vector<smith_network> smith_networks(const smith_chart_inputs& inputs);

void draw_smith_chart(const smith_chart_inputs& inputs, screen_buffer& screen);

// Draws it and writes it as an indexed PNG, all or nothing; false with the reason in error.
[[nodiscard]] bool write_smith_chart(const smith_chart_inputs& inputs, const std::string& path,
                                     std::string& error);
