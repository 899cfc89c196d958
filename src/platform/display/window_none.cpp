// The window adapter of a build without SDL2: no window ever opens, so the automatic choice is
// the terminal and --display=window is the graphics error.
#include "platform/display/window_adapter.h"

namespace vellaro {

struct window_session {};

bool window_built() {
    return false;
}

bool window_is_whole_console() {
    return false;
}

window_attempt window_open() {
    return {};
}

void window_close(window_session*) {}

void window_present(window_session*, const screen_buffer&, const text_cursor&) {}

input_event window_next_event(window_session*, const screen_buffer&, const text_cursor&,
                              window_wait wait) {
    if (wait == window_wait::key) {
        return {input_kind::key, {}, 0};
    }
    return {input_kind::end_of_input, {}, 0};
}

} // namespace vellaro
