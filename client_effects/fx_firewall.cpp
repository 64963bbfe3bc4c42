// The fire wall and burning hands: the moving sheet of flames that rides a
// wall missile and throws fire worms, the powered blast whose front fans
// out, the sprays when the game stops either, and flames rising from the
// player's hands. Sizes shrink with the detail setting.
#include "fx_firewall.h"
#include "fx_local.h"
#include "qcommon/cmodel.h"
#include "qcommon/references.h"

#include <cmath>
#include <cstring>

namespace {

// Each spawner makes a carrier entity whose update callback keeps throwing short-lived sprites or
// particles; for the wave, blast and hands the carrier itself is not drawn. The wave and blast
// read their heading through WaveAngles, and their updates ask Stopped first, so a stop from the
// game overrides normal growth. The wave also drops worms through Worm, the same path
// FXFireWaveWorm takes directly. Per-effect state sits in numbered effect_data slots, and
// PreCacheWall must fill wall_models before anything here is drawn.
constexpr uint32_t GLOW_FLAGS = RF_BLEND_ADD | RF_BLEND_EXTRA;
constexpr uint32_t ADDITIVE_FLAGS = RF_ALPHA | RF_BLEND_ADD | RF_BLEND_EXTRA;
// This is 360 / 65536, so a 16-bit angle of 16384 becomes 90 degrees.
constexpr float    SHORT_TO_DEGREES = 0.0054931640625f;

enum { FLAME, FLAME2, HALO, NUM_WALL };
model_s              *wall_models[NUM_WALL];
constexpr const char *WallSprites[NUM_WALL] = {"sprites/spells/wflame.sp2", "sprites/spells/wflame2.sp2",
                                               "sprites/fx/halo.sp2"};

// These accessors name slots in effect_data, and some share one. Born and RemoveAt are both slot
// 8: the blast reads Born only while Stopped returns -1, and a stop then overwrites it with the
// removal time. Handled and Lands are both slot 11 but live on different entities, the first on
// waves and blasts, the second on worms.
intptr_t &NextWorm(client_entity_s *e) { return e->effect_data[1]; }
intptr_t &Born(client_entity_s *e) { return e->effect_data[8]; }
intptr_t &RemoveAt(client_entity_s *e) { return e->effect_data[8]; }
intptr_t &Handled(client_entity_s *e) { return e->effect_data[11]; }
intptr_t &Lands(client_entity_s *e) { return e->effect_data[11]; }

// The setting is truncated to an int, so 2.9 counts as 2. A value of 1, or one outside 0 to 3,
// takes the default branch. The blast shrinks less than the wave at the low settings and matches
// it from 2 up.
float DetailScale(bool burst)
{
    switch (int(fxcv.detail->value)) {
    case 0:
        return burst ? 0.6f : 0.5f;
    case 2:
        return 0.9f;
    case 3:
        return 1.0f;
    default:
        return burst ? 0.75f : 0.7f;
    }
}

const byte white[4] = {255, 255, 255, 255};

client_particle_s *FireParticle(const byte colour[4], int duration)
{
    return ClientParticle_new(uint32_t(irand(28, 30)), colour, duration);
}

// Looks up to 128 units straight down and, on a hit, moves s to the hit point in place. With no
// hit, or no Trace callback, the fraction stays at 1, found is false and s is unchanged, so
// callers can go on using s either way.
void Ground(vec3_t s, bool *found)
{
    vec3_t  down;
    trace_s tr = {};
    VectorCopy(s, down);
    down[2] -= 128;
    tr.fraction = 1;
    if (fxi.Trace)
        fxi.Trace(s, vec3_origin, vec3_origin, down, 1, 0x8000000, &tr);
    *found = tr.fraction < 0.99f;
    if (*found)
        VectorCopy(tr.endpos, s);
}

// A worm has two phases, timed from start_time: for the first second it leaves a puff at its
// current position on each update, then it bursts at the landing point saved in aux_c. It returns
// 1 throughout, even when an allocation fails; its end comes from swapping the update callback.
int FireWormUpdate(client_entity_s *self, clentity_s *)
{
    const float s = self->r.scale;
    const float t = float(CL().time - self->start_time) * 0.001f;
    if (t <= 1.0f) {
        client_entity_s *h = ClientEntity_new(FX_FIRE_WAVE, CEF_NO_DRAW | CEF_ADDITIVE_PARTS, self->r.origin, nullptr,
                                              500);
        if (!h)
            return 1;
        for (int i = 0; i < 4; i++) {
            client_particle_s *p = FireParticle(white, 500);
            if (!p)
                break;
            VectorSet(p->velocity, flrand(-32, 32), flrand(-32, 32), flrand(-32, 32));
            VectorMA(p->velocity, 0.5f, self->velocity, p->velocity);
            // Deceleration of twice the velocity brings a puff to rest after 0.5 s, which is also
            // its lifetime.
            VectorScale(p->velocity, -2.0f, p->acceleration);
            p->color[3] = 254;
            // From 254, a fade of 512 to 768 per second reaches zero in about 0.5 to 0.33 s, so a
            // puff is gone by the end of its 500 ms.
            p->d_alpha = flrand(-768, -512);
            p->scale = 20 * s;
            p->d_scale = flrand(8, 16) * s;
            AddParticleToList(h, p);
        }
        AddEffect(nullptr, h);
        return 1;
    }
    // A landing worm keeps bursting on each update until 1.25 s: at a 75 ms period, updates at
    // 1.05, 1.125 and 1.2 s give three bursts. A worm with no ground below skips them and goes
    // straight to RemoveSelfAI.
    if (!Lands(self) || t > 1.25f) {
        self->update = RemoveSelfAI;
        self->update_period = 500;
        return 1;
    }
    client_entity_s *b = ClientEntity_new(FX_FIRE_WAVE, CEF_ADDITIVE_PARTS, self->aux_c, nullptr, 500);
    if (!b)
        return 1;
    b->r.model = &wall_models[HALO];
    b->alpha = 0.95f;
    b->d_alpha = -0.5f;
    b->r.frame = 2;
    b->r.flags |= GLOW_FLAGS;
    b->r.scale = 0.25f * s;
    b->d_scale = -3 * s;
    VectorSet(b->velocity, flrand(-32 * s, 32 * s), flrand(-32 * s, 32 * s), flrand(0, 32 * s));
    // The spokes are 30 degrees apart, so eight of them span 210 degrees from a random start. Each
    // carries a tall particle and one with a third of its upward speed. A failed allocation ends
    // just that spoke, not the loop over spokes.
    float a = flrand(0, 6.2831855f);
    for (int i = 0; i < 8; i++, a += 0.5235988f) {
        const vec3_t round = {std::cos(a), std::sin(a), 0};
        for (int k = 0; k < 2; k++) {
            client_particle_s *p = ClientParticle_new(uint32_t(k == 0 ? irand(28, 30) : irand(58, 60)), white, 500);
            if (!p)
                break;
            VectorScale(round, 32 * s, p->origin);
            VectorScale(round, flrand(0.45f, 0.5f) * 128 * s, p->velocity);
            p->velocity[2] = flrand(0.8f, 1.0f) * 128 * s * (k == 0 ? 1.0f : 0.33f);
            p->color[3] = 254;
            p->d_alpha = flrand(-768, -512);
            p->scale = 16 * s;
            p->d_scale = flrand(8, 16) * s;
            AddParticleToList(b, p);
        }
    }
    // A small central column, rising at about 128 units per second whatever the scale, fills the
    // middle of the ring.
    for (int i = 0; i < 4; i++) {
        client_particle_s *p = FireParticle(white, 500);
        if (!p)
            break;
        VectorSet(p->velocity, flrand(-12.8f * s, 12.8f * s), flrand(-12.8f * s, 12.8f * s),
                  flrand(-25.6f * s, 25.6f * s) + 128);
        p->color[3] = 254;
        p->d_alpha = flrand(-768, -512);
        p->scale = 16 * s;
        p->d_scale = flrand(-16, -8);
        AddParticleToList(b, p);
    }
    AddEffect(nullptr, b);
    return 1;
}

// Launches a worm from one point while remembering another, lands_at, for the burst. The velocity
// passed in is the horizontal travel; the upward kick and the pull down are added here to make the
// arc.
void Worm(int flags, const vec3_t from, const vec3_t lands_at, bool lands, const vec3_t velocity, float scale)
{
    client_entity_s *w = ClientEntity_new(FX_FIRE_WAVE, uint32_t(flags) | CEF_ADDITIVE_PARTS, from, nullptr, 75);
    if (!w)
        return;
    w->radius = 64;
    w->r.model = &wall_models[HALO];
    w->r.frame = 2;
    w->r.flags |= GLOW_FLAGS;
    VectorCopy(lands_at, w->aux_c);
    w->alpha = 0.95f;
    w->r.scale = scale;
    w->update = FireWormUpdate;
    const byte orange[4] = {255, 128, 0, 255};
    memcpy(w->color, orange, 4);
    w->dlight = CE_DLight_new(orange, 128, 0);
    VectorCopy(velocity, w->velocity);
    w->velocity[2] += 500;
    w->acceleration[2] = -1000;
    Lands(w) = lands;
    AddEffect(nullptr, w);
    // Running the update by hand leaves the first trail puff at once instead of after the first 75
    // ms period.
    FireWormUpdate(w, nullptr);
}

// Four halo puffs thrown back from a stopped wave or blast.
void StopBurst(client_entity_s *self, int type, float scale, bool sideways)
{
    vec3_t p;
    VectorMA(self->r.origin, -48.0f, self->direction, p);
    for (int i = 0; i < 4; i++) {
        client_entity_s *h = ClientEntity_new(type, 0, p, nullptr, 500);
        if (!h)
            break;
        h->radius = 64;
        h->alpha = 0.95f;
        h->r.scale = scale;
        h->d_scale = -2.0f;
        // Alpha falls from 0.95 to zero in 0.475 s, just inside the 500 ms life. By then a puff of
        // scale 1.6 has shrunk to 0.65.
        h->d_alpha = -2.0f;
        h->r.model = &wall_models[HALO];
        h->r.frame = 2;
        h->r.flags |= GLOW_FLAGS;
        // Even and odd puffs go opposite ways: along aux_b for the blast, or down and up for the
        // wave, where side replaces the vertical speed outright.
        const float side = (i & 1) ? 128.0f : -128.0f;
        if (sideways) {
            VectorScale(self->direction, -64.0f, h->velocity);
            VectorMA(h->velocity, side, self->aux_b, h->velocity);
        } else {
            VectorSet(h->velocity, self->direction[0] * -64, self->direction[1] * -64, side);
        }
        AddEffect(nullptr, h);
    }
}

// 1 to keep the entity, 0 to remove it, -1 while it still runs.
int Stopped(client_entity_s *self, clentity_s *owner, int type, float scale, bool sideways)
{
    if (!owner || !(owner->current.effect_flags & EF_STOPPED))
        return -1;
    if (Handled(self) != 1) {
        VectorClear(self->velocity);
        RemoveAt(self) = CL().time + 1000;
        Handled(self) = 1;
        StopBurst(self, type, scale, sideways);
        return 1;
    }
    if (RemoveAt(self) > CL().time) {
        if (self->dlight)
            self->dlight->intensity -= 20;
        return 1;
    }
    return 0;
}

// The limit is tested before the step, so a light at 240 still goes to 255 and then holds.
void Brighten(client_entity_s *self)
{
    if (self->dlight && self->dlight->intensity < 250)
        self->dlight->intensity += 15;
}

int FireWaveUpdate(client_entity_s *self, clentity_s *owner)
{
    const float s = DetailScale(false);
    if (int stop = Stopped(self, owner, FX_FIRE_WAVE, 1.6f, false); stop >= 0)
        return stop;
    // The half-width starts at 20 and grows by 20 units per second, so it is 40 after one second.
    self->radius = float(CL().time - self->start_time) * 0.02f + 20;
    Brighten(self);

    vec3_t w_v = {0, 0, 0};
    // Four pairs of flames, one from the top and one from the bottom in each pair: the first two
    // go to either side, the third to the centre and the fourth near it. The sign pulls both
    // members of the last two pairs toward mid-height.
    for (int i = 0; i < 4; i++)
        for (int upper = 1; upper >= 0; upper--) {
            vec3_t      off = {flrand(-6, 6), flrand(-6, 6), flrand(-6, 6)};
            float       w = 0.8f;
            const float sign = upper ? -1.0f : 1.0f;
            if (i < 2) {
                const float f = flrand(0.2f, 0.8f);
                VectorMA(off, (i == 0 ? -f : f) * self->radius, self->aux_b, off);
                VectorSet(w_v, flrand(-16, 16), flrand(-16, 16), 0);
                // Flames farther out are smaller: 0.2 of the radius gives 0.8, the same as the
                // centre, while 0.8 gives 0.2.
                w = 1 - f;
            } else if (i == 2) {
                off[2] += sign * flrand(0, 0.2f) * 48;
            } else {
                VectorMA(off, flrand(-0.4f, 0.4f) * self->radius, self->aux_b, off);
                off[2] += sign * flrand(0.3f, 0.6f) * 48;
            }
            vec3_t at;
            VectorAdd(self->r.origin, off, at);
            at[2] += upper ? 80.0f : -48.0f;
            client_entity_s *f = ClientEntity_new(FX_FIRE_WAVE, CEF_PULSE_ALPHA, at, nullptr, 500);
            if (!f)
                break;
            f->radius = 64;
            f->r.model = &wall_models[FLAME];
            f->r.flags |= GLOW_FLAGS;
            VectorScale(self->velocity, flrand(0.1f, 0.2f), f->velocity);
            VectorAdd(f->velocity, w_v, f->velocity);
            // Upper flames are pulled down and lower ones pushed up, so the two rows close into
            // one sheet.
            f->acceleration[2] = upper ? -300.0f : 300.0f;
            f->alpha = 0.01f;
            // From 0.01, alpha reaches full in about 0.2 to 0.25 s, roughly halfway through the
            // 500 ms life.
            f->d_alpha = flrand(4, 5);
            f->r.scale = s * w;
            f->d_scale = flrand(-1.5f, -1.0f) * f->r.scale;
            AddEffect(nullptr, f);
        }

    if (NextWorm(self) <= CL().time) {
        vec3_t start, from;
        VectorMA(self->r.origin, flrand(-1, 1) * self->radius, self->aux_b, start);
        // The launch point lies half a second of wave travel behind the target. It must be taken
        // before Ground runs, because Ground may drop start to the floor and the worm should leave
        // from the wave's height.
        VectorMA(start, -0.5f, self->velocity, from);
        bool lands;
        Ground(start, &lands);
        Worm(0, from, start, lands, self->velocity, 0.5f * s);
        // Worms follow each other after 400 to 600 ms, rounded up to the wave's next update.
        NextWorm(self) = CL().time + int(flrand(0.8f, 1.2f) * 500);
    }
    return 1;
}

int FireBurstUpdate(client_entity_s *self, clentity_s *owner)
{
    if (int stop = Stopped(self, owner, FX_FIRE_BURST, 1.2f, true); stop >= 0)
        return stop;
    const float s = DetailScale(true);
    Brighten(self);
    // The growth factor is 1 at birth and gains 1 per second. It scales the sideways axis but not
    // the forward one, so the half circle of flames stretches into a widening ellipse.
    const float g = 1 + float(CL().time - Born(self)) * 0.001f;
    self->radius = 48 * g;
    vec3_t b;
    VectorMA(self->r.origin, -24.0f, self->direction, b);
    // The added 4 keeps n - 1 above zero for the angle division below, even when the scaled count
    // is 0.
    const int n = GetScaledCount(8) + 4;
    for (int i = 0; i < n; i++) {
        const float a = float(i) * 3.141592653589793f / float(n - 1);
        vec3_t      v, at;
        VectorScale(self->aux_b, g * std::cos(a), v);
        VectorMA(v, std::sin(a), self->direction, v);
        VectorMA(b, 16.0f, v, at);
        at[2] -= 16;
        const int        k = n / 2 - i;
        // m measures distance from the middle of the fan. With n = 12, the middle flame (i = 6)
        // has m = 0, a speed factor of 180 to 220 and a rise of 90 to 100; the first has m = 6,
        // 120 to 160 and 36 to 46. The centre therefore leads and stands tallest.
        const int        m = 12 * std::abs(k) / n;
        client_entity_s *f = ClientEntity_new(FX_FIRE_BURST, 0, at, nullptr, 1000);
        if (!f)
            break;
        f->r.model = &wall_models[FLAME2];
        f->r.flags = ADDITIVE_FLAGS;
        VectorScale(v, float(irand(0, 40) + 180 - 10 * m), f->velocity);
        float rise = flrand(0, 10) + 90 - 9 * float(m);
        if (i & 1)
            rise *= 0.5f;
        f->velocity[2] += rise;
        f->r.scale = flrand(0.5f, 0.75f) * s;
        f->d_scale = 1.0f;
        f->radius = 20;
        f->d_alpha = -2.5f;
        const vec3_t jitter = {float(irand(-32, 32)), float(irand(-32, 32)), float(irand(-16, 16))};
        VectorAdd(f->origin, jitter, f->origin);
        f->acceleration[2] = flrand(16, 64);
        f->velocity[2] += flrand(16, 64);
        // Just the two ends of the fan carry lights, which holds each update to two new lights
        // however many flames it makes.
        if (i == 0 || i == n - 1) {
            const byte c[4] = {255, 127, 0, 229};
            f->dlight = CE_DLight_new(c, 150, -250);
        }
        AddEffect(nullptr, f);
    }
    return 1;
}

int FireHandsUpdate(client_entity_s *self, clentity_s *owner)
{
    if (HandEffectEnded(self, owner))
        return 1;
    // This check has to come before reference_info is read below.
    if (!RefPointsValid(owner))
        return 0;
    VectorCopy(owner->lerp_origin, self->r.origin);
    const auto &refs = *static_cast<const LERPedReferences_s *>(owner->reference_info);
    matrix3_t   m;
    vec3_t      o;
    Matrix3FromAngles(owner->lerp_angles, m);
    // The hand point is in the model's own space, so it is turned by the owner's angles. The
    // result stays an offset, since particles here are relative to the entity, which was just
    // moved to the owner's position.
    Matrix3MultByVec3(m, refs.references[self->ref_point].origin, o);

    const bool         detailed = fxcv.detail->value >= 1;
    client_particle_s *p = FireParticle(self->color, detailed ? 2000 : 1500);
    if (!p)
        return 1;
    VectorSet(p->origin, o[0] + flrand(-2, 2), o[1] + flrand(-2, 2), o[2] + flrand(-2, 2));
    p->scale = 8.0f;
    VectorSet(p->velocity, flrand(-5, 5), flrand(-5, 5), flrand(15, 22));
    p->acceleration[2] = 32;
    p->d_scale = flrand(-10, -5);
    p->d_alpha = flrand(-200, -160);
    // Replaces the duration given at creation with the time a fade from 255 needs: 1275 ms at -200
    // and about 1594 ms at -160.
    p->duration = int(255000 / -p->d_alpha);
    AddParticleToList(self, p);
    return 1;
}

// The message holds yaw before pitch, while the angle vector wants pitch first. The format string
// comes from the effect table row for this type, so that row must describe two shorts.
void WaveAngles(clentity_s *owner, int type, int flags, vec3_t forward, vec3_t right)
{
    short yaw = 0, pitch = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &yaw, &pitch);
    const vec3_t angles = {float(pitch) * SHORT_TO_DEGREES, float(yaw) * SHORT_TO_DEGREES, 0};
    AngleVectors(angles, forward, right, nullptr);
}

}  // namespace

// Entities keep a pointer to a slot in wall_models, not to the model itself, so registering again
// also changes what existing entities draw.
void PreCacheWall()
{
    for (int i = 0; i < NUM_WALL; i++)
        wall_models[i] = static_cast<model_s *>(fxi.RegisterModel(WallSprites[i]));
}

void FXFireWave(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t forward, right;
    WaveAngles(owner, type, flags, forward, right);
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | FXF_FREE_MOVE, origin, nullptr, 150);
    if (!e)
        return;
    VectorCopy(forward, e->direction);
    VectorCopy(right, e->aux_b);
    VectorScale(e->direction, (flags & FXF_OPTION3) ? 450.0f : 320.0f, e->velocity);
    // The options add a slight sideways drift, 20 units per second to the left or right; if both
    // are set, the first wins.
    if (flags & FXF_OPTION1)
        VectorMA(e->velocity, -20.0f, e->aux_b, e->velocity);
    else if (flags & FXF_OPTION2)
        VectorMA(e->velocity, 20.0f, e->aux_b, e->velocity);
    e->radius = 20;
    e->update = FireWaveUpdate;
    const byte c[4] = {255, 175, 0, 255};
    memcpy(e->color, c, 4);
    e->dlight = CE_DLight_new(c, 120, 0);
    // The first worm comes at a random moment within the first half second, so waves cast together
    // don't throw theirs in step.
    NextWorm(e) = CL().time + int(flrand(0, 1) * 500);
    Handled(e) = 0;
    AddEffect(owner, e);
}

void FXFireWaveWorm(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t d = {1, 0, 0};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, d);
    vec3_t start, velocity;
    VectorMA(origin, -160.0f, d, start);
    bool found;
    // The result in found isn't needed: with no floor close by, start keeps its height and the
    // worm still flies. The burst point is the effect's own origin, so this worm is marked as
    // landing regardless.
    Ground(start, &found);
    VectorScale(d, 320.0f, velocity);
    Worm(flags, start, origin, true, velocity, 1.5f * DetailScale(false));
}

void FXFireBurst(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t forward, right;
    WaveAngles(owner, type, flags, forward, right);
    client_entity_s *e =
        ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | CEF_ADDITIVE_PARTS | CEF_ABSOLUTE_PARTS | FXF_FREE_MOVE,
                         origin, nullptr, 150);
    if (!e)
        return;
    VectorCopy(right, e->aux_b);
    VectorScale(forward, 480.0f, e->velocity);
    // The heading and right vector are flattened so the fan spreads level, while the velocity
    // keeps its pitch and the blast still travels up or down.
    VectorSet(e->direction, forward[0], forward[1], 0);
    e->aux_b[2] = 0;
    e->radius = 48;
    e->update = FireBurstUpdate;
    const byte c[4] = {255, 175, 0, 255};
    memcpy(e->color, c, 4);
    e->dlight = CE_DLight_new(c, 150, 0);
    Born(e) = CL().time;
    AddEffect(owner, e);

    // The muzzle flash is a separate entity with no owner, so it plays out on its own if the blast
    // is stopped. It grows from 0.1 to 2.0 in the 0.475 s its alpha takes to run out.
    client_entity_s *flash = ClientEntity_new(type, uint32_t(flags) | CEF_ADDITIVE_PARTS, origin, nullptr, 1000);
    if (!flash)
        return;
    flash->radius = 64;
    flash->r.scale = 0.1f;
    flash->d_scale = 4.0f;
    flash->alpha = 0.95f;
    flash->d_alpha = -2.0f;
    flash->r.model = &wall_models[HALO];
    flash->r.flags |= GLOW_FLAGS;
    VectorScale(forward, 72.0f, flash->velocity);
    for (int i = 0; i < 25; i++) {
        client_particle_s *p = FireParticle(flash->r.color, 1000);
        if (!p)
            break;
        VectorSet(p->velocity, flrand(-48, 48), flrand(-48, 48), flrand(-48, 48));
        VectorAdd(p->velocity, flash->velocity, p->velocity);
        p->d_alpha = flrand(-512, -256);
        p->scale = 4.0f;
        p->d_scale = flrand(8, 16);
        AddParticleToList(flash, p);
    }
    AddEffect(nullptr, flash);
}

void FXFireHands(clentity_s *owner, int type, int flags, const vec3_t)
{
    byte duration = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &duration);
    const vec3_t zero = {0, 0, 0};
    const int    period = fxcv.detail->value > 1 ? 50 : 75;
    // The byte is read as signed, so 200 becomes -56; HandEffectSetEnd must be given that signed
    // value.
    const int    tenths = int(int8_t(duration));
    const int    hands = (flags & FXF_OPTION1) ? 2 : 1;
    for (int hand = 0; hand < hands; hand++) {
        client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | CEF_ADDITIVE_PARTS | FXF_AT_OWNER,
                                              zero, nullptr, period);
        if (!e)
            break;
        e->radius = 128;
        e->update = FireHandsUpdate;
        e->add_to_view = LinkedEntityUpdatePlacement;
        // The hand number doubles as the index into the owner's reference points, which
        // FireHandsUpdate uses to place the flame.
        e->ref_point = short(hand);
        const byte c[4] = {255, 127, 0, 229};
        memcpy(e->color, c, 4);
        HandEffectSetEnd(e, tenths);
        AddEffect(owner, e);
    }
}
