// Effects on the server: the layout of an encoded effect, the limits of the
// world list, entity buffers and persistent table, and the blocks a client
// is sent.
#include "server_fixture.h"
#include "qcommon/msg_effects.h"

#include <cstring>

namespace {

using nvtest::Capture;
using nvtest::ServerTest;

// Each test starts from an empty world list and an empty persistent table. Both are globals that
// outlive a single test, and several tests below rely on the first stored effect getting number 1.
class EffectsTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        StartServer({"+set", "developer", "1"}, 300);
        // The manager hands out the blocks that entity effect buffers are written into, so it has
        // to exist before a test writes an effect on an entity.
        ResMngr_Con(&sv_FXBufMngr, ENTITY_FX_BUF_BLOCK_SIZE, 256, "server/sv_FXBufMngr");
        memset(Persistant_Effects_Array, 0, sizeof(Persistant_Effects_Array));
        SV_ClearFX();
        SV_ClearWorldEffects();
    }

    void TearDown() override
    {
        // This runs before the manager is destroyed, while entity buffers written by the test can
        // still be dealt with.
        SV_PrepWorldFrame();
        ResMngr_Des(&sv_FXBufMngr);
        ServerTest::TearDown();
    }

    static std::vector<byte> Bytes(const byte *data, int size) { return std::vector<byte>(data, data + size); }
};

TEST_F(EffectsTest, AnEffectIsLaidOutWordFlagsOwnerPositionArguments)
{
    // The two entities lie on either side of 255, the largest owner number that fits in one byte.
    edict_s     *near = EDICT_NUM(3), *far = EDICT_NUM(290);
    const vec3_t at = {1, 2, 3};
    struct Case {
        const char       *what;
        edict_s          *ent;
        int               flags;
        int               event;  // -1: the plain writer
        // Coordinates are 16-bit eighths, low byte first, so 1, 2, 3 become 8, 16, 24. The high
        // byte of the effect word gets 0x80 when a flags byte follows and 0x40 when an event byte
        // follows. The event row has both bits (0xC0), so its zero flags byte is still written.
        // With FXF_AT_OWNER the owner replaces the position: 290 is 0x122, hence bytes 34 and 1,
        // and the extra 0x04 in the flags marks the short.
        std::vector<byte> bytes;
    } cases[] = {
        {"bare id at a point", nullptr, 0, -1, {5, 0, 8, 0, 16, 0, 24, 0, 9}},
        {"flags and a byte owner", near, FXF_TO_ALL | FXF_AT_OWNER, -1, {5, 0x80, 0x03, 3, 9}},
        {"an owner above 255 is a short", far, FXF_TO_ALL | FXF_AT_OWNER, -1, {5, 0x80, 0x07, 290 & 0xff, 1, 9}},
        {"an event byte before the flags", nullptr, 0, 12, {5, 0xC0, 12, 0, 8, 0, 16, 0, 24, 0, 9}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SV_ClearWorldEffects();
        int length = c.event < 0 ? PF_WriteEffect(c.ent, 5, c.flags, at, "b", 9)
                                 : PF_WriteEffectEvent(static_cast<byte>(c.event), c.ent, 5, c.flags, at, "b", 9);
        ASSERT_EQ(SV_WorldEffectCount(), 1);
        const effects_buffer_s *e = SV_WorldEffect(0);
        // An entry doesn't own its bytes from offset 0: its encoding starts at `position` inside
        // the data and runs for `size` bytes.
        EXPECT_EQ(Bytes(e->data + e->position, e->size), c.bytes);
        EXPECT_EQ(length, static_cast<int>(c.bytes.size()));
    }
}

TEST_F(EffectsTest, TheWorldListRefusesWhatDoesNotFitWithAMessage)
{
    const vec3_t at = {0, 0, 0};
    Capture      cap;
    // A bare effect takes 8 bytes, so 256 of them need only 2048 and the count limit is reached
    // well before the byte limit.
    for (int i = 0; i < 256; i++)
        ASSERT_GT(PF_WriteEffect(nullptr, 7, 0, at, ""), 0);
    EXPECT_EQ(PF_WriteEffect(nullptr, 7, 0, at, ""), 0);
    EXPECT_EQ(SV_WorldEffectCount(), 256);
    EXPECT_NE(cap.Text().find("world effects full"), std::string::npos);

    // 4096 bytes: 16 effects of 258 bytes fill 4128, so the sixteenth is refused
    SV_ClearWorldEffects();
    // Each 'p' takes one vector from the variable arguments and writes 6 bytes. The call below
    // must therefore pass exactly 42 vectors, or the writer would read arguments that aren't
    // there.
    std::string long_format(42, 'p');  // 2 + 6 + 42 x 6 = 260 bytes
    vec3_t      v = {1, 1, 1};
    int         stored = 0;
    for (int i = 0; i < 20; i++) {
        int n = PF_WriteEffect(nullptr, 7, 0, at, long_format.c_str(), v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v,
                               v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v);
        // A refused effect returns 0, so this counts the stored ones. Fifteen take 3900 bytes; a
        // sixteenth would need 4160.
        stored += n > 0;
    }
    EXPECT_EQ(stored, 4096 / 260);
}

TEST_F(EffectsTest, AnEntityBufferHoldsOneBlockAndRefusesMore)
{
    edict_s     *ent = EDICT_NUM(5);
    const vec3_t at = {0, 0, 0};
    Capture      cap;
    int          total = 0, refused = 0;
    for (int i = 0; i < 40; i++) {
        int n = PF_WriteEffect(ent, 9, 0, at, "i", i);  // 2 + 6 + 4 bytes
        total += n;
        // Refused writes return 0 and leave `total` alone, so it ends as the sum of the bytes
        // really stored.
        refused += n == 0;
    }
    // Dividing and multiplying back rounds down to whole effects: 16 of 12 bytes fill the 192
    // exactly, and the other 24 of the 40 attempts are refused.
    EXPECT_EQ(total, 192 / 12 * 12);
    EXPECT_EQ(ent->entstate.effect_buffer.position, total);
    EXPECT_EQ(ent->entstate.effect_buffer.count, 16);
    EXPECT_EQ(refused, 40 - 16);
    EXPECT_NE(cap.Text().find("effect buffer of entity 5 full"), std::string::npos);
}

// Handles are the slot index plus one, which leaves zero and below free to mean "no effect". The
// argument is masked to a byte because the loop runs past 255.
TEST_F(EffectsTest, AFullPersistentTableAnswersNoneAndWritesNothing)
{
    const vec3_t at = {0, 0, 0};
    for (int i = 0; i < MAX_PERSISTANT_EFFECTS; i++)
        ASSERT_EQ(PF_StorePersistantEffect(nullptr, 11, 0, at, "b", i & 0xff), i + 1);
    Capture cap;
    int     handle = PF_StorePersistantEffect(nullptr, 11, 0, at, "b", 1);
    EXPECT_EQ(handle, PERSISTENT_EFFECT_NONE);
    EXPECT_LE(handle, 0);  // never a slot number
    EXPECT_NE(cap.Text().find("Unable to create persistant effect"), std::string::npos);

    // the table cleared whole (as a level start does) takes effects again
    memset(Persistant_Effects_Array, 0, sizeof(Persistant_Effects_Array));
    EXPECT_EQ(PF_StorePersistantEffect(nullptr, 11, 0, at, "b", 1), 1);
}

TEST_F(EffectsTest, RemovalRefusesNumbersOutsideTheTableAndWarnsOnASecondRemoval)
{
    const vec3_t at = {0, 0, 0};
    int          n = PF_StorePersistantEffect(nullptr, 11, 0, at, "");
    ASSERT_EQ(n, 1);
    Capture cap;
    // Numbers start at 1, so 0 is as invalid as -1, and 513 lies past the last slot.
    for (int bad : {-1, 0, 513, 100000})
        EXPECT_FALSE(PF_RemovePersistantEffect(bad, 7)) << bad;
    EXPECT_TRUE(PF_RemovePersistantEffect(n, 7));
    // The slot remembers its last removal. The message names this call's caller (11, REMOVE
    // LIGHT), the caller that freed the slot (7, REMOVE FIRE) and the effect number stored in it,
    // which also happens to be 11.
    EXPECT_FALSE(PF_RemovePersistantEffect(n, 11));
    std::string text = cap.Text();
    EXPECT_NE(text.find("Trying to remove a persistant effect of -1"), std::string::npos);
    EXPECT_NE(text.find("Call from REMOVE LIGHT, last deleted by REMOVE FIRE, last effect number 11"),
              std::string::npos)
        << text;
}

TEST_F(EffectsTest, ManyPersistentEffectsGoOutInBlocksOfAtMost255)
{
    MakeClients(1);
    svclient_s *cl = &svs.clients[0];
    cl->state = cs_spawned;
    cl->last_frame = 5;
    // The 300 effects need 1200 bytes. Raising the budget above that means only the one-byte block
    // count can split them.
    Cvar_Set("sv_pers_fx_send_cut_off", "2000");
    for (int i = 0; i < 300; i++)
        ASSERT_GT(PF_StorePersistantEffect(EDICT_NUM(1), 13, FXF_AT_OWNER | FXF_TO_ALL, nullptr, ""), 0);

    SV_WriteClientEffects(cl);
    msgbuf_s *m = &cl->netchan.message;
    ASSERT_GT(m->cur_size, 2);
    EXPECT_EQ(m->data[0], svc_client_effect);
    EXPECT_EQ(m->data[1], 255);
    const int each = 4;  // word, flags, owner byte
    // The second block header sits at offsets 1022 and 1023, so the message must be longer than
    // 1024 bytes before those are read. The total is 1200 bytes of effects plus two headers of two
    // bytes, 1204.
    ASSERT_GT(m->cur_size, 2 + 255 * each + 2);
    EXPECT_EQ(m->data[2 + 255 * each], svc_client_effect);
    EXPECT_EQ(m->data[3 + 255 * each], 45);
    EXPECT_EQ(m->cur_size, 4 + 300 * each);

    // sent once: nothing more next frame
    SZ_Clear(m);
    SV_WriteClientEffects(cl);
    EXPECT_EQ(m->cur_size, 0);
    // The client array was made for this test alone. Clearing the pointer keeps later code from
    // reaching the freed memory.
    Z_Free(svs.clients);
    svs.clients = nullptr;
}

}  // namespace
