// The lakeside over the network: a cooperative game on the demo map
// "lakeside", one test client that takes no damage. Its fish live in the
// pool, its gkrokons on the open ground and its harpies in the air; each
// kind finds the player where it lives and hunts him, and each falls to the
// player's blows once every other creature is gone.
#include "game/g_local.h"
#include "server/demo_level_fixture.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using testclient::Client;

// Starts the level afresh for each test, and for each row of a case table, then picks creatures by
// classname from the server's own entities and reads their state directly. The first test checks
// where the creatures are after a few frames. The other two single out one creature with
// OnlyCreature, set the player down with Place and step frames until a goal or a frame limit is
// reached. Creature pointers belong to the level just started, so they are fetched after
// StartLakeside and not kept from row to row.
constexpr float GROUND = 0, WATER_SURFACE = -16;

class LakesideTest : public nvtest::DemoLevelTest {
protected:
    void StartLakeside()
    {
        StartLevel("lakeside", 3401,
                   {"+set", "coop", "1", "+set", "maxclients", "8"},  // a slot for each level's player
                   120);
    }

    std::vector<edict_s *> Creatures(const char *classname) { return Find(classname, FIND_CREATURES | FIND_LIVING); }
};

TEST_F(LakesideTest, FishSwimInThePoolGkrokonsWalkTheGroundAndHarpiesFly)
{
    // Capturing begins before the level starts, because the message searched for below would be
    // printed while the entities spawn.
    nvtest::Capture cap;
    StartLakeside();
    EXPECT_EQ(cap.Text().find("doesn't have a spawn function"), std::string::npos) << cap.Text();
    Frames(5, {client.get()});
    const std::vector<edict_s *> fish = Creatures("monster_fish"), gkrokons = Creatures("monster_gkrokon"),
                                 harpies = Creatures("monster_harpy");
    EXPECT_GE(fish.size(), 2u);
    EXPECT_GE(gkrokons.size(), 2u);
    EXPECT_GE(harpies.size(), 2u);
    for (const edict_s *f : fish) {
        EXPECT_EQ(f->water_depth, 3) << "a fish under water";
        EXPECT_LT(f->entstate.origin[2], WATER_SURFACE);
    }
    for (const edict_s *g : gkrokons)
        EXPECT_GE(g->entstate.origin[2], GROUND) << "a gkrokon on the ground";
    for (const edict_s *h : harpies) {
        EXPECT_TRUE(h->entity_flags & FL_FLY);
        EXPECT_GT(h->entstate.origin[2], GROUND + 100) << "a harpy up in the air or on a ledge";
    }
}

TEST_F(LakesideTest, EachKindHuntsThePlayerWhereItLives)
{
    struct {
        const char *what, *classname;
        unsigned    spawnflags;
        float       player[3];
        float       near;  // how close it comes
    } cases[] = {
        {"a fish in the pool", "monster_fish", 0, {-640, 0, -150}, 120},
        {"a gkrokon on the ground", "monster_gkrokon", 0, {640, -100, 24}, 256},
        {"a harpy over the pool", "monster_harpy", 0, {300, 0, 24}, 512},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StartLakeside();
        edict_s *hunter = nullptr;
        // There is no break, so the last creature of the kind with the row's spawnflags is taken;
        // creatures with other spawnflags are passed over.
        for (edict_s *e : Creatures(c.classname))
            if (e->spawnflags == c.spawnflags)
                hunter = e;
        ASSERT_NE(hunter, nullptr);
        OnlyCreature(hunter);
        Place(me, c.player[0], c.player[1], c.player[2], 180);
        float closest = Distance(hunter);
        int   frames = 0;
        // Stops early only when the hunter has the player as its enemy and has come near enough.
        // As closest is a running minimum, a fish that came within 110 and then swam off to 150
        // still meets its limit of 120.
        for (; frames < 300 && !(hunter->enemy == me && closest < c.near); frames++) {
            Frames(1, {client.get()});
            closest = std::min(closest, Distance(hunter));
        }
        EXPECT_EQ(hunter->enemy, me) << "it found the player";
        EXPECT_LT(closest, c.near) << "and came for him";
        // It keeps at him where it lives.
        for (int i = 0; i < 30; i++) {
            Frames(1, {client.get()});
            if (!strcmp(c.classname, "monster_fish"))
                EXPECT_EQ(hunter->water_depth, 3) << "in the water";
            else if (!strcmp(c.classname, "monster_harpy"))
                EXPECT_GT(hunter->entstate.origin[2], GROUND + 24) << "in the air";
            else
                EXPECT_NE(hunter->groundentity, nullptr) << "on the ground";
        }
        EXPECT_EQ(hunter->enemy, me);
        // This measures where the hunter is now, not its closest approach, so it gets 200 units of
        // slack: the fish may be up to 320 away.
        EXPECT_LT(Distance(hunter), c.near + 200);
    }
}

TEST_F(LakesideTest, EachKindDiesFromThePlayersBlows)
{
    struct {
        const char *what, *classname, *weapon;
        float       player[3], reach;
    } cases[] = {
        {"the staff kills a fish", "monster_fish", "staff", {-640, 0, -150}, 48},
        {"the flying fist kills a gkrokon", "monster_gkrokon", "fball", {200, 0, 24}, 200},
        {"the flying fist kills a harpy", "monster_harpy", "fball", {-200, 0, 24}, 300},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StartLakeside();
        std::vector<edict_s *> found = Creatures(c.classname);
        ASSERT_FALSE(found.empty());
        // The first creature found is the fallback; the loop replaces it with the last one whose
        // spawnflags are 0, if there is one.
        edict_s *target = found.front();
        for (edict_s *e : found)
            if (e->spawnflags == 0)
                target = e;
        OnlyCreature(target);
        client->Command(std::string("use ") + c.weapon);
        Place(me, c.player[0], c.player[1], c.player[2], 180);
        Frames(10, {client.get()});

        client->cmd.buttons = BUTTON_ATTACK | BUTTON_AUTOAIM;
        int frames = 0;
        for (; frames < 600 && target->health > 0; frames++) {
            LookAt(target);
            // The player walks only while the target is beyond the weapon's reach. With the
            // staff's reach of 48, a fish 100 away makes him advance at 200, and one 40 away makes
            // him stand and strike.
            client->cmd.forward_move = Distance(target) > c.reach ? 200 : 0;
            Frames(1, {client.get()});
        }
        client->cmd.buttons = 0;
        EXPECT_LE(target->health, 0) << c.classname << " still alive with health " << target->health;
        EXPECT_GT(me->health, 0);
    }
}

}  // namespace
