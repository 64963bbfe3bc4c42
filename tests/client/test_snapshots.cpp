// Snapshots: the client and the project's server in one process reach the
// active state and decode every frame to the server's states; hand-built
// frames exercise the delta reference rules, the parse ring's age, the
// player-state bits that carry nothing, joints and mesh nodes.
#include "client_fixture.h"
#include "qcommon/msg_ents.h"
#include "qcommon/msg_pstate.h"
#include "support/spawn_thing.h"

#include <cmath>
#include <numbers>

// The game's entity allocator (its header clashes with the client's names).
edict_s *G_Spawn();
void     G_FreeEdict(edict_s *ed);

namespace {

using nvtest::ClientTest;
using ClientSnapshots = nvtest::ClientTest;
using nvtest::HostileTest;
using nvtest::Message;
using nvtest::SpawnThing;

// The states of the client's current frame, by entity number.
std::map<int, entstate_s> ClientEntities()
{
    std::map<int, entstate_s> out;
    for (int i = 0; i < cl.frame.num_entities; i++) {
        const entstate_s &s = cl_parse_entities[(cl.frame.parse_entities + i) & (MAX_PARSE_ENTITIES - 1)];
        out[s.entity_number] = s;
    }
    return out;
}

void ExpectDecoded(const entstate_s &server, const entstate_s &client)
{
    SCOPED_TRACE("entity " + std::to_string(server.entity_number));
    EXPECT_EQ(client.entity_number, server.entity_number);
    EXPECT_EQ(client.modelindex, server.modelindex);
    EXPECT_EQ(client.frame, server.frame);
    EXPECT_EQ(client.skinnum, server.skinnum);
    EXPECT_EQ(client.effect_flags, server.effect_flags);
    EXPECT_EQ(client.render_flags, server.render_flags);
    EXPECT_EQ(client.bbox_packed, server.bbox_packed);
    EXPECT_EQ(client.reuse_count, server.reuse_count);
    EXPECT_EQ(client.client_index, server.client_index);
    EXPECT_EQ(0, memcmp(client.color, server.color, 4));
    EXPECT_EQ(0, memcmp(client.absLight, server.absLight, 3));
    for (int i = 0; i < 3; i++) {
        EXPECT_FLOAT_EQ(client.origin[i], std::trunc(server.origin[i] * 8) / 8);
        // an angle travels in a byte, so 180 comes back as -180
        EXPECT_NEAR(std::remainder(client.angles[i] - server.angles[i], 360.0f), 0, 360.0f / 256);
    }
    for (int n = 1; n < MAX_MESH_NODES; n++) {
        EXPECT_EQ(client.mesh_nodes[n].frame, server.mesh_nodes[n].frame) << "node " << n;
        EXPECT_EQ(client.mesh_nodes[n].flags, server.mesh_nodes[n].flags) << "node " << n;
    }
}

}  // namespace

TEST_F(ClientSnapshots, TheClientBecomesActiveAndEveryFrameDecodesToTheServersStates)
{
    Start();
    Run("map tworooms\n");
    ASSERT_TRUE(FramesUntil([] { return cls.state == ca_active; })) << "state " << cls.state;

    Frames(10);  // the camera settles behind the player; the server sees from it
    // beside the player, so that the camera behind it sees them all
    vec3_t base;
    for (int k = 0; k < 3; k++)
        base[k] = cl.frame.playerstate.pmove.origin[k] * 0.125f;
    vec3_t near_spot = {base[0] + 32, base[1], base[2]}, far_spot = {base[0] - 40, base[1] + 40, base[2] + 6},
           third = {base[0] - 20, base[1] - 30, base[2] + 30};
    edict_s *mover = SpawnThing(near_spot, "models/objects/barrel/tris.fm");
    edict_s *still = SpawnThing(far_spot, "models/objects/pot/tris.fm");
    edict_s *gone = SpawnThing(third, "models/objects/pot/tris.fm");
    still->entstate.skinnum = 70000;
    still->entstate.mesh_nodes[9].frame = 300;
    still->entstate.mesh_nodes[9].flags = MESH_NODE_HIDDEN;
    still->entstate.color[2] = 77;

    int deltas = 0;
    for (int i = 0; i < 100; i++) {
        SCOPED_TRACE("frame " + std::to_string(i));
        mover->entstate.origin[0] = base[0] + 32 + i * 0.75f;
        mover->entstate.frame = static_cast<short>(i * 3);
        mover->entstate.angles[1] = static_cast<float>(i % 64) * (360.0f / 256);
        mover->entstate.effect_flags = i & 1 ? 0x100 : 0;
        if (i == 50)
            G_FreeEdict(gone);
        Frames(1);
        ASSERT_EQ(cls.state, ca_active);
        ASSERT_TRUE(cl.frame.valid);
        ASSERT_EQ(cl.frame.serverframe, sv.frame_num);
        deltas += cl.frame.deltaframe > 0;

        const svclient_s         &slot = svs.clients[0];
        const client_frame_s     &sent = slot.frames[sv.frame_num & UPDATE_MASK];
        std::map<int, entstate_s> got = ClientEntities();
        size_t                    kept = 0;
        for (int k = 0; k < sent.num_entities; k++) {
            const entstate_s &want = svs.client_entities[sent.entities[k].slot];
            if (!EDICT_NUM(want.entity_number)->in_use)
                continue;  // freed this frame: the server sent its removal
            kept++;
            auto it = got.find(want.entity_number);
            ASSERT_NE(it, got.end()) << "entity " << want.entity_number;
            ExpectDecoded(want, it->second);
        }
        EXPECT_EQ(got.size(), kept);
        EXPECT_EQ(got.count(NUM_FOR_EDICT(gone)), i < 50 ? 1u : 0u);
        EXPECT_EQ(cl.frame.playerstate.pmove.origin[2], sent.player_state.pmove.origin[2]);
        EXPECT_EQ(cl.frame.playerstate.stats[0], sent.player_state.stats[0]);
    }
    EXPECT_GT(deltas, 90) << "frames are coded against the one before";
}

namespace {

// A frame as the server writes it: number, delta, area bytes, a player state
// coded against nothing, and entity bytes ended by a zero entity.
Message FrameOf(int number, int delta, const std::vector<int> &entity_bytes, const playerstate_s *ps = nullptr)
{
    Message m;
    m.Byte(svc_frame).Long(number).Long(delta).Byte(0);
    m.Byte(svc_playerinfo);
    playerstate_s zero{};
    MSG_WriteDeltaPlayerstate(nullptr, ps ? ps : &zero, &m.buf);
    m.Byte(svc_packetentities);
    for (int b : entity_bytes)
        m.Byte(b);
    m.Byte(0).Byte(0);
    return m;
}

class SnapshotTest : public HostileTest {
protected:
    // Delivers the frames in order and returns what was printed.
    std::string DeliverAll(const std::vector<Message> &frames)
    {
        std::string out;
        for (const Message &m : frames)
            out += Deliver(m);
        return out;
    }
};

}  // namespace

TEST_F(SnapshotTest, DeltaReferencesAreUsedOnlyWhenValidCurrentAndInTheRing)
{
    struct case_s {
        const char *what;
        int         prepare;  // 0: nothing; 1: a whole frame 20 first
        int         delta;
        int         parse_entities;  // the ring counter before the frame, -1 as it is
        bool        valid;
        const char *printed;
    } cases[] = {
        {"a whole frame", 0, 0, -1, true, nullptr},
        {"a delta from a frame never received", 0, 20, -1, false, "Delta from invalid frame"},
        {"a delta from a frame written over", 1, 4, -1, false, "Delta frame too old"},
        {"a delta 896 entities behind", 1, 20, 2000, true, nullptr},
        {"a delta 897 entities behind", 1, 20, 2001, false, "Delta parse_entities too old"},
    };
    Connect();
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.what);
        cl.frames[20 & CL_UPDATE_MASK] = clframe_s{};
        cl.frames[21 & CL_UPDATE_MASK] = clframe_s{};
        cls.state = ca_connected;
        if (c.prepare)
            Deliver(FrameOf(20, 0, {}));
        if (c.prepare)
            cl.frames[20 & CL_UPDATE_MASK].parse_entities = 1104;
        if (c.parse_entities >= 0)
            cl.parse_entities = c.parse_entities;
        cls.state = ca_connected;
        std::string out = Deliver(FrameOf(21, c.delta, {}));
        EXPECT_EQ(cl.frame.valid, c.valid) << out;
        EXPECT_EQ(cls.state, c.valid ? ca_active : ca_connected) << out;
        EXPECT_EQ(cl.frames[21 & CL_UPDATE_MASK].serverframe, 21) << "kept in the ring, usable or not";
        if (c.printed) {
            EXPECT_NE(out.find(c.printed), std::string::npos) << out;
        }
    }
}

TEST_F(SnapshotTest, ClientTimeIsHeldWithinTheFramesLastTenthOfASecond)
{
    Connect();
    struct case_s {
        int before, after;
    } cases[] = {{5200, 5000}, {4800, 4900}, {4950, 4950}};
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.before);
        // Each of the three client frames of a delivery adds its 100 ms;
        // the first reads the frame.
        cl.time = c.before - 100;
        std::string out = Deliver(FrameOf(50, 0, {}));
        EXPECT_EQ(cl.time, c.after + 200) << out;
    }
}

TEST_F(SnapshotTest, AFrameBitThatCarriesNothingKeepsTheStreamInStep)
{
    Connect();
    // Field byte 0 with bit 2 alone (the upper frame without the lower), then
    // bit 16 (the movement kind): bit 2 reads nothing, so the kind's byte is
    // the next one read.
    Message m;
    m.Byte(svc_frame).Long(30).Long(0).Byte(0);
    m.Byte(svc_playerinfo).Byte(0x05).Byte(0).Byte(0);  // field bytes 0 and 2
    m.Byte(0x04).Byte(0x01);                            // bit 2; bit 16
    m.Byte(PM_NOCLIP);                                  // the movement kind
    m.Float(7.5f);                                      // the level time, always sent
    m.Byte(svc_packetentities).Byte(0).Byte(0);
    m.Byte(svc_print).Byte(PRINT_HIGH).String("still in step\n");
    std::string out = Deliver(m);
    EXPECT_EQ(cls.state, ca_active) << out;
    EXPECT_EQ(cl.frame.playerstate.pmove.move_kind, PM_NOCLIP);
    EXPECT_FLOAT_EQ(cl.frame.playerstate.level_time, 7.5f);
    EXPECT_NE(out.find("still in step"), std::string::npos) << out;
}

TEST_F(SnapshotTest, BadFramesDropTheConnection)
{
    struct case_s {
        const char *what;
        Message     message;
        const char *printed;
    };
    std::vector<case_s> cases;
    {
        Message m;
        m.Byte(svc_frame).Long(1).Long(0).Byte(33);
        cases.push_back({"33 area bytes", m, "bad area byte count 33"});
    }
    cases.push_back({"entity 1024", FrameOf(1, 0, {0x08, 0x40, 1024 & 0xff, 1024 >> 8}), "bad entity number 1024"});
    {
        Message m;
        m.Byte(svc_frame).Long(1).Long(0).Byte(0).Byte(svc_playerinfo).Byte(0).Byte(0).Byte(0).Float(1);
        m.Byte(svc_packetentities).Byte(0x01).Byte(0x01);  // an entity cut off after its bits
        cases.push_back({"a frame cut short", m, "end of message"});
    }
    {
        Message m;
        m.Byte(svc_frame).Long(1).Long(0).Byte(0).Byte(svc_packetentities);
        cases.push_back({"no player state", m, "not playerinfo"});
    }
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.what);
        if (cls.state != ca_connected)
            Connect();
        std::string out = Deliver(c.message);
        EXPECT_EQ(cls.state, ca_disconnected) << out;
        EXPECT_NE(out.find(c.printed), std::string::npos) << out;
    }
}

TEST_F(SnapshotTest, RemovedEntitiesStayValidButAreNotCarriedAlong)
{
    Connect();
    // entity 5 from its baseline: header byte 0x01, bits byte 0 = frame8, number, frame
    std::string out = Deliver(FrameOf(40, 0, {0x01, 0x01, 5, 9}));
    ASSERT_EQ(cl.frame.num_entities, 1) << out;
    EXPECT_EQ(cl_entities[5].flags, CENTF_VALID);
    // removed (bit 14) against frame 40
    out = Deliver(FrameOf(41, 40, {0x02, 0x40, 5}));
    EXPECT_EQ(cl.frame.num_entities, 0) << out;
    EXPECT_EQ(cl_entities[5].flags, CENTF_VALID | CENTF_REMOVED);
    // unchanged frames do not bring it back
    out = Deliver(FrameOf(42, 41, {}));
    EXPECT_EQ(cl.frame.num_entities, 0) << out;
    // a delta clears the mark
    out = Deliver(FrameOf(43, 42, {0x01, 0x01, 5, 11}));
    ASSERT_EQ(cl.frame.num_entities, 1) << out;
    EXPECT_EQ(cl_entities[5].flags, CENTF_VALID);
    EXPECT_EQ(cl_entities[5].current.frame, 11);
    // freed for good (bits 14 and 15)
    out = Deliver(FrameOf(44, 43, {0x02, 0xC0, 5}));
    EXPECT_EQ(cl_entities[5].flags, CENTF_REMOVED) << out;
}

TEST_F(SnapshotTest, MeshNodeMasksAndJointsAreReadAsWritten)
{
    Connect();
    // entity 2 (the player of slot 1): mesh nodes (bit 13) and joints (bit 26)
    std::vector<int> bytes = {0x0A, 0x20, 0x04, 2};
    bytes.insert(bytes.end(), {0x81, 0x02});  // nodes 1 and 9
    bytes.insert(bytes.end(), {MNF_FLAGS, 0x11, MNF_FRAME, 42});
    bytes.insert(bytes.end(), {0x1F, 4, 128 + 50, 128 - 50, 128});  // joint 4: x, y, z; code 3
    bytes.insert(bytes.end(), {0x03, 255, 10, 20});                 // joint 255: no such joint
    bytes.push_back(0);
    std::string out = Deliver(FrameOf(60, 0, bytes));
    ASSERT_EQ(cls.state, ca_active) << out;
    const entstate_s &s = cl_entities[2].current;
    EXPECT_EQ(s.mesh_nodes[1].flags, 0x11);
    EXPECT_EQ(s.mesh_nodes[9].frame, 42);
    EXPECT_EQ(s.root_joint, 3) << "the skeleton of entity 2 starts at joint 3";
    const skeletaljoint_s &j = skeletalJoints[4];
    EXPECT_NEAR(j.dest_angles[0], 50 * JOINT_ANGLE_UNIT, 1e-6);
    EXPECT_NEAR(j.dest_angles[1], -50 * JOINT_ANGLE_UNIT, 1e-6);
    EXPECT_FLOAT_EQ(j.angular_velocity[0], 0);
    EXPECT_FLOAT_EQ(j.angular_velocity[1], std::numbers::pi_v<float> / 4);
    EXPECT_FLOAT_EQ(j.angular_velocity[2], 0);
}

TEST_F(SnapshotTest, ASkeletonThatWouldPassTheJointArrayIsNotMade)
{
    Connect();
    // entity 200 would root its skeleton at joint 597
    std::string out = Deliver(FrameOf(61, 0, {0x08, 0x04, 200, 0x01, 7, 128, 0}));
    ASSERT_EQ(cls.state, ca_active) << out;
    EXPECT_EQ(cl_entities[200].current.root_joint, -1);
}
