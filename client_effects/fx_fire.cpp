// Fires, flame and steam jets, flare-ups, smoke puffs and emitters, falling
// rocks with their dust, dust puffs on the ground, drifting mist and the
// plague mist clouds. Most are holders of particles that think at a short
// period and emit a few each time, fewer at low detail. A fire that follows
// its owner needs one; a smoke emitter with a scale divisor of 0 is refused.
#include "fx_fire.h"
#include "fx_local.h"
#include "qcommon/cmodel.h"

#include <algorithm>
#include <cmath>

namespace {

// Spawns fire, smoke, steam, dust and mist, and keeps them going. Most spawners read their
// parameters with FX_GetEffect, make a holder entity, choose its think function and link it with
// AddEffect; the think function then adds particles, puffs or rocks at each call and returns 0
// when the effect is over. Counters and end times live in the holder's effect_data words, whose
// meaning depends on the think function in charge. The sprite pointers are shared by all holders
// and are filled by the PreCache functions, which have to run before the effects are drawn.
constexpr uint32_t FIRE_COLOUR = 0xe5007fff, WHITE = 0xffffffff;
constexpr uint32_t GLOW_FLAGS = RF_BLEND_ADD | RF_BLEND_EXTRA | RF_LIGHT_FULL | RF_ALPHA;

model_s *flare_model, *mist_model, *smoke_model;

// Registered only: falling rocks throw the debris table's stone chunks.
struct rock_chunk_s {
    const char *path;
    int         skin;
    float       mass;
    model_s    *model;
};
rock_chunk_s RockChunks[4] = {
    {"models/debris/stone/schunk1/tris.fm", 0, 3.0f, nullptr},
    {"models/debris/stone/schunk2/tris.fm", 0, 3.0f, nullptr},
    {"models/debris/stone/schunk3/tris.fm", 0, 3.0f, nullptr},
    {"models/debris/stone/schunk4/tris.fm", 0, 3.0f, nullptr},
};

// The jets keep their end time in word 0 and the fires on entities in word 1. Word 0 also serves
// as rock count, mist life and puff count elsewhere, which works because a holder keeps to one
// family of think functions.
intptr_t     &EndTime(client_entity_s *e, int word) { return e->effect_data[word]; }
intptr_t     &RocksMade(client_entity_s *e) { return e->effect_data[0]; }
intptr_t     &RocksWanted(client_entity_s *e) { return e->effect_data[3]; }
intptr_t     &MistLife(client_entity_s *e) { return e->effect_data[0]; }
intptr_t     &MistStep(client_entity_s *e) { return e->effect_data[11]; }
intptr_t     &PuffsLeft(client_entity_s *e) { return e->effect_data[0]; }
// Indices of words that hold floats, read with WordF and written with SetWordF. Mist target and
// smoke range share word 2, but never on the same holder.
constexpr int MIST_BASE = 7, MIST_TARGET = 2, SMOKE_RANGE = 2;

client_particle_s *NewParticle(uint32_t type, uint32_t colour, int ms)
{
    byte c[4];
    FX_Colour(colour, c);
    return ClientParticle_new(type, c, ms);
}

client_particle_s *Grey(uint32_t type, int g, int alpha, int ms)
{
    const byte c[4] = {byte(g), byte(g), byte(g), byte(alpha)};
    return ClientParticle_new(type, c, ms);
}

// A flame's life is the time it takes to fade from full to nothing.
void FadeLife(client_particle_s *p, float from = 255) { p->duration = int(from * 1000 / -p->d_alpha); }

void Flicker(client_entity_s *self)
{
    // Swings between 142 and 158, around the 150 the fire lights start with. The light is missing
    // if it was not asked for or its pool was full.
    if (self->dlight)
        self->dlight->intensity = 150 + flrand(-8, 8);
}

// Detail can lower the number of particles per think but never raise it above 4.
int  SmokeCount() { return std::min(GetScaledCount(4), 4); }
// About one particle in sixteen is smoke instead of flame, and none is when detail is below 1.
bool SmokeTurn() { return irand(0, 15) == 0 && fxcv.detail->value >= 1; }

void SmokePuff(const vec3_t origin, float scale, float range, uint32_t colour)
{
    client_entity_s *e = ClientEntity_new(-1, 0, origin, nullptr, 500);
    if (!e)
        return;
    e->r.scale = scale;
    // The entity gets the address of the shared pointer, not the model itself, so the pointer may
    // be filled after the entity is made but must be filled by the time it is drawn.
    e->r.model = &smoke_model;
    FX_Colour(colour, e->r.color);
    // The puff rises at 50 units a second and fades out just as it has covered range. A range of
    // 40 takes 800 ms, so d_alpha is -0.625 a second and 0.5 reaches 0 after 0.8 s. The floor of 1
    // keeps a range of 0 from dividing by zero.
    const int t = std::max(1, int(GetTimeToReachDistance(50, 0, range)));
    VectorSet(e->velocity, flrand(-10, 10), flrand(-10, 10), 50);
    e->alpha = 0.5f;
    e->d_alpha = -500.0f / float(t);
    e->d_scale = 1.0f;
    // Replaces the 500 ms given at creation, so the default update removes the puff when its fade
    // ends.
    e->next_think_time = e->start_time + t;
    AddEffect(nullptr, e);
}

int FXFireThink(client_entity_s *self, clentity_s *)
{
    const float s = self->r.scale;
    for (int i = 0, n = SmokeCount(); i < n; i++) {
        client_particle_s *p;
        if (SmokeTurn()) {
            const int c = irand(100, 150);
            // No particle to be had ends this round only; the fire stays and tries again at its
            // next think.
            if (!(p = Grey(26 | PFL_NEARFAR_CULL, irand(50, 100), c, 2000)))
                break;
            VectorSet(p->origin, flrand(-8 * s, 8 * s), flrand(-8 * s, 8 * s), 8 * s);
            p->scale = 6 * s;
            p->d_scale = flrand(15, 20);
            p->d_alpha = flrand(-100, -50);
            // Smoke starts at alpha c rather than 255, so its life is reckoned from c: 100 fading
            // at 100 a second lasts 1000 ms, 150 fading at 50 lasts 3000 ms.
            FadeLife(p, float(c));
        } else {
            if (!(p = ClientParticle_new(uint32_t(irand(28, 30)) | PFL_NEARFAR_CULL | PFL_ADDITIVE, self->color, 2000)))
                break;
            // Origins here are offsets from the holder. FXFireOnEntityThink adds the holder's
            // origin itself, because its holder carries CEF_ABSOLUTE_PARTS.
            VectorSet(p->origin, flrand(-8 * s, 8 * s), flrand(-8 * s, 8 * s), flrand(-16, -8) * s);
            p->scale = 12 * s;
            p->d_scale = flrand(-10, -5);
            p->d_alpha = flrand(-200, -160);
            // Has to follow d_alpha, which it divides by. Rates of -200 to -160 give lives of 1275
            // to 1593 ms.
            FadeLife(p);
        }
        VectorSet(p->velocity, flrand(-5, 5), flrand(-5, 5), flrand(15, 22));
        p->acceleration[2] = 32 * s;
        AddParticleToList(self, p);
    }
    Flicker(self);
    return 1;
}

// A burning owner that stops burning puts its fire out within a second.
void OwnerStopsBurning(client_entity_s *self, clentity_s *owner, int now)
{
    // The test for more than 999 ms left makes the cut happen once. Without it each think would
    // push the end another 999 ms ahead and the fire would never go out.
    if (!(owner->current.effect_flags & EF_ON_FIRE) && EndTime(self, 1) - now > 999) {
        EndTime(self, 1) = now + 999;
        if (self->dlight)
            self->dlight->d_intensity = -200;
    }
}

int FXFireOnEntityThink(client_entity_s *self, clentity_s *owner)
{
    // The fire takes its place and its burning state from the owner, so it ends when there is
    // none.
    if (!owner)
        return 0;
    const int   now = CL().time;
    const float s = self->r.scale;
    const int   n = SmokeCount();
    VectorCopy(owner->lerp_origin, self->origin);
    VectorCopy(owner->lerp_origin, self->r.origin);
    OwnerStopsBurning(self, owner, now);
    const int left = int(EndTime(self, 1)) - now;
    // In the last second nothing new is emitted, which gives flames already out, with lives of 637
    // to 796 ms, time to fade. An owner that has just stopped burning lands here at once, as its
    // end was moved to 999 ms away.
    if (left <= 1000) {
        if (left <= 0)
            return 0;
        if (self->dlight)
            self->dlight->intensity = float(left) * 0.3f;
        return 1;
    }
    for (int i = 0; i < n; i++) {
        const bool smoke = SmokeTurn();
        // The drop adds up within one think: the third flame starts 3 * s lower. The copy of the
        // owner's origin at the top of the next think undoes it.
        if (!smoke && (owner->current.effect_flags & EF_CORPSE))
            self->origin[2] -= s;
        client_particle_s *p;
        if (smoke) {
            if (!(p = Grey(26 | PFL_NEARFAR_CULL, irand(8, 16), 168, 1000)))
                break;
            VectorSet(p->velocity, flrand(-5, 5), flrand(-5, 5), flrand(15, 22));
            p->acceleration[2] = 32 * s;
            p->d_scale = flrand(15, 20);
            p->d_alpha = flrand(-100, -50);
        } else {
            if (!(p = ClientParticle_new(uint32_t(irand(28, 30)) | PFL_NEARFAR_CULL, self->color, 1000)))
                break;
            VectorSet(p->velocity, flrand(-5, 5), flrand(-5, 5), flrand(32, 48));
            p->acceleration[2] = 2 * s;
            p->d_scale = flrand(-20, -10);
            p->d_alpha = flrand(-400, -320);
        }
        p->scale = 2 * s;
        const vec3_t offset = {flrand(-s, s), flrand(-s, s), s * flrand(-0.25f, 0.75f)};
        VectorAdd(self->origin, offset, p->origin);
        FadeLife(p);
        AddParticleToList(self, p);
    }
    Flicker(self);
    return 1;
}

int FXFireOnEntity2Think(client_entity_s *self, clentity_s *owner)
{
    if (!owner)
        return 0;
    const int now = CL().time;
    if (now > EndTime(self, 1))
        return 0;
    // Holds on without emitting for the last stretch, so flames can burn down before the holder
    // goes and takes them with it.
    if (EndTime(self, 1) - now < 999)
        return 1;
    OwnerStopsBurning(self, owner, now);
    const float s = self->r.scale;
    for (int i = 0, n = SmokeCount(); i < n; i++) {
        // Copied afresh for each particle, so a corpse's fire sits a steady 8 * s lower instead of
        // sinking further with every flame.
        VectorCopy(owner->lerp_origin, self->origin);
        VectorCopy(owner->lerp_origin, self->r.origin);
        if (owner->current.effect_flags & EF_CORPSE)
            self->origin[2] -= 8 * s;
        client_particle_s *p = ClientParticle_new(uint32_t(irand(28, 30)) | PFL_NEARFAR_CULL, self->color, 1000);
        if (!p)
            break;
        const vec3_t offset = {flrand(-8 * s, 8 * s), flrand(-8 * s, 8 * s), flrand(-8, 0) * s};
        VectorAdd(self->origin, offset, p->origin);
        p->scale = 8 * s;
        VectorSet(p->velocity, flrand(-5, 5), flrand(-5, 5), flrand(15, 22));
        p->acceleration[2] = 32 * s;
        p->d_scale = flrand(-10, -5);
        p->d_alpha = flrand(-200, -160);
        FadeLife(p);
        AddParticleToList(self, p);
    }
    Flicker(self);
    return 1;
}

// Both jets stop emitting past their end and go once their particles have.
bool JetEnded(client_entity_s *self)
{
    if (CL().time <= EndTime(self, 0))
        return false;
    // The holder is kept for a further 2000 ms because deleting it frees its particles. Steam
    // lives at most 1700 ms and flame about 455 ms, so both are gone by then. Callers return 1 on
    // true to stay alive until that removal.
    self->update = RemoveSelfAI;
    self->update_period = 2000;
    return true;
}

client_particle_s *JetParticle(client_entity_s *self, uint32_t type, uint32_t colour, float up)
{
    client_particle_s *p = NewParticle(type, colour, 1000);
    if (!p)
        return nullptr;
    // direction carries the jet's speed, not just its heading, since FXFlamethrower scales it.
    // Each particle takes 75 to 100 percent of it, which spreads them along the jet.
    VectorScale(self->direction, flrand(0.75f, 1), p->velocity);
    p->velocity[2] += flrand(0, up);
    VectorSet(p->origin, float(irand(-2, 2)), float(irand(-2, 2)), float(irand(-2, 2)));
    return p;
}

int FXSteamJetThink(client_entity_s *self, clentity_s *)
{
    if (JetEnded(self))
        return 1;
    const bool puff = (self->flags & FXF_OPTION2) != 0;
    for (int i = 0, n = GetScaledCount(4); i < n; i++) {
        client_particle_s *p = JetParticle(self, 26, puff ? 0x33777777 : 0x50ffffff, 32);
        if (!p)
            break;
        p->d_alpha = flrand(-200, -150);
        p->acceleration[2] = 128;
        // A puff starts small, swells and is slowed sideways by a tenth of its velocity each
        // second; the steady jet starts large and shrinks.
        if (puff) {
            p->d_scale = flrand(20, 30);
            p->scale = flrand(2, 3);
            p->acceleration[0] = p->velocity[0] * -0.1f;
            p->acceleration[1] = p->velocity[1] * -0.1f;
        } else {
            p->d_scale = flrand(-10, -5);
            p->scale = flrand(14, 20);
        }
        FadeLife(p);
        AddParticleToList(self, p);
    }
    return 1;
}

int FXSmokeOnLanding(client_entity_s *self, clentity_s *)
{
    FXSmoke(self->r.origin, 1, 40);
    return 0;
}

int FXDustThink(client_entity_s *self, clentity_s *)
{
    const int made = int(++RocksMade(self));
    if (made > RocksWanted(self))
        return 0;
    // The wait grows with each rock, so the fall starts dense and thins out: 17 to 50 ms after the
    // first rock, 170 to 500 ms after the tenth.
    self->update_period = irand(made * 17, made * 50);
    // A random point on the level between the origin and the offset in aux_a, which FXDust made
    // from direction times size. Each axis is drawn on its own, so the rocks cover a rectangle,
    // not a line.
    const vec3_t at = {self->r.origin[0] + flrand(0, self->aux_a[0]), self->r.origin[1] + flrand(0, self->aux_a[1]),
                       self->r.origin[2]};
    FXSmoke(at, 3, 25);
    const vec3_t     down = {0, 0, -1};
    client_entity_s *rock = FXDebris_Throw(at, 0, down, 20000, flrand(0.75f, 2.4f), 0, false);
    // A rock that could not be thrown still counts towards the number wanted, and the next think
    // goes on with the rest.
    if (!rock)
        return 1;
    trace_s          t;
    // The fall is worked out ahead from the rock's own speed, acceleration and radius. An unseen,
    // unmoving entity then waits that long at the point of impact and lets FXSmokeOnLanding raise
    // one puff there.
    const int        ms = GetFallTime(rock->r.origin, rock->velocity[2], rock->acceleration[2], rock->radius, 3.0f, &t);
    client_entity_s *landing = ClientEntity_new(-1, CEF_NO_DRAW | CEF_NO_MOTION, t.endpos, nullptr, ms);
    if (!landing)
        return 1;
    landing->update = FXSmokeOnLanding;
    AddEffect(nullptr, landing);
    return 1;
}

int FXMistThink(client_entity_s *self, clentity_s *)
{
    self->flags &= ~CEF_DISAPPEARED;
    const float m = WordF(self, MIST_BASE);
    // The target wanders by up to 5 percent of the base size per think and stays within 60 to 140
    // percent of it; the scale then follows in steps of 0.3 percent, so the mist swells and
    // shrinks slowly. The starting target of 0 is lifted to 60 percent by the first clamp.
    const float target = Clamp(WordF(self, MIST_TARGET) + flrand(-0.05f, 0.05f) * m, 0.6f * m, 1.4f * m);
    SetWordF(self, MIST_TARGET, target);
    self->r.scale = Approach(self->r.scale, target, m * 0.003f);
    // Alpha follows size, 0.6 at the base size. A base of 0 would divide by zero, so it gives 0.
    const float v = m != 0 ? self->r.scale / m * 0.6f : 0;
    const float d = self->r.depth;
    // Mist fades out as the viewer nears: full from depth 512, nothing at 96 or less, linear
    // between, the factor being 1/416. Depth 304 gives 208/416, half of v.
    self->alpha = d >= 512 ? v : d > 96 ? v * (d - 96) * 0.0024038462f : 0;
    return 1;
}

// spread_colour is called once per particle, so each gets its own random shade.
int PlagueParticles(client_entity_s *self, int n, uint32_t spread_colour(), float scale, float grow, int ms, bool drift)
{
    for (int i = 0; i < n; i++) {
        byte c[4];
        FX_Colour(spread_colour(), c);
        client_particle_s *p = ClientParticle_new(20 | PFL_NEARFAR_CULL, c, ms);
        if (!p)
            break;
        if (drift) {
            VectorSet(p->origin, flrand(-2, 2), flrand(-2, 2), flrand(-2, 2));
            VectorRandomCopy(self->direction, p->velocity, 20);
            // Braking equal to the mean velocity brings the drift to a stop after about a second,
            // while the added upward pull makes the mist rise.
            VectorScale(self->direction, -1, p->acceleration);
            p->acceleration[2] += flrand(20, 30);
            p->scale = flrand(scale, scale + 3);
            p->d_scale = flrand(grow, grow + 3);
        } else {
            VectorSet(p->velocity, flrand(-75, 75), flrand(-75, 75), flrand(-10, 75));
            // Brakes each particle in proportion to its speed: 75 gets -82.5, so the burst stalls
            // after about 0.9 s.
            VectorScale(p->velocity, -1.1f, p->acceleration);
            p->scale = scale;
            p->d_scale = grow;
        }
        AddParticleToList(self, p);
    }
    return 1;
}

uint32_t DriftColour()
{
    return uint32_t(irand(200, 255)) | uint32_t(irand(200, 255)) << 8 | uint32_t(irand(200, 255)) << 16 |
           uint32_t(irand(200, 255)) << 24;
}
uint32_t BurstColour()
{
    return uint32_t(irand(140, 195)) | uint32_t(irand(140, 195)) << 8 | uint32_t(irand(140, 195)) << 16 |
           uint32_t(irand(220, 255)) << 24;
}

// Three values by detail: 2 or more, exactly 1, below.
template <typename T> T ByDetail(T high, T one, T low)
{
    const float d = fxcv.detail->value;
    return d >= 2 ? high : d == 1 ? one : low;
}

int FXPlagueMistThink(client_entity_s *self, clentity_s *)
{
    const int a = int(MistLife(self));
    MistLife(self) -= 100;
    if (MistLife(self) < 0)
        return 0;
    // Uses the life from before this call's cut. A value of 3000 gives 1300 / 150 = 8, capped at
    // 7; below 1850 nothing is emitted. The rest of the countdown, 100 per think, keeps the holder
    // for about 1.8 s at a period of 100 ms, longer than the 1500 ms its particles live.
    const int n = std::min((a - 1700) / 150, 7);
    if (n <= 0)
        return 1;
    return PlagueParticles(self, n, DriftColour, ByDetail(12.0f, 10.0f, 8.0f), ByDetail(6.0f, 5.5f, 5.0f),
                           ByDetail(1500, 1175, 900), true);
}

int FXPlagueMistExplodeThink(client_entity_s *self, clentity_s *)
{
    MistLife(self) -= MistStep(self);
    if (MistLife(self) < 0)
        return 0;
    // Here the life has already been cut. At high detail a life byte of 60 starts at 3000, so the
    // first call sees 2950 and emits 1350 / 200 = 6. Under 1800 emission stops and the countdown
    // only waits for the particles.
    const int n = std::min(int(MistLife(self) - 1600) / 200, 7);
    if (n <= 0)
        return 1;
    return PlagueParticles(self, n, BurstColour, ByDetail(10.0f, 9.0f, 8.0f), ByDetail(6.0f, 5.5f, 5.0f),
                           ByDetail(1500, 1250, 1000), false);
}

int FXEnvSmokeThink(client_entity_s *self, clentity_s *)
{
    FXSmoke(self->r.origin, self->r.scale, WordF(self, SMOKE_RANGE));
    return 1;
}

int FXEnvSmokeBurstThink(client_entity_s *self, clentity_s *)
{
    if (PuffsLeft(self) <= 0)
        return 0;
    PuffsLeft(self)--;
    FXSmoke(self->r.origin, flrand(0.5f, 1), flrand(32, 64));
    self->update_period = 30;
    return 1;
}

}  // namespace

int FXFlamethrower_trail(client_entity_s *self, clentity_s *)
{
    if (JetEnded(self))
        return 1;
    for (int i = 0, n = GetScaledCount(4); i < n; i++) {
        client_particle_s *p = JetParticle(self, uint32_t(irand(58, 60)), WHITE, 48);
        if (!p)
            break;
        p->scale = flrand(14, 20);
        p->d_scale = flrand(-10, -5);
        p->d_alpha = flrand(-600, -560);
        p->acceleration[2] = 64;
        FadeLife(p);
        AddParticleToList(self, p);
    }
    // The light rides on an unseen entity of its own that flies along the jet and goes after 500
    // ms, dimming from 150 to about 100. With a think every 17 ms up to about 30 can be out at
    // once, which counts when sizing the light and entity pools.
    if (fxcv.detail->value >= 1) {
        client_entity_s *light = ClientEntity_new(112, CEF_NO_DRAW, self->r.origin, nullptr, 500);
        if (!light)
            return 1;
        VectorCopy(self->direction, light->velocity);
        const int  a = irand(8, 16);
        const byte colour[4] = {byte(irand(108, 127) + 128), byte(a + 64), byte(a + 16), 255};
        light->dlight = CE_DLight_new(colour, 150, -100);
        AddEffect(nullptr, light);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Shared with other effects

void FXSmoke(const vec3_t origin, float scale, float range) { SmokePuff(origin, scale, range, WHITE); }
void FXDarkSmoke(const vec3_t origin, float scale, float range) { SmokePuff(origin, scale, range, 0xaa777777); }

void FXDustPuff(client_entity_s *holder, float scale)
{
    client_particle_s *p = NewParticle(26, 0x80c0c0c0, 500);
    if (!p)
        return;
    VectorSet(p->velocity, flrand(-50, 50), flrand(-50, 50), flrand(0, 25));
    // Slows the dust to a stop after about 0.8 s, longer than its 500 ms life, so it never turns
    // back.
    VectorScale(p->velocity, -1.23f, p->acceleration);
    p->scale = scale;
    p->d_scale = 10;
    // Scales the fade rate the new particle already has, so it depends on ClientParticle_new
    // having set one.
    p->d_alpha *= 0.5f;
    AddParticleToList(holder, p);
}

void CreateSinglePuff(const vec3_t origin, float scale)
{
    // An unseen, still holder whose 500 ms match the life of the dust it carries.
    client_entity_s *e = ClientEntity_new(-1, CEF_NO_DRAW | CEF_NO_MOTION, origin, nullptr, 500);
    if (!e)
        return;
    FXDustPuff(e, scale);
    AddEffect(nullptr, e);
}

// ---------------------------------------------------------------------------
// Spawners

void FXflametest(clentity_s *, int, int, const vec3_t) {}

void FXDustPuffOnGround(clentity_s *, int, int, const vec3_t origin)
{
    const vec3_t end = {origin[0], origin[1], origin[2] - 128};
    trace_s      t;
    FX_Trace(origin, nullptr, nullptr, end, CONTENTS_SOLID, CL_TRACE_WORLD, &t);
    // Dust needs ground: with nothing solid in the world within 128 units below, no puff is made.
    if (t.fraction >= 1.0f)
        return;
    client_entity_s *e = ClientEntity_new(-1, CEF_NO_DRAW | CEF_NO_MOTION, t.endpos, nullptr, 500);
    if (!e)
        return;
    for (int i = 0, n = irand(3, 4); i < n; i++)
        FXDustPuff(e, 5);
    AddEffect(nullptr, e);
}

void FXDust(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte   count = 0, size = 0;
    vec3_t dir = {0, 0, 0};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &count, dir, &size);
    client_entity_s *e = ClientEntity_new(-1, CEF_NO_DRAW | CEF_NO_MOTION, origin, nullptr, 100);
    if (!e)
        return;
    // Stored as the offset over which FXDustThink scatters its rocks.
    VectorScale(dir, float(size), e->aux_a);
    RocksWanted(e) = count;
    RocksMade(e) = 0;
    e->update = FXDustThink;
    AddEffect(nullptr, e);
}

void FXFlareup(clentity_s *, int type, int flags, const vec3_t origin)
{
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_ADDITIVE_PARTS, origin, nullptr, 500);
    if (!e)
        return;
    e->radius = 128;
    e->r.scale = 1;
    // Scale falls from 1 to 0 in 500 ms and alpha from 0.95 in 475 ms, so the flare has vanished
    // when the default update removes it. Its particles, made with 1000 ms, go with it at that
    // moment.
    e->d_scale = -2;
    e->alpha = 0.95f;
    e->d_alpha = -2;
    e->r.model = &flare_model;
    e->r.flags |= RF_BLEND_ADD | RF_BLEND_EXTRA;
    FX_Colour(WHITE, e->color);
    AddEffect(nullptr, e);
    const float s = e->r.scale;
    for (int i = 0, n = GetScaledCount(16); i < n; i++) {
        client_particle_s *p = ClientParticle_new(uint32_t(irand(28, 30)) | PFL_NEARFAR_CULL | PFL_ADDITIVE, e->color,
                                                  1000);
        if (!p)
            break;
        VectorSet(p->origin, flrand(-2 * s, 2 * s), flrand(-2 * s, 2 * s), -2 * s);
        p->scale = 32 * s;
        VectorSet(p->velocity, flrand(-64, 64), flrand(-64, 64), flrand(-64, 64));
        p->acceleration[2] = 128 * s;
        p->d_scale = flrand(-20, -10);
        p->d_alpha = flrand(-320, -256);
        AddParticleToList(e, p);
    }
}

void FXFire(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte b = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &b);
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 17);
    if (!e)
        return;
    e->r.flags |= GLOW_FLAGS;
    e->flags |= CEF_NO_DRAW | CEF_NEEDS_OWNER | CEF_NO_MOTION | CEF_THINK_IN_VIEW;
    FX_Colour(FIRE_COLOUR, e->color);
    // The byte counts 32nds: 32 gives scale 1, 48 gives 1.5.
    e->r.scale = float(b) / 32;
    e->radius = 96;
    e->update = FXFireThink;
    if (flags & FXF_OPTION1)
        e->dlight = CE_DLight_new(e->color, 150, 0);
    AddEffect(owner, e);
}

void FXFireOnEntity(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte size = 0, life = 0, endless = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &size, &life, &endless);
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 17);
    if (!e)
        return;
    // Scale grows with the square root of the size byte, so 16 gives 2 and 64 gives only 4.
    e->r.scale = std::sqrt(float(size)) * 0.5f;
    e->radius = 128;
    const int now = CL().time;
    // life counts tenths of a second, so 30 lasts 3000 ms. An endless fire is given 60000 ms and
    // the other think function, and still ends early if its owner stops burning.
    EndTime(e, 1) = now + (endless ? 60000 : life * 100);
    e->r.flags |= GLOW_FLAGS;
    e->flags |= CEF_NO_DRAW | CEF_NEEDS_OWNER | CEF_NO_MOTION | CEF_ADDITIVE_PARTS | CEF_ABSOLUTE_PARTS;
    FX_Colour(FIRE_COLOUR, e->color);
    e->dlight = CE_DLight_new(e->color, 150, 0);
    e->update = endless ? FXFireOnEntity2Think : FXFireOnEntityThink;
    AddEffect(owner, e);
}

void FXFlamethrower(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t dir = {0, 0, 1};
    float  speed = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, dir, &speed);
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | CEF_ADDITIVE_PARTS, origin, nullptr,
                                          17);
    if (!e)
        return;
    // From here direction is a velocity, and JetParticle and the jet's lights use it as one.
    VectorScale(dir, speed, e->direction);
    e->radius = 100;
    const int now = CL().time;
    EndTime(e, 0) = now + 1000;
    if (flags & FXF_OPTION1) {
        e->update = FXSteamJetThink;
        // A short steam puff emits for 200 ms without a sound; the full jet keeps the 1000 ms set
        // above and is heard.
        if (flags & FXF_OPTION2)
            EndTime(e, 0) = now + 200;
        else
            FX_PlaySound("objects/steamjet.wav", origin, 1.0f, 1);
    } else {
        FX_PlaySound("misc/flamethrow.wav", origin, 1.0f, 1);
        e->update = FXFlamethrower_trail;
    }
    AddEffect(nullptr, e);
}

void FXMist(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte b = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &b);
    // The byte counts tenths, so 15 gives a base size of 1.5.
    const float      m = float(b) * 0.1f;
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 100);
    if (!e)
        return;
    e->r.scale = m;
    e->radius = 1;
    e->alpha = 0.5f;
    e->r.model = &mist_model;
    e->r.flags |= RF_BLEND_ADD | RF_BLEND_EXTRA | RF_ALPHA;
    e->flags |= CEF_NO_MOTION;
    SetWordF(e, MIST_BASE, m);
    SetWordF(e, MIST_TARGET, 0);
    e->update = FXMistThink;
    AddEffect(nullptr, e);
}

void FXPlagueMist(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t direction = {0, 0, 0};
    byte   life = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, direction, &life);
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | CEF_NO_MOTION, origin, nullptr,
                                          ByDetail(100, 125, 150));
    if (!e)
        return;
    VectorCopy(direction, e->direction);
    // Each think takes off 100, so two units of the life byte pay for one think.
    MistLife(e) = life * 50;
    e->update = FXPlagueMistThink;
    AddEffect(owner, e);
}

void FXPlagueMistExplode(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte life = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &life);
    // FXF_AT_OWNER is removed from the entity's flags only; FX_GetEffect above still needs the
    // flags as they came.
    client_entity_s *e = ClientEntity_new(type,
                                          (uint32_t(flags) & ~uint32_t(FXF_AT_OWNER)) | CEF_NO_DRAW | CEF_NO_MOTION,
                                          origin, nullptr, ByDetail(50, 60, 70));
    if (!e)
        return;
    e->radius = 20;
    MistStep(e) = ByDetail(50, 38, 33);
    // The life byte counts thinks here, because the same step is multiplied in now and subtracted
    // at each think.
    MistLife(e) = life * MistStep(e);
    e->update = FXPlagueMistExplodeThink;
    AddEffect(owner, e);
}

void FXEnvSmoke(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    if (flags & FXF_OPTION1) {
        client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | CEF_NO_MOTION, origin, nullptr, 17);
        if (!e)
            return;
        FXSmoke(origin, flrand(0.5f, 1), flrand(32, 64));
        FX_PlaySound("misc/fout.wav", origin, 1.0f, 1);
        // One puff has just been made directly, so the burst has 34 in all, spread over about a
        // second at 30 ms each.
        PuffsLeft(e) = 33;
        e->update = FXEnvSmokeBurstThink;
        AddEffect(nullptr, e);
        return;
    }
    byte   divisor = 0, speed = 0, wait = 0, range = 0;
    vec3_t dir;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &divisor, dir, &speed, &wait, &range);
    // The divisor is divided by below, so 0 is refused before an entity is made.
    if (divisor == 0) {
        FX_DevPrintf("FXEnvSmoke: scale divisor 0\n");
        return;
    }
    // The first puff comes at once, then one every wait.
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | CEF_NO_MOTION, origin, nullptr, 17);
    if (!e)
        return;
    // wait is in seconds. A wait of 0 falls back to 17 ms instead of a period of 0.
    e->update_period = std::max(17, wait * 1000);
    // A larger divisor gives smaller smoke: 16 gives scale 2, 64 gives 0.5.
    e->r.scale = 32.0f / float(divisor);
    SetWordF(e, SMOKE_RANGE, range);
    e->update = FXEnvSmokeThink;
    AddEffect(owner, e);
}

void PreCacheRockchunks()
{
    for (rock_chunk_s &r : RockChunks)
        r.model = FX_Model(r.path);
}
void PreCacheFlareup() { flare_model = FX_Model("sprites/fx/halo.sp2"); }
void PreCacheMist() { mist_model = FX_Model("sprites/fx/mist.sp2"); }
void PreCacheSmoke() { smoke_model = FX_Model("sprites/fx/steam.sp2"); }
