// The bows' and spells' effects in a running game on the demo map: each sent
// by the server in front of the player's camera, or on the player himself
// for those that ride him, changes the frame buffer well beyond what the
// idle scene does by itself.
#include "client/client_fixture.h"
#include "client_effects/fx_local.h"
#include "ref_soft/r_local.h"  // the frame buffer
#include "server/server.h"

#include <vector>

using FxBowsAndSpellsDrawn = nvtest::ClientTest;

namespace {

// Copies the visible picture, row by row, into a buffer of its own, so a later frame cannot alter
// a shot already taken. Rows lie rowpixels apart in the frame buffer but only the first width
// pixels of each are shown, so the padding is left out and the result holds width times height
// pixels.
std::vector<uint16_t> Shot()
{
    std::vector<uint16_t> out;
    for (int y = 0; y < vid.height; y++)
        for (int x = 0; x < vid.width; x++)
            out.push_back(vid.buffer[size_t(y) * size_t(vid.rowpixels) + size_t(x)]);
    return out;
}

// Counts the positions where two shots differ. It stops at the end of the shorter one, so shots of
// unequal size are compared only over their common length.
int Changed(const std::vector<uint16_t> &a, const std::vector<uint16_t> &b)
{
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        n += a[i] != b[i];
    return n;
}

// Turns degrees into 16-bit angle units, 65536 to the full circle: 10 degrees is 1820.44, cut to
// 1820. Going through int first lets angles past 180 wrap to negative, as 200 degrees gives 36408
// and then -29128; a float that large cannot be converted straight to short.
short Angle(float degrees) { return short(int(degrees * 182.04444f)); }

}  // namespace

// Each row first measures what the scene changes by itself in one frame, then has the server write
// the effect, runs three frames and asks for more change than that plus the row's own margin.
TEST_F(FxBowsAndSpellsDrawn, EachBowAndSpellEffectChangesTheFrameBuffer)
{
    Start();
    ASSERT_TRUE(PlayMap("tworooms"));
    Frames(10);
    ASSERT_TRUE(fxlib_active);
    ASSERT_NE(vid.buffer, nullptr);

    enum Where { AHEAD, ON_PLAYER };
    struct {
        const char *what;
        int         type, flags;
        Where       where;
        int         pixels;  // beyond the idle change
    } cases[] = {
        {"red rain arrow", FX_RED_RAIN_MISSILE, 0, AHEAD, 100},
        {"red rain storm", FX_RED_RAIN, FXF_TO_ALL, AHEAD, 300},
        {"red rain glow", FX_RED_RAIN_GLOW, FXF_AT_OWNER, ON_PLAYER, 50},
        {"spell hands", FX_SPELL_HANDS, FXF_AT_OWNER | FXF_OPTION1, ON_PLAYER, 50},
        {"spell change", FX_SPELL_CHANGE, 0, AHEAD, 100},
        {"blue ring", FX_BLUE_RING, 0, AHEAD, 300},
        {"phoenix arrow", FX_PHOENIX_MISSILE, 0, AHEAD, 100},
        {"phoenix explosion", FX_PHOENIX_EXPLODE, 0, AHEAD, 300},
        {"powered phoenix explosion", FX_PHOENIX_EXPLODE, FXF_OPTION1, AHEAD, 300},
        {"lightning", FX_LIGHTNING, 0, AHEAD, 300},
        {"powered lightning", FX_POWER_LIGHTNING, 0, AHEAD, 300},
        {"lightning shield", FX_LIGHTNING_SHIELD, FXF_AT_OWNER, ON_PLAYER, 100},
        {"magic missile", FX_MAGIC_MISSILE, 0, AHEAD, 100},
        {"magic missile burst", FX_MAGIC_MISSILE_EXPLODE, 0, AHEAD, 300},
        {"blast", FX_BLAST, 0, AHEAD, 300},
        {"meteor barrier", FX_METEOR_BARRIER, FXF_AT_OWNER, ON_PLAYER, 100},
        {"meteor burst", FX_METEOR_EXPLODE, FXF_OPTION1, AHEAD, 300},
    };
    // Edict 0 is the world, so the client numbered 0 has edict 1.
    edict_s *player = EDICT_NUM(cl.playernum + 1);
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing of the previous row may stay on screen or in the counts: the lists that entities
        // own are emptied slot by slot, and zeroed spawn counts make a later count above 0 belong
        // to this row.
        fxe.Clear();
        FX_ResetSpawnCounts();
        for (int i = 0; i < MAX_NETWORKABLE_EDICTS; i++)
            RemoveEffectList(&cl_entities[i].effects);
        // These frames redraw the scene without the removed effects, so their vanishing is not
        // taken for idle change.
        Frames(3);
        const auto before = Shot();
        Frames(1);
        const int idle = Changed(before, Shot());

        vec3_t forward, right, at, left_point, right_point;
        AngleVectors(cl.refdef.view_angles, forward, right, nullptr);
        // The effect is placed 128 units in front of the eye, and the two side points lie 48 units
        // left and right of it, so an effect drawn between them spans 96 units across the view.
        VectorMA(cl.refdef.view_origin, 128.0f, forward, at);
        VectorMA(at, -48.0f, right, left_point);
        VectorMA(at, 48.0f, right, right_point);
        vec3_t facing;
        VectorScale(forward, -1.0f, facing);
        const short  yaw = Angle(cl.refdef.view_angles[YAW]), pitch = Angle(cl.refdef.view_angles[PITCH]);
        edict_s     *owner = c.where == ON_PLAYER ? player : nullptr;
        const float *origin = c.where == ON_PLAYER ? nullptr : at;

        // The letters of each format stand one for one with the values after it, so the two must
        // be changed together: "vbb" takes right_point, 16 and 5.
        switch (c.type) {
        case 34:
        case 40:  // a missile rides its entity: the player stands in for it
            PF_WriteEffect(player, c.type, c.flags | FXF_TO_ALL | FXF_FREE_MOVE, at, "t", forward);
            break;
        case 36:
        case 64:
            PF_WriteEffect(owner, c.type, c.flags, origin, "b", 30);
            break;
        case 74:
            PF_WriteEffect(nullptr, c.type, c.flags, at, "db", right, 3);
            break;
        case 41:
            PF_WriteEffect(nullptr, c.type, c.flags, at, "td", facing, forward);
            break;
        case 115:
            PF_WriteEffect(nullptr, c.type, c.flags, left_point, "vbb", right_point, 16, 5);
            break;
        case 116:
            PF_WriteEffect(nullptr, c.type, c.flags, left_point, "vb", right_point, 24);
            break;
        case 31:
            // The row's flags are not used here. The effect starts at the eye and takes its
            // heading as two short angles instead of a vector.
            PF_WriteEffect(player, c.type, FXF_OPTION1 | FXF_TO_ALL | FXF_FREE_MOVE, cl.refdef.view_origin, "ss", yaw,
                           pitch);
            break;
        case 32:
        case 24:
            PF_WriteEffect(nullptr, c.type, c.flags, at, "d", facing);
            break;
        case 33:
            PF_WriteEffect(nullptr, c.type, c.flags, cl.refdef.view_origin, "sssssss", yaw, pitch, 200, 200, 200, 200,
                           200);
            break;
        default:
            PF_WriteEffect(owner, c.type, c.flags, origin, nullptr);
            break;
        }
        // Taken after the effect is written but before any frame runs, so the picture does not
        // hold the effect yet.
        const auto start = Shot();
        Frames(3);
        EXPECT_GT(FX_SpawnCount(c.type), 0) << "the server's effect arrived";
        // With an idle change of 40 and a margin of 300, at least 341 pixels must differ.
        EXPECT_GT(Changed(start, Shot()), idle + c.pixels) << "idle change " << idle;
    }
}
