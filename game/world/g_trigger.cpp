// Trigger volumes and point triggers: the multi-trigger scheme most of them
// share (touch or use, the class's action, then re-arm after `wait` or go),
// and the classes built on it or beside it. Which entity may fire a trigger
// is decided here, never by the map data alone.
#include "g_world.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_class.h"
#include "game/framework/g_records.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_utils.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <cstdio>
#include <cstring>

// Trigger spawn flags.
constexpr unsigned TRIGGER_MONSTER = 1;  // creatures may fire it
// Players are turned away, unless TRIGGER_ANY_ACTOR is set, which Touch_Multi tests first.
constexpr unsigned TRIGGER_NOT_PLAYER = 2;
constexpr unsigned TRIGGER_TRIGGERED = 4;  // off until used
constexpr unsigned TRIGGER_ANY_ACTOR = 8;  // players and creatures alike

// Only the values 1 and 3 choose a sound; any other, 2 included, leaves the trigger with none.
static void Trigger_Sounds(edict_s *self)
{
    if (self->sounds == 1)
        self->use_sound = gi.soundindex("misc/secret.wav");
    else if (self->sounds == 3)
        self->use_sound = gi.soundindex("misc/talk.wav");
    else
        self->use_sound = 0;
}

// Goes by classname, not by the client pointer that other triggers here test, and accepts a null
// entity.
static bool IsPlayer(const edict_s *e) { return e && e->classname && !strcmp(e->classname, "player"); }

// ---------------------------------------------------------------------------
// The multi-trigger scheme

static void multi_wait(edict_s *self)
{
    // Clearing think is what re-arms the trigger, as TriggerActivated refuses to run while one is
    // set. The activator's target_entity is dropped as well, which ends the hold UsePuzzleAction
    // gave the player on a puzzle trigger.
    self->think = nullptr;
    if (self->activator)
        self->activator->target_entity = nullptr;
}

// The common path for touch and use. The caller sets self->activator first; this runs the class's
// action from the TriggerActivated field, then either starts the wait or arranges for the entity
// to be freed. A pending think blocks it, so a trigger fires at most once per wait.
void TriggerActivated(edict_s *self)
{
    if (self->think)
        return;  // waiting to re-arm
    if (self->TriggerActivated)
        self->TriggerActivated(self, self->activator, self->activator);
    if (!self->in_use || self->think == G_FreeEdict)
        return;  // the action spent the trigger (a lock takes its use volume)
    // A positive wait re-arms: with 0.2 the trigger can fire again 0.2 seconds later. Zero or less
    // means once only, though InitTrigger has already turned a zero from the map into 0.2.
    if (self->wait > 0) {
        self->think = G_CB(multi_wait);
        self->think_time = level.time + self->wait;
    } else {
        // Freed a frame later: the touch that fired it may still be running.
        self->touch = nullptr;
        self->think = G_CB(G_FreeEdict);
        self->think_time = level.time + FRAMETIME;
    }
}

// Decides who may fire the trigger. Without TRIGGER_ANY_ACTOR, players pass unless
// TRIGGER_NOT_PLAYER is set, and creatures pass only with TRIGGER_MONSTER; flags 1 and 2 together
// therefore admit creatures alone.
static void Touch_Multi(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    const bool creature = (other->server_flags & SVF_MONSTER) != 0;
    if (self->spawnflags & TRIGGER_ANY_ACTOR) {
        if (!IsPlayer(other) && !creature)
            return;
    } else if (IsPlayer(other)) {
        if (self->spawnflags & TRIGGER_NOT_PLAYER)
            return;
    } else if (!creature || !(self->spawnflags & TRIGGER_MONSTER)) {
        return;
    }

    // A zero move_dir means any facing will do. Otherwise the toucher must look within 90 degrees
    // of it: a dot product of 0, exactly sideways, still passes.
    if (!VectorCompare(self->move_dir, vec3_origin)) {
        vec3_t forward;
        AngleVectors(other->entstate.angles, forward, nullptr, nullptr);
        if (DotProduct(forward, self->move_dir) < 0)
            return;  // facing the wrong way
    }
    self->activator = other;
    TriggerActivated(self);
}

// Unlike a touch, a use is not filtered by the spawn flags or by facing; whatever used the trigger
// is taken as it comes.
void Use_Multi(edict_s *self, edict_s *, edict_s *activator)
{
    self->activator = activator;
    TriggerActivated(self);
}

// The first use of a TRIGGER_TRIGGERED volume only makes it solid and fires nothing. It swaps the
// use function, so the next use goes through Use_Multi.
static void trigger_enable(edict_s *self, edict_s *, edict_s *)
{
    self->solid = SOLID_TRIGGER;
    self->use = G_CB(Use_Multi);
    gi.linkentity(self);
}

// A trigger volume is a brush model nobody sees; without one it has no box
// and cannot be touched, which the map is told about.
static void SetTriggerModel(edict_s *self)
{
    if (self->model && self->model[0] == '*')
        gi.setmodel(self, self->model);
    else if (self->model)
        gi.dprintf("%s at %s has model %s, not a brush model\n", self->classname, vtos(self->entstate.origin),
                   self->model);
}

// The shared setup. Classes call it first and then overwrite what differs, such as touch, use,
// wait or TriggerActivated; a value set earlier survives only where this function leaves it alone,
// as it does with a wait that is not zero.
void InitTrigger(edict_s *self)
{
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->class_id = 8;
    if (!self->wait)
        self->wait = 0.2f;
    self->touch = G_CB(Touch_Multi);
    self->movetype = PHYSICSTYPE_NONE;
    self->server_flags |= SVF_NOCLIENT;
    if (self->spawnflags & TRIGGER_TRIGGERED) {
        self->solid = SOLID_NOT;
        self->use = G_CB(trigger_enable);
    } else {
        self->solid = SOLID_TRIGGER;
        self->use = G_CB(Use_Multi);
    }
    // Angles from the map turn into the facing that Touch_Multi demands; zero angles leave
    // move_dir untouched.
    if (!VectorCompare(self->entstate.angles, vec3_origin))
        G_SetMovedir(self->entstate.angles, self->move_dir);
    SetTriggerModel(self);
    gi.linkentity(self);
}

// Not solid and without a use function, the trigger can be fired neither by touch nor by use. A
// wait already running still ends through multi_wait.
static void Trigger_Deactivate(edict_s *self, qmessage_s *)
{
    self->solid = SOLID_NOT;
    self->use = nullptr;
    gi.linkentity(self);
}

static void Trigger_Activate(edict_s *self, qmessage_s *)
{
    self->solid = SOLID_TRIGGER;
    self->use = G_CB(Use_Multi);
    gi.linkentity(self);
}

void TriggerStaticsInit()
{
    classStatics[8].msgReceivers[GMSG_SUSPEND] = Trigger_Deactivate;
    classStatics[8].msgReceivers[GMSG_UNSUSPEND] = Trigger_Activate;
}

// ---------------------------------------------------------------------------
// Classes

static void FireTargets(edict_s *self, edict_s *, edict_s *activator) { G_UseTargets(self, activator); }

void SP_trigger_multiple(edict_s *ent)
{
    InitTrigger(ent);
    Trigger_Sounds(ent);
    ent->TriggerActivated = G_CB(FireTargets);
}

void SP_trigger_once(edict_s *ent)
{
    InitTrigger(ent);
    // Set after InitTrigger so that it overrides any wait from the map; being negative, it makes
    // TriggerActivated free the entity after the first firing.
    ent->wait = -1;
    Trigger_Sounds(ent);
    ent->TriggerActivated = G_CB(FireTargets);
}

// Has no volume, no wait and no re-arming: each use goes straight to the targets, without passing
// through TriggerActivated.
void SP_trigger_relay(edict_s *ent)
{
    ent->use = G_CB(FireTargets);
    ent->server_flags |= SVF_NOCLIENT;
}

static void trigger_counter_use(edict_s *self, edict_s *, edict_s *activator)
{
    // The count has already run out, so uses arriving before the entity is freed do nothing.
    if (self->count == 0)
        return;
    self->count--;
    const bool tell = !(self->spawnflags & 1) && activator && activator->client;
    if (self->count) {
        // The message number is 116 plus the uses still needed, and 116 itself marks completion.
        // With a count of 3 the uses show 118, 117 and 116, and the last one fires the targets.
        if (tell)
            gi.gamemsg_centerprintf(activator, static_cast<short>(116 + self->count));
        return;
    }
    if (tell)
        gi.gamemsg_centerprintf(activator, 116);
    self->activator = activator;
    TriggerActivated(self);
}

void SP_trigger_counter(edict_s *ent)
{
    // The counter fires once, on the use that brings count to zero, and is then freed by
    // TriggerActivated.
    ent->wait = -1;
    if (!ent->count)
        ent->count = 2;
    ent->use = G_CB(trigger_counter_use);
    ent->TriggerActivated = G_CB(FireTargets);
    ent->server_flags |= SVF_NOCLIENT;
}

void SP_trigger_always(edict_s *ent)
{
    // The targets are used from within the spawn function itself, so the delay is raised to at
    // least 0.2 before the call.
    if (ent->delay < 0.2f)
        ent->delay = 0.2f;
    ent->server_flags |= SVF_NOCLIENT;
    G_UseTargets(ent, ent);
}

static void UsePuzzleAction(edict_s *self, edict_s *, edict_s *activator)
{
    // With this flag the volume uses its targets on contact. If the target is a puzzle lock that
    // accepts the key, the lock may mark this volume for freeing, a case TriggerActivated checks
    // for once the action returns.
    if (self->spawnflags & 16) {
        G_UseTargets(self, activator);
        return;
    }
    if (IsPlayer(activator)) {
        // Otherwise nothing fires yet: the player is only told which entity is at hand. With the
        // wait of 1 set at spawn, multi_wait takes this back a second later, and a player still
        // touching the volume is given it again.
        activator->target_entity = self;
        self->activator = activator;
    }
}

void SP_trigger_playerusepuzzle(edict_s *ent)
{
    InitTrigger(ent);
    ent->wait = 1;
    ent->TriggerActivated = G_CB(UsePuzzleAction);
}

// Fires nothing itself; it hands the trigger's target name to the player. It does not go through
// TriggerActivated, so every touch repeats it and no wait applies.
static void PushButtonTouch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    if (IsPlayer(other))
        other->target = self->target;
}

void SP_trigger_playerpushbutton(edict_s *ent)
{
    ent->wait = 0.1f;
    ent->touch = G_CB(PushButtonTouch);
    ent->solid = SOLID_TRIGGER;
    ent->movetype = PHYSICSTYPE_NONE;
    ent->server_flags |= SVF_NOCLIENT;
    SetTriggerModel(ent);
    gi.linkentity(ent);
}

// Does for levers what PushButtonTouch does for buttons, but as an action of the shared scheme, so
// the spawn flags, facing and wait all apply.
static void PushLeverAction(edict_s *self, edict_s *, edict_s *activator)
{
    if (IsPlayer(activator))
        activator->target = self->target;
}

void SP_trigger_playerpushlever(edict_s *ent)
{
    InitTrigger(ent);
    ent->TriggerActivated = G_CB(PushLeverAction);
}

// ---------------------------------------------------------------------------
// Elevators

static void trigger_elevator_use(edict_s *self, edict_s *other, edict_s *)
{
    // movetarget was resolved by trigger_elevator_init. A think_time other than zero means the
    // train is busy, and the call is then dropped.
    edict_s *train = self->movetarget;
    if (!train || !train->in_use || train->think_time != 0)
        return;  // moving or about to
    // The caller, not the elevator, chooses the stop: its pathtarget names the corner. Several
    // buttons with different pathtargets can thus share one elevator trigger.
    if (!other || !other->pathtarget)
        return;
    edict_s *corner = G_PickTarget(other->pathtarget);
    if (!corner)
        return;
    // The corner has to be in place before train_resume, which is handed nothing but the train.
    train->target_entity = corner;
    train_resume(train);
}

// Only a func_train is accepted. The use function is set last, so a trigger whose target is
// missing or of another class ignores every use.
static void trigger_elevator_init(edict_s *self)
{
    self->think = nullptr;
    self->movetarget = G_PickTarget(self->target);
    if (!self->movetarget || !self->movetarget->classname || strcmp(self->movetarget->classname, "func_train"))
        return;  // stays inert
    self->use = G_CB(trigger_elevator_use);
    self->server_flags = SVF_NOCLIENT;
}

void SP_trigger_elevator(edict_s *ent)
{
    // The target is looked up a frame later, as the train may come after this entity in the map
    // and not exist yet.
    ent->think = G_CB(trigger_elevator_init);
    ent->think_time = level.time + FRAMETIME;
}

// ---------------------------------------------------------------------------
// Suspending and resuming other entities

static void PostToTargets(edict_s *self, int id)
{
    if (!self->target)
        return;
    for (edict_s *t = nullptr; (t = G_Find(t, FOFS(targetname), self->target)) != nullptr;)
        if (t->msgHandler)
            QPostMessage(t, id, PRI_ORDER, "f", self->time);
}

static void DeactivateAction(edict_s *self, edict_s *, edict_s *) { PostToTargets(self, GMSG_SUSPEND); }
static void ActivateAction(edict_s *self, edict_s *, edict_s *) { PostToTargets(self, GMSG_UNSUSPEND); }

void SP_trigger_Deactivate(edict_s *ent)
{
    InitTrigger(ent);
    ent->TriggerActivated = G_CB(DeactivateAction);
}

void SP_trigger_Activate(edict_s *ent)
{
    InitTrigger(ent);
    ent->TriggerActivated = G_CB(ActivateAction);
}

// ---------------------------------------------------------------------------
// Key puzzles and the map's progress

constexpr unsigned PUZZLE_NO_MESSAGE = 1, PUZZLE_KEEP_ITEM = 2;
// Tested on the entity that used the lock, not on the lock: with it set, that entity is kept after
// the key is accepted.
constexpr unsigned USEPUZZLE_STAYS = 32;

// What a used key takes from the world in coop: the first copy of the key
// still lying about, so a second player cannot pick up what the first spent.
static void RemoveWorldCopy(const item_s *item)
{
    edict_s *copy = G_Find(nullptr, FOFS(classname), item->classname);
    if (!copy)
        return;
    if (item->pickup_sound)
        gi.sound(copy, CHAN_ITEM, gi.soundindex(item->pickup_sound), 1, 1, 0);
    gi.CreateEffect(nullptr, FX_PICKUP, 0, copy->entstate.origin, "");
    copy->solid = SOLID_NOT;
    gi.RemoveEffects(copy, 0);
    G_SetToFree(copy);
}

// A lock. The activator must be a client holding the item; the key is then taken, the targets are
// used and the lock is disabled. Without the item the player is at most shown a message, and the
// lock can be tried again.
static void trigger_key_use(edict_s *self, edict_s *other, edict_s *activator)
{
    const item_s *item = self->item_record;
    if (!item || !activator || !activator->client)
        return;
    int index = pe && pe->GetItemIndex ? pe->GetItemIndex(item) : -1;
    // The index goes straight into the inventory arrays, so a missing item table, which gives -1,
    // or a number out of range ends the call here.
    if (index < 0 || index >= MAX_PLAYER_INVENTORY)
        return;
    if (activator->client->playerinfo.persistent.inventory[index] == 0) {
        if (level.time < self->touch_time)
            return;
        // The hint is held back for 5 seconds, so that repeated tries without the key do not flood
        // the player with messages.
        self->touch_time = level.time + 5;
        if (!(self->spawnflags & PUZZLE_NO_MESSAGE))
            gi.gamemsg_centerprintf(activator, item->msg_nouse);
        return;
    }
    if (!(self->spawnflags & PUZZLE_KEEP_ITEM)) {
        if (coop->value)
            RemoveWorldCopy(item);
        // Client entities start at 1, as entry 0 is the world. The item is cleared for all
        // players, not just for the one who used it, because the key counts as shared.
        for (int i = 1; i <= game.max_clients; i++) {
            edict_s *e = &g_edicts[i];
            if (e->in_use && e->client)
                e->client->playerinfo.persistent.inventory[index] = 0;
        }
    }
    gi.sound(self, CHAN_AUTO, gi.soundindex("player/useobject.wav"), 1, 2, 0);
    G_UseTargets(self, activator);
    self->use = nullptr;  // a lock opens once
    // The using volume has served its purpose and goes too. The player's references to it are
    // cleared along with it, or they would point at an entity about to be freed.
    if (other && other != self && !(other->spawnflags & USEPUZZLE_STAYS)) {
        G_SetToFree(other);
        activator->usable_ent = nullptr;
        activator->client->playerinfo.usable_ent = nullptr;
        activator->target_entity = nullptr;
    }
}

// The use function is assigned only at the end, so a lock without an item, with an unknown item or
// without a target reports the mistake and then stays inert.
void SP_trigger_puzzle(edict_s *ent)
{
    ent->class_id = 8;
    if (!st.item) {
        gi.dprintf("no key item for trigger_key at %s\n", vtos(ent->entstate.origin));
        return;
    }
    ent->item_record = pe && pe->FindItemByClassname ? pe->FindItemByClassname(st.item) : nullptr;
    if (!ent->item_record) {
        gi.dprintf("item %s not found for trigger_key at %s\n", st.item, vtos(ent->entstate.origin));
        return;
    }
    if (!ent->target) {
        gi.dprintf("%s at %s has no target\n", ent->classname, vtos(ent->entstate.origin));
        return;
    }
    ent->use = G_CB(trigger_key_use);
}

static void MapPercentageAction(edict_s *self, edict_s *, edict_s *activator)
{
    if (activator && activator->client)
        activator->client->map_percentage = self->count;
    // The trigger passes itself as activator, so the targets do not learn which player set it off.
    G_UseTargets(self, self);
}

void SP_trigger_mappercentage(edict_s *ent)
{
    InitTrigger(ent);
    if (ent->count > 100)
        ent->count = 100;
    ent->TriggerActivated = G_CB(MapPercentageAction);
}

// ---------------------------------------------------------------------------
// Music, menus, weather

static void ChangeTrackForAll(edict_s *self)
{
    for (int i = 1; i <= game.max_clients; i++) {
        edict_s *e = &g_edicts[i];
        if (e->in_use && e->client)
            gi.changeCDtrack(e, self->style, static_cast<int>(self->spawnflags));
    }
    G_SetToFree(self);
}

static void CDTrackTouch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    if (other->client)
        ChangeTrackForAll(self);
}

static void CDTrackUse(edict_s *self, edict_s *, edict_s *) { ChangeTrackForAll(self); }

void SP_choose_CDTrack(edict_s *ent)
{
    ent->msgHandler = G_CB(DefaultMsgHandler);
    ent->class_id = 8;
    ent->use = G_CB(CDTrackUse);
    // The map's flag is inverted here once and for all; from now on spawnflags is an argument for
    // changeCDtrack and no longer a set of flags.
    ent->spawnflags = (ent->spawnflags & 1) ? 0 : 1;  // 0 plays once, 1 loops
    if (!ent->wait)
        ent->wait = 0.2f;
    ent->touch = G_CB(CDTrackTouch);
    ent->movetype = PHYSICSTYPE_NONE;
    ent->server_flags |= SVF_NOCLIENT;
    ent->solid = SOLID_TRIGGER;
    SetTriggerModel(ent);
    gi.linkentity(ent);
}

// There is no wait or facing check: each touch by a client queues the command.
static void QuitToMenuTouch(edict_s *, edict_s *other, plane_s *, surface_s *)
{
    if (other->client)
        gi.AddCommandString("menu_main\n");
}

static void QuitToMenuUse(edict_s *, edict_s *, edict_s *activator)
{
    if (activator && activator->client)
        gi.AddCommandString("menu_main\n");
}

void SP_trigger_quit_to_menu(edict_s *ent)
{
    ent->msgHandler = G_CB(DefaultMsgHandler);
    ent->class_id = 8;
    ent->touch = G_CB(QuitToMenuTouch);
    ent->use = G_CB(QuitToMenuUse);
    ent->movetype = PHYSICSTYPE_NONE;
    ent->solid = SOLID_TRIGGER;
    ent->server_flags |= SVF_NOCLIENT;
    if (!VectorCompare(ent->entstate.angles, vec3_origin))
        G_SetMovedir(ent->entstate.angles, ent->move_dir);
    SetTriggerModel(ent);
    gi.linkentity(ent);
}

static void LightningAction(edict_s *self, edict_s *, edict_s *)
{
    // Both values are sent as bytes. A style whose low byte is 0 falls back to a width of 6, and
    // the delay is sent in tenths: 2.5 seconds becomes 25.
    const int width = self->style & 0xff ? self->style & 0xff : 6;
    const int duration = static_cast<int>(self->delay * 10) & 0xff;
    G_UseTargets(self, self);
    if (self->target) {
        for (edict_s *t = nullptr; (t = G_Find(t, FOFS(targetname), self->target)) != nullptr;) {
            // Targets of other classes are still used by the call above, but a bolt is drawn only
            // to info_notnull entities.
            if (!t->classname || strcmp(t->classname, "info_notnull"))
                continue;
            gi.CreateEffect(nullptr, FX_LIGHTNING, self->materialtype ? 0x20 : 0, self->entstate.origin, "vbb",
                            t->entstate.origin, width, duration);
        }
    }
    // The sound has a limit of its own, as bolts can follow one another faster than every 2
    // seconds.
    if (LevelTimePassed(self->pain_time)) {
        self->pain_time = level.time + 2;
        gi.sound(self, CHAN_AUTO, gi.soundindex("world/lightningloop.wav"), 1, ATTN_NORM, 0);
    }
}

void SP_trigger_lightning(edict_s *ent)
{
    InitTrigger(ent);
    ent->TriggerActivated = G_CB(LightningAction);
    // A use runs the action directly and so skips the wait, whereas a touch still goes through
    // TriggerActivated.
    ent->use = G_CB(LightningAction);
}

static void QuakeSoundEnd(edict_s *self)
{
    if (self->mover.stop_sound)
        gi.sound(self, CHAN_MOVER, self->mover.stop_sound, 2, ATTN_NORM, 0);
    // Freed a frame after the closing sound is started on it, not in the same call.
    self->think = G_CB(G_FreeEdict);
    self->think_time = level.time + FRAMETIME;
}

static void QuakeAction(edict_s *self, edict_s *, edict_s *)
{
    if (!LevelTimeReached(self->touch_time))
        return;
    self->touch_time = level.time + self->wait;
    gi.CreateEffect(self, FX_QUAKE, FXF_TO_ALL, self->entstate.origin, "bbb", self->count & 0xff,
                    (static_cast<int>(self->time) * 10) & 0xff, self->style & 0xff);
    G_UseTargets(self, self);
    // Using the targets may have freed this very trigger, so it is not read any further in that
    // case.
    if (!self->in_use)
        return;

    // The rumble and its end come from a helper of their own, which outlives
    // a once-only trigger.
    edict_s *noise = G_Spawn();
    noise->classname = const_cast<char *>("quake_noise");
    VectorCopy(self->entstate.origin, noise->entstate.origin);
    noise->server_flags |= SVF_NOCLIENT;
    if (self->mover.travel_sound)
        gi.sound(noise, CHAN_MOVER, self->mover.travel_sound, 2, ATTN_NORM, 0);
    noise->mover.stop_sound = self->mover.stop_sound;
    noise->think = G_CB(QuakeSoundEnd);
    // The end sound follows after the quake's time, but no sooner than one frame.
    noise->think_time = level.time + (self->time > FRAMETIME ? self->time : FRAMETIME);

    // Setting the free here makes TriggerActivated return early once the action is done, as it
    // finds think already set to G_FreeEdict.
    if (self->wait == -1) {
        self->touch = nullptr;
        self->think = G_CB(G_FreeEdict);
        self->think_time = level.time + FRAMETIME;
    }
}

void SP_trigger_quake(edict_s *ent)
{
    // Must come before InitTrigger, which would turn a zero wait into 0.2 and leave nothing for
    // this test to find.
    if (!ent->wait)
        ent->wait = 10;
    ent->mover.travel_sound = gi.soundindex("world/quake.wav");
    ent->mover.stop_sound = gi.soundindex("world/quakend.wav");
    InitTrigger(ent);
    if (!ent->count)
        ent->count = 20;
    if (!ent->time)
        ent->time = 2;
    if (!ent->style)
        ent->style = 7;
    ent->TriggerActivated = G_CB(QuakeAction);
}

static void FarClipTouch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    if (!other->client || !LevelTimePassed(self->pain_time))
        return;
    cvar_s *farclip = gi.cvar("r_farclipdist", "4096.0", 0);
    // A toggle: at exactly 4096 the distance becomes the entity's scale, and at any other value it
    // goes back to 4096. With a scale of 2048, one touch sets 2048 and the next restores 4096.
    if (farclip->value == 4096) {
        char text[64];
        snprintf(text, sizeof(text), "%f", self->entstate.scale);
        gi.cvar_set("r_farclipdist", text);
    } else {
        gi.cvar_set("r_farclipdist", "4096.0");
    }
    // Without this half second a player standing in the volume would flip the distance back and
    // forth at each touch.
    self->pain_time = level.time + 0.5f;
}

void SP_trigger_farclip(edict_s *ent)
{
    InitTrigger(ent);
    ent->touch = G_CB(FarClipTouch);
    // Overrides the non-solid start that TRIGGER_TRIGGERED gives in InitTrigger, and linking again
    // makes the change count.
    ent->solid = SOLID_TRIGGER;
    gi.linkentity(ent);
}

static void NewCoopGame(edict_s *self)
{
    gi.AddCommandString("newcoopgame\n");
    G_FreeEdict(self);
}

// Ends the game, or restarts it when coop play is set to loop. In the loop case the clients are
// shown a message and the restart follows a second later.
static void EndGame(edict_s *self)
{
    // Set before the deathmatch test, so there too the first attempt uses the trigger up. Touch
    // and use both check it, which keeps the command from being queued twice while the entity
    // waits to be freed.
    self->count = 1;  // never again
    if (deathmatch->value)
        return;
    if (gi.cvar_variablevalue("sv_loopcoop") && coop->value) {
        for (int i = 1; i <= game.max_clients; i++)
            if (g_edicts[i].in_use && g_edicts[i].client)
                gi.gamemsg_centerprintf(&g_edicts[i], 329);
        self->think = G_CB(NewCoopGame);
        self->think_time = level.time + 1;
        return;
    }
    gi.AddCommandString("endgame\n");
    G_SetToFree(self);
}

static void EndGameTouch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    if (self->count || !other->client)
        return;
    EndGame(self);
}

static void EndGameUse(edict_s *self, edict_s *, edict_s *)
{
    if (!self->count)
        EndGame(self);
}

void SP_trigger_endgame(edict_s *ent)
{
    InitTrigger(ent);
    ent->touch = G_CB(EndGameTouch);
    ent->use = G_CB(EndGameUse);
    ent->solid = SOLID_TRIGGER;
    // Count serves as the fired mark here, so a value from the map is wiped; otherwise the trigger
    // would count as already spent.
    ent->count = 0;
    gi.linkentity(ent);
}

// Callbacks a saved game may name.
G_CALLBACKS(g_trigger, G_CALLBACK(Trigger_Sounds), G_CALLBACK(multi_wait), G_CALLBACK(TriggerActivated),
            G_CALLBACK(Touch_Multi), G_CALLBACK(Use_Multi), G_CALLBACK(trigger_enable), G_CALLBACK(SetTriggerModel),
            G_CALLBACK(InitTrigger), G_CALLBACK(Trigger_Deactivate), G_CALLBACK(Trigger_Activate),
            G_CALLBACK(SP_trigger_multiple), G_CALLBACK(SP_trigger_once), G_CALLBACK(SP_trigger_relay),
            G_CALLBACK(trigger_counter_use), G_CALLBACK(SP_trigger_counter), G_CALLBACK(SP_trigger_always),
            G_CALLBACK(UsePuzzleAction), G_CALLBACK(SP_trigger_playerusepuzzle), G_CALLBACK(PushButtonTouch),
            G_CALLBACK(SP_trigger_playerpushbutton), G_CALLBACK(PushLeverAction),
            G_CALLBACK(SP_trigger_playerpushlever), G_CALLBACK(trigger_elevator_use), G_CALLBACK(trigger_elevator_init),
            G_CALLBACK(SP_trigger_elevator), G_CALLBACK(PostToTargets), G_CALLBACK(SP_trigger_Deactivate),
            G_CALLBACK(SP_trigger_Activate), G_CALLBACK(ChangeTrackForAll), G_CALLBACK(CDTrackTouch),
            G_CALLBACK(SP_choose_CDTrack), G_CALLBACK(QuitToMenuTouch), G_CALLBACK(QuitToMenuUse),
            G_CALLBACK(SP_trigger_quit_to_menu), G_CALLBACK(LightningAction), G_CALLBACK(SP_trigger_lightning),
            G_CALLBACK(QuakeSoundEnd), G_CALLBACK(QuakeAction), G_CALLBACK(SP_trigger_quake), G_CALLBACK(FarClipTouch),
            G_CALLBACK(SP_trigger_farclip), G_CALLBACK(NewCoopGame), G_CALLBACK(EndGame), G_CALLBACK(EndGameTouch),
            G_CALLBACK(EndGameUse), G_CALLBACK(SP_trigger_endgame), G_CALLBACK(FireTargets),
            G_CALLBACK(DeactivateAction), G_CALLBACK(ActivateAction), G_CALLBACK(CDTrackUse),
            G_CALLBACK(trigger_key_use), G_CALLBACK(SP_trigger_puzzle), G_CALLBACK(MapPercentageAction),
            G_CALLBACK(SP_trigger_mappercentage));
