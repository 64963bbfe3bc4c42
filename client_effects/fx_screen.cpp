// Effects that serve the view: the crosshair where the player aims, the
// remote camera, the earthquake shake, blob shadows under entities and the
// player's feet, and scorch marks on walls. A remote camera needs the
// entity it looks from; without one it is refused.
#include "fx_screen.h"
#include "fx_local.h"
#include "qcommon/cmodel.h"
#include "qcommon/references.h"

#include <cmath>

namespace {

// Spawns effects tied to the view or to surfaces, most of them placed by traces. The crosshair
// refreshes itself through CrosshairUpdate. Shadow builds a ground shadow around a Place function,
// which runs once at the start and later as add_to_view to find the ground below the owner. Scorch
// marks get their place once from PlaceScorch and are then made by MakeScorch. Effects point at
// the model slots below, which the precache functions fill.
constexpr uint32_t SHADOW_FLAGS = RF_LIGHT_FULL | RF_ALPHA | RF_TEXTURE_ALPHA;  // 0x20028
constexpr int      NEVER = 2147483647;

model_s *crosshair_model, *scorch_model, *shadow_model;

int CrosshairUpdate(client_entity_s *self, clentity_s *)
{
    // Hidden first, so a missing or refusing Get_Crosshair leaves the crosshair out of sight until
    // a later update succeeds.
    self->flags |= CEF_DISAPPEARED | CEF_CULLED;
    byte kind = 0;
    if (!fxi.Get_Crosshair || !fxi.Get_Crosshair(self->r.origin, &kind))
        return 1;
    self->r.frame = kind <= 2 ? kind : 0;
    self->r.flags = RF_ALPHA | RF_BLEND_ADD | RF_BLEND_EXTRA | RF_DEPTH_OFF;
    // x pulses between 0.5 and 1 about every 2.5 seconds, which gives a scale from 0.25 to 0.5 and
    // an alpha from 0.5 to 0.75.
    const float x = Clamp(std::fabs(std::sin(float(CL().time) * 0.00125f)) * 0.5f + 0.5f, 0, 1);
    self->flags &= ~(CEF_NO_DRAW | CEF_DISAPPEARED | CEF_CULLED);
    self->r.scale = 0.5f * x;
    self->alpha = 0.5f * x + 0.25f;
    return 1;
}

// Moves `point` half a unit off the wall within 64 units along `dir` and
// turns `dir` into the wall's normal; false when no wall is that near.
bool PlaceScorch(vec3_t point, vec3_t dir)
{
    vec3_t end;
    VectorMA(point, 64, dir, end);
    trace_s t;
    FX_Trace(point, nullptr, nullptr, end, CONTENTS_MEASURE, CL_TRACE_WORLD, &t);
    if (t.fraction >= 1.0f)
        return false;
    VectorCopy(t.endpos, point);
    VectorCopy(t.plane.normal, dir);
    // The lift keeps the mark out of the wall's own plane, where the two would flicker.
    VectorMA(point, 0.5f, dir, point);
    return true;
}

void MakeScorch(int type, uint32_t flags, const vec3_t point, const vec3_t dir)
{
    client_entity_s *e = ClientEntity_new(type, flags, point, dir, 1000);
    if (!e)
        return;
    e->radius = 10.0f;
    e->r.scale = 0.6f;
    e->r.model = &scorch_model;
    e->r.flags |= RF_SPRITE_ORIENTED | RF_ALPHA;
    e->update = KeepSelfAI;
    AddEffect(nullptr, e);
    InsertInCircularList(e);
}

// The shadow's offset from the ground: the software renderer needs more.
float GroundLift() { return FX_RefSoft() ? 0.9f : 0.2f; }

void GroundTrace(const vec3_t from, const vec3_t to, trace_s *t)
{
    FX_Trace(from, nullptr, nullptr, to, CONTENTS_SOLID, CL_TRACE_WORLD, t);
}

void BodyShadowPlace(client_entity_s *self, clentity_s *owner)
{
    if (!owner)
        return;
    const float *o = owner->lerp_origin;
    // The trace covers 256 units and starts 4 above the origin, so that an origin resting on the
    // floor does not begin inside it.
    const vec3_t from = {o[0], o[1], o[2] + 4}, to = {o[0], o[1], o[2] - 252};
    trace_s      t;
    GroundTrace(from, to, &t);
    if (t.startsolid || t.allsolid || t.fraction >= 1.0f) {
        // Without ground the shadow stays alive but almost invisible, and a later placement can
        // bring it back.
        self->alpha = 0.01f;
        VectorCopy(to, self->r.origin);
        return;
    }
    // Fades with height: ground 60 below the origin is 64 of 256 units along, fraction 0.25, so
    // alpha is 0.75 * 0.5 + 0.01 = 0.385.
    self->alpha = (1 - t.fraction) * 0.5f + 0.01f;
    VectorMA(t.endpos, GroundLift(), t.plane.normal, self->r.origin);
    AnglesFromDirI(t.plane.normal, self->r.angles);
}

void FootShadowPlace(client_entity_s *self, clentity_s *owner)
{
    if (!owner)
        return;
    const float *o = owner->lerp_origin;
    VectorCopy(o, self->r.origin);
    // The index must be in range before references is read; without valid reference points the
    // shadow stays at the owner's origin, nearly invisible.
    if (!RefPointsValid(owner) || self->ref_point < 0 || self->ref_point >= MAX_REFPOINTS) {
        self->alpha = 0.01f;
        return;
    }
    const auto *refs = static_cast<const LERPedReferences_s *>(owner->reference_info);
    matrix3_t   m;
    vec3_t      f;
    Matrix3FromAngles(owner->lerp_angles, m);
    Matrix3MultByVec3(m, refs->references[self->ref_point].origin, f);
    vec3_t start;
    // f is the reference point turned by the owner's angles. Half of it is added, so the trace
    // starts midway between the origin and that point.
    VectorMA(o, 0.5f, f, start);
    const vec3_t end = {start[0], start[1], start[2] - 64};
    trace_s      t;
    GroundTrace(start, end, &t);
    if (t.startsolid || t.allsolid || t.fraction >= 1.0f) {
        self->alpha = 0.01f;
        VectorCopy(t.endpos, self->r.origin);
        return;
    }
    // Size and alpha both shrink with height: ground 16 below the start gives fraction 0.25, scale
    // 0.6 and alpha 0.61. This replaces the scale passed to Shadow.
    const float v = (1 - t.fraction) * 0.8f;
    self->r.scale = v;
    self->alpha = v + 0.01f;
    VectorMA(t.endpos, GroundLift(), t.plane.normal, self->r.origin);
    AnglesFromDirI(t.plane.normal, self->r.angles);
}

client_entity_s *Shadow(clentity_s *owner, int type, int flags, const vec3_t origin, float scale,
                        ce_add_to_view_t place)
{
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags), origin, nullptr, NEVER);
    if (!e)
        return nullptr;
    e->radius = 256.0f;
    // With this and the same value as period, a shadow is moved by its add_to_view function and
    // not by thinking.
    e->next_think_time = NEVER;
    e->r.model = &shadow_model;
    e->r.flags |= SHADOW_FLAGS;
    e->r.scale = scale;
    e->add_to_view = place;
    AddEffect(owner, e);
    place(e, owner);
    return e;
}

}  // namespace

void FXCrosshair(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    if (!owner)
        return;
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW, origin, nullptr, 20);
    if (!e)
        return;
    e->r.model = &crosshair_model;
    e->update = CrosshairUpdate;
    AddEffect(owner, e);
}

// Writes to the caller's vectors: on success point ends up just off the wall and dir becomes its
// normal. At detail 0, or with no wall near, both stay as they were.
void FXClientScorchmark(vec3_t point, vec3_t dir)
{
    if (fxcv.detail->value == 0 || !PlaceScorch(point, dir))
        return;
    MakeScorch(53, CEF_NO_MOTION, point, dir);
}

void FXPlayerShadow(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    if (!owner)
        return;
    Shadow(owner, type, flags, origin, 1.0f, BodyShadowPlace);
    for (int point : {2, 3})
        if (client_entity_s *foot = Shadow(owner, type, flags, origin, 0.8f, FootShadowPlace))
            foot->ref_point = short(point);
}

// ---------------------------------------------------------------------------
// Spawners

void FXScorchmark(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t dir = {0, 0, 1}, at;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, dir);
    VectorCopy(origin, at);
    if (fxcv.detail->value == 0 || !PlaceScorch(at, dir))
        return;
    MakeScorch(type, uint32_t(flags) | CEF_NO_MOTION, at, dir);
}

void FXShadow(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    float scale = 1;
    // Read before the detail test, so the message's data is taken even when no shadow is made.
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &scale);
    if (fxcv.detail->value < 3)
        return;
    Shadow(owner, type, flags, origin, scale, BodyShadowPlace);
}

void FXRemoteCamera(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    short number = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &number);
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_MOTION, origin, nullptr, 5000);
    if (!e)
        return;
    e->radius = 10.0f;
    e->update = RemoveSelfAI;
    AddEffect(nullptr, e);
    VectorCopy(owner->lerp_origin, CL().refdef.view_origin);
}

void FXQuake(clentity_s *owner, int type, int flags, const vec3_t)
{
    byte intensity = 0, duration = 0, axes = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &intensity, &duration, &axes);
    // The duration byte counts steps of 100 ms: 15 becomes 1500, and the largest value, 255,
    // becomes 25500.
    if (fxi.Activate_Screen_Shake)
        fxi.Activate_Screen_Shake(float(intensity), float(duration) * 100.0f, float(CL().time), axes);
}

void PreCacheCrosshair() { crosshair_model = FX_Model("sprites/fx/crosshair.sp2"); }
void PreCacheScorch() { scorch_model = FX_Model("sprites/fx/scorchmark.sp2"); }
void PrecacheShadow() { shadow_model = FX_Model("models/fx/shadow/tris.fm"); }
