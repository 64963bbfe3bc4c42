// Mission objectives: triggers that give each player a level message as an
// objective or take it away. A player holds two; they travel in the player
// state, so the client's objectives page shows them, and across levels in
// the persistent record. The level keeps its own pair as the triggers left
// it, so that a cooperative player who comes in later, or comes back from
// death, has the level's objectives too.
#include "g_world.h"
#include "game/framework/g_utils.h"
#include "game/save/g_callback_list.h"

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

// The first free number becomes the objective, the second when both are set;
// false when the pair already holds it.
bool Give(short &first, short &second, short number)
{
    if (first == number || second == number)
        return false;
    (first ? second : first) = number;
    return true;
}

void Take(short &first, short &second, int spawnflags)
{
    if (spawnflags & MISSION_TAKE_FIRST)
        first = 0;
    if (spawnflags & MISSION_TAKE_SECOND)
        second = 0;
}

void MissionGiveAction(edict_s *self, edict_s *, edict_s *activator)
{
    short number = static_cast<short>(atoi(self->message ? self->message : "0"));
    Give(level.mission_msg[0], level.mission_msg[1], number);
    ForEachPlayer([&](edict_s *ent, playerstate_s &ps) {
        if (Give(ps.view_short_1, ps.view_short_2, number))
            gi.gamemsg_centerprintf(ent, 127);
    });
    G_UseTargets(self, activator);
}

void MissionTakeAction(edict_s *self, edict_s *, edict_s *activator)
{
    Take(level.mission_msg[0], level.mission_msg[1], self->spawnflags);
    ForEachPlayer([&](edict_s *, playerstate_s &ps) { Take(ps.view_short_1, ps.view_short_2, self->spawnflags); });
    G_UseTargets(self, activator);
}

}  // namespace

void G_TakeLevelObjectives(gameclient_s *client)
{
    if (!coop->value || (!level.mission_msg[0] && !level.mission_msg[1]))
        return;
    client->ps.view_short_1 = level.mission_msg[0];
    client->ps.view_short_2 = level.mission_msg[1];
}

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
