// The creature framework's rules on their own, against the test game's
// recording imports: turning, health scaling, range bands, the alert list,
// the move registry, melee hits, the frame driver's end test, death, and
// receivers that must not read what a sender did not pack.
#include "game/game_fixture.h"
#include "game/monster/m_character.h"
#include "qcommon/fx_ids.h"
#include "support/test_creature.h"
#include <climits>

#include <array>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <span>
#include <vector>

namespace {

namespace tc = nvtest::creature;

// Checks the creature framework by setting an entity's fields by hand, calling one framework
// function and comparing the fields, queued messages or effects it leaves. The fixture starts a
// game for each test and swaps engine imports for stubs; a test that must see or steer a trace,
// sound or effect puts its own lambda or function over the stub. Those hooks are plain function
// pointers, so what they record lives in static locals or namespace-level variables. Most tests
// walk a table of cases and set the starting fields again for each row, because the calls change
// them. Class receivers live in the global classStatics, which some tests save and put back.
class MonsterCoreTest : public nvtest::GameTest {
protected:
    void SetUp() override
    {
        // The stubs go in after the base set-up and the start of the game, so they are the ones in
        // force when the test body spawns its creatures. Every model and sound name gets index 1,
        // so no result hangs on which files exist.
        GameTest::SetUp();
        StartGame(Args());
        gi.modelindex = [](const char *) { return 1; };
        gi.soundindex = [](const char *) { return 1; };
        // Sounds and effect removals are swallowed here. A test that has to see what was played
        // puts its own function over gi.sound once this set-up is done.
        gi.sound = [](edict_s *, chan_t, int, float, float, float) {};
        gi.RemoveEffects = [](edict_s *, int) {};
    }

    // SetUp calls this through the finished object, so a derived fixture's override is the one
    // used. That is how LifeMeterTest gets four client slots before the game starts, which could
    // not be arranged from a test body.
    virtual std::vector<std::string> Args() { return {}; }

    // Puts a creature at height 24, so tests that place an enemy or a shot level with it use 24 as
    // well. The result is null when deathmatch is on, which one test below relies on; the others
    // use it unchecked because deathmatch is off for them.
    edict_s *Creature(float x = 0, float y = 0)
    {
        const vec3_t at = {x, y, 24};
        return tc::Spawn(at, 0);
    }
};

// The turn is taken round the circle the short way and then cut to the speed. From 270 toward 80
// the plain difference is -190, which is +170 the short way; a speed of 45 cuts that to 45 and the
// creature ends at 315. From -10 toward 10 the speed of 30 is more than the 20 needed, so it stops
// on the ideal instead of passing it.
TEST_F(MonsterCoreTest, TheYawTurnsTheShortWayAndNoFasterThanItsSpeed)
{
    struct Case {
        float from, ideal, speed, to, move;
    } cases[] = {
        {350, 10, 20, 10, 20}, {10, 350, 20, 350, -20}, {0, 90, 20, 20, 20},
        {90, 90, 20, 90, 0},   {-10, 10, 30, 10, 20},   {270, 80, 45, 315, 45},
    };
    edict_s *e = G_Spawn();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " toward " << c.ideal);
        // All three fields are written for each case because M_ChangeYaw moves the entity's own
        // yaw, and the next case must not start from where the last one ended.
        e->entstate.angles[YAW] = c.from;
        e->ideal_yaw = c.ideal;
        e->yaw_speed = c.speed;
        EXPECT_NEAR(M_ChangeYaw(e), c.move, 0.01f);  // angles are kept in 16-bit steps
        EXPECT_NEAR(e->entstate.angles[YAW], c.to, 0.01f);
    }
}

// One walk step changes a flier's height by 8 at most. A thing's own height is aimed for, so from
// 4 above the step is just the 4 that are left. Over a client the flier wants to hang higher: 35
// above is left alone, while 20 above is too low and it climbs 8, where the same 20 over a thing
// makes it sink 8.
TEST_F(MonsterCoreTest, AFlierKeepsItsHeightTowardItsGoalAStepAtATime)
{
    struct Case {
        const char *what;
        bool        client;
        float       above;  // own height over the goal's
        float       change;
    } cases[] = {
        {"a client far below", true, 100, -8},    {"a client a little below", true, 35, 0},
        {"a client just below", true, 20, 8},     {"a thing below", false, 20, -8},
        {"a thing a little below", false, 4, -4}, {"a thing above", false, -20, 8},
    };
    edict_s *f = Creature(), *goal = G_Spawn();
    f->entity_flags |= FL_FLY;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // The client pointer is what makes the goal count as a client; the entity is otherwise the
        // same in each case, so it has to be cleared again for the things.
        goal->client = k.client ? &game.clients[0] : nullptr;
        VectorSet(goal->entstate.origin, 200, 0, 100);
        VectorSet(f->entstate.origin, 0, 0, 100 + k.above);
        f->enemy = f->goalentity = goal;
        // The step must be granted, since a refused move would leave nothing to compare. At yaw 0
        // a walk of 10 goes along x, which is why the x origin ends at 10 whatever happens to the
        // height.
        ASSERT_TRUE(M_walkmove(f, 0, 10));
        EXPECT_FLOAT_EQ(f->entstate.origin[2], 100 + k.above + k.change);
        EXPECT_FLOAT_EQ(f->entstate.origin[0], 10);
    }
}

// The expected numbers fit half as much again at skill 2, double at skill 3, and a quarter more
// for each client slot after the first. So 100 at skill 2 with four slots is 150 times 1.75, or
// 262.5, cut to 262. Skill 0 takes nothing away: 100 with two slots is 125. Growth that leaves the
// range of int stops at its end, as 2000000000 at skill 2 would be three thousand million.
TEST_F(MonsterCoreTest, HealthGrowsWithSkillAndClientSlots)
{
    struct Case {
        int health, skill, slots, expected;
    } cases[] = {{100, 2, 4, 262},           {100, 1, 1, 100},         {40, 3, 1, 80},
                 {100, 0, 2, 125},           {INT_MAX, 3, 4, INT_MAX}, {INT_MIN, 3, 4, INT_MIN},
                 {2000000000, 2, 1, INT_MAX}};  // a map's health near the ends of the range
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.health << " at skill " << c.skill << " with " << c.slots);
        // Skill goes in through its cvar, but the slot count is written straight to
        // game.max_clients, which is where the function under test finds it.
        Cvar_ForceSet("skill", std::to_string(c.skill).c_str());
        game.max_clients = c.slots;
        EXPECT_EQ(MonsterHealth(c.health), c.expected);
    }
}

// A map health of zero means the map named none, and the kind's base is used. A value from the
// map, even a negative one, wins over the base. Either way the number goes through the same
// growth: 40 at skill 3 becomes 80.
TEST_F(MonsterCoreTest, ACreatureStartsWithTheMapsHealthOrItsKindsGrownAndFull)
{
    struct Case {
        const char *what;
        int         map_health, base, skill, slots, expected;
    } cases[] = {
        {"none on the map: the kind's", 0, 75, 1, 1, 75},
        {"the kind's, grown", 0, 100, 2, 4, 262},
        {"the map's over the kind's", 40, 75, 3, 1, 80},
        {"a negative one from the map is kept", -10, 75, 1, 1, -10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Cvar_ForceSet("skill", std::to_string(c.skill).c_str());
        game.max_clients = c.slots;
        edict_s *e = G_Spawn();
        e->health = c.map_health;
        // The maximum starts at 1, a value no case expects, so the check below fails if
        // M_StartHealth fills in health alone.
        e->health_max = 1;
        M_StartHealth(e, c.base);
        EXPECT_EQ(e->health, c.expected);
        EXPECT_EQ(e->health_max, c.expected);
        G_FreeEdict(e);
    }
}

// A kind's own map flag for wandering becomes the framework's; the other
// flags stay as the map set them.
TEST_F(MonsterCoreTest, AKindsMapFlagForWanderingBecomesTheFrameworksWanderFlag)
{
    // The kind's wander bit is handed to M_TakeMapWander as a mask, so each kind may use a bit of
    // its own. The first case also shows that the bit is taken out again: 0x4 goes in and the
    // framework's flag alone comes out.
    constexpr unsigned MAP_WANDER = 0x4, OTHER = 0x1;
    struct Case {
        const char *what;
        unsigned    spawnflags, expected;
    } cases[] = {
        {"the kind's flag", MAP_WANDER, MSF_WANDER},
        {"beside another", MAP_WANDER | OTHER, MSF_WANDER | OTHER},
        {"without it nothing changes", OTHER, OTHER},
        {"the framework's flag already set is kept", MSF_WANDER, MSF_WANDER},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edict_s *e = G_Spawn();
        e->spawnflags = c.spawnflags;
        M_TakeMapWander(e, MAP_WANDER);
        EXPECT_EQ(e->spawnflags, c.expected);
        G_FreeEdict(e);
    }
}

// The distance is handed in, not measured, so neither entity has to move between cases. The rows
// sit close to the edges: 999 is still the middle band and 1000 is far. Eating pulls the bands in,
// so that 50 drops from melee to near and 350 is already far.
TEST_F(MonsterCoreTest, RangeBandsAreShorterWhileEating)
{
    edict_s *c = Creature(), *other = G_Spawn();
    VectorSet(other->box_max, 16, 16, 16);
    struct Case {
        float distance;
        bool  eating;
        int   band;
    } cases[] = {
        {50, false, RANGE_MELEE}, {70, false, RANGE_NEAR},  {499, false, RANGE_NEAR},
        {999, false, RANGE_MID},  {1000, false, RANGE_FAR}, {40, true, RANGE_MELEE},
        {50, true, RANGE_NEAR},   {200, true, RANGE_MID},   {350, true, RANGE_FAR},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.distance << (k.eating ? " eating" : ""));
        // Writing the whole flag word, not just one bit, makes sure the eating flag of an earlier
        // row does not reach a later one.
        c->monsterinfo.aiflags = k.eating ? AIF_EATING : 0;
        EXPECT_EQ(categorize_range(c, other, k.distance), k.band);
    }
}

// Each alert carries its loop number as its x origin, which lets the test tell the alerts apart.
// One more than the table holds is raised, so alert 0 is pushed out, the head (the oldest) is then
// number 1 and the tail (the newest) is number MAX_ALERT_ENTS.
TEST_F(MonsterCoreTest, AFullAlertTableGivesUpItsOldestAndDeathmatchKeepsNone)
{
    edict_s *src = G_Spawn();
    for (int i = 0; i < MAX_ALERT_ENTS + 1; i++) {
        src->entstate.origin[0] = static_cast<float>(i);
        AlertMonsters(src, src, 5, true);
    }
    EXPECT_EQ(level.alert_count, MAX_ALERT_ENTS);
    EXPECT_FLOAT_EQ(level.alert_head->origin[0], 1) << "the first alert went";
    EXPECT_FLOAT_EQ(level.alert_tail->origin[0], MAX_ALERT_ENTS);

    // Taking one out of the middle keeps every older alert reachable from
    // the newest.
    alertent_s *middle = level.alert_tail->prev_alert->prev_alert;
    // This is the third newest alert, with neighbours on both sides. Taking it out has to join
    // those neighbours, or the walk back from the tail would stop short or pass through an entry
    // that is no longer in use.
    alert_timed_out(middle);
    int reachable = 0;
    for (alertent_s *a = level.alert_tail; a; a = a->prev_alert)
        reachable++;
    EXPECT_EQ(reachable, MAX_ALERT_ENTS - 1);
    EXPECT_EQ(level.alert_count, MAX_ALERT_ENTS - 1);

    // The table has a free place at this moment, so an unchanged count shows that deathmatch
    // itself turns the alert away and not a lack of room.
    Cvar_ForceSet("deathmatch", "1");
    AlertMonsters(src, src, 5, true);
    EXPECT_EQ(level.alert_count, MAX_ALERT_ENTS - 1);
}

// The noise is 50 units from the creature, inside its wake-up distance of 100, so distance does
// not stand in the way of an answer in any of the steps.
TEST_F(MonsterCoreTest, ACreatureAnswersAnAlertOnceAndOneWithAnEnemyLeavesExpiredAlerts)
{
    edict_s *c = Creature();
    edict_s *noise = G_Spawn();
    VectorSet(noise->entstate.origin, 50, 0, 24);
    noise->seen_light = 0;  // dark: only a lit alert is answered
    c->monsterinfo.wakeup_distance = 100;

    AlertMonsters(noise, noise, 5, true);
    EXPECT_TRUE(Alerted(c));
    EXPECT_EQ(c->enemy, noise);
    // The enemy and the alert time are both cleared so that neither can be the reason for the
    // refusal that follows. What is left is the creature's memory of the alert it has already
    // answered.
    c->enemy = nullptr;
    c->monsterinfo.alert_time = 0;
    EXPECT_FALSE(Alerted(c)) << "the same alert twice";

    // An expired alert stays until a creature without an enemy comes upon it.
    level.time += 10;
    // Ten seconds are more than the five the alert was raised for. With an enemy the creature
    // leaves the table alone and the count stays 1. Without one it comes upon the expired alert,
    // takes it out and still reports that it was not alerted.
    c->enemy = noise;
    EXPECT_FALSE(Alerted(c));
    EXPECT_EQ(level.alert_count, 1);
    c->enemy = nullptr;
    EXPECT_FALSE(Alerted(c));
    EXPECT_EQ(level.alert_count, 0);
}

// The registry works in both directions, move to name and name to move. An unknown name and a null
// move both give null, so a caller has to be ready for that.
TEST_F(MonsterCoreTest, MovesAreFoundAgainByTheirNames)
{
    Creature();  // registers the test creature's moves
    EXPECT_STREQ(M_MoveName(&tc::move_run), "testcreature_move_run");
    EXPECT_EQ(M_MoveByName("testcreature_move_death"), &tc::move_death);
    EXPECT_EQ(M_MoveByName("no_such_move"), nullptr);
    EXPECT_EQ(M_MoveName(nullptr), nullptr);

    // A second move under a taken name is refused: loading must find the first.
    static const animmove_s other = {1, tc::frames_stand, nullptr};
    // The clash reuses a name but points at a different move. Afterwards the name still leads to
    // the first move, and the refused one has no name at all, so it is not half registered.
    const MoveName          clash[] = {{"testcreature_move_run", &other}};
    M_RegisterMoves(clash);
    EXPECT_EQ(M_MoveByName("testcreature_move_run"), &tc::move_run);
    EXPECT_EQ(M_MoveName(&other), nullptr);
}

namespace statics {
// The bodies are empty because the receivers are only compared by address and are not called.
// Three separate functions are needed so that each slot shows which row filled it.
void Before(edict_s *, qmessage_s *) {}
void Stand(edict_s *, qmessage_s *) {}
void Run(edict_s *, qmessage_s *) {}
}  // namespace statics

// The receivers stand in a table indexed by message, and the rows are applied from first to last.
// With two rows for GMSG_STAND, Stand is written first and Run replaces it. A null in a row is a
// real value that clears the slot, while a slot no row mentions keeps what it had.
TEST_F(MonsterCoreTest, AKindsStaticsTakeEachListedReceiverByItsMessageAndItsResources)
{
    using statics::Before;
    using statics::Run;
    using statics::Stand;
    struct Case {
        const char                *what;
        int                        class_id;
        std::vector<msgreceiver_s> rows;
        msghandler_t               stand, run, pain;  // after, where every one was Before
        bool                       resources;
    };
    const Case cases[] = {
        {"each row by its message", tc::CID_TEST, {{GMSG_STAND, Stand}, {GMSG_RUN, Run}}, Stand, Run, Before, true},
        {"two rows for one message, the later",
         tc::CID_TEST,
         {{GMSG_STAND, Stand}, {GMSG_STAND, Run}},
         Run,
         Before,
         Before,
         true},
        {"a row may clear a receiver", tc::CID_TEST, {{GMSG_PAIN, nullptr}}, Before, Before, nullptr, true},
        {"messages out of range passed over",
         tc::CID_TEST,
         {{-1, Stand}, {NUM_MESSAGES, Stand}},
         Before,
         Before,
         Before,
         true},
        {"a class out of range", NUM_CLASSIDS, {{GMSG_STAND, Stand}}, Before, Before, Before, false},
    };
    // The whole row of the test class is copied and put back at the end. It is global, and
    // creatures of later tests would otherwise run with the receivers left by the last case.
    const classstatics_s kept = classStatics[tc::CID_TEST];
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // This points at the test class's row even in the case whose class id is off the table.
        // There it shows that the call did not fall back on some valid row and write to that.
        msghandler_t *r = classStatics[tc::CID_TEST].msgReceivers;
        r[GMSG_STAND] = r[GMSG_RUN] = r[GMSG_PAIN] = Before;
        // Clearing the resources first gives the comparison below a meaning in the refused case as
        // well: the call returns null and the row must still hold null.
        classStatics[tc::CID_TEST].resInfo = nullptr;
        classresource_s *res = M_ClassStatics(c.class_id, c.rows, tc::files);
        EXPECT_EQ(r[GMSG_STAND], c.stand);
        EXPECT_EQ(r[GMSG_RUN], c.run);
        EXPECT_EQ(r[GMSG_PAIN], c.pain);
        EXPECT_EQ(res != nullptr, c.resources);
        EXPECT_EQ(classStatics[tc::CID_TEST].resInfo, res);
        if (res) {
            EXPECT_EQ(res->numAnims, tc::NUM_ANIMS);
            EXPECT_EQ(res->animations[tc::ANIM_RUN], &tc::move_run);
        }
    }
    classStatics[tc::CID_TEST] = kept;
}

// The caller learns three things from one pointer: null is a miss, the attacker itself is a wall,
// and another entity is the victim. A caller that hurts whatever comes back must therefore compare
// it with the attacker first.
TEST_F(MonsterCoreTest, AMeleeStrikeAtAWallHitsTheAttackerItself)
{
    edict_s *c = Creature(), *victim = G_Spawn();
    victim->takedamage = 1;
    struct Case {
        const char *what;
        edict_s    *traced;
        edict_s    *expected;
    } cases[] = {{"nothing in reach", nullptr, nullptr}, {"a wall", g_edicts, c}, {"a victim", victim, victim}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // The recording engine answers the next trace with this entity. g_edicts, the first
        // entity, is the world, so that case is a blow that meets solid geometry.
        nvtest::Record().trace_hit = k.traced;
        trace_s tr;
        EXPECT_EQ(M_CheckMeleeHit(c, 40, &tr), k.expected);
    }
}

// The count chooses the axis and the direction: 1 and 2 turn the pitch forward and back, 3 and 4
// do the same for the roll. Results are kept within a full circle, so a pitch of 10 less 90 reads
// as 280 and a roll of 30 less 90 as 300. Counts 0 and 5, just outside that range, change nothing.
TEST_F(MonsterCoreTest, AHeldVictimTurnsAQuarterByItsCountAndOnlyThen)
{
    struct Case {
        int   count;
        float pitch, roll;
    } cases[] = {{0, 10, 30}, {1, 100, 30}, {2, 280, 30}, {3, 10, 120}, {4, 10, 300}, {5, 10, 30}};
    edict_s *victim = G_Spawn();
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "count " << k.count);
        victim->count = k.count;
        VectorSet(victim->entstate.angles, 10, 20, 30);
        M_TwistHeld(victim);
        EXPECT_NEAR(victim->entstate.angles[PITCH], k.pitch, 0.01f);  // angles are kept in 16-bit steps
        EXPECT_FLOAT_EQ(victim->entstate.angles[YAW], 20);
        EXPECT_NEAR(victim->entstate.angles[ROLL], k.roll, 0.01f);
    }
}

// The sideways speed the victim had is dropped, not added to: 40 and -30 both end at zero, beside
// a rise of 500. Of its flags only FL_FLY is taken away, which is why a second flag is set here to
// be found again afterwards.
TEST_F(MonsterCoreTest, ATossedVictimFliesStraightUpSpinningAndNoLongerFlies)
{
    edict_s *victim = G_Spawn();
    victim->entity_flags = FL_FLY | FL_AMPHIBIAN;
    victim->movetype = PHYSICSTYPE_FLY;
    VectorSet(victim->velocity, 40, -30, 0);
    M_TossHeld(victim);
    EXPECT_EQ(victim->entity_flags, FL_AMPHIBIAN);
    EXPECT_EQ(victim->movetype, PHYSICSTYPE_FLY) << "its physics stay as the hold left them";
    EXPECT_FLOAT_EQ(victim->velocity[0], 0);
    EXPECT_FLOAT_EQ(victim->velocity[1], 0);
    EXPECT_FLOAT_EQ(victim->velocity[2], 500);
    // The spin is held to a range and not to fixed numbers. Each axis may turn up to 300 either
    // way, and the length check below rules out a victim that does not spin at all.
    for (float spin : victim->angle_velocity) {
        EXPECT_LE(std::fabs(spin), 300);
    }
    EXPECT_GT(VectorLength(victim->angle_velocity), 0);
}

// The lift is added to the upward speed, so 10 and 150 make 160. Only with ground under it does
// the creature also get 100 backward: facing east, 5 becomes -95, and facing north the push shows
// on y. A lift of 0 is still a lunge. A lift of -1 marks the last frame, where the velocity is
// left alone and the count falls to 0.
TEST_F(MonsterCoreTest, ACatchLungesUpAndBackOffTheGroundAndItsLastFrameClearsTheStrike)
{
    struct Case {
        const char *what;
        float       lift, yaw;
        bool        ground;
        vec3_t      velocity;
        int         count;
    } cases[] = {
        {"a lunge in the air", 150, 0, false, {5, 0, 160}, 1},
        {"a lunge off the ground facing east", 150, 0, true, {-95, 0, 160}, 1},
        {"a lunge off the ground facing north", 0, 90, true, {5, -100, 10}, 1},
        {"the last frame", -1, 0, true, {5, 0, 10}, 0},
    };
    edict_s *c = Creature();
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        VectorSet(c->velocity, 5, 0, 10);
        VectorSet(c->entstate.angles, 0, k.yaw, 0);
        c->groundentity = k.ground ? g_edicts : nullptr;
        c->count = 1;
        M_GoreLunge(c, k.lift);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(c->velocity[i], k.velocity[i], 0.001f) << "axis " << i;
        EXPECT_EQ(c->count, k.count);
    }
}

TEST_F(MonsterCoreTest, AClassSoundPlaysOnlyASlotThatNamesASoundOfLoadedResources)
{
    struct played_s {
        edict_s *ent;
        chan_t   channel;
        int      index;
        float    volume, attenuation;
    };
    // The list is static so that the lambda can reach it without capturing anything; a lambda that
    // captures cannot be turned into the plain function pointer that gi.sound holds.
    static std::vector<played_s> played;
    gi.sound = [](edict_s *ent, chan_t channel, int index, float volume, float attenuation, float) {
        played.push_back({ent, channel, index, volume, attenuation});
    };
    // The middle slot holds 0, the index that stands for no sound, and the count given below is 3.
    // Slots -1 and 3 are thus the nearest ones outside the array, and the call has to refuse them
    // before it reads.
    int                   sounds[] = {7, 0, 9};
    const classresource_s res{0, nullptr, 0, 3, sounds};
    struct Case {
        const char            *what;
        const classresource_s *res;
        int                    slot, index;  // index 0: nothing plays
    } cases[] = {
        {"a named slot", &res, 2, 9},          {"the first slot", &res, 0, 7},
        {"a slot naming no file", &res, 1, 0}, {"a slot before the first", &res, -1, 0},
        {"a slot past the last", &res, 3, 0},  {"resources not set up", nullptr, 0, 0},
    };
    edict_s *e = G_Spawn();
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        played.clear();
        M_ClassSound(e, k.res, k.slot, CHAN_WEAPON, 0.5f, ATTN_IDLE);
        // A case that expects silence ends here. The others must have played exactly one sound,
        // and that is asserted before the first entry is read, since reading an empty list would
        // be undefined.
        if (!k.index) {
            EXPECT_TRUE(played.empty());
            continue;
        }
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].ent, e);
        EXPECT_EQ(played[0].channel, CHAN_WEAPON);
        EXPECT_EQ(played[0].index, k.index);
        EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
        EXPECT_FLOAT_EQ(played[0].attenuation, ATTN_IDLE);
    }
}

TEST_F(MonsterCoreTest, AOneFrameMovePlaysItsFrameThenEndsOnTheNextThink)
{
    static int               ends;
    static const animframe_s one[] = {{7, nullptr, 0, 0, 0, nullptr, 0, nullptr}};
    static const animmove_s  move = {1, one, [](edict_s *) { ends++; }};
    // The animation table, the move and its row are static because classStatics goes on holding a
    // pointer to the resources after this function returns.
    static const animmove_s *anims[] = {&move, &move};
    static classresource_s   res = {2, anims, 0, 0, nullptr};
    edict_s                 *e = G_Spawn();
    e->class_id = tc::CID_TEST;
    classStatics[tc::CID_TEST].resInfo = &res;
    e->anim_id = -1;
    // SetAnim finds the move through the class id and the resources set just above, so those lines
    // must come first. The first think then shows frame 7 without the end, and the second think,
    // with no frame left to go to, runs it.
    SetAnim(e, 1);
    ends = 0;
    M_MoveFrame(e);
    EXPECT_EQ(e->entstate.frame, 7);
    EXPECT_EQ(ends, 0) << "a move entered through SetAnim plays its first frame without the end test";
    M_MoveFrame(e);
    EXPECT_EQ(ends, 1);
}

// A run plays its model frames in order, each with the first row's action,
// value, move function and deed.
TEST_F(MonsterCoreTest, AFrameRunPlaysItsFramesInOrderEachWithTheFirstRowsDeeds)
{
    // The counters are static so that the lambdas, which must convert to plain function pointers,
    // can write to them.
    static float            travelled;
    static int              deeds, ends;
    constexpr frameaction_t walk = [](edict_s *, float dist) { travelled += dist; };
    constexpr framemove_t   lean = [](edict_s *, float a, float b, float c) { travelled += a + b + c; };
    constexpr think_t       deed = [](edict_s *) { deeds++; };
    // The run repeats one row three times, and only the frame number changes from 40 to 42. Each
    // row adds 10 through its action and 1, 2 and 3 through its move function, 16 a frame and 48
    // in all, small whole numbers that a float holds exactly.
    static constexpr auto   run = FrameRun<3>(FM(40, lean, 1, 2, 3, walk, 10, deed));
    static const animmove_s move = Move(run, [](edict_s *) { ends++; });
    static_assert(run.size() == 3);

    edict_s *e = G_Spawn();
    // The move is entered by hand and not through SetAnim. Frame index 0 is asked for with
    // nextframeindex, so the first think shows frame 40 and does not step past it.
    e->monsterinfo.currentmove = &move;
    e->monsterinfo.currframeindex = 0;
    e->monsterinfo.nextframeindex = 0;
    travelled = 0;
    deeds = ends = 0;
    for (int frame : {40, 41, 42}) {
        M_MoveFrame(e);
        EXPECT_EQ(e->entstate.frame, frame);
    }
    EXPECT_EQ(travelled, 3 * (10 + 1 + 2 + 3));
    EXPECT_EQ(deeds, 3);
    EXPECT_EQ(ends, 1) << "the end runs on entering the last frame";
}

// The model frames a move's rows show, pieces joined in order and runs
// stepped either way.
TEST(FrameRows, RunsStepTheirFramesAndPiecesJoinInOrder)
{
    struct Case {
        const char                  *what;
        std::vector<int>             frames;
        std::span<const animframe_s> rows;
    };
    // The arrays are static because the cases hold spans, which point at the rows without owning
    // them. The second argument of FrameRun is the step from one frame to the next, 1 when left
    // out: 62 with a step of 2 gives 62, 64, 66 and 68, a step of -1 counts down, and 0 holds one
    // frame.
    static constexpr animframe_s two[] = {F(30), F(31)};
    static constexpr auto        up = FrameRun<3>(F(10));
    static constexpr auto        down = FrameRun<2>(F(9), -1);
    static constexpr auto        every_other = FrameRun<4>(F(62), 2);
    static constexpr auto        joined = Frames(F(5), FrameRun<3>(F(10)), FrameRun<2>(F(9), -1), F(1));
    static constexpr auto        joined_plain = Frames(two, F(1));
    static constexpr auto        held = FrameRun<3>(F(7), 0);
    // FramesFrom numbers the rows again from the frame it is given, so 30 and 31 become 50 and 51.
    static constexpr auto        moved = FramesFrom(two, 50);
    const Case                   cases[] = {
                          {"a plain run", {10, 11, 12}, up},
                          {"a backward run", {9, 8}, down},
                          {"every other frame", {62, 64, 66, 68}, every_other},
                          {"rows and runs joined", {5, 10, 11, 12, 9, 8, 1}, joined},
                          {"a plain array joined", {30, 31, 1}, joined_plain},
                          {"one frame held", {7, 7, 7}, held},
                          {"rows played from another frame", {50, 51}, moved},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> frames;
        for (const animframe_s &row : c.rows)
            frames.push_back(row.framenum);
        EXPECT_EQ(frames, c.frames);
    }
    // A joined row keeps its own deeds.
    constexpr think_t deed = [](edict_s *) {};
    // The run fills indices 0 and 1 and the single row lands at 2. Only that last row was given a
    // deed, so index 1 must have none: joining must not spread a deed over its neighbours.
    constexpr auto    marked = Frames(FrameRun<2>(F(0)), F(2, nullptr, 0, deed));
    EXPECT_EQ(marked[1].thinkfunc, nullptr);
    EXPECT_EQ(marked[2].thinkfunc, deed);
    // So does a row played from another frame.
    static constexpr animframe_s walk[] = {F(3, ai_walk, 8), F(9, nullptr, 0, deed)};
    // The rows had frames 3 and 9, yet they come out as 40 and 41. The old numbers and the gap
    // between them are dropped, while the action, its distance of 8 and the deed stay with their
    // rows.
    constexpr auto               walk_on = FramesFrom(walk, 40);
    EXPECT_EQ(walk_on[0].actionfunc, ai_walk);
    EXPECT_FLOAT_EQ(walk_on[0].var4, 8);
    EXPECT_EQ(walk_on[1].framenum, 41);
    EXPECT_EQ(walk_on[1].thinkfunc, deed);
}

// The longer move stands at index 2 of its four frames, and -1 asks for no particular next frame,
// so the think steps on to index 3, the last, and runs the end. That swaps in a move with a single
// row while the index is still 3. The driver has to notice the swap and go back to 0, or it would
// read past the end of the new table.
TEST_F(MonsterCoreTest, AnEndThatSwitchesToAShorterMoveStartsItFromItsFirstFrame)
{
    static const animframe_s short_frames[] = {{42, nullptr, 0, 0, 0, nullptr, 0, nullptr}};
    static const animmove_s  shorter = {1, short_frames, nullptr};
    static const animmove_s  longer = {4, tc::frames_stand, [](edict_s *self) {
                                          self->monsterinfo.currentmove = &shorter;  // no SetAnim: the index stays
                                      }};
    edict_s                 *e = G_Spawn();
    e->monsterinfo.currentmove = &longer;
    e->monsterinfo.currframeindex = 2;
    e->monsterinfo.nextframeindex = -1;
    M_MoveFrame(e);
    EXPECT_EQ(e->monsterinfo.currentmove, &shorter);
    EXPECT_EQ(e->monsterinfo.currframeindex, 0);
    EXPECT_EQ(e->entstate.frame, 42);
}

// Spawning gives back null and the level's creature total stays as it was. A total raised for a
// creature that was then removed could never be reached by kills.
TEST_F(MonsterCoreTest, DeathmatchRemovesCreaturesAtSpawn)
{
    Cvar_ForceSet("deathmatch", "1");
    const int total = level.creature_total;
    EXPECT_EQ(Creature(), nullptr);
    EXPECT_EQ(level.creature_total, total);
}

// The limit itself counts: -80 turns to debris and -79 does not. Both bodies are marked dead and
// given the dead handler at once. Only the debris waits, for one frame time, by way of the think
// function.
TEST_F(MonsterCoreTest, ACreatureKilledAtMinus80BecomesDebrisATenthLater)
{
    struct Case {
        int  health;
        bool debris;
    } cases[] = {{-79, false}, {-80, true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.health);
        edict_s *c = Creature();
        c->health = k.health;
        M_StartDeath(c);
        EXPECT_EQ(c->dead_state, 2);
        EXPECT_EQ(c->msgHandler, DeadMsgHandler);
        EXPECT_EQ(c->think == BecomeDebris, k.debris);
        if (k.debris) {
            EXPECT_FLOAT_EQ(c->think_time, level.time + FRAMETIME);
        }
    }
}

// What the dismember callback was called with.
int  damage, location, calls;
// The count is kept beside the values because a second call could bring numbers that look the
// same; a message that did not get through shows only in the count.
void NoteCut(edict_s *, int d, int hl)
{
    damage = d;
    location = hl;
    calls++;
}

TEST_F(MonsterCoreTest, ADismemberMessageReachesTheCallbackOnlyAsTwoNumbers)
{
    edict_s *c = Creature();
    // A dismember message passes three stations: the handler the entity has now, the class's
    // receiver, which unpacks the message, and the callback kept in the creature. All three are
    // set by hand, since a change in any one of them would stop the message on its way.
    c->monsterinfo.dismember = G_CB(NoteCut);
    classStatics[tc::CID_TEST].msgReceivers[GMSG_DISMEMBER] = MG_parse_dismember_msg;
    c->msgHandler = G_CB(DyingMsgHandler);
    calls = 0;

    // The extra bit on the location must come out again unchanged. The receiver hands the word on
    // as it is and leaves it to the callback to take it apart.
    QPostMessage(c, GMSG_DISMEMBER, PRI_DIRECTIVE, "ii", 30, hl_Head | 0x10);
    ProcessMessages(c);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(damage, 30);
    EXPECT_EQ(location, hl_Head | 0x10);

    // A sender that wrote an entity where the receiver reads a number.
    QPostMessage(c, GMSG_DISMEMBER, PRI_DIRECTIVE, "ei", c, 3);
    // The format says entity and number where two numbers are read. The receiver has to compare
    // the packing before it uses the values; otherwise a piece of a pointer would reach the
    // callback as damage.
    ProcessMessages(c);
    EXPECT_EQ(calls, 1) << "the callback ran on values nobody sent";

    // The dying hear nothing else.
    QPostMessage(c, GMSG_RUN, PRI_DIRECTIVE, nullptr);
    // A run order would have made tc::move_run the current move. That it did not shows the dying
    // handler dropping the message, although the class may well have a receiver for it.
    ProcessMessages(c);
    EXPECT_NE(c->monsterinfo.currentmove, &tc::move_run);
}

// A blow to a limb of a dead body lands on that limb's other half; any
// other location lands somewhere on the body.
TEST(DeadBodyLocation, ALimbsHalvesTradePlacesAndTheRestLandsAnywhere)
{
    const struct {
        int struck, lands;
    } limbs[] = {
        {hl_ArmUpperLeft, hl_ArmLowerLeft},   {hl_ArmLowerLeft, hl_ArmUpperLeft},
        {hl_ArmUpperRight, hl_ArmLowerRight}, {hl_ArmLowerRight, hl_ArmUpperRight},
        {hl_LegUpperLeft, hl_LegLowerLeft},   {hl_LegLowerLeft, hl_LegUpperLeft},
        {hl_LegUpperRight, hl_LegLowerRight}, {hl_LegLowerRight, hl_LegUpperRight},
    };
    for (const auto &c : limbs)
        EXPECT_EQ(M_DeadBodyLocation(c.struck), c.lands) << HitLocName[c.struck];
    for (int struck : {hl_NonSpecific, hl_Head, hl_TorsoFront, hl_TorsoBack, hl_BipedPoints, hl_extra15}) {
        // The landing place is drawn anew at each call, so one call would prove little. Fifty
        // draws for each location have to stay between the head and the lower right leg, even for
        // values that name no part of a body.
        for (int i = 0; i < 50; i++) {
            const int at = M_DeadBodyLocation(struck);
            ASSERT_GE(at, hl_Head) << HitLocName[struck];
            ASSERT_LE(at, hl_LegLowerRight) << HitLocName[struck];
        }
    }
}

// The spot of a part along the creature's own axes, and a cut limb's spot:
// beside the body, a third of the way up its box, whatever its pitch.
TEST_F(MonsterCoreTest, APartsSpotFollowsTheCreaturesOwnAxes)
{
    struct Case {
        const char *what;
        float       pitch, yaw, roll;
        float       forward, right, up;
        vec3_t      along, limb;  // limb: 10 to the right of a body 60 high
    } cases[] = {
        {"facing east", 0, 0, 0, 8, 5, 12, {8, -5, 12}, {0, -10, 18}},
        {"facing north", 0, 90, 0, 8, 5, 12, {5, 8, 12}, {10, 0, 18}},
        {"facing west", 0, 180, 0, 6, -6, -6, {-6, -6, -6}, {0, 10, 18}},
        {"rolled onto its right side", 0, 0, 90, 0, 5, 12, {0, -12, -5}, {0, 0, 8}},
        {"pitched nose down", 90, 0, 0, 8, 0, 12, {12, 0, -8}, {0, -10, 18}},
    };
    edict_s *e = Creature();
    // The limb's height is taken from the top of the box: the expected 18 is three tenths of 60.
    // Rolled, the 10 to the side points down and leaves 8. Pitched, the limb's spot is the same as
    // when the creature stands level, though the other function's result changes.
    e->box_max[2] = 60;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        VectorSet(e->entstate.angles, c.pitch, c.yaw, c.roll);
        vec3_t along, limb;
        M_AlongOwnAxes(e, c.forward, c.right, c.up, along);
        M_LimbSpot(e, 10, limb);
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(along[i], c.along[i], 1e-4f) << "axis " << i;
            EXPECT_NEAR(limb[i], c.limb[i], 1e-4f) << "axis " << i;
        }
    }
}

// The mask gathers bits over several calls, so the caller starts it at 0 and hands the same
// variable in each time. The return value says whether this call did the cutting, which lets a
// caller throw one piece for one node.
TEST_F(MonsterCoreTest, ANodeIsCutAwayOnceAndItsBitJoinsTheMask)
{
    edict_s *e = Creature();
    int      mask = 0;
    EXPECT_TRUE(M_ThrowNode(e, 3, mask));
    EXPECT_FALSE(M_NodeShown(e, 3));
    EXPECT_EQ(mask, M_NodeBit(3));
    EXPECT_FALSE(M_ThrowNode(e, 3, mask)) << "a node already gone is not thrown again";
    EXPECT_TRUE(M_ThrowNode(e, 5, mask));
    EXPECT_EQ(mask, M_NodeBit(3) | M_NodeBit(5));
    EXPECT_TRUE(M_NodeShown(e, 4));
}

// The two numbers stay at -1 when the effect's format does not carry them as a short or a byte, so
// a missing number cannot be mistaken for a zero that was sent.
struct sentpart_s {
    int    type;
    vec3_t at;
    int    first, second;  // the first two numbers it carries
};
std::vector<sentpart_s> sent_parts;

// Shorts and bytes both arrive as int when passed through an ellipsis, so both are read that way;
// reading them by their own types would be undefined. The second letter is looked at only when the
// first is not the end of the string, which keeps an empty format from being read past its
// terminator.
int CaptureParts(edict_s *, int type, int, const vec3_t at, const char *format, ...)
{
    sentpart_s p{type, {at[0], at[1], at[2]}, -1, -1};
    va_list    args;
    va_start(args, format);
    if (format && (format[0] == 's' || format[0] == 'b'))
        p.first = va_arg(args, int);
    if (format && format[0] && (format[1] == 's' || format[1] == 'b'))
        p.second = va_arg(args, int);
    va_end(args);
    sent_parts.push_back(p);
    return 0;
}

// The head flies off from its height with a spray at the same spot; the
// cut kills a living body and leaves a dead one's health as it was.
TEST_F(MonsterCoreTest, ASeveredHeadFliesOffFromItsHeightAndTheCutKills)
{
    struct Case {
        const char *what;
        int         health;
        float       height;
        bool        dies;
    } cases[] = {
        {"a living body", 200, 18, true},
        {"one at its last point", 1, 24, true},
        {"a corpse", -30, 18, false},
    };
    gi.CreateEffect = CaptureParts;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edict_s *e = Creature(40, 0);
        e->materialtype = MAT_FLESH;
        e->health = c.health;
        // The list is emptied after the creature has been spawned, so an effect made by spawning
        // cannot take the place of the head.
        sent_parts.clear();
        const int mask = M_NodeBit(2) | M_NodeBit(5);
        M_SeverHead(e, mask, c.height, 30);

        // The order counts: the flying part comes first, with the node mask as its second number,
        // and the spray after it. Both must start at the body's x and at its origin raised by the
        // height given, for instance 18 above.
        ASSERT_GE(sent_parts.size(), 2u);
        // Two kinds of spray are accepted by the check after the next, so the test does not tie
        // the framework to one of them for flesh.
        EXPECT_EQ(sent_parts[0].type, FX_BODY_PART);
        EXPECT_EQ(sent_parts[0].second, mask);
        EXPECT_TRUE(sent_parts[1].type == FX_FLESH_DEBRIS || sent_parts[1].type == FX_DEBRIS);
        for (const sentpart_s &p : {sent_parts[0], sent_parts[1]}) {
            EXPECT_FLOAT_EQ(p.at[0], e->entstate.origin[0]);
            EXPECT_FLOAT_EQ(p.at[2], e->entstate.origin[2] + c.height);
        }
        if (c.dies)
            EXPECT_LE(e->health, 0);
        else
            EXPECT_EQ(e->health, c.health);
    }
}

// Backing away it steps straight back; held where it is, it stays, and
// once in a long while turns coward and runs.
TEST_F(MonsterCoreTest, ABackingCreatureStepsStraightBackAndHeldNowAndThenTurnsToRun)
{
    edict_s *e = Creature();
    e->entity_flags |= FL_FLY;
    e->entstate.angles[YAW] = 90;
    const float y = e->entstate.origin[1];
    M_BackAway(e, 12, tc::ANIM_RUN);
    EXPECT_NEAR(e->entstate.origin[1], y - 12, 1e-3f);
    EXPECT_FALSE(e->monsterinfo.aiflags & AIF_COWARD);

    // From here on the held flag blocks each step, and a blocked step has a small chance of
    // turning the creature into a coward. The loop runs until that happens, and its cap of 100000
    // makes the test fail in finite time if it never does.
    e->monsterinfo.aiflags |= AIF_HELD;
    e->anim_id = tc::ANIM_STAND;
    int frames = 0;
    for (; frames < 100000 && !(e->monsterinfo.aiflags & AIF_COWARD); frames++) {
        // Checked before each call, this makes sure that the run animation and the coward flag
        // arrive together and that no earlier blocked step starts the run.
        ASSERT_EQ(e->anim_id, tc::ANIM_STAND) << "it ran before it turned coward";
        M_BackAway(e, 12, tc::ANIM_RUN);
    }
    EXPECT_TRUE(e->monsterinfo.aiflags & AIF_COWARD);
    // The counter also includes the call that did the turning, so more than 1 means that at least
    // one blocked step passed without effect.
    EXPECT_GT(frames, 1) << "a coward at the first blocked step";
    EXPECT_EQ(e->anim_id, tc::ANIM_RUN);
    EXPECT_NEAR(e->entstate.origin[1], y - 12, 1e-3f) << "held, it never moved";
}

// The launch uses jump_velocity twice. It first copies it to the creature's velocity, then leaves
// its direction in its place: 0, 300, 400 has a length of 500 and becomes 0, 0.6, 0.8.
TEST_F(MonsterCoreTest, AJumpLeavesAtItsVelocityAndAwaitsTheLandingAfterItsDelay)
{
    edict_s *e = Creature();
    level.time = 10;
    for (float after : {0.5f, 0.75f}) {
        SCOPED_TRACE(after);
        // The full velocity has to be loaded again for each round, because the launch before has
        // shortened it to a length of 1.
        VectorSet(e->monsterinfo.jump_velocity, 0, 300, 400);
        M_LaunchJump(e, after);
        EXPECT_FLOAT_EQ(e->velocity[1], 300);
        EXPECT_FLOAT_EQ(e->velocity[2], 400);
        EXPECT_FLOAT_EQ(e->monsterinfo.jump_velocity[1], 0.6f);
        EXPECT_FLOAT_EQ(e->monsterinfo.jump_velocity[2], 0.8f);
        EXPECT_FLOAT_EQ(e->monsterinfo.impact_time, 10 + after);
    }
    e->monsterinfo.aiflags |= AIF_JUMPING;
    // The last round left the impact time at 10.75, so 10.5 shows that this call set its own delay
    // of half a second.
    MG_ApplyJump(e);
    EXPECT_FLOAT_EQ(e->monsterinfo.impact_time, 10.5f);
    EXPECT_FALSE(e->monsterinfo.aiflags & AIF_JUMPING) << "the framework's own jump is done jumping";
}

// The return value and the order go together: true comes with exactly one stand message in the
// queue, false with none. A caller can stop on true without sending an order of its own.
TEST_F(MonsterCoreTest, WithoutAValidTargetACreatureIsOrderedToStand)
{
    struct Case {
        const char *what;
        int         enemy_health;  // 0: no enemy
        bool        stands;
    } cases[] = {
        {"no enemy", 0, true},
        {"a dead enemy", -5, true},
        {"a living enemy", 50, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edict_s *e = Creature(), *enemy = c.enemy_health ? Creature(100, 0) : nullptr;
        if (enemy)
            enemy->health = c.enemy_health;
        e->enemy = enemy;
        // Spawning may have queued messages already. The queue is emptied just before the call, so
        // that the count below is the call's own.
        ClearMessageQueue(e);
        EXPECT_EQ(M_StandWithoutTarget(e), c.stands);
        const std::vector<queuedmsg_s> queued = G_QueuedMessages(e);
        ASSERT_EQ(queued.size(), c.stands ? 1u : 0u);
        if (c.stands) {
            EXPECT_EQ(queued[0].id, GMSG_STAND);
        }
        G_FreeEdict(e);
        if (enemy)
            G_FreeEdict(enemy);
    }
}

// A held shot knows its caster only while the caster's slot still holds
// the one that cast it.
TEST_F(MonsterCoreTest, AHeldShotKnowsItsCasterUntilTheCastersSlotIsGoneOrTakenAgain)
{
    struct Case {
        const char *what;
        bool        freed, respawned;
        bool        known;
    } cases[] = {
        {"the caster as it was", false, false, true},
        {"the caster gone", true, false, false},
        {"its slot spawned again", false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edict_s *caster = Creature(), *enemy = Creature(100, 0), *shot = G_Spawn();
        caster->spawn_time = 3;
        caster->enemy = enemy;
        M_HoldShot(shot, caster);
        EXPECT_EQ(shot->owner, caster);
        // The shot also takes over the caster's enemy when it is held, so it has a target of its
        // own from then on.
        EXPECT_EQ(shot->enemy, enemy);
        if (c.freed)
            caster->in_use = 0;
        if (c.respawned)
            caster->spawn_time = 7;
        EXPECT_EQ(M_ShotCaster(shot), c.known ? caster : nullptr);
        G_FreeEdict(shot);
        G_FreeEdict(enemy);
        // The second case has already marked the slot as free, so only a caster still in use is
        // given back here.
        if (caster->in_use)
            G_FreeEdict(caster);
    }
    edict_s *loose = G_Spawn();
    EXPECT_EQ(M_ShotCaster(loose), nullptr) << "a shot nobody holds";
}

// A node's first wound sets its skin; later ones leave it, even after the
// creature's own skin changed.
TEST_F(MonsterCoreTest, ANodeKeepsTheSkinOfItsFirstWound)
{
    edict_s *e = Creature();
    e->entstate.skinnum = 2;
    M_WoundNode(e, 4);
    EXPECT_TRUE(M_NodeDamaged(e, 4));
    EXPECT_EQ(e->entstate.mesh_nodes[4].skin, 3);
    e->entstate.skinnum = 5;
    M_WoundNode(e, 4);
    EXPECT_EQ(e->entstate.mesh_nodes[4].skin, 3);
    EXPECT_FALSE(M_NodeDamaged(e, 5));
}

// The class id alone leads to the box; the entity is a bare one that was not spawned as a guard.
// The row must be looked up by that id, so the id has to be set before the call.
TEST_F(MonsterCoreTest, ACreatureTakesTheBoxOfItsClassRow)
{
    edict_s *e = G_Spawn();
    e->class_id = CID_SERAPH_GUARD;
    M_ClassBox(e);
    const float mins[3] = {-24, -24, -34}, maxs[3] = {24, 24, 34};  // the guard's row
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(e->box_min[i], mins[i]) << "axis " << i;
        EXPECT_EQ(e->box_max[i], maxs[i]) << "axis " << i;
    }
}

// Kept outside the test because the receiver in it is a lambda without captures and needs a place
// to leave what it read.
death_s read_death;

// A death message reads back as the damage code packs it, and one packed
// otherwise reads as nothing.
TEST_F(MonsterCoreTest, ADeathMessageReadsBackAsTheDamageCodePacksIt)
{
    edict_s *c = Creature(), *attacker = Creature(50, 0), *shot = G_Spawn();
    // The default handler is the one that passes a message on to the class's receiver, which is
    // replaced below for the length of this test.
    c->msgHandler = G_CB(DefaultMsgHandler);
    msghandler_t      *r = classStatics[tc::CID_TEST].msgReceivers;
    const msghandler_t saved = r[GMSG_DEATH];
    r[GMSG_DEATH] = [](edict_s *, qmessage_s *msg) { read_death = M_ReadDeath(msg); };

    // The order in the format is target, inflictor, attacker and damage. All three entities are
    // different ones, so two swapped fields would show.
    QPostMessage(c, GMSG_DEATH, PRI_DIRECTIVE, "eeei", c, shot, attacker, 90);
    ProcessMessages(c);
    EXPECT_EQ(read_death.target, c);
    EXPECT_EQ(read_death.inflictor, shot);
    EXPECT_EQ(read_death.attacker, attacker);
    EXPECT_EQ(read_death.damage, 90);

    // Here the third item is an entity, just as in a proper message, and still no attacker comes
    // back. The packing is judged as a whole, and nothing is taken from a message that fits in
    // part. The earlier result is still in read_death, so the nulls also prove that this message
    // was read.
    QPostMessage(c, GMSG_DEATH, PRI_DIRECTIVE, "iie", 7, 8, attacker);
    ProcessMessages(c);
    EXPECT_EQ(read_death.target, nullptr);
    EXPECT_EQ(read_death.inflictor, nullptr);
    EXPECT_EQ(read_death.attacker, nullptr) << "a message packed otherwise gives no one";
    EXPECT_EQ(read_death.damage, 0);
    r[GMSG_DEATH] = saved;
}

// Entity 1 is the first client's slot. The search must also clear the old choice when it finds
// nobody, or creatures would go on watching a client who is dead or may not be targeted.
TEST_F(MonsterCoreTest, WithNoLivingTargetableClientTheSightClientIsCleared)
{
    edict_s *p = &g_edicts[1];
    p->in_use = true;
    p->health = 100;
    AI_SetSightClient();
    EXPECT_EQ(level.watched_client, p);
    p->entity_flags |= FL_NOTARGET;
    AI_SetSightClient();
    EXPECT_EQ(level.watched_client, nullptr);
    // The flag is taken away again before the health goes to zero, so that the last check rests on
    // the health alone.
    p->entity_flags = 0;
    p->health = 0;
    AI_SetSightClient();
    EXPECT_EQ(level.watched_client, nullptr);
}

// A homing shot flies at its speed word straight on, turns toward its enemy
// by its weight and slows in a sharp turn; a veer keeps the speed.
TEST_F(MonsterCoreTest, AHomingShotTurnsTowardItsEnemyAtItsSpeedAndAVeerKeepsTheSpeed)
{
    edict_s *target = G_Spawn();
    VectorSet(target->entstate.origin, 1000, 0, 0);
    struct Case {
        const char *what;
        vec3_t      velocity;
        float       weight, speed;
        float       min_speed, max_speed;  // of the step's result
        float       min_toward;            // the new direction's dot with the way to the target
    } cases[] = {
        {"straight on", {300, 0, 0}, 1.3f, 300, 299, 301, 0.999f},
        {"at right angles", {0, 300, 0}, 1.3f, 400, 150, 300, 0.2f},
        {"heavier keeps its line", {0, 300, 0}, 4, 400, 300, 400, 0.01f},
        {"straight away", {-300, 0, 0}, 1, 400, 19, 21, 0.999f},
        {"standing still", {0, 0, 0}, 1.3f, 400, 19, 21, 0.999f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edict_s *shot = G_Spawn();
        shot->enemy = target;
        VectorCopy(c.velocity, shot->velocity);
        shot->delay = c.weight;
        shot->ideal_yaw = c.speed;
        projectile_homethink(shot);
        const float speed = VectorLength(shot->velocity);
        EXPECT_GE(speed, c.min_speed);
        EXPECT_LE(speed, c.max_speed);
        vec3_t dir;
        // The direction is measured on a copy, since normalizing changes the vector in place. The
        // target lies along x, so the x part of the unit vector is the dot product with the way to
        // it.
        VectorCopy(shot->velocity, dir);
        VectorNormalize(dir);
        EXPECT_GE(dir[0], c.min_toward);
        // Only the shots that start out sideways are held to a partial turn. The ones flying
        // straight on, straight away or not at all are expected to point at the target after the
        // step.
        if (c.velocity[1] > 0) {
            EXPECT_LT(dir[0], 0.99f) << "it turns by its weight, not at once";
        }
        G_FreeEdict(shot);
    }

    edict_s *shot = G_Spawn();
    shot->enemy = target;
    bool turned = false;
    for (int i = 0; i < 20; i++) {
        // Each veer starts from the same straight flight, so the small turns do not add up. One of
        // the twenty has to move the shot visibly off its line, while each of them must keep the
        // length of 300.
        VectorSet(shot->velocity, 300, 0, 0);
        projectile_veer(shot, 60);
        EXPECT_NEAR(VectorLength(shot->velocity), 300, 0.01f);
        turned |= std::fabs(shot->velocity[1]) > 1 || std::fabs(shot->velocity[2]) > 1;
    }
    EXPECT_TRUE(turned) << "the veer shook it";
    VectorSet(shot->velocity, 300, 0, 0);
    shot->ideal_yaw = 300;  // no weight: 1.3
    // The veer is now asked for through the shot's own field, and the homing step applies it. With
    // the target dead ahead the step alone would keep all 300 along x, so an x speed below 299.99
    // can come only from the veer.
    shot->random = 60;
    projectile_homethink(shot);
    EXPECT_NEAR(VectorLength(shot->velocity), 300, 0.01f) << "a veer after the step";
    EXPECT_LT(shot->velocity[0], 299.99f);
    // Without an enemy the step must not touch the flight, not even to bring it to the speed of
    // 300 that the shot still carries.
    shot->enemy = nullptr;
    VectorSet(shot->velocity, 0, 200, 0);
    shot->random = 0;
    projectile_homethink(shot);
    EXPECT_EQ(shot->velocity[1], 200) << "nothing to home on";
}

}  // namespace

class LifeMeterTest : public MonsterCoreTest {
protected:
    // The slot count has to be on the command line because the game is already running when a test
    // body begins.
    std::vector<std::string> Args() override { return {"+set", "maxclients", "4"}; }
};

TEST_F(LifeMeterTest, ALifeMeterReachesEveryClientSlotBelowMaxclientsAndZeroOfZeroHidesIt)
{
    // Two different numbers for the two pictures show that each lands in its own stat; any other
    // name gives 0 and would fail the comparison.
    gi.imageindex = [](const char *name) {
        return !strcmp(name, "icons/powerup.m8") ? 7 : !strcmp(name, "icons/lifebar_back.m8") ? 8 : 0;
    };
    ASSERT_EQ(game.max_clients, 4);
    edict_s *boss = Creature();
    // The first number is the maximum divided by 16 and cut, so 3500 gives 218 and 40 gives 2. The
    // last one is the percentage left: 1750 of 3500 is 50 and 30 of 40 is 75. Zero of zero must
    // give a percentage of 0 without dividing.
    struct Case {
        int                  value, max;
        std::array<short, 5> shown;
    } cases[] = {
        {1750, 3500, {218, 16, 7, 8, 50}},
        {3500, 3500, {218, 16, 7, 8, 100}},
        {30, 40, {2, 16, 7, 8, 75}},
        {0, 0, {0, 16, 7, 8, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " of " << c.max);
        M_ShowLifeMeter(boss, c.value, c.max);
        for (int i = 0; i < game.max_clients; i++) {
            const short *s = game.clients[i].ps.stats + STAT_LIFEBAR;
            // The parentheses round the array are needed: the preprocessor would otherwise split
            // the macro's arguments at the commas between the braces.
            EXPECT_EQ((std::array<short, 5>{s[0], s[1], s[2], s[3], s[4]}), c.shown) << "slot " << i;
        }
    }

    // slots from the cvar on are left as they are
    Cvar_ForceSet("maxclients", "2");
    // The loop's bound is the cvar, now 2, while game.max_clients is still 4. Slot 1 gets 320
    // divided by 16, which is 20. Slots 2 and 3 show the zeros left by the last case above.
    M_ShowLifeMeter(boss, 100, 320);
    EXPECT_EQ(game.clients[1].ps.stats[STAT_LIFEBAR], 20);
    EXPECT_EQ(game.clients[2].ps.stats[STAT_LIFEBAR], 0);
    EXPECT_EQ(game.clients[3].ps.stats[STAT_LIFEBAR + 4], 0);
}

static pain_s read_pain;
// Reading happens inside the receiver, while the message is being processed; the test looks at the
// copy afterwards.
static void   ReadPain(edict_s *, qmessage_s *msg) { read_pain = M_ReadPain(msg); }

// A pain message, packed as the damage code packs it, reads back field by
// field: what was hurt, who by, whether the pain is forced, the damage taken
// and where the blow struck.
TEST_F(MonsterCoreTest, APainMessageReadsBackWhatWasHurtWhoByAndHowMuch)
{
    classStatics[tc::CID_TEST].msgReceivers[GMSG_PAIN] = ReadPain;
    edict_s *e = Creature(), *attacker = Creature(300, 0);
    ClearMessageQueue(e);
    for (const int forced : {0, 1}) {
        SCOPED_TRACE(forced);
        // The result is emptied before each message, so the second round cannot pass on what the
        // first one left.
        read_pain = {};
        QPostMessage(e, GMSG_PAIN, PRI_DIRECTIVE, "eeiii", e, attacker, forced, 7, hl_ArmLowerLeft);
        ProcessMessages(e);
        EXPECT_EQ(read_pain.target, e);
        EXPECT_EQ(read_pain.attacker, attacker);
        EXPECT_EQ(read_pain.forced, forced);
        EXPECT_EQ(read_pain.damage, 7);
        EXPECT_EQ(read_pain.location, hl_ArmLowerLeft);
    }
}

static evade_s read_evade;
// Works like ReadPain above: the message is taken apart while it is delivered, and the copy
// outlasts it.
static void    ReadEvade(edict_s *, qmessage_s *msg) { read_evade = M_ReadEvade(msg); }

// An evade message reads back the shot, where it would strike and how soon,
// as the danger check packs it; one packed otherwise reads as no shot at all.
TEST_F(MonsterCoreTest, AnEvadeMessageReadsBackTheShotWhereItWouldStrikeAndHowSoon)
{
    struct Case {
        const char *what;
        bool        packed_as_evade;
        int         location;
        float       when;
    };
    const Case cases[] = {
        {"a shot at the head, half a second off", true, hl_Head, 0.5f},
        {"a shot at a lower leg, already here", true, hl_LegLowerRight, 0},
        {"a shot anywhere, far off", true, hl_NonSpecific, 3.25f},
        {"a message packed otherwise", false, 0, 0},
    };
    msghandler_t      *r = classStatics[tc::CID_TEST].msgReceivers;
    const msghandler_t saved = r[GMSG_EVADE];
    // Only the evade receiver is replaced. The old one is put back at the end, since the table is
    // shared by all creatures of the class.
    r[GMSG_EVADE] = ReadEvade;
    edict_s *e = Creature(), *shot = G_Spawn();
    ClearMessageQueue(e);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The result starts with a shot and two values of -1, none of which the last case expects.
        // If the receiver did not run at all, that case would fail instead of passing as an empty
        // message.
        read_evade = {shot, -1, -1};
        if (c.packed_as_evade)
            QPostMessage(e, GMSG_EVADE, PRI_DIRECTIVE, "eif", shot, c.location, c.when);
        else
            QPostMessage(e, GMSG_EVADE, PRI_DIRECTIVE, "iie", 7, 8, shot);
        ProcessMessages(e);
        // The badly packed message carries the same shot in its last place, and still none may
        // come back. The times compared here, 0.5 and 3.25, are exact in binary, so plain equality
        // is enough.
        EXPECT_EQ(read_evade.projectile, c.packed_as_evade ? shot : nullptr);
        EXPECT_EQ(read_evade.location, c.location);
        EXPECT_EQ(read_evade.when, c.when);
    }
    r[GMSG_EVADE] = saved;
}

static int  mood_thinks;
// Counts the calls so that a mood think run twice is caught as well as one left out.
static void CountMoodThink(edict_s *) { mood_thinks++; }

// Held in place and waiting with an enemy, a creature leaves its buoys and
// faces its goal before its mood thinks; otherwise only its mood thinks.
TEST_F(MonsterCoreTest, AHeldCreatureWaitingWithAnEnemyFacesItBeforeItsMoodThinks)
{
    struct Case {
        const char *what;
        bool        held_waiting, enemy, faces;
    };
    const Case cases[] = {
        {"held and waiting, with an enemy", true, true, true},
        {"held and waiting alone", true, false, false},
        {"free or busy, with an enemy", false, true, false},
    };
    // The target stands at 200, 200 and the creature at the origin, so facing it is a yaw of 45.
    // No case starts with that yaw, which makes a turn easy to see.
    edict_s *target = Creature(200, 200);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edict_s       *e = Creature();
        monsterinfo_s &mi = e->monsterinfo;
        e->enemy = c.enemy ? target : nullptr;
        e->goalentity = nullptr;
        mi.buoy_mode = 1;
        mi.current_buoy = -1;  // no buoy: with its buoys it has no goal to face
        e->ideal_yaw = 0;
        mi.mood_think = G_CB(CountMoodThink);
        mood_thinks = 0;
        M_ThinkMood(e, c.held_waiting);
        // The buoy mode starts at 1 and falls to 0 only when the creature is held and has an
        // enemy. With either condition missing, both the mode and the yaw stay as set.
        EXPECT_EQ(mi.buoy_mode, c.faces ? 0 : 1);
        EXPECT_NEAR(e->ideal_yaw, c.faces ? 45 : 0, 0.01f);
        EXPECT_EQ(mood_thinks, 1);
        mi.mood_think = nullptr;
        // The mood think is null here, and the call has to pass over it. It is made with each
        // case's arguments, so the path that faces the enemy is run without one too.
        M_ThinkMood(e, c.held_waiting);  // a kind without a mood think
        G_FreeEdict(e);
    }
}

// A kind's row turns its mood into an order or an animation; an empty step,
// or a mood the row has no step for, is left to the kind.
TEST_F(MonsterCoreTest, AMoodRowTurnsTheMoodIntoItsOrderOrAnimation)
{
    // The members have to be named in the order the type declares them, as the language demands of
    // such initializers. The second argument of MoodAnim and MoodOrder is the animation a held
    // creature plays instead; a step without one acts the same whether held or not.
    constexpr moodorders_s row{
        .attack = MoodAttack(),
        .navigate = MoodOrderAtEnemy(GMSG_RUN),
        .stand = MoodOrderAlone(GMSG_STAND),
        .delay = MoodAnim(tc::ANIM_MELEE),
        .jump = MoodAnim(tc::ANIM_RUN, tc::ANIM_STAND),
        .walk = MoodOrder(GMSG_WALK, tc::ANIM_DEATH),
    };
    struct Case {
        const char *what;
        int         mood, mood_flags;
        bool        enemy, held;
        bool        taken;
        int         order;  // the message posted, -1 none
        int         anim;   // the animation played, -1 none
    };
    // The result says whether the row had a step for the mood, not whether anything happened.
    // Navigating without an enemy posts nothing and still returns true, so the kind does not act
    // on its own. It returns false only for a step left empty, a mood the row does not cover, or
    // no mood at all.
    const Case cases[] = {
        {"a missile attack", MOOD_ATTACK, MOODF_MISSILE, true, false, true, GMSG_MISSILE, -1},
        {"any other attack is melee", MOOD_ATTACK, MOODF_MELEE, true, false, true, GMSG_MELEE, -1},
        {"at an enemy it runs", MOOD_NAVIGATE, 0, true, false, true, GMSG_RUN, -1},
        {"without one it does nothing", MOOD_NAVIGATE, 0, false, false, true, -1, -1},
        {"alone it stands", MOOD_STAND, 0, false, false, true, GMSG_STAND, -1},
        {"with an enemy it does not", MOOD_STAND, 0, true, false, true, -1, -1},
        {"an animation", MOOD_DELAY, 0, false, false, true, -1, tc::ANIM_MELEE},
        {"held, an animation has its still one", MOOD_JUMP, 0, false, true, true, -1, tc::ANIM_STAND},
        {"not held, the animation", MOOD_JUMP, 0, false, false, true, -1, tc::ANIM_RUN},
        {"held, an order has its still animation", MOOD_WALK, 0, false, true, true, -1, tc::ANIM_DEATH},
        {"held, a step without a still one acts", MOOD_ATTACK, 0, true, true, true, GMSG_MELEE, -1},
        {"an empty step is the kind's", MOOD_PURSUE, 0, true, false, false, -1, -1},
        {"so is a mood without a step", MOOD_REST, 0, true, false, false, -1, -1},
        {"and no mood", 0, 0, true, false, false, -1, -1},
    };
    edict_s *target = Creature(200, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edict_s *e = Creature();
        ClearMessageQueue(e);
        // With -1 as the starting animation, a case that expects none can tell that nothing was
        // set.
        e->anim_id = -1;
        e->enemy = c.enemy ? target : nullptr;
        e->monsterinfo.ai_mood = c.mood;
        e->monsterinfo.ai_mood_flags = c.mood_flags;
        EXPECT_EQ(M_FollowMood(e, row, c.held), c.taken);
        const std::vector<queuedmsg_s> queued = G_QueuedMessages(e);
        if (c.order < 0) {
            EXPECT_TRUE(queued.empty());
        } else {
            ASSERT_EQ(queued.size(), 1u);
            EXPECT_EQ(queued[0].id, c.order);
            // Orders from a mood go out at directive priority, the one the other messages in these
            // tests are posted with.
            EXPECT_EQ(queued[0].priority, PRI_DIRECTIVE);
        }
        EXPECT_EQ(e->anim_id, c.anim);
        G_FreeEdict(e);
    }
}

// Without a mood, a creature looks for a target and runs at it, or strikes
// one within its reach unless it is fleeing.
TEST_F(MonsterCoreTest, WithoutAMoodACreatureSeeksATargetAndRunsAtOrStrikesIt)
{
    // Static, because the hook below is a plain function and has no other way to learn which
    // target the current case wants found.
    static edict_s *found;
    classhooks_s   &hooks = classStatics[tc::CID_TEST].hooks;
    const auto      saved = hooks.find_target;
    hooks.find_target = [](edict_s *self) -> qboolean {
        self->enemy = found;
        return found != nullptr;
    };
    struct Case {
        const char *what;
        float       distance;
        bool        fleeing, found;
        int         order;  // -1 none
    };
    // The reach is 80 and includes its end: at 80 the creature strikes, at 81 it runs. Fleeing
    // takes the strike away but not the order, so from 60 it runs too.
    const Case cases[] = {
        {"within reach it strikes", 60, false, true, GMSG_MELEE},
        {"at its reach it still strikes", 80, false, true, GMSG_MELEE},
        {"beyond reach it runs", 81, false, true, GMSG_RUN},
        {"fleeing, it runs from near too", 60, true, true, GMSG_RUN},
        {"no target, no order", 60, false, false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edict_s *e = Creature();
        edict_s *t = Creature(c.distance, 0);
        ClearMessageQueue(e);
        // The creature starts without an enemy, so the one it has afterwards must have come from
        // the hook, and the last case must leave it with none.
        e->enemy = nullptr;
        e->monsterinfo.aiflags = c.fleeing ? AIF_FLEEING : 0;
        found = c.found ? t : nullptr;
        M_SeekTarget(e, 80);
        EXPECT_EQ(e->enemy, found);
        const std::vector<queuedmsg_s> queued = G_QueuedMessages(e);
        if (c.order < 0) {
            EXPECT_TRUE(queued.empty());
        } else {
            ASSERT_EQ(queued.size(), 1u);
            EXPECT_EQ(queued[0].id, c.order);
        }
        G_FreeEdict(t);
        G_FreeEdict(e);
    }
    // The hook hands out a static pointer whose entity has been freed by now, so the class must
    // get its own search back.
    hooks.find_target = saved;
}

// A body hurled back by its death turns as it flies, and once ground lies
// within reach below it lands with its bounce, but never over a launch or a
// landing already playing.
TEST_F(MonsterCoreTest, AHurledBodyLandsOnceGroundIsWithinReachBelowIt)
{
    // One fixed answer serves each trace, and the mask and end point asked for are kept. The test
    // can thus check the question as well as the reaction.
    static trace_s answer;
    static vec3_t  traced_to;
    static int     traced_mask;
    gi.trace = [](const vec3_t, const vec3_t, const vec3_t, const vec3_t end, edict_s *, int mask, trace_s *tr) {
        *tr = answer;
        VectorCopy(end, traced_to);
        traced_mask = mask;
    };
    constexpr int LAUNCH = tc::ANIM_RUN, FLIGHT = tc::ANIM_MELEE, LAND = tc::ANIM_DEATH;
    struct Case {
        const char *what;
        float       fraction;
        bool        startsolid;
        int         playing;
        bool        ground;
        int         after;
    };
    // The result tells whether there is ground, and the animation tells whether the landing began.
    // The two part in the last rows: with the launch still playing, ground is reported but the
    // landing has to wait, and a landing already playing is not started over.
    const Case cases[] = {
        {"in the open it flies on", 1, false, FLIGHT, false, FLIGHT},
        {"over ground it lands", 0.5f, false, FLIGHT, true, LAND},
        {"inside a solid it lands", 1, true, FLIGHT, true, LAND},
        {"still launching, it does not", 0.5f, false, LAUNCH, true, LAUNCH},
        {"landing already, it plays on", 0.5f, false, LAND, true, LAND},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edict_s *e = Creature(0, 0);
        SetAnim(e, c.playing);
        // Both values start away from what a landing sets, which is 1.25 and 0.5, so it shows if
        // they are written in a case where no landing begins.
        e->elasticity = 0;
        e->friction = 1;
        e->entstate.angles[YAW] = 0;
        e->ideal_yaw = 90;
        e->yaw_speed = 20;
        answer = {};
        answer.fraction = c.fraction;
        answer.startsolid = c.startsolid;
        trace_s tr;
        EXPECT_EQ(M_HurledLanding(e, LAUNCH, LAND, 1.25f, &tr), c.ground);
        EXPECT_EQ(tr.fraction, c.fraction) << "the trace is the caller's";
        EXPECT_EQ(traced_mask, MASK_MONSTERSOLID);
        EXPECT_FLOAT_EQ(traced_to[2], e->entstate.origin[2] - HURLED_GROUND_REACH);
        // One call turns by the yaw speed alone, 20 of the 90 asked for, and it does so in each
        // case, landing or not.
        EXPECT_NEAR(e->entstate.angles[YAW], 20, 0.01f) << "it turns on its way";
        EXPECT_EQ(e->anim_id, c.after);
        const bool landed = c.after == LAND && c.playing != LAND;
        EXPECT_EQ(e->elasticity, landed ? 1.25f : 0);
        EXPECT_EQ(e->friction, landed ? 0.5f : 1);
        G_FreeEdict(e);
    }
}

// A flier is pushed along its own axes, and off the ground as well.
TEST_F(MonsterCoreTest, AFlierIsPushedAlongItsOwnAxesAndLiftsOffTheGround)
{
    edict_s *f = Creature();
    struct Case {
        const char *what;
        float       yaw, forward, right, up;
        bool        grounded;
        vec3_t      velocity;
    } cases[] = {
        {"forward, facing east", 0, 10, 0, 0, false, {10, 0, 0}},
        {"forward, facing north", 90, 10, 0, 0, false, {0, 10, 0}},
        {"to its right, facing east", 0, 0, 5, 0, false, {0, -5, 0}},
        {"up", 0, 0, 0, 7, false, {0, 0, 7}},
        {"off the ground", 0, 10, 0, 0, true, {10, 0, 32}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        VectorSet(f->entstate.angles, 0, c.yaw, 0);
        // Each push is measured from rest, so the vector in the table is the push itself.
        VectorClear(f->velocity);
        f->groundentity = c.grounded ? g_edicts : nullptr;
        MG_FlyPush(f, c.forward, c.right, c.up);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(f->velocity[i], c.velocity[i], 0.001f) << i;
    }
}

// A fallen flier levels out by halves of the tilt its flight left, a roll
// to the left by fifteenths; snapping back, a tilt past level is levelled.
TEST_F(MonsterCoreTest, AFallenFlierLevelsOutByTheTiltItsFlightLeft)
{
    edict_s *f = Creature();
    struct Case {
        const char *what;
        float       tilt_pitch, tilt_roll, pitch, roll;
        bool        snap_back;
        float       pitch_after, roll_after;
    } cases[] = {
        {"nosed down: halves back", 20, 20, 30, 30, false, 20, 20},
        {"near level: level", 20, 20, 11, 11, false, 0, 0},
        {"nosed up: halves back", -20, -30, -30, -30, false, -40, -32},
        {"past level the other way: stays", -20, -30, 14, 6, false, 4, 4},
        {"past level the other way, snapping: level", -20, -30, 14, 6, true, 0, 0},
        {"a little past, snapping: stays", -20, -30, 11, 3.5f, true, 1, 1.5f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // This is the field in which MG_FallDead leaves the tilt of the flight, so the two
        // functions must agree on which axis goes where.
        VectorSet(f->move_dir, c.tilt_pitch, 0, c.tilt_roll);
        VectorSet(f->entstate.angles, c.pitch, 0, c.roll);
        MG_LevelOut(f, c.snap_back);
        EXPECT_FLOAT_EQ(f->entstate.angles[PITCH], c.pitch_after);
        EXPECT_FLOAT_EQ(f->entstate.angles[ROLL], c.roll_after);
    }
}

// A flier banks into a turn wider than its yaw speed by a quarter of what
// is left (taken positive with its enemy behind it) and eases a quarter of
// its roll away once the turn is done; its roll stops at the limit on both
// sides, or only on the side it rolls toward.
TEST_F(MonsterCoreTest, AFlierBanksIntoItsTurnAtItsEnemyUpToItsLimit)
{
    struct Case {
        const char *what;
        float       enemy_yaw, roll;
        // The two ways to clamp part only when the roll is past the far limit. From -90 a bank of
        // 17.5 gives -72.5: clamping both sides pulls that to -65, while clamping the turn side
        // leaves it. Past the near limit both stop 77.5 at 65.
        bankclamp_t clamp;
        float       yaw_after, roll_after;
    } cases[] = {
        {"a turn to the left", 80, 0, BANK_CLAMP_BOTH_SIDES, 10, 17.5f},
        {"a turn to the right", -80, 0, BANK_CLAMP_BOTH_SIDES, 350, -17.5f},
        {"an enemy behind on the right", 190, 0, BANK_CLAMP_BOTH_SIDES, 350, 40},
        {"an enemy ahead: the roll eases", 5, 40, BANK_CLAMP_BOTH_SIDES, 5, 30},
        {"past the limit it is rolled to", 80, 60, BANK_CLAMP_TURN_SIDE, 10, 65},
        {"past the limit it is rolled to, both sides", 80, 60, BANK_CLAMP_BOTH_SIDES, 10, 65},
        {"past the other limit, both sides", 80, -90, BANK_CLAMP_BOTH_SIDES, 10, -65},
        {"past the other limit, turn side only", 80, -90, BANK_CLAMP_TURN_SIDE, 10, -72.5f},
    };
    edict_s *f = Creature(), *enemy = G_Spawn();
    f->enemy = enemy;
    f->yaw_speed = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The enemy is put on a circle of 300 round the flier at the angle of the case, level with
        // it, so that only the bearing differs.
        const float a = c.enemy_yaw * static_cast<float>(M_PI) / 180;
        VectorSet(enemy->entstate.origin, 300 * std::cos(a), 300 * std::sin(a), 24);
        VectorSet(f->entstate.origin, 0, 0, 24);
        VectorSet(f->entstate.angles, 0, 0, c.roll);
        MG_BankToEnemy(f, 65, c.clamp);
        // anglemod brings the yaw into one full circle, so that a turn to the right from 0 reads
        // as 350 and not as -10.
        EXPECT_NEAR(anglemod(f->entstate.angles[YAW]), c.yaw_after, 0.01f);
        EXPECT_NEAR(f->entstate.angles[ROLL], c.roll_after, 0.01f);
    }
    f->enemy = nullptr;
    // The last case left the yaw at 10, and that is what must still be there.
    MG_BankToEnemy(f, 65, BANK_CLAMP_BOTH_SIDES);
    EXPECT_NEAR(anglemod(f->entstate.angles[YAW]), 10, 0.01f) << "without an enemy nothing turns";
}

static int  picks;
// The sum of both axes is something a test can recognise, and the counter shows whether the flier
// asked for a direction at all.
static void PickRight(edict_s *, const vec3_t right, const vec3_t up, vec3_t dodge)
{
    picks++;
    VectorAdd(right, up, dodge);
}

// A flier dodges its enemy's shots that fly at it more straightly than its
// cosine asks, and only those; drawing a coin, it lets some of them by.
TEST_F(MonsterCoreTest, AFlierDodgesOnlyItsEnemysShotsFlyingAtIt)
{
    edict_s *f = Creature(), *enemy = Creature(500, 0), *stranger = Creature(-500, 0);
    f->enemy = enemy;
    VectorClear(f->entstate.angles);
    struct Case {
        const char *what;
        bool        enemys;
        vec3_t      velocity;
        float       dot;
        bool        picked;
    } cases[] = {
        {"a shot straight at it", true, {-300, 0, 0}, -0.85f, true},
        {"a shot across its way", true, {0, 300, 0}, -0.85f, false},
        {"a shot away from it", true, {300, 0, 0}, -0.85f, false},
        {"a shot at rest", true, {0, 0, 0}, -0.85f, false},
        {"a stranger's shot straight at it", false, {-300, 0, 0}, -0.85f, false},
        {"a shot coming in at an angle, strict", true, {-300, -300, 0}, -0.85f, false},
        {"a shot coming in at an angle, loose", true, {-300, -300, 0}, -0.6f, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edict_s *shot = G_Spawn();
        shot->solid = SOLID_BBOX;
        VectorSet(shot->box_min, -1, -1, -1);
        VectorSet(shot->box_max, 1, 1, 1);
        VectorSet(shot->entstate.origin, 200, 0, 24);
        VectorCopy(c.velocity, shot->velocity);
        // The owner decides whose shot it is. The stranger's shot flies exactly like the first
        // one, so only the owner can be the reason it is let by.
        shot->owner = c.enemys ? enemy : stranger;
        gi.linkentity(shot);
        picks = 0;
        vec3_t dodge = {0, 0, 0};
        EXPECT_EQ(MG_DodgeShots(f, c.dot, false, PickRight, dodge), c.picked);
        EXPECT_EQ(picks, c.picked ? 1 : 0);
        const vec3_t right_and_up = {0, -1, 1};  // its right and up, facing east
        // A dodge that was not picked must leave the caller's vector as it was, here zero.
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(dodge[i], c.picked ? right_and_up[i] : 0, 0.001f) << i;
        G_FreeEdict(shot);
    }
    edict_s *shot = G_Spawn();
    shot->solid = SOLID_BBOX;
    VectorSet(shot->entstate.origin, 200, 0, 24);
    VectorSet(shot->velocity, -300, 0, 0);
    shot->owner = enemy;
    gi.linkentity(shot);
    picks = 0;
    for (int i = 0; i < 200; i++) {
        // With the coin on, the same shot is offered 200 times. The bounds of 50 and 150 are wide
        // round an even split, so chance alone should practically not break the test.
        vec3_t dodge;
        MG_DodgeShots(f, -0.85f, true, PickRight, dodge);
    }
    EXPECT_GT(picks, 50) << "the coin takes some";
    EXPECT_LT(picks, 150) << "and lets some by";
}

// A forced blow always makes a flier flinch; another only now and then (two
// times in eleven), and never before two seconds have passed since the last
// flinch, that very moment counting as past for some kinds.
TEST_F(MonsterCoreTest, AFlierFlinchesAtAForcedBlowAndNowAndThenOnceItsLastFlinchIsPast)
{
    struct Case {
        const char *what;
        int         force;
        float       last_ends_in;
        bool        at_the_mark;
        int         least, most;  // of 220 blows
    } cases[] = {
        {"a forced blow, too soon", 1, 1, false, 220, 220},
        {"a blow too soon", 0, 1, true, 0, 0},
        {"a blow long after", 0, -5, false, 15, 70},
        {"a blow at the mark, counted as past", 0, 0, true, 15, 70},
        {"a blow at the mark, not counted", 0, 0, false, 0, 0},
    };
    edict_s *f = Creature();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int flinches = 0;
        for (int i = 0; i < 220; i++) {
            // The timer is set again for each blow, because a flinch moves it two seconds ahead
            // and would shut out the blows after it.
            f->monsterinfo.misc_timer2 = level.time + c.last_ends_in;
            if (MG_Flinches(f, c.force, c.at_the_mark)) {
                flinches++;
                EXPECT_FLOAT_EQ(f->monsterinfo.misc_timer2, level.time + 2);
            } else {
                // A blow that is shrugged off must not touch the timer; otherwise a stream of
                // small blows could keep a flier from ever flinching.
                EXPECT_FLOAT_EQ(f->monsterinfo.misc_timer2, level.time + c.last_ends_in);
            }
        }
        EXPECT_GE(flinches, c.least);
        EXPECT_LE(flinches, c.most);
    }
}

// A flier's way ahead is open when its trace runs through, or ends at its
// enemy; kinds that are strict also refuse a trace starting in a solid.
TEST_F(MonsterCoreTest, AFliersWayIsOpenThroughOrToItsEnemy)
{
    static trace_s answer;
    static vec3_t  traced_to;
    static int     traced_mask;
    gi.trace = [](const vec3_t, const vec3_t, const vec3_t, const vec3_t end, edict_s *, int mask, trace_s *tr) {
        *tr = answer;
        VectorCopy(end, traced_to);
        traced_mask = mask;
    };
    edict_s *f = Creature(), *enemy = Creature(500, 0);
    f->enemy = enemy;
    VectorClear(f->entstate.angles);
    struct Case {
        const char *what;
        float       fraction;
        bool        startsolid, at_enemy;
        flieropen_t open;
        bool        way_open;
    } cases[] = {
        {"through", 1, false, false, OPEN_BY_FRACTION, true},
        {"cut short", 0.5f, false, false, OPEN_BY_FRACTION, false},
        {"cut short by its enemy", 0.5f, false, true, OPEN_BY_FRACTION, true},
        {"through from inside a solid", 1, true, false, OPEN_BY_FRACTION, true},
        {"through from inside a solid, strict", 1, true, false, OPEN_OUT_OF_SOLIDS, false},
        {"through, strict", 1, false, false, OPEN_OUT_OF_SOLIDS, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        answer = {};
        answer.fraction = c.fraction;
        answer.startsolid = c.startsolid;
        answer.ent = c.at_enemy ? enemy : nullptr;
        // The distance is signed. Facing east, -64 asks for the way behind, and the end of the
        // trace must lie at a smaller x.
        EXPECT_EQ(MG_FlierWayOpen(f, -64, c.open), c.way_open);
        EXPECT_FLOAT_EQ(traced_to[0], f->entstate.origin[0] - 64) << "behind it, facing east";
        EXPECT_EQ(traced_mask, MASK_FLIER_PATH);
    }
}

// A flier dives at an enemy at least 128 below once the way down three
// quarters of the drop is open and from there it reaches its enemy.
TEST_F(MonsterCoreTest, AFlierSwoopsAtAnEnemyWellBelowWhenTheWayDownAndOnIsOpen)
{
    static trace_s  down, on;
    static int      traces;
    static float    low_z;
    static edict_s *enemy;
    gi.trace = [](const vec3_t, const vec3_t, const vec3_t, const vec3_t end, edict_s *, int, trace_s *tr) {
        *tr = traces++ == 0 ? down : on;
        if (traces == 1)
            low_z = end[2];
    };
    edict_s *f = Creature();
    enemy = Creature(300, 0);
    f->enemy = enemy;
    struct Case {
        const char *what;
        float       height;  // over the enemy
        float       down_fraction;
        bool        down_startsolid, on_at_enemy;
        flieropen_t open;
        bool        swoops;
        int         traces;
    } cases[] = {
        {"an enemy well below, the way open", 200, 1, false, true, OPEN_BY_FRACTION, true, 2},
        {"an enemy barely below", 100, 1, false, true, OPEN_BY_FRACTION, false, 0},
        {"the way down blocked", 200, 0.5f, false, true, OPEN_BY_FRACTION, false, 1},
        {"the way on blocked", 200, 1, false, false, OPEN_BY_FRACTION, false, 2},
        {"the way down starting in a solid", 200, 1, true, true, OPEN_BY_FRACTION, true, 2},
        {"the way down starting in a solid, strict", 200, 1, true, true, OPEN_OUT_OF_SOLIDS, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        VectorSet(f->entstate.origin, 0, 0, enemy->entstate.origin[2] + c.height);
        down = {};
        down.fraction = c.down_fraction;
        down.startsolid = c.down_startsolid;
        on = {};
        // The second trace is cut short in each case, so it can be open only by ending at the
        // enemy.
        on.fraction = 0.5f;
        on.ent = c.on_at_enemy ? enemy : nullptr;
        traces = 0;
        EXPECT_EQ(MG_FlierCanSwoop(f, enemy->entstate.origin, c.open), c.swoops);
        EXPECT_EQ(traces, c.traces);
        if (c.traces > 0) {
            EXPECT_FLOAT_EQ(low_z, f->entstate.origin[2] - 0.75f * c.height);
        }
    }
}

// Without a clear line at its enemy a flier heads for a side from which it
// has one, or drifts at random; with one it keeps its flight.
TEST_F(MonsterCoreTest, AFlierWithoutAClearLineHeadsForOneOrDrifts)
{
    static edict_s *enemy;
    static float    open_x;  // the x from which a trace reaches the enemy
    gi.trace = [](const vec3_t from, const vec3_t, const vec3_t, const vec3_t, edict_s *, int, trace_s *tr) {
        *tr = {};
        tr->fraction = 0.5f;
        tr->ent = std::fabs(from[0] - open_x) < 0.01f ? enemy : nullptr;
    };
    edict_s *f = Creature();
    enemy = Creature(500, 0);
    f->enemy = enemy;
    VectorClear(f->entstate.angles);
    // The numbers are the order in which the axes are tried, here forward, right and up.
    constexpr int forward_first[3] = {0, 1, 2};
    struct Case {
        const char *what;
        float       open_x;
        bool        moved;
        float       vx_min, vx_max, vz_min, vz_max;
    } cases[] = {
        {"a clear line: its flight is kept", 0, false, 7, 7, 7, 7},
        {"a clear line from ahead: it heads there", 128, true, 307, 407, 7, 7},
        {"no clear line anywhere: it drifts", 1000, true, -128, 128, -64, 64},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open_x = c.open_x;
        // The speeds are partly drawn by chance, so each case is run twenty times, from the same
        // flight each time.
        for (int i = 0; i < 20; i++) {
            VectorSet(f->velocity, 7, 7, 7);
            EXPECT_EQ(MG_FlyToClearLine(f, enemy->entstate.origin, forward_first), c.moved);
            EXPECT_GE(f->velocity[0], c.vx_min);
            EXPECT_LE(f->velocity[0], c.vx_max);
            EXPECT_GE(f->velocity[2], c.vz_min);
            EXPECT_LE(f->velocity[2], c.vz_max);
        }
    }
}

// A percher watches an enemy it sees; one within 150 or behind it drives it
// off, and one it does not see leaves it be.
TEST_F(MonsterCoreTest, APercherTakesOffFromAnEnemyNearOrBehindIt)
{
    // Each trace runs through to its end, so an enemy that exists is one the percher can see, and
    // only a missing enemy gives the unseen answer.
    gi.trace = [](const vec3_t, const vec3_t, const vec3_t, const vec3_t end, edict_s *, int, trace_s *tr) {
        *tr = {};
        tr->fraction = 1;
        VectorCopy(end, tr->endpos);
    };
    edict_s *f = Creature();
    VectorClear(f->entstate.angles);
    struct Case {
        const char  *what;
        bool         enemy;
        float        x, y;
        perchwatch_t watch;
        float        bearing_x, bearing_y;
    } cases[] = {
        {"no enemy", false, 0, 0, PERCH_UNSEEN, 0, 0},
        {"an enemy far ahead", true, 400, 0, PERCH_WATCHING, 1, 0},
        {"an enemy near ahead", true, 100, 0, PERCH_DISTURBED, 1, 0},
        {"an enemy far behind", true, -400, 0, PERCH_DISTURBED, -1, 0},
        {"an enemy far to the side", true, 0, 400, PERCH_WATCHING, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edict_s *enemy = c.enemy ? Creature(c.x, c.y) : nullptr;
        f->enemy = enemy;
        // Starting at zero, the vector shows that without an enemy no bearing is written.
        vec3_t to = {0, 0, 0};
        EXPECT_EQ(MG_PerchWatch(f, to), c.watch);
        EXPECT_NEAR(to[0], c.bearing_x, 0.001f);
        EXPECT_NEAR(to[1], c.bearing_y, 0.001f);
        if (enemy)
            G_FreeEdict(enemy);
    }
}

// A side step goes either way along the flier's right, and away from a wall
// within 100 on one side; strict kinds also step away from a start in a solid.
TEST_F(MonsterCoreTest, AFliersSideStepTurnsAwayFromAWallOnOneSide)
{
    static float blocked_y;  // the side (sign of y) whose trace is cut short; 0 for none
    static bool  in_solid;   // whether that side's trace starts in a solid instead
    gi.trace = [](const vec3_t from, const vec3_t, const vec3_t, const vec3_t end, edict_s *, int, trace_s *tr) {
        *tr = {};
        tr->fraction = 1;
        // The product is positive when the trace heads to the same side as the sign of blocked_y.
        // Facing east, right is negative y, so -1 blocks the right side and leaves a step to the
        // left, +1 on y.
        if (blocked_y != 0 && (end[1] - from[1]) * blocked_y > 0) {
            if (in_solid)
                tr->startsolid = true;
            else
                tr->fraction = 0.5f;
        }
    };
    edict_s *f = Creature();
    VectorClear(f->entstate.angles);
    const vec3_t right = {0, -1, 0};
    struct Case {
        const char *what;
        float       blocked_y;
        bool        in_solid;
        flieropen_t open;
        float       only_y;  // the one way it may step; 0 for either
    } cases[] = {
        {"room on both sides", 0, false, OPEN_BY_FRACTION, 0},
        {"a wall to its right", -1, false, OPEN_BY_FRACTION, 1},
        {"a wall to its left", 1, false, OPEN_OUT_OF_SOLIDS, -1},
        {"a solid start to its right", -1, true, OPEN_BY_FRACTION, 0},
        {"a solid start to its right, strict", -1, true, OPEN_OUT_OF_SOLIDS, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        blocked_y = c.blocked_y;
        in_solid = c.in_solid;
        bool lefts = false, rights = false;
        // The side is drawn anew each time. Forty tries have to agree on the open side when a wall
        // leaves just one, and have to show both sides when there is a free choice. A start in a
        // solid limits the choice only for the strict kinds.
        for (int i = 0; i < 40; i++) {
            vec3_t dodge;
            MG_SideStep(f, right, c.open, dodge);
            EXPECT_FLOAT_EQ(std::fabs(dodge[1]), 1);
            if (c.only_y != 0) {
                EXPECT_FLOAT_EQ(dodge[1], c.only_y);
            }
            (dodge[1] > 0 ? lefts : rights) = true;
        }
        if (c.only_y == 0) {
            EXPECT_TRUE(lefts && rights) << "either way at random";
        }
    }
}

static bool pain_perched, pain_flinched;
// The receiver's signature has no room for the perch, so the case leaves it in a static variable
// and picks the answer up from another.
static void FlierPain(edict_s *self, qmessage_s *msg)
{
    pain_flinched = MG_FlierPain(self, msg, pain_perched, tc::ANIM_RUN, false);
}

// A perched flier's pain sends it off its perch and it does not flinch; any
// other flier's pain is the flinch gate's to decide.
TEST_F(MonsterCoreTest, APerchedFliersPainSendsItOffItsPerchInsteadOfAFlinch)
{
    classStatics[tc::CID_TEST].msgReceivers[GMSG_PAIN] = FlierPain;
    edict_s *f = Creature(), *attacker = Creature(300, 0);
    struct Case {
        const char *what;
        bool        perched;
        int         forced;
        float       last_ends_in;
        bool        flinches;
        int         anim;
    } cases[] = {
        {"perched, forced", true, 1, -5, false, tc::ANIM_RUN},
        {"flying, forced", false, 1, 1, true, tc::ANIM_STAND},
        {"flying, unforced, too soon", false, 0, 1, false, tc::ANIM_STAND},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ClearMessageQueue(f);
        SetAnim(f, tc::ANIM_STAND);
        f->monsterinfo.misc_timer2 = level.time + c.last_ends_in;
        pain_perched = c.perched;
        // The answer is preset to the wrong one, so the case fails if the message does not get as
        // far as the receiver.
        pain_flinched = !c.flinches;
        QPostMessage(f, GMSG_PAIN, PRI_DIRECTIVE, "eeiii", f, attacker, c.forced, 7, hl_ArmLowerLeft);
        ProcessMessages(f);
        EXPECT_EQ(pain_flinched, c.flinches);
        EXPECT_EQ(f->anim_id, c.anim);
        EXPECT_FLOAT_EQ(f->monsterinfo.misc_timer2, level.time + (c.flinches ? 2 : c.last_ends_in));
    }
}

static int dust_puffs;
// Other effects may be made along the way and are let through uncounted. The arguments after the
// format are not needed, so they are not read.
static int CountDust(edict_s *, int type, int, const vec3_t, const char *, ...)
{
    if (type == FX_DUST_PUFF_ON_GROUND)
        dust_puffs++;
    return 0;
}

// A flier's death blow hands it to gravity with its dead box, or says it
// bursts; held, it keeps its flight and only keeps its tilt.
TEST_F(MonsterCoreTest, AFlierStruckDeadFallsWithItsDeadBoxOrBursts)
{
    struct Case {
        const char *what;
        bool        held;
        int         health;
        bool        falls, handed_to_gravity;
    } cases[] = {
        {"killed", false, -10, true, true},
        {"killed hard", false, -50, false, true},
        {"killed while held", true, -10, true, false},
        {"killed hard while held", true, -50, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edict_s *f = Creature();
        f->gravity_scale = 0;
        f->movetype = PHYSICSTYPE_FLY;
        f->monsterinfo.aiflags = c.held ? AIF_HELD : 0;
        f->health = c.health;
        VectorSet(f->entstate.angles, 10, 20, 30);
        // The kept tilt is cleared first, so a roll of 30 found in it later must have been copied
        // by the call.
        VectorClear(f->move_dir);
        f->msgHandler = G_CB(DefaultMsgHandler);
        EXPECT_EQ(MG_FallDead(f, 12, -39), c.falls);
        EXPECT_EQ(f->gravity_scale, c.handed_to_gravity ? 1 : 0);
        EXPECT_EQ(f->movetype, c.handed_to_gravity ? PHYSICSTYPE_STEP : PHYSICSTYPE_FLY);
        if (c.handed_to_gravity) {
            EXPECT_FLOAT_EQ(f->elasticity, 1.1f);
            EXPECT_FLOAT_EQ(f->box_min[0], -16);
            EXPECT_FLOAT_EQ(f->box_min[2], 0);
            EXPECT_FLOAT_EQ(f->box_max[1], 16);
            EXPECT_FLOAT_EQ(f->box_max[2], 12);
        }
        const bool dead_handler = f->msgHandler == G_CB(DeadMsgHandler);
        // The dead handler comes only with a real fall. A flier that bursts has not been given it
        // yet, nor has one that is still held.
        EXPECT_EQ(dead_handler, c.falls && c.handed_to_gravity);
        EXPECT_FLOAT_EQ(f->move_dir[ROLL], c.falls ? 30 : 0) << "its tilt is kept for levelling out";
        G_FreeEdict(f);
    }
}

// A tumbling flier falls until it is on the ground, the ground is within
// its reach below or its time is up; then a puff of dust rises.
TEST_F(MonsterCoreTest, ATumblingFlierComesDownOnGroundNearGroundOrInTime)
{
    static trace_s answer;
    static int     traces;
    static float   traced_z;
    gi.trace = [](const vec3_t, const vec3_t, const vec3_t, const vec3_t end, edict_s *, int, trace_s *tr) {
        *tr = answer;
        traces++;
        traced_z = end[2];
    };
    gi.CreateEffect = CountDust;
    struct Case {
        const char *what;
        bool        on_ground;
        float       fraction;
        bool        startsolid;
        float       reach, time_left;
        bool        down;
    } cases[] = {
        {"in open air, in time", false, 1, false, 32, 1, false},
        {"on the ground", true, 1, false, 32, 1, true},
        {"ground within reach", false, 0.5f, false, 32, 1, true},
        {"inside a solid", false, 1, true, 32, 1, true},
        {"its time is up", false, 1, false, 32, -1, true},
        {"ground below, not looked for", false, 0.5f, false, 0, 1, false},
        {"not looked for, its time is up", false, 0.5f, false, 0, -1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edict_s *f = Creature();
        f->groundentity = c.on_ground ? g_edicts : nullptr;
        answer = {};
        answer.fraction = c.fraction;
        answer.startsolid = c.startsolid;
        traces = dust_puffs = 0;
        EXPECT_EQ(MG_Tumble(f, 16, c.reach, level.time + c.time_left), c.down);
        EXPECT_EQ(dust_puffs, c.down ? 1 : 0);
        // With a reach the trace is made even when the flier already stands on the ground, so the
        // count is 1 in that case too.
        EXPECT_EQ(traces, c.reach > 0 ? 1 : 0);
        if (c.reach > 0) {
            EXPECT_FLOAT_EQ(traced_z, f->entstate.origin[2] - c.reach);
        }
        // Gravity, the step movement and the box top of 16 are set on each call, also while it is
        // still in the air.
        EXPECT_EQ(f->gravity_scale, 1);
        EXPECT_EQ(f->movetype, PHYSICSTYPE_STEP);
        EXPECT_FLOAT_EQ(f->box_max[2], 16);
        G_FreeEdict(f);
    }
}

// A spawn's own ranges stand; the ones it left unset come from its class's
// row, and a class id off the table reads the first row.
TEST_F(MonsterCoreTest, UnsetAttackRangesComeFromTheClassRow)
{
    struct Case {
        const char *what;
        int         class_id;
        float       melee;
        int         jump, wakeup;
    } cases[] = {
        {"all unset", CID_IMP, 0, 0, 0},
        {"its own melee range", CID_IMP, 7, 0, 0},
        {"its own jump chance and wake-up distance", CID_HARPY, 0, 3, 500},
        {"a class off the table", NUM_CLASSIDS + 4, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edict_s *e = G_Spawn();
        e->class_id = c.class_id;
        e->monsterinfo.melee_range = c.melee;
        e->monsterinfo.jump_chance = c.jump;
        e->monsterinfo.wakeup_distance = c.wakeup;
        MG_ClassRanges(e);
        // The test works out the row as the function must: an id past the end falls back to row 0
        // instead of reading beyond the table.
        const int             row = c.class_id < NUM_CLASSIDS ? c.class_id : 0;
        const attackranges_s &r = AttackRangesForClass[static_cast<size_t>(row)];
        const monsterinfo_s  &mi = e->monsterinfo;
        EXPECT_EQ(mi.melee_range, c.melee ? c.melee : r.melee);
        EXPECT_EQ(mi.missile_range, r.missile);
        EXPECT_EQ(mi.min_missile_range, r.min_missile);
        EXPECT_EQ(mi.bypass_missile_chance, r.bypass_chance);
        EXPECT_EQ(mi.jump_chance, c.jump ? c.jump : JumpChanceForClass[static_cast<size_t>(row)]);
        EXPECT_EQ(mi.wakeup_distance, c.wakeup ? c.wakeup : DEFAULT_WAKEUP_DISTANCE);
        G_FreeEdict(e);
    }
}

static int  bursts;
// Takes the place of a real burst, so the test can tell that the function handed to
// projectile_stick is the one stored as the think.
static void CountBurst(edict_s *) { bursts++; }

// A shot's model faces its flight a quarter turn on, its pitch turned about
// where asked; stuck, it stops, shows its mark and bursts a moment later.
TEST_F(MonsterCoreTest, AShotFacesItsFlightAndOneStuckBurstsAMomentLater)
{
    edict_s *shot = G_Spawn();
    // This flight has a yaw of 90, and a quarter turn more makes 180. The second call gives 180
    // again, so the angles are worked out afresh from the velocity and do not build up from call
    // to call. Its pitch is the first one with the sign turned, brought back into the circle.
    VectorSet(shot->velocity, 0, 100, 100);  // north and up at 45 degrees
    projectile_face_flight(shot, false);
    EXPECT_NEAR(shot->entstate.angles[YAW], 180, 0.01f);
    const float pitch = shot->entstate.angles[PITCH];
    projectile_face_flight(shot, true);
    EXPECT_NEAR(shot->entstate.angles[PITCH], anglemod(-pitch), 0.01f);
    EXPECT_NEAR(shot->entstate.angles[YAW], 180, 0.01f);

    // A touch function and an effect flag are set beforehand to show the difference: the touch
    // must go, so that a stuck shot does not strike again, while the flag must stay beside the new
    // one.
    shot->touch = G_CB(M_Touch);
    shot->entstate.effect_flags = EF_ON_FIRE;
    // The delay varies between half a second and one and a half, so it is checked over twenty
    // calls and not for a single value.
    for (int i = 0; i < 20; i++) {
        projectile_stick(shot, EF_ARROW_STUCK, G_CB(CountBurst));
        EXPECT_TRUE(VectorCompare(shot->velocity, vec3_origin));
        EXPECT_EQ(shot->entstate.effect_flags, EF_ON_FIRE | EF_ARROW_STUCK);
        EXPECT_FALSE(shot->touch);
        EXPECT_GE(shot->think_time, level.time + 0.5f);
        EXPECT_LE(shot->think_time, level.time + 1.5f);
    }
    bursts = 0;
    shot->think(shot);
    EXPECT_EQ(bursts, 1);
}

// Hurled by its death, a body flies on along the blow at its speed and up
// within its rise, turning at its rate to face where the blow came from.
TEST_F(MonsterCoreTest, AHurledBodyFliesOnAlongTheBlowFacingWhereItCameFrom)
{
    struct Case {
        const char *what;
        vec3_t      along;
        float       turn, speed;
        int         rise_min, rise_max;
        float       yaw, vx, vy;
    } cases[] = {
        {"a blow from the west", {50, 0, 10}, 24, 300, 150, 200, 180, 300 * 50 / std::sqrt(2600.0f), 0},
        {"a blow from the south", {0, 20, 0}, 16, 250, 150, 250, 270, 0, 250},
        {"no blow: it only rises", {0, 0, 0}, 48, 300, 150, 200, 0, 0, 0},
    };
    edict_s *e = Creature();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 10; i++) {
            // The old velocity is small but not zero. It must be replaced and not added to, or the
            // sideways speeds would be off by 1 and 2.
            VectorSet(e->velocity, 1, 2, 3);
            M_HurlBack(e, c.along, c.turn, c.speed, c.rise_min, c.rise_max);
            EXPECT_NEAR(e->ideal_yaw, c.yaw, 0.01f);
            EXPECT_EQ(e->yaw_speed, c.turn);
            EXPECT_NEAR(e->velocity[0], c.vx, 0.01f);
            EXPECT_NEAR(e->velocity[1], c.vy, 0.01f);
            EXPECT_GE(e->velocity[2], c.rise_min);
            EXPECT_LE(e->velocity[2], c.rise_max);
        }
    }
    // Its own flight may be the way: it is read before it changes.
    VectorSet(e->velocity, 0, -40, 0);
    // The direction handed in is the very vector the call overwrites. Were the speeds written
    // before the yaw and the length are read, the result would be made from half-changed numbers.
    M_HurlBack(e, e->velocity, 16, 300, 150, 250);
    EXPECT_NEAR(e->ideal_yaw, 90, 0.01f);
    EXPECT_NEAR(e->velocity[1], -300, 0.01f);
}

// A flier finds the one side, of its axes either way, from which its enemy
// is in clear line, and none where there is none.
TEST_F(MonsterCoreTest, AFlierFindsTheSideFromWhichItsEnemyIsInClearLine)
{
    static edict_s *enemy;
    static float    open_x;  // the x from which a trace reaches the enemy
    static int      traced_mask;
    gi.trace = [](const vec3_t from, const vec3_t, const vec3_t, const vec3_t, edict_s *, int mask, trace_s *tr) {
        *tr = {};
        tr->fraction = 0.5f;
        tr->ent = std::fabs(from[0] - open_x) < 0.01f ? enemy : nullptr;
        traced_mask = mask;
    };
    edict_s *f = Creature();
    enemy = Creature(500, 0);
    f->enemy = enemy;
    for (float open : {-64.0f, 64.0f}) {
        SCOPED_TRACE(open);
        open_x = open;
        vec3_t       first = {0, 1, 0}, second = {1, 0, 0}, third = {0, 0, 1}, out = {0, 0, 0};
        float *const axes[3] = {first, second, third};
        ASSERT_TRUE(MG_ClearSideToEnemy(f, enemy->entstate.origin, axes, 64, MASK_FLIER_PATH, out));
        EXPECT_FLOAT_EQ(out[0], open / 64);
        EXPECT_EQ(traced_mask, MASK_FLIER_PATH);
    }
    // No probe starts at x 1000, so all sides fail and the call must say so by its result.
    open_x = 1000;
    vec3_t       first = {0, 1, 0}, second = {1, 0, 0}, third = {0, 0, 1}, out = {0, 0, 0};
    float *const axes[3] = {first, second, third};
    EXPECT_FALSE(MG_ClearSideToEnemy(f, enemy->entstate.origin, axes, 64, MASK_FLIER_PATH, out));
}

namespace scene {
int  deeds, deed_id, anim_at_deed;
// Keeps the animation playing at the time of the call, which shows later whether the deed ran
// before or after the move began.
void Deed(edict_s *self, int msg_id)
{
    deeds++;
    deed_id = msg_id;
    anim_at_deed = self->anim_id;
}
// Both receivers share these two rows. They differ in the fallback animation, its flags, the name
// to print under and the deed.
constexpr c_msg_s kMsgs[] = {{SCENE_IDLE, tc::ANIM_RUN, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
                             {SCENE_LEAVE, tc::ANIM_MELEE, 0}};
void              Named(edict_s *self, qmessage_s *msg)
{
    C_StartSceneMove(self, msg, {kMsgs, tc::ANIM_DEATH, C_FLAG_DISTANCE, "test_c_anims", Deed});
}
void Quiet(edict_s *self, qmessage_s *msg)
{
    // With no name the fallback starts without a printed line, and with no deed a listed message
    // goes straight to its move; both nulls must be accepted.
    C_StartSceneMove(self, msg, {kMsgs, tc::ANIM_STAND, C_FLAG_HOLD, nullptr, nullptr});
}
}  // namespace scene

// A scene message starts the move its row names with the row's flags alone,
// after the class's own deed; one the class does not list starts the
// fallback, said aloud when the class gives a name to say it under.
TEST_F(MonsterCoreTest, ASceneMessageStartsItsRowsMoveAndAnUnlistedOneTheFallback)
{
    struct Case {
        const char  *what;
        msghandler_t receiver;
        int          msg, anim, flags;
        int          deed;  // the message the deed saw, -1 none
        const char  *printed;
    };
    const Case cases[] = {
        {"a listed message", scene::Named, SCENE_IDLE, tc::ANIM_RUN, C_FLAG_REPEAT | C_FLAG_NO_IDLE, SCENE_IDLE, ""},
        {"a row without flags", scene::Named, SCENE_LEAVE, tc::ANIM_MELEE, 0, SCENE_LEAVE, ""},
        {"an unlisted one", scene::Named, SCENE_DEATH1, tc::ANIM_DEATH, C_FLAG_DISTANCE, -1,
         "test_c_anims: invalid MSG_C\n"},
        {"an unlisted one, quietly", scene::Quiet, SCENE_DEATH1, tc::ANIM_STAND, C_FLAG_HOLD, -1, ""},
        {"a listed one without a deed", scene::Quiet, SCENE_IDLE, tc::ANIM_RUN, C_FLAG_REPEAT | C_FLAG_NO_IDLE, -1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edict_s *e = Creature();
        ClearMessageQueue(e);
        e->entstate.angles[YAW] = 10;
        e->anim_id = -1;
        // Flags from an earlier scene are set on purpose. The row's flags must replace them, so
        // the row without flags has to end at 0 and not keep the old ones.
        e->monsterinfo.c_flags = C_FLAG_HOLD | C_FLAG_DISTANCE;
        classStatics[tc::CID_TEST].msgReceivers[c.msg] = c.receiver;
        scene::deeds = 0;
        // -2 is neither an animation used here nor the -1 the creature starts with, so a deed that
        // did not run cannot look like one that did.
        scene::deed_id = scene::anim_at_deed = -2;
        // The capture has to exist before the message is processed, because the complaint about an
        // unlisted message is printed during that call.
        nvtest::Capture printed;
        QPostMessage(e, c.msg, PRI_DIRECTIVE, "iiige", 40, 90, 3, nullptr, nullptr);
        ProcessMessages(e);
        EXPECT_EQ(printed.Text(), c.printed);
        EXPECT_EQ(e->anim_id, c.anim);
        EXPECT_EQ(e->monsterinfo.c_flags, c.flags);
        EXPECT_EQ(scene::deeds, c.deed < 0 ? 0 : 1);
        if (c.deed >= 0) {
            EXPECT_EQ(scene::deed_id, c.deed);
            EXPECT_EQ(scene::anim_at_deed, -1) << "the deed comes before the move starts";
        }
        // the message's walk, turn and repeat count are read first
        EXPECT_EQ(e->monsterinfo.c_dist, 40);
        EXPECT_EQ(e->monsterinfo.c_repeat, 3);
        // The turn in the message is added to the yaw the creature has: 10 and 90 make 100.
        EXPECT_NEAR(e->ideal_yaw, 100, 0.01f);
        G_FreeEdict(e);
    }
}
