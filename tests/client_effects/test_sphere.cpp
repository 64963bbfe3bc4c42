// The sphere of annihilation: its light, trail and size by detail; glow balls
// from alternating hands while it charges, homing, ageing out; the explosion
// by size; the beam along its direction; the larger explosion's sparks on
// their widening paths. The caster is a player whose hands the test places.
#include "qcommon/references.h"
#include "support/fx_fixture.h"

#include <cmath>

namespace {

// The bit in the sphere's effect flags that the glow ball source needs: with it set each update
// throws a ball, with the flags at 0 the source stays but throws none.
constexpr unsigned CHARGING = 0x80;

using nvtest::CountOfType;

// Drives effects on two fixed entities: the caster in slot 1, whose number goes out in the owned
// messages, and the sphere in slot 9. What the sphere owns hangs on its effects list, while trail
// pieces, explosions and beams land in clientEnts, so each check has to look in the right list.
class FxSphere : public nvtest::FxTest {
protected:
    void SetUp() override
    {
        FxTest::SetUp();
        refs = LERPedReferences_new(0);
        caster.reference_info = refs;
        // The points' time stamp is in seconds and cl.time in milliseconds, hence the factor.
        // Points stamped with the current time count as valid, and a test that wants them invalid
        // moves the stamp.
        refs->last_update = float(cl.time) * 0.001f;
        VectorSet(refs->references[0].origin, 0, 10, 40);   // left hand
        VectorSet(refs->references[1].origin, 0, -10, 40);  // right hand
        // The hand points are relative to the caster, so this offset shows in the results: the
        // left hand lands at (100, 10, 40) and the right one at (100, -10, 40).
        VectorSet(caster.lerp_origin, 100, 0, 0);
        VectorSet(sphere.lerp_origin, 120, 0, 40);
        // Equal current and previous positions mean a sphere at rest, which is what the trail
        // measures its pieces from. A test that wants travel changes the previous position.
        VectorCopy(sphere.lerp_origin, sphere.prev_lerp_origin);
        sphere.current.scale = 0.7f;
        sphere.current.effect_flags = CHARGING;
    }
    // The sphere's effects go before the points, since they reach them through the caster, and the
    // caster's pointer is cleared before the points are deleted so that nothing is left pointing
    // at them. The detail goes back to 2 because one test lowers it.
    void TearDown() override
    {
        RemoveEffectList(&sphere.effects);
        caster.reference_info = nullptr;
        LERPedReferences_delete(refs);
        Cvar_Set("r_detail", "2");
        FxTest::TearDown();
    }
    // An effect owned by the sphere with one short parameter.
    void SendOwned(int type, int flags, int number)
    {
        const vec3_t at = {0, 0, 0};
        PF_WriteEffect(nullptr, type, FXF_AT_OWNER | flags, at, "s", number);
        // A failed ASSERT leaves just this helper, not the test that called it, which is why the
        // callers assert the effect they fetch before they use it.
        ASSERT_TRUE(ParseBuffer(&sphere, nvtest::TakeWorldEffects(), 1));
    }
    void SendFree(int type, int flags, const char *format, const vec3_t dir, int size, int length = 0)
    {
        const vec3_t at = {0, 0, 0};
        // Tells "xbb" from "db", as the arguments written must match the format. In "db" the third
        // character is the terminator, so the test stays within the string, and length is then
        // ignored.
        if (format[1] == 'b' && format[2] == 'b')
            PF_WriteEffect(nullptr, type, flags, at, format, dir, size, length);
        else
            PF_WriteEffect(nullptr, type, flags, at, format, dir, size);
        ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
    }
    // One FX_SPHERE message makes two effects of the same type, an undrawn one that lays the trail
    // and a drawn body, so the type alone can't tell them apart. Returns the first match, or null.
    client_entity_s *Owned(int type, bool drawn) const
    {
        for (client_entity_s *e = sphere.effects; e; e = e->next)
            if (((e->flags & CEF_NO_DRAW) == 0) == drawn && e->effect_id == type)
                return e;
        return nullptr;
    }
    // The source of the balls carries the same type as the balls themselves but isn't drawn, so
    // leaving out undrawn effects keeps it out of the count.
    int Balls() const
    {
        int n = 0;
        for (client_entity_s *e = sphere.effects; e; e = e->next)
            n += e->effect_id == FX_SPHERE_GLOWBALLS && !(e->flags & CEF_NO_DRAW);
        return n;
    }
    void Run(int ms, int step)
    {
        for (int t = 0; t < ms; t += step) {
            cl.time += step;
            UpdateEffects(&sphere.effects, &sphere);
            UpdateEffects(&clientEnts, nullptr);
        }
    }

    clentity_s         &caster = cl_entities[1];
    clentity_s         &sphere = cl_entities[9];
    LERPedReferences_s *refs = nullptr;
};

}  // namespace

TEST_F(FxSphere, TheSpheresLightTrailAndSizeFollowTheDetail)
{
    struct {
        const char *detail;
        bool        light;
        int         pieces;  // trail pieces per update while it stands still
        // A factor on the state's scale of 0.7: detail 0 gives 0.49, detail 1 gives 0.595 and
        // detail 2 the full 0.7.
        float       size;    // of the state's scale
    } cases[] = {
        {"0", false, 0, 0.7f},
        {"1", true, 1, 0.85f},
        {"2", true, 1, 1.0f},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.detail);
        Cvar_Set("r_detail", c.detail);
        fxe.Clear();
        // The piece counts below are absolute and Owned returns the first match, so nothing from
        // the previous detail may remain on either list.
        RemoveEffectList(&sphere.effects);
        SendOwned(FX_SPHERE, 0, 1);
        client_entity_s *trail = Owned(FX_SPHERE, false), *body = Owned(FX_SPHERE, true);
        ASSERT_NE(trail, nullptr);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(trail->dlight != nullptr, c.light);
        // The number 1 in the message has been turned into the address of entity 1, kept as an
        // integer.
        EXPECT_EQ(trail->extra, reinterpret_cast<intptr_t>(&caster));
        EXPECT_EQ(CountOfType(clientEnts, FX_SPHERE), c.pieces) << "one at once";
        if (c.pieces) {
            EXPECT_NEAR(Distance(clientEnts->r.origin, sphere.lerp_origin), 0, 1e-4f) << "at the sphere";
            EXPECT_EQ(clientEnts->flags & (CEF_NO_DRAW | FXF_AT_OWNER), 0u);
        }
        ASSERT_EQ(trail->update(trail, &sphere), 1);
        // One piece came with the message and this update adds one more, hence twice the count.
        // Without a trail, at detail 0, both counts are 0.
        EXPECT_EQ(CountOfType(clientEnts, FX_SPHERE), 2 * c.pieces);
        ASSERT_EQ(body->update(body, &sphere), 1);
        EXPECT_FLOAT_EQ(body->r.scale, 0.7f * c.size);
    }

    // Moving 1500 units in one update lays a piece every 600 of them.
    Cvar_Set("r_detail", "2");
    // Empties the free list so that the count covers one update alone. The sphere's own list still
    // holds the trail from the last pass, made at detail 2, which is fetched next.
    RemoveEffectList(&clientEnts);
    client_entity_s *trail = Owned(FX_SPHERE, false);
    // 1500 units at 600 apiece is 2.5 stretches and gives three pieces, where the resting sphere's
    // zero stretches gave one.
    VectorSet(sphere.prev_lerp_origin, 120 + 1500, 0, 40);
    trail->update(trail, &sphere);
    EXPECT_EQ(CountOfType(clientEnts, FX_SPHERE), 3);
}

TEST_F(FxSphere, GlowBallsStreamFromAlternatingHandsOnlyWhileTheSphereCharges)
{
    // Turned by 45 degrees, a sideways throw has a part along both x and y, so the signs checked
    // below tell the two sides apart on either axis.
    VectorSet(sphere.current.angles, 0, 45, 0);
    SendOwned(FX_SPHERE_GLOWBALLS, 0, 1);
    client_entity_s *source = Owned(FX_SPHERE_GLOWBALLS, false);
    ASSERT_NE(source, nullptr);

    source->update(source, &sphere);
    source->update(source, &sphere);
    ASSERT_EQ(Balls(), 2);
    // The newest ball is first in the list: the second (odd: right hand), then the first (left).
    client_entity_s *right = sphere.effects, *left = right->next;
    ASSERT_EQ(right->effect_id, FX_SPHERE_GLOWBALLS);
    EXPECT_NEAR(right->r.origin[1], -10, 1e-3f);
    EXPECT_NEAR(left->r.origin[1], 10, 1e-3f);
    EXPECT_NEAR(right->r.origin[0], 100, 1e-3f);
    EXPECT_NEAR(right->r.origin[2], 40, 1e-3f);
    // Aimed between x and y: each hand throws its ball to its own side.
    EXPECT_LT(right->velocity[0], 0);
    EXPECT_GT(right->velocity[1], 0);
    EXPECT_GT(left->velocity[0], 0);
    EXPECT_LT(left->velocity[1], 0);
    EXPECT_TRUE(right->flags & FXF_FREE_MOVE);

    struct {
        const char *what;
        bool        fresh_refs;
        unsigned    bits;
    } idle[] = {
        {"the caster's points are not valid yet", false, CHARGING},
        {"the sphere was released", true, 0},
    };
    for (auto &c : idle) {
        SCOPED_TRACE(c.what);
        // A stamp five seconds ahead of the clock makes the points invalid. The second case keeps
        // them valid, so there the missing bit alone must stop the balls.
        refs->last_update = c.fresh_refs ? float(cl.time) * 0.001f : float(cl.time) * 0.001f + 5;
        sphere.current.effect_flags = c.bits;
        // An idle source still returns 1, so it stays alive and can take up again once the sphere
        // charges.
        EXPECT_EQ(source->update(source, &sphere), 1);
        EXPECT_EQ(Balls(), 2);
    }

    // Charging again: each ball homes on the sphere, trails once past three
    // updates and goes after fifteen.
    refs->last_update = float(cl.time) * 0.001f;
    sphere.current.effect_flags = CHARGING;
    RemoveEffectList(&clientEnts);
    const float before = Distance(left->r.origin, sphere.lerp_origin);
    int         updates = 0;
    // The limit of 20 ends the loop even if the ball never expires. Thirteen updates succeed,
    // taking the age from 2 to 15, and the next one reaches 16 and returns 0. Trail pieces are
    // also thirteen, but from other updates: the first, at age 3, lays none, and the one that
    // returns 0 still lays its piece.
    while (updates < 20 && left->update(left, &sphere))
        updates++;
    EXPECT_EQ(updates, 13) << "age 1, then 2 by the first update at once, out past 15";
    EXPECT_EQ(CountOfType(clientEnts, FX_SPHERE), 13) << "trail pieces from age 4 to 16";
    vec3_t to;
    VectorSubtract(sphere.lerp_origin, left->r.origin, to);
    // A positive dot product means the velocity points less than 90 degrees away from the line to
    // the sphere, enough to show homing without fixing the exact path.
    EXPECT_GT(DotProduct(to, left->velocity), 0) << "heads for the sphere from " << before;
}

TEST_F(FxSphere, GlowBallsWithoutACasterRiseNearTheSphereAndBadNumbersCountAsNone)
{
    // Numbers below, at and above the ends of the usable range: all must leave the caster empty
    // rather than index the entity table.
    for (int number : {-1, 0, MAX_NETWORKABLE_EDICTS + 5}) {
        SCOPED_TRACE(number);
        RemoveEffectList(&sphere.effects);
        SendOwned(FX_SPHERE_GLOWBALLS, 0, number);
        client_entity_s *source = Owned(FX_SPHERE_GLOWBALLS, false);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->extra, 0);
        VectorCopy(sphere.lerp_origin, source->r.origin);
        source->update(source, &sphere);
        ASSERT_EQ(Balls(), 1);
        // The square root of 300 is the length of (10, 10, 10), about 17.32, so the bound fits a
        // ball moved by up to 10 units on each axis. The newest effect heads the list, so this is
        // the ball.
        EXPECT_LE(Distance(sphere.effects->r.origin, sphere.lerp_origin), std::sqrt(300.0f) + 1e-3f);
    }
}

TEST_F(FxSphere, TheExplosionLastsItsSizeInTenthsAndFadesItsLight)
{
    const vec3_t up = {0, 0, 1};
    struct {
        int size;
        // The values follow (size - 1) * 100: size 2 gives 100 and size 11 gives 1000, while sizes
        // 0 and 1 leave no time at all and make no core.
        int lasts;  // ms the core is kept, 0: never made
    } cases[] = {{0, 0}, {1, 0}, {2, 100}, {11, 1000}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.size);
        fxe.Clear();
        SendFree(FX_SPHERE_EXPLODE, 0, "db", up, c.size);
        if (!c.lasts) {
            EXPECT_EQ(CountOfType(clientEnts, FX_SPHERE_EXPLODE), 0);
            continue;
        }
        ASSERT_EQ(CountOfType(clientEnts, FX_SPHERE_EXPLODE), 1);
        client_entity_s *core = clientEnts;
        int              sparks = 0;
        for (client_particle_s *p = core->particles; p; p = p->next)
            sparks++;
        EXPECT_EQ(sparks, GetScaledCount(40));
        ASSERT_NE(core->dlight, nullptr);
        const int born = cl.time;
        int       last_seen = born;
        // Starts above 255 so that the first comparison can't fail; from then on the light may
        // hold or sink but not rise.
        float     light_was = 256;
        // The count is checked before core is read again, as an update may have removed it. The
        // time limit ends the loop if the core stays.
        while (CountOfType(clientEnts, FX_SPHERE_EXPLODE) && cl.time < born + 5000) {
            last_seen = cl.time;
            EXPECT_LE(core->dlight->color[0], light_was);
            light_was = core->dlight->color[0];
            cl.time += 50;
            UpdateEffects(&clientEnts, nullptr);
        }
        // The clock moves in steps of 50, so a core of 100 ms is seen at 0 and 50 and is gone
        // after the update at 100: last seen at 100 - 50.
        EXPECT_EQ(last_seen - born, c.lasts - 50);
    }
}

TEST_F(FxSphere, TheBeamRunsAlongItsDirectionForItsLengthAndSwingsBySide)
{
    struct {
        const char *what;
        vec3_t      dir;
        int         flags;
        int         glows;  // the end glow with option 1
        float       side;   // the drift along the beam's right
    } cases[] = {
        {"level along y", {0, 1, 0}, 0, 1, 1},
        {"up a slope, with an end glow", {0.6f, 0, 0.8f}, FXF_OPTION1, 2, 1},
        {"swinging the other way", {0, 1, 0}, FXF_OPTION3, 1, -1},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        SendFree(FX_SPHERE_POWER, c.flags, "xbb", c.dir, 10, 40);
        client_entity_s *beam = nullptr, *glow = nullptr;
        int              glows = 0;
        for (client_entity_s *e = clientEnts; e; e = e->next) {
            if (e->r.root_joint == SPRITE_LINE)
                beam = e;
            else
                glows++, glow = e->velocity[0] || e->velocity[1] || e->velocity[2] ? e : glow;
        }
        ASSERT_NE(beam, nullptr);
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glows, c.glows);
        // The line's far end is spread over three fields, with its y in prev_weight; the near end
        // is prev_origin.
        const vec3_t end = {beam->r.end_x, beam->r.prev_weight, beam->r.end_z};
        vec3_t       along;
        VectorSubtract(end, beam->r.prev_origin, along);
        EXPECT_NEAR(VectorLength(along), 320, 0.5f) << "the length byte counts eights";
        VectorNormalize(along);
        EXPECT_GT(DotProduct(along, c.dir), 0.99f);
        EXPECT_FLOAT_EQ(beam->r.scale, 6 * 10 - 18);
        EXPECT_NEAR(DotProduct(glow->velocity, along), 0, 1e-2f) << "it swings sideways";
        EXPECT_NEAR(VectorLength(glow->velocity), 128, 1e-2f);
        EXPECT_TRUE(VectorCompare(glow->velocity, beam->velocity));
        // The right of a level beam along y is +x; the glow starts that way unless told otherwise.
        if (c.dir[1] == 1) {
            EXPECT_NEAR(glow->velocity[0], 128 * c.side, 1e-2f);
        }
        int motes = 0;
        for (client_particle_s *p = glow->particles; p; p = p->next) {
            motes++;
            // The effect was sent at the world's origin, so the dot product is the distance along
            // the beam. Motes may start up to 4 units behind it but not pass its end at 320.
            EXPECT_LE(DotProduct(p->origin, along), 320 + 1e-2f);
            EXPECT_GE(DotProduct(p->origin, along), -4 - 1e-2f);
        }
        EXPECT_EQ(motes, GetScaledCount(50));
    }
}

TEST_F(FxSphere, TheLargerExplosionsSparksWidenOnCurvingPathsAndGoWithIt)
{
    const vec3_t up = {0, 0, 1};
    SendFree(FX_SPHERE_PLAYER_EXPLODE, 0, "db", up, 9);
    const int        born = cl.time, grow = 1000;
    int              sparks = 0;
    client_entity_s *core = nullptr;
    for (client_entity_s *e = clientEnts; e; e = e->next) {
        // Core and sparks share their type and both have add_to_view; the light tells the core
        // apart.
        if (e->add_to_view && e->dlight)
            core = e;
        else if (e->add_to_view)
            sparks++;
    }
    EXPECT_EQ(sparks, GetScaledCount(40));
    ASSERT_NE(core, nullptr);
    EXPECT_FLOAT_EQ(core->radius, 14 * 9 + 48);

    // Half a second on: every spark is 65 units out, on its own heading.
    cl.time += 500;
    int              out = 0;
    client_entity_s *spark = nullptr;
    for (client_entity_s *e = clientEnts; e; e = e->next)
        if (e->add_to_view && !e->dlight) {
            // Called directly after moving the clock, with no update between, so the position must
            // follow from the time alone. This also lets the test set the clock back afterwards.
            e->add_to_view(e, nullptr);
            out += std::fabs(Distance(e->r.origin, e->origin) - 65) < 1e-2f;
            spark = e;
        }
    EXPECT_EQ(out, sparks);
    ASSERT_NE(spark, nullptr);
    const float yaw_rate = spark->velocity2[YAW], pitch_rate = spark->velocity2[PITCH];
    // The turning rates may have either sign, so their size is checked, between 90 and 180 on each
    // axis.
    EXPECT_GE(std::fabs(yaw_rate), 90);
    EXPECT_LE(std::fabs(yaw_rate), 180);
    EXPECT_GE(std::fabs(pitch_rate), 90);
    EXPECT_LE(std::fabs(pitch_rate), 180);

    // Growing until its time is up, then the sparks fade; all gone a second after.
    cl.time = born;
    int last = born;
    while (clientEnts && cl.time < born + 5000) {
        // More than one effect of this type means that sparks are left besides the core, or that
        // several sparks outlive it.
        if (CountOfType(clientEnts, FX_SPHERE_PLAYER_EXPLODE) > 1)
            last = cl.time;
        cl.time += 50;
        UpdateEffects(&clientEnts, nullptr);
        if (cl.time == born + grow + 50) {
            EXPECT_LT(spark->d_alpha, 0) << "fading once the core's time is up";
        }
    }
    EXPECT_EQ(clientEnts, nullptr);
    // Sparks must last the core's 1000 ms and 1000 more, less one step of 50: at least 1950 ms,
    // and at most 3000.
    EXPECT_GE(last - born, grow + 1000 - 50);
    EXPECT_LE(last - born, 3 * grow);
}
