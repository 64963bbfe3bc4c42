// Chunks of broken objects and creatures, and severed body parts: the chunk
// models and masses by material, how chunks are thrown, tumble, bounce with
// their landing sounds, bleed or burn, rest and fade, and how a body part
// copies the look of the creature it came from. The material byte and the
// entity number come from the stream and are range-checked first.
#include "fx_debris.h"
#include "fx_local.h"
#include "qcommon/cmodel.h"
#include "qcommon/materials.h"

#include <algorithm>
#include <cmath>

namespace {

// These are the option bits themselves, used both in a spawner's flags and in a chunk's own flags.
// A spawner that gives the same bits another meaning has to clear them before it throws chunks, as
// FXFleshDebris does.
constexpr int      BURNING = FXF_OPTION1, FIRE_LIGHT = FXF_OPTION2;
constexpr uint32_t FIRE_COLOUR = 0xe5007fff;

// One kind of chunk. The slot is null until PreCacheDebris fills it, and the mass divides the
// throwing energy, so a heavier chunk leaves more slowly.
struct chunk_s {
    const char *model;
    int         skin;
    model_s    *slot;
    float       mass;
};

// clang-format off
chunk_s debrisChunks[51] = {
    {"models/debris/stone/schunk1/tris.fm", 0, nullptr, 3.0f}, {"models/debris/stone/schunk2/tris.fm", 0, nullptr, 3.0f},
    {"models/debris/stone/schunk3/tris.fm", 0, nullptr, 3.0f}, {"models/debris/stone/schunk4/tris.fm", 0, nullptr, 3.0f},
    {"models/debris/stone/schunk1/tris.fm", 0, nullptr, 3.0f}, {"models/debris/stone/schunk2/tris.fm", 0, nullptr, 3.0f},
    {"models/debris/stone/schunk3/tris.fm", 0, nullptr, 3.0f}, {"models/debris/stone/schunk4/tris.fm", 0, nullptr, 3.0f},
    {"models/debris/pottery/pot1/tris.fm", 0, nullptr, 0.2f},  {"models/debris/pottery/pot1/tris.fm", 0, nullptr, 0.2f},
    {"models/debris/pottery/pot1/tris.fm", 0, nullptr, 0.3f},  {"models/debris/pottery/pot1/tris.fm", 0, nullptr, 0.4f},
    {"models/debris/metal/mchunk1/tris.fm", 0, nullptr, 2.0f}, {"models/debris/metal/mchunk2/tris.fm", 0, nullptr, 3.0f},
    {"models/debris/metal/mchunk3/tris.fm", 0, nullptr, 4.0f}, {"models/debris/metal/mchunk4/tris.fm", 0, nullptr, 5.0f},
    {"models/debris/meat/chunk1/tris.fm", 0, nullptr, 3.0f},   {"models/debris/meat/chunk2/tris.fm", 0, nullptr, 3.0f},
    {"models/debris/meat/chunk3/tris.fm", 0, nullptr, 3.0f},   {"models/debris/meat/chunk4/tris.fm", 0, nullptr, 3.0f},
    {"models/debris/meat/chunk5/tris.fm", 0, nullptr, 3.0f},   {"models/debris/meat/chunk6/tris.fm", 0, nullptr, 3.0f},
    {"models/debris/pottery/pot1/tris.fm", 0, nullptr, 2.0f},  {"models/debris/pottery/pot2/tris.fm", 0, nullptr, 3.0f},
    {"models/debris/pottery/pot3/tris.fm", 0, nullptr, 2.5f},  {"models/debris/pottery/pot4/tris.fm", 0, nullptr, 1.4f},
    {"models/debris/wood/splinter1/tris.fm", 0, nullptr, 1.8f}, {"models/debris/wood/splinter2/tris.fm", 0, nullptr, 2.0f},
    {"models/debris/wood/splinter3/tris.fm", 0, nullptr, 1.9f}, {"models/debris/wood/splinter4/tris.fm", 0, nullptr, 1.6f},
    {"models/debris/wood/splinter1/tris.fm", 0, nullptr, 1.8f},
    {"models/debris/pottery/pot1/tris.fm", 0, nullptr, 2.0f},  {"models/debris/pottery/pot1/tris.fm", 0, nullptr, 2.0f},
    {"models/debris/pottery/pot1/tris.fm", 0, nullptr, 2.0f},
    {"models/debris/wood/splinter1/tris.fm", 0, nullptr, 1.8f}, {"models/debris/wood/splinter2/tris.fm", 0, nullptr, 2.0f},
    {"models/debris/wood/splinter3/tris.fm", 0, nullptr, 1.9f}, {"models/debris/wood/splinter4/tris.fm", 0, nullptr, 1.6f},
    {"models/debris/stone/schunk1/tris.fm", 1, nullptr, 3.0f}, {"models/debris/stone/schunk2/tris.fm", 1, nullptr, 3.0f},
    {"models/debris/stone/schunk3/tris.fm", 1, nullptr, 3.0f}, {"models/debris/stone/schunk4/tris.fm", 1, nullptr, 3.0f},
    {"models/debris/meat/chunk6/tris.fm", 0, nullptr, 3.0f},
    {"models/debris/pottery/pot1/tris.fm", 2, nullptr, 2.0f},  {"models/debris/pottery/pot2/tris.fm", 2, nullptr, 3.0f},
    {"models/debris/pottery/pot3/tris.fm", 2, nullptr, 2.5f},  {"models/debris/pottery/pot4/tris.fm", 2, nullptr, 1.4f},
    {"models/debris/insect/chunk1/tris.fm", 0, nullptr, 2.0f}, {"models/debris/insect/chunk2/tris.fm", 0, nullptr, 3.0f},
    {"models/debris/insect/chunk3/tris.fm", 0, nullptr, 2.5f}, {"models/debris/insect/chunk4/tris.fm", 0, nullptr, 1.4f},
};
// clang-format on
constexpr int   debrisChunkOffsets[13] = {0, 4, 8, 12, 16, 22, 26, 31, 34, 38, 42, 43, 51};
// Indexed by material, like the offsets above, and copied into each thrown chunk for its bounces.
// Body parts don't read it and use 1.2.
constexpr float debrisElasticity[NUM_MAT] = {1.3f, 1.3f, 1.1f, 1.4f, 1.2f, 1.3f, 1.3f, 1.1f, 1.5f, 1.3f, 1.0f, 1.3f};

// The slots of effect_data used by debris are 0, 4, 8 and 11, and they must stay apart because a
// thrown chunk uses all four at once.
intptr_t     &FadeTime(client_entity_s *e) { return e->effect_data[0]; }
intptr_t     &LastSpin(client_entity_s *e) { return e->effect_data[8]; }
intptr_t     &Material(client_entity_s *e) { return e->effect_data[11]; }
// A slot number, not the elasticity itself. The value is a float and goes through SetWordF and
// WordF, because effect_data holds integers.
constexpr int ELASTICITY = 4;

int  MaterialOf(client_entity_s *e) { return int(Material(e) & 0xf); }
bool Fleshy(int m) { return m == MAT_FLESH || m == MAT_INSECT; }

// The upper limit for the number of chunks, by detail level. The stream gives the count as a byte,
// so a size of 200 would otherwise throw 200 chunks; at detail 2 it throws 16.
int ChunkLimit()
{
    const float d = fxcv.detail->value;
    return d < 1 ? 5 : d == 1 ? 12 : d == 2 ? 16 : 24;
}

// Picks a row from the material's range, whose end is the next material's offset less one.
// Material 2 draws from rows 8 to 11, and material 10 always gets row 42. The material must be
// below NUM_MAT, since the entry after it is read too.
int RandomRow(int m) { return irand(debrisChunkOffsets[m], debrisChunkOffsets[m + 1] - 1); }

// Flames lick a burning chunk; a chunk whose light has died goes out.
void DoFireTrail(client_entity_s *self)
{
    // This applies only to chunks that were given a light; one that burns without a light keeps
    // its flames. Clearing the flag also stops the update functions from calling here again.
    if ((self->flags & FIRE_LIGHT) && self->dlight && self->dlight->intensity <= 0) {
        self->flags &= ~uint32_t(BURNING);
        return;
    }
    const int   m = MaterialOf(self);
    const float s = self->r.scale;
    // Flesh, insect and body parts of effect 86 get flames 3.33 times as large for the same model
    // scale, so a scale of 1 gives 3.33 here and 1 for stone.
    const float c = (Fleshy(m) || self->effect_id == 86) ? s * 3.33f : s;
    const int   duration = fxcv.detail->value >= 1 ? 1000 : 700;
    const int   n = GetScaledCount(irand(2, 5));
    byte        colour[4];
    FX_Colour(FIRE_COLOUR, colour);
    for (int i = 0; i < n; i++) {
        client_particle_s *p = ClientParticle_new(uint32_t(irand(58, 60)) | PFL_ADDITIVE, colour, duration);
        if (!p)
            break;
        // The particle starts at world coordinates rather than at an offset from the chunk, which
        // goes with the CEF_ABSOLUTE_PARTS flag that chunks and body parts are created with.
        VectorSet(p->origin, self->r.origin[0] + flrand(-2 * s, 2 * s), self->r.origin[1] + flrand(-2 * s, 2 * s),
                  self->r.origin[2] + flrand(-4, -2) * s);
        p->scale = c;
        VectorSet(p->velocity, flrand(-1, 1), flrand(-1, 1), flrand(17, 20));
        p->acceleration[2] = s * 32;
        p->d_scale = flrand(-5, -2.5f);
        p->d_alpha = flrand(-200, -160);
        // The life is matched to the fade, as the time a full alpha of 255 takes to run out. With
        // a base of 1000 ms, a rate of -200 gives 1275 ms and -160 gives 1593 ms.
        p->duration = int(float(duration) * 255 / -p->d_alpha);
        p->start_time = ParticleUpdateTime;
        AddParticleToList(self, p);
    }
}

// Fading starts past the fade time; until then the chunk tumbles.
int FadeOrSpin(client_entity_s *self, bool roll)
{
    const int now = CL().time;
    // Replacing the update function makes this branch run once, so the fade rate is drawn a single
    // time and FXDebris_Vanish handles the chunk from then on.
    if (now > FadeTime(self)) {
        self->d_alpha = flrand(-0.05f, -0.2f);
        self->update = FXDebris_Vanish;
        return 1;
    }
    // One full turn in radians per second, from the time since the last spin: 50 ms adds about
    // 0.314. LastSpin must be set when the chunk is made, or the first step would cover the whole
    // clock.
    const float t = float(now - LastSpin(self)) * 0.001f * 6.2831855f;
    self->r.angles[PITCH] += t;
    self->r.angles[YAW] += t;
    if (roll)
        self->r.angles[ROLL] += t;
    LastSpin(self) = now;
    return 1;
}

int FXDebris_Update(client_entity_s *self, clentity_s *)
{
    const int r = FadeOrSpin(self, false);
    // If the call above has just started the fade, the flames are left to FXDebris_Vanish, which
    // throws them less often.
    if (self->update != FXDebris_Vanish && (self->flags & BURNING))
        DoFireTrail(self);
    return r;
}

int FXFleshDebris_Update(client_entity_s *self, clentity_s *)
{
    if (self->flags & BURNING)
        DoFireTrail(self);
    // A chunk that isn't burning bleeds, one that burns with a light does both, and one that burns
    // without a light shows flames alone. The fire trail runs first and may put the chunk out, in
    // which case it bleeds again in the same pass.
    if (!(self->flags & BURNING) || (self->flags & FIRE_LIGHT))
        DoBloodTrail(self, 2);
    return FadeOrSpin(self, false);
}

int FXBodyPart_Update(client_entity_s *self, clentity_s *)
{
    if (Fleshy(MaterialOf(self)))
        DoBloodTrail(self, 6);
    if (self->flags & BURNING)
        DoFireTrail(self);
    return FadeOrSpin(self, true);
}

// Keeps a part that is fixed to an entity at that entity's interpolated place and angles, with the
// pitch reversed. It never fades or tumbles and ends when the owner is gone, which is why no fade
// time is set for it.
int FXBodyPartAttachedUpdate(client_entity_s *self, clentity_s *owner)
{
    if (!owner)
        return 0;
    VectorCopy(owner->prev_lerp_origin, self->r.origin);
    // The owner's angles are radians already.
    VectorSet(self->r.angles, -owner->lerp_angles[PITCH], owner->lerp_angles[YAW], owner->lerp_angles[ROLL]);
    if (Fleshy(MaterialOf(self)))
        DoBloodTrail(self, -1);
    if (self->flags & BURNING)
        DoFireTrail(self);
    return 1;
}

// A burning chunk in water, slime or lava goes out; elsewhere it may carry
// a light (only where a renderer draws lights on models).
int FireCheck(const vec3_t origin, int flags)
{
    if (!(flags & BURNING))
        return flags;
    // The trace runs one unit down onto the origin and serves to learn the contents at that point;
    // where it stops doesn't matter.
    const vec3_t above = {origin[0], origin[1], origin[2] + 1};
    trace_s      t;
    FX_Trace(above, nullptr, nullptr, origin, 0, 0, &t);
    if (t.contents & (CONTENTS_WATER | CONTENTS_SLIME | CONTENTS_LAVA))
        return flags & ~BURNING;
    if (!FX_RefSoft() && fxcv.detail->value == 2)
        flags |= FIRE_LIGHT;
    return flags;
}

// The intensity starts at 50 and is given a falling rate. DoFireTrail watches it reach zero to put
// the chunk out, so a light that never fell would keep the chunk burning.
void FireLight(client_entity_s *e)
{
    byte colour[4];
    FX_Colour(FIRE_COLOUR, colour);
    e->dlight = CE_DLight_new(colour, 50, -5);
}

// The box holds half sizes around the origin, and each axis is drawn separately. Callers make the
// sizes positive first, so that the range runs from low to high.
void RandomPosition(const vec3_t origin, const vec3_t box, vec3_t out)
{
    for (int i = 0; i < 3; i++)
        out[i] = origin[i] + flrand(-box[i], box[i]);
}

}  // namespace

// The fire test is made once at the centre and its result serves the whole batch, although the
// chunks start scattered through the box. The count is used as given, so limiting it is the
// caller's task. Bush material throws nothing and makes only puffs.
void FXDebris_SpawnChunks(int flags, const vec3_t origin, int count, int m, const vec3_t dir, float energy,
                          const vec3_t box, float scale, bool skin_variant)
{
    flags = FireCheck(origin, flags);
    for (int i = 0; i < count; i++) {
        vec3_t at;
        RandomPosition(origin, box, at);
        if (m == MAT_BUSH) {
            CreateSinglePuff(at, 20);
            continue;
        }
        FXDebris_Throw(at, m, dir, energy, scale, flags, skin_variant);
        if (Fleshy(m))
            DoBloodSplash(at, 5, m == MAT_INSECT);
        else if (irand(0, 1))
            CreateSinglePuff(at, 20);
    }
}

namespace {

void LandingSound(client_entity_s *self, const trace_s *t)
{
    const float *at = self->r.origin;
    const int    m = MaterialOf(self);
    switch (m) {
    case 0:
    case 1:
    case MAT_GREYSTONE:
        // About one landing in seven makes a sound. Of those, a third play the plain drop and the
        // rest one of the two boulder sounds.
        if (irand(0, 6) == 0) {
            if (irand(0, 2) == 0)
                FX_PlaySound("misc/dropthing.wav", at);
            else
                FX_PlayOneOf("misc/boulder%c.wav", '1', '2', at);
        }
        break;
    case MAT_METAL:
        if (self->effect_id == 126) {
            if (irand(0, 2) == 0) {
                vec3_t       from;
                const vec3_t up = {0, 0, 1};
                // GenericSparks moves the origin it is given back by 8 units. Passing the part's
                // own r.origin would push the part down by that much, so it gets a copy.
                VectorCopy(at, from);
                GenericSparks(nullptr, 9, 0, from, up);
                FX_PlaySound(irand(0, 1) ? "misc/dropmetal.wav" : "misc/dropmetal1.wav", at, 1.0f, 1);
            }
        } else {
            FX_PlayOneOf("misc/drophvmtl%c.wav", '1', '3', at);
        }
        break;
    case MAT_FLESH:
    case MAT_INSECT:
        // Body parts of effect 86 always sound and splash. Other fleshy pieces do so half the
        // time, and the silent half returns at once, which also skips the blood thrown on the
        // surface below.
        if (self->effect_id == 86) {
            FX_PlayOneOf("misc/fleshdrop%c.wav", '1', '3', at);
            DoBloodSplash(at, irand(1, 3), m == MAT_INSECT);
        } else if (irand(0, 1)) {
            FX_PlayOneOf("misc/fleshdrop%c.wav", '1', '3', at);
        } else {
            return;
        }
        ThrowBlood(at, t->plane.normal, (self->flags & BURNING) != 0, m == MAT_INSECT, false);
        break;
    case MAT_GLASS:
        if (irand(0, 2) == 0)
            FX_PlayOneOf("misc/dropglass%c.wav", '1', '2', at);
        break;
    case MAT_WOOD:
        if (irand(0, 6) == 0)
            FX_PlaySound(irand(0, 1) ? "misc/dropwood.wav" : "misc/dropwood1.wav", at);
        break;
    default:
        break;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared callbacks

int FXDebris_Remove(client_entity_s *, clentity_s *) { return 0; }

int FXDebris_Vanish(client_entity_s *self, clentity_s *)
{
    if (self->alpha < 0.1f || self->r.scale < 0.1f) {
        // A chunk that isn't burning ends here. A burning one is made invisible and held for
        // another 1000 ms, because its flames hang on its own particle list; FXDebris_Remove then
        // ends it.
        if (!(self->flags & BURNING))
            return 0;
        self->alpha = 0;
        self->r.scale = 0;
        self->update = FXDebris_Remove;
        self->update_period = 1000;
        return 1;
    }
    if ((self->flags & BURNING) && irand(0, 2) == 0)
        DoFireTrail(self);
    return 1;
}

void FXDebris_Collision(client_entity_s *self, ce_message_s *msg)
{
    trace_s *t = nullptr;
    CE_ParseMsgParms(msg, "g", &t);
    // A message without a trace, or for a chunk that no longer collides, is ignored.
    if (!t || !(self->flags & CEF_COLLIDES))
        return;
    // Traces that begin inside something or give no usable plane can't be bounced from. A hit
    // whose entity is not the -1 marker is passed over as well.
    if (t->allsolid || t->startsolid || Vec3IsZeroEpsilon(t->plane.normal) ||
        t->ent != reinterpret_cast<edict_s *>(intptr_t(-1)))
        return;
    if (t->contents & CONTENTS_SOLID)
        LandingSound(self, t);

    // The chunk comes to rest on ground tilted less than about 45 degrees, when it is slow
    // vertically or was stopped almost at once. It is laid over by a quarter turn and starts to
    // fade now, whatever its fade time says.
    if (t->plane.normal[2] > 0.7f && (std::fabs(self->velocity[2]) < 100 || t->fraction < 0.075f)) {
        self->r.angles[PITCH] = 1.5707964f;
        BecomeStatic(self);
        self->d_alpha = flrand(-0.1f, -0.25f);
        self->update = FXDebris_Vanish;
        return;
    }
    BounceVelocity(self->velocity, t->plane.normal, self->velocity, WordF(self, ELASTICITY));
    const float dt = CLS().frametime * t->fraction;
    if (dt != 0)
        Physics_MoveEnt(self, dt, dt * dt * 0.5f, t);
}

// Debris (class 0) hears its collisions.
void InitDebrisStatics() { ce_classStatics[CE_CLASS_DEBRIS][MSG_COLLISION] = FXDebris_Collision; }

// Makes one flying chunk and returns it, or null if there is no entity. A fire flag is taken as
// already tested, because the check for water and lava is made by the functions that throw whole
// batches.
client_entity_s *FXDebris_Throw(const vec3_t origin, int m, const vec3_t dir, float energy, float scale, int flags,
                                bool skin_variant)
{
    // The material indexes the offset and elasticity tables below, so a value outside them falls
    // back to MAT_NONE.
    if (m < 0 || m >= NUM_MAT)
        m = MAT_NONE;
    client_entity_s *e = ClientEntity_new(-1, 0, origin, nullptr, 50);
    if (!e)
        return nullptr;
    Material(e) = m;
    // The row is drawn once and kept, because model, mass and skin must all come from the same
    // chunk.
    const int row = RandomRow(m);
    e->class_id = CE_CLASS_DEBRIS;
    e->msg_handler = CE_DefaultMsgHandler;
    e->r.scale = scale;
    e->r.model = &debrisChunks[row].slot;
    e->r.angles[PITCH] = flrand(-3.1415927f, 3.1415927f);
    e->r.angles[YAW] = flrand(-1.5707964f, 1.5707964f);
    e->radius = 5;
    e->flags |= CEF_ABSOLUTE_PARTS | CEF_COLLIDES;
    VectorRandomCopy(dir, e->velocity, 0.5f);
    // Speed is the square root of energy over mass, applied to the scattered direction. An energy
    // of 80000 and a mass of 3 give about 163, while a mass of 2 gives 200.
    VectorScale(e->velocity, std::sqrt(energy / debrisChunks[row].mass), e->velocity);
    e->acceleration[2] = GetGravity();
    SetWordF(e, ELASTICITY, debrisElasticity[m]);
    // The table's skin goes in first so that the cases below can override it: glass always takes
    // skin 1, and fleshy chunks up to row 46 take it when the variant is asked for.
    e->r.skin_index = debrisChunks[row].skin;
    if (Fleshy(m)) {
        e->update = FXFleshDebris_Update;
        if (skin_variant && row <= 46)
            e->r.skin_index = 1;
    } else if (m == MAT_GLASS) {
        e->r.skin_index = 1;
        e->r.flags |= RF_ALPHA;
        e->update = FXDebris_Update;
    } else {
        e->update = FXDebris_Update;
    }
    e->update_period = 50;
    FadeTime(e) = CL().time + 1000;
    LastSpin(e) = CL().time;
    if (flags & BURNING) {
        e->flags |= BURNING;
        if (flags & FIRE_LIGHT) {
            e->flags |= FIRE_LIGHT;
            FireLight(e);
        }
    }
    if (flags & FXF_OPTION3)
        e->r.flags |= RF_REFLECTION;
    AddEffect(nullptr, e);
    return e;
}

// ---------------------------------------------------------------------------
// Spawners

void FXDebris(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte   size = 0, material = 0, box_size = 0;
    vec3_t dir = {0, 0, 0};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &size, &material, dir, &box_size);
    if (material >= NUM_MAT) {
        FX_DevPrintf("FXDebris: material %d out of range\n", material);
        return;
    }
    vec3_t box;
    // The direction times the size gives the box's half sizes. Its components can be negative, so
    // the loop below makes them positive.
    VectorScale(dir, float(box_size), box);
    for (float &b : box)
        b = std::fabs(b);
    const int    count = ClampI(size, 1, ChunkLimit());
    const vec3_t up = {0, 0, 1};
    // Energy and scale both grow with the size byte: 40 gives an energy of 56000 and a scale of 20
    // * 0.08 = 1.6. The direction from the stream shapes the box alone, and the chunks are thrown
    // upwards.
    FXDebris_SpawnChunks(flags, origin, count, material, up, float(size) * 400 + 40000, box,
                         std::sqrt(float(size) * 10) * 0.08f, false);
}

// Differs from FXDebris_SpawnChunks in its fixed energy of 80000 and in splashing blood at each
// start point with no puffs. It too tests for fire once and leaves the count to the caller.
void FXDebris_SpawnFleshChunks(int flags, const vec3_t origin, int count, int m, const vec3_t dir, const vec3_t box,
                               float scale, bool skin_variant)
{
    flags = FireCheck(origin, flags);
    for (int i = 0; i < count; i++) {
        vec3_t at;
        RandomPosition(origin, box, at);
        FXDebris_Throw(at, m, dir, 80000, scale, flags, skin_variant);
        DoBloodSplash(at, 5, m == MAT_INSECT);
    }
}

void FXFleshDebris(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    bool skin_variant = false;
    int  m = MAT_FLESH;
    if (flags & FXF_OPTION2)
        m = MAT_INSECT, skin_variant = true;
    else if (flags & FXF_OPTION3)
        m = MAT_INSECT;
    // Here these bits choose the creature, but further down the same bits mean a fire light and a
    // reflecting chunk. Left in, they would give insect debris those looks.
    flags &= ~(FXF_OPTION2 | FXF_OPTION3);
    byte   count = 0, box_size = 0;
    vec3_t dir = {0, 0, 0};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &count, dir, &box_size);
    vec3_t box;
    VectorScale(dir, float(box_size), box);
    for (float &b : box)
        b = std::fabs(b);
    const vec3_t up = {0, 0, 1};
    // The division is in whole numbers before it becomes a float, so a box size of 60 gives a
    // scale of 2, not 2.5.
    FXDebris_SpawnFleshChunks(flags, origin, ClampI(count, 1, ChunkLimit()), m, up, box,
                              float(std::min(box_size / 24, 10)), skin_variant);
}

void FXBodyPart(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    short frame = 0, mask = 0;
    byte  damage = 0, model = 0, number = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &frame, &mask, &damage, &model, &number);
    clentity_s *source = FX_EntityByNumber(number);
    if (!source) {
        FX_DevPrintf("FXBodyPart: no source entity %d\n", number);
        return;
    }
    // The energy has a floor of 10000, so a damage of 0 still throws the part; a damage of 3 gives
    // 30000.
    FXBodyPart_Spawn(source, mask, origin, std::fmax(float(damage) * 10000, 10000), frame, type, model, flags, owner);
}

client_entity_s *FXBodyPart_Spawn(clentity_s *source, int mask, const vec3_t origin, float energy, int frame, int type,
                                  int model, int flags, clentity_s *owner)
{
    const int m = type == 126 ? MAT_METAL : (flags & FXF_OPTION3) ? MAT_INSECT : MAT_FLESH;

    client_entity_s *e = ClientEntity_new(type, 0, origin, nullptr, 17);
    if (!e)
        return nullptr;
    Material(e) = m;
    e->class_id = CE_CLASS_DEBRIS;
    e->msg_handler = CE_DefaultMsgHandler;
    client_state_s &cl = CL();
    // 255 stands for the source's player model, found by its entity number less one. A number
    // outside the client range, or a client with no model, falls back to the base model. Other
    // values index the loaded models.
    if (model == 255) {
        const int  player = source->current.entity_number - 1;
        const bool known = player >= 0 && player < MAX_CLIENTS && cl.clientinfo[player].model;
        e->r.model = known ? cl.clientinfo[player].model : cl.baseclientinfo.model;
    } else {
        e->r.model = &cl.model_draw[model];
    }
    // The part gets node settings of its own, copied from the source, so that hiding nodes below
    // doesn't alter the creature it came from.
    e->node_info = FMNodeInfo_new();
    e->r.mesh_nodes = e->node_info;
    for (int j = 0; j < MAX_MESH_NODES; j++) {
        const meshnode_s &n = source->current.mesh_nodes[j];
        e->node_info[j].flags = n.flags;
        e->node_info[j].skin = n.skin;
    }
    // Bit j of the mask shows node j + 1 and a clear bit hides it, so a mask of 4 leaves node 3
    // alone visible. Node 0 has no bit of its own and is settled after the loop.
    for (int j = 0; j < 15; j++) {
        if (mask & (1 << j))
            e->node_info[j + 1].flags &= ~FMNODE_HIDDEN;
        else
            e->node_info[j + 1].flags |= FMNODE_HIDDEN;
    }
    if (model == 255 && (mask & 1))
        e->node_info[0].flags &= ~FMNODE_HIDDEN;
    else
        e->node_info[0].flags |= FMNODE_HIDDEN;
    e->r.frame = frame;
    e->r.skin_index = source->entity ? source->entity->skin_index : 0;
    e->flags |= CEF_ABSOLUTE_PARTS | CEF_COLLIDES;
    e->radius = 2;
    const int row = RandomRow(m);
    const int now = CL().time;
    LastSpin(e) = now;

    // With an owner the part is fixed to it and gets no speed, gravity or fade time. Without one
    // it is thrown upwards and handled like other debris.
    if (owner) {
        e->flags |= FXF_AT_OWNER;
        e->update = FXBodyPartAttachedUpdate;
        e->update_period = 50;
        AddEffect(owner, e);
    } else {
        const vec3_t up = {0, 0, 1};
        VectorRandomCopy(up, e->velocity, 0.5f);
        VectorScale(e->velocity, std::sqrt(energy / debrisChunks[row].mass), e->velocity);
        FX_Colour(0xffffffff, e->color);
        e->acceleration[2] = GetGravity();
        e->r.angles[PITCH] = flrand(-3.1415927f, 3.1415927f);
        e->r.angles[YAW] = flrand(-1.5707964f, 1.5707964f);
        SetWordF(e, ELASTICITY, 1.2f);
        e->update = FXBodyPart_Update;
        e->update_period = 50;
        const float detail = fxcv.detail->value;
        // A loose part lies for 10 seconds at detail 3 and 1 second at detail 0, and for 3 seconds
        // at other levels.
        FadeTime(e) = now + (detail == 3 ? 10000 : detail == 0 ? 1000 : 3000);
        const int fire = FireCheck(origin, flags);
        if (fire & BURNING) {
            e->flags |= BURNING;
            if (fire & FIRE_LIGHT) {
                e->flags |= FIRE_LIGHT;
                FireLight(e);
            }
        }
        AddEffect(nullptr, e);
    }
    if (type != 126)
        DoBloodSplash(origin, 5, (flags & FXF_OPTION3) != 0);
    return e;
}

// Several rows name the same model, so each row first looks among the rows before it and shares
// their result: row 4 takes the slot of row 0. The slot is cleared first, so a second run doesn't
// keep old pointers.
void PreCacheDebris()
{
    for (chunk_s &c : debrisChunks) {
        c.slot = nullptr;
        for (const chunk_s &before : debrisChunks) {
            if (&before == &c)
                break;
            if (std::strcmp(before.model, c.model) == 0) {
                c.slot = before.slot;
                break;
            }
        }
        if (!c.slot)
            c.slot = FX_Model(c.model);
    }
}
