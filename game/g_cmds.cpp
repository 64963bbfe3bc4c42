// Game-side client commands: the dispatcher, until the commands themselves
// arrive. The server's "sv" command is in g_svcmds.cpp.
#include "g_local.h"

#include <cstring>

void ClientCommand(edict_s *ent)
{
    if (!ent->client)
        return;
    gi.cprintf(ent, PRINT_HIGH, "Unknown command \"%s\"\n", gi.argv(0));
}

// A player's team names from the "skin" user-info key ("model/skin").
static const char *ClientTeamPart(edict_s *ent, bool model, char *buf, int size)
{
    buf[0] = 0;
    if (!ent->client)
        return buf;
    Q_strncpyz(buf, Info_ValueForKey(ent->client->playerinfo.persistent.user_info, "skin"), size);
    char *slash = strchr(buf, '/');
    if (model) {
        if (!slash)
            return "male";
        *slash = 0;
        return buf;
    }
    return slash ? slash + 1 : buf;
}

qboolean OnSameTeam(edict_s *ent1, edict_s *ent2)
{
    int flags = static_cast<int>(dmflags->value);
    if (!(flags & (0x100 | 0x200)))
        return false;
    bool by_model = !(flags & 0x100);
    char a[MAX_INFO_STRING], b[MAX_INFO_STRING];
    return !Q_stricmp(ClientTeamPart(ent1, by_model, a, sizeof(a)), ClientTeamPart(ent2, by_model, b, sizeof(b)));
}
