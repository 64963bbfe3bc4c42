// The SDL 1.2 video context and input driver: the window or full-screen
// mode, the locked frame buffer handed to the renderer, presentation, and
// SDL's key, mouse, joystick and quit events turned into engine events
// through the import table. It trusts SDL and the engine's variables only.
#include "tarn.h"
#include "vid_local.h"
#include "qcommon/common.h"
#include "qcommon/cvar.h"
#include "qcommon/sys.h"
#include "qcommon/vid_api.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstring>

namespace {

struct vidmode_s {
    int width, height, third;
};
// The index is the mode number that VID_GetContext takes. Rows must match VID_NUM_MODES: a missing
// one would be filled with zeros and report a 0 by 0 mode, and an extra one does not compile.
constexpr std::array<vidmode_s, VID_NUM_MODES> VID_RES = {{
    {320, 240, 1},
    {400, 300, 15},
    {512, 384, 3},
    {640, 480, 7},
    {800, 600, 8},
    {960, 720, 9},
    {1024, 768, 12},
    {1280, 1024, 13},
    {1600, 1200, 14},
}};

// Pairs an SDL key symbol with the engine's key number. Left and right Shift, Ctrl, Alt and Meta
// share a number, so the engine cannot tell the two sides apart.
struct keymap_s {
    int sdl, key;
};
// Symbols not listed map to their low 8 bits.
constexpr keymap_s keymap[] = {
    {SDLK_BACKSPACE, 127}, {SDLK_TAB, 9},         {SDLK_RETURN, 13},     {SDLK_ESCAPE, 27},      {SDLK_PAUSE, 255},
    {SDLK_DELETE, 148},    {SDLK_KP0, 170},       {SDLK_KP1, 166},       {SDLK_KP2, 167},        {SDLK_KP3, 168},
    {SDLK_KP4, 163},       {SDLK_KP5, 164},       {SDLK_KP6, 165},       {SDLK_KP7, 160},        {SDLK_KP8, 161},
    {SDLK_KP9, 162},       {SDLK_KP_PERIOD, 171}, {SDLK_KP_DIVIDE, 172}, {SDLK_KP_MULTIPLY, 42}, {SDLK_KP_MINUS, 173},
    {SDLK_KP_PLUS, 174},   {SDLK_KP_ENTER, 169},  {SDLK_UP, 128},        {SDLK_DOWN, 129},       {SDLK_RIGHT, 131},
    {SDLK_LEFT, 130},      {SDLK_INSERT, 147},    {SDLK_HOME, 151},      {SDLK_END, 152},        {SDLK_PAGEUP, 150},
    {SDLK_PAGEDOWN, 149},  {SDLK_F1, 135},        {SDLK_F2, 136},        {SDLK_F3, 137},         {SDLK_F4, 138},
    {SDLK_F5, 139},        {SDLK_F6, 140},        {SDLK_F7, 141},        {SDLK_F8, 142},         {SDLK_F9, 143},
    {SDLK_F10, 144},       {SDLK_F11, 145},       {SDLK_F12, 146},       {SDLK_RSHIFT, 134},     {SDLK_LSHIFT, 134},
    {SDLK_RCTRL, 133},     {SDLK_LCTRL, 133},     {SDLK_RALT, 132},      {SDLK_LALT, 132},       {SDLK_RMETA, 132},
    {SDLK_LMETA, 132},
};

// SDL counts buttons from 1, so entry 0 only fills the place, and SendKey drops its 0. Button 2,
// the middle one, gives 202 and button 3, the right one, gives 201.
constexpr int mouse_buttons[] = {0, 200, 202, 201, 250, 249};  // by SDL button number
// Buttons 0 to 9 take 203 to 212 and the four hat directions 213 to 216. JOY_AUX_BASE is added to
// the full button number, so button 10 becomes 227.
constexpr int K_JOY1 = 203, K_HAT_UP = 213, JOY_AUX_BASE = 217;

// The surface belongs to SDL and is never freed here, while the joystick is opened and closed by
// this code. A null surface means there is no window, and the frame functions test for it.
struct vidcontext_s {
    SDL_Surface  *surface;
    int           width, height;
    int           mouse_mode;  // 1 grab, 0 none
    bool          gl;
    bool          locked;
    bool          no_display;
    int           frames;
    SDL_Joystick *joystick;
};
vidcontext_s ctx;

// A copy of the engine's table. Most of its entries are tested before use, so an engine may leave
// those empty.
vid_import_s vi;
vid_export_s vex;

cvar_s *vid_fullscreen;
cvar_s *always_grab;
void (*newwindow)(int width, int height);

void Vid_Printf(const char *fmt, ...) PRINTF_LIKE(1, 2);
void Vid_Printf(const char *fmt, ...)
{
    // Longer messages are cut to 1023 characters.
    char    text[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof(text), fmt, ap);
    va_end(ap);
    // The finished text is passed as an argument to "%s", since a percent sign inside it would
    // otherwise be read as a format.
    if (vi.Com_Printf)
        vi.Com_Printf("%s", text);
}

cvar_s *Var(const char *name, const char *value, int flags)
{
    // Without an import the call goes to the engine's linked Cvar_Get, so variables work before
    // GetVidAPI has run.
    return vi.Cvar_Get ? vi.Cvar_Get(name, value, flags) : Cvar_Get(name, value, flags);
}

void SendKey(int key, bool down, unsigned time)
{
    // Key 0 stands for no key and sends nothing.
    if (key && vi.Key_Event)
        vi.Key_Event(key, down, time);
}

int VID_GetContext(int mode, int *width, int *height, int *third, int *refresh)
{
    // A mode out of range leaves the outputs untouched, so callers must check the result. Only
    // third and refresh may be null.
    if (mode < 0 || mode >= VID_NUM_MODES)
        return 0;
    *width = VID_RES[mode].width;
    *height = VID_RES[mode].height;
    if (third)
        *third = 0;
    if (refresh)
        *refresh = 60;
    return 1;
}

// The last listed full-screen mode of the requested width, or none.
const SDL_Rect *FullscreenMode(int width, Uint32 flags)
{
    SDL_Rect **modes = SDL_ListModes(nullptr, flags | SDL_FULLSCREEN);
    // SDL answers null when no mode fits and -1 when any size will do. Neither is a list to walk,
    // so both count as none and the caller opens a window.
    if (!modes || modes == reinterpret_cast<SDL_Rect **>(-1))
        return nullptr;
    // SDL lists large modes first, so the last match has the least height: of 1280x1024 and
    // 1280x720, the second is chosen.
    const SDL_Rect *found = nullptr;
    for (int i = 0; modes[i]; i++)
        if (modes[i]->w == width)
            found = modes[i];
    return found;
}

// Opening a display or a mode fails now and then for a moment (an X server
// busy with another client): a few tries, a short moment apart, and a word
// when a later one worked.
template <typename F> bool Tried(const char *what, F attempt)
{
    for (int t = 1; t <= VID_TRIES; t++) {
        if (attempt()) {
            if (t > 1)
                Vid_Printf("Could %s on try %d of %d\n", what, t, VID_TRIES);
            return true;
        }
        // No wait follows the last try, so 4 tries pause at most 3 times, 600 ms by VID_RETRY_MS.
        // The caller reports the final failure.
        if (t < VID_TRIES) {
            Vid_Printf("Could not %s (%s); trying again\n", what, SDL_GetError());
            Sleep(VID_RETRY_MS);
        }
    }
    return false;
}

int OpenContext(bool software, int width, int height)
{
    // Reset on each opening, so Vid_NoDisplay speaks of the latest one. Only a failed video start
    // sets it; a missing GL driver or a refused mode also returns 0 but leaves it false.
    ctx.no_display = false;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && !Tried("open the display", [] { return vid_sdl_calls.InitVideo() >= 0; })) {
        ctx.no_display = true;
        Vid_Printf("No display could be opened (%s)\n", SDL_GetError());
        return 0;
    }
    Vid_Printf("Using SDL video subsystem\n");

    Uint32 flags = software ? SDL_SWSURFACE : SDL_OPENGL;
    ctx.gl = !software;
    if (ctx.gl) {
        char    path[MAX_OSPATH];
        cvar_s *gl_driver = Var("gl_driver", "libGL.so", CVAR_ARCHIVE);
        if (!Vid_GLDriverPath(gl_driver->string, path, sizeof(path)))
            return 0;
        Vid_Printf("Loading GL driver from %s\n", path);
        // SDL needs the GL library loaded before the video mode is set, so this cannot move below
        // SetVideoMode.
        if (SDL_GL_LoadLibrary(path) < 0) {
            Vid_Printf("Could not load OpenGL: %s\n", SDL_GetError());
            return 0;
        }
    }

    if (vid_fullscreen->value) {
        Vid_Printf("Attempting Fullscreen Mode\n");
        // Only the width has to match. The height is taken from the mode found, so the picture can
        // differ in height from the one requested.
        if (const SDL_Rect *mode = FullscreenMode(width, flags)) {
            width = mode->w;
            height = mode->h;
            flags |= SDL_FULLSCREEN;
            Cvar_Set("vid_fullscreen", "1");
            Vid_Printf("Acceptable Fullscreen Mode Found\n");
        } else {
            Cvar_Set("vid_fullscreen", "0");
        }
        // The variable was just written to show what was really chosen. Clearing the flag keeps
        // that from looking like a new request.
        vid_fullscreen->modified = false;
    }

    int                  depth = 16;
    const SDL_VideoInfo *info = SDL_GetVideoInfo();
    int                  display_bpp = info && info->vfmt ? info->vfmt->BitsPerPixel : 0;
    // A 15 or 16 bit display keeps its own depth. Otherwise SDL's suggestion counts only if it is
    // 15 or 16, so a 32 bit desktop that answers 32 leaves depth at 16.
    if (display_bpp == 15 || display_bpp == 16)
        depth = display_bpp;
    else if (int ok = SDL_VideoModeOK(width, height, 16, flags); ok == 15 || ok == 16)
        depth = ok;

    // The result of Tried is not needed, because each attempt stores its surface in ctx and a
    // failed last one leaves null for the test below.
    Tried("set the video mode", [&] {
        ctx.surface = vid_sdl_calls.SetVideoMode(width, height, depth, flags);
        return ctx.surface != nullptr;
    });
    if (!ctx.surface) {
        Vid_Printf("Could not set any video mode!\n");
        return 0;
    }
    // The size is read back from the surface, because that is what the renderer and the newwindow
    // callback must work with.
    ctx.width = ctx.surface->w;
    ctx.height = ctx.surface->h;
    // A flag left over from an earlier surface would make VID_GetLFB skip the lock on this one.
    ctx.locked = false;
    SDL_WM_SetCaption("Nightveil Demo", "nightveil");
    SDL_ShowCursor(SDL_DISABLE);
    SDL_WM_GrabInput(SDL_GRAB_ON);
    return 1;
}

int VID_InitContext(int software, int width, int height, int depth, int refresh)
{
    // OpenContext reads this pointer, so it has to be set before the call.
    vid_fullscreen = Var("vid_fullscreen", "1", CVAR_ARCHIVE);
    if (!OpenContext(software != 0, width, height))
        return 0;
    if (newwindow)
        newwindow(ctx.width, ctx.height);
    ctx.frames = 0;
    return 1;
}

void VID_ShutdownContext()
{
    // The mouse is released while video still runs, because ApplyMouse does not touch SDL once the
    // subsystem is down.
    if (vex.SetDevice)
        vex.SetDevice("mouse", "none");
    if (ctx.joystick)
        SDL_JoystickClose(ctx.joystick);
    ctx.joystick = nullptr;
    // SDL frees the display surface when video quits, so the pointer is dropped here and later
    // calls find null.
    ctx.surface = nullptr;
    ctx.locked = false;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void VID_SwapBuffers()
{
    if (!ctx.surface)
        return;
    ctx.frames++;
    if (ctx.gl) {
        SDL_GL_SwapBuffers();
        return;
    }
    // SDL must not flip a locked surface. After this, the pixel pointer from VID_GetLFB is out of
    // date and must be fetched again for the next frame.
    if (ctx.locked) {
        SDL_UnlockSurface(ctx.surface);
        ctx.locked = false;
    }
    SDL_Flip(ctx.surface);
}

SDL_Surface *VID_GetSDLSurface() { return ctx.surface; }

int VID_GetLFB(int *width, int *height, void **pixels, int *pitch, int *bytes_per_pixel, int *bits_per_pixel,
               unsigned *red_mask, unsigned *green_mask, unsigned *blue_mask)
{
    SDL_Surface *s = ctx.surface;
    if (!s)
        return 0;
    // Locks once per frame however often it is called. SDL counts nested locks, so a second one
    // would outlast the single unlock in VID_SwapBuffers.
    if (SDL_MUSTLOCK(s) && !ctx.locked) {
        if (SDL_LockSurface(s) < 0)
            return 0;
        ctx.locked = true;
    }
    *width = s->w;
    *height = s->h;
    *pixels = s->pixels;
    *pitch = s->pitch;
    *bytes_per_pixel = s->format->BytesPerPixel;
    *bits_per_pixel = s->format->BitsPerPixel;
    *red_mask = s->format->Rmask;
    *green_mask = s->format->Gmask;
    *blue_mask = s->format->Bmask;
    return 1;
}

void ApplyMouse(bool grab)
{
    // The mode is recorded even without video, since VID_GetInput uses it to decide whether mouse
    // motion and buttons are passed on.
    ctx.mouse_mode = grab ? 1 : 0;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_WM_GrabInput(grab ? SDL_GRAB_ON : SDL_GRAB_OFF);
        SDL_ShowCursor(grab ? SDL_DISABLE : SDL_ENABLE);
    }
}

int SetMouse(const char *mode)
{
    always_grab = Var("always_grab", "1", CVAR_ARCHIVE | CVAR_NOSET);
    if (!strcmp(mode, "grab")) {
        Vid_Printf("Setting mode grab for device mouse\n");
        ApplyMouse(true);
        return 1;
    }
    if (!strcmp(mode, "none")) {
        Vid_Printf("Setting mode none for device mouse\n");
        ApplyMouse(false);
        return 1;
    }
    Vid_Printf("Ignoring invalid mode %s for device mouse\n", mode);
    return 0;
}

int SetKeyboard(const char *mode)
{
    if (!strcmp(mode, "norepeat")) {
        // A delay of 0 turns key repeat off in SDL.
        SDL_EnableKeyRepeat(0, 20);
        return 1;
    }
    // Any other mode turns repeat on, starting after 200 ms and then every 20 ms, but only
    // "repeat" is reported as a success.
    SDL_EnableKeyRepeat(200, 20);
    return !strcmp(mode, "repeat");
}

int SetJoystick(const char *mode)
{
    if (!strcmp(mode, "none")) {
        if (ctx.joystick)
            SDL_JoystickClose(ctx.joystick);
        ctx.joystick = nullptr;
        return 1;
    }
    if (!SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0) {
        Vid_Printf("Unable to start SDL joystick support: %s\n", SDL_GetError());
        return 0;
    }
    if (SDL_NumJoysticks() < 1) {
        Vid_Printf("No joysticks available\n");
        return 1;  // nothing to open is not a failure of the device mode
    }
    // A joystick that is already open is kept, so asking twice does not open the device twice.
    // Only the first one, number 0, is used.
    if (!ctx.joystick)
        ctx.joystick = SDL_JoystickOpen(0);
    if (!ctx.joystick) {
        Vid_Printf("Unable to open joystick %s: %s\n", SDL_JoystickName(0), SDL_GetError());
        return 0;
    }
    Vid_Printf("Initialized joystick: %s\n", SDL_JoystickName(0));
    return 1;
}

int VID_SetDevice(const char *device, const char *mode)
{
    if (!device || !mode)
        return 0;
    if (!strcmp(device, "mouse")) {
        int ok = SetMouse(mode);
        if (!ok)
            Vid_Printf("Mouse mode %s failed\n", mode);
        return ok;
    }
    if (!strcmp(device, "keyboard")) {
        int ok = SetKeyboard(mode);
        if (!ok)
            Vid_Printf("Keyboard mode %s\n", mode);
        return ok;
    }
    if (!strcmp(device, "joystick"))
        return SetJoystick(mode);
    // Switching off a device that does not exist counts as done.
    if (!strcmp(mode, "none"))
        return 1;
    Vid_Printf("Ignoring mode %s requested for invalid device %s\n", mode, device);
    return 0;
}

void KeyDown(const SDL_KeyboardEvent &k, unsigned time)
{
    always_grab = Var("always_grab", "1", CVAR_ARCHIVE | CVAR_NOSET);
    // The two shortcuts work only with always_grab off. Otherwise Alt+Enter and Ctrl+G reach the
    // engine as plain keys.
    if (!always_grab->value) {
        if (k.keysym.sym == SDLK_RETURN && (k.keysym.mod & KMOD_ALT)) {
            bool full = ctx.surface && (ctx.surface->flags & SDL_FULLSCREEN);
            // Only the variable changes here; the window itself stays as it is until the context
            // is opened again.
            Cvar_SetValue("vid_fullscreen", full ? 0 : 1);
            return;
        }
        if (k.keysym.sym == SDLK_g && (k.keysym.mod & KMOD_CTRL)) {
            cvar_s     *in_mouse = Var("in_mouse", "grab", CVAR_ARCHIVE);
            // Any value other than "grab" toggles to "grab". The variable and the device are then
            // set together, so they stay in step.
            const char *next = !strcmp(in_mouse->string, "grab") ? "none" : "grab";
            Cvar_Set("in_mouse", next);
            VID_SetDevice("mouse", next);
            return;
        }
    }
    SendKey(Vid_TranslateKey(k.keysym.sym), true, time);
}

void JoyButton(int button, bool down, unsigned time)
{
    SendKey(button < 10 ? K_JOY1 + button : button + JOY_AUX_BASE, down, time);
}

void VID_GetInput()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        // The time is taken when the event is read from the queue, so events that waited there get
        // a later time than when they happened.
        unsigned time = static_cast<unsigned>(Sys_Milliseconds());
        switch (ev.type) {
        case SDL_KEYDOWN:
            KeyDown(ev.key, time);
            break;
        case SDL_KEYUP:
            SendKey(Vid_TranslateKey(ev.key.keysym.sym), false, time);
            break;
        case SDL_ACTIVEEVENT:
            // Only the minimised or restored state counts. Changes of mouse or keyboard focus
            // alone are passed over.
            if ((ev.active.state & SDL_APPACTIVE) && vi.IN_Activate)
                vi.IN_Activate(ev.active.gain ? 1 : 0);
            break;
        case SDL_MOUSEMOTION:
            if (ctx.mouse_mode == 1 && vi.Motion_Event)
                vi.Motion_Event(ev.motion.xrel, ev.motion.yrel, 0, 0, 0, 0, 0, 0, time);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The bound drops buttons 6 and up, which have no entry in the table.
            if (ctx.mouse_mode == 1 && ev.button.button < std::size(mouse_buttons))
                SendKey(mouse_buttons[ev.button.button], ev.type == SDL_MOUSEBUTTONDOWN, time);
            break;
        case SDL_JOYAXISMOTION:
            // Scales to the range from -1 to just below 1: -32768 gives -1 and 16384 gives 0.5.
            if (vi.JoyAxis_Event)
                vi.JoyAxis_Event(ev.jaxis.axis, ev.jaxis.value / 32768.0f, time);
            break;
        case SDL_JOYBALLMOTION:
            if (vi.Motion_Event) {
                float s = Var("joy_ballsensitivity", "0.03", CVAR_ARCHIVE)->value;
                // The cast cuts toward zero, so at 0.03 a roll of 50 gives 1.5 and sends 1, while
                // a roll of 30 gives 0.9 and sends 0.
                vi.Motion_Event(static_cast<int>(ev.jball.xrel * s), static_cast<int>(ev.jball.yrel * s), 0, 0, 0, 0, 0,
                                0, time);
            }
            break;
        case SDL_JOYHATMOTION:
            // SDL's bits are up, right, down, left. Value 3, up and right, sends 213 and 214 as
            // down and 215 and 216 as up, so directions let go are released by the same event.
            for (int bit = 0; bit < 4; bit++)
                SendKey(K_HAT_UP + bit, (ev.jhat.value >> bit) & 1, time);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            JoyButton(ev.jbutton.button, ev.type == SDL_JOYBUTTONDOWN, time);
            break;
        case SDL_QUIT:
            Com_Quit();
        default:
            break;  // activation and the rest change nothing
        }
    }
}

}  // namespace

// The lambda supplies the subsystem flag, because InitVideo takes no arguments. It captures
// nothing, so it converts to a plain function pointer.
vid_sdl_calls_s vid_sdl_calls = {[] { return SDL_InitSubSystem(SDL_INIT_VIDEO); }, SDL_SetVideoMode};

int Vid_TranslateKey(int sdl_key)
{
    // The table goes first, since masking alone would bring symbols above 255 down onto ordinary
    // characters. An unlisted letter such as 'a', 97, stays 97.
    for (const keymap_s &m : keymap)
        if (m.sdl == sdl_key)
            return m.key;
    return sdl_key & 0xFF;
}

bool Vid_GLDriverPath(const char *name, char *out, size_t size)
{
    // Keeps the driver inside gl_drivers: no absolute path, and no ".." anywhere, even in the
    // middle of a file name.
    if (!name || !name[0] || name[0] == '/' || strstr(name, "..")) {
        Vid_Printf("Refusing GL driver \"%s\": it must name a file in the data folder's gl_drivers\n",
                   name ? name : "");
        return false;
    }
    int n = snprintf(out, size, "%s/gl_drivers/%s", tarn_getdatapath(), name);
    // snprintf returns the full length without the zero, so a result equal to size already means
    // the path was cut.
    if (n < 0 || static_cast<size_t>(n) >= size) {
        Vid_Printf("GL driver path for \"%s\" is too long\n", name);
        return false;
    }
    return true;
}

vid_export_s *GetVidAPI(const vid_import_s *imports)
{
    if (!imports)
        return nullptr;
    // The table is copied, so the caller's own need not outlive the call, though the functions in
    // it must. The returned table is static, and every call refills that same one.
    vi = *imports;
    vex = vid_export_s{};
    vex.GetLFB = VID_GetLFB;
    vex.GetSDLSurface = VID_GetSDLSurface;
    vex.GetContext = VID_GetContext;
    vex.InitContext = VID_InitContext;
    vex.ShutdownContext = VID_ShutdownContext;
    vex.GetInput = VID_GetInput;
    vex.SetDevice = VID_SetDevice;
    vex.SwapBuffers = VID_SwapBuffers;
    return &vex;
}

void Vid_InitDevices()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_EnableUNICODE(1);
}

void Vid_ShutdownDevices() {}

// Holds one callback, and a new one replaces it. VID_InitContext calls it after a successful
// opening, with the size really obtained; null turns it off.
void Vid_SetNewWindow(void (*function)(int width, int height)) { newwindow = function; }

qboolean Vid_MouseIsGrabbed() { return ctx.mouse_mode == 1; }

qboolean Vid_NoDisplay() { return ctx.no_display; }
