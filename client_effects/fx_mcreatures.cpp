// The creature dispatcher's other sub-effects: the imp's fireball and its
// burst, the celestial watcher's star, the navigation buoys' markers and
// paths, a motion blur, the assassin's thrown dagger, the fish's wake under
// water, and the mork's quake rings and ground attack. The dispatcher has
// checked the owner of every sub-type here that needs one.
#include "fx_meffects.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t GLOW_LIT = RF_BLEND_EXTRA | RF_BLEND_ADD | RF_ALPHA | RF_LIGHT_FULL;  // 0xc028
constexpr uint32_t GLOW = RF_BLEND_EXTRA | RF_BLEND_ADD | RF_ALPHA;                      // 0xc020
constexpr uint32_t GLOW_ADD = RF_BLEND_EXTRA | RF_BLEND_ADD;                             // 0xc000
constexpr uint32_t BLUR = RF_BLEND_EXTRA | RF_LIGHT_PULSE | RF_ALPHA;                    // 0x8120
constexpr int      BUOY_EFFECT = 5;    // the id buoy markers and paths carry
constexpr int      BUOY_LIFE = 10000;  // ms, for the markers of kinds 2 and 3
constexpr int      PERMANENT = 16384;  // ms between a lasting entity's updates
constexpr int      WAKE_UPDATES = 77;

const byte white[4] = {255, 255, 255, 255};

constexpr uint32_t star_particle[3] = {22, 37, 31};
constexpr uint32_t water_particle[6] = {0, 16, 23, 27, 26, 50};

// EndTime, Counter and PlasmaLength are the same word under three names, so one entity can use
// just one of them. Yaw has its own word, which lets a buoy hold an end time and a ring angle
// together.
intptr_t &EndTime(client_entity_s *e) { return e->effect_data[0]; }
intptr_t &Counter(client_entity_s *e) { return e->effect_data[0]; }
intptr_t &Yaw(client_entity_s *e) { return e->effect_data[1]; }
intptr_t &PlasmaLength(client_entity_s *e) { return e->effect_data[0]; }
// FXBuoySub stores the kind as a float in a vector component that the buoy does not otherwise use
// here.
int       BuoyKind(const client_entity_s *e) { return int(e->acceleration2[2]); }

// A coin between two ranges.
float Either(float lo1, float hi1, float lo2, float hi2) { return irand(0, 1) ? flrand(lo1, hi1) : flrand(lo2, hi2); }

// Forward and right of render angles in radians.
void Axes(const vec3_t radians, vec3_t forward, vec3_t right)
{
    // AngleVectors takes degrees, so radians handed straight to it would give axes that hardly
    // turn.
    vec3_t degrees;
    VectorScale(radians, RAD_TO_DEG, degrees);
    AngleVectors(degrees, forward, right, nullptr);
}

// Motes thrown back off a flying thing, to alternating sides.
void Shed(client_particle_s *p, int i, const vec3_t forward, const vec3_t right)
{
    VectorSet(p->velocity, flrand(-10, 10), flrand(-10, 10), flrand(-1, 1));
    // The push is 10 to 40 units a second against forward, stronger than the slight scatter set
    // above.
    VectorMA(p->velocity, flrand(-40, -10), forward, p->velocity);
    VectorMA(p->velocity, i % 2 ? flrand(-10, -2) : flrand(10, 2), right, p->velocity);
}

// Makes one straight piece of trail between two points and adds it to the list itself. The caller
// gets the pointer just to adjust colour or position and must not add it again. Null means nothing
// was made.
client_entity_s *TrailSegment(const vec3_t from, const vec3_t to, int slot, float scale, float d_alpha)
{
    client_entity_s *t = ClientEntity_new(FX_M_EFFECTS, FXF_FREE_MOVE, to, nullptr, 17);
    if (!t)
        return nullptr;
    t->radius = 2000;
    t->r.tile_count = 1.0f;
    t->r.scale = scale;
    t->r.flags |= GLOW;
    t->r.model = &MEffectsModels[slot];
    MSetLine(t, from, to);
    t->d_alpha = d_alpha;
    t->d_scale = 0;
    t->update = FXMShrinkUpdate15;
    AddEffect(nullptr, t);
    return t;
}

// ---------------------------------------------------------------------------
// The imp's fireball

int ImpFireBallUpdate(client_entity_s *self, clentity_s *owner)
{
    // The ball sheds three to seven motes, changes size and draws a trail segment up to its
    // owner's present position. The owner is read without a check.
    vec3_t forward, right;
    Axes(self->r.angles, forward, right);
    const byte orange[4] = {255, 127, 0, 229};
    for (int i = 0, n = irand(3, 7); i < n; i++) {
        // A particle's alpha runs on a 0 to 255 scale, unlike an entity's 0 to 1. The life is the
        // time a full 255 takes to fade: 1275 ms at -200 and about 1594 ms at -160.
        const float        d_alpha = flrand(-200, -160);
        client_particle_s *p = ClientParticle_new(uint32_t(irand(28, 30)) | PFL_ADDITIVE, orange,
                                                  int(255000.0f / -d_alpha));
        if (!p)
            break;
        for (int k = 0; k < 3; k++)
            p->origin[k] = self->r.origin[k] + flrand(-4, 4);
        p->scale = flrand(0.1f, 0.5f);
        Shed(p, i, forward, right);
        VectorSet(p->acceleration, 0, 0, flrand(2, 10));
        p->d_scale = flrand(-15, -10);
        p->d_alpha = d_alpha;
        AddParticleToList(self, p);
    }
    // A new size at each update makes the ball flicker.
    self->r.scale = flrand(0.35f, 0.65f);
    client_entity_s *t = TrailSegment(self->aux_a, owner->lerp_origin, 1, 3.0f, -4.0f);
    if (!t)
        return 1;
    const byte ember[4] = {180, 60, 0, 255};
    memcpy(t->r.color, ember, 4);
    // The start point advances just when a segment was made, so after a failed allocation the next
    // segment spans the gap.
    VectorCopy(owner->lerp_origin, self->aux_a);
    return 1;
}

// ---------------------------------------------------------------------------
// The celestial watcher's star

int FXCWPlasmaUpdate(client_entity_s *self, clentity_s *owner)
{
    // The scale loses 0.15 an update on top of d_scale, so a lick that starts at 3.0 is used up
    // after about twenty updates, well before its alpha falls to 0.1.
    if (self->alpha < 0.1f || self->r.scale <= 0)
        return 0;
    self->r.scale -= 0.15f;
    // The root is moved to the owner at each update and the end recomputed from it, so the lick
    // stays attached while the star flies.
    VectorCopy(owner->prev_lerp_origin, self->r.origin);
    VectorCopy(owner->prev_lerp_origin, self->r.prev_origin);
    // Here direction holds angles in degrees and up holds how far to turn them per update, up to
    // 10 degrees on each axis, so the lick sweeps round.
    VectorAdd(self->direction, self->up, self->direction);
    vec3_t forward, end;
    AngleVectors(self->direction, forward, nullptr, nullptr);
    VectorMA(self->r.prev_origin, float(PlasmaLength(self)), forward, end);
    MSetLineEnd(self, end);
    return 1;
}

// Each update the star sparkles, trails from where its owner was, and
// throws a lick of plasma out from the owner.
int FXCWUpdate(client_entity_s *self, clentity_s *owner)
{
    // This points into the owner, so it is the owner's current position and not the interpolated
    // one used for the trail's origin below.
    const float     *q = owner->current.origin;
    // The motes hang on a hidden entity without an owner, so they don't depend on the star's own
    // lifetime. Their positions are absolute for the same reason as the fireball's.
    client_entity_s *holder = ClientEntity_new(FX_M_EFFECTS, CEF_NO_DRAW | CEF_ABSOLUTE_PARTS, self->r.origin, nullptr,
                                               500);
    if (!holder)
        return 1;
    AddEffect(nullptr, holder);
    vec3_t forward, right;
    Axes(self->r.angles, forward, right);
    for (int i = 0, n = irand(3, 7); i < n; i++) {
        const float        scale = flrand(2.5f, 3.0f), d_scale = flrand(-0.15f, -0.1f);
        // The life is the time in which the scale would shrink to zero: 3.0 at -0.1 a second gives
        // 30000 ms. d_scale is negative, hence the minus sign.
        client_particle_s *p = ClientParticle_new(star_particle[irand(0, 2)], white, int(-(scale * 1000) / d_scale));
        if (!p)
            break;
        for (int k = 0; k < 3; k++)
            p->origin[k] = self->r.origin[k] + flrand(-4, 4);
        p->scale = scale;
        p->d_scale = d_scale;
        Shed(p, i, forward, right);
        VectorClear(p->acceleration);
        AddParticleToList(holder, p);
    }

    // The segment starts where the last complete update left aux_a. The early returns below skip
    // the copy at the end, so the next segment starts from the same point again.
    client_entity_s *trail = TrailSegment(self->aux_a, q, 15, 3.0f, -2.0f);
    if (!trail)
        return 1;
    // The segment was created at its end point q. Both of its origins are moved to the
    // interpolated position of the owner.
    VectorCopy(owner->lerp_origin, trail->r.origin);
    VectorCopy(owner->lerp_origin, trail->origin);

    client_entity_s *plasma = ClientEntity_new(FX_M_EFFECTS, CEF_LINE_MIDPOINT | CEF_END_MOVES | FXF_AT_OWNER, q,
                                               nullptr, 17);
    if (!plasma)
        return 1;
    plasma->radius = 2000;
    // The software renderer gets a different model and one random width along the whole line.
    // Otherwise the lick starts 3.0 wide and tapers to 0.2 at its tip.
    if (FX_RefSoft()) {
        plasma->r.model = &MEffectsModels[15];
        plasma->r.scale = flrand(1, 2.5f);
    } else {
        plasma->r.scale = 3.0f;
        plasma->r.model = &MEffectsModels[1];
        plasma->flags |= CEF_END_SCALES;
    }
    plasma->r.flags |= GLOW;
    const byte lilac[4] = {204, 170, 255, 255};
    memcpy(plasma->r.color, lilac, 4);
    plasma->alpha = flrand(0.75f, 1.0f);
    plasma->d_alpha = -1.0f;
    plasma->d_scale = -0.1f;
    // Three random angles in degrees, not a unit vector. FXCWPlasmaUpdate turns them on from here.
    VectorSet(plasma->direction, flrand(0, 359), flrand(0, 359), flrand(0, 359));
    // Kept as a whole number of units, 20 to 70, so that each update can rebuild the end point at
    // the same distance.
    PlasmaLength(plasma) = int(flrand(20, 70));
    vec3_t ahead, end;
    AngleVectors(plasma->direction, ahead, nullptr, nullptr);
    VectorMA(q, float(PlasmaLength(plasma)), ahead, end);
    MSetLine(plasma, q, end);
    if (!FX_RefSoft())
        plasma->r.end_scale = 0.2f;
    VectorSet(plasma->up, flrand(-10, 10), flrand(-10, 10), flrand(-10, 10));
    plasma->update = FXCWPlasmaUpdate;
    AddEffect(owner, plasma);

    // The star's size is picked again at each full update, which makes it twinkle.
    self->r.scale = flrand(0.65f, 0.95f);
    VectorCopy(q, self->aux_a);
    return 1;
}

// ---------------------------------------------------------------------------
// Buoys

int FXBuoyUpdate(client_entity_s *self, clentity_s *owner)
{
    const int kind = BuoyKind(self);
    // Just kinds 2 and 3 run out, ten seconds after they were made. The others go on until their
    // owner's frame drops to zero or, without an owner, have no end here.
    if ((kind == 2 || kind == 3) && CL().time > EndTime(self))
        return 0;
    int count;
    if (owner) {
        // With an owner the frame number is the mote count, held to 5: frame 3 gives three motes
        // an update and frame 9 gives five.
        count = std::min(int(owner->current.frame), 5);
        if (count <= 0)
            return 0;
    } else {
        count = irand(1, 3);
    }
    for (int i = 0; i < count; i++) {
        // The kind doubles as the particle's sprite number, so renumbering the kinds would change
        // the pictures as well as the patterns.
        client_particle_s *p = ClientParticle_new(uint32_t(kind), white, 1000);
        if (!p)
            break;
        switch (kind) {
        case 0:
            // The buoy lacks CEF_ABSOLUTE_PARTS, so these positions are offsets from it: this kind
            // rises from 8 to 16 units above its centre.
            VectorSet(p->origin, 0, 0, flrand(8, 16));
            VectorSet(p->velocity, 0, 0, 7);
            VectorSet(p->acceleration, 0, 0, flrand(0.05f, 2));
            break;
        case 1: {
            // Each mote starts at one of four corners 8 units out and moves away from the centre
            // along the same diagonal.
            const float x = irand(0, 1) ? 8.0f : -8.0f, y = irand(0, 1) ? 8.0f : -8.0f;
            VectorSet(p->origin, x, y, -2);
            VectorSet(p->velocity, x, y, -2);
            VectorSet(p->acceleration, 0, 0, -2);
            break;
        }
        case 2:
        case 4: {
            // Either keeps each coordinate between 4 and 12 units on one side or the other, so no
            // mote starts over the middle.
            const float x = Either(4, 12, -12, -4), y = Either(4, 12, -12, -4);
            VectorSet(p->origin, x, y, 0);
            VectorSet(p->velocity, x, y, kind == 4 ? 1.0f : 0);
            VectorSet(p->acceleration, 0, 0, kind == 4 ? 2.0f : 0);
            break;
        }
        case 3:
            VectorSet(p->origin, flrand(-2, 2), flrand(-2, 2), flrand(8, 16));
            VectorSet(p->velocity, 0, 0, flrand(3, 7));
            VectorSet(p->acceleration, 0, 0, flrand(0.05f, 2));
            break;
        default: {  // 6: a ring that turns a degree a mote
            // The angle is kept in the entity and goes up by one for each mote, not for each
            // update, so 360 motes close the ring however many are made at a time.
            const float w = float(Yaw(self)++) * DEG_TO_RAD;
            VectorSet(p->origin, 8 * std::cos(w), 8 * std::sin(w), 8);
            // Using the offset as the velocity sends the mote outwards and upwards at once, 8
            // units a second each way.
            VectorCopy(p->origin, p->velocity);
            VectorClear(p->acceleration);
            break;
        }
        }
        p->scale = flrand(0.5f, 1);
        p->d_alpha = flrand(-200, -160);
        // This replaces the 1000 ms given at creation with the time the fade needs, 1275 to about
        // 1594 ms.
        p->duration = int(255000.0f / -p->d_alpha);
        AddParticleToList(self, p);
    }
    return 1;
}

// Returning 1 keeps the entity alive, and the long period means it is hardly ever looked at.
int FXPermanentUpdate(client_entity_s *self, clentity_s *)
{
    self->update_period = PERMANENT;
    return 1;
}

// Returning 0 is what ends an entity, so installing this as the update removes it at its next
// turn.
int FXRemoveUpdate(client_entity_s *, clentity_s *) { return 0; }

// The path's line appears a moment after its holder, which then goes.
int FXBuoyPathDelayedStart(client_entity_s *self, clentity_s *)
{
    // If no entity is free the holder returns 1 with its update unchanged, so it tries again at
    // its next turn.
    client_entity_s *line = ClientEntity_new(BUOY_EFFECT, FXF_FREE_MOVE, self->r.origin, nullptr, PERMANENT);
    if (!line)
        return 1;
    line->radius = 500;
    line->alpha = 1.0f;
    line->r.scale = 7.0f;
    line->update = FXPermanentUpdate;
    line->r.flags |= GLOW;
    line->r.model = &MEffectsModels[17];
    // FXBuoyPathSub stored the two ends of the path in aux_a and aux_c of the holder.
    MSetLine(line, self->aux_a, self->aux_c);
    // Paths of 64 units or more repeat the texture three times; shorter ones show it once.
    line->r.tile_count = Distance(self->aux_a, self->aux_c) >= 64 ? 3.0f : 1.0f;
    AddEffect(nullptr, line);
    // The holder's work is done. It is handed to FXRemoveUpdate and goes 100 ms later, and the
    // line stays.
    self->update = FXRemoveUpdate;
    self->update_period = 100;
    return 1;
}

// ---------------------------------------------------------------------------
// Blur and the dagger

int FXMMoBlurUpdate(client_entity_s *self, clentity_s *) { return self->alpha > 0.05f; }

// A fading copy of a body (dagger 0) or of a thrown dagger (dagger 1).
void FXMMoBlur(clentity_s *owner, const vec3_t position, const vec3_t angles, int dagger)
{
    // With dagger 0 the owner supplies position and frame and must not be null. With dagger 1 it
    // is not used, and FXAssDaggerUpdate passes null.
    client_entity_s *e;
    if (!dagger) {
        if (!(e = ClientEntity_new(FX_M_EFFECTS, 0, owner->current.origin, nullptr, 20)))
            return;
        // The body's angles come in degrees and are converted here, with the pitch reversed. The
        // dagger's are render angles already in radians and are copied as they are.
        VectorSet(e->r.angles, -angles[0] * DEG_TO_RAD, angles[1] * DEG_TO_RAD, angles[2] * DEG_TO_RAD);
        e->r.model = &MEffectsModels[18];
        // From 1.0 at -1 a second the body's copy lasts about 950 ms before FXMMoBlurUpdate drops
        // it at 0.05. The dagger's, from 0.75 at -3, lasts about 230 ms.
        e->d_alpha = -1.0f;
        e->d_scale = -0.1f;
        e->alpha = 1.0f;
        // The copy keeps the frame the owner had at this moment, so it shows a frozen pose.
        e->r.frame = owner->current.frame;
    } else {
        if (!(e = ClientEntity_new(FX_M_EFFECTS, 0, position, nullptr, 20)))
            return;
        VectorCopy(angles, e->r.angles);
        e->alpha = 0.75f;
        e->d_alpha = -3.0f;
        e->d_scale = -0.3f;
        e->r.model = &MEffectsModels[19];
    }
    e->r.scale = 1.0f;
    e->r.flags = BLUR;
    e->update = FXMMoBlurUpdate;
    e->update_period = 20;
    AddEffect(nullptr, e);
}

// The dagger spins as it flies, whistling every fourth update and leaving
// fading copies of itself.
int FXAssDaggerUpdate(client_entity_s *self, clentity_s *)
{
    // The test sees the value before the increment: 0, 1, 2, then 3, which plays the sound and
    // starts the count again.
    if (Counter(self)++ == 3) {
        FX_PlayOneOf("monsters/assassin/throw%c.wav", '1', '2', self->r.origin, 0.5f, 2);
        Counter(self) = 0;
    }
    FXMMoBlur(nullptr, self->r.origin, self->r.angles, 1);
    // The turn is added once per update and not scaled by time, so the spin depends on the update
    // period.
    self->r.angles[PITCH] += self->velocity2[0];
    return 1;
}

}  // namespace

void FXImpFireBall(clentity_s *owner, int, int, const vec3_t origin, const vec3_t velocity)
{
    client_entity_s *e = ClientEntity_new(9, CEF_ADDITIVE_PARTS | CEF_ABSOLUTE_PARTS | FXF_FREE_MOVE | FXF_AT_OWNER,
                                          origin, nullptr, 20);
    if (!e)
        return;
    e->r.flags |= GLOW;
    e->r.model = &MEffectsModels[14];
    // Kept in radians as every render angle is: the update turns them back
    // to shed its motes behind the ball.
    vec3_t degrees;
    vectoangles(velocity, degrees);
    VectorScale(degrees, DEG_TO_RAD, e->r.angles);
    e->radius = 64;
    e->r.scale = 0.5f;
    e->d_alpha = 0;
    e->d_scale = 0;
    e->r.frame = 2;
    const byte orange[4] = {255, 127, 0, 229};
    memcpy(e->r.color, orange, 4);
    e->update = ImpFireBallUpdate;
    e->add_to_view = LinkedEntityUpdatePlacement;
    // The light is left out unless the detail is above 1.
    if (fxcv.detail->value > 1.0f) {
        const byte red[4] = {255, 51, 51, 255};
        e->dlight = CE_DLight_new(red, 150, 0);
    }
    // The trail's start is set before the first update; otherwise the first segment would not
    // begin at the ball.
    VectorCopy(owner->lerp_origin, e->aux_a);
    AddEffect(owner, e);
}

void FXImpFireBallExplode(clentity_s *owner, int, int, const vec3_t, const vec3_t direction)
{
    FXMBurst(owner, direction, 13);
}

// Checks the owner itself, since its position is needed at once for the entity and for the first
// trail segment.
void FXCWStars(clentity_s *owner, int type, int, const vec3_t)
{
    if (!owner)
        return;
    client_entity_s *e = ClientEntity_new(type, FXF_FREE_MOVE | FXF_AT_OWNER, owner->lerp_origin, nullptr, 20);
    if (!e)
        return;
    e->radius = 500;
    e->update = FXCWUpdate;
    e->r.model = &MEffectsModels[9];
    const byte blue[4] = {10, 50, 255, 255};
    memcpy(e->r.color, blue, 4);
    e->r.scale = 0.8f;
    e->r.flags |= GLOW_LIT;
    e->add_to_view = LinkedEntityUpdatePlacement;
    VectorCopy(owner->lerp_origin, e->aux_a);
    AddEffect(owner, e);
}

// Adapts FXCWStars to the sub-effect signature by dropping the direction, which the star does not
// use.
void FXCWStarsSub(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t)
{
    FXCWStars(owner, type, flags, origin);
}

// A marker of motes over a buoy, their pattern by the buoy's kind; with an
// owner, as many motes as the owner's frame says (a creature's count of
// routes through it), ending when that is none.
void FXBuoySub(clentity_s *owner, int, int flags, const vec3_t origin, const vec3_t vec)
{
    // With an owner the marker is created at the owner's position and the sent origin is ignored.
    client_entity_s *e = ClientEntity_new(BUOY_EFFECT, owner ? FXF_AT_OWNER : 0, owner ? owner->current.origin : origin,
                                          nullptr, 50);
    if (!e)
        return;
    // The first match wins: a non-zero x in vec outranks all the flags, and OPTION1 together with
    // OPTION2 gives kind 3. With nothing set the kind stays 2.
    int kind = 2;
    if (vec[0] != 0)
        kind = 0;
    else if (flags & FXF_OPTION1)
        kind = 3;
    else if (flags & FXF_OPTION2)
        kind = 4;
    else if (flags & FXF_OPTION3)
        kind = 1;
    else if (flags & FXF_FREE_MOVE)
        kind = 6;
    e->acceleration2[2] = float(kind);
    e->flags |= CEF_NO_DRAW;
    e->update = FXBuoyUpdate;
    // Written for every kind, though FXBuoyUpdate looks at it just for 2 and 3.
    EndTime(e) = CL().time + BUOY_LIFE;
    if (!owner)
        VectorCopy(origin, e->aux_a);
    AddEffect(owner, e);
}

// Creates a hidden holder halfway between the two points and saves both ends in it.
// FXBuoyPathDelayedStart reads them 100 ms later to draw the line.
void FXBuoyPathSub(clentity_s *, int, int, const vec3_t from, const vec3_t to)
{
    vec3_t middle;
    VectorAdd(from, to, middle);
    VectorScale(middle, 0.5f, middle);
    client_entity_s *e = ClientEntity_new(BUOY_EFFECT, CEF_NO_DRAW | FXF_FREE_MOVE, middle, nullptr, 100);
    if (!e)
        return;
    e->radius = 100;
    VectorCopy(from, e->aux_a);
    VectorCopy(to, e->aux_c);
    e->update = FXBuoyPathDelayedStart;
    AddEffect(nullptr, e);
}

// Always asks for the body copy, so the owner must be present. The sent origin has no effect in
// that case.
void FXMMoBlurSub(clentity_s *owner, int, int, const vec3_t origin, const vec3_t angles)
{
    FXMMoBlur(owner, origin, angles, 0);
}

// The owner supplies the starting place and angles, because the position argument carries the spin
// in its x.
void FXAssDaggerSub(clentity_s *owner, int, int, const vec3_t origin, const vec3_t velocity)
{
    client_entity_s *e = ClientEntity_new(FX_M_EFFECTS, FXF_FREE_MOVE, owner->current.origin, nullptr, 20);
    if (!e)
        return;
    // Entity angles are in degrees here and render angles in radians.
    VectorScale(owner->current.angles, DEG_TO_RAD, e->r.angles);
    e->r.model = &MEffectsModels[19];
    e->r.flags |= RF_LIGHT_FULL;
    VectorCopy(velocity, e->velocity);
    // A sent value of 45 turns the dagger by about 0.785 radians at each update.
    e->velocity2[0] = origin[0] * DEG_TO_RAD;  // the spin, sent in the position's x
    e->update = FXAssDaggerUpdate;
    AddEffect(owner, e);
}

namespace {

// Bubbles stream off to the sides of a swimming creature, 77 updates long.
int FXUnderWaterWakeUpdate(client_entity_s *self, clentity_s *owner)
{
    // The wake follows the creature. The motes are placed in world space around this point and
    // stay behind as it swims on.
    VectorCopy(owner->prev_lerp_origin, self->r.origin);
    vec3_t degrees, right;
    // The interpolated angles are in radians, and AngleVectors wants degrees.
    VectorScale(owner->lerp_angles, RAD_TO_DEG, degrees);
    AngleVectors(degrees, nullptr, right, nullptr);
    const byte colour[4] = {200, 255, 255, 140};
    for (int i = 0, n = irand(3, 7); i < n; i++) {
        // At detail 0 the bubbles become point particles.
        uint32_t sprite = water_particle[irand(0, 5)];
        if (fxcv.detail->value <= 0)
            sprite |= PARTICLE_POINT;
        client_particle_s *p = ClientParticle_new(sprite, colour, irand(1000, 1500));
        if (!p)
            break;
        VectorSet(p->origin, self->r.origin[0] + flrand(-8, 8), self->r.origin[1] + flrand(-8, 8),
                  self->r.origin[2] + flrand(-4, 4));
        p->scale = flrand(0.75f, 1.5f);
        p->color[3] = byte(irand(100, 200));
        VectorSet(p->velocity, flrand(-2, 2), flrand(-2, 2), flrand(-2, 2));
        // The sideways speed is 2 to 10 units a second to one side or the other, so the wake parts
        // and leaves the middle thin.
        VectorMA(p->velocity, Either(2, 10, -10, -2), right, p->velocity);
        VectorSet(p->acceleration, 0, 0, 2.0f);
        // An alpha of 100 to 200 falling by 200 to 300 a second is gone after a third of a second
        // to one second, within the shortest life of 1000 ms.
        p->d_alpha = flrand(-300, -200);
        p->d_scale = flrand(-0.15f, -0.1f);
        AddParticleToList(self, p);
    }
    // The count drops after the bubbles are made, so the last update still sheds some: 77 batches
    // in all.
    return --Counter(self) > 0;
}

}  // namespace

void FXUnderWaterWakeSub(clentity_s *owner, int, int, const vec3_t, const vec3_t)
{
    client_entity_s *e = ClientEntity_new(FX_M_EFFECTS, CEF_NO_DRAW | CEF_ABSOLUTE_PARTS | FXF_AT_OWNER,
                                          owner->current.origin, nullptr, 20);
    if (!e)
        return;
    e->radius = 30;
    Counter(e) = WAKE_UPDATES;
    e->update = FXUnderWaterWakeUpdate;
    AddEffect(owner, e);
}

// Three rings of twelve segments each that race outward along the ground,
// a shake of the screen and a rumble.
void FXQuakeRingSub(clentity_s *, int, int, const vec3_t, const vec3_t centre)
{
    vec3_t up = {0, 0, 1}, right, forward;
    // Any two perpendicular directions on the ground will do, since the ring goes all the way
    // round.
    PerpendicularVector(right, up);
    CrossProduct(right, up, forward);
    // From here on up is no longer a unit axis but a lift of 8 units a second added to the
    // segments' velocities.
    VectorSet(up, 0, 0, 8);
    // The radii are 256, 128 and 64. They set the speed of each ring more than its starting size.
    for (float radius = 256; radius >= 64; radius *= 0.5f) {
        vec3_t s;
        // This is the point at angle zero, so the first segment joins the last, which ends at 360
        // degrees.
        VectorScale(forward, radius, s);
        for (int a = 30; a <= 360; a += 30) {
            const float rad = float(a) * DEG_TO_RAD;
            vec3_t      e;
            for (int k = 0; k < 3; k++)
                e[k] = radius * (std::sin(rad) * right[k] + std::cos(rad) * forward[k]);
            client_entity_s *seg = ClientEntity_new(FX_M_EFFECTS,
                                                    CEF_ADDITIVE_PARTS | CEF_ABSOLUTE_PARTS | CEF_LINE_MIDPOINT |
                                                        CEF_END_MOVES,
                                                    centre, nullptr, 3000);
            // Giving up here ends the current ring, and the next radius is still tried.
            if (!seg)
                break;
            seg->radius = 256;
            seg->r.tile_count = 1.0f;
            seg->r.model = &MEffectsModels[20];
            seg->r.frame = 1;
            seg->r.flags |= GLOW_ADD;
            // Each end moves along its own spoke at the ring's radius in units a second, 256 for
            // the outermost, so neighbouring segments stay joined while the ring widens. The
            // acceleration is the same vector, which doubles the outward speed after one second.
            VectorAdd(s, up, seg->velocity);
            VectorCopy(s, seg->acceleration);
            VectorAdd(e, up, seg->velocity2);
            VectorCopy(e, seg->acceleration2);
            seg->r.scale = 8.0f;
            vec3_t start, end;
            // The ring begins at a hundredth of its radius, 2.56 units for the largest, so it
            // seems to burst from the centre.
            VectorMA(centre, 0.01f, s, start);
            VectorMA(centre, 0.01f, e, end);
            MSetLine(seg, start, end);
            seg->d_scale = 32.0f;
            seg->alpha = 0.75f;
            // An alpha of 0.75 falling by 1 a second makes the ring invisible after 750 ms, long
            // before the 3000 ms given at creation.
            seg->d_alpha = -1.0f;
            AddEffect(nullptr, seg);
            // The end of this segment is the start of the next, which keeps the ring unbroken.
            VectorCopy(e, s);
        }
    }
    // The shake is an optional import, so it is tested before the call.
    if (fxi.Activate_Screen_Shake)
        fxi.Activate_Screen_Shake(12.0f, 1000.0f, float(CL().time), 7);
    FX_PlaySound("world/quakeshort.wav", centre, 1.0f, 0);
}

// Flames burst up out of the ground for a second.
void FXGroundAttackSub(clentity_s *, int, int, const vec3_t, const vec3_t point)
{
    vec3_t at;
    VectorCopy(point, at);
    // The source is put 16 units below the given point, so the flames come up from under the
    // surface.
    at[2] -= 16;
    client_entity_s *e = ClientEntity_new(FX_M_EFFECTS, CEF_NO_DRAW | CEF_ADDITIVE_PARTS, at, nullptr, 17);
    if (!e)
        return;
    // A vector of length 50 straight up, left in direction for FXFlamethrower_trail.
    VectorSet(e->direction, 0, 0, 50);
    e->radius = 100;
    EndTime(e) = CL().time + 1000;
    FX_PlaySound("misc/flamethrow.wav", at, 1.0f, 1);
    e->update = FXFlamethrower_trail;
    AddEffect(nullptr, e);
}
