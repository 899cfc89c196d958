// The four labelled circuits inside the blue panel (the current viewport).
#pragma once

void draw_schematic();
