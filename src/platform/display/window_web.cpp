// The window adapter of the WebAssembly build: the page's canvas is the window.
//
// The page (web/vellaro_page.js) supplies the functions under Module.page: it shows a picture,
// places the text cursor over the canvas (never into its pixels), and hands over the keys typed
// or pasted into the page one at a time, each as its first code, as a terminal would send it.
// A key read waits (Asyncify) until the page has one, so the dialogue runs as on the desktop.
// The page is all the program has: no terminal, no standard input, and no end of input (closing
// the page ends the run).
#include "platform/display/window_adapter.h"

#include <emscripten.h>

#include <cstdint>
#include <vector>

namespace vellaro {

// clang-format off
EM_JS(void, page_show_screen, (const std::uint8_t* rgba, int width, int height), {
    Module.page.show_screen(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
// Row 0: no cursor.
EM_JS(void, page_show_cursor, (int row, int column), {
    Module.page.show_cursor(row, column);
});
// The final wait is the page's cue for the design report: the dialogue has its values.
EM_ASYNC_JS(int, page_next_key, (int final_wait), {
    return await Module.page.next_key(final_wait != 0);
});
// clang-format on

struct window_session {
    // The screen last presented: the run's own, which outlives the window. A run that ends
    // without waiting again (a fault after some result lines) drew after its last present, and
    // the page is to keep the frame a screenshot holds.
    const screen_buffer* screen = nullptr;
    std::uint64_t shown_generation = 0;
    bool shown_once = false;
    text_cursor shown_cursor;
    std::vector<std::uint8_t> rgba =
        std::vector<std::uint8_t>(static_cast<std::size_t>(screen_width) * screen_height * 4);
};

namespace {

void show_screen(window_session& session, const screen_buffer& screen) {
    screen_to_rgba(screen, session.rgba.data());
    page_show_screen(session.rgba.data(), screen_width, screen_height);
}

bool is_printable_latin1(int code) {
    return (code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF);
}

// The typed character as the line editor takes text: UTF-8.
std::string utf8_of_latin1(int code) {
    if (code < 0x80) {
        return std::string(1, static_cast<char>(code));
    }
    return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
}

input_event line_event(int code) {
    switch (code) {
    case key_code_enter:
        return {input_kind::enter, {}, 0};
    case key_code_backspace:
        return {input_kind::erase_character, {}, 0};
    case key_code_break:
        return {input_kind::interrupt, {}, 0};
    case key_code_tab:
        return {input_kind::text, "\t", 0};
    default:
        break;
    }
    if (is_printable_latin1(code)) {
        return {input_kind::text, utf8_of_latin1(code), 0};
    }
    return {input_kind::nothing, {}, 0}; // Escape, arrows, function keys
}

} // namespace

bool window_built() {
    return true;
}

bool window_is_whole_console() {
    return true;
}

window_attempt window_open() {
    return {new window_session, "canvas"};
}

void window_close(window_session* session) {
    if (session != nullptr) {
        if (session->screen != nullptr) {
            window_present(session, *session->screen, {});
        }
        page_show_cursor(0, 0);
        delete session;
    }
}

void window_present(window_session* session, const screen_buffer& screen,
                    const text_cursor& cursor) {
    if (session == nullptr) {
        return;
    }
    session->screen = &screen;
    if (!session->shown_once || screen.generation != session->shown_generation) {
        show_screen(*session, screen);
        session->shown_generation = screen.generation;
        session->shown_once = true;
    }
    if (cursor != session->shown_cursor) {
        page_show_cursor(cursor.visible ? cursor.row : 0, cursor.column);
        session->shown_cursor = cursor;
    }
}

input_event window_next_event(window_session* session, const screen_buffer& screen,
                              const text_cursor& cursor, window_wait wait) {
    window_present(session, screen, cursor);
    const int code = page_next_key(wait == window_wait::key ? 1 : 0);
    if (wait == window_wait::key) {
        return {input_kind::key, {}, code};
    }
    return line_event(code);
}

} // namespace vellaro
