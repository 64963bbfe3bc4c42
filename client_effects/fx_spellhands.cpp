// Three small player effects: the trails of light that follow the hands
// while a spell is cast, the puff of coloured sparks and fading light of a
// spell change, and the ring of repulsion's expanding ring of blue pieces.
// The change's kind byte comes from the stream; any value outside the table
// looks like kind 0.
#include "fx_spellhands.h"
#include "fx_local.h"
#include "qcommon/references.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Draws a cast's hand trails by remembering each hand's last position and filling the gap to the
// new one with particles on each update. The spell change makes all its sparks at once and leaves
// an update function to dim its light, while the blue ring is a set of free entities sent out in a
// circle that need no update. Hand trails depend on the owner's reference points and wait while
// those are not valid. PreCacheBluering fills the model slot whose address the ring pieces hold.
constexpr uint32_t RING_FLAGS = RF_ALPHA | RF_LIGHT_FULL | RF_BLEND_ADD | RF_BLEND_EXTRA;

model_s *bluering_model;

const byte white[4] = {255, 255, 255, 255};

intptr_t &ColourKind(client_entity_s *e) { return e->effect_data[11]; }

struct change_look_s {
    byte     colour[4];
    uint32_t sprite;
};
// By kind: 0 (and any unknown), the five spells, then the two arrows.
constexpr change_look_s ChangeLooks[8] = {
    {{255, 255, 255, 128}, 24}, {{255, 0, 0, 255}, 32},   {{128, 0, 255, 255}, 52}, {{0, 0, 255, 255}, 31},
    {{0, 255, 0, 255}, 33},     {{255, 128, 0, 255}, 34}, {{255, 0, 0, 255}, 32},   {{255, 255, 0, 255}, 29},
};

constexpr uint32_t HandSprites[4] = {32, 31, 52, 52};

int SpellHandsUpdate(client_entity_s *self, clentity_s *owner)
{
    if (HandEffectEnded(self, owner))
        return 1;
    if (!RefPointsValid(owner))
        return 1;
    const auto &refs = *static_cast<const LERPedReferences_s *>(owner->reference_info);
    vec3_t      previous;
    VectorCopy(self->origin, previous);
    VectorCopy(refs.references[self->ref_point].origin, self->origin);
    const float updates = WordF(self, 6) + 1;
    SetWordF(self, 6, updates);
    // The first update has no previous point to draw from.
    if (updates < 2)
        return 1;

    // Both points are stored unturned and turned here by the same current angles, so a player who
    // merely turns round leaves no streak; only the hand's movement against the body does.
    matrix3_t m;
    vec3_t    a, b, step;
    Matrix3FromAngles(owner->lerp_angles, m);
    Matrix3MultByVec3(m, previous, a);
    Matrix3MultByVec3(m, self->origin, b);
    const int n = GetScaledCount(4);
    VectorSubtract(b, a, step);
    VectorScale(step, 1.0f / float(n), step);
    const uint32_t sprite = HandSprites[ColourKind(self) & 3];
    for (int i = 0; i < n; i++) {
        client_particle_s *p = ClientParticle_new(sprite, white, 400);
        if (!p)
            break;
        // The steps start at the old point and stop one short of the new one, where the next
        // update begins. With n at 4 they fall at 0, 1/4, 1/2 and 3/4 of the way.
        VectorMA(a, float(i), step, p->origin);
        p->scale = 8.0f;
        p->acceleration[2] = 0;
        VectorSet(p->velocity, flrand(-8, 8), flrand(-8, 8), flrand(-8, 8));
        AddParticleToList(self, p);
    }
    return 1;
}

int FXSpellChangeLightThink(client_entity_s *self, clentity_s *)
{
    const int age = CL().time - self->start_time;
    if (age > 1000)
        return 0;
    // The intensity falls in a straight line, from 180 at 100 ms to 0 at 1000 ms. The effect may
    // have no light, hence the test.
    if (self->dlight)
        self->dlight->intensity = float(1000 - age) * 0.2f;
    return 1;
}

}  // namespace

void PreCacheHands() {}

void PreCacheBluering() { bluering_model = FX_Model("sprites/spells/bluering.sp2"); }

void FXSpellHands(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte duration = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &duration);
    const int  tenths = int(int8_t(duration));
    const int  period = fxcv.detail->value >= 1 ? 50 : 75;
    const bool both = flags & FXF_OPTION1;
    // Hand 1 is used alone unless the option asks for both, in which case the loop starts at 0.
    // Each hand gets its own entity, since each must remember its own last point.
    for (int hand = both ? 0 : 1; hand <= 1; hand++) {
        client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | CEF_ADDITIVE_PARTS, origin, nullptr,
                                              period);
        if (!e)
            break;
        e->update = SpellHandsUpdate;
        e->add_to_view = LinkedEntityUpdatePlacement;
        // The top two bits of the flag byte give 0 to 3; 0x80, for example, gives 2 and so sprite
        // 52.
        ColourKind(e) = (flags & 0xc0) >> 6;
        HandEffectSetEnd(e, tenths);
        SetWordF(e, 6, 0);
        e->ref_point = short(hand);
        AddEffect(owner, e);
    }
}

void FXSpellChange(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t dir = {0, 0, 0};
    byte   kind = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, dir, &kind);
    const change_look_s &look = ChangeLooks[kind < 8 ? kind : 0];

    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | CEF_ADDITIVE_PARTS | FXF_AT_OWNER,
                                          origin, nullptr, 100);
    if (!e)
        return;
    e->dlight = CE_DLight_new(look.colour, 150, 0);
    e->radius = 32;
    e->start_time = CL().time;
    e->update = FXSpellChangeLightThink;
    for (int i = 0; i < 12; i++) {
        client_particle_s *p = ClientParticle_new(look.sprite, white, 500);
        if (!p)
            break;
        VectorSet(p->velocity, flrand(-32, 32), flrand(-32, 32), flrand(16, 64));
        // The sparks are pushed 32 against dir, on top of their random spread and rise.
        VectorMA(p->velocity, -32, dir, p->velocity);
        p->scale = 6.0f;
        p->d_scale = -2.0f;
        AddParticleToList(e, p);
    }
    AddEffect(owner, e);
}

void FXBlueRing(clentity_s *, int type, int flags, const vec3_t origin)
{
    int n = GetScaledCount(20);
    // The count is held between 8 and 20, so the circle keeps its shape at low counts; 8 pieces
    // stand 45 degrees apart.
    n = n > 20 ? 20 : n <= 7 ? 8 : n;
    for (int k = 0; k < n; k++) {
        const float      a = float(k) * 2 * float(M_PI) / float(n);
        client_entity_s *e = ClientEntity_new(type, uint32_t(flags) & ~FXF_AT_OWNER, origin, nullptr, 500);
        if (!e)
            break;
        e->r.scale = 0.1f;
        e->d_scale = 6.0f;
        e->r.model = &bluering_model;
        e->r.flags = RING_FLAGS;
        // At 450 a second each piece gets 225 units away in its 500 ms, while its scale grows from
        // 0.1 to 3.1.
        VectorSet(e->velocity, std::cos(a) * 450, std::sin(a) * 450, 0);
        e->radius = 20;
        e->d_alpha = -2.0f;
        AddEffect(nullptr, e);
    }
    FX_PlaySound("weapons/Spell Blue Ring.wav", origin, 1.0f, 1);
}
