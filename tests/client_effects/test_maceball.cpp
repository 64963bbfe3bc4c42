// The mace balls and the ripper: the ball's growth and flicker, the bounce
// ring lying in the surface for any normal, the ripper's blades on their
// missiles (bad numbers get none), its beam and sparks by distance.
#include "support/fx_fixture.h"

#include <cmath>

using FxMaceball = nvtest::FxTest;

namespace {

using nvtest::CountOfType;

}  // namespace

TEST_F(FxMaceball, TheBallGrowsToItsFullSizeSpinsAndFlickers)
{
    clentity_s  &owner = cl_entities[5];
    const vec3_t at = {10, 20, 30};
    VectorCopy(at, owner.lerp_origin);
    // The server's writer fills a buffer, TakeWorldEffects hands over the bytes and ParseBuffer
    // plays them for the given entity, so the ball lands on the owner's list. The effects read
    // through ParseMessage below are given no such owner.
    PF_WriteEffect(nullptr, FX_MACEBALL, 0, at, nullptr);
    ASSERT_TRUE(ParseBuffer(&owner, nvtest::TakeWorldEffects(), 1));
    client_entity_s *ball = owner.effects;
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(ball->dlight, nullptr);
    EXPECT_FLOAT_EQ(ball->r.scale, 0.15f);
    EXPECT_EQ(ball->r.color[0], 255);
    EXPECT_EQ(ball->r.color[2], 0) << "yellow";

    // Twenty seconds in steps of 100 ms, far past the growth from 0.15 to about 0.9. A d_scale of
    // 0 afterwards shows that growth has been switched off, while the light goes on swinging
    // between 130 and 170 with client time.
    for (int i = 0; i < 200; i++) {
        cl.time += 100;
        PostRenderUpdate();
        ball->update(ball, &owner);
    }
    EXPECT_NEAR(ball->r.scale, 0.9f, 0.06f) << "it stops growing";
    EXPECT_FLOAT_EQ(ball->d_scale, 0);
    EXPECT_NEAR(ball->dlight->intensity, 150 + 20 * std::cos(float(cl.time) * 0.01f), 1e-3f);
    const float roll = ball->r.angles[ROLL];
    // Called again at the same client time, the roll still gains pi / 6, or 30 degrees, so the
    // spin goes by updates and not by time.
    ball->update(ball, &owner);
    EXPECT_NEAR(ball->r.angles[ROLL] - roll, 0.5235988f, 1e-5f);
}

TEST_F(FxMaceball, TheBounceRingLiesInTheSurfaceForAnyNormal)
{
    struct {
        const char *what;
        vec3_t      normal;
    } cases[] = {
        {"floor", {0, 0, 1}},
        {"ceiling", {0, 0, -1}},
        {"wall", {1, 0, 0}},
        {"slope", {0.6f, 0, 0.8f}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        const vec3_t at = {0, 0, 0};
        PF_WriteEffect(nullptr, FX_MACEBALL_BOUNCE, 0, at, "d", c.normal);
        ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
        // Directions travel as the nearest of a fixed set: the normal as it came.
        vec3_t n = {0, 0, 0};
        int    holders = 0;
        // The one undrawn entity moves at 128 along the direction the client decoded; dividing by
        // 128 gives that unit vector back.
        for (client_entity_s *e = clientEnts; e; e = e->next)
            if (e->flags & CEF_NO_DRAW) {
                holders++;
                VectorScale(e->velocity, 1.0f / 128, n);
            }
        EXPECT_EQ(holders, 1);
        EXPECT_NEAR(VectorLength(n), 1, 1e-3f) << "drifts off the surface at 128";
        // 0.95 allows about 18 degrees between the written normal and the decoded one. The
        // segments are held against the decoded one: at a reach of 96 a tilt of one degree would
        // already put an end 1.7 units off.
        EXPECT_GT(DotProduct(n, c.normal), 0.95f);
        int segments = 0;
        for (client_entity_s *e = clientEnts; e; e = e->next) {
            if (e->flags & CEF_NO_DRAW)
                continue;
            segments++;
            EXPECT_EQ(e->r.root_joint, SPRITE_LINE);
            EXPECT_NEAR(DotProduct(e->acceleration, n), 0, 1e-3f);
            EXPECT_NEAR(DotProduct(e->acceleration2, n), 0, 1e-3f);
            const float reach = VectorLength(e->acceleration2);
            EXPECT_GE(reach, 64 - 1e-2f);
            EXPECT_LE(reach, 96 + 1e-2f) << "on the ellipse";
            EXPECT_NEAR(DotProduct(e->velocity2, n), 8, 1e-3f);
            ASSERT_NE(e->particles, nullptr);
        }
        EXPECT_EQ(segments, 12);
    }
}

TEST_F(FxMaceball, TheRipperPutsBladesOnItsMissilesAndABeamByDistance)
{
    // Sparks grow with distance, 10 at 320, but stop at 40; at that rate 3000 would give 93. The
    // eight blade numbers run on from blade0. From -3 they are -3 to 4, and only 1 to 4 get a
    // blade; from four below the table's end the last four fall outside it.
    struct {
        const char *what;
        vec3_t      fire_point;
        short       blade0;  // the first blade's entity number; the rest follow
        int         blades, beams, sparks;
    } cases[] = {
        {"close: no beam", {4, 0, 0}, 10, 8, 0, 0},
        {"320 away", {320, 0, 0}, 10, 8, 1, 10},
        {"far: sparks capped", {3000, 0, 0}, 10, 8, 1, 40},
        {"blade numbers past the table", {320, 0, 0}, short(MAX_NETWORKABLE_EDICTS - 4), 4, 1, 10},
        {"the world is no blade", {320, 0, 0}, -3, 4, 1, 10},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        // The blades hang on entity lists and the count below walks the whole table, so the lists
        // must be empty before each row.
        for (int i = 0; i < MAX_NETWORKABLE_EDICTS; i++)
            RemoveEffectList(&cl_entities[i].effects);
        const vec3_t at = {0, 0, 0};
        short        n[8];
        for (int i = 0; i < 8; i++)
            n[i] = short(c.blade0 + i);
        PF_WriteEffect(nullptr, FX_RIPPER_EXPLODE, 0, at, "vbssssssss", c.fire_point, 64, n[0], n[1], n[2], n[3], n[4],
                       n[5], n[6], n[7]);
        ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));

        int              blades = 0;
        client_entity_s *first = nullptr;
        for (int i = 0; i < MAX_NETWORKABLE_EDICTS; i++)
            for (client_entity_s *e = cl_entities[i].effects; e; e = e->next) {
                blades++;
                if (i == c.blade0)
                    first = e;
            }
        EXPECT_EQ(blades, c.blades);
        if (c.blade0 == 10) {
            ASSERT_NE(first, nullptr);
            EXPECT_NEAR(first->velocity[0], 0, 1e-2f) << "byte 64 is a quarter turn";
            EXPECT_NEAR(first->velocity[1], 500, 1e-2f);
            // This one update adds four entities to clientEnts, so the total at the end has 4 more
            // in the rows that start at blade 10. At 320 that is 12 for the ring, 1 more, 1 beam,
            // 10 sparks and 4 ghosts: 28.
            first->update(first, &cl_entities[10]);
            EXPECT_EQ(CountOfType(clientEnts, FX_RIPPER_EXPLODE) - c.sparks - c.beams - 13, 4) << "four ghosts";
        }
        int beams = 0;
        // Ring pieces carry CEF_END_MOVES, which keeps them out of the count of beams.
        for (client_entity_s *e = clientEnts; e; e = e->next)
            beams += e->r.root_joint == SPRITE_LINE && !(e->flags & CEF_END_MOVES);
        EXPECT_EQ(beams, c.beams);
        int ring = 0;
        for (client_entity_s *e = clientEnts; e; e = e->next)
            ring += (e->flags & CEF_END_MOVES) != 0;
        EXPECT_EQ(ring, 12);
        EXPECT_EQ(CountOfType(clientEnts, FX_RIPPER_EXPLODE), 12 + 1 + c.beams + c.sparks + (c.blade0 == 10 ? 4 : 0));
    }
}

TEST_F(FxMaceball, TheBallsEndThrowsSparksMetalChunksAndShrinks)
{
    const vec3_t at = {0, 0, 0}, up = {0, 0, 1};
    PF_WriteEffect(nullptr, FX_MACEBALL_EXPLODE, 0, at, "d", up);
    ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
    client_entity_s *end = nullptr;
    int              chunks = 0;
    for (client_entity_s *e = clientEnts; e; e = e->next) {
        if (e->effect_id == FX_MACEBALL_EXPLODE)
            end = e;
        // The chunks are known by their collision flag. Each starts at most 0.15 from the centre
        // on each axis, so no more than sqrt(3) x 0.15, about 0.26, away.
        if (e->flags & CEF_COLLIDES) {
            chunks++;
            EXPECT_FLOAT_EQ(e->r.scale, 1.5f);
            EXPECT_LE(Distance(e->r.origin, at), std::sqrt(3 * 0.15f * 0.15f) + 1e-4f) << "thrown from the ball";
            EXPECT_GT(e->velocity[2], 0) << "along the direction";
        }
    }
    EXPECT_EQ(chunks, 5);
    ASSERT_NE(end, nullptr);
    int sparks = 0;
    for (client_particle_s *p = end->particles; p; p = p->next)
        sparks++;
    EXPECT_EQ(sparks, 32);
    EXPECT_NEAR(end->velocity[2], 8, 1e-4f);
    EXPECT_FLOAT_EQ(end->d_scale, -0.17f);
}
