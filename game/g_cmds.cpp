// Game-side client and server commands: the dispatchers, until the commands
// themselves arrive.
#include "g_local.h"

void ClientCommand(edict_s *ent)
{
    if (!ent->client)
        return;
    gi.cprintf(ent, PRINT_HIGH, "Unknown command \"%s\"\n", gi.argv(0));
}

void ServerCommand()
{
    const char *cmd = gi.argv(1);
    if (!Q_stricmp(cmd, "test"))
        gi.cprintf(nullptr, PRINT_HIGH, "Svcmd_Test_f()\n");
    else
        gi.cprintf(nullptr, PRINT_HIGH, "Unknown server command \"%s\"\n", cmd);
}
