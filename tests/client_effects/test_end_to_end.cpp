// The server's effects reach a real client's library: a world effect and an
// entity's own effect each start exactly once, and the entities of the
// snapshot (the player, a barrel, the door) come out as render entities,
// handed over by the client's view every frame and drawn by the renderer.
#include "client/client_fixture.h"
#include "client/ref.h"
#include "client_effects/fx_local.h"
#include "ref_soft/r_local.h"        // the model record a stand-in takes the place of
#include "ref_soft/r_world_local.h"  // the world pass's surface hook
#include "ref_soft/rw_local.h"       // the view the renderer last drew
#include "support/spawn_thing.h"

#include <algorithm>
#include <vector>

// The game's entity allocator (its header clashes with the client's names).

using nvtest::ClientTest;
using FxEndToEnd = nvtest::ClientTest;

namespace {

edict_s *SpawnBarrel(const vec3_t origin) { return nvtest::SpawnThing(origin, "models/monsters/demo/tris.fm"); }

constexpr int NULL_EFFECT = 130, OTHER_NULL_EFFECT = 131;

}  // namespace

TEST_F(FxEndToEnd, EffectsWrittenByTheServerReachTheLibraryOnceAndEntitiesReachTheView)
{
    Start();
    Run("map tworooms\n");
    ASSERT_TRUE(FramesUntil([] { return cls.state == ca_active; })) << "state " << cls.state;
    Frames(10);  // the camera settles behind the player; the server sees from it
    // beside the player, where the camera behind it sees the barrel
    const vec3_t spot = {cl.frame.playerstate.pmove.origin[0] * 0.125f + 32,
                         cl.frame.playerstate.pmove.origin[1] * 0.125f, cl.frame.playerstate.pmove.origin[2] * 0.125f};
    edict_s     *barrel = SpawnBarrel(spot);
    Frames(2);
    ASSERT_TRUE(fxlib_active);
    // Register the model as the client's level preparation does, with a
    // stand-in for the renderer's model cache.
    static model_s stand_in{};  // of no kind: the renderer skips it
    model_s       *model = re.RegisterModel ? re.RegisterModel("models/monsters/demo/tris.fm") : nullptr;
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

namespace {

// The library's entries the client calls each frame, counted on their way.
struct entry_counts_s {
    int packet_entities, effects, update;
} counts;
fx_export_s library;

void CountPacketEntities(void *frame)
{
    counts.packet_entities++;
    library.AddPacketEntities(frame);
}
void CountEffects(qboolean freeze)
{
    counts.effects++;
    library.AddEffects(freeze);
}
void CountUpdate()
{
    counts.update++;
    library.UpdateEffects();
}

// The models of the brush entities whose surfaces the world pass drew.
std::vector<const model_s *> &DrawnBrushModels()
{
    static std::vector<const model_s *> models;
    return models;
}
void RecordSurface(const scansurf_s *surf)
{
    if (surf->entity && surf->spans)
        DrawnBrushModels().push_back(surf->entity->model);
    D_DrawFlatSurface(surf);
}

// The render entity of the view whose brush model spans `x` (the door in
// room A's doorway stands between x -124 and -116).
const rentity_s *BrushEntityAt(float x, const viewdef_s &view)
{
    for (int i = 0; view.entities && i < view.entity_count; i++) {
        const rentity_s *e = view.entities[i];
        const model_s   *m = e && e->model ? *e->model : nullptr;
        if (m && m->type == MODKIND_BRUSH && m->mins[0] <= x && m->maxs[0] >= x)
            return e;
    }
    return nullptr;
}

}  // namespace

TEST_F(FxEndToEnd, EachFrameTheViewTakesTheServersEntitiesAndTheDoorIsDrawnWithTheWorld)
{
    Start();
    ASSERT_TRUE(PlayMap("tworooms"));
    Frames(10);  // the camera settles behind the player, who faces the door
    ASSERT_TRUE(fxlib_active);

    library = fxe;
    fxe.AddPacketEntities = CountPacketEntities;
    fxe.AddEffects = CountEffects;
    fxe.UpdateEffects = CountUpdate;
    counts = {};
    DrawnBrushModels().clear();
    d_drawsurface = RecordSurface;
    Frames(3);
    d_drawsurface = D_DrawFlatSurface;
    fxe = library;
    EXPECT_EQ(counts.packet_entities, 3);
    EXPECT_EQ(counts.effects, 3);
    EXPECT_EQ(counts.update, 3) << "the update pass follows every frame shown";

    // The door reaches the renderer's list with its own model slot, and the
    // world pass draws its faces as a brush entity.
    const viewdef_s &view = rf.r_newrefdef;
    const rentity_s *door = BrushEntityAt(-120, view);
    ASSERT_NE(door, nullptr) << view.entity_count << " entities in the view";
    bool slot_of_a_sent_entity = false;
    for (int i = 0; i < cl.frame.num_entities; i++) {
        const entstate_s &s = cl_parse_entities[(cl.frame.parse_entities + i) & (MAX_PARSE_ENTITIES - 1)];
        slot_of_a_sent_entity |= door->model == &cl.model_draw[s.modelindex] &&
                                 cl_entities[s.entity_number].entity == door;
    }
    EXPECT_TRUE(slot_of_a_sent_entity);
    const std::vector<const model_s *> &drawn = DrawnBrushModels();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), *door->model), drawn.end()) << drawn.size() << " brush surfaces";

    // The player, drawn with its client info's model; a stand-in takes the
    // model's cell while the renderer loads no player models.
    clientinfo_s  &ci = cl.clientinfo[cl.playernum];
    static model_s stand_in{};  // of no kind: the renderer passes over it
    static byte    skin_stand_in[64];
    if (!ci.model || !*ci.model || !ci.skin) {
        ci.model = &cl.player_models[cl.playernum];
        *ci.model = &stand_in;
        ci.skin = reinterpret_cast<image_s *>(skin_stand_in);
    }
    Frames(1);
    const rentity_s *player = cl_entities[cl.playernum + 1].entity;
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(PlayerEntPtr, player);
    EXPECT_EQ(player->model, ci.model);
    bool listed = false;
    for (int i = 0; i < view.entity_count; i++)
        listed |= view.entities[i] == player;
    for (int i = 0; i < view.alpha_entity_count; i++)
        listed |= view.alpha_entities[i] == player;
    EXPECT_TRUE(listed) << "the player is not in the renderer's lists";
}
