// The plain map entities: markers, the corners and combat points that lead
// creatures, walls and falling objects that appear on use, the item spitter,
// the checkpoint that moves the player start, and the reflection test the
// spells and creatures share.
#include "game/framework/g_alloc.h"
#include "game/framework/g_class.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_utils.h"
#include "game/player/p_game_local.h"
#include "game/world/g_entities.h"
#include "game/world/g_items.h"
#include "qcommon/fx_ids.h"

#include "game/save/g_callback_list.h"
#include <cstring>

namespace {

// This bit is read on the corner that comes next, not on the one being touched. COMBAT_HOLD has
// the same value but is read on combat points.
constexpr unsigned CORNER_TELEPORT = 0x1;
constexpr unsigned COMBAT_HOLD = 0x1;
constexpr unsigned HELD_AT_COMBAT_POINT = 0x80;

constexpr unsigned WALL_TRIGGER_SPAWN = 0x1;
constexpr unsigned WALL_TOGGLE = 0x2;
constexpr unsigned WALL_START_ON = 0x4;

constexpr unsigned SPITTER_NO_FLASH = 0x1;

// Fires a corner's or point's path target in place of its target.
void UsePathTarget(edict_s *self, edict_s *activator)
{
    // G_UseTargets works from target, so the path target is swapped in for the call and the old
    // pointer put back afterwards.
    char *saved = self->target;
    self->target = self->pathtarget;
    G_UseTargets(self, activator);
    self->target = saved;
}

}  // namespace

// Only a creature that was heading for this corner and has no enemy is handled, so a chase across
// a corner neither fires it nor changes the route.
void path_corner_touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    if (other->movetarget != self || other->enemy)
        return;
    if (self->pathtarget) {
        UsePathTarget(self, other);
        // The fired targets may have removed the corner or the creature, so both are checked
        // before they are used again.
        if (!self->in_use || !other->in_use)
            return;
    }
    edict_s *next = self->target ? G_PickTarget(self->target) : nullptr;
    if (next && (next->spawnflags & CORNER_TELEPORT)) {
        VectorCopy(next->entstate.origin, other->entstate.origin);
        // Lines up the bottoms of the two boxes: a corner at height 100 with box_min -8 puts a
        // creature with box_min -24 at 116, so both bottoms are at 92.
        other->entstate.origin[2] += next->box_min[2] - other->box_min[2];
        gi.linkentity(other);
        // The creature already stands at the teleport corner, so its goal is the corner after
        // that, or null at the end of the path.
        next = next->target ? G_PickTarget(next->target) : nullptr;
    }
    other->movetarget = other->goalentity = next;
    if (self->wait) {
        other->monsterinfo.pausetime = level.time + self->wait;
        QPostMessage(other, GMSG_STAND, 2, "");
    } else if (!next) {
        // With nowhere to go the pause is 100000000 seconds, in effect for good.
        other->monsterinfo.pausetime = level.time + 100000000;
        QPostMessage(other, GMSG_STAND, 2, "");
    } else {
        vec3_t d;
        VectorSubtract(next->entstate.origin, other->entstate.origin, d);
        other->ideal_yaw = vectoyaw(d);
    }
}

namespace {

void point_combat_touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    if (other->movetarget != self)
        return;
    if (self->target) {
        other->target = self->target;
        other->goalentity = other->movetarget = G_PickTarget(self->target);
        if (!other->goalentity) {
            gi.dprintf("%s at %s target %s does not exist\n", self->classname, vtos(self->entstate.origin),
                       self->target);
            // Pointing movetarget back at this point makes the block below end the visit, as it
            // does for a point with no target.
            other->movetarget = self;
        }
        self->target = nullptr;  // only the first creature is sent on
    } else if ((self->spawnflags & COMBAT_HOLD) && !(other->entity_flags & (FL_FLY | FL_SWIM))) {
        // Reached only when target is null, so a hold point with a target sends its first creature
        // on and can hold later ones. Flyers and swimmers are not held.
        other->spawnflags |= HELD_AT_COMBAT_POINT;
        QPostMessage(other, GMSG_STAND, 2, "");
    }
    if (other->movetarget == self) {
        other->target = nullptr;
        other->movetarget = nullptr;
        other->goalentity = other->enemy;
        other->monsterinfo.aiflags &= ~AIF_COMBATPOINT;
    }
    if (self->pathtarget) {
        edict_s *activator = other;
        // The first player among enemy, old enemy and activator is credited with the firing;
        // without one it is the creature itself.
        for (edict_s *e : {other->enemy, other->oldenemy, other->activator})
            if (e && e->client) {
                activator = e;
                break;
            }
        UsePathTarget(self, activator);
    }
}

// Each use flips the wall between solid and shown, and neither. KillBox runs only when the wall
// appears, to clear the space it fills.
void func_wall_use(edict_s *self, edict_s *, edict_s *)
{
    if (self->solid == SOLID_NOT) {
        self->solid = SOLID_BSP;
        self->server_flags &= ~SVF_NOCLIENT;
        KillBox(self);
    } else {
        self->solid = SOLID_NOT;
        self->server_flags |= SVF_NOCLIENT;
    }
    gi.linkentity(self);
    // Without the toggle flag the hook goes after the first use, so a wall that has appeared
    // stays.
    if (!(self->spawnflags & WALL_TOGGLE))
        self->use = nullptr;
}

void func_object_touch(edict_s *self, edict_s *other, plane_s *plane, surface_s *)
{
    // Only a landing on the toucher hurts it.
    if (!plane || plane->normal[2] < 1.0f || !other->takedamage)
        return;
    // Needs a plane that faces straight up: a slope with a normal z of 0.7 has already returned.
    T_Damage(other, self, self, vec3_origin, self->entstate.origin, vec3_origin, self->dmg, 1, DMGF_NO_ARMOR,
             MOD_OBJECT);
}

// The touch hook is set here and not at spawn, so the object hurts nothing before its release.
void func_object_release(edict_s *self)
{
    self->movetype = PHYSICSTYPE_STEP;
    self->touch = G_CB(func_object_touch);
}

void func_object_use(edict_s *self, edict_s *, edict_s *)
{
    self->solid = SOLID_BSP;
    self->use = nullptr;
    self->server_flags &= ~SVF_NOCLIENT;
    KillBox(self);
    func_object_release(self);
}

void ItemSpitterSpit(edict_s *self, edict_s *other, edict_s *)
{
    if (!self->target || self->style != 1)
        return;
    // Spent by this use. A use without a target returns earlier and leaves the spitter armed.
    self->style = 0;
    // SP_item_spitter keeps count at 1 or more, which this division needs. A count of 4 gives yaws
    // of 0, 90, 180 and 270.
    const float step = 360.0f / static_cast<float>(self->count);
    vec3_t      dir = {other ? other->entstate.angles[PITCH] : 0, 0, other ? other->entstate.angles[ROLL] : 0};
    for (int i = 0; i < self->count; i++) {
        vec3_t forward;
        AngleVectors(dir, forward, nullptr, nullptr);
        edict_s *spat = G_Spawn();
        VectorMA(self->entstate.origin, self->damage_radius, forward, spat->entstate.origin);
        // SP_item_spitter keeps the items' spawn flags in mass. They go in before either spawn
        // call, so that the spawn code can see them.
        spat->spawnflags |= static_cast<unsigned>(self->mass);
        item_s *item = pe && pe->FindItemByClassname ? pe->FindItemByClassname(self->target) : nullptr;
        if (item) {
            spat->movetype = PHYSICSTYPE_STEP;
            SpawnItem(spat, item);
        } else {
            // A target that is not an item is tried as the class name of some other entity.
            spat->classname = self->target;
            ED_CallSpawn(spat);
        }
        if (!(self->spawnflags & SPITTER_NO_FLASH))
            gi.CreateEffect(nullptr, FX_PICKUP, 0, spat->entstate.origin, "");
        dir[YAW] += step;
    }
}

// A named search ignores case and gives null when no start matches. An empty name prefers a start
// without a targetname, then takes the first start there is.
edict_s *PlayerStartFor(const char *name)
{
    edict_s *spot = nullptr;
    if (name[0]) {
        while ((spot = G_Find(spot, FOFS(classname), "info_player_start")) != nullptr)
            if (spot->targetname && !Q_stricmp(spot->targetname, name))
                return spot;
        return nullptr;
    }
    while ((spot = G_Find(spot, FOFS(classname), "info_player_start")) != nullptr)
        if (!spot->targetname)
            return spot;
    return G_Find(nullptr, FOFS(classname), "info_player_start");
}

void respawner_touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    if (!other->client)
        return;
    edict_s *spot = PlayerStartFor(game.spawn_point);
    if (!spot) {
        gi.error("Couldn't find spawn point %s\n", game.spawn_point);
        return;
    }
    vec3_t mins;
    VectorAdd(self->entstate.origin, self->box_min, mins);
    // Centres the start on the checkpoint: origin 100, box_min -32 and size 64 give 68 + 32 = 100.
    // Its height becomes the top of the box.
    for (int i = 0; i < 2; i++)
        spot->entstate.origin[i] = mins[i] + self->box_size[i] * 0.5f;
    spot->entstate.origin[2] = mins[2] + self->box_size[2];
    VectorCopy(self->entstate.angles, spot->entstate.angles);
    // The checkpoint works once, for the first player who touches it.
    G_FreeEdict(self);
}

}  // namespace

void SP_point_combat(edict_s *self)
{
    VectorSet(self->box_min, -8, -8, -16);
    VectorSet(self->box_max, 8, 8, 16);
    self->solid = SOLID_TRIGGER;
    self->touch = G_CB(point_combat_touch);
    self->server_flags = SVF_NOCLIENT;
    gi.linkentity(self);
}

void SP_info_null(edict_s *self) { G_FreeEdict(self); }

void SP_info_notnull(edict_s *self)
{
    VectorCopy(self->entstate.origin, self->abs_min);
    VectorCopy(self->entstate.origin, self->abs_max);
    self->solid = SOLID_TRIGGER;
    self->movetype = PHYSICSTYPE_NONE;
}

void SP_func_wall(edict_s *self)
{
    self->movetype = PHYSICSTYPE_PUSH;
    gi.setmodel(self, self->model);
    if (self->spawnflags & 8)
        self->entstate.effect_flags |= EF_FRAME_SECONDS;
    if (self->spawnflags & 16)
        self->entstate.effect_flags |= EF_FRAME_TENTHS;
    if (!(self->spawnflags & (WALL_TRIGGER_SPAWN | WALL_TOGGLE | WALL_START_ON))) {
        self->solid = SOLID_BSP;
        gi.linkentity(self);
        return;
    }
    self->spawnflags |= WALL_TRIGGER_SPAWN;
    if ((self->spawnflags & WALL_START_ON) && !(self->spawnflags & WALL_TOGGLE)) {
        gi.dprintf("func_wall START_ON without TOGGLE\n");
        // Without this bit the first use would hide the wall and drop its hook, and it could not
        // come back.
        self->spawnflags |= WALL_TOGGLE;
    }
    self->use = G_CB(func_wall_use);
    if (self->spawnflags & WALL_START_ON) {
        self->solid = SOLID_BSP;
    } else {
        self->solid = SOLID_NOT;
        self->server_flags |= SVF_NOCLIENT;
    }
    gi.linkentity(self);
}

void SP_func_object(edict_s *self)
{
    gi.setmodel(self, self->model);
    for (int i = 0; i < 3; i++) {
        // A brush 64 units wide gets a box 62 wide. The model must be set first, since that fills
        // in the box.
        self->box_min[i] += 1;
        self->box_max[i] -= 1;
    }
    if (!self->dmg)
        self->dmg = 100;
    self->movetype = PHYSICSTYPE_PUSH;
    // Any spawn flag, the animation bits 2 and 4 included, makes the object start hidden and wait
    // for a use. With none it is released 0.2 seconds after spawning.
    if (self->spawnflags) {
        self->solid = SOLID_NOT;
        self->use = G_CB(func_object_use);
        self->server_flags = SVF_NOCLIENT;
    } else {
        self->solid = SOLID_BSP;
        self->think = G_CB(func_object_release);
        self->think_time = level.time + 0.2f;
    }
    if (self->spawnflags & 2)
        self->entstate.effect_flags |= EF_FRAME_SECONDS;
    if (self->spawnflags & 4)
        self->entstate.effect_flags |= EF_FRAME_TENTHS;
    self->clip_mask = MASK_MONSTERSOLID;
    gi.linkentity(self);
}

void SP_item_spitter(edict_s *self)
{
    VectorSet(self->box_min, -4, -4, -4);
    VectorSet(self->box_max, 4, 4, 4);
    self->style = 1;
    self->movetype = PHYSICSTYPE_NONE;
    self->solid = SOLID_NOT;
    self->use = G_CB(ItemSpitterSpit);
    // A ring of no items, or of a count that would divide by zero, is one.
    if (self->count <= 0)
        self->count = 1;
    // st holds the map keys only during spawning, so the radius and the second flag word are kept
    // in fields that ItemSpitterSpit reads later.
    self->damage_radius = static_cast<float>(st.radius);
    self->mass = st.spawnflags2;
    gi.linkentity(self);
}

void misc_update_spawner(edict_s *self)
{
    self->movetype = PHYSICSTYPE_NONE;
    self->solid = SOLID_TRIGGER;
    self->touch = G_CB(respawner_touch);
    self->server_flags = SVF_NOCLIENT;
    gi.setmodel(self, self->model);
    gi.linkentity(self);
}

qboolean EntReflecting(edict_s *ent, qboolean checkmonster, qboolean checkplayer)
{
    if (!ent)
        return false;
    if (checkmonster && (ent->server_flags & SVF_MONSTER) && (ent->server_flags & SVF_REFLECTS))
        return true;
    if (!checkplayer || !ent->client)
        return false;
    const playerinfo_s &pi = ent->client->playerinfo;
    if (!LevelTimeReached(pi.reflect_end))
        return true;
    // Gold armour reflects by chance with a new roll on each call, so asking twice about one hit
    // can give two answers.
    if (pi.persistent.armour_kind == ARMOR_GOLD && pi.persistent.armour_amount > 0)
        return irand(0, 100) < 30;
    return false;
}

G_CALLBACKS(g_misc, G_CALLBACK(UsePathTarget), G_CALLBACK(path_corner_touch), G_CALLBACK(point_combat_touch),
            G_CALLBACK(func_wall_use), G_CALLBACK(func_object_touch), G_CALLBACK(func_object_release),
            G_CALLBACK(func_object_use), G_CALLBACK(ItemSpitterSpit), G_CALLBACK(respawner_touch),
            G_CALLBACK(SP_point_combat), G_CALLBACK(SP_info_null), G_CALLBACK(SP_info_notnull),
            G_CALLBACK(SP_func_wall), G_CALLBACK(SP_func_object), G_CALLBACK(SP_item_spitter),
            G_CALLBACK(misc_update_spawner), G_CALLBACK(EntReflecting));
