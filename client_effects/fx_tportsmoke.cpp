// The assassin's teleport: a puff of smoke that bursts out and slows to a
// stop, thicker at higher detail.
#include "fx_tportsmoke.h"
#include "fx_local.h"

namespace {

constexpr int SMOKE_LIFE = 1650;  // ms, the holder and so every puff in it

struct smoke_detail_s {
    int   count_lo, count_hi;
    int   duration;  // ms
    float scale_lo, scale_hi;
};

// By "r_detail": exactly 1, other values below 2, and 2 or more.
constexpr smoke_detail_s kMiddle = {10, 20, 1500, 50, 60};
constexpr smoke_detail_s kLow = {8, 13, 1300, 30, 45};
constexpr smoke_detail_s kHigh = {20, 30, 1600, 60, 70};

const smoke_detail_s &ForDetail(float detail)
{
    if (detail == 1.0f)
        return kMiddle;
    return detail < 2.0f ? kLow : kHigh;
}

}  // namespace

void FXTPortSmoke(clentity_s *, int type, int flags, const vec3_t origin)
{
    client_entity_s *holder = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW, origin, nullptr, SMOKE_LIFE);
    if (!holder)
        return;
    holder->radius = 10;
    holder->r.color[3] = 128;
    AddEffect(nullptr, holder);

    const smoke_detail_s &d = ForDetail(fxcv.detail->value);
    FX_PlaySound("monsters/assassin/smoke.wav", origin, 1.0f, 1, -1, CHAN_WEAPON);
    for (int i = 0, n = irand(d.count_lo, d.count_hi); i < n; i++) {
        client_particle_s *p = ClientParticle_new(PFL_NEARFAR_CULL | 36, holder->r.color, d.duration);
        if (!p)
            break;
        VectorSet(p->velocity, flrand(-100, 100), flrand(-100, 100), flrand(50, 250));
        VectorScale(p->velocity, -1.23f, p->acceleration);
        p->scale = flrand(d.scale_lo, d.scale_hi);
        p->d_scale = -20.0f;
        p->d_alpha = -77.0f;
        AddParticleToList(holder, p);
    }
}
