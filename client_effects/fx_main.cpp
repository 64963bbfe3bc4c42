// The effects library's entry, its lifecycle and its console variables. The
// engine finds GetfxAPI by name, hands over its import table and refuses a
// library whose export table reports another interface version.
#include "fx_local.h"

#include <cstring>

// Filled by GetfxAPI, which must therefore run before anything here calls the engine.
fx_import_s fxi;
fx_cvars_s  fxcv;

namespace {

// True from Init to ShutDown. The entry points that touch effects test it and do nothing outside
// that span.
bool started;

// Exact matches pick 30 and 50; any other value, fractions included, gets 70.
int DecalRingSize(float detail) { return detail == 0 ? 30 : detail == 1 ? 50 : 70; }
// Set just in Clear, beside the rebuilding of the circular list, so a change of r_detail during
// play does not alter the size reported.
int decal_ring_size;

void Clear()
{
    if (!started)
        return;
    RemoveEffectList(&clientEnts);
    CL_ClearLightStyles();
    // The block goes back to the pool if the pool exists, and the buffer is reset either way so
    // that no stale pointer or count remains.
    auto release = [](effects_buffer_s &fx) {
        if (fx.data && fxi.FXBufMngr && fxi.FXBufMngr->blocks)
            ResMngr_DeallocateResource(fxi.FXBufMngr, fx.data, ENTITY_FX_BUF_BLOCK_SIZE);
        fx = effects_buffer_s{};
    };
    clentity_s *ents = CL_Ents();
    for (int i = 0; ents && i < MAX_NETWORKABLE_EDICTS; i++) {
        RemoveOwnedEffectList(&ents[i]);
        release(ents[i].current.effect_buffer);
    }
    if (fxi.clientPredEffects)
        release(*fxi.clientPredEffects);  // effects predicted on the last level
    FX_ForgetOwners();
    decal_ring_size = DecalRingSize(fxcv.detail->value);
    FX_ClearCircularList(fxcv.detail->value);
}

void Init()
{
    CE_InitManagers();
    CE_InitClassStatics();
    clientEnts = nullptr;
    fxcv.camera_under_surface = fxi.Cvar_Get("cl_camera_under_surface", "0", 0);
    fxcv.farclipdist = fxi.Cvar_Get("r_farclipdist", "4096.0", 0);
    fxcv.nearclipdist = fxi.Cvar_Get("r_nearclipdist", "64.0", 0);
    fxcv.detail = fxi.Cvar_Get("r_detail", "2.0", CVAR_ARCHIVE);
    fxcv.numinview = fxi.Cvar_Get("fx_numinview", "0", 0);
    fxcv.numactive = fxi.Cvar_Get("fx_numactive", "0", 0);
    fxcv.gravity = fxi.Cvar_Get("clfx_gravity", "675.0", 0);
    fxcv.timedemo = fxi.Cvar_Get("timedemo", "0", 0);
    fxcv.compass = fxi.Cvar_Get("compass", "0", CVAR_ARCHIVE);
    // These are registered so that they exist; their pointers are not kept.
    for (const char *name : {"fxTest1", "fxTest2", "fxTest3", "fxTest4"})
        fxi.Cvar_Get(name, "0", 0);
    fxcv.lerpdist2 = fxi.Cvar_Get("cl_lerpdist2", "10000", 0);
    fxcv.vid_ref = fxi.Cvar_Get("vid_ref", "soft", CVAR_ARCHIVE);
    fxcv.crosshair = fxi.Cvar_Get("crosshair", "0", CVAR_ARCHIVE);
    // Must come before Clear, which returns at once while this is false. Clear also reads
    // fxcv.detail, so the variables have to be fetched first.
    started = true;
    Clear();
}

void ShutDown()
{
    if (!started)
        return;
    // Clear frees through the managers, so it runs before they are released, and started falls
    // last because Clear depends on it.
    Clear();
    CE_ReleaseManagers();
    started = false;
}

void RegisterSounds() {}

void RegisterModels()
{
    for (const fx_spawner_row_s &row : clientEffectSpawners)
        if (row.precache)
            row.precache();
}

void RemoveEffectsFromCent(void *cent)
{
    if (started && cent)
        RemoveOwnedEffectList(static_cast<clentity_s *>(cent));
}

void ParseClientEffects(void *cent)
{
    if (started)
        ParseEffects(static_cast<clentity_s *>(cent));
}

}  // namespace

int FX_DecalRingSize() { return decal_ring_size; }

// The import table is copied by value, so the caller's own need not outlive the call. Zeroing the
// export table first leaves any entry not set below null.
extern "C" fx_export_s GetfxAPI(fx_import_s imports)
{
    fxi = imports;

    fx_export_s fxe;
    memset(&fxe, 0, sizeof(fxe));
    fxe.api_version = FX_API_VERSION;
    fxe.Init = Init;
    fxe.ShutDown = ShutDown;
    fxe.Clear = Clear;
    fxe.RegisterSounds = RegisterSounds;
    fxe.RegisterModels = RegisterModels;
    fxe.ParseClientEffects = ParseClientEffects;
    fxe.RemoveClientEffects = RemoveEffectsFromCent;
    fxe.AddPacketEntities = AddServerEntities;
    fxe.AddEffects = AddEffects;
    fxe.UpdateEffects = PostRenderUpdate;
    fxe.SetLightstyle = CL_SetLightstyle;
    fxe.GetLMI = GetLMI;
    fxe.GetLMIMax = GetLMIMax;
    fxe.client_string = "Nightveil v1.06";
    return fxe;
}
