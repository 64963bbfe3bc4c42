// The demo data set against the sound module: every sound the game registers
// on a demo map, and every sound the client plays by name, loads from the
// demo pack and comes out of the mixer.
#include "support/run_binary.h"
#include "support/sound_fixture.h"

#include "game/game.h"
#include "qcommon/name_tokens.h"
#include "server/server.h"

#include <set>

namespace {

// The sounds the client's console, chat and menus play by name.
const char *const client_sounds[] = {"misc/menu1.wav", "misc/menu2.wav", "misc/menu3.wav",
                                     "misc/menu4.wav", "misc/talk.wav",  "misc/null.wav"};

class DemoSounds : public nvtest::SoundTest {
protected:
    void SetUp() override
    {
        nvtest::SoundTest::SetUp();
        std::filesystem::path pak = std::filesystem::path(nvtest::BuildDir()) / "data/base/vemro-0.pak";
        ASSERT_TRUE(std::filesystem::exists(pak)) << pak << " (the demo_data target)";
        std::filesystem::copy_file(pak, data / "base/vemro-0.pak");
    }
    void TearDown() override
    {
        SV_Shutdown("Server quit\n", false);
        nvtest::SoundTest::TearDown();
    }
};

TEST_F(DemoSounds, EverySoundOfTheDemoMapsAndTheClientLoadsAndPlays)
{
    StartMixer({"+set", "port", "0", "+set", "gamespyport", "0"});
    std::vector<std::string> names(std::begin(client_sounds), std::end(client_sounds));
    SV_InitGame();
    for (const char *map : {"room", "tworooms", "arena", "gallery"}) {
        SV_SpawnServer(map, "", ss_game, false, false);
        for (int i = 1; i < MAX_SOUNDS; i++) {
            char cs[MAX_CONFIGSTRING_CHARS];
            Q_strncpyz(cs, sv.configstrings[CS_SOUNDS + i], sizeof(cs));
            NameTokens_Decode(cs, sizeof(cs), NAMETOKEN_SOUND);
            if (cs[0] && cs[0] != '*')
                names.push_back(cs);
        }
    }
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        sfx_s *s = SND_RegisterSound(name.c_str());
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->cache, nullptr) << "not in the demo data";
        SND_StopAllSounds();
        SND_StartLocalSound(name.c_str());
        std::vector<int16_t> out = Mix(s->cache->length);
        bool                 silent_by_design = name == "misc/null.wav";
        bool                 heard = false;
        for (int16_t v : out)
            heard |= v != 0;
        EXPECT_EQ(heard, !silent_by_design);
    }
}

// A sound the player plays as its own ("*name") is found in the player
// model's folder, where it is looked for first, and not only by the
// fall-back after a miss (which a developer's log shows as a missing file).
TEST_F(DemoSounds, ThePlayersOwnSoundsAreInItsModelsFolder)
{
    StartMixer({"+set", "port", "0", "+set", "gamespyport", "0", "+set", "developer", "1"});
    std::set<std::string> own = {"*nomana.wav", "*offwall.wav", "*fall.wav", "*grab.wav", "*phew.wav"};
    SV_InitGame();
    for (const char *map : {"tworooms", "arena"}) {
        SV_SpawnServer(map, "", ss_game, false, false);
        for (int i = 1; i < MAX_SOUNDS; i++) {
            char cs[MAX_CONFIGSTRING_CHARS];
            Q_strncpyz(cs, sv.configstrings[CS_SOUNDS + i], sizeof(cs));
            NameTokens_Decode(cs, sizeof(cs), NAMETOKEN_SOUND);
            if (cs[0] == '*')
                own.insert(cs);
        }
    }
    EXPECT_TRUE(own.count("*gethealth.wav")) << "the health pick-ups name their sound as the player's own";
    for (const std::string &name : own) {
        SCOPED_TRACE(name);
        nvtest::Capture cap;
        sfx_s          *s = SND_RegisterSexedSound(nullptr, name.c_str());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(cap.Text().find("can't find"), std::string::npos) << cap.Text();
        ASSERT_NE(SND_LoadSound(s), nullptr);
    }
}

}  // namespace
