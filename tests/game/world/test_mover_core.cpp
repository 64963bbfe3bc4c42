// The mover core's arithmetic, stepped frame by frame without a world: the
// constant and accelerated paths land exactly, rotations take their whole
// frames, trains turn over their legs; and map numbers that would index past
// a table or divide by zero are refused or tamed.
#include "game/game_fixture.h"
#include "game/world/g_world.h"

#include <cmath>

namespace {

using nvtest::GameTest;
using nvtest::Record;

// Runs the mover formulas and some map-driven spawn functions on entities made by hand, with no
// map loaded. For the movement tests, Mover makes an entity with its rates, a calc call plans the
// move, and Frame advances the clock, runs a due think and applies the velocities until the
// Arrived callback records the frame number. That number is static and shared, with zero meaning
// not there yet, so it has to be cleared before each move. level.current_entity decides whether a
// move starts at once or a frame later. The remaining tests spawn entities through ED_CallSpawn
// and look at what is kept, freed or changed.
class MoverCoreTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        StartGame();
        // Being static, it outlives the fixture object and would carry over from the test before.
        arrived = 0;
    }

    // Three equal rates take the constant path and count in units a second; the accelerated cases
    // count in units a frame. So 100, 100, 100 moves 10 a frame, while 20, 5, 5 climbs by 5 a
    // frame up to 20.
    edict_s *Mover(float speed, float accel, float decel)
    {
        edict_s *e = G_Spawn();
        e->classname = const_cast<char *>("test_mover");
        e->mover.top_speed = speed;
        e->mover.accel_rate = accel;
        e->mover.decel_rate = decel;
        return e;
    }

    // One game frame as the pusher physics sees a lone mover: its think when
    // due, then its velocities applied. Returns the distance moved.
    float Frame(edict_s *e)
    {
        level.frame_count++;
        // Worked out from the frame number and not added up, so rounding errors do not gather over
        // a long move.
        level.time = level.frame_count * FRAMETIME;
        level.current_entity = e;
        // The think comes before the velocities are applied, so a velocity it sets already moves
        // the entity in this frame.
        if (e->think && ThinkTime(e))
            e->think(e);
        vec3_t before;
        VectorCopy(e->entstate.origin, before);
        VectorMA(e->entstate.origin, FRAMETIME, e->velocity, e->entstate.origin);
        VectorMA(e->entstate.angles, FRAMETIME, e->angle_velocity, e->entstate.angles);
        vec3_t d;
        VectorSubtract(e->entstate.origin, before, d);
        // Only the origin is measured; a pure rotation returns 0, and the rotation test compares
        // the angles itself.
        return VectorLength(d);
    }

    static void Arrived(edict_s *) { arrived = level.frame_count; }
    static int  arrived;
};
int MoverCoreTest::arrived;

TEST_F(MoverCoreTest, LinearMovesLandExactlyWithTheirFrameCounts)
{
    struct Case {
        const char *what;
        float       speed, accel, decel, distance;
        // For 200 units the frames run 5, 10, 15, then seven of 20, then 15, 10, 5: 30 + 140 + 30
        // in 13 frames. For 60 they run 5, 10, 15, 15, 10, 5, which is 6 frames with a peak of 15.
        int         moving_frames;  // frames with a velocity
        float       peak;           // fastest frame, in units
    } cases[] = {
        {"250 at a constant 100", 100, 100, 100, 250, 25, 10},
        {"7 at a constant 100: one frame of 70 a second", 100, 100, 100, 7, 1, 7},
        {"200 accelerating 5 to 20 per frame", 20, 5, 5, 200, 13, 20},
        {"60 too short to reach 20 per frame", 20, 5, 5, 60, 6, 15},
        {"3, shorter than one step of acceleration", 20, 5, 5, 3, 1, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edict_s     *e = Mover(c.speed, c.accel, c.decel);
        const vec3_t dest = {c.distance, 0, 0};
        level.current_entity = nullptr;  // started by someone else: next frame
        Move_Calc(e, dest, G_CB(Arrived));
        arrived = 0;
        int   moving = 0, start = level.frame_count;
        float peak = 0;
        // The limit of 100 frames ends a move that never arrives; arrived then stays 0 and the
        // check against start fails.
        for (int i = 0; i < 100 && !arrived; i++) {
            float d = Frame(e);
            // The tolerance keeps rounding noise from being counted as a moving frame.
            if (d > 0.0001f)
                moving++;
            peak = std::fmax(peak, d);
        }
        EXPECT_NEAR(e->entstate.origin[0], c.distance, 0.01f);
        EXPECT_EQ(moving, c.moving_frames);
        EXPECT_NEAR(peak, c.peak, 0.01f);
        EXPECT_GT(arrived, start);
        // The mover must be left at rest, or it would drift on past its destination in later
        // frames.
        EXPECT_TRUE(VectorCompare(e->velocity, vec3_origin));
        G_FreeEdict(e);
    }
}

TEST_F(MoverCoreTest, TheAcceleratedPathPlansItsPeakAndBrakingDistance)
{
    struct Case {
        // Braking distance is the sum of the steps down from the peak: 20 + 15 + 10 + 5 = 50, and
        // 15 + 10 + 5 = 30. The formula in the second case gives the same 15 * 4 / 2 = 30.
        float remaining, peak, brake;
    } cases[] = {{200, 20, 50}, {60, 15, 15 * (15 / 5.0f + 1) / 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.remaining);
        moverinfo_s m{};
        m.accel_rate = m.decel_rate = 5;
        m.top_speed = 20;
        m.remaining = c.remaining;
        plat_CalcAcceleratedMove(&m);
        EXPECT_NEAR(m.peak_speed, c.peak, 0.001f);
        EXPECT_NEAR(m.brake_distance, c.brake, 0.001f);
    }
}

TEST_F(MoverCoreTest, ARotationTakesItsWholeFramesThenAnEmptyFinalOne)
{
    edict_s *e = Mover(100, 100, 100);
    VectorSet(e->mover.end_angles, 0, 90, 0);
    // The state chooses the goal: going up turns towards end_angles, going down towards the start
    // angles, which are zero here.
    e->mover.state = MOVER_GOING_UP;
    level.current_entity = e;  // the mover's own frame: it starts now
    AngleMove_Calc(e, G_CB(Arrived));
    EXPECT_NEAR(e->angle_velocity[1], 100, 0.01f);
    int turning = 0;
    for (int i = 0; i < 20 && !arrived; i++) {
        vec3_t before;
        VectorCopy(e->entstate.angles, before);
        Frame(e);
        if (std::fabs(e->entstate.angles[1] - before[1]) > 0.0001f)
            turning++;
    }
    // 100 degrees a second is 10 a frame, so 90 degrees take nine frames. Arrival comes later, in
    // a frame that turns nothing.
    EXPECT_EQ(turning, 9);
    EXPECT_NEAR(e->entstate.angles[1], 90, 0.01f);
    EXPECT_GT(arrived, 0);

    // Going down turns back to the start angles.
    arrived = 0;
    e->mover.state = MOVER_GOING_DOWN;
    AngleMove_Calc(e, G_CB(Arrived));
    for (int i = 0; i < 20 && !arrived; i++)
        Frame(e);
    EXPECT_NEAR(e->entstate.angles[1], 0, 0.01f);
}

TEST_F(MoverCoreTest, ATrainTurnsMostOfItsCornersAnglesOverTheLeg)
{
    edict_s *train = Mover(100, 100, 100);
    edict_s *corner = G_Spawn();
    VectorSet(corner->entstate.angles, 0, 90, 0);
    const vec3_t dest = {100, 0, 0};
    TrainAngleMove_Calc(train, corner, dest);
    // The leg of 100 units at speed 100 lasts one second, and 87.3 is 97 percent of the 90
    // degrees; end_angles below still holds the full 90.
    EXPECT_NEAR(train->angle_velocity[0], 87.3f, 0.001f);  // the corner's yaw turns the pitch
    EXPECT_EQ(train->angle_velocity[1], 0);
    EXPECT_NEAR(train->mover.end_angles[0], 90, 0.001f);

    // The train still has its turn from the call before, so the zero expected next shows that the
    // old turn is cleared and not just left alone.
    VectorClear(corner->entstate.angles);
    TrainAngleMove_Calc(train, corner, dest);
    EXPECT_TRUE(VectorCompare(train->angle_velocity, vec3_origin)) << "a corner without angles";
    TrainAngleMove_Calc(train, nullptr, dest);
    EXPECT_TRUE(VectorCompare(train->angle_velocity, vec3_origin));
}

TEST_F(MoverCoreTest, OnlyATeamsFirstMemberIsHeard)
{
    edict_s *first = Mover(100, 100, 100), *member = Mover(100, 100, 100);
    for (edict_s *e : {first, member}) {
        // The value is wider than a byte on purpose: only the low eight bits, 0xff, reach
        // loop_sound.
        e->mover.travel_sound = 0x1ff;
        // A marker value: a member that is skipped still reads 7 after both the start and the
        // stop.
        e->entstate.loop_sound = 7;
    }
    member->entity_flags |= FL_TEAMSLAVE;
    Mover_StartSound(first);
    Mover_StartSound(member);
    EXPECT_EQ(first->entstate.loop_sound, 0xff);
    EXPECT_EQ(first->entstate.loop_sound_data, 250);
    EXPECT_EQ(member->entstate.loop_sound, 7);
    Mover_StopSound(first);
    Mover_StopSound(member);
    EXPECT_EQ(first->entstate.loop_sound, 0);
    EXPECT_EQ(member->entstate.loop_sound, 7);
}

// ---------------------------------------------------------------------------
// Map numbers the tables and formulas cannot take

TEST_F(MoverCoreTest, SpawnerStylesOutsideTheTablesAreRefusedAtSpawn)
{
    struct Case {
        int  style;
        // Styles 0 to 28 are valid, so -1 and 29 test the values just outside and 0 and 28 the two
        // ends.
        bool kept;
    } cases[] = {{-1, false}, {29, false}, {1000, false}, {0, true}, {28, true}, {7, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        edict_s *e = G_Spawn();
        e->classname = const_cast<char *>("func_monsterspawner");
        e->style = c.style;
        e->targetname = const_cast<char *>("spawn_here");
        ED_CallSpawn(e);
        // A refused spawner has been freed, but its slot in the entity array can still be read,
        // and in_use tells the outcome.
        EXPECT_EQ(e->in_use, c.kept);
        if (c.kept) {
            EXPECT_NE(e->use, nullptr);
            G_FreeEdict(e);
        }
    }
}

TEST_F(MoverCoreTest, ASpawnerFiresItsStylesClassAndCountsDown)
{
    // Style 0 names a class without a spawn function: each firing says so
    // and the spawner goes on counting.
    edict_s *e = G_Spawn();
    e->classname = const_cast<char *>("func_monsterspawner");
    e->style = 0;
    // With two to go, the first firing is not the last one, which the check of the owner below
    // depends on.
    e->count = 2;
    e->targetname = const_cast<char *>("spawn_here");
    ED_CallSpawn(e);
    // Made after the spawn call, so the text searched comes from the firing.
    nvtest::Capture cap;
    e->use(e, nullptr, nullptr);
    EXPECT_NE(cap.Text().find("monster_nothing doesn't have a spawn function"), std::string::npos);
    EXPECT_EQ(e->count, 1);
    edict_s *made = G_Find(nullptr, FOFS(classname), "monster_nothing");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->owner, e) << "the spawner owns all but its last creature";
    EXPECT_EQ(made->class_id, 0);
}

TEST_F(MoverCoreTest, ALightRampOfNoDurationSwitchesAtOnce)
{
    edict_s *light = G_Spawn();
    light->classname = const_cast<char *>("light");
    light->targetname = const_cast<char *>("lamp");
    // The light is found by its name and its style picks the configstring, so the ramp's letter
    // shows up at CS_LIGHTS + 12.
    light->style = 12;

    struct Case {
        const char *what;
        // The length of the ramp in seconds: at 0 the first use goes straight to the last letter,
        // at 1 it begins with the first.
        float       speed;
        std::string first_letter;
    } cases[] = {{"no duration", 0, "z"}, {"a second", 1, "a"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edict_s *ramp = G_Spawn();
        ramp->classname = const_cast<char *>("target_lightramp");
        ramp->message = const_cast<char *>("az");
        ramp->target = const_cast<char *>("lamp");
        ramp->speed = c.speed;
        ED_CallSpawn(ramp);
        ASSERT_TRUE(ramp->in_use);
        // An unguarded division by a speed of 0 would leave an infinity here.
        EXPECT_TRUE(std::isfinite(ramp->move_dir[2]));
        ramp->use(ramp, nullptr, nullptr);
        EXPECT_EQ(Record().configstrings[CS_LIGHTS + 12], c.first_letter);
        G_FreeEdict(ramp);
    }
}

TEST_F(MoverCoreTest, ALightRampRefusesMalformedRampsAndStylesOutsideTheTable)
{
    struct Case {
        const char *message;
        int         style;
        // The refused messages have equal letters, a capital or three letters. Of the styles, 255
        // is the last one accepted, while 256 and -3 lie outside.
        bool        kept_after_use;
    } cases[] = {{"aa", 0, false},   {"aB", 0, false},  {"abc", 0, false},
                 {"az", 256, false}, {"az", -3, false}, {"az", 255, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.message) + " style " + std::to_string(c.style));
        edict_s *light = G_Spawn();
        light->classname = const_cast<char *>("light");
        light->targetname = const_cast<char *>("lamp2");
        light->style = c.style;
        edict_s *ramp = G_Spawn();
        ramp->classname = const_cast<char *>("target_lightramp");
        ramp->message = const_cast<char *>(c.message);
        ramp->target = const_cast<char *>("lamp2");
        ramp->speed = 2;
        ED_CallSpawn(ramp);
        // A refusal may come at spawn or only at the first use, when the light's style is known; a
        // ramp already freed must not be used.
        if (ramp->in_use)
            ramp->use(ramp, nullptr, nullptr);
        EXPECT_EQ(ramp->in_use, c.kept_after_use);
        if (ramp->in_use)
            G_FreeEdict(ramp);
        // Freed each round so that the next ramp finds only its own light under the shared name.
        G_FreeEdict(light);
    }
}

TEST_F(MoverCoreTest, AnEarthquakeLiftsPlayersByTheirMassAndLeavesMasslessOnesDown)
{
    imports.soundindex = [](const char *) { return 3; };
    imports.positioned_sound = [](const vec3_t, edict_s *, chan_t, int, float, float, float) {};
    gi = imports;

    edict_s *quake = G_Spawn();
    quake->classname = const_cast<char *>("target_earthquake");
    quake->targetname = const_cast<char *>("shake");
    ED_CallSpawn(quake);
    // The map gives no count, so this is the default: the quake lasts 5 seconds.
    EXPECT_EQ(quake->count, 5);

    edict_s *heavy = &g_edicts[1], *massless = &g_edicts[2];
    for (edict_s *p : {heavy, massless}) {
        G_InitEdict(p);
        // Entity 0 is the world, so player entities 1 and 2 go with clients 0 and 1.
        p->client = &game.clients[p == heavy ? 0 : 1];
        p->groundentity = g_edicts;
    }
    heavy->mass = 200;
    // A zero mass must not reach a division: the velocity has to stay finite, and in fact zero.
    massless->mass = 0;
    quake->use(quake, nullptr, nullptr);
    RunUntil(level.time + 0.1f);
    EXPECT_NEAR(heavy->velocity[2], 100, 0.001f);
    EXPECT_TRUE(std::isfinite(massless->velocity[2]));
    EXPECT_EQ(massless->velocity[2], 0);

    // It stops at its end time and stays stopped.
    RunUntil(level.time + 6);
    // Cleared after the quake's 5 seconds are over, so that a late push in the next second would
    // show.
    heavy->velocity[2] = 0;
    RunUntil(level.time + 1);
    EXPECT_EQ(heavy->velocity[2], 0);
}

}  // namespace
