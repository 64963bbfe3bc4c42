// The player fights the lair's creatures over the network: a single game on
// the demo map "lair", one test client in god mode with the staff or the
// flying fist, aiming at one creature the level placed and holding attack
// with auto target on, as the demo's default configuration sends it, until
// that creature is dead. Every other creature is taken out first, so nothing
// but the player's blows can kill it. (The fist leaves the right hand and,
// without a target, flies parallel to the aim: it passes a rat in the aim.)
#include "game/g_local.h"
#include "server/demo_level_fixture.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using testclient::Client;

class LairTest : public nvtest::DemoLevelTest {
protected:
    void StartLair() { StartLevel("lair", 3201); }

    std::vector<edict_s *> Creatures(const char *classname) { return Find(classname, FIND_CREATURES); }
};

TEST_F(LairTest, EveryKindTheHallPlacesSpawnsFromItsRow)
{
    nvtest::Capture cap;
    StartLair();
    EXPECT_EQ(cap.Text().find("doesn't have a spawn function"), std::string::npos) << cap.Text();
    struct {
        const char *classname;
        int         class_id;
        bool        creature;
    } kinds[] = {
        {"monster_rat", 1, true},
        {"monster_rat_giant", 1, true},
        {"monster_plagueElf", 3, true},
        {"monster_palace_plague_guard", 3, true},
        {"monster_palace_plague_guard_invisible", 3, true},
        {"monster_bee", 27, false},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.classname);
        int found = 0;
        for (int i = 1; i < ge->entity_count; i++) {
            const edict_s *e = EDICT_NUM(i);
            if (!e->in_use || !e->classname || strcmp(e->classname, k.classname))
                continue;
            found++;
            EXPECT_EQ(e->class_id, k.class_id);
            EXPECT_EQ((e->server_flags & SVF_MONSTER) != 0, k.creature);
            EXPECT_NE(e->entstate.modelindex, 0);
        }
        EXPECT_GT(found, 0) << "none spawned";
    }
}

TEST_F(LairTest, ThePlayersStaffAndFlyingFistKillARatAndAPlagueElf)
{
    struct {
        const char *what, *weapon, *creature;
        float       distance;
    } cases[] = {
        {"the flying fist kills a rat", "fball", "monster_rat", 200},
        {"the flying fist kills a plague elf", "fball", "monster_plagueElf", 200},
        {"the staff kills a rat", "staff", "monster_rat", 40},
        {"the staff kills a plague elf", "staff", "monster_plagueElf", 56},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StartLair();
        std::vector<edict_s *> found = Creatures(c.creature);
        ASSERT_FALSE(found.empty()) << "the lair holds no " << c.creature;
        edict_s *target = found.front();
        OnlyCreature(target);
        const int spawn_health = target->health;
        ASSERT_GT(spawn_health, 0);

        client->Command(std::string("use ") + c.weapon);
        Place(me, -400, 0, 40, 0, false);
        Place(target, -400 + c.distance, 0, 40, 180, false);
        Frames(10, {client.get()});
        ASSERT_STREQ(me->client->playerinfo.persistent.weapon->classname,
                     !strcmp(c.weapon, "staff") ? "Weapon_SwordStaff" : "Weapon_FlyingFist");

        // Enough time for every blow to land on a creature that keeps coming
        // back at the player; the fist's mana lasts all of it.
        client->cmd.buttons = BUTTON_ATTACK | BUTTON_AUTOAIM;
        int frames = 0;
        for (; frames < 150 && target->dead_state == 0; frames++) {
            LookAt(target);
            client->cmd.forward_move = Distance(target, true) > c.distance + 16 ? 200 : 0;
            Frames(1, {client.get()});
        }
        client->cmd.buttons = 0;
        EXPECT_LT(frames, 150) << c.creature << " still alive with health " << target->health << " of " << spawn_health;
        EXPECT_LE(target->health, 0);
        EXPECT_GT(me->health, 0);
    }
}

}  // namespace
