// The engine side of keyboard, mouse and joystick: device modes set through
// the video context's driver, mouse motion and joystick axes summed between
// frames and turned into the command's turning and moves. What the driver
// reports is bounded here: axes outside the six are dropped.
#include "cl_local.h"

#include <cmath>
#include <cstring>

// Collects mouse and joystick reports between frames and turns them into moves in a usercmd_s and
// turns in cl.delta_angles. Motion_Event adds up mouse motion, JoyAxis_Event keeps the latest
// position of an axis, and IN_Move uses both when a command is built. IN_Init has to come first:
// it fills the cvar pointers the rest reads, and a null in_mouse marks the module as not started.
// Device modes go to the driver through IN_SetDevice, with IN_Frame switching key repeat and
// applying joystick changes.
in_driver_s in_driver;
// Taken after the events have been pumped, so it is never older than the events handled in that
// call.
unsigned    sys_frame_time;

namespace {

constexpr int   JOY_AXES = 6;
constexpr float FULL_JOY_MOVE = 64;
// These are the numbers a player puts into the joy_advaxis cvars, so their order is fixed: the
// defaults 4 and 1 make the x axis turn and the y axis move forward.
enum { AXIS_NONE, AXIS_FORWARD, AXIS_LOOK, AXIS_SIDE, AXIS_TURN, AXIS_UP };

// Everything in here is reset by IN_Init, except app_active.
struct input_glue_s {
    int   mouse_x, mouse_y;
    int   mouse_extra[6];  // further totals a driver may report; unused
    // The raw motion of the last filtered move, before averaging.
    float old_mouse_x, old_mouse_y;
    // Positions, not sums: a value stays in force each frame until the axis reports a new one.
    float joy_axes[JOY_AXES];
    int   joy_map[JOY_AXES];
    bool  mlooking;
    bool  app_active = true;  // until the window says it was minimised
    int   repeat;             // -1 unknown, 0 norepeat, 1 repeat
} in;

cvar_s *in_mouse, *in_joystick, *m_filter, *freelook, *lookstrafe, *sensitivity_x, *sensitivity_y, *m_pitch, *m_yaw,
    *m_forward, *m_side, *joy_advanced, *joy_forwardthreshold, *joy_sidethreshold, *joy_upthreshold,
    *joy_pitchthreshold, *joy_yawthreshold, *joy_pitchsensitivity, *joy_yawsensitivity, *joy_up_reverse,
    *joy_forward_reverse, *joy_side_reverse, *cl_run, *cl_yawspeed, *cl_pitchspeed, *lookspring;
cvar_s *joy_advaxis[JOY_AXES];

struct invar_s {
    // Null where the cvar only has to exist and this code never reads it.
    cvar_s    **var;
    const char *name;
    const char *value;
    int         flags;
};

const invar_s in_vars[] = {
    {&in_mouse, "in_mouse", "grab", CVAR_ARCHIVE},
    {&in_joystick, "in_joystick", "none", CVAR_ARCHIVE},
    {&m_filter, "m_filter", "0", 0},
    {&freelook, "freelook", "0", 0},
    {&lookstrafe, "lookstrafe", "0", 0},
    {&sensitivity_x, "mouse_sensitivity_x", "3", CVAR_ARCHIVE},
    {&sensitivity_y, "mouse_sensitivity_y", "3", CVAR_ARCHIVE},
    {&m_pitch, "m_pitch", "0.022", 0},
    {&m_yaw, "m_yaw", "0.022", 0},
    {&m_forward, "m_forward", "1", 0},
    {&m_side, "m_side", "0.8", 0},
    {nullptr, "v_centermove", "0.15", 0},
    {nullptr, "v_centerspeed", "500", 0},
    {&joy_advanced, "joy_advanced", "0", CVAR_ARCHIVE},
    {&joy_advaxis[0], "joy_advaxisx", "4", CVAR_ARCHIVE},
    {&joy_advaxis[1], "joy_advaxisy", "1", CVAR_ARCHIVE},
    {&joy_advaxis[2], "joy_advaxisz", "0", CVAR_ARCHIVE},
    {&joy_advaxis[3], "joy_advaxisr", "0", CVAR_ARCHIVE},
    {&joy_advaxis[4], "joy_advaxisu", "0", CVAR_ARCHIVE},
    {&joy_advaxis[5], "joy_advaxisv", "0", CVAR_ARCHIVE},
    {&joy_forwardthreshold, "joy_forwardthreshold", "0.15", CVAR_ARCHIVE},
    {&joy_sidethreshold, "joy_sidethreshold", "0.15", CVAR_ARCHIVE},
    {&joy_upthreshold, "joy_upthreshold", "0.15", CVAR_ARCHIVE},
    {&joy_pitchthreshold, "joy_pitchthreshold", "0.15", CVAR_ARCHIVE},
    {&joy_yawthreshold, "joy_yawthreshold", "0.15", CVAR_ARCHIVE},
    {&joy_pitchsensitivity, "joy_pitchsensitivity", "1", CVAR_ARCHIVE},
    {&joy_yawsensitivity, "joy_yawsensitivity", "-1", CVAR_ARCHIVE},
    {&joy_up_reverse, "joy_up_reverse", "0", CVAR_ARCHIVE},
    {&joy_forward_reverse, "joy_forward_reverse", "0", CVAR_ARCHIVE},
    {&joy_side_reverse, "joy_side_reverse", "0", CVAR_ARCHIVE},
    {&cl_run, "cl_run", "0", CVAR_ARCHIVE},
    {&cl_yawspeed, "cl_yawspeed", "70", 0},
    {&cl_pitchspeed, "cl_pitchspeed", "150", 0},
    {&lookspring, "lookspring", "0", CVAR_ARCHIVE},
};

// Mouse look counts only while its key is held; freelook alone does not turn side motion into
// strafing.
bool Strafing() { return (in_strafe.state & 1) || (lookstrafe->value && in.mlooking); }

// Cuts the sum toward zero: 10 - 2.7 gives 7. A sum that is not finite leaves v as it was. The
// fmod keeps the value within int, as converting a larger float would be undefined, and the step
// to short then wraps: 32767 + 1 becomes -32768.
short AddTo(short v, float amount)
{
    float sum = std::trunc(static_cast<float>(v) + amount);
    if (!std::isfinite(sum))
        return v;
    return static_cast<short>(static_cast<int>(std::fmod(sum, 65536.0f)));
}

void ForceCenterView_f() { cl.aimangles[PITCH] = 0; }
void MLookDown_f() { in.mlooking = true; }
void MLookUp_f()
{
    in.mlooking = false;
    // With freelook the mouse goes on steering the pitch after the key is up, so the view springs
    // back only without it.
    if (!freelook->value && lookspring->value)
        ForceCenterView_f();
}

// Called every frame, so the driver is told only about a change.
void SetRepeat(int repeat)
{
    if (in.repeat == repeat)
        return;
    in.repeat = repeat;
    IN_SetDevice("keyboard", repeat ? "repeat" : "norepeat");
}

int IN_SetMouse()
{
    // the mouse is grabbed or left alone; nothing in between
    if (strcmp(in_mouse->string, "none") && strcmp(in_mouse->string, "grab"))
        Cvar_Set("in_mouse", "grab");
    // Cleared after the Cvar_Set above, so that the forced value does not count as a new change.
    in_mouse->modified = false;
    return IN_SetDevice("mouse", in_mouse->string);
}

int IN_SetJoystick()
{
    in_joystick->modified = false;
    return IN_SetDevice("joystick", in_joystick->string);
}

void IN_MouseMove(usercmd_s *cmd)
{
    // Without motion the filter's history is left alone too, so the next movement is averaged with
    // the last one that was not zero.
    if (!in.mouse_x && !in.mouse_y)
        return;
    float mx = static_cast<float>(in.mouse_x), my = static_cast<float>(in.mouse_y);
    if (m_filter->value) {
        // Averages this motion with the one before: 4 followed by 10 gives 7. The raw value is
        // stored, not the average, so old motion is gone after one step.
        float fx = (mx + in.old_mouse_x) * 0.5f, fy = (my + in.old_mouse_y) * 0.5f;
        in.old_mouse_x = mx;
        in.old_mouse_y = my;
        mx = fx;
        my = fy;
    }
    // Sensitivity works in whole steps: 3.9 counts as 3, and anything below 1 stops the axis.
    mx *= static_cast<float>(static_cast<int>(sensitivity_x->value));
    my *= static_cast<float>(static_cast<int>(sensitivity_y->value));

    // The same motion either strafes or turns. With the defaults, 10 counts give 30 after
    // sensitivity, hence 24 of side move or 0.66 off the yaw.
    if (Strafing())
        cmd->side_move = AddTo(cmd->side_move, m_side->value * mx);
    else
        cl.delta_angles[YAW] -= m_yaw->value * mx;
    // The strafe key itself blocks pitch, but strafing through lookstrafe does not: there the
    // mouse strafes and looks up and down at once.
    if ((in.mlooking || freelook->value) && !(in_strafe.state & 1))
        cl.delta_angles[PITCH] += m_pitch->value * my;

    // The motion is used up; left in place, it would be applied again with the next command.
    in.mouse_x = in.mouse_y = 0;
    memset(in.mouse_extra, 0, sizeof(in.mouse_extra));
}

// Digital: a full move of 64 (128 running) past the threshold, or nothing.
float IN_GetJoyMove(float value, const cvar_s *threshold, const cvar_s *reverse, float speed)
{
    // A value equal to the threshold still counts as rest: at 0.15 a reading of 0.15 gives 0, one
    // of 0.16 gives the full move.
    if (std::fabs(value) <= threshold->value)
        return 0;
    float move = FULL_JOY_MOVE * speed * (value > 0 ? 1.0f : -1.0f);
    return reverse->value ? -move : move;
}

void IN_JoyMove(usercmd_s *cmd)
{
    // The speed key inverts cl_run: with cl_run 0 holding it gives 2, with cl_run 1 holding it
    // gives 1.
    float speed = (in_speed.state & 1) == static_cast<int>(cl_run->value) ? 1.0f : 2.0f;
    // Turning is a rate and is scaled by the frame time; moves are not, since the command holds a
    // speed. At frametime 0.01 a full yaw axis turns by 1 * -1 * 0.01 * 70 = -0.7.
    float aspeed = speed * cls.frametime;
    for (int axis = 0; axis < JOY_AXES; axis++) {
        float v = in.joy_axes[axis];
        switch (in.joy_map[axis]) {
        case AXIS_FORWARD:
            // In the simple mode the forward axis looks up and down while the mouse-look key is
            // held, and a negative m_pitch inverts it. In the advanced mode it only ever moves.
            if (!joy_advanced->value && in.mlooking) {
                if (std::fabs(v) > joy_pitchthreshold->value) {
                    float d = v * joy_pitchsensitivity->value * aspeed * cl_pitchspeed->value;
                    cl.delta_angles[PITCH] += m_pitch->value < 0 ? -d : d;
                }
            } else {
                // Negated because a negative reading means forward: -1 gives -64 and so adds 64.
                cmd->forward_move = AddTo(cmd->forward_move,
                                          -IN_GetJoyMove(v, joy_forwardthreshold, joy_forward_reverse, speed));
            }
            break;
        // Needs the mouse-look key held, and unlike the case above takes no notice of the sign of
        // m_pitch.
        case AXIS_LOOK:
            if (in.mlooking && std::fabs(v) > joy_pitchthreshold->value)
                cl.delta_angles[PITCH] += v * joy_pitchsensitivity->value * aspeed * cl_pitchspeed->value;
            break;
        case AXIS_SIDE:
            cmd->side_move = AddTo(cmd->side_move, IN_GetJoyMove(v, joy_sidethreshold, joy_side_reverse, speed));
            break;
        case AXIS_TURN:
            if (Strafing())
                cmd->side_move = AddTo(cmd->side_move, -IN_GetJoyMove(v, joy_sidethreshold, joy_side_reverse, speed));
            else if (std::fabs(v) > joy_yawthreshold->value)
                cl.delta_angles[YAW] += v * joy_yawsensitivity->value * aspeed * cl_yawspeed->value;
            break;
        case AXIS_UP:
            cmd->up_move = AddTo(cmd->up_move, IN_GetJoyMove(v, joy_upthreshold, joy_up_reverse, speed));
            break;
        // Unmapped axes and the numbers 6 to 15, which the mask in IN_Init lets through, do
        // nothing.
        default:
            break;
        }
    }
}

}  // namespace

int IN_SetDevice(const char *device, const char *mode)
{
    // Without a driver the answer is 0, which IN_Frame takes as a refusal.
    return in_driver.SetDevice ? in_driver.SetDevice(device, mode) : 0;
}

void IN_Init()
{
    Com_Printf("Initializing input handling\n");
    for (const invar_s &v : in_vars) {
        cvar_s *var = Cvar_Get(v.name, v.value, v.flags);
        if (v.var)
            *v.var = var;
    }
    Cmd_AddCommand("+mlook", MLookDown_f);
    Cmd_AddCommand("-mlook", MLookUp_f);
    Cmd_AddCommand("force_centerview", ForceCenterView_f);

    // The window may have reported its state before this runs, so that one flag outlives the
    // reset.
    const bool active = in.app_active;
    in = input_glue_s{};
    in.app_active = active;
    // Matches neither mode, so the SetRepeat below is sure to reach the driver.
    in.repeat = -1;
    // Read only here: a changed joy_advaxis cvar takes effect at the next IN_Init.
    for (int i = 0; i < JOY_AXES; i++)
        in.joy_map[i] = static_cast<int>(joy_advaxis[i]->value) & 0x0f;
    SetRepeat(1);
    IN_SetMouse();
    IN_SetJoystick();
}

void IN_Shutdown()
{
    if (!in_mouse)
        return;  // never started
    // Makes IN_Move do nothing from now on, and a second shutdown return at once.
    in_mouse = nullptr;
    Com_Printf("Shutting down input handling\n");
    Cmd_RemoveCommand("+mlook");
    Cmd_RemoveCommand("-mlook");
    Cmd_RemoveCommand("force_centerview");
}

void IN_Commands() {}

void IN_Frame()
{
    if (!in_joystick)
        return;  // not started
    // A refused joystick falls back to "none", and the flag is cleared last so that the failure is
    // not tried again every frame.
    if (in_joystick->modified && !IN_SetJoystick()) {
        IN_SetDevice("joystick", "none");
        Cvar_Set("in_joystick", "none");
        in_joystick->modified = false;
    }
    // Key repeat is off only during play; menus, console and chat get it.
    bool in_game = cl.refresh_prepared && cls.state == ca_active && cls.key_dest == key_game;
    SetRepeat(in_game ? 0 : 1);
}

void IN_GetInput()
{
    if (in_driver.PumpEvents)
        in_driver.PumpEvents();
    sys_frame_time = static_cast<unsigned>(Sys_Milliseconds());
}

void IN_Move(usercmd_s *cmd)
{
    if (!in_mouse)
        return;  // not started
    // Both add to what the command already holds, so mouse, joystick and earlier moves combine.
    IN_MouseMove(cmd);
    IN_JoyMove(cmd);
}

// Only 1 counts as active; any other state is treated as inactive.
void IN_Activate(int state) { in.app_active = state == 1; }

bool IN_AppActive() { return in.app_active; }

void Motion_Event(int dx, int dy, int a, int b, int c, int d, int e, int f, unsigned)
{
    // Several reports may come in one frame; they add up until IN_MouseMove uses them.
    in.mouse_x += dx;
    in.mouse_y += dy;
    const int extra[6] = {a, b, c, d, e, f};
    for (int i = 0; i < 6; i++)
        in.mouse_extra[i] += extra[i];
}

void JoyAxis_Event(int axis, float value, unsigned)
{
    // One NaN or infinity would spread into the view angles and stay there, so such readings never
    // get in. The size of a finite value is not limited.
    if (axis < 0 || axis >= JOY_AXES || !std::isfinite(value))
        return;
    in.joy_axes[axis] = value;
}

// Lets code outside reapply in_mouse, since IN_SetMouse is local here.
int IN_SetMouseMode() { return IN_SetMouse(); }
