// The staff: the trail behind the blade while it swings (a faint glow, blue
// glows or flames by power level), the staff forming and fading along its
// length, the puffs of a weapon change and the sparks of a powered strike.
// Everything follows the player's reference points, which the renderer
// fills; while they are stale the updates end and the spawners make nothing.
#include "fx_staff.h"
#include "fx_local.h"
#include "qcommon/references.h"

#include <cmath>
#include <cstring>

namespace {

// Hidden entities on the player's list do the work over time, and their updates lay short-lived
// sprite pieces. The swing trail compares the old and current reference points and fills the gap
// between them; forming and fading lay a row of pieces along the staff on each run, driven by a
// counter. Piece makes the sprites for these and for the weapon-change puffs, placing them in the
// player's own frame. The strike stands apart: it needs only an impact point and a direction, and
// its pieces have no owner. Per-entity state lives in general-purpose slots reached through small
// accessors, and the precache functions must fill the sprite tables before anything is drawn.
constexpr uint32_t ADDITIVE_FLAGS = RF_ALPHA | RF_BLEND_ADD | RF_BLEND_EXTRA;
constexpr uint32_t HALO_FLAGS = RF_ALPHA | RF_BLEND_ADD;
constexpr int      MAX_PIECES = 40;

// Indices into the references and oldReferences arrays, so the values must agree with the order in
// which those are filled.
enum { REF_RHAND = 1, REF_STAFF = 4, REF_BLADE = 5, REF_HELL = 6 };
// The order must match StaffSprites. StaffForm also stores one of these values in class_id, and
// StaffWave uses it as an index into staff_models.
enum { PATBALL, HALO, FLAME, STEAM, HALO_BLUE, NUM_STAFF };
enum { HIT_PATBALL, HIT_HALO, HIT_STREAK, HIT_STEAM, NUM_HIT };

// Entities keep the address of a slot here, not the model itself, so a slot must keep its meaning
// for as long as pieces are alive.
model_s *staff_models[NUM_STAFF], *hit_models[NUM_HIT];

constexpr const char *StaffSprites[NUM_STAFF] = {
    "sprites/spells/patball.sp2", "sprites/fx/halo.sp2",     "sprites/spells/wflame2.sp2",
    "sprites/fx/steam.sp2",       "sprites/fx/haloblue.sp2",
};
constexpr const char *HitSprites[NUM_HIT] = {"sprites/spells/patball.sp2", "sprites/fx/halo.sp2",
                                             "sprites/fx/firestreak.sp2", "sprites/fx/steam.sp2"};

// The trail's words.
intptr_t &EndTime(client_entity_s *e) { return e->effect_data[0]; }
// Set by FXStaff for the glow trail alone and read by GlowPiece; the other two trails leave it
// untouched.
float    &GlowScale(client_entity_s *e) { return e->aux_b[0]; }
// The fading piece's: frame speed and count.
float    &FadeSpeed(client_entity_s *e) { return e->aux_b[1]; }
// Shares slot 10 with Wave, so an entity can carry one meaning or the other. StaffWave reads Wave
// on its own entity and sets Frames on the pieces it makes.
intptr_t &Frames(client_entity_s *e) { return e->effect_data[10]; }
// The materialise entity's wave counter.
intptr_t &Wave(client_entity_s *e) { return e->effect_data[10]; }

// Green and blue share one draw, so they rise and fall together: x of 8 gives 72 and 24, x of 16
// gives 80 and 32. Red tops out at 128 + 127 = 255, which still fits the byte.
void FireColour(byte c[4])
{
    const int x = irand(8, 16);
    c[0] = byte(128 + irand(108, 127)), c[1] = byte(64 + x), c[2] = byte(16 + x), c[3] = byte(64 + irand(16, 128));
}

// One draw serves red and green, which keeps the tint a pale blue instead of drifting towards
// either of them.
void BlueColour(byte c[4])
{
    c[0] = c[1] = byte(irand(128, 208)), c[2] = byte(128 + irand(108, 127)), c[3] = byte(64 + irand(16, 128));
}

// BlueColour with the red and blue channels exchanged, for a staff that carries the blood flag.
void BloodColour(byte c[4])
{
    c[0] = byte(128 + irand(108, 127)), c[1] = c[2] = byte(irand(128, 208)), c[3] = byte(64 + irand(16, 128));
}

bool Bloodied(const clentity_s *owner) { return (owner->current.effect_flags & EF_STAFF_BLOOD) != 0; }

// Follows the pointer without a test, so callers must have passed RefPointsValid first, as each
// one here does.
const LERPedReferences_s &Refs(const clentity_s *owner)
{
    return *static_cast<const LERPedReferences_s *>(owner->reference_info);
}

// Reference points are relative to the player: turn by the interpolated angles, then add the
// interpolated origin. The order matters, since adding first would swing the origin round as well.
void ModelToWorld(const clentity_s *owner, const vec3_t in, vec3_t out)
{
    matrix3_t m;
    Matrix3FromAngles(owner->lerp_angles, m);
    Matrix3MultByVec3(m, in, out);
    VectorAdd(out, owner->lerp_origin, out);
}

bool Detailed() { return fxcv.detail->value >= 1; }

// Age runs in tenths of a second, multiplied by the frame speed if that is above zero. With the 2
// frames and speed 0.2 used here, last is 1: at 250 ms t is 0.5 and the colour is halved, and at
// 500 ms t reaches 1 and the piece ends.
int StaffPieceFadeUpdate(client_entity_s *self, clentity_s *)
{
    float t = float(CL().time - self->start_time) * 0.01f;
    if (FadeSpeed(self) > 0)
        t *= FadeSpeed(self);
    const int   last = int(Frames(self)) - 1;
    const float f = std::floor(t);
    // The test on last also keeps the division below from meeting zero when there is only one
    // frame or none.
    if (last <= 0 || f >= float(last))
        return 0;
    // Worked out from the untouched base colour in self->color each time, so the fade doesn't
    // compound from one run to the next.
    const float fade = 1 - t / float(last);
    // The shown colour keeps red, green and blue in their own places.
    for (int i = 0; i < 3; i++)
        self->r.color[i] = byte(float(self->color[i]) * fade);
    self->r.frame = int(f) + 1;
    return 1;
}

// Gives back a piece that is not yet on any list: the caller sets its look and must pass it to
// AddEffect. The parent's no-draw flag is stripped because trail and wave entities hand down their
// own flags. Null means that none could be made.
client_entity_s *Piece(uint32_t flags, const vec3_t at, int period, model_s **model)
{
    // Of the hands' type, so that removing the hand effects removes it too.
    client_entity_s *p = ClientEntity_new(FX_SPELL_HANDS, flags & ~CEF_NO_DRAW, at, nullptr, period);
    if (!p)
        return nullptr;
    // Keeps the offset in the player's frame, from which ModelToWorld or the placement callback
    // later gets the drawn position.
    VectorCopy(at, p->origin);
    p->r.model = model;
    p->r.flags = ADDITIVE_FLAGS;
    return p;
}

// Flames are put into the world once and added without an owner, so they stay behind and rise
// where the blade passed instead of moving with the player.
void FirePiece(client_entity_s *trail, clentity_s *owner, const vec3_t at, bool light)
{
    byte             c[4];
    client_entity_s *p = Piece(trail->flags, at, 2000, &staff_models[FLAME]);
    if (!p)
        return;
    p->r.scale = flrand(0.2f, 0.3f);
    p->d_scale = flrand(-1.0f, -0.5f);
    VectorSet(p->velocity, float(irand(-8, 8)), float(irand(-8, 8)), float(irand(64, 128)));
    for (int i = 0; i < 3; i++)
        p->origin[i] += float(irand(-1, 1));
    p->d_alpha = -2.0f;
    if (light) {
        FireColour(c);
        p->dlight = CE_DLight_new(c, float(irand(50, 150)), -100);
    }
    // Has to come after the jitter above, which is applied to the offset and would otherwise not
    // show in the drawn position.
    ModelToWorld(owner, p->origin, p->r.origin);
    AddEffect(nullptr, p);

    // About one flame in four also gets a puff of steam, from the same unjittered point.
    if (irand(0, 3) != 0)
        return;
    client_entity_s *s = Piece(trail->flags, at, 5000, &staff_models[STEAM]);
    if (!s)
        return;
    s->r.scale = flrand(0.1f, 0.15f);
    s->d_scale = 1.0f;
    s->alpha = 0.75f;
    s->d_alpha = -1.0f;
    VectorSet(s->velocity, float(irand(-16, 16)), float(irand(-16, 16)), float(irand(64, 128)));
    s->r.color[0] = s->r.color[1] = s->r.color[2] = byte(irand(32, 64));
    s->r.color[3] = 128;
    if (light) {
        FireColour(c);
        s->dlight = CE_DLight_new(c, float(irand(50, 150)), -100);
    }
    ModelToWorld(owner, s->origin, s->r.origin);
    AddEffect(nullptr, s);
}

// Goes on the owner's list with a placement callback, so unlike FirePiece it does no conversion to
// world space itself.
void BluePiece(client_entity_s *trail, clentity_s *owner, const vec3_t at, bool light)
{
    client_entity_s *p = Piece(trail->flags, at, 500, &staff_models[HALO_BLUE]);
    if (!p)
        return;
    p->r.flags = HALO_FLAGS;
    p->r.scale = 0.3f;
    p->d_scale = -0.75f;
    p->alpha = 0.75f;
    p->d_alpha = -4.0f;
    if (Bloodied(owner))
        BloodColour(p->r.color);
    else
        BlueColour(p->r.color);
    // The light copies the piece's colour, so that must be chosen first; a bloodied staff then
    // lights red.
    if (light)
        p->dlight = CE_DLight_new(p->r.color, 100, -100);
    p->add_to_view = OffsetLinkedEntityUpdatePlacement;
    AddEffect(owner, p);
}

// Takes its size and usual colour from the trail entity, where FXStaff put them, and ignores the
// light argument, so this trail casts no light.
void GlowPiece(client_entity_s *trail, clentity_s *owner, const vec3_t at, bool)
{
    client_entity_s *p = Piece(trail->flags, at, 1500, &staff_models[PATBALL]);
    if (!p)
        return;
    p->r.frame = 1;
    p->d_scale = -0.5f;
    p->alpha = 0.5f;
    p->d_alpha = -1.0f;
    p->r.scale = GlowScale(trail);
    const byte blood[4] = {24, 0, 0, 80};
    memcpy(p->r.color, Bloodied(owner) ? blood : trail->color, 4);
    p->add_to_view = OffsetLinkedEntityUpdatePlacement;
    AddEffect(owner, p);
}

// What sets the three trails apart; TrailUpdate does the rest the same way for each.
struct trailkind_s {
    float k;          // pieces per unit of blade travel
    bool  cap_count;  // the scaled count also ends the trail past the cap
    void (*piece)(client_entity_s *trail, clentity_s *owner, const vec3_t at, bool light);
};

// Returns 0 to end the trail and 1 to keep it. A still blade lays nothing but keeps the trail
// alive for the next movement.
int TrailUpdate(client_entity_s *self, clentity_s *owner, const trailkind_s &kind)
{
    // Only a positive end time counts; zero or a negative one means that the trail has no time
    // limit. Once past it, the entity stops laying pieces and is handed to RemoveSelfAI with a 500
    // ms period.
    if (EndTime(self) > 0 && EndTime(self) < CL().time) {
        self->update = RemoveSelfAI;
        self->update_period = 500;
        return 1;
    }
    if (!RefPointsValid(owner))
        return 0;
    const LERPedReferences_s &refs = Refs(owner);
    const placement_s        &now = refs.references[REF_BLADE], &was = refs.oldReferences[REF_BLADE];
    vec3_t                    d;
    VectorSubtract(now.origin, was.origin, d);
    if (std::fabs(d[0] + d[1] + d[2]) < 0.1f)
        return 1;
    const int m = int(VectorLength(d) * kind.k);
    // A jump too long to fill ends the trail instead of flooding the scene. At 0.5 pieces per unit
    // the limit is passed from 82 units of travel, since int(82 * 0.5) is 41; at 0.75 it is passed
    // from about 55.
    if (m > MAX_PIECES)
        return 0;
    const int n = GetScaledCount(m);
    // Tested again because the loop runs on the scaled count, not on m.
    if (kind.cap_count && n > MAX_PIECES)
        return 0;

    // The path starts from the hand's old position and the blade's old direction, and both move in
    // n equal steps to their current values, so the pieces follow an arc about the hand instead of
    // a straight line between blade positions.
    const placement_s &hand = refs.references[REF_RHAND], &hand_was = refs.oldReferences[REF_RHAND];
    vec3_t             p, dp, dir, ddir, dn;
    VectorCopy(hand_was.origin, p);
    VectorSubtract(hand.origin, hand_was.origin, dp);
    VectorScale(dp, 1.0f / float(n), dp);
    VectorCopy(was.direction, dir);
    VectorSubtract(now.direction, was.direction, ddir);
    VectorScale(ddir, 1.0f / float(n), ddir);
    // The unit copy is kept apart from dir: the steps add up to the new direction only if dir
    // itself is never normalised.
    VectorNormalize2(dir, dn);
    // Runs n + 1 times to cover both ends. With n of 4, k = 4 lays the old placement and k = 0,
    // four steps later, the current one. Only k = 1 may carry a light, so an update adds one lit
    // position at most.
    for (int k = n; k >= 0; k--) {
        vec3_t at;
        VectorMA(p, 27.0f, dn, at);
        kind.piece(self, owner, at, k == 1 && Detailed());
        VectorAdd(p, dp, p);
        VectorAdd(dir, ddir, dir);
        VectorNormalize2(dir, dn);
    }
    return 1;
}

// For 20 units of travel the fire and blue trails ask for 10 pieces and the glow trail for 15,
// before scaling.
constexpr trailkind_s FireTrail = {0.5f, true, FirePiece};
constexpr trailkind_s BlueTrail = {0.5f, true, BluePiece};
constexpr trailkind_s GlowTrail = {0.75f, false, GlowPiece};

// An update callback has no room for a trail kind, so each trail gets a wrapper that binds its own
// row.
int StaffFireTrailUpdate(client_entity_s *self, clentity_s *owner) { return TrailUpdate(self, owner, FireTrail); }
int StaffBlueTrailUpdate(client_entity_s *self, clentity_s *owner) { return TrailUpdate(self, owner, BlueTrail); }
int StaffGlowTrailUpdate(client_entity_s *self, clentity_s *owner)
{
    self->update_period = 17;
    return TrailUpdate(self, owner, GlowTrail);
}

// One wave of pieces along the staff, forming (counting down) or fading
// (counting up).
int StaffWave(client_entity_s *self, clentity_s *owner, bool create)
{
    self->update_period = 17;
    if (!RefPointsValid(owner))
        return 0;
    const LERPedReferences_s &refs = Refs(owner);
    const bool                hell = (self->flags & FXF_OPTION1) != 0;
    vec3_t                    a, b;
    // The staff's pieces show blue, the hellstaff's red.
    byte base[4] = {32, 32, 255, 255};
    // The hellstaff's row starts midway between the right hand and the staff point and runs to the
    // hell point; the plain staff's runs from the staff point to the blade.
    if (hell) {
        VectorAdd(refs.references[REF_RHAND].origin, refs.references[REF_STAFF].origin, a);
        VectorScale(a, 0.5f, a);
        VectorCopy(refs.references[REF_HELL].origin, b);
        base[0] = 255, base[2] = 32;
    } else {
        VectorCopy(refs.references[REF_STAFF].origin, a);
        VectorCopy(refs.references[REF_BLADE].origin, b);
    }
    vec3_t span;
    VectorSubtract(b, a, span);
    // One piece for every two units of length. The count is not scaled by detail, and a span of 82
    // units or more ends the effect.
    const int n = int(VectorLength(span) * 0.5f);
    if (n > MAX_PIECES)
        return 0;
    vec3_t step = {0, 0, 0};
    if (n > 0)
        VectorScale(span, 1.0f / float(n), step);

    const int counter = int(Wave(self));
    const int sprite = int(self->class_id);
    vec3_t    at;
    VectorCopy(a, at);
    // Points that have not spread yet give no segment to step along.
    for (int i = 0; n > 0 && i <= n; i++, VectorAdd(at, step, at)) {
        client_entity_s *p = Piece(self->flags, at, 100, &staff_models[sprite]);
        // Cuts this row short, but the counter below still moves, so the effect ends on time.
        if (!p)
            break;
        p->add_to_view = OffsetLinkedEntityUpdatePlacement;
        // Forming brightens from 0.1 at counter 7 to 0.7 at 1; fading dims from 0.5 at 1 to 0.1 at
        // 5. The flame and halo branches below replace this value.
        p->alpha = (create ? 0.8f : 0.6f) - float(counter) * 0.1f;
        // The hellstaff takes this branch whichever sprite was picked; the sprite then changes
        // only the model.
        if (sprite == PATBALL || hell) {
            p->r.frame = 1;
            p->d_scale = -0.25f;
            p->d_alpha = -0.1f;
            memcpy(p->color, base, 4);
            Frames(p) = 2;
            FadeSpeed(p) = 0.2f;
            // Pieces shrink from 0.35 to 0.05 as the staff forms and grow from 0.05 to 0.25 as it
            // fades.
            p->r.scale = float(counter) * 0.05f;
            p->update = StaffPieceFadeUpdate;
            // Run at once because this update is what fills the shown colour from the base colour
            // set above.
            StaffPieceFadeUpdate(p, owner);
        } else if (sprite == FLAME) {
            p->r.scale = flrand(0.1f, 0.2f);
            p->d_scale = create ? flrand(-0.5f, -0.25f) : flrand(-1.0f, -0.5f);
            VectorSet(p->velocity, float(irand(-8, 8)), float(irand(-8, 8)), float(irand(64, 128)));
            for (int k = 0; k < 3; k++)
                p->origin[k] += float(irand(-1, 1));
            p->alpha = 1.0f;
            p->d_alpha = -2.0f;
        } else {
            p->r.flags = HALO_FLAGS;
            p->r.scale = 0.2f;
            p->d_scale = -0.35f;
            p->alpha = 0.75f;
            p->d_alpha = -4.0f;
            const byte blood[4] = {24, 0, 0, 80};
            if (Bloodied(owner))
                memcpy(p->r.color, blood, 4);
            else
                BlueColour(p->r.color);
        }
        AddEffect(owner, p);
    }
    // Forming starts at 7 and makes its last row at 1, seven rows in all; fading starts at 1 and
    // makes its last at 5. The zero returned after that removes the entity.
    if (create) {
        Wave(self) = counter - 1;
        return Wave(self) > 0;
    }
    Wave(self) = counter + 1;
    return Wave(self) <= 5;
}

int StaffCreateUpdate(client_entity_s *self, clentity_s *owner) { return StaffWave(self, owner, true); }
int StaffRemoveUpdate(client_entity_s *self, clentity_s *owner) { return StaffWave(self, owner, false); }

// Forming needs current reference points, while fading asks only that they have been set up.
// StaffWave still demands current ones on each run, so a fade begun on stale points ends at its
// first update.
void StaffForm(clentity_s *owner, int type, int flags, const vec3_t origin, bool create)
{
    if (create ? !RefPointsValid(owner) : !ReferencesInitialized(owner))
        return;
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW, origin, nullptr, 17);
    if (!e)
        return;
    // Option 2 wins over option 3 when both are set; with neither, the sprite is the plain ball.
    e->class_id = (flags & FXF_OPTION2) ? HALO_BLUE : (flags & FXF_OPTION3) ? FLAME : PATBALL;
    e->ref_point = (flags & FXF_OPTION1) ? REF_STAFF : 3;
    Wave(e) = create ? 7 : 1;
    e->update = create ? StaffCreateUpdate : StaffRemoveUpdate;
    AddEffect(owner, e);
}

// Unlike Piece, this adds to the flags the new entity already has, and its origin is a world
// position. The caller still has to add the result to a list.
client_entity_s *StrikePiece(int flags, const vec3_t origin, int period, int sprite)
{
    client_entity_s *e = ClientEntity_new(FX_STAFF_STRIKE, uint32_t(flags) & ~CEF_NO_DRAW, origin, nullptr, period);
    if (!e)
        return nullptr;
    e->r.model = &hit_models[sprite];
    e->r.flags |= ADDITIVE_FLAGS;
    return e;
}

void StrikeGlow(int flags, const vec3_t origin, const byte colour[4])
{
    client_entity_s *g = StrikePiece(flags, origin, 1000, HIT_HALO);
    if (!g)
        return;
    g->r.scale = flrand(0.75f, 1.0f);
    g->alpha = 0.75f;
    g->d_alpha = -2.0f;
    g->d_scale = -2.0f;
    g->r.frame = 1;
    memcpy(g->r.color, colour, 4);
    g->dlight = CE_DLight_new(colour, 150, -100);
    AddEffect(nullptr, g);
}

// The far end of a line sprite is spread over three fields, with its y in prev_weight; prev_origin
// holds the near end.
void SetEnd(rentity_s &r, const vec3_t p) { r.end_x = p[0], r.prev_weight = p[1], r.end_z = p[2]; }

}  // namespace

void PreCacheStaff()
{
    for (int i = 0; i < NUM_STAFF; i++)
        staff_models[i] = static_cast<model_s *>(fxi.RegisterModel(StaffSprites[i]));
}

void PreCacheStaffHit()
{
    for (int i = 0; i < NUM_HIT; i++)
        hit_models[i] = static_cast<model_s *>(fxi.RegisterModel(HitSprites[i]));
}

void FXStaff(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte level = 0, duration = 0;
    // Read ahead of the early return below, so that the effect's data is taken up even when no
    // trail is made.
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &level, &duration);
    if (!ReferencesInitialized(owner))
        return;
    client_entity_s *e = ClientEntity_new(type, uint32_t(FXF_AT_OWNER | FXF_FREE_MOVE) | CEF_NO_DRAW, origin, nullptr,
                                          17);
    if (!e)
        return;
    Frames(e) = REF_BLADE;
    // Level 2 gives blue and levels 3 and 4 fire; any other value falls back to the faint glow,
    // the only trail that needs a colour and scale of its own.
    if (level == 2) {
        e->update = StaffBlueTrailUpdate;
    } else if (level == 3 || level == 4) {
        e->update = StaffFireTrailUpdate;
    } else {
        e->update = StaffGlowTrailUpdate;
        const byte faint[4] = {16, 16, 32, 2};
        memcpy(e->color, faint, 4);
        GlowScale(e) = 0.175f;
    }
    // The byte is read as signed tenths of a second: 5 ends the trail 500 ms from now, while 255
    // becomes -1. Zero and negative values are stored as they are, which TrailUpdate takes as no
    // end.
    const int tenths = int(int8_t(duration));
    EndTime(e) = tenths > 0 ? CL().time + tenths * 100 : tenths;
    AddEffect(owner, e);
}

void FXStaffCreate(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    StaffForm(owner, type, flags, origin, true);
}

void FXStaffRemove(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    StaffForm(owner, type, flags, origin, false);
}

// Puts one puff on the hellstaff's point, or two on the plain staff, at the blade and staff
// points. Each is white and fades out over half a second through StaffPieceFadeUpdate.
void FXStaffCreatePoof(clentity_s *owner, int, int flags, const vec3_t)
{
    if (!RefPointsValid(owner))
        return;
    const LERPedReferences_s &refs = Refs(owner);
    const int                 hell[] = {REF_HELL}, staff[] = {REF_BLADE, REF_STAFF};
    const bool                is_hell = (flags & FXF_OPTION1) != 0;
    const int                *points = is_hell ? hell : staff;
    for (int i = 0; i < (is_hell ? 1 : 2); i++) {
        client_entity_s *p = Piece(uint32_t(flags), refs.references[points[i]].origin, 100, &staff_models[HALO]);
        if (!p)
            break;
        p->alpha = 0.75f;
        p->d_scale = -0.3f;
        p->d_alpha = -0.2f;
        p->r.scale = 0.5f;
        p->r.frame = 1;
        memset(p->color, 255, 4);
        Frames(p) = 2;
        FadeSpeed(p) = 0.2f;
        p->update = StaffPieceFadeUpdate;
        p->add_to_view = OffsetLinkedEntityUpdatePlacement;
        AddEffect(owner, p);
        StaffPieceFadeUpdate(p, owner);
    }
}

// Kind 2 gives a grey glow with a spray of sparks, kind 3 a fiery glow with streaks and steam.
// Other kinds make nothing, though their data has been read by then.
void FXStaffStrike(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t dir = {0, 0, 1};
    byte   kind = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, dir, &kind);
    byte c[4];
    if (kind == 2) {
        // The flash hook may be absent, so the pointer is tested before the call.
        if (Detailed() && fxi.Activate_Screen_Flash)
            fxi.Activate_Screen_Flash(int(0x30ffffffu));
        const byte grey[4] = {136, 136, 136, 255};
        StrikeGlow(flags, origin, grey);
        const int n = GetScaledCount(64);
        for (int i = 0; i < n; i++) {
            client_entity_s *s = StrikePiece(flags, origin, 500, HIT_PATBALL);
            if (!s)
                break;
            s->r.root_joint = SPRITE_LINE;
            s->r.scale = flrand(1.0f, 2.5f);
            s->alpha = flrand(0.75f, 1.0f);
            s->d_alpha = -2.0f;
            s->d_scale = -1.0f;
            BlueColour(s->r.color);
            // Replaces the red and green just drawn with one value from a wider range; the blue
            // and alpha from BlueColour stay.
            s->r.color[0] = s->r.color[1] = byte(irand(128, 255));
            vec3_t v, end;
            // v is not normalised, so a spark's length and speed both grow with it: longer sparks
            // tend to be faster ones.
            VectorRandomCopy(dir, v, 1.25f);
            VectorCopy(origin, s->r.prev_origin);
            VectorMA(origin, float(irand(16, 48)), v, end);
            SetEnd(s->r, end);
            VectorScale(v, float(irand(200, 300)), s->velocity);
            // Pushes each spark further along its own sideways course, a tenth of its speed on x
            // and y, with no pull downwards.
            VectorSet(s->acceleration, 0.1f * s->velocity[0], 0.1f * s->velocity[1], 0);
            AddEffect(nullptr, s);
        }
    } else if (kind == 3) {
        // Drawn once and passed on, so the glow and its light share the same colour.
        FireColour(c);
        StrikeGlow(flags, origin, c);
        const int n = GetScaledCount(16);
        for (int i = 0; i < n; i++) {
            client_entity_s *s = StrikePiece(flags, origin, 500, HIT_STREAK);
            if (!s)
                break;
            s->r.root_joint = SPRITE_LINE;
            s->r.scale = flrand(1.0f, 2.5f);
            s->d_alpha = -1.0f;
            s->d_scale = -1.0f;
            BlueColour(s->r.color);
            s->r.color[0] = s->r.color[1] = byte(irand(128, 255));
            vec3_t v;
            VectorRandomCopy(dir, v, 1.25f);
            // The reverse of the sparks above: here the end sits on the impact point and
            // prev_origin lies 8 to 16 times v away from it.
            SetEnd(s->r, origin);
            VectorMA(origin, float(irand(8, 16)), v, s->r.prev_origin);
            VectorScale(v, float(irand(100, 200)), s->velocity);
            AddEffect(nullptr, s);
        }
        const int puffs = GetScaledCount(4);
        for (int i = 0; i < puffs; i++) {
            client_entity_s *s = StrikePiece(flags, origin, 1000, HIT_STEAM);
            if (!s)
                break;
            s->r.scale = flrand(0.25f, 0.5f);
            s->alpha = 0.9f;
            s->d_alpha = -2.0f;
            s->d_scale = 2.0f;
            s->r.color[0] = s->r.color[1] = s->r.color[2] = byte(irand(32, 64));
            s->r.color[3] = 128;
            vec3_t v;
            VectorRandomCopy(dir, v, 1.25f);
            VectorScale(v, float(irand(10, 50)), s->velocity);
            // Added after the scaling, so the lift is the same 64 for a slow puff and a fast one.
            s->velocity[2] += 64;
            AddEffect(nullptr, s);
        }
    }
}
