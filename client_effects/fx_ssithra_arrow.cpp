// The ssithra's arrows: a plain arrow with an orange light and a power arrow
// with a red one, each shedding a trail of small pieces behind it, and the
// burst of pieces, light and sound where each strikes; the power arrow's
// burst also throws stone chunks. One dispatcher reads a kind byte from the
// stream: kinds outside the table are reported and make nothing, and an
// arrow is never made without the entity it rides.
#include "fx_ssithra_arrow.h"
#include "fx_local.h"
#include "qcommon/materials.h"

namespace {

constexpr uint32_t GLOW_FLAGS = RF_BLEND_EXTRA | RF_BLEND_ADD | RF_ALPHA | RF_LIGHT_FULL;
constexpr int      TRAIL_START = 32, TRAIL_LEAST = 9;

// The pieces of the trails and bursts; the arrow's own slot stays empty,
// for the arrow the server sends draws itself.
enum { PIECE_PLAIN, PIECE_POWER, ARROW_HEAD, NUM_MODELS };
model_s              *arrow_models[NUM_MODELS];
constexpr const char *ArrowModelNames[NUM_MODELS] = {"sprites/spells/spark_ind.sp2", "sprites/spells/spark_red.sp2",
                                                     nullptr};

struct arrow_s {
    float scale;
    bool  power;
    byte  light[4];
    float intensity;
};
constexpr arrow_s kArrows[] = {
    {1.0f, false, {255, 64, 32, 255}, 120},
    {1.5f, true, {255, 0, 0, 255}, 160},
};

struct boom_s {
    int         least, most;
    int         model;
    bool        glow;  // the power burst's pieces glow; the plain ones are tinted and see-through
    float       scale_lo, scale_hi;
    float       spread;
    const char *sound;
    byte        light[4];
    float       intensity;
};
constexpr boom_s kBooms[] = {
    {8, 12, PIECE_PLAIN, false, 0.8f, 1.6f, 64, "weapons/SsithraArrowImpact.wav", {255, 64, 32, 255}, 150},
    {12, 16, PIECE_POWER, true, 1.2f, 2.0f, 200, "weapons/FireballPowerImpact.wav", {255, 0, 0, 255}, 200},
};

constexpr byte PLAIN_TINT[4] = {75, 50, 100, 100};

void Tint(client_entity_s *e)
{
    for (int i = 0; i < 4; i++)
        e->r.color[i] = PLAIN_TINT[i];
}

// Every 20 ms after the first 100: pieces thrown back along the flight,
// fewer as the trail settles; the arrow turns about its length meanwhile.
int FXSsithraArrowTrailUpdate(client_entity_s *self, clentity_s *)
{
    self->update_period = 20;
    intptr_t &strength = self->effect_data[0];
    if (strength > TRAIL_LEAST)
        strength--;
    const bool power = self->flags & FXF_OPTION2;
    const int  count = GetScaledCount(irand(int(strength >> 3), int(strength >> 2)));
    vec3_t     back;
    VectorNormalize2(self->velocity, back);
    for (int i = 0; i < count; i++) {
        client_entity_s *p = ClientEntity_new(self->effect_id, 0, self->r.origin, nullptr, 1000);
        if (!p)
            break;
        if (power) {
            VectorRandomCopy(self->r.origin, p->r.origin, flrand(-8, 8));
            p->r.flags |= GLOW_FLAGS;
            p->r.model = &arrow_models[PIECE_POWER];
            p->r.scale = 0.25f + flrand(0, 0.05f);
            VectorScale(back, flrand(-100, -400), p->velocity);
        } else {
            VectorRandomCopy(self->r.origin, p->r.origin, flrand(-5, 5));
            p->r.flags |= RF_ALPHA;
            Tint(p);
            p->r.model = &arrow_models[PIECE_PLAIN];
            p->r.scale = 0.25f + flrand(-0.2f, 0.2f);
            VectorScale(back, flrand(-50, -400), p->velocity);
        }
        p->d_alpha = flrand(-1.5f, -2.0f);
        p->d_scale = flrand(-1.0f, -1.25f);
        p->radius = 20;
        AddEffect(nullptr, p);
    }
    self->r.angles[ROLL] += 10.0f;
    return 1;
}

void Arrow(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t velocity, int kind)
{
    const arrow_s   &arrow = kArrows[kind];
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags | FXF_FREE_MOVE), origin, nullptr, 100);
    if (!e)
        return;
    VectorCopy(velocity, e->velocity);
    vec3_t dir;
    VectorNormalize2(velocity, dir);
    AnglesFromDir(dir, e->r.angles);
    e->radius = 128;
    e->effect_data[0] = TRAIL_START;
    e->r.scale = arrow.scale;
    e->r.flags |= RF_LIGHT_PULSE;
    e->r.model = &arrow_models[ARROW_HEAD];
    e->r.skin_index = 0;
    if (arrow.power)
        e->flags |= FXF_OPTION2;
    e->dlight = CE_DLight_new(arrow.light, arrow.intensity, 0);
    e->update = FXSsithraArrowTrailUpdate;
    AddEffect(owner, e);
}

// Pieces flung from the point, the last one standing with the light and
// the sound.
void Boom(int type, int flags, const vec3_t origin, const vec3_t dir, int kind)
{
    const boom_s &boom = kBooms[kind];
    vec3_t        fling;
    VectorScale(dir, 32, fling);
    const int count = GetScaledCount(irand(boom.least, boom.most));
    for (int i = 0; i < count; i++) {
        const bool       last = i == count - 1;
        client_entity_s *p = ClientEntity_new(type, uint32_t(flags), origin, nullptr, last ? 500 : 1000);
        if (!p)
            break;
        p->r.model = &arrow_models[boom.model];
        if (boom.glow) {
            p->r.flags |= GLOW_FLAGS;
        } else {
            p->r.flags |= RF_ALPHA;
            Tint(p);
        }
        p->r.scale = flrand(boom.scale_lo, boom.scale_hi);
        p->d_scale = -2.0f;
        VectorRandomCopy(fling, p->velocity, boom.spread);
        if (boom.glow) {
            p->velocity[2] += 100;
            VectorSet(p->acceleration, 0, 0, -400);
        } else {
            VectorSet(p->acceleration, flrand(-200, 200), flrand(-200, 200), flrand(-40, -60));
        }
        p->d_alpha = -0.4f;
        p->radius = 20;
        p->r.frame = 0;
        if (last) {
            VectorClear(p->velocity);
            p->dlight = CE_DLight_new(boom.light, boom.intensity, 0);
            FX_PlaySound(boom.sound, p->r.origin, 1.0f, 1, -1, CHAN_WEAPON);
        }
        AddEffect(nullptr, p);
    }
    if (boom.glow) {
        const vec3_t up = {0, 0, 1}, box = {2, 2, 2};
        FXDebris_SpawnChunks(flags & ~(FXF_OPTION1 | FXF_OPTION2 | FXF_OPTION3), origin, 5, MAT_STONE, up, 80000, box,
                             1.0f, false);
    }
}

void ArrowKind(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t velocity)
{
    Arrow(owner, type, flags, origin, velocity, 0);
}
void PowerArrowKind(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t velocity)
{
    Arrow(owner, type, flags, origin, velocity, 1);
}
void BoomKind(clentity_s *, int type, int flags, const vec3_t origin, const vec3_t dir)
{
    Boom(type, flags, origin, dir, 0);
}
void PowerBoomKind(clentity_s *, int type, int flags, const vec3_t origin, const vec3_t dir)
{
    Boom(type, flags, origin, dir, 1);
}

}  // namespace

// An arrow in flight rides its entity's list, which it ends with.
constexpr std::array<fx_kind_row_s, NUM_SA_EFFECTS> SsithraArrowSubtypes = FX_KindsById<NUM_SA_EFFECTS>({
    FX_Kind(FX_SA_ARROW, ArrowKind, FX_OWNER_PASSING, "arrow"),
    FX_Kind(FX_SA_POWER_ARROW, PowerArrowKind, FX_OWNER_PASSING, "power arrow"),
    FX_Kind(FX_SA_BOOM, BoomKind, FX_OWNER_OPTIONAL, "impact"),
    FX_Kind(FX_SA_POWER_BOOM, PowerBoomKind, FX_OWNER_OPTIONAL, "power impact"),
});

void PrecacheSsithraArrow()
{
    for (int i = 0; i < NUM_MODELS; i++)
        arrow_models[i] = ArrowModelNames[i] ? FX_Model(ArrowModelNames[i]) : nullptr;
}

void FXSsithraArrow(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte   kind = 0;
    vec3_t v = {0, 0, 0};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &kind, v);
    if (kind >= NUM_SA_EFFECTS) {
        fxi.Com_Printf("Unknown effect type (%d) for FXSsithraArrow\n", kind);
        return;
    }
    FX_StartKind(clientEffectSpawners[type], kind, owner, flags, origin, v);
}
