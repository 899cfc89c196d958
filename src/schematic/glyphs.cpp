// Circuit symbols as chains of relative lines and arcs from the current position.
#include "schematic/glyphs.h"

#include "platform/graphics.h"

#include <array>
#include <cstddef>

namespace vellaro {

namespace {

struct step {
    int dx;
    int dy;
};

// Unit step along a direction; any code that is not right, down or left runs upwards.
step along(int direction) {
    switch (direction) {
    case direction_right:
        return {1, 0};
    case direction_down:
        return {0, 1};
    case direction_left:
        return {-1, 0};
    default:
        return {0, -1};
    }
}

// Unit step across a direction, to the side the plates grow first.
step across(int direction) {
    switch (direction) {
    case direction_right:
        return {0, -1};
    case direction_down:
        return {-1, 0};
    case direction_left:
        return {0, 1};
    default:
        return {1, 0};
    }
}

// Start and end angles of the four loops of the coil. Each loop leaves out the sector on one side
// of the wire so the overlapping circles read as turns; the last one stays closed towards the lead.
struct arc_angles {
    int start;
    int end;
};

std::array<arc_angles, 4> coil_angles(int direction) {
    switch (direction) {
    case direction_right:
        return {{{319, 180}, {319, 221}, {319, 221}, {0, 221}}};
    case direction_down:
        return {{{229, 90}, {229, 131}, {229, 131}, {270, 131}}};
    case direction_left:
        return {{{139, 0}, {139, 41}, {139, 41}, {180, 41}}};
    default:
        return {{{49, 270}, {49, 311}, {49, 311}, {90, 311}}};
    }
}

void line_along(step unit, int length) {
    linerel(unit.dx * length, unit.dy * length);
}

// A 1 x 8 closed outline, starting and ending at its middle on the wire.
void draw_plate(step unit, step side) {
    linerel(side.dx * 4, side.dy * 4);
    linerel(unit.dx, unit.dy);
    linerel(-side.dx * 8, -side.dy * 8);
    linerel(-unit.dx, -unit.dy);
    linerel(side.dx * 4, side.dy * 4);
}

constexpr int coil_lead = 9;
constexpr int loop_radius = 4;
constexpr int coil_span = 26;
constexpr int capacitor_lead = 20;

} // namespace

void draw_inductor(int direction) {
    const step unit = along(direction);
    line_along(unit, coil_lead);
    const int x = getx();
    const int y = gety();
    const std::array<arc_angles, 4> angles = coil_angles(direction);
    const std::array<int, 4> centre_offsets = {4, 10, 16, 22};
    for (std::size_t loop = 0; loop < angles.size(); ++loop) {
        arc(x + unit.dx * centre_offsets[loop], y + unit.dy * centre_offsets[loop],
            angles[loop].start, angles[loop].end, loop_radius);
    }
    moveto(x + unit.dx * coil_span, y + unit.dy * coil_span);
    line_along(unit, coil_lead);
}

void draw_capacitor(int direction) {
    const step unit = along(direction);
    const step side = across(direction);
    line_along(unit, capacitor_lead);
    draw_plate(unit, side);
    moverel(unit.dx * 3, unit.dy * 3);
    draw_plate(unit, side);
    moverel(unit.dx, unit.dy);
    line_along(unit, capacitor_lead);
}

void draw_ground() {
    // Two-row bar centred on the wire, then three hatch strokes below it.
    linerel(4, 0);
    linerel(0, 1);
    linerel(-8, 0);
    linerel(0, -1);
    linerel(4, 0);
    moverel(-1, 1);
    linerel(-2, 4);
    moverel(2, 0);
    linerel(2, -4);
    moverel(2, 0);
    linerel(-2, 4);
    moverel(-1, -5);
}

void draw_shunt_capacitor_tap() {
    const int x = getx();
    const int y = gety();
    circle(x, y, 2);
    draw_capacitor(direction_down);
    draw_ground();
    moveto(x, y);
}

} // namespace vellaro
