// Items as they lie in the world (a model that spins, bobs and throws off
// sparks; motes circle a defensive spell), the flash when one is taken, armour-hit streaks, two generic
// particle explosions, the test box and the persistent effect every player
// carries. Kind bytes come from the stream: each is checked against its
// table before it picks a model, and an unknown kind shows nothing.
#include "fx_pickup.h"
#include "fx_local.h"

#include <cmath>

namespace {

// Shows items lying in the world and a handful of short-lived effects around them. An item spawner
// checks its kind against a model table and has NewItem build the entity; ItemThink then spins it,
// bobs it and sheds its sparks. Between thinks an item's state lives in the entity's aux_a and
// effect_data slots, reached through small accessors. Effects hold the addresses of model table
// slots, so the precache functions must have filled those slots for a model to be there. The
// player's persistent effect waits until the player's model is shown and then starts further
// effects.
constexpr float    SPIN_SLOW = 0.0872664600610733f;  // 5 degrees a think
constexpr float    SPIN_FAST = 0.2617994f;           // 15 degrees a think
constexpr float    BOB_STEP = 0.17453292f;           // 10 degrees a think
constexpr int      ITEM_THINK = 50;
constexpr uint32_t ITEM_FLAGS = RF_ALPHA | RF_LIGHT_PULSE;

// Indexed by kind. The spawners compare the kind with std::size of these arrays, so a longer or
// shorter table moves the limit with it.
model_s *ammo_models[9], *defense_models[6], *health_models[2], *weapon_models[9], *puzzle_models[20];
// The motes that circle a defensive spell lying in the world, one look a kind.
model_s              *defense_orbit_models[6];
// In the same kind order as defense_models, because NewOrbiters uses the item's own kind as the
// index.
constexpr const char *DefenseOrbitSprites[6] = {
    "sprites/items/defense/repulsion.sp2", "sprites/items/defense/meteor.sp2", "sprites/items/defense/polymorph.sp2",
    "sprites/items/defense/teleport.sp2",  "sprites/items/defense/shield.sp2", "sprites/items/defense/tornado.sp2",
};
constexpr int   DEFENSE_ORBITERS = 4;
constexpr float ORBIT_RADIUS = 10.0f;
model_s        *halo_model, *streak_model;

model_s *Register(const char *name) { return static_cast<model_s *>(fxi.RegisterModel(name)); }

// The row number is the puzzle kind, so rows can't be reordered. Some kinds share a model: 0 and
// 19 use the town key, 7 and 16 the hive key, and FXPuzzlePickup tells them apart by skin.
struct puzzlerow_s {
    const char *model;
    float       scale;
};
constexpr puzzlerow_s PuzzleModels[20] = {
    {"models/items/puzzles/townkey/tris.fm", 1.5f},       {"models/items/puzzles/cog/tris.fm", 1.0f},
    {"models/items/puzzles/shield/tris.fm", 1.5f},        {"models/items/puzzles/potion/tris.fm", 0.5f},
    {"models/items/puzzles/plazajug/tris.fm", 1.0f},      {"models/items/puzzles/jugfull/tris.fm", 1.0f},
    {"models/items/puzzles/crystalshard/tris.fm", 1.75f}, {"models/items/puzzles/hivekey/tris.fm", 1.0f},
    {"models/items/puzzles/amulet/tris.fm", 1.5f},        {"models/items/puzzles/spear/tris.fm", 1.0f},
    {"models/items/puzzles/tcheckrikgem/tris.fm", 1.5f},  {"models/items/puzzles/wheel/tris.fm", 1.75f},
    {"models/items/puzzles/oreunrefined/tris.fm", 0.5f},  {"models/items/puzzles/orerefined/tris.fm", 0.5f},
    {"models/items/puzzles/dungeonkey/tris.fm", 0.5f},    {"models/items/puzzles/cloudkey/tris.fm", 1.5f},
    {"models/items/puzzles/hivekey/tris.fm", 1.0f},       {"models/items/puzzles/hiveidol/tris.fm", 1.0f},
    {"models/items/puzzles/book/tris.fm", 1.0f},          {"models/items/puzzles/townkey/tris.fm", 1.5f},
};

// Weapon sparks by kind: picture (-1 none; the last two pick among three) and colour.
struct weaponspark_s {
    // ItemSparks turns -2 into a random picture from 28 to 30 and -3 into one from 58 to 60, drawn
    // anew for each spark.
    int      sprite;
    // Used when the renderer is the soft one, where the spark is a plain coloured point. Otherwise
    // the picture is drawn in white.
    uint32_t colour;  // red in the low byte
};
constexpr weaponspark_s WeaponSparks[9] = {
    {-1, 0},          {-1, 0},          {32, 0xff0000ff}, {52, 0xff00ff00}, {32, 0xff0000ff},
    {31, 0xffff0000}, {-2, 0xff0080ff}, {33, 0xff00ff00}, {-3, 0xff0080ff},
};

// Splits a packed colour low byte first by shifting, so the result doesn't depend on the machine's
// byte order: 0xff0080ff becomes 255, 128, 0, 255, an opaque orange.
void Bytes(uint32_t word, byte out[4])
{
    for (int i = 0; i < 4; i++)
        out[i] = byte(word >> (8 * i));
}

// What an item's think needs: its spin, its sparks and its bob angle.
enum itemkind_e { ITEM_AMMO, ITEM_DEFENSE, ITEM_HEALTH, ITEM_WEAPON, ITEM_PUZZLE };
// These accessors name the slots that NewItem and ItemThink share. Another use of the same slots
// on an item entity would overwrite its state; the orbiters reuse the bob slot in the same sense
// and add a slot of their own for the height.
float    &Bob(client_entity_s *e) { return e->aux_a[0]; }
float    &Spin(client_entity_s *e) { return e->aux_a[1]; }
intptr_t &Kind(client_entity_s *e) { return e->effect_data[0]; }
intptr_t &Family(client_entity_s *e) { return e->effect_data[1]; }

// Positions are offsets from the entity. Starting at 20 to 40 units a second and speeding up by
// 20, a spark climbs about 16 to 28 units in its 600 ms. When no particle is to be had the spark
// is skipped and the item carries on.
void RisingSpark(client_entity_s *e, const byte colour[4])
{
    client_particle_s *p = ClientParticle_new(PARTICLE_POINT, colour, 600);
    if (!p)
        return;
    VectorSet(p->origin, flrand(-6, 6), flrand(-6, 6), 0);
    VectorSet(p->velocity, 0, 0, flrand(20, 40));
    VectorSet(p->acceleration, 0, 0, 20.0f);
    AddParticleToList(e, p);
}

// Adds at most one spark a think, chosen by family and kind. Puzzle items fall to the default and
// shed none.
void ItemSparks(client_entity_s *e)
{
    const int kind = int(Kind(e));
    byte      c[4] = {0, 0, 0, 255};
    switch (Family(e)) {
    case ITEM_AMMO: {
        // Kinds 6 to 8 shed no sparks.
        if (kind > 5)
            return;
        // Kinds 0 and 1 are blue, 2 and 3 green, and 4 and 5 toss a coin at each think, so the
        // combined mana mixes both colours.
        const bool blue = kind <= 1 || (kind >= 4 && irand(0, 1));
        const byte low = byte(irand(50, 90)), high = byte(irand(210, 255));
        if (blue)
            c[0] = c[1] = low, c[2] = high;
        else
            c[0] = c[2] = low, c[1] = high;
        RisingSpark(e, c);
        break;
    }
    case ITEM_HEALTH:
        // NewItem keeps the spawn flags apart from FXF_AT_OWNER, so the option bit that picked the
        // big model is still here: big health sparks violet, small health blue.
        if (e->flags & FXF_OPTION1) {
            c[0] = byte(irand(210, 255)), c[2] = byte(irand(210, 255)), c[1] = byte(irand(80, 120));
        } else {
            c[0] = byte(irand(80, 120)), c[1] = byte(irand(80, 120)), c[2] = byte(irand(210, 255));
        }
        RisingSpark(e, c);
        break;
    case ITEM_WEAPON: {
        // No range check is needed here because FXWeaponPickup has already turned away kinds past
        // the table, which has the same nine entries as weapon_models.
        const weaponspark_s &w = WeaponSparks[kind];
        if (w.sprite == -1)
            return;
        const int sprite = w.sprite == -2 ? irand(28, 30) : w.sprite == -3 ? irand(58, 60) : w.sprite;
        byte      colour[4], white[4] = {255, 255, 255, 255};
        Bytes(w.colour, colour);
        const bool         soft = FX_RefSoft();
        client_particle_s *p = ClientParticle_new(soft ? PARTICLE_POINT : uint32_t(sprite), soft ? colour : white, 500);
        if (!p)
            return;
        const float b = Bob(e);
        // The spark circles at four times the bob angle, 40 degrees a think, so nine thinks make
        // one turn at radius 16. Its height runs against the item's bob and roughly cancels it,
        // which keeps the ring near the owner's own height.
        VectorSet(p->origin, std::cos(4 * b) * 16, std::sin(4 * b) * 16, -std::cos(b) * 6);
        VectorSet(p->acceleration, 0, 0, flrand(128, 256));
        p->scale = 6.0f;
        AddParticleToList(e, p);
        break;
    }
    default:
        break;
    }
}

// The position is rebuilt from the owner's origin at each think, so the bob doesn't add up to a
// drift and the item follows an owner that moves. Without an owner it spins on where it is.
// Returning 1 keeps the effect alive.
int ItemThink(client_entity_s *self, clentity_s *owner)
{
    self->r.angles[YAW] += Spin(self);
    if (owner) {
        VectorCopy(owner->current.origin, self->r.origin);
        self->r.origin[2] += std::cos(Bob(self)) * 6.0f;
    }
    // Advanced after the height is set but before the sparks are made, so the sparks use an angle
    // one step ahead of the item. OrbiterThink also sets its height first, and changing one order
    // alone would put the motes ten degrees out of step.
    Bob(self) += BOB_STEP;
    ItemSparks(self);
    return 1;
}

// The orbiters keep the bob their item showed at its last think.
float &Raise(client_entity_s *e) { return e->aux_a[2]; }

// The heading (pitch, yaw) in `direction` turns by the rates in `velocity2`,
// degrees a second, from the time of the last placement in effect_data[8].
void OrbiterPlacement(client_entity_s *self, clentity_s *owner)
{
    // The turn depends on the time passed and not on the number of calls, so the speed is the same
    // at any frame rate: at 180 degrees a second a 16 ms gap turns the heading 2.88 degrees. The
    // time must be stored at each call, or the same interval would be counted again.
    const int   now = CL().time;
    const float dt = float(now - int(self->effect_data[8])) * 0.001f;
    self->effect_data[8] = now;
    // The fmod keeps the heading within one turn, so a mote that circles for a long time doesn't
    // lose float precision.
    self->direction[PITCH] = std::fmod(self->direction[PITCH] + dt * self->velocity2[PITCH], 360.0f);
    self->direction[YAW] = std::fmod(self->direction[YAW] + dt * self->velocity2[YAW], 360.0f);
    if (!owner)
        return;
    vec3_t forward;
    AngleVectors(self->direction, forward, nullptr, nullptr);
    // Placed afresh from the owner, ten units out along the heading, then lifted by the height
    // OrbiterThink last stored. As pitch and yaw both turn, the path wanders over a sphere and
    // isn't a flat ring.
    VectorMA(owner->current.origin, ORBIT_RADIUS, forward, self->r.origin);
    self->r.origin[2] += Raise(self);
}

// Bobs in step with its item, which thinks as often.
int OrbiterThink(client_entity_s *self, clentity_s *)
{
    // Stored for OrbiterPlacement, which may run several times between two thinks.
    Raise(self) = std::cos(Bob(self)) * 6.0f;
    Bob(self) += BOB_STEP;
    return 1;
}

// 180 to 360 degrees a second, either way.
float OrbitRate() { return flrand(180, 360) * (irand(0, 1) ? 1.0f : -1.0f); }

// Adds the motes around an item that has just been made, using that item's flags and think period
// so that both bob alike. If entities run out, the motes already added stay.
void NewOrbiters(clentity_s *owner, int type, uint32_t flags, const vec3_t origin, int kind)
{
    for (int i = 0; i < DEFENSE_ORBITERS; i++) {
        client_entity_s *o = ClientEntity_new(type, flags, origin, nullptr, ITEM_THINK);
        if (!o)
            break;
        o->r.model = &defense_orbit_models[kind];
        o->r.flags = RF_BLEND_ADD | RF_BLEND_EXTRA;
        o->r.scale = 0.5f;
        o->radius = 10.0f;
        o->alpha = 0.1f;
        o->d_alpha = 0.9f;  // fully lit after a second, then held
        // Quarter turns of yaw (0, 90, 180, 270) spread the four motes, while the random pitch
        // keeps two items from looking the same.
        VectorSet(o->direction, flrand(0, 360), 90.0f * float(i), 0);
        o->velocity2[PITCH] = OrbitRate();
        o->velocity2[YAW] = OrbitRate();
        // Starts the clock for OrbiterPlacement. Left unset, the first placement would measure its
        // interval from whatever the slot held.
        o->effect_data[8] = CL().time;
        o->update = OrbiterThink;
        o->add_to_view = OrbiterPlacement;
        AddEffect(owner, o);
    }
}

// Shared builder for the five item families. `model` is the address of a table slot, so the entity
// shows whatever that slot holds now and the slot must outlive it. Returns null when no entity is
// to be had, and callers check this before touching the result.
client_entity_s *NewItem(clentity_s *owner, int type, int flags, const vec3_t origin, itemkind_e family, int kind,
                         model_s **model, float scale, float spin)
{
    // The owner-placement flag is dropped because ItemThink sets the position itself, and two
    // placements would fight over it. Puzzle items go without the owner and in-view flags that the
    // other families get.
    uint32_t f = uint32_t(flags & ~FXF_AT_OWNER) | FXF_FREE_MOVE;
    if (family != ITEM_PUZZLE)
        f |= CEF_NEEDS_OWNER | CEF_THINK_IN_VIEW;
    client_entity_s *e = ClientEntity_new(type, f, origin, nullptr, ITEM_THINK);
    if (!e)
        return nullptr;
    e->r.flags = ITEM_FLAGS;
    e->r.model = model;
    e->r.scale = scale;
    e->radius = 10.0f;
    e->alpha = 0.8f;
    // Family, kind and spin must be in place before the first think, since ItemThink and
    // ItemSparks read them.
    Family(e) = family;
    Kind(e) = kind;
    Spin(e) = spin;
    e->update = ItemThink;
    AddEffect(owner, e);
    return e;
}

}  // namespace

// ---------------------------------------------------------------------------
// Spawners

void FXAmmoPickup(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte kind = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &kind);
    if (kind >= std::size(ammo_models))
        return;
    // Kinds 1, 3 and 5 are drawn a quarter larger. Kinds 0 and 1 share their models with 2 and 3,
    // so skin 1 and the blue sparks are what set them apart.
    client_entity_s *e = NewItem(owner, type, flags, origin, ITEM_AMMO, kind, &ammo_models[kind],
                                 kind == 1 || kind == 3 || kind == 5 ? 1.25f : 1.0f, SPIN_SLOW);
    if (!e)
        return;
    if (kind <= 1)
        e->r.skin_index = 1;
}

void FXDefensePickup(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte kind = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &kind);
    if (kind >= std::size(defense_models))
        return;
    client_entity_s *e = NewItem(owner, type, flags, origin, ITEM_DEFENSE, kind, &defense_models[kind],
                                 kind == 3 ? 1.25f : 1.0f, SPIN_SLOW);
    if (!e)
        return;
    // Made after the item so that they can take over its final flags. The culled bit is taken out
    // because it describes the item's own state and not that of the motes.
    NewOrbiters(owner, type, e->flags & ~CEF_CULLED, origin, kind);
}

// Has no kind byte to read: the option flag picks between the two models. The small one is drawn
// at 1.5 and the big one at 1.0.
void FXHealthPickup(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    const bool       big = (flags & FXF_OPTION1) != 0;
    client_entity_s *e = NewItem(owner, type, flags, origin, ITEM_HEALTH, 0, &health_models[big ? 1 : 0],
                                 big ? 1.0f : 1.5f, SPIN_FAST);
    if (!e)
        return;
    e->r.flags |= RF_BLEND_ADD;
}

void FXWeaponPickup(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte kind = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &kind);
    if (kind >= std::size(weapon_models))
        return;
    client_entity_s *e = NewItem(owner, type, flags, origin, ITEM_WEAPON, kind, &weapon_models[kind],
                                 kind == 8 ? 1.0f : 0.5f, SPIN_FAST);
    if (!e)
        return;
    e->flags |= CEF_ADDITIVE_PARTS;
    // Kind 0 has no model to draw, and ItemSparks gives it no sparks either.
    if (kind == 0)
        e->flags |= CEF_NO_DRAW;
    // Kinds 4 and 6 share the bow model, and the skin tells them apart.
    if (kind == 6)
        e->r.skin_index = 1;
}

void FXPuzzlePickup(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte   kind = 0;
    vec3_t angles = {0, 0, 0};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &kind, angles);
    if (kind >= std::size(puzzle_models))
        return;
    client_entity_s *e = NewItem(owner, type, flags, origin, ITEM_PUZZLE, kind, &puzzle_models[kind],
                                 PuzzleModels[kind].scale, 0);
    if (!e)
        return;
    // The angles arrive in degrees and are stored in radians, the unit that the item spins use
    // too: 90 becomes about 1.57. With a spin of 0, ItemThink leaves this heading as it is.
    for (int i = 0; i < 3; i++)
        e->r.angles[i] = angles[i] * float(M_PI / 180);
    if (kind == 7 || kind == 19)
        e->r.skin_index = 1;
}

// A halo eight units above the item's place. It is added without an owner, so it doesn't depend on
// the item that was just taken. The scale grows from 0.4 to 0.9 over the 500 ms.
void FXPickup(clentity_s *, int type, int flags, const vec3_t origin)
{
    vec3_t at = {origin[0], origin[1], origin[2] + 8};
    auto  *e = ClientEntity_new(type, uint32_t(flags) | CEF_PULSE_ALPHA | FXF_FREE_MOVE, at, nullptr, 500);
    if (!e)
        return;
    e->r.model = &halo_model;
    e->r.frame = 1;
    e->r.flags = RF_BLEND_ADD | RF_BLEND_EXTRA | RF_ALPHA;
    e->r.scale = 0.4f;
    e->d_scale = 1.0f;
    e->alpha = 0.8f;
    e->d_alpha = 2.5f;
    e->radius = 10.0f;
    Bytes(0xc0ffffff, e->r.color);
    AddEffect(nullptr, e);
}

// Throws streaks out from the point that was hit, scattered about the given direction, which is
// straight up until FX_GetEffect fills it in. The detail setting scales their number from a base
// of six.
void FXCreateArmorHit(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t dir = {0, 0, 1};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, dir);
    const int n = GetScaledCount(6);
    for (int i = 0; i < n; i++) {
        auto *e = ClientEntity_new(type, uint32_t(flags) & 0x7fffffffu, origin, nullptr, 500);
        if (!e)
            break;
        e->r.model = &streak_model;
        e->r.root_joint = SPRITE_LINE;
        e->r.flags |= RF_BLEND_ADD | RF_BLEND_EXTRA | RF_ALPHA;
        e->r.color[0] = byte(irand(128, 255));
        e->r.color[1] = byte(irand(64, 255));
        e->r.color[2] = byte(irand(64, 255));
        e->r.scale = flrand(1.0f, 2.5f);
        e->alpha = flrand(0.75f, 1.0f);
        // At two units a second, a start between 0.75 and 1.0 reaches zero after 375 to 500 ms, so
        // no streak is cut off while it can still be seen.
        e->d_alpha = -2.0f;
        e->d_scale = -1.0f;
        vec3_t u;
        VectorRandomCopy(dir, u, 1.0f);
        // A line sprite runs between two points: this one is the hit itself, with its y held in
        // prev_weight, and prev_origin is the other, six to eight units out along the scattered
        // direction.
        e->r.end_x = origin[0], e->r.prev_weight = origin[1], e->r.end_z = origin[2];
        VectorMA(origin, float(irand(6, 8)), u, e->r.prev_origin);
        VectorScale(u, float(irand(50, 100)), e->velocity);
        AddEffect(nullptr, e);
    }
}

namespace {

// One undrawn entity carries the whole burst. Up to 256 particles, scaled by detail, start within
// 16 units on each axis and fly off at up to 192 units a second per axis. Red and green are drawn
// separately with no blue, so the colours run from orange through yellow to green.
void Explosion(int type, int flags, const vec3_t origin, bool first)
{
    auto *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW, origin, nullptr, 500);
    if (!e)
        return;
    if (first)
        e->alpha = 0.75f;
    const int n = GetScaledCount(256);
    for (int i = 0; i < n; i++) {
        const byte         c[4] = {byte(irand(127, 255)), byte(irand(127, 255)), 0, 255};
        client_particle_s *p = ClientParticle_new(0, c, 500);
        if (!p)
            break;
        VectorSet(p->origin, flrand(-16, 16), flrand(-16, 16), flrand(-16, 16));
        VectorSet(p->velocity, flrand(-192, 192), flrand(-192, 192), flrand(-192, 192));
        AddParticleToList(e, p);
    }
    AddEffect(nullptr, e);
}

}  // namespace

void GenericExplosion1(clentity_s *, int type, int flags, const vec3_t origin) { Explosion(type, flags, origin, true); }
void GenericExplosion2(clentity_s *, int type, int flags, const vec3_t origin)
{
    Explosion(type, flags, origin, false);
}

// Marks out a box for 15 seconds: `w` is the half width, `z1` and `z2` the two heights relative to
// the origin. One picture is picked for all the marks of a call, so boxes shown together can be
// told apart.
void FXTestBBox(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    float w = 0, z1 = 0, z2 = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &w, &z1, &z2);
    auto *e = ClientEntity_new(type, CEF_NO_DRAW | CEF_ADDITIVE_PARTS, origin, nullptr, 15000);
    if (!e)
        return;
    const int  sprite = 38 + irand(0, 11);
    const byte white[4] = {255, 255, 255, 255};
    auto       mark = [&](float x, float y, float z) {
        client_particle_s *p = ClientParticle_new(uint32_t(sprite), white, 15000);
        if (!p)
            return;
        VectorSet(p->origin, x, y, z);
        VectorClear(p->acceleration);
        p->scale = 2.0f;
        AddParticleToList(e, p);
    };
    // With the option flag the marks sit at the centres of the six faces' axes, otherwise on the
    // eight corners. In the corner loop bit 0 of `i` picks x, bit 1 y and bit 2 z: i = 5 gives (w,
    // -w, z2).
    if (flags & FXF_OPTION1) {
        mark(0, -w, 0), mark(0, w, 0), mark(-w, 0, 0), mark(w, 0, 0), mark(0, 0, z1), mark(0, 0, z2);
    } else {
        for (int i = 0; i < 8; i++)
            mark(i & 1 ? w : -w, i & 2 ? w : -w, i & 4 ? z2 : z1);
    }
    AddEffect(nullptr, e);
}

namespace {

// The player's attachments start once the client shows the player's model.
void PlayerFirstSeenInit(client_entity_s *self, clentity_s *owner)
{
    // Leaves everything as it is, so the next call tries again. Model index 255 is the sign that
    // the player's own model is in place, and the reference points are switched on only past this
    // test.
    if (!owner || owner->current.modelindex != 255)
        return;
    self->ref_mask |= 0x7f;
    EnableRefPoints(static_cast<LERPedReferences_s *>(owner->reference_info), self->ref_mask);
    // Clearing the hook makes this a one-time start; otherwise the shadow, water and crosshair
    // effects would be added again at each call.
    self->add_to_view = nullptr;
    self->update = KeepSelfAI;
    const float detail = fxcv.detail->value;
    // The shadow needs detail 1 or more and the water particles more than 1, while the crosshair
    // is started at any detail.
    if (detail >= 1)
        FXPlayerShadow(owner, 56, 1, owner->lerp_origin);
    if (detail > 1)
        FXWaterParticles(owner, 119, 0, owner->lerp_origin);
    FXCrosshair(owner, FX_CROSSHAIR, 0, owner->lerp_origin);
}

}  // namespace

void FXPlayerPersistant(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    // Comes before the duplicate test, so the gravity value is set again even when the effect is
    // already there.
    fxi.Cvar_SetValue("clfx_gravity", 675.0f);
    // One set of standing effects a player, however often the effect is sent.
    for (const client_entity_s *e = owner->effects; e; e = e->next)
        if (e->effect_id == type)
            return;
    auto *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW, origin, nullptr, 17);
    if (!e)
        return;
    e->update = nullptr;
    // The hook does the real start later, because the player's model may not be shown yet when the
    // effect arrives.
    e->add_to_view = PlayerFirstSeenInit;
    AddEffect(owner, e);
}

// ---------------------------------------------------------------------------
// Precache

void PreCacheItemAmmo()
{
    const char *const names[9] = {"models/items/mana/half/tris.fm",      "models/items/mana/full/tris.fm",
                                  "models/items/mana/half/tris.fm",      "models/items/mana/full/tris.fm",
                                  "models/items/mana/combo/tris.fm",     "models/items/mana/combo/tris.fm",
                                  "models/items/ammo/hellstaff/tris.fm", "models/items/ammo/redrain/tris.fm",
                                  "models/items/ammo/phoenix/tris.fm"};
    for (int i = 0; i < 9; i++)
        ammo_models[i] = Register(names[i]);
}

void PreCacheItemDefense()
{
    // Kinds 1, 4 and 5 get no item model, yet all six kinds get an orbit sprite.
    defense_models[0] = Register("models/items/defense/repulsion/tris.fm");
    defense_models[1] = nullptr;
    defense_models[2] = Register("models/items/defense/polymorph/tris.fm");
    defense_models[3] = Register("models/items/defense/teleport/tris.fm");
    defense_models[4] = defense_models[5] = nullptr;
    for (int i = 0; i < 6; i++)
        defense_orbit_models[i] = Register(DefenseOrbitSprites[i]);
}

void PreCacheHealth()
{
    health_models[0] = Register("models/items/health/healthsmall/tris.fm");
    health_models[1] = Register("models/items/health/healthbig/tris.fm");
}

void PreCacheItemWeapons()
{
    // Cleared first so that a slot not registered below can't keep a pointer from an earlier
    // precache.
    for (model_s *&m : weapon_models)
        m = nullptr;
    weapon_models[2] = Register("models/items/weapons/hellstaff/tris.fm");
    weapon_models[3] = Register("models/items/weapons/array/tris.fm");
    weapon_models[4] = weapon_models[6] = Register("models/items/weapons/bow/tris.fm");
}

void PreCachePuzzleItems()
{
    for (model_s *&m : puzzle_models)
        m = nullptr;
    // Both rows name the same model, and FXPuzzlePickup gives kind 19 its other skin.
    puzzle_models[0] = Register(PuzzleModels[0].model);
    puzzle_models[19] = Register(PuzzleModels[19].model);
}

void PreCachePickup() { halo_model = Register("sprites/fx/halo.sp2"); }
void PreCacheArmorHit() { streak_model = Register("sprites/fx/firestreak.sp2"); }
