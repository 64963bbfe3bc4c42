// The path search over forged buoy networks written straight into the level
// record: a line, a ring, a dead end, two islands and a long chain. Links
// are tried in random order and the search deepens half the time, so each
// question is asked many times and every answer seen must be a right one.
#include "game/game_fixture.h"
#include "game/monster/m_monster.h"
#include "game/world/g_world.h"

#include <set>
#include <utility>
#include <vector>

namespace {

using Edges = std::vector<std::pair<int, int>>;

constexpr int ASKED = 64;  // both search modes come up with near certainty

class BuoyRouteTest : public nvtest::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        StartGame();
        self = G_Spawn();
        self->monsterinfo.last_buoy = -1;
    }

    // n buoys 100 units apart on a line, linked both ways along `edges`.
    static void Network(int n, const Edges &edges)
    {
        level.buoy_count = n;
        for (int i = 0; i < n; i++) {
            buoy_s &b = level.buoys[i];
            b = buoy_s{};
            b.id = i;
            b.next[0] = b.next[1] = b.next[2] = -1;
            b.jump_target_id = -1;
            VectorSet(b.origin, 100.0f * i, 0, 24);
        }
        auto add = [](int from, int to) {
            for (int &l : level.buoys[from].next)
                if (l == -1) {
                    l = to;
                    return;
                }
            FAIL() << "buoy " << from << " has no free link";
        };
        for (auto [a, b] : edges) {
            add(a, b);
            add(b, a);
        }
    }

    static Edges Chain(int n)
    {
        Edges e;
        for (int i = 0; i + 1 < n; i++)
            e.push_back({i, i + 1});
        return e;
    }

    // Every next buoy the search gave over many tries (-1 for none).
    std::set<int> Answers(int start, int end)
    {
        std::set<int> seen;
        for (int i = 0; i < ASKED; i++) {
            const buoy_s *b = find_next_buoy(self, start, end);
            seen.insert(b ? b->id : -1);
        }
        return seen;
    }

    edict_s *self = nullptr;
};

TEST_F(BuoyRouteTest, TheNextBuoyLiesOnAPathWithinTheSearchDepth)
{
    const Edges ring6 = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}};
    // 0-1-2-3 with a dead-end branch 1-4-5 off the line's second buoy.
    const Edges dead_end = {{0, 1}, {1, 2}, {2, 3}, {1, 4}, {4, 5}};
    // Two islands: 0-1-2 and 3-4-5.
    const Edges islands = {{0, 1}, {1, 2}, {3, 4}, {4, 5}};
    struct Case {
        const char   *what;
        int           count;
        Edges         edges;
        int           mintel, last, start, end;
        std::set<int> expected;
    } cases[] = {
        {"a line, toward its far end", 5, Chain(5), 8, -1, 0, 4, {1}},
        {"a line, from the middle back", 5, Chain(5), 8, -1, 3, 0, {2}},
        {"a line, the end one link away", 5, Chain(5), 1, -1, 2, 3, {3}},
        {"a line too long for the depth", 5, Chain(5), 3, -1, 0, 4, {-1}},
        {"no search depth at all", 5, Chain(5), 0, -1, 0, 1, {-1}},
        {"a ring, the short way only when the long one is too deep", 6, ring6, 3, -1, 0, 2, {1}},
        {"a ring, both ways when both are within reach", 6, ring6, 8, -1, 0, 3, {1, 5}},
        {"a ring, never back to the buoy just left", 6, ring6, 8, 1, 0, 3, {5}},
        {"a line, back to the buoy just left when it is the end", 5, Chain(5), 8, 1, 2, 1, {1}},
        {"a line, back through the buoy just left when no other way leads on", 5, Chain(5), 8, 1, 2, 0, {1}},
        {"a dead end is not taken", 6, dead_end, 8, -1, 1, 3, {2}},
        {"into the dead-end branch when the goal is in it", 6, dead_end, 8, -1, 2, 5, {1}},
        {"two islands have no path between them", 6, islands, 16, -1, 0, 5, {-1}},
        {"within one island there is", 6, islands, 16, -1, 3, 5, {4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Network(c.count, c.edges);
        self->monsterinfo.mintel = c.mintel;
        self->monsterinfo.last_buoy = c.last;
        EXPECT_EQ(Answers(c.start, c.end), c.expected);
        for (int i = 0; i < c.count; i++)
            EXPECT_EQ(level.buoys[i].opflags & BUOY_VISITED, 0) << "buoy " << i << " left marked";
    }
}

TEST_F(BuoyRouteTest, AGoalTwentyFiveLinksAwayIsFoundOnlyByTheSinglePass)
{
    // Deepening stops at 20 links; the single pass searches the full depth.
    Network(26, Chain(26));
    self->monsterinfo.mintel = 64;
    int found = 0, missed = 0;
    for (int i = 0; i < 200; i++)
        (find_next_buoy(self, 0, 25) ? found : missed)++;
    EXPECT_GT(found, 0);
    EXPECT_GT(missed, 0);
    for (int i = 0; i < 26; i++)
        EXPECT_EQ(level.buoys[i].opflags & BUOY_VISITED, 0);

    // Twenty links still deepen all the way.
    Network(21, Chain(21));
    for (int i = 0; i < 50; i++)
        ASSERT_NE(find_next_buoy(self, 0, 20), nullptr);
}

TEST_F(BuoyRouteTest, ASearchWithTooManyPathsToWalkGivesUp)
{
    // A ladder of 2 x 125 buoys has more simple paths than could ever be
    // walked; the goal lies on an island, so only the expansion budget
    // ends the search.
    constexpr int RAIL = 125;
    Edges         ladder;
    for (int i = 0; i < RAIL; i++) {
        ladder.push_back({i, RAIL + i});
        if (i + 1 < RAIL) {
            ladder.push_back({i, i + 1});
            ladder.push_back({RAIL + i, RAIL + i + 1});
        }
    }
    Network(2 * RAIL + 1, ladder);
    self->monsterinfo.mintel = 255;
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(find_next_buoy(self, 0, 2 * RAIL), nullptr);
    EXPECT_NE(find_next_buoy(self, 0, 3), nullptr);
}

TEST_F(BuoyRouteTest, LinksThatNameNoBuoyAreSkipped)
{
    Network(3, Chain(3));
    level.buoys[0].next[1] = 999;  // as a damaged saved game could leave it
    level.buoys[1].next[2] = -7;
    self->monsterinfo.mintel = 4;
    self->monsterinfo.last_buoy = 999;
    EXPECT_EQ(Answers(0, 2), std::set<int>{1});
    EXPECT_EQ(find_next_buoy(self, 0, 500), nullptr);
    EXPECT_EQ(find_next_buoy(self, -1, 2), nullptr);
}

TEST_F(BuoyRouteTest, ALevelWithoutBuoysSwitchesThemOffUntilALevelThatHasThem)
{
    level.buoy_count = 0;
    self->monsterinfo.mood_time = level.time;
    nvtest::Capture capture;
    MG_GenericMoodSet(self);
    MG_GenericMoodSet(self);
    EXPECT_EQ(Cvar_VariableValue("deactivate_buoys"), 1);
    const std::string text = capture.Text();
    EXPECT_EQ(text.find("WARNING: no buoys on this map!!!"), text.rfind("WARNING: no buoys on this map!!!"))
        << "warned more than once";

    // The next level's first buoy brings navigation back.
    edict_s *b = G_Spawn();
    b->classname = const_cast<char *>("info_buoy");
    SP_info_buoy(b);
    EXPECT_EQ(level.buoy_count, 1);
    EXPECT_EQ(Cvar_VariableValue("deactivate_buoys"), 0);

    // One the player switched off stays off.
    Cvar_Set("deactivate_buoys", "1");
    level.buoy_count = 0;
    SP_info_buoy(G_Spawn());
    EXPECT_EQ(Cvar_VariableValue("deactivate_buoys"), 1);
}

}  // namespace
