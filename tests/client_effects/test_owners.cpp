// Every effect id as a server may send it without the owner its family
// follows: with no owner at all, with an owner number past the entity table
// and with an owner the client has never seen. The stream reads each one
// whole, and the view and update passes that follow never reach a missing
// owner.
#include "qcommon/fx_ids.h"
#include "support/fx_fixture.h"

using FxOwners = nvtest::FxTest;

namespace {

// A server effect with the given owner bits and number, then its parameters.
std::vector<byte> Effect(int type, int flags, int owner)
{
    nvtest::Message m;
    m.Short(type | FX_WORD_FLAGS).Byte(flags);
    if (flags & (FXF_TO_ALL | FXF_WITH_OWNER)) {
        if (flags & FXF_OWNER_SHORT)
            m.Short(owner);
        else
            m.Byte(owner);
    }
    if (!(flags & FXF_AT_OWNER))
        m.Short(80).Short(-40).Short(16);
    std::vector<byte> bytes = m.Bytes();
    std::vector<byte> params = nvtest::WriteParams(clientEffectSpawners[type].format);
    bytes.insert(bytes.end(), params.begin(), params.end());
    return bytes;
}

// Frames of the client: the view pass, then the update pass, time going on.
void RunFrames(int frames)
{
    for (int i = 0; i < frames; i++) {
        cl.time += 50;
        nvtest::BeginView();
        fxe.AddEffects(false);
        fxe.UpdateEffects();
    }
}

}  // namespace

TEST_F(FxOwners, EveryEffectWithoutItsOwnerIsReadWholeAndLeavesTheViewPassesSafe)
{
    RegisterClientEffects();
    constexpr int NEVER_SEEN = 1000;  // in range, never in a frame
    struct Case {
        const char *what;
        int         flags;
        int         owner;
        bool        read;  // false: the block is refused
    } cases[] = {
        {"no owner bits, an absolute position", 0, 0, true},
        {"no owner bits, at its owner", FXF_AT_OWNER, 0, true},
        {"owner number 0", FXF_WITH_OWNER, 0, true},
        {"an owner past the entity table", FXF_TO_ALL | FXF_OWNER_SHORT, 5000, false},
        {"an owner never seen", FXF_WITH_OWNER | FXF_OWNER_SHORT, NEVER_SEEN, true},
        {"an owner never seen, marked in view", FXF_TO_ALL | FXF_OWNER_SHORT | FXF_AT_OWNER, NEVER_SEEN, true},
    };
    for (int type = 0; type < NUM_FX; type++) {
        if (!clientEffectSpawners[type].spawn)
            continue;
        for (const Case &c : cases) {
            SCOPED_TRACE(std::to_string(type) + " " + clientEffectSpawners[type].name + ", " + c.what);
            fxe.Clear();
            cl_entities[NEVER_SEEN] = clentity_s{};
            if (c.flags & FXF_AT_OWNER && c.owner == NEVER_SEEN)
                cl_entities[NEVER_SEEN].current.effect_flags |= 0x800;
            FX_ResetSpawnCounts();
            // Each effect is followed by one that reads nothing: the stream
            // stays in step whatever the first one did.
            std::vector<byte> block = nvtest::Block({Effect(type, c.flags, c.owner), Effect(130, FXF_AT_OWNER, 0)});
            EXPECT_EQ(ParseMessage(block), c.read);
            if (c.read) {
                EXPECT_EQ(net_message.read_pos, static_cast<int>(block.size()));
                EXPECT_EQ(FX_SpawnCount(130), type == 130 ? 2 : 1);
            }
            RunFrames(40);
        }
    }
    fxe.Clear();
}

TEST_F(FxOwners, AMeteorBarrierWithoutItsCasterIsDroppedWithADeveloperMessage)
{
    Cvar_Set("developer", "1");
    nvtest::Capture cap;
    ASSERT_TRUE(ParseMessage(nvtest::Block({Effect(FX_METEOR_BARRIER, 0, 0)})));
    EXPECT_EQ(clientEnts, nullptr) << "nothing is made";
    EXPECT_EQ(FX_SpawnCount(FX_METEOR_BARRIER), 0);
    EXPECT_NE(cap.Text().find("FXMeteorBarrier: effect 19 needs an owner"), std::string::npos) << cap.Text();
}
