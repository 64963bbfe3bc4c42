// The game's toolbox: searches, target firing, move directions and yaws,
// angles, knock-back, aiming, automatic targets, hit locations and decals.
#include "game/game_fixture.h"

#include <cmath>
#include <set>

namespace {

using nvtest::GameTest;
using nvtest::Record;

// Builds bare entities in a level that holds little but the world, calls the game's shared helpers
// on them and compares results, recorded prints and counted uses. The fixture starts the game for
// each test and clears two globals, which CountUse fills when a helper fires an entity's use
// function. Immediate helpers are checked on return, while delayed uses and map relays need
// RunUntil to run frames before the count is read. Engine answers come from fake imports, and
// Record sets or shows what passes through them.
int      uses;
edict_s *last_activator;
// Keeps the third argument, so a test can tell which activator was passed along a chain of uses.
void     CountUse(edict_s *, edict_s *, edict_s *activator)
{
    uses++;
    last_activator = activator;
}

class UtilsTest : public GameTest {
protected:
    void SetUp() override
    {
        // Clears the recorder and writes the level messages, so it has to come before StartGame
        // brings the engine up.
        GameTest::SetUp();
        StartGame();
        uses = 0;
        last_activator = nullptr;
    }

    // The box is a 16-unit cube centred on the origin. The name is stored as the pointer given, so
    // it must outlive the entity, as the literals here do.
    edict_s *Thing(const char *targetname = nullptr, vec3_t origin = nullptr, int solid = SOLID_BBOX)
    {
        edict_s *e = G_Spawn();
        e->targetname = const_cast<char *>(targetname);
        e->solid = solid;
        VectorSet(e->box_min, -8, -8, -8);
        VectorSet(e->box_max, 8, 8, 8);
        if (origin)
            VectorCopy(origin, e->entstate.origin);
        return e;
    }
};

TEST_F(UtilsTest, NameSearchIgnoresCaseAndSkipsFreeSlots)
{
    edict_s *a = Thing("door_1");
    edict_s *gone = Thing("door_1");
    edict_s *b = Thing("door_1");
    // Frees the middle of three matches, so the search that goes on from a has to step over a free
    // slot to reach b.
    G_FreeEdict(gone);
    EXPECT_EQ(G_Find(nullptr, FOFS(targetname), "DOOR_1"), a);
    EXPECT_EQ(G_Find(a, FOFS(targetname), "door_1"), b);
    EXPECT_EQ(G_Find(b, FOFS(targetname), "door_1"), nullptr);
    EXPECT_EQ(G_Find(nullptr, FOFS(targetname), nullptr), nullptr);
    EXPECT_EQ(G_Find(nullptr, FOFS(classname), "worldspawn"), g_edicts);
}

TEST_F(UtilsTest, PickTargetChoosesAmongTheFirstEight)
{
    std::vector<edict_s *> named;
    for (int i = 0; i < 10; i++)
        named.push_back(Thing("spot"));
    std::set<edict_s *> picked;
    // With eight even choices, a given spot escapes all 400 picks with a chance of (7/8)^400,
    // about 6e-24, so the exact count of 8 does not hang on luck.
    for (int i = 0; i < 400; i++)
        picked.insert(G_PickTarget("spot"));
    EXPECT_EQ(picked.size(), 8u);
    EXPECT_EQ(picked.count(named[8]) + picked.count(named[9]), 0u);
    EXPECT_EQ(G_PickTarget("nothing"), nullptr);
    EXPECT_EQ(G_PickTarget(nullptr), nullptr);
}

TEST_F(UtilsTest, RadiusSearchesMeasureToTheBoxCentre)
{
    // The boxes are centred on their origins, so the distances are 100, 101 and 50: exactly the
    // radius still counts, one unit more does not.
    vec3_t   org = {0, 0, 0}, at100 = {100, 0, 0}, at101 = {0, 101, 0}, at50 = {0, 0, 50};
    edict_s *edge = Thing(nullptr, at100);
    Thing(nullptr, at101);
    edict_s *trigger = Thing(nullptr, at50, SOLID_TRIGGER);

    std::vector<edict_s *> found;
    // The last find is the next starting point and null ends the walk. The trigger is within reach
    // but is passed over.
    for (edict_s *e = nullptr; (e = findradius(e, org, 100)) != nullptr;)
        found.push_back(e);
    EXPECT_EQ(found, std::vector<edict_s *>{edge});

    found.clear();
    // The finds come in slot order, not by distance: edge at 100 comes before the trigger at 50.
    for (edict_s *e = nullptr; (e = oldfindradius(e, org, 100)) != nullptr;)
        found.push_back(e);
    EXPECT_EQ(found, (std::vector<edict_s *>{g_edicts, edge, trigger}));  // every solid slot, the world too
}

TEST_F(UtilsTest, MoveDirectionsAndYaws)
{
    // Yaws of -1 and -2 with the other angles zero are codes for straight up and straight down;
    // the other rows become forward vectors.
    struct {
        vec3_t angles, movedir;
    } cases[] = {
        {{0, -1, 0}, {0, 0, 1}},
        {{0, -2, 0}, {0, 0, -1}},
        {{0, 90, 0}, {0, 1, 0}},
        {{0, 0, 0}, {1, 0, 0}},
    };
    for (auto &c : cases) {
        vec3_t dir;
        G_SetMovedir(c.angles, dir);
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(dir[i], c.movedir[i], 1e-5f);
            // G_SetMovedir clears the angles it was given, so a caller that still needs them has
            // to keep a copy.
            EXPECT_EQ(c.angles[i], 0);
        }
    }

    // Yaws start at 0 and run up towards 360, so -y gives 270 rather than -90. A vector with no
    // horizontal part gives 0.
    struct {
        vec3_t v;
        float  yaw;
    } yaws[] = {{{0, -1, 0}, 270}, {{0, 0, 5}, 0}, {{1, 1, 0}, 45}, {{-1, 0, 0}, 180}};
    for (auto &y : yaws)
        EXPECT_NEAR(vectoyaw(y.v), y.yaw, 1e-4f);

    // Fractions are cut towards zero, 1.9 to 1 and -2.7 to -2, not rounded.
    vec3_t      v = {1.9f, -2.7f, 3};
    const char *first = vtos(v);
    EXPECT_STREQ(first, "(1 -2 3)");
    for (int i = 0; i < 7; i++)
        vtos(vec3_origin);
    EXPECT_STREQ(first, "(1 -2 3)");  // valid for the next seven calls
    // Values past an int's range are held at its ends and NaN becomes 0; a plain cast of them
    // would be undefined in C++.
    const vec3_t far = {1e30f, -1.26765e30f, NAN};
    EXPECT_STREQ(vtos(far), "(2147483647 -2147483648 0)") << "a script's vector past the integers";
}

TEST_F(UtilsTest, DelayedUseFiresThroughARelayThatIsThenFreed)
{
    edict_s *target = Thing("bell");
    target->use = G_CB(CountUse);
    edict_s *button = Thing();
    button->target = const_cast<char *>("bell");
    button->delay = 2;
    edict_s *player = &g_edicts[1];

    // Puts the clock at 10, so the delay of 2 falls due at 12. RunUntil allows a thousandth for
    // float rounding.
    RunUntil(10.0f);
    G_UseTargets(button, player);
    edict_s *relay = G_Find(nullptr, FOFS(classname), "DelayedUse");
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(uses, 0);

    RunUntil(11.9f);
    EXPECT_EQ(uses, 0);
    RunUntil(12.0f);
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(last_activator, player);
    // A freed slot stays in the entity array, so the old pointer can still be read.
    EXPECT_FALSE(relay->in_use);
}

// Relays of a map that fire each other in a ring used to recurse until the
// stack ran out; an entity already firing in the chain is skipped, and one
// reached twice by separate branches still fires twice.
TEST_F(UtilsTest, UsesThatComeBackAroundARingAreSkipped)
{
    auto relay = [](const char *name, const char *target) {
        return std::string("{\n\"classname\" \"trigger_relay\"\n\"targetname\" \"") + name + "\"\n\"target\" \"" +
               target + "\"\n}\n";
    };
    // In the first row start fires both entities named b: one names start, still firing, and is
    // cut; the other rings once. In the third the trigger fires both starts: the first skips
    // itself without a report and rings through the second, which then rings on its own turn,
    // making 2.
    const struct {
        const char *what;
        std::string relays;  // the bell answers to "bell"
        int         rings;
        bool        cut;  // a loop was reported
    } cases[] = {
        {"two relays naming each other", relay("start", "b") + relay("b", "start") + relay("b", "bell"), 1, true},
        {"a ring of three", relay("start", "b") + relay("b", "c") + relay("c", "start") + relay("c", "bell"), 1, true},
        {"a relay naming itself beside another", relay("start", "start") + relay("start", "bell"), 2, false},
        {"two branches to one relay", relay("start", "x") + relay("x", "y") + relay("x", "y") + relay("y", "bell"), 2,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SpawnEntities("testmap",
                      ("{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"trigger_always\"\n\"target\" "
                       "\"start\"\n}\n" +
                       c.relays)
                          .c_str(),
                      "", false);
        // Added after the map is spawned and before a frame runs, so the bell is there when the
        // trigger fires.
        edict_s *bell = Thing("bell");
        bell->use = G_CB(CountUse);
        uses = 0;
        nvtest::Capture cap;
        RunUntil(0.5f);  // the trigger fires at 0.2
        EXPECT_EQ(uses, c.rings);
        EXPECT_EQ(cap.Text().find("which is already firing its targets: skipped") != std::string::npos, c.cut)
            << cap.Text();
    }
}

TEST_F(UtilsTest, DoorsLeaveTheirPortalsAlone)
{
    edict_s *portal = Thing("exit");
    portal->classname = const_cast<char *>("func_areaportal");
    portal->use = G_CB(CountUse);
    edict_s *trigger = Thing("exit");
    trigger->use = G_CB(CountUse);
    edict_s *door = Thing();
    door->classname = const_cast<char *>("func_door");
    door->target = const_cast<char *>("exit");
    // A message holding a number goes out as a level message, while text_msg is printed as it
    // stands, after it.
    door->message = const_cast<char *>("12");
    door->text_msg = const_cast<char *>("It opens");

    G_UseTargets(door, &g_edicts[1]);
    EXPECT_EQ(uses, 1);  // the trigger only
    EXPECT_EQ(Record().centerprints, (std::vector<std::string>{"level 12", "It opens"}));

    // A creature gets no messages; a button uses the portal too.
    Record().centerprints.clear();
    edict_s *creature = Thing();
    creature->server_flags |= SVF_MONSTER;
    door->classname = const_cast<char *>("func_button");
    G_UseTargets(door, creature);
    // The count runs on from the door's 1; the button adds the portal and the trigger.
    EXPECT_EQ(uses, 3);
    EXPECT_TRUE(Record().centerprints.empty());
}

TEST_F(UtilsTest, AngleSums)
{
    // Results outside half a turn either side of zero are moved by one full turn: 3.2 becomes
    // about -3.083 and 7 about 0.717, while 2.8 stays.
    const float pi2 = static_cast<float>(2 * M_PI);
    EXPECT_NEAR(AddNormalizedAngles(3.0f, 0.2f), 3.2f - pi2, 1e-5f);
    EXPECT_NEAR(AddNormalizedAngles(-3.0f, -0.2f), -3.2f + pi2, 1e-5f);
    EXPECT_NEAR(AddNormalizedAngles(3.0f, -0.2f), 2.8f, 1e-5f);
    EXPECT_NEAR(NormalizeAngle(7.0f), 7.0f - pi2, 1e-5f);
    EXPECT_NEAR(NormalizeAngle(-4.0f), -4.0f + pi2, 1e-5f);
}

TEST_F(UtilsTest, KnockBackScalesWithMass)
{
    vec3_t dir = {1, 0, 0}, up = {0, 0, 1}, vel;
    // A mass of 0 gives a tiny push, 50 * 0.0001 = 0.005, not an infinity; a mass of 100 gives 50
    // * 10 = 500.
    CalculateKnockBack(dir, 50, 0, 0, vel);
    EXPECT_NEAR(vel[0], 50 * 0.0001f, 1e-7f);
    CalculateKnockBack(dir, 50, 0, 100, vel);
    EXPECT_FLOAT_EQ(vel[0], 500);
    CalculateKnockBack(up, 50, KNOCKBACK_HEAVY, 100, vel);
    EXPECT_FLOAT_EQ(vel[2], 1250);
}

TEST_F(UtilsTest, AimAtSkillZeroIsSteady)
{
    vec3_t   at = {100, 0, 0}, from = {0, 0, 0};
    edict_s *enemy = Thing(nullptr, at);
    VectorSet(enemy->box_max, 16, 16, 32);
    struct {
        const char *skill;
        bool        steady;
    } cases[] = {{"0", true}, {"1", false}};
    for (auto c : cases) {
        Cvar_ForceSet("skill", c.skill);
        std::set<std::vector<float>> aims;
        // The enemy stands still, so one distinct aim in twenty means no spread and more mean a
        // random one. The speed stays 500 at both skills.
        for (int i = 0; i < 20; i++) {
            vec3_t out;
            GetAimVelocity(enemy, from, 500, vec3_origin, out);
            EXPECT_NEAR(VectorLength(out), 500, 0.01f);
            aims.insert({out[0], out[1], out[2]});
        }
        EXPECT_EQ(aims.size() == 1, c.steady) << "skill " << c.skill;
    }
    vec3_t out, angles = {0, 90, 0};
    // With no enemy the angles decide: yaw 90 points along +y, so the whole speed of 10 lands in
    // out[1].
    GetAimVelocity(nullptr, from, 10, angles, out);
    EXPECT_NEAR(out[1], 10, 1e-4f);
}

TEST_F(UtilsTest, AutomaticTargetsByGameMode)
{
    edict_s *shooter = Thing();
    edict_s *creature = Thing();
    creature->health = 10;
    creature->server_flags = SVF_MONSTER;
    edict_s *player = &g_edicts[1];
    G_InitEdict(player);
    player->client = game.clients;
    player->solid = SOLID_BBOX;
    player->health = 100;
    edict_s *barrel = Thing();
    barrel->health = 10;

    // Creatures are targets outside deathmatch, players in deathmatch or in coop with dmflags
    // 4096. The barrel has health but is neither, so no row accepts it.
    struct {
        const char *deathmatch, *coop, *dmflags;
        bool        creature, player, barrel;
    } cases[] = {
        {"0", "0", "0", true, false, false},
        {"0", "1", "4096", true, true, false},
        {"0", "1", "0", true, false, false},
        {"1", "0", "0", false, true, false},
    };
    for (auto c : cases) {
        Cvar_ForceSet("deathmatch", c.deathmatch);
        Cvar_ForceSet("coop", c.coop);
        Cvar_ForceSet("dmflags", c.dmflags);
        EXPECT_EQ(ok_to_autotarget(shooter, creature), c.creature) << c.deathmatch << c.coop << c.dmflags;
        EXPECT_EQ(ok_to_autotarget(shooter, player), c.player) << c.deathmatch << c.coop << c.dmflags;
        EXPECT_EQ(ok_to_autotarget(shooter, barrel), c.barrel);
    }
    // The last row left deathmatch on, where a creature is refused anyway; with it off, the two
    // refusals below show their own causes.
    Cvar_ForceSet("deathmatch", "0");
    creature->server_flags |= SVF_NO_AUTOTARGET;
    EXPECT_FALSE(ok_to_autotarget(shooter, creature));
    // Drops the no-autotarget flag again, so that ownership alone refuses the creature.
    creature->server_flags = SVF_MONSTER;
    shooter->owner = creature;
    EXPECT_FALSE(ok_to_autotarget(shooter, creature));
}

TEST_F(UtilsTest, ATargetStraightAheadIsFoundWhateverTheYaw)
{
    edict_s *finder = Thing();
    edict_s *creature = Thing();
    creature->health = 10;
    creature->server_flags = SVF_MONSTER;
    // Goes through two full turns, -180 to 495, to try yaws outside 0 to 360 too. The fake trace
    // hits nothing and the fake inPVS says yes, which leaves direction and distance to decide: 200
    // units is inside 512 and beyond 150.
    for (float yaw = -180; yaw < 540; yaw += 45) {
        vec3_t angles = {0, yaw, 0};
        vec3_t ahead;
        AngleVectors(angles, ahead, nullptr, nullptr);
        VectorScale(ahead, 200, creature->entstate.origin);
        EXPECT_EQ(FindNearestVisibleActorInFrustum(finder, angles, 0, 512, 0.5f, 0.5f, 0, nullptr, nullptr, nullptr),
                  creature)
            << "yaw " << yaw;
        // Behind the finder, and beyond the reach, it is not.
        vec3_t back = {angles[0], angles[1] + 180, 0};
        EXPECT_EQ(FindNearestVisibleActorInFrustum(finder, back, 0, 512, 0.5f, 0.5f, 0, nullptr, nullptr, nullptr),
                  nullptr);
        EXPECT_EQ(FindNearestVisibleActorInFrustum(finder, angles, 0, 150, 0.5f, 0.5f, 0, nullptr, nullptr, nullptr),
                  nullptr);
    }
}

TEST_F(UtilsTest, HitLocations)
{
    edict_s *target = Thing();
    VectorSet(target->box_min, -16, -16, -24);
    VectorSet(target->box_max, 16, 16, 32);
    // The fake linkentity only counts its calls, so the absolute box is worked out by hand.
    VectorAdd(target->entstate.origin, target->box_min, target->abs_min);
    VectorAdd(target->entstate.origin, target->box_max, target->abs_max);
    edict_s *shot = Thing();
    vec3_t   down = {0, 0, -1};

    vec3_t above = {0, 0, 100};
    EXPECT_EQ(MG_GetHitLocation(target, shot, above, down), hl_Head);

    // Low in the middle: a coin toss between the lower left and upper right leg.
    vec3_t        low = {0, 0, -22};
    vec3_t        level_dir = {1, 0, 0};
    std::set<int> seen;
    for (int i = 0; i < 50; i++)
        seen.insert(MG_GetHitLocation(target, shot, low, level_dir));
    EXPECT_EQ(seen, (std::set<int>{hl_LegLowerLeft, hl_LegUpperRight}));

    // From behind at chest height (the target faces along x).
    vec3_t behind = {-100, 0, 15};
    // Height 15 is 39 of the box's 56 units up, about 70 percent. The shot travels the way the
    // target faces, so it meets the back; the reversed one meets the front.
    EXPECT_EQ(MG_GetHitLocation(target, shot, behind, level_dir), hl_TorsoBack);
    vec3_t ahead = {100, 0, 15}, back_dir = {-1, 0, 0};
    EXPECT_EQ(MG_GetHitLocation(target, shot, ahead, back_dir), hl_TorsoFront);
}

TEST_F(UtilsTest, DecalsGoOnlyOnTheWorld)
{
    surface_s wall{}, sky{};
    sky.flags = SURF_SKY;
    vec3_t   normal = {0, 0, 1}, out = {0, 0, 0}, p = {0, 0, 0};
    edict_s *door = Thing();

    // The one accepted call, which writes to out the point moved one unit along the normal. Each
    // refusal below changes one condition and passes no out point.
    EXPECT_TRUE(IsDecalApplicable(nullptr, g_edicts, p, &wall, normal, out));
    EXPECT_FLOAT_EQ(out[2], 1);
    EXPECT_FALSE(IsDecalApplicable(nullptr, door, p, &wall, normal, nullptr));
    EXPECT_FALSE(IsDecalApplicable(nullptr, g_edicts, p, &sky, normal, nullptr));
    EXPECT_FALSE(IsDecalApplicable(nullptr, g_edicts, p, nullptr, normal, nullptr));
    EXPECT_FALSE(IsDecalApplicable(nullptr, g_edicts, p, &wall, vec3_origin, nullptr));
    Record().point_contents = CONTENTS_WATER;
    EXPECT_FALSE(IsDecalApplicable(nullptr, g_edicts, p, &wall, normal, nullptr));
    // Takes the water away, so that deathmatch alone causes the last refusal.
    Record().point_contents = 0;
    Cvar_ForceSet("deathmatch", "1");
    EXPECT_FALSE(IsDecalApplicable(nullptr, g_edicts, p, &wall, normal, nullptr));
}

}  // namespace
