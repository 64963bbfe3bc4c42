// The two boss arenas over the network: a cooperative game on "beastarena"
// and "elfarena", one test client in god mode. Stepping out of the gate
// sets the beast on the player, its meter shows, and a charge into each
// pillar while he watches ends it through the pillars' counter; the
// player's staff finds its trigger body. The elf lord rises with its meter
// filling and falls to the player's blows, gone a frame later.
#include "game/g_local.h"
#include "server/demo_level_fixture.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using testclient::Client;

class ArenaTest : public nvtest::DemoLevelTest {
protected:
    void StartArena(const char *map)
    {
        StartLevel(map, 3301, {"+set", "coop", "1"}, 120);  // a lit player: the bosses see him
    }

    int Meter() const { return me->client->ps.stats[STAT_LIFEBAR]; }

    edict_s *Boss(const char *classname)
    {
        for (int i = 1; i < ge->entity_count; i++) {
            edict_s *e = EDICT_NUM(i);
            if (e->in_use && e->classname && !strcmp(e->classname, classname))
                return e;
        }
        return nullptr;
    }
};

TEST_F(ArenaTest, TheBeastArenaPlacesTheBeastItsPillarsAndThePlayerInItsPen)
{
    nvtest::Capture cap;
    StartArena("beastarena");
    EXPECT_EQ(cap.Text().find("doesn't have a spawn function"), std::string::npos) << cap.Text();
    edict_s *b = Boss("monster_trial_beast");
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->targetname, "beast");
    EXPECT_EQ(level.beast_present, 1);
    int pillars = 0;
    for (int i = 1; i < ge->entity_count; i++) {
        const edict_s *e = EDICT_NUM(i);
        pillars += e->in_use && e->targetname && !strcmp(e->targetname, "pillar") && e->solid == SOLID_BSP;
    }
    EXPECT_EQ(pillars, 2);
    EXPECT_LT(me->entstate.origin[0], -800) << "in the pen";
}

TEST_F(ArenaTest, SteppingOutOfThePenSetsTheBeastOnThePlayerWithItsMeterShown)
{
    StartArena("beastarena");
    edict_s *b = Boss("monster_trial_beast");
    ASSERT_NE(b, nullptr);
    client->cmd.light_level = 0;  // unseen until he steps out
    client->cmd.forward_move = 200;
    for (int i = 0; i < 40 && b->enemy != me; i++)
        Frames(1, {client.get()});
    client->cmd.forward_move = 0;
    EXPECT_EQ(b->enemy, me) << "the gate's trigger used it";
    EXPECT_TRUE(b->anim_id == 19 || b->anim_id == 29) << "it charges: " << b->anim_id;
    for (int i = 0; i < 40 && !Meter(); i++)
        Frames(1, {client.get()});
    EXPECT_GT(Meter(), 0) << "its life meter shows";
}

// The map's way to end the fight: both pillars brought down in sight. A beast
// the player has already hurt must still be ended by the pillars' counter.
TEST_F(ArenaTest, TwoPillarsTheBeastChargesIntoInSightEndIt)
{
    for (const bool hurt : {false, true}) {
        SCOPED_TRACE(hurt ? "a beast the player hurt first" : "an unhurt beast");
        StartArena("beastarena");
        edict_s *b = Boss("monster_trial_beast");
        ASSERT_NE(b, nullptr);
        b->use(b, me, me);  // the gate's use
        if (hurt) {
            const vec3_t dir = {1, 0, 0};
            T_Damage(b, me, me, dir, b->entstate.origin, dir, 24, 0, 0, 0);
            Frames(1, {client.get()});
            EXPECT_LT(b->health, b->health_max) << "the hit landed";
        }
        for (float side : {-1.0f, 1.0f}) {
            SCOPED_TRACE(side < 0 ? "the south pillar" : "the north pillar");
            const int before = b->monsterinfo.misc_value;
            Place(me, 0, 820 * side, 40, side < 0 ? 90 : 270);
            Place(b, 0, 0, b->entstate.origin[2], side < 0 ? 270 : 90);
            b->enemy = me;
            b->dmg = 1;
            SetAnim(b, 29);  // the charge without its roar
            for (int i = 0; i < 60 && b->monsterinfo.misc_value == before; i++) {
                LookAt(b);
                Frames(1, {client.get()});
            }
            EXPECT_EQ(b->monsterinfo.misc_value, before + 1) << "the pillar counted";
        }
        for (int i = 0; i < 40 && level.beast_present; i++)
            Frames(1, {client.get()});
        EXPECT_EQ(b->dead_state, 2) << "the counter used it a second time";
        EXPECT_EQ(level.beast_present, 0);
        EXPECT_EQ(Meter(), 0) << "its meter gone";
    }
}

TEST_F(ArenaTest, ThePlayersStaffFindsTheBeastsTriggerBodyAndKillsIt)
{
    StartArena("beastarena");
    edict_s *b = Boss("monster_trial_beast");
    ASSERT_NE(b, nullptr);
    client->Command("use staff");
    Place(me, -300, 0, 40, 0);
    Place(b, -150, 0, b->entstate.origin[2], 180);
    b->health = 60;
    client->cmd.buttons = BUTTON_ATTACK | BUTTON_AUTOAIM;
    int frames = 0;
    for (; frames < 150 && b->dead_state == 0; frames++) {
        Place(b, -150, 0, b->entstate.origin[2], 180);
        LookAt(b);
        Frames(1, {client.get()});
    }
    client->cmd.buttons = 0;
    EXPECT_LT(frames, 150) << "still alive with health " << b->health;
    EXPECT_EQ(b->anim_id, 18) << "it falls";
}

// A player who beat the beast comes in with little health: standing at the
// start in the lord's sight he is left alone, with health one step ahead,
// and the lord wakes once he walks forward.
TEST_F(ArenaTest, AHurtPlayerArrivingInTheElfLordsHallIsLeftAloneUntilHeComesForward)
{
    StartArena("elfarena");
    edict_s *e = Boss("monster_elflord");
    ASSERT_NE(e, nullptr);
    me->entity_flags &= ~FL_NO_DAMAGE;
    me->health = 33;
    bool health_near = false;
    for (const char *kind : {"item_health_half", "item_health_full"})
        for (const edict_s *h : Find(kind))
            health_near |= Distance(h, true) < 128;
    EXPECT_TRUE(health_near) << "no health within a step of the start";

    for (int i = 0; i < 100; i++) {  // ten seconds, looking at him
        LookAt(e);
        Frames(1, {client.get()});
    }
    EXPECT_EQ(e->enemy, nullptr) << "he woke with the player at the start";
    EXPECT_EQ(me->health, 33);
    EXPECT_EQ(Meter(), 0);

    client->cmd.forward_move = 200;
    int frames = 0;
    for (; frames < 60 && e->enemy != me; frames++) {
        LookAt(e);
        Frames(1, {client.get()});
    }
    client->cmd.forward_move = 0;
    EXPECT_EQ(e->enemy, me) << "still asleep with the player " << Distance(e) << " away";
    EXPECT_GT(me->health, 33) << "the health ahead was on his way";
}

TEST_F(ArenaTest, TheElfLordRisesWithItsMeterAndFallsToThePlayersBlows)
{
    nvtest::Capture cap;
    StartArena("elfarena");
    EXPECT_EQ(cap.Text().find("doesn't have a spawn function"), std::string::npos) << cap.Text();
    edict_s *e = Boss("monster_elflord");
    ASSERT_NE(e, nullptr);
    int corners = 0;
    for (int i = 1; i < ge->entity_count; i++) {
        const edict_s *c = EDICT_NUM(i);
        corners += c->in_use && c->classname && !strcmp(c->classname, "path_corner");
    }
    EXPECT_EQ(corners, 5);
    Place(me, 0, -300, 40, 90);  // forward, where he wakes
    for (int i = 0; i < 80 && e->count < e->health_max; i++) {
        LookAt(e);
        Frames(1, {client.get()});
    }
    EXPECT_GE(e->count, e->health_max) << "it woke and its meter filled";
    Frames(2, {client.get()});
    EXPECT_GT(Meter(), 0);

    client->Command("use fball");
    e->health = 30;
    client->cmd.buttons = BUTTON_ATTACK | BUTTON_AUTOAIM;
    int frames = 0;
    for (; frames < 200 && e->in_use && e->health > 0; frames++) {
        LookAt(e);
        Frames(1, {client.get()});
    }
    client->cmd.buttons = 0;
    EXPECT_LT(frames, 200) << "still alive with health " << e->health;
    Frames(2, {client.get()});
    EXPECT_FALSE(e->in_use && !strcmp(e->classname, "monster_elflord")) << "gone the frame after";
    EXPECT_EQ(Meter(), 0);
}

}  // namespace
