// The red rain bow: the glow drawn into the bow hand, the arrow's spark
// trail, and the storm where it lands (a swirling cloud, streaks of rain
// and their splashes). The powered bow's pieces are green. The drops fall at
// one constant speed, so their life and landing point are measured at that
// speed: the ground is where each one ends.
#include "fx_redrain.h"
#include "fx_local.h"
#include "qcommon/cmodel.h"
#include "qcommon/references.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Draws the red rain bow's effects from the hand glow to the storm. The arrow leaves a trail from
// its own think; where it lands, an unseen storm entity lets drops fall at each think, and every
// drop long enough in the air leaves a mark that splashes as it ends, while RedRainExplosion adds
// the light, cloud, flash and sound. Pieces share state through effect slots: the powered flag is
// copied from parent to child, and word 7 holds a height. Thinks return 1 to go on and 0 to end.
// PreCacheRedrain must fill the model table first.
constexpr uint32_t ADDITIVE_FLAGS = RF_ALPHA | RF_BLEND_ADD | RF_BLEND_EXTRA;
constexpr uint32_t GLOW_FLAGS = RF_BLEND_ADD | RF_BLEND_EXTRA;
constexpr int      STORM_LIFE = 9000;
constexpr float    DROP_SPEED = -600.0f;
constexpr int      SPARK_SPRITE = 32, POWERED_SPARK_SPRITE = 33;

enum { RED_SPARK, ARROW, STEAM, DROP, GREEN_SPARK, NUM_MODELS };
model_s *redrain_models[NUM_MODELS];

constexpr const char *RedrainModels[NUM_MODELS] = {
    "sprites/spells/spark_red.sp2", "models/spells/redrainarrow/tris.fm", "sprites/spells/rsteam.sp2",
    "sprites/fx/redraindrop.sp2",   "sprites/spells/spark_green.sp2",
};

const byte plain_colour[4] = {255, 0, 0, 255}, powered_colour[4] = {128, 255, 0, 255};
const byte white[4] = {255, 255, 255, 255};

// Slot meanings depend on the entity. Word 7 is a float: on the storm it is the rain's top
// relative to the centre, zero or below, but on a drop it is the absolute height it fell from.
intptr_t &Powered(client_entity_s *e) { return e->effect_data[11]; }
intptr_t &EndTime(client_entity_s *e) { return e->effect_data[1]; }
intptr_t &LifeLeft(client_entity_s *e) { return e->effect_data[0]; }
float     RainTop(client_entity_s *e) { return WordF(e, 7); }

// The end point's y is kept in prev_weight, so set the three together through this function.
void SetEnd(rentity_s &r, const vec3_t p) { r.end_x = p[0], r.prev_weight = p[1], r.end_z = p[2]; }

model_s **Spark(bool powered) { return &redrain_models[powered ? GREEN_SPARK : RED_SPARK]; }

// Fills the path flown since the last think, with self->origin marking where the trail has got to.
// At 1000 units a second and 100 ms the step is about 16.7, so sparks sit at 0, 16.7 and so on to
// 83.3. The sixth stops short of the arrow because the next think starts there.
int RedRainMissileUpdate(client_entity_s *self, clentity_s *)
{
    vec3_t step;
    VectorSubtract(self->r.origin, self->origin, step);
    VectorScale(step, 1.0f / 6, step);
    const bool powered = Powered(self) != 0;
    for (int k = 0; k < 6; k++) {
        vec3_t at;
        VectorRandomCopy(self->origin, at, 5);
        VectorMA(at, float(k), step, at);
        client_entity_s *s = ClientEntity_new(-1, 0, at, nullptr, 500);
        if (!s)
            break;
        s->r.model = Spark(powered);
        s->r.scale = 1.0f;
        s->d_scale = 2.0f;
        s->radius = 16;
        s->d_alpha = -2.2f;
        s->r.flags |= ADDITIVE_FLAGS;
        AddEffect(nullptr, s);
    }
    // Moved on even when entities ran out, so a gap in the trail stays a gap and isn't filled
    // late.
    VectorCopy(self->r.origin, self->origin);
    return 1;
}

// Keeps the streak 32 units above and below the drop, never above the
// height it fell from.
void FXRedRainDropUpdate(client_entity_s *self, clentity_s *)
{
    // For a drop that started at height 100 and is now at 90, the top is held at 100 instead of
    // 122 and the bottom is 58. The streak therefore seems to grow out of the cloud.
    self->r.prev_origin[2] = std::min(self->r.origin[2] + 32.0f, WordF(self, 7));
    self->r.end_z = self->r.origin[2] - 32.0f;
}

// Runs once, when the mark's period is up, and returns 0 either way to end the mark. The particles
// hang on a holder of their own that lives 500 ms, since the mark is gone by then.
int FXRedRainSplashThink(client_entity_s *self, clentity_s *)
{
    client_entity_s *h = ClientEntity_new(-1, CEF_NO_DRAW | CEF_ADDITIVE_PARTS, self->r.origin, nullptr, 500);
    if (!h)
        return 0;
    const uint32_t sprite = Powered(self) ? POWERED_SPARK_SPRITE : SPARK_SPRITE;
    for (int i = 0; i < 4; i++) {
        client_particle_s *p = ClientParticle_new(sprite, white, 500);
        if (!p)
            break;
        // Thrown up at 48 to 96 units a second against a pull of 240, a spark peaks after 0.2 to
        // 0.4 seconds, while its size shrinks from 16 to 4 over its life.
        VectorSet(p->velocity, flrand(-48, 48), flrand(-48, 48), flrand(48, 96));
        VectorSet(p->acceleration, 0, 0, -240);
        p->scale = 16;
        p->d_scale = -24;
        AddParticleToList(h, p);
    }
    AddEffect(nullptr, h);
    return 0;
}

// Makes one falling streak and, where it ends, the mark that splashes. Both get the same life,
// which is what makes the splash appear as the drop vanishes.
void Drop(client_entity_s *storm, float spread, float scale)
{
    const vec3_t at = {storm->origin[0] + flrand(-spread, spread), storm->origin[1] + flrand(-spread, spread),
                       storm->origin[2] + flrand(-8, 8) + RainTop(storm)};
    trace_s      trace;
    // Speed and zero acceleration must match the drop's velocity and the GetDistanceOverTime call
    // below, or the drop would end above or under the ground.
    const int    life = GetFallTime(at, DROP_SPEED, 0, 2, 3, &trace);

    client_entity_s *d = ClientEntity_new(-1, FXF_FREE_MOVE, at, nullptr, life);
    if (!d)
        return;
    d->r.model = &redrain_models[DROP];
    d->r.frame = int(Powered(storm));
    d->r.flags |= GLOW_FLAGS;
    d->alpha = 0.75f;
    Powered(d) = Powered(storm);
    d->r.scale = scale;
    d->r.end_scale = scale;
    d->radius = 32;
    d->r.root_joint = SPRITE_LINE;
    VectorCopy(at, d->r.prev_origin);
    const vec3_t end = {at[0], at[1], at[2] - 32};
    SetEnd(d->r, end);
    d->velocity[2] = DROP_SPEED;
    // The starting height that FXRedRainDropUpdate uses as its cap, so it must be set before the
    // drop is first drawn.
    SetWordF(d, 7, at[2]);
    d->add_to_view = FXRedRainDropUpdate;
    AddEffect(nullptr, d);

    // A drop that lives 20 ms or less has hardly fallen, and at detail 0 splashes are left out
    // altogether.
    if (life <= 20 || fxcv.detail->value <= 0)
        return;
    // A life of 500 ms puts the landing 300 units below the start.
    const vec3_t     landing = {at[0], at[1], at[2] + GetDistanceOverTime(DROP_SPEED, 0, float(life) * 0.001f)};
    client_entity_s *mark = ClientEntity_new(-1, CEF_NO_DRAW | CEF_NO_MOTION, landing, nullptr, life);
    if (!mark)
        return;
    mark->update = FXRedRainSplashThink;
    Powered(mark) = Powered(storm);
    AddEffect(nullptr, mark);
}

int RedRainUpdate(client_entity_s *self, clentity_s *owner)
{
    if (CL().time >= EndTime(self))
        return 0;
    const bool  powered = Powered(self) != 0;
    const float spread = powered ? 80.0f : 60.0f, scale = powered ? 6.0f : 3.0f;
    // The top climbs 8 units a think until it reaches the centre: from -100 it takes 13 thinks,
    // about 2.6 seconds, with the last step clamped to 0.
    if (RainTop(self) < 0)
        SetWordF(self, 7, std::min(RainTop(self) + 8.0f, 0.0f));
    // Holds back the drops but keeps the storm, so rain starts again if the flag clears before the
    // end time. The climb above goes on meanwhile.
    if (owner && (owner->current.effect_flags & EF_RAIN_STOPS))
        return 1;
    for (int i = 0; i < 2; i++)
        Drop(self, spread, scale);
    return 1;
}

int RedRainLightUpdate(client_entity_s *self, clentity_s *)
{
    if (!self->dlight)
        return 0;  // the light was refused, a full pool; there is nothing else to show
    // From 150, ten less every 100 ms, the light passes zero on the 16th think and ends after
    // about 1.6 seconds.
    self->dlight->intensity -= 10;
    return self->dlight->intensity < 0 ? 0 : 1;
}

// Steers one puff of cloud around the centre held in `direction`. The yaw of r.angles is its place
// on the circle, in degrees, and isn't a facing.
int RedRainSwirlUpdate(client_entity_s *self, clentity_s *)
{
    self->update_period = 100;
    LifeLeft(self) -= 100;
    // The test for exactly 1000 works because the life counts down in hundreds from 9000; a
    // STORM_LIFE that isn't a multiple of 100 would skip the fade. Until then alpha is set from
    // the size, so a puff at scale 2.5 stays at 0.75.
    if (LifeLeft(self) > 1000) {
        self->alpha = 1.0f - self->r.scale * 0.1f;
    } else if (LifeLeft(self) == 1000) {
        // The last second fades and shrinks.
        self->d_alpha = -0.5f;
        // In the last second a puff at scale 2.5 shrinks to about 0.5.
        self->d_scale = -2.0f;
    } else if (LifeLeft(self) < 0) {
        return 0;
    }
    // Twenty degrees a think makes a turn in 18 thinks, or 1.8 seconds.
    self->r.angles[YAW] += 20;
    const float r = Powered(self) ? 80.0f : 60.0f;
    vec3_t      forward, target;
    AngleVectors(self->r.angles, forward, nullptr, nullptr);
    VectorMA(self->direction, 1.5f * r, forward, target);
    // Averages the way to the target with the present velocity, so a puff curves after its target
    // instead of jumping to it. The target lies 90 units from the centre, or 120 when powered,
    // with a random offset on each axis.
    for (int i = 0; i < 3; i++)
        self->velocity[i] = (target[i] + flrand(-r, r) - self->r.origin[i] + self->velocity[i]) * 0.5f;
    return 1;
}

// The storm's opening at the impact point I, swirling about its centre C.
void RedRainExplosion(const vec3_t impact, const vec3_t centre, int life, bool powered, clentity_s *owner)
{
    client_entity_s *light = ClientEntity_new(-1, CEF_NO_DRAW | CEF_NO_MOTION, impact, nullptr, 100);
    if (!light)
        return;
    const byte light_colour[4] = {255, byte(powered ? 128 : 0), 0, 255};
    light->dlight = CE_DLight_new(light_colour, 150, 0);
    light->update = RedRainLightUpdate;
    AddEffect(nullptr, light);

    // At least three puffs at any detail, so the cloud still reads as a ring. Five of them start
    // 72 degrees apart.
    const int n = std::max(GetScaledCount(5), 3);
    for (int i = 0; i < n; i++) {
        vec3_t at;
        VectorRandomCopy(impact, at, 20);
        client_entity_s *p = ClientEntity_new(FX_RED_RAIN, FXF_FREE_MOVE, at, nullptr, 100);
        if (!p)
            break;
        p->radius = 16;
        p->r.model = &redrain_models[STEAM];
        p->r.flags |= ADDITIVE_FLAGS;
        VectorSet(p->velocity, flrand(-128, 128), flrand(-128, 128), flrand(-128, 0));
        VectorSet(p->r.angles, 0, float(i) * 360.0f / float(n), 0);  // degrees: its place about the centre
        VectorCopy(centre, p->direction);
        p->alpha = 0.3f;
        LifeLeft(p) = life;
        p->update = RedRainSwirlUpdate;
        p->r.scale = powered ? 3.0f : 2.5f;
        p->r.frame = powered ? 1 : 0;
        Powered(p) = powered;
        AddEffect(owner, p);
    }

    client_entity_s *flash = ClientEntity_new(-1, 0, impact, nullptr, 500);
    if (!flash)
        return;
    flash->r.model = Spark(powered);
    flash->radius = 16;
    flash->r.scale = 8.0f;
    // The flash shrinks from 8 to nothing in exactly its 500 ms life.
    flash->d_scale = -16.0f;
    flash->d_alpha = -2.0f;
    flash->r.flags |= ADDITIVE_FLAGS;
    AddEffect(nullptr, flash);
    FX_PlaySound(powered ? "weapons/RedRainPowerHit.wav" : "weapons/RedRainHit.wav", impact, 1.0f, 1);
}

int RedRainGlowUpdate(client_entity_s *self, clentity_s *owner)
{
    if (HandEffectEnded(self, owner))
        return 1;
    // reference_info is read below, so its points must be valid first.
    if (!RefPointsValid(owner))
        return 1;
    const float detail = fxcv.detail->value;
    // Lower detail thinks less often, and as each think adds the same three sparks the glow gets
    // thinner.
    self->update_period = detail == 0 ? 200 : detail == 1 ? 150 : 100;

    VectorCopy(owner->lerp_origin, self->r.origin);
    const auto &refs = *static_cast<const LERPedReferences_s *>(owner->reference_info);
    matrix3_t   m;
    vec3_t      left, right, across;
    // Turns the hand points from the model's frame to the player's heading. They stay relative to
    // the player's origin, as do the particles hung on this entity.
    Matrix3FromAngles(owner->lerp_angles, m);
    Matrix3MultByVec3(m, refs.references[0].origin, left);
    Matrix3MultByVec3(m, refs.references[1].origin, right);
    VectorSubtract(left, right, across);
    if (self->dlight)
        self->dlight->intensity = flrand(140, 160);

    const uint32_t sprite = Powered(self) ? POWERED_SPARK_SPRITE : SPARK_SPRITE;
    // Two sparks drawn from about the right hand into the left one.
    for (int i = 0; i < 2; i++) {
        vec3_t v = {flrand(-1, 1), flrand(-1, 1), flrand(-1, 1)};
        // A zero vector has no direction to normalise, so it is replaced by straight up.
        if (v[0] == 0 && v[1] == 0 && v[2] == 0)
            v[2] = 1;
        VectorNormalize(v);
        vec3_t offset;
        VectorScale(v, 30, offset);
        // Leaves the offset from the left hand to a point 30 units from the right one: left + (30v
        // - (left - right)) is right + 30v.
        VectorSubtract(offset, across, offset);
        client_particle_s *p = ClientParticle_new(sprite, white, 500);
        if (!p)
            break;
        VectorAdd(left, offset, p->origin);
        // Speed and pull both point back along the offset. After half a second a spark has covered
        // 0.0625 + 0.75 of it, about four fifths of the way to the left hand.
        VectorScale(offset, -0.125f, p->velocity);
        VectorScale(offset, -6.0f, p->acceleration);
        p->scale = 12.0f;
        p->d_scale = -16.0f;
        // Starts almost unseen and gains 500 a second, so it reaches 254 at 500 ms, just inside a
        // byte.
        p->color[3] = 4;
        p->d_alpha = 500;
        p->duration = 500;
        AddParticleToList(self, p);
    }
    client_particle_s *p = ClientParticle_new(sprite, white, 500);
    if (!p)
        return 1;
    VectorCopy(left, p->origin);
    VectorSet(p->velocity, flrand(-16, 16), flrand(-16, 16), flrand(-8, 24));
    // One spark goes the other way, from the left hand toward the right, covering about seven
    // eighths of the gap in its half second while it grows and fades out.
    VectorMA(p->velocity, -1.75f, across, p->velocity);
    p->scale = 10;
    p->d_scale = 10;
    p->d_alpha = -500;
    AddParticleToList(self, p);
    return 1;
}

}  // namespace

void PreCacheRedrain()
{
    for (int i = 0; i < NUM_MODELS; i++)
        redrain_models[i] = FX_Model(RedrainModels[i]);
}

void FXRedRainMissile(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t dir = {1, 0, 0};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, dir);
    const float      detail = fxcv.detail->value;
    // The trail has six sparks a think whatever the detail, so a longer period spaces them wider:
    // 25 units at 150 ms against 16.7 at 100 ms, at full speed.
    const int        period = detail == 0 ? 150 : detail == 1 ? 125 : 100;
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | FXF_FREE_MOVE, origin, nullptr, period);
    if (!e)
        return;
    const bool  fast = flags & FXF_OPTION2, slow = flags & FXF_OPTION3;
    // The two options multiply: 1000 becomes 750 with the first, 500 with the second and 375 with
    // both.
    const float speed = fast ? (slow ? 375.0f : 750.0f) : (slow ? 500.0f : 1000.0f);
    VectorScale(dir, speed, e->velocity);
    vec3_t facing;
    VectorNormalize2(e->velocity, facing);
    AnglesFromDir(facing, e->r.angles);
    e->radius = 32;
    e->r.model = &redrain_models[ARROW];
    e->update = RedRainMissileUpdate;
    const bool powered = flags & FXF_OPTION1;
    // The colour must be copied before the light is made, since CE_DLight_new takes it from the
    // entity.
    memcpy(e->color, powered ? powered_colour : plain_colour, 4);
    Powered(e) = powered;
    e->dlight = CE_DLight_new(e->color, 150, 0);
    AddEffect(owner, e);
}

void FXRedRain(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    const bool  powered = flags & FXF_OPTION1;
    const float spread = powered ? 80.0f : 60.0f;
    float       up = 0, down = 0;
    // Looks for a ceiling up to 200 units above the impact, which sets the storm's centre, and for
    // the ground below, which is used for the radius alone.
    GetSolidDist(origin, 0.5f * spread, 200, &up);
    GetSolidDist(origin, 1.0f, -1300, &down);
    vec3_t centre;
    VectorCopy(origin, centre);
    centre[2] += up;

    client_entity_s *storm = ClientEntity_new(type,
                                              (uint32_t(flags) & ~FXF_AT_OWNER) | CEF_NO_DRAW | CEF_CULLED |
                                                  CEF_NO_MOTION | CEF_THINK_IN_VIEW,
                                              centre, nullptr, 200);
    if (!storm)
        return;
    storm->update = RedRainUpdate;
    // `down` is measured with a negative reach, so subtracting it adds the depth. With up 200,
    // down -300 and a spread of 80 the radius is 780, wide enough to take in the rain from top to
    // ground.
    storm->radius = up - down + spread + 200;
    EndTime(storm) = CL().time + STORM_LIFE;
    // The rain's top starts at the impact and climbs to the centre.
    SetWordF(storm, 7, -up);
    Powered(storm) = powered;
    AddEffect(owner, storm);
    RedRainExplosion(origin, centre, STORM_LIFE, powered, owner);
}

void FXRedRainGlow(clentity_s *owner, int type, int flags, const vec3_t)
{
    byte duration = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &duration);
    const vec3_t     zero = {0, 0, 0};
    // Twice the frame time in milliseconds: 0.016 gives 32. RedRainGlowUpdate sets its own slower
    // period once it gets going.
    const int        period = int(CLS().frametime * 2000);
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | CEF_ADDITIVE_PARTS | FXF_AT_OWNER, zero,
                                          nullptr, period);
    if (!e)
        return;
    e->radius = 128;
    e->update = RedRainGlowUpdate;
    e->add_to_view = LinkedEntityUpdatePlacement;
    const bool powered = flags & FXF_OPTION1;
    memcpy(e->color, powered ? powered_colour : plain_colour, 4);
    Powered(e) = powered;
    // Without a light the glow still works, because RedRainGlowUpdate tests the pointer before it
    // flickers the intensity.
    if (fxcv.detail->value != 0)
        e->dlight = CE_DLight_new(e->color, 150, 0);
    // The byte is read as signed, so 255 means -1 and not 255 tenths, while 50 stays 50.
    const int tenths = int(int8_t(duration));
    HandEffectSetEnd(e, tenths);
    AddEffect(owner, e);
}
