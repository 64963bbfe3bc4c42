// The frame update of the player's two halves and the routines that set and
// choose their sequences. Sequence numbers come from the library's own
// tables or from the caller; a number outside the tables is refused here
// rather than indexing past them, since prediction feeds snapshot values in.
#include "p_local.h"

#include <cmath>
#include <initializer_list>

// Runs a player's animation as two halves, legs and torso, each with its own sequence, move and
// frame position in playerinfo_s. AnimUpdateFrame drives a frame: it settles knockdown, rope,
// slide and jump changes first, advances the lower half, then the upper half, and aims the joints
// last. A sequence change goes through the two setters, which leave the frame index at -1 so that
// AdvanceMove starts the new move at its first frame. The update functions follow a finished
// sequence by its control row, whose branch functions read the command flags. The order matters,
// because the torso often copies the frame the legs have just reached.
const int PlayerAnimWeaponSwitchSeq[6 * 6] = {
    0, 46, 0, 47, 48, 49,  // from none
    0, 46, 0, 47, 48, 49,  // hands
    0, 50, 0, 0,  51, 52,  // staff held away
    0, 50, 0, 0,  51, 52,  // staff
    0, 53, 0, 54, 0,  55,  // hellstaff
    0, 56, 0, 57, 58, 59,  // bow
};

static bool ValidSeq(int seq) { return seq >= 0 && seq < NUM_PLAYER_SEQS; }

// The same number means a different row for a chicken, so the form must be settled before a
// sequence is set. The caller checks the range first.
static const playerseqdata_s &LowerRow(const playerinfo_s *pi, int seq)
{
    return IsChicken(pi) ? PlayerChickenData[seq] : PlayerSeqData[seq];
}

// A refused number leaves the record untouched. Setting the sequence that is already playing keeps
// its frame but still reapplies the move, view height and flags.
void PlayerAnimSetLowerSeq(playerinfo_s *pi, int seq)
{
    if (!ValidSeq(seq))
        return;
    if (seq != pi->lower_seq) {
        pi->lower_seq = seq;
        // The frame pointer still points into the old move here. An index below zero makes
        // AdvanceMove drop it and begin at frame 0.
        pi->lower_frame = -1;
        pi->lower_idle = 0;
    }
    const playerseqdata_s &row = LowerRow(pi, seq);
    pi->lower_move = row.move;
    pi->lower_move_seq = seq;
    if (!IsChicken(pi))
        pi->viewheight = static_cast<float>(PlayerSeqData2[seq].view_height);
    // Swaps the bits owned by sequences for those of the new row; bits outside the mask survive
    // the change.
    pi->player_flags = (pi->player_flags & ~PLAYER_FLAG_SEQUENCE_BITS) | (row.flags & PLAYER_FLAG_SEQUENCE_BITS);

    // FL_FLY follows the row each time, so a caller that wants it regardless of the row must set
    // it after this call.
    pi->flags = row.switch1 ? (pi->flags | FL_FLY) : (pi->flags & ~FL_FLY);
    // Reads the player_flags written just above, so it has to stay below that line.
    pi->pm_flags = (pi->player_flags & PLAYER_FLAG_STAND) ? (pi->pm_flags | PMF_STANDING)
                                                          : (pi->pm_flags & ~PMF_STANDING);
    if (!pi->on_client)
        pi->pm_flags = row.switch2 ? (pi->pm_flags | PMF_HOLD) : (pi->pm_flags & ~PMF_HOLD);
}

// Works like the lower setter, but reads PlayerSeqData even for a chicken and touches no movement
// flags. Sequence 0 means the torso has nothing of its own to play.
void PlayerAnimSetUpperSeq(playerinfo_s *pi, int seq)
{
    if (!ValidSeq(seq))
        return;
    if (seq != pi->upper_seq) {
        pi->upper_seq = seq;
        pi->upper_frame = -1;
        pi->upper_idle = 0;
    }
    pi->upper_move = PlayerSeqData[seq].move;
    pi->upper_move_seq = seq;
    // Stands after the reset above, which would otherwise wipe the idle mark for sequence 0.
    if (pi->upper_seq == 0)
        pi->upper_idle = 1;
}

// The next sequence a control row gives: its branch first, then its flag.
static int NextFromRow(playerinfo_s *pi, const seqctrl_s &row)
{
    if (row.branch) {
        int next = row.branch(pi);
        if (next)
            return next;
    }
    // The range test guards the index and also gives flag 0 a meaning: such a row takes seq_clear
    // whatever the commands are.
    bool set = row.cmd_flag > 0 && row.cmd_flag < NUM_CMD_FLAGS && pi->cmd_flags[row.cmd_flag];
    return set ? row.seq_set : row.seq_clear;
}

void PlayerAnimUpperUpdate(playerinfo_s *pi)
{
    // Cleared before the row is consulted, because a ready branch may set it again while it
    // chooses.
    pi->upper_idle = 0;
    if (!ValidSeq(pi->upper_seq))
        pi->upper_seq = 0;
    // No idle fidget is asked for here: it would be a lower-body sequence
    // played by the upper half.
    int next = NextFromRow(pi, SeqCtrl[pi->upper_seq]);
    if (!next)
        pi->upper_idle = 1;
    PlayerAnimSetUpperSeq(pi, next);
}

void PlayerAnimLowerUpdate(playerinfo_s *pi)
{
    // BranchLwrStanding raises this mark when nothing else applies, so it must be cleared before
    // the branch runs.
    pi->lower_idle = 0;
    if (!ValidSeq(pi->lower_seq))
        pi->lower_seq = ASEQ_STAND;
    const seqctrl_s &row = IsChicken(pi) ? ChickenCtrl[pi->lower_seq] : SeqCtrl[pi->lower_seq];
    if (pi->movetype == 2 && pi->lower_seq != ASEQ_STAND)
        PlayerAnimSetLowerSeq(pi, ASEQ_STAND);
    PlayerAnimSetLowerSeq(pi, NextFromRow(pi, row));
}

// A zero answer leaves the torso as it is; the branch may still have changed upper_idle or the
// idle time.
void PlayerAnimUpperIdle(playerinfo_s *pi)
{
    int seq = BranchUprReady(pi);
    if (seq)
        PlayerAnimSetUpperSeq(pi, seq);
}

// Picks one entry at random. The list must not be empty: without a rand_int callback, or with an
// answer out of range, the first entry is used. A number listed twice is twice as likely, so 149
// in a list of seven that names it twice has two chances in seven.
static int Fidget(playerinfo_s *pi, std::initializer_list<int> seqs)
{
    int n = static_cast<int>(seqs.size());
    int r = pi->rand_int ? pi->rand_int(pi, 0, n - 1) : 0;
    if (r < 0 || r >= n)
        r = 0;
    return seqs.begin()[r];
}

void PlayerAnimLowerIdle(playerinfo_s *pi)
{
    int seq = 0;
    if (pi->player_flags & PLAYER_FLAG_SURFSWIM)
        seq = BranchLwrSurfaceSwim(pi);
    else if (pi->player_flags & PLAYER_FLAG_UNDERWATER)
        seq = BranchLwrUnderwaterSwim(pi);
    else if (pi->player_flags & PLAYER_FLAG_ONROPE)
        seq = BranchLwrClimbing(pi);
    // In water or on a rope the function ends here even when the branch gave 0, so neither the
    // standing branch nor a fidget can replace a swim or climb.
    if (pi->player_flags & (PLAYER_FLAG_SURFSWIM | PLAYER_FLAG_UNDERWATER | PLAYER_FLAG_ONROPE)) {
        if (seq)
            PlayerAnimSetLowerSeq(pi, seq);
        return;
    }
    // This call also restarts idle_time unless the legs are in the stand or ready sequence, so it
    // has to come before the waiting time is measured.
    seq = BranchLwrStanding(pi);
    if (seq) {
        PlayerAnimSetLowerSeq(pi, seq);
        return;
    }
    // Fidgets need more than 15 seconds without activity; attack attempts restart the clock too,
    // in the ready functions.
    if (pi->level_time - pi->idle_time <= 15.0f)
        return;

    // These four sequences draw from a list of their own, whatever weapon is ready.
    int l = pi->lower_seq;
    if (l == 149 || l == 150 || l == 152 || l == 153)
        seq = Fidget(pi, {152, 153, 151, 150});
    else if (pi->cinematic_freeze != 0)
        seq = ASEQ_IDLE_LOOKBACK;
    else if (pi->persistent.ready_kind == WEAPON_READY_BOW || pi->on_client)
        seq = Fidget(pi, {244, 243, 149});
    else if (pi->persistent.ready_kind == WEAPON_READY_SWORDSTAFF)
        seq = Fidget(pi, {156, 157, 245, 149});
    else
        seq = Fidget(pi, {156, 157, 244, 243, 245, 149, 149});
    PlayerAnimSetLowerSeq(pi, seq);
}

// Starts the torso's change from the ready kind to the wanted one and returns its sequence, or 0
// when a lost arm, a kind out of range or an empty table entry rules it out.
int PlayerAnimWeaponSwitch(playerinfo_s *pi)
{
    clientpers_s &p = pi->persistent;
    // A change within one kind (spell to spell, bow to bow) readies that kind
    // again: an item's tag numbers its slot, not a kind, and would pick
    // another kind's sequence or none at all.
    int target = pi->switch_ready_kind != p.ready_kind || p.new_weapon ? pi->switch_ready_kind : 0;
    if (!BranchCheckDismemberAction(pi, target))
        return 0;
    if (p.ready_kind < 0 || p.ready_kind > 5 || target < 0 || target > 5)
        return 0;
    // The row is the present kind and the column the target. From hellstaff, 4, to bow, 5, the
    // index is 4 * 6 + 5 = 29, which holds 55.
    int seq = PlayerAnimWeaponSwitchSeq[p.ready_kind * 6 + target];
    if (seq)
        PlayerAnimSetUpperSeq(pi, seq);
    return seq;
}

// Puts the player into a vault and takes away their own motion, so that the sequence alone carries
// them.
void PlayerAnimSetVault(playerinfo_s *pi, int seq)
{
    PlayerAnimSetLowerSeq(pi, seq);
    pi->move_fwd = pi->move_side = pi->move_up = 0;
    VectorClear(pi->velocity);
    // The lower setter has just rewritten FL_FLY, the sequence bits and, on the server, PMF_HOLD
    // from the row, so these forced values must come after it.
    pi->flags |= FL_FROZEN | FL_FLY;
    pi->player_flags = (pi->player_flags & ~PLAYER_FLAG_SEQUENCE_BITS) |
                       (PlayerSeqData[ASEQ_VAULT_LOW].flags & PLAYER_FLAG_SEQUENCE_BITS);
    pi->pm_flags |= PMF_HOLD;
    // Depths of 2 and 3 become 1, which keeps the tests for water above 1 from treating the
    // vaulting player as a swimmer.
    if (pi->water_level > 1)
        pi->water_level = 1;
}

// Unlike the bare setters, this also points both frame pointers at the start of their moves, or at
// null where there is no move.
static void StartMove(playerinfo_s *pi, int lower_seq)
{
    PlayerAnimSetLowerSeq(pi, lower_seq);
    pi->lower_frame_ptr = pi->lower_move ? pi->lower_move->frame : nullptr;
    PlayerAnimSetUpperSeq(pi, ASEQ_NONE);
    pi->upper_frame_ptr = pi->upper_move ? pi->upper_move->frame : nullptr;
}

// The part common to both resets. It relies on the ready kind already being what the player is to
// keep.
static void FinishReset(playerinfo_s *pi)
{
    pi->effects |= EF_SECOND_FRAME;
    pi->effects &= ~(EF_ON_FIRE | EF_HANDS_BURN | EF_CORPSE);
    PlayerSetHandFX(pi, 0, -1);
    clientpers_s &p = pi->persistent;
    if (p.ready_kind == WEAPON_READY_NONE)
        p.ready_kind = WEAPON_READY_HANDS;
    // With both kinds equal and no new weapon, BranchUprReady sees no change pending. The fallback
    // to hands has to come first so that it is copied too.
    pi->switch_ready_kind = p.ready_kind;
    p.new_weapon = nullptr;
    if (!IsChicken(pi) && pi->reset_joint_angles)
        pi->reset_joint_angles(pi);
    for (int &f : pi->cmd_flags)
        f = 0;
}

// Restarts the animation but keeps armour, weapon levels and lost limbs, which PlayerAnimReset
// sets back to their starting values.
void PlayerBasicAnimReset(playerinfo_s *pi)
{
    StartMove(pi, ASEQ_STAND);
    FinishReset(pi);
}

void PlayerAnimReset(playerinfo_s *pi)
{
    StartMove(pi, ASEQ_STAND);
    clientpers_s &p = pi->persistent;
    p.armour_kind = 0;
    p.bow_kind = 0;
    p.staff_level = 1;
    p.hellstaff_kind = 1;
    p.damaged_parts = 0;
    p.ready_kind = WEAPON_READY_HANDS;
    pi->switch_ready_kind = WEAPON_READY_HANDS;
    p.new_weapon = nullptr;
    // Called once the equipment and damage fields above hold their new values.
    PlayerUpdateModelAttributes(pi);
    p.hand_fx_kind = 0;
    FinishReset(pi);
}

// Ends whatever the hands are doing. A held bow or a charging sphere is first passed to its action
// callback, since those tests depend on the upper sequence that the last line clears.
void PlayerInterruptAction(playerinfo_s *pi)
{
    TurnOffPlayerEffects(pi);
    PlayerSound(pi, 31, "misc/null.wav", CHAN_WEAPON, 1.0f, 1.0f);
    const item_s *w = pi->persistent.weapon;
    if (w && w->tag == 4 && pi->upper_seq == ASEQ_WRRBOW_HOLD && pi->act_red_rain_bow)
        pi->act_red_rain_bow(pi, 0);
    else if (w && w->tag == 6 && pi->upper_seq == ASEQ_WPHBOW_HOLD && pi->act_phoenix_bow)
        pi->act_phoenix_bow(pi, 0);
    else if (w && w->tag == 5 && pi->sphere_charging) {
        // Cleared before the callback, which is handed this field's address and so finds it at 0.
        pi->sphere_charging = 0;
        if (pi->act_sphere_create)
            pi->act_sphere_create(pi, &pi->sphere_charging);
    }
    PlayerAnimSetUpperSeq(pi, ASEQ_NONE);
}

// Only raises the flag; AnimUpdateFrame acts on it at its next run. A player without the right
// arm, or with a knockdown already waiting, is left alone.
void KnockDownPlayer(playerinfo_s *pi)
{
    if (!(pi->player_flags & (PLAYER_FLAG_NO_RARM | PLAYER_FLAG_KNOCKDOWN)))
        pi->player_flags |= PLAYER_FLAG_KNOCKDOWN;
}

void PlayerReleaseRope(playerinfo_s *pi) { pi->player_flags &= ~PLAYER_FLAG_ONROPE; }

// The value 2 stops AnimUpdateFrame at its first test and makes AdvanceMove report false when an
// end function sets it.
void PlayerSetDead(playerinfo_s *pi) { pi->dead_state = 2; }

// Advances one half's move by a frame; false when the player died in its end
// function. The frame pointer is trusted only when it lies in the move.
static bool AdvanceMove(playerinfo_s *pi, bool upper)
{
    // References into the record, so one body serves both halves and sees at once a move that the
    // end function has put in place.
    const panimmove_s  *&move = upper ? pi->upper_move : pi->lower_move;
    int                 &index = upper ? pi->upper_frame : pi->lower_frame;
    const panimframe_s *&ptr = upper ? pi->upper_frame_ptr : pi->lower_frame_ptr;

    // The end function runs on the call after the last frame was shown: with 5 frames, when the
    // index is already 4. If it sets a new sequence, that sequence's first frame plays in this
    // same call; if it changes nothing, the move wraps round and loops.
    if (move && index >= move->numframes - 1 && move->endfunc) {
        move->endfunc(pi);
        if (pi->dead_state == 2)
            return false;
    }
    if (upper && !pi->upper_seq)
        return true;
    if (!move || move->numframes <= 0)
        return true;
    // A new sequence arrives here with index -1, and a pointer left from another move fails the
    // range test. Both restart at frame 0.
    if (!ptr || ptr < move->frame || ptr >= move->frame + move->numframes || index < 0) {
        ptr = move->frame;
        index = 0;
    } else {
        index++;
        if (index >= move->numframes)
            index = 0;
        // The pointer is rebuilt from the index, so the index decides the position.
        ptr = move->frame + index;
    }
    // A separate copy, because the functions called below can change the record that ptr refers
    // to; the remaining calls still belong to this frame.
    const panimframe_s *f = ptr;
    if (upper)
        pi->torso_frame = f->framenum;
    else
        pi->frame = f->framenum;
    if (f->movefunc)
        f->movefunc(pi, f->var1, f->var2, f->var3);
    if (f->actionfunc)
        f->actionfunc(pi, f->var4);
    if (f->thinkfunc)
        f->thinkfunc(pi);
    return true;
}

static float WrapRadians(float a)
{
    // fmod leaves less than a full turn either way, so one correction is enough: 350 degrees
    // becomes -10.
    a = std::fmod(a, 2 * static_cast<float>(M_PI));
    if (a >= M_PI)
        a -= 2 * static_cast<float>(M_PI);
    else if (a <= -M_PI)
        a += 2 * static_cast<float>(M_PI);
    return a;
}

static float ClampHalfPi(float a)
{
    float h = static_cast<float>(M_PI) / 2;
    return a > h ? h : a < -h ? -h : a;
}

// Works out in radians how far the joints turn towards the aim. The fields are zeroed first, so an
// early return leaves the unset ones straight.
static void ComputeJointAngles(playerinfo_s *pi)
{
    pi->joint_aim_head_only = 0;
    pi->joint_aim_pitch = pi->joint_aim_yaw = pi->joint_aim_spare = 0;
    constexpr float D2R = static_cast<float>(M_PI) / 180;
    if (pi->aim_target) {
        if (pi->w_flags)
            return;
        vec3_t dir, ang;
        VectorSubtract(pi->aim_target->origin, pi->origin, dir);
        vectoangles(dir, ang);
        // The turn is wrapped, held to a quarter turn and divided by three: a target 120 degrees
        // to the side counts as 90 and gives 30.
        pi->joint_aim_pitch = ClampHalfPi(WrapRadians((ang[PITCH] - pi->angles[PITCH]) * D2R)) / 3;
        pi->joint_aim_yaw = ClampHalfPi(WrapRadians((ang[YAW] - pi->angles[YAW]) * D2R)) / 3;
        return;
    }
    float pitch = ClampHalfPi((pi->angles[PITCH] - pi->aim_angles[PITCH]) * D2R);
    if (pi->w_flags) {
        // Swimmers bend twice as far one way as the other: -30 degrees gives -20, while 30 gives
        // 10. In the two modes below the sign is then turned round.
        pi->joint_aim_pitch = pitch < 0 ? pitch * 2 / 3 : pitch / 3;
        if (pi->w_flags & (SWIMF_NO_DIVE | SWIMF_UNDER)) {
            pi->joint_aim_head_only = 1;
            pi->joint_aim_pitch = -pi->joint_aim_pitch;
        }
        return;
    }
    pi->joint_aim_pitch = pitch / 3;
    // Away from a standing sequence only the pitch is kept and the yaw stays 0.
    if (!(pi->pm_flags & PMF_STANDING)) {
        pi->joint_aim_head_only = 1;
        return;
    }
    float yaw = (pi->aim_angles[YAW] - pi->angles[YAW]) * D2R;
    // Brings the difference to the short way round: aim 350 against body 10 is 340, which becomes
    // -20. There is no quarter-turn limit here, so 150 gives 50.
    yaw = std::fmod(yaw, 2 * static_cast<float>(M_PI));
    if (yaw >= M_PI)
        yaw -= 2 * static_cast<float>(M_PI);
    else if (yaw < -M_PI)
        yaw += 2 * static_cast<float>(M_PI);
    pi->joint_aim_yaw = yaw / 3;
}

static bool InList(int v, std::initializer_list<int> list)
{
    for (int x : list)
        if (x == v)
            return true;
    return false;
}

// Slides, wall hits and vaults of a living player.
static bool WallAndSlide(playerinfo_s *pi)
{
    // A true result ends the frame for AnimUpdateFrame. Only the jump off a wall during a slide
    // gives it; the other changes return false, so the new sequence advances in the same frame.
    int l = pi->lower_seq;
    if (pi->player_flags & PLAYER_FLAG_SLIDE) {
        if (pi->water_level > 1)
            return false;
        if ((pi->player_flags & PLAYER_FLAG_COLLIDE) && InList(l, {107, 108, 109}) && pi->upper_idle &&
            pi->cmd_flags[CMD_BACK]) {
            pi->move_up += 225;
            PlayerAnimSetLowerSeq(pi, ASEQ_JUMPFLIPB);
            PlayerSound(pi, 38, "*offwall.wav", CHAN_VOICE, 0.75f, 1.0f);
            return true;
        }
        float d = std::fabs(pi->ideal_yaw - pi->angles[YAW]);
        // A raw difference near a full turn is a small angle as well: 350 against 10 gives 340 and
        // slides forward, while 200 against 20 gives 180 and slides backward.
        int   seq = (d >= 270 || d <= 90) ? ASEQ_SLIDE_FORWARD : ASEQ_SLIDE_BACKWARD;
        if (seq != l)
            PlayerAnimSetLowerSeq(pi, seq);
        return false;
    }
    if (!(pi->player_flags & PLAYER_FLAG_COLLIDE))
        return false;
    if (InList(l, {72, 73, 75, 76, 120, 121, 122, 250, 251}) && pi->water_level <= 1 && pi->upper_idle) {
        // These sequences may only vault; the second group can also flip off the wall or play its
        // wall sequence. There the vault check comes last in the condition, so it runs only when
        // the rest holds, and a vault it starts is not overwritten.
        PlayerActionCheckVault(pi);
    } else if (InList(l, {93, 94, 95, 96, 107, 108, 109, 206, 207}) && pi->water_level <= 1 && pi->upper_idle &&
               !PlayerActionCheckVault(pi)) {
        if (pi->cmd_flags[CMD_BACK]) {
            pi->move_up += 225;
            PlayerAnimSetLowerSeq(pi, ASEQ_JUMPFLIPB);
            PlayerSound(pi, 39, "*offwall.wav", CHAN_VOICE, 0.75f, 1.0f);
        } else if (PlayerSeqData2[l].wall_seq) {
            PlayerAnimSetLowerSeq(pi, PlayerSeqData2[l].wall_seq);
        }
    }
    return false;
}

// The rope grab and release; the only writes outside the record go through
// the entity the caller named.
static void RopeUpdate(playerinfo_s *pi)
{
    // Release is handled first and ends the step, so a rope let go cannot be caught again in the
    // same frame.
    if (pi->player_flags & PLAYER_FLAG_RELEASEROPE) {
        if (pi->player_flags & PLAYER_FLAG_ONROPE) {
            // The rope entity itself is the game's rope hook's to let go of.
            pi->team_chain = nullptr;
            pi->player_flags &= ~(PLAYER_FLAG_ONROPE | PLAYER_FLAG_RELEASEROPE);
            if (!IsChicken(pi))
                PlayerAnimSetLowerSeq(pi, pi->dead_state == 0 ? ASEQ_CLIMB_OFF : ASEQ_DEATH_A);
        } else {
            pi->player_flags &= ~PLAYER_FLAG_RELEASEROPE;
        }
        return;
    }
    if ((pi->player_flags & PLAYER_FLAG_ONROPE) || !pi->team_chain || pi->ground_ent || pi->on_client ||
        !pi->g_check_rope_grab || pi->dead_state)
        return;
    if (pi->g_check_rope_grab(pi, 0)) {
        pi->player_flags |= PLAYER_FLAG_ONROPE;
        PlayerSound(pi, 37, "player/ropegrab.wav", CHAN_VOICE, 0.75f, 1.0f);
        PlayerAnimSetLowerSeq(pi, ASEQ_CLIMB_ON);
    }
}

void AnimUpdateFrame(playerinfo_s *pi)
{
    if (pi->dead_state == 2)
        return;
    // Both numbers index tables further down, so a bad one from a snapshot costs the whole update.
    if (!ValidSeq(pi->lower_seq) || !ValidSeq(pi->upper_seq))
        return;

    if ((pi->player_flags & PLAYER_FLAG_KNOCKDOWN) && pi->dead_state == 0) {
        pi->player_flags &= ~PLAYER_FLAG_KNOCKDOWN;
        PlayerInterruptAction(pi);
        // Asked again because the interruption runs callbacks that may have changed the state.
        if (pi->dead_state == 0)
            PlayerAnimSetLowerSeq(pi, ASEQ_KNOCK_DOWN);
        return;
    }
    if (!pi->on_client && pi->g_handle_teleport && pi->g_handle_teleport(pi))
        return;

    if ((pi->player_flags & PLAYER_FLAG_DIVE) && (pi->cmd_flags[CMD_FWD] || pi->cmd_flags[CMD_CROUCH])) {
        pi->player_flags &= ~PLAYER_FLAG_DIVE;
        pi->w_flags = (pi->w_flags | SWIMF_NO_DIVE) & ~(SWIMF_SURFACE | SWIMF_DIVING);
        PlayerAnimSetLowerSeq(pi, ASEQ_DIVE);
    }
    RopeUpdate(pi);
    if (!pi->on_client)
        pi->nextthink = pi->level_time + 0.1f;

    if (pi->dead_state == 0 && !IsChicken(pi) && WallAndSlide(pi))
        return;

    // A jump from standing, running or walking asks the branch at once instead of waiting for the
    // move's end function.
    if (pi->cmd_flags[CMD_JUMP] && !IsChicken(pi) && !(pi->water_type & CONTENTS_SLIME)) {
        int l = pi->lower_seq;
        if (l == ASEQ_STAND)
            PlayerAnimSetLowerSeq(pi, BranchLwrStanding(pi));
        else if (l >= 72 && l <= 74)
            PlayerAnimSetLowerSeq(pi, BranchLwrRunning(pi));
        else if (l >= 75 && l <= 77)
            PlayerAnimSetLowerSeq(pi, BranchLwrWalking(pi));
    }

    if (!AdvanceMove(pi, false))
        return;
    // Tested after the lower half has advanced, since its end function may have changed the
    // sequence. A full-body sequence takes the torso along and the upper move does not advance.
    bool lower_full = ValidSeq(pi->lower_seq) && PlayerSeqData2[pi->lower_seq].full_body && !IsChicken(pi);
    if (lower_full) {
        if (pi->reset_joint_angles)
            pi->reset_joint_angles(pi);
        pi->torso_frame = pi->frame;
        return;
    }

    // An attack chosen here sets upper_seq in time for the test below, so its first frame shows in
    // this update.
    if (pi->upper_idle)
        PlayerAnimUpperIdle(pi);
    if (pi->upper_seq) {
        if (!AdvanceMove(pi, true))
            return;
        // Asked a second time because the advance can end the upper sequence; the torso then goes
        // back to the frame of the legs.
        if (pi->upper_seq) {
            // Idle legs take the torso's frame unless the upper sequence is marked as one for the
            // upper half alone.
            if (pi->lower_idle && !(PlayerSeqData[pi->upper_seq].flags & PLAYER_FLAG_UPPERFRAME))
                pi->frame = pi->torso_frame;
            if (PlayerSeqData2[pi->upper_seq].full_body) {
                if (!IsChicken(pi) && pi->reset_joint_angles)
                    pi->reset_joint_angles(pi);
                return;
            }
        } else {
            pi->torso_frame = pi->frame;
        }
    } else {
        pi->torso_frame = pi->frame;
    }

    if (!IsChicken(pi)) {
        ComputeJointAngles(pi);
        if (pi->set_joint_angles)
            pi->set_joint_angles(pi);
    }
}
