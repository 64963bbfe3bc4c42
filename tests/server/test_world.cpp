// World links on a forged map: linking, box queries, point contents and
// traces against entity boxes and brush models, and box growth.
#include "server_fixture.h"
#include "tools/forge/forge.h"

#include <algorithm>
#include <set>

namespace {

using nvtest::Capture;
using nvtest::Fake;
using nvtest::ServerTest;

// What solid things and entity boxes stop.
constexpr int MASK_SOLID_FOR_TESTS = CONTENTS_SOLID | CONTENTS_ENTITY;

// A closed room (-512 -512 -64)..(512 512 256) with a door brush "*1"
// filling (200 -32 0)..(232 32 128).
std::string ArenaSource()
{
    // The room's inner faces lie on these bounds: a box whose reach grows to 32 ends at x 480,
    // since 480 + 32 = 512.
    std::string src = forge::Entity({{"classname", "worldspawn"}},
                                    forge::HollowRoom({-512, -512, -64}, {512, 512, 256}, 16));
    // The door is compiled only to give the map an inline model. Its entity is not spawned from
    // the map text; tests that want a door fill a slot through Door().
    src += forge::Entity({{"classname", "func_door"}}, forge::BoxBrush({200, -32, 0}, {232, 32, 128}));
    src += forge::Entity({{"classname", "info_player_start"}, {"origin", "0 0 0"}});
    return src;
}

// Google Test builds this fixture anew and runs SetUp for each test, so slots filled by one test
// do not carry over to the next. A failed ASSERT in SetUp also keeps the test body from running.
class WorldTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        forge::MapResult map = forge::CompileMap(ArenaSource(), "arena");
        ASSERT_TRUE(map.ok) << map.Log();
        std::filesystem::create_directories(data / "base" / "maps");
        ASSERT_TRUE(forge::WriteFile((data / "base" / "maps" / "arena.bsp").string(), map.bsp));

        StartServer();
        unsigned checksum;
        // Model slots run one ahead of the inline names: slot 1 is the world and slot 2 is "*1".
        // An entity with modelindex 2 is therefore the door's brush.
        sv.models[1] = CM_LoadMap("maps/arena.bsp", false, &checksum);
        sv.models[2] = CM_InlineModel("*1");
        // The models are in their slots before the world is cleared, and the tests link entities
        // only afterwards. Keep that order when adding to the set-up.
        SV_ClearWorld();
        world = EDICT_NUM(0);
        world->in_use = true;
    }

    // Makes a cube reaching half units each way from origin and links it at once. The absolute
    // bounds come from that link, so a later change of origin or size needs another SV_LinkEdict.
    // The slot is not wiped first, so other fields keep what they held.
    edict_s *Box(int n, const vec3_t origin, float half, int solid = SOLID_BBOX)
    {
        edict_s *e = EDICT_NUM(n);
        e->in_use = true;
        e->solid = solid;
        e->entstate.entity_number = static_cast<short>(n);
        VectorCopy(origin, e->entstate.origin);
        VectorSet(e->box_min, -half, -half, -half);
        VectorSet(e->box_max, half, half, half);
        SV_LinkEdict(e);
        return e;
    }

    // The origin is left alone because the brush bounds are already in map coordinates; with a
    // zero origin the door stands at x 200 to 232.
    edict_s *Door(int n)
    {
        edict_s *e = EDICT_NUM(n);
        e->in_use = true;
        e->solid = SOLID_BSP;
        e->entstate.modelindex = 2;
        VectorCopy(sv.models[2]->mins, e->box_min);
        VectorCopy(sv.models[2]->maxs, e->box_max);
        SV_LinkEdict(e);
        return e;
    }

    edict_s *world = nullptr;
};

// The set drops the order, which these tests do not fix, but it would also swallow an entity
// returned twice.
std::set<edict_s *> Query(const vec3_t mins, const vec3_t maxs, int kind)
{
    edict_s *list[MAX_NETWORKABLE_EDICTS];
    int      n = SV_AreaEdicts(mins, maxs, list, MAX_NETWORKABLE_EDICTS, kind);
    return std::set<edict_s *>(list, list + n);
}

TEST_F(WorldTest, BoxQueriesFindExactlyTheLinkedEntities)
{
    // A grid of boxes, some across the tree's split planes, some triggers,
    // one not solid and one unlinked again.
    std::vector<edict_s *> linked;
    // Numbers run 1 to 15, with y changing fastest. Each third box, at y 256, has the half size
    // 60, and numbers 4, 8 and 12 are triggers, which leaves twelve solid boxes.
    int                    n = 1;
    for (float x : {-400.f, -100.f, 0.f, 130.f, 390.f})
        for (float y : {-300.f, 0.f, 256.f}) {
            vec3_t o = {x, y, 32};
            linked.push_back(Box(n, o, n % 3 ? 16.f : 60.f, n % 4 ? SOLID_BBOX : SOLID_TRIGGER));
            n++;
        }
    vec3_t   o = {10, 10, 10};
    // Neither this box nor the next goes into the linked list, though both overlap the first two
    // query boxes, so a query that returned either would fail the comparison.
    edict_s *ghost = Box(n++, o, 16, SOLID_NOT);
    edict_s *gone = Box(n++, o, 16);
    SV_UnlinkEdict(gone);
    EXPECT_EQ(gone->area_link.prev, nullptr);
    EXPECT_GT(ghost->link_count, 0);  // its boxes were still worked out
    // The origin 10 less the half size 16 is -6, and linking widens the bounds by one more unit.
    EXPECT_EQ(ghost->abs_min[0], -7.0f);

    // The middle box shows why both kinds are asked for: it meets only entity 8, a trigger at (0,
    // 0, 32), so the solid query must come back empty. The third box meets the four solid boxes
    // 10, 11, 13 and 14.
    struct {
        vec3_t mins, maxs;
    } boxes[] = {
        {{-600, -600, -100}, {600, 600, 300}},  // everything
        {{-20, -20, 0}, {20, 20, 64}},          // the middle, across the root plane
        {{100, -400, 0}, {500, 10, 64}},       {{-401, -301, 31}, {-399, -299, 33}},  // one point's worth
        {{0, 400, 200}, {10, 410, 210}},                                              // nothing there
    };
    for (auto &b : boxes) {
        for (int kind : {AREA_SOLID, AREA_TRIGGERS}) {
            std::set<edict_s *> want;
            for (edict_s *e : linked) {
                bool is_trigger = e->solid == SOLID_TRIGGER;
                if (is_trigger != (kind == AREA_TRIGGERS))
                    continue;
                // The comparisons are strict, so boxes that merely touch count as overlapping.
                if (e->abs_min[0] > b.maxs[0] || e->abs_min[1] > b.maxs[1] || e->abs_min[2] > b.maxs[2] ||
                    e->abs_max[0] < b.mins[0] || e->abs_max[1] < b.mins[1] || e->abs_max[2] < b.mins[2])
                    continue;
                want.insert(e);
            }
            EXPECT_EQ(Query(b.mins, b.maxs, kind), want) << "box " << b.mins[0] << " " << b.mins[1] << " kind " << kind;

            SinglyLinkedList_s list;
            SLList_DefaultCon(&list);
            int                 count = SV_FindEntitiesInBounds(b.mins, b.maxs, &list, kind);
            std::set<edict_s *> got;
            while (!SLList_IsEmpty(&list))
                got.insert(static_cast<edict_s *>(SLList_Pop(&list).t_void_p));
            SLList_Des(&list);
            // Comparing the count with the wanted size catches an entity listed twice, which the
            // set in got would hide.
            EXPECT_EQ(count, static_cast<int>(want.size()));
            EXPECT_EQ(got, want);
        }
    }
}

TEST_F(WorldTest, AFullQueryListStopsAtItsCapacity)
{
    // The ten boxes stand at x -160 to 200, all inside the query, so the list of three must fill
    // up with seven still to come.
    for (int i = 1; i <= 10; i++) {
        vec3_t o = {static_cast<float>(i * 40 - 200), 100, 32};
        Box(i, o, 8);
    }
    vec3_t   mins = {-500, -500, -60}, maxs = {500, 500, 250};
    edict_s *list[3];
    Capture  cap;
    EXPECT_EQ(SV_AreaEdicts(mins, maxs, list, 3, AREA_SOLID), 3);
    EXPECT_NE(cap.Text().find("SV_AreaEdicts: MAXCOUNT\n"), std::string::npos);
}

TEST_F(WorldTest, LinkingPacksTheBoxForPrediction)
{
    struct {
        int      solid;
        unsigned flags;
        vec3_t   mins, maxs;
        // For the first case 16 / 8 = 2 goes in the low five bits, 24 / 8 = 3 in the next five and
        // (32 + 32) / 8 = 8 in the top six: 8192 + 96 + 2 = 8290.
        int      packed;
    } cases[] = {
        {SOLID_BBOX, 0, {-16, -16, -24}, {16, 16, 32}, 8290},
        {SOLID_BBOX, 0, {-1, -1, -1}, {1, 1, 1}, (4 << 10) | (1 << 5) | 1},  // clamped up to 1
        {SOLID_BBOX, 0, {-400, -400, -400}, {400, 400, 600}, (63 << 10) | (31 << 5) | 31},
        {SOLID_BBOX, SVF_DEADMONSTER, {-16, -16, -24}, {16, 16, 32}, 0},
        {SOLID_TRIGGER, 0, {-16, -16, -24}, {16, 16, 32}, 0},
        {SOLID_BSP, 0, {-16, -16, -24}, {16, 16, 32}, 31},
    };
    for (auto &c : cases) {
        edict_s *e = EDICT_NUM(5);
        // Unlinking has to come before the wipe, which clears the entity's own links while its
        // neighbours in the list would still point at it.
        SV_UnlinkEdict(e);
        *e = edict_s{};
        e->in_use = true;
        e->solid = c.solid;
        e->server_flags = c.flags;
        e->entstate.modelindex = 2;
        VectorCopy(c.mins, e->box_min);
        VectorCopy(c.maxs, e->box_max);
        SV_LinkEdict(e);
        // The largest case sets all sixteen bits, which reads as -1 in a signed short, hence the
        // cast.
        EXPECT_EQ(static_cast<unsigned short>(e->entstate.bbox_packed), c.packed) << c.solid << " " << c.maxs[2];
    }
}

TEST_F(WorldTest, ARotatedBrushModelTakesACubeThatHoldsItAtAnyAngle)
{
    edict_s *e = EDICT_NUM(7);
    e->in_use = true;
    e->solid = SOLID_BSP;
    e->entstate.modelindex = 2;
    VectorSet(e->entstate.origin, 100, 50, 20);
    VectorSet(e->entstate.angles, 0, 45, 0);
    VectorSet(e->box_min, -10, -10, -10);
    VectorSet(e->box_max, 40, 10, 10);
    SV_LinkEdict(e);
    for (int i = 0; i < 3; i++) {
        // The reach is the same on all axes although the box is long only in x. Here x spans 29 to
        // 171, y -21 to 121 and z -51 to 91.
        EXPECT_FLOAT_EQ(e->abs_min[i], e->entstate.origin[i] - 71);
        EXPECT_FLOAT_EQ(e->abs_max[i], e->entstate.origin[i] + 71);
    }
    EXPECT_EQ(e->link_count, 1);
    EXPECT_TRUE(VectorCompare(e->entstate.prev_origin, e->entstate.origin));
    EXPECT_NE(e->area1, 0);
    EXPECT_NE(e->cluster_count, 0);
}

TEST_F(WorldTest, TheWorldIsNeverLinked)
{
    SV_LinkEdict(world);
    EXPECT_EQ(world->area_link.prev, nullptr);
    EXPECT_EQ(world->link_count, 0);
}

TEST_F(WorldTest, TracesStopAtEntityBoxes)
{
    vec3_t   o = {100, 0, 32};
    edict_s *box = Box(3, o, 16);
    vec3_t   start = {-100, 0, 32}, end = {300, 0, 32};

    trace_s tr;
    SV_Trace(start, nullptr, nullptr, end, nullptr, MASK_SOLID_FOR_TESTS, &tr);
    EXPECT_EQ(tr.ent, box);
    EXPECT_EQ(tr.from_world, 0);
    // The near face is at 100 - 16 = 84.
    EXPECT_NEAR(tr.endpos[0], 84, 0.1);
    EXPECT_EQ(tr.contents, CONTENTS_ENTITY);

    // The world alone: on to the wall.
    SV_Trace(start, nullptr, nullptr, end, nullptr, MASK_SOLID_FOR_TESTS | static_cast<int>(0x80000000u), &tr);
    // The trace ends at x 300, short of the wall at 512, so nothing is hit. The fraction is 1, and
    // ent still names the world instead of being null.
    EXPECT_EQ(tr.ent, world);
    EXPECT_EQ(tr.from_world, 1);
    EXPECT_EQ(tr.fraction, 1.0f);

    // The entity to ignore.
    SV_Trace(start, nullptr, nullptr, end, box, MASK_SOLID_FOR_TESTS, &tr);
    EXPECT_EQ(tr.ent, world);
}

TEST_F(WorldTest, OwnersAndSiblingMissiles)
{
    vec3_t   at_owner = {0, 0, 32}, at_sibling = {60, 0, 32}, at_missile = {-100, 0, 32};
    edict_s *owner = Box(1, at_owner, 16);
    edict_s *sibling = Box(2, at_sibling, 4);
    edict_s *missile = Box(3, at_missile, 4);
    // Owners are set after linking and take effect without a relink.
    sibling->owner = owner;
    missile->owner = owner;
    vec3_t start = {-100, 0, 32}, end = {100, 0, 32};

    trace_s tr;
    SV_Trace(start, nullptr, nullptr, end, missile, MASK_SOLID_FOR_TESTS, &tr);
    EXPECT_EQ(tr.ent, sibling);  // through its owner, stopped by the sibling

    // Zeroed bounds make this a point trace. The form keeps pointers to start and end, so those
    // must outlive the call.
    formtrace_s ft{};
    ft.start = start;
    ft.end = end;
    ft.passent = missile;
    ft.clip_mask = MASK_SOLID_FOR_TESTS;
    SV_TraceBoundingForm(&ft);
    EXPECT_EQ(ft.trace.fraction, 1.0f);  // siblings pass each other
    // Unlike SV_Trace above, a bounding-form trace that hits nothing leaves from_world at 0.
    EXPECT_EQ(ft.trace.from_world, 0);
}

TEST_F(WorldTest, StartingInsideACreatureIsStartSolid)
{
    vec3_t   o = {0, 0, 32};
    edict_s *creature = Box(4, o, 16);
    creature->server_flags |= SVF_MONSTER;
    vec3_t  start = {0, 0, 32}, end = {200, 0, 32};
    trace_s tr;
    SV_Trace(start, nullptr, nullptr, end, nullptr, MASK_SOLID_FOR_TESTS, &tr);
    EXPECT_TRUE(tr.startsolid);
    EXPECT_EQ(tr.ent, creature);
}

TEST_F(WorldTest, DeadBodiesStopOnlyTracesThatAskForThem)
{
    vec3_t   o = {0, 0, 32};
    edict_s *body = Box(4, o, 16);
    // The flag is set after linking, so the trace itself has to look at it.
    body->server_flags |= SVF_DEADMONSTER;
    vec3_t  start = {-100, 0, 32}, end = {100, 0, 32};
    trace_s tr;
    SV_Trace(start, nullptr, nullptr, end, nullptr, MASK_SOLID_FOR_TESTS, &tr);
    EXPECT_EQ(tr.ent, world);
    SV_Trace(start, nullptr, nullptr, end, nullptr, MASK_SOLID_FOR_TESTS | CONTENTS_DEADBOX, &tr);
    EXPECT_EQ(tr.ent, body);
}

TEST_F(WorldTest, TracesAndContentsMeetBrushModels)
{
    edict_s *door = Door(6);
    vec3_t   start = {100, 0, 64}, end = {300, 0, 64};
    vec3_t   mins = {-8, -8, -8}, maxs = {8, 8, 8};
    trace_s  tr;
    SV_Trace(start, mins, maxs, end, nullptr, MASK_SOLID_FOR_TESTS, &tr);
    EXPECT_EQ(tr.ent, door);
    // The door's face is at 200 and the moving box reaches 8 ahead of its origin, so it stops at
    // 192.
    EXPECT_NEAR(tr.endpos[0], 192, 0.1);

    vec3_t inside = {216, 0, 64}, outside = {150, 0, 64};
    EXPECT_TRUE(SV_PointContents(inside) & CONTENTS_SOLID);
    EXPECT_TRUE(SV_DeterminePointContents(inside) & CONTENTS_SOLID);
    EXPECT_EQ(SV_PointContents(outside), 0);
    EXPECT_EQ(SV_DeterminePointContents(outside), 0);
}

TEST_F(WorldTest, ABrushEntityWithoutAModelIsADropError)
{
    edict_s *e = Door(6);
    // Linking happens first with a good model, so the error can come only from the trace, which
    // finds nothing in slot 9.
    e->entstate.modelindex = 9;
    vec3_t  start = {100, 0, 64}, end = {300, 0, 64};
    trace_s tr;
    EXPECT_THROW(SV_Trace(start, nullptr, nullptr, end, nullptr, MASK_SOLID_FOR_TESTS, &tr), abortframe_s);
}

TEST_F(WorldTest, BoxesGrowTowardTheirIntentWhereThereIsRoom)
{
    // In the second case 490 + 32 would reach 522, so the origin moves back to 512 - 32 = 480. In
    // the third the underside stays at 64 - 16 = 48, so a reach of 32 below puts the origin at 80.
    struct {
        vec3_t origin;
        bool   on_ground;
        float  intent_max_x, intent_min_z;
        float  end_x, end_z;  // the origin after growing
    } cases[] = {
        {{0, 0, 64}, false, 16, -32, 0, 64},      // open space: grows in place
        {{490, 0, 64}, false, 32, -16, 480, 64},  // the wall at 512: moves away from it
        {{0, 0, 64}, true, 16, -32, 0, 80},       // on the ground: grows upward
    };
    for (auto &c : cases) {
        edict_s *e = EDICT_NUM(8);
        SV_UnlinkEdict(e);
        *e = edict_s{};
        e->in_use = true;
        e->solid = SOLID_BBOX;
        e->clip_mask = MASK_SOLID_FOR_TESTS;
        e->groundentity = c.on_ground ? world : nullptr;
        VectorCopy(c.origin, e->entstate.origin);
        VectorSet(e->box_min, -16, -16, -16);
        VectorSet(e->box_max, 16, 16, 16);
        VectorSet(e->intent_min, -16, -16, c.intent_min_z);
        VectorSet(e->intent_max, c.intent_max_x, 16, 16);
        SV_LinkEdict(e);

        formtrace_s ft{};
        EXPECT_TRUE(SV_ResizeBoundingForm(e, &ft)) << c.origin[0];
        EXPECT_NEAR(e->entstate.origin[0], c.end_x, 0.2) << c.origin[0];
        EXPECT_NEAR(e->entstate.origin[2], c.end_z, 0.2) << c.origin[0];
        EXPECT_TRUE(VectorCompare(e->box_max, e->intent_max));
        EXPECT_TRUE(VectorCompare(e->box_min, e->intent_min));
    }
}

TEST_F(WorldTest, ABoxWithNoRoomToGrowStaysAsItIs)
{
    vec3_t   o = {0, 0, 0};
    edict_s *e = Box(8, o, 16);
    e->clip_mask = MASK_SOLID_FOR_TESTS;
    e->groundentity = world;
    VectorSet(e->intent_min, -16, -16, -16);
    // The wanted box is 416 tall and the room 320, from -64 to 256. A refusal must leave both box
    // and origin unchanged, with the blocked trace left in ft.
    VectorSet(e->intent_max, 16, 16, 400);  // taller than the room
    formtrace_s ft{};
    EXPECT_FALSE(SV_ResizeBoundingForm(e, &ft));
    EXPECT_EQ(e->box_max[2], 16);
    EXPECT_EQ(e->entstate.origin[2], 0);
    EXPECT_LT(ft.trace.fraction, 1.0f);
}

}  // namespace
