// --plot=FILE.png: return loss and transducer gain of the four networks over the sweep band, drawn
// with the program's own graphics operations and 16-colour palette into a 640 x 480 screen of its
// own (not the dialogue's), one colour per network, with F and the VSWR 2 line marked.
#pragma once

#include "app/report_networks.h"
#include "platform/core/screen.h"

#include <string>

// The picture of a report over a band, each network from its printed parts.
void draw_band_plot(const design_report& report, const sweep_band& band, screen_buffer& screen);

// Draws it and writes it as an indexed PNG, all or nothing; false with the reason in error.
[[nodiscard]] bool write_band_plot(const design_report& report, const sweep_band& band,
                                   const std::string& path, std::string& error);
