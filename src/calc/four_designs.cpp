/*
 * Runs the designs in turn and hands an arithmetic_fault back as a value; other exceptions pass
 * through.
 */
#include "calc/designs.h"

namespace vellaro {

design_run run_four_designs(float f_mhz, float r1, float r2, float q_target) {
    design_run run;
    run.designs.reserve(network_count);
    try {
        // The entry joins the list before its design runs, so a faulting network is the last one
        // there.
        design_pi_network(f_mhz, r1, r2, q_target, run.designs.emplace_back());
        design_tee_network(f_mhz, r1, r2, q_target, run.designs.emplace_back());
        // A fault in this call leaves q_min at 0.
        run.q_min = design_series_l_network(f_mhz, r1, r2, q_target, run.designs.emplace_back());
        design_series_c_network(f_mhz, r1, r2, q_target, run.q_min, run.designs.emplace_back());
    } catch (const arithmetic_fault& fault) {
        run.fault = fault;
    }
    return run;
}

} // namespace vellaro
