// Halos (a glow that shows while its light is in view and not hidden) and
// lens flares (glows laid along the line from a light through the middle of
// the view, with a glare near the eye). Each think decides visibility by the
// view direction and a trace from the eye. Only at high detail.
#include "fx_flares.h"
#include "fx_local.h"
#include "qcommon/cmodel.h"

#include <cmath>

namespace {

constexpr uint32_t GLOW_FLAGS = RF_BLEND_ADD | RF_BLEND_EXTRA | RF_LIGHT_FULL | RF_ALPHA | RF_DEPTH_OFF;  // 0x8c028
constexpr int      SIGHT_MASK = 0x6000001;

model_s *halo_models[3], *flare_models[7];  // flare_models[0] the glare, then flares 1 to 6

// The sprite of each element (indexes into flare_models) and its two sets
// of position factors; the glare uses none.
constexpr int   FlareSprite[7] = {1, 2, 4, 3, 6, 3, 0};
// A factor of 0 puts a flare on the light, about 0.25 on the middle of the view, larger ones past
// it on the far side, and a negative one beyond the light, away from the middle.
constexpr float flare_loc[2][6] = {{1.0f, 0.7f, 0.3f, 0.1f, 0.0f, -0.2f}, {1.0f, 0.8f, 0.6f, 0.2f, 0.0f, -0.4f}};

intptr_t &FlareEnd(client_entity_s *e) { return e->effect_data[0]; }
intptr_t &LastSample(client_entity_s *e) { return e->effect_data[8]; }

bool HighDetail() { return fxcv.detail->value > 1; }

void ViewForward(vec3_t forward) { AngleVectors(CL().refdef.view_angles, forward, nullptr, nullptr); }

// Starts each think hidden and shows the halo only once the tests are passed, so an early return
// leaves it undrawn.
int FXHaloThink(client_entity_s *self, clentity_s *)
{
    self->flags &= ~CEF_DISAPPEARED;
    self->flags |= CEF_NO_DRAW;
    const float *eye = CL().refdef.view_origin;
    vec3_t       d, f;
    VectorSubtract(self->r.origin, eye, d);
    const float dist = VectorNormalize(d);
    ViewForward(f);
    if (DotProduct(f, d) < 0.75f || dist > 1024)
        return 1;
    trace_s t;
    // The trace runs from the halo to the eye and takes in entities, because the viewer's own body
    // has to be found as well as walls.
    FX_Trace(self->r.origin, nullptr, nullptr, eye, SIGHT_MASK, CL_TRACE_WORLD | CL_TRACE_ENTITIES, &t);
    if (t.fraction < 1.0f) {
        const auto *hit = reinterpret_cast<const entstate_s *>(t.ent);
        // Must be settled before the entity number is read: the world is given as null or as -1,
        // and neither can be followed.
        const bool  world = t.ent == reinterpret_cast<edict_s *>(intptr_t(-1)) || !t.ent;
        if (world || hit->entity_number != CL().playernum + 1)
            return 1;
        // The player's own body between the halo and the eye covers it.
        vec3_t p, u, q;
        VectorCopy(hit->origin, p);
        p[2] += 8;
        VectorSubtract(eye, self->r.origin, u);
        VectorNormalize(u);
        const float b = Distance(self->r.origin, p), c = Distance(eye, p);
        // q is the point on the sight line as far from the halo as the body is. The body covers
        // the halo when it lies near q: within 11 units if the eye is 100 from it (100 * 0.01 +
        // 10).
        VectorMA(self->r.origin, b, u, q);
        if (Distance(p, q) < c * 0.01f + 10) {
            // The halo is hidden here, so the lower alpha shows only on its return: 0.6 drops to
            // 0.35 and then 0.1, and later climbs back by the same steps.
            if (self->alpha > 0.25f)
                self->alpha -= 0.25f;
            return 1;
        }
    }
    self->flags &= ~CEF_NO_DRAW;
    if (self->alpha < 0.5f)
        self->alpha += 0.25f;
    return 1;
}

int FXLensFlareThink(client_entity_s *self, clentity_s *)
{
    if (FlareEnd(self) && CL().time > FlareEnd(self))
        return 0;
    const float *eye = CL().refdef.view_origin;
    // direction holds the light's place in the world, not a unit vector.
    const float *source = self->direction;
    trace_s      t;
    FX_Trace(eye, nullptr, nullptr, source, SIGHT_MASK, CL_TRACE_WORLD, &t);
    // A trace that ends on sky counts as seen, so a light beyond the sky can flare.
    const bool seen = t.fraction >= 1.0f || (t.surface && (t.surface->flags & SURF_SKY));
    if (!seen) {
        self->flags |= CEF_NO_DRAW;
        return 1;
    }
    vec3_t d, f;
    VectorSubtract(source, eye, d);
    VectorNormalize(d);
    ViewForward(f);
    const float along = DotProduct(f, d);
    if (along < 0.75f) {
        self->flags |= CEF_NO_DRAW;
        return 1;
    }
    self->flags &= ~CEF_NO_DRAW;
    if (self->up[1] != 0) {
        // The glare dims as the light leaves the centre: with up[2] at 0.8 and along at 0.9 the
        // alpha is 0.6. The clamp keeps it from falling below 0.1.
        self->alpha = Clamp(self->up[2] - (1 - along) * 2, 0.1f, 1.0f);
        VectorMA(eye, 16, d, self->r.origin);
        return 1;
    }
    vec3_t b, x;
    VectorMA(eye, 251.01f, d, b);
    // Dividing by along stretches f until it is level with the unit vector d, so x becomes a step
    // from the light toward the view's centre, as long as the tangent of the angle between them,
    // and a hair (0.01) back toward the eye. Here along is at least 0.75, so the division cannot
    // meet zero.
    VectorScale(f, 1.0f / along, x);
    VectorMA(x, -1.01f, d, x);
    VectorMA(b, self->up[0] * 1000, x, self->r.origin);
    return 1;
}

// Follows a moving owner by sampling its position once per tenth of a second and sliding between
// the last two samples, so the light runs about a tenth behind. At time 1250, h is 12.5 and n is
// 12, which puts it halfway from velocity2, the older sample, to acceleration2, the newer.
int FXLensFlareOwnedThink(client_entity_s *self, clentity_s *owner)
{
    if (!owner || (owner->current.effect_flags & EF_FLARE_GONE))
        return 0;
    const int   now = CL().time;
    const float h = float(now) * 0.01f;
    const int   n = int(h);
    if (int(float(LastSample(self)) * 0.01f) < n) {
        VectorCopy(self->acceleration2, self->velocity2);
        VectorCopy(owner->current.origin, self->acceleration2);
        LastSample(self) = now;
    }
    vec3_t delta;
    VectorSubtract(self->acceleration2, self->velocity2, delta);
    VectorMA(self->velocity2, h - float(n), delta, self->direction);
    return FXLensFlareThink(self, owner);
}

}  // namespace

void FXHalo(clentity_s *owner, int, int flags, const vec3_t origin)
{
    if (!HighDetail())
        return;
    client_entity_s *e = ClientEntity_new(68, uint32_t(flags) | CEF_NO_DRAW | CEF_THINK_IN_VIEW, origin, nullptr, 100);
    if (!e)
        return;
    e->r.model = &halo_models[(flags & FXF_OPTION1) ? 1 : 0];
    e->r.flags |= GLOW_FLAGS;
    const bool blue = flags & FXF_OPTION2, yellow = flags & FXF_OPTION3;
    const byte colours[4][3] = {{148, 132, 82}, {90, 90, 175}, {190, 180, 16}, {255, 255, 255}};
    const int  k = (blue ? 1 : 0) + (yellow ? 2 : 0);
    for (int i = 0; i < 3; i++)
        e->r.color[i] = colours[k][i];
    e->alpha = 0.6f;
    e->update = FXHaloThink;
    AddEffect(owner, e);
}

void FXLensFlare(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte  r = 0, g = 0, b = 0;
    float a = 0;
    // Read before the detail test, so the effect's data is taken even when nothing is shown.
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &r, &g, &b, &a);
    if (!HighDetail())
        return;
    const int set = (flags & FXF_OPTION1) ? 1 : 0;
    const int now = CL().time;
    for (int i = 0; i < 7; i++) {
        client_entity_s *e = ClientEntity_new(65, 0, origin, nullptr, 17);
        if (!e)
            break;
        // up[1] marks the glare for the think, so it must be zero on the six flares.
        VectorClear(e->up);
        e->r.color[0] = r, e->r.color[1] = g, e->r.color[2] = b;
        e->alpha = a;
        e->r.model = &flare_models[FlareSprite[i]];
        if (i == 6) {
            e->up[1] = 1;
            e->up[2] = a;
            if (flags & FXF_OPTION3)
                e->r.color[0] = e->r.color[1] = e->r.color[2] = 255;
        }
        if (flags & FXF_OPTION3)
            FlareEnd(e) = now + 4000;
        e->r.flags |= GLOW_FLAGS;
        e->d_scale = e->d_alpha = 0;
        e->r.frame = 0;
        // Option 2 moves the light four times as far from the world's origin: (100, 0, 50) becomes
        // (400, 0, 200).
        VectorScale(origin, (flags & FXF_OPTION2) ? 4.0f : 1.0f, e->direction);
        VectorCopy(origin, e->origin);
        if (i < 6)
            e->up[0] = flare_loc[set][i];
        if (!owner) {
            e->update = FXLensFlareThink;
            AddEffect(nullptr, e);
            FXLensFlareThink(e, nullptr);
        } else {
            e->extra = reinterpret_cast<intptr_t>(owner);
            e->update = FXLensFlareOwnedThink;
            e->update_period = 17;
            VectorCopy(e->direction, e->velocity2);
            VectorCopy(e->direction, e->acceleration2);
            LastSample(e) = now;
            AddEffect(owner, e);
            FXLensFlareOwnedThink(e, owner);
        }
    }
}

void PreCacheHalos()
{
    halo_models[0] = FX_Model("sprites/lens/halo1.sp2");
    halo_models[1] = FX_Model("sprites/lens/halo2.sp2");
    halo_models[2] = FX_Model("sprites/lens/halo3.sp2");
}

void PreCacheFlare()
{
    flare_models[0] = FX_Model("sprites/lens/blind1.sp2");
    for (int i = 1; i <= 6; i++) {
        char name[MAX_QPATH];
        Com_sprintf(name, sizeof(name), "sprites/lens/flare%d.sp2", i);
        flare_models[i] = FX_Model(name);
    }
}
