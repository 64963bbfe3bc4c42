// Mission objectives: triggers that give each player a level message as an
// objective or take it away. A player holds two; they travel in the player
// state, so the client's objectives page shows them, and across levels in
// the persistent record.
#include "g_save.h"
#include "g_world.h"

#include <cstdlib>

namespace {

constexpr unsigned MISSION_TAKE_FIRST = 16, MISSION_TAKE_SECOND = 32;

template <typename F> void ForEachPlayer(F f)
{
    for (int i = 1; i <= game.max_clients; i++) {
        edict_s *ent = &g_edicts[i];
        if (ent->in_use && ent->client)
            f(ent, ent->client->ps);
    }
}

void MissionGiveAction(edict_s *self, edict_s *, edict_s *activator)
{
    short number = static_cast<short>(atoi(self->message ? self->message : "0"));
    ForEachPlayer([&](edict_s *ent, playerstate_s &ps) {
        if (ps.view_short_1 == number || ps.view_short_2 == number)
            return;
        (ps.view_short_1 ? ps.view_short_2 : ps.view_short_1) = number;
        gi.gamemsg_centerprintf(ent, 127);
    });
    G_UseTargets(self, activator);
}

void MissionTakeAction(edict_s *self, edict_s *, edict_s *activator)
{
    ForEachPlayer([&](edict_s *, playerstate_s &ps) {
        if (self->spawnflags & MISSION_TAKE_FIRST)
            ps.view_short_1 = 0;
        if (self->spawnflags & MISSION_TAKE_SECOND)
            ps.view_short_2 = 0;
    });
    G_UseTargets(self, activator);
}

}  // namespace

void SP_trigger_mission_give(edict_s *ent)
{
    InitTrigger(ent);
    ent->TriggerActivated = G_CB(MissionGiveAction);
}

void SP_trigger_mission_take(edict_s *ent)
{
    InitTrigger(ent);
    ent->TriggerActivated = G_CB(MissionTakeAction);
}

// Callbacks a saved game may name.
G_CALLBACKS(g_mission, G_CALLBACK(MissionGiveAction), G_CALLBACK(MissionTakeAction),
            G_CALLBACK(SP_trigger_mission_give), G_CALLBACK(SP_trigger_mission_take));
