// Circuit symbols drawn from the graphics current position with the current colour.
// Two-terminal glyphs are 44 px long along their direction and leave the current position at
// their far end, so a circuit is a chain of calls joined by relative lines.
#pragma once

namespace vellaro {

// Direction codes: 1 right (+x), 2 down (+y), 3 left (-x), 4 up (-y).
inline constexpr int direction_right = 1;
inline constexpr int direction_down = 2;
inline constexpr int direction_left = 3;
inline constexpr int direction_up = 4;

void draw_inductor(int direction);
void draw_capacitor(int direction);
void draw_ground();
void draw_shunt_capacitor_tap();

} // namespace vellaro
