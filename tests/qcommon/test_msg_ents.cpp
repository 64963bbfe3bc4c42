// Entity deltas from a fixed stream of made-up changes: the writer's bytes
// against captures, and the client's reader against the test client's
// reader, written apart from the wire layout, on the same bytes.
#include "client/cl_local.h"
#include "qcommon/msg_ents.h"
#include "support/made_up.h"
#include "tools/testclient/testclient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using nvtest::Hex;
using nvtest::Lcg;

// Values around the edges of the byte and short forms.
uint32_t Sized(Lcg &r)
{
    // Case 1 stops at 32766 and case 2 covers 32768 to 65535, values that fit sixteen bits only
    // when taken as unsigned. The default arm forces the top bit on, so the value would be
    // negative as a signed int.
    switch (r.Below(5)) {
    case 0:
        return static_cast<uint32_t>(r.Below(256));
    case 1:
        return 256 + static_cast<uint32_t>(r.Below(32767 - 256));
    case 2:
        return 32768 + static_cast<uint32_t>(r.Below(32768));
    case 3:
        return 0x10000u + r.Next();
    default:
        return 0x80000000u | r.Next();
    }
}
// Steps of one sixteenth are exact in a float and run from -2048 to 2047.9375. One draw in eight
// gives negative zero, which compares equal to zero but has different bits.
float Coord(Lcg &r) { return r.OneIn(8) ? -0.0f : static_cast<float>(r.Below(65536) - 32768) * 0.0625f; }
float Angle(Lcg &r) { return static_cast<float>(r.Below(720) - 360) * 0.7f; }

// States point into this one block instead of owning their effect bytes, so a later Change that
// picks an effect block overwrites what an earlier state pointed to. The 300 spare bytes leave
// room for the longest length drawn below, 295.
byte fx_block[ENTITY_FX_BUF_BLOCK_SIZE + 300];

// The order and number of draws are part of the test data. Adding, removing or moving one shifts
// the values after it, and the captured bytes no longer match. A field whose draw fails keeps its
// old value, so a delta mixes changed and unchanged fields.
void Change(Lcg &r, entstate_s &s)
{
    auto maybe = [&] { return r.OneIn(3); };
    if (maybe())
        s.frame = static_cast<short>(r.OneIn(2) ? r.Below(256) : r.Below(65536) - 32768);
    for (int i = 0; i < 3; i++) {
        if (maybe())
            s.origin[i] = Coord(r);
        if (maybe())
            s.angles[i] = Angle(r);
        if (maybe())
            s.prev_origin[i] = Coord(r);
        if (maybe())
            s.brush_center[i] = r.OneIn(2) ? 0 : Coord(r);
        if (maybe())
            s.absLight[i] = static_cast<byte>(r.Below(256));
    }
    if (maybe())
        s.modelindex = static_cast<byte>(r.Below(256));
    if (maybe())
        s.client_index = static_cast<short>(r.Below(300));
    if (maybe())
        s.skinnum = Sized(r);
    if (maybe())
        s.scale = static_cast<float>(r.Below(300)) * 0.013f;
    // Sized can yield any bit, so the jointed bit is masked out here and switched on only by its
    // own draw below.
    if (maybe())
        s.effect_flags = Sized(r) & ~EF_JOINTED;
    if (r.OneIn(6))
        s.effect_flags |= EF_SECOND_FRAME;
    if (r.OneIn(8))
        s.effect_flags |= EF_JOINTED;
    if (maybe())
        s.render_flags = Sized(r);
    for (int c = 0; c < 4; c++)
        if (maybe())
            s.color[c] = static_cast<byte>(r.Below(256));
    if (maybe())
        s.bbox_packed = static_cast<short>(r.Below(65536) - 32768);
    if (maybe())
        s.loop_sound = static_cast<byte>(r.Below(256));
    if (maybe())
        s.loop_sound_data = static_cast<byte>(r.Below(256));
    if (maybe())
        s.second_frame = static_cast<short>(r.Below(65536) - 32768);
    if (maybe())
        s.reuse_count = static_cast<byte>(r.Below(256));
    if (r.OneIn(3)) {
        for (int n = 0; n < MAX_MESH_NODES; n++) {
            if (!r.OneIn(4))
                continue;
            meshnode_s &m = s.mesh_nodes[n];
            // Half the new frames fit a byte; the others go up to 69999, just past what sixteen
            // bits hold.
            if (r.OneIn(2))
                m.frame = r.OneIn(2) ? r.Below(256) : r.Below(70000);
            // Since C++17 the right side of an assignment is evaluated first, so the value is
            // drawn before the index. Splitting this line must keep that order.
            if (r.OneIn(2))
                m.color[r.Below(4)] = static_cast<byte>(r.Below(256));
            if (r.OneIn(3))
                m.flags = static_cast<byte>(r.Below(256));
            if (r.OneIn(3))
                m.skin = r.Below(1000);
        }
    }
    // Clearing first means an effect block is present only when this call draws one, never left
    // over from an earlier call.
    s.effect_buffer = effects_buffer_s{};
    if (r.OneIn(5)) {
        // Lengths are 256 to 295 in one case of four and 1 to 40 otherwise, so both sides of a
        // byte's range occur.
        int length = r.OneIn(4) ? 256 + r.Below(40) : 1 + r.Below(40);
        for (int i = 0; i < length; i++)
            fx_block[i] = static_cast<byte>(r.Below(256));
        s.effect_buffer = {fx_block, static_cast<int>(sizeof(fx_block)), length, 1 + r.Below(5)};
    }
}

struct case_s {
    entstate_s from, to;
    bool       baseline;
};

// Case i of the stream; `to` follows from `from` by a few changes.
case_s MakeCase(int i)
{
    // The seed depends only on i, so a failing case can be rebuilt alone. The multiplier is odd,
    // so different cases get different seeds even after the product wraps, and i + 1 keeps case 0
    // off seed zero.
    Lcg    r{static_cast<uint32_t>(0x9e3779b9u * (i + 1))};
    case_s c{};
    c.from.scale = 1.0f;
    c.from.skeleton_type = c.from.root_joint = c.from.second_frame = -1;
    // In one case of three `from` stays at the defaults set above.
    if (!r.OneIn(3))
        Change(r, c.from);
    // `from` must not keep its effect block: the second Change may refill the shared fx_block,
    // which would alter the old state as well.
    c.from.effect_buffer = effects_buffer_s{};
    c.to = c.from;
    Change(r, c.to);
    int number = r.OneIn(4) ? 256 + r.Below(MAX_NETWORKABLE_EDICTS - 256) : 1 + r.Below(255);
    c.from.entity_number = c.to.entity_number = static_cast<short>(number);
    c.baseline = r.OneIn(4);
    return c;
}

// The travelling fields of a state, as text to compare and to show.
std::string Describe(const entstate_s &s)
{
    std::string t;
    char        b[96];
    // Nine significant digits tell any two different floats apart, and negative zero prints as -0,
    // so its sign is compared too.
    auto        add = [&](const char *name, double v) {
        snprintf(b, sizeof(b), "%s=%.9g ", name, v);
        t += b;
    };
    add("number", s.entity_number);
    add("frame", s.frame);
    for (int i = 0; i < 3; i++) {
        add("origin", s.origin[i]);
        add("angles", s.angles[i]);
        add("prev", s.prev_origin[i]);
        add("bmodel", s.brush_center[i]);
        add("light", s.absLight[i]);
    }
    add("model", s.modelindex);
    add("client", s.client_index);
    add("skin", s.skinnum);
    add("scale", s.scale);
    add("effects", s.effect_flags);
    add("renderfx", s.render_flags);
    for (byte c : s.color)
        add("color", c);
    add("box", s.bbox_packed);
    add("sound", s.loop_sound);
    add("sounddata", s.loop_sound_data);
    add("second", s.second_frame);
    add("reuse", s.reuse_count);
    // Node 0 is not described, although Change may alter it.
    for (int n = 1; n < MAX_MESH_NODES; n++) {
        const meshnode_s &m = s.mesh_nodes[n];
        add("node", n);
        add("f", m.frame);
        for (byte c : m.color)
            add("c", c);
        add("fl", m.flags);
        add("sk", m.skin);
    }
    return t;
}

std::string Write(const case_s &c)
{
    static byte data[MAX_MSGLEN];
    msgbuf_s    m;
    SZ_Init(&m, data, sizeof(data));
    MSG_WriteDeltaEntity(&c.from, &c.to, &m, c.baseline);
    return Hex(m);
}

// Captured from the writer as it stood when the field table was introduced.
const char *const captured[] = {
#include "msg_ents_captures.inc"
};
// The count follows the captures, so a line added to that list adds a case to both tests that loop
// over them.
constexpr int CASES = static_cast<int>(std::size(captured));

}  // namespace

TEST(MsgEnts, TheWriterWritesTheCapturedBytesForEveryCase)
{
    // Clears the joint tables, so the result does not rest on what another test in the same
    // process set.
    MSG_SetJoints(nullptr, 0, nullptr, 0);
    for (int i = 0; i < CASES; i++) {
        SCOPED_TRACE("case " + std::to_string(i));
        EXPECT_EQ(Write(MakeCase(i)), captured[i]);
    }
}

TEST(MsgEnts, TheClientsReaderRebuildsWhatTheTestClientsReaderRebuilds)
{
    MSG_SetJoints(nullptr, 0, nullptr, 0);
    fxlib_active = false;
    static byte buffer[MAX_MSGLEN];
    // CL_ParseEntityBits and CL_ParseDelta are given no buffer and read the global net_message, so
    // the writer has to write there.
    SZ_Init(&net_message, buffer, sizeof(buffer));
    for (int i = 0; i < CASES; i++) {
        SCOPED_TRACE("case " + std::to_string(i));
        case_s c = MakeCase(i);
        SZ_Clear(&net_message);
        MSG_WriteDeltaEntity(&c.from, &c.to, &net_message, c.baseline);
        if (!net_message.cur_size)
            continue;

        MSG_BeginReading(&net_message);
        byte bits[5], tc_bits[5];
        int  number = CL_ParseEntityBits(bits);
        ASSERT_EQ(number, c.to.entity_number);
        entstate_s client{};
        // The client's reader throws on such a block, so this case ends here and the test client's
        // reader is not run on it.
        if (c.to.effect_buffer.position > ENTITY_FX_BUF_BLOCK_SIZE) {
            EXPECT_ANY_THROW(CL_ParseDelta(&c.from, &client, number, bits)) << "an effect block too big drops";
            continue;
        }
        CL_ParseDelta(&c.from, &client, number, bits);
        EXPECT_EQ(net_message.read_pos, net_message.cur_size) << "the client took what the writer wrote";

        // Rewinds to read the same bytes a second time. The two results are compared with each
        // other, not with c.to.
        MSG_BeginReading(&net_message);
        ASSERT_EQ(testclient::ReadEntityBits(&net_message, tc_bits), number);
        entstate_s tc{};
        testclient::ReadDeltaEntity(&net_message, &c.from, &tc, number, tc_bits);
        EXPECT_EQ(Describe(client), Describe(tc));
    }
}

TEST(MsgEnts, EveryHeaderBitButTheListsOwnIsNamedByOneFieldOnly)
{
    std::map<int, std::string> owner;
    // A failed ASSERT leaves only this lambda, so the remaining fields are still checked. emplace
    // keeps the first owner of a bit, which is how the message can name both.
    auto                       claim = [&](int bit, const char *name) {
        ASSERT_GE(bit, 0) << name;
        ASSERT_LT(bit, ENTITY_HEADER_BYTES * 8) << name;
        EXPECT_TRUE(owner.emplace(bit, name).second) << name << " and " << owner[bit] << " share bit " << bit;
    };
    for (const esfield_s &f : MSG_EntityFields()) {
        if (f.rule == ESR_RIDES)
            continue;
        // Such a field owns `count` bits in a row: with bit 5 and count 3 it claims 5, 6 and 7.
        if (f.rule == ESR_EACH) {
            for (int i = 0; i < f.count; i++)
                claim(f.bit + i, f.name);
        } else {
            claim(f.bit, f.name);
            if (f.bit2 >= 0)
                claim(f.bit2, f.name);
        }
    }
    for (int bit : {int(U_REMOVE), int(U_ENT_FREED), int(U_NUMBER16)})
        claim(bit, "the entity list");
    // The map is keyed by bit, so a shared bit counts once and an unclaimed one is missing from
    // the total.
    EXPECT_EQ(owner.size(), 33u) << "every bit up to U_CLIENTNUM has one owner";
}

// Numbers past a byte go out as a short, from the first one that needs it.
TEST(MsgEnts, EntityNumbersOnEitherSideOfTheByteComeBackWhole)
{
    MSG_SetJoints(nullptr, 0, nullptr, 0);
    static byte data[MAX_MSGLEN];
    msgbuf_s    m;
    for (int number : {1, 255, 256, 257, 1023}) {
        SCOPED_TRACE(number);
        entstate_s from{}, to{};
        to.entity_number = static_cast<short>(number);
        // Gives the two states a difference besides the number. Only the header is read back; the
        // rest of the message is left alone.
        to.modelindex = 3;
        SZ_Init(&m, data, sizeof(data));
        MSG_WriteDeltaEntity(&from, &to, &m, true);
        MSG_BeginReading(&m);
        byte bits[ENTITY_HEADER_BYTES];
        EXPECT_EQ(MSG_ReadEntityHeaderBits(&m, bits), number);
    }
}
