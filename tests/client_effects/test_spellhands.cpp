// The hand trails by hand and colour, drawn from the previous hand point to
// the current one; the spell change's colour and sparks by kind (unknown
// kinds look like kind 0) and its fading light; the blue ring's pieces.
#include "qcommon/references.h"
#include "support/fx_fixture.h"

#include <cmath>

// With the effects' models registered, as at a map's load.
class FxSpellHands : public nvtest::FxTest {
protected:
    // The base fixture has to be set up before the models can be registered. The blue ring test
    // depends on this: it checks that the model slot of each piece is filled.
    void SetUp() override
    {
        FxTest::SetUp();
        RegisterClientEffects();
    }
};

// A trail needs two hand points. The first update only remembers one, and the second draws
// particles from there to the new one. The rows check which option picks which sprite; option 3
// wins when 2 is set as well.
TEST_F(FxSpellHands, TrailsFollowTheirHandsInTheirColourFromTheSecondUpdate)
{
    struct {
        const char *what;
        int         flags;
        int         hands;
        uint32_t    sprite;
    } cases[] = {
        {"right hand", 0, 1, 32},
        {"both hands", FXF_OPTION1, 2, 32},
        {"option 2", FXF_OPTION2, 1, 31},
        {"option 3", FXF_OPTION3, 1, 52},
        {"options 2 and 3", FXF_OPTION2 | FXF_OPTION3, 1, 52},
    };
    clentity_s         &owner = cl_entities[1];
    // The test owns these references and moves the hand by writing into them, so no animated
    // player model is needed.
    LERPedReferences_s *refs = LERPedReferences_new(0);
    owner.reference_info = refs;
    VectorClear(owner.lerp_angles);
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        RemoveEffectList(&owner.effects);
        owner.current.effect_flags = EF_HANDS_BURN;
        const vec3_t at = {0, 0, 0};
        PF_WriteEffect(nullptr, FX_SPELL_HANDS, FXF_AT_OWNER | c.flags, at, "b", 0);
        ASSERT_TRUE(ParseBuffer(&owner, nvtest::TakeWorldEffects(), 1));
        ASSERT_EQ(nvtest::CountOfType(owner.effects, FX_SPELL_HANDS), c.hands);
        for (client_entity_s *hand = owner.effects; hand; hand = hand->next) {
            if (c.hands == 1) {
                EXPECT_EQ(hand->ref_point, 1) << "the right hand alone";
            }
            placement_s &point = refs->references[hand->ref_point];
            VectorSet(point.origin, 0, 0, 10);
            // last_update is in seconds while cl.time is in milliseconds. Setting it to the
            // present marks the written point as current.
            refs->last_update = float(cl.time) * 0.001f;
            ASSERT_EQ(hand->update(hand, &owner), 1);
            EXPECT_EQ(hand->particles, nullptr) << "the first update has nothing to draw from";
            VectorSet(point.origin, 40, 0, 10);
            ASSERT_EQ(hand->update(hand, &owner), 1);
            // The count depends on the detail setting. If it is 4, the step is 10 and the
            // particles lie at 0, 10, 20 and 30, so the highest is 40 - 40 / 4.
            const int n = GetScaledCount(4);
            ASSERT_EQ(nvtest::ParticlesOf(hand), n);
            float lo = 1e9f, hi = -1e9f;
            for (client_particle_s *p = hand->particles; p; p = p->next) {
                EXPECT_EQ(p->type & 0x7f, c.sprite);
                EXPECT_FLOAT_EQ(p->acceleration[2], 0) << "the trail does not fall";
                lo = std::fmin(lo, p->origin[0]);
                hi = std::fmax(hi, p->origin[0]);
            }
            EXPECT_FLOAT_EQ(lo, 0) << "from the previous point";
            EXPECT_NEAR(hi, 40 - 40.0f / float(n), 1e-3f) << "one step short of the current one";
        }
        owner.current.effect_flags = 0;
        client_entity_s *hand = owner.effects;
        // The update still returns 1 after the bit clears: the hand is not dropped at once, but
        // its update is exchanged for RemoveSelfAI with a period of 500.
        ASSERT_EQ(hand->update(hand, &owner), 1);
        EXPECT_EQ(hand->update, RemoveSelfAI) << "ends once the bit clears";
        EXPECT_EQ(hand->update_period, 500);
    }
    RemoveEffectList(&owner.effects);

    // A timed trail ends at its time whatever the bit says.
    owner.current.effect_flags = EF_HANDS_BURN;
    const vec3_t at = {0, 0, 0};
    // The final byte gives the trail a time, where the rows above passed 0. With 4 it still runs
    // after 300 milliseconds and has ended by 500, although the burn bit stays set.
    PF_WriteEffect(nullptr, FX_SPELL_HANDS, FXF_AT_OWNER, at, "b", 4);
    ASSERT_TRUE(ParseBuffer(&owner, nvtest::TakeWorldEffects(), 1));
    client_entity_s *hand = owner.effects;
    cl.time += 300;
    refs->last_update = float(cl.time) * 0.001f;
    ASSERT_EQ(hand->update(hand, &owner), 1);
    EXPECT_NE(hand->update, RemoveSelfAI);
    cl.time += 200;
    ASSERT_EQ(hand->update(hand, &owner), 1);
    EXPECT_EQ(hand->update, RemoveSelfAI);
    RemoveEffectList(&owner.effects);
    // The owner lets go of the references before they are deleted, so it is not left with a
    // dangling pointer.
    owner.reference_info = nullptr;
    LERPedReferences_delete(refs);
}

// Kinds 8 and 255 lie outside the table and must match the row for kind 0. The effect has no
// owner, so it is found at the head of clientEnts.
TEST_F(FxSpellHands, ASpellChangeShinesInItsKindsColourAndFadesOverASecond)
{
    struct {
        int      kind;
        byte     r, g, b;
        uint32_t sprite;
    } cases[] = {
        {0, 255, 255, 255, 24}, {1, 255, 0, 0, 32},       {2, 128, 0, 255, 52}, {3, 0, 0, 255, 31},
        {4, 0, 255, 0, 33},     {5, 255, 128, 0, 34},     {6, 255, 0, 0, 32},   {7, 255, 255, 0, 29},
        {8, 255, 255, 255, 24}, {255, 255, 255, 255, 24},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.kind);
        fxe.Clear();
        const vec3_t at = {0, 0, 0}, right = {0, 1, 0};
        PF_WriteEffect(nullptr, FX_SPELL_CHANGE, 0, at, "db", right, c.kind);
        ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
        client_entity_s *e = clientEnts;
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->dlight, nullptr);
        EXPECT_EQ(e->dlight->color[0], c.r);
        EXPECT_EQ(e->dlight->color[1], c.g);
        EXPECT_EQ(e->dlight->color[2], c.b);
        ASSERT_EQ(nvtest::ParticlesOf(e), 12);
        for (client_particle_s *p = e->particles; p; p = p->next) {
            EXPECT_EQ(p->type & 0x7f, c.sprite);
            // The right vector is (0, 1, 0), so a y velocity of zero or less means the spark does
            // not fly to that side.
            EXPECT_LE(p->velocity[1], 0) << "away from the right side";
        }
        // At 500 milliseconds the light is halfway through its fade. The further 501 make 1001,
        // just past the second, where the update returns 0.
        cl.time += 500;
        ASSERT_EQ(e->update(e, nullptr), 1);
        EXPECT_FLOAT_EQ(e->dlight->intensity, 100);
        cl.time += 501;
        EXPECT_EQ(e->update(e, nullptr), 0);
        // Takes back the 500 and 501 added above, so each kind starts at the same clock time.
        cl.time -= 1001;
    }
}

// The number of pieces varies with the detail setting, so it is bounded at each of the four levels
// and the expected spacing is worked out from the number found.
TEST_F(FxSpellHands, TheBlueRingHasEightToTwentyEvenPiecesFlyingOutLevel)
{
    for (const char *detail : {"0", "1", "2", "3"}) {
        SCOPED_TRACE(detail);
        Cvar_Set("r_detail", detail);
        fxe.Clear();
        const vec3_t at = {0, 0, 0};
        PF_WriteEffect(nullptr, FX_BLUE_RING, 0, at, nullptr);
        ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
        const int n = CountEffects(clientEnts);
        EXPECT_GE(n, 8);
        EXPECT_LE(n, 20);
        // For 8 pieces the step is a quarter of pi, about 0.785. The starting value of 10 is
        // larger than an angle between two directions can be, so the first pair replaces it.
        float step = 2 * float(M_PI) / float(n), smallest = 10;
        for (client_entity_s *a = clientEnts; a; a = a->next) {
            EXPECT_NEAR(VectorLength(a->velocity), 450, 1e-2f);
            EXPECT_FLOAT_EQ(a->velocity[2], 0);
            EXPECT_EQ(a->r.flags, 0xc028u);
            ASSERT_NE(a->r.model, nullptr);
            EXPECT_NE(*a->r.model, nullptr);
            for (client_entity_s *b = a->next; b; b = b->next) {
                // Both speeds are 450, so dividing by their product leaves the cosine. Rounding
                // can push it slightly past 1 or -1, where acos gives no number, hence the clamp.
                const float cosine = DotProduct(a->velocity, b->velocity) / (450.0f * 450.0f);
                smallest = std::fmin(smallest, std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosine))));
            }
        }
        // The velocities are level, so they share one plane. If the closest two of n directions
        // there are a full 2 pi / n apart, the rest can only be evenly spread.
        EXPECT_NEAR(smallest, step, 1e-3f) << "evenly spaced";
    }
    // Leaves the detail at 2 and not at 3, the last value the loop set.
    Cvar_Set("r_detail", "2");
}
