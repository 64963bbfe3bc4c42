// The ssithras' effects in a running game on the demo map: each arrow and
// impact of the arrow family and each of the exploding arrow's sub-effects
// is drawn when the server sends it.
#include "fx_drawn.h"
#include "game_acts.h"
#include "client/client_fixture.h"
#include "client_effects/fx_local.h"
#include "server/server.h"

using FxSsithraInGame = nvtest::ClientTest;

TEST_F(FxSsithraInGame, EachArrowImpactBurstLineAndChargeIsDrawn)
{
    // Without the map's creatures, whose steps would blur what each effect changes.
    Start({"+set", "nomonsters", "1", "+set", "r_detail", "2"});
    ASSERT_TRUE(PlayMap("tworooms"));
    Frames(10);
    ASSERT_TRUE(fxlib_active);
    edict_s *player = EDICT_NUM(cl.playernum + 1);
    edict_s *prop = nvtest::PropAhead(player, 48, 64);
    Frames(5);

    enum Vec { UP, ACROSS, AT };
    struct {
        const char *what;
        int         type, sub, flags;
        Vec         vec;
        bool        owned;
        int         frames;
    } cases[] = {
        {"the plain arrow", FX_SSITHRA_ARROW, 0, FXF_AT_OWNER, ACROSS, true, 4},
        {"the power arrow", FX_SSITHRA_ARROW, 1, FXF_AT_OWNER, ACROSS, true, 4},
        {"the plain impact", FX_SSITHRA_ARROW, 2, 0, UP, false, 2},
        {"the power impact", FX_SSITHRA_ARROW, 3, 0, UP, false, 2},
        {"the exploding arrow's burst", FX_M_EFFECTS, FX_M_MSSITHRA_EXPLODE, 0, UP, false, 2},
        {"a small burst", FX_M_EFFECTS, FX_M_MSSITHRA_EXPLODE, FXF_OPTION1, UP, false, 1},
        {"an arrow's glowing line", FX_M_EFFECTS, FX_M_MSSITHRA_ARROW, FXF_AT_OWNER, ACROSS, true, 6},
        {"the charge", FX_M_EFFECTS, FX_M_MSSITHRA_ARROW_CHARGE, 0, AT, false, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        for (int i = 0; i < MAX_NETWORKABLE_EDICTS; i++)
            RemoveEffectList(&cl_entities[i].effects);
        Frames(10);

        vec3_t forward, right, at, v = {0, 0, 1};
        AngleVectors(cl.refdef.view_angles, forward, right, nullptr);
        VectorCopy(prop->entstate.origin, at);
        if (c.vec == ACROSS)
            VectorScale(right, 50.0f, v);
        else if (c.vec == AT)
            VectorCopy(at, v);
        FX_ResetSpawnCounts();
        PF_WriteEffect(c.owned ? prop : nullptr, c.type, c.flags, at, "bv", c.sub, v);
        Frames(c.frames);
        EXPECT_GT(FX_SpawnCount(c.type), 0) << "the server's effect arrived";
        EXPECT_GT(nvtest::PixelsDrawnBy([](const client_entity_s *) { return true; }), 30) << "drawn";
    }
}
