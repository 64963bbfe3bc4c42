// What the running-game effect tests ask of the in-process game. The client tests include the client's
// headers, which the game's cannot share.
#include "game_acts.h"
#include "game/framework/g_alloc.h"
#include "game/spells/spl_local.h"

#include <cstring>

namespace nvtest {

edict_s *CastFistAhead(edict_s *player)
{
    const vec3_t aim = {0, player->entstate.angles[YAW], 0};
    vec3_t       forward, start;
    AngleVectors(aim, forward, nullptr, nullptr);
    VectorCopy(player->entstate.origin, start);
    start[2] += 16;
    SpellCastFlyingFist(player, start, aim, forward, 0);
    for (int i = 1; i < globals.entity_count; i++) {
        edict_s *e = &g_edicts[i];
        if (e->in_use && e->classname && !strcmp(e->classname, "Spell_FlyingFist")) {
            // Cast between frames rather than in one: its first frame is the
            // next, so the entity and its effect go out once, as in play.
            e->think_time = level.time + 0.2f;
            return e;
        }
    }
    return nullptr;
}

}  // namespace nvtest

namespace nvtest {

// A small thing standing `ahead` in front of the player and `aside` to its
// right, sent to clients like any entity with a model, for effects that
// ride an owner.
edict_s *PropAhead(edict_s *player, float ahead, float aside)
{
    const vec3_t aim = {0, player->entstate.angles[YAW], 0};
    vec3_t       forward, right;
    AngleVectors(aim, forward, right, nullptr);
    edict_s *e = G_Spawn();
    VectorMA(player->entstate.origin, ahead, forward, e->entstate.origin);
    VectorMA(e->entstate.origin, aside, right, e->entstate.origin);
    e->entstate.origin[2] += 16;
    e->entstate.modelindex = static_cast<byte>(gi.modelindex("models/items/health/healthsmall/tris.fm"));
    e->entstate.scale = 0.25f;
    gi.linkentity(e);
    return e;
}

}  // namespace nvtest

#include "game/monster/m_monster.h"

namespace nvtest {

// The high priestess standing `ahead` of the player and `aside` to its
// right, facing its way back, held still, with the player out of her mind.
edict_s *PriestessAhead(edict_s *player, float ahead, float aside)
{
    const vec3_t aim = {0, player->entstate.angles[YAW], 0};
    vec3_t       forward, right;
    AngleVectors(aim, forward, right, nullptr);
    edict_s *e = G_Spawn();
    e->classname = const_cast<char *>("monster_high_priestess");
    VectorMA(player->entstate.origin, ahead, forward, e->entstate.origin);
    VectorMA(e->entstate.origin, aside, right, e->entstate.origin);
    e->entstate.origin[2] += player->box_min[2];
    e->entstate.angles[YAW] = player->entstate.angles[YAW] + 180;
    ED_CallSpawn(e);
    if (!e->in_use)
        return nullptr;
    e->monsterinfo.aiflags |= AIF_HELD;
    player->entity_flags |= FL_NOTARGET;
    return e;
}

}  // namespace nvtest
