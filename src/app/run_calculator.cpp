// The program: screen set-up, the dialogue that collects the four inputs, the four designs,
// the key wait and shutdown, strictly in sequence.
#include "app/run_calculator.h"

#include "calc/arithmetic_fault.h"
#include "calc/designs.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/program_end.h"
#include "schematic/panel.h"
#include "status/exit_status.h"

#include <string>

namespace vellaro {

namespace {

// The input stream ended before the dialogue had all four values.
struct input_ended {};

void read_value(float& value) {
    if (console_read_number(value) < 0) {
        throw input_ended{};
    }
}

void set_up_screen() {
    int driver = graphics_detect;
    int mode = 0;
    initgraph(&driver, &mode, "c:\\tc\\bgi");
    // The first graphics call after the open: when the open failed, it ends the run here.
    setcolor(8);
    console_write_line("        VELLARO (v3.0)");
    setfillstyle(1, 8);
    bar(200, 50, 639, 249); // the shadow, showing as a band right and below the panel
    setfillstyle(1, 1);
    bar(194, 45, 634, 244);
    setviewport(199, 49, 638, 248, 0);
    setcolor(7);
    draw_schematic();
}

void run_dialogue(dialogue_values& values) {
    console_write("\x1b[32m\x1b[7HFrequency(MHz) ? ");
    read_value(values.f_mhz);
    for (;;) {
        console_write("\n            R1 ? ");
        read_value(values.r1);
        console_write("\n            R2 ? ");
        read_value(values.r2);
        if (resistances_in_order(values.r1, values.r2)) {
            break;
        }
        // Back to row 7 so that the newline of the next prompt puts R1 on row 9 again.
        console_write_line("\x1b[33m\x1b[13HRemind  R1 < R2");
        console_write_line("\x1b[1;32m\x1b[7H");
    }
    // The spaces of the Q prompt cover the reminder on row 13.
    console_write("\x1b[0;32m");
    console_write("\n             Q ? ");
    read_value(values.q_target);
}

// A result line with the escape sequences that put it in its place; before network 1's line the
// cyan that all four are printed in (it stays in force). A design that faulted before its line
// began has nothing to show.
std::string placed_line(const network_design& design) {
    if (design.row == 0) {
        return design.line;
    }
    const std::string colour = design.number == 1 ? "\x1b[36m" : "";
    return colour + "\x1b[" + std::to_string(design.row) + ";" + std::to_string(design.column) +
           "H" + design.line;
}

// The four lines in the screen's order, a faulting design's part of its line included; then
// the fault, if any, ends the run. Standard output that refuses a line does not change the
// fault's status: the fault ranks first.
void run_designs(const dialogue_values& values) {
    const design_run run = run_four_designs(values.f_mhz, values.r1, values.r2, values.q_target);
    try {
        for (const network_design& design : run.designs) {
            console_write(placed_line(design));
        }
    } catch (const program_end&) {
        if (run.fault) {
            throw *run.fault;
        }
        throw;
    }
    if (run.fault) {
        throw *run.fault;
    }
}

int shut_down() {
    console_write_line("\x1b[33m\x1b[29HPress any key to exit");
    console_wait_key(); // end of input here ends the wait like a key
    console_write("\x1b[0m");
    closegraph();
    return status_normal_end;
}

} // namespace

int run_calculator(std::optional<dialogue_values>* values_read) {
    int status = status_normal_end;
    try {
        set_up_screen();
        dialogue_values values;
        run_dialogue(values);
        if (values_read != nullptr) {
            *values_read = values;
        }
        run_designs(values);
        status = shut_down();
    } catch (const input_ended&) {
        closegraph();
        console_error_write("vellaro: input ended before all values were given\n");
        console_error_flush();
        status = status_input_ended;
    } catch (const arithmetic_fault& fault) {
        console_error_write(fault_error_text(fault));
        closegraph();
        console_error_flush();
        status = status_arithmetic_fault;
    } catch (const program_end& end) {
        closegraph();
        console_error_flush();
        status = end.status;
    }
    if (status == status_normal_end && display_screenshot_failed()) {
        status = status_png_not_written;
    }
    return status;
}

} // namespace vellaro
