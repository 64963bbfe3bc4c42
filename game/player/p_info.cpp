// The bridge between a player's entity and client record and the library's
// playerinfo record: the server's callback slots, the copies in and out
// around every library call, the deterministic random number, and the game
// hooks the library reaches.
#include "p_game_local.h"
#include "game/framework/g_cmds.h"
#include "game/spells/spl_local.h"

#include "game/monster/m_monster.h"

#include "game/save/g_callback_list.h"
#include <cstring>
#include <initializer_list>
#include <string>

// ---------------------------------------------------------------------------
// Game hooks for the library

// The head and torso joints turn toward the aim at a quarter turn a second;
// with the head alone aiming the torso goes back to rest.
constexpr float JOINT_TURN_SPEED = 0.78539816f;
// Sets pitch on axis 0 and yaw on axis 2 of one joint, both at the shared turning speed, so the
// joint moves toward the angle over time instead of snapping to it.
static void     TurnJoint(int joint, float pitch, float yaw)
{
    G_SetJointAngVel(joint, 0, pitch, JOINT_TURN_SPEED);
    G_SetJointAngVel(joint, 2, yaw, JOINT_TURN_SPEED);
}

static void G_SetJointAngles(playerinfo_s *pi)
{
    // The player's three joints are numbered in a row from root_joint: j and j + 1 for the torso,
    // j + 2 for the head. A negative number means there are none to turn.
    const int j = pi->self_ent ? pi->self_ent->entstate.root_joint : -1;
    if (j < 0)
        return;
    TurnJoint(j + 2, pi->joint_aim_pitch, pi->joint_aim_yaw);
    const bool head = pi->joint_aim_head_only != 0;
    for (int k : {j + 1, j})
        TurnJoint(k, head ? 0 : pi->joint_aim_pitch, head ? 0 : pi->joint_aim_yaw);
}

// Sends the same three joints back to zero at the normal turning speed, so the player eases out of
// the aim.
static void G_ResetJointAngles(playerinfo_s *pi)
{
    const int j = pi->self_ent ? pi->self_ent->entstate.root_joint : -1;
    if (j < 0)
        return;
    for (int k : {j + 2, j + 1, j})
        TurnJoint(k, 0, 0);
}
// The library calls spells through slots with its own parameters, while the weapon code wants the
// casting entity. These small adapters translate, dropping the integer where the spell has no use
// for it.
static void G_PlayerActionSpellBlast(playerinfo_s *pi, int) { WeaponThink_Blast(pi->self_ent); }
static void G_PlayerActionSpellArray(playerinfo_s *pi, int n) { WeaponThink_MagicMissileSpread(pi->self_ent, n); }
// The sphere reads the charging word from its caster's record itself, through
// a checked handle, so the word's address is not kept.
static void G_PlayerActionSpellSphereCreate(playerinfo_s *pi, int *) { WeaponThink_SphereOfAnnihilation(pi->self_ent); }
static void G_PlayerActionSpellFirewall(playerinfo_s *pi, int) { WeaponThink_Firewall(pi->self_ent); }
static void G_PlayerActionSpellBigBall(playerinfo_s *pi, int) { WeaponThink_Maceballs(pi->self_ent); }
static void G_PlayerActionRedRainBowAttack(playerinfo_s *pi, int) { WeaponThink_RedRainBow(pi->self_ent); }
static void G_PlayerActionPhoenixBowAttack(playerinfo_s *pi, int) { WeaponThink_PhoenixBow(pi->self_ent); }
static void G_PlayerActionHellstaffAttack(playerinfo_s *pi, int) { WeaponThink_HellStaff(pi->self_ent); }

// The entity in the player's target (set by the button and lever triggers)
// when it is of the class, near enough and in front of the aim.
static edict_s *UsableInFront(edict_s *player, int class_id, bool box_centre, float min_dot)
{
    if (!player || !player->client || !player->target)
        return nullptr;
    // Looks at the first entity with the matching targetname and no further: if that one is of
    // another class, the check fails.
    edict_s *it = G_Find(nullptr, FOFS(targetname), player->target);
    if (!it || it->class_id != class_id)
        return nullptr;
    vec3_t at, d, f, aim;
    // A brush model's origin need not lie within the model, so buttons are measured from the
    // middle of their bounding box. Levers use their origin.
    if (box_centre)
        for (int i = 0; i < 3; i++)
            at[i] = (it->abs_min[i] + it->abs_max[i]) * 0.5f;
    else
        VectorCopy(it->entstate.origin, at);
    VectorSubtract(at, player->entstate.origin, d);
    // VectorNormalize returns the old length and leaves d at unit length, so one call serves both
    // the distance limit of 80 units and the dot product below.
    if (VectorNormalize(d) >= 80)
        return nullptr;
    VectorCopy(player->client->aimangles, aim);
    // Looking up or down does not count against the player. Only the aim is flattened, though: d
    // keeps its height, so a thing far above or below still scores lower.
    aim[PITCH] = 0;
    AngleVectors(aim, f, nullptr, nullptr);
    return DotProduct(d, f) > min_dot ? it : nullptr;
}

// The last number is the cosine of the widest angle allowed: 0.75 is about 41 degrees to either
// side for a button, and the lever's 0.7 is about 46.
static int  G_PlayerActionCheckPushButton(edict_s *player) { return UsableInFront(player, 26, true, 0.75f) != nullptr; }
static int  G_PlayerActionCheckPushLever(edict_s *player) { return UsableInFront(player, 32, false, 0.7f) != nullptr; }
// Fires the player's own target, the same name UsableInFront looked up, with the player as
// activator. The check and the push therefore agree as long as the target has not changed in
// between.
static void G_PlayerActionPushButton(playerinfo_s *pi) { G_UseTargets(pi->self_ent, pi->self_ent); }
static void G_PlayerActionPushLever(playerinfo_s *pi) { G_UseTargets(pi->self_ent, pi->self_ent); }
static int  G_EntIsAButton(edict_s *ent) { return ent && ent->class_id == CID_BUTTON; }

// Sweeps the player's box 32 units forward along the yaw and accepts a puzzle item as the first
// thing hit. On success the item is left in pi->usable_ent; on failure that field keeps its old
// value.
static int G_PlayerActionCheckPuzzleGrab(playerinfo_s *pi)
{
    vec3_t f, end, yaw = {0, pi->angles[YAW], 0};
    AngleVectors(yaw, f, nullptr, nullptr);
    VectorMA(pi->origin, 32, f, end);
    trace_s tr;
    gi.trace(pi->origin, pi->mins, pi->maxs, end, pi->self_ent, MASK_PLAYER_SOLID, &tr);
    if (!tr.ent || tr.ent == g_edicts || !tr.ent->item_record || tr.ent->item_record->flags != IT_PUZZLE)
        return 0;
    // Stored in the record and not on the entity, because WritePlayerinfo copies the record's
    // usable_ent over the entity's.
    pi->usable_ent = tr.ent;
    return 1;
}

// Calls the use function of the entity in pi->team_chain, with the player as both user and
// activator. Nothing happens if the field is null or the entity has no such function.
static void G_PlayerActionTakePuzzle(playerinfo_s *pi)
{
    edict_s *it = pi->team_chain;
    if (it && it->use)
        it->use(it, pi->self_ent, pi->self_ent);
}

// Returns 1 only when the trigger's targets were fired, with the player as activator. The class
// name is checked here again because usable_ent can also hold a puzzle item or a movable block.
static int G_PlayerActionUsePuzzle(playerinfo_s *pi)
{
    edict_s *it = pi->usable_ent;
    if (!it || !it->classname || strcmp(it->classname, "trigger_playerusepuzzle"))
        return 0;
    G_UseTargets(it, pi->self_ent);
    return 1;
}

// A movable block is a func_train whose spawnflags have bit 0x20 set; trains without it cannot be
// pushed.
static int G_PlayerActionCheckPushPull_Ent(edict_s *ent)
{
    return ent && ent->classname && !strcmp(ent->classname, "func_train") && (ent->spawnflags & 0x20);
}

static void PushPull_stop(edict_s *) {}

static void G_PlayerActionMoveItem(playerinfo_s *pi, float speed)
{
    edict_s *it = pi->usable_ent;
    if (!it)
        return;
    vec3_t f, yaw = {0, pi->angles[YAW], 0};
    AngleVectors(yaw, f, nullptr, nullptr);
    // Replaces the block's whole velocity with one along the player's yaw. The height part is
    // zero, and a negative speed draws the block toward the player.
    VectorScale(f, speed, it->velocity);
    // The think function must be one of those named in the callback list at the end of the file,
    // since a game can be saved while it is pending.
    it->think = G_CB(PushPull_stop);
    it->think_time = level.time + 0.2f;
    it->usable_ent = pi->self_ent;
}

// The chicken's bite: a super chicken's kills, a chicken's only annoys.
static void G_PlayerActionChickenBite(playerinfo_s *pi)
{
    edict_s *player = pi->self_ent;
    vec3_t   f, end, mins;
    AngleVectors(pi->aim_angles, f, nullptr, nullptr);
    VectorMA(player->entstate.origin, 64, f, end);
    VectorCopy(player->box_min, mins);
    // Raises the bottom of the traced box by 18 units, so that low steps in front of the player do
    // not stop the bite before it reaches its victim.
    mins[2] += 18;
    trace_s tr;
    gi.trace(player->entstate.origin, mins, player->box_max, end, player, 0x6000003, &tr);
    const bool  super = (player->entity_flags & FL_SUPER_CHICKEN) != 0;
    const char *folder = super ? "monsters/superchicken/" : "monsters/chicken/";
    const char *sound = irand(0, 1) ? "2.wav" : "1.wav";
    // The world and things that take no damage count as a miss, which changes the sound from
    // "bite" to "peck" and skips the damage.
    bool        bit = tr.ent && tr.ent != g_edicts && tr.ent->takedamage;
    if (bit)
        T_Damage(tr.ent, player, player, f, tr.endpos, tr.plane.normal, super ? 500 : 1, 0, DMGF_NO_ARMOR, MOD_CHICKEN);
    // The name is put together from folder, action and a random ending, for example
    // "monsters/chicken/bite2.wav". All eight combinations have to exist as sound files.
    gi.sound(player, CHAN_WEAPON, gi.soundindex((std::string(folder) + (bit ? "bite" : "peck") + sound).c_str()), 1,
             ATTN_NORM, 0);
}

// A vault into an enemy kicks it: damage by a quarter of the speed, thrown
// on along the kick, a player in front of the kicker maybe knocked down.
static void G_PlayerVaultKick(playerinfo_s *pi)
{
    edict_s *player = pi->self_ent;
    vec3_t   f, end, yaw = {0, player->entstate.angles[YAW], 0};
    AngleVectors(yaw, f, nullptr, nullptr);
    VectorMA(player->entstate.origin, 30, f, end);
    trace_s tr;
    gi.trace(player->entstate.origin, player->box_min, player->box_max, end, player, MASK_PLAYER_SOLID, &tr);
    edict_s *hit = tr.ent;
    // A trace that starts inside something gives no usable contact, so it is dropped along with
    // clear misses, the world and things that take no damage.
    if (tr.fraction >= 1 || tr.startsolid || tr.allsolid || !hit || hit == g_edicts || !hit->takedamage)
        return;
    // At a speed of 400 this gives 100: the kick does 100 damage with a knockback of 200. The
    // fraction is cut off, so a very slow vault does 0.
    const float k = VectorLength(player->velocity) * 0.25f;
    gi.sound(player, CHAN_WEAPON, gi.soundindex("monsters/plagueElf/hamhit.wav"), 1, ATTN_NORM, 0);
    T_Damage(hit, player, player, f, tr.endpos, tr.plane.normal, static_cast<int>(k), static_cast<int>(2 * k), 0,
             MOD_VAULT_KICK);
    // Comes after T_Damage, so the push adds to whatever velocity the hit left. The upward speed
    // is then set to exactly 150, not added to, which gives kicks the same lift.
    VectorMA(hit->velocity, static_cast<float>(irand(300, 500)), f, hit->velocity);
    hit->velocity[2] = 150;
    // Health is read after the damage, so a victim the kick has just killed is not knocked down.
    // The draw from 0 to 2 gives a one in three chance.
    if (hit->client && hit->health > 0 && infront(hit, player) && irand(0, 2) == 0 && pe && pe->KnockDownPlayer)
        pe->KnockDownPlayer(&hit->client->playerinfo);
}

static void G_PlayerActionSwordAttack(playerinfo_s *pi, int row) { WeaponThink_SwordStaff(pi->self_ent, row); }
static void G_PlayerActionSpellFireball(playerinfo_s *pi, int) { WeaponThink_FlyingFist(pi->self_ent); }

static entstate_s *G_GetEntityStatePtr(edict_s *ent) { return ent ? &ent->entstate : nullptr; }

// The level time alone decides, so client prediction draws the same number.
// The value changes only every 3.2 s; idle choices are rare enough that this
// is kept as the shared formula rather than changed on one side.
int G_irand(playerinfo_s *pi, int low, int high)
{
    // Covers an empty or reversed range and keeps the divisor below at 2 or more.
    if (low >= high)
        return low;
    int t = static_cast<int>(pi->level_time * 10);
    // At 100 s, t is 1000 and the shifts give 7, 0 and 31, which combine to 24; for a range of 0
    // to 4 the result is 24 % 5 = 4. Calls with the same range in the same time step get the same
    // number, so this does not suit several independent draws.
    int r = (t >> 7) ^ (t >> 10) ^ (t >> 5);
    return low + r % (high - low + 1);
}

// The entity state keeps the index in one byte, so looping sounds need indices from 0 to 255. The
// return value is the index as it was passed in.
int G_set_looping_sound(edict_s *ent, int sound)
{
    ent->entstate.loop_sound = static_cast<byte>(sound);
    ent->entstate.loop_sound_data = 249;
    return sound;
}

// Fills the record's function slots for the server side. It has to run before the library is
// called with this record, and after the engine's gi table is filled, because the gi pointers are
// copied here.
void InitPlayerinfo(edict_s *ent)
{
    playerinfo_s &pi = ent->client->playerinfo;
    // The client's own slots are cleared because this record runs on the server, where the g_
    // slots do the same work.
    pi.cl_sound = nullptr;
    pi.cl_trace = nullptr;
    pi.cl_create_effect = nullptr;

    pi.g_looping_sound = G_set_looping_sound;
    pi.g_sound_event = gi.soundevent;
    pi.g_trace = gi.trace;
    pi.g_create_effect = gi.CreateEffectEvent;
    pi.g_remove_effects = gi.RemoveEffectsEvent;
    pi.g_sound_index = gi.soundindex;
    pi.g_sound_remove = gi.soundremove;
    pi.g_use_targets = G_UseTargets;
    pi.g_entity_state = G_GetEntityStatePtr;
    pi.g_branch_lwr_climbing = G_BranchLwrClimbing;
    pi.g_check_rope_grab = G_PlayerActionCheckRopeGrab;
    pi.g_climbing_move = G_PlayerClimbingMoveFunc;
    pi.g_check_puzzle_grab = G_PlayerActionCheckPuzzleGrab;
    pi.g_take_puzzle = G_PlayerActionTakePuzzle;
    pi.g_use_puzzle = G_PlayerActionUsePuzzle;
    pi.g_check_push_pull = G_PlayerActionCheckPushPull_Ent;
    pi.g_move_item = G_PlayerActionMoveItem;
    pi.g_check_push_button = G_PlayerActionCheckPushButton;
    pi.g_push_button = G_PlayerActionPushButton;
    pi.g_check_push_lever = G_PlayerActionCheckPushLever;
    pi.g_push_lever = G_PlayerActionPushLever;
    pi.g_handle_teleport = G_HandleTeleport;
    pi.g_shrine_effect = G_PlayerActionShrineEffect;
    pi.g_chicken_bite = G_PlayerActionChickenBite;
    pi.g_falling_damage = G_PlayerFallingDamage;
    pi.g_shield_attack = G_PlayerSpellShieldAttack;
    pi.g_stop_shield_attack = G_PlayerSpellStopShieldAttack;
    pi.g_vault_kick = G_PlayerVaultKick;
    pi.g_check_rope_move = G_PlayerActionCheckRopeMove;
    pi.g_gamemsg_print = gi.gamemsg_centerprintf;
    pi.g_levelmsg_print = gi.levelmsg_centerprintf;
    pi.g_weapon_prev = Cmd_WeapPrev_f;
    pi.g_use_item = Cmd_Use_f;
    pi.point_contents = gi.pointcontents;
    pi.set_joint_angles = G_SetJointAngles;
    pi.reset_joint_angles = G_ResetJointAngles;
    pi.act_sword_attack = G_PlayerActionSwordAttack;
    pi.act_fireball = G_PlayerActionSpellFireball;
    pi.act_blast = G_PlayerActionSpellBlast;
    pi.act_array = G_PlayerActionSpellArray;
    pi.act_sphere_create = G_PlayerActionSpellSphereCreate;
    pi.act_firewall = G_PlayerActionSpellFirewall;
    pi.act_big_ball = G_PlayerActionSpellBigBall;
    pi.act_red_rain_bow = G_PlayerActionRedRainBowAttack;
    pi.act_phoenix_bow = G_PlayerActionPhoenixBowAttack;
    pi.act_hellstaff = G_PlayerActionHellstaffAttack;
    pi.act_defensive = G_PlayerActionSpellDefensive;
    pi.g_ent_is_button = G_EntIsAButton;
    pi.rand_int = G_irand;

    // Tells the library that this record belongs to the server and that no command is being
    // replayed for prediction.
    pi.on_client = 0;
    pi.repredicting = 0;
}

// Reads a setting by name and gives 0 when the engine offers no such lookup.
static float CvarValue(const char *name) { return gi.cvar_variablevalue ? gi.cvar_variablevalue(name) : 0; }

// Copies the entity and client into the record before a library call; WritePlayerinfo copies the
// results back. Between the two the record is the master: a change made directly to a copied
// entity field is overwritten. A new field that the library may change needs a line in both.
void SetupPlayerinfo(edict_s *ent)
{
    gameclient_s *cl = ent->client;
    playerinfo_s &pi = cl->playerinfo;

    pi.self_ent = ent;
    pi.level_time = level.time;
    pi.world_gravity = sv_gravity ? sv_gravity->value : 0;
    pi.cinematic_freeze = cinematicfreeze ? cinematicfreeze->value : 0;
    pi.jump_cinematic = jumpcinematic ? jumpcinematic->value : 0;
    pi.ideal_yaw = ent->ideal_yaw;
    pi.ground_ent = ent->groundentity;
    // This points into the enemy's live entity state and is not a copy, so it is taken afresh on
    // each call and cleared when there is no enemy.
    pi.aim_target = ent->enemy ? &ent->enemy->entstate : nullptr;
    VectorCopy(cl->aimangles, pi.aim_angles);
    // DF_DEATHMATCH is added so that the library can tell a deathmatch with no flags set from a
    // game that is not a deathmatch, where the value is 0.
    pi.dm_flags = deathmatch->value ? (static_cast<int>(dmflags->value) | DF_DEATHMATCH) : 0;
    pi.advanced_staff = static_cast<int>(CvarValue("advancedstaff"));

    pi.last_cmd = cl->pcmd;
    if (pi.cinematic_freeze != 0) {
        // Both copies of the command are cleared: the library reads last_cmd, and pcmd must not
        // keep movement the player is not allowed during a cinematic.
        for (usercmd_s *c : {&cl->pcmd, &pi.last_cmd}) {
            c->buttons = 0;
            c->forward_move = 0;
            c->side_move = 0;
        }
        pi.buttons = 0;
        pi.held_buttons = 0;
    }

    VectorCopy(ent->entstate.origin, pi.origin);
    VectorCopy(ent->entstate.angles, pi.angles);
    VectorCopy(ent->velocity, pi.velocity);
    VectorCopy(ent->box_min, pi.mins);
    VectorCopy(ent->box_max, pi.maxs);
    pi.enemy = ent->enemy;
    pi.target = ent->target;
    pi.usable_ent = ent->usable_ent;
    pi.team_chain = ent->team_chain;
    pi.nextthink = ent->think_time;
    pi.viewheight = static_cast<float>(ent->eye_height);
    pi.water_type = ent->water_contents;
    pi.water_level = ent->water_depth;
    pi.dead_state = ent->dead_state;
    pi.movetype = ent->movetype;
    pi.flags = static_cast<int>(ent->entity_flags);
    pi.frame = ent->entstate.frame;
    pi.torso_frame = ent->entstate.second_frame;
    // Effects, skin and mesh nodes are copied by a separate pair of functions, which can also be
    // called without the rest of the exchange.
    SetupPlayerinfo_effects(ent);

    pi.pm_flags = cl->ps.pmove.move_flags;
    pi.w_flags = cl->ps.pmove.swim_flags;
}

// The way back after a library call, to be used on a record SetupPlayerinfo has filled. Gravity,
// ground entity, ideal yaw and the other settings are inputs and are not written back.
void WritePlayerinfo(edict_s *ent)
{
    gameclient_s *cl = ent->client;
    playerinfo_s &pi = cl->playerinfo;

    // Returns the command as the library left it, so any change it made to last_cmd reaches the
    // client's pcmd.
    cl->pcmd = pi.last_cmd;
    VectorCopy(pi.origin, ent->entstate.origin);
    VectorCopy(pi.angles, ent->entstate.angles);
    VectorCopy(pi.velocity, ent->velocity);
    VectorCopy(pi.mins, ent->box_min);
    VectorCopy(pi.maxs, ent->box_max);
    ent->enemy = pi.enemy;
    ent->team_chain = pi.team_chain;
    ent->usable_ent = pi.usable_ent;
    ent->target = pi.target;
    ent->think_time = pi.nextthink;
    // The record holds the height as a float and the entity as an integer, so a fraction is cut
    // off: 22.9 comes back as 22.
    ent->eye_height = static_cast<int>(pi.viewheight);
    ent->water_contents = pi.water_type;
    ent->water_depth = pi.water_level;
    ent->dead_state = pi.dead_state;
    ent->movetype = pi.movetype;
    ent->entity_flags = static_cast<unsigned>(pi.flags);
    // Frames are plain integers in the record but shorts in the entity state that is sent, so they
    // must fit in 16 bits.
    ent->entstate.frame = static_cast<short>(pi.frame);
    ent->entstate.second_frame = static_cast<short>(pi.torso_frame);
    WritePlayerinfo_effects(ent);

    cl->ps.pmove.move_flags = static_cast<byte>(pi.pm_flags);
    cl->ps.pmove.swim_flags = static_cast<byte>(pi.w_flags);
    // Goes outward only: SetupPlayerinfo does not read these angles back, so the record's
    // offset_angles are their source.
    VectorCopy(pi.offset_angles, cl->ps.extra_angles);
}

void SetupPlayerinfo_effects(edict_s *ent)
{
    playerinfo_s &pi = ent->client->playerinfo;
    pi.effects = static_cast<int>(ent->entstate.effect_flags);
    pi.render_flags = static_cast<int>(ent->entstate.render_flags);
    pi.skinnum = static_cast<int>(ent->entstate.skinnum);
    pi.client_num = ent->entstate.client_index;
    // The size comes from the record's array, so the entity state's array must have the same
    // element layout and be at least as large. The copy back in WritePlayerinfo_effects relies on
    // the same match.
    memcpy(pi.mesh_nodes, ent->entstate.mesh_nodes, sizeof(pi.mesh_nodes));
}

// Overwrites the entity's effects, render flags, skin, client index and mesh nodes. Code that
// changes one of these on the entity should do so before SetupPlayerinfo_effects or after this
// call, or the change is lost.
void WritePlayerinfo_effects(edict_s *ent)
{
    const playerinfo_s &pi = ent->client->playerinfo;
    ent->entstate.effect_flags = static_cast<unsigned>(pi.effects);
    ent->entstate.render_flags = static_cast<unsigned>(pi.render_flags);
    ent->entstate.skinnum = static_cast<unsigned>(pi.skinnum);
    ent->entstate.client_index = static_cast<short>(pi.client_num);
    memcpy(ent->entstate.mesh_nodes, pi.mesh_nodes, sizeof(pi.mesh_nodes));
}

// Callbacks a saved game may name.
G_CALLBACKS(p_info, G_CALLBACK(InitPlayerinfo), G_CALLBACK(SetupPlayerinfo), G_CALLBACK(WritePlayerinfo),
            G_CALLBACK(SetupPlayerinfo_effects), G_CALLBACK(WritePlayerinfo_effects), G_CALLBACK(PushPull_stop));
