// The end of the game as a player meets it, headless: the finale's end
// trigger, the film, the credits with nothing behind them, and then the main
// menu over the attract demo, as after a bare start. The same with keys
// pressed while the film plays, as it ends and while the credits scroll,
// and with a level change in flight when the film ends.
#include "client_fixture.h"
#include "draw_recorder.h"
#include "client/menu.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

namespace nvtest {
void PlacePlayer(int slot, const float *origin);
}

namespace {

namespace fs = std::filesystem;

std::vector<std::string> &Titles()
{
    static std::vector<std::string> titles;
    return titles;
}

// The parts of the end a case presses keys in.
enum phase_t { DURING_FILM, AS_THE_FILM_ENDS, AS_IT_DISCONNECTS, DURING_CREDITS };

struct ending_s {
    const char                  *what;
    std::function<void(phase_t)> press;  // once, on entering each phase
};

void PrintTo(const ending_s &c, std::ostream *os) { *os << c.what; }

// Keys as the window delivers them: read by the next client frame.
void Tap(SDLKey sym)
{
    for (bool down : {true, false}) {
        SDL_Event ev{};
        ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        ev.key.keysym.sym = sym;
        SDL_PushEvent(&ev);
    }
}

const ending_s endings[] = {
    {"nothing pressed", [](phase_t) {}},
    {"a key skips the film and Escape ends the credits early",
     [](phase_t p) {
         if (p == DURING_FILM)
             Tap(SDLK_SPACE);
         if (p == DURING_CREDITS)
             Tap(SDLK_ESCAPE);
     }},
    // The menu key read in the frame the client lets the film's server go
    // opens the main page just before the credits are asked for.
    {"Escape as the client disconnects after the film",
     [](phase_t p) {
         if (p == AS_IT_DISCONNECTS) {
             Key_Event(K_ESCAPE, true, Sys_Milliseconds());
             Key_Event(K_ESCAPE, false, Sys_Milliseconds());
         }
     }},
    {"the console key while the credits scroll",
     [](phase_t p) {
         if (p == DURING_CREDITS)
             Tap(SDLK_BACKQUOTE);
     }},
    // The film's server starts its level again just as the film ends.
    {"a level change in flight as the film ends",
     [](phase_t p) {
         if (p == AS_THE_FILM_ENDS)
             Cbuf_AddText("changing\nreconnect\n");
     }},
    // The word of a level change reaches the client only after it let the
    // film's server go.
    {"a level change heard after the disconnect",
     [](phase_t p) {
         if (p == AS_IT_DISCONNECTS)
             Cbuf_AddText("changing\n");
     }},
};

class EndOfGame : public nvtest::ClientTest, public testing::WithParamInterface<ending_s> {
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        for (const char *f : {"video/demo.mpg", "demos/loop.vqd"}) {
            fs::path from = fs::path(nvtest::BuildDir()) / "data/base" / f;
            ASSERT_TRUE(fs::exists(from)) << from << " (the demo_data target)";
            fs::create_directories((data / "base" / f).parent_path());
            fs::copy_file(from, data / "base" / f);
        }
    }

    void TearDown() override
    {
        recorder.reset();
        ClientTest::TearDown();
    }

    // A frame of the engine on the real clock, which the film keeps time by.
    static void RealFrame()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Qcommon_Frame(10);
    }

    static bool RealFramesUntil(const std::function<bool()> &done, int ms)
    {
        for (int waited = 0; waited < ms && !done(); waited += 10)
            RealFrame();
        return done();
    }

    // What the last drawn frame showed.
    bool CreditsShown() const
    {
        for (const auto &[y, runs] : recorder->Texts())
            for (const auto &r : runs)
                if (r.text == "Thanks for playing" || r.text == "Nightveil")
                    return cls.key_dest == key_menu;
        return false;
    }
    bool ConsoleShown() const
    {
        for (const nvtest::drawcall_s &d : recorder->Of("stretch"))
            if (d.name == "misc/conback.m8")
                return true;
        return false;
    }
    static bool MainPageShown()
    {
        for (const std::string &t : Titles())
            if (t == "Main")
                return cls.key_dest == key_menu;
        return false;
    }
    static bool AttractDemoPlays() { return sv.state == ss_demo && sv.attract_loop && cls.state == ca_active; }

    void Record()
    {
        recorder.emplace();
        re.Draw_BigFont = [](int, int, const char *text, float) {
            if (text[0] == 3)
                Titles().push_back(text + 1);
        };
        re.BF_Strlen = [](const char *text) { return 10 * static_cast<int>(strlen(text)); };
    }
    void ClearRecord()
    {
        recorder->Clear();
        Titles().clear();
    }

    std::optional<nvtest::DrawRecorder> recorder;
};

std::string Slurp(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_P(EndOfGame, TheEndTriggerLeadsThroughTheFilmAndTheCreditsToTheMainMenuOverTheAttractDemo)
{
    const ending_s &c = GetParam();
    const fs::path  slot = home / ".tarn/nightveil/save/save1/server.ssv";
    nvtest::WriteFile(slot, "the player's own save");

    Start();
    Record();
    ASSERT_TRUE(PlayMap("finale", {.limit = 200}));

    // Through the barrier's gap and into the way out.
    const float way_out[3] = {0, 1190, 34};
    nvtest::PlacePlayer(0, way_out);
    ASSERT_TRUE(RealFramesUntil([] { return cl.cinematictime > 0; }, 5000)) << "the film never started";
    EXPECT_STREQ(sv.name, "demo.mpg");
    RealFramesUntil([] { return false; }, 1200);  // past the first second, when keys may skip it
    c.press(DURING_FILM);
    ASSERT_TRUE(RealFramesUntil([] { return cl.cinematictime <= 0; }, 10000)) << "the film never ended";
    c.press(AS_THE_FILM_ENDS);

    // From here on the clock moves with the frames: the credits take 25 s.
    HoldClock(100);
    ASSERT_TRUE(FramesUntil([] { return cls.state == ca_disconnected; }, 50)) << "the film's server kept the client";
    c.press(AS_IT_DISCONNECTS);
    bool credits = false;
    for (int i = 0; i < 50 && !credits; i++) {
        ClearRecord();
        EngineFrame();
        credits = CreditsShown();
    }
    ASSERT_TRUE(credits) << "the credits never came";
    EXPECT_FALSE(ConsoleShown()) << "the console behind the credits";
    Frames(10);
    c.press(DURING_CREDITS);

    bool console_behind = false, main_menu = false;
    for (int i = 0; i < 600 && !main_menu; i++) {
        ClearRecord();
        EngineFrame();
        console_behind = console_behind || (CreditsShown() && ConsoleShown());
        main_menu = MainPageShown() && AttractDemoPlays();
    }
    EXPECT_FALSE(console_behind) << "the console behind the credits";
    ASSERT_TRUE(main_menu) << "after the credits: " << (MainPageShown() ? "the main menu" : "no main menu") << ", "
                           << (AttractDemoPlays() ? "the attract demo" : "no attract demo");
    EXPECT_STREQ(sv.name, "loop.vqd");
    int first = cl.frame.serverframe;
    Frames(10);
    EXPECT_GT(cl.frame.serverframe, first) << "the demo goes on under the menu";
    EXPECT_TRUE(MainPageShown());
    EXPECT_EQ(Slurp(slot), "the player's own save");
    EXPECT_FALSE(fs::exists(home / ".tarn/nightveil/config.cfg")) << "the end writes no configuration";
}

INSTANTIATE_TEST_SUITE_P(Cases, EndOfGame, testing::ValuesIn(endings), [](const testing::TestParamInfo<ending_s> &i) {
    std::string name;
    for (const char *p = i.param.what; *p; p++)
        name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});
