// One real window: an Xvfb server started by the test, the client with the
// software renderer opening a window of the mode's size under it, a key
// pressed through SDL's event queue arriving as a key event, and a
// screenshot of the window's size. Skipped where Xvfb is not installed.
#include "client_fixture.h"
#include "client/ref.h"
#include "support/ref_fixture.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        xvfb = fork();
        ASSERT_GE(xvfb, 0);
        if (xvfb == 0) {
            // the server ends with the test process, and keeps none of its output open
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            close(fds[0]);
            // a display of this process's own: a server that just ended on a
            // shared number may still be removing its socket
            std::string fd = std::to_string(fds[1]);
            std::string own = ":" + std::to_string(200 + getppid() % 700);
            execl(XVFB, "Xvfb", own.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1024x768x16", "-nolisten",
                  "tcp", "-noreset", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char    number[16] = {};
        ssize_t n = read(fds[0], number, sizeof(number) - 1);
        close(fds[0]);
        ASSERT_GT(n, 0) << "Xvfb did not start";
        std::string display = ":" + std::string(number, strcspn(number, "\n"));
        // the server may name its display a moment before it takes clients;
        // the probe stays connected, as an X server resets when its last
        // client leaves and refuses clients meanwhile
        probe = nullptr;
        for (int i = 0; i < 400 && !(probe = XOpenDisplay(display.c_str())); i++)
            usleep(50 * 1000);
        ASSERT_NE(probe, nullptr) << "Xvfb on " << display << " takes no clients";
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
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
