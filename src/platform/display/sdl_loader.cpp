// SDL2 loaded at the first call of the window adapter, not at start-up: the library and the
// forty-odd libraries it brings (sound servers, input, D-Bus ...) cost a piped, --report or --help
// run some milliseconds and megabytes, and only a window needs them.
//
// The window adapter calls SDL by its own names; this file defines each of those functions as
// a forwarder to the library opened with dlopen. Until the library is open, and when it cannot
// be opened, each returns what SDL itself returns for a failure, so the window just does not
// open (SDL_Init fails) and the run goes on as without a window.
//
// A new SDL call in the window adapter needs its line below: without it the build fails to link.
#include "platform/os/library_forwarding.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>

namespace vellaro {

VELLARO_FORWARDED_LIBRARY("libSDL2-2.0.so.0")

} // namespace vellaro

using namespace vellaro;

VELLARO_FORWARD(int, SDL_Init, (Uint32 flags), (flags), -1)
VELLARO_FORWARD_VOID(SDL_Quit, (void), ())
VELLARO_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value),
                SDL_FALSE)
VELLARO_FORWARD_VOID(SDL_LogSetOutputFunction, (SDL_LogOutputFunction callback, void* data),
                     (callback, data))
VELLARO_FORWARD(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)
VELLARO_FORWARD(int, SDL_GetDisplayUsableBounds, (int display, SDL_Rect* rect), (display, rect), -1)
VELLARO_FORWARD(SDL_Window*, SDL_CreateWindow,
                (const char* title, int x, int y, int w, int h, Uint32 flags),
                (title, x, y, w, h, flags), nullptr)
VELLARO_FORWARD_VOID(SDL_DestroyWindow, (SDL_Window * window), (window))
VELLARO_FORWARD_VOID(SDL_ShowWindow, (SDL_Window * window), (window))
VELLARO_FORWARD_VOID(SDL_SetWindowMinimumSize, (SDL_Window * window, int w, int h), (window, w, h))
VELLARO_FORWARD(SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),
                (window, index, flags), nullptr)
VELLARO_FORWARD_VOID(SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
VELLARO_FORWARD(int, SDL_RenderSetLogicalSize, (SDL_Renderer * renderer, int w, int h),
                (renderer, w, h), -1)
VELLARO_FORWARD(int, SDL_RenderSetIntegerScale, (SDL_Renderer * renderer, SDL_bool enable),
                (renderer, enable), -1)
VELLARO_FORWARD(int, SDL_SetRenderDrawColor,
                (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
                (renderer, r, g, b, a), -1)
VELLARO_FORWARD(int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer), -1)
VELLARO_FORWARD(int, SDL_RenderFillRect, (SDL_Renderer * renderer, const SDL_Rect* rect),
                (renderer, rect), -1)
VELLARO_FORWARD(int, SDL_RenderCopy,
                (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* source,
                 const SDL_Rect* target),
                (renderer, texture, source, target), -1)
VELLARO_FORWARD_VOID(SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))
VELLARO_FORWARD(SDL_Texture*, SDL_CreateTexture,
                (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
                (renderer, format, access, w, h), nullptr)
VELLARO_FORWARD_VOID(SDL_DestroyTexture, (SDL_Texture * texture), (texture))
VELLARO_FORWARD(int, SDL_UpdateTexture,
                (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
                (texture, rect, pixels, pitch), -1)
VELLARO_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
VELLARO_FORWARD_VOID(SDL_PumpEvents, (void), ())
VELLARO_FORWARD(int, SDL_PeepEvents,
                (SDL_Event * events, int count, SDL_eventaction action, Uint32 first, Uint32 last),
                (events, count, action, first, last), -1)
VELLARO_FORWARD_VOID(SDL_StartTextInput, (void), ())
VELLARO_FORWARD_VOID(SDL_StopTextInput, (void), ())
VELLARO_FORWARD(char*, SDL_GetClipboardText, (void), (), nullptr)
VELLARO_FORWARD(char*, SDL_GetPrimarySelectionText, (void), (), nullptr)
VELLARO_FORWARD_VOID(SDL_free, (void* memory), (memory))
VELLARO_FORWARD_VOID(SDL_Delay, (Uint32 milliseconds), (milliseconds))
VELLARO_FORWARD(SDL_bool, SDL_GetWindowWMInfo, (SDL_Window * window, SDL_SysWMinfo* info),
                (window, info), SDL_FALSE)
VELLARO_FORWARD(Uint8, SDL_EventState, (Uint32 type, int state), (type, state), 0)
