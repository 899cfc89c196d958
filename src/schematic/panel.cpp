// The four matching circuits: pi and T on the top row (wire at y 30), the two L networks on the
// bottom row (wire at y 120). Junctions are read back from the current position after each chain
// of glyphs, so labels follow the glyph lengths rather than a second copy of the geometry.
#include "schematic/panel.h"

#include "platform/graphics.h"
#include "schematic/glyphs.h"

namespace vellaro {

namespace {

constexpr int wire_colour = 7;
constexpr int component_label_colour = 3;
constexpr int terminal_label_colour = 2;
constexpr int terminal_radius = 3;
constexpr int junction_radius = 2;

struct point {
    int x;
    int y;
};

point current_position() {
    return {getx(), gety()};
}

void label(point at, int dx, int dy, const char* text) {
    outtextxy(at.x + dx, at.y + dy, text);
}

// Junctions where the labels hang from.
struct junctions {
    point p1, p2, p3, p4, p5, p6;
};

void draw_pi_network(junctions& at) {
    circle(70, 30, terminal_radius);
    moveto(73, 30);
    linerel(17, 0);
    at.p1 = current_position();
    draw_shunt_capacitor_tap();
    linerel(10, 0);
    draw_inductor(direction_right);
    linerel(10, 0);
    at.p2 = current_position();
    draw_shunt_capacitor_tap();
    linerel(17, 0);
    circle(at.p2.x + 20, at.p2.y, terminal_radius);
}

void draw_tee_network(junctions& at) {
    circle(270, 30, terminal_radius);
    moveto(273, 30);
    linerel(5, 0);
    draw_inductor(direction_right);
    at.p3 = current_position();
    draw_shunt_capacitor_tap();
    draw_inductor(direction_right);
    linerel(5, 0);
    circle(at.p3.x + 52, at.p3.y, terminal_radius);
}

void draw_series_l_network(junctions& at) {
    circle(70, 120, terminal_radius);
    moveto(73, 120);
    draw_inductor(direction_right);
    draw_capacitor(direction_right);
    at.p4 = current_position();
    draw_shunt_capacitor_tap();
    linerel(13, 0);
    circle(at.p4.x + 16, at.p4.y, terminal_radius);
}

void draw_series_c_network(junctions& at) {
    circle(270, 120, terminal_radius);
    moveto(273, 120);
    draw_capacitor(direction_right);
    at.p5 = current_position();
    draw_shunt_capacitor_tap();
    linerel(30, 0);
    at.p6 = current_position();
    // The shunt inductor hangs from its own junction, like a capacitor tap.
    circle(at.p6.x, at.p6.y, junction_radius);
    draw_inductor(direction_down);
    draw_ground();
    moveto(at.p6.x, at.p6.y);
    linerel(24, 0);
    circle(at.p6.x + 27, at.p6.y, terminal_radius);
}

void draw_component_labels(const junctions& at) {
    label(at.p1, 22, 12, "L11");
    label(at.p1, 6, 28, "C11");
    label(at.p2, 6, 28, "C12");
    label(at.p3, 6, 28, "C21");
    label(at.p3, -32, 12, "L21");
    label(at.p3, 12, 12, "L22");
    label(at.p4, -76, 12, "L31");
    label(at.p4, -32, 12, "C31");
    label(at.p4, 6, 28, "C32");
    label(at.p5, -32, 12, "C41");
    label(at.p5, -28, 28, "C42");
    label(at.p6, 6, 28, "L41");
}

void draw_terminal_labels(const junctions& at) {
    label(at.p1, -48, 0, "R1=");
    label(at.p2, 28, 0, "=R2");
    label(at.p3, -80, 0, "R1=");
    label(at.p3, 60, 0, "=R2");
    label(at.p4, -120, 0, "R1=");
    label(at.p4, 24, 0, "=R2");
    label(at.p5, -76, 0, "R1=");
    label(at.p6, 36, 0, "=R2");
}

} // namespace

void draw_schematic() {
    settextjustify(left_text, center_text);
    setcolor(wire_colour);
    junctions at{};
    draw_pi_network(at);
    draw_tee_network(at);
    draw_series_l_network(at);
    draw_series_c_network(at);
    setcolor(component_label_colour);
    draw_component_labels(at);
    setcolor(terminal_label_colour);
    draw_terminal_labels(at);
    moveto(0, 0);
}

} // namespace vellaro
