// Breakable brushes and emitters on a forged map through the real server's
// world: touching breakables joining rings, one that breaks the whole ring,
// one that cannot be hurt but can be used, their targets, and the smoke and
// dust emitters.
#include "game/g_local.h"
#include "support/world_fixture.h"

namespace {

using forge::BoxBrush;
using forge::Entity;

class BreakableTest : public nvtest::WorldGameTest {
protected:
    std::string OtherEntities() const override
    {
        std::string e;
        // Three sections that each touch the first, which breaks them all.
        e += Entity({{"classname", "breakable_brush"}, {"spawnflags", "1"}, {"target", "opened"}, {"health", "20"}},
                    BoxBrush({100, -300, 0}, {116, -200, 128}, "demo/stone"));
        e += Entity({{"classname", "breakable_brush"}, {"health", "20"}},
                    BoxBrush({100, -200, 0}, {116, -100, 128}, "demo/stone"));
        e += Entity({{"classname", "breakable_brush"}}, BoxBrush({116, -300, 0}, {132, -200, 128}, "demo/stone"));
        // Touches only the second section, not the ring's leader: a ring of its own.
        e += Entity({{"classname", "breakable_brush"}, {"materialtype", "6"}},
                    BoxBrush({116, -150, 0}, {132, -100, 128}, "demo/stone"));
        // A window that cannot be hurt, only broken by use.
        e += Entity({{"classname", "breakable_brush"}, {"spawnflags", "16"}, {"targetname", "window"}},
                    BoxBrush({300, 300, 0}, {316, 400, 128}, "demo/stone"));
        e += Entity(
            {{"classname", "obj_chest1"}, {"targetname", "opened"}, {"origin", "-200 -200 20"}, {"spawnflags", "8"}});
        e += Entity({{"classname", "env_smoke"}, {"targetname", "smoke"}, {"spawnflags", "8"}, {"origin", "0 0 8"}});
        e += Entity({{"classname", "env_dust"}, {"targetname", "dust"}},
                    BoxBrush({-100, -100, 300}, {100, 100, 308}, "demo/trigger", 0, forge::kSurfNoDraw));
        return e;
    }

    edict_s *Breakable(int nth) { return Named("breakable_brush", nth); }

    void Hurt(edict_s *e, int amount)
    {
        vec3_t centre;
        VectorMA(e->abs_min, 0.5f, e->box_size, centre);
        T_Damage(e, g_edicts, g_edicts, vec3_origin, centre, vec3_origin, amount, 0, 0, 0);
    }
};

TEST_F(BreakableTest, TouchingBreakablesFormRingsAndTheFirstTakesItsWholeRingWithIt)
{
    StartLevel();
    Frames(2);
    edict_s *a = Breakable(0), *b = Breakable(1), *c = Breakable(2), *d = Breakable(3), *w = Breakable(4);
    ASSERT_TRUE(a && b && c && d && w);
    struct Ring {
        const char *what;
        edict_s    *member, *next, *leader;
    } rings[] = {
        {"the leader links to the second", a, b, a},
        {"the second to the third", b, c, a},
        {"the third closes the ring", c, a, a},
        {"one touching only the second is alone", d, d, d},
        {"the window is alone", w, w, w},
    };
    for (const Ring &r : rings) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.member->enemy, r.next);
        EXPECT_EQ(r.member->owner, r.leader);
    }
    EXPECT_EQ(a->mass, static_cast<int>(a->box_size[0] * a->box_size[1] * a->box_size[2] / 64));
    EXPECT_EQ(d->materialtype, MAT_GLASS);

    // The second section alone breaks when hurt to death.
    edict_s *chest = G_Find(nullptr, FOFS(classname), "obj_chest1");
    Hurt(b, 50);
    Frames(1);
    EXPECT_EQ(b->solid, SOLID_NOT);
    EXPECT_EQ(b->entstate.modelindex, 0);
    EXPECT_EQ(a->solid, SOLID_BSP);
    EXPECT_EQ(c->solid, SOLID_BSP);
    EXPECT_EQ(chest->think, nullptr) << "its targets are the leader's";

    // The first breaks itself and the rest of its ring, and fires its target.
    Hurt(a, 50);
    Frames(1);
    for (edict_s *e : {a, c}) {
        EXPECT_EQ(e->solid, SOLID_NOT);
        EXPECT_EQ(e->entstate.modelindex, 0);
    }
    EXPECT_EQ(d->solid, SOLID_BSP) << "another ring";
    Frames(15);
    EXPECT_EQ(chest->entstate.frame, 10) << "the chest the wall named opened";
    Frames(25);
    EXPECT_FALSE(a->in_use) << "freed two seconds after breaking";
}

TEST_F(BreakableTest, AWindowThatTakesNoDamageBreaksByUseAndEmittersStartTheirEffects)
{
    StartLevel();
    Frames(2);
    edict_s *w = Breakable(4);
    EXPECT_EQ(w->takedamage, 0);
    Hurt(w, 500);
    Frames(1);
    EXPECT_EQ(w->solid, SOLID_BSP) << "damage does nothing";
    w->use(w, g_edicts, g_edicts);
    Frames(1);
    EXPECT_EQ(w->solid, SOLID_NOT) << "a use breaks it";

    edict_s *smoke = G_Find(nullptr, FOFS(classname), "env_smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->persistent_fx, 0) << "starts off";
    EXPECT_NEAR(smoke->speed, 10, 0.01f) << "a tenth of the speed";
    EXPECT_EQ(smoke->wait, 5);
    EXPECT_EQ(smoke->attenuation, 100);
    smoke->use(smoke, smoke, smoke);
    EXPECT_NE(smoke->persistent_fx, 0) << "the first use starts it";
    EXPECT_NE(smoke->entstate.loop_sound, 0) << "with the fountain loop";
    smoke->use(smoke, smoke, smoke);
    EXPECT_EQ(smoke->persistent_fx, 0) << "the second stops it";
    EXPECT_NE(smoke->entstate.loop_sound, 0) << "the loop keeps playing";

    edict_s *dust = G_Find(nullptr, FOFS(classname), "env_dust");
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->solid, SOLID_NOT);
    EXPECT_TRUE(dust->server_flags & SVF_NOCLIENT);
    EXPECT_NE(dust->mover.travel_sound, 0);
    EXPECT_NE(dust->use, nullptr);
    dust->use(dust, dust, dust);  // 200 x 200 without a count: 50 puffs, capped at 16
}

}  // namespace
