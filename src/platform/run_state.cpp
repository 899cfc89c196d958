#include "platform/run_state.h"

#include <memory>
#include <new>

namespace vellaro {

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
    if (!the_run) {
        the_run = std::make_unique<run_state>();
        return *the_run;
    }
    // The fresh run takes the old one's place in memory: a new allocation of the screen's 300 KB
    // for every run in memory (tests, fuzzing) would cost its page faults each time.
    the_run->~run_state();
    ::new (static_cast<void*>(the_run.get())) run_state();
    return *the_run;
}

} // namespace vellaro
