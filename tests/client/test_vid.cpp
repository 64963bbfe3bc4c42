// Refresh loading: the default "glx" falling back to the built-in software
// renderer, restarts, renderer libraries taken only from the program's data
// folder by plain names, a library of the wrong version refused, and no
// display at all reported in one clear line.
#include "client_fixture.h"
#include "client/console.h"
#include "client/ref.h"
#include "platform/vid_local.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

namespace fs = std::filesystem;
using nvtest::Capture;
using nvtest::ClientTest;

namespace {

// Starts the client with the renderer named by its settings and keeps what start-up prints, which
// is how these tests see the load order and the refusals.
class VidTest : public ClientTest {
protected:
    VidTest() { builtin_renderer = false; }  // these tests choose the renderer
    // The capture is opened before Start, so the returned text holds the messages of the whole
    // start-up, the failed loads included.
    std::string StartCaptured(std::vector<std::string> extra = {})
    {
        Capture cap;
        Start(extra);
        return cap.Text();
    }
    // Builds the full path as the loader prints it, for example the data folder followed by
    // "/ref_glx.so", so that a message can be compared with its folder.
    std::string Lib(const std::string &name) { return (data / ("ref_" + name + ".so")).string(); }
    // Copies the test library whose api_version does not match into the given folder. It returns
    // void because ASSERT_TRUE needs that, and a failed assertion leaves this helper but not the
    // test that called it.
    void        InstallBadVersion(const fs::path &where)
    {
        fs::path built = fs::path(nvtest::BuildDir()) / "tests" / "client" / "ref_badver.so";
        ASSERT_TRUE(fs::exists(built)) << built;
        fs::create_directories(where);
        // Without overwrite_existing, copy_file reports an error when an earlier copy is already
        // there.
        fs::copy_file(built, where / "ref_badver.so", fs::copy_options::overwrite_existing);
    }
};

}  // namespace

TEST_F(VidTest, TheDefaultGlxFallsBackToTheSoftwareRendererInTheSameStart)
{
    std::string       text = StartCaptured();
    const std::string in_order[] = {
        "VID: initial refresh glx\n",
        "Loading " + Lib("glx") + " \n",
        " VID_LoadRefresh(\"" + Lib("glx") + "\") failed\n",
        "Loading " + Lib("soft") + " \n",
        "Initializing VID module\n",
        "Refresh: using ref_soft version: SOFT 2.0\n",
    };
    // The search position moves past each line found, so the next one must come after it. A
    // missing line leaves the position alone, and the lines behind it are still judged on their
    // own.
    size_t at = 0;
    for (const std::string &line : in_order) {
        size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << text;
        if (found != std::string::npos)
            at = found + line.size();
    }
    // The setting itself is rewritten from "glx" to the renderer that runs.
    EXPECT_STREQ(Cvar_VariableString("vid_ref"), "soft");
    EXPECT_TRUE(reflib_active);
    EXPECT_EQ(re.api_version, REF_API_VERSION);
    EXPECT_EQ(viddef.width, 640) << "the window's size reached the client";
    EXPECT_EQ(viddef.height, 480);
}

namespace {

// A copy of the call table as it was before a test replaced it. RefusingMode passes accepted modes
// on through it, and the restart test puts it back.
const auto real_vid_calls = vid_sdl_calls;
int        mode_failures_left;
// Zero refuses no width, since no window asked for here is 0 wide.
int        refused_width;

// A window system that refuses a number of mode changes, or one width.
SDL_Surface *RefusingMode(int w, int h, int bpp, Uint32 flags)
{
    if (mode_failures_left > 0 || w == refused_width) {
        // The count goes down with each refusal it causes, so modes open again when it is used up.
        // A refused width has no count and fails however often it is tried.
        if (mode_failures_left > 0)
            mode_failures_left--;
        SDL_SetError("the window system is busy");
        return nullptr;
    }
    return real_vid_calls.SetVideoMode(w, h, bpp, flags);
}

}  // namespace

// A running game outlives a restart that does not open at once: it tries
// longer, then goes back to the mode that worked.
TEST_F(VidTest, ARestartThatCannotOpenTheDisplayKeepsTheGameInAWorkingMode)
{
    Start({"+set", "vid_ref", "soft", "+set", "vid_mode", "3", "+set", "vid_fullscreen", "0"});
    ASSERT_TRUE(reflib_active);
    // The first case fails two times more than VID_TRIES, so the driver's own tries run out and a
    // further attempt has to succeed. The second asks for mode 4, whose 800 wide window is refused
    // every time, and must end in mode 3 at 640.
    const struct {
        const char *what;
        int         failures, refused_width, mode;
        int         width;  // of the window afterwards
        const char *said;
    } cases[] = {
        {"more failures than the driver's own tries", VID_TRIES + 2, 0, 3, 640, "trying again"},
        {"a mode that never opens", 0, 800, 4, 640, "going back to mode 3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        mode_failures_left = c.failures;
        refused_width = c.refused_width;
        // Only the mode change is replaced; video start-up stays the real one.
        vid_sdl_calls = {real_vid_calls.InitVideo, RefusingMode};
        Cvar_SetValue("vid_mode", static_cast<float>(c.mode));
        Capture cap;
        vid_refresh_required = true;
        VID_CheckChanges();
        std::string said = cap.Text();
        // The real calls return before the checks, because a failed ASSERT leaves the function at
        // once and would carry the refusing window system into later tests.
        vid_sdl_calls = real_vid_calls;
        EXPECT_TRUE(reflib_active) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(viddef.width, c.width);
        // Both cases end at 3: the first did not change the mode, the second has to have it
        // written back.
        EXPECT_EQ(Cvar_VariableValue("vid_mode"), 3);
        ASSERT_NE(SDL_GetVideoSurface(), nullptr);
        EXPECT_EQ(SDL_GetVideoSurface()->w, c.width);
    }
}

TEST_F(VidTest, VidRestartReloadsTheRendererAtTheNextFrame)
{
    Start({"+set", "vid_ref", "soft"});
    std::string asked = Run("vid_restart");
    EXPECT_EQ(asked.find("Loading"), std::string::npos) << "nothing happens before the frame";
    Capture cap;
    // The command alone printed no load message; the reload, shutdown first and then the load,
    // shows up in this frame.
    ClientFrame();
    std::string text = cap.Text();
    EXPECT_NE(text.find("Shutting down software refresh\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Loading " + Lib("soft") + " \n"), std::string::npos) << text;
    EXPECT_TRUE(reflib_active);
}

TEST_F(VidTest, ANameThatIsNotExactlySoftIsLoadedAsALibraryAndFallsBack)
{
    // "software" begins with "soft" but is another name, so it takes the library path, finds no
    // file and ends at the built-in renderer.
    std::string text = StartCaptured({"+set", "vid_ref", "software"});
    EXPECT_NE(text.find(" VID_LoadRefresh(\"" + Lib("software") + "\") failed\n"), std::string::npos) << text;
    EXPECT_STREQ(Cvar_VariableString("vid_ref"), "soft");
    EXPECT_TRUE(reflib_active);
}

TEST_F(VidTest, RendererNamesOutsideLettersDigitsAndUnderscoreAreRefused)
{
    // The names break the rule in different ways: path characters, a capital, a space, a dot. The
    // last uses permitted characters throughout, but its 36 of them are too many.
    const char *names[] = {"../evil", "Soft", "a/b", "x y", "gl.x", "/tmp/ref", "abcdefghijklmnopqrstuvwxyz0123456789"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        Cvar_Set("vid_ref", name);
        // The client is started once, with the first name. Later names find a running renderer and
        // go through a restart instead, so both ways in are covered.
        if (!reflib_active) {
            std::string text = StartCaptured();
            EXPECT_NE(text.find("Refusing renderer"), std::string::npos) << text;
        } else {
            Capture cap;
            vid_refresh_required = true;
            VID_CheckChanges();
            std::string text = cap.Text();
            EXPECT_NE(text.find(std::string("Refusing renderer \"") + name + "\""), std::string::npos) << text;
            // A refused name must not even reach the point where a path is made from it and
            // announced.
            EXPECT_EQ(text.find("Loading " + data.string() + "/ref_" + name), std::string::npos) << text;
        }
        EXPECT_STREQ(Cvar_VariableString("vid_ref"), "soft");
        EXPECT_TRUE(reflib_active);
    }
}

TEST_F(VidTest, ALibraryWithTheWrongVersionIsRefused)
{
    InstallBadVersion(data);
    // EXPECT_EXIT runs Start in a child process, so the exit with code 1 does not end the test
    // program. The pattern is matched against what the child writes to standard error.
    EXPECT_EXIT(Start({"+set", "vid_ref", "badver"}), testing::ExitedWithCode(1),
                "ref_badver.so has incompatible api_version");
}

TEST_F(VidTest, ALibraryOnlyInTheUserFolderIsNeverLoaded)
{
    // The copies lie in the user's folders and none in the data folder. Had one been opened, its
    // version would have ended the program as in the test above; the plain load failure and the
    // fallback show that it was not.
    InstallBadVersion(home / ".tarn" / "nightveil");
    InstallBadVersion(home / ".tarn" / "nightveil" / "base");
    std::string text = StartCaptured({"+set", "vid_ref", "badver"});
    EXPECT_NE(text.find(" VID_LoadRefresh(\"" + Lib("badver") + "\") failed\n"), std::string::npos) << text;
    EXPECT_STREQ(Cvar_VariableString("vid_ref"), "soft");
}

TEST_F(VidTest, AServerCannotChooseTheRenderer)
{
    Start({"+set", "vid_ref", "soft"});
    EXPECT_EQ(CL_StuffText("set vid_ref badver\n"), 1);
    EXPECT_EQ(CL_StuffText("vid_ref badver\n"), 1);
    // Runs whatever the two calls may have queued, so that a command which slipped into the buffer
    // would change the setting before it is read.
    Cbuf_Execute();
    EXPECT_STREQ(Cvar_VariableString("vid_ref"), "soft");
}

TEST_F(VidTest, WithoutADisplayTheProgramSaysSoAndPointsAtTheDedicatedServer)
{
    // The environment is changed inside the statement, so in the child process alone; later tests
    // keep their display. Naming x11 makes SDL use a driver that cannot open without one.
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            setenv("SDL_VIDEODRIVER", "x11", 1);
            Start({"+set", "vid_ref", "soft"});
        },
        testing::ExitedWithCode(1), "No display to open a window on .*make run DEDICATED=1");
}

TEST_F(VidTest, FramesArePresentedIntoTheWindow)
{
    Start({"+set", "vid_ref", "soft", "+set", "sw_clearcolor", "255"});
    con.initialized = false;  // the disconnected console would cover the view
    ClientFrame();
    ClientFrame();
    SDL_Surface *s = SDL_GetVideoSurface();
    ASSERT_NE(s, nullptr);
    // Pixel (100, 100): 100 rows of pitch bytes, then 100 pixels of two bytes each. The pitch is
    // used because a row may be longer than its visible pixels.
    const byte *p = static_cast<const byte *>(s->pixels) + 100 * s->pitch + 100 * 2;
    EXPECT_EQ(p[0] | (p[1] << 8), 0xFFFF) << "the cleared view";
}
