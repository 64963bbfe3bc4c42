// The two companions that circle the player while a power lasts: the tome of
// power's blue book and the torch's white light. Each reads one bit of its
// owner's effects word; once the game clears it, the companion spirals into
// the player, fading, and goes.
#include "fx_tome.h"
#include "fx_local.h"

#include <cmath>

namespace {

constexpr uint32_t GLOWING = RF_ALPHA | RF_BLEND_ADD | RF_BLEND_EXTRA | RF_LIGHT_FULL;
constexpr int      TOME_HOMING = 30, TORCH_HOMING = 50;  // updates of 100 ms

enum { HALO, BOOK, NUM_TORCH };
model_s *torch_models[NUM_TORCH];

constexpr const char *TorchModels[NUM_TORCH] = {"sprites/lens/halo1.sp2", "models/Spells/book/tris.fm"};

intptr_t &Countdown(client_entity_s *e) { return e->effect_data[11]; }

bool Has(const clentity_s *owner, unsigned bit) { return owner && (owner->current.effect_flags & bit); }

// Places the companion on its circle about the owner and turns it.
void Circle(client_entity_s *self, const clentity_s *owner, float radius, float height)
{
    const float  now = float(CL().time);
    const float  a = now * 0.0025f;
    const vec3_t at = {std::cos(a) * radius, std::sin(a) * radius, height};
    if (owner)
        VectorAdd(owner->lerp_origin, at, self->r.origin);
    VectorCopy(self->r.origin, self->origin);
    self->r.angles[YAW] += (now - WordF(self, 7)) * 0.004f;
    SetWordF(self, 7, now);
}

float TomeHeight() { return std::sin(float(CL().time) * 0.0015f) * 12 + 15; }
float TorchHeight() { return std::sin(float(CL().time) * 0.0015f) * 16 + 25; }

void FXROTTomeAddToView(client_entity_s *self, clentity_s *owner) { Circle(self, owner, 20, TomeHeight()); }

void FXHomeTomeAddToView(client_entity_s *self, clentity_s *owner)
{
    const float k = float(Countdown(self));
    Circle(self, owner, k * 0.6666667f, k * TomeHeight() * 0.0333333f);
}

void FXROTTorchAddToView(client_entity_s *self, clentity_s *owner) { Circle(self, owner, 38, TorchHeight()); }

void FXHomeTorchAddToView(client_entity_s *self, clentity_s *owner)
{
    const float k = float(Countdown(self));
    Circle(self, owner, k * 0.76f, k * TorchHeight() * 0.02f);
}

int FXTomeThink(client_entity_s *self, clentity_s *owner)
{
    // Once homing, the book goes even if the power comes back.
    if (Countdown(self) != 0)
        return --Countdown(self) != 0;
    if (self->dlight)
        self->dlight->intensity = std::cos(float(CL().time) * 0.01f) * 20 + 150;
    if (Has(owner, EF_POWERUP))
        return 1;
    self->d_alpha = -0.18f;
    self->add_to_view = FXHomeTomeAddToView;
    Countdown(self) = TOME_HOMING;
    return 1;
}

int TorchThink(client_entity_s *self, clentity_s *owner)
{
    // The light pauses where it is while the power is back.
    if (Has(owner, EF_LIGHT))
        return 1;
    if (Countdown(self) != 0) {
        if (--Countdown(self) == 0)
            return 0;
        if (self->dlight)
            self->dlight->intensity -= 5;
        return 1;
    }
    self->d_alpha = -0.18f;
    self->add_to_view = FXHomeTorchAddToView;
    Countdown(self) = TORCH_HOMING;
    return 1;
}

}  // namespace

void PreCacheTorch()
{
    for (int i = 0; i < NUM_TORCH; i++)
        torch_models[i] = FX_Model(TorchModels[i]);
}

void FXTomeOfPower(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    client_entity_s *tome = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 100);
    if (!tome)
        return;
    tome->r.scale = 0.55f;
    tome->radius = 128;
    tome->r.model = &torch_models[BOOK];
    tome->r.flags |= GLOWING;
    tome->flags |= CEF_ABSOLUTE_PARTS | CEF_ADDITIVE_PARTS;
    FX_Colour(0xe5ff2020, tome->color);
    tome->dlight = CE_DLight_new(tome->color, 150, 0);
    Countdown(tome) = 0;
    SetWordF(tome, 7, float(CL().time));
    tome->update = FXTomeThink;
    tome->add_to_view = FXROTTomeAddToView;
    AddEffect(owner, tome);
}

void FXplayertorch(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    client_entity_s *torch = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 100);
    if (!torch)
        return;
    torch->r.scale = 0.35f;
    torch->r.model = &torch_models[HALO];
    torch->r.flags |= GLOWING;
    FX_Colour(0x00ffffff, torch->color);
    torch->dlight = CE_DLight_new(torch->color, 250, 0);
    torch->update = TorchThink;
    torch->add_to_view = FXROTTorchAddToView;
    SetWordF(torch, 7, float(CL().time));
    torch->alpha = 0.7f;
    torch->d_alpha = 0;
    AddEffect(owner, torch);
}
