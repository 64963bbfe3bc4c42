// The hellstaff: the fast hell bolt and its hit, and the powered laser with
// its glow, the sparks along it and the ring of burn where it strikes.
#include "fx_hellstaff.h"
#include "fx_local.h"

#include <cmath>

namespace {

constexpr uint32_t ADDITIVE = RF_ALPHA | RF_BLEND_ADD | RF_BLEND_EXTRA;
constexpr uint32_t ADD_BLENDED = RF_BLEND_ADD | RF_BLEND_EXTRA;
constexpr int      SPARK_SPRITE = 32;
constexpr float    BURN_STEP = 0.6981317f;  // 40 degrees

enum { BOLT, LASER, NUM_HELL };
model_s *hell_models[NUM_HELL];

constexpr const char *HellModels[NUM_HELL] = {"sprites/spells/hellstafproj.sp2", "sprites/fx/helllaser.sp2"};

const byte white[4] = {255, 255, 255, 255};

void Colour(uint32_t word, byte out[4]) { FX_Colour(word, out); }

// The holder is not drawn; it carries the light, the sound and up to eight sparks. n gives the
// sparks their main direction and speed, with a random spread of 64 on top.
void HellboltExplode(const vec3_t origin, const vec3_t n)
{
    client_entity_s *holder = ClientEntity_new(-1, CEF_NO_DRAW | CEF_ADDITIVE_PARTS, origin, nullptr, 500);
    if (!holder)
        return;
    holder->radius = 32;
    byte c[4];
    Colour(0xff3060ff, c);
    holder->dlight = CE_DLight_new(c, 150, -200);
    FX_PlaySound("weapons/HellHit.wav", holder->r.origin, 1.0f, 1, -1, CHAN_WEAPON);
    AddEffect(nullptr, holder);
    for (int i = 0; i < 8; i++) {
        client_particle_s *p = ClientParticle_new(SPARK_SPRITE, c, 500);
        if (!p)
            break;
        VectorRandomCopy(n, p->velocity, 64);
        VectorSet(p->acceleration, 0, 0, GetGravity() * 0.3f);
        p->scale = flrand(12, 16);
        // A spark of scale 12 is gone after 0.5 s, its whole life of 500 ms; one of 16 is down to
        // 4 by then.
        p->d_scale = -24;
        p->d_alpha = flrand(-640, -512);
        AddParticleToList(holder, p);
    }
}

// Throws nine sparks outward as a ring in the plane across the beam, each with speed 32 in that
// plane and 8 back along the beam, away from the surface it struck.
void HellLaserBurn(const vec3_t at, const vec3_t forward, const vec3_t right, const vec3_t up)
{
    client_entity_s *holder = ClientEntity_new(-1, CEF_NO_DRAW | CEF_ADDITIVE_PARTS, at, nullptr, 1000);
    if (!holder)
        return;
    holder->radius = 32;
    byte c[4];
    Colour(0xff3060ff, c);
    holder->dlight = CE_DLight_new(c, 150, -300);
    AddEffect(nullptr, holder);

    // Nine steps of 40 degrees close the circle, and the random start within one step turns each
    // ring differently.
    float  a = flrand(0, BURN_STEP);
    vec3_t back, r, u;
    VectorScale(forward, -8, back);
    VectorScale(right, 32, r);
    VectorScale(up, 32, u);
    for (int i = 0; i < 9; i++, a += BURN_STEP) {
        client_particle_s *p = ClientParticle_new(SPARK_SPRITE, white, 1000);
        if (!p)
            break;
        VectorMA(back, std::cos(a), r, p->velocity);
        // The second call adds to the velocity that the first one wrote, so their order matters.
        VectorMA(p->velocity, std::sin(a), u, p->velocity);
        VectorSet(p->acceleration, 0, 0, 64);
        p->scale = flrand(8, 24);
        p->d_scale = -12;
        p->d_alpha = flrand(-512, -256);
        AddParticleToList(holder, p);
    }
}

// The beam's frame: its direction as view angles, pitch turned the way the
// view takes it.
void BeamAxes(const vec3_t dir, vec3_t forward, vec3_t right, vec3_t up)
{
    vec3_t angles;
    vectoangles(dir, angles);
    angles[PITCH] = -angles[PITCH];
    AngleVectors(angles, forward, right, up);
}

// A line sprite's end has no vector of its own: its y goes in prev_weight, between end_x and
// end_z, so all three must be written together.
void SetEnd(rentity_s &r, const vec3_t p) { r.end_x = p[0], r.prev_weight = p[1], r.end_z = p[2]; }

// Makes one stretch of beam from origin to end and puts it in the effect list before returning, so
// callers set scale, tiling and fade afterwards through the pointer. Returns null when no entity
// can be made.
client_entity_s *LaserPiece(uint32_t flags, const vec3_t origin, const vec3_t end, int period)
{
    client_entity_s *e = ClientEntity_new(-1, flags, origin, nullptr, period);
    if (!e)
        return nullptr;
    e->r.model = &hell_models[LASER];
    e->r.root_joint = SPRITE_LINE;
    VectorCopy(origin, e->r.prev_origin);
    SetEnd(e->r, end);
    e->r.flags |= ADD_BLENDED;
    e->radius = 40;
    e->alpha = 0.95f;
    AddEffect(nullptr, e);
    return e;
}

}  // namespace

void PreCacheHellstaff()
{
    for (int i = 0; i < NUM_HELL; i++)
        hell_models[i] = FX_Model(HellModels[i]);
}

void FXHellbolt(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t dir = {0, 0, 0};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, dir);
    const float speed = (flags & FXF_OPTION1) ? 500.0f : 1000.0f;

    client_entity_s *bolt = ClientEntity_new(type, uint32_t(flags) | FXF_FREE_MOVE, origin, nullptr, 10000);
    if (!bolt)
        return;
    bolt->r.model = &hell_models[BOLT];
    bolt->r.frame = irand(0, 1);
    bolt->r.flags = ADDITIVE;
    VectorScale(dir, speed, bolt->velocity);
    // The view's angles are degrees; a render entity's are radians.
    vectoangles(bolt->velocity, bolt->r.angles);
    VectorScale(bolt->r.angles, DEG_TO_RAD, bolt->r.angles);
    bolt->r.scale = 0.5f;
    bolt->d_alpha = 0;
    bolt->radius = 10;
    Colour(0xff4080ff, bolt->r.color);
    // Takes its colour from the bolt, so the bolt's colour must be set first.
    bolt->dlight = CE_DLight_new(bolt->r.color, 120, 0);
    AddEffect(owner, bolt);
}

void FXHellboltExplode(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t normal = {0, 0, 1};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, normal);
    if (flags & FXF_OPTION1) {
        vec3_t at;
        VectorCopy(origin, at);
        FXClientScorchmark(at, normal);
    }
    vec3_t n;
    VectorScale(normal, 32, n);
    HellboltExplode(origin, n);
}

void FXHellstaffPower(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t dir = {1, 0, 0};
    byte   length = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, dir, &length);
    // The length travels as a byte in steps of 8 units: 100 means 800, and 255 gives the longest
    // beam, 2040.
    const float L = float(length) * 8;
    vec3_t      forward, right, up, end;
    BeamAxes(dir, forward, right, up);
    VectorMA(origin, L, forward, end);

    client_entity_s *core = LaserPiece(CEF_ABSOLUTE_PARTS | CEF_ADDITIVE_PARTS | FXF_FREE_MOVE, origin, end, 333);
    if (!core)
        return;
    core->r.scale = flrand(6, 10);
    // One tile for each 40 to 48 units, so a beam of 800 has about 17 to 20.
    core->r.tile_count = L / flrand(40, 48);
    core->r.tile_offset = flrand(0, 1);
    // From 0.95 at -3 the core is gone in about 0.32 s, just inside its 333 ms.
    core->d_alpha = -3.0f;

    client_entity_s *glow = LaserPiece(FXF_FREE_MOVE, origin, end, 500);
    if (!glow)
        return;
    glow->r.frame = 1;
    glow->r.scale = core->r.scale * 1.4f;
    // The glow is 1.4 times as wide but copies the core's tiling, so that the two patterns lie
    // over each other.
    glow->r.tile_count = core->r.tile_count;
    glow->r.tile_offset = core->r.tile_offset;
    glow->d_alpha = -4.0f;

    // One spark to 16 units before scaling, 50 for a beam of 800. The step is worked out from the
    // scaled count, so fewer sparks still spread over the whole beam.
    const int m = GetScaledCount(int(L * 0.0625f));
    vec3_t    step;
    VectorScale(forward, L / float(m), step);
    for (int k = 0; k < m; k++) {
        client_particle_s *p = ClientParticle_new(SPARK_SPRITE, white, 500);
        if (!p)
            break;
        // Set in world coordinates, because the core carries CEF_ABSOLUTE_PARTS; the other holders
        // here do not, and leave their sparks' origins alone.
        VectorMA(origin, float(k), step, p->origin);
        const float s = flrand(8, 12);
        p->scale = s;
        p->d_scale = -2 * s;
        VectorSet(p->acceleration, 0, 0, 80);
        VectorSet(p->velocity, flrand(-32, 32), flrand(-32, 32), flrand(-32, 32));
        AddParticleToList(core, p);
    }

    if (flags & FXF_OPTION2)
        FXClientScorchmark(end, dir);
    if (flags & FXF_OPTION1)
        HellLaserBurn(end, forward, right, up);
}

// Makes just the ring of burn, with the same axes the beam would use, and no laser.
void FXHellstaffPowerBurn(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t dir = {1, 0, 0};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, dir);
    vec3_t forward, right, up;
    BeamAxes(dir, forward, right, up);
    HellLaserBurn(origin, forward, right, up);
}
