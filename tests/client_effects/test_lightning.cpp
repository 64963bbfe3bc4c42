// Lightning bolts by length (segments, jitter, the empty bolt), their sprite
// sets and repeats; the powered lightning's pieces, flash and shake; the
// shield's sparks orbiting their owner with their trail and fade.
#include "support/fx_fixture.h"

#include <cmath>
#include <set>

// With the effects' models registered, as at a map's load.
class FxLightning : public nvtest::FxTest {
protected:
    void SetUp() override
    {
        FxTest::SetUp();
        RegisterClientEffects();
    }
};

namespace {

// Written by the two recorders, which take the place of the screen hooks as plain functions and so
// keep their counts out here; the test zeroes the counts before it sends.
int  flashes, shakes, flash_colour;
void RecordFlash(int colour) { flashes++, flash_colour = colour; }
void RecordShake(float, float, float, int) { shakes++; }

}  // namespace

TEST_F(FxLightning, ABoltHasFiveSegmentsUpTo383UnitsThenOneEvery64)
{
    // A bolt has length / 64 segments, rounded down, but at least five: 383 / 64 gives 5 and 640 /
    // 64 gives 10. The jitter is 0.4 of a segment's length, so it peaks just before a sixth
    // segment is added: 383 / 5 = 76.6, times 0.4 is 30.64, while 640 / 10 = 64 gives 25.6.
    struct {
        float length;
        int   segments;
        float jitter;
    } cases[] = {
        {0, 5, 0}, {100, 5, 8}, {319, 5, 25.52f}, {320, 5, 25.6f}, {383, 5, 30.64f}, {640, 10, 25.6f},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.length);
        fxe.Clear();
        const vec3_t from = {0, 0, 0}, to = {c.length, 0, 0};
        PF_WriteEffect(nullptr, FX_LIGHTNING, 0, from, "vbb", to, 16, 0);
        ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
        EXPECT_EQ(CountEffects(clientEnts), 3 * c.segments) << "core, glow and spark band a segment";
        for (client_entity_s *e = clientEnts; e; e = e->next) {
            EXPECT_EQ(e->r.root_joint, SPRITE_LINE);
            EXPECT_NEAR(e->radius, c.jitter, 0.01f);
            // The empty bolt has no direction; dividing by its length would show up here as a
            // value that isn't finite.
            for (float v : {e->r.prev_origin[0], e->r.prev_origin[1], e->r.prev_origin[2], e->r.end_x, e->r.prev_weight,
                            e->r.end_z})
                EXPECT_TRUE(std::isfinite(v));
            // The bolt runs along x, so the y of a segment's start is jitter alone; the small
            // slack absorbs rounding.
            EXPECT_LE(std::fabs(e->r.prev_origin[1]), c.jitter * 1.5f + 1e-3f);
        }
    }
}

TEST_F(FxLightning, TheOptionsPickTheSpriteSetAndTheDurationRepeatsTheBolt)
{
    struct {
        const char *what;
        int         flags;
        int         set;
    } sets[] = {{"none", 0, 0},
                {"option 1", FXF_OPTION1, 1},
                {"option 2", FXF_OPTION2, 2},
                {"both", FXF_OPTION1 | FXF_OPTION2, 1}};
    // Holds the models seen for each set. The fourth case has both options and expects set 1
    // again, so it is compared with what option 1 left there: option 1 wins over option 2.
    model_s **by_set[3] = {};
    for (auto &c : sets) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        const vec3_t from = {0, 0, 0}, to = {100, 0, 0};
        PF_WriteEffect(nullptr, FX_LIGHTNING, c.flags, from, "vbb", to, 16, 0);
        ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
        std::set<model_s **> models;
        for (client_entity_s *e = clientEnts; e; e = e->next)
            if (e->r.frame == 1)
                models.insert(e->r.model);
        ASSERT_EQ(models.size(), 1u) << "every glow from one set";
        if (by_set[c.set]) {
            EXPECT_EQ(*models.begin(), by_set[c.set]);
        }
        by_set[c.set] = *models.begin();
    }
    EXPECT_NE(by_set[0], by_set[1]);
    EXPECT_NE(by_set[1], by_set[2]);

    // Both lifetimes fit 100 ms a count plus 250: 2 gives 450 and 10 gives 1250. A duration of 0
    // or 1 draws the bolt once and leaves no repeater.
    struct {
        int duration;
        int lifetime;  // of the repeater, 0 for none
    } repeats[] = {{0, 0}, {1, 0}, {2, 450}, {10, 1250}};
    for (auto &c : repeats) {
        SCOPED_TRACE(c.duration);
        fxe.Clear();
        const vec3_t from = {0, 0, 0}, to = {100, 0, 0};
        PF_WriteEffect(nullptr, FX_LIGHTNING, 0, from, "vbb", to, 16, c.duration);
        ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
        client_entity_s *repeater = nullptr;
        for (client_entity_s *e = clientEnts; e; e = e->next)
            if (e->flags & CEF_NO_DRAW)
                repeater = e;
        EXPECT_EQ(CountEffects(clientEnts), 15 + (c.lifetime ? 1 : 0));
        if (!c.lifetime) {
            EXPECT_EQ(repeater, nullptr);
            continue;
        }
        ASSERT_NE(repeater, nullptr);
        int redrawn = 0;
        // The repeater is driven by hand, so the old bolts stay in the list and can be counted.
        // For a lifetime of 450 it runs at 100, 200, 300 and 400 ms: four redraws and the first
        // bolt make 5 x 15 entities, and the repeater itself makes 76.
        for (int t = 100; t < c.lifetime; t += 100) {
            cl.time += 100;
            ASSERT_EQ(repeater->update(repeater, nullptr), 1);
            redrawn++;
        }
        EXPECT_EQ(CountEffects(clientEnts), 15 * (redrawn + 1) + 1) << "a new bolt every 100 ms";
        // One more step passes the lifetime, 500 ms against 450, and the repeater reports its end;
        // the clock is then put back for the next case.
        cl.time += 100;
        EXPECT_EQ(repeater->update(repeater, nullptr), 0);
        cl.time -= 100 * (redrawn + 1);
    }
}

TEST_F(FxLightning, PoweredLightningHasItsBeamFlaresTwelveArcsAFlashAndAShake)
{
    const auto saved_flash = fxi.Activate_Screen_Flash;
    const auto saved_shake = fxi.Activate_Screen_Shake;
    // The hooks are swapped just around the parse, which is when the flash and the shake are set
    // off, and put back before the counts are checked.
    fxi.Activate_Screen_Flash = RecordFlash;
    fxi.Activate_Screen_Shake = RecordShake;
    flashes = shakes = 0;
    const vec3_t from = {0, 0, 0}, to = {0, 0, -400};
    PF_WriteEffect(nullptr, FX_POWER_LIGHTNING, 0, from, "vb", to, 40);
    ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
    fxi.Activate_Screen_Flash = saved_flash;
    fxi.Activate_Screen_Shake = saved_shake;
    EXPECT_EQ(flashes, 1);
    EXPECT_EQ(uint32_t(flash_colour), 0x8080ffc0u);
    EXPECT_EQ(shakes, 1);

    int beams = 0, arcs = 0, flares = 0, flare_sparks = 0;
    for (client_entity_s *e = clientEnts; e; e = e->next) {
        // The flag is tested first, so a line sprite whose end moves counts as an arc and just the
        // remaining lines as beams.
        if (e->flags & CEF_END_MOVES) {
            arcs++;
            EXPECT_EQ(nvtest::ParticlesOf(e), 1);
            vec3_t mid;
            VectorSubtract(e->r.prev_origin, to, mid);
            EXPECT_NEAR(VectorLength(mid), 3.2f, 0.01f) << "starts a hundredth of its spoke from the target";
        } else if (e->r.root_joint == SPRITE_LINE) {
            beams++;
            EXPECT_FLOAT_EQ(e->radius, 400);
        } else {
            flares++;
            flare_sparks += nvtest::ParticlesOf(e);
        }
    }
    EXPECT_EQ(beams, 2);
    EXPECT_EQ(arcs, 12);
    EXPECT_EQ(flares, 2);
    EXPECT_EQ(flare_sparks, 8 + 12);
}

TEST_F(FxLightning, ShieldSparksOrbitTheirOwnerTrailAndFadeAt23Seconds)
{
    clentity_s &owner = cl_entities[2];
    // Away from the effect's own position at zero, so the distance checks prove that the sparks
    // circle the owner.
    VectorSet(owner.lerp_origin, 100, 50, 20);
    RemoveEffectList(&owner.effects);
    const vec3_t at = {0, 0, 0};
    PF_WriteEffect(nullptr, FX_LIGHTNING_SHIELD, FXF_AT_OWNER, at, nullptr);
    ASSERT_TRUE(ParseBuffer(&owner, nvtest::TakeWorldEffects(), 1));
    const int n = GetScaledCount(16);
    ASSERT_EQ(nvtest::CountOfType(owner.effects, FX_LIGHTNING_SHIELD), n);
    for (client_entity_s *s = owner.effects; s; s = s->next) {
        EXPECT_GE(std::fabs(s->velocity2[PITCH]), 180);
        EXPECT_GE(std::fabs(s->velocity2[YAW]), 180);
        EXPECT_FLOAT_EQ(Distance(s->r.origin, owner.lerp_origin), 32);
        ASSERT_NE(s->r.model, nullptr);
        EXPECT_NE(*s->r.model, nullptr);
    }

    // Ten placements 100 ms apart: each a step round the orbit and a trail particle.
    client_entity_s *spark = owner.effects;
    // Only add_to_view is called here: it both moves the spark and lays its trail, so ten calls
    // must leave ten particles.
    for (int i = 0; i < 10; i++) {
        cl.time += 100;
        const vec3_t before = {spark->r.origin[0], spark->r.origin[1], spark->r.origin[2]};
        spark->add_to_view(spark, &owner);
        EXPECT_NEAR(Distance(spark->r.origin, owner.lerp_origin), 32, 1e-3f);
        EXPECT_GT(Distance(spark->r.origin, before), 0.1f) << "it moved round";
    }
    int made = 0, points = 0;
    for (client_particle_s *p = spark->particles; p; p = p->next) {
        made++;
        points += p->type == PARTICLE_POINT;
    }
    EXPECT_EQ(made, 10);
    EXPECT_EQ(points, FX_RefSoft() ? 5 : 0) << "every other one a point at the software renderer";

    // With the loop's one second the spark is now 24 seconds old. This update starts the fade
    // rather than ending the spark: it returns 1 and hands over to RemoveSelfAI with a period of
    // 1000 ms.
    cl.time += 23000;
    ASSERT_EQ(spark->update(spark, &owner), 1);
    EXPECT_FLOAT_EQ(spark->d_alpha, -1.2f);
    EXPECT_EQ(spark->update, RemoveSelfAI);
    EXPECT_EQ(spark->update_period, 1000);
    spark->add_to_view(spark, &owner);
    EXPECT_EQ(made, nvtest::ParticlesOf(spark)) << "no trail while it fades";
    RemoveEffectList(&owner.effects);
}
