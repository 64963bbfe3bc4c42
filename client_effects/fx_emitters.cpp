// Effects the map's objects place in the world and that then run on the
// client by themselves: animated props, ambient sound emitters, spark
// showers and fire sparks, the magic portal and the barrel explosion. The
// prop row comes from the stream and is checked against its table.
#include "fx_emitters.h"
#include "fx_local.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t ADD_FLAGS = RF_BLEND_ADD | RF_BLEND_EXTRA | RF_ALPHA;

// One kind of prop. The frame count is where the animation wraps, and first is the frame it starts
// on. A row may have no model, and its entity then gets a null model.
struct animrow_s {
    const char *model;
    model_s    *slot;
    float       radius, alpha;
    int         frames, first;
};
// The row number comes from the low seven bits of a stream byte, so the order of the rows is part
// of what the server sends. Row 7 is also picked out by number in FXAnimate for its pauses.
animrow_s FXAnimModel[12] = {
    {"models/objects/banner/wall/tris.fm", nullptr, 220, 1.0f, 15, 1},
    {"models/objects/lights/candelabrum/tris.fm", nullptr, 100, 1.0f, 7, 1},
    {"models/objects/chandelier/chan2/tris.fm", nullptr, 100, 1.0f, 7, 7},
    {nullptr, nullptr, 100, 0.5f, 1, 0},
    {nullptr, nullptr, 100, 0.5f, 1, 0},
    {"models/objects/banner/onpole/tris.fm", nullptr, 100, 1.0f, 21, 0},
    {"models/objects/flags/onpole/tris.fm", nullptr, 100, 1.0f, 80, 0},
    {"models/objects/eggs/cocoon/tris.fm", nullptr, 100, 1.0f, 20, 0},
    {"models/objects/labs/container1/tris.fm", nullptr, 100, 1.0f, 30, 0},
    {"models/objects/labs/tray/tris.fm", nullptr, 100, 1.0f, 15, 0},
    {"models/objects/labs/container2/tris.fm", nullptr, 100, 1.0f, 80, 0},
    {"models/objects/torture/ogle/tris.fm", nullptr, 100, 1.0f, 100, 0},
};
// The portal draws an index from 0 to 8 into this list, so that range has to change along with its
// length.
constexpr int RandomSparkTypes[9] = {0, 1, 8, 9, 42, 43, 48, 22, 31};

// Effects point at these variables rather than copying them, so the precache functions at the end
// of the file can refill them at any time.
model_s *streak_model, *fire_model, *spark_model, *ripple_model, *portal_model, *patball_model;
model_s *fireball_outer, *fireball_inner, *flash_model;

// Several of these accessors share a slot: the step counter, the portal's end and the ball's start
// are all slot 0. That works because each kind of entity uses its own set, so an accessor must not
// be used on another kind.
intptr_t &FrameCount(client_entity_s *e) { return e->effect_data[10]; }
intptr_t &StepCounter(client_entity_s *e) { return e->effect_data[0]; }
intptr_t &StoredFlags(client_entity_s *e) { return e->effect_data[11]; }
intptr_t &PortalCounter(client_entity_s *e) { return e->effect_data[2]; }
intptr_t &PortalEnd(client_entity_s *e) { return e->effect_data[0]; }
intptr_t &PortalClose(client_entity_s *e) { return e->effect_data[1]; }
intptr_t &BallStart(client_entity_s *e) { return e->effect_data[0]; }
intptr_t &BallLast(client_entity_s *e) { return e->effect_data[1]; }

// The ambient record is kept in the emitter itself, so nothing outside it
// can free it while the emitter still plays.
intptr_t     &AmbientType(client_entity_s *e) { return e->effect_data[0]; }
// Slot numbers for floats, read and written through WordF and SetWordF. Slot 0 already holds the
// type.
constexpr int AMBIENT_ATTENUATION = 1, AMBIENT_VOLUME = 2, AMBIENT_WAIT = 3;

// The test is for at least the count, not equality, because row 2 starts on frame 7 with a count
// of 7: its first step gives 8, which an equality test would miss.
int FXAnimateThink(client_entity_s *self, clentity_s *)
{
    if (++self->r.frame >= FrameCount(self))
        self->r.frame = 0;
    return 1;
}

// Runs at 100 ms a frame and rests on frame 0 for 0.5 to 5 seconds after each round. The period is
// set back first, so the long rest lasts for one wait only.
int FXAnimatePauseThink(client_entity_s *self, clentity_s *)
{
    self->update_period = 100;
    if (++self->r.frame == FrameCount(self)) {
        self->r.frame = 0;
        self->update_period = irand(500, 5000);
    }
    return 1;
}

// The sound a type plays: the picks of its row, or the rocks.
struct ambientrow_s {
    int         type;
    // Unused places are null and mark the end of the list, except in a row that fills all 11. The
    // search in FXSoundThink stops at the same number.
    const char *names[11];
};
// A name written twice is drawn twice as often: bird10 comes up in 2 of 11 picks for type 5. A
// type with no row here plays the default rocks sound.
constexpr ambientrow_s AmbientSounds[] = {
    {3, {"ambient/gull1.wav", "ambient/gull2.wav", "ambient/gull3.wav"}},
    {5,
     {"ambient/bird1.wav", "ambient/bird2.wav", "ambient/bird3.wav", "ambient/bird4.wav", "ambient/bird5.wav",
      "ambient/bird6.wav", "ambient/bird7.wav", "ambient/bird8.wav", "ambient/bird9.wav", "ambient/bird10.wav",
      "ambient/bird10.wav"}},
    {6, {"ambient/cricket1.wav", "ambient/cricket2.wav", "ambient/cricket3.wav"}},
    {7, {"ambient/frog.wav", "ambient/frog2.wav"}},
    {8, {"ambient/femcry1.wav", "ambient/femcry2.wav", "ambient/kidcry1.wav", "ambient/kidcry2.wav"}},
    {9, {"ambient/insects1.wav", "ambient/insects2.wav"}},
    {10, {"ambient/bubbles.wav"}},
    {11, {"ambient/bell.wav"}},
    {12, {"ambient/runaway1.wav", "ambient/runaway2.wav", "ambient/sewerrun.wav", "ambient/sewerrun.wav"}},
    {13,
     {"ambient/moan1.wav", "ambient/moan2.wav", "ambient/scream1.wav", "ambient/scream2.wav", "ambient/coughing.wav",
      "ambient/coughing.wav"}},
    {14, {"ambient/sewerdrop1.wav", "ambient/sewerdrop2.wav", "ambient/sewerdrop3.wav", "ambient/sewerdrop3.wav"}},
    {15, {"ambient/waterdrop1.wav", "ambient/waterdrop2.wav", "ambient/waterdrop3.wav", "ambient/waterdrop3.wav"}},
    {16, {"ambient/soliddrop1.wav", "ambient/soliddrop2.wav", "ambient/soliddrop3.wav", "ambient/soliddrop3.wav"}},
    {21, {"ambient/windchimes.wav"}},
    {22, {"ambient/bird5.wav"}},
    {23, {"ambient/bird8.wav"}},
    {26, {"ambient/gong.wav"}},
    {28, {"ambient/rocks1.wav", "ambient/rocks4.wav", "ambient/rocks5.wav", "ambient/rocks5.wav"}},
    {38, {"ambient/cavecreak1.wav"}},
};

int FXSoundThink(client_entity_s *self, clentity_s *owner)
{
    // The next wait is drawn anew each time, between half and one and a half times the stored one:
    // 10000 ms gives 5 to 15 seconds. The floor of 17 ms keeps a wait of 0 from giving a period of
    // 0.
    self->update_period = std::max(17, int(flrand(0.5f, 1.5f) * WordF(self, AMBIENT_WAIT)));
    // While a cinematic freezes the client the emitter stays alive but silent. The period is
    // already set, so it tries again after a normal wait.
    if (fxi.Cvar_Get("cl_cinematicfreeze", "0", 0)->value != 0)
        return 1;
    const char *name = "ambient/rocks1.wav";
    for (const ambientrow_s &row : AmbientSounds)
        if (row.type == AmbientType(self)) {
            int picks = 0;
            while (picks < 11 && row.names[picks])
                picks++;
            name = row.names[irand(0, picks - 1)];
        }
    // An emitter placed exactly at the world's origin plays with attenuation 0, the value for no
    // falloff with distance; elsewhere the attenuation from the stream applies.
    const bool at_origin = VectorCompare(self->origin, vec3_origin) != 0;
    FX_PlaySound(name, self->origin, WordF(self, AMBIENT_VOLUME), at_origin ? 0 : int(WordF(self, AMBIENT_ATTENUATION)),
                 OwnerNumber(owner), CHAN_WEAPON);
    return 1;
}

// Spreads sparks along the path of a moving owner. velocity2 holds the last position, not a speed,
// and passes 1 to 4 place the sparks at 0.2, 0.4, 0.6 and 0.8 of the way from there to r.origin.
// The owner's new position is read last, for the passes that follow.
int FireSparkSpawnerUpdate(client_entity_s *self, clentity_s *owner)
{
    vec3_t step, at;
    VectorSubtract(self->r.origin, self->velocity2, step);
    VectorMA(self->velocity2, float(StepCounter(self)) * 0.2f, step, at);
    // On the fourth pass the sparks get the stored options, such as the sound and light, and a new
    // stretch begins. The passes between use plain flags, so those extras don't repeat each time.
    if (++StepCounter(self) > 4) {
        FireSparks(nullptr, 9, int(StoredFlags(self)), at, self->direction);
        VectorCopy(self->r.origin, self->velocity2);
        StepCounter(self) = 1;
    } else {
        FireSparks(nullptr, 9, 0, at, self->direction);
    }
    if (owner)
        VectorCopy(owner->prev_lerp_origin, self->r.origin);
    return 1;
}

int FXMagicPortalThink(client_entity_s *self, clentity_s *owner)
{
    const int now = CL().time;
    // Once closing has begun no particles are added, and the entity waits out its last two seconds
    // so that those already on its list have time to finish.
    if (PortalClose(self))
        return now <= PortalClose(self);
    // The portal closes when its owner is flagged closed or when its own time is up. An end time
    // of 0 means it has none and waits for the flag.
    if ((owner && (owner->current.effect_flags & EF_PORTAL_CLOSED)) || (PortalEnd(self) && now > PortalEnd(self))) {
        PortalClose(self) = now + 2000;
        return 1;
    }
    vec3_t right, up;
    AngleVectors(self->r.angles, nullptr, right, up);
    for (int i = 0, n = GetScaledCount(20); i < n; i++) {
        vec3_t p;
        // A random mix of the right and up vectors lies in the portal's plane. Brought to length 1
        // and then 50, it puts each spark on a ring of radius 50.
        VectorScale(right, flrand(-1, 1), p);
        VectorMA(p, flrand(-1, 1), up, p);
        // Both draws can come out zero, and such a vector has no direction to normalize, so
        // straight up takes its place.
        if (VectorCompare(p, vec3_origin))
            VectorSet(p, 0, 0, 1);
        VectorNormalize(p);
        VectorScale(p, 50, p);
        const byte         white[4] = {255, 255, 255, byte(irand(2, 128))};
        client_particle_s *s = ClientParticle_new(uint32_t(RandomSparkTypes[irand(0, 8)]) | PFL_ADDITIVE, white, 3000);
        if (!s)
            break;
        VectorCopy(p, s->origin);
        // The speed is a small part of the offset from the centre, so sparks drift outwards at
        // about 3 to 6 units a second.
        VectorScale(p, flrand(0.0625f, 0.125f), s->velocity);
        VectorSet(s->acceleration, 0, 0, flrand(2, 5));
        s->scale = flrand(1, 3);
        s->d_scale = -0.2f;
        s->d_alpha = float(irand(320, 480));
        AddParticleToList(self, s);
    }
    const float *centre = owner ? owner->current.origin : self->r.origin;
    // The counter starts at 2, so the first pass makes a ripple. It then goes from 0 to 1 to 2,
    // which gives a ripple on every third pass.
    if (PortalCounter(self) >= 2) {
        PortalCounter(self) = 0;
        client_entity_s *ripple = ClientEntity_new(49, 0, centre, self->direction, 4000);
        if (!ripple)
            return 1;
        ripple->r.scale = 0.1f;
        ripple->d_scale = 1.0f;
        ripple->r.model = &ripple_model;
        ripple->r.flags |= RF_SPRITE_ORIENTED | RF_BLEND_ADD | RF_BLEND_EXTRA | RF_ALPHA_FROM_LIGHT;
        ripple->alpha = 0.6f;
        ripple->d_alpha = -0.3f;
        AddEffect(owner, ripple);
    } else {
        PortalCounter(self)++;
    }
    if (fxcv.detail->value > 2)
        for (int i = 0, n = GetScaledCount(16); i < n; i++) {
            client_entity_s *s = ClientEntity_new(132, 0, centre, nullptr, 600);
            if (!s)
                break;
            s->r.root_joint = SPRITE_LINE;
            s->r.model = &patball_model;
            s->r.flags |= ADD_FLAGS;
            s->r.color[0] = byte(irand(128, 255)), s->r.color[1] = byte(irand(128, 255));
            s->r.color[2] = byte(irand(236, 255)), s->r.color[3] = byte(irand(80, 192));
            s->r.scale = flrand(1, 2.5f);
            s->alpha = flrand(0.75f, 1);
            s->d_alpha = -2;
            s->d_scale = -1;
            vec3_t r;
            // One scattered direction sets both the streak's length and its movement, so it flies
            // roughly along its own line. The length is drawn separately for each axis, which
            // bends that line a little.
            VectorRandomCopy(self->direction, r, 1.25f);
            VectorCopy(centre, s->r.prev_origin);
            s->r.end_x = centre[0] + r[0] * float(irand(16, 48));
            s->r.prev_weight = centre[1] + r[1] * float(irand(16, 48));
            s->r.end_z = centre[2] + r[2] * float(irand(16, 48));
            VectorScale(r, float(irand(25, 100)), s->velocity);
            s->acceleration[0] = s->velocity[0] * 0.1f;
            s->acceleration[1] = s->velocity[1] * 0.1f;
            AddEffect(nullptr, s);
        }
    return 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Fireballs, shared with the phoenix's explosion

int FXPhoenixExplosionBallThink(client_entity_s *self, clentity_s *)
{
    const int now = CL().time;
    // A ball lives for 750 ms at most, measured from its start time. Whoever makes one must set
    // both BallStart and BallLast, or the age and the first turn would be counted from clock zero.
    if (now - BallStart(self) > 750)
        return 0;
    const float dt = float(now - BallLast(self)) * 0.001f;
    // velocity2 holds turning rates in radians per second. The makers draw them between minus and
    // plus pi, so a ball turns at most half a round each second about each axis.
    self->r.angles[YAW] += dt * self->velocity2[YAW];
    self->r.angles[PITCH] += dt * self->velocity2[PITCH];
    BallLast(self) = now;
    // The light falls by 5 on each pass whatever the time between passes, so the barrel's 150 is
    // gone after 30 passes.
    if (self->dlight && self->dlight->intensity > 0)
        self->dlight->intensity -= 5.0f;
    return 1;
}

// Returns the ball without adding it, so the caller can still set its speed, size and rates and
// must then call AddEffect. Returns null when no entity is free. The model slot is filled by
// PreCacheObjects.
client_entity_s *CreatePhoenixSmallExplosion(const vec3_t origin)
{
    client_entity_s *e = ClientEntity_new(41, FXF_TO_ALL, origin, nullptr, 17);
    if (!e)
        return nullptr;
    e->alpha = 1.0f;
    e->r.scale = 1.0f;
    e->radius = 128;
    e->r.model = &fireball_inner;
    e->r.flags |= ADD_FLAGS;
    BallStart(e) = BallLast(e) = CL().time;
    e->velocity2[PITCH] = flrand(-3.1415927f, 3.1415927f);
    e->velocity2[YAW] = flrand(-3.1415927f, 3.1415927f);
    e->update = FXPhoenixExplosionBallThink;  // no light, so the same think
    return e;
}

// ---------------------------------------------------------------------------
// Shared with debris and the client physics

void GenericSparks(clentity_s *owner, int type, int flags, vec3_t origin, const vec3_t dir)
{
    // The bit is cleared on the way because FireSparks reads it differently, as a request for
    // larger, slowly rising embers.
    if (flags & FXF_OPTION2) {
        FireSparks(owner, type, flags & ~FXF_OPTION2, origin, dir);
        return;
    }
    // The same count drives both loops, so type 142 makes 8 sparks and 8 streaks, 16 entities in
    // all, and the plain case 4 to 8.
    const int n = type == 142 ? 8 : (flags & FXF_OPTION1) ? 5 : irand(2, 4);
    for (int i = 0; i < n; i++) {
        client_entity_s *s = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 1000);
        if (!s)
            break;
        s->r.model = &spark_model;
        s->r.flags |= ADD_FLAGS;
        VectorRandomCopy(dir, s->velocity, 0.5f);
        VectorScale(s->velocity, float(irand(100, 125)), s->velocity);
        s->acceleration[2] = flrand(-200, -100);
        s->r.scale = type == 142 ? 0.5f : 0.25f;
        s->d_scale = flrand(-0.25f, -0.75f);
        FX_Colour(0xffffffff, s->color);
        AddEffect(nullptr, s);
    }
    for (int i = 0; i < n; i++) {
        client_entity_s *s = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 1000);
        if (!s)
            break;
        s->r.root_joint = SPRITE_LINE;
        s->r.model = &streak_model;
        s->r.tile_count = 1.0f;
        s->alpha = 1.0f;
        s->r.flags |= ADD_FLAGS | RF_LIGHT_FULL;
        s->r.scale = flrand(0.5f, 1);
        vec3_t r;
        VectorRandomCopy(dir, r, 0.5f);
        VectorScale(r, float(irand(100, 125)), s->velocity);
        // The streak begins with one end at the impact point and the other 8 to 16 lengths along
        // its own direction, which is also the direction it flies in.
        s->r.end_x = origin[0], s->r.prev_weight = origin[1], s->r.end_z = origin[2];
        VectorMA(origin, float(irand(8, 16)), r, s->r.prev_origin);
        s->d_alpha = flrand(-2, -4);
        s->d_scale = flrand(-2, -4);
        AddEffect(nullptr, s);
    }
    // Moves the light 8 units back against the direction. This writes to the caller's vector,
    // which is why the origin isn't const here and callers pass a copy.
    VectorMA(origin, -8, dir, origin);
    client_entity_s *light = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | CEF_NO_MOTION, origin, nullptr,
                                              800);
    if (!light)
        return;
    FX_Colour(0xffffffff, light->color);
    light->dlight = CE_DLight_new(light->color, 80, -35);
    AddEffect(nullptr, light);
}

void FireSparks(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t dir)
{
    // With an owner, this option sets up a hidden spawner that follows it instead of throwing
    // sparks now. The bit is taken out of the stored flags, so the spawner's own calls make sparks
    // and not more spawners.
    if (owner && (flags & FXF_OPTION3)) {
        client_entity_s *e = ClientEntity_new(type, (uint32_t(flags) & ~uint32_t(FXF_OPTION3)) | CEF_NO_DRAW, origin,
                                              nullptr, 20);
        if (!e)
            return;
        // The spawner needs a step of 1 and a last position before its first pass. Without that
        // position its first sparks would be spread from the world's origin.
        StepCounter(e) = 1;
        VectorCopy(origin, e->velocity2);
        VectorCopy(dir, e->direction);
        int stored = flags & ~FXF_OPTION3;
        if (owner->current.effect_flags & EF_FLOATING_EMBERS)
            stored |= FXF_OPTION2;
        StoredFlags(e) = stored;
        e->update = FireSparkSpawnerUpdate;
        AddEffect(owner, e);
        return;
    }
    if (flags & FXF_OPTION1) {
        // One time in four the burn sound plays, otherwise one of the three lava drops.
        if (irand(0, 3) == 0)
            FX_PlaySound("misc/lavaburn.wav", origin, 1.0f, 1);
        else
            FX_PlayOneOf("ambient/lavadrop%c.wav", '1', '3', origin, 1.0f, 1);
    }
    // This entity is never drawn. It holds the particles, whose origins are offsets from it, and
    // may carry the light.
    client_entity_s *h = ClientEntity_new(type, uint32_t(flags) | CEF_ADDITIVE_PARTS | CEF_NO_DRAW | CEF_NO_MOTION,
                                          origin, nullptr, 2000);
    if (!h)
        return;
    FX_Colour(0xe5007fff, h->color);
    for (int i = 0, n = irand(7, 13); i < n; i++) {
        client_particle_s *p = ClientParticle_new(uint32_t(irand(58, 60)), h->color, 1000);
        if (!p)
            break;
        vec3_t r;
        VectorRandomCopy(dir, r, 0.5f);
        p->origin[2] = -8;
        if (flags & FXF_OPTION2) {
            p->scale = flrand(5, 10);
            VectorScale(r, 20, p->velocity);
            p->velocity[2] += 30;
            p->acceleration[2] = 2;
            p->d_scale = flrand(-10, -5);
            p->d_alpha = -10;
            p->duration = int(p->color[3]) * 1000 / 10;
        } else {
            p->scale = flrand(3, 5);
            VectorScale(r, 50, p->velocity);
            p->velocity[2] += 50;
            p->acceleration[2] = -200;
            p->d_scale = flrand(-2, -3);
            p->d_alpha = 0;
            // These sparks don't fade, so their life is the time they take to shrink to nothing: a
            // scale of 3 shrinking by 3 a second lasts 1000 ms, and 5 by 2 lasts 2500 ms.
            p->duration = int(p->scale * 1000 / -p->d_scale);
        }
        AddParticleToList(h, p);
    }
    if (flags & FXF_OPTION1) {
        // The entity's colour is reused for the light once the loop is done. Set any earlier, it
        // would be the colour handed to the particles.
        FX_Colour(0xff80ffff, h->color);
        h->dlight = CE_DLight_new(h->color, 80, -35);
    }
    AddEffect(nullptr, h);
}

// ---------------------------------------------------------------------------
// Spawners

void FXAnimate(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte   a = 0, scale = 0, skin = 0;
    vec3_t angles = {0, 0, 0};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &a, &scale, &skin, angles);
    // The low seven bits are the row and the top bit asks for animation, so 0x87 is row 7 animated
    // and 7 is the same prop standing still.
    const int row = a & 0x7f;
    if (row >= int(std::size(FXAnimModel))) {
        FX_DevPrintf("FXAnimate: row %d out of range\n", row);
        return;
    }
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 100);
    if (!e)
        return;
    VectorScale(angles, 0.017453292f, e->r.angles);
    const animrow_s &r = FXAnimModel[row];
    e->r.model = r.model ? &FXAnimModel[row].slot : nullptr;
    // The scale travels in steps of 0.02, so a byte of 50 is full size and 255 is 5.1.
    e->r.scale = float(scale) * 0.02f;
    e->r.skin_index = skin;
    e->alpha = r.alpha;
    e->radius = r.radius;
    FrameCount(e) = r.frames;
    e->r.frame = r.first;
    if (a & 0x80) {
        e->update = row == 7 ? FXAnimatePauseThink : FXAnimateThink;
        // A random first wait keeps props that appear together from moving in step.
        e->next_think_time = CL().time + irand(40, 1600);
    } else {
        e->update = KeepSelfAI;
        e->update_period = 1000;
    }
    AddEffect(owner, e);
}

// Sets up a hidden emitter that FXSoundThink then runs. The stream's bytes become a volume from 0
// to 1 and a wait in milliseconds: 4 is stored as 4000, which plays every 2 to 6 seconds.
void FXSound(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte t = 0, attenuation = 0, volume = 0, wait = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &t, &attenuation, &volume, &wait);
    client_entity_s *e = ClientEntity_new(type,
                                          (uint32_t(flags) & ~uint32_t(FXF_AT_OWNER)) | CEF_NO_DRAW | CEF_NO_MOTION,
                                          origin, nullptr, 20);
    if (!e)
        return;
    AmbientType(e) = t;
    SetWordF(e, AMBIENT_ATTENUATION, attenuation);
    SetWordF(e, AMBIENT_VOLUME, float(volume) / 255.0f);
    SetWordF(e, AMBIENT_WAIT, float(wait) * 1000.0f);
    VectorCopy(origin, e->origin);
    e->update = FXSoundThink;
    AddEffect(owner, e);
}

void FXGenericSparks(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    // The direction starts as straight up, and the origin is copied because GenericSparks changes
    // the vector it gets.
    vec3_t dir = {0, 0, 1}, at;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, dir);
    VectorCopy(origin, at);
    GenericSparks(owner, type, flags, at, dir);
}

void FXMagicPortal(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t angles = {0, 0, 0}, forward;
    byte   ignored = 0, life = 0;
    // The byte named ignored still has to be read, because the life byte comes after it in the
    // stream.
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, angles, &ignored, &life);
    AngleVectors(angles, forward, nullptr, nullptr);
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW, origin, forward, 110);
    if (!e)
        return;
    // The streaks leave against the forward vector, so the direction is reversed here.
    VectorScale(forward, -1, e->direction);
    e->radius = 1000;
    VectorCopy(angles, e->r.angles);
    PortalCounter(e) = 2;
    e->flags |= CEF_PULSE_ALPHA;
    // A life of 5 ends the portal 5 seconds from now, while 0 is stored as 0 and leaves it open
    // until its owner is flagged closed.
    PortalEnd(e) = life ? CL().time + life * 1000 : 0;
    e->update = FXMagicPortalThink;
    AddEffect(owner, e);
}

void FXBarrelExplode(clentity_s *, int type, int flags, const vec3_t origin)
{
    // Each row is one small ball's growth and fade rate. Faster growth goes with a faster fade, so
    // the three don't move alike.
    const float rates[3][2] = {{3.0f, -1.5f}, {4.0f, -2.0f}, {5.0f, -2.5f}};
    for (const auto &r : rates) {
        client_entity_s *small = CreatePhoenixSmallExplosion(origin);
        if (!small)
            break;
        VectorSet(small->velocity, flrand(-80, 80), flrand(-80, 80), flrand(-80, 80));
        small->r.scale = 0.1f;
        small->d_scale = r[0];
        small->d_alpha = r[1];
        AddEffect(nullptr, small);
    }
    client_entity_s *ball = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 17);
    if (!ball)
        return;
    ball->alpha = 0.1f;
    ball->r.scale = 0.1f;
    ball->d_alpha = 3.0f;
    ball->d_scale = 5.0f;
    ball->radius = 128;
    ball->r.model = &fireball_outer;
    ball->r.flags |= ADD_FLAGS;
    ball->flags |= CEF_PULSE_ALPHA | CEF_ADDITIVE_PARTS;
    BallStart(ball) = BallLast(ball) = CL().time;
    ball->velocity2[PITCH] = flrand(-3.1415927f, 3.1415927f);
    ball->velocity2[YAW] = flrand(-3.1415927f, 3.1415927f);
    byte yellow[4];
    FX_Colour(0xff00ffff, yellow);
    // The light has no falling rate of its own because the ball's think function takes its
    // intensity down.
    ball->dlight = CE_DLight_new(yellow, 150, 0);
    ball->update = FXPhoenixExplosionBallThink;
    for (int i = 0; i < 16; i++) {
        client_particle_s *p = ClientParticle_new(uint32_t(irand(28, 30)), yellow, 1000);
        if (!p)
            break;
        VectorSet(p->velocity, flrand(-80, 80), flrand(-80, 80), flrand(-80, 80) + 80);
        p->acceleration[2] = -320;
        p->scale = 14;
        p->d_scale = flrand(-20, -10);
        p->d_alpha = flrand(-400, -320);
        // The life depends on the fade rate: -400 gives 1275 ms and -320 gives 1593 ms.
        p->duration = int(510000 / -p->d_alpha);
        AddParticleToList(ball, p);
    }
    AddEffect(nullptr, ball);

    client_entity_s *flash = ClientEntity_new(-1, uint32_t(flags), origin, nullptr, 250);
    // The sound is started last, so it isn't played if the flash, or the ball before it, could not
    // be made.
    if (!flash)
        return;
    flash->radius = 128;
    flash->r.scale = 2;
    flash->d_alpha = -4;
    flash->d_scale = -4;
    flash->r.model = &flash_model;
    flash->r.flags |= ADD_FLAGS;
    flash->r.frame = 1;
    AddEffect(nullptr, flash);
    FX_PlaySound("weapons/PhoenixHit.wav", origin, 1.0f, 1);
}

// Rows with no model get a null slot, so the loader is never asked for a null name.
void PreCacheFXAnimate()
{
    for (animrow_s &r : FXAnimModel)
        r.slot = r.model ? FX_Model(r.model) : nullptr;
}
void PreCacheSparks()
{
    streak_model = FX_Model("sprites/fx/bluestreak.sp2");
    fire_model = FX_Model("sprites/fx/fire.sp2");
    spark_model = FX_Model("sprites/fx/spark.sp2");
}
void PreCachePortal()
{
    ripple_model = FX_Model("sprites/fx/ripple_add.sp2");
    portal_model = FX_Model("sprites/fx/portal1.sp2");
    patball_model = FX_Model("sprites/spells/patball.sp2");
}
// The outer shell is for the barrel's large ball and the inner one for the small balls, which the
// phoenix's explosion shares, so both effects depend on this having run.
void PreCacheObjects()
{
    fireball_outer = FX_Model("models/fx/explosion/outer/tris.fm");
    fireball_inner = FX_Model("models/fx/explosion/inner/tris.fm");
    flash_model = FX_Model("sprites/fx/halo.sp2");
}
