#include "platform/core/display_choice.h"

namespace vellaro {

namespace {

// Drivers that open a window nobody can see.
bool driver_shows_nothing(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

std::string why_no_window(const display_facts& facts) {
    if (!facts.window_built) {
        return "this build of vellaro has no window (it was built without SDL2)";
    }
    std::string reason;
    if (!facts.x_display.empty()) {
        reason = "no X server answers at DISPLAY=" + std::string(facts.x_display);
    }
    if (!facts.wayland_display.empty()) {
        reason += reason.empty() ? "no" : " and no";
        reason +=
            " Wayland compositor answers at WAYLAND_DISPLAY=" + std::string(facts.wayland_display);
    }
    if (!reason.empty()) {
        return reason;
    }
    if (!facts.video_driver_asked.empty()) {
        return "the video driver '" + std::string(facts.video_driver_asked) +
               "' (SDL_VIDEODRIVER) opens no window";
    }
    return "no desktop to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)";
}

bool window_allowed(const display_facts& facts) {
    return facts.asked == display_kind::automatic || facts.asked == display_kind::window;
}

} // namespace

bool window_worth_trying(const display_facts& facts) {
    return window_allowed(facts) && facts.window_built &&
           (facts.window_is_whole_console || !facts.x_display.empty() ||
            !facts.wayland_display.empty() || !facts.video_driver_asked.empty());
}

bool window_is_visible(const display_facts& facts) {
    if (!facts.window_opened) {
        return false;
    }
    return !driver_shows_nothing(facts.video_driver) ||
           facts.video_driver == facts.video_driver_asked;
}

display_choice choose_display(const display_facts& facts) {
    display_choice choice;
    if (window_allowed(facts) && window_is_visible(facts)) {
        choice.place = display_place::window;
        choice.keys_from_window =
            facts.stdin_terminal || facts.window_keys_asked || facts.window_is_whole_console;
        // The window is then the console; the terminal it was started from stays clean.
        choice.console_to_stdout = !facts.stdout_terminal && !facts.window_is_whole_console;
        return choice;
    }
    if (facts.asked == display_kind::window) {
        choice.place = display_place::none;
        choice.reason = why_no_window(facts);
        return choice;
    }
    if (facts.asked == display_kind::plain ||
        (facts.stdout_terminal && !facts.terminal_addressable)) {
        // On a terminal at both ends the program edits the lines, so values typed ahead answer
        // their own prompts; else the terminal keeps its own line editing and echo.
        choice.place = display_place::plain;
        choice.lines_edited_here = facts.stdin_terminal && facts.stdout_terminal;
        return choice;
    }
    if (!facts.stdout_terminal) {
        // With only standard input a terminal (output to a pipe or file) the terminal keeps its
        // own line editing and echo.
        choice.place = display_place::text_stream;
        return choice;
    }
    choice.place = display_place::terminal;
    choice.console_to_stdout = false;
    choice.lines_edited_here = facts.stdin_terminal;
    return choice;
}

} // namespace vellaro
