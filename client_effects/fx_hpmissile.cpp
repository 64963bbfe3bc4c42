// The high priestess's missiles. Only their warp flash is here so far: the
// mork's tracking missile opens with it too.
#include "fx_local.h"

namespace {

constexpr uint32_t GLOW_LIT = RF_BLEND_EXTRA | RF_BLEND_ADD | RF_ALPHA | RF_LIGHT_FULL;

model_s *hp_halo;

}  // namespace

void PreCacheHPMissile() { hp_halo = FX_Model("sprites/fx/hp_halo.sp2"); }

// A small blue flash that swells and fades over two seconds.
void FXHPMissileCreateWarp(clentity_s *, int type, int flags, const vec3_t origin)
{
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | FXF_FREE_MOVE, origin, nullptr, 2000);
    e->radius = 500;
    e->r.scale = 0.1f;
    e->d_scale = 2.0f;
    e->d_alpha = -2.0f;
    e->r.model = &hp_halo;
    const byte colour[4] = {85, 85, 255, 255};
    memcpy(e->r.color, colour, 4);
    e->r.flags |= GLOW_LIT;
    AddEffect(nullptr, e);
}
