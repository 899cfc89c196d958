// --plot=FILE.png: return loss and transducer gain of the four networks over the sweep band, drawn
// with the program's own graphics operations and 16-colour palette into a 640 x 480 screen of its
// own (not the dialogue's), with F and the VSWR 2 line marked. Each network has its colour, its
// dashes and its mark, drawn at columns of its own, so that curves lying on each other all show.
// The axes fit the figures in steps of 1, 2 or 5 (return loss up to at most 40 dB, gain down to
// at most -60 dB); a curve beyond them stops at the panel's edge with an arrow there.
#pragma once

#include "app/report_networks.h"
#include "platform/core/screen.h"

#include <string>

namespace vellaro {

// The picture of a report over a band, each network from its exact design between the
// terminations' series models, or with --series from its best standard set.
void draw_band_plot(const design_report& report, const sweep_band& band, screen_buffer& screen);

// The picture's second title line: which parts, and their losses ("exact design, lossless").
std::string band_plot_parts_line(const design_report& report);

// Draws it and writes it as an indexed PNG, all or nothing; false with the reason in error.
[[nodiscard]] bool write_band_plot(const design_report& report, const sweep_band& band,
                                   const std::string& path, std::string& error);

} // namespace vellaro
