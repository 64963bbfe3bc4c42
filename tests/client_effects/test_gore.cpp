// Blood, hit puffs, debris and body parts from the server's writer: spray
// sizes by detail, splats that drip from ceilings onto the floor below,
// blood pumped from a reference point, chunks by material that fly, land,
// rest and fade, body parts that copy their creature, and the stream's
// hostile values (materials past the table, entities that do not exist).
#include "qcommon/references.h"
#include "support/fx_fixture.h"
#include "support/fx_world.h"

#include <cmath>

namespace {

// Returns the bytes of a single effect as the server's writer makes them, ready to be parsed alone
// or joined to others. The arguments must match the letters in fmt in number and type.
template <typename... Args> std::vector<byte> Effect(int type, int flags, const vec3_t at, const char *fmt, Args... a)
{
    PF_WriteEffect(nullptr, type, flags, at, fmt, a...);
    return nvtest::TakeWorldEffects();
}

// Chunks are the free entities that collide.
std::vector<client_entity_s *> Chunks()
{
    std::vector<client_entity_s *> out;
    // The pointers belong to the effect list, so they hold only until effects are next run or
    // cleared.
    for (client_entity_s *e = clientEnts; e; e = e->next)
        if (e->msg_handler)
            out.push_back(e);
    return out;
}

}  // namespace

class FxGore : public nvtest::FxTest {
protected:
    void SetUp() override
    {
        FxTest::SetUp();
        Cvar_Set("r_detail", "2");
        fxe.Clear();
        // Registered here so that the models are loaded before any debris is thrown; one test
        // looks through r.model at the model itself.
        RegisterClientEffects();
    }
    clentity_s &owner = cl_entities[4];
};

TEST_F(FxGore, ASprayOfBloodGrowsWithItsCountAndShrinksWithDetail)
{
    // The groups come in the order 6, 3, 2, 1, which makes 12 a round, and a spray stops only at
    // the end of a group. Detail 1 with count 8 gives one round plus 6 and 3, so 21; count 255 at
    // detail 2 gives 63 rounds plus three groups, so 767. A count of 0 still makes the first
    // group.
    struct {
        const char *detail;
        int         count, particles;  // groups of 6 drops, 3 large, 2 mist, 1 puff
        int         flags;
    } cases[] = {
        {"0", 0, 6, 0},
        {"0", 1, 6, 0},
        {"0", 8, 6 + 3 + 2 + 1, 0},
        {"1", 8, 12 + 6 + 3, 0},
        {"2", 8, 2 * 12, 0},
        {"2", 255, 63 * 12 + 6 + 3 + 2, 0},
        {"2", 4, 12, FXF_OPTION3},
    };
    const vec3_t at = {5, 6, 7}, drift = {0, 30, 0};
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "detail " << c.detail << " count " << c.count);
        Cvar_Set("r_detail", c.detail);
        fxe.Clear();
        ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_BLOOD, c.flags, at, "ub", drift, c.count), 1));
        // All the drops are particles of one holder entity, so the list grows by one however large
        // the spray is.
        ASSERT_EQ(CountEffects(clientEnts), 1);
        client_entity_s *h = clientEnts;
        EXPECT_EQ(nvtest::CountParticles(h), c.particles);
        EXPECT_NEAR(h->velocity[1], 30, 0.5f) << "the spray drifts with the wound";
        EXPECT_EQ(h->next_think_time - cl.time, 1000);
        bool insect_sprite = false, red_sprite = false;
        for (client_particle_s *p = h->particles; p; p = p->next) {
            // The sprite number is in the low seven bits of type. The red and the insect sprites
            // are separate sets, and FXF_OPTION3 must draw from one without touching the other.
            const int sprite = int(p->type & 0x7f);
            red_sprite |= sprite == 12 || sprite == 13 || sprite == 17 || sprite == 25 || sprite == 56;
            insect_sprite |= sprite == 14 || sprite == 15 || sprite == 18 || sprite == 19 || sprite == 61 ||
                             sprite == 57;
        }
        EXPECT_EQ(insect_sprite, (c.flags & FXF_OPTION3) != 0);
        EXPECT_EQ(red_sprite, (c.flags & FXF_OPTION3) == 0);
        nvtest::RunEffects(1100, 100);
        EXPECT_EQ(clientEnts, nullptr) << "gone with its holder";
    }
}

TEST_F(FxGore, ACeilingSplatDripsOntoTheFloorBelowAndAWallSplatNever)
{
    nvtest::FxWorld world;
    // A ceiling at height 100 facing down, a floor at 0 facing up and a wall at x = 50 facing -x.
    // The splats below start a quarter unit in front of their surface.
    world.Plane(0, 0, 100, 0, 0, -1).Plane(0, 0, 0, 0, 0, 1).Plane(50, 0, 0, -1, 0, 0);
    const vec3_t ceiling = {0, 0, 99.75f}, down = {0, 0, -1};
    // Two in three ceiling splats drip (never frames 2 and 4): try until one does.
    client_entity_s *splat = nullptr;
    // With one splat in three not dripping, a hundred failures in a row have a chance of
    // (1/3)^100, so the limit only stops an endless loop when dripping is broken.
    for (int tries = 0; tries < 100 && !splat; tries++) {
        fxe.Clear();
        ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_BLOOD_TRAIL, 0, ceiling, "d", down), 1));
        // A splat that just stays has AttemptRemoveSelf as its update, and so does the one on the
        // floor; any other update marks the splat that drips.
        for (client_entity_s *e = clientEnts; e; e = e->next)
            if (e->update != AttemptRemoveSelf)
                splat = e;
    }
    ASSERT_NE(splat, nullptr);
    EXPECT_EQ(CountEffects(clientEnts), 2) << "and a second splat on the floor";
    // The drop is measured from the splat's own height, not from the ceiling: 99.75 less a quarter
    // unit leaves 99.5. velocity2 holds the same distance, pointing down.
    EXPECT_NEAR(splat->radius, 99.5f, 0.01f) << "the floor's distance";
    EXPECT_NEAR(splat->velocity2[2], -99.5f, 0.01f);
    EXPECT_NE(splat->r.frame, 2);
    EXPECT_NE(splat->r.frame, 4);
    splat->r.depth = 10;  // seen, near
    // A new entity starts out culled, and a culled splat would let nothing drip.
    splat->flags &= ~CEF_CULLED;
    nvtest::RunEffects(1000, 1000);
    const int drops = nvtest::CountParticles(splat);
    EXPECT_GE(drops, 7);
    EXPECT_LE(drops, 15);
    // The longest life allowed is 600 * (0.4 + 0.375) * 3, or 1395 ms, with one more for rounding.
    for (client_particle_s *p = splat->particles; p; p = p->next)
        EXPECT_LE(p->duration, int(600 * (0.4f + 15 * 0.025f) * 3) + 1) << "each dies on reaching the floor";

    // On a wall it only ever stays.
    const vec3_t wall = {49.75f, 0, 50}, east = {-1, 0, 0};
    // Whether a splat drips is random, so one try on the wall would prove little; twenty are made.
    for (int tries = 0; tries < 20; tries++) {
        fxe.Clear();
        ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_BLOOD_TRAIL, 0, wall, "d", east), 1));
        ASSERT_EQ(CountEffects(clientEnts), 1);
        EXPECT_EQ(clientEnts->update, AttemptRemoveSelf);
    }
}

TEST_F(FxGore, LinkedBloodPumpsFromItsReferencePointForItsLifeInTenths)
{
    owner.reference_info = LERPedReferences_new(0);
    ASSERT_NE(owner.reference_info, nullptr);
    auto *refs = static_cast<LERPedReferences_s *>(owner.reference_info);
    // The point is relative to the owner: (10,0,20) added to an origin of (100,0,0) gives the
    // (110,0,20) that the blood is checked against.
    VectorSet(refs->references[3].origin, 10, 0, 20);
    VectorSet(owner.current.origin, 100, 0, 0);
    // Life is in tenths of a second. Lives of 0 and 8 end before the first pump, while 12 lasts
    // long enough for one. A life of 30 brings ten spouts at once, where 17 still has a single
    // one.
    struct {
        int  life, spouts;
        bool pumps;
    } cases[] = {{0, 1, false}, {8, 1, false}, {12, 1, true}, {30, 10, true}, {17, 1, true}};
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "life " << c.life);
        fxe.Clear();
        // The second byte is the index of the reference point, matching references[3] set above.
        ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_LINKED_BLOOD, 0, vec3_origin, "bb", c.life, 3), 1));
        EXPECT_EQ(CountEffects(owner.effects), c.spouts);
        int pumped = 0;
        for (int t = 0; t < 2000; t += 20) {
            // The clock moves in every step, so the references are stamped with the current time,
            // in seconds, before each run.
            refs->last_update = float(cl.time) * 0.001f;
            nvtest::RunEffects(20);
            // Only blood made in this step is examined, because older blood has already moved away
            // from the reference point.
            for (client_entity_s *e = clientEnts; e; e = e->next)
                if (e->particles && e->start_time == cl.time) {
                    pumped++;
                    EXPECT_NEAR(e->r.origin[0], 110, 1e-3f) << "at the point on the owner";
                    EXPECT_NEAR(e->r.origin[2], 20, 1e-3f);
                }
        }
        EXPECT_EQ(pumped > 0, c.pumps);
        // Together with the 2000 ms above this makes three seconds, just enough for the longest
        // life of 30 tenths.
        nvtest::RunEffects(1000);
        EXPECT_EQ(owner.effects, nullptr) << "it ends when its life runs out";
    }
    LERPedReferences_delete(refs);
    owner.reference_info = nullptr;
}

TEST_F(FxGore, HitPuffsAreCappedAndTheLightningHitTakesItsColourFromItsOptions)
{
    const vec3_t at = {0, 0, 0}, dir = {0, 0, 1};
    // The effect asks for 100 puffs and gets 40; the one further entity is the flash.
    ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_GENERIC_HIT_PUFF, FXF_OPTION1, at, "db", dir, 100), 1));
    EXPECT_EQ(CountEffects(clientEnts), 40 + 1) << "40 puffs and the flash";
    // FXF_OPTION2 wins over FXF_OPTION3: the last row has both set and expects the sprite and
    // light of FXF_OPTION2 alone.
    struct {
        int      flags, sprite;
        uint32_t light;
    } cases[] = {{0, 31, 0xffff8080},
                 {FXF_OPTION3, 29, 0xffff80ff},
                 {FXF_OPTION2, 32, 0xff4040ff},
                 {FXF_OPTION2 | FXF_OPTION3, 32, 0xff4040ff}};
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags);
        fxe.Clear();
        ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_LIGHTNING_HIT, c.flags, at, "t", dir), 1));
        ASSERT_EQ(CountEffects(clientEnts), 1);
        client_entity_s *f = clientEnts;
        ASSERT_NE(f->dlight, nullptr);
        byte want[4];
        // The expected bytes come from FX_Colour, so the comparison covers all four channels
        // without assuming how they are packed in the number.
        FX_Colour(c.light, want);
        EXPECT_EQ(std::memcmp(f->dlight->color, want, 4), 0);
        EXPECT_FLOAT_EQ(f->dlight->intensity, 75);
        EXPECT_EQ(nvtest::CountParticles(f), 25);
        EXPECT_EQ(int(f->particles->type & 0x7f), c.sprite);
    }
}

TEST_F(FxGore, DebrisThrowsChunksOfItsMaterialByDetailAndRefusesUnknownMaterials)
{
    const vec3_t at = {0, 0, 0}, box = {1, 1, 1};
    // The size is the number of chunks, held between 1 and a cap set by the detail: 5, 12, 16 and
    // 24 for details 0 to 3. Size 10 at detail 2 stays 10, size 40 becomes 16 and size 0 still
    // gives 1. Material 10 throws nothing, and only materials 4 and 11 bleed.
    struct {
        const char *detail;
        int         size, material, chunks;
        bool        bleeds;
    } cases[] = {
        {"2", 0, 0, 1, false},  {"2", 10, 8, 10, false}, {"2", 40, 3, 16, false},
        {"0", 40, 3, 5, false}, {"1", 40, 5, 12, false}, {"3", 40, 6, 24, false},
        {"2", 6, 4, 6, true},   {"2", 6, 11, 6, true},   {"2", 6, 10, 0, false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "detail " << c.detail << " size " << c.size << " material " << c.material);
        Cvar_Set("r_detail", c.detail);
        fxe.Clear();
        ASSERT_TRUE(ParseBuffer(&owner, Effect(FX_DEBRIS, 0, at, "bbdb", c.size, c.material, box, 8), 1));
        const std::vector<client_entity_s *> chunks = Chunks();
        ASSERT_EQ(int(chunks.size()), c.chunks);
        int blood = 0;
        for (client_entity_s *e = clientEnts; e; e = e->next)
            blood += e->effect_id == FX_BLOOD;
        // A bleeding material gives each chunk a blood effect of its own, so the two counts must
        // agree.
        EXPECT_EQ(blood, c.bleeds ? c.chunks : 0);
        for (client_entity_s *e : chunks) {
            // The scale grows with the square root of the size: size 10 gives 10 * 0.08 = 0.8, and
            // size 40 gives 20 * 0.08 = 1.6. It uses the size as sent, not the capped number of
            // chunks.
            EXPECT_FLOAT_EQ(e->r.scale, std::sqrt(float(c.size) * 10) * 0.08f);
            EXPECT_TRUE(e->flags & CEF_COLLIDES);
            EXPECT_FLOAT_EQ(e->acceleration[2], GetGravity());
            // r.model points to a slot that holds the model, so a filled pointer is not enough:
            // the slot itself is checked as well.
            ASSERT_NE(e->r.model, nullptr);
            EXPECT_NE(*e->r.model, nullptr) << "its chunk model is in the data";
            EXPECT_LE(std::fabs(e->r.origin[0]), 8.0f) << "inside the box";
            EXPECT_GT(e->velocity[2], 0) << "thrown upward";
        }
    }

    // The first value is the one right after 11, the highest material used above; the last is the
    // largest a byte can carry.
    for (int material : {12, 13, 200, 255}) {
        SCOPED_TRACE(testing::Message() << "material " << material);
        fxe.Clear();
        std::vector<byte> bytes = Effect(FX_DEBRIS, 0, at, "bbdb", 5, material, box, 8);
        std::vector<byte> next = Effect(FX_DEBRIS, 0, at, "bbdb", 2, 0, box, 8);
        bytes.insert(bytes.end(), next.begin(), next.end());
        // The refused effect's parameters are still read, so the second effect starts at its own
        // first byte and throws its two chunks.
        ASSERT_TRUE(ParseBuffer(&owner, bytes, 2));
        EXPECT_EQ(Chunks().size(), 2u) << "only the next effect's chunks";
    }
}

TEST_F(FxGore, AChunkFallsBouncesOffWallsRestsOnTheFloorAndFadesAway)
{
    nvtest::FxWorld world;
    world.Plane(0, 0, -40, 0, 0, 1).Plane(30, 0, 0, -1, 0, 0);
    const vec3_t     at = {0, 0, 0}, side = {1, 0, 0};
    client_entity_s *chunk = FXDebris_Throw(at, 0, side, 40000, 1.0f, 0, false);
    // Replaces the velocity the throw chose, so the chunk is sure to fly at the wall 30 units away
    // along +x.
    VectorSet(chunk->velocity, 200, 0, 0);
    chunk->r.depth = 100;
    bool bounced = false;
    for (int t = 0; t < 3000; t += 20) {
        nvtest::RunEffects(20);
        // The bounce is remembered from whichever step shows it, because a chunk at rest no longer
        // has a backward speed at the end.
        bounced |= chunk->velocity[0] < 0;
    }
    EXPECT_TRUE(bounced) << "the wall turned it back";
    EXPECT_FALSE(chunk->flags & CEF_COLLIDES) << "at rest";
    EXPECT_FLOAT_EQ(chunk->velocity[2], 0);
    EXPECT_NEAR(chunk->r.origin[2], -40, 6.0f) << "on the floor";
    EXPECT_LT(chunk->d_alpha, 0) << "fading";
    nvtest::RunEffects(12000, 100);
    // The chunk should have been freed by now, so the list is searched and the old pointer is not
    // touched.
    EXPECT_TRUE(Chunks().empty()) << "faded away and removed";
}

TEST_F(FxGore, ABodyPartCopiesItsCreatureAndFliesOrRidesWithItsOwner)
{
    clentity_s &creature = cl_entities[9];
    creature.current.entity_number = 9;
    // With no node hidden on the creature, each hidden node found on the part must come from the
    // mask.
    for (int j = 0; j < MAX_MESH_NODES; j++)
        creature.current.mesh_nodes[j].flags = 0;
    const vec3_t at = {0, 0, 50};
    struct {
        const char *what;
        // Bit j - 1 of the mask shows node j: 0x6 leaves nodes 2 and 3 visible, 0x1 node 1 and 0x2
        // node 2.
        int         type, flags, mask;
        bool        owned, splash;
    } cases[] = {
        {"a severed arm", FX_BODY_PART, 0, 0x6, false, true},
        {"a weapon", FX_WEAPON_PART, 0, 0x1, false, false},
        {"an arm still attached", FX_BODY_PART, 0, 0x2, true, true},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        // The 3 is the frame and the closing 9 is the number of the creature to copy, matching
        // entity_number above.
        std::vector<byte> bytes = Effect(c.type, c.flags, at, "ssbbb", 3, c.mask, 5, 1, 9);
        if (c.owned)
            ASSERT_TRUE(ParseBuffer(&owner, bytes, 1));
        else
            ASSERT_TRUE(ParseMessage(nvtest::Block({bytes})));
        client_entity_s *part = nullptr;
        // Parsed with an owner, the part joins the owner's list and rides with it; parsed as a
        // world message it joins clientEnts and flies. Its blood goes to clientEnts in both cases.
        for (client_entity_s *e = c.owned ? owner.effects : clientEnts; e; e = e->next)
            if (e->effect_id == c.type)
                part = e;
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->r.frame, 3);
        ASSERT_NE(part->r.mesh_nodes, nullptr);
        for (int j = 1; j < 16; j++)
            EXPECT_EQ((part->r.mesh_nodes[j].flags & FMNODE_HIDDEN) == 0, (c.mask & (1 << (j - 1))) != 0) << j;
        EXPECT_TRUE(part->r.mesh_nodes[0].flags & FMNODE_HIDDEN) << "node 0 only for a player's model";
        int splashes = 0;
        for (client_entity_s *e = clientEnts; e; e = e->next)
            splashes += e->effect_id == FX_BLOOD;
        EXPECT_EQ(splashes > 0, c.splash);
        if (c.owned) {
            // The three angles differ, so a swapped axis would show. Pitch changes its sign on the
            // way to the part, 0.5 to -0.5, while yaw is taken over as it is.
            VectorSet(owner.lerp_angles, 0.5f, 1.0f, 0.25f);
            // The part takes its place from prev_lerp_origin, so that field is set here and not
            // the owner's current origin.
            VectorSet(owner.prev_lerp_origin, 7, 8, 9);
            part->update(part, &owner);
            EXPECT_FLOAT_EQ(part->r.angles[PITCH], -0.5f) << "the owner's angles are radians";
            EXPECT_FLOAT_EQ(part->r.angles[YAW], 1.0f);
            EXPECT_FLOAT_EQ(part->r.origin[0], 7);
            EXPECT_GT(nvtest::CountParticles(part), 0) << "it bleeds where it hangs";
        } else {
            EXPECT_GT(part->velocity[2], 0);
        }
    }

    // No such creature: nothing, and the stream goes on.
    fxe.Clear();
    // The closing 0 names no creature to copy. The part is dropped after its parameters are read,
    // so the blood behind it is still parsed.
    std::vector<byte> bytes = Effect(FX_BODY_PART, 0, at, "ssbbb", 3, 1, 5, 1, 0);
    std::vector<byte> next = Effect(FX_BLOOD, 0, at, "ub", at, 1);
    bytes.insert(bytes.end(), next.begin(), next.end());
    ASSERT_TRUE(ParseBuffer(&owner, bytes, 2));
    EXPECT_EQ(CountEffects(clientEnts), 1) << "only the blood";
}

TEST_F(FxGore, EveryModelAndSpriteTheEffectsNameIsInTheDemoData)
{
    // The fixture has already registered everything once, so the counter is cleared first and the
    // second registration is counted alone.
    FX_ResetMissingModels();
    RegisterClientEffects();
    EXPECT_EQ(FX_MissingModels(), 0);
}
