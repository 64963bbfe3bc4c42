// The renderer as the client reaches it: the export table of the renderer
// named by "vid_ref" (the built-in software one, or a shared library from
// the program's data folder), and the loader that restarts it.
#pragma once

#include "qcommon/ref_api.h"
#include "qcommon/vid_api.h"

extern ref_export_s  re;
extern qboolean      vid_refresh_required;
extern qboolean      reflib_active;
extern vid_export_s *vex;

// The window's size as the client knows it.
struct clviddef_s {
    int width, height;
};
extern clviddef_s viddef;

// The engine's services as a renderer receives them.
ref_import_s CL_RefImports();

void VID_Init();
void VID_Shutdown();
// Restarts the renderer when a restart was asked for or the full-screen
// setting changed; once per client frame.
void VID_CheckChanges();
// True when a renderer runs afterwards.
bool              VID_LoadRefresh(const char *path);
void              VID_FreeReflib();
void              VID_NewWindow(int width, int height);
void              VID_Printf(int level, const char *fmt, ...) PRINTF_LIKE(2, 3);
[[noreturn]] void VID_Error(int kind, const char *fmt, ...) PRINTF_LIKE(2, 3);
// Renderer library names are plain: [a-z0-9_], at most 32 characters.
bool VID_RefNameAllowed(const char *name);
// The video settings page's variables, and building the page (menu_video.cpp).
void VID_PreMenuInit();
void VID_MenuInit();

// Input glue entries the video driver reports to: mouse motion, joystick
// axes, window activation, and the per-frame event pump.
void Motion_Event(int dx, int dy, int a, int b, int c, int d, int e, int f, unsigned time);
void JoyAxis_Event(int axis, float value, unsigned time);
void IN_Activate(qboolean active);
void IN_GetInput();
