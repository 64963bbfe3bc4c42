// A player who joins the dedicated server with the UDP test client: where
// it enters the demo room and how its walking reaches the snapshots.
#include "protocol_fixture.h"

#include <gtest/gtest.h>

namespace nvtest {
namespace {

using testclient::Client;
using PlayerJoin = ProtocolTest;

constexpr float START_X = -128, START_Y = 0;  // the room's info_player_start
constexpr float STANDING_Z = 0 + 34;          // the floor's top less the player's box bottom

float Units(short eighths) { return eighths * 0.125f; }

TEST_F(PlayerJoin, APlayerEntersAtTheStartSpotAndWalksForwardInItsSnapshots)
{
    StartServer({"+set", "deathmatch", "0"});
    Client c(9001);
    ASSERT_TRUE(Join(c, "\\name\\walker"));
    Frames(5, {&c});  // settle onto the floor
    ASSERT_NE(c.current, nullptr);
    const pmove_state_s &start = c.current->ps.pmove;
    EXPECT_NEAR(Units(start.origin[0]), START_X, 1);
    EXPECT_NEAR(Units(start.origin[1]), START_Y, 1);
    EXPECT_NEAR(Units(start.origin[2]), STANDING_Z, 2) << "standing on the floor below the spot";
    float start_x = Units(start.origin[0]), start_z = Units(start.origin[2]);

    c.cmd.msec = 100;
    c.cmd.forward_move = 400;
    Frames(20, {&c});
    const pmove_state_s &now = c.current->ps.pmove;
    EXPECT_GT(Units(now.origin[0]) - start_x, 32) << "facing +x, forward moves along +x";
    EXPECT_NEAR(Units(now.origin[1]), START_Y, 4) << "no drift sideways";
    EXPECT_NEAR(Units(now.origin[2]), start_z, 2) << "the floor is flat";
    EXPECT_TRUE(c.error.empty()) << c.error;
    EXPECT_EQ(Slot(0)->state, cs_spawned);
}

}  // namespace
}  // namespace nvtest
