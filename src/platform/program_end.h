// How the platform ends a run from deep inside a call: it throws program_end with the exit
// status, and run_calculator turns it into its return value after restoring the display.
#pragma once

namespace vellaro {

struct program_end {
    int status = 0;
};

} // namespace vellaro
