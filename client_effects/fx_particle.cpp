// The particles of a client entity as the update and view passes need them:
// creation, ageing out, motion, fading and the two view lists. Colour
// ramps, pictures and detail scaling come with the particle family.
#include "fx_local.h"

#include <cstring>

client_particle_s *ClientParticle_new(uint32_t type, const byte color[4], int duration)
{
    auto *p = static_cast<client_particle_s *>(ResMngr_AllocateResource(&ParticleMngr, sizeof(client_particle_s)));
    memset(p, 0, sizeof(*p));
    p->type = type;
    memcpy(p->color, color, 4);
    p->scale = 1.0f;
    p->start_time = ParticleUpdateTime;
    p->duration = duration;
    return p;
}

void AddParticleToList(client_entity_s *ent, client_particle_s *p)
{
    p->next = ent->particles;
    ent->particles = p;
}

void FreeParticles(client_entity_s *ent)
{
    while (client_particle_s *p = ent->particles) {
        ent->particles = p->next;
        ResMngr_DeallocateResource(&ParticleMngr, p, sizeof(client_particle_s));
    }
}

// Particles move on the particle clock, which stops while the world is frozen.
int UpdateParticles(client_entity_s *ent)
{
    const int now = ParticleUpdateTime;
    int       kept = 0;
    for (client_particle_s **link = &ent->particles; *link;) {
        client_particle_s *p = *link;
        const int          age = now - p->start_time;
        float              alpha = p->color[3] + p->d_alpha * (age * 0.001f);
        if (age >= p->duration || alpha <= 0) {
            *link = p->next;
            ResMngr_DeallocateResource(&ParticleMngr, p, sizeof(client_particle_s));
            continue;
        }
        kept++;
        link = &p->next;
    }
    return kept;
}

int AddParticlesToView(client_entity_s *ent)
{
    client_static_s &cls_ = CLS();
    const bool       additive = (ent->flags & CEF_ADDITIVE_PARTS) != 0;
    int             &count = additive ? cls_.r_num_alpha_particles : cls_.r_numparticles;
    rparticle_s     *list = additive ? cls_.r_alpha_particles : cls_.r_particles;
    const bool       absolute = (ent->flags & CEF_ABSOLUTE_PARTS) != 0;
    const float      farclip = fxcv.farclipdist ? fxcv.farclipdist->value : 4096.0f;
    const float      far2 = farclip * farclip;
    const float     *eye = CL().refdef.view_origin;

    int added = 0;
    for (client_particle_s *p = ent->particles; p && count < MAX_VIEW_PARTICLES; p = p->next) {
        const float  t = (ParticleUpdateTime - p->start_time) * 0.001f;
        const float  h = 0.5f * t * t;
        rparticle_s &out = list[count];
        for (int i = 0; i < 3; i++) {
            out.origin[i] = p->origin[i] + p->velocity[i] * t + p->acceleration[i] * h;
            if (!absolute)
                out.origin[i] += ent->r.origin[i];
        }
        vec3_t d;
        VectorSubtract(out.origin, eye, d);
        if (DotProduct(d, d) > far2)
            continue;
        memcpy(out.color, p->color, 4);
        out.color[3] = AlphaByte((p->color[3] + p->d_alpha * t) * (1.0f / 255));
        out.scale = p->scale + p->d_scale * t;
        out.type = p->type;
        count++;
        added++;
    }
    return added;
}
