// The high priestess's effects in a running game on a demo map: every
// sub-type of her spell effect that shows something is drawn when the
// server sends it, and her staff's trail puffs light where she stands.
#include "fx_drawn.h"
#include "game_acts.h"
#include "client/client_fixture.h"
#include "client_effects/fx_local.h"
#include "server/server.h"

using FxHPMissileInGame = nvtest::ClientTest;

namespace {

edict_s *Player() { return EDICT_NUM(cl.playernum + 1); }

void ClearEffects()
{
    fxe.Clear();
    for (int i = 0; i < MAX_NETWORKABLE_EDICTS; i++)
        RemoveEffectList(&cl_entities[i].effects);
}

}  // namespace

TEST_F(FxHPMissileInGame, EachSpellEffectIsDrawn)
{
    Start({"+set", "nomonsters", "1", "+set", "r_detail", "2"});
    ASSERT_TRUE(PlayMap("tworooms"));
    Frames(10);
    ASSERT_TRUE(fxlib_active);

    enum Vec { UP, NONE, VELOCITY, AHEAD };
    struct Case {
        const char *what;
        int         sub;
        Vec         vec;
        bool        owned;  // on a thing ahead of the camera, else sent without an owner
        int         frames = 3;
        int         pixels = 50;
    } cases[] = {
        {"homing missile", FX_HP_HOMING, UP, true},         {"thin homing missile", FX_HP_HOMING_THIN, UP, true},
        {"bug missile", FX_HP_BUGS, VELOCITY, true},        {"light rays", FX_HP_RAYS, NONE, false, 2},
        {"lightning", FX_HP_LIGHTNING, AHEAD, false, 1},    {"missile burst", FX_HP_MISSILE_EXPLODE, NONE, true, 2},
        {"zap burst", FX_HP_ZAP_EXPLODE, NONE, true, 2},    {"bug burst", FX_HP_BUG_EXPLODE, NONE, true, 2},
        {"halo fountain", FX_HP_HALOS, NONE, false, 10},    {"glow fountain", FX_HP_GLOWS, NONE, false, 10},
        {"great flare", FX_HP_FLARE, NONE, false, 10},      {"teleport out", FX_HP_TELEPORT_OUT, NONE, false, 3},
        {"teleport in", FX_HP_TELEPORT_IN, NONE, false, 1},
    };
    edict_s *prop = nvtest::PropAhead(Player(), 48, 64);
    Frames(5);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ClearEffects();
        Frames(10);  // the last case's flash and shake die down

        vec3_t forward, right, at, v = {0, 0, 0};
        AngleVectors(cl.refdef.view_angles, forward, right, nullptr);
        VectorCopy(prop->entstate.origin, at);
        switch (c.vec) {
        case UP:
            VectorSet(v, 0, 0, 1);
            break;
        case NONE:
            break;
        case VELOCITY:
            VectorScale(right, 40.0f, v);
            break;
        case AHEAD:
            VectorMA(at, 64.0f, right, v);
            break;
        }
        FX_ResetSpawnCounts();
        if (c.owned)
            PF_WriteEffect(prop, FX_HP_MISSILE, FXF_AT_OWNER, at, "vb", v, c.sub);
        else
            PF_WriteEffect(nullptr, FX_HP_MISSILE, 0, at, "vb", v, c.sub);
        Frames(c.frames);
        EXPECT_GT(FX_SpawnCount(FX_HP_MISSILE), 0) << "the server's effect arrived";
        EXPECT_GT(nvtest::PixelsDrawnBy([](const client_entity_s *) { return true; }), c.pixels) << "drawn";
    }
}

TEST_F(FxHPMissileInGame, HerStaffPuffsLightAtItsHead)
{
    Start({"+set", "r_detail", "2"});
    ASSERT_TRUE(PlayMap("tworooms"));
    Frames(10);
    edict_s *priestess = nvtest::PriestessAhead(Player(), 120, 64);
    ASSERT_NE(priestess, nullptr);
    Frames(20);
    int puffs = 0;
    for (const client_entity_s *e = clientEnts; e; e = e->next)
        puffs += e->effect_id == FX_HP_STAFF;
    EXPECT_GT(puffs, 5) << "a puff every view pass that finds her reference point";
    EXPECT_GT(nvtest::PixelsDrawnBy(nvtest::EffectId(FX_HP_STAFF)), 10) << "drawn";
    // Her puffs start at her staff's head, above her and before her.
    for (const client_entity_s *e = clientEnts; e; e = e->next)
        if (e->effect_id == FX_HP_STAFF) {
            EXPECT_GT(e->origin[2], priestess->entstate.origin[2] + 20);
            EXPECT_LT(Distance(e->origin, priestess->entstate.origin), 80);
        }
}
