// Entity slots: where new entities go, when freed slots come back, what
// freeing keeps and what it clears.
#include "game/game_fixture.h"

namespace {

using nvtest::GameTest;
using nvtest::Record;

// Checks how entity slots are handed out, freed and taken again, by calling G_Spawn and
// G_FreeEdict directly and reading the slot's fields afterwards. The tests set level.time by hand,
// since the time of freeing decides when a slot may come back. EdictTest starts a game for four
// clients before each test, while FreshGameTest leaves the start to the test, which can then pass
// its own settings. State is shared through globals such as level, game and g_edicts, and effects
// on the engine side are read back through Record().
class EdictTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        StartGame({"+set", "maxclients", "4"});
    }
};

// The game started, no level built yet.
class FreshGameTest : public GameTest {};

TEST_F(FreshGameTest, SpawnTakesTheFirstSlotAfterThePlayers)
{
    StartGame({"+set", "maxclients", "4"}, false);
    ASSERT_EQ(game.max_clients, 4);
    // Slot 0 is the world and slots 1 to 4 are the players, so five slots count as taken and the
    // first spawn gets number 5.
    EXPECT_EQ(globals.entity_count, 5);
    edict_s *e = G_Spawn();
    EXPECT_EQ(G_EntityNumber(e), 5);
    EXPECT_EQ(e->entstate.entity_number, 5);
    EXPECT_EQ(globals.entity_count, 6);
    EXPECT_TRUE(e->in_use);
    EXPECT_STREQ(e->classname, "noclass");
    EXPECT_FLOAT_EQ(e->elasticity, 1.0001f);
    EXPECT_EQ(G_EntityNumber(G_Spawn()), 6);
}

TEST_F(EdictTest, FreedSlotComesBackAfterTwoSeconds)
{
    edict_s *first = G_Spawn();
    level.time = 10.0f;
    G_FreeEdict(first);

    // Only 1.9 seconds have passed since the freeing at 10.0, so G_Spawn must pass over the slot.
    // At 12.0 the two seconds are complete and it is handed out again.
    level.time = 11.9f;
    edict_s *other = G_Spawn();
    EXPECT_NE(other, first);  // the slot is still being removed on clients

    level.time = 12.0f;
    // Read before the spawn, because taking the slot again raises this count by one.
    byte     reuse = first->entstate.reuse_count;
    edict_s *again = G_Spawn();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->entstate.reuse_count, reuse + 1);
    EXPECT_EQ(again->just_freed, 0);
}

TEST_F(EdictTest, FreeingKeepsIdentityAndMarksTheRemoval)
{
    edict_s *e = G_Spawn();
    int      number = G_EntityNumber(e);
    e->health = 50;
    e->sent_to_clients = 0x5;
    e->entstate.reuse_count = 3;
    byte block[ENTITY_FX_BUF_BLOCK_SIZE];
    e->entstate.effect_buffer.data = block;
    // The position starts away from zero so that its reset can be told from a field left alone,
    // while the data pointer must survive.
    e->entstate.effect_buffer.position = 12;
    SinglyLinkedListNode_s *queue_front = e->msg_queue.front;

    level.time = 4.0f;
    G_FreeEdict(e);

    EXPECT_FALSE(e->in_use);
    EXPECT_EQ(e->entstate.entity_number, number);
    EXPECT_EQ(e->entstate.reuse_count, 3);
    EXPECT_EQ(e->sent_to_clients, 0x5u);
    EXPECT_EQ(e->entstate.effect_buffer.data, block);
    EXPECT_EQ(e->entstate.effect_buffer.position, 0);
    EXPECT_EQ(e->msg_queue.front, queue_front);
    EXPECT_STREQ(e->classname, "freed");
    EXPECT_EQ(e->just_freed, 2);
    EXPECT_EQ(e->health, 0);
    EXPECT_EQ(e->server_flags, SVF_NOCLIENT);
    EXPECT_EQ(e->entstate.skeleton_type, -1);
    EXPECT_FLOAT_EQ(e->reuse_time, 6.0f);
}

TEST_F(EdictTest, WorldPlayersAndBodyQueueAreOnlyUnlinked)
{
    G_Spawn();
    // Slots 0 to max_clients + BODY_QUEUE_SIZE are reserved and stay in use after G_FreeEdict. The
    // last case is the first slot beyond them and is really freed.
    struct {
        int  slot;
        bool freed;
    } cases[] = {{0, false},
                 {1, false},
                 {game.max_clients + BODY_QUEUE_SIZE, false},
                 {game.max_clients + BODY_QUEUE_SIZE + 1, true}};
    for (auto c : cases) {
        edict_s *e = &g_edicts[c.slot];
        G_InitEdict(e);
        // The counter keeps growing from case to case, so only the difference made by this one
        // call is checked.
        int unlinks = Record().unlinks;
        G_FreeEdict(e);
        EXPECT_EQ(Record().unlinks, unlinks + 1) << "slot " << c.slot;
        EXPECT_EQ(!e->in_use, c.freed) << "slot " << c.slot;
    }
}

TEST_F(EdictTest, AreaPortalFreedWhileTheLevelIsBuiltOpens)
{
    // Level time 0.2 still counts as building the level and 0.3 no longer does.
    struct {
        float time;
        bool  opens;
    } cases[] = {{0.1f, true}, {0.2f, true}, {0.3f, false}};
    for (auto c : cases) {
        Record().portals.clear();
        edict_s *e = G_Spawn();
        e->classname = const_cast<char *>("func_areaportal");
        e->style = 3;
        level.time = c.time;
        G_FreeEdict(e);
        if (c.opens) {
            ASSERT_EQ(Record().portals.size(), 1u) << c.time;
            // The entity's style, 3, is the portal number, and 1 is the open state.
            EXPECT_EQ(Record().portals[0], std::make_pair(3, 1));
        } else {
            EXPECT_TRUE(Record().portals.empty()) << c.time;
        }
    }
}

TEST_F(EdictTest, SetToFreeRemovesTheEffectAndFreesAfterTheNextThink)
{
    RunUntil(1.0f);
    edict_s *e = G_Spawn();
    e->persistent_fx = 7;
    e->solid = SOLID_BBOX;
    e->takedamage = 1;
    G_SetToFree(e);

    ASSERT_EQ(Record().removed_effects.size(), 1u);
    EXPECT_EQ(Record().removed_effects[0], std::make_pair(7, 10));
    EXPECT_EQ(e->persistent_fx, 0);
    EXPECT_EQ(e->solid, SOLID_NOT);
    EXPECT_EQ(e->takedamage, 0);
    // G_SetToFree makes the entity harmless at once but keeps the slot in use until the think it
    // has set up runs.
    EXPECT_TRUE(e->in_use);

    G_RunFrame();  // level time + 0.1: the freeing think is due
    EXPECT_FALSE(e->in_use);
    EXPECT_STREQ(e->classname, "freed");
}

TEST_F(EdictTest, RunningOutOfSlotsIsAnError)
{
    while (globals.entity_count < game.max_entities)
        G_Spawn();
    try {
        G_Spawn();
        FAIL() << "no error";
    } catch (const nvtest::GameError &e) {
        EXPECT_EQ(std::string(e.what()),
                  "ED_Alloc: Spawning more than " + std::to_string(game.max_entities) + " edicts");
    }
    // The failed spawn must leave the count at the limit and not one past it.
    EXPECT_EQ(globals.entity_count, game.max_entities);
}

TEST_F(EdictTest, ConstructionGivesPlayersASkeleton)
{
    for (int i = 1; i <= game.max_clients; i++) {
        EXPECT_EQ(g_edicts[i].entstate.skeleton_type, 5);
        // Each player's joints start three after those of the player before: players 1 to 4 get 0,
        // 3, 6 and 9.
        EXPECT_EQ(g_edicts[i].entstate.root_joint, (i - 1) * 3);
    }
    EXPECT_EQ(g_edicts[game.max_clients + 1].entstate.skeleton_type, -1);
    EXPECT_TRUE(game.entities_constructed);
}

TEST_F(FreshGameTest, EntityCountsFromTheConsoleAreKeptInRange)
{
    // One value is too high and the other too low. The clients are cut to MAX_CLIENTS, and the
    // entities are raised to hold the world, those clients, the body queue and one ordinary slot.
    StartGame({"+set", "maxclients", "64", "+set", "maxentities", "5"}, false);
    EXPECT_EQ(game.max_clients, MAX_CLIENTS);
    EXPECT_EQ(game.max_entities, MAX_CLIENTS + 1 + BODY_QUEUE_SIZE + 1);
}

}  // namespace
