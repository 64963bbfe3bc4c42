// Master servers: the two lists the operator sets, the heartbeat every five
// minutes and the shut-down notice. No master is built in: the fixed entries
// come from settings, resolved once, and are never printed by name.
#include "server.h"

#include <cstring>

constexpr int MAX_MASTERS = 8;
constexpr int PORT_MASTER = 28900;
constexpr int PORT_GAMESPY_MASTER = 27900;
constexpr int HEARTBEAT_MSEC = 300 * 1000;
constexpr int FIRST_SET_MASTER = 2;  // game master entries below this are the fixed ones

// Game masters: entries 0 and 1 are the fixed ones. Query-service masters:
// entry 0 is the fixed one. An entry with port 0 is empty.
netaddr_s master_adr[MAX_MASTERS];
netaddr_s gamespy_adr[MAX_MASTERS];

namespace {

bool fixed_masters_resolved;

cvar_s *MasterSetting(const char *name) { return Cvar_Get(name, "", 0); }

// A host name from a setting; an empty or unknown one leaves the entry empty.
void ResolveFixed(netaddr_s *entry, const char *setting, int default_port)
{
    memset(entry, 0, sizeof(*entry));
    const char *host = MasterSetting(setting)->string;
    if (!host[0])
        return;
    netaddr_s adr;
    if (!NET_StringToAdr(host, &adr)) {
        Com_Printf("Couldn't resolve the master server named by %s\n", setting);
        return;
    }
    if (!adr.port)
        adr.port = BigShort(static_cast<short>(default_port));
    *entry = adr;
}

void ResolveFixedMasters()
{
    if (fixed_masters_resolved)
        return;
    fixed_masters_resolved = true;
    ResolveFixed(&master_adr[0], "sv_master1", PORT_MASTER);
    ResolveFixed(&master_adr[1], "sv_master2", PORT_MASTER);
    ResolveFixed(&gamespy_adr[0], "sv_gamespymaster", PORT_GAMESPY_MASTER);
}

bool Public() { return dedicated && dedicated->value && public_server && public_server->value; }

}  // namespace

void SV_InitMasters()
{
    // The lists last for the run of the program; a restarted engine starts
    // with none set.
    memset(master_adr, 0, sizeof(master_adr));
    memset(gamespy_adr, 0, sizeof(gamespy_adr));
    fixed_masters_resolved = false;
    MasterSetting("sv_master1");
    MasterSetting("sv_master2");
    MasterSetting("sv_gamespymaster");
}

void Master_Heartbeat()
{
    if (!Public())
        return;
    // A level change starts real time again from 0.
    if (svs.last_heartbeat > svs.real_time)
        svs.last_heartbeat = svs.real_time;
    if (svs.real_time - svs.last_heartbeat < HEARTBEAT_MSEC)
        return;
    svs.last_heartbeat = svs.real_time;

    const char *status = SV_StatusString();
    ResolveFixedMasters();
    for (const netaddr_s &adr : master_adr) {
        if (!adr.port)
            continue;
        Com_Printf("Sending heartbeat to %s\n", NET_AdrToString(adr));
        Netchan_OutOfBandPrint(NS_SERVER, adr, "heartbeat\n%s", status);
    }
    for (const netaddr_s &adr : gamespy_adr) {
        if (!adr.port)
            continue;
        Com_Printf("Sending heartbeat to %s\n", NET_AdrToString(adr));
        GameSpy_Heartbeat(adr);
    }
}

void Master_Shutdown()
{
    // Variables not made yet do not stop the notice.
    if (dedicated && !dedicated->value)
        return;
    if (public_server && !public_server->value)
        return;
    for (int i = 0; i < MAX_MASTERS; i++) {
        if (!master_adr[i].port)
            continue;
        if (i >= FIRST_SET_MASTER)
            Com_Printf("Sending heartbeat to %s\n", NET_AdrToString(master_adr[i]));
        Netchan_OutOfBandPrint(NS_SERVER, master_adr[i], "shutdown");
    }
}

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

void SV_SetMaster_f() { SetMasters(master_adr, FIRST_SET_MASTER, PORT_MASTER, true); }

void SV_SetGameSpyMaster_f() { SetMasters(gamespy_adr, 1, PORT_GAMESPY_MASTER, false); }
