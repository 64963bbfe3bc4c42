// Route planning: a wish to reach the enemy (or a given buoy) becomes the
// next buoy to head for. The buoy nearest the creature that it can reach
// and the buoy nearest the goal are found by rings of growing distance, and
// the path search gives the next hop between them.
#include "m_monster.h"
#include "game/save/g_callback_list.h"

#include <cmath>

namespace {

// Six rings of 1024 / 6, about 170.67 units each, reach out to 1024. MAX_PLAN_DISTANCE is the same
// limit, so a buoy found by Rings() lies within planning range as well.
constexpr int   REACH_RINGS = 6;
constexpr float RING_WIDTH = 1024.0f / REACH_RINGS;
constexpr float MAX_PLAN_DISTANCE = 1024;
constexpr float CLIENT_BUOY_RANGE = 500;
constexpr float NO_DISTANCE = 1e30f;

float Distance(const vec3_t a, const vec3_t b)
{
    vec3_t d;
    VectorSubtract(a, b, d);
    return VectorLength(d);
}

bool IsJump(const buoy_s *b) { return (b->spawnflags & BUOY_JUMP) != 0; }
bool Fleeing(const edict_s *self) { return self->monsterinfo.ai_mood == MOOD_FLEE; }

// Zero-based index into the per-client tables of `level`: the entity right after g_edicts[0] gets
// slot 0. Null, an entity without a client and an index outside the table give -1, which callers
// must test before indexing.
int ClientSlot(const edict_s *e)
{
    if (!e || !e->client)
        return -1;
    const long n = e - g_edicts - 1;
    return n >= 0 && n < MAX_CLIENTS ? static_cast<int>(n) : -1;
}

// One side of a plan: the buoy nearest a point that an entity can reach.
struct reachside_s {
    edict_s *ent;
    vec3_t   point;
    // The buoy field this side writes its distances to. The creature's side uses creature_dist and
    // the goal's side goal_dist, so one pass can fill both without one overwriting the other.
    float buoy_s::*scratch;
    float          radius;
    // -1 while nothing is found. Measure() stores the buoy's id and Rings() its index, and callers
    // use either as an index into level.buoys, so a buoy's id must equal its place in that array.
    int            found = -1;
    float          best = NO_DISTANCE;
    bool           sight_only = false;  // the second try for a goal: sight, not a clear path

    reachside_s(edict_s *e, const vec3_t p, float buoy_s::*s) : ent(e), scratch(s), radius(MG_ReachRadius(e))
    {
        VectorCopy(p, point);
    }

    // First step: the first buoy within the reach radius, in index order.
    bool Measure(buoy_s &b)
    {
        const float d = Distance(point, b.origin);
        // Stored before the radius test, because Rings() later reads the distances of the buoys
        // that failed it.
        b.*scratch = d;
        // A buoy inside the radius is taken with no trace. With a radius of 64, one at 50 units is
        // accepted here, while one at 100 has to wait for Rings() and pass Usable().
        if (d >= radius)
            return false;
        found = b.id;
        best = d;
        return true;
    }

    bool Usable(const buoy_s &b)
    {
        return sight_only ? clear_visible_pos(ent, b.origin) != 0 : Clear_Path(ent, b.origin) != 0;
    }

    // Then rings outward, stopping after the first ring that yields one.
    void Rings()
    {
        for (int r = 0; r < REACH_RINGS && found < 0; r++) {
            const float lo = r * RING_WIDTH, hi = (r + 1) * RING_WIDTH;
            for (int i = 0; i < level.buoy_count; i++) {
                buoy_s     &b = level.buoys[i];
                const float d = b.*scratch;
                // The distance tests come first so that the trace in Usable() is spent on buoys
                // that would improve the result. The ring is searched to its end, which yields its
                // nearest usable buoy and not merely its first.
                if (d < best && d > lo && d < hi && Usable(b)) {
                    best = d;
                    found = i;
                }
            }
        }
    }
};

// Both sides in one pass, as long as either is still looking.
void MeasureSides(reachside_s *a, reachside_s *b)
{
    // A side that stays empty keeps the loop going over all buoys, so its distances are complete
    // when Rings() needs them. A side that has settled stops measuring; its remaining distances
    // are stale, but its rings are not searched.
    for (int i = 0; i < level.buoy_count; i++) {
        buoy_s &buoy = level.buoys[i];
        if (a && a->found < 0)
            a->Measure(buoy);
        if (b && b->found < 0)
            b->Measure(buoy);
        if ((!a || a->found >= 0) && (!b || b->found >= 0))
            break;
    }
    if (a && a->found < 0)
        a->Rings();
    if (b && b->found < 0)
        b->Rings();
}

// The creature heads for `b` without a path search (a jump buoy or the end itself).
void HeadFor(edict_s *self, buoy_s *b)
{
    monsterinfo_s &mi = self->monsterinfo;
    mi.buoy_mode = 1;
    if (!Fleeing(self))
        mi.ai_mood = MOOD_NAVIGATE;
    VectorCopy(b->origin, mi.nav_goal);
    // The old target has to move to last_buoy before current_buoy is overwritten, since avoid_last
    // is checked against it later.
    mi.last_buoy = mi.current_buoy;
    mi.current_buoy = b->id;
    mi.buoy_time = level.time;
}

// With a start but no end, now and then a buoy the enemy merely sees will do.
int EndAfterRetry(reachside_s &end)
{
    // The second search can reuse the stored distances: a side with nothing found was measured
    // against every buoy.
    if (end.found < 0 && irand(0, 10) <= 4) {
        end.sight_only = true;
        end.Rings();
    }
    return end.found < 0 || end.best > MAX_PLAN_DISTANCE ? -1 : end.found;
}

// Starting from the end itself when the creature can go straight there.
int ShortCut(edict_s *self, int start, int end, bool forced, float start_best)
{
    if (IsJump(&level.buoys[start]) && !forced)
        return start;
    const float d = Distance(self->entstate.origin, level.buoys[end].origin);
    // Returning `end` makes both ends the same buoy, and MG_ResolveBuoyConnection then heads there
    // with no path search. With the start at 60 units, an end at 400 with a clear path is taken,
    // while an end at 40 leaves the start in place.
    if (end != start && d > start_best && Clear_Path(self, level.buoys[end].origin))
        return end;
    return start;
}

// Leaves the goal buoy where MakeConnectionGo looks first, so the next plan against the same
// client, by this creature or another, can skip the search for it.
void RecordClientBuoy(const edict_s *enemy, int end)
{
    const int slot = ClientSlot(enemy);
    if (slot >= 0)
        level.client_buoy[slot] = end;
}

}  // namespace

// The two branches meet at 16: a box_max[0] of 16 gives 64, 17 gives 65 and 32 gives 80.
float MG_ReachRadius(const edict_s *ent) { return ent->box_max[0] > 16 ? ent->box_max[0] + 48 : 64; }

// Traces a box half the entity's size with its floor at least STEPSIZE above the feet, so low
// steps do not block the way. The visibility set is asked first because it can reject a point
// without a trace.
int Clear_Path(edict_s *ent, const vec3_t point)
{
    if (BuoysDeactivated())
        return 0;
    if (!gi.inPVS(ent->entstate.origin, point))
        return 0;
    vec3_t mins, maxs;
    VectorScale(ent->box_min, 0.5f, mins);
    VectorScale(ent->box_max, 0.5f, maxs);
    // With box_min[2] at -24 the floor becomes -12 or -24 + STEPSIZE, whichever is higher. The top
    // is then lifted to match if needed, so the box is never upside down.
    mins[2] = std::max(mins[2], ent->box_min[2] + STEPSIZE);
    maxs[2] = std::max(maxs[2], mins[2]);
    trace_s tr;
    gi.trace(ent->entstate.origin, mins, maxs, point, ent, MASK_OPAQUE, &tr);
    return tr.fraction == 1.0f || (tr.ent && tr.ent == ent->enemy);
}

// Returns the buoy's index or -1. A creature also gets the buoy as its goal and loses its route
// history; for a client nothing but the index is produced.
int MG_SetFirstBuoy(edict_s *ent)
{
    if (BuoysDeactivated())
        return -1;
    if (!ent->client && !(ent->monsterinfo.aiflags & AIF_USEBUOYS)) {
        ent->monsterinfo.ai_mood = MOOD_PURSUE;
        return -1;
    }
    // Rings() reads creature_dist and Measure() is not used here, so the distances must be filled
    // first. It also means that even a buoy within the reach radius needs a clear path.
    for (int i = 0; i < level.buoy_count; i++)
        level.buoys[i].creature_dist = Distance(ent->entstate.origin, level.buoys[i].origin);
    // Ring 0 starts above 0: a buoy exactly at the origin is not found here.
    reachside_s side(ent, ent->entstate.origin, &buoy_s::creature_dist);
    side.Rings();
    if (side.found < 0)
        return -1;
    if (!ent->client) {
        monsterinfo_s &mi = ent->monsterinfo;
        mi.last_buoy = -1;
        mi.current_buoy = side.found;
        VectorCopy(level.buoys[side.found].origin, mi.nav_goal);
    }
    return side.found;
}

// `end` serves the markers alone and may be null; `buoy` may not. Mood and buoy_mode are left to
// the caller.
void MG_AssignMonsterNextBuoy(edict_s *self, buoy_s *buoy, buoy_s *end)
{
    monsterinfo_s &mi = self->monsterinfo;
    VectorCopy(buoy->origin, mi.nav_goal);
    mi.last_buoy = mi.current_buoy;
    mi.current_buoy = buoy->id;
    mi.buoy_time = level.time;
    if (ShowBuoys() > 1) {
        mi.buoy_markers[0] = MG_BuoyEntity(buoy->targetname);
        mi.buoy_markers[1] = end ? MG_BuoyEntity(end->targetname) : nullptr;
        MG_AddBuoyEffect(self, 0);
        MG_AddBuoyEffect(self, 1);
    }
}

qboolean MG_ValidBestBuoyForEnt(edict_s *ent, buoy_s *buoy)
{
    return Distance(ent->entstate.origin, buoy->origin) <= CLIENT_BUOY_RANGE &&
           MG_CheckClearPathToSpot(ent, buoy->origin);
}

// Picks the hop from `start` toward `end` and makes it the creature's target; false means no new
// target was set. With avoid_last, a searched hop or a lone end equal to last_buoy is refused,
// which keeps the creature from shuttling between two buoys.
qboolean MG_ResolveBuoyConnection(edict_s *self, buoy_s *start, buoy_s *end, const vec3_t end_point,
                                  qboolean avoid_last, qboolean forced)
{
    monsterinfo_s &mi = self->monsterinfo;
    // The buoy the creature came from is now its destination, not yet reached, with the end point
    // out of sight. Forgetting last_buoy keeps avoid_last from refusing the way back.
    if (end && mi.last_buoy == end->id && !MG_ReachedBuoy(self, end->origin) && !clear_visible_pos(self, end_point)) {
        mi.last_buoy = -1;
        avoid_last = false;
    }
    if (!start || !end)
        return false;
    // A jump that lands at the end needs no search: unforced, the creature goes to the jump buoy;
    // forced, straight to the landing buoy.
    if (IsJump(start) && start->jump_target_id == end->id) {
        HeadFor(self, forced ? end : start);
        return true;
    }
    if (start == end) {
        if (avoid_last && mi.last_buoy == start->id)
            return false;
        HeadFor(self, start);
        return true;
    }
    buoy_s *next = find_next_buoy(self, start->id, end->id);
    if (!next || (avoid_last && next->id == mi.last_buoy))
        return false;
    mi.buoy_mode = 1;
    if (!Fleeing(self))
        mi.ai_mood = MOOD_NAVIGATE;
    // The hop beyond `start` is assigned once the creature stands at `start`; until then it walks
    // to `start` itself. An unforced jump buoy stays the target even when reached.
    if ((!IsJump(start) || forced) && MG_ReachedBuoy(self, start->origin))
        MG_AssignMonsterNextBuoy(self, next, end);
    else
        MG_AssignMonsterNextBuoy(self, start, end);
    return true;
}

qboolean MG_MakeNormalConnection(edict_s *self, qboolean avoid_last, qboolean forced)
{
    if (BuoysDeactivated() || !self->enemy)
        return false;
    vec3_t goal;
    VectorCopy(self->enemy->entstate.origin, goal);
    goal[2] += static_cast<float>(self->eye_height);

    reachside_s start(self, self->entstate.origin, &buoy_s::creature_dist);
    reachside_s end(self->enemy, goal, &buoy_s::goal_dist);
    MeasureSides(&start, &end);
    if (start.found < 0 || start.best > MAX_PLAN_DISTANCE)
        return false;
    const int to = EndAfterRetry(end);
    if (to < 0)
        return false;
    const int from = ShortCut(self, start.found, to, forced, start.best);
    RecordClientBuoy(self->enemy, to);
    return MG_ResolveBuoyConnection(self, &level.buoys[from], &level.buoys[to], goal, avoid_last, forced);
}

// The caller supplies the start, so just the goal's side is measured. The start's distance is
// passed on as 0, which lets ShortCut consider an end at any distance above zero.
qboolean MG_MakeStartForcedConnection(edict_s *self, int start, qboolean avoid_last, qboolean forced)
{
    self->monsterinfo.route_enemy = self->enemy;
    if (BuoysDeactivated() || !self->enemy || !ValidBuoy(start))
        return false;
    vec3_t goal;
    VectorCopy(self->enemy->entstate.origin, goal);
    goal[2] += static_cast<float>(self->eye_height);
    reachside_s side(self->enemy, goal, &buoy_s::goal_dist);
    MeasureSides(nullptr, &side);
    const int end = EndAfterRetry(side);
    if (end < 0)
        return false;
    const int from = ShortCut(self, start, end, forced, 0);
    RecordClientBuoy(self->enemy, end);
    return MG_ResolveBuoyConnection(self, &level.buoys[from], &level.buoys[end], goal, avoid_last, forced);
}

// Here the end is given and the start is searched for, so no enemy is needed.
qboolean MG_MakeForcedConnection(edict_s *self, int target, qboolean avoid_last, qboolean forced)
{
    if (BuoysDeactivated() || !ValidBuoy(target))
        return false;
    reachside_s start(self, self->entstate.origin, &buoy_s::creature_dist);
    MeasureSides(&start, nullptr);
    if (start.found < 0 || start.best > MAX_PLAN_DISTANCE) {
        self->monsterinfo.navigate_time = level.time + 3;
        return false;
    }
    const int from = ShortCut(self, start.found, target, forced, start.best);
    buoy_s   *end = &level.buoys[target];
    return MG_ResolveBuoyConnection(self, &level.buoys[from], end, end->origin, avoid_last, forced);
}

namespace {

constexpr int ROUTE_GIVE_UP = 3;  // the client's last buoy is no help either

// Returns 1 for a route to the enemy or the forced buoy, 2 for a route to the client's last buoy,
// 0 for none, or ROUTE_GIVE_UP. For an enemy it tries the shared client buoy, then a fresh search,
// then the last buoy.
int MakeConnectionGo(edict_s *self, buoy_s *start, qboolean forced)
{
    monsterinfo_s &mi = self->monsterinfo;
    edict_s       *enemy = self->enemy;
    if (enemy && !(mi.ai_mood_flags & MOODF_NAVIGATE) && !Fleeing(self)) {
        mi.ai_mood_flags &= ~MOODF_ROUTE_FAILED;
        // Going back is ruled out just while the same enemy is followed by buoys. For a new enemy
        // the old history means nothing and is cleared below.
        bool avoid_last = enemy == mi.route_enemy && mi.buoy_mode == 1;
        if (enemy != mi.route_enemy) {
            mi.last_buoy = -1;
            avoid_last = false;
        }
        mi.route_enemy = enemy;

        const int slot = ClientSlot(enemy);
        if (slot >= 0 && ValidBuoy(level.client_buoy[slot])) {
            const int n = level.client_buoy[slot];
            mi.forced_buoy = n;
            const bool ok = start ? MG_ResolveBuoyConnection(self, start, &level.buoys[n], level.buoys[n].origin,
                                                             avoid_last, forced)
                                  : MG_MakeForcedConnection(self, n, avoid_last, forced);
            if (ok)
                return 1;
        }
        if (Fleeing(self))
            return 0;

        const int m = slot >= 0 && ValidBuoy(level.client_last_buoy[slot]) ? level.client_last_buoy[slot] : -1;
        bool      failed = false;
        // The fresh search is skipped when the client is still near its last buoy with a clear
        // path to it; that buoy then serves as the end.
        if (m < 0 || !MG_ValidBestBuoyForEnt(enemy, &level.buoys[m])) {
            const bool ok = start ? MG_MakeStartForcedConnection(self, start->id, avoid_last, forced)
                                  : MG_MakeNormalConnection(self, avoid_last, forced);
            if (ok)
                return 1;
            // Tells MG_MakeConnection not to renew last_seen_time, so the creature's patience
            // starts to run out.
            mi.ai_mood_flags |= MOODF_ROUTE_FAILED;
            failed = true;
        }
        if (m < 0)
            return 0;
        if (failed && ((mi.ai_mood_flags & MOODF_ROUTE_RETRIED) || MG_ReachedBuoy(self, level.buoys[m].origin)))
            return ROUTE_GIVE_UP;
        const bool ok = start ? MG_ResolveBuoyConnection(self, start, &level.buoys[m], level.buoys[m].origin,
                                                         avoid_last, forced)
                              : MG_MakeForcedConnection(self, m, avoid_last, forced);
        return ok ? 2 : 0;
    }

    // Reached with no enemy, while fleeing or under MOODF_NAVIGATE. The one destination left is
    // the forced buoy, such as the one MG_GoToRandomBuoy picks.
    mi.route_enemy = nullptr;
    if ((mi.ai_mood_flags & MOODF_FORCED_BUOY) && ValidBuoy(mi.forced_buoy)) {
        buoy_s    *fb = &level.buoys[mi.forced_buoy];
        const bool ok = start ? MG_ResolveBuoyConnection(self, start, fb, fb->origin, false, forced)
                              : MG_MakeForcedConnection(self, mi.forced_buoy, false, forced);
        return ok ? 1 : 0;
    }
    mi.last_buoy = -1;
    return 0;
}

}  // namespace

int MG_MakeConnection(edict_s *self, buoy_s *start, qboolean forced)
{
    if (self->spawnflags & MSF_FIXED)
        return 0;
    MG_RemoveBuoyEffects(self);
    monsterinfo_s &mi = self->monsterinfo;
    int            result = MakeConnectionGo(self, start, forced);

    // While planning has not failed, the patience clock restarts and the one fallback to a
    // straight chase becomes available again.
    if (!(mi.ai_mood_flags & MOODF_ROUTE_FAILED)) {
        mi.last_seen_time = level.time;
        mi.ai_mood_flags &= ~MOODF_ROUTE_RETRIED;
    }
    if (result == 1)
        return 1;
    if (result == ROUTE_GIVE_UP && !(mi.ai_mood_flags & MOODF_ROUTE_RETRIED)) {
        // Once, a route that cannot be had falls back to the straight chase.
        mi.last_seen_time = level.time;
        mi.buoy_mode = 0;
        mi.ai_mood = MOOD_PURSUE;
        mi.ai_mood_flags |= MOODF_ROUTE_RETRIED;
        result = 0;
    } else if (self->enemy && !Fleeing(self) && !(mi.ai_mood_flags & MOODF_NAVIGATE)) {
        const float patience = self->class_id == CID_ASSASSIN ? 30.0f : 10.0f;
        // At 10 seconds of patience, a target last seen at time 100 is kept at 109 and dropped at
        // 111. A dropped client is remembered in oldenemy.
        if (level.time - mi.last_seen_time > patience) {
            if (self->enemy->client)
                self->oldenemy = self->enemy;
            self->enemy = nullptr;
            mi.ai_mood = (result == 0 && mi.ai_mood == MOOD_WANDER) ? MOOD_STAND : MOOD_WANDER;
        } else if (result == 0) {
            mi.buoy_mode = 0;
            mi.ai_mood = MOOD_PURSUE;
        }
    }
    if (result == ROUTE_GIVE_UP)
        result = 0;
    // After the enemy is dropped, a result of 0 or ROUTE_GIVE_UP ends in MOOD_STAND, by the line
    // above or by this one; a result of 2 leaves the creature wandering toward the buoy it got.
    if (result == 0 && mi.ai_mood == MOOD_WANDER) {
        mi.pausetime = 0;
        mi.ai_mood = MOOD_STAND;
    }
    return result;
}

// Walks the buoy links at random, as many hops as the low byte of mintel says, and makes the last
// buoy reached the forced one. Zero hops leave the first buoy as the target.
qboolean MG_GoToRandomBuoy(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    const int      first = MG_SetFirstBuoy(self);
    if (first < 0)
        return false;
    int       at = first, left = -1;
    const int hops = mi.mintel & 0xff;
    for (int hop = 0; hop < hops; hop++) {
        const buoy_s &b = level.buoys[at];
        // Marks links already drawn, so each is tried once at most. At least one slot is still
        // unmarked at every draw, which lets the inner loop end.
        bool          tried[3] = {};
        int           chosen = -1;
        for (int t = 0; t < 3 && chosen < 0; t++) {
            int i;
            do
                i = irand(0, 2);
            while (tried[i]);
            tried[i] = true;
            const int n = b.next[i];
            if (!ValidBuoy(n) || n == at)
                continue;
            // Straight back only when no other way is left.
            if ((n == mi.last_buoy || n == left) && t < 2)
                continue;
            chosen = n;
        }
        if (chosen < 0) {
            // A dead end at hop 0, 1 or 2 fails the whole walk; from hop 3 on, the buoy reached so
            // far is good enough.
            if (hop < 3)
                return false;
            break;
        }
        left = at;
        at = chosen;
    }

    if (Fleeing(self))
        mi.ai_mood_flags |= MOODF_NAVIGATE;
    else
        mi.ai_mood = MOOD_NAVIGATE;
    mi.ai_mood_flags &= ~MOODF_NO_WANDER_ROUTE;
    // The flag and forced_buoy must be set before MG_MakeConnection below, which reads both when
    // there is no enemy to hunt.
    mi.ai_mood_flags |= MOODF_FORCED_BUOY;
    mi.forced_buoy = at;
    QPostMessage(self, GMSG_RUN, PRI_DIRECTIVE, nullptr);
    MG_RemoveBuoyEffects(self);
    MG_MakeConnection(self, nullptr, false);
    return true;
}
