// The view pass and the update pass: culling against the cone, the bounded
// view lists, alpha and scale rates, and the byte the alpha becomes.
#include "support/fx_fixture.h"

using nvtest::FxTest;
using FxView = nvtest::FxTest;

namespace {

// Static storage is filled with zeros and lasts for the whole run, so the address stays valid
// across tests. No real model is built in it.
model_s *FakeModel()
{
    static byte storage[64];
    return reinterpret_cast<model_s *>(storage);
}
// An entity's r.model points to a model pointer, not to a model, so the pointer itself needs a
// lasting address.
model_s *fake_model = FakeModel();

// Adds the entity to the free list, with no owner and a life long enough to outlast the tests that
// advance the time. The radius is left as ClientEntity_new sets it.
client_entity_s *Drawable(float x, float y, float z)
{
    const vec3_t     o = {x, y, z};
    client_entity_s *e = ClientEntity_new(1, 0, o, nullptr, 100000);
    e->r.model = &fake_model;
    AddEffect(nullptr, e);
    return e;
}

}  // namespace

TEST_F(FxView, CullingFollowsTheConeTheEyeAndTheRadius)
{
    // The rows are meant for an eye at the origin that looks along +x. At 100 units behind, a
    // radius of 1 stays out of the cone, while 250 reaches past the eye and into it.
    struct Case {
        const char *what;
        vec3_t      at;
        float       radius;
        bool        shown;
    } cases[] = {
        {"ahead", {100, 0, 0}, 1, true},
        {"at the eye", {0, 0, 0}, 1, true},
        {"behind", {-100, 0, 0}, 1, false},
        {"behind but wide enough", {-100, 0, 0}, 250, true},
        {"beyond the far clip", {5000, 0, 0}, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the entities of earlier rows would be counted too, and the expected count
        // of 0 or 1 would not hold.
        fxe.Clear();
        client_entity_s *e = Drawable(c.at[0], c.at[1], c.at[2]);
        e->radius = c.radius;
        nvtest::BeginView();
        fxe.AddEffects(false);
        EXPECT_EQ(cls.r_numentities, c.shown ? 1 : 0);
        EXPECT_EQ((e->flags & CEF_CULLED) == 0, c.shown);
    }
}

TEST_F(FxView, AtDetailZeroANearEntityShowsOnlyWithALight)
{
    Cvar_Set("r_detail", "0");
    // Both entities stand at the same point, 10 units from the eye, so the light is the only thing
    // that can decide between them.
    client_entity_s *plain = Drawable(10, 0, 0);
    client_entity_s *lit = Drawable(10, 0, 0);
    const byte       white[4] = {255, 255, 255, 255};
    lit->dlight = CE_DLight_new(white, 200, 0);
    nvtest::BeginView();
    fxe.AddEffects(false);
    EXPECT_TRUE(plain->flags & CEF_CULLED);
    EXPECT_FALSE(lit->flags & CEF_CULLED);
    EXPECT_EQ(cls.r_numdlights, 1);
}

TEST_F(FxView, TheOpaqueListHoldsOneHundredAndTwentyEightAndTheRestWait)
{
    std::vector<client_entity_s *> ents;
    // The x values run from 100 to 228, all ahead of the eye, so none is left out by culling. New
    // effects go to the head of the list, which makes the first one created the last to be
    // visited.
    for (int i = 0; i < 129; i++)
        ents.push_back(Drawable(100 + i, 0, 0));
    nvtest::BeginView();
    fxe.AddEffects(false);
    EXPECT_EQ(cls.r_numentities, MAX_VIEW_ENTITIES);
    EXPECT_TRUE(ents.front()->flags & CEF_NOT_LISTED) << "added last, refused";
    nvtest::BeginView();
    // Taking the newest entity out of drawing leaves 128 candidates, so the one refused before now
    // finds a place.
    ents.back()->flags |= CEF_NO_DRAW;
    fxe.AddEffects(false);
    EXPECT_FALSE(ents.front()->flags & CEF_NOT_LISTED) << "tried again next frame";
}

TEST_F(FxView, TheAlphaByteIsClampedAndAFadedEntityIsNeverDrawnAgain)
{
    // The product with 255 is cut, not rounded: 0.5 gives 127.5 and so 127. Without the clamp 1.5
    // would give 382, which wraps to 126 in a byte.
    struct Case {
        float alpha;
        int   byte_value;
    } cases[] = {{1.5f, 255}, {1.0f, 255}, {0.5f, 127}, {-0.2f, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.alpha);
        EXPECT_EQ(AlphaByte(c.alpha), c.byte_value);
    }

    client_entity_s *bright = Drawable(100, 0, 0);
    bright->alpha = 1.5f;  // an effect that overshoots its fade-in
    nvtest::BeginView();
    fxe.AddEffects(false);
    EXPECT_EQ(bright->r.color[3], 255);
    EXPECT_EQ(cls.r_numentities, 1) << "opaque, not wrapped into a faint alpha entity";

    bright->alpha = -0.1f;
    nvtest::BeginView();
    fxe.AddEffects(false);
    EXPECT_TRUE(bright->flags & CEF_DISAPPEARED);
    // A full alpha does not bring the entity back: CEF_DISAPPEARED was set in the view before and
    // outlasts the change.
    bright->alpha = 1;
    nvtest::BeginView();
    fxe.AddEffects(false);
    EXPECT_EQ(cls.r_numentities, 0);
}

TEST_F(FxView, ARisingAlphaStopsBelowFullOrPulsesBack)
{
    client_entity_s *steady = Drawable(100, 0, 0);
    client_entity_s *pulse = Drawable(100, 0, 0);
    for (client_entity_s *e : {steady, pulse}) {
        e->alpha = 0.5f;
        // Rates are per second, so a step of 0.049 s is enough to lift 0.5 to the limit of 0.99.
        // Both entities get there in the single pass below.
        e->d_alpha = 10;
    }
    pulse->flags |= CEF_PULSE_ALPHA;
    fxe.UpdateEffects();
    EXPECT_FLOAT_EQ(steady->alpha, 0.99f);
    // The plain entity keeps its level because its rate is zeroed, while the pulsing one has its
    // rate negated and fades from the next pass on.
    EXPECT_FLOAT_EQ(steady->d_alpha, 0);
    EXPECT_FLOAT_EQ(pulse->alpha, 0.99f);
    EXPECT_FLOAT_EQ(pulse->d_alpha, -10);
}

TEST_F(FxView, ParticlesOfAnEntityInViewReachTheirListUntilTheyAge)
{
    client_entity_s *e = Drawable(100, 0, 0);
    // The flag hides only the entity itself; its particles must still reach the view.
    e->flags |= CEF_NO_DRAW;
    const byte red[4] = {255, 0, 0, 255};
    for (int i = 0; i < 3; i++)
        AddParticleToList(e, ClientParticle_new(PARTICLE_POINT, red, 500));
    nvtest::BeginView();
    fxe.AddEffects(false);
    EXPECT_EQ(cls.r_numparticles, 3);
    // The particles were given no position, so the 100 is the entity's own x, added when they are
    // listed.
    EXPECT_FLOAT_EQ(cls.r_particles[0].origin[0], 100);
    // 600 ms is past the particles' 500 ms but far inside the entity's life, so e may still be
    // read after the pass.
    cl.time += 600;
    fxe.UpdateEffects();
    EXPECT_EQ(e->particles, nullptr);
}

namespace {

// An update that leaves a piece behind in its own list, then ends.
int LeaveAPieceAndEnd(client_entity_s *self, clentity_s *owner)
{
    // AddEffect changes the head of the list that the update pass is walking. A pass that relied
    // on the head it saw earlier would lose this piece when it unlinks self.
    AddEffect(owner, ClientEntity_new(2, CEF_NO_DRAW, self->r.origin, nullptr, 100000));
    return 0;
}

}  // namespace

// An entity whose update puts a new entity into its own list and ends is
// removed, and the new one stays in the list, wherever the old one stood:
// at the head of the free list, of an owner's list, or further down.
TEST_F(FxView, AnEntityThatEndsAfterAddingToItsOwnListLeavesTheNewOneListed)
{
    clentity_s &owner = cl_entities[60];
    struct Case {
        const char *what;
        clentity_s *owner;
        bool        at_head;
    } cases[] = {{"free, at the head", nullptr, true},
                 {"free, below another", nullptr, false},
                 {"owned, at the head", &owner, true},
                 {"owned, below another", &owner, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        // The last argument of 0 makes the ender due as soon as time moves on, while the stayer's
        // 100000 keeps it out of the pass. Types 1, 3 and the piece's 2 tell them apart
        // afterwards.
        client_entity_s *ender = ClientEntity_new(1, CEF_NO_DRAW, vec3_origin, nullptr, 0);
        ender->update = LeaveAPieceAndEnd;
        client_entity_s *stayer = ClientEntity_new(3, CEF_NO_DRAW, vec3_origin, nullptr, 100000);
        // The entity added last stands at the head, so the order of the two calls picks the
        // position.
        if (c.at_head) {
            AddEffect(c.owner, stayer);
            AddEffect(c.owner, ender);
        } else {
            AddEffect(c.owner, ender);
            AddEffect(c.owner, stayer);
        }
        const int used = FX_PoolUsed(FX_POOL_ENTITIES);
        cl.time += 10;
        fxe.UpdateEffects();
        client_entity_s *list = c.owner ? c.owner->effects : clientEnts;
        EXPECT_EQ(CountEffects(list), 2);
        EXPECT_EQ(nvtest::CountOfType(list, 1), 0) << "the ender is gone";
        EXPECT_EQ(nvtest::CountOfType(list, 2), 1) << "its piece is listed";
        EXPECT_EQ(nvtest::CountOfType(list, 3), 1);
        EXPECT_EQ(FX_PoolUsed(FX_POOL_ENTITIES), used) << "one taken, one given back";
    }
    // The last row leaves effects hanging on client entity 60, which would otherwise outlast the
    // loop.
    fxe.Clear();
}
