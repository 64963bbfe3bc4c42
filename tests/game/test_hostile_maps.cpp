// Maps built to hurt the server, run by build/nightveil as a dedicated
// server: a scene script that loops through waits shorter than a frame, two
// relays that fire each other, and creatures whose keys are numbers far
// past what their uses hold. Each leaves the server answering its console
// and ending when asked to.
#include "support/engine_fixture.h"
#include "support/server_process.h"
#include "tools/forge/forge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using forge::Entity;
using nvtest::ServerProcess;

class HostileMapTest : public nvtest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        UseDemoData();
    }

    // The room with the player start and `entities`, as maps/hostile.bsp.
    void Forge(const std::string &entities)
    {
        std::string src = Entity({{"classname", "worldspawn"}}, forge::HollowRoom({-512, -512, 0}, {512, 512, 384}));
        src += Entity({{"classname", "info_player_start"}, {"origin", "0 0 16"}}) + entities;
        forge::MapResult m = forge::CompileMap(src, "hostile");
        ASSERT_TRUE(m.ok) << m.Log();
        ASSERT_TRUE(forge::WriteFile((data / "base" / "maps" / "hostile.bsp").string(), m.bsp));
    }

    void Script(const std::string &source)
    {
        forge::Bytes os;
        std::string  error;
        ASSERT_TRUE(forge::CompileScript(source, os, &error)) << error;
        std::filesystem::create_directories(data / "base" / "ds");
        ASSERT_TRUE(forge::WriteFile((data / "base" / "ds" / "hang.os").string(), os));
    }
};

TEST_F(HostileMapTest, TheServerKeepsAnsweringAndEndsWhenAsked)
{
    const std::string runner = Entity({{"classname", "trigger_always"}, {"target", "run"}}) +
                               Entity({{"classname", "script_runner"}, {"targetname", "run"}, {"script", "hang"}});
    const struct {
        const char *what;
        std::string entities, script;
        const char *said;  // the console's word on it; none: the level goes on
    } cases[] = {
        {"a script that waits less than a frame", runner, "top:\npush float 0.04\nwait_time\ngoto top\n",
         "Game Error: Runaway loop for script"},
        {"the same pushing a value before each wait", runner,
         "top:\npush int 1\npush float 0.04\nwait_time\ngoto top\n", "Game Error: Runaway loop for script"},
        {"two relays naming each other",
         Entity({{"classname", "trigger_always"}, {"target", "a"}}) +
             Entity({{"classname", "trigger_relay"}, {"targetname", "a"}, {"target", "b"}}) +
             Entity({{"classname", "trigger_relay"}, {"targetname", "b"}, {"target", "a"}}),
         "", nullptr},
        {"creatures with numbers past what their uses hold",
         Entity({{"classname", "monster_rat"}, {"origin", "-200 0 16"}, {"scale", "2147483648"}}) +
             Entity({{"classname", "monster_rat"}, {"origin", "-100 0 16"}, {"health", "-2147483648"}}) +
             Entity({{"classname", "monster_rat"}, {"origin", "100 0 300"}, {"health", "2147483647"}}) +
             Entity({{"classname", "monster_assassin"},
                     {"origin", "200 0 40"},
                     {"min_missile_range", "1e30"},
                     {"missile_range", "-1e30"}}),
         "", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Forge(c.entities);
        if (!c.script.empty())
            Script(c.script);
        ServerProcess p;
        ASSERT_TRUE(p.Start(nvtest::FreePort(), {"+set", "developer", "1", "+map", "hostile"}));
        if (c.said) {
            EXPECT_TRUE(p.WaitFor(c.said)) << p.log;
        } else {
            ASSERT_TRUE(p.WaitFor("Server initialized.")) << p.log;
            std::this_thread::sleep_for(std::chrono::seconds(1));  // ten frames of the level
            p.Type("status\n");
            EXPECT_TRUE(p.WaitFor("map              : hostile")) << p.log;
        }
        p.Type("echo still answering\n");
        EXPECT_TRUE(p.WaitFor("still answering")) << p.log;
        EXPECT_TRUE(p.Terminate()) << p.log;
    }
}

}  // namespace
