/*
 * Computes the parts of the pi network (number 1) and the tee network (number 2) from a frequency
 * in MHz, two end resistances and a wanted Q. In both, split_q_search divides the Q into q1 on the
 * r1 side and q2 on the r2 side. Part values then follow from these, and their sum is reported as
 * the Q reached.
 */
#include "calc/design_line.h"
#include "calc/designs.h"
#include "calc/searches.h"

namespace vellaro {

void design_pi_network(float f_mhz_in, float r1_in, float r2_in, float q_target_in,
                       network_design& design) {
    design.number = 1;
    const single f_mhz{f_mhz_in}, r1{r1_in}, r2{r2_in}, q_target{q_target_in};
    const split_q found = split_q_search(r1, r2, q_target);
    const single q2 = found.q2;
    const single q1 = found.q1;
    const single c11 = mega * q1 / two / pi / f_mhz / r1;
    const single c12 = mega * q2 / two / pi / f_mhz / r2;
    // Both sections step down to the same resistance, r1 / (q1 * q1 + 1), and their series
    // reactances add up in one inductor: r1 = 50, q1 = 3 and q2 = 2 give 5 ohms and 25 ohms.
    const single l11 = (q1 + q2) * r1 / (q1 * q1 + 1) / two / pi / f_mhz;
    start_line(design, 18);
    append_part(design, 1, l11);
    append_part(design, 0, c11);
    append_part(design, 2, c12);
    // The Q is the sum as reached, never stored.
    append_q(design, printed(q1 + q2));
}

void design_tee_network(float f_mhz_in, float r1_in, float r2_in, float q_target_in,
                        network_design& design) {
    design.number = 2;
    const single f_mhz{f_mhz_in}, r1{r1_in}, r2{r2_in}, q_target{q_target_in};
    // The resistances go in swapped, because here (q1 * q1 + 1) * r1 must match (q2 * q2 + 1) *
    // r2.
    const split_q found = split_q_search(r2, r1, q_target);
    const single q2 = found.q2;
    const single q1 = found.q1;
    const single x_l21 = r1 * q1;
    const single x_l22 = r2 * q2;
    const single x_c21 = (q1 * q1 + 1) * r1 / (q1 + q2);
    const single c21 = mega / two / pi / f_mhz / x_c21;
    const single l21 = x_l21 / two / pi / f_mhz;
    const single l22 = x_l22 / two / pi / f_mhz;
    start_line(design, 20);
    append_part(design, 1, c21);
    append_part(design, 0, l21);
    append_part(design, 2, l22);
    append_q(design, printed(q1 + q2));
}

} // namespace vellaro
