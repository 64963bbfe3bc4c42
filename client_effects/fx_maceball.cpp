// The mace balls and the ripper: the growing ball, the ring and sparks of a
// bounce, the ball's end with its metal chunks, and the ripper's hit with its
// ring, its beam back to the fire point and eight blades. Blade entity numbers
// come from the stream and go through the one checked lookup; a bad one gets
// no blade.
#include "fx_maceball.h"
#include "fx_local.h"
#include "qcommon/materials.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t GLOW_FLAGS = RF_BLEND_ADD | RF_BLEND_EXTRA;
constexpr uint32_t ADDITIVE_FLAGS = RF_ALPHA | RF_BLEND_ADD | RF_BLEND_EXTRA;
constexpr uint32_t RING_FLAGS = CEF_ADDITIVE_PARTS | CEF_ABSOLUTE_PARTS | CEF_PULSE_ALPHA | CEF_LINE_MIDPOINT |
                                CEF_END_MOVES;
constexpr int   SPARK_SPRITE = 33;
// One twelfth of a full turn, so the twelve steps in each ring loop end, within rounding, at the
// angle where they began and the ring closes.
constexpr float RING_STEP = 0.5235987715423107f;  // 30 degrees

// These values index both maceball_models and MaceballSprites, so the path table must keep this
// order and NUM_SPRITES must stay last.
enum { BALL, FLASH, RING, EXPLODE, BEAM, BEAM_SPARK, GHOST, NUM_SPRITES };
// Effects store the address of a slot here, not the pointer in it. Static storage keeps those
// addresses valid for as long as an effect lives.
model_s *maceball_models[NUM_SPRITES];

constexpr const char *MaceballSprites[NUM_SPRITES] = {
    "sprites/spells/maceball.sp2",    "sprites/fx/halo.sp2",           "sprites/spells/maceballring.sp2",
    "sprites/spells/maceballexp.sp2", "sprites/spells/ripperbeam.sp2", "sprites/fx/halo.sp2",
    "sprites/spells/ripperghost.sp2",
};

const byte white[4] = {255, 255, 255, 255};

// The end point is not one array in the render entity: x and z have their own fields and y goes
// into prev_weight.
void SetEnd(rentity_s &r, const vec3_t p) { r.end_x = p[0], r.prev_weight = p[1], r.end_z = p[2]; }

// The light swings between 130 and 170, and is skipped when the ball has none. The roll is a fixed
// pi/6 per call, not scaled by elapsed time, so the spin rate follows how often this runs. Growth
// ends by zeroing the rate, so the scale may settle slightly above 0.9.
int MaceballUpdate(client_entity_s *self, clentity_s *)
{
    if (self->dlight)
        self->dlight->intensity = 150.0f + 20.0f * std::cos(float(CL().time) * 0.01f);
    self->r.angles[ROLL] += 0.5235988f;
    if (self->r.scale >= 0.9f)
        self->d_scale = 0;
    return 1;
}

// Each call lays up to four ghosts behind the blade, stepping 6 units back along direction, with
// scales 0.8, 0.68, 0.56 and 0.44. It relies on FXRipperExplode having set direction to a unit
// vector.
int RipperBladeUpdate(client_entity_s *self, clentity_s *)
{
    vec3_t p;
    VectorCopy(self->r.origin, p);
    float s = 0.8f;
    for (int i = 0; i < 4; i++) {
        client_entity_s *g = ClientEntity_new(FX_RIPPER_EXPLODE, 0, p, nullptr, 500);
        if (!g)
            break;
        g->r.model = &maceball_models[GHOST];
        g->r.flags |= ADDITIVE_FLAGS;
        VectorCopy(self->velocity, g->velocity);
        VectorScale(self->velocity, -1.0f, g->acceleration);
        g->r.scale = s;
        // The shrink rate equals the ghost's own starting scale, so large and small ghosts dwindle
        // in the same proportion.
        g->d_scale = -s;
        g->alpha = 0.3f;
        g->d_alpha = -0.6f;
        g->radius = 10.0f;
        AddEffect(nullptr, g);
        VectorMA(p, -6.0f, self->direction, p);
        s -= 0.12f;
    }
    return 1;
}

// One segment of an expanding ring from start velocity v to end velocity e,
// drawn from 1/100 of its size, with a spark riding its start; both ends
// also drift by `drift`, which the slowing does not undo.
void RingSegment(int type, const vec3_t origin, const vec3_t v, const vec3_t e, const vec3_t drift, int period,
                 float d_scale, float d_alpha, float spark_d_alpha)
{
    client_entity_s *s = ClientEntity_new(type, RING_FLAGS, origin, nullptr, period);
    if (!s)
        return;
    s->radius = 64.0f;
    s->r.model = &maceball_models[RING];
    s->r.frame = 1;
    s->r.root_joint = SPRITE_LINE;
    s->r.flags |= GLOW_FLAGS;
    VectorCopy(v, s->velocity);
    VectorScale(v, -1.0f, s->acceleration);
    // Both ends start a hundredth of the way along their velocities: with v = (96, 0, 0) the start
    // lies 0.96 units from origin.
    VectorMA(origin, 0.01f, v, s->r.prev_origin);
    VectorCopy(e, s->velocity2);
    VectorScale(e, -1.0f, s->acceleration2);
    vec3_t end;
    VectorMA(origin, 0.01f, e, end);
    SetEnd(s->r, end);
    // Drift goes in after the accelerations and start points are taken from v and e. Added
    // earlier, it would be negated into the acceleration too. The spark below copies the velocity
    // after this, so it drifts along with the segment.
    VectorAdd(s->velocity, drift, s->velocity);
    VectorAdd(s->velocity2, drift, s->velocity2);
    s->r.scale = 0.5f;
    s->d_scale = d_scale;
    s->alpha = 0.1f;
    s->d_alpha = d_alpha;

    // The spark is optional: if none can be had, the segment is still added. Its origin is a world
    // position, in keeping with CEF_ABSOLUTE_PARTS in RING_FLAGS.
    if (client_particle_s *p = ClientParticle_new(SPARK_SPRITE, white, period)) {
        VectorCopy(s->r.prev_origin, p->origin);
        VectorCopy(s->velocity, p->velocity);
        VectorCopy(s->acceleration, p->acceleration);
        p->scale = 0.5f;
        p->d_scale = d_scale;
        p->color[3] = 1;
        p->d_alpha = spark_d_alpha;
        AddParticleToList(s, p);
    }
    AddEffect(nullptr, s);
}

// Throws up to count falling sparks from holder, stopping early when particles run out. z_min
// shapes the burst: -128 scatters them both up and down, 0 gives no downward start.
void Sparks(client_entity_s *holder, int count, int duration, float z_min, float d_alpha_lo, float d_alpha_hi,
            float scale)
{
    for (int i = 0; i < count; i++) {
        client_particle_s *p = ClientParticle_new(SPARK_SPRITE, white, duration);
        if (!p)
            break;
        VectorSet(p->velocity, flrand(-128, 128), flrand(-128, 128), flrand(z_min, 128));
        p->d_alpha = flrand(d_alpha_lo, d_alpha_hi);
        p->scale = scale;
        p->d_scale = flrand(-10, -8);
        p->acceleration[2] = -256;
        AddParticleToList(holder, p);
    }
}

}  // namespace

void PreCacheMaceball()
{
    for (int i = 0; i < NUM_SPRITES; i++)
        maceball_models[i] = static_cast<model_s *>(fxi.RegisterModel(MaceballSprites[i]));
}

void FXMaceball(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 100);
    if (!e)
        return;
    e->r.scale = 0.15f;
    e->d_scale = 0.05f;
    e->r.model = &maceball_models[BALL];
    const byte yellow[4] = {255, 255, 0, 255};
    memcpy(e->r.color, yellow, 4);
    // The light may be missing; MaceballUpdate tests for that before using it.
    e->dlight = CE_DLight_new(yellow, 150, 0);
    e->update = MaceballUpdate;
    // The ball rides its missile.
    e->add_to_view = LinkedEntityUpdatePlacement;
    AddEffect(owner, e);
}

void FXMaceballBounce(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t n = {0, 0, 1};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, n);
    // The basis below needs a unit normal, so a zero-length one is replaced by straight up.
    if (VectorNormalize(n) == 0)
        VectorSet(n, 0, 0, 1);
    vec3_t p1, p2;
    PerpendicularVector(p1, n);
    CrossProduct(p1, n, p2);

    // The holder is not drawn; it carries the bounce sparks and moves along the normal. Without it
    // the ring is skipped as well.
    client_entity_s *holder = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | CEF_ADDITIVE_PARTS, origin,
                                               nullptr, 500);
    if (!holder)
        return;
    holder->radius = 0.15f;
    VectorScale(n, 128.0f, holder->velocity);

    vec3_t v, e, drift;
    // This is the loop's formula at angle zero, so the first segment starts where the last one
    // ends. The ring is an ellipse, 96 along p1 and 64 along p2: the first step, at 30 degrees,
    // gives 48 and about 55.4.
    VectorScale(p2, 64.0f, v);
    VectorScale(n, 8.0f, drift);
    float a = 0;
    for (int i = 0; i < 12; i++) {
        a += RING_STEP;
        VectorScale(p1, 96.0f * std::sin(a), e);
        VectorMA(e, 64.0f * std::cos(a), p2, e);
        RingSegment(type, origin, v, e, drift, 500, 16.0f, 4.0f, 1024.0f);
        VectorCopy(e, v);
    }
    Sparks(holder, 8, 500, -128, -768, -512, 4.0f);
    AddEffect(nullptr, holder);
}

void FXMaceballExplode(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t d = {0, 0, 1};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, d);
    client_entity_s *e = ClientEntity_new(type, CEF_ADDITIVE_PARTS | FXF_FREE_MOVE, origin, d, 750);
    if (!e)
        return;
    e->r.scale = 0.17f;
    e->d_scale = -0.17f;
    e->d_alpha = -1.4f;
    e->radius = 64.0f;
    e->r.model = &maceball_models[EXPLODE];
    e->r.flags |= RF_ALPHA;
    VectorScale(d, 8.0f, e->velocity);
    Sparks(e, 32, 1000, 0, -320, -256, 8.0f);
    AddEffect(nullptr, e);

    const vec3_t box = {0.15f, 0.15f, 0.15f};
    // The option bits are masked off so that those sent for this effect do not reach the chunk
    // spawner.
    FXDebris_SpawnChunks(flags & ~(FXF_OPTION1 | FXF_OPTION2 | FXF_OPTION3), origin, 5, MAT_METAL, d, 80000, box, 1.5f,
                         false);
}

void FXRipperExplode(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t fire_point = {0, 0, 0};
    byte   first = 0;
    short  blades[8] = {};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, fire_point, &first, &blades[0], &blades[1],
                 &blades[2], &blades[3], &blades[4], &blades[5], &blades[6], &blades[7]);

    // Maps the byte's 256 values onto a full turn: 64 gives pi/2, so the first blade flies along
    // +y and the third along -x.
    float a = float(first) * 0.02454369260617026f;
    for (short number : blades) {
        clentity_s *missile = FX_EntityByNumber(number);
        if (missile) {
            client_entity_s *b = ClientEntity_new(type, uint32_t(flags) | FXF_FREE_MOVE, origin, nullptr, 100);
            if (!b)
                break;
            b->r.model = &maceball_models[BALL];
            b->r.flags = RF_ALPHA;
            VectorSet(b->direction, std::cos(a), std::sin(a), 0);
            VectorScale(b->direction, 500.0f, b->velocity);
            b->r.scale = 0.25f;
            b->radius = 10.0f;
            b->update = RipperBladeUpdate;
            AddEffect(missile, b);
        }
        // The angle advances by 45 degrees even when a number has no entity, so the remaining
        // blades keep their headings.
        a += 0.7853981633974483f;
    }

    // If the flash cannot be made, the sound, ring and beam are skipped too; the blades are
    // already added by then.
    client_entity_s *flash = ClientEntity_new(type, 0, origin, nullptr, 50);
    if (!flash)
        return;
    flash->radius = 20.0f;
    flash->r.scale = 0.75f;
    flash->d_scale = -1.0f;
    flash->d_alpha = -1.4f;
    flash->r.model = &maceball_models[FLASH];
    flash->r.frame = 1;
    flash->r.flags |= GLOW_FLAGS;
    flash->dlight = CE_DLight_new(white, 150, -100);
    AddEffect(nullptr, flash);
    if (fxi.S_RegisterSound && fxi.S_StartSound)
        if (void *sfx = fxi.S_RegisterSound("weapons/RipperImpact.wav"))
            fxi.S_StartSound(origin, -1, 1, sfx, 1.0f, 1, 0);

    const vec3_t still = {0, 0, 0};
    // Starts at angle zero of the same 96-unit circle, so each segment begins at the previous
    // one's end and the flat ring closes.
    vec3_t       v = {96, 0, 0}, e;
    float        r = 0;
    for (int i = 0; i < 12; i++) {
        r += RING_STEP;
        VectorSet(e, 96.0f * std::cos(r), 96.0f * std::sin(r), 0);
        RingSegment(type, origin, v, e, still, 750, 32.0f, 3.0f, 768.0f);
        VectorCopy(e, v);
    }

    vec3_t span;
    VectorSubtract(origin, fire_point, span);
    const float length = VectorLength(span);
    // With 8 units or less between fire point and impact, there is no beam and no sparks along it.
    if (length <= 8.0f)
        return;
    client_entity_s *beam = ClientEntity_new(FX_RIPPER_EXPLODE, CEF_LINE_MIDPOINT, fire_point, nullptr, 500);
    if (!beam)
        return;
    beam->r.model = &maceball_models[BEAM];
    beam->r.root_joint = SPRITE_LINE;
    beam->r.flags |= ADDITIVE_FLAGS;
    VectorCopy(origin, beam->r.prev_origin);
    SetEnd(beam->r, fire_point);
    beam->radius = length * 0.5f;
    beam->r.scale = 8.0f;
    beam->d_scale = -8.0f;
    beam->alpha = 0.5f;
    beam->d_alpha = -1.0f;
    AddEffect(nullptr, beam);

    // About one spark per 32 units: a length of 100 gives 3, spaced 33.3 apart. The lower bound
    // keeps the division below from being by zero when length is under 32; the upper one caps long
    // beams, so 2000 gives 40 sparks 50 apart.
    const int n = std::clamp(int(length / 32.0f), 1, 40);
    vec3_t    step, p;
    VectorScale(span, 1.0f / float(n), step);
    VectorCopy(fire_point, p);
    for (int i = 0; i < n; i++) {
        client_entity_s *s = ClientEntity_new(FX_RIPPER_EXPLODE, 0, p, nullptr, 500);
        if (!s)
            break;
        s->r.scale = 0.16f;
        s->d_scale = -0.16f;
        s->alpha = 0.5f;
        s->d_alpha = -1.0f;
        s->r.model = &maceball_models[BEAM_SPARK];
        s->r.frame = 1;
        s->r.flags |= GLOW_FLAGS;
        AddEffect(nullptr, s);
        // Stepping after each spark puts the first at the fire point and the last one step short
        // of the impact.
        VectorAdd(p, step, p);
    }
}
