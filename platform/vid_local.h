// Pieces of the SDL video context that its tests reach directly.
#pragma once

#include <SDL.h>

// The two SDL calls that open a window, through a table a test can point at
// a driver that fails.
struct vid_sdl_calls_s {
    int (*InitVideo)();  // below 0: no display
    SDL_Surface *(*SetVideoMode)(int width, int height, int bpp, Uint32 flags);
};
extern vid_sdl_calls_s vid_sdl_calls;

// How often a failed start-up or mode change is tried, and how far apart.
constexpr int VID_TRIES = 4;
constexpr int VID_RETRY_MS = 200;
