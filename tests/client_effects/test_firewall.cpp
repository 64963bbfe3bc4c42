// The fire wall's wave by its side and speed options, its flames, worms and
// one stop burst; the blast's fan; burning hands by option and end.
#include "qcommon/references.h"
#include "support/fx_fixture.h"

#include <cmath>

using FxFireWall = nvtest::FxTest;

namespace {

using nvtest::CountOfType;

}  // namespace

// The yaw is sent as a 16-bit fraction of a full turn: 16384 / 65536 of 360 degrees is 90, so
// forward is +y and right is +x. Each case drives update directly, so time moves only where the
// test changes cl.time.
TEST_F(FxFireWall, TheWaveMovesByItsOptionsAndStopsWithOneBurst)
{
    struct {
        const char *what;
        int         flags;
        float       forward, right;  // speed along the yaw (90 degrees: +y) and to its right
    } cases[] = {
        {"centre", 0, 320, 0},
        {"fast", FXF_OPTION3, 450, 0},
        {"left", FXF_OPTION1, 320, -20},
        {"right", FXF_OPTION2, 320, 20},
        {"both sides: left wins", FXF_OPTION1 | FXF_OPTION2, 320, -20},
    };
    clentity_s &owner = cl_entities[7];
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        RemoveEffectList(&owner.effects);
        // The previous case left EF_STOPPED set; without this reset the new wave would stop in its
        // first update and make no flames.
        owner.current.effect_flags = 0;
        const vec3_t at = {0, 0, 0};
        PF_WriteEffect(nullptr, FX_FIRE_WAVE, FXF_AT_OWNER | c.flags, at, "ss", 16384, 0);
        ASSERT_TRUE(ParseBuffer(&owner, nvtest::TakeWorldEffects(), 1));
        client_entity_s *wave = owner.effects;
        ASSERT_NE(wave, nullptr);
        EXPECT_NEAR(wave->velocity[1], c.forward, 1e-2f);
        // The right of a wall facing +y is +x.
        EXPECT_NEAR(wave->velocity[0], c.right, 1e-2f);

        ASSERT_EQ(wave->update(wave, &owner), 1);
        int flames = 0;
        // Flames are picked out by CEF_PULSE_ALPHA, because an update may add other entities to
        // the same list.
        for (client_entity_s *e = clientEnts; e; e = e->next)
            flames += (e->flags & CEF_PULSE_ALPHA) != 0;
        EXPECT_EQ(flames, 8);

        // The wave's earlier flames are removed first, so that the four entities counted next can
        // only come from the stop burst.
        RemoveEffectList(&clientEnts);
        owner.current.effect_flags = EF_STOPPED;
        ASSERT_EQ(wave->update(wave, &owner), 1);
        EXPECT_EQ(CountOfType(clientEnts, FX_FIRE_WAVE), 4) << "the stop burst";
        EXPECT_FLOAT_EQ(VectorLength(wave->velocity), 0);
        // Read after the stopping update, so the next update has to show the whole drop of 20.
        const float light = wave->dlight->intensity;
        ASSERT_EQ(wave->update(wave, &owner), 1);
        EXPECT_EQ(CountOfType(clientEnts, FX_FIRE_WAVE), 4) << "made once";
        EXPECT_FLOAT_EQ(wave->dlight->intensity, light - 20);
        // A little over a second after the stop, update returns 0, which asks for removal. Because
        // it was called directly, nothing is freed here, and the clock is put back for the next
        // case.
        cl.time += 1001;
        EXPECT_EQ(wave->update(wave, &owner), 0);
        cl.time -= 1001;
    }
}

TEST_F(FxFireWall, AThrownWormFliesThenBurstsWhereItLands)
{
    const vec3_t at = {0, 0, 0}, along = {1, 0, 0};
    PF_WriteEffect(nullptr, FX_FIRE_WAVE_WORM, 0, at, "t", along);
    ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
    client_entity_s *worm = nullptr;
    // Only the worm is expected to carry a light, which tells it apart from whatever else its
    // launch adds.
    for (client_entity_s *e = clientEnts; e; e = e->next)
        if (e->dlight)
            worm = e;
    ASSERT_NE(worm, nullptr);
    EXPECT_NEAR(worm->velocity[2], 500, 1e-3f);
    EXPECT_NEAR(worm->velocity[0], 320, 1e-2f);
    const int before = CountEffects(clientEnts);
    // 1100 ms are enough for the worm to come down, so this update makes the burst. The burst goes
    // to the head of clientEnts, and that is why it is read from there.
    cl.time += 1100;
    worm->update(worm, nullptr);
    client_entity_s *burst = clientEnts;
    int              parts = 0;
    for (client_particle_s *p = burst->particles; p; p = p->next)
        parts++;
    EXPECT_EQ(CountEffects(clientEnts), before + 1);
    EXPECT_EQ(parts, 8 * 2 + 4) << "a ring and four more";
    cl.time += 300;
    worm->update(worm, nullptr);
    // The worm ends by switching its update to RemoveSelfAI, so the actual removal is left to a
    // later think.
    EXPECT_EQ(worm->update, RemoveSelfAI);
}

TEST_F(FxFireWall, TheBlastFansItsFlamesWithLightsAtBothEnds)
{
    clentity_s  &owner = cl_entities[8];
    const vec3_t at = {0, 0, 0};
    PF_WriteEffect(nullptr, FX_FIRE_BURST, FXF_AT_OWNER, at, "ss", 0, 0);
    ASSERT_TRUE(ParseBuffer(&owner, nvtest::TakeWorldEffects(), 1));
    client_entity_s *blast = owner.effects;
    ASSERT_NE(blast, nullptr);
    // Both angles are 0, so the blast flies along +x with its whole speed of 480.
    EXPECT_NEAR(blast->velocity[0], 480, 1e-2f);
    ASSERT_EQ(CountOfType(clientEnts, FX_FIRE_BURST), 1) << "the launch flash";
    int flash_parts = 0;
    for (client_particle_s *p = clientEnts->particles; p; p = p->next)
        flash_parts++;
    EXPECT_EQ(flash_parts, 25);

    RemoveEffectList(&clientEnts);
    ASSERT_EQ(blast->update(blast, &owner), 1);
    // The fan's size depends on the detail level, so the expected number comes from the same
    // GetScaledCount and not from a fixed value; four more are added at every detail.
    const int n = GetScaledCount(8) + 4;
    EXPECT_EQ(CountOfType(clientEnts, FX_FIRE_BURST), n);
    int lights = 0;
    for (client_entity_s *e = clientEnts; e; e = e->next)
        lights += e->dlight != nullptr;
    EXPECT_EQ(lights, 2);
    RemoveEffectList(&owner.effects);
}

TEST_F(FxFireWall, HandsBurnByOptionUntilTheirEndOrTheOwnersBit)
{
    // Duration is in tenths of a second: 5 is 500 ms, so 400 ms is before the end and 600 ms after
    // it. A duration of 0 means no timed end; then EF_HANDS_BURN alone keeps the hands burning,
    // even after a minute.
    struct {
        const char *what;
        int         flags, duration, hands;
        unsigned    bit;
        int         after_ms;
        bool        ends;
    } cases[] = {
        {"left hand, timed", 0, 5, 1, 0, 400, false},
        {"left hand, timed out", 0, 5, 1, 0, 600, true},
        {"both hands", FXF_OPTION1, 5, 2, 0, 100, false},
        {"no end while the bit holds", 0, 0, 1, EF_HANDS_BURN, 60000, false},
        {"no end: the bit cleared", 0, 0, 1, 0, 100, true},
    };
    clentity_s         &owner = cl_entities[1];
    LERPedReferences_s *refs = LERPedReferences_new(0);
    owner.reference_info = refs;
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        RemoveEffectList(&owner.effects);
        owner.current.effect_flags = c.bit;
        const vec3_t at = {0, 0, 0};
        PF_WriteEffect(nullptr, FX_FIRE_HANDS, c.flags, at, "b", c.duration);
        ASSERT_TRUE(ParseBuffer(&owner, nvtest::TakeWorldEffects(), 1));
        EXPECT_EQ(CountOfType(owner.effects, FX_FIRE_HANDS), c.hands);
        client_entity_s *hand = owner.effects;
        cl.time += c.after_ms;
        // last_update is in seconds while cl.time is in milliseconds. It is moved along with the
        // clock so that the reference points carry the current time when the hand is updated.
        refs->last_update = float(cl.time) * 0.001f;
        // An ended hand still returns 1: it signals its end by changing update to RemoveSelfAI,
        // and it emits no flame in that same update.
        ASSERT_EQ(hand->update(hand, &owner), 1);
        EXPECT_EQ(hand->update == RemoveSelfAI, c.ends);
        EXPECT_EQ(hand->particles != nullptr, !c.ends) << "a flame an update while it burns";
        cl.time -= c.after_ms;
    }
    // The effects go before the references they follow, and the owner's pointer is cleared before
    // they are deleted, because cl_entities outlives this test.
    RemoveEffectList(&owner.effects);
    owner.reference_info = nullptr;
    LERPedReferences_delete(refs);
}
