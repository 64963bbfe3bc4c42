// Client prediction: the player's unacknowledged commands replayed through
// the engine's movement and, every 100 ms of command time, through the
// player library's four steps as the game runs them, so the view need not
// wait for the server. The start is the parsed snapshot's player state;
// sequence numbers, frames and item bytes from it are range-checked before
// they index the library's tables.
#include "cl_local.h"
#include "cl_view.h"
#include "qcommon/fx_ids.h"
#include "qcommon/modules.h"
#include "qcommon/msg_effects.h"
#include "qcommon/player_api.h"
#include "qcommon/player_mirror.h"
#include "qcommon/pmove.h"

#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

// Rebuilds the local player on each prediction from the latest snapshot and the commands the
// server has not acknowledged. CL_InitPrediction must run first, since it clears the shared record
// and installs the callbacks that the player library calls back through. CL_DoPrediction loads the
// snapshot into the record, runs each command through Pmove and lets LibrarySteps advance the
// animation; CL_UpdatePredictionResults then passes the outcome to the player's entity.
// CL_CheckPredictionError compares the origins remembered per command with what the server
// reports. Steps that merely repeat an earlier prediction are muted, so sounds and effects start
// once.
playerinfo_s  cl_predictinfo;
vec3_t        cl_prediction_error;
// A ring of predicted origins in eighths of a unit, one for each command sequence number masked
// with CMD_BACKUP - 1, which requires CMD_BACKUP to be a power of two.
short         cl_predicted_origins[CMD_BACKUP][3];
predictinfo_s cl_predresults;

namespace {

// Tells a reader of the effect stream that no position follows the flags.
constexpr int FX_FLAG_NO_POSITION = 0x1;

// What the replay carries between commands. The last state and angles also survive from one
// prediction to the next, while the command time and step delta restart with each.
struct predictor_s {
    pmove_state_s last_state;
    short         last_angles[3];
    // Milliseconds of commands not yet covered by a library step, 0 to 99 after each command.
    int           cmd_time;
    vec3_t        step_delta;
    float         frac;
} pred;

// The same object as cl_predictinfo, so changes made here are seen by everyone who uses the
// global.
playerinfo_s &pi = cl_predictinfo;

// The server performs every attack; the predicted player only plays its animation.
void CL_PlayerActionSwordAttack(playerinfo_s *, int) {}
void CL_PlayerActionSpellFireball(playerinfo_s *, int) {}
void CL_PlayerActionSpellBlast(playerinfo_s *, int) {}
void CL_PlayerActionSpellArray(playerinfo_s *, int) {}
void CL_PlayerActionSpellSphereCreate(playerinfo_s *, int *) {}
void CL_PlayerActionSpellFirewall(playerinfo_s *, int) {}
void CL_PlayerActionSpellBigBall(playerinfo_s *, int) {}
void CL_PlayerActionRedRainBowAttack(playerinfo_s *, int) {}
void CL_PlayerActionPhoenixBowAttack(playerinfo_s *, int) {}
void CL_PlayerActionHellstaffAttack(playerinfo_s *, int) {}
void CL_PlayerActionSpellDefensive(playerinfo_s *) {}

int CL_irand(playerinfo_s *p, int low, int high)
{
    // An empty or reversed range returns its low end; otherwise the modulo below could divide by
    // zero.
    if (low >= high)
        return low;
    int t = static_cast<int>(p->level_time * 10);
    return low + ((t >> 7 ^ t >> 10 ^ t >> 5) % (high - low + 1));
}

bool Replaying() { return pi.repredicting != 0; }

// Gives null for an id outside the table, so both callers can skip the bookkeeping with one test.
float *EventSlot(float *table, int id) { return id >= 0 && id < MAX_SOUND_EVENTS ? &table[id] : nullptr; }

void CL_Sound(byte event, const vec3_t, chan_t channel, const char *name, float vol, float attn, float timeofs)
{
    // The sound was already started when this step ran for the first time.
    if (Replaying() || !name)
        return;
    sfx_s *sfx = S_FindName(name, true);
    // The player's entity is one above the player number, because entity 0 is the world.
    S_StartSound(nullptr, cl.playernum + 1, channel, sfx, vol, static_cast<int>(attn), timeofs);
    // Leaves the time for CL_ParseStartSoundPacket, which then drops the server's copy of the same
    // event instead of playing it twice.
    if (float *slot = EventSlot(SoundEventIdTimeArray, event))
        *slot = pi.predicted_high_time;
}

// Predicted effects go into one block in the effect stream's encoding; an
// effect that would not fit is dropped whole, never written past the block.
void CL_CreateEffect(byte event, void *owner, int type, int flags, const vec3_t origin, const char *fmt, ...)
{
    if (Replaying() || !pi.self_ent || !owner)
        return;
    // The block is taken from the manager on first use; without an initialised manager the effect
    // is simply left out.
    if (!clientPredEffects.data) {
        if (!cl_FXBufMngr.blocks)
            return;
        clientPredEffects.data = static_cast<byte *>(ResMngr_AllocateResource(&cl_FXBufMngr, ENTITY_FX_BUF_BLOCK_SIZE));
        clientPredEffects.size = ENTITY_FX_BUF_BLOCK_SIZE;
        clientPredEffects.position = clientPredEffects.count = 0;
    }

    // The effect is encoded here first because its size is known only afterwards. With
    // allow_overflow set, too much data marks the buffer as overflowed instead of raising an
    // error.
    byte     scratch[ENTITY_FX_BUF_BLOCK_SIZE * 2];
    msgbuf_s buf;
    SZ_Init(&buf, scratch, sizeof(scratch));
    buf.allow_overflow = true;
    if (flags) {
        // The top bit announces the flags byte; an effect without flags saves that byte and leaves
        // the bit clear.
        MSG_WriteShort(&buf, type | 0x8000);
        MSG_WriteByte(&buf, flags);
    } else {
        MSG_WriteShort(&buf, type);
    }
    if (!(flags & FX_FLAG_NO_POSITION) && origin)
        MSG_WritePos(&buf, origin);
    if (fmt) {
        va_list args;
        va_start(args, fmt);
        ParseEffectToSizeBuf(&buf, fmt, args);
        va_end(args);
    }
    // Position counts the bytes already used, so a block with 10 bytes left drops an effect of 12.
    // Returning before the copy keeps count and position in agreement.
    int room = ENTITY_FX_BUF_BLOCK_SIZE - clientPredEffects.position;
    if (buf.overflowed || buf.cur_size > room) {
        Com_DPrintf("predicted effect %i dropped: its block is full\n", type);
        return;
    }
    memcpy(clientPredEffects.data + clientPredEffects.position, scratch, buf.cur_size);
    clientPredEffects.position += buf.cur_size;
    clientPredEffects.count++;
    if (fmt)
        if (float *slot = EventSlot(EffectEventIdTimeArray, event))
            *slot = pi.predicted_high_time;
}

// Removal travels as an effect of its own, with the type to be removed as its short argument and
// no position.
void CL_RemoveEffects(byte event, void *owner, int type)
{
    if (owner)
        CL_CreateEffect(event, owner, FX_REMOVE_EFFECTS, FX_FLAG_NO_POSITION, nullptr, "s", type);
}

void SetJointTargets(float pitch, float yaw, bool lower_too)
{
    int root = cl_entities[(cl.playernum + 1) & (MAX_NETWORKABLE_EDICTS - 1)].current.root_joint;
    // An entity without a valid joint block is left alone; the sum is tested because
    // SKELETON_JOINTS entries are written from the root on.
    if (root < 0 || root + SKELETON_JOINTS > MAX_SKELETAL_JOINTS)
        return;
    for (int j = 0; j < SKELETON_JOINTS; j++) {
        // The third joint always takes the aim, and the others only with lower_too; otherwise they
        // are turned back to zero rather than left at an old angle.
        bool  top = j == 2;
        float p = top || lower_too ? pitch : 0, y = top || lower_too ? yaw : 0;
        SetJointAngVel(root + j, 0, p, JOINT_TURN_RATE);
        SetJointAngVel(root + j, 2, y, JOINT_TURN_RATE);
    }
}

void CL_SetJointAngles(playerinfo_s *p)
{
    SetJointTargets(p->joint_aim_pitch, p->joint_aim_yaw, !p->joint_aim_head_only);
}
void CL_ResetJointAngles(playerinfo_s *) { SetJointTargets(0, 0, true); }

item_s *Item(int index) { return pxe.GetItemByIndex ? pxe.GetItemByIndex(index) : nullptr; }

// The library's sequence rows start with their move; the rest of a row is
// the library's own.
struct seqrow_s {
    // Rows are indexed through this type, so its size has to equal the library's row, including
    // the fields not read here.
    const panimmove_s *move;
    short              switch1, switch2;
    int                flags;
};

// An animation half from its sequence and frame numbers, or none when
// either lies outside the library's tables.
void SetHalf(int seq, int frame, bool upper, bool chicken)
{
    const panimmove_s *move = nullptr;
    // Only the lower half has a separate chicken table; the upper half reads the normal one in
    // either form.
    const void        *table = chicken && !upper ? pxe.PlayerChickenData : pxe.PlayerSeqData;
    if (table && seq >= 0 && seq < NUM_PLAYER_SEQS)
        move = static_cast<const seqrow_s *>(table)[seq].move;
    const panimframe_s *fp = nullptr;
    // Needs a valid move first, then a frame inside it: with 10 frames, 0 to 9 are accepted. The
    // numbers are stored below even when the pointers stay null.
    if (move && move->frame && frame >= 0 && frame < move->numframes)
        fp = &move->frame[frame];
    if (upper) {
        pi.upper_seq = seq;
        pi.upper_move = move;
        pi.upper_frame = frame;
        pi.upper_frame_ptr = fp;
    } else {
        pi.lower_seq = seq;
        pi.lower_move = move;
        pi.lower_frame = frame;
        pi.lower_frame_ptr = fp;
    }
}

float FromEighths(short v) { return PM_FromEighths(v); }

}  // namespace

void CL_LoadPredictRecord(const playerstate_s &ps)
{
    // Goes first, because the assignments after it refine or replace what the general conversion
    // put into the record.
    PlayerMirror_ToRecord(ps, pi, Item);
    for (int i = 0; i < 3; i++) {
        // Network positions count eighths of a unit: 804 becomes 100.5.
        pi.origin[i] = FromEighths(ps.pmove.origin[i]);
        pi.velocity[i] = FromEighths(ps.pmove.velocity[i]);
    }
    pi.self_ent = reinterpret_cast<edict_s *>(&cl_entities[(cl.playernum + 1) & (MAX_NETWORKABLE_EDICTS - 1)]);
    pi.world_gravity = ps.pmove.gravity;
    pi.cinematic_freeze = ps.cinematic_freeze;
    // Read as a signed short, so words from 0x8000 up turn negative and, like 0, mean no target.
    int target = static_cast<short>(ps.view_word);
    pi.aim_target = target >= 1 && target < MAX_NETWORKABLE_EDICTS ? &cl_entities[target].current : nullptr;
    bool chicken = (ps.entity_flags & FL_MORPHED) != 0;
    SetHalf(ps.upper_sequence, ps.upper_frame, true, chicken);
    SetHalf(ps.lower_sequence, ps.lower_frame, false, chicken);
    // The player's own entity, as its entity delta left it.
    pi.frame = ps.own_frame;
    pi.torso_frame = ps.own_second_frame;
    VectorCopy(ps.own_angles, pi.angles);
    pi.effects = static_cast<int>(ps.own_effect_flags);
    pi.render_flags = static_cast<int>(ps.own_render_flags);
    pi.skinnum = ps.own_word;
    pi.client_num = ps.own_client_index;
    memcpy(pi.mesh_nodes, ps.own_mesh_nodes, sizeof(pi.mesh_nodes));
    // The item counts come from the client's own inventory copy, bounded by the smaller of the two
    // tables.
    clientpers_s &p = pi.persistent;
    for (int i = 0; i < MAX_ITEMS && i < MAX_PLAYER_INVENTORY; i++)
        p.inventory[i] = cl.inventory[i];
    pi.pm_flags = ps.pmove.move_flags;
    pi.w_flags = ps.pmove.swim_flags;
    pi.ground_contents = ps.ground_surface_flags;
    // The snapshot says only whether the player stands on something, so the world takes the place
    // of whatever it is.
    pi.ground_ent = ps.on_ground ? CL_WORLD_HIT : nullptr;
    VectorCopy(ps.extra_angles, pi.offset_angles);
}

namespace {

void LibrarySteps(int steps, const usercmd_s &cmd)
{
    pi.last_cmd = cmd;
    for (int i = 0; i < 3; i++)
        pi.aim_angles[i] = cmd.aim_angles[i] * SHORT2DEG;
    for (int n = 0; n < steps; n++) {
        // A step whose time does not exceed the highest one reached is a repeat. With the highest
        // at 10.2, steps at 10.0 and 10.1 are muted and one at 10.3 is new and raises the mark.
        if (pi.level_time <= pi.predicted_high_time) {
            pi.repredicting = 1;
        } else {
            pi.repredicting = 0;
            pi.predicted_high_time = pi.level_time;
        }
        vec3_t before;
        VectorCopy(pi.origin, before);
        cl_predresults.prev_frame = cl_predresults.curr_frame;
        cl_predresults.prev_swap_frame = cl_predresults.swap_frame;
        // Each function is optional, but the order is fixed: the command flags must be current
        // before the update uses them, and the animation advances last.
        if (pxe.PlayerFallingDamage)
            pxe.PlayerFallingDamage(&pi);
        if (pxe.PlayerUpdateCmdFlags)
            pxe.PlayerUpdateCmdFlags(&pi);
        if (pxe.PlayerUpdate)
            pxe.PlayerUpdate(&pi);
        if (pxe.AnimUpdateFrame)
            pxe.AnimUpdateFrame(&pi);
        pi.level_time += 0.1f;
        // The distance the library moved the player in this step. Only the last step's value
        // remains, and the view uses it to spread that move over the following 100 ms.
        VectorSubtract(pi.origin, before, pred.step_delta);
        cl_predresults.curr_frame = pi.frame;
        cl_predresults.swap_frame = pi.torso_frame;
    }
    // Cleared after the last step, so that a callback used outside the loop is not taken for a
    // repeat.
    pi.repredicting = 0;
}

}  // namespace

void CL_InitPrediction()
{
    // Wipes the whole record, so the callbacks below must be set after it.
    pi = playerinfo_s{};
    // Lower than any level time, so the first step of a new level counts as new and can be heard.
    pi.predicted_high_time = -1.0e30f;
    pi.on_client = 1;
    pi.cl_sound = CL_Sound;
    pi.cl_trace = CL_Trace;
    pi.cl_create_effect = CL_CreateEffect;
    pi.cl_remove_effects = CL_RemoveEffects;
    pi.point_contents = CL_PMpointcontents;
    pi.set_joint_angles = CL_SetJointAngles;
    pi.reset_joint_angles = CL_ResetJointAngles;
    pi.act_sword_attack = CL_PlayerActionSwordAttack;
    pi.act_fireball = CL_PlayerActionSpellFireball;
    pi.act_blast = CL_PlayerActionSpellBlast;
    pi.act_array = CL_PlayerActionSpellArray;
    pi.act_sphere_create = CL_PlayerActionSpellSphereCreate;
    pi.act_firewall = CL_PlayerActionSpellFirewall;
    pi.act_big_ball = CL_PlayerActionSpellBigBall;
    pi.act_red_rain_bow = CL_PlayerActionRedRainBowAttack;
    pi.act_phoenix_bow = CL_PlayerActionPhoenixBowAttack;
    pi.act_hellstaff = CL_PlayerActionHellstaffAttack;
    pi.act_defensive = CL_PlayerActionSpellDefensive;
    pi.rand_int = CL_irand;
    if (pxe.InitItems)
        pxe.InitItems();
    VectorClear(cl_prediction_error);
    memset(cl_predicted_origins, 0, sizeof(cl_predicted_origins));
    pred = predictor_s{};
}

int CL_PredictRandom(int low, int high) { return CL_irand(&pi, low, high); }

void CL_DoPrediction()
{
    const playerstate_s &ps = cl.frame.playerstate;
    if (paused->value || freezeworldset->value)
        return;
    // A scene's script turns the frozen player's view through the delta
    // angles alone, so they apply while the freeze holds the movement.
    for (int i = 0; i < 3; i++)
        cl.predicted_angles[i] = cl.viewangles[i] + ps.pmove.angle_offsets[i] * SHORT2DEG;
    if (ps.cinematic_freeze)
        return;
    if (!cl_predict->value || cls.state != ca_active || !cl.frame.valid)
        return;

    int ack = cls.netchan.in_acked;
    int current = cls.netchan.out_sequence;
    // The ring holds only the last CMD_BACKUP commands. With more unacknowledged, the oldest slots
    // have been overwritten and a replay would use the wrong input.
    if (current - ack >= CMD_BACKUP) {
        if (Cvar_VariableValue("cl_showmiss"))
            Com_Printf("Exceeded CMD_BACKUP!\n");
        return;
    }

    pmove_s pm{};
    pm.trace = CL_PMTrace;
    pm.pointcontents = CL_PMpointcontents;
    // Each prediction starts again from the server's state, never from the previous prediction's
    // result, so errors do not build up.
    pm.state = ps.pmove;
    CL_LoadPredictRecord(ps);
    pred.cmd_time = 0;
    VectorClear(pred.step_delta);

    // With 100 acknowledged and 104 next, the loop replays 101 to 103, and last is 103. With
    // nothing outstanding the loop does not run, and the slot receives the snapshot's own origin.
    int last = current - 1;
    for (int s = ack + 1; s < current; s++) {
        usercmd_s cmd = cl.cmds[s & (CMD_BACKUP - 1)];
        // God mode's bit, where the game tests PLAYER_FLAG_LOCKMOVE (the same
        // bit of the player flags) before it stops the yaw.
        if (!(pi.flags & FL_NO_DAMAGE) || pm.state.move_kind != PM_NORMAL) {
            // The cast to short takes the short way round the circle: from 32760 to -32760 the
            // plain difference is -65520, which becomes 16, a small turn to the left.
            pi.angles[YAW] += static_cast<short>(cmd.angles[YAW] - pred.last_angles[YAW]) * SHORT2DEG;
            pm.state.move_flags &= ~PMF_NO_YAW;
        } else {
            pm.state.move_flags |= PMF_NO_YAW;
        }
        // Remembered even while the yaw is locked, so releasing the lock does not apply all the
        // turning done in the meantime.
        for (int i = 0; i < 3; i++)
            pred.last_angles[i] = cmd.angles[i];

        pm.cmd = cmd;
        // The library decides how far its animation moves the player; its values replace the raw
        // movement keys of the command.
        pm.cmd.forward_move = static_cast<short>(pi.move_fwd);
        pm.cmd.side_move = static_cast<short>(pi.move_side);
        pm.cmd.up_move = static_cast<short>(pi.move_up);
        VectorCopy(pi.mins, pm.box_min);
        VectorCopy(pi.maxs, pm.box_max);
        // As on the server: a box the last move shrank at a ledge grows
        // back toward the full size, or the two boxes part on every step.
        vec3_t intent_min, intent_max;
        if (!(pi.flags & FL_MORPHED) && !(pi.player_flags & PLAYER_FLAG_LOWBOX)) {
            VectorCopy(PLAYER_BOX_MIN, intent_min);
            VectorCopy(PLAYER_BOX_MAX, intent_max);
            pm.intent_min = intent_min;
            pm.intent_max = intent_max;
        } else {
            pm.intent_min = pm.intent_max = nullptr;
        }
        pm.speed_boost = (pi.effects & EF_SPEED) != 0;
        pm.high_speed = (pi.effects & EF_TORNADO_LIFT) != 0;
        pm.water_height = pi.water_height;
        pm.swim_height = 15.0f;
        pm.water_contents = pi.water_type;
        pm.water_depth = pi.water_level;
        float knock = pi.knockback_end - pi.level_time;
        // The knockback time left, limited to 0..1: 0.4 seconds gives 0.4, anything over a second
        // gives 1, and an expired one gives 0.
        pm.momentum = knock < 0 ? 0 : knock > 1 ? 1 : knock;
        pm.groundentity = pi.ground_ent;
        pm.ground_plane = pi.ground_plane;
        // Set when the state differs from what the last Pmove left, as after a library step that
        // moved the player or a fresh snapshot.
        pm.snap_initial = memcmp(&pm.state, &pred.last_state, sizeof(pm.state)) != 0;

        // the game moves the player at full precision; so does its twin here
        vec3_t keep_origin, keep_velocity;
        VectorCopy(pi.origin, keep_origin);
        VectorCopy(pi.velocity, keep_velocity);
        // Pmove works directly on the record through these pointers, which is why the origin and
        // velocity were copied first.
        pm.full_origin = pi.origin;
        pm.full_velocity = pi.velocity;
        // Read before the move, since Pmove may change the flags.
        bool hold = (pm.state.move_flags & PMF_HOLD) != 0;
        // the server's entity hooks take edicts; the client's traces name
        // entity states, so they stay unset for this move
        auto steppable = pm_entity_steppable;
        auto struck = pm_entity_struck;
        pm_entity_steppable = nullptr;
        pm_entity_struck = nullptr;
        Pmove(&pm, true);
        // The hooks are global, so they must be put back right after the move, or a server in the
        // same process would run without them.
        pm_entity_steppable = steppable;
        pm_entity_struck = struck;
        if (hold) {
            VectorCopy(keep_origin, pi.origin);
            VectorCopy(keep_velocity, pi.velocity);
        }
        VectorCopy(pm.box_min, pi.mins);
        VectorCopy(pm.box_max, pi.maxs);
        pi.ground_ent = pm.groundentity;
        pi.ground_plane = pm.ground_plane;
        pi.ground_surface = pm.ground_surface;
        pi.water_height = pm.water_height;
        pi.water_type = pm.water_contents;
        pi.water_level = pm.water_depth;
        pi.pm_flags = pm.state.move_flags;
        pi.w_flags = pm.state.swim_flags;
        float pitch = 0;
        if (pm.state.swim_flags & (SWIMF_NO_DIVE | SWIMF_UNDER))
            pitch = pm.view_angles[PITCH] > 180 ? -(pm.view_angles[PITCH] - 360) : -pm.view_angles[PITCH];
        VectorCopy(cl_predresults.curr_angles, cl_predresults.prev_angles);
        VectorSet(cl_predresults.curr_angles, pitch, pm.view_angles[YAW], pm.view_angles[ROLL]);
        pi.player_flags = pi.water_level ? (pi.player_flags | PLAYER_FLAG_WATER)
                                         : (pi.player_flags & ~PLAYER_FLAG_WATER);
        // Both flags describe a single move, so they are cleared for each command and set again
        // only from its events.
        pi.player_flags &= ~(PLAYER_FLAG_COLLIDE | PLAYER_FLAG_SLIDE);
        if (pm.state.move_events & PMEV_FACING_WALL)
            pi.player_flags |= PLAYER_FLAG_COLLIDE;
        if (pm.state.move_events & PMEV_STEEP_SLIDE) {
            pi.player_flags |= PLAYER_FLAG_SLIDE;
            const float *n = pm.ground_plane.normal;
            // A zero normal has no direction, so the wanted yaw is left as it was.
            if (n[0] || n[1] || n[2]) {
                vec3_t a;
                vectoangles(n, a);
                pi.ideal_yaw = a[YAW];
            }
        } else if (pm.state.swim_flags & SWIMF_DIVING) {
            pi.player_flags |= PLAYER_FLAG_DIVE;
        }
        pi.prev_buttons = pi.buttons;
        pi.buttons = cmd.buttons;
        // Only newly pressed buttons are added: with 1 down before and 3 now, bit 2 is set. Adding
        // instead of assigning keeps a short press that falls between two library steps.
        pi.pressed_buttons |= pi.buttons & ~pi.prev_buttons;
        pi.held_buttons |= pi.buttons;
        // Saved before the library steps, so a change they make to the state shows up in the next
        // snap_initial comparison.
        pred.last_state = pm.state;

        // A command covers the time since the one before it; its own msec
        // says so exactly, where the send stamps drift with the wall clock
        // when frames do not come in real time.
        pred.cmd_time += cmd.msec;
        // Commands are shorter than the library's step, so time is collected: 90 ms plus a 25 ms
        // command runs one step and carries 15 ms over.
        if (pred.cmd_time >= 100) {
            int steps = pred.cmd_time / 100;
            pred.cmd_time %= 100;
            LibrarySteps(steps, cmd);
            for (int i = 0; i < 3; i++) {
                // The library may have moved the player, so the network form is brought up to date
                // before the next command. The cast drops fractions toward zero: 100.3 becomes 802
                // eighths.
                pm.state.origin[i] = static_cast<short>(static_cast<int>(pi.origin[i] * 8));
                pm.state.velocity[i] = static_cast<short>(static_cast<int>(pi.velocity[i] * 8));
            }
            pm.state.move_flags = static_cast<byte>(pi.pm_flags);
        }
    }

    // The slot keeps where the server will put the player after this
    // command, for the error check; the view takes the position inside the
    // library's last step.
    pred.frac = pred.cmd_time * 0.01f;
    short *slot = cl_predicted_origins[last & (CMD_BACKUP - 1)];
    vec3_t shown;
    for (int i = 0; i < 3; i++) {
        slot[i] = static_cast<short>(static_cast<int>(pi.origin[i] * 8));
        // 40 ms after a step frac is 0.4, so 0.6 of the step's move is still held back; a step of
        // 10 units is shown 6 units short of its end.
        shown[i] = pi.origin[i] - (1 - pred.frac) * pred.step_delta[i];
    }

    float jump = 0;
    for (int i = 0; i < 3; i++)
        jump += std::fabs(shown[i] - cl.predicted_origin[i]);
    // Small changes are halved to smooth the view. A total of 640 units or more over the three
    // axes is a teleport, where gliding would be wrong, so the new origin is taken directly.
    for (int i = 0; i < 3; i++)
        cl.predicted_origin[i] = jump >= 640 ? pi.origin[i] : (shown[i] + cl.predicted_origin[i]) * 0.5f;

    cl_predresults.effects = pi.effects;
    cl_predresults.render_flags = pi.render_flags;
    cl_predresults.skinnum = pi.skinnum;
    cl_predresults.flags = pi.flags;

    // The view turns by what the library added to the remote-camera angles
    // (a climb turning the body, say); when it added nothing there is no turn.
    if (VectorCompare(pi.offset_angles, ps.extra_angles)) {
        VectorClear(pi.offset_angles);
        cl.PlayerStateFlags = 0;
    } else {
        cl.PlayerStateFlags = 1;
    }
}

// To be called after CL_DoPrediction, whose fraction and record it copies for drawing and for the
// input code.
void CL_UpdatePredictionResults()
{
    clentity_s &self = cl_entities[(cl.playernum + 1) & (MAX_NETWORKABLE_EDICTS - 1)];
    VectorCopy(cl.predicted_origin, self.predicted_origin);
    cl_predresults.lerp_frac = pred.frac;
    memcpy(cl_predresults.mesh_nodes, pi.mesh_nodes, sizeof(cl_predresults.mesh_nodes));
    input_pm_flags = static_cast<short>(pi.pm_flags);
    input_w_flags = static_cast<short>(pi.w_flags);
}

void CL_CheckPredictionError()
{
    if (!cl_predict->value)
        return;
    const playerstate_s &ps = cl.frame.playerstate;
    // The server shows another frame than the one predicted, so blending starts again from the
    // predicted frame, the one last on screen.
    if (ps.own_frame != cl_predresults.curr_frame)
        cl_predresults.prev_frame = cl_predresults.curr_frame;
    if (ps.own_second_frame != cl_predresults.swap_frame)
        cl_predresults.prev_swap_frame = cl_predresults.swap_frame;

    // The slot of the acknowledged command holds where the client expected to be after it, which
    // is what the snapshot's origin answers.
    const short *predicted = cl_predicted_origins[cls.netchan.in_acked & (CMD_BACKUP - 1)];
    int          d[3], sum = 0;
    for (int i = 0; i < 3; i++) {
        d[i] = ps.pmove.origin[i] - predicted[i];
        sum += std::abs(d[i]);
    }
    // In eighths, so the limit is 80 units summed over the axes. A larger miss is treated as a
    // jump and not smoothed.
    if (sum > 640) {
        VectorClear(cl_prediction_error);
        return;
    }
    if (Cvar_VariableValue("cl_showmiss") && (d[0] || d[1] || d[2]))
        Com_Printf("prediction miss on %i: %i\n", cl.frame.serverframe, d[0] + d[1] + d[2]);
    for (int i = 0; i < 3; i++)
        cl_prediction_error[i] = d[i] * 0.125f;
}
