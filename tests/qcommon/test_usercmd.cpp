// User-command delta coding: one mask bit per changed field.
#include "net_fixture.h"

#include <cstring>

using nvtest::Packet;

namespace {

class UsercmdTest : public ::testing::Test {
protected:
    void SetUp() override { nvtest::StartNetCore(); }

    // A command whose array elements differ from one another, with negative values and both bytes
    // of buttons in use, so swapped elements or a lost sign show up in the round trip. Only
    // up_move and predicting are zero.
    static usercmd_s Base()
    {
        usercmd_s c{};
        c.msec = 16;
        c.buttons = 0x0101;
        for (int i = 0; i < 3; i++) {
            c.angles[i] = static_cast<short>(100 + i);
            c.aim_angles[i] = static_cast<short>(200 + i);
            c.camera_origin[i] = static_cast<short>(-300 - i);
            c.camera_angles[i] = static_cast<short>(400 + i);
        }
        c.forward_move = 200;
        c.side_move = -200;
        c.up_move = 0;
        c.light_level = 90;
        return c;
    }
};

// Compares member by member because padding inside the struct, if there is any, holds unspecified
// bytes that a memcmp of the whole would trip over.
bool SameCmd(const usercmd_s &a, const usercmd_s &b)
{
    return a.msec == b.msec && a.buttons == b.buttons && !memcmp(a.angles, b.angles, sizeof(a.angles)) &&
           !memcmp(a.aim_angles, b.aim_angles, sizeof(a.aim_angles)) &&
           !memcmp(a.camera_origin, b.camera_origin, sizeof(a.camera_origin)) &&
           !memcmp(a.camera_angles, b.camera_angles, sizeof(a.camera_angles)) && a.forward_move == b.forward_move &&
           a.side_move == b.side_move && a.up_move == b.up_move && a.predicting == b.predicting &&
           a.light_level == b.light_level;
}

TEST_F(UsercmdTest, EachFieldTravelsUnderItsOwnBit)
{
    struct Case {
        const char *field;
        int         bit;
        void (*change)(usercmd_s *);
    };
    // Rows follow the mask from the lowest bit to the highest. Each new value must differ from the
    // one in Base(), or the field would count as unchanged and the packet would shrink to four
    // bytes. The extremes check that all 16 bits and the sign survive.
    const Case cases[] = {
        {"angles[0]", 0x0001, [](usercmd_s *c) { c->angles[0] = -32768; }},
        {"angles[1]", 0x0002, [](usercmd_s *c) { c->angles[1] = 32767; }},
        {"angles[2]", 0x0004, [](usercmd_s *c) { c->angles[2] = 0; }},
        {"aim_angles[0]", 0x0008, [](usercmd_s *c) { c->aim_angles[0] = -1; }},
        {"aim_angles[1]", 0x0010, [](usercmd_s *c) { c->aim_angles[1] = 1; }},
        {"aim_angles[2]", 0x0020, [](usercmd_s *c) { c->aim_angles[2] = 12345; }},
        {"camera_origin[0]", 0x0040, [](usercmd_s *c) { c->camera_origin[0] = 32767; }},
        {"camera_origin[1]", 0x0080, [](usercmd_s *c) { c->camera_origin[1] = -32768; }},
        {"camera_origin[2]", 0x0100, [](usercmd_s *c) { c->camera_origin[2] = 8; }},
        {"camera_angles[0]", 0x0200, [](usercmd_s *c) { c->camera_angles[0] = -5; }},
        {"camera_angles[1]", 0x0400, [](usercmd_s *c) { c->camera_angles[1] = 5; }},
        {"camera_angles[2]", 0x0800, [](usercmd_s *c) { c->camera_angles[2] = 16384; }},
        {"forward_move", 0x1000, [](usercmd_s *c) { c->forward_move = -400; }},
        {"side_move", 0x2000, [](usercmd_s *c) { c->side_move = 400; }},
        {"up_move", 0x4000, [](usercmd_s *c) { c->up_move = -32768; }},
        {"buttons", 0x8000, [](usercmd_s *c) { c->buttons = static_cast<short>(0x8001); }},
    };
    const usercmd_s from = Base();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        usercmd_s to = from;
        c.change(&to);
        // These two change in every case yet have no mask bit: they are sent each time, so the
        // mask must still show just the one field.
        to.msec = 33;
        to.light_level = 255;

        Packet p;
        MSG_WriteDeltaUsercmd(&p.buf, &from, &to);
        std::vector<byte> bytes = p.Bytes();
        ASSERT_EQ(bytes.size(), 6u);  // mask, the field, msec, light level
        // The mask travels low byte first: for buttons the bytes are 0 and 0x80, which join to
        // 0x8000.
        EXPECT_EQ(bytes[0] | bytes[1] << 8, c.bit);
        EXPECT_EQ(bytes[4], 33);
        EXPECT_EQ(bytes[5], 255);

        // Left uninitialised on purpose of the check: the reader has to fill the unchanged fields
        // from the base command, or SameCmd would meet leftover values.
        usercmd_s out;
        MSG_BeginReading(&p.buf);
        // The light level is the return value too, and 255 must come back as an unsigned byte, not
        // as -1.
        EXPECT_EQ(MSG_ReadDeltaUsercmd(&p.buf, &from, &out), 255);
        EXPECT_TRUE(SameCmd(out, to));
        EXPECT_EQ(p.buf.read_pos, p.buf.cur_size);
    }
}

TEST_F(UsercmdTest, IdenticalCommandsCostFourBytes)
{
    const usercmd_s cmd = Base();
    Packet          p;
    MSG_WriteDeltaUsercmd(&p.buf, &cmd, &cmd);
    // An empty two-byte mask, then msec 16 and light level 90, which are written even when nothing
    // changed.
    EXPECT_EQ(p.Bytes(), (std::vector<byte>{0, 0, 16, 90}));
}

TEST_F(UsercmdTest, EveryFieldChangedAtOnceKeepsTheWireOrder)
{
    const usercmd_s from{};
    usercmd_s       to{};
    for (int i = 0; i < 3; i++) {
        // Each field gets its one-based place on the wire as its value, so the packet itself
        // spells out the order: angles 1 to 3, aim angles 4 to 6, and so on up to buttons at 16.
        to.angles[i] = static_cast<short>(1 + i);
        to.aim_angles[i] = static_cast<short>(4 + i);
        to.camera_origin[i] = static_cast<short>(7 + i);
        to.camera_angles[i] = static_cast<short>(10 + i);
    }
    to.forward_move = 13;
    to.side_move = 14;
    to.up_move = 15;
    to.buttons = 16;

    Packet p;
    MSG_WriteDeltaUsercmd(&p.buf, &from, &to);
    std::vector<byte> bytes = p.Bytes();
    // Two mask bytes, sixteen two-byte fields, then msec and light level: 36 bytes.
    ASSERT_EQ(bytes.size(), 2u + 16 * 2 + 2);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 0xffff);
    // Looks at the low byte of each field, which holds the whole value as none exceeds 16. For i =
    // 12 that is byte 26, where forward_move must read 13.
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(bytes[2 + 2 * i], i + 1) << "field " << i;
}

TEST_F(UsercmdTest, PredictingIsNeverSent)
{
    usercmd_s from = Base();
    usercmd_s to = from;
    to.predicting = 1;
    Packet p;
    MSG_WriteDeltaUsercmd(&p.buf, &from, &to);
    // The same four bytes as for identical commands: the changed flag sets no bit, so the reader
    // cannot learn of it.
    EXPECT_EQ(p.buf.cur_size, 4);

    usercmd_s out;
    MSG_BeginReading(&p.buf);
    MSG_ReadDeltaUsercmd(&p.buf, &from, &out);
    EXPECT_EQ(out.predicting, 0);
}

TEST_F(UsercmdTest, ThreeChainedCommandsAsTheClientSendsThem)
{
    // Each command is coded against the one before, not against Base(). The third therefore
    // differs from the second in three fields, since forward_move goes from 0 back to 200, and its
    // cleared buttons show that a zero is sent like any other change.
    usercmd_s cmds[3] = {Base(), Base(), Base()};
    cmds[1].forward_move = 0;
    cmds[2].angles[1] = 9000;
    cmds[2].buttons = 0;
    const usercmd_s nullcmd{};

    Packet p;
    MSG_WriteDeltaUsercmd(&p.buf, &nullcmd, &cmds[0]);
    MSG_WriteDeltaUsercmd(&p.buf, &cmds[0], &cmds[1]);
    MSG_WriteDeltaUsercmd(&p.buf, &cmds[1], &cmds[2]);

    MSG_BeginReading(&p.buf);
    usercmd_s got[3];
    MSG_ReadDeltaUsercmd(&p.buf, &nullcmd, &got[0]);
    // The base has to be the command just decoded, matching the one the writer used; a different
    // base would fill the unsent fields with wrong values.
    MSG_ReadDeltaUsercmd(&p.buf, &got[0], &got[1]);
    MSG_ReadDeltaUsercmd(&p.buf, &got[1], &got[2]);
    for (int i = 0; i < 3; i++)
        EXPECT_TRUE(SameCmd(got[i], cmds[i])) << i;
    EXPECT_EQ(p.buf.read_pos, p.buf.cur_size);
}

TEST_F(UsercmdTest, CutCommandIsDetectedByTheReadPosition)
{
    usercmd_s from{}, to = Base();
    Packet    p;
    MSG_WriteDeltaUsercmd(&p.buf, &from, &to);
    // All fields but up_move differ from zero, so the full command takes 2 + 15 * 2 + 2 = 34
    // bytes, and every shorter length from 0 to 33 is tried.
    for (int keep = 0; keep < p.buf.cur_size; keep++) {
        msgbuf_s cut = p.buf;
        cut.cur_size = keep;
        MSG_BeginReading(&cut);
        usercmd_s out;
        MSG_ReadDeltaUsercmd(&cut, &from, &out);
        // Reading must move the position past the end even when only the last byte, the light
        // level, is missing. Equality would look like a complete command, so the comparison is
        // strict.
        EXPECT_GT(cut.read_pos, cut.cur_size) << keep;
    }
}

}  // namespace
