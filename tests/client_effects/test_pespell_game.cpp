// The plague elves' spells in a running game on the demo map: each ball,
// sent on an entity the client sees and flying slowly away from the camera,
// is drawn by its trail; each burst, sent in front of the camera, is drawn.
#include "fx_drawn.h"
#include "client/client_fixture.h"
#include "client_effects/fx_local.h"
#include "server/server.h"

using FxPESpellInGame = nvtest::ClientTest;

namespace {

}  // namespace

TEST_F(FxPESpellInGame, EachBallAndBurstIsDrawn)
{
    // Without the map's creatures, whose steps would blur what each effect changes.
    Start({"+set", "nomonsters", "1"});
    ASSERT_TRUE(PlayMap("tworooms"));
    Frames(10);
    ASSERT_TRUE(fxlib_active);
    edict_s *player = EDICT_NUM(cl.playernum + 1);

    struct {
        const char *what;
        int         kind;
        bool        ball;
    } cases[] = {
        {"the elf's ball", 0, true},     {"the elf's burst", 1, false},        {"the guard's ball", 2, true},
        {"the guard's burst", 3, false}, {"the guard's star burst", 5, false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        Frames(10);

        vec3_t forward, at, slow;
        AngleVectors(cl.refdef.view_angles, forward, nullptr, nullptr);
        VectorMA(cl.refdef.view_origin, 96.0f, forward, at);
        VectorScale(forward, 60.0f, slow);
        const vec3_t up = {0, 0, 1};
        FX_ResetSpawnCounts();
        if (c.ball)
            PF_WriteEffect(player, FX_PE_SPELL, FXF_AT_OWNER, nullptr, "bv", c.kind, slow);
        else
            PF_WriteEffect(nullptr, FX_PE_SPELL, 0, at, "bv", c.kind, up);
        Frames(c.ball ? 4 : 2);
        EXPECT_GT(FX_SpawnCount(FX_PE_SPELL), 0) << "the server's effect arrived";
        EXPECT_GT(nvtest::PixelsDrawnBy(nvtest::EffectId(FX_PE_SPELL)), 50) << "drawn";
    }
}
