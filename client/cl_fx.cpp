// Loading the client-effects library: its import table, the version check
// and the window in which it may register models.
#include "cl_local.h"
#include "cl_view.h"
#include "sound.h"
#include "qcommon/entity_state.h"
#include "qcommon/fx_api.h"
#include "qcommon/msg_effects.h"
#include "qcommon/player_api.h"
#include "qcommon/resourcemanager.h"
#include "qcommon/screen_fx.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

fx_export_s       fxe;
qboolean          fxlib_active;
qboolean          fx_mod_reg;
ResourceManager_s cl_FXBufMngr;

static fx_import_s fxi;

int   cl_effectpredict;
float EffectEventIdTimeArray[MAX_FX_EVENT_IDS];
// Prediction writes it as the server writes an entity's buffer: `size` is
// the block, `position` the bytes written. The library reads `position`
// bytes of it, then gives the block back to cl_FXBufMngr.
effects_buffer_s clientPredEffects;

// Renderer entries handed on to the library; set when a renderer loads.
int (*re_GetReferencedID)(void *model);
int (*re_FindSurface)(const vec3_t start, const vec3_t end, void *surface);

void *FX_RegisterModel(const char *name)
{
    if (!fx_mod_reg)
        Com_Error(ERR_FATAL, "Client fx model not precached");
    return re.RegisterModel ? re.RegisterModel(name) : nullptr;
}

// The parameters of the effect being parsed. Effects that carry an owner
// number came in a message of their own; the others sit in the owner's
// buffer, or in the predicted one while the library parses that.
int CL_ReadEffect(void *owner, int flags, const char *format, ...)
{
    if (!format)
        Com_Error(ERR_DROP, "CL_ReadEffect: null format string");
    effects_buffer_s *fx = nullptr;
    if (owner && !(flags & (FXF_TO_ALL | FXF_WITH_OWNER)))
        fx = cl_effectpredict ? &clientPredEffects : &static_cast<clentity_s *>(owner)->current.effect_buffer;

    msgbuf_s  view{};
    msgbuf_s *from = &net_message;
    if (fx) {
        // a size beyond the block came from a bad writer; read nothing of it
        const bool whole = fx->data && fx->size >= 0 && fx->size <= ENTITY_FX_BUF_BLOCK_SIZE;
        view.data = fx->data;
        view.max_size = view.cur_size = whole ? fx->size : 0;
        view.read_pos = std::clamp(fx->position, 0, view.cur_size);
        from = &view;
    }
    va_list outputs;
    va_start(outputs, format);
    const int start = from->read_pos;
    int       letters = MSG_ReadEffectArgs(from, format, outputs);
    va_end(outputs);
    if (fx)
        fx->position = letters ? view.read_pos : start;  // a bad letter leaves it in place
    return letters;
}

namespace {

// The sound and screen entries as the import table types them.
void FX_StartSound(const vec3_t origin, int entnum, int channel, void *sfx, float vol, int attenuation, float timeofs)
{
    S_StartSound(origin, entnum, channel, static_cast<sfx_s *>(sfx), vol, attenuation, timeofs);
}
void *FX_RegisterSound(const char *name) { return S_RegisterSound(name); }

}  // namespace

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
    clientPredEffects = effects_buffer_s{};  // its block went with the allocator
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
    fxi.Sys_Error = VID_Error;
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
    fxi.Activate_Screen_Flash = Activate_Screen_Flash;
    fxi.Activate_Screen_Shake = Activate_Screen_Shake;
    fxi.S_StartSound = FX_StartSound;
    fxi.S_RegisterSound = FX_RegisterSound;
    fxi.RegisterModel = FX_RegisterModel;
    fxi.GetEffect = CL_ReadEffect;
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
