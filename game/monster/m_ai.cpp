// How a creature notices a target: the level's sight client, line-of-sight
// and facing tests, range bands, the target search and the wake-up; and the
// frame actions its moves name for standing, walking and charging.
#include "m_monster.h"
#include "game/save/g_callback_list.h"

#include <cmath>
#include <cstring>

namespace {

// The function pointer is tested before the call, so an import table without it reads as anarchy
// off instead of a call through null.
bool Anarchy() { return gi.cvar_variablevalue && gi.cvar_variablevalue("anarchy") != 0; }

void Eyes(const edict_s *e, vec3_t out)
{
    VectorCopy(e->entstate.origin, out);
    out[2] += e->eye_height;
}

float DistanceBetween(const edict_s *a, const edict_s *b)
{
    vec3_t d;
    VectorSubtract(a->entstate.origin, b->entstate.origin, d);
    return VectorLength(d);
}

float YawTo(const edict_s *self, const float *point)
{
    vec3_t d;
    VectorSubtract(point, self->entstate.origin, d);
    return vectoyaw(d);
}

// The test runs one way: `self` names the classname it hunts, and `other` need not name `self`
// back. Either string may be null, which strcmp cannot take, so a null on either side means no
// rival.
bool IsRival(const edict_s *self, const edict_s *other)
{
    return self->monsterinfo.rival_classname && other->classname &&
           !strcmp(self->monsterinfo.rival_classname, other->classname);
}

// The forward vector a creature judges "in front" by: its angles turned by
// where its head looks.
void FacingForward(const edict_s *self, vec3_t forward)
{
    vec3_t angles;
    VectorAdd(self->entstate.angles, self->monsterinfo.facing_offset, angles);
    AngleVectors(angles, forward, nullptr, nullptr);
}

// `dir` is normalised, so the result is the cosine of the angle off the facing direction: 1 dead
// ahead, 0 to the side, -1 behind. The angle is taken in three dimensions, so for a level gaze a
// point high above scores lower than one straight ahead.
float FacingDot(const edict_s *self, const float *point)
{
    vec3_t forward, dir;
    FacingForward(self, forward);
    VectorSubtract(point, self->entstate.origin, dir);
    VectorNormalize(dir);
    return DotProduct(dir, forward);
}

// Traces a line without width and passes `self` as the entity to ignore, so the creature does not
// block its own view. A fraction of exactly 1 means nothing in `mask` stopped the line short of
// `to`.
bool LineClear(const edict_s *self, const vec3_t from, const vec3_t to, int mask)
{
    trace_s tr;
    gi.trace(from, vec3_origin, vec3_origin, to, const_cast<edict_s *>(self), mask, &tr);
    return tr.fraction == 1.0f;
}

// The candidate test of the target search; `heard` marks a creature that
// came from the sight entity or the anarchy pick rather than from sight.
bool TestCandidate(edict_s *self, edict_s *client, bool heard, bool rival_search)
{
    monsterinfo_s &mi = self->monsterinfo;
    const bool     anarchy = Anarchy();
    if (!client || !client->in_use || client == self)
        return false;
    // An enemy already held counts as found at once. FoundTarget is not called again, so the
    // wake-up targets and messages are not repeated.
    if (client == self->enemy)
        return true;
    // Raising seen_light here lets a rival pass the light test further down, whatever value it had
    // before.
    if (IsRival(self, client))
        client->seen_light = 128;
    if (self->class_id == CID_FISH && client->water_depth <= 1)
        return false;

    // Players and rivals go on to the facing, range and light tests below. The last branch, for a
    // creature picked by notice or anarchy, settles the matter itself and returns.
    if (client->client) {
        if (client->entity_flags & FL_NOTARGET)
            return false;
    } else if (rival_search) {
        if (!(client->server_flags & SVF_MONSTER))
            return false;
    } else {
        if (!heard || !(client->server_flags & SVF_MONSTER))
            return false;
        if (!anarchy && ok_to_wake(self, false, true))
            return false;
        edict_s *their = client->enemy;
        if (!anarchy && (!their || their->health < 0))
            return false;
        if (their && (their->entity_flags & FL_NOTARGET))
            return false;
        // It is the other creature that must be in view, not the enemy it is fighting.
        if (!visible(self, client))
            return false;
        // Outside anarchy the creature takes over the other's enemy: if B is fighting a player and
        // A sees B, A goes for the player. In anarchy A goes for B itself.
        self->enemy = anarchy ? client : their;
        if (!self->enemy)
            return false;
        FoundTarget(self, true);
        return true;
    }

    // Worked out once for the three tests below that use it. An assassin counts as facing
    // everything, so approaching it from behind gives no cover.
    const bool front = self->class_id == CID_ASSASSIN || infront(self, client);
    if (client->client && !front && PlayerCreeping(&client->client->playerinfo))
        return false;

    const float dist = DistanceBetween(self, client);
    if (dist > mi.wakeup_distance)
        return false;
    const int band = categorize_range(self, client, dist);
    // This matters for an eating creature, whose far band starts at 350 even when its
    // wakeup_distance is larger. A target 400 away may pass the distance test above and still be
    // dropped here.
    if (band == RANGE_FAR)
        return false;

    if (client->seen_light <= 5)
        return false;
    // On lower skills a dim player is noticed by chance, with a new draw for each test. With
    // seen_light 40 the draw from 6 to 77 stays at or below 40 about 48 times in 100; from 77 up
    // this test no longer rejects.
    if (client->client && skill->value < 2 && !(mi.aiflags & AIF_NIGHTEYE) &&
        flrand(6, 77) > static_cast<float>(client->seen_light))
        return false;

    // Behind its back, a creature in the near band notices only a target whose hostile_until has
    // not yet passed; in the middle band it notices nothing there. The melee band has no such
    // test.
    if (band == RANGE_NEAR && client->hostile_until < level.time && !front)
        return false;
    if (band == RANGE_MID && !front)
        return false;

    // The trace comes last, so a candidate dropped by the simpler tests does not cost one.
    if (!visible(self, client))
        return false;
    // FoundTarget returns at once when there is no enemy, so the field must be set before the
    // call.
    self->enemy = client;
    // Holds off this creature's next rival search in FindTarget for 15 seconds.
    if (IsRival(self, client))
        mi.rival_search_time = level.time + 15;
    FoundTarget(self, true);
    return true;
}

}  // namespace

int MonsterAdvanceFrame;

// Moves the watched player on to the next living one without FL_NOTARGET, in slot order. With 4
// slots and slot 3 watched, it tries 4, 1, 2 and then 3, so the same player is kept only when no
// other qualifies. With none left the field becomes null, which TestCandidate rejects.
void AI_SetSightClient()
{
    int start = level.watched_client ? G_EntityNumber(level.watched_client) : 1;
    if (start < 1 || start > game.max_clients)
        start = 1;
    int check = start;
    for (int n = 0; n < game.max_clients; n++) {
        // Player entities sit at 1 to max_clients, so the modulo comes before the added 1: with 4
        // slots, 4 wraps to 1 and entity 0 is not reached.
        check = check % game.max_clients + 1;
        edict_s *ent = &g_edicts[check];
        if (ent->in_use && ent->health > 0 && !(ent->entity_flags & FL_NOTARGET)) {
            level.watched_client = ent;
            return;
        }
    }
    level.watched_client = nullptr;
}

// ---------------------------------------------------------------------------
// Sight and range

qboolean visible(const edict_s *self, const edict_s *other)
{
    if (!self || !other)
        return false;
    vec3_t from, to;
    Eyes(self, from);
    // For the trial beast the line starts box_max[0] units ahead of the eyes along its body
    // angles; the head's facing_offset plays no part.
    if (self->class_id == CID_TRIAL_BEAST) {
        vec3_t forward;
        AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
        VectorMA(from, self->box_max[0], forward, from);
    }
    Eyes(other, to);
    return LineClear(self, from, to, MASK_SIGHT);
}

// Differs from visible() in its mask, MASK_OPAQUE, and in starting at the eyes for every class,
// the trial beast included.
qboolean clear_visible(const edict_s *self, const edict_s *other)
{
    if (!self || !other)
        return false;
    vec3_t from, to;
    Eyes(self, from);
    Eyes(other, to);
    return LineClear(self, from, to, MASK_OPAQUE);
}

// `self` must not be null here, unlike in clear_visible_pos, because Eyes reads it straight away.
qboolean visible_pos(const edict_s *self, const vec3_t spot)
{
    vec3_t from;
    Eyes(self, from);
    return LineClear(self, from, spot, MASK_SIGHT);
}

qboolean clear_visible_pos(const edict_s *self, const vec3_t spot)
{
    if (!self)
        return false;
    vec3_t from;
    Eyes(self, from);
    if (self->class_id == CID_TRIAL_BEAST) {
        vec3_t forward;
        AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
        VectorMA(from, self->box_max[0], forward, from);
    }
    // The potentially visible set is asked first, from the origin rather than the eyes, and spares
    // the trace when the spot is outside it.
    return gi.inPVS(self->entstate.origin, spot) && LineClear(self, from, spot, MASK_OPAQUE);
}

// A cosine above 0.3 accepts about 72 degrees to either side of the facing direction. A null on
// either side gives false.
qboolean infront(const edict_s *self, const edict_s *other)
{
    return self && other && FacingDot(self, other->entstate.origin) > 0.3f;
}

qboolean infront_pos(const edict_s *self, const vec3_t spot) { return FacingDot(self, spot) > 0.3f; }

// Tells whether some player could be looking this way: the same potentially visible set and a
// facing within about 72 degrees. No line is traced, so an obstacle in between does not make it
// false.
qboolean visible_to_client(const edict_s *self)
{
    for (int i = 1; i <= game.max_clients; i++) {
        const edict_s *player = &g_edicts[i];
        if (player->in_use && player->client && gi.inPVS(player->entstate.origin, self->entstate.origin) &&
            infront_pos(player, self->entstate.origin))
            return true;
    }
    return false;
}

// The narrower cone: a cosine above 0.8 is about 37 degrees to either side.
qboolean ahead(const edict_s *self, const edict_s *other)
{
    return self && other && FacingDot(self, other->entstate.origin) > 0.8f;
}

// The caller supplies the distance `d`. Melee needs it under 80 and also within the two box
// extents plus a margin: extents of 16 and 16 give 32 + 25, so melee ends at 57, while 40 and 40
// give 105 and the limit of 80 decides.
int categorize_range(const edict_s *self, const edict_s *other, float d)
{
    const float reach = self->box_max[0] + other->box_max[0];
    // An eating creature has fixed, shorter bands, and its wakeup_distance is not consulted.
    if (self->monsterinfo.aiflags & AIF_EATING) {
        if (d < 80 && d < reach + 15)
            return RANGE_MELEE;
        return d < 175 ? RANGE_NEAR : d < 350 ? RANGE_MID : RANGE_FAR;
    }
    if (d < 80 && d < reach + 25)
        return RANGE_MELEE;
    const float wake = self->monsterinfo.wakeup_distance ? self->monsterinfo.wakeup_distance : DEFAULT_WAKEUP_DISTANCE;
    // The near test comes first, so a wake distance under 500 leaves no middle band: with 300, a
    // target at 400 is still near and one at 600 is far.
    return d < 500 ? RANGE_NEAR : d < wake ? RANGE_MID : RANGE_FAR;
}

int range(const edict_s *self, const edict_s *other)
{
    return categorize_range(self, other, DistanceBetween(self, other));
}

// ---------------------------------------------------------------------------
// Targets

qboolean ok_to_wake(const edict_s *self, qboolean gotwoken, qboolean ignoreambush)
{
    const monsterinfo_s &mi = self->monsterinfo;
    // With `gotwoken` set, c_mode alone decides, and the flags and targetname below are passed
    // over.
    if (gotwoken)
        return mi.c_mode == 0;
    // A creature with a targetname is held back here; FoundTarget clears that name for classes
    // other than the trial beast.
    if ((mi.aiflags & AIF_EATING) || self->targetname || mi.c_mode || (self->spawnflags & MSF_TRIGGERED))
        return false;
    if ((self->spawnflags & MSF_AMBUSH) && !ignoreambush)
        return false;
    return true;
}

// Either half of the body is enough: a player whose legs play a crouch walk counts as creeping
// whatever the upper half does. The two range tests rely on the crouch sequences staying next to
// each other in their enumeration.
qboolean PlayerCreeping(const playerinfo_s *pi)
{
    auto creeping = [](int seq) {
        return seq == ASEQ_STAND || seq == ASEQ_CREEPF || seq == ASEQ_CREEPB || seq == ASEQ_CREEPB_END ||
               (seq >= ASEQ_CROUCH_GO && seq <= ASEQ_CROUCH_END) ||
               (seq >= ASEQ_CROUCH_WALK_F && seq <= ASEQ_CROUCH_WALK_R);
    };
    return pi && (creeping(pi->upper_seq) || creeping(pi->lower_seq));
}

// Tries the sources of a target in a fixed order: the watched player, a creature that lately
// noticed one, alerts, rivals, then the next player in turn. Several steps return their result
// even when it is false, so the later ones wait for another call. On success through TestCandidate
// `self->enemy` is set.
qboolean FindTarget(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (const classhooks_s *h = M_Hooks(self); h && h->find_target)
        return h->find_target(self);  // a kind with a finder of its own (the ogle's overseer)
    // FoundTarget sets AIF_COMBATPOINT when it sends the creature to a spot first; until the flag
    // goes, no new target is looked for.
    if ((mi.aiflags & AIF_COMBATPOINT) || (mi.ai_mood_flags & MOODF_NAVIGATE))
        return false;

    if (TestCandidate(self, level.watched_client, false, false))
        return true;

    // Draws random entities until a living creature other than `self` turns up, with at most
    // entity_count tries. The result is returned either way, so notices, alerts and rivals are not
    // used in anarchy.
    if (Anarchy()) {
        edict_s *pick = nullptr;
        for (int tries = 0; tries < globals.entity_count; tries++) {
            pick = &g_edicts[irand(0, globals.entity_count - 1)];
            if (pick->in_use && (pick->server_flags & SVF_MONSTER) && pick->health > 0 && pick != self)
                break;
        }
        return TestCandidate(self, pick, true, false);
    }

    // The creature that raised the notice takes it down when it searches again, instead of
    // answering itself.
    if (level.noticed_entity == self) {
        level.noticed_entity = nullptr;
        return false;
    }
    // A notice is good for the frame it was raised in and the next: at frame 100 one from frame 99
    // counts and one from 98 does not.
    if (level.noticed_entity && level.noticed_frame >= level.frame_count - 1 && !(self->spawnflags & MSF_AMBUSH)) {
        if (level.noticed_entity->enemy == self->enemy)
            return false;
        return TestCandidate(self, level.noticed_entity, true, false);
    }
    if (Alerted(self))
        return true;
    // Takes the first rival findradius returns within 175 units, not the nearest. With none found,
    // `rival` stays null and TestCandidate answers false.
    if (mi.rival_classname && level.time >= mi.rival_search_time) {
        edict_s *rival = nullptr;
        for (edict_s *e = nullptr; (e = findradius(e, self->entstate.origin, 175));)
            if (e != self && IsRival(self, e)) {
                rival = e;
                break;
            }
        return TestCandidate(self, rival, false, true);
    }
    AI_SetSightClient();
    return TestCandidate(self, level.watched_client, false, false);
}

// Wakes the creature for the enemy already stored in `self->enemy`. It tells other creatures, then
// sends this one to its jumptarget spot or straight after the enemy.
void FoundTarget(edict_s *self, qboolean setsight)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (!self->enemy)
        return;
    if (self->class_id == CID_OGLE)
        self->spawnflags = 0;
    // ai_stand reads -1 as the sign to wander once the enemy is gone.
    mi.pausetime = -1;
    mi.awake = true;
    self->spawnflags &= ~MSF_AMBUSH;
    // The trial beast's level ends its fight by using it a second time.
    if (self->class_id != CID_TRIAL_BEAST)
        self->targetname = nullptr;

    // G_UseTargets works from the `target` field, so the wake-up name is lent to it for the call
    // and the old one put back. Clearing wakeup_target makes it fire only once.
    if (mi.wakeup_target) {
        char *saved = self->target;
        self->target = mi.wakeup_target;
        G_UseTargets(self, self->enemy);
        self->target = saved;
        mi.wakeup_target = nullptr;
    }

    // Other creatures read this notice in FindTarget and may take over the enemy. A later notice
    // replaces it, since there is room for just one.
    if (self->enemy->client && setsight) {
        level.noticed_entity = self;
        level.noticed_frame = level.frame_count;
        self->seen_light = 128;
    }
    // The cast drops the fraction: at time 10.6 the sum 11.6 is stored as 11.
    self->hostile_until = static_cast<int>(level.time + 1);
    VectorCopy(self->enemy->entstate.origin, mi.last_sighting);

    bool hunt = !self->jumptarget;
    if (self->jumptarget) {
        self->movetarget = self->goalentity = G_PickTarget(self->jumptarget);
        // When the name leads to no entity, the creature falls back to hunting the enemy directly.
        if (!self->movetarget) {
            self->movetarget = self->goalentity = self->enemy;
            hunt = true;
        } else {
            // The spot is used once: this creature forgets the name, and the spot loses its
            // targetname so that a later search by name does not find it.
            self->jumptarget = nullptr;
            mi.aiflags |= AIF_COMBATPOINT;
            self->movetarget->targetname = nullptr;
            if (self->class_id != CID_FISH)
                QPostMessage(self, GMSG_RUN, PRI_DIRECTIVE, nullptr);
        }
    }
    if (hunt && self->class_id != CID_FISH)
        HuntTarget(self);

    if (!self->oldenemy)
        QPostMessage(self, GMSG_SIGHT, PRI_DIRECTIVE, "be", 0, self->enemy);
    self->spawnflags &= ~MSF_AMBUSH;
}

// Needs a non-null enemy, since its origin is read. It sets only the wanted yaw; the turning is
// left to the frame actions.
void HuntTarget(edict_s *self)
{
    self->goalentity = self->enemy;
    if ((self->monsterinfo.aiflags & AIF_EATING) && range(self, self->enemy) == RANGE_MID)
        QPostMessage(self, GMSG_WATCH, PRI_DIRECTIVE, nullptr);
    else
        QPostMessage(self, GMSG_RUN, PRI_DIRECTIVE, nullptr);
    self->ideal_yaw = YawTo(self, self->enemy->entstate.origin);
    AttackFinished(self, 1.0f);
}

// ---------------------------------------------------------------------------
// Frame actions

void ai_stand(edict_s *self, float dist)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (dist)
        M_walkmove(self, self->entstate.angles[YAW], dist);
    if (self->enemy)
        return;
    if (FindTarget(self))
        return;

    // This must be tested before the time comparison, which -1 would also pass. The middle case, a
    // pause that has run out, starts a walk.
    if (mi.pausetime == -1) {
        self->spawnflags |= MSF_WANDER;
        mi.ai_mood = MOOD_WANDER;
        QPostMessage(self, GMSG_CHECK_MOOD, PRI_DIRECTIVE, "i", MOOD_WANDER);
    } else if (level.time > mi.pausetime) {
        mi.ai_mood = MOOD_WALK;
        QPostMessage(self, GMSG_WALK, PRI_DIRECTIVE, nullptr);
    } else if (!(self->spawnflags & MSF_AMBUSH) && mi.idle && level.time > mi.next_idle_time) {
        // The first pass only picks a start within 15 seconds, which spreads out creatures that
        // began together. After that the idle action comes 15 to 30 seconds apart.
        if (mi.next_idle_time == 0) {
            mi.next_idle_time = level.time + flrand(0, 15);
        } else {
            mi.idle(self);
            mi.next_idle_time = level.time + flrand(15, 30);
        }
    }
}

void ai_walk(edict_s *self, float dist)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (FindTarget(self)) {
        QPostMessage(self, GMSG_RUN, PRI_DIRECTIVE, nullptr);
        return;
    }
    // Only a creature with no enemy, pathtarget or buoy route may stop here. It stops on reaching
    // its movetarget unless that is a path_corner, when it has none, on a 1 in 31 chance, or at
    // its nav_goal.
    if (!mi.buoy_mode && !self->enemy && !self->pathtarget) {
        edict_s *t = self->movetarget;
        if (t && !(t->classname && !strcmp(t->classname, "path_corner")) && MG_ReachedBuoy(self, t->entstate.origin)) {
            self->movetarget = nullptr;
            QPostMessage(self, GMSG_STAND, PRI_DIRECTIVE, nullptr);
        } else if (!t || irand(0, 30) == 0 ||
                   (!VectorCompare(mi.nav_goal, vec3_origin) && MG_ReachedBuoy(self, nullptr))) {
            // A pausetime of 0 has already run out, so ai_stand will send the creature walking
            // again unless it finds a target.
            mi.pausetime = 0;
            QPostMessage(self, GMSG_STAND, PRI_DIRECTIVE, nullptr);
        }
    }
    MG_MoveToGoal(self, dist);
}

void ai_eat(edict_s *self, float)
{
    // The enemy is dropped on each call, because FindTarget would otherwise accept the one it
    // holds without testing it.
    self->enemy = nullptr;
    FindTarget(self);
}

void ai_move(edict_s *self, float dist) { MG_BoolWalkMove(self, self->entstate.angles[YAW], dist); }

// Turns first and then steps along the yaw just reached, so the path curves while the turn is
// unfinished. MSF_FIXED creatures only turn. The enemy must not be null.
static void ChargeAtEnemy(edict_s *self, float dist)
{
    self->ideal_yaw = YawTo(self, self->enemy->entstate.origin);
    MG_ChangeYaw(self);
    if (!(self->spawnflags & MSF_FIXED) && dist)
        MG_BoolWalkMove(self, self->entstate.angles[YAW], dist);
}

void ai_charge(edict_s *self, float dist)
{
    if (!self->enemy) {
        if (gi.cvar_variablevalue("mgai_debug"))
            gi.dprintf("ERROR: AI_CHARGE at a NULL enemy!\n");
        MG_FaceGoal(self, true);
        return;
    }
    ChargeAtEnemy(self, dist);
}

void ai_charge2(edict_s *self, float dist)
{
    if (self->enemy)
        ChargeAtEnemy(self, dist);
}

void ai_goal_charge(edict_s *self, float dist)
{
    MG_FaceGoal(self, true);
    if (!(self->spawnflags & MSF_FIXED) && dist)
        MG_BoolWalkMove(self, self->entstate.angles[YAW], dist);
}

// Sidesteps without turning: the right-hand vector is made into a yaw for the move. Facing yaw 90,
// the step goes along yaw 0.
void ai_moveright(edict_s *self, float dist)
{
    if ((self->spawnflags & MSF_FIXED) || !dist)
        return;
    vec3_t right, angles;
    AngleVectors(self->entstate.angles, nullptr, right, nullptr);
    vectoangles(right, angles);
    MG_BoolWalkMove(self, angles[YAW], dist);
}

void ai_spin(edict_s *self, float degrees)
{
    // anglemod keeps the yaw within one turn: 350 plus 20 becomes 10.
    self->entstate.angles[YAW] = anglemod(self->entstate.angles[YAW] + degrees);
}

// Picks the goal in order: the buoy goal in buoy_mode 1, then goalentity, then the enemy. It
// returns 0 without turning when there is none or until next_idle_time has passed.
float ai_face_goal(edict_s *self)
{
    const float *goal = nullptr;
    if (self->monsterinfo.buoy_mode == 1)
        goal = self->monsterinfo.nav_goal;
    else if (self->goalentity)
        goal = self->goalentity->entstate.origin;
    else if (self->enemy)
        goal = self->enemy->entstate.origin;
    if (!goal || level.time <= self->monsterinfo.next_idle_time)
        return 0;
    self->ideal_yaw = YawTo(self, goal);
    return M_ChangeYaw(self);
}

// yaw_offset is added to the direction of the enemy, so 180 runs straight away: an enemy at yaw 90
// gives 270.
void ai_flee(edict_s *self, float dist)
{
    if (!self->enemy)
        return;
    monsterinfo_s &mi = self->monsterinfo;
    self->ideal_yaw = anglemod(YawTo(self, self->enemy->entstate.origin) + mi.yaw_offset);
    M_ChangeYaw(self);
    // A blocked step while already facing the wanted way means the way itself is shut, so a random
    // new offset is tried. If the turn was unfinished, the offset goes back to 180.
    if (!M_walkmove(self, self->entstate.angles[YAW], dist))
        mi.yaw_offset = EqualAngle(self->entstate.angles[YAW], self->ideal_yaw, 5) ? flrand(60, 300) : 180;
}

qboolean ai_have_enemy(edict_s *self)
{
    if (self->enemy && self->enemy->health > 0)
        return true;
    // A living old enemy is moved into `enemy` and its own field emptied; without one the creature
    // is told to stand.
    if (self->oldenemy && self->oldenemy->health > 0) {
        self->enemy = self->oldenemy;
        self->oldenemy = nullptr;
        return true;
    }
    QPostMessage(self, GMSG_STAND, PRI_DIRECTIVE, nullptr);
    return false;
}

qboolean movable(const edict_s *ent) { return ent->movetype != PHYSICSTYPE_NONE && ent->movetype != PHYSICSTYPE_PUSH; }

// Both angles and their difference are brought into -180 to 180, so the seam at 360 does not
// matter: 359 and 2 become -1 and 2, differ by 3 and match with a tolerance of 5.
qboolean EqualAngle(float a, float b, float tolerance)
{
    auto wrap = [](float x) {
        x = anglemod(x);
        return x > 180 ? x - 360 : x;
    };
    return std::fabs(wrap(wrap(a) - wrap(b))) <= tolerance;
}

// Callbacks a saved game may name.
G_CALLBACKS(m_ai, G_CALLBACK(FindTarget), G_CALLBACK(FoundTarget), G_CALLBACK(HuntTarget), G_CALLBACK(ai_stand),
            G_CALLBACK(ai_walk), G_CALLBACK(ai_eat), G_CALLBACK(ChargeAtEnemy), G_CALLBACK(ai_charge),
            G_CALLBACK(ai_charge2), G_CALLBACK(ai_goal_charge), G_CALLBACK(ai_moveright), G_CALLBACK(ai_spin),
            G_CALLBACK(ai_flee), G_CALLBACK(ai_have_enemy), G_CALLBACK(ai_move));
