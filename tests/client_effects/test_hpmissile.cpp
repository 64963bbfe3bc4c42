// The high priestess's spell effect and her staff through the stream: each
// sub-type makes its entities on its owner or free, with its lights, and
// lives as long as it should; bytes without a recipe are reported and the
// stream stays in step; a lightning bolt ends on its target whatever its
// bends; the teleport columns grow and fade by their count of updates; the
// staff puffs light at its bearer's reference point and ends with it.
#include "qcommon/references.h"
#include "support/fx_fixture.h"
#include "support/fx_world.h"

#include <cmath>

using FxHPMissile = nvtest::FxFullDetailTest;

namespace {

int  flashes, shakes;
void RecordFlash(int) { flashes++; }
void RecordShake(float, float, float, int) { shakes++; }

// Writes one effect and takes its bytes back out, so that a caller can hand them to an owner or
// join several into one message. The vector goes before the sub-type byte; for lightning it is the
// target point.
std::vector<byte> Written(int flags, const vec3_t at, const vec3_t v, int sub)
{
    PF_WriteEffect(nullptr, FX_HP_MISSILE, flags, at, "vb", v, sub);
    return nvtest::TakeWorldEffects();
}

int Lights(const client_entity_s *list)
{
    int n = 0;
    for (; list; list = list->next)
        n += list->dlight != nullptr;
    return n;
}

// Every entity that is drawn has a picture in the demo data; the unseen
// ones are the holders and the bug missile's body.
int Unseen(const client_entity_s *list)
{
    int n = 0;
    for (; list; list = list->next)
        if (!(list->flags & CEF_NO_DRAW)) {
            // The picture can be lacking at two levels: no model slot at all, which also fails at
            // once, or a slot that holds null. The slot is tested first so that a null one is
            // never read through.
            EXPECT_NE(list->r.model, nullptr);
            n += !list->r.model || !*list->r.model;
        }
    return n;
}

// Runs the client in steps of 20 ms, each with a view pass and then an update. The clock moves
// before both, and a time that is not a multiple of 20 is rounded up to the next step.
void RunFrames(int ms)
{
    for (int t = 0; t < ms; t += 20) {
        cl.time += 20;
        nvtest::BeginView();
        fxe.AddEffects(false);
        fxe.UpdateEffects();
    }
}

}  // namespace

TEST_F(FxHPMissile, EachSubTypeMakesItsEntitiesAndLightsAndLivesItsTime)
{
    RegisterClientEffects();
    clentity_s &owner = cl_entities[12];
    // The real screen effects are swapped for the counters while the cases run and put back at the
    // end.
    const auto  saved_flash = fxi.Activate_Screen_Flash;
    const auto  saved_shake = fxi.Activate_Screen_Shake;
    fxi.Activate_Screen_Flash = RecordFlash;
    fxi.Activate_Screen_Shake = RecordShake;
    // Counts with a low and a high bound belong to sub-types that vary from one spawn to the next.
    // Lightning, for example, makes two or three bolts of three to six segments, so 2 * 3 = 6 to 3
    // * 6 = 18 pieces. Rows that leave out flashes and shakes expect zero of both.
    struct Case {
        const char *what;
        int         sub;
        bool        owned;             // sent on the owner
        int         on_owner;          // on the owner's list at once
        int         free_lo, free_hi;  // on the free list at once
        int         lights;
        int         unseen;        // drawn entities with no picture
        int         free_gone_by;  // ms until every free piece has gone (0: they outlive 10 s or none)
        int         flashes, shakes;
    } cases[] = {
        {"homing missile", FX_HP_HOMING, true, 1, 2, 2, 1, 0, 2100},
        {"thin homing missile", FX_HP_HOMING_THIN, true, 1, 2, 2, 1, 0, 2100},
        {"bug missile", FX_HP_BUGS, true, 2, 1, 1, 1, 1, 200},
        {"light rays", FX_HP_RAYS, false, 0, 5, 8, 0, 0, 2100},
        {"lightning", FX_HP_LIGHTNING, false, 0, 6, 18, 0, 0, 2100},
        {"missile burst", FX_HP_MISSILE_EXPLODE, true, 0, 7, 9, 0, 0, 2100},
        {"zap burst", FX_HP_ZAP_EXPLODE, true, 0, 7, 9, 0, 0, 2100},
        {"bug burst", FX_HP_BUG_EXPLODE, true, 0, 13, 17, 0, 0, 2100},
        {"halo fountain", FX_HP_HALOS, false, 0, 1, 1, 1, 0, 5100},
        {"second halo fountain", FX_HP_HALOS2, false, 0, 1, 1, 1, 0, 5100},
        {"glow fountain", FX_HP_GLOWS, false, 0, 1, 1, 1, 0, 3100},
        {"great flare", FX_HP_FLARE, false, 0, 2, 2, 1, 0, 6000, 1, 1},
        {"nothing", 14, false, 0, 0, 0, 0, 0, 0},
        {"teleport out", FX_HP_TELEPORT_OUT, false, 0, 1, 1, 1, 0, 4000, 1},
        {"teleport in", FX_HP_TELEPORT_IN, false, 0, 1, 1, 1, 0, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        // The list has to be emptied before the owner is overwritten below, because the overwrite
        // drops the only pointer to it here. The wipe also clears the flag and the origin, which
        // is why they are set again for each case.
        RemoveEffectList(&owner.effects);
        owner = clentity_s{};
        owner.current.effect_flags |= EF_OWNED_EFFECTS;
        VectorSet(owner.current.origin, 100, 0, 0);
        VectorCopy(owner.current.origin, owner.lerp_origin);
        flashes = shakes = 0;
        const vec3_t at = {100, 0, 0}, v = {0, 0, 1};
        FX_ResetSpawnCounts();
        // An owned sub-type is parsed as the owner's own effect and the others as part of a world
        // message without an owner. The owner stands at the same point as the effect, so both
        // kinds happen in the same place.
        if (c.owned)
            ASSERT_TRUE(ParseBuffer(&owner, Written(FXF_AT_OWNER, at, v, c.sub), 1));
        else
            ASSERT_TRUE(ParseMessage(nvtest::Block({Written(0, at, v, c.sub)})));
        EXPECT_EQ(FX_SpawnCount(FX_HP_MISSILE), 1);
        EXPECT_EQ(CountEffects(owner.effects), c.on_owner);
        EXPECT_GE(CountEffects(clientEnts), c.free_lo);
        EXPECT_LE(CountEffects(clientEnts), c.free_hi);
        EXPECT_EQ(Lights(owner.effects) + Lights(clientEnts), c.lights);
        EXPECT_EQ(Unseen(owner.effects) + Unseen(clientEnts), c.unseen);
        // Shakes are checked before any frame has run, so a shake has to come with the spawn.
        // Flashes are checked only after the frames, because the teleport out column flashes in a
        // later update.
        EXPECT_EQ(shakes, c.shakes);
        // Remembers which pieces were on the owner at the start, so that later additions to its
        // list are not mistaken for them.
        std::vector<client_entity_s *> first;
        for (client_entity_s *e = owner.effects; e; e = e->next)
            first.push_back(e);

        // The free list is expected to empty only when nothing sits on the owner; a living missile
        // keeps adding trail pieces to it.
        if (c.free_gone_by) {
            RunFrames(c.free_gone_by);
            if (!c.on_owner) {
                EXPECT_EQ(CountEffects(clientEnts), 0) << "every free piece ends by itself";
            }
        }
        EXPECT_EQ(flashes, c.flashes);
        if (c.on_owner) {
            // Ten seconds more. The remembered pointers are only compared with the live list and
            // not read through, so a piece that had ended would simply not be counted.
            RunFrames(10000);
            int kept = 0;
            for (client_entity_s *e : first)
                for (client_entity_s *o = owner.effects; o; o = o->next)
                    kept += o == e;
            EXPECT_EQ(kept, c.on_owner) << "owned pieces end only with their owner";
            EXPECT_GT(CountEffects(clientEnts), 0) << "their trail keeps coming";
        }
    }
    // The screen effects and the entity table outlive this function, so both are put back in order
    // for whatever runs next.
    fxi.Activate_Screen_Flash = saved_flash;
    fxi.Activate_Screen_Shake = saved_shake;
    RemoveEffectList(&owner.effects);
}

TEST_F(FxHPMissile, BytesWithoutARecipeOrAMissingOwnerMakeNothingAndTheStreamStaysInStep)
{
    Cvar_Set("developer", "1");
    const vec3_t at = {0, 0, 0}, v = {0, 0, 1};
    // The text only has to appear somewhere in the output. The first row checks the whole message
    // for an unknown sub-type, and the next ones just the number in it.
    struct Case {
        const char *what;
        int         sub;
        const char *said;
    } cases[] = {
        {"8", 8, "ERROR FXHPMissile: No available effect processor! (EFFECT ID 8)"},
        {"9", 9, "(EFFECT ID 9)"},
        {"one past the table", 17, "(EFFECT ID 17)"},
        {"the last byte", 255, "(EFFECT ID 255)"},
        {"homing missile without its missile", FX_HP_HOMING, "needs an owner"},
        {"bug missile without its swarm", FX_HP_BUGS, "needs an owner"},
        {"burst without its missile", FX_HP_MISSILE_EXPLODE, "needs an owner"},
        {"bug burst without its swarm", FX_HP_BUG_EXPLODE, "needs an owner"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        nvtest::Capture cap;
        // A good teleport column follows each bad effect in the same message. If the bad one
        // consumed too few or too many bytes, the column would be misread, so two spawns and one
        // entity show that the stream is still in step.
        ASSERT_TRUE(ParseMessage(nvtest::Block({Written(0, at, v, c.sub), Written(0, at, v, FX_HP_TELEPORT_IN)})));
        EXPECT_EQ(FX_SpawnCount(FX_HP_MISSILE), 2) << "both read";
        EXPECT_EQ(CountEffects(clientEnts), 1) << "only the column";
        EXPECT_NE(cap.Text().find(c.said), std::string::npos) << cap.Text();
        // Puts the count back so that the two spawns expected in the next case are its own.
        FX_ResetSpawnCounts();
    }
}

TEST_F(FxHPMissile, ALightningBoltEndsOnItsTargetWhateverItsBends)
{
    const vec3_t hand = {0, 0, 0};
    const vec3_t targets[] = {{300, 0, 0}, {0, 250, 120}, {-40, -40, -400}};
    // The number of bolts and their bends vary, so each of the three targets gets ten tries.
    for (int round = 0; round < 30; round++) {
        const float *target = targets[round % 3];
        fxe.Clear();
        ASSERT_TRUE(ParseMessage(nvtest::Block({Written(0, hand, target, FX_HP_LIGHTNING)})));
        // Each bolt starts at the hand; its last segment ends at the target.
        int starts = 0, ends = 0, segments = 0;
        // The segments are separate entities with no link to their bolt. Bolts are therefore
        // counted by the segments that start at the hand, and their ends by the segments that
        // finish on the target: x and y must match closely, while z may be off by up to 4.
        for (client_entity_s *e = clientEnts; e; e = e->next) {
            segments++;
            ASSERT_EQ(e->r.root_joint, SPRITE_LINE);
            starts += Distance(e->r.prev_origin, hand) < 1e-3f;
            const vec3_t end = {e->r.end_x, e->r.prev_weight, e->r.end_z};
            if (std::fabs(end[0] - target[0]) < 1e-3f && std::fabs(end[1] - target[1]) < 1e-3f &&
                std::fabs(end[2] - target[2]) <= 4.001f)
                ends++;
            EXPECT_GE(e->d_alpha, -7);
            EXPECT_LE(e->d_alpha, -4);
        }
        EXPECT_GE(starts, 2);
        EXPECT_LE(starts, 3);
        EXPECT_EQ(ends, starts) << "one end on the target a bolt";
        // Three to six segments a bolt: two bolts give 6 to 12 and three give 9 to 18.
        EXPECT_GE(segments, 3 * starts);
        EXPECT_LE(segments, 6 * starts);
    }
}

TEST_F(FxHPMissile, TheTeleportColumnsGrowFlashAndFadeByTheirUpdates)
{
    const auto saved_flash = fxi.Activate_Screen_Flash;
    fxi.Activate_Screen_Flash = RecordFlash;
    flashes = 0;
    const vec3_t at = {0, 0, 100}, none = {0, 0, 0};
    ASSERT_TRUE(ParseMessage(nvtest::Block({Written(0, at, none, FX_HP_TELEPORT_OUT)})));
    client_entity_s *column = clientEnts;
    ASSERT_NE(column, nullptr);
    // The lambda captures the pointer by reference, so after the column is replaced further down
    // it measures the new one.
    auto tall = [&] { return column->r.end_z - column->r.prev_origin[2]; };
    EXPECT_FLOAT_EQ(tall(), 160);
    // The update is called directly with the clock standing still, so the stages can only depend
    // on the number of calls. It returns 1 while the column is to be kept and 0 when it is to end.
    for (int update = 1; update <= 18; update++) {
        ASSERT_EQ(column->update(column, nullptr), 1);
        EXPECT_EQ(flashes, 0);
    }
    // Each update adds 32 to the height: 160 + 18 * 32 = 736. The scale has gone from 1 to 28 in
    // the same calls.
    EXPECT_FLOAT_EQ(tall(), 736);
    EXPECT_FLOAT_EQ(column->r.scale, 1 + 18 * 1.5f);
    EXPECT_GT(nvtest::OwnParticles(column), 0) << "dust rose";
    // The nineteenth update is the turning point: it adds the last checked 32 of height, flashes
    // the screen and starts the fade.
    ASSERT_EQ(column->update(column, nullptr), 1);
    EXPECT_FLOAT_EQ(tall(), 768);
    EXPECT_EQ(flashes, 1);
    EXPECT_FLOAT_EQ(column->d_alpha, -1.0f);
    ASSERT_EQ(column->update(column, nullptr), 1);
    EXPECT_EQ(flashes, 1) << "it flashes once";
    // The two updates since the flash have widened the column by 32 together, from 28 to 60.
    EXPECT_FLOAT_EQ(column->r.scale, 1 + 18 * 1.5f + 32);
    fxi.Activate_Screen_Flash = saved_flash;

    fxe.Clear();
    ASSERT_TRUE(ParseMessage(nvtest::Block({Written(0, at, none, FX_HP_TELEPORT_IN)})));
    column = clientEnts;
    ASSERT_NE(column, nullptr);
    EXPECT_FLOAT_EQ(tall(), 640);
    EXPECT_EQ(column->update(column, nullptr), 1);
    EXPECT_EQ(column->update(column, nullptr), 0) << "its scale fell from 1 to -3";
}

TEST_F(FxHPMissile, TheFlareSwellsToTwiceItsSizeFlickersThenFadesAfterFourSeconds)
{
    const auto saved_flash = fxi.Activate_Screen_Flash;
    fxi.Activate_Screen_Flash = RecordFlash;
    const vec3_t at = {0, 0, 0}, none = {0, 0, 0};
    ASSERT_TRUE(ParseMessage(nvtest::Block({Written(0, at, none, FX_HP_FLARE)})));
    fxi.Activate_Screen_Flash = saved_flash;
    client_entity_s *flare = nullptr;
    // The flare makes two entities, and only the one with the light is followed here.
    for (client_entity_s *e = clientEnts; e; e = e->next)
        if (e->dlight)
            flare = e;
    ASSERT_NE(flare, nullptr);
    // By 1200 ms the growth has stopped and the scale flickers around 2, by at most a quarter
    // either way.
    RunFrames(1200);
    EXPECT_FLOAT_EQ(flare->d_scale, 0) << "grown";
    EXPECT_GE(flare->r.scale, 1.75f);
    EXPECT_LE(flare->r.scale, 2.25f + 1e-4f);
    EXPECT_LE(flare->alpha, 0.5f + 1e-4f);
    // This brings the total to 4100 ms, just past the four seconds, so the shrinking must have
    // begun.
    RunFrames(2900);
    EXPECT_FLOAT_EQ(flare->d_scale, -2.0f) << "fading after its four seconds";
    // At 5200 ms in all, a scale of about 2 that shrinks by 2 a second from the fourth second on
    // has run out.
    RunFrames(1100);
    EXPECT_EQ(CountEffects(clientEnts), 0);
}

TEST_F(FxHPMissile, TheStaffPuffsAtItsBearersReferencePointAndEndsWithTheBearer)
{
    RegisterClientEffects();
    clentity_s &priestess = cl_entities[20];
    RemoveEffectList(&priestess.effects);
    priestess.current.effect_flags |= EF_OWNED_EFFECTS;
    priestess.flags |= CENTF_VALID;
    VectorSet(priestess.lerp_origin, 100, 50, 36);
    VectorSet(priestess.lerp_angles, 0, float(M_PI / 2), 0);  // facing +y
    // The test owns these reference points. The priestess only borrows them, so she has to let go
    // of them before they are deleted at the end.
    auto *refs = LERPedReferences_new(0);
    priestess.reference_info = refs;
    VectorSet(refs->references[1].origin, 10, 0, 60);
    // The reference time is in seconds, while the client clock counts milliseconds.
    refs->last_update = cl.time * 0.001f;

    const vec3_t at = {0, 0, 0};
    struct Case {
        const char *what;
        int         sub, bearer;
        bool        made;
    } cases[] = {
        {"the world as bearer", 0, 0, false}, {"a bearer past the table", 0, MAX_NETWORKABLE_EDICTS, false},
        {"a negative bearer", 0, -5, false},  {"another sub-type", 1, 20, false},
        {"the priestess", 0, 20, true},
    };
    // The only case that makes a staff must stay last in the table: each pass empties the list and
    // sets this pointer anew, and the rest of the test works on what the last pass left.
    client_entity_s *staff = nullptr;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RemoveEffectList(&priestess.effects);
        // The sub-type goes as a byte and the bearer as a short, which lets the negative number
        // through to be refused. The good case sends 20, the priestess's own index in the table.
        PF_WriteEffect(nullptr, FX_HP_STAFF, FXF_AT_OWNER, at, "bs", c.sub, c.bearer);
        ASSERT_TRUE(ParseBuffer(&priestess, nvtest::TakeWorldEffects(), 1));
        EXPECT_EQ(CountEffects(priestess.effects), c.made ? 1 : 0);
        staff = priestess.effects;
    }
    ASSERT_NE(staff, nullptr);
    EXPECT_TRUE(staff->flags & CEF_NO_DRAW);

    // The first view pass turns it to puffing, at once.
    RemoveEffectList(&clientEnts);
    nvtest::BeginView();
    fxe.AddEffects(false);
    ASSERT_EQ(CountEffects(clientEnts), 1);
    EXPECT_EQ(staff->ref_mask & 0x3f, 0x3f);
    client_entity_s *puff = clientEnts;
    EXPECT_EQ(puff->effect_id, FX_HP_STAFF);
    ASSERT_NE(*puff->r.model, nullptr);
    // The point turned with her: 10 ahead of her is +y.
    EXPECT_NEAR(puff->r.origin[0], 100, 1e-3f);
    // Her y of 50 plus the 10 ahead of her, which the quarter turn moved from x to y.
    EXPECT_NEAR(puff->r.origin[1], 60, 1e-3f);
    // Her height of 36 and the point's 60 make 96, and 36 is taken off again, so the puff is at
    // 60.
    EXPECT_NEAR(puff->r.origin[2], 36 + 60 - 36, 1e-3f);
    EXPECT_FLOAT_EQ(puff->alpha, 0.5f);

    // No puff while her reference points are switched off; the trail stays.
    priestess.current.render_flags |= RF_REFERENCES_OFF;
    // A return of 1 keeps the staff although no puff was added. Once the flag is cleared, the same
    // call adds the second puff, so the pause did not end the trail.
    EXPECT_EQ(staff->update(staff, &priestess), 1);
    EXPECT_EQ(CountEffects(clientEnts), 1);
    priestess.current.render_flags &= ~RF_REFERENCES_OFF;
    EXPECT_EQ(staff->update(staff, &priestess), 1);
    EXPECT_EQ(CountEffects(clientEnts), 2);

    // Her number left the game: the trail ends.
    priestess.flags &= ~CENTF_VALID;
    EXPECT_EQ(staff->update(staff, &priestess), 0);
    // The order matters: first the effects that use the reference points go, then her pointer to
    // them, and last the points themselves.
    RemoveEffectList(&priestess.effects);
    priestess.reference_info = nullptr;
    LERPedReferences_delete(refs);
}
