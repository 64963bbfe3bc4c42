// Doors: sliding and rotating doors and moving water, their teams (which
// move in step and arrive together), the trigger volume a door without a
// name spawns around itself, blocking, death, message doors and the area
// portals a door opens and closes. Map keys get their defaults here.
#include "g_world.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_class.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_records.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_utils.h"
#include "game/save/g_callback_list.h"

#include <cmath>
#include <cstring>

static bool IsRotatingDoor(const edict_s *door)
{
    return door->classname && !strcmp(door->classname, "func_door_rotating");
}

// Sets every area portal named by the door's target and passes over other entities of that name.
// door_go_up opens them as the door starts to move and door_hit_bottom closes them only once it is
// shut, so the view is never cut off through a gap.
void door_use_areaportals(edict_s *self, bool open)
{
    if (!self->target)
        return;
    for (edict_s *t = nullptr; (t = G_Find(t, FOFS(targetname), self->target)) != nullptr;)
        if (t->classname && !Q_stricmp(t->classname, "func_areaportal"))
            gi.SetAreaPortalState(t->style, open);
}

static void door_go_down(edict_s *self);
static void door_go_up(edict_s *self, edict_s *activator);

static void door_hit_top(edict_s *self)
{
    Mover_StopSound(self);
    self->mover.state = MOVER_AT_TOP;
    if (self->spawnflags & 32)  // toggle: stays until used again
        return;
    // A wait of 0 or more returns after that time and -2 returns in the next frame. Any other
    // negative wait sets no think, so the door stays open.
    if (self->mover.wait_time >= 0) {
        self->think = G_CB(door_go_down);
        self->think_time = level.time + self->mover.wait_time;
    } else if (self->mover.wait_time == -2) {
        self->think = G_CB(door_go_down);
        self->think_time = level.time + FRAMETIME;
    }
}

static void door_hit_bottom(edict_s *self)
{
    Mover_StopSound(self);
    self->mover.state = MOVER_AT_BOTTOM;
    if (self->mover.wait_time == -2)
        door_go_up(self, nullptr);  // cycles for ever
    else
        door_use_areaportals(self, false);
}

static void door_go_down(edict_s *self)
{
    Mover_StartSound(self);
    // A door opened by damage had takedamage cleared in door_killed; it gets full health and can
    // be shot again from the moment it starts back.
    if (self->health_max) {
        self->takedamage = 1;
        self->health = self->health_max;
    }
    self->mover.state = MOVER_GOING_DOWN;
    if (IsRotatingDoor(self))
        AngleMove_Calc(self, G_CB(door_hit_bottom));
    else
        Move_Calc(self, self->mover.start_origin, G_CB(door_hit_bottom));
}

static void door_go_up(edict_s *self, edict_s *activator)
{
    if (self->mover.state == MOVER_GOING_UP)
        return;
    if (self->mover.state == MOVER_AT_TOP) {
        // Used again while open: it stays open longer.
        if (self->mover.wait_time >= 0)
            self->think_time = level.time + self->mover.wait_time;
        else if (self->mover.wait_time == -2)
            self->think_time = level.time;
        return;
    }

    Mover_StartSound(self);
    self->mover.state = MOVER_GOING_UP;
    if (IsRotatingDoor(self))
        AngleMove_Calc(self, G_CB(door_hit_top));
    else
        Move_Calc(self, self->mover.end_origin, G_CB(door_hit_top));
    // The early returns above mean that targets fire once for each time the door sets off, not
    // again when it is used while opening or open.
    G_UseTargets(self, activator);
    door_use_areaportals(self, true);
}

// True when the door would swing towards the user. With the hinge at the origin, the centre at
// (32, 0, 0) and a positive yaw, normal is (0, -32, 0). A user at (32, 50, 0) gives -1600: the
// door would turn towards +y, where the user stands.
bool smart_door_side_check(edict_s *door, edict_s *activator)
{
    if (!activator)
        return false;
    vec3_t centre, offset, normal, to_user;
    for (int i = 0; i < 3; i++)
        centre[i] = door->entstate.origin[i] + door->box_min[i] + door->box_size[i] * 0.5f;
    VectorSubtract(centre, door->entstate.origin, offset);
    // The angle slot turned into the world axis it rotates about.
    const vec3_t axis = {door->move_dir[2], door->move_dir[0], door->move_dir[1]};
    CrossProduct(offset, axis, normal);
    VectorSubtract(activator->entstate.origin, centre, to_user);
    return DotProduct(to_user, normal) < 0;
}

void door_use(edict_s *self, edict_s *, edict_s *activator)
{
    // The side is changed only while the door is still, because AngleMove_Final reads end_angles
    // again and would jump to the other side in mid-swing. Closed is angle zero, so negating an
    // end of 90 gives the mirrored -90.
    if (IsRotatingDoor(self) && (self->spawnflags & 8192) && VectorCompare(self->angle_velocity, vec3_origin) &&
        smart_door_side_check(self, activator)) {
        // Swings away from whoever uses it.
        VectorNegate(self->move_dir, self->move_dir);
        VectorNegate(self->mover.end_angles, self->mover.end_angles);
    }
    // A used slave may still pick its own swing side above, but the moving is left to the master,
    // whose loop runs through the whole chain.
    if (self->entity_flags & FL_TEAMSLAVE)
        return;

    const bool closing = (self->spawnflags & 32) &&
                         (self->mover.state == MOVER_GOING_UP || self->mover.state == MOVER_AT_TOP);
    for (edict_s *member = self; member; member = member->team_chain) {
        // The first use takes the message and its touch callback away for good, so door_touch no
        // longer answers on this door.
        member->message = nullptr;
        member->struck_by = nullptr;
        if (closing)
            door_go_down(member);
        else
            door_go_up(member, activator);
    }
}

static void Touch_DoorTrigger(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    edict_s *door = self->owner;
    if (!door || !door->in_use || other->health <= 0)
        return;
    if (!other->client && !(other->server_flags & SVF_MONSTER))
        return;
    if ((other->server_flags & SVF_MONSTER) && !other->client && (door->spawnflags & 8))
        return;  // no creatures
    if (!LevelTimeReached(self->touch_time))
        return;
    // At most one use a second, however many bodies stand in the trigger. The owner is the team's
    // master, so door_use moves every member.
    self->touch_time = level.time + 1;
    door_use(door, other, other);
}

static void Think_CalcMoveSpeed(edict_s *self)
{
    self->think = nullptr;
    if (self->entity_flags & FL_TEAMSLAVE)
        return;

    // Every member of the team arrives when the shortest mover does.
    float min = std::fabs(self->mover.distance);
    for (edict_s *e = self->team_chain; e; e = e->team_chain)
        min = std::fmin(min, std::fabs(e->mover.distance));
    if (self->mover.top_speed <= 0 || min <= 0)
        return;
    // The time comes from the shortest distance at the master's speed, and each member's speed
    // from that time. A master going 100 units at 100 a second with a slave going 50 gives 0.5
    // seconds, so the master runs at 200 and the slave at 100.
    const float time = min / self->mover.top_speed;

    for (edict_s *e = self; e; e = e->team_chain) {
        moverinfo_s &m = e->mover;
        const float  speed = std::fabs(m.distance) / time;
        const float  ratio = m.top_speed > 0 ? speed / m.top_speed : 1;
        // A rate equal to the old top speed is set to the new one outright, not scaled. Move_Calc
        // tests for exact equality, and a rounding difference would switch the door to the
        // accelerated path.
        m.accel_rate = m.accel_rate == m.top_speed ? speed : m.accel_rate * ratio;
        m.decel_rate = m.decel_rate == m.top_speed ? speed : m.decel_rate * ratio;
        m.top_speed = speed;
    }
    gi.linkentity(self);
}

// Gives the master one trigger that covers the closed bounds of all its team, 60 units wider on
// each horizontal side. Slaves return early, or each leaf would have its own trigger.
static void Think_SpawnDoorTrigger(edict_s *self)
{
    self->think = nullptr;
    if (self->entity_flags & FL_TEAMSLAVE)
        return;

    vec3_t mins, maxs;
    VectorCopy(self->abs_min, mins);
    VectorCopy(self->abs_max, maxs);
    for (edict_s *e = self->team_chain; e; e = e->team_chain) {
        for (int i = 0; i < 3; i++) {
            mins[i] = std::fmin(mins[i], e->abs_min[i]);
            maxs[i] = std::fmax(maxs[i], e->abs_max[i]);
        }
    }
    for (int i = 0; i < 2; i++) {
        mins[i] -= 60;
        maxs[i] += 60;
    }

    edict_s *trigger = G_Spawn();
    trigger->classname = const_cast<char *>("door_trigger");
    VectorCopy(mins, trigger->box_min);
    VectorCopy(maxs, trigger->box_max);
    trigger->owner = self;
    trigger->solid = SOLID_TRIGGER;
    trigger->movetype = PHYSICSTYPE_NONE;
    trigger->touch = G_CB(Touch_DoorTrigger);
    trigger->server_flags |= SVF_NOCLIENT;

    if (self->spawnflags & 1)
        door_use_areaportals(self, true);
    // This think took the place of the one that matches team speeds, so that step is called from
    // here.
    Think_CalcMoveSpeed(self);
    gi.linkentity(trigger);
}

// Ordinary creatures are crushed and the door carries on. With flag 4 it also keeps going, at ten
// times dmg. Otherwise the whole team turns back together, whichever member was blocked.
static void door_blocked(edict_s *self, edict_s *other)
{
    if (Mover_CrushCreature(self, other))
        return;
    const vec3_t zero = {0, 0, 0};
    if (self->spawnflags & 4) {  // crusher
        T_Damage(other, self, self, zero, other->entstate.origin, zero, self->dmg * 10, 1, 0, MOD_CRUSH);
        return;
    }
    T_Damage(other, self, self, zero, other->entstate.origin, zero, self->dmg, 1, 0, MOD_CRUSH);

    // A door with such a wait has no timed return, so it keeps pushing instead of reversing. The
    // cycling value -2 does reverse.
    if (self->mover.wait_time < 0 && self->mover.wait_time != -2)
        return;
    edict_s   *master = self->team_master ? self->team_master : self;
    const bool going_down = master->mover.state == MOVER_GOING_DOWN;
    for (edict_s *e = master; e; e = e->team_chain) {
        if (going_down)
            door_go_up(e, e->activator);
        else
            door_go_down(e);
    }
}

// Damage to one member opens the whole team. All get their health back but take no damage until
// door_go_down. The master is the one used, because door_use does nothing further for a slave.
void door_killed(edict_s *self, edict_s *, edict_s *attacker, int, vec3_t)
{
    edict_s *master = self->team_master ? self->team_master : self;
    for (edict_s *e = master; e; e = e->team_chain) {
        e->health = e->health_max;
        e->takedamage = 0;
    }
    door_use(master, attacker, attacker);
}

void door_touch(edict_s *self, trace_s *trace)
{
    edict_s *other = trace ? trace->ent : nullptr;
    if (!other || !other->client || !self->message)
        return;
    if (!LevelTimeReached(self->touch_time))
        return;
    self->touch_time = level.time + 5;
    // The message key is read as a message number, not shown as text; atoi gives 0 when it does
    // not start with a number.
    gi.levelmsg_centerprintf(other, static_cast<short>(atoi(self->message)));
}

void FuncDoorStaticsInit()
{
    // 14 has to match the class_id that SP_func_door sets, or suspend and resume messages would
    // not find these receivers.
    classStatics[14].msgReceivers[GMSG_SUSPEND] = mover_suspend;
    classStatics[14].msgReceivers[GMSG_UNSUSPEND] = mover_unsuspend;
}

// The think every door starts with, once its team is known.
static void DoorChooseThink(edict_s *ent)
{
    // The frame's delay lets the rest of the map spawn first, so team_chain is complete. A door
    // with health or a name gets no trigger, as it is opened by damage or by use.
    ent->think_time = level.time + FRAMETIME;
    ent->think = ent->health || ent->targetname ? G_CB(Think_CalcMoveSpeed) : G_CB(Think_SpawnDoorTrigger);
}

void door_shootable_or_message(edict_s *ent)
{
    // Health comes first: a sliding door with both health and a message is shootable and gets no
    // message touch.
    if (ent->health) {
        ent->takedamage = 1;
        ent->die = G_CB(door_killed);
        ent->health_max = ent->health;
    } else if (ent->targetname && ent->message) {
        gi.soundindex("misc/talk.wav");
        ent->struck_by = G_CB(door_touch);
    }
}

// Zero counts as missing, so a wait of 0 becomes 3. Has to run before the rates are copied into
// the mover; accel and decel follow speed to keep the door on the constant path.
static void DoorDefaults(edict_s *ent)
{
    if (!ent->speed)
        ent->speed = 100;
    if (!ent->accel)
        ent->accel = ent->speed;
    if (!ent->decel)
        ent->decel = ent->speed;
    if (!ent->wait)
        ent->wait = 3;
    if (!ent->dmg)
        ent->dmg = 2;
}

void SP_func_door(edict_s *ent)
{
    Mover_DoorSounds(ent);
    G_SetMovedir(ent->entstate.angles, ent->move_dir);
    ent->movetype = PHYSICSTYPE_PUSH;
    ent->solid = SOLID_BSP;
    ent->blocked = G_CB(door_blocked);
    ent->use = G_CB(door_use);
    ent->msgHandler = G_CB(DefaultMsgHandler);
    ent->class_id = 14;
    if (!Mover_SetBrushModel(ent))
        return;
    gi.linkentity(ent);
    DoorDefaults(ent);
    const int lip = st.lip ? st.lip : 8;

    moverinfo_s &m = ent->mover;
    VectorCopy(ent->entstate.origin, m.position1);
    vec3_t size;
    VectorSubtract(ent->box_max, ent->box_min, size);
    const float *d = ent->move_dir;
    // The height key stands in for the vertical size and leaves the lip out. A door 128 high going
    // straight up travels 120 with the default lip of 8, but exactly 200 with a height of 200.
    if (st.height)
        m.distance = std::fabs(d[0]) * size[0] + std::fabs(d[1]) * size[1] + std::fabs(d[2]) * st.height;
    else
        m.distance = std::fabs(d[0]) * size[0] + std::fabs(d[1]) * size[1] + std::fabs(d[2]) * size[2] - lip;
    VectorMA(m.position1, m.distance, ent->move_dir, m.position2);

    if (ent->spawnflags & 1) {  // starts open
        // The door is moved to its open place and the two positions trade roles, so its resting
        // state is open and going up closes it. Mover_CopyKeys must come after this.
        VectorCopy(m.position2, ent->entstate.origin);
        VectorCopy(m.position1, m.position2);
        VectorCopy(ent->entstate.origin, m.position1);
    }

    m.state = MOVER_AT_BOTTOM;
    door_shootable_or_message(ent);

    Mover_CopyKeys(ent);
    if (ent->spawnflags & 16)
        ent->entstate.effect_flags |= 0x800000;
    if (ent->spawnflags & 64)
        ent->entstate.effect_flags |= 0x1000000;
    if (!ent->team)
        ent->team_master = ent;
    DoorChooseThink(ent);
}

void SP_func_door_rotating(edict_s *ent)
{
    VectorClear(ent->entstate.angles);
    G_SetRotationAxis(ent, 64, 128);

    float distance = static_cast<float>(st.distance);
    if (!st.distance) {
        gi.dprintf("%s at %s with no distance set\n", ent->classname, vtos(ent->entstate.origin));
        distance = 90;
    }

    if (!Mover_SetBrushModel(ent))
        return;
    gi.linkentity(ent);

    moverinfo_s &m = ent->mover;
    // Here the positions are angles and distance is in degrees, with speed in degrees per second.
    // Mover_CopyKeys would put them into the origins, so the fields are filled by hand below and
    // both origins stay the same.
    VectorCopy(ent->entstate.angles, m.position1);
    VectorMA(m.position1, distance, ent->move_dir, m.position2);
    m.distance = distance;
    ent->movetype = PHYSICSTYPE_PUSH;
    ent->solid = SOLID_BSP;
    ent->blocked = G_CB(door_blocked);
    ent->use = G_CB(door_use);
    DoorDefaults(ent);
    Mover_DoorSounds(ent);

    if (ent->spawnflags & 1) {  // starts open
        VectorCopy(m.position2, ent->entstate.angles);
        VectorCopy(m.position1, m.position2);
        VectorCopy(ent->entstate.angles, m.position1);
        VectorNegate(ent->move_dir, ent->move_dir);
    }

    if (ent->health) {
        ent->takedamage = 1;
        ent->die = G_CB(door_killed);
        ent->health_max = ent->health;
    }
    if (ent->targetname && ent->message) {
        gi.soundindex("misc/talk.wav");
        ent->struck_by = G_CB(door_touch);
    }

    m.state = MOVER_AT_BOTTOM;
    m.top_speed = ent->speed;
    m.accel_rate = ent->accel;
    m.decel_rate = ent->decel;
    m.wait_time = ent->wait;
    VectorCopy(ent->entstate.origin, m.start_origin);
    VectorCopy(ent->entstate.origin, m.end_origin);
    VectorCopy(m.position1, m.start_angles);
    VectorCopy(m.position2, m.end_angles);
    if (ent->spawnflags & 16)
        ent->entstate.effect_flags |= 0x800000;
    DoorChooseThink(ent);
}

void SP_func_water(edict_s *ent)
{
    G_SetMovedir(ent->entstate.angles, ent->move_dir);
    ent->movetype = PHYSICSTYPE_PUSH;
    ent->solid = SOLID_BSP;
    if (!Mover_SetBrushModel(ent))
        return;
    gi.linkentity(ent);

    moverinfo_s &m = ent->mover;
    VectorCopy(ent->entstate.origin, m.position1);
    vec3_t size;
    VectorSubtract(ent->box_max, ent->box_min, size);
    const float *d = ent->move_dir;
    const float  travel = std::fabs(d[0]) * size[0] + std::fabs(d[1]) * size[1] + std::fabs(d[2]) * size[2] - st.lip;
    VectorMA(m.position1, travel, ent->move_dir, m.position2);
    if (ent->spawnflags & 1) {
        VectorCopy(m.position2, ent->entstate.origin);
        VectorCopy(m.position1, m.position2);
        VectorCopy(ent->entstate.origin, m.position1);
    }

    if (!ent->speed)
        ent->speed = 25;
    // Overrides the accel and decel keys, so water always moves at constant speed.
    ent->accel = ent->decel = ent->speed;
    if (!ent->wait)
        ent->wait = -1;
    Mover_CopyKeys(ent);
    m.state = MOVER_AT_BOTTOM;
    ent->use = G_CB(door_use);
    // Without a wait of its own, water stays where a use sent it and the next use sends it back;
    // door_use reads this flag for that.
    if (ent->wait == -1)
        ent->spawnflags |= 32;                         // toggle
    ent->classname = const_cast<char *>("func_door");  // moves as a linear door
}

// Callbacks a saved game may name.
G_CALLBACKS(g_func_door, G_CALLBACK(door_use_areaportals), G_CALLBACK(door_hit_top), G_CALLBACK(door_hit_bottom),
            G_CALLBACK(door_use), G_CALLBACK(Touch_DoorTrigger), G_CALLBACK(Think_CalcMoveSpeed),
            G_CALLBACK(Think_SpawnDoorTrigger), G_CALLBACK(door_blocked), G_CALLBACK(door_killed),
            G_CALLBACK(door_touch), G_CALLBACK(DoorChooseThink), G_CALLBACK(door_shootable_or_message),
            G_CALLBACK(DoorDefaults), G_CALLBACK(SP_func_door), G_CALLBACK(SP_func_door_rotating),
            G_CALLBACK(SP_func_water), G_CALLBACK(door_go_down));
