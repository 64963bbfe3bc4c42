// The ssithras' sub-effects of the creature dispatcher: the burst of a
// mutant's exploding arrow (puffs, pale streaks and rubble under a yellow
// light) or the sparks of a small one, the glowing line of an arrow in
// flight that burns out once its arrow sticks, and the streaks that gather
// into a point before a crouching ssithra's heavy shot.
#include "fx_meffects.h"

namespace {

// Three entry points at the end turn a place, a vector and option flags into short-lived client
// entities, each filled in and then handed to AddEffect. Explode leaves behind an unseen entity
// whose think throws out pieces round after round, while Charge makes all its streaks in one call.
// Arrow ties a single line entity to its owner and splits the work: ArrowDrawTrail places and
// shapes the line for the view, ArrowCheckFuse watches the owner's effect flags. What must last
// between calls lives in effect_data, where word 0 is a deadline for burst and rubble but a
// counter for the arrow.
constexpr uint32_t    LINE_GLOW = RF_BLEND_EXTRA | RF_BLEND_ADD | RF_ALPHA | RF_LIGHT_FULL;
constexpr uint32_t    PUFF_GLOW = RF_BLEND_EXTRA | RF_BLEND_ADD | RF_LIGHT_FULL;
// The slots index MEffectsModels. PUFF_SLOT and RUBBLE_SLOT each open a pair, since the think adds
// 0 or 1: puffs use 26 or 27, rubble 29 or 30.
constexpr int         PUFF_SLOT = 26, STREAK_SLOT = 28, RUBBLE_SLOT = 29, BIG_PUFF_SLOT = 31;
constexpr uint32_t    FUSE_BITS = 0x480;  // the arrow's effects once it has stuck
constexpr const char *HIT_SOUND = "monsters/mssithra/hit.wav";
constexpr const char *TRAVEL_SOUND = "monsters/pssithra/guntravel.wav";

// Words of effect_data.
enum { DATA_UNTIL = 0, DATA_COUNT = 0, DATA_LENGTH = 1 };

// A pale blue-white of varying strength.
void StreakColour(byte out[4])
{
    // The first two bytes share one draw and so stay equal. The third lies between 236 and 255 and
    // the fourth between 80 and 192.
    out[0] = out[1] = byte(irand(128, 255));
    out[2] = byte(irand(108, 127) + 128);
    out[3] = byte(irand(16, 128) + 64);
}

client_entity_s *Puff(const vec3_t at, int slot, uint32_t flags, float d_scale, int offset)
{
    client_entity_s *p = ClientEntity_new(FX_M_EFFECTS, 0, at, nullptr, 1000);
    if (!p)
        return nullptr;
    p->r.scale = 0.1f;
    p->radius = 500;
    p->alpha = 0.75f;
    p->d_scale = d_scale;
    p->d_alpha = -2.5f;
    p->r.model = &MEffectsModels[slot];
    p->r.flags |= flags;
    // Only r.origin is scattered; the caller's point is left alone, so successive puffs spread
    // about one centre instead of drifting.
    for (int i = 0; i < 3; i++)
        p->r.origin[i] += float(irand(-offset, offset));
    AddEffect(nullptr, p);
    return p;
}

int rubble_spin(client_entity_s *self, clentity_s *)
{
    if (CL().time > self->effect_data[DATA_UNTIL])
        return 0;
    for (int i = 0; i < 3; i++)
        self->r.angles[i] += 0.1f;
    return 1;
}

// Runs every 20 ms until the deadline Explode set 250 ms ahead, so about a dozen rounds. Each
// round makes puffs and then, on an even chance, either streaks or rubble; the rubble needs a
// detail above 1, so at lower settings half the rounds give puffs alone.
int mssithra_explosion_think(client_entity_s *self, clentity_s *)
{
    if (CL().time > self->effect_data[DATA_UNTIL])
        return 0;
    Puff(self->origin, BIG_PUFF_SLOT, PUFF_GLOW, 4.0f, 8);
    for (int i = GetScaledCount(3); i > 0; i--)
        Puff(self->origin, PUFF_SLOT + irand(0, 1), RF_LIGHT_FULL, 2.0f, 16);
    if (irand(0, 1) == 0) {
        for (int i = GetScaledCount(2); i > 0; i--) {
            client_entity_s *s = ClientEntity_new(FX_M_EFFECTS, 0, self->r.origin, nullptr, 500);
            if (!s)
                break;
            s->r.model = &MEffectsModels[STREAK_SLOT];
            s->r.flags |= LINE_GLOW;
            StreakColour(s->r.color);
            s->r.scale = flrand(1, 2.5f);
            s->alpha = 1.0f;
            s->d_alpha = -1.0f;
            s->d_scale = -1.0f;
            VectorRandomCopy(self->direction, s->velocity, 1.25f);
            vec3_t start;
            // Here velocity is still the scattered direction of about unit size, so the line
            // begins 16 to 32 of its lengths out. Scaling it to a speed must come after this, or
            // the line would be far too long.
            VectorMA(self->r.origin, float(irand(16, 32)), s->velocity, start);
            MSetLine(s, start, self->r.origin);
            VectorScale(s->velocity, float(irand(50, 150)), s->velocity);
            AddEffect(nullptr, s);
        }
    } else if (fxcv.detail->value > 1.0f) {
        for (int i = GetScaledCount(2); i > 0; i--) {
            client_entity_s *r = ClientEntity_new(FX_M_EFFECTS, 0, self->r.origin, nullptr, 17);
            if (!r)
                break;
            r->r.model = &MEffectsModels[RUBBLE_SLOT + irand(0, 1)];
            r->r.flags |= RF_LIGHT_FULL;
            r->r.scale = flrand(0.5f, 1.5f);
            r->alpha = 1.0f;
            VectorRandomCopy(self->direction, r->velocity, 1.25f);
            VectorScale(r->velocity, float(irand(50, 100)), r->velocity);
            r->acceleration[2] = -256;
            r->update = rubble_spin;
            r->effect_data[DATA_UNTIL] = CL().time + 2000;
            AddEffect(nullptr, r);
        }
    }
    return 1;
}

// The arrow's line: from a little ahead of the arrow back along its flight,
// flickering once it has grown.
void ArrowDrawTrail(client_entity_s *self, clentity_s *owner)
{
    // The line is computed from r.origin, so the entity has to be brought to its owner's place
    // first.
    LinkedEntityUpdatePlacement(self, owner);
    const bool big = self->flags & FXF_OPTION1;
    intptr_t  &length = self->effect_data[DATA_LENGTH];
    vec3_t     start, end;
    VectorCopy(self->r.origin, start);
    // Length is zero or negative, which puts the end behind the arrow. The end is taken before
    // start moves 8 ahead, so a fully grown line measures 64 + 8 = 72.
    VectorMA(start, float(length), self->direction, end);
    VectorMA(start, 8, self->direction, start);
    VectorCopy(start, self->r.prev_origin);
    MSetLineEnd(self, end);
    if (self->r.scale > (big ? 8.0f : 4.0f))
        self->r.scale = self->r.end_scale = big ? flrand(8, 12) : flrand(4, 6);
    // The line grows from nothing to 64 behind the arrow: 16 calls at 4 a call for the big arrow,
    // 32 calls at 2 for the small one.
    if (length > -64)
        length -= big ? 4 : 2;
    if (big) {
        intptr_t &count = self->effect_data[DATA_COUNT];
        // Eleven calls count up and the twelfth plays the sound and resets, so the pace follows
        // the calls to this function and not the clock.
        if (count < 11) {
            count++;
        } else {
            count = 0;
            FX_PlaySound(TRAVEL_SOUND, self->r.origin, 0.5f, 1);
        }
    }
    self->alpha = flrand(0.5f, 1);
}

// Once its arrow has stuck the line bursts into sparks, goes out and smokes.
int ArrowCheckFuse(client_entity_s *self, clentity_s *owner)
{
    // Either of the two bits is enough. A missing owner counts as an arrow still in flight.
    if (!owner || !(owner->current.effect_flags & FUSE_BITS))
        return 1;
    if (!(self->flags & CEF_NO_DRAW)) {
        const vec3_t up = {0, 0, 1};
        FireSparks(nullptr, 9, 0, self->r.origin, up);
        // The flag also serves as a latch: the sparks fly once, and later calls go straight to the
        // smoke.
        self->flags |= CEF_NO_DRAW;
    }
    if (irand(0, 1) == 1)
        FXDarkSmoke(self->r.origin, flrand(0.2f, 0.5f), flrand(30, 50));
    return 1;
}

void Explode(const vec3_t origin, const vec3_t direction)
{
    // Nothing of this entity is drawn; it carries the light and the direction and deadline that
    // mssithra_explosion_think reads.
    client_entity_s *e = ClientEntity_new(FX_M_EFFECTS, CEF_NO_DRAW, origin, nullptr, 20);
    if (!e)
        return;
    const byte yellow[4] = {255, 255, 0, 255};
    for (int i = 0; i < 4; i++)
        e->r.color[i] = yellow[i];
    e->dlight = CE_DLight_new(yellow, 100, -50);
    e->effect_data[DATA_UNTIL] = CL().time + 250;
    VectorCopy(direction, e->direction);
    e->update = mssithra_explosion_think;
    AddEffect(nullptr, e);
    FX_PlaySound(HIT_SOUND, origin, 0.5f, 1);
}

void ExplodeSmall(const vec3_t origin)
{
    const vec3_t up = {0, 0, 1};
    FireSparks(nullptr, 9, 0, origin, up);
    FX_PlaySound(HIT_SOUND, origin, 0.5f, 1);
}

void Arrow(clentity_s *owner, const vec3_t velocity, bool big)
{
    // The owner is read without a test, so callers must pass one. The line starts from its current
    // origin.
    client_entity_s *e = ClientEntity_new(FX_M_EFFECTS, FXF_AT_OWNER, owner->current.origin, nullptr, 20);
    if (!e)
        return;
    e->r.scale = 1.0f;
    e->alpha = 1.0f;
    e->r.model = &MEffectsModels[STREAK_SLOT];
    e->r.flags |= LINE_GLOW;
    e->effect_data[DATA_COUNT] = 0;
    e->d_scale2 = e->d_scale = big ? 16.0f : 8.0f;
    if (big)
        e->flags |= FXF_OPTION1;
    VectorNormalize2(velocity, e->direction);
    vec3_t end;
    VectorMA(e->r.origin, -64, e->direction, end);
    MSetLine(e, e->r.origin, end);
    e->effect_data[DATA_LENGTH] = 0;
    e->update = ArrowCheckFuse;
    e->add_to_view = ArrowDrawTrail;
    AddEffect(owner, e);
}

void Charge(const vec3_t point)
{
    for (int i = GetScaledCount(6); i > 0; i--) {
        client_entity_s *s = ClientEntity_new(FX_M_EFFECTS, CEF_END_MOVES, point, nullptr, 500);
        if (!s)
            break;
        s->r.model = &MEffectsModels[STREAK_SLOT];
        s->r.flags |= LINE_GLOW;
        StreakColour(s->r.color);
        s->r.scale = flrand(4, 6);
        s->alpha = 0.1f;
        s->d_alpha = 0.25f;
        s->d_scale = 0;
        const vec3_t up = {0, 0, 1};
        VectorRandomCopy(up, s->velocity2, 1.5f);
        const float d = float(irand(24, 32));
        vec3_t      end;
        VectorMA(point, d, s->velocity2, end);
        MSetLine(s, point, end);
        // The far end starts d directions out and moves back at twice that per second, so it
        // reaches the point as the 500 ms run out: with d = 24, 48 a second for half a second
        // covers 24. Velocity is cleared to hold the near end still.
        VectorScale(s->velocity2, -2 * d, s->velocity2);
        VectorClear(s->velocity);
        AddEffect(nullptr, s);
    }
    client_entity_s *light = ClientEntity_new(FX_M_EFFECTS, 0, point, nullptr, 500);
    if (!light)
        return;
    byte c[4];
    StreakColour(c);
    for (int i = 0; i < 4; i++)
        light->r.color[i] = c[i];
    light->dlight = CE_DLight_new(c, 200, -25);
    AddEffect(nullptr, light);
}

}  // namespace

// FXF_OPTION1 picks the small burst here, yet the big arrow in FXMSsithraArrowSub. The small burst
// ignores the vector.
void FXMSsithraExplodeSub(clentity_s *, int, int flags, const vec3_t origin, const vec3_t vec)
{
    if (flags & FXF_OPTION1)
        ExplodeSmall(origin);
    else
        Explode(origin, vec);
}

void FXMSsithraArrowSub(clentity_s *owner, int, int flags, const vec3_t, const vec3_t vec)
{
    Arrow(owner, vec, flags & FXF_OPTION1);
}

// The vector carries the gathering point itself, not a direction; the origin goes unused.
void FXMSsithraArrowChargeSub(clentity_s *, int, int, const vec3_t, const vec3_t vec) { Charge(vec); }
