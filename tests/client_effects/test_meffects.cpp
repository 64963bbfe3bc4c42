// The creature dispatcher through the stream: each sub-type makes its
// entities on its owner or free, with its lights and particles, and lives as
// long as it should; an unknown sub-type or a missing owner makes nothing and
// leaves the stream in step; a faded beam's over-bright alpha is clamped.
#include "client_effects/fx_meffects.h"
#include "support/fx_fixture.h"
#include "support/fx_world.h"

#include <cmath>

using FxMEffects = nvtest::FxFullDetailTest;

namespace {

// The bytes of one creature effect as the server writes it: the sub-type as a byte, then a vector
// whose meaning depends on the sub-type, such as angles for the beam or a velocity for the dagger.
std::vector<byte> Written(int flags, const vec3_t at, int sub, const vec3_t v)
{
    PF_WriteEffect(nullptr, FX_M_EFFECTS, flags, at, "bv", sub, v);
    return nvtest::TakeWorldEffects();
}

int Lights(const client_entity_s *list)
{
    int n = 0;
    for (; list; list = list->next)
        n += list->dlight != nullptr;
    return n;
}

// The update pass `ms` later in steps of 20 ms, the view pass too, so that
// placements follow the owner.
void RunFrames(int ms)
{
    // Time moves before the two passes, so each frame works at its new time. A length that is no
    // multiple of 20 is rounded up to a whole frame.
    for (int t = 0; t < ms; t += 20) {
        cl.time += 20;
        nvtest::BeginView();
        fxe.AddEffects(false);
        fxe.UpdateEffects();
    }
}

}  // namespace

TEST_F(FxMEffects, EachSubTypeMakesItsEntitiesLightsAndParticlesAndLivesItsTime)
{
    RegisterClientEffects();
    clentity_s &owner = cl_entities[12];
    // The owned and free numbers describe the two lists right after reading. FXF_AT_OWNER does not
    // promise an owned piece: the body blur is sent with it but puts its one piece on the free
    // list. A free_gone_by of 0 skips that wait, also for the beam, whose owned pieces go on
    // laying free ones.
    struct Case {
        const char *what;
        int         sub;
        int         flags;
        vec3_t      v;
        int         owned;             // on the owner's list at once
        int         free_lo, free_hi;  // on the free list at once
        int         lights;
        int         free_gone_by;  // ms until every free piece has gone (0: none made)
        bool        owned_stays;   // the owned ones outlive 4 s
    } cases[] = {
        {"beam with sparks", FX_M_BEAM, FXF_AT_OWNER, {0, 90, 0}, 4, 8, 8, 1, 0, true},
        {"mork burst", FX_M_MORK_MISSILE_EXPLODE, FXF_AT_OWNER, {0, 0, 1}, 0, 12, 16, 0, 1600, false},
        {"imp fireball", FX_M_IMP_FIREBALL, FXF_AT_OWNER, {300, 0, 0}, 1, 0, 0, 1, 0, true},
        {"imp burst", FX_M_IMP_FIREBALL_EXPLODE, FXF_AT_OWNER, {0, 0, 1}, 0, 12, 16, 0, 1600, false},
        {"watcher's star", FX_M_CW_STARS, FXF_AT_OWNER, {0, 0, 0}, 1, 0, 0, 0, 0, true},
        {"buoy marker", FX_M_BUOY, FXF_AT_OWNER, {0, 0, 0}, 1, 0, 0, 0, 0, false},
        {"buoy path", FX_M_BUOY_PATH, 0, {200, 0, 0}, 0, 1, 1, 0, 0, false},
        {"body blur", FX_M_MOBLUR, FXF_AT_OWNER, {0, 45, 0}, 0, 1, 1, 0, 1000, false},
        {"thrown dagger", FX_M_ASS_DAGGER, FXF_AT_OWNER, {400, 0, 0}, 1, 0, 0, 0, 0, true},
        {"wake under water", FX_M_UNDERWATER_WAKE, FXF_AT_OWNER, {0, 0, 0}, 1, 0, 0, 0, 0, false},
        {"quake rings", FX_M_QUAKE_RING, 0, {0, 0, 0}, 0, 36, 36, 0, 3100, false},
        {"ground attack", FX_M_GROUND_ATTACK, 0, {0, 0, 64}, 0, 1, 1, 0, 3100, false},
        {"mork beam", FX_M_MORK_BEAM, FXF_AT_OWNER, {0, 0, 300}, 1, 0, 0, 0, 0, true},
        {"mork missile", FX_M_MORK_MISSILE, FXF_AT_OWNER, {0, 0, 40}, 10, 0, 0, 1, 0, true},
        {"mork missile hit", FX_M_MORK_MISSILE_HIT, 0, {0, 0, 0}, 0, 1, 1, 0, 2100, false},
        {"tracking missile", FX_M_MORK_TRACKING_MISSILE, FXF_AT_OWNER, {0, 0, 0}, 1, 2, 2, 1, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        // Must come before the owner is overwritten: the assignment blanks the head of the list,
        // and the entities on it could no longer be reached.
        RemoveEffectList(&owner.effects);
        owner = clentity_s{};
        owner.current.frame = 3;  // a buoy marker's count of routes
        owner.current.effect_flags |= EF_OWNED_EFFECTS;
        // The present, drawn and previous places are made to agree, so the owner stands still
        // throughout the row.
        VectorSet(owner.current.origin, 100, 0, 0);
        VectorCopy(owner.current.origin, owner.lerp_origin);
        VectorCopy(owner.current.origin, owner.prev_lerp_origin);
        const vec3_t at = {0, 0, 0};
        FX_ResetSpawnCounts();
        // With an owner the bytes are played straight for that entity; without one they go through
        // a whole message block and have no entity to hang on.
        if (c.flags & FXF_AT_OWNER)
            ASSERT_TRUE(ParseBuffer(&owner, Written(c.flags, at, c.sub, c.v), 1));
        else
            ASSERT_TRUE(ParseMessage(nvtest::Block({Written(c.flags, at, c.sub, c.v)})));
        EXPECT_EQ(FX_SpawnCount(FX_M_EFFECTS), 1);
        EXPECT_EQ(CountEffects(owner.effects), c.owned);
        EXPECT_GE(CountEffects(clientEnts), c.free_lo);
        EXPECT_LE(CountEffects(clientEnts), c.free_hi);
        EXPECT_EQ(Lights(owner.effects) + Lights(clientEnts), c.lights);
        // Keeps the addresses of the pieces just made. Later they are only compared with the list
        // and not read through, so a piece that has ended is reported without being touched.
        std::vector<client_entity_s *> first;
        for (client_entity_s *e = owner.effects; e; e = e->next)
            first.push_back(e);

        if (c.free_gone_by) {
            RunFrames(c.free_gone_by);
            EXPECT_EQ(CountEffects(clientEnts), 0) << "every free piece ends by itself";
        }
        if (c.owned_stays) {
            RunFrames(4000);
            for (client_entity_s *e : first) {
                bool listed = false;
                for (client_entity_s *o = owner.effects; o; o = o->next)
                    listed |= o == e;
                EXPECT_TRUE(listed) << "owned pieces end only with their owner";
            }
        }
    }
    RemoveEffectList(&owner.effects);
}

TEST_F(FxMEffects, TheBeamsSparksCircleItsOwnerLeavingLightningAndItsCoreLaysFadingSegments)
{
    RegisterClientEffects();
    clentity_s &owner = cl_entities[12];
    owner.current.effect_flags |= EF_OWNED_EFFECTS;
    VectorSet(owner.current.origin, 100, 0, 0);
    VectorCopy(owner.current.origin, owner.lerp_origin);
    const vec3_t at = {0, 0, 0}, angles = {0, 90, 0};
    ASSERT_TRUE(ParseBuffer(&owner, Written(FXF_AT_OWNER, at, FX_M_BEAM, angles), 1));
    int sparks = 0;
    for (client_entity_s *e = owner.effects; e; e = e->next) {
        // The owned piece with a light is the undrawn core; the other three are the sparks.
        if (e->dlight) {
            EXPECT_EQ(e->dlight->color[2], 255) << "a blue light";
            EXPECT_FLOAT_EQ(e->dlight->intensity, 150);
            EXPECT_TRUE(e->flags & CEF_NO_DRAW);
            continue;
        }
        sparks++;
        EXPECT_NEAR(Distance(e->r.origin, owner.current.origin), 12, 1e-3f) << "on a radius of 12";
        EXPECT_EQ(e->r.model, &MEffectsModels[2]);
    }
    EXPECT_EQ(sparks, 3);

    // One update of everything: each spark two pieces of lightning (1000
    // and 2000 ms), the core two segments and six to nine motes.
    RemoveEffectList(&clientEnts);
    // The walk follows the owner's list while the updates add to clientEnts, emptied just above so
    // that this one round is counted alone. Three sparks with two pieces each make 6 of lightning,
    // 3 of them with the long period, and the core adds 2 segments.
    for (client_entity_s *e = owner.effects; e; e = e->next)
        e->update(e, &owner);
    int lightning = 0, long_lightning = 0, segments = 0, motes = 0;
    for (client_entity_s *e = clientEnts; e; e = e->next) {
        EXPECT_EQ(e->r.root_joint, SPRITE_LINE);
        // Both kinds are drawn as lines; an effect id of -1 is what tells lightning from the
        // core's segments.
        if (e->effect_id == -1) {
            lightning++;
            long_lightning += e->update_period == 2000;
        } else {
            segments++;
            motes += nvtest::OwnParticles(e);
        }
    }
    EXPECT_EQ(lightning, 6);
    EXPECT_EQ(long_lightning, 3);
    EXPECT_EQ(segments, 2);
    EXPECT_GE(motes, 6);
    EXPECT_LE(motes, 9);

    // Segment A starts at twice full alpha: the view shows it opaque.
    cl.refdef.view_origin[0] = -200;
    nvtest::BeginView();
    fxe.AddEffects(false);
    // Stays false if no over-bright piece was drawn, so the colour check cannot pass for want of
    // anything to look at. An alpha of 2 is 510, which would wrap to 254 in a byte.
    bool bright = false;
    for (client_entity_s *e = clientEnts; e; e = e->next)
        if (e->alpha > 1.5f && !(e->flags & CEF_CULLED)) {
            bright = true;
            EXPECT_EQ(e->r.color[3], 255) << "clamped, not wrapped";
        }
    EXPECT_TRUE(bright);
    RemoveEffectList(&owner.effects);
}

TEST_F(FxMEffects, AnUnknownSubTypeOrAMissingOwnerMakesNothingAndTheStreamStaysInStep)
{
    // Turns on the developer messages, which the rows with a missing owner look for; the unknown
    // sub-types must stay silent even so.
    Cvar_Set("developer", "1");
    const vec3_t at = {0, 0, 0}, v = {0, 0, 1};
    struct Case {
        const char *what;
        int         sub;
        const char *said;  // empty: nothing is said
    };
    std::vector<Case> cases = {{"one past the table", NUM_M_EFFECTS, ""}, {"the last byte", 255, ""}};
    // These rows come from the sub-type table itself, so a sub-type marked there as needing an
    // owner is tested without being listed here.
    for (int sub = 0; sub < NUM_M_EFFECTS; sub++)
        if (FX_NeedsOwner(MEffectsSubtypes[sub].owner))
            cases.push_back({MEffectsSubtypes[sub].name, sub, "needs an owner"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        nvtest::Capture cap;
        // The effect under test is followed by a quake ring in the same block. The ring comes out
        // right only if the first effect took exactly its byte and its vector, so 36 entities and
        // a count of 2 show the stream in step.
        ASSERT_TRUE(ParseMessage(nvtest::Block({Written(0, at, c.sub, v), Written(0, at, FX_M_QUAKE_RING, v)})));
        EXPECT_EQ(FX_SpawnCount(FX_M_EFFECTS), 2) << "both read";
        EXPECT_EQ(CountEffects(clientEnts), 36) << "only the quake's rings";
        if (*c.said)
            EXPECT_NE(cap.Text().find(c.said), std::string::npos) << cap.Text();
        else
            EXPECT_EQ(cap.Text(), "");
        // The count runs on across rows, and the next row must find 2 again.
        FX_ResetSpawnCounts();
    }
}

TEST_F(FxMEffects, BuoyMarkersCountTheirOwnersRoutesOrLastTenSecondsByKind)
{
    clentity_s  &buoy = cl_entities[20];
    const vec3_t at = {0, 0, 0}, none = {0, 0, 0}, one_way = {1, 0, 0};
    // A flag besides FXF_AT_OWNER chooses the kind; without one, a vector of (1, 0, 0) gives kind
    // 0 and a zero vector kind 2. The number of routes comes from the owner's frame and is capped
    // at 5, so 9 routes show 5 motes. Kinds 2 and 3 end after ten seconds; the others listed go
    // on.
    struct Case {
        const char  *what;
        int          flags;
        const float *v;
        int          frame;
        int          kind;
        int          motes;  // per update (-1: 1 to 3)
        bool         ten_seconds;
    } cases[] = {
        {"no routes: ends at once", FXF_AT_OWNER, none, 0, 2, 0, true},
        {"three routes", FXF_AT_OWNER, none, 3, 2, 3, true},
        {"nine routes show five", FXF_AT_OWNER, none, 9, 2, 5, true},
        {"the current buoy", FXF_AT_OWNER | FXF_OPTION1, none, 2, 3, 2, true},
        {"a jump buoy", FXF_AT_OWNER | FXF_OPTION2, none, 2, 4, 2, false},
        {"a jump's landing", FXF_AT_OWNER | FXF_OPTION3, none, 2, 1, 2, false},
        {"an activating buoy", FXF_AT_OWNER | FXF_FREE_MOVE, none, 2, 6, 2, false},
        {"a one-way buoy", FXF_AT_OWNER, one_way, 2, 0, 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        RemoveEffectList(&buoy.effects);
        buoy.current.frame = short(c.frame);
        ASSERT_TRUE(ParseBuffer(&buoy, Written(c.flags, at, FX_M_BUOY, c.v), 1));
        client_entity_s *m = buoy.effects;
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->effect_id, 5);
        EXPECT_TRUE(m->flags & CEF_NO_DRAW);
        EXPECT_EQ(int(m->acceleration2[2]), c.kind);
        // A marker with no route to show returns 0 on its first update and has ended; the checks
        // further down need a live one.
        const int alive = m->update(m, &buoy);
        EXPECT_EQ(alive, c.motes > 0);
        if (!alive)
            continue;
        EXPECT_EQ(nvtest::OwnParticles(m), c.motes);
        for (client_particle_s *p = m->particles; p; p = p->next)
            EXPECT_EQ(p->type & 0x7f, uint32_t(c.kind)) << "the kind picks the picture";
        // One millisecond past ten seconds, where the timed kinds must return 0 and the others
        // must not.
        cl.time += 10001;
        EXPECT_EQ(m->update(m, &buoy) == 0, c.ten_seconds);
    }
    RemoveEffectList(&buoy.effects);

    // Without its buoy a marker would show motes for ever: none is made.
    fxe.Clear();
    const std::vector<byte> block = nvtest::Block({Written(0, at, FX_M_BUOY, none)});
    ASSERT_TRUE(ParseMessage(block));
    EXPECT_EQ(clientEnts, nullptr);
    EXPECT_EQ(net_message.read_pos, static_cast<int>(block.size())) << "read whole";
}

TEST_F(FxMEffects, ABuoyPathIsDrawnAMomentLaterAndLastsWithATileCountByItsLength)
{
    RegisterClientEffects();
    struct Case {
        // The tile count does not grow steadily with the length: it is 1 at 40, 3 at 64 and still
        // 3 at 500.
        const char *what;
        float       length;
        float       tile;
    } cases[] = {{"short", 40, 1.0f}, {"exactly 64", 64, 3.0f}, {"long", 500, 3.0f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        const vec3_t from = {0, 0, 0}, to = {c.length, 0, 0};
        ASSERT_TRUE(ParseMessage(nvtest::Block({Written(0, from, FX_M_BUOY_PATH, to)})));
        ASSERT_EQ(CountEffects(clientEnts), 1);
        EXPECT_TRUE(clientEnts->flags & CEF_NO_DRAW) << "the holder, not yet the line";
        // Five frames, enough for the holder to have made the line.
        RunFrames(100);
        client_entity_s *line = nullptr;
        for (client_entity_s *e = clientEnts; e; e = e->next)
            if (e->r.root_joint == SPRITE_LINE)
                line = e;
        ASSERT_NE(line, nullptr);
        EXPECT_FLOAT_EQ(line->r.tile_count, c.tile);
        EXPECT_FLOAT_EQ(line->r.prev_origin[0], 0);
        EXPECT_FLOAT_EQ(line->r.end_x, c.length);
        EXPECT_EQ(line->r.model, &MEffectsModels[17]);
        ASSERT_NE(*line->r.model, nullptr) << "its sprite is in the demo data";
        RunFrames(60000);
        EXPECT_EQ(CountEffects(clientEnts), 1) << "the holder went, the line stays";
    }
}

TEST_F(FxMEffects, TheWakeRunsExactlySeventySevenUpdatesAndTheDaggerWhistlesEveryFourth)
{
    clentity_s &fish = cl_entities[14];
    RemoveEffectList(&fish.effects);
    const vec3_t at = {0, 0, 0}, none = {0, 0, 0};
    ASSERT_TRUE(ParseBuffer(&fish, Written(FXF_AT_OWNER, at, FX_M_UNDERWATER_WAKE, none), 1));
    client_entity_s *wake = fish.effects;
    ASSERT_NE(wake, nullptr);
    // Starts at 1 for the last call, which returns 0 and leaves the loop uncounted. So 76 calls
    // keep the wake alive and the 77th ends it, with particles for at least three per update.
    int updates = 1;
    while (wake->update(wake, &fish))
        updates++;
    EXPECT_EQ(updates, 77);
    EXPECT_GE(nvtest::OwnParticles(wake), 77 * 3);
    RemoveEffectList(&fish.effects);

    // The spin travels in the position's x, relative to the thrower at 0.
    clentity_s  &assassin = cl_entities[15];
    const vec3_t spin = {90, 0, 0}, velocity = {400, 0, 0};
    // Written without FXF_AT_OWNER yet played for the assassin, so the dagger is on his list while
    // it flies free of him.
    ASSERT_TRUE(ParseBuffer(&assassin, Written(0, spin, FX_M_ASS_DAGGER, velocity), 1));
    client_entity_s *dagger = assassin.effects;
    ASSERT_NE(dagger, nullptr);
    EXPECT_NEAR(dagger->velocity[0], 400, 0.2f);
    EXPECT_TRUE(dagger->flags & FXF_FREE_MOVE) << "it flies by its own velocity";
    int whistles = 0;
    for (int i = 0; i < 8; i++) {
        // The counter is read before the update: a 3 means that this is the fourth, the one that
        // whistles. Eight updates of a cycle of four meet 3 twice, wherever the cycle starts.
        const intptr_t before = dagger->effect_data[0];
        dagger->update(dagger, &assassin);
        whistles += before == 3;
    }
    EXPECT_EQ(whistles, 2);
    // The angle is not brought back into one turn: eight quarter turns add up to 4 pi, about
    // 12.57.
    EXPECT_NEAR(dagger->r.angles[PITCH], 8 * 90 * DEG_TO_RAD, 1e-3f) << "it spins a quarter turn an update";
    // No client time passes in the loop, so none of the eight copies has faded out yet.
    EXPECT_EQ(CountEffects(clientEnts), 8) << "a fading copy each update";
    RemoveEffectList(&assassin.effects);
}
