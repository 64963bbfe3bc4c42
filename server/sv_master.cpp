// Master servers: the two lists the operator sets. Heartbeats and the query
// service are hooks called by the frame and the shut-down until their own
// code arrives.
#include "server.h"

#include <cstring>

constexpr int MAX_MASTERS = 8;
constexpr int PORT_MASTER = 28900;
constexpr int PORT_GAMESPY_MASTER = 27900;

// Game masters: entries 0 and 1 are the built-in ones. Query-service
// masters: entry 0 is the built-in one. An entry with port 0 is empty.
netaddr_s master_adr[MAX_MASTERS];
netaddr_s gamespy_adr[MAX_MASTERS];

void Master_Heartbeat() {}

void Master_Shutdown() {}

void SV_GameSpyPacket() {}

// Fills the list from the command's arguments, from entry `first` on.
static void SetMasters(netaddr_s *list, int first, int default_port, bool ping)
{
    if (!dedicated || !dedicated->value) {
        Com_Printf("Only dedicated servers use masters.\n");
        return;
    }
    Cvar_Set("public", "1");
    for (int i = first; i < MAX_MASTERS; i++)
        memset(&list[i], 0, sizeof(list[i]));

    int slot = first;
    for (int i = 1; i < Cmd_Argc() && slot < MAX_MASTERS; i++) {
        netaddr_s adr;
        if (!NET_StringToAdr(Cmd_Argv(i), &adr)) {
            Com_Printf("Bad address: %s\n", Cmd_Argv(i));
            continue;
        }
        if (!adr.port)
            adr.port = BigShort(static_cast<short>(default_port));
        list[slot++] = adr;
        Com_Printf("Master server at %s\n", NET_AdrToString(adr));
        if (ping) {
            Com_Printf("Sending a ping.\n");
            Netchan_OutOfBandPrint(NS_SERVER, adr, "ping");
        }
    }
    svs.last_heartbeat = -9999999;
}

void SV_SetMaster_f() { SetMasters(master_adr, 2, PORT_MASTER, true); }

void SV_SetGameSpyMaster_f() { SetMasters(gamespy_adr, 1, PORT_GAMESPY_MASTER, false); }
