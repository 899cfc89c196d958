#include "calc/searches.h"

namespace vellaro {

split_q split_q_search(single a, single b, single q_target) {
    split_q found;
    // Stage 1: the smallest q2 that the a/b ratio allows, in single-precision steps of 0.001.
    single q_step{0.0f};
    while (q_step < search_bound && 1 > (q_step * q_step + 1) * a / b) {
        step_q(q_step);
        ++found.stage1_steps;
    }
    single q2 = q_step;
    single q1;
    found.stage2_passes = growing_step_search(q2, [&] {
        q1 = square_root((q2 * q2 + 1) * a / b - 1);
        return q1 + q2 >= q_target;
    });
    // After a run to the bound q1 still belongs to the q2 before its last increase, as it stands.
    found.q2 = q2;
    found.q1 = q1;
    return found;
}

} // namespace vellaro
