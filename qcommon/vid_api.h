// The video-context driver as the refresh loader and the renderer reach it:
// an 8-word import table of engine entries given to GetVidAPI and a 10-word
// export table the loader hands on to the renderer. The driver (platform/)
// owns the window, its surface and the input devices.
#pragma once

#include "q_shared.h"

struct SDL_Surface;

// The engine entries the driver calls; null slots are skipped.
struct vid_import_s {
    void (*Com_Printf)(const char *fmt, ...);
    cvar_s *(*Cvar_Get)(const char *name, const char *value, int flags);
    void (*Key_Event)(int key, qboolean down, unsigned time);
    void (*Motion_Event)(int dx, int dy, int a, int b, int c, int d, int e, int f, unsigned time);
    void (*JoyAxis_Event)(int axis, float value, unsigned time);
    void *unused5;
    void (*IN_Activate)(qboolean active);
    void *unused7;
};
static_assert(sizeof(vid_import_s) == 8 * sizeof(void *), "the driver's import table has 8 words");

struct vid_export_s {
    // Locks the surface when SDL needs it; 0 when the lock fails.
    int (*GetLFB)(int *width, int *height, void **pixels, int *pitch, int *bytes_per_pixel, int *bits_per_pixel,
                  unsigned *red_mask, unsigned *green_mask, unsigned *blue_mask);
    SDL_Surface *(*GetSDLSurface)();
    // Size of modes 0..8; 0 for any other mode.
    int (*GetContext)(int mode, int *width, int *height, int *depth, int *refresh);
    // Opens the display (a non-zero flag asks for the software context); 0
    // when it cannot be opened.
    int (*InitContext)(int software, int width, int height, int depth, int refresh);
    void (*ShutdownContext)();
    void *unused5;
    void *unused6;
    void (*GetInput)();
    int (*SetDevice)(const char *device, const char *mode);
    void (*SwapBuffers)();
};
static_assert(sizeof(vid_export_s) == 10 * sizeof(void *), "the driver's export table has 10 words");

constexpr int VID_NUM_MODES = 9;

// The driver (platform/vid_sdl.cpp). Null imports give null.
vid_export_s *GetVidAPI(const vid_import_s *imports);
void          Vid_InitDevices();
void          Vid_ShutdownDevices();
qboolean      Vid_MouseIsGrabbed();
// Whom an opened context tells its window size (the client's VID_NewWindow).
void Vid_SetNewWindow(void (*function)(int width, int height));
// Whether the last failed InitContext found no display at all (no X server
// reachable), as opposed to a display that refused the mode.
qboolean Vid_NoDisplay();
// The GL driver path for gl_driver: refused (false, with the reason printed)
// for an absolute path or one that climbs with "..".
bool Vid_GLDriverPath(const char *name, char *out, size_t size);
// The engine key number of an SDL key symbol (the driver's table).
int Vid_TranslateKey(int sdl_key);
