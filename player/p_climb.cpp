// Climbing by animation: the ledge tests of the airborne frames, the vault
// into a low wall, the jump for a ledge overhead, the pull-up that lifts the
// player toward the ledge found, and the frame actions that hand ropes,
// puzzles, buttons, levers and shrines to the game's hooks (server only).
#include "p_local.h"

#include <algorithm>
#include <cmath>

namespace {

// The box starts at height 0, so a downward hand trace ends with its endpos at the height of the
// surface hit, which is then used as the ledge height.
const vec3_t handmins = {-2, -2, 0}, handmaxs = {2, 2, 2};

struct axes_s {
    vec3_t fwd, right;
};

// Forward and right from the yaw alone.
axes_s YawAxes(const playerinfo_s *pi)
{
    // Pitch and roll are left at 0, so both vectors are level and full length. Looking up or down
    // does not shorten the reach of the hand probes.
    axes_s a;
    vec3_t ang = {0, pi->angles[YAW], 0};
    AngleVectors(ang, a.fwd, a.right, nullptr);
    return a;
}

bool Holdable(const trace_s &tr) { return (tr.contents & CONTENTS_HOLDABLE) != 0; }

// A button is pushed, not climbed; only the server knows entities.
bool IsButton(const playerinfo_s *pi, const trace_s &tr)
{
    return !pi->on_client && pi->g_ent_is_button && tr.ent && pi->g_ent_is_button(tr.ent);
}

// The yaw that faces the wall, and whether the player faces it within 30
// degrees.
bool FacesWall(playerinfo_s *pi, const vec3_t normal)
{
    // The normal points from the wall to the player, so the yaw facing the wall is its opposite.
    // With a normal at yaw 180 and the player at 340, anglemod(-160) is 200 and off is 20, which
    // passes. grab_yaw is written even when the answer is no.
    vec3_t ang;
    vectoangles(normal, ang);
    float wall_yaw = ang[YAW];
    pi->grab_yaw = anglemod(wall_yaw - 180);
    float off = anglemod(wall_yaw - pi->angles[YAW]) - 180;
    return off >= -30 && off <= 30;
}

// Room on the ledge: the box standing at the ledge's height moves forward.
bool RoomOnLedge(playerinfo_s *pi, float ledge_z, const vec3_t fwd)
{
    // Puts the bottom of the box at the ledge: for a ledge at 100 and mins[2] of -36 the origin is
    // tried at 136. A box that starts in solid counts as no room.
    vec3_t start = {pi->origin[0], pi->origin[1], ledge_z - pi->mins[2]}, end;
    VectorMA(start, 1, fwd, end);
    trace_s tr;
    PlayerTrace(pi, start, pi->mins, pi->maxs, end, &tr);
    return tr.fraction == 1.0f && !tr.startsolid;
}

bool Server(const playerinfo_s *pi) { return !pi->on_client; }

}  // namespace

// Looks for a ledge near height h above the origin. Returns 0 for none, 1 for a grab with
// something before the legs, 2 for one with the legs hanging free. Any answer but 0 has already
// moved the origin to the wall and turned the player, so the caller must not try another height
// after it.
int PlayerActionCheckGrab_(playerinfo_s *pi, float h)
{
    const axes_s a = YawAxes(pi);
    vec3_t       hand[2];  // right, left
    trace_s      tr;

    // Each hand, 8 to its side, must reach 22 forward through free air. Anything in the way means
    // there is no open space above a ledge at this height.
    for (int i = 0; i < 2; i++) {
        vec3_t start, end;
        VectorMA(pi->origin, i ? -8.0f : 8.0f, a.right, start);
        start[2] += h;
        VectorMA(start, 22, a.fwd, end);
        PlayerTrace(pi, start, handmins, handmaxs, end, &tr);
        if (tr.fraction < 1.0f || tr.startsolid)
            return 0;
        VectorCopy(end, hand[i]);
    }

    // A fast fall searches further down, so a ledge passed within one frame
    // is still caught.
    float drop = std::max(15.0f, 0.1f * (std::fabs(pi->velocity[2]) + pi->world_gravity / 2));
    // The hands now search down by drop. Falling at 600 under gravity 800 gives 0.1 * (600 + 400)
    // = 100 units; a player at rest under gravity 200 gets the minimum of 15.
    for (int i = 0; i < 2; i++) {
        vec3_t end = {hand[i][0], hand[i][1], hand[i][2] - drop};
        PlayerTrace(pi, hand[i], handmins, handmaxs, end, &tr);
        if (tr.fraction == 1.0f || tr.startsolid || !Holdable(tr))
            return 0;
        if (i == 1 && tr.plane.normal[2] < 0.8f)
            return 0;
        VectorCopy(tr.endpos, hand[i]);
    }

    // The body itself must meet a wall under the ledge. A normal with z above 0 is a slope facing
    // upward and is refused; upright and overhanging walls pass.
    vec3_t maxs = {pi->maxs[0], pi->maxs[1], 41}, end;
    VectorMA(pi->origin, 22, a.fwd, end);
    trace_s wall;
    PlayerTrace(pi, pi->origin, pi->mins, maxs, end, &wall);
    if (wall.fraction == 1.0f || wall.startsolid || !Holdable(wall) || wall.plane.normal[2] > 0 || IsButton(pi, wall))
        return 0;
    if (!FacesWall(pi, wall.plane.normal))
        return 0;

    // The higher hand decides, so that the box tested for room clears the ledge on both sides.
    float ledge = std::max(hand[0][2], hand[1][2]);
    if (!RoomOnLedge(pi, ledge, a.fwd))
        return 0;

    // The box is cut 48 off its top, leaving the lower body, and moved 32 along the full facing,
    // pitch included. If nothing stops it, there is no wall before the legs and the answer is 2.
    int    answer = 1;
    vec3_t full_fwd, low = {pi->maxs[0], pi->maxs[1], pi->maxs[2] - 48};
    AngleVectors(pi->angles, full_fwd, nullptr, nullptr);
    VectorMA(pi->origin, 32, full_fwd, end);
    PlayerTrace(pi, pi->origin, pi->mins, low, end, &tr);
    if (tr.fraction == 1.0f && !tr.allsolid)
        answer = 2;

    // The grab point lies midway between the hands in height too: hands at 100 and 104 give 102,
    // while the room was tested at 104.
    for (int k = 0; k < 3; k++)
        pi->grab_point[k] = (hand[0][k] + hand[1][k]) * 0.5f;

    // The player hangs at the wall with his hands at the ledge.
    vec3_t hang = {wall.endpos[0], wall.endpos[1], pi->grab_point[2] - h};
    // A line without width checks the way to the hanging place. Failing here leaves the origin and
    // angles alone, but grab_point and grab_yaw are already overwritten.
    PlayerTrace(pi, pi->origin, vec3_origin, vec3_origin, hang, &tr);
    if (tr.fraction < 1.0f)
        return 0;
    VectorCopy(hang, pi->origin);

    // The old yaw is kept because the turn stored in offset_angles is measured from it after the
    // yaw has been replaced.
    float old_yaw = pi->angles[YAW];
    pi->angles[YAW] = pi->grab_yaw;
    pi->offset_angles[YAW] = CL_NormaliseAngle(pi->grab_yaw - old_yaw);
    return answer;
}

void PlayerActionCheckGrab(playerinfo_s *pi, float)
{
    if (!pi->upper_idle)
        return;
    // Each lost arm costs the highest height still allowed: two arms try -17, 12 and 41, one arm
    // stops at 12, and no arms leave just -17.
    int arms = 2 - ((pi->player_flags & PLAYER_FLAG_NO_LARM) != 0) - ((pi->player_flags & PLAYER_FLAG_NO_RARM) != 0);
    static constexpr float heights[3] = {-17, 12, 41};
    int                    tries = arms == 2 ? 3 : arms == 1 ? 2 : 1;
    for (int i = 0; i < tries; i++) {
        int answer = PlayerActionCheckGrab_(pi, heights[i]);
        if (!answer)
            continue;
        // The two lower heights share one move whatever the answer. At 41 the answer picks the
        // row, 238 for free legs and 118 for a wall before them.
        if (i < 2)
            PlayerAnimSetVault(pi, ASEQ_UP_HALFWALL);
        else
            PlayerAnimSetVault(pi, answer == 2 ? 238 : 118);
        return;
    }
}

// A falling player grabs only when asked to.
void PlayerActionCheckFallingGrab(playerinfo_s *pi, float value)
{
    if (Cmd(pi, CMD_FWD) || Cmd(pi, CMD_JUMP) || Cmd(pi, CMD_ACTION))
        PlayerActionCheckGrab(pi, value);
}

// Tests from the ground whether a jump could reach a ledge overhead. It starts no move and does
// not shift the player; the one thing it may write is grab_yaw, through FacesWall.
int PlayerActionCheckJumpGrab(playerinfo_s *pi)
{
    if (!pi->ground_ent)
        return 0;
    const axes_s a = YawAxes(pi);
    trace_s      tr;
    vec3_t       maxs = {pi->maxs[0], pi->maxs[1], 41}, up;
    VectorCopy(pi->origin, up);
    up[2] += 80;
    PlayerTrace(pi, pi->origin, pi->mins, maxs, up, &tr);
    if (tr.allsolid)
        return 0;
    // The height the top of the box gets to. With the origin at 0 and open air the box rises 80
    // and reach is 121; a ceiling at 100 brings it down to about 100.
    float reach = tr.endpos[2] + 41;

    float hit_z[2];
    for (int i = 0; i < 2; i++) {
        vec3_t start, end;
        VectorMA(pi->origin, i ? -8.0f : 8.0f, a.right, start);
        start[2] = reach;
        VectorMA(start, 32, a.fwd, end);
        PlayerTrace(pi, start, handmins, handmaxs, end, &tr);
        if (tr.fraction < 1.0f)
            return 0;
        // The search ends 41 above the origin, so a ledge found lies between that height and
        // reach.
        vec3_t down = {end[0], end[1], pi->origin[2] + 41};
        PlayerTrace(pi, end, handmins, handmaxs, down, &tr);
        if (tr.fraction == 1.0f || tr.plane.normal[2] < 0.5f || !Holdable(tr))
            return 0;
        hit_z[i] = tr.endpos[2];
    }

    // A thin line at the origin's height looks for the wall first. If it passes, as under an
    // overhang, a box from the origin up to the mean ledge height tries again. With the origin at
    // 0 and hits at 100 and 104 its top is 102. Whichever trace hit is judged below.
    vec3_t end;
    VectorMA(pi->origin, 32, a.fwd, end);
    PlayerTrace(pi, pi->origin, vec3_origin, vec3_origin, end, &tr);
    if (tr.fraction == 1.0f) {
        vec3_t mins = {pi->mins[0], pi->mins[1], 0};
        vec3_t top = {pi->maxs[0], pi->maxs[1], (hit_z[0] + hit_z[1]) * 0.5f - pi->origin[2]};
        PlayerTrace(pi, pi->origin, mins, top, end, &tr);
        if (tr.fraction == 1.0f)
            return 0;
    }
    if (tr.startsolid || tr.plane.normal[2] > 0 || !Holdable(tr))
        return 0;
    return FacesWall(pi, tr.plane.normal) ? 1 : 0;
}

// Starts a vault onto a low wall and returns 1, or returns 0 with no move set. Unlike
// PlayerActionCheckGrab_ it leaves the origin and yaw as they are, but grab_yaw and grab_point may
// have changed even on 0.
int PlayerActionCheckVault(playerinfo_s *pi)
{
    const axes_s a = YawAxes(pi);
    trace_s      tr;
    // The bottom is raised by 18, so an obstacle lower than that above the feet is not taken for a
    // wall to vault.
    vec3_t       mins = {pi->mins[0], pi->mins[1], pi->mins[2] + 18}, end;
    VectorMA(pi->origin, 24, a.fwd, end);
    PlayerTrace(pi, pi->origin, mins, pi->maxs, end, &tr);
    if (tr.fraction == 1.0f || !Holdable(tr) || tr.plane.normal[2] > 0.3f || IsButton(pi, tr))
        return 0;
    if (!FacesWall(pi, tr.plane.normal))
        return 0;

    vec3_t hit[2];  // right, left
    float  left_fraction = 0;
    for (int i = 0; i < 2; i++) {
        vec3_t start, ahead;
        VectorMA(pi->origin, i ? -4.0f : 4.0f, a.right, start);
        // The hands start 32 above the origin and search 48 down, so the ledge must lie between 32
        // above and 16 below the origin.
        start[2] += 32;
        VectorMA(start, 24, a.fwd, ahead);
        PlayerTrace(pi, start, handmins, handmaxs, ahead, &tr);
        if (tr.fraction < 1.0f || tr.startsolid)
            return 0;
        vec3_t down = {ahead[0], ahead[1], ahead[2] - 48};
        PlayerTrace(pi, ahead, handmins, handmaxs, down, &tr);
        if (tr.fraction == 1.0f || tr.startsolid || tr.plane.normal[2] < 0.8f || !Holdable(tr))
            return 0;
        VectorCopy(tr.endpos, hit[i]);
        if (i == 1)
            left_fraction = tr.fraction;
    }
    float ledge = std::max(hit[0][2], hit[1][2]);
    // In lava or slime the room test is skipped, so a ledge is accepted there without it.
    if (!LavaOrSlime(pi) && !RoomOnLedge(pi, ledge, a.fwd))
        return 0;
    VectorSet(pi->grab_point, (hit[0][0] + hit[1][0]) * 0.5f, (hit[0][1] + hit[1][1]) * 0.5f, ledge);

    // Half of the 48 units is 24, so the limit is a ledge 8 above the origin. One 2 below gives
    // 34/48, about 0.71, and the half-wall move; one 20 above gives 12/48 = 0.25 and goes on to
    // the low vault.
    if (left_fraction >= 0.5f) {
        PlayerAnimSetVault(pi, ASEQ_UP_HALFWALL);
        return 1;
    }
    // The low vault needs at least one arm. The half-wall move above does not, as it has returned
    // before this test.
    if ((pi->player_flags & (PLAYER_FLAG_NO_LARM | PLAYER_FLAG_NO_RARM)) == (PLAYER_FLAG_NO_LARM | PLAYER_FLAG_NO_RARM))
        return 0;
    PlayerAnimSetVault(pi, ASEQ_VAULT_LOW);
    return 1;
}

// Lifts the player toward the ledge found: a frame with b <= 0 raises the
// origin to a below the ledge, the last frame (b > 0) puts him on top and
// walks, runs or jumps on. A ceiling in the way lets go.
void PlayerPullupHeight(playerinfo_s *pi, float a, float b, float)
{
    trace_s tr;
    if (b > 0) {
        // With the ledge at 100 and mins[2] of -36 the origin aims for 134. The player is put
        // wherever the trace stops, so a blocked way takes him just part of it.
        vec3_t top = {pi->grab_point[0], pi->grab_point[1], pi->grab_point[2] - (pi->mins[2] + 2)};
        PlayerTrace(pi, pi->origin, pi->mins, pi->maxs, top, &tr);
        VectorCopy(tr.endpos, pi->origin);
        // The first key held wins, so walking or running on comes before the jump; with none held
        // the row is ASEQ_WALKF_GO.
        int seq = Cmd(pi, CMD_WALK_F)  ? ASEQ_WALKF
                  : Cmd(pi, CMD_RUN_F) ? ASEQ_RUNF
                  : Cmd(pi, CMD_JUMP)  ? ASEQ_JUMPSTD_GO
                                       : ASEQ_WALKF_GO;
        PlayerAnimSetLowerSeq(pi, seq);
        return;
    }
    // With the ledge at 100 and a of 25 the target is 75. A player already that high is left
    // alone, so this never lowers him.
    float target = pi->grab_point[2] - a;
    if (target <= pi->origin[2])
        return;
    vec3_t lifted = {pi->origin[0], pi->origin[1], target};
    PlayerTrace(pi, pi->origin, pi->mins, pi->maxs, lifted, &tr);
    // The origin has not been changed yet, so the fall starts from the height he had before this
    // frame.
    if (tr.fraction < 1.0f) {
        PlayerAnimSetLowerSeq(pi, ASEQ_FALL);
        return;
    }
    // Probes 32 ahead from the lifted place. With nothing there he just rises; otherwise he is
    // also drawn up to what was hit.
    vec3_t fwd, ahead;
    AngleVectors(pi->angles, fwd, nullptr, nullptr);
    VectorMA(lifted, 32, fwd, ahead);
    PlayerTrace(pi, lifted, pi->mins, pi->maxs, ahead, &tr);
    if (tr.fraction == 1.0f) {
        VectorCopy(lifted, pi->origin);
        return;
    }
    const float *n = tr.plane.normal;
    // The distance kept from the wall depends on its direction: a normal of (1, 0) gives 4 units,
    // (0.8, 0.6) gives 0.8, and an exact diagonal gives 0.
    float        k = 4 * std::fabs(std::fabs(n[0]) - std::fabs(n[1]));
    VectorMA(tr.endpos, k, n, pi->origin);
}

// ---------------------------------------------------------------------------
// The game's objects: ropes, puzzles, buttons, levers and shrines

int PlayerActionCheckRopeGrab(playerinfo_s *pi, float x)
{
    // A rope takes both hands, so the loss of either arm refuses it before the hook is asked.
    if (!Server(pi) || !pi->g_check_rope_grab || (pi->player_flags & (PLAYER_FLAG_NO_LARM | PLAYER_FLAG_NO_RARM)))
        return 0;
    return pi->g_check_rope_grab(pi, x);
}

void PlayerActionCheckRopeMove(playerinfo_s *pi)
{
    if (Server(pi) && pi->g_check_rope_move)
        pi->g_check_rope_move(pi);
}

void PlayerClimbingMoveFunc(playerinfo_s *pi, float a, float b, float c)
{
    if (Server(pi) && pi->g_climbing_move)
        pi->g_climbing_move(pi, a, b, c);
}

int PlayerActionCheckPuzzleGrab(playerinfo_s *pi)
{
    // On the client, or with no hook set, the answer is 0, the same as finding nothing. The other
    // checks here that return a value do likewise.
    return Server(pi) && pi->g_check_puzzle_grab ? pi->g_check_puzzle_grab(pi) : 0;
}

void PlayerActionTakePuzzle(playerinfo_s *pi, float)
{
    if (Server(pi) && pi->g_take_puzzle)
        pi->g_take_puzzle(pi);
}

int PlayerActionUsePuzzle(playerinfo_s *pi) { return Server(pi) && pi->g_use_puzzle ? pi->g_use_puzzle(pi) : 0; }

int PlayerActionCheckPushButton(playerinfo_s *pi)
{
    // This hook and the lever's check get the player's entity, while the remaining hooks get the
    // playerinfo itself.
    return Server(pi) && pi->g_check_push_button ? pi->g_check_push_button(pi->self_ent) : 0;
}

void PlayerActionPushButton(playerinfo_s *pi, float)
{
    if (Server(pi) && pi->g_push_button)
        pi->g_push_button(pi);
}

int PlayerActionCheckPushLever(playerinfo_s *pi)
{
    return Server(pi) && pi->g_check_push_lever ? pi->g_check_push_lever(pi->self_ent) : 0;
}

void PlayerActionPushLever(playerinfo_s *pi, float)
{
    if (Server(pi) && pi->g_push_lever)
        pi->g_push_lever(pi);
}

void PlayerActionShrineEffect(playerinfo_s *pi, float)
{
    if (Server(pi) && pi->g_shrine_effect)
        pi->g_shrine_effect(pi);
}

void PlayerActionCheckVaultKick(playerinfo_s *pi)
{
    // A hook that is not set makes this frame action do nothing, so the animation can call it on
    // either side.
    if (Server(pi) && pi->g_vault_kick)
        pi->g_vault_kick(pi);
}
