// The trial beast's footsteps: a ring of dust puffs kicked up where a foot
// lands. Its snort shows nothing.
#include "fx_tbeast.h"
#include "fx_local.h"

namespace {

constexpr uint32_t GLOW = RF_BLEND_EXTRA | RF_BLEND_ADD | RF_ALPHA;  // 0xc020
constexpr int      NUM_PUFFS = 8;

model_s *TBDustModel;

// Ends the puff by its fade and not by a clock: alpha starts at 0.5 and d_alpha is -1, and an
// update that finds alpha at or below 0 returns 0.
int FXTBDustPuffUpdate(client_entity_s *self, clentity_s *)
{
    self->flags &= ~CEF_DISAPPEARED;
    return self->alpha > 0;
}

void FXTBDustPuff(int type, int flags, const vec3_t origin, float yaw)
{
    client_entity_s *p = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 100);
    if (!p)
        return;
    p->radius = 1.0f;
    p->alpha = 0.5f;
    p->r.model = &TBDustModel;
    p->r.flags |= GLOW;
    p->update = FXTBDustPuffUpdate;
    const vec3_t angles = {0, yaw, 0};
    vec3_t       forward;
    AngleVectors(angles, forward, nullptr, nullptr);
    VectorScale(forward, flrand(30, 100), p->velocity);
    // Set after VectorScale, which writes all three components; yaw alone gives a level direction,
    // so the rise has to come from here. The pull below is tied to it: a rise of 50 gets -61.5 and
    // would stop after about 0.8 s, whatever speed was drawn.
    p->velocity[2] = flrand(25, 75);
    p->acceleration[2] = p->velocity[2] * -1.23f;
    p->r.scale = flrand(0.15f, 0.3f);
    p->d_scale = 0.75f;
    p->d_alpha = -1.0f;
    AddEffect(nullptr, p);
}

void DustKind(clentity_s *, int type, int flags, const vec3_t origin, const vec3_t)
{
    // The step is drawn anew for each puff, so the ring is uneven: puff 0 goes to yaw 0, puff 4
    // anywhere from 120 to 240.
    for (int i = 0; i < NUM_PUFFS; i++)
        FXTBDustPuff(type, flags, origin, flrand(30, 60) * float(i));
}

}  // namespace

// The snort shows nothing.
constexpr std::array<fx_kind_row_s, NUM_TB_EFFECTS> TBSubtypes = FX_KindsById<NUM_TB_EFFECTS>({
    FX_Kind(FX_TB_DUST, DustKind, FX_OWNER_OPTIONAL, "dust"),
    FX_Kind(FX_TB_SNORT, nullptr, FX_OWNER_OPTIONAL, "snort"),
});

void PreCacheTB() { TBDustModel = FX_Model("sprites/fx/tbdust.sp2"); }

void FXTBEffects(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte   sub = 0;
    vec3_t unused = {0, 0, 0};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &sub, unused);
    if (sub >= NUM_TB_EFFECTS)
        return;  // read whole, and nothing to show or say
    FX_StartKind(clientEffectSpawners[type], sub, owner, flags, origin, unused);
}
