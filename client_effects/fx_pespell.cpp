// The plague elves' spells: a green or indigo ball, itself unseen, that sheds
// a trail of small glows behind it; a guard's star that sparkles; and the
// burst of pieces, light and sound where a spell strikes. One dispatcher
// reads a kind byte from the stream: kinds outside the table are reported
// and make nothing, and a ball or a star is never made without its spell.
#include "fx_pespell.h"
#include "fx_local.h"

#include <cstring>

namespace {

constexpr uint32_t GLOW_FLAGS = RF_BLEND_EXTRA | RF_BLEND_ADD | RF_ALPHA | RF_LIGHT_FULL;
constexpr int      TRAIL_START = 32, TRAIL_LEAST = 9;

enum { SPELL_TRAIL, SPELL_BURST, SPELL2_TRAIL, SPELL2_BURST, SPELL3_BURST, NUM_MODELS };
model_s *pespell_models[NUM_MODELS];

constexpr const char *PESpellModels[NUM_MODELS] = {
    "sprites/spells/flyingfist.sp2", "sprites/spells/spellhands_red.sp2",
    "sprites/spells/halo_ind.sp2",   "sprites/spells/spark_ind.sp2",
    "sprites/fx/core_b.sp2",
};

struct ball_s {
    int         trail_model;
    bool        green;    // trail pieces tinted green; the indigo ones keep their sprite's colour
    bool        flicker;  // trail pieces on either frame of their sprite
    byte        light[4];
    const char *sound;
};
constexpr ball_s kBalls[] = {
    {SPELL_TRAIL, true, false, {255, 160, 32, 255}, "monsters/plagueelf/spell.wav"},
    {SPELL2_TRAIL, false, true, {119, 0, 255, 255}, "monsters/plagueelf/spell2.wav"},
};

struct burst_s {
    int         model;
    bool        green;
    float       scale_lo, scale_hi;
    byte        light[4];
    const char *sound;
};
constexpr burst_s kBursts[] = {
    {SPELL_BURST, true, 0.8f, 1.6f, {255, 160, 32, 255}, "monsters/plagueelf/spellhit.wav"},
    {SPELL2_BURST, false, 0.8f, 1.6f, {119, 0, 255, 255}, "monsters/plagueelf/spell2hit.wav"},
    {SPELL3_BURST, false, 1.0f, 1.8f, {17, 102, 255, 255}, "monsters/plagueelf/spell3hit.wav"},
};

void Green(byte out[4])
{
    out[0] = byte(irand(40, 60));
    out[1] = byte(irand(245, 255));
    out[2] = byte(irand(95, 105));
    out[3] = 255;
}

const ball_s &BallOf(const client_entity_s *self) { return kBalls[self->effect_data[1]]; }

// Every 20 ms after the first 100: a few pieces thrown back along the
// flight, fewer as the trail settles.
int PESpellTrailUpdate(client_entity_s *self, clentity_s *)
{
    self->update_period = 20;
    intptr_t &strength = self->effect_data[0];
    if (strength > TRAIL_LEAST)
        strength--;
    const ball_s &ball = BallOf(self);
    const int     count = GetScaledCount(irand(int(strength >> 3), int(strength >> 2)));
    vec3_t        back;
    VectorNormalize2(self->velocity, back);
    for (int i = 0; i < count; i++) {
        client_entity_s *p = ClientEntity_new(self->effect_id, 0, self->r.origin, nullptr, 1000);
        if (!p)
            break;
        VectorRandomCopy(self->r.origin, p->r.origin, flrand(-5, 5));
        p->r.model = &pespell_models[ball.trail_model];
        p->r.flags |= GLOW_FLAGS;
        if (ball.green)
            Green(p->r.color);
        if (ball.flicker)
            p->r.frame = irand(0, 1);
        p->r.scale = 0.25f + flrand(0, 0.05f);
        VectorScale(back, flrand(-50, -400), p->velocity);
        p->d_alpha = flrand(-1.5f, -2.0f);
        p->d_scale = flrand(-1.0f, -1.25f);
        p->radius = 20;
        AddEffect(nullptr, p);
    }
    return 1;
}

void Ball(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t velocity, int kind)
{
    const ball_s    &ball = kBalls[kind];
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags | FXF_FREE_MOVE) | CEF_NO_DRAW, origin, nullptr, 100);
    if (!e)
        return;
    VectorCopy(velocity, e->velocity);
    vec3_t dir;
    VectorNormalize2(velocity, dir);
    AnglesFromDir(dir, e->r.angles);
    e->radius = 128;
    e->effect_data[0] = TRAIL_START;
    e->effect_data[1] = kind;
    if (fxcv.detail->value > 1.0f)
        e->dlight = CE_DLight_new(ball.light, 120, 0);
    e->update = PESpellTrailUpdate;
    AddEffect(owner, e);
    FX_PlaySound(ball.sound, e->r.origin, 1.0f, 1, -1, CHAN_WEAPON);
}

// Pieces flung from the point, the last one standing with the light and
// the sound.
void Burst(int type, int flags, const vec3_t origin, const vec3_t dir, int kind)
{
    const burst_s &burst = kBursts[kind];
    if (flags & FXF_OPTION1) {
        vec3_t at, normal;
        VectorCopy(origin, at);
        VectorCopy(dir, normal);
        FXClientScorchmark(at, normal);
    }
    vec3_t fling;
    VectorScale(dir, 32, fling);
    const int count = GetScaledCount(irand(8, 12));
    for (int i = 0; i < count; i++) {
        const bool       last = i == count - 1;
        client_entity_s *p = ClientEntity_new(type, uint32_t(flags), origin, nullptr, last ? 500 : 1000);
        if (!p)
            break;
        p->r.model = &pespell_models[burst.model];
        p->r.flags |= GLOW_FLAGS;
        if (burst.green)
            Green(p->r.color);
        p->r.scale = flrand(burst.scale_lo, burst.scale_hi);
        p->d_scale = -2.0f;
        VectorRandomCopy(fling, p->velocity, 64);
        VectorSet(p->acceleration, flrand(-200, 200), flrand(-200, 200), flrand(-40, -60));
        p->d_alpha = -0.4f;
        p->radius = 20;
        p->r.frame = 0;
        if (last) {
            VectorClear(p->velocity);
            p->dlight = CE_DLight_new(burst.light, 150, 0);
            FX_PlaySound(burst.sound, p->r.origin, 1.0f, 1, -1, CHAN_WEAPON);
        }
        AddEffect(nullptr, p);
    }
}

void BallKind(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t velocity)
{
    Ball(owner, type, flags, origin, velocity, 0);
}
void Ball2Kind(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t velocity)
{
    Ball(owner, type, flags, origin, velocity, 1);
}
void BurstKind(clentity_s *, int type, int flags, const vec3_t origin, const vec3_t dir)
{
    Burst(type, flags, origin, dir, 0);
}
void Burst2Kind(clentity_s *, int type, int flags, const vec3_t origin, const vec3_t dir)
{
    Burst(type, flags, origin, dir, 1);
}
void Burst3Kind(clentity_s *, int type, int flags, const vec3_t origin, const vec3_t dir)
{
    Burst(type, flags, origin, dir, 2);
}
void StarKind(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t)
{
    FXCWStars(owner, type, flags, origin);
}

}  // namespace

// A ball and the guard's star ride the spell's entity and end with it; a
// ball without one would fly for ever.
constexpr std::array<fx_kind_row_s, NUM_PE_EFFECTS> PESpellSubtypes = FX_KindsById<NUM_PE_EFFECTS>({
    FX_Kind(FX_PE_BALL, BallKind, FX_OWNER_PASSING, "ball"),
    FX_Kind(FX_PE_BURST, BurstKind, FX_OWNER_OPTIONAL, "burst"),
    FX_Kind(FX_PE_BALL2, Ball2Kind, FX_OWNER_PASSING, "second ball"),
    FX_Kind(FX_PE_BURST2, Burst2Kind, FX_OWNER_OPTIONAL, "second burst"),
    FX_Kind(FX_PE_STAR, StarKind, FX_OWNER_PASSING, "guard's star"),
    FX_Kind(FX_PE_BURST3, Burst3Kind, FX_OWNER_OPTIONAL, "third burst"),
});

void PrecachePESpell()
{
    for (int i = 0; i < NUM_MODELS; i++)
        pespell_models[i] = FX_Model(PESpellModels[i]);
}

void FXPESpell(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte   kind = 0;
    vec3_t v = {0, 0, 0};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &kind, v);
    if (kind >= NUM_PE_EFFECTS) {
        fxi.Com_Printf("Unknown effect type (%d) for FXPESpell\n", kind);
        return;
    }
    FX_StartKind(clientEffectSpawners[type], kind, owner, flags, origin, v);
}
