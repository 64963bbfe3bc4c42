// The phoenix bow: the burning arrow with its smoke and spark trail (a
// thicker one for the powered arrow) and flapping wings, the normal arrow's
// explosion (tumbling fireballs, sparks, a halo and rising flames) and the
// powered one (a ring of fire columns on the floor and two large flames).
// The fireballs tumble through the think shared with the barrels.
#include "fx_phoenix.h"
#include "fx_local.h"
#include "qcommon/cmodel.h"

#include <cmath>
#include <cstring>

namespace {

// Missile and explosion spawners read their vectors from the effect stream, build client entities
// and hand them to AddEffect, and the update functions carry on from there. In flight, each think
// drops a TrailStep at the place stored by the think before, then stores the current one, so the
// copy has to come last. An explosion hangs its sparks on one fireball, in coordinates relative to
// it, and leaves the longer flames to entities that count their thinks down. Per-entity state sits
// in numbered effect_data words reached through small accessors, and the detail setting scales
// lifetimes and counts.
constexpr uint32_t ADDITIVE_FLAGS = RF_ALPHA | RF_BLEND_ADD | RF_BLEND_EXTRA;
constexpr int      WING_FRAME_MS = 50;

enum { STEAM, ARROW, HALO, PHOENIX, INNER_BALL, OUTER_BALL, NUM_MODELS };
// Entities are given the address of a slot here, not the model in it, so the table must outlive
// them. The names below have to keep the order of the enum.
model_s *phoenix_models[NUM_MODELS];

constexpr const char *PhoenixModels[NUM_MODELS] = {
    "sprites/fx/steam_add.sp2",   "models/spells/phoenixarrow/tris.fm", "sprites/fx/halo.sp2",
    "sprites/spells/phoenix.sp2", "models/fx/explosion/inner/tris.fm",  "models/fx/explosion/outer/tris.fm",
};

// TrailCount and Countdown are the same word; the arrow uses the first and the flames the second,
// never both on one entity. Word 2 holds the wings' direction as a float.
intptr_t &TrailCount(client_entity_s *e) { return e->effect_data[0]; }
intptr_t &WingEnd(client_entity_s *e) { return e->effect_data[8]; }
intptr_t &WingTarget(client_entity_s *e) { return e->effect_data[10]; }
intptr_t &Countdown(client_entity_s *e) { return e->effect_data[0]; }

// Returns its buffer so that the filled colour can be passed on within the same expression.
byte *Colour(uint32_t word, byte out[4]) { return FX_Colour(word, out), out; }

int PuffLife()
{
    const float detail = fxcv.detail->value;
    return detail == 0 ? 1400 : detail == 1 ? 1700 : 2000;
}

// One step of either trail: a drifting smoke puff at the last step's place
// with four sparks in the world. `side` picks the drift, `scale` the puff,
// `jitter` and `speed` the sparks' spread.
void TrailStep(client_entity_s *self, float side, float radius, float scale, const vec3_t jitter, const vec3_t speed)
{
    const int    life = PuffLife();
    const float *last = self->origin;
    vec3_t       degrees, forward, right, behind, aside;
    // The entity's angles are in radians while AngleVectors takes degrees, hence the factor
    // 180/pi.
    VectorScale(self->r.angles, 57.29578f, degrees);
    AngleVectors(degrees, forward, right, nullptr);
    VectorScale(forward, -64, behind);
    VectorScale(right, 16, aside);

    const vec3_t     at = {last[0] + flrand(-2, 2), last[1] + flrand(-2, 2), last[2] + flrand(-1, 1)};
    client_entity_s *puff = ClientEntity_new(-1, FXF_FREE_MOVE, at, nullptr, life);
    if (!puff)
        return;
    puff->alpha = 0.5f;
    puff->r.scale = scale;
    puff->r.model = &phoenix_models[STEAM];
    puff->r.flags |= ADDITIVE_FLAGS;
    puff->radius = radius;
    VectorScale(aside, 2 * side, puff->velocity);
    puff->d_alpha = -1.0f;
    puff->d_scale = 2.0f;
    AddEffect(nullptr, puff);
    // The sparks below are placed in world coordinates. Without CEF_ABSOLUTE_PARTS,
    // AddParticlesToView would add the puff's own position to them a second time; the additive
    // flag sends them to the alpha particle list.
    puff->flags |= CEF_ABSOLUTE_PARTS | CEF_ADDITIVE_PARTS;

    byte orange[4];
    Colour(0xe5007fff, orange);
    for (int i = 0; i < 4; i++) {
        client_particle_s *p = ClientParticle_new(uint32_t(irand(28, 30)), orange, life);
        if (!p)
            break;
        for (int k = 0; k < 3; k++) {
            p->origin[k] = last[k] + flrand(-jitter[k], jitter[k]);
            // Even sparks go to one side and odd ones to the other, two each, all with the same
            // push against the arrow's heading.
            p->velocity[k] = flrand(-speed[k], speed[k]) + behind[k] + ((i & 1) ? aside[k] : -aside[k]);
        }
        p->scale = 12;
        VectorSet(p->acceleration, 0, 0, 32);
        p->d_scale = flrand(-15, -10);
        p->d_alpha = flrand(-200, -160);
        // This is the time in milliseconds a full opacity of 255 takes to run out: at -200 a
        // second 1275 ms, at -160 about 1593. It replaces the lifetime given to
        // ClientParticle_new.
        p->duration = int(255000 / -p->d_alpha);
        AddParticleToList(puff, p);
    }
}

// The wings open over the first 350 ms, then beat between frames 7 and 3.
void FlapWings(client_entity_s *self)
{
    const int now = CL().time;
    const int dir = int(WordF(self, 2));
    if (now < WingEnd(self)) {
        // The frame is worked back from the stroke's target by the whole 50 ms steps still left.
        // While opening towards 7 with 120 ms to go, 120 / 50 gives 2 and the frame is 7 - 2 - 1 =
        // 4.
        self->r.frame = int(WingTarget(self) - ((WingEnd(self) - now) / WING_FRAME_MS) * dir - 1);
        return;
    }
    // A finished stroke shows the frame it was heading for, then turns round: direction and target
    // swap and the next stroke gets 200 ms.
    const bool closing = WingTarget(self) == 7;
    SetWordF(self, 2, closing ? -1.0f : 1.0f);
    WingTarget(self) = closing ? 3 : 7;
    WingEnd(self) = now + 200;
    self->r.frame = closing ? 7 : 3;
}

int PhoenixTrailUpdate(client_entity_s *self, clentity_s *)
{
    // Only the lowest bit of the count matters, to swap sides at each think; it does not end the
    // trail, and running below zero keeps the alternation.
    const bool   odd = TrailCount(self)-- & 1;
    const vec3_t jitter = {6, 6, 2}, speed = {16, 16, 1};
    TrailStep(self, odd ? 1.0f : -1.0f, odd ? 64.0f : 128.0f, 0.25f, jitter, speed);
    FlapWings(self);
    VectorCopy(self->r.origin, self->origin);
    return 1;
}

// The powered arrow's puffs are two and a half times as large, its sparks start closer together
// and spread at a third of the speed sideways, and its wings are not animated here.
int PhoenixPowerTrailUpdate(client_entity_s *self, clentity_s *)
{
    const bool   odd = TrailCount(self)-- & 1;
    const vec3_t jitter = {2, 2, 2}, speed = {5.3333335f, 5.3333335f, 1};
    TrailStep(self, odd ? -1.0f : 1.0f, 64.0f, 0.625f, jitter, speed);
    VectorCopy(self->r.origin, self->origin);
    return 1;
}

int FlameEmitterUpdate(client_entity_s *self, clentity_s *)
{
    // A countdown of 10 gives nine flames, and the tenth call ends the emitter. A flame that can't
    // be allocated is skipped without stopping the rest.
    if (--Countdown(self) <= 0)
        return 0;
    const float detail = fxcv.detail->value;
    const int   life = detail == 0 ? 175 : detail == 1 ? 210 : 250;
    vec3_t      at;
    for (int i = 0; i < 3; i++)
        at[i] = self->r.origin[i] + flrand(-8, 8);
    client_entity_s *f = ClientEntity_new(-1, 0, at, nullptr, life);
    if (!f)
        return 1;
    f->radius = 128;
    f->r.model = &phoenix_models[PHOENIX];
    f->r.frame = 1;
    f->r.flags |= ADDITIVE_FLAGS;
    // Each flame takes the emitter's scale and opacity of the moment, so later ones start larger
    // and fainter. Fading at four times its starting opacity a second, a flame is gone in a
    // quarter of a second whatever that opacity was.
    f->r.scale = self->r.scale;
    f->alpha = self->alpha;
    f->d_alpha = -4 * self->alpha;
    f->d_scale = 2.0f;
    VectorCopy(self->velocity, f->velocity);
    AddEffect(nullptr, f);
    return 1;
}

int PowerFlameUpdate(client_entity_s *self, clentity_s *) { return --Countdown(self) <= 0 ? 0 : 1; }

// Hands back a ball that the caller still has to size, fade and pass to AddEffect. Clearing
// velocity2 is what keeps the powered ball from tumbling.
client_entity_s *Fireball(const vec3_t origin, bool spins)
{
    client_entity_s *ball = CreatePhoenixSmallExplosion(origin);
    if (!ball)
        return nullptr;
    ball->r.model = &phoenix_models[OUTER_BALL];
    if (!spins)
        VectorClear(ball->velocity2);
    byte yellow[4];
    ball->dlight = CE_DLight_new(Colour(0xff00ffff, yellow), 150, 0);
    ball->flags |= CEF_ADDITIVE_PARTS;
    return ball;
}

void Flare(const vec3_t at, int flags, int life, float scale, float d_alpha, float d_scale)
{
    client_entity_s *h = ClientEntity_new(-1, uint32_t(flags), at, nullptr, life);
    if (!h)
        return;
    h->radius = 128;
    h->r.scale = scale;
    h->d_alpha = d_alpha;
    h->d_scale = d_scale;
    h->r.model = &phoenix_models[HALO];
    h->r.flags |= ADDITIVE_FLAGS;
    h->r.frame = 1;
    AddEffect(nullptr, h);
}

void FXPhoenixExplodePower(int type, int flags, const vec3_t origin, const vec3_t dir)
{
    flags |= FXF_AT_OWNER;
    client_entity_s *ball = Fireball(origin, false);
    if (!ball)
        return;
    ball->alpha = 1.0f;
    ball->r.scale = 0.1f;
    ball->d_alpha = -1.3333334f;
    AddEffect(nullptr, ball);

    const int    columns = GetScaledCount(7) + 4, per_column = GetScaledCount(4) + 4;
    const vec3_t point = {0, 0, 0};
    const byte   white[4] = {255, 255, 255, 255};
    for (int c = 0; c < columns; c++) {
        const float  a = float(c) / float(columns) * 6.283185307179586f;
        const float  x = std::cos(a) * 72, y = std::sin(a) * 72;
        const vec3_t ring = {origin[0] + x, origin[1] + y, origin[2]};
        const vec3_t below = {ring[0], ring[1], ring[2] - 64};
        trace_s      t;
        // Looks up to 64 units down from each point of the ring, which has a radius of 72. A
        // fraction of 0.99 or more counts as no floor, and the column then stays at the height of
        // the explosion.
        FX_Trace(ring, point, point, below, CONTENTS_SOLID, CL_TRACE_WORLD, &t);
        const bool floor = t.fraction < 0.99f;
        Flare(floor ? t.endpos : ring, flags, 1000, 1.5f, -1.0f, 0);
        for (int i = 0; i < per_column; i++) {
            // Spreads the particles over eight speed steps however many there are: with 8 in a
            // column k runs 0 to 7, with 4 it takes 0, 2, 4 and 6.
            const int          k = i * 8 / per_column;
            client_particle_s *p = ClientParticle_new(uint32_t(irand(28, 30)), white, 1000);
            if (!p)
                break;
            // Positions are offsets from the ball, so the floor's height has its origin
            // subtracted. Acceleration is not set, which leaves the downward 80 from
            // ClientParticle_new acting on the column.
            VectorSet(p->origin, x, y, floor ? t.endpos[2] - origin[2] : 0);
            // On a floor the column rises; in mid air it grows both ways.
            const float rise = float(k) * 33.75f;
            p->velocity[2] = flrand(0, 15) + ((floor || (i & 1)) ? rise : -rise);
            p->scale = 32 - float(k) * 0.75f;
            p->d_scale = -float(k) * 2.25f;
            p->d_alpha = flrand(-400, -320) * 0.7692307692307692f;
            p->duration = int(510000 / -p->d_alpha);
            AddParticleToList(ball, p);
        }
    }

    for (int i = 0; i < 2; i++) {
        client_entity_s *f = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 100);
        if (!f)
            break;
        f->radius = 128;
        f->r.scale = 1.0f;
        f->r.model = &phoenix_models[PHOENIX];
        f->r.flags |= ADDITIVE_FLAGS;
        VectorScale(dir, 192, f->velocity);
        f->acceleration[2] = 256;
        f->alpha = 1.0f;
        // Six thinks of 100 ms make about 600 ms. The second flame shrinks from 1 at 1.667 a
        // second and so reaches nothing just then, while the first grows and fades.
        Countdown(f) = 6;
        f->update = PowerFlameUpdate;
        if (i == 0) {
            f->d_alpha = -1.5f;
            f->d_scale = fxcv.detail->value == 0 ? 1.5f : 2.0f;
        } else {
            f->d_scale = -1.6666666f;
        }
        AddEffect(nullptr, f);
    }
    FX_PlaySound("weapons/PhoenixPowerHit.wav", origin, 1.0f, 1);
}

}  // namespace

void PreCachePhoenix()
{
    for (int i = 0; i < NUM_MODELS; i++)
        phoenix_models[i] = FX_Model(PhoenixModels[i]);
}

void FXPhoenixMissile(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    // A default heading, in place before the stream is read into it.
    vec3_t dir = {1, 0, 0};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, dir);
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | FXF_FREE_MOVE, origin, nullptr, 25);
    if (!e)
        return;
    VectorCopy(dir, e->velocity);
    // FXF_OPTION3 halves the arrow's speed here; in FXPhoenixExplode the same bit asks for a
    // scorch mark.
    VectorScale(e->velocity, (flags & FXF_OPTION3) ? 320.0f : 640.0f, e->velocity);
    vec3_t facing;
    VectorNormalize2(e->velocity, facing);
    AnglesFromDir(facing, e->r.angles);
    e->r.model = &phoenix_models[ARROW];
    e->r.scale = 0.8f;
    e->radius = 256;
    byte yellow[4];
    // This call also fills yellow, which the light below uses, so it must stay ahead of it.
    memcpy(e->color, Colour(0xff00ffff, yellow), 4);
    e->flags |= CEF_ADDITIVE_PARTS;
    TrailCount(e) = 1000;
    WingTarget(e) = 7;
    SetWordF(e, 2, 1.0f);
    // 350 ms is seven wing frames of 50 ms, matching the target of 7 and the forward direction set
    // above.
    WingEnd(e) = CL().time + 350;
    if (fxcv.detail->value != 0)
        e->dlight = CE_DLight_new(yellow, 150, 0);
    e->update = (flags & FXF_OPTION1) ? PhoenixPowerTrailUpdate : PhoenixTrailUpdate;
    AddEffect(owner, e);
}

void FXPhoenixExplode(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t dir = {0, 0, 1}, normal = {0, 0, 1};
    // Both vectors are read before the flags are tested, since the scorch mark and either
    // explosion need them.
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, dir, normal);
    if (flags & FXF_OPTION3) {
        vec3_t at;
        VectorCopy(origin, at);
        FXClientScorchmark(at, normal);
    }
    if (flags & FXF_OPTION1) {
        FXPhoenixExplodePower(type, flags, origin, dir);
        return;
    }
    flags |= FXF_AT_OWNER;

    const float detail = fxcv.detail->value;
    const int   small = detail == 0 ? 0 : detail == 1 ? 2 : 3;
    for (int i = 0; i < small; i++) {
        client_entity_s *s = CreatePhoenixSmallExplosion(origin);
        if (!s)
            break;
        s->r.model = &phoenix_models[INNER_BALL];
        VectorSet(s->velocity, flrand(-64, 64), flrand(-64, 64), flrand(-64, 64));
        VectorMA(s->velocity, 64, dir, s->velocity);
        s->r.scale = 0.1f;
        // Each further ball grows faster and fades sooner: growth 3, 4, 5 against fading 1.5, 2,
        // 2.5.
        s->d_scale = float(i) + 3.0f;
        s->d_alpha = -1.5f - float(i) * 0.5f;
        AddEffect(nullptr, s);
    }

    client_entity_s *ball = Fireball(origin, true);
    if (!ball)
        return;
    ball->alpha = 0.1f;
    ball->r.scale = 0.1f;
    ball->d_alpha = 3.0f;
    ball->d_scale = 5.0f;
    // The ball starts nearly clear, brightens past full and folds back to nothing. AlphaAt applies
    // the same flag to its sparks, but their opacity only falls, so they never fold.
    ball->flags |= CEF_PULSE_ALPHA;
    vec3_t throw_dir;
    VectorScale(dir, 160, throw_dir);
    byte yellow[4];
    Colour(0xff00ffff, yellow);
    const int sparks = GetScaledCount(32);
    for (int i = 0; i < sparks; i++) {
        client_particle_s *p = ClientParticle_new(uint32_t(irand(28, 30)), yellow, 2000);
        if (!p)
            break;
        VectorSet(p->velocity, flrand(-160, 160), flrand(-160, 160), flrand(-160, 160));
        // The random spread of 160 on each axis is shifted by 160 along dir. With dir straight up,
        // the vertical speed falls between 0 and 320, so no spark starts downwards.
        VectorAdd(p->velocity, throw_dir, p->velocity);
        p->acceleration[2] = -320;
        p->scale = 14;
        p->d_scale = flrand(-20, -10);
        p->d_alpha = flrand(-400, -320);
        // Twice the time a full opacity lasts: at -400 a second this gives 1275 ms, but the
        // opacity is spent after about 638, and UpdateParticles drops the spark then.
        p->duration = int(510000 / -p->d_alpha);
        AddParticleToList(ball, p);
    }
    AddEffect(nullptr, ball);

    Flare(origin, flags, 250, 1.5f, -4.0f, -4.0f);

    const int        period = detail == 0 ? 150 : detail == 1 ? 125 : 100;
    client_entity_s *emitter = ClientEntity_new(type, uint32_t(flags), origin, nullptr, period);
    if (!emitter)
        return;
    emitter->radius = 128;
    emitter->r.scale = 0.1f;
    emitter->r.model = &phoenix_models[PHOENIX];
    emitter->r.flags |= ADDITIVE_FLAGS;
    // A quarter of the sparks' push, 40 along dir; with the upward acceleration the emitter climbs
    // and its flames start ever higher.
    VectorScale(throw_dir, 0.25f, emitter->velocity);
    emitter->acceleration[2] = 64;
    emitter->alpha = 1.0f;
    emitter->d_alpha = -1.0f;
    emitter->d_scale = 1.25f;
    Countdown(emitter) = 10;
    emitter->update = FlameEmitterUpdate;
    AddEffect(nullptr, emitter);
    FX_PlaySound("weapons/PhoenixHit.wav", origin, 1.0f, 1);
}
