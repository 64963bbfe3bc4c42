// The HUD statistics a player's state carries each frame and the status-bar
// program the world publishes for the client to draw them with.
#include "game/play_fixture.h"

#include <cstring>

namespace {

using nvtest::PlayTest;

class HudTest : public PlayTest {};

TEST_F(HudTest, TheWorldPublishesAStatusBarThatDrawsHealth)
{
    StartPlay();
    const std::string &bar = nvtest::Record().configstrings[CS_STATUSBAR];
    EXPECT_NE(bar.find("pic 0"), std::string::npos);
    EXPECT_NE(bar.find("hnum"), std::string::npos);
    // In this command 3 is the width and 15 the statistic to draw, the one G_SetStats fills with
    // the score.
    EXPECT_EQ(bar.find("num 3 15"), std::string::npos) << "frags belong to deathmatch";
}

TEST_F(HudTest, TheDeathmatchStatusBarAlsoShowsTheScore)
{
    StartPlay({"+set", "deathmatch", "1"});
    EXPECT_NE(nvtest::Record().configstrings[CS_STATUSBAR].find("num 3 15"), std::string::npos);
}

TEST_F(HudTest, StatsCarryHealthScoreAndABlinkingHealthIcon)
{
    StartPlay();
    edict_s *p = Player();
    p->health = 73;
    p->client->resp.score = 4;
    // The two times are half a second apart with health unchanged, so only the clock can switch
    // the icon.
    level.time = 10.0f;
    G_SetStats(p);
    EXPECT_EQ(p->client->ps.stats[1], 73);
    EXPECT_EQ(p->client->ps.stats[15], 4);
    EXPECT_EQ(p->client->ps.stats[0], ImageOf("icons/i_health.m8"));
    level.time = 10.5f;
    G_SetStats(p);
    EXPECT_EQ(p->client->ps.stats[0], ImageOf("icons/i_health2.m8"));
    EXPECT_EQ(p->client->ps.stats[8], ImageOf("icons/green-mana.m8"));
    EXPECT_EQ(p->client->ps.stats[17], 0);
}

TEST_F(HudTest, ShrineTimeRoundsUpAndTheTomeMeterIsAPercentOfThirtySeconds)
{
    StartPlay();
    edict_s *p = Player();
    level.time = 20;
    // The meter follows the rounded seconds: 2.1 left counts as 3, and 3 of 30 is 10 percent,
    // where the raw time would give 7. An ended shrine shows 0 rather than a negative number, and
    // 45 seconds stops at 100 though the seconds still read 45.
    struct {
        const char *name;
        float       left;
        short       seconds, meter;
    } cases[] = {
        {"2.1 s left", 2.1f, 3, 10}, {"ended", -1, 0, 0},        {"15 s", 15, 15, 50},
        {"fresh", 30, 30, 100},      {"over-long", 45, 45, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetShrineTime(level.time + c.left), c.seconds);
        p->client->playerinfo.powerup_end = level.time + c.left;
        G_SetStats(p);
        EXPECT_EQ(p->client->ps.stats[25], c.meter);
    }
}

TEST_F(HudTest, TheAirMeterRunsUnderWaterAndStaysPositiveWithTheLungBonus)
{
    StartPlay();
    edict_s *p = Player();
    level.time = 5;
    // Ten seconds of air reads 50, which fits a full breath of 20. A lung bonus of 20 lengthens
    // both what is left and the whole, so 30 of 40 gives 75. The meter stays at 0 unless the depth
    // is 3, and also in lava.
    struct {
        const char *name;
        int         depth, contents;
        float       air_left, lung;
        short       meter;
    } cases[] = {
        {"dry", 0, 0, 10, 0, 0},          {"waist deep", 2, 1, 10, 0, 0},
        {"under water", 3, 1, 10, 0, 50}, {"in lava", 3, CONTENTS_LAVA, 10, 0, 0},
        {"out of air", 3, 1, -2, 0, 0},   {"lung bonus", 3, 1, 10, 20, 75},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        p->water_depth = c.depth;
        p->water_contents = c.contents;
        // Air is stored as the time it ends, so -2 means it ran out two seconds ago; the meter
        // must stop at 0 there.
        p->air_until = level.time + c.air_left;
        p->client->playerinfo.lung_time = c.lung;
        G_SetStats(p);
        EXPECT_EQ(p->client->ps.stats[28], c.meter);
        EXPECT_GE(p->client->ps.stats[28], 0);
    }
}

TEST_F(HudTest, TheScoreboardFlagIsRaisedForTheDeadInDeathmatchOnly)
{
    StartPlay({"+set", "deathmatch", "1"});
    edict_s *p = Player();
    // Three states in turn: dead raises bit 0, alive again clears it, and a living player who asks
    // for the scores raises it once more. The flag is thus worked out afresh on each call.
    p->health = 0;
    G_SetStats(p);
    EXPECT_EQ(p->client->ps.stats[17] & 0x1, 0x1);
    p->health = 50;
    G_SetStats(p);
    EXPECT_EQ(p->client->ps.stats[17] & 0x1, 0);
    p->client->playerinfo.show_scores = 1;
    G_SetStats(p);
    EXPECT_EQ(p->client->ps.stats[17] & 0x1, 0x1);
}

}  // namespace
