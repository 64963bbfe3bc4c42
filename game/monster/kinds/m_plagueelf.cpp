// The plague elf: the city's foot soldier, who walks or runs up to the
// player and strikes with the work tool in its right hand or, holding none,
// casts green spell balls. Its moves (constant data), spawn, mood dispatch,
// pain, death and scene animations; the fighting, the voices and the palace
// guards have files of their own.
#include "m_plagueelf.h"
#include "m_plagueelf_local.h"
#include "game/monster/m_character.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"

#include <cmath>
#include <cstring>

namespace plagueelf {

// Set by PlagueElfStaticsInit, which has to run before an elf spawns or PlaySlot is called, as
// both read through it unchecked.
classresource_s *resources;  // this level's, from plagueElf_files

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

bool Stationary(const edict_s *self) { return self->spawnflags & PSF_STATIONARY; }
// Either flag is enough. While this holds, plagueElfpainsqueal uses dying_elf_sounds and
// plagueElf_pain never shrugs a blow off.
bool Fleeing(const edict_s *self) { return self->monsterinfo.aiflags & (AIF_FLEEING | AIF_COWARD); }
void Crazy(edict_s *self) { SetAnim(self, irand(0, 1) ? ANIM_CRAZY_B : ANIM_CRAZY_A); }

// ---------------------------------------------------------------------------
// Sounds and small deeds of frames

void plagueElfgrowl(edict_s *self)
{
    // Two rolls keep the growl rare. The first lets 3 calls in 11 through; of the 13 values of the
    // second, 0 to 2 stay silent, 3 to 5 pant, 6 to 8 give the first moan and 9 to 12 the other.
    // About one call in five is heard.
    if (irand(0, 10) > 2)
        return;
    const int r = irand(0, 12);
    if (r >= 3)
        PlaySlot(self, r <= 5 ? SND_PANT : r <= 8 ? SND_MOAN1 : SND_MOAN2, CHAN_VOICE, ATTN_IDLE);
}

void plagueElfattack(edict_s *self)
{
    // Passes on 0 to 4 of the 11 values, so a little under half of the blows come with a cry. The
    // two attack slots must be neighbours for the roll between them.
    if (irand(0, 10) <= 4)
        PlaySlot(self, irand(SND_ATTACK1, SND_ATTACK2), CHAN_VOICE, ATTN_IDLE);
}

void plagueElfdeathsqueal(edict_s *self) { PlaySlot(self, irand(SND_DIE1, SND_DIE3)); }

void plagueElfpainsqueal(edict_s *self)
{
    if (Fleeing(self))
        dying_elf_sounds(self, 0);
    else
        PlaySlot(self, irand(SND_PAIN1, SND_PAIN3));
}

// Leaves the ground with the velocity stored beforehand in jump_velocity. The jump move calls it
// on its fifth frame, so the frames before it are the crouch. move_dir keeps only the direction,
// at unit length.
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

// Ends the cursing and pointing moves. It sets the animation directly, since a run order would be
// turned away by plagueElf_run while one of those moves is still the current one.
void plagueElf_go_run(edict_s *self) { SetAnim(self, Stationary(self) ? ANIM_DELAY : ANIM_RUN1); }

void pelf_check_too_close(edict_s *self)
{
    // The nearer the enemy, the likelier it bolts: at a distance of 25 about three checks in four
    // pass, at 100 or more none do. The cowering move makes this check seven times in its 39
    // frames.
    if (self->enemy && M_DistanceToTarget(self, self->enemy) < flrand(0, 100))
        Crazy(self);
}

// The knocked-back body flies until it meets the ground, then lands. Only
// its own three moves call this, so the one it can land from is the loop.
void pelf_land_check(edict_s *self)
{
    // Frame 151 belongs to the landing move, two frames after its start, and is the same frame on
    // which the first standing death stops blocking.
    if (self->entstate.frame == 151)
        MG_NoBlocking(self);
    trace_s tr;
    M_HurledLanding(self, ANIM_KDEATH_GO, ANIM_KDEATH_END, 1.25f, &tr);
}

// A frame can name only one function, so the first frame of the flight needs this one to cry out
// and still look for the ground.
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
    // True while the given fade is set as the pre-think and has time left. plagueElf_pause asks
    // this so that a fade under way is not begun anew on every call.
    return self->monsterinfo.pre_think == phase && self->monsterinfo.pre_think_time > 0;
}

// Its pursuit and flight are its own; held in place, it waits where it would
// wander or jump.
constexpr moodorders_s kMoodOrders{
    .attack = MoodAttack(),
    .navigate = MoodOrder(GMSG_RUN),
    .stand = MoodOrder(GMSG_STAND),
    .delay = MoodAnim(ANIM_DELAY),
    .wander = MoodAnim(ANIM_WALK1, ANIM_DELAY),
    .jump = MoodAnim(ANIM_FJUMP, ANIM_DELAY),
    .backup = MoodOrder(GMSG_FALLBACK),
    .walk = MoodOrder(GMSG_WALK),
};

// Brings the fade in line with the mood, lets mood_think pick a new mood and then turns that mood
// into a move. Run frames call it too, so an elf can break off its run in mid stride instead of at
// the end of the cycle.
void plagueElf_pause(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    const byte     alpha = self->entstate.color[3];
    // Fleeing elves are brought back towards full alpha, the others are faded down to a floor of
    // 50 on skill 0 and of 0 on higher skills. An elf at alpha 50 on skill 0 is left as it is,
    // while on skill 1 the fade is asked for again.
    if (mi.ai_mood != MOOD_FLEE) {
        if (alpha > (skill->value == 0 ? 50 : 0) && !Running(self, pelf_phase_out))
            pelf_init_phase_out(self);
    } else if (alpha < 255 && !Running(self, pelf_phase_in)) {
        pelf_init_phase_in(self);
    }

    // An elf held in place has no use for a route, so it drops the navigate flag and turns towards
    // its enemy while it waits.
    if (Stationary(self) && self->anim_id == ANIM_DELAY && self->enemy) {
        mi.ai_mood_flags &= ~MOODF_NAVIGATE;
        MG_FaceGoal(self, true);
    }

    if (mi.mood_think)
        mi.mood_think(self);
    // Pursuit and flight have no entry in kMoodOrders, which is why they reach the switch below.
    // The last argument picks the waiting move for an elf held in place.
    if (M_FollowMood(self, kMoodOrders, Stationary(self)))
        return;
    switch (mi.ai_mood) {
    case MOOD_PURSUE:
        // Without a way to its enemy it cowers on the spot; otherwise the order goes through
        // plagueElf_run, with the checks made there.
        if (mi.ai_mood_flags & MOODF_NO_WANDER_ROUTE)
            SetAnim(self, ANIM_SCARED);
        else
            M_Order(self, GMSG_RUN);
        break;
    case MOOD_FLEE:
        // It stops running when it has no route, or on 1 roll in 21 unless a buoy has been forced
        // on it. Having stopped, it cowers if the enemy is gone or at least 100 away, and bolts if
        // it is nearer.
        if ((mi.ai_mood_flags & MOODF_NO_WANDER_ROUTE) ||
            (!(mi.ai_mood_flags & MOODF_FORCED_BUOY) && irand(0, 20) == 0)) {
            if (!self->enemy || M_DistanceToTarget(self, self->enemy) >= 100) {
                SetAnim(self, ANIM_SCARED);
            } else {
                // The cry comes only when it is startled out of cowering, not on each new bolt.
                if (self->anim_id == ANIM_SCARED)
                    dying_elf_sounds(self, 0);
                Crazy(self);
            }
        } else {
            Crazy(self);
        }
        break;
    default:
        break;
    }
}

namespace {

// ---------------------------------------------------------------------------
// Moves

const animframe_s frames_stand1[] = {F(300, ai_stand)};

// The first frame stands apart only to carry the growl; the run of 11 goes on from 326 to 336.
// Twelve steps of 6 make 72 units a cycle, against 48 for the slower walk below, which uses the
// same frames.
constexpr auto frames_walk1 = Frames(F(325, ai_walk, 6, plagueElfgrowl), FrameRun<11>(F(326, ai_walk, 6)));

constexpr auto frames_walk2 = Frames(F(325, ai_walk, 4, plagueElfgrowl), FrameRun<11>(F(326, ai_walk, 4)));

// The first frame growls and the other seven think through plagueElf_pause. The steps differ from
// frame to frame and add up to 106 units a cycle.
const animframe_s frames_run1[] = {F(253, ai_run, 12, plagueElfgrowl),  F(254, ai_run, 13, plagueElf_pause),
                                   F(255, ai_run, 14, plagueElf_pause), F(256, ai_run, 14, plagueElf_pause),
                                   F(257, ai_run, 14, plagueElf_pause), F(258, ai_run, 14, plagueElf_pause),
                                   F(259, ai_run, 14, plagueElf_pause), F(260, ai_run, 11, plagueElf_pause)};

// The blow lands on the third frame, one after the cry, while the elf keeps moving: the eight
// steps cover 90 units in all.
const animframe_s frames_runatk1[] = {F(245, ai_charge, 10),
                                      F(246, ai_charge, 11, plagueElfattack),
                                      F(247, ai_charge, 12, plagueElf_strike),
                                      F(248, ai_charge, 12),
                                      F(249, ai_charge, 12),
                                      F(250, ai_charge, 12),
                                      F(251, ai_charge, 12),
                                      F(252, ai_charge, 9)};

// It takes off on 346 and looks for the ground only from 351 on. In those later frames the third
// value is no distance but the move that MG_CheckLanded is to go to.
const animframe_s frames_fjump[] = {F(342),
                                    F(343, nullptr, 0, plagueElfgrowl),
                                    F(344),
                                    F(345),
                                    F(346, nullptr, 0, plagueElfApplyJump),
                                    F(347),
                                    F(348),
                                    F(349),
                                    F(350),
                                    F(351, MG_CheckLanded, ANIM_LAND),
                                    F(352, MG_CheckLanded, ANIM_LAND),
                                    F(353, MG_CheckLanded, ANIM_LAND),
                                    F(354, MG_CheckLanded, ANIM_LAND),
                                    F(355, MG_CheckLanded, ANIM_LAND),
                                    F(356, MG_CheckLanded, ANIM_LAND),
                                    F(357, MG_CheckLanded, ANIM_LAND),
                                    F(358, MG_CheckLanded, ANIM_LAND),
                                    F(359, MG_CheckLanded, ANIM_LAND),
                                    F(360, MG_CheckLanded, ANIM_LAND),
                                    F(361, MG_CheckLanded, ANIM_LAND)};

// Holds the last frame of the jump for as long as the fall takes. The move has no end function, so
// MG_CheckLanded is its way out.
const animframe_s frames_inair[] = {F(361, MG_CheckLanded, ANIM_LAND)};

const animframe_s frames_land[] = {F(362, nullptr, 0, pelf_land), F(363), F(364), F(365), F(366)};

// The elf strikes on the fourth frame, one after its cry. No step is given on any frame, unlike in
// the running attack.
const animframe_s frames_melee1[] = {F(2, ai_charge),
                                     F(3, ai_charge),
                                     F(4, ai_charge, 0, plagueElfattack),
                                     F(5, ai_charge, 0, plagueElf_strike),
                                     F(6, ai_charge),
                                     F(7, ai_charge),
                                     F(8, ai_charge)};

// The longer swing: nine frames, with the blow on the fifth.
const animframe_s frames_melee2[] = {F(9, ai_charge),
                                     F(10, ai_charge),
                                     F(11, ai_charge),
                                     F(12, ai_charge, 0, plagueElfattack),
                                     F(13, ai_charge, 0, plagueElf_strike),
                                     F(14, ai_charge),
                                     F(15, ai_charge),
                                     F(16, ai_charge),
                                     F(17, ai_charge)};

// The squeal comes first and the body stops blocking on the seventh frame, a timing the other
// three deaths share.
const animframe_s frames_death1[] = {F(145, nullptr, 0, plagueElfdeathsqueal),
                                     F(146),
                                     F(147),
                                     F(148),
                                     F(149),
                                     F(150),
                                     F(151, nullptr, 0, MG_NoBlocking),
                                     F(152),
                                     F(153),
                                     F(154),
                                     F(155),
                                     F(156),
                                     F(157)};

// The frames are listed in the order they play, not by number: 106, then 111 to 118, then 107 to
// 110. Sorting them would scramble the fall. The next two deaths have the same pattern.
const animframe_s frames_death2[] = {F(106, nullptr, 0, plagueElfdeathsqueal),
                                     F(111),
                                     F(112),
                                     F(113),
                                     F(114),
                                     F(115),
                                     F(116, nullptr, 0, MG_NoBlocking),
                                     F(117),
                                     F(118),
                                     F(107),
                                     F(108),
                                     F(109),
                                     F(110)};

const animframe_s frames_death3[] = {F(119, nullptr, 0, plagueElfdeathsqueal),
                                     F(124),
                                     F(125),
                                     F(126),
                                     F(127),
                                     F(128),
                                     F(129, nullptr, 0, MG_NoBlocking),
                                     F(130),
                                     F(131),
                                     F(120),
                                     F(121),
                                     F(122),
                                     F(123)};

const animframe_s frames_death4[] = {F(132, nullptr, 0, plagueElfdeathsqueal),
                                     F(137),
                                     F(138),
                                     F(139),
                                     F(140),
                                     F(141),
                                     F(142, nullptr, 0, MG_NoBlocking),
                                     F(143),
                                     F(144),
                                     F(133),
                                     F(134),
                                     F(135),
                                     F(136)};

const animframe_s frames_fist1[] = {F(159, ai_stand), F(160), F(161), F(162), F(163), F(164)};

// Only the third, ninth and eighteenth of the 25 frames run ai_stand; the others just show the
// pose.
const animframe_s frames_lean1[] = {F(174), F(175), F(176, ai_stand), F(177),           F(178),
                                    F(179), F(180), F(181),           F(182, ai_stand), F(183),
                                    F(184), F(185), F(186),           F(187),           F(188),
                                    F(189), F(190), F(191, ai_stand), F(192),           F(193),
                                    F(194), F(195), F(196),           F(197),           F(198)};

const animframe_s frames_shake1[] = {F(300, ai_stand, 0, plagueElfgrowl),
                                     F(301),
                                     F(302),
                                     F(303, ai_stand),
                                     F(304),
                                     F(305),
                                     F(306, ai_stand),
                                     F(307),
                                     F(308),
                                     F(309, ai_stand),
                                     F(310),
                                     F(311),
                                     F(312),
                                     F(313, ai_stand),
                                     F(314),
                                     F(315),
                                     F(316, ai_stand),
                                     F(317),
                                     F(318),
                                     F(319, ai_stand),
                                     F(320),
                                     F(321),
                                     F(322, ai_stand),
                                     F(323),
                                     F(324)};

const animframe_s frames_pain1[] = {
    F(208, nullptr, 0, plagueElfpainsqueal), F(209), F(210), F(211), F(212), F(213), F(214)};

// Shows the same 25 frames as the shaking move, but thinks on each one, so a waiting elf answers a
// change of mood at once and not only at the end of the cycle.
constexpr auto frames_delay = FrameRun<25>(F(300, nullptr, 0, plagueElf_pause));

// The same frames as the first standing blow; the spell leaves on frame 5, where the tool would
// strike.
const animframe_s frames_missile[] = {F(2, ai_charge),
                                      F(3, ai_charge),
                                      F(4, ai_charge, 0, plagueElfattack),
                                      F(5, ai_charge, 0, plagueElf_spell),
                                      F(6, ai_charge),
                                      F(7, ai_charge),
                                      F(8, ai_charge)};

const animframe_s frames_kdeath_go[] = {F(145, nullptr, 0, pelf_kdeath_cry), F(146, nullptr, 0, pelf_land_check),
                                        F(147, nullptr, 0, pelf_land_check)};

// One frame that repeats, as the move has no end function. It lasts until pelf_land_check finds
// the ground.
const animframe_s frames_kdeath_loop[] = {F(148, nullptr, 0, pelf_land_check)};

// Frames 149 to 157, the rest of the first death, so the flight and the landing together play that
// death once.
constexpr auto frames_kdeath_end = FrameRun<9>(F(149, nullptr, 0, pelf_land_check));

// Every second frame is left out, which doubles the pace of the motion. Six steps of 16 cover 96
// units, and the second variant below is built the same way on frames 30 to 40.
const animframe_s frames_crazy_a[] = {F(18, ai_run, 16), F(20, ai_run, 16), F(22, ai_run, 16),
                                      F(24, ai_run, 16), F(26, ai_run, 16), F(28, ai_run, 16)};

const animframe_s frames_crazy_b[] = {F(30, ai_run, 16), F(32, ai_run, 16), F(34, ai_run, 16),
                                      F(36, ai_run, 16), F(38, ai_run, 16), F(40, ai_run, 16)};

// Only every fourth frame from 42 to 102 is shown, so 61 frames of motion pass in 16.
const animframe_s frames_cursing[] = {F(42, ai_charge2), F(46, ai_charge2), F(50, ai_charge2), F(54, ai_charge2),
                                      F(58, ai_charge2), F(62, ai_charge2), F(66, ai_charge2), F(70, ai_charge2),
                                      F(74, ai_charge2), F(78, ai_charge2), F(82, ai_charge2), F(86, ai_charge2),
                                      F(90, ai_charge2), F(94, ai_charge2), F(98, ai_charge2), F(102, ai_charge2)};

// One frame in four is dropped, beginning with 218, which leaves 23 of the 30.
const animframe_s frames_point[] = {F(215, ai_charge2), F(216, ai_charge2), F(217, ai_charge2), F(219, ai_charge2),
                                    F(220, ai_charge2), F(221, ai_charge2), F(223, ai_charge2), F(224, ai_charge2),
                                    F(225, ai_charge2), F(227, ai_charge2), F(228, ai_charge2), F(229, ai_charge2),
                                    F(231, ai_charge2), F(232, ai_charge2), F(233, ai_charge2), F(235, ai_charge2),
                                    F(236, ai_charge2), F(237, ai_charge2), F(239, ai_charge2), F(240, ai_charge2),
                                    F(241, ai_charge2), F(243, ai_charge2), F(244, ai_charge2)};

const animframe_s frames_scared[] = {F(261), F(262), F(263), F(264), F(265, nullptr, 0, pelf_check_too_close),
                                     F(266), F(267), F(268), F(269), F(270, nullptr, 0, pelf_check_too_close),
                                     F(271), F(272), F(273), F(274), F(275, nullptr, 0, pelf_check_too_close),
                                     F(276), F(277), F(278), F(279), F(280, nullptr, 0, pelf_check_too_close),
                                     F(281), F(282), F(283), F(284), F(285, nullptr, 0, pelf_check_too_close),
                                     F(286), F(287), F(288), F(289), F(290, nullptr, 0, pelf_check_too_close),
                                     F(291), F(292), F(293), F(294), F(295, nullptr, 0, pelf_check_too_close),
                                     F(296), F(297), F(298), F(299)};

// The scene moves from here on reuse the frame numbers of the fighting moves but carry no AI
// function of their own: this one shows the frames of the shaking move, the next two those of the
// lean and the fist.
constexpr auto frames_c_idle1 = FrameRun<25>(CF(300));

constexpr auto frames_c_idle2 = FrameRun<25>(CF(174));

constexpr auto frames_c_idle3 = FrameRun<6>(CF(159));

constexpr auto frames_c_walk = FrameRun<12>(CF(325, 4));

constexpr auto frames_c_walk2 = FrameRun<12>(CF(325, 4));

// Steps match those of the ordinary run frame for frame, so the stride fits the ground in a scene
// too.
const animframe_s frames_c_run[] = {CF(253, 12), CF(254, 13), CF(255, 14), CF(256, 14),
                                    CF(257, 14), CF(258, 14), CF(259, 14), CF(260, 11)};

const animframe_s frames_c_attack1[] = {CF(245, 10), CF(246, 11), CF(247, 12), CF(248, 12),
                                        CF(249, 12), CF(250, 12), CF(251, 12), CF(252, 9)};

constexpr auto frames_c_attack2 = FrameRun<7>(CF(2));

constexpr auto frames_c_attack3 = FrameRun<9>(CF(9));

// Written out in full because one frame, 5, has to cast; the plain attacks above can be made with
// FrameRun.
const animframe_s frames_c_attack4[] = {CF(2), CF(3), CF(4), CF(5, 0, plagueElf_c_spell), CF(6), CF(7), CF(8)};

// The first three frames of the first death played backwards: the elf seems to recover from a
// blow.
const animframe_s frames_c_pain1[] = {CF(147), CF(146), CF(145)};

constexpr auto frames_c_death1 = FrameRun<13>(CF(145));

// Plays 106, 111 to 118 and 107 to 110, the same 13 frames as the second fighting death, but
// without its squeal and its change of blocking. The two below follow suit.
constexpr auto frames_c_death2 = Frames(CF(106), FrameRun<8>(CF(111)), FrameRun<4>(CF(107)));

constexpr auto frames_c_death3 = Frames(CF(119), FrameRun<8>(CF(124)), FrameRun<4>(CF(120)));

constexpr auto frames_c_death4 = Frames(CF(132), FrameRun<8>(CF(137)), FrameRun<4>(CF(133)));

// The second argument is what runs when the last frame is done. For most fighting moves that is
// plagueElf_pause, which picks the next move from the mood.
const animmove_s plagueElf_move_stand1 = Move(frames_stand1, plagueElf_pause);
const animmove_s plagueElf_move_walk1 = Move(frames_walk1, plagueElf_pause);
const animmove_s plagueElf_move_walk2 = Move(frames_walk2, plagueElf_pause);
const animmove_s plagueElf_move_run1 = Move(frames_run1, plagueElf_pause);
const animmove_s plagueElf_move_runatk1 = Move(frames_runatk1, plagueElf_pause);
// If the ground has not been met by the last frame, the elf goes over to the one-frame fall.
const animmove_s plagueElf_move_fjump = Move(frames_fjump, pelf_go_inair);
const animmove_s plagueElf_move_inair = Move(frames_inair, nullptr);
const animmove_s plagueElf_move_land = Move(frames_land, plagueElf_pause);
const animmove_s plagueElf_move_melee1 = Move(frames_melee1, plagueElf_pause);
const animmove_s plagueElf_move_melee2 = Move(frames_melee2, plagueElf_pause);
// The deaths end in M_EndDeath and not in the mood dispatch, so no further move is chosen for the
// body.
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
// Cursing and pointing go straight to a run, or to waiting if the elf is held in place, without
// asking the mood first.
const animmove_s plagueElf_cursing = Move(frames_cursing, plagueElf_go_run);
const animmove_s plagueElf_point = Move(frames_point, plagueElf_go_run);
const animmove_s plagueElf_scared = Move(frames_scared, plagueElf_pause);
// All scene moves end in ai_c_cycleend, which keeps them out of the mood dispatch while a scene
// directs the elf.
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

// The moves by animation id, each saved under its name; the last id plays
// the first run once more.
const MoveName plagueElf_moves[NUM_ANIMS] = {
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
    {"plagueElf_move_run1", &plagueElf_move_run1},
};

const classfiles_s plagueElf_files(MODEL, plagueElf_moves, SoundNames);

// ---------------------------------------------------------------------------
// Message receivers

bool CursingOrPointing(const edict_s *self) { return self->anim_id == ANIM_CURSING || self->anim_id == ANIM_POINT; }

void plagueElf_stand(edict_s *self, qmessage_s *)
{
    // A delaying elf gets the move that thinks on every frame, any other the plain shaking one,
    // which thinks only at its end.
    SetAnim(self, self->monsterinfo.ai_mood == MOOD_DELAY ? ANIM_DELAY : ANIM_SHAKE1);
}

void plagueElf_walk(edict_s *self, qmessage_s *)
{
    if (CursingOrPointing(self))
        return;
    SetAnim(self, Stationary(self) ? ANIM_DELAY : irand(0, 1) ? ANIM_WALK2 : ANIM_WALK1);
}

// Also answers GMSG_FALLBACK, so an order to back away makes it run as well. The gesture is tested
// before the target, and a false M_StandWithoutTarget is what lets the run begin.
void plagueElf_run(edict_s *self, qmessage_s *)
{
    if (CursingOrPointing(self))
        return;
    if (M_StandWithoutTarget(self))
        return;
    SetAnim(self, Stationary(self) ? ANIM_DELAY : ANIM_RUN1);
}

void pelf_jump(edict_s *self, qmessage_s *) { SetAnim(self, Stationary(self) ? ANIM_DELAY : ANIM_FJUMP); }

void plagueElf_melee(edict_s *self, qmessage_s *)
{
    // The check has to come first, since the enemy's velocity is read further down without a test
    // for null.
    if (M_StandWithoutTarget(self))
        return;
    // An elf that may not strike answers a melee order with a spell, so the order is not lost.
    // Casters get AIF_NOMELEE at spawn.
    if (Stationary(self) || (self->monsterinfo.aiflags & AIF_NOMELEE)) {
        SetAnim(self, ANIM_MISSILE);
        return;
    }
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorScale(forward, 2, forward);
    // The guess is made from the elf's heading at length 2, the enemy's velocity and the melee
    // reach. A true answer gives a blow on the spot, the short swing on 5 rolls in 11; a false one
    // gives the running attack, which gains ground as it strikes.
    if (M_PredictTargetEvasion(self, self->enemy, forward, self->enemy->velocity, self->monsterinfo.melee_range, 5))
        SetAnim(self, irand(0, 10) <= 4 ? ANIM_MELEE1 : ANIM_MELEE2);
    else
        SetAnim(self, ANIM_RUNATK1);
}

void plagueElf_missile(edict_s *self, qmessage_s *)
{
    // Casting starts the fade-in, so an elf that had faded out begins to show itself before the
    // spell leaves on the fourth frame.
    pelf_init_phase_in(self);
    SetAnim(self, ANIM_MISSILE);
}

// Starts the fade-in on each hit, even one that is then shrugged off. What follows decides
// separately whether the elf turns coward and whether it flinches.
void plagueElf_pain(edict_s *self, qmessage_s *msg)
{
    const pain_s pain = M_ReadPain(msg);
    pelf_init_phase_in(self);
    monsterinfo_s &mi = self->monsterinfo;
    // The smaller the damage beside the health left, the likelier it is ignored: 10 damage at 50
    // health is shrugged off about four times in five. A forced pain, or one to a fleeing elf,
    // always gets through.
    if (!Fleeing(self) && !pain.forced && static_cast<float>(pain.damage) < flrand(0, static_cast<float>(self->health)))
        return;
    // Fire makes it a coward, and that flag is not taken back here. The test stands before the
    // pain timer, so it counts even when the flinch is skipped.
    if (level.time < self->burn_time)
        mi.aiflags |= AIF_COWARD;
    // At most one flinch a second, or quick hits would keep it locked in the pain move.
    if (level.time >= self->pain_time) {
        self->pain_time = level.time + 1;
        SetAnim(self, ANIM_PAIN1);
    }
}

void plagueElf_death(edict_s *self, qmessage_s *msg)
{
    edict_s *dying = M_ReadDeath(msg).target;
    pelf_init_phase_in(self);
    // A held elf only plays a death: it keeps its message handler and its dead_state, drops
    // nothing here and does not burst.
    if (self->monsterinfo.aiflags & AIF_HELD) {
        SetAnim(self, irand(0, 10) <= 4 ? ANIM_DIE2 : ANIM_DIE1);
        return;
    }
    // From now on messages go to the handler for the dead. It is set before the test of
    // dead_state, while that test keeps a second death message from dropping the weapon or
    // starting a death again.
    self->msgHandler = G_CB(DeadMsgHandler);
    if (self->dead_state == 2)
        return;
    self->dead_state = 2;
    plagueElf_dropweapon(self);

    // The health left picks the way it dies: -80 or less bursts the body, -79 to -11 hurls it
    // back, and -10 or more lets it fall where it stands.
    if (self->health <= -80) {
        // Bursting cuts the body up first and finishes on a later think.
        PlaySlot(self, SND_GIB, CHAN_BODY);
        self->think = G_CB(BecomeDebris);
        BecomeDebris(self);
        return;
    }
    if (self->health < -10) {
        // Knocked back: the body flies on along the dying one's own way,
        // turned to face back along it.
        self->server_flags |= SVF_DEADMONSTER;
        SetAnim(self, ANIM_KDEATH_GO);
        vec3_t dir = {0, 0, 0};
        // The dying entity may be missing from the message; the direction handed to M_HurlBack is
        // then all zeros.
        if (dying)
            VectorCopy(dying->velocity, dir);
        M_HurlBack(self, dir, 48, 250, 150, 200);
        return;
    }
    // A count above 0 selects the death, and anything over 4 is cut to 4: 2 gives ANIM_DIE2, 9
    // gives ANIM_DIE4. Entry 0 only fills the place, as a count of 0 takes the random branch.
    static constexpr int by_count[] = {ANIM_DIE1, ANIM_DIE1, ANIM_DIE2, ANIM_DIE3, ANIM_DIE4};
    if (self->count > 0)
        SetAnim(self, by_count[std::min(self->count, 4)]);
    else
        SetAnim(self, ANIM_DIE1 + irand(0, 3));
}

void plagueElf_dead_pain(edict_s *self, qmessage_s *msg)
{
    // A hit on the body can still take off limbs, but only if the message carries arguments to
    // parse and the body has not burst already.
    if (msg && msg->format[0] && !(self->server_flags & SVF_GIBBED))
        MG_parse_dismember_msg(self, msg);
}

void pelf_check_mood(edict_s *self, qmessage_s *msg)
{
    // The mood in the message overwrites the current one, and the dispatch runs at once instead of
    // waiting for the move to end. mood_think may still change that mood before it is followed.
    ParseMsgParms(msg, "i", &self->monsterinfo.ai_mood);
    plagueElf_pause(self);
}

// Each row ties a scene message to a move and to flags for how it runs. PlagueElfStaticsInit
// registers the ids from this same table, so a new row needs no entry among the receivers.
constexpr c_msg_s SceneAnims[] = {
    {64, ANIM_C_ATTACK1, C_FLAG_DISTANCE}, {65, ANIM_C_ATTACK2, C_FLAG_REPEAT},
    {66, ANIM_C_ATTACK3, C_FLAG_REPEAT},   {68, ANIM_C_DEATH1, C_FLAG_HOLD},
    {69, ANIM_C_DEATH2, C_FLAG_HOLD},      {70, ANIM_C_DEATH3, C_FLAG_HOLD},
    {71, ANIM_C_DEATH4, C_FLAG_HOLD},      {SCENE_IDLE, ANIM_C_IDLE1, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
    {74, ANIM_C_IDLE2, C_FLAG_REPEAT},     {75, ANIM_C_IDLE3, C_FLAG_REPEAT},
    {80, ANIM_C_PAIN1, C_FLAG_REPEAT},     {89, ANIM_C_RUN, C_FLAG_DISTANCE},
    {SCENE_LEAVE, ANIM_RUN1, 0},           {100, ANIM_C_WALK, C_FLAG_DISTANCE},
    {101, ANIM_C_WALK2, C_FLAG_DISTANCE},  {106, ANIM_C_ATTACK4, C_FLAG_REPEAT},
};

// Let go by its scene, it turns on the scene's target.
void pelf_leave_scene(edict_s *self, int msg_id)
{
    // Called for scene messages in general, so it has to pick out the one that ends the scene. The
    // enemy must be set before FoundTarget, and clearing c_mode takes the elf out of scene mode.
    if (msg_id != SCENE_LEAVE)
        return;
    monsterinfo_s &mi = self->monsterinfo;
    self->enemy = mi.c_target;
    mi.c_mode = 0;
    FoundTarget(self, true);
}

void plagueElf_c_anims(edict_s *self, qmessage_s *msg)
{
    // Hands the table to the shared scene code together with an idle move, and pelf_leave_scene as
    // the function to call back.
    C_StartSceneMove(self, msg, {SceneAnims, ANIM_C_IDLE1, C_FLAG_DISTANCE, "plagueElf_c_anims", pelf_leave_scene});
}

void plagueElf_c_gib(edict_s *self, qmessage_s *)
{
    PlaySlot(self, SND_GIB, CHAN_BODY);
    self->think = G_CB(BecomeDebris);
    // Unlike a burst in plagueElf_death, this one does not call BecomeDebris itself but leaves it
    // to the think one frame later.
    self->think_time = level.time + FRAMETIME;
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared helpers

void PlaySlot(edict_s *self, int slot, chan_t channel, float attenuation)
{
    // Takes a slot number, not a sound, so callers can roll between two neighbouring slots. A slot
    // out of range or without a loaded sound is passed over silently.
    if (slot < 0 || slot >= NUM_SOUNDS || !resources->sounds[slot])
        return;
    gi.sound(self, channel, resources->sounds[slot], 1, attenuation, 0);
}

// An entity without a classname matches no class, which also keeps null away from strcmp.
bool IsClass(const edict_s *self, const char *classname)
{
    return self->classname && !strcmp(self->classname, classname);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_plagueelf, G_CALLBACK(plagueElf_pause), G_CALLBACK(plagueElfgrowl), G_CALLBACK(plagueElfattack),
            G_CALLBACK(plagueElfdeathsqueal), G_CALLBACK(plagueElfpainsqueal), G_CALLBACK(plagueElfApplyJump),
            G_CALLBACK(pelf_land), G_CALLBACK(pelf_go_inair), G_CALLBACK(pelf_go_kdeath_loop),
            G_CALLBACK(plagueElf_go_run), G_CALLBACK(pelf_check_too_close), G_CALLBACK(pelf_land_check),
            G_CALLBACK(pelf_kdeath_cry));

}  // namespace plagueelf

using namespace plagueelf;

namespace {

// The standing orders and the scene burst are bound here, while the scene moves are added from
// SceneAnims. Falling back shares the receiver for running.
const msgreceiver_s plagueElf_receivers[] = {
    {GMSG_STAND, plagueElf_stand},
    {GMSG_WALK, plagueElf_walk},
    {GMSG_RUN, plagueElf_run},
    {GMSG_JUMP, pelf_jump},
    {GMSG_MELEE, plagueElf_melee},
    {GMSG_MISSILE, plagueElf_missile},
    {GMSG_PAIN, plagueElf_pain},
    {GMSG_DEATH, plagueElf_death},
    {GMSG_FALLBACK, plagueElf_run},
    {GMSG_SIGHT, pelf_SightSound},
    {GMSG_VOICE_RESPONSE, pelf_EchoResponse},
    {GMSG_ECHO, pelf_EchoSound},
    {GMSG_CHECK_MOOD, pelf_check_mood},
    {GMSG_DISMEMBER, MG_parse_dismember_msg},
    {GMSG_DEATH_PAIN, plagueElf_dead_pain},
    {SCENE_GIB, plagueElf_c_gib},
};

}  // namespace

void PlagueElfStaticsInit()
{
    resources = M_ClassStatics(CID_PLAGUEELF, plagueElf_receivers, plagueElf_files);
    // All scene ids lead to one receiver, which finds the move by the message's id. The class
    // entry is filled by M_ClassStatics first and then extended.
    for (const c_msg_s &s : SceneAnims)
        classStatics[CID_PLAGUEELF].msgReceivers[s.id] = plagueElf_c_anims;
}

// Sets up the body first, then gives the opening order, and only then the weapons and ranges. The
// moods are initialised after AIF_NOMELEE or AIF_NOMISSILE has been set, and the guard's own
// ranges come last so that they win.
void SP_monster_plagueElf(edict_s *self)
{
    M_TakeMapWander(self, PSF_WANDER);
    self->class_id = CID_PLAGUEELF;
    // Read before walkmonster_start, so the choice made further down rests on the skin the map
    // gave.
    const unsigned map_skin = self->entstate.skinnum;
    if (!walkmonster_start(self))
        return;

    monsterinfo_s &mi = self->monsterinfo;
    self->msgHandler = G_CB(DefaultMsgHandler);
    mi.dismember = G_CB(plagueElf_dismember);
    M_StartHealth(self, 50);
    self->yaw_speed = 20;
    self->mass = 150;
    self->movetype = PHYSICSTYPE_STEP;
    self->solid = SOLID_BBOX;
    // Half of the elves get the predict flag, so a group does not act all alike.
    if (irand(0, 1))
        mi.ai_mood_flags |= MOODF_PREDICT;
    self->entstate.origin[2] += 32;
    VectorCopy(STDMinsForClass[CID_PLAGUEELF], self->box_min);
    VectorCopy(STDMaxsForClass[CID_PLAGUEELF], self->box_max);
    // Eyes sit at four fifths of the box's top, cut to a whole number: a top of 36 gives 28.
    self->eye_height = static_cast<int>(self->box_max[2] * 0.8f);
    self->entstate.modelindex = static_cast<byte>(resources->modelindex);
    // A skin of 0 counts as not chosen and becomes 0 or 2 at random, so a map cannot insist on
    // skin 0.
    self->entstate.skinnum = map_skin ? map_skin : static_cast<unsigned>(irand(0, 1) * 2);
    // Only a missing scale is filled in, and base_scale along with it; a scale from the map is
    // left alone.
    if (!self->entstate.scale) {
        self->entstate.scale = 1;
        mi.base_scale = 1;
    }
    self->materialtype = MAT_FLESH;
    mi.rival_classname = const_cast<char *>("monster_box");

    // Wandering is tested before the scene flag, so an elf with both walks off and does not enter
    // scene mode.
    if (self->spawnflags & MSF_WANDER) {
        M_Order(self, GMSG_WALK);
    } else if (self->spawnflags & PSF_SCENE) {
        self->server_flags |= SVF_STEP_OFF_EDGES;
        mi.c_mode = 1;
        QPostMessage(self, SCENE_IDLE, PRI_DIRECTIVE, "iiige", 0, 0, 0, nullptr, nullptr);
    } else {
        M_Order(self, GMSG_STAND);
    }

    // An elf held in place cannot walk up to anyone, so it is armed as a caster even without the
    // caster flag. The map's own missile range and bypass chance are kept if they are not 0;
    // otherwise 512 and 60 are used.
    if (self->spawnflags & (PSF_CASTER | PSF_STATIONARY)) {
        mi.melee_range = 0;
        if (!mi.missile_range)
            mi.missile_range = 512;
        mi.min_missile_range = 0;
        if (!mi.bypass_missile_chance)
            mi.bypass_missile_chance = 60;
        // Hides the handle and all the heads, leaving the hand empty. The loop relies on these
        // nodes being consecutive, from the handle to the third head.
        for (int n = NODE_HANDLE; n <= NODE_HEAD3; n++)
            M_HideNode(self, n);
        mi.aiflags |= AIF_NOMELEE;
    } else {
        // One of the three heads stays on the handle.
        static constexpr int kept_for_roll[] = {NODE_HEAD3, NODE_HEAD1, NODE_HEAD2, NODE_HEAD2};
        const int            kept = kept_for_roll[irand(0, 3)];
        for (int n = NODE_HEAD1; n <= NODE_HEAD3; n++)
            if (n != kept)
                M_HideNode(self, n);
        mi.aiflags |= AIF_NOMISSILE;
    }

    mi.misc_index = -1;
    MG_InitMoods(self);
    self->server_flags |= SVF_KEEP_BOX;
    // These values replace what either branch above has set: for a caster the melee range goes
    // from 0 to -64 and the least missile range from 0 to 30. The bypass chance becomes 80
    // whatever the map asked for.
    if (IsClass(self, INVISIBLE_GUARD_CLASS)) {
        mi.melee_range = -64;
        mi.min_missile_range = 30;
        mi.bypass_missile_chance = 80;
    }
}

G_CALLBACKS(m_plagueelf_spawn, G_CALLBACK(SP_monster_plagueElf));
