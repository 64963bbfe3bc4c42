// Three of the player's spells: the magic missile (an indigo bolt shedding
// sparks and a streak, bursting into sparks), the blast (five rays of puffs
// along the game's traces, each ending in a flash) and the meteor barrier
// (meteors circling the caster with a particle trail; one flies off and
// bursts into stone). A meteor that has not moved since its last trail step
// has no direction to space its trail by and leaves none that step.
#include "fx_magicmissile.h"
#include "fx_local.h"
#include "qcommon/materials.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// These are assigned outright to entities that need just these flags, while GLOW_FLAGS is added
// with |= to whatever ClientEntity_new put in r.flags.
constexpr uint32_t ADDITIVE_FLAGS = RF_ALPHA | RF_BLEND_ADD | RF_BLEND_EXTRA;
constexpr uint32_t GLOW_FLAGS = RF_BLEND_ADD | RF_BLEND_EXTRA;
// This is 360 / 65536, so a signed short spans a full turn: 16384 becomes 90 degrees and -16384
// becomes -90.
constexpr float    SHORT_TO_DEGREES = 0.0054931640625f;
constexpr int      METEOR_SPRITE = 33, BLAST_SPRITE = 52;

// The order must match ArrayModels, because PreCacheArray fills array_models index by index.
enum { HALO, SPARK, STREAK, NUM_ARRAY };
// Entities keep the address of a slot here rather than the handle in it, so refilling a slot
// changes the model of each entity that points at it.
model_s *array_models[NUM_ARRAY];
model_s *meteor_model;

constexpr const char *ArrayModels[NUM_ARRAY] = {
    "sprites/spells/halo_ind.sp2",
    "Sprites/spells/spark_ind.sp2",
    "Sprites/spells/indigostreak.sp2",
};

const byte white[4] = {255, 255, 255, 255};

// The y of the line's end point goes into prev_weight, between end_x and end_z.
void SetEnd(rentity_s &r, const vec3_t p) { r.end_x = p[0], r.prev_weight = p[1], r.end_z = p[2]; }

// The meteor's place in the ring, 0 to 3, which FXMeteorBarrier stores as a float in word 7.
// MeteorAddToView is its one reader.
float Slot(const client_entity_s *e) { return WordF(e, 7); }

// Each run lays two sparks and one streak at the missile's present position. They are added
// without an owner, so they stay behind as the missile flies on. The result is 1 even when an
// allocation fails, so a shortage costs some trail and not the missile.
int MissileTrail(client_entity_s *self, clentity_s *)
{
    vec3_t d;
    VectorNormalize2(self->velocity, d);
    for (int i = 0; i < 2; i++) {
        client_entity_s *s = ClientEntity_new(FX_MAGIC_MISSILE, 0, self->r.origin, nullptr, 500);
        if (!s)
            break;
        // The first spark lands 0 to 3 units behind the missile and the second 3 to 6, so the pair
        // does not sit on one spot.
        VectorMA(s->r.origin, -float(i * 3) - flrand(0, 3), d, s->r.origin);
        // The two sparks leave in opposite directions along the vector that FXMagicMissile
        // prepared in up, at about 72 units a second.
        VectorScale(self->up, i == 0 ? 1.0f : -1.0f, s->velocity);
        s->r.model = &array_models[HALO];
        s->r.flags = ADDITIVE_FLAGS;
        s->r.scale = flrand(0.3f, 0.4f);
        // Rates are per second: a spark of scale 0.3 to 0.4 shrinks to nothing in 300 to 400 ms,
        // inside its 500 ms life.
        s->d_scale = -1.0f;
        s->d_alpha = -2.0f;
        s->radius = 20;
        AddEffect(nullptr, s);
    }
    client_entity_s *streak = ClientEntity_new(FX_MAGIC_MISSILE, CEF_END_MOVES | CEF_LINE_MIDPOINT, self->r.origin,
                                               nullptr, 500);
    if (!streak)
        return 1;
    streak->r.model = &array_models[STREAK];
    streak->r.root_joint = SPRITE_LINE;
    streak->r.flags = ADDITIVE_FLAGS;
    VectorCopy(self->r.origin, streak->r.prev_origin);
    vec3_t end;
    // The tail starts a tenth of a second of flight behind the head: 150 units at full speed, 75
    // at the slower one.
    VectorMA(self->r.origin, -0.1f, self->velocity, end);
    SetEnd(streak->r, end);
    // The head keeps 0.9 of the missile's speed and the tail 0.5, so the streak stretches as it
    // fades, by 600 units a second behind a missile flying at 1500.
    VectorScale(self->velocity, 0.9f, streak->velocity);
    VectorScale(self->velocity, 0.5f, streak->velocity2);
    streak->r.scale = streak->r.end_scale = 12;
    // A width of 12 shrinking by 24 a second reaches zero at 500 ms, just as the streak's life
    // ends.
    streak->d_scale = -24;
    streak->d_alpha = -2.0f;
    AddEffect(nullptr, streak);
    return 1;
}

// The missile grows from 0.4 to 0.8 in its first 100 ms and keeps that size.
int MissileFirstStep(client_entity_s *self, clentity_s *owner)
{
    // The growth is stopped and the size set outright, so a late first update can't leave the
    // missile larger than 0.8. The update is then switched, so this step runs once.
    self->d_scale = 0;
    self->r.scale = 0.8f;
    self->update = MissileTrail;
    return MissileTrail(self, owner);
}

// The position is worked out afresh from the clock each time, not accumulated. The meteors of one
// caster share the same time and differ just by slot, so they stay 90 degrees apart. The owner is
// read without a check.
void MeteorAddToView(client_entity_s *self, clentity_s *owner)
{
    const int   now = CL().time;
    const float t = float(now - self->start_time);
    // Render angles are in radians, so the meteor tumbles at 13 radians a second in roll and 10 in
    // yaw.
    self->r.angles[ROLL] = t * 0.013f;
    self->r.angles[YAW] = t * 0.01f;
    // The bearing advances 0.15 degrees a millisecond, a full circle in 2.4 seconds. The last
    // factor turns degrees into radians.
    const float a = (Slot(self) * 90 + float(now) * 0.15f) * 0.017453292f;
    VectorCopy(owner->lerp_origin, self->r.origin);
    self->r.origin[0] += std::cos(a) * 30;
    self->r.origin[1] += std::sin(a) * 30;
    // The height swings 10 units either way. The multiplier is 10 / (2 pi), so one bob takes about
    // 226 degrees of the circle, roughly 1.5 seconds, and the path does not repeat from one lap to
    // the next.
    self->r.origin[2] += std::cos(a * 1.5915494309189535f) * 10;
}

int MeteorTrail(client_entity_s *self, clentity_s *owner)
{
    // Returning 0 ends the meteor, so it does not outlast an owner that is gone or no longer
    // valid.
    if (!owner || !(owner->flags & CENTF_VALID))
        return 0;
    // The last trail position is not refreshed here, so turning the detail up later starts with
    // one long step, which the limit on spacings below may discard.
    if (fxcv.detail->value == 0)
        return 1;
    vec3_t here, step;
    VectorCopy(self->r.origin, here);
    // self->origin holds the position of the last trail step and r.origin the present one, so step
    // points backwards along the path.
    VectorSubtract(self->origin, here, step);
    // The new position is stored before any early return below, so a jump is skipped once and not
    // measured again at the next step.
    VectorCopy(here, self->origin);
    const float d = VectorLength(step);
    // Particles are 9 units apart below detail 2 and 6 units apart from 2 up.
    const float g = fxcv.detail->value < 2 ? 9.0f : 6.0f;
    const int   c = int(d / g);
    // A jump of more than ten spacings leaves no trail.
    if (c > 10 || d == 0)
        return 1;
    // A distance of zero has already returned, which keeps this division sound. step now has the
    // length of one spacing.
    VectorScale(step, g / d, step);
    float fade = 0.8f;
    // At least one particle is laid even when the meteor moved less than a spacing. A move of 20
    // units at spacing 6 gives c = 3, with particles 0, 6 and 12 units back and alphas of 204, 183
    // and 165.
    for (int j = 0; j < std::max(c, 1); j++) {
        client_particle_s *p = ClientParticle_new(METEOR_SPRITE, self->r.color, 400);
        if (!p)
            break;
        VectorMA(here, float(j), step, p->origin);
        p->scale = 13;
        p->d_scale = -10;
        p->color[3] = byte(255 * fade);
        fade *= 0.9f;
        AddParticleToList(self, p);
    }
    return 1;
}

// Builds what the circling and the flying meteor share. The caller still has to choose add_to_view
// and hand the entity to AddEffect, and must expect null when none could be allocated.
client_entity_s *Meteor(int type, int flags, const vec3_t origin)
{
    client_entity_s *e = ClientEntity_new(type,
                                          uint32_t(flags) | CEF_THINK_IN_VIEW | CEF_ABSOLUTE_PARTS | CEF_ADDITIVE_PARTS,
                                          origin, nullptr, 50);
    if (!e)
        return nullptr;
    e->update = MeteorTrail;
    e->r.model = &meteor_model;
    e->radius = 10;
    // MeteorTrail passes this colour to its particles, so a change here also tints the trail.
    memcpy(e->r.color, white, 4);
    if (fxcv.detail->value >= 1) {
        byte green[4];
        FX_Colour(0xff4dff3f, green);
        e->dlight = CE_DLight_new(green, 150, 0);
    }
    return e;
}

}  // namespace

void PreCacheArray()
{
    for (int i = 0; i < NUM_ARRAY; i++)
        array_models[i] = FX_Model(ArrayModels[i]);
}

void PreCacheMeteor() { meteor_model = FX_Model("models/spells/meteorbarrier/tris.fm"); }

void FXMagicMissile(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    short yaw = 0, pitch = 0;
    // The values are read in the order of the table row's format, so the pointers must match it in
    // number, order and type: yaw comes before pitch.
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &yaw, &pitch);
    const vec3_t angles = {float(pitch) * SHORT_TO_DEGREES, float(yaw) * SHORT_TO_DEGREES, 0};
    vec3_t       forward, right, up;
    AngleVectors(angles, forward, right, up);

    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | FXF_FREE_MOVE, origin, nullptr, 100);
    if (!e)
        return;
    e->r.model = &array_models[HALO];
    e->r.frame = 1;
    // The option halves the speed, and since the streak is built from the velocity it is halved in
    // length too.
    VectorScale(forward, (flags & FXF_OPTION1) ? 750.0f : 1500.0f, e->velocity);
    // Render angles are kept in radians, while AngleVectors above took degrees.
    VectorScale(angles, float(M_PI) / 180, e->r.angles);
    // The sideways speed of its trail sparks.
    VectorScale(right, 2, e->up);
    VectorAdd(e->up, up, e->up);
    // The result is (2 * right + up) * 32, which MissileTrail uses once as it is and once negated.
    VectorScale(e->up, 32, e->up);
    e->alpha = 1.0f;
    e->d_alpha = 0;
    e->r.flags |= RF_BLEND_ADD | RF_ALPHA;
    e->r.scale = 0.4f;
    // Four a second over the 100 ms before the first update takes the scale from 0.4 to 0.8, where
    // MissileFirstStep fixes it.
    e->d_scale = 4.0f;
    byte indigo[4];
    FX_Colour(0xff604080, indigo);
    e->dlight = CE_DLight_new(indigo, 150, 0);
    e->update = MissileFirstStep;
    AddEffect(owner, e);
}

void FXMagicMissileExplode(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    // Straight up stands as the normal unless the effect's data replaces it.
    vec3_t n = {0, 0, 1};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, n);
    if (flags & FXF_OPTION1) {
        vec3_t at;
        VectorCopy(origin, at);
        FXClientScorchmark(at, n);
    }
    vec3_t out;
    VectorScale(n, 32, out);
    for (int i = 0; i < 12; i++) {
        client_entity_s *s = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 500);
        if (!s)
            break;
        s->r.model = &array_models[SPARK];
        s->r.scale = flrand(0.75f, 1.5f);
        s->r.flags = ADDITIVE_FLAGS;
        // The base velocity is 32 units a second along the surface normal, and the last argument
        // sets how much randomness goes on top.
        VectorRandomCopy(out, s->velocity, 200);
        s->acceleration[2] = GetGravity() * 0.3f;
        s->d_scale = -1.0f;
        s->d_alpha = -2.0f;
        s->radius = 20;
        AddEffect(nullptr, s);
    }
    client_entity_s *flash = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 500);
    if (!flash)
        return;
    flash->r.scale = 2.0f;
    flash->r.model = &array_models[HALO];
    flash->r.flags = ADDITIVE_FLAGS;
    // The flash leaves the surface at 8 * 32 = 256 units a second and, shrinking by 6 a second
    // from 2, is gone after a third of a second.
    VectorScale(out, 8, flash->velocity);
    flash->d_scale = -6.0f;
    flash->d_alpha = -2.0f;
    flash->radius = 20;
    byte teal[4];
    FX_Colour(0xff808000, teal);
    flash->dlight = CE_DLight_new(teal, 150, -50);
    AddEffect(nullptr, flash);
}

void FXBlast(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    short yaw = 0, pitch = 0, length[5] = {};
    // Yaw and pitch come first, then the five ray lengths from the lowest yaw to the highest, the
    // order in which the loop turns.
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &yaw, &pitch, &length[0], &length[1], &length[2],
                 &length[3], &length[4]);
    // The rays fan out at -7, -3.5, 0, 3.5 and 7 degrees about the cast.
    vec3_t angles = {float(pitch) * SHORT_TO_DEGREES, float(yaw) * SHORT_TO_DEGREES - 7.0f, 0};
    for (short dk : length) {
        const float reach = float(dk);
        vec3_t      f, end, step, drift;
        AngleVectors(angles, f, nullptr, nullptr);
        VectorMA(origin, reach, f, end);
        // There is one puff for each 40 units plus one at the origin: a reach of 100 gives n = 2
        // and puffs at 0, 40 and 80, with the flash at 100. The cap holds a ray to 41 puffs,
        // covering 1600 units, though the flash still sits at the full reach.
        const int n = std::min(int(reach * 0.025f), 40);
        VectorScale(f, 40, step);
        // The puffs drift back towards the caster.
        VectorScale(step, -1.5f, drift);
        for (int j = 0; j <= n; j++) {
            vec3_t at;
            VectorMA(origin, float(j), step, at);
            client_entity_s *p = ClientEntity_new(type, uint32_t(flags) | CEF_ADDITIVE_PARTS, at, nullptr, 750);
            if (!p)
                break;
            p->r.model = &array_models[SPARK];
            p->r.flags |= GLOW_FLAGS;
            // Puffs grow with distance, 0.3 at the origin and 0.8 at the sixth. The shrink rate is
            // proportional to the size, so they all vanish together after about 714 ms, within
            // their 750 ms life.
            const float s = 0.3f + float(j) * 0.1f;
            p->r.scale = s;
            p->radius = 14;
            p->alpha = 0.95f;
            p->d_scale = s * -1.4f;
            VectorSet(p->velocity, flrand(-8, 8), flrand(-8, 8), flrand(-8, 8));
            VectorAdd(p->velocity, drift, p->velocity);
            p->acceleration[2] = -32;
            AddEffect(nullptr, p);
        }
        client_entity_s *flash = ClientEntity_new(type, CEF_ADDITIVE_PARTS, end, nullptr, 1000);
        if (!flash)
            break;
        flash->r.model = &array_models[HALO];
        flash->r.flags |= GLOW_FLAGS;
        // Longer rays end in bigger flashes: 1.5 at a reach of 500, gone in 0.3 seconds.
        flash->r.scale = reach * 0.001f + 1.0f;
        flash->alpha = 0.95f;
        flash->d_scale = -5.0f;
        flash->d_alpha = -1.0f;
        flash->radius = 16;
        VectorCopy(drift, flash->velocity);
        for (int i = 0; i < 9; i++) {
            client_particle_s *p = ClientParticle_new(BLAST_SPRITE, white, 750);
            if (!p)
                break;
            VectorSet(p->velocity, flrand(-64, 64), flrand(-64, 64), flrand(64, 128));
            p->acceleration[2] = -240;
            p->scale = 16;
            p->d_scale = -22.4f;
            AddParticleToList(flash, p);
        }
        AddEffect(nullptr, flash);
        angles[YAW] += 3.5f;
    }
}

void FXMeteorBarrier(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    client_entity_s *e = Meteor(type, flags, origin);
    if (!e)
        return;
    e->add_to_view = MeteorAddToView;
    // Bits 5 and 6 of the flags carry the slot: flags of 64 give slot 2, which starts 180 degrees
    // round the circle.
    SetWordF(e, 7, float((flags / 32) % 4));
    AddEffect(owner, e);
}

// Differs from the barrier in its placement alone: LinkedEntityUpdatePlacement moves it instead of
// the circling, and MeteorTrail still draws the trail and ends it with its owner.
void FXMeteorBarrierTravel(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    client_entity_s *e = Meteor(type, flags, origin);
    if (!e)
        return;
    e->add_to_view = LinkedEntityUpdatePlacement;
    AddEffect(owner, e);
}

void FXMeteorBarrierExplode(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t n = {0, 0, 1};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, n);
    vec3_t out;
    VectorScale(n, 32, out);
    if (flags & FXF_OPTION1) {
        const vec3_t up = {0, 0, 1}, box = {2, 2, 2};
        // The option bits chose what happens in this function, so they are stripped before the
        // flags go on to the debris code.
        FXDebris_SpawnChunks(flags & ~(FXF_OPTION1 | FXF_OPTION2 | FXF_OPTION3), origin, 5, MAT_STONE, up, 80000, box,
                             1.0f, false);
    }
    // This entity is not drawn. It carries the light and the particles of the burst.
    client_entity_s *h = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | CEF_ADDITIVE_PARTS, origin, nullptr,
                                          500);
    if (!h)
        return;
    h->radius = 10;
    if (fxcv.detail->value != 0) {
        byte green[4];
        FX_Colour(0xff4cff40, green);
        h->dlight = CE_DLight_new(green, 150, 0);
    }
    const int count = GetScaledCount(12);
    for (int i = 0; i < count; i++) {
        client_particle_s *p = ClientParticle_new(METEOR_SPRITE, h->r.color, 500);
        if (!p)
            break;
        p->scale = flrand(11, 15);
        p->d_scale = -10;
        VectorRandomCopy(out, p->velocity, 64);
        p->acceleration[2] = GetGravity() * 0.3f;
        AddParticleToList(h, p);
    }
    AddEffect(nullptr, h);
}
