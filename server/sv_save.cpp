// Saved-game folders of the server: wiping a slot. Writing and reading the
// server and level files come with the saving code.
#include "server.h"

#include <cstdio>

void SV_WipeSavegame(const char *savename)
{
    Com_DPrintf("SV_WipeSaveGame(%s)\n", savename);

    char name[MAX_OSPATH];
    Com_sprintf(name, sizeof(name), "%s/save/%s/server.ssv", FS_Userdir(), savename);
    remove(name);
    Com_sprintf(name, sizeof(name), "%s/save/%s/game.ssv", FS_Userdir(), savename);
    remove(name);

    static const char *const patterns[] = {"*.sav", "*.sv2"};
    for (const char *pattern : patterns) {
        Com_sprintf(name, sizeof(name), "%s/save/%s/%s", FS_Userdir(), savename, pattern);
        for (const char *s = Sys_FindFirst(name, 0, 0); s; s = Sys_FindNext(0, 0))
            remove(s);
        Sys_FindClose();
    }
}
