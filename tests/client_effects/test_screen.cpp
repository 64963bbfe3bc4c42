// The view's small effects: the crosshair's frame and pulse, the quake
// handed to the screen shake, scorch marks placed on the wall, shadows
// fading with the ground's distance, and the remote camera moving the view.
#include "support/fx_fixture.h"
#include "support/fx_world.h"

#include <cmath>

namespace {

// Has the game's own writer make one effect and returns its bytes, for a test to read either as an
// owner's buffer or, within a block, as a message.
template <typename... Args> std::vector<byte> Effect(int type, int flags, const vec3_t at, const char *fmt, Args... a)
{
    PF_WriteEffect(nullptr, type, flags, at, fmt, a...);
    return nvtest::TakeWorldEffects();
}

int      crosshair_kind = -1;  // -1: no crosshair wanted
// Leaves `origin` and `kind` unwritten when it returns false, so a caller may use them only after
// a true.
qboolean FakeCrosshair(vec3_t origin, byte *kind)
{
    if (crosshair_kind < 0)
        return false;
    VectorSet(origin, 1, 2, 3);
    *kind = byte(crosshair_kind);
    return true;
}

// The fields start at -1, which none of the quakes below sends, so a shake that was never started
// can't match by chance.
struct shake_s {
    float intensity = -1, duration = -1, time = -1;
    int   axes = -1;
} shake;
void FakeShake(float intensity, float duration, float time, int axes) { shake = {intensity, duration, time, axes}; }

}  // namespace

class FxScreen : public nvtest::FxTest {
protected:
    void SetUp() override
    {
        FxTest::SetUp();
        // Shadows are not made below detail 3, so the tests start there; those that need less set
        // it themselves.
        Cvar_Set("r_detail", "3");
        fxe.Clear();
    }
    clentity_s &owner = cl_entities[1];
};

TEST_F(FxScreen, TheCrosshairTakesItsKindsFrameAndPulsesOverEverything)
{
    // The import table is shared by all the tests, so the client's own function is put back at the
    // end.
    const auto saved = fxi.Get_Crosshair;
    fxi.Get_Crosshair = FakeCrosshair;
    FXCrosshair(&owner, FX_CROSSHAIR, 0, vec3_origin);
    ASSERT_NE(owner.effects, nullptr);
    client_entity_s *c = owner.effects;
    struct {
        // Kinds 0 to 2 pick the frame of the same number; anything beyond, such as 3 or 200, falls
        // back to frame 0.
        int kind, frame;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {200, 0}};
    for (auto &k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind);
        crosshair_kind = k.kind;
        ASSERT_EQ(c->update(c, &owner), 1);
        EXPECT_EQ(c->r.frame, k.frame);
        EXPECT_FALSE(c->flags & (CEF_NO_DRAW | CEF_DISAPPEARED | CEF_CULLED));
        EXPECT_EQ(c->r.flags, RF_ALPHA | RF_BLEND_ADD | RF_BLEND_EXTRA | RF_DEPTH_OFF);
        EXPECT_FLOAT_EQ(c->r.origin[0], 1) << "where the player aims";
    }
    // Both start outside the range of the pulse, so the first sample replaces them. The 2600 ms in
    // steps of 20 have to take in its lowest and highest point.
    float lo = 10, hi = -10;
    for (int t = 0; t < 2600; t += 20) {
        cl.time = 1000 + t;
        c->update(c, &owner);
        lo = std::fmin(lo, c->r.scale), hi = std::fmax(hi, c->r.scale);
        // The alpha swings along with the size, from 0.5 at scale 0.25 to 0.75 at scale 0.5.
        EXPECT_NEAR(c->alpha, c->r.scale + 0.25f, 1e-5f);
    }
    EXPECT_NEAR(lo, 0.25f, 0.01f);
    EXPECT_NEAR(hi, 0.5f, 0.01f);
    crosshair_kind = -1;
    // The effect is only hidden and stays on its owner, so it can show again when a crosshair is
    // wanted.
    c->update(c, &owner);
    EXPECT_TRUE(c->flags & CEF_DISAPPEARED) << "hidden while none is wanted";
    fxi.Get_Crosshair = saved;
}

TEST_F(FxScreen, AQuakeStartsTheScreenShakeWithItsIntensityDurationAndAxes)
{
    const auto saved = fxi.Activate_Screen_Shake;
    fxi.Activate_Screen_Shake = FakeShake;
    struct {
        // The duration is sent in tenths of a second and handed on in milliseconds: 30 becomes
        // 3000, and the largest byte, 255, becomes 25500.
        int intensity, tenths, axes;
    } cases[] = {{12, 30, 7}, {255, 0, 0}, {1, 255, 2}};
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.intensity << " " << c.tenths << " " << c.axes);
        shake = {};
        ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_QUAKE, 0, vec3_origin, "bbb", c.intensity, c.tenths, c.axes), 1));
        EXPECT_FLOAT_EQ(shake.intensity, float(c.intensity));
        EXPECT_FLOAT_EQ(shake.duration, float(c.tenths) * 100);
        EXPECT_FLOAT_EQ(shake.time, float(cl.time));
        EXPECT_EQ(shake.axes, c.axes);
    }
    fxi.Activate_Screen_Shake = saved;
}

TEST_F(FxScreen, AScorchMarkSitsHalfAUnitOffTheNearWallOrIsNotMade)
{
    nvtest::FxWorld world;
    world.Plane(100, 0, 0, -1, 0, 0);  // a wall at x = 100 facing back
    struct {
        const char *detail;
        float       from;  // x of the effect
        // From 40 the wall is 60 units away and is still reached, from 30 it is 70 and is not. The
        // last case is near enough but is refused for its detail.
        bool        made;
    } cases[] = {{"2", 90, true}, {"2", 40, true}, {"2", 30, false}, {"0", 90, false}};
    const vec3_t toward = {1, 0, 0};
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "detail " << c.detail << " from " << c.from);
        Cvar_Set("r_detail", c.detail);
        fxe.Clear();
        const vec3_t at = {c.from, 5, 6};
        ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_SCORCHMARK, 0, at, "d", toward), 1));
        ASSERT_EQ(clientEnts != nullptr, c.made);
        if (!c.made)
            continue;
        EXPECT_NEAR(clientEnts->r.origin[0], 99.5f, 1e-3f);
        EXPECT_NEAR(clientEnts->r.origin[1], 5, 1e-3f);
        EXPECT_EQ(clientEnts->r.flags & (RF_SPRITE_ORIENTED | RF_ALPHA), RF_SPRITE_ORIENTED | RF_ALPHA);
        // Five seconds of updates, to show that the mark doesn't fade out by itself.
        nvtest::RunEffects(5000, 500);
        EXPECT_NE(clientEnts, nullptr) << "a mark stays";
    }
}

TEST_F(FxScreen, ShadowsFadeAsTheGroundFallsAwayAndWaitForReferencePoints)
{
    nvtest::FxWorld world;
    struct {
        // The distance is measured from 4 units above the owner, and the alpha falls from 0.51 by
        // half of its share of 256. With the floor 124 below that is 0.51 - 0.5 * 128 / 256 =
        // 0.26. At 300 no ground is within reach and the least alpha, 0.01, is left.
        float below, alpha;
    } cases[] = {{124, 0.26f}, {0, 0.51f - 0.5f * 4 / 256}, {252 - 4, 0.01f + 0.5f * 4 / 256}, {300, 0.01f}};
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "floor " << c.below << " below");
        fxe.Clear();
        // The world outlives the loop, so its planes are taken out by hand; otherwise the floor at
        // 200 from the second case would catch the traces of those after it.
        nvtest::FxPlanes().clear();
        world.Plane(0, 0, 200 - c.below, 0, 0, 1);
        VectorSet(owner.lerp_origin, 0, 0, 200);
        ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_SHADOW, 0, vec3_origin, "f", 1.5f), 1));
        ASSERT_NE(owner.effects, nullptr);
        client_entity_s *s = owner.effects;
        EXPECT_FLOAT_EQ(s->r.scale, 1.5f);
        EXPECT_NEAR(s->alpha, c.alpha, 1e-4f);
        // With the floor out of reach there is no ground to lie on, so the height is checked only
        // up to 248. The lift depends on the renderer: 0.9 for the soft one and 0.2 otherwise.
        if (c.below <= 252 - 4) {
            EXPECT_NEAR(s->r.origin[2], 200 - c.below + (FX_RefSoft() ? 0.9f : 0.2f), 1e-3f) << "lifted off the ground";
        }
    }

    // The player's three: the body's, and the feet's at the origin until the
    // reference points are valid.
    fxe.Clear();
    // Without reference points the feet have no place of their own yet: their shadows wait at the
    // owner's height of 200 with the least alpha.
    owner.reference_info = nullptr;
    FXPlayerShadow(&owner, FX_SHADOW, 0, vec3_origin);
    EXPECT_EQ(CountEffects(owner.effects), 3);
    int feet = 0;
    for (client_entity_s *e = owner.effects; e; e = e->next)
        if (e->ref_point == 2 || e->ref_point == 3) {
            feet++;
            EXPECT_FLOAT_EQ(e->alpha, 0.01f);
            EXPECT_FLOAT_EQ(e->r.origin[2], 200);
        }
    EXPECT_EQ(feet, 2);

    Cvar_Set("r_detail", "2");
    fxe.Clear();
    // The effect is still read in full and the parse succeeds; it just makes nothing.
    ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_SHADOW, 0, vec3_origin, "f", 1.0f), 1));
    EXPECT_EQ(owner.effects, nullptr) << "a shadow needs detail 3";
}

TEST_F(FxScreen, TheRemoteCameraMovesTheViewToItsOwnerAndNeedsOne)
{
    VectorSet(owner.lerp_origin, 11, 22, 33);
    // Cleared first, so the values below can only come from the effect, which moves the view as
    // soon as it is made, before any frame has run.
    VectorClear(cl.refdef.view_origin);
    ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_REMOTE_CAMERA, 0, vec3_origin, "s", 5), 1));
    EXPECT_FLOAT_EQ(cl.refdef.view_origin[0], 11);
    EXPECT_FLOAT_EQ(cl.refdef.view_origin[2], 33);
    ASSERT_EQ(CountEffects(clientEnts), 1);
    // The two runs stand either side of the five seconds: 4900 ms, then 5100.
    nvtest::RunEffects(4900, 100);
    EXPECT_EQ(CountEffects(clientEnts), 1);
    nvtest::RunEffects(200, 100);
    EXPECT_EQ(CountEffects(clientEnts), 0) << "gone after five seconds";

    VectorClear(cl.refdef.view_origin);
    // The same bytes as a message, with no owner flag, name no entity to look from. The parse
    // still succeeds, but the view stays and no effect is kept.
    ASSERT_TRUE(ParseMessage(nvtest::Block({Effect(FX_REMOTE_CAMERA, 0, vec3_origin, "s", 5)})));
    EXPECT_FLOAT_EQ(cl.refdef.view_origin[0], 0) << "refused without an owner";
    EXPECT_EQ(clientEnts, nullptr);
}
