#include "calc/bode_fano.h"

#include <cmath>
#include <numbers>

namespace vellaro {

namespace {

constexpr double pi = std::numbers::pi;
// ln(1 / |Gamma|) at VSWR 2: |Gamma| = 1/3.
const double vswr_2_log = std::log(3.0);

} // namespace

bode_fano_reflection least_reflection_over_band(const termination_model& model, double start_hz,
                                                double stop_hz) {
    const double w1 = 2.0 * pi * start_hz, w2 = 2.0 * pi * stop_hz;
    const double r = model.resistance_ohms;
    switch (model.reactance_kind) {
    case part_kind::inductor:
        // ln(1 / Gamma) (w2 - w1) <= pi R / L
        return {bode_fano_state::limited, std::exp(-pi * r / (model.value * (w2 - w1)))};
    case part_kind::capacitor:
        // ln(1 / Gamma) (1 / w1 - 1 / w2) <= pi R C, the difference written without cancelling.
        return {bode_fano_state::limited, std::exp(-pi * r * model.value * w1 * w2 / (w2 - w1))};
    case part_kind::wire:
        break;
    }
    return {};
}

bode_fano_band widest_band_at_vswr_2(const termination_model& model, double f_hz) {
    const double w0 = 2.0 * pi * f_hz;
    const double r = model.resistance_ohms;
    bode_fano_band band;
    switch (model.reactance_kind) {
    case part_kind::inductor: {
        band.state = bode_fano_state::limited;
        band.width_hz = r / (model.value * vswr_2_log) / 2.0;
        // Centred on F; a band wider than 2 F starts at 0.
        band.start_hz = std::max(f_hz - band.width_hz / 2.0, 0.0);
        band.stop_hz = band.start_hz + band.width_hz;
        return band;
    }
    case part_kind::capacitor: {
        band.state = bode_fano_state::limited;
        // 1 / w1 - 1 / w2 = pi R C / ln 3 with w1 w2 = w0^2: w2 - w1 = w0^2 pi R C / ln 3.
        const double dw = w0 * w0 * pi * r * model.value / vswr_2_log;
        const double w1 = 2.0 * w0 * w0 / (dw + std::sqrt(dw * dw + 4.0 * w0 * w0));
        band.width_hz = dw / (2.0 * pi);
        band.start_hz = w1 / (2.0 * pi);
        band.stop_hz = band.start_hz + band.width_hz;
        return band;
    }
    case part_kind::wire:
        break;
    }
    return band;
}

} // namespace vellaro
