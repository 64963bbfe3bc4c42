// Water effects from the server's writer: splashes and their rings by size,
// ripples on the surface, wakes by speed, bubbles that rise and burst,
// drippers landing on stone, water or lava, fountains and waterfalls, and
// rates and entities from the stream that would divide by zero or follow
// nothing.
#include "support/fx_fixture.h"
#include "support/fx_world.h"

#include <cmath>

namespace {

// Writes one effect with the server's own writer and returns its bytes, so the parser is tested
// against what a server sends. The arguments are passed on unchecked: their number and types must
// fit fmt.
template <typename... Args> std::vector<byte> Effect(int type, int flags, const vec3_t at, const char *fmt, Args... a)
{
    PF_WriteEffect(nullptr, type, flags, at, fmt, a...);
    return nvtest::TakeWorldEffects();
}

// Looks through the one list it is given, and an empty list gives 0. Effects that hang on an owner
// are not found through clientEnts.
int CountId(const client_entity_s *list, int id)
{
    int n = 0;
    for (; list; list = list->next)
        n += list->effect_id == id;
    return n;
}

}  // namespace

class FxWater : public nvtest::FxTest {
protected:
    void SetUp() override
    {
        FxTest::SetUp();
        // Set before Clear so that the effects start afresh at the highest detail used here. Tests
        // that need another level set it themselves.
        Cvar_Set("r_detail", "2");
        fxe.Clear();
    }
    // Emitters such as drippers and fountains are looked for in this entity's effects; what they
    // throw off is looked for in clientEnts.
    clentity_s &owner = cl_entities[4];
};

TEST_F(FxWater, AnEntrySplashMakesRingsBySizeAndBigOnesThrowSpray)
{
    // The rows sit on both sides of each step. The ring count fits size / 32 in whole numbers,
    // held between 1 and 4: 0 gives 1, 95 gives 2, 96 gives 3, and 255 would give 7 but stays at
    // 4.
    struct {
        int size, rings, spray;
    } cases[] = {{0, 1, 0}, {63, 1, 0}, {64, 2, 0}, {95, 2, 0}, {96, 3, 0}, {127, 3, 0}, {128, 4, 18}, {255, 4, 18}};
    const vec3_t at = {0, 0, 0}, up = {0, 0, 1};
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size);
        fxe.Clear();
        ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_WATER_ENTRY_SPLASH, 0, at, "bd", c.size, up), 1));
        // The spawner, the spray and, for a big splash, its big ring at once.
        const int big_ring = c.size >= 128 ? 1 : 0;
        // A splash of size 128 shows 1 + 18 + 1 = 20 entities at once, a small one just its
        // spawner.
        EXPECT_EQ(CountEffects(clientEnts), 1 + c.spray + big_ring);
        // 1000 ms is less than the life of even the first ring, so none has ended when they are
        // counted: 4 + 1 = 5 for the big sizes. The 1500 ms further down outlast the last one.
        nvtest::RunEffects(1000);
        // Every spawner think made one ring of 1200 ms; the spawner is gone.
        EXPECT_EQ(CountId(clientEnts, FX_WATER_ENTRY_SPLASH), c.rings + big_ring - 0) << "rings live 1200 ms";
        int drawn_rings = 0;
        for (client_entity_s *e = clientEnts; e; e = e->next)
            if (e->effect_id == FX_WATER_ENTRY_SPLASH) {
                drawn_rings++;
                EXPECT_EQ(e->r.flags & 0x22020u, 0x22020u) << "lying in the surface";
                EXPECT_FALSE(e->flags & CEF_NO_DRAW);
            }
        EXPECT_EQ(drawn_rings, c.rings + big_ring);
        nvtest::RunEffects(1500);
        EXPECT_EQ(CountEffects(clientEnts), 0) << "all of it ends by itself";
    }
}

TEST_F(FxWater, RipplesSitOnTheSurfaceBelowAndFadeInFiveRings)
{
    nvtest::FxWorld world;
    // The water lies at height 0 and faces up, 5 units under the effect and so within its reach of
    // 20.
    world.Plane(0, 0, 0, 0, 0, 1, CONTENTS_WATER);
    const vec3_t above = {10, 10, 5};
    ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_WATER_RIPPLES, 0, above, nullptr), 1));
    ASSERT_EQ(CountEffects(clientEnts), 1);
    EXPECT_NEAR(clientEnts->r.origin[2], 0, 1e-3f) << "moved down onto the water";
    std::vector<float> alphas;
    for (int step = 0; step < 12; step++) {
        // A single step of 200 ms, so a ring made in it starts exactly at cl.time.
        nvtest::RunEffects(200, 200);
        // Taking only entities that start now reads each ring once, before its fade has changed
        // the alpha. The test for a model leaves out the spawner, which has none.
        for (client_entity_s *e = clientEnts; e; e = e->next)
            if (e->start_time == cl.time && e->r.model)
                alphas.push_back(e->alpha);
    }
    ASSERT_EQ(alphas.size(), 5u);
    // Ring k + 1 starts at one over its number squared: 1, 1/4, 1/9, 1/16 and 1/25.
    for (int k = 0; k < 5; k++)
        EXPECT_NEAR(alphas[size_t(k)], 1.0f / float((k + 1) * (k + 1)), 1e-4f);
    nvtest::RunEffects(2000);
    EXPECT_EQ(clientEnts, nullptr);

    // No water within 20 units: nothing.
    const vec3_t high = {0, 0, 30};
    ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_WATER_RIPPLES, 0, high, nullptr), 1));
    EXPECT_EQ(clientEnts, nullptr);
}

TEST_F(FxWater, AWakeDriftsByItsSwimmersSpeedAndSpraysOnlyWhenFast)
{
    // The drift fits speed - 30 with a cap of 50: 20 gives -10, and 100 would give 70 but is held
    // to 50. Spray needs a speed of 128 at detail 2 and 256 at detail 1, and at detail 0 even 400
    // makes none.
    struct {
        const char *detail;
        float       speed, drift;  // along the swim direction
        int         particles;
    } cases[] = {
        {"2", 0, -30, 0},  {"2", 20, -10, 0}, {"2", 100, 50, 0}, {"2", 127, 50, 0},
        {"2", 128, 50, 8}, {"1", 255, 50, 0}, {"1", 256, 50, 8}, {"0", 400, 50, 0},
    };
    // Far from the effect's own x and y of 0, so the check below can tell that the wake takes
    // these two from the swimmer and only its height from the effect.
    cl_entities[7].lerp_origin[0] = 300;
    cl_entities[7].lerp_origin[1] = 400;
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "detail " << c.detail << " speed " << c.speed);
        Cvar_Set("r_detail", c.detail);
        fxe.Clear();
        const vec3_t at = {0, 0, 50}, v = {c.speed, 0, 0};
        ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_WATER_WAKE, 0, at, "sbv", 7, 0, v), 1));
        ASSERT_NE(clientEnts, nullptr);
        client_entity_s *w = clientEnts;
        EXPECT_FLOAT_EQ(w->r.origin[0], 300) << "under the swimmer";
        EXPECT_FLOAT_EQ(w->r.origin[2], 50) << "at the water's height";
        // At speed 0 there is no swim direction to drift along, so the row's -30 does not apply
        // and the wake stands still.
        EXPECT_NEAR(w->velocity[0], c.speed == 0 ? 0 : c.drift, 1e-3f);
        EXPECT_EQ(nvtest::CountParticles(w), c.particles);
    }
}

TEST_F(FxWater, ABubbleRisesToTheSurfaceThenBurstsWithASplash)
{
    nvtest::FxWorld world;
    // The surface is two planes at the same height: one faces down to meet a trace that rises from
    // the bubble, the other faces up for a trace from above.
    world.Plane(0, 0, 0, 0, 0, -1, CONTENTS_WATER).Plane(0, 0, 0, 0, 0, 1, CONTENTS_WATER);
    const vec3_t deep = {0, 0, -50};
    ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_BUBBLE, 0, deep, nullptr), 1));
    ASSERT_EQ(CountEffects(clientEnts), 1);
    client_entity_s *b = clientEnts;
    // Rising from rest at 100 units/s/s, 50 units take one second.
    EXPECT_EQ(b->next_think_time - cl.time, 1000);
    // Stops just short of the 1000 ms at which the bubble arrives. By then it has risen 50 x
    // 0.9604, about 48 units, and stands near -2; the next 40 ms take it past the burst.
    nvtest::RunEffects(980);
    EXPECT_NEAR(b->r.origin[2], -50 + 0.5f * 100 * 0.98f * 0.98f, 1.0f);
    nvtest::RunEffects(40);
    // The pointer from before the burst is still good, because the bubble entity itself carries
    // the splash and then shrinks away.
    EXPECT_EQ(nvtest::CountParticles(b), 8) << "the splash as it bursts";
    EXPECT_FLOAT_EQ(b->velocity[2], 0) << "it stops and shrinks away";
    EXPECT_FLOAT_EQ(b->d_scale, -2.0f);
    nvtest::RunEffects(3000);
    EXPECT_EQ(clientEnts, nullptr);
}

TEST_F(FxWater, DropsLandOnStoneWaterOrLavaWithTheirOwnSplash)
{
    struct {
        const char *what;
        int         contents;
        bool        ripples, rises;
        int         particles;
    } cases[] = {{"stone", CONTENTS_SOLID, false, false, 8},
                 {"water", CONTENTS_WATER, true, false, 8},
                 {"lava", CONTENTS_LAVA, false, true, 0}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        // Built anew for each row, so that only one kind of ground lies below the dripper.
        nvtest::FxWorld world;
        world.Plane(0, 0, -100, 0, 0, 1, c.contents);
        const vec3_t at = {0, 0, 0};
        ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_DRIPPER, 0, at, "bb", 60, 0), 1));
        ASSERT_NE(owner.effects, nullptr);
        owner.effects->flags &= ~CEF_CULLED;  // seen
        client_entity_s *splash = nullptr;
        // Small steps catch the splash soon after it is made, before its particles age or the
        // rising one has moved far. The limit of 6000 ms ends the search if no drop lands.
        for (int t = 0; t < 6000 && !splash; t += 20) {
            // No view pass runs in this loop, so the flag is cleared by hand before each step to
            // let the dripper count as seen.
            owner.effects->flags &= ~CEF_CULLED;
            nvtest::RunEffects(20);
            // The splash is known by its looks, a scale of 0.5 and no render flag but RF_ALPHA,
            // which sets it apart from the drop and the ripples.
            for (client_entity_s *e = clientEnts; e; e = e->next)
                if (e->r.scale == 0.5f && e->r.flags == RF_ALPHA)
                    splash = e;
        }
        ASSERT_NE(splash, nullptr) << "a drop fell and landed";
        // The ground is at -100, so 4 units above it is -96.
        EXPECT_NEAR(splash->r.origin[2], -96, 1e-3f) << "4 units above the ground";
        EXPECT_EQ(nvtest::CountParticles(splash), c.particles);
        EXPECT_EQ(CountId(clientEnts, FX_WATER_RIPPLES) > 0, c.ripples);
        EXPECT_EQ(splash->velocity[2] > 0, c.rises);
    }
}

TEST_F(FxWater, RatesOfZeroOrBelowNeverEmitAndFollowersNeedWhatTheyFollow)
{
    const vec3_t at = {0, 0, 0}, v = {100, 0, 0};
    struct {
        const char       *what;
        // The second row sends 200, which as a signed byte is 200 - 256 = -56. The two wakes name
        // entities that the number lookup has to refuse.
        std::vector<byte> bytes;
        bool              owned;  // an emitter is made that must stay silent
    } cases[] = {
        {"bubbler at rate 0", Effect(FX_BUBBLER, 0, at, "b", 0), true},
        {"bubbler at a rate read as negative", Effect(FX_BUBBLER, 0, at, "b", 200), true},
        {"dripper at rate 0", Effect(FX_DRIPPER, 0, at, "bb", 0, 1), true},
        {"wake of entity 5000", Effect(FX_WATER_WAKE, 0, at, "sbv", 5000, 0, v), false},
        {"wake of entity -1", Effect(FX_WATER_WAKE, 0, at, "sbv", -1, 0, v), false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        // A plain splash of 3 particles follows each odd effect. It can only come out right if the
        // parser has taken exactly the bytes of the one before it, even where that one makes
        // nothing.
        std::vector<byte> bytes = c.bytes, next = Effect(FX_WATER_SPLASH, 0, at, "b", 3);
        bytes.insert(bytes.end(), next.begin(), next.end());
        ASSERT_TRUE(ParseBuffer(&owner, bytes, 2));
        ASSERT_NE(clientEnts, nullptr) << "the next effect still parses";
        EXPECT_EQ(nvtest::CountParticles(clientEnts), 3);
        EXPECT_EQ(CountEffects(owner.effects), c.owned ? 1 : 0);
        for (int t = 0; t < 5000; t += 100) {
            // The culled flag is taken off before every step, so that being out of view cannot be
            // the reason for the emitter's silence.
            for (client_entity_s *e = owner.effects; e; e = e->next)
                e->flags &= ~CEF_CULLED;
            nvtest::RunEffects(100, 100);
        }
        // After 5000 ms the splash has ended too, so anything still in the free list would have
        // come from the emitter.
        EXPECT_EQ(CountEffects(clientEnts), 0) << "nothing was emitted";
    }

    // A waterfall base reads its owner's origin: without one it is refused.
    fxe.Clear();
    ASSERT_TRUE(ParseMessage(nvtest::Block({Effect(FX_WATERFALL_BASE, 0, at, "bbb", 10, 10, 0)})));
    EXPECT_EQ(CountEffects(clientEnts), 0);
}

TEST_F(FxWater, FountainSprayFallsBackToItsHeightAndWaterfallsFoamEvenWhenSmall)
{
    const vec3_t at = {0, 0, 0}, spray = {0, 0, 200};
    ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_FOUNTAIN, 0, at, "vsb", spray, 0, 0), 1));
    ASSERT_NE(owner.effects, nullptr);
    client_entity_s *f = owner.effects;
    EXPECT_EQ(f->update_period, 50) << "detail 2";
    f->flags &= ~CEF_CULLED;
    // One step as long as the update period, so the fountain has its turn and the drops are read
    // as they were launched.
    nvtest::RunEffects(50, 50);
    ASSERT_GT(nvtest::CountParticles(f), 0);
    for (client_particle_s *p = f->particles; p; p = p->next) {
        // The life is the time the drop takes to come back down to height 0.
        const float t = float(p->duration) * 0.001f;
        // Puts the particle's life into its own path, z + v t + a t t / 2, with height measured
        // from the fountain. The margin of 1 leaves room for a life kept in milliseconds.
        EXPECT_NEAR(p->origin[2] + p->velocity[2] * t + 0.5f * p->acceleration[2] * t * t, 0, 1.0f);
    }
    int drop_ends = 0;
    for (client_entity_s *e = clientEnts; e; e = e->next)
        drop_ends += (e->flags & CEF_NO_DRAW) != 0;
    EXPECT_EQ(drop_ends, 1) << "foam where the last drop lands";

    fxe.Clear();
    ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_WATERFALL_BASE, 0, at, "bbb", 10, 10, 64), 1));
    ASSERT_NE(owner.effects, nullptr);
    // Cleared so that the base counts as in view when its turn comes in the single step below.
    owner.effects->flags &= ~CEF_CULLED;
    nvtest::RunEffects(100, 100);
    EXPECT_GE(nvtest::CountParticles(owner.effects), 1) << "10 x 10 x 0.005 rounds to 0, yet foam shows";
}
