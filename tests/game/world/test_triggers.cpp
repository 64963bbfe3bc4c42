// Key puzzles, the map's progress and fog triggers on a forged map through
// the real server's world: a lock refuses a player without its key (saying
// so at most every five seconds), opens once for one who has it, spends the
// key of every player and takes the use-puzzle volume with it; locks that
// are missing their key, item or target stay shut; a progress trigger
// records its (capped) percentage; a fog volume sets its density.
#include "game/g_local.h"
#include "game/player/p_game_local.h"
#include "game/world/g_world.h"
#include "support/world_fixture.h"

#include <string>
#include <vector>

namespace {

using forge::BoxBrush;
using forge::Entity;

std::vector<int> g_messages;
int              g_opened;
void             CountOpen(edict_s *, edict_s *, edict_s *) { g_opened++; }

class TriggerTest : public nvtest::WorldGameTest {
protected:
    std::string OtherEntities() const override
    {
        const std::string volume = BoxBrush({200, 200, 0}, {260, 260, 64}, "demo/trigger", 0, forge::kSurfNoDraw);
        std::string       e;
        e += Entity({{"classname", "trigger_playerusepuzzle"}, {"target", "lock"}, {"spawnflags", "16"}}, volume);
        e += Entity({{"classname", "trigger_puzzle"},
                     {"targetname", "lock"},
                     {"item", "item_puzzle_townkey"},
                     {"target", "gate"},
                     {"origin", "230 230 32"}});
        e += Entity({{"classname", "trigger_puzzle"}, {"targetname", "nokey"}, {"target", "gate"}});
        e += Entity({{"classname", "trigger_puzzle"}, {"item", "item_bogus"}, {"target", "gate"}});
        e += Entity({{"classname", "trigger_puzzle"}, {"item", "item_puzzle_cog"}});
        e += Entity({{"classname", "item_puzzle_townkey"}, {"origin", "-300 -300 16"}});
        e += Entity({{"classname", "trigger_mappercentage"}, {"count", "40"}},
                    BoxBrush({-300, 200, 0}, {-240, 260, 64}, "demo/trigger", 0, forge::kSurfNoDraw));
        e += Entity({{"classname", "trigger_mappercentage"}, {"count", "250"}},
                    BoxBrush({-200, 200, 0}, {-140, 260, 64}, "demo/trigger", 0, forge::kSurfNoDraw));
        e += Entity({{"classname", "trigger_fogdensity"}, {"target", "0.25"}},
                    BoxBrush({-300, -100, 0}, {-240, -40, 64}, "demo/trigger", 0, forge::kSurfNoDraw));
        e += Entity({{"classname", "trigger_fogdensity"}},
                    BoxBrush({-200, -100, 0}, {-140, -40, 64}, "demo/trigger", 0, forge::kSurfNoDraw));
        return e;
    }

    void SetUp() override
    {
        WorldGameTest::SetUp();
        g_messages.clear();
        g_opened = 0;
    }

    void Start(std::vector<std::string> extra = {})
    {
        StartLevel(std::move(extra));
        gi.gamemsg_centerprintf = [](edict_s *, short msg) { g_messages.push_back(msg); };
        edict_s *gate = G_Spawn();
        gate->targetname = const_cast<char *>("gate");
        gate->use = G_CB(CountOpen);
    }

    int &Keys(edict_s *player)
    {
        return player->client->playerinfo.persistent
            .inventory[pe->GetItemIndex(pe->FindItemByClassname("item_puzzle_townkey"))];
    }

    edict_s *Lock(const char *targetname)
    {
        for (edict_s *e = nullptr; (e = G_Find(e, FOFS(classname), "trigger_puzzle"));)
            if (e->targetname && !strcmp(e->targetname, targetname))
                return e;
        return nullptr;
    }

    void TouchAt(edict_s *player, const vec3_t at)
    {
        VectorCopy(at, player->entstate.origin);
        gi.linkentity(player);
        G_TouchTriggers(player);
    }
};

TEST_F(TriggerTest, ALockRefusesThePlayerWithoutItsKeyAndOpensOnceForTheOneWithIt)
{
    Start({"+set", "coop", "1"});
    edict_s *lock = Lock("lock");
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(lock->use, nullptr);
    edict_s *volume = Named("trigger_playerusepuzzle");
    ASSERT_NE(volume, nullptr);
    const vec3_t at = {230, 230, 0};
    edict_s     *player = Player(at);
    ASSERT_EQ(Keys(player), 0);

    // Without the key: the key's own refusal, then silence for five seconds.
    for (int i = 0; i < 20; i++) {
        lock->use(lock, volume, player);
        Frames(1);
    }
    EXPECT_EQ(g_messages, std::vector<int>{pe->FindItemByClassname("item_puzzle_townkey")->msg_nouse});
    Frames(35);
    lock->use(lock, volume, player);
    EXPECT_EQ(g_messages.size(), 2u) << "the refusal comes again after five seconds";
    EXPECT_EQ(g_opened, 0);

    // With it, through the player standing in the use-puzzle volume.
    Keys(player) = 1;
    player->target_entity = volume;
    TouchAt(player, at);
    EXPECT_EQ(g_opened, 1);
    EXPECT_EQ(Keys(player), 0) << "the key is spent";
    EXPECT_EQ(lock->use, nullptr) << "a lock opens once";
    EXPECT_EQ(player->target_entity, nullptr);
    Frames(2);
    EXPECT_FALSE(volume->in_use) << "the use-puzzle volume goes with the lock";
    EXPECT_EQ(Named("item_puzzle_townkey"), nullptr) << "coop: the key lying in the world goes too";
}

TEST_F(TriggerTest, LocksWithoutAKeyItemOrTargetStayShut)
{
    Start();
    int inert = 0;
    for (edict_s *e = nullptr; (e = G_Find(e, FOFS(classname), "trigger_puzzle"));)
        if (e != Lock("lock")) {
            EXPECT_EQ(e->use, nullptr) << (e->targetname ? e->targetname : "(no name)");
            inert++;
        }
    EXPECT_EQ(inert, 3);
}

TEST_F(TriggerTest, ProgressAndFogVolumesSetThePlayersRecord)
{
    Start();
    const vec3_t start = {0, 0, 0};
    edict_s     *player = Player(start);
    struct {
        vec3_t at;
        int    percentage;
        float  fog;
    } cases[] = {
        {{-270, 230, 0}, 40, 0},
        {{-170, 230, 0}, 100, 0},  // capped
        {{-270, -70, 0}, 100, 0.25f},
        {{-170, -70, 0}, 100, 0},  // no target: no fog
    };
    for (const auto &c : cases) {
        Frames(3);  // past the volumes' re-arm
        TouchAt(player, c.at);
        EXPECT_EQ(player->client->map_percentage, c.percentage);
        EXPECT_FLOAT_EQ(player->client->ps.fog_density, c.fog);
    }
}

}  // namespace
