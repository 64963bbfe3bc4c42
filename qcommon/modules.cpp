// The player-animation library and the effects library's identification, both
// found by name in the program's own symbol table.
#include "modules.h"
#include "common.h"
#include "cvar.h"
#include "fx_api.h"
#include "player_api.h"
#include "sys.h"

#include <cstring>

player_export_s pxe;
char            server_side_client_string[200];

void P_Load(const char *name)
{
    auto entry = reinterpret_cast<GetPlayerAPI_t>(Sys_GetAddress(main_handle, "GetPlayerAPI"));
    if (!entry)
        Com_Error(ERR_FATAL, "Did not find GetPlayerAPI in main engine");

    player_import_s pi;
    pi.Com_Printf = Com_Printf;
    pxe = entry(pi);
}

// Nothing to release: the library is part of the program.
void P_Freelib() {}

void GetCFXCheckSum()
{
    Cvar_Get("cl_fx_dll", "client_effects.so", 0);

    auto entry = reinterpret_cast<GetfxAPI_t>(Sys_GetAddress(main_handle, "GetfxAPI"));
    if (!entry)
        Com_Error(ERR_FATAL, "GetProcAddress failed on GetfxAPI in main engine");

    // Only the version text is wanted; the library is not started.
    fx_import_s unfilled;
    memset(&unfilled, 0, sizeof(unfilled));
    fx_export_s fxe = entry(unfilled);
    Q_strncpyz(server_side_client_string, fxe.client_string ? fxe.client_string : "",
               sizeof(server_side_client_string));
}
