// Blood and debris in a running game on the demo maps: hurting the player
// sprays blood and breaking a barrel in front of the camera throws its
// chunks, and both are drawn into the frame buffer.
#include "client/client_fixture.h"
#include "client_effects/fx_drawn.h"

#include <cstring>

using FxGoreGame = nvtest::ClientTest;
using nvtest::PixelsDrawnBy;

// The game's damage entry, as the game defines it.
void T_Damage(edict_s *targ, edict_s *inflictor, edict_s *attacker, const vec3_t dir, const vec3_t point,
              const vec3_t normal, int damage, int knockback, int dflags, int mod);

namespace {

// Pixels that differ between frames of the same moment (water warps on).
constexpr int kNoise = 24;
constexpr int DMGF_NO_PROTECTION = 0x10;  // past the newcomer's protection

}  // namespace

TEST_F(FxGoreGame, HitsSprayBloodAndABrokenBarrelThrowsChunksIntoTheFrame)
{
    Start({"+set", "r_detail", "2"});
    ASSERT_TRUE(PlayMap("gallery"));
    Frames(10);
    ASSERT_TRUE(fxlib_active);
    ASSERT_NE(vid.buffer, nullptr);
    edict_s *player = EDICT_NUM(cl.playernum + 1);
    edict_s *world = EDICT_NUM(0);

    FX_ResetSpawnCounts();
    const vec3_t from = {1, 0, 0};
    vec3_t       at;
    VectorCopy(player->entstate.origin, at);
    at[2] += 16;
    T_Damage(player, world, world, from, at, vec3_origin, 10, 0, DMGF_NO_PROTECTION, 0);
    Frames(2);
    EXPECT_GE(FX_SpawnCount(FX_BLOOD), 1);
    EXPECT_GT(PixelsDrawnBy([](const client_entity_s *e) { return e->effect_id == FX_BLOOD; }), 4 * kNoise)
        << "the spray is seen";

    // A barrel set down in front of the player, broken.
    const int barrel_model = SV_ModelIndex("models/objects/barrel/normal/tris.fm");
    edict_s  *barrel = nullptr;
    for (int i = 1; i < ge->entity_count && !barrel; i++)
        if (EDICT_NUM(i)->entstate.modelindex == barrel_model)
            barrel = EDICT_NUM(i);
    ASSERT_NE(barrel, nullptr);
    vec3_t forward;
    AngleVectors(cl.refdef.view_angles, forward, nullptr, nullptr);
    forward[2] = 0;
    VectorNormalize(forward);
    VectorMA(player->entstate.origin, 96, forward, barrel->entstate.origin);
    SV_LinkEdict(barrel);
    FX_ResetSpawnCounts();
    T_Damage(barrel, world, world, forward, barrel->entstate.origin, vec3_origin, 1000, 0, 0, 0);
    Frames(2);
    EXPECT_EQ(FX_SpawnCount(FX_DEBRIS), 1);
    int chunks = 0;
    for (client_entity_s *e = clientEnts; e; e = e->next)
        chunks += e->msg_handler != nullptr;
    EXPECT_GT(chunks, 0);
    EXPECT_GT(PixelsDrawnBy([](const client_entity_s *e) { return e->msg_handler != nullptr; }), 4 * kNoise)
        << "the chunks are seen";
}

TEST_F(FxGoreGame, AStruckCreatureBleedsIntoTheFrame)
{
    Start({"+set", "r_detail", "2"});
    ASSERT_TRUE(PlayMap("tworooms"));
    Frames(10);
    edict_s *player = EDICT_NUM(cl.playernum + 1);
    const struct {
        const char *classname;
    } cases[] = {{"monster_rat"}, {"monster_plagueElf"}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.classname);
        edict_s *creature = nullptr;
        for (int i = 1; i < ge->entity_count && !creature; i++) {
            edict_s *e = EDICT_NUM(i);
            if (e->in_use && e->classname && !strcmp(e->classname, c.classname) && e->health > 0)
                creature = e;
        }
        ASSERT_NE(creature, nullptr);
        // Set down in front of the camera, clear of the player's own body,
        // and struck from the player, not killed.
        vec3_t forward, right;
        AngleVectors(cl.refdef.view_angles, forward, right, nullptr);
        forward[2] = right[2] = 0;
        VectorNormalize(forward);
        VectorNormalize(right);
        VectorMA(player->entstate.origin, 120, forward, creature->entstate.origin);
        VectorMA(creature->entstate.origin, 48, right, creature->entstate.origin);
        SV_LinkEdict(creature);
        Frames(1);
        FX_ResetSpawnCounts();
        vec3_t at;
        VectorCopy(creature->entstate.origin, at);
        at[2] += 8;
        creature->health = 1000;
        T_Damage(creature, player, player, forward, at, vec3_origin, 20, 0, 0, 0);
        Frames(2);
        EXPECT_GE(FX_SpawnCount(FX_BLOOD), 1);
        EXPECT_GT(PixelsDrawnBy([](const client_entity_s *e) { return e->effect_id == FX_BLOOD; }), 4 * kNoise)
            << "the spray is seen";
    }
}

TEST_F(FxGoreGame, ThePlayersCrosshairAndShadowsAreDrawnWhereThePlayerAims)
{
    // Without the map's creatures, which would step into the aim.
    Start({"+set", "r_detail", "2", "+set", "crosshair", "1", "+set", "nomonsters", "1"});
    ASSERT_TRUE(PlayMap("tworooms"));
    Frames(40);
    clentity_s      &player = cl_entities[cl.playernum + 1];
    client_entity_s *crosshair = nullptr;
    int              shadows = 0;
    for (client_entity_s *e = player.effects; e; e = e->next) {
        if (e->effect_id == FX_CROSSHAIR)
            crosshair = e;
        shadows += e->effect_id == FX_SHADOW;
    }
    ASSERT_NE(crosshair, nullptr);
    EXPECT_EQ(shadows, 3);
    EXPECT_FALSE(crosshair->flags & (CEF_NO_DRAW | CEF_DISAPPEARED));
    EXPECT_LT(PixelsDrawnBy([](const client_entity_s *) { return false; }), 4) << "the measure itself";
    // A small cross of thin lines, added over the view.
    EXPECT_GT(PixelsDrawnBy([](const client_entity_s *e) { return e->effect_id == FX_CROSSHAIR; }), 12)
        << "the crosshair is seen";
    EXPECT_GT(PixelsDrawnBy([](const client_entity_s *e) { return e->effect_id == FX_SHADOW; }), 4 * kNoise)
        << "the shadows are seen";
}

TEST_F(FxGoreGame, ThePlayersFeetSplashWhereTheyEnterThePool)
{
    Start({"+set", "r_detail", "2"});
    ASSERT_TRUE(PlayMap("tworooms"));
    Frames(10);
    edict_s *player = EDICT_NUM(cl.playernum + 1);
    FX_ResetSpawnCounts();
    const vec3_t pool = {416, 0, 100};  // above the pool: the player drops in
    VectorCopy(pool, player->entstate.origin);
    VectorCopy(pool, player->client->playerinfo.origin);
    SV_LinkEdict(player);
    ASSERT_TRUE(FramesUntil([] { return FX_SpawnCount(FX_WATER_ENTRY_SPLASH) > 0; }, 20));
    Frames(1);
    int rings = 0;
    for (client_entity_s *e = clientEnts; e; e = e->next)
        rings += e->effect_id == FX_WATER_ENTRY_SPLASH && !(e->flags & CEF_NO_DRAW);
    EXPECT_GT(rings, 0);
    EXPECT_GT(PixelsDrawnBy([](const client_entity_s *e) { return e->effect_id == FX_WATER_ENTRY_SPLASH; }), 4 * kNoise)
        << "the splash is seen";
}
