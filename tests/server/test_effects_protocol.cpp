// Effects and physics as a test client sees them on the demo map: world
// effects arrive once, persistent effects reach a late joiner within the
// byte budget, and a thrown object falls, bounces and rests in snapshots.
#include "protocol_fixture.h"
#include "qcommon/msg_effects.h"

#include <cmath>
#include <map>

namespace {

using nvtest::ProtocolTest;
using EffectsProtocol = nvtest::ProtocolTest;
using testclient::Client;

constexpr int FX_TEST_ALL = 20;
constexpr int FX_TEST_HERE = 21;
constexpr int FX_TEST_KEEP = 22;

// Counts entries and not mere presence, so an effect that arrives twice shows up as 2.
int CountOf(const Client &c, int type)
{
    int n = 0;
    for (const auto &fx : c.effects)
        n += fx.type == type;
    return n;
}

TEST_F(EffectsProtocol, WorldEffectsReachTheClientOnce)
{
    StartServer();
    Client c(2001);
    // The camera is sent in eighths of a unit, which puts it at height 64, the height of the point
    // effect written below.
    c.cmd.camera_origin[2] = 64 * 8;
    // An encoded effect carries no length, so the client needs each argument format to find where
    // the next effect begins. An effect type missing here could not be stepped over.
    c.effect_formats = {{FX_TEST_ALL, "b"}, {FX_TEST_HERE, "s"}};
    ASSERT_TRUE(Join(c)) << c.error;

    const vec3_t here = {0, 0, 64};
    // An effect at its owner carries the entity number and no position, which is why the origin
    // may be null here.
    PF_WriteEffect(EDICT_NUM(1), FX_TEST_ALL, FXF_TO_ALL | FXF_AT_OWNER, nullptr, "b", 77);
    PF_WriteEffect(nullptr, FX_TEST_HERE, 0, here, "s", 1234);
    // Several frames are run, not just one, so that an effect sent again in a later frame would
    // raise the counts checked below.
    Frames(5, {&c});
    ASSERT_TRUE(c.error.empty()) << c.error;

    ASSERT_EQ(CountOf(c, FX_TEST_ALL), 1);
    ASSERT_EQ(CountOf(c, FX_TEST_HERE), 1);
    for (const auto &fx : c.effects) {
        if (fx.type == FX_TEST_ALL) {
            // The effect for everyone arrives in the reliable part of the stream, while the one at
            // a point arrives in the unreliable part and may be lost on a real network.
            EXPECT_TRUE(fx.reliable);
            EXPECT_EQ(fx.owner, 1);
            EXPECT_EQ(fx.args, std::vector<byte>{77});
        } else if (fx.type == FX_TEST_HERE) {
            EXPECT_FALSE(fx.reliable);
            EXPECT_FLOAT_EQ(fx.origin[2], 64);
            // 1234 is 0x04D2, and shorts go out low byte first.
            EXPECT_EQ(fx.args, (std::vector<byte>{0xd2, 0x04}));
        }
    }
}

TEST_F(EffectsProtocol, ALateJoinerGetsEveryPersistentEffectInSlotOrderWithinTheBudget)
{
    StartServer();
    const vec3_t  at = {0, 0, 32};
    constexpr int kEffects = 60;
    // All effects are stored before the client exists, so it can only learn of them through the
    // catch-up sent on joining. The argument holds the slot index and lets the arrival order be
    // checked.
    for (int i = 0; i < kEffects; i++)
        ASSERT_EQ(PF_StorePersistantEffect(nullptr, FX_TEST_KEEP, 0, at, "i", i), i + 1);
    const int each = 2 + 1 + 6 + 4;  // word, flags, position, argument

    Client c(2002);
    c.effect_formats = {{FX_TEST_KEEP, "i"}};
    ASSERT_TRUE(Join(c)) << c.error;
    Frames(10, {&c});
    ASSERT_TRUE(c.error.empty()) << c.error;

    std::vector<int>   order;
    std::map<int, int> bytes_per_packet;
    for (const auto &fx : c.effects) {
        if (fx.type != FX_TEST_KEEP)
            continue;
        // Rebuilds the 32-bit argument from its four bytes, low byte first.
        order.push_back(fx.args[0] | fx.args[1] << 8 | fx.args[2] << 16 | fx.args[3] << 24);
        // Sizes are summed by packet because the budget limits what one packet carries, not the
        // whole catch-up.
        bytes_per_packet[fx.packet] += each;
        EXPECT_TRUE(fx.reliable);
    }
    ASSERT_EQ(static_cast<int>(order.size()), kEffects);
    // With exactly 60 entries, matching each to its index shows that none was lost, repeated or
    // moved.
    for (int i = 0; i < kEffects; i++)
        EXPECT_EQ(order[i], i);
    const int budget = static_cast<int>(Cvar_VariableValue("sv_pers_fx_send_cut_off"));
    // All effects together take 60 x 13 = 780 bytes. Both checks allow a packet to pass the budget
    // by one effect, since the sender may notice the limit only after writing the effect that
    // crosses it. With a budget of 400, for example, a packet could hold up to 413 bytes.
    EXPECT_GE(bytes_per_packet.size(), static_cast<size_t>(kEffects * each / (budget + each)));
    for (const auto &[packet, bytes] : bytes_per_packet)
        EXPECT_LE(bytes, budget + each) << "packet " << packet;
    EXPECT_FALSE(c.frame_numbers.empty()) << "no frame number before the first effect block";
}

// Stands in as the pot's death callback. It changes two fields the test can read afterwards, which
// shows whether the damage code called it.
void Broke(edict_s *self, edict_s *, edict_s *, int, vec3_t)
{
    self->dead_state = 2;
    self->takedamage = 0;
}

TEST_F(EffectsProtocol, AThrownObjectFallsBouncesAndRestsOnTheFloorInSnapshots)
{
    StartServer();
    Client c(2003);
    ASSERT_TRUE(Join(c)) << c.error;

    edict_s *pot = G_Spawn();
    pot->entstate.modelindex = static_cast<byte>(SV_ModelIndex("models/objects/pot/tris.fm"));
    VectorSet(pot->entstate.origin, -64, -100, 120);
    VectorSet(pot->box_min, -8, -8, -8);
    // The box reaches 8 below the origin, so a pot resting on a floor at height 0 has its origin
    // at 8, the height expected at the end.
    VectorSet(pot->box_max, 8, 8, 8);
    pot->solid = SOLID_BBOX;
    pot->clip_mask = CONTENTS_SOLID;
    pot->movetype = PHYSICSTYPE_FLY;
    pot->elasticity = 1.5f;
    pot->velocity[0] = 40;
    pot->velocity[2] = 150;
    pot->takedamage = 1;
    pot->health = 30;
    pot->die = G_CB(Broke);
    // Linking comes after the origin, box and solidity are set, because the entity is placed in
    // the world from those values.
    SV_LinkEdict(pot);
    const int n = NUM_FOR_EDICT(pot);

    std::vector<float> heights;
    for (int i = 0; i < 80; i++) {
        Frames(1, {&c});
        ASSERT_TRUE(c.error.empty()) << c.error;
        auto it = c.current->entities.find(n);
        // The pot must be in every snapshot, including those after it has come to rest.
        ASSERT_NE(it, c.current->entities.end()) << "frame " << i;
        heights.push_back(it->second.origin[2]);
    }

    int rises = 0;  // a rise after a fall is a bounce
    // The upward throw isn't counted, because a rise counts only if the step before it didn't
    // rise. Heights 30, 20, 25 give one bounce. The loop starts at 2 since it looks two samples
    // back.
    for (size_t i = 2; i < heights.size(); i++)
        rises += heights[i] > heights[i - 1] && heights[i - 1] <= heights[i - 2];
    EXPECT_GE(rises, 1) << "it never bounced";
    EXPECT_NEAR(heights.back(), 8, 1.0f);
    // Compares the last sample with the one nine frames earlier, exactly and without tolerance, so
    // even slow sliding or jitter in height fails.
    EXPECT_EQ(heights.back(), heights[heights.size() - 10]) << "still moving at the end";
    EXPECT_EQ(pot->groundentity, EDICT_NUM(0));

    // Damage and death: health drops, then the death path runs.
    T_Damage(pot, EDICT_NUM(0), EDICT_NUM(0), nullptr, nullptr, nullptr, 10, 0, DMGF_NO_KNOCKBACK, 0);
    // 30 - 10 leaves 20, which is above zero, so the death callback must not have run yet.
    EXPECT_EQ(pot->health, 20);
    EXPECT_EQ(pot->dead_state, 0);
    T_Damage(pot, EDICT_NUM(0), EDICT_NUM(0), nullptr, nullptr, nullptr, 25, 0, DMGF_NO_KNOCKBACK, 0);
    // Health isn't held at zero: 20 - 25 is kept as -5.
    EXPECT_EQ(pot->health, -5);
    EXPECT_EQ(pot->dead_state, 2);
    EXPECT_EQ(pot->takedamage, 0);
}

}  // namespace
