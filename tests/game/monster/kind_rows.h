// The late creature kinds checked row by row: each row of a table names a
// kind by its class name, drives it (a message, a move's frame, its spawn)
// and says what must follow: a timer's value, a sound by name, what a spawn
// flag changes. The runners give every row a fresh creature on one level,
// seeded alike, and free what the row made. A kind of the class table that
// has no row fails the table's coverage test until it is listed.
#pragma once

#include "game/monster/kinds_fixture.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace nvtest {

class KindRowsTest : public KindsTest {
public:
    using KindsTest::Frames;
    using KindsTest::Hurt;
    using KindsTest::Played;
    using KindsTest::played;
    using KindsTest::Thing;

    // A room whose south-west corner is a pool for the kinds that swim.
    std::string WorldBrushes() const override
    {
        return forge::BoxBrush({-512, -512, 0}, {-200, -200, 200}, "demo/water", forge::kContentsWater);
    }
    static constexpr vec3_t POOL_AT = {-356, -356, 100};

    // Where a row's creature starts: on the floor facing +x, in the air
    // (the fliers), or in the pool (the swimmers).
    enum Where { FLOOR, AIR, POOL };
    static const float *At(Where w)
    {
        static const vec3_t floor_at = {0, 0, 40}, air_at = {0, 0, 150};
        return w == POOL ? POOL_AT : w == AIR ? air_at : floor_at;
    }

    float spawned_at = 0;  // the level time of the last spawn

    // The level every row plays on: a room without buoys, so creatures
    // head straight for their goals.
    void StartRowsLevel()
    {
        StartKindsLevel();
        gi.cvar_set("deactivate_buoys", "1");
    }

    // A creature of `classname` at `at` facing `yaw`, its start-up done.
    edict_s *Spawn(const char *classname, unsigned flags = 0, const vec3_t at = nullptr, float yaw = 0)
    {
        static const vec3_t origin = {0, 0, 40};
        spawned_at = level.time;
        edict_s *e = Kind(classname, at ? at : origin, yaw, flags);
        if (!e)
            return nullptr;
        Frames(2);
        for (int i = 0; i < 20 && e->in_use && !e->groundentity && e->movetype == PHYSICSTYPE_STEP &&
                        !(e->entity_flags & (FL_FLY | FL_SWIM));
             i++)
            Frames(1);  // a walker lands before its row starts
        return e;
    }

    // The first order a fresh creature of `classname` with `flags` gives
    // itself as it spawns (the id of the message it posts), -1 none.
    int FirstOrder(const char *classname, unsigned flags)
    {
        const vec3_t at = {300, 300, 40};
        edict_s     *e = Kind(classname, at, 0, flags);
        if (!e)
            return -1;
        if (G_QueuedMessages(e).empty() && e->think)
            e->think(e);  // a kind that starts on its first think
        const std::vector<queuedmsg_s> queued = G_QueuedMessages(e);
        ClearMessageQueue(e);
        G_FreeEdict(e);
        return queued.empty() ? -1 : queued[0].id;
    }

    // A player in slot 1 at `at` with health to spare, who stays put.
    edict_s *Enemy(float x, float y, float z = 24)
    {
        const vec3_t at = {x, y, z};
        edict_s     *p = Player(at);
        p->health = p->health_max = 100000;
        p->groundentity = g_edicts;
        return p;
    }

    // `self` hunts `enemy`, awake, with nothing queued.
    static void Face(edict_s *self, edict_s *enemy)
    {
        self->enemy = self->goalentity = enemy;
        self->monsterinfo.awake = 1;
        ClearMessageQueue(self);
    }

    static void Order(edict_s *self, int id, const char *format = nullptr)
    {
        QPostMessage(self, id, PRI_DIRECTIVE, format);
        ProcessMessages(self);
    }

    static void Pain(edict_s *self, int damage, int forced = 1, edict_s *by = g_edicts)
    {
        QPostMessage(self, GMSG_PAIN, PRI_DIRECTIVE, "eeiii", self, by, forced, damage, 0);
        ProcessMessages(self);
    }

    // Its death as a blow from the world leaving it `health`.
    static void Kill(edict_s *self, int health)
    {
        self->health = health;
        QPostMessage(self, GMSG_DEATH, PRI_DIRECTIVE, "eeei", self, g_edicts, g_edicts, 10);
        ProcessMessages(self);
    }

    static const animmove_s *Move(const edict_s *self, int anim)
    {
        return classStatics[self->class_id].resInfo->animations[anim];
    }

    // The end function of move `anim`, run as the move ends.
    static void EndOf(edict_s *self, int anim)
    {
        SetAnim(self, anim);
        Move(self, anim)->endfunc(self);
    }

    // Frame `index` of move `anim` with its functions, as the frame driver
    // runs it.
    static void AtFrame(edict_s *self, int anim, int index)
    {
        SetAnim(self, anim);
        self->monsterinfo.nextframeindex = index;
        M_MoveFrame(self);
    }

    // The first draw of the random numbers that makes `happened` hold after
    // `act`, trying seeds in turn; false when none of `tries` does.
    template <class Act, class Happened> static bool Until(Act act, Happened happened, int tries = 60)
    {
        for (int i = 1; i <= tries; i++) {
            holdrand = 0x1234567u * static_cast<uint32_t>(i);
            act();
            if (happened())
                return true;
        }
        return false;
    }

    // Whether a sound was played, since the recorder was cleared, whose name
    // starts with one of the choices in `prefixes` (whole names or the starts
    // of names, split by '|').
    static bool Heard(const std::string &prefixes)
    {
        size_t from = 0;
        for (size_t bar; from <= prefixes.size(); from = bar + 1) {
            bar = prefixes.find('|', from);
            if (bar == std::string::npos)
                bar = prefixes.size();
            const std::string prefix = prefixes.substr(from, bar - from);
            for (const auto &[who, n] : played)
                if (n.rfind(prefix, 0) == 0)
                    return true;
        }
        return false;
    }

    // Everything in use now that was not before, freed: what a row made,
    // and the player a row stood up, so the next row's creatures start alone.
    void FreeSince(const std::vector<bool> &before)
    {
        edict_s *p = &g_edicts[1];
        if (p->in_use) {
            gi.unlinkentity(p);
            p->in_use = 0;
        }
        for (int i = game.max_clients + 1; i < globals.entity_count; i++) {
            edict_s *e = &g_edicts[i];
            if (e->in_use && (i >= static_cast<int>(before.size()) || !before[i])) {
                ClearMessageQueue(e);
                G_FreeEdict(e);
            }
        }
        level.beast_present = 0;
    }
    std::vector<bool> InUse() const
    {
        std::vector<bool> v(globals.entity_count);
        for (int i = 0; i < globals.entity_count; i++)
            v[i] = g_edicts[i].in_use;
        return v;
    }

    // The class ids of the late kinds: every creature class of the class
    // table but the early ones, which their own tests check.
    static std::set<int> LateKinds()
    {
        static const std::set<int> early = {CID_RAT, CID_CHICKEN, CID_BEE};
        std::set<int>              ids;
        for (const classrow_s &row : G_ClassTable())
            for (const classspawn_s &s : row.spawns)
                if (s.classname && s.spawn && !strncmp(s.classname, "monster_", 8) && !early.count(row.class_id))
                    ids.insert(row.class_id);
        return ids;
    }

    // The class id a class name spawns.
    static int ClassOf(const char *classname)
    {
        for (const classrow_s &row : G_ClassTable())
            for (const classspawn_s &s : row.spawns)
                if (s.classname && !Q_stricmp(s.classname, classname))
                    return row.class_id;
        return CID_NONE;
    }
};

}  // namespace nvtest
