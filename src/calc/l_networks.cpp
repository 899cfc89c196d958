#include "calc/designs.h"
#include "calc/searches.h"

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
                              std::string& line) {
    const single f_mhz{f_mhz_in}, r1{r1_in}, r2{r2_in}, q_target{q_target_in};
    const single q_min = square_root(r2 / r1 - 1);
    int q_raised = q_target > q_min ? 1 : 0;
    // The effective Q in multiply-and-add form: q_target when raised, q_min otherwise.
    const single l31 = (q_raised * (q_target - q_min) + q_min) * r1 / two / pi / f_mhz;
    const single c32 = mega * q_min / two / pi / f_mhz / r2;
    // Written before C31 is computed: a fault there leaves this part of the line on the screen.
    append_formatted(line, "\x1b[22;10HL31=%.3fu     ", printed(l31));
    q_raised = q_target > q_min ? 1 : 0;
    if (q_raised == 1) {
        const single c31 = mega / two / pi / f_mhz / (q_target - q_min) / r1;
        append_formatted(line, "C31=%.1fp     C32=%.1fp     (Q=%.2f)", printed(c31), printed(c32),
                         printed(q_raised * (q_target - q_min) + q_min));
    } else {
        append_formatted(line, "through C31   C32=%.1fp     (Q=%.2f)", printed(c32),
                         printed(q_raised * (q_target - q_min) + q_min));
    }
    return q_min.value;
}

void design_series_c_network(float f_mhz_in, float r1_in, float r2_in, float q_target_in,
                             float q_min_in, std::string& line) {
    const single f_mhz{f_mhz_in}, r1{r1_in}, r2{r2_in}, q_target{q_target_in}, q_min{q_min_in};
    const shunt_q found = shunt_q_search(r1, r2, q_target, q_min);
    const single x_series = found.x_series;
    const single x_shunt = found.x_shunt;
    const single x_shunt_min = found.x_shunt_min;
    const single x_comp = x_shunt_min * x_shunt / (x_shunt_min - x_shunt);
    const single c42 = mega / x_comp / two / pi / f_mhz;
    const single c41 = mega / x_series / two / pi / f_mhz;
    const single l41 = x_shunt / two / pi / f_mhz;
    // The printed Q is the q4 reached, which may overshoot q_target.
    append_formatted(line, "\x1b[24;10HC41=%.1fp     C42=%.1fp     L41=%.3fu     (Q=%.2f)",
                     printed(c41), printed(c42), printed(l41), printed(found.q4));
}
