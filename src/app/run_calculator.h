// The program: screen set-up, the dialogue, the four designs, the key wait, shutdown.
#pragma once

#include <optional>

namespace vellaro {

struct dialogue_values {
    float f_mhz = 0.0f;
    float r1 = 0.0f;
    float r2 = 0.0f;
    float q_target = 0.0f;
};

// Returns the exit status: 0 normal end, 1 input ended before all values, 3 arithmetic fault,
// 4 the run ended normally but the requested screenshot could not be written, 130 a break
// (Ctrl-C) in the window, 255 graphics surface not opened.
// values_read, when given, receives the four values as soon as the dialogue has them all, before
// the designs run (the page shows the design report of the same values beside the screen).
int run_calculator(std::optional<dialogue_values>* values_read = nullptr);

} // namespace vellaro
