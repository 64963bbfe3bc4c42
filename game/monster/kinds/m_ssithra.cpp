// The plague ssithra: an amphibious reptile warrior that swims and idles in
// water, gallops on land, leaps out of the water at an enemy on the bank and
// shoots arrows from the bow on its right arm. This file holds its moves
// (constant data), spawn and resources, the decisions that pick its moves,
// its alert and its sounds; its water and land movement, its fighting and
// its body have files of their own.
#include "m_ssithra.h"
#include "m_ssithra_local.h"
#include "game/framework/g_spawn.h"
#include "game/save/g_callback_list.h"

#include <algorithm>
#include <cstring>

namespace ssithra {

// Null until SsithraStaticsInit stores what M_ClassStatics returns. Sound copes with null, but
// SP_monster_plague_ssithra reads modelindex through it without a test, so the statics have to be
// set up before the first ssithra spawns.
classresource_s *resources;

void Sound(edict_s *self, int slot, chan_t channel, float attenuation)
{
    // A call before the resources exist, or with a slot outside 0 to NUM_SOUNDS - 1, makes no
    // sound. The slot often comes from a plain number in a frame list, so the range is checked
    // here, before it indexes the array.
    if (resources && slot >= 0 && slot < NUM_SOUNDS)
        gi.sound(self, channel, resources->sounds[slot], 1, attenuation, 0);
}

namespace {

constexpr const char *MODEL = "models/monsters/ssithra/tris.fm";

// The position in this list is the slot number. The frame lists below use bare numbers, so moving
// an entry changes what they play: slot 2 is die.wav, 4 is swipe.wav, 8 to 10 are the growls, 14
// is swim.wav.
constexpr const char *SoundNames[NUM_SOUNDS] = {
    "monsters/pssithra/pain1.wav",       "monsters/pssithra/pain2.wav",       "monsters/pssithra/die.wav",
    "monsters/pssithra/gib.wav",         "monsters/pssithra/swipe.wav",       "monsters/pssithra/swipehit.wav",
    "monsters/pssithra/arrow1.wav",      "monsters/pssithra/arrow2.wav",      "monsters/pssithra/growl1.wav",
    "monsters/pssithra/growl2.wav",      "monsters/pssithra/growl3.wav",      "monsters/pssithra/inwater.wav",
    "monsters/pssithra/breach.wav",      "monsters/pssithra/land.wav",        "monsters/pssithra/swim.wav",
    "monsters/pssithra/swim2.wav",       "monsters/pssithra/ssithvoice1.wav", "monsters/pssithra/ssithvoice2.wav",
    "monsters/pssithra/ssithvoice3.wav", "monsters/pssithra/ssithvoice4.wav", "monsters/pssithra/ssithvoice5.wav",
    "monsters/pssithra/ssithvoice6.wav", "monsters/pssithra/guncharge.wav",   "monsters/pssithra/gunfire.wav",
};

// A source whose server flags carry this is noticed however dark it is.
constexpr unsigned ALERT_SEEN_IN_DARK = 0x08;

bool InAnim(const edict_s *self, int anim) { return self->anim_id == anim; }

// ---------------------------------------------------------------------------
// Sounds and small deeds of frames

void ssithraGrowlSound(edict_s *self)
{
    // One call in four growls. The idle moves call this at several frames, so a whole cycle may
    // pass in silence or growl more than once.
    if (irand(0, 3) == 0)
        Sound(self, irand(SND_GROWL1, SND_GROWL3), CHAN_VOICE, ATTN_IDLE);
}

// A frame's sound: the attenuation code 0 is normal, -1 none; the swim
// sound has two takes.
void ssithraSound(edict_s *self, float slot, float channel, float attenuation)
{
    // Frame messages carry their parameters as floats, so the slot and the channel are turned back
    // into whole numbers here.
    int s = static_cast<int>(slot);
    // Five of the eleven rolls, 0 to 4, swap in the second take. Only the swim slot is varied;
    // other slots play as given.
    if (s == SND_SWIM && irand(0, 10) < 5)
        s = SND_SWIM2;
    // Values other than 0 and -1 pass through unchanged, like the 2 that the growl frames give.
    // The codes are small whole numbers, which floats hold exactly, so comparing with == works.
    const float a = attenuation == 0 ? ATTN_NORM : attenuation == -1 ? ATTN_NONE : attenuation;
    Sound(self, s, static_cast<chan_t>(channel), a);
}

// Bends the direction in which the creature checks what lies in front of it.
void ssithraVOfs(edict_s *self, float pitch, float yaw, float roll)
{
    // All three angles are overwritten and stay until the next write, so a move that bends the
    // direction has to end its series with a call that passes zeros.
    VectorSet(self->monsterinfo.facing_offset, pitch, yaw, roll);
}

// A move's end function returns nothing, so this drops the bool that SsithraCheckMood gives back.
void ssithra_decide_backpedal(edict_s *self) { SsithraCheckMood(self); }
// Ends the transup move and starts the shooting. After the shots ssithra_decide_swimforward sees
// ANIM_WATER_SHOOT1 and plays transdown, which closes the sequence transup, water_shoot1,
// transdown.
void ssithra_water_shoot(edict_s *self) { SetAnim(self, ANIM_WATER_SHOOT1); }

// ---------------------------------------------------------------------------
// Moves

// clang-format off
constexpr auto ssithra_frames_idle1 = Frames(
    FrameRun<4>(F(208, ai_stand, 0)), F(212, ai_stand, 0, ssithraGrowlSound), FrameRun<10>(F(213, ai_stand, 0)),
    F(223, ai_stand, 0, ssithraGrowlSound), FrameRun<11>(F(224, ai_stand, 0)), F(235, ai_stand, 0, ssithraGrowlSound),
    FrameRun<12>(F(236, ai_stand, 0)));
// The number after ai_walk is the step of that frame. The steps are uneven, from 2 to 7, and add
// up to 67 over the 14 frames, so changing one changes the walking speed.
const animframe_s ssithra_frames_walk1[] = {F(371, ai_walk, 5), F(372, ai_walk, 5), F(373, ai_walk, 5), F(374, ai_walk, 5), F(375, ai_walk, 3), F(376, ai_walk, 5), F(377, ai_walk, 5, ssithraGrowlSound), F(378, ai_walk, 5), F(379, ai_walk, 5), F(380, ai_walk, 7), F(381, ai_walk, 5), F(382, ai_walk, 5), F(383, ai_walk, 2), F(384, ai_walk, 5)};
// Negative steps make it give ground, 58 units over the ten frames, while ssithraArrow runs at
// frames 4 and 8.
const animframe_s ssithra_frames_backpedal1[] = {F(2, ai_charge2, -5), F(3, ai_charge2, -5), F(4, ai_charge2, -5, ssithraArrow), F(5, ai_charge2, -7), F(6, ai_charge2, -7), F(7, ai_charge2, -7), F(8, ai_charge2, -7, ssithraArrow), F(9, ai_charge2, -5), F(10, ai_charge2, -5), F(11, ai_charge2, -5)};
const animframe_s ssithra_frames_bound1[] = {F(12, ssithra_ai_run, 16), F(13, ssithra_ai_run, 16), F(14, ssithra_ai_run, 20), F(15, ssithra_ai_run, 20), F(16, ssithra_ai_run, 24), F(17, ssithra_ai_run, 20), F(18, ssithra_ai_run, 16), F(19, ssithra_ai_run, 12)};
// Frame 31 ends the fall and is also the one frame of dead_a, so the body does not jump when the
// held pose takes over. The other falls pair up alike: 67 with dead_b, 433 with dead_water.
const animframe_s ssithra_frames_death_a1[] = {FM(20, ssithraSound, 2, 2, 0), F(21), F(22), F(23, nullptr, 0, MG_NoBlocking), F(24), F(25), F(26), F(27), F(28), F(29), F(30), F(31)};
constexpr auto ssithra_frames_death_b1 = Frames(
    FM(32, ssithraSound, 2, 2, 0), FrameRun<9>(F(33)), F(42, nullptr, 0, MG_NoBlocking), FrameRun<25>(F(43)));
// The leap starts at frame 71 and the splash check runs on each frame from 76 on, so it can catch
// the moment of entry wherever the surface lies. From frame 86 ai_move adds steps that shrink from
// 22 to 3, a glide that dies away before the swim.
const animframe_s ssithra_frames_dive1[] = {F(68), F(69), F(70), FM(71, ssithraJump, 400, 100, 0), F(72), F(73), F(74), F(75), F(76, nullptr, 0, ssithraCheckHitWaterSplash), F(77, nullptr, 0, ssithraCheckHitWaterSplash), F(78, nullptr, 0, ssithraCheckHitWaterSplash), F(79, nullptr, 0, ssithraCheckHitWaterSplash), F(80, nullptr, 0, ssithraCheckHitWaterSplash), F(81, nullptr, 0, ssithraCheckHitWaterSplash), F(82, nullptr, 0, ssithraCheckHitWaterSplash), F(83, nullptr, 0, ssithraCheckHitWaterSplash), F(84, nullptr, 0, ssithraCheckHitWaterSplash), F(85, nullptr, 0, ssithraCheckHitWaterSplash), F(86, ai_move, 22, ssithraCheckHitWaterSplash), F(87, ai_move, 20, ssithraCheckHitWaterSplash), F(88, ai_move, 17, ssithraCheckHitWaterSplash), F(89, ai_move, 15, ssithraCheckHitWaterSplash), F(90, ai_move, 12, ssithraCheckHitWaterSplash), F(91, ai_move, 9, ssithraCheckHitWaterSplash), F(92, ai_move, 6, ssithraCheckHitWaterSplash), F(93, ai_move, 3, ssithraCheckHitWaterSplash)};
// Frame 98 is held for six entries: the first runs ssithraStartDuckArrow and the last
// ssithraCheckDuckArrow, five entries later. Removing a held entry shortens the time between the
// two.
const animframe_s ssithra_frames_duckshoot1[] = {F(94, ai_charge2, 0), F(95, ai_charge2, 0), F(96, ai_charge2, 0, ssithraCrouch), F(97, ai_charge2, 0), F(98, ai_charge2, 0, ssithraStartDuckArrow), F(98, ai_charge2, 0), F(98, ai_charge2, 0), F(98, ai_charge2, 0), F(98, ai_charge2, 0), F(98, ai_charge2, 0, ssithraCheckDuckArrow), F(99, ai_charge2, 0)};
const animframe_s ssithra_frames_duck1[] = {FM(94, ssithraSound, 10, 2, 2, nullptr, 0, ssithraGrowlSound), F(95), F(96, nullptr, 0, ssithraCrouch), F(97), F(98), F(99)};
const animframe_s ssithra_frames_gallop1[] = {FM(100, ssithraJump, 100, 50, 0, ssithra_ai_run, 20), F(101, ssithra_ai_run, 24), F(102, ssithra_ai_run, 32), F(103, ssithra_ai_run, 30), F(104, ssithra_ai_run, 28), F(105, ssithra_ai_run, 26), F(106, ssithra_ai_run, 24), F(107, ssithra_ai_run, 22)};
// It shows the pictures of bound1, 12 to 19, but without ssithra_ai_run. The frames add no steps
// of their own, so the motion comes from ssithraApplyJump on the first one.
constexpr auto ssithra_frames_fjump = Frames(F(12, nullptr, 0, ssithraApplyJump), FrameRun<7>(F(13)));
constexpr auto ssithra_frames_idlebasic1 = Frames(
    FrameRun<6>(F(108, ai_stand, 0)), F(114, ai_stand, 0, ssithraGrowlSound), FrameRun<11>(F(115, ai_stand, 0)),
    F(126, ai_stand, 0, ssithraGrowlSound), FrameRun<10>(F(127, ai_stand, 0)), F(137, ai_stand, 0, ssithraGrowlSound),
    FrameRun<10>(F(138, ai_stand, 0)));
// The checked direction swings along with the pictures: the yaw goes from -20 to -90, stays there
// while frame 197 is held for six entries, and is back at 0 by frame 204. Without that last zero
// the creature would go on checking off to its side.
const animframe_s ssithra_frames_idleright1[] = {FM(188, ssithraSound, 9, 2, 2, ai_stand, 0, ssithraGrowlSound), F(189, ai_stand, 0), F(190, ai_stand, 0), F(191, ai_stand, 0), FM(192, ssithraVOfs, 0, -20, 0, ai_stand, 0), FM(193, ssithraVOfs, 0, -30, 0, ai_stand, 0), FM(194, ssithraVOfs, 0, -50, 0, ai_stand, 0), FM(195, ssithraVOfs, 0, -70, 0, ai_stand, 0), FM(196, ssithraVOfs, 0, -80, 0, ai_stand, 0), FM(197, ssithraVOfs, 0, -90, 0, ai_stand, 0), F(197, ai_stand, 0), F(197, ai_stand, 0), F(197, ai_stand, 0), F(197, ai_stand, 0), F(197, ai_stand, 0), FM(198, ssithraVOfs, 0, -70, 0, ai_stand, 0), FM(199, ssithraVOfs, 0, -50, 0, ai_stand, 0), FM(200, ssithraVOfs, 0, -40, 0, ai_stand, 0), FM(201, ssithraVOfs, 0, -30, 0, ai_stand, 0), FM(202, ssithraVOfs, 0, -20, 0, ai_stand, 0), FM(203, ssithraVOfs, 0, -10, 0, ai_stand, 0), FM(204, ssithraVOfs, 0, 0, 0, ai_stand, 0), F(205, ai_stand, 0), F(206, ai_stand, 0)};
// The blow falls on the fifth frame, after steps of 20, 10, 8 and 6 have closed the distance. The
// steps total 54, so this is the attack on the move; meleest strikes on its fifth frame too but
// stays in place.
const animframe_s ssithra_frames_melee1[] = {FM(255, ssithraSound, 4, 1, 0, ai_charge2, 20), F(256, ai_charge2, 10), F(257, ai_charge2, 8), F(258, ai_charge2, 6), F(259, ai_charge2, 4, ssithraSwipe), F(260, ai_charge2, 3), F(261, ai_charge2, 3)};
const animframe_s ssithra_frames_meleest[] = {FM(248, ssithraSound, 4, 1, 0), F(249, ai_charge2, 0), F(250, ai_charge2, 0), F(251, ai_charge2, 0), F(252, ai_charge2, 0, ssithraSwipe), F(253, ai_charge2, 0), F(254, ai_charge2, 0)};
// The jump comes at frame 264 and the splash check runs on each later frame. ssithraForward joins
// at 271, rises from 120 to 200 and falls to 60 at the end, so the push forward begins only once
// the leap is under way.
const animframe_s ssithra_frames_breach1[] = {F(262), F(263), F(264, nullptr, 0, ssithraBreachJump), F(265, nullptr, 0, ssithraCheckLeaveWaterSplash), F(266, nullptr, 0, ssithraCheckLeaveWaterSplash), F(267, nullptr, 0, ssithraCheckLeaveWaterSplash), F(268, nullptr, 0, ssithraCheckLeaveWaterSplash), F(269, nullptr, 0, ssithraCheckLeaveWaterSplash), F(270, nullptr, 0, ssithraCheckLeaveWaterSplash), F(271, ssithraForward, 120, ssithraCheckLeaveWaterSplash), F(272, ssithraForward, 130, ssithraCheckLeaveWaterSplash), F(273, ssithraForward, 140, ssithraCheckLeaveWaterSplash), F(274, ssithraForward, 150, ssithraCheckLeaveWaterSplash), F(275, ssithraForward, 160, ssithraCheckLeaveWaterSplash), F(276, ssithraForward, 170, ssithraCheckLeaveWaterSplash), F(277, ssithraForward, 180, ssithraCheckLeaveWaterSplash), F(278, ssithraForward, 190, ssithraCheckLeaveWaterSplash), F(279, ssithraForward, 200, ssithraCheckLeaveWaterSplash), F(280, ssithraForward, 200, ssithraCheckLeaveWaterSplash), F(281, ssithraForward, 200, ssithraCheckLeaveWaterSplash), F(282, ssithraForward, 200, ssithraCheckLeaveWaterSplash), F(283, ssithraForward, 200, ssithraCheckLeaveWaterSplash), F(284, ssithraForward, 180, ssithraCheckLeaveWaterSplash), F(285, ssithraForward, 120, ssithraCheckLeaveWaterSplash), F(286, ssithraForward, 60, ssithraCheckLeaveWaterSplash)};
constexpr auto ssithra_frames_pain_a1 = FrameRun<2>(F(287));
// Frame 302 appears twice because a frame has a single slot for its deed: the first entry looses
// the arrow, the second runs ssithraCheckLoop once the shot is gone.
const animframe_s ssithra_frames_shoot1[] = {F(297, ai_charge2, 0), F(298, ai_charge2, 0), F(299, ai_charge2, 0), F(300, ai_charge2, 0), F(301, ai_charge2, 0), F(302, ai_charge2, 0, ssithraArrow), F(302, ai_charge2, 0, ssithraCheckLoop), F(301, ai_charge2, 0)};
constexpr auto ssithra_frames_startle1 = Frames(
    FM(318, ssithraSound, 10, 2, 2, ai_stand, 0, ssithraGrowlSound), FrameRun<37>(F(319, ai_stand, 0)));
// ssithra_check_breach runs at 359, 363 and 367, every fourth frame, so a chance to leap out comes
// several times in a cycle. It takes the slot that ssithraCheckRipple has on other frames, so
// those three make no ripple check.
const animframe_s ssithra_frames_swimforward1[] = {F(356, ssithra_ai_run, 10, ssithraCheckRipple), F(357, ssithra_ai_run, 10), F(358, ssithra_ai_run, 10, ssithraCheckRipple), FM(359, ssithraSound, 14, 4, 0, ssithra_ai_run, 12, ssithra_check_breach), F(360, ssithra_ai_run, 12, ssithraCheckRipple), F(361, ssithra_ai_run, 12, ssithraCheckRipple), F(362, ssithra_ai_run, 12, ssithraCheckRipple), F(363, ssithra_ai_run, 12, ssithra_check_breach), F(364, ssithra_ai_run, 16, ssithraCheckRipple), FM(365, ssithraSound, 14, 4, 0, ssithra_ai_run, 16), F(366, ssithra_ai_run, 12, ssithraCheckRipple), F(367, ssithra_ai_run, 12, ssithra_check_breach), F(368, ssithra_ai_run, 12, ssithraCheckRipple), F(369, ssithra_ai_run, 10, ssithraCheckRipple), F(370, ssithra_ai_run, 10, ssithraCheckRipple)};
// The same pictures and steps as swimforward1, 178 units a cycle, but moved by ai_walk in place of
// ssithra_ai_run. The breach checks remain, so a wandering swimmer makes them as well.
const animframe_s ssithra_frames_swimwander[] = {F(356, ai_walk, 10, ssithraCheckRipple), F(357, ai_walk, 10, ssithraCheckRipple), F(358, ai_walk, 10, ssithraCheckRipple), FM(359, ssithraSound, 14, 4, 0, ai_walk, 12, ssithra_check_breach), F(360, ai_walk, 12, ssithraCheckRipple), F(361, ai_walk, 12, ssithraCheckRipple), F(362, ai_walk, 12, ssithraCheckRipple), F(363, ai_walk, 12, ssithra_check_breach), F(364, ai_walk, 16, ssithraCheckRipple), FM(365, ssithraSound, 14, 4, 0, ai_walk, 16), F(366, ai_walk, 12, ssithraCheckRipple), F(367, ai_walk, 12, ssithra_check_breach), F(368, ai_walk, 12, ssithraCheckRipple), F(369, ai_walk, 10, ssithraCheckRipple), F(370, ai_walk, 10, ssithraCheckRipple)};
constexpr auto ssithra_frames_water_death1 = Frames(FM(385, ssithraSound, 2, 2, 0), FrameRun<48>(F(386)));
constexpr auto ssithra_frames_water_idle1 = FrameRun<20>(F(434, ai_stand, 0));
constexpr auto ssithra_frames_water_pain_a1 = FrameRun<2>(F(454));
constexpr auto ssithra_frames_water_pain_b1 = FrameRun<2>(F(456));
// Four arrows leave at frames 463, 466, 469 and 472, one every third frame.
const animframe_s ssithra_frames_water_shoot1[] = {F(458, ai_charge2, 0), F(459, ai_charge2, 0), F(460, ai_charge2, 0), F(461, ai_charge2, 0), F(462, ai_charge2, 0), F(463, ai_charge2, 0, ssithraArrow), F(464, ai_charge2, 0), F(465, ai_charge2, 0), F(466, ai_charge2, 0, ssithraArrow), F(467, ai_charge2, 0), F(468, ai_charge2, 0), F(469, ai_charge2, 0, ssithraArrow), F(470, ai_charge2, 0), F(471, ai_charge2, 0), F(472, ai_charge2, 0, ssithraArrow), F(473, ai_charge2, 0), F(474, ai_charge2, 0)};
// The bound check and the dive check each run once a cycle, on the first two frames. Eight frames
// cover 144 units, the same as bound1, so going from one move to the other keeps the average pace.
const animframe_s ssithra_frames_run1[] = {F(289, ssithra_ai_run, 16, ssithraBoundCheck), F(290, ssithra_ai_run, 18, ssithraDiveCheck), F(291, ssithra_ai_run, 20), F(292, ssithra_ai_run, 18), F(293, ssithra_ai_run, 16), F(294, ssithra_ai_run, 18), F(295, ssithra_ai_run, 20), F(296, ssithra_ai_run, 18)};
// The turn happens only in frames 178 to 186, where the values build from -6 to -30 and sum to
// -162. spinleft mirrors it with positive values.
const animframe_s ssithra_frames_spinright[] = {FM(168, ssithraSound, 8, 2, 2), F(169), F(170), F(171), F(172), F(173), F(174), F(175), F(176), F(177), F(178, ai_spin, -6), F(179, ai_spin, -9), F(180, ai_spin, -13), F(181, ai_spin, -16), F(182, ai_spin, -18), F(183, ai_spin, -20), F(184, ai_spin, -23), F(185, ai_spin, -27), F(186, ai_spin, -30), F(187)};
// ssithra_gallop switches a running spin to this single frame, so ssithra_decide_gallop gets its
// turn again almost at once.
const animframe_s ssithra_frames_spinright_go[] = {F(148)};
const animframe_s ssithra_frames_spinleft[] = {FM(148, ssithraSound, 8, 2, 2), F(149), F(150), F(151), F(152), F(153), F(154), F(155), F(156), F(157), F(158, ai_spin, 6), F(159, ai_spin, 9), F(160, ai_spin, 13), F(161, ai_spin, 16), F(162, ai_spin, 18), F(163, ai_spin, 20), F(164, ai_spin, 23), F(165, ai_spin, 27), F(166, ai_spin, 30), F(167)};
const animframe_s ssithra_frames_spinleft_go[] = {F(148)};
// The water idle pictures with ai_charge2 and a check on every frame, so the breach can start as
// soon as ssithraCheckFacedBreach is satisfied. If that does not happen within the 20 frames,
// ssithra_pause picks something else.
constexpr auto ssithra_frames_faceandbreach = FrameRun<20>(F(434, ai_charge2, 0, ssithraCheckFacedBreach));
const animframe_s ssithra_frames_dead_a[] = {F(31)};
const animframe_s ssithra_frames_lookright[] = {FM(168, ssithraSound, 8, 2, 2, ai_stand, 0), F(169, ai_stand, 0), F(170, ai_stand, 0), F(171, ai_stand, 0), FM(172, ssithraVOfs, -20, 0, 0, ai_stand, 0), FM(173, ssithraVOfs, -40, 0, 0, ai_stand, 0), FM(174, ssithraVOfs, -60, 0, 0, ai_stand, 0), FM(175, ssithraVOfs, -80, 0, 0, ai_stand, 0), FM(176, ssithraVOfs, -100, 0, 0, ai_stand, 0), FM(177, ssithraVOfs, -120, 0, 0, ai_stand, 0), FM(178, ssithraVOfs, -160, 0, 0, ai_stand, 0), FM(179, ssithraVOfs, -120, 0, 0, ai_stand, 0), FM(180, ssithraVOfs, -80, 0, 0, ai_stand, 0), FM(181, ssithraVOfs, -60, 0, 0, ai_stand, 0), FM(182, ssithraVOfs, -40, 0, 0, ai_stand, 0), FM(183, ssithraVOfs, -20, 0, 0, ai_stand, 0), FM(184, ssithraVOfs, 0, 0, 0, ai_stand, 0), F(185, ai_stand, 0), F(186, ai_stand, 0), F(187, ai_stand, 0)};
const animframe_s ssithra_frames_lookleft[] = {FM(148, ssithraSound, 8, 2, 2, ai_stand, 0), F(149, ai_stand, 0), F(150, ai_stand, 0), F(151, ai_stand, 0), FM(152, ssithraVOfs, 20, 0, 0, ai_stand, 0), FM(153, ssithraVOfs, 40, 0, 0, ai_stand, 0), FM(154, ssithraVOfs, 60, 0, 0, ai_stand, 0), FM(155, ssithraVOfs, 80, 0, 0, ai_stand, 0), FM(156, ssithraVOfs, 100, 0, 0, ai_stand, 0), FM(157, ssithraVOfs, 120, 0, 0, ai_stand, 0), FM(158, ssithraVOfs, 160, 0, 0, ai_stand, 0), FM(159, ssithraVOfs, 120, 0, 0, ai_stand, 0), FM(160, ssithraVOfs, 80, 0, 0, ai_stand, 0), FM(161, ssithraVOfs, 60, 0, 0, ai_stand, 0), FM(162, ssithraVOfs, 40, 0, 0, ai_stand, 0), FM(163, ssithraVOfs, 20, 0, 0, ai_stand, 0), FM(164, ssithraVOfs, 0, 0, 0, ai_stand, 0), F(165, ai_stand, 0), F(166, ai_stand, 0), F(167, ai_stand, 0)};
constexpr auto ssithra_frames_transup = FrameRun<4>(F(475));
// The four transup pictures played backwards, 478 down to 475, so the body returns to the pose in
// which transup began.
const animframe_s ssithra_frames_transdown[] = {F(478), F(477), F(476), F(475)};
// The turning slows from -20 to -5 while ssithraPanicArrow runs at frames 302 and 304. It ends in
// ssithraCollapse, as the shorter headlessloop does.
const animframe_s ssithra_frames_headless[] = {F(297, ai_spin, -20), F(298, ai_spin, -12), F(299, ai_spin, -10), F(300, ai_spin, -9), F(301, ai_spin, -8), F(302, ai_spin, -7, ssithraPanicArrow), F(303, ai_spin, -7), F(304, ai_spin, -7, ssithraPanicArrow), F(305, ai_spin, -6), F(306, ai_spin, -6), F(307, ai_spin, -6), F(308, ai_spin, -5), F(309, ai_spin, -5)};
const animframe_s ssithra_frames_headlessloop[] = {F(304, ai_spin, -5), F(305, ai_spin, -4, ssithraPanicArrow), F(306, ai_spin, -2), F(307, ai_spin, -2), F(308, ai_spin, -3), F(309, ai_spin, -4)};
// First the shooting pose is undone, 301 back to 297, then the fall of death_b1 follows from frame
// 32. It has no death sound of its own and ends on 67, the frame that dead_b holds.
constexpr auto ssithra_frames_death_c = Frames(
    F(301), F(300), F(299), F(298), F(297), FrameRun<10>(F(32)), F(42, nullptr, 0, MG_NoBlocking), FrameRun<25>(F(43)));
const animframe_s ssithra_frames_dead_b[] = {F(67)};
const animframe_s ssithra_frames_dead_water[] = {F(433)};
// The same fall as death_b1, frames 32 to 67, without the sound. The difference that matters is
// the end function: ssithraKillSelf here, where death_b1 has ssithra_dead.
constexpr auto ssithra_frames_sliced = Frames(
    FrameRun<10>(F(32)), F(42, nullptr, 0, MG_NoBlocking), FrameRun<25>(F(43)));
// ssithra_pause runs on each of the 38 frames and not just at the end, so the waiting creature
// looks at its mood all the time and can break off at once.
constexpr auto ssithra_frames_delay = Frames(
    FM(318, ssithraSound, 10, 2, 2, nullptr, 0, ssithra_pause), FrameRun<37>(F(319, nullptr, 0, ssithra_pause)));
// One frame long, so ssithraCheckUnDuck, its end function, is asked again after every frame spent
// down.
const animframe_s ssithra_frames_duckloop[] = {F(99)};
// The ducking pictures in reverse. ssithraUnCrouch runs at 95, the middle frame, before the
// creature is shown upright at 94.
const animframe_s ssithra_frames_unduck[] = {F(96, ai_charge2, 0), F(95, ai_charge2, 0, ssithraUnCrouch), F(94, ai_charge2, 0)};
constexpr auto ssithra_frames_lunge = Frames(
    F(308, ai_charge2, 0, ssithraApplyJump), FrameRun<9>(F(309, ai_charge2, 0)));

// The second argument runs when the last frame is done and is where the next move gets chosen.
// ssithra_pause asks the mood alone; the gallop and swimforward decisions first stop the body and
// look for water.
const animmove_s ssithra_move_idle1 = Move(ssithra_frames_idle1, ssithra_pause);
const animmove_s ssithra_move_walk1 = Move(ssithra_frames_walk1, ssithra_pause);
const animmove_s ssithra_move_backpedal1 = Move(ssithra_frames_backpedal1, ssithra_decide_backpedal);
const animmove_s ssithra_move_bound1 = Move(ssithra_frames_bound1, ssithra_pause);
const animmove_s ssithra_move_death_a1 = Move(ssithra_frames_death_a1, ssithra_dead);
const animmove_s ssithra_move_death_b1 = Move(ssithra_frames_death_b1, ssithra_dead);
const animmove_s ssithra_move_dive1 = Move(ssithra_frames_dive1, ssithra_decide_swimforward);
const animmove_s ssithra_move_duckshoot1 = Move(ssithra_frames_duckshoot1, ssithraCheckUnDuck);
const animmove_s ssithra_move_duck1 = Move(ssithra_frames_duck1, ssithra_decide_gallop);
const animmove_s ssithra_move_gallop1 = Move(ssithra_frames_gallop1, ssithra_decide_gallop);
const animmove_s ssithra_move_fjump = Move(ssithra_frames_fjump, ssithra_decide_gallop);
const animmove_s ssithra_move_idlebasic1 = Move(ssithra_frames_idlebasic1, ssithra_pause);
const animmove_s ssithra_move_idleright1 = Move(ssithra_frames_idleright1, ssithra_pause);
const animmove_s ssithra_move_melee1 = Move(ssithra_frames_melee1, ssithra_decide_gallop);
const animmove_s ssithra_move_meleest = Move(ssithra_frames_meleest, ssithra_decide_gallop);
const animmove_s ssithra_move_breach1 = Move(ssithra_frames_breach1, ssithra_decide_gallop);
const animmove_s ssithra_move_pain_a1 = Move(ssithra_frames_pain_a1, ssithra_pain_react);
const animmove_s ssithra_move_shoot1 = Move(ssithra_frames_shoot1, ssithra_decide_gallop);
const animmove_s ssithra_move_startle1 = Move(ssithra_frames_startle1, ssithra_pause);
const animmove_s ssithra_move_swimforward1 = Move(ssithra_frames_swimforward1, ssithra_decide_swimforward);
const animmove_s ssithra_move_swimwander = Move(ssithra_frames_swimwander, ssithra_decide_swimforward);
const animmove_s ssithra_move_water_death1 = Move(ssithra_frames_water_death1, ssithraWaterDead);
const animmove_s ssithra_move_water_idle1 = Move(ssithra_frames_water_idle1, ssithra_pause);
const animmove_s ssithra_move_water_pain_a1 = Move(ssithra_frames_water_pain_a1, ssithra_pain_react);
const animmove_s ssithra_move_water_pain_b1 = Move(ssithra_frames_water_pain_b1, ssithra_pain_react);
const animmove_s ssithra_move_water_shoot1 = Move(ssithra_frames_water_shoot1, ssithra_decide_swimforward);
const animmove_s ssithra_move_run1 = Move(ssithra_frames_run1, ssithra_decide_gallop);
const animmove_s ssithra_move_spinright = Move(ssithra_frames_spinright, ssithra_decide_gallop);
const animmove_s ssithra_move_spinright_go = Move(ssithra_frames_spinright_go, ssithra_decide_gallop);
const animmove_s ssithra_move_spinleft = Move(ssithra_frames_spinleft, ssithra_decide_gallop);
const animmove_s ssithra_move_spinleft_go = Move(ssithra_frames_spinleft_go, ssithra_decide_gallop);
const animmove_s ssithra_move_faceandbreach = Move(ssithra_frames_faceandbreach, ssithra_pause);
// A dead pose has no end function, so no decision code runs and the body keeps this one frame.
const animmove_s ssithra_move_dead_a = Move(ssithra_frames_dead_a, nullptr);
const animmove_s ssithra_move_lookright = Move(ssithra_frames_lookright, ssithra_pause);
const animmove_s ssithra_move_lookleft = Move(ssithra_frames_lookleft, ssithra_pause);
const animmove_s ssithra_move_transup = Move(ssithra_frames_transup, ssithra_water_shoot);
const animmove_s ssithra_move_transdown = Move(ssithra_frames_transdown, ssithra_decide_swimforward);
const animmove_s ssithra_move_headless = Move(ssithra_frames_headless, ssithraCollapse);
const animmove_s ssithra_move_headlessloop = Move(ssithra_frames_headlessloop, ssithraCollapse);
const animmove_s ssithra_move_death_c = Move(ssithra_frames_death_c, ssithra_dead);
const animmove_s ssithra_move_dead_b = Move(ssithra_frames_dead_b, nullptr);
const animmove_s ssithra_move_dead_water = Move(ssithra_frames_dead_water, nullptr);
const animmove_s ssithra_move_sliced = Move(ssithra_frames_sliced, ssithraKillSelf);
const animmove_s ssithra_move_delay = Move(ssithra_frames_delay, ssithra_pause);
const animmove_s ssithra_move_duckloop = Move(ssithra_frames_duckloop, ssithraCheckUnDuck);
const animmove_s ssithra_move_unduck = Move(ssithra_frames_unduck, ssithra_decide_gallop);
const animmove_s ssithra_move_lunge = Move(ssithra_frames_lunge, ssithra_decide_gallop);

// One entry for each ANIM_ number, in the order of those numbers, since SetAnim is called with the
// number alone. A new move needs its enum value and its row at the same place; a missing row would
// leave a null entry at the end.
const MoveName ssithra_moves[NUM_ANIMS] = {
    {"ssithra_move_idle1", &ssithra_move_idle1},
    {"ssithra_move_walk1", &ssithra_move_walk1},
    {"ssithra_move_backpedal1", &ssithra_move_backpedal1},
    {"ssithra_move_bound1", &ssithra_move_bound1},
    {"ssithra_move_death_a1", &ssithra_move_death_a1},
    {"ssithra_move_death_b1", &ssithra_move_death_b1},
    {"ssithra_move_dive1", &ssithra_move_dive1},
    {"ssithra_move_duckshoot1", &ssithra_move_duckshoot1},
    {"ssithra_move_duck1", &ssithra_move_duck1},
    {"ssithra_move_gallop1", &ssithra_move_gallop1},
    {"ssithra_move_fjump", &ssithra_move_fjump},
    {"ssithra_move_idlebasic1", &ssithra_move_idlebasic1},
    {"ssithra_move_idleright1", &ssithra_move_idleright1},
    {"ssithra_move_melee1", &ssithra_move_melee1},
    {"ssithra_move_meleest", &ssithra_move_meleest},
    {"ssithra_move_breach1", &ssithra_move_breach1},
    {"ssithra_move_pain_a1", &ssithra_move_pain_a1},
    {"ssithra_move_shoot1", &ssithra_move_shoot1},
    {"ssithra_move_startle1", &ssithra_move_startle1},
    {"ssithra_move_swimforward1", &ssithra_move_swimforward1},
    {"ssithra_move_swimwander", &ssithra_move_swimwander},
    {"ssithra_move_water_death1", &ssithra_move_water_death1},
    {"ssithra_move_water_idle1", &ssithra_move_water_idle1},
    {"ssithra_move_water_pain_a1", &ssithra_move_water_pain_a1},
    {"ssithra_move_water_pain_b1", &ssithra_move_water_pain_b1},
    {"ssithra_move_water_shoot1", &ssithra_move_water_shoot1},
    {"ssithra_move_run1", &ssithra_move_run1},
    {"ssithra_move_spinright", &ssithra_move_spinright},
    {"ssithra_move_spinright_go", &ssithra_move_spinright_go},
    {"ssithra_move_spinleft", &ssithra_move_spinleft},
    {"ssithra_move_spinleft_go", &ssithra_move_spinleft_go},
    {"ssithra_move_faceandbreach", &ssithra_move_faceandbreach},
    {"ssithra_move_dead_a", &ssithra_move_dead_a},
    {"ssithra_move_lookright", &ssithra_move_lookright},
    {"ssithra_move_lookleft", &ssithra_move_lookleft},
    {"ssithra_move_transup", &ssithra_move_transup},
    {"ssithra_move_transdown", &ssithra_move_transdown},
    {"ssithra_move_headless", &ssithra_move_headless},
    {"ssithra_move_headlessloop", &ssithra_move_headlessloop},
    {"ssithra_move_death_c", &ssithra_move_death_c},
    {"ssithra_move_dead_b", &ssithra_move_dead_b},
    {"ssithra_move_dead_water", &ssithra_move_dead_water},
    {"ssithra_move_sliced", &ssithra_move_sliced},
    {"ssithra_move_delay", &ssithra_move_delay},
    {"ssithra_move_duckloop", &ssithra_move_duckloop},
    {"ssithra_move_unduck", &ssithra_move_unduck},
    {"ssithra_move_lunge", &ssithra_move_lunge},
};

// clang-format on

const classfiles_s ssithra_files(MODEL, ssithra_moves, SoundNames);

// ---------------------------------------------------------------------------
// Message receivers

void ssithra_stand(edict_s *self, qmessage_s *)
{
    // The delay mood is tested before the water, so a stand order cannot end a wait, not even for
    // a swimmer.
    if (self->monsterinfo.ai_mood == MOOD_DELAY) {
        SetAnim(self, ANIM_DELAY);
        return;
    }
    if (ssithraCheckInWater(self)) {
        SetAnim(self, ANIM_WATER_IDLE1);
        return;
    }
    // The choice depends on the move now playing. From idle1 about one order in five goes to
    // idlebasic1; from idleright1 it is about two in five. Coming from other moves it starts with
    // idle1.
    switch (self->anim_id) {
    case ANIM_IDLE1:
        SetAnim(self, flrand(0, 10) >= 8 ? ANIM_IDLEBASIC1 : ANIM_IDLE1);
        break;
    case ANIM_IDLERIGHT1:
        SetAnim(self, flrand(0, 10) >= 6 ? ANIM_IDLEBASIC1 : ANIM_IDLE1);
        break;
    default:
        SetAnim(self, ANIM_IDLE1);
        break;
    }
}

// This does not look for water. The swimming form of wandering is chosen in SsithraCheckMood.
void ssithra_walk(edict_s *self, qmessage_s *) { SetAnim(self, Fixed(self) ? ANIM_DELAY : ANIM_WALK1); }

void ssithra_gallop(edict_s *self, qmessage_s *)
{
    // A spin on the spot finishes before anything else.
    if (InAnim(self, ANIM_SPINRIGHT)) {
        SetAnim(self, ANIM_SPINRIGHT_GO);
        return;
    }
    if (InAnim(self, ANIM_SPINLEFT)) {
        SetAnim(self, ANIM_SPINLEFT_GO);
        return;
    }
    // An enemy that is gone or dead turns a run order into idling. The test comes before the
    // one-time flags below, so those are kept for a live enemy.
    if (!self->enemy || self->enemy->health <= 0) {
        SetAnim(self, ANIM_IDLE1);
        return;
    }
    if (Fixed(self)) {
        SetAnim(self, ANIM_DELAY);
        return;
    }
    // The flag is cleared as it is used, so the breach happens once. If the spin flag is set too,
    // it stays for a later run order, because this branch returns first.
    if (self->spawnflags & SSF_BREACH_FIRST) {
        self->spawnflags &= ~SSF_BREACH_FIRST;
        SetAnim(self, ANIM_BREACH1);
        return;
    }
    // ssithraAlerted sets this flag when the source or the enemy was not in front. The spin starts
    // here; the next run order that finds it still playing moves it to its _go frame.
    if (self->spawnflags & SSF_SPIN_FIRST) {
        self->spawnflags &= ~SSF_SPIN_FIRST;
        SetAnim(self, irand(0, 1) == 1 ? ANIM_SPINRIGHT : ANIM_SPINLEFT);
        return;
    }
    SetAnim(self, ANIM_RUN1);
}

void ssithra_idlebasic(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_IDLEBASIC1); }

void ssithra_sight(edict_s *self, qmessage_s *)
{
    // A creature with a targetname, in c_mode or with misc_index changed from -1 stays silent.
    // Spawning sets misc_index to -1, so a fresh one passes that last test.
    if (self->targetname || self->monsterinfo.c_mode || self->monsterinfo.misc_index != -1)
        return;
    if (M_CheckAlert(self, 200))
        Sound(self, irand(SND_VOICE1, SND_VOICE6), CHAN_BODY);
}

void ssithra_check_mood(edict_s *self, qmessage_s *msg)
{
    // The mood in the message is written straight into ai_mood, so the check that follows starts
    // from it.
    ParseMsgParms(msg, "i", &self->monsterinfo.ai_mood);
    SsithraCheckMood(self);
}

// Something behind it: a look round, a start, or a turn on the spot when it
// runs.
bool LooksRound(edict_s *self, const vec3_t spot, float debounce)
{
    // Half the calls decline, and idlebasic1 always does. False tells ssithraAlerted to go on and
    // take the enemy now, while true means that it only looked and is not yet roused.
    if (irand(0, 1) != 1 || InAnim(self, ANIM_IDLEBASIC1))
        return false;
    monsterinfo_s &mi = self->monsterinfo;
    // Until this time ssithraAlerted skips its darkness roll, so a creature that has just looked
    // round notices a second alert more readily.
    mi.alert_time = debounce;
    vec3_t saved;
    VectorCopy(mi.facing_offset, saved);
    // The test is made as if it were looking along yaw -90, the farthest point of idleright1. A
    // spot that would be in front then gets the look to the side; one still out of sight gets the
    // start. The whole offset is put back before a move is set.
    mi.facing_offset[YAW] = -90;
    const bool behind = !infront_pos(self, spot);
    VectorCopy(saved, mi.facing_offset);
    SetAnim(self, behind ? ANIM_STARTLE1 : ANIM_IDLERIGHT1);
    return true;
}

qboolean ssithraAlerted(edict_s *self, alertent_s *alert, edict_s *enemy)
{
    monsterinfo_s &mi = self->monsterinfo;
    // The roll lies between 6 and 77 and must not exceed the light on the enemy. At a light of 20
    // about four alerts in five are ignored, at 77 or more none, below 6 all. The roll is skipped
    // before alert_time runs out, at skill 3 and up, for night eyes and for sources seen in the
    // dark.
    if (level.time > mi.alert_time && !(alert->alert_svflags & ALERT_SEEN_IN_DARK) && skill->value < 3 &&
        !(mi.aiflags & AIF_NIGHTEYE) && flrand(6, 77) > static_cast<float>(enemy->seen_light))
        return false;

    if (!infront_pos(self, alert->origin)) {
        // The later of the alert's lifetime and four seconds from now is used. At time 10 a
        // lifetime of 12 gives 14, and a lifetime of 20 gives 20.
        if (LooksRound(self, alert->origin, std::max(alert->lifetime, level.time + 4)))
            return false;
        // It declined to look round, so it takes the enemy at once, and its first run order
        // becomes a turn on the spot.
        self->spawnflags |= SSF_SPIN_FIRST;
    } else if (!infront(self, enemy)) {
        if (LooksRound(self, enemy->entstate.origin, level.time + 4))
            return false;
        self->spawnflags |= SSF_SPIN_FIRST;
    }
    // When the one noticed is itself a monster, its alert is followed to the enemy it names, so a
    // fellow monster does not become the target.
    self->enemy = (enemy->server_flags & SVF_MONSTER) ? alert->enemy : enemy;
    FoundTarget(self, true);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// The decisions at the ends of moves

// Held in place, it waits where it would jump; its stand and wandering
// look for water first.
constexpr moodorders_s kMoodOrders{
    .attack = MoodAttack(),
    .navigate = MoodOrder(GMSG_RUN),
    .pursue = MoodOrder(GMSG_RUN),
    .delay = MoodAnim(ANIM_DELAY),
    .jump = MoodAnim(ANIM_FJUMP, ANIM_DELAY),
    .backup = MoodOrder(GMSG_FALLBACK),
    .walk = MoodOrder(GMSG_WALK),
};

bool SsithraCheckMood(edict_s *self)
{
    // The second argument is true only for a creature that is held in place and already waiting in
    // the delay move.
    M_ThinkMood(self, Fixed(self) && InAnim(self, ANIM_DELAY));
    // True means the shared table chose something. Stand and wander have no entry there and fall
    // through to the switch; for other moods false tells the caller that the present move was left
    // alone.
    if (M_FollowMood(self, kMoodOrders, Fixed(self)))
        return true;
    switch (self->monsterinfo.ai_mood) {
    case MOOD_STAND:
        ssithra_decide_stand(self);
        return true;
    case MOOD_WANDER:
        SetAnim(self, ssithraCheckInWater(self) ? ANIM_SWIMWANDER : ANIM_WALK1);
        return true;
    default:
        return false;
    }
}

void ssithra_pause(edict_s *self) { SsithraCheckMood(self); }

void ssithra_decide_stand(edict_s *self)
{
    if (ssithraCheckInWater(self)) {
        SetAnim(self, ANIM_WATER_IDLE1);
        return;
    }
    // From the two plain idles, 70 percent go to idle1. A fresh roll sends 21 percent to
    // idleright1, and the last 9 percent split evenly between looking left and right.
    switch (self->anim_id) {
    case ANIM_IDLE1:
    case ANIM_IDLEBASIC1:
        if (flrand(0, 10) < 7)
            SetAnim(self, ANIM_IDLE1);
        else if (flrand(0, 10) < 7)
            SetAnim(self, ANIM_IDLERIGHT1);
        else
            SetAnim(self, flrand(0, 10) >= 5 ? ANIM_LOOKLEFT : ANIM_LOOKRIGHT);
        break;
    // After a look it goes back to a plain idle, 60 percent idle1 and 40 percent idlebasic1, so
    // two looks never follow each other directly.
    case ANIM_IDLERIGHT1:
    case ANIM_LOOKRIGHT:
    case ANIM_LOOKLEFT:
        SetAnim(self, flrand(0, 10) >= 6 ? ANIM_IDLEBASIC1 : ANIM_IDLE1);
        break;
    default:
        SetAnim(self, ANIM_IDLE1);
        break;
    }
}

void ssithra_decide_gallop(edict_s *self)
{
    // Held in place, it waits and leaves here, before the velocity is touched or the mood is
    // asked.
    if (Fixed(self)) {
        SetAnim(self, ANIM_DELAY);
        return;
    }
    // Breach, jump and lunge end here with speed left over from the leap. Without this it would
    // carry into the next move.
    VectorClear(self->velocity);
    self->count = 0;
    // A default set before the mood is asked. If SsithraCheckMood picks a move, that one wins; if
    // it returns false, the run or swim stands.
    SetAnim(self, ssithraCheckInWater(self) ? ANIM_SWIMFORWARD1 : ANIM_RUN1);
    SsithraCheckMood(self);
}

void ssithra_decide_swimforward(edict_s *self)
{
    VectorClear(self->velocity);
    self->count = 0;
    // Out of water it runs. In water only the end of a shot changes the move, to transdown; a swim
    // is left as it is. Transdown ends here again but no longer matches ANIM_WATER_SHOOT1, so it
    // does not repeat itself. The mood may still override the choice.
    if (!ssithraCheckInWater(self))
        SetAnim(self, ANIM_RUN1);
    else if (InAnim(self, ANIM_WATER_SHOOT1))
        SetAnim(self, ANIM_TRANSDOWN);
    SsithraCheckMood(self);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_ssithra, G_CALLBACK(ssithraGrowlSound), G_CALLBACK(ssithraSound), G_CALLBACK(ssithraVOfs),
            G_CALLBACK(ssithra_decide_backpedal), G_CALLBACK(ssithra_water_shoot), G_CALLBACK(ssithraAlerted),
            G_CALLBACK(ssithra_pause), G_CALLBACK(ssithra_decide_stand), G_CALLBACK(ssithra_decide_gallop),
            G_CALLBACK(ssithra_decide_swimforward));

}  // namespace ssithra

using namespace ssithra;

namespace {

// Pairs each message with its handler for M_ClassStatics. The handlers return nothing and steer
// the creature through SetAnim, flags and mood, so a message missing from this table gets no
// answer of the ssithra's own.
const msgreceiver_s ssithra_receivers[] = {
    {GMSG_STAND, ssithra_stand},
    {GMSG_WALK, ssithra_walk},
    {GMSG_RUN, ssithra_gallop},
    {GMSG_JUMP, ssithraMsgJump},
    {GMSG_MELEE, ssithra_melee},
    {GMSG_MISSILE, ssithra_missile},
    {GMSG_WATCH, ssithra_idlebasic},
    {GMSG_PAIN, ssithra_pain},
    {GMSG_DEATH, ssithra_death},
    {GMSG_FALLBACK, ssithra_backup},
    {GMSG_SIGHT, ssithra_sight},
    {GMSG_CHECK_MOOD, ssithra_check_mood},
    {GMSG_DISMEMBER, MG_parse_dismember_msg},
    {GMSG_EVADE, ssithra_evade},
    {GMSG_DEATH_PAIN, ssithra_dead_pain},
};

}  // namespace

void SsithraStaticsInit()
{
    // Installs ssithraCheckJump as the class's answer to a blocked run. It is set once for the
    // class, not for each creature.
    classStatics[CID_PLAGUE_SSITHRA].hooks.run_blocked = ssithraCheckJump;
    resources = M_ClassStatics(CID_PLAGUE_SSITHRA, ssithra_receivers, ssithra_files);
}

void SP_monster_plague_ssithra(edict_s *self)
{
    const int  skill_level = static_cast<int>(skill->value);
    // The chance of a tough one is one in three at skill 0, one in four at skill 1 and one in two
    // from skill 2 up. The flag picks the skin further down, so it has to be settled first.
    const bool tough = skill_level <= 0 ? irand(0, 2) == 0 : skill_level == 1 ? irand(0, 3) == 0 : irand(0, 1) == 1;
    if (tough)
        self->spawnflags |= SSF_TOUGH;
    // A creature told to breach first is also marked as one that leaps, whether or not the map set
    // that flag.
    if (self->spawnflags & SSF_BREACH_FIRST)
        self->spawnflags |= SSF_LEAPS;
    self->class_id = CID_PLAGUE_SSITHRA;
    // If monster_start refuses, the rest of the set-up is skipped and the entity must not be used
    // here any more.
    if (!monster_start(self))
        return;

    monsterinfo_s &mi = self->monsterinfo;
    self->msgHandler = G_CB(DefaultMsgHandler);
    mi.alert = G_CB(ssithraAlerted);
    self->think = G_CB(walkmonster_start_go);
    mi.dismember = G_CB(ssithra_dismember);
    self->materialtype = MAT_FLESH;
    self->entity_flags |= FL_IMMUNE_SLIME;
    // The position is sorted out first, so that the water check after it works with the state at
    // the spawn point.
    M_CatagorizePosition(self);
    ssithraCheckInWater(self);
    self->isBlocked = G_CB(ssithra_blocked);

    // Health below 1, as when the map gives none, becomes 125 before MonsterHealth adjusts it. The
    // result is also stored as the maximum, so both start equal.
    if (self->health < 1)
        self->health = 125;
    self->health = self->health_max = MonsterHealth(self->health);
    self->yaw_speed = 20;
    VectorClear(self->added_velocity);
    self->mass = 200;
    self->movetype = PHYSICSTYPE_STEP;
    self->solid = SOLID_BBOX;
    // The value ssithra_sight expects; with any other the creature would keep silent at the sight
    // of an enemy.
    mi.misc_index = -1;
    VectorCopy(STDMinsForClass[CID_PLAGUE_SSITHRA], self->box_min);
    VectorCopy(STDMaxsForClass[CID_PLAGUE_SSITHRA], self->box_max);
    // Eyes sit at four fifths of the box height above the origin, cut to a whole number: a top of
    // 36 would give 28.
    self->eye_height = static_cast<int>(self->box_max[2] * 0.8f);
    self->entstate.modelindex = static_cast<byte>(resources->modelindex);
    self->touch = G_CB(M_Touch);

    // Skins go in pairs, 0 or 2 here, and the next number up is used for a changed crest below.
    // Adding a skin between them would break that step.
    self->entstate.skinnum = (self->spawnflags & SSF_TOUGH) ? 2 : 0;
    self->entstate.scale = mi.move_scale = 1.1f;
    for (int node : {NODE_LOWER_CAP, NODE_NECK_STUMP, NODE_UPPER_CAP, NODE_SPARE})
        self->entstate.mesh_nodes[node].flags |= MESH_NODE_HIDDEN;

    // Records whether the loop changed a crest. A chieftain set by the map skips the loop, so this
    // stays false and it takes the chieftain branch.
    bool spoiled = false;
    if (!(self->spawnflags & SSF_CHIEFTAIN)) {
        for (int node = NODE_CREST1; node <= NODE_CREST4; node++) {
            // Five of eleven rolls spare a crest. All four are spared in about one spawn in 23,
            // and such a creature becomes a chieftain by chance.
            if (irand(0, 10) >= 6)
                continue;
            spoiled = true;
            meshnode_s &n = self->entstate.mesh_nodes[node];
            // A spoiled crest either keeps its place with the next skin, 1 or 3, or is hidden. The
            // second case is slightly more likely, six rolls in eleven.
            if (irand(0, 10) < 5) {
                n.flags |= MESH_NODE_OWN_SKIN;
                n.skin = static_cast<int>(self->entstate.skinnum) + 1;
            } else {
                n.flags |= MESH_NODE_HIDDEN;
            }
        }
    }
    byte *tint = self->entstate.color;
    tint[3] = 255;
    if (!spoiled) {
        // A chieftain: bigger, tougher, yellower, with the heavy arrow.
        self->entstate.scale = mi.move_scale = 1.5f;
        // Added after MonsterHealth has run, so the 75 is not adjusted by it. The maximum is
        // raised to match.
        self->health += 75;
        self->health_max = self->health;
        // Marks a chieftain made by chance the same way as one set in the map, so code that tests
        // the flag treats both alike.
        self->spawnflags |= SSF_CHIEFTAIN;
        tint[0] = tint[1] = 255;
        tint[2] = 128;
    } else {
        // Each channel gets its own value from 150 to 250, which fits a byte and gives the
        // ordinary ones slightly different colours.
        for (int i = 0; i < 3; i++)
            tint[i] = static_cast<byte>(200 + irand(-50, 50));
    }

    // The cast only satisfies the field's type. The text is a literal, so it must not be written
    // to or freed through this pointer.
    mi.rival_classname = const_cast<char *>("obj_barrel");
    MG_InitMoods(self);
    // One creature in three gets this flag, added on top of what MG_InitMoods has set up.
    if (irand(0, 2) == 0)
        mi.ai_mood_flags |= MOODF_PREDICT;
    // The first order is sent once the message handler, the water state and the moods are in
    // place, since ssithra_stand reads the mood and the water.
    M_Order(self, GMSG_STAND);
    self->server_flags |= SVF_KEEP_BOX;
    self->entity_flags |= FL_AMPHIBIAN;
}

// The lying corpse a map places as a prop.
void SP_obj_corpse_ssithra(edict_s *self)
{
    // A flat box, 60 by 24 and only 4 high, to fit a body lying down; the origin is then raised by
    // 26.
    VectorSet(self->box_min, -30, -12, -2);
    VectorSet(self->box_max, 30, 12, 2);
    self->entstate.origin[2] += 26;
    // The model is looked up by its path, not through resources, so the prop does not depend on
    // SsithraStaticsInit.
    self->entstate.modelindex = static_cast<byte>(gi.modelindex(MODEL));
    // The last frame of death_a1, the same pose that dead_a holds. If those frames are renumbered,
    // this number has to follow.
    self->entstate.frame = 31;
    self->entstate.skinnum = self->style == 0 ? 1 : 0;
    self->spawnflags |= 0x08;
    self->server_flags |= SVF_DEADMONSTER;
    ObjectInit(self, 120, 80, MAT_FLESH, SOLID_BBOX);
}

// A separate list because these two functions live outside the ssithra namespace, where the first
// list stands.
G_CALLBACKS(m_ssithra_spawn, G_CALLBACK(SP_monster_plague_ssithra), G_CALLBACK(SP_obj_corpse_ssithra));
