// A game started the way the server starts one: the game module found by
// name in the program, a level built on a forged map, game frames run.
#include "room_fixture.h"
#include "game/g_local.h"
#include "server/server.h"

namespace {

using nvtest::Capture;

using GameStartTest = nvtest::RoomTest;

TEST_F(GameStartTest, AGameStartsOnAForgedMapAndRunsFrames)
{
    Start({"+set", "developer", "1"});
    Capture cap;
    SV_InitGame();
    SV_SpawnServer("room", "", ss_game, false, false);

    std::string text = cap.Text();
    EXPECT_NE(text.find("==== InitGame ====\n"), std::string::npos);
    EXPECT_NE(text.find("Server initialized.\n"), std::string::npos);
    ASSERT_NE(ge, nullptr);
    EXPECT_EQ(ge->api_version, GAME_API_VERSION);
    // The server and the game share one entity array, so both must agree on the size of an
    // element.
    EXPECT_EQ(ge->entity_size, static_cast<int>(sizeof(edict_s)));
    EXPECT_EQ(Com_ServerState(), ss_game);
    EXPECT_NE(pxe.p_itemlist, nullptr);  // the server loaded the player library for the game
    EXPECT_STREQ(level.map_name, "room");
    EXPECT_STREQ(EDICT_NUM(0)->classname, "worldspawn");
    EXPECT_EQ(level.frame_count, 2);  // the settling frames

    // Twenty calls of 50 ms make one second, or about ten game frames of 0.1 s. One may fall short
    // depending on where the clock stood at the start, so at least nine are required and the real
    // number is counted.
    int ticks = 0;
    for (int i = 0; i < 20; i++) {
        int before = sv.frame_num;
        SV_Frame(50);
        ticks += sv.frame_num - before;
    }
    EXPECT_GE(ticks, 9);
    // Game frames and server frames advance together, offset by the two settling frames. Level
    // time follows from the count: 12 frames are 1.2 seconds.
    EXPECT_EQ(level.frame_count, 2 + ticks);
    EXPECT_FLOAT_EQ(level.time, level.frame_count * 0.1f);

    SV_Shutdown("Server quit\n", false);
    EXPECT_NE(cap.Text().find("==== ShutdownGame ====\n"), std::string::npos);
    // The module pointer is cleared on shutdown, so code that runs between games can test `ge` to
    // see whether a game is loaded.
    EXPECT_EQ(ge, nullptr);
    EXPECT_FALSE(svs.initialized);
}

TEST_F(GameStartTest, AModuleOfAnotherVersionIsRefused)
{
    Start();
    // Static, so that the entry-point lambda can return its address without a capture.
    static game_export_s old_module;
    old_module.api_version = 2;
    // A module that failed the version check was never started, so its shutdown function must not
    // be called on the way out.
    old_module.Shutdown = [] { ADD_FAILURE() << "a refused module was shut down"; };
    Capture cap;
    EXPECT_THROW(SV_StartGameModule([](game_import_s *) { return &old_module; }), abortframe_s);
    EXPECT_NE(cap.Text().find("Game is version 2, not 3"), std::string::npos);
    EXPECT_EQ(ge, nullptr);
}

TEST_F(GameStartTest, WithoutLevelMessagesTheGameDoesNotStart)
{
    // The file is removed before the start. The game fails while it initialises, and the error
    // must undo the half-started game: no module pointer and no initialised server remain.
    std::filesystem::remove(data / "base" / "levelmsg.txt");
    Start();
    Capture cap;
    EXPECT_THROW(SV_InitGame(), abortframe_s);
    EXPECT_NE(cap.Text().find("Game Error: G_LoadTextFile: Unable to load levelmsg.txt"), std::string::npos);
    EXPECT_EQ(ge, nullptr);
    EXPECT_FALSE(svs.initialized);
}

TEST_F(GameStartTest, TheGameImportTableIsFullAndItsErrorsAreDrops)
{
    Start();
    SV_InitGame();
    // Views the import table as an array of pointers, so that a slot left null is reported by its
    // index instead of crashing at the first call through it.
    const void *const *words = reinterpret_cast<const void *const *>(&gi);
    for (int i = 0; i < 79; i++)
        EXPECT_NE(words[i], nullptr) << "import slot " << i;

    Capture cap;
    // The game's error call formats its text, then ends the game by throwing. The missing module
    // afterwards shows that the whole game was dropped, not only the frame.
    EXPECT_THROW(gi.error("bad %s", "thing"), abortframe_s);
    EXPECT_NE(cap.Text().find("Game Error: bad thing"), std::string::npos);
    EXPECT_EQ(ge, nullptr);
}

TEST_F(GameStartTest, ClientPrintsToNonClientsAreDropErrors)
{
    Start();
    SV_InitGame();
    SV_SpawnServer("room", "", ss_game, false, false);
    // A spawned entity gets a slot behind those of the clients, so it has no client to print to.
    edict_s *thing = G_Spawn();
    Capture  cap;
    EXPECT_THROW(gi.cprintf(thing, PRINT_HIGH, "hello"), abortframe_s);
    EXPECT_NE(cap.Text().find("cprintf to a non-client"), std::string::npos);
}

TEST_F(GameStartTest, CentrePrintsToNonClientsAreIgnored)
{
    Start();
    SV_InitGame();
    SV_SpawnServer("room", "", ss_game, false, false);
    edict_s *thing = G_Spawn();
    gi.centerprintf(thing, "hello");
    gi.gamemsg_centerprintf(thing, 5);
    // Ignoring means that nothing is queued anywhere, neither for all clients nor for the first
    // client's own channel.
    EXPECT_EQ(sv.multicast.cur_size, 0);
    EXPECT_EQ(svs.clients[0].netchan.message.cur_size, 0);
}

}  // namespace
