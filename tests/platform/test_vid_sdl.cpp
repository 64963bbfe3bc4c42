// The SDL video context and input driver on the dummy video driver: the mode
// table, the frame buffer it hands out, SDL events turned into engine events
// through the import table, device modes, and the GL driver path rule.
#include "platform/vid_local.h"
#include "qcommon/vid_api.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

using nvtest::Capture;
using nvtest::EngineTest;

namespace {

// One call of the engine's key callback, kept in order of arrival so that tests can check presses
// and releases by position.
struct keyevent_s {
    int  key;
    bool down;
};
// The import table takes plain function pointers, so the callbacks cannot reach the fixture and
// write to these globals instead. They outlive a test and are emptied in SetUp.
std::vector<keyevent_s>            keys;
std::vector<std::pair<int, int>>   motions;
std::vector<std::pair<int, float>> axes;
std::vector<int>                   activations;

// The engine's boolean is an integer; the comparison turns any non-zero value into true.
void RecordKey(int key, qboolean down, unsigned) { keys.push_back({key, down != 0}); }
// Only the relative movement is kept; the other arguments are dropped.
void RecordMotion(int dx, int dy, int, int, int, int, int, int, unsigned) { motions.push_back({dx, dy}); }
void RecordAxis(int axis, float value, unsigned) { axes.push_back({axis, value}); }
void RecordActivation(qboolean active) { activations.push_back(active); }

// Puts the driver between a running engine and the recording callbacks. A test pushes SDL events
// into the queue, GetInput drains it and calls the imports, and the vectors then show what the
// engine would have received. Nothing is recorded before GetInput runs.
class VidSdlTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The engine has to run before the table is handed over, since printing and cvars go to
        // its real functions.
        StartEngine();
        keys.clear();
        motions.clear();
        axes.clear();
        activations.clear();
        // Entries not set below stay null. The table is a local, while callbacks arrive long after
        // SetUp has returned, so the tests depend on the driver keeping a copy.
        vid_import_s vi{};
        vi.Com_Printf = Com_Printf;
        vi.Cvar_Get = Cvar_Get;
        vi.Key_Event = RecordKey;
        vi.Motion_Event = RecordMotion;
        vi.JoyAxis_Event = RecordAxis;
        vi.IN_Activate = RecordActivation;
        vex = GetVidAPI(&vi);
    }
    void TearDown() override
    {
        // The context goes before the engine, because the driver still holds the engine's print
        // and cvar functions. Tests that never called Open have nothing to shut down here.
        if (opened)
            vex->ShutdownContext();
        EngineTest::TearDown();
    }
    void Open()
    {
        // Tests of the Alt+Enter key compare against this 0 to see whether the mode was toggled.
        Cvar_Set("vid_fullscreen", "0");
        // The size given here counts, not the mode number: mode 2 is 512 by 384 in the table, yet
        // the frame buffer comes out as 640 by 480. A failed assert leaves only this function,
        // with opened still false.
        ASSERT_EQ(vex->InitContext(2, 640, 480, 0, 60), 1);
        opened = true;
    }
    // SDL copies the event into its queue, so the caller may change its own copy and push it
    // again.
    static void Push(SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 0); }
    static void PushKey(SDLKey sym, bool down, int mod = KMOD_NONE)
    {
        // Zeroed first, so fields that are not set here, such as the scan code, have a known
        // value.
        SDL_Event ev{};
        ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.keysym.sym = sym;
        ev.key.keysym.mod = static_cast<SDLMod>(mod);
        Push(ev);
    }

    vid_export_s *vex = nullptr;
    bool          opened = false;
};

}  // namespace

TEST_F(VidSdlTest, TheModeTableGivesNineModesAtSixtyHertz)
{
    struct case_s {
        int mode, ok, width, height;
    };
    // The last two rows are the numbers just outside the table on either side. Their -1 sizes are
    // the values the variables start with.
    const case_s cases[] = {{0, 1, 320, 240},   {1, 1, 400, 300}, {2, 1, 512, 384},  {3, 1, 640, 480},
                            {4, 1, 800, 600},   {5, 1, 960, 720}, {6, 1, 1024, 768}, {7, 1, 1280, 1024},
                            {8, 1, 1600, 1200}, {9, 0, -1, -1},   {-1, 0, -1, -1}};
    for (const case_s &c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        int w = -1, h = -1, depth = -1, refresh = -1;
        EXPECT_EQ(vex->GetContext(c.mode, &w, &h, &depth, &refresh), c.ok);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        // Depth and refresh rate have a defined answer only for a mode that exists.
        if (c.ok) {
            EXPECT_EQ(depth, 0);
            EXPECT_EQ(refresh, 60);
        }
    }
    // Without an import table no interface is handed out.
    EXPECT_EQ(GetVidAPI(nullptr), nullptr);
}

TEST_F(VidSdlTest, TheContextHandsOutASixteenBitFrameBufferWithItsMasks)
{
    Open();
    int      w, h, pitch, bytes, bits;
    void    *pixels;
    unsigned r, g, b;
    ASSERT_EQ(vex->GetLFB(&w, &h, &pixels, &pitch, &bytes, &bits, &r, &g, &b), 1);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(bytes, 2);
    // A row needs at least 640 * 2 = 1280 bytes. SDL may pad it, so drawing code has to step by
    // the pitch and not by the width.
    EXPECT_GE(pitch, 1280);
    // Six bits of green in the middle of the pixel. This mask is the same whether red or blue
    // comes first, which is why only green is compared.
    EXPECT_EQ(g, 0x7E0u);
    // The buffer is SDL's own surface memory and not a copy of it.
    EXPECT_EQ(pixels, vex->GetSDLSurface()->pixels);
    vex->SwapBuffers();
}

TEST_F(VidSdlTest, MinimisingAndRestoringTheWindowReachTheEngineButFocusChangesDoNot)
{
    Open();
    // The state is a set of bits naming what changed, and gain says whether it was gained or lost.
    auto push = [](int state, int gain) {
        SDL_Event ev{};
        ev.type = SDL_ACTIVEEVENT;
        ev.active.state = static_cast<Uint8>(state);
        ev.active.gain = static_cast<Uint8>(gain);
        Push(ev);
    };
    push(SDL_APPACTIVE, 0);
    push(SDL_APPINPUTFOCUS, 1);
    // Two bits at once: the event must count because the active bit is among them, so the driver
    // has to test the bit and not compare the whole value. The plain focus event before it adds
    // nothing, leaving 0 and then 1.
    push(SDL_APPMOUSEFOCUS | SDL_APPACTIVE, 1);
    vex->GetInput();
    EXPECT_EQ(activations, (std::vector<int>{0, 1}));
}

TEST_F(VidSdlTest, KeysAreTranslatedByTheTable)
{
    struct case_s {
        int sdl, key;
    };
    // Keypad keys get numbers of their own, except that the keypad's star becomes the plain
    // character 42. Ordinary characters keep their code, and SDLK_WORLD_1 keeps its low byte.
    const case_s cases[] = {
        {SDLK_BACKSPACE, 127}, {SDLK_DELETE, 148},     {SDLK_KP0, 170},
        {SDLK_KP7, 160},       {SDLK_KP_MULTIPLY, 42}, {SDLK_KP_ENTER, 169},
        {SDLK_UP, 128},        {SDLK_LEFT, 130},       {SDLK_PAGEUP, 150},
        {SDLK_F1, 135},        {SDLK_F12, 146},        {SDLK_RSHIFT, 134},
        {SDLK_LCTRL, 133},     {SDLK_LMETA, 132},      {SDLK_PAUSE, 255},
        {SDLK_a, 'a'},         {SDLK_SPACE, ' '},      {SDLK_WORLD_1, SDLK_WORLD_1 & 0xFF},
    };
    for (const case_s &c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(static_cast<SDLKey>(c.sdl)));
        EXPECT_EQ(Vid_TranslateKey(c.sdl), c.key);
    }
}

TEST_F(VidSdlTest, KeyEventsArriveAsKeyEventsAndAltEnterIsAPlainKeyWhileAlwaysGrabbing)
{
    Open();
    PushKey(SDLK_F1, true);
    PushKey(SDLK_F1, false);
    PushKey(SDLK_RETURN, true, KMOD_LALT);
    PushKey(SDLK_g, true, KMOD_LCTRL);
    vex->GetInput();
    // An assert, since the lines below index the vector.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].key, 135);
    EXPECT_TRUE(keys[0].down);
    EXPECT_FALSE(keys[1].down);
    // Return arrives as carriage return, 13, with no trace of the Alt key, and Ctrl+G arrives as a
    // plain 'g'.
    EXPECT_EQ(keys[2].key, 13);
    EXPECT_EQ(keys[3].key, 'g');
    EXPECT_EQ(Cvar_VariableValue("vid_fullscreen"), 0);
}

TEST_F(VidSdlTest, WithoutAlwaysGrabAltEnterAndCtrlGToggleInsteadOfPressing)
{
    // The cvar carries CVAR_NOSET, so it is written together with its flags, and before the
    // context opens.
    Cvar_FullSet("always_grab", "0", CVAR_ARCHIVE | CVAR_NOSET);
    Open();
    // Ctrl+G switches between grabbing and not, so starting from "grab" it must end at "none".
    Cvar_Set("in_mouse", "grab");
    PushKey(SDLK_RETURN, true, KMOD_LALT);
    PushKey(SDLK_g, true, KMOD_LCTRL);
    vex->GetInput();
    // A shortcut that was acted on must not reach the engine as a key press too.
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(Cvar_VariableValue("vid_fullscreen"), 1);
    EXPECT_STREQ(Cvar_VariableString("in_mouse"), "none");
    EXPECT_FALSE(Vid_MouseIsGrabbed());
}

TEST_F(VidSdlTest, MouseMotionAndButtonsAreReportedOnlyWhileGrabbed)
{
    Open();
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 5;
    motion.motion.yrel = -3;
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = 3;

    ASSERT_EQ(vex->SetDevice("mouse", "none"), 1);
    Push(motion);
    Push(button);
    // This call also empties the queue. Events left in it would turn up in the grabbed round below
    // and make two of each instead of one.
    vex->GetInput();
    EXPECT_TRUE(motions.empty());
    EXPECT_TRUE(keys.empty());

    ASSERT_EQ(vex->SetDevice("mouse", "grab"), 1);
    EXPECT_TRUE(Vid_MouseIsGrabbed());
    Push(motion);
    Push(button);
    vex->GetInput();
    ASSERT_EQ(motions.size(), 1u);
    EXPECT_EQ(motions[0], std::make_pair(5, -3));
    ASSERT_EQ(keys.size(), 1u);
    // The numbering differs: SDL counts the right button as 3, the engine as its second.
    EXPECT_EQ(keys[0].key, 201) << "SDL's right button is Mouse2";
}

TEST_F(VidSdlTest, JoystickButtonsHatsAndAxesBecomeEngineEvents)
{
    Open();
    SDL_Event ev{};
    ev.type = SDL_JOYBUTTONDOWN;
    // Button numbers do not map to one unbroken run of keys: 2 gives 205 and 12 gives 229, so ten
    // buttons further on is 24 keys further on.
    ev.jbutton.button = 12;
    Push(ev);
    ev.jbutton.button = 2;
    Push(ev);
    SDL_Event hat{};
    hat.type = SDL_JOYHATMOTION;
    // A hat reports all its directions in one value. The driver turns it into four key events, the
    // two held directions pressed and the other two released, which with the two buttons makes
    // six.
    hat.jhat.value = SDL_HAT_UP | SDL_HAT_RIGHT;
    Push(hat);
    SDL_Event axis{};
    axis.type = SDL_JOYAXISMOTION;
    axis.jaxis.axis = 1;
    // The axis is scaled by 32768: -16384 / 32768 = -0.5.
    axis.jaxis.value = -16384;
    Push(axis);
    vex->GetInput();
    ASSERT_EQ(keys.size(), 6u);
    EXPECT_EQ(keys[0].key, 229) << "button 12 is Aux13";
    EXPECT_EQ(keys[1].key, 205);
    const keyevent_s hats[] = {{213, true}, {214, true}, {215, false}, {216, false}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(keys[2 + i].key, hats[i].key);
        EXPECT_EQ(keys[2 + i].down, hats[i].down);
    }
    ASSERT_EQ(axes.size(), 1u);
    EXPECT_EQ(axes[0].first, 1);
    EXPECT_FLOAT_EQ(axes[0].second, -0.5f);
}

TEST_F(VidSdlTest, DeviceModesAnswerAsTabled)
{
    struct case_s {
        const char *device, *mode;
        int         ok;
        const char *says;
    };
    // Mode "none" is accepted for a device the driver does not know, as there is nothing to turn
    // off, while "on" for it is refused. A bad mouse mode prints two lines, and both must appear
    // in this order.
    const case_s cases[] = {
        {"mouse", "grab", 1, "Setting mode grab for device mouse\n"},
        {"mouse", "none", 1, "Setting mode none for device mouse\n"},
        {"mouse", "wiggle", 0, "Ignoring invalid mode wiggle for device mouse\nMouse mode wiggle failed\n"},
        {"keyboard", "repeat", 1, ""},
        {"keyboard", "norepeat", 1, ""},
        {"keyboard", "sticky", 0, "Keyboard mode sticky\n"},
        {"joystick", "none", 1, ""},
        {"tablet", "none", 1, ""},
        {"tablet", "on", 0, "Ignoring mode on requested for invalid device tablet\n"},
    };
    Open();
    for (const case_s &c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + c.mode);
        // A new capture per row, so that the text compared belongs to this call alone.
        Capture cap;
        EXPECT_EQ(vex->SetDevice(c.device, c.mode), c.ok);
        EXPECT_EQ(cap.Text(), c.says);
    }
}

TEST_F(VidSdlTest, NoJoystickIsHandledQuietly)
{
    Open();
    Capture cap;
    EXPECT_EQ(vex->SetDevice("joystick", "on"), 1);
    std::string text = cap.Text();
    // The machine running the test may have a joystick, so the message is expected only when SDL
    // counts none. The call succeeds either way.
    if (SDL_NumJoysticks() == 0) {
        EXPECT_NE(text.find("No joysticks available\n"), std::string::npos) << text;
    }
}

TEST_F(VidSdlTest, GLDriverPathsMustStayInTheDataFolder)
{
    struct case_s {
        const char *name;
        bool        ok;
    };
    // A path may go into subfolders but not out: an absolute path, a leading ".." and one that
    // climbs out after going down, as "a/../../b.so" does, are refused, and so is an empty name.
    const case_s cases[] = {
        {"libGL.so", true},     {"mesa/libGL.so.1", true}, {"/usr/lib/libGL.so", false},
        {"../libGL.so", false}, {"a/../../b.so", false},   {"", false},
    };
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.name);
        char path[MAX_OSPATH] = "";
        EXPECT_EQ(Vid_GLDriverPath(c.name, path, sizeof(path)), c.ok);
        if (c.ok) {
            EXPECT_EQ(std::string(path), data.string() + "/gl_drivers/" + c.name);
        }
    }
    // "/gl_drivers/libGL.so" alone is 20 characters, so it cannot fit whatever the data folder is.
    char small[16];
    EXPECT_FALSE(Vid_GLDriverPath("libGL.so", small, sizeof(small))) << "a path that does not fit is refused";
}

TEST_F(VidSdlTest, NoDisplayIsToldApartFromARefusedMode)
{
    // SDL cannot start a video driver of this name, so the failure comes before any mode is tried.
    // The variable is process-wide and goes back to the dummy driver at the end.
    setenv("SDL_VIDEODRIVER", "nosuchdriver", 1);
    EXPECT_EQ(vex->InitContext(2, 640, 480, 0, 60), 0);
    EXPECT_TRUE(Vid_NoDisplay());
    setenv("SDL_VIDEODRIVER", "dummy", 1);
}

namespace {

// The number of calls still to be failed, shared by both functions below; each failure uses one
// up.
int        failures_left;
int        init_calls, mode_calls;
// A copy of the driver's call table from before any test changes it, used both to pass calls on
// and to put the table back.
const auto real_calls = vid_sdl_calls;

int InitFailingOnce()
{
    // Failed calls count too, so the total shows how often the driver really tried.
    init_calls++;
    if (failures_left > 0) {
        failures_left--;
        // The driver quotes SDL's error text in its message, so a failure has to leave one, as SDL
        // itself would.
        SDL_SetError("the display is busy");
        return -1;
    }
    return real_calls.InitVideo();
}

SDL_Surface *ModeFailingOnce(int w, int h, int bpp, Uint32 flags)
{
    mode_calls++;
    if (failures_left > 0) {
        failures_left--;
        SDL_SetError("the mode is busy");
        // Null is how SDL reports a refused mode, as -1 is for the display.
        return nullptr;
    }
    return real_calls.SetVideoMode(w, h, bpp, flags);
}

}  // namespace

TEST_F(VidSdlTest, AStartUpOrModeChangeThatFailsAtFirstOpensTheWindowOnALaterTry)
{
    // The try number in the message is the failures plus one: two failures use up tries 1 and 2,
    // and the third of 4 succeeds. A count of 100 is more than the driver will try, so that case
    // never opens.
    const struct {
        const char     *what;
        vid_sdl_calls_s calls;
        int             failures;
        bool            opens;
        const char     *said;
    } cases[] = {
        {"the display fails once",
         {InitFailingOnce, real_calls.SetVideoMode},
         1,
         true,
         "Could open the display on try 2 of 4\n"},
        {"the mode fails twice",
         {real_calls.InitVideo, ModeFailingOnce},
         2,
         true,
         "Could set the video mode on try 3 of 4\n"},
        {"the display never opens",
         {InitFailingOnce, real_calls.SetVideoMode},
         100,
         false,
         "No display could be opened (the display is busy)\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        vid_sdl_calls = c.calls;
        failures_left = c.failures;
        // Counted anew per case; only calls that pass through the replaced functions are seen.
        init_calls = mode_calls = 0;
        Capture cap;
        Cvar_Set("vid_fullscreen", "0");
        int         opened_now = vex->InitContext(2, 640, 480, 0, 60);
        std::string said = cap.Text();
        // Put back before the checks, so that a failing one cannot leave the replaced functions in
        // the table.
        vid_sdl_calls = real_calls;
        EXPECT_EQ(opened_now, c.opens ? 1 : 0);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // The retries have to end: at most VID_TRIES for the display and as many for the mode.
        EXPECT_LE(init_calls + mode_calls, 2 * VID_TRIES);
        if (c.opens) {
            EXPECT_NE(SDL_GetVideoSurface(), nullptr);
            EXPECT_NE(said.find("trying again"), std::string::npos) << said;
        } else {
            EXPECT_TRUE(Vid_NoDisplay());
        }
        // The context was opened without Open, so TearDown will not close it. Each case has to
        // start from a closed one, also after a failed start.
        vex->ShutdownContext();
    }
}
