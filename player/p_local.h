// What the player-animation library's own files share: its table rows, the
// tables and moves, and the routines the tables and frames name. Everything
// a routine knows of the world comes through the playerinfo record.
#pragma once

#include "player.h"
#include "qcommon/cmodel.h"

#include <cstring>

// One row of a control table: a branch function answers first (non-zero is
// the next sequence), else the command flag chooses between two sequences.
struct seqctrl_s {
    // An index into the record's cmd_flags, in the way Cmd() takes one, and not a bit mask.
    int cmd_flag;
    // Taken when the command flag is set and the branch, if any, answered 0; seq_clear is its
    // counterpart for a flag that is not set.
    int seq_set;
    int seq_clear;
    // Because 0 means that the branch leaves the choice to the flag, a branch cannot ask for
    // sequence 0. Any function that takes the record and returns an int has the right type, so the
    // compiler will not notice a routine whose int means something else.
    int (*branch)(playerinfo_s *pi);
};

// What goes with playing a sequence. The move is held by address, so several sequences can share
// one move, and a move must last as long as the table that points to it.
struct playerseqdata_s {
    const panimmove_s *move;
    short              switch1;  // entity flag 0x01 while this is the lower sequence
    short              switch2;  // server movement flag 0x40 while this is the lower sequence
    int                flags;
};

// A second row for the same sequence number, kept in a table of its own beside playerseqdata_s. A
// change to the numbering has to be carried through both.
struct playerseqdata2_s {
    byte full_body;
    int  view_height;
    int  wall_seq;
    int  water_seq;
};

// The six tables from here to PlayerSeqData2 have one length and are read by the same sequence
// number, so a sequence put in or moved must be put in or moved in all of them at the same place.
// Rows left off the end are filled with zeros without a warning: a null name, a null move, a null
// branch.
extern const char *const      SeqName[NUM_PLAYER_SEQS];
extern const seqctrl_s        SeqCtrl[NUM_PLAYER_SEQS];
// Has the row type and the length of SeqCtrl, so a sequence number that is valid for the one form
// is valid for the other, and only the choice of table differs.
extern const seqctrl_s        ChickenCtrl[NUM_PLAYER_SEQS];
extern const playerseqdata_s  PlayerSeqData[NUM_PLAYER_SEQS];
// The chicken form's counterpart of PlayerSeqData. The two must agree on what a sequence number
// stands for, as nothing in a row says which form it was written for.
extern const playerseqdata_s  PlayerChickenData[NUM_PLAYER_SEQS];
extern const playerseqdata2_s PlayerSeqData2[NUM_PLAYER_SEQS];
// A 6 by 6 grid laid out flat, 36 entries in all. Read as row * 6 + column, row 2 and column 3
// make entry 15. Both must stay within 0 to 5: a column of 6 would silently read the start of the
// next row.
extern const int              PlayerAnimWeaponSwitchSeq[6 * 6];

// Reads the record's flags word, not player_flags, which Collided reads; the two hold different
// sets of bits.
inline bool IsChicken(const playerinfo_s *pi) { return (pi->flags & FL_MORPHED) != 0; }

// What the branches and the frame checks ask of the record.
inline bool Cmd(const playerinfo_s *pi, int flag) { return pi->cmd_flags[flag] != 0; }
// True as well when both directions are held; the two do not cancel out here.
inline bool Strafing(const playerinfo_s *pi) { return Cmd(pi, CMD_STRAFE_L) || Cmd(pi, CMD_STRAFE_R); }
// Looks for either of two bits, together 0x18. A type of 0x28 gives 0x08 and counts, while 0x20
// alone gives 0 and does not. How deep the player stands is not asked, so a caller that cares must
// test water_level too.
inline bool LavaOrSlime(const playerinfo_s *pi) { return (pi->water_type & (0x08 | 0x10)) != 0; }
// Tests a bit in the buttons word, where Cmd() reads an entry of the cmd_flags array. BUTTON_
// masks and CMD_ indices are both plain numbers, and one used in place of the other would still
// compile.
inline bool RunButton(const playerinfo_s *pi) { return (pi->buttons & BUTTON_RUN) != 0; }
inline bool CreepButton(const playerinfo_s *pi) { return (pi->buttons & BUTTON_CREEP) != 0; }
// Reports the flag as it stands in the record and does no trace of its own, so the answer is as
// fresh as the last write to player_flags.
inline bool Collided(const playerinfo_s *pi) { return (pi->player_flags & PLAYER_FLAG_COLLIDE) != 0; }

// Content bits a ledge or a wall must have to be held or climbed.
constexpr int CONTENTS_HOLDABLE = 0x01 | 0x02;

// The name a footstep, landing or vault sound starts with, or null off the
// ground; the material byte of the surface chooses it.
const char *GetClientGroundSurfaceMaterialName(const playerinfo_s *pi);
float       CL_NormaliseAngle(float a);

// p_main.cpp
extern player_import_s pi_import;
void                   PlayerInit(playerinfo_s *pi, int complete_reset);
void                   PlayerUpdateCmdFlags(playerinfo_s *pi);
void                   PlayerUpdate(playerinfo_s *pi);
void                   PlayerFallingDamage(playerinfo_s *pi);
void                   PlayerIntLand(playerinfo_s *pi, float landspeed);
// The result comes back through `out`, so the caller provides the trace_s. The box runs from start
// to end, with mins and maxs as its corners relative to the moving point; note that `end` comes
// after the two corners.
void PlayerTrace(playerinfo_s *pi, const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end,
                 trace_s *out);

// p_anim.cpp
void AnimUpdateFrame(playerinfo_s *pi);
// The lower and the upper half of the body each have a sequence of their own, set by separate
// calls. seq is a number for the tables above, so it has to lie between 0 and NUM_PLAYER_SEQS - 1.
void PlayerAnimSetLowerSeq(playerinfo_s *pi, int seq);
void PlayerAnimSetUpperSeq(playerinfo_s *pi, int seq);
void PlayerAnimUpperIdle(playerinfo_s *pi);
void PlayerAnimLowerIdle(playerinfo_s *pi);
void PlayerAnimUpperUpdate(playerinfo_s *pi);
void PlayerAnimLowerUpdate(playerinfo_s *pi);
void PlayerAnimSetVault(playerinfo_s *pi, int seq);
void PlayerBasicAnimReset(playerinfo_s *pi);
void PlayerAnimReset(playerinfo_s *pi);
// Returns an int where its neighbours return nothing, and so has the type of a seqctrl_s branch.
int  PlayerAnimWeaponSwitch(playerinfo_s *pi);
void PlayerInterruptAction(playerinfo_s *pi);
void KnockDownPlayer(playerinfo_s *pi);
void PlayerReleaseRope(playerinfo_s *pi);
void PlayerSetDead(playerinfo_s *pi);

// p_items.cpp
extern item_s itemlist[];
// The bound of itemlist is not known from the declaration above, so sizeof cannot be used on it
// here; this count is the way to learn the number of rows. It is zero until InitItems has run.
extern int    num_items;
// Has to run before the lookups below are used. It does nothing but set the count, so running it
// again is harmless.
void          InitItems();
// The answer is also a slot in the persistent inventory. Test it for 0 before using it as one,
// since 0 means that there is no such item.
int           GetItemIndex(const item_s *item);
// Gives null for 0, so taking an item to its index and back never yields the empty first row.
item_s       *GetItemByIndex(int index);
// The name to use when one particular row is wanted, since no two rows share a classname.
item_s       *FindItemByClassname(const char *classname);
// Where several rows share a pickup name the first is returned: "Def-mana" gives the half-size
// defensive row, 18, and not the full or combined ones.
item_s       *FindItem(const char *pickup_name);
// Changes the weapon in hand at once and remembers the old one. It neither reads nor clears
// new_weapon, so a waiting change outlives the call and is the caller's to settle.
void          Weapon_Ready(playerinfo_s *pi, item_s *item);
// This and the three after it leave the weapon in hand alone and return nothing, so a caller who
// must know whether the request was taken has to look at new_weapon afterwards. A null item is
// ignored by all four.
void          Weapon_EquipSwordStaff(playerinfo_s *pi, item_s *item);
// Unlike the staff, a spell may replace another spell that is still waiting. Too little mana
// refuses it, except for the item with tag 1.
void          Weapon_EquipSpell(playerinfo_s *pi, item_s *item);
void          Weapon_EquipHellStaff(playerinfo_s *pi, item_s *item);
// May replace a waiting bow but nothing else that waits. The item says which bow is meant, because
// both kinds are recorded under the one ready kind.
void          Weapon_EquipBow(playerinfo_s *pi, item_s *item);
// Has the signature of the weapon routines, but flips the armour kind on the spot and never looks
// at the item, so null will do. Two calls in a row undo each other when the kind is 0 or 1.
void          Weapon_EquipArmor(playerinfo_s *pi, item_s *item);
// Whole uses left of the weapon in hand, from the stock in the inventory. 0 covers three cases: no
// weapon, a weapon that spends nothing, and too little for one use.
int           Weapon_CurrentShotsLeft(playerinfo_s *pi);
// intent has no effect on the answer, which is for the record's current defence item.
int           Defence_CurrentShotsLeft(playerinfo_s *pi, int intent);

// p_branch.cpp: world checks and branches
int  CheckFall(playerinfo_s *pi);
// Has the type of a branch, but it and CheckFall are world checks; whether a non-zero answer is a
// sequence must be known before one of them is put in a control table.
int  CheckUncrouch(playerinfo_s *pi);
// The extra argument keeps this out of the branch member of seqctrl_s; it has to be called from a
// routine that knows the direction.
int  CheckCreep(playerinfo_s *pi, int dir);
int  CheckSlopedStand(playerinfo_s *pi);
// Takes an item's tag and not its row number: for row 9 the equip routines pass 7. They give up
// when the answer is 0, so non-zero has to mean that the weapon can be used.
int  BranchCheckDismemberAction(playerinfo_s *pi, int weapon);
// From here to BranchIdle the routines share the type of seqctrl_s::branch: they get the record
// alone and can answer with the next sequence, or with 0 to leave the choice to the command flag.
int  BranchLwrStanding(playerinfo_s *pi);
int  BranchLwrStandingRun(playerinfo_s *pi);
int  BranchLwrWalking(playerinfo_s *pi);
int  BranchLwrRunning(playerinfo_s *pi);
int  BranchLwrRunningStrafe(playerinfo_s *pi);
int  BranchLwrShortstep(playerinfo_s *pi);
int  BranchLwrBackspring(playerinfo_s *pi);
int  BranchLwrJumping(playerinfo_s *pi);
int  BranchLwrKnockDown(playerinfo_s *pi);
int  BranchLwrCrouching(playerinfo_s *pi);
int  BranchLwrSurfaceSwim(playerinfo_s *pi);
int  BranchLwrUnderwaterSwim(playerinfo_s *pi);
int  BranchLwrClimbing(playerinfo_s *pi);
int  BranchUprReady(playerinfo_s *pi);
int  BranchCheckMana(playerinfo_s *pi);
int  BranchCheckAmmo(playerinfo_s *pi);
int  BranchCheckHellAmmo(playerinfo_s *pi);
int  BranchIdle(playerinfo_s *pi);
// The same type as the branches above, so it can stand in a ChickenCtrl row just as they do in
// SeqCtrl.
int  ChickenBranchLwrStanding(playerinfo_s *pi);
// The bool result and the second argument both keep this from being a table branch; it is for
// other routines to call.
bool PlayerFalling(playerinfo_s *pi, bool test_liquid);
// A sequence by the held direction, tested forward, back, left, right.
int PlayerByDirection(const playerinfo_s *pi, int fwd, int back, int left, int right, int none);
int PlayerVaultStarted(playerinfo_s *pi);
// A rope taken when action is held: `event` 0 plays no sound; the on-rope
// flag is set only by the grabs that set it (a walk, a run, a jump).
bool PlayerRopeGrab(playerinfo_s *pi, byte event, bool on_rope = true);

// An effect with its event id through the side's own callback; an ownerless
// one is placed by its origin alone (the client drops those, the server's
// copy is the one seen).
template <typename... Args>
void PlayerEffect(playerinfo_s *pi, bool owned, byte event, int type, int flags, const vec3_t origin, const char *fmt,
                  Args... args)
{
    // Client and game each have a callback of their own, and on_client decides which is used, so
    // one call in shared code makes one effect on each side that runs it. A side whose callback is
    // not set makes nothing.
    if (pi->on_client) {
        // While repredicting is set nothing is made, so a move that is run again does not bring
        // its effect a second time. The game's side has no such test.
        if (pi->cl_create_effect && !pi->repredicting)
            pi->cl_create_effect(event, owned ? pi->self_ent : nullptr, type, flags, origin, fmt, args...);
    } else if (pi->g_create_effect) {
        // The arguments after fmt are handed on as they come, and nothing here checks them against
        // it: their number, order and types must suit the format string. They are taken by value,
        // so an array arrives as a pointer and must still be valid when the callback reads it.
        pi->g_create_effect(event, owned ? pi->self_ent : nullptr, type, flags, origin, fmt, args...);
    }
}

// p_actions.cpp: move functions, jumps, crouch and the sound actions
void PlayerSound(playerinfo_s *pi, byte event, const char *name, chan_t channel, float vol, float attn);
// Takes the same event id and effect type as PlayerEffect, so the values given when an effect is
// made are the ones to keep for removing it.
void PlayerRemoveEffects(playerinfo_s *pi, byte event, int type);
// This and the six routines after it take three values, the shape PFM expects of a move function.
// Its a, b and c arrive as fwd, right and up in that order, so a sideways step goes in b.
void PlayerMoveFunc(playerinfo_s *pi, float fwd, float right, float up);
void PlayerMoveUpperFunc(playerinfo_s *pi, float fwd, float right, float up);
void PlayerSwimMoveFunc(playerinfo_s *pi, float fwd, float right, float up);
void PlayerMoveForce(playerinfo_s *pi, float fwd, float right, float up);
void PlayerJumpMoveForce(playerinfo_s *pi, float fwd, float right, float up);
void PlayerJumpNudge(playerinfo_s *pi, float fwd, float right, float up);
void PlayerMoveALittle(playerinfo_s *pi, float fwd, float right, float up);
// Takes the record alone and so cannot be given to PFM as a move function; its shape is that of
// the think argument.
void PlayerMoveAdd(playerinfo_s *pi);
// The jump and sound actions that take a value fit the action argument of PF and PFM, and the
// number written after the action in the frame row is what arrives as `value`. Left out, it is 0.
void PlayerActionJump(playerinfo_s *pi, float value);
void PlayerActionJumpBack(playerinfo_s *pi, float value);
void PlayerActionFlip(playerinfo_s *pi, float value);
// Without a value parameter this is not an action in the sense of PF. To use it in a frame row it
// goes last, after the action and its value, even if those are only nullptr and 0.
void PlayerActionCheckDoubleJump(playerinfo_s *pi);
void PlayerActionSetCrouchHeight(playerinfo_s *pi);
void PlayerActionCheckUncrouchToFinishSeq(playerinfo_s *pi);
void PlayerActionSetQTEndTime(playerinfo_s *pi, float value);
void PlayerActionTurn180(playerinfo_s *pi);
void PlayerActionDrownFloatUp(playerinfo_s *pi);
void PlayerActionFootstep(playerinfo_s *pi, float value);
void PlayerActionSwimSound(playerinfo_s *pi, float value);
void PlayerActionSwim(playerinfo_s *pi, float value);
void PlayerActionSwimIdleSound(playerinfo_s *pi, float value);
void PlayerActionClimbWallSound(playerinfo_s *pi, float value);
void PlayerActionClimbFinishSound(playerinfo_s *pi, float value);
void PlayerActionClimbStartSound(playerinfo_s *pi, float value);
void PlayerActionBowReadySound(playerinfo_s *pi, float value);
void PlayerActionVaultSound(playerinfo_s *pi, float value);
// This and the four below it take no value, while the PlayerAction forms further down do; the two
// shapes go in different places of a frame row and cannot be exchanged.
void PlayerPlaySlide(playerinfo_s *pi);
void PlayFly(playerinfo_s *pi);
void PlaySlap(playerinfo_s *pi);
void PlayScratch(playerinfo_s *pi);
void PlaySigh(playerinfo_s *pi);
void PlayerActionFly(playerinfo_s *pi, float value);
void PlayerActionSlap(playerinfo_s *pi, float value);
void PlayerActionScratch(playerinfo_s *pi, float value);
void PlayerActionSigh(playerinfo_s *pi, float value);
void SpawnDustPuff(playerinfo_s *pi);
void PlayerActionDustPuff(playerinfo_s *pi, float value);

// p_chicken.cpp: the chicken form's branches and frame functions
void ChickenBranchidle(playerinfo_s *pi);
// The routines here that take the record alone suit the think argument; the two with a float suit
// the action argument.
void PlayerChickenJump(playerinfo_s *pi);
void PlayerChickenCheckFlap(playerinfo_s *pi);
void PlayerChickenFlap(playerinfo_s *pi);
void PlayerChickenCluck(playerinfo_s *pi, float x);
// The number is unnamed but has to stay, because the action argument of PF and PFM calls for a
// function that takes one.
void ChickenStepSound(playerinfo_s *pi, float);
void PlayerChickenBite(playerinfo_s *pi);

// p_locomotion.cpp: the checks that re-decide on every frame of a move
void PlayerSwapLowerSeq(playerinfo_s *pi, int seq);
// The void checks in this group can be named in a frame row as its think, which is how they come
// to be asked again while a move is playing.
void PlayerActionCheckWalk(playerinfo_s *pi);
void PlayerActionCheckWalkBack(playerinfo_s *pi);
void PlayerActionCheckRun(playerinfo_s *pi);
void PlayerActionCheckCreep(playerinfo_s *pi);
void PlayerActionCheckCreepBack(playerinfo_s *pi);
void PlayerActionCheckStrafe(playerinfo_s *pi);
void PlayerActionCheckBranchRunningStrafe(playerinfo_s *pi);
void PlayerActionCheckCreepUnStrafe(playerinfo_s *pi);
void PlayerActionCheckWalkUnStrafe(playerinfo_s *pi);
void PlayerActionCheckRunUnStrafe(playerinfo_s *pi);
void PlayerActionCheckCreepBackUnStrafe(playerinfo_s *pi);
void PlayerActionCheckWalkBackUnStrafe(playerinfo_s *pi);
// This and the next return an int, unlike the other checks of the group. That gives them the type
// of a table branch and makes them unfit for a void slot in a frame row.
int  PlayerActionCheckCreepMoveForward(playerinfo_s *pi);
int  PlayerActionCheckCreepMoveBack(playerinfo_s *pi);

// p_climb.cpp: ledges, vaults, pull-ups and the game objects' hooks
int  PlayerActionCheckGrab_(playerinfo_s *pi, float hand_height);
// Differs from the routine above by more than the underscore: that one returns an int and is given
// a hand height, while this one returns nothing and has the shape of a frame action.
void PlayerActionCheckGrab(playerinfo_s *pi, float value);
void PlayerActionCheckFallingGrab(playerinfo_s *pi, float value);
// An int from the record alone, so it can be a table branch; PlayerActionCheckFallingGrab above
// has the shape of a frame action.
int  PlayerActionCheckJumpGrab(playerinfo_s *pi);
int  PlayerActionCheckVault(playerinfo_s *pi);
void PlayerPullupHeight(playerinfo_s *pi, float a, float b, float c);
// An int result together with a float fits neither a table branch nor a void frame action, so this
// one has to be called directly.
int  PlayerActionCheckRopeGrab(playerinfo_s *pi, float x);
void PlayerActionCheckRopeMove(playerinfo_s *pi);
// Three values, the shape of a move function, and so for PFM and not for PF.
void PlayerClimbingMoveFunc(playerinfo_s *pi, float a, float b, float c);
int  PlayerActionCheckPuzzleGrab(playerinfo_s *pi);
void PlayerActionTakePuzzle(playerinfo_s *pi, float value);
int  PlayerActionUsePuzzle(playerinfo_s *pi);
int  PlayerActionCheckPushButton(playerinfo_s *pi);
void PlayerActionPushButton(playerinfo_s *pi, float value);
int  PlayerActionCheckPushLever(playerinfo_s *pi);
void PlayerActionPushLever(playerinfo_s *pi, float value);
void PlayerActionShrineEffect(playerinfo_s *pi, float value);
void PlayerActionCheckVaultKick(playerinfo_s *pi);

// p_model.cpp: mesh nodes, skins and the hand effects
void PlayerUpdateModelAttributes(playerinfo_s *pi);
void PlayerSetHandFX(playerinfo_s *pi, int kind, int param);
void TurnOffPlayerEffects(playerinfo_s *pi);
void PlayerClearEffects(playerinfo_s *pi);

// One frame of a move: the model frame, the frame's action with its value
// and the deed of the frame; PFM the same with a move function and its three
// values, run before the action.
constexpr panimframe_s PF(int frame, decltype(panimframe_s::actionfunc) action = nullptr, float value = 0,
                          decltype(panimframe_s::thinkfunc) think = nullptr)
{
    // The braces fill panimframe_s by position: frame, move function, its three values, action,
    // the action's value, think. PF(12, PlayerActionFootstep, 1) is thus frame 12 with no movement
    // and a footstep action that is given 1. Reordering the members of the struct would mean
    // reordering this line and the one in PFM.
    return {frame, nullptr, 0, 0, 0, action, value, think};
}
// The move function and its three numbers have no defaults, so a forgotten one is a compile error.
// PFM(3, PlayerMoveFunc, 8, 0, 0) is frame 3 with 8 as fwd and no action or think.
constexpr panimframe_s PFM(int frame, decltype(panimframe_s::movefunc) move, float a, float b, float c,
                           decltype(panimframe_s::actionfunc) action = nullptr, float value = 0,
                           decltype(panimframe_s::thinkfunc) think = nullptr)
{
    return {frame, move, a, b, c, action, value, think};
}
// A move over its frames, with the function run on entering the last.
template <size_t N> constexpr panimmove_s PMove(const panimframe_s (&frames)[N], decltype(panimmove_s::endfunc) end)
{
    // The count is taken from the array's own type, so a move of eight rows says 8 and cannot fall
    // out of step when rows are added. Just the address of the rows is kept, so the array must
    // have static storage; a local one would leave the move pointing at nothing.
    return {static_cast<int>(N), frames, end};
}

// Animation moves.
extern const panimmove_s player_move_spellfireball;
// A const object at namespace scope is private to its source file in C++ unless it was first
// declared extern. The source that defines a move therefore has to include this header, or the
// tables that take the move's address will not link. A renamed or removed move must be changed
// here as well.
extern const panimmove_s player_move_spellblast;
extern const panimmove_s player_move_spellarray;
extern const panimmove_s player_move_spellspherestart;
extern const panimmove_s player_move_spellspherecharge;
extern const panimmove_s player_move_spellspherefire1;
extern const panimmove_s player_move_spellspherefire2;
extern const panimmove_s player_move_spellspherefire3;
extern const panimmove_s player_move_spellspherefire4;
extern const panimmove_s player_move_spellripper;
extern const panimmove_s player_move_spellbigball;
extern const panimmove_s player_move_spellfirewall;
extern const panimmove_s player_move_bowready;
extern const panimmove_s player_move_rrbowdrawarrow;
extern const panimmove_s player_move_phbowdrawarrow;
extern const panimmove_s player_move_bowholdarrow;
extern const panimmove_s player_move_rrbowfire;
extern const panimmove_s player_move_phbowfire;
extern const panimmove_s player_move_bowholdready;
extern const panimmove_s player_move_bowunready;
extern const panimmove_s player_move_hellready;
extern const panimmove_s player_move_hellfire1;
extern const panimmove_s player_move_hellfire2;
extern const panimmove_s player_move_hellunready;
extern const panimmove_s player_move_spelldefensive;
extern const panimmove_s player_move_spellchange;
extern const panimmove_s player_move_drawsword;
extern const panimmove_s player_move_drawhell;
extern const panimmove_s player_move_drawbow;
extern const panimmove_s player_move_stowsword;
extern const panimmove_s player_move_sword2hell;
extern const panimmove_s player_move_sword2bow;
extern const panimmove_s player_move_stowhell;
extern const panimmove_s player_move_hell2sword;
extern const panimmove_s player_move_hell2bow;
extern const panimmove_s player_move_stowbow;
extern const panimmove_s player_move_bow2sword;
extern const panimmove_s player_move_bow2hell;
// A change can begin and end with the same ready kind, since Weapon_EquipBow records one kind for
// both bows; the kind alone does not show that the weapon differs.
extern const panimmove_s player_move_bow2bow;
extern const panimmove_s player_move_staffatkstand1;
extern const panimmove_s player_move_staffatkstand2;
extern const panimmove_s player_move_staffatkstep2;
extern const panimmove_s player_move_staffatkstep;
extern const panimmove_s player_move_staffatkback;
extern const panimmove_s player_move_staffdownstab;
extern const panimmove_s player_move_staffstabhold;
extern const panimmove_s player_move_staffpullout;
extern const panimmove_s player_move_staffblockleft;
extern const panimmove_s player_move_staffblockleft2;
extern const panimmove_s player_move_staffblockleftatk;
extern const panimmove_s player_move_staffblockright;
extern const panimmove_s player_move_staffblockright2;
extern const panimmove_s player_move_staffblockrightatk;
extern const panimmove_s player_move_staffblockedleft;
extern const panimmove_s player_move_staffblockedright;
extern const panimmove_s player_move_drown_idle;
extern const panimmove_s player_move_stand;
extern const panimmove_s player_move_staffatkspin;
extern const panimmove_s player_move_staffatkspin2;
extern const panimmove_s player_move_staffspinblockedright;
extern const panimmove_s player_move_staffspinblockedleft;
extern const panimmove_s player_move_stafflowerdownstab;
extern const panimmove_s player_move_stafflowerpullout;
extern const panimmove_s player_move_creepforward;
extern const panimmove_s player_move_creepforward_end;
extern const panimmove_s player_move_walkstart;
extern const panimmove_s player_move_walk;
extern const panimmove_s player_move_walkstop;
extern const panimmove_s player_move_runstart;
extern const panimmove_s player_move_run;
extern const panimmove_s player_move_runstop;
extern const panimmove_s player_move_creepback;
extern const panimmove_s player_move_creepback_end;
extern const panimmove_s player_move_walkback;
extern const panimmove_s player_move_strafeleft;
extern const panimmove_s player_move_strafeleft_end;
extern const panimmove_s player_move_straferight;
extern const panimmove_s player_move_straferight_end;
extern const panimmove_s player_move_standjumpstart;
extern const panimmove_s player_move_standjumpfwdstart;
extern const panimmove_s player_move_walkjumpfwdstart;
extern const panimmove_s player_move_runjumpfwdstart;
extern const panimmove_s player_move_jumpfwd;
extern const panimmove_s player_move_jumpup;
extern const panimmove_s player_move_standjumpbackstart;
extern const panimmove_s player_move_walkjumpbackstart;
extern const panimmove_s player_move_runjumpbackstart;
extern const panimmove_s player_move_jumpback;
extern const panimmove_s player_move_jumpbackflip;
extern const panimmove_s player_move_standjumpleftstart;
extern const panimmove_s player_move_walkjumpleftstart;
extern const panimmove_s player_move_runjumpleftstart;
extern const panimmove_s player_move_jumpleft;
extern const panimmove_s player_move_jumpleftflip;
extern const panimmove_s player_move_standjumprightstart;
extern const panimmove_s player_move_walkjumprightstart;
extern const panimmove_s player_move_runjumprightstart;
extern const panimmove_s player_move_jumpright;
extern const panimmove_s player_move_jumprightflip;
extern const panimmove_s player_move_fall;
extern const panimmove_s player_move_fallarmsup;
extern const panimmove_s player_move_fallwalkstart;
extern const panimmove_s player_move_land1;
extern const panimmove_s player_move_land3;
extern const panimmove_s player_move_crouchdown;
extern const panimmove_s player_move_crouch;
extern const panimmove_s player_move_crouchup;
extern const panimmove_s player_move_rolldivefwdwalk;
extern const panimmove_s player_move_rolldivefwdrun;
extern const panimmove_s player_move_polevault1walk;
extern const panimmove_s player_move_polevault1run;
extern const panimmove_s player_move_polevault2;
extern const panimmove_s player_move_sswimfwdgo;
extern const panimmove_s player_move_sswimfwd;
extern const panimmove_s player_move_sswimfwdstop;
extern const panimmove_s player_move_sswimbackgo;
extern const panimmove_s player_move_sswimback;
extern const panimmove_s player_move_sswimbackstop;
extern const panimmove_s player_move_sswim_left_go;
extern const panimmove_s player_move_sswim_right_go;
extern const panimmove_s player_move_sswim_left;
extern const panimmove_s player_move_sswim_right;
extern const panimmove_s player_move_sswim_left_stop;
extern const panimmove_s player_move_sswim_right_stop;
extern const panimmove_s player_move_uswimfwd_go;
extern const panimmove_s player_move_uswimfwd;
extern const panimmove_s player_move_uswimfwd_end;
extern const panimmove_s player_move_uswimbackgo;
extern const panimmove_s player_move_uswimback;
extern const panimmove_s player_move_uswimbackstop;
extern const panimmove_s player_move_uswim_left_go;
extern const panimmove_s player_move_uswim_right_go;
extern const panimmove_s player_move_uswim_left;
extern const panimmove_s player_move_uswim_right;
extern const panimmove_s player_move_uswim_left_stop;
extern const panimmove_s player_move_uswim_right_stop;
extern const panimmove_s player_move_dive1;
extern const panimmove_s player_move_resurface;
extern const panimmove_s player_move_pullupwall;
extern const panimmove_s player_move_vaultwall;
extern const panimmove_s player_move_vaulthigh;
extern const panimmove_s player_move_jumpfliphandspringgo;
extern const panimmove_s player_move_jumpfliphandspring;
extern const panimmove_s player_move_jumpflipback;
extern const panimmove_s player_move_pivotleftgo;
extern const panimmove_s player_move_pivotleft;
extern const panimmove_s player_move_pivotleftend;
extern const panimmove_s player_move_pivotrightgo;
extern const panimmove_s player_move_pivotright;
extern const panimmove_s player_move_pivotrightend;
extern const panimmove_s player_move_nothing;
extern const panimmove_s player_move_takepuzzlepiece;
extern const panimmove_s player_move_pushbuttongo;
extern const panimmove_s player_move_pushleverleft;
extern const panimmove_s player_move_pushleverright;
extern const panimmove_s player_move_pulluphalfwall;
extern const panimmove_s player_move_tumbleon1;
extern const panimmove_s player_move_tumbleon2;
extern const panimmove_s player_move_crouchpivotleft;
extern const panimmove_s player_move_crouchpivotright;
extern const panimmove_s player_move_jumpflipleft;
extern const panimmove_s player_move_jumpflipright;
extern const panimmove_s player_move_lstair4;
extern const panimmove_s player_move_lstair8;
extern const panimmove_s player_move_lstair12;
extern const panimmove_s player_move_lstair16;
extern const panimmove_s player_move_rstair4;
extern const panimmove_s player_move_rstair8;
extern const panimmove_s player_move_rstair12;
extern const panimmove_s player_move_rstair16;
extern const panimmove_s player_move_standreadystart;
extern const panimmove_s player_move_standready;
extern const panimmove_s player_move_standreadyend;
extern const panimmove_s player_move_standlookleft;
extern const panimmove_s player_move_standlookright;
extern const panimmove_s player_move_defensivespell;
extern const panimmove_s player_move_paina;
extern const panimmove_s player_move_painb;
extern const panimmove_s player_move_pest1;
extern const panimmove_s player_move_pest2;
extern const panimmove_s player_move_fallleft;
extern const panimmove_s player_move_fallright;
extern const panimmove_s player_move_fallleftend;
extern const panimmove_s player_move_fallrightend;
extern const panimmove_s player_move_death1;
extern const panimmove_s player_move_slide_forward;
extern const panimmove_s player_move_slide_backward;
extern const panimmove_s player_move_roll_l;
extern const panimmove_s player_move_roll_r;
extern const panimmove_s player_move_roll_b;
extern const panimmove_s player_move_climb_on;
extern const panimmove_s player_move_climb_hold_r;
extern const panimmove_s player_move_climb_hold_l;
extern const panimmove_s player_move_climb_up_start_r;
extern const panimmove_s player_move_climb_up_start_l;
extern const panimmove_s player_move_climb_down_start_r;
extern const panimmove_s player_move_climb_down_start_l;
extern const panimmove_s player_move_climb_up_r;
extern const panimmove_s player_move_climb_up_l;
extern const panimmove_s player_move_climb_down_r;
extern const panimmove_s player_move_climb_down_l;
extern const panimmove_s player_move_climb_settle_r;
extern const panimmove_s player_move_climb_settle_l;
extern const panimmove_s player_move_climb_off;
extern const panimmove_s player_move_knockdown;
extern const panimmove_s player_move_knockdown_getup;
extern const panimmove_s player_move_knockdown_evade;
extern const panimmove_s player_move_shrine;
extern const panimmove_s player_move_pushpull_ready;
extern const panimmove_s player_move_pushpull_stand;
extern const panimmove_s player_move_push_go;
extern const panimmove_s player_move_push;
extern const panimmove_s player_move_push_end_l;
extern const panimmove_s player_move_push_end_r;
extern const panimmove_s player_move_pull_go;
extern const panimmove_s player_move_pull;
extern const panimmove_s player_move_pull_end;
extern const panimmove_s player_move_takepuzzleunderwater;
extern const panimmove_s player_move_drown;
extern const panimmove_s player_move_rollfromfflip;
extern const panimmove_s player_move_forward_flip_l_go;
extern const panimmove_s player_move_forward_flip_r_go;
extern const panimmove_s player_move_forward_flip_l;
extern const panimmove_s player_move_forward_flip_r;
extern const panimmove_s player_move_walk_strafe_left;
extern const panimmove_s player_move_walk_strafe_right;
extern const panimmove_s player_move_run_strafe_left;
extern const panimmove_s player_move_run_strafe_right;
extern const panimmove_s player_move_turn180;
extern const panimmove_s player_move_dash_left_go;
extern const panimmove_s player_move_dash_left;
extern const panimmove_s player_move_dash_right_go;
extern const panimmove_s player_move_dash_right;
extern const panimmove_s player_move_walkb_strafe_left;
extern const panimmove_s player_move_walkb_strafe_right;
extern const panimmove_s player_move_overhang;
extern const panimmove_s player_move_death_b;
extern const panimmove_s player_move_death_fly_forward;
extern const panimmove_s player_move_death_fly_back;
extern const panimmove_s player_move_death_choke;
extern const panimmove_s player_move_idle_lookback;
extern const panimmove_s player_move_idle_scratch_ass;
extern const panimmove_s player_move_idle_wipe_brow;
extern const panimmove_s player_move_creepb_strafe_left;
extern const panimmove_s player_move_creepb_strafe_right;
extern const panimmove_s player_move_creep_strafe_left;
extern const panimmove_s player_move_creep_strafe_right;
extern const panimmove_s player_move_crouch_creep_forward;
extern const panimmove_s player_move_crouch_creep_back;
extern const panimmove_s player_move_crouch_creep_left;
extern const panimmove_s player_move_crouch_creep_right;
extern const panimmove_s player_move_swim_fast_go;
extern const panimmove_s player_move_swim_fast;
extern const panimmove_s player_move_jumpuploop;
extern const panimmove_s player_move_fallwalkloop;
extern const panimmove_s player_move_sswimidle;
extern const panimmove_s player_move_idle_under;
// These have the same type as the moves above, so a playerseqdata_s row can point to either sort
// and the compiler will not object to one in the wrong table.
extern const panimmove_s chickenp_move_dummy;
extern const panimmove_s chickenp_move_stand;
extern const panimmove_s chickenp_move_stand1;
extern const panimmove_s chickenp_move_stand2;
extern const panimmove_s chickenp_move_run;
extern const panimmove_s chickenp_move_walk;
extern const panimmove_s chickenp_move_runb;
extern const panimmove_s chickenp_move_back;
extern const panimmove_s chickenp_move_bite;
extern const panimmove_s chickenp_move_strafel;
extern const panimmove_s chickenp_move_strafer;
extern const panimmove_s chickenp_move_jump_loop;
extern const panimmove_s chickenp_move_jump_flap;
extern const panimmove_s chickenp_move_attack;
extern const panimmove_s chickenp_move_runattack;
extern const panimmove_s chickenp_move_swim_idle;
extern const panimmove_s chickenp_move_swim;
extern const panimmove_s chickenp_move_jump;
extern const panimmove_s chickenp_move_wjump;
extern const panimmove_s chickenp_move_rjump;
extern const panimmove_s chickenp_move_wjumpb;
extern const panimmove_s chickenp_move_rjumpb;

// p_weapon.cpp: the attack, sphere, bow and weapon-change frame actions
void PlayerActionSwordAttack(playerinfo_s *pi, float x);
// The routines of this group with a float are frame actions. The x they get is the number in the
// frame row, so what it means is settled separately by each action, and a row copied to another
// action needs its number looked at again.
void PlayerActionSpellFireball(playerinfo_s *pi, float x);
void PlayerActionSpellBlast(playerinfo_s *pi, float x);
void PlayerActionSpellArray(playerinfo_s *pi, float x);
void PlayerActionSpellBigBall(playerinfo_s *pi, float x);
void PlayerActionSpellFirewall(playerinfo_s *pi, float x);
void PlayerActionSpellDefensive(playerinfo_s *pi, float x);
void PlayerActionRedRainBowAttack(playerinfo_s *pi, float x);
void PlayerActionPhoenixBowAttack(playerinfo_s *pi, float x);
void PlayerActionHellstaffAttack(playerinfo_s *pi, float x);
void PlayerActionSpellSphereCreate(playerinfo_s *pi, float x);
void PlayerActionSpellSphereCharge(playerinfo_s *pi, float x);
void PlayerActionSpellSphereRelease(playerinfo_s *pi, float x);
void PlayerActionTrailEnd(playerinfo_s *pi, float x);
void PlayerActionRedRainBowTrailStart(playerinfo_s *pi, float x);
void PlayerActionPhoenixBowTrailStart(playerinfo_s *pi, float x);
// The one routine of this group without a number, so it goes in a frame row as the think and not
// as the action.
void PlayerActionCheckBowRefire(playerinfo_s *pi);
void PlayerActionSpellChange(playerinfo_s *pi, float x);
void PlayerActionArrowChange(playerinfo_s *pi, float x);
void PlayerActionWeaponChange(playerinfo_s *pi, float x);
void PlayerActionStartStaffGlow(playerinfo_s *pi, float x);
void PlayerActionEndStaffGlow(playerinfo_s *pi, float x);
void PlayerActionHandFXStart(playerinfo_s *pi, float x);
void PlayerActionSwordTrailStart(playerinfo_s *pi, float x);
