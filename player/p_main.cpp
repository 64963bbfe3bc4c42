// The player-animation library's entry and export table, and the per-frame
// routines its callers run around the frame update: the command flags, the
// state checks and the landing. The caller's record is trusted to come from
// the caller's own copies; values that came in a snapshot are checked by the
// routines that index tables with them.
#include "p_local.h"

#include <string>

// Filled by GetPlayerAPI, so nothing may rely on its callbacks before that call.
player_import_s pi_import;

static void P_Init() {}
static void P_Shutdown() {}

static void PlayerPlayPain(playerinfo_s *pi, int)
{
    if (pi->rand_int)
        pi->rand_int(pi, 0, 100);
}

void PlayerInit(playerinfo_s *pi, int complete_reset)
{
    if (complete_reset)
        PlayerAnimReset(pi);
    else
        PlayerBasicAnimReset(pi);
    // Cleared after the reset, so flags left by either kind of reset do not survive it.
    pi->player_flags = 0;
}

void PlayerUpdateCmdFlags(playerinfo_s *pi)
{
    int      *c = pi->cmd_flags;
    const int b = pi->last_cmd.buttons;
    const int fwd = pi->last_cmd.forward_move, side = pi->last_cmd.side_move, up = pi->last_cmd.up_move;

    c[CMD_ATTACK] = (b & BUTTON_ATTACK) != 0;
    c[CMD_ACTION] = (b & BUTTON_ACTION) != 0;
    c[CMD_QUICKTURN] = (b & BUTTON_QUICKTURN) != 0;
    // Jump and crouch come from the sign of one value, so they cannot both be set; 0 sets neither.
    c[CMD_JUMP] = up > 0;
    c[CMD_CROUCH] = up < 0;

    c[CMD_ROTATE_L] = c[CMD_ROTATE_R] = 0;
    // Turns of up to 2 either way are ignored, and larger ones count only while the lower half is
    // idle. A delta of -3 turns right, 3 turns left.
    if (pi->turn_delta < -2)
        c[CMD_ROTATE_R] = pi->lower_idle;
    else if (pi->turn_delta > 2)
        c[CMD_ROTATE_L] = pi->lower_idle;
    // Used up here, so that one turn is not counted again on the next call.
    pi->turn_delta = 0;

    pi->autoaim_on = (b & BUTTON_AUTOAIM) != 0;

    // Relies on the enum keeping the forward and backward groups between these two ends. A flag
    // moved out of the range would stay set after its key is let go.
    for (int i = CMD_CREEP_F; i <= CMD_BACK; i++)
        c[i] = 0;
    // Moves of 10 or less either way count as standing. A forward move of 200 with run held sets
    // CMD_RUN_F and CMD_FWD; with creep and run both held, creep wins.
    if (fwd > 10 || fwd < -10) {
        int base = fwd > 10 ? CMD_CREEP_F : CMD_CREEP_B;  // creep, walk, run, any: four in a row
        c[base + 3] = 1;
        if (b & BUTTON_CREEP)
            c[base] = 1;
        else if (b & BUTTON_RUN)
            c[base + 2] = 1;
        else
            c[base + 1] = 1;
    }
    c[CMD_STRAFE_R] = side > 2;
    c[CMD_STRAFE_L] = side < -2;

    pi->show_puzzle_inventory = (b & BUTTON_INVENTORY) != 0;
    // Drops any push left by an earlier step, such as the 150 a landing roll gives, before the new
    // frame adds its own.
    pi->move_fwd = pi->move_side = pi->move_up = 0;
}

// The water rules on the lower sequence's rows.
static void WaterTransition(playerinfo_s *pi)
{
    int l = pi->lower_seq;
    if (l < 0 || l >= NUM_PLAYER_SEQS)
        return;
    // One column serves both directions: a dry sequence's row names the swim to enter, a swimming
    // one's row names the way out. 0 means the water does not affect it.
    int  water_seq = PlayerSeqData2[l].water_seq;
    bool swimming = (PlayerSeqData[l].flags & (PLAYER_FLAG_SURFSWIM | PLAYER_FLAG_UNDERWATER)) != 0;
    // Fully under water, a row that leads to the surface idle is sent to the underwater idle
    // instead. This must come first, or the rule below would put a submerged player at the
    // surface.
    if (pi->water_level == 3 && water_seq == ASEQ_SSWIM_IDLE) {
        PlayerAnimSetLowerSeq(pi, ASEQ_USWIM_IDLE);
        return;
    }
    if (!water_seq)
        return;
    if (!swimming && pi->water_level >= 2)
        PlayerAnimSetLowerSeq(pi, water_seq);
    else if (swimming && (pi->water_level == 0 || (pi->water_level == 1 && pi->ground_ent)))
        PlayerAnimSetLowerSeq(pi, water_seq);
}

void PlayerUpdate(playerinfo_s *pi)
{
    // In these two states nothing below runs, the defence button and the shield callbacks
    // included.
    if (pi->dead_state == 1 || pi->dead_state == 2)
        return;
    // A slide check would come first in the air; it never changes the sequence.
    if (pi->point_contents) {
        // The contents are sampled at the bottom of the bounding box, not at the origin. Either of
        // the two tested bits there turns the water rules off.
        vec3_t feet = {pi->origin[0], pi->origin[1], pi->origin[2] + pi->mins[2]};
        if (!(pi->point_contents(feet) & (0x08 | 0x10)))
            WaterTransition(pi);
    }
    if (pi->held_buttons & BUTTON_DEFEND) {
        if (!pi->on_client && pi->persistent.defence) {
            if (Defence_CurrentShotsLeft(pi, 0) > 0) {
                if (pi->act_defensive)
                    pi->act_defensive(pi);
            } else {
                PlayerSound(pi, 50, "*nomana.wav", CHAN_VOICE, 0.75f, 1.0f);
            }
        }
        // Cleared whether or not anything was cast, and on the client too, so one press makes one
        // attempt.
        pi->held_buttons &= ~BUTTON_DEFEND;
    }
    if (!pi->on_client) {
        if (pi->level_time < pi->shield_end) {
            // With no shield running the stop callback is called on every update, not just once at
            // the end, so it has to bear repeated calls.
            if (pi->g_shield_attack)
                pi->g_shield_attack(pi);
        } else if (pi->g_stop_shield_attack) {
            pi->g_stop_shield_attack(pi);
        }
    }
}

// A landing's effect at the owner, with no parameters.
static void LandingEffect(playerinfo_s *pi, byte event, int type)
{
    PlayerEffect(pi, true, event, type, 0x1, pi->origin, "");
}

void PlayerFallingDamage(playerinfo_s *pi)
{
    // The change in vertical speed since the last frame: falling at -400 and stopped dead gives
    // 400. It is taken before any landing call, which may alter the velocity.
    float diff = pi->velocity[2] - pi->old_velocity[2];
    bool  falling = (pi->player_flags & PLAYER_FLAG_FALLING) != 0;
    if (!pi->ground_ent) {
        if (!falling)
            return;
        vec3_t feet = {pi->origin[0], pi->origin[1], pi->origin[2] + pi->mins[2]};
        bool   liquid = pi->point_contents && (pi->point_contents(feet) & 0x18);
        // Off the ground a fall can still end in liquid: at depth 1 if the feet test confirms it,
        // or at depth 3 without that test. No damage is worked out on this path.
        if ((liquid && pi->water_level == 1) || pi->water_level == 3)
            PlayerIntLand(pi, diff);
        return;
    }
    // The landing needs the falling flag, but the damage below does not: a hard enough change of
    // speed on the ground counts by itself.
    if (falling && pi->water_level <= 2)
        PlayerIntLand(pi, diff);
    if (pi->water_level == 3)
        return;
    // Damage grows with the square of the speed change: 300 gives 9, 400 gives 16 and 600 gives
    // 36. Depth 2 cuts the 16 to 4, and crouching on dry ground cuts it to 12, which moves it into
    // the lighter band below.
    float damage = diff * diff * 0.0001f;
    if (pi->water_level == 2)
        damage *= 0.25f;
    else if (pi->water_level == 1)
        damage *= 0.5f;
    if (pi->cmd_flags[CMD_CROUCH])
        damage *= 0.75f;
    if (damage < 1)
        return;
    // From 1 up to 15 and from 15 through 30 there is only an effect. Above 30 the damage callback
    // takes over, and only off the client.
    if (damage < 15)
        LandingEffect(pi, 11, 130);
    else if (damage <= 30)
        LandingEffect(pi, 12, 131);
    else if (!pi->on_client && pi->g_falling_damage)
        pi->g_falling_damage(pi, damage);
}

// The landing and its sound, named after the ground's material; without a
// material the landing is silent but its sequence, puff and cry still come.
void PlayerIntLand(playerinfo_s *pi, float speed)
{
    // A chicken skips the sequences and sounds but still has its falling flag cleared and gets the
    // puff.
    if (!IsChicken(pi)) {
        const char *sound = nullptr;  // after "player/" and the material
        bool        own_name = false, cry = false;
        auto        halve = [pi] {
            pi->velocity[0] *= 0.5f;
            pi->velocity[1] *= 0.5f;
        };
        auto land = [pi](int seq, bool interrupt) {
            // The interrupt comes first, so that the landing sequence is the last one set.
            if (interrupt)
                PlayerInterruptAction(pi);
            PlayerAnimSetLowerSeq(pi, seq);
        };
        auto heavy_roll = [&] {
            land(ASEQ_ROLLDIVEF_W, true);
            pi->move_fwd = 150;
            sound = "roll.wav";
            cry = true;
        };
        // The flip may be playing on either half of the body, so both are tested.
        bool flip = pi->lower_seq == 206 || pi->lower_seq == 207 || pi->upper_seq == 206 || pi->upper_seq == 207;
        // The last choice is for the jump key: the branch that uses this needs walk, run or jump
        // held.
        int  onward = Cmd(pi, CMD_WALK_F) ? ASEQ_WALKF : Cmd(pi, CMD_RUN_F) ? ASEQ_RUNF : ASEQ_JUMPSTD_GO;
        // The order of these branches matters: a staff attack beats crouching, crouching beats the
        // flip, and the flip beats the movement keys. Speed alone decides only when none of them
        // applies.
        if (pi->advanced_staff && Cmd(pi, CMD_ATTACK) && (pi->upper_seq == 6 || pi->upper_seq == 7)) {
            if (speed >= 600) {
                heavy_roll();
            } else {
                land(ASEQ_WSWORD_LOWERPULLOUT, true);
                pi->move_fwd = 0;
                halve();
                sound = "*offwall.wav";
                own_name = true;
            }
        } else if (Cmd(pi, CMD_CROUCH)) {
            land(speed > 50 ? ASEQ_ROLLDIVEF_W : ASEQ_CROUCH_GO, true);
            sound = speed > 50 ? "roll.wav" : "land1.wav";
        } else if (flip) {
            land(pi->maxs[2] != 25 ? ASEQ_ROLL_FROM_FFLIP : ASEQ_CROUCH_GO, true);
            sound = pi->maxs[2] != 25 ? "roll.wav" : "land1.wav";
        } else if (Cmd(pi, CMD_WALK_F) || Cmd(pi, CMD_RUN_F) || Cmd(pi, CMD_JUMP)) {
            // At exactly 600 a held movement key still carries on into its move, while with no key
            // held 600 already brings the heavy roll.
            if (speed > 600) {
                land(ASEQ_ROLLDIVEF_W, true);
                sound = "roll.wav";
            } else {
                land(onward, false);
                sound = onward == ASEQ_JUMPSTD_GO ? (irand(0, 1) ? "walk1.wav" : "walk2.wav") : "land1.wav";
            }
        } else if (speed < 50) {
            land(ASEQ_STAND, false);
            pi->move_fwd = 150;
            sound = "shuffle1.wav";
        } else if (speed < 300) {
            land(ASEQ_LANDLIGHT, false);
            pi->move_fwd = 0;
            halve();
            sound = "land1.wav";
        } else if (speed < 600) {
            land(ASEQ_LANDHEAVY, false);
            pi->move_fwd = 0;
            halve();
            sound = "land2.wav";
        } else {
            heavy_roll();
        }
        const char *material = GetClientGroundSurfaceMaterialName(pi);
        if (sound && material) {
            // Nothing is put between the material and the file name, so the material must bring
            // its own separator if one is wanted. The staff landing's sound is a full name already
            // and goes out without the prefix.
            std::string name = own_name ? sound : std::string("player/") + material + sound;
            PlayerSound(pi, 51, name.c_str(), CHAN_VOICE, 1.0f, 1.0f);
        }
        // Played on a different channel from the landing sound, and not dependent on the ground
        // having a material.
        if (cry)
            PlayerSound(pi, 52, "*fall.wav", CHAN_FOOTSTEP_ALT, 1.0f, 1.0f);
    }
    // Must be cleared on every path through here, or PlayerFallingDamage would land the player
    // again on its next call.
    pi->player_flags &= ~PLAYER_FLAG_FALLING;
    if (pi->water_level == 0)
        LandingEffect(pi, 15, 78);
}

extern "C" player_export_s GetPlayerAPI(player_import_s imports)
{
    pi_import = imports;
    // Has to run before the item count and list are read below, since the count is copied by value
    // and would not follow a later change.
    InitItems();

    player_export_s pe;
    // Any entry not filled in below stays null.
    memset(&pe, 0, sizeof(pe));
    // The cast only fits the tables to the export type. They are constant data, and callers must
    // not write through these pointers.
    pe.PlayerSeqData = const_cast<playerseqdata_s *>(PlayerSeqData);
    pe.PlayerChickenData = const_cast<playerseqdata_s *>(PlayerChickenData);
    pe.p_num_items = num_items;
    pe.p_itemlist = itemlist;
    pe.Init = P_Init;
    pe.Shutdown = P_Shutdown;
    pe.PlayerReleaseRope = PlayerReleaseRope;
    pe.KnockDownPlayer = KnockDownPlayer;
    pe.PlayFly = PlayFly;
    pe.PlaySlap = PlaySlap;
    pe.PlayScratch = PlayScratch;
    pe.PlaySigh = PlaySigh;
    pe.SpawnDustPuff = SpawnDustPuff;
    pe.PlayerInterruptAction = PlayerInterruptAction;
    pe.BranchCheckDismemberAction = BranchCheckDismemberAction;
    pe.TurnOffPlayerEffects = TurnOffPlayerEffects;
    pe.AnimUpdateFrame = AnimUpdateFrame;
    pe.PlayerFallingDamage = PlayerFallingDamage;
    pe.PlayerBasicAnimReset = PlayerBasicAnimReset;
    pe.PlayerAnimReset = PlayerAnimReset;
    pe.PlayerAnimSetLowerSeq = PlayerAnimSetLowerSeq;
    pe.PlayerAnimSetUpperSeq = PlayerAnimSetUpperSeq;
    pe.PlayerAnimUpperIdle = PlayerAnimUpperIdle;
    pe.PlayerAnimLowerIdle = PlayerAnimLowerIdle;
    pe.PlayerAnimUpperUpdate = PlayerAnimUpperUpdate;
    pe.PlayerAnimLowerUpdate = PlayerAnimLowerUpdate;
    pe.PlayerAnimSetVault = PlayerAnimSetVault;
    pe.PlayerPlayPain = PlayerPlayPain;
    pe.PlayerIntLand = PlayerIntLand;
    pe.PlayerInit = PlayerInit;
    pe.PlayerClearEffects = PlayerClearEffects;
    pe.PlayerUpdate = PlayerUpdate;
    pe.PlayerUpdateCmdFlags = PlayerUpdateCmdFlags;
    pe.PlayerUpdateModelAttributes = PlayerUpdateModelAttributes;
    pe.Weapon_Ready = Weapon_Ready;
    pe.Weapon_EquipSpell = Weapon_EquipSpell;
    pe.Weapon_EquipSwordStaff = Weapon_EquipSwordStaff;
    pe.Weapon_EquipHellStaff = Weapon_EquipHellStaff;
    pe.Weapon_EquipBow = Weapon_EquipBow;
    pe.Weapon_EquipArmor = Weapon_EquipArmor;
    pe.Weapon_CurrentShotsLeft = Weapon_CurrentShotsLeft;
    pe.Defence_CurrentShotsLeft = Defence_CurrentShotsLeft;
    pe.GetItemIndex = GetItemIndex;
    pe.GetItemByIndex = GetItemByIndex;
    pe.FindItemByClassname = FindItemByClassname;
    pe.FindItem = FindItem;
    pe.InitItems = InitItems;
    // The caller gets its own copy of the table, but the pointers in it lead into this library and
    // are good only while it stays loaded.
    return pe;
}
