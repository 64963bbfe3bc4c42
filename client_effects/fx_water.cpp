// Water and the other liquids: particle splashes, the splash of something
// entering water with its rings and spray, ripples, the wake behind a
// swimmer, bubbles, drippers, fountains and the foam under waterfalls.
// Rates and entity numbers come from the stream: a rate of 0 or below never
// emits, and a wake or waterfall without the entity it follows is refused.
#include "fx_water.h"
#include "fx_local.h"
#include "qcommon/cmodel.h"

#include <cmath>

namespace {

constexpr uint32_t RING_FLAGS = RF_TEXTURE_ALPHA | RF_SPRITE_ORIENTED | RF_ALPHA;  // 0x22020
constexpr uint32_t WHITE = 0xffffffff;

// Entities store the address of these pointers, not the model. They are filled by the precache
// functions below, and while one is null AddEntityToView leaves its sprites out.
model_s *splash_ripple, *splash_spray, *ripple_model, *wake_model, *wake_spray, *bubble_model;
model_s *steam_half, *steam_model, *drop_model;

// The words an effect keeps.
intptr_t     &RingsLeft(client_entity_s *e) { return e->effect_data[10]; }
// Several of these names share a word, such as 11 with LandContents or 3 with Period and FallTime.
// Each belongs to one kind of entity, so two names for one word must not meet on the same entity.
intptr_t     &RippleCount(client_entity_s *e) { return e->effect_data[11]; }
intptr_t     &Period(client_entity_s *e) { return e->effect_data[3]; }  // bubbler
intptr_t     &DripPeriod(client_entity_s *e) { return e->effect_data[0]; }
intptr_t     &FallTime(client_entity_s *e) { return e->effect_data[3]; }
intptr_t     &LandContents(client_entity_s *e) { return e->effect_data[11]; }
// Indices of words that hold floats and go through WordF and SetWordF. The three 7s belong to a
// bubbler, a dripper with its drops, and a fountain.
constexpr int RISE_TIME = 7, LAND_HEIGHT = 7, FOUNTAIN_HEIGHT = 7;
constexpr int FALL_X = 5, FALL_Y = 9, FALL_YAW = 12;

// Returns null when no particle can be had, and each caller has to check for that.
client_particle_s *NewParticle(uint32_t type, uint32_t colour, int ms)
{
    byte c[4];
    FX_Colour(colour, c);
    return ClientParticle_new(type, c, ms);
}

// A period from a rate per minute; 0 when the rate never emits.
int PeriodOfRate(int per_minute) { return per_minute > 0 ? 60000 / per_minute : 0; }

// A free ring lying in the surface, growing and fading.
client_entity_s *Ring(int type, uint32_t flags, const vec3_t origin, const vec3_t normal, float scale, float d_scale,
                      float d_alpha)
{
    client_entity_s *ring = ClientEntity_new(type, flags, origin, normal, 1200);
    if (!ring)
        return nullptr;
    ring->r.model = &splash_ripple;
    ring->r.frame = 0;
    ring->r.scale = scale;
    ring->alpha = 0.6f;
    ring->d_scale = d_scale;
    ring->r.flags |= RING_FLAGS;
    ring->d_alpha = d_alpha;
    // The ring is already in the free list when it is returned. The caller may still change it or
    // hang particles on it, but must not add it again.
    AddEffect(nullptr, ring);
    return ring;
}

// Runs on the hidden spawner and leaves one ring per period. With 2 rings it makes one in each of
// two calls and is deleted at the third, when it returns 0.
int EntryRingUpdate(client_entity_s *self, clentity_s *)
{
    if (RingsLeft(self) <= 0)
        return 0;
    // The spawner's own flags are passed on without CEF_NO_DRAW, which would hide the ring as
    // well.
    const uint32_t   flags = self->flags & ~(CEF_NO_DRAW | uint32_t(FXF_AT_OWNER));
    const bool       small = (self->flags & FXF_OPTION2) != 0;
    client_entity_s *ring = Ring(49, flags, self->origin, self->direction, small ? 0.1f : 0.3f, small ? 0.7f : 1.0f,
                                 self->d_alpha);
    if (ring) {
        ring->r.flags = RING_FLAGS;
        // Small rings start and grow less and are scattered by up to 6 units, so they do not lie
        // exactly inside one another.
        if (small) {
            ring->r.origin[0] += flrand(-6, 6);
            ring->r.origin[1] += flrand(-6, 6);
        }
    }
    RingsLeft(self)--;  // a ring the pools had no room for is not made again
    return 1;
}

void SprayDrops(int type, uint32_t flags, const vec3_t origin, const vec3_t normal, int step, int life, float smin,
                float smax, float d_alpha, float d_scale, float speed_min, float speed_max, float up_min, float up_max,
                float fall)
{
    // step is in degrees: 30 gives 12 drops around the circle, 60 gives 6. If no entity can be
    // made the rest are dropped.
    for (int a = 0; a < 360; a += step) {
        const float      rad = float(a) * float(M_PI) / 180.0f;
        client_entity_s *drop = ClientEntity_new(type, flags, origin, normal, life);
        if (!drop)
            break;
        drop->r.model = &splash_spray;
        drop->r.frame = 1;
        drop->r.flags = RF_ALPHA;
        drop->r.scale = flrand(smin, smax);
        drop->radius = 2.0f;
        drop->d_alpha = d_alpha;
        drop->d_scale = d_scale;
        // The sideways speeds are multiples of 20, so 4 to 6 means 80 to 120. They are drawn
        // separately for x and y, which keeps the crown uneven.
        VectorSet(drop->velocity, 20 * std::cos(rad) * flrand(speed_min, speed_max),
                  20 * std::sin(rad) * flrand(speed_min, speed_max), flrand(up_min, up_max));
        VectorSet(drop->acceleration, 0, 0, fall);
        AddEffect(nullptr, drop);
    }
}

// Makes one ring per call while the count falls from 3 to -1, five in all. Their alphas are 1,
// 1/4, 1/9, 1/16 and 1/25, so each later ring is fainter.
int RippleUpdate(client_entity_s *self, clentity_s *)
{
    const int k = int(RippleCount(self));
    if (client_entity_s *ring = ClientEntity_new(-1, 0, self->origin, self->direction, 1000)) {
        ring->r.scale = 0.01f;
        ring->d_scale = 1.0f;
        ring->r.model = &ripple_model;
        ring->r.flags |= RING_FLAGS;
        ring->alpha = 1.0f / float((4 - k) * (4 - k));
        // Whatever its alpha, each ring fades out over the same second, which is also its
        // lifetime.
        ring->d_alpha = -ring->alpha;
        AddEffect(nullptr, ring);
    }
    RippleCount(self) = k - 1;
    // k is the count before this call. The last ring is made with k at -1, and only then does the
    // spawner switch to its removal, a second later.
    if (k < 0) {
        self->update_period = 1000;
        self->update = RemoveSelfAI;
    }
    return 1;
}

// The height a bubble rises from `origin` to the surface above it, as a time.
float RiseTime(const vec3_t origin)
{
    float d1 = 0, d2 = 0;
    // Measures up to the ceiling, then back down from there to the first thing met. With a ceiling
    // 300 above and a surface 180 below it, d1 is 300, d2 is -180 and the rise is 120 units.
    GetSolidDist(origin, 1.0f, 1000.0f, &d1);
    const vec3_t top = {origin[0], origin[1], origin[2] + d1};
    GetSolidDist(top, 1.0f, -1000.0f, &d2);
    const float h = std::fabs(std::trunc(d1 + d2));
    // The 100 must match the upward acceleration given to the bubbles, or they burst below or
    // above the surface. A rise of 120 units from rest takes about 1.5 seconds.
    return GetTimeToReachDistance(0, 100, h);
}

// Due once, when the rise time has passed and the bubble has reached the surface. It stops the
// bubble, makes it shrink and fade fast, and adds drops, ripples and a sound before the removal
// half a second later.
int FXBubbleThink(client_entity_s *self, clentity_s *)
{
    self->update_period = 500;
    self->update = RemoveSelfAI;
    self->d_scale = -2.0f;
    self->d_alpha = -8.0f;
    self->acceleration[2] = self->velocity[2] = 0;
    // FXWaterRipples looks for the surface downward only, so the point it gets has to lie above
    // it.
    self->r.origin[2] += 1.0f;
    DoWaterSplash(self, WHITE, 8);
    // A copy, because FXWaterRipples moves the point it is given down to the surface.
    vec3_t at;
    VectorCopy(self->r.origin, at);
    FXWaterRipples(nullptr, 50, 0, at);
    FX_PlayOneOf("ambient/waterdrop%c.wav", '1', '3', self->r.origin);
    return 1;
}

int BubblerUpdate(client_entity_s *self, clentity_s *)
{
    const int p = int(Period(self));
    // A period of 0 means the rate never emits; the entity stays alive but idle.
    if (p <= 0)
        return 1;
    vec3_t at = {self->r.origin[0] + flrand(0, 5), self->r.origin[1] + flrand(0, 5), self->r.origin[2] + flrand(0, 5)};
    // Half to twice the mean period, so a period of 1000 waits between 500 and 2000 ms. It is set
    // before the bubble is made, so a failure simply waits for the next turn.
    self->update_period = irand(p / 2, 2 * p);
    // The rise time is the bubble's first period, which makes FXBubbleThink run just as it
    // arrives.
    client_entity_s *b = ClientEntity_new(-1, 0, at, nullptr, int(WordF(self, RISE_TIME)));
    if (!b)
        return 1;
    b->r.model = &bubble_model;
    b->r.scale = flrand(0.1f, 0.2f);
    b->r.flags = RF_ALPHA;
    b->radius = flrand(0.5f, 1.5f);
    VectorCopy(self->acceleration, b->acceleration);
    b->update = FXBubbleThink;
    AddEffect(nullptr, b);
    return 1;
}

int Create_Bubble(client_entity_s *self, clentity_s *)
{
    const vec3_t at = {self->r.origin[0] + flrand(-15, 15), self->r.origin[1] + flrand(-15, 15),
                       self->r.origin[2] + flrand(-15, 15)};
    // The bubble particles hang on the emitter itself and are given world positions;
    // FXRandWaterBubble sets CEF_ABSOLUTE_PARTS for that.
    MakeBubble(at, self);
    self->update_period = irand(50, 500);
    return 1;
}

// A drop lands: its splash by what lies below, then it goes.
client_entity_s *DropSplash(client_entity_s *drop, model_s **sprite)
{
    // The splash takes its height from the landing measured at the start, not from where the drop
    // happens to be at this frame.
    const vec3_t     at = {drop->r.origin[0], drop->r.origin[1], WordF(drop, LAND_HEIGHT)};
    // When there is no room for a splash the drop keeps its callback, and as the thinkers return 1
    // it tries again after another period.
    client_entity_s *s = ClientEntity_new(-1, 0, at, nullptr, 500);
    if (!s)
        return nullptr;
    s->r.model = sprite;
    s->r.flags = RF_ALPHA;
    s->r.scale = 0.5f;
    AddEffect(nullptr, s);
    drop->update = RemoveSelfAI;
    return s;
}

int FXDripThinkSolid(client_entity_s *self, clentity_s *)
{
    client_entity_s *s = DropSplash(self, &steam_half);
    if (!s)
        return 1;
    s->alpha = 0.4f;
    // Half the starting alpha of a full sprite and a fade of 0.8 use the steam up in the half
    // second it lives.
    s->d_alpha = -0.8f;
    DoWaterSplash(s, WHITE, 8);
    FX_PlayOneOf("ambient/soliddrop%c.wav", '1', '3', s->r.origin);
    return 1;
}

int FXDripThinkWater(client_entity_s *self, clentity_s *)
{
    client_entity_s *s = DropSplash(self, &steam_half);
    if (!s)
        return 1;
    // On water the steam is gone almost at once, and the drops and ripples carry the effect.
    s->d_scale = -2.0f;
    s->d_alpha = -8.0f;
    DoWaterSplash(s, WHITE, 8);
    vec3_t at;
    VectorCopy(self->r.origin, at);
    FXWaterRipples(nullptr, 50, 0, at);
    FX_PlayOneOf("ambient/waterdrop%c.wav", '1', '3', s->r.origin);
    return 1;
}

int FXDripThinkLava(client_entity_s *self, clentity_s *)
{
    client_entity_s *s = DropSplash(self, &steam_model);
    if (!s)
        return 1;
    s->alpha = 0.4f;
    s->d_alpha = -0.8f;
    // Over lava the larger steam sprite drifts upward, and no water drops are thrown.
    VectorSet(s->velocity, flrand(-10, 10), flrand(-10, 10), flrand(20, 30));
    FX_PlayOneOf("ambient/lavadrop%c.wav", '1', '3', s->r.origin);
    return 1;
}

int DripperUpdate(client_entity_s *self, clentity_s *)
{
    const int p = int(DripPeriod(self));
    if (p <= 0)
        return 1;
    self->update_period = irand(p / 2, 2 * p);
    // The fall time is the drop's first period, so its landing callback is due when it reaches the
    // ground.
    client_entity_s *drop = ClientEntity_new(-1, 0, self->r.origin, nullptr, int(FallTime(self)));
    if (!drop)
        return 1;
    drop->r.scale = 0.1f;
    drop->r.model = &drop_model;
    drop->r.flags = RF_TEXTURE_ALPHA | RF_ALPHA;
    drop->radius = 2.0f;
    drop->r.frame = self->r.frame;
    // Each drop carries its own copy of the landing height, because its callback no longer knows
    // the dripper.
    SetWordF(drop, LAND_HEIGHT, WordF(self, LAND_HEIGHT));
    VectorCopy(self->acceleration, drop->acceleration);
    // The masked contents must be exactly one of the two liquids. A mix, or none at all, lands as
    // on solid ground.
    switch (LandContents(self) & 0x29) {
    case CONTENTS_LAVA:
        drop->update = FXDripThinkLava;
        break;
    case CONTENTS_WATER:
        drop->update = FXDripThinkWater;
        break;
    default:
        drop->update = FXDripThinkSolid;
        break;
    }
    AddEffect(nullptr, drop);
    return 1;
}

// Adds one foam particle at a random place in a box of half sizes xs and ys, turned by yaw. The
// position is relative to the entity that holds it.
void CreateFountainSplash(client_entity_s *ent, float xs, float ys, float yaw)
{
    matrix3_t    m;
    const vec3_t spread = {flrand(-xs, xs), flrand(-ys, ys), 0};
    CreateYawMatrix(m, yaw);
    client_particle_s *p = NewParticle(51, 0x40ffffff, fxcv.detail->value < 1 ? 350 : 500);
    if (!p)
        return;
    Matrix3MultByVec3(m, spread, p->origin);
    p->scale = 30.0f;
    p->d_scale = 3.0f;
    p->d_alpha *= 0.5f;
    p->acceleration[2] = 0;
    VectorSet(p->velocity, flrand(-64, 64), flrand(-64, 64), 0);
    AddParticleToList(ent, p);
}

int FXWaterDropEnd(client_entity_s *self, clentity_s *)
{
    CreateFountainSplash(self, 10.0f, 10.0f, 0.0f);
    // The hidden entity stays for 500 ms, as long as the longest foam particle just hung on it.
    self->update_period = 500;
    self->update = RemoveSelfAI;
    return 1;
}

int FountainUpdate(client_entity_s *self, clentity_s *)
{
    const int          n = GetScaledCount(20);
    const float        g = GetGravity();
    const float        height = WordF(self, FOUNTAIN_HEIGHT);
    client_particle_s *last = nullptr;
    int                last_t = 0;
    for (int i = 0; i < n; i++) {
        const vec3_t start = {flrand(-4, 4), flrand(-4, 4), flrand(-4, 4)};
        vec3_t       v;
        VectorRandomCopy(self->direction, v, 16.0f);
        // The time until the particle, thrown up at v[2], has fallen to the fountain's height
        // under gravity. It becomes its lifetime, so the particle ends where it lands.
        const int          t = int(GetTimeToReachDistance(v[2], g, height - start[2]));
        client_particle_s *p = NewParticle(27 | PFL_NEARFAR_CULL, WHITE, t);
        if (!p)
            break;
        std::memcpy(p->color, self->color, 4);
        VectorCopy(start, p->origin);
        VectorCopy(v, p->velocity);
        p->acceleration[2] = g;
        p->scale = 8.0f;
        p->d_alpha *= 0.8f;
        p->d_scale = 16.0f;
        // Births are moved back by up to 50 ms, which spreads the particles of one pass along the
        // stream instead of showing them as a clump.
        p->start_time += int(flrand(-50, 0));
        AddParticleToList(self, p);
        last = p, last_t = t;
    }
    // One landing per pass gets foam: that of the last particle made. A hidden entity is placed
    // where it will come down and waits as long as the particle flies.
    if (last) {
        vec3_t at;
        GetPositionOverTime(self->r.origin, last->velocity, last->acceleration, float(last_t) * 0.001f, at);
        client_entity_s *end = ClientEntity_new(-1, 0, at, nullptr, last_t);
        if (!end)
            return 1;
        // CEF_NO_DRAW hides only the entity; the view pass still adds the foam particles that
        // FXWaterDropEnd gives it.
        end->flags = CEF_NO_DRAW | CEF_NO_MOTION;
        end->update = FXWaterDropEnd;
        AddEffect(nullptr, end);
    }
    return 1;
}

int WaterfallUpdate(client_entity_s *self, clentity_s *owner)
{
    // Returning 0 has the effect deleted.
    if (!owner)
        return 0;
    VectorCopy(owner->current.origin, self->r.origin);
    const float xs = WordF(self, FALL_X), ys = WordF(self, FALL_Y);
    // Foam in proportion to the area: 100 by 50 gives 25 particles before scaling. GetScaledCount
    // returns at least 1, so a tiny or empty box still foams a little.
    const int   n = GetScaledCount(int(xs * ys * 0.005f));
    for (int i = 0; i < n; i++)
        CreateFountainSplash(self, xs, ys, WordF(self, FALL_YAW));
    return 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared with the physics and other effects

void DoWaterSplash(client_entity_s *ent, uint32_t colour, int count)
{
    // Bounds what one splash can take from the particle pool.
    if (count > 500)
        count = 500;
    for (int i = 0; i < count; i++) {
        client_particle_s *p = NewParticle(23, colour, 1000);
        if (!p)
            break;
        // The drops do not fade; they vanish by shrinking.
        p->d_alpha = 0;
        p->d_scale = -1.0f;
        VectorSet(p->velocity, flrand(-20, 20), flrand(-20, 20), flrand(20, 30));
        AddParticleToList(ent, p);
    }
}

// Makes a hidden spawner that leaves rings over time, and adds spray or drops at once depending on
// size. The physics calls this with 64, which gives two rings. If the spawner cannot be made there
// is no visible splash at all.
void FXDoWaterEntrySplash(clentity_s *, int type, int flags, const vec3_t origin, int size, const vec3_t normal)
{
    size &= 0xff;
    const int rings = size >= 128 ? 4 : size >= 96 ? 3 : size >= 64 ? 2 : 1;
    if (flags & FXF_OPTION1)
        FX_PlayOneOf("misc/splish%c.wav", '2', '3', origin);

    client_entity_s *spawner = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW, origin, normal, 200);
    if (!spawner)
        return;
    RingsLeft(spawner) = rings;
    // Larger splashes fade more slowly within each half of the range: size 0 gives -1.0, 64 about
    // -0.9 and 127 gives -0.8. At 128 the low seven bits start again at 0, so it is -1.0 once
    // more.
    spawner->d_alpha = -0.8f - (0.2f - float(size & 127) * 0.2f / 127.0f);
    spawner->update = EntryRingUpdate;
    const uint32_t ring_flags = uint32_t(flags) & ~uint32_t(FXF_AT_OWNER);

    // The big splash has a low crown of 12 short-lived drops, 6 that fly higher and live longer,
    // and one extra wide ring.
    if (size >= 128) {
        SprayDrops(type, uint32_t(flags), origin, normal, 30, 500, 0.15f, 0.25f, -2.0f, 1.0f, 4, 6, 30, 40, -250);
        SprayDrops(type, uint32_t(flags), origin, normal, 60, 800, 0.1f, 0.2f, -1.0f, -0.5f, 1, 2, 100, 150, -525);
        Ring(49, ring_flags, origin, normal, 0.6f, 2.0f, spawner->d_alpha);
    } else if ((flags & FXF_OPTION2) && fxcv.detail->value >= 2 && normal[2] >= 0.99f) {
        client_entity_s *ring = Ring(49, ring_flags, origin, normal, 0.3f, 1.0f, spawner->d_alpha);
        // One particle for every 12 of size, so 96 gives 8. They hang on the ring, so without a
        // ring there are none.
        for (int i = 0; ring && i < size / 12; i++) {
            client_particle_s *p = NewParticle(27, WHITE, 750);
            if (!p)
                break;
            VectorSet(p->origin, flrand(-2, 2), flrand(-2, 2), 0);
            // The sideways speed is 8 times the starting offset, so each drop flies away from the
            // middle.
            VectorSet(p->velocity, 8 * p->origin[0], 8 * p->origin[1], flrand(50, 100));
            VectorSet(p->acceleration, 0, 0, -320);
            p->scale = 4.0f;
            p->d_scale = -5.33f;
            p->d_alpha = -1.3f;
            AddParticleToList(ring, p);
        }
    } else {
        // Without this the spawner would go on to make the small scattered rings in
        // EntryRingUpdate.
        spawner->flags &= ~uint32_t(FXF_OPTION2);
    }
    AddEffect(nullptr, spawner);
}

// Looks up to 20 units down for a liquid surface and does nothing when a solid comes first or
// nothing is found. It changes the caller's point, moving it onto that surface.
void FXWaterRipples(clentity_s *, int type, int flags, vec3_t point)
{
    vec3_t normal;
    float  distance = 0;
    if (!GetWaterNormal(point, 1.0f, 20.0f, normal, &distance))
        return;
    // distance is negative here: a surface 5 units below adds -5.
    point[2] += distance;
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | CEF_NO_MOTION, point, normal, 200);
    if (!e)
        return;
    RippleCount(e) = 3;
    e->update = RippleUpdate;
    AddEffect(nullptr, e);
}

// The type passed in is ignored. The lifetime is the measured rise time, after which FXBubbleThink
// bursts the bubble.
void FXBubble(clentity_s *, int, int flags, const vec3_t origin)
{
    client_entity_s *b = ClientEntity_new(117, uint32_t(flags), origin, nullptr, int(RiseTime(origin)));
    if (!b)
        return;
    b->r.model = &bubble_model;
    b->r.scale = flrand(0.025f, 0.1f);
    b->radius = 4.0f;
    VectorSet(b->acceleration, 0, 0, 100);
    b->r.flags = RF_ALPHA;
    b->update = FXBubbleThink;
    AddEffect(nullptr, b);
}

void MakeBubble(const vec3_t point, client_entity_s *ent)
{
    client_particle_s *p = NewParticle(50, WHITE, 1000);
    if (!p)
        return;
    VectorCopy(point, p->origin);
    p->d_alpha = 0;
    const float s = flrand(0.5f, 1.0f);
    // The bubble shrinks from its starting size to nothing over the second it lives.
    p->scale = s;
    p->d_scale = -s;
    VectorSet(p->velocity, flrand(-10, 10), flrand(-10, 10), 0);
    VectorSet(p->acceleration, 0, 0, 100);
    AddParticleToList(ent, p);
}

// ---------------------------------------------------------------------------
// Spawners

void WaterSplash(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte count = 0;
    // The format from the spawner's row decides which variables are filled, so their order and
    // types must match it. The same holds for the other spawners here.
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &count);
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | CEF_NO_MOTION, origin, nullptr, 500);
    if (!e)
        return;
    DoWaterSplash(e, WHITE, count);
    AddEffect(nullptr, e);
}

void FXWaterEntrySplash(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte   size = 0;
    // Starts as straight up, a level surface.
    vec3_t normal = {0, 0, 1};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &size, normal);
    FXDoWaterEntrySplash(owner, type, flags, origin, size, normal);
}

void FXWaterRipplesEffect(clentity_s *, int type, int flags, const vec3_t origin)
{
    vec3_t at;
    VectorCopy(origin, at);
    FXWaterRipples(nullptr, type, flags, at);
}

void FXWaterWake(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    short  number = 0;
    byte   yaw_byte = 0;
    vec3_t v = {0, 0, 0};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &number, &yaw_byte, v);
    clentity_s *swimmer = FX_EntityByNumber(number);
    if (!swimmer) {
        FX_DevPrintf("FXWaterWake: no swimmer %d\n", number);
        return;
    }
    // Turns the byte into radians, with 255 as a full turn.
    const float  a = float(yaw_byte) * 0.024639941176470587f;
    const vec3_t up = {0, 0, 1};
    auto        *e = ClientEntity_new(51, uint32_t(flags), origin, up, 5000);
    if (!e)
        return;
    e->r.model = &wake_model;
    // x and y come from where the swimmer is drawn now, while the height stays that of the event.
    e->r.origin[0] = swimmer->lerp_origin[0];
    e->r.origin[1] = swimmer->lerp_origin[1];
    e->alpha = 0.7f;
    e->r.scale = 0.3f;
    e->r.flags |= RF_ALPHA | RF_SPRITE_ORIENTED | RF_BLEND_ADD | RF_BLEND_EXTRA;
    e->r.angles[YAW] = a;
    e->d_scale = 1.1f;
    e->d_alpha = -0.8f;
    // v becomes a unit vector and its old length is the speed; both are used below.
    const float speed = VectorNormalize(v);
    // The wake drifts at 30 less than the swimmer's speed, up to 50: a speed of 60 gives 30, and
    // 200 gives 50.
    const float c = std::fmin(speed - 30, 50.0f);
    VectorScale(v, c, e->velocity);
    e->velocity[2] = 0;
    AddEffect(nullptr, e);

    const float s = std::fmin(speed, 320.0f);
    const float detail = fxcv.detail->value;
    // At a speed of 320 this is 10 steps from detail 2 up, 5 at detail 1 and none below.
    const int   m = detail >= 2 ? int(s * 0.03125f) : detail >= 1 ? int(s * 0.015625f) : 0;
    // Slow swimmers leave no spray: four steps need a speed of 128 at detail 2, or 256 at detail
    // 1.
    if (m <= 3)
        return;
    const vec3_t back = {-std::cos(a), -std::sin(a), 0}, side = {-std::sin(a), std::cos(a), 0};
    for (int i = 0; i < m; i++) {
        client_particle_s *p = NewParticle(27, WHITE, 500);
        if (!p)
            break;
        const float k = flrand(-12, 12);
        VectorScale(side, k, p->origin);
        // Spray further to the side also moves faster sideways, so it opens into a V: an offset of
        // 12 at speed 300 gives 36.
        VectorScale(side, k * 0.01f * s, p->velocity);
        VectorMA(p->velocity, flrand(0.2f * s, 0.5f * s), back, p->velocity);
        p->velocity[2] += flrand(30, 40);
        p->acceleration[2] = -320;
        p->scale = 4.0f;
        p->d_scale = 0.2f * s;
        AddParticleToList(e, p);

        // Each step makes a second, finer particle in the same variable; the first one already
        // belongs to the wake.
        if (!(p = NewParticle(0, WHITE, 750)))
            break;
        VectorScale(side, flrand(-0.2f * s, 0.2f * s), p->velocity);
        VectorMA(p->velocity, flrand(0, 0.5f * s), back, p->velocity);
        p->velocity[2] += flrand(0.1f * s, 0.2f * s);
        p->scale = 1.0f;
        p->color[3] = 128;
        p->acceleration[2] = -320;
        p->d_scale = -1.0f;
        p->d_alpha = flrand(-200, -160);
        AddParticleToList(e, p);
    }
}

void FXBubbler(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte rate = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &rate);
    auto *e = ClientEntity_new(type,
                               uint32_t(flags) | CEF_NO_DRAW | CEF_NEEDS_OWNER | CEF_NO_MOTION | CEF_THINK_IN_VIEW,
                               origin, nullptr, 1000);
    if (!e)
        return;
    // The bubbler itself does not move because of CEF_NO_MOTION. The value is only stored here,
    // for BubblerUpdate to copy into each bubble.
    VectorSet(e->acceleration, 0, 0, 100);
    e->radius = 2.0f;
    // The byte is read as signed: 60 gives a period of 1000 ms, while 200 becomes -56 and never
    // emits.
    Period(e) = PeriodOfRate(static_cast<signed char>(rate));
    // Measured once and used for all later bubbles, so a surface that moves afterwards is not
    // followed.
    SetWordF(e, RISE_TIME, RiseTime(origin));
    e->update = BubblerUpdate;
    AddEffect(owner, e);
}

void FXBubbleEffect(clentity_s *, int type, int flags, const vec3_t origin) { FXBubble(nullptr, type, flags, origin); }

void FXRandWaterBubble(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    auto *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | CEF_NEEDS_OWNER | CEF_ABSOLUTE_PARTS, origin,
                               nullptr, irand(50, 500));
    if (!e)
        return;
    e->radius = 20;
    e->update = Create_Bubble;
    // Moves the emitter to its owner in the view pass, so the bubbles start around where the owner
    // is drawn.
    e->add_to_view = LinkedEntityUpdatePlacement;
    AddEffect(owner, e);
}

void FXDripper(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte rate = 0, frame = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &rate, &frame);
    auto *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | CEF_NO_MOTION | CEF_THINK_IN_VIEW, origin, nullptr,
                               1000);
    if (!e)
        return;
    e->r.frame = frame;
    // Unlike the bubbler's rate this byte is unsigned, so 200 is a valid rate with a period of 300
    // ms.
    DripPeriod(e) = PeriodOfRate(rate);
    e->update = DripperUpdate;
    e->acceleration[2] = GetGravity();
    e->radius = 2.0f;
    trace_s trace;
    // Must come after the acceleration is set, which it uses. The drop falls from rest, and ground
    // further down than a fall of 2 seconds is not found.
    FallTime(e) = GetFallTime(origin, 0, e->acceleration[2], 2.0f, 2.0f, &trace);
    // Four units above the landing, which leaves room for the splash and lets the ripples search
    // downward.
    SetWordF(e, LAND_HEIGHT, trace.endpos[2] + 4.0f);
    LandContents(e) = trace.contents;
    AddEffect(owner, e);
}

void FXFountain(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t direction = {0, 0, 0};
    short  h = 0;
    byte   frame = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, direction, &h, &frame);
    // The period between bursts: lower detail sends them less often.
    auto *e = ClientEntity_new(type, uint32_t(flags), origin, nullptr, fxcv.detail->value >= 2 ? 50 : 90);
    if (!e)
        return;
    VectorCopy(direction, e->direction);
    e->r.frame = frame;
    // The height comes in eighths of a unit, so 800 means 100 units. It is relative to the
    // fountain and may be negative.
    SetWordF(e, FOUNTAIN_HEIGHT, float(h) * 0.125f);
    e->radius = std::fabs(float(h) * 0.125f) + 128;
    FX_Colour(WHITE, e->color);
    e->update = FountainUpdate;
    // It starts as culled, so with CEF_THINK_IN_VIEW nothing is emitted until a view pass has seen
    // it.
    e->flags |= CEF_NO_DRAW | CEF_CULLED | CEF_NO_MOTION | CEF_THINK_IN_VIEW;
    AddEffect(owner, e);
}

void FXWaterfallBase(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte xs = 0, ys = 0, yaw = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &xs, &ys, &yaw);
    auto *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | CEF_NO_MOTION | CEF_THINK_IN_VIEW, origin, nullptr,
                               100);
    if (!e)
        return;
    SetWordF(e, FALL_X, xs);
    SetWordF(e, FALL_Y, ys);
    // 256 steps make a full turn, so 64 is a quarter turn.
    SetWordF(e, FALL_YAW, float(yaw) * 6.2831855f * 0.00390625f);
    // The sum is at least as long as the diagonal of the box, so the radius covers the foam's
    // starting area at any yaw.
    e->radius = float(xs) + float(ys);
    e->update = WaterfallUpdate;
    AddEffect(owner, e);
}

void PreCacheWaterSplash()
{
    splash_ripple = FX_Model("sprites/fx/waterentryripple.sp2");
    splash_spray = FX_Model("sprites/fx/wfall.sp2");
}
// The same sprite as the entry rings but with its own pointer, so ripples do not depend on
// PreCacheWaterSplash.
void PreCacheRipples() { ripple_model = FX_Model("sprites/fx/waterentryripple.sp2"); }
void PreCacheWake()
{
    wake_model = FX_Model("sprites/fx/wake_add.sp2");
    wake_spray = FX_Model("sprites/fx/wfall.sp2");
}
// Needed for single bubbles as well as for bubblers, including those the physics makes when debris
// sinks.
void PreCacheBubbler() { bubble_model = FX_Model("sprites/fx/bubble.sp2"); }
void PreCacheDripper()
{
    steam_half = FX_Model("sprites/fx/steamhalf.sp2");
    steam_model = FX_Model("sprites/fx/steam.sp2");
    drop_model = FX_Model("sprites/fx/waterdrop.sp2");
}
