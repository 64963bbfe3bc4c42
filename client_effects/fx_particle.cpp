// The particles of a client entity. Each keeps its start and its start time;
// position, size and opacity at any moment are closed forms of the time
// since, straight under acceleration or on a cylinder or sphere about its
// entity. The update pass drops the old and the faded, the view pass writes
// the rest into the two bounded view lists.
#include "fx_local.h"

#include <cmath>
#include <cstring>

namespace {

// The alpha byte at age t seconds, before the view's clamp; pulsing
// particles fold back past 255 and so fade in, then out.
int AlphaAt(const client_particle_s *p, float t, uint32_t entity_flags)
{
    int a = p->color[3] + int(t * p->d_alpha);
    if (a > 255 && ((p->type & PFL_PULSE_ALPHA) || (entity_flags & CEF_PULSE_ALPHA)))
        a = 510 - a;
    return a;
}

void FreeParticle(client_particle_s *p)
{
    ResMngr_DeallocateResource(&ParticleMngr, p, sizeof(client_particle_s));
    FX_PoolGive(FX_POOL_PARTICLES);
}

}  // namespace

client_particle_s *ClientParticle_new(uint32_t type, const byte color[4], int duration)
{
    if (!FX_PoolTake(FX_POOL_PARTICLES))
        return nullptr;
    auto *p = static_cast<client_particle_s *>(ResMngr_AllocateResource(&ParticleMngr, sizeof(client_particle_s)));
    memset(p, 0, sizeof(*p));
    p->type = type;
    memcpy(p->color, color, 4);
    VectorSet(p->acceleration, 0, 0, -80.0f);
    p->scale = 1.0f;
    p->start_time = ParticleUpdateTime;
    p->duration = duration;
    const float life = flrand(0.8f, 1.0f) * float(duration) * 0.001f;
    p->d_alpha = life > 0 ? -255.0f / life : -255.0f;
    return p;
}

void AddParticleToList(client_entity_s *ent, client_particle_s *p)
{
    if (!p)
        return;
    if (!ent) {
        FreeParticle(p);
        return;
    }
    p->next = ent->particles;
    ent->particles = p;
}

void RemoveParticleList(client_particle_s **list)
{
    while (client_particle_s *p = *list) {
        *list = p->next;
        FreeParticle(p);
    }
}

void FreeParticles(client_entity_s *ent) { RemoveParticleList(&ent->particles); }

void AdvanceParticle(client_particle_s *p, int ms)
{
    const float t = float(ms) * 0.001f;
    vec3_t      origin, velocity;
    GetPositionOverTime(p->origin, p->velocity, p->acceleration, t, origin);
    GetVelocityOverTime(p->velocity, p->acceleration, t, velocity);
    VectorCopy(origin, p->origin);
    VectorCopy(velocity, p->velocity);
}

// Particles age on the particle clock, which stops while the world is frozen.
int UpdateParticles(client_entity_s *ent)
{
    const int now = ParticleUpdateTime;
    int       kept = 0;
    for (client_particle_s **link = &ent->particles; *link;) {
        client_particle_s *p = *link;
        const int          age = now - p->start_time;
        if (age > p->duration || AlphaAt(p, float(age) * 0.001f, ent->flags) <= 0) {
            *link = p->next;
            FreeParticle(p);
            continue;
        }
        kept++;
        link = &p->next;
    }
    return kept;
}

int AddParticlesToView(client_entity_s *ent)
{
    client_static_s &c = CLS();
    const bool       absolute = (ent->flags & CEF_ABSOLUTE_PARTS) != 0;
    const float     *eye = CL().refdef.view_origin;
    const float      far = fxcv.farclipdist->value, near = fxcv.nearclipdist->value;
    const bool       detail0 = fxcv.detail->value == 0;
    const float     *E = ent->r.origin;

    int walked = 0;
    for (client_particle_s *p = ent->particles; p; p = p->next) {
        const float t = float(ParticleUpdateTime - p->start_time) * 0.001f;
        const float h = 0.5f * t * t;
        const int   a = AlphaAt(p, t, ent->flags);

        const bool   additive = (ent->flags & CEF_ADDITIVE_PARTS) || (p->type & PFL_ADDITIVE);
        int         &count = additive ? c.r_num_alpha_particles : c.r_numparticles;
        rparticle_s *list = additive ? c.r_alpha_particles : c.r_particles;
        if (count >= MAX_VIEW_PARTICLES)
            break;
        walked++;
        rparticle_s &out = list[count];
        out.type = p->type;
        memcpy(out.color, p->color, 3);
        out.color[3] = byte(a > 255 ? 255 : a < 0 ? 0 : a);
        out.scale = p->scale + p->d_scale * t;

        vec3_t q;
        for (int i = 0; i < 3; i++)
            q[i] = p->origin[i] + p->velocity[i] * t + p->acceleration[i] * h;
        if (absolute) {
            VectorCopy(q, out.origin);
        } else {
            const float X = q[0], Y = q[1], Z = q[2];
            switch (p->type & PFL_MOVE_MASK) {
            case PFL_MOVE_CYL_X:
                VectorSet(out.origin, E[0] + Z, E[1] + X * std::cos(Y), E[2] + X * std::sin(Y));
                break;
            case PFL_MOVE_CYL_Y:
                VectorSet(out.origin, E[0] + X * std::cos(Y), E[1] + Z, E[2] + X * std::sin(Y));
                break;
            case PFL_MOVE_CYL_Z:
                VectorSet(out.origin, E[0] + X * std::cos(Y), E[1] + X * std::sin(Y), E[2] + Z);
                break;
            case PFL_MOVE_SPHERE: {
                // The pitch grows by the y acceleration; z keeps its -80 unused.
                const float P = p->origin[2] + p->velocity[2] * t + p->acceleration[1] * h;
                VectorSet(out.origin, E[0] + X * std::cos(Y) * std::cos(P), E[1] + X * std::sin(Y) * std::cos(P),
                          E[2] + X * std::sin(P));
                break;
            }
            default:
                VectorAdd(E, q, out.origin);
                break;
            }
        }
        if (detail0 || (p->type & PFL_NEARFAR_CULL)) {
            vec3_t d;
            VectorSubtract(out.origin, eye, d);
            const float d2 = DotProduct(d, d);
            if (d2 > far * far || d2 < near * near)
                continue;
        }
        count++;
    }
    return walked;
}
