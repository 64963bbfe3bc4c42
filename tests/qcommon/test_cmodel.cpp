// Collision map loading, the box hull, and the leaf, visibility and area queries.
#include "support/collision_fixture.h"

#include <functional>

using namespace nvtest;

namespace {

// Lump numbers index the directory in the map header. An entry takes 8 bytes, the file offset at 8
// + 8 * lump and the length at 12 + 8 * lump, so L_PLANES has its offset at byte 16 and its length
// at byte 20. The corruption tests below write to those places directly.
enum {
    L_ENTITIES = 0,
    L_PLANES = 1,
    L_VERTEXES = 2,
    L_VIS = 3,
    L_NODES = 4,
    L_TEXINFO = 5,
    L_LEAFS = 8,
    L_LEAFBRUSHES = 10,
    L_MODELS = 13,
    L_BRUSHES = 14,
    L_BRUSHSIDES = 15,
    L_AREAS = 17,
    L_AREAPORTALS = 18
};

class CmodelTest : public CollisionTest {};

TEST_F(CmodelTest, BoxRoomLoadsAndAnswers)
{
    forge::Bytes   bsp = Forge("room", World(RoomBrushes()) + PlayerStart({0, 0, 24}));
    inlinemodel_s *world = Load("room");
    ASSERT_NE(world, nullptr);
    // The checksum covers the whole file image, header included, and is brought to little-endian
    // order, so the same file gives the same number on any host.
    EXPECT_EQ(checksum,
              static_cast<unsigned>(LittleLong(static_cast<int>(Com_BlockChecksum(bsp.data(), int(bsp.size()))))));
    EXPECT_EQ(CM_NumInlineModels(), 1);
    EXPECT_NE(std::string(CM_EntityString()).find("info_player_start"), std::string::npos);
    EXPECT_LE(world->mins[0], -ROOM - 1);
    EXPECT_GE(world->maxs[2], ROOM + 1);

    // The probes sit close to the faces on both sides: 250 is still inside the room while 260 and
    // 264 are in the wall, and z 1 is above the floor while z -8 is in it.
    struct Probe {
        vec3_t p;
        int    contents;
    } probes[] = {
        {{0, 0, 64}, 0},
        {{250, -250, 1}, 0},
        {{264, 0, 64}, CONTENTS_SOLID},
        {{0, 0, -8}, CONTENTS_SOLID},
        {{0, -260, 100}, CONTENTS_SOLID},
    };
    for (auto &pr : probes) {
        EXPECT_EQ(CM_PointContents(pr.p, 0), pr.contents) << pr.p[0] << " " << pr.p[1] << " " << pr.p[2];
        // Looking up the leaf first and then its contents has to agree with the direct query.
        EXPECT_EQ(CM_LeafContents(CM_PointLeafnum(pr.p)), pr.contents);
    }
    vec3_t inside = {0, 0, 64};
    int    leaf = CM_PointLeafnum(inside);
    // An empty leaf belongs to a real cluster, which the visibility code can use as a row number.
    EXPECT_GE(CM_LeafCluster(leaf), 0);
    EXPECT_LT(CM_LeafCluster(leaf), CM_NumClusters());

    // Numbers below zero and numbers past the end must both end in a drop that names the query,
    // since they would otherwise index outside the leaf table.
    struct BadLeaf {
        const char           *message;
        std::function<void()> call;
    } bad[] = {{"CM_LeafContents: bad number", [] { CM_LeafContents(-1); }},
               {"CM_LeafCluster: bad number", [] { CM_LeafCluster(1 << 20); }},
               {"CM_LeafArea: bad number", [] { CM_LeafArea(-5); }}};
    for (auto &b : bad)
        EXPECT_NE(Drops(b.call).find(b.message), std::string::npos) << b.message;
}

TEST_F(CmodelTest, ReuseFlushAndClientLoads)
{
    Forge("room", World(RoomBrushes()));
    Load("room");
    // Every load of the same content gives this value, so comparing against it later tells whether
    // the file on disk was read again.
    unsigned first = checksum;

    // a different file under the same name is not reread ...
    Forge("room", World(RoomBrushes() + forge::BoxBrush({-8, -8, 0}, {8, 8, 8})));
    Load("room");
    EXPECT_EQ(checksum, first);
    // ... by a client even with "flushmap" set ...
    Cvar_Set("flushmap", "1");
    Load("room", true);
    EXPECT_EQ(checksum, first);
    // ... but a server load with "flushmap" reads it again
    Load("room");
    EXPECT_NE(checksum, first);
    // The point lies inside the added box, which reaches from z 0 to 8. Solid here proves that the
    // geometry was replaced along with the checksum.
    vec3_t p = {0, 0, 4};
    EXPECT_EQ(CM_PointContents(p, 0), CONTENTS_SOLID);
}

TEST_F(CmodelTest, NullMapIsEmptySpace)
{
    Forge("room", World(RoomBrushes()));
    Load("room");
    // Starts at a value other than zero, so that the check below sees the load write the zero
    // itself.
    unsigned       sum = 1;
    inlinemodel_s *m = CM_LoadMap("", false, &sum);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(sum, 0u);
    EXPECT_EQ(CM_NumClusters(), 1);
    // The point p was in the east wall of the room loaded before. Finding it empty shows that the
    // old tree is no longer consulted.
    vec3_t p = {264, 0, 64}, zero = {0, 0, 0}, end = {999, 0, 64};
    EXPECT_EQ(CM_PointLeafnum(p), 0);
    EXPECT_EQ(CM_PointContents(p, 0), 0);
    EXPECT_EQ(CM_LeafContents(0), 0);
    trace_s tr = Trace(zero, end, zero, zero);
    EXPECT_EQ(tr.fraction, 1);
    EXPECT_EQ(tr.surface, &nullsurface);
    int leafs[4];
    // The empty map has a single leaf, number 0, so a box of any size touches exactly one.
    EXPECT_EQ(CM_BoxLeafnums(zero, end, leafs, 4, nullptr), 1);
    EXPECT_TRUE(CM_AreasConnected(0, 0));
}

TEST_F(CmodelTest, MissingAndMalformedFilesDrop)
{
    EXPECT_NE(LoadFails("nothere").find("Couldn`t load maps/nothere.bsp"), std::string::npos);

    forge::Bytes good = Forge("good", World(RoomBrushes()) + PlayerStart({0, 0, 24}));
    // Each count is the lump length divided by the size of its record on disk. Since valid indices
    // end at count - 1, the count itself is the smallest number that must be refused, which makes
    // it the sharpest value for the cases below.
    const int    nplanes = LumpLen(good, L_PLANES) / 20;
    const int    nnodes = LumpLen(good, L_NODES) / 28;
    const int    nleafs = LumpLen(good, L_LEAFS) / 28;
    const int    ntex = LumpLen(good, L_TEXINFO) / 76;
    const int    nbrushes = LumpLen(good, L_BRUSHES) / 12;
    // The node cases overwrite nodes 0 and 1, and the visibility cases need a lump to damage.
    // Without these two the cases would edit unrelated bytes.
    ASSERT_GT(nnodes, 2);
    ASSERT_GT(LumpLen(good, L_VIS), 0);

    // Each case edits a copy of the good map in place and names a part of the expected error. A
    // plane lump of 30 bytes fails because it is no multiple of the 20-byte record. Node children
    // are at bytes 4 and 8 of the record, and a negative child -1 - n means leaf n, so -1 - nleafs
    // names the first leaf that does not exist.
    struct Case {
        const char                         *what;
        std::function<void(forge::Bytes &)> corrupt;
        std::string                         message;
    } cases[] = {
        {"version", [](forge::Bytes &b) { SetInt(b, 4, 37); },
         "CMod_LoadBrushModel: maps/bad.bsp has wrong version number (37 should be 38)"},
        {"short header", [](forge::Bytes &b) { b.resize(100); }, "too short"},
        {"plane lump of 30 bytes", [](forge::Bytes &b) { SetInt(b, 12 + 8 * L_PLANES, 30); },
         "MOD_LoadBmodel: funny lump size"},
        {"lump past the end", [](forge::Bytes &b) { SetInt(b, 8 + 8 * L_NODES, int(b.size()) - 8); },
         "lies outside the file"},
        {"negative lump length", [](forge::Bytes &b) { SetInt(b, 12 + 8 * L_AREAS, -8); }, "lies outside the file"},
        {"no planes", [](forge::Bytes &b) { SetInt(b, 12 + 8 * L_PLANES, 0); }, "Map with no planes"},
        {"no surfaces", [](forge::Bytes &b) { SetInt(b, 12 + 8 * L_TEXINFO, 0); }, "Map with no surfaces"},
        {"leaf 0 not solid", [](forge::Bytes &b) { SetInt(b, RecordPos(b, L_LEAFS, 28, 0), 0); },
         "Map leaf 0 is not CONTENTS_SOLID"},
        {"node plane", [&](forge::Bytes &b) { SetInt(b, RecordPos(b, L_NODES, 28, 1), nplanes); }, "bad plane"},
        {"node child node", [&](forge::Bytes &b) { SetInt(b, RecordPos(b, L_NODES, 28, 0) + 4, nnodes); }, "bad child"},
        {"node child leaf", [&](forge::Bytes &b) { SetInt(b, RecordPos(b, L_NODES, 28, 0) + 8, -1 - nleafs); },
         "bad child"},
        {"node loop", [](forge::Bytes &b) { SetInt(b, RecordPos(b, L_NODES, 28, 1) + 4, 1); }, "more than one parent"},
        {"node cycle",
         [](forge::Bytes &b) {
             // node 0 becomes its own only parent's child: nothing reaches it
             SetInt(b, RecordPos(b, L_NODES, 28, 0) + 4, 0);
             // -1 is leaf 0, so node 0 has no way left to the other nodes. No node has two parents
             // here, which means that counting parents alone would not notice the damage.
             SetInt(b, RecordPos(b, L_NODES, 28, 0) + 8, -1);
         },
         "cycle"},
        {"deep tree",
         [](forge::Bytes &b) {
             // a chain of 5,000 nodes: a tree, but deeper than any walk may recurse
             int ofs = int(b.size()), count = 5000;
             // The new records go after the existing data, so no other lump moves. The added bytes
             // are zero, which gives every node of the chain plane 0, a valid plane.
             b.resize(b.size() + 28 * count);
             for (int i = 0; i < count; i++) {
                 // Node i leads to node i + 1, and the last one, 4999, ends in leaf 1, written as
                 // -2. The second child is leaf 1 throughout, so the chain breaks no rule except
                 // the depth limit.
                 SetInt(b, ofs + 28 * i + 4, i + 1 < count ? i + 1 : -2);
                 SetInt(b, ofs + 28 * i + 8, -2);
             }
             // Redirects the directory entry to the appended 140,000 bytes. The old node records
             // stay in the file without being used.
             SetLump(b, L_NODES, ofs, 28 * count);
         },
         "too deep"},
        {"leaf brushes", [](forge::Bytes &b) { SetShort(b, RecordPos(b, L_LEAFS, 28, 0) + 24, 0xffff); },
         "bad leafbrushes"},
        {"leafbrush brush", [&](forge::Bytes &b) { SetShort(b, RecordPos(b, L_LEAFBRUSHES, 2, 0), nbrushes); },
         "bad brush"},
        {"brush sides", [](forge::Bytes &b) { SetInt(b, RecordPos(b, L_BRUSHES, 12, 0), 0x7ffffff0); }, "bad sides"},
        {"brushside plane 40000", [](forge::Bytes &b) { SetShort(b, RecordPos(b, L_BRUSHSIDES, 4, 0), 40000); },
         "Bad brushside planenum"},
        {"brushside texinfo", [&](forge::Bytes &b) { SetShort(b, RecordPos(b, L_BRUSHSIDES, 4, 0) + 2, ntex); },
         "Bad brushside texinfo"},
        {"model headnode", [&](forge::Bytes &b) { SetInt(b, RecordPos(b, L_MODELS, 48, 0) + 36, nnodes); },
         "bad headnode"},
        {"leaf area", [](forge::Bytes &b) { SetShort(b, RecordPos(b, L_LEAFS, 28, 1) + 6, 300); }, "bad area"},
        {"leaf cluster", [](forge::Bytes &b) { SetShort(b, RecordPos(b, L_LEAFS, 28, 1) + 4, -7); }, "bad cluster"},
        {"area portals", [](forge::Bytes &b) { SetInt(b, RecordPos(b, L_AREAS, 8, 1), 5); }, "bad portals"},
        {"vis count", [](forge::Bytes &b) { SetInt(b, LumpOfs(b, L_VIS), 1 << 28); }, "bad visibility cluster count"},
        {"vis offset", [](forge::Bytes &b) { SetInt(b, LumpOfs(b, L_VIS) + 4, 1 << 28); }, "bad visibility offset"},
        {"box hull room",
         [](forge::Bytes &b) {
             // 10,240 side-less brushes: allowed, but leave no room for the box
             int ofs = int(b.size());
             // The zero bytes give each brush a side count of 0, which keeps the side checks quiet
             // and lets the load get as far as building the box hull.
             b.resize(b.size() + 10240 * 12);
             SetLump(b, L_BRUSHES, ofs, 10240 * 12);
         },
         "Not enough room for box tree"},
    };
    for (auto &c : cases) {
        // A fresh copy for each case, so that the damage of one does not hide the next.
        forge::Bytes b = good;
        c.corrupt(b);
        WriteMap("bad", b);
        std::string msg = LoadFails("bad");
        EXPECT_NE(msg.find(c.message), std::string::npos) << c.what << ": " << msg;
        // The message must also name the file, whichever check raised it.
        EXPECT_NE(msg.find("maps/bad.bsp"), std::string::npos) << c.what << ": " << msg;
        // nothing of the broken map stays usable, and a good map loads after it
        EXPECT_EQ(CM_NumInlineModels(), 0) << c.what;
        // Loading a good map between the cases also means that each failure starts with a map in
        // place that has to be cleared away.
        Load("good");
        EXPECT_EQ(CM_NumInlineModels(), 1) << c.what;
    }
}

TEST_F(CmodelTest, AFailedLoadLeavesNoMapBehind)
{
    forge::Bytes good = Forge("good", World(RoomBrushes()) + PlayerStart({0, 0, 24}));
    Load("good");
    forge::Bytes bad = good;
    // Byte 36 of the 48-byte model record holds the head node.
    SetInt(bad, RecordPos(bad, L_MODELS, 48, 0) + 36, 1 << 20);  // fails late, after every lump is read
    WriteMap("bad", bad);
    EXPECT_NE(LoadFails("bad").find("bad headnode"), std::string::npos);

    EXPECT_EQ(CM_NumInlineModels(), 0);
    // No clusters at all, unlike the empty map made from an empty name, which has one.
    EXPECT_EQ(CM_NumClusters(), 0);
    EXPECT_STREQ(CM_EntityString(), "");
    // The wall point is solid in both files, so an empty answer can only come from a cleared
    // state, and a trace right into the wall then runs its full length.
    vec3_t wall = {264, 0, 64}, inside = {0, 0, 64}, zero = {0, 0, 0};
    EXPECT_EQ(CM_PointContents(wall, 0), 0);
    EXPECT_EQ(Trace(inside, wall, zero, zero).fraction, 1);
    // the same name again is read again, not taken for the map still loaded
    WriteMap("bad", good);
    Load("bad");
    EXPECT_EQ(CM_NumInlineModels(), 1);
    EXPECT_EQ(CM_PointContents(wall, 0), CONTENTS_SOLID);
}

TEST_F(CmodelTest, PlanesBoundsAndVerticesThatAreNoFiniteNumbersDrop)
{
    // The door brings a second inline model, so the bounds and origin checks are tried on a record
    // other than the first.
    std::string  door = forge::Entity({{"classname", "func_door"}}, forge::BoxBrush({-8, -32, 0}, {8, 32, 64}));
    forge::Bytes good = Forge("good", World(RoomBrushes()) + door);
    // The vertex case edits record 3 at 12 bytes a record, so the lump must hold more than three
    // records.
    ASSERT_GT(LumpLen(good, L_VERTEXES), 12 * 3);
    // Single-precision IEEE 754 patterns for a quiet NaN and both infinities. They are kept as
    // integers so that they reach the file bit for bit.
    const int32_t NAN_BITS = 0x7fc00000, INF_BITS = 0x7f800000, NEG_INF_BITS = static_cast<int32_t>(0xff800000);
    struct Case {
        const char *what;
        // A plane record has its normal at bytes 0 to 11 and its distance at 12. A model record
        // has mins at 0, maxs at 12 and origin at 24, so field 20 is the z of maxs. Field 4 of a
        // vertex is its y.
        int         lump, recsize, record, field;  // field: byte offset in the record
        int32_t     bits;
        const char *message;
    } cases[] = {
        {"plane normal x", L_PLANES, 20, 0, 0, NAN_BITS, "Map plane 0 is not finite"},
        {"plane normal z", L_PLANES, 20, 3, 8, NEG_INF_BITS, "Map plane 3 is not finite"},
        {"plane distance", L_PLANES, 20, 2, 12, INF_BITS, "Map plane 2 is not finite"},
        {"world mins", L_MODELS, 48, 0, 0, NEG_INF_BITS, "Map model 0 has bounds or origin that are not finite"},
        {"door maxs", L_MODELS, 48, 1, 20, NAN_BITS, "Map model 1 has bounds or origin that are not finite"},
        {"door origin", L_MODELS, 48, 1, 24, INF_BITS, "Map model 1 has bounds or origin that are not finite"},
        {"vertex", L_VERTEXES, 12, 3, 4, NAN_BITS, "Map vertex 3 is not finite"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        forge::Bytes b = good;
        SetInt(b, RecordPos(b, c.lump, c.recsize, c.record) + c.field, c.bits);
        WriteMap("bad", b);
        std::string msg = LoadFails("bad");
        // The record number in the message must match the damaged record, and the map name follows
        // in brackets.
        EXPECT_NE(msg.find(std::string(c.message) + " (maps/bad.bsp)"), std::string::npos) << msg;
        EXPECT_EQ(CM_NumInlineModels(), 0);
        Load("good");
        EXPECT_EQ(CM_NumInlineModels(), 2);
    }
}

TEST_F(CmodelTest, InlineModelsByName)
{
    std::string door = forge::Entity({{"classname", "func_door"}}, forge::BoxBrush({-8, -32, 0}, {8, 32, 64}));
    Forge("door", World(RoomBrushes()) + door);
    Load("door");
    ASSERT_EQ(CM_NumInlineModels(), 2);
    inlinemodel_s *m = CM_InlineModel("*1");
    // Loaded bounds are one unit larger than the brushes on each side: the door's -32 becomes -33
    // and its top at 64 becomes 65.
    EXPECT_FLOAT_EQ(m->mins[1], -33);
    EXPECT_FLOAT_EQ(m->maxs[2], 65);
    vec3_t inside = {0, 0, 32}, origin = {0, 0, 0}, angles = {0, 0, 0};
    // An inline model has its own tree, reached only through its head node. The same point asked
    // from node 0 is empty, because the world tree does not contain the door.
    EXPECT_EQ(CM_PointContents(inside, m->headnode), CONTENTS_SOLID);
    EXPECT_EQ(CM_PointContents(inside, 0), 0);  // not part of the world

    // moved and turned: the model's box follows its origin and yaw
    vec3_t moved = {100, 0, 0}, at = {100, 20, 32};
    EXPECT_EQ(CM_TransformedPointContents(at, m->headnode, moved, angles), CONTENTS_SOLID);
    // At x 20 the point is outside the unturned door, which ends at x 8. A yaw of 90 degrees swaps
    // the two extents, so the door then reaches 32 units along x and covers the point.
    vec3_t turned = {0, 90, 0}, side = {20, 0, 32};
    EXPECT_EQ(CM_TransformedPointContents(side, m->headnode, origin, angles), 0);
    EXPECT_EQ(CM_TransformedPointContents(side, m->headnode, origin, turned), CONTENTS_SOLID);

    // Model 0 is the world and cannot be asked for by name. With two models loaded, 1 is the only
    // number accepted, and text that is no number is refused in the same way.
    for (const char *bad : {"*0", "*2", "*-1", "*junk"})
        EXPECT_NE(Drops([&] { CM_InlineModel(bad); }).find("CM_InlineModel: bad number"), std::string::npos) << bad;
    // Without the leading star the string is no model name at all, which is a different error from
    // a bad number.
    for (const char *bad : {"1", ""})
        EXPECT_NE(Drops([&] { CM_InlineModel(bad); }).find("CM_InlineModel: bad name"), std::string::npos) << bad;
    EXPECT_NE(Drops([] { CM_InlineModel(nullptr); }).find("CM_InlineModel: bad name"), std::string::npos);
}

TEST_F(CmodelTest, BoxHullAndPointsOnPlanes)
{
    Forge("room", World(RoomBrushes()));
    Load("room");
    vec3_t mins = {-16, -16, -24}, maxs = {16, 16, 32};
    int    head = CM_HeadnodeForBox(mins, maxs);

    // a point on a plane goes to its front: the hull's maximum faces are
    // outside, its minimum faces inside
    struct Probe {
        vec3_t p;
        int    contents;
    } probes[] = {{{0, 0, 0}, CONTENTS_ENTITY},   {{16, 0, 0}, 0}, {{-16, 0, 0}, CONTENTS_ENTITY}, {{0, 0, 32}, 0},
                  {{0, 0, -24}, CONTENTS_ENTITY}, {{17, 0, 0}, 0}};
    for (auto &pr : probes)
        EXPECT_EQ(CM_PointContents(pr.p, head), pr.contents) << pr.p[0] << " " << pr.p[2];

    // the hull's distances: plane 0 at maxs.x, plane 11 at -mins.z
    vec3_t  zero = {0, 0, 0}, s1 = {100, 0, 0}, e1 = {-100, 0, 0}, s2 = {0, 0, -100}, e2 = {0, 0, 100};
    // A point moving from x 100 towards -100 meets the maximum x face first, so the plane reported
    // is x = 16 facing +x.
    trace_s tr = Trace(s1, e1, zero, zero, HULL_MASK, head);
    EXPECT_FLOAT_EQ(tr.plane.dist, 16);
    EXPECT_FLOAT_EQ(tr.plane.normal[0], 1);
    EXPECT_EQ(tr.contents, CONTENTS_ENTITY);
    EXPECT_EQ(tr.surface, &nullsurface);
    // Coming from below, the point meets the bottom face at z -24. Its normal points down, so the
    // distance along that normal is +24.
    tr = Trace(s2, e2, zero, zero, HULL_MASK, head);
    EXPECT_FLOAT_EQ(tr.plane.dist, 24);
    EXPECT_FLOAT_EQ(tr.plane.normal[2], -1);

    // the box leaves of the hull, classified through the negative planes too
    int    leafs[8], top;
    vec3_t bmin = {-4, -4, -4}, bmax = {4, 4, 4};
    // A box wholly inside the hull is never split by a plane. It ends in one leaf, and the top
    // node stays -1.
    int    n = CM_BoxLeafnums_headnode(bmin, bmax, leafs, 8, head, &top);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(top, -1);
    // The box runs from x 10 to 20 across the face at 16, so it touches the inner and the outer
    // leaf. The first plane that splits it is the hull's own first node, which is why top equals
    // head.
    vec3_t cmin = {10, -4, -4}, cmax = {20, 4, 4};
    n = CM_BoxLeafnums_headnode(cmin, cmax, leafs, 8, head, &top);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(top, head);
    // The count stops at the size of the list, here 1 of the 2 leaves, and the top node may be
    // left out.
    EXPECT_EQ(CM_BoxLeafnums_headnode(cmin, cmax, leafs, 1, head, nullptr), 1);
}

TEST_F(CmodelTest, VisibleAndHearableSets)
{
    // The slab in the middle reaches from wall to wall and from floor to ceiling, so the two
    // halves do not join and get clusters of their own.
    std::string two_rooms = World(forge::HollowRoom({-256, -256, 0}, {256, 256, 256}, 16) +
                                  forge::BoxBrush({-16, -256, 0}, {16, 256, 256}));
    Forge("vis", two_rooms);
    Load("vis");
    int clusters = CM_NumClusters();
    ASSERT_GE(clusters, 2);
    // A row has one bit per cluster, rounded up to whole bytes, so 9 clusters need 2.
    int rowbytes = (clusters + 7) / 8;

    // Cluster -1 stands for no cluster. It sees nothing, so its row is all zero.
    byte *none = CM_ClusterPVS(-1);
    for (int i = 0; i < rowbytes; i++)
        EXPECT_EQ(none[i], 0);

    vec3_t a = {-100, 0, 64}, b = {100, 0, 64};
    int    ca = CM_LeafCluster(CM_PointLeafnum(a));
    int    cb = CM_LeafCluster(CM_PointLeafnum(b));
    ASSERT_NE(ca, cb);
    byte *pvs = CM_ClusterPVS(ca);
    // A cluster is in its own set. Cluster 10, for example, is bit 2 of byte 1.
    EXPECT_TRUE(pvs[ca >> 3] & (1 << (ca & 7)));
    EXPECT_TRUE(CM_HeadnodeVisible(0, pvs));
    byte *phs = CM_ClusterPHS(cb);
    EXPECT_TRUE(phs[cb >> 3] & (1 << (cb & 7)));
    // With no bit set, none of the leaves under node 0 can count as visible.
    byte zeros[8192] = {};
    EXPECT_FALSE(CM_HeadnodeVisible(0, zeros));

    // without a visibility lump every cluster sees every other
    forge::MapOptions novis;
    novis.visibility = false;
    Forge("novis", two_rooms, novis);
    Load("novis");
    pvs = CM_ClusterPVS(0);
    for (int i = 0; i < clusters / 8; i++)
        EXPECT_EQ(pvs[i], 0xff);
}

TEST_F(CmodelTest, VisibilityRunsAreClampedToTheRow)
{
    forge::Bytes bsp = Forge("vis", World(RoomBrushes()));
    // a new lump at the end of the file: every visible row is a zero run of
    // 200 bytes (longer than the row), every hearable row a zero byte whose
    // count lies past the lump
    int n = GetInt(bsp, LumpOfs(bsp, L_VIS));
    ASSERT_GE(n, 1);
    int ofs = int(bsp.size());
    // The lump opens with the cluster count and two offsets per cluster, 4 + 8 * n bytes, so 3
    // clusters put the row data at byte 28.
    int row = 4 + 8 * n;
    bsp.resize(bsp.size() + row + 3);
    SetInt(bsp, ofs, n);
    for (int i = 0; i < n; i++) {
        // Offsets count from the start of the lump, not of the file. The first of each pair is the
        // visible row and the second the hearable row, and all clusters share the same two rows.
        SetInt(bsp, ofs + 4 + 8 * i, row);
        SetInt(bsp, ofs + 8 + 8 * i, row + 2);
    }
    // In the packed rows a zero byte is followed by the number of zero bytes it stands for. The
    // last byte written is such a zero with the lump ending right behind it, so its count must not
    // be read.
    bsp[ofs + row] = 0;
    bsp[ofs + row + 1] = 200;
    bsp[ofs + row + 2] = 0;
    SetLump(bsp, L_VIS, ofs, row + 3);
    WriteMap("vis", bsp);
    Cvar_Set("developer", "1");
    Load("vis");

    int     rowbytes = (CM_NumClusters() + 7) / 8;
    // Capturing starts after the load, so the text belongs to the two row queries alone.
    Capture cap;
    byte   *pvs = CM_ClusterPVS(0);
    for (int i = 0; i < rowbytes; i++)
        EXPECT_EQ(pvs[i], 0);
    EXPECT_NE(cap.Text().find("warning: Vis decompression overrun\n"), std::string::npos);
    byte *phs = CM_ClusterPHS(0);
    for (int i = 0; i < rowbytes; i++)
        EXPECT_EQ(phs[i], 0);
    // Text gives only what was printed since it was last called, so this is a second warning and
    // not the first one seen again.
    EXPECT_NE(cap.Text().find("warning: Vis decompression overrun\n"), std::string::npos);
}

class AreaTest : public CollisionTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be ready before Forge and Load are used.
        CollisionTest::SetUp();
        // two rooms joined by a doorway that an area portal closes
        std::string brushes = forge::HollowRoom({-256, -128, 0}, {256, 128, 128}, 16) +
                              forge::BoxBrush({-8, -128, 0}, {8, -32, 128}) +
                              forge::BoxBrush({-8, 32, 0}, {8, 128, 128}) +
                              forge::BoxBrush({-8, -32, 96}, {8, 32, 128});
        // The portal brush fills the opening that the three wall pieces leave, 64 units wide and
        // 96 high. A gap would let the two rooms run together into one area.
        std::string portal = forge::Entity({{"classname", "func_areaportal"}},
                                           forge::BoxBrush({-4, -32, 0}, {4, 32, 96}));
        bsp = Forge("areas", World(brushes) + portal);
        Load("areas");
        vec3_t a = {-128, 0, 64}, b = {128, 0, 64};
        area_a = CM_LeafArea(CM_PointLeafnum(a));
        area_b = CM_LeafArea(CM_PointLeafnum(b));
        std::string ents = CM_EntityString();
        size_t      style = ents.find("\"style\"");
        // The portal's number is read from its "style" key in the entity text. The quoted key is 7
        // characters long, so searching from style + 8 finds the quote that opens the value, and
        // atoi stops at the closing one. Without the key, 1 is assumed.
        portalnum = style == std::string::npos ? 1 : atoi(ents.c_str() + ents.find('"', style + 8) + 1);
    }
    int          area_a = 0, area_b = 0, portalnum = 0;
    forge::Bytes bsp;
};

TEST_F(AreaTest, PortalsConnectAreas)
{
    ASSERT_GE(area_a, 1);
    ASSERT_GE(area_b, 1);
    ASSERT_NE(area_a, area_b);
    // Portals are closed after a load, so the rooms start out separated.
    EXPECT_FALSE(CM_AreasConnected(area_a, area_b));
    // 32 bytes have a bit for 256 areas. CM_WriteAreaBits returns how many of them it used.
    byte bits[32];
    int  bytes = CM_WriteAreaBits(bits, area_a);
    EXPECT_TRUE(bits[area_a >> 3] & (1 << (area_a & 7)));
    EXPECT_FALSE(bits[area_b >> 3] & (1 << (area_b & 7)));

    CM_SetAreaPortalState(portalnum, true);
    EXPECT_TRUE(CM_AreasConnected(area_a, area_b));
    // The length does not depend on which portals are open, only the bits do.
    EXPECT_EQ(CM_WriteAreaBits(bits, area_a), bytes);
    EXPECT_TRUE(bits[area_b >> 3] & (1 << (area_b & 7)));

    // area 0 sees every area
    CM_SetAreaPortalState(portalnum, false);
    CM_WriteAreaBits(bits, 0);
    EXPECT_TRUE(bits[area_a >> 3] & (1 << (area_a & 7)));
    EXPECT_TRUE(bits[area_b >> 3] & (1 << (area_b & 7)));

    // "map_noareas" joins everything
    Cvar_Set("map_noareas", "1");
    EXPECT_TRUE(CM_AreasConnected(area_a, area_b));
    CM_WriteAreaBits(bits, area_a);
    // Whole bytes are filled, including bits past the last area of the map.
    for (int i = 0; i < bytes; i++)
        EXPECT_EQ(bits[i], 0xff);
    EXPECT_TRUE(CM_AreasConnected(999, -3));  // no test of the numbers then
    // The range check works again only once the variable is off.
    Cvar_Set("map_noareas", "0");
    EXPECT_NE(Drops([] { CM_AreasConnected(999, 1); }).find("area > numareas"), std::string::npos);
}

TEST_F(AreaTest, PortalNumbersPastTheTableDrop)
{
    // portals are numbered below the count of portal records; the count itself is past the end
    int count = LumpLen(bsp, L_AREAPORTALS) / 8;
    ASSERT_GT(count, portalnum);
    // Each number below the count has to pass, which fixes the limit from the accepted side. The
    // loop after it tries the first two numbers past it and a negative one.
    for (int n = 0; n < count; n++)
        CM_SetAreaPortalState(n, false);
    for (int bad : {count, count + 1, -1})
        EXPECT_NE(Drops([&] { CM_SetAreaPortalState(bad, true); }).find("areaportal > numareaportals"),
                  std::string::npos)
            << bad;
}

TEST_F(AreaTest, PortalStateSavesAndReloads)
{
    CM_SetAreaPortalState(portalnum, true);
    FILE *f = tmpfile();
    ASSERT_NE(f, nullptr);
    CM_WritePortalState(f);
    EXPECT_EQ(ftell(f), 4096);

    // a server reload of the same map closes every portal; a client one keeps them
    Load("areas", true);
    EXPECT_TRUE(CM_AreasConnected(area_a, area_b));
    // This reload closes the portal, so the connection found after reading the file can come only
    // from the saved state.
    Load("areas");
    EXPECT_FALSE(CM_AreasConnected(area_a, area_b));

    // Writing left the position at the end of the file, and the read has to start at the first
    // byte.
    rewind(f);
    CM_ReadPortalState(f);
    EXPECT_TRUE(CM_AreasConnected(area_a, area_b));
    fclose(f);
}

}  // namespace
