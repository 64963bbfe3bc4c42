// The library's actions on a server-side record in a world of one solid
// block: ledge grabs and vaults by the block's height and the player's
// facing, the pull-up onto it, and the sounds, model nodes and hand effects
// the actions make, with their event ids.
#include "player/p_local.h"
#include "qcommon/cmodel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The block: its front face at x 12, standing on the floor at z 0 (the
// floor itself is not there), wide and deep; its top is its maxs.
struct block_s {
    // These defaults are what assigning a new block_s restores. Tests move or stretch the block to
    // make a wall, a ceiling or an empty surrounding.
    vec3_t mins = {12, -200, 0}, maxs = {300, 200, 50};
} block;

// A box swept against the block: the block grown by the box, met by the
// line of the box's centre.
void BlockTrace(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, edict_s *, int,
                trace_s *out)
{
    // The record starts as a clear path, with fraction 1 and the end reached. The early returns
    // below leave it that way.
    memset(out, 0, sizeof(*out));
    out->fraction = 1;
    VectorCopy(end, out->endpos);
    // A null size means a point, with no extent on either side.
    const float *lo = mins ? mins : vec3_origin, *hi = maxs ? maxs : vec3_origin;
    // Along the line, enter is the latest moment at which it comes within the block on some axis
    // and leave the earliest at which it goes out again. Both are fractions of the way from start
    // to end.
    float        enter = -1, leave = 1, normal[3] = {0, 0, 0};
    bool         inside = true;
    int          axis = -1;
    for (int i = 0; i < 3; i++) {
        // Growing the block by the box lets the centre be treated as a point: a box reaching 16
        // ahead meets the face at x 12 when its centre is at -4.
        float a = block.mins[i] - hi[i], b = block.maxs[i] - lo[i], d = end[i] - start[i];
        // A box that just touches a face is outside. Otherwise a player standing against the wall
        // would start in solid.
        if (start[i] <= a || start[i] >= b)
            inside = false;
        // With no movement along this axis there is nothing to divide by: the line is either
        // between the two faces all the way or never meets the block.
        if (d == 0) {
            if (start[i] <= a || start[i] >= b)
                return;
            continue;
        }
        // For a point falling from z 60 to 40 on a block from 0 to 50, t0 is 3 and t1 is 0.5.
        // Swapped, it enters at 0.5 through the top, and the normal points up because the line
        // runs downwards.
        float t0 = (a - start[i]) / d, t1 = (b - start[i]) / d;
        bool  flipped = t0 > t1;
        if (flipped)
            std::swap(t0, t1);
        // The face met is on the axis entered last, so a later entry replaces the normal found
        // before.
        if (t0 > enter) {
            enter = t0;
            axis = i;
            normal[0] = normal[1] = normal[2] = 0;
            normal[i] = flipped ? 1.0f : -1.0f;
        }
        leave = std::min(leave, t1);
    }
    // Being between the faces on all three axes means a start in solid: no movement at all, and
    // the end is the start.
    if (inside) {
        out->startsolid = 1;
        out->fraction = 0;
        VectorCopy(start, out->endpos);
        return;
    }
    // No hit when the line leaves on one axis before it enters on another, when the entry lies
    // behind the start, or when it comes only at or beyond the end.
    if (axis < 0 || enter > leave || enter < 0 || enter >= 1)
        return;
    // Stops a thousandth of the way short, so the next trace does not start in solid. The falling
    // point ends at fraction 0.499, at z 50.02, just over the top.
    out->fraction = std::max(0.0f, enter - 0.001f);
    for (int i = 0; i < 3; i++)
        out->endpos[i] = start[i] + out->fraction * (end[i] - start[i]);
    VectorCopy(normal, out->plane.normal);
    out->contents = 1;
}

// One sound event, with the index already turned back into the name so that tests can compare
// names.
struct heard_s {
    byte        event;
    int         channel;
    std::string name;
};
std::vector<heard_s>     heard;
std::vector<std::string> indexed;

// The index is the name's place in the list. A name asked for twice gets two places, and both lead
// back to the same name.
int SoundIndex(const char *name)
{
    indexed.push_back(name);
    return static_cast<int>(indexed.size()) - 1;
}

void SoundEvent(byte event, float, edict_s *, chan_t channel, int sound, float, float, float)
{
    // The index must be one that SoundIndex gave out since the last SetUp, as the list is emptied
    // there.
    heard.push_back({event, channel, indexed[static_cast<size_t>(sound)]});
}

// Creating and removing go into one list, so their order can be checked; remove tells them apart.
struct effect_s {
    byte event;
    int  type, flags;
    bool remove;
};
std::vector<effect_s> effects;

// The position, the format and its arguments are dropped; only event, type and flags are compared.
int CreateEffect(byte event, edict_s *, int type, int flags, const vec3_t, const char *, ...)
{
    effects.push_back({event, type, flags, false});
    return 0;
}
void RemoveEffects(byte event, edict_s *, int type) { effects.push_back({event, type, 0, true}); }

// Runs the library on a bare player record whose calls into the game go to the functions above. A
// test places the player with Hang or Stand, sets keys or flags, calls one action and looks at the
// record and the lists. Loops call SetUp again for each case, so it has to put back everything a
// case may change, the globals included.
class PlayerActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        block = block_s{};
        heard.clear();
        indexed.clear();
        effects.clear();
        // The whole record becomes zero, so this must come before the callbacks are set. Flags,
        // keys and surfaces a test leaves alone are off or null.
        memset(&pi, 0, sizeof(pi));
        InitItems();
        pi.g_trace = BlockTrace;
        pi.g_sound_index = SoundIndex;
        pi.g_sound_event = SoundEvent;
        pi.g_create_effect = CreateEffect;
        pi.g_remove_effects = RemoveEffects;
        // Only a non-null address is needed here. The callbacks above ignore the entity they are
        // given, so nothing reads through it.
        pi.self_ent = reinterpret_cast<edict_s *>(&pi);
        PlayerInit(&pi, 1);
        // The standing box. Tests of crouching lower its top afterwards.
        VectorCopy(PLAYER_BOX_MIN, pi.mins);
        VectorCopy(PLAYER_BOX_MAX, pi.maxs);
        pi.world_gravity = 675;
        pi.upper_idle = 1;
    }

    // In the air before the block, facing `yaw` off its face, the hands
    // `above` units over the top when held at the highest of their heights.
    // The block reaches down past the player's feet, as a wall does.
    void Hang(float yaw, float above)
    {
        block.mins[2] = -200;
        // The hands reach 41 over the origin. With the top at 50 and 5 units above it, the origin
        // is at 50 - 41 + 5 = 14, and a grab should bring it down to 9.
        VectorSet(pi.origin, -4, 0, block.maxs[2] - 41 + above);
        VectorSet(pi.angles, 0, yaw, 0);
        pi.ground_ent = nullptr;
    }

    // Standing on the floor at the block's face.
    void Stand(float yaw)
    {
        // The origin is 34 over the soles, so the feet are on the floor at z 0.
        VectorSet(pi.origin, -4, 0, 34);
        VectorSet(pi.angles, 0, yaw, 0);
        // Any non-null entity means standing on something, as null means in the air.
        pi.ground_ent = pi.self_ent;
    }

    playerinfo_s pi;
};

TEST_F(PlayerActions, AFacedLedgeIsGrabbedWithinThirtyDegreesAndTheClimbStarts)
{
    // The limit is tried from both sides in both directions. Without arms the same position fails,
    // because only the lowest of the hand heights is tried then and the top is out of its reach.
    struct case_s {
        const char *what;
        float       yaw;
        int         arms_lost;  // player flags
        int         want;       // the lower sequence after the check (64: none)
    } cases[] = {
        {"square on", 0, 0, 118},
        {"just within thirty degrees", 29.9f, 0, 118},
        {"thirty-one degrees off", 31, 0, ASEQ_STAND},
        {"just within thirty degrees the other way", -29.9f, 0, 118},
        {"thirty-one degrees the other way", -31, 0, ASEQ_STAND},
        {"both arms lost: only the lowest hands", 0, PLAYER_FLAG_NO_LARM | PLAYER_FLAG_NO_RARM, ASEQ_STAND},
    };
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.what);
        // Starts over per case, and has to come before the flags are set, since it zeroes the
        // record.
        SetUp();
        Hang(c.yaw, 5);
        pi.player_flags |= c.arms_lost;
        PlayerActionCheckGrab(&pi, 0);
        EXPECT_EQ(pi.lower_seq, c.want);
        if (c.want != 118)
            continue;
        // Reached only by the cases that grabbed.
        EXPECT_NEAR(pi.grab_point[2], block.maxs[2], 0.1f) << "the hands hold the top";
        EXPECT_NEAR(pi.origin[2], block.maxs[2] - 41, 0.1f) << "hanging by the hands";
        EXPECT_NEAR(pi.angles[YAW], 0, 0.01f) << "turned square to the wall";
        // What the turn takes from the body's yaw is put into the offset: 29.9 becomes 0 with an
        // offset of -29.9.
        EXPECT_NEAR(pi.offset_angles[YAW], -c.yaw, 0.01f) << "the view turns with the body";
        EXPECT_EQ(pi.velocity[2], 0) << "the climb holds the player still";
    }
}

// Position and facing are the same for both calls, so the held key alone makes the difference. The
// first call must also leave the player as he was.
TEST_F(PlayerActions, AFallingPlayerGrabsOnlyWhenAsked)
{
    Hang(0, 5);
    PlayerActionCheckFallingGrab(&pi, 0);
    EXPECT_EQ(pi.lower_seq, ASEQ_STAND) << "no key held";
    pi.cmd_flags[CMD_FWD] = 1;
    PlayerActionCheckFallingGrab(&pi, 0);
    EXPECT_EQ(pi.lower_seq, 118);
}

TEST_F(PlayerActions, AWallIsVaultedByItsHeightAndAnArmlessPlayerOnlyClimbsTheLowOnes)
{
    // The block stands on the floor like the player, so its top is the wall's height over his
    // feet. Want is the sequence started, answer the returned value; a refusal leaves both the
    // stand and 0.
    struct case_s {
        const char *what;
        float       height;
        int         arms_lost;
        int         want;
        int         answer;
    } cases[] = {
        {"a step's height is the movement's", 16, 0, ASEQ_STAND, 0},
        {"a half wall", 36, 0, ASEQ_UP_HALFWALL, 1},
        {"a low wall", 60, 0, ASEQ_VAULT_LOW, 1},
        {"a low wall without arms", 60, PLAYER_FLAG_NO_LARM | PLAYER_FLAG_NO_RARM, ASEQ_STAND, 0},
        {"a half wall without arms", 36, PLAYER_FLAG_NO_LARM | PLAYER_FLAG_NO_RARM, ASEQ_UP_HALFWALL, 1},
        {"beyond the hands", 80, 0, ASEQ_STAND, 0},
    };
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        block.maxs[2] = c.height;
        Stand(0);
        pi.player_flags |= c.arms_lost;
        EXPECT_EQ(PlayerActionCheckVault(&pi), c.answer);
        EXPECT_EQ(pi.lower_seq, c.want);
        if (c.answer) {
            // The grab point is set only by an accepted wall, and then lies on its top edge.
            EXPECT_NEAR(pi.grab_point[2], c.height, 0.1f);
        }
    }
}

TEST_F(PlayerActions, ThePullUpLiftsTheHangingPlayerAndPutsHimOnTopWalkingOn)
{
    Hang(0, 5);
    PlayerActionCheckGrab(&pi, 0);
    ASSERT_EQ(pi.lower_seq, 118);
    float hang = pi.origin[2];
    // The second argument is how far the origin should be below the grab point. 50 - 45 = 5 is
    // under the hanging height of 9, and the lift never lowers the player.
    PlayerPullupHeight(&pi, 45, 0, 0);
    EXPECT_EQ(pi.origin[2], hang) << "a target below the origin leaves him";
    // A negative number lifts over the edge: 50 + 38 = 88. The height changes before he moves
    // forward, so the wall does not block the way up.
    PlayerPullupHeight(&pi, -38, 0, 0);
    EXPECT_NEAR(pi.origin[2], block.maxs[2] + 38, 0.1f) << "lifted to 38 over the top";
    EXPECT_LT(pi.origin[0] + pi.maxs[0], block.mins[0]) << "kept at the wall";
    // The held key is read when the pull-up ends and chooses the sequence that follows.
    pi.cmd_flags[CMD_WALK_F] = 1;
    // The 1 marks the last step: up to 42 over the top, forward across the edge, then down until
    // the feet stand on it with the origin 34 over it.
    PlayerPullupHeight(&pi, -42, 1, 0);
    EXPECT_NEAR(pi.origin[2], block.maxs[2] + 34, 0.1f) << "standing on the top";
    EXPECT_GT(pi.origin[0] + pi.maxs[0], block.mins[0] + 8) << "over the edge";
    EXPECT_EQ(pi.lower_seq, ASEQ_WALKF);

    SetUp();
    Hang(0, 5);
    PlayerActionCheckGrab(&pi, 0);
    // The block becomes a ceiling only after the grab, which needed it as a ledge. The lift asked
    // for goes from 9 to 70, and the ceiling starts 40 over the origin, so the path is blocked.
    block.mins[0] = -300;  // a ceiling over the hanging player
    block.mins[2] = pi.origin[2] + 40;
    block.maxs[2] = 400;
    PlayerPullupHeight(&pi, -20, 0, 0);
    EXPECT_EQ(pi.lower_seq, ASEQ_FALL) << "a lift into a ceiling lets go";
}

TEST_F(PlayerActions, FootstepsAreNamedByTheGroundAndPlayOnTheirChannel)
{
    surface_s stone{};
    // The ground material is a number in the top byte of the surface flags: 2 is stone here, 3 is
    // wood in the landing test.
    stone.flags = 2 << 24;
    // Numbers from 5 up repeat the steps on the other channel: 8 is 5 + 3, a run on channel 5, and
    // 5 itself is 5 + 0, no step. A roll needs the ground, and water replaces the material in the
    // name.
    struct case_s {
        const char *what;
        float       step;
        bool        ground, water;
        const char *prefix;  // the sound's name before its 1 or 2, or none
        int         channel;
    } cases[] = {
        {"no step", 0, true, false, nullptr, 0},
        {"five is no step on the other channel", 5, true, false, nullptr, 0},
        {"a walk", 2, true, false, "player/stonewalk", 6},
        {"a run on the second channel", 8, true, false, "player/stonerun", 5},
        {"a roll on the ground", 4, true, false, "player/stoneroll.wav", 6},
        {"a roll in the air", 4, false, false, nullptr, 0},
        {"a run through water", 3, true, true, "player/waterrun", 6},
        {"a shuffle through water", 1, true, true, "player/waterwalk", 6},
    };
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        pi.ground_surface = &stone;
        pi.ground_ent = c.ground ? pi.self_ent : nullptr;
        pi.water_level = c.water ? 1 : 0;
        PlayerActionFootstep(&pi, c.step);
        if (!c.prefix) {
            EXPECT_TRUE(heard.empty());
            continue;
        }
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].event, 14);
        EXPECT_EQ(heard[0].channel, c.channel);
        // Compares only the start of the name, because which of the numbered sounds plays is not
        // fixed.
        EXPECT_EQ(heard[0].name.rfind(c.prefix, 0), 0u) << heard[0].name;
    }
    // After SetUp the surface is null while the player stands on something, so the material must
    // be checked before it is used.
    SetUp();
    pi.ground_ent = pi.self_ent;
    PlayerActionFootstep(&pi, 2);
    EXPECT_TRUE(heard.empty()) << "no ground material, no step";
}

TEST_F(PlayerActions, ALandingSoundsByTheGroundOnceAndAHardOneCriesOut)
{
    surface_s wood{};
    wood.flags = 3 << 24;
    pi.ground_surface = &wood;
    pi.ground_ent = pi.self_ent;
    // A light landing makes the ground's sound and nothing else.
    PlayerIntLand(&pi, 200);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].name, "player/woodland1.wav");
    EXPECT_EQ(heard[0].event, 51);
    EXPECT_EQ(pi.lower_seq, ASEQ_LANDLIGHT);

    heard.clear();
    PlayerIntLand(&pi, 700);
    // Only the two landing events are compared, as a hard landing may make other sounds as well.
    // The ground's sound comes before the cry.
    std::vector<std::string> landing;
    for (const heard_s &h : heard)
        if (h.event == 51 || h.event == 52)
            landing.push_back(h.name);
    EXPECT_EQ(landing, (std::vector<std::string>{"player/woodroll.wav", "*fall.wav"}));
    // At this speed he rolls off the landing instead of taking it on his feet.
    EXPECT_EQ(pi.lower_seq, ASEQ_ROLLDIVEF_W);
}

TEST_F(PlayerActions, TheFrameChecksChangeSequenceAtOnceAndStrafesKeepTheirStep)
{
    // Each row starts a sequence, holds some keys and runs one check. Want is the sequence right
    // after it, since these checks act between frames and do not wait for the animation's end.
    struct case_s {
        const char *what;
        int         seq;
        void (*check)(playerinfo_s *);
        std::vector<int> flags;
        int              buttons;
        int              want;
        bool             kept_frame;  // a swap keeps the animation's frame
    } cases[] = {
        {"walking, a left strafe joins in",
         ASEQ_WALKF,
         PlayerActionCheckWalk,
         {CMD_FWD, CMD_WALK_F, CMD_STRAFE_L},
         0,
         210,
         true},
        {"walking with the run button and a strafe",
         ASEQ_WALKF,
         PlayerActionCheckWalk,
         {CMD_FWD, CMD_RUN_F, CMD_STRAFE_R},
         BUTTON_RUN,
         213,
         false},
        {"walking, forward let go", ASEQ_WALKF, PlayerActionCheckWalk, {}, 0, SeqCtrl[ASEQ_WALKF].seq_clear, false},
        {"walking, jump",
         ASEQ_WALKF,
         PlayerActionCheckWalk,
         {CMD_FWD, CMD_WALK_F, CMD_JUMP},
         0,
         ASEQ_JUMPFWD_WGO,
         false},
        {"running, crouch rolls",
         ASEQ_RUNF,
         PlayerActionCheckRun,
         {CMD_FWD, CMD_RUN_F, CMD_CROUCH},
         0,
         ASEQ_ROLLDIVEF_W,
         false},
        {"running, walking instead", ASEQ_RUNF, PlayerActionCheckRun, {CMD_FWD, CMD_WALK_F}, 0, ASEQ_WALKF, false},
        {"running, a left strafe joins in",
         ASEQ_RUNF,
         PlayerActionCheckRun,
         {CMD_FWD, CMD_RUN_F, CMD_STRAFE_L},
         BUTTON_RUN,
         212,
         true},
        {"running, a right strafe joins in",
         ASEQ_RUNF,
         PlayerActionCheckRun,
         {CMD_FWD, CMD_RUN_F, CMD_STRAFE_R},
         BUTTON_RUN,
         213,
         true},
        {"starting to run, a left strafe joins in",
         ASEQ_RUNF_GO,
         PlayerActionCheckRun,
         {CMD_FWD, CMD_RUN_F, CMD_STRAFE_L},
         BUTTON_RUN,
         212,
         true},
        {"a walk strafe, forward let go", 210, PlayerActionCheckWalkUnStrafe, {CMD_STRAFE_L}, 0, ASEQ_STRAFEL, false},
        {"a walk strafe to the right, turned left",
         211,
         PlayerActionCheckWalkUnStrafe,
         {CMD_FWD, CMD_WALK_F, CMD_STRAFE_L},
         0,
         210,
         true},
        {"a run strafe, forward let go: a dash",
         212,
         PlayerActionCheckRunUnStrafe,
         {CMD_STRAFE_L},
         BUTTON_RUN,
         231,
         false},
        {"standing strafe, forward joins",
         ASEQ_STRAFEL,
         PlayerActionCheckStrafe,
         {CMD_FWD, CMD_WALK_F, CMD_STRAFE_L},
         0,
         210,
         false},
        {"a jump's third frame with jump held flips",
         ASEQ_JUMPFWD,
         [](playerinfo_s *p) { PlayerActionCheckDoubleJump(p); },
         {CMD_JUMP},
         0,
         204,
         false},
    };
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Stand(0);
        block.mins[0] = 1000;  // nothing near
        PlayerAnimSetLowerSeq(&pi, c.seq);
        // The remainder keeps the frame inside moves shorter than four frames.
        pi.lower_frame = 3 % pi.lower_move->numframes;
        // The frame number and the frame pointer describe the same place and have to be set
        // together.
        pi.lower_frame_ptr = pi.lower_move->frame + pi.lower_frame;
        for (int f : c.flags)
            pi.cmd_flags[f] = 1;
        pi.buttons = c.buttons;
        // Taken before the check, which may start another sequence.
        int frame = pi.lower_frame;
        c.check(&pi);
        EXPECT_EQ(pi.lower_seq, c.want);
        // Swapped sequences share their stride, so the number stays and the feet do not jump. The
        // pointer must now lead into the new move's frames; one left in the old move would play
        // the wrong animation.
        if (c.kept_frame) {
            EXPECT_EQ(pi.lower_frame, frame);
            EXPECT_EQ(pi.lower_frame_ptr, pi.lower_move->frame + frame);
        }
    }
}

TEST_F(PlayerActions, AfterAForwardFlipTheLowCeilingKeepsThePlayerDown)
{
    for (int busy = 0; busy < 2; busy++) {
        SCOPED_TRACE(busy ? "the upper body busy" : "the upper body idle");
        SetUp();
        Stand(0);
        pi.maxs[2] = 4;
        // The ceiling is 10 over the origin. The crouched head at 4 fits beneath it, the standing
        // one at 25 does not.
        VectorSet(block.mins, -100, -100, pi.origin[2] + 10);  // a ceiling over the crouched head
        VectorSet(block.maxs, 100, 100, 400);
        PlayerAnimSetLowerSeq(&pi, 206);
        if (busy)
            PlayerAnimSetUpperSeq(&pi, ASEQ_WSWORD_STD1);
        PlayerActionCheckUncrouchToFinishSeq(&pi);
        // An idle upper body lets the whole figure roll out of the flip. A busy one leads to a
        // plain crouch, but is released in both cases.
        EXPECT_EQ(pi.lower_seq, busy ? ASEQ_CROUCH : ASEQ_ROLL_FROM_FFLIP);
        EXPECT_EQ(pi.upper_seq, ASEQ_NONE);
        // The box stays low; raising it here would put the head into the ceiling.
        EXPECT_EQ(pi.maxs[2], 4);
    }
    SetUp();
    Stand(0);
    pi.maxs[2] = 4;
    block.mins[0] = 1000;
    PlayerActionCheckUncrouchToFinishSeq(&pi);
    EXPECT_EQ(pi.maxs[2], 25) << "with room the player stands";
}

TEST_F(PlayerActions, JumpsPushByTheirFramesNumbers)
{
    pi.effects = EF_SPEED;  // the speed shrine
    PlayerJumpMoveForce(&pi, 250, 0, 0);
    // The shrine multiplies the push: 250 * 1.65 = 412.5.
    EXPECT_NEAR(pi.velocity[0], 412.5f, 0.01f);
    pi.effects = 0;
    pi.cmd_flags[CMD_STRAFE_L] = pi.cmd_flags[CMD_STRAFE_R] = 1;
    PlayerJumpMoveForce(&pi, 250, 0, 0);
    EXPECT_NEAR(pi.velocity[1], 0, 0.01f) << "both strafes: no side push";
    pi.cmd_flags[CMD_STRAFE_R] = 0;
    PlayerJumpMoveForce(&pi, 250, 0, 0);
    EXPECT_NEAR(pi.velocity[1], 140, 0.01f) << "a left strafe pushes left";

    // Clears what the pushes left, so that only the 64 set next is measured.
    memset(pi.velocity, 0, sizeof(pi.velocity));
    pi.velocity[0] = 64;
    pi.cmd_flags[CMD_STRAFE_L] = 0;
    pi.cmd_flags[CMD_FWD] = 1;
    // Holding forward adds speed only up to a limit, and 64 is already there, so nothing is added.
    PlayerMoveAdd(&pi);
    EXPECT_EQ(pi.velocity[0], 64) << "already at the air control's speed";
}

TEST(PlayerAngles, NormalisingKeepsAnglesWithinAHalfTurn)
{
    struct case_s {
        // Both ends are allowed and stay as they are, so 180 and -180 are not folded into one.
        // Several turns are taken off at once: 725 - 720 = 5.
        float in, out;
    } cases[] = {{540, 180}, {-190, 170}, {180, 180}, {-180, -180}, {725, 5}, {-725, -5}};
    for (const case_s &c : cases)
        EXPECT_FLOAT_EQ(CL_NormaliseAngle(c.in), c.out) << c.in;
}

TEST_F(PlayerActions, TheModelShowsWhatTheBodyCanHoldAndWearsItsDamage)
{
    // Two bits of a node's flags: 0x10 keeps it from being drawn, and 0x04 gives it a skin of its
    // own in place of the model's.
    auto hidden = [this](int n) { return (pi.mesh_nodes[n].flags & 0x10) != 0; };
    auto own = [this](int n) { return (pi.mesh_nodes[n].flags & 0x04) != 0; };
    pi.persistent.weapon = FindItem("staff");
    pi.persistent.ready_kind = WEAPON_READY_SWORDSTAFF;
    PlayerUpdateModelAttributes(&pi);
    EXPECT_FALSE(hidden(7));
    EXPECT_FALSE(hidden(8));
    EXPECT_TRUE(hidden(2)) << "the staff hand replaces the bare one";

    pi.player_flags |= PLAYER_FLAG_NO_LARM | PLAYER_FLAG_NO_RARM;
    // Hidden by hand first, so the test shows that the update does not bring a hand or weapon back
    // although the staff is still ready.
    for (int n : {2, 6, 7, 8, 9, 11, 12})
        pi.mesh_nodes[n].flags |= 0x10;
    PlayerUpdateModelAttributes(&pi);
    for (int n : {2, 6, 7, 8, 9, 11, 12})
        EXPECT_TRUE(hidden(n)) << "no hand or weapon without arms: node " << n;

    SetUp();
    pi.persistent.damaged_parts = 0x1;
    PlayerUpdateModelAttributes(&pi);
    EXPECT_EQ(pi.skinnum, 1) << "the body wears the damaged skin";
    // The damaged skin is set for the whole model, so the other nodes need their own skin 0 to
    // keep looking whole. The count starts at 1 because node 0 is the body.
    for (int n = 1; n < 16; n++) {
        EXPECT_TRUE(own(n)) << n;
        EXPECT_EQ(pi.mesh_nodes[n].skin, 0) << n;
    }

    // The damage is still set, so this shows which of the two wins. Reflection uses skin 2 on all
    // nodes, which therefore must give up their own skins.
    pi.reflect_end = 10;
    PlayerUpdateModelAttributes(&pi);
    EXPECT_EQ(pi.skinnum, 2);
    EXPECT_TRUE(pi.render_flags & RF_REFLECTION);
    for (int n = 1; n < 16; n++)
        EXPECT_FALSE(own(n)) << "the reflection covers the damage: node " << n;
}

TEST_F(PlayerActions, OneHandEffectAtATimeGoesOnAndOffWithItsEvent)
{
    // Starting an effect has its own event for each kind, while removal goes by the effect's type:
    // kinds 1 and 3 share type 64 and event 26, kinds 5 and 8 share type 105 and event 28.
    struct case_s {
        int  kind;
        byte on_event;
        int  type;
        byte off_event;
    } cases[] = {{1, 16, 64, 26}, {3, 18, 64, 26},  {5, 19, 105, 28},
                 {6, 21, 36, 27}, {8, 23, 105, 28}, {11, 20, 66, 29}};
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.kind);
        SetUp();
        pi.effects = EF_HANDS_BURN;
        PlayerSetHandFX(&pi, c.kind, 0);
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].event, c.on_event);
        EXPECT_EQ(effects[0].type, c.type);
        // The kind is remembered because turning the effects off needs it to pick the matching
        // type and event.
        EXPECT_EQ(pi.persistent.hand_fx_kind, c.kind);
        pi.effects |= EF_SPIN;  // any bit: the effects are put out only while one is on
        TurnOffPlayerEffects(&pi);
        ASSERT_EQ(effects.size(), 2u);
        EXPECT_TRUE(effects[1].remove);
        EXPECT_EQ(effects[1].event, c.off_event);
        EXPECT_EQ(effects[1].type, c.type);
        // Cleared with the removal, so a second call would not remove the same effect again.
        EXPECT_EQ(pi.persistent.hand_fx_kind, 0);
    }
    SetUp();
    pi.effects = EF_HANDS_BURN;
    PlayerSetHandFX(&pi, 0, 0);
    EXPECT_TRUE(effects.empty());
    EXPECT_EQ(pi.effects, 0) << "kind 0 only clears the hand-effect bit";
}

}  // namespace

namespace {

// A rope taken by action from each kind of move: the walk, the run, the
// jump and the locomotion checks hold on at once (the on-rope flag); from
// standing or creeping only the climb-on sequence starts.
TEST_F(PlayerActions, ARopeGrabSetsTheOnRopeFlagOnlyWhereTheMoveHoldsOn)
{
    // Each row uses one of two kinds of function: a branch returns the sequence to play next, a
    // check changes the player directly. The same creep sequence differs between them, as only the
    // check sets the on-rope flag.
    struct case_s {
        const char *what;
        int         seq;
        int (*branch)(playerinfo_s *);
        void (*check)(playerinfo_s *);
        std::vector<int> flags;
        bool             on_rope;
    } cases[] = {
        {"standing", ASEQ_STAND, BranchLwrStanding, nullptr, {}, false},
        {"creeping", ASEQ_CREEPF, BranchLwrShortstep, nullptr, {CMD_FWD, CMD_CREEP_F}, false},
        {"walking", ASEQ_WALKF, BranchLwrWalking, nullptr, {CMD_FWD, CMD_WALK_F}, true},
        {"a standing jump", ASEQ_JUMPSTD_GO, BranchLwrJumping, nullptr, {}, true},
        {"the walk check", ASEQ_WALKF, nullptr, PlayerActionCheckWalk, {CMD_FWD, CMD_WALK_F}, true},
        {"the run check", ASEQ_RUNF, nullptr, PlayerActionCheckRun, {CMD_FWD, CMD_RUN_F}, true},
        {"the creep check", ASEQ_CREEPF, nullptr, PlayerActionCheckCreep, {CMD_FWD, CMD_CREEP_F}, true},
    };
    // Only a non-null address is needed to mean that a rope is near.
    static edict_s *rope = reinterpret_cast<edict_s *>(&block);
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Stand(0);
        block.mins[0] = 1000;  // nothing near
        // Set after SetUp, which clears the record and with it the rope and the callback.
        pi.team_chain = rope;
        // The grab itself is made to succeed in every case, so the outcome depends on the move
        // alone.
        pi.g_check_rope_grab = [](playerinfo_s *, float) { return 1; };
        PlayerAnimSetLowerSeq(&pi, c.seq);
        pi.cmd_flags[CMD_ACTION] = 1;
        for (int f : c.flags)
            pi.cmd_flags[f] = 1;
        if (c.branch)
            EXPECT_EQ(c.branch(&pi), ASEQ_CLIMB_ON);
        else
            c.check(&pi);
        // The flag is compared in both directions: a branch that returns the climb-on sequence
        // must still leave it off when standing or creeping.
        EXPECT_EQ((pi.player_flags & PLAYER_FLAG_ONROPE) != 0, c.on_rope);
    }
}

}  // namespace
