// What the frame needs of the creatures: the watched client and the
// single-step switch.
#include "g_local.h"

int MonsterAdvanceFrame;

void AI_SetSightClient()
{
    int start = level.watched_client ? G_EntityNumber(level.watched_client) : 0;
    if (start < 0 || start > game.max_clients)
        start = 0;
    int check = start;
    for (int n = 0; n < game.max_clients; n++) {
        check = check % game.max_clients + 1;
        edict_s *ent = &g_edicts[check];
        if (ent->in_use && ent->health > 0 && !(ent->entity_flags & FL_NOTARGET)) {
            level.watched_client = ent;
            return;
        }
    }
    level.watched_client = nullptr;
}

// The creature services damage and death call. The creature code replaces
// them; until then a creature has no buoys, moods or alerts to update.
void FoundTarget(edict_s *self, qboolean) { self->monsterinfo.awake = true; }

void AlertMonsters(edict_s *, edict_s *, float, qboolean) {}

void monster_death_use(edict_s *self)
{
    if (self->deathtarget) {
        self->target = self->deathtarget;
        G_UseTargets(self, self->enemy);
    }
}

void MG_RemoveBuoyEffects(edict_s *) {}

void MG_PostDeathThink(edict_s *) {}

void pitch_roll_for_slope(edict_s *, const vec3_t) {}
