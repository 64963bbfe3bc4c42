// What many effects share: update callbacks that keep or drop an entity,
// placements that pin one to its owner, the client-side physics of colliding
// entities with their landings in water, slime and lava, the traces that
// measure ground and liquid, particle counts scaled by frame rate and detail,
// reference-point checks and the ring that bounds the decals in the world.
#include "fx_local.h"
#include "qcommon/cmodel.h"
#include "qcommon/references.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr int CONTENTS_WINDOW = 0x2;
// MOVE_MASK is SOLID_MASK plus the bits 0x38, which this mask carries too. Physics_MoveEnt
// therefore stops at a liquid surface on its first trace and can repeat the trace with SOLID_MASK
// to pass through it.
constexpr int MEASURE_MASK = 0x3b;
constexpr int MOVE_MASK = 0x600003b;
constexpr int SOLID_MASK = 0x6000003;
constexpr int TRACE_WORLD = 0x08000000;

// These bits sit above the low four of the material word. The low nibble holds the material
// itself, so `material & 0xF` still reads 8 for a floating piece that is already in water.
constexpr int IN_WATER = 0x10, IN_LAVA = 0x20, IN_SLIME = 0x40;
constexpr int MATERIAL_FLOATS = 8;

// There is one slot more than the largest limit in use, 70. The index wraps at
// total_circle_entries and so stays inside the array.
constexpr int    MAX_CIRCLE = 71;
client_entity_s *circular_list[MAX_CIRCLE];
int              total_circle_entries = 70, current_circle;

void PlaySound(const char *name, const vec3_t at) { FX_PlaySound(name, at); }
void PlayOneOf(const char *pattern, char first, char last, const vec3_t at) { FX_PlayOneOf(pattern, first, last, at); }

int missing_models;

// Returned by reference so that the physics can set liquid bits in place. A colliding entity must
// leave word 11 to this use, since any other value there would be read as a material and as
// liquids already entered.
intptr_t &Material(client_entity_s *e) { return e->effect_data[11]; }

// A callback the physics installs runs at the very next update pass.
void Replace(client_entity_s *e, ce_update_t update)
{
    e->update = update;
    // With a period of 0 the callback is due again at each pass until it sets a period of its own.
    e->update_period = 0;
    e->next_think_time = CL().time;
}

void Trace(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, int mask, int flags,
           trace_s *out)
{
    FX_Trace(start, mins, maxs, end, mask, flags, out);
}

}  // namespace

void FX_PlaySound(const char *name, const vec3_t at, float volume, int attenuation, int entnum, chan_t channel)
{
    // Both imports are optional; without either of them effects run silently.
    if (!fxi.S_RegisterSound || !fxi.S_StartSound)
        return;
    if (void *sfx = fxi.S_RegisterSound(name))
        fxi.S_StartSound(at, entnum, channel, sfx, volume, attenuation, 0);
}

void FX_PlayOneOf(const char *pattern, char first, char last, const vec3_t at, float volume, int attenuation,
                  int entnum, chan_t channel)
{
    char name[MAX_QPATH];
    // The pattern must hold exactly one %c, which is filled with a character drawn between first
    // and last: "ambient/lavadrop%c.wav" with '1' and '3' can give ambient/lavadrop2.wav.
    Com_sprintf(name, sizeof(name), pattern, char(irand(first, last)));
    FX_PlaySound(name, at, volume, attenuation, entnum, channel);
}

void FX_Trace(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, int mask, int flags,
              trace_s *out)
{
    *out = trace_s{};
    // The result starts as a clear path that reaches its end, so callers that read fraction and
    // endpos still work when there is no trace import. The clearing above comes first, so start
    // and end must not point into *out.
    out->fraction = 1;
    VectorCopy(end, out->endpos);
    if (fxi.Trace)
        fxi.Trace(start, mins, maxs, end, mask, flags, out);
}

void FX_DevPrintf(const char *fmt, ...)
{
    if (!fxi.Cvar_VariableValue || !fxi.Cvar_VariableValue("developer"))
        return;
    char    text[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof(text), fmt, args);
    va_end(args);
    // The finished text goes through "%s" so that a percent sign in it is not taken for a format
    // again.
    fxi.Com_Printf("%s", text);
}

// Returns null for a missing model after counting and reporting it. Effects may go on using the
// pointer's address, because AddEntityToView refuses an entity whose model is null.
model_s *FX_Model(const char *name)
{
    auto *m = static_cast<model_s *>(fxi.RegisterModel(name));
    if (!m) {
        missing_models++;
        fxi.Com_Printf("Effect model %s is missing\n", name);
    }
    return m;
}
int  FX_MissingModels() { return missing_models; }
void FX_ResetMissingModels() { missing_models = 0; }

// The result of an update callback decides the entity's fate: UpdateEffects unlinks and deletes it
// on 0, and otherwise calls it again after update_period.
int KeepSelfAI(client_entity_s *, clentity_s *) { return 1; }

// Lets an entity go once it cannot be seen, and otherwise asks again in 400 ms. It relies on
// r.depth and the flags that AddEffectsToView left in the last view pass.
int AttemptRemoveSelf(client_entity_s *self, clentity_s *)
{
    if (self->flags & (CEF_NO_DRAW | CEF_DISAPPEARED | CEF_NOT_LISTED))
        return 0;
    // A culled entity may go from 1000 units on, while one in view stays until it lies beyond the
    // far clip distance.
    const float reach = (self->flags & CEF_CULLED) ? 1000.0f : fxcv.farclipdist->value;
    if (self->r.depth > reach)
        return 0;
    self->update_period = 400;
    return 1;
}

void LinkedEntityUpdatePlacement(client_entity_s *self, clentity_s *owner)
{
    if (!owner)
        return;
    VectorCopy(owner->lerp_origin, self->r.origin);
    // Direction and up are kept in the owner's space, so they are turned by the owner's angles
    // before the sprite's own angles are made from them. Other sprites need only the position.
    if (self->r.flags & RF_SPRITE_ORIENTED) {
        matrix3_t m;
        vec3_t    dir, up;
        Matrix3FromAngles(owner->lerp_angles, m);
        Matrix3MultByVec3(m, self->direction, dir);
        Matrix3MultByVec3(m, self->up, up);
        AnglesFromDirAndUp(dir, up, self->r.angles);
    }
}

void OffsetLinkedEntityUpdatePlacement(client_entity_s *self, clentity_s *owner)
{
    if (!owner)
        return;
    matrix3_t m;
    vec3_t    offset;
    Matrix3FromAngles(owner->lerp_angles, m);
    // self->origin is an offset in the owner's space here, while r.origin receives the world
    // position. Writing the result back to self->origin would add the owner's turn again at the
    // next call.
    Matrix3MultByVec3(m, self->origin, offset);
    VectorAdd(owner->lerp_origin, offset, self->r.origin);
    if (self->r.flags & RF_SPRITE_ORIENTED) {
        vec3_t dir, up;
        Matrix3MultByVec3(m, self->direction, dir);
        Matrix3MultByVec3(m, self->up, up);
        AnglesFromDirAndUp(dir, up, self->r.angles);
    }
}

// Dropping CEF_COLLIDES as well sends the entity through the plain motion branch of UpdateEffects,
// which adds nothing while both vectors are zero and costs no trace.
void BecomeStatic(client_entity_s *self)
{
    VectorClear(self->velocity);
    VectorClear(self->acceleration);
    self->flags &= ~CEF_COLLIDES;
}

// Negated so that it can be used directly as an acceleration along z, where down is negative.
float GetGravity() { return -fxcv.gravity->value; }

void FizzleEffect(client_entity_s *self, const vec3_t point, const vec3_t normal)
{
    // The light is darkened and not freed, as it still belongs to the entity. A null self is
    // allowed.
    if (self && self->dlight)
        self->dlight->intensity = 0;
    if (irand(0, 3))
        PlayOneOf("ambient/lavadrop%c.wav", '1', '3', point);
    else
        PlaySound("misc/lavaburn.wav", point);
    // GetScaledCount returns at least 1, so there is a puff of smoke at any detail.
    const int puffs = GetScaledCount(irand(2, 5));
    for (int i = 0; i < puffs; i++) {
        vec3_t at = {point[0] + flrand(-3, 3), point[1] + flrand(-3, 3), point[2] + flrand(0, 3)};
        FXDarkSmoke(at, flrand(0.2f, 0.5f), flrand(30, 50));
    }
    FireSparks(nullptr, 9, 0, point, normal);
}

// Moves one colliding entity by a step and deals with what it hits. h is half of dt squared,
// worked out by the caller. A result of 1 means that a message pointing at *trace is waiting, so
// the caller must not reuse that trace yet; 0 means the slot is free again.
int Physics_MoveEnt(client_entity_s *self, float dt, float h, trace_s *trace)
{
    if (VectorCompare(self->velocity, vec3_origin) || VectorCompare(self->acceleration, vec3_origin))
        return 0;
    intptr_t &material = Material(self);
    // Liquids slow an entity by shrinking its time step: a dt of 0.1 becomes 0.05 in water, 0.005
    // in slime and 0.001 in lava. The bits are set on entry and not cleared here, so the slowing
    // lasts, and water takes precedence when several are set.
    if (material & IN_WATER)
        dt *= 0.5f, h *= 0.5f;
    else if (material & IN_LAVA)
        dt *= 0.01f, h *= 0.01f;
    else if (material & IN_SLIME)
        dt *= 0.05f, h *= 0.05f;

    rentity_s &r = self->r;
    vec3_t     d, end, mins, maxs;
    for (int i = 0; i < 3; i++) {
        d[i] = self->velocity[i] * dt + self->acceleration[i] * h;
        end[i] = r.origin[i] + d[i];
        mins[i] = -self->radius;
        maxs[i] = self->radius;
    }
    Trace(r.origin, mins, maxs, end, MOVE_MASK, int(self->flags), trace);

    auto move_free = [&] {
        VectorAdd(r.origin, d, r.origin);
        VectorMA(self->velocity, dt, self->acceleration, self->velocity);
    };
    // A trace that hit nothing, one stuck wholly in solid and one without a usable plane all move
    // freely. The code below needs a real normal for its splash and its angle test, and an entity
    // stuck in solid would otherwise never get out.
    if (trace->fraction >= 1.0f || (trace->startsolid && trace->allsolid) ||
        VectorLength(trace->plane.normal) < 0.001f) {
        move_free();
        return 0;
    }
    // Sky counts as a way out of the world: the piece is handed to FXDebris_Remove and no
    // collision is posted.
    if (trace->surface && (trace->surface->flags & SURF_SKY)) {
        Replace(self, FXDebris_Remove);
        return 0;
    }

    const float dt2 = dt * trace->fraction;
    VectorMA(r.origin, dt2, d, r.origin);
    VectorMA(self->velocity, dt2, self->acceleration, self->velocity);
    vec3_t dir, P;
    VectorCopy(d, dir);
    VectorNormalize(dir);
    // P lies half a radius ahead of the entity along its path; splashes and sounds are placed
    // there.
    VectorMA(r.origin, self->radius * 0.5f, dir, P);
    // The cosine between path and surface normal: -1 is a hit straight on, and values near 0 only
    // graze the surface.
    const float dot = DotProduct(dir, trace->plane.normal);
    // From detail 3 up a random draw mutes some of the entries, so that a shower of debris does
    // not splash and sound with every piece.
    const bool  loud = fxcv.detail->value < 3.0f || irand(0, 1) == 0;
    const int   contents = trace->contents;

    // The liquid bit makes this a first entry: later contacts with water fall through to the
    // ordinary collision message.
    if ((contents & CONTENTS_WATER) && !(material & IN_WATER)) {
        // This option marks a burning piece. It is cleared with the first fizzle, so that it is
        // put out only once.
        if (self->flags & FXF_OPTION1) {
            self->flags &= ~uint32_t(FXF_OPTION1);
            FizzleEffect(self, P, trace->plane.normal);
        }
        material |= IN_WATER;
        if (loud)
            FXDoWaterEntrySplash(nullptr, 49, 0, P, 64, trace->plane.normal);
        // A shallow hit skips off the surface. With a dot of -0.1 any draw below -0.1 passes,
        // while a dot of -0.8 lies under the whole range and always enters. A skipping piece goes
        // on to post its collision.
        if (dot > flrand(-0.5f, 0)) {
            if (loud)
                PlayOneOf("misc/splish%c.wav", '2', '3', P);
        } else if ((material & 0xF) == MATERIAL_FLOATS) {
            if (loud)
                PlayOneOf("player/waterrun%c.wav", '1', '2', P);
            // A floating piece is pinned to the surface with no motion left, fades there, and
            // passes to FXDebris_Vanish.
            VectorCopy(P, r.origin);
            VectorClear(self->velocity);
            VectorClear(self->acceleration);
            self->d_alpha = -0.2f;
            Replace(self, FXDebris_Vanish);
            return 0;
        } else {
            if (loud) {
                FXBubble(nullptr, 117, 0, P);
                PlaySound("misc/splish1.wav", P);
            }
            // It sinks on through the water, stopped only by solids.
            vec3_t from, to;
            // Copied because FX_Trace clears its result before it traces, and trace is that result
            // here; passing endpos directly would start the second trace at zero.
            VectorCopy(trace->endpos, from);
            VectorAdd(r.origin, d, to);
            Trace(from, mins, maxs, to, SOLID_MASK, int(self->flags), trace);
            const float f = trace->fraction >= 1.0f ? 1.0f : trace->fraction;
            VectorMA(r.origin, f >= 1.0f ? 1.0f : dt2 * f, d, r.origin);
            VectorMA(self->velocity, f >= 1.0f ? dt2 : dt2 * f, self->acceleration, self->velocity);
            return 0;
        }
    } else if ((contents & CONTENTS_SLIME) && !(material & IN_SLIME)) {
        // Read before the option is cleared, since the fizzle below depends on it.
        const bool burning = (self->flags & FXF_OPTION1) != 0;
        self->flags &= ~uint32_t(FXF_OPTION1);
        if (burning && loud)
            FizzleEffect(self, P, trace->plane.normal);
        material |= IN_SLIME;
        if (loud)
            FXDoWaterEntrySplash(nullptr, 49, 0, P, 64, trace->plane.normal);
        if (dot > flrand(-0.75f, 0)) {
            if (loud)
                PlayOneOf("player/waterrun%c.wav", '1', '2', P);
        } else {
            if (loud) {
                FXBubble(nullptr, 117, 0, P);
                PlaySound("objects/submerge.wav", P);
            }
            VectorCopy(P, r.origin);
            // Much slower than the fade of a floating piece in water. The velocity is kept, so the
            // piece goes on creeping at the slime's reduced time step while it fades.
            self->d_alpha = -0.01f;
            Replace(self, FXDebris_Vanish);
            return 0;
        }
    } else if ((contents & CONTENTS_LAVA) && !(material & IN_LAVA)) {
        self->flags &= ~uint32_t(FXF_OPTION1);
        material |= IN_LAVA;
        if (loud)
            FizzleEffect(self, P, trace->plane.normal);
        // Nothing skips off lava: the piece stays where it struck and shrinks away, whatever the
        // angle.
        VectorCopy(P, r.origin);
        self->d_scale = -0.2f;
        Replace(self, FXDebris_Vanish);
        return 0;
    }
    // Solids end up here, and so do liquids the piece skipped off or had already entered. The
    // message holds a pointer to the trace and is read at the next update pass. Without a handler
    // nobody reads it, so the slot may be reused at once.
    CE_QPostMessage(self, MSG_COLLISION, "g", trace);
    return self->msg_handler ? 1 : 0;
}

// Measures straight up or, with a negative distance, straight down. *out keeps that sign: with
// -1000 and a hit 40 units below it is -40. When nothing is hit the result is 0 and *out is the
// full distance.
int GetSolidDist(const vec3_t origin, float s, float distance, float *out)
{
    const vec3_t mins = {-s, -s, -1}, maxs = {s, s, 1};
    vec3_t       end = {origin[0], origin[1], origin[2] + distance};
    trace_s      t;
    Trace(origin, mins, maxs, end, MEASURE_MASK, TRACE_WORLD, &t);
    if (t.fraction >= 1.0f) {
        *out = distance;
        return 0;
    }
    *out = t.endpos[2] - origin[2];
    return 1;
}

int GetFallTime(const vec3_t origin, float vz, float az, float s, float time, trace_s *trace)
{
    const vec3_t mins = {-s, -s, -1}, maxs = {s, s, 1};
    // The trace ends where the fall would be after `time` seconds: from rest under -800, 2 seconds
    // give 1600 units down. When nothing is hit that end counts as the landing. The caller's trace
    // is left filled, and FXDripper reads height and contents from it.
    vec3_t       end = {origin[0], origin[1], origin[2] + vz * time + 0.5f * az * time * time};
    Trace(origin, mins, maxs, end, MEASURE_MASK, TRACE_WORLD, trace);
    return int(GetTimeToReachDistance(vz, az, trace->endpos[2] - origin[2]));
}

int GetWaterNormal(const vec3_t origin, float s, float depth, vec3_t normal, float *distance)
{
    const vec3_t mins = {-s, -s, -1}, maxs = {s, s, 1};
    vec3_t       end = {origin[0], origin[1], origin[2] - depth};
    trace_s      t;
    Trace(origin, mins, maxs, end, MEASURE_MASK, TRACE_WORLD, &t);
    // A solid or window in the way means there is no liquid surface to use. Normal and distance
    // are then left untouched, so callers must test the result first.
    if (t.fraction >= 1.0f || (t.contents & (CONTENTS_SOLID | CONTENTS_WINDOW)))
        return 0;
    VectorCopy(t.plane.normal, normal);
    *distance = -t.fraction * depth;
    return 1;
}

// Scales by frame rate and detail: 20 with a desired_detail of 0.5 and detail 1 gives 20 * 0.5 *
// 0.75 = 7.5, cut to 7. A timedemo leaves desired_detail out. The result is at least 1 even for a
// count of 0, so a caller that wants none must not ask.
int GetScaledCount(int count)
{
    float n = float(count);
    if (fxcv.timedemo->value == 0)
        n *= CLS().desired_detail;
    const float detail = fxcv.detail->value;
    if (detail == 1)
        n *= 0.75f;
    else if (detail == 0)
        n *= 0.5f;
    return n < 1 ? 1 : int(n);
}

int ReferencesInitialized(const clentity_s *owner) { return owner && owner->reference_info ? 1 : 0; }

int RefPointsValid(const clentity_s *owner)
{
    if (!ReferencesInitialized(owner) || (owner->current.render_flags & RF_REFERENCES_OFF))
        return 0;
    const auto *refs = static_cast<const LERPedReferences_s *>(owner->reference_info);
    return refs->last_update - CL().time * 0.001f <= 1 ? 1 : 0;
}

void HandEffectSetEnd(client_entity_s *self, int tenths)
{
    // Tenths of a second become a client time in milliseconds, so 15 ends 1500 ms from now. With 0
    // or less the stored -1 means no fixed end.
    self->effect_data[0] = tenths > 0 ? CL().time + tenths * 100 : -1;
}

bool HandEffectEnded(client_entity_s *self, const clentity_s *owner)
{
    const intptr_t end = self->effect_data[0];
    // Without a fixed end the effect lasts as long as its owner exists and carries EF_HANDS_BURN.
    const bool     ended = end >= 0 ? end < CL().time : !(owner && (owner->current.effect_flags & EF_HANDS_BURN));
    if (!ended)
        return false;
    // The entity is kept another half second before RemoveSelfAI runs. This holds only if the
    // callback that asked returns nonzero.
    self->update = RemoveSelfAI;
    self->update_period = 500;
    return true;
}

void EnableRefPoints(LERPedReferences_s *, int) {}
void DisableRefPoints(LERPedReferences_s *, int) {}

// Only the pointers are dropped; no decal is deleted, and those still in the world no longer count
// against the limit.
void FX_ClearCircularList(float detail)
{
    std::memset(circular_list, 0, sizeof(circular_list));
    current_circle = 0;
    total_circle_entries = detail == 0 ? 30 : detail == 1 ? 50 : 70;
}

// Puts a decal in the ring and deletes the one that held the slot, which is the oldest once the
// ring has gone round.
void InsertInCircularList(client_entity_s *self)
{
    if (client_entity_s *old = circular_list[current_circle]) {
        // The old decal is looked up in the free list before it is touched. If it is no longer
        // there, its slot is simply overwritten.
        for (client_entity_s **link = &clientEnts; *link; link = &(*link)->next)
            if (*link == old) {
                *link = old->next;
                ClientEntity_delete(old, nullptr);
                break;
            }
    }
    circular_list[current_circle] = self;
    // At detail 0 the limit is 30, so slot 29 is followed by slot 0.
    if (++current_circle >= total_circle_entries)
        current_circle = 0;
}

// A decal that dies by another route must be taken out of the ring. Its memory may be used again
// for a new entity, and InsertInCircularList, which compares pointers only, would then delete that
// one.
void FX_ForgetDecal(const client_entity_s *self)
{
    for (client_entity_s *&slot : circular_list)
        if (slot == self)
            slot = nullptr;
}
