// Particles in closed form: the fade a new particle gets, pulsing alpha,
// the motion modes about their entity, absolute particles, the bounded view
// list and the distance culling at the lowest detail.
#include "support/fx_fixture.h"

#include <cmath>

using FxParticles = nvtest::FxTest;

namespace {

// KeepSelfAI and the very long update period keep the entity alive while a test moves the clock,
// so what disappears is the particles and not their holder. It goes on clientEnts, where
// fxe.Clear() can drop it.
client_entity_s *Holder(float x, float y, float z, uint32_t flags = 0)
{
    const vec3_t     o = {x, y, z};
    client_entity_s *e = ClientEntity_new(1, flags | CEF_NO_DRAW, o, nullptr, 100000);
    e->update = KeepSelfAI;
    AddEffect(nullptr, e);
    return e;
}

// The view list's record of an entity's only particle at `ms` after its start.
rparticle_s ShownAt(client_entity_s *e, int start, int ms)
{
    // Particles are placed by this clock alone, so setting it stands in for waiting. Both counts
    // are zeroed so that the record lands at index 0 of whichever list takes it. The particle must
    // still be showing at that time, or the record returned is an old one.
    ParticleUpdateTime = start + ms;
    cls.r_numparticles = cls.r_num_alpha_particles = 0;
    AddParticlesToView(e);
    return cls.r_numparticles ? cls.r_particles[0] : cls.r_alpha_particles[0];
}

const byte kWhite[4] = {255, 255, 255, 255};

}  // namespace

TEST_F(FxParticles, ANewParticleFadesToNothingOverMostOfItsDurationAndIsThenRemoved)
{
    // The fade rate varies from particle to particle, so several are tried. Over 1000 ms it lies
    // between 255 and 255 / 0.8 = 318.75 a second, which empties the alpha after 0.8 to 1 second.
    // At 790 ms even the fastest has about 3 left.
    for (int i = 0; i < 20; i++) {
        ParticleUpdateTime = 5000;
        client_entity_s   *e = Holder(100, 0, 0);
        client_particle_s *p = ClientParticle_new(PARTICLE_POINT, kWhite, 1000);
        AddParticleToList(e, p);
        EXPECT_GE(p->d_alpha, -318.76f);
        EXPECT_LE(p->d_alpha, -255.0f);
        EXPECT_FLOAT_EQ(p->acceleration[2], -80.0f);
        ParticleUpdateTime = 5000 + 790;
        EXPECT_EQ(UpdateParticles(e), 1) << "still showing at 0.79 s";
        ParticleUpdateTime = 5000 + 1001;
        EXPECT_EQ(UpdateParticles(e), 0) << "gone once its time is up";
        EXPECT_EQ(e->particles, nullptr);
        fxe.Clear();
    }
}

TEST_F(FxParticles, APulsingParticleFadesInThenOut)
{
    client_entity_s   *e = Holder(100, 0, 0);
    const byte         clear[4] = {255, 255, 255, 0};
    client_particle_s *p = ClientParticle_new(PARTICLE_POINT | PFL_PULSE_ALPHA, clear, 2000);
    // Alpha climbs from 0 by 510 a second and folds back past 255: at 500 ms it is 255, at 750 ms
    // 382 becomes 510 - 382 = 128, and at 1000 ms it is 0. The particle is then removed with half
    // of its 2000 ms unused.
    p->d_alpha = 510;
    AddParticleToList(e, p);
    const int start = p->start_time;
    EXPECT_EQ(ShownAt(e, start, 500).color[3], 255);
    EXPECT_EQ(ShownAt(e, start, 750).color[3], 128) << "510 - 382";
    ParticleUpdateTime = start + 1000;
    EXPECT_EQ(UpdateParticles(e), 0) << "folded back to nothing";
}

TEST_F(FxParticles, MotionModesPlaceParticlesAboutTheirEntity)
{
    // For the cylinder modes the origin holds radius, angle and height along the axis. The
    // straight row after 0.5 s gives x = 1 + 10 * 0.5 = 6 and z = 3 - 80 * 0.25 / 2 = -7. In the
    // sphere row the -80 does not act as a fall, which would have left z at -30. The absolute row
    // takes the entity's place off because the checks add it back.
    struct {
        const char *what;
        uint32_t    mode;
        vec3_t      origin, velocity, acceleration;
        uint32_t    entity_flags;
        int         ms;
        vec3_t      want;  // relative to the entity at (100, 20, 30), or absolute
    } cases[] = {
        {"straight", PFL_MOVE_NORM, {1, 2, 3}, {10, 0, 0}, {0, 0, -80}, 0, 500, {6, 2, -7}},
        {"cylinder about z", PFL_MOVE_CYL_Z, {10, float(M_PI / 2), 5}, {0, 0, 0}, {0, 0, 0}, 0, 0, {0, 10, 5}},
        {"cylinder about x", PFL_MOVE_CYL_X, {10, 0, 5}, {0, 0, 0}, {0, 0, 0}, 0, 0, {5, 10, 0}},
        {"cylinder about y", PFL_MOVE_CYL_Y, {10, float(M_PI), 5}, {0, 0, 0}, {0, 0, 0}, 0, 0, {-10, 5, 0}},
        // the pitch grows by the y acceleration: pi/2 after a second
        {"sphere", PFL_MOVE_SPHERE, {10, 0, 0}, {0, 0, 0}, {0, float(M_PI), -80}, 0, 1000, {0, 0, 10}},
        {"absolute ignores entity and mode",
         PFL_MOVE_CYL_Z,
         {7, 8, 9},
         {0, 0, 0},
         {0, 0, 0},
         CEF_ABSOLUTE_PARTS,
         0,
         {7 - 100, 8 - 20, 9 - 30}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        client_entity_s   *e = Holder(100, 20, 30, c.entity_flags);
        client_particle_s *p = ClientParticle_new(PARTICLE_POINT | c.mode, kWhite, 5000);
        VectorCopy(c.origin, p->origin);
        VectorCopy(c.velocity, p->velocity);
        VectorCopy(c.acceleration, p->acceleration);
        // Without a fade the particle is still there to be recorded at each case's time.
        p->d_alpha = 0;
        AddParticleToList(e, p);
        rparticle_s r = ShownAt(e, p->start_time, c.ms);
        EXPECT_NEAR(r.origin[0], 100 + c.want[0], 1e-3f);
        EXPECT_NEAR(r.origin[1], 20 + c.want[1], 1e-3f);
        EXPECT_NEAR(r.origin[2], 30 + c.want[2], 1e-3f);
    }
}

TEST_F(FxParticles, AFullViewListTakesNoMoreOfTheEntitysParticles)
{
    client_entity_s *a = Holder(100, 0, 0), *b = Holder(100, 5, 0);
    // With b's three plain particles there are two more than the list holds, so it fills up
    // whichever entity is drawn first.
    for (int i = 0; i < MAX_VIEW_PARTICLES - 1; i++)
        AddParticleToList(a, ClientParticle_new(PARTICLE_POINT, kWhite, 5000));
    for (int i = 0; i < 3; i++)
        AddParticleToList(b, ClientParticle_new(PARTICLE_POINT, kWhite, 5000));
    AddParticleToList(b, ClientParticle_new(PARTICLE_POINT | PFL_ADDITIVE, kWhite, 5000));
    nvtest::BeginView();
    fxe.AddEffects(false);
    EXPECT_EQ(cls.r_numparticles, MAX_VIEW_PARTICLES);
    // The additive particle has its own list but may be passed over once the plain one is full, so
    // both 0 and 1 are accepted.
    EXPECT_LE(cls.r_num_alpha_particles, 1) << "the additive list fills on its own";
}

TEST_F(FxParticles, AtDetailZeroParticlesNearerThanTheNearClipAreNotShown)
{
    Cvar_Set("r_detail", "0");
    client_entity_s *e = Holder(50, 0, 0);
    AddParticleToList(e, ClientParticle_new(PARTICLE_POINT, kWhite, 5000));
    nvtest::BeginView();
    fxe.AddEffects(false);
    EXPECT_EQ(cls.r_numparticles, 0);
    // The same particle at the same distance now shows, so only the detail setting hid it.
    Cvar_Set("r_detail", "2");
    nvtest::BeginView();
    fxe.AddEffects(false);
    EXPECT_EQ(cls.r_numparticles, 1);
    // The flag is set on the live particle with the detail still at 2, so this time the flag alone
    // does the culling.
    e->particles->type |= PFL_NEARFAR_CULL;
    nvtest::BeginView();
    fxe.AddEffects(false);
    EXPECT_EQ(cls.r_numparticles, 0) << "culled at every detail";
}

TEST_F(FxParticles, AnAdvancedParticleStartsLaterOnTheSamePath)
{
    client_particle_s *p = ClientParticle_new(PARTICLE_POINT, kWhite, 5000);
    VectorSet(p->velocity, 10, 0, 0);
    AdvanceParticle(p, 500);
    // Half a second at speed 10 gives x = 5. The default acceleration of -80 gives z = -80 * 0.25
    // / 2 = -10 and a z velocity of -40.
    EXPECT_NEAR(p->origin[0], 5, 1e-4f);
    EXPECT_NEAR(p->origin[2], -10, 1e-4f);
    EXPECT_NEAR(p->velocity[2], -40, 1e-4f);
    // This particle was never added to an entity, so the test has to free it itself.
    client_particle_s *list = p;
    RemoveParticleList(&list);
    EXPECT_EQ(list, nullptr);
}

TEST_F(FxParticles, AParticleMadeAfterAStretchWithNoEffectsLivesItsWholeDuration)
{
    // Two seconds with every list empty: the particle clock must keep up.
    fxe.Clear();
    // If the particle clock stood still over these 2000 ms, the new particle would get a start
    // time two seconds old, and the next update would remove it as long past its 500 ms.
    for (int i = 0; i < 20; i++) {
        cl.time += 100;
        PostRenderUpdate();
    }
    client_entity_s *e = Holder(0, 0, 0);
    const byte       white[4] = {255, 255, 255, 255};
    AddParticleToList(e, ClientParticle_new(1, white, 500));
    cl.time += 100;
    PostRenderUpdate();
    EXPECT_NE(e->particles, nullptr) << "100 ms into a 500 ms life";
}
