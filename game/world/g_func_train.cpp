// Trains along path corners, spinning brushes, two-stage secret doors and
// the path corners trains follow. Corners come from the map: a missing or
// looping chain is reported and leaves the train where it is.
#include "g_world.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_class.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_utils.h"
#include "game/save/g_callback_list.h"
#include "game/world/g_entities.h"

#include <cmath>
#include <cstring>

// Train spawn flags.
constexpr unsigned TRAIN_START_ON = 1;
constexpr unsigned TRAIN_TOGGLE = 2;
constexpr unsigned TRAIN_ORIGIN = 8;  // the corner is where the origin goes, not the box corner

// ---------------------------------------------------------------------------
// Path corners

void SP_path_corner(edict_s *ent)
{
    // G_PickTarget looks corners up by the name a train carries in target, so a corner without a
    // targetname could not be reached.
    if (!ent->targetname) {
        gi.dprintf("path_corner with no targetname at %s\n", vtos(ent->entstate.origin));
        G_FreeEdict(ent);
        return;
    }
    // The sound belongs to the corner: train_wait plays it from the corner's position when a train
    // arrives.
    if (st.noise)
        ent->mover.travel_sound = gi.soundindex(st.noise);
    ent->solid = SOLID_TRIGGER;
    ent->movetype = PHYSICSTYPE_NONE;
    VectorSet(ent->box_min, -8, -8, -8);
    VectorSet(ent->box_max, 8, 8, 8);
    ent->server_flags |= SVF_NOCLIENT;
    ent->touch = G_CB(path_corner_touch);
    gi.linkentity(ent);
}

// ---------------------------------------------------------------------------
// Trains

static void train_next(edict_s *self);
static void train_anim(edict_s *self);
static void train_animbackwards(edict_s *self);

// Leaves target_entity alone, so the corner the train was heading for is remembered. With
// TRAIN_START_ON cleared, the next train_use takes its starting branch and train_resume picks that
// corner up again.
static void StopTrain(edict_s *self)
{
    VectorClear(self->velocity);
    self->think_time = 0;
    self->spawnflags &= ~TRAIN_START_ON;
}

// Arrival callback that train_next and train_resume hand to Move_Calc. It fires the corner's sound
// and targets, then acts on the wait time that train_next copied from the corner: 0 goes straight
// on, a positive value is a pause in seconds, -3 breaks the train up, -4 plays its frames, and
// other negative values hold a toggle train until it is used.
static void train_wait(edict_s *self)
{
    edict_s *corner = self->target_entity;
    if (corner) {
        if (corner->mover.travel_sound)
            gi.sound(corner, CHAN_VOICE, corner->mover.travel_sound, 1, ATTN_NORM, 0);
        if (corner->pathtarget) {
            // G_UseTargets fires whatever target names, but a corner's target normally names the
            // next corner. pathtarget is swapped in for the one call and the old pointer put back,
            // or later trains would follow the wrong name.
            char *saved = corner->target;
            corner->target = corner->pathtarget;
            G_UseTargets(corner, self->activator);
            corner->target = saved;
            if (!self->in_use)
                return;  // the corner's targets removed the train
        }
    }

    const float wait = self->mover.wait_time;
    // Returning here skips Mover_StopSound below, which would otherwise cut off the sound
    // train_next has just started for the new leg.
    if (wait == 0) {
        train_next(self);
        return;
    }
    if (wait > 0) {
        self->think = G_CB(train_next);
        self->think_time = level.time + wait;
    } else if (wait == -3) {
        BecomeDebris(self);
        return;
    } else if (wait == -4) {
        // The current frame picks the direction. With a count of 10, a train at frame 0 plays up
        // to 9; at the next such corner 9 + 1 < 10 fails, so it plays back down to 0.
        if (self->entstate.frame + 1 < self->count)
            train_anim(self);
        else
            train_animbackwards(self);
    } else if (self->spawnflags & TRAIN_TOGGLE) {
        // The next leg is prepared but held until the next use.
        train_next(self);
        // Must follow train_next, which has set target_entity to the next corner, started the move
        // and set TRAIN_START_ON. Stopping cancels the motion but keeps the corner, so the next
        // use resumes that leg.
        StopTrain(self);
    }
    Mover_StopSound(self);
}

// Steps one frame per call and reschedules itself every FRAMETIME. On the last frame it leaves the
// frame number as it is and starts the next leg, so the model stays in its end pose while
// travelling.
static void train_anim(edict_s *self)
{
    if (self->entstate.frame == 0 && self->mover.travel_sound)
        gi.sound(self, CHAN_VOICE, self->mover.travel_sound, 1, ATTN_NORM, 0);
    if (self->entstate.frame + 1 >= self->count) {
        train_next(self);
        return;
    }
    self->entstate.frame++;
    self->think = G_CB(train_anim);
    self->think_time = level.time + FRAMETIME;
}

// Mirror of train_anim: the sound plays on the last frame, where the run begins, and the next leg
// starts once frame 0 is reached.
static void train_animbackwards(edict_s *self)
{
    if (self->entstate.frame + 1 == self->count && self->mover.travel_sound)
        gi.sound(self, CHAN_VOICE, self->mover.travel_sound, 1, ATTN_NORM, 0);
    if (self->entstate.frame <= 0) {
        train_next(self);
        return;
    }
    self->entstate.frame--;
    self->think = G_CB(train_animbackwards);
    self->think_time = level.time + FRAMETIME;
}

// Takes the corner named by target, advances target to the one after it, and starts the move.
// While a leg is under way, target_entity is therefore the corner being approached and target
// names the one that follows. A teleport corner is handled by going round the loop again instead
// of by a move.
static void train_next(edict_s *self)
{
    bool first = true;
    for (;;) {
        // End of an open path: the train stays where it is and no new move is started.
        if (!self->target)
            return;
        edict_s *corner = G_PickTarget(self->target);
        if (!corner) {
            gi.dprintf("train_next: bad target %s\n", self->target);
            return;
        }
        self->target = corner->target;

        if (corner->spawnflags & 1) {  // teleport: jump there and go on
            // One jump is allowed per call. A second teleport corner in a row ends the call, so a
            // ring of them cannot keep this loop running forever.
            if (!first) {
                gi.dprintf("connected teleport path_corners, see %s at %s\n", corner->classname,
                           vtos(corner->entstate.origin));
                return;
            }
            first = false;
            VectorSubtract(corner->entstate.origin, self->box_min, self->entstate.origin);
            // Both origins are set to the same point, so the jump does not look like movement from
            // the old place.
            VectorCopy(self->entstate.origin, self->entstate.prev_origin);
            gi.linkentity(self);
            continue;
        }

        moverinfo_s &m = self->mover;
        // Stored now because train_wait reads it on arrival.
        m.wait_time = corner->wait;
        self->target_entity = corner;
        Mover_StartSound(self);

        vec3_t dest;
        // Without the flag, the low corner of the box is put on the path corner. For a corner at
        // (100, 0, 0) and a box_min of (-16, -16, 0), the origin goes to (116, 16, 0).
        if (self->spawnflags & TRAIN_ORIGIN)
            VectorCopy(corner->entstate.origin, dest);
        else
            VectorSubtract(corner->entstate.origin, self->box_min, dest);
        m.state = MOVER_AT_TOP;
        VectorCopy(self->entstate.origin, m.start_origin);
        VectorCopy(dest, m.end_origin);
        // A corner's speed stays in force after this leg, since corners with no speed leave the
        // train's values untouched.
        if (corner->speed) {
            self->speed = corner->speed;
            m.top_speed = m.decel_rate = m.accel_rate = corner->speed;
        }
        Move_Calc(self, dest, G_CB(train_wait));
        // Puts the train at the angles the last turn was meant to end on before
        // TrainAngleMove_Calc works out the next turn, so errors do not add up from leg to leg.
        VectorCopy(m.end_angles, self->entstate.angles);
        self->spawnflags |= TRAIN_START_ON;
        TrainAngleMove_Calc(self, corner, dest);
        return;
    }
}

// Restarts the leg that was held, using target_entity. Calling train_next instead would skip a
// corner, because target already names the one beyond it.
void train_resume(edict_s *self)
{
    edict_s *corner = self->target_entity;
    if (!corner)
        return;
    vec3_t dest;
    VectorSubtract(corner->entstate.origin, self->box_min, dest);
    self->mover.state = MOVER_AT_TOP;
    VectorCopy(self->entstate.origin, self->mover.start_origin);
    VectorCopy(dest, self->mover.end_origin);
    Move_Calc(self, dest, G_CB(train_wait));
    self->spawnflags |= TRAIN_START_ON;
}

// Places the train on its first corner and advances target, so the first leg runs to the second
// corner. The think is cleared first; a train that is not started here waits for train_use.
static void func_train_find(edict_s *self)
{
    self->think = nullptr;
    if (!self->target) {
        gi.dprintf("train_find: no target\n");
        return;
    }
    edict_s *corner = G_PickTarget(self->target);
    if (!corner) {
        gi.dprintf("train_find: target %s not found\n", self->target);
        return;
    }
    self->target = corner->target;
    // VectorCompare is true for equal vectors, so a train with an origin of its own is put with
    // that origin on the corner. One at the world origin is shifted by its box: box_min (64, 0, 0)
    // and a corner at (200, 0, 0) give an origin of (136, 0, 0).
    if (!VectorCompare(self->entstate.origin, vec3_origin))
        VectorCopy(corner->entstate.origin, self->entstate.origin);
    else
        VectorSubtract(corner->entstate.origin, self->box_min, self->entstate.origin);
    gi.linkentity(self);

    // Nothing can use a train that has no name, so it has to start by itself.
    if (!self->targetname)
        self->spawnflags |= TRAIN_START_ON;
    if (self->spawnflags & TRAIN_START_ON) {
        self->think = G_CB(train_next);
        self->think_time = level.time + FRAMETIME;
        // A train that starts itself has had no user, yet train_wait passes activator on to the
        // corner's targets.
        self->activator = self;
    }
}

// A use has no effect on a moving train. A standing one with TRAIN_START_ON clear sets off, to the
// remembered corner if there is one. A standing one with the flag set, for instance during a timed
// wait, has its pending think cancelled if it is a toggle train.
void train_use(edict_s *self, edict_s *, edict_s *activator)
{
    self->activator = activator;
    if (!VectorCompare(self->velocity, vec3_origin))
        return;  // moving
    if (!(self->spawnflags & TRAIN_START_ON)) {
        if (self->target_entity)
            train_resume(self);
        else
            train_next(self);
    } else if (self->spawnflags & TRAIN_TOGGLE) {
        StopTrain(self);
    }
}

static void train_blocked(edict_s *self, edict_s *other)
{
    if (Mover_CrushCreature(self, other))
        return;
    if (!LevelTimeReached(self->touch_time) || !self->dmg)
        return;
    // Whatever stays in the way is hurt at most twice a second, however often the blocked callback
    // runs.
    self->touch_time = level.time + 0.5f;
    T_Damage(other, self, self, vec3_origin, other->entstate.origin, vec3_origin, self->dmg, 1, 0, MOD_CRUSH);
}

void SP_func_train(edict_s *ent)
{
    ent->movetype = PHYSICSTYPE_PUSH;
    ent->blocked = G_CB(train_blocked);
    // A dmg of 0 from the map turns into 100, so this flag is the way to ask for a harmless train.
    if (ent->spawnflags & 4)
        ent->dmg = 0;
    else if (!ent->dmg)
        ent->dmg = 100;

    if (st.file) {
        ent->solid = (ent->spawnflags & 16) ? SOLID_NOT : SOLID_BBOX;
        ent->entstate.modelindex = static_cast<byte>(gi.modelindex(st.file));
        // train_next copies end_angles into the angles on each leg; without this the model would
        // lose the facing the map gave it at the first corner.
        VectorCopy(ent->entstate.angles, ent->mover.end_angles);
    } else {
        VectorClear(ent->entstate.angles);
        ent->solid = (ent->spawnflags & 16) ? SOLID_NOT : SOLID_BSP;
        if (!Mover_SetBrushModel(ent))
            return;
    }

    if (st.noise)
        ent->mover.travel_sound = gi.soundindex(st.noise);
    if (!ent->speed)
        ent->speed = 100;
    if (!ent->materialtype)
        ent->materialtype = 1;
    moverinfo_s &m = ent->mover;
    m.top_speed = m.accel_rate = m.decel_rate = ent->speed;
    VectorClear(ent->move_dir);
    ent->use = G_CB(train_use);
    VectorClear(ent->angle_velocity);

    vec3_t size;
    VectorSubtract(ent->box_max, ent->box_min, size);
    // Mass follows the volume of the box: 128 by 64 by 32 units is 262144, which gives 4096.
    ent->mass = static_cast<int>(size[0] * size[1] * size[2] / 64);
    for (int i = 0; i < 3; i++)
        ent->entstate.brush_center[i] = ent->box_min[i] + size[i] * 0.5f;
    gi.linkentity(ent);

    if (ent->target) {
        // The search waits a frame because corners may come after the train in the map and not
        // exist yet.
        ent->think = G_CB(func_train_find);
        ent->think_time = level.time + FRAMETIME;
    } else {
        gi.dprintf("func_train without a target at %s\n", vtos(ent->abs_min));
    }
}

// ---------------------------------------------------------------------------
// Rotating brushes

static void rotating_touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    if (VectorCompare(self->angle_velocity, vec3_origin) || !other->takedamage)
        return;
    T_Damage(other, self, self, vec3_origin, other->entstate.origin, vec3_origin, self->dmg, 1, 0, MOD_CRUSH);
}

// There is no half-second limit as in train_blocked: each call deals the full dmg, which defaults
// to 2.
static void rotating_blocked(edict_s *self, edict_s *other)
{
    T_Damage(other, self, self, vec3_origin, other->entstate.origin, vec3_origin, self->dmg, 1, 0, MOD_CRUSH);
}

// Toggles the spin, with angle_velocity itself as the on/off state. The touch callback is set only
// while turning and only with flag 16, so a brush at rest does not hurt on contact.
static void rotating_use(edict_s *self, edict_s *, edict_s *)
{
    if (!VectorCompare(self->angle_velocity, vec3_origin)) {
        VectorClear(self->angle_velocity);
        self->entstate.loop_sound = 0;
        self->touch = nullptr;
        return;
    }
    VectorScale(self->move_dir, self->speed, self->angle_velocity);
    self->entstate.loop_sound = static_cast<byte>(self->mover.travel_sound & 0xff);
    self->entstate.loop_sound_data = 250;
    if (self->spawnflags & 16)
        self->touch = G_CB(rotating_touch);
}

void FuncRotateStaticsInit()
{
    // Slot 13 must match the class_id that SP_func_rotating assigns; change both together.
    classStatics[13].msgReceivers[GMSG_SUSPEND] = mover_suspend;
    classStatics[13].msgReceivers[GMSG_UNSUSPEND] = mover_unsuspend;
}

void SP_func_rotating(edict_s *ent)
{
    ent->msgHandler = G_CB(DefaultMsgHandler);
    ent->class_id = 13;
    ent->solid = SOLID_BSP;
    ent->movetype = (ent->spawnflags & 32) ? PHYSICSTYPE_PUSH_OBJECT : PHYSICSTYPE_PUSH;

    static const char *const rotate_sounds[] = {"doors/stoneloop.wav", "objects/hugewheel.wav",
                                                "objects/pizzawheel.wav", "objects/spankers.wav"};
    // The map counts sounds from 1 and the table from 0, so 3 picks the pizzawheel entry. Any
    // other number leaves the brush silent.
    if (ent->sounds >= 1 && ent->sounds <= 4) {
        ent->mover.travel_sound = gi.soundindex(rotate_sounds[ent->sounds - 1]);
    } else {
        ent->mover.start_sound = ent->mover.travel_sound = ent->mover.stop_sound = 0;
    }

    G_SetRotationAxis(ent, 4, 8);

    if (!ent->speed)
        ent->speed = 100;
    if (!ent->dmg)
        ent->dmg = 2;
    ent->use = G_CB(rotating_use);
    ent->blocked = G_CB(rotating_blocked);

    if (!Mover_SetBrushModel(ent))
        return;
    // The use callback reads move_dir and speed, so this has to come after the axis and the
    // defaults are set. It ignores its other two arguments, which is why null will do.
    if (ent->spawnflags & 1)
        ent->use(ent, nullptr, nullptr);
    if (ent->spawnflags & 64)
        ent->entstate.effect_flags |= 0x800000;
    if (ent->spawnflags & 128)
        ent->entstate.effect_flags |= 0x1000000;
    // Bit 4 is also handed to G_SetRotationAxis above, so it is added only after that call, or it
    // could change the axis.
    if (ent->spawnflags & 256)
        ent->spawnflags |= 4;  // its debris deals blast damage
    gi.linkentity(ent);
}

// ---------------------------------------------------------------------------
// Secret doors

static void door_secret_move1(edict_s *self);
static void door_secret_move2(edict_s *self);
static void door_secret_move3(edict_s *self);
static void door_secret_move4(edict_s *self);
static void door_secret_move5(edict_s *self);
static void door_secret_move6(edict_s *self);
static void door_secret_done(edict_s *self);

// A sound index of 0 means none. All stages share one channel, so each new sound replaces the one
// before.
static void SecretSound(edict_s *self, int sound)
{
    if (sound)
        gi.sound(self, CHAN_MOVER, sound, 1, ATTN_IDLE, 0);
}

// True for a door that opens when shot: one with no targetname, which nothing could trigger, or
// one with flag 1.
static bool AlwaysShoot(const edict_s *self) { return !self->targetname || (self->spawnflags & 1); }

// Starts the whole cycle, each step scheduling the next: slide to position1, pause a second, slide
// to position2, wait, then go back the same way. An origin of zero means closed, so uses during
// the cycle are ignored.
static void door_secret_use(edict_s *self, edict_s *, edict_s *)
{
    if (!VectorCompare(self->entstate.origin, vec3_origin))
        return;  // already on its way
    SecretSound(self, self->mover.start_sound);
    Move_Calc(self, self->mover.position1, G_CB(door_secret_move1));
    // Opened as the door starts to move, since the gap shows what lies behind at once;
    // door_secret_done closes them when the door is home.
    door_use_areaportals(self, true);
}

static void door_secret_move1(edict_s *self)
{
    self->think = G_CB(door_secret_move2);
    self->think_time = level.time + 1;
}

static void door_secret_move2(edict_s *self)
{
    SecretSound(self, self->mover.travel_sound);
    Move_Calc(self, self->mover.position2, G_CB(door_secret_move3));
}

static void door_secret_move3(edict_s *self)
{
    SecretSound(self, self->mover.stop_sound);
    // No think is set, so the cycle ends here. The origin stays away from zero, and
    // door_secret_use ignores later uses.
    if (self->wait == -1)
        return;  // stays open
    self->think = G_CB(door_secret_move4);
    self->think_time = level.time + self->wait;
}

static void door_secret_move4(edict_s *self)
{
    SecretSound(self, self->mover.travel_sound);
    Move_Calc(self, self->mover.position1, G_CB(door_secret_move5));
}

static void door_secret_move5(edict_s *self)
{
    SecretSound(self, self->mover.stop_sound);
    self->think = G_CB(door_secret_move6);
    self->think_time = level.time + 1;
}

static void door_secret_move6(edict_s *self)
{
    SecretSound(self, self->mover.start_sound);
    Move_Calc(self, vec3_origin, G_CB(door_secret_done));
}

// Makes a shootable door ready again, since door_secret_die switched its damage off. With health
// at 0, any damage is enough to set it off.
static void door_secret_done(edict_s *self)
{
    if (AlwaysShoot(self)) {
        self->health = 0;
        self->takedamage = 1;
    }
    door_use_areaportals(self, false);
}

static void door_secret_blocked(edict_s *self, edict_s *other)
{
    if (Mover_CrushCreature(self, other))
        return;
    if (!LevelTimeReached(self->touch_time))
        return;
    self->touch_time = level.time + 0.5f;
    T_Damage(other, self, self, vec3_origin, other->entstate.origin, vec3_origin, self->dmg, 1, 0, MOD_CRUSH);
}

static void door_secret_die(edict_s *self, edict_s *, edict_s *attacker, int, vec3_t)
{
    // Further hits must not run this again while the door moves; door_secret_done turns damage
    // back on.
    self->takedamage = 0;
    door_secret_use(self, attacker, attacker);
}

void SP_func_door_secret(edict_s *ent)
{
    Mover_DoorSounds(ent);
    ent->movetype = PHYSICSTYPE_PUSH;
    ent->solid = SOLID_BSP;
    if (!Mover_SetBrushModel(ent))
        return;
    gi.linkentity(ent);
    ent->blocked = G_CB(door_secret_blocked);
    ent->use = G_CB(door_secret_use);
    if (AlwaysShoot(ent)) {
        ent->health = 0;
        ent->takedamage = 1;
        ent->die = G_CB(door_secret_die);
    }
    if (!ent->dmg)
        ent->dmg = 2;
    // A wait of 0 becomes 5 seconds; -1 passes through and keeps the door open.
    if (!ent->wait)
        ent->wait = 5;
    moverinfo_s &m = ent->mover;
    m.accel_rate = m.top_speed = m.decel_rate = 50;

    vec3_t forward, right, up, size;
    AngleVectors(ent->entstate.angles, forward, right, up);
    // The angles only give the slide directions. Left in place, they would also turn the brush.
    VectorClear(ent->entstate.angles);
    VectorSubtract(ent->box_max, ent->box_min, size);
    const float side = (ent->spawnflags & 2) ? -1.0f : 1.0f;
    const bool  down_first = (ent->spawnflags & 4) != 0;
    // Projecting the size on an axis gives the door's extent along it. At angles of zero, a size
    // of (64, 16, 96) gives a width of 16 sideways or 96 downwards, and a length of 64. Sideways,
    // position1 is then (0, -16, 0) and position2 (64, -16, 0); flag 2 makes the first step (0,
    // 16, 0) instead.
    const float width = down_first ? std::fabs(DotProduct(up, size)) : std::fabs(DotProduct(right, size));
    float       length = std::fabs(DotProduct(forward, size));

    if (down_first)
        VectorMA(ent->entstate.origin, -width, up, m.position1);
    else
        VectorMA(ent->entstate.origin, side * width, right, m.position1);
    // Shortens only the second slide, leaving that much of the door in view: a lip of 8 turns a
    // length of 64 into 56.
    if (st.lip)
        length -= st.lip;
    VectorMA(m.position1, length, forward, m.position2);

    door_shootable_or_message(ent);
    // From here on the door goes by the ordinary door's class name. The name is a string literal,
    // so it must not be written to or freed through this pointer.
    ent->classname = const_cast<char *>("func_door");
}

// Callbacks a saved game may name.
G_CALLBACKS(g_func_train, G_CALLBACK(SP_path_corner), G_CALLBACK(StopTrain), G_CALLBACK(train_wait),
            G_CALLBACK(train_resume), G_CALLBACK(func_train_find), G_CALLBACK(train_use), G_CALLBACK(train_blocked),
            G_CALLBACK(SP_func_train), G_CALLBACK(rotating_touch), G_CALLBACK(rotating_blocked),
            G_CALLBACK(rotating_use), G_CALLBACK(SP_func_rotating), G_CALLBACK(SecretSound),
            G_CALLBACK(door_secret_use), G_CALLBACK(door_secret_blocked), G_CALLBACK(door_secret_die),
            G_CALLBACK(SP_func_door_secret), G_CALLBACK(door_secret_move2), G_CALLBACK(door_secret_move4),
            G_CALLBACK(door_secret_move6), G_CALLBACK(train_anim), G_CALLBACK(train_animbackwards),
            G_CALLBACK(train_next));
