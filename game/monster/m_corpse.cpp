// A dead creature's body after its death move: it finishes falling, slides
// off a ledge it hangs over, lies down on the slope it rests on, then fades
// and is freed. Also the cheap line-of-sight test the jump and path checks use.
#include "m_monster.h"
#include "game/save/g_callback_list.h"

#include <algorithm>

namespace {

constexpr float PROBE_DROP = 128;
constexpr float SLIDE_THRESHOLD = 0.125f;
constexpr float DEEP_DROP = 0.9f;
constexpr float PUSH_SPEED = 200;

void Again(edict_s *self, thinkcb_t think, float seconds)
{
    self->monsterinfo.post_think = think;
    self->monsterinfo.post_think_time = level.time + seconds;
}

void Settle(edict_s *self)
{
    self->friction = 1;
    VectorClear(self->angle_velocity);
    pitch_roll_for_slope(self, nullptr);
    for (int i = 0; i < 3; i++)
        if (!self->entstate.color[i])
            self->entstate.color[i] = 255;
    self->entstate.color[3] = 255;
    Again(self, G_CB(body_phase_out), self->class_id == CID_RAT ? flrand(3, 7) : flrand(10, 20));
    gi.linkentity(self);
}

}  // namespace

qboolean canmove(const edict_s *ent) { return ent->movetype != PHYSICSTYPE_NONE && ent->movetype != PHYSICSTYPE_PUSH; }

void MG_NoBlocking(edict_s *self)
{
    self->msgHandler = G_CB(DeadMsgHandler);
    self->server_flags |= SVF_DEADMONSTER;
}

void body_phase_out(edict_s *self)
{
    byte &alpha = self->entstate.color[3];
    if (alpha > 30) {
        alpha = static_cast<byte>(alpha - irand(15, 30));
        Again(self, G_CB(body_phase_out), 0.05f);
        return;
    }
    alpha = 0;
    self->monsterinfo.post_think = nullptr;
    self->monsterinfo.post_think_time = -1;
    G_SetToFree(self);
}

void MG_PostDeathThink(edict_s *self)
{
    Again(self, G_CB(body_phase_out), 10);
    if (!self->groundentity) {
        Again(self, G_CB(MG_PostDeathThink), 0.1f);
        return;
    }
    if (!VectorCompare(self->velocity, vec3_origin)) {
        if (self->friction == 1)
            pitch_roll_for_slope(self, nullptr);
        Again(self, G_CB(MG_PostDeathThink), 0.1f);
        return;
    }

    // Probe the drop under the front, back, right and left of the body.
    const float settle = self->monsterinfo.death_height;
    // The probes lie level: a body already tilted to the ground would
    // otherwise start its probes inside the slope or above it.
    const vec3_t yaw_only = {0, self->entstate.angles[YAW], 0};
    vec3_t       forward, right, dirs[4];
    AngleVectors(yaw_only, forward, right, nullptr);
    VectorScale(forward, settle, dirs[0]);
    VectorScale(forward, -settle, dirs[1]);
    VectorScale(right, settle * 0.5f, dirs[2]);
    VectorScale(right, -settle * 0.5f, dirs[3]);
    float   frac[4];
    trace_s hit[4];
    for (int i = 0; i < 4; i++) {
        vec3_t start, end;
        VectorAdd(self->entstate.origin, dirs[i], start);
        start[2] += self->box_min[2];
        VectorCopy(start, end);
        end[2] -= PROBE_DROP;
        gi.trace(start, vec3_origin, vec3_origin, end, self, MASK_OPAQUE, &hit[i]);
        frac[i] = hit[i].startsolid ? 0 : hit[i].fraction;
    }
    auto over = [&](int i) { return frac[i] > SLIDE_THRESHOLD; };

    int pick = -1;
    for (int i = 0; i < 4; i++)
        if (over(i) && (pick < 0 || frac[i] > frac[pick]))
            pick = i;
    if (over(0) && over(1)) {
        if (over(2) && over(3))
            return;
        pick = over(2) ? 2 : over(3) ? 3 : -1;
        if (pick < 0)
            return;
    } else if (over(2) && over(3)) {
        pick = over(0) ? 0 : over(1) ? 1 : -1;
        if (pick < 0)
            return;
    }
    if (pick < 0) {
        Settle(self);
        return;
    }

    vec3_t dir, end;
    VectorCopy(dirs[pick], dir);
    VectorNormalize(dir);
    VectorMA(self->entstate.origin, self->box_max[0], dir, end);
    trace_s tr;
    gi.trace(self->entstate.origin, self->box_min, self->box_max, end, self, MASK_MONSTERSOLID, &tr);
    if (tr.allsolid || tr.startsolid || tr.fraction < 1) {
        if (tr.ent && tr.ent != g_edicts && canmove(tr.ent))
            Again(self, G_CB(MG_PostDeathThink), 2);
        else
            Settle(self);
        return;
    }

    VectorMA(self->velocity, PUSH_SPEED, dir, self->velocity);
    if (frac[pick] >= DEEP_DROP) {
        self->friction = 1;
    } else {
        pitch_roll_for_slope(self, hit[pick].plane.normal);
        self->friction = hit[pick].plane.normal[2] * 0.1f;
    }
    Again(self, G_CB(MG_PostDeathThink), 0.1f);
}

// A body in water: it rises while under, falls while above, and once it
// floats at the surface bobs about the height it came to rest at (kept in
// misc_float).
void fish_deadfloat(edict_s *self)
{
    M_CatagorizePosition(self);
    float &vz = self->velocity[2];
    if (self->water_depth == 2) {
        self->monsterinfo.misc_float = self->entstate.origin[2];
        self->think = G_CB(fish_deadbob);
        self->think_time = level.time + FRAMETIME;
        return;
    }
    if (self->water_depth == 3)
        vz = std::min(vz + 10, 20.0f);
    else
        vz = std::max(vz - 50, -200.0f);
    self->think_time = level.time + FRAMETIME;
}

void fish_deadbob(edict_s *self)
{
    const float rest = self->monsterinfo.misc_float, z = self->entstate.origin[2];
    float      &vz = self->velocity[2];
    if (vz <= 0 && z < rest)
        vz = flrand(2, 7);
    else if (vz > 0 && z > rest + flrand(3, 6))
        vz = flrand(-7, -2);
    self->think_time = level.time + 0.2f;
}

qboolean LOS(const edict_s *self, const vec3_t start, const vec3_t end)
{
    trace_s tr;
    gi.trace(start, vec3_origin, vec3_origin, end, const_cast<edict_s *>(self), MASK_OPAQUE, &tr);
    return tr.fraction == 1.0f;
}

// Callbacks a saved game may name.
G_CALLBACKS(m_corpse, G_CALLBACK(Again), G_CALLBACK(Settle), G_CALLBACK(MG_NoBlocking), G_CALLBACK(body_phase_out),
            G_CALLBACK(MG_PostDeathThink), G_CALLBACK(fish_deadfloat), G_CALLBACK(fish_deadbob));
