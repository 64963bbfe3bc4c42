// What the frame and the server need of the player: connection, the start
// and end of a player's frame, the intermission. The player code replaces
// these with the real player.
#include "g_local.h"

#include <cstring>

qboolean ClientConnect(edict_s *ent, char *userinfo)
{
    int n = G_EntityNumber(ent);
    if (n < 1 || n > game.max_clients)
        return false;
    if (SV_FilterPacket(Info_ValueForKey(userinfo, "ip"))) {
        Info_SetValueForKey(userinfo, "rejmsg", "Banned.");
        return false;
    }
    gameclient_s *cl = &game.clients[n - 1];
    ent->client = cl;
    cl->connected = true;
    ClientUserinfoChanged(ent, userinfo);
    return true;
}

void ClientUserinfoChanged(edict_s *ent, char *userinfo)
{
    if (!ent->client || !userinfo)
        return;
    Q_strncpyz(ent->client->userinfo, userinfo, sizeof(ent->client->userinfo));
    Q_strncpyz(ent->client->netname, Info_ValueForKey(userinfo, "name"), sizeof(ent->client->netname));
}

void ClientBegin(edict_s *ent)
{
    int n = G_EntityNumber(ent);
    if (n < 1 || n > game.max_clients)
        return;
    ent->client = &game.clients[n - 1];
    G_InitEdict(ent);
    ent->classname = const_cast<char *>("player");
    ent->health = ent->health_max = 100;
}

void ClientDisconnect(edict_s *ent)
{
    if (!ent->client)
        return;
    ent->client->connected = false;
    gi.unlinkentity(ent);
    ent->in_use = false;
    ent->classname = const_cast<char *>("disconnected");
}

void InitBodyQue()
{
    level.body_queue = 0;
    for (int i = 0; i < BODY_QUEUE_SIZE; i++) {
        edict_s *ent = G_Spawn();
        ent->classname = const_cast<char *>("bodyque");
    }
}

void g_ClientThink(edict_s *ent, usercmd_s *cmd) {}

void ClientBeginServerFrame(edict_s *ent) {}

void ClientEndServerFrame(edict_s *ent) {}

void BeginIntermission(edict_s *targ)
{
    if (level.intermission_time)
        return;
    level.intermission_time = level.time;
    level.change_map = targ->map;
}

// The players' lasting values are kept by the player code.
void SaveClientData() {}

// The status-bar layouts come with the player's HUD.
const char *single_statusbar = "";
const char *dm_statusbar = "";

// The player's part of damage: until the player code arrives a dying player
// only stops taking damage and lies still.
void player_die(edict_s *self, edict_s *, edict_s *, int, const vec3_t)
{
    self->dead_state = 2;
    self->takedamage = 0;
    VectorClear(self->velocity);
}

void player_dismember(edict_s *, edict_s *, int, int) {}

void KnockDownPlayer(edict_s *self)
{
    if (self->client)
        self->client->lower_seq = 197;
}
