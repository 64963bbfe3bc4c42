// What the winged fliers share around a fight's edges: the dodge from their
// enemy's shots, and the way down when they die or lose a wing. Each kind
// keeps its own choice of dodge, its timers and its death frames.
#include "m_monster.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <cmath>

namespace {

constexpr float DODGE_RADIUS = 1024;
constexpr float FLIER_DEAD_HALF_WIDTH = 16;
constexpr float FLINCH_DEBOUNCE = 2;
constexpr float PERCH_ALARM_DISTANCE = 150;  // an enemy nearer than this drives a percher off
constexpr float SWOOP_MIN_DROP = 128;        // an enemy less far below is not dived at
constexpr float CLEAR_LINE_OFFSET = 128;
constexpr float SIDE_STEP_ROOM = 100;  // a wall nearer than this turns a side step about

trace_s PathTrace(edict_s *self, const vec3_t from, const vec3_t to)
{
    trace_s tr;
    gi.trace(from, self->box_min, self->box_max, to, self, MASK_FLIER_PATH, &tr);
    return tr;
}

bool Open(const trace_s &tr, flieropen_t open)
{
    return tr.fraction >= 1 && (open == OPEN_BY_FRACTION || (!tr.startsolid && !tr.allsolid));
}

bool ReachesEnemy(const edict_s *self, const trace_s &tr) { return tr.ent && tr.ent == self->enemy; }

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

void MG_SideStep(edict_s *self, const vec3_t right, flieropen_t open, vec3_t dodge)
{
    VectorScale(right, irand(0, 1) ? 1.0f : -1.0f, dodge);
    vec3_t end;
    VectorMA(self->entstate.origin, SIDE_STEP_ROOM, dodge, end);
    if (!Open(PathTrace(self, self->entstate.origin, end), open))
        VectorScale(dodge, -1, dodge);
}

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

bool MG_FlierWayOpen(edict_s *self, float dist, flieropen_t open)
{
    vec3_t forward, end;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorMA(self->entstate.origin, dist, forward, end);
    const trace_s tr = PathTrace(self, self->entstate.origin, end);
    return Open(tr, open) || ReachesEnemy(self, tr);
}

bool MG_FlierCanSwoop(edict_s *self, const vec3_t goal, flieropen_t open)
{
    const float drop = std::fabs(self->enemy->entstate.origin[2] - self->entstate.origin[2]);
    if (drop < SWOOP_MIN_DROP)
        return false;
    vec3_t low;
    VectorCopy(self->entstate.origin, low);
    low[2] -= 0.75f * drop;
    if (!Open(PathTrace(self, self->entstate.origin, low), open))
        return false;
    return ReachesEnemy(self, PathTrace(self, low, goal));
}

// A braced list draws its numbers in reading order; a call's arguments are
// drawn in whatever order the compiler picks.
void MG_RandomDrift(edict_s *self)
{
    const vec3_t drift = {flrand(-128, 128), flrand(-128, 128), flrand(-64, 64)};
    VectorCopy(drift, self->velocity);
}

bool MG_FlyToClearLine(edict_s *self, const vec3_t goal, const int axis_order[3])
{
    const vec3_t tiny_min = {-1, -1, -1}, tiny_max = {1, 1, 1};
    trace_s      line;
    gi.trace(self->entstate.origin, tiny_min, tiny_max, goal, self, MASK_FLIER_PATH, &line);
    if (ReachesEnemy(self, line))
        return false;
    vec3_t own[3];
    AngleVectors(self->entstate.angles, own[0], own[1], own[2]);
    float *const axes[3] = {own[axis_order[0]], own[axis_order[1]], own[axis_order[2]]};
    vec3_t       way;
    if (MG_ClearSideToEnemy(self, goal, axes, CLEAR_LINE_OFFSET, MASK_FLIER_PATH, way))
        VectorMA(self->velocity, flrand(300, 400), way, self->velocity);
    else
        MG_RandomDrift(self);
    return true;
}

perchwatch_t MG_PerchWatch(edict_s *self, vec3_t to_enemy)
{
    if (!M_ValidTarget(self, self->enemy) || !visible(self, self->enemy))
        return PERCH_UNSEEN;
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorSubtract(self->enemy->entstate.origin, self->entstate.origin, to_enemy);
    const float dist = VectorNormalize(to_enemy);
    return dist < PERCH_ALARM_DISTANCE || DotProduct(forward, to_enemy) < 0 ? PERCH_DISTURBED : PERCH_WATCHING;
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

bool MG_FlierPain(edict_s *self, qmessage_s *msg, bool perched, int takeoff, bool at_the_mark)
{
    const int force = M_ReadPain(msg).forced;
    if (perched) {
        SetAnim(self, takeoff);
        return false;
    }
    return MG_Flinches(self, force, at_the_mark);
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
