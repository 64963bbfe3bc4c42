// The creatures' effects in a running game on the demo maps: every
// sub-effect of the creature dispatcher and every effect of the four small
// families is drawn when the server sends it, and on the maze the buoys
// show as markers and their links as paths.
#include "fx_drawn.h"
#include "game_acts.h"
#include "client/client_fixture.h"
#include "client_effects/fx_local.h"
#include "server/server.h"

#include <cstring>
#include <string>

using FxCreaturesInGame = nvtest::ClientTest;

namespace {

edict_s *Player() { return EDICT_NUM(cl.playernum + 1); }

}  // namespace

TEST_F(FxCreaturesInGame, EachCreatureEffectIsDrawn)
{
    // Without the map's creatures, whose steps would blur what each effect changes.
    Start({"+set", "nomonsters", "1", "+set", "r_detail", "2"});
    ASSERT_TRUE(PlayMap("tworooms"));
    Frames(10);
    ASSERT_TRUE(fxlib_active);
    ASSERT_NE(vid.buffer, nullptr);

    // What each one's vector is, from the camera.
    enum Vec { UP, NONE, ACROSS, FAR_END, AHEAD, VIEW_ANGLES };
    struct Case {
        const char *what;
        int         type;
        int         sub;  // -1: no sub-type byte
        Vec         vec;
        bool        owned;  // on a thing ahead of the camera, else sent without an owner
        int         frames = 3;
        int         pixels = 50;      // at the least; motes are small
        int         owner_frame = 0;  // a buoy's frame counts its routes
    } cases[] = {
        {"beam with sparks", FX_M_EFFECTS, FX_M_BEAM, VIEW_ANGLES, true},
        {"mork burst", FX_M_EFFECTS, FX_M_MORK_MISSILE_EXPLODE, UP, true, 1},
        {"imp fireball", FX_M_EFFECTS, FX_M_IMP_FIREBALL, ACROSS, true},
        {"imp burst", FX_M_EFFECTS, FX_M_IMP_FIREBALL_EXPLODE, UP, true, 1},
        {"watcher's star", FX_M_EFFECTS, FX_M_CW_STARS, NONE, true},
        {"buoy marker", FX_M_EFFECTS, FX_M_BUOY, NONE, true, 3, 10, 3},
        {"buoy path", FX_M_EFFECTS, FX_M_BUOY_PATH, FAR_END, false, 8},
        {"body blur", FX_M_EFFECTS, FX_M_MOBLUR, VIEW_ANGLES, true, 1},
        {"thrown dagger", FX_M_EFFECTS, FX_M_ASS_DAGGER, ACROSS, true, 1},
        {"wake", FX_M_EFFECTS, FX_M_UNDERWATER_WAKE, NONE, true, 3, 10},
        {"quake rings", FX_M_EFFECTS, FX_M_QUAKE_RING, AHEAD, false, 2},
        {"ground attack", FX_M_EFFECTS, FX_M_GROUND_ATTACK, AHEAD, false},
        {"mork beam", FX_M_EFFECTS, FX_M_MORK_BEAM, FAR_END, true},
        {"mork missile", FX_M_EFFECTS, FX_M_MORK_MISSILE, AHEAD, true, 12},
        {"mork missile hit", FX_M_EFFECTS, FX_M_MORK_MISSILE_HIT, NONE, false},
        {"tracking missile", FX_M_EFFECTS, FX_M_MORK_TRACKING_MISSILE, NONE, true},
        {"watcher's glow", FX_CWATCHER_EFFECTS, 0, NONE, true},
        {"watcher's impact", FX_CWATCHER_EFFECTS, 1, UP, false, 2},
        {"watcher's beam", FX_CWATCHER_EFFECTS, 2, FAR_END, true},
        {"watcher's flash", FX_CWATCHER_EFFECTS, 3, NONE, true},
        {"teleport smoke", FX_TPORTSMOKE, -1, NONE, false},
        {"spoo stream", FX_SPOO, -1, NONE, true},
        {"spoo splash", FX_SPOO_SPLAT, -1, UP, false, 2},
        {"trial beast's dust", FX_TB_EFFECTS, 0, NONE, false},
    };
    edict_s *prop = nvtest::PropAhead(Player(), 48, 64);
    Frames(5);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        for (int i = 0; i < MAX_NETWORKABLE_EDICTS; i++)
            RemoveEffectList(&cl_entities[i].effects);
        Frames(10);  // a shake of the last case dies down

        vec3_t forward, right, at, beside, v = {0, 0, 0};
        AngleVectors(cl.refdef.view_angles, forward, right, nullptr);
        VectorCopy(prop->entstate.origin, at);  // beside the player, not behind it
        VectorMA(at, -64.0f, right, beside);
        switch (c.vec) {
        case UP:
            VectorSet(v, 0, 0, 1);
            break;
        case NONE:
            break;
        case ACROSS:  // slowly, so it stays in view
            VectorScale(right, 50.0f, v);
            break;
        case FAR_END:
            VectorMA(at, 64.0f, right, v);
            break;
        case AHEAD:
            VectorCopy(at, v);
            break;
        case VIEW_ANGLES:
            VectorCopy(cl.refdef.view_angles, v);
            break;
        }
        FX_ResetSpawnCounts();
        const float *where = c.sub == FX_M_BUOY_PATH ? beside : at;
        edict_s     *owner = c.owned ? prop : nullptr;
        prop->entstate.frame = short(c.owner_frame);
        const int flags = c.owned ? FXF_AT_OWNER : 0;
        if (c.type == FX_SPOO_SPLAT)
            PF_WriteEffect(nullptr, c.type, 0, where, "d", v);
        else if (c.sub < 0)
            PF_WriteEffect(owner, c.type, flags, where, nullptr);
        else
            PF_WriteEffect(owner, c.type, flags, where, "bv", c.sub, v);
        Frames(c.frames);
        EXPECT_GT(FX_SpawnCount(c.type), 0) << "the server's effect arrived";
        EXPECT_GT(nvtest::PixelsDrawnBy([](const client_entity_s *) { return true; }), c.pixels) << "drawn";
    }
}

// With "showbuoys" set the maze's buoys stay as visible markers; above 1
// each link is drawn as a path, which every late joiner gets too.
class FxBuoysInGame : public nvtest::ClientTest {
protected:
    void Enter(const char *shown)
    {
        Start({"+set", "nomonsters", "1", "+set", "showbuoys", shown});
        ASSERT_TRUE(PlayMap("maze"));
        Frames(20);
        int markers = 0;
        for (int i = 1; i < ge->entity_count; i++) {
            const edict_s *e = EDICT_NUM(i);
            markers += e->in_use && e->classname && !strcmp(e->classname, "info_buoy") && e->entstate.modelindex;
        }
        EXPECT_EQ(markers, 9) << "every buoy keeps its marker";
    }

    static int Paths()
    {
        int n = 0;
        for (const client_entity_s *e = clientEnts; e; e = e->next)
            n += e->effect_id == FX_GIB_TRAIL && e->r.root_joint == SPRITE_LINE;
        return n;
    }
};

TEST_F(FxBuoysInGame, AtOneTheBuoysShowAsMarkersWithoutPaths)
{
    Enter("1");
    EXPECT_EQ(Paths(), 0) << "links are drawn only above 1";
}

TEST_F(FxBuoysInGame, AboveOneEachLinkIsDrawnAsAPath)
{
    Enter("2");
    EXPECT_EQ(Paths(), 8) << "one path for each of the eight links";
    EXPECT_GT(nvtest::PixelsDrawnBy(nvtest::EffectId(FX_GIB_TRAIL)), 100) << "the paths in view are drawn";
}
