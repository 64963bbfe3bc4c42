// The think functions of the walk, run, creep and strafe moves: each frame
// they re-decide the sequence from the command flags, so a change of input
// takes effect at once rather than at the end of the move. Each check is an
// ordered list; the first entry that applies acts and ends the check.
#include "p_local.h"

// Changes between sister sequences without restarting the animation: the
// frame index carries over, so a walk turning into a strafe keeps its step.
void PlayerSwapLowerSeq(playerinfo_s *pi, int seq)
{
    // A sequence outside the table, or one without a move, leaves the lower half exactly as it
    // was. The range is tested before the table is read.
    if (seq < 0 || seq >= NUM_PLAYER_SEQS || !PlayerSeqData[seq].move)
        return;
    const panimmove_s *move = PlayerSeqData[seq].move;
    pi->lower_seq = seq;
    pi->lower_move = move;
    // The sister move may be shorter. Frame 9 carried into an 8-frame move would point past its
    // end, so it restarts at 0; frame 5 stays 5.
    if (pi->lower_frame < 0 || pi->lower_frame >= move->numframes)
        pi->lower_frame = 0;
    pi->lower_frame_ptr = move->frame + pi->lower_frame;
}

static void Set(playerinfo_s *pi, int seq) { PlayerAnimSetLowerSeq(pi, seq); }

// Ends the current lower sequence by going to the one its own control row names, so the way out
// depends on what is playing. An out-of-range sequence has no row and is left alone.
static void SetClear(playerinfo_s *pi)
{
    if (pi->lower_seq >= 0 && pi->lower_seq < NUM_PLAYER_SEQS)
        Set(pi, SeqCtrl[pi->lower_seq].seq_clear);
}

// Back, left, right, forward: the order the crouching rolls are tested in.
static int Crouched(const playerinfo_s *pi, int back, int left, int right, int fwd, int none)
{
    // The first held direction wins: back with left gives back, left with forward gives left.
    if (Cmd(pi, CMD_BACK))
        return back;
    if (Cmd(pi, CMD_STRAFE_L))
        return left;
    if (Cmd(pi, CMD_STRAFE_R))
        return right;
    if (Cmd(pi, CMD_FWD))
        return fwd;
    return none;
}

static bool LocomotionFall(playerinfo_s *pi) { return PlayerFalling(pi, true); }

// The vault check, asked walking into a wall; true when a vault began.
static bool Vaulted(playerinfo_s *pi)
{
    if (!Collided(pi) || !pi->upper_idle || !Cmd(pi, CMD_FWD))
        return false;
    PlayerActionCheckVault(pi);
    // Success is read from the lower sequence the vault check leaves behind. Callers must return
    // on true, or a later entry in their list would replace the vault.
    return pi->lower_seq == ASEQ_VAULT_LOW || pi->lower_seq == ASEQ_UP_HALFWALL;
}

static bool Jumped(playerinfo_s *pi, int fwd, int back, int left, int right)
{
    // Jumping is refused in lava or slime. The caller then goes on down its list as if jump were
    // not held.
    if (!Cmd(pi, CMD_JUMP) || LavaOrSlime(pi))
        return false;
    // A result of 0 means no sequence for the held direction: nothing is set and the caller's list
    // goes on.
    int seq = PlayerByDirection(pi, fwd, back, left, right, 0);
    if (seq)
        Set(pi, seq);
    return seq != 0;
}

static bool Roped(playerinfo_s *pi, byte event)
{
    // The event number is the caller's own: 27 from the walk, 28 from the run and 26 from the
    // creep. The climb starts only after the grab has succeeded.
    if (!PlayerRopeGrab(pi, event))
        return false;
    Set(pi, ASEQ_CLIMB_ON);
    return true;
}

void PlayerActionCheckWalk(playerinfo_s *pi)
{
    int l = pi->lower_seq;
    // Falling comes before everything else, so no ground move can start once it is reported.
    if (LocomotionFall(pi))
        return Set(pi, ASEQ_FALLWALK_GO);
    if (Vaulted(pi))
        return;
    if (Jumped(pi, ASEQ_JUMPFWD_WGO, 215, 220, 225))
        return;
    // Crouch ends the check in both cases. With creep held the directions give crouched moves,
    // otherwise rolls; with no direction both give ASEQ_CROUCH_GO.
    if (Cmd(pi, CMD_CROUCH)) {
        if (CreepButton(pi))
            return Set(pi, Crouched(pi, 247, 248, 249, ASEQ_CROUCH_WALK_F, ASEQ_CROUCH_GO));
        return Set(pi, Crouched(pi, ASEQ_ROLL_B, ASEQ_ROLL_L, ASEQ_ROLL_R, ASEQ_ROLLDIVEF_W, ASEQ_CROUCH_GO));
    }
    if (Cmd(pi, CMD_FWD)) {
        // Side 0 is left and 1 is right, added to the left-hand sequence number: running forward
        // and right gives 212 + 1 = 213. The pairs must stay adjacent in the sequence table.
        for (int side = 0; side < 2; side++) {
            if (!Cmd(pi, side ? CMD_STRAFE_R : CMD_STRAFE_L))
                continue;
            if (CreepButton(pi))
                return Set(pi, 208 + side);
            if (RunButton(pi))
                return Set(pi, 212 + side);
            // A walking strafe already playing falls through, so the action and quick-turn checks
            // below still work during a diagonal walk.
            if (l != 210 + side)
                return PlayerSwapLowerSeq(pi, 210 + side);
        }
    }
    if (Cmd(pi, CMD_BACK) && Cmd(pi, CMD_STRAFE_L)) {
        // A left back-strafe ends the check whatever it does.
        if (CreepButton(pi))
            Set(pi, 234);
        else if (!RunButton(pi) && l != ASEQ_WALK_STRAFEB_LEFT)
            PlayerSwapLowerSeq(pi, ASEQ_WALK_STRAFEB_LEFT);
        return;
    }
    if (Cmd(pi, CMD_BACK) && Cmd(pi, CMD_STRAFE_R)) {
        if (CreepButton(pi))
            return Set(pi, 235);
        if (RunButton(pi))
            return;
        // Unlike the left back-strafe, one already playing on this side goes on to the checks
        // below.
        if (l != ASEQ_WALK_STRAFEB_RIGHT)
            return PlayerSwapLowerSeq(pi, ASEQ_WALK_STRAFEB_RIGHT);
    }
    if (Cmd(pi, CMD_CREEP_F))
        return Set(pi, ASEQ_CREEPF);
    if (Cmd(pi, CMD_RUN_F))
        return Set(pi, ASEQ_RUNF);
    if (Cmd(pi, CMD_CREEP_B))
        return Set(pi, ASEQ_CREEPB);
    // The rope has first claim on the action button. Failing that, the puzzle item is tried, then
    // a jump grab, which also needs a collision and an idle upper half. If none takes, the list
    // continues, so holding action does not block movement.
    if (Cmd(pi, CMD_ACTION)) {
        if (Roped(pi, 27))
            return;
        PlayerActionUsePuzzle(pi);
        if (Collided(pi) && pi->upper_idle && PlayerActionCheckJumpGrab(pi))
            return Set(pi, ASEQ_JUMPSTD_GO);
    }
    if (Cmd(pi, CMD_QUICKTURN))
        return Set(pi, ASEQ_TURN180);
    if (Cmd(pi, CMD_WALK_F) && !Strafing(pi) && l != ASEQ_WALKF)
        return Set(pi, ASEQ_WALKF);
    if (Cmd(pi, CMD_BACK) && !Strafing(pi)) {
        // Running backward becomes a back spring, but only while not attacking and with the upper
        // half idle; otherwise the current sequence plays on.
        if (Cmd(pi, CMD_RUN_B)) {
            if (!Cmd(pi, CMD_ATTACK) && pi->upper_idle)
                return Set(pi, ASEQ_JUMPSPRINGBGO);
        } else if (l != ASEQ_WALKB) {
            return Set(pi, ASEQ_WALKB);
        }
    }
    // Without forward or back the move ends through its clear sequence, even if a strafe key is
    // still held.
    if (!Cmd(pi, CMD_FWD) && !Cmd(pi, CMD_BACK))
        SetClear(pi);
}

void PlayerActionCheckRun(playerinfo_s *pi)
{
    int l = pi->lower_seq;
    // The staff attack on the run is tested ahead of vaults, strafes and jumps, so none of them
    // can pre-empt it.
    if (Cmd(pi, CMD_ATTACK) && Cmd(pi, CMD_RUN_F) && pi->persistent.ready_kind == WEAPON_READY_SWORDSTAFF &&
        !(pi->player_flags & PLAYER_FLAG_NO_RARM) && !IsChicken(pi)) {
        // With the advanced staff, strafing selects 133 and running straight 132. Otherwise a
        // random draw decides, and without a random callback it is 132.
        bool second = pi->advanced_staff ? Strafing(pi) : (pi->rand_int && pi->rand_int(pi, 0, 1) != 0);
        return Set(pi, second ? 133 : 132);
    }
    if (Vaulted(pi))
        return;
    // Entering the running strafe swaps and keeps the step; if run has been let go, the walking
    // strafe is set afresh. Once 212 is playing, this entry is passed over and the list goes on.
    if (Cmd(pi, CMD_FWD) && Cmd(pi, CMD_STRAFE_L) && l != 212) {
        if (RunButton(pi))
            return PlayerSwapLowerSeq(pi, 212);
        return Set(pi, 210);
    }
    if (Cmd(pi, CMD_FWD) && Cmd(pi, CMD_STRAFE_R) && l != 213) {
        if (RunButton(pi))
            return PlayerSwapLowerSeq(pi, 213);
        return Set(pi, 211);
    }
    // A readied staff replaces only the forward jump, with the pole vault. The other three
    // directions are the same as from a walk.
    bool staff = pi->persistent.ready_kind == WEAPON_READY_SWORDSTAFF && !(pi->player_flags & PLAYER_FLAG_NO_RARM);
    if (Jumped(pi, staff ? ASEQ_POLEVAULT1_W : ASEQ_JUMPFWD_WGO, 215, 220, 225))
        return;
    if (Cmd(pi, CMD_WALK_F))
        return Set(pi, ASEQ_WALKF);
    // At a run, crouch with no direction still dives forward, where the walk check would go to
    // ASEQ_CROUCH_GO.
    if (Cmd(pi, CMD_CROUCH))
        return Set(pi, Crouched(pi, ASEQ_ROLL_B, ASEQ_ROLL_L, ASEQ_ROLL_R, ASEQ_ROLLDIVEF_W, ASEQ_ROLLDIVEF_W));
    if (Cmd(pi, CMD_ACTION)) {
        if (Roped(pi, 28))
            return;
        PlayerActionUsePuzzle(pi);
    }
    if (Cmd(pi, CMD_QUICKTURN))
        return Set(pi, ASEQ_TURN180);
    if (Cmd(pi, CMD_CREEP_F))
        return Set(pi, ASEQ_CREEPF);
    if (Cmd(pi, CMD_RUN_F) && !Strafing(pi) && l != ASEQ_RUNF)
        return Set(pi, ASEQ_RUNF);
    if (Cmd(pi, CMD_BACK)) {
        if (!Cmd(pi, CMD_RUN_B))
            return Set(pi, ASEQ_WALKB);
        if (!Cmd(pi, CMD_ATTACK) && pi->upper_idle)
            return Set(pi, ASEQ_JUMPSPRINGBGO);
    }
    if (!Cmd(pi, CMD_FWD) && !Cmd(pi, CMD_BACK))
        SetClear(pi);
}

int PlayerActionCheckCreepMoveForward(playerinfo_s *pi) { return CheckCreep(pi, 1); }
int PlayerActionCheckCreepMoveBack(playerinfo_s *pi) { return CheckCreep(pi, -1); }

// Creeping on while the ground ahead holds; the step at an edge stops it.
static bool CreepOn(playerinfo_s *pi, int flag, int seq, int (*safe)(playerinfo_s *))
{
    // Strafing is left to the swaps made earlier in the creep check.
    if (!Cmd(pi, flag) || Strafing(pi))
        return false;
    // Coming from another sequence, the creep starts only if the ground check passes, and the
    // frame ends here either way. Already creeping, a passed check returns false so that the list
    // goes on, and a failed one stops the creep.
    if (pi->lower_seq != seq) {
        if (safe(pi))
            Set(pi, seq);
        else
            SetClear(pi);
        return true;
    }
    if (safe(pi))
        return false;
    SetClear(pi);
    return true;
}

void PlayerActionCheckCreep(playerinfo_s *pi)
{
    int l = pi->lower_seq;
    if (Vaulted(pi))
        return;
    if (Jumped(pi, ASEQ_JUMPFWD_SGO, ASEQ_JUMPBACK_SGO, ASEQ_JUMPLEFT_SGO, ASEQ_JUMPRIGHT_SGO))
        return;
    // The first pass is forward with the pair 208 and 209, the second backward with 234 and 235.
    // Swapping keeps the step when a strafe key joins a creep.
    for (int back = 0; back < 2; back++) {
        if (!Cmd(pi, back ? CMD_CREEP_B : CMD_CREEP_F))
            continue;
        int left = back ? 234 : 208;
        if (Cmd(pi, CMD_STRAFE_L) && l != left)
            return PlayerSwapLowerSeq(pi, left);
        if (Cmd(pi, CMD_STRAFE_R) && l != left + 1)
            return PlayerSwapLowerSeq(pi, left + 1);
    }
    if (Cmd(pi, CMD_WALK_F))
        return Set(pi, ASEQ_WALKF);
    if (Cmd(pi, CMD_RUN_F))
        return Set(pi, ASEQ_RUNF);
    // Forward has no roll or crouched walk of its own here: it gives the same sequence as no
    // direction.
    if (Cmd(pi, CMD_CROUCH))
        return Set(pi, Crouched(pi, 247, 248, 249, ASEQ_CROUCH_GO, ASEQ_CROUCH_GO));
    if (Cmd(pi, CMD_ACTION) && Roped(pi, 26))
        return;
    if (Cmd(pi, CMD_QUICKTURN))
        return Set(pi, ASEQ_TURN180);
    if (CreepOn(pi, CMD_CREEP_F, ASEQ_CREEPF, PlayerActionCheckCreepMoveForward))
        return;
    if (CreepOn(pi, CMD_CREEP_B, ASEQ_CREEPB, PlayerActionCheckCreepMoveBack))
        return;
    if (!Cmd(pi, CMD_FWD) && !Cmd(pi, CMD_BACK))
        SetClear(pi);
}

// The same check serves both ways, since it reads the direction from the command flags.
void PlayerActionCheckCreepBack(playerinfo_s *pi) { PlayerActionCheckCreep(pi); }

void PlayerActionCheckStrafe(playerinfo_s *pi)
{
    bool left = Cmd(pi, CMD_STRAFE_L), right = Cmd(pi, CMD_STRAFE_R);
    // Forward and back come before the pure strafe moves. Where both strafe keys are held, left
    // wins: forward with both gives 210.
    if (Cmd(pi, CMD_FWD))
        return Set(pi, left ? 210 : right ? 211 : ASEQ_WALKF);
    if (Cmd(pi, CMD_BACK))
        return Set(pi, left ? ASEQ_WALK_STRAFEB_LEFT : right ? ASEQ_WALK_STRAFEB_RIGHT : ASEQ_WALKB);
    if (Cmd(pi, CMD_JUMP) && (left || right))
        return Set(pi, left ? ASEQ_JUMPLEFT_SGO : ASEQ_JUMPRIGHT_SGO);
    if (Cmd(pi, CMD_CROUCH) && (left || right))
        return Set(pi, left ? ASEQ_ROLL_L : ASEQ_ROLL_R);
    if (left && pi->lower_seq != ASEQ_STRAFEL)
        return Set(pi, ASEQ_STRAFEL);
    if (right && pi->lower_seq != ASEQ_STRAFER)
        return Set(pi, ASEQ_STRAFER);
    if (!left && !right)
        SetClear(pi);
}

void PlayerActionCheckBranchRunningStrafe(playerinfo_s *pi)
{
    int seq = BranchLwrRunningStrafe(pi);
    // 0 means no branch, and the running strafe plays on.
    if (seq)
        Set(pi, seq);
}

// The strafes that move forward or back as well. Each pair is a left-hand
// and a right-hand sequence; what a check does when the speed button
// changes, when its forward or back flag is let go, and which check it
// hands over to, are the row's.
struct unstrafe_s {
    int  left;                  // the left-hand sequence; the right one follows it
    int  axis;                  // CMD_FWD or CMD_BACK
    // Both arrays are indexed by side, 0 for left and 1 for right, as are the released ones below.
    int  plain[2], run[2];      // on a speed change: no button, run button (0: none)
    // Without this the creep row would leave for 210 while creep is still held, because run is not
    // held then either.
    bool plain_needs_no_creep;  // the plain change is for neither creep nor run
    // Used when the axis flag is let go with a strafe key still down. The run variant applies if
    // the run button is held and its entry is not 0.
    int  released[2], released_run[2];
    void (*base)(playerinfo_s *pi);
};

static void UnStrafe(playerinfo_s *pi, const unstrafe_s &u)
{
    int  l = pi->lower_seq;
    bool left = Cmd(pi, CMD_STRAFE_L), right = Cmd(pi, CMD_STRAFE_R);
    // With neither key held this reads 1, so it may be used only where one of them is known to be
    // down. With both held, left counts.
    int  side = left ? 0 : 1;
    if (left || right) {
        bool plain = !RunButton(pi) && (!u.plain_needs_no_creep || !CreepButton(pi));
        // Leaving the creep pair: 208 with run pressed becomes 212, and with both buttons up
        // becomes 210. This comes before the axis test, so it applies even if forward has just
        // been let go.
        if (u.run[side] && RunButton(pi))
            return Set(pi, u.run[side]);
        if (u.plain[side] && plain)
            return Set(pi, u.plain[side]);
    }
    if (Cmd(pi, u.axis)) {
        // The sequence already matches a held key, so the ordinary check of this speed decides.
        // With both keys held either side counts as a match, which keeps the legs from switching
        // back and forth.
        if ((left && l == u.left) || (right && l == u.left + 1))
            return u.base(pi);
        if (right && l == u.left)
            return PlayerSwapLowerSeq(pi, u.left + 1);
    } else if (left || right) {
        // Letting go of back in the walking back-strafe to the left gives 88, or 230 with run
        // held.
        int seq = RunButton(pi) && u.released_run[side] ? u.released_run[side] : u.released[side];
        return Set(pi, seq);
    }
    // Reached only with the axis flag still held, as the branch above returns when a strafe key is
    // down without it.
    if (left && l == u.left + 1)
        return PlayerSwapLowerSeq(pi, u.left);
    u.base(pi);
}

static const unstrafe_s kCreepUnStrafe = {208,  CMD_FWD,  {210, 211}, {212, 213},
                                          true, {88, 90}, {0, 0},     PlayerActionCheckCreep};
static const unstrafe_s kWalkUnStrafe = {210,   CMD_FWD,  {0, 0}, {212, 213},
                                         false, {88, 90}, {0, 0}, PlayerActionCheckWalk};
static const unstrafe_s kRunUnStrafe = {212,   CMD_FWD,    {210, 211}, {0, 0},
                                        false, {231, 233}, {0, 0},     PlayerActionCheckRun};
// The two backward rows have no speed-change entries, so a change of speed is left to their base
// check.
static const unstrafe_s kCreepBackUnStrafe = {234,   CMD_BACK, {0, 0},     {0, 0},
                                              false, {88, 90}, {230, 232}, PlayerActionCheckCreep};
static const unstrafe_s kWalkBackUnStrafe = {236,   CMD_BACK, {0, 0},     {0, 0},
                                             false, {88, 90}, {230, 232}, PlayerActionCheckWalk};

void PlayerActionCheckCreepUnStrafe(playerinfo_s *pi) { UnStrafe(pi, kCreepUnStrafe); }
void PlayerActionCheckWalkUnStrafe(playerinfo_s *pi) { UnStrafe(pi, kWalkUnStrafe); }
void PlayerActionCheckRunUnStrafe(playerinfo_s *pi) { UnStrafe(pi, kRunUnStrafe); }
void PlayerActionCheckCreepBackUnStrafe(playerinfo_s *pi) { UnStrafe(pi, kCreepBackUnStrafe); }
void PlayerActionCheckWalkBackUnStrafe(playerinfo_s *pi) { UnStrafe(pi, kWalkBackUnStrafe); }

void PlayerActionCheckWalkBack(playerinfo_s *pi)
{
    if (!Cmd(pi, CMD_BACK))
        return PlayerActionCheckWalk(pi);
    for (int side = 0; side < 2; side++) {
        int seq = ASEQ_WALK_STRAFEB_LEFT + side;
        // A back-strafe already playing on this side is skipped, which lets the walk check below
        // handle the rest of the input.
        if (!Cmd(pi, side ? CMD_STRAFE_R : CMD_STRAFE_L) || pi->lower_seq == seq)
            continue;
        // With run held the strafe is set anew; at a walk it is swapped in and keeps the step.
        if (RunButton(pi))
            return Set(pi, seq);
        return PlayerSwapLowerSeq(pi, seq);
    }
    PlayerActionCheckWalk(pi);
}
