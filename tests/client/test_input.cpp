// Input buttons, the movement command and the input glue: button fractions
// and edges on a clock the test sets, mouse and joystick scaling, and
// commands built from synthetic key and mouse events arriving intact at the
// project's server in the same process.
#include "client_fixture.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace {

// Runs commands without a map or server. SetUp makes one command at time 1000, so the first frame
// of a test is measured from there and not from whatever the clock held before.
class InputTest : public nvtest::ClientTest {
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        Start();
        Tick(1000);
    }

    // One command at the given input clock.
    usercmd_s Tick(unsigned time)
    {
        // The frame's length is the distance from the previous call: Tick(1100) after Tick(1000)
        // is a frame of 100 ms.
        sys_frame_time = time;
        return CL_CreateCmd();
    }

    void Command(const std::string &text)
    {
        // The text runs at once, so a press or release is already recorded when the next Tick
        // builds its command.
        Cbuf_AddText((text + "\n").c_str());
        Cbuf_Execute();
    }
};

}  // namespace

TEST_F(InputTest, ButtonsGiveTheFractionOfTheFrameTheyWereDown)
{
    // A button command carries the key number and the time of the event in milliseconds, as a key
    // binding would send them. Each step starts from the buttons the one before left behind, so
    // the order matters.
    struct step_s {
        const char *what;
        const char *command;  // run before the frame, or none
        unsigned    frame_time;
        // A whole frame of walking is 64, scaled by the share of the frame the button was down.
        // Released at 1230 in the frame from 1200 to 1300, it gives 64 * 0.30 = 19.2, cut to 19.
        // In the last step forward gives 64 and back, down for half the frame, takes off 32.
        int         forward;
    } steps[] = {
        {"pressed at the start of a frame", "+forward 128 1000", 1100, 64},
        {"held through the next frame", nullptr, 1200, 64},
        {"released 30 ms into a frame", "-forward 128 1230", 1300, 19},
        {"nothing held", nullptr, 1400, 0},
        {"pressed and released inside one frame", "+forward 128 1420;-forward 128 1470", 1500, 32},
        {"a second key on the same button", "+forward 128 1500;+forward 129 1550", 1600, 64},
        {"the first key up, the second holds", "-forward 128 1610", 1700, 64},
        {"a second command inside the same tick, still held", nullptr, 1700, 64},
        {"typed without keys: up at once", "-forward", 1800, 0},
        {"back against forward", "+forward 128 1800;+back 130 1850", 1900, 32},
    };
    // Two steps share the time 1700, so the second frame has no length and its fraction cannot
    // come from a division; a held button then counts in full.
    for (const step_s &s : steps) {
        SCOPED_TRACE(s.what);
        if (s.command)
            Command(s.command);
        EXPECT_EQ(Tick(s.frame_time).forward_move, s.forward);
    }
}

TEST_F(InputTest, AThirdKeyOnAButtonIsRefused)
{
    nvtest::Capture cap;
    // A button remembers two keys at a time. Keys 10 and 11 take both places, so 12 is turned away
    // with a message.
    Command("+attack 10 1000;+attack 11 1000;+attack 12 1000");
    EXPECT_NE(cap.Text().find("three keys down for a button"), std::string::npos);
    Command("-attack 12 1010");  // finds no slot: nothing changes
    // Bit 1 means the button is down. Keys 10 and 11 still hold it, so the release of a key that
    // was never stored must not lift it.
    EXPECT_EQ(in_attack.state & 1, 1);
}

TEST_F(InputTest, ButtonBitsFollowPressesAndHolds)
{
    // Attack stays set for as long as it is held, while defend shows only in the frame of its
    // press. The speed key reverses cl_run when walking forward, but backwards cl_run alone does
    // not run. With cl_doautoaim on, holding the auto-aim key clears the bit after the frame of
    // the press, and the release brings it back. Variables and held keys carry over from step to
    // step.
    struct step_s {
        const char *what;
        const char *setup;  // variables and commands before the frame
        int         mask;   // the bits looked at
        int         bits;
    } steps[] = {
        {"attack pressed", "+attack 1 1000;+defend 2 1000", 0x3, 0x3},
        {"attack held, defend held", nullptr, 0x3, 0x1},
        {"both released", "-attack 1 1100;-defend 2 1100", 0x3, 0x0},
        {"walking forward with cl_run on runs", "set cl_run 1;+forward 3 1200", 0x10, 0x10},
        {"the speed key then walks", "+speed 4 1200", 0x10, 0x0},
        {"backwards with cl_run on walks", "-speed 4 1300;-forward 3 1300;+back 5 1300", 0x10, 0x0},
        {"backwards with the speed key runs", "+speed 4 1400", 0x10, 0x10},
        {"auto-aim pressed with cl_doautoaim on", "-speed 4 1500;-back 5 1500;set cl_doautoaim 1;+autoaim 6 1500", 0x20,
         0x20},
        {"auto-aim held", nullptr, 0x20, 0x0},
        {"auto-aim released", "-autoaim 6 1700", 0x20, 0x20},
        {"creep, look-around, inventory", "+creep 7 1800;+lookaround 8 1800;+inventory 9 1800", 0x148, 0x148},
    };
    unsigned time = 1000;
    for (const step_s &s : steps) {
        SCOPED_TRACE(s.what);
        if (s.setup)
            Command(s.setup);
        // From the third step on, the key times in the table lie before the frame begins. That
        // does no harm here, as only button bits are compared and not fractions of movement.
        time += 100;
        EXPECT_EQ(Tick(time).buttons & s.mask, s.bits);
    }
}

TEST_F(InputTest, MouseAndJoystickTurnAndMove)
{
    // The fraction is dropped, so 3.9 works as 3: moving 10 to the side turns 10 * 3 * 0.022 =
    // 0.66 degrees, with yaw falling. The full 3.9 would give 0.858.
    Cvar_Set("mouse_sensitivity_x", "3.9");
    Cvar_Set("m_yaw", "0.022");
    float yaw = cl.viewangles[YAW];
    Motion_Event(10, 0, 0, 0, 0, 0, 0, 0, 0);
    Tick(1100);
    EXPECT_NEAR(cl.viewangles[YAW] - yaw, -0.66f, 1e-4f) << "the sensitivity counts as 3";

    // The threshold itself still counts as rest. Beyond it the stick gives the full 64, not a
    // share of its value, and a positive value on axis 1 means backwards.
    struct axis_s {
        const char *what;
        int         axis;
        float       value;
        const char *speed;  // "+speed" held or not
        int         forward;
    } axes[] = {
        {"at the threshold", 1, 0.15f, nullptr, 0},
        {"past it", 1, 0.16f, nullptr, -64},
        {"past it, running", 1, 0.16f, "+speed 4 1000", -128},
        {"an axis the driver may not name", 6, 1.0f, nullptr, 0},
    };
    unsigned time = 1200;
    for (const axis_s &a : axes) {
        SCOPED_TRACE(a.what);
        // An axis keeps its last value, so all of them, the unknown axis 6 included, go back to
        // rest before the next case.
        for (int i = 0; i < 7; i++)
            JoyAxis_Event(i, 0, 0);
        // Without a key number "-speed" lets the button go whatever holds it, so it also works
        // when speed was never pressed.
        Command(a.speed ? a.speed : "-speed");
        JoyAxis_Event(a.axis, a.value, 0);
        EXPECT_EQ(Tick(time += 100).forward_move, a.forward);
    }
}

TEST_F(InputTest, QuickTurnSpreadsItsTurnOverHalfASecond)
{
    cl.frame.playerstate.mirror_29 = 360;  // degrees a second
    input_pm_flags = 0x01;                 // standing
    // Tick moves only the input clock, while the turn is measured in cls.frametime. Half a second
    // is three whole frames of 0.15 s, 54 degrees each, and 0.05 s of a fourth, 18 degrees: 180 in
    // all.
    cls.frametime = 0.15f;
    Command("+quickturn 5 1000");
    float    start = cl.viewangles[YAW];
    unsigned time = 1000;
    Tick(time += 150);
    // The key is up after the first frame, yet the turn has to run to its end.
    Command("-quickturn 5 1150");
    // With the frame before, this makes 0.9 s, so a turn that did not stop after its half second
    // would overshoot.
    for (int i = 0; i < 5; i++)
        Tick(time += 150);
    EXPECT_NEAR(cl.viewangles[YAW] - start, 180, 1e-3f) << "the rate for half a second, the last frame a part";
    EXPECT_EQ(input_quickturnDurn, 0);
    // This is a global, so it is put back for the tests that follow.
    input_pm_flags = 0;
}

TEST_F(InputTest, TheMouseModeIsGrabOrNone)
{
    struct case_s {
        const char *value, *after;
    } cases[] = {{"off", "grab"}, {"none", "none"}, {"grab", "grab"}};
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.value);
        Cvar_Set("in_mouse", c.value);
        // IN_Init writes the mode it settles on back to the variable: "off" is no mode and becomes
        // "grab", while the two real modes stay.
        IN_Init();
        EXPECT_STREQ(Cvar_VariableString("in_mouse"), c.after);
    }
}

namespace {

// Compares member by member, so padding in the struct plays no part. The arrays must match byte
// for byte, with no tolerance, since the command should arrive unaltered.
bool SameCommand(const usercmd_s &a, const usercmd_s &b)
{
    return a.msec == b.msec && a.buttons == b.buttons && a.forward_move == b.forward_move &&
           a.side_move == b.side_move && a.up_move == b.up_move && a.light_level == b.light_level &&
           !memcmp(a.angles, b.angles, sizeof(a.angles)) && !memcmp(a.aim_angles, b.aim_angles, sizeof(a.aim_angles)) &&
           !memcmp(a.camera_origin, b.camera_origin, sizeof(a.camera_origin)) &&
           !memcmp(a.camera_angles, b.camera_angles, sizeof(a.camera_angles));
}

// Used only for failure messages and shows a selection: a difference in light level, camera or
// pitch fails the comparison without appearing in this text.
std::string Describe(const usercmd_s &c)
{
    return "msec " + std::to_string(c.msec) + " buttons " + std::to_string(c.buttons) + " moves " +
           std::to_string(c.forward_move) + "/" + std::to_string(c.side_move) + "/" + std::to_string(c.up_move) +
           " yaw " + std::to_string(c.angles[YAW]) + " aim yaw " + std::to_string(c.aim_angles[YAW]);
}

}  // namespace

using nvtest::ClientTest;
using ClientInput = nvtest::ClientTest;

TEST_F(ClientInput, KeyAndMouseEventsBecomeTheCommandsTheServerReceives)
{
    Start();
    Run("map tworooms\nbind UPARROW +forward\nbind CTRL +attack\n");
    ASSERT_TRUE(FramesUntil([] { return cls.state == ca_active; }));
    Frames(2);

    Key_Event(K_UPARROW, true, sys_frame_time);
    Key_Event(K_CTRL, true, sys_frame_time);
    int compared = 0;
    for (int i = 0; i < 20; i++) {
        SCOPED_TRACE("frame " + std::to_string(i));
        // The moves alternate between -3 and 7, so each pair adds 4 and the view ends up turned
        // instead of swinging back to where it began.
        Motion_Event(i % 2 ? 7 : -3, 0, 0, 0, 0, 0, 0, 0, 0);
        if (i == 10)
            Key_Event(K_CTRL, false, sys_frame_time);
        // the input clock is the real one: let it move, so that a held key
        // counts for the whole frame
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Frames(1);
        // The server has read the command of the frame before this one.
        const usercmd_s &sent = cl.cmds[(cls.netchan.out_sequence - 2) & (CMD_BACKUP - 1)];
        const usercmd_s &got = svs.clients[0].last_cmd;
        if (i < 2)
            continue;  // the key's command runs in the next frame's buffer
        EXPECT_TRUE(SameCommand(sent, got)) << "client: " << Describe(sent) << "\nserver: " << Describe(got);
        EXPECT_EQ(got.forward_move, 64) << "+forward held";
        // The release is put in at i = 10 and reaches the compared command one frame later, so
        // frames 2 to 10 expect the bit and 11 to 19 do not.
        EXPECT_EQ(got.buttons & 1, i < 11 ? 1 : 0) << "+attack until released";
        compared++;
    }
    // Twenty frames less the two skipped; it keeps the test from passing without having compared
    // anything.
    EXPECT_EQ(compared, 18);
    EXPECT_NE(cl.viewangles[YAW], 0) << "the mouse turned the view";
}

// Spells leave the player's hand beside the aim; the demo's configuration
// turns auto target on so that they find the creature the crosshair is on.
TEST_F(ClientInput, TheDemoConfigurationSendsAutoTargetInEveryMove)
{
    Start();
    Run("map tworooms\n");
    ASSERT_TRUE(FramesUntil([] { return cls.state == ca_active; }));
    // The server's last command trails the client by a frame, so a few frames pass before it is
    // looked at.
    Frames(3);
    EXPECT_EQ(Cvar_VariableValue("cl_doautoaim"), 1.0f);
    // No auto-aim key is touched in this test, so the bit can come only from the variable.
    EXPECT_NE(svs.clients[0].last_cmd.buttons & BUTTON_AUTOAIM, 0);
}
