// The effects' shared utilities against a world the test describes through
// the trace it answers: colliding entities moving, sinking, floating and
// posting collisions; the measures; particle counts by detail; the decal
// ring; and entity numbers from the stream through one checked lookup.
#include "qcommon/cmodel.h"
#include "support/fx_fixture.h"

#include <functional>
#include <string>
#include <vector>

using FxUtils = nvtest::FxTest;

namespace {

// The test's world: a floor of `contents` at height `floor_z` below the
// entity, the surface flags of that floor, and a count of the traces.
struct fakeworld_s {
    // An absolute world height, not an offset: FloorTrace compares it straight with start[2] and
    // end[2], so a test that has moved its entity must set it anew from the current origin.
    float floor_z = 0;
    int   contents = CONTENTS_SOLID;
    int   surface_flags = 0;
    // Raised before the mask and the heights are looked at, so a trace that misses counts too, and
    // zero means that no trace was made at all.
    int   traces = 0;
} world;
// Kept at file scope because the trace result carries a pointer to it that is read after
// FloorTrace has returned. All hits share it, and each one rewrites the flags.
surface_s world_surface;

// The two unnamed vectors between start and end are ignored, so this is the trace of a point: an
// entity's radius never shifts where it hits.
void FloorTrace(const vec3_t start, const vec3_t, const vec3_t, const vec3_t end, int mask, int, trace_s *t)
{
    world.traces++;
    *t = trace_s{};
    t->fraction = 1;
    VectorCopy(end, t->endpos);
    // A hit needs a start at or above the floor and an end strictly below it. A move that ends
    // exactly on the floor misses, and one that starts on it and goes down hits at fraction 0. It
    // also keeps the divisor below greater than zero.
    if (!(mask & world.contents) || start[2] < world.floor_z || end[2] >= world.floor_z)
        return;
    // From height 10 to -30.5 with the floor at 0 this gives 10 / 40.5, about 0.247, and the
    // interpolated end lands on height 0.
    t->fraction = (start[2] - world.floor_z) / (start[2] - end[2]);
    for (int i = 0; i < 3; i++)
        t->endpos[i] = start[i] + t->fraction * (end[i] - start[i]);
    VectorSet(t->plane.normal, 0, 0, 1);
    t->contents = world.contents;
    world_surface.flags = world.surface_flags;
    t->surface = &world_surface;
}

int  collisions;
// Runs when a posted message is read, not when it is posted, so the count lags one update pass
// behind the hit.
void CountCollision(client_entity_s *, ce_message_s *msg)
{
    if (msg->id == MSG_COLLISION)
        collisions++;
}

// Takes the downward speed as a positive number and starts the piece at height 10. The long life
// of 100000 keeps it from running out during a test; the acceleration of -100 matters, since
// without one a colliding entity is not moved.
client_entity_s *Falling(float speed_down, uint32_t extra = 0)
{
    const vec3_t     o = {100, 0, 10};
    client_entity_s *e = ClientEntity_new(54, CEF_COLLIDES | extra, o, nullptr, 100000);
    e->update = KeepSelfAI;
    e->msg_handler = CountCollision;
    VectorSet(e->velocity, 0, 0, -speed_down);
    VectorSet(e->acceleration, 0, 0, -100);
    e->radius = 1;
    AddEffect(nullptr, e);
    return e;
}

}  // namespace

class FxPhysics : public nvtest::FxTest {
protected:
    void SetUp() override
    {
        FxTest::SetUp();
        // The world and the collision count outlive a single test, so both are put back to their
        // defaults before each one.
        world = fakeworld_s{};
        collisions = 0;
        // Read after the base SetUp, so the pointer kept is the one that the fixture leaves in
        // place.
        saved = fxi.Trace;
        fxi.Trace = FloorTrace;
    }
    void TearDown() override
    {
        // Put back before the base TearDown, so that it no longer runs against the fake floor.
        fxi.Trace = saved;
        FxTest::TearDown();
    }
    decltype(fxi.Trace) saved;
};

TEST_F(FxPhysics, ACollidingEntityWithoutAccelerationStaysWhereItIs)
{
    client_entity_s *e = Falling(50);
    // Only the acceleration goes; the velocity of -50 stays, and still the entity neither moves
    // nor traces.
    VectorClear(e->acceleration);
    trace_s t;
    EXPECT_EQ(Physics_MoveEnt(e, 0.1f, 0.005f, &t), 0);
    EXPECT_FLOAT_EQ(e->r.origin[2], 10);
    EXPECT_EQ(world.traces, 0);
}

TEST_F(FxPhysics, FreeFallMovesUntilTheFloorThenPostsOneCollisionPerHit)
{
    client_entity_s *e = Falling(50);
    world.floor_z = -100;
    trace_s t;
    EXPECT_EQ(Physics_MoveEnt(e, 0.1f, 0.005f, &t), 0);
    // In 0.1 s the speed of 50 gives 5 units and the acceleration 0.5 x 100 x 0.01 = 0.5, so the
    // piece ends at 4.5, far above the floor at -100.
    EXPECT_NEAR(e->r.origin[2], 10 - 5 - 0.5f, 1e-4f);
    EXPECT_NEAR(e->velocity[2], -60, 1e-4f);
    // The floor is now at 3.5. The next step starts at speed 60 and would fall 6.5 units to -2, so
    // it must cross.
    world.floor_z = e->r.origin[2] - 1;
    EXPECT_EQ(Physics_MoveEnt(e, 0.1f, 0.005f, &t), 1);
    cl.time += 100;
    fxe.UpdateEffects();  // the message is read at the next update pass
    EXPECT_EQ(collisions, 1);
}

TEST_F(FxPhysics, OnePassMovesAtMostNinetyNineCollidingEntitiesAndTheRestWaitAFrame)
{
    std::vector<client_entity_s *> pieces;
    // Three more than the limit of 99. The first piece refused reports an excess of 0, so the
    // messages run 0, 1, 2 and a 3 must not appear.
    for (int i = 0; i < 102; i++)
        pieces.push_back(Falling(50));
    world.floor_z = 9;  // every piece hits the floor in its first step
    nvtest::Capture cap;
    fxe.UpdateEffects();
    int moved = 0;
    for (client_entity_s *e : pieces)
        moved += e->r.origin[2] != 10;
    EXPECT_EQ(moved, 99);
    const std::string text = cap.Text();
    for (int over = 0; over < 3; over++)
        EXPECT_NE(text.find("Max Client Collisions exceeded by " + std::to_string(over) + "\n"), std::string::npos)
            << text;
    EXPECT_EQ(text.find("exceeded by 3"), std::string::npos) << text;
    // The second pass reads the hits of the first. Hits posted during this pass wait for another
    // one, which is why the count is still 99.
    cl.time += 100;
    fxe.UpdateEffects();
    EXPECT_EQ(collisions, 99) << "each moved piece posted its hit, read at the next pass";
}

TEST_F(FxPhysics, LandingInWaterSinksTheFirstTimeAndCollidesTheNext)
{
    // At 400 a step of 0.1 s falls 40.5 units, from 10 to -30.5, which surely crosses the floor at
    // 0.
    client_entity_s *e = Falling(400);
    world.floor_z = 0;
    world.contents = CONTENTS_WATER;
    trace_s t;
    EXPECT_EQ(Physics_MoveEnt(e, 0.1f, 0.005f, &t), 0) << "it sinks";
    EXPECT_TRUE(e->effect_data[11] & 0x10) << "in water";
    EXPECT_LT(e->r.origin[2], 0) << "and keeps moving down through it";
    // Only the origin is put back. What the first landing stored in the entity, effect_data[11]
    // included, is kept, and so the same fall now ends differently.
    e->r.origin[2] = 10;
    EXPECT_EQ(Physics_MoveEnt(e, 0.1f, 0.005f, &t), 1) << "a second water hit is a collision";
}

TEST_F(FxPhysics, AFloatingPieceStopsOnTheWaterAndFades)
{
    client_entity_s *e = Falling(400);
    e->effect_data[11] = 8;  // a material that floats
    world.floor_z = 0;
    world.contents = CONTENTS_WATER;
    trace_s t;
    EXPECT_EQ(Physics_MoveEnt(e, 0.1f, 0.005f, &t), 0);
    EXPECT_FLOAT_EQ(e->velocity[2], 0);
    EXPECT_FLOAT_EQ(e->d_alpha, -0.2f) << "gone in five seconds";
    EXPECT_EQ(e->update, FXDebris_Vanish);
    EXPECT_EQ(e->update_period, 0) << "the new callback runs at the next pass";
}

TEST_F(FxPhysics, LavaBurnsAPieceAwayAndTheSkySwallowsIt)
{
    client_entity_s *e = Falling(400);
    world.floor_z = 0;
    world.contents = CONTENTS_LAVA;
    trace_s t;
    EXPECT_EQ(Physics_MoveEnt(e, 0.1f, 0.005f, &t), 0);
    // Lava shrinks the piece through d_scale where floating fades it through d_alpha; both then
    // hand over to FXDebris_Vanish.
    EXPECT_FLOAT_EQ(e->d_scale, -0.2f);
    EXPECT_EQ(e->update, FXDebris_Vanish);

    // A fresh piece, because the lava has already replaced the update callback of the first.
    client_entity_s *s = Falling(400);
    world.contents = CONTENTS_SOLID;
    world.surface_flags = SURF_SKY;
    EXPECT_EQ(Physics_MoveEnt(s, 0.1f, 0.005f, &t), 0);
    EXPECT_EQ(s->update, FXDebris_Remove);
}

TEST_F(FxPhysics, MeasuresReportTheDistanceOrTheHit)
{
    const vec3_t at = {0, 0, 50};
    float        d = 0;
    world.floor_z = -1000;
    // Distances are signed along z. From height 50 a search of -100 ends at -50, short of the
    // floor at -1000, so the full -100 comes back; with the floor at 20 the answer is 20 - 50 =
    // -30.
    EXPECT_EQ(GetSolidDist(at, 4, -100, &d), 0);
    EXPECT_FLOAT_EQ(d, -100) << "nothing within the distance";
    world.floor_z = 20;
    EXPECT_EQ(GetSolidDist(at, 4, -100, &d), 1);
    EXPECT_NEAR(d, -30, 1e-3f);

    world.contents = CONTENTS_WATER;
    vec3_t n;
    // The search distance is given as a positive 100 here, yet the measured one is still negative
    // for water below the point.
    EXPECT_EQ(GetWaterNormal(at, 4, 100, n, &d), 1);
    EXPECT_FLOAT_EQ(n[2], 1);
    EXPECT_NEAR(d, -30, 1e-3f);
    world.contents = CONTENTS_SOLID;
    EXPECT_EQ(GetWaterNormal(at, 4, 100, n, &d), 0) << "solid is no water";
}

TEST_F(FxUtils, ParticleCountsScaleByDetailAndNeverReachZero)
{
    // At detail 2 only the scale counts: 10 x 1 = 10 and 10 x 0.5 = 5. Detail 1 cuts 5 to 3, and
    // both rows at detail 0 come back as 1, the least a count may be.
    struct {
        const char *detail;
        float       scale;
        int         count, want;
    } cases[] = {{"1", 1.0f, 5, 3}, {"0", 1.0f, 1, 1}, {"2", 1.0f, 10, 10}, {"2", 0.5f, 10, 5}, {"0", 0.1f, 10, 1}};
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "detail " << c.detail << " scale " << c.scale << " count " << c.count);
        Cvar_Set("r_detail", c.detail);
        cls.desired_detail = c.scale;
        EXPECT_EQ(GetScaledCount(c.count), c.want);
    }
    EXPECT_FLOAT_EQ(GetGravity(), -675.0f);
}

TEST_F(FxUtils, TheDecalRingPushesOutItsOldestAtItsSizeForTheDetail)
{
    // The detail is set before Clear, here and again below, so that the ring is filled from the
    // start under the new level.
    Cvar_Set("r_detail", "0");
    fxe.Clear();
    const vec3_t                   o = {0, 0, 0};
    std::vector<client_entity_s *> decals;
    for (int i = 0; i < 31; i++) {
        client_entity_s *e = ClientEntity_new(53, 0, o, nullptr, 100000);
        AddEffect(nullptr, e);
        // No update pass runs in this loop, so the insert itself has to take the oldest decal out
        // of clientEnts.
        InsertInCircularList(e);
        decals.push_back(e);
    }
    EXPECT_EQ(CountEffects(clientEnts), 30) << "the 31st pushed out the first";

    // A decal deleted on its own leaves the ring, so the slot's later
    // occupant of the same memory is not taken for it.
    Cvar_Set("r_detail", "1");
    fxe.Clear();
    client_entity_s *first = ClientEntity_new(53, 0, o, nullptr, 100000);
    AddEffect(nullptr, first);
    InsertInCircularList(first);
    RemoveEffectList(&clientEnts);
    // If the ring still held the deleted decal, pushing it out could free a new decal that now
    // uses the same memory, and fewer than 50 would be left.
    for (int i = 0; i < 50; i++) {
        client_entity_s *e = ClientEntity_new(53, 0, o, nullptr, 100000);
        AddEffect(nullptr, e);
        InsertInCircularList(e);
    }
    EXPECT_EQ(CountEffects(clientEnts), 50);
}

TEST_F(FxUtils, EntityNumbersFromTheStreamGoThroughOneCheckedLookup)
{
    // Valid numbers run from 1 to one below MAX_NETWORKABLE_EDICTS. 65535 is -1 read as an
    // unsigned 16-bit value, so both forms have to be refused.
    EXPECT_EQ(FX_EntityByNumber(0), nullptr) << "the world";
    EXPECT_EQ(FX_EntityByNumber(-1), nullptr);
    EXPECT_EQ(FX_EntityByNumber(MAX_NETWORKABLE_EDICTS), nullptr);
    EXPECT_EQ(FX_EntityByNumber(65535), nullptr);
    EXPECT_EQ(FX_EntityByNumber(5), &cl_entities[5]);
}
