// Frame functions of the player's moves: the move functions that set the
// speed the game's movement applies or push the velocity, the jump, flip
// and crouch actions, and the sound actions with their event ids, which let
// a predicting client play each sound once.
#include "p_local.h"
#include "qcommon/fx_api.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"
#include "qcommon/skeletons.h"

#include <cmath>
#include <cstring>
#include <string>

// Moves the player and plays the sounds that go with it, in code shared by the server and a
// predicting client. The on_client flag chooses between the cl_ and g_ callbacks, and the client's
// sounds and effect removals are skipped while a move is predicted again. Some moves only store a
// wished speed in move_fwd, move_side and move_up; others change velocity at once and, except for
// PlayerMoveForce, raise PLAYER_FLAG_ANIMVEL. The sound actions end in PlayerSound with a fixed
// event id, and the jump test looks for ground through PlayerTrace.
void PlayerSound(playerinfo_s *pi, byte event, const char *name, chan_t channel, float vol, float attn)
{
    if (pi->on_client) {
        if (pi->cl_sound && !pi->repredicting)
            pi->cl_sound(event, pi->origin, channel, name, vol, attn, 0);
        return;
    }
    if (pi->g_sound_event && pi->g_sound_index)
        pi->g_sound_event(event, pi->level_time, pi->self_ent, channel, pi->g_sound_index(name), vol, attn, 0);
}

void PlayerRemoveEffects(playerinfo_s *pi, byte event, int type)
{
    if (pi->on_client) {
        // Skipped on a repeated prediction, because the first pass has already removed the
        // effects.
        if (pi->cl_remove_effects && !pi->repredicting)
            pi->cl_remove_effects(event, pi->self_ent, type);
    } else if (pi->g_remove_effects) {
        pi->g_remove_effects(event, pi->self_ent, type);
    }
}

void PlayerTrace(playerinfo_s *pi, const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end,
                 trace_s *out)
{
    // Preset to a move that meets nothing, ending at end with fraction 1. If the callback is not
    // set, callers therefore read a clear path and not leftover memory.
    memset(out, 0, sizeof(*out));
    out->fraction = 1.0f;
    VectorCopy(end, out->endpos);
    if (pi->on_client) {
        if (pi->cl_trace)
            pi->cl_trace(start, mins, maxs, end, MASK_PLAYER_SOLID, CL_TRACE_WORLD, out);
    } else if (pi->g_trace) {
        pi->g_trace(start, mins, maxs, end, pi->self_ent, MASK_PLAYER_SOLID, out);
    }
}

const char *GetClientGroundSurfaceMaterialName(const playerinfo_s *pi)
{
    // The name can be null, and the footstep and vault sounds then stay silent.
    return SurfaceMaterialName(pi->ground_surface);
}

float CL_NormaliseAngle(float a)
{
    // Whole turns come off first, then at most one more step brings the angle into -180 to 180:
    // 730 gives 10, 270 gives -90 and -190 gives 170. Both ends stay as they are.
    a -= 360.0f * std::trunc(a / 360.0f);
    if (a > 180)
        a -= 360;
    else if (a < -180)
        a += 360;
    return a;
}

// ---------------------------------------------------------------------------
// Move functions

void PlayerMoveFunc(playerinfo_s *pi, float fwd, float right, float up)
{
    // Replaces the earlier wish instead of adding to it, so the last move function called in a
    // frame decides.
    pi->move_fwd = fwd;
    pi->move_side = right;
    pi->move_up = up;
}

// An attack that steps does not push a player whose legs are busy.
void PlayerMoveUpperFunc(playerinfo_s *pi, float fwd, float right, float up)
{
    if (pi->lower_idle)
        PlayerMoveFunc(pi, fwd, right, up);
}

// Swimming forward or back while strafing drifts sideways.
void PlayerSwimMoveFunc(playerinfo_s *pi, float fwd, float right, float up)
{
    PlayerMoveFunc(pi, fwd, right, up);
    // The absolute value keeps left as left when swimming backward: fwd 100 or -100 both drift 80
    // to the side. Left wins when both keys are held.
    if (Cmd(pi, CMD_STRAFE_L))
        pi->move_side -= 0.8f * std::fabs(fwd);
    else if (Cmd(pi, CMD_STRAFE_R))
        pi->move_side += 0.8f * std::fabs(fwd);
}

void PlayerMoveForce(playerinfo_s *pi, float fwd, float right, float up)
{
    vec3_t f, r;
    AngleVectors(pi->angles, f, r, nullptr);
    // Overwrites the whole velocity, height included, so earlier falling speed is lost. The upward
    // push must come after this line, or it would be wiped out.
    VectorScale(f, fwd, pi->velocity);
    if (right != 0)
        VectorMA(pi->velocity, right, r, pi->velocity);
    pi->velocity[2] += up;
}

void PlayerJumpMoveForce(playerinfo_s *pi, float fwd, float right, float up)
{
    // Pitch is set to 0 and yaw comes from the aim, so looking up or down neither tilts nor
    // shortens the jump.
    vec3_t ang = {0, pi->aim_angles[YAW], pi->aim_angles[ROLL]}, f, r;
    AngleVectors(ang, f, r, nullptr);
    // Speeds up the forward part only: 200 becomes 330, while side and up keep their values.
    if (pi->effects & EF_SPEED)
        fwd *= 1.65f;
    VectorScale(f, fwd, pi->velocity);
    if (right != 0)
        VectorMA(pi->velocity, right, r, pi->velocity);
    // Both strafe keys together cancel out, and a jump straight up, with fwd at 0, gets no side
    // push.
    if (fwd != 0 && Cmd(pi, CMD_STRAFE_L) != Cmd(pi, CMD_STRAFE_R)) {
        float push = RunButton(pi) ? 260.0f : 140.0f;
        VectorMA(pi->velocity, Cmd(pi, CMD_STRAFE_L) ? -push : push, r, pi->velocity);
    }
    pi->velocity[2] += up;
    pi->player_flags |= PLAYER_FLAG_ANIMVEL;
}

// Keeps a jump's drive along each axis alive without letting it grow past
// the nudge.
void PlayerJumpNudge(playerinfo_s *pi, float fwd, float right, float up)
{
    vec3_t axes[3], v;
    AngleVectors(pi->angles, axes[0], axes[1], axes[2]);
    VectorCopy(pi->velocity, v);
    const float push[3] = {fwd, right, up};
    float       along[3];
    // All three speeds are measured before any push is added, so the order of the axes does not
    // matter.
    for (int i = 0; i < 3; i++)
        along[i] = std::fabs(DotProduct(v, axes[i]));
    // The test uses the size of the speed, not its direction. With a nudge of 100, a speed of 80
    // along the axis becomes 180 and one of 100 is left alone. A nudge of 0 never passes the test.
    for (int i = 0; i < 3; i++)
        if (along[i] < std::fabs(push[i]))
            VectorMA(pi->velocity, push[i], axes[i], pi->velocity);
    pi->player_flags |= PLAYER_FLAG_ANIMVEL;
}

void PlayerMoveALittle(playerinfo_s *pi, float fwd, float, float)
{
    vec3_t f;
    AngleVectors(pi->angles, f, nullptr, nullptr);
    // The action key counts as forward, and forward wins over back. With none of these keys held,
    // the velocity and the flag stay untouched.
    if (Cmd(pi, CMD_FWD) || Cmd(pi, CMD_ACTION))
        VectorMA(pi->velocity, fwd, f, pi->velocity);
    else if (Cmd(pi, CMD_BACK))
        VectorMA(pi->velocity, -fwd, f, pi->velocity);
    else
        return;
    pi->player_flags |= PLAYER_FLAG_ANIMVEL;
}

// Air control.
void PlayerMoveAdd(playerinfo_s *pi)
{
    if (!Cmd(pi, CMD_FWD) && !Cmd(pi, CMD_BACK) && !Strafing(pi))
        return;
    vec3_t f, r;
    AngleVectors(pi->angles, f, r, nullptr);
    // Both speeds are read once before any push, so holding opposite keys from near rest adds 48
    // and takes it off again.
    float d = DotProduct(pi->velocity, f), s = DotProduct(pi->velocity, r);
    // The limit is tested before the push, so 63 can still rise to 111. A player already faster
    // keeps that speed, and one moving back at 100 is slowed to 52.
    if (Cmd(pi, CMD_FWD) && d < 64)
        VectorMA(pi->velocity, 48, f, pi->velocity);
    if (Cmd(pi, CMD_BACK) && d > -64)
        VectorMA(pi->velocity, -48, f, pi->velocity);
    if (Cmd(pi, CMD_STRAFE_L) && s > -64)
        VectorMA(pi->velocity, -48, r, pi->velocity);
    if (Cmd(pi, CMD_STRAFE_R) && s < 64)
        VectorMA(pi->velocity, 48, r, pi->velocity);
    pi->player_flags |= PLAYER_FLAG_ANIMVEL;
}

// ---------------------------------------------------------------------------
// Jumps, flips, crouching and the quick turn

// Ground under the box, or nearly: a jump may start. Deep water gives none.
static bool CanJump(playerinfo_s *pi)
{
    vec3_t end;
    VectorCopy(pi->origin, end);
    // The box is swept from the origin to 2 units below its own lower edge. With mins[2] at -24,
    // say, that is 26 units, and a fraction under 0.2 means ground less than 5.2 units away.
    end[2] += pi->mins[2] - 2;
    trace_s tr;
    PlayerTrace(pi, pi->origin, pi->mins, pi->maxs, end, &tr);
    return (pi->ground_ent || tr.fraction < 0.2f) && pi->water_level <= 1;
}

void PlayerActionJump(playerinfo_s *pi, float value)
{
    // Only stores the wished upward speed, scaled by 10, so a value of 20 asks for 200.
    if (CanJump(pi))
        pi->move_up = 10 * value;
}

void PlayerActionJumpBack(playerinfo_s *pi, float)
{
    if (CanJump(pi))
        pi->move_up = 150;
}

void PlayerActionFlip(playerinfo_s *pi, float value)
{
    pi->player_flags |= PLAYER_FLAG_ANIMVEL;
    // Adds to the present vertical speed and makes no ground test, so calling it twice lifts
    // twice.
    pi->velocity[2] += value;
}

void PlayerActionCheckDoubleJump(playerinfo_s *pi)
{
    if (!Cmd(pi, CMD_JUMP) || Cmd(pi, CMD_ATTACK) || Cmd(pi, CMD_ACTION))
        return;
    // Each pair holds the lower sequence now playing and the one to switch to, so 96 goes on to
    // 204. In any other sequence the jump key does nothing here.
    static constexpr int flips[][2] = {{96, 204}, {217, 218}, {222, 223}, {227, 228}};
    for (const auto &f : flips)
        if (pi->lower_seq == f[0]) {
            PlayerAnimSetLowerSeq(pi, f[1]);
            return;
        }
}

// Lowers the top of the box, leaving the feet where they are. PlayerActionCheckUncrouchToFinishSeq
// puts it back to 25, but only once CheckUncrouch allows it.
void PlayerActionSetCrouchHeight(playerinfo_s *pi) { pi->maxs[2] = 4; }

// After a forward flip or a get-up: stand when there is room, else stay low.
void PlayerActionCheckUncrouchToFinishSeq(playerinfo_s *pi)
{
    if (CheckUncrouch(pi)) {
        pi->maxs[2] = 25;
        return;
    }
    bool flip = pi->lower_seq == ASEQ_FORWARD_FLIP_L || pi->lower_seq == ASEQ_FORWARD_FLIP_R;
    // Must be read before the next call clears the upper sequence, or it would come out true each
    // time.
    bool idle = pi->upper_seq == ASEQ_NONE;
    PlayerAnimSetUpperSeq(pi, ASEQ_NONE);
    PlayerAnimSetLowerSeq(pi, idle && flip ? ASEQ_ROLL_FROM_FFLIP : ASEQ_CROUCH);
}

void PlayerActionSetQTEndTime(playerinfo_s *pi, float) { pi->quickturn_end = -360.0f; }
void PlayerActionTurn180(playerinfo_s *) {}
void PlayerActionDrownFloatUp(playerinfo_s *) {}

// ---------------------------------------------------------------------------
// Sounds and water

// Sound-file variations use the engine's own random numbers: the event id
// keeps the client's choice, so the two sides need not agree.
static const char *OneOrTwo() { return irand(0, 1) ? "1.wav" : "2.wav"; }

void PlayerActionFootstep(playerinfo_s *pi, float value)
{
    int    k = static_cast<int>(value);
    chan_t channel = CHAN_FOOTSTEP;
    if (k == 4 && !pi->ground_ent)
        return;
    // Values from 5 up mean the same steps on the other channel, so that they do not cut off the
    // first: 7 becomes 2, a walk. A plain 5 becomes 0 and is silent.
    if (k >= 5) {
        channel = CHAN_FOOTSTEP_ALT;
        k -= 5;
    }
    if (k <= 0)
        return;
    std::string name;
    // In water of any level the surface no longer matters, so no material is needed. Kind 3
    // splashes as a run and every other kind as a walk.
    if (pi->water_level) {
        name = std::string(k == 3 ? "player/waterrun" : "player/waterwalk") + OneOrTwo();
    } else {
        const char *material = GetClientGroundSurfaceMaterialName(pi);
        if (!material)
            return;
        static const char *const kinds[] = {"shuffle", "walk", "run"};
        name = std::string("player/") + material;
        // A roll has a single file, while the rest have two. On a material named "stone", 4 gives
        // "player/stoneroll.wav" and 2 gives "player/stonewalk1.wav" or "player/stonewalk2.wav".
        if (k == 4)
            name += "roll.wav";
        else if (k <= 3)
            name += std::string(kinds[k - 1]) + OneOrTwo();
        else
            return;
    }
    // The name points into a local string, so it is valid only during this call.
    PlayerSound(pi, 14, name.c_str(), channel, 0.75f, 1.0f);
}

void PlayerActionSwimSound(playerinfo_s *pi, float value)
{
    const char *name;
    switch (static_cast<int>(value)) {
    case 0:
        name = "player/breaststroke.wav";
        break;
    case 1:
        name = "player/Swim Backward.wav";
        break;
    case 2:
        name = irand(0, 1) ? "player/SwimFreestyle1.wav" : "player/SwimFreestyle2.wav";
        break;
    case 3:
        name = "player/swimunder.wav";
        break;
    // A value without a stroke of its own plays nothing, and name is then never read unset.
    default:
        return;
    }
    PlayerSound(pi, 16, name, CHAN_AUTO, 0.6f, 1.0f);
}

void PlayerActionSwim(playerinfo_s *pi, float value)
{
    if (static_cast<int>(value) != 1)
        return;
    // water_height is added to the origin, so it counts from the player's origin and not from the
    // bottom of the water.
    vec3_t       at = {pi->origin[0], pi->origin[1], pi->origin[2] + pi->water_height};
    const vec3_t up = {0, 0, 1};
    PlayerEffect(pi, false, 9, FX_WATER_ENTRY_SPLASH, 0, at, "bd", 32, up);
}

void PlayerActionSwimIdleSound(playerinfo_s *pi, float)
{
    PlayerSound(pi, 15, "player/swim idle.wav", CHAN_VOICE, 0.4f, 1.0f);
}
void PlayerActionClimbWallSound(playerinfo_s *pi, float)
{
    PlayerSound(pi, 18, "player/pullup 1.wav", CHAN_VOICE, 1.0f, 1.0f);
}
void PlayerActionClimbFinishSound(playerinfo_s *pi, float)
{
    PlayerSound(pi, 19, "player/pullup 2.wav", CHAN_VOICE, 1.0f, 1.0f);
}
void PlayerActionBowReadySound(playerinfo_s *pi, float)
{
    PlayerSound(pi, 20, "weapons/bowdraw2.Wav", CHAN_WEAPON, 1.0f, 1.0f);
}

void PlayerActionVaultSound(playerinfo_s *pi, float)
{
    const char *material = GetClientGroundSurfaceMaterialName(pi);
    if (material)
        PlayerSound(pi, 21, (std::string("player/") + material + "vault.wav").c_str(), CHAN_WEAPON, 1.0f, 1.0f);
}

void PlayerActionClimbStartSound(playerinfo_s *pi, float)
{
    // Only a draw of 0 plays the sound, so most climbs start silently.
    if (irand(0, 4) == 0)
        PlayerSound(pi, 29, "*grab.wav", CHAN_VOICE, 0.75f, 1.0f);
}

void PlayerPlaySlide(playerinfo_s *pi) { PlayerSound(pi, 30, "player/slope.wav", CHAN_VOICE, 0.75f, 1.0f); }
// The four fidgets share CHAN_BODY but have ids of their own, 22 to 25. A new sound needs an id no
// other uses, since the id is what tells sounds apart between the two sides.
void PlayFly(playerinfo_s *pi) { PlayerSound(pi, 22, "player/idle buzz.wav", CHAN_BODY, 1.0f, 1.0f); }
void PlaySlap(playerinfo_s *pi) { PlayerSound(pi, 23, "player/idle slap.wav", CHAN_BODY, 1.0f, 1.0f); }
void PlayScratch(playerinfo_s *pi) { PlayerSound(pi, 25, "player/scratch.wav", CHAN_BODY, 1.0f, 1.0f); }
void PlaySigh(playerinfo_s *pi) { PlayerSound(pi, 24, "*phew.wav", CHAN_BODY, 0.75f, 1.0f); }

// The idle fidgets' frames play them.
void PlayerActionFly(playerinfo_s *pi, float) { PlayFly(pi); }
void PlayerActionSlap(playerinfo_s *pi, float) { PlaySlap(pi); }
void PlayerActionScratch(playerinfo_s *pi, float) { PlayScratch(pi); }
void PlayerActionSigh(playerinfo_s *pi, float) { PlaySigh(pi); }

void SpawnDustPuff(playerinfo_s *pi)
{
    // Any depth of water, even around the feet, means there is no dust.
    if (pi->water_level)
        return;
    PlayerEffect(pi, true, 10, FX_DUST_PUFF_ON_GROUND, FXF_AT_OWNER, pi->origin, "");
}

void PlayerActionDustPuff(playerinfo_s *pi, float) { SpawnDustPuff(pi); }
