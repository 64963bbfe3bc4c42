// Field triggers act on whatever stands in them every frame it touches
// them: pushing, hurting, changing gravity, making creatures jump; and the
// flamethrower, a volume that shows a flame jet and burns what is in it.
// Their numbers come from the map; a gravity field without one is refused.
#include "g_world.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_class.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_utils.h"
#include "game/save/g_callback_list.h"
#include "game/world/g_entities.h"
#include "qcommon/fx_ids.h"

#include <cstdlib>
#include <cstring>

// Player flag set whenever something carries or knocks the player.

void InitField(edict_s *self)
{
    // All-zero angles count as no direction given, and move_dir is then left as it was.
    if (!VectorCompare(self->entstate.angles, vec3_origin))
        G_SetMovedir(self->entstate.angles, self->move_dir);
    // A default id. Spawn functions with message receivers of their own, such as the damage
    // field's, must set their id after calling this or it is overwritten.
    self->class_id = 8;
    self->solid = SOLID_TRIGGER;
    self->movetype = PHYSICSTYPE_NONE;
    // A leading '*' names a brush model inside the map. With any other name the entity keeps the
    // box it has.
    if (self->model && self->model[0] == '*')
        gi.setmodel(self, self->model);
    // This assigns rather than adds, so server flags set before the call are lost.
    self->server_flags = SVF_NOCLIENT;
    gi.linkentity(self);
}

// ---------------------------------------------------------------------------
// Fog

static void FogDensity_touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    // The target key is read as a number here, not as a name: "0.5" sets a density of 0.5, and a
    // field without one clears the fog to 0. Only players have a client to set it on.
    if (other->client)
        other->client->ps.fog_density = self->target ? static_cast<float>(strtod(self->target, nullptr)) : 0;
}

void SP_trigger_fogdensity(edict_s *ent)
{
    InitField(ent);
    ent->touch = G_CB(FogDensity_touch);
}

// ---------------------------------------------------------------------------
// Push

static void push_touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    // Only the living are pushed, but the targets below fire for whatever touches the field.
    if (other->health > 0) {
        if (other->client) {
            other->client->playerinfo.player_flags |= PLAYER_FLAG_KNOCKED;
            // Without ground under him the player counts as airborne, so the push can lift him.
            other->groundentity = nullptr;
        }
        vec3_t forward, up;
        AngleVectors(self->entstate.angles, forward, nullptr, up);
        // Speed is applied twice, once forward and once up. With level angles and the default 500
        // the velocity gains (500, 0, 500), and it gains that again on every further touch.
        VectorMA(other->velocity, self->speed, forward, other->velocity);
        VectorMA(other->velocity, self->speed, up, other->velocity);
    }
    G_UseTargets(self, self);
    // Flag 1 makes the push single-shot. Firing the targets may already have freed this trigger,
    // hence the in_use test before freeing it.
    if (self->in_use && (self->spawnflags & 1)) {
        self->touch = nullptr;
        G_FreeEdict(self);
    }
}

// Pushes the activator as if it had walked in. The null plane and surface are fine because
// push_touch ignores both.
static void push_touch_trigger(edict_s *self, edict_s *, edict_s *activator)
{
    if (activator)
        push_touch(self, activator, nullptr, nullptr);
}

static void push_suspend(edict_s *self, qmessage_s *)
{
    self->solid = SOLID_NOT;
    self->touch = nullptr;
    // Relinking makes the world take note of the changed solidity; the resume below does the same.
    gi.linkentity(self);
}

static void push_unsuspend(edict_s *self, qmessage_s *)
{
    self->solid = SOLID_TRIGGER;
    self->touch = G_CB(push_touch);
    gi.linkentity(self);
}

void TrigPushStaticsInit()
{
    // The index has to equal the class_id set in SP_trigger_push, or the suspend messages would
    // not find these receivers.
    classStatics[39].msgReceivers[GMSG_SUSPEND] = push_suspend;
    classStatics[39].msgReceivers[GMSG_UNSUSPEND] = push_unsuspend;
}

void SP_trigger_push(edict_s *ent)
{
    InitTrigger(ent);
    ent->solid = SOLID_TRIGGER;
    ent->msgHandler = G_CB(DefaultMsgHandler);
    ent->class_id = 39;
    // Zero counts as not given, so a map cannot ask for a push of no strength.
    if (!ent->speed)
        ent->speed = 500;
    // The set-up has turned the map angles into move_dir; the push uses
    // only the tilt about x.
    ent->entstate.angles[2] = st.zangle;
    ent->touch = G_CB(push_touch);
    ent->TriggerActivated = G_CB(push_touch_trigger);
    gi.linkentity(ent);
}

// ---------------------------------------------------------------------------
// Damage fields

static void DamageField_Touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    // The timer belongs to the field, not to the victim. When two creatures stand in it, a hit on
    // one holds off the other until the time is reached again.
    if (!other->takedamage || !LevelTimeReached(self->touch_damage_time))
        return;
    // Flag 16 slows the field to one hit a second; without it a hit may land every server frame.
    // With the default damage of 5, the slow field takes 5 points a second before any reductions.
    self->touch_damage_time = level.time + ((self->spawnflags & 16) ? 1.0f : FRAMETIME);
    // The sound needs a hit on a frame number divisible by ten, which keeps a field that hits
    // every frame from restarting it constantly. Flag 4 silences it.
    if (!(self->spawnflags & 4) && self->use_sound && level.frame_count % 10 == 0)
        gi.sound(other, CHAN_AUTO, self->use_sound, 1, ATTN_NORM, 0);
    int flags = DMGF_NO_ARMOR | DMGF_SPELL;
    if (self->spawnflags & 8)
        flags |= DMGF_NO_PROTECTION;
    T_Damage(other, self, self, vec3_origin, other->entstate.origin, vec3_origin, self->dmg, self->dmg, flags,
             MOD_FIELD);
    G_UseTargets(self, self);
}

static void DamageField_Use(edict_s *self, edict_s *, edict_s *)
{
    // Each use flips the field between solid and not. Without flag 2 the callback is dropped after
    // this one switch.
    self->solid = self->solid == SOLID_NOT ? SOLID_TRIGGER : SOLID_NOT;
    if (!(self->spawnflags & 2))
        self->use = nullptr;
    gi.linkentity(self);
}

static void damage_suspend(edict_s *self, qmessage_s *)
{
    self->solid = SOLID_NOT;
    self->use = nullptr;
    gi.linkentity(self);
}

static void damage_unsuspend(edict_s *self, qmessage_s *)
{
    self->solid = SOLID_TRIGGER;
    self->use = G_CB(DamageField_Use);
    gi.linkentity(self);
}

void TrigDamageStaticsInit()
{
    // Index 38 pairs with the class_id set in SP_trigger_Damage, so both must change together.
    classStatics[38].msgReceivers[GMSG_SUSPEND] = damage_suspend;
    classStatics[38].msgReceivers[GMSG_UNSUSPEND] = damage_unsuspend;
}

void SP_trigger_Damage(edict_s *ent)
{
    // The limit is exclusive: 100 still makes a damage field, while 101 becomes a teleporter and
    // skips all the set-up below.
    if (deathmatch->value && ent->dmg > 100) {
        // In deathmatch a deadly field is a way out: a teleporter to a
        // spawn point.
        ent->spawnflags = 2;
        SP_misc_teleporter(ent);
        return;
    }
    InitField(ent);
    ent->msgHandler = G_CB(DefaultMsgHandler);
    // Has to follow InitField, which writes its own id.
    ent->class_id = 38;
    ent->touch = G_CB(DamageField_Touch);
    if (!ent->dmg)
        ent->dmg = 5;
    // Flag 1 starts the field switched off. Flag 2 supplies the use callback that can turn it on.
    ent->solid = (ent->spawnflags & 1) ? SOLID_NOT : SOLID_TRIGGER;
    if (ent->spawnflags & 2)
        ent->use = G_CB(DamageField_Use);
    ent->movetype = PHYSICSTYPE_NONE;
    gi.linkentity(ent);
}

// ---------------------------------------------------------------------------
// Gravity and creature jumps

static void GravityField_Touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    other->gravity_scale = self->gravity_scale;  // for the rest of the level
    G_UseTargets(self, self);
}

void SP_trigger_Gravity(edict_s *ent)
{
    // Only a missing key is refused. The text "0" passes and gives a scale of 0.
    if (!st.gravity) {
        gi.dprintf("trigger_Gravity without gravity set at %s\n", vtos(ent->entstate.origin));
        G_FreeEdict(ent);
        return;
    }
    InitField(ent);
    ent->touch = G_CB(GravityField_Touch);
    // The value is read as a whole number, so "2" gives 2 and "2.7" gives 2 as well.
    ent->gravity_scale = static_cast<float>(atoi(st.gravity));
}

static void MonsterJumpField_Touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    // Creatures that fly or swim are left alone, and the next test also drops players and dead
    // monsters.
    if (other->entity_flags & (FL_FLY | FL_SWIM))
        return;
    if ((other->server_flags & SVF_DEADMONSTER) || !(other->server_flags & SVF_MONSTER))
        return;
    // The push follows move_dir, with accel added straight up. At the defaults and a yaw of 360
    // the velocity gains about (200, 0, 200).
    other->velocity[0] += self->speed * self->move_dir[0];
    other->velocity[1] += self->speed * self->move_dir[1];
    other->velocity[2] += self->speed * self->move_dir[2] + self->accel;
    other->groundentity = nullptr;
}

void SP_trigger_MonsterJump(edict_s *ent)
{
    // Yaw 0 would leave no direction at all.
    if (ent->entstate.angles[YAW] == 0)
        ent->entstate.angles[YAW] = 360;
    // The yaw must be replaced before this call, because InitField derives no direction from
    // all-zero angles. 360 faces the same way as 0.
    InitField(ent);
    if (!ent->speed)
        ent->speed = 200;
    // A height of zero is treated as missing and becomes 200.
    ent->accel = st.height ? static_cast<float>(st.height) : 200;
    ent->touch = G_CB(MonsterJumpField_Touch);
}

// ---------------------------------------------------------------------------
// Flamethrower

// The re-fire time lives in the creature part, which a flamethrower has no
// other use for.
static float &RefireTime(edict_s *self) { return self->monsterinfo.jump_time; }

// Shows one jet and sets the time before which use is ignored. A wait of -2 means burning
// steadily, so the function reschedules itself every second. For other values it clears the think,
// which is how a switched-off flame stops repeating.
static void flamethrower_trigger(edict_s *self)
{
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    gi.CreateEffect(nullptr, FX_FLAMETHROWER, (self->spawnflags & 1) ? 0x20 : 0, self->entstate.origin, "df", forward,
                    self->speed);
    // A wait of 2 blocks use for two seconds. The negative switch values give a time already past,
    // so they never hold back the next switch.
    RefireTime(self) = level.time + self->wait;
    if (self->wait == -2) {
        self->think = G_CB(flamethrower_trigger);
        self->think_time = level.time + 1;
    } else {
        self->think = nullptr;
    }
}

static void flamethrower_use(edict_s *self, edict_s *, edict_s *)
{
    if (!LevelTimePassed(RefireTime(self)))
        return;
    // -1 and -2 serve as the off and on states and swap on each use. A positive wait is left alone
    // and simply fires a jet.
    if (self->wait == -2)
        self->wait = -1;  // switched off
    else if (self->wait == -1)
        self->wait = -2;  // switched on
    flamethrower_trigger(self);
}

static void flamethrower_touch(edict_s *self, edict_s *other, plane_s *plane, surface_s *)
{
    if (self->wait == -1)
        return;  // off
    // Players always burn; monsters burn only when flag 2 is set.
    if (!other->client && !((other->server_flags & SVF_MONSTER) && (self->spawnflags & 2)))
        return;
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    // Damage is dealt on every touch and does not wait for the refire time, which limits only how
    // often the jet is shown.
    if (other->takedamage) {
        // Flag 1 selects a jet without the fire damage flags, matching the 0x20 passed with its
        // effect.
        const int flags = (self->spawnflags & 1) ? (DMGF_NO_ARMOR | DMGF_NO_BLOOD)
                                                 : (DMGF_NO_ARMOR | DMGF_HOT_FIRE | DMGF_FIRE | DMGF_NO_BLOOD);
        T_Damage(other, self, self, forward, other->entstate.origin, plane ? plane->normal : vec3_origin, self->dmg, 0,
                 flags, MOD_FIELD);
    }
    // Only the timed kind draws its jet from here. The switched kind has its jet shown by
    // flamethrower_trigger.
    if (LevelTimePassed(RefireTime(self)) && self->wait > 0) {
        gi.CreateEffect(nullptr, FX_FLAMETHROWER, (self->spawnflags & 1) ? 0x20 : 0, self->entstate.origin, "df",
                        forward, self->speed);
        RefireTime(self) = level.time + self->wait;
    }
}

static void flamethrower_suspend(edict_s *self, qmessage_s *)
{
    self->solid = SOLID_NOT;
    self->touch = nullptr;
    self->use = nullptr;
    gi.linkentity(self);
}

static void flamethrower_unsuspend(edict_s *self, qmessage_s *)
{
    self->solid = SOLID_TRIGGER;
    self->touch = G_CB(flamethrower_touch);
    self->use = G_CB(flamethrower_use);
    gi.linkentity(self);
}

void FlameThrowerStaticsInit()
{
    // Index 33 pairs with the class_id given in SP_flamethrower.
    classStatics[33].msgReceivers[GMSG_SUSPEND] = flamethrower_suspend;
    classStatics[33].msgReceivers[GMSG_UNSUSPEND] = flamethrower_unsuspend;
}

// Does not go through InitField, so the map angles stay in entstate.angles, where the trigger and
// touch functions read the jet's direction.
void SP_flamethrower(edict_s *ent)
{
    ent->msgHandler = G_CB(DefaultMsgHandler);
    ent->class_id = 33;
    ent->movetype = PHYSICSTYPE_NONE;
    ent->solid = SOLID_TRIGGER;
    // Only zero is replaced, so the switch values -1 and -2 from the map survive.
    if (!ent->wait)
        ent->wait = 2;
    if (!ent->dmg)
        ent->dmg = 2;
    if (!ent->speed)
        ent->speed = 400;
    ent->server_flags |= SVF_NOCLIENT;
    if (ent->model && ent->model[0] == '*')
        gi.setmodel(ent, ent->model);
    ent->use = G_CB(flamethrower_use);
    ent->touch = G_CB(flamethrower_touch);
    gi.linkentity(ent);
}

// Callbacks a saved game may name.
G_CALLBACKS(g_trigger_field, G_CALLBACK(InitField), G_CALLBACK(FogDensity_touch), G_CALLBACK(SP_trigger_fogdensity),
            G_CALLBACK(push_touch), G_CALLBACK(push_touch_trigger), G_CALLBACK(push_suspend),
            G_CALLBACK(push_unsuspend), G_CALLBACK(SP_trigger_push), G_CALLBACK(DamageField_Touch),
            G_CALLBACK(DamageField_Use), G_CALLBACK(damage_suspend), G_CALLBACK(damage_unsuspend),
            G_CALLBACK(SP_trigger_Damage), G_CALLBACK(GravityField_Touch), G_CALLBACK(SP_trigger_Gravity),
            G_CALLBACK(MonsterJumpField_Touch), G_CALLBACK(SP_trigger_MonsterJump), G_CALLBACK(flamethrower_trigger),
            G_CALLBACK(flamethrower_use), G_CALLBACK(flamethrower_touch), G_CALLBACK(flamethrower_suspend),
            G_CALLBACK(flamethrower_unsuspend), G_CALLBACK(SP_flamethrower));
