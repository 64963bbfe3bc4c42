// The player's teleport: a flash and a burst of points on arrival, a
// growing flash and points falling in on leaving, and the pad's lasting
// swirl of sphere and cylinder particles.
#include "fx_teleport.h"
#include "fx_local.h"

namespace {

constexpr uint32_t GLOWING = RF_ALPHA | RF_BLEND_ADD | RF_BLEND_EXTRA | RF_LIGHT_FULL;

enum { TELEPORT1, TELEPORT2, NUM_TELEPORT };
model_s *teleport_models[NUM_TELEPORT];

constexpr const char *TeleportModels[NUM_TELEPORT] = {"sprites/spells/teleport_1.sp2", "sprites/spells/teleport_2.sp2"};

const byte white[4] = {255, 255, 255, 255};

void RandomDirection(vec3_t out)
{
    const vec3_t angles = {flrand(0, 6.28f), flrand(0, 6.28f), flrand(0, 6.28f)};
    DirFromAngles(angles, out);
}

// The flash riding the player, and its points: reddish white, or greenish
// white with the option.
client_entity_s *TeleportFlash(clentity_s *owner, int type, int flags, const vec3_t origin, float scale, float d_scale)
{
    // The flash also holds the burst: the callers hang points of 400 ms on it, so its 410 ms must
    // stay the longer of the two.
    client_entity_s *flash = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 410);
    if (!flash)
        return nullptr;
    flash->radius = 20;
    flash->add_to_view = LinkedEntityUpdatePlacement;
    flash->r.model = &teleport_models[(flags & FXF_OPTION1) ? TELEPORT2 : TELEPORT1];
    // Arrival passes 1.8 and -3, so the flash shrinks to about 0.57 in 410 ms; leaving passes 0.5
    // and 3 and grows to about 1.73.
    flash->r.scale = scale;
    flash->d_scale = d_scale;
    flash->r.flags = GLOWING;
    flash->r.frame = 0;
    AddEffect(owner, flash);
    return flash;
}

client_particle_s *TeleportPoint(int flags)
{
    // One draw serves two channels, which keeps the tint between a pure colour and white: c = 0
    // gives red, or green with the option, and c = 255 gives white in both cases.
    const byte c = byte(irand(0, 255));
    const byte colour[4] = {(flags & FXF_OPTION1) ? c : byte(255), (flags & FXF_OPTION1) ? byte(255) : c, c, 255};
    return ClientParticle_new(PARTICLE_POINT, colour, 400);
}

int PadSwirl(client_entity_s *self, clentity_s *)
{
    const int n = GetScaledCount(2);
    for (int i = 0; i < n; i++) {
        // Climbs a shrinking sphere from its bottom to its top in a second.
        client_particle_s *s = ClientParticle_new(32 | PFL_MOVE_SPHERE | PFL_NEARFAR_CULL, white, 1000);
        if (!s)
            break;
        s->color[3] = 1;
        s->d_alpha = 256;
        s->scale = 16;
        s->d_scale = -12;
        // Sphere coordinates: radius, angle around, angle of height. The height angle runs from
        // -pi/2 by pi a second to pi/2, while the radius closes from 56 by half of 112 to 0, both
        // at the end of the 1000 ms.
        VectorSet(s->origin, 56, flrand(0, 6.2831855f), -1.5707964f);
        VectorSet(s->velocity, 0, flrand(-12.566371f, 12.566371f), 3.1415927f);
        VectorSet(s->acceleration, -112, 0, 0);
        AddParticleToList(self, s);

        // Rises from below the pad on a widening, quickening circle.
        client_particle_s *c = ClientParticle_new(24 | PFL_MOVE_CYL_Z | PFL_NEARFAR_CULL, white, 1000);
        if (!c)
            break;
        c->color[3] = 1;
        c->d_alpha = 512;
        c->scale = 4;
        c->d_scale = -4;
        // Cylinder coordinates: radius, angle, height. In one second the radius goes from 28 to
        // 56, the angle gains half of 12.57, a full turn, and the height climbs from -56 to 84.
        VectorSet(c->origin, 28, flrand(0, 6.2831855f), -56);
        VectorSet(c->velocity, 28, 0, 0);
        VectorSet(c->acceleration, 0, 12.566371f, 280);
        AddParticleToList(self, c);
    }
    if (irand(0, 1)) {
        client_particle_s *p = ClientParticle_new(32 | PFL_NEARFAR_CULL, white, 250);
        // Returns 1 even when no particle is to be had, since 0 would end the pad's effect.
        if (!p)
            return 1;
        VectorSet(p->velocity, flrand(-16, 16), flrand(-16, 16), flrand(-16, 16));
        // Takes 256 off the alpha of 255 in 250 ms, so the puff is gone just as its time runs out.
        p->d_alpha = -1024;
        p->scale = 8;
        p->d_scale = float(irand(80, 160));
        AddParticleToList(self, p);
    }
    return 1;
}

}  // namespace

void PreCacheTeleport()
{
    for (int i = 0; i < NUM_TELEPORT; i++)
        teleport_models[i] = FX_Model(TeleportModels[i]);
}

void PlayerTeleportin(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    client_entity_s *flash = TeleportFlash(owner, type, flags, origin, 1.8f, -3.0f);
    if (!flash)
        return;
    const int n = GetScaledCount(250);
    for (int i = 0; i < n; i++) {
        client_particle_s *p = TeleportPoint(flags);
        if (!p)
            break;
        RandomDirection(p->velocity);
        VectorScale(p->velocity, flrand(370, 400), p->velocity);
        // The brake is 3.1 times the speed, so a point stops after about 0.32 s of its 0.4 s and
        // then drifts slightly back.
        VectorScale(p->velocity, -3.1f, p->acceleration);
        AddParticleToList(flash, p);
    }
}

void PlayerTeleportout(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    client_entity_s *flash = TeleportFlash(owner, type, flags, origin, 0.5f, 3.0f);
    if (!flash)
        return;
    const int n = GetScaledCount(250);
    for (int i = 0; i < n; i++) {
        client_particle_s *p = TeleportPoint(flags);
        if (!p)
            break;
        p->color[3] = 1;
        p->d_alpha = 300;
        RandomDirection(p->origin);
        VectorScale(p->origin, flrand(60, 70), p->origin);
        VectorClear(p->velocity);
        // Points start at rest, 60 to 70 out. With a pull of 12 times the distance they cover 0.5
        // * 12 * 0.4 * 0.4 = 0.96 of the way in 400 ms, and so end just short of the centre.
        VectorScale(p->origin, -12, p->acceleration);
        AddParticleToList(flash, p);
    }
}

void FXTeleportPad(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    const uint32_t f = uint32_t(flags) | CEF_NO_DRAW | CEF_NO_MOTION | CEF_ADDITIVE_PARTS | CEF_PULSE_ALPHA |
                       CEF_THINK_IN_VIEW;
    client_entity_s *pad = ClientEntity_new(type, f, origin, nullptr, 110);
    if (!pad)
        return;
    pad->radius = 100;
    pad->r.origin[2] += 10;
    pad->update = PadSwirl;
    AddEffect(owner, pad);
}
