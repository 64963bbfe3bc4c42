// The client-effects library's entry. The effects themselves come with the
// effects library; until then it parses nothing and adds nothing to the view.
#include "client_effects.h"

#include <cstring>

static fx_import_s fxi;

static void Init() {}
static void ShutDown() {}
static void Clear() {}
static void RegisterSounds() {}
static void RegisterModels() {}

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
    fxe.client_string = "Nightveil v1.06";
    return fxe;
}
