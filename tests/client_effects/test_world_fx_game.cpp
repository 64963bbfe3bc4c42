// The world's own effects in a running game on the demo maps: the
// gallery's torches burn, its emitters smoke, drip and spray, its fixtures
// glow, its rope hangs, and the arena's sun flares, each drawn into the
// frame buffer where the player stands and looks.
#include "client/client_fixture.h"
#include "client_effects/fx_drawn.h"

#include <cmath>
#include <cstring>

using nvtest::EffectId;
using nvtest::PixelsDrawnBy;

namespace {

constexpr int kNoise = 24;

// An effect and the free entities (puffs, drops) within 64 units across of
// `from`, where its emitter makes them.
nvtest::FxPick EffectOrMadeNear(int id, const float *from)
{
    const float x = from[0], y = from[1];
    return [=](const client_entity_s *e) {
        const float dx = e->r.origin[0] - x, dy = e->r.origin[1] - y;
        return e->effect_id == id || (e->effect_id == -1 && dx * dx + dy * dy < 64 * 64);
    };
}

// Free entities made within 64 units across of `from`, between it and the floor.
int MadeNear(const float *from)
{
    int n = 0;
    for (client_entity_s *e = clientEnts; e; e = e->next) {
        const float dx = e->r.origin[0] - from[0], dy = e->r.origin[1] - from[1];
        n += e->effect_id == -1 && !(e->flags & CEF_NO_DRAW) && dx * dx + dy * dy < 64 * 64 && e->r.origin[2] > 0;
    }
    return n;
}

int Made(int id)
{
    int n = 0;
    for (client_entity_s *e = clientEnts; e; e = e->next)
        n += e->effect_id == id;
    for (int i = 0; i < MAX_NETWORKABLE_EDICTS; i++)
        for (client_entity_s *e = cl_entities[i].effects; e; e = e->next)
            n += e->effect_id == id;
    return n;
}

edict_s *Find(const char *classname)
{
    for (int i = 1; i < ge->entity_count; i++) {
        edict_s *e = EDICT_NUM(i);
        if (e->in_use && e->classname && !strcmp(e->classname, classname))
            return e;
    }
    return nullptr;
}

}  // namespace

class FxWorldGame : public nvtest::ClientTest {
protected:
    void Enter(const char *map)
    {
        Start({"+set", "r_detail", "2", "+set", "nomonsters", "1"});
        ASSERT_TRUE(PlayMap(map));
        Frames(10);
        ASSERT_TRUE(fxlib_active);
        ASSERT_NE(vid.buffer, nullptr);
    }

    // Puts the player at `at` and turns the aim to yaw and pitch (degrees,
    // the pitch negative upward), then lets the view settle.
    void Stand(const vec3_t at, float yaw, float pitch)
    {
        edict_s *player = EDICT_NUM(cl.playernum + 1);
        VectorCopy(at, player->entstate.origin);
        VectorCopy(at, player->client->playerinfo.origin);
        SV_LinkEdict(player);
        const short *offsets = cl.frame.playerstate.pmove.angle_offsets;
        for (int i = 0; i < 20; i++) {
            cl.aimangles[YAW] = cl.viewangles[YAW] = yaw - offsets[YAW] * (360.0f / 65536);
            cl.aimangles[PITCH] = cl.viewangles[PITCH] = pitch - offsets[PITCH] * (360.0f / 65536);
            Frames(1);
        }
    }
};

TEST_F(FxWorldGame, TheGallerysTorchesEmittersFixturesAndRopeAreDrawnWhereThePlayerLooks)
{
    Enter("gallery");
    // The lever by the chest lets the smoke loose; here it is let loose at once.
    edict_s *smoke = Find("env_smoke");
    ASSERT_NE(smoke, nullptr);
    ASSERT_NE(smoke->use, nullptr);
    smoke->use(smoke, EDICT_NUM(1), EDICT_NUM(1));
    const vec3_t smoke_at = {-1390, -1150, 10}, drip_at = {800, -1300, 300};

    struct {
        const char  *what;
        vec3_t       at;
        float        yaw, pitch;
        int          effect;
        const float *from;  // where its emitter leaves what it makes
        int          pixels = 4 * kNoise;
    } cases[] = {
        {"the wall torches burn", {-1100, -1380, 40}, -90, 0, FX_FIRE, nullptr},
        {"the fixtures glow", {-1100, -1380, 40}, -90, 0, FX_HALO, nullptr},
        {"the fire by the start burns", {-1400, -1380, 40}, -135, 0, FX_FIRE, nullptr},
        {"the smoke rises", {-1300, -1400, 40}, 95, -10, FX_ENV_SMOKE, smoke_at},
        {"the water drips", {700, -1380, 40}, 20, -30, FX_DRIPPER, drip_at, 12},  // a drop is small
        {"the fountain sprays", {650, -1450, 40}, 0, -10, FX_FOUNTAIN, nullptr},
        {"the waterfall foams", {750, -1300, 40}, 0, 0, FX_WATERFALL_BASE, nullptr},
        {"the mist drifts", {850, -1450, 40}, 0, 0, FX_MIST, nullptr},
        {"the rope hangs", {-700, -1300, 40}, 0, -20, FX_ROPE, nullptr},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        Stand(c.at, c.yaw, c.pitch);
        EXPECT_GT(Made(c.effect), 0) << "the effect exists";
        if (c.from) {  // emitters leave gaps between their puffs and drops
            EXPECT_TRUE(FramesUntil([&] { return MadeNear(c.from) > 0; }, 30)) << "one is in the air";
        }
        EXPECT_LT(PixelsDrawnBy([](const client_entity_s *) { return false; }), 4) << "the measure itself";
        EXPECT_GT(PixelsDrawnBy(c.from ? EffectOrMadeNear(c.effect, c.from) : EffectId(c.effect)), c.pixels)
            << "it is seen";
    }
}

TEST_F(FxWorldGame, TheArenasSunFlaresWhenThePlayerLooksUpAtItAndNotWhenLookingAway)
{
    Enter("arena");
    const vec3_t centre = {0, 0, 96};
    // The sun stands at (800, -400, 16000), nearly overhead.
    const float toward = std::atan2(-400.0f, 800.0f) * 180 / float(M_PI);
    Stand(centre, toward, -80);
    EXPECT_EQ(Made(FX_LENS_FLARE), 7) << "six elements and the glare";
    EXPECT_GT(PixelsDrawnBy(EffectId(FX_LENS_FLARE)), 4 * kNoise) << "looking up at the sun";
    Stand(centre, toward, 0);
    EXPECT_LT(PixelsDrawnBy(EffectId(FX_LENS_FLARE)), kNoise) << "looking level, away from it";
}
