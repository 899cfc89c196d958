// The four matching networks. Each design appends its result line (escape sequences included,
// exactly as the screen shows it) to `line`; run_calculator writes the text to the console.
// An arithmetic fault throws arithmetic_fault (arithmetic_fault.h); whatever the design had
// appended before the fault stays in `line`, so the caller can still write it.
#pragma once

#include <string>

// Network 1, pi: shunt C11, series L11, shunt C12.
void design_pi_network(float f_mhz, float r1, float r2, float q_target, std::string& line);
// Network 2, T: series L21, shunt C21, series L22.
void design_tee_network(float f_mhz, float r1, float r2, float q_target, std::string& line);
// Network 3: series L31 and C31, shunt C32. Returns q_min for network 4.
float design_series_l_network(float f_mhz, float r1, float r2, float q_target, std::string& line);
// Network 4: series C41, shunt C42 and L41.
void design_series_c_network(float f_mhz, float r1, float r2, float q_target, float q_min,
                             std::string& line);

// The dialogue's one input test, r1 < r2 on the single-precision values. A NaN cannot be
// ordered: like every comparison of the calculation, it throws arithmetic_fault (Domain).
bool resistances_in_order(float r1, float r2);
