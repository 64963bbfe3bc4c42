// Saves made while a creature's shot is in the air: every creature kind of
// the spawn table fights the player at three ranges, the level is saved at
// every frame something the creature made is in use, and the first of
// those saves is loaded back over the running level: the shot is back in
// its slot with its touch, think and course.
#include "game/monster/kinds_fixture.h"
#include "game/save/g_callback_list.h"
#include "support/shots_in_flight.h"

#include <set>
#include <string>
#include <vector>

namespace {

using nvtest::KindsTest;

using nvtest::shot_s;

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
                const std::vector<shot_s> made = nvtest::ShotsMadeSince(since, EDICT_NUM(slot));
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
                nvtest::ExpectShotsBack(made);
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
