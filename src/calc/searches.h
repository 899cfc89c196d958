// The searches of the designs, with what they found and how many passes they took: the split of
// the wanted Q between the two L sections of the pi and T networks, and network 4's search for
// its Q. Network 3 needs none. The pass counts are for the tests and the benchmarks.
#pragma once

#include "calc/numeric.h"

namespace vellaro {

struct split_q {
    single q2;
    single q1;
    int stage1_steps = 0;
    int stage2_passes = 0;
};

// Splits q_target between two L sections: q2 for the section at b, q1 for the one at a (network 1:
// a = r1, b = r2; network 2: a = r2, b = r1).
split_q split_q_search(single a, single b, single q_target);

struct shunt_q {
    single q4;
    single x_series;
    single x_shunt;
    single x_shunt_min;
    int passes = 0;
};

// Network 4: raises q4 from q_target until the shunt inductor's reactance falls below the plain L
// network's shunt reactance.
shunt_q shunt_q_search(single r1, single r2, single q_target, single q_min);

} // namespace vellaro
