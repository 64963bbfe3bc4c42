// The renderer as the client reaches it: one table of entries. The renderer
// named by "vid_ref" fills it; until the software renderer arrives every
// name gets the null renderer, which registers nothing and draws nothing.
#pragma once

#include "qcommon/q_shared.h"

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
};

extern ref_export_s re;
extern qboolean     vid_refresh_required;

// The renderer that draws nothing.
ref_export_s GetRefAPI_Null();

void VID_Init();
void VID_Shutdown();
// Restarts the renderer when "vid_ref" changed or a restart was asked for.
void VID_CheckChanges();
