// The shrines: each blessing's countdown and the updates that make
// particles, the staff blessing's colour and ring, the speed ring's fading,
// the health lightning's one bolt a volley on the software renderer, the
// ghost images, and the shrine's ball by kind (a kind past the table shows
// nothing and the stream goes on).
#include "support/fx_fixture.h"
#include "support/fx_world.h"

#include <cmath>

using FxShrine = nvtest::FxFullDetailTest;

namespace {

// Runs a holder's updates until it goes: how many it lived and how many of
// them made particles.
struct countdown_s {
    // The first counts updates that returned nonzero, the second those among them that left the
    // holder with more particles than before.
    int updates = 0, with_particles = 0;
};
// Calls update directly until it returns zero; that last call is not counted. Particles are judged
// by growth of the total, so ones left from earlier updates do not count again. The guard ends the
// loop after 1000 rounds if a holder never finishes.
countdown_s RunDown(client_entity_s *h, clentity_s *owner)
{
    countdown_s out;
    for (int guard = 0; guard < 1000; guard++) {
        const int before = nvtest::CountParticles(h);
        if (!h->update(h, owner))
            break;
        out.updates++;
        out.with_particles += nvtest::CountParticles(h) > before;
    }
    return out;
}

}  // namespace

// For mana the figures mean that 16 updates succeed, 12 of them add particles, and the 17th
// returns zero. Speed is the exception in the table: its 49 updates all add particles.
TEST_F(FxShrine, EachBlessingCountsDownAndMakesParticlesOnlyWhileItsCountIsHigh)
{
    struct {
        const char *what;
        int         type;
        int         period, updates, with_particles;
    } cases[] = {
        {"mana", FX_SHRINE_MANA, 100, 16, 12},         {"breath", FX_SHRINE_LUNGS, 50, 39, 29},
        {"reflection", FX_SHRINE_REFLECT, 25, 59, 35}, {"armour", FX_SHRINE_ARMOR, 100, 17, 13},
        {"staff", FX_SHRINE_STAFF, 50, 29, 21},        {"speed", FX_SHRINE_SPEED, 30, 49, 49},
        {"power-up", FX_SHRINE_POWERUP, 75, 37, 13},
    };
    clentity_s &owner = cl_entities[1];
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        client_entity_s *h = OwnedEffect(owner, c.type, FXF_AT_OWNER);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->update_period, c.period);
        EXPECT_EQ(h->add_to_view, LinkedEntityUpdatePlacement) << "it follows the player";
        // The holder itself is not drawn; what is seen of the blessing is its particles.
        EXPECT_TRUE(h->flags & CEF_NO_DRAW);
        // Starting from no particles, the growth RunDown sees comes from the updates alone.
        EXPECT_EQ(nvtest::CountParticles(h), 0);
        const countdown_s run = RunDown(h, &owner);
        EXPECT_EQ(run.updates, c.updates) << "removed at the update after";
        EXPECT_EQ(run.with_particles, c.with_particles);
        // RunDown bypasses the code that would unlink a finished holder, so it is still in the
        // owner's list here. Removing it leaves the list empty for the next case; h must not be
        // used afterwards.
        RemoveEffectList(&owner.effects);
    }
}

// The blessings whose particles move: mana gathers inward onto the player
// from a sphere of 100 around a point 32 above him; breath rises from his
// feet and speeds up as it goes.
TEST_F(FxShrine, TheMovingBlessingsParticlesGoTheirWay)
{
    struct {
        const char *what;
        int         type;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*check)(const client_particle_s &p);
    } cases[] = {
        {"mana gathers inward", FX_SHRINE_MANA,
         [](const client_particle_s &p) {
             // Taking 32 off the height moves the origin to the centre of the sphere. Once
             // normalized, out points from that centre to the particle, so a negative dot product
             // with it means motion inward.
             vec3_t out = {p.origin[0], p.origin[1], p.origin[2] - 32};
             EXPECT_NEAR(VectorLength(out), 100, 0.01f);
             VectorNormalize(out);
             EXPECT_NEAR(DotProduct(p.velocity, out), -12.5f, 0.01f) << "it starts inward";
             EXPECT_NEAR(DotProduct(p.acceleration, out), -800, 0.1f) << "and speeds up inward";
             // The dot product above is already -800. A total length of 800 as well leaves no room
             // for a sideways part.
             EXPECT_NEAR(VectorLength(p.acceleration), 800, 0.1f) << "straight inward";
         }},
        {"breath rises", FX_SHRINE_LUNGS,
         [](const client_particle_s &p) {
             EXPECT_FLOAT_EQ(p.origin[2], -30);
             EXPECT_EQ(p.velocity[0], 0);
             EXPECT_EQ(p.velocity[1], 0);
             EXPECT_GE(p.velocity[2], 10);
             EXPECT_LE(p.velocity[2], 40);
             EXPECT_GE(p.acceleration[2], 300);
             EXPECT_LE(p.acceleration[2], 1000);
         }},
    };
    clentity_s &owner = cl_entities[1];
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        client_entity_s *h = OwnedEffect(owner, c.type, FXF_AT_OWNER);
        ASSERT_NE(h, nullptr);
        // The first updates may make no particles, so up to 20 are tried. The assertion after the
        // loop is needed because the walk over an empty list would check nothing and pass.
        for (int guard = 0; guard < 20 && !h->particles; guard++)
            ASSERT_TRUE(h->update(h, &owner));
        ASSERT_NE(h->particles, nullptr);
        for (const client_particle_s *p = h->particles; p; p = p->next)
            c.check(*p);
        RemoveEffectList(&owner.effects);
    }
}

// Runs the 21 updates that make particles, n from 29 down to 9, which agrees with the staff row of
// the countdown table. The radius and colour checked at the end are those of the last ring.
TEST_F(FxShrine, TheStaffBlessingTurnsOrangeAndItsRingsWiden)
{
    clentity_s      &owner = cl_entities[1];
    client_entity_s *h = OwnedEffect(owner, FX_SHRINE_STAFF, FXF_AT_OWNER);
    ASSERT_NE(h, nullptr);
    float last_radius = 0;
    byte  last_green = 0, last_blue = 0;
    for (int n = 29; n >= 9; n--) {
        // The colour is read before the update because the new particles take the holder's colour
        // as it was before that update changes it.
        last_green = h->r.color[1], last_blue = h->r.color[2];
        // With the old particles gone, the head of the list is sure to come from the update that
        // follows.
        RemoveParticleList(&h->particles);
        ASSERT_TRUE(h->update(h, &owner));
        ASSERT_NE(h->particles, nullptr) << n;
        last_radius = std::hypot(h->particles->origin[0], h->particles->origin[1]);
        EXPECT_EQ(h->particles->color[1], last_green);
    }
    EXPECT_NEAR(last_radius, 19.09f, 0.01f);
    EXPECT_EQ(last_green, 35);
    EXPECT_EQ(last_blue, 0);
    // Colour channels are bytes, so taking more from a blue of 0 would wrap round to a high value.
    // One update past zero shows that it is held there.
    EXPECT_EQ(h->r.color[2], 0) << "blue stays at 0";
}

// The ring loses 14 of alpha with each of its last 17 updates: 17 * 14 is 238 at the first of them
// and 14 at the last. The update before those still has the full 255.
TEST_F(FxShrine, TheSpeedRingFadesOverItsLastSeventeenUpdates)
{
    clentity_s      &owner = cl_entities[1];
    client_entity_s *h = OwnedEffect(owner, FX_SHRINE_SPEED, FXF_AT_OWNER);
    ASSERT_NE(h, nullptr);
    std::vector<int> alphas;
    while (true) {
        RemoveParticleList(&h->particles);
        if (!h->update(h, &owner))
            break;
        // The ring is the particle whose low seven type bits are 26. If none is found, -1 is
        // recorded, which no expected alpha matches.
        int ring = -1;
        for (client_particle_s *p = h->particles; p; p = p->next)
            if ((p->type & 0x7f) == 26)
                ring = p->color[3];
        alphas.push_back(ring);
    }
    ASSERT_EQ(alphas.size(), 49u);
    EXPECT_EQ(alphas[49 - 18], 255);
    EXPECT_EQ(alphas[49 - 17], 238);
    EXPECT_EQ(alphas.back(), 14);
}

TEST_F(FxShrine, HealthLightningFallsInVolleysOneBoltEachOnTheSoftwareRenderer)
{
    struct {
        const char *renderer;
        int         lo, hi;  // bolts a volley
    } cases[] = {{"soft", 1, 1}, {"gl", 2, 3}};
    clentity_s &owner = cl_entities[1];
    for (auto &c : cases) {
        SCOPED_TRACE(c.renderer);
        Cvar_Set("vid_ref", c.renderer);
        AddServerEntities(nullptr);  // where the library learns which renderer draws
        client_entity_s *h = OwnedEffect(owner, FX_SHRINE_HEALTH, FXF_AT_OWNER);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->update_period, 120);
        // A volley at once: its bolts start 20 out at height 70, on the main path.
        int starts = 0;
        // A bolt is counted by its first particle, the one at height exactly 70 with scale 1.2, so
        // the number of matches is the number of bolts in the opening volley.
        for (client_particle_s *p = h->particles; p; p = p->next)
            starts += p->origin[2] == 70 && p->scale == 1.2f;
        EXPECT_GE(starts, c.lo);
        EXPECT_LE(starts, c.hi);
        EXPECT_GE(nvtest::OwnParticles(h), 200 * c.lo) << "the main paths alone";
        // The volley made on creation is the first, so eight volleys mean seven successful
        // updates. Each of those also picks the wait for the next one, between 100 and 700.
        int volleys = 1;
        while (h->update(h, &owner)) {
            volleys++;
            EXPECT_GE(h->update_period, 100);
            EXPECT_LE(h->update_period, 700);
        }
        EXPECT_EQ(volleys, 8);
        // The holder keeps its start height in word 7. Eight volleys at 5 apiece bring it from 70
        // down to 30.
        EXPECT_FLOAT_EQ(WordF(h, 7), 70 - 5.0f * 8) << "each volley starts lower";
        RemoveEffectList(&owner.effects);
    }
    // The renderer choice outlives the test, so the cvar is set back and the library is made to
    // read it again.
    Cvar_Set("vid_ref", "soft");
    AddServerEntities(nullptr);
}

TEST_F(FxShrine, TheLightSwellsAndGhostImagesComeAndGo)
{
    clentity_s      &owner = cl_entities[1];
    client_entity_s *light = OwnedEffect(owner, FX_SHRINE_LIGHT, FXF_AT_OWNER);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->update_period, 2000);
    EXPECT_GT(light->d_scale, 0);
    EXPECT_LT(light->d_alpha, 0);
    EXPECT_EQ(light->add_to_view, LinkedEntityUpdatePlacement);

    client_entity_s *ghost = OwnedEffect(owner, FX_SHRINE_GHOST, FXF_AT_OWNER);
    ASSERT_NE(ghost, nullptr);
    // The images appear with the ghost's update, linked to the same owner as the ghost itself,
    // which is why the loop below has to skip it.
    ASSERT_TRUE(ghost->update(ghost, &owner));
    int images = 0;
    for (client_entity_s *e = owner.effects; e; e = e->next)
        if (e != ghost) {
            images++;
            EXPECT_EQ(e->add_to_view, OffsetLinkedEntityUpdatePlacement);
            EXPECT_GT(e->d_alpha, 0) << "brightening";
            // The first update turns the image from brightening to fading, and the second returns
            // zero to end it. Both are called directly, so the image stays linked and the loop can
            // still read its next pointer.
            ASSERT_TRUE(e->update(e, &owner));
            EXPECT_LT(e->d_alpha, 0) << "then fading";
            EXPECT_FALSE(e->update(e, &owner));
        }
    EXPECT_GE(images, 3);
    EXPECT_LE(images, 5);
    RemoveEffectList(&owner.effects);
}

// Besides the looks of each kind, this checks that the ball's direction and byte are read even
// when the kind shows nothing. The blood effect written behind it would be misread if they were
// left in the stream.
TEST_F(FxShrine, TheBallSparklesInItsKindsSpritesAndItsBurstFlashes)
{
    struct {
        const char *what;
        int         kind;
        int         lo, hi;  // sprites
        bool        shown;
    } cases[] = {
        {"kind 0", 0, 24, 52, true},          {"kind 7: a sprite of its own", 7, 31, 34, true},
        {"kind 11", 11, 26, 26, true},        {"kind 12: none", 12, 0, 0, false},
        {"kind 255: none", 255, 0, 0, false},
    };
    clentity_s &shrine = cl_entities[40];
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        RemoveEffectList(&shrine.effects);
        fxe.Clear();
        const vec3_t at = {0, 0, 0}, facing = {1, 0, 0};
        PF_WriteEffect(nullptr, FX_SHRINE_BALL, 0, at, "db", facing, c.kind);
        PF_WriteEffect(nullptr, FX_BLOOD, 0, at, "ub", facing, 1);
        ASSERT_TRUE(ParseBuffer(&shrine, nvtest::TakeWorldEffects(), 2));
        EXPECT_EQ(FX_SpawnCount(FX_BLOOD), 1) << "the stream goes on";
        // The count is cleared so that the next case again expects exactly one blood effect.
        FX_ResetSpawnCounts();
        client_entity_s *ball = shrine.effects;
        ASSERT_EQ(ball != nullptr, c.shown);
        if (!ball)
            continue;
        // The facing is (1, 0, 0), so 25 units in front of the shrine shows up in x alone; the
        // ball also sits 10 below the origin.
        EXPECT_NEAR(ball->r.origin[0], 25, 1e-3f) << "in front of the shrine";
        EXPECT_FLOAT_EQ(ball->r.origin[2], -10);
        for (int i = 0; i < 10; i++)
            ASSERT_TRUE(ball->update(ball, &shrine));
        EXPECT_EQ(ball->update_period, 150);
        for (const client_particle_s *p = ball->particles; p; p = p->next) {
            // The low seven bits of the type are the sprite and the flags lie above them. Kind 0
            // uses sprites 24 and 52 with nothing between, which the range check could not tell,
            // hence the extra test. Sprite 26 is the one drawn tinted and without the additive
            // flag.
            const int sprite = int(p->type & 0x7f);
            if (c.kind == 0) {
                EXPECT_TRUE(sprite == 52 || sprite == 24);
            }
            EXPECT_GE(sprite, c.lo);
            EXPECT_LE(sprite, c.hi);
            EXPECT_EQ((p->type & PFL_ADDITIVE) != 0, sprite != 26);
            EXPECT_EQ(p->color[3], 245);
            if (sprite == 26) {
                EXPECT_EQ(p->color[0], 0x40) << "tinted";
            }
        }

        PF_WriteEffect(nullptr, FX_SHRINE_BALL_EXPLODE, 0, at, "db", facing, c.kind);
        ASSERT_TRUE(ParseBuffer(&shrine, nvtest::TakeWorldEffects(), 1));
        // The flash has no owner and goes to clientEnts, which fxe.Clear emptied at the start of
        // the case. The burst's particles hang on the shrine, at the head of its list.
        ASSERT_NE(clientEnts, nullptr) << "the flash";
        EXPECT_EQ(clientEnts->r.frame, 1);
        int burst = 0;
        for (const client_particle_s *p = shrine.effects->particles; p; p = p->next)
            burst++;
        // The number of particles follows the detail setting, so it is compared with the scaled
        // count and not with 20.
        EXPECT_EQ(burst, GetScaledCount(20));
        EXPECT_TRUE(shrine.effects->flags & CEF_NEEDS_OWNER);
    }
    RemoveEffectList(&shrine.effects);
}

// The effect carries one byte and creates nothing on the owner. Were that byte left unread, the
// blood effect after it would start at the wrong place.
TEST_F(FxShrine, ThePlayersOwnShrineEffectReadsItsByteAndMakesNothing)
{
    clentity_s  &owner = cl_entities[1];
    const vec3_t at = {0, 0, 0}, up = {0, 0, 1};
    RemoveEffectList(&owner.effects);
    PF_WriteEffect(nullptr, FX_SHRINE_PLAYER, 0, at, "b", 3);
    PF_WriteEffect(nullptr, FX_BLOOD, 0, at, "ub", up, 1);
    ASSERT_TRUE(ParseBuffer(&owner, nvtest::TakeWorldEffects(), 2));
    EXPECT_EQ(owner.effects, nullptr);
    EXPECT_EQ(FX_SpawnCount(FX_BLOOD), 1) << "the stream stays in step";
}
