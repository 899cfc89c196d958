#include "platform/run_state.h"

#include <memory>

namespace {

std::unique_ptr<run_state> the_run;

} // namespace

run_state& current_run() {
    if (!the_run) {
        the_run = std::make_unique<run_state>();
    }
    return *the_run;
}

run_state& start_new_run() {
    if (the_run && the_run->display.window != nullptr) {
        window_close(the_run->display.window);
    }
    the_run = std::make_unique<run_state>();
    return *the_run;
}
