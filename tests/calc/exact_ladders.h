// The four exact designs (the parts in full single precision, as the searches left them) as
// ladders in henries and farads, for the tolerance tests.
#pragma once

#include "calc/designs.h"
#include "calc/network_check.h"

#include <array>
#include <optional>
#include <vector>

namespace vellaro {

inline std::vector<std::array<ladder_part, 3>> exact_ladders(float f_mhz, float r1, float r2,
                                                             float q) {
    std::vector<std::array<ladder_part, 3>> ladders;
    for (const network_design& design : run_four_designs(f_mhz, r1, r2, q).designs) {
        const network_description& network = network_of(design.number);
        std::array<std::optional<double>, 3> values;
        for (std::size_t place = 0; place < 3; ++place) {
            const designed_part& part = design.parts[place];
            if (part.present)
                values[place] = double(part.value) *
                                (network.parts[place].kind == part_kind::inductor ? 1e-6 : 1e-12);
        }
        ladders.push_back(network_ladder(network, values));
    }
    return ladders;
}

} // namespace vellaro
