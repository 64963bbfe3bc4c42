// Creature moods: what a creature means to do next (attack, pursue, follow
// buoys, stand, wander, flee, back away, eat). The decision only sets the
// mood; each kind asks it from its pause functions and turns the mood into
// one of its own messages.
#include "m_monster.h"
#include "game/save/g_callback_list.h"

#include <cmath>

namespace {

// Compared with d in MG_GenericMoodSet, which is the distance less the enemy's box_max[0]: for an
// enemy with 16 there, the ambush springs once the distance is under 144.
constexpr float AMBUSH_SPRING = 128;
constexpr int   FLEE_LIGHT = 128;
constexpr int   SIGHT_FRAMES = 100;

// A level without buoys switched navigation off; the next level with buoys
// switches it on again, so one bare map does not strand every later one.
bool buoys_switched_off;

// A kind without a fall back receiver flees for 3 to 6 seconds instead. Only the flag is set here;
// MG_TargetAndFlight turns it into MOOD_FLEE at a later decision and drops it when flee_until has
// passed.
void BackAway(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (ClassReceives(self, GMSG_FALLBACK)) {
        mi.ai_mood = MOOD_BACKUP;
        return;
    }
    mi.aiflags |= AIF_FLEEING;
    mi.flee_until = level.time + flrand(3, 6);
}

// kind is MOODF_MISSILE or MOODF_MELEE and replaces the earlier choice, because M_FollowMood tests
// the missile bit alone and a stale one would send the wrong message.
void Attack(edict_s *self, int kind)
{
    monsterinfo_s &mi = self->monsterinfo;
    mi.ai_mood_flags = (mi.ai_mood_flags & ~(MOODF_MISSILE | MOODF_MELEE)) | kind;
    mi.ai_mood = MOOD_ATTACK;
    // The pause before the next attack shrinks with skill: 1.5 seconds at skill 0, 1 second at
    // skill 1, none at skill 3.
    mi.attack_debounce_time = level.time + (3 - skill->value) * 0.5f;
}

// The hook is optional and runs after the mood is set, so a mood it writes is the one that stays.
void CantAttack(edict_s *self, float d, bool vis, bool front)
{
    if (self->monsterinfo.cant_attack_think)
        self->monsterinfo.cant_attack_think(self, d, vis, front);
}

// The idle plan without a target: stand, walk, or (for good) wander.
void IdleMood(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    if ((self->spawnflags & MSF_WANDER) || mi.pausetime == -1) {
        self->spawnflags |= MSF_WANDER;
        mi.ai_mood = MOOD_WANDER;
    } else {
        // With pausetime 12 the creature stands up to and including time 12 and walks after that.
        mi.ai_mood = mi.pausetime >= level.time ? MOOD_STAND : MOOD_WALK;
    }
}

}  // namespace

// The flight and wandering half that the mood and the run-time navigation
// share; true when it decided.
bool MG_FleeOrWander(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (mi.ai_mood != MOOD_FLEE && mi.ai_mood != MOOD_WANDER)
        return false;
    // A buoy the creature was sent to outranks a random one. The mode must be 1 before the call,
    // since in mode 0 MG_Pathfind gives up when there is no enemy.
    if (mi.ai_mood_flags & MOODF_FORCED_BUOY) {
        mi.buoy_mode = 1;
        MG_Pathfind(self, false);
        return true;
    }
    const bool fleeing = mi.ai_mood == MOOD_FLEE;
    if (fleeing) {
        level.noticed_entity = self;
        level.noticed_frame = level.frame_count + SIGHT_FRAMES;
        self->seen_light = FLEE_LIGHT;
    }
    if (MG_GoToRandomBuoy(self)) {
        mi.buoy_mode = 1;
        return true;
    }
    // Without a route a fleeing creature still counts as decided, so it does not turn to its
    // enemy; a wandering one reports false and the caller tries the next plan.
    if (fleeing) {
        mi.ai_mood_flags |= MOODF_NO_WANDER_ROUTE;
        return true;
    }
    return false;
}

// The order is the priority: flight or wandering, then home when there is no target, then a
// navigation already asked for. It is false only for a valid target with no MOODF_NAVIGATE, which
// leaves the caller free to pursue.
bool MG_FleeHomeOrNavigate(edict_s *self, bool valid)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (MG_FleeOrWander(self))
        return true;
    if (!valid) {
        MG_HomeBuoy(self);
        return true;
    }
    if (mi.ai_mood_flags & MOODF_NAVIGATE) {
        // Set before the call, because MG_Pathfind may replace it with MOOD_PURSUE when buoys
        // cannot be used.
        mi.ai_mood = MOOD_NAVIGATE;
        MG_Pathfind(self, false);
        return true;
    }
    return false;
}

// Flight and loss of the enemy, read the same way by both deciders; false
// when the creature is fixed in place and without a target.
bool MG_TargetAndFlight(edict_s *self, bool valid)
{
    monsterinfo_s &mi = self->monsterinfo;
    // The expired flag goes before the test below, so a flight ends in this same pass. AIF_COWARD
    // is not cleared here and keeps the creature fleeing.
    if (level.time > mi.flee_until)
        mi.aiflags &= ~AIF_FLEEING;
    if ((mi.aiflags & AIF_COWARD) || (mi.aiflags & AIF_FLEEING))
        mi.ai_mood = MOOD_FLEE;
    if (!valid) {
        self->enemy = nullptr;
        if (self->spawnflags & MSF_FIXED)
            return false;
        IdleMood(self);
    } else if (mi.ai_mood == MOOD_WANDER) {
        // Left wandering, a creature that has just found a target would be sent to a random buoy
        // by MG_FleeOrWander.
        mi.ai_mood = MOOD_PURSUE;
    }
    return true;
}

// Zero means not set, so values given to the creature earlier are kept and only the gaps are
// filled from its class. A class number outside the table uses entry 0.
void MG_ClassRanges(edict_s *self)
{
    monsterinfo_s        &mi = self->monsterinfo;
    const int             cid = self->class_id >= 0 && self->class_id < NUM_CLASSIDS ? self->class_id : 0;
    const attackranges_s &r = AttackRangesForClass[static_cast<size_t>(cid)];
    if (!mi.melee_range)
        mi.melee_range = r.melee;
    if (!mi.missile_range)
        mi.missile_range = r.missile;
    if (!mi.min_missile_range)
        mi.min_missile_range = r.min_missile;
    if (!mi.bypass_missile_chance)
        mi.bypass_missile_chance = r.bypass_chance;
    if (!mi.jump_chance)
        mi.jump_chance = JumpChanceForClass[static_cast<size_t>(cid)];
    if (!mi.wakeup_distance)
        mi.wakeup_distance = DEFAULT_WAKEUP_DISTANCE;
}

// Meant to run once for a creature: at skill 0 each call halves the health again, and 75 becomes
// 37 because the fraction is cut off.
void MG_InitMoods(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    const int      cid = self->class_id >= 0 && self->class_id < NUM_CLASSIDS ? self->class_id : 0;
    mi.buoy_mode = 0;
    if (!mi.mintel)
        mi.mintel = MaxBuoysForClass[static_cast<size_t>(cid)];
    mi.mood_think = G_CB(MG_GenericMoodSet);
    mi.mood_time = level.time + 0.1f;
    // MG_GenericMoodSet takes a mood_time of zero or less as switched off, so the first time must
    // be positive.
    if (mi.mood_time <= 0)
        mi.mood_time = 0.1f;
    MG_ClassRanges(self);
    // A creature whose class also gives no buoy count goes without the flag, and MG_GenericMoodSet
    // then has it pursue directly.
    if (mi.mintel)
        mi.aiflags |= AIF_USEBUOYS;
    if (skill->value == 0) {
        self->health = static_cast<int>(self->health * 0.5f);
        self->health_max = static_cast<int>(self->health_max * 0.5f);
    }
    mi.current_buoy = -1;
    mi.last_buoy = -1;
    mi.forced_buoy = -1;
}

// Undoes only a switch-off made by MG_GenericMoodSet; a deactivate_buoys set by the user is left
// alone.
void MG_BuoysSeen()
{
    if (!buoys_switched_off)
        return;
    buoys_switched_off = false;
    gi.cvar_setvalue("deactivate_buoys", 0);
}

void MG_GenericMoodSet(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (level.buoy_count == 0 && !BuoysDeactivated()) {
        gi.dprintf("WARNING: no buoys on this map!!!\n");
        for (int c = 0; c < MAX_CLIENTS; c++)
            level.client_buoy[c] = level.client_last_buoy[c] = -1;
        gi.cvar_setvalue("deactivate_buoys", 1);
        buoys_switched_off = true;
    }
    // A mood_time in the future holds the present mood against this function. MG_Pathfind uses
    // that for the delay at a buoy, AtJumpBuoy for the leap.
    if (!(mi.mood_time > 0 && mi.mood_time <= level.time))
        return;
    const bool valid = M_ValidTarget(self, self->enemy);

    if (mi.aiflags & AIF_USEBUOYS) {
        if (!MG_TargetAndFlight(self, valid))
            return;
        // A fixed creature with a target skips flight and navigation and goes straight on to the
        // attack tests.
        if ((!valid || !(self->spawnflags & MSF_FIXED)) && MG_FleeHomeOrNavigate(self, valid))
            return;
    } else {
        mi.ai_mood = MOOD_PURSUE;
    }
    // Buoy users without a target have returned by now, since MG_FleeHomeOrNavigate is true for
    // them; this serves creatures without AIF_USEBUOYS.
    if (!valid) {
        if (mi.aiflags & AIF_EATING)
            mi.ai_mood = MOOD_EAT;
        return;
    }

    edict_s *enemy = self->enemy;
    mi.ai_mood = MOOD_PURSUE;
    vec3_t d3;
    VectorSubtract(self->entstate.origin, enemy->entstate.origin, d3);
    // Height counts only when the creature is more than 40 above its enemy. At 30 above and 100
    // across, an enemy with box_max[0] 16 gives 100 - 16 = 84; at 60 above and 80 across the
    // result is also 84.
    if (d3[2] <= 40)
        d3[2] = 0;
    const float d = VectorLength(d3) - enemy->box_max[0];

    if ((mi.aiflags & AIF_EATING) && d > mi.wakeup_distance && !mi.awake) {
        mi.last_seen_time = level.time;
        mi.ai_mood = MOOD_EAT;
        return;
    }
    // Without missiles a fixed creature could not reach its enemy, and MG_Pathfind refuses to move
    // one that is fixed.
    if (mi.aiflags & AIF_NOMISSILE)
        self->spawnflags &= ~MSF_FIXED;

    bool missile = false, clear_shot = false, melee = false;
    // Until both timers have run out all three stay false, and the code below can only pursue,
    // path or back away. The shot is tested only when a missile is possible at all.
    if (level.time >= mi.attack_debounce_time && level.time >= mi.attack_finished) {
        missile = ClassReceives(self, GMSG_MISSILE) && !(mi.aiflags & AIF_NOMISSILE);
        clear_shot = missile && MG_CheckClearShotToEnemy(self);
        melee = ClassReceives(self, GMSG_MELEE) && !(mi.aiflags & AIF_NOMELEE);
    }

    const bool vis = visible(self, enemy);
    if (vis) {
        mi.ai_mood_flags &= ~(MOODF_ROUTE_FAILED | MOODF_ROUTE_RETRIED);
        mi.last_seen_time = level.time;
        if (mi.ai_mood_flags & MOODF_AMBUSH) {
            if (d < AMBUSH_SPRING) {
                mi.ai_mood_flags &= ~MOODF_AMBUSH;
            } else if (infront(enemy, self)) {
                mi.ai_mood = MOOD_DELAY;
                return;
            }
        }
    }
    const bool front = infront(self, enemy);

    // The last test lets some shots pass by: a chance of 60 needs a draw of 61 or more, and 100
    // never shoots.
    if (vis && front && missile && clear_shot && d <= mi.missile_range && irand(0, 100) > mi.bypass_missile_chance) {
        if (d >= mi.min_missile_range) {
            Attack(self, MOODF_MISSILE);
            return;
        }
        // Too near for a missile: with melee ready the code goes on to close combat, otherwise the
        // creature makes room.
        if (!melee) {
            BackAway(self);
            return;
        }
    }

    if (!MG_CheckClearPathToEnemy(self) && self->class_id != CID_TRIAL_BEAST) {
        MG_Pathfind(self, false);
        // Only a direct pursuit aims at the enemy; in any other mood goalentity stays as
        // MG_Pathfind left it.
        if (mi.ai_mood == MOOD_PURSUE)
            self->goalentity = enemy;
        CantAttack(self, d, vis, front);
        return;
    }

    mi.buoy_mode = 0;
    self->goalentity = enemy;
    self->movetarget = enemy;
    // A negative melee range is a distance to keep: with -60 the creature backs away once d is 60
    // or less.
    if (mi.melee_range < 0 && d <= -mi.melee_range) {
        BackAway(self);
        return;
    }
    if (melee) {
        vec3_t own_velocity;
        VectorSubtract(self->entstate.origin, self->entstate.prev_origin, own_velocity);
        // Either the enemy is seen in front within the melee band, or the prediction from both
        // movements says it will be in reach; the second way asks for neither sight nor the
        // minimum range.
        if ((vis && front && d >= mi.min_melee_range && d <= mi.melee_range) ||
            M_PredictTargetEvasion(self, enemy, own_velocity, enemy->velocity, mi.melee_range, 5)) {
            Attack(self, MOODF_MELEE);
            return;
        }
    }
    if (d < mi.min_melee_range) {
        BackAway(self);
        return;
    }
    mi.ai_mood = MOOD_PURSUE;
    CantAttack(self, d, vis, front);
}

// Callbacks a saved game may name.
namespace {

const moodstep_s *MoodStep(const moodorders_s &row, int mood)
{
    switch (mood) {
    case MOOD_ATTACK:
        return &row.attack;
    case MOOD_NAVIGATE:
        return &row.navigate;
    case MOOD_STAND:
        return &row.stand;
    case MOOD_PURSUE:
        return &row.pursue;
    case MOOD_DELAY:
        return &row.delay;
    case MOOD_WANDER:
        return &row.wander;
    case MOOD_JUMP:
        return &row.jump;
    case MOOD_FLEE:
        return &row.flee;
    case MOOD_BACKUP:
        return &row.backup;
    case MOOD_WALK:
        return &row.walk;
    case MOOD_EAT:
        return &row.eat;
    default:
        return nullptr;
    }
}

}  // namespace

// True means the row has a step for this mood, even when nothing was started; false leaves the
// choice to the caller.
bool M_FollowMood(edict_s *self, const moodorders_s &row, bool held)
{
    const moodstep_s *step = MoodStep(row, self->monsterinfo.ai_mood);
    if (!step || step->step == MOODSTEP_NONE)
        return false;
    // A negative held animation means there is none, and the usual step is used even while held.
    if (held && step->held >= 0) {
        SetAnim(self, step->held);
        return true;
    }
    // The step wants the other case of having an enemy, so the present animation simply runs on.
    if ((step->when == MOODSTEP_ALONE && self->enemy) || (step->when == MOODSTEP_AT_ENEMY && !self->enemy))
        return true;
    switch (step->step) {
    case MOODSTEP_ORDER:
        M_Order(self, step->what);
        break;
    case MOODSTEP_ATTACK:
        M_Order(self, (self->monsterinfo.ai_mood_flags & MOODF_MISSILE) ? GMSG_MISSILE : GMSG_MELEE);
        break;
    default:
        SetAnim(self, step->what);
        break;
    }
    return true;
}

void M_ThinkMood(edict_s *self, bool held_waiting)
{
    monsterinfo_s &mi = self->monsterinfo;
    // Done before the decision, so that it starts from mode 0, off the buoys, with the creature
    // turning to its goal.
    if (held_waiting && self->enemy) {
        mi.buoy_mode = 0;
        MG_FaceGoal(self, true);
    }
    if (mi.mood_think)
        mi.mood_think(self);
}

void M_SeekTarget(edict_s *self, float reach)
{
    FindTarget(self);
    // No message goes out when FindTarget leaves no enemy. At exactly reach the order is melee,
    // unless the creature is fleeing.
    if (self->enemy)
        M_Order(self, M_DistanceToTarget(self, self->enemy) > reach || (self->monsterinfo.aiflags & AIF_FLEEING)
                          ? GMSG_RUN
                          : GMSG_MELEE);
}

G_CALLBACKS(m_mood, G_CALLBACK(MG_InitMoods), G_CALLBACK(MG_GenericMoodSet));
