// The server's effects reach a real client's library: a world effect and an
// entity's own effect each start exactly once, and the entities of the
// snapshot (the player and a barrel) come out as render entities.
#include "client/client_fixture.h"
#include "support/spawn_thing.h"
#include "client/ref.h"
#include "client_effects/fx_local.h"
#include "ref_soft/r_local.h"  // the model record a stand-in takes the place of

// The game's entity allocator (its header clashes with the client's names).

using nvtest::ClientTest;

namespace {

edict_s *SpawnBarrel(const vec3_t origin) { return nvtest::SpawnThing(origin, "models/monsters/demo/tris.fm"); }

constexpr int NULL_EFFECT = 130, OTHER_NULL_EFFECT = 131;

}  // namespace

TEST_F(ClientTest, EffectsWrittenByTheServerReachTheLibraryOnceAndEntitiesReachTheView)
{
    Start();
    Run("map tworooms\n");
    ASSERT_TRUE(FramesUntil([] { return cls.state == ca_active; })) << "state " << cls.state;
    Frames(10);  // the camera settles behind the player; the server sees from it
    // beside the player, where the camera behind it sees the barrel
    const vec3_t spot = {cl.frame.playerstate.pmove.origin[0] * 0.125f + 32,
                         cl.frame.playerstate.pmove.origin[1] * 0.125f,
                         cl.frame.playerstate.pmove.origin[2] * 0.125f};
    edict_s     *barrel = SpawnBarrel(spot);
    Frames(2);
    ASSERT_TRUE(fxlib_active);
    // The client's level preparation comes later: register the model as it
    // will, with a stand-in while the renderer's model cache is not there.
    static model_s stand_in{};  // of no kind: the renderer skips it
    model_s    *model = re.RegisterModel ? re.RegisterModel("models/monsters/demo/tris.fm") : nullptr;
    cl.model_draw[barrel->entstate.modelindex] = model ? model : &stand_in;
    Frames(2);
    FX_ResetSpawnCounts();

    PF_WriteEffect(barrel, NULL_EFFECT, 0, vec3_origin, nullptr);
    PF_WriteEffect(nullptr, OTHER_NULL_EFFECT, FXF_TO_ALL | FXF_AT_OWNER, nullptr, nullptr);
    for (int i = 0; i < 5; i++) {
        Frames(1);
        cls.r_numentities = cls.r_num_alpha_entities = 0;
        fxe.AddPacketEntities(&cl.frame);  // what the client's view does each frame
    }
    EXPECT_EQ(FX_SpawnCount(OTHER_NULL_EFFECT), 1);
    EXPECT_EQ(FX_SpawnCount(NULL_EFFECT), 1);

    const int   number = NUM_FOR_EDICT(barrel);
    clentity_s &rec = cl_entities[number];
    ASSERT_NE(rec.entity, nullptr);
    EXPECT_NEAR(rec.entity->origin[0], spot[0], 0.125f);
    EXPECT_NEAR(FX_LastSpawn().origin[0], spot[0], 0.125f) << "the barrel's own effect starts at the barrel";

    bool barrel_listed = false, player_listed = false;
    for (int i = 0; i < cls.r_numentities; i++) {
        barrel_listed |= cls.r_entities[i] == rec.entity;
        player_listed |= cls.r_entities[i] == cl_entities[cl.playernum + 1].entity;
    }
    EXPECT_TRUE(barrel_listed);
    bool player_sent = false;
    for (int i = 0; i < cl.frame.num_entities; i++)
        player_sent |= cl_parse_entities[(cl.frame.parse_entities + i) & (MAX_PARSE_ENTITIES - 1)].entity_number == 1;
    EXPECT_EQ((cl.player_present & 1u) != 0, player_sent);
    if (PlayerEntPtr && PlayerEntPtr->model && *PlayerEntPtr->model) {
        EXPECT_TRUE(player_listed);
    }
}
