// The harpy's head theft as the debris code meets it: the level-wide
// hand-over of a victim's head to the harpy that struck it, and the head the
// harpy carries off and drops when it dies. The harpy's own dive sets the
// hand-over; everything else of the harpy lives with its moves.
#include "game/monster/m_monster.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"

edict_s *give_head_to_harpy = nullptr;
edict_s *take_head_from = nullptr;

namespace {

void head_die(edict_s *self, edict_s *, edict_s *, int, vec3_t) { BecomeDebris(self); }

void harpy_head_think(edict_s *head)
{
    edict_s *harpy = head->owner;
    if (harpy && harpy->in_use && !harpy->dead_state && harpy->health > 0) {
        vec3_t up;
        AngleVectors(harpy->entstate.angles, nullptr, nullptr, up);
        VectorCopy(harpy->entstate.angles, head->entstate.angles);
        VectorMA(harpy->entstate.origin, -static_cast<float>(head->count), up, head->entstate.origin);
        gi.linkentity(head);
        head->think_time = level.time + 0.1f;
        return;
    }
    // The harpy is gone: the head falls where it is.
    head->elasticity = 0.8f;
    head->gravity_scale = 1.0f;
    head->think = nullptr;
    head->movetype = PHYSICSTYPE_STEP;
    head->solid = SOLID_BBOX;
    head->takedamage = 1;
    head->clip_mask = MASK_MONSTERSOLID;
    head->server_flags |= SVF_DEADMONSTER;
    head->health = 25;
    head->die = G_CB(head_die);
    head->owner = nullptr;
    vec3_t forward;
    AngleVectors(head->entstate.angles, forward, nullptr, nullptr);
    VectorScale(forward, 100, head->velocity);
    VectorSet(head->box_min, -4, -4, -4);
    VectorSet(head->box_max, 4, 4, 4);
    gi.linkentity(head);
}

}  // namespace

void harpy_take_head(edict_s *harpy, edict_s *victim, int node_mask, int frame, int effect_flags)
{
    edict_s *head = G_Spawn();
    head->classname = const_cast<char *>("harpy_head");
    head->gravity_scale = 0;
    head->entstate.effect_flags = EF_NODRAW_SHADOW;
    head->server_flags |= SVF_ALWAYS_SEND;
    head->solid = SOLID_NOT;
    head->movetype = PHYSICSTYPE_NOCLIP;
    head->clip_mask = 0;
    head->materialtype = victim->materialtype;
    head->owner = harpy;
    head->activator = victim;
    VectorCopy(harpy->entstate.angles, head->entstate.angles);
    head->count = 8;
    vec3_t up;
    AngleVectors(harpy->entstate.angles, nullptr, nullptr, up);
    VectorMA(harpy->entstate.origin, -8, up, head->entstate.origin);
    head->entstate.origin[2] += 100;
    gi.CreateEffect(head, FX_BODY_PART, effect_flags, head->entstate.origin, "ssbbb", frame, node_mask, 0,
                    static_cast<int>(victim->entstate.modelindex), G_EntityNumber(victim) & 0xff);
    head->think = G_CB(harpy_head_think);
    head->think_time = level.time + 0.1f;
    gi.linkentity(head);
    give_head_to_harpy = take_head_from = nullptr;

    // Off it flies with its prize.
    vec3_t forward;
    AngleVectors(harpy->entstate.angles, forward, nullptr, nullptr);
    forward[2] = 0;
    VectorNormalize(forward);
    VectorScale(forward, 200, harpy->velocity);
    harpy->velocity[2] = 20;
    harpy->enemy = nullptr;
    QPostMessage(harpy, GMSG_STAND, 2, "");
}

G_CALLBACKS(m_harpy_head, G_CALLBACK(head_die), G_CALLBACK(harpy_head_think), G_CALLBACK(harpy_take_head));
