// The player's think: one movement command through the engine's player
// movement, with the speeds the animation asked for in place of the
// command's own, then touches, the button history and auto-aim; and the
// start of the player's server frame, which decides respawning.
// The command comes from the client; its values only choose flags and
// angles, and the movement code bounds what they do.
#include "p_game_local.h"
#include "game/framework/g_main.h"
#include "game/framework/g_phys.h"
#include "game/framework/g_records.h"
#include "game/framework/g_utils.h"
#include "game/save/g_callback_list.h"
#include "qcommon/pmove.h"

#include <cstring>

// The entity PM_trace hands to gi.trace as the one to pass through. The trace callback has no
// parameter for it, so g_ClientThink sets it just before gi.Pmove and clears it just after.
static edict_s *pm_passent;

// Null mins and maxs together mean a line trace, which also stops at liquid. A trace with a box
// ignores liquid and takes its mask from the player's health.
void PM_trace(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, trace_s *out)
{
    if (!mins && !maxs) {
        gi.trace(start, nullptr, nullptr, end, pm_passent, MASK_PLAYER_SOLID | MASK_LIQUID, out);
        return;
    }
    // With no player set, or health at 0 or below, the dead player's mask applies.
    // GoOnFromTheSentState picks its mask by the same health test, so both agree on what is solid.
    int mask = pm_passent && pm_passent->health > 0 ? MASK_PLAYER_SOLID : MASK_DEAD_PLAYER_SOLID;
    gi.trace(start, mins, maxs, end, pm_passent, mask, out);
}

// The order of the tests decides: noclip wins even for a dead player, then a body that is neither
// model 255 nor a chicken gets PM_NOINPUT2, and dead_state is asked last.
static int MoveKind(const edict_s *ent)
{
    bool player_form = ent->entstate.modelindex == 255 || (ent->entity_flags & (FL_CHICKEN | FL_SUPER_CHICKEN));
    if (ent->movetype == PHYSICSTYPE_NOCLIP)
        return PM_NOCLIP;
    if (!player_form)
        return PM_NOINPUT2;
    return ent->dead_state ? PM_NOINPUT : PM_NORMAL;
}

// Gathers the entity and playerinfo state into a pmove_s, runs gi.Pmove, copies the result back,
// and then links, touches, records buttons and aims. The later steps depend on the new position,
// so the order matters.
void g_ClientThink(edict_s *ent, usercmd_s *ucmd)
{
    gameclient_s *cl = ent->client;
    if (!cl || !ucmd)
        return;
    playerinfo_s &pi = cl->playerinfo;
    level.current_entity = ent;
    CheckContinuousAutomaticEffects(ent);

    if (level.intermission_time) {
        cl->ps.pmove.move_kind = PM_FROZEN2;
        // During an intermission nobody moves; a button ends it once more than five seconds have
        // gone by.
        if (LevelTimePassed(level.intermission_time + 5.0f) && (ucmd->buttons & BUTTON_ANY))
            level.exit_intermission = 1;
        return;
    }

    cl->ps.pmove.move_kind = MoveKind(ent);
    cl->ps.pmove.gravity = static_cast<short>(static_cast<int>(sv_gravity->value));

    if (!(pi.player_flags & PLAYER_FLAG_ONROPE))
        ent->team_chain = nullptr;

    if ((pi.player_flags & PLAYER_FLAG_LOCKMOVE) && cl->ps.pmove.move_kind == PM_NORMAL) {
        cl->ps.pmove.move_flags |= PMF_NO_YAW;
    } else {
        cl->ps.pmove.move_flags &= ~PMF_NO_YAW;
        // The difference is cut to 16 bits, so a turn across the wrap counts the short way: from
        // 32760 to -32760 is -65520, which becomes 16.
        pi.turn_delta += static_cast<short>(ucmd->angles[YAW] - cl->oldcmdangles[YAW]) * SHORT2DEG;
    }
    // Stored even while the yaw is locked, so a turn made during the lock does not arrive as one
    // jump when it ends.
    for (int i = 0; i < 3; i++)
        cl->oldcmdangles[i] = ucmd->angles[i];

    pmove_s pm;
    memset(&pm, 0, sizeof(pm));
    pm.state = cl->ps.pmove;
    for (int i = 0; i < 3; i++) {
        // The movement state counts in eighths, cut toward zero: 100.3 gives 802. The origin and
        // velocity come from the entity, so whatever moved it since the last command is taken in.
        pm.state.origin[i] = static_cast<short>(static_cast<int>(ent->entstate.origin[i] * 8));
        pm.state.velocity[i] = static_cast<short>(static_cast<int>(ent->velocity[i] * 8));
    }
    // old_pmove is the state the last command left. Any byte that differs, as after a teleport,
    // asks the movement for its initial snap.
    pm.snap_initial = memcmp(&cl->old_pmove, &pm.state, sizeof(pm.state)) != 0;

    // The client's latest command keeps its own moves: the library reads
    // them as intent. The movement gets the animation's speeds instead.
    pm.cmd = *ucmd;
    cl->pcmd = *ucmd;
    // In noclip the command's own speeds stay; otherwise the animation decides how fast the player
    // goes.
    if (ent->movetype != PHYSICSTYPE_NOCLIP) {
        pm.cmd.forward_move = static_cast<short>(pi.move_fwd);
        pm.cmd.side_move = static_cast<short>(pi.move_side);
        pm.cmd.up_move = static_cast<short>(pi.move_up);
    }
    if (cl->camera_count > 0)
        pm.cmd.forward_move = pm.cmd.side_move = pm.cmd.up_move = 0;

    pm.swim_height = 15.0f;
    pm.water_height = pi.water_height;
    pm.water_depth = ent->water_depth;
    pm.water_contents = ent->water_contents;
    pm.groundentity = ent->groundentity;
    // Seconds of knockback left, held between 0 and 1: an end at 12.4 gives 0.4 at time 12, and an
    // end at 15 gives 1.
    float knock = pi.knockback_end - level.time;
    pm.momentum = knock < 0 ? 0 : knock > 1 ? 1 : knock;
    pm.speed_boost = !LevelTimeReached(pi.speed_end);
    pm.high_speed = (pi.effects & EF_TORNADO_LIFT) != 0;

    // Here the entity's position and velocity win over those in playerinfo. PLAYER_FLAG_ANIMVEL is
    // used up at once, while PLAYER_FLAG_USE_ENT_POS stays until a move ends without PMF_HOLD.
    if ((pi.player_flags & (PLAYER_FLAG_USE_ENT_POS | PLAYER_FLAG_ANIMVEL)) && !(pm.state.move_flags & PMF_HOLD)) {
        pi.player_flags &= ~PLAYER_FLAG_ANIMVEL;
        VectorCopy(ent->entstate.origin, pi.origin);
        VectorCopy(ent->velocity, pi.velocity);
    }
    // Crouch and jump push a swimmer by 16 per command and cancel out when both are held. This
    // must follow the copy above, which would overwrite the push.
    if (!ent->dead_state && ent->water_depth >= 2) {
        if (pi.cmd_flags[CMD_CROUCH]) {
            pi.velocity[2] -= 16;
            if (ent->water_depth == 2)
                pm.state.swim_flags |= SWIMF_NO_PULL;
        }
        if (pi.cmd_flags[CMD_JUMP])
            pi.velocity[2] += 16;
    }
    // These point into playerinfo, so the moved origin and velocity come back in pi.origin and
    // pi.velocity.
    pm.full_origin = pi.origin;
    pm.full_velocity = pi.velocity;
    pm.ground_surface = pi.ground_surface;
    pm.ground_plane = pi.ground_plane;
    pm.ground_contents = pi.ground_contents;
    pm.trace = PM_trace;
    pm.pointcontents = gi.pointcontents;
    pm.self = ent;
    pm.eye_height = static_cast<float>(ent->eye_height);

    bool chicken = (ent->entity_flags & (FL_CHICKEN | FL_SUPER_CHICKEN)) != 0;
    // A low box on a player who is no chicken matches none of the three branches, and the entity
    // keeps the box it has.
    if (!chicken && !(pi.player_flags & PLAYER_FLAG_LOWBOX)) {
        VectorCopy(player_mins, ent->intent_min);
        VectorCopy(player_maxs, ent->intent_max);
        ent->physics_flags |= PHF_RESIZE_BOX;
        pm.intent_min = ent->intent_min;
        pm.intent_max = ent->intent_max;
    } else if (ent->entity_flags & FL_CHICKEN) {
        VectorSet(ent->box_min, -8, -8, -14);
        VectorSet(ent->box_max, 8, 8, 14);
    } else if (ent->entity_flags & FL_SUPER_CHICKEN) {
        VectorSet(ent->box_min, -16, -16, -36);
        VectorSet(ent->box_max, 16, 16, 36);
    }
    VectorCopy(ent->box_min, pm.box_min);
    VectorCopy(ent->box_max, pm.box_max);

    int water_before = ent->water_depth;
    pm_passent = ent;
    gi.Pmove(&pm, true);
    pm_passent = nullptr;

    // The flag tells the depth before the move, so stepping into water shows in it one command
    // later.
    pi.player_flags = water_before ? (pi.player_flags | PLAYER_FLAG_WATER) : (pi.player_flags & ~PLAYER_FLAG_WATER);
    pi.player_flags &= ~(PLAYER_FLAG_COLLIDE | PLAYER_FLAG_SLIDE);
    if (pm.state.move_events & PMEV_FACING_WALL)
        pi.player_flags |= PLAYER_FLAG_COLLIDE;
    if (pm.state.move_events & PMEV_STEEP_SLIDE) {
        pi.player_flags |= PLAYER_FLAG_SLIDE;
        const float *n = pm.ground_plane.normal;
        // A zero normal has no direction, so the old ideal_yaw stays.
        if (n[0] || n[1] || n[2])
            ent->ideal_yaw = vectoyaw(n);
    } else if (pm.state.swim_flags & SWIMF_DIVING) {
        pi.player_flags |= PLAYER_FLAG_DIVE;
    }

    cl->ps.pmove = pm.state;
    cl->old_pmove = pm.state;
    pi.ground_surface = pm.ground_surface;
    pi.ground_plane = pm.ground_plane;
    pi.ground_contents = pm.ground_contents;

    // While the movement holds, the entity is not moved. The flag makes a later command start from
    // the entity again once the hold is gone.
    if (!(pm.state.move_flags & PMF_HOLD)) {
        pi.player_flags &= ~PLAYER_FLAG_USE_ENT_POS;
        VectorCopy(pi.origin, ent->entstate.origin);
        VectorCopy(pi.velocity, ent->velocity);
    } else {
        pi.player_flags |= PLAYER_FLAG_USE_ENT_POS;
    }

    VectorCopy(pm.box_min, ent->box_min);
    VectorCopy(pm.box_max, ent->box_max);
    for (int i = 0; i < 3; i++)
        cl->resp.cmd_angles[i] = ucmd->angles[i] * SHORT2DEG;
    pi.water_level = pm.water_depth;
    pi.water_height = pm.water_height;
    pi.water_type = pm.water_contents;
    ent->water_depth = pm.water_depth;
    ent->eye_height = static_cast<int>(pm.eye_height);
    ent->water_contents = pm.water_contents;
    ent->groundentity = pm.groundentity;
    if (pm.groundentity)
        ent->ground_link_count = pm.groundentity->link_count;

    // A dead player's view stays where it was.
    if (!ent->dead_state) {
        VectorCopy(pm.view_angles, cl->v_angle);
        for (int i = 0; i < 3; i++)
            cl->aimangles[i] = ucmd->aim_angles[i] * SHORT2DEG;
        VectorCopy(cl->aimangles, cl->ps.view_angles);
    }

    // The engine learns the new origin and box here, so linking comes before the trigger touches.
    gi.linkentity(ent);
    if (ent->movetype != PHYSICSTYPE_NOCLIP)
        G_TouchTriggers(ent);
    for (int i = 0; i < pm.touch_count && i < PM_MAXTOUCH; i++) {
        edict_s *other = pm.touch_ents[i];
        bool     seen = false;
        // An entity listed twice is touched once: for A, B, A the touch functions of A and B run
        // once each.
        for (int j = 0; j < i; j++)
            seen = seen || pm.touch_ents[j] == other;
        if (other && !seen && other->touch)
            other->touch(other, ent, nullptr, nullptr);
    }

    pi.prev_buttons = pi.buttons;
    pi.buttons = ucmd->buttons;
    // Adds the buttons that went down with this command: 01 before and 11 now add 10. Several
    // commands can add up before ClientBeginServerFrame clears them.
    pi.pressed_buttons |= pi.buttons & ~pi.prev_buttons;
    pi.held_buttons |= pi.buttons;
    ent->seen_light = ucmd->light_level;

    // Cleared with each command, so a target lasts no longer than the search below keeps finding
    // it.
    ent->enemy = nullptr;
    cl->ps.view_word = 0;  // the aim target's entity number
    if (pi.autoaim_on) {
        vec3_t eye;
        VectorCopy(ent->entstate.origin, eye);
        eye[2] += ent->eye_height;
        edict_s *target = FindNearestVisibleActorInFrustum(ent, cl->aimangles, 0, 500, 0.6109f, 2.7925f, 4, eye,
                                                           nullptr, nullptr);
        if (target) {
            ent->enemy = target;
            cl->ps.view_word = static_cast<short>(G_EntityNumber(target));
        }
    }
    CalculatePIV(ent);
}

void ClientBeginServerFrame(edict_s *ent)
{
    gameclient_s *cl = ent->client;
    if (!cl || level.intermission_time)
        return;
    playerinfo_s &pi = cl->playerinfo;
    if (ent->dead_state == 2) {
        // This return leaves pressed_buttons alone, so a press made during the wait still counts
        // when the time is up.
        if (!LevelTimePassed(cl->respawn_time))
            return;
        // In deathmatch the attack button asks for the respawn; elsewhere any button does.
        bool asked = deathmatch->value ? (pi.pressed_buttons & BUTTON_ATTACK) != 0 : pi.pressed_buttons != 0;
        bool forced = deathmatch->value && (static_cast<int>(dmflags->value) & DF_FORCE_RESPAWN);
        if (asked || forced) {
            respawn(ent);
            pi.pressed_buttons = 0;
        }
        return;
    }
    pi.pressed_buttons = 0;
}

// Callbacks a saved game may name.
G_CALLBACKS(p_think, G_CALLBACK(g_ClientThink), G_CALLBACK(ClientBeginServerFrame));
