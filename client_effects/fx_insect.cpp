// The insect warriors' weapons and spells: one effect carries them all, a
// sub-type byte choosing the blade's swing trail, the two spears and their
// impacts, the staff bolt and its burst, the globe with the sparks that
// feed it from the caster's hands, and the holder that keeps an insect's
// reference points alive. The byte and the caster's number come from the
// server: a byte without a recipe makes nothing, the caster is looked up
// through the checked table, and a trail that would need more than its cap
// of pieces ends.
#include "fx_insect.h"
#include "fx_local.h"
#include "qcommon/references.h"

#include <cmath>

namespace {

constexpr uint32_t GLOW_LIT = RF_BLEND_EXTRA | RF_BLEND_ADD | RF_ALPHA | RF_LIGHT_FULL;  // 0xc028
constexpr uint32_t GLOW = RF_BLEND_EXTRA | RF_BLEND_ADD | RF_ALPHA;                      // 0xc020
constexpr uint32_t ADD = RF_BLEND_ADD | RF_ALPHA;                                        // 0x4020
// The three trails share this cap but react differently: the staff bolt and the blade end their
// effect when the count goes over it, while the globe stops adding pieces for that update and
// carries on.
constexpr int      MAX_PIECES = 40;
constexpr uint32_t GLOBE_FEEDS = 0x80;  // the globe's effects bit while it draws sparks
constexpr uint32_t SPEAR_PARTICLE = 34;
// Bit 1 alone, so the trail spawner makes a single maker, bound to reference point 1.
constexpr int      SWORD_REF_MASK = 0x2;
// Bits 0 to 4. It has to cover the points read elsewhere here: 0 and 1 for the caster's hands, and
// 1 for the blade.
constexpr int      INSECT_REF_MASK = 0x1f;
constexpr float    SWORD_PIECE_SIZE = 0.175f;

// These values index both the name list and the model slots, so a new entry needs its path at the
// same place in the list.
enum {
    GLOBE_TRAIL,
    GLOBE_GLOW,
    GLOBE_SPARK,
    SPHERE,
    NEON,
    STAFF_SPARK,
    SWORD_BALL,
    SPEAR_SPARK,
    SPEAR_HIT,
    SPEAR2_SPARK,
    SPEAR2_HALO,
    NUM_INSECT_MODELS
};
constexpr const char *InsectModelNames[NUM_INSECT_MODELS] = {
    "sprites/spells/shboom.sp2",       "sprites/fx/halo.sp2",          "Sprites/Spells/spark_blue.sp2",
    "models/spells/sphere/tris.fm",    "sprites/fx/neon.sp2",          "sprites/spells/spark_blue.sp2",
    "sprites/spells/patball.sp2",      "sprites/Spells/spark_red.sp2", "sprites/Spells/flyingfist.sp2",
    "sprites/Spells/spark_yellow.sp2", "sprites/fx/halo.sp2",
};
// Each slot appears once, 5 to 10 and then 0 to 4. A slot left out of this list would keep a null
// model, because PreCacheIEffects fills the slots by walking it.
constexpr int PrecacheOrder[] = {5, 6, 7, 8, 9, 10, 0, 1, 2, 3, 4};
// Effects hold the address of a slot here, not the model pointer inside it, so refilling a slot
// also changes what live effects point to.
model_s      *InsectModels[NUM_INSECT_MODELS];

const byte white[4] = {255, 255, 255, 255};
const byte staff_light[4] = {255, 64, 32, 255};
const byte globe_light[4] = {0, 0, 255, 255};
const byte spear_colour[4] = {255, 128, 64, 255};
const byte spear2_light[4] = {255, 128, 255, 255};
const byte hit_colour[4] = {255, 96, 48, 255};

// Words of effect_data.
enum { DATA_END = 0, DATA_PIECE_SIZE = 1, DATA_FRAMES = 2, DATA_FADE = 3 };

// What is made inside a callback: the family's id and its maker's flags,
// drawn, and placed by itself.
uint32_t ChildFlags(const client_entity_s *parent) { return parent->flags & ~(CEF_NO_DRAW | uint32_t(FXF_AT_OWNER)); }

// Reads back a pointer stored as an integer in extra. Use it just on effects whose spawner put a
// clentity_s there; an extra of zero comes back as null, which the callers test for.
clentity_s *Extra(const client_entity_s *self) { return reinterpret_cast<clentity_s *>(self->extra); }

// Makes no check of its own: the callers run RefPointsValid first, and a null reference_info would
// be dereferenced here.
const LERPedReferences_s &Refs(const clentity_s *owner)
{
    return *static_cast<const LERPedReferences_s *>(owner->reference_info);
}

// Sets the drawn colour in r.color. The entity's separate color field is left alone, since some
// effects here keep counters or a base colour in it.
void SetColour(client_entity_s *e, const byte c[4]) { memcpy(e->r.color, c, 4); }

void GlobeColour(byte c[4])
{
    c[0] = byte(irand(128, 180)), c[1] = byte(irand(128, 180)), c[2] = byte(irand(180, 255)), c[3] = 255;
}

// The test is strict, so Detail(1.0f) is false at a detail level of exactly 1.
bool Detail(float above) { return fxcv.detail->value > above; }

// ---------------------------------------------------------------------------
// The staff bolt and its burst

int FXInsectStaffUpdate(client_entity_s *self, clentity_s *owner)
{
    // Returning 0 ends the effect, so the bolt goes when its owner does.
    if (!owner)
        return 0;
    const float *p = owner->lerp_origin;
    vec3_t       d, s;
    VectorSubtract(p, self->origin, d);
    self->r.scale = flrand(0.8f, 1.3f);
    float len = VectorNormalize(d);
    VectorCopy(p, s);
    // An owner that has hardly moved leaves no pieces, and the direction is too short to build a
    // usable frame from.
    if (len > 0.05f) {
        vec3_t right, up;
        PerpendicularVector(right, d);
        CrossProduct(d, right, up);
        // One piece per 8 units, tested before any is made. A move of 100 gives n = 12, and the
        // loop makes 13 pieces because 4 units remain after the twelfth. A move of 328 gives 41,
        // which is over the cap, and the bolt ends.
        const int n = int(len / 8);
        if (n > MAX_PIECES)
            return 0;
        // The angle starts from the clock, so the spiral turns over time instead of restarting at
        // the same point in each update.
        float       phase = float(CL().time) * 0.12f;
        // Shares one frame's turn among the pieces. A move shorter than 8 units has n = 0, hence
        // the divisor of 1.
        const float step = CLS().frametime * 0.12f / float(n > 0 ? n : 1);
        while (len > 0) {
            client_entity_s *t = ClientEntity_new(FX_I_EFFECTS, ChildFlags(self), s, nullptr, 1000);
            if (!t)
                break;
            t->r.model = &InsectModels[STAFF_SPARK];
            // Sets the piece on a circle of radius 0.75 around the line of travel, with right and
            // up as the circle's axes.
            for (int i = 0; i < 3; i++)
                t->r.origin[i] = s[i] + 0.75f * (std::cos(phase) * right[i] + std::sin(phase) * up[i]);
            t->r.flags = ADD;
            VectorRandomCopy(self->velocity, t->velocity, flrand(0, 4));
            t->r.scale = 0.2f + flrand(0, 0.05f);
            t->d_alpha = flrand(-1.75f, -2.0f);
            t->d_scale = flrand(-0.75f, -1.0f);
            t->radius = 20;
            AddEffect(nullptr, t);
            len -= 8;
            phase += step;
            VectorMA(s, 8, d, s);
        }
    }
    // The next update measures its move from here. Left stale, the distance would grow until it
    // passed the cap and ended the bolt.
    VectorCopy(p, self->origin);
    VectorCopy(s, self->r.origin);
    return 1;
}

void FXInsectStaff(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 17);
    if (!e)
        return;
    e->r.model = &InsectModels[STAFF_SPARK];
    e->r.flags = ADD;
    e->r.scale = flrand(0.8f, 1.3f);
    e->d_alpha = 0;
    e->d_scale = 0;
    e->radius = 20;
    SetColour(e, white);
    e->update = FXInsectStaffUpdate;
    if (Detail(1.0f))
        e->dlight = CE_DLight_new(staff_light, 150, 0);
    AddEffect(owner, e);
}

// Marks the surface when the message has FXF_OPTION1 set. The inputs are const, so the mark call
// gets local copies that it may change without touching the caller's vectors.
void Scorch(int flags, const vec3_t origin, const vec3_t dir)
{
    if (!(flags & FXF_OPTION1))
        return;
    vec3_t at, d;
    VectorCopy(origin, at);
    VectorCopy(dir, d);
    FXClientScorchmark(at, d);
}

void FXInsectStaffExplode(clentity_s *, int type, int flags, const vec3_t origin, const vec3_t vec)
{
    Scorch(flags, origin, vec);
    vec3_t dir;
    VectorScale(vec, 32, dir);
    const int n = GetScaledCount(irand(8, 12));
    for (int i = 0; i < n; i++) {
        // The last puff is the burst's core: it stays at the impact, carries the light and has
        // half the time of the others. If creation fails earlier, the loop stops and the burst has
        // no core.
        const bool       last = i == n - 1;
        client_entity_s *p = ClientEntity_new(type, uint32_t(flags), origin, nullptr, last ? 500 : 1000);
        if (!p)
            break;
        p->r.model = &InsectModels[STAFF_SPARK];
        // Adds to the flags that creation left, where most effects here overwrite them.
        p->r.flags |= GLOW_LIT;
        p->r.frame = 0;
        VectorRandomCopy(dir, p->velocity, flrand(16, 128));
        p->acceleration[2] = flrand(-40, -60);
        p->d_scale = flrand(-1.75f, -2.0f);
        p->d_alpha = -0.2f;
        p->radius = 20;
        if (last) {
            VectorClear(p->velocity);
            p->dlight = CE_DLight_new(staff_light, 150, 0);
        }
        AddEffect(nullptr, p);
    }
}

// ---------------------------------------------------------------------------
// The globe and the sparks that feed it

int FXInsectGlobeUpdate(client_entity_s *self, clentity_s *owner)
{
    if (!owner)
        return 0;
    vec3_t p, d;
    VectorCopy(owner->lerp_origin, p);
    // Points from the present position back to the previous one, so the trail is laid behind the
    // globe.
    VectorSubtract(owner->prev_lerp_origin, p, d);
    float len = VectorNormalize(d);
    // Lifts the length of a still globe above zero so that the loop runs once and leaves one puff
    // in place.
    if (len < 0.001f)
        len += 2;
    // Puffs stand 600 units apart: a move of 1500 leaves three, at 0, 600 and 1200. Reaching the
    // cap shortens the trail and the maker lives on.
    for (int made = 0; len > 0 && made < MAX_PIECES; made++) {
        client_entity_s *t = ClientEntity_new(FX_I_EFFECTS, ChildFlags(self), p, nullptr, 500);
        if (!t)
            break;
        t->r.model = &InsectModels[GLOBE_TRAIL];
        t->r.flags = GLOW;
        t->alpha = 0.7f;
        t->d_alpha = -1.0f;
        t->d_scale = fxcv.detail->value >= 1.0f ? -0.5f : -1.0f;
        t->radius = 70;
        AddEffect(nullptr, t);
        len -= 600;
        VectorMA(p, 600, d, p);
    }
    return 1;
}

int FXInsectGlobeGlowUpdate(client_entity_s *self, clentity_s *)
{
    self->r.scale = flrand(0.35f, 0.5f);
    return 1;
}

void FXInsectGlobe(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    // Below detail 1 the trail is laid less often, and its puffs also shrink twice as fast.
    const int        period = fxcv.detail->value < 1.0f ? 125 : 100;
    // The maker is not drawn itself. ChildFlags takes CEF_NO_DRAW off again, or the puffs would be
    // hidden too.
    client_entity_s *maker = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW, origin, nullptr, period);
    if (!maker)
        return;
    maker->dlight = CE_DLight_new(globe_light, 150, 0);
    maker->extra = reinterpret_cast<intptr_t>(owner);
    maker->update = FXInsectGlobeUpdate;
    AddEffect(owner, maker);
    // Runs the first update at once, so the trail does not wait a full period to appear.
    maker->update(maker, owner);

    client_entity_s *glow = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 100);
    if (!glow)
        return;
    glow->r.model = &InsectModels[GLOBE_GLOW];
    glow->r.flags |= ADD;
    glow->r.scale = flrand(0.15f, 0.2f);
    GlobeColour(glow->r.color);
    glow->radius = 70;
    glow->update = FXInsectGlobeGlowUpdate;
    glow->add_to_view = LinkedEntityUpdatePlacement;
    AddEffect(owner, glow);
}

// The counters borrow bytes of the entity's color field, which these effects do not draw from; the
// drawn colour is in r.color. Both are set before use, to 1 for a spark and 0 for the maker.
byte &SparkCount(client_entity_s *e) { return e->color[0]; }
// Just the lowest bit matters, so wrapping from 255 to 0 keeps the hands alternating.
byte &HandCount(client_entity_s *e) { return e->color[1]; }

int FXInsectSparkUpdate(client_entity_s *self, clentity_s *owner)
{
    // The count moves on while the globe's feeding bit is set and holds its value otherwise. It
    // starts at 1, so with the bit set throughout, puffs begin on the third update and the spark
    // ends on the fifteenth, at 16.
    if (owner && (owner->current.effect_flags & GLOBE_FEEDS))
        SparkCount(self)++;
    client_entity_s *g = nullptr;
    if (SparkCount(self) > 3 &&
        (g = ClientEntity_new(FX_I_EFFECTS, self->flags & ~uint32_t(FXF_AT_OWNER), self->r.origin, nullptr, 500))) {
        g->r.model = &InsectModels[GLOBE_SPARK];
        g->r.flags |= GLOW_LIT;
        g->r.scale = 0.2f + flrand(0, 0.05f);
        g->d_alpha = flrand(-1.75f, -2.0f);
        g->d_scale = flrand(-0.75f, -1.0f);
        g->radius = 20;
        AddEffect(nullptr, g);
    }
    // Placed after the puff, so the final update still leaves one, and before the steering, which
    // reads the owner.
    if (SparkCount(self) >= 16 || !owner)
        return 0;
    // Keeps 0.795 of the old velocity and adds 1.59 times the gap to the globe. With velocity 100
    // and a gap of 10 on one axis, the result is (300 + 60) * 0.265 = 95.4. Old speed dies away
    // and the spark bends towards the globe.
    for (int i = 0; i < 3; i++)
        self->velocity[i] = (3 * self->velocity[i] + 6 * (owner->lerp_origin[i] - self->r.origin[i])) * 0.265f;
    return 1;
}

// Here owner is the globe, which says whether to feed, and caster is the one whose hands the
// sparks leave. When either is not ready the maker returns 1 and tries again at its next period.
int FXInsectGlowUpdate(client_entity_s *self, clentity_s *owner)
{
    clentity_s *caster = Extra(self);
    if (!owner || !caster || !RefPointsValid(caster) || !(owner->current.effect_flags & GLOBE_FEEDS))
        return 1;
    // Set before the spark is created, because the spark takes its flags from this maker through
    // ChildFlags.
    self->flags |= FXF_FREE_MOVE;
    client_entity_s *s = ClientEntity_new(FX_I_EFFECTS, ChildFlags(self), caster->lerp_origin, nullptr, 50);
    if (!s)
        return 1;
    // The state's angles are degrees already, as AngleVectors takes them.
    vec3_t forward;
    AngleVectors(owner->current.angles, forward, nullptr, nullptr);
    const bool odd = HandCount(self) & 1;
    matrix3_t  m;
    vec3_t     hand;
    Matrix3FromAngles(caster->lerp_angles, m);
    // The hand's reference point is in the caster's own frame: it is turned by the caster's angles
    // first, and then moved to the caster's position.
    Matrix3MultByVec3(m, Refs(caster).references[odd ? 1 : 0].origin, hand);
    VectorAdd(caster->lerp_origin, hand, s->r.origin);
    s->velocity[0] = 175 * forward[0] + flrand(-25, 25);
    s->velocity[1] = 175 * forward[1] + flrand(-25, 25);
    // Flipping x for one hand and y for the other sends them opposite ways across the ground. With
    // forward (0.6, 0.8) and no scatter, odd sparks leave at (-105, 140) and even ones at (105,
    // -140).
    if (odd)
        s->velocity[0] = -s->velocity[0];
    else
        s->velocity[1] = -s->velocity[1];
    s->velocity[2] = flrand(-200, 100);
    VectorClear(s->acceleration);
    s->r.model = &InsectModels[GLOBE_SPARK];
    s->r.flags = ADD;
    GlobeColour(s->r.color);
    s->radius = 20;
    SparkCount(s) = 1;
    s->extra = reinterpret_cast<intptr_t>(owner);
    s->update = FXInsectSparkUpdate;
    AddEffect(owner, s);
    // Steers the spark towards the globe straight away. It must follow the origin, velocity and
    // count set above, since the update reads all three.
    s->update(s, owner);
    // Advances after a spark is made, so a failed creation leaves the same hand to try next.
    HandCount(self)++;
    return 1;
}

// The caster's number rides in a float: one that is not a whole number in
// the table's range names nobody.
clentity_s *CasterFrom(float x)
{
    // The checks come before the conversion, because turning a NaN or a value beyond int's range
    // into an int is undefined. The conversion drops any fraction: 12.5 looks up 12.
    if (!std::isfinite(x) || x < 0 || x >= float(MAX_NETWORKABLE_EDICTS))
        return nullptr;
    return FX_EntityByNumber(int(x));
}

void FXInsectGlow(clentity_s *owner, int type, int flags, const vec3_t origin, clentity_s *caster)
{
    if (!caster)
        return;
    const int        period = fxcv.detail->value < 1.0f ? 250 : 100;
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW, origin, nullptr, period);
    if (!e)
        return;
    HandCount(e) = 0;
    e->extra = reinterpret_cast<intptr_t>(caster);
    e->update = FXInsectGlowUpdate;
    AddEffect(owner, e);
}

// ---------------------------------------------------------------------------
// The reference holder

void InsectFirstSeenInit(client_entity_s *self, clentity_s *owner)
{
    self->ref_mask |= INSECT_REF_MASK;
    if (owner && owner->reference_info)
        EnableRefPoints(static_cast<LERPedReferences_s *>(owner->reference_info), self->ref_mask);
    self->add_to_view = nullptr;
    self->update = KeepSelfAI;
}

void FXInsectReadyRefs(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW, origin, nullptr, 17);
    if (!e)
        return;
    // No update: it must not end before the owner is first drawn.
    e->update = nullptr;
    e->add_to_view = InsectFirstSeenInit;
    AddEffect(owner, e);
}

// ---------------------------------------------------------------------------
// Spears and their impacts

void FXISpear(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t vec)
{
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | FXF_FREE_MOVE, origin, nullptr, 10000);
    if (!e)
        return;
    e->r.scale = 1.0f;
    e->d_alpha = 0;
    e->radius = 10;
    e->r.model = &InsectModels[SPEAR_SPARK];
    e->r.flags = GLOW;
    SetColour(e, spear_colour);
    // The vector is the velocity as it stands, whereas the impacts scale theirs by 32.
    VectorCopy(vec, e->velocity);
    e->add_to_view = LinkedEntityUpdatePlacement;
    if (Detail(1.0f))
        e->dlight = CE_DLight_new(spear_colour, 150, -300);
    AddEffect(owner, e);
}

int FXISpear2Update(client_entity_s *self, clentity_s *owner)
{
    self->r.color[3] = byte(irand(128, 136));
    self->r.scale = flrand(0.1f, 0.5f);
    // Remembers where the owner last was, so particles still have a place to appear if the owner
    // is gone.
    if (owner)
        VectorCopy(owner->prev_lerp_origin, self->velocity2);
    for (int i = 0; i < 10; i++) {
        client_particle_s *p = ClientParticle_new(SPEAR_PARTICLE | PFL_ADDITIVE, self->r.color, 200);
        if (!p)
            break;
        // World positions, which is why the halo is created with CEF_ABSOLUTE_PARTS.
        for (int k = 0; k < 3; k++)
            p->origin[k] = self->velocity2[k] + flrand(-2, 2);
        p->acceleration[2] = 0.5f;
        p->scale = flrand(5, 6);
        p->d_scale = flrand(-13, -20);
        p->color[0] = byte(irand(240, 255));
        p->color[1] = byte(irand(240, 255));
        p->color[2] = byte(irand(240, 255));
        p->color[3] = byte(irand(64, 196));
        p->d_alpha = -128;
        AddParticleToList(self, p);
    }
    return 1;
}

// The message's flags are ignored and each part sets its own. The owner must not be null, as its
// origin is read directly.
void FXISpear2(clentity_s *owner, int type, int, const vec3_t origin)
{
    client_entity_s *head = ClientEntity_new(type, CEF_ABSOLUTE_PARTS | FXF_AT_OWNER, origin, nullptr, 20);
    if (!head)
        return;
    head->r.model = &InsectModels[SPEAR2_HALO];
    head->r.flags = GLOW;
    SetColour(head, white);
    head->r.scale = flrand(0.2f, 0.4f);
    head->d_alpha = 0;
    head->radius = 10;
    head->add_to_view = LinkedEntityUpdatePlacement;
    // Gives the particle position a value before the first update, which replaces it while there
    // is an owner.
    VectorCopy(owner->current.origin, head->velocity2);
    if (Detail(1.0f))
        head->dlight = CE_DLight_new(spear2_light, 150, -300);
    head->update = FXISpear2Update;
    AddEffect(owner, head);

    // The shaft is a second, independent effect: if it cannot be made, the halo is already in
    // place and stays.
    client_entity_s *shaft = ClientEntity_new(type, FXF_AT_OWNER, origin, nullptr, 10000);
    if (!shaft)
        return;
    shaft->r.model = &InsectModels[SPEAR2_SPARK];
    shaft->r.flags = GLOW;
    // An alpha of 51 out of 255 is one fifth.
    const byte faint[4] = {255, 255, 255, 51};
    SetColour(shaft, faint);
    shaft->r.scale = flrand(1, 2);
    shaft->d_alpha = 0;
    shaft->radius = 10;
    shaft->add_to_view = LinkedEntityUpdatePlacement;
    AddEffect(owner, shaft);
}

// Shared by both spear impacts; homing selects the model, size, colour and shrink rate, and leaves
// out the light.
void SpearHit(int type, int flags, const vec3_t origin, const vec3_t vec, bool homing)
{
    vec3_t dir;
    VectorScale(vec, 32, dir);
    for (int i = 0; i < 8; i++) {
        client_entity_s *p = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 500);
        if (!p)
            break;
        p->r.model = &InsectModels[homing ? SPEAR2_SPARK : SPEAR_HIT];
        p->r.flags = GLOW;
        p->r.scale = homing ? flrand(0.7f, 1.0f) : flrand(0.2f, 0.3f);
        SetColour(p, homing ? white : hit_colour);
        VectorRandomCopy(dir, p->velocity, 64);
        VectorSet(p->acceleration, 0, 0, GetGravity() * 0.3f);
        p->radius = 200;
        p->d_scale = homing ? -0.7f : -0.5f;
        p->d_alpha = -2.0f;
        // The first piece stays at the impact and plays the sound, so the sound is heard once per
        // hit and not eight times.
        if (i == 0) {
            VectorClear(p->velocity);
            if (!homing)
                p->dlight = CE_DLight_new(hit_colour, 150, 0);
            FX_PlaySound("weapons/HellHit.wav", p->r.origin, 1.0f, 1, -1, CHAN_WEAPON);
        }
        AddEffect(nullptr, p);
    }
}

void FXISpMslHit(clentity_s *, int type, int flags, const vec3_t origin, const vec3_t vec)
{
    Scorch(flags, origin, vec);
    SpearHit(type, flags, origin, vec, false);
}

void FXISpMslHit2(clentity_s *, int type, int flags, const vec3_t origin, const vec3_t vec)
{
    SpearHit(type, flags, origin, vec, true);
    // The homing impact leaves no scorch and adds this flash, which grows as it fades.
    client_entity_s *f = ClientEntity_new(type, FXF_AT_OWNER, origin, nullptr, 500);
    if (!f)
        return;
    f->r.model = &InsectModels[SPEAR2_HALO];
    f->r.frame = 1;
    f->r.flags = GLOW;
    const byte flash[4] = {255, 255, 255, 119};
    SetColour(f, flash);
    f->r.scale = flrand(0.3f, 0.5f);
    f->d_scale = 2.0f;
    f->d_alpha = -2.0f;
    f->radius = 10;
    AddEffect(nullptr, f);
}

// ---------------------------------------------------------------------------
// The blade's swing trail

int FXISwordPieceUpdate(client_entity_s *self, clentity_s *)
{
    // Counts time in steps of 100 ms, slowed by the fade word when that is above zero.
    float t = float(CL().time - self->start_time) * 0.01f;
    if (WordF(self, DATA_FADE) > 0)
        t *= WordF(self, DATA_FADE);
    // The piece ends when t reaches the last frame. The test for zero also protects the division
    // below.
    const int last = int(self->effect_data[DATA_FRAMES]) - 1;
    if (last <= 0 || std::floor(t) >= float(last))
        return 0;
    // The faded colour keeps red, green and blue in their own places.
    const float fade = 1 - t / float(last);
    // Each step works from the base colour in color, so the fade does not compound. At t = 0.2
    // with two frames, a red of 24 becomes 19. The alpha is left as it was.
    for (int i = 0; i < 3; i++)
        self->r.color[i] = byte(float(self->color[i]) * fade);
    self->r.frame = int(std::floor(t)) + 1;
    return 1;
}

int FXISwordTrailUpdate(client_entity_s *self, clentity_s *owner)
{
    clentity_s *bearer = Extra(self);
    // The maker lives for 180 ms after the swing starts, and ends sooner if the bearer's reference
    // points stop being valid.
    if (CL().time > self->effect_data[DATA_END] || !bearer || !RefPointsValid(bearer))
        return 0;
    // The swing in the bearer's own frame: the pieces are offsets that their
    // placement turns with the bearer.
    const LERPedReferences_s &refs = Refs(bearer);
    const float *a = refs.references[self->ref_point].origin, *b = refs.oldReferences[self->ref_point].origin;
    vec3_t       d;
    VectorSubtract(a, b, d);
    if (std::fabs(d[0] + d[1] + d[2]) < 0.1f)
        return 1;
    const float len = VectorNormalize(d);
    // Spacing is about 2 units, so a swing of 82 or more gives 41 and ends the trail.
    int         n = int(len / 2);
    if (n > MAX_PIECES)
        return 0;
    // A swing shorter than one spacing still leaves a piece where it ended.
    if (n < 1)
        n = 1;
    const float step = len / float(n);
    const float size = WordF(self, DATA_PIECE_SIZE);
    // Starts one step past the old point and runs one step beyond the new one. A swing of 10 gives
    // n = 5 and a step of 2, with pieces at 2, 4, 6, 8, 10 and 12.
    for (int k = 1; k <= n + 1; k++) {
        vec3_t at;
        VectorMA(b, float(k) * step, d, at);
        // Takes off just CEF_NO_DRAW, not FXF_AT_OWNER as ChildFlags would, because these
        // positions are offsets from the bearer.
        client_entity_s *p = ClientEntity_new(FX_SPELL_HANDS, self->flags & ~CEF_NO_DRAW, at, nullptr, 100);
        if (!p)
            break;
        VectorCopy(at, p->origin);
        p->alpha = 0.3f;
        p->d_scale = -0.25f;
        p->d_alpha = -0.1f;
        p->r.model = &InsectModels[SWORD_BALL];
        p->r.flags = GLOW;
        p->r.frame = 1;
        const byte c[4] = {24, 0, 0, 80};
        memcpy(p->color, c, 4);
        p->r.scale = size * 2;
        SetWordF(p, DATA_FADE, 0.2f);
        // Starting 100 ms back puts the piece part way into its fade. With a fade of 0.2 and two
        // frames, it ends 500 ms after this start time.
        p->start_time = CL().frame.servertime - 100;
        p->effect_data[DATA_FRAMES] = 2;
        p->update = FXISwordPieceUpdate;
        p->add_to_view = OffsetLinkedEntityUpdatePlacement;
        AddEffect(owner, p);
        // Works out the drawn colour from the base colour now, before the piece's first period has
        // passed.
        p->update(p, owner);
    }
    return 1;
}

void FXISwordTrail(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    // Without reference points there is no blade position to follow, so no maker is created.
    if (!ReferencesInitialized(owner))
        return;
    for (int point = 0; point < MAX_REFPOINTS; point++) {
        if (!(SWORD_REF_MASK & (1 << point)))
            continue;
        client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW, origin, nullptr, 17);
        if (!e)
            break;
        // Some effect_data words hold floats and others integers. Read each with the accessor that
        // wrote it: this one and the fade through WordF, the end time and frame count directly.
        SetWordF(e, DATA_PIECE_SIZE, SWORD_PIECE_SIZE);
        e->update = FXISwordTrailUpdate;
        e->ref_point = short(point);
        e->effect_data[DATA_END] = CL().time + 180;
        e->extra = reinterpret_cast<intptr_t>(owner);
        AddEffect(owner, e);
    }
}

// The kinds as the dispatcher calls them: the vector is each one's parameter.
void SwordKind(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t)
{
    FXISwordTrail(owner, type, flags, origin);
}
void GlobeKind(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t)
{
    FXInsectGlobe(owner, type, flags, origin);
}
// The vector's first component carries the caster's number, not a direction. A number that
// CasterFrom rejects gives null, and FXInsectGlow then makes nothing.
void GlowKind(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t v)
{
    FXInsectGlow(owner, type, flags, origin, CasterFrom(v[0]));
}
void StaffKind(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t)
{
    FXInsectStaff(owner, type, flags, origin);
}
void ReadyRefsKind(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t)
{
    FXInsectReadyRefs(owner, type, flags, origin);
}
void Spear2Kind(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t)
{
    FXISpear2(owner, type, flags, origin);
}

}  // namespace

// Every kind but the three impacts draws on or follows its owner.
constexpr std::array<fx_kind_row_s, NUM_I_EFFECTS> InsectSubtypes = FX_KindsById<NUM_I_EFFECTS>({
    FX_Kind(FX_I_SWORD, SwordKind, FX_OWNER_NEEDED, "sword trail"),
    FX_Kind(FX_I_SPEAR, FXISpear, FX_OWNER_PASSING, "spear"),
    FX_Kind(FX_I_SP_MSL_HIT, FXISpMslHit, FX_OWNER_OPTIONAL, "spear impact"),
    FX_Kind(FX_I_GLOBE, GlobeKind, FX_OWNER_PASSING, "globe"),
    FX_Kind(FX_I_GLOW, GlowKind, FX_OWNER_PASSING, "globe sparks"),
    FX_Kind(FX_I_STAFF, StaffKind, FX_OWNER_PASSING, "staff bolt"),
    FX_Kind(FX_I_ST_MSL_HIT, FXInsectStaffExplode, FX_OWNER_OPTIONAL, "staff burst"),
    FX_Kind(FX_I_READY_REFS, ReadyRefsKind, FX_OWNER_NEEDED, "reference holder"),
    FX_Kind(FX_I_SPEAR2, Spear2Kind, FX_OWNER_PASSING, "homing spear"),
    FX_Kind(FX_I_SP_MSL_HIT2, FXISpMslHit2, FX_OWNER_OPTIONAL, "homing spear impact"),
});

void PreCacheIEffects()
{
    for (int slot : PrecacheOrder)
        InsectModels[slot] = FX_Model(InsectModelNames[slot]);
}

void FXIEffects(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte   sub = 0;
    vec3_t v = {0, 0, 0};
    // The sub-type and vector are read in one format for all kinds, before the kind is known, so a
    // kind with no use for the vector still has it in its message.
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &sub, v);
    // Must come before FX_StartKind, so that a byte outside the table does not select a row.
    if (sub >= NUM_I_EFFECTS) {
        FX_DevPrintf("FXIEffects: sub-type %d has no recipe\n", sub);
        return;
    }
    FX_StartKind(clientEffectSpawners[type], sub, owner, flags, origin, v);
}
