// The goto-buoy trigger: a volume (or a targeted use) that orders a
// creature to a named buoy, walking there by route or teleporting. The
// buoy and the creature are named by the map and looked up at use time;
// a name that finds nothing gets a message and nothing happens.
#include "g_world.h"
#include "game/monster/m_monster.h"
#include "game/save/g_callback_list.h"

#include <cstring>
#include <strings.h>

namespace {

// Sends a creature to a buoy by two routes that meet in trigger_goto_buoy_execute. Touch hands
// over the creature that walked in, while use looks one up by the trigger's target name. Either
// route may first park itself in a think function for self->delay seconds. Both test the creature
// with Qualifies just before the order, because execute does not test it. An undelayed firing can
// set air_until, and both entries turn callers away while that time lies ahead.
constexpr int GOTO_TOUCH = 0x1;
constexpr int GOTO_IGNORE_ENEMY = 0x2;
constexpr int GOTO_TELEPORT_SAFE = 0x4;
constexpr int GOTO_TELEPORT_FORCED = 0x8;
constexpr int GOTO_HOLD = 0x10, GOTO_STAND = 0x20, GOTO_WANDER = 0x40;

// What a creature is told to do on arrival, by the trigger's flags.
constexpr struct {
    // The orders are independent bits, so one trigger may hand out several: spawnflags 0x30 gives
    // both hold and stand.
    int trigger_flag, mood_flag;
} ARRIVAL_ORDERS[] = {
    {GOTO_HOLD, MOODF_HOLD_AT_BUOY},
    {GOTO_STAND, MOODF_STAND_AT_BUOY},
    {GOTO_WANDER, MOODF_WANDER_AT_BUOY},
};

// A cvar pointer that is still null counts as off, so the messages stay quiet.
bool Shown() { return showbuoys && showbuoys->value != 0; }

// Gives the index into level.buoys, or -1 when nothing matches. Rows without a name are skipped,
// and with duplicate names the lowest row wins. The name passed in must not be null.
int FindBuoyRow(const char *name, bool ignore_case)
{
    for (int i = 0; i < level.buoy_count; i++) {
        const char *n = level.buoys[i].targetname;
        if (n && (ignore_case ? !strcasecmp(n, name) : !strcmp(n, name)))
            return i;
    }
    return -1;
}

// Takes the midpoint of the world-space box, so a volume spanning 64 to 128 on an axis is reported
// at 96.
void BoxCentre(const edict_s *self, vec3_t out)
{
    for (int i = 0; i < 3; i++)
        out[i] = (self->abs_min[i] + self->abs_max[i]) * 0.5f;
}

// Accepts null and answers false, which lets callers pass self->enemy unchecked. Besides being a
// living monster in use, the creature must carry AIF_USEBUOYS.
bool Qualifies(const edict_s *e)
{
    return e && e->in_use && (e->server_flags & SVF_MONSTER) && e->health > 0 &&
           (e->monsterinfo.aiflags & AIF_USEBUOYS);
}

void trigger_goto_buoy_find_target(edict_s *self)
{
    if (FindBuoyRow(self->pathtarget, true) < 0) {
        vec3_t c;
        BoxCentre(self, c);
        gi.dprintf("trigger_goto_buoy at %s can't find it's pathtargeted buoy %s\n", vtos(c), self->pathtarget);
    }
    // The check runs once. It only prints, so a missing buoy leaves the trigger in place.
    self->think = nullptr;
    self->think_time = -1;
}

}  // namespace

// Needs a non-null creature and a pathtarget. The activator may be null, in which case a creature
// without an enemy stays without one.
void trigger_goto_buoy_execute(edict_s *self, edict_s *creature, edict_s *activator)
{
    const int row = FindBuoyRow(self->pathtarget, false);
    if (row < 0) {
        vec3_t c;
        BoxCentre(self, c);
        gi.dprintf("trigger_goto_buoy at %s can't find it's pathtargeted buoy %s\n", vtos(c), self->pathtarget);
        return;
    }
    buoy_s        &buoy = level.buoys[row];
    monsterinfo_s &mi = creature->monsterinfo;
    // Both names end up in %s arguments, so null is swapped for an empty string here.
    const char    *who = creature->classname ? creature->classname : "";
    const char    *where = buoy.targetname ? buoy.targetname : "";

    bool teleported = false;
    // Either bit asks for a teleport, and the forced bit wins when both are set: 0x4 | 0x8 makes
    // forced true.
    if (self->spawnflags & (GOTO_TELEPORT_SAFE | GOTO_TELEPORT_FORCED)) {
        const bool forced = (self->spawnflags & GOTO_TELEPORT_FORCED) != 0;
        teleported = MG_MonsterAttemptTeleport(creature, buoy.origin, forced);
        if (teleported && Shown())
            gi.dprintf(forced ? "%s was teleported(unsafely) to %s by trigger_goto_buoy\n"
                              : "%s was teleported(safely) to %s by trigger_goto_buoy\n",
                       who, where);
    }
    // A refused teleport falls through to walking, so the order is still carried out. A creature
    // that did teleport gets no forced buoy and no arrival orders.
    if (!teleported) {
        if (Shown())
            gi.dprintf("%s forced to go to buoy %s by trigger_goto_buoy\n", who, where);
        if (self->spawnflags & GOTO_IGNORE_ENEMY) {
            mi.ai_mood_flags |= MOODF_NAVIGATE;
            if (Shown())
                gi.dprintf("%s forced to ignore enemy by trigger_goto_buoy\n", who);
        }
        // Nothing here sets MSF_FIXED again, so the creature stays free of it after the order is
        // done.
        creature->spawnflags &= ~MSF_FIXED;
        mi.ai_mood_flags |= MOODF_FORCED_BUOY;
        // Holds the row number, not a pointer, so it means something only as an index into
        // level.buoys.
        mi.forced_buoy = row;
        mi.ai_mood = MOOD_NAVIGATE;
        // An enemy the creature already has is kept. On the touch route the activator is the
        // creature's own earlier enemy, so this matters there only if that enemy was dropped
        // during the delay.
        if (!creature->enemy)
            creature->enemy = activator;
        MG_RemoveBuoyEffects(creature);
        MG_MakeConnection(creature, nullptr, false);
        for (const auto &o : ARRIVAL_ORDERS)
            if (self->spawnflags & o.trigger_flag)
                mi.ai_mood_flags |= o.mood_flag;
    }
    // The class id indexes classStatics, so its range is tested before the lookup.
    const bool known = creature->class_id >= 0 && creature->class_id < NUM_CLASSIDS;
    if (known && classStatics[creature->class_id].msgReceivers[GMSG_CHECK_MOOD]) {
        QPostMessage(creature, GMSG_CHECK_MOOD, PRI_DIRECTIVE, "i", mi.ai_mood);
    } else {
        // Classes without a mood receiver are told to run instead, with their mood timer set to
        // zero.
        mi.mood_time = 0;
        QPostMessage(creature, GMSG_RUN, PRI_DIRECTIVE, nullptr);
    }
}

static void trigger_goto_buoy_touch_go(edict_s *self)
{
    self->think = nullptr;
    // The creature was stored in self->enemy when it touched. It is tested again because it may
    // have died or been removed during the delay.
    if (Qualifies(self->enemy))
        trigger_goto_buoy_execute(self, self->enemy, self->activator);
}

static void trigger_goto_buoy_touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    if (self->air_until > level.time || !Qualifies(other))
        return;
    // The activator is whoever the creature was fighting, not the creature itself.
    self->activator = other->enemy;
    if (self->delay) {
        self->enemy = other;
        self->think = G_CB(trigger_goto_buoy_touch_go);
        self->think_time = level.time + self->delay;
        return;
    }
    trigger_goto_buoy_execute(self, other, self->activator);
    // A wait of -1 makes the trigger single-shot, and dropping both callbacks closes the use route
    // too. Otherwise a firing at time 10 with wait 3 blocks new ones until 13.
    if (self->wait == -1) {
        self->touch = nullptr;
        self->use = nullptr;
    } else {
        self->air_until = level.time + self->wait;
    }
}

static void GotoTarget(edict_s *self)
{
    // Only the first entity bearing the name is considered. If that one does not qualify, no other
    // is tried.
    edict_s *creature = self->target ? G_Find(nullptr, FOFS(targetname), self->target) : nullptr;
    if (!creature) {
        if (Shown())
            gi.dprintf("ERROR: trigger_goto_buoy can't find it's target monster %s\n",
                       self->target ? self->target : "");
        return;
    }
    if (Qualifies(creature))
        trigger_goto_buoy_execute(self, creature, self->activator);
}

static void trigger_goto_buoy_use_go(edict_s *self)
{
    self->think = nullptr;
    GotoTarget(self);
}

static void trigger_goto_buoy_use(edict_s *self, edict_s *, edict_s *activator)
{
    if (self->air_until > level.time)
        return;
    self->activator = activator;
    if (self->delay) {
        self->think = G_CB(trigger_goto_buoy_use_go);
        self->think_time = level.time + self->delay;
        return;
    }
    GotoTarget(self);
    self->air_until = level.time + self->wait;
}

void SP_trigger_goto_buoy(edict_s *self)
{
    InitField(self);
    // The buoy lookup compares against pathtarget without a null test, so a trigger lacking one is
    // removed before any callback is installed.
    if (!self->pathtarget) {
        gi.dprintf("trigger_goto_buoy with no pathtarget!\n");
        G_FreeEdict(self);
        return;
    }
    // The early name check is scheduled only when buoy display is already on as the trigger
    // spawns.
    if (Shown()) {
        self->think = G_CB(trigger_goto_buoy_find_target);
        self->think_time = level.time + 0.5f;
    }
    // Touch and use are set up independently, so a trigger may answer to both.
    if (self->spawnflags & GOTO_TOUCH)
        self->touch = G_CB(trigger_goto_buoy_touch);
    if (self->targetname) {
        self->use = G_CB(trigger_goto_buoy_use);
        if (!self->target)
            gi.dprintf("targeted trigger_goto_buoy with no monster target!\n");
    }
}

// Callbacks a saved game may name.
G_CALLBACKS(g_trigger_buoy, G_CALLBACK(SP_trigger_goto_buoy), G_CALLBACK(trigger_goto_buoy_touch),
            G_CALLBACK(trigger_goto_buoy_use), G_CALLBACK(trigger_goto_buoy_touch_go),
            G_CALLBACK(trigger_goto_buoy_use_go), G_CALLBACK(trigger_goto_buoy_find_target),
            G_CALLBACK(trigger_goto_buoy_execute));
