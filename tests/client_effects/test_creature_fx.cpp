// Four creatures' own effect families through the stream: the celestial
// watcher's glow, impact, beam and flash; the assassin's teleport smoke by
// detail; the gkrokon's spoo stream and splash; the trial beast's dust.
// Each makes what it should with the models the demo data holds, lives as
// long as it should, and refuses a sub-type it does not know.
#include "support/fx_fixture.h"

#include <cmath>
#include <set>

using FxCreatures = nvtest::FxFullDetailTest;

namespace {

int  sounds_played;
// Has the signature of fxi.S_StartSound so that it can be put in its place; it ignores its
// arguments and only counts the calls.
void CountSound(const vec3_t, int, int, void *, float, int, float) { sounds_played++; }

// Writes one effect through the server's own call and returns its bytes for the client's parser. A
// null format sends no extra data, "d" sends only v and ignores sub, and any other format must
// take an integer followed by a vector, as "bv" does. The entity is null in each case, so an owner
// comes only from the parse call that is given the bytes.
std::vector<byte> Written(int type, int flags, const vec3_t at, const char *format, int sub, const vec3_t v)
{
    if (!format)
        PF_WriteEffect(nullptr, type, flags, at, nullptr);
    else if (!strcmp(format, "d"))
        PF_WriteEffect(nullptr, type, flags, at, format, v);
    else
        PF_WriteEffect(nullptr, type, flags, at, format, sub, v);
    return nvtest::TakeWorldEffects();
}

// Counts the entities in a list that carry a dynamic light.
int Lights(const client_entity_s *list)
{
    int n = 0;
    for (; list; list = list->next)
        n += list->dlight != nullptr;
    return n;
}

// Both the model pointer and the model it points to must be set, unless the entity is flagged as
// not drawn. An empty list passes, so callers check the count separately.
bool AllDrawable(const client_entity_s *list)
{
    for (; list; list = list->next)
        if (!(list->flags & CEF_NO_DRAW) && (!list->r.model || !*list->r.model))
            return false;
    return true;
}

// Moves the client clock in 20 ms steps and updates the effects after each. A time that is no
// multiple of 20 is rounded up: 1650 would run 83 steps, or 1660 ms.
void RunUpdates(int ms)
{
    for (int t = 0; t < ms; t += 20) {
        cl.time += 20;
        fxe.UpdateEffects();
    }
}

}  // namespace

// Owned effects must land in the watcher's list and free ones in clientEnts, so both lists are
// counted in each case.
TEST_F(FxCreatures, TheWatchersEffectsFollowTheirOwnerOrFlyFreeAndEndOnTime)
{
    RegisterClientEffects();
    clentity_s &watcher = cl_entities[30];
    VectorSet(watcher.lerp_origin, 50, 0, 0);
    const vec3_t at = {0, 0, 0}, dir = {0, 0, 1}, far_end = {400, 0, 0};
    struct Case {
        const char *what;
        int         sub;
        bool        owned;
        int         on_owner, free_made, lights;
        // Checked from both sides: for 1100, something must still live after 900 ms and nothing
        // after 200 ms more.
        int         lasts;  // ms until the last of them has gone (0: while the owner lasts)
    } cases[] = {
        {"projectile glow", 0, true, 2, 0, 1, 0},
        {"impact", 1, false, 0, 6, 1, 1100},
        {"beam and halo", 2, true, 2, 0, 1, 3200},
        {"flash", 3, true, 1, 0, 1, 4100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        RemoveEffectList(&watcher.effects);
        // Sub-type 2 reads the vector as the beam's far end; the others are given a direction.
        std::vector<byte> bytes = Written(FX_CWATCHER_EFFECTS, c.owned ? FXF_AT_OWNER : 0, at, "bv", c.sub,
                                          c.sub == 2 ? far_end : dir);
        // An owned effect is parsed with the watcher as its entity, while a free one goes in as a
        // whole message block.
        if (c.owned)
            ASSERT_TRUE(ParseBuffer(&watcher, bytes, 1));
        else
            ASSERT_TRUE(ParseMessage(nvtest::Block({bytes})));
        EXPECT_EQ(CountEffects(watcher.effects), c.on_owner);
        EXPECT_EQ(CountEffects(clientEnts), c.free_made);
        EXPECT_EQ(Lights(watcher.effects) + Lights(clientEnts), c.lights);
        EXPECT_TRUE(AllDrawable(watcher.effects) && AllDrawable(clientEnts)) << "every look has its model";
        if (!c.lasts) {
            RunUpdates(5000);
            EXPECT_EQ(CountEffects(watcher.effects), c.on_owner) << "it stays while its owner does";
            continue;
        }
        RunUpdates(c.lasts - 200);
        EXPECT_GT(CountEffects(watcher.effects) + CountEffects(clientEnts), 0) << "not yet";
        RunUpdates(200);
        EXPECT_EQ(CountEffects(watcher.effects) + CountEffects(clientEnts), 0);
    }
    // The list hangs on a global entity, so it is emptied rather than left behind.
    RemoveEffectList(&watcher.effects);
}

// Sub-types 0, 2 and 3 are sent here with no owner and must be refused with a message, while the
// unknown 4 is refused without one.
TEST_F(FxCreatures, TheWatchersOwnedEffectsWithoutAnOwnerAndUnknownSubTypesMakeNothing)
{
    Cvar_Set("developer", "1");
    const vec3_t at = {0, 0, 0}, dir = {0, 0, 1};
    struct Case {
        int         sub;
        const char *said;  // empty: nothing is said
    } cases[] = {{0, "needs an owner"}, {2, "needs an owner"}, {3, "needs an owner"}, {4, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sub);
        fxe.Clear();
        nvtest::Capture cap;
        // The dust effect written behind the refused one shows that the parser still read all of
        // the refused one's bytes: with a wrong length the dust would be misread and its 8 puffs
        // would not appear.
        ASSERT_TRUE(ParseMessage(nvtest::Block(
            {Written(FX_CWATCHER_EFFECTS, 0, at, "bv", c.sub, dir), Written(FX_TB_EFFECTS, 0, at, "bv", 0, dir)})));
        EXPECT_EQ(CountEffects(clientEnts), 8) << "only the dust after it";
        if (*c.said)
            EXPECT_NE(cap.Text().find(c.said), std::string::npos) << cap.Text();
        else
            EXPECT_EQ(cap.Text(), "");
    }
}

// A kind byte the creature dispatchers do not know is read with its vector
// and makes nothing, and nothing is said of it, developer printing or not.
TEST_F(FxCreatures, UnknownKindsOfTheCreatureDispatchersAreReadWholeAndPassedOverInSilence)
{
    Cvar_Set("developer", "1");
    const vec3_t at = {0, 0, 0}, dir = {0, 0, 1};
    struct Case {
        const char *what;
        int         type;
        int         sub;
    } cases[] = {
        {"the creatures' one past the table", FX_M_EFFECTS, NUM_M_EFFECTS},
        {"the creatures' last byte", FX_M_EFFECTS, 255},
        {"the trial beast's one past the table", FX_TB_EFFECTS, 2},
        {"the trial beast's last byte", FX_TB_EFFECTS, 255},
        {"the watcher's one past the table", FX_CWATCHER_EFFECTS, 4},
        {"the watcher's last byte", FX_CWATCHER_EFFECTS, 255},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        nvtest::Capture         cap;
        const std::vector<byte> block = nvtest::Block(
            {Written(c.type, 0, at, "bv", c.sub, dir), Written(FX_TB_EFFECTS, 0, at, "bv", 0, dir)});
        ASSERT_TRUE(ParseMessage(block));
        // The read position must stop exactly at the end of the block, so an unknown kind has
        // neither left bytes unread nor taken too many.
        EXPECT_EQ(net_message.read_pos, static_cast<int>(block.size()));
        EXPECT_EQ(CountEffects(clientEnts), 8) << "only the dust after it";
        EXPECT_EQ(cap.Text(), "");
    }
}

TEST_F(FxCreatures, TheWatchersBeamWeldsEveryEighthViewPassAndThrowsSparksFromItsCaster)
{
    RegisterClientEffects();
    clentity_s &watcher = cl_entities[31];
    watcher.current.effect_flags |= EF_OWNED_EFFECTS;
    VectorSet(watcher.lerp_origin, 50, 0, 0);
    const vec3_t at = {0, 0, 0}, far_end = {400, 0, 0};
    ASSERT_TRUE(ParseBuffer(&watcher, Written(FX_CWATCHER_EFFECTS, FXF_AT_OWNER, at, "bv", 2, far_end), 1));
    client_entity_s *beam = nullptr;
    // The effect makes two entities in the owner's list, and the beam is told from the halo by its
    // line sprite type.
    for (client_entity_s *e = watcher.effects; e; e = e->next)
        if (e->r.root_joint == SPRITE_LINE)
            beam = e;
    ASSERT_NE(beam, nullptr);
    EXPECT_FLOAT_EQ(beam->r.prev_origin[0], 400) << "from the far end";

    // The sound call is a shared function pointer, so it is saved here and put back right after
    // the loop, before any check runs.
    const auto saved = fxi.S_StartSound;
    fxi.S_StartSound = CountSound;
    sounds_played = 0;
    for (int pass = 0; pass < 16; pass++) {
        nvtest::BeginView();
        fxe.AddEffects(false);
    }
    fxi.S_StartSound = saved;
    // One sound in each eight passes makes 2 over the 16.
    EXPECT_EQ(sounds_played, 2);
    EXPECT_FLOAT_EQ(beam->r.end_x, 50) << "to its caster";
    // Nothing else is in the free list, so each entity there is taken for a spark: 16 passes at
    // two each give 32. They start at x 50, where the watcher stands, and not at the beam's far
    // end at 400.
    int sparks = 0;
    for (client_entity_s *e = clientEnts; e; e = e->next) {
        sparks++;
        EXPECT_EQ(e->effect_id, FX_CWATCHER_EFFECTS);
        EXPECT_NEAR(e->origin[0], 50, 1e-3f);
        EXPECT_GT(e->velocity2[2], 0) << "thrown upward";
    }
    EXPECT_EQ(sparks, 32) << "two a pass";
    RemoveEffectList(&watcher.effects);
}

// Each detail setting has its own range for the particle count, since the number is random, and
// one exact particle duration.
TEST_F(FxCreatures, TheTeleportSmokeThickensWithDetailAndAllOfItGoesIn1650Ms)
{
    struct Case {
        const char *detail;
        int         lo, hi, duration;
    } cases[] = {
        {"0", 8, 13, 1300}, {"1", 10, 20, 1500}, {"1.5", 8, 13, 1300}, {"2", 20, 30, 1600}, {"3", 20, 30, 1600}};
    const vec3_t at = {0, 0, 0};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("r_detail ") + c.detail);
        Cvar_Set("r_detail", c.detail);
        fxe.Clear();
        ASSERT_TRUE(ParseMessage(nvtest::Block({Written(FX_TPORTSMOKE, 0, at, nullptr, 0, at)})));
        ASSERT_EQ(CountEffects(clientEnts), 1);
        // One undrawn entity carries all the particles, so the effect's end is seen when this
        // holder leaves the list, whatever duration its particles have.
        client_entity_s *holder = clientEnts;
        EXPECT_TRUE(holder->flags & CEF_NO_DRAW);
        const int n = nvtest::ParticlesOf(holder);
        EXPECT_GE(n, c.lo);
        EXPECT_LE(n, c.hi);
        for (client_particle_s *p = holder->particles; p; p = p->next) {
            EXPECT_EQ(p->duration, c.duration);
            // The vertical acceleration is tied to each particle's own speed: 40 upward must come
            // with -49.2.
            EXPECT_NEAR(p->acceleration[2], p->velocity[2] * -1.23f, 1e-3f) << "it slows to a stop";
        }
        // The holder must be there after 82 steps, at 1640 ms, and gone one step later at 1660,
        // which brackets the 1650.
        RunUpdates(1640);
        EXPECT_EQ(CountEffects(clientEnts), 1);
        RunUpdates(20);
        EXPECT_EQ(CountEffects(clientEnts), 0);
    }
}

// An undrawn emitter stays in the owner's list while the blobs it throws go to clientEnts, so the
// two lists are checked for different things.
TEST_F(FxCreatures, SpooStreamsFromItsOwnerEveryUpdateAndSplashesFree)
{
    RegisterClientEffects();
    clentity_s &gkrokon = cl_entities[32];
    VectorSet(gkrokon.lerp_origin, 0, 0, 100);
    RemoveEffectList(&gkrokon.effects);
    const vec3_t at = {0, 0, 0}, up = {0, 0, 1};
    ASSERT_TRUE(ParseBuffer(&gkrokon, Written(FX_SPOO, FXF_AT_OWNER, at, nullptr, 0, at), 1));
    ASSERT_EQ(CountEffects(gkrokon.effects), 1);
    client_entity_s *stream = gkrokon.effects;
    EXPECT_TRUE(stream->flags & CEF_NO_DRAW);
    EXPECT_EQ(CountEffects(clientEnts), 8) << "the first blobs at once";
    for (client_entity_s *b = clientEnts; b; b = b->next) {
        EXPECT_FALSE(b->flags & CEF_NO_DRAW);
        // The message gives the origin as zero while the owner stands at height 100, so this holds
        // only if the blobs start from the owner's position.
        EXPECT_LT(Distance(b->r.origin, gkrokon.lerp_origin), 6) << "from the owner";
        EXPECT_FLOAT_EQ(b->velocity[2], -64);
        ASSERT_NE(*b->r.model, nullptr);
    }
    RunUpdates(5000);
    EXPECT_EQ(gkrokon.effects, stream) << "it lasts as long as its owner";
    // The stream must be gone before the splash is tested, or it would go on adding blobs to the
    // free list and spoil the count of 16 and the final 0.
    RemoveEffectList(&gkrokon.effects);

    fxe.Clear();
    ASSERT_TRUE(ParseMessage(nvtest::Block({Written(FX_SPOO_SPLAT, 0, at, "d", 0, up)})));
    EXPECT_EQ(CountEffects(clientEnts), 16);
    for (client_entity_s *b = clientEnts; b; b = b->next) {
        // Directions are random, so only the speed's range is checked, with a small margin for
        // rounding.
        const float speed = VectorLength(b->velocity);
        EXPECT_GE(speed, 100 - 1e-2f);
        EXPECT_LE(speed, 200 + 1e-2f);
        EXPECT_FLOAT_EQ(b->acceleration[2], -128);
    }
    RunUpdates(1000);
    EXPECT_EQ(CountEffects(clientEnts), 0);
}

TEST_F(FxCreatures, TheTrialBeastsFootstepFansEightDrawnPuffsAndItsSnortMakesNothing)
{
    RegisterClientEffects();
    Cvar_Set("developer", "1");
    const vec3_t at = {0, 0, 0}, none = {0, 0, 0};
    ASSERT_TRUE(ParseMessage(nvtest::Block({Written(FX_TB_EFFECTS, 0, at, "bv", 0, none)})));
    ASSERT_EQ(CountEffects(clientEnts), 8);
    std::set<int> headings;
    for (client_entity_s *p = clientEnts; p; p = p->next) {
        ASSERT_NE(*p->r.model, nullptr) << "the dust has its sprite";
        EXPECT_GE(p->velocity[2], 25);
        EXPECT_NEAR(p->acceleration[2], p->velocity[2] * -1.23f, 1e-3f);
        // Headings are kept as whole hundredths of a radian, so a quarter turn becomes 157 and
        // puffs with nearly the same yaw fall together in the set. Asking for 7 of 8 leaves room
        // for one such pair.
        headings.insert(int(std::lround(std::atan2(p->velocity[1], p->velocity[0]) * 100)));
    }
    EXPECT_GE(headings.size(), 7u) << "fanned out in yaw";

    // Sub-type 1 is the snort, and 2 and 255 are unknown; the three must look alike from outside,
    // with no entity made and no text printed.
    for (int sub : {1, 2, 255}) {
        SCOPED_TRACE(sub);
        fxe.Clear();
        nvtest::Capture cap;
        ASSERT_TRUE(ParseMessage(nvtest::Block({Written(FX_TB_EFFECTS, 0, at, "bv", sub, none)})));
        EXPECT_EQ(clientEnts, nullptr);
        EXPECT_EQ(cap.Text(), "") << "the snort and the unknown bytes alike say nothing";
    }
}
