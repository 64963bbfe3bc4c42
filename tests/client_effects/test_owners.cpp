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

// Every row and kind whose owner passes, or not.
struct Rule {
    int         type, kind;  // kind -1: the row itself
    std::string what;
    fx_owner_e  owner;
};
std::vector<Rule> Rules()
{
    std::vector<Rule> rules;
    for (const fx_spawner_row_s &row : clientEffectSpawners) {
        for (int k = 0; k < row.num_kinds; k++)
            if (row.kinds[k].spawn)
                rules.push_back({row.id, k, std::string(row.name) + " " + row.kinds[k].name, row.kinds[k].owner});
        if (row.spawn && !row.num_kinds)
            rules.push_back({row.id, -1, row.name, row.owner});
    }
    return rules;
}

std::vector<byte> RuleEffect(const Rule &r, int flags, int owner)
{
    return nvtest::EffectBytes(r.type, flags, owner, r.kind);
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
            std::vector<byte> block = nvtest::Block(
                {nvtest::EffectBytes(type, c.flags, c.owner), nvtest::EffectBytes(130, FXF_AT_OWNER, 0)});
            EXPECT_EQ(ParseMessage(block), c.read);
            if (c.read) {
                EXPECT_EQ(net_message.read_pos, static_cast<int>(block.size()));
                EXPECT_EQ(FX_SpawnCount(FX_NULL_EFFECT), type == FX_NULL_EFFECT ? 2 : 1);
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
            if (FX_NeedsOwner(row.kinds[k].owner))
                needs.push_back({row.id, k, std::string(row.name) + " " + row.kinds[k].name});
        if (FX_NeedsOwner(row.owner))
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
                {nvtest::EffectBytes(n.type, w.flags, w.owner, n.kind), nvtest::EffectBytes(130, FXF_AT_OWNER, 0)});
            ASSERT_TRUE(ParseMessage(block));
            EXPECT_EQ(net_message.read_pos, static_cast<int>(block.size()));
            EXPECT_EQ(FX_SpawnCount(FX_NULL_EFFECT), 1) << "the next effect is read in step";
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
            const std::vector<byte> block = nvtest::Block({nvtest::EffectBytes(row.id, 0, 0, kind)});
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
    ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::EffectBytes(FX_METEOR_BARRIER, 0, 0)})));
    EXPECT_EQ(clientEnts, nullptr) << "nothing is made";
    EXPECT_EQ(FX_SpawnCount(FX_METEOR_BARRIER), 0);
    EXPECT_NE(cap.Text().find("FXMeteorBarrier: effect 19 needs an owner"), std::string::npos) << cap.Text();
}

// A server that names owners it never shows: arrows and spells fly on their
// numbers with nothing to end them. They go once their owners have been in
// no frame for the release time, their trails fade, and the ambient sound
// whose holder is never in a frame either keeps playing.
TEST_F(FxOwners, PassingEffectsOfOwnersNeverInAFrameGoAfterTheReleaseTime)
{
    RegisterClientEffects();
    constexpr int ARCHER = 300, CASTER = 301, AMBIENT = 302, EACH = 100;
    constexpr int OWNED = FXF_WITH_OWNER | FXF_OWNER_SHORT;
    const Rule    arrow{FX_SSITHRA_ARROW, FX_SA_ARROW, "arrow", FX_OWNER_PASSING};
    const Rule    ball{FX_PE_SPELL, FX_PE_BALL, "ball", FX_OWNER_PASSING};
    for (int i = 0; i < EACH; i += 50) {
        std::vector<std::vector<byte>> effects;
        for (int k = 0; k < 50; k++) {
            effects.push_back(RuleEffect(arrow, OWNED, ARCHER));
            effects.push_back(RuleEffect(ball, OWNED, CASTER));
        }
        ASSERT_TRUE(ParseMessage(nvtest::Block(effects)));
    }
    ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::EffectBytes(FX_SOUND, OWNED | FXF_AT_OWNER, AMBIENT)})));
    ASSERT_EQ(CountEffects(cl_entities[ARCHER].effects), EACH);
    ASSERT_EQ(CountEffects(cl_entities[CASTER].effects), EACH);

    nvtest::RunServerFrames(FX_OWNER_GONE_MS - 200);
    EXPECT_EQ(CountEffects(cl_entities[ARCHER].effects), EACH) << "kept while the owner may yet show";
    EXPECT_EQ(CountEffects(cl_entities[CASTER].effects), EACH);
    EXPECT_GT(CountEffects(clientEnts), EACH) << "their trails";

    nvtest::RunServerFrames(400);
    EXPECT_EQ(cl_entities[ARCHER].effects, nullptr);
    EXPECT_EQ(cl_entities[CASTER].effects, nullptr);
    nvtest::RunServerFrames(1100);
    EXPECT_EQ(CountEffects(clientEnts), 0) << "the trails have faded";
    EXPECT_EQ(CountEffects(cl_entities[AMBIENT].effects), 1) << "the ambient sound stays";
    fxe.Clear();
}

// An owner that drops out of the frames for a moment keeps what rides it;
// one that stays out past the release time loses it.
TEST_F(FxOwners, APassingOwnerOutOfTheFramesForAMomentKeepsItsEffects)
{
    RegisterClientEffects();
    constexpr int ARROW = 40;
    const Rule    arrow{FX_SSITHRA_ARROW, FX_SA_ARROW, "arrow", FX_OWNER_PASSING};
    struct Case {
        int  away_ms;
        bool kept;
    } cases[] = {{100, true}, {1000, true}, {FX_OWNER_GONE_MS - 100, true}, {FX_OWNER_GONE_MS + 200, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.away_ms);
        fxe.Clear();
        nvtest::RunServerFrames(300, ARROW);
        ASSERT_TRUE(ParseMessage(nvtest::Block({RuleEffect(arrow, FXF_WITH_OWNER, ARROW)})));
        nvtest::RunServerFrames(3000, ARROW);
        nvtest::RunServerFrames(c.away_ms);
        EXPECT_EQ(CountEffects(cl_entities[ARROW].effects), c.kept ? 1 : 0);
        nvtest::RunServerFrames(300, ARROW);
        EXPECT_EQ(CountEffects(cl_entities[ARROW].effects), c.kept ? 1 : 0) << "back in the frames";
    }
    fxe.Clear();
}

// Every row and kind whose owner passes, started on an owner never in a
// frame, leaves nothing on it once the release time is over and its pieces
// have faded. Every other one keeps on its owner what it keeps when the
// server's frames stand still and no owner can be gone.
TEST_F(FxOwners, EveryPassingEffectGoesWithItsOwnerAndNoOtherDoes)
{
    RegisterClientEffects();
    constexpr int NEVER_SEEN = 1000;
    int           passing = 0;
    auto          run = [this](const Rule &r, bool frames_run) {
        fxe.Clear();
        cl_entities[NEVER_SEEN] = clentity_s{};
        cl_entities[NEVER_SEEN].current.frame = 3;  // a buoy's three routes
        EXPECT_TRUE(ParseMessage(nvtest::Block({RuleEffect(r, FXF_WITH_OWNER | FXF_OWNER_SHORT, NEVER_SEEN)})));
        nvtest::RunServerFrames(FX_OWNER_GONE_MS + 1500, 0, !frames_run);
        return CountEffects(cl_entities[NEVER_SEEN].effects);
    };
    for (const Rule &r : Rules()) {
        SCOPED_TRACE(std::to_string(r.type) + " " + r.what);
        const int left = run(r, true);
        if (FX_OwnerPasses(r.owner)) {
            passing++;
            EXPECT_EQ(left, 0);
        } else {
            EXPECT_EQ(left, run(r, false));
        }
    }
    EXPECT_GT(passing, 30) << "missiles, spells and storms";
    fxe.Clear();
}

// A frame holds more entities than the view draws; the ones past them are
// in the frame all the same, and their missiles keep their effects.
TEST_F(FxOwners, AnOwnerPastTheEntitiesAFrameDrawsIsStillInIt)
{
    RegisterClientEffects();
    constexpr int ENTITIES = 130, LAST = 200 + ENTITIES - 1;
    const Rule    arrow{FX_SSITHRA_ARROW, FX_SA_ARROW, "arrow", FX_OWNER_PASSING};
    ASSERT_TRUE(ParseMessage(nvtest::Block({RuleEffect(arrow, FXF_WITH_OWNER | FXF_OWNER_SHORT, LAST)})));
    for (int t = 0; t < FX_OWNER_GONE_MS + 1000; t += 100) {
        cl.frame.servertime += 100;
        cl.frame.parse_entities = 0;
        cl.frame.num_entities = ENTITIES;
        for (int i = 0; i < ENTITIES; i++) {
            entstate_s &s = cl_parse_entities[i];
            s = entstate_s{};
            s.skeleton_type = s.root_joint = s.second_frame = -1;
            s.entity_number = short(200 + i);
            s.scale = 1;
        }
        cl.time += 100;
        nvtest::BeginView();
        fxe.AddPacketEntities(&cl.frame);
        fxe.AddEffects(false);
        fxe.UpdateEffects();
    }
    EXPECT_EQ(CountEffects(cl_entities[LAST].effects), 1);
    fxe.Clear();
}
