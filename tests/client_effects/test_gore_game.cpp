// Blood and debris in a running game on the demo map: hurting the player
// sprays blood and breaking a barrel in front of the camera throws its
// chunks, and both are drawn into the frame buffer.
#include "client/client_fixture.h"
#include "client_effects/fx_local.h"
#include "ref_soft/r_local.h"  // the frame buffer

#include <functional>

using FxGoreGame = nvtest::ClientTest;

// The game's damage entry, as the game defines it.
void T_Damage(edict_s *targ, edict_s *inflictor, edict_s *attacker, const vec3_t dir, const vec3_t point,
              const vec3_t normal, int damage, int knockback, int dflags, int mod);

namespace {

constexpr int FX_BLOOD = 6, FX_DEBRIS = 54;
constexpr int DMGF_NO_PROTECTION = 0x10;  // past the newcomer's protection

std::vector<uint16_t> Screen()
{
    std::vector<uint16_t> out;
    for (int y = 0; y < vid.height; y++)
        out.insert(out.end(), vid.buffer + size_t(y) * vid.rowpixels,
                   vid.buffer + size_t(y) * vid.rowpixels + vid.width);
    return out;
}

fx_export_s                                  library;
std::function<bool(const client_entity_s *)> hidden;

// The view pass without the free entities `hidden` picks.
void AddEffectsWithout(qboolean freeze)
{
    client_entity_s *kept = nullptr, *away = nullptr;
    while (client_entity_s *e = clientEnts) {
        clientEnts = e->next;
        AddEffectToList(hidden(e) ? &away : &kept, e);
    }
    clientEnts = kept;
    library.AddEffects(freeze);
    while (client_entity_s *e = away) {
        away = e->next;
        AddEffectToList(&clientEnts, e);
    }
}

// Pixels that differ between the screen as drawn and drawn without the
// entities `which` picks.
int PixelsDrawnBy(std::function<bool(const client_entity_s *)> which)
{
    SCR_UpdateScreen();
    const std::vector<uint16_t> with = Screen();
    library = fxe;
    hidden = std::move(which);
    fxe.AddEffects = AddEffectsWithout;
    SCR_UpdateScreen();
    fxe = library;
    const std::vector<uint16_t> without = Screen();
    int                         n = 0;
    for (size_t i = 0; i < with.size(); i++)
        n += with[i] != without[i];
    return n;
}

}  // namespace

TEST_F(FxGoreGame, HitsSprayBloodAndABrokenBarrelThrowsChunksIntoTheFrame)
{
    Start({"+set", "r_detail", "2"});
    Run("map gallery\n");
    ASSERT_TRUE(FramesUntil([] { return cls.state == ca_active && cl.refresh_prepared; }));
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
    EXPECT_GT(PixelsDrawnBy([](const client_entity_s *e) { return e->effect_id == FX_BLOOD; }), 0)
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
    EXPECT_GT(PixelsDrawnBy([](const client_entity_s *e) { return e->msg_handler != nullptr; }), 0)
        << "the chunks are seen";
}
