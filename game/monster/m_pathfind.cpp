// Buoy following at run time: arrival at the current buoy, activate and
// jump buoys, buoys a creature was sent to, replanning when the buoy is
// out of sight, the teleport of a creature stuck on one buoy, and the
// navigation decision the run action asks every tenth of a second.
#include "m_monster.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"

#include <cmath>
#include <strings.h>

namespace {

constexpr float STUCK_ON_BUOY = 10;
constexpr float JUMP_MOOD_TIME = 0.5f;

bool FleeingOrWandering(const edict_s *self)
{
    return self->monsterinfo.ai_mood == MOOD_FLEE || self->monsterinfo.ai_mood == MOOD_WANDER;
}

// Sent to a buoy and arrived: what the sender asked for at it.
void ArriveAtForcedBuoy(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    // Cleared before anything is chosen, so the next decision does not treat the creature as still
    // under way to this buoy.
    mi.forced_buoy = -1;
    mi.ai_mood_flags &= ~MOODF_FORCED_BUOY;
    if (mi.ai_mood_flags & MOODF_STAND_AT_BUOY) {
        mi.ai_mood_flags &= ~MOODF_STAND_AT_BUOY;
        self->enemy = nullptr;
        mi.ai_mood = MOOD_STAND;
        QPostMessage(self, GMSG_STAND, PRI_DIRECTIVE, nullptr);
        return;
    }
    if (mi.ai_mood_flags & MOODF_WANDER_AT_BUOY) {
        mi.ai_mood_flags &= ~MOODF_WANDER_AT_BUOY;
        self->enemy = nullptr;
        mi.ai_mood = MOOD_WANDER;
        return;
    }
    // Unlike the two cases above this one goes on: without a valid target the pausetime tests
    // below still replace the mood set here.
    if (mi.ai_mood_flags & MOODF_HOLD_AT_BUOY) {
        mi.ai_mood_flags &= ~MOODF_HOLD_AT_BUOY;
        self->spawnflags |= MSF_FIXED;
        mi.ai_mood = self->enemy ? MOOD_PURSUE : MOOD_STAND;
    }
    // A fleeing creature does not rest at the buoy but takes another random one at once.
    if (mi.ai_mood == MOOD_FLEE) {
        if (MG_GoToRandomBuoy(self))
            mi.buoy_mode = 1;
        else
            mi.ai_mood_flags |= MOODF_NO_WANDER_ROUTE;
        return;
    }
    mi.ai_mood_flags &= ~MOODF_NAVIGATE;
    if (M_ValidTarget(self, self->enemy))
        return;
    if (mi.pausetime == -1) {
        self->spawnflags |= MSF_WANDER;
        mi.ai_mood = MOOD_WANDER;
    } else if (mi.pausetime < level.time) {
        mi.ai_mood = MOOD_WALK;
    } else {
        mi.ai_mood = MOOD_STAND;
        QPostMessage(self, GMSG_STAND, PRI_DIRECTIVE, nullptr);
    }
}

// A jump buoy: leap for its jump target when the plan says so. True when
// this think is done with.
bool AtJumpBuoy(edict_s *self, buoy_s &b)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (!MG_MakeConnection(self, &b, true))
        return true;
    // After the connection, current_buoy tells what the plan wants. If it is still this buoy there
    // is no leap and the caller goes on; if it is a buoy other than the jump target the creature
    // walks there; only the jump target itself calls for the leap.
    if (mi.current_buoy == b.id)
        return false;
    if (mi.current_buoy != b.jump_target_id)
        return true;
    // A leap needs ground to start from.
    if (!self->groundentity)
        return false;
    const vec3_t angles = {0, b.jump_yaw, 0};
    vec3_t       forward, aim, dir;
    AngleVectors(angles, forward, nullptr, nullptr);
    // The aim is a point ahead of the buoy, not the buoy's direction, so a creature standing off
    // centre is drawn back to the line. With yaw 0, speed 200 and the creature 20 to the side, it
    // heads along (200, -20), at 200 across and jump_uspeed upward.
    VectorMA(b.origin, b.jump_fspeed, forward, aim);
    VectorSubtract(aim, self->entstate.origin, dir);
    dir[2] = 0;
    VectorNormalize(dir);
    VectorScale(dir, b.jump_fspeed, mi.jump_velocity);
    mi.jump_velocity[2] = b.jump_uspeed;
    mi.ai_mood = MOOD_JUMP;
    // Holds MOOD_JUMP for half a second against MG_GenericMoodSet.
    mi.mood_time = level.time + JUMP_MOOD_TIME;
    QPostMessage(self, GMSG_CHECK_MOOD, PRI_DIRECTIVE, "i", MOOD_JUMP);
    return true;
}

// Heading for the same buoy: now and then look again, and after too long
// maybe cheat the rest of the way.
void CheckBuoyAge(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (!ValidBuoy(mi.current_buoy)) {
        MG_MakeConnection(self, nullptr, false);
        return;
    }
    const buoy_s &b = level.buoys[mi.current_buoy];
    // Up to and including 10 seconds on one buoy, or with no start time, only sight is tested, and
    // a random draw limits how often that trace is made.
    if (mi.buoy_time <= 0 || level.time - mi.buoy_time <= STUCK_ON_BUOY) {
        if (irand(0, 4) == 0 && !clear_visible_pos(self, b.origin))
            MG_MakeConnection(self, nullptr, false);
        return;
    }
    // An assassin teleports without the check for watching players. Others do so only when
    // cheating_monsters is set: at 1 players must not be able to see it, at 2 or more that check
    // is skipped.
    if (self->class_id == CID_ASSASSIN) {
        if (MG_MonsterAttemptTeleport(self, b.origin, true)) {
            mi.aiflags |= AIF_JUMPING;
            return;
        }
    } else if (cheating_monsters && cheating_monsters->value != 0) {
        MG_MonsterAttemptTeleport(self, b.origin, cheating_monsters->value >= 2);
    }
    MG_MakeConnection(self, nullptr, false);
}

// The marker entity's use count (one of its two navigation words).
int &UseCount(edict_s *marker) { return marker->buoy_words[0]; }

}  // namespace

// Mode 0 means the creature is not yet on buoys and needs an enemy to start; any other mode
// follows the current buoy. MG_BuoyNavigate asks for the clear path test, while MG_GenericMoodSet
// has already made it and passes false.
void MG_Pathfind(edict_s *self, qboolean check_clear_path)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (self->spawnflags & MSF_FIXED)
        return;
    if (!(mi.aiflags & AIF_USEBUOYS)) {
        mi.ai_mood = MOOD_PURSUE;
        return;
    }
    if (BuoysDeactivated()) {
        mi.buoy_mode = 0;
        mi.ai_mood = MOOD_PURSUE;
        return;
    }
    if (mi.buoy_mode == 0) {
        if (!self->enemy || (check_clear_path && MG_CheckClearPathToEnemy(self)))
            return;
        MG_MakeConnection(self, nullptr, false);
        return;
    }

    // Flight and wandering also travel by buoys, and their moods must survive so that
    // MG_FleeOrWander knows them again.
    if (!FleeingOrWandering(self))
        mi.ai_mood = MOOD_NAVIGATE;
    if (MG_ReachedBuoy(self, nullptr) && ValidBuoy(mi.current_buoy)) {
        MG_RemoveBuoyEffects(self);
        buoy_s &b = level.buoys[mi.current_buoy];
        // self->wait keeps the buoy from firing again until b.wait seconds have passed, since the
        // creature may be found at it over several calls.
        if ((b.spawnflags & BUOY_ACTIVATE) && mi.ai_mood != MOOD_DELAY && level.time > self->wait) {
            self->wait = level.time + b.wait;
            MG_MonsterFirePathTarget(self, b.pathtarget);
            if (b.delay != 0) {
                QPostMessage(self, GMSG_STAND, PRI_DIRECTIVE, nullptr);
                mi.ai_mood = MOOD_DELAY;
                // With a delay of 3 MG_GenericMoodSet leaves the creature waiting for 3 seconds.
                // The arrival and jump tests below are left for a later call.
                mi.mood_time = level.time + b.delay;
                return;
            }
        }
        if ((mi.ai_mood_flags & MOODF_FORCED_BUOY) && b.id == mi.forced_buoy) {
            ArriveAtForcedBuoy(self);
            return;
        }
        if ((b.spawnflags & BUOY_JUMP) && mi.ai_mood != MOOD_JUMP && AtJumpBuoy(self, b))
            return;
        // AtJumpBuoy may have moved current_buoy on, so it is read again rather than taking b.
        buoy_s *from = ValidBuoy(mi.current_buoy) ? &level.buoys[mi.current_buoy] : &b;
        if (!MG_MakeConnection(self, from, false))
            return;
    }
    CheckBuoyAge(self);
}

void MG_HomeBuoy(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (mi.homebuoy) {
        int home = -1;
        for (int i = 0; i < level.buoy_count && home < 0; i++)
            if (level.buoys[i].targetname && !strcasecmp(level.buoys[i].targetname, mi.homebuoy))
                home = i;
        // An unknown home name changes neither the mood nor its time.
        if (home < 0)
            return;
        if (!MG_ReachedBuoy(self, level.buoys[home].origin)) {
            // Marked as forced before the route is asked for and taken back if there is none;
            // otherwise MG_FleeOrWander would keep following a buoy that cannot be reached.
            mi.ai_mood_flags |= MOODF_FORCED_BUOY;
            mi.forced_buoy = home;
            if (MG_MakeConnection(self, nullptr, false)) {
                mi.ai_mood = MOOD_NAVIGATE;
                QPostMessage(self, GMSG_WALK, PRI_DIRECTIVE, nullptr);
                MG_RemoveBuoyEffects(self);
            } else {
                mi.ai_mood_flags &= ~MOODF_FORCED_BUOY;
                mi.forced_buoy = -1;
            }
        }
    }
    // MG_GenericMoodSet decides again only after a second.
    mi.mood_time = level.time + 1;
    if (mi.pausetime == -1) {
        self->spawnflags |= MSF_WANDER;
        mi.ai_mood = MOOD_WANDER;
    } else {
        mi.ai_mood = mi.pausetime >= level.time ? MOOD_STAND : MOOD_WALK;
    }
}

// Unlike MG_GenericMoodSet this does not wait for mood_time and chooses no attack; it only settles
// where to go.
void MG_BuoyNavigate(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    const bool     valid = M_ValidTarget(self, self->enemy);
    if (self->spawnflags & MSF_FIXED)
        return;
    if (!(mi.aiflags & AIF_USEBUOYS)) {
        mi.ai_mood = MOOD_PURSUE;
        return;
    }
    // The result can be ignored: it is false only for a fixed creature, and those have returned
    // above.
    MG_TargetAndFlight(self, valid);
    if (MG_FleeHomeOrNavigate(self, valid))
        return;
    // The default if MG_Pathfind returns early. When the creature is following buoys the mood
    // becomes MOOD_NAVIGATE, and the goal is then not replaced by the enemy.
    mi.ai_mood = MOOD_PURSUE;
    MG_Pathfind(self, true);
    if (mi.ai_mood == MOOD_PURSUE)
        self->goalentity = self->enemy;
}

qboolean MG_MonsterAttemptTeleport(edict_s *self, const vec3_t spot, qboolean forced)
{
    if ((self->server_flags & SVF_BOSS) || self->class_id == CID_OGLE)
        return false;
    // Unless forced, the teleport is refused when either end may be visible to a player, so nobody
    // sees the creature vanish or appear.
    if (!forced && self->class_id != CID_ASSASSIN) {
        for (int c = 1; c <= game.max_clients; c++) {
            const edict_s *p = &g_edicts[c];
            if (!p->in_use || !p->client)
                continue;
            if (gi.inPVS(p->entstate.origin, spot) || gi.inPVS(p->entstate.origin, self->entstate.origin))
                return false;
        }
    }
    const float  height = self->box_max[2] - self->box_min[2];
    // A slab one unit high is used in place of the full box: it falls to find the floor and then
    // rises to test the headroom. For a box from -24 to 32 it falls up to 56 and must rise 55
    // freely, which with its own thickness makes 56.
    const vec3_t mins = {self->box_min[0], self->box_min[1], 0}, maxs = {self->box_max[0], self->box_max[1], 1};
    vec3_t       down, landing;
    VectorCopy(spot, down);
    down[2] -= height;
    trace_s tr;
    gi.trace(spot, mins, maxs, down, self, MASK_MONSTERSOLID, &tr);
    if (tr.fraction < 1) {
        VectorCopy(tr.endpos, landing);
        vec3_t up;
        VectorCopy(landing, up);
        up[2] += height - 1;
        trace_s room;
        gi.trace(landing, mins, maxs, up, self, MASK_MONSTERSOLID, &room);
        if (room.allsolid || room.startsolid || room.fraction < 1)
            return false;
    } else {
        if (tr.allsolid || tr.startsolid)
            return false;
        // No floor within the creature's height: the space just swept is clear, so its lower end
        // will do.
        VectorCopy(down, landing);
    }
    // landing was the level of the feet; with box_min[2] at -24 the origin belongs 24 higher.
    landing[2] -= self->box_min[2];
    if (const classhooks_s *h = M_Hooks(self); h && h->teleport_to) {
        h->teleport_to(self, landing);
    } else {
        VectorCopy(landing, self->entstate.origin);
        gi.linkentity(self);
    }
    MG_RemoveBuoyEffects(self);
    self->monsterinfo.last_buoy = -1;
    return true;
}

// Fires each entity whose deathtarget, not its targetname, matches, with the creature as both
// other and activator. An empty name fires nothing.
void MG_MonsterFirePathTarget(edict_s *self, const char *pathtarget)
{
    if (!pathtarget || !*pathtarget)
        return;
    for (edict_s *e = G_Find(nullptr, FOFS(deathtarget), pathtarget); e; e = G_Find(e, FOFS(deathtarget), pathtarget))
        if (e->use)
            e->use(e, self, self);
}

void MG_AddBuoyEffect(edict_s *self, int which)
{
    if (!ShowBuoys() || which < 0 || which > 1)
        return;
    edict_s *marker = self->monsterinfo.buoy_markers[which];
    if (!marker || !marker->in_use)
        return;
    // The first marker starts its effect when its count is zero, the second when its frame is
    // zero. The frame takes the count before it is raised, so the first use shows 0.
    const bool start = which == 0 ? UseCount(marker) == 0 : marker->entstate.frame == 0;
    if (start)
        gi.CreateEffect(marker, FX_M_EFFECTS, which == 0 ? 0x21 : 0x01, marker->entstate.origin, "bv", FX_M_BUOY,
                        vec3_origin);
    marker->entstate.frame = static_cast<short>(UseCount(marker));
    UseCount(marker)++;
}

void MG_RemoveBuoyEffects(edict_s *self)
{
    if (!ShowBuoys())
        return;
    for (edict_s *marker : self->monsterinfo.buoy_markers) {
        if (!marker || !marker->in_use)
            continue;
        // The count stops at zero, because this is also called when no effect was added.
        if (UseCount(marker) > 0)
            UseCount(marker)--;
        marker->entstate.frame = static_cast<short>(UseCount(marker));
    }
}

// Callbacks a saved game may name.
G_CALLBACKS(m_pathfind, G_CALLBACK(MG_Pathfind), G_CALLBACK(MG_BuoyNavigate), G_CALLBACK(MG_RemoveBuoyEffects));
