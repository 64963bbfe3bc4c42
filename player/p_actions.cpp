// Frame functions of the player's moves: the movement ones that set the
// speed the game's movement applies, the jump actions, and actions that do
// nothing but keep their names so the moves are complete.
#include "p_local.h"

#include <cstring>

#include <cmath>

void PlayerSound(playerinfo_s *pi, byte event, const char *name, int channel, float vol, float attn)
{
    if (pi->on_client) {
        if (pi->cl_sound && !pi->repredicting)
            pi->cl_sound(event, pi->origin, channel, name, vol, attn, 0);
        return;
    }
    if (pi->g_sound_event && pi->g_sound_index)
        pi->g_sound_event(event, pi->level_time, pi->self_ent, channel, pi->g_sound_index(name), vol, attn, 0);
}

void PlayerTrace(playerinfo_s *pi, const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end,
                 trace_s *out)
{
    memset(out, 0, sizeof(*out));
    out->fraction = 1.0f;
    VectorCopy(end, out->endpos);
    if (pi->on_client) {
        if (pi->cl_trace)
            pi->cl_trace(start, mins, maxs, end, 0x2010003, 0x8000000, out);
    } else if (pi->g_trace) {
        pi->g_trace(start, mins, maxs, end, pi->self_ent, 0x2010003, out);
    }
}

// ---------------------------------------------------------------------------
// Movement

void PlayerMoveFunc(playerinfo_s *pi, float fwd, float right, float up)
{
    pi->move_fwd = fwd;
    pi->move_side = right;
    pi->move_up = up;
}

void PlayerJumpMoveForce(playerinfo_s *pi, float fwd, float right, float up)
{
    vec3_t ang = {0, pi->aim_angles[YAW], pi->aim_angles[ROLL]}, f, r;
    AngleVectors(ang, f, r, nullptr);
    if (pi->effects & 0x80000)
        fwd *= 1.65f;
    VectorScale(f, fwd, pi->velocity);
    if (right != 0)
        VectorMA(pi->velocity, right, r, pi->velocity);
    if (fwd != 0 && (pi->cmd_flags[CMD_STRAFE_L] != 0) != (pi->cmd_flags[CMD_STRAFE_R] != 0)) {
        float push = (pi->buttons & BUTTON_RUN) ? 260.0f : 140.0f;
        VectorMA(pi->velocity, pi->cmd_flags[CMD_STRAFE_L] ? -push : push, r, pi->velocity);
    }
    pi->velocity[2] += up;
    pi->player_flags |= PLAYER_FLAG_ANIMVEL;
}

void PlayerJumpNudge(playerinfo_s *pi, float fwd, float right, float up)
{
    vec3_t axes[3], v;
    AngleVectors(pi->angles, axes[0], axes[1], axes[2]);
    VectorCopy(pi->velocity, v);
    const float push[3] = {fwd, right, up};
    float       along[3];
    for (int i = 0; i < 3; i++)
        along[i] = std::fabs(DotProduct(v, axes[i]));
    for (int i = 0; i < 3; i++)
        if (along[i] < std::fabs(push[i]))
            VectorMA(pi->velocity, push[i], axes[i], pi->velocity);
    pi->player_flags |= PLAYER_FLAG_ANIMVEL;
}

void PlayerMoveALittle(playerinfo_s *pi, float fwd, float, float)
{
    vec3_t f;
    AngleVectors(pi->angles, f, nullptr, nullptr);
    if (pi->cmd_flags[CMD_FWD] || pi->cmd_flags[CMD_ACTION])
        VectorMA(pi->velocity, fwd, f, pi->velocity);
    else if (pi->cmd_flags[CMD_BACK])
        VectorMA(pi->velocity, -fwd, f, pi->velocity);
    else
        return;
    pi->player_flags |= PLAYER_FLAG_ANIMVEL;
}

void PlayerMoveAdd(playerinfo_s *pi)
{
    const int *c = pi->cmd_flags;
    if (!c[CMD_FWD] && !c[CMD_BACK] && !c[CMD_STRAFE_L] && !c[CMD_STRAFE_R])
        return;
    vec3_t f, r;
    AngleVectors(pi->angles, f, r, nullptr);
    float d = DotProduct(pi->velocity, f), s = DotProduct(pi->velocity, r);
    if (c[CMD_FWD] && d < 64)
        VectorMA(pi->velocity, 48, f, pi->velocity);
    if (c[CMD_BACK] && d > -64)
        VectorMA(pi->velocity, -48, f, pi->velocity);
    if (c[CMD_STRAFE_L] && s > -64)
        VectorMA(pi->velocity, -48, r, pi->velocity);
    if (c[CMD_STRAFE_R] && s < 64)
        VectorMA(pi->velocity, 48, r, pi->velocity);
    pi->player_flags |= PLAYER_FLAG_ANIMVEL;
}

// Ground under the box, or nearly: a jump may start.
static bool CanJump(playerinfo_s *pi)
{
    vec3_t end;
    VectorCopy(pi->origin, end);
    end[2] += pi->mins[2] - 2;
    trace_s tr;
    PlayerTrace(pi, pi->origin, pi->mins, pi->maxs, end, &tr);
    return (pi->ground_ent || tr.fraction < 0.2f) && pi->water_level <= 1;
}

void PlayerActionJump(playerinfo_s *pi, float value)
{
    if (CanJump(pi))
        pi->move_up = 10 * value;
}

void PlayerActionJumpBack(playerinfo_s *pi, float)
{
    if (CanJump(pi))
        pi->move_up = 150;
}

void PlayerActionCheckDoubleJump(playerinfo_s *pi)
{
    if (!pi->cmd_flags[CMD_JUMP] || pi->cmd_flags[CMD_ATTACK] || pi->cmd_flags[CMD_ACTION])
        return;
    switch (pi->lower_seq) {
    case 96:
        PlayerAnimSetLowerSeq(pi, 204);
        break;
    case 217:
        PlayerAnimSetLowerSeq(pi, 218);
        break;
    case 222:
        PlayerAnimSetLowerSeq(pi, 223);
        break;
    case 227:
        PlayerAnimSetLowerSeq(pi, 228);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Footsteps, the locomotion checks that re-decide on every frame, grabs and
// vaults do nothing here: footsteps need ground materials, and the moves
// change sequence at their ends.

void PlayerActionFootstep(playerinfo_s *, float) {}
void PlayerActionCheckGrab(playerinfo_s *, float) {}
void PlayerActionCheckWalk(playerinfo_s *) {}
void PlayerActionCheckWalkBack(playerinfo_s *) {}
void PlayerActionCheckRun(playerinfo_s *) {}
void PlayerActionCheckCreep(playerinfo_s *) {}
void PlayerActionCheckCreepBack(playerinfo_s *) {}
void PlayerActionCheckStrafe(playerinfo_s *) {}
void PlayerActionCheckBranchRunningStrafe(playerinfo_s *) {}
void PlayerActionCheckCreepUnStrafe(playerinfo_s *) {}
void PlayerActionCheckWalkUnStrafe(playerinfo_s *) {}
void PlayerActionCheckRunUnStrafe(playerinfo_s *) {}
void PlayerActionCheckCreepBackUnStrafe(playerinfo_s *) {}
void PlayerActionCheckWalkBackUnStrafe(playerinfo_s *) {}
int  PlayerActionCheckVault(playerinfo_s *) { return 0; }
int  PlayerActionCheckJumpGrab(playerinfo_s *) { return 0; }
void PlayerChickenJump(playerinfo_s *pi) { PlayerAnimLowerUpdate(pi); }

// Model nodes, skins and hand effects come with the player model.
void PlayerUpdateModelAttributes(playerinfo_s *) {}
void PlayerSetHandFX(playerinfo_s *pi, int kind, int) { pi->persistent.hand_fx_kind = static_cast<byte>(kind); }
void TurnOffPlayerEffects(playerinfo_s *pi) { PlayerSetHandFX(pi, 0, -1); }
void PlayerClearEffects(playerinfo_s *pi)
{
    if (!pi->on_client && pi->g_remove_effects)
        pi->g_remove_effects(0, pi->self_ent, 0);
}
