#include "calc/design_line.h"
#include "calc/designs.h"
#include "calc/searches.h"

namespace vellaro {

shunt_q shunt_q_search(single r1, single r2, single q_target, single q_min) {
    shunt_q found;
    single q4 = q_target;
    found.passes = growing_step_search(q4, [&] {
        found.x_series = r1 * q_min;
        found.x_shunt = r2 / q4;
        found.x_shunt_min = (r1 * r1 / found.x_series / found.x_series + 1) * found.x_series;
        // Strictly greater: equal reactances take one more pass.
        return found.x_shunt_min > found.x_shunt;
    });
    found.q4 = q4;
    return found;
}

float design_series_l_network(float f_mhz_in, float r1_in, float r2_in, float q_target_in,
                              network_design& design) {
    design.number = 3;
    const single f_mhz{f_mhz_in}, r1{r1_in}, r2{r2_in}, q_target{q_target_in};
    const single q_min = square_root(r2 / r1 - 1);
    int q_raised = q_target > q_min ? 1 : 0;
    // The effective Q in multiply-and-add form: q_target when raised, q_min otherwise.
    const single l31 = (q_raised * (q_target - q_min) + q_min) * r1 / two / pi / f_mhz;
    const single c32 = mega * q_min / two / pi / f_mhz / r2;
    // Written before C31 is computed: a fault there leaves this part of the line on the screen.
    start_line(design, 22);
    append_part(design, 0, l31);
    q_raised = q_target > q_min ? 1 : 0;
    if (q_raised == 1) {
        const single c31 = mega / two / pi / f_mhz / (q_target - q_min) / r1;
        append_part(design, 1, c31);
    } else {
        append_no_part(design, 1);
    }
    append_part(design, 2, c32);
    append_q(design, printed(q_raised * (q_target - q_min) + q_min));
    return q_min.value;
}

void design_series_c_network(float f_mhz_in, float r1_in, float r2_in, float q_target_in,
                             float q_min_in, network_design& design) {
    design.number = 4;
    const single f_mhz{f_mhz_in}, r1{r1_in}, r2{r2_in}, q_target{q_target_in}, q_min{q_min_in};
    const shunt_q found = shunt_q_search(r1, r2, q_target, q_min);
    const single x_series = found.x_series;
    const single x_shunt = found.x_shunt;
    const single x_shunt_min = found.x_shunt_min;
    const single x_comp = x_shunt_min * x_shunt / (x_shunt_min - x_shunt);
    const single c42 = mega / x_comp / two / pi / f_mhz;
    const single c41 = mega / x_series / two / pi / f_mhz;
    const single l41 = x_shunt / two / pi / f_mhz;
    start_line(design, 24);
    append_part(design, 0, c41);
    append_part(design, 1, c42);
    append_part(design, 2, l41);
    // The printed Q is the q4 reached, which may overshoot q_target.
    append_q(design, printed(found.q4));
}

} // namespace vellaro
