// World emitters, halos and lens flares from the server's writer: animated
// props by row (a row past the table refused), ambient sounds by type,
// spark showers, the magic portal's life, the barrel's explosion, and when
// halos and flares show.
#include "support/fx_fixture.h"
#include "support/fx_world.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Writes one effect without an owner through the server's writer and takes the bytes straight
// back, so a test can hand them to ParseBuffer for an entity of its choice or wrap them in a Block
// for ParseMessage.
template <typename... Args> std::vector<byte> Effect(int type, int flags, const vec3_t at, const char *fmt, Args... a)
{
    PF_WriteEffect(nullptr, type, flags, at, fmt, a...);
    return nvtest::TakeWorldEffects();
}

// One start call as the fakes saw it. The defaults are values no test expects, so a field left
// unfilled would fail its check.
struct played_s {
    std::string name;
    float       volume = -1;
    int         attenuation = -1, entnum = -2;
};
std::vector<played_s> played;
// The name registered last. FakeRegister returns this one string's address for every sound, so the
// handle tells nothing and FakeStart reads the name from here. That names the right sound only
// while each start directly follows its own register call.
std::string           registering;
void                 *FakeRegister(const char *name)
{
    registering = name;
    return &registering;
}
void FakeStart(const vec3_t, int entnum, int, void *, float volume, int attenuation, float)
{
    played.push_back({registering, volume, attenuation, entnum});
}

}  // namespace

class FxEmitters : public nvtest::FxTest {
protected:
    // The detail level is set before the effects are registered and is part of the setup: at level
    // 1 a halo is not made at all. The owner's flags are cleared because its record is global and
    // outlives a test.
    void SetUp() override
    {
        FxTest::SetUp();
        Cvar_Set("r_detail", "2");
        fxe.Clear();
        RegisterClientEffects();
        owner.current.entity_number = 4;
        owner.current.effect_flags = 0;
    }
    // A reference into the client's global entity table, not a copy. Entity number 4 is what the
    // sound test expects back as entnum.
    clentity_s &owner = cl_entities[4];
};

TEST_F(FxEmitters, AnimatedPropsTakeTheirRowsModelFramesAndPace)
{
    // The low seven bits of byte_a pick the row and 0x80 asks for animation, so 2 | 0x80 is row 2
    // animated. That row starts at frame 7 and wraps to 0 after one step. Row 3 has no model, and
    // row 6 is sent without the bit and stands still.
    struct {
        int  byte_a;
        bool model, animates;
        int  first, after_one;
    } cases[] = {
        {0 | 0x80, true, true, 1, 2}, {2 | 0x80, true, true, 7, 0},  {3 | 0x80, false, true, 0, 0},
        {6, true, false, 0, 0},       {11 | 0x80, true, true, 0, 1},
    };
    const vec3_t angles = {0, 90, 0};
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "row byte " << c.byte_a);
        fxe.Clear();
        // After the row, the bytes 50 and 1 must come out as scale 1.0 and skin 1. The last
        // argument is how many effects the buffer holds.
        ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_ANIMATE, 0, vec3_origin, "bbbv", c.byte_a, 50, 1, angles), 1));
        ASSERT_EQ(CountEffects(owner.effects), 1);
        client_entity_s *e = owner.effects;
        EXPECT_EQ(e->r.model != nullptr, c.model);
        // The model field points to a slot that holds the model, so both levels are checked: first
        // that there is a slot, then that it was filled.
        if (c.model) {
            EXPECT_NE(*e->r.model, nullptr) << "its model is in the data";
        }
        EXPECT_FLOAT_EQ(e->r.scale, 1.0f);
        EXPECT_EQ(e->r.skin_index, 1);
        EXPECT_NEAR(e->r.angles[YAW], float(M_PI) / 2, 1e-5f) << "degrees become radians";
        EXPECT_EQ(e->r.frame, c.first);
        if (c.animates) {
            EXPECT_GE(e->next_think_time - cl.time, 40) << "neighbours do not move in step";
            // Called directly instead of letting time run, so exactly one animation step separates
            // the two frame checks.
            e->update(e, &owner);
            EXPECT_EQ(e->r.frame, c.after_one);
        } else {
            EXPECT_EQ(e->update_period, 1000);
        }
    }
    // Row 11 is accepted above and 12 is the first one refused. A good effect follows in the same
    // buffer: it is only read correctly if the refused one still consumed all its own bytes.
    for (int row : {12, 0x7f}) {
        fxe.Clear();
        std::vector<byte> bytes = Effect(FX_ANIMATE, 0, vec3_origin, "bbbv", row, 50, 1, angles);
        std::vector<byte> next = Effect(FX_ANIMATE, 0, vec3_origin, "bbbv", 1, 50, 1, angles);
        bytes.insert(bytes.end(), next.begin(), next.end());
        ASSERT_TRUE(ParseBuffer(&owner, bytes, 2));
        EXPECT_EQ(CountEffects(owner.effects), 1) << "row " << row << " refused, the next one made";
    }
}

TEST_F(FxEmitters, AmbientEmittersPlayTheirTypesSoundsOnTheirOwner)
{
    const auto saved_register = fxi.S_RegisterSound;
    const auto saved_start = fxi.S_StartSound;
    fxi.S_RegisterSound = FakeRegister;
    fxi.S_StartSound = FakeStart;
    // Type 99 is outside the known types and falls back to the same sound as type 0. A prefix
    // without ".wav" lets a type choose among several sounds.
    struct {
        int         type;
        std::string prefix;  // what every sound of the type starts with
        bool        at_origin;
    } cases[] = {{3, "ambient/gull", false},       {7, "ambient/frog", false},
                 {11, "ambient/bell.wav", false},  {38, "ambient/cavecreak1.wav", false},
                 {0, "ambient/rocks1.wav", false}, {99, "ambient/rocks1.wav", true}};
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        fxe.Clear();
        played.clear();
        const vec3_t at = {c.at_origin ? 0.0f : 10.0f, 0, 0};
        // The bytes are type, attenuation, volume and wait: 255 becomes volume 1.0. The
        // attenuation of 2 is expected back, except for the emitter at the world origin, which
        // plays with 0.
        ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_SOUND, 0, at, "bbbb", c.type, 2, 255, 1), 1));
        nvtest::RunEffects(3000, 20);
        // At least two plays are demanded before the loop, which would otherwise pass with nothing
        // heard.
        ASSERT_GE(played.size(), 2u);
        ASSERT_LE(played.size(), 7u) << "about one a second";
        for (const played_s &p : played) {
            EXPECT_EQ(p.name.rfind(c.prefix, 0), 0u) << p.name;
            EXPECT_FLOAT_EQ(p.volume, 1.0f);
            EXPECT_EQ(p.entnum, 4);
            EXPECT_EQ(p.attenuation, c.at_origin ? 0 : 2);
        }
    }
    played.clear();
    fxe.Clear();
    // With a wait of 0 the emitter updates every 20 ms instead of about once a second, so 200 ms
    // is enough to hear at least five plays.
    ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_SOUND, 0, vec3_origin, "bbbb", 3, 2, 255, 0), 1));
    EXPECT_EQ(owner.effects->update_period, 20);
    nvtest::RunEffects(200, 17);
    EXPECT_GE(played.size(), 5u) << "a wait of 0 plays every 17 ms";
    fxi.S_RegisterSound = saved_register;
    fxi.S_StartSound = saved_start;
}

TEST_F(FxEmitters, SparkShowersByKindAndTheBarrelsExplosion)
{
    const vec3_t up = {0, 0, 1};
    // Each spark brings a streak, and one light is added: two to four sparks give 5 to 9 entities,
    // five give 11, eight give 17. Fire sparks are particles on a single entity, so their count is
    // 1.
    struct {
        const char *what;
        int         type, flags, min, max;  // free entities: sparks, streaks, the light
        bool        fire;
    } cases[] = {{"sparks", FX_WALL_SPARKS, 0, 2 * 2 + 1, 2 * 4 + 1, false},
                 {"five sparks", FX_WALL_SPARKS, FXF_OPTION1, 11, 11, false},
                 {"big sparks", FX_GENERIC_SPARKS, 0, 17, 17, false},
                 {"fire sparks", FX_WALL_SPARKS, FXF_OPTION2, 1, 1, true}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        ASSERT_TRUE(ParseBuffer(&owner, Effect(c.type, c.flags, vec3_origin, "d", up), 1));
        const int n = CountEffects(clientEnts);
        EXPECT_GE(n, c.min);
        EXPECT_LE(n, c.max);
        EXPECT_EQ(nvtest::CountParticles(clientEnts) > 0, c.fire);
    }
    fxe.Clear();
    // The explosion has no owner, so it goes through ParseMessage as a world effect and its parts
    // land in the free list, clientEnts.
    ASSERT_TRUE(ParseMessage(nvtest::Block({Effect(FX_BARREL_EXPLODE, 0, vec3_origin, nullptr)})));
    EXPECT_EQ(CountEffects(clientEnts), 3 + 1 + 1) << "three small fireballs, the big one and the flash";
    EXPECT_EQ(nvtest::CountParticles(clientEnts), 16);
    nvtest::RunEffects(1000, 17);
    EXPECT_EQ(clientEnts, nullptr) << "all gone after 750 ms";
}

TEST_F(FxEmitters, AMagicPortalStaysOpenUntilItsTimeOrItsOwnersSignalThenCloses)
{
    const vec3_t angles = {0, 0, 0};
    // A portal sent with 1 second closes by itself. One sent with 0 stays open until its owner
    // carries EF_PORTAL_CLOSED, here raised after 2000 ms.
    struct {
        int  seconds;
        bool signal;
        int  open_for;
    } cases[] = {{1, false, 1000}, {0, true, 2000}};
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s");
        fxe.Clear();
        // The signalled case leaves the flag set on the global record, and a portal started with
        // it would be told to close at once.
        owner.current.effect_flags = 0;
        ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_MAGIC_PORTAL, 0, vec3_origin, "vbb", angles, 0, c.seconds), 1));
        // Kept to recognise the portal in the owner's list later. After closing it may be gone, so
        // from then on the pointer is only compared, never followed.
        client_entity_s *portal = owner.effects;
        ASSERT_NE(portal, nullptr);
        nvtest::RunEffects(c.open_for, 110);
        EXPECT_GT(nvtest::CountParticles(portal), 0) << "sparks while open";
        if (c.signal)
            owner.current.effect_flags = EF_PORTAL_CLOSED;
        // Closing takes time: about 300 ms after the end of the open phase the portal must still
        // be listed, and 2200 ms later it must not.
        nvtest::RunEffects(300, 110);
        bool alive = false;
        for (client_entity_s *e = owner.effects; e; e = e->next)
            alive |= e == portal;
        EXPECT_TRUE(alive) << "closing lingers";
        nvtest::RunEffects(2200, 110);
        alive = false;
        for (client_entity_s *e = owner.effects; e; e = e->next)
            alive |= e == portal;
        EXPECT_FALSE(alive);
    }
}

TEST_F(FxEmitters, HalosShowOnlyInViewWithinReachAndUncovered)
{
    nvtest::FxWorld world;
    VectorClear(cl.refdef.view_origin);
    VectorClear(cl.refdef.view_angles);  // looking along x
    // The reach includes its limit: 1024 units shows, 1024.5 does not. The point at 100, 100 is
    // near enough but lies 45 degrees off the view axis.
    struct {
        const char *what;
        float       x, y;
        bool        wall, shown;
    } cases[] = {{"ahead", 500, 0, false, true},
                 {"at 1024", 1024, 0, false, true},
                 {"at 1024.5", 1024.5f, 0, false, false},
                 {"off to the side", 100, 100, false, false},
                 {"behind a wall", 500, 0, true, false}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        // Planes stay in the shared list until removed, so a wall from one case would cover the
        // halo of the next. The wall at x 300 stands between the eye at 0 and the halo at 500.
        nvtest::FxPlanes().clear();
        if (c.wall)
            world.Plane(300, 0, 0, 1, 0, 0);
        const vec3_t at = {c.x, c.y, 0};
        ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_HALO, 0, at, nullptr), 1));
        ASSERT_EQ(CountEffects(owner.effects), 1);
        client_entity_s *h = owner.effects;
        // The update decides whether the halo shows, so it must run once before the flag is read.
        h->update(h, &owner);
        EXPECT_EQ((h->flags & CEF_NO_DRAW) == 0, c.shown);
        EXPECT_FLOAT_EQ(h->alpha, 0.6f) << "a wall does not change its alpha";
        // All bits of the mask must be set; others are left open.
        EXPECT_EQ(h->r.flags & 0x8c028u, 0x8c028u);
    }
    Cvar_Set("r_detail", "1");
    fxe.Clear();
    const vec3_t ahead = {500, 0, 0};
    // Parsing still succeeds at low detail: the effect is read and simply makes nothing.
    ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_HALO, 0, ahead, nullptr), 1));
    EXPECT_EQ(owner.effects, nullptr) << "none at detail 1";
}

TEST_F(FxEmitters, ALensFlareLaysItsElementsAlongTheViewAxis)
{
    nvtest::FxWorld world;
    VectorClear(cl.refdef.view_origin);
    VectorClear(cl.refdef.view_angles);
    const vec3_t ahead = {1000, 0, 0};
    ASSERT_TRUE(ParseMessage(nvtest::Block({Effect(FX_LENS_FLARE, 0, ahead, "bbbf", 255, 200, 100, 0.8)})));
    // Six elements along the axis and one glare.
    ASSERT_EQ(CountEffects(clientEnts), 7);
    const float        factors[6] = {1.0f, 0.7f, 0.3f, 0.1f, 0.0f, -0.2f};
    std::vector<float> xs;
    client_entity_s   *glare = nullptr;
    for (client_entity_s *e = clientEnts; e; e = e->next) {
        EXPECT_FALSE(e->flags & CEF_NO_DRAW);
        // The glare is told apart by a nonzero up[1], since the order of the list is not relied
        // on.
        if (e->up[1] != 0)
            glare = e;
        else
            xs.push_back(e->r.origin[0]);
    }
    ASSERT_NE(glare, nullptr);
    EXPECT_NEAR(glare->r.origin[0], 16, 1e-3f) << "just before the eye";
    EXPECT_NEAR(glare->alpha, 0.8f, 1e-4f);
    std::sort(xs.begin(), xs.end());
    std::vector<float> want;
    for (float k : factors)
        want.push_back(251.01f - k * 10);  // each k x 10 units nearer than the source's stand-in
    std::sort(want.begin(), want.end());
    ASSERT_EQ(xs.size(), want.size());
    for (size_t i = 0; i < xs.size(); i++)
        EXPECT_NEAR(xs[i], want[i], 1e-2f);

    // A wall between hides it; a sky beyond does not.
    world.Plane(500, 0, 0, -1, 0, 0);
    // Visibility is worked out anew in each update, so the flares are updated after every change
    // to the world. They have no owner, hence the null.
    for (client_entity_s *e = clientEnts; e; e = e->next)
        e->update(e, nullptr);
    for (client_entity_s *e = clientEnts; e; e = e->next)
        EXPECT_TRUE(e->flags & CEF_NO_DRAW);
    // The same plane is turned into sky rather than removed, which shows that the surface's flag
    // alone decides, and that hidden flares come back.
    nvtest::FxPlanes().back().surface_flags = SURF_SKY;
    for (client_entity_s *e = clientEnts; e; e = e->next)
        e->update(e, nullptr);
    for (client_entity_s *e = clientEnts; e; e = e->next)
        EXPECT_FALSE(e->flags & CEF_NO_DRAW);
}
