// The gkrokon's spoo: a stream of blobs that falls from its owner for as
// long as the owner lasts, and the splash of blobs where spoo lands.
#include "fx_spoo.h"
#include "fx_local.h"

namespace {

// Two spawners feed one kind of sprite blob. The stream hangs an undrawn holder on its owner, and
// the holder's update drops a fresh batch on each run, while the splash throws its whole batch at
// once and keeps no holder. Both point into the sprite slots that the precache fills, so it has to
// run first.
constexpr uint32_t SOLID_LIT = RF_ALPHA | RF_LIGHT_FULL;  // 0x0028

model_s *SpooModels[2];

// Reads the owner's position on each run, so the stream follows a moving owner. It returns 1 on
// every path, even when a blob can't be made, so it never ends the holder itself.
int FXSpooUpdate(client_entity_s *self, clentity_s *owner)
{
    // The holder is hidden and tied to its owner; the blobs must be drawn and are added without
    // one.
    const uint32_t flags = self->flags & ~(CEF_NO_DRAW | uint32_t(FXF_AT_OWNER));
    for (int i = 0, n = GetScaledCount(8); i < n; i++) {
        client_entity_s *b = ClientEntity_new(FX_SPOO, flags, owner->lerp_origin, nullptr, 1000);
        if (!b)
            break;
        b->r.model = &SpooModels[irand(0, 1)];
        for (float &c : b->r.origin)
            c += flrand(-3, 3);
        VectorSet(b->velocity, flrand(-64, 64), flrand(-64, 64), -64);
        b->r.scale = 0.65f;
        b->alpha = 1.0f;
        b->r.flags |= SOLID_LIT;
        b->d_scale = flrand(-4, -3.5f);
        b->d_alpha = -2.0f;
        b->radius = 20;
        AddEffect(nullptr, b);
    }
    return 1;
}

}  // namespace

void PreCacheSpoo()
{
    SpooModels[0] = FX_Model("sprites/fx/spoo.sp2");
    SpooModels[1] = FX_Model("sprites/fx/spoo2.sp2");
}

void FXSpoo(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    client_entity_s *holder = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW, origin, nullptr, 20);
    if (!holder)
        return;
    holder->update = FXSpooUpdate;
    AddEffect(owner, holder);
    // Run once by hand so that the first blobs don't wait out the holder's 20 ms period.
    FXSpooUpdate(holder, owner);
}

void FXSpooSplat(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t dir = {0, 0, 1};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, dir);
    for (int i = 0, n = GetScaledCount(16); i < n; i++) {
        client_entity_s *b = ClientEntity_new(FX_SPOO, 0, origin, nullptr, 1000);
        if (!b)
            break;
        b->r.model = &SpooModels[irand(0, 1)];
        VectorRandomCopy(dir, b->velocity, 16);
        VectorNormalize(b->velocity);
        // The vector was just normalised, so the speed is exactly the 100 to 200 drawn here.
        VectorScale(b->velocity, flrand(100, 200), b->velocity);
        VectorSet(b->acceleration, 0, 0, -128);
        b->r.scale = flrand(0.75f, 1.0f);
        b->alpha = 1.0f;
        b->r.flags |= RF_ALPHA;
        b->r.frame = 0;
        b->d_scale = flrand(-1.25f, -1.0f);
        b->d_alpha = flrand(-1.0f, -0.5f);
        b->radius = 20;
        AddEffect(nullptr, b);
    }
}
