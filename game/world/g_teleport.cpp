// Teleporters, their destinations and the magic portal. A teleporter is a
// trigger brush whose touch starts the player's teleport fade; its glowing
// pad is a second entity that carries the persistent effect, freed whenever
// the teleporter is switched off so that switching never leaks entities.
#include "game/framework/g_alloc.h"
#include "game/framework/g_class.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_utils.h"
#include "game/player/p_game_local.h"
#include "game/spells/spl_local.h"
#include "game/world/g_entities.h"
#include "qcommon/fx_ids.h"

#include "game/save/g_callback_list.h"
#include "qcommon/msg_effects.h"
#include <cstring>

namespace {

// Leaves the pad entity in place but without its persistent effect; CreatePad still makes and
// links it.
constexpr int TELEPORTER_NO_PAD = 0x1;
// The teleporter spawns without touch or pad and waits for GMSG_UNSUSPEND to switch it on.
constexpr int TELEPORTER_START_OFF = 0x4;
// Without this flag the spawn function zeroes style, so the map's number of destinations counts
// only when the flag is set.
constexpr int TELEPORTER_KEEP_STYLE = 0x8;

// Read only in deathmatch, where it replaces the target lookup with SelectSpawnPoint.
constexpr int TELEPORTER_DM_SPAWN = 0x2;

// Seconds the magic portal ignores further uses after a toggle, and further touches after a player
// has touched it.
constexpr float PORTAL_LOCK = 4.0f;

// The destination of a map teleporter, or false when the draw names one
// that does not exist.
bool TeleporterDestination(edict_s *teleporter, edict_s *player, vec3_t origin, vec3_t angles)
{
    if (deathmatch->value && (teleporter->spawnflags & TELEPORTER_DM_SPAWN)) {
        SelectSpawnPoint(player, origin, angles);
        return true;
    }
    if (!teleporter->target)
        return false;
    // Style is the number of destinations sharing the target name. With style 3 a draw of 2 runs
    // the search twice, each G_Find going on from the last match, and so ends on the second one. A
    // style of zero or less takes the first.
    int      c = teleporter->style > 0 ? irand(1, teleporter->style) : 1;
    edict_s *dest = nullptr;
    while (c-- > 0)
        if (!(dest = G_Find(dest, FOFS(targetname), teleporter->target)))
            return false;
    // The landing point is misc_vector, which SP_misc_teleporter_dest worked out from the floor,
    // not the destination's own origin.
    VectorCopy(dest->misc_vector, origin);
    VectorCopy(dest->entstate.angles, angles);
    return true;
}

// The pad is kept in self->enemy, which is how Activate knows that one exists and how
// Teleporter_Deactivate finds the one to free.
void CreatePad(edict_s *self)
{
    edict_s *pad = G_Spawn();
    pad->classname = const_cast<char *>("teleporter_pad");
    VectorCopy(self->box_min, pad->box_min);
    VectorCopy(self->box_max, pad->box_max);
    pad->solid = SOLID_NOT;
    pad->entstate.effect_flags |= EF_PAD;
    gi.linkentity(pad);
    self->enemy = pad;
    if (self->spawnflags & TELEPORTER_NO_PAD)
        return;
    vec3_t centre;
    // The middle of the box on each axis: from -32 to 96 it is -32 + 128 * 0.5 = 32. The entity's
    // origin is not added.
    for (int i = 0; i < 3; i++)
        centre[i] = self->box_min[i] + (self->box_max[i] - self->box_min[i]) * 0.5f;
    pad->persistent_fx = gi.CreatePersistantEffect(pad, FX_TELEPORT_PAD, FXF_TO_ALL, centre, "");
}

// Can be repeated without harm: an existing pad is kept, so a second unsuspend message does not
// make another.
void Activate(edict_s *self)
{
    self->touch = G_CB(teleporter_touch);
    if (!self->enemy)
        CreatePad(self);
}

void Teleporter_Activate(edict_s *self, qmessage_s *) { Activate(self); }

void Teleporter_Deactivate(edict_s *self, qmessage_s *)
{
    // Touch goes first, before the early return, so that a teleporter without a pad is switched
    // off too.
    self->touch = nullptr;
    edict_s *pad = self->enemy;
    if (!pad)
        return;
    gi.RemoveEffects(pad, FX_TELEPORT_PAD);
    if (pad->persistent_fx) {
        gi.RemovePersistantEffect(pad->persistent_fx, 1);
        pad->persistent_fx = 0;
    }
    // Nothing else knows the pad; an activation makes a new one.
    G_FreeEdict(pad);
    self->enemy = nullptr;
}

// Works only for clients, and only when the first entity named by target is a target_changelevel
// with a use function. The lock is set even when no such exit is found, so that a player standing
// in the portal does not repeat the search at each touch.
void misc_magic_portal_touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    if (!other->client || !LevelTimeReached(self->touch_time))
        return;
    if (self->target) {
        edict_s *exit = G_Find(nullptr, FOFS(targetname), self->target);
        if (exit && exit->use && exit->classname && !strcmp(exit->classname, "target_changelevel"))
            exit->use(exit, self, other);
    }
    self->touch_time = level.time + PORTAL_LOCK;
}

// Toggles the portal, with solid as the record of its state: SOLID_NOT is closed, anything else is
// open. A use that comes within PORTAL_LOCK seconds of the last toggle is dropped, not queued.
void misc_magic_portal_use(edict_s *self, edict_s *, edict_s *)
{
    if (level.time < self->impact_time)
        return;
    if (self->solid == SOLID_NOT) {
        self->solid = SOLID_TRIGGER;
        self->touch = G_CB(misc_magic_portal_touch);
        self->persistent_fx = gi.CreatePersistantEffect(self, FX_MAGIC_PORTAL, FXF_TO_ALL, self->entstate.origin, "vbb",
                                                        self->entstate.angles, self->style & 0xff, self->count & 0xff);
        self->entstate.effect_flags &= ~EF_PORTAL_CLOSED;
    } else {
        self->solid = SOLID_NOT;
        self->touch = nullptr;
        if (self->persistent_fx)
            gi.RemovePersistantEffect(self->persistent_fx, 15);
        self->persistent_fx = 0;
        self->entstate.effect_flags |= EF_PORTAL_CLOSED;
    }
    // Solidity has just changed, so the entity is linked again for the world to take notice.
    gi.linkentity(self);
    self->impact_time = level.time + PORTAL_LOCK;
}

}  // namespace

// CanTeleport is asked before a destination is drawn, and a failed draw leaves the toucher where
// it is.
void teleporter_touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    if (!CanTeleport(other))
        return;
    vec3_t origin, angles;
    if (TeleporterDestination(self, other, origin, angles))
        StartTeleport(other, origin, angles, 0);
}

void TeleporterStaticsInit()
{
    // These receivers are what trigger_Deactivate and trigger_Activate reach when they post
    // suspend and unsuspend messages to a teleporter.
    classStatics[CID_TELEPORTER].msgReceivers[GMSG_SUSPEND] = Teleporter_Deactivate;
    classStatics[CID_TELEPORTER].msgReceivers[GMSG_UNSUSPEND] = Teleporter_Activate;
}

void SP_misc_teleporter(edict_s *self)
{
    // In deathmatch a teleporter may lack a target, since TELEPORTER_DM_SPAWN needs none.
    if (!self->target && !deathmatch->value) {
        gi.dprintf("teleporter without a target.\n");
        G_FreeEdict(self);
        return;
    }
    // A damage field may become a teleporter without a teleporter of the
    // map's own having set the class up.
    if (!Cid_init[CID_TELEPORTER]) {
        TeleporterStaticsInit();
        Cid_init[CID_TELEPORTER] = 1;
    }
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->class_id = CID_TELEPORTER;
    self->movetype = PHYSICSTYPE_NONE;
    self->server_flags |= SVF_NOCLIENT;
    self->solid = SOLID_TRIGGER;
    gi.setmodel(self, self->model);
    gi.linkentity(self);
    if (!(self->spawnflags & TELEPORTER_KEEP_STYLE))
        self->style = 0;
    // Comes after setmodel because CreatePad copies this entity's box to the pad and centres the
    // effect in it.
    if (!(self->spawnflags & TELEPORTER_START_OFF))
        Activate(self);
}

void SP_misc_teleporter_dest(edict_s *self)
{
    VectorSet(self->box_min, -32, -32, -24);
    VectorSet(self->box_max, 32, 32, -16);
    self->entstate.skinnum = 0;
    self->solid = SOLID_NOT;
    gi.linkentity(self);

    vec3_t below;
    VectorCopy(self->entstate.origin, below);
    below[2] -= 500;
    trace_s tr;
    // A point trace from the origin to 500 units below it. If it hits nothing, endpos is the far
    // end and the landing point is based on that.
    gi.trace(self->entstate.origin, vec3_origin, vec3_origin, below, nullptr, 0x82010003, &tr);
    // The landing point is where the player's origin stands above the floor.
    VectorCopy(tr.endpos, self->misc_vector);
    // The lower bound of the player's box is negative, so subtracting it raises the point: with a
    // bound of -24, a floor at 100 gives a landing height of 124.
    self->misc_vector[2] -= player_mins[2];
}

void SP_misc_magic_portal(edict_s *self)
{
    VectorSet(self->box_min, -16, -16, -32);
    VectorSet(self->box_max, 16, 16, 32);
    self->entstate.scale = 1.0f;
    self->friction = 0;
    self->gravity_scale = 0;
    self->mass = 250;
    self->movetype = PHYSICSTYPE_NONE;
    self->solid = SOLID_NOT;
    self->touch = nullptr;
    self->use = G_CB(misc_magic_portal_use);
    self->entstate.effect_flags |= EF_WORLD_EFFECTS;
    self->server_flags |= SVF_ALWAYS_SEND;
    // A portal with no spawn flags opens at once by way of its own use function, which also starts
    // the lock, so it cannot be closed again in the first PORTAL_LOCK seconds. With any flag set
    // it stays closed until used.
    if (!self->spawnflags)
        misc_magic_portal_use(self, nullptr, nullptr);
    gi.linkentity(self);
}

// Functions a saved game may name. One newly stored in an entity through G_CB belongs in this list
// as well.
G_CALLBACKS(g_teleport, G_CALLBACK(teleporter_touch), G_CALLBACK(CreatePad), G_CALLBACK(Activate),
            G_CALLBACK(Teleporter_Activate), G_CALLBACK(Teleporter_Deactivate), G_CALLBACK(misc_magic_portal_touch),
            G_CALLBACK(misc_magic_portal_use), G_CALLBACK(SP_misc_teleporter), G_CALLBACK(SP_misc_teleporter_dest),
            G_CALLBACK(SP_misc_magic_portal));
