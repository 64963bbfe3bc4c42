// Lightning: the jagged bolt of line sprites that creatures, traps and the
// storms throw (redrawn in a new shape while its duration lasts), the
// player's powered lightning (beam, flares, twelve arcs, a flash and a
// shake) and the lightning shield's sparks orbiting their owner.
#include "fx_lightning.h"
#include "fx_local.h"

#include <cmath>
#include <cstring>

namespace {

// Builds lightning out of short-lived line sprites. A spawner reads its parameters from the effect
// stream. LightningBolt splits a line into jittered pieces, and MakeLightningPiece lays three
// sprites on each piece. For a lasting bolt, an undrawn entity keeps the end points, width and
// sprite set and calls LightningBolt again at each update. The powered form builds its beam,
// flares and arcs once. Shield sparks are moved by their view callback instead, and their one
// timed update starts the fade. State lives in the entity's effect_data words, so spawners must
// fill these before an update or view callback reads them.
constexpr uint32_t GLOW_FLAGS = RF_BLEND_ADD | RF_BLEND_EXTRA;
constexpr int      SHIELD_LIFE = 23000;

// BOLT0 to BOLT2 and SPARK0 to SPARK2 are indexed by adding a sprite set of 0 to 2, so each group
// must stay consecutive and in the same order as the paths in LightningModels.
enum { BOLT0, BOLT1, BOLT2, SPARK0, SPARK1, SPARK2, HALO, NUM_MODELS };
model_s *lightning_models[NUM_MODELS];
model_s *shield_model;

constexpr const char *LightningModels[NUM_MODELS] = {
    "sprites/fx/lightning.sp2",      "sprites/fx/rlightning.sp2",    "sprites/fx/plightning.sp2",
    "sprites/spells/spark_blue.sp2", "sprites/spells/spark_red.sp2", "sprites/spells/spark_green.sp2",
    "sprites/fx/halo.sp2",
};

const byte white[4] = {255, 255, 255, 255};

// These accessors name words of effect_data. Words 8 and 11 each carry two names, one for the bolt
// repeater and one for a shield spark; no entity is both, so the uses don't collide. The repeater
// also keeps its width as a float in word 5.
intptr_t &StartTime(client_entity_s *e) { return e->effect_data[8]; }
intptr_t &Lifetime(client_entity_s *e) { return e->effect_data[0]; }
intptr_t &SpriteSet(client_entity_s *e) { return e->effect_data[11]; }
intptr_t &LastPlaced(client_entity_s *e) { return e->effect_data[8]; }
intptr_t &NextTrail(client_entity_s *e) { return e->effect_data[3]; }
intptr_t &TrailsMade(client_entity_s *e) { return e->effect_data[11]; }

// A line sprite's far end is spread over three renderer fields, with y held in prev_weight. GetEnd
// must mirror this order.
void SetEnd(rentity_s &r, const vec3_t p) { r.end_x = p[0], r.prev_weight = p[1], r.end_z = p[2]; }
void GetEnd(const rentity_s &r, vec3_t p) { VectorSet(p, r.end_x, r.prev_weight, r.end_z); }

// Makes a line sprite from a to b but doesn't list it; the caller sets its fade and then calls
// AddEffect. Returns null when the entity pool is full. The near end goes in prev_origin and the
// far end in the SetEnd fields.
client_entity_s *LineSprite(int type, uint32_t flags, const vec3_t a, const vec3_t b, int life, model_s **model,
                            int frame, float scale)
{
    client_entity_s *e = ClientEntity_new(type, flags, a, nullptr, life);
    if (!e)
        return nullptr;
    e->r.model = model;
    e->r.frame = frame;
    e->r.flags |= GLOW_FLAGS;
    e->r.root_joint = SPRITE_LINE;
    VectorCopy(a, e->r.prev_origin);
    SetEnd(e->r, b);
    e->r.scale = e->r.end_scale = scale;
    return e;
}

// One segment of a bolt: core, glow and spark band from A to B.
client_entity_s *MakeLightningPiece(int set, float width, const vec3_t a, const vec3_t b, float radius)
{
    // The set must be 0 to 2, or the index runs into the next model group. If a later sprite can't
    // be made, those already added stay and the piece is just thinner.
    client_entity_s *core = LineSprite(FX_LIGHTNING, FXF_FREE_MOVE, a, b, 250, &lightning_models[BOLT0 + set], 0,
                                       width);
    if (!core)
        return nullptr;
    core->radius = radius;
    core->alpha = 0.95f;
    core->d_alpha = -4.0f;
    AddEffect(nullptr, core);

    client_entity_s *glow = LineSprite(FX_LIGHTNING, FXF_FREE_MOVE, a, b, 400, &lightning_models[BOLT0 + set], 1,
                                       width * 1.4f);
    if (!glow)
        return nullptr;
    glow->radius = radius;
    glow->alpha = 0.5f;
    // 0.5 / 1.25 is 0.4, which matches the glow's 400 ms life, so it outlasts the 250 ms core and
    // leaves an afterglow.
    glow->d_alpha = -1.25f;
    AddEffect(nullptr, glow);

    client_entity_s *spark = LineSprite(FX_LIGHTNING, FXF_FREE_MOVE, a, b, 250, &lightning_models[SPARK0 + set], 0,
                                        width * 0.08333333f);
    if (!spark)
        return nullptr;
    spark->radius = radius;
    spark->alpha = 0.95f;
    spark->d_alpha = -2.0f;
    spark->d_scale = -2.0f;
    AddEffect(nullptr, spark);
    return spark;
}

// Walks from start to end in n equal steps, pushing each inner point sideways at random and
// joining it to the one before. The two end points are never displaced, so the bolt meets its
// source and target exactly.
void LightningBolt(int set, float width, const vec3_t start, const vec3_t end)
{
    vec3_t d;
    VectorSubtract(end, start, d);
    const float len = VectorLength(d);
    int         n = 5;
    float       s = 0.2f;
    // Below 320 units there are five pieces; from there on, one per 64 units. At 320 that still
    // gives 5, and at 1000 it gives 15 pieces, hence up to 45 sprites.
    if (len >= 320) {
        n = int(len * 0.015625f);
        s = 1.0f / float(n);
    }
    // Two points on top of each other have no sideways directions.
    vec3_t q = {0, 0, 0}, u = {0, 0, 0};
    if (len > 0) {
        vec3_t f;
        VectorScale(d, 1 / len, f);
        PerpendicularVector(q, f);
        CrossProduct(q, f, u);
    }
    // The sideways push is at most 40 percent of a piece's length along each of the two axes: a
    // 200 unit bolt has 40 unit pieces and moves its points by up to 16.
    const float j = len * s * 0.4f;
    vec3_t      last, p;
    VectorCopy(start, last);
    for (int k = 1; k < n; k++) {
        VectorMA(start, float(k) * s, d, p);
        VectorMA(p, flrand(-j, j), q, p);
        VectorMA(p, flrand(-j, j), u, p);
        MakeLightningPiece(set, width, p, last, j);
        VectorCopy(p, last);
    }
    MakeLightningPiece(set, width, end, last, j);
}

// Runs at each update of the undrawn repeater. Every call draws a whole new random bolt between
// the stored ends, and the old pieces fade by themselves. Returns 0 once the lifetime has passed.
int BoltRepeatUpdate(client_entity_s *self, clentity_s *)
{
    if (CL().time - StartTime(self) >= Lifetime(self))
        return 0;
    vec3_t end;
    GetEnd(self->r, end);
    LightningBolt(int(SpriteSet(self)), WordF(self, 5), self->r.prev_origin, end);
    return 1;
}

void PowerFlare(const vec3_t at, int life, float scale, float d_scale, int count, float spread_xy, float z_lo,
                float z_hi)
{
    client_entity_s *f = ClientEntity_new(FX_POWER_LIGHTNING, CEF_ADDITIVE_PARTS, at, nullptr, life);
    if (!f)
        return;
    f->r.scale = scale;
    f->d_scale = d_scale;
    f->radius = 128;
    f->alpha = 0.95f;
    f->d_alpha = -1.333f;
    f->r.model = &lightning_models[HALO];
    f->r.frame = 1;
    f->r.flags |= GLOW_FLAGS;
    // Set before the loop, because the particles take their colour from the flare.
    memcpy(f->color, white, 4);
    for (int i = 0; i < count; i++) {
        client_particle_s *p = ClientParticle_new((i & 1) ? 34 : 33, f->color, 1000);
        if (!p)
            break;
        VectorSet(p->velocity, flrand(-spread_xy, spread_xy), flrand(-spread_xy, spread_xy), flrand(z_lo, z_hi));
        // Acceleration opposite and equal to the velocity brings a particle to rest after one
        // second, its whole duration. It also replaces the default fall. The size shrinks to
        // nothing over the same second.
        VectorScale(p->velocity, -1, p->acceleration);
        p->scale = flrand(20, 32);
        p->d_scale = -p->scale;
        p->d_alpha = flrand(-384, -256);
        AddParticleToList(f, p);
    }
    AddEffect(nullptr, f);
}

// Treats direction as angles and puts the spark radius units from the owner's drawn position. The
// owner must not be null.
void ShieldPlace(client_entity_s *self, clentity_s *owner)
{
    vec3_t forward;
    AngleVectors(self->direction, forward, nullptr, nullptr);
    VectorMA(owner->lerp_origin, self->radius, forward, self->r.origin);
}

// Orbits the owner; every 100 ms it leaves a trail particle behind, half of
// them plain blue points at the software renderer.
void ShieldOrbit(client_entity_s *self, clentity_s *owner)
{
    const int   now = CL().time;
    const float dt = float(now - LastPlaced(self)) * 0.001f;
    // velocity2 is a turning speed in degrees per second, scaled by the time since the last
    // placing, so the orbit doesn't depend on the frame rate: 270 degrees per second over 16 ms
    // turns 4.32 degrees.
    VectorMA(self->direction, dt, self->velocity2, self->direction);
    ShieldPlace(self, owner);
    // Must be stored before the early return below, or the next frame would count this stretch of
    // time again.
    LastPlaced(self) = now;
    if (now < NextTrail(self))
        return;
    // The counter moves only under the software renderer, since the test stops at FX_RefSoft
    // otherwise. Starting from 0, the first trail is a point.
    const bool         point = FX_RefSoft() && (TrailsMade(self)++ & 1) == 0;
    byte               blue[4];
    client_particle_s *p = nullptr;
    if (point) {
        FX_Colour(0xffff0000, blue);
        p = ClientParticle_new(PARTICLE_POINT, blue, 500);
    } else {
        p = ClientParticle_new(31, white, 500);
    }
    if (!p)
        return;
    // The spark has CEF_ABSOLUTE_PARTS, so the particle needs a world position and stays where it
    // was dropped.
    VectorCopy(self->r.origin, p->origin);
    p->scale = 6.0f;
    p->d_scale = -10;
    VectorClear(p->acceleration);
    AddParticleToList(self, p);
    // Counted from now, so a slow frame leaves one particle and doesn't catch up. When no particle
    // could be had, this isn't reached and the next frame tries again.
    NextTrail(self) = now + 100;
}

// Called once, after SHIELD_LIFE. It swaps in RemoveSelfAI for 1000 ms later and moves the next
// trail 2000 ms ahead, so the fading spark still orbits but drops no more particles.
int ShieldFadeStart(client_entity_s *self, clentity_s *)
{
    self->d_alpha = -1.2f;
    NextTrail(self) = CL().time + 2000;
    self->update_period = 1000;
    self->update = RemoveSelfAI;
    return 1;
}

}  // namespace

void PreCacheLightning()
{
    // Sprites hold the address of a slot in this table, not the model itself, so the slots must be
    // filled before anything is drawn.
    for (int i = 0; i < NUM_MODELS; i++)
        lightning_models[i] = FX_Model(LightningModels[i]);
}

void PreCacheShield() { shield_model = FX_Model("sprites/spells/spark_blue.sp2"); }

void FXLightning(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t target = {0, 0, 0};
    byte   width = 0, duration = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, target, &width, &duration);
    // Option 1 wins when both option flags are set; neither gives set 0.
    const int set = (flags & FXF_OPTION1) ? 1 : (flags & FXF_OPTION2) ? 2 : 0;
    // A duration of 0 or 1 gives only the single bolt at the end of this function. Longer ones add
    // the repeater, whose first redraw comes 100 ms later.
    if (duration > 1) {
        client_entity_s *r = ClientEntity_new(FX_LIGHTNING, uint32_t(flags) | CEF_NO_DRAW, origin, nullptr, 100);
        if (!r)
            return;
        r->radius = Distance(target, origin) * 0.5f;
        VectorCopy(origin, r->r.prev_origin);
        SetEnd(r->r, target);
        StartTime(r) = CL().time;
        // Tenths of a second turned into ms, plus 250: a duration of 5 lasts 750 ms.
        Lifetime(r) = duration * 100 + 250;
        SetWordF(r, 5, float(width));
        SpriteSet(r) = set;
        r->update = BoltRepeatUpdate;
        AddEffect(nullptr, r);
    }
    LightningBolt(set, float(width), origin, target);
}

void FXPowerLightning(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t target = {0, 0, 0};
    byte   width_byte = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, target, &width_byte);
    const float w = float(width_byte), length = Distance(target, origin);

    client_entity_s *beam = LineSprite(FX_POWER_LIGHTNING, CEF_LINE_MIDPOINT, origin, target, 750,
                                       &lightning_models[BOLT2], 0, w);
    if (!beam)
        return;
    beam->d_scale = w * -0.5f;
    beam->radius = length;
    beam->alpha = 0.95f;
    beam->d_alpha = -1.5f;
    AddEffect(nullptr, beam);

    client_entity_s *glow = LineSprite(FX_POWER_LIGHTNING, CEF_LINE_MIDPOINT, origin, target, 1000,
                                       &lightning_models[BOLT2], 1, w * 2);
    if (!glow)
        return;
    glow->d_scale = w * -0.5f;
    glow->radius = length;
    glow->alpha = 0.5f;
    glow->d_alpha = -0.5f;
    AddEffect(nullptr, glow);

    PowerFlare(origin, 750, 0.75f, 2.0f, 8, 80, -80, 80);
    const vec3_t above = {target[0], target[1], target[2] + 8};
    PowerFlare(above, 1000, 2.0f, -2.0f, 12, 320, 0, 32);

    // Twelve arcs, each from one spoke of a star about the target to the
    // next; both ends fly out and slow to a stop, rising a little.
    vec3_t previous = {320, 0, 0};
    float  a = 0;
    for (int k = 0; k < 12; k++) {
        // 30 degrees in radians, so twelve steps close the ring at the spoke where previous
        // started.
        a += 0.5235988f;
        const vec3_t spoke = {std::cos(a) * 320, std::sin(a) * 320, 0};
        vec3_t       start, end;
        // Both ends start 3.2 units from the target, a hundredth of the 320 unit spokes that also
        // serve as their velocities.
        VectorMA(target, 0.01f, previous, start);
        VectorMA(target, 0.01f, spoke, end);
        client_entity_s *arc = LineSprite(FX_LIGHTNING,
                                          CEF_END_MOVES | CEF_LINE_MIDPOINT | CEF_PULSE_ALPHA | CEF_ABSOLUTE_PARTS |
                                              CEF_ADDITIVE_PARTS,
                                          start, end, 750, &lightning_models[BOLT2], 1, 0.5f);
        if (!arc)
            break;
        VectorCopy(target, arc->r.origin);
        arc->radius = 64;
        VectorCopy(previous, arc->velocity);
        VectorScale(previous, -1, arc->acceleration);
        VectorCopy(spoke, arc->velocity2);
        VectorScale(spoke, -1, arc->acceleration2);
        // This arc's end becomes the next one's start, with the same position and motion, so
        // neighbours stay joined as the ring spreads.
        VectorCopy(spoke, previous);
        // Added after the accelerations were taken from the spokes, so the rise isn't slowed: 32
        // units per second gives 24 over 750 ms.
        arc->velocity[2] += 32;
        arc->velocity2[2] += 32;
        arc->d_scale = 32.0f;
        memcpy(arc->color, white, 4);
        arc->alpha = 0.1f;
        arc->d_alpha = 3.0f;
        arc->r.tile_count = 0.5f;
        // Each arc spans half a tile, and odd ones start at the other half, so the picture runs on
        // from one arc to the next.
        arc->r.tile_offset = (k & 1) ? 0.5f : 0;

        client_particle_s *p = ClientParticle_new((k & 1) ? 34 : 33, arc->color, 750);
        if (!p)
            break;
        // The particle takes the arc's start point, velocity and acceleration, so it rides on that
        // end.
        VectorCopy(arc->r.prev_origin, p->origin);
        VectorCopy(arc->velocity, p->velocity);
        VectorCopy(arc->acceleration, p->acceleration);
        p->scale = 0.5f;
        p->d_scale = 32;
        p->color[3] = 1;
        p->d_alpha = 768;
        AddParticleToList(arc, p);
        AddEffect(nullptr, arc);
    }

    if (fxi.Activate_Screen_Flash)
        fxi.Activate_Screen_Flash(int(0x8080ffc0u));
    if (fxi.Activate_Screen_Shake)
        fxi.Activate_Screen_Shake(4.0f, 500.0f, float(CL().time), 7);
    if (flags & FXF_OPTION3)
        FX_PlaySound("weapons/LightningPower.wav", target, 1.0f, 1, -1, CHAN_WEAPON);
}

void FXLightningShield(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    const int n = GetScaledCount(16);
    const int now = CL().time;
    for (int i = 0; i < n; i++) {
        // The at-owner bit is dropped because ShieldPlace works out the position from the owner
        // itself.
        client_entity_s *s = ClientEntity_new(type, uint32_t(flags) & ~FXF_AT_OWNER, origin, nullptr, SHIELD_LIFE);
        if (!s)
            break;
        s->radius = 32;
        s->alpha = 0.1f;
        s->d_alpha = 0.5f;
        s->flags |= CEF_ABSOLUTE_PARTS | CEF_ADDITIVE_PARTS;
        s->r.flags |= GLOW_FLAGS;
        s->r.model = &shield_model;
        memcpy(s->color, white, 4);
        VectorSet(s->direction, flrand(0, 360), flrand(0, 360), 0);
        for (int k = 0; k < 2; k++) {
            const float c = flrand(-180, 180);
            // Keeps the speed between 180 and 360 degrees per second either way, so no spark hangs
            // still: 90 becomes 270, and -90 becomes -270.
            s->velocity2[k] = c >= 0 ? c + 180 : c - 180;
        }
        s->velocity2[2] = 0;
        // Must be set before the first ShieldOrbit, which would otherwise turn the spark by all
        // the time since zero.
        LastPlaced(s) = now;
        NextTrail(s) = now + 100;
        TrailsMade(s) = 0;
        ShieldPlace(s, owner);
        s->add_to_view = ShieldOrbit;
        s->update = ShieldFadeStart;
        AddEffect(owner, s);
    }
}
