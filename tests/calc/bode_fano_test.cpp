#include "calc/bode_fano.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vellaro;

namespace {

// 10 +- j50 ohm at 100 MHz, Q_L = 5. By hand: over 95 to 105 MHz the series R-L allows
// ln(1 / Gamma) = pi R / (L dw) = pi / (Q_L B / F) = 2 pi; the series R-C allows
// pi R C w1 w2 / dw = (pi / Q_L) f1 f2 / (F B) = 0.2 pi 9.975. At VSWR 2 (ln 3) both hold a band of
// (F / Q_L) pi / ln 3 = 57.19 MHz, the R-C one with f1 f2 = F^2.
TEST(BodeFano, LimitsOfTheSeriesModelsMatchTheHandCalculation) {
    const double f = 100e6;
    const termination_model rl = series_model_of({10.0, 50.0}, f);
    const termination_model rc = series_model_of({10.0, -50.0}, f);
    EXPECT_NEAR(least_reflection_over_band(rl, 95e6, 105e6).least_reflection, std::exp(-2.0 * M_PI),
                1e-15);
    EXPECT_NEAR(least_reflection_over_band(rc, 95e6, 105e6).least_reflection,
                std::exp(-0.2 * M_PI * 9.975), 1e-15);
    EXPECT_EQ(least_reflection_over_band(rl, 95e6, 105e6).state, bode_fano_state::limited);

    for (const termination_model& model : {rl, rc}) {
        const bode_fano_band band = widest_band_at_vswr_2(model, f);
        EXPECT_EQ(band.state, bode_fano_state::limited);
        EXPECT_NEAR(band.width_hz, 20e6 * M_PI / std::log(3.0), 1e-3);
        EXPECT_NEAR(band.stop_hz - band.start_hz, band.width_hz, 1e-3);
        // The band found holds exactly VSWR 2 at the limit.
        EXPECT_NEAR(least_reflection_over_band(model, band.start_hz, band.stop_hz).least_reflection,
                    1.0 / 3.0, 1e-12);
    }
    EXPECT_NEAR(widest_band_at_vswr_2(rl, f).start_hz, f - 10e6 * M_PI / std::log(3.0), 1e-3);
    const bode_fano_band geometric = widest_band_at_vswr_2(rc, f);
    EXPECT_NEAR(geometric.start_hz * geometric.stop_hz / (f * f), 1.0, 1e-12);
}

TEST(BodeFano, APureResistanceHasNoLimit) {
    const termination_model r = series_model_of({50.0, 0.0}, 14e6);
    EXPECT_EQ(least_reflection_over_band(r, 7e6, 21e6).state, bode_fano_state::no_limit);
    EXPECT_EQ(least_reflection_over_band(r, 7e6, 21e6).least_reflection, 0.0);
    EXPECT_EQ(widest_band_at_vswr_2(r, 14e6).state, bode_fano_state::no_limit);
}

} // namespace
