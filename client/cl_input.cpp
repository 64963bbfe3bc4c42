// The input buttons that "+" and "-" bindings drive, the movement command
// built from them once a frame with its angle regimes, and the movement
// message with its check byte. It trusts the key code's numbers and times
// only as far as the arithmetic below keeps them bounded.
#include "cl_local.h"
#include "qcommon/pmove_state.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

// Turns button presses, mouse motion and the server's movement flags into one movement command a
// frame and sends it. Key bindings reach Button_f, which records key numbers and times in the
// button structures; CL_SendCmd then has CL_CreateCmd turn those times into moves and angles.
// CL_BaseMove starts a fresh command, IN_Move adds to it, and CL_FinishMove sets the buttons and
// applies the frame's delta angles under the regime in force: aim only, water, moving or standing.
// The clock of the previous command is stored last, because the key fractions are measured against
// it.
short   input_pm_flags;
short   input_w_flags;
float   input_quickturnDurn;
float   input_quickturnRate;
int     Autoaiming;
cvar_s *cl_nodelta;

input_button_s in_klook, in_left, in_right, in_forward, in_back, in_lookup, in_lookdown, in_moveleft, in_moveright,
    in_strafe, in_speed, in_up, in_down, in_attack, in_defend, in_action, in_creep, in_autoaim, in_lookaround,
    in_quickturn, in_inventory;

namespace {

// Degrees to 16-bit angle units, 65536 to the turn: 90 degrees becomes 16384, and 270 becomes
// 49152, which ToShort wraps to -16384.
constexpr float ANGLE_UNITS = 65536.0f / 360.0f;
constexpr int   FULL_MOVE = 64;
constexpr int   MAX_FRAME_INPUT_MSEC = 200;
constexpr int   MOVE_BUFFER = 128;
constexpr float CATCH_UP_DEGREES = 66;
constexpr float SNAP_DEGREES = 5;
constexpr float QUICK_TURN_SECONDS = 0.5f;
constexpr int   SWIM_SURFACE = SWIMF_SURFACE | SWIMF_DIVING;

// The button bits are the movement command's, from qcommon/player_api.h.

unsigned frame_msec = 1;
unsigned old_sys_frame_time;

// Latches of the angle regimes: set on one kind of frame, acted on at the
// first frame of another kind.
struct latches_s {
    // land is set on frames out of the water, surface and deep by the two sides of WaterAngles,
    // twist while standing, free_turn while not standing, and freeze during a cinematic freeze.
    // catch_up belongs to StandingAngles alone and lasts until the facing has met the aim or the
    // turn reverses.
    bool land, surface, deep, free_turn, twist, catch_up, freeze;
} latch;

cvar_s *cl_yawspeed, *cl_pitchspeed, *cl_anglespeedkey, *cl_run, *cl_doautoaim, *r_lightlevel, *freelook_var,
    *lookspring_var;

// A value truncated toward zero and wrapped to 16 bits; nothing outside a
// short's range is converted directly.
short ToShort(float v)
{
    // Infinities and NaN have no integer value, so they become 0 before fmod. What fmod returns
    // lies strictly between -65536 and 65536 and always fits an int; the last cast does the
    // wrapping.
    if (!std::isfinite(v))
        return 0;
    return static_cast<short>(static_cast<int>(std::trunc(std::fmod(v, 65536.0f))));
}

unsigned Number(const char *s) { return static_cast<unsigned>(strtoul(s, nullptr, 10)); }

bool Held(const input_button_s &b) { return (b.state & 1) != 0; }

// The view pitch is relative to the server's offset, so the level pitch is the offset negated: an
// offset of 16384 units gives -90 degrees.
float CentrePitch() { return -cl.frame.playerstate.pmove.angle_offsets[PITCH] * (360.0f / 65536); }

// ---------------------------------------------------------------------------
// Buttons

struct buttondef_s {
    const char     *name;  // without the sign
    // Null for "command", which drives the cmd_down flag instead of a button.
    input_button_s *button;
};

const buttondef_s buttons[] = {
    {"moveup", &in_up},
    {"movedown", &in_down},
    {"left", &in_left},
    {"right", &in_right},
    {"forward", &in_forward},
    {"back", &in_back},
    {"lookup", &in_lookup},
    {"lookdown", &in_lookdown},
    {"strafe", &in_strafe},
    {"moveleft", &in_moveleft},
    {"moveright", &in_moveright},
    {"attack", &in_attack},
    {"defend", &in_defend},
    {"action", &in_action},
    {"creep", &in_creep},
    {"autoaim", &in_autoaim},
    {"klook", &in_klook},
    {"speed", &in_speed},
    {"lookaround", &in_lookaround},
    {"command", nullptr},
    {"quickturn", &in_quickturn},
    {"inventory", &in_inventory},
};

// One handler for every "+name" and "-name": the command's own name says
// which button and which way.
void Button_f()
{
    const char *name = Cmd_Argv(0);
    bool        down = name[0] == '+';
    for (const buttondef_s &b : buttons) {
        if (strcmp(name + 1, b.name))
            continue;
        if (!b.button) {
            cmd_down = down;
        } else if (down) {
            KeyDown(b.button);
        } else {
            // Releasing the keyboard-look key levels the view only with lookspring on and freelook
            // off.
            if (b.button == &in_klook && !freelook_var->value && lookspring_var->value)
                IN_CenterView();
            KeyUp(b.button);
        }
        return;
    }
}

// ---------------------------------------------------------------------------
// The command

void CL_AdjustAngles()
{
    // Seconds of turning for this frame, stretched by the speed key. At the default yaw speed of
    // 70, a frame of 0.05 s turns 3.5 degrees, or 5.25 with the key held.
    float speed = Held(in_speed) ? cls.frametime * cl_anglespeedkey->value : cls.frametime;
    // CL_KeyState uses up the time it reports, so left and right are read either here or as side
    // moves in CL_BaseMove, never both. The keyboard-look key divides forward and back in the same
    // way.
    if (!Held(in_strafe)) {
        cl.delta_angles[YAW] -= speed * cl_yawspeed->value * CL_KeyState(&in_right);
        cl.delta_angles[YAW] += speed * cl_yawspeed->value * CL_KeyState(&in_left);
    }
    if (Held(in_klook)) {
        cl.delta_angles[PITCH] -= speed * cl_pitchspeed->value * CL_KeyState(&in_forward);
        cl.delta_angles[PITCH] += speed * cl_pitchspeed->value * CL_KeyState(&in_back);
    }
    cl.delta_angles[PITCH] -= speed * cl_pitchspeed->value * CL_KeyState(&in_lookup);
    cl.delta_angles[PITCH] += speed * cl_pitchspeed->value * CL_KeyState(&in_lookdown);
}

// Adds to what is already there, so opposite keys cancel and strafe plus moveright can sum to 128.
// Fractions are dropped: a key held for 0.4 of the frame adds 25, not 25.6.
void AddMove(short *move, float amount) { *move = ToShort(*move + amount); }

void CL_BaseMove(usercmd_s *cmd)
{
    memset(cmd, 0, sizeof(*cmd));
    // Last frame's turn is kept before the clearing, since StandingAngles compares the two
    // directions. Clearing must come before CL_AdjustAngles, which only adds.
    VectorCopy(cl.delta_angles, cl.prev_delta_angles);
    VectorClear(cl.delta_angles);
    for (int i = 0; i < 3; i++)
        cmd->angles[i] = ToShort(cl.viewangles[i] * ANGLE_UNITS);

    CL_AdjustAngles();
    if (Held(in_strafe)) {
        AddMove(&cmd->side_move, FULL_MOVE * CL_KeyState(&in_right));
        AddMove(&cmd->side_move, -FULL_MOVE * CL_KeyState(&in_left));
    }
    AddMove(&cmd->side_move, FULL_MOVE * CL_KeyState(&in_moveright));
    AddMove(&cmd->side_move, -FULL_MOVE * CL_KeyState(&in_moveleft));
    AddMove(&cmd->up_move, FULL_MOVE * CL_KeyState(&in_up));
    AddMove(&cmd->up_move, -FULL_MOVE * CL_KeyState(&in_down));
    if (!Held(in_klook)) {
        AddMove(&cmd->forward_move, FULL_MOVE * CL_KeyState(&in_forward));
        AddMove(&cmd->forward_move, -FULL_MOVE * CL_KeyState(&in_back));
    }
}

// Held or pressed this frame; the press is used up by the test.
bool Active(input_button_s &b)
{
    // Bit 1 means held and bit 2 pressed since the last test. A key pressed and released between
    // two frames has lost bit 1 but still counts once through bit 2.
    bool active = (b.state & 3) != 0;
    b.state &= ~2;
    return active;
}

int Buttons(const usercmd_s *cmd)
{
    int b = 0;
    if (Active(in_attack))
        b |= BUTTON_ATTACK;
    if (in_defend.state & 2)
        b |= BUTTON_DEFEND;  // a press, never a hold
    in_defend.state &= ~2;
    // Active comes first so that a press during a freeze is used up, rather than firing when the
    // freeze ends.
    if (Active(in_action) && !cl.frame.playerstate.cinematic_freeze)
        b |= BUTTON_ACTION;

    bool speed = Active(in_speed);
    // With cl_run off the speed key asks for running; with it on the key asks for walking. Moves
    // of -11 or less count as going backwards, where the key asks for running again.
    if (!cl_run->value)
        b |= speed ? BUTTON_RUN : 0;
    else if (cmd->forward_move > -11)
        b |= speed ? 0 : BUTTON_RUN;
    else
        b |= speed ? BUTTON_RUN : 0;  // running backwards is asked for

    if (Active(in_creep))
        b |= BUTTON_CREEP;
    Autoaiming = 0;
    if ((in_autoaim.state & 3) != static_cast<int>(cl_doautoaim->value)) {
        b |= BUTTON_AUTOAIM;
        Autoaiming = 1;
    }
    in_autoaim.state &= ~2;
    if (Active(in_lookaround))
        b |= BUTTON_LOOKAROUND;
    if (Active(in_quickturn)) {
        b |= BUTTON_QUICKTURN;
        // Starts the turn only when none is in progress, so holding the button does not stretch
        // the current one. StandingAngles counts the time down to exactly 0, and a button still
        // held then starts another.
        if (input_quickturnDurn == 0)
            input_quickturnDurn = QUICK_TURN_SECONDS;
    }
    if (Active(in_inventory))
        b |= BUTTON_INVENTORY;
    if (anykeydown && cls.key_dest == key_game)
        b |= BUTTON_ANY;
    return b;
}

void TurnBoth(bool yaw_too)
{
    // Both means both axes, not both sets of angles: only the aim moves here, and callers turn the
    // view themselves.
    cl.aimangles[PITCH] += cl.delta_angles[PITCH];
    if (yaw_too)
        cl.aimangles[YAW] += cl.delta_angles[YAW];
}

void WaterAngles(bool looking)
{
    if (input_w_flags & SWIM_SURFACE) {
        // First surface frame after land: the aim takes over the view's yaw, and this frame's turn
        // is dropped so that the addition below cannot part them again.
        if (latch.land) {
            cl.aimangles[YAW] = cl.viewangles[YAW];
            cl.delta_angles[YAW] = 0;
            latch.land = false;
        }
        if (latch.deep) {
            // Coming up from below levels the view and the aim, and drops the pitch change that
            // would tilt them at once.
            cl.viewangles[PITCH] = cl.aimangles[PITCH] = CentrePitch();
            cl.delta_angles[PITCH] = 0;
            latch.deep = false;
        }
        latch.surface = true;
    } else {
        latch.deep = true;
        if (input_w_flags & SWIM_UNDER) {
            // The order matters when both latches are set, as after surfacing, walking ashore and
            // diving again. The aim first takes the view's pitch, so the copy back under land
            // changes nothing and the view's pitch wins.
            if (latch.surface) {
                cl.aimangles[PITCH] = cl.viewangles[PITCH];
                latch.surface = false;
            }
            if (latch.land) {
                cl.viewangles[PITCH] = cl.aimangles[PITCH];
                cl.delta_angles[PITCH] = 0;
                latch.land = false;
            }
        }
    }
    if (!looking) {
        cl.viewangles[PITCH] += cl.delta_angles[PITCH];
        cl.viewangles[YAW] += cl.delta_angles[YAW];
        TurnBoth(true);
    }
}

// Standing: the facing lags the aim by up to 66 degrees, then follows.
void StandingAngles(bool looking)
{
    float rate = cl.frame.playerstate.mirror_29;
    input_quickturnRate = rate;
    // The turn runs at the server's rate, and ordinary turning is skipped meanwhile. With a rate
    // of 0 the remaining time is kept, not counted down.
    if (input_quickturnDurn > 0 && rate != 0) {
        float left = input_quickturnDurn - cls.frametime;
        float turn;
        if (left >= 0) {
            turn = rate * cls.frametime;
            input_quickturnDurn = left;
        } else {
            // The last frame turns only for the time left, so the total does not depend on the
            // frame rate: a rate of 360 over half a second gives 180 degrees.
            turn = rate * input_quickturnDurn;
            input_quickturnDurn = 0;
        }
        cl.viewangles[YAW] += turn;
        cl.aimangles[YAW] += turn;
        return;
    }

    latch.twist = true;
    if (latch.free_turn) {
        // First standing frame after free movement: the facing starts level and in line with the
        // aim, so the lag is measured from zero.
        cl.viewangles[PITCH] = CentrePitch();
        cl.viewangles[YAW] = cl.aimangles[YAW];
        latch.free_turn = false;
    }
    if (!looking)
        TurnBoth(true);

    float gap = cl.aimangles[YAW] - cl.viewangles[YAW];
    if (gap > CATCH_UP_DEGREES || gap < -CATCH_UP_DEGREES)
        latch.catch_up = true;
    if (!latch.catch_up)
        return;
    float turn = cl.delta_angles[YAW], before = cl.prev_delta_angles[YAW];
    if (turn != 0) {
        // While the player keeps turning one way the facing turns by the same amount, which holds
        // the gap steady. A reversal ends the pursuit until the gap passes 66 degrees again.
        if (before == 0 || (turn > 0) == (before > 0))
            cl.viewangles[YAW] += turn;
        else
            latch.catch_up = false;
        return;
    }
    if (gap == 0) {
        latch.catch_up = false;
        return;
    }
    // With no turning this frame a quarter of the gap is closed. A gap of 70 shrinks to 52.5, then
    // about 39.4, and so on until it is under 5 and snaps shut. The step is per command, not
    // scaled by frame time.
    cl.viewangles[YAW] = cl.viewangles[YAW] + (cl.aimangles[YAW] - cl.viewangles[YAW]) * 0.25f;
    if (std::fabs(cl.aimangles[YAW] - cl.viewangles[YAW]) < SNAP_DEGREES) {
        cl.viewangles[YAW] = cl.aimangles[YAW];
        latch.catch_up = false;
    }
}

void CL_ClampPitch()
{
    float p = cl.frame.playerstate.pmove.angle_offsets[PITCH] * (360.0f / 65536);
    if (p > 180)
        p -= 360;
    // The limit applies to the pitch plus the server's offset. With an offset of 10 degrees the
    // stored pitch may run from -99 to 79, so that the sum stays within 89 either way.
    for (float *pitch : {&cl.viewangles[PITCH], &cl.aimangles[PITCH]}) {
        if (*pitch + p > 89)
            *pitch = 89 - p;
        if (*pitch + p < -89)
            *pitch = -89 - p;
    }
}

void CL_FinishMove(usercmd_s *cmd)
{
    // Must follow the moves, because the run choice reads forward_move, and precede the angles,
    // because a quick turn started here is carried out by StandingAngles in the same frame. Bits
    // already set in the command are kept.
    cmd->buttons = static_cast<short>(cmd->buttons | Buttons(cmd));

    bool looking = Held(in_lookaround);
    if (looking) {
        cl.lookangles[PITCH] += cl.delta_angles[PITCH];
        cl.lookangles[YAW] += cl.delta_angles[YAW];
    } else {
        cl.lookangles[PITCH] = cl.aimangles[PITCH];
        cl.lookangles[YAW] = cl.aimangles[YAW];
    }

    // The player's own entity is numbered one above playernum; a negative playernum falls back to
    // entry 0 instead of indexing before the array.
    const clentity_s &own = cl_entities[cl.playernum + 1 > 0 ? cl.playernum + 1 : 0];
    if (own.current.effect_flags & EF_AIM_ONLY) {
        if (!looking) {
            TurnBoth(true);
            cl.viewangles[YAW] = cl.aimangles[YAW];
        }
    } else if (input_w_flags) {
        WaterAngles(looking);
    } else if (!(input_pm_flags & PMF_STANDING)) {
        latch.land = true;
        latch.free_turn = true;
        // Standing may have left the facing up to 66 degrees or more off the aim. The first frame
        // of movement closes that at once, since from here both turn by equal amounts.
        if (latch.twist) {
            cl.viewangles[YAW] = cl.aimangles[YAW];
            latch.twist = false;
        }
        if (!looking) {
            TurnBoth(false);
            if (!(input_pm_flags & PMF_NO_YAW)) {
                cl.viewangles[YAW] += cl.delta_angles[YAW];
                cl.aimangles[YAW] += cl.delta_angles[YAW];
            }
        }
    } else {
        latch.land = true;
        StandingAngles(looking);
    }
    CL_ClampPitch();

    const short *offsets = cl.frame.playerstate.pmove.angle_offsets;
    for (int i = 0; i < 3; i++) {
        // Replaces the angles CL_BaseMove wrote, which predate this frame's turning. Only the aim
        // angles have the server's offsets added; the outer cast wraps that sum back to 16 bits.
        cmd->angles[i] = ToShort(cl.viewangles[i] * ANGLE_UNITS);
        cmd->aim_angles[i] = static_cast<short>(ToShort(cl.aimangles[i] * ANGLE_UNITS) + offsets[i]);
        cmd->camera_origin[i] = ToShort(cl.camera_vieworigin[i] * 8);
        cmd->camera_angles[i] = ToShort(cl.camera_viewangles[i] * ANGLE_UNITS);
    }
    cmd->predicting = cl_predict->value ? 1 : 0;
    cmd->light_level = static_cast<byte>(static_cast<int>(r_lightlevel->value));
    float ms = std::trunc(cls.frametime * 1000);
    // The duration must fit a byte. Anything over 250 ms is sent as 100, and the negated test also
    // catches negative and NaN times.
    int   msec = ms > 250 || !(ms >= 0) ? 100 : static_cast<int>(ms);
    cmd->msec = static_cast<byte>(msec);
}

}  // namespace

void KeyDown(input_button_s *b)
{
    const char *c = Cmd_Argv(1);
    // The first argument is the key number and the second its time. Typed without a number the key
    // is -1, which holds the button until a "-" command releases it.
    int         k = c[0] ? atoi(c) : -1;
    if (k == b->down[0] || k == b->down[1])
        return;  // a key repeat
    if (!b->down[0]) {
        b->down[0] = k;
    } else if (!b->down[1]) {
        b->down[1] = k;
    } else {
        Com_Printf("CL_Input: three keys down for a button!\n");
        return;
    }
    // A second key on a button already held is recorded in its slot but must not restart the time,
    // or the part of the frame already held would be lost.
    if (b->state & 1)
        return;
    b->downtime = Number(Cmd_Argv(2));
    if (!b->downtime)
        b->downtime = sys_frame_time - 100;
    b->state |= 1 | 2;
}

void KeyUp(input_button_s *b)
{
    const char *c = Cmd_Argv(1);
    if (!c[0]) {
        // typed at the console: up at once, whatever holds it
        b->down[0] = b->down[1] = 0;
        b->state = 4;
        return;
    }
    int k = atoi(c);
    if (b->down[0] == k)
        b->down[0] = 0;
    else if (b->down[1] == k)
        b->down[1] = 0;
    else
        return;
    // The button stays down while another key holds it.
    if (b->down[0] || b->down[1] || !(b->state & 1))
        return;
    unsigned up = Number(Cmd_Argv(2));
    // Time held since downtime, which CL_KeyState moves forward each command: down at 1000 and up
    // at 1040 banks 40 ms for the next command. Without a time 10 ms is assumed, so a tap still
    // moves. Unsigned subtraction stays right when the clock wraps.
    int      held = up ? static_cast<int>(up - b->downtime) : 10;
    if (held > 0)
        b->msec = b->msec + held > MAX_FRAME_INPUT_MSEC * 10 ? MAX_FRAME_INPUT_MSEC * 10 : b->msec + held;
    b->state &= ~1;
    b->state |= 4;
}

float CL_KeyState(input_button_s *b)
{
    // Drops the press and release marks, leaving only the held bit.
    b->state &= 1;
    int msec = b->msec;
    b->msec = 0;
    if (b->state) {
        msec += static_cast<int>(sys_frame_time - b->downtime);
        // The time up to now has been counted, so the next command counts from here. A key pressed
        // 20 ms ago in a 50 ms frame yields 0.4.
        b->downtime = sys_frame_time;
    }
    // Two commands inside one tick of the clock: a key held through it is
    // held for the whole command, not for none of it.
    if (sys_frame_time == old_sys_frame_time && b->state)
        return 1;
    float v = static_cast<float>(msec) / static_cast<float>(frame_msec);
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

void IN_CenterView() { cl.viewangles[PITCH] = cl.aimangles[PITCH] = CentrePitch(); }

usercmd_s CL_CreateCmd()
{
    frame_msec = sys_frame_time - old_sys_frame_time;
    // CL_KeyState divides by this, so it may not be 0. At the upper cap, a key held through a 500
    // ms stall gives 500/200, which is clamped to 1.
    if (frame_msec < 1)
        frame_msec = 1;
    if (frame_msec > MAX_FRAME_INPUT_MSEC)
        frame_msec = MAX_FRAME_INPUT_MSEC;

    usercmd_s cmd{};
    if (cl.frame.playerstate.cinematic_freeze) {
        if (cls.cinematic_skip) {
            cls.cinematic_skip = false;
            cmd.buttons |= BUTTON_ACTION;
        }
        latch.freeze = true;
    } else {
        CL_BaseMove(&cmd);
        // Comes after CL_BaseMove, which clears the command and the delta angles and would wipe
        // out anything added earlier.
        IN_Move(&cmd);
        if (latch.freeze) {
            // The yaw stays: the server's delta angles were set against it, so
            // clearing it would turn the player away from where the scene left
            // the view, by as far as the player had turned before the scene.
            float view_yaw = cl.viewangles[YAW], aim_yaw = cl.aimangles[YAW];
            VectorClear(cl.viewangles);
            // CL_FinishMove still runs this frame and would add these to the angles just reset.
            VectorClear(cl.delta_angles);
            VectorClear(cl.aimangles);
            cl.viewangles[YAW] = view_yaw;
            cl.aimangles[YAW] = aim_yaw;
            latch.freeze = false;
        }
    }
    CL_FinishMove(&cmd);
    old_sys_frame_time = sys_frame_time;
    return cmd;
}

void CL_InitInput()
{
    Cmd_AddCommand("centerview", IN_CenterView);
    // the command table keeps the names it is given, so they live here
    static char names[std::size(buttons)][2][MAX_QPATH];
    for (size_t i = 0; i < std::size(buttons); i++) {
        for (int sign = 0; sign < 2; sign++) {
            // Both signs share one handler, so each table row needs only its bare name; "forward"
            // gives "+forward" and "-forward".
            snprintf(names[i][sign], sizeof(names[i][sign]), "%c%s", sign ? '-' : '+', buttons[i].name);
            Cmd_AddCommand(names[i][sign], Button_f);
        }
    }
    cl_nodelta = Cvar_Get("cl_nodelta", "0", 0);
    cl_yawspeed = Cvar_Get("cl_yawspeed", "70", 0);
    cl_pitchspeed = Cvar_Get("cl_pitchspeed", "150", 0);
    cl_anglespeedkey = Cvar_Get("cl_anglespeedkey", "1.5", 0);
    cl_run = Cvar_Get("cl_run", "0", CVAR_ARCHIVE);
    cl_doautoaim = Cvar_Get("cl_doautoaim", "0.0", CVAR_ARCHIVE);
    r_lightlevel = Cvar_Get("r_lightlevel", "0", 0);
    freelook_var = Cvar_Get("freelook", "0", CVAR_ARCHIVE);
    lookspring_var = Cvar_Get("lookspring", "0", CVAR_ARCHIVE);
}

void CL_SendCmd()
{
    // The mask picks a slot in a ring and needs CMD_BACKUP to be a power of two. It also makes the
    // (i - 2) and (i - 1) lookups below wrap to the end of the ring when i is 0 or 1.
    int i = cls.netchan.out_sequence & (CMD_BACKUP - 1);
    cl.cmd_time[i] = cls.realtime;
    // Built before the connection state is looked at, so button times and angles keep moving on
    // when nothing is sent.
    cl.cmd = cl.cmds[i] = CL_CreateCmd();

    if (cls.state < ca_connected)
        return;
    // a key skips a film once it has run a second
    if (anykeydown && cl.cinematictime > 0 && !cl.attractloop && cls.realtime - SCR_CinematicStarted() > 1000)
        SCR_FinishCinematic();
    if (cls.state == ca_connected) {
        // the handshake's commands, and a sign of life every second
        if (cls.netchan.message.cur_size || Netchan_NeedReliable(&cls.netchan) ||
            cls.realtime - cls.netchan.last_sent_time > 1000) {
            byte none[1] = {};
            // A length of 0 adds no data of its own; the array only supplies a valid pointer.
            Netchan_Transmit(&cls.netchan, 0, none);
        }
        return;
    }

    SZ_SETPLACE("client/cl_input", 1046);
    if (userinfo_modified) {
        userinfo_modified = false;
        // Goes into the channel's own message, not into the move buffer below.
        MSG_WriteByte(&cls.netchan.message, clc_userinfo);
        MSG_WriteString(&cls.netchan.message, Cvar_Userinfo());
    }

    byte     data[MOVE_BUFFER];
    msgbuf_s buf;
    SZ_Init(&buf, data, sizeof(data));
    MSG_WriteByte(&buf, clc_move);
    // Reserves the check byte's place; its value depends on everything written after it.
    int check_at = buf.cur_size;
    MSG_WriteByte(&buf, 0);
    // With no usable frame to name, or with deltas turned off, -1 is sent in place of the frame
    // number.
    bool whole = cl_nodelta->value || !cl.frame.valid || cls.demowaiting;
    MSG_WriteLong(&buf, whole ? -1 : cl.frame.serverframe);

    usercmd_s        nullcmd{};
    const usercmd_s *oldest = &cl.cmds[(i - 2) & (CMD_BACKUP - 1)];
    const usercmd_s *older = &cl.cmds[(i - 1) & (CMD_BACKUP - 1)];
    // The two previous commands go out again with the new one. Each is coded against the one
    // before it, starting from an all-zero command, so they have to be read back in this order.
    MSG_WriteDeltaUsercmd(&buf, &nullcmd, oldest);
    MSG_WriteDeltaUsercmd(&buf, oldest, older);
    MSG_WriteDeltaUsercmd(&buf, older, &cl.cmds[i]);

    // Covers the bytes after the check byte up to the end, together with the outgoing sequence
    // number, so nothing may be appended to the buffer after this.
    buf.data[check_at] = COM_BlockSequenceCheckByte(buf.data + check_at + 1, buf.cur_size - check_at - 1,
                                                    cls.netchan.out_sequence);
    Netchan_Transmit(&cls.netchan, buf.cur_size, buf.data);
}
