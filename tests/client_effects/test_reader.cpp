// The client's side of the library's link: a whole import table, the one
// parameter reader and the source it picks, and the predicted-effects
// buffer written by prediction and read by the library exactly once.
#include "client/cl_view.h"
#include "qcommon/player_api.h"
#include "support/fx_fixture.h"

#include <array>
#include <cstring>

using nvtest::Block;
using nvtest::FxTest;
using FxReader = nvtest::FxTest;
using nvtest::ServerEffect;

namespace {

constexpr int WATER_SPLASH = 4;  // one byte of parameters
constexpr int NULL_EFFECT = 130;

// Puts `bytes` into an entity's buffer as the client receives it.
void Fill(effects_buffer_s &fx, std::initializer_list<byte> bytes, int position)
{
    // A block is taken only when none is held, so the cases that refill a buffer in a loop go on
    // using the same one. The caller keeps `bytes` within ENTITY_FX_BUF_BLOCK_SIZE; nothing here
    // checks it.
    if (!fx.data)
        fx.data = static_cast<byte *>(ResMngr_AllocateResource(&cl_FXBufMngr, ENTITY_FX_BUF_BLOCK_SIZE));
    int n = 0;
    for (byte b : bytes)
        fx.data[n++] = b;
    fx.size = n;
    // The position is the caller's choice: {0x99, 0x22} with position 1 makes the next read start
    // at 0x22.
    fx.position = position;
    fx.count = 1;
}

// Gives the block back under the size it was taken with, not under `fx.size`, and then clears the
// struct, so the next Fill sees a null pointer and takes a new block.
void Drop(effects_buffer_s &fx)
{
    if (fx.data)
        ResMngr_DeallocateResource(&cl_FXBufMngr, fx.data, ENTITY_FX_BUF_BLOCK_SIZE);
    fx = effects_buffer_s{};
}

// The local player as the only entity of the client's frame.
void LocalPlayerFrame()
{
    // Player numbers start at 0 and entity numbers at 1, so player 0 is entity 1, the one the
    // tests expect as the owner.
    cl.playernum = 0;
    cl.frame.parse_entities = 0;
    cl.frame.num_entities = 1;
    entstate_s &s = cl_parse_entities[0];
    memset(&s, 0, sizeof(s));
    s.entity_number = 1;
    s.skeleton_type = s.root_joint = s.second_frame = -1;
    s.scale = 1;
    // The counts of what is to be drawn start over, as one test adds the same frame several times.
    cls.r_numentities = cls.r_num_alpha_entities = 0;
}

}  // namespace

TEST_F(FxReader, TheImportTableIsWholeAndItsReaderIsTheClients)
{
    std::array<void *, 46> words;
    // Ties the 46 to the table: if the table's size changes this no longer compiles, and the two
    // slots skipped below have to be looked at again.
    static_assert(sizeof(words) == sizeof(fxi));
    memcpy(words.data(), &fxi, sizeof(fxi));
    for (size_t i = 0; i < words.size(); i++) {
        if (i == 44 || i == 45)
            continue;  // the renderer's, filled when one is loaded
        SCOPED_TRACE("slot " + std::to_string(i));
        EXPECT_NE(words[i], nullptr);
    }
    EXPECT_EQ(fxi.GetEffect, &CL_ReadEffect);
}

TEST_F(FxReader, TheClientsReaderTakesTheMessageTheOwnersBufferOrThePredictedOne)
{
    clentity_s &owner = cl_entities[12];
    // Each source holds a byte of its own (0x11 message, 0x22 owner, 0x33 predicted), so the value
    // read tells where it came from.
    struct Case {
        const char *what;
        bool        owned;
        int         flags;
        int         predicting;
        byte        want;
    } cases[] = {
        {"no owner: the message", false, 0, 0, 0x11},
        {"an owner: its buffer", true, 0, 0, 0x22},
        {"owner bits: the message", true, FXF_WITH_OWNER, 0, 0x11},
        {"to all: the message", true, FXF_TO_ALL, 0, 0x11},
        {"while predicting: the predicted buffer", true, 0, 1, 0x33},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SZ_Clear(&net_message);
        MSG_WriteByte(&net_message, 0x11);
        net_message.read_pos = 0;
        // Both buffers are filled again for each case, which also puts their positions back. The
        // owner's starts at 1, so a reader that ignored the stored position would return 0x99.
        Fill(owner.current.effect_buffer, {0x99, 0x22}, 1);
        Fill(clientPredEffects, {0x33}, 0);
        cl_effectpredict = c.predicting;

        byte got = 0;
        EXPECT_EQ(CL_ReadEffect(c.owned ? &owner : nullptr, c.flags, "b", &got), 1);
        EXPECT_EQ(got, c.want);
        // Just the source that was read moves on, by one byte: the message from 0 to 1, the
        // owner's buffer from 1 to 2, the predicted one from 0 to 1.
        EXPECT_EQ(net_message.read_pos, c.want == 0x11 ? 1 : 0);
        EXPECT_EQ(owner.current.effect_buffer.position, c.want == 0x22 ? 2 : 1) << "the position is stored back";
        EXPECT_EQ(clientPredEffects.position, c.want == 0x33 ? 1 : 0);
    }
    // The switch is global; left at 1 it would send later reads of an owner's buffer to the
    // predicted one.
    cl_effectpredict = 0;
    Drop(owner.current.effect_buffer);
    Drop(clientPredEffects);
}

TEST_F(FxReader, TheClientsReaderStopsAtABadLetterAndRefusesANullFormat)
{
    clentity_s       &owner = cl_entities[13];
    effects_buffer_s &fx = owner.current.effect_buffer;
    Fill(fx, {1, 2, 3}, 0);
    byte a = 0, b = 0;
    // The first letter is a good one, yet the call as a whole returns 0 and stores no position.
    EXPECT_EQ(CL_ReadEffect(&owner, 0, "bqb", &a, &b), 0);
    EXPECT_EQ(fx.position, 0) << "a letter outside the table leaves the position";

    // The block still begins with a 1 and the position is still 0, so a 1 in `a` would mean that
    // the oversized buffer had been read.
    fx.size = ENTITY_FX_BUF_BLOCK_SIZE + 1;
    CL_ReadEffect(&owner, 0, "b", &a);
    EXPECT_NE(a, 1) << "a size beyond the block is read as empty";

    nvtest::Capture cap;
    EXPECT_THROW(CL_ReadEffect(&owner, 0, nullptr), abortframe_s);
    EXPECT_NE(cap.Text().find("null format string"), std::string::npos);
    Drop(fx);
}

TEST_F(FxReader, APredictedEffectIsReadOnceEachRoundAndItsServerCopyIsDropped)
{
    Cvar_Set("cl_predict", "1");
    CL_InitPrediction();
    playerinfo_s &pi = cl_predictinfo;
    // Prediction knows the player as an edict_s, the client as a clentity_s; the same pointer
    // comes back below as the spawn's owner.
    pi.self_ent = reinterpret_cast<edict_s *>(&cl_entities[1]);
    const vec3_t at = {8, 16, 24};

    // Each round: prediction writes, the library reads the buffer once and
    // hands its block back, and the next round starts on a fresh block.
    for (int round = 1; round <= 3; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The stamp differs in each round (5, 6, 7), so the check on event 9 can't pass on a value
        // left from the round before.
        pi.predicted_high_time = 4.0f + round;
        pi.cl_create_effect(9, pi.self_ent, WATER_SPLASH, 0, at, "b", 7);
        ASSERT_EQ(clientPredEffects.count, 1);
        // Two bytes for the effect's word, six for the position and one for the "b" parameter:
        // nine in all.
        EXPECT_EQ(clientPredEffects.position, 2 + 6 + 1) << "the write position is the length written";
        EXPECT_EQ(EffectEventIdTimeArray[9], pi.predicted_high_time);

        LocalPlayerFrame();
        nvtest::Capture cap;
        fxe.AddPacketEntities(&cl.frame);
        EXPECT_EQ(cap.Text().find("ParseClientEffects"), std::string::npos) << cap.Text();
        EXPECT_EQ(FX_SpawnCount(WATER_SPLASH), round);
        EXPECT_EQ(FX_LastSpawn().owner, &cl_entities[1]);
        EXPECT_EQ(clientPredEffects.data, nullptr);
        EXPECT_EQ(clientPredEffects.count, 0);
        EXPECT_EQ(cl_effectpredict, 0);

        // The frame is set up and added again without a new write, so the count must stay where it
        // was.
        LocalPlayerFrame();
        fxe.AddPacketEntities(&cl.frame);
        EXPECT_EQ(FX_SpawnCount(WATER_SPLASH), round) << "an emptied buffer is not read again";
    }

    // The server's copy, with the same event id, arrives once its frame has
    // reached the stamp: dropped, with its parameters passed over exactly.
    cl.frame.playerstate.level_time = EffectEventIdTimeArray[9];
    const std::vector<byte> copy = ServerEffect(WATER_SPLASH, 0, at, 9);
    // The null effect behind the copy is the proof: it is spawned only if the reader stood exactly
    // at its first byte after passing over the copy.
    ASSERT_TRUE(ParseMessage(Block({copy, ServerEffect(NULL_EFFECT, FXF_AT_OWNER, nullptr)})));
    EXPECT_EQ(FX_SpawnCount(WATER_SPLASH), 3);
    EXPECT_EQ(FX_SpawnCount(NULL_EFFECT), 1);
    EXPECT_EQ(EffectEventIdTimeArray[9], 0);
}

TEST_F(FxReader, PredictedEffectsAreLeftBehindWithTheLevel)
{
    CL_InitPrediction();
    playerinfo_s &pi = cl_predictinfo;
    pi.self_ent = reinterpret_cast<edict_s *>(&cl_entities[1]);
    // With FXF_AT_OWNER and no format there is neither a position nor a parameter to write, hence
    // the two null pointers.
    pi.cl_create_effect(3, pi.self_ent, NULL_EFFECT, FXF_AT_OWNER, nullptr, nullptr);
    ASSERT_NE(clientPredEffects.data, nullptr);
    fxe.Clear();
    EXPECT_EQ(clientPredEffects.data, nullptr);
    EXPECT_EQ(clientPredEffects.count, 0);
    // Written again so that the library is freed while a block is held.
    pi.cl_create_effect(3, pi.self_ent, NULL_EFFECT, FXF_AT_OWNER, nullptr, nullptr);
    CL_FreefxLib();
    EXPECT_EQ(clientPredEffects.data, nullptr) << "no block of a destroyed allocator is kept";
    // Loaded again, as the code that runs after this test expects the library to be there.
    CL_Loadfx("client_effects");
}
