// The effects library's pools of client entities, particles and lights
// under a server that floods it: what it keeps never passes a pool's size,
// what already runs goes on untouched, a new effect is refused whole once a
// pool is nearly full, and the client is back to what it had once the
// flood's owners are gone. Every effect keeps running, and asks for no more
// than there is, while the pools are full.
#include "qcommon/fx_ids.h"
#include "support/fx_fixture.h"

#include <string>

using FxPools = nvtest::FxFullDetailTest;

namespace {

// What the lists hold, counted by walking them.
struct held_s {
    int entities = 0, particles = 0, lights = 0;
};
void Count(const client_entity_s *list, held_s &h)
{
    for (; list; list = list->next) {
        h.entities++;
        h.particles += nvtest::ParticlesOf(list);
        h.lights += list->dlight != nullptr;
    }
}
held_s Held()
{
    held_s h;
    Count(clientEnts, h);
    for (int i = 0; i < MAX_NETWORKABLE_EDICTS; i++)
        Count(cl_entities[i].effects, h);
    return h;
}

// The pools hold what the lists (and `also`) hold, and no more than their
// sizes.
void ExpectBounded(const char *when, const client_entity_s *also = nullptr)
{
    SCOPED_TRACE(when);
    held_s h = Held();
    Count(also, h);
    EXPECT_EQ(FX_PoolUsed(FX_POOL_ENTITIES), h.entities);
    EXPECT_EQ(FX_PoolUsed(FX_POOL_PARTICLES), h.particles);
    EXPECT_EQ(FX_PoolUsed(FX_POOL_LIGHTS), h.lights);
    for (int p = 0; p < NUM_FX_POOLS; p++)
        EXPECT_LE(FX_PoolUsed(fx_pool_e(p)), FX_POOL_SIZE[p]) << "pool " << p;
}

// Takes every record the pools have left, into a list of its own.
client_entity_s *FillPools()
{
    client_entity_s *filler = nullptr;
    while (client_entity_s *e = ClientEntity_new(1, CEF_NO_DRAW, vec3_origin, nullptr, 100000))
        AddEffectToList(&filler, e);
    const byte white[4] = {255, 255, 255, 255};
    while (client_particle_s *p = ClientParticle_new(PARTICLE_POINT, white, 100000))
        AddParticleToList(filler, p);
    for (client_entity_s *e = filler; e && !e->dlight; e = e->next)
        e->dlight = CE_DLight_new(white, 100, 0);
    return filler;
}

}  // namespace

// The flood: blood sprays of 255 drops each, then 600 plague-elf
// balls and 453 ssithra arrows on owners the client never sees, among an
// ambient sound and an item that were there before.
TEST_F(FxPools, AFloodOfEffectsIsHeldToThePoolsAndTheClientRecoversOnceItsOwnersAreGone)
{
    RegisterClientEffects();
    constexpr int CASTER = 300, ARCHER = 301, AMBIENT = 302, ITEM = 303;
    constexpr int OWNED = FXF_WITH_OWNER | FXF_OWNER_SHORT;
    ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::EffectBytes(FX_SOUND, OWNED | FXF_AT_OWNER, AMBIENT),
                                            nvtest::EffectBytes(FX_WEAPON_PICKUP, OWNED, ITEM, 2)})));
    client_entity_s *sound = cl_entities[AMBIENT].effects, *item = cl_entities[ITEM].effects;
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(item, nullptr);
    const held_s before = Held();
    const int    sound_start = sound->start_time, item_start = item->start_time;

    int  peak[NUM_FX_POOLS] = {};
    auto parse = [&](const std::vector<std::vector<byte>> &effects) {
        const std::vector<byte> bytes = nvtest::Block(effects);
        ASSERT_TRUE(ParseMessage(bytes));
        EXPECT_EQ(net_message.read_pos, static_cast<int>(bytes.size())) << "read whole, refused or not";
        ExpectBounded("after a block");
        for (int p = 0; p < NUM_FX_POOLS; p++)
            peak[p] = std::max(peak[p], FX_PoolUsed(fx_pool_e(p)));
    };
    auto run = [&](int ms) {
        for (int t = 0; t < ms; t += 100) {
            nvtest::RunServerFrames(100);
            ExpectBounded("after a frame");
            for (int p = 0; p < NUM_FX_POOLS; p++)
                peak[p] = std::max(peak[p], FX_PoolUsed(fx_pool_e(p)));
        }
    };
    for (int sprays = 0; sprays < 60; sprays += 10)
        parse(std::vector<std::vector<byte>>(10, nvtest::EffectBytes(FX_BLOOD, 0, 0, 255)));
    run(2000);
    // Blocks that fit a message, one after the other with no frame between.
    for (int balls = 0, arrows = 0; balls < 600 || arrows < 453;) {
        std::vector<std::vector<byte>> block;
        for (int k = 0; k < 30 && balls < 600; k++, balls++)
            block.push_back(nvtest::EffectBytes(FX_PE_SPELL, OWNED, CASTER, FX_PE_BALL));
        for (int k = 0; k < 25 && arrows < 453; k++, arrows++)
            block.push_back(nvtest::EffectBytes(FX_SSITHRA_ARROW, OWNED, ARCHER, FX_SA_ARROW));
        parse(block);
    }
    run(FX_OWNER_GONE_MS - 500);
    for (int p = 0; p < NUM_FX_POOLS; p++)
        EXPECT_GT(peak[p], FX_POOL_SIZE[p] - FX_POOL_SIZE[p] / FX_POOL_RESERVE) << "pool " << p << " was filled";

    EXPECT_EQ(cl_entities[AMBIENT].effects, sound) << "what ran before is untouched";
    EXPECT_EQ(sound->next, nullptr);
    EXPECT_EQ(sound->effect_id, FX_SOUND);
    EXPECT_EQ(sound->start_time, sound_start);
    EXPECT_EQ(cl_entities[ITEM].effects, item);
    EXPECT_EQ(item->effect_id, FX_WEAPON_PICKUP);
    EXPECT_EQ(item->start_time, item_start);

    run(3500);
    const held_s after = Held();
    EXPECT_EQ(after.entities, before.entities) << "back to what there was";
    EXPECT_EQ(after.particles, before.particles);
    EXPECT_EQ(after.lights, before.lights);

    ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::EffectBytes(FX_PE_SPELL, 0, 0, FX_PE_BURST)})));
    EXPECT_GT(CountEffects(clientEnts), 0) << "new effects are taken again";
    fxe.Clear();
}

// Just past the pools' share, a new effect is read whole and refused with
// one developer line for the block, a removal still goes through, and with
// room given back the next effect is made.
TEST_F(FxPools, ANearlyFullPoolRefusesNewEffectsWholeButNotARemoval)
{
    RegisterClientEffects();
    Cvar_Set("developer", "1");
    constexpr int OWNER = 40;
    ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::EffectBytes(FX_SOUND, FXF_WITH_OWNER | FXF_AT_OWNER, OWNER)})));
    ASSERT_NE(cl_entities[OWNER].effects, nullptr);

    client_entity_s *filler = nullptr;
    while (FX_PoolsTakeNewEffects())
        AddEffectToList(&filler, ClientEntity_new(1, CEF_NO_DRAW, vec3_origin, nullptr, 100000));
    const int used = FX_PoolUsed(FX_POOL_ENTITIES);
    EXPECT_EQ(used, FX_POOL_SIZE[FX_POOL_ENTITIES] - FX_POOL_SIZE[FX_POOL_ENTITIES] / FX_POOL_RESERVE + 1);

    nvtest::Capture cap;
    nvtest::Message remove_all;
    remove_all.Short(FX_REMOVE_EFFECTS | FX_WORD_FLAGS).Byte(FXF_WITH_OWNER | FXF_AT_OWNER).Byte(OWNER).Short(0);
    const std::vector<byte> bytes = nvtest::Block({nvtest::EffectBytes(FX_PE_SPELL, 0, 0, FX_PE_BURST),
                                                   nvtest::EffectBytes(FX_BLOOD, 0, 0, 9), remove_all.Bytes()});
    ASSERT_TRUE(ParseMessage(bytes));
    EXPECT_EQ(net_message.read_pos, static_cast<int>(bytes.size()));
    EXPECT_EQ(FX_PoolUsed(FX_POOL_ENTITIES), used - 1) << "nothing made, the sound removed";
    EXPECT_EQ(cl_entities[OWNER].effects, nullptr);
    const std::string said = cap.Text();
    const size_t      at = said.find("the effect pools are full");
    EXPECT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.find("the effect pools are full", at + 1), std::string::npos) << "once a block";

    RemoveEffectFromList(&filler, nullptr);
    RemoveEffectFromList(&filler, nullptr);
    ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::EffectBytes(FX_PE_SPELL, 0, 0, FX_PE_BURST)})));
    EXPECT_GT(FX_PoolUsed(FX_POOL_ENTITIES), used - 3) << "made again";
    RemoveEffectList(&filler);
    fxe.Clear();
}

// Every row and every kind, started on an owner in the frames (or with
// none, where it may), goes on running while all three pools are full:
// its updates and placements go without what they cannot have, nothing
// passes a pool's size, and once the room is back it runs on.
TEST_F(FxPools, EveryEffectRunsOnWhileThePoolsAreFull)
{
    RegisterClientEffects();
    constexpr int OWNER = 50;
    int           rules = 0;
    for (const fx_spawner_row_s &row : clientEffectSpawners) {
        if (!row.spawn)
            continue;
        for (int k = 0; k < std::max(row.num_kinds, 1); k++) {
            const int        kind = row.num_kinds ? k : -1;
            const fx_owner_e rule = row.num_kinds ? row.kinds[k].owner : row.owner;
            if (row.num_kinds && !row.kinds[k].spawn)
                continue;
            SCOPED_TRACE(std::to_string(row.id) + " " + row.name + " kind " + std::to_string(kind));
            rules++;
            for (bool owned : {true, false}) {
                if (!owned && FX_NeedsOwner(rule))
                    continue;
                fxe.Clear();
                cl_entities[OWNER] = clentity_s{};
                cl_entities[OWNER].current.entity_number = OWNER;
                cl_entities[OWNER].current.frame = 3;
                cl_entities[OWNER].current.effect_flags = EF_INSECT_GLOW;
                const int flags = owned ? FXF_WITH_OWNER : 0;
                ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::EffectBytes(row.id, flags, OWNER, kind)})));
                nvtest::RunServerFrames(200, OWNER);
                client_entity_s *filler = FillPools();
                nvtest::RunServerFrames(2000, OWNER);
                ExpectBounded(owned ? "full, owned" : "full, free", filler);
                RemoveEffectList(&filler);
                nvtest::RunServerFrames(500, OWNER);
                ExpectBounded(owned ? "room again, owned" : "room again, free");
            }
        }
    }
    EXPECT_GT(rules, 150);
    fxe.Clear();
}
