// Blood and the small hit effects with it: sprays from a wound, splats that
// stick to walls and ceilings (and drip onto the floor below), blood pumped
// from a reference point, a gib's particle trail and three hit puffs. Red or
// insect blood by an option bit or the bleeding material. Effects that
// follow an owner are refused without one.
#include "fx_blood.h"
#include "fx_local.h"
#include "qcommon/cmodel.h"
#include "qcommon/references.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds blood and hit effects out of client entities and particles. A spawner reads the arguments
// it needs through FX_GetEffect, creates entities, sets their look and motion and hands them over
// with AddEffect. Effects that act over time also get an update function, which returns 0 to end
// and may set its own next period. Dripping ceiling splats switch between BloodSplatDripUpdate and
// BloodSplatSplishUpdate, which share the drop count and drip point through fields of the entity.
// The precache functions fill the model pointers that the splats and the lightning flash refer to.
constexpr uint32_t WHITE = 0xffffffff, POINT_RED = 0xff0000ff;
constexpr int      InsectBloodParticle[12] = {3, 5, 18, 19, 20, 21, 33, 34, 57, 61, 14, 15};
constexpr int      INSECT_BIT = 0x80;
constexpr int      LIFE_UNIT = 100;  // the life byte counts tenths of a second

// Entities keep the address of one of these pointers, not the model itself, so a later precache
// also reaches splats already on a wall.
model_s *red_splat, *insect_splat, *hit_halo, *blue_streak, *fire_streak;

// These accessors name slots of one shared array, and two slots have two meanings: slot 0 is a
// pump's life or a pebble's end time, slot 11 a splat's drop count or a pump's reference point.
// That works because an entity runs only one of these effects; check a new use of a slot against
// them.
intptr_t &DropsInFlight(client_entity_s *e) { return e->effect_data[11]; }
intptr_t &Life(client_entity_s *e) { return e->effect_data[0]; }
intptr_t &RefPoint(client_entity_s *e) { return e->effect_data[11]; }
intptr_t &PebbleEnd(client_entity_s *e) { return e->effect_data[0]; }
intptr_t &LastSpin(client_entity_s *e) { return e->effect_data[8]; }

// The range 0 to 11 covers the twelve entries, so a change of the table's length must change it
// too.
int InsectPick() { return InsectBloodParticle[irand(0, 11)]; }

client_particle_s *NewParticle(uint32_t type, uint32_t colour, int ms)
{
    byte c[4];
    FX_Colour(colour, c);
    return ClientParticle_new(type, c, ms);
}

// A small drop: a red point under the software renderer, else a sprite.
client_particle_s *Drop(bool insect, bool soft_pick_first, int soft_ms, int ms, uint32_t colour_override = 0)
{
    const bool soft = FX_RefSoft();
    uint32_t   type;
    if (soft)
        type = uint32_t(insect ? (soft_pick_first ? 14 : InsectPick()) : 12) | PARTICLE_POINT;
    else
        type = uint32_t(insect ? (soft_pick_first ? irand(14, 15) : InsectPick()) : irand(12, 13));
    const uint32_t colour = colour_override ? colour_override : soft ? POINT_RED : WHITE;
    return NewParticle(type, colour, soft ? soft_ms : ms);
}

void MoveDripPoint(client_entity_s *self) { VectorSet(self->aux_a, flrand(-1, 1), flrand(-1, 1), 0); }

int BloodSplatSplishUpdate(client_entity_s *self, clentity_s *);

// Lets a string of 7 to 15 drops fall from a ceiling splat, unless AttemptRemoveSelf ends the
// splat first. If drops were counted, it hands over to BloodSplatSplishUpdate for the landing;
// otherwise it waits a random time and runs again.
int BloodSplatDripUpdate(client_entity_s *self, clentity_s *owner)
{
    if (!AttemptRemoveSelf(self, owner))
        return 0;
    const bool  insect = (self->flags & INSECT_BIT) != 0;
    const float d = self->radius * 6;
    const float base = flrand(0.2f, 0.4f);
    const int   n = irand(7, 15);
    for (int i = 0; i < n; i++) {
        const bool         soft = FX_RefSoft();
        const uint32_t     type = soft ? uint32_t(insect ? InsectPick() : 12) | PARTICLE_POINT
                                       : uint32_t(insect ? InsectPick() : irand(12, 13));
        client_particle_s *p = NewParticle(type, 0xa06e8c96, soft ? 1600 : 3200);
        if (!p)
            break;
        VectorCopy(self->aux_a, p->origin);
        p->d_alpha = 0;
        // Later drops fall harder, grow larger and are advanced further, which draws the string
        // out: drop 0 has k = 0.4 and no advance, drop 14 has k = 0.75 and is advanced by 98.
        const float k = float(i) * 0.025f + 0.4f;
        p->acceleration[2] = GetGravity() * k;
        p->scale = base + float(i) * 0.08f;
        AdvanceParticle(p, i * 7);
        // Where a floor was found, radius is the height above it and d is six times that. For 128
        // units d is 768, so drop 0 gets a duration of int(768 * 0.4 * 3) = 921, and the splash
        // update follows after 768.
        if (d >= 17) {
            p->duration = int(d * k * 3);
            DropsInFlight(self)++;
        }
        AddParticleToList(self, p);
    }
    if (DropsInFlight(self) > 0 && d >= 17) {
        self->update = BloodSplatSplishUpdate;
        self->update_period = int(d);
        return 1;
    }
    if (irand(0, 3) == 0)
        MoveDripPoint(self);
    self->update_period = irand(400, 1600);
    return 1;
}

// Makes the splash on the floor, one particle for each drop that BloodSplatDripUpdate counted,
// then gives the splat back to that function after a random wait.
int BloodSplatSplishUpdate(client_entity_s *self, clentity_s *)
{
    const bool insect = (self->flags & INSECT_BIT) != 0;
    vec3_t     floor;
    // ThrowBlood stored the offset from splat to floor in velocity2 and the floor's normal in
    // acceleration2. The sum stays relative to the splat, so the sound below adds the splat's
    // origin to get a world position.
    VectorAdd(self->velocity2, self->aux_a, floor);
    for (; DropsInFlight(self) > 0; DropsInFlight(self)--) {
        const bool         soft = FX_RefSoft();
        const uint32_t     type = soft ? uint32_t(insect ? InsectPick() : 12) | PARTICLE_POINT
                                       : uint32_t(insect ? InsectPick() : irand(12, 13));
        client_particle_s *p = NewParticle(type, 0xa06e8cb4, 800);
        if (!p)
            break;
        VectorCopy(floor, p->origin);
        p->acceleration[2] = GetGravity() * 0.2f;
        VectorRandomCopy(self->acceleration2, p->velocity, 10);
        VectorScale(p->velocity, flrand(2, 5), p->velocity);
        p->d_alpha = 0;
        p->scale = flrand(0.4f, 0.8f);
        AddParticleToList(self, p);
    }
    vec3_t at;
    VectorAdd(self->r.origin, floor, at);
    FX_PlayOneOf("ambient/waterdrop%c.wav", '1', '3', at, flrand(0.5f, 0.8f));
    if (irand(0, 2) == 0)
        MoveDripPoint(self);
    self->update = BloodSplatDripUpdate;
    self->update_period = irand(400, 1600);
    return 1;
}

// Pumps blood from the owner's reference point. Each update takes 50 off the life, but blood flows
// only while at least 800 is left: a life of 1600 gives 16 pulses, then the effect idles until its
// life drops below 0.
int LinkedBloodUpdate(client_entity_s *self, clentity_s *owner)
{
    self->update_period = irand(40, 60);
    Life(self) -= 50;
    if (Life(self) < 0)
        return 0;
    if (Life(self) < 800)
        return 1;
    const bool insect = (self->flags & INSECT_BIT) != 0;
    const int  point = int(RefPoint(self));
    // The point came from a message byte, so it is checked against the array's size before it is
    // used as an index.
    if (!RefPointsValid(owner) || point < 0 || point >= MAX_REFPOINTS)
        return 0;
    const auto *refs = static_cast<const LERPedReferences_s *>(owner->reference_info);
    vec3_t      spout;
    VectorGetOffsetOrigin(refs->references[point].origin, owner->current.origin, owner->current.angles[YAW], spout);
    // Each pulse gets a holder of its own, so its blood stays apart from the pump, which moves on.
    // If no holder can be made, only this pulse is lost.
    client_entity_s *holder = ClientEntity_new(-1, CEF_NO_DRAW | CEF_NO_MOTION, spout, nullptr, 800);
    if (!holder)
        return 1;
    holder->radius = 32;
    AddEffect(nullptr, holder);
    vec3_t v;
    // The jet takes its velocity from the spout's movement since the last pulse: 4 units moved
    // gives a speed of 20. The pump's origin is set to the spout at the end, for the next pulse to
    // compare with.
    VectorSubtract(spout, self->origin, v);
    VectorScale(v, 5, v);
    for (int i = 0; i < 3; i++) {
        const uint32_t     type = uint32_t(insect ? InsectPick() : irand(12, 13));
        client_particle_s *p = ClientParticle_new(type, self->color, 800);
        if (!p)
            break;
        VectorCopy(v, p->velocity);
        p->acceleration[2] = GetGravity();
        p->d_alpha = 0;
        p->d_scale = -1;
        AddParticleToList(holder, p);
    }
    VectorCopy(spout, self->origin);
    return 1;
}

// Leaves a burst of up to 40 particles at the owner's previous position, in a separate holder that
// is not tied to the owner.
int ParticleTrailAI(client_entity_s *self, clentity_s *owner)
{
    if (!owner)
        return 0;
    client_entity_s *holder = ClientEntity_new(145, CEF_NO_DRAW, owner->current.prev_origin, nullptr, 1000);
    if (!holder)
        return 1;
    AddEffect(nullptr, holder);
    for (int i = 0; i < 40; i++) {
        client_particle_s *p = ClientParticle_new(0, self->color, 1000);
        if (!p)
            break;
        VectorSet(p->velocity, flrand(-20, 20), flrand(-20, 20), flrand(30, 80));
        AddParticleToList(holder, p);
    }
    return 1;
}

int PebbleUpdate(client_entity_s *self, clentity_s *)
{
    const int now = CL().time;
    // Each update pulls the pebble down harder: an upward acceleration of 200 has become -25 after
    // three updates.
    self->acceleration[2] -= 75;
    // Elapsed milliseconds become radians at one full turn a second; 50 ms adds about 0.314 to
    // both angles.
    const float t = float(now - LastSpin(self)) * 0.001f * 6.2831855f;
    self->r.angles[PITCH] += t;
    self->r.angles[YAW] += t;
    LastSpin(self) = now;
    return now <= PebbleEnd(self);
}

constexpr uint32_t ADD_FLAGS = RF_BLEND_ADD | RF_BLEND_EXTRA | RF_ALPHA;

// Sets up what the two hit puffs share and returns the entity before AddEffect, so the caller can
// still set its motion and fading. Callers must test for null.
client_entity_s *Puff(int type, int flags, const vec3_t origin)
{
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 500);
    if (!e)
        return nullptr;
    e->r.model = &genfx_models[0];
    e->r.flags |= ADD_FLAGS;
    FX_Colour(WHITE, e->r.color);
    return e;
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared with debris and body parts

client_entity_s *DoBloodSplash(const vec3_t origin, int count, bool insect)
{
    // Null means only that there is no holder; when particles run out, the holder is still
    // returned with those it has.
    client_entity_s *holder = ClientEntity_new(6, CEF_NO_DRAW, origin, nullptr, 1000);
    if (!holder)
        return nullptr;
    AddEffect(nullptr, holder);
    // Speed grows with the count: 10 gives s = 56, so small drops leave sideways at up to 56 and
    // upwards at 112 to 224.
    const float s = float(count) * 4 + 16;
    const float g = GetGravity() * 0.5f;
    const bool  soft = FX_RefSoft();
    // Groups cycle through four kinds of 6, 3, 2 and 1 particles, so 8 groups make 24. The cap of
    // 500 limits the groups but not s, and a count of 0 gives an empty holder.
    const int   groups = count < 500 ? count : 500;
    for (int i = 0; i < groups; i++) {
        auto add = [&](client_particle_s *p, float vz_min, float vz_max) {
            if (p) {
                VectorSet(p->velocity, flrand(-s, s), flrand(-s, s), flrand(vz_min, vz_max));
                AddParticleToList(holder, p);
            }
            return p;
        };
        switch (i % 4) {
        case 0:
            for (int k = 0; k < 6; k++) {
                client_particle_s *p = add(Drop(insect, true, 650, 800), 2 * s, 4 * s);
                if (!p)
                    return holder;
                p->acceleration[2] = g, p->d_alpha = 0, p->d_scale = -1;
            }
            break;
        case 1:
            for (int k = 0; k < 3; k++) {
                const uint32_t     type = soft ? uint32_t(insect ? 18 : 17) | PARTICLE_POINT
                                               : uint32_t(insect ? irand(18, 19) : 17);
                client_particle_s *p = add(NewParticle(type, soft ? POINT_RED : WHITE, soft ? 650 : 800), 2 * s, 4 * s);
                if (!p)
                    return holder;
                p->acceleration[2] = g, p->d_alpha = 0, p->scale = 2.0f, p->d_scale = -2;
            }
            break;
        case 2:
            for (int k = 0; k < 2; k++) {
                client_particle_s *p = add(NewParticle(insect ? 61 : 25, WHITE, 1000), s, 2 * s);
                if (!p)
                    return holder;
                p->acceleration[2] = g * 0.5f;
                p->d_alpha = flrand(-512, -256);
                p->scale = 1.0f;
                p->d_scale = flrand(4, 8);
            }
            break;
        default: {
            client_particle_s *p = add(NewParticle(insect ? 57 : 56, WHITE, 500), 0, s);
            if (!p)
                return holder;
            VectorClear(p->acceleration);
            p->scale = 4.0f;
            p->d_scale = flrand(48, 64);
            p->d_alpha = flrand(-1024, -512);
            break;
        }
        }
    }
    return holder;
}

void DoBloodTrail(client_entity_s *ent, int count)
{
    const bool insect = (ent->effect_data[11] & 0xf) == 11;
    // A count of -1 asks for one group with no spread.
    const float s = count == -1 ? 0 : float(count) * 4 + 8;
    const float h = count == -1 ? 1.0f : float(count);
    const float g = GetGravity() * 0.5f;
    // A count of 5 gives s = 28, a box of 5 units each way around ent, and groups of 3, 1, 3, 1
    // and 3, so 11 particles. A count of -1 gives three drops that move with just half of ent's
    // velocity.
    const int   groups = count == -1 ? 1 : count < 500 ? count : 500;
    const bool  soft = FX_RefSoft();
    for (int i = 0; i < groups; i++) {
        const int n = i % 2 == 0 ? 3 : 1;
        for (int k = 0; k < n; k++) {
            client_particle_s *p;
            if (i % 2 == 0) {
                const uint32_t type = soft ? uint32_t(insect ? InsectPick() : 12) | PARTICLE_POINT
                                           : uint32_t(insect ? InsectPick() : irand(12, 13));
                if (!(p = NewParticle(type, soft ? POINT_RED : WHITE, 800)))
                    return;
                p->d_scale = -1;
            } else {
                if (!(p = NewParticle(uint32_t(insect ? InsectPick() : 17), WHITE, 800)))
                    return;
                p->scale = 2.0f;
                p->d_scale = -2;
            }
            VectorSet(p->velocity, flrand(-s, s), flrand(-s, s), flrand(2 * s, 4 * s));
            VectorMA(p->velocity, 0.5f, ent->velocity, p->velocity);
            for (int a = 0; a < 3; a++)
                p->origin[a] = ent->r.origin[a] + flrand(-h, h);
            p->acceleration[2] = g;
            p->d_alpha = 0;
            AddParticleToList(ent, p);
        }
    }
}

void ThrowBlood(const vec3_t from, const vec3_t normal, bool dark, bool insect, bool no_trace)
{
    vec3_t origin;
    VectorCopy(from, origin);
    // A point that is only near a surface is traced 16 units back against the normal and lifted
    // 0.25 off what it hits; if nothing is that close there is no splat. With no_trace the caller
    // has already placed it, as FXBloodTrail does.
    if (!no_trace) {
        vec3_t end;
        VectorMA(origin, -16, normal, end);
        trace_s t;
        FX_Trace(origin, nullptr, nullptr, end, CONTENTS_MEASURE, TRACE_WORLD_ONLY, &t);
        if (t.fraction >= 1.0f)
            return;
        VectorMA(t.endpos, 0.25f, t.plane.normal, origin);
    }
    client_entity_s *splat = ClientEntity_new(6, CEF_NO_MOTION, origin, normal, 1000);
    if (!splat)
        return;
    splat->r.angles[ROLL] = flrand(0, 6.2831855f);
    splat->r.model = insect ? &insect_splat : &red_splat;
    splat->r.flags = RF_SPRITE_ORIENTED | RF_TEXTURE_ALPHA;
    splat->r.frame = irand(0, 4);
    const byte grey = byte(dark ? irand(32, 72) : irand(72, 128));
    splat->r.color[0] = splat->r.color[1] = splat->r.color[2] = grey;
    splat->r.color[3] = 255;
    splat->alpha = 1.0f;
    splat->radius = 10;
    splat->r.scale = flrand(0.2f, 0.45f);

    const bool ceiling = normal[2] <= -0.7f;
    // A splat drips only on a ceiling, one time in three and not with frames 2 and 4, so about one
    // ceiling splat in five does (1/3 * 3/5).
    if (!ceiling || irand(0, 2) != 0 || splat->r.frame == 2 || splat->r.frame == 4) {
        splat->update = AttemptRemoveSelf;
    } else {
        vec3_t end;
        VectorMA(origin, 256, normal, end);
        trace_s t;
        FX_Trace(origin, nullptr, nullptr, end, CONTENTS_MEASURE, TRACE_WORLD_ONLY, &t);
        // The surface below must be more than 16 units away (0.0625 * 256) and close to level. A
        // hit at fraction 0.5 stores a height of 128 for the drip's timing.
        if (t.fraction < 1 && t.fraction > 0.0625f && t.plane.normal[2] >= 0.7f) {
            splat->radius = t.fraction * 256;
            VectorSubtract(t.endpos, origin, splat->velocity2);
            VectorCopy(t.plane.normal, splat->acceleration2);
            // The recursion stops after one step: this normal points up, so the second splat does
            // not count as a ceiling one and cannot drip.
            ThrowBlood(t.endpos, t.plane.normal, dark, insect, false);
        }
        VectorClear(splat->aux_a);
        splat->effect_data[0] = 0;
        if (insect)
            splat->flags |= INSECT_BIT;
        splat->update = BloodSplatDripUpdate;
    }
    AddEffect(nullptr, splat);
    InsertInCircularList(splat);
}

// ---------------------------------------------------------------------------
// Spawners

void FXBlood(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t velocity = {0, 0, 0};
    byte   count = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, velocity, &count);
    const float detail = fxcv.detail->value;
    int         n = count;
    // Low detail thins the spray: a count of 10 becomes 5 at detail 0 and 7 at detail 1. A count
    // of 1 would fall to 0, so the result is raised to at least one.
    if (detail == 0)
        n = int(float(n) * 0.5f);
    else if (detail == 1)
        n = int(float(n) * 0.75f);
    if (n < 1)
        n = 1;
    client_entity_s *spray = DoBloodSplash(origin, n, (flags & FXF_OPTION3) != 0);
    if (!spray)
        return;
    VectorCopy(velocity, spray->velocity);
}

void FXBloodTrail(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t normal = {0, 0, 1}, at;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, normal);
    VectorMA(origin, 0.25f, normal, at);
    // The option bits differ from FXBlood's: here option 1 is insect blood and option 2 the dark
    // shade, while there option 3 is insect blood.
    ThrowBlood(at, normal, (flags & FXF_OPTION2) != 0, (flags & FXF_OPTION1) != 0, true);
}

void FXLinkedBlood(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte life_byte = 0, point = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &life_byte, &point);
    // Life beyond 1600 becomes more pumps, not longer ones: a byte of 20 gives 2000, so four pumps
    // of 1600, and 255 gives ten, the limit. A byte of 8 or less never bleeds, as the first update
    // already takes the life below 800.
    int life = life_byte * LIFE_UNIT;
    int count = 1;
    if (life > 1600) {
        count = std::min((life - 1600) / 100, 10);
        if (count < 1)
            count = 1;
        life = 1600;
    }
    const int period = int(CLS().frametime * 2000);
    for (int i = 0; i < count; i++) {
        client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW, origin, nullptr, period);
        if (!e)
            break;
        Life(e) = life;
        RefPoint(e) = point;
        FX_Colour(WHITE, e->color);
        e->update = LinkedBloodUpdate;
        e->add_to_view = OffsetLinkedEntityUpdatePlacement;
        AddEffect(owner, e);
    }
}

void GenericGibTrail(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW, origin, nullptr, 100);
    if (!e)
        return;
    FX_Colour(0xff2020ff, e->color);
    e->update = ParticleTrailAI;
    AddEffect(owner, e);
    // Run once by hand, so that the first burst appears at spawn and not only at the first update.
    ParticleTrailAI(e, owner);
}

void FXLightningHit(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t dir = {0, 0, 1}, v;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, dir);
    VectorScale(dir, 64, v);
    int      sprite = 31;
    uint32_t light = 0xffff8080;
    // Option 2 wins when both bits are set.
    if (flags & FXF_OPTION2)
        sprite = 32, light = 0xff4040ff;
    else if (flags & FXF_OPTION3)
        sprite = 29, light = 0xffff80ff;
    client_entity_s *flash = ClientEntity_new(-1, CEF_ADDITIVE_PARTS, origin, nullptr, 500);
    if (!flash)
        return;
    flash->radius = 64;
    flash->r.scale = 1.0f;
    flash->d_alpha = -4.0f;
    flash->d_scale = -2.0f;
    flash->r.model = &hit_halo;
    flash->r.flags |= RF_BLEND_ADD | RF_BLEND_EXTRA | RF_ALPHA;
    flash->r.frame = 1;
    byte colour[4];
    FX_Colour(light, colour);
    flash->dlight = CE_DLight_new(colour, 75, 0);
    FX_PlaySound("weapons/HellHit.wav", origin, 1.0f, 1, -1, CHAN_WEAPON);
    for (int i = 0; i < 25; i++) {
        client_particle_s *p = NewParticle(uint32_t(sprite), WHITE, 500);
        if (!p)
            break;
        VectorRandomCopy(v, p->velocity, 256);
        p->scale = flrand(20, 32);
        p->d_scale = -32;
        p->d_alpha = flrand(-640, -512);
        AddParticleToList(flash, p);
    }
    AddEffect(nullptr, flash);
}

void FXGenericHitPuff(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t dir = {0, 0, 1};
    byte   count = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, dir, &count);
    // The byte can ask for 255 puffs, but 40 is the limit; 0 makes none and still allows the
    // option 1 flash.
    const int n = count > 40 ? 40 : count;
    for (int i = 0; i < n; i++) {
        client_entity_s *e = Puff(type, flags, origin);
        if (!e)
            break;
        VectorRandomCopy(dir, e->velocity, 0.5f);
        VectorScale(e->velocity, 50, e->velocity);
        e->acceleration[2] = -100;
        e->alpha = 0.5f;
        e->r.scale = 0.1f;
        e->d_scale = 1.0f;
        e->d_alpha = -1.0f;
        AddEffect(nullptr, e);
    }
    if (flags & FXF_OPTION1) {
        client_entity_s *f = ClientEntity_new(type, uint32_t(flags) | FXF_FREE_MOVE, origin, nullptr, 250);
        if (!f)
            return;
        f->r.scale = 0.4f;
        f->d_scale = -1.6f;
        f->d_alpha = -3.0f;
        f->radius = 10;
        f->alpha = 0.8f;
        f->r.model = &genfx_models[5];
        f->r.frame = 0;
        f->r.flags = ADD_FLAGS;
        FX_Colour(0xc0ffffff, f->r.color);
        f->r.origin[2] += 8;
        AddEffect(nullptr, f);
    }
}

void FXOgleHitPuff(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t v = {0, 0, 0};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, v);
    // VectorNormalize returns the old length, so one vector gives both direction and speed. A
    // length of at most 1 counts as a bare direction: fewer pieces, with speeds picked here. A
    // length of 100 gives 10 to 15 puffs scaled to that speed.
    const float speed = VectorNormalize(v);
    const bool  slow = speed <= 1;
    const int   n = byte(slow ? irand(1, 4) : irand(10, 15));
    for (int i = 0; i < n; i++) {
        client_entity_s *e = Puff(type, flags, origin);
        if (!e)
            break;
        VectorRandomCopy(v, e->velocity, 0.5f);
        const float k = slow ? ((flags & FXF_OPTION1) ? flrand(8, 12) : 4.0f) : speed;
        VectorScale(e->velocity, k, e->velocity);
        e->acceleration[2] = flrand(10, 50);
        e->alpha = 0.35f;
        e->r.scale = slow ? 0.1f : flrand(0.3f, 0.75f);
        e->d_scale = 2.0f;
        e->d_alpha = -2.0f;
        AddEffect(nullptr, e);
    }
    const int now = CL().time;
    for (int i = 0; i < n; i++) {
        client_entity_s *e = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 50);
        if (!e)
            break;
        e->r.model = &genfx_models[1 + irand(0, 3)];
        VectorRandomCopy(v, e->velocity, 0.5f);
        VectorScale(e->velocity, slow ? flrand(8, 16) : speed, e->velocity);
        // With option 1 or a fast hit the pebbles are pushed upwards at first; a plain slow hit
        // gives them only a weak push up or down.
        if (!(flags & FXF_OPTION1) && slow) {
            e->acceleration[2] = flrand(-50, 50);
        } else {
            VectorSet(e->acceleration, flrand(-75, 75), flrand(-75, 75), flrand(125, 250));
        }
        e->alpha = 1.0f;
        // Fast pebbles grow with the speed: 100 gives a scale of 0.8 to 1.5, and 200 twice that.
        e->r.scale = slow ? flrand(0.1f, 0.25f) : flrand(0.8f, 1.5f) * speed * 0.01f;
        FX_Colour(WHITE, e->r.color);
        PebbleEnd(e) = now + 5000;
        // Must start at now: PebbleUpdate turns the time since LastSpin into an angle, and a zero
        // would count the whole client clock.
        LastSpin(e) = now;
        e->update = PebbleUpdate;
        AddEffect(nullptr, e);
    }
}

// ThrowBlood points its splats at these two statics, so this has to run before splats are drawn.
void PreCacheSplat()
{
    red_splat = FX_Model("sprites/fx/bsplat.sp2");
    insect_splat = FX_Model("sprites/fx/ysplat.sp2");
}

void PreCacheHitPuff()
{
    hit_halo = FX_Model("sprites/fx/halo.sp2");
    blue_streak = FX_Model("sprites/fx/bluestreak.sp2");
    fire_streak = FX_Model("sprites/fx/firestreak.sp2");
    PreCacheGenericModels();
}

void PrecacheOgleHitPuff() { PreCacheGenericModels(); }
