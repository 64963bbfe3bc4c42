// The renderer as the client reaches it: one table of entries. The renderer
// named by "vid_ref" fills it; until the software renderer arrives every
// name gets the null renderer, which registers nothing and draws nothing.
#pragma once

#include "qcommon/q_shared.h"

#include <cstdint>

struct ref_export_s {
    const char *name;
    qboolean (*Init)();
    void (*Shutdown)();
    void (*BeginRegistration)(const char *map);
    void *(*RegisterModel)(const char *name);
    void *(*RegisterSkin)(const char *name, qboolean *ok);
    void *(*Draw_FindPic)(const char *name);
    void (*SetSky)(const char *name, float rotate, const vec3_t axis);
    void (*EndRegistration)();
    int (*RenderFrame)(const void *view);  // coverage x 256
    void (*BeginFrame)(float stereo_separation);
    void (*EndFrame)();
    int (*GetReferencedID)(void *model);

    // 2D drawing in screen pixels; a stretched picture with `virtual_screen`
    // set is placed on the 640 x 480 virtual screen instead.
    void (*Draw_Char)(int x, int y, int c, uint32_t colour);  // colour: RGBA bytes, alpha on top
    void (*Draw_Pic)(int x, int y, const char *name, float alpha);
    void (*Draw_StretchPic)(int x, int y, int w, int h, const char *name, float alpha, qboolean virtual_screen);
    void (*Draw_Fill)(int x, int y, int w, int h, byte r, byte g, byte b);
};

// The window's size in pixels as the client knows it.
struct viddef_s {
    int width, height;
};
extern viddef_s viddef;

extern ref_export_s re;
extern qboolean     vid_refresh_required;

// The renderer that draws nothing.
ref_export_s GetRefAPI_Null();

void VID_Init();
void VID_Shutdown();
// Restarts the renderer when "vid_ref" changed or a restart was asked for.
void VID_CheckChanges();
