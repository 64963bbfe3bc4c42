// Buoys on the real server: the network's checks at level start, the test
// creature crossing a forged maze by its buoys to a player it cannot see,
// a mood change that switches its goal between the player and a buoy, the
// goto-buoy trigger, and the teleport of a creature nobody watches.
#include "game/world/g_world.h"
#include "support/creature_world.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

namespace tc = nvtest::creature;
using nvtest::CreatureTest;

// Passed to the creatures that must plan a route through the maze. The extra creature spawned for
// the sight check leaves it at the helper's default.
constexpr int MINTEL = 16;

// Height is left out on purpose: a creature's origin and the buoy it stands at need not have the
// same z, so only the distance on the floor plan tells whether it got there.
float Horizontal(const float *a, const float *b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// A buoy spawned the way the map's spawn would, with its keys set first.
edict_s *Buoy(const char *name, float x, float y, float z, const char *target = nullptr, const char *target2 = nullptr,
              int flags = 0)
{
    // The entity keeps the given pointers, so names must outlive it; the callers pass string
    // literals. The keys have to be set before SP_info_buoy, which enters the buoy in level.buoys
    // at once. Links are another matter: the tests run two frames before they read them.
    edict_s *b = G_Spawn();
    b->classname = const_cast<char *>("info_buoy");
    b->targetname = const_cast<char *>(name);
    b->target = const_cast<char *>(target);
    b->monsterinfo.target2 = const_cast<char *>(target2);
    b->spawnflags = flags;
    VectorSet(b->entstate.origin, x, y, z);
    SP_info_buoy(b);
    return b;
}

// Returns the first row of that name, as a pointer into level.buoys, so later changes to the row
// show through it. Rows without a targetname are skipped, since building a string from null is not
// allowed. A missing name gives nullptr, which most callers dereference unchecked, so ask for
// names that were spawned.
const buoy_s *Row(const char *name)
{
    for (int i = 0; i < level.buoy_count; i++)
        if (level.buoys[i].targetname && std::string(level.buoys[i].targetname) == name)
            return &level.buoys[i];
    return nullptr;
}

// The neighbours as indices into level.buoys. A negative slot is empty and is left out. Being a
// set, it hides a link held twice, so a test that cares about duplicates must look at the slots
// themselves.
std::set<int> Links(const buoy_s *b)
{
    std::set<int> s;
    for (int l : b->next)
        if (l >= 0)
            s.insert(l);
    return s;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int Count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

using BuoyNetworkTest = CreatureTest;

// The buoys take rows 0, 1 and 2 in spawn order. The pairs a-b and b-c are named from both sides,
// which must not give a second link. The pair a-c is named by c alone, so the 2 expected among a's
// links can come only from a link made back from the target.
TEST_F(BuoyNetworkTest, BuoysThatNameEachOtherLinkOnceEachWay)
{
    StartCreatureLevel({"+set", "developer", "1"});
    // Created after the level has started, so the text searched below comes from the buoys and not
    // from the start-up.
    nvtest::Capture capture;
    Buoy("a", -200, 0, 24, "b");
    Buoy("b", 0, 0, 24, "a", "c");
    Buoy("c", 200, 0, 24, "b", "a");
    Frames(2);
    const std::string text = capture.Text();
    ASSERT_EQ(level.buoy_count, 3);
    EXPECT_EQ(Links(Row("a")), (std::set<int>{1, 2}));
    EXPECT_EQ(Links(Row("b")), (std::set<int>{0, 2}));
    EXPECT_EQ(Links(Row("c")), (std::set<int>{0, 1}));
    for (const char *n : {"a", "b", "c"}) {
        const buoy_s *b = Row(n);
        // Looks at the three raw slots. Two different links and one empty slot make three distinct
        // values; slots such as {1, 2, 1} or {1, -1, -1} make two and fail.
        EXPECT_EQ(std::set<int>(b->next, b->next + 3).size(), 3u) << n << " holds one link twice or two empty";
        EXPECT_EQ(b->opflags & BUOY_BROKEN, 0) << n;
    }
    EXPECT_EQ(level.bad_buoys, 0);
    EXPECT_EQ(Count(text, "Too many connections"), 0) << text;
    EXPECT_NE(text.find("3 buoys processed by ROVANE! Navigation System(tm) (0 bad : 0 fixed)"), std::string::npos)
        << text;
    // The rows in level.buoys outlive the entities they came from, which is why Row still finds
    // the buoys after this.
    EXPECT_EQ(Named("info_buoy"), nullptr) << "without showbuoys the buoy entities are freed";

    // The developer listing of the buoys round a point: only b lies within 64.
    PrintLocalBuoyInfo(std::array<float, 3>{10, 0, 24}.data());
    // From x = 10 the buoys a, b and c lie 210, 10 and 190 units away.
    const std::string listing = capture.Text();
    EXPECT_NE(listing.find("BUOY b\nat (0 0 24)\nconnections: "), std::string::npos) << listing;
    const std::string links = listing.substr(listing.find("connections: "));
    EXPECT_NE(links.find("a"), std::string::npos);
    EXPECT_NE(links.find("c"), std::string::npos);
    EXPECT_EQ(listing.find("BUOY a"), std::string::npos);
}

TEST_F(BuoyNetworkTest, BadBuoysAreMarkedAndCountedAndNeverStopTheLevel)
{
    StartCreatureLevel({"+set", "developer", "1"});
    nvtest::Capture capture;
    // The hub names no target, so the links it ends up with are the ones made back from the buoys
    // that name it.
    Buoy("hub", 0, 0, 24);
    for (const char *n : {"s1", "s2", "s3", "s4"})
        Buoy(n, 100, 100.0f * (n[1] - '0'), 24, "hub");
    // Its target is its own name, which must be reported and flagged instead of being linked.
    Buoy("selfish", -300, 0, 24, "selfish");
    Buoy("lost", -300, 200, 24, "nowhere");         // quiet without showbuoys
    Buoy("low", -300, -200, 0.5f, "hub");           // half a unit over the floor
    Buoy("to_thing", 300, -300, 24, "some_thing");  // names something that is no buoy
    // Must exist before the frames below run, so that the target name does match an entity when
    // the links are made and the refusal rests on its not being a buoy.
    edict_s *thing = Thing(PHYSICSTYPE_NONE, std::array<float, 3>{300, -200, 24}.data());
    thing->targetname = const_cast<char *>("some_thing");
    Frames(2);
    const std::string text = capture.Text();

    // The fourth spoke, and then the low buoy that names it too.
    EXPECT_EQ(Count(text, "Too many connections on buoy hub"), 2) << text;
    // A buoy has three link slots. The spokes s1 to s3 fill them, so s4 and low find no room.
    EXPECT_EQ(Links(Row("hub")).size(), 3u);
    EXPECT_NE(Row("hub")->opflags & BUOY_BROKEN, 0);
    EXPECT_NE(text.find("info_buoy_link: selfish(" + std::string(vtos(Row("selfish")->origin)) +
                        ") target(selfish) is self!!!"),
              std::string::npos)
        << text;
    EXPECT_NE(Row("selfish")->opflags & BUOY_BROKEN, 0);
    // A target that matches nothing leaves the buoy unflagged here. With showbuoys set the same
    // mistake is flagged and counted, as the next test checks.
    EXPECT_EQ(Row("lost")->opflags & BUOY_BROKEN, 0);
    EXPECT_TRUE(Links(Row("lost")).empty());
    EXPECT_TRUE(Links(Row("to_thing")).empty());
    EXPECT_NE(text.find("has no connections"), std::string::npos);

    const buoy_s *low = Row("low");
    EXPECT_NEAR(low->origin[2], 24, 0.1f) << "lifted to 24 units above the floor it was in";
    EXPECT_NE(low->opflags & BUOY_BROKEN, 0);
    // Lifting a buoy out of the floor counts it as fixed and as bad as well: low is the 1 here and
    // also one of the 2 bad buoys below.
    EXPECT_EQ(level.fixed_buoys, 1);
    EXPECT_NE(text.find("Buoy low was in ground"), std::string::npos) << text;
    // Each buoy is counted in its own pass; the hub's came before the spokes filled it.
    EXPECT_EQ(level.bad_buoys, 2) << "the self-linked one and the lifted one";
    EXPECT_NE(text.find("9 buoys processed by ROVANE! Navigation System(tm) (2 bad : 1 fixed)"), std::string::npos)
        << text;
}

TEST_F(BuoyNetworkTest, ShownBuoysReportWhatIsMissingAndStayAsMarkers)
{
    StartCreatureLevel({"+set", "developer", "1", "+set", "showbuoys", "1"});
    nvtest::Capture capture;
    Buoy("lost", 0, 0, 24, "nowhere");
    // Its target exists, so the one thing wrong with it is the jump flag without a jumptarget.
    // Together with lost that makes the two bad buoys expected below.
    Buoy("jumper", 200, 0, 24, "lost", nullptr, BUOY_JUMP);
    Frames(2);
    const std::string text = capture.Text();
    EXPECT_NE(text.find("info_buoy_link: lost("), std::string::npos) << text;
    EXPECT_NE(text.find("failed to find target buoy nowhere"), std::string::npos) << text;
    EXPECT_NE(text.find("is a JUMP buoy but has no jumptarget!!!"), std::string::npos) << text;
    EXPECT_NE(Row("lost")->opflags & BUOY_BROKEN, 0);
    EXPECT_EQ(level.bad_buoys, 2);
    // With showbuoys the entities stay in the world, where the first test finds them freed.
    EXPECT_NE(Named("info_buoy"), nullptr);
}

TEST_F(BuoyNetworkTest, TheTableHoldsTwoHundredFiftySixBuoysAndRefusesTheNext)
{
    StartCreatureLevel({"+set", "developer", "1"});
    nvtest::Capture capture;
    // The loop runs to MAX_MAP_BUOYS inclusive, one buoy more than fits. They stand in a 16 by 16
    // grid, 60 units apart from -480 to 420; i = 17, for example, lands at (-420, -420). The extra
    // one, i = 256, wraps round to the place of i = 0.
    for (int i = 0; i <= MAX_MAP_BUOYS; i++)
        Buoy(nullptr, -480.0f + 60 * (i % 16), -480.0f + 60 * (i / 16 % 16), 24);
    // Checked before any frame has run, because the table is filled by the spawn call itself.
    EXPECT_EQ(level.buoy_count, MAX_MAP_BUOYS);
    EXPECT_NE(capture.Text().find("ERROR! SP_info_buoy : Failed to insert buoy into map list!"), std::string::npos);
    Frames(2);  // the refused buoy links nothing and nothing reads past the table
    EXPECT_EQ(level.buoy_count, MAX_MAP_BUOYS);
}

// A serpentine of three lanes: two walls from floor to ceiling, each open at
// one end on the opposite side. Buoys run along the lanes and through both
// gaps; the player waits at the far end of the top lane.
class MazeTest : public CreatureTest {
protected:
    // The lower wall stops at x = 352 and leaves its gap in the east; the upper one starts at x =
    // -352 and leaves its gap in the west. Going from the bottom lane to the top therefore means
    // crossing the whole middle lane.
    std::string WorldBrushes() const override
    {
        return forge::BoxBrush({-512, -176, 0}, {352, -160, 384}) + forge::BoxBrush({-352, 160, 0}, {512, 176, 384});
    }

    // These buoys are part of the map, so they are in the table as soon as the level has started.
    // Each names the next one in BUOYS as its target and the last names none; since links are made
    // both ways, the chain can be walked in either direction.
    std::string OtherEntities() const override
    {
        std::string s;
        for (size_t i = 0; i < std::size(BUOYS); i++) {
            const auto      &b = BUOYS[i];
            forge::KeyValues keys = {{"classname", "info_buoy"},
                                     {"targetname", b.name},
                                     {"origin", std::to_string(b.x) + " " + std::to_string(b.y) + " 24"}};
            if (i + 1 < std::size(BUOYS))
                keys.push_back({"target", BUOYS[i + 1].name});
            s += forge::Entity(keys);
        }
        return s;
    }

    struct spot_s {
        const char *name;
        int         x, y;
    };
    // The order matters, because OtherEntities chains neighbours in this array. The pairs at x =
    // 432 and x = -432 stand on either side of a gap, so the straight line between them passes
    // through it. Reordering the entries would draw links through the walls.
    static constexpr spot_s BUOYS[] = {
        {"bottom_west", -400, -340}, {"bottom_mid", 0, -340}, {"bottom_east", 432, -340}, {"mid_east", 432, 0},
        {"mid_mid", 0, 0},           {"mid_west", -432, 0},   {"top_west", -432, 340},    {"top_mid", 0, 340},
    };
    static constexpr float CREATURE[3] = {-400, -350, 24};
    static constexpr float PLAYER_AT[3] = {-200, 400, 24};

    // Spawns the creature in the bottom lane, gives it two frames, and only then sets it on the
    // player. The enemy has to be assigned before FoundTarget, which is handed the creature alone.
    edict_s *Hunter(edict_s *p, int mintel = MINTEL)
    {
        edict_s *c = tc::Spawn(CREATURE, 90, mintel);
        Frames(2);
        c->enemy = p;  // heard, not seen: the walls hide the player
        FoundTarget(c, false);
        return c;
    }

    // The row's id, which is what current_buoy, forced_buoy and client_buoy hold, or -1 for an
    // unknown name. It needs a started level, because the table is empty before.
    static int Index(const char *name)
    {
        const buoy_s *b = Row(name);
        return b ? b->id : -1;
    }
};

TEST_F(MazeTest, TheCreatureFollowsTheBuoysThroughTheMazeToAPlayerItCannotSee)
{
    StartCreatureLevel();
    ASSERT_EQ(level.buoy_count, 8);
    edict_s *p = Player(PLAYER_AT);
    // g_edicts is the world entity, so this marks the player as standing on the ground.
    p->groundentity = g_edicts;
    // This creature serves the sight check alone. It is freed before Hunter spawns the real one at
    // the same place, or the two would stand in each other.
    ASSERT_FALSE(visible(tc::Spawn(CREATURE), p)) << "the maze must hide the player";
    G_FreeEdict(Named("monster_test"));

    edict_s         *c = Hunter(p);
    std::vector<int> route;
    // The condition doubles as a recorder: whenever it is evaluated it notes the buoy being headed
    // for, if the creature is navigating. Repeats in a row are dropped, but a buoy returned to
    // later is noted again. The wait ends when the player loses health, which shows that the
    // creature got close enough to strike.
    const int        n = FramesUntil(
        [&] {
            const int b = c->monsterinfo.buoy_mode == 1 ? c->monsterinfo.current_buoy : -1;
            if (b >= 0 && (route.empty() || route.back() != b))
                route.push_back(b);
            return p->health < 100;
        },
        1200);
    std::string seen;
    for (int b : route)
        seen += std::string(level.buoys[b].targetname) + " ";
    EXPECT_LT(n, 1200) << "never reached the player; it stands at " << vtos(c->entstate.origin) << " after " << seen;
    // Its way led through both gaps, in the maze's order.
    const std::vector<int> must = {Index("bottom_east"), Index("mid_east"), Index("mid_west"), Index("top_west")};
    // Matches the required buoys as a subsequence: they must come in this order, but others may
    // lie between. A route of bottom_east, mid_east, mid_mid, mid_west, top_west brings `at` to 4
    // and passes.
    size_t                 at = 0;
    for (int b : route)
        if (at < must.size() && b == must[at])
            at++;
    EXPECT_EQ(at, must.size()) << "route: " << seen;
}

TEST_F(MazeTest, WithoutItsBuoysTheCreatureDoesNotGetThroughTheMaze)
{
    StartCreatureLevel({"+set", "deactivate_buoys", "1"});
    edict_s *p = Player(PLAYER_AT);
    p->groundentity = g_edicts;
    edict_s  *c = Hunter(p);
    // The counterpart to the test above, with the same limit of 1200 frames. Crossing y = 0 would
    // already mean that the creature had passed the lower wall, so a full count shows that it
    // neither did that nor hurt the player.
    const int n = FramesUntil([&] { return p->health < 100 || c->entstate.origin[1] > 0; }, 1200);
    EXPECT_EQ(n, 1200) << "the straight chase got through; the maze shows nothing";
    EXPECT_EQ(c->monsterinfo.buoy_mode, 0);
}

TEST_F(MazeTest, AMoodChangeSwitchesTheGoalBetweenThePlayerAndABuoy)
{
    StartCreatureLevel();
    edict_s *p = Player(std::array<float, 3>{300, 0, 24}.data());
    p->groundentity = g_edicts;
    edict_s *c = tc::Spawn(std::array<float, 3>{-300, 0, 24}.data(), 0, MINTEL);
    Frames(2);
    c->enemy = p;
    FoundTarget(c, false);
    monsterinfo_s &mi = c->monsterinfo;
    vec3_t         goal;

    // In the open lane: the player itself is the goal.
    mi.mood_time = level.time;
    MG_GenericMoodSet(c);
    EXPECT_EQ(mi.ai_mood, MOOD_PURSUE);
    EXPECT_EQ(mi.buoy_mode, 0);
    ASSERT_TRUE(MG_GetGoalPos(c, goal));
    EXPECT_LT(Horizontal(goal, p->entstate.origin), 1);

    // The player slips behind a wall: the next decision plans a route and
    // the goal becomes a buoy on the way round.
    VectorSet(p->entstate.origin, -200, 400, 24);
    // An origin written by hand must be followed by a relink, or the server goes on treating the
    // player as being at the old place.
    gi.linkentity(p);
    mi.mood_time = level.time;
    MG_GenericMoodSet(c);
    EXPECT_EQ(mi.ai_mood, MOOD_NAVIGATE);
    EXPECT_EQ(mi.buoy_mode, 1);
    // An assertion, because current_buoy is used as an index into the table just below.
    ASSERT_TRUE(ValidBuoy(mi.current_buoy));
    ASSERT_TRUE(MG_GetGoalPos(c, goal));
    EXPECT_LT(Horizontal(goal, level.buoys[mi.current_buoy].origin), 1);
    // The player at (-200, 400) is about 209 units from top_mid and about 240 from top_west, the
    // next nearest.
    EXPECT_EQ(level.client_buoy[0], Index("top_mid")) << "the plan records the buoy nearest the player";

    // Back in the open, close by: an attack.
    VectorSet(p->entstate.origin, c->entstate.origin[0] + 40, 0, 24);
    gi.linkentity(p);
    c->entstate.angles[YAW] = 0;
    mi.mood_time = level.time;
    // Clears both attack timers, so that no earlier delay can hold back the attack expected here.
    mi.attack_debounce_time = mi.attack_finished = 0;
    MG_GenericMoodSet(c);
    EXPECT_EQ(mi.ai_mood, MOOD_ATTACK);
    EXPECT_NE(mi.ai_mood_flags & MOODF_MELEE, 0);
    EXPECT_EQ(mi.buoy_mode, 0);
}

TEST_F(MazeTest, TheMoodFollowsDistanceSightAndItsFlags)
{
    StartCreatureLevel();
    edict_s *p = Player(std::array<float, 3>{0, 0, 24}.data());
    p->groundentity = g_edicts;
    edict_s *c = tc::Spawn(std::array<float, 3>{-300, 0, 24}.data(), 0, MINTEL);
    Frames(2);
    monsterinfo_s &mi = c->monsterinfo;
    // Taken before the cases run, so that each can start from the same flags. Otherwise the eating
    // or fleeing flag set in one case would leak into the next.
    const unsigned base_ai = mi.aiflags;
    // One row per decision. Distances are chosen around the limits: 216 and 100 lie on either side
    // of the ambush limit of 128, and 300 is well beyond the wakeup distance of 100 set in the
    // loop. An ambush that springs loses its flag, while one that lapses because the player looks
    // away keeps it.
    struct Case {
        const char *what;
        float       ahead;       // the player's distance in front, origin to origin
        float       player_yaw;  // 180 looks back at the creature
        int         mood_flags;
        unsigned    ai_flags;
        // A negative value marks a creature that keeps its distance; the loop uses the sign to
        // decide whether to check for fleeing.
        float       melee_range;
        int         mood, flags_after;
    } cases[] = {
        {"at exactly its melee range it strikes", 24 + 16, 0, 0, 0, tc::REACH, MOOD_ATTACK, MOODF_MELEE},
        {"a little farther it closes in", 60, 0, 0, 0, tc::REACH, MOOD_PURSUE, 0},
        {"in ambush it waits while the player looks its way", 216, 180, MOODF_AMBUSH, 0, tc::REACH, MOOD_DELAY,
         MOODF_AMBUSH},
        {"an ambush springs once the player is within 128", 100, 180, MOODF_AMBUSH, 0, tc::REACH, MOOD_PURSUE, 0},
        {"an ambush holds no longer once the player looks away", 216, 0, MOODF_AMBUSH, 0, tc::REACH, MOOD_PURSUE,
         MOODF_AMBUSH},
        {"eating, it eats on while the enemy is beyond waking", 300, 0, 0, AIF_EATING, tc::REACH, MOOD_EAT, 0},
        {"keeping its distance, it flees a while when too close", 60, 0, 0, 0, -72, MOOD_PURSUE, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // Placed relative to the creature, which faces along +x, so `ahead` is the exact distance
        // between the origins.
        VectorSet(p->entstate.origin, c->entstate.origin[0] + k.ahead, 0, 24);
        p->entstate.angles[YAW] = k.player_yaw;
        gi.linkentity(p);
        c->enemy = p;
        c->entstate.angles[YAW] = 0;
        mi.aiflags = base_ai | k.ai_flags;
        mi.ai_mood_flags = k.mood_flags;
        mi.melee_range = k.melee_range;
        // Whatever a decision may have changed is put back before the next one, so the rows do not
        // depend on their order.
        mi.wakeup_distance = 100;
        mi.awake = false;
        mi.attack_debounce_time = mi.attack_finished = mi.flee_until = 0;
        mi.mood_time = level.time;
        MG_GenericMoodSet(c);
        EXPECT_EQ(mi.ai_mood, k.mood);
        EXPECT_EQ(mi.ai_mood_flags & (MOODF_MELEE | MOODF_MISSILE | MOODF_AMBUSH), k.flags_after);
        // Fleeing shows in the flag and not in the mood, which is still MOOD_PURSUE. Its length is
        // checked as a range, from three to six seconds.
        if (k.melee_range < 0) {
            EXPECT_NE(mi.aiflags & AIF_FLEEING, 0u);
            EXPECT_GE(mi.flee_until, level.time + 3);
            EXPECT_LE(mi.flee_until, level.time + 6);
        }
        if (k.mood == MOOD_ATTACK) {
            // On skill 0 the delay is 1.5 seconds, on skill 1 it is 1 second, and on skill 3 it is
            // gone.
            EXPECT_NEAR(mi.attack_debounce_time, level.time + (3 - skill->value) * 0.5f, 0.001f)
                << "no new attack for a while, the shorter the harder the skill";
        }
    }
}

TEST_F(MazeTest, TheGotoTriggerSendsACreatureToItsBuoyWhereItStands)
{
    StartCreatureLevel({"+set", "developer", "1"});
    edict_s *p = Player(PLAYER_AT);
    p->groundentity = g_edicts;
    edict_s *c = Hunter(p);
    // The trigger finds its creature by this name, so it must be set before the trigger is used.
    c->targetname = const_cast<char *>("sent");

    nvtest::Capture capture;
    edict_s        *t = G_Spawn();
    t->classname = const_cast<char *>("trigger_goto_buoy");
    // Two different names: pathtarget is the buoy to go to, target is the creature to send.
    t->pathtarget = const_cast<char *>("mid_mid");
    t->targetname = const_cast<char *>("order");
    t->target = const_cast<char *>("sent");
    t->spawnflags = 0x20 | 0x2;  // stand there, ignoring the enemy
    SP_trigger_goto_buoy(t);
    ASSERT_TRUE(t->use);
    t->use(t, p, p);
    monsterinfo_s &mi = c->monsterinfo;
    // Checked with no frame in between: using the trigger has already set the order and planned
    // the route.
    EXPECT_EQ(mi.forced_buoy, Index("mid_mid"));
    EXPECT_NE(mi.ai_mood_flags & MOODF_FORCED_BUOY, 0);
    EXPECT_NE(mi.ai_mood_flags & MOODF_STAND_AT_BUOY, 0);
    EXPECT_NE(mi.ai_mood_flags & MOODF_NAVIGATE, 0);
    EXPECT_EQ(mi.buoy_mode, 1);

    const float *at = level.buoys[Index("mid_mid")].origin;
    // The order is finished when the creature has dropped its enemy and stands. From the bottom
    // lane it must first go round the eastern gap to reach mid_mid.
    const int    n = FramesUntil([&] { return c->enemy == nullptr && mi.ai_mood == MOOD_STAND; }, 900);
    EXPECT_LT(n, 900) << "it stands at " << vtos(c->entstate.origin);
    EXPECT_LT(Horizontal(c->entstate.origin, at), MG_ReachRadius(c));
    // The order is used up on arrival: its flags and forced_buoy are cleared, so it does not hold
    // the creature to the buoy afterwards.
    EXPECT_EQ(mi.ai_mood_flags & (MOODF_FORCED_BUOY | MOODF_STAND_AT_BUOY), 0);
    EXPECT_EQ(mi.forced_buoy, -1);
    // Full health shows that the creature left the player alone on its way.
    EXPECT_EQ(p->health, 100);

    // A trigger with no buoy to name is refused at once.
    edict_s *bad = G_Spawn();
    bad->classname = const_cast<char *>("trigger_goto_buoy");
    SP_trigger_goto_buoy(bad);
    // A freed edict keeps its slot in the entity array, so in_use can still be read.
    EXPECT_FALSE(bad->in_use);
    EXPECT_NE(capture.Text().find("trigger_goto_buoy with no pathtarget!"), std::string::npos);
}

TEST_F(MazeTest, ACreatureTeleportsOnlyWhereNoPlayerCanSeeUnlessForced)
{
    StartCreatureLevel();
    edict_s *p = Player(PLAYER_AT);
    edict_s *c = tc::Spawn(CREATURE, 0, MINTEL);
    Frames(2);
    const float *spot = level.buoys[Index("mid_mid")].origin;
    // The forged map's visibility is all-open, so the player always sees.
    EXPECT_FALSE(MG_MonsterAttemptTeleport(c, spot, false));
    // A refused teleport must leave the creature where it was.
    EXPECT_LT(Horizontal(c->entstate.origin, CREATURE), 1);
    // Takes the player out of the check without freeing the entity, so that it can be put back
    // below.
    p->in_use = false;
    EXPECT_TRUE(MG_MonsterAttemptTeleport(c, spot, false));
    EXPECT_LT(Horizontal(c->entstate.origin, spot), 1);
    // Origin plus box_min gives the height of the feet. The buoy hangs at 24 and the floor is at
    // 0, so the creature has been set down and not left at the buoy's height.
    EXPECT_NEAR(c->entstate.origin[2] + c->box_min[2], 0, 0.5f) << "it lands on the floor under the spot";
    p->in_use = true;
    const float *far = level.buoys[Index("top_mid")].origin;
    // The player is back and stands in the same lane as this buoy, so it is the last argument that
    // lets the teleport through.
    EXPECT_TRUE(MG_MonsterAttemptTeleport(c, far, true));
    EXPECT_LT(Horizontal(c->entstate.origin, far), 1);
}

// Two halves of the room sealed from each other by a wall; a buoy in each,
// linked across the wall as a map may link them.
class SealedHalvesTest : public CreatureTest {
protected:
    // Spans the room from y = -512 to 512 without a gap, so neither walking nor a line of sight
    // leads from one half to the other.
    std::string WorldBrushes() const override { return forge::BoxBrush({-8, -512, 0}, {8, 512, 384}); }
};

TEST_F(SealedHalvesTest, TheSpawnerTeleportsItsCreatureToABuoyThePlayerCannotSee)
{
    StartCreatureLevel({"+set", "developer", "1", "+set", "showbuoys", "1"});
    // Spawned first, so west is row 0, which the landing check below relies on.
    Buoy("west", -200, 0, 24, "east");
    Buoy("east", 200, 0, 24);
    // In the eastern half, 50 units from the east buoy, with the wall between the player and the
    // west one.
    edict_s *p = Player(std::array<float, 3>{150, 0, 24}.data());
    Frames(2);
    ASSERT_EQ(level.buoy_count, 2);

    nvtest::Capture capture;
    edict_s        *spawner = G_Spawn();
    spawner->classname = const_cast<char *>("func_monsterspawner");
    spawner->targetname = const_cast<char *>("spawner");
    spawner->style = 2;       // a plague elf
    spawner->spawnflags = 2;  // teleported to a buoy out of the player's sight
    // The spawner stands in the eastern half as well, so a creature found at the west buoy must
    // have been moved there.
    VectorSet(spawner->entstate.origin, 300, 300, 100);
    SP_func_monsterspawner(spawner);
    ASSERT_TRUE(spawner->use);
    // Called directly, as the player would set it off. The creature is made and teleported within
    // this call, since the checks follow without a frame.
    spawner->use(spawner, p, p);

    EXPECT_NE(capture.Text().find("monsterspawn-teleported to buoy west"), std::string::npos);
    edict_s *made = Named("monster_plagueElf");
    ASSERT_NE(made, nullptr);
    EXPECT_LT(Horizontal(made->entstate.origin, level.buoys[0].origin), 1);
    // The spawner chooses this value itself, so the test checks its range, 3 to 7, and not one
    // number.
    EXPECT_GE(made->monsterinfo.mintel, 3);
    EXPECT_LE(made->monsterinfo.mintel, 7);
}

}  // namespace
