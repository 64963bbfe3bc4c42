// The effect stream: every effect id written by the server's writers is read
// by exactly its bytes, owners and positions arrive as written, predicted
// copies are shown once, and hostile streams are refused without harm.
#include "support/fx_fixture.h"

#include <cstring>

using nvtest::Block;
using nvtest::FxTest;
using FxStream = nvtest::FxTest;
using nvtest::ServerEffect;

namespace {

// The wire size of each parameter code.
int ParamBytes(const char *format)
{
    // A null format counts as no bytes. The blood effect's "ub" gives 2 + 1 = 3, and the rope's
    // "ssbvvv" gives 2 + 2 + 1 + 3 * 6 = 23.
    int n = 0;
    for (const char *c = format ? format : ""; *c; c++) {
        switch (*c) {
        case 'b':
        case 'd':
            n += 1;
            break;
        case 's':
        case 'u':
        case 'x':
            n += 2;
            break;
        case 'i':
        case 'f':
        case 't':
            n += 4;
            break;
        // An unknown letter lands here too and counts six bytes, so a new code of another size
        // needs its own case.
        default:
            n += 6;
            break;  // p, v
        }
    }
    return n;
}

}  // namespace

TEST_F(FxStream, EveryEffectIdReadsExactlyItsBytesAndTheNextEffectStillParses)
{
    const vec3_t origin = {10, 20, 30};
    for (int type = 0; type < NUM_FX; type++) {
        const fx_spawner_row_s &row = clientEffectSpawners[type];
        SCOPED_TRACE(std::to_string(type) + " " + row.name);
        if (!row.spawn)
            continue;  // never sent
        // Flags of 0 make the writer send no flag byte, so the effect is its word, three shorts of
        // position and the parameters. With "ub" that is 2 + 6 + 3 = 11 bytes.
        std::vector<byte> effect = ServerEffect(type, 0, origin);
        ASSERT_EQ(static_cast<int>(effect.size()), 2 + 6 + ParamBytes(row.format));

        // The counts add up over parses, so they are cleared before each reader is tried.
        FX_ResetSpawnCounts();
        // The null effect behind it is a sentinel: if the first effect's reader took a byte too
        // many or too few, the sentinel's word would be misread and its count would be wrong.
        std::vector<byte> block = Block({effect, ServerEffect(FX_NULL_EFFECT, FXF_AT_OWNER, nullptr)});
        ASSERT_TRUE(ParseMessage(block));
        EXPECT_EQ(net_message.read_pos, static_cast<int>(block.size()));
        // Without owner bits a message's effect has no owner: one that
        // follows its owner is read and dropped.
        EXPECT_EQ(FX_SpawnCount(type), FX_NeedsOwner(row.owner) ? 0 : type == FX_NULL_EFFECT ? 2 : 1);
        EXPECT_EQ(FX_SpawnCount(FX_NULL_EFFECT), type == FX_NULL_EFFECT ? 2 : 1);

        // The same two in an entity's buffer, whose position the client's
        // reader carries from one effect to the next.
        FX_ResetSpawnCounts();
        // A message block opens with its effect count in one byte. An entity buffer keeps the
        // count beside the data, so that byte is dropped here and 2 is passed instead.
        std::vector<byte> buffered(block.begin() + 1, block.end());
        ASSERT_TRUE(ParseBuffer(&cl_entities[4], buffered, 2));
        // The buffer's entity supplies the owner, so an effect that needs one is started here
        // although the message reader dropped it.
        EXPECT_EQ(FX_SpawnCount(type), type == FX_NULL_EFFECT ? 2 : 1);
        EXPECT_EQ(FX_SpawnCount(FX_NULL_EFFECT), type == FX_NULL_EFFECT ? 2 : 1);
    }
}

TEST_F(FxStream, TheLibrarysTableTakesEveryFormatFromTheStreamsOwn)
{
    for (int type = 0; type < NUM_FX; type++) {
        const fx_spawner_row_s &row = clientEffectSpawners[type];
        SCOPED_TRACE(std::to_string(type) + " " + row.name);
        // Rows are looked up by effect id used as an index, so a row out of place would start the
        // wrong effect.
        EXPECT_EQ(row.id, type);
        const char *stream = MSG_EffectFormat(type);
        ASSERT_NE(stream, nullptr);
        // The two tables spell "no parameters" differently: an empty string in the stream's own, a
        // null pointer in the library's.
        if (*stream)
            EXPECT_STREQ(row.format, stream);
        else
            EXPECT_EQ(row.format, nullptr);
        EXPECT_EQ(row.spawn == nullptr, type == FX_CROSSHAIR) << "only the client's own crosshair has no spawner";
    }
}

TEST_F(FxStream, AnEffectAtItsOwnerWithoutParametersIsTwoBytes)
{
    EXPECT_EQ(ServerEffect(FX_NULL_EFFECT, FXF_AT_OWNER, nullptr).size(), 3u);  // the word and the flag byte
    EXPECT_EQ(ServerEffect(FX_NULL_EFFECT, 0, vec3_origin).size(), 8u);
}

TEST_F(FxStream, PositionsInAnEntityBufferAreRelativeToItsOwner)
{
    clentity_s &owner = cl_entities[5];
    VectorSet(owner.lerp_origin, 100, 200, 300);
    const vec3_t offset = {1, 2, 3};
    // The position on the wire is an offset from the owner's lerp_origin: 100 + 1 gives 101 and
    // 300 + 3 gives 303.
    ASSERT_TRUE(ParseBuffer(&owner, ServerEffect(FX_NULL_EFFECT, 0, offset), 1));
    const fx_spawn_record_s &last = FX_LastSpawn();
    EXPECT_EQ(last.owner, &owner);
    EXPECT_FLOAT_EQ(last.origin[0], 101);
    EXPECT_FLOAT_EQ(last.origin[2], 303);
    EXPECT_EQ(owner.current.effect_buffer.data, nullptr) << "the buffer goes back once parsed";
    EXPECT_EQ(owner.current.effect_buffer.count, 0);
}

TEST_F(FxStream, OwnerNumbersFollowTheFlagsAndPositionsFollowTheOwnerBits)
{
    // Far from the origin on x, so that a relative start and an absolute one can't be mistaken for
    // each other.
    VectorSet(cl_entities[300].lerp_origin, 1000, 0, 0);
    struct Case {
        const char *what;
        int         flags;
        int         owner;
        float       x;  // where the effect starts
    } cases[] = {
        {"with owner, relative", FXF_WITH_OWNER | FXF_OWNER_SHORT, 300, 1008},
        {"to all, absolute", FXF_TO_ALL | FXF_OWNER_SHORT, 300, 8},
        {"at owner", FXF_AT_OWNER | FXF_WITH_OWNER | FXF_OWNER_SHORT, 300, 1000},
        {"owner 0 has no owner", FXF_WITH_OWNER, 0, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        nvtest::Message m;
        // The 0x8000 bit in the effect's word announces the flag byte, and the owner's number
        // follows that byte.
        m.Byte(1).Short(FX_NULL_EFFECT | 0x8000).Byte(c.flags);
        // An owner of 300 doesn't fit in a byte, so FXF_OWNER_SHORT widens the number to two.
        if (c.flags & FXF_OWNER_SHORT)
            m.Short(c.owner);
        else
            m.Byte(c.owner);
        // FXF_AT_OWNER leaves the position out altogether. Elsewhere positions are in eighths of a
        // unit, so 64 is 8: added to the owner it makes 1008, taken as absolute it stays 8.
        if (!(c.flags & FXF_AT_OWNER))
            m.Short(64).Short(0).Short(0);
        ASSERT_TRUE(ParseMessage(m.Bytes()));
        // With FXF_TO_ALL the owner is still set, although the position isn't measured from it.
        // Number 0 gives a null owner, not the first entity.
        EXPECT_EQ(FX_LastSpawn().owner, c.owner ? &cl_entities[c.owner] : nullptr);
        EXPECT_FLOAT_EQ(FX_LastSpawn().origin[0], c.x);
    }
}

TEST_F(FxStream, APredictedEffectIsDroppedOnceWhenTheServersCopyArrives)
{
    Cvar_Set("cl_predict", "1");
    cl.frame.playerstate.level_time = 10.0f;
    // A stamp no later than the frame's level time marks event 5 as already shown by prediction.
    EffectEventIdTimeArray[5] = 10.0f;
    const std::vector<byte> copy = ServerEffect(FX_BLOOD, 0, vec3_origin, 5);  // blood, with parameters "ub"

    ASSERT_TRUE(ParseMessage(Block({copy, ServerEffect(FX_NULL_EFFECT, FXF_AT_OWNER, nullptr)})));
    EXPECT_EQ(FX_SpawnCount(FX_BLOOD), 0) << "already shown by prediction";
    EXPECT_EQ(FX_SpawnCount(FX_NULL_EFFECT), 1) << "its parameters were skipped exactly";
    // Matching uses the stamp up, which is why the identical copy sent next is shown.
    EXPECT_EQ(EffectEventIdTimeArray[5], 0);

    ASSERT_TRUE(ParseMessage(Block({copy})));
    EXPECT_EQ(FX_SpawnCount(FX_BLOOD), 1);
}

TEST_F(FxStream, AnEffectStampedInTheFutureIsShownAndKeepsItsStamp)
{
    Cvar_Set("cl_predict", "1");
    cl.frame.playerstate.level_time = 10.0f;
    // The stamp, 12, is later than the frame's level time, 10, so this copy can't be the predicted
    // one: it is shown and the stamp is left for a later match.
    EffectEventIdTimeArray[9] = 12.0f;
    ASSERT_TRUE(ParseMessage(Block({ServerEffect(FX_NULL_EFFECT, 0, vec3_origin, 9)})));
    EXPECT_EQ(FX_SpawnCount(FX_NULL_EFFECT), 1);
    EXPECT_EQ(EffectEventIdTimeArray[9], 12.0f);
}

TEST_F(FxStream, HostileServerBlocksAreRefusedWithTheirReason)
{
    struct Case {
        const char       *what;
        std::vector<byte> bytes;
        const char       *message;
    };
    std::vector<Case> cases;
    {
        nvtest::Message m;
        // 0x3fff keeps the 0x8000 bit clear, so no flag byte is expected and the id is read as
        // 16383.
        m.Byte(1).Short(0x3fff).Short(0).Short(0).Short(0);
        cases.push_back({"id beyond the table", m.Bytes(), "bad effect 16383"});
    }
    {
        nvtest::Message m;
        // The number must stay that of the one table row whose spawn is null, or the refusal would
        // carry another reason.
        m.Byte(1).Short(143).Short(0).Short(0).Short(0);
        cases.push_back({"the row without a spawner", m.Bytes(), "has no spawner"});
    }
    {
        nvtest::Message m;
        // FXF_AT_OWNER lets the message end right after the owner's number, so nothing but that
        // number can be at fault.
        m.Byte(1).Short(FX_NULL_EFFECT | 0x8000).Byte(FXF_TO_ALL | FXF_OWNER_SHORT | FXF_AT_OWNER).Short(2000);
        cases.push_back({"owner beyond the entities", m.Bytes(), "bad owner 2000"});
    }
    {
        nvtest::Message m;
        // The block promises three effects and holds one, so the reader reaches the end while
        // looking for the second.
        m.Byte(3).Short(FX_NULL_EFFECT).Short(0).Short(0).Short(0);
        cases.push_back({"count beyond the effects", m.Bytes(), "runs past"});
    }
    {
        nvtest::Message m;
        m.Byte(1).Short(9).Short(0).Short(0).Short(0).Byte(200);  // sparks: "d"
        cases.push_back({"direction index beyond the normals", m.Bytes(), "out of range"});
    }
    // There is no count byte to read, and the count comes out negative rather than zero.
    cases.push_back({"an empty message", {}, "number of effects < 0"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A capture for each case keeps one refusal's text from satisfying the next.
        nvtest::Capture cap;
        EXPECT_FALSE(ParseMessage(c.bytes));
        EXPECT_NE(cap.Text().find(c.message), std::string::npos) << cap.Text();
    }
}

TEST_F(FxStream, HostileEntityBuffersAreRefusedAndStillReleased)
{
    // Ids are little-endian here: 0xff, 0x3f is again 0x3fff. The size row claims 300 bytes
    // whatever the vector holds.
    struct Case {
        const char       *what;
        std::vector<byte> bytes;
        int               count;
        int               size;  // -1: the bytes' own
    } cases[] = {
        {"bad id", {0xff, 0x3f, 0, 0, 0, 0, 0, 0}, 1, -1},
        {"more effects than bytes", {FX_NULL_EFFECT, 0, 0, 0, 0, 0, 0, 0}, 2, -1},
        {"size beyond the block", {FX_NULL_EFFECT, 0, 0, 0, 0, 0, 0, 0}, 1, 300},
        {"negative count", {}, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clentity_s       &owner = cl_entities[7];
        effects_buffer_s &fx = owner.current.effect_buffer;
        // The block comes from the client's own buffer manager because parsing hands it back. The
        // fields are filled by hand so that size and count can contradict the bytes.
        fx.data = static_cast<byte *>(ResMngr_AllocateResource(&cl_FXBufMngr, ENTITY_FX_BUF_BLOCK_SIZE));
        memset(fx.data, 0, ENTITY_FX_BUF_BLOCK_SIZE);
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!c.bytes.empty())
            memcpy(fx.data, c.bytes.data(), c.bytes.size());
        fx.size = c.size < 0 ? static_cast<int>(c.bytes.size()) : c.size;
        fx.position = 0;
        fx.count = c.count;
        bool ok = true;
        // A refusal arrives as a thrown abortframe_s, so the release checked below has to happen
        // on the way out of the throw as well.
        try {
            fxe.ParseClientEffects(&owner);
        } catch (const abortframe_s &) {
            ok = false;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(fx.data, nullptr);
        EXPECT_EQ(fx.count, 0);
    }
}

TEST_F(FxStream, AnEffectInABufferIsReadFromTheBufferEvenWithOwnerBits)
{
    // A rope in an entity's buffer that claims an owner: its parameters are
    // still the buffer's, and the server message is not touched.
    clentity_s     &owner = cl_entities[8];
    nvtest::Message m;
    // Without FXF_OWNER_SHORT the owner is the single byte 8, and FXF_AT_OWNER means the
    // parameters come straight after it.
    m.Short(FX_ROPE | 0x8000).Byte(FXF_WITH_OWNER | FXF_AT_OWNER).Byte(8);
    std::vector<byte> bytes = m.Bytes();
    std::vector<byte> params = nvtest::WriteParams(clientEffectSpawners[FX_ROPE].format);
    bytes.insert(bytes.end(), params.begin(), params.end());
    // The message gets one unread byte, so a parameter wrongly taken from it would move read_pos
    // off 0.
    SZ_Clear(&net_message);
    MSG_WriteByte(&net_message, 0x55);
    net_message.read_pos = 0;
    ASSERT_TRUE(ParseBuffer(&owner, bytes, 1));
    EXPECT_EQ(FX_SpawnCount(FX_ROPE), 1);
    EXPECT_EQ(net_message.read_pos, 0);
}

TEST_F(FxStream, AnEventIdBeyondTheStampTableIsShownWithoutAStamp)
{
    // With prediction on, the event id is looked at, so an id past the array must be turned away
    // before it is used as an index.
    Cvar_Set("cl_predict", "1");
    ASSERT_TRUE(ParseMessage(Block({ServerEffect(FX_NULL_EFFECT, 0, vec3_origin, 127)})));
    EXPECT_EQ(FX_SpawnCount(FX_NULL_EFFECT), 1);
}

TEST_F(FxStream, ABlockCountingNoEffectsStartsNothingAndAnEmptyBufferIsReleased)
{
    // The count byte is still consumed, which leaves read_pos at 1.
    ASSERT_TRUE(ParseMessage({0}));
    EXPECT_EQ(net_message.read_pos, 1);
    clentity_s &owner = cl_entities[9];
    ASSERT_TRUE(ParseBuffer(&owner, {}, 0));
    EXPECT_EQ(owner.current.effect_buffer.data, nullptr);
}

TEST_F(FxStream, RemovalByIdTakesTheOwnersMatchingEffects)
{
    clentity_s  &owner = cl_entities[3];
    const vec3_t o = {0, 0, 0};
    // Two effects match the id to be removed and one doesn't, so stopping at the first match would
    // leave two behind instead of one.
    for (int type : {10, 11, 10})
        AddEffect(&owner, ClientEntity_new(type, 0, o, nullptr, 100));
    nvtest::Message m;
    // Effect id 0 is the removal: the byte 3 names the owner and the short 10 is the effect id to
    // take from its list.
    m.Byte(1).Short(0 | 0x8000).Byte(FXF_AT_OWNER | FXF_TO_ALL).Byte(3).Short(10);
    ASSERT_TRUE(ParseMessage(m.Bytes()));
    ASSERT_EQ(CountEffects(owner.effects), 1);
    EXPECT_EQ(owner.effects->effect_id, 11);
}
