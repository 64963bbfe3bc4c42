// Lights on a forged map through the real server's world: switching a style
// through a trigger, fixtures that set their style once the level runs, and
// fires that burn players and can be put out and lit again.
#include "game/g_local.h"
#include "support/world_fixture.h"

#include <cstring>

namespace {

using forge::Entity;

// Loads one fixed set of lights, torches and fires into a running server and checks how they
// spawn, switch and burn. OtherEntities supplies the set, a start call picks coop or deathmatch,
// and the tests then find entities by class or name and call their use or touch callbacks
// directly. Results are read from the entities and from the server's light style strings, where
// "m" is lit and "a" is dark. The tests share the same entity list, so a change to it can shift
// the counts and indexes they expect.
class LightTest : public nvtest::WorldGameTest {
protected:
    std::string OtherEntities() const override
    {
        std::string e;
        e += Entity({{"classname", "light"}, {"targetname", "lamp"}, {"style", "40"}, {"origin", "0 0 200"}});
        e += Entity({{"classname", "light"},
                     {"targetname", "dark"},
                     {"style", "41"},
                     {"spawnflags", "1"},
                     {"origin", "0 40 200"}});
        // Styles 5 and 900 lie on either side of the switchable range; both lights stay in the
        // level but get no use callback.
        e += Entity({{"classname", "light"}, {"targetname", "fixed"}, {"style", "5"}, {"origin", "0 80 200"}});
        e += Entity({{"classname", "light"}, {"targetname", "bad"}, {"style", "900"}, {"origin", "0 120 200"}});
        e += Entity({{"classname", "light"}, {"origin", "0 160 200"}});
        e += Entity({{"classname", "trigger_relay"}, {"targetname", "switch"}, {"target", "lamp"}});
        // Spawn flags 10 are 8 + 2: 8 starts the torch dark and 2 gives it a flame that burns.
        e += Entity({{"classname", "light_walltorch"},
                     {"targetname", "torch"},
                     {"style", "42"},
                     {"spawnflags", "10"},
                     {"origin", "-200 0 64"},
                     {"scale", "2"}});
        e += Entity({{"classname", "light_floortorch"}, {"origin", "-200 100 18"}});
        e += Entity({{"classname", "env_fire"}, {"targetname", "fire"}, {"scale", "2"}, {"origin", "200 0 24"}});
        // This fire has no targetname, which is how the test of the big fire tells it from the one
        // above.
        e += Entity({{"classname", "env_fire"}, {"scale", "10"}, {"origin", "200 200 24"}});
        return e;
    }

    // A dedicated server plays deathmatch unless told otherwise.
    void StartCoop() { StartLevel({"+set", "coop", "1"}); }

    // Reads the server's table and not the game's own state, so a style shows here only once the
    // game has sent it.
    const char *Style(int n) { return sv.configstrings[CS_LIGHTS + n]; }

    // Counts the world and the player slots in use as well, so the number means something only
    // when compared with an earlier one.
    int InUse()
    {
        int n = 0;
        for (int i = 0; i < globals.entity_count; i++)
            n += g_edicts[i].in_use ? 1 : 0;
        return n;
    }
};

TEST_F(LightTest, ALightSwitchedByATriggerFlipsItsStyleConfigstring)
{
    StartCoop();
    EXPECT_STREQ(Style(40), "m");
    EXPECT_STREQ(Style(41), "a") << "spawn flag 1 starts it off";
    edict_s *relay = Named("trigger_relay");
    ASSERT_NE(relay, nullptr);
    // The world entity stands in for both the other entity and the activator, as no player takes
    // part.
    relay->use(relay, g_edicts, g_edicts);
    Frames(1);
    EXPECT_STREQ(Style(40), "a");
    relay->use(relay, g_edicts, g_edicts);
    Frames(1);
    EXPECT_STREQ(Style(40), "m");

    edict_s *dark = G_Find(nullptr, FOFS(targetname), "dark");
    ASSERT_NE(dark, nullptr);
    // Called on the light itself, so the style is checked at once with no frame between; it
    // started dark, so the first use lights it.
    dark->use(dark, g_edicts, g_edicts);
    EXPECT_STREQ(Style(41), "m");
}

TEST_F(LightTest, OnlyNamedLightsWithASwitchableStyleStayAndSwitch)
{
    StartCoop();
    int lights = 0;
    for (edict_s *e = nullptr; (e = G_Find(e, FOFS(classname), "light")) != nullptr;) {
        lights++;
        EXPECT_NE(e->targetname, nullptr) << "a light without a name is gone";
    }
    // lamp, dark, fixed and bad make four; the fifth light in the list has no name and was
    // removed.
    EXPECT_EQ(lights, 4);
    const edict_s *fixed = G_Find(nullptr, FOFS(targetname), "fixed");
    const edict_s *bad = G_Find(nullptr, FOFS(targetname), "bad");
    ASSERT_TRUE(fixed && bad);
    EXPECT_EQ(fixed->use, nullptr) << "style below 32";
    EXPECT_EQ(bad->use, nullptr) << "style beyond the configstrings";
}

TEST_F(LightTest, ATorchSetsItsStyleOnceTheLevelRunsAndBurnsWithAFlame)
{
    StartCoop();
    edict_s *torch = G_Find(nullptr, FOFS(targetname), "torch");
    ASSERT_NE(torch, nullptr);
    EXPECT_EQ(torch->class_id, 7);
    EXPECT_NE(torch->entstate.modelindex, 0);
    EXPECT_NE(torch->entstate.loop_sound, 0);
    EXPECT_EQ(torch->entstate.loop_sound_data, 123);
    ASSERT_NE(torch->enemy, nullptr) << "flame 2 gives a fire touch entity";
    EXPECT_EQ(torch->enemy->dmg, 6);
    // The touch entity sits 28 above the torch's own origin height of 64, at 92.
    EXPECT_FLOAT_EQ(torch->enemy->entstate.origin[2], 64 + 28);
    EXPECT_NE(torch->persistent_fx, 0);

    // The style is not set at spawn but a little later by the running level, so frames must pass
    // before it is read.
    Frames(20);
    EXPECT_STREQ(Style(42), "a") << "spawn flag 8 starts it off";
    torch->use(torch, g_edicts, g_edicts);
    EXPECT_STREQ(Style(42), "m");
    torch->use(torch, g_edicts, g_edicts);
    EXPECT_STREQ(Style(42), "a");

    const edict_s *plain = Named("light_floortorch");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->use, nullptr) << "no style to switch";
    EXPECT_EQ(plain->enemy, nullptr) << "no flame without flag 2";
}

TEST_F(LightTest, AFireBurnsAPlayerOncePerSecondAndCanBePutOutAndLitAgain)
{
    StartCoop();
    edict_s *fire = G_Find(nullptr, FOFS(targetname), "fire");
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(fire->enemy, nullptr);
    edict_s *touch = fire->enemy;
    EXPECT_EQ(touch->dmg, 6);

    vec3_t    at = {200, 0, 16};
    edict_s  *player = Player(at);
    const int before = player->health;
    // Ten touches a frame apart span less than a second; the loop only shows that the fire hurts
    // at all.
    for (int i = 0; i < 10; i++) {
        touch->touch(touch, player, nullptr, nullptr);
        Frames(1);
    }
    EXPECT_LT(player->health, before);
    // With the ten frames of the loop this one makes 1.1 s since the first touch, so the next burn
    // is due. Health is read after the frame, so that nothing the frame does is counted as the
    // touch's work.
    Frames(1);
    const int once = player->health;
    touch->touch(touch, player, nullptr, nullptr);
    EXPECT_LT(player->health, once) << "a second later it burns again";
    const int twice = player->health;
    touch->touch(touch, player, nullptr, nullptr);
    EXPECT_EQ(player->health, twice) << "not twice in the same second";

    // A monster or a prop is not burned.
    vec3_t   spot = {200, 0, 40};
    edict_s *thing = Thing(PHYSICSTYPE_NONE, spot);
    thing->health = 50;
    thing->takedamage = 1;
    // Clears the once-a-second limit left by the player's burn; otherwise the thing could be
    // spared by the timing alone and the check would prove nothing.
    touch->touch_time = 0;
    touch->touch(touch, thing, nullptr, nullptr);
    EXPECT_EQ(thing->health, 50);

    // Taken while the fire is lit, the state each round of the loop ends in. A touch entity left
    // behind by each put-out would make the later count 20 higher.
    const int count = InUse();
    for (int i = 0; i < 20; i++) {
        fire->use(fire, g_edicts, g_edicts);
        EXPECT_EQ(fire->enemy, nullptr);
        EXPECT_EQ(fire->entstate.loop_sound, 0);
        EXPECT_EQ(fire->persistent_fx, 0);
        fire->use(fire, g_edicts, g_edicts);
        ASSERT_NE(fire->enemy, nullptr);
        EXPECT_NE(fire->entstate.loop_sound, 0);
        Frames(1);
    }
    Frames(25);
    EXPECT_EQ(InUse(), count) << "each put-out frees its touch entity";
}

TEST_F(LightTest, InADeathmatchNamedLightsAndTorchesAreGone)
{
    StartLevel();
    EXPECT_EQ(Named("light"), nullptr);
    EXPECT_EQ(G_Find(nullptr, FOFS(targetname), "torch"), nullptr);
    const edict_s *plain = Named("light_floortorch");
    ASSERT_NE(plain, nullptr) << "a torch without a name stays";
    EXPECT_EQ(plain->use, nullptr);
    // The index counts from zero: a second fire_touch exists and a third does not, so there are
    // exactly two.
    EXPECT_EQ(Named("fire_touch", 2), nullptr) << "only the two fires burn; the named torch's flame went with it";
    EXPECT_NE(Named("fire_touch", 1), nullptr);
}

TEST_F(LightTest, ABigFireTakesTheLargestFlameAndHitsHarder)
{
    StartCoop();
    // Only one env_fire lacks a name, so the loop ends with the fire of scale 10; it does 30
    // damage where scale 2 does 6.
    const edict_s *big = nullptr;
    for (edict_s *e = nullptr; (e = G_Find(e, FOFS(classname), "env_fire")) != nullptr;)
        if (!e->targetname)
            big = e;
    ASSERT_NE(big, nullptr);
    ASSERT_NE(big->enemy, nullptr);
    EXPECT_EQ(big->enemy->dmg, 30);
    // Asking for a sound already registered gives back its index, so this compares the sound by
    // name.
    EXPECT_EQ(big->entstate.loop_sound, gi.soundindex("ambient/fireplace.wav"));
}

}  // namespace
