// Homing for creature projectiles: one steering step toward the projectile's
// enemy, and a random veer at constant speed. Riruravave's missiles and the
// insect spells share them. Also the kinds' projectiles a ring turns back.
#include "m_monster.h"
#include "game/save/g_callback_list.h"

#include <algorithm>
#include <cstring>
#include <vector>

// The old direction is weighted by the square of the projectile's homing
// weight; a sharp turn slows the shot, never below a twentieth of its speed,
// and straight on it flies at its speed (the speed word, `ideal_yaw`).
void projectile_steer(edict_s *self, float weight, float speed)
{
    if (!self->enemy)
        return;
    vec3_t v, d, dir;
    VectorCopy(self->velocity, v);
    VectorNormalize(v);
    VectorSubtract(self->enemy->entstate.origin, self->entstate.origin, d);
    VectorNormalize(d);
    const float k = 1.0f / (weight + 1);
    vec3_t      blend;
    VectorMA(d, weight, v, blend);
    const float slow = std::max(0.05f, k * DotProduct(blend, v));
    VectorMA(d, weight * weight, v, dir);
    if (VectorNormalize(dir) == 0)
        VectorCopy(d, dir);
    VectorScale(dir, speed * slow, self->velocity);
}

void projectile_homethink(edict_s *self)
{
    projectile_steer(self, self->delay ? self->delay : 1.3f, self->ideal_yaw);
    if (self->random)
        projectile_veer(self, self->random);
}

void projectile_veer(edict_s *self, float amount)
{
    const float speed = VectorLength(self->velocity);
    for (int i = 0; i < 3; i++)
        self->velocity[i] += flrand(-amount, amount);
    VectorNormalize(self->velocity);
    VectorScale(self->velocity, speed, self->velocity);
}

namespace {

struct reflectrow_s {
    const char   *classname;
    projreflect_t reflect;
};

std::vector<reflectrow_s> &Reflects()
{
    static std::vector<reflectrow_s> rows;
    return rows;
}

}  // namespace

projectilereflect_s::projectilereflect_s(const char *classname, projreflect_t reflect)
{
    if (classname && reflect)
        Reflects().push_back({classname, reflect});
}

projreflect_t M_ProjectileReflect(const char *classname)
{
    if (!classname)
        return nullptr;
    for (const reflectrow_s &row : Reflects())
        if (!strcmp(row.classname, classname))
            return row.reflect;
    return nullptr;
}

// Callbacks a saved game may name.
void projectile_face_flight(edict_s *self, bool negate_pitch)
{
    vectoangles(self->velocity, self->entstate.angles);
    if (negate_pitch)
        self->entstate.angles[PITCH] = anglemod(-self->entstate.angles[PITCH]);
    self->entstate.angles[YAW] += 90;
}

void projectile_stick(edict_s *self, unsigned stuck_flag, thinkcb_t burst)
{
    VectorClear(self->velocity);
    self->entstate.effect_flags |= stuck_flag;
    self->touch = nullptr;
    self->think = burst;
    self->think_time = level.time + flrand(0.5f, 1.5f);
}

G_CALLBACKS(m_projectile, G_CALLBACK(projectile_homethink));

void M_HoldShot(edict_s *shot, edict_s *caster)
{
    shot->owner = caster;
    shot->caster_spawn_time = caster->spawn_time;
    shot->enemy = caster->enemy;
}

edict_s *M_ShotCaster(const edict_s *shot)
{
    edict_s *caster = shot->owner;
    return caster && caster->in_use && caster->spawn_time == shot->caster_spawn_time ? caster : nullptr;
}
