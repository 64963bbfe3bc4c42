// The high priestess's spells and her staff. One effect carries every spell,
// a sub-type byte choosing it (the mork's homing shots burst with sub-type 5
// too); the staff trail puffs light at a reference point of its bearer. The
// byte and the bearer's number come from the server: a byte without a
// recipe is reported and makes nothing, a sub-type that follows its owner is
// never run without one, and a trail whose bearer is gone ends.
#include "fx_hpmissile.h"
#include "fx_meffects.h"
#include "qcommon/references.h"

#include <cmath>

namespace {

constexpr uint32_t GLOW_LIT = RF_BLEND_EXTRA | RF_BLEND_ADD | RF_ALPHA | RF_LIGHT_FULL;  // 0xc028
constexpr uint32_t FADE = RF_BLEND_EXTRA | RF_ALPHA;                                     // 0x8020

const byte white[4] = {255, 255, 255, 255};
const byte blue_light[4] = {0, 0, 255, 255};
const byte bug_yellow[4] = {229, 250, 88, 255};
const byte grey[4] = {153, 153, 153, 255};

// Slot 5 is the bug missile's body, which has no picture and is never drawn.
constexpr int         NUM_HP_MODELS = 11;
constexpr const char *HPMissileModelNames[NUM_HP_MODELS] = {
    "sprites/fx/hpproj1_1.sp2",
    "sprites/fx/hpproj1_2.sp2",
    "sprites/fx/segment_trail.sp2",
    "sprites/fx/hp_halo.sp2",
    "sprites/lens/halo1.sp2",
    nullptr,
    "sprites/fx/segment_trail_y.sp2",
    "sprites/fx/segment_trail_wt.sp2",
    "models/debris/stone/schunk1/tris.fm",
    "models/debris/stone/schunk2/tris.fm",
    "sprites/fx/hp_lightning.sp2",
};
// Slot 5 is left out because its name is null and there is nothing to load for it.
constexpr int PrecacheOrder[] = {0, 1, 2, 6, 7, 3, 4, 8, 9, 10};
model_s      *HPMissileModels[NUM_HP_MODELS];
model_s      *HPStaffModel;

intptr_t &EndTime(client_entity_s *e) { return e->effect_data[0]; }
intptr_t &Flashed(client_entity_s *e) { return e->effect_data[1]; }

void FlashWhite()
{
    if (fxi.Activate_Screen_Flash)
        fxi.Activate_Screen_Flash(int(0xffffffffu));
}

// ---------------------------------------------------------------------------
// Trails: a maker on the missile lays a fading segment from where it was.

int ShrinkBy(client_entity_s *self, float step)
{
    // Tested before the scale is lowered, so a segment is kept for one more update after it
    // reaches 0. At 0.25 a step the scale goes 1, 0.75, 0.5, 0.25, 0 and the fifth update ends it.
    if (self->alpha < 0.1f || self->r.scale <= 0)
        return 0;
    self->r.scale -= step;
    return 1;
}
// An update takes no step argument, so each shrink rate has a function of its own: 0.1 for the
// homing missile, 0.15 for the thin one, 0.25 for the bugs.
int FXHPShrinkUpdate10(client_entity_s *self, clentity_s *) { return ShrinkBy(self, 0.1f); }
int FXHPShrinkUpdate15(client_entity_s *self, clentity_s *) { return ShrinkBy(self, 0.15f); }
int FXHPShrinkUpdate25(client_entity_s *self, clentity_s *) { return ShrinkBy(self, 0.25f); }

// Joins the owner's last recorded place, kept in aux_a, to where it is now, and leaves that
// segment behind with no owner. The owner is read without a test, so the sub-types that use this
// must have one. If no entity can be made, aux_a is not moved and the next segment spans the gap.
void LaySegment(client_entity_s *self, clentity_s *owner, int slot, float d_alpha, ce_update_t shrink)
{
    const float     *p = owner->lerp_origin;
    client_entity_s *s = ClientEntity_new(FX_HP_MISSILE, FXF_FREE_MOVE, p, nullptr, 17);
    if (!s)
        return;
    s->radius = 500;
    s->r.tile_count = 1.0f;
    s->alpha = 1.0f;
    s->r.scale = 1.0f;
    s->r.flags |= FADE;
    s->r.model = &HPMissileModels[slot];
    MSetLine(s, self->aux_a, p);
    s->d_alpha = d_alpha;
    s->d_scale = 0;
    s->update = shrink;
    AddEffect(nullptr, s);
    VectorCopy(p, self->aux_a);
}

int FXHPTrailUpdate(client_entity_s *self, clentity_s *owner)
{
    LaySegment(self, owner, 2, -2.5f, FXHPShrinkUpdate10);
    // The maker is also the glowing core, and a new size at each update makes it flicker.
    self->r.scale = flrand(0.35f, 0.65f);
    return 1;
}

int FXHPTrailUpdate2(client_entity_s *self, clentity_s *owner)
{
    LaySegment(self, owner, 2, -4.0f, FXHPShrinkUpdate15);
    self->r.scale = flrand(0.35f, 0.55f);
    return 1;
}

int FXHPBugTrailUpdate(client_entity_s *self, clentity_s *owner)
{
    LaySegment(self, owner, 6, -2.0f, FXHPShrinkUpdate25);
    return 1;
}

// Places the core on its owner and then makes prev_origin equal to the new origin, so the two
// agree when it is drawn.
void FXHPMissileCorePlace(client_entity_s *self, clentity_s *owner)
{
    LinkedEntityUpdatePlacement(self, owner);
    VectorCopy(self->r.origin, self->r.prev_origin);
}

// Sub-types 0 and 1: a warp flash, then a blue-lit core trailing its owner.
void FXHPHoming(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t up, int sub)
{
    FXHPMissileCreateWarp(owner, type, flags, origin);
    client_entity_s *core = ClientEntity_new(type, FXF_FREE_MOVE | FXF_AT_OWNER, origin, nullptr, 20);
    if (!core)
        return;
    VectorCopy(up, core->up);
    core->dlight = CE_DLight_new(blue_light, 150, 0);
    core->radius = 500;
    core->r.scale = sub == FX_HP_HOMING ? 0.5f : 0.45f;
    core->r.model = &HPMissileModels[3];
    memcpy(core->r.color, grey, 4);
    core->r.flags |= GLOW_LIT;
    core->add_to_view = FXHPMissileCorePlace;
    // Where the first segment starts. The plain missile begins at the effect's origin, so its
    // trail reaches back to there; the thin one begins at its owner's place, so its first segment
    // has no length.
    VectorCopy(sub == FX_HP_HOMING ? origin : owner->lerp_origin, core->aux_a);
    core->update = sub == FX_HP_HOMING ? FXHPTrailUpdate : FXHPTrailUpdate2;
    AddEffect(owner, core);
    core->update(core, owner);
}

void FXHPHomingSmall(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t v)
{
    FXHPHoming(owner, type, flags, origin, v, FX_HP_HOMING);
}

void FXHPHomingThin(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t v)
{
    FXHPHoming(owner, type, flags, origin, v, FX_HP_HOMING_THIN);
}

// Draws size and opacity afresh at each update, so the glow shimmers instead of fading. It returns
// 1 every time and so does not end itself.
int FXHPBugGlowUpdate(client_entity_s *self, clentity_s *)
{
    self->r.scale = flrand(0.2f, 0.4f);
    self->alpha = flrand(0.3f, 0.5f);
    return 1;
}

// Sub-type 2: an unseen body with a yellow-green light and trail, and a glow.
void FXHPBugs(clentity_s *owner, int type, int, const vec3_t origin, const vec3_t direction)
{
    client_entity_s *body = ClientEntity_new(type, FXF_FREE_MOVE | FXF_AT_OWNER, origin, nullptr, 20);
    if (!body)
        return;
    body->update = FXHPBugTrailUpdate;
    body->dlight = CE_DLight_new(bug_yellow, 50, 0);
    body->radius = 500;
    body->r.model = &HPMissileModels[5];
    vec3_t dir;
    VectorCopy(direction, dir);
    VectorNormalize(dir);
    AnglesFromDir(dir, body->r.angles);
    body->r.angles[PITCH] -= 1.5707964f;
    memcpy(body->r.color, grey, 4);
    body->r.scale = flrand(0.3f, 0.4f);
    body->add_to_view = LinkedEntityUpdatePlacement;
    // Starts the trail at the owner; the update called below reads aux_a for the start of its
    // first segment, so this must come first.
    VectorCopy(owner->lerp_origin, body->aux_a);
    AddEffect(owner, body);
    body->update(body, owner);

    client_entity_s *glow = ClientEntity_new(type, FXF_FREE_MOVE | FXF_AT_OWNER, origin, nullptr, 20);
    if (!glow)
        return;
    glow->radius = 500;
    glow->alpha = 0.5f;
    glow->update = FXHPBugGlowUpdate;
    glow->r.model = &HPMissileModels[4];
    memcpy(glow->r.color, bug_yellow, 4);
    glow->r.flags |= GLOW_LIT;
    glow->r.scale = flrand(0.3f, 0.4f);
    glow->add_to_view = LinkedEntityUpdatePlacement;
    VectorCopy(origin, glow->aux_a);
    AddEffect(owner, glow);
    glow->update(glow, owner);
}

// ---------------------------------------------------------------------------
// The zap: rays at the hand, and bolts of lightning bent on their way.

void FXHPRays(clentity_s *, int type, int, const vec3_t origin, const vec3_t)
{
    for (int i = 0, n = irand(5, 8); i < n; i++) {
        client_entity_s *ray = ClientEntity_new(type, FXF_FREE_MOVE, origin, nullptr, 2000);
        if (!ray)
            break;
        ray->radius = 500;
        ray->r.tile_count = 1.0f;
        ray->r.flags |= GLOW_LIT;
        ray->r.model = &HPMissileModels[7];
        ray->alpha = 1.0f;
        ray->r.scale = 1.0f;
        // The same draw is used twice: AngleVectors takes degrees to find the far end, while the
        // render entity's angles are radians.
        const vec3_t degrees = {float(irand(0, 720)), float(irand(0, 720)), float(irand(0, 720))};
        VectorScale(degrees, float(M_PI / 180), ray->r.angles);
        vec3_t forward, end;
        AngleVectors(degrees, forward, nullptr, nullptr);
        VectorMA(origin, 512, forward, end);
        MSetLine(ray, origin, end);
        ray->d_alpha = -2.0f;
        ray->d_scale = 0;
        AddEffect(nullptr, ray);
    }
}

// Each bolt's segments bend toward the target as they go, the last one
// ending on it.
void FXHPLightning(clentity_s *, int type, int, const vec3_t origin, const vec3_t target)
{
    for (int bolt = 0, bolts = irand(2, 3); bolt < bolts; bolt++) {
        const int k = irand(3, 6);
        vec3_t    to, angles, aim, s;
        VectorSubtract(target, origin, to);
        VectorNormalize(to);
        vectoangles(to, angles);
        // Each bolt sets out up to 35 degrees off the true line in pitch and in yaw, so the two or
        // three bolts part at the hand and meet at the target.
        angles[PITCH] = -angles[PITCH] + float(irand(-35, 35));  // as a view's pitch
        angles[YAW] += float(irand(-35, 35));
        AngleVectors(angles, aim, nullptr, nullptr);
        VectorCopy(origin, s);
        // Drawn once per bolt, so its segments fade together, in an eighth to a quarter of a
        // second.
        const float d_alpha = float(irand(-4, -8));

        for (int i = 1; i <= k; i++) {
            client_entity_s *seg = ClientEntity_new(type, FXF_FREE_MOVE, origin, nullptr, 2000);
            if (!seg)
                break;
            seg->radius = 500;
            seg->alpha = 1.0f;
            seg->r.scale = 1.0f;
            seg->r.flags |= GLOW_LIT;
            seg->r.model = &HPMissileModels[10];
            VectorCopy(target, seg->r.origin);
            // The last segment ignores aim and runs straight to the target, give or take 4 units
            // of height, so a full bolt arrives there however far it bent.
            if (i == k) {
                vec3_t end;
                VectorCopy(target, end);
                end[2] += float(irand(-4, 4));
                MSetLine(seg, s, end);
            } else {
                vec3_t d, end;
                VectorSubtract(target, s, d);
                // Splits what is left of the way evenly among the segments still to come: 400
                // units with four to go gives 100. The same call turns d into a unit vector for
                // the blend below.
                const float l = VectorNormalize(d) / float(k - i + 1);
                // The old aim is weighed against the unit vector to the target: at k = 5 it counts
                // 0.5 to 1, at k = 3 about 0.83, so a bolt of few segments turns less at each
                // bend.
                VectorScale(aim, 2.5f / float(k), aim);
                VectorAdd(aim, d, aim);
                VectorNormalize(aim);
                // One tile per 128 units, rounded up, so a segment of 100 has one and a segment of
                // 200 has two.
                seg->r.tile_count = std::ceil(l / 128);
                VectorMA(s, l, aim, end);
                MSetLine(seg, s, end);
                VectorCopy(end, s);
            }
            seg->d_alpha = d_alpha;
            seg->d_scale = 0;
            AddEffect(nullptr, seg);
        }
    }
}

// ---------------------------------------------------------------------------
// Bursts at the owner: glowing pieces that fall and shrink.

void BurstHolder(int type, const vec3_t origin)
{
    AddEffect(nullptr, ClientEntity_new(type, CEF_NO_DRAW | FXF_FREE_MOVE, origin, nullptr, 2000));
}

// Throws its pieces from the owner's lerp_origin, while origin only places the unseen holder,
// which is why its table rows ask for an owner.
void FXHPMissileExplodeSub(clentity_s *owner, int type, int, const vec3_t origin, const vec3_t)
{
    BurstHolder(type, origin);
    const vec3_t ones = {1, 1, 1};
    for (int i = 0, n = GetScaledCount(irand(6, 8)); i < n; i++) {
        client_entity_s *p = ClientEntity_new(FX_HP_MISSILE, 0, owner->lerp_origin, nullptr, i == n - 1 ? 500 : 1500);
        if (!p)
            break;
        p->r.model = &HPMissileModels[3];
        p->r.scale = flrand(0.5f, 1);
        p->d_scale = flrand(-1, -1.5f);
        p->r.flags |= GLOW_LIT;
        p->r.frame = 0;
        VectorRandomCopy(ones, p->velocity, flrand(64, 128));
        VectorSet(p->acceleration, flrand(-100, -50), flrand(-100, -50), flrand(-100, -250));
        p->d_alpha = -0.2f;
        p->radius = 20;
        AddEffect(nullptr, p);
    }
}

// Works as FXHPMissileExplodeSub does, with twice as many pieces of another sprite, which are
// slower, shrink away in 0.25 to 0.5 s and are pulled to either side instead of one way.
void FXHPBugExplodeSub(clentity_s *owner, int type, int, const vec3_t origin, const vec3_t)
{
    BurstHolder(type, origin);
    const vec3_t ones = {1, 1, 1};
    for (int i = 0, n = GetScaledCount(irand(12, 16)); i < n; i++) {
        client_entity_s *p = ClientEntity_new(FX_HP_MISSILE, 0, owner->lerp_origin, nullptr, i == n - 1 ? 500 : 1500);
        if (!p)
            break;
        p->r.model = &HPMissileModels[0];
        p->r.scale = flrand(0.5f, 1);
        p->d_scale = -2.0f;
        p->r.flags |= GLOW_LIT;
        p->r.frame = 0;
        VectorRandomCopy(ones, p->velocity, flrand(16, 64));
        VectorSet(p->acceleration, flrand(-200, 200), flrand(-200, 200), flrand(-60, -100));
        p->d_alpha = -0.4f;
        p->radius = 20;
        AddEffect(nullptr, p);
    }
}

// ---------------------------------------------------------------------------
// The barrage's wind-ups: fountains of halos or glows, and the great flare.

struct fountain_s {
    int         slot;  // -1: the holder has no model
    const byte *light;
    float       intensity;
    int         lasts;  // ms
    const byte *puff_colour;
    int         puff_slot;
    float       puff_alpha, puff_scale, puff_d_scale;
};
// A halo puff grows from 0.1 at 4 a second and fades from 1 at -2.5, so it reaches about 1.7 in
// the 0.4 s that it shows. One puff each 20 ms makes about 200 in the 4 seconds.
constexpr fountain_s HaloFountain = {3, blue_light, 200, 4000, white, 3, 1.0f, 0.1f, 4.0f};
constexpr fountain_s GlowFountain = {-1, bug_yellow, 10, 2000, bug_yellow, 4, 0.5f, 0.25f, 2.0f};

// Gives off one drifting puff per update until the end time. A puff that cannot be made is skipped
// and the fountain goes on; only the time ends it.
int FountainUpdate(client_entity_s *self, const fountain_s &f)
{
    if (CL().time > EndTime(self))
        return 0;
    client_entity_s *puff = ClientEntity_new(FX_HP_MISSILE, FXF_FREE_MOVE, self->r.origin, nullptr, 1000);
    if (!puff)
        return 1;
    puff->radius = 500;
    puff->alpha = f.puff_alpha;
    puff->r.scale = f.puff_scale;
    puff->d_alpha = -2.5f;
    puff->d_scale = f.puff_d_scale;
    puff->r.flags |= GLOW_LIT;
    puff->r.model = &HPMissileModels[f.puff_slot];
    memcpy(puff->r.color, f.puff_colour, 4);
    VectorSet(puff->velocity, float(irand(-16, 16)), float(irand(-16, 16)), float(irand(-16, 16)));
    AddEffect(nullptr, puff);
    return 1;
}
int FXHPHaloSpawnerUpdate(client_entity_s *self, clentity_s *) { return FountainUpdate(self, HaloFountain); }
int FXHPGlowSpawnerUpdate(client_entity_s *self, clentity_s *) { return FountainUpdate(self, GlowFountain); }

// The recipe and the update must belong together: f sets the light and the duration here, while
// the update names the recipe again for its puffs.
void Fountain(int type, const vec3_t origin, const fountain_s &f, ce_update_t update)
{
    client_entity_s *h = ClientEntity_new(type, CEF_NO_DRAW | FXF_FREE_MOVE, origin, nullptr, 20);
    if (!h)
        return;
    h->radius = 500;
    if (f.slot >= 0)
        h->r.model = &HPMissileModels[f.slot];
    memcpy(h->r.color, white, 4);
    h->r.flags |= GLOW_LIT;
    h->dlight = CE_DLight_new(f.light, f.intensity, 0);
    EndTime(h) = CL().time + f.lasts;
    h->update = update;
    AddEffect(nullptr, h);
}

void FXHPHalos(clentity_s *, int type, int, const vec3_t origin, const vec3_t)
{
    Fountain(type, origin, HaloFountain, FXHPHaloSpawnerUpdate);
}

void FXHPGlows(clentity_s *, int type, int, const vec3_t origin, const vec3_t)
{
    Fountain(type, origin, GlowFountain, FXHPGlowSpawnerUpdate);
}

// Faded to nothing the view stops fading it, a hair above 0: without the
// byte's test its light would stay on for good.
int FXHPFlareFadeUpdate(client_entity_s *self, clentity_s *) { return self->r.scale > 0 && AlphaByte(self->alpha) > 0; }

// The flare swells to twice its size and half opacity, flickers there until
// its time is up, then shrinks and fades.
int FXHPFlareUpdate(client_entity_s *self, clentity_s *)
{
    // Past the end time the rates turn negative and FXHPFlareFadeUpdate takes over, so this
    // function does not run again for the flare. From an alpha of 0.5 at -1 the fade lasts about
    // half a second.
    if (CL().time > EndTime(self)) {
        self->d_scale = -2.0f;
        self->d_alpha = -1.0f;
        self->update = FXHPFlareFadeUpdate;
        return 1;
    }
    // A d_scale of exactly 0 marks the flickering stage. The flare grows from 0.1 at 2 a second
    // and passes 2.0 after about 0.95 s; the zero set then makes later updates pick random sizes
    // around 2.
    if (self->d_scale == 0)
        self->r.scale = flrand(1.75f, 2.25f);
    else if (self->r.scale >= 2.0f)
        self->d_scale = 0;
    // The opacity levels off by itself: from 0.1 at 0.5 a second it gets to 0.5 in about 0.8 s,
    // shortly before the growth ends.
    if (self->alpha > 0.5f) {
        self->alpha = 0.5f;
        self->d_alpha = 0;
    }
    return 1;
}

// Sets off a white screen, a quick flash that fades in a second while it swells to about 4, the
// lasting flare that carries the light, and a shake. An entity that cannot be made stops what
// follows it, so without the flash there is no flare and no shake.
void FXHPFlare(clentity_s *, int type, int, const vec3_t origin, const vec3_t)
{
    FlashWhite();
    client_entity_s *flash = ClientEntity_new(type, FXF_FREE_MOVE, origin, nullptr, 4000);
    if (!flash)
        return;
    flash->r.scale = 0.1f;
    flash->alpha = 1.0f;
    flash->d_alpha = -1.0f;
    flash->d_scale = 4.0f;
    flash->radius = 500;
    flash->r.flags |= GLOW_LIT;
    flash->r.model = &HPMissileModels[4];
    AddEffect(nullptr, flash);

    client_entity_s *flare = ClientEntity_new(type, FXF_FREE_MOVE, origin, nullptr, 20);
    if (!flare)
        return;
    flare->r.scale = 0.1f;
    flare->alpha = 0.1f;
    flare->d_alpha = 0.5f;
    flare->d_scale = 2.0f;
    flare->radius = 500;
    flare->r.flags |= GLOW_LIT;
    flare->r.model = &HPMissileModels[4];
    flare->dlight = CE_DLight_new(white, 250, 0);
    EndTime(flare) = CL().time + 4000;
    flare->update = FXHPFlareUpdate;
    AddEffect(nullptr, flare);

    if (fxi.Activate_Screen_Shake)
        fxi.Activate_Screen_Shake(4.0f, 5500.0f, float(CL().time), 7);
}

// ---------------------------------------------------------------------------
// The teleport's columns of light.

constexpr float COLUMN_FULL = 764;  // taller than this it stops throwing dust and flashes

// Throws specks and stones up from the foot of the column. The specks hang on the column, with
// origins relative to it, while the stones are separate effects placed in the world.
void ThrowDust(client_entity_s *self)
{
    for (int i = 0, n = GetScaledCount(8); i < n; i++) {
        client_particle_s *p = ClientParticle_new(0, white, 2500);
        if (!p)
            break;
        // A coin toss: one shared draw for all three channels gives a grey speck, and equal red
        // and green with no blue gives a dark yellow one.
        if (irand(0, 1)) {
            p->color[0] = p->color[1] = p->color[2] = byte(irand(32, 128));
        } else {
            p->color[0] = p->color[1] = byte(irand(0, 64));
            p->color[2] = 0;
        }
        p->color[3] = 255;
        VectorSet(p->origin, float(irand(-24, 24)), float(irand(-24, 24)), -36);
        p->scale = flrand(0.25f, 1);
        VectorSet(p->velocity, float(irand(-75, 75)), float(irand(-75, 75)), float(irand(400, 500)));
        p->d_alpha = -2.0f;
        AddParticleToList(self, p);
    }
    for (int i = 0, n = GetScaledCount(5); i < n; i++) {
        client_entity_s *rock = ClientEntity_new(FX_HP_MISSILE, FXF_FREE_MOVE, self->origin, nullptr, 1000);
        if (!rock)
            break;
        rock->r.model = &HPMissileModels[8 + irand(0, 1)];
        rock->r.scale = flrand(0.1f, 0.5f);
        const vec3_t offset = {float(irand(-32, 32)), float(irand(-32, 32)), -36};
        VectorAdd(self->r.origin, offset, rock->r.origin);
        VectorSet(rock->velocity, 0, 0, 1);
        VectorSet(rock->acceleration, float(irand(-150, 150)), float(irand(-150, 150)),
                  float(irand(300, int(600 - self->r.scale * 100))));
        rock->d_alpha = -0.25f;
        rock->radius = 500;
        AddEffect(nullptr, rock);
    }
}

// Raises the top by 32 each update while the bottom stays. The column starts 160 tall (32 above
// and 128 below), so 18 updates bring it to 736 with dust; the 19th makes it 768, past
// COLUMN_FULL, and from there it flashes once, fades and widens fast.
int FXHPTeleportUpdate(client_entity_s *self, clentity_s *)
{
    if (self->alpha <= 0)
        return 0;
    self->r.end_z += 32;
    if (self->r.end_z - self->r.prev_origin[2] <= COLUMN_FULL) {
        self->r.scale += 1.5f;
        ThrowDust(self);
        return 1;
    }
    if (!Flashed(self)) {
        FlashWhite();
        Flashed(self) = 1;
    }
    self->d_alpha = -1.0f;
    self->r.scale += 16;
    return 1;
}

// The arriving column starts at scale 1, so its first update takes it to -3 and the second ends
// it.
int FXHPTeleportEndUpdate(client_entity_s *self, clentity_s *)
{
    if (self->alpha <= 0 || self->r.scale <= 0)
        return 0;
    self->r.scale -= 4.0f;
    return 1;
}

// Shared by both columns: a line from 128 below the origin to top above it, which makes 160 units
// for the departing one and 640 for the arriving one. d_alpha is 0 for the departing one, as its
// update starts the fade later.
void Column(int type, const vec3_t origin, float top, float d_alpha, ce_update_t update)
{
    client_entity_s *c = ClientEntity_new(type, FXF_FREE_MOVE, origin, nullptr, 20);
    if (!c)
        return;
    c->r.tile_count = 1.0f;
    c->alpha = 1.0f;
    c->r.scale = 1.0f;
    c->r.flags |= GLOW_LIT;
    c->r.model = &HPMissileModels[7];
    const vec3_t bottom = {origin[0], origin[1], origin[2] - 128}, up = {origin[0], origin[1], origin[2] + top};
    MSetLine(c, bottom, up);
    c->dlight = CE_DLight_new(white, 250, 0);
    c->d_alpha = d_alpha;
    c->d_scale = 0;
    c->update = update;
    AddEffect(nullptr, c);
}

void FXHPTeleportOut(clentity_s *, int type, int, const vec3_t origin, const vec3_t)
{
    Column(type, origin, 32, 0, FXHPTeleportUpdate);
}

void FXHPTeleportIn(clentity_s *, int type, int, const vec3_t origin, const vec3_t)
{
    Column(type, origin, 512, -1.0f, FXHPTeleportEndUpdate);
}

// Gives its sub-type a spawner that does nothing, so that FXHPMissile does not report the byte as
// unknown.
void FXHPNothing(clentity_s *, int, int, const vec3_t, const vec3_t) {}

// ---------------------------------------------------------------------------
// The staff trail

clentity_s *Bearer(const client_entity_s *self) { return reinterpret_cast<clentity_s *>(self->extra); }

// Follows the entity kept in extra, not the owner argument, and lays one puff per update at the
// bearer's reference point 1.
int HPStaffTrailThink(client_entity_s *self, clentity_s *)
{
    clentity_s *bearer = Bearer(self);
    // The stored pointer can outlast the entity's use, so the valid flag is tested on each update;
    // once it is gone the trail ends.
    if (!bearer || !(bearer->flags & CENTF_VALID))
        return 0;
    // Points that are not ready skip this puff but keep the trail going, and the test has to come
    // before reference_info is read.
    if (!RefPointsValid(bearer))
        return 1;
    const auto &refs = *static_cast<const LERPedReferences_s *>(bearer->reference_info);
    matrix3_t   m;
    vec3_t      tip, at;
    Matrix3FromAngles(bearer->lerp_angles, m);
    // Turns the point from the bearer's own frame into the world's: rotate by its angles, then add
    // its position.
    Matrix3MultByVec3(m, refs.references[1].origin, tip);
    VectorAdd(bearer->lerp_origin, tip, at);
    at[2] -= 36;

    client_entity_s *puff = ClientEntity_new(FX_HP_STAFF, FXF_FREE_MOVE, at, nullptr, 2000);
    if (!puff)
        return 1;
    puff->r.scale = 0.75f;
    puff->alpha = 0.5f;
    puff->d_alpha = -2.0f;
    puff->d_scale = -2.0f;
    puff->radius = 500;
    puff->r.flags |= GLOW_LIT;
    puff->r.model = &HPStaffModel;
    AddEffect(nullptr, puff);
    return 1;
}

// Keeps the effect alive, with nothing shown, until PriestessFirstSeenInit swaps in the think.
int PriestessEffectStayAlive(client_entity_s *, clentity_s *) { return 1; }

// The bearer's reference points are asked for once its model is drawn.
void PriestessFirstSeenInit(client_entity_s *self, clentity_s *owner)
{
    self->ref_mask |= 0x3f;
    if (owner)
        EnableRefPoints(static_cast<LERPedReferences_s *>(owner->reference_info), self->ref_mask);
    // Clearing the hook makes this a one-time step, and swapping the update starts the puffs.
    self->add_to_view = nullptr;
    self->update = HPStaffTrailThink;
    self->update(self, owner);
}

}  // namespace

// ---------------------------------------------------------------------------
// The sub-type table: a byte no row names, or a null spawner, has no recipe.

// clang-format off
constexpr std::array<fx_kind_row_s, NUM_HP_MISSILE_EFFECTS> HPMissileSubtypes = FX_KindsById<NUM_HP_MISSILE_EFFECTS>({
    FX_Kind(FX_HP_HOMING, FXHPHomingSmall, FX_OWNER_PASSING, "homing missile"),
    FX_Kind(FX_HP_HOMING_THIN, FXHPHomingThin, FX_OWNER_PASSING, "thin homing missile"),
    FX_Kind(FX_HP_BUGS, FXHPBugs, FX_OWNER_PASSING, "bug missile"),
    FX_Kind(FX_HP_RAYS, FXHPRays, FX_OWNER_OPTIONAL, "light rays"),
    FX_Kind(FX_HP_LIGHTNING, FXHPLightning, FX_OWNER_OPTIONAL, "lightning bolts"),
    FX_Kind(FX_HP_MISSILE_EXPLODE, FXHPMissileExplodeSub, FX_OWNER_NEEDED, "missile explosion"),
    FX_Kind(FX_HP_ZAP_EXPLODE, FXHPMissileExplodeSub, FX_OWNER_NEEDED, "zap explosion"),
    FX_Kind(FX_HP_BUG_EXPLODE, FXHPBugExplodeSub, FX_OWNER_NEEDED, "bug explosion"),
    FX_Kind(FX_HP_HALOS, FXHPHalos, FX_OWNER_OPTIONAL, "halo fountain"),
    FX_Kind(FX_HP_HALOS2, FXHPHalos, FX_OWNER_OPTIONAL, "halo fountain"),
    FX_Kind(FX_HP_GLOWS, FXHPGlows, FX_OWNER_OPTIONAL, "glow fountain"),
    FX_Kind(FX_HP_FLARE, FXHPFlare, FX_OWNER_OPTIONAL, "great flare"),
    FX_Kind(FX_HP_NOTHING, FXHPNothing, FX_OWNER_OPTIONAL, "nothing"),
    FX_Kind(FX_HP_TELEPORT_OUT, FXHPTeleportOut, FX_OWNER_OPTIONAL, "teleport out"),
    FX_Kind(FX_HP_TELEPORT_IN, FXHPTeleportIn, FX_OWNER_OPTIONAL, "teleport in"),
});
// clang-format on

void PreCacheHPMissile()
{
    for (int slot : PrecacheOrder)
        HPMissileModels[slot] = FX_Model(HPMissileModelNames[slot]);
}

void PreCacheHPStaff() { HPStaffModel = FX_Model("sprites/fx/hpproj1_2.sp2"); }

// A small blue flash that swells and fades over two seconds.
void FXHPMissileCreateWarp(clentity_s *, int type, int flags, const vec3_t origin)
{
    client_entity_s *e = ClientEntity_new(type, FXF_FREE_MOVE, origin, nullptr, 2000);
    if (!e)
        return;
    e->radius = 500;
    e->r.scale = 0.1f;
    e->d_scale = 2.0f;
    e->d_alpha = -2.0f;
    e->r.model = &HPMissileModels[3];
    const byte colour[4] = {85, 85, 255, 255};
    memcpy(e->r.color, colour, 4);
    e->r.flags |= GLOW_LIT;
    AddEffect(nullptr, e);
}

void FXHPMissile(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    // What v means depends on the sub-type: the up vector for the homing missiles, a direction for
    // the bugs, the target point for the lightning. The others ignore it.
    vec3_t v = {0, 0, 0};
    byte   sub = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, v, &sub);
    // The range test must come first, since a byte can be as high as 255 and would index past the
    // table.
    if (sub >= NUM_HP_MISSILE_EFFECTS || !HPMissileSubtypes[sub].spawn) {
        fxi.Com_Printf("ERROR FXHPMissile: No available effect processor! (EFFECT ID %d)\n", sub);
        return;
    }
    FX_StartKind(clientEffectSpawners[type], sub, owner, flags, origin, v);
}

void FXHPStaff(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte  sub = 0;
    short bearer = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &sub, &bearer);
    clentity_s *carrier = FX_EntityByNumber(bearer);
    if (sub != 0 || !carrier)
        return;
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | CEF_ABSOLUTE_PARTS, origin, nullptr,
                                          17);
    if (!e)
        return;
    e->add_to_view = PriestessFirstSeenInit;
    e->update = PriestessEffectStayAlive;
    e->extra = reinterpret_cast<intptr_t>(carrier);
    AddEffect(owner, e);
    e->update(e, owner);
}
