// An engine test whose data folder holds a forged map "room" and the level
// messages a game needs; Start() brings the engine up, and the server is shut
// down after each test.
#pragma once

#include "support/engine_fixture.h"
#include "tools/forge/forge.h"

#include <filesystem>
#include <string>
#include <vector>

namespace nvtest {

class RoomTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ForgeRoom();
    }

    void TearDown() override
    {
        SV_Shutdown("Server quit\n", false);
        EngineTest::TearDown();
    }

    // The map's source: a closed room with a player start.
    virtual std::string RoomSource() const
    {
        return forge::Entity({{"classname", "worldspawn"}}, forge::HollowRoom({-256, -256, -64}, {256, 256, 192}, 16)) +
               forge::Entity({{"classname", "info_player_start"}, {"origin", "0 0 0"}});
    }

    // A dedicated engine whose sockets take any free port, so that tests
    // running side by side do not compete for the server's ports.
    void Start(std::vector<std::string> extra = {})
    {
        std::vector<std::string> args = {"+set", "port", "0", "+set", "gamespyport", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        StartEngine(args);
    }

private:
    void ForgeRoom()
    {
        forge::MapResult map = forge::CompileMap(RoomSource(), "room");
        ASSERT_TRUE(map.ok) << map.Log();
        std::filesystem::create_directories(data / "base" / "maps");
        ASSERT_TRUE(forge::WriteFile((data / "base" / "maps" / "room.bsp").string(), map.bsp));
        WriteFile(data / "base" / "levelmsg.txt", "A room\r\n");
    }
};

}  // namespace nvtest
