// Loading the client-effects library: its import table, the version check
// and the window in which it may register models.
#include "cl_local.h"
#include "cl_view.h"
#include "client_effects/client_effects.h"
#include "qcommon/entity_state.h"
#include "qcommon/player_api.h"
#include "qcommon/resourcemanager.h"

#include <algorithm>
#include <cstring>

fx_export_s       fxe;
qboolean          fxlib_active;
qboolean          fx_mod_reg;
ResourceManager_s cl_FXBufMngr;

static fx_import_s fxi;

int              cl_effectpredict;
float            EffectEventIdTimeArray[MAX_FX_EVENT_IDS];
effects_buffer_s clientPredEffects;  // its block comes from cl_FXBufMngr at the first predicted effect

// Renderer entries handed on to the library; set when a renderer loads.
int (*re_GetReferencedID)(void *model);
int (*re_FindSurface)(const vec3_t start, const vec3_t end, void *surface);

void *FX_RegisterModel(const char *name)
{
    if (!fx_mod_reg)
        Com_Error(ERR_FATAL, "Client fx model not precached");
    return nullptr;  // no renderer registers models yet
}

void CL_SetFXRefImports()
{
    fxi.GetReferencedID = re_GetReferencedID;
    fxi.FindSurface = re_FindSurface;
}

void CL_FreefxLib()
{
    if (fxe.ShutDown)
        fxe.ShutDown();
    if (cl_FXBufMngr.blocks)
        ResMngr_Des(&cl_FXBufMngr);
    memset(&fxe, 0, sizeof(fxe));
    fxlib_active = false;
}

void RegisterClientEffects()
{
    fx_mod_reg = true;
    if (fxe.RegisterModels)
        fxe.RegisterModels();
    fx_mod_reg = false;
}

qboolean CL_Loadfx(const char *name)
{
    if (fxlib_active) {
        Com_Printf("unloading DLL 0x%x\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(fxe.Init)));
        CL_FreefxLib();
    }

    memset(&fxi, 0, sizeof(fxi));
    fxi.cl = &cl;
    fxi.cls = &cls;
    fxi.cl_entities = cl_entities;
    fxi.cl_parse_entities = cl_parse_entities;
    fxi.Trace = CL_Trace;
    fxi.InCameraPVS = CL_InCameraPVS;
    fxi.Get_Crosshair = Get_Crosshair;
    fxi.net_message = &net_message;
    fxi.PlayerAlpha = &PlayerAlpha;
    fxi.FXBufMngr = &cl_FXBufMngr;
    fxi.PlayerEntPtr = reinterpret_cast<void **>(&PlayerEntPtr);
    fxi.cl_predict = cl_predict;
    fxi.cl_effectpredict = &cl_effectpredict;
    fxi.predictinfo = &cl_predresults;
    fxi.leveltime = &cl.frame.playerstate.level_time;
    fxi.EffectEventIdTimeArray_leveltime = &cl_predictinfo.predicted_high_time;
    fxi.EffectEventIdTimeArray = EffectEventIdTimeArray;
    fxi.clientPredEffects = &clientPredEffects;
    fxi.Com_Error = Com_Error;
    fxi.Com_Printf = Com_Printf;
    fxi.MSG_ReadByte = MSG_ReadByte;
    fxi.MSG_ReadShort = MSG_ReadShort;
    fxi.MSG_ReadLong = MSG_ReadLong;
    fxi.MSG_ReadFloat = MSG_ReadFloat;
    fxi.MSG_ReadPos = MSG_ReadPos;
    fxi.MSG_ReadDirMag = MSG_ReadDirMag;
    fxi.MSG_ReadDir = MSG_ReadDir;
    fxi.MSG_ReadYawPitch = MSG_ReadYawPitch;
    fxi.MSG_ReadShortYawPitch = MSG_ReadShortYawPitch;
    fxi.Cvar_Get = Cvar_Get;
    fxi.Cvar_Set = Cvar_Set;
    fxi.Cvar_SetValue = Cvar_SetValue;
    fxi.Cvar_VariableValue = Cvar_VariableValue;
    fxi.Cvar_VariableString = Cvar_VariableString;
    fxi.RegisterModel = FX_RegisterModel;
    fxi.TagMalloc = Z_TagMalloc;
    fxi.TagFree = Z_Free;
    fxi.FreeTags = Z_FreeTags;
    CL_SetFXRefImports();

    auto entry = reinterpret_cast<GetfxAPI_t>(Sys_GetAddress(main_handle, "GetfxAPI"));
    if (!entry)
        Com_Error(ERR_FATAL, "GetProcAddress failed in main on %s", name);
    return CL_LoadfxEntry(entry, name);
}

qboolean CL_LoadfxEntry(GetfxAPI_t entry, const char *name)
{
    fxe = entry(fxi);
    // The library starts before its version is known; a refused one is shut
    // down again.
    if (fxe.Init)
        fxe.Init();
    if (fxe.api_version != FX_API_VERSION) {
        CL_FreefxLib();
        Com_Error(ERR_FATAL, "%s has incompatible api_version", name);
    }

    ResMngr_Con(&cl_FXBufMngr, ENTITY_FX_BUF_BLOCK_SIZE, 256, "qcommon/cl_FXBufMngr");
    Com_ColourPrintf(PRINT_BANNER_COLOUR, "------------------------------------\n");
    fxlib_active = true;
    return true;
}

// The client's library and the server's must be the same build.
qboolean CL_SameEffectsLibrary(const char *server_string)
{
    return fxe.client_string && server_string && !Q_stricmp(fxe.client_string, server_string);
}

// ---------------------------------------------------------------------------
// The debug graph the game may add values to

struct graphsamp_s {
    float value;
    int   color;
};

static graphsamp_s values[256];
static int         current;

void SCR_DebugGraph(float value, int color)
{
    values[current & 255].value = value < 0 ? -value : value;
    values[current & 255].color = color;
    current++;
}

// The ring drawn newest first along the bottom of the screen, with guide
// lines at 100, 150 and 200 scaled units.
void SCR_DrawDebugGraph()
{
    if (!re.Draw_Fill)
        return;
    int x = (viddef.width - 256) / 2;
    int y = viddef.height - 8;
    int g = static_cast<int>(Cvar_VariableValue("scr_graphheight"));
    if (g <= 0)
        return;
    float scale = Cvar_VariableValue("scr_graphscale");
    re.Draw_Fill(x, y - g, 256, g, 64, 64, 64);
    for (int a = 0; a < 256; a++) {
        const graphsamp_s &s = values[(current - 1 - a) & 255];
        int                v = std::clamp(static_cast<int>(s.value * scale), 0, g);
        re.Draw_Fill(x + 255 - a, y - v, 1, v, (s.color >> 16) & 0xff, (s.color >> 8) & 0xff, s.color & 0xff);
    }
    re.Draw_Fill(x, y - static_cast<int>(100 * scale), 256, 1, 0, 255, 0);
    re.Draw_Fill(x, y - static_cast<int>(150 * scale), 256, 1, 0, 255, 255);
    re.Draw_Fill(x, y - static_cast<int>(200 * scale), 256, 1, 0, 0, 255);
}
