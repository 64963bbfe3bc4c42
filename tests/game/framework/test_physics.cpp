// Things moving on a forged map: sliding down a slope, bouncing, missiles
// touching walls, pushers shoving and being blocked, and blasts that fall off
// with distance and stop at walls.
#include "support/world_fixture.h"

#include <cmath>

namespace {

// Each plane is a normal and its distance, so the sloping face is 0.8x + 0.6z = -80. At the back
// plane x = -300 that gives z = 160 / 0.6, about 267. The brush has no bottom gap: the plane
// facing down lies at z = 0.
std::string Slope()
{
    // A ramp falling toward +x: its top has the normal (0.8, 0, 0.6) and
    // meets the floor at x = -100.
    return forge::PlaneBrush(
        {{{0.8, 0, 0.6}, -80}, {{0, 0, -1}, 0}, {{-1, 0, 0}, 300}, {{0, 1, 0}, 64}, {{0, -1, 0}, 64}});
}

class PhysicsTest : public nvtest::WorldGameTest {
protected:
    // The blast wall spans y -100 to 100, so it hides what stands behind it from the bomb at y =
    // 0. The pillar's near face at x = 150 limits how far door 2 can shove a box.
    std::string WorldBrushes() const override
    {
        return Slope() + forge::BoxBrush({300, -100, 0}, {316, 100, 200}) +  // blast wall
               forge::BoxBrush({150, 200, 0}, {166, 300, 128});              // pillar behind door 2
    }
    std::string OtherEntities() const override
    {
        // The order matters: the first block's brush becomes inline model *1 and the second *2,
        // the names the tests pass to Door.
        return forge::Entity({{"classname", "test_door"}}, forge::BoxBrush({100, -64, 0}, {116, 64, 128})) +
               forge::Entity({{"classname", "test_door"}}, forge::BoxBrush({100, 200, 0}, {116, 300, 128}));
    }

    edict_s *Door(const char *model)
    {
        // The brushes are built at their place in the world and the origin stays 0, so
        // entstate.origin reads as the distance the door has moved. The model is set before
        // linking because linking needs its bounds.
        edict_s *e = G_Spawn();
        e->movetype = PHYSICSTYPE_PUSH;
        e->solid = SOLID_BSP;
        e->classname = const_cast<char *>("test_door");
        gi.setmodel(e, model);
        gi.linkentity(e);
        return e;
    }
};

TEST_F(PhysicsTest, ABoxSlidesDownTheSlopeAndStopsOnFlatGround)
{
    StartLevel();
    const vec3_t start = {-250, 0, 230};
    edict_s     *box = Thing(PHYSICSTYPE_STEP, start);
    // Six seconds at a tenth of a second a frame. The box starts above the ramp, whose surface at
    // x = -250 is at z = 200, so it falls on first and then slides.
    Frames(60);
    EXPECT_GT(box->entstate.origin[0], -100) << "still on the slope";
    EXPECT_NEAR(box->entstate.origin[2], 8, 1.0f);
    // Exact zero is asked for, not merely a small speed: a leftover would creep on in the frames
    // run below. The ground is g_edicts, the world in slot 0.
    EXPECT_EQ(VectorLength(box->velocity), 0);
    EXPECT_EQ(box->groundentity, g_edicts);

    vec3_t rested;
    VectorCopy(box->entstate.origin, rested);
    Frames(10);
    EXPECT_TRUE(VectorCompare(rested, box->entstate.origin)) << "it keeps moving on flat ground";
}

TEST_F(PhysicsTest, ABoxRestsOnTheFloorWhereItLands)
{
    StartLevel();
    const vec3_t start = {0, 0, 100};
    edict_s     *box = Thing(PHYSICSTYPE_STEP, start);
    Frames(30);
    // The drop is straight, so any sideways drift would come from the landing itself.
    EXPECT_NEAR(box->entstate.origin[0], 0, 0.01f);
    EXPECT_NEAR(box->entstate.origin[2], 8, 1.0f);
    EXPECT_EQ(box->groundentity, g_edicts);
}

TEST_F(PhysicsTest, ABouncingObjectLosesSpeedOnEachBounceAndComesToRest)
{
    StartLevel();
    const vec3_t start = {0, 300, 300};
    edict_s     *ball = Thing(PHYSICSTYPE_FLY, start);
    ball->elasticity = 1.5f;

    std::vector<float> rebounds;
    float              last_vz = 0;
    // Ends as soon as the ball has ground under it; the 200 frames only keep a ball that bounces
    // forever from hanging the test.
    for (int i = 0; i < 200 && !ball->groundentity; i++) {
        Frames(1);
        // A bounce shows as falling in one frame and rising in the next, so each one is recorded
        // once, with its speed after the hit. last_vz starts at 0, so the first frame cannot
        // count.
        if (last_vz < 0 && ball->velocity[2] > 0)
            rebounds.push_back(ball->velocity[2]);
        last_vz = ball->velocity[2];
    }
    // With fewer than two rebounds the loop below would compare nothing and pass.
    ASSERT_GE(rebounds.size(), 2u);
    for (size_t i = 1; i < rebounds.size(); i++)
        EXPECT_LT(rebounds[i], rebounds[i - 1]) << "bounce " << i;
    EXPECT_EQ(ball->groundentity, g_edicts);
    EXPECT_EQ(VectorLength(ball->velocity), 0);
    EXPECT_NEAR(ball->entstate.origin[2], 8, 1.0f);
}

// The touch callback is a plain function with no place for test state, so it reports through these
// globals. A test that counts touches has to zero the counter first.
int      touches;
edict_s *touched;
void     CountTouch(edict_s *, edict_s *other, plane_s *, surface_s *)
{
    touches++;
    touched = other;
}

TEST_F(PhysicsTest, AMissileTouchesTheWallOnceAndKeepsOnlyItsSlideAlongIt)
{
    StartLevel();
    touches = 0;
    const vec3_t start = {0, -300, 32};
    edict_s     *missile = Thing(PHYSICSTYPE_MISSILE, start, 2);
    missile->velocity[0] = 800;
    missile->velocity[1] = 100;
    missile->touch = G_CB(CountTouch);
    // At 80 units a frame the missile arrives in the seventh frame; in the rest it slides along
    // the wall, which must not call touch again.
    Frames(20);
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(touched, g_edicts);
    EXPECT_NEAR(missile->entstate.origin[0], 510, 0.5f);
    EXPECT_EQ(missile->velocity[0], 0);
    EXPECT_EQ(missile->velocity[1], 100);  // the part along the wall stays
}

TEST_F(PhysicsTest, AMissileFasterThanTheLimitIsCutToIt)
{
    StartLevel({"+set", "sv_maxvelocity", "500"});
    const vec3_t start = {-400, -300, 32};
    edict_s     *missile = Thing(PHYSICSTYPE_MISSILE, start, 2);
    missile->velocity[0] = 3000;
    Frames(1);
    // The cut to 500 comes before the move: one frame then covers 50 units, from -400 to -350,
    // where the uncut speed would cover 300.
    EXPECT_EQ(missile->velocity[0], 500);
    EXPECT_NEAR(missile->entstate.origin[0], -350, 0.01f);
}

edict_s *blocker_seen;
void     RecordBlock(edict_s *, edict_s *other) { blocker_seen = other; }

TEST_F(PhysicsTest, TheDoorPushesABoxAndIsBlockedByOnePinnedAgainstAPillar)
{
    StartLevel();
    blocker_seen = nullptr;
    edict_s     *door = Door("*1");
    const vec3_t free_spot = {140, 0, 16};
    edict_s     *crate = Thing(PHYSICSTYPE_STEP, free_spot);
    door->velocity[0] = 100;
    door->blocked = G_CB(RecordBlock);
    // The door's front face goes from 116 to 216 in ten frames of 10 units. It meets the crate,
    // whose near side is at 132, in the second frame and has to carry it along from there.
    Frames(10);
    EXPECT_NEAR(door->entstate.origin[0], 100, 0.01f);
    EXPECT_GE(crate->entstate.origin[0] - 8, 216 - 0.01f) << "the crate stayed inside the door";
    EXPECT_EQ(blocker_seen, nullptr);

    edict_s     *door2 = Door("*2");
    // The box spans x 125 to 141 between the door's face at 116 and the pillar at 150. The first
    // step of 10 shoves it 1 unit; the second would need its far side at 152, so it is blocked.
    const vec3_t pinned_spot = {133, 250, 16};
    edict_s     *heavy = Thing(PHYSICSTYPE_STEP, pinned_spot);
    heavy->mass = 1000;
    door2->velocity[0] = 100;
    door2->blocked = G_CB(RecordBlock);
    // The think time lies well past the three frames run here, so it does not come due and any
    // change to it comes from the blocked frames.
    float think_before = door2->think_time = level.time + 5;
    Frames(3);
    EXPECT_EQ(blocker_seen, heavy);
    // Unblocked, three frames would take the door to 30. The box leaves room for at most 18, so
    // only the first whole step can stand.
    EXPECT_LT(door2->entstate.origin[0], 20) << "the blocked frames were not put back";
    EXPECT_GT(door2->think_time, think_before) << "the door's think did not wait";
    EXPECT_LT(heavy->entstate.origin[0] + 8, 150.01f);
}

TEST_F(PhysicsTest, APushObjectDoorIsBlockedAtOnceByWhatDoesNotRideIt)
{
    StartLevel();
    blocker_seen = nullptr;
    edict_s *door = Door("*1");
    door->movetype = PHYSICSTYPE_PUSH_OBJECT;
    // The crate's near side is at 122 and the door's first step would reach 126. Nothing stands
    // behind the crate, so the block comes from the door's movetype and not from a lack of room.
    const vec3_t spot = {130, 0, 16};
    edict_s     *crate = Thing(PHYSICSTYPE_STEP, spot);
    door->velocity[0] = 100;
    door->blocked = G_CB(RecordBlock);
    Frames(1);
    EXPECT_EQ(blocker_seen, crate);
    // Exact values: a blocked step leaves neither the door nor the crate moved.
    EXPECT_EQ(door->entstate.origin[0], 0);
    EXPECT_EQ(crate->entstate.origin[0], 130);
}

TEST_F(PhysicsTest, BlastDamageFallsOffWithDistanceAndStopsAtWalls)
{
    StartLevel();
    const vec3_t bomb_at = {250, 0, 32}, near_at = {200, 0, 16}, far_at = {150, 0, 16}, hidden_at = {360, 0, 16};
    edict_s     *bomb = Thing(PHYSICSTYPE_NONE, bomb_at, 1);
    // The bomb itself must not stop the traces from the blast to its targets, and a change of
    // solid takes effect in the world when the entity is linked again.
    bomb->solid = SOLID_NOT;
    gi.linkentity(bomb);
    edict_s *near = Thing(PHYSICSTYPE_STEP, near_at), *far = Thing(PHYSICSTYPE_STEP, far_at),
            *hidden = Thing(PHYSICSTYPE_STEP, hidden_at);
    for (edict_s *e : {near, far, hidden}) {
        e->takedamage = 1;
        // More than the blast's largest damage of 80, so nothing dies and the loss can be read
        // from the health left.
        e->health = 200;
    }
    T_DamageRadius(bomb, bomb, nullptr, 200, 80, 20, 0, 0);

    auto expected = [&](const vec3_t at) {
        vec3_t d;
        VectorSubtract(bomb_at, at, d);
        // Damage falls in a line from 80 at the centre to 20 at radius 200, and its fraction is
        // dropped before it is taken from the health. The near box is about 52.5 away: 80 - 15.7
        // gives 64 and leaves 136. The far one, about 101.3 away, loses 49 and keeps 151.
        return 200 - static_cast<int>(80 - 60 * VectorLength(d) / 200);
    };
    EXPECT_EQ(near->health, expected(near_at));
    EXPECT_EQ(far->health, expected(far_at));
    EXPECT_LT(near->health, far->health);
    // The hidden box is about 111 away, well within the radius, so only the wall can account for
    // its full health.
    EXPECT_EQ(hidden->health, 200) << "the wall did not shield it";
    EXPECT_GT(far->velocity[0], -1000);
    EXPECT_LT(near->velocity[0], 0) << "no knock-back away from the blast";
}

TEST(SlideCrease, TheCreaseVelocityKeepsTheDirectionOfMotion)
{
    // Two walls meeting along the z axis: the crease runs along z, and an
    // entity moving up or down the crease keeps that sense whatever the
    // order of the planes.
    const vec3_t a = {1, 0, 0}, b = {0, 1, 0};
    // The cross product of a and b points up and that of b and a down, so each motion is tried
    // with both orders. The velocities also press into both walls, and that part must not show in
    // the result.
    struct Case {
        const char  *what;
        const float *p0, *p1;
        vec3_t       velocity;
        float        z_sign;
    } cases[] = {
        {"rising, planes a then b", a, b, {-10, -10, 50}, 1},
        {"rising, planes b then a", b, a, {-10, -10, 50}, 1},
        {"falling, planes a then b", a, b, {-10, -10, -50}, -1},
        {"falling, planes b then a", b, a, {-10, -10, -50}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        vec3_t out;
        SlideCreaseVelocity(c.p0, c.p1, c.velocity, out);
        EXPECT_EQ(out[0], 0);
        EXPECT_EQ(out[1], 0);
        EXPECT_GT(out[2] * c.z_sign, 0);
        // The whole speed is turned along the crease, not just its z part: for (-10, -10, 50) the
        // result is about 51.96, not 50.
        EXPECT_NEAR(std::fabs(out[2]), VectorLength(c.velocity), 0.01f);
    }
}

}  // namespace
