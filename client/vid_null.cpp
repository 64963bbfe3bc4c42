// Choosing and restarting the renderer, and the null renderer that every
// "vid_ref" name gets until the software renderer exists. It trusts nothing
// it is handed and keeps no state.
#include "cl_local.h"

// Fills the renderer table re with functions that draw nothing, and fills it again on a restart.
// VID_Init must run first, because StartRenderer reads through vid_ref; after that
// VID_CheckChanges restarts the renderer when vid_refresh_required or the cvar's modified mark is
// set. VID_Shutdown empties the table again.
ref_export_s re;
viddef_s     viddef;
qboolean     vid_refresh_required;

static cvar_s *vid_ref;

namespace {

qboolean NullInit() { return true; }
void     NullNothing() {}
void     NullBeginRegistration(const char *) {}
void    *NullRegister(const char *) { return nullptr; }
void    *NullRegisterSkin(const char *, qboolean *ok)
{
    // The success flag is optional; when given, it reports that no skin was loaded.
    if (ok)
        *ok = false;
    return nullptr;
}
void NullSetSky(const char *, float, const vec3_t) {}
int  NullRenderFrame(const void *) { return 0; }
void NullBeginFrame(float) {}
int  NullReferencedID(void *) { return -1; }
void NullDrawChar(int, int, int, uint32_t) {}
void NullDrawPic(int, int, const char *, float) {}
void NullDrawStretchPic(int, int, int, int, const char *, float, qboolean) {}
void NullDrawFill(int, int, int, int, byte, byte, byte) {}

void StartRenderer()
{
    // The old renderer is shut down before its table is overwritten, as its Shutdown pointer is
    // lost after that. On the first start the slot is null and the step is skipped.
    if (re.Shutdown)
        re.Shutdown();
    re = GetRefAPI_Null();
    vid_ref->modified = false;
    Com_DPrintf("renderer \"%s\": drawing nothing\n", vid_ref->string);
    re.Init();
    vid_refresh_required = false;
}

}  // namespace

ref_export_s GetRefAPI_Null()
{
    ref_export_s r{};
    r.name = "null";
    r.Init = NullInit;
    r.Shutdown = NullNothing;
    r.BeginRegistration = NullBeginRegistration;
    r.RegisterModel = NullRegister;
    r.RegisterSkin = NullRegisterSkin;
    r.Draw_FindPic = NullRegister;
    r.SetSky = NullSetSky;
    r.EndRegistration = NullNothing;
    r.RenderFrame = NullRenderFrame;
    r.BeginFrame = NullBeginFrame;
    r.EndFrame = NullNothing;
    r.GetReferencedID = NullReferencedID;
    r.Draw_Char = NullDrawChar;
    r.Draw_Pic = NullDrawPic;
    r.Draw_StretchPic = NullDrawStretchPic;
    r.Draw_Fill = NullDrawFill;
    return r;
}

void VID_Init()
{
    vid_ref = Cvar_Get("vid_ref", "soft", CVAR_ARCHIVE);
    Cvar_Get("vid_mode", "3", CVAR_ARCHIVE);
    Cvar_Get("vid_fullscreen", "0", CVAR_ARCHIVE);
    Cvar_Get("vid_gamma", "0.5", CVAR_ARCHIVE);
    StartRenderer();
}

void VID_Shutdown()
{
    if (re.Shutdown)
        re.Shutdown();
    // An empty table makes a second shutdown do nothing.
    re = ref_export_s{};
}

void VID_CheckChanges()
{
    // A null vid_ref means that VID_Init has not run yet.
    if (!vid_ref || (!vid_refresh_required && !vid_ref->modified))
        return;
    vid_ref->modified = false;
    StartRenderer();
}
