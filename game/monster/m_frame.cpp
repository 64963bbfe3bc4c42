// A creature's life from spawn to corpse as the framework drives it: the
// walking and flying starts, triggered appearance, the per-think frame
// driver with position and liquid effects, floor placement, and the message
// handlers of the dead and dying. Map mistakes only print; none stops a level.
#include "m_character.h"
#include "m_monster.h"
#include "game/save/g_callback_list.h"
#include "game/world/g_items.h"
#include "qcommon/fx_ids.h"

#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// Entity flags of liquid handling.

constexpr float STAND_FOREVER = 100000000;

// A null a prints as an empty string. A format with only two %s leaves b unused.
void Dev(const char *fmt, const char *a, const float *pos, const char *b = "")
{
    gi.dprintf(fmt, a ? a : "", vtos(pos), b);
}

void PlaySound(edict_s *self, const char *name) { gi.sound(self, CHAN_BODY, gi.soundindex(name), 1.0f, 1.0f, 0); }

// The world entity, g_edicts, stands as both inflictor and attacker, with no direction and no
// knockback, so the hurt pushes nobody. The creature may die or be freed inside T_Damage, so
// callers look at in_use before touching it further.
void WorldDamage(edict_s *self, int damage, int dflags, int mod)
{
    T_Damage(self, g_edicts, g_edicts, vec3_origin, self->entstate.origin, vec3_origin, damage, 0, dflags, mod);
}

// The stand, eat or scene-cycle message that starts a creature that has no
// path to walk.
void PostStartMessage(edict_s *self)
{
    // Set far beyond any level time, so the pause does not run out by itself. Eating is tested
    // before the scene mode, so a creature with both set eats.
    self->monsterinfo.pausetime = STAND_FOREVER;
    if (self->monsterinfo.aiflags & AIF_EATING)
        QPostMessage(self, GMSG_EAT, PRI_DIRECTIVE, nullptr);
    else if (self->monsterinfo.c_mode)
        QPostMessage(self, SCENE_IDLE, PRI_DIRECTIVE, "iiige", 0, 0, 0, nullptr, nullptr);
    else
        QPostMessage(self, GMSG_STAND, PRI_DIRECTIVE, nullptr);
}

// Sorts the targets into path and combat targets, as the map gave them.
void CheckTargets(edict_s *self)
{
    // One pass sorts every entity that bears the target's name. Say "t1" names a path_corner and a
    // point_combat: the mix is reported, jumptarget becomes "t1" and target is cleared, so the
    // path is given up for the combat point. The second loop then reports the path_corner as a bad
    // combat target.
    bool path = false, combat = false;
    for (edict_s *t = nullptr; (t = G_Find(t, FOFS(targetname), self->target));) {
        if (t->classname && !strcmp(t->classname, "point_combat")) {
            combat = true;
            self->jumptarget = self->target;
        } else {
            path = true;
        }
    }
    if (path && combat)
        Dev("%s at %s has target with mixed types\n", self->classname, self->entstate.origin);
    if (combat)
        self->target = nullptr;

    // Reached with a jumptarget taken from target above or one the creature already had; both are
    // checked the same way.
    if (!self->jumptarget)
        return;
    for (edict_s *t = nullptr; (t = G_Find(t, FOFS(targetname), self->jumptarget));) {
        if (t->classname && !strcmp(t->classname, "point_combat"))
            continue;
        const float *a = self->entstate.origin, *b = t->entstate.origin;
        gi.dprintf("%s at (%i %i %i) has a bad combattarget %s : %s at (%i %i %i)\n", self->classname, int(a[0]),
                   int(a[1]), int(a[2]), self->jumptarget, t->classname, int(b[0]), int(b[1]), int(b[2]));
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Per-class tables

namespace {

// One table row: a class id and what that class gets. ByClass spreads such rows into an array
// indexed by id.
template <class T> struct ClassRow {
    int cid;
    T   value;
};

// A table of every class id from the rows of the classes that have one.
template <class T> constexpr std::array<T, NUM_CLASSIDS> ByClass(std::initializer_list<ClassRow<T>> rows)
{
    // The braces zero the whole array first, so a class without a row reads as zeros. Ids are not
    // checked here: each must lie from 0 to NUM_CLASSIDS - 1. If an id appears twice, the later
    // row wins.
    std::array<T, NUM_CLASSIDS> table{};
    for (const ClassRow<T> &r : rows)
        table[static_cast<size_t>(r.cid)] = r.value;
    return table;
}

}  // namespace

// The first number in a row is the class id itself, here and in the tables below, so renumbering
// the class ids means renumbering these rows too.
const std::array<attackranges_s, NUM_CLASSIDS> AttackRangesForClass = ByClass<attackranges_s>({
    {2, {72, 150, 50, 20}},
    {3, {50, 0, 0, 0}},
    {4, {0, 256, 48, 0}},
    {10, {100, 512, 200, 50}},
    {16, {64, 512, 64, 50}},
    {18, {100, 800, 100, 25}},
    {19, {48, 0, 0, 0}},
    {20, {100, 0, 0, 0}},
    {21, {100, 1024, 64, 85}},
    {22, {48, 1024, 64, 10}},
    {25, {-72, 512, 48, 0}},
    {29, {64, 1024, 64, 25}},
    {30, {400, 1500, 100, 77}},
    {31, {-64, 1024, 32, 20}},
});

const std::array<int, NUM_CLASSIDS> MaxBuoysForClass = ByClass<int>({
    {1, 8},  {2, 20},  {3, 16},  {4, 12},  {5, 6},   {9, 14},  {10, 24}, {15, 12}, {16, 28},  {18, 16},
    {19, 8}, {20, 24}, {21, 20}, {22, 64}, {24, 16}, {25, 32}, {27, 6},  {29, 40}, {30, 100}, {31, 14},
});

// A class left out reads 0, just as if it had been given a chance of zero.
const std::array<int, NUM_CLASSIDS> JumpChanceForClass = ByClass<int>({
    {1, 100},
    {2, 80},
    {3, 50},
    {4, 100},
    {10, 30},
    {15, 100},
    {16, 100},
    {18, 25},
    {19, 10},
    {20, 30},
    {21, 20},
    {22, 100},
    {25, 40},
    {30, 100},
});

// Each row holds the on switch and the scale that monster_start hands to the shadow effect. A
// class without a row has the switch at 0 and gets no shadow.
const std::array<monstershadow_s, NUM_CLASSIDS> G_MonsterShadow = ByClass<monstershadow_s>({
    {1, {1, 0.75f}},
    {2, {1, 1}},
    {3, {1, 1.5f}},
    {4, {1, 1}},
    {10, {1, 1}},
    {15, {1, 1}},
    {16, {1, 1}},
    {18, {1, 1}},
    {19, {1, 1}},
    {20, {1, 1}},
    {21, {1, 1}},
    {22, {1, 1}},
    {24, {1, 1}},
    {25, {1, 1}},
    {29, {1, 1}},
    {30, {1, 1}},
});

// Low corners of the boxes, relative to the origin; the high corners are in STDMaxsForClass. Both
// tables list the same ids and must be changed together, or a class ends up with one corner at
// zero. Class 3, for example, runs from -32 to 27 and is 59 units tall, while class 18 has its
// origin at its feet.
const std::array<classvec_s, NUM_CLASSIDS> STDMinsForClass = ByClass<classvec_s>({
    {1, {-8, -8, 0}},
    {2, {-16, -16, -16}},
    {3, {-16, -16, -32}},
    {4, {-20, -20, 0}},
    {9, {-16, -16, -12}},
    {10, {-16, -16, -40}},
    {16, {-16, -16, -26}},
    {18, {-36, -36, 0}},
    {19, {-16, -16, -24}},
    {20, {-24, -24, -34}},
    {21, {-24, -24, -34}},
    {22, {-16, -16, -32}},
    {25, {-16, -16, -32}},
    {31, {-16, -16, 0}},
});

const std::array<classvec_s, NUM_CLASSIDS> STDMaxsForClass = ByClass<classvec_s>({
    {1, {8, 8, 16}},
    {2, {16, 16, 16}},
    {3, {16, 16, 27}},
    {4, {20, 20, 32}},
    {9, {16, 16, 12}},
    {10, {16, 16, 24}},
    {16, {16, 16, 26}},
    {18, {36, 36, 96}},
    {19, {16, 16, 16}},
    {20, {24, 24, 34}},
    {21, {24, 24, 34}},
    {22, {16, 16, 48}},
    {25, {16, 16, 32}},
    {31, {16, 16, 32}},
});

// ---------------------------------------------------------------------------
// Start-up

qboolean monster_start(edict_s *self)
{
    // Only the value 1 removes creatures; other deathmatch values let them spawn. The false result
    // tells the caller that the entity is already freed and must not be touched. The creature
    // count is raised after this, so it leaves out the removed ones.
    if (deathmatch->value == 1) {
        G_FreeEdict(self);
        return false;
    }
    level.creature_total++;

    monsterinfo_s &mi = self->monsterinfo;
    mi.awake = false;
    self->server_flags |= SVF_MONSTER;
    self->entstate.render_flags |= RF_MONSTER;
    self->takedamage = 2;
    // The first think comes a frame later and runs whatever start function walkmonster_start or
    // flymonster_start put in think.
    self->think_time = level.time + FRAMETIME;
    self->use = G_CB(monster_use);
    self->touch = G_CB(M_Touch);
    mi.alert = G_CB(defaultMonsterAlerted);
    // Health has to be settled before this point, since the current value is taken as the maximum.
    self->health_max = self->health;
    self->clip_mask = MASK_MONSTERSOLID;
    self->air_until = level.time + 12;
    if (!self->materialtype)
        self->materialtype = MAT_FLESH;

    if (self->class_id != CID_TRIAL_BEAST)
        self->entstate.effect_flags |= EF_CREATURE;
    // The class id is checked against the table's bounds before it is used as an index.
    if (self->class_id >= 0 && self->class_id < NUM_CLASSIDS && G_MonsterShadow[self->class_id].on && gi.CreateEffect)
        gi.CreateEffect(self, FX_SHADOW, 0x01, self->entstate.origin, "f", G_MonsterShadow[self->class_id].scale);

    mi.thinkinc = 0.099f;
    self->entstate.skinnum = 0;
    self->dead_state = 0;
    self->server_flags &= ~SVF_DEADMONSTER;
    // -1 means that no frame is queued, so M_MoveFrame steps on by one instead of jumping to a
    // chosen frame.
    mi.nextframeindex = -1;
    if (!mi.checkattack)
        mi.checkattack = G_CB(M_CheckAttack);
    VectorCopy(self->entstate.origin, self->entstate.prev_origin);

    // With no player extension, or no lookup function in it, the record stays null and the item is
    // reported as bad. The creature still spawns, and monster_death_use then has nothing to drop.
    if (st.item) {
        self->item_record = pe && pe->FindItemByClassname ? pe->FindItemByClassname(st.item) : nullptr;
        if (!self->item_record)
            gi.dprintf("%s at %s has bad item: %s\n", self->classname, vtos(self->entstate.origin), st.item);
    }

    if (!self->mass)
        self->mass = 200;
    mi.oldenemy_time = -1;
    self->entstate.frame = 1;
    return true;
}

qboolean walkmonster_start(edict_s *self)
{
    // Set before monster_start, because that call may free the entity; setting it afterwards would
    // write into a freed one.
    self->think = G_CB(walkmonster_start_go);
    return monster_start(self);
}

qboolean flymonster_start(edict_s *self)
{
    self->entity_flags |= FL_FLY;
    self->think = G_CB(flymonster_start_go);
    return monster_start(self);
}

void walkmonster_start_go(edict_s *self)
{
    // Only creatures present in the first second of a level are dropped to the floor; later
    // arrivals stay at the height they were given. M_walkmove with zero distance moves nothing and
    // serves as a test of whether the creature fits where it stands.
    if (!(self->spawnflags & MSF_TRIGGERED) && level.time < 1.0f) {
        M_droptofloor(self);
        if (self->groundentity && !M_walkmove(self, 0, 0))
            Dev("%s in solid at %s\n", self->classname, self->entstate.origin);
    }
    if (!self->yaw_speed)
        self->yaw_speed = 20;
    if (!self->eye_height)
        self->eye_height = 25;
    // monster_start_go must come first: it ends by setting think to monster_think, and
    // monster_triggered_start then clears think again. The other way round, a creature waiting for
    // its trigger would start thinking while hidden.
    monster_start_go(self);
    if (self->spawnflags & MSF_TRIGGERED)
        monster_triggered_start(self);
}

void flymonster_start_go(edict_s *self)
{
    // A flier is not dropped to the floor, so its place is tested as it stands, whether or not it
    // touches ground.
    if (!M_walkmove(self, 0, 0))
        Dev("%s in solid at %s\n", self->classname, self->entstate.origin);
    if (!self->yaw_speed)
        self->yaw_speed = 10;
    if (!self->eye_height)
        self->eye_height = 25;
    monster_start_go(self);
    if (self->spawnflags & MSF_TRIGGERED)
        monster_triggered_start(self);
}

void monster_start_go(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    self->think_time = level.time + FRAMETIME;
    if (self->health <= 0)
        return;

    // The box is scaled before the ground check, which sweeps the box at its final size. Both
    // steps may move the origin.
    MG_BBoxAndOriginAdjustForScale(self);
    MG_CheckInGround(self);

    if (!self->mass)
        self->mass = 100;
    // Mass grows in step with scale and loses its fraction: 200 at scale 1.5 becomes 300.
    if (self->entstate.scale)
        self->mass = static_cast<int>(self->mass * self->entstate.scale);

    if (self->spawnflags & MSF_COWARD)
        mi.aiflags |= AIF_COWARD;
    if (self->spawnflags & MSF_AMBUSH_MOOD)
        mi.ai_mood_flags |= MOODF_AMBUSH;
    if (self->spawnflags & MSF_PREDICT)
        mi.ai_mood_flags |= MOODF_PREDICT;

    if (!mi.wakeup_distance)
        mi.wakeup_distance = DEFAULT_WAKEUP_DISTANCE;
    // The size is judged by the box's diagonal, not its height. A 16-unit cube measures about 27.7
    // and gets the flag; a 32-unit cube, at about 55.4, does not.
    vec3_t size;
    VectorSubtract(self->box_max, self->box_min, size);
    if (VectorLength(size) < 32)
        self->server_flags |= SVF_NO_IMPACT_DAMAGE;

    mi.coop_check_time = 0;
    mi.impact_time = level.time + 2;
    mi.pausetime = -1;

    // A creature that already has an enemy, such as one triggered by a player, goes straight after
    // it and skips its path and its start message.
    if (self->enemy) {
        FoundTarget(self, false);
    } else {
        if (self->target)
            CheckTargets(self);
        // Tested a second time because CheckTargets clears target when it finds a combat point;
        // such a creature falls through to the plain start message.
        if (self->target) {
            self->movetarget = self->goalentity = G_PickTarget(self->target);
            edict_s *t = self->movetarget;
            if (!t) {
                gi.dprintf("%s can't find target %s at %s\n", self->classname, self->target,
                           vtos(self->entstate.origin));
                // An ogle's target is also the name its gang sings under.
                if (self->class_id != CID_OGLE)
                    self->target = nullptr;
                PostStartMessage(self);
            } else if (t->classname && !strcmp(t->classname, "path_corner") && self->class_id != CID_SERAPH_OVERLORD) {
                // The creature is turned to face its first corner at once, both in its actual and
                // its ideal yaw. Clearing target afterwards keeps monster_death_use from firing
                // the path corner at death; the route itself lives on in movetarget and
                // goalentity.
                vec3_t d;
                VectorSubtract(t->entstate.origin, self->entstate.origin, d);
                self->ideal_yaw = self->entstate.angles[YAW] = vectoyaw(d);
                gi.dprintf("Monster start go to walk\n");
                QPostMessage(self, GMSG_WALK, PRI_DIRECTIVE, nullptr);
                mi.pausetime = 0;
                self->target = nullptr;
            } else {
                // Kept: it may name the creature's company (an ogle's gang).
                self->movetarget = self->goalentity = nullptr;
                // With target still set, monster_death_use will fire it when the creature dies.
                PostStartMessage(self);
            }
        } else {
            PostStartMessage(self);
        }
    }
    self->think = G_CB(monster_think);
}

void monster_triggered_start(edict_s *self)
{
    // Until its trigger fires the creature is not solid, does not move, is not sent to clients and
    // does not think. Its use callback is the one way back in.
    self->solid = SOLID_NOT;
    self->movetype = PHYSICSTYPE_NONE;
    self->server_flags |= SVF_NOCLIENT;
    self->think_time = 0;
    self->think = nullptr;
    self->use = G_CB(monster_triggered_spawn_use);
}

void monster_triggered_spawn_use(edict_s *self, edict_s *, edict_s *activator)
{
    // The spawn itself waits for the next frame. Switching use to monster_use here means that a
    // second trigger can only give the creature an enemy, not start the spawn again.
    self->think = G_CB(monster_triggered_spawn);
    self->think_time = level.time + FRAMETIME;
    self->spawnflags &= ~MSF_TRIGGERED;
    if (activator && activator->client)
        self->enemy = activator;
    self->use = G_CB(monster_use);
}

void monster_triggered_spawn(edict_s *self)
{
    // The unit of lift keeps the box off the floor it stands on. KillBox clears out whatever
    // occupies the space before the creature turns solid, so the two do not end up stuck in each
    // other.
    self->entstate.origin[2] += 1;
    KillBox(self);
    self->solid = SOLID_BBOX;
    self->movetype = PHYSICSTYPE_STEP;
    self->server_flags &= ~SVF_NOCLIENT;
    // The air given in monster_start ran on while the creature was hidden. Without a fresh supply,
    // one triggered under water a minute into the level would begin to drown at once.
    self->air_until = level.time + 12;
    gi.linkentity(self);
    monster_start_go(self);

    if (self->class_id == CID_ASSASSIN && (self->spawnflags & 0x20000)) {
        FoundTarget(self, true);
        vec3_t bottom = {self->entstate.origin[0], self->entstate.origin[1],
                         self->entstate.origin[2] + self->box_min[2]};
        gi.CreateEffect(nullptr, FX_TPORTSMOKE, 0, bottom, "");
    } else if (self->enemy && !(self->spawnflags & MSF_AMBUSH) && !(self->enemy->entity_flags & FL_NOTARGET)) {
        FoundTarget(self, true);
    } else {
        // An ambusher, or a creature triggered by a player with FL_NOTARGET, forgets the enemy
        // that the trigger gave it.
        self->enemy = nullptr;
    }
}

void monster_use(edict_s *self, edict_s *, edict_s *activator)
{
    // Using a creature only rouses it when it is alive and has no enemy yet; a fight already under
    // way is not redirected. Only a client without FL_NOTARGET can become the enemy this way.
    if (self->enemy || self->health <= 0 || !activator)
        return;
    if ((activator->entity_flags & FL_NOTARGET) || !activator->client)
        return;
    self->enemy = activator;
    FoundTarget(self, true);
}

void monster_death_use(edict_s *self)
{
    // M_CheckGround skips anything that flies or swims, so these flags must go before a body can
    // come to rest on the floor.
    self->entity_flags &= ~(FL_FLY | FL_SWIM);
    if (self->item_record) {
        Drop_Item(self, self->item_record);
        self->item_record = nullptr;
    }
    if (self->target)
        G_UseTargets(self, self->enemy);
    // G_UseTargets works from self->target, so the death target is moved into that field after the
    // ordinary target has fired. Both fire if both are set, in that order.
    if (self->deathtarget) {
        self->target = self->deathtarget;
        G_UseTargets(self, self->enemy);
    }
}

// A map's "health" may be anything an integer holds: the sums are held there.
int MonsterHealth(int health)
{
    // Each skill step above 1 adds half the base, then each client slot past the first adds a
    // quarter of the result. With 100 health at skill 3 and four slots: 100 + 100 = 200, then 200
    // + 150 = 350. Skill 1 or lower with one slot changes nothing.
    const float s = skill->value;
    if (s > 1)
        health = Q_SaturatedAdd(health, Q_SaturatedInt(health * (s - 1) * 0.5f));
    return Q_SaturatedInt(health + health * 0.25f * (game.max_clients - 1));
}

void M_StartHealth(edict_s *self, int base)
{
    // Zero counts as not set by the map and takes the class's base. Either way the value then goes
    // through MonsterHealth, so calling this twice would scale it twice.
    if (!self->health)
        self->health = base;
    self->health = self->health_max = MonsterHealth(self->health);
}

void M_TakeMapWander(edict_s *self, unsigned map_flag)
{
    if (!(self->spawnflags & map_flag))
        return;
    // The bit is cleared before the common one is set, so the result is right even if the two are
    // the same bit.
    self->spawnflags &= ~map_flag;
    self->spawnflags |= MSF_WANDER;
}

void PauseTime(edict_s *self, float seconds) { self->monsterinfo.pausetime = level.time + seconds; }

void AttackFinished(edict_s *self, float seconds) { self->monsterinfo.attack_finished = level.time + seconds; }

// Kept as the default attack test; the moods make the choice.
qboolean M_CheckAttack(edict_s *) { return false; }

// ---------------------------------------------------------------------------
// The frame driver

void monster_think(edict_s *self)
{
    // A frame's functions may free the creature, hence the test before anything else is read. The
    // position must be worked out before the liquid effects, which rely on the water depth and
    // contents it stores.
    M_MoveFrame(self);
    if (!self->in_use)
        return;
    M_CatagorizePosition(self);
    M_WorldEffects(self);
}

void M_MoveFrame(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    // Without a move there is nothing to play, so the creature stops thinking until something sets
    // think and think_time again.
    if (!mi.currentmove) {
        self->think_time = -1;
        self->think = nullptr;
        return;
    }
    // Scheduled before any callback runs, so an end function or frame function can still choose
    // another time.
    self->think_time = level.time + mi.thinkinc;

    // Sent ahead of the freeze test, so a pending reply still goes out while creatures are frozen.
    // Zeroing the field makes it go out once.
    if (mi.voice_response && level.time >= mi.voice_response_time) {
        QPostMessage(self, GMSG_ECHO, PRI_DIRECTIVE, "i", mi.voice_response);
        mi.voice_response = 0;
    }

    if (freezemonsters && freezemonsters->value && !MonsterAdvanceFrame)
        return;

    const animmove_s *move = mi.currentmove;
    // A queued frame is used once and then cleared. It bypasses the end function, even when it is
    // the move's last frame.
    if (mi.nextframeindex >= 0) {
        mi.currframeindex = mi.nextframeindex;
        mi.nextframeindex = -1;
    } else {
        if (++mi.currframeindex >= move->numframes)
            mi.currframeindex = 0;
        // The end function runs on entering the last frame, not after it: in a six-frame move, the
        // step from index 4 to 5 calls it. A one-frame move calls it on every step. It may free
        // the creature, kill it or switch its move, so all three are checked before a frame is
        // played.
        if (mi.currframeindex == move->numframes - 1 && move->endfunc) {
            move->endfunc(self);
            if (!self->in_use || (self->server_flags & SVF_DEADMONSTER))
                return;
            move = mi.currentmove;
            if (!move)
                return;
        }
    }
    // A move ended into a shorter one leaves an index past its end.
    if (mi.currframeindex < 0 || mi.currframeindex >= move->numframes)
        mi.currframeindex = 0;

    const animframe_s &frame = move->frame[mi.currframeindex];
    self->entstate.frame = static_cast<short>(frame.framenum & 0xffff);
    // A held creature still shows its frame, but does not move, act or think.
    if (mi.aiflags & AIF_HELD)
        return;

    // Movement comes first, then the action, then the frame's own think. The first two may free
    // the creature, so in_use is tested before each following call. All three come from the frame
    // picked above, even if one of them switches the move.
    if (frame.movefunc)
        frame.movefunc(self, frame.var1, frame.var2, frame.var3);
    if (frame.actionfunc && self->in_use)
        frame.actionfunc(self, frame.var4);
    if (frame.thinkfunc && self->in_use)
        frame.thinkfunc(self);
}

void M_CatagorizePosition(edict_s *self)
{
    if (!self->client) {
        M_MonsterCatPos(self);
        return;
    }
    // Clients are probed at fixed heights above the bottom of the box: 1, 27 and 49 units. Each
    // probe that is wet raises the depth by one, and the first dry one ends the search.
    vec3_t point = {self->entstate.origin[0], self->entstate.origin[1],
                    self->entstate.origin[2] + self->box_min[2] + 1};
    int    cont = gi.pointcontents(point);
    if (!(cont & MASK_LIQUID)) {
        self->water_depth = 0;
        self->water_contents = 0;
        return;
    }
    self->water_contents = cont;
    self->water_depth = 1;
    point[2] += 26;
    if (gi.pointcontents(point) & MASK_LIQUID) {
        self->water_depth = 2;
        point[2] += 22;
        if (gi.pointcontents(point) & MASK_LIQUID)
            self->water_depth = 3;
    }
}

void M_MonsterCatPos(edict_s *self)
{
    const float *o = self->entstate.origin;
    // Unlike a client's, these probes follow the size of the box: one unit above its bottom, a
    // quarter of the way up, and its top. For a box from -32 to 48 they lie at -31, -12 and 48.
    // Depth 3 therefore means wholly under, which is what fish_deadfloat rises from.
    vec3_t       point = {o[0], o[1], o[2] + self->box_min[2] + 1};
    int          cont = gi.pointcontents(point);
    if (!(cont & MASK_LIQUID)) {
        self->water_depth = 0;
        self->water_contents = 0;
        return;
    }
    self->water_contents = cont;
    self->water_depth = 1;
    point[2] = o[2] + self->box_min[2] + (self->box_max[2] - self->box_min[2]) * 0.25f;
    if (!(gi.pointcontents(point) & MASK_LIQUID))
        return;
    self->water_depth = 2;
    point[2] = o[2] + self->box_max[2];
    if (gi.pointcontents(point) & MASK_LIQUID)
        self->water_depth = 3;
}

void M_WorldEffects(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (self->health > 0) {
        const bool nodrown = (mi.aiflags & AIF_NODROWN) != 0;
        // Air is refilled while the creature is where it can breathe. A walker or flier gets 12
        // seconds whenever it is not wholly under; a swimmer is the reverse, with 9 seconds that
        // run down only out of the liquid.
        if (!(self->entity_flags & FL_SWIM)) {
            if (self->water_depth < 3 || nodrown)
                self->air_until = level.time + 12;
        } else if (self->water_depth >= 1 || nodrown) {
            self->air_until = level.time + 9;
        }
        if (self->air_until < level.time && !(self->entity_flags & FL_AMPHIBIAN) &&
            mi.drown_debounce_time < level.time) {
            // Damage starts at 2, grows by 2 for each full second without air and stops at 15. At
            // 3.5 seconds it is 2 + 2 * 3 = 8; from 7 seconds on the cap holds. The debounce below
            // limits it to about one hit a second.
            int dmg = std::min(15, 2 + 2 * static_cast<int>(std::floor(level.time - self->air_until)));
            WorldDamage(self, dmg, 0x11022, MOD_DROWN);
            mi.drown_debounce_time = level.time + 1;
        }
    }

    if (self->water_depth == 0) {
        // The contents are already zero once the creature is dry, so the sound is chosen by the
        // flags recorded on the way in. Clearing them makes it play once per exit.
        if (self->entity_flags & FL_INWATER) {
            if (self->entity_flags & FL_INLAVA) {
                PlaySound(self, "player/inlava.wav");
                self->entity_flags &= ~FL_INLAVA;
            } else if (self->entity_flags & FL_INSLIME) {
                PlaySound(self, "player/muckexit.wav");
                self->entity_flags &= ~FL_INSLIME;
            } else {
                PlaySound(self, "player/Water Exit.wav");
            }
            self->entity_flags &= ~FL_INWATER;
        }
        return;
    }

    // Damage grows with depth: wholly under, lava takes 30 a hit at most every 0.2 seconds, and
    // slime 12 at most once a second. Both share one timer. A creature immune to lava is still
    // tested for slime.
    if ((self->water_contents & CONTENTS_LAVA) && !(self->entity_flags & FL_IMMUNE_LAVA)) {
        if (mi.liquid_debounce_time < level.time) {
            mi.liquid_debounce_time = level.time + 0.2f;
            WorldDamage(self, 10 * self->water_depth, 0x12022, MOD_LAVA);
        }
    } else if ((self->water_contents & CONTENTS_SLIME) && !(self->entity_flags & FL_IMMUNE_SLIME)) {
        if (mi.liquid_debounce_time < level.time) {
            mi.liquid_debounce_time = level.time + 1;
            WorldDamage(self, 4 * self->water_depth, 0x10022, MOD_SLIME);
        }
    }
    // The damage above may have freed the creature.
    if (!self->in_use)
        return;

    if (!(self->entity_flags & FL_INWATER)) {
        if (self->water_contents & CONTENTS_LAVA) {
            PlaySound(self, "player/inlava.wav");
            self->entity_flags |= FL_INLAVA;
        } else if (self->water_contents & CONTENTS_SLIME) {
            PlaySound(self, "player/muckin.wav");
            self->entity_flags |= FL_INSLIME;
        } else {
            PlaySound(self, "player/Water Enter.wav");
        }
        // Any wait left on the timer is dropped on entry, so the next think can hurt the creature
        // straight away.
        mi.liquid_debounce_time = 0;
        self->entity_flags |= FL_INWATER;
    }
}

// ---------------------------------------------------------------------------
// Floor placement

void M_droptofloor(edict_s *self)
{
    // A box without size would be traced as a point and sink to its origin, so it is refused. The
    // function may be called directly or serve as the think function; think is cleared only in the
    // second case, so that a caller's own think survives.
    if (VectorCompare(self->box_min, vec3_origin) && VectorCompare(self->box_max, vec3_origin)) {
        Dev("ERROR : %s at %s called drop to floor before having size set\n", self->classname, self->entstate.origin);
        if (self->think == M_droptofloor)
            self->think = nullptr;
        return;
    }
    self->think_time = level.time + FRAMETIME;
    // The lift keeps a box that already rests on the floor from starting its trace in solid.
    self->entstate.origin[2] += 1;
    vec3_t end;
    VectorCopy(self->entstate.origin, end);
    end[2] -= 256;
    trace_s tr;
    gi.trace(self->entstate.origin, self->box_min, self->box_max, end, self, MASK_MONSTERSOLID, &tr);

    if (tr.allsolid || tr.startsolid) {
        Dev("ERROR : Object (%s) at %s started in solid\n", self->classname, self->entstate.origin);
        if (self->think == M_droptofloor)
            self->think = nullptr;
        gi.linkentity(self);
        M_CatagorizePosition(self);
        return;
    }
    // No floor was found within reach. Think is left alone and is due next frame, so where this is
    // the think function it tries again.
    if (tr.fraction == 1.0f) {
        gi.dprintf("ERROR : Object (%s) more than 256 off ground, waiting to fall\n", self->classname);
        return;
    }
    if (gi.cvar_variablevalue("mgai_debug"))
        gi.dprintf("%s at %s dropped to floor at %s\n", self->classname, vtos(self->entstate.origin), vtos(tr.endpos));
    VectorCopy(tr.endpos, self->entstate.origin);
    gi.linkentity(self);
    // This sets groundentity, which walkmonster_start_go reads right after the drop to decide
    // whether to test the creature's place.
    M_CheckGround(self);
    M_CatagorizePosition(self);
    if (self->think == M_droptofloor)
        self->think = nullptr;
}

void M_CheckGround(edict_s *self)
{
    // Fliers and swimmers do not stand on ground, and anything rising at 50 or faster is taken as
    // leaving it.
    if ((self->entity_flags & (FL_FLY | FL_SWIM)) || self->velocity[2] >= 50)
        return;
    vec3_t end;
    VectorCopy(self->entstate.origin, end);
    end[2] -= 0.25f;
    trace_s tr;
    gi.trace(self->entstate.origin, self->box_min, self->box_max, end, self, MASK_MONSTERSOLID, &tr);
    // A trace that hits nothing has a zero normal, so it is turned away by the same test as a
    // slope too steep to stand on.
    if ((tr.plane.normal[2] < GROUND_NORMAL_Z && !tr.startsolid) || tr.allsolid || tr.startsolid)
        return;
    VectorCopy(tr.endpos, self->entstate.origin);
    self->groundentity = tr.ent;
    self->ground_link_count = tr.ent ? tr.ent->link_count : 0;
    self->velocity[2] = 0;
}

void MG_CheckInGround(edict_s *self)
{
    const float *o = self->entstate.origin;
    if (gi.pointcontents(o) & CONTENTS_SOLID) {
        Dev("%s's origin at %s in solid!!!\n", self->classname, o);
        return;
    }
    // A slab one unit thick, as wide as the box, is swept from the box's top to its bottom.
    // Whatever stops it on the way is floor reaching into the box.
    vec3_t  top = {o[0], o[1], o[2] + self->box_max[2] - 1};
    vec3_t  bottom = {o[0], o[1], o[2] + self->box_min[2]};
    vec3_t  mins = {self->box_min[0], self->box_min[1], 0}, maxs = {self->box_max[0], self->box_max[1], 1};
    trace_s tr;
    gi.trace(top, mins, maxs, bottom, self, MASK_OPAQUE, &tr);
    if (tr.startsolid) {
        Dev("top of %s at %s in solid architecture(%s)!!!\n", self->classname, o,
            tr.ent && tr.ent->classname ? tr.ent->classname : "");
        return;
    }
    if (tr.fraction >= 1.0f)
        return;
    // Read before the move, because o points at the live origin and changes with the next line.
    const float old_z = o[2];
    // The origin is raised until the box's bottom sits where the slab stopped. With a bottom of
    // -24 and an origin at 100, a stop at 80 gives 104. A shift that leaves the whole-number
    // height unchanged is made without a message.
    self->entstate.origin[2] = tr.endpos[2] - self->box_min[2];
    if (static_cast<int>(old_z) != static_cast<int>(tr.endpos[2] - self->box_min[2])) {
        char from[64];
        Q_strncpyz(from, vtos(self->entstate.origin), sizeof(from));
        gi.dprintf("%s at %s was in ground(%s), moved to %s...!!!\n", self->classname, from,
                   tr.ent && tr.ent->classname ? tr.ent->classname : "", vtos(self->entstate.origin));
    }
    gi.linkentity(self);
}

void MG_BBoxAndOriginAdjustForScale(edict_s *self)
{
    float         &scale = self->entstate.scale;
    monsterinfo_s &mi = self->monsterinfo;
    // The first scale seen is remembered as the base. With neither set, both become 1; with only
    // the base set, the scale is restored from it.
    if (scale && !mi.base_scale)
        mi.base_scale = scale;
    else if (!scale && !mi.base_scale)
        scale = mi.base_scale = 1;
    if (!scale)
        scale = mi.base_scale;

    // The shift keeps the feet at the same height. With a bottom of -24 and scale 2, the box
    // reaches down to -48 and the origin rises by -24 * (1 - 2) = 24, so the feet stay 24 below
    // the old origin. The old bottom has to be read before the box is scaled.
    const float old_min_z = self->box_min[2];
    VectorScale(self->box_min, scale, self->box_min);
    VectorScale(self->box_max, scale, self->box_max);
    self->entstate.origin[2] += old_min_z * (1 - scale);
    gi.linkentity(self);
}

// ---------------------------------------------------------------------------
// The dead and the dying hear one message each.

static void PassTo(edict_s *self, qmessage_s *msg, int only)
{
    // Any message but the one allowed is dropped without a reply. The class's own receiver for it
    // is preferred, and DefaultMsgHandler is used where the class has none.
    if (msg->id != only || self->class_id < 0 || self->class_id >= NUM_CLASSIDS)
        return;
    if (msghandler_t r = classStatics[self->class_id].msgReceivers[only]) {
        r(self, msg);
        return;
    }
    DefaultMsgHandler(self, msg);
}

void DeadMsgHandler(edict_s *self, qmessage_s *msg) { PassTo(self, msg, GMSG_DEATH_PAIN); }

void DyingMsgHandler(edict_s *self, qmessage_s *msg) { PassTo(self, msg, GMSG_DISMEMBER); }

// Callbacks a saved game may name.
const classhooks_s *M_Hooks(const edict_s *self)
{
    // Callers must be ready for null, which is the answer for a class id outside the table.
    if (self->class_id < 0 || self->class_id >= NUM_CLASSIDS)
        return nullptr;
    return &classStatics[self->class_id].hooks;
}

G_CALLBACKS(m_frame, G_CALLBACK(WorldDamage), G_CALLBACK(PostStartMessage), G_CALLBACK(CheckTargets),
            G_CALLBACK(monster_start), G_CALLBACK(walkmonster_start), G_CALLBACK(flymonster_start),
            G_CALLBACK(walkmonster_start_go), G_CALLBACK(flymonster_start_go), G_CALLBACK(monster_start_go),
            G_CALLBACK(monster_triggered_start), G_CALLBACK(monster_triggered_spawn_use),
            G_CALLBACK(monster_triggered_spawn), G_CALLBACK(monster_use), G_CALLBACK(monster_death_use),
            G_CALLBACK(monster_think), G_CALLBACK(M_MoveFrame), G_CALLBACK(M_CatagorizePosition),
            G_CALLBACK(M_MonsterCatPos), G_CALLBACK(M_WorldEffects), G_CALLBACK(M_droptofloor),
            G_CALLBACK(M_CheckGround), G_CALLBACK(MG_CheckInGround), G_CALLBACK(MG_BBoxAndOriginAdjustForScale),
            G_CALLBACK(PassTo), G_CALLBACK(PlaySound), G_CALLBACK(PauseTime), G_CALLBACK(AttackFinished),
            G_CALLBACK(M_CheckAttack), G_CALLBACK(DeadMsgHandler), G_CALLBACK(DyingMsgHandler));
