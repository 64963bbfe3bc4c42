// The buoy network: "info_buoy" entities from the map become rows of the
// level's table, are linked to their neighbours by name a tick later and
// checked; the path search answers which neighbour leads on to a goal.
// Map data is not trusted: a link names a buoy row only after it was found
// as a buoy, every row index read is range-checked, and a bad buoy is
// marked broken with a message, never a stop.
#include "m_monster.h"
#include "game/save/g_callback_list.h"
#include "game/world/g_world.h"
#include "qcommon/fx_ids.h"

#include <cstring>
#include <strings.h>

namespace {

constexpr float BUOY_PRINT_RADIUS = 64;
const char     *BUOY_MODEL = "models/objects/lights/bug/tris.fm";

// The state of one path search; every call starts it afresh.
struct buoysearch_s {
    // find_next_buoy resets `expansions` and sets `max_depth`; find_next_buoy_2 resets `depth`.
    // The count of expansions thus runs on through all the rounds of a deepening search.
    int depth, max_depth, expansions;
} search;

const char *Name(const char *s) { return s ? s : ""; }

// The mark lives in the level's shared table, not in the search, so each search must take its
// marks off again or later ones would pass those rows by.
bool Visited(int i) { return (level.buoys[i].opflags & BUOY_VISITED) != 0; }
void Mark(int i) { level.buoys[i].opflags |= BUOY_VISITED; }
void Unmark(int i) { level.buoys[i].opflags &= ~BUOY_VISITED; }

// A link of a row, -1 when empty or naming no row (a damaged saved game).
int Link(const buoy_s &b, int i) { return ValidBuoy(b.next[i]) ? b.next[i] : -1; }

// The entity carries its own broken mark. insert_buoy copies it into the row, and info_buoy_link
// does so again for faults found while linking.
void MarkBroken(edict_s *buoy) { buoy->monsterinfo.ai_mood_flags |= BUOY_BROKEN; }
bool Broken(const edict_s *buoy) { return (buoy->monsterinfo.ai_mood_flags & BUOY_BROKEN) != 0; }

// The buoy entity of that name; a target naming anything else is no link.
edict_s *FindBuoy(const char *name)
{
    // The search goes on past entities of the same name that are not buoys, so sharing a name with
    // a door, say, does not hide the buoy.
    for (edict_s *e = G_Find(nullptr, FOFS(targetname), name); e; e = G_Find(e, FOFS(targetname), name))
        if (e->classname && !strcmp(e->classname, "info_buoy"))
            return e;
    return nullptr;
}

// `count` holds the row given by insert_buoy. A failed insertion leaves -1 there, and the assign
// functions then do nothing.
int RowOf(const edict_s *buoy) { return ValidBuoy(buoy->count) ? buoy->count : -1; }

// Three links in random order: irand picks until an untried one comes up.
template <class F> bool RandomLinks(F try_link)
{
    // Each of the three slots is tried at most once, and the first success ends the loop. The
    // random order lets creatures at the same buoy choose different ways.
    bool tried[3] = {};
    for (int n = 0; n < 3; n++) {
        int i;
        do
            i = irand(0, 2);
        while (tried[i]);
        tried[i] = true;
        if (try_link(i))
            return true;
    }
    return false;
}

void StoreFx(edict_s *self, int flags, int sub, const vec3_t v)
{
    gi.CreatePersistantEffect(self, FX_M_EFFECTS, flags, self->entstate.origin, "bv", sub, v);
}

// Links `self` toward `target` (and back unless one way), named by `key`.
void LinkByName(edict_s *self, const char *name, const char *what, bool shown)
{
    edict_s *other = FindBuoy(name);
    // A name that finds no buoy is reported and marked only while buoys are shown; otherwise the
    // link is left out in silence.
    if (!other) {
        if (shown) {
            gi.dprintf("%s: %s(%s) failed to find %s buoy %s\n", what, Name(self->targetname),
                       vtos(self->entstate.origin), strcmp(what, "info_buoy_link") ? "target2" : "target", name);
            MarkBroken(self);
        }
        return;
    }
    // A buoy that names itself is marked broken whether or not buoys are shown, and gets no link.
    if (other == self) {
        gi.dprintf("%s: %s(%s) %s(%s) is self!!!\n", what, Name(self->targetname), vtos(self->entstate.origin),
                   strcmp(what, "info_buoy_link") ? "target2" : "target", name);
        MarkBroken(self);
        return;
    }
    if (shown)
        gi.dprintf("info_buoy_link: linked %s to %s\n", Name(self->targetname), Name(other->targetname));
    assign_nextbuoy(self, other);
    if (ShowBuoys() > 1)
        StoreFx(self, 0x02, FX_M_BUOY_PATH, other->entstate.origin);
    // The way back takes a slot in the other buoy's row, so a buoy many others point to can fill
    // up without naming any itself.
    if (!(self->spawnflags & BUOY_ONEWAY))
        assign_nextbuoy(other, self);
}

}  // namespace

edict_s *MG_BuoyEntity(const char *name) { return name ? FindBuoy(name) : nullptr; }

// The bound is the number of rows filled, not the size of the table, so an index past the last
// inserted buoy is rejected too.
bool ValidBuoy(int index) { return index >= 0 && index < level.buoy_count; }

bool BuoysDeactivated() { return deactivate_buoys && deactivate_buoys->value != 0; }

// A missing cvar counts as 0. Any nonzero value turns on the messages and the visible markers, and
// a value above 1 adds the effects.
float ShowBuoys() { return showbuoys ? showbuoys->value : 0; }

void SP_info_buoy(edict_s *self)
{
    const float shown = ShowBuoys();
    // Runs for the first buoy of the level only. The players' buoy fields start at -1 because 0 is
    // a real row.
    if (level.buoy_count == 0) {
        for (int c = 0; c < MAX_CLIENTS; c++)
            level.client_buoy[c] = level.client_last_buoy[c] = -1;
        MG_BuoysSeen();
    }

    // Jump buoys with no values set get a speed and a height of 400. A yaw of 0 becomes 360, the
    // same heading but not zero.
    if (self->spawnflags & BUOY_JUMP) {
        if (!self->speed)
            self->speed = 400;
        if (!st.height)
            st.height = 400;
        if (!self->entstate.angles[YAW])
            self->entstate.angles[YAW] = 360;
        // `st` holds spawn values only while an entity is being spawned, so the height moves to
        // `accel`, from which insert_buoy takes the upward speed.
        self->accel = static_cast<float>(st.height);
        if (shown > 1)
            StoreFx(self, 0x42, FX_M_BUOY, vec3_origin);
    }
    if (shown > 1) {
        if (self->spawnflags & BUOY_ACTIVATE)
            StoreFx(self, 0x12, FX_M_BUOY, vec3_origin);
        if (self->spawnflags & BUOY_ONEWAY) {
            const vec3_t x = {1, 0, 0};
            StoreFx(self, 0x02, FX_M_BUOY, x);
        }
    }
    if (shown && !self->targetname)
        gi.dprintf("Buoy with no targetname at %s!!!\n", vtos(self->entstate.origin));

    if (gi.pointcontents(self->entstate.origin) & CONTENTS_SOLID) {
        gi.dprintf("Buoy %s(%s) in ground!!!\n", Name(self->targetname), vtos(self->entstate.origin));
        MarkBroken(self);
    } else {
        // A box 48 units wide and 1 high is dropped by one unit to see whether the buoy has room
        // around it and lies clear of the ground.
        const vec3_t mins = {-24, -24, 0}, maxs = {24, 24, 1};
        vec3_t       below;
        VectorCopy(self->entstate.origin, below);
        below[2] -= 1;
        trace_s tr;
        gi.trace(self->entstate.origin, mins, maxs, below, self, MASK_OPAQUE, &tr);
        if (tr.startsolid) {
            gi.dprintf("Buoy %s(%s) in solid(%s)!!!\n", Name(self->targetname), vtos(self->entstate.origin),
                       tr.ent && tr.ent->classname ? tr.ent->classname : "world");
            MarkBroken(self);
        } else if (tr.fraction < 1) {
            vec3_t moved;
            VectorCopy(tr.endpos, moved);
            // The buoy goes 24 units above the point where the box stopped: a stop at height 100
            // puts it at 124.
            moved[2] += 24;
            gi.dprintf("Buoy %s was in ground(%s), moved it from %s to %s...\n", Name(self->targetname),
                       tr.ent && tr.ent->classname ? tr.ent->classname : "world", vtos(self->entstate.origin),
                       vtos(moved));
            VectorCopy(moved, self->entstate.origin);
            MarkBroken(self);
            level.fixed_buoys++;
        }
    }

    self->movetype = PHYSICSTYPE_NONE;
    self->solid = SOLID_NOT;
    self->clip_mask = 0;
    self->classname = const_cast<char *>("info_buoy");
    if (shown) {
        self->entstate.angles[ROLL] = 180;
        self->entstate.render_flags |= RF_BUOY_MARKER;
        gi.setmodel(self, BUOY_MODEL);
    }
    // Linking waits one tick because the buoys named as targets may not have spawned yet, and
    // FindBuoy could not find them now.
    self->think = G_CB(info_buoy_link);
    self->think_time = level.time + FRAMETIME;
    // Must follow the checks above, since the row takes over the origin and the broken mark as
    // they stand at this moment.
    self->count = insert_buoy(self);
    if (self->count == -1)
        gi.dprintf("ERROR! SP_info_buoy : Failed to insert buoy into map list!\n");
    gi.linkentity(self);
}

// Fills the next row of the table and returns its index, or -1 when the table is full. The path
// search works on these rows and not on the entities.
int insert_buoy(edict_s *self)
{
    if (level.buoy_count < 0 || level.buoy_count >= MAX_MAP_BUOYS)
        return -1;
    const int row = level.buoy_count;
    buoy_s   &b = level.buoys[row];
    b = buoy_s{};
    // A cleared row would hold zeros, and 0 names the first buoy, so the empty links have to be
    // set to -1.
    b.next[0] = b.next[1] = b.next[2] = -1;
    b.jump_target_id = -1;
    b.opflags = self->monsterinfo.ai_mood_flags & BUOY_BROKEN;
    b.spawnflags = self->spawnflags;
    if (self->spawnflags & BUOY_JUMP) {
        b.jump_fspeed = self->speed;
        b.jump_yaw = self->entstate.angles[YAW];
        b.jump_uspeed = self->accel;
    }
    VectorCopy(self->entstate.origin, b.origin);
    b.contents = gi.pointcontents(b.origin);
    b.pathtarget = self->pathtarget;
    b.target = self->target;
    b.jumptarget = self->jumptarget;
    b.targetname = self->targetname;
    b.wait = self->wait;
    b.delay = self->delay;
    b.id = row;
    // Raised only once the row is filled, because from here on ValidBuoy accepts its index.
    level.buoy_count++;
    return row;
}

// Adds a single link from `self` to `other`; the caller asks for the way back separately. A
// repeated link is dropped and a new one takes the first empty slot.
void assign_nextbuoy(edict_s *self, edict_s *other)
{
    const int from = RowOf(self), to = RowOf(other);
    if (from < 0 || to < 0)
        return;
    buoy_s &b = level.buoys[from];
    // Two buoys that name each other meet here twice; one link each way is
    // all the network needs.
    for (int i = 0; i < 3; i++)
        if (b.next[i] == to)
            return;
    for (int &link : b.next)
        if (link == -1) {
            link = to;
            return;
        }
    // Reached when three different links are already there. The fourth is not stored and the buoy
    // is marked broken.
    gi.dprintf("Buoy %d: Too many connections on buoy %s (%s)\n", from, Name(self->targetname),
               vtos(self->entstate.origin));
    MarkBroken(self);
    // The row is marked as well as the entity, because this buoy may have done its own linking
    // already and would not copy the mark again.
    b.opflags |= BUOY_BROKEN;
}

// A row has room for one jump target, kept apart from the three walking links. The first stays,
// and a second attempt marks the buoy broken.
void assign_jumpbuoy(edict_s *self, edict_s *other)
{
    const int from = RowOf(self), to = RowOf(other);
    if (from < 0 || to < 0)
        return;
    buoy_s &b = level.buoys[from];
    if (b.jump_target_id == -1) {
        b.jump_target_id = to;
        return;
    }
    gi.dprintf("Buoy %s (%s): already has a jump_target(%s), tried to assign another %s!\n", Name(self->targetname),
               vtos(self->entstate.origin), Name(level.buoys[b.jump_target_id].targetname), Name(other->targetname));
    MarkBroken(self);
    b.opflags |= BUOY_BROKEN;
}

// Runs once as the buoy's think function, after all buoys of the spawn pass have their rows: it
// checks the buoy's settings, makes its links and then records the outcome.
void info_buoy_link(edict_s *self)
{
    const bool shown = ShowBuoys() != 0;
    if ((self->spawnflags & BUOY_ACTIVATE) && !self->pathtarget) {
        if (shown) {
            gi.dprintf("Buoy %s at %s is an ACTIVATE buoy but has no pathtarget!!!\n", Name(self->targetname),
                       vtos(self->entstate.origin));
            MarkBroken(self);
        }
        self->spawnflags &= ~BUOY_ACTIVATE;
    }
    if (self->target)
        LinkByName(self, self->target, "info_buoy_link", shown);
    if (const char *t2 = self->monsterinfo.target2) {
        // The names are compared without regard to case, and a target2 equal to target is skipped
        // because it would only repeat the first link.
        if (self->target && !strcasecmp(t2, self->target)) {
            if (shown) {
                gi.dprintf("info_buoy_link2: %s(%s) has target2 same as target %s\n", Name(self->targetname),
                           vtos(self->entstate.origin), t2);
                MarkBroken(self);
            }
        } else {
            LinkByName(self, t2, "info_buoy_link2", shown);
        }
    }
    if (self->spawnflags & BUOY_JUMP) {
        if (!self->jumptarget) {
            if (shown) {
                gi.dprintf("Buoy %s at %s is a JUMP buoy but has no jumptarget!!!\n", Name(self->targetname),
                           vtos(self->entstate.origin));
                MarkBroken(self);
            }
            self->spawnflags &= ~BUOY_JUMP;
        } else if (edict_s *dest = FindBuoy(self->jumptarget)) {
            // The jump link goes one way; nothing is entered in the row of the destination.
            assign_jumpbuoy(self, dest);
            if (ShowBuoys() > 1)
                gi.CreatePersistantEffect(dest, FX_M_EFFECTS, 0x82, dest->entstate.origin, "bv", FX_M_BUOY,
                                          vec3_origin);
        } else if (shown) {
            gi.dprintf("Buoy %s(%s) could not find jumptarget buoy %s\n", Name(self->targetname),
                       vtos(self->entstate.origin), self->jumptarget);
            MarkBroken(self);
        }
    }

    const int row = RowOf(self);
    if (Broken(self)) {
        // Faults found while linking are so far noted on the entity alone, and the row is what
        // remains of the buoy for the path search.
        if (row >= 0)
            level.buoys[row].opflags |= BUOY_BROKEN;
        level.bad_buoys++;
    }
    // The buoy in the last row prints the closing report, so it comes once per level: first the
    // rows without walking links, then the totals.
    if (row >= 0 && row == level.buoy_count - 1) {
        for (int i = 0; i < level.buoy_count; i++) {
            const buoy_s &b = level.buoys[i];
            if (b.next[0] == -1 && b.next[1] == -1 && b.next[2] == -1)
                gi.cprintf(nullptr, PRINT_HIGH, "Q.M.T. WARNING: buoy %s(%s) has no connections\n", Name(b.targetname),
                           vtos(b.origin));
        }
        gi.cprintf(nullptr, PRINT_HIGH, "%d buoys processed by ROVANE! Navigation System(tm) (%d bad : %d fixed)\n",
                   level.buoy_count, level.bad_buoys, level.fixed_buoys);
    }
    // With the display off the entity is given up and its row carries on. With it on, the entity
    // stays as a visible marker and stops thinking.
    if (!shown) {
        G_SetToFree(self);
    } else {
        self->think = nullptr;
    }
}

// Asks whether `end` can be reached from `current` by trying links depth first. `from` is the buoy
// just left and is not entered again. The answer is only yes or no; the caller keeps the neighbour
// it started with.
bool check_buoy_path(edict_s *self, int from, int current, int end)
{
    // Bounds the whole search, not one branch: in a dense network the number of routes grows much
    // faster than the depth.
    if (search.expansions++ >= MAX_BUOY_EXPANSIONS)
        return false;
    // With max_depth 1 and depth starting at 1 this fails at once, so only a direct neighbour can
    // be the goal. With 2, one buoy in between is allowed.
    if (search.depth + 1 > search.max_depth)
        return false;
    Mark(current);
    search.depth++;
    const buoy_s &b = level.buoys[current];
    const bool    found = RandomLinks([&](int i) {
        const int n = Link(b, i);
        if (n == -1)
            return false;
        // Tested before the visited mark, so the goal is accepted even when its row is marked.
        if (n == end)
            return true;
        if (Visited(n) || n == from)
            return false;
        return check_buoy_path(self, current, n, end);
    });
    // The mark only keeps the current route from crossing itself. Taking it off lets another route
    // pass through this buoy.
    Unmark(current);
    // A failed branch gives its step back, so the next one has the same depth to spend. After a
    // success the search ends and the value no longer matters.
    if (!found)
        search.depth--;
    return found;
}

// Returns the neighbour of `start` to walk to next, not the goal itself, or null when no route
// fits the depth and the budget.
buoy_s *find_next_buoy_2(edict_s *self, int start, int end)
{
    if (!ValidBuoy(start) || !ValidBuoy(end))
        return nullptr;
    const int last = ValidBuoy(self->monsterinfo.last_buoy) ? self->monsterinfo.last_buoy : -1;
    search.depth = 1;
    Mark(start);
    // Marking the buoy the creature came from keeps routes from leading back through it.
    if (last >= 0)
        Mark(last);

    const buoy_s &b = level.buoys[start];
    bool          last_aside = false;
    int           found = -1;
    RandomLinks([&](int i) {
        const int n = Link(b, i);
        if (n == -1)
            return false;
        // If the last buoy is among the links it is only noted here, so going back is considered
        // after the other links have failed.
        if (n == last) {
            last_aside = true;
            return false;
        }
        if (n == end || (!Visited(n) && check_buoy_path(self, start, n, end))) {
            found = n;
            return true;
        }
        return false;
    });
    if (found < 0 && last_aside) {
        Unmark(last);
        if (last == end || check_buoy_path(self, start, last, end))
            found = last;
    }
    Unmark(start);
    if (last >= 0)
        Unmark(last);
    return found >= 0 ? &level.buoys[found] : nullptr;
}

buoy_s *find_next_buoy(edict_s *self, int start, int end)
{
    // Only the low eight bits count, giving a depth of 0 to 255. With 0 the creature does not
    // search at all.
    const int mintel = self->monsterinfo.mintel & 0xff;
    if (!mintel)
        return nullptr;
    search.expansions = 0;
    buoy_s *found = nullptr;
    // Half the calls deepen step by step, which finds a route with the fewest buoys first. The
    // other half go to full depth at once and may return a longer way round, so creatures vary in
    // their routes.
    if (irand(0, 1) == 1) {
        const int limit = std::min(mintel, MAX_BUOY_DEEPENING);
        // Raises the limit by one each round: with a limit of 3 it searches at depths 1, 2 and 3,
        // then gives up.
        for (search.max_depth = 1;; search.max_depth++) {
            found = find_next_buoy_2(self, start, end);
            if (found || search.max_depth >= limit)
                break;
        }
    } else {
        search.max_depth = mintel;
        found = find_next_buoy_2(self, start, end);
    }
    // A mark left behind would hide a row from later searches, so a failure wipes it from the
    // whole table.
    if (!found)
        for (int i = 0; i < level.buoy_count; i++)
            Unmark(i);
    return found;
}

void PrintLocalBuoyInfo(const vec3_t point)
{
    constexpr const char *RULE = "==============================\n";
    for (int i = 0; i < level.buoy_count; i++) {
        buoy_s &b = level.buoys[i];
        vec3_t  d;
        VectorSubtract(b.origin, point, d);
        // Skips buoys more than 64 units from the point and those whose print_time still lies
        // ahead.
        if (VectorLength(d) > BUOY_PRINT_RADIUS || b.print_time > level.time)
            continue;
        gi.dprintf("%s", RULE);
        gi.dprintf("BUOY %s\n", Name(b.targetname));
        gi.dprintf("at %s\n", vtos(b.origin));
        if (b.opflags & BUOY_BROKEN)
            gi.dprintf("BROKEN!!!\n");
        gi.dprintf("connections: ");
        bool first = true;
        for (int l = 0; l < 3; l++) {
            const int n = Link(b, l);
            if (n < 0)
                continue;
            gi.dprintf("%s%s", first ? "" : ", ", Name(level.buoys[n].targetname));
            first = false;
        }
        gi.dprintf("\n");
        if (b.spawnflags & BUOY_JUMP) {
            gi.dprintf("\nJUMP\n");
            // The index is -1 until a jump link is made, so it is checked before it is used to
            // read a row.
            gi.dprintf("jump_target buoy: %s\n",
                       ValidBuoy(b.jump_target_id) ? Name(level.buoys[b.jump_target_id].targetname) : "");
            gi.dprintf("angle: %4.2f\n", b.jump_yaw);
            gi.dprintf("height: %4.2f\n", b.jump_uspeed);
            gi.dprintf("speed: %4.2f\n", b.jump_fspeed);
        }
        if (b.spawnflags & BUOY_ACTIVATE) {
            gi.dprintf("\nACTIVATE\n");
            gi.dprintf("pathtarget: %s\n", Name(b.pathtarget));
            // The entity to activate is the first one whose deathtarget, not its targetname,
            // matches the buoy's pathtarget.
            const edict_s *e = b.pathtarget ? G_Find(nullptr, FOFS(deathtarget), b.pathtarget) : nullptr;
            if (e)
                gi.dprintf("entity to activate: %s\n", Name(e->classname));
            else
                gi.dprintf("ERROR: no entity found to activate!!!\n");
            gi.dprintf("wait: %4.2f\n", b.wait);
            gi.dprintf("delay: %4.2f\n", b.delay);
        }
        if (b.spawnflags & BUOY_ONEWAY)
            gi.dprintf("\nONE WAY\n");
        gi.dprintf("%s", RULE);
        // Buoys with one of these flags print a longer entry and are held back for a second before
        // it is shown again.
        if (b.spawnflags & (BUOY_JUMP | BUOY_ACTIVATE | BUOY_ONEWAY))
            b.print_time = level.time + 1;
    }
}

// Callbacks a saved game may name.
G_CALLBACKS(m_buoy, G_CALLBACK(SP_info_buoy), G_CALLBACK(info_buoy_link));
