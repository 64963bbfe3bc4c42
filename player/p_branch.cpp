// Branch functions: the choice of the next sequence from the command flags,
// the buttons, water and ground, and the few world checks they ask through
// the record's trace callback. Each answers a sequence number or 0.
#include "p_local.h"

#include <cmath>

// Chooses what legs and torso do next by testing commands and surroundings in a fixed order, where
// the first match wins; moving a test therefore changes behaviour. A 0 tells the control row's
// caller to fall back on the row's flag and default sequences. The choice is not free of effects:
// branches also write the box height, the idle marks and idle_time, and some start a vault or
// clear the upper half. Leg functions usually test for a fall first, while the torso goes through
// BranchUprReady, which deals with a pending weapon change before it lets the ready weapon attack.
int CheckFall(playerinfo_s *pi)
{
    vec3_t end;
    VectorCopy(pi->origin, end);
    // Sweeps the player's own box 34 units down; a fraction of exactly 1 means it met nothing on
    // the way.
    end[2] -= 34;
    trace_s tr;
    PlayerTrace(pi, pi->origin, pi->mins, pi->maxs, end, &tr);
    return tr.fraction == 1.0f;
}

// A fall as the branches see it; lava and slime stop it only where asked.
bool PlayerFalling(playerinfo_s *pi, bool test_liquid)
{
    // Ground contact or water deeper than 1 settles the answer without a trace.
    if (pi->ground_ent || pi->water_level > 1)
        return false;
    if (test_liquid && LavaOrSlime(pi))
        return false;
    return CheckFall(pi) != 0;
}

// Asks whether the box can grow back to its standing top of 25. The whole box is moved up by the
// missing height, 21 units from a crouched top of 4, and a start inside something solid counts as
// no room.
int CheckUncrouch(playerinfo_s *pi)
{
    vec3_t end;
    VectorCopy(pi->origin, end);
    end[2] += 25 - pi->maxs[2];
    trace_s tr;
    PlayerTrace(pi, pi->origin, pi->mins, pi->maxs, end, &tr);
    return tr.fraction == 1.0f && !tr.startsolid && !tr.allsolid;
}

// Tells whether a creeping step in direction dir, 1 for forward or -1 for back, ends on a floor.
// One trace checks the way and a second the ground beyond it. Only yaw is used, so looking up or
// down does not shift the step.
int CheckCreep(playerinfo_s *pi, int dir)
{
    vec3_t ang = {0, pi->angles[YAW], 0}, fwd, mins, end, down;
    AngleVectors(ang, fwd, nullptr, nullptr);
    VectorCopy(pi->mins, mins);
    // Raising the bottom of the box by 18 lets the sweep pass over low steps that would otherwise
    // count as a wall.
    mins[2] += 18;
    VectorMA(pi->origin, 30.0f * dir, fwd, end);
    trace_s tr;
    PlayerTrace(pi, pi->origin, mins, pi->maxs, end, &tr);
    if (tr.fraction < 1.0f)
        return 0;
    VectorCopy(end, down);
    // mins[2] lies below zero, so it lengthens the drop: -30 gives 48 units. Reaching the end
    // without a hit means a ledge, and the answer is 0.
    down[2] += pi->mins[2] - 18;
    PlayerTrace(pi, end, pi->mins, pi->maxs, down, &tr);
    return tr.fraction < 1.0f && !tr.startsolid;
}

// Compares the ground under two foot points, a behind and to the right, b in front and to the
// left, and returns the standing sequence for that slope, 141 to 148, or 0 for level ground.
int CheckSlopedStand(playerinfo_s *pi)
{
    static const vec3_t footmins = {-1, -1, 0}, footmaxs = {1, 1, 1};
    vec3_t              ang = {0, pi->angles[YAW], 0}, fwd, right, a, b, a_end, b_end;
    AngleVectors(ang, fwd, right, nullptr);
    // Starting at the origin, twice the depth of the box reaches as far below the soles as the
    // soles are below the origin.
    float drop = 2 * std::fabs(pi->mins[2]);
    for (int i = 0; i < 3; i++) {
        a[i] = pi->origin[i] - 9.8f * fwd[i] + 7.2f * right[i];
        b[i] = pi->origin[i] + 10.5f * fwd[i] - 2.6f * right[i];
    }
    VectorCopy(a, a_end);
    VectorCopy(b, b_end);
    a_end[2] -= drop;
    b_end[2] -= drop;
    trace_s ta, tb;
    PlayerTrace(pi, b, footmins, footmaxs, b_end, &tb);
    // A foot over nothing is treated as the steepest case: 144 for the front one, 148 for the rear
    // one.
    if (tb.fraction == 1.0f && !tb.startsolid)
        return 144;
    PlayerTrace(pi, a, footmins, footmaxs, a_end, &ta);
    if (ta.fraction == 1.0f && !ta.startsolid)
        return 148;
    // Positive when the front foot stands higher. A front 6 units higher gives 146, one 6 units
    // lower gives 142, and from -2 up to just under 2 counts as level.
    float d = tb.endpos[2] - ta.endpos[2];
    if (d >= 13)
        return 148;
    if (d >= 9)
        return 147;
    if (d >= 5)
        return 146;
    if (d >= 2)
        return 145;
    if (d >= -2)
        return 0;
    if (d >= -5)
        return 141;
    if (d >= -9)
        return 142;
    if (d >= -13)
        return 143;
    return 144;
}

// Answers whether the arms that are left can do the action. With both arms present the number is
// not looked at.
int BranchCheckDismemberAction(playerinfo_s *pi, int weapon)
{
    if (!(pi->player_flags & (PLAYER_FLAG_NO_LARM | PLAYER_FLAG_NO_RARM)))
        return 1;
    bool staff_arm = !(pi->player_flags & PLAYER_FLAG_NO_RARM);
    bool bow_arm = !(pi->player_flags & PLAYER_FLAG_NO_LARM);
    switch (weapon) {
    case 0:
    case 1:
    case 2:
        return staff_arm;
    case 3:
    case 7:
        // The powerup moves these two to the other arm. With the right arm lost, number 3 is
        // allowed normally and refused while the powerup lasts.
        return pi->level_time < pi->powerup_end ? staff_arm : bow_arm;
    default:
        // Other numbers are refused as soon as either arm is gone.
        return 0;
    }
}

// When several directions are held the earlier test wins, so forward with left gives the forward
// sequence.
int PlayerByDirection(const playerinfo_s *pi, int fwd, int back, int left, int right, int none)
{
    if (Cmd(pi, CMD_FWD))
        return fwd;
    if (Cmd(pi, CMD_BACK))
        return back;
    if (Cmd(pi, CMD_STRAFE_L))
        return left;
    if (Cmd(pi, CMD_STRAFE_R))
        return right;
    return none;
}

static int CrouchByDirection(playerinfo_s *pi)
{
    if (Cmd(pi, CMD_FWD)) {
        // The forward roll goes low at once, so the top of the box drops to 4 before the sequence
        // starts.
        pi->maxs[2] = 4;
        return ASEQ_ROLLDIVEF_W;
    }
    return PlayerByDirection(pi, ASEQ_ROLLDIVEF_W, ASEQ_ROLL_B, ASEQ_ROLL_L, ASEQ_ROLL_R, ASEQ_CROUCH_GO);
}

// The vault check may start a vault; its sequence then goes on.
int PlayerVaultStarted(playerinfo_s *pi)
{
    PlayerActionCheckVault(pi);
    // Judges by the sequence now set rather than by the check's own result, so legs already in one
    // of the two vaults count as started too.
    return (pi->lower_seq == ASEQ_VAULT_LOW || pi->lower_seq == ASEQ_UP_HALFWALL) ? pi->lower_seq : 0;
}

// Gives -1 when no turn is asked for, 0 when the legs already play that turn, and otherwise its
// first sequence. Callers return 0 and above as their own answer, so a turn under way is not
// restarted.
static int Rotate(const playerinfo_s *pi)
{
    int l = pi->lower_seq;
    if (Cmd(pi, CMD_ROTATE_L))
        return (l >= 65 && l <= 67) ? 0 : ASEQ_PIVOTL_GO;
    if (Cmd(pi, CMD_ROTATE_R))
        return (l >= 68 && l <= 70) ? 0 : ASEQ_PIVOTR_GO;
    return -1;
}

// Plays the sound only for a nonzero event. With on_rope false the grab is reported but the flag
// is left alone.
bool PlayerRopeGrab(playerinfo_s *pi, byte event, bool on_rope)
{
    if (!pi->team_chain || !PlayerActionCheckRopeGrab(pi, 0))
        return false;
    if (on_rope)
        pi->player_flags |= PLAYER_FLAG_ONROPE;
    if (event)
        PlayerSound(pi, event, "player/ropegrab.wav", CHAN_VOICE, 0.75f, 1.0f);
    return true;
}

// The widest choice of all, for legs at rest. Falling comes before jumping, movement before the
// action key, and the slope of the ground is looked at only when no command has claimed the legs.
int BranchLwrStanding(playerinfo_s *pi)
{
    if (pi->dead_state)
        return 0;
    if (pi->advanced_staff && Cmd(pi, CMD_ACTION) && Cmd(pi, CMD_ATTACK) &&
        pi->persistent.ready_kind == WEAPON_READY_SWORDSTAFF && BranchCheckDismemberAction(pi, 0))
        return ASEQ_WSWORD_LOWERDOWNSTAB;
    // The idle clock runs only while standing or ready; any other sequence restarts it, and
    // PlayerAnimLowerIdle measures its 15 seconds from here.
    if (pi->lower_seq != ASEQ_STAND && pi->lower_seq != ASEQ_IDLE_READY)
        pi->idle_time = pi->level_time;
    if (PlayerFalling(pi, false))
        return ASEQ_FALL;
    if (Cmd(pi, CMD_JUMP) && !LavaOrSlime(pi))
        return PlayerByDirection(pi, ASEQ_JUMPFWD_SGO, ASEQ_JUMPBACK_SGO, ASEQ_JUMPLEFT_SGO, ASEQ_JUMPRIGHT_SGO,
                                 ASEQ_JUMPSTD_GO);
    if (Cmd(pi, CMD_CROUCH))
        return CrouchByDirection(pi);
    if (Cmd(pi, CMD_WALK_F))
        return ASEQ_WALKF_GO;
    if (Cmd(pi, CMD_RUN_F))
        return ASEQ_RUNF_GO;
    // A creeping player halts at a ledge or wall instead of stepping on.
    if (Cmd(pi, CMD_CREEP_F))
        return CheckCreep(pi, 1) ? ASEQ_CREEPF : ASEQ_STAND;
    if (Cmd(pi, CMD_CREEP_B))
        return CheckCreep(pi, -1) ? ASEQ_CREEPB : ASEQ_STAND;
    if (Cmd(pi, CMD_WALK_B))
        return ASEQ_WALKB;
    if (Cmd(pi, CMD_RUN_B) && !Strafing(pi))
        return (Cmd(pi, CMD_ATTACK) || !pi->upper_idle || pi->dm_flags) ? ASEQ_WALKB : ASEQ_JUMPSPRINGBGO;
    bool run = (pi->last_cmd.buttons & BUTTON_RUN) != 0;
    if (Cmd(pi, CMD_STRAFE_L))
        return Cmd(pi, CMD_BACK) ? ASEQ_WALK_STRAFEB_LEFT : run ? ASEQ_DASH_LEFT_GO : ASEQ_STRAFEL;
    if (Cmd(pi, CMD_STRAFE_R))
        return Cmd(pi, CMD_BACK) ? ASEQ_WALK_STRAFEB_RIGHT : run ? ASEQ_DASH_RIGHT_GO : ASEQ_STRAFER;
    if (Cmd(pi, CMD_ACTION)) {
        if (pi->upper_idle && PlayerActionCheckPushLever(pi)) {
            pi->target = nullptr;
            return (pi->mesh_nodes[12].flags & MESH_NODE_HIDDEN) ? 61 : 62;
        }
        if (pi->upper_idle && PlayerActionCheckPushButton(pi)) {
            pi->target = nullptr;
            return 60;
        }
        if (PlayerActionCheckPuzzleGrab(pi))
            return 201;
        // Using a puzzle item has no leg sequence, so the legs get 0 and the later actions are not
        // tried.
        if (PlayerActionUsePuzzle(pi))
            return 0;
        if (PlayerRopeGrab(pi, 32, false))
            return ASEQ_CLIMB_ON;
        if (pi->upper_idle && PlayerActionCheckJumpGrab(pi))
            return ASEQ_JUMPSTD_GO;
    }
    // Pushing forward against an obstacle tries to climb it, provided the hands are free.
    if (Collided(pi) && pi->upper_idle && Cmd(pi, CMD_FWD)) {
        int v = PlayerVaultStarted(pi);
        if (v)
            return v;
    }
    if (Cmd(pi, CMD_QUICKTURN))
        return ASEQ_TURN180;
    int r = Rotate(pi);
    if (r >= 0)
        return r;
    bool stair = pi->lower_seq >= ASEQ_LSTAIR4 && pi->lower_seq <= ASEQ_RSTAIR16;
    // The client keeps its present stance here, so the foot traces below are not run for it.
    if (pi->on_client && (pi->lower_seq == ASEQ_STAND || stair))
        return pi->lower_seq;
    int slope = CheckSlopedStand(pi);
    if (slope)
        return slope;
    // Nothing wants the legs, so they are marked idle, which lets AnimUpdateFrame copy the torso's
    // frame to them. A slope stance goes back to the plain stand, because the ground was found
    // level.
    pi->lower_idle = 1;
    return stair ? ASEQ_STAND : 0;
}

// Resembles the standing choice, but tries a vault straight after the fall test and enters walks
// and runs at their main sequences, without the starting ones.
int BranchLwrStandingRun(playerinfo_s *pi)
{
    if (PlayerFalling(pi, false))
        return ASEQ_FALL;
    if (Cmd(pi, CMD_FWD) && pi->upper_idle) {
        int v = PlayerVaultStarted(pi);
        if (v)
            return v;
    }
    if (Cmd(pi, CMD_JUMP))
        return ASEQ_JUMPSTD_GO;
    if (Cmd(pi, CMD_CREEP_B))
        return ASEQ_CREEPB;
    if (Cmd(pi, CMD_CROUCH))
        return PlayerByDirection(pi, ASEQ_ROLLDIVEF_W, ASEQ_ROLL_B, ASEQ_ROLL_L, ASEQ_ROLL_R, ASEQ_CROUCH_GO);
    if (Cmd(pi, CMD_WALK_F))
        return ASEQ_WALKF;
    if (Cmd(pi, CMD_RUN_F))
        return ASEQ_RUNF;
    if (Cmd(pi, CMD_CREEP_F))
        return ASEQ_CREEPF;
    if (Cmd(pi, CMD_BACK))
        return ASEQ_WALKB;
    if (Cmd(pi, CMD_STRAFE_L))
        return ASEQ_STRAFEL;
    if (Cmd(pi, CMD_STRAFE_R))
        return ASEQ_STRAFER;
    int r = Rotate(pi);
    if (r >= 0)
        return r;
    int slope = CheckSlopedStand(pi);
    if (slope)
        return slope;
    pi->lower_idle = 1;
    return (pi->lower_seq >= ASEQ_LSTAIR4 && pi->lower_seq <= ASEQ_LSTAIR16) ? ASEQ_STAND : 0;
}

// Serves running too, through BranchLwrRunning. Lava or slime underfoot keeps the player from
// counting as falling, and 0 lets the present stride carry on.
int BranchLwrWalking(playerinfo_s *pi)
{
    if (PlayerFalling(pi, true))
        return ASEQ_FALLWALK_GO;
    if (Collided(pi) && pi->upper_idle && Cmd(pi, CMD_FWD)) {
        int v = PlayerVaultStarted(pi);
        if (v)
            return v;
        if (Cmd(pi, CMD_ACTION) && PlayerActionCheckJumpGrab(pi))
            return ASEQ_JUMPSTD_GO;
    }
    if (Cmd(pi, CMD_JUMP) && !LavaOrSlime(pi)) {
        int fwd, base;
        if (RunButton(pi)) {
            bool staff = pi->persistent.ready_kind == WEAPON_READY_SWORDSTAFF &&
                         !(pi->player_flags & PLAYER_FLAG_NO_RARM);
            fwd = staff ? ASEQ_POLEVAULT1_W : ASEQ_JUMPFWD_WGO;
            // The directional jumps lie 5 apart, back, left, right, with base as the right one:
            // 226 gives 216, 221 and 226. The creep base is 224 and the walk base 225.
            base = 226;
        } else if (CreepButton(pi)) {
            fwd = ASEQ_JUMPFWD_SGO;
            base = 224;
        } else {
            fwd = ASEQ_JUMPFWD_WGO;
            base = 225;
        }
        int seq = PlayerByDirection(pi, fwd, base - 10, base - 5, base, 0);
        // A jump without a direction gives 0 here and drops through to the tests below.
        if (seq)
            return seq;
    }
    // Strafing combined with forward or back uses a diagonal sequence; when both sides are held,
    // left wins.
    if (Cmd(pi, CMD_STRAFE_L) || Cmd(pi, CMD_STRAFE_R)) {
        bool l = Cmd(pi, CMD_STRAFE_L);
        if (Cmd(pi, CMD_CREEP_F))
            return l ? 208 : 209;
        if (Cmd(pi, CMD_WALK_F))
            return l ? 210 : 211;
        if (Cmd(pi, CMD_RUN_F))
            return l ? 212 : 213;
        if (Cmd(pi, CMD_CREEP_B))
            return l ? 234 : 235;
        if (Cmd(pi, CMD_WALK_B))
            return l ? 236 : 237;
    }
    if (Cmd(pi, CMD_CROUCH)) {
        // With the creep button a crouch becomes a low walk, without it a roll.
        if (CreepButton(pi))
            return PlayerByDirection(pi, ASEQ_CROUCH_WALK_F, 247, 248, 249, ASEQ_CROUCH_GO);
        return PlayerByDirection(pi, ASEQ_ROLLDIVEF_W, ASEQ_ROLL_B, ASEQ_ROLL_L, ASEQ_ROLL_R, ASEQ_CROUCH_GO);
    }
    if (Cmd(pi, CMD_ACTION)) {
        if (PlayerRopeGrab(pi, 33))
            return ASEQ_CLIMB_ON;
        // The result is not used: walking goes on, and the remaining actions are still tried.
        PlayerActionUsePuzzle(pi);
        if (Collided(pi) && pi->upper_idle && PlayerActionCheckJumpGrab(pi))
            return ASEQ_JUMPSTD_GO;
    }
    if (Cmd(pi, CMD_QUICKTURN))
        return ASEQ_TURN180;
    if (Cmd(pi, CMD_CREEP_F))
        return ASEQ_CREEPF;
    if (Cmd(pi, CMD_CREEP_B))
        return ASEQ_CREEPB;
    if (Cmd(pi, CMD_RUN_F))
        return ASEQ_RUNF;
    // Answering 0 when this walk already plays leaves the next step to the control row.
    if (Cmd(pi, CMD_WALK_F) && !Strafing(pi) && pi->lower_seq != ASEQ_WALKF)
        return ASEQ_WALKF;
    if (Cmd(pi, CMD_WALK_B) && !Strafing(pi) && pi->lower_seq != ASEQ_WALKB)
        return ASEQ_WALKB;
    return 0;
}

int BranchLwrRunning(playerinfo_s *pi) { return BranchLwrWalking(pi); }

int BranchLwrRunningStrafe(playerinfo_s *pi)
{
    if (PlayerFalling(pi, true))
        return ASEQ_FALLWALK_GO;
    if (Cmd(pi, CMD_CROUCH)) {
        if (Cmd(pi, CMD_BACK))
            return ASEQ_ROLL_B;
        if (Cmd(pi, CMD_STRAFE_L))
            return ASEQ_ROLL_L;
        if (Cmd(pi, CMD_STRAFE_R))
            return ASEQ_ROLL_R;
        // Reached with no back or side command, so the roll goes forward and needs the low box.
        pi->maxs[2] = 4;
        return 105;
    }
    if (Cmd(pi, CMD_RUN_F) && Strafing(pi))
        return Cmd(pi, CMD_STRAFE_L) ? 212 : 213;
    if (Cmd(pi, CMD_WALK_F))
        return ASEQ_WALKF;
    // Once the sideways command is released the legs turn, run on or stop.
    if (!Strafing(pi))
        return Cmd(pi, CMD_QUICKTURN) ? ASEQ_TURN180 : Cmd(pi, CMD_FWD) ? ASEQ_RUNF_GO : ASEQ_STAND;
    bool left = Cmd(pi, CMD_STRAFE_L);
    int  l = pi->lower_seq;
    if (Cmd(pi, CMD_BACK))
        return left ? ASEQ_WALK_STRAFEB_LEFT : ASEQ_WALK_STRAFEB_RIGHT;
    if (RunButton(pi)) {
        int go = left ? ASEQ_DASH_LEFT_GO : ASEQ_DASH_RIGHT_GO;
        // The dash is a starting sequence followed by the next number. While either plays the
        // answer is 0, so holding the button does not start the dash over.
        return (l == go || l == go + 1) ? 0 : go;
    }
    return left ? ASEQ_STRAFEL : ASEQ_STRAFER;
}

// Chooses the way out of a short step. Walks and runs begin with their starting sequences and
// jumps are those made from a stand, as if the player had been at rest.
int BranchLwrShortstep(playerinfo_s *pi)
{
    if (PlayerFalling(pi, true))
        return ASEQ_FALLWALK_GO;
    if (Cmd(pi, CMD_ACTION)) {
        if (PlayerRopeGrab(pi, 36, false))
            return ASEQ_CLIMB_ON;
        if (Collided(pi) && pi->upper_idle && PlayerActionCheckJumpGrab(pi))
            return ASEQ_JUMPSTD_GO;
    }
    if (Cmd(pi, CMD_JUMP) && !LavaOrSlime(pi))
        return PlayerByDirection(pi, ASEQ_JUMPFWD_SGO, ASEQ_JUMPBACK_SGO, ASEQ_JUMPLEFT_SGO, ASEQ_JUMPRIGHT_SGO,
                                 ASEQ_JUMPSTD_GO);
    if (Cmd(pi, CMD_CROUCH)) {
        if (CreepButton(pi))
            return PlayerByDirection(pi, ASEQ_CROUCH_WALK_F, 247, 248, 249, ASEQ_CROUCH_GO);
        return PlayerByDirection(pi, ASEQ_ROLLDIVEF_W, ASEQ_ROLL_B, ASEQ_ROLL_L, ASEQ_ROLL_R, ASEQ_CROUCH_GO);
    }
    if (Cmd(pi, CMD_CREEP_F) && Strafing(pi))
        return Cmd(pi, CMD_STRAFE_L) ? 208 : 209;
    if (Cmd(pi, CMD_CREEP_B) && Strafing(pi))
        return Cmd(pi, CMD_STRAFE_L) ? 234 : 235;
    if (Cmd(pi, CMD_WALK_F))
        return ASEQ_WALKF_GO;
    if (Cmd(pi, CMD_RUN_F))
        return ASEQ_RUNF_GO;
    if (Cmd(pi, CMD_CREEP_B))
        return ASEQ_CREEPB;
    if (Cmd(pi, CMD_BACK))
        return ASEQ_WALKB;
    return 0;
}

int BranchLwrBackspring(playerinfo_s *pi)
{
    if (PlayerFalling(pi, true))
        return ASEQ_FALLWALK_GO;
    if (Cmd(pi, CMD_JUMP))
        return ASEQ_JUMPFLIPB;
    // Letting go of the backward run ends the chain of springs in a slower backward move, a crouch
    // or nothing.
    if (!Cmd(pi, CMD_RUN_B)) {
        if (Cmd(pi, CMD_WALK_B))
            return ASEQ_WALKB;
        if (Cmd(pi, CMD_CREEP_B))
            return ASEQ_CREEPB;
        if (Cmd(pi, CMD_CROUCH))
            return ASEQ_CROUCH_GO;
        return 0;
    }
    if (Cmd(pi, CMD_STRAFE_L))
        return ASEQ_WALK_STRAFEB_LEFT;
    if (Cmd(pi, CMD_STRAFE_R))
        return ASEQ_WALK_STRAFEB_RIGHT;
    if (Cmd(pi, CMD_ATTACK))
        return ASEQ_WALKB;
    // The spring goes on with no upper sequence left running over it, so this leg branch changes
    // the torso as well.
    PlayerAnimSetUpperSeq(pi, ASEQ_NONE);
    return ASEQ_JUMPSPRINGB;
}

// The rope is caught without a sound, event 0. With no direction held the answer is 0.
int BranchLwrJumping(playerinfo_s *pi)
{
    if (Cmd(pi, CMD_ACTION) && PlayerRopeGrab(pi, 0))
        return ASEQ_CLIMB_ON;
    return PlayerByDirection(pi, ASEQ_JUMPFWD_SGO, ASEQ_JUMPBACK_SGO, ASEQ_JUMPLEFT_SGO, ASEQ_JUMPRIGHT_SGO, 0);
}

int BranchLwrKnockDown(playerinfo_s *pi) { return Cmd(pi, CMD_BACK) ? ASEQ_KNOCK_DOWN_EVADE : ASEQ_KNOCK_DOWN_GETUP; }

int BranchLwrCrouching(playerinfo_s *pi)
{
    // Set on each call, so CheckUncrouch below measures from the crouched height.
    pi->maxs[2] = 4;
    if (PlayerFalling(pi, false))
        return ASEQ_CROUCH_END;
    // Turning on the spot counts as holding the crouch, so a pivot does not make the player stand
    // up.
    bool held = Cmd(pi, CMD_CROUCH) || Cmd(pi, CMD_ROTATE_L) || Cmd(pi, CMD_ROTATE_R);
    // The box grows only after the trace has found room. Under a low ceiling the player stays down
    // although the key is released, and reaches the plain crouch at the end if nothing else is
    // asked for.
    if (!held && CheckUncrouch(pi)) {
        pi->maxs[2] = 25;
        return ASEQ_CROUCH_END;
    }
    if (held && Cmd(pi, CMD_JUMP))
        return ASEQ_JUMPSTD_GO;
    if (CreepButton(pi)) {
        int seq = PlayerByDirection(pi, ASEQ_CROUCH_WALK_F, 247, 248, 249, 0);
        if (seq)
            return seq;
    }
    if (Cmd(pi, CMD_FWD))
        return ASEQ_ROLLDIVEF_W;
    if (Cmd(pi, CMD_BACK))
        return ASEQ_ROLL_B;
    if (Cmd(pi, CMD_ROTATE_L))
        return ASEQ_CROUCH_PIVOTL;
    if (Cmd(pi, CMD_ROTATE_R))
        return ASEQ_CROUCH_PIVOTR;
    if (Cmd(pi, CMD_STRAFE_R))
        return ASEQ_ROLL_R;
    if (Cmd(pi, CMD_STRAFE_L))
        return ASEQ_ROLL_L;
    return ASEQ_CROUCH;
}

// Swimming is done with bare hands, so another ready kind is exchanged for the fireball spell. The
// test matters because the swim branches call this on each run.
static void EquipFireballForSwimming(playerinfo_s *pi)
{
    if (pi->persistent.ready_kind != WEAPON_READY_HANDS)
        Weapon_EquipSpell(pi, FindItem("fball"));
}

// Joins a first stroke a to a repeating stroke b. For 123 and 124, other legs get 123, then 123
// leads to 124, and 124 repeats.
static int Pair(int l, int a, int b) { return (l == a || l == b) ? b : a; }

int BranchLwrSurfaceSwim(playerinfo_s *pi)
{
    EquipFireballForSwimming(pi);
    int l = pi->lower_seq;
    if (Cmd(pi, CMD_ACTION)) {
        PlayerActionUsePuzzle(pi);
        // With the action key held the answer is a vault out of the water or 0; strokes are not
        // considered.
        return PlayerVaultStarted(pi);
    }
    if (!Cmd(pi, CMD_FWD)) {
        if (Cmd(pi, CMD_BACK))
            return Pair(l, 123, 124);
        if (Cmd(pi, CMD_STRAFE_L))
            return Pair(l, 126, 128);
        if (Cmd(pi, CMD_STRAFE_R))
            return Pair(l, 127, 129);
        // At depth 3 the idle swimmer goes over to the underwater idle; BranchLwrUnderwaterSwim
        // makes the return at depth 2 or less.
        if (pi->water_level == 3 && l == ASEQ_SSWIM_IDLE)
            return ASEQ_USWIM_IDLE;
        return 0;
    }
    // Climbing out comes before the depth test and the strokes, so swimming forward at an edge
    // leaves the water.
    int v = PlayerVaultStarted(pi);
    if (v)
        return v;
    if (pi->water_level == 3)
        return ASEQ_USWIMF_GO;
    if (Cmd(pi, CMD_RUN_F))
        return Pair(l, 250, 251);
    return Pair(l, 120, 121);
}

int BranchLwrUnderwaterSwim(playerinfo_s *pi)
{
    EquipFireballForSwimming(pi);
    int l = pi->lower_seq;
    if (Cmd(pi, CMD_ACTION)) {
        PlayerActionUsePuzzle(pi);
        return 0;
    }
    if (Cmd(pi, CMD_FWD))
        return pi->water_level <= 2 ? ASEQ_SSWIM_RESURFACE : Pair(l, 163, 164);
    if (Cmd(pi, CMD_BACK))
        return Pair(l, 167, 168);
    if (Cmd(pi, CMD_STRAFE_L))
        return Pair(l, 170, 172);
    if (Cmd(pi, CMD_STRAFE_R))
        return Pair(l, 171, 173);
    if (pi->water_level <= 2 && l == ASEQ_USWIM_IDLE)
        return ASEQ_SSWIM_IDLE;
    return 0;
}

int BranchLwrClimbing(playerinfo_s *pi)
{
    // Climbing is decided by the game's callback; the client, or a record without the callback,
    // gets 0.
    if (pi->on_client || !pi->g_branch_lwr_climbing)
        return 0;
    return pi->g_branch_lwr_climbing(pi);
}

// ---------------------------------------------------------------------------
// Upper body

static int AttackSequence(const playerinfo_s *pi, const item_s *w)
{
    // The alternate sequence lasts while the time is below powerup_end; at that exact moment the
    // normal one is back.
    return pi->level_time < pi->powerup_end ? w->alt_player_sequence : w->player_sequence;
}

static int ReadyHands(playerinfo_s *pi)
{
    const item_s *w = pi->persistent.weapon;
    if (!w || !BranchCheckDismemberAction(pi, w->tag))
        return 0;
    if (!Cmd(pi, CMD_ATTACK) || IsChicken(pi)) {
        // Marking the torso idle makes AnimUpdateFrame ask again at its next update, which is how
        // a later attack press is noticed.
        pi->upper_idle = 1;
        return 0;
    }
    pi->idle_time = pi->level_time;
    // The weapon with tag 1 attacks without any shots left; the others need at least one.
    if (w->tag == 1 || Weapon_CurrentShotsLeft(pi))
        return AttackSequence(pi, w);
    return 0;
}

// Common path for hellstaff and bows. Losing any arm named in arm_flags rules out the attack, so
// the bows, which name both, need both. A null classname skips the name check, and that lets
// different bows share the call.
static int ReadyWithAmmo(playerinfo_s *pi, int arm_flags, const char *classname)
{
    const item_s *w = pi->persistent.weapon;
    if (pi->player_flags & arm_flags)
        return 0;
    if (!Cmd(pi, CMD_ATTACK) || IsChicken(pi) || !Weapon_CurrentShotsLeft(pi) || !w) {
        pi->upper_idle = 1;
        return 0;
    }
    pi->idle_time = pi->level_time;
    if (classname && (!w->classname || Q_stricmp(w->classname, classname)))
        return 0;
    return AttackSequence(pi, w);
}

// Needs the right arm and, unlike the other weapons, no ammunition.
static int ReadySwordStaff(playerinfo_s *pi)
{
    if (pi->player_flags & PLAYER_FLAG_NO_RARM)
        return 0;
    if (IsChicken(pi)) {
        pi->upper_idle = 1;
        return 0;
    }
    if (!Cmd(pi, CMD_ATTACK)) {
        pi->upper_idle = 1;
        return 0;
    }
    const item_s *w = pi->persistent.weapon;
    if (!w || !w->classname || Q_stricmp(w->classname, "Weapon_SwordStaff"))
        return 0;
    pi->idle_time = pi->level_time;
    // An attack while running on the ground starts nothing here, though it still counts as
    // activity for the idle clock.
    if (Cmd(pi, CMD_RUN_F) && pi->ground_ent)
        return 0;
    // The advanced moves are tried from the most specific command down; when none fits, the
    // ordinary swing below is used.
    if (pi->advanced_staff) {
        if (Cmd(pi, CMD_ACTION) && Cmd(pi, CMD_BACK))
            return ASEQ_WSWORD_BACK;
        if (pi->upper_seq == ASEQ_WSWORD_STABHOLD)
            return ASEQ_WSWORD_STABHOLD;
        if (pi->lower_seq == ASEQ_JUMPFWD && Cmd(pi, CMD_FWD))
            return ASEQ_WSWORD_DOWNSTAB;
    }
    // Of the five values asked for, 0 gives the stepping swing and the other four the standard
    // one. Without a random callback it is the standard one.
    int r = pi->rand_int ? pi->rand_int(pi, 0, 4) : 1;
    return r ? ASEQ_WSWORD_STD1 : ASEQ_WSWORD_STEP;
}

// Settles a pending weapon change before any attack, so the old weapon cannot fire in between. A
// chicken skips the change, which stays pending.
int BranchUprReady(playerinfo_s *pi)
{
    clientpers_s &p = pi->persistent;
    if ((p.ready_kind != pi->switch_ready_kind || p.new_weapon) && !IsChicken(pi)) {
        pi->idle_time = pi->level_time;
        return PlayerAnimWeaponSwitch(pi);
    }
    switch (p.ready_kind) {
    case WEAPON_READY_SWORDSTAFF:
        return ReadySwordStaff(pi);
    case WEAPON_READY_HELLSTAFF:
        return ReadyWithAmmo(pi, PLAYER_FLAG_NO_RARM, "item_weapon_hellstaff");
    case WEAPON_READY_BOW:
        return ReadyWithAmmo(pi, PLAYER_FLAG_NO_RARM | PLAYER_FLAG_NO_LARM, nullptr);
    case WEAPON_READY_HANDS:
        return ReadyHands(pi);
    default:
        // An unexpected kind is corrected in the record itself, so later calls take the normal
        // path.
        p.ready_kind = WEAPON_READY_HANDS;
        return ReadyHands(pi);
    }
}

int BranchCheckMana(playerinfo_s *pi)
{
    // The client goes on as if there were mana; only the server turns to the previous weapon when
    // the shots run out.
    if (pi->on_client || Weapon_CurrentShotsLeft(pi))
        return BranchUprReady(pi);
    if (pi->g_weapon_prev)
        pi->g_weapon_prev(pi->self_ent);
    return 0;
}

// Returns 0 while shots remain, so the row's other sequences decide. Once they are gone it sets
// the ending sequence and also returns it; setting the same number again in the caller does not
// restart its frames.
static int OutOfAmmo(playerinfo_s *pi, int end_seq)
{
    if (pi->on_client || Weapon_CurrentShotsLeft(pi))
        return 0;
    if (pi->g_weapon_prev)
        pi->g_weapon_prev(pi->self_ent);
    PlayerAnimSetUpperSeq(pi, end_seq);
    return end_seq;
}

int BranchCheckAmmo(playerinfo_s *pi)
{
    const item_s *w = pi->persistent.weapon;
    // Without a weapon the ending falls to the phoenix bow's sequence.
    return OutOfAmmo(pi, w && w->tag == 4 ? ASEQ_WRRBOW_END : ASEQ_WPHBOW_END);
}

int BranchCheckHellAmmo(playerinfo_s *pi) { return OutOfAmmo(pi, ASEQ_WHELL_END); }

// Chooses a fidget for a control row, or 0 for none. Without a random callback or during a
// cinematic freeze the answer is 0.
int BranchIdle(playerinfo_s *pi)
{
    if (pi->cinematic_freeze != 0 || !pi->rand_int)
        return 0;
    int l = pi->lower_seq;
    if (l == 149 || l == 150 || l == 152 || l == 153) {
        static const int pick[3] = {153, 152, 151};
        int              r = pi->rand_int(pi, 0, 6);
        // Three of the seven values asked for pick another fidget, 0 giving 153 for instance; 3 to
        // 6 give 0.
        return r >= 0 && r < 3 ? pick[r] : 0;
    }
    // A second draw halves the chance of 244; the other half gives 0.
    auto final_test = [pi] { return pi->rand_int(pi, 0, 1) == 1 ? 244 : 0; };
    // Of the eleven values 0 to 10 the low ones choose special fidgets, the rest 150. With a bow,
    // 0 gives 245, 2 gives 243, 1 goes to the second draw, and 3 to 10 give 150.
    int  r = pi->rand_int(pi, 0, 10);
    int  kind = pi->persistent.ready_kind;
    if (kind == WEAPON_READY_BOW || pi->on_client)
        return r == 0 ? 245 : r == 2 ? 243 : r == 1 ? final_test() : 150;
    if (kind == WEAPON_READY_SWORDSTAFF || kind == WEAPON_READY_HELLSTAFF)
        return r == 0 ? 156 : r == 1 ? 157 : r == 2 ? 245 : 150;
    switch (r) {
    case 0:
        return 156;
    case 1:
        return 157;
    case 3:
        return 243;
    case 4:
        return 245;
    case 2:
        return final_test();
    default:
        return 150;
    }
}
