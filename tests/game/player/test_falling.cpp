// Landing hard: the library measures the fall from the change of vertical
// speed, and the game's hook turns a fall above 30 into damage to the
// player and, in multiplayer, to whoever it lands on.
#include "game/play_fixture.h"
#include "qcommon/fx_ids.h"

#include <algorithm>

namespace {

using nvtest::PlayTest;
using nvtest::Record;

class FallingTest : public PlayTest {
protected:
    // A player on the ground whose vertical speed just went from -speed to 0.
    edict_s *Lander(float speed, int water_level = 0)
    {
        edict_s *p = Player();
        InitPlayerinfo(p);
        playerinfo_s &pi = p->client->playerinfo;
        pi.self_ent = p;
        pi.ground_ent = g_edicts;
        pi.old_velocity[2] = -speed;
        pi.velocity[2] = 0;
        pi.water_level = water_level;
        return p;
    }
};

TEST_F(FallingTest, AFallCostsHealthByItsSpeedAndSmallOnesOnlyShow)
{
    StartPlay({"+set", "deathmatch", "1", "+set", "skill", "2"});  // no skill scaling
    struct {
        const char *name;
        float       speed;
        int         water_level;
        int         health;
        int         effect;  // the landing effect, 0 none
    } cases[] = {
        {"gentle step", 90, 0, 100, 0},
        {"small thud", 200, 0, 100, FX_NULL_EFFECT},
        {"hard thud", 500, 0, 100, FX_NULL_EFFECT2},
        {"just over thirty", 550, 0, 99, 0},
        {"up to fifty", 600, 0, 96, 0},
        {"from a height", 800, 0, 66, 0},
        {"into waist-deep water", 1200, 2, 96, 0},
        {"into deep water", 1200, 3, 100, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Record().effects.clear();
        edict_s *p = Lander(c.speed, c.water_level);
        pe->PlayerFallingDamage(&p->client->playerinfo);
        EXPECT_EQ(p->health, c.health);
        for (int fx : {FX_NULL_EFFECT, FX_NULL_EFFECT2})
            EXPECT_EQ(std::count(Record().effects.begin(), Record().effects.end(), fx), fx == c.effect ? 1 : 0);
    }
}

TEST_F(FallingTest, InDeathmatchThePlayerLandedOnTakesTwiceTheDamage)
{
    StartPlay({"+set", "deathmatch", "1", "+set", "skill", "2", "+set", "maxclients", "2"});
    edict_s *under = Player(1);
    VectorSet(under->entstate.origin, 0, 0, 0);
    edict_s *p = Lander(800);
    VectorSet(p->entstate.origin, 0, 0, 64);
    VectorSet(p->box_min, -16, -16, -32);
    p->groundentity = under;
    pe->PlayerFallingDamage(&p->client->playerinfo);
    EXPECT_EQ(p->health, 66);
    EXPECT_EQ(under->health, 100 - 68);
}

TEST_F(FallingTest, InSinglePlayerOnlyTheFallerIsHurt)
{
    StartPlay({"+set", "maxclients", "2"});
    edict_s *under = Player(1);
    edict_s *p = Lander(800);
    p->groundentity = under;
    pe->PlayerFallingDamage(&p->client->playerinfo);
    EXPECT_LT(p->health, 100);
    EXPECT_EQ(under->health, 100);
}

}  // namespace
