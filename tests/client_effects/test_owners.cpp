// Every effect id, and every kind of a dispatcher, as a server may send it
// without the owner its family follows: with no owner at all, with an owner
// number past the entity table and with an owner the client has never seen.
// The stream reads each one whole, one that needs its owner makes nothing,
// one that does not ends by itself unless it marks a place, and the view and
// update passes that follow never reach a missing owner.
#include "qcommon/fx_ids.h"
#include "support/fx_fixture.h"

#include <algorithm>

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

// The effect with the kind byte `kind` in the first byte its format has.
std::vector<byte> KindEffect(int type, int flags, int owner, int kind)
{
    nvtest::Message m;
    m.Short(type | FX_WORD_FLAGS).Byte(flags);
    if (flags & (FXF_TO_ALL | FXF_WITH_OWNER))
        m.Byte(owner);
    if (!(flags & FXF_AT_OWNER))
        m.Short(80).Short(-40).Short(16);
    std::vector<byte> bytes = m.Bytes();
    bool              kind_written = false;
    for (const char *c = clientEffectSpawners[type].format; c && *c; c++) {
        const char        letter[2] = {*c, 0};
        std::vector<byte> one = *c == 'b' && !kind_written ? std::vector<byte>{byte(kind)}
                                                           : nvtest::WriteParams(letter);
        kind_written |= *c == 'b';
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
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

// Each effect id, and each kind of a dispatcher, that needs its owner, sent
// without one: with no owner bits, or naming entity 0. It is read whole,
// the stream goes on with the effect after it, and nothing of it is made.
TEST_F(FxOwners, EveryEffectAndKindThatNeedsAnOwnerMakesNothingWithoutOne)
{
    RegisterClientEffects();
    struct Needs {
        int         type, kind;  // kind -1: the row itself
        std::string what;
    };
    std::vector<Needs> needs;
    for (const fx_spawner_row_s &row : clientEffectSpawners) {
        for (int k = 0; k < row.num_kinds; k++)
            if (row.kinds[k].owner == FX_OWNER_NEEDED)
                needs.push_back({row.id, k, std::string(row.name) + " " + row.kinds[k].name});
        if (row.owner == FX_OWNER_NEEDED)
            needs.push_back({row.id, -1, row.name});
    }
    ASSERT_GT(needs.size(), 60u) << "the table names its owned effects";
    struct Way {
        const char *what;
        int         flags, owner;
    } ways[] = {{"no owner bits", 0, 0}, {"the world as owner", FXF_WITH_OWNER, 0}};
    for (const Needs &n : needs)
        for (const Way &w : ways) {
            SCOPED_TRACE(std::to_string(n.type) + " " + n.what + ", " + w.what);
            fxe.Clear();
            FX_ResetSpawnCounts();
            const std::vector<byte> block = nvtest::Block(
                {n.kind < 0 ? Effect(n.type, w.flags, w.owner) : KindEffect(n.type, w.flags, w.owner, n.kind),
                 Effect(130, FXF_AT_OWNER, 0)});
            ASSERT_TRUE(ParseMessage(block));
            EXPECT_EQ(net_message.read_pos, static_cast<int>(block.size()));
            EXPECT_EQ(FX_SpawnCount(130), 1) << "the next effect is read in step";
            EXPECT_EQ(CountEffects(clientEnts), 0) << "nothing is made";
        }
    fxe.Clear();
}

// Every effect id and every kind, sent without an owner, is refused or ends
// by itself, but for those that mark a place for good (the world's
// emitters, which the server keeps, and a buoy path) and for a blood splat,
// which the decal ring holds until it is pushed out.
TEST_F(FxOwners, EveryEffectSentWithoutAnOwnerEndsUnlessItMarksAPlace)
{
    RegisterClientEffects();
    struct Lasting {
        int type, kind;  // kind -1: every kind
    } lasting[] = {
        {FX_BLOOD_TRAIL, -1}, {FX_BUBBLER, -1},   {FX_ANIMATE, -1},      {FX_FOUNTAIN, -1},
        {FX_DRIPPER, -1},     {FX_MIST, -1},      {FX_LENS_FLARE, -1},   {FX_HALO, -1},
        {FX_FIRE, -1},        {FX_ENV_SMOKE, -1}, {FX_TELEPORT_PAD, -1}, {FX_M_EFFECTS, FX_M_BUOY_PATH},
    };
    auto lasts = [&](int type, int kind) {
        for (const Lasting &l : lasting)
            if (l.type == type && (l.kind < 0 || l.kind == kind))
                return true;
        return false;
    };
    for (const fx_spawner_row_s &row : clientEffectSpawners) {
        if (!row.spawn)
            continue;
        for (int k = 0; k < std::max(row.num_kinds, 1); k++) {
            const int kind = row.num_kinds ? k : -1;
            if (lasts(row.id, kind))
                continue;
            SCOPED_TRACE(std::to_string(row.id) + " " + row.name + " kind " + std::to_string(kind));
            fxe.Clear();
            const std::vector<byte> block = nvtest::Block(
                {kind < 0 ? Effect(row.id, 0, 0) : KindEffect(row.id, 0, 0, kind)});
            ASSERT_TRUE(ParseMessage(block));
            EXPECT_EQ(net_message.read_pos, static_cast<int>(block.size()));
            RunFrames(1200);  // a minute
            EXPECT_EQ(CountEffects(clientEnts), 0) << "nothing of it is left";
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
