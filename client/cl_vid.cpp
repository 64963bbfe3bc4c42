// Loading and restarting the renderer: "vid_ref" names it, "soft" is the
// built-in software renderer and any other name a shared library taken only
// from the program's own data folder. A renderer that fails falls back to
// "soft"; only when that fails too does the program stop, saying why. The
// renderer gets the import table here and the video driver's table with it.
#include "cl_local.h"
#include "platform/tarn.h"
#include "qcommon/screen_fx.h"
#include "ref_soft/ref_soft.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

ref_export_s  re;
qboolean      vid_refresh_required;
qboolean      reflib_active;
vid_export_s *vex;
clviddef_s    viddef;

// Renderer entries handed on to the effects library (cl_fx.cpp).
extern int (*re_GetReferencedID)(void *model);
extern int (*re_FindSurface)(const vec3_t start, const vec3_t end, void *surface);

namespace {

void *reflib_library;

int FxGetReferencedID(void *model)
{
    return re.GetReferencedID ? re.GetReferencedID(static_cast<model_s *>(model)) : -1;
}
cvar_s *vid_ref, *vid_fullscreen, *vid_xpos, *vid_ypos;

constexpr int MAX_REF_NAME = 32;
constexpr int MAX_REF_PATH = 100;

void VID_Restart_f() { vid_refresh_required = true; }
void VID_Nothing_f() {}

qboolean VID_GetModeInfo(int *, int *, int) { return true; }

void ApplyMouseMode()
{
    if (vex && vex->SetDevice)
        vex->SetDevice("mouse", Cvar_Get("in_mouse", "grab", CVAR_ARCHIVE)->string);
}

vid_import_s DriverImports()
{
    vid_import_s vi{};
    vi.Com_Printf = Com_Printf;
    vi.Cvar_Get = Cvar_Get;
    vi.Key_Event = Key_Event;
    vi.Motion_Event = Motion_Event;
    vi.JoyAxis_Event = JoyAxis_Event;
    vi.IN_Activate = IN_Activate;
    return vi;
}

// The path of a renderer library, or false when the name may not name one.
bool RefPath(const char *name, char *path, size_t size)
{
    if (!VID_RefNameAllowed(name)) {
        Com_Printf("Refusing renderer \"%s\": a renderer name is letters a-z, digits and '_'\n", name);
        return false;
    }
    int n = snprintf(path, size, "%s/ref_%s.so", tarn_getdatapath(), name);
    if (n < 0 || static_cast<size_t>(n) >= size) {
        Com_Printf("Refusing renderer \"%s\": its path is too long\n", name);
        return false;
    }
    return true;
}

// The settings the video last opened with. A restart in a running game that
// cannot open the new ones goes back to these: the game goes on in a window
// rather than ending.
struct working_video_s {
    bool  known;
    char  ref[MAX_REF_NAME + 1];
    float mode, fullscreen;
} last_working;

// Rounds of opening a restart gets before it gives up on its settings; each
// round has the driver's own few tries.
constexpr int RESTART_ROUNDS = 4;
constexpr int RESTART_PAUSE_MS = 250;

void KeepWorking()
{
    last_working.known = true;
    Q_strncpyz(last_working.ref, vid_ref->string, sizeof(last_working.ref));
    last_working.mode = Cvar_VariableValue("vid_mode");
    last_working.fullscreen = vid_fullscreen->value;
}

// Loads the software renderer again and again, a pause apart.
bool LoadWithRetries(const char *path, int rounds)
{
    for (int round = 1; round <= rounds; round++) {
        if (VID_LoadRefresh(path))
            return true;
        if (round < rounds) {
            Com_Printf("The video did not open; trying again\n");
            Sleep(RESTART_PAUSE_MS);
        }
    }
    return false;
}

// A running game whose restart failed: more rounds with the new settings,
// then the last working ones. False when neither opens.
bool RecoverRestart(char *path, size_t size)
{
    if (LoadWithRetries(path, RESTART_ROUNDS - 1))
        return true;
    Com_Printf("The video could not be restarted with mode %d; going back to mode %d\n",
               static_cast<int>(Cvar_VariableValue("vid_mode")), static_cast<int>(last_working.mode));
    Cvar_Set("vid_ref", last_working.ref);
    Cvar_SetValue("vid_mode", last_working.mode);
    Cvar_SetValue("vid_fullscreen", last_working.fullscreen);
    return RefPath(vid_ref->string, path, size) && LoadWithRetries(path, RESTART_ROUNDS);
}

[[noreturn]] void NoDisplay()
{
    Com_Error(ERR_FATAL, "No display to open a window on (no X server reachable: is DISPLAY set?). "
                         "Run a dedicated server instead: make run DEDICATED=1, or +set dedicated 1");
}

}  // namespace

ref_import_s CL_RefImports()
{
    ref_import_s ri{};
    ri.skeletalJoints = skeletalJoints;
    ri.jointNodes = jointNodes;
    ri.VID_Error = VID_Error;
    ri.Com_Error = Com_Error;
    ri.VID_Printf = VID_Printf;
    ri.Cvar_Get = Cvar_Get;
    ri.Cvar_FullSet = Cvar_FullSet;
    ri.Cvar_Set = Cvar_Set;
    ri.Cvar_SetValue = Cvar_SetValue;
    ri.Cmd_AddCommand = Cmd_AddCommand;
    ri.Cmd_RemoveCommand = Cmd_RemoveCommand;
    ri.Cmd_Argc = Cmd_Argc;
    ri.Cmd_Argv = Cmd_Argv;
    ri.Cbuf_ExecuteText = Cbuf_ExecuteText;
    ri.Is_Screen_Flashing = Is_Screen_Flashing;
    ri.Deactivate_Screen_Flash = Deactivate_Screen_Flash;
    ri.FS_LoadFile = FS_LoadFile;
    ri.FS_FreeFile = FS_FreeFile;
    ri.FS_Gamedir = FS_Gamedir;
    ri.FS_Userdir = FS_Userdir;
    ri.FS_CreatePath = FS_CreatePath;
    ri.VID_GetModeInfo = VID_GetModeInfo;
    ri.VID_MenuInit = VID_MenuInit;
    ri.VID_NewWindow = VID_NewWindow;
    ri.vidx = vex;
    return ri;
}

bool VID_RefNameAllowed(const char *name)
{
    if (!name || !name[0] || strlen(name) > MAX_REF_NAME)
        return false;
    for (const char *p = name; *p; p++)
        if (!((*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') || *p == '_'))
            return false;
    return true;
}

void VID_Printf(int level, const char *fmt, ...)
{
    char    text[MAX_PRINT_MSG];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof(text), fmt, ap);
    va_end(ap);
    if (level == 1)
        Com_DPrintf("%s", text);
    else
        Com_Printf("%s", text);
}

void VID_Error(int kind, const char *fmt, ...)
{
    char    text[MAX_PRINT_MSG];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof(text), fmt, ap);
    va_end(ap);
    Com_Error(kind, "%s", text);
}

void VID_NewWindow(int width, int height)
{
    viddef.width = width;
    viddef.height = height;
    cl.force_refdef = true;
}

void VID_FreeReflib()
{
    if (reflib_active && reflib_library) {
        Com_Printf("Unloading refresh DLL 0x%x\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(reflib_library)));
        if (!Sys_UnloadDLL(reflib_library))
            Com_Error(ERR_FATAL, "Ref Lib dlclose() failed");
    }
    reflib_library = nullptr;
    re = ref_export_s{};
    in_driver = in_driver_s{};
    reflib_active = false;
}

bool VID_LoadRefresh(const char *path)
{
    Com_ColourPrintf(29, "Loading %s \n", path);
    if (reflib_active) {
        if (re.Shutdown)
            re.Shutdown();
        VID_FreeReflib();
    }

    bool builtin = !strcmp(vid_ref->string, "soft");
    if (!builtin) {
        reflib_library = Sys_LoadDLL(path);
        if (!reflib_library) {
            Com_Printf(" VID_LoadRefresh(\"%s\") failed\n", path);
            return false;
        }
    }

    vid_import_s vi = DriverImports();
    Com_Printf("Initializing VID module\n");
    vex = GetVidAPI(&vi);
    Vid_SetNewWindow(VID_NewWindow);
    // the input glue reaches the driver's events and devices through these
    in_driver.PumpEvents = vex ? vex->GetInput : nullptr;
    in_driver.SetDevice = vex ? vex->SetDevice : nullptr;

    re = ref_export_s{};
    GetRefAPI_t entry = RSW_GetRefAPI;
    if (!builtin) {
        entry = reinterpret_cast<GetRefAPI_t>(Sys_GetAddress(reflib_library, "GetRefAPI"));
        if (!entry)
            Com_Error(ERR_FATAL, "dlsym failed on GetRefAPI");
    }
    ref_export_s loaded = entry(CL_RefImports());
    if (loaded.api_version != REF_API_VERSION) {
        VID_FreeReflib();
        Com_Error(ERR_FATAL, "%s has incompatible api_version", path);
    }
    re = loaded;
    reflib_active = true;  // so that a failed start unloads the library below

    if (!re.Init || re.Init(nullptr, nullptr) == -1) {
        if (re.Shutdown)
            re.Shutdown();
        VID_FreeReflib();
        return false;
    }

    re_GetReferencedID = FxGetReferencedID;
    re_FindSurface = re.FindSurface;
    ApplyMouseMode();
    Vid_InitDevices();
    Sys_InitSignals();
    return true;
}

void VID_CheckChanges()
{
    if (!vid_ref)
        return;
    while (vid_refresh_required || vid_fullscreen->modified) {
        cl.force_refdef = true;
        cl.refresh_prepared = false;
        S_StopAllSounds();
        vid_refresh_required = false;
        vid_ref->modified = false;
        vid_fullscreen->modified = true;  // the new renderer sets its mode and clears the mark
        cls.disable_screen = 1;
        ApplyMouseMode();

        char path[MAX_REF_PATH + 1];
        bool named = RefPath(vid_ref->string, path, sizeof(path));
        bool loaded = named && VID_LoadRefresh(path);
        if (!loaded && named && last_working.known && !strcmp(vid_ref->string, "soft"))
            loaded = RecoverRestart(path, sizeof(path));
        if (!loaded && last_working.known && !strcmp(vid_ref->string, "soft"))
            Com_Error(ERR_FATAL, "The video could not be opened again after a restart, not even in mode %d",
                      static_cast<int>(last_working.mode));
        if (loaded && !strcmp(vid_ref->string, "soft"))
            KeepWorking();
        if (!loaded) {
            if (!strcmp(vid_ref->string, "soft")) {
                if (Vid_NoDisplay())
                    NoDisplay();
                Com_Printf("Refresh %s failed\n", vid_ref->string);
                if (Cvar_VariableValue("sw_mode") == 0)
                    Com_Error(ERR_FATAL, "Couldn't fall back to software refresh!");
                Com_Printf("Trying refresh mode 0\n");
                Cvar_SetValue("sw_mode", 0);
                if (!VID_LoadRefresh(path)) {
                    if (Vid_NoDisplay())
                        NoDisplay();
                    Com_Error(ERR_FATAL, "Couldn't fall back to mode zero in software refresh!");
                }
            }
            Cvar_Set("vid_ref", "soft");
            vid_refresh_required = true;
            if (cls.key_dest != key_console)
                Con_ToggleConsole_f();
        }
        if (cl.configstrings[CS_MODELS + 1][0])
            CL_SetFXRefImports();
        cls.disable_screen = 0;
    }

    if (vid_xpos->modified || vid_ypos->modified) {
        Cvar_Get("vid_mode", "3", 0);
        int w = 0, h = 0;
        VID_GetModeInfo(&w, &h, 0);
        vid_xpos->modified = vid_ypos->modified = false;
    }
}

void VID_Init()
{
    last_working = {};
    vid_refresh_required = true;
    vid_ref = Cvar_Get("vid_ref", "glx", CVAR_ARCHIVE);
    Cvar_Get("vid_drv", "0", CVAR_ARCHIVE);
    vid_xpos = Cvar_Get("vid_xpos", "0", CVAR_ARCHIVE);
    vid_ypos = Cvar_Get("vid_ypos", "0", CVAR_ARCHIVE);
    vid_fullscreen = Cvar_Get("vid_fullscreen", "1", CVAR_ARCHIVE);
    Cvar_Get("vid_gamma", "0.5", CVAR_ARCHIVE);
    Cvar_Get("vid_brightness", "0.5", CVAR_ARCHIVE);
    Cvar_Get("vid_contrast", "0.5", CVAR_ARCHIVE);
    Com_Printf("VID: initial refresh %s\n", vid_ref->string);

    if (Cvar_Get("always_grab", "1", CVAR_ARCHIVE | CVAR_NOSET)->value == 1) {
        Com_Printf("VID: forcing vid_fullscreen=1 because always_grab is 1!\n");
        Cvar_Set("vid_fullscreen", "1");
    }
    Cmd_AddCommand("vid_restart", VID_Restart_f);
    Cmd_AddCommand("vid_front", VID_Nothing_f);
    Cmd_AddCommand("vid_showmodes", VID_Nothing_f);
    setenv("FX_GLIDE_NO_SPLASH", "0", 1);
    setenv("MESA_GLX_FX", "fullscreen", 1);
    // The video page's variables exist from the start, so opening the page
    // never restarts the video; the window keeps its usual first mode.
    Cvar_Get("vid_mode", "3", CVAR_ARCHIVE);
    VID_PreMenuInit();
    VID_CheckChanges();
}

void VID_Shutdown()
{
    if (!reflib_active)
        return;
    if (re.Shutdown)
        re.Shutdown();
    VID_FreeReflib();
}
