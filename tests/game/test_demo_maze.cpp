// The maze of the demo data on the dedicated server: its buoy network comes
// up whole, every buoy linked, and a path runs from the first lane's buoy
// to the last lane's; the goto-buoy trigger that summons its creature is there.
#include "game/monster/m_monster.h"
#include "game/world/g_world.h"
#include "server/protocol_fixture.h"

#include <cstring>

namespace {

class DemoMazeTest : public nvtest::ProtocolTest {};

int Row(const char *name)
{
    for (int i = 0; i < level.buoy_count; i++)
        if (level.buoys[i].targetname && !strcmp(level.buoys[i].targetname, name))
            return i;
    return -1;
}

TEST_F(DemoMazeTest, TheMazesBuoyNetworkIsWholeAndLeadsThroughEveryLane)
{
    nvtest::Capture cap;
    StartServer({"+set", "developer", "1", "+set", "deathmatch", "0", "+set", "coop", "1"});
    SV_SpawnServer("maze", "", ss_game, false, false);
    Frames(3, {});
    const std::string text = cap.Text();
    EXPECT_NE(text.find("9 buoys processed by ROVANE! Navigation System(tm) (0 bad : 0 fixed)"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("has no connections"), std::string::npos) << text;
    ASSERT_GE(Row("bottom_west"), 0);
    ASSERT_GE(Row("top_east"), 0);

    edict_s *walker = G_Spawn();
    walker->monsterinfo.mintel = 16;
    walker->monsterinfo.last_buoy = -1;
    for (int i = 0; i < 20; i++) {
        const buoy_s *next = find_next_buoy(walker, Row("bottom_west"), Row("top_east"));
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->id, Row("bottom_mid"));
    }
    G_FreeEdict(walker);

    bool goto_trigger = false;
    for (int i = 1; i < ge->entity_count; i++) {
        const edict_s *e = EDICT_NUM(i);
        if (e->in_use && e->classname && !strcmp(e->classname, "trigger_goto_buoy"))
            goto_trigger = e->use != nullptr && e->pathtarget && !strcmp(e->pathtarget, "top_west");
    }
    EXPECT_TRUE(goto_trigger);
}

}  // namespace
