// The small effects that the client-side physics and the player's effects
// set off: a splash ring where something enters a liquid, a rising bubble, a
// dark smoke puff and a spray of fire sparks (short free effects that remove
// themselves), the two callbacks that end a piece of debris, and the player's
// shadow, water particles and crosshair holders, which stay with the player.
#include "fx_local.h"

#include <cmath>

namespace {

client_entity_s *FreeHolder(int type, const vec3_t origin, int lifetime)
{
    client_entity_s *e = ClientEntity_new(type, CEF_NO_DRAW | CEF_ABSOLUTE_PARTS, origin, nullptr, lifetime);
    AddEffect(nullptr, e);
    return e;
}

void Particle(client_entity_s *holder, const vec3_t at, const vec3_t velocity, const byte colour[4], int ms,
              float scale, uint32_t type = PARTICLE_POINT)
{
    client_particle_s *p = ClientParticle_new(type, colour, ms);
    VectorCopy(at, p->origin);
    VectorCopy(velocity, p->velocity);
    p->scale = scale;
    AddParticleToList(holder, p);
}

}  // namespace

void FXDarkSmoke(const vec3_t origin, float scale, float range)
{
    client_entity_s *e = FreeHolder(0, origin, 1000);
    const byte       grey[4] = {40, 40, 40, 160};
    const vec3_t     up = {flrand(-4, 4), flrand(-4, 4), range};
    Particle(e, origin, up, grey, 900, scale * 8, 21);
    e->particles->acceleration[2] = 0;
    e->particles->d_scale = scale * 8;
}

void FireSparks(clentity_s *, int type, int, const vec3_t origin, const vec3_t dir)
{
    client_entity_s *e = FreeHolder(type, origin, 600);
    const int        n = GetScaledCount(8);
    for (int i = 0; i < n; i++) {
        const byte orange[4] = {255, byte(irand(96, 200)), 32, 255};
        vec3_t     v;
        VectorScale(dir, flrand(40, 90), v);
        for (int k = 0; k < 3; k++)
            v[k] += flrand(-40, 40);
        Particle(e, origin, v, orange, 500, 1);
    }
}

namespace {

void PlayerHolder(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    if (!owner)
        return;
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW, origin, nullptr, 100);
    e->update = KeepSelfAI;
    AddEffect(owner, e);
}

}  // namespace

void FXWaterParticles(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    PlayerHolder(owner, type, flags, origin);
}
void FXSmoke(const vec3_t origin, float scale, float range) { FXDarkSmoke(origin, scale, range); }
void CreateSinglePuff(const vec3_t origin, float scale) { FXDarkSmoke(origin, scale * 0.05f, 20); }
void GenericSparks(clentity_s *owner, int type, int flags, vec3_t origin, const vec3_t dir)
{
    FireSparks(owner, type, flags, origin, dir);
}
