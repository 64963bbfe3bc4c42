// The staff's trail by power level and blade travel, its forming and fading
// waves with their colours, the change puffs and the strike by kind, on a
// player whose reference points the test places.
#include "qcommon/references.h"
#include "support/fx_fixture.h"

#include <cmath>

namespace {

// Places the reference points of entity 1 by hand and calls the effects' update functions
// directly, so the blade's travel and the clock are exactly what a test sets. Pieces that ride the
// player are found on owner.effects, those left in the world on clientEnts.
class FxStaff : public nvtest::FxTest {
protected:
    void SetUp() override
    {
        FxTest::SetUp();
        refs = LERPedReferences_new(0);
        owner.reference_info = refs;
        Fresh();
        // The staff held out along x from the hand.
        VectorSet(refs->references[1].origin, 0, 0, 0);
        VectorSet(refs->references[4].origin, 0, 0, 0);
        VectorSet(refs->references[5].origin, 40, 0, 0);
        VectorSet(refs->references[6].origin, 0, 0, 40);
        VectorSet(refs->references[5].direction, 1, 0, 0);
        // With old and new points equal the blade is at rest. A test makes it sweep by moving an
        // old point, which stands for where the blade was before.
        for (int i = 0; i < MAX_REFPOINTS; i++)
            refs->oldReferences[i] = refs->references[i];
    }
    void TearDown() override
    {
        // The effects go while the points they read still exist; then the owner's pointer is
        // cleared, and the points are deleted last.
        RemoveEffectList(&owner.effects);
        owner.reference_info = nullptr;
        LERPedReferences_delete(refs);
        FxTest::TearDown();
    }
    // Stamps the points with the present time, in seconds. A test that moves the clock far ahead
    // has to call this again or the points would be out of date.
    void Fresh() { refs->last_update = float(cl.time) * 0.001f; }
    // Sends an effect owned by the player; false when refused.
    bool Send(int type, int flags, const char *format = nullptr, int a = 0, int b = 0)
    {
        const vec3_t at = {0, 0, 0}, up = {0, 0, 1};
        // The arguments must match the format. With "db" the direction is always straight up, a is
        // ignored and b is the byte; with "bb" both bytes are sent; with no format nothing follows
        // the position.
        if (format && format[0] == 'd')
            PF_WriteEffect(nullptr, type, flags, at, format, up, b);
        else if (format)
            PF_WriteEffect(nullptr, type, flags, at, format, a, b);
        else
            PF_WriteEffect(nullptr, type, flags, at, nullptr);
        return ParseBuffer(&owner, nvtest::TakeWorldEffects(), 1);
    }
    int Owned(int type) const
    {
        int n = 0;
        for (client_entity_s *e = owner.effects; e; e = e->next)
            n += e->effect_id == type;
        return n;
    }
    static int Free(int type)
    {
        int n = 0;
        for (client_entity_s *e = clientEnts; e; e = e->next)
            n += e->effect_id == type;
        return n;
    }
    client_entity_s *First(int type) const
    {
        for (client_entity_s *e = owner.effects; e; e = e->next)
            if (e->effect_id == type)
                return e;
        return nullptr;
    }

    clentity_s         &owner = cl_entities[1];
    LERPedReferences_s *refs = nullptr;
};

}  // namespace

TEST_F(FxStaff, TheTrailsLookAndPieceCountFollowThePowerLevelAndTheBladesTravel)
{
    struct {
        const char *what;
        int         level;
        bool        owned;  // pieces ride the player, else they stay in the world
        float       k;      // pieces per unit the blade moved
        // The flames of levels 3 and 4 aren't checked for scale, so -1 just fills the place.
        // Levels 0 and 5 lie outside the known range and must look like level 1.
        float       scale;
    } cases[] = {
        {"level 1 glows", 1, true, 0.75f, 0.175f},      {"level 0 as level 1", 0, true, 0.75f, 0.175f},
        {"level 5 as level 1", 5, true, 0.75f, 0.175f}, {"level 2 blue", 2, true, 0.5f, 0.3f},
        {"level 3 flames", 3, false, 0.5f, -1},         {"level 4 flames", 4, false, 0.5f, -1},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        RemoveEffectList(&owner.effects);
        fxe.Clear();
        ASSERT_TRUE(Send(FX_STAFF, FXF_AT_OWNER, "bb", c.level, 5));
        client_entity_s *trail = First(FX_STAFF);
        ASSERT_NE(trail, nullptr);
        // The second byte counts tenths of a second: 5 becomes 500 ms from now.
        EXPECT_EQ(trail->effect_data[0], cl.time + 500) << "the end time";

        // The blade sweeps 20 units; the hand stays.
        VectorSet(refs->oldReferences[5].origin, 40, -20, 0);
        ASSERT_EQ(trail->update(trail, &owner), 1);
        // 20 units give 15 pieces at 0.75 a unit and 10 at 0.5, before the detail scales them. One
        // more is expected on top, as the steps include both ends.
        const int n = GetScaledCount(int(20 * c.k));
        const int pieces = c.owned ? Owned(FX_SPELL_HANDS) : Free(FX_SPELL_HANDS);
        if (c.owned) {
            EXPECT_EQ(pieces, n + 1);
            client_entity_s *p = First(FX_SPELL_HANDS);
            EXPECT_FLOAT_EQ(p->r.scale, c.scale);
            EXPECT_NEAR(p->origin[0], 27, 1e-3f) << "27 out along the blade";
        } else {
            EXPECT_GE(pieces, n + 1) << "a flame a step, with steam now and then";
            EXPECT_LE(pieces, 2 * (n + 1));
        }

        // Components that cancel count as a still blade.
        RemoveEffectTypeList(&owner.effects, FX_SPELL_HANDS, &owner);
        // The tip moves from (35, 5, 0) to (40, 0, 0), a change of (5, -5, 0). It is about 7 units
        // long, but its components add up to 0 and that sum is what decides.
        VectorSet(refs->oldReferences[5].origin, 35, 5, 0);
        EXPECT_EQ(trail->update(trail, &owner), 1);
        EXPECT_EQ(Owned(FX_SPELL_HANDS), 0);

        // A jump too large for one update ends the trail.
        VectorSet(refs->oldReferences[5].origin, -200, 0, 0);
        EXPECT_EQ(trail->update(trail, &owner), 0);
        refs->oldReferences[5] = refs->references[5];
    }
}

TEST_F(FxStaff, ATrailEndsAtItsTimeOrWhenThePointsAreSwitchedOff)
{
    ASSERT_TRUE(Send(FX_STAFF, FXF_AT_OWNER, "bb", 1, 0));
    client_entity_s *trail = First(FX_STAFF);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->effect_data[0], 0) << "duration 0: no end";
    cl.time += 100000;
    // After 100 seconds the points would be stale, and the trail could end for that reason instead
    // of showing that it has no end time.
    Fresh();
    EXPECT_EQ(trail->update(trail, &owner), 1);
    EXPECT_NE(trail->update, RemoveSelfAI);
    owner.current.render_flags |= RF_REFERENCES_OFF;
    EXPECT_EQ(trail->update(trail, &owner), 0) << "points switched off";
    owner.current.render_flags &= ~RF_REFERENCES_OFF;

    RemoveEffectList(&owner.effects);
    Fresh();
    ASSERT_TRUE(Send(FX_STAFF, FXF_AT_OWNER, "bb", 1, 2));
    trail = First(FX_STAFF);
    cl.time += 300;
    // Past its end of 200 ms the trail doesn't return 0 at once: it stays, swaps its update for
    // RemoveSelfAI and waits 500 ms for that to run.
    EXPECT_EQ(trail->update(trail, &owner), 1);
    EXPECT_EQ(trail->update, RemoveSelfAI);
    EXPECT_EQ(trail->update_period, 500);
}

TEST_F(FxStaff, FormingAndFadingRunTheirWavesInTheStaffsColour)
{
    struct {
        const char *what;
        int         type, flags, waves;
        byte        r, g, b;
    } cases[] = {
        {"staff forms blue", FX_STAFF_CREATE, 0, 7, 32, 32, 255},
        {"hellstaff forms red", FX_STAFF_CREATE, FXF_OPTION1, 7, 255, 32, 32},
        {"staff fades", FX_STAFF_REMOVE, 0, 5, 32, 32, 255},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        RemoveEffectList(&owner.effects);
        ASSERT_TRUE(Send(c.type, c.flags));
        client_entity_s *former = First(c.type);
        ASSERT_NE(former, nullptr);
        // Starts at 1 because the update that returns 0 makes a wave too: seven waves are six
        // successes and that last one.
        int waves = 1;
        while (former->update(former, &owner))
            waves++;
        EXPECT_EQ(waves, c.waves);
        client_entity_s *piece = First(FX_SPELL_HANDS);
        ASSERT_NE(piece, nullptr);
        // One piece every 2 units over 40 units is 20 steps, so 21 pieces a wave with both ends:
        // 147 for the seven waves of forming and 105 for the five of fading.
        EXPECT_EQ(Owned(FX_SPELL_HANDS), c.waves * 21) << "40 units: 20 steps";
        EXPECT_EQ(piece->r.color[0], c.r);
        EXPECT_EQ(piece->r.color[1], c.g);
        EXPECT_EQ(piece->r.color[2], c.b);
        cl.time += 250;
        ASSERT_EQ(piece->update(piece, &owner), 1);
        // The division drops the remainder, so 255 becomes 127 and 32 becomes 16.
        EXPECT_EQ(piece->r.color[2], byte(c.b / 2)) << "half faded at 250 ms";
        cl.time += 260;
        EXPECT_EQ(piece->update(piece, &owner), 0) << "gone after 500 ms";
        // Takes back both steps, 250 + 260, so the points stamped in SetUp are still current for
        // the next case.
        cl.time -= 510;
    }

    // Points on top of each other give no segment: no pieces, no fault.
    RemoveEffectList(&owner.effects);
    // The staff runs between points 4 and 5, so making them equal gives it no length to divide.
    // The former goes on and returns 1, but lays nothing.
    refs->references[5] = refs->references[4];
    ASSERT_TRUE(Send(FX_STAFF_CREATE, 0));
    client_entity_s *former = First(FX_STAFF_CREATE);
    ASSERT_NE(former, nullptr);
    EXPECT_EQ(former->update(former, &owner), 1);
    EXPECT_EQ(Owned(FX_SPELL_HANDS), 0);
}

TEST_F(FxStaff, ChangePuffsSitAtTheBladeOrTheHellstaffsTip)
{
    ASSERT_TRUE(Send(FX_STAFF_CREATE_POOF, 0));
    EXPECT_EQ(Owned(FX_SPELL_HANDS), 2);
    RemoveEffectList(&owner.effects);
    ASSERT_TRUE(Send(FX_STAFF_CREATE_POOF, FXF_OPTION1));
    ASSERT_EQ(Owned(FX_SPELL_HANDS), 1);
    // The hellstaff's single puff sits at point 6, which SetUp placed 40 units up; the staff's two
    // go elsewhere on the blade.
    EXPECT_FLOAT_EQ(First(FX_SPELL_HANDS)->origin[2], 40);

    RemoveEffectList(&owner.effects);
    owner.current.render_flags |= RF_REFERENCES_OFF;
    // The message is still accepted and read through; it just makes no pieces.
    ASSERT_TRUE(Send(FX_STAFF_CREATE_POOF, 0));
    EXPECT_EQ(Owned(FX_SPELL_HANDS), 0) << "points switched off make nothing";
    owner.current.render_flags &= ~RF_REFERENCES_OFF;
}

TEST_F(FxStaff, AStrikeShowsSparksOrFlamesByKindAndNothingForOthers)
{
    struct {
        const char *what;
        int         kind, pieces;
    } cases[] = {
        {"kind 1", 1, 0},
        {"kind 2 sparks", 2, 1 + GetScaledCount(64)},
        {"kind 3 flames", 3, 1 + GetScaledCount(16) + GetScaledCount(4)},
        {"kind 4", 4, 0},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A strike leaves its pieces on the free list although it is parsed with the player as
        // owner, so that is the list to empty between kinds.
        fxe.Clear();
        ASSERT_TRUE(Send(FX_STAFF_STRIKE, 0, "db", 0, c.kind));
        EXPECT_EQ(Free(FX_STAFF_STRIKE), c.pieces);
        int lines = 0;
        for (client_entity_s *e = clientEnts; e; e = e->next)
            lines += e->r.root_joint == SPRITE_LINE;
        // Kind 2 is one other piece and up to 64 lines. Kind 3 has up to 16 lines, and the rest of
        // its count, 1 and the scaled 4, are not lines.
        EXPECT_EQ(lines, c.kind == 2 ? GetScaledCount(64) : c.kind == 3 ? GetScaledCount(16) : 0);
    }
}
