// The window adapter: an SDL2 window that shows the screen model and is the keyboard.
//
// The screen is shown at the largest whole scale that fits the desktop, with square pixels
// (nearest neighbour) and black bars when the window is resized to another shape. Nothing is
// drawn here except the text cursor, which lives over the picture and never in the screen model,
// so a screenshot of the model shows what the program drew and nothing of the window.
//
// Presenting is lazy: the texture is uploaded only when the screen's generation moved, and the
// window is redrawn only for a new picture, a moved cursor, or an expose/resize from the desktop.
#include "platform/window_display.h"

#include "platform/console.h"
#include "platform/program_end.h"
#include "platform/screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

constexpr char window_title[] = "VELLARO (v3.0)";
// The classic console line buffer: longer replies are not taken.
constexpr std::size_t longest_typed_line = 126;
constexpr int console_columns = 80;
constexpr int cell_width = 8;
constexpr int cell_height = 16;
// The underline cursor of a VGA text cell: its two bottom scan lines.
constexpr int cursor_first_scan_line = 14;
constexpr int cursor_colour = 7;

constexpr unsigned char key_backspace = 8;
constexpr unsigned char key_tab = 9;
constexpr unsigned char key_enter = 13;
constexpr unsigned char key_escape = 27;
// The first code of a key that has no character (function keys, arrows, Home ...).
constexpr int extended_key_code = 0;

struct shown_cursor {
    bool visible = false;
    int row = 0;
    int column = 0;
    bool operator==(const shown_cursor&) const = default;
};

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
std::vector<std::uint32_t> texture_pixels;

bool picture_uploaded = false;
std::uint64_t uploaded_generation = 0;
bool cursor_wanted = false;
shown_cursor cursor_on_window;
// The close button ends the input for good: no later read waits again.
bool close_requested = false;

bool desktop_present() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// The largest whole factor whose picture fits the desktop's usable area; 1 when nothing fits.
int whole_scale_factor() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 1;
    }
    return std::max(1, std::min(usable.w / screen_width, usable.h / screen_height));
}

void release_window() {
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    texture_pixels.clear();
    texture_pixels.shrink_to_fit();
    SDL_Quit();
}

bool create_renderer() {
    // One 640 x 480 picture, presented only when it changed: the software renderer does that in
    // a millisecond, and it spares the GPU driver's start-up (a fifth of a second) and its memory
    // (some 90 MiB). SDL_RENDER_DRIVER in the environment still picks another.
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, 0);
    }
    if (renderer == nullptr) {
        return false;
    }
    // Letterboxed at whole factors, so every screen pixel stays a square of window pixels.
    SDL_RenderSetLogicalSize(renderer, screen_width, screen_height);
    SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                screen_width, screen_height);
    return texture != nullptr;
}

void upload_screen() {
    const screen_buffer& screen = the_screen();
    for (std::size_t i = 0; i < screen.pixels.size(); ++i) {
        texture_pixels[i] = 0xFF000000u | vga_palette[screen.pixels[i] & 0x0Fu];
    }
    SDL_UpdateTexture(texture, nullptr, texture_pixels.data(),
                      screen_width * static_cast<int>(sizeof(std::uint32_t)));
    uploaded_generation = screen.generation;
    picture_uploaded = true;
}

shown_cursor wanted_cursor() {
    if (!cursor_wanted) {
        return {};
    }
    console_cursor at = console_cursor_position();
    return {true, at.row, at.column};
}

void draw_cursor(const shown_cursor& cursor) {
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

void redraw_window() {
    if (!picture_uploaded) {
        upload_screen();
    }
    cursor_on_window = wanted_cursor();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0xFF);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    draw_cursor(cursor_on_window);
    SDL_RenderPresent(renderer);
}

// What the desktop asks of the window while the program waits in it.
void handle_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
        redraw_window();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        close_requested = true;
        break;
    default:
        break;
    }
}

bool is_close_event(const SDL_Event& event) {
    return event.type == SDL_QUIT ||
           (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

bool control_held(const SDL_Keysym& key) {
    return (key.mod & KMOD_CTRL) != 0 && (key.mod & (KMOD_ALT | KMOD_GUI)) == 0;
}

// Typed text arrives as UTF-8; the console's font is Latin-1, so each character that has a
// printable Latin-1 code becomes that byte and anything else is not typeable here.
std::string latin1_printable(std::string_view utf8) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        unsigned code = 0;
        if (lead < 0x80) {
            code = lead;
            i += 1;
        } else if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            i += 2;
        } else {
            // A character beyond Latin-1: skip its lead byte and continuation bytes.
            i += 1;
            while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) {
                ++i;
            }
            continue;
        }
        const bool control = code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0);
        if (!control && code <= 0xFF) {
            bytes += static_cast<char>(code);
        }
    }
    return bytes;
}

// A break at a prompt, as the terminal's interrupt: the window goes at once, and the run ends
// with the status a shell gives an interrupted program.
[[noreturn]] void break_program() {
    window_close();
    throw program_end{130};
}

// How many more characters fit: the classic limit, and never past the end of the prompt's row,
// so the echo neither wraps nor runs off the screen and Backspace can always take it back.
std::size_t line_capacity(int start_column) {
    const auto room = static_cast<std::size_t>(std::max(0, console_columns + 1 - start_column));
    return std::min(longest_typed_line, room);
}

void type_into_line(std::string& line, std::string_view typed, std::size_t capacity) {
    for (char byte : latin1_printable(typed)) {
        if (line.size() >= capacity) {
            return;
        }
        line += byte;
        console_echo(std::string_view(&line.back(), 1));
    }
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
        return key_enter;
    case SDLK_BACKSPACE:
        return key_backspace;
    case SDLK_TAB:
        return key_tab;
    case SDLK_ESCAPE:
        return key_escape;
    default:
        break;
    }
    const std::string bytes = latin1_printable(text_of_key);
    if (!bytes.empty()) {
        return static_cast<unsigned char>(bytes.front());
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

// Polled, not SDL_WaitEvent: on X11 that wait wakes itself with a message sent over a second
// connection, and when the window is destroyed before the server delivers it (a close or a
// break right after a key), Xlib's default error handler ends the whole program with status 1.
// A poll every 20 ms is no load and no delay a typist notices.
void wait_for_event(SDL_Event& event) {
    constexpr Uint32 poll_interval_ms = 20;
    while (SDL_PollEvent(&event) == 0) {
        SDL_Delay(poll_interval_ms);
    }
}

} // namespace

bool window_open() {
    if (window != nullptr) {
        return true;
    }
    if (!desktop_present()) {
        return false;
    }
    // Ctrl-C in the terminal keeps its ordinary meaning; SDL would turn it into a close request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // The window's own framebuffer (shared memory on X11), not a GPU texture standing in for it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Quit();
        return false;
    }
    const int factor = whole_scale_factor();
    window = SDL_CreateWindow(window_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              screen_width * factor, screen_height * factor,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    texture_pixels.assign(static_cast<std::size_t>(screen_width) * screen_height, 0);
    if (window == nullptr || !create_renderer()) {
        release_window();
        return false;
    }
    SDL_SetWindowMinimumSize(window, screen_width, screen_height);
    // Shown only now: a renderer may have to re-create the window, which must not flash on screen.
    SDL_ShowWindow(window);
    SDL_StartTextInput();
    picture_uploaded = false;
    cursor_wanted = false;
    cursor_on_window = {};
    close_requested = false;
    redraw_window();
    return true;
}

void window_close() {
    if (window == nullptr) {
        return;
    }
    SDL_StopTextInput();
    release_window();
}

void window_present() {
    if (window == nullptr) {
        return;
    }
    const bool picture_changed =
        !picture_uploaded || uploaded_generation != the_screen().generation;
    if (picture_changed) {
        upload_screen();
    }
    if (picture_changed || wanted_cursor() != cursor_on_window) {
        redraw_window();
    }
}

bool window_read_line(std::string& line) {
    line.clear();
    if (window == nullptr || close_requested) {
        return false;
    }
    const std::size_t capacity = line_capacity(console_cursor_position().column);
    cursor_wanted = true;
    for (;;) {
        window_present();
        SDL_Event event{};
        wait_for_event(event);
        if (event.type == SDL_WINDOWEVENT) {
            handle_window_event(event.window);
        } else if (event.type == SDL_QUIT) {
            close_requested = true;
        } else if (event.type == SDL_TEXTINPUT) {
            type_into_line(line, event.text.text, capacity);
        } else if (event.type == SDL_KEYDOWN) {
            const SDL_Keysym key = event.key.keysym;
            if (control_held(key) && key.sym == SDLK_c) {
                cursor_wanted = false;
                break_program();
            }
            if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) {
                cursor_wanted = false;
                return true;
            }
            if (key.sym == SDLK_BACKSPACE && !line.empty()) {
                line.pop_back();
                console_echo_backspace();
            }
        }
        if (close_requested) {
            cursor_wanted = false;
            line.clear();
            return false;
        }
    }
}

int window_wait_key() {
    if (window == nullptr || close_requested) {
        return -1;
    }
    for (;;) {
        window_present();
        SDL_Event event{};
        wait_for_event(event);
        if (is_close_event(event)) {
            // At the last wait the close button is the key that ends the run.
            close_requested = true;
            return extended_key_code;
        }
        if (event.type == SDL_WINDOWEVENT) {
            handle_window_event(event.window);
        } else if (event.type == SDL_KEYDOWN && !is_modifier_key(event.key.keysym.sym)) {
            const SDL_Keysym key = event.key.keysym;
            return key_first_code(key, take_text_of_key());
        }
    }
}
