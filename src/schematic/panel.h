// The four labelled circuits inside the blue panel (the current viewport).
#pragma once

namespace vellaro {

void draw_schematic();

} // namespace vellaro
