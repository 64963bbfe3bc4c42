// Lights at run time: the light itself is baked into the map, so the game
// only switches light styles through their configstrings, hangs halos and
// flames on fixtures as persistent client effects, and burns players who
// walk into a fire. A style from the map names a configstring and is checked
// before it is written.
#include "g_obj.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_class.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_message.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_utils.h"
#include "game/world/g_entities.h"
#include "qcommon/fx_ids.h"

#include "game/save/g_callback_list.h"
#include "qcommon/msg_effects.h"
#include <cstring>

namespace {

// Sets up lights, fixtures and fires from the map and switches them at run time. SpawnFixture
// finds the entity's row in Fixtures, applies its model and box, runs the row's extra step for
// halo, flame or sound, and lets TorchInit attach the switch. SP_env_fire goes through StartFire,
// which fire_use later undoes or repeats. The on or off state sits in a spawn-flag bit,
// persistent_fx holds the effect's handle, and enemy holds the touch entity that burns players, so
// whoever removes a flame has to deal with all three.
constexpr int FIRST_SWITCHABLE_STYLE = 32;
// Counts the configstrings between CS_LIGHTS and CS_ITEMS. A style at or beyond it would land in
// the item names, which is why Switchable refuses it.
constexpr int NUM_LIGHT_STYLES = CS_ITEMS - CS_LIGHTS;

constexpr byte LOOP_FIRE = 123;  // volume 15, attenuation 3

// The bits are read per kind of entity: 0x10 hides a fixture's halo but makes a fire move, and a
// plain light starts off with 0x1 where a fixture uses 0x8. ToggleStyle is therefore told which
// bit to use.
constexpr int LIGHT_START_OFF = 0x1;
constexpr int FIXTURE_FLAME = 0x2;
constexpr int FIXTURE_START_OFF = 0x8;
constexpr int FIXTURE_NO_HALO = 0x10;
constexpr int FIRE_START_OFF = 0x8;
constexpr int FIRE_MOVING = 0x10;
constexpr int FIRE_OPTION = 0x20;

const char *const SmallFire = "ambient/smallfire.wav";

bool Switchable(const edict_s *self)
{
    if (self->style < FIRST_SWITCHABLE_STYLE)
        return false;
    if (self->style >= NUM_LIGHT_STYLES) {
        gi.dprintf("%s at %s: light style %d is not a style\n", self->classname, vtos(self->entstate.origin),
                   self->style);
        return false;
    }
    return true;
}

// In a light style string, a is dark and m is normal brightness, so a single letter gives a steady
// light.
void SetStyle(const edict_s *self, bool on) { gi.configstring(CS_LIGHTS + self->style, on ? "m" : "a"); }

// The state lives in one spawn-flag bit; each use flips it.
void ToggleStyle(edict_s *self, int off_flag)
{
    // A set bit means the light is off now. With spawnflags 0x8, a torch's first use writes m and
    // clears the bit; the next writes a and sets it again.
    const bool on = (self->spawnflags & off_flag) != 0;
    SetStyle(self, on);
    self->spawnflags ^= off_flag;
}

void light_use(edict_s *self, edict_s *, edict_s *) { ToggleStyle(self, LIGHT_START_OFF); }
void torch_use(edict_s *self, edict_s *, edict_s *) { ToggleStyle(self, FIXTURE_START_OFF); }

// Written once the level runs, so the style is not overwritten by the
// world's own table.
void torch_first_switch(edict_s *self)
{
    SetStyle(self, !(self->spawnflags & FIXTURE_START_OFF));
    self->think = nullptr;
}

// Packs the scale into the one byte the effect carries, in steps of 1/32: 1 gives 32, 2.5 gives
// 80, and from 8 up it stays at 255.
int FlameSize(float scale) { return scale < 8 ? static_cast<int>(scale * 32) & 0xff : 255; }

// Hurts at most once a second. The timer sits on the flame, so one hit starts the pause for every
// player in it.
void fire_touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    if (!other->client || level.time < self->touch_time)
        return;
    self->touch_time = level.time + 1;
    T_Damage(other, self, self, vec3_origin, other->entstate.origin, vec3_origin, self->dmg, 0,
             DMGF_NO_ARMOR | DMGF_HOT_FIRE | DMGF_FIRE, MOD_BURNT);
}

void LightInit(edict_s *self)
{
    self->movetype = PHYSICSTYPE_NONE;
    self->solid = SOLID_BBOX;
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->class_id = CID_LIGHT;
    self->takedamage = 0;
    BboxYawAndScale(self);
    gi.linkentity(self);
}

// Comes last in SpawnFixture because it may free the entity, along with the touch entity the
// fixture's flame left in enemy. A fixture without a switchable style stays in the map but gets no
// use callback.
void TorchInit(edict_s *self)
{
    if (deathmatch->value && self->targetname) {
        // Its flame's touch entity would burn on where nothing is seen.
        if (self->enemy)
            G_FreeEdict(self->enemy);
        G_FreeEdict(self);
        return;
    }
    if (!Switchable(self))
        return;
    self->use = G_CB(torch_use);
    self->think = G_CB(torch_first_switch);
    self->think_time = level.time + 1.5f;
}

void FireLoop(edict_s *self, const char *sound)
{
    self->entstate.loop_sound = static_cast<byte>(gi.soundindex(sound));
    self->entstate.loop_sound_data = LOOP_FIRE;
}

// The effect is tied to no entity and stays at spot. No row of Fixtures makes both a halo and a
// flame, so persistent_fx has to hold only one handle.
void Halo(edict_s *self, const vec3_t spot, int flags)
{
    if (self->spawnflags & FIXTURE_NO_HALO)
        return;
    self->persistent_fx = gi.CreatePersistantEffect(nullptr, FX_HALO, flags, spot, "");
}

void HaloBelow(edict_s *self, float drop, int flags = 0)
{
    vec3_t spot;
    VectorCopy(self->entstate.origin, spot);
    spot[2] -= drop;
    Halo(self, spot, flags);
}

void Flame(edict_s *self, float height)
{
    vec3_t spot;
    VectorCopy(self->entstate.origin, spot);
    spot[2] += height;
    SpawnFlame(self, spot);
}

void walltorch_extra(edict_s *self)
{
    FireLoop(self, SmallFire);
    if (self->spawnflags & FIXTURE_FLAME)
        Flame(self, 28);
}
void floortorch_extra(edict_s *self)
{
    FireLoop(self, SmallFire);
    if (self->spawnflags & FIXTURE_FLAME)
        Flame(self, 33);
}
void torch1_extra(edict_s *self)
{
    vec3_t forward, spot;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorMA(self->entstate.origin, 2, forward, spot);
    spot[2] += 16;
    Halo(self, spot, FXF_OPTION1 | FXF_OPTION2);
}
// Style 1 only picks the other skin here; it is below FIRST_SWITCHABLE_STYLE, so TorchInit does
// not treat it as a light to switch.
void gem2_extra(edict_s *self)
{
    if (self->style == 1)
        self->entstate.skinnum = 1;
    Halo(self, self->entstate.origin, FXF_OPTION1 | FXF_OPTION3);
}
void chandelier2_extra(edict_s *self) { SpawnClientAnim(self, 2, nullptr); }
void lantern1_extra(edict_s *self) { HaloBelow(self, 10); }
void lantern3_extra(edict_s *self) { HaloBelow(self, 2); }
void halo_at_origin(edict_s *self) { HaloBelow(self, 0); }
void frame1_halo(edict_s *self)
{
    self->entstate.frame = 1;
    HaloBelow(self, 0);
}

// A null model leaves the look to extra, as light_chandelier2 does with SpawnClientAnim; a null
// extra means the model and box are enough.
struct fixture_s {
    const char *classname, *model;
    vec3_t      mins, maxs;
    void (*extra)(edict_s *self);
};

const fixture_s Fixtures[] = {
    {"light_walltorch", "models/objects/lights/walltorch/tris.fm", {-16, -10, -12}, {10, 10, 12}, walltorch_extra},
    {"light_floortorch", "models/objects/lights/floortorch/tris.fm", {-14, -14, -18}, {14, 14, 18}, floortorch_extra},
    {"light_torch1", "models/objects/lights/sinkcity/light-3/tris.fm", {-4, -6, -5}, {6, 6, 20}, torch1_extra},
    {"light_gem2", "models/objects/lights/sinkcity/light-2/tris.fm", {-1, -6, -8}, {4, 6, 8}, gem2_extra},
    {"light_chandelier1", "models/objects/chandelier/chan1/tris.fm", {-36, -36, -43}, {36, 36, 43}, nullptr},
    {"light_chandelier2", nullptr, {-18, -18, -40}, {18, 18, 40}, chandelier2_extra},
    {"light_chandelier3", "models/objects/chandelier/chan3/tris.fm", {-34, -34, -80}, {34, 34, 0}, nullptr},
    {"light_lantern1", "models/objects/lights/lantern-1/tris.fm", {-28, -8, -22}, {4, 8, 22}, lantern1_extra},
    {"light_lantern2", "models/objects/lights/lantern-2/tris.fm", {-6, -6, -24}, {6, 6, 40}, lantern1_extra},
    {"light_lantern3", "models/objects/lights/lantern-3/tris.fm", {-6, -6, -12}, {6, 6, 11}, lantern3_extra},
    {"light_lantern4", "models/objects/lights/lantern-4/tris.fm", {-18, -7, -7}, {7, 7, 14}, halo_at_origin},
    {"light_lantern5", "models/objects/lights/lantern-4/tris.fm", {-7, -7, -7}, {7, 7, 14}, frame1_halo},
    {"light_buglight", "models/objects/lights/bug/tris.fm", {-7, -7, -7}, {7, 7, 25}, frame1_halo},
};

// An entity without a row in Fixtures is freed. The box has to be in place before LightInit links
// the entity, and extra has to run before TorchInit, which may free the touch entity that extra
// made.
void SpawnFixture(edict_s *self)
{
    const fixture_s *row = nullptr;
    for (const fixture_s &f : Fixtures)
        if (!strcmp(f.classname, self->classname))
            row = &f;
    if (!row) {
        G_FreeEdict(self);
        return;
    }
    if (row->model)
        self->entstate.modelindex = static_cast<byte>(gi.modelindex(row->model));
    VectorCopy(row->mins, self->box_min);
    VectorCopy(row->maxs, self->box_max);
    LightInit(self);
    if (row->extra)
        row->extra(self);
    TorchInit(self);
}

void StartFire(edict_s *self, int flags)
{
    self->persistent_fx = gi.CreatePersistantEffect(self, FX_FIRE, flags, self->entstate.origin, "b",
                                                    FlameSize(self->entstate.scale));
    create_fire_touch(self, self->entstate.origin);
    FireLoop(self, self->entstate.scale >= 1 ? "ambient/fireplace.wav" : SmallFire);
}

// FIRE_START_OFF holds the current state, so each use flips it. persistent_fx and enemy are
// cleared when the fire goes out, so that no handle or pointer to something already removed is
// kept.
void fire_use(edict_s *self, edict_s *, edict_s *)
{
    if (self->spawnflags & FIRE_START_OFF) {
        StartFire(self, FXF_TO_ALL);
        self->spawnflags &= ~FIRE_START_OFF;
        return;
    }
    if (self->persistent_fx)
        gi.RemovePersistantEffect(self->persistent_fx, 7);
    self->persistent_fx = 0;
    self->entstate.loop_sound = 0;
    gi.RemoveEffects(self, FX_FIRE);
    self->spawnflags |= FIRE_START_OFF;
    if (self->enemy)
        G_FreeEdict(self->enemy);
    self->enemy = nullptr;
}

// Runs two seconds after the spawn and swaps the effect at a fixed point for one tied to the
// entity. The scale goes out in eighths here, not in FlameSize's 1/32: 2.5 gives 20.
void firemove_think(edict_s *self)
{
    // The flame rides on the fire from now on.
    if (self->persistent_fx)
        gi.RemovePersistantEffect(self->persistent_fx, 7);
    self->persistent_fx = gi.CreatePersistantEffect(self, FX_FIRE_ON_ENTITY, FXF_AT_OWNER | FXF_TO_ALL,
                                                    self->entstate.origin, "bbb",
                                                    static_cast<int>(self->entstate.scale * 8) & 0xff, 0, 1);
    self->think = nullptr;
}

}  // namespace

void SpawnFlame(edict_s *self, const vec3_t point)
{
    self->persistent_fx = gi.CreatePersistantEffect(self, FX_FIRE, FXF_TO_ALL, point, "b",
                                                    FlameSize(self->entstate.scale));
    create_fire_touch(self, point);
}

// The new entity replaces whatever fire->enemy held, so an earlier one has to be freed beforehand,
// and it does not go away with the fire by itself. Damage is the scale times 3 with the fraction
// dropped: 1 gives 3, 2.5 gives 7.
edict_s *create_fire_touch(edict_s *fire, const vec3_t point)
{
    edict_s *t = G_Spawn();
    t->classname = const_cast<char *>("fire_touch");
    VectorCopy(point, t->entstate.origin);
    t->entstate.scale = fire->entstate.scale;
    t->dmg = static_cast<int>(fire->entstate.scale * 3);
    VectorSet(t->box_min, -8, -8, -2);
    VectorSet(t->box_max, 8, 8, 14);
    t->spawnflags |= 8;
    t->movetype = PHYSICSTYPE_NONE;
    t->touch = G_CB(fire_touch);
    ObjectInit(t, 2, 2, MAT_BUSH, SOLID_TRIGGER);
    fire->enemy = t;
    return t;
}

// The lighting is baked, so an entity without a targetname has nothing to do at run time and is
// freed, as is every such light in deathmatch.
void SP_light(edict_s *self)
{
    if (!self->targetname || deathmatch->value) {
        G_FreeEdict(self);
        return;
    }
    if (!Switchable(self))
        return;
    self->use = G_CB(light_use);
    SetStyle(self, !(self->spawnflags & LIGHT_START_OFF));
}

void SP_light_fixture(edict_s *self) { SpawnFixture(self); }

void SP_env_fire(edict_s *self)
{
    if (!self->entstate.scale)
        self->entstate.scale = 1;
    if (self->targetname) {
        self->use = G_CB(fire_use);
        // Looks for an entity that targets this fire and marks it as burning if it is wood. Only
        // the first match is considered.
        edict_s *fuel = G_Find(nullptr, FOFS(target), self->targetname);
        if (fuel && fuel->materialtype == MAT_WOOD)
            fuel->server_flags |= SVF_BURNING;
    }
    if (self->spawnflags & FIRE_MOVING) {
        VectorSet(self->box_min, -2, -2, -2);
        VectorSet(self->box_max, 2, 2, 2);
        self->friction = 0;
        self->gravity_scale = 0;
        self->mass = 250;
        self->movetype = PHYSICSTYPE_FLY;
        self->model = nullptr;
        self->solid = SOLID_NOT;
        self->clip_mask = MASK_MONSTERSOLID;
    } else {
        VectorSet(self->box_min, 0, -10, -24);
        VectorSet(self->box_max, 20, 10, 0);
    }
    self->entstate.effect_flags |= EF_ALWAYS_ADDTOVIEW | EF_WORLD_EFFECTS;
    gi.linkentity(self);
    // A fire that starts off has its box and flags by now but no effect, touch entity or sound;
    // fire_use supplies them at the first use.
    if (self->spawnflags & FIRE_START_OFF)
        return;
    if (self->spawnflags & FIRE_MOVING) {
        self->think = G_CB(firemove_think);
        self->think_time = level.time + 2;
    }
    StartFire(self, FXF_TO_ALL | ((self->spawnflags & FIRE_OPTION) ? FXF_OPTION1 : 0));
}

void SP_env_sun1(edict_s *self)
{
    self->solid = SOLID_NOT;
    self->movetype = PHYSICSTYPE_NONE;
    // A fixed point in world coordinates, so where the entity stands in the map has no influence
    // on the flare.
    const vec3_t spot = {200, -100, 4000};
    self->persistent_fx = gi.CreatePersistantEffect(nullptr, FX_LENS_FLARE, FXF_OPTION1 | FXF_OPTION2, spot, "bbbf",
                                                    128, 108, 64, 0.75f);
}

void LightStaticsInit() {}

// Callbacks a saved game may name.
G_CALLBACKS(g_light, G_CALLBACK(ToggleStyle), G_CALLBACK(torch_first_switch), G_CALLBACK(fire_touch),
            G_CALLBACK(LightInit), G_CALLBACK(TorchInit), G_CALLBACK(FireLoop), G_CALLBACK(Halo), G_CALLBACK(HaloBelow),
            G_CALLBACK(Flame), G_CALLBACK(walltorch_extra), G_CALLBACK(floortorch_extra), G_CALLBACK(torch1_extra),
            G_CALLBACK(gem2_extra), G_CALLBACK(frame1_halo), G_CALLBACK(SpawnFixture), G_CALLBACK(StartFire),
            G_CALLBACK(fire_use), G_CALLBACK(firemove_think), G_CALLBACK(SpawnFlame), G_CALLBACK(SP_light),
            G_CALLBACK(SP_env_fire), G_CALLBACK(SP_env_sun1), G_CALLBACK(light_use), G_CALLBACK(torch_use),
            G_CALLBACK(chandelier2_extra), G_CALLBACK(lantern1_extra), G_CALLBACK(lantern3_extra),
            G_CALLBACK(halo_at_origin), G_CALLBACK(SP_light_fixture));
