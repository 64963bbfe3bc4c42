// The flying fist: a fireball that sheds flame puffs as it flies, plain or
// powered, and its burst where it strikes. The server stops sending the
// fist's own entity after its first frame, so the ball flies on by its own
// velocity on the fist's list until the entity is freed.
#include "fx_fist.h"
#include "fx_local.h"
#include "qcommon/materials.h"

#include <cmath>

namespace {

constexpr uint32_t GLOWING = RF_ALPHA | RF_BLEND_ADD | RF_BLEND_EXTRA | RF_LIGHT_FULL;

enum { FIST_PUFF, RED_PUFF, FIREBALL, NUM_FIST };
model_s *fist_models[NUM_FIST];

constexpr const char *FistModels[NUM_FIST] = {"Sprites/Spells/flyingfist.sp2", "Sprites/Spells/spellhands_red.sp2",
                                              "models/spells/meteorbarrier/tris.fm"};

// Drives how many puffs an update sheds: FXFlyingFist starts it at 32 and FistTrailUpdate counts
// it down to 9, where it stays.
intptr_t &Strength(client_entity_s *e) { return e->effect_data[11]; }

// Sheds a batch of puffs behind the ball and thins the trail with age. The first update lowers the
// strength to 31 and draws from 31/8 to 31/4, so 3 to 7 puffs before scaling; once the strength
// rests at 9 the draw is 1 or 2. It returns 1 on every path, so the ball does not end itself here.
int FistTrailUpdate(client_entity_s *self, clentity_s *)
{
    // The fist is created with a period of 100; this line makes the later updates come every 20.
    self->update_period = 20;
    if (Strength(self) > 9)
        Strength(self)--;
    const int  s = int(Strength(self));
    int        n = GetScaledCount(irand(s / 8, s / 4));
    const bool small = (self->flags & FXF_OPTION3) != 0, powered = (self->flags & FXF_OPTION2) != 0;
    // The cast drops the fraction, so a small fist's batch of 7 becomes 3 and a batch of 1 sheds
    // nothing.
    if (small)
        n = int(float(n) * 0.5f);

    vec3_t dir;
    VectorCopy(self->velocity, dir);
    VectorNormalize(dir);
    const float base = small ? 0.15f : 0.25f;
    for (int i = 0; i < n; i++) {
        client_entity_s *puff = ClientEntity_new(FX_FLYING_FIST, 0, self->r.origin, nullptr, 1000);
        if (!puff)
            break;
        puff->r.flags |= GLOWING;
        float j, bound;
        if (powered) {
            puff->r.model = &fist_models[RED_PUFF];
            puff->r.scale = (base + flrand(0, 0.05f)) * 3;
            j = flrand(-8, 8);
            bound = -100;
        } else {
            puff->r.model = &fist_models[FIST_PUFF];
            puff->r.scale = base + flrand(0, 0.05f);
            j = flrand(-5, 5);
            bound = -50;
        }
        // One j is drawn per puff and then bounds all three axes, so many puffs stay near the
        // centre of the ball. It may be negative, which only turns the range round.
        for (int k = 0; k < 3; k++)
            puff->r.origin[k] += flrand(-j, j);
        // Both bounds are negative, so the puff is thrown back against the flight: at 50 to 400
        // for a plain fist, 100 to 400 for a powered one, and half of that when small.
        VectorScale(dir, flrand(bound, -400) * (small ? 0.5f : 1.0f), puff->velocity);
        puff->d_alpha = flrand(-1.5f, -2.0f);
        puff->d_scale = flrand(-1.0f, -1.25f);
        puff->radius = 20;
        AddEffect(nullptr, puff);
    }
    return 1;
}

}  // namespace

// Entities keep the address of a slot in fist_models, not the handle in it, so a slot filled again
// here also serves the entities that already point at it.
void PreCacheFist()
{
    for (int i = 0; i < NUM_FIST; i++)
        fist_models[i] = FX_Model(FistModels[i]);
}

void FXFlyingFist(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t dir = {0, 0, 0};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, dir);
    const float speed = (flags & FXF_OPTION1) ? 500.0f : 1000.0f;

    // The caller's flags go into the entity because FistTrailUpdate reads the powered and small
    // options from there.
    client_entity_s *fist = ClientEntity_new(type, uint32_t(flags) | FXF_FREE_MOVE, origin, nullptr, 100);
    if (!fist)
        return;
    uint32_t colour;
    float    intensity;
    if (flags & FXF_OPTION2) {
        fist->r.model = &fist_models[FIREBALL];
        fist->r.skin_index = 1;
        fist->r.scale = (flags & FXF_OPTION3) ? 1.0f : 1.5f;
        colour = 0xff0000ff;
        intensity = 160;
    } else {
        fist->flags |= CEF_NO_DRAW;  // only its trail shows
        colour = 0xff2040ff;
        intensity = 120;
    }
    VectorScale(dir, speed, fist->velocity);
    AnglesFromDir(dir, fist->r.angles);
    fist->radius = 128;
    byte c[4];
    FX_Colour(colour, c);
    // The rate of 0 keeps the light steady in flight; the burst gives its light -50 instead.
    fist->dlight = CE_DLight_new(c, intensity, 0);
    fist->update = FistTrailUpdate;
    Strength(fist) = 32;
    AddEffect(owner, fist);
}

void FXFlyingFistExplode(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t normal = {0, 0, 1};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, normal);
    if (flags & FXF_OPTION1) {
        vec3_t at;
        VectorCopy(origin, at);
        FXClientScorchmark(at, normal);
    }
    vec3_t n;
    VectorScale(normal, 32, n);
    const bool powered = (flags & FXF_OPTION2) != 0, small = (flags & FXF_OPTION3) != 0;
    const int  count = powered ? GetScaledCount(irand(12, 16)) : GetScaledCount(irand(8, 12));
    byte       colour[4];
    FX_Colour(powered ? 0xff0000ff : 0xff2040ff, colour);
    const float intensity = powered ? (small ? 160.0f : 200.0f) : (small ? 120.0f : 150.0f);

    // The light and the sound hang on the last puff, so a burst cut short by a failed allocation
    // has neither.
    for (int i = 0; i < count; i++) {
        const bool       last = i == count - 1;
        client_entity_s *puff = ClientEntity_new(type, uint32_t(flags), origin, nullptr, last ? 500 : 1000);
        if (!puff)
            break;
        puff->r.model = &fist_models[RED_PUFF];
        puff->r.frame = 0;
        puff->r.flags |= GLOWING;
        puff->d_scale = -2.0f;
        puff->d_alpha = -0.4f;
        puff->radius = 20;
        if (powered) {
            puff->r.scale = small ? flrand(0.8f, 1.4f) : flrand(1.2f, 2.0f);
            VectorRandomCopy(n, puff->velocity, small ? 60.0f : 200.0f);
            puff->velocity[2] += 100;
            puff->acceleration[2] = -400;
        } else {
            puff->r.scale = small ? flrand(0.5f, 1.0f) : flrand(0.8f, 1.6f);
            VectorRandomCopy(n, puff->velocity, small ? 32.0f : 64.0f);
            VectorSet(puff->acceleration, flrand(-200, 200), flrand(-200, 200), flrand(-40, -60));
        }
        if (last) {
            // The last stays at the impact with the light and the sound.
            FX_PlaySound(powered ? "weapons/FireballPowerImpact.wav" : "weapons/FlyingFistImpact.wav", puff->r.origin,
                         small ? 0.75f : 1.0f, 1, -1, CHAN_WEAPON);
            puff->dlight = CE_DLight_new(colour, intensity, -50);
            VectorClear(puff->velocity);
        }
        AddEffect(nullptr, puff);
    }
    if (powered) {
        const vec3_t up = {0, 0, 1}, box = {2, 2, 2};
        // The option bits have this effect's own meanings, so they are taken off before the flags
        // go to the debris code.
        FXDebris_SpawnChunks(flags & ~(FXF_OPTION1 | FXF_OPTION2 | FXF_OPTION3), origin, 5, MAT_STONE, up, 80000, box,
                             small ? 0.5f : 1.0f, false);
    }
}
