// The window adapter: an SDL2 window that shows the screen model and is the keyboard.
//
// The screen is shown at the largest whole scale that fits the desktop, with square pixels
// (nearest neighbour) and black bars when the window is resized to another shape. Nothing is
// drawn here except the text cursor, which lives over the picture and never in the screen model,
// so a screenshot of the model shows what the program drew and nothing of the window.
//
// Presenting is lazy: the texture is uploaded only when the screen's generation moved, and the
// window is redrawn only for a new picture, a moved cursor, or an expose/resize from the desktop.
#include "platform/display/window_adapter.h"

#include "platform/core/console_cells.h"
#include "platform/os/quiet_stderr.h"
#include "platform/os/terminal.h"
#include "status/exit_status.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <csetjmp>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vellaro {

struct window_session {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<std::uint32_t> texture_pixels;
    bool picture_uploaded = false;
    std::uint64_t uploaded_generation = 0;
    text_cursor cursor_on_window;
    bool shown = false;
    // The close button ends the input for good: no later read waits again.
    bool close_requested = false;
    // The connection to the display is gone: no SDL call may touch it again.
    bool display_lost = false;
};

namespace {

constexpr char window_title[] = "VELLARO (v3.0)";
// The underline cursor of a VGA text cell: its two bottom scan lines.
constexpr int cursor_first_scan_line = 14;
constexpr int cursor_colour = 7;

// The first code of a key that has no character (function keys, arrows, Home ...).
constexpr int extended_key_code = 0;

// The X window of ours, and whether another program destroyed it (`xdotool windowclose`, a
// window manager's kill): Xlib's error handler, which has no session, sets it. XSync on SDL's
// connection hands the errors of our last requests to that handler while it is still ours.
Window x_window = 0;
bool x_window_destroyed = false;
Display* x_display = nullptr;
int (*x_sync)(Display*, Bool) = nullptr;

// The largest whole factor whose picture fits the desktop's usable area; 1 when nothing fits.
int whole_scale_factor() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 1;
    }
    return std::max(1, std::min(usable.w / screen_width, usable.h / screen_height));
}

void release_window(window_session* session) {
    if (session->texture != nullptr) {
        SDL_DestroyTexture(session->texture);
    }
    if (session->renderer != nullptr) {
        SDL_DestroyRenderer(session->renderer);
    }
    if (session->window != nullptr) {
        SDL_DestroyWindow(session->window);
    }
    delete session;
    // SDL gives Xlib its default error handler back as it quits, which would end the program on
    // an error still on its way (a request on a window another program destroyed).
    if (x_sync != nullptr) {
        x_sync(x_display, False);
    }
    x_sync = nullptr;
    x_display = nullptr;
    x_window = 0;
    SDL_Quit();
}

bool create_renderer(window_session& session) {
    // One 640 x 480 picture, presented only when it changed: the software renderer does that in
    // a millisecond, and it spares the GPU driver's start-up (a fifth of a second) and its memory
    // (some 90 MiB). SDL_RENDER_DRIVER in the environment still picks another.
    session.renderer = SDL_CreateRenderer(session.window, -1, SDL_RENDERER_SOFTWARE);
    if (session.renderer == nullptr) {
        session.renderer = SDL_CreateRenderer(session.window, -1, 0);
    }
    if (session.renderer == nullptr) {
        return false;
    }
    // Letterboxed at whole factors, so every screen pixel stays a square of window pixels.
    SDL_RenderSetLogicalSize(session.renderer, screen_width, screen_height);
    SDL_RenderSetIntegerScale(session.renderer, SDL_TRUE);
    session.texture = SDL_CreateTexture(session.renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, screen_width, screen_height);
    return session.texture != nullptr;
}

void upload_screen(window_session& session, const screen_buffer& screen) {
    for (std::size_t i = 0; i < screen.pixels.size(); ++i) {
        session.texture_pixels[i] = 0xFF000000u | vga_palette[screen.pixels[i] & 0x0Fu];
    }
    SDL_UpdateTexture(session.texture, nullptr, session.texture_pixels.data(),
                      screen_width * static_cast<int>(sizeof(std::uint32_t)));
    session.uploaded_generation = screen.generation;
    session.picture_uploaded = true;
}

void draw_cursor(SDL_Renderer* renderer, const text_cursor& cursor) {
    if (!cursor.visible) {
        return;
    }
    const std::uint32_t rgb = vga_palette[cursor_colour];
    SDL_SetRenderDrawColor(renderer, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 0xFF);
    SDL_Rect underline{(cursor.column - 1) * cell_width,
                       (cursor.row - 1) * cell_height + cursor_first_scan_line, cell_width,
                       cell_height - cursor_first_scan_line};
    SDL_RenderFillRect(renderer, &underline);
}

void redraw_window(window_session& session, const screen_buffer& screen,
                   const text_cursor& cursor) {
    if (!session.picture_uploaded) {
        upload_screen(session, screen);
    }
    session.cursor_on_window = cursor;
    SDL_SetRenderDrawColor(session.renderer, 0, 0, 0, 0xFF);
    SDL_RenderClear(session.renderer);
    SDL_RenderCopy(session.renderer, session.texture, nullptr, nullptr);
    draw_cursor(session.renderer, cursor);
    SDL_RenderPresent(session.renderer);
}

bool is_close_event(const SDL_Event& event) {
    return event.type == SDL_QUIT ||
           (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

bool asks_for_redraw(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) {
        return false;
    }
    switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
        return true;
    default:
        return false;
    }
}

bool control_held(const SDL_Keysym& key) {
    return (key.mod & KMOD_CTRL) != 0 && (key.mod & (KMOD_ALT | KMOD_GUI)) == 0;
}

// The first Latin-1 code of UTF-8 text, or -1 when it starts with no such character.
int first_latin1_code(std::string_view utf8) {
    if (utf8.empty()) {
        return -1;
    }
    const auto lead = static_cast<unsigned char>(utf8[0]);
    if (lead < 0x80) {
        return lead;
    }
    if ((lead & 0xE0) == 0xC0 && utf8.size() > 1) {
        const int code = ((lead & 0x1F) << 6) | (static_cast<unsigned char>(utf8[1]) & 0x3F);
        return code <= 0xFF ? code : -1;
    }
    return -1;
}

// The key's first code as the keyboard buffer holds it: its character (shifted, or a control
// code with Ctrl), or 0 for a key that has none.
int key_first_code(const SDL_Keysym& key, std::string_view text_of_key) {
    const SDL_Keycode sym = key.sym;
    if (control_held(key) && sym >= SDLK_a && sym <= SDLK_z) {
        return sym - SDLK_a + 1;
    }
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return key_code_enter;
    case SDLK_BACKSPACE:
        return key_code_backspace;
    case SDLK_TAB:
        return key_code_tab;
    case SDLK_ESCAPE:
        return key_code_escape;
    default:
        break;
    }
    if (const int code = first_latin1_code(text_of_key); code >= 0x20) {
        return code;
    }
    if (sym >= 0x20 && sym < 0x7F) {
        return static_cast<int>(sym);
    }
    return extended_key_code;
}

bool is_modifier_key(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
        return true;
    default:
        return false;
    }
}

// The text a key press produced, if the desktop delivered it right behind the key.
std::string take_text_of_key() {
    SDL_PumpEvents();
    SDL_Event next{};
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_TEXTINPUT) {
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        return next.text.text;
    }
    return {};
}

// A paste types the text of the clipboard (Ctrl-V, Shift-Insert) or of the primary selection
// (the middle button), as a terminal's paste would.
input_event pasted(char* text) {
    input_event event{input_kind::text, text != nullptr ? text : "", 0};
    SDL_free(text);
    return event;
}

bool is_paste_key(const SDL_Keysym& key) {
    return (control_held(key) && key.sym == SDLK_v) ||
           ((key.mod & KMOD_SHIFT) != 0 && key.sym == SDLK_INSERT);
}

input_event line_key_event(const SDL_Keysym& key) {
    if (control_held(key)) {
        switch (key.sym) {
        case SDLK_c:
            return {input_kind::interrupt, {}, 0};
        case SDLK_u:
            return {input_kind::erase_line, {}, 0};
        case SDLK_w:
            return {input_kind::erase_word, {}, 0};
        default:
            break;
        }
    }
    if (is_paste_key(key)) {
        return pasted(SDL_GetClipboardText());
    }
    switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return {input_kind::enter, {}, 0};
    case SDLK_BACKSPACE:
        return {input_kind::erase_character, {}, 0};
    case SDLK_TAB:
        return {input_kind::text, "\t", 0};
    default:
        return {};
    }
}

input_event line_event(const SDL_Event& event) {
    if (event.type == SDL_TEXTINPUT) {
        return {input_kind::text, event.text.text, 0};
    }
    if (event.type == SDL_KEYDOWN) {
        return line_key_event(event.key.keysym);
    }
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_MIDDLE) {
        return pasted(SDL_GetPrimarySelectionText());
    }
    return {};
}

void ignore_log(void*, int, SDL_LogPriority, const char*) {}

// Every X error is ours to judge: Xlib's default handler prints six lines and ends the program
// with status 1. A request on our window once it is gone (SDL still selects input on it, draws
// into it) says another program destroyed it; any other error is a request that failed and is
// dropped, as toolkits drop them.
int x_error(Display*, XErrorEvent* error) {
    if (x_window != 0 && error->resourceid == x_window &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        x_window_destroyed = true;
    }
    return 0;
}

bool destroys_our_window(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return false;
    }
    const XEvent& x_event = event.syswm.msg->msg.x11.event;
    return x_event.type == DestroyNotify && x_event.xdestroywindow.window == x_window;
}

enum class wait_outcome { event, window_destroyed, signalled };

// Polled, not SDL_WaitEvent: on X11 that wait wakes itself with a message sent over a second
// connection, and when the window is destroyed before the server delivers it (a close or a
// break right after a key), Xlib's default error handler ends the whole program with status 1.
// A poll every 20 ms is no load and no delay a typist notices, and it sees a held signal.
wait_outcome wait_for_event(SDL_Event& event) {
    constexpr Uint32 poll_interval_ms = 20;
    for (;;) {
        if (terminal_held_signal() != 0) {
            return wait_outcome::signalled;
        }
        const bool got = SDL_PollEvent(&event) != 0;
        if (x_window_destroyed || (got && destroys_our_window(event))) {
            x_window_destroyed = true;
            return wait_outcome::window_destroyed;
        }
        if (got) {
            return wait_outcome::event;
        }
        SDL_Delay(poll_interval_ms);
    }
}

// A lost X connection (a killed server, a dropped ssh tunnel). Xlib then calls its I/O error
// handler and ends the program when that returns; its own prints "XIO: fatal IO error" and exits
// with 1, the status of an early end of input. Ours jumps back into the wait that was running,
// which reports the display as lost, so the run ends in order with a status of its own. Only C
// frames (SDL, Xlib) and the poll loop lie between the jump and its target.
sigjmp_buf display_lost_jump;
bool waiting_in_window = false;

int display_lost(Display*) {
    if (waiting_in_window) {
        siglongjmp(display_lost_jump, 1);
    }
    _exit(status_display_lost);
}

// Our handlers for Xlib's two kinds of error, on the display SDL opened; the window it made is
// watched for its destruction by another program.
void catch_x_errors(SDL_Window* window) {
    SDL_SysWMinfo info{};
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return; // Wayland, or a driver without X
    }
    x_window = info.info.x11.window;
    x_display = info.info.x11.display;
    x_window_destroyed = false;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    // SDL opened libX11 itself; this finds that copy and opens nothing new.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (x11 == nullptr) {
        return;
    }
    using io_error_handler = int (*)(Display*);
    using error_handler = int (*)(Display*, XErrorEvent*);
    auto* set_io_handler =
        reinterpret_cast<io_error_handler (*)(io_error_handler)>(dlsym(x11, "XSetIOErrorHandler"));
    auto* set_handler =
        reinterpret_cast<error_handler (*)(error_handler)>(dlsym(x11, "XSetErrorHandler"));
    if (set_io_handler != nullptr) {
        set_io_handler(display_lost);
    }
    if (set_handler != nullptr) {
        set_handler(x_error);
    }
    x_sync = reinterpret_cast<int (*)(Display*, Bool)>(dlsym(x11, "XSync"));
    dlclose(x11);
}

input_event wait_in_window(window_session* session, const screen_buffer& screen,
                           const text_cursor& cursor, window_wait wait) {
    const input_event closed = wait == window_wait::key
                                   ? input_event{input_kind::key, {}, extended_key_code}
                                   : input_event{input_kind::end_of_input, {}, 0};
    window_present(session, screen, cursor);
    for (;;) {
        SDL_Event event{};
        const wait_outcome outcome = wait_for_event(event);
        if (outcome == wait_outcome::signalled) {
            return {input_kind::signalled, {}, terminal_held_signal()};
        }
        if (outcome == wait_outcome::window_destroyed || is_close_event(event)) {
            // At the last wait the close button is the key that ends the run; a window another
            // program destroyed is closed the same way.
            session->close_requested = true;
            return closed;
        }
        if (asks_for_redraw(event)) {
            redraw_window(*session, screen, cursor);
            continue;
        }
        if (wait == window_wait::line) {
            input_event typed = line_event(event);
            if (typed.kind != input_kind::nothing) {
                return typed;
            }
        } else if (event.type == SDL_KEYDOWN && !is_modifier_key(event.key.keysym.sym)) {
            return {input_kind::key, {}, key_first_code(event.key.keysym, take_text_of_key())};
        }
    }
}

window_attempt open_window() {
    // Ctrl-C in the terminal keeps its ordinary meaning; SDL would turn it into a close request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // The window's own framebuffer (shared memory on X11), not a GPU texture standing in for it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_LogSetOutputFunction(ignore_log, nullptr);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Quit();
        return {};
    }
    auto* session = new window_session;
    const int factor = whole_scale_factor();
    session->window = SDL_CreateWindow(window_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       screen_width * factor, screen_height * factor,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    session->texture_pixels.assign(static_cast<std::size_t>(screen_width) * screen_height, 0);
    if (session->window == nullptr || !create_renderer(*session)) {
        release_window(session);
        return {};
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    catch_x_errors(session->window);
    return {session, driver != nullptr ? driver : ""};
}

} // namespace

bool window_is_whole_console() {
    return false;
}

bool window_built() {
    return true;
}

window_attempt window_open() {
    const silenced_stderr silenced = silence_standard_error();
    window_attempt attempt = open_window();
    restore_standard_error(silenced);
    return attempt;
}

void window_close(window_session* session) {
    if (session == nullptr) {
        return;
    }
    if (session->display_lost) {
        delete session; // its window went with the display
        return;
    }
    if (x_window_destroyed) {
        // SDL would wait for the destroyed window to be unmapped, for ever; the program ends
        // now, and the X server frees what it held of the connection.
        delete session;
        x_window = 0;
        x_sync = nullptr;
        return;
    }
    // SDL and the libraries it loaded may say goodbye on standard error too.
    const silenced_stderr silenced = silence_standard_error();
    SDL_StopTextInput();
    release_window(session);
    restore_standard_error(silenced);
}

void window_present(window_session* session, const screen_buffer& screen,
                    const text_cursor& cursor) {
    if (session == nullptr || session->display_lost) {
        return;
    }
    if (!session->shown) {
        session->shown = true;
        // Shown only now: a renderer may have to re-create the window, which must not flash on
        // screen, and a window judged not to show anything (an offscreen driver) never appears.
        SDL_SetWindowMinimumSize(session->window, screen_width, screen_height);
        SDL_ShowWindow(session->window);
        SDL_StartTextInput();
    }
    const bool picture_changed =
        !session->picture_uploaded || session->uploaded_generation != screen.generation;
    if (picture_changed) {
        upload_screen(*session, screen);
    }
    if (picture_changed || cursor != session->cursor_on_window) {
        redraw_window(*session, screen, cursor);
    }
}

input_event window_next_event(window_session* session, const screen_buffer& screen,
                              const text_cursor& cursor, window_wait wait) {
    if (session == nullptr || session->display_lost) {
        return {input_kind::display_lost, {}, 0};
    }
    if (session->close_requested) {
        return wait == window_wait::key ? input_event{input_kind::key, {}, extended_key_code}
                                        : input_event{input_kind::end_of_input, {}, 0};
    }
    if (sigsetjmp(display_lost_jump, 0) != 0) {
        waiting_in_window = false;
        session->display_lost = true;
        return {input_kind::display_lost, {}, 0};
    }
    waiting_in_window = true;
    input_event event = wait_in_window(session, screen, cursor, wait);
    waiting_in_window = false;
    return event;
}

} // namespace vellaro
