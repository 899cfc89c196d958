// The program: screen set-up, the dialogue, the four designs, the key wait, shutdown.
#pragma once

// Returns the exit status: 0 normal end, 1 input ended before all values, 3 arithmetic fault,
// 4 the run ended normally but the requested screenshot could not be written, 130 a break
// (Ctrl-C) in the window, 255 graphics surface not opened.
int run_calculator();
