// Entity and player-state delta coding: exact bytes where the layout is
// fixed, and round trips through the test client's readers for a table of
// changes; the player-state field table against the test client's own
// reader.
#include "server_fixture.h"
#include "game/game.h"
#include "qcommon/msg_ents.h"
#include "qcommon/msg_pstate.h"
#include "qcommon/player_mirror.h"
#include "server/server.h"
#include "tools/forge/forge.h"
#include "tools/testclient/testclient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks that the writers of entity deltas, player-state deltas and whole snapshots produce bytes
// from which a reader rebuilds the same state. The small tests write one change into a Buffer,
// compare the exact bytes where the layout is fixed, and otherwise read the message back through
// the test client and compare it with the input, rounded the way the wire rounds it. The
// player-state tests also hold the field table against fixed byte lists, against a second reader
// and against messages cut short. The last part runs a server on a map with two areas for 300
// frames, and for each client compares the entities it has rebuilt with a plain statement of the
// visibility rules. Writing has to come before MSG_BeginReading, and a reader needs the same
// reference state the writer was given.
struct Buffer {
    byte     data[MAX_MSGLEN];
    msgbuf_s msg;
    Buffer()
    {
        // msg writes into data of this same object, so a Buffer has to stay where it was built:
        // the msg of a copied Buffer would still refer to the first one's array.
        SZ_Init(&msg, data, sizeof(data));
        msg.allow_overflow = true;
    }
    // Only the first cur_size bytes are written; the rest of data is uninitialised. The bytes are
    // widened to int so that they compare directly with the lists of literals in the tests.
    std::vector<int> Bytes() const { return std::vector<int>(data, data + msg.cur_size); }
};

// Both sides of a delta start from this state, so that just the fields a test changes afterwards
// differ between them. The scale is 1 rather than the 0 that zero-filling would leave.
entstate_s Entity(int number)
{
    entstate_s s{};
    s.entity_number = static_cast<short>(number);
    s.scale = 1.0f;
    return s;
}

// What the reader must rebuild: the travelling fields as the wire carries them.
entstate_s Quantised(entstate_s s)
{
    // Origins travel as eighths of a unit in a short and angles as 256ths of a turn in a signed
    // byte, both cut toward zero. An origin of 12.3 gives 98 and comes back as 12.25; an angle of
    // -90 gives -64 and comes back exact; an angle of 180 gives 128, which wraps to -128 and comes
    // back as -180.
    for (int i = 0; i < 3; i++) {
        s.origin[i] = static_cast<short>(static_cast<int>(s.origin[i] * 8)) * 0.125f;
        s.angles[i] = static_cast<signed char>(static_cast<int>(s.angles[i] * 256 / 360)) * (360.0f / 256);
    }
    // Hundredths cut to a whole number: 2.5 becomes 250 and returns as 2.5. Multiplying by 0.01f
    // is not exact in floating point, hence the tolerance in the comparison of scales.
    s.scale = static_cast<int>(s.scale * 100) * 0.01f;
    memset(&s.effect_buffer, 0, sizeof(s.effect_buffer));
    // A node's skin travels as one byte, so the 0x1ff in the table of changes is expected back as
    // 0xff.
    for (auto &n : s.mesh_nodes)
        n.skin &= 0xff;
    return s;
}

// The wanted state comes first and must already have gone through Quantised, or the cut origins
// and angles would count as differences. Only fields that travel in an ordinary delta are
// compared; the previous origin and the brush centre are left to the baseline case of the caller.
void ExpectSameEntity(const entstate_s &want, const entstate_s &got, const char *what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(got.entity_number, want.entity_number);
    EXPECT_EQ(got.frame, want.frame);
    for (int i = 0; i < 3; i++) {
        EXPECT_FLOAT_EQ(got.origin[i], want.origin[i]);
        EXPECT_FLOAT_EQ(got.angles[i], want.angles[i]);
    }
    EXPECT_EQ(got.modelindex, want.modelindex);
    EXPECT_EQ(got.client_index & 0xff, want.client_index & 0xff);
    EXPECT_EQ(got.skinnum, want.skinnum);
    EXPECT_NEAR(got.scale, want.scale, 1e-5);
    EXPECT_EQ(got.effect_flags, want.effect_flags);
    EXPECT_EQ(got.render_flags, want.render_flags);
    EXPECT_EQ(0, memcmp(got.color, want.color, 4));
    EXPECT_EQ(0, memcmp(got.absLight, want.absLight, 3));
    EXPECT_EQ(got.bbox_packed, want.bbox_packed);
    EXPECT_EQ(got.loop_sound, want.loop_sound);
    EXPECT_EQ(got.reuse_count, want.reuse_count);
    // The second frame is part of the message only while its flag is set, so without the flag its
    // value says nothing about the coding.
    if (want.effect_flags & EF_SECOND_FRAME) {
        EXPECT_EQ(got.second_frame, want.second_frame);
    }
    // Node 0 is left out because the writer does not send it, and a difference there would be no
    // error.
    for (int n = 1; n < MAX_MESH_NODES; n++) {
        EXPECT_EQ(got.mesh_nodes[n].frame, want.mesh_nodes[n].frame) << "node " << n;
        EXPECT_EQ(0, memcmp(got.mesh_nodes[n].color, want.mesh_nodes[n].color, 4)) << "node " << n;
        EXPECT_EQ(got.mesh_nodes[n].flags, want.mesh_nodes[n].flags) << "node " << n;
        EXPECT_EQ(got.mesh_nodes[n].skin, want.mesh_nodes[n].skin) << "node " << n;
    }
}

// Writes `to` against `from`, reads it back against `from`.
entstate_s RoundTrip(const entstate_s &from, const entstate_s &to, bool baseline,
                     testclient::delta_extras_s *extras = nullptr, int *length = nullptr)
{
    // The result starts as a copy of the reference. An unchanged state writes no bytes at all, not
    // even a number, so there is nothing to read and that copy is the answer. Otherwise the header
    // bits and the number are read first, since they tell the second reader which fields follow.
    // Reading must end exactly at cur_size: a field that one side knows and the other does not
    // shows up there even if the values happen to agree.
    Buffer b;
    MSG_WriteDeltaEntity(&from, &to, &b.msg, baseline);
    if (length)
        *length = b.msg.cur_size;
    entstate_s got = from;
    if (!b.msg.cur_size)
        return got;
    MSG_BeginReading(&b.msg);
    byte bits[5];
    int  number = testclient::ReadEntityBits(&b.msg, bits);
    testclient::ReadDeltaEntity(&b.msg, &from, &got, number, bits, extras);
    EXPECT_EQ(b.msg.read_pos, b.msg.cur_size) << "the reader took what the writer wrote";
    return got;
}

// Bytes here are written out by hand, so a change that alters writer and reader in the same way
// still fails, which a round trip would not notice.
TEST(EntityDelta, FixedLayouts)
{
    entstate_s base = Entity(300);

    // Only the yaw of entity 300: presence 0x09, header bytes 0 and 3, the
    // number as a short, one angle byte.
    entstate_s yaw = base;
    // 90 degrees is 90 * 256 / 360 = 64, the closing 0x40. The number 300 is 0x012C and goes low
    // byte first, as 0x2C 0x01.
    yaw.angles[1] = 90;
    Buffer b1;
    MSG_WriteDeltaEntity(&base, &yaw, &b1.msg, false);
    EXPECT_EQ(b1.Bytes(), (std::vector<int>{0x09, 0x20, 0x40, 0x2C, 0x01, 0x40}));

    // Nothing changed: nothing at all.
    Buffer b2;
    MSG_WriteDeltaEntity(&base, &base, &b2.msg, false);
    EXPECT_EQ(b2.msg.cur_size, 0);

    // Skins by size: 300 a short, 70000 a long.
    struct {
        unsigned skin;
        int      header2;  // header byte 2 (bits 16..23)
        int      width;
    } skins[] = {{7, 0x10 | 0x00, 1}, {300, 0x20, 2}, {70000, 0x30, 4}};
    // The skin is the only change, so the presence byte is 0x04 for header byte 2 alone. Presence,
    // that header byte and a one-byte number make 3, and the skin adds its own width: 70000 does
    // not fit in 16 bits and gives 3 + 4 = 7 bytes.
    for (auto c : skins) {
        entstate_s s = Entity(5);
        entstate_s t = s;
        t.skinnum = c.skin;
        Buffer b;
        MSG_WriteDeltaEntity(&s, &t, &b.msg, false);
        ASSERT_EQ(b.msg.cur_size, 3 + c.width) << c.skin;
        EXPECT_EQ(b.data[0], 0x04);
        EXPECT_EQ(b.data[1], c.header2);
        EXPECT_EQ(b.data[2], 5);
    }

    // Mesh node 9 alone: mask 0x80 then 0x02; node frame 10 -> 300 writes
    // flags 0x03 and the two bytes.
    entstate_s n0 = Entity(5);
    n0.mesh_nodes[9].frame = 10;
    entstate_s n1 = n0;
    n1.mesh_nodes[9].frame = 300;
    Buffer b3;
    MSG_WriteDeltaEntity(&n0, &n1, &b3.msg, false);
    EXPECT_EQ(b3.Bytes(), (std::vector<int>{0x02, 0x20, 5, 0x80, 0x02, 0x03, 0x2C, 0x01}));

    // Node 0 never travels.
    entstate_s z = Entity(5);
    z.mesh_nodes[0].frame = 4;
    entstate_s plain = Entity(5);
    Buffer     b4;
    // Two deltas go into the same buffer: one of a state with a set node against itself, and one
    // that differs in node 0 alone. The size stays 0 only if neither of them writes anything.
    MSG_WriteDeltaEntity(&n0, &n0, &b4.msg, false);
    MSG_WriteDeltaEntity(&plain, &z, &b4.msg, false);
    EXPECT_EQ(b4.msg.cur_size, 0);
}

// Some content is sent even when a state is coded against itself. Both cases use identical states,
// so the whole length comes from the flag: 5 bytes with the second frame, 4 with a joint list that
// holds nothing but its end.
TEST(EntityDelta, StatesThatAlwaysTravelAndEffectFlagsWithTheTopBit)
{
    struct {
        unsigned effects;
        int      length;
    } cases[] = {
        {EF_SECOND_FRAME, 1 + 1 + 1 + 2},  // presence, header byte 0, number, second frame
        {EF_JOINTED, 1 + 1 + 1 + 1},       // presence, header byte 3, number, the joint list's end
    };
    for (auto c : cases) {
        entstate_s s = Entity(9);
        s.effect_flags = c.effects;
        Buffer b;
        MSG_WriteDeltaEntity(&s, &s, &b.msg, false);
        EXPECT_EQ(b.msg.cur_size, c.length) << c.effects;
    }

    // A value with its top bit set is not cut to a byte.
    entstate_s s = Entity(9);
    // Taken as signed numbers these flags are negative and would pass a test for "small enough for
    // a byte". The expected length of 11 shows that both went as four bytes: presence, one header
    // byte, the number, then two longs.
    entstate_s t = s;
    t.effect_flags = 0x80000001u;
    t.render_flags = 0x90000000u;
    int        length = 0;
    entstate_s got = RoundTrip(s, t, false, nullptr, &length);
    EXPECT_EQ(got.effect_flags, 0x80000001u);
    EXPECT_EQ(got.render_flags, 0x90000000u);
    EXPECT_EQ(length, 1 + 1 + 1 + 4 + 4);
}

TEST(EntityDelta, JointAnglesAndTheJointList)
{
    struct {
        float radians;
        int   byte_value;
    } angles[] = {{0, 128}, {3.0f, 255}, {-3.0f, 0}, {7.0f, 243}, {0.5f, 208}};
    // Zero lies in the middle at 128 and half a radian is already 80 steps away at 208, so 3.0 and
    // -3.0 run into the ends at 255 and 0. An angle beyond half a turn is first brought back by a
    // full one: 7.0 becomes about 0.72 and gives 243 instead of stopping at 255.
    for (auto a : angles)
        EXPECT_EQ(MSG_JointAngleByte(a.radians), a.byte_value) << a.radians;

    // Joint 2 with one child, joint 3: the child is written first.
    static gamejoint_s joints[8];
    static jointnode_s nodes[4];
    // The arrays are static and keep their contents if the test is repeated in one process, so
    // they are cleared first.
    memset(joints, 0, sizeof(joints));
    memset(nodes, 0, sizeof(nodes));
    // A child list is named by its index into nodes, and index 0 is a real node. The -1 for "no
    // children" therefore has to be set by hand after the zero fill.
    for (auto &j : joints)
        j.children = -1;
    joints[2].in_use = joints[3].in_use = 1;
    joints[2].children = 0;
    nodes[0] = {3, -1, 1};
    joints[2].changed[1] = 1;
    joints[2].dest_angles[1] = 0;
    joints[2].angular_velocity[1] = -1;  // code 2 on axis 1: flags 2 + 2*3*8
    joints[3].changed[0] = joints[3].changed[2] = 1;
    joints[3].dest_angles[0] = 3.0f;
    joints[3].dest_angles[2] = -3.0f;
    joints[3].angular_velocity[0] = 1;  // code 1 on axis 0
    MSG_SetJoints(joints, 8, nodes, 4);

    entstate_s s = Entity(12);
    s.effect_flags = EF_JOINTED;
    s.root_joint = 2;
    testclient::delta_extras_s extras;
    RoundTrip(s, s, false, &extras);
    ASSERT_EQ(extras.joints.size(), 2u);
    EXPECT_EQ(extras.joints[0].joint, 3);
    // Bits 0 to 2 name the changed axes, and above them the direction codes form a number in base
    // 3, multiplied by 8. Axes 0 and 2 give 1 + 4, and code 1 on axis 0 adds 1 * 8, so the flags
    // are 13.
    EXPECT_EQ(extras.joints[0].flags, 1 + 4 + 1 * 8);
    EXPECT_EQ(extras.joints[0].angles[0], 255);
    EXPECT_EQ(extras.joints[0].angles[2], 0);
    EXPECT_EQ(extras.joints[1].joint, 2);
    // Axis 1 gives bit value 2. Its code 2 stands in the second base-3 place, so it counts 2 * 3 =
    // 6, times 8: 2 + 48 = 50. The angle byte 128 below is the zero angle.
    EXPECT_EQ(extras.joints[1].flags, 2 + 6 * 8);
    EXPECT_EQ(extras.joints[1].angles[1], 128);

    // A child list that loops back must still end.
    nodes[1] = {2, -1, 1};
    // Joint 3 now has joint 2 as its child, while joint 2 still has joint 3. A walk without a stop
    // would go round for good; the bound allows 6 bytes for each of the eight joints in the table.
    joints[3].children = 1;
    Buffer b;
    MSG_WriteJoints(&b.msg, 2);
    EXPECT_LT(b.msg.cur_size, 8 * 6);
    // The joint tables are set apart from any message, so they would still be in place for the
    // next jointed entity written in this process. They are taken away so that tests do not depend
    // on the order they run in.
    MSG_SetJoints(nullptr, 0, nullptr, 0);
}

TEST(EntityDelta, RoundTripsForATableOfChanges)
{
    // The block is larger than the five bytes filled in here. The effect check at the end sets the
    // used size to 5 and the count to 2, so just those five bytes may arrive.
    byte fx_data[ENTITY_FX_BUF_BLOCK_SIZE] = {1, 2, 3, 4, 5};
    struct change_s {
        const char                       *what;
        int                               number;
        bool                              baseline;
        std::function<void(entstate_s &)> apply;
    } changes[] = {
        {"frame byte", 4, false, [](entstate_s &s) { s.frame = 200; }},
        {"frame short", 4, false, [](entstate_s &s) { s.frame = 1000; }},
        {"origin x y", 4, false,
         [](entstate_s &s) {
             s.origin[0] = 100.125f;
             s.origin[1] = -3000.5f;
         }},
        {"origin z", 4, false, [](entstate_s &s) { s.origin[2] = 12.25f; }},
        {"angles", 4, false,
         [](entstate_s &s) {
             s.angles[0] = 45;
             s.angles[1] = -90;
             s.angles[2] = 1.40625f;
         }},
        {"model, skin, client", 4, false,
         [](entstate_s &s) {
             s.modelindex = 17;
             s.skinnum = 65535;
             s.client_index = 3;
         }},
        {"scale", 4, false, [](entstate_s &s) { s.scale = 2.5f; }},
        {"flags by size", 4, false,
         [](entstate_s &s) {
             s.effect_flags = 0x100;
             s.render_flags = 0x12345;
         }},
        {"colour and light", 4, false,
         [](entstate_s &s) {
             s.color[0] = 10;
             s.color[3] = 200;
             s.absLight[1] = 7;
         }},
        {"box, sound, reuse", 4, false,
         [](entstate_s &s) {
             s.bbox_packed = 0x1234;
             s.loop_sound = 9;
             s.loop_sound_data = 0x4a;
             s.reuse_count = 3;
         }},
        {"second frame", 4, false,
         [](entstate_s &s) {
             s.effect_flags = EF_SECOND_FRAME;
             s.second_frame = -2;
         }},
        {"mesh nodes", 4, false,
         [](entstate_s &s) {
             s.mesh_nodes[1].frame = 2;
             s.mesh_nodes[7].color[2] = 99;
             s.mesh_nodes[8].flags = MESH_NODE_HIDDEN;
             s.mesh_nodes[15].skin = 0x1ff;
             s.mesh_nodes[15].frame = 700;
         }},
        {"entity above 255", 700, false, [](entstate_s &s) { s.origin[0] = 8; }},
        {"from a baseline", 33, true,
         [](entstate_s &s) {
             s.modelindex = 2;
             s.prev_origin[0] = 5;
             s.brush_center[2] = 40;
             s.origin[1] = 3;
         }},
    };
    for (const change_s &c : changes) {
        entstate_s from = Entity(c.number);
        // The reference gets a value that most rows leave alone, so a reader that clears untouched
        // fields instead of taking them from the reference is caught.
        from.origin[2] = 1;
        entstate_s to = from;
        c.apply(to);
        entstate_s got = RoundTrip(from, to, c.baseline);
        ExpectSameEntity(Quantised(to), got, c.what);
        // These two vectors are checked in the baseline row, which is the one that sets them and
        // writes with the baseline flag on.
        if (c.baseline) {
            EXPECT_FLOAT_EQ(got.prev_origin[0], to.prev_origin[0]);
            EXPECT_FLOAT_EQ(got.brush_center[2], to.brush_center[2]);
        }
    }

    // An effect buffer travels with its count and bytes.
    entstate_s from = Entity(4);
    entstate_s to = from;
    to.effect_buffer = {fx_data, ENTITY_FX_BUF_BLOCK_SIZE, 5, 2};
    testclient::delta_extras_s extras;
    RoundTrip(from, to, false, &extras);
    EXPECT_EQ(extras.effect_count, 2);
    EXPECT_EQ(extras.effects, (std::vector<byte>{1, 2, 3, 4, 5}));
}

// ---------------------------------------------------------------------------
// Player state

playerstate_s FlatState()
{
    // The quietest state the writer knows: a level ground normal, and -1 as the remote number.
    // Coded against itself it sends no field bits, only the message number, three empty header
    // bytes and the level time.
    playerstate_s ps{};
    ps.ground_normal[2] = 1;
    ps.level_time = 12.5f;
    ps.remote_id = -1;
    return ps;
}

// Unlike the entity round trip, the result starts from zero instead of from the reference. Members
// that did not travel come out right only if the reader copies them over from the reference. The
// leading message number is read here, as the player-state reader expects to start after it.
playerstate_s PlayerRoundTrip(const playerstate_s &from, const playerstate_s &to, int *length = nullptr)
{
    Buffer b;
    SV_WritePlayerstate(&from, &to, &b.msg);
    if (length)
        *length = b.msg.cur_size;
    MSG_BeginReading(&b.msg);
    EXPECT_EQ(MSG_ReadByte(&b.msg), svc_playerinfo);
    playerstate_s got{};
    testclient::ReadPlayerstate(&b.msg, &from, &got);
    EXPECT_EQ(b.msg.read_pos, b.msg.cur_size);
    return got;
}

TEST(PlayerStateDelta, FixedLayouts)
{
    playerstate_s ps = FlatState();
    Buffer        b;
    SV_WritePlayerstate(&ps, &ps, &b.msg);
    float t = 12.5f;
    byte  tb[4];
    memcpy(tb, &t, 4);
    EXPECT_EQ(b.Bytes(), (std::vector<int>{21, 0, 0, 0, tb[0], tb[1], tb[2], tb[3]}));

    // No ground normal at all: bit 11 alone, one field byte more.
    playerstate_s none = ps;
    // The normal is coded by its own value and not by comparison: a level one needs no bit, and
    // any other has to be marked even if it did not change. Bit 11 is bit 3 of field byte 1, so
    // header bit 1 announces that byte (0x02) and its value is 0x08.
    VectorClear(none.ground_normal);
    Buffer b2;
    SV_WritePlayerstate(&none, &none, &b2.msg);
    EXPECT_EQ(b2.Bytes(), (std::vector<int>{21, 0x02, 0, 0, 0x08, tb[0], tb[1], tb[2], tb[3]}));
    playerstate_s got = PlayerRoundTrip(ps, none);
    EXPECT_EQ(got.ground_normal[2], 0);

    // Equal upper and lower frames travel as one short.
    playerstate_s frames = ps;
    // The common part is 8 bytes, the frames add one field byte, and then one short if they are
    // equal or two if they differ: 11 bytes against 13.
    frames.upper_frame = frames.lower_frame = 321;
    int length = 0;
    got = PlayerRoundTrip(ps, frames, &length);
    EXPECT_EQ(length, 8 + 1 + 2);
    EXPECT_EQ(got.upper_frame, 321);
    EXPECT_EQ(got.lower_frame, 321);
    frames.upper_frame = 5;
    got = PlayerRoundTrip(ps, frames, &length);
    EXPECT_EQ(length, 8 + 1 + 4);
    EXPECT_EQ(got.upper_frame, 5);
    EXPECT_EQ(got.lower_frame, 321);
}

// No bit for the normal means level ground, so a slope has to be sent again in each message, even
// against a reference with the same slope. The second half goes the other way: a level normal
// sends nothing, and the reader must not keep the slope of its reference.
TEST(PlayerStateDelta, ASlopedGroundNormalThatStaysIsNotReadAsFlat)
{
    playerstate_s slope = FlatState();
    VectorSet(slope.ground_normal, 0.6f, 0, 0.8f);
    playerstate_s got = PlayerRoundTrip(slope, slope);
    EXPECT_FLOAT_EQ(got.ground_normal[0], 0.6f);
    EXPECT_FLOAT_EQ(got.ground_normal[2], 0.8f);

    playerstate_s back = PlayerRoundTrip(slope, FlatState());
    EXPECT_FLOAT_EQ(back.ground_normal[2], 1);
}

TEST(PlayerStateDelta, RoundTripsForATableOfChanges)
{
    struct change_s {
        const char                          *what;
        std::function<void(playerstate_s &)> apply;
    } changes[] = {
        {"movement",
         [](playerstate_s &p) {
             p.pmove.move_kind = 4;
             p.pmove.origin[1] = -1234;
             p.pmove.origin[2] = 77;
             p.pmove.velocity[0] = 300;
             p.pmove.velocity[2] = -8;
             p.pmove.move_flags = 0x44;
             p.pmove.swim_flags = 3;
             p.pmove.move_time = 9;
             p.pmove.gravity = 675;
             p.pmove.angle_offsets[2] = 11;
             p.pmove.camera_angle_offsets[0] = -5;
         }},
        {"view",
         [](playerstate_s &p) {
             VectorSet(p.view_angles, 45, 90, -22.5f);
             // One 256th of a turn short of 180. At 180 itself a signed angle wraps to -180, and
             // the comparison would fail although the coding is right.
             VectorSet(p.remote_view_angles, 180 - 1.40625f, 0, 0);
             VectorSet(p.remote_view_origin, 800, -16, 3);
             p.remote_id = 7;
             p.view_height = 48;
             VectorSet(p.extra_angles, 0, 11.25f, 0);
             p.fov = 75;
             p.view_flags = 0x21;
             p.view_word = 0x1234;
             p.view_byte = 9;
             p.fog_density = 0.75f;
             p.view_short_1 = -3;
             p.view_short_2 = 4;
             p.cinematic_freeze = 1;
             p.players_in_view = 123456789;
         }},
        {"stats",
         [](playerstate_s &p) {
             p.stats[0] = 100;
             p.stats[STAT_FRAGS] = -2;
             p.stats[47] = 9;
         }},
        {"box and inventory",
         [](playerstate_s &p) {
             VectorSet(p.bbox_mins, -14, -14, -34);
             VectorSet(p.bbox_maxs, 14, 14, 25.5f);
             p.inventory_change_count = 2;
             p.inventory_change_index[0] = 4;
             p.inventory_change_value[0] = 50;
             p.inventory_change_index[1] = 9;
             p.inventory_change_value[1] = 1;
         }},
        {"ground and water",
         [](playerstate_s &p) {
             p.on_ground = 1;
             VectorSet(p.ground_normal, 0, 0.70710677f, 0.70710677f);
             p.mirror_flags = 0x540000;
             p.ground_surface_flags = 0x7000002;
             p.water_contents = 0x20;
             p.water_depth = 2;
         }},
        {"animation",
         [](playerstate_s &p) {
             p.mirror_01 = 1;
             p.mirror_06 = 6;
             p.mirror_08 = 8;
             p.player_flags = 0x81;
             p.entity_flags = 0x8000;
             p.vertical_velocity = -30;
             p.mirror_10 = 10;
             p.mirror_11 = 11;
             p.upper_frame = 1;
             p.lower_frame = 2;
             p.upper_idle = 1;
             p.lower_idle = 2;
             p.upper_sequence = 104;
             p.lower_sequence = 105;
         }},
        {"equipment",
         [](playerstate_s &p) {
             p.item_index_1 = 1;
             p.item_index_4 = 4;
             p.item_index_5 = 5;
             p.weapon_ready_kind = 3;
             p.switch_to_ready_kind = 5;
             p.weapon_ammo_index = 12;
             p.defence_ammo_index = 13;
             p.mirror_16 = 16;
             p.mirror_17 = 17;
             p.armour_kind = 2;
             p.bow_kind = 1;
             p.staff_level = 3;
             p.mirror_21 = 21;
             p.mirror_22 = 22;
             p.mirror_23 = 23;
             p.mirror_24 = 24;
             p.mirror_25 = -25;
             p.mirror_26 = 26;
             p.dead_state = 1;
             p.ideal_yaw = 270;
             p.mirror_27 = 2.5f;
             p.mirror_29 = 29;
             p.powerup_end_time = 60;
             p.deathmatch_flags = static_cast<int>(0x80000010u);
         }},
    };
    for (const change_s &c : changes) {
        SCOPED_TRACE(c.what);
        playerstate_s from = FlatState();
        playerstate_s to = from;
        c.apply(to);
        // The time is moved away from the 12.5 of the reference, so that a reader which merely
        // copies the reference fails the level-time check.
        to.level_time = 99.5f;
        playerstate_s got = PlayerRoundTrip(from, to);

        // Back to the sender's own values where the wire carries them whole.
        playerstate_s want = to;
        want.remote_view_origin[0] = static_cast<short>(want.remote_view_origin[0]);
        EXPECT_EQ(0, memcmp(&got.pmove, &want.pmove, sizeof(want.pmove)));
        for (int i = 0; i < 3; i++) {
            // View angles take two bytes on the wire, in steps of 360 / 65536, about 0.0055
            // degrees. The tolerance is a little wider than one such step.
            EXPECT_NEAR(got.view_angles[i], want.view_angles[i], 0.01f);
            EXPECT_NEAR(got.remote_view_angles[i], want.remote_view_angles[i], 0.01f);
            EXPECT_FLOAT_EQ(got.remote_view_origin[i], want.remote_view_origin[i]);
            EXPECT_NEAR(got.extra_angles[i], want.extra_angles[i], 0.01f);
            EXPECT_FLOAT_EQ(got.bbox_mins[i], want.bbox_mins[i]);
            EXPECT_FLOAT_EQ(got.bbox_maxs[i], want.bbox_maxs[i]);
            EXPECT_FLOAT_EQ(got.ground_normal[i], want.ground_normal[i]);
        }
        EXPECT_EQ(got.remote_id, want.remote_id);
        EXPECT_EQ(got.view_height, want.view_height);
        EXPECT_FLOAT_EQ(got.fov, want.fov);
        EXPECT_EQ(got.view_flags, want.view_flags & 0xff);
        EXPECT_EQ(got.view_word, static_cast<short>(want.view_word));
        EXPECT_EQ(got.view_byte, want.view_byte);
        EXPECT_FLOAT_EQ(got.fog_density, want.fog_density);
        EXPECT_EQ(got.view_short_1, want.view_short_1);
        EXPECT_EQ(got.view_short_2, want.view_short_2);
        EXPECT_EQ(got.cinematic_freeze, want.cinematic_freeze);
        EXPECT_EQ(got.players_in_view, want.players_in_view);
        EXPECT_EQ(0, memcmp(got.stats, want.stats, sizeof(want.stats)));
        EXPECT_EQ(got.inventory_change_count, want.inventory_change_count);
        for (int i = 0; i < want.inventory_change_count; i++) {
            EXPECT_EQ(got.inventory_change_index[i], want.inventory_change_index[i]);
            EXPECT_EQ(got.inventory_change_value[i], want.inventory_change_value[i]);
        }
        EXPECT_EQ(got.on_ground, want.on_ground);
        // Only the upper six bits of the third byte are carried, so the mask keeps bits 18 to 23.
        EXPECT_EQ(got.mirror_flags, want.mirror_flags & 0xFC0000);
        EXPECT_EQ(got.ground_surface_flags, want.ground_surface_flags);
        EXPECT_EQ(got.water_contents, want.water_contents);
        EXPECT_EQ(got.water_depth, want.water_depth);
        EXPECT_FLOAT_EQ(got.mirror_01, want.mirror_01);
        EXPECT_FLOAT_EQ(got.mirror_06, want.mirror_06);
        EXPECT_FLOAT_EQ(got.mirror_08, want.mirror_08);
        EXPECT_EQ(got.player_flags, want.player_flags & 0xff);
        EXPECT_EQ(got.entity_flags, want.entity_flags);
        EXPECT_FLOAT_EQ(got.vertical_velocity, want.vertical_velocity);
        EXPECT_EQ(got.mirror_10, want.mirror_10);
        EXPECT_EQ(got.mirror_11, want.mirror_11);
        EXPECT_EQ(got.upper_frame, want.upper_frame);
        EXPECT_EQ(got.lower_frame, want.lower_frame);
        EXPECT_EQ(got.upper_idle, want.upper_idle);
        EXPECT_EQ(got.lower_idle, want.lower_idle);
        EXPECT_EQ(got.upper_sequence, want.upper_sequence);
        EXPECT_EQ(got.lower_sequence, want.lower_sequence);
        EXPECT_EQ(got.item_index_1, want.item_index_1);
        EXPECT_EQ(got.item_index_4, want.item_index_4);
        EXPECT_EQ(got.item_index_5, want.item_index_5);
        EXPECT_EQ(got.weapon_ready_kind, want.weapon_ready_kind);
        EXPECT_EQ(got.switch_to_ready_kind, want.switch_to_ready_kind);
        EXPECT_EQ(got.weapon_ammo_index, want.weapon_ammo_index);
        EXPECT_EQ(got.defence_ammo_index, want.defence_ammo_index);
        EXPECT_EQ(got.mirror_16, want.mirror_16);
        EXPECT_EQ(got.mirror_17, want.mirror_17);
        EXPECT_EQ(got.armour_kind, want.armour_kind);
        EXPECT_EQ(got.bow_kind, want.bow_kind);
        EXPECT_EQ(got.staff_level, want.staff_level);
        EXPECT_EQ(got.mirror_21, want.mirror_21);
        EXPECT_EQ(got.mirror_22, want.mirror_22);
        EXPECT_EQ(got.mirror_23, want.mirror_23);
        EXPECT_EQ(got.mirror_24, want.mirror_24);
        EXPECT_EQ(got.mirror_25, want.mirror_25);
        EXPECT_EQ(got.mirror_26, want.mirror_26);
        EXPECT_EQ(got.dead_state, want.dead_state);
        EXPECT_FLOAT_EQ(got.ideal_yaw, want.ideal_yaw);
        EXPECT_FLOAT_EQ(got.level_time, 99.5f);
        EXPECT_FLOAT_EQ(got.mirror_27, want.mirror_27);
        EXPECT_FLOAT_EQ(got.mirror_29, want.mirror_29);
        EXPECT_FLOAT_EQ(got.powerup_end_time, want.powerup_end_time);
        EXPECT_EQ(got.deathmatch_flags, want.deathmatch_flags);
    }
}

// What the game puts into the player state for prediction must be what the
// wire carries, or the client's copy stays at zero (a quick turn that never
// turns).
TEST(PlayerStateDelta, EveryMirroredMemberTravels)
{
    // Each listed member is changed alone and must come back bit for bit. The list gives its
    // offset, element count and memory type, so a member added to the mirror is covered without a
    // change here, and fails if the wire does not carry it.
    for (const pmfield_s &f : PlayerMirror_Fields()) {
        SCOPED_TRACE(f.name);
        playerstate_s from = FlatState();
        playerstate_s to = from;
        byte         *at = reinterpret_cast<byte *>(&to) + f.state_offset;
        // Values differ from element to element and start away from zero, so a reader that leaves
        // the member at zero, or repeats the first element, is noticed. memcpy is used because the
        // member is known just by its byte offset.
        for (int i = 0; i < f.count; i++) {
            switch (f.state_memory) {
            case PMM_FLOAT: {
                float v = -360.0f + static_cast<float>(i);
                memcpy(at + i * 4, &v, 4);
                break;
            }
            case PMM_INT: {
                int v = 3 + i;
                memcpy(at + i * 4, &v, 4);
                break;
            }
            case PMM_SHORT: {
                short v = static_cast<short>(3 + i);
                memcpy(at + i * 2, &v, 2);
                break;
            }
            default:
                at[i] = static_cast<byte>(3 + i);
            }
        }
        playerstate_s got = PlayerRoundTrip(from, to);
        int           width = f.state_memory == PMM_BYTE ? 1 : f.state_memory == PMM_SHORT ? 2 : 4;
        EXPECT_EQ(0, memcmp(reinterpret_cast<byte *>(&got) + f.state_offset, at, f.count * width));
    }
}

// States whose bytes were taken from the hand-written writer before the
// field table replaced it.
playerstate_s MovingState()
{
    playerstate_s p = FlatState();
    p.pmove.move_kind = 4;
    p.pmove.origin[0] = 0x1234;
    p.pmove.origin[2] = -2;
    p.pmove.velocity[2] = 300;
    p.pmove.gravity = 675;
    p.pmove.angle_offsets[1] = -1;
    p.pmove.move_time = 7;
    p.view_angles[1] = 90;
    p.view_height = 52;
    p.stats[0] = 100;
    p.stats[47] = -1;
    return p;
}

// Several values here do not survive the wire whole, and the expected bytes show what is left:
// 100.9 and -3.5 become 100 and -3, the field of view 90.7 becomes 90, 0x12345 becomes 0x2345 and
// the view flags 0x1FF become 0xFF. The lower box edge of -34.5 is exact in eighths, as -276 (0xEC
// 0xFE). The test of shortened messages relies on the frames and mirror flags too, so a change
// here reaches both.
playerstate_s AnimatedState()
{
    playerstate_s p = FlatState();
    VectorSet(p.ground_normal, 0, 0.6f, 0.8f);
    p.on_ground = 1;
    p.mirror_flags = 0x3F0001;
    p.upper_frame = 300;
    p.lower_frame = 2;
    p.inventory_change_count = 1;
    p.inventory_change_index[0] = 7;
    p.inventory_change_value[0] = 0xFE;
    VectorSet(p.bbox_mins, -16, -16, -34.5f);
    VectorSet(p.bbox_maxs, 16, 16, 25);
    VectorSet(p.remote_view_origin, 100.9f, -3.5f, 0);
    p.remote_id = 3;
    p.fov = 90.7f;
    p.mirror_06 = 1.5f;
    p.mirror_17 = 9;
    p.cinematic_freeze = 1;
    p.players_in_view = 0x01020304;
    p.deathmatch_flags = static_cast<int>(0x80000000u);
    p.view_word = 0x12345;
    p.view_flags = 0x1FF;
    p.pmove.camera_angle_offsets[2] = 5;
    p.powerup_end_time = 2;
    p.mirror_22 = 22;
    return p;
}

TEST(PlayerStateDelta, TheFieldTableWritesTheBytesOfTheHandWrittenWriter)
{
    playerstate_s flat = FlatState(), moving = MovingState(), animated = AnimatedState();
    struct {
        const char          *what;
        const playerstate_s *from;
        const playerstate_s *to;
        std::vector<int>     bytes;
    } cases[] = {
        // field bytes 0, 2, 3, 9 and 15: movement, view angles, view height,
        // the first and the last statistic
        {"moving from flat", &flat, &moving, {0x15, 0x0D, 0x82, 0x00, 0x59, 0x33, 0x02, 0x02, 0x01, 0x04, 0x34,
                                              0x12, 0x00, 0x00, 0xFE, 0xFF, 0x2C, 0x01, 0x07, 0xA3, 0x02, 0x00,
                                              0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00,
                                              0x34, 0x00, 0x64, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x48, 0x41}},
        // a sloped normal (bits 11 and 12), unequal frames (1 and 2), one
        // inventory change, flags cut to their byte, the box in eighths
        {"animated from flat",
         &flat,
         &animated,
         {0x15, 0x1F, 0x81, 0x01, 0x86, 0x1C, 0x80, 0x19, 0x1E, 0x80, 0x7C, 0x01, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00,
          0x64, 0x00, 0xFD, 0xFF, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x5A, 0xFF, 0x45, 0x23, 0x80, 0xFF, 0x80, 0xFF,
          0xEC, 0xFE, 0x80, 0x00, 0x80, 0x00, 0xC8, 0x00, 0x01, 0x07, 0xFE, 0x01, 0x00, 0x00, 0x00, 0x00, 0x9A, 0x99,
          0x19, 0x3F, 0xCD, 0xCC, 0x4C, 0x3F, 0x3C, 0x00, 0x00, 0xC0, 0x3F, 0x02, 0x00, 0x2C, 0x01, 0x16, 0x00, 0x00,
          0x48, 0x41, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x80, 0x09, 0x01, 0x04, 0x03, 0x02, 0x01}},
        {"animated from nothing",
         nullptr,
         &animated,
         {0x15, 0x1F, 0x81, 0x01, 0x86, 0x1C, 0x80, 0x19, 0x1E, 0x80, 0x7C, 0x01, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00,
          0x64, 0x00, 0xFD, 0xFF, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x5A, 0xFF, 0x45, 0x23, 0x80, 0xFF, 0x80, 0xFF,
          0xEC, 0xFE, 0x80, 0x00, 0x80, 0x00, 0xC8, 0x00, 0x01, 0x07, 0xFE, 0x01, 0x00, 0x00, 0x00, 0x00, 0x9A, 0x99,
          0x19, 0x3F, 0xCD, 0xCC, 0x4C, 0x3F, 0x3C, 0x00, 0x00, 0xC0, 0x3F, 0x02, 0x00, 0x2C, 0x01, 0x16, 0x00, 0x00,
          0x48, 0x41, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x80, 0x09, 0x01, 0x04, 0x03, 0x02, 0x01}},
        // back to zero: the same bits, zeros in the fields
        {"flat from moving", &moving, &flat, {0x15, 0x0D, 0x82, 0x00, 0x59, 0x33, 0x02, 0x02, 0x01, 0x00, 0x00,
                                              0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                              0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                              0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x48, 0x41}},
        // against all zeros the remote view number -1 travels
        {"flat from nothing",
         nullptr,
         &flat,
         {0x15, 0x08, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x48, 0x41}},
    };
    // After the message number come three header bytes whose set bits name the field bytes that
    // follow, and after those come the values. In the first row 0x0D and 0x82 announce field bytes
    // 0, 2, 3, 9 and 15, and 90 degrees of yaw arrive as 0x4000. A null reference counts as all
    // zeros. The animated state gives the same bytes against it as against the flat state, because
    // the members in which those two references differ are sent in both cases.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Buffer b;
        SV_WritePlayerstate(c.from, c.to, &b.msg);
        EXPECT_EQ(b.Bytes(), c.bytes);
    }
}

// Two fields on one bit would make the reader take values that were not sent. The test records
// which field claimed a bit and names both fields on a clash.
TEST(PlayerStateDelta, EveryFieldBitOfTheTableIsUsedOnceAndFitsTheMask)
{
    std::vector<int> owner(PS_FIELD_BITS, -1);
    // The range checks stand before owner[bit] is touched. ASSERT in a lambda leaves just the
    // lambda, so a bad bit is skipped and the remaining fields are still checked.
    auto             claim = [&](int bit, int field) {
        ASSERT_GE(bit, 0);
        ASSERT_LT(bit, PS_FIELD_BITS);
        EXPECT_EQ(owner[bit], -1) << "bit " << bit << " of " << MSG_PlayerstateFields()[field].name << " is also "
                                  << (owner[bit] >= 0 ? MSG_PlayerstateFields()[owner[bit]].name : "");
        owner[bit] = field;
    };
    int field = 0, always = 0;
    for (const psfield_s &f : MSG_PlayerstateFields()) {
        SCOPED_TRACE(f.name);
        EXPECT_GE(f.count, 1);
        // A field with a bit per element takes a run of them: the 48 statistics reach from bit 73
        // to bit 120, which is how the first and last one land in field bytes 9 and 15 of the
        // moving state. Other fields take one bit for the whole, and some a second one through
        // bit2.
        if (f.rule == PSR_ALWAYS)
            always++;
        else if (f.rule == PSR_EACH)
            for (int i = 0; i < f.count; i++)
                claim(f.bit + i, field);
        else
            claim(f.bit, field);
        if (f.bit2 >= 0)
            claim(f.bit2, field);
        field++;
    }
    EXPECT_EQ(always, 1) << "only the level time travels without a bit";
}

// Player states with every travelling member set at random, floats kept
// where the wire forms hold them.
struct RandomStates {
    // The seed is fixed, so a failing state number names the same states again on the next run
    // with the same library.
    std::mt19937 rng{1364};

    float Float(float range) { return std::uniform_real_distribution<float>(-range, range)(rng); }

    // Lists the float members so that Any can replace the random bits in them. A float member
    // missing here would keep arbitrary bits, possibly a NaN or a value far outside what its wire
    // form can hold.
    void Floats(playerstate_s &p)
    {
        for (int i = 0; i < 3; i++) {
            p.view_angles[i] = Float(180);
            p.remote_view_origin[i] = Float(4000);
            p.remote_view_angles[i] = Float(180);
            p.extra_angles[i] = Float(180);
            p.own_angles[i] = Float(180);
            p.bbox_mins[i] = Float(100);
            p.bbox_maxs[i] = Float(100);
            p.ground_normal[i] = Float(1);
        }
        // Random components would practically never hit a level normal, so about one state in four
        // gets it outright; otherwise the form that sends no bit would go untested.
        if (rng() % 4 == 0)
            VectorSet(p.ground_normal, 0, 0, 1);
        // The field of view travels as a byte, which sets the range.
        p.fov = std::uniform_real_distribution<float>(0, 255)(rng);
        for (float *f : {&p.fog_density, &p.mirror_01, &p.mirror_02, &p.mirror_03, &p.mirror_04, &p.mirror_05,
                         &p.mirror_06, &p.mirror_07, &p.mirror_08, &p.vertical_velocity, &p.ideal_yaw, &p.level_time,
                         &p.mirror_27, &p.mirror_28, &p.mirror_29, &p.powerup_end_time})
            *f = Float(1000);
    }

    playerstate_s Any()
    {
        playerstate_s p;
        auto         *raw = reinterpret_cast<byte *>(&p);
        // Filling raw bytes first reaches all members and any padding, including members added
        // later. Floats then has to run second, or its values would be overwritten.
        for (size_t i = 0; i < sizeof(p); i++)
            raw[i] = static_cast<byte>(rng());
        Floats(p);
        return p;
    }

    // `from` with a few members changed: runs of whole 32-bit words, so
    // that every float comes whole from one sane state.
    playerstate_s Near(const playerstate_s &from)
    {
        playerstate_s p = from, fresh = Any();
        auto         *raw = reinterpret_cast<byte *>(&p);
        auto         *src = reinterpret_cast<const byte *>(&fresh);
        int           runs = rng() % 6;
        for (int r = 0; r < runs; r++) {
            // Starts on a word boundary and takes one to four words, cut off at the end of the
            // struct. With zero to five such runs the state may also stay equal to its reference,
            // which tests the empty delta.
            size_t at = rng() % (sizeof(p) / 4) * 4, length = 4 * (1 + rng() % 4);
            for (size_t i = at; i < at + length && i < sizeof(p); i++)
                raw[i] = src[i];
        }
        return p;
    }
};

TEST(PlayerStateDelta, TheTableReaderAndTheTestClientReaderRebuildTheSameStates)
{
    // Near picks its start among whole words; a size that is no multiple of 4 would leave the last
    // bytes out of reach.
    static_assert(sizeof(playerstate_s) % 4 == 0);
    RandomStates random;
    for (int n = 0; n < 400; n++) {
        playerstate_s from = random.Any();
        playerstate_s to = n % 4 == 0 ? random.Any() : random.Near(from);
        // A random byte is almost never 0, so two states in three have their inventory list
        // emptied to cover that form as well.
        to.inventory_change_count = static_cast<byte>(n % 3 == 0 ? to.inventory_change_count : 0);
        SCOPED_TRACE("state " + std::to_string(n));

        Buffer b;
        SV_WritePlayerstate(&from, &to, &b.msg);
        MSG_BeginReading(&b.msg);
        ASSERT_EQ(MSG_ReadByte(&b.msg), svc_playerinfo);
        // Both results are left uninitialised, and the whole structs are compared with memcmp
        // further down. Each reader therefore has to fill all the bytes, also those of members
        // that do not travel and can come only from the reference.
        playerstate_s by_table;
        ASSERT_TRUE(MSG_ReadDeltaPlayerstate(&b.msg, &from, &by_table));
        EXPECT_EQ(b.msg.read_pos, b.msg.cur_size) << "the table reader took what the writer wrote";

        // The same message is read a second time from the start, so the message number has to be
        // stepped over again before the other reader begins.
        MSG_BeginReading(&b.msg);
        MSG_ReadByte(&b.msg);
        playerstate_s by_hand;
        testclient::ReadPlayerstate(&b.msg, &from, &by_hand);
        EXPECT_EQ(b.msg.read_pos, b.msg.cur_size) << "the test client took what the writer wrote";
        ASSERT_EQ(0, memcmp(&by_table, &by_hand, sizeof(by_hand)));

        // What came back, sent again against the same reference, is the
        // same message: nothing the wire carries was lost on the way.
        Buffer again;
        SV_WritePlayerstate(&from, &by_table, &again.msg);
        EXPECT_EQ(again.Bytes(), b.Bytes());
    }
}

TEST(PlayerStateDelta, TheTableReaderRefusesAMessageCutShort)
{
    // This writer puts down the delta without the message number in front, which is why the reader
    // can start at the first byte. The loop then takes away one byte or more, down to an empty
    // message, and each length must be refused.
    playerstate_s from = FlatState(), to = AnimatedState();
    Buffer        b;
    MSG_WriteDeltaPlayerstate(&from, &to, &b.msg);
    for (int length = 0; length < b.msg.cur_size; length++) {
        SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
        // A copy of the message header with a smaller size; the bytes themselves are shared with b
        // and stay unchanged.
        msgbuf_s cut = b.msg;
        cut.cur_size = length;
        MSG_BeginReading(&cut);
        playerstate_s got;
        EXPECT_FALSE(MSG_ReadDeltaPlayerstate(&cut, &from, &got));
    }
    MSG_BeginReading(&b.msg);
    playerstate_s got;
    psbits_t      bits;
    // Written against the flat state but read against nothing. That works here because the
    // animated state sends all members in which the two references differ. The mirror flags
    // 0x3F0001 come back as 0x3C0000, the six bits the wire carries.
    ASSERT_TRUE(MSG_ReadDeltaPlayerstate(&b.msg, nullptr, &got, &bits));
    EXPECT_EQ(got.upper_frame, 300);
    EXPECT_EQ(got.lower_frame, 2);
    EXPECT_EQ(got.mirror_flags, 0x3C0000);
    EXPECT_EQ(got.inventory_change_count, 1);
    EXPECT_EQ(bits[1] & 0x18, 0x18) << "bits 11 and 12: the sloped normal";
}

// ---------------------------------------------------------------------------
// Snapshots over many frames

// Two halves of a room parted by a wall whose doorway is a closed area
// portal.
std::string TwoAreasSource()
{
    // The two wall pieces and the lintel leave an opening 128 wide and 192 high, which the portal
    // brush fills exactly. A gap beside the brush would join the halves into one area, and opening
    // or closing the portal would change nothing.
    std::string world = forge::HollowRoom({-512, -512, -64}, {512, 512, 256}, 16);
    world += forge::BoxBrush({-8, -512, -64}, {8, -64, 256});
    world += forge::BoxBrush({-8, 64, -64}, {8, 512, 256});
    world += forge::BoxBrush({-8, -64, 128}, {8, 64, 256});
    return forge::Entity({{"classname", "worldspawn"}}, world) +
           forge::Entity({{"classname", "func_areaportal"}}, forge::BoxBrush({-8, -64, -64}, {8, 64, 128})) +
           forge::Entity({{"classname", "info_player_start"}, {"origin", "-200 0 0"}});
}

// Brings up a server on the two-area map with its entities and client slots, but without running
// game frames: the test moves the entities and calls the snapshot functions itself. Edict 0 is
// left alone, 1 to 4 belong to the clients and the rest are free for the test.
class DeltaSnapshots : public nvtest::ServerTest {
protected:
    static constexpr int CLIENTS = 4, ENTITIES = 120;

    void SetUp() override
    {
        ServerTest::SetUp();
        forge::MapResult map = forge::CompileMap(TwoAreasSource(), "halves");
        ASSERT_TRUE(map.ok) << map.Log();
        std::filesystem::create_directories(data / "base" / "maps");
        ASSERT_TRUE(forge::WriteFile((data / "base" / "maps" / "halves.bsp").string(), map.bsp));
        StartServer({}, ENTITIES);
        unsigned checksum;
        // The map must be on disk before it is loaded, and loaded before the world is cleared,
        // since linking entities needs its model. StartServer comes earlier still, because it sets
        // up the entity array that MakeClients and the test take their edicts from.
        sv.models[1] = CM_LoadMap("maps/halves.bsp", false, &checksum);
        SV_ClearWorld();
        MakeClients(CLIENTS);
        // a small ring, so that stored states and reference frames wear out
        svs.num_client_entities = 1024;
        // With four clients and up to 119 entities each, a frame can use 476 entries, so 1024 are
        // gone round within a few frames. The vector owns this memory and its size must follow
        // num_client_entities.
        store.assign(svs.num_client_entities * CLIENT_STATE_STORE, entstate_s{});
        svs.client_entities = store.data();
    }

    void TearDown() override
    {
        // The ring belongs to the vector and is just detached, while the slots came from Z_Malloc
        // and are freed here. Both happen before the engine is taken down by the base class.
        svs.client_entities = nullptr;
        Z_Free(svs.clients);
        svs.clients = nullptr;
        ServerTest::TearDown();
    }

    std::vector<entstate_s> store;
};

// The visibility rules, written out plainly.
bool ReferenceSees(const edict_s *ent, const edict_s *clent, unsigned bit, const vec3_t org, int area, const byte *fat)
{
    if (ent->just_freed && (ent->sent_to_clients & bit))
        return true;
    if ((ent->server_flags & SVF_NOCLIENT) || !ent->in_use)
        return false;
    if (ent->server_flags & SVF_ALWAYS_SEND)
        return true;
    const entstate_s &s = ent->entstate;
    if (!s.modelindex && !s.effect_flags && !s.loop_sound)
        return false;
    // A client sees its own entity, and things within 100 units, whatever the areas and visibility
    // sets say. That is how something close by on the far side of a closed doorway still arrives.
    if (ent == clent)
        return true;
    vec3_t d;
    VectorSubtract(org, s.origin, d);
    float dist = VectorLength(d);
    if (dist <= 100)
        return true;
    // An entity that reaches into a second area is visible if either of its areas connects with
    // that of the viewer.
    if (!CM_AreasConnected(area, ent->area1) && (!ent->area2 || !CM_AreasConnected(area, ent->area2)))
        return false;
    bool in_pvs = false;
    // One bit per cluster: cluster 13 is bit 5 of byte 1. A cluster count of -1 means the entity
    // has no usable list, and the map tree is asked instead.
    for (int i = 0; i < ent->cluster_count && i < 16; i++) {
        int c = ent->clusters[i];
        in_pvs = in_pvs || (c >= 0 && (fat[c >> 3] & (1 << (c & 7))));
    }
    if (ent->cluster_count == -1)
        in_pvs = CM_HeadnodeVisible(ent->head_node, fat);
    // Without a model there is only an effect or a sound, which is dropped beyond 2000 units
    // unless its flag asks for it to be added.
    return in_pvs && (s.modelindex || (s.effect_flags & EF_ALWAYS_ADDTOVIEW) || dist <= 2000);
}

// What a client holds after each snapshot: frames by number, rebuilt with the
// test client's readers.
struct ClientView {
    // Old frames are kept because the server may code against any frame the client has
    // acknowledged, not just the one before.
    std::map<int, std::map<int, entstate_s>> frames;
    std::set<int>                            mentioned;  // by the last snapshot

    // Returns the reference frame number the snapshot named.
    int Read(msgbuf_s *msg)
    {
        // Checks are EXPECT here because the function returns a value, which the fatal ASSERT
        // forms do not allow.
        EXPECT_EQ(MSG_ReadByte(msg), svc_frame);
        int number = MSG_ReadLong(msg), delta = MSG_ReadLong(msg);
        int area_bytes = MSG_ReadByte(msg);
        for (int i = 0; i < area_bytes; i++)
            MSG_ReadByte(msg);
        EXPECT_EQ(MSG_ReadByte(msg), svc_playerinfo);
        playerstate_s ps;
        // Key -1 holds an all-zero state for snapshots without a reference. The player state is
        // rebuilt mainly to get past it to the entities, and stored since a later snapshot may
        // refer to it.
        testclient::ReadPlayerstate(msg, &player_states[delta > 0 ? delta : -1], &ps);
        player_states[number] = ps;
        EXPECT_EQ(MSG_ReadByte(msg), svc_packetentities);
        std::map<int, entstate_s> now;
        mentioned.clear();
        // Entities the snapshot does not mention are unchanged since the reference, so the set
        // starts as a copy of that frame. Without a reference it starts empty.
        if (delta > 0) {
            EXPECT_TRUE(frames.count(delta)) << "a reference the client never had";
            now = frames[delta];
        }
        for (;;) {
            byte bits[5];
            int  e = testclient::ReadEntityBits(msg, bits);
            // A number of 0 closes the list. The second condition ends the loop on a message that
            // runs out before its end mark; the size check after the loop then reports it.
            if (e <= 0 || msg->read_pos > msg->cur_size)
                break;
            mentioned.insert(e);
            if (bits[1] & 0x40) {  // removal
                now.erase(e);
                continue;
            }
            // the client's baseline came through the wire too
            entstate_s from = now.count(e) ? now[e] : Quantised(sv.baselines[e]);
            entstate_s to;
            testclient::ReadDeltaEntity(msg, &from, &to, e, bits);
            now[e] = to;
        }
        EXPECT_EQ(msg->read_pos, msg->cur_size);
        frames[number] = now;
        return delta;
    }

    std::map<int, playerstate_s> player_states{{-1, playerstate_s{}}};
};

TEST_F(DeltaSnapshots, ClientsThatApplyEverySnapshotHoldWhatTheySeeOverManyFramesOfChange)
{
    std::mt19937 rng(13);
    // True about once in `in` calls. The generator has a fixed seed, so adding or removing a call
    // changes all the choices that come after it.
    auto         chance = [&](int in) { return rng() % in == 0; };
    auto         coord = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto         place = [&](edict_s *e) {
        if (chance(4))  // by the closed doorway, near things on the other side
            VectorSet(e->entstate.origin, coord(-60, 60), coord(-50, 50), coord(0, 100));
        else
            VectorSet(e->entstate.origin, coord(-480, 480), coord(-480, 480), coord(0, 100));
        // Linking works out the areas and clusters that the visibility checks use, so it has to
        // follow the new origin.
        SV_LinkEdict(e);
    };
    for (int n = 1; n < ENTITIES; n++) {
        edict_s *e = EDICT_NUM(n);
        e->in_use = true;
        e->solid = SOLID_BBOX;
        e->entstate.entity_number = static_cast<short>(n);
        // Every fifth entity has no model and only an effect, and every seventh has the flag that
        // makes it travel in each snapshot, so the special cases of both the visibility rules and
        // the coding occur. Entity 35 has both.
        e->entstate.modelindex = static_cast<byte>(n % 5 ? 1 + n % 30 : 0);
        e->entstate.effect_flags = (n % 5 ? 0 : EF_ON_FIRE) | (n % 7 ? 0 : EF_SECOND_FRAME);
        e->entstate.scale = 1;
        VectorSet(e->box_min, -8, -8, -8);
        VectorSet(e->box_max, 8, 8, 8);
        place(e);
        // A third of the entities get a real baseline, taken after placing so that it includes the
        // origin. The others are first sent against an all-zero one.
        if (n % 3 == 0)
            sv.baselines[n] = e->entstate;
    }
    // Kept across all frames, as an error in one snapshot may show only when a later one is built
    // on it.
    ClientView views[CLIENTS];

    for (int f = 0; f < 300; f++) {
        // Raised before anything is sent, so that a snapshot has a number above 0; the client view
        // takes 0 and below as "no reference".
        sv.frame_num++;
        SCOPED_TRACE("frame " + std::to_string(sv.frame_num));
        if (f == 150)
            CM_SetAreaPortalState(1, true);  // the halves see each other from now on
        for (int n = CLIENTS + 1; n < ENTITIES; n++) {
            edict_s *e = EDICT_NUM(n);
            if (n % 2)
                continue;  // half the level stays as it is, its states stored long ago
            // The distance follows the new origin at once, while areas and clusters stay those of
            // the last link. The reference rules read the same stored values and so expect the
            // same.
            if (chance(4))
                e->entstate.origin[0] += coord(-30, 30);  // moves without relinking
            if (chance(10))
                e->entstate.frame = static_cast<short>(rng() % 400);
            if (chance(10))
                e->entstate.skinnum = rng() % 3;
            if (chance(40))
                e->entstate.mesh_nodes[1 + rng() % 15].frame = static_cast<int>(rng() % 300);
            if (chance(40))
                place(e);
            if (chance(60))
                e->owner = EDICT_NUM(1 + rng() % CLIENTS);
            if (chance(80))
                e->server_flags ^= SVF_NOCLIENT;
            if (chance(90))
                e->entstate.entity_number = 0;  // the server puts it right
            // Freed entities stay free: a slot handed out again while a
            // client still refers to a frame that removed it for good is
            // the client's to sort out.
            if (e->just_freed && chance(3)) {
                e->just_freed = 0;
            } else if (e->in_use && chance(100)) {
                // The slot is marked freed and out of use together. Clients that were sent the
                // entity must then be told of its removal, and those that were not must hear
                // nothing.
                e->just_freed = 2;
                e->in_use = false;
            }
        }
        for (int c = 0; c < CLIENTS; c++) {
            svclient_s *cl = &svs.clients[c];
            cl->state = cs_spawned;
            cl->edict->in_use = true;
            cl->edict->entstate.modelindex = 255;
            cl->edict->client->ps.remote_id = -1;
            cl->edict->client->ps.level_time = sv.frame_num * 0.1f;
            // The camera moves with the player's entity, in eighths of a unit, and stays put in
            // most frames. Differences between those snapshots then come from the entities and not
            // from the view.
            if (f == 0 || chance(20)) {
                place(cl->edict);
                for (int k = 0; k < 3; k++)
                    cl->last_cmd.camera_origin[k] = static_cast<short>(cl->edict->entstate.origin[k] * 8);
            }
        }

        for (int c = 0; c < CLIENTS; c++) {
            svclient_s *cl = &svs.clients[c];
            unsigned    bit = 1u << c;
            vec3_t      org;
            for (int k = 0; k < 3; k++)
                org[k] = cl->last_cmd.camera_origin[k] * 0.125f;
            int    area = CM_LeafArea(CM_PointLeafnum(org));
            byte   fat[MAX_MAP_LEAFS / 8] = {};
            vec3_t mins, maxs;
            int    leafs[64];
            VectorSet(mins, org[0] - 8, org[1] - 8, org[2] - 8);
            VectorSet(maxs, org[0] + 8, org[1] + 8, org[2] + 8);
            // Visibility is gathered from all leafs within 8 units of the eye and joined together,
            // so that an eye close to a leaf boundary sees what either side sees. The row length
            // is rounded up to whole bytes: 9 clusters take 2.
            int touched = CM_BoxLeafnums(mins, maxs, leafs, 64, nullptr);
            for (int i = 0; i < touched; i++) {
                const byte *row = CM_ClusterPVS(CM_LeafCluster(leafs[i]));
                for (int k = 0; k < (CM_NumClusters() + 7) / 8; k++)
                    fat[k] |= row[k];
            }
            // Worked out before the server builds its frame, because building touches the same
            // edicts: it puts the entity numbers right, for one. Freed entities that the rules
            // report are left out, as the client should no longer hold them.
            std::map<int, entstate_s> want;
            for (int n = 1; n < ENTITIES; n++) {
                edict_s *e = EDICT_NUM(n);
                if (!ReferenceSees(e, cl->edict, bit, org, area, fat) || (e->just_freed && (e->sent_to_clients & bit)))
                    continue;
                entstate_s s = e->entstate;
                s.entity_number = static_cast<short>(n);
                // The owner gets its entity with an empty box while the others get the real one,
                // so the same entity is expected differently from client to client.
                if (e->owner == cl->edict)
                    s.bbox_packed = 0;
                want[n] = s;
            }

            Buffer b;
            // Building chooses the entities and stores their states, and writing codes that stored
            // frame against the one the client last acknowledged, so the two calls belong in this
            // order.
            SV_BuildClientFrame(cl);
            SV_WriteFrameToClient(cl, &b.msg);
            ASSERT_FALSE(b.msg.overflowed);
            MSG_BeginReading(&b.msg);
            views[c].Read(&b.msg);
            const auto &got = views[c].frames[sv.frame_num];
            // Equal sizes together with each wanted entity being found mean that the sets are the
            // same, so an entity that should have been removed is caught here.
            ASSERT_EQ(got.size(), want.size()) << "client " << c;
            for (const auto &[n, s] : want) {
                ASSERT_TRUE(got.count(n)) << "client " << c << " lacks entity " << n;
                ExpectSameEntity(Quantised(s), got.at(n), ("client " + std::to_string(c)).c_str());
                if (s.effect_flags & EF_SECOND_FRAME) {
                    EXPECT_TRUE(views[c].mentioned.count(n)) << "a second frame travels every time: " << n;
                }
            }
            // Each client acknowledges at its own pace, so that their
            // references differ; some start over now and then.
            if ((sv.frame_num + c) % (c + 1) == 0)
                cl->last_frame = sv.frame_num;
            // Without an acknowledged frame the next snapshot has to carry everything the client
            // sees, coded against the baselines.
            if (chance(30))
                cl->last_frame = -1;
        }
        // The mark is cleared at random, about every second time, so a removal may be repeated
        // over several frames and at a different pace for each client. Repeats do no harm, as
        // erasing a missing entity leaves the set as it is.
        for (int c = 0; c < CLIENTS; c++)
            for (int n = 1; n < ENTITIES; n++)
                if (EDICT_NUM(n)->just_freed && chance(2))
                    EDICT_NUM(n)->sent_to_clients &= ~(1u << c);  // as sending does after the datagram
    }
}

}  // namespace
