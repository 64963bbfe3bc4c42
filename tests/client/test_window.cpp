// One real window: an Xvfb server started by the test, the client with the
// software renderer opening a window of the mode's size under it, a key
// pressed through SDL's event queue arriving as a key event, and a
// screenshot of the window's size. Then the game as "make run" starts it,
// client and local server on the demo map, driven by keys through SDL and
// watched through the renderer's calls. Skipped where Xvfb is not installed.
#include "client_fixture.h"
#include "client/cl_view.h"
#include "client/console.h"
#include "client/menu.h"
#include "client/ref.h"
#include "support/ref_fixture.h"

#include <gtest/gtest.h>

#include <thread>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nvtest::ClientTest;

namespace {

constexpr const char *XVFB = "/usr/bin/Xvfb";

class WindowTest : public ClientTest {
protected:
    void SetUp() override
    {
        if (access(XVFB, X_OK) != 0)
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the real-window test is skipped";
        ClientTest::SetUp();
        // a server that came up without taking clients (a display number
        // whose last server was still leaving) is replaced by a fresh one
        std::string display;
        for (int attempt = 0; attempt < 5 && display.empty(); attempt++)
            display = StartServer();
        ASSERT_FALSE(display.empty()) << "Xvfb did not start or takes no clients";
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }

    // Starts Xvfb and connects the probe; the display's name, or empty.
    std::string StartServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return {};
        xvfb = fork();
        if (xvfb < 0)
            return {};
        if (xvfb == 0) {
            // the server ends with the test process, and keeps none of its output open
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            close(fds[0]);
            // The server picks the first free display under its lock files, so
            // servers started side by side never share one; it listens on the
            // abstract socket only, which no other server's exit can remove.
            std::string fd = std::to_string(fds[1]);
            execl(XVFB, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x16", "-nolisten", "tcp",
                  "-nolisten", "unix", "-noreset", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char    number[16] = {};
        ssize_t n = read(fds[0], number, sizeof(number) - 1);
        close(fds[0]);
        std::string display = n > 0 ? ":" + std::string(number, strcspn(number, "\n")) : "";
        // the server may name its display a moment before it takes clients;
        // the probe stays connected, as an X server resets when its last
        // client leaves and refuses clients meanwhile
        probe = nullptr;
        for (int i = 0; n > 0 && i < 100 && !(probe = XOpenDisplay(display.c_str())); i++)
            usleep(50 * 1000);
        // Another test's server that is still shutting down can hold the
        // display's socket after its lock file is gone: ours then names that
        // display without listening on it, and the window would open on the
        // dying server. Only a connection to our own server counts.
        if (probe && ServerPid(probe) == xvfb)
            return display;
        if (probe) {
            fprintf(stderr, "the display %s is another server's (pid %d): starting a fresh one\n", display.c_str(),
                    static_cast<int>(ServerPid(probe)));
            XCloseDisplay(probe);
            probe = nullptr;
        }
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
        xvfb = 0;
        return {};
    }

    static pid_t ServerPid(Display *dpy)
    {
        ucred     cred{};
        socklen_t len = sizeof(cred);
        if (getsockopt(ConnectionNumber(dpy), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
            return -1;
        return cred.pid;
    }

    void TearDown() override
    {
        if (xvfb <= 0)
            return;
        VID_Shutdown();
        ClientTest::TearDown();
        if (probe)
            XCloseDisplay(probe);
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }

    pid_t    xvfb = 0;
    Display *probe = nullptr;
};

}  // namespace

TEST_F(WindowTest, AWindowOfTheModesSizeOpensTakesKeysAndIsSaved)
{
    Start({"+set", "vid_ref", "soft", "+set", "vid_mode", "1", "+set", "vid_fullscreen", "0", "+set", "always_grab",
           "0"});
    ASSERT_TRUE(reflib_active);
    char driver[32] = {};
    SDL_VideoDriverName(driver, sizeof(driver));
    EXPECT_STREQ(driver, "x11");

    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWMInfo(&info), 1);
    Display          *dpy = info.info.x11.display;
    XWindowAttributes attrs;
    info.info.x11.lock_func();
    ASSERT_NE(XGetWindowAttributes(dpy, info.info.x11.window, &attrs), 0);
    char *title = nullptr;
    XFetchName(dpy, info.info.x11.wmwindow, &title);
    info.info.x11.unlock_func();
    EXPECT_EQ(attrs.width, 400);
    EXPECT_EQ(attrs.height, 300);
    EXPECT_EQ(attrs.map_state, IsViewable);
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title, "Nightveil Demo");
    XFree(title);

    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = SDLK_F1;
    ASSERT_EQ(SDL_PushEvent(&ev), 0);
    ClientFrame();
    EXPECT_TRUE(keydown[K_F1]);

    Run("screenshot");
    nvtest::tga_s tga;
    ASSERT_TRUE(tga.Read(fs::path(FS_Userdir()) / "scrnshot" / "Vemro-00.tga"));
    EXPECT_EQ(tga.width, 400);
    EXPECT_EQ(tga.height, 300);
    EXPECT_EQ(tga.bytes.size(), 18u + 400u * 300u * 2u);
}

namespace {

// One 2D call of a presented frame.
struct spycall_s {
    std::string kind;  // "pic", "stretch", "char", "bigfont"
    int         x, y, w, h;
    std::string name;  // the picture, the big-font text or the character
};

struct spyframe_s {
    std::vector<spycall_s> calls;
    bool                   world = false;  // the 3D view drew the map
    connstate_t            state = ca_uninitialized;

    bool Has(const std::string &kind, const std::string &name) const
    {
        return std::any_of(calls.begin(), calls.end(),
                           [&](const spycall_s &c) { return c.kind == kind && c.name == name; });
    }
    const spycall_s *Find(const std::string &kind, const std::string &name) const
    {
        for (const spycall_s &c : calls)
            if (c.kind == kind && c.name == name)
                return &c;
        return nullptr;
    }

    // The number the status bar's digit pictures spell, or -1.
    int Number() const
    {
        std::vector<spycall_s> digits;
        for (const spycall_s &c : calls)
            if (c.kind == "pic" && c.name.rfind("menu/num_", 0) == 0)
                digits.push_back(c);
        if (digits.empty())
            return -1;
        std::sort(digits.begin(), digits.end(), [](const spycall_s &a, const spycall_s &b) { return a.x < b.x; });
        std::string text;
        for (const spycall_s &d : digits) {
            char last = d.name[d.name.size() - 5];  // "menu/num_7.m32", "menu/num_red7.m32", "menu/num_neg.m32"
            text += last == 'g' ? '-' : last;
        }
        return std::stoi(text);
    }
};

// Stands between the client and the renderer: every call is recorded and
// then passed on, so a check sees what the client asked for while the
// window shows the real result. The destructor puts the table back.
class DrawSpy {
public:
    DrawSpy()
    {
        real = re;
        frames.clear();
        open = {};
        re.BeginFrame = [](float separation) {
            open = {};
            open.state = cls.state;
            real.BeginFrame(separation);
        };
        re.RenderFrame = [](viewdef_s *view) {
            open.world = open.world || !(view->view_flags & RDF_NO_WORLD);
            return real.RenderFrame(view);
        };
        re.Draw_Pic = [](int x, int y, const char *name) {
            open.calls.push_back({"pic", x, y, 0, 0, name});
            real.Draw_Pic(x, y, name);
        };
        re.Draw_StretchPic = [](int x, int y, int w, int h, const char *name, float alpha, qboolean v) {
            open.calls.push_back({"stretch", x, y, w, h, name});
            real.Draw_StretchPic(x, y, w, h, name, alpha, v);
        };
        re.Draw_Char = [](int x, int y, int c, uint32_t colour) {
            open.calls.push_back({"char", x, y, 8, 8, std::string(1, static_cast<char>(c))});
            real.Draw_Char(x, y, c, colour);
        };
        re.Draw_BigFont = [](int x, int y, const char *text, float alpha) {
            open.calls.push_back({"bigfont", x, y, 0, 0, text});
            real.Draw_BigFont(x, y, text, alpha);
        };
        re.EndFrame = [] {
            real.EndFrame();
            frames.push_back(open);
        };
        hook = re.EndFrame;
    }
    ~DrawSpy()
    {
        if (Installed())
            re = real;
    }
    DrawSpy(const DrawSpy &) = delete;
    DrawSpy &operator=(const DrawSpy &) = delete;

    // False once a renderer restart has put a table of its own in place.
    static bool Installed() { return re.EndFrame == hook; }

    static inline ref_export_s            real;
    static inline std::vector<spyframe_s> frames;  // presented, oldest first
    static inline spyframe_s              open;
    static inline void (*hook)() = nullptr;
};

// A 16-bit screenshot's pixel, counted from the top left.
uint16_t ShotPixel(const nvtest::tga_s &t, int x, int y)
{
    bool   top_first = t.bytes[17] & 0x20;
    int    row = top_first ? y : t.height - 1 - y;
    size_t at = 18 + (static_cast<size_t>(row) * t.width + x) * 2;
    return static_cast<uint16_t>(t.bytes[at] | t.bytes[at + 1] << 8);
}

// The share of pixels in rows [y0, y1) that differ between two shots.
double ChangedShare(const nvtest::tga_s &a, const nvtest::tga_s &b, int y0, int y1)
{
    long changed = 0, all = 0;
    for (int y = y0; y < y1; y++)
        for (int x = 0; x < a.width; x++, all++)
            changed += ShotPixel(a, x, y) != ShotPixel(b, x, y);
    return all ? static_cast<double>(changed) / all : 0;
}

// The game as "make run" starts it: the software renderer in a window, the
// local server on the demo map from the command line.
class MakeRunTest : public WindowTest {
protected:
    void StartLikeMakeRun(std::vector<std::string> extra = {})
    {
        std::vector<std::string> a = {"+set", "vid_fullscreen", "0", "+set", "always_grab", "0"};
        a.insert(a.end(), extra.begin(), extra.end());
        a.insert(a.end(), {"+map", "tworooms"});
        Start(a);
        ASSERT_TRUE(reflib_active);
        // the command line's map loads in the first frame, under the spy
        spy.emplace();
    }

    void TearDown() override
    {
        spy.reset();
        WindowTest::TearDown();
    }

    ::testing::AssertionResult Playing()
    {
        return FramesUntilPlaying({.also = [] { return !SCR_LoadingShown(); }, .what = "the loading plaque down"});
    }

    static void Key(SDLKey sym, bool down)
    {
        SDL_Event ev{};
        ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        ev.key.keysym.sym = sym;
        ASSERT_EQ(SDL_PushEvent(&ev), 0) << "SDL's event queue is full";
    }

    static void Tap(SDLKey sym)
    {
        Key(sym, true);
        Key(sym, false);
    }

    // Lower-case letters, digits, space and minus are their own key symbols.
    static void TypeKeys(const std::string &text)
    {
        for (char c : text)
            Tap(static_cast<SDLKey>(c));
    }

    // A screenshot, kept beside the test program for inspection, and read back.
    nvtest::tga_s Shot(const std::string &name)
    {
        fs::path        folder = fs::path(FS_Userdir()) / "scrnshot";
        std::error_code ec;
        fs::remove_all(folder, ec);
        Run("screenshot\n");
        nvtest::tga_s tga;
        fs::path      made = folder / "Vemro-00.tga";
        EXPECT_TRUE(tga.Read(made)) << made;
        fs::path keep = fs::path(nvtest::BuildDir()) / "tests" / "client" / "window_shots";
        fs::create_directories(keep, ec);
        fs::copy_file(made, keep / (name + ".tga"), fs::copy_options::overwrite_existing, ec);
        return tga;
    }

    std::optional<DrawSpy> spy;
};

}  // namespace

TEST_F(MakeRunTest, TheLoadingPlaqueIsDrawnWhileTheMapLoads)
{
    StartLikeMakeRun();
    ASSERT_TRUE(Playing());
    ASSERT_TRUE(DrawSpy::Installed());
    std::vector<const spyframe_s *> loading;
    for (const spyframe_s &f : DrawSpy::frames)
        if (f.Has("stretch", "icons/breath2.m8"))
            loading.push_back(&f);
    ASSERT_FALSE(loading.empty()) << "no presented frame showed the plaque";
    int last_bar = -1;
    for (const spyframe_s *f : loading) {
        EXPECT_NE(f->state, ca_active) << "drawn before the first snapshot";
        EXPECT_FALSE(f->world) << "the plaque covers a map still loading";
        EXPECT_TRUE(f->Has("bigfont", "\003Loading"));
        const spycall_s *bar = f->Find("stretch", "icons/breath.m8");
        ASSERT_NE(bar, nullptr);
        EXPECT_GE(bar->w, last_bar) << "the bar only grows";
        last_bar = bar->w;
    }
    EXPECT_EQ(last_bar, 5 * 64 / 6) << "the level preparation's last step";
    Frames(2);
    EXPECT_FALSE(DrawSpy::frames.back().Has("stretch", "icons/breath2.m8")) << "down once the map plays";
    EXPECT_TRUE(DrawSpy::frames.back().world);
    Shot("loading_done");
}

TEST_F(MakeRunTest, TheConsoleKeyOpensTheConsoleOverTheViewAndTypedCommandsRun)
{
    StartLikeMakeRun();
    ASSERT_TRUE(Playing());
    Frames(3);
    nvtest::tga_s closed = Shot("console_closed");

    Tap(SDLK_BACKQUOTE);
    Frames(2);
    ASSERT_EQ(cls.key_dest, key_console);
    const spyframe_s &open = DrawSpy::frames.back();
    EXPECT_TRUE(open.world) << "the view stays under the console";
    const spycall_s *back = open.Find("stretch", "misc/conback.m8");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->y, 240 - 480) << "half the screen";
    nvtest::tga_s shown = Shot("console_open");
    int           h = shown.height;
    EXPECT_GT(ChangedShare(closed, shown, 0, h / 3), 0.5) << "the console covers the top of the window";

    TypeKeys("set testvar 7");
    Tap(SDLK_RETURN);
    Frames(2);
    EXPECT_EQ(Cvar_VariableValue("testvar"), 7) << "the typed command ran";
    // the typed line is echoed into the scroll-back the console shows
    bool echoed = false;
    for (int l = con.current - 4; l <= con.current; l++) {
        int slot = ((l % con.totallines) + con.totallines) % con.totallines;
        echoed = echoed || std::string(con.text + slot * con.linewidth, 14) == ">set testvar 7";
    }
    EXPECT_TRUE(echoed);

    Tap(SDLK_BACKQUOTE);
    Frames(2);
    EXPECT_EQ(cls.key_dest, key_game);
    EXPECT_FALSE(DrawSpy::frames.back().Has("stretch", "misc/conback.m8")) << "closed again";
    EXPECT_EQ(Cvar_VariableValue("paused"), 0);
    Shot("console_closed_again");
}

TEST_F(MakeRunTest, TheStatusBarShowsThePlayersHealthAndFollowsItsHurts)
{
    StartLikeMakeRun();
    ASSERT_TRUE(Playing());
    Frames(3);
    int health = cl.frame.playerstate.stats[1];
    ASSERT_GT(health, 30);
    EXPECT_EQ(DrawSpy::frames.back().Number(), health);
    int w = 0, h = 0;
    DrawSpy::real.Draw_GetPicSize(&w, &h, "pics/menu/num_0.m32");
    EXPECT_GT(w, 0) << "the digit pictures are in the demo data";

    Run("hollowmere health -30\n");  // the game's give cheat
    ASSERT_TRUE(FramesUntil([&] { return cl.frame.playerstate.stats[1] == health - 30; }, 20));
    Frames(1);
    const spyframe_s &f = DrawSpy::frames.back();
    EXPECT_EQ(f.Number(), health - 30) << "the drawn number follows the hurt";

    // and the window shows the digits: gold texels where each was put, over
    // the red floor behind the status bar
    nvtest::tga_s shot = Shot("health");
    int           digits = 0;
    for (const spycall_s &c : f.calls) {
        if (c.kind != "pic" || c.name.rfind("menu/num_", 0) != 0)
            continue;
        SCOPED_TRACE(c.name);
        digits++;
        int gold = 0;
        for (int y = c.y; y < c.y + 8 && y < shot.height; y++)
            for (int x = c.x; x < c.x + 8 && x < shot.width; x++) {
                uint16_t p = ShotPixel(shot, x, y);
                int      r = p >> 10 & 31, g = p >> 5 & 31, b = p & 31;
                gold += r >= 24 && g >= 20 && b <= 22;
            }
        EXPECT_GE(gold, 4);
    }
    EXPECT_EQ(digits, 2);
}

// The walk as "make run" leaves prediction for a local server (off), and
// with it switched on.
struct walk_case_s {
    const char *name;
    const char *predict;
};

void PrintTo(const walk_case_s &c, std::ostream *os) { *os << c.name; }

class MakeRunWalkTest : public MakeRunTest, public ::testing::WithParamInterface<walk_case_s> {};

TEST_P(MakeRunWalkTest, HoldingForwardMovesTheViewSmoothlyThroughTheMap)
{
    StartLikeMakeRun({"+set", "cl_predict", GetParam().predict});
    ASSERT_TRUE(Playing());
    ASSERT_EQ(Cvar_VariableString("cl_predict"), std::string(GetParam().predict));
    Frames(10);  // the camera settles behind the player

    std::vector<std::array<float, 3>> path;
    auto keep = [&] { path.push_back({cl.refdef.view_origin[0], cl.refdef.view_origin[1], cl.refdef.view_origin[2]}); };
    keep();
    Key(SDLK_w, true);
    for (int i = 0; i < 25; i++) {
        // a held key's share of a frame is measured on the real clock: frames
        // inside one millisecond would hold it for none of their time
        usleep(5 * 1000);
        Frames(1);
        keep();
    }
    Key(SDLK_w, false);
    Frames(1);

    // a run covers 476 units a second; a frame here is 100 ms
    const float run_step = 47.6f, margin = 6;
    float       largest = 0, total = 0;
    size_t      worst = 0;
    for (size_t i = 1; i < path.size(); i++) {
        float d = std::hypot(path[i][0] - path[i - 1][0], path[i][1] - path[i - 1][1], path[i][2] - path[i - 1][2]);
        if (d > largest)
            largest = d, worst = i;
        total += d;
    }
    float span = std::hypot(path.back()[0] - path.front()[0], path.back()[1] - path.front()[1]);
    EXPECT_GT(span, 100) << "the view went through the map";
    EXPECT_LE(largest, run_step + margin) << "frame " << worst << " jumped: the view snapped";
    EXPECT_LT(total, span * 1.5f + 50) << "the view went back and forth";
    Shot(std::string("walked_") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Prediction, MakeRunWalkTest,
                         ::testing::Values(walk_case_s{"AsMakeRunLeavesIt", "0"}, walk_case_s{"Predicted", "1"}),
                         [](const ::testing::TestParamInfo<walk_case_s> &i) { return std::string(i.param.name); });

TEST_F(MakeRunTest, ADemoRecordedInTheWindowPlaysBackToItsEndWithTheMapShown)
{
    StartLikeMakeRun();
    ASSERT_TRUE(Playing());
    Frames(3);
    Run("record windowdemo\n");
    Frames(20);
    Run("stop\n");
    ASSERT_TRUE(fs::exists(fs::path(FS_Userdir()) / "demos" / "windowdemo.vqd"));

    nvtest::Capture cap;
    RunCaught("demomap windowdemo.vqd\n");
    // Engine frames of 45 ms, as a busy window runs them: the demo server
    // sends a block each 100 ms and the connected client, reading at most
    // ten times a second, gets header and first frames together.
    ASSERT_TRUE(nvtest::RunUntilPlaying(
        [] { Qcommon_Frame(45); },
        {.limit = 200, .also = [] { return sv.state == ss_demo && cl.attractloop; }, .what = "the demo playing"}))
        << cap.Text();
    int played = 0, shown = 0;
    // the demo's frames come one a server frame until the end marker ends
    // the demo server
    for (int i = 0; i < 200 && sv.state == ss_demo; i++) {
        size_t before = DrawSpy::frames.size();
        Qcommon_Frame(45);
        played++;
        if (DrawSpy::frames.size() > before && DrawSpy::frames.back().world)
            shown++;
    }
    std::string text = cap.Text();
    EXPECT_NE(sv.state, ss_demo) << "the demo never ended";
    EXPECT_GE(played, 15) << "the demo ended early";
    EXPECT_GE(shown, played / 2) << "the map was not drawn while the demo played";
    EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_EQ(text.find("bad number"), std::string::npos) << text;
}

TEST_F(MakeRunTest, EscapeOpensTheMainMenuOverTheGameAndTheArrowsMoveItsCursor)
{
    StartLikeMakeRun();
    ASSERT_TRUE(Playing());
    Frames(3);
    nvtest::tga_s playing = Shot("menu_closed");

    auto selected = [](const std::string &label) {
        // the selected entry is drawn three times for its raised look
        int n = 0;
        for (const spycall_s &c : DrawSpy::frames.back().calls)
            n += c.kind == "bigfont" && c.name == "\002" + label;
        return n == 3;
    };
    auto steady = [this] {
        for (int i = 0; i < 100 && menu_state != MS_SHOWN; i++) {
            Qcommon_Frame(20);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Frames(1);
        return menu_state == MS_SHOWN;
    };

    Tap(SDLK_ESCAPE);
    Frames(1);
    ASSERT_EQ(cls.key_dest, key_menu);
    ASSERT_TRUE(steady());
    const spyframe_s &open = DrawSpy::frames.back();
    EXPECT_TRUE(open.world) << "the game stays under the menu";
    EXPECT_TRUE(open.Has("bigfont", "\003Main"));
    EXPECT_TRUE(selected("Game"));
    EXPECT_EQ(Cvar_VariableValue("paused"), 1) << "a single-player game pauses";
    nvtest::tga_s menu = Shot("menu_main");
    EXPECT_GT(ChangedShare(playing, menu, 0, menu.height), 0.3) << "the book covers the view";

    Tap(SDLK_DOWN);
    ASSERT_TRUE(steady());
    EXPECT_TRUE(selected("Multiplayer"));
    nvtest::tga_s down = Shot("menu_main_down");
    EXPECT_GT(ChangedShare(menu, down, 0, down.height), 0.0) << "the raised entry moved";
    Tap(SDLK_UP);
    Tap(SDLK_UP);
    ASSERT_TRUE(steady());
    EXPECT_TRUE(selected("Quit"));
    Shot("menu_main_up");

    Tap(SDLK_ESCAPE);
    for (int i = 0; i < 100 && cls.key_dest == key_menu; i++) {
        Qcommon_Frame(20);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(cls.key_dest, key_game);
    EXPECT_EQ(Cvar_VariableValue("paused"), 0);
}
