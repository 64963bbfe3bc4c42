// Saves made while a creature's shot is in the air: every creature kind of
// the spawn table fights the player at three ranges, the level is saved at
// every frame something the creature made is in use, and the first of
// those saves is loaded back over the running level: the shot is back in
// its slot with its touch, think and course.
#include "game/monster/kinds_fixture.h"
#include "game/save/g_callback_list.h"

#include <set>
#include <string>
#include <vector>

namespace {

using nvtest::KindsTest;

struct shot_s {
    int         slot;
    std::string classname;
    touch_t     touch;
    think_t     think;
    float       think_time;
    vec3_t      origin, velocity;
    int         owner;
};

// Every entity in use spawned since `since`, but `maker`.
std::vector<shot_s> MadeSince(float since, const edict_s *maker)
{
    std::vector<shot_s> out;
    for (int i = game.max_clients + 1; i < globals.entity_count; i++) {
        const edict_s *e = &g_edicts[i];
        if (!e->in_use || e == maker || e->spawn_time < since)
            continue;
        shot_s s{i, e->classname ? e->classname : "", e->touch, e->think, e->think_time, {}, {}, -1};
        VectorCopy(e->entstate.origin, s.origin);
        VectorCopy(e->velocity, s.velocity);
        s.owner = e->owner ? G_EntityNumber(e->owner) : -1;
        out.push_back(s);
    }
    return out;
}

TEST_F(KindsTest, EveryCreatureKindSavesAndLoadsWithItsShotsInFlight)
{
    StartKindsLevel();
    const std::string     path = (data / "flight.sav").string();
    std::set<std::string> shooters;
    for (const spawn_s &kind : G_SpawnTable()) {
        if (!G_IsCreatureClass(kind.classname))
            continue;
        for (const float range : {100.f, 300.f, 600.f}) {
            SCOPED_TRACE(std::string(kind.classname) + " at " + std::to_string(static_cast<int>(range)));
            const vec3_t at = {range / 2, 0, 40}, player_at = {-range / 2, 0, 24};
            edict_s     *player = Player(player_at);
            const float  since = level.time;
            edict_s     *e = Kind(kind.classname, at, 180);
            if (!e)
                continue;
            const int slot = G_EntityNumber(e);
            Frames(2);
            if (e->in_use && e->health > 0) {
                e->enemy = player;
                FoundTarget(e, true);
            }
            bool loaded = false;
            for (int frame = 0; frame < 80; frame++) {
                Frames(1);
                player->health = 100000;  // the fight goes on for as long as the test needs
                const std::vector<shot_s> made = MadeSince(since, EDICT_NUM(slot));
                if (made.empty())
                    continue;
                {
                    nvtest::Capture cap;
                    ASSERT_TRUE(ge->WriteLevel(path.c_str())) << "frame " << frame << ": " << cap.Text();
                }
                if (loaded)
                    continue;
                loaded = true;
                shooters.insert(kind.classname);
                ASSERT_TRUE(ge->ReadLevel(path.c_str())) << "frame " << frame;
                for (const shot_s &s : made) {
                    SCOPED_TRACE(s.classname + " in slot " + std::to_string(s.slot));
                    const edict_s *shot = EDICT_NUM(s.slot);
                    ASSERT_TRUE(shot->in_use) << "not loaded";
                    EXPECT_EQ(shot->classname ? shot->classname : "", s.classname);
                    EXPECT_EQ(shot->touch, s.touch);
                    EXPECT_EQ(shot->think, s.think);
                    EXPECT_FLOAT_EQ(shot->think_time, s.think_time);
                    EXPECT_TRUE(VectorCompare(shot->entstate.origin, s.origin));
                    EXPECT_TRUE(VectorCompare(shot->velocity, s.velocity));
                    EXPECT_EQ(shot->owner ? G_EntityNumber(shot->owner) : -1, s.owner);
                }
            }
            for (int i = game.max_clients + 1; i < globals.entity_count; i++)
                if (g_edicts[i].in_use && g_edicts[i].spawn_time >= since)
                    G_FreeEdict(&g_edicts[i]);
            Frames(1);
        }
    }
    std::string list;
    for (const std::string &s : shooters)
        list += " " + s;
    EXPECT_GE(shooters.size(), 15u) << "only these kinds had something in flight:" << list;
}

}  // namespace
