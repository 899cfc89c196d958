// The four designs in bare float/double arithmetic, without the fault checks of src/calc: the
// baseline of the calculation, in the Google Benchmark and as a whole program.
#pragma once

#include <string>

namespace bare {

void design_pi_network(float f_mhz, float r1, float r2, float q_target, std::string& line);
void design_tee_network(float f_mhz, float r1, float r2, float q_target, std::string& line);
// Returns q_min, which network 4 takes.
float design_series_l_network(float f_mhz, float r1, float r2, float q_target, std::string& line);
void design_series_c_network(float f_mhz, float r1, float r2, float q_target, float q_min,
                             std::string& line);

} // namespace bare
