// The plague elf: the city's foot soldier, who walks or runs up to the
// player and strikes with the work tool in its right hand or, holding none,
// casts green spell balls. Its moves (constant data), spawn, mood dispatch,
// pain, death and scene animations; the fighting, the voices and the palace
// guards have files of their own.
#include "m_character.h"
#include "m_plagueelf_local.h"
#include "game/g_save.h"
#include "qcommon/fx_ids.h"

#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace plagueelf {

// Runs one monster class from constant tables of animation frames and a set of message receivers.
// PlagueElfStaticsInit fills the class entry with the receivers, moves, model and sound indexes
// that all elves share, and it has to run before an elf spawns, since the spawn function reads the
// model index from there. A receiver picks a move with SetAnim, the frames of that move call small
// functions for cries, strikes and landings, and many moves end in plagueElf_pause. That function
// reads the mood and either sets the next move itself or posts an order that comes back to a
// receiver. Death swaps the message handler, and scripted scenes use a table of their own.
int sounds[NUM_SOUNDS];

namespace {

// Empty slots play nothing.
constexpr const char *SoundNames[NUM_SOUNDS] = {
    "monsters/plagueElf/pain1.wav",
    "monsters/plagueElf/pain2.wav",
    "monsters/plagueElf/pain3.wav",
    "monsters/plagueElf/death1.wav",
    "monsters/plagueElf/death2.wav",
    "monsters/plagueElf/death3.wav",
    "monsters/plagueElf/gib2.wav",
    "monsters/plagueElf/hookhit.wav",
    "monsters/plagueElf/hamhit.wav",
    "weapons/staffswing.wav",
    "monsters/plagueElf/pelfgrn1.wav",
    "monsters/plagueElf/pelfgron.wav",
    "monsters/plagueElf/pelfshiv.wav",
    "monsters/plagueElf/pelfpant.wav",
    "monsters/plagueElf/pelfgasp.wav",
    "monsters/plagueElf/pelfsigh.wav",
    "monsters/plagueElf/attack1.wav",
    "monsters/plagueElf/attack2.wav",
    nullptr,
    "monsters/plagueElf/loselimb1.wav",
    "monsters/plagueElf/loselimb2.wav",
    nullptr,
    "monsters/plagueElf/voices/eatfleshb.wav",
    "monsters/plagueElf/voices/gethimb.wav",
    "monsters/plagueElf/voices/gethimk.wav",
    "monsters/plagueElf/voices/gethimm.wav",
    "monsters/plagueElf/voices/theresonep.wav",
    "monsters/plagueElf/voices/liverm.wav",
    nullptr,
    nullptr,
    nullptr,
    "monsters/plagueElf/voices/gonnadieb.wav",
    "monsters/plagueElf/voices/yesb.wav",
    nullptr,
    "monsters/plagueElf/voices/leavemeb.wav",
    "monsters/plagueElf/voices/nomrj.wav",
};

constexpr const char *MODEL = "models/monsters/plaguelf/tris.fm";
constexpr float       ATTN_IDLE = 2;
constexpr int         SCENE_IDLE = 73, SCENE_GIB = 72, SCENE_LEAVE = 92;
// Bits for c_flags, combined with a bitwise or in SceneAnims, so each needs a bit of its own.
constexpr int         C_MOVE = 1, C_REPEAT = 2, C_END = 4, C_LOOP = 8;

classresource_s resources;

bool Stationary(const edict_s *self) { return self->spawnflags & PSF_STATIONARY; }
bool Fleeing(const edict_s *self) { return self->monsterinfo.aiflags & (AIF_FLEEING | AIF_COWARD); }
void Crazy(edict_s *self) { SetAnim(self, irand(0, 1) ? ANIM_CRAZY_B : ANIM_CRAZY_A); }
void CurseOrPoint(edict_s *self) { SetAnim(self, irand(0, 1) ? ANIM_POINT : ANIM_CURSING); }

// ---------------------------------------------------------------------------
// Sounds and small deeds of frames

void plagueElfgrowl(edict_s *self)
{
    // Passes on rolls 0 to 2 of 0 to 10, so 3 calls in 11 go on to the second roll.
    if (irand(0, 10) > 2)
        return;
    // The second roll has 13 results: 0 to 2 stay silent, 3 to 5 pant, 6 to 8 play the first moan
    // and 9 to 12 the second.
    const int r = irand(0, 12);
    if (r >= 3)
        PlaySlot(self, r <= 5 ? SND_PANT : r <= 8 ? SND_MOAN1 : SND_MOAN2, CHAN_VOICE, ATTN_IDLE);
}

void plagueElfattack(edict_s *self)
{
    // Rolls 0 to 4 of 0 to 10 cry out, so 5 attacks in 11 are voiced. The slot is drawn from a
    // range, which needs the attack slots to be neighbours in the sound table.
    if (irand(0, 10) <= 4)
        PlaySlot(self, irand(SND_ATTACK1, SND_ATTACK2), CHAN_VOICE, ATTN_IDLE);
}

void plagueElfdeathsqueal(edict_s *self) { PlaySlot(self, irand(SND_DIE1, SND_DIE3)); }

void plagueElfpainsqueal(edict_s *self)
{
    // An elf that flees or has turned coward pleads through dying_elf_sounds instead of using the
    // pain slots.
    if (Fleeing(self))
        dying_elf_sounds(self, 0);
    else
        PlaySlot(self, irand(SND_PAIN1, SND_PAIN3));
}

// Called from the fifth frame of the forward jump. It launches the body with the velocity stored
// beforehand in jump_velocity and keeps the unit direction of that leap in move_dir; whoever
// starts a jump must have filled jump_velocity first.
void plagueElfApplyJump(edict_s *self)
{
    self->monsterinfo.jump_time = level.time + 0.5f;
    VectorCopy(self->monsterinfo.jump_velocity, self->velocity);
    VectorCopy(self->monsterinfo.jump_velocity, self->move_dir);
    VectorNormalize(self->move_dir);
}

void pelf_land(edict_s *self)
{
    gi.sound(self, CHAN_BODY, gi.soundindex("misc/land.wav"), 1, ATTN_NORM, 0);
    gi.CreateEffect(self, FX_DUST_PUFF_ON_GROUND, FXF_AT_OWNER, nullptr, "");
}

void pelf_go_inair(edict_s *self) { SetAnim(self, ANIM_INAIR); }
void pelf_go_kdeath_loop(edict_s *self) { SetAnim(self, ANIM_KDEATH_LOOP); }

// Sets the run directly instead of posting an order. The cursing and pointing moves end here
// because the run receiver ignores orders while either of them is still the current move.
void plagueElf_go_run(edict_s *self) { SetAnim(self, Stationary(self) ? ANIM_DELAY : ANIM_RUN1); }

void pelf_check_too_close(edict_s *self)
{
    // The nearer the enemy, the likelier the panic: the distance is held against a random number
    // up to 100. At 25 units about three checks in four succeed, and beyond 100 none do.
    if (self->enemy && M_DistanceToTarget(self, self->enemy) < flrand(0, 100))
        Crazy(self);
}

// The knocked-back body flies until it meets the ground, then lands.
void pelf_land_check(edict_s *self)
{
    // Model frame 151 is the third frame of the landing move, and the plain first death stops
    // blocking on the same model frame.
    if (self->entstate.frame == 151)
        MG_NoBlocking(self);
    // Turns the body a step towards ideal_yaw, which plagueElf_death set, on each frame that runs
    // this check.
    M_ChangeYaw(self);
    vec3_t below;
    VectorCopy(self->entstate.origin, below);
    // Looks 48 units below the origin with the body's own box, so the landing begins shortly
    // before the body touches the ground.
    below[2] -= 48;
    trace_s tr;
    gi.trace(self->entstate.origin, self->box_min, self->box_max, below, self, MASK_MONSTERSOLID, &tr);
    // Only the loop may go over to the landing. The opening frames and the landing frames run this
    // check too, and without the test on anim_id the landing would restart itself on each of its
    // frames.
    if ((tr.fraction < 1 || tr.startsolid) && self->anim_id == ANIM_KDEATH_LOOP) {
        self->elasticity = 1.25f;
        self->friction = 0.5f;
        SetAnim(self, ANIM_KDEATH_END);
    }
}

// A frame holds a single think, so the first frame of the flight uses this one to do both jobs:
// cry out and make the landing check that the next frames make directly.
void pelf_kdeath_cry(edict_s *self)
{
    plagueElfdeathsqueal(self);
    pelf_land_check(self);
}

}  // namespace

// ---------------------------------------------------------------------------
// The mood dispatch: the end of most moves and the think of every run frame

static bool Running(const edict_s *self, think_t phase)
{
    return self->monsterinfo.pre_think == phase && self->monsterinfo.pre_think_time > 0;
}

// Chooses what the elf does next from its mood. It first settles the fade, then lets mood_think
// run, and only then reads the mood. Some moods set a move at once; others post an order, so that
// the receiver can still check the target, the stationary flag or the current move.
void plagueElf_pause(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    const byte     alpha = self->entstate.color[3];
    if (mi.ai_mood != MOOD_FLEE) {
        // Outside the flee mood a fade-out is started while the elf is more opaque than the floor,
        // which is 50 on skill 0 and 0 on the others. At alpha 50 on skill 0 nothing more is
        // started; on a higher skill the same elf still fades.
        if (alpha > (skill->value == 0 ? 50 : 0) && !Running(self, pelf_phase_out))
            pelf_init_phase_out(self);
    } else if (alpha < 255 && !Running(self, pelf_phase_in)) {
        pelf_init_phase_in(self);
    }

    // The frames of the delay move have no action that could turn the elf, so one that stays in
    // place is turned towards its goal here.
    if (Stationary(self) && self->anim_id == ANIM_DELAY && self->enemy) {
        mi.ai_mood_flags &= ~AMF_PATHFINDING;
        MG_FaceGoal(self, true);
    }

    // Runs before the switch so that a mood it changes is acted on in this same call.
    if (mi.mood_think)
        mi.mood_think(self);
    switch (mi.ai_mood) {
    case MOOD_ATTACK:
        Order(self, (mi.ai_mood_flags & AMF_MISSILE) ? GMSG_MISSILE : GMSG_MELEE);
        break;
    case MOOD_NAVIGATE:
        Order(self, GMSG_RUN);
        break;
    case MOOD_STAND:
        Order(self, GMSG_STAND);
        break;
    case MOOD_PURSUE:
        // A pursuer flagged as having no buoy cowers instead of running.
        if (mi.ai_mood_flags & AMF_NO_FLEE_BUOY)
            SetAnim(self, ANIM_SCARED);
        else
            Order(self, GMSG_RUN);
        break;
    case MOOD_DELAY:
        SetAnim(self, ANIM_DELAY);
        break;
    case MOOD_WANDER:
        SetAnim(self, Stationary(self) ? ANIM_DELAY : ANIM_WALK1);
        break;
    case MOOD_JUMP:
        SetAnim(self, Stationary(self) ? ANIM_DELAY : ANIM_FJUMP);
        break;
    case MOOD_FLEE:
        // Cowering is considered when there is no buoy to flee to, or, with no buoy chosen as the
        // goal, on 1 roll in 21. Otherwise the elf runs about wildly.
        if ((mi.ai_mood_flags & AMF_NO_FLEE_BUOY) || (!(mi.ai_mood_flags & AMF_GOTO_BUOY) && irand(0, 20) == 0)) {
            // It cowers only with no enemy or with one at least 100 units away. A nearer enemy
            // drives it into the wild run, with a cry if it was cowering until now.
            if (!self->enemy || M_DistanceToTarget(self, self->enemy) >= 100) {
                SetAnim(self, ANIM_SCARED);
            } else {
                if (self->anim_id == ANIM_SCARED)
                    dying_elf_sounds(self, 0);
                Crazy(self);
            }
        } else {
            Crazy(self);
        }
        break;
    // Backing up has no move of its own: the fallback order is bound to the run receiver.
    case MOOD_BACKUP:
        Order(self, GMSG_FALLBACK);
        break;
    case MOOD_WALK:
        Order(self, GMSG_WALK);
        break;
    default:
        break;
    }
}

namespace {

// ---------------------------------------------------------------------------
// Moves

// Frames of a move over the given model frames, all with one action and
// distance; the frames' own deeds are set afterwards.
template <size_t N> struct Frames {
    // Value-initialised, so frames that a short list of numbers does not reach stay zero, with no
    // functions.
    std::array<animframe_s, N> f{};

    // Takes the model frames in playing order, for moves whose numbers do not simply count up.
    // Numbers beyond N are dropped.
    constexpr Frames(std::initializer_list<int> numbers, frameaction_t action = nullptr, float dist = 0)
    {
        size_t i = 0;
        for (int n : numbers)
            if (i < N)
                f[i++] = {n, nullptr, 0, 0, 0, action, dist, nullptr};
    }
    // Counts up from first: Frames<7>(2) gives model frames 2 to 8.
    constexpr Frames(int first, frameaction_t action = nullptr, float dist = 0)
    {
        for (size_t i = 0; i < N; i++)
            f[i] = {first + static_cast<int>(i), nullptr, 0, 0, 0, action, dist, nullptr};
    }
    // Replaces the think of frame i, counted from 0 within the move and not by model frame. A
    // frame has room for one, so a later call for the same frame wins.
    constexpr Frames &Think(size_t i, think_t t)
    {
        f[i].thinkfunc = t;
        return *this;
    }
    // Sets the distance along with the action, so leaving dist out resets it to 0. For
    // MG_CheckLanded the same slot carries an animation id instead of a distance.
    constexpr Frames &Act(size_t i, frameaction_t a, float dist = 0)
    {
        f[i].actionfunc = a;
        f[i].var4 = dist;
        return *this;
    }
    constexpr Frames &Dists(std::initializer_list<float> d)
    {
        size_t i = 0;
        for (float v : d)
            if (i < N)
                f[i++].var4 = v;
        return *this;
    }
    // Fills the move function and its first number on every frame, which the scene moves use in
    // place of an action and its distance.
    constexpr Frames &Moves(framemove_t m, float a)
    {
        for (animframe_s &x : f) {
            x.movefunc = m;
            x.var1 = a;
        }
        return *this;
    }
};

// Builds a consecutive run and then renumbers it: Every<6>(18, 2) starts as 18 to 23 and becomes
// 18, 20, 22, 24, 26, 28.
template <size_t N> constexpr Frames<N> Every(int first, int step, frameaction_t action, float dist)
{
    Frames<N> r(first, action, dist);
    for (size_t i = 0; i < N; i++)
        r.f[i].framenum = first + static_cast<int>(i) * step;
    return r;
}

// One distance for each of the eight run frames, 106 units for a full cycle. The scene run reads
// the same list and so covers the same ground.
constexpr std::initializer_list<float> RUN_DISTS = {12, 13, 14, 14, 14, 14, 14, 11};
// The running attack is a little slower than the run, 90 units for its eight frames.
constexpr std::initializer_list<float> CHARGE_DISTS = {10, 11, 12, 12, 12, 12, 12, 9};

constexpr auto frames_stand1 = Frames<1>(300, ai_stand).f;
// Both walks show the same model frames; at 6 units a frame this one covers 72 units in a cycle,
// the second 48.
constexpr auto frames_walk1 = Frames<12>(325, ai_walk, 6).Think(0, plagueElfgrowl).f;
constexpr auto frames_walk2 = Frames<12>(325, ai_walk, 4).Think(0, plagueElfgrowl).f;
// Frame 0 growls and the other seven call the mood dispatch, so a running elf can change its mind
// in mid-stride and not only when the cycle ends.
constexpr auto RunFrames()
{
    Frames<8> r(253, ai_run);
    r.Dists(RUN_DISTS).Think(0, plagueElfgrowl);
    for (size_t i = 1; i < 8; i++)
        r.Think(i, plagueElf_pause);
    return r.f;
}
constexpr auto frames_run1 = RunFrames();
constexpr auto frames_runatk1 =
    Frames<8>(245, ai_charge).Dists(CHARGE_DISTS).Think(1, plagueElfattack).Think(2, plagueElf_strike).f;
// The leap is launched on frame 4. Landing is checked only from frame 9 on, so that the ground the
// elf has just left does not end the jump; ANIM_LAND is passed in the distance slot.
constexpr auto FjumpFrames()
{
    Frames<20> r(342);
    r.Think(1, plagueElfgrowl).Think(4, plagueElfApplyJump);
    for (size_t i = 9; i < 20; i++)
        r.Act(i, MG_CheckLanded, ANIM_LAND);
    return r.f;
}
constexpr auto frames_fjump = FjumpFrames();
// Holds the last model frame of the jump, 361, until the landing check changes the move.
constexpr auto frames_inair = Frames<1>(361, MG_CheckLanded, ANIM_LAND).f;
constexpr auto frames_land = Frames<5>(362).Think(0, pelf_land).f;
// The cry comes one frame before the blow, which falls on model frame 5; the second swing keeps
// the same order, with its blow on 13.
constexpr auto frames_melee1 = Frames<7>(2, ai_charge).Think(2, plagueElfattack).Think(3, plagueElf_strike).f;
constexpr auto frames_melee2 = Frames<9>(9, ai_charge).Think(3, plagueElfattack).Think(4, plagueElf_strike).f;
// The body stops blocking on the seventh frame, about halfway through the fall; the three deaths
// below do the same.
constexpr auto frames_death1 = Frames<13>(145).Think(0, plagueElfdeathsqueal).Think(6, MG_NoBlocking).f;
// The model frames are out of numerical order: after 106 come 111 to 118 and then 107 to 110. The
// list is the playing order and must not be sorted.
constexpr auto frames_death2 = Frames<13>({106, 111, 112, 113, 114, 115, 116, 117, 118, 107, 108, 109, 110})
                                   .Think(0, plagueElfdeathsqueal)
                                   .Think(6, MG_NoBlocking)
                                   .f;
constexpr auto frames_death3 = Frames<13>({119, 124, 125, 126, 127, 128, 129, 130, 131, 120, 121, 122, 123})
                                   .Think(0, plagueElfdeathsqueal)
                                   .Think(6, MG_NoBlocking)
                                   .f;
constexpr auto frames_death4 = Frames<13>({132, 137, 138, 139, 140, 141, 142, 143, 144, 133, 134, 135, 136})
                                   .Think(0, plagueElfdeathsqueal)
                                   .Think(6, MG_NoBlocking)
                                   .f;
constexpr auto frames_fist1 = Frames<6>(159).Act(0, ai_stand).f;
constexpr auto frames_lean1 = Frames<25>(174).Act(2, ai_stand).Act(8, ai_stand).Act(17, ai_stand).f;
// Plays model frames 300 to 324 and calls ai_stand on eight of the 25 frames, with a possible
// growl on the first.
constexpr auto ShakeFrames()
{
    Frames<25> r(300);
    for (size_t i : {0, 3, 6, 9, 13, 16, 19, 22})
        r.Act(i, ai_stand);
    r.Think(0, plagueElfgrowl);
    return r.f;
}
constexpr auto frames_shake1 = ShakeFrames();
constexpr auto frames_pain1 = Frames<7>(208).Think(0, plagueElfpainsqueal).f;
// Shows the same model frames as the shake move but asks the mood dispatch on every frame, so a
// waiting elf reacts at once.
constexpr auto DelayFrames()
{
    Frames<25> r(300);
    for (size_t i = 0; i < 25; i++)
        r.Think(i, plagueElf_pause);
    return r.f;
}
constexpr auto frames_delay = DelayFrames();
// Casting reuses the model frames of the first swing and lets the spell go on the frame where the
// swing would strike.
constexpr auto frames_missile = Frames<7>(2, ai_charge).Think(2, plagueElfattack).Think(3, plagueElf_spell).f;
// n is the number of leading frames that get the landing check and must not exceed the nine frames
// built here.
constexpr auto KnockFrames(int first, size_t n)
{
    Frames<9> r(first);
    for (size_t i = 0; i < n; i++)
        r.Think(i, pelf_land_check);
    return r;
}
// The flight splits the 13 model frames of the first death: 145 to 147 here, 148 held as the loop,
// and 149 to 157 after landing. The cry is set last on purpose, since it replaces the landing
// check on frame 0 and makes that check itself.
constexpr auto KdeathGoFrames()
{
    Frames<3> r(145);
    for (size_t i = 0; i < 3; i++)
        r.Think(i, pelf_land_check);
    r.Think(0, pelf_kdeath_cry);
    return r.f;
}
constexpr auto frames_kdeath_go = KdeathGoFrames();
constexpr auto frames_kdeath_loop = Frames<1>(148).Think(0, pelf_land_check).f;
constexpr auto frames_kdeath_end = KnockFrames(149, 9).f;
// Six frames at 16 units each, so this panic run covers 96 units in a cycle.
constexpr auto frames_crazy_a = Every<6>(18, 2, ai_run, 16).f;
constexpr auto frames_crazy_b = Every<6>(30, 2, ai_run, 16).f;
// Takes every fourth model frame, from 42 to 102, and stays in place with a distance of 0.
constexpr auto frames_cursing = Every<16>(42, 4, ai_charge2, 0).f;
constexpr auto frames_point = Frames<23>({215, 216, 217, 219, 220, 221, 223, 224, 225, 227, 228, 229,
                                          231, 232, 233, 235, 236, 237, 239, 240, 241, 243, 244},
                                         ai_charge2)
                                  .f;
// Every fifth frame from the fifth on looks whether the enemy has come too close, seven looks in
// the 39 frames.
constexpr auto ScaredFrames()
{
    Frames<39> r(261);
    for (size_t i : {4, 9, 14, 19, 24, 29, 34})
        r.Think(i, pelf_check_too_close);
    return r.f;
}
constexpr auto frames_scared = ScaredFrames();

// Scene moves step by their first move number, the frame's distance.
constexpr auto frames_c_idle1 = Frames<25>(300).Moves(ai_c_move, 0).f;
constexpr auto frames_c_idle2 = Frames<25>(174).Moves(ai_c_move, 0).f;
constexpr auto frames_c_idle3 = Frames<6>(159).Moves(ai_c_move, 0).f;
constexpr auto frames_c_walk = Frames<12>(325).Moves(ai_c_move, 4).f;
constexpr auto frames_c_walk2 = Frames<12>(325).Moves(ai_c_move, 4).f;
// Puts the distances into var1, where the scene move function takes them, rather than var4. The
// list may hold at most eight, the number of frames built.
constexpr auto SceneDists(int first, std::initializer_list<float> d)
{
    Frames<8> r(first);
    r.Moves(ai_c_move, 0);
    size_t i = 0;
    for (float v : d)
        r.f[i++].var1 = v;
    return r.f;
}
constexpr auto frames_c_run = SceneDists(253, RUN_DISTS);
constexpr auto frames_c_attack1 = SceneDists(245, CHARGE_DISTS);
constexpr auto frames_c_attack2 = Frames<7>(2).Moves(ai_c_move, 0).f;
constexpr auto frames_c_attack3 = Frames<9>(9).Moves(ai_c_move, 0).f;
constexpr auto frames_c_attack4 = Frames<7>(2).Moves(ai_c_move, 0).Think(3, plagueElf_c_spell).f;
// The first three frames of the death fall played backwards, so the elf seems to stagger and
// straighten up.
constexpr auto frames_c_pain1 = Frames<3>({147, 146, 145}).Moves(ai_c_move, 0).f;
constexpr auto frames_c_death1 = Frames<13>(145).Moves(ai_c_move, 0).f;
constexpr auto frames_c_death2 =
    Frames<13>({106, 111, 112, 113, 114, 115, 116, 117, 118, 107, 108, 109, 110}).Moves(ai_c_move, 0).f;
constexpr auto frames_c_death3 =
    Frames<13>({119, 124, 125, 126, 127, 128, 129, 130, 131, 120, 121, 122, 123}).Moves(ai_c_move, 0).f;
constexpr auto frames_c_death4 =
    Frames<13>({132, 137, 138, 139, 140, 141, 142, 143, 144, 133, 134, 135, 136}).Moves(ai_c_move, 0).f;

// Keeps a pointer to the frames, not a copy, so the array passed in must outlive the move. The
// frame tables above are at namespace scope for that reason; a temporary would leave the pointer
// dangling.
template <size_t N> constexpr animmove_s Move(const std::array<animframe_s, N> &frames, think_t end)
{
    return {static_cast<int>(N), frames.data(), end};
}

const animmove_s plagueElf_move_stand1 = Move(frames_stand1, plagueElf_pause);
const animmove_s plagueElf_move_walk1 = Move(frames_walk1, plagueElf_pause);
const animmove_s plagueElf_move_walk2 = Move(frames_walk2, plagueElf_pause);
const animmove_s plagueElf_move_run1 = Move(frames_run1, plagueElf_pause);
const animmove_s plagueElf_move_runatk1 = Move(frames_runatk1, plagueElf_pause);
const animmove_s plagueElf_move_fjump = Move(frames_fjump, pelf_go_inair);
// With no end function, this one-frame move repeats until its landing check sets another; the loop
// of the death flight works the same way.
const animmove_s plagueElf_move_inair = Move(frames_inair, nullptr);
const animmove_s plagueElf_move_land = Move(frames_land, plagueElf_pause);
const animmove_s plagueElf_move_melee1 = Move(frames_melee1, plagueElf_pause);
const animmove_s plagueElf_move_melee2 = Move(frames_melee2, plagueElf_pause);
const animmove_s plagueElf_move_death1 = Move(frames_death1, M_EndDeath);
const animmove_s plagueElf_move_death2 = Move(frames_death2, M_EndDeath);
const animmove_s plagueElf_move_death3 = Move(frames_death3, M_EndDeath);
const animmove_s plagueElf_move_death4 = Move(frames_death4, M_EndDeath);
const animmove_s plagueElf_fist1 = Move(frames_fist1, plagueElf_pause);
const animmove_s plagueElf_lean1 = Move(frames_lean1, plagueElf_pause);
const animmove_s plagueElf_shake1 = Move(frames_shake1, plagueElf_pause);
const animmove_s plagueElf_move_pain1 = Move(frames_pain1, plagueElf_pause);
const animmove_s plagueElf_delay = Move(frames_delay, plagueElf_pause);
const animmove_s plagueElf_move_missile = Move(frames_missile, plagueElf_pause);
// The start of the flight goes on into its loop, which lasts until the body lands.
const animmove_s plagueElf_move_kdeath_go = Move(frames_kdeath_go, pelf_go_kdeath_loop);
const animmove_s plagueElf_move_kdeath_loop = Move(frames_kdeath_loop, nullptr);
const animmove_s plagueElf_move_kdeath_end = Move(frames_kdeath_end, M_EndDeath);
const animmove_s plagueElf_crazy_A = Move(frames_crazy_a, plagueElf_pause);
const animmove_s plagueElf_crazy_B = Move(frames_crazy_b, plagueElf_pause);
// Cursing and pointing end in plagueElf_go_run, not in the mood dispatch. An order to run or walk
// posted from there would be refused while the move is still current, and the elf could curse
// without end.
const animmove_s plagueElf_cursing = Move(frames_cursing, plagueElf_go_run);
const animmove_s plagueElf_point = Move(frames_point, plagueElf_go_run);
const animmove_s plagueElf_scared = Move(frames_scared, plagueElf_pause);
const animmove_s plagueElf_move_c_idle1 = Move(frames_c_idle1, ai_c_cycleend);
const animmove_s plagueElf_move_c_idle2 = Move(frames_c_idle2, ai_c_cycleend);
const animmove_s plagueElf_move_c_idle3 = Move(frames_c_idle3, ai_c_cycleend);
const animmove_s plagueElf_move_c_walk = Move(frames_c_walk, ai_c_cycleend);
const animmove_s plagueElf_move_c_walk2 = Move(frames_c_walk2, ai_c_cycleend);
const animmove_s plagueElf_move_c_run = Move(frames_c_run, ai_c_cycleend);
const animmove_s plagueElf_move_c_attack1 = Move(frames_c_attack1, ai_c_cycleend);
const animmove_s plagueElf_move_c_attack2 = Move(frames_c_attack2, ai_c_cycleend);
const animmove_s plagueElf_move_c_attack3 = Move(frames_c_attack3, ai_c_cycleend);
const animmove_s plagueElf_move_c_attack4 = Move(frames_c_attack4, ai_c_cycleend);
const animmove_s plagueElf_move_c_pain1 = Move(frames_c_pain1, ai_c_cycleend);
const animmove_s plagueElf_move_c_death1 = Move(frames_c_death1, ai_c_cycleend);
const animmove_s plagueElf_move_c_death2 = Move(frames_c_death2, ai_c_cycleend);
const animmove_s plagueElf_move_c_death3 = Move(frames_c_death3, ai_c_cycleend);
const animmove_s plagueElf_move_c_death4 = Move(frames_c_death4, ai_c_cycleend);

// The order has to match the ANIM_ ids, because receivers choose moves by id alone. A new move
// needs its id, its place here and its entry in move_names.
const animmove_s *const animations[NUM_ANIMS] = {
    &plagueElf_move_stand1,    &plagueElf_move_walk1,       &plagueElf_move_walk2,      &plagueElf_move_run1,
    &plagueElf_move_runatk1,   &plagueElf_move_fjump,       &plagueElf_move_inair,      &plagueElf_move_land,
    &plagueElf_move_melee1,    &plagueElf_move_melee2,      &plagueElf_move_death1,     &plagueElf_move_death2,
    &plagueElf_move_death3,    &plagueElf_move_death4,      &plagueElf_fist1,           &plagueElf_lean1,
    &plagueElf_shake1,         &plagueElf_move_pain1,       &plagueElf_delay,           &plagueElf_move_missile,
    &plagueElf_move_kdeath_go, &plagueElf_move_kdeath_loop, &plagueElf_move_kdeath_end, &plagueElf_crazy_A,
    &plagueElf_crazy_B,        &plagueElf_cursing,          &plagueElf_point,           &plagueElf_scared,
    &plagueElf_move_c_idle1,   &plagueElf_move_c_idle2,     &plagueElf_move_c_idle3,    &plagueElf_move_c_walk,
    &plagueElf_move_c_walk2,   &plagueElf_move_c_run,       &plagueElf_move_c_attack1,  &plagueElf_move_c_attack2,
    &plagueElf_move_c_attack3, &plagueElf_move_c_attack4,   &plagueElf_move_c_pain1,    &plagueElf_move_c_death1,
    &plagueElf_move_c_death2,  &plagueElf_move_c_death3,    &plagueElf_move_c_death4,   &plagueElf_move_run1,
};

// The last id plays the first run once more; one move, one name.
const MoveName move_names[] = {
    {"plagueElf_move_stand1", &plagueElf_move_stand1},
    {"plagueElf_move_walk1", &plagueElf_move_walk1},
    {"plagueElf_move_walk2", &plagueElf_move_walk2},
    {"plagueElf_move_run1", &plagueElf_move_run1},
    {"plagueElf_move_runatk1", &plagueElf_move_runatk1},
    {"plagueElf_move_fjump", &plagueElf_move_fjump},
    {"plagueElf_move_inair", &plagueElf_move_inair},
    {"plagueElf_move_land", &plagueElf_move_land},
    {"plagueElf_move_melee1", &plagueElf_move_melee1},
    {"plagueElf_move_melee2", &plagueElf_move_melee2},
    {"plagueElf_move_death1", &plagueElf_move_death1},
    {"plagueElf_move_death2", &plagueElf_move_death2},
    {"plagueElf_move_death3", &plagueElf_move_death3},
    {"plagueElf_move_death4", &plagueElf_move_death4},
    {"plagueElf_fist1", &plagueElf_fist1},
    {"plagueElf_lean1", &plagueElf_lean1},
    {"plagueElf_shake1", &plagueElf_shake1},
    {"plagueElf_move_pain1", &plagueElf_move_pain1},
    {"plagueElf_delay", &plagueElf_delay},
    {"plagueElf_move_missile", &plagueElf_move_missile},
    {"plagueElf_move_kdeath_go", &plagueElf_move_kdeath_go},
    {"plagueElf_move_kdeath_loop", &plagueElf_move_kdeath_loop},
    {"plagueElf_move_kdeath_end", &plagueElf_move_kdeath_end},
    {"plagueElf_crazy_A", &plagueElf_crazy_A},
    {"plagueElf_crazy_B", &plagueElf_crazy_B},
    {"plagueElf_cursing", &plagueElf_cursing},
    {"plagueElf_point", &plagueElf_point},
    {"plagueElf_scared", &plagueElf_scared},
    {"plagueElf_move_c_idle1", &plagueElf_move_c_idle1},
    {"plagueElf_move_c_idle2", &plagueElf_move_c_idle2},
    {"plagueElf_move_c_idle3", &plagueElf_move_c_idle3},
    {"plagueElf_move_c_walk", &plagueElf_move_c_walk},
    {"plagueElf_move_c_walk2", &plagueElf_move_c_walk2},
    {"plagueElf_move_c_run", &plagueElf_move_c_run},
    {"plagueElf_move_c_attack1", &plagueElf_move_c_attack1},
    {"plagueElf_move_c_attack2", &plagueElf_move_c_attack2},
    {"plagueElf_move_c_attack3", &plagueElf_move_c_attack3},
    {"plagueElf_move_c_attack4", &plagueElf_move_c_attack4},
    {"plagueElf_move_c_pain1", &plagueElf_move_c_pain1},
    {"plagueElf_move_c_death1", &plagueElf_move_c_death1},
    {"plagueElf_move_c_death2", &plagueElf_move_c_death2},
    {"plagueElf_move_c_death3", &plagueElf_move_c_death3},
    {"plagueElf_move_c_death4", &plagueElf_move_c_death4},
};
M_MOVES(move_names);

// ---------------------------------------------------------------------------
// Message receivers

bool CursingOrPointing(const edict_s *self) { return self->anim_id == ANIM_CURSING || self->anim_id == ANIM_POINT; }

void plagueElf_stand(edict_s *self, qmessage_s *)
{
    // Standing plays the shake move, unless the mood is to wait, when the delay move keeps asking
    // the mood on every frame.
    SetAnim(self, self->monsterinfo.ai_mood == MOOD_DELAY ? ANIM_DELAY : ANIM_SHAKE1);
}

// Leaves a curse or a pointing gesture to finish; otherwise a moving elf takes either walk with
// equal chance.
void plagueElf_walk(edict_s *self, qmessage_s *)
{
    if (CursingOrPointing(self))
        return;
    SetAnim(self, Stationary(self) ? ANIM_DELAY : irand(0, 1) ? ANIM_WALK2 : ANIM_WALK1);
}

void plagueElf_run(edict_s *self, qmessage_s *)
{
    if (CursingOrPointing(self))
        return;
    // Without a valid target the run becomes an order to stand.
    if (!M_ValidTarget(self, self->enemy)) {
        Order(self, GMSG_STAND);
        return;
    }
    SetAnim(self, Stationary(self) ? ANIM_DELAY : ANIM_RUN1);
}

void pelf_jump(edict_s *self, qmessage_s *) { SetAnim(self, Stationary(self) ? ANIM_DELAY : ANIM_FJUMP); }

void plagueElf_melee(edict_s *self, qmessage_s *)
{
    if (!M_ValidTarget(self, self->enemy)) {
        Order(self, GMSG_STAND);
        return;
    }
    // An elf that stays in place or may not strike turns the order to strike into a cast.
    if (Stationary(self) || (self->monsterinfo.aiflags & AIF_NOMELEE)) {
        SetAnim(self, ANIM_MISSILE);
        return;
    }
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorScale(forward, 2, forward);
    // If the prediction holds, the elf swings where it stands, with the first swing on 5 rolls in
    // 11 and the second on 6. If not, it takes the running attack, whose frames carry it forward.
    if (M_PredictTargetEvasion(self, self->enemy, forward, self->enemy->velocity, self->monsterinfo.melee_range, 5))
        SetAnim(self, irand(0, 10) <= 4 ? ANIM_MELEE1 : ANIM_MELEE2);
    else
        SetAnim(self, ANIM_RUNATK1);
}

void plagueElf_missile(edict_s *self, qmessage_s *)
{
    // Starts the fade-in before the cast, so that a faded elf shows itself as it attacks.
    pelf_init_phase_in(self);
    SetAnim(self, ANIM_MISSILE);
}

void plagueElf_pain(edict_s *self, qmessage_s *msg)
{
    edict_s *target = nullptr, *attacker = nullptr;
    int      force = 0, damage = 0, location = 0;
    ParseMsgParms(msg, "eeiii", &target, &attacker, &force, &damage, &location);
    // Comes before the roll below, so even a hit the elf shrugs off makes it fade back in.
    pelf_init_phase_in(self);
    monsterinfo_s &mi = self->monsterinfo;
    // A hit is shrugged off when its damage is below a random share of the current health. With 50
    // health, 10 damage gets through about one time in five. A forced pain, or an elf already
    // fleeing, skips the roll.
    if (!Fleeing(self) && !force && static_cast<float>(damage) < flrand(0, static_cast<float>(self->health)))
        return;
    // An elf in pain while burning turns coward, even when the pain move itself is held back by
    // the timer below.
    if (level.time < self->burn_time)
        mi.aiflags |= AIF_COWARD;
    // At most one pain move a second, so quick hits cannot hold the elf in it.
    if (level.time >= self->pain_time) {
        self->pain_time = level.time + 1;
        SetAnim(self, ANIM_PAIN1);
    }
}

void plagueElf_death(edict_s *self, qmessage_s *msg)
{
    edict_s *inflictor = nullptr, *attacker = nullptr, *unused = nullptr;
    int      flag = 0;
    ParseMsgParms(msg, "eeei", &inflictor, &attacker, &unused, &flag);
    pelf_init_phase_in(self);
    // A held elf only plays one of the first two deaths. It returns before the handler is swapped
    // and before dead_state is set, and its weapon is not dropped.
    if (self->monsterinfo.aiflags & AIF_HELD) {
        SetAnim(self, irand(0, 10) <= 4 ? ANIM_DIE2 : ANIM_DIE1);
        return;
    }
    self->msgHandler = DeadMsgHandler;
    // A second death message stops here, so the weapon is dropped and the death move chosen only
    // once.
    if (self->dead_state == 2)
        return;
    self->dead_state = 2;
    plagueElf_dropweapon(self);

    // The deepest limit is tested first because it also meets the next one: -80 and below bursts,
    // -79 to -11 is knocked back, and -10 upwards falls on the spot.
    if (self->health <= -80) {
        // Bursting cuts the body up first and finishes on a later think.
        PlaySlot(self, SND_GIB, CHAN_BODY);
        self->think = BecomeDebris;
        BecomeDebris(self);
        return;
    }
    if (self->health < -10) {
        // Knocked back: the body flies away from its killer, facing it.
        self->server_flags |= SVF_DEADMONSTER;
        SetAnim(self, ANIM_KDEATH_GO);
        vec3_t dir = {0, 0, 0};
        // Without an inflictor the direction stays zero and the body only hops upwards.
        if (inflictor)
            VectorCopy(inflictor->velocity, dir);
        VectorNormalize(dir);
        vec3_t back;
        VectorScale(dir, -1, back);
        // A hit moving along +x gives a sideways velocity of 250 along +x and an ideal yaw of 180
        // degrees. The landing check then turns the body there by up to yaw_speed at a time.
        self->ideal_yaw = vectoyaw(back);
        self->yaw_speed = 48;
        VectorScale(dir, 250, self->velocity);
        self->velocity[2] = static_cast<float>(irand(150, 200));
        return;
    }
    static constexpr int by_count[] = {ANIM_DIE1, ANIM_DIE1, ANIM_DIE2, ANIM_DIE3, ANIM_DIE4};
    // A positive count picks the death: 1 to 3 take the first to third, and 4 or more the fourth.
    // Entry 0 only makes the index line up. With no count the draw needs the four death ids to be
    // consecutive.
    if (self->count > 0)
        SetAnim(self, by_count[std::min(self->count, 4)]);
    else
        SetAnim(self, ANIM_DIE1 + irand(0, 3));
}

void plagueElf_dead_pain(edict_s *self, qmessage_s *msg)
{
    // A message with an empty format carries no parameters to parse, so it is passed over.
    if (msg && msg->format[0] && !(self->server_flags & 0x1000))
        MG_parse_dismember_msg(self, msg);
}

// Writes the mood from the message straight into ai_mood and acts on it at once, without waiting
// for the current move to end.
void pelf_check_mood(edict_s *self, qmessage_s *msg)
{
    ParseMsgParms(msg, "i", &self->monsterinfo.ai_mood);
    plagueElf_pause(self);
}

// Ties a message id to the move it plays and the C_ bits that go into c_flags. The id also serves
// as an index into the class's receivers, so it must not clash with another message.
struct sceneanim_s {
    int msg, anim, flags;
};
constexpr sceneanim_s SceneAnims[] = {
    {64, ANIM_C_ATTACK1, C_MOVE},   {65, ANIM_C_ATTACK2, C_REPEAT},
    {66, ANIM_C_ATTACK3, C_REPEAT}, {68, ANIM_C_DEATH1, C_END},
    {69, ANIM_C_DEATH2, C_END},     {70, ANIM_C_DEATH3, C_END},
    {71, ANIM_C_DEATH4, C_END},     {SCENE_IDLE, ANIM_C_IDLE1, C_REPEAT | C_LOOP},
    {74, ANIM_C_IDLE2, C_REPEAT},   {75, ANIM_C_IDLE3, C_REPEAT},
    {80, ANIM_C_PAIN1, C_REPEAT},   {89, ANIM_C_RUN, C_MOVE},
    {SCENE_LEAVE, ANIM_RUN1, 0},    {100, ANIM_C_WALK, C_MOVE},
    {101, ANIM_C_WALK2, C_MOVE},    {106, ANIM_C_ATTACK4, C_REPEAT},
};

// One receiver serves every id in SceneAnims and finds its row by the message id. The lines after
// the loop are reached only by an id that is not in the table, and leave the elf idle.
void plagueElf_c_anims(edict_s *self, qmessage_s *msg)
{
    ai_c_readmessage(self, msg);
    monsterinfo_s &mi = self->monsterinfo;
    mi.c_flags = 0;
    for (const sceneanim_s &s : SceneAnims) {
        if (s.msg != msg->id)
            continue;
        mi.c_flags = s.flags;
        // Leaving a scene hands the elf back to its normal mind: the scene's target becomes the
        // enemy and scene mode ends before FoundTarget runs. The run is set afterwards, so it
        // replaces any move chosen there.
        if (s.msg == SCENE_LEAVE) {
            self->enemy = mi.c_target;
            mi.c_mode = 0;
            FoundTarget(self, true);
        }
        SetAnim(self, s.anim);
        return;
    }
    gi.cprintf(nullptr, 2, "plagueElf_c_anims: invalid MSG_C\n");
    mi.c_flags = C_MOVE;
    SetAnim(self, ANIM_C_IDLE1);
}

void plagueElf_c_gib(edict_s *self, qmessage_s *)
{
    PlaySlot(self, SND_GIB, CHAN_BODY);
    // Unlike the burst in plagueElf_death, this leaves the whole break-up to the next frame's
    // think.
    self->think = BecomeDebris;
    self->think_time = level.time + FRAMETIME;
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared helpers

void PlaySlot(edict_s *self, int slot, int channel, float attenuation)
{
    // Index 0 marks a slot with no sound, so callers may draw slots freely without knowing which
    // ones are empty.
    if (slot < 0 || slot >= NUM_SOUNDS || !sounds[slot])
        return;
    gi.sound(self, channel, sounds[slot], 1, attenuation, 0);
}

bool NodeHidden(const edict_s *self, int node) { return self->entstate.mesh_nodes[node].flags & MESH_NODE_HIDDEN; }
void HideNode(edict_s *self, int node) { self->entstate.mesh_nodes[node].flags |= MESH_NODE_HIDDEN; }
// An entity without a class name matches nothing.
bool IsClass(const edict_s *self, const char *classname)
{
    return self->classname && !strcmp(self->classname, classname);
}
void Order(edict_s *self, int msg) { QPostMessage(self, msg, PRI_DIRECTIVE, nullptr); }

// Callbacks a saved game may name.
G_CALLBACKS(m_plagueelf, G_CALLBACK(plagueElf_pause), G_CALLBACK(plagueElfgrowl), G_CALLBACK(plagueElfattack),
            G_CALLBACK(plagueElfdeathsqueal), G_CALLBACK(plagueElfpainsqueal), G_CALLBACK(plagueElfApplyJump),
            G_CALLBACK(pelf_land), G_CALLBACK(pelf_go_inair), G_CALLBACK(pelf_go_kdeath_loop),
            G_CALLBACK(plagueElf_go_run), G_CALLBACK(pelf_check_too_close), G_CALLBACK(pelf_land_check),
            G_CALLBACK(pelf_kdeath_cry));

}  // namespace plagueelf

using namespace plagueelf;

// Fills the shared class data: receivers first, then moves, model and sounds. The resources keep
// pointers to the move and sound tables, which therefore have to stay at namespace scope.
void PlagueElfStaticsInit()
{
    msghandler_t *r = classStatics[CID_PLAGUEELF].msgReceivers;
    r[GMSG_STAND] = plagueElf_stand;
    r[GMSG_WALK] = plagueElf_walk;
    r[GMSG_RUN] = plagueElf_run;
    r[GMSG_JUMP] = pelf_jump;
    r[GMSG_MELEE] = plagueElf_melee;
    r[GMSG_MISSILE] = plagueElf_missile;
    r[GMSG_PAIN] = plagueElf_pain;
    r[GMSG_DEATH] = plagueElf_death;
    // Falling back is answered by the run receiver, with the same checks on target and current
    // move.
    r[GMSG_FALLBACK] = plagueElf_run;
    r[GMSG_SIGHT] = pelf_SightSound;
    r[GMSG_VOICE_RESPONSE] = pelf_EchoResponse;
    r[GMSG_ECHO] = pelf_EchoSound;
    r[GMSG_CHECK_MOOD] = pelf_check_mood;
    r[GMSG_DISMEMBER] = MG_parse_dismember_msg;
    r[GMSG_DEATH_PAIN] = plagueElf_dead_pain;
    // The ids come from SceneAnims itself, so a row added there is registered without a change
    // here.
    for (const sceneanim_s &s : SceneAnims)
        r[s.msg] = plagueElf_c_anims;
    r[SCENE_GIB] = plagueElf_c_gib;

    resources.numAnims = NUM_ANIMS;
    resources.animations = animations;
    resources.modelindex = gi.modelindex(MODEL);
    // Nameless slots get 0, which PlaySlot takes as silence.
    for (int i = 0; i < NUM_SOUNDS; i++)
        sounds[i] = SoundNames[i] ? gi.soundindex(SoundNames[i]) : 0;
    resources.numSounds = NUM_SOUNDS;
    resources.sounds = sounds;
    classStatics[CID_PLAGUEELF].resInfo = &resources;
}

void SP_monster_plagueElf(edict_s *self)
{
    // Moves the elf's own wander bit over to the common one, which is the bit tested further down
    // when the first order is chosen.
    if (self->spawnflags & PSF_WANDER) {
        self->spawnflags &= ~PSF_WANDER;
        self->spawnflags |= MSF_WANDER;
    }
    self->class_id = CID_PLAGUEELF;
    // Read before walkmonster_start, so a skin set by the map is kept whatever that call does to
    // the field.
    const unsigned map_skin = self->entstate.skinnum;
    if (!walkmonster_start(self))
        return;

    monsterinfo_s &mi = self->monsterinfo;
    self->msgHandler = DefaultMsgHandler;
    mi.dismember = plagueElf_dismember;
    // A map may set its own health; 0 means the default of 50. Either value then goes through
    // MonsterHealth, and the result is also the maximum.
    if (!self->health)
        self->health = 50;
    self->health = MonsterHealth(self->health);
    self->health_max = self->health;
    self->yaw_speed = 20;
    self->mass = 150;
    self->movetype = PHYSICSTYPE_STEP;
    self->solid = SOLID_BBOX;
    if (irand(0, 1))
        mi.ai_mood_flags |= AMF_PREDICT;
    self->entstate.origin[2] += 32;
    VectorCopy(STDMinsForClass[CID_PLAGUEELF], self->box_min);
    VectorCopy(STDMaxsForClass[CID_PLAGUEELF], self->box_max);
    // Eighty per cent of the box top, cut to a whole number: a top of 48 would give 38.
    self->eye_height = static_cast<int>(self->box_max[2] * 0.8f);
    self->entstate.modelindex = static_cast<byte>(resources.modelindex);
    // With no skin from the map the elf gets 0 or 2 with equal chance. A map that asks for skin 0
    // cannot be told apart from one that asks for none.
    self->entstate.skinnum = map_skin ? map_skin : static_cast<unsigned>(irand(0, 1) * 2);
    if (!self->entstate.scale) {
        self->entstate.scale = 1;
        mi.base_scale = 1;
    }
    self->materialtype = MAT_FLESH;
    mi.rival_classname = const_cast<char *>("monster_box");

    // Wandering wins if both bits are set, so such an elf does not enter scene mode.
    if (self->spawnflags & MSF_WANDER) {
        Order(self, GMSG_WALK);
    } else if (self->spawnflags & PSF_SCENE) {
        self->server_flags |= SVF_IN_SCENE;
        mi.c_mode = 1;
        QPostMessage(self, SCENE_IDLE, PRI_DIRECTIVE, "iiige", 0, 0, 0, nullptr, nullptr);
    } else {
        Order(self, GMSG_STAND);
    }

    // Casters and elves that stay in place carry no tool: the handle and all heads are hidden, and
    // AIF_NOMELEE makes the melee receiver cast. Missile range and bypass chance get defaults only
    // where they are still 0.
    if (self->spawnflags & (PSF_CASTER | PSF_STATIONARY)) {
        mi.melee_range = 0;
        if (!mi.missile_range)
            mi.missile_range = 512;
        mi.min_missile_range = 0;
        if (!mi.bypass_missile_chance)
            mi.bypass_missile_chance = 60;
        // Relies on the node numbers from the handle to the third head being consecutive.
        for (int n = NODE_HANDLE; n <= NODE_HEAD3; n++)
            HideNode(self, n);
        mi.aiflags |= AIF_NOMELEE;
    } else {
        // One of the three heads stays on the handle.
        static constexpr int kept_for_roll[] = {NODE_HEAD3, NODE_HEAD1, NODE_HEAD2, NODE_HEAD2};
        const int            kept = kept_for_roll[irand(0, 3)];
        for (int n = NODE_HEAD1; n <= NODE_HEAD3; n++)
            if (n != kept)
                HideNode(self, n);
        mi.aiflags |= AIF_NOMISSILE;
    }

    mi.misc_index = -1;
    MG_InitMoods(self);
    self->server_flags |= 0x2000;
    // Done last, so these values replace those set in either branch above, including a bypass
    // chance already given.
    if (IsClass(self, INVISIBLE_GUARD_CLASS)) {
        mi.melee_range = -64;
        mi.min_missile_range = 30;
        mi.bypass_missile_chance = 80;
    }
}

G_CALLBACKS(m_plagueelf_spawn, G_CALLBACK(SP_monster_plagueElf));
