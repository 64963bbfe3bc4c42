// The red rain bow: the arrow's speed and colour by option and its spark
// trail; the storm's rain climbing from the impact to the ceiling, drops
// that end on the ground they fall to, splashes, the stop bit; the glow
// drawn into the bow hand until its end.
#include "qcommon/references.h"
#include "support/fx_fixture.h"
#include "support/fx_world.h"

#include <cmath>

// With the effects' models registered, as at a map's load.
class FxRedRain : public nvtest::FxTest {
protected:
    void SetUp() override
    {
        FxTest::SetUp();
        RegisterClientEffects();
    }
};

namespace {

// The storm's drops carry no effect id of their own (-1), so they are told by their line sprite.
bool IsDrop(const client_entity_s *e) { return e->effect_id == -1 && e->r.root_joint == SPRITE_LINE; }
// A splash mark is an entity that stands still with neither light nor particles, left where a drop
// will land; its update makes the splash.
bool IsSplashMark(const client_entity_s *e)
{
    return e->effect_id == -1 && (e->flags & CEF_NO_MOTION) && !e->dlight && !e->particles;
}
// Walks the client's free list alone. The storm and its puffs hang on the owner's list and are
// never counted.
int Count(bool (*what)(const client_entity_s *))
{
    int n = 0;
    for (client_entity_s *e = clientEnts; e; e = e->next)
        n += what(e);
    return n;
}

}  // namespace

TEST_F(FxRedRain, TheArrowFliesByItsOptionsInItsColourAndShedsSparks)
{
    // Option 2 takes the speed from 1000 to 750, and option 3 halves what there is: 1000 to 500,
    // or 750 to 375. Option 1 leaves the speed alone and turns the colour.
    struct {
        const char *what;
        int         flags;
        float       speed;
        byte        green;
    } cases[] = {
        {"plain", 0, 1000, 0},
        {"option 2", FXF_OPTION2, 750, 0},
        {"options 2 and 3", FXF_OPTION2 | FXF_OPTION3, 375, 0},
        {"option 3", FXF_OPTION3, 500, 0},
        {"powered", FXF_OPTION1, 1000, 255},
    };
    clentity_s &owner = cl_entities[4];
    // Set by the red cases and compared in the powered one, which therefore has to stay last in
    // the table.
    model_s   **red_spark = nullptr;
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        RemoveEffectList(&owner.effects);
        RemoveEffectList(&clientEnts);
        const vec3_t at = {0, 0, 0}, east = {1, 0, 0};
        // The game's writer makes the bytes and they are then read as the owner's own buffer, so
        // writer and reader are tested against each other.
        PF_WriteEffect(nullptr, FX_RED_RAIN_MISSILE, c.flags, at, "t", east);
        ASSERT_TRUE(ParseBuffer(&owner, nvtest::TakeWorldEffects(), 1));
        client_entity_s *arrow = owner.effects;
        ASSERT_NE(arrow, nullptr);
        EXPECT_NEAR(arrow->velocity[0], c.speed, 0.5f);
        EXPECT_TRUE(arrow->flags & FXF_FREE_MOVE) << "flies by its own velocity";
        ASSERT_NE(arrow->r.model, nullptr);
        EXPECT_NE(*arrow->r.model, nullptr) << "the arrow model is in the demo data";
        EXPECT_EQ(arrow->color[1], c.green);
        ASSERT_NE(arrow->dlight, nullptr);
        EXPECT_EQ(arrow->dlight->color[1], c.green);

        // Stands in for the frame's movement: `r.origin` is now 60 ahead, while `origin` still
        // marks where the last step ended. The update lays its sparks between the two.
        arrow->r.origin[0] += 60;
        ASSERT_EQ(arrow->update(arrow, &owner), 1);
        EXPECT_EQ(CountEffects(clientEnts), 6);
        float lo = 1e9f, hi = -1e9f;
        for (client_entity_s *s = clientEnts; s; s = s->next) {
            EXPECT_EQ(s->r.flags & 0xc020u, 0xc020u);
            lo = std::fmin(lo, s->r.origin[0]);
            hi = std::fmax(hi, s->r.origin[0]);
        }
        // The sparks are on the client's list, which was emptied at the top of the loop, so its
        // head is one of this case's.
        if (!c.green)
            red_spark = clientEnts->r.model;
        else
            EXPECT_NE(clientEnts->r.model, red_spark) << "green sparks";
        EXPECT_GT(hi - lo, 30) << "spread over the step the arrow flew";
        EXPECT_FLOAT_EQ(arrow->origin[0], 60) << "the next step starts where this one ended";
    }
    RemoveEffectList(&owner.effects);
}

TEST_F(FxRedRain, TheStormsRainClimbsFromTheImpactToTheCeilingAndStopsOnTheBit)
{
    struct {
        const char *what;
        bool        ceiling;  // 120 above the impact
        float       up;
    } cases[] = {
        {"under a ceiling", true, 120},
        {"open sky: 200 up", false, 200},
    };
    // Both cases share this owner, so its effects and flags are put back at the start of each.
    clentity_s &owner = cl_entities[9];
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so that the ceiling of the first isn't there for the open
        // sky.
        nvtest::FxWorld world;
        world.Plane(0, 0, -600, 0, 0, 1);
        if (c.ceiling)
            world.Plane(0, 0, 120, 0, 0, -1);
        RemoveEffectList(&owner.effects);
        RemoveEffectList(&clientEnts);
        // The case before ended with EF_RAIN_STOPS set, which would keep this storm from making a
        // drop.
        owner.current.effect_flags = 0;
        const vec3_t at = {0, 0, 0};
        PF_WriteEffect(nullptr, FX_RED_RAIN, 0, at, nullptr);
        ASSERT_TRUE(ParseBuffer(&owner, nvtest::TakeWorldEffects(), 1));
        client_entity_s *storm = nullptr;
        int              puffs = 0;
        // The owner's list holds both parts of the effect: the storm itself, which is not drawn
        // and makes the rain, and the visible puffs of the swirl.
        for (client_entity_s *e = owner.effects; e; e = e->next)
            if (e->flags & CEF_NO_DRAW)
                storm = e;
            else
                puffs++;
        ASSERT_NE(storm, nullptr);
        EXPECT_GE(puffs, 3) << "the swirl has at least three puffs";
        EXPECT_TRUE(storm->flags & CEF_THINK_IN_VIEW);
        EXPECT_FLOAT_EQ(storm->r.origin[2], c.up);
        // Word 7 is the rain's height measured from the storm's origin. Under the ceiling the
        // origin is at 120 and the word is -120, which puts the rain at 0, the impact.
        EXPECT_FLOAT_EQ(WordF(storm, 7), -c.up) << "the rain starts at the impact";

        // Clears whatever the spawn put on the client's list, so that the count below holds the
        // drops of the 40 updates alone.
        RemoveEffectList(&clientEnts);
        float top = WordF(storm, 7);
        // Each update climbs 8 units and stops at 0. From -120 that takes 15 updates and from -200
        // it takes 25, so 40 show both the climb and the stay at the top.
        for (int i = 0; i < 40; i++) {
            ASSERT_EQ(storm->update(storm, &owner), 1);
            EXPECT_FLOAT_EQ(WordF(storm, 7), std::fmin(top + 8, 0.0f));
            top = WordF(storm, 7);
        }
        // The updates are called by hand and no frame runs, so no drop has been removed: 40 times
        // 2 is 80.
        EXPECT_EQ(Count(IsDrop), 80) << "two drops an update";
        for (client_entity_s *e = clientEnts; e; e = e->next)
            if (IsDrop(e)) {
                // Drops start up to 8 units either side of the rain's height, so under the ceiling
                // at 120 they may start at 128.
                EXPECT_LE(e->r.origin[2], c.up + 8 + 1e-3f) << "no drop above the ceiling";
                EXPECT_FLOAT_EQ(e->velocity[2], -600);
            }

        RemoveEffectList(&clientEnts);
        owner.current.effect_flags = EF_RAIN_STOPS;
        // The bit ends the drops but not the storm: its update still returns 1, and it goes only
        // when its nine seconds are over.
        ASSERT_EQ(storm->update(storm, &owner), 1);
        EXPECT_EQ(Count(IsDrop), 0) << "no new drops once the rain stops";
        cl.time += 9000;
        EXPECT_EQ(storm->update(storm, &owner), 0) << "nine seconds";
        // The clock is shared with the other cases, so it is set back.
        cl.time -= 9000;
    }
    RemoveEffectList(&owner.effects);
}

// The drops fall at a constant 600 units a second; their life and landing
// point are measured at that speed, so each ends on the floor.
TEST_F(FxRedRain, EachDropEndsOnTheFloorItFallsToAndSplashesUnlessItLandsAtOnce)
{
    // At 600 units a second 20 ms are 12 units. Over the floor at -14 the drops start between -8
    // and 8 and fall 6 to 22 units, so those starting below about -2 land within the 20 ms. From
    // -60 the shortest fall is 52 units, well past it.
    struct {
        const char *what;
        float       floor;  // the drops start 8 units either side of 0
    } cases[] = {
        {"a long fall", -900},
        {"a short fall", -60},
        {"some land within 20 ms", -14},
    };
    clentity_s &owner = cl_entities[9];
    // Summed over all the cases; the two deeper floors add nothing to it.
    int         quick = 0;
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        nvtest::FxWorld world;
        world.Plane(0, 0, c.floor, 0, 0, 1);
        RemoveEffectList(&owner.effects);
        RemoveEffectList(&clientEnts);
        owner.current.effect_flags = 0;
        const vec3_t at = {0, 0, 0};
        PF_WriteEffect(nullptr, FX_RED_RAIN, 0, at, nullptr);
        ASSERT_TRUE(ParseBuffer(&owner, nvtest::TakeWorldEffects(), 1));
        client_entity_s *storm = nullptr;
        for (client_entity_s *e = owner.effects; e; e = e->next)
            if (e->flags & CEF_NO_DRAW)
                storm = e;
        ASSERT_NE(storm, nullptr);
        // Puts the rain at height 0 and at the top of its climb, where the updates leave it, so
        // all ten make their drops about the same height.
        storm->origin[2] = 0;
        SetWordF(storm, 7, 0);
        RemoveEffectList(&clientEnts);
        for (int i = 0; i < 10; i++)
            ASSERT_EQ(storm->update(storm, &owner), 1);

        int drops = 0, long_enough = 0;
        for (client_entity_s *e = clientEnts; e; e = e->next) {
            if (!IsDrop(e))
                continue;
            drops++;
            long_enough += e->update_period > 20;
            quick += e->update_period <= 20;
            // The drop's life in milliseconds times its speed gives the way it falls. From 0 to a
            // floor at -900 that is 1500 ms: 0 - 600 * 1500 * 0.001 = -900. The margin of 1 covers
            // a life in whole milliseconds, each worth 0.6 units.
            const float fallen = e->r.origin[2] - 600.0f * float(e->update_period) * 0.001f;
            EXPECT_NEAR(fallen, c.floor, 1.0f) << "removed where it meets the floor";
        }
        // Ten updates of two drops.
        EXPECT_EQ(drops, 20);
        EXPECT_EQ(Count(IsSplashMark), long_enough) << "a drop landing within 20 ms makes no splash";
        for (client_entity_s *e = clientEnts; e; e = e->next)
            if (IsSplashMark(e)) {
                EXPECT_NEAR(e->r.origin[2], c.floor, 1.0f) << "the splash is on the floor";
                // The update returns 0 to ask for its removal, but called by hand nothing acts on
                // that. The splash it makes goes to the head of the list being walked, so one
                // marker is tried and the loop is left.
                ASSERT_EQ(e->update(e, nullptr), 0) << "the marker goes";
                ASSERT_NE(clientEnts->particles, nullptr);
                EXPECT_EQ(nvtest::ParticlesOf(clientEnts), 4);
                // Only the low seven bits hold the sprite; any flag above them is masked off.
                EXPECT_EQ(clientEnts->particles->type & 0x7f, 32u) << "red drops splash red";
                break;
            }

        // The streak keeps 32 units either side of the drop, never above its start.
        client_entity_s *drop = clientEnts;
        // The head of the list may be the splash just made or a marker, so the first real drop is
        // looked for.
        while (drop && !IsDrop(drop))
            drop = drop->next;
        ASSERT_NE(drop, nullptr);
        // Word 7 of a drop is the height it started from, which caps the streak's upper end. At
        // the start the upper end would be at start + 32 and is held at `start`; 100 units lower
        // the ends are start - 68 and start - 132, with nothing to cap.
        const float start = WordF(drop, 7);
        drop->add_to_view(drop, nullptr);
        EXPECT_FLOAT_EQ(drop->r.prev_origin[2], start);
        EXPECT_FLOAT_EQ(drop->r.end_z, start - 32);
        drop->r.origin[2] = start - 100;
        drop->add_to_view(drop, nullptr);
        EXPECT_FLOAT_EQ(drop->r.prev_origin[2], start - 68);
        EXPECT_FLOAT_EQ(drop->r.end_z, start - 132);
    }
    EXPECT_GT(quick, 0) << "the last case has drops that land at once";
    RemoveEffectList(&owner.effects);
}

TEST_F(FxRedRain, TheGlowDrawsSparksIntoTheBowHandUntilItsEnd)
{
    // A duration of 5 still runs at 400 ms and is over at 600, as tenths of a second would have
    // it. The powered glow has no duration and runs for as long as the owner's EF_HANDS_BURN is
    // set, here past 30 seconds.
    struct {
        const char *what;
        int         flags, duration;
        unsigned    bit;
        int         after_ms;
        bool        ends;
        uint32_t    sprite;
    } cases[] = {
        {"timed", 0, 5, 0, 400, false, 32},
        {"timed out", 0, 5, 0, 600, true, 32},
        {"powered, while the bit holds", FXF_OPTION1, 0, EF_HANDS_BURN, 30000, false, 33},
        {"the bit cleared", 0, 0, 0, 100, true, 32},
    };
    clentity_s         &owner = cl_entities[1];
    LERPedReferences_s *refs = LERPedReferences_new(0);
    // The owner only borrows the points; the test made them and deletes them at its end.
    owner.reference_info = refs;
    VectorSet(refs->references[0].origin, 0, 10, 40);   // left hand
    VectorSet(refs->references[1].origin, 0, -10, 40);  // right hand
    VectorClear(owner.lerp_angles);
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        RemoveEffectList(&owner.effects);
        owner.current.effect_flags = c.bit;
        const vec3_t at = {0, 0, 0};
        PF_WriteEffect(nullptr, FX_RED_RAIN_GLOW, FXF_AT_OWNER | c.flags, at, "b", c.duration);
        ASSERT_TRUE(ParseBuffer(&owner, nvtest::TakeWorldEffects(), 1));
        client_entity_s *glow = owner.effects;
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(nvtest::CountOfType(owner.effects, FX_RED_RAIN_GLOW), 1);
        cl.time += c.after_ms;
        // The points' time is in seconds and the clock in milliseconds. They are stamped anew
        // because the clock has just jumped, by up to 30 seconds.
        refs->last_update = float(cl.time) * 0.001f;
        ASSERT_EQ(glow->update(glow, &owner), 1);
        // The end doesn't show in the return value, which is 1 either way: a glow that is over
        // swaps its update for RemoveSelfAI, which takes it away later.
        EXPECT_EQ(glow->update == RemoveSelfAI, c.ends);
        if (!c.ends) {
            ASSERT_EQ(nvtest::ParticlesOf(glow), 3);
            EXPECT_EQ(glow->particles->type & 0x7f, c.sprite);
            for (client_particle_s *p = glow->particles; p; p = p->next) {
                // Of the three sparks an update makes, those growing brighter are the ones drawn
                // in. They start faint, with an alpha of 4, on a sphere of 30 units about the
                // right hand.
                if (p->d_alpha > 0) {
                    // Drawn in: it starts about the right hand and heads for the left.
                    vec3_t from_right;
                    VectorSubtract(p->origin, refs->references[1].origin, from_right);
                    EXPECT_NEAR(VectorLength(from_right), 30, 0.01f);
                    EXPECT_EQ(p->color[3], 4);
                }
            }
        }
        cl.time -= c.after_ms;
    }
    RemoveEffectList(&owner.effects);
    // The pointer is cleared before the points are deleted, so that the entity, which outlives
    // this test, doesn't keep the address of freed memory.
    owner.reference_info = nullptr;
    LERPedReferences_delete(refs);
}
