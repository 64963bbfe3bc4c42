// Films: the demo film played by the client on the dummy display, its
// frames read back from the screen surface and its sound from the mixer's
// stream; cinematic levels from a test server, which is asked for the next
// level however the film ends; film names from the server that are refused.
#include "client_fixture.h"
#include "client/client.h"
#include "client/ref.h"
#include "snd_sdl/snd_local.h"

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

using nvtest::HostileTest;
using nvtest::Message;

namespace {

class Cinematic : public HostileTest {
protected:
    void SetUp() override
    {
        HostileTest::SetUp();
        std::filesystem::path film = std::filesystem::path(nvtest::BuildDir()) / "data/base/video/demo.mpg";
        ASSERT_TRUE(std::filesystem::exists(film)) << film << " (the demo_data target)";
        std::filesystem::create_directories(data / "base/video");
        std::filesystem::copy_file(film, data / "base/video/demo.mpg");
    }

    // The screen surface's pixels as one number, to tell frames apart.
    static size_t ScreenHash()
    {
        SDL_Surface *s = SDL_GetVideoSurface();
        if (!s || !s->pixels)
            return 0;
        std::string_view bytes(static_cast<const char *>(s->pixels), size_t(s->pitch) * s->h);
        return std::hash<std::string_view>{}(bytes);
    }

    static uint16_t Pixel(int x, int y)
    {
        SDL_Surface *s = SDL_GetVideoSurface();
        return static_cast<const uint16_t *>(s->pixels)[y * s->pitch / 2 + x];
    }

    // Client frames on the real clock (the film keeps time by it) until the
    // film ends, at most `seconds`; `each` runs after every frame.
    bool PlayOut(double seconds, const std::function<void()> &each = {})
    {
        for (int waited = 0; cl.cinematictime > 0 && waited < seconds * 1000; waited += 10) {
            usleep(10000);
            ClientFrame(10);
            if (each)
                each();
        }
        return cl.cinematictime <= 0;
    }

    // Whether the client's reliable commands to the test server held `text`.
    bool ServerHeard(const std::string &text)
    {
        hostile.Poll();
        for (auto &p : hostile.sequenced)
            if (std::string(p.begin(), p.end()).find(text) != std::string::npos)
                return true;
        return false;
    }

    // Connects and sends server data that names a film instead of a player.
    std::string StartCinematicLevel(const std::string &film)
    {
        Connect({"+set", "vid_mode", "3"});
        Message m;
        m.Byte(svc_serverdata).Long(51).Long(1234).Byte(0).String("").Byte(0).String("Nightveil v1.06");
        m.Short(-1).String(film);
        return Deliver(m);
    }
};

}  // namespace

TEST_F(Cinematic, TheDemoFilmPlaysItsFramesOntoTheScreenAndItsSoundIntoTheMixerAndEnds)
{
    Start({"+set", "vid_mode", "3"});
    ASSERT_TRUE(snd.started) << "the mixer on the dummy sound device";
    const int   raw_before = snd.rawend;
    std::string out = Run("cinematic demo\n");
    ASSERT_GT(cl.cinematictime, 0) << out;
    EXPECT_NE(out.find("Opening cinematic file : "), std::string::npos) << out;

    std::set<size_t> frames;
    int              blue = 0;
    auto             start = Sys_Milliseconds();
    ASSERT_TRUE(PlayOut(10, [&] {
        frames.insert(ScreenHash());
        uint16_t p = Pixel(320, 40);  // the sky of the doubled film, centred on 640 x 480
        if ((p & 0x1F) > 8 && (p >> 11) < (p & 0x1F))
            blue++;
    })) << "the film ends by itself";
    int ms = Sys_Milliseconds() - start;
    EXPECT_GE(ms, 2000) << "the three-second film keeps its time";
    EXPECT_GT(frames.size(), 20u) << "frames shown one after another";
    EXPECT_GT(blue, 0) << "the film's sky on the screen";
    EXPECT_GT(snd.rawend - raw_before, 22050) << "about a second or more of the film's sound in the stream";
}

TEST_F(Cinematic, WithNosoundTheFilmPlaysSilently)
{
    Start({"+set", "vid_mode", "3", "+set", "nosound", "1"});
    int raw_before = snd.rawend;
    Run("cinematic demo\n");
    ASSERT_GT(cl.cinematictime, 0);
    std::set<size_t> frames;
    PlayOut(1.0, [&] { frames.insert(ScreenHash()); });
    EXPECT_GT(frames.size(), 3u);
    EXPECT_EQ(snd.rawend, raw_before);
    SCR_StopCinematic();
}

TEST_F(Cinematic, ACinematicLevelPlaysAndAsksTheServerForTheNextLevelAtItsEnd)
{
    std::string out = StartCinematicLevel("demo.mpg");
    ASSERT_GT(cl.cinematictime, 0) << out;
    EXPECT_EQ(cls.state, ca_connected);
    EXPECT_FALSE(ServerHeard("nextserver"));
    ASSERT_TRUE(PlayOut(10));
    ClientFrame(100);
    EXPECT_TRUE(ServerHeard("nextserver 1234\n"));
}

namespace {

std::string CaseName(const char *what)
{
    std::string name;
    for (const char *p = what; *p; p++)
        name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// The film is doubled only where it fits; both ways it is centred.
struct place_case_s {
    const char *what, *mode;
    int         inside_x, inside_y, outside_x, outside_y;  // outside (-1, -1): the film fills the screen
};
const place_case_s place_cases[] = {
    {"640 x 480 doubled at 0 0", "3", 10, 10, -1, -1},
    {"512 x 384 own size at 96 72", "2", 100, 80, 90, 70},
};
class CinematicPlace : public Cinematic, public testing::WithParamInterface<place_case_s> {};

// A key after the first second or a menu opened over it ends the film.
struct skip_case_s {
    const char *what;
    void (*skip)();
};
const skip_case_s skip_cases[] = {
    {"a key", [] { Key_Event(K_SPACE, true, Sys_Milliseconds()); }},
    {"a menu", [] { M_Menu_Main_f(); }},
};
class CinematicSkip : public Cinematic, public testing::WithParamInterface<skip_case_s> {};

// Names from the server: a bare name in video/, whole, or nothing is opened.
struct name_case_s {
    const char *name, *printed;
};
const name_case_s name_cases[] = {
    {"missing.mpg", "Unable to find file: \"video/missing.mpg\""},
    {"../maps/tworooms.mpg", "Refused film name"},
    {"/etc/passwd", "Refused film name"},
    {"sub/demo.mpg", "Refused film name"},
    {"a\\b.mpg", "Refused film name"},
    {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.mpg", "Refused film name"},
};
class CinematicName : public Cinematic, public testing::WithParamInterface<name_case_s> {};

}  // namespace

TEST_P(CinematicPlace, TheFilmIsDoubledOnAScreenOfAtLeast640By400AndCentredEitherWay)
{
    const place_case_s &c = GetParam();
    Start({"+set", "vid_mode", c.mode});
    Run("cinematic demo\n");
    ASSERT_GT(cl.cinematictime, 0);
    bool seen = false;
    PlayOut(1.5, [&] { seen = seen || Pixel(c.inside_x, c.inside_y) != 0; });
    EXPECT_TRUE(seen) << "the film inside its place";
    if (c.outside_x >= 0) {
        EXPECT_EQ(Pixel(c.outside_x, c.outside_y), 0) << "the border outside the film stays clear";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CinematicPlace, testing::ValuesIn(place_cases),
                         [](const testing::TestParamInfo<place_case_s> &i) { return CaseName(i.param.what); });

TEST_P(CinematicSkip, SkippingAFilmAsksTheServerForTheNextLevel)
{
    std::string out = StartCinematicLevel("demo.mpg");
    ASSERT_GT(cl.cinematictime, 0) << out;
    PlayOut(1.2);
    ASSERT_GT(cl.cinematictime, 0) << "the film still plays after 1.2 s";
    GetParam().skip();
    ClientFrame(20);
    ClientFrame(100);
    EXPECT_EQ(cl.cinematictime, 0);
    EXPECT_NE(cls.key_dest, key_menu) << "the menu key only skipped the film";
    EXPECT_TRUE(ServerHeard("nextserver 1234\n"));
}

INSTANTIATE_TEST_SUITE_P(Cases, CinematicSkip, testing::ValuesIn(skip_cases),
                         [](const testing::TestParamInfo<skip_case_s> &i) { return CaseName(i.param.what); });

TEST_P(CinematicName, IsRefusedOrNotFoundAndTheServerIsAskedForTheNextLevel)
{
    const name_case_s &c = GetParam();
    std::string        out = StartCinematicLevel(c.name);
    EXPECT_NE(out.find(c.printed), std::string::npos) << out;
    EXPECT_EQ(cl.cinematictime, 0);
    ClientFrame(100);
    EXPECT_TRUE(ServerHeard("nextserver 1234\n"));
}

INSTANTIATE_TEST_SUITE_P(Cases, CinematicName, testing::ValuesIn(name_cases),
                         [](const testing::TestParamInfo<name_case_s> &i) { return CaseName(i.param.name); });

// The renderer's entries on their own: nothing open is nothing to show, and
// a file the player cannot read is a failure, not a film.
TEST_F(Cinematic, AFilmInTheUserFolderIsFoundAfterTheGameFolders)
{
    Start({"+set", "vid_mode", "3"});
    std::filesystem::path mine = std::filesystem::path(FS_Userdir()) / "video/mine.mpg";
    std::filesystem::create_directories(mine.parent_path());
    std::filesystem::copy_file(data / "base/video/demo.mpg", mine);
    std::string out = Run("cinematic mine\n");
    EXPECT_NE(out.find("Opening cinematic file : " + mine.string()), std::string::npos) << out;
    EXPECT_GT(cl.cinematictime, 0) << out;
}

TEST_F(Cinematic, TheFilmPlayerRefusesWhatItCannotOpenAndClosesWhenNothingIsOpen)
{
    Start({"+set", "vid_mode", "3"});
    EXPECT_EQ(re.Draw_Cin_NextFrame(), 0);
    EXPECT_EQ(re.Draw_Cin_Close(), 1);
    nvtest::WriteFile(data / "base/video/junk.mpg", std::string(4000, 'j'));
    std::string out = Run("cinematic junk\n");
    EXPECT_NE(out.find("Unable to replay file"), std::string::npos) << out;
    EXPECT_EQ(out.find("Video susbsystem error: \n"), std::string::npos) << "the error line names a reason\n" << out;
    EXPECT_EQ(cl.cinematictime, 0);
}

// Films cut or filled with random start codes once took the program down in
// the MPEG library's open; now each is refused, and the next film plays.
TEST_F(Cinematic, ADamagedFilmIsRefusedAndTheGameGoesOn)
{
    Start({"+set", "vid_mode", "3"});
    std::ifstream in(data / "base/video/demo.mpg", std::ios::binary);
    std::string   film((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(film.size(), 100u);
    std::string with_codes = film.substr(0, 100);
    for (int i = 0; i < 300; i++)
        with_codes += std::string("\0\0\1", 3) + char(0xB0 + i % 80) + char(i * 37) + char(i * 11);
    const struct {
        const char *name;
        std::string bytes;
    } damaged[] = {
        {"cut", film.substr(0, 100)},
        {"codes", with_codes},
    };
    for (const auto &d : damaged) {
        SCOPED_TRACE(d.name);
        nvtest::WriteFile(data / "base/video" / (std::string(d.name) + ".mpg"), d.bytes);
        std::string out = Run("cinematic " + std::string(d.name) + "\n");
        EXPECT_NE(out.find("Unable to replay file"), std::string::npos) << out;
        EXPECT_EQ(out.find("Video susbsystem error: \n"), std::string::npos) << out;
        EXPECT_EQ(cl.cinematictime, 0);
        ClientFrame(100);
    }
    Run("cinematic demo\n");
    EXPECT_GT(cl.cinematictime, 0) << "a whole film still plays";
    SCR_StopCinematic();
}

// A renderer that cannot open films has not opened one: the start fails
// and nothing is left playing.
TEST_F(Cinematic, ARendererWithoutTheOpenEntryFailsTheStart)
{
    Start({"+set", "vid_mode", "3"});
    auto open = re.Draw_Cin_OpenFile;
    re.Draw_Cin_OpenFile = nullptr;
    std::string out = Run("cinematic demo\n");
    re.Draw_Cin_OpenFile = open;
    EXPECT_NE(out.find("Bummer. Can't open MPEG file"), std::string::npos) << out;
    EXPECT_NE(out.find("Unable to replay file"), std::string::npos) << out;
    EXPECT_EQ(cl.cinematictime, 0);
}
