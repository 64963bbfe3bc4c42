// Fires, jets, smoke, dust and mist from the server's writer: what each
// emits per think and for how long, lights that flicker and die with their
// owner's fire, mist that thins as the eye comes near, and parameters that
// would divide by zero or follow nothing.
#include "support/fx_fixture.h"
#include "support/fx_world.h"

#include <cmath>

namespace {

// Encodes one effect and returns its bytes, so a test can join several into one buffer. The
// arguments pass through a variable argument list, so their count and types must match the letters
// in fmt; nullptr stands for an effect without parameters.
template <typename... Args> std::vector<byte> Effect(int type, int flags, const vec3_t at, const char *fmt, Args... a)
{
    PF_WriteEffect(nullptr, type, flags, at, fmt, a...);
    return nvtest::TakeWorldEffects();
}

}  // namespace

class FxFire : public nvtest::FxTest {
protected:
    void SetUp() override
    {
        FxTest::SetUp();
        // Set before Clear, because Clear sizes the decal ring from r_detail.
        Cvar_Set("r_detail", "2");
        fxe.Clear();
        // cl_entities is global, so flags from an earlier test could still be set; a leftover
        // EF_ON_FIRE would change when a fire ends.
        owner.current.effect_flags = 0;
    }
    // Runs the owner's list as seen (culled entities that think in view wait).
    void Seen(int ms, int step = 17)
    {
        // Time moves in whole steps, so a run can overshoot: Seen(20) takes two steps of 17 and
        // covers 34 ms.
        for (int t = 0; t < ms; t += step) {
            // The flag is taken off before every step, because entities start out culled and new
            // ones may have joined the list since the last step.
            for (client_entity_s *e = owner.effects; e; e = e->next)
                e->flags &= ~CEF_CULLED;
            nvtest::RunEffects(step, step);
        }
    }
    clentity_s &owner = cl_entities[4];
};

TEST_F(FxFire, AWorldFireEmitsAtMostFourFlamesAThinkAndItsLightFlickers)
{
    // The writer sends the scale in units of 1/32: 64 gives 2.0, 32 gives 1.0 and 0 gives 0.
    // FXF_OPTION1 is what asks for the light.
    struct {
        int  scale_byte, flags;
        bool light;
    } cases[] = {{64, FXF_OPTION1, true}, {32, 0, false}, {0, 0, false}};
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "scale byte " << c.scale_byte);
        fxe.Clear();
        ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_FIRE, c.flags, vec3_origin, "b", c.scale_byte), 1));
        ASSERT_EQ(CountEffects(owner.effects), 1);
        client_entity_s *f = owner.effects;
        EXPECT_FLOAT_EQ(f->r.scale, float(c.scale_byte) / 32);
        EXPECT_EQ(f->dlight != nullptr, c.light);
        int before = 0;
        for (int think = 0; think < 10; think++) {
            // One call is one 17 ms step, so the difference between two counts is what a single
            // think added. A particle that expires only lowers it, so the upper bound still holds.
            Seen(17);
            const int now = nvtest::CountParticles(f);
            EXPECT_LE(now - before, 4);
            before = now;
            if (c.light) {
                // The flicker stays within 8 either side of 150.
                EXPECT_GE(f->dlight->intensity, 142);
                EXPECT_LE(f->dlight->intensity, 158);
            }
        }
        EXPECT_GT(before, 0) << "it keeps burning, even at scale 0";
        for (client_particle_s *p = f->particles; p; p = p->next) {
            // The low seven bits of type hold the sprite number; the mask drops the bits above
            // them.
            const int sprite = int(p->type & 0x7f);
            EXPECT_TRUE((sprite >= 28 && sprite <= 30) || sprite == 26) << sprite;
            EXPECT_GT(p->duration, 0);
        }
    }
}

TEST_F(FxFire, AFireOnAnEntityEndsWithItsLifeOrSoonAfterItsOwnerStopsBurning)
{
    // Life is sent in tenths of a second: 20 is two seconds, gone by 2100 ms. The third row has
    // ten seconds left and the fourth has no end, yet both go within 1100 ms because EF_ON_FIRE is
    // clear on the owner.
    struct {
        const char *what;
        int         life, endless;
        bool        owner_burns;
        int         gone_by;  // ms
    } cases[] = {
        {"life 0", 0, 0, true, 20},
        {"two seconds", 20, 0, true, 2100},
        {"the owner is put out", 100, 0, false, 1100},
        {"endless, put out", 0, 1, false, 1100},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        owner.current.effect_flags = c.owner_burns ? EF_ON_FIRE : 0;
        ASSERT_TRUE(
            ParseBuffer(&owner, Effect(FX_FIRE_ON_ENTITY, FXF_AT_OWNER, vec3_origin, "bbb", 16, c.life, c.endless), 1));
        ASSERT_EQ(CountEffects(owner.effects), 1);
        ASSERT_NE(owner.effects->dlight, nullptr);
        Seen(c.gone_by);
        EXPECT_EQ(owner.effects, nullptr);
    }
    fxe.Clear();
    // ParseMessage gives the effect no owner, unlike ParseBuffer above. The message still parses
    // as a whole, because refusing an effect is not a parse error.
    ASSERT_TRUE(ParseMessage(nvtest::Block({Effect(FX_FIRE_ON_ENTITY, 0, vec3_origin, "bbb", 16, 20, 0)})));
    EXPECT_EQ(clientEnts, nullptr) << "refused without an owner";
}

TEST_F(FxFire, JetsEmitForTheirTimeAndGoOnceTheirParticlesHave)
{
    struct {
        const char *what;
        int         flags, emits_for;
        bool        light;
    } cases[] = {{"flame jet", 0, 1000, true},
                 {"steam jet", FXF_OPTION1, 1000, false},
                 {"steam puff", FXF_OPTION1 | FXF_OPTION2, 200, false}};
    const vec3_t up = {0, 0, 1};
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_FLAMETHROWER, c.flags, vec3_origin, "df", up, 200.0), 1));
        client_entity_s *jet = nullptr;
        // New entities go to the head of the list, so the last one is the oldest. Walking to the
        // end finds the jet even if other entities were added after it.
        for (client_entity_s *e = clientEnts; e; e = e->next)
            jet = e;
        ASSERT_NE(jet, nullptr);
        // direction carries a velocity here, not a unit vector: (0,0,1) times the speed of 200.
        EXPECT_FLOAT_EQ(jet->direction[2], 200) << "the jet's velocity";
        bool      lit = false;
        int       last_new = 0;
        const int start = cl.time;
        for (int t = 0; t < 3500; t += 17) {
            nvtest::RunEffects(17, 17);
            bool alive = false;
            // RunEffects may have freed the jet, so its pointer is only compared with the live
            // list. Its particles are read further down only once it has been found there.
            for (client_entity_s *e = clientEnts; e; e = e->next) {
                lit |= e->dlight != nullptr;
                alive |= e == jet;
            }
            if (!alive)
                break;
            // A particle whose start_time equals cl.time was made in this step, so last_new ends
            // up as the time of the last emission. The tolerance of 20 ms covers one step of 17.
            for (client_particle_s *p = jet->particles; p; p = p->next)
                if (p->start_time == cl.time)
                    last_new = cl.time - start;
        }
        EXPECT_NEAR(last_new, c.emits_for, 20) << "it emits until its end";
        EXPECT_EQ(lit, c.light);
        bool alive = false;
        for (client_entity_s *e = clientEnts; e; e = e->next)
            alive |= e == jet;
        // The loop's 3500 ms leave room for the longest case: 1000 ms of emission plus 2000 ms
        // until removal makes 3000.
        EXPECT_FALSE(alive) << "removed 2000 ms after it stops";
    }
}

TEST_F(FxFire, MistThinsAsTheEyeComesNear)
{
    ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_MIST, 0, vec3_origin, "b", 20), 1));
    ASSERT_NE(clientEnts, nullptr);
    client_entity_s *m = clientEnts;
    // The byte counts tenths, so 20 becomes a scale of 2.0.
    EXPECT_FLOAT_EQ(m->r.scale, 2.0f);
    struct {
        // The share rises in a line from 0 at depth 96 to 1 at 512 and is clamped at both ends. At
        // 304 it is (304 - 96) / (512 - 96) = 208 / 416 = 0.5.
        float depth, share;  // of the distant alpha
    } cases[] = {{1000, 1}, {512, 1}, {304, 0.5f}, {96, 0}, {40, 0}};
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth);
        m->r.depth = c.depth;
        // update works out alpha afresh from the current depth, so it can be called directly with
        // no time passing. At scale 2 the distant alpha is 0.6, and at depth 304 it is 0.3.
        m->update(m, nullptr);
        const float distant = m->r.scale / 2.0f * 0.6f;
        EXPECT_NEAR(m->alpha, distant * c.share, 1e-3f);
    }
}

TEST_F(FxFire, SmokeAndDustKeepTheirCountsAndTimes)
{
    const vec3_t dir = {1, 1, 0};
    // An emitter puffs at once and then once every wait; each puff fades as
    // it rises its range.
    ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_ENV_SMOKE, 0, vec3_origin, "bdbbb", 16, dir, 5, 2, 100), 1));
    ASSERT_EQ(CountEffects(owner.effects), 1);
    // The wait of 2 is sent in seconds and kept in milliseconds. The scale byte is a divisor of
    // 32, so 16 gives 2.0.
    EXPECT_EQ(owner.effects->update_period, 2000);
    EXPECT_FLOAT_EQ(owner.effects->r.scale, 2.0f);
    nvtest::RunEffects(100, 100);
    ASSERT_EQ(CountEffects(clientEnts), 1) << "the first puff";
    // The puff starts at alpha 0.5 and loses it over two seconds, which is 0.25 a second.
    EXPECT_NEAR(clientEnts->d_alpha, -0.25f, 1e-3f) << "half alpha over the two seconds it takes to rise 100";
    // Together with the first 100 ms this makes 1900 ms, just short of the 2000 ms wait.
    nvtest::RunEffects(1800, 100);
    EXPECT_EQ(CountEffects(clientEnts), 1) << "no second puff before the wait";

    // A burst makes 34 puffs in all.
    fxe.Clear();
    ASSERT_TRUE(ParseMessage(nvtest::Block({Effect(FX_ENV_SMOKE, FXF_OPTION1, vec3_origin, nullptr)})));
    int puffs = 0;
    for (int t = 0; t < 1500; t += 10) {
        nvtest::RunEffects(10, 10);
        // A puff counts only in the step in which it was made, so none counts twice, and entities
        // without a model are left out. The loop sees 33 of the 34 puffs, hence the plus one
        // below.
        for (client_entity_s *e = clientEnts; e; e = e->next)
            puffs += e->start_time == cl.time && e->r.model;
    }
    EXPECT_EQ(puffs + 1, 34);

    // A scale divisor of 0 is refused and the stream goes on.
    fxe.Clear();
    std::vector<byte> bytes = Effect(FX_ENV_SMOKE, 0, vec3_origin, "bdbbb", 0, dir, 5, 2, 100);
    std::vector<byte> next = Effect(FX_FLAREUP, 0, vec3_origin, nullptr);
    bytes.insert(bytes.end(), next.begin(), next.end());
    // The refused effect's parameters must still be read to their end, or the second effect would
    // start at the wrong byte. The flare-up in the list shows that it did not.
    ASSERT_TRUE(ParseBuffer(&owner, bytes, 2));
    EXPECT_EQ(owner.effects, nullptr);
    EXPECT_EQ(CountEffects(clientEnts), 1) << "the flare-up";

    // Falling rocks: one a think, then the emitter goes.
    fxe.Clear();
    ASSERT_TRUE(ParseMessage(nvtest::Block({Effect(FX_DUST, 0, vec3_origin, "bdb", 3, dir, 32)})));
    int rocks = 0;
    for (int t = 0; t < 3000; t += 17) {
        nvtest::RunEffects(17, 17);
        // A rock has a message handler for its collisions, which tells it apart from the emitter;
        // matching start_time counts each rock once.
        for (client_entity_s *e = clientEnts; e; e = e->next)
            rocks += e->msg_handler && e->start_time == cl.time;
    }
    EXPECT_EQ(rocks, 3);

    // Dust on the ground, only where there is ground.
    nvtest::FxWorld world;
    // The plane is given as a point and a normal: ground at height -100, facing up. A puff from
    // height 0 finds it 100 below, while one from height 100 would need a reach of 200 and makes
    // nothing.
    world.Plane(0, 0, -100, 0, 0, 1);
    fxe.Clear();
    ASSERT_TRUE(ParseMessage(nvtest::Block({Effect(FX_DUST_PUFF_ON_GROUND, 0, vec3_origin, nullptr)})));
    ASSERT_EQ(CountEffects(clientEnts), 1);
    EXPECT_NEAR(clientEnts->r.origin[2], -100, 1e-3f);
    EXPECT_GE(nvtest::CountParticles(clientEnts), 3);
    EXPECT_LE(nvtest::CountParticles(clientEnts), 4);
    fxe.Clear();
    const vec3_t high = {0, 0, 100};
    ASSERT_TRUE(ParseMessage(nvtest::Block({Effect(FX_DUST_PUFF_ON_GROUND, 0, high, nullptr)})));
    EXPECT_EQ(clientEnts, nullptr) << "the ground is 200 below";
}

TEST_F(FxFire, PlagueMistEmitsOnlyWhileItsLifeIsHighEnough)
{
    const vec3_t drift = {10, 0, 0};
    struct {
        // 36 and 37 sit on either side of the limit, so a change in the comparison or in its
        // rounding shows up here.
        int  life;
        bool emits;
    } cases[] = {{0, false}, {36, false}, {37, true}, {255, true}};
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "life " << c.life);
        fxe.Clear();
        ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_PLAGUE_MIST, 0, vec3_origin, "vb", drift, c.life), 1));
        ASSERT_EQ(CountEffects(owner.effects), 1);
        owner.effects->flags &= ~CEF_CULLED;
        nvtest::RunEffects(100, 100);
        // The emitter may already be gone when its life is very short, so the list is tested
        // before its particles are counted.
        EXPECT_EQ(owner.effects && nvtest::CountParticles(owner.effects) > 0, c.emits);
        // 20 seconds outlast even the longest life a byte can carry, 255.
        nvtest::RunEffects(20000, 100);
        EXPECT_EQ(owner.effects, nullptr) << "it ends with its life";
    }
}
