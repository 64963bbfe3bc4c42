// The vault kick on a forged map through the real server: a vault into
// something that can be hurt deals a quarter of the player's speed and
// throws it on; a vault into nothing or into a wall does nothing.
#include "game/g_local.h"
#include "game/player/p_game_local.h"
#include "support/world_fixture.h"

namespace {

class VaultKickTest : public nvtest::WorldGameTest {
protected:
    edict_s *Kicker(float y, float speed)
    {
        vec3_t   at = {0, y, 40};
        edict_s *p = Player(at);
        InitPlayerinfo(p);
        p->client->playerinfo.self_ent = p;
        VectorSet(p->velocity, speed, 0, 0);
        return p;
    }
};

TEST_F(VaultKickTest, AVaultIntoSomethingHurtKicksItByAQuarterOfTheSpeed)
{
    StartLevel();
    struct {
        const char *what;
        float       ahead;  // where the thing stands in front of the kicker, 0 for nothing
        int         damage;
    } cases[] = {
        {"a thing just ahead at speed 400", 40, 100},
        {"out of the kick's 30 units", 90, 0},
        {"nothing there", 0, 0},
    };
    float y = -300;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        y += 200;  // each case on a row of its own
        edict_s *kicker = Kicker(y, 400);
        edict_s *thing = nullptr;
        if (c.ahead) {
            vec3_t at = {c.ahead, y, 40};
            thing = Thing(PHYSICSTYPE_STEP, at, 16);
            thing->takedamage = 1;
            thing->health = 1000;
        }
        kicker->client->playerinfo.g_vault_kick(&kicker->client->playerinfo);
        if (!thing)
            continue;
        EXPECT_EQ(1000 - thing->health, c.damage);
        if (c.damage) {
            EXPECT_GE(thing->velocity[0], 300) << "thrown on along the kick";
            EXPECT_EQ(thing->velocity[2], 150);
        }
    }
}

}  // namespace
