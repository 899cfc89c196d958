#include "calc/part_arcs.h"

#include <span>

namespace vellaro {

ladder_part part_at_share(const ladder_part& part, double share) {
    // The part's impedance scales by `scale`: an inductance with it, a capacitance against it,
    // and the loss resistance (a share of the reactance) with it.
    const double scale = part.placement == part_placement::series ? share : 1.0 / share;
    ladder_part grown = part;
    grown.value = part.kind == part_kind::inductor ? part.value * scale : part.value / scale;
    grown.loss_ohms = part.loss_ohms * scale;
    return grown;
}

std::vector<std::complex<double>> part_arc(const ladder_part& part, std::complex<double> load,
                                           double frequency_hz, int points) {
    std::vector<std::complex<double>> arc{load};
    for (int i = 1; i <= points; ++i) {
        const ladder_part grown = part_at_share(part, double(i) / points);
        arc.push_back(
            ladder_input_impedance(std::span<const ladder_part>(&grown, 1), load, frequency_hz));
    }
    return arc;
}

} // namespace vellaro
