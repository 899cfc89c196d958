// The least a program does to show the calculator's first prompt in a window: open the same SDL2
// window (title, whole scale factor, software renderer, streaming texture), present one frame in
// which the prompt's cells on row 7 are green, wait for its input to end, close.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <unistd.h>
#include <vector>

namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr std::uint32_t green = 0xFF00AA00u;

int whole_scale_factor() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 1;
    }
    return std::max(1, std::min(usable.w / width, usable.h / height));
}

// "Frequency(MHz) ? " covers columns 1 to 17 of row 7: cells 8 x 16 pixels.
std::vector<std::uint32_t> first_prompt_picture() {
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(width) * height, 0xFF000000u);
    for (int y = 6 * 16 + 4; y < 7 * 16 - 4; ++y) {
        std::fill_n(picture.begin() + y * width, 17 * 8, green);
    }
    return picture;
}

} // namespace

int main() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    const int factor = whole_scale_factor();
    SDL_Window* window =
        SDL_CreateWindow("VELLARO (v3.0)", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         width * factor, height * factor, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (renderer == nullptr) {
        SDL_Quit();
        return 1;
    }
    SDL_RenderSetLogicalSize(renderer, width, height);
    SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, width, height);
    SDL_ShowWindow(window);
    const std::vector<std::uint32_t> picture = first_prompt_picture();
    SDL_UpdateTexture(texture, nullptr, picture.data(), width * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    char block[4096];
    while (read(STDIN_FILENO, block, sizeof block) > 0) {
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
