// What the winged fliers share around a fight's edges: the dodge from their
// enemy's shots, and the way down when they die or lose a wing. Each kind
// keeps its own choice of dodge, its timers and its death frames.
#include "m_monster.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

namespace {

constexpr float DODGE_RADIUS = 1024;
constexpr float FLIER_DEAD_HALF_WIDTH = 16;
constexpr float FLINCH_DEBOUNCE = 2;

// Whether `what` is a shot of its enemy's whose flight runs against the
// bearing to its enemy by more than `dot` (a cosine, near -1 straight at it).
bool Incoming(const edict_s *self, const edict_s *what, const vec3_t to_enemy, float dot)
{
    if (what->owner != self->enemy || what == self->enemy)
        return false;
    vec3_t v;
    VectorCopy(what->velocity, v);
    return VectorNormalize(v) != 0 && DotProduct(v, to_enemy) < dot;
}

}  // namespace

bool MG_DodgeShots(edict_s *self, float dot, bool coin, dodgepick_t pick, vec3_t dodge)
{
    vec3_t right, up, to_enemy;
    AngleVectors(self->entstate.angles, nullptr, right, up);
    VectorSubtract(self->enemy->entstate.origin, self->entstate.origin, to_enemy);
    VectorNormalize(to_enemy);
    bool picked = false;
    for (edict_s *e = nullptr; (e = findradius(e, self->entstate.origin, DODGE_RADIUS)) != nullptr;) {
        if (!Incoming(self, e, to_enemy, dot) || (coin && irand(0, 1)))
            continue;
        pick(self, right, up, dodge);
        picked = true;
    }
    return picked;
}

bool MG_Flinches(edict_s *self, int force, bool at_the_mark)
{
    monsterinfo_s &mi = self->monsterinfo;  // misc_timer2: when the next flinch may come
    const bool     too_soon = at_the_mark ? level.time < mi.misc_timer2 : level.time <= mi.misc_timer2;
    if (!force && (irand(0, 10) > 1 || too_soon))
        return false;
    mi.misc_timer2 = level.time + FLINCH_DEBOUNCE;
    return true;
}

void MG_FlierDeadBox(edict_s *self, float height)
{
    VectorSet(self->box_min, -FLIER_DEAD_HALF_WIDTH, -FLIER_DEAD_HALF_WIDTH, 0);
    VectorSet(self->box_max, FLIER_DEAD_HALF_WIDTH, FLIER_DEAD_HALF_WIDTH, height);
}

bool MG_FallDead(edict_s *self, float dead_height, int debris_health)
{
    if (!(self->monsterinfo.aiflags & AIF_HELD)) {
        self->gravity_scale = 1;
        self->elasticity = 1.1f;
        MG_FlierDeadBox(self, dead_height);
        self->movetype = PHYSICSTYPE_STEP;
        if (self->health < debris_health)
            return false;
        self->msgHandler = G_CB(DeadMsgHandler);
    }
    VectorCopy(self->entstate.angles, self->move_dir);  // what the death frames level out
    return true;
}

bool MG_Tumble(edict_s *self, float dead_height, float reach, float until)
{
    self->gravity_scale = 1;
    MG_FlierDeadBox(self, dead_height);
    self->movetype = PHYSICSTYPE_STEP;
    bool ground_near = false;
    if (reach > 0) {
        vec3_t below;
        VectorCopy(self->entstate.origin, below);
        below[2] -= reach;
        trace_s tr;
        gi.trace(self->entstate.origin, self->box_min, self->box_max, below, self, MASK_MONSTERSOLID, &tr);
        ground_near = tr.fraction < 1 || tr.startsolid || tr.allsolid;
    }
    if (!self->groundentity && !ground_near && level.time <= until)
        return false;
    gi.CreateEffect(self, FX_DUST_PUFF_ON_GROUND, FXF_AT_OWNER, nullptr, "");
    return true;
}
