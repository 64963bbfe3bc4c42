// The player-animation library as the engine and the game reach it: one
// entry found by name in the program, a one-word import table and a 48-word
// export table (no interface version). The engine fills pxe from it in
// P_Load (modules.h); the game and server call through pxe.
#pragma once

#include "entity_state.h"
#include "q_shared.h"
#include "snd_channels.h"

// Player sequence numbers the library, the game and the client name.
enum {
    // The numbers index sequences and travel between server and client as upper_seq and lower_seq,
    // so both sides must agree on them. Values are written out because the list has gaps: a name
    // added after ASEQ_WSWORD_STD1 without a value would get 2 and share ASEQ_WSWORD_STD2's
    // sequence.
    ASEQ_NONE = 0,
    ASEQ_WSWORD_STD1 = 1,
    ASEQ_WSWORD_STD2 = 2,
    ASEQ_WSWORD_STEP2 = 3,
    ASEQ_WSWORD_STEP = 4,
    ASEQ_WSWORD_BACK = 5,
    ASEQ_WSWORD_DOWNSTAB = 6,
    ASEQ_WSWORD_STABHOLD = 7,
    ASEQ_WRRBOW_GO = 29,
    ASEQ_WRRBOW_HOLD = 31,
    ASEQ_WRRBOW_END = 34,
    ASEQ_WPHBOW_GO = 35,
    ASEQ_WPHBOW_HOLD = 37,
    ASEQ_WPHBOW_END = 40,
    ASEQ_WHELL_END = 44,
    ASEQ_HAND2HAND = 46,
    ASEQ_BOW2BOW = 59,
    ASEQ_PUSHBUTTON_GO = 60,
    ASEQ_LOWER_BASE = 63,
    ASEQ_STAND = 64,
    ASEQ_PIVOTL_GO = 65,
    ASEQ_PIVOTR_GO = 68,
    ASEQ_TURN180 = 71,
    ASEQ_RUNF_GO = 72,
    ASEQ_RUNF = 73,
    ASEQ_WALKF_GO = 75,
    ASEQ_WALKF = 76,
    ASEQ_CREEPF = 78,
    ASEQ_WALKB = 80,
    ASEQ_CREEPB = 81,
    ASEQ_CREEPB_END = 82,
    ASEQ_CROUCH_GO = 83,
    ASEQ_CROUCH = 84,
    ASEQ_CROUCH_END = 85,
    ASEQ_CROUCH_PIVOTL = 86,
    ASEQ_CROUCH_PIVOTR = 87,
    ASEQ_STRAFEL = 88,
    ASEQ_STRAFER = 90,
    ASEQ_JUMPSTD_GO = 92,
    ASEQ_JUMPFWD_SGO = 93,
    ASEQ_JUMPFWD_WGO = 94,
    ASEQ_JUMPFWD = 96,
    ASEQ_JUMPFLIPB = 103,
    // The list is not in numeric order here: 103 stands above 101 and 102. Look for a free number
    // by value, not by the neighbouring lines.
    ASEQ_JUMPSPRINGBGO = 101,
    ASEQ_JUMPSPRINGB = 102,
    ASEQ_ROLLDIVEF_W = 104,
    ASEQ_ROLLDIVEF_R = 105,
    ASEQ_ROLL_FROM_FFLIP = 106,
    ASEQ_POLEVAULT1_W = 107,
    ASEQ_POLEVAULT1_R = 108,
    ASEQ_POLEVAULT2 = 109,
    ASEQ_LANDLIGHT = 110,
    ASEQ_LANDHEAVY = 111,
    ASEQ_FALLWALK_GO = 112,
    ASEQ_FALL = 114,
    ASEQ_VAULT_LOW = 116,
    ASEQ_SSWIM_IDLE = 119,
    ASEQ_WSWORD_SPIN = 132,
    ASEQ_WSWORD_SPIN2 = 133,
    ASEQ_WSWORD_LOWERDOWNSTAB = 136,
    ASEQ_WSWORD_LOWERPULLOUT = 137,
    ASEQ_UP_HALFWALL = 138,
    ASEQ_LSTAIR4 = 141,
    ASEQ_LSTAIR8 = 142,
    ASEQ_LSTAIR12 = 143,
    ASEQ_LSTAIR16 = 144,
    ASEQ_RSTAIR4 = 145,
    ASEQ_RSTAIR8 = 146,
    ASEQ_RSTAIR12 = 147,
    ASEQ_RSTAIR16 = 148,
    ASEQ_IDLE_READY = 150,
    ASEQ_IDLE_LOOKL = 152,
    ASEQ_PAIN_A = 154,
    ASEQ_PAIN_B = 155,
    ASEQ_DEATH_A = 162,
    ASEQ_USWIMF_GO = 163,
    ASEQ_DIVE = 166,
    ASEQ_SLIDE_FORWARD = 176,
    ASEQ_SLIDE_BACKWARD = 177,
    ASEQ_SSWIM_RESURFACE = 178,
    ASEQ_ROLL_L = 179,
    ASEQ_ROLL_R = 180,
    ASEQ_USWIM_IDLE = 181,
    ASEQ_ROLL_B = 182,
    ASEQ_CLIMB_ON = 183,
    ASEQ_CLIMB_OFF = 192,
    ASEQ_KNOCK_DOWN = 197,
    ASEQ_KNOCK_DOWN_GETUP = 198,
    ASEQ_KNOCK_DOWN_EVADE = 199,
    ASEQ_SHRINE = 200,
    ASEQ_DROWN = 203,
    ASEQ_FORWARD_FLIP_L = 206,
    ASEQ_FORWARD_FLIP_R = 207,
    ASEQ_JUMPBACK_SGO = 214,
    ASEQ_JUMPLEFT_SGO = 219,
    ASEQ_JUMPRIGHT_SGO = 224,
    ASEQ_DASH_LEFT_GO = 230,
    ASEQ_DASH_RIGHT_GO = 232,
    ASEQ_WALK_STRAFEB_LEFT = 236,
    ASEQ_WALK_STRAFEB_RIGHT = 237,
    ASEQ_DEATH_B = 239,
    ASEQ_DEATH_FLYFWD = 240,
    ASEQ_DEATH_FLYBACK = 241,
    ASEQ_DEATH_CHOKE = 242,
    ASEQ_IDLE_LOOKBACK = 243,
    ASEQ_CROUCH_WALK_F = 246,
    ASEQ_CROUCH_WALK_R = 249,
};

// Incomplete types are enough because this header handles them through pointers alone. item_s and
// playerinfo_s refer to each other, so at least one has to be declared before its definition.
struct edict_s;
struct entstate_s;
struct surface_s;
struct trace_s;
struct item_s;
struct playerinfo_s;  // the record shared by the game, the library and prediction

// One frame of a player animation move and the move itself (the creatures'
// moves have the same shape but run on entities).
struct panimframe_s {
    // The floats follow the callback whose parameter count they match: three after movefunc, one
    // after actionfunc. thinkfunc takes the player alone. Rows are filled by position, so the
    // member order is part of every table's format.
    int framenum;
    void (*movefunc)(playerinfo_s *pi, float a, float b, float c);
    float var1, var2, var3;
    void (*actionfunc)(playerinfo_s *pi, float v);
    float var4;
    void (*thinkfunc)(playerinfo_s *pi);
};

// The frame pointer carries no length, so numframes must equal the number of rows it points at;
// valid rows are 0 to numframes - 1. The rows are const and not owned by the move, which lets many
// players run the same move while their progress stays in playerinfo_s.
struct panimmove_s {
    int                 numframes;
    const panimframe_s *frame;
    void (*endfunc)(playerinfo_s *pi);
};

// One row of the library's item table.
struct item_s {
    // Because row 0 has a null name, code that compares class names across the table has to step
    // over null before it reads a character.
    const char *classname;  // map class name; row 0 has none
    const char *pickup_name;
    short       msg_pickup;  // game-message numbers
    short       msg_nouse;
    int (*pickup)(edict_s *item, edict_s *other);
    // Takes the row itself as its second argument, so one function can serve several rows. The
    // Weapon_ entries of the export table have the same signature and fit this slot.
    void (*use)(playerinfo_s *player, item_s *item);
    void (*unused)();
    void (*think)(edict_s *player, const char *args);
    const char *pickup_sound;
    const char *world_model;
    int         world_model_flags;
    vec3_t      mins, maxs;
    int         player_sequence;
    int         alt_player_sequence;
    int         count_a, count_b;  // nothing in the library reads them
    int         quantity;
    // A name rather than a pointer or an index: the row for the ammunition is found by looking
    // this up as a pickup name, the key FindItem takes. Renaming a pickup_name therefore means
    // changing the rows that spend it.
    const char *ammo;  // pickup name of what this item spends
    int         flags;
    int         tag;
    const char *icon;
};

// Item row flags.
constexpr int IT_WEAPON = 0x01;
// The item flags are single bits, so a row can carry several: IT_WEAPON with IT_OFFENSIVE is 0x41.
// Test with & rather than ==.
constexpr int IT_AMMO = 0x02;
constexpr int IT_PUZZLE = 0x10;
constexpr int IT_DEFENSE = 0x20;
constexpr int IT_OFFENSIVE = 0x40;
constexpr int IT_HEALTH = 0x80;

// ---------------------------------------------------------------------------
// The playerinfo record

constexpr int MAX_PLAYER_INVENTORY = 512;  // only 0..255 are used or sent
// Must stay one above the highest CMD_ value. CMD_QUICKTURN is 19, which fills the last slot of
// cmd_flags; a command numbered 20 needs 21 here or it writes past the array into the move
// pointers.
constexpr int NUM_CMD_FLAGS = 20;
// Sequences run from 0 to 251. The highest one named above is 249, so the bound covers every name
// in the list.
constexpr int NUM_PLAYER_SEQS = 252;

// Command flags, rebuilt from the movement command every frame.
enum {
    // These are indices into cmd_flags, not bit masks like the BUTTON_ values below: a jump is
    // cmd_flags[5], and combining two of them with | would name a different slot.
    CMD_NONE = 0,
    CMD_ATTACK = 1,
    CMD_ACTION = 4,
    CMD_JUMP = 5,
    CMD_CROUCH = 6,
    CMD_CREEP_F = 7,
    CMD_WALK_F = 8,
    CMD_RUN_F = 9,
    CMD_FWD = 10,
    CMD_CREEP_B = 11,
    CMD_WALK_B = 12,
    CMD_RUN_B = 13,
    CMD_BACK = 14,
    CMD_STRAFE_L = 15,
    CMD_STRAFE_R = 16,
    CMD_ROTATE_L = 17,
    CMD_ROTATE_R = 18,
    CMD_QUICKTURN = 19,
};

// Movement-command buttons.
constexpr int BUTTON_ATTACK = 0x1, BUTTON_DEFEND = 0x2, BUTTON_ACTION = 0x4, BUTTON_CREEP = 0x8, BUTTON_RUN = 0x10,
              BUTTON_AUTOAIM = 0x20, BUTTON_LOOKAROUND = 0x40, BUTTON_QUICKTURN = 0x80, BUTTON_INVENTORY = 0x100,
              BUTTON_ANY = 0x200;

// The player's full-size box, toward which every move of a player in his own
// form grows a box the movement shrank; the game and prediction share it.
inline constexpr float PLAYER_BOX_MIN[3] = {-14, -14, -34};
// With the minimum above, the box is 28 wide, 28 deep and 59 tall. The origin is not at its
// middle: it lies 34 above the bottom and 25 below the top, so changing either height moves the
// feet or the head relative to the origin.
inline constexpr float PLAYER_BOX_MAX[3] = {14, 14, 25};

// Player flags: the low 16 bits are the current lower sequence's flags.
constexpr int PLAYER_FLAG_FALLING = 0x1, PLAYER_FLAG_IDLE = 0x2, PLAYER_FLAG_ONGROUND = 0x4, PLAYER_FLAG_WATER = 0x8,
              PLAYER_FLAG_LOCKMOVE = 0x10, PLAYER_FLAG_SURFSWIM = 0x40, PLAYER_FLAG_UNDERWATER = 0x80,
              PLAYER_FLAG_LOWBOX = 0x100, PLAYER_FLAG_ONROPE = 0x200, PLAYER_FLAG_STAND = 0x400,
              PLAYER_FLAG_TURN180 = 0x800, PLAYER_FLAG_UPPERFRAME = 0x1000, PLAYER_FLAG_BLOCKED = 0x10000,
              PLAYER_FLAG_USE_ENT_POS = 0x40000, PLAYER_FLAG_ANIMVEL = 0x80000, PLAYER_FLAG_NO_LARM = 0x200000,
              PLAYER_FLAG_NO_RARM = 0x400000, PLAYER_FLAG_COLLIDE = 0x1000000, PLAYER_FLAG_DIVE = 0x2000000,
              PLAYER_FLAG_SLIDE = 0x4000000, PLAYER_FLAG_KNOCKDOWN = 0x8000000, PLAYER_FLAG_RELEASEROPE = 0x10000000;
// Splits the word in two. For example 0x40402 holds USE_ENT_POS, STAND and IDLE; clearing these
// bits leaves 0x40000, so USE_ENT_POS outlives a change of sequence while the other two go. The
// game's names below share high bits with library names: TELEPORT is BLOCKED's 0x10000 and
// NO_SPHERE is KNOCKDOWN's 0x8000000, so a test for one is also a test for the other.
constexpr int PLAYER_FLAG_SEQUENCE_BITS = 0xffff;  // the lower sequence's own flags
// The game's own: the fades of a teleport and a morph, a knock-back pushing
// the player, bleeding, the hellstaff's sound toggle, no sphere while held.
constexpr int PLAYER_FLAG_TELEPORT = 0x10000, PLAYER_FLAG_MORPHING = 0x20000, PLAYER_FLAG_KNOCKED = PLAYER_FLAG_ANIMVEL,
              PLAYER_FLAG_BLEED = 0x100000, PLAYER_FLAG_ALT_CHANNEL = 0x800000, PLAYER_FLAG_NO_SPHERE = 0x8000000;

// Weapon-ready kinds of the upper body.
enum {
    // The value is stored in clientpers_s::ready_kind and mirrored to the client, so both sides
    // must use the same numbering.
    WEAPON_READY_NONE = 0,
    WEAPON_READY_HANDS = 1,
    WEAPON_READY_STAFFSTUB = 2,
    WEAPON_READY_SWORDSTAFF = 3,
    WEAPON_READY_HELLSTAFF = 4,
    WEAPON_READY_BOW = 5
};

// What survives respawns and level changes.
struct clientpers_s {
    char    user_info[512];
    char    player_name[16];
    char    sound_folder[64];
    int     auto_weapon;
    int     connected;
    int     saved_health, saved_max_health;
    short   mission_msg[2];
    int     ready_kind;
    // All five bytes are mirrored to the client. The mirror table takes their offsets and widths
    // from this declaration, so reordering them needs no edit there, but both sides must be built
    // with the same header.
    byte    armour_kind, bow_kind, staff_level, hellstaff_kind, hand_fx_kind;
    float   armour_amount;
    int     damaged_parts;
    // Both arrays are indexed by item number and have the same size, so a count and its last sent
    // value share one index.
    int     inventory[MAX_PLAYER_INVENTORY];
    int     sent_inventory[MAX_PLAYER_INVENTORY];
    int     selected_item;
    int     max_offence_mana, max_defence_mana, max_red_arrows, max_phoenix_arrows, max_hellstaff_ammo;
    // Pointers to item rows hold good within one process only. The mirror turns these five into
    // indices on the way to the player state and looks them up again on the other side.
    item_s *weapon, *last_weapon, *defence, *last_defence, *new_weapon;
    int     coop_score;
};

// The player as the game, the library and client prediction share it. The
// library reaches the world only through the callback slots, and calls the
// server slots only when on_client is 0, the client ones only when it is 1.
struct playerinfo_s {
    // Client slots.
    void (*cl_sound)(byte event, const vec3_t origin, chan_t channel, const char *name, float vol, float attn,
                     float timeofs);
    void (*cl_trace)(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, int mask, int flags,
                     trace_s *out);
    // The arguments after fmt are untyped: the compiler does not check them against it, floats
    // arrive as double and bytes as int. The call must pass exactly what the format names.
    void (*cl_create_effect)(byte event, void *owner, int type, int flags, const vec3_t origin, const char *fmt, ...);
    void (*cl_remove_effects)(byte event, void *owner, int type);
    // Server slots.
    int (*g_looping_sound)(edict_s *ent, int sound);
    // Takes a sound number where cl_sound takes a name; g_sound_index turns a name into a number.
    // Code that runs on both sides therefore needs two differently shaped calls.
    void (*g_sound_event)(byte event, float leveltime, edict_s *ent, chan_t channel, int sound, float vol, float attn,
                          float timeofs);
    // Has an entity to skip where cl_trace has a flags word, so the two traces cannot be swapped
    // by changing the pointer alone.
    void (*g_trace)(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, edict_s *skip, int mask,
                    trace_s *out);
    int (*g_create_effect)(byte event, edict_s *ent, int type, int flags, const vec3_t origin, const char *fmt, ...);
    void (*g_remove_effects)(byte event, edict_s *ent, int type);
    int (*g_sound_index)(const char *name);
    void (*g_sound_remove)(const char *name);
    void (*g_use_targets)(edict_s *ent, edict_s *activator);
    entstate_s *(*g_entity_state)(edict_s *ent);
    int (*g_branch_lwr_climbing)(playerinfo_s *pi);
    int (*g_check_rope_grab)(playerinfo_s *pi, float stomp);
    void (*g_climbing_move)(playerinfo_s *pi, float a, float b, float c);
    int (*g_check_puzzle_grab)(playerinfo_s *pi);
    void (*g_take_puzzle)(playerinfo_s *pi);
    int (*g_use_puzzle)(playerinfo_s *pi);
    int (*g_check_push_pull)(edict_s *ent);
    void (*g_move_item)(playerinfo_s *pi, float dist);
    int (*g_check_push_button)(edict_s *ent);
    void (*g_push_button)(playerinfo_s *pi);
    int (*g_check_push_lever)(edict_s *ent);
    void (*g_push_lever)(playerinfo_s *pi);
    int (*g_handle_teleport)(playerinfo_s *pi);
    void (*g_shrine_effect)(playerinfo_s *pi);
    void (*g_chicken_bite)(playerinfo_s *pi);
    void (*g_falling_damage)(playerinfo_s *pi, float delta);
    void (*g_shield_attack)(playerinfo_s *pi);
    void (*g_stop_shield_attack)(playerinfo_s *pi);
    void (*g_vault_kick)(playerinfo_s *pi);
    int (*g_check_rope_move)(playerinfo_s *pi);
    void (*g_gamemsg_print)(edict_s *ent, short msg);
    void (*g_levelmsg_print)(edict_s *ent, short msg);
    void (*g_weapon_prev)(edict_s *ent);
    void (*g_use_item)(edict_s *ent, const char *name);
    // Both sides.
    int (*point_contents)(const vec3_t point);
    void (*set_joint_angles)(playerinfo_s *pi);
    void (*reset_joint_angles)(playerinfo_s *pi);
    void (*act_sword_attack)(playerinfo_s *pi, int power);
    void (*act_fireball)(playerinfo_s *pi, int value);
    void (*act_blast)(playerinfo_s *pi, int value);
    void (*act_array)(playerinfo_s *pi, int count);
    // Passes the address of the charging flag, not its value, so the callee can see later changes
    // and write to it. The int must outlive that use.
    void (*act_sphere_create)(playerinfo_s *pi, int *charging);
    void (*act_firewall)(playerinfo_s *pi, int value);
    void (*act_big_ball)(playerinfo_s *pi, int value);
    void (*act_red_rain_bow)(playerinfo_s *pi, int value);
    void (*act_phoenix_bow)(playerinfo_s *pi, int value);
    void (*act_hellstaff)(playerinfo_s *pi, int value);
    void (*act_defensive)(playerinfo_s *pi);
    int (*g_ent_is_button)(edict_s *ent);
    int (*rand_int)(playerinfo_s *pi, int low, int high);

    int   on_client;
    float predicted_high_time;
    int   repredicting;

    // World values, written before every library call.
    edict_s    *self_ent;
    // Comes from the game through the player state: the mirror writes it into the client's record
    // and skips it in the other direction. ideal_yaw below is handled the same way.
    float       level_time;
    float       world_gravity;
    float       cinematic_freeze;
    float       jump_cinematic;
    float       ideal_yaw;
    edict_s    *ground_ent;
    surface_s  *ground_surface;
    // The mirror carries the normal alone. On the client the plane's other members keep whatever
    // the record held before.
    plane_s     ground_plane;
    int         ground_contents;
    entstate_s *aim_target;
    vec3_t      aim_angles;
    int         dm_flags;

    clientpers_s persistent;

    // Input.
    usercmd_s last_cmd;
    // None of these four has a row in the mirror table, nor has last_cmd, so a player state
    // arriving from the server leaves the client's own input as it was.
    int       buttons, prev_buttons, pressed_buttons, held_buttons;
    int       autoaim_on;

    // Weapons, spells and timers.
    int    switch_ready_kind;
    // Only the low byte of each index reaches the client. An index of 255 survives the trip, while
    // 256 would arrive as 0.
    int    weapon_ammo_index, defence_ammo_index;
    int    sphere_charge;
    float  defence_cooldown_end;
    byte   meteor_bits;
    byte   plague_level;
    // Of these six end times powerup_end alone is mirrored; the client's record learns nothing of
    // the other five through the player state.
    float  light_end, reflect_end, ghost_end, powerup_end, shield_end, speed_end;
    float  lung_time;
    float  staff_block_end;
    float  scene_start, scene_saved_shield;
    int    in_scene;
    int    player_flags;
    float  move_fwd, move_side, move_up;
    float  turn_delta;
    float  water_height;
    vec3_t water_entry;
    // The mirror sends the vertical component alone, so x and y on the client are not the
    // server's.
    vec3_t old_velocity;
    int    sphere_charging;
    float  quickturn_end;

    // Mirror of the player entity.
    vec3_t     origin, angles, velocity, mins, maxs;
    edict_s   *enemy;
    char      *target;
    edict_s   *usable_ent;
    edict_s   *team_chain;
    float      nextthink;
    float      viewheight;
    float      knockback_end;  // not mirrored: damage raises it
    int        water_type, water_level;
    int        dead_state;
    int        movetype;
    // The entity's own flag word, mirrored as entity_flags. It is separate from player_flags
    // above, and the PLAYER_FLAG_ bits do not apply to it.
    int        flags;
    int        frame, torso_frame;
    int        effects, render_flags, skinnum, client_num;
    meshnode_s mesh_nodes[MAX_MESH_NODES];

    // Player state and view.
    int    pm_flags, w_flags;
    vec3_t offset_angles;
    int    advanced_staff;
    int    joint_aim_head_only;
    float  joint_aim_pitch, joint_aim_yaw, joint_aim_spare;
    int    show_scores;
    int    show_puzzle_inventory;

    // Animation state, driven by the library.
    int                 cmd_flags[NUM_CMD_FLAGS];
    // The move pointers stay out of the mirror because an address means nothing in another
    // process. The client derives each from the sequence number, and must set move, sequence and
    // frame together: a frame number belongs to one move and may exceed the numframes of another.
    const panimmove_s  *upper_move, *lower_move;
    int                 upper_move_seq, lower_move_seq;
    const panimframe_s *upper_frame_ptr, *lower_frame_ptr;
    int                 upper_frame, lower_frame;
    // On the way to the client any value but 1 becomes 0, so keep to 0 and 1; a third state would
    // be lost.
    int                 upper_idle, lower_idle;
    int                 upper_seq, lower_seq;
    float               idle_time;
    // Crosses in three rows, one for each component, because the player state keeps them as
    // separate members.
    vec3_t              grab_point;
    float               grab_yaw;
};

struct player_import_s {
    // The library gets its printing from the host through this pointer. As with the effect calls,
    // the arguments must match the format.
    void (*Com_Printf)(const char *fmt, ...);
};

// A binary contract by position: both sides find an entry by its word, not its name. Inserting,
// removing or swapping members means rebuilding the library and all its callers together.
struct player_export_s {
    void    *PlayerSeqData;
    void    *PlayerChickenData;
    // intptr_t makes the number one full word, like the pointers around it, so the table stays a
    // plain run of words on 32-bit and 64-bit builds.
    intptr_t p_num_items;
    item_s  *p_itemlist;  // the engine treats the library as loaded while this is set
    // Holds the fifth word in place. Dropping it would move Init and each entry after it one word
    // forward.
    void    *reserved;
    void (*Init)();
    void (*Shutdown)();
    void (*PlayerReleaseRope)(playerinfo_s *pi);
    void (*KnockDownPlayer)(playerinfo_s *pi);
    void (*PlayFly)(playerinfo_s *pi);
    void (*PlaySlap)(playerinfo_s *pi);
    void (*PlayScratch)(playerinfo_s *pi);
    void (*PlaySigh)(playerinfo_s *pi);
    void (*SpawnDustPuff)(playerinfo_s *pi);
    void (*PlayerInterruptAction)(playerinfo_s *pi);
    qboolean (*BranchCheckDismemberAction)(playerinfo_s *pi, int weapon);
    void (*TurnOffPlayerEffects)(playerinfo_s *pi);
    void (*AnimUpdateFrame)(playerinfo_s *pi);
    void (*PlayerFallingDamage)(playerinfo_s *pi);
    void (*PlayerBasicAnimReset)(playerinfo_s *pi);
    void (*PlayerAnimReset)(playerinfo_s *pi);
    void (*PlayerAnimSetLowerSeq)(playerinfo_s *pi, int seq);
    void (*PlayerAnimSetUpperSeq)(playerinfo_s *pi, int seq);
    void (*PlayerAnimUpperIdle)(playerinfo_s *pi);
    void (*PlayerAnimLowerIdle)(playerinfo_s *pi);
    void (*PlayerAnimUpperUpdate)(playerinfo_s *pi);
    void (*PlayerAnimLowerUpdate)(playerinfo_s *pi);
    void (*PlayerAnimSetVault)(playerinfo_s *pi, int seq);
    void (*PlayerPlayPain)(playerinfo_s *pi, int type);
    void (*PlayerIntLand)(playerinfo_s *pi, float landspeed);
    void (*PlayerInit)(playerinfo_s *pi, int complete_reset);
    void (*PlayerClearEffects)(playerinfo_s *pi);
    void (*PlayerUpdate)(playerinfo_s *pi);
    void (*PlayerUpdateCmdFlags)(playerinfo_s *pi);
    void (*PlayerUpdateModelAttributes)(playerinfo_s *pi);
    void (*Weapon_Ready)(playerinfo_s *pi, item_s *weapon);
    void (*Weapon_EquipSpell)(playerinfo_s *pi, item_s *weapon);
    void (*Weapon_EquipSwordStaff)(playerinfo_s *pi, item_s *weapon);
    void (*Weapon_EquipHellStaff)(playerinfo_s *pi, item_s *weapon);
    void (*Weapon_EquipBow)(playerinfo_s *pi, item_s *weapon);
    void (*Weapon_EquipArmor)(playerinfo_s *pi, item_s *weapon);
    int (*Weapon_CurrentShotsLeft)(playerinfo_s *pi);
    int (*Defence_CurrentShotsLeft)(playerinfo_s *pi, int intent);
    // This entry and the next have the exact types PlayerMirror_ToState and PlayerMirror_ToRecord
    // expect for their lookups. They must be inverses, or an item changes identity on its way to
    // the client.
    int (*GetItemIndex)(const item_s *item);
    item_s *(*GetItemByIndex)(int index);
    item_s *(*FindItemByClassname)(const char *classname);
    item_s *(*FindItem)(const char *pickup_name);
    void (*InitItems)();
};
// Five data words and 43 functions make 48, or 384 bytes with 8-byte pointers. This catches an
// added or lost member but not two swapped ones, which keep the size.
static_assert(sizeof(player_export_s) == 48 * sizeof(void *), "the export table has 48 words");

// C linkage keeps the symbol name plain, without which a lookup by name would miss it. Both tables
// pass by value, so neither side depends on the other's storage afterwards.
extern "C" player_export_s GetPlayerAPI(player_import_s imports);
// Must repeat the declaration above exactly: a pointer found by name is cast to this type, and the
// compiler cannot compare the two.
typedef player_export_s (*GetPlayerAPI_t)(player_import_s imports);
