// Ropes, chains, vines and tendrils as line sprites: a free rope is one line
// from its top to the moving end the server simulates; a held one is six
// pieces on the player (down to the hands, through them, and four hanging
// below that bend toward the anchor). Entity numbers and the kind come from
// the stream and are checked before they pick anything.
#include "fx_rope.h"
#include "fx_local.h"

#include <cmath>

namespace {

// Builds and moves line sprites for one rope message. FXRope makes an unowned line when
// FXF_OPTION1 is clear, otherwise a chain of lines owned by the holder. FXRopeThink moves the free
// line, both as its update and through add_to_view; the chain is moved by its Place functions,
// which first ask HiddenNow whether the grip has ended. PreCacheRope fills this table, and effects
// point at its slots rather than copying the model pointer.
model_s *rope_models[4];

intptr_t   &GrabEntity(client_entity_s *e) { return e->effect_data[0]; }
intptr_t   &PieceIndex(client_entity_s *e) { return e->effect_data[3]; }
intptr_t   &LastSample(client_entity_s *e) { return e->effect_data[8]; }
intptr_t   &Survival(client_entity_s *e) { return e->effect_data[11]; }
clentity_s *EndEntity(client_entity_s *e) { return reinterpret_cast<clentity_s *>(e->extra); }

// A number that finds no entity counts as not held: a free rope is then drawn, and a held piece
// goes once its Survival time is over.
bool Held(client_entity_s *e)
{
    const clentity_s *grab = FX_EntityByNumber(int(GrabEntity(e)));
    return grab && (grab->current.effect_flags & EF_ROPE_HELD);
}

// The end point is spread over end_x, prev_weight and end_z, so prev_weight holds a y coordinate
// here.
void SetEnd(rentity_s &r, const vec3_t end) { r.end_x = end[0], r.prev_weight = end[1], r.end_z = end[2]; }

// Samples of the end entity at most every 10 ms; the drawn point lies
// between the last two.
void SampledPoint(client_entity_s *e, vec3_t &older, vec3_t &newer, vec3_t out)
{
    const int   now = CL().time;
    const float h = float(now) * 0.01f;
    const int   n = int(h);
    // One unit of h is 100 ms, and the samples shift when a new unit begins. At time 12345 h is
    // 123.45: a last sample at 12290 lies in unit 122 and causes a shift, one at 12310 does not,
    // and the point is drawn 45% of the way from older to newer. The caller must set LastSample
    // afterwards.
    if (int(float(LastSample(e)) * 0.01f) < n) {
        VectorCopy(newer, older);
        if (clentity_s *end = EndEntity(e))
            VectorCopy(end->current.origin, newer);
    }
    vec3_t d;
    VectorSubtract(newer, older, d);
    VectorMA(older, h - float(n), d, out);
}

int RopeCheckToHide(client_entity_s *self, clentity_s *)
{
    // Survival keeps a new piece for its first 1000 ms even if the grab entity is not marked as
    // held.
    if (Held(self) || CL().time <= Survival(self))
        return 1;
    self->add_to_view = nullptr;
    return 0;
}

// Lets a Place function notice the release at once, since the update of a held piece has a period
// of 1000 ms.
bool HiddenNow(client_entity_s *self, clentity_s *owner)
{
    if (RopeCheckToHide(self, owner))
        return false;
    self->flags |= CEF_NO_DRAW;
    return true;
}

int FXRopeThink(client_entity_s *self, clentity_s *)
{
    clentity_s *end = EndEntity(self);
    if (Held(self)) {
        // While held, the line is hidden but its samples keep following the end entity, so it does
        // not swing in from an old place on release.
        VectorCopy(self->aux_c, self->aux_a);
        self->flags |= CEF_NO_DRAW;
        if (end)
            VectorCopy(end->current.origin, self->aux_c);
        return 1;
    }
    VectorCopy(self->origin, self->r.prev_origin);
    self->flags &= ~CEF_NO_DRAW;
    vec3_t at;
    SampledPoint(self, self->aux_a, self->aux_c, at);
    SetEnd(self->r, at);
    self->r.tile_count = Distance(self->origin, at) / 64;
    LastSample(self) = CL().time;
    return 1;
}

void FXRopeThinkPlace(client_entity_s *self, clentity_s *owner) { FXRopeThink(self, owner); }

void FXRopeTopPlace(client_entity_s *self, clentity_s *owner)
{
    if (!owner || HiddenNow(self, owner))
        return;
    self->r.tile_count = Distance(self->direction, owner->lerp_origin) / 64;
    const vec3_t hands = {owner->lerp_origin[0], owner->lerp_origin[1], owner->lerp_origin[2] + 32};
    SetEnd(self->r, hands);
}

void FXRopeGripPlace(client_entity_s *self, clentity_s *owner)
{
    if (!owner || HiddenNow(self, owner))
        return;
    const float *o = owner->lerp_origin;
    VectorSet(self->r.prev_origin, o[0], o[1], o[2] + 32);
    const vec3_t low = {o[0], o[1], o[2] + 8};
    SetEnd(self->r, low);
    // The grip runs from 32 down to 8 above the origin, and 24 / 64 is 0.375 tiles.
    self->r.tile_count = 0.375f;
    // Ties the texture to the rope's top, so it slides through the hands in a climb. With the top
    // 200 above the origin, 200 mod 64 is 8 and the offset is 0.125.
    self->r.tile_offset = std::fmod(self->direction[2] - o[2], 64.0f) / 64;
}

void FXRopeTailPlace(client_entity_s *self, clentity_s *owner)
{
    if (!owner || HiddenNow(self, owner))
        return;
    const float *o = owner->lerp_origin;
    vec3_t       p = {o[0], o[1], o[2] + 8}, e, v, u;
    SampledPoint(self, self->velocity2, self->acceleration2, e);
    VectorSubtract(e, p, v);
    const float l = VectorLength(v) / 4;
    self->r.tile_count = l / 64;
    VectorNormalize(v);
    VectorSubtract(self->direction, o, u);
    VectorNormalize(u);
    const int i = int(PieceIndex(self));
    vec3_t    from = {p[0], p[1], p[2]};
    // Piece i walks the chain from the hands again, so it starts where piece i - 1 ended. With the
    // end 80 straight below p and the top straight above, l is 20, and the lean of j / 10 toward
    // the top makes the steps 20, 18, 16 and 14.
    for (int j = 0; j <= i; j++) {
        VectorCopy(p, from);
        vec3_t lean;
        VectorMA(v, float(j) / 5 * 0.5f, u, lean);
        VectorMA(p, l, lean, p);
    }
    VectorCopy(from, self->r.prev_origin);
    SetEnd(self->r, p);
    LastSample(self) = CL().time;
}

client_entity_s *Piece(int kind, uint32_t flags, const vec3_t origin, int period, float radius)
{
    client_entity_s *e = ClientEntity_new(104, flags, origin, nullptr, period);
    if (!e)
        return nullptr;
    e->r.root_joint = SPRITE_LINE;
    e->r.scale = 3.0f;
    e->r.model = &rope_models[kind];
    e->radius = radius;
    return e;
}

}  // namespace

void FXRope(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    short  grab = 0, end = 0;
    byte   kind = 0;
    vec3_t top = {0, 0, 0}, b = {0, 0, 0}, c = {0, 0, 0};
    FX_GetEffect(owner, FXF_TO_ALL, clientEffectSpawners[type].format, &grab, &end, &kind, top, b, c);
    clentity_s *end_ent = FX_EntityByNumber(end);
    if (kind >= std::size(rope_models) || !end_ent) {
        FX_DevPrintf("FXRope: kind %d or end entity %d out of range\n", kind, end);
        return;
    }
    const float radius = 2 * (std::fabs(b[2]) + std::fabs(c[2]));
    const int   now = CL().time;
    if (!(flags & FXF_OPTION1)) {
        client_entity_s *e = Piece(kind, 0, origin, 17, radius);
        if (!e)
            return;
        e->update = FXRopeThink;
        e->add_to_view = FXRopeThinkPlace;
        e->extra = reinterpret_cast<intptr_t>(end_ent);
        GrabEntity(e) = grab;
        VectorCopy(end_ent->current.origin, e->aux_a);
        VectorCopy(end_ent->current.origin, e->aux_c);
        LastSample(e) = now;
        VectorCopy(top, e->direction);
        AddEffect(nullptr, e);
        return;
    }
    if (!owner) {
        FX_DevPrintf("FXRope: a held rope needs its holder\n");
        return;
    }
    auto held = [&](ce_add_to_view_t place) -> client_entity_s * {
        client_entity_s *e = Piece(kind, FXF_AT_OWNER, origin, 1000, radius);
        if (!e)
            return nullptr;
        GrabEntity(e) = grab;
        Survival(e) = now + 1000;
        VectorCopy(top, e->direction);
        e->add_to_view = place;
        e->update = RopeCheckToHide;
        AddEffect(owner, e);
        return e;
    };
    client_entity_s *topper = held(FXRopeTopPlace);
    if (!topper)
        return;
    // FXRopeTopPlace moves the lower end only, so the fixed upper end is set here once.
    VectorCopy(top, topper->r.prev_origin);
    FXRopeTopPlace(topper, owner);
    client_entity_s *grip = held(FXRopeGripPlace);
    if (!grip)
        return;
    FXRopeGripPlace(grip, owner);
    for (int i = 0; i < 4; i++) {
        client_entity_s *e = held(FXRopeTailPlace);
        if (!e)
            return;
        e->extra = reinterpret_cast<intptr_t>(end_ent);
        // c seeds both samples; SampledPoint then replaces them with the end entity's origin.
        VectorCopy(c, e->velocity2);
        VectorCopy(c, e->acceleration2);
        PieceIndex(e) = i;
        LastSample(e) = now;
        FXRopeTailPlace(e, owner);
    }
}

void PreCacheRope()
{
    const char *names[4] = {"sprites/fx/segment_rope.sp2", "sprites/fx/segment_chain.sp2",
                            "sprites/fx/segment_vine.sp2", "sprites/fx/segment_tendril.sp2"};
    for (int i = 0; i < 4; i++)
        rope_models[i] = FX_Model(names[i]);
}
