// The tornado: the dropped ball that sparkles until the whirlwind starts,
// the whirlwind's widening spiral while its owner's whirl bit is set, and
// the burst when the ball goes.
#include "fx_tornado.h"
#include "fx_local.h"

namespace {

constexpr uint32_t ADDITIVE = RF_ALPHA | RF_BLEND_ADD | RF_BLEND_EXTRA;

enum { BALL, FIST, STREAK, HALO, NUM_TORN };
model_s *torn_models[NUM_TORN];

constexpr const char *TornModels[NUM_TORN] = {"Sprites/fx/haloblue.sp2", "Sprites/Spells/flyingfist.sp2",
                                              "sprites/fx/firestreak.sp2", "sprites/fx/halo.sp2"};

const byte white[4] = {255, 255, 255, 255};

// A missing owner counts as not whirling, so the ball keeps sparkling and the whirlwind takes its
// ending path.
bool Whirling(const clentity_s *owner) { return owner && (owner->current.effect_flags & EF_TORNADO); }

// A direction drawn from pitch and yaw ranges in degrees.
void RandomForward(float pitch_lo, float pitch_hi, vec3_t out)
{
    // AngleVectors takes degrees, and a pitch between 0 and 180 points down. The ball's range of
    // 180 to 360 thus gives the upper half, and the burst's 0 to 360 goes all round.
    const vec3_t angles = {flrand(pitch_lo, pitch_hi), flrand(0, 360), 0};
    AngleVectors(angles, out, nullptr, nullptr);
}

// Sparks that rise out of the entity and come to rest after a second.
void Sparkle(client_entity_s *self, int count, float pitch_lo, float pitch_hi, int life, float slowing,
             uint32_t extra_type)
{
    for (int i = 0; i < count; i++) {
        vec3_t f;
        RandomForward(pitch_lo, pitch_hi, f);
        client_particle_s *p = ClientParticle_new(uint32_t(irand(0, 1) ? 24 : 31) | extra_type, white, life);
        if (!p)
            break;
        VectorScale(f, 40, p->velocity);
        // The slowing sets when a spark stops: at 1.0 the ball's sparks lose their speed of 40 in
        // exactly their 1000 ms; at 0.7 the burst's would need 1.43 s and still move at about 8
        // when their 1150 ms end.
        VectorScale(f, -40 * slowing, p->acceleration);
        p->scale = 10;
        p->d_scale = -5;
        p->color[3] = 245;
        AddParticleToList(self, p);
    }
}

int BallSparkle(client_entity_s *self, clentity_s *owner)
{
    if (Whirling(owner)) {
        // An exact test, which relies on alpha falling in whole steps: from 1, one update brings
        // it to 0 and the next returns 0. A fractional step could jump past 0.
        if (self->alpha == 0)
            return 0;
        self->alpha -= 1.0f;
        return 1;
    }
    Sparkle(self, GetScaledCount(4), 180, 360, 1000, 1.0f, PFL_ADDITIVE);
    // The period given at creation, 60 ms, holds until the first shower; later ones come 150 ms
    // apart.
    self->update_period = 150;
    return 1;
}

int WhirlwindUpdate(client_entity_s *self, clentity_s *owner)
{
    if (!Whirling(owner)) {
        self->alpha -= 1.0f;
        return 1;
    }
    const float detail = fxcv.detail->value;
    const int   n = GetScaledCount(5);
    for (int i = 0; i < n; i++) {
        const bool         large = irand(0, 1) != 0;
        const byte         c[4] = {255, 255, 255, 192};
        client_particle_s *p = ClientParticle_new(uint32_t(large ? 31 : 24) | PFL_MOVE_CYL_Z | PFL_NEARFAR_CULL, c,
                                                  1750);
        if (!p)
            break;
        p->scale = large ? flrand(6, 8) : flrand(4, 5);
        // Detail 0, 1 and 2 give a growth of 2, 4 and 6. From alpha 192 the fade takes about 0.87
        // s at detail 0 and 1.07 s at 2, well inside the 1750 ms.
        p->d_scale = (detail + 1) * 2;
        if (detail == 0)
            p->d_alpha = -220;
        else if (detail == 1)
            p->d_alpha = -200;
        else if (detail > 1)
            p->d_alpha = -180;
        if (irand(0, 1)) {  // fades in, then out
            p->type |= PFL_PULSE_ALPHA;
            p->color[3] = 1;
            // Turns the fade into a rise at twice the rate, so it must follow the choice above:
            // -180 becomes 360, and alpha climbs from 1 to 255 in about 0.7 s.
            p->d_alpha = -2 * p->d_alpha;
        }
        VectorSet(p->origin, 8, flrand(0, 6.2831855f), 0);
        VectorClear(p->velocity);
        // Radius, angle and height, with no starting speed: after one second the particle is 48
        // out, 1.25 turns on and 60 to 70 up.
        VectorSet(p->acceleration, 80, 15.70796f, flrand(120, 140));
        AddParticleToList(self, p);
    }
    BallSparkle(self, owner);
    return 1;
}

}  // namespace

void PreCacheTorn()
{
    for (int i = 0; i < NUM_TORN; i++)
        torn_models[i] = FX_Model(TornModels[i]);
}

void FXTornadoBall(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    client_entity_s *ball = ClientEntity_new(type, uint32_t(flags) | CEF_THINK_IN_VIEW, origin, nullptr, 60);
    if (!ball)
        return;
    ball->radius = 50;
    ball->r.flags = ADDITIVE;
    ball->r.scale = 0.4f;
    ball->r.model = &torn_models[BALL];
    ball->update = BallSparkle;
    AddEffect(owner, ball);
}

void FXTornado(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    const float    detail = fxcv.detail->value;
    const int      period = detail == 0 ? 150 : detail == 1 ? 100 : 60;
    // The whirlwind is not tied to its owner's place, yet AddEffect still gets the owner, because
    // WhirlwindUpdate reads the whirl bit from it.
    const uint32_t f = uint32_t(flags & ~FXF_AT_OWNER) | FXF_FREE_MOVE | CEF_ADDITIVE_PARTS | CEF_NEEDS_OWNER |
                       CEF_NO_DRAW;
    client_entity_s *wind = ClientEntity_new(type, f, origin, nullptr, period);
    if (!wind)
        return;
    wind->radius = 50;
    wind->update = WhirlwindUpdate;
    wind->r.flags = ADDITIVE;
    if (detail >= 2) {
        byte c[4];
        FX_Colour(0xffff4444, c);
        wind->dlight = CE_DLight_new(c, 170, 0);
    }
    AddEffect(owner, wind);
}

void FXTornadoBallExplode(clentity_s *, int type, int flags, const vec3_t origin)
{
    // The holder must outlive what hangs on it: sparks of 1150 ms and points of 400 ms fit in its
    // 1400 ms.
    client_entity_s *holder = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW, origin, nullptr, 1400);
    if (!holder)
        return;
    holder->radius = 100;
    AddEffect(nullptr, holder);
    const int n = GetScaledCount(20);
    Sparkle(holder, n, 0, 360, 1150, 0.7f, 0);
    for (int i = 0; i < 3 * n; i++) {
        const byte         c = byte(irand(0, 255));
        const byte         colour[4] = {255, c, c, 255};
        client_particle_s *p = ClientParticle_new(PARTICLE_POINT, colour, 400);
        if (!p)
            break;
        const vec3_t angles = {flrand(0, 6.28f), flrand(0, 6.28f), flrand(0, 6.28f)};
        DirFromAngles(angles, p->origin);
        VectorScale(p->origin, flrand(40, 50), p->origin);
        VectorClear(p->velocity);
        VectorScale(p->origin, -15.1f, p->acceleration);  // falls into the centre
        AddParticleToList(holder, p);
    }
    client_entity_s *halo = ClientEntity_new(-1, uint32_t(flags), origin, nullptr, 250);
    if (!halo)
        return;
    halo->radius = 64;
    // Scale 1 less 4 a second reaches 0 at 250 ms, the halo's whole time.
    halo->r.scale = 1.0f;
    halo->d_alpha = -4.0f;
    halo->d_scale = -4.0f;
    halo->r.model = &torn_models[HALO];
    halo->r.flags |= ADDITIVE;
    halo->r.frame = 1;
    AddEffect(nullptr, halo);
}
