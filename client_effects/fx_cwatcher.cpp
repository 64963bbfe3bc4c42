// The celestial watcher's effects: the glow of its projectile, the burst
// where one strikes, its beam with the halo and sparks at the caster, and
// its flash. The sub-type byte comes from the server; the glow, the beam and
// the flash follow their owner and are never made without one.
#include "fx_cwatcher.h"
#include "fx_local.h"

namespace {

// Each set drops one bit from the one above: without RF_LIGHT_FULL 0xc028 becomes 0xc020, and
// without RF_BLEND_EXTRA that becomes 0x4020.
constexpr uint32_t GLOW_LIT = RF_BLEND_EXTRA | RF_BLEND_ADD | RF_ALPHA | RF_LIGHT_FULL;  // 0xc028
constexpr uint32_t GLOW = RF_BLEND_EXTRA | RF_BLEND_ADD | RF_ALPHA;                      // 0xc020
constexpr uint32_t ADD = RF_BLEND_ADD | RF_ALPHA;                                        // 0x4020
constexpr int      BEAM_LIFE = 3100;                                                     // ms

// These values index both CWModels and CWModelNames, so the three must keep the same order.
// NUM_CW_MODELS stays last because it sizes both arrays and ends the precache loop.
enum { BEAM, HALO, SPARK, UNUSED_SPARK, GLOW_BALL, STREAK, UNUSED_IND_SPARK, NUM_CW_MODELS };
// Entities keep the address of a slot here, not the model pointer in it, so a later precache that
// refills the slot also reaches entities already alive.
model_s *CWModels[NUM_CW_MODELS];

constexpr const char *CWModelNames[NUM_CW_MODELS] = {
    "sprites/fx/segment_trail_wt.sp2", "sprites/fx/halo.sp2",
    "sprites/fx/bluestreak.sp2",       "sprites/fx/spark.sp2",
    "sprites/spells/halo_ind.sp2",     "Sprites/spells/indigostreak.sp2",
    "Sprites/spells/spark_ind.sp2",
};

const byte white[4] = {255, 255, 255, 255};
const byte purple[4] = {160, 70, 240, 255};

// The beam uses this slot and the next one together, so their indexes must stay different. The
// halo uses the end time alone.
intptr_t &EndTime(client_entity_s *e) { return e->effect_data[0]; }
intptr_t &WeldCount(client_entity_s *e) { return e->effect_data[1]; }

// Puts a line sprite's start in prev_origin and spreads its end over end_x, prev_weight and end_z,
// where prev_weight holds the y value. The width at the end is copied from r.scale, so the caller
// must set the scale first: the beam sets 16 and gets 16 at both ends.
void SetLine(client_entity_s *e, const vec3_t start, const vec3_t end)
{
    e->r.root_joint = SPRITE_LINE;
    VectorCopy(start, e->r.prev_origin);
    e->r.end_x = end[0], e->r.prev_weight = end[1], e->r.end_z = end[2];
    e->r.end_scale = e->r.scale;
}

// A streak that flies out along its far end, its near end standing.
client_entity_s *Streak(int type, int flags, const vec3_t at, int slot, float scale, const vec3_t toward, float spread)
{
    client_entity_s *s = ClientEntity_new(type, uint32_t(flags) | FXF_FREE_MOVE | CEF_END_MOVES, at, nullptr, 1000);
    if (!s)
        return nullptr;
    s->radius = 400;
    s->r.model = &CWModels[slot];
    s->r.flags |= GLOW;
    s->r.scale = scale;
    s->alpha = 0.75f;
    s->d_alpha = -2.5f;
    // velocity2 first serves as the scattered direction that places the far end 16 to 32 lengths
    // out, and is turned into a speed of 50 to 100 afterwards. Scaling it before VectorMA would
    // stretch the streak by that factor as well.
    VectorRandomCopy(toward, s->velocity2, spread);
    vec3_t end;
    VectorMA(s->origin, flrand(16, 32), s->velocity2, end);
    SetLine(s, s->origin, end);
    VectorClear(s->velocity);
    VectorScale(s->velocity2, flrand(50, 100), s->velocity2);
    return s;
}

int FXCWGlowFlickerUpdate(client_entity_s *self, clentity_s *)
{
    self->r.scale = flrand(0.3f, 0.5f);
    return 1;
}

// Ends the beam by returning 0 once the clock has passed its end time, and until then redraws the
// width between 14 and 16. The end width keeps the 16 that SetLine stored.
int FXCWBeamUpdate(client_entity_s *self, clentity_s *)
{
    if (CL().time > EndTime(self))
        return 0;
    self->r.scale = flrand(14, 16);
    return 1;
}

int FXCWHaloUpdate(client_entity_s *self, clentity_s *)
{
    if (CL().time > EndTime(self))
        return 0;
    self->r.scale = flrand(1.5f, 2.0f);
    return 1;
}

// Each view pass the beam ends at its caster, throws sparks up from there
// and welds audibly every eighth pass.
void FXCWBeamPlace(client_entity_s *self, clentity_s *owner)
{
    // The placement has to run first, because the next line copies r.origin into the beam's end.
    // The other end stays in prev_origin, where Beam put it through SetLine.
    LinkedEntityUpdatePlacement(self, owner);
    self->r.end_x = self->r.origin[0], self->r.prev_weight = self->r.origin[1], self->r.end_z = self->r.origin[2];
    const vec3_t up = {0, 0, 1};
    for (int i = 0, n = GetScaledCount(2); i < n; i++) {
        client_entity_s *s = Streak(FX_CWATCHER_EFFECTS, 0, self->r.origin, SPARK, flrand(1.5f, 2.5f), up, 1.0f);
        if (!s)
            break;
        s->d_scale = -2.5f;
        s->r.origin[0] += float(irand(-2, 2));
        s->r.origin[1] += float(irand(-2, 2));
        AddEffect(nullptr, s);
    }
    // The test sees the count before it is raised, so passes one to seven read 0 to 6 and the
    // eighth reads 7, plays the sound and starts again from 0.
    if (WeldCount(self)++ == 7) {
        FX_PlaySound("monsters/elflord/weld.wav", self->r.origin, 0.5f, 2);
        WeldCount(self) = 0;
    }
}

void ProjectileGlow(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    // The first pass makes a steady outer glow at scale 0.8, the second a smaller one that
    // flickers between 0.3 and 0.5 and carries the light, so a projectile has one light. If the
    // second can't be made, the outer glow stays alone and unlit.
    for (int inner = 0; inner < 2; inner++) {
        client_entity_s *g = ClientEntity_new(type, uint32_t(flags) | FXF_FREE_MOVE, origin, nullptr, 17);
        if (!g)
            break;
        g->radius = 400;
        g->add_to_view = LinkedEntityUpdatePlacement;
        g->d_alpha = 0;
        g->r.model = &CWModels[GLOW_BALL];
        if (inner) {
            g->r.scale = 0.5f;
            g->alpha = 0.75f;
            g->r.frame = 1;
            g->r.flags |= ADD;
            g->dlight = CE_DLight_new(purple, 100, 0);
            g->update = FXCWGlowFlickerUpdate;
        } else {
            g->r.scale = 0.8f;
            g->alpha = 0.5f;
            g->r.frame = 0;
            g->r.flags |= GLOW;
            g->update = KeepSelfAI;
        }
        AddEffect(owner, g);
    }
}

// Throws two groups along the given direction: glowing balls that shrink and are pulled down, then
// streaks that keep a straight course. Both counts go through GetScaledCount, and a failed
// allocation ends its own group without undoing what was already added.
void Impact(int type, int flags, const vec3_t origin, const vec3_t dir)
{
    FX_PlaySound("monsters/elflord/impact.wav", origin, 0.5f, 2);
    for (int i = 0, n = GetScaledCount(4); i < n; i++) {
        client_entity_s *p = ClientEntity_new(type, uint32_t(flags) | FXF_FREE_MOVE, origin, nullptr, 500);
        if (!p)
            break;
        p->radius = 400;
        p->r.model = &CWModels[GLOW_BALL];
        p->r.frame = 1;
        p->r.flags |= GLOW;
        p->r.scale = flrand(0.25f, 0.5f);
        p->alpha = 0.75f;
        p->d_alpha = -2.0f;
        p->d_scale = -0.5f;
        VectorRandomCopy(dir, p->velocity, 1.25f);
        VectorScale(p->velocity, flrand(100, 200), p->velocity);
        p->acceleration[2] = -128;
        AddEffect(nullptr, p);
    }
    for (int i = 0, n = GetScaledCount(2); i < n; i++) {
        client_entity_s *s = Streak(type, flags, origin, STREAK, flrand(1.5f, 2.0f), dir, 1.0f);
        if (!s)
            break;
        s->d_scale = -4.0f;
        // The light goes on the last streak, so an impact casts one light however many streaks the
        // scaled count gives. With a count of 1 the first streak is also the last and carries it.
        if (i == n - 1)
            s->dlight = CE_DLight_new(purple, 200, -400);
        AddEffect(nullptr, s);
    }
}

// Adds the halo to its owner and also returns it, so that Beam can give it an end time and its own
// update. FlashSub ignores the result and relies on the life it passes. The result is null when no
// entity could be made.
client_entity_s *Flash(clentity_s *owner, int type, int flags, const vec3_t origin, int life)
{
    client_entity_s *h = ClientEntity_new(type, uint32_t(flags), origin, nullptr, life);
    if (!h)
        return nullptr;
    h->radius = 400;
    h->r.scale = 2.5f;
    h->r.model = &CWModels[HALO];
    h->r.flags = GLOW_LIT | RF_DEPTH_OFF;
    h->dlight = CE_DLight_new(white, 200, 0);
    h->add_to_view = LinkedEntityUpdatePlacement;
    AddEffect(owner, h);
    return h;
}

// The engine may leave this hook unset, so it is tested before the call and the shake is simply
// skipped without it.
void Shake(float intensity, float duration)
{
    if (fxi.Activate_Screen_Shake)
        fxi.Activate_Screen_Shake(intensity, duration, float(CL().time), 7);
}

// The beam from its far end to the caster, with the halo at the caster.
void Beam(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t far_end)
{
    client_entity_s *b = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 17);
    if (!b)
        return;
    b->radius = 400;
    b->r.scale = 16.0f;
    b->r.model = &CWModels[BEAM];
    b->r.flags = GLOW_LIT;
    b->r.color[3] = 160;
    SetLine(b, far_end, origin);
    EndTime(b) = CL().time + BEAM_LIFE;
    WeldCount(b) = 0;
    b->update = FXCWBeamUpdate;
    b->add_to_view = FXCWBeamPlace;
    AddEffect(owner, b);

    client_entity_s *h = Flash(owner, type, flags, origin, 17);
    // Without a halo the function leaves here, so the beam stays but the screen does not shake.
    if (!h)
        return;
    // This is worked out as for the beam above, 3100 ms from the current time, so beam and halo
    // end together.
    EndTime(h) = CL().time + BEAM_LIFE;
    h->update = FXCWHaloUpdate;
    Shake(8.0f, 4000.0f);
}

// The sub-type table calls its rows with one common argument list. This wrapper and the two below
// it drop the arguments their effect has no use for.
void FlashSub(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t)
{
    Flash(owner, type, flags, origin, 4000);
    Shake(8.0f, 3000.0f);
}

void GlowSub(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t)
{
    ProjectileGlow(owner, type, flags, origin);
}

void ImpactSub(clentity_s *, int type, int flags, const vec3_t origin, const vec3_t dir)
{
    Impact(type, flags, origin, dir);
}

}  // namespace

// The sub-types by byte; the impact alone stands without its owner.
constexpr std::array<fx_kind_row_s, NUM_CW_EFFECTS> CWSubtypes = FX_KindsById<NUM_CW_EFFECTS>({
    FX_Kind(FX_CW_GLOW, GlowSub, FX_OWNER_PASSING, "glow"),
    FX_Kind(FX_CW_IMPACT, ImpactSub, FX_OWNER_OPTIONAL, "impact"),
    FX_Kind(FX_CW_BEAM, Beam, FX_OWNER_NEEDED, "beam"),
    FX_Kind(FX_CW_FLASH, FlashSub, FX_OWNER_NEEDED, "flash"),
});

void PreCacheCWModels()
{
    for (int i = 0; i < NUM_CW_MODELS; i++)
        CWModels[i] = FX_Model(CWModelNames[i]);
}

void FXCWatcherEffects(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte   sub = 0;
    vec3_t v = {0, 0, 0};
    // The vector's meaning depends on the sub-type: the impact takes it as a direction, the beam
    // as the position of its far end, and the glow and flash ignore it.
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &sub, v);
    if (sub >= NUM_CW_EFFECTS)
        return;  // read whole, and nothing to show or say
    FX_StartKind(clientEffectSpawners[type], sub, owner, flags, origin, v);
}
