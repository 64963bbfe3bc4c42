// The weapons' and spells' effects in a running game on the demo map, sent
// by the server in front of the player's camera: each changes the frame
// buffer well beyond what the idle scene does by itself.
#include "client/client_fixture.h"
#include "client_effects/fx_local.h"
#include "ref_soft/r_local.h"  // the frame buffer
#include "server/server.h"

#include <algorithm>
#include <vector>

using FxWeaponsDrawn = nvtest::ClientTest;

namespace {

std::vector<uint16_t> Shot()
{
    std::vector<uint16_t> out;
    for (int y = 0; y < vid.height; y++)
        for (int x = 0; x < vid.width; x++)
            out.push_back(vid.buffer[size_t(y) * size_t(vid.rowpixels) + size_t(x)]);
    return out;
}

edict_s *Player() { return EDICT_NUM(cl.playernum + 1); }

int Changed(const std::vector<uint16_t> &a, const std::vector<uint16_t> &b)
{
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        n += a[i] != b[i];
    return n;
}

}  // namespace

TEST_F(FxWeaponsDrawn, EachWeaponEffectChangesTheFrameBuffer)
{
    Start();
    ASSERT_TRUE(PlayMap("tworooms"));
    Frames(10);
    ASSERT_TRUE(fxlib_active);
    ASSERT_NE(vid.buffer, nullptr);

    struct {
        const char *what;
        int         type;
        const char *format;
    } cases[] = {
        {"mace ball bounce", FX_MACEBALL_BOUNCE, "d"},
        {"mace ball end", FX_MACEBALL_EXPLODE, "d"},
        {"ripper", FX_RIPPER_EXPLODE, "v"},
        {"staff strike", FX_STAFF_STRIKE, "d"},
        {"fire worm", FX_FIRE_WAVE_WORM, "t"},
        {"sphere explosion", FX_SPHERE_EXPLODE, "db"},
        {"sphere beam", FX_SPHERE_POWER, "xbb"},
        {"sphere's larger explosion", FX_SPHERE_PLAYER_EXPLODE, "db"},
        {"fire wall", FX_FIRE_WAVE, "ss"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        Frames(3);
        const auto before = Shot();
        Frames(1);
        const int idle = Changed(before, Shot());

        vec3_t forward, at, fire_point;
        AngleVectors(cl.refdef.view_angles, forward, nullptr, nullptr);
        VectorMA(cl.refdef.view_origin, 96.0f, forward, at);
        VectorMA(cl.refdef.view_origin, 16.0f, forward, fire_point);
        const vec3_t up = {0, 0, 1};
        vec3_t       facing;  // a surface facing the camera shows the bounce ring whole
        VectorScale(forward, -1.0f, facing);
        if (c.type == FX_RIPPER_EXPLODE)
            PF_WriteEffect(nullptr, c.type, 0, at, "vbssssssss", fire_point, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        else if (c.type == FX_STAFF_STRIKE)
            PF_WriteEffect(nullptr, c.type, 0, at, "db", up, 3);
        else if (c.type == FX_SPHERE_EXPLODE || c.type == FX_SPHERE_PLAYER_EXPLODE)
            PF_WriteEffect(nullptr, c.type, 0, at, "db", up, 9);
        else if (c.type == FX_SPHERE_POWER)
            PF_WriteEffect(nullptr, c.type, 0, fire_point, "xbb", forward, 9, 20);
        else if (c.type == FX_FIRE_WAVE)
            PF_WriteEffect(Player(), c.type, FXF_TO_ALL, at, "ss", int(cl.refdef.view_angles[YAW] * 65536 / 360), 0);
        else
            PF_WriteEffect(nullptr, c.type, 0, at, c.format,
                           c.type == FX_FIRE_WAVE_WORM    ? forward
                           : c.type == FX_MACEBALL_BOUNCE ? facing
                                                          : up);
        const auto start = Shot();
        Frames(c.type == FX_FIRE_WAVE ? 5 : 2);  // the wall's flames fade in after its first think
        EXPECT_GT(FX_SpawnCount(c.type), 0) << "the server's effect arrived";
        EXPECT_GT(Changed(start, Shot()), idle + 300) << "idle change " << idle;
    }
}

// The player's own staff blow on the demo map: its blade sweeps through the
// air, so the trail's pieces are laid along it.
TEST_F(FxWeaponsDrawn, AStaffBlowInTheGameLeavesItsTrail)
{
    Start();
    ASSERT_TRUE(PlayMap("tworooms"));
    Frames(10);
    Run("use staff\n");
    Frames(20);
    FX_ResetSpawnCounts();
    clentity_s &me = cl_entities[cl.playernum + 1];
    int         pieces = 0;
    Run("+attack\n");
    for (int i = 0; i < 15; i++) {
        Frames(1);
        int now = 0;
        for (client_entity_s *list : {me.effects, clientEnts})
            for (client_entity_s *e = list; e; e = e->next)
                now += e->effect_id == FX_SPELL_HANDS;
        pieces = std::max(pieces, now);
    }
    Run("-attack\n");
    EXPECT_GT(FX_SpawnCount(FX_STAFF), 0) << "the staff's effect";
    EXPECT_GT(pieces, 0) << "pieces along the blade's sweep";
}
