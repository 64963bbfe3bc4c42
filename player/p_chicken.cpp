// A player in chicken form: the lower body plays the chicken's rows and
// there is no upper body. The chicken stands, walks, runs, strafes, jumps,
// flaps, swims and bites; the bite's damage is the game's hook.
#include "p_local.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

namespace {

// Rows the lower body can be set to. None of them is 0, so IdleChoice and ChickenBranchidle can
// use 0 for "no row chosen"; a new row must keep to that.
constexpr int CSEQ_RUN = 72, CSEQ_RUNATTACK = 73, CSEQ_WALK = 75, CSEQ_BACK = 80, CSEQ_STRAFEL = 88, CSEQ_STRAFER = 90,
              CSEQ_WJUMP = 94, CSEQ_RJUMP = 95, CSEQ_FLAP = 96, CSEQ_JUMP = 97, CSEQ_RJUMPB = 99, CSEQ_JUMP_LOOP = 114,
              CSEQ_BITE = 132, CSEQ_STAND2 = 152, CSEQ_STAND1 = 153, CSEQ_SWIM = 163, CSEQ_RUNB = 210,
              CSEQ_JUMPB_RUN = 214, CSEQ_JUMPB_IDLE = 217;
constexpr byte EVENT_CHICKEN_STEP = 46, EVENT_CHICKEN_CLUCK = 48, EVENT_CHICKEN_JUMP = 49;
constexpr byte EVENT_FEATHERS_FLAP = 13, EVENT_FEATHERS_FLAP_AGAIN = 14;

// Picks the sound set in the jump and cluck below, and decides whether steps are heard.
bool Super(const playerinfo_s *pi) { return (pi->flags & FL_SUPER_CHICKEN) != 0; }

int IdleChoice(playerinfo_s *pi)
{
    // A draw of 0 or 1 picks a stand row and any other draw gives 0. Without the hook the fixed 2
    // also gives 0, so no stand row is ever picked then.
    int r = pi->rand_int ? pi->rand_int(pi, 0, 5) : 2;
    return r == 0 ? CSEQ_STAND1 : r == 1 ? CSEQ_STAND2 : 0;
}

// A flap: the chicken rises at 150 and heads along its facing at 200,
// throwing feathers.
void Flap(playerinfo_s *pi, byte event)
{
    pi->player_flags |= PLAYER_FLAG_ANIMVEL;
    vec3_t forward;
    AngleVectors(pi->angles, forward, nullptr, nullptr);
    // The velocity is replaced, not added to, so a fall at -400 becomes a rise at 150. The pitch
    // is part of forward, so looking 60 degrees up or down halves the level speed from 200 to 100.
    VectorSet(pi->velocity, 200 * forward[0], 200 * forward[1], 150);
    PlayerEffect(pi, true, event, FX_CHICKEN_EXPLODE, FXF_AT_OWNER | FXF_OPTION1, nullptr, "");
}

}  // namespace

// Returns the row for the caller to play and sets nothing itself. The tests run by priority:
// falling, water, bite, jump, plain moves, idle.
int ChickenBranchLwrStanding(playerinfo_s *pi)
{
    if (!pi->ground_ent && pi->water_level <= 1 && CheckFall(pi) == 1)
        return CSEQ_JUMP_LOOP;
    // From water level 2 on, attack and jump are not looked at: the chicken swims forward or
    // idles.
    if (pi->water_level >= 2)
        return Cmd(pi, CMD_FWD) ? CSEQ_SWIM : IdleChoice(pi);
    if (Cmd(pi, CMD_ATTACK))
        return Cmd(pi, CMD_FWD) ? CSEQ_RUNATTACK : CSEQ_BITE;
    // Strafe keys are not tested here, so a strafing chicken that jumps gets the plain CSEQ_JUMP.
    if (Cmd(pi, CMD_JUMP)) {
        if (Cmd(pi, CMD_WALK_F))
            return CSEQ_WJUMP;
        if (Cmd(pi, CMD_RUN_F))
            return CSEQ_RJUMP;
        if (Cmd(pi, CMD_BACK) || Cmd(pi, CMD_RUN_B))
            return CSEQ_JUMPB_RUN;
        return CSEQ_JUMP;
    }
    // The order is the priority, as the first key held wins: walking forward with a strafe key
    // down plays CSEQ_WALK.
    static constexpr struct {
        int cmd, seq;
    } moves[] = {{CMD_WALK_F, CSEQ_WALK}, {CMD_RUN_F, CSEQ_RUN},        {CMD_RUN_B, CSEQ_RUNB},
                 {CMD_BACK, CSEQ_BACK},   {CMD_STRAFE_L, CSEQ_STRAFEL}, {CMD_STRAFE_R, CSEQ_STRAFER}};
    for (const auto &m : moves)
        if (Cmd(pi, m.cmd))
            return m.seq;
    return IdleChoice(pi);
}

// The think of every frame of the chicken's standing moves: a key sets the
// move at once.
void ChickenBranchidle(playerinfo_s *pi)
{
    // Jump is read once and mostly changes the row of a direction key. Strafing ignores it, and it
    // picks a row by itself only when no other key matched.
    const bool jump = Cmd(pi, CMD_JUMP);
    int        seq = 0;
    if (Cmd(pi, CMD_ATTACK))
        seq = CSEQ_BITE;
    else if (Cmd(pi, CMD_WALK_F))
        seq = jump ? CSEQ_WJUMP : CSEQ_WALK;
    else if (Cmd(pi, CMD_RUN_F))
        seq = jump ? CSEQ_RJUMP : CSEQ_RUN;
    else if (Cmd(pi, CMD_RUN_B))
        seq = jump ? CSEQ_RJUMPB : CSEQ_RUNB;
    else if (Cmd(pi, CMD_BACK))
        seq = jump ? CSEQ_JUMPB_IDLE : CSEQ_BACK;
    else if (Cmd(pi, CMD_STRAFE_L))
        seq = CSEQ_STRAFEL;
    else if (Cmd(pi, CMD_STRAFE_R))
        seq = CSEQ_STRAFER;
    else if (jump)
        seq = CSEQ_JUMP;
    // With no key held seq stays 0 and the row already playing goes on undisturbed.
    if (seq)
        PlayerAnimSetLowerSeq(pi, seq);
}

void PlayerChickenJump(playerinfo_s *pi)
{
    vec3_t end;
    VectorCopy(pi->origin, end);
    // The box is swept to 2 below its own bottom measured from the origin. With mins[2] at -14
    // that is 16 units, so a fraction under 0.2 means ground less than 3.2 units down.
    end[2] += pi->mins[2] - 2;
    trace_s tr;
    PlayerTrace(pi, pi->origin, pi->mins, pi->maxs, end, &tr);
    // The push needs ground, or ground very near, and shallow water. The loop row below starts
    // even when no push is given.
    if ((pi->ground_ent || tr.fraction < 0.2f) && pi->water_level <= 1)
        pi->move_up = 200;
    PlayerAnimSetLowerSeq(pi, CSEQ_JUMP_LOOP);
    // The draw is also the index into the sound tables: 0 to 2 pick a file, higher draws stay
    // silent. Changing the number of sounds means changing the test with it.
    int r = irand(0, 6);
    if (r <= 2) {
        static const char *const chicken[] = {"monsters/chicken/jump1.wav", "monsters/chicken/jump2.wav",
                                              "monsters/chicken/jump3.wav"};
        static const char *const super[] = {"monsters/superchicken/jump1.wav", "monsters/superchicken/jump2.wav",
                                            "monsters/superchicken/jump3.wav"};
        PlayerSound(pi, EVENT_CHICKEN_JUMP, (Super(pi) ? super : chicken)[r], CHAN_WEAPON, 1.0f, 1.0f);
    }
}

void PlayerChickenCheckFlap(playerinfo_s *pi)
{
    if (!Cmd(pi, CMD_JUMP))
        return;
    // Reached from the jump key, this flap also starts CSEQ_FLAP. PlayerChickenFlap gives the same
    // push with its own event, but tests no key and leaves the row alone.
    Flap(pi, EVENT_FEATHERS_FLAP);
    PlayerAnimSetLowerSeq(pi, CSEQ_FLAP);
}

void PlayerChickenFlap(playerinfo_s *pi) { Flap(pi, EVENT_FEATHERS_FLAP_AGAIN); }

void PlayerChickenCluck(playerinfo_s *pi, float x)
{
    // An x of 0 makes the cluck a matter of chance, as it is heard only on a draw of 0. Any other
    // x clucks every time.
    if (x == 0 && irand(0, 10) != 0)
        return;
    const bool  first = irand(0, 1) != 0;
    const char *name = Super(pi) ? (first ? "monsters/superchicken/cluck1.wav" : "monsters/superchicken/cluck2.wav")
                                 : (first ? "monsters/chicken/cluck1.wav" : "monsters/chicken/cluck2.wav");
    PlayerSound(pi, EVENT_CHICKEN_CLUCK, name, CHAN_WEAPON, 1.0f, 1.0f);
}

void ChickenStepSound(playerinfo_s *pi, float)
{
    if (!Super(pi))
        return;
    PlayerSound(pi, EVENT_CHICKEN_STEP, irand(0, 1) ? "monsters/tbeast/step1.wav" : "monsters/tbeast/step2.wav",
                CHAN_WEAPON, 1.0f, 1.0f);
}

void PlayerChickenBite(playerinfo_s *pi)
{
    if (!pi->on_client && pi->g_chicken_bite)
        pi->g_chicken_bite(pi);
}
