// The program: screen set-up, the dialogue, the four designs, the key wait, shutdown.
#pragma once

// Returns the exit status: 0 normal end, 1 input ended before all values, 3 arithmetic fault,
// 255 graphics surface not opened.
int run_calculator();
