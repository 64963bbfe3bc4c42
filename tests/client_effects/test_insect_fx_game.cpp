// The insect warriors' effect in a running game on the demo map: each spear,
// bolt, globe and impact is drawn when the server sends it.
#include "fx_drawn.h"
#include "game_acts.h"
#include "client/client_fixture.h"
#include "client_effects/fx_local.h"
#include "server/server.h"

using FxInsectInGame = nvtest::ClientTest;

// Each case empties the client, has the server write one effect, runs a few frames and then asks
// two things: did the effect spawn, and did it change the picture. The second catches an effect
// that arrives but shows nothing.
TEST_F(FxInsectInGame, EachSpearBoltGlobeAndImpactIsDrawn)
{
    // Without the map's creatures, whose steps would blur what each effect changes.
    Start({"+set", "nomonsters", "1", "+set", "r_detail", "2"});
    ASSERT_TRUE(PlayMap("tworooms"));
    Frames(10);
    ASSERT_TRUE(fxlib_active);
    edict_s *player = EDICT_NUM(cl.playernum + 1);
    edict_s *prop = nvtest::PropAhead(player, 48, 64);
    Frames(5);

    enum Vec { UP, ACROSS, NUMBER };
    struct {
        const char *what;
        int         sub, flags;
        Vec         vec;
        bool        owned;
        int         frames;
    } cases[] = {
        {"the spear", FX_I_SPEAR, FXF_AT_OWNER, ACROSS, true, 2},
        {"the spear's impact", FX_I_SP_MSL_HIT, 0, UP, false, 2},
        {"the globe", FX_I_GLOBE, FXF_AT_OWNER, NUMBER, true, 3},
        {"the staff bolt", FX_I_STAFF, FXF_AT_OWNER, UP, true, 2},
        {"the staff burst", FX_I_ST_MSL_HIT, 0, UP, false, 2},
        {"the homing spear", FX_I_SPEAR2, FXF_AT_OWNER, UP, true, 3},
        {"the homing spear's impact", FX_I_SP_MSL_HIT2, 0, UP, false, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Free effects and those riding an entity sit in separate lists, so both are emptied; the
        // pixel count below takes every entity, and a leftover would pass for this case's effect.
        fxe.Clear();
        for (int i = 0; i < MAX_NETWORKABLE_EDICTS; i++)
            RemoveEffectList(&cl_entities[i].effects);
        Frames(10);

        vec3_t forward, right, at, v = {0, 0, 1};
        AngleVectors(cl.refdef.view_angles, forward, right, nullptr);
        VectorCopy(prop->entstate.origin, at);
        // The vector's meaning depends on the sub-type: for the spear it is a velocity, 50 units
        // along the camera's right so that it crosses the view; for the globe, x holds the
        // caster's entity number, here the prop's own. The rest keep straight up.
        if (c.vec == ACROSS)
            VectorScale(right, 50.0f, v);
        else if (c.vec == NUMBER)
            VectorSet(v, float(prop->entstate.entity_number), 0, 0);
        FX_ResetSpawnCounts();
        PF_WriteEffect(c.owned ? prop : nullptr, FX_I_EFFECTS, c.flags, at, "bv", c.sub, v);
        Frames(c.frames);
        EXPECT_GT(FX_SpawnCount(FX_I_EFFECTS), 0) << "the server's effect arrived";
        EXPECT_GT(nvtest::PixelsDrawnBy([](const client_entity_s *) { return true; }), 30) << "drawn";
    }
}
