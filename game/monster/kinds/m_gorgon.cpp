// The gorgon: a fast four-legged reptile that hunts in packs. It charges and
// bites, hops aside or leaps at its enemy, roars to wake the gorgons around
// it and eats quietly until something comes close. This file holds its
// spawn, moves, receivers, standing, walking, running, attack choice, roar,
// eating, pain and death; its jumps, water, snatching, slips and evasion
// are in m_gorgon_moves.cpp.
#include "m_gorgon.h"
#include "m_gorgon_local.h"
#include "game/save/g_callback_list.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace gorgon {

// Filled in by GorgonStaticsInit and read by PlaySlot and SP_monster_gorgon, so the statics must
// be set up before a gorgon spawns or makes a sound.
classresource_s *resources;

namespace {

constexpr const char *MODEL = "models/monsters/gorgon/tris.fm";

// By slot; the slot order is what the code plays.
constexpr const char *SoundNames[NUM_SOUNDS] = {
    "monsters/gorgon/pain1.wav",     "monsters/gorgon/pain2.wav",      "monsters/gorgon/gurgle.wav",
    "monsters/gorgon/death1.wav",    "monsters/gorgon/gib.wav",        "monsters/gorgon/meleehit1.wav",
    "monsters/gorgon/meleehit2.wav", "monsters/gorgon/meleemiss1.wav", "monsters/gorgon/meleemiss2.wav",
    "monsters/gorgon/footstep1.wav", "monsters/gorgon/footstep2.wav",  "monsters/gorgon/footstep3.wav",
    "monsters/gorgon/footstep4.wav", "monsters/gorgon/growl1.wav",     "monsters/gorgon/growl2.wav",
    "monsters/gorgon/growl3.wav",    "monsters/gorgon/land.wav",
};

constexpr int   BITE_FLAGS = DMGF_MARKED;
// Used both to look for sleepers and to wake them, so the two searches cover the same ground.
constexpr float ROAR_RADIUS = 500;

// The point lies half the height of the box up along the body's own up vector, then the front
// extent of the box along forward. The caller passes the forward vector it has already worked out.
// Both gorgon_melee and gorgonbite measure from here.
void MouthPoint(const edict_s *self, const vec3_t forward, vec3_t out)
{
    vec3_t up;
    AngleVectors(self->entstate.angles, nullptr, nullptr, up);
    VectorMA(self->entstate.origin, 0.5f * self->box_max[2], up, out);
    VectorMA(out, self->box_max[0], forward, out);
}

bool Eating(const edict_s *self) { return self->monsterinfo.aiflags & AIF_EATING; }

// gorgonCheckMood asks this so that a run already playing is not started again from its first
// frame.
bool RunMove(const edict_s *self)
{
    return PlayingAnim(self, ANIM_RUN1) || PlayingAnim(self, ANIM_RUN2) || PlayingAnim(self, ANIM_RUN3);
}

// Of the 101 values irand can give, ten pick the tear, ten the pull back and the other 81 the
// plain loop.
void EatChoice(edict_s *self)
{
    const int r = irand(0, 100);
    SetAnim(self, r < 10 ? ANIM_EAT_TEAR : r < 20 ? ANIM_EAT_PULLBACK : ANIM_EAT_LOOP);
}

// The yaw still to turn toward the ideal one, 0..360.
float YawOffset(const edict_s *self) { return anglemod(self->entstate.angles[YAW] - self->ideal_yaw); }

// ---------------------------------------------------------------------------
// Sounds of frames

void gorgon_footstep(edict_s *self)
{
    const int r = irand(0, 100);
    PlaySlot(self, r < 25 ? SND_STEP1 : r < 50 ? SND_STEP2 : r < 75 ? SND_STEP3 : SND_STEP4, CHAN_BODY);
}

// Hung on several frames of both roars. Three times in five it plays a pain or death cry, each
// equally likely. Otherwise it leaves it to gorgon_growl, which is itself silent about seven times
// in ten, so roughly a quarter of these frames make no sound.
void gorgon_roar_sound(edict_s *self)
{
    const int r = irand(0, 100);
    if (r < 60)
        PlaySlot(self, r < 20 ? SND_PAIN1 : r < 40 ? SND_PAIN2 : SND_DIE, CHAN_VOICE);
    else
        gorgon_growl(self);
}

// Plays the landing sound and nothing more.
void gorgon_smoke(edict_s *self) { gorgon_land(self); }

// The Melee5 table hangs this on its entries 0 and 4, the same indices tested here. If the steps
// move to other entries, this test has to move with them.
void gorgon_melee5check(edict_s *self)
{
    if (self->monsterinfo.currframeindex == 0 || self->monsterinfo.currframeindex == 4)
        gorgon_footstep(self);
}

// ---------------------------------------------------------------------------
// The pack

// Another gorgon a roar would wake: alive, without an enemy, not yet woken.
bool Wakeable(const edict_s *self, const edict_s *e)
{
    // The search is centred on the roarer, so it has to rule itself out. A gorgon that already has
    // an enemy is left to its own fight.
    return e != self && e->health > 0 && !e->enemy && (e->server_flags & SVF_MONSTER) && e->class_id == CID_GORGON &&
           !e->monsterinfo.misc_flag && ok_to_wake(e, true, true);
}

// Stops at the first sleeper found. gorgon_run asks this before it spends a roar and its ten
// second pause.
qboolean gorgonFindAsleepGorgons(edict_s *self)
{
    for (edict_s *e = findradius(nullptr, self->entstate.origin, ROAR_RADIUS); e;
         e = findradius(e, self->entstate.origin, ROAR_RADIUS))
        if (Wakeable(self, e))
            return 1;
    return 0;
}

// Runs on the first frame of the Roar move and gives the roarer's enemy to each sleeper in range
// that also lies in its hearing set. Roar2 does not call it, so that move is sound alone.
void gorgonRoar(edict_s *self)
{
    if (!self->enemy)
        return;
    for (edict_s *e = findradius(nullptr, self->entstate.origin, ROAR_RADIUS); e;
         e = findradius(e, self->entstate.origin, ROAR_RADIUS)) {
        if (!Wakeable(self, e) || !gi.inPHS(self->entstate.origin, e->entstate.origin))
            continue;
        // The mark keeps the woken gorgon from roaring in its own gorgon_run, so one roar does not
        // set off a chain of them through the pack.
        WokenByRoar(e) = 1;
        // Must be set before FoundTarget, which acts on the enemy the monster already has.
        e->enemy = self->enemy;
        FoundTarget(e, false);
        // Answered by gorgon_roar_response, which may hold the gorgon back for a moment before it
        // roars in reply.
        QPostMessage(e, GMSG_VOICE_RESPONSE, PRI_DIRECTIVE, nullptr);
    }
}

// The delayed half of the answer to a roar. It clears itself from pre_think so that it runs once;
// gorgonCheckMood puts the usual gorgon_prethink back when the Roar2 move ends.
void gorgon_roar_response_go(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    mi.pre_think_time = -1;
    mi.pre_think = nullptr;
    // Left in the eating mood, the gorgon would go back to its meal at the next mood check after
    // the roar.
    if (mi.ai_mood == MOOD_EAT)
        mi.ai_mood = MOOD_PURSUE;
    SetAnim(self, ANIM_ROAR2);
    // gorgon_roar_response put the next think ten seconds off. Without this line the roar would
    // stand still on its first frame until then.
    self->think_time = level.time + FRAMETIME;
}

// One time in four the gorgon gives no answer and simply carries on with the enemy it was handed.
void gorgon_roar_response(edict_s *self, qmessage_s *)
{
    if (irand(0, 3) == 0)
        return;
    // Takes the place of gorgon_prethink for the wait. Each gorgon draws its own delay of half a
    // second to two seconds, so the replies are spread out.
    self->monsterinfo.pre_think = G_CB(gorgon_roar_response_go);
    self->monsterinfo.pre_think_time = level.time + flrand(0.5f, 2.0f);
    // Holds off normal thinking during the wait. Ten seconds is well beyond the longest delay of
    // two, and gorgon_roar_response_go brings the think forward again.
    self->think_time = level.time + 10;
}

// ---------------------------------------------------------------------------
// Attack choice

// Close in it attacks; farther off it may glance at an enemy behind it, and
// an eating gorgon goes on eating.
bool gorgon_check_attack(edict_s *self)
{
    edict_s *enemy = self->enemy;
    if (!M_ValidTarget(self, enemy) || !clear_visible(self, enemy))
        return false;
    // Read again after the checks above, so that the distance is taken to the enemy as they leave
    // it.
    enemy = self->enemy;
    vec3_t dir;
    VectorSubtract(enemy->entstate.origin, self->entstate.origin, dir);
    const float d = VectorNormalize(dir);
    // Close in, the choice is handed to gorgon_melee through the order. The true result tells
    // gorgon_stand that something has been chosen and that it must not set an animation over it.
    if (d < 200) {
        // The cast drops the fraction: at level time 12.7 the sum is 13.7 and 13 is stored.
        self->hostile_until = static_cast<int>(level.time + 1);
        M_Order(self, GMSG_MELEE);
        return true;
    }
    // From 400 units on this branch is certain. Between 200 and 400 it is taken three times in
    // four, and the fourth time ends in the growl at the bottom.
    if (d >= 400 || irand(0, 3) != 0) {
        if (irand(0, 3) == 0) {
            vec3_t forward, right;
            AngleVectors(self->entstate.angles, forward, right, nullptr);
            const float ahead = DotProduct(forward, dir);
            // Both vectors have length one, so the bounds stand for angles of about 104 to 148
            // degrees off the nose: behind and to one side, but not straight behind. The sign of
            // the dot product with right then picks the side to glance to.
            if (ahead > -0.85f && ahead < -0.25f) {
                gorgon_growl(self);
                SetAnim(self, DotProduct(right, dir) <= 0 ? ANIM_STAND2 : ANIM_STAND3);
                return true;
            }
            return false;
        }
        if (!Eating(self))
            return false;
        EatChoice(self);
        return true;
    }
    // Growls at most and returns true, so the animation that is playing is left alone.
    gorgon_growl(self);
    return true;
}

// ---------------------------------------------------------------------------
// Frame actions

void gorgon_ai_run(edict_s *self, float dist)
{
    // Frame action of the three run moves: it faces the goal, adds the weave to the ideal yaw and
    // then moves. A next_idle_time of -1 turns the weave off.
    monsterinfo_s &mi = self->monsterinfo;
    MG_FaceGoal(self, false);
    // The run weaves from side to side, a step further each frame; not while
    // the steering finishes a turn, which a yaw swung anew each frame never
    // lets end.
    if (mi.next_idle_time != -1 && LevelTimePassed(mi.next_idle_time) && mi.dir_change_time != -1) {
        // Here dmg serves as the weave's step counter, not as damage. Steps 1 to 5 swing the yaw
        // out by 4, 8, 12, 16 and 20 degrees, steps 6 to 10 bring it back to 0, 11 to 15 go out to
        // -20, and 16 to 19 return to -4. Step 20 adds nothing and resets the counter, so a full
        // weave takes twenty frames.
        const int step = ++self->dmg;
        float     offset = 0;
        if (step <= 4)
            offset = 4.0f * step;
        else if (step <= 9)
            offset = 20 - (step - 5) * 4.0f;
        else if (step <= 14)
            offset = -(step - 10) * 4.0f;
        else if (step <= 19)
            offset = (step - 15) * 4.0f - 20;
        else
            self->dmg = 0;
        self->ideal_yaw = anglemod(self->ideal_yaw + offset);
    }
    // A frame listed with 30 units moves a fierce gorgon 37.5 and any other 22.5.
    ai_run(self, dist * ((self->spawnflags & GSF_FIERCE) ? 1.25f : 0.75f));
}

// Frame action of the eating moves. Its dist is not a distance but a mark: -1 on the last frame of
// a move asks for the next animation, and any other value only keeps watch for an enemy. The
// eating moves have no end callback, so a table without the -1 would never pass on to another
// move.
void gorgon_ai_eat(edict_s *self, float dist)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (edict_s *enemy = self->enemy) {
        vec3_t dir;
        VectorSubtract(enemy->entstate.origin, self->entstate.origin, dir);
        const float d = VectorNormalize(dir);
        // An enemy in sight within the wake-up distance ends the meal. Both marks of eating are
        // cleared, so neither Eating nor the spawn flag can send it back, and the return keeps the
        // code below from choosing another eating animation over what FoundTarget started.
        if (d < mi.wakeup_distance && visible(self, enemy)) {
            self->spawnflags &= ~GSF_EATING;
            mi.aiflags &= ~AIF_EATING;
            FoundTarget(self, true);
            return;
        }
        // A distant enemy does not end the meal but may earn a look. This is tried on each frame
        // of the plain loop, one time in six, and only for an enemy behind it. Off to the side by
        // more than 0.3, about 17 degrees from straight behind, it looks right or left; nearer to
        // straight behind it raises its head.
        if (d >= mi.wakeup_distance && PlayingAnim(self, ANIM_EAT_LOOP) && irand(0, 5) == 0 && visible(self, enemy)) {
            vec3_t forward, right;
            AngleVectors(self->entstate.angles, forward, right, nullptr);
            if (DotProduct(forward, dir) < 0) {
                const float side = DotProduct(right, dir);
                SetAnim(self, side > 0.3f ? ANIM_EAT_RIGHT : side < -0.3f ? ANIM_EAT_LEFT : ANIM_EAT_UP);
                return;
            }
        }
    } else {
        // Without an enemy each frame of the meal looks for one; what it finds is weighed by
        // distance on a later frame.
        FindTarget(self);
    }
    if (dist != -1)
        return;
    // Raising the head leads to looking around, that to lowering the head, and from there the
    // default returns to the loop. The tear, the pull back, the side looks, the snap and the react
    // also return to the loop through the default.
    switch (self->anim_id) {
    case ANIM_EAT_UP:
        SetAnim(self, ANIM_LOOK_AROUND);
        break;
    case ANIM_LOOK_AROUND:
        SetAnim(self, ANIM_EAT_DOWN);
        break;
    case ANIM_EAT_LOOP: {
        // Each further choice half as likely as the one before.
        static constexpr int next[] = {ANIM_EAT_LOOP, ANIM_EAT_PULLBACK, ANIM_EAT_TEAR,
                                       ANIM_EAT_SNAP, ANIM_EAT_REACT,    ANIM_EAT_LEFT};
        // Kept when all six coin throws fail, which happens once in 64, as often as the last entry
        // of the list is chosen. The loop itself repeats half the time.
        int                  chosen = ANIM_EAT_RIGHT;
        for (int n : next)
            if (irand(0, 1)) {
                chosen = n;
                break;
            }
        SetAnim(self, chosen);
        break;
    }
    default:
        SetAnim(self, ANIM_EAT_LOOP);
        break;
    }
}

void gorgondeath1_fall_frame(edict_s *self) { gorgondeath1_fall(self); }

// Called on the second frame of Die2. Forward is flattened and made unit length again, so the body
// is thrown back at a full 375 whatever its pitch.
void gorgon_death2throw(edict_s *self)
{
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    forward[2] = 0;
    VectorNormalize(forward);
    VectorScale(forward, -375, self->velocity);
    // Has to follow the scaling, which writes all three components and leaves the upward one at
    // zero.
    self->velocity[2] = 200;
}

// Turns the throw downward near the end of Die2 and leaves the sideways speed as it is.
void gorgon_death2(edict_s *self) { self->velocity[2] = -120; }

// End of Die1 and of the slide that follows Die2. A gorgon that died while held skipped the
// clearing of pre_think in gorgon_death, so it is done here for that case too.
void gorgon_dead(edict_s *self)
{
    self->monsterinfo.pre_think_time = -1;
    self->monsterinfo.pre_think = nullptr;
    self->dead_state = 2;
    self->server_flags |= SVF_DEADMONSTER;
    M_EndDeath(self);
}

// ---------------------------------------------------------------------------
// Moves

constexpr auto    gorgon_frames_stand1 = FrameRun<8>(F(368, ai_stand));
// The same frames as Pain2, and Stand3 shares those of Pain3; here they run with ai_stand.
constexpr auto    gorgon_frames_stand2 = FrameRun<5>(F(211, ai_stand));
constexpr auto    gorgon_frames_stand3 = FrameRun<5>(F(216, ai_stand));
const animframe_s gorgon_frames_walk[] = {
    F(376, ai_walk, 7, gorgon_footstep),
    F(377, ai_walk, 8),
    F(378, ai_walk, 8),
    F(379, ai_walk, 8),
    F(380, ai_walk, 8),
    F(381, ai_walk, 6, gorgon_footstep),
    F(382, ai_walk, 7),
    F(383, ai_walk, 8),
    F(384, ai_walk, 8),
    F(385, ai_walk, 8),
    F(386, ai_walk, 8),
    F(387, ai_walk, 6, gorgon_growl),
};
// Also the source of Walk3, which repeats these distances and footsteps on frames 400 to 411. A
// change here changes both turns.
constexpr animframe_s gorgon_frames_walk2[] = {
    F(388, ai_walk, 8, gorgon_footstep),
    F(389, ai_walk, 8),
    F(390, ai_walk, 8),
    F(391, ai_walk, 8),
    F(392, ai_walk, 8, gorgon_footstep),
    F(393, ai_walk, 8),
    F(394, ai_walk, 8),
    F(395, ai_walk, 8),
    F(396, ai_walk, 8),
    F(397, ai_walk, 8),
    F(398, ai_walk, 8),
    F(399, ai_walk, 8),
};
// The turn to the other side walks as the first turn does.
constexpr auto    gorgon_frames_walk3 = FramesFrom(gorgon_frames_walk2, 400);
// In the first three melee moves one frame bites, and the charge distance is zero, so the gorgon
// does not advance during them.
const animframe_s gorgon_frames_melee1[] = {F(0, ai_goal_charge), F(1, ai_goal_charge, 0, gorgonbite),
                                            F(2, ai_goal_charge), F(3, ai_goal_charge)};
const animframe_s gorgon_frames_melee2[] = {F(4, ai_goal_charge), F(5, ai_goal_charge, 0, gorgonbite),
                                            F(6, ai_goal_charge), F(7, ai_goal_charge)};
const animframe_s gorgon_frames_melee3[] = {F(12, ai_goal_charge), F(13, ai_goal_charge),
                                            F(14, ai_goal_charge, 0, gorgonbite), F(15, ai_goal_charge)};
// No frame here calls gorgonbite, so this move does no damage although gorgon_melee picks it as
// often as each of the three biting ones.
constexpr auto    gorgon_frames_melee4 = FrameRun<4>(F(8, ai_goal_charge));
// The bite on the run: its eight frames cover 166 units, with the bite on the fourth. gorgon_melee
// uses it for an enemy beyond reach but nearer than 150.
const animframe_s gorgon_frames_melee5[] = {
    F(245, ai_goal_charge, 20, gorgon_melee5check),
    F(246, ai_goal_charge, 20),
    F(247, ai_goal_charge, 22),
    F(248, ai_goal_charge, 21, gorgonbite),
    F(249, ai_goal_charge, 20, gorgon_melee5check),
    F(250, ai_goal_charge, 20),
    F(251, ai_goal_charge, 22),
    F(252, ai_goal_charge, 21, gorgonCheckMood),
};
// Most frames check the mood, so the gorgon can break off in mid-stride. Frames that step or growl
// do not, because a frame has room for one action.
const animframe_s gorgon_frames_run1[] = {
    F(253, gorgon_ai_run, 30, gorgon_footstep), F(254, gorgon_ai_run, 31, gorgonCheckMood),
    F(255, gorgon_ai_run, 32, gorgonCheckMood), F(256, gorgon_ai_run, 34, gorgonCheckMood),
    F(257, gorgon_ai_run, 30, gorgon_footstep), F(258, gorgon_ai_run, 31, gorgonCheckMood),
    F(259, gorgon_ai_run, 32, gorgonCheckMood), F(260, gorgon_ai_run, 34, gorgon_growl),
};
const animframe_s gorgon_frames_run2[] = {
    F(388, gorgon_ai_run, 16, gorgon_footstep), F(389, gorgon_ai_run, 16, gorgonCheckMood),
    F(390, gorgon_ai_run, 16, gorgonCheckMood), F(391, gorgon_ai_run, 16, gorgonCheckMood),
    F(392, gorgon_ai_run, 16, gorgon_footstep), F(393, gorgon_ai_run, 16, gorgonCheckMood),
    F(394, gorgon_ai_run, 16, gorgonCheckMood), F(395, gorgon_ai_run, 16, gorgonCheckMood),
    F(396, gorgon_ai_run, 16, gorgonCheckMood), F(397, gorgon_ai_run, 16, gorgonCheckMood),
    F(398, gorgon_ai_run, 16, gorgonCheckMood), F(399, gorgon_ai_run, 16, gorgon_growl),
};
// Unlike the other two runs, its middle frames test for a slip instead of the mood, so the mood is
// looked at when the move ends.
const animframe_s gorgon_frames_run3[] = {
    F(400, gorgon_ai_run, 16, gorgon_footstep), F(401, gorgon_ai_run, 16, gorgonCheckSlip),
    F(402, gorgon_ai_run, 16, gorgonCheckSlip), F(403, gorgon_ai_run, 16, gorgonCheckSlip),
    F(404, gorgon_ai_run, 16, gorgon_footstep), F(405, gorgon_ai_run, 16, gorgonCheckSlip),
    F(406, gorgon_ai_run, 16, gorgonCheckSlip), F(407, gorgon_ai_run, 16, gorgonCheckSlip),
    F(408, gorgon_ai_run, 16, gorgonCheckSlip), F(409, gorgon_ai_run, 16, gorgonCheckSlip),
    F(410, gorgon_ai_run, 16, gorgonCheckSlip), F(411, gorgon_ai_run, 16, gorgon_growl),
};
constexpr auto    gorgon_frames_pain1 = FrameRun<9>(F(221));
constexpr auto    gorgon_frames_pain2 = FrameRun<5>(F(211));
constexpr auto    gorgon_frames_pain3 = FrameRun<5>(F(216));
// The frames are not played in number order: 20, then 31 to 38 staggering back 8 units a frame,
// then the fall on 21 to 25, and last 26 to 30 lying still. gorgondeath1_fall tests for frame 24,
// so that frame must stay in the falling run.
constexpr auto    gorgon_frames_die1 = Frames(F(20, ai_move, -8), FrameRun<8>(F(31, ai_move, -8)),
                                              FrameRun<5>(F(21, nullptr, 0, gorgondeath1_fall_frame)),
                                              FrameRun<5>(F(26, ai_move)));
// Plays every other frame of the model's sequence. It does not end in gorgon_dead but in
// gorgon_death2_slide.
const animframe_s gorgon_frames_die2[] = {F(89), F(91, nullptr, 0, gorgon_death2throw), F(93),
                                          F(95), F(97, nullptr, 0, gorgon_death2),      F(99)};
// The frames of Stand1 without ai_stand. The mood is checked on each one, so the wait ends as soon
// as the mood does.
constexpr auto    gorgon_frames_delay = FrameRun<8>(F(368, nullptr, 0, gorgonCheckMood));
const animframe_s gorgon_frames_roar[] = {
    F(299, nullptr, 0, gorgonRoar),
    F(300, nullptr, 0, gorgon_roar_sound),
    F(301),
    F(302),
    F(303),
    F(304),
    F(305, nullptr, 0, gorgon_roar_sound),
    F(306),
    F(307),
    F(308),
    F(309),
    F(310),
    F(311, nullptr, 0, gorgon_roar_sound),
    F(312),
    F(313),
    F(314),
    F(315, nullptr, 0, gorgon_roar_sound),
    F(316),
    F(317),
};
// The same figure frames as Roar but without gorgonRoar. It serves both as the answer to another's
// roar and as the single roar that wakes nobody.
const animframe_s gorgon_frames_roar2[] = {
    F(299, nullptr, 0, gorgon_roar_sound),
    F(300),
    F(301),
    F(302, nullptr, 0, gorgon_roar_sound),
    F(303),
    F(304),
    F(305),
    F(306, nullptr, 0, gorgon_roar_sound),
    F(307),
    F(308, nullptr, 0, gorgon_roar_sound),
    F(309),
    F(310),
    F(311),
    F(312),
    F(313, nullptr, 0, gorgon_roar_sound),
    F(314),
    F(315),
    F(316),
    F(317),
};
const animframe_s gorgon_frames_eat_down[] = {F(58, gorgon_ai_eat), F(59, gorgon_ai_eat), F(60, gorgon_ai_eat),
                                              F(61, gorgon_ai_eat, -1)};
// The frames of lowering the head in reverse, with the -1 again on the last one played.
const animframe_s gorgon_frames_eat_up[] = {F(61, gorgon_ai_eat), F(60, gorgon_ai_eat), F(59, gorgon_ai_eat),
                                            F(58, gorgon_ai_eat, -1)};
const animframe_s gorgon_frames_eat_loop[] = {F(62, gorgon_ai_eat), F(63, gorgon_ai_eat), F(64, gorgon_ai_eat),
                                              F(65, gorgon_ai_eat), F(66, gorgon_ai_eat), F(67, gorgon_ai_eat, -1)};
constexpr auto    gorgon_frames_eat_tear = Frames(FrameRun<20>(F(68, gorgon_ai_eat)), F(88, gorgon_ai_eat, -1));
const animframe_s gorgon_frames_eat_pullback[] = {F(62, gorgon_ai_eat), F(61, gorgon_ai_eat), F(60, gorgon_ai_eat),
                                                  F(61, gorgon_ai_eat), F(62, gorgon_ai_eat, -1)};
constexpr auto    gorgon_frames_look_around = Frames(FrameRun<20>(F(111, gorgon_ai_eat)), F(131, gorgon_ai_eat, -1));
// Up through the frames and back down to the first.
constexpr auto    eat_left = Frames(FrameRun<22>(F(168, gorgon_ai_eat)), FrameRun<20>(F(188, gorgon_ai_eat), -1),
                                    F(168, gorgon_ai_eat, -1));
// Rises from frame 190 to 209, falls from 208 to 191 and ends on 190 with the mark. The counts
// leave out the turning frame and the last one, so neither is played twice.
constexpr auto    eat_right = Frames(FrameRun<20>(F(190, gorgon_ai_eat)), FrameRun<18>(F(208, gorgon_ai_eat), -1),
                                     F(190, gorgon_ai_eat, -1));
// Its first six frames have no action, so the gorgon does not notice an enemy until the snap is
// over. The react move is the same.
const animframe_s gorgon_frames_eat_snap[] = {
    F(292), F(293), F(294), F(295), F(296), F(297), F(298, gorgon_ai_eat, -1)};
constexpr auto gorgon_frames_eat_react = Frames(FrameRun<9>(F(230)), F(239, gorgon_ai_eat, -1));

// Played by setting the move straight after Die2: the long slide on its back.
const animframe_s gorgon_frames_death2slide[] = {
    F(261, ai_move, -16),
    F(262, ai_move, -14),
    F(263, ai_move, -12),
    F(264, ai_move, -8),
    F(265, ai_move, -8),
    F(266, ai_move, -8),
    F(267, ai_move, -8),
    F(268, ai_move, -8),
    F(269, ai_move, -8),
    F(270, ai_move, -8),
    F(271, ai_move, -4),
    F(272, ai_move, -2),
    F(273),
    F(274),
    F(275, ai_moveright, -2),
    F(276, ai_moveright, -4),
    F(277, ai_moveright, -2),
    F(278, ai_moveright, -6),
    F(279, ai_moveright, -2),
    F(280),
    F(281),
    F(282),
    F(283),
    F(284),
    F(285),
    F(286),
    F(287),
    F(288),
    F(289),
    F(290),
    F(291),
};
const animmove_s gorgon_move_death2slide = Move(gorgon_frames_death2slide, gorgon_dead);

// The slide has no animation id, so SetAnim cannot start it and the move is set by hand. Both
// frame indices go back to zero because they still hold the place reached in Die2. anim_id goes on
// saying Die2.
void gorgon_death2_slide(edict_s *self)
{
    self->monsterinfo.currentmove = &gorgon_move_death2slide;
    self->monsterinfo.currframeindex = 0;
    self->monsterinfo.nextframeindex = 0;
}

}  // namespace

const animmove_s gorgon_move_stand1 = Move(gorgon_frames_stand1, gorgonCheckMood);
const animmove_s gorgon_move_stand2 = Move(gorgon_frames_stand2, gorgonCheckMood);
const animmove_s gorgon_move_stand3 = Move(gorgon_frames_stand3, gorgonCheckMood);
// Plays the frames of Stand1 under an id of its own; gorgon_melee uses it to wait between attacks.
const animmove_s gorgon_move_stand4 = Move(gorgon_frames_stand1, gorgonCheckMood);

namespace {
const animmove_s gorgon_move_walk = Move(gorgon_frames_walk, gorgonCheckMood);
const animmove_s gorgon_move_walk2 = Move(gorgon_frames_walk2, gorgonCheckMood);
const animmove_s gorgon_move_walk3 = Move(gorgon_frames_walk3, gorgonCheckMood);
const animmove_s gorgon_move_melee1 = Move(gorgon_frames_melee1, gorgonCheckMood);
const animmove_s gorgon_move_melee2 = Move(gorgon_frames_melee2, gorgonCheckMood);
const animmove_s gorgon_move_melee3 = Move(gorgon_frames_melee3, gorgonCheckMood);
const animmove_s gorgon_move_melee4 = Move(gorgon_frames_melee4, gorgonCheckMood);
const animmove_s gorgon_move_melee5 = Move(gorgon_frames_melee5, gorgonCheckMood);
const animmove_s gorgon_move_run1 = Move(gorgon_frames_run1, gorgonCheckMood);
const animmove_s gorgon_move_run2 = Move(gorgon_frames_run2, gorgonCheckMood);
const animmove_s gorgon_move_run3 = Move(gorgon_frames_run3, gorgonCheckMood);
const animmove_s gorgon_move_pain1 = Move(gorgon_frames_pain1, gorgonCheckMood);
const animmove_s gorgon_move_pain2 = Move(gorgon_frames_pain2, gorgonCheckMood);
const animmove_s gorgon_move_pain3 = Move(gorgon_frames_pain3, gorgonCheckMood);
const animmove_s gorgon_move_die1 = Move(gorgon_frames_die1, gorgon_dead);
const animmove_s gorgon_move_die2 = Move(gorgon_frames_die2, gorgon_death2_slide);
const animmove_s gorgon_move_delay = Move(gorgon_frames_delay, gorgonCheckMood);
const animmove_s gorgon_move_roar = Move(gorgon_frames_roar, gorgonCheckMood);
const animmove_s gorgon_move_roar2 = Move(gorgon_frames_roar2, gorgonCheckMood);
// The eating moves have no end callback. Their last frame calls gorgon_ai_eat with -1, which sets
// the next animation.
const animmove_s gorgon_move_eat_down = Move(gorgon_frames_eat_down, nullptr);
const animmove_s gorgon_move_eat_up = Move(gorgon_frames_eat_up, nullptr);
const animmove_s gorgon_move_eat_loop = Move(gorgon_frames_eat_loop, nullptr);
const animmove_s gorgon_move_eat_tear = Move(gorgon_frames_eat_tear, nullptr);
const animmove_s gorgon_move_eat_pullback = Move(gorgon_frames_eat_pullback, nullptr);
const animmove_s gorgon_move_look_around = Move(gorgon_frames_look_around, nullptr);
const animmove_s gorgon_move_eat_left = Move(eat_left, nullptr);
const animmove_s gorgon_move_eat_right = Move(eat_right, nullptr);
const animmove_s gorgon_move_eat_snap = Move(gorgon_frames_eat_snap, nullptr);
const animmove_s gorgon_move_eat_react = Move(gorgon_frames_eat_react, nullptr);

// The moves by animation id, each saved under its name.
const MoveName gorgon_moves[NUM_ANIMS] = {
    {"gorgon_move_stand1", &gorgon_move_stand1},
    {"gorgon_move_stand2", &gorgon_move_stand2},
    {"gorgon_move_stand3", &gorgon_move_stand3},
    {"gorgon_move_stand4", &gorgon_move_stand4},
    {"gorgon_move_walk", &gorgon_move_walk},
    {"gorgon_move_walk2", &gorgon_move_walk2},
    {"gorgon_move_walk3", &gorgon_move_walk3},
    {"gorgon_move_melee1", &gorgon_move_melee1},
    {"gorgon_move_melee2", &gorgon_move_melee2},
    {"gorgon_move_melee3", &gorgon_move_melee3},
    {"gorgon_move_melee4", &gorgon_move_melee4},
    {"gorgon_move_melee5", &gorgon_move_melee5},
    {"gorgon_move_melee6", &gorgon_move_melee6},
    {"gorgon_move_melee7", &gorgon_move_melee7},
    {"gorgon_move_melee8", &gorgon_move_melee8},
    {"gorgon_move_melee9", &gorgon_move_melee9},
    {"gorgon_move_melee10", &gorgon_move_melee10},
    {"gorgon_move_fjump", &gorgon_move_fjump},
    {"gorgon_move_run1", &gorgon_move_run1},
    {"gorgon_move_run2", &gorgon_move_run2},
    {"gorgon_move_run3", &gorgon_move_run3},
    {"gorgon_move_pain1", &gorgon_move_pain1},
    {"gorgon_move_pain2", &gorgon_move_pain2},
    {"gorgon_move_pain3", &gorgon_move_pain3},
    {"gorgon_move_die1", &gorgon_move_die1},
    {"gorgon_move_die2", &gorgon_move_die2},
    {"gorgon_move_snatch", &gorgon_move_snatch},
    {"gorgon_move_catch", &gorgon_move_catch},
    {"gorgon_move_miss", &gorgon_move_miss},
    {"gorgon_move_readycatch", &gorgon_move_readycatch},
    {"gorgon_move_snatchhi", &gorgon_move_snatchhi},
    {"gorgon_move_snatchlow", &gorgon_move_snatchlow},
    {"gorgon_move_slip", &gorgon_move_slip},
    {"gorgon_move_slip_pain", &gorgon_move_slip_pain},
    {"gorgon_move_delay", &gorgon_move_delay},
    {"gorgon_move_roar", &gorgon_move_roar},
    {"gorgon_move_roar2", &gorgon_move_roar2},
    {"gorgon_move_land2", &gorgon_move_land2},
    {"gorgon_move_land", &gorgon_move_land},
    {"gorgon_move_inair", &gorgon_move_inair},
    {"gorgon_move_to_swim", &gorgon_move_to_swim},
    {"gorgon_move_swim", &gorgon_move_swim},
    {"gorgon_move_swim_bite_a", &gorgon_move_swim_bite_a},
    {"gorgon_move_swim_bite_b", &gorgon_move_swim_bite_b},
    {"gorgon_move_outwater", &gorgon_move_outwater},
    {"gorgon_move_eat_down", &gorgon_move_eat_down},
    {"gorgon_move_eat_up", &gorgon_move_eat_up},
    {"gorgon_move_eat_loop", &gorgon_move_eat_loop},
    {"gorgon_move_eat_tear", &gorgon_move_eat_tear},
    {"gorgon_move_eat_pullback", &gorgon_move_eat_pullback},
    {"gorgon_move_look_around", &gorgon_move_look_around},
    {"gorgon_move_eat_left", &gorgon_move_eat_left},
    {"gorgon_move_eat_right", &gorgon_move_eat_right},
    {"gorgon_move_eat_snap", &gorgon_move_eat_snap},
    {"gorgon_move_eat_react", &gorgon_move_eat_react},
};
const MoveName gorgon_extra_moves[] = {{"gorgon_move_death2slide", &gorgon_move_death2slide}};

// The moves are looked up by animation id and the sounds by slot, so a new entry must stand at the
// same place in its table as in its enum.
const classfiles_s gorgon_files(MODEL, gorgon_moves, SoundNames);
// The value is not what counts: initialising it calls M_RegisterMoves at start-up, which makes the
// slide known by name although it is not in the table of animation ids.
const bool         extra_moves_named = (M_RegisterMoves(gorgon_extra_moves), true);

// ---------------------------------------------------------------------------
// Message receivers

void gorgon_stand(edict_s *self, qmessage_s *)
{
    if (self->monsterinfo.ai_mood == MOOD_DELAY) {
        SetAnim(self, ANIM_DELAY);
        return;
    }
    // The attack choice comes first. Only when it returns false does the gorgon pick something to
    // stand or eat with, since otherwise it would replace the move just chosen.
    if (!gorgon_check_attack(self)) {
        const int r = irand(0, 100);
        if (Eating(self))
            SetAnim(self, r < 10 ? ANIM_EAT_TEAR : r < 20 ? ANIM_EAT_PULLBACK : ANIM_EAT_LOOP);
        else
            SetAnim(self, r < 10 ? ANIM_STAND2 : r < 20 ? ANIM_STAND3 : ANIM_STAND1);
    }
    // Moved on whether it stood, ate or attacked, but not in the delay mood, which returned above.
    NoSlipUntil(self) = level.time + 5;
}

void gorgon_eat(edict_s *self, qmessage_s *)
{
    const int r = irand(0, 100);
    SetAnim(self, r < 80 ? ANIM_EAT_LOOP : r < 90 ? ANIM_EAT_PULLBACK : ANIM_EAT_TEAR);
    NoSlipUntil(self) = level.time + 5;
}

// Answers the watch order as well as the walk order. When there is no target point it returns and
// leaves the animation as it is.
void gorgon_walk(edict_s *self, qmessage_s *)
{
    monsterinfo_s &mi = self->monsterinfo;
    vec3_t         targ;
    if (!MG_GetTargOrg(self, targ))
        return;
    if (!self->enemy) {
        SetAnim(self, ANIM_WALK1);
        return;
    }
    vec3_t to;
    VectorSubtract(targ, self->entstate.origin, to);
    const float d = VectorLength(to);
    if (self->spawnflags & GSF_SMALL) {
        // A small gorgon keeps away from what it has seen.
        self->ideal_yaw = anglemod(vectoyaw(to) + 180);
        M_ChangeYaw(self);
        if (d < 200) {
            mi.aiflags |= AIF_FLEEING;
            mi.flee_until = level.time + flrand(4, 7);
            SetAnim(self, ANIM_RUN1);
        }
        return;
    }
    // A jump is for a target at another height: more than 18 units above or below, in plain view
    // ahead and between 40 and 600 away. gorgon_check_jump is asked last, once all the rest holds.
    if (clear_visible(self, self->enemy) && infront(self, self->enemy) && d > 40 && d < 600 &&
        std::fabs(self->entstate.origin[2] - targ[2]) > 18 && gorgon_check_jump(self)) {
        SetAnim(self, ANIM_FJUMP);
        return;
    }
    // The offset is the present yaw less the ideal one, taken round to 0..360. Facing 90 with an
    // ideal of 30 gives 60 and Walk3; facing 30 with an ideal of 90 gives 300 and Walk2. Within
    // about 25 degrees either way it walks straight.
    const float off = YawOffset(self);
    SetAnim(self, off <= 25 ? ANIM_WALK1 : off <= 180 ? ANIM_WALK3 : off < 335 ? ANIM_WALK2 : ANIM_WALK1);
}

void gorgon_run(edict_s *self, qmessage_s *)
{
    monsterinfo_s &mi = self->monsterinfo;
    vec3_t         targ;
    if (!ai_have_enemy(self) || !MG_GetTargOrg(self, targ))
        return;
    // In water the gorgon swims toward its target, and the roars, jumps and turns below are passed
    // over.
    if (self->entity_flags & FL_INWATER) {
        SetAnim(self, ANIM_SWIM);
        return;
    }
    vec3_t to;
    VectorSubtract(targ, self->entstate.origin, to);
    const float d = VectorLength(to);
    // In pursuit the enemy itself must be in view; in other moods it is the point the steering is
    // heading for.
    const bool  seen = mi.ai_mood == MOOD_PURSUE ? self->enemy && clear_visible(self, self->enemy)
                                                 : clear_visible_pos(self, mi.nav_goal);
    if (seen) {
        // A roar needs an enemy in front, the pause since the last one to be over, and a gorgon
        // that was not itself woken by a roar. Even then one time in five it just runs.
        if (self->enemy && irand(0, 4) != 0 && LevelTimePassed(NextRoarTime(self)) && !WokenByRoar(self) &&
            infront(self, self->enemy)) {
            if (gorgonFindAsleepGorgons(self)) {
                NextRoarTime(self) = level.time + 10;
                SetAnim(self, ANIM_ROAR);
                return;
            }
            // With nobody to wake it may still roar once in its life. The pause is not set here,
            // so a roar for the pack can follow at once if sleepers come into range.
            if (!SingleRoarUsed(self)) {
                SingleRoarUsed(self) = 1;
                SetAnim(self, ANIM_ROAR2);
                return;
            }
        }
        const float dz = std::fabs(self->entstate.origin[2] - targ[2]);
        // The height must differ by more than 24 and less than 224: the cast turns 223.9 less 24
        // into 199, which passes, and 224 less 24 into 200, which does not. One try in three goes
        // on in pursuit, and one in fifteen in other moods.
        if (infront_pos(self, targ) && d > 40 && d < 600 && dz > 24 && std::abs(static_cast<int>(dz - 24)) < 200 &&
            irand(0, 2) == 0 && (mi.ai_mood == MOOD_PURSUE || irand(0, 4) == 0) && gorgon_check_jump(self)) {
            SetAnim(self, ANIM_FJUMP);
            return;
        }
    }
    // Measured as in gorgon_walk, but running straight covers 45 degrees to either side instead of
    // 25.
    const float off = YawOffset(self);
    SetAnim(self, off <= 45 ? ANIM_RUN1 : off <= 180 ? ANIM_RUN3 : off < 315 ? ANIM_RUN2 : ANIM_RUN1);
}

void gorgon_melee(edict_s *self, qmessage_s *)
{
    monsterinfo_s &mi = self->monsterinfo;
    edict_s       *enemy = self->enemy;
    if (mi.ai_mood == MOOD_NAVIGATE || !enemy)
        return;
    vec3_t forward, mouth;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    // Reach is measured from the mouth and not from the origin, the same point gorgonbite traces
    // from.
    MouthPoint(self, forward, mouth);
    vec3_t to;
    VectorSubtract(enemy->entstate.origin, mouth, to);
    const float d = VectorLength(to);

    // Until the pause after the last close attack is over it mostly stands, six times in ten, or
    // else makes one of three other moves.
    if (level.time < mi.attack_finished) {
        const float r = flrand(0, 1);
        SetAnim(self, r < 0.6f ? ANIM_STAND4 : r < 0.7f ? ANIM_MELEE6 : r < 0.8f ? ANIM_MELEE7 : ANIM_MELEE9);
        return;
    }
    // Taking off the enemy's box extent measures to about its edge: at a distance of 50, an extent
    // of 16 leaves 34 to compare with the melee range.
    if (d - enemy->box_max[0] < mi.melee_range) {
        if (enemy->classname && !strcasecmp(enemy->classname, "monster_rat")) {
            // A rat is snatched up instead of bitten: the low snatch when the gorgon's origin is
            // level with or above it, the high one when it is below.
            SetAnim(self, self->entstate.origin[2] >= enemy->entstate.origin[2] ? ANIM_SNATCHLOW : ANIM_SNATCHHI);
            return;
        }
        const float r = flrand(0, 1);
        SetAnim(self, r < 0.25f ? ANIM_MELEE1 : r < 0.5f ? ANIM_MELEE2 : r < 0.75f ? ANIM_MELEE3 : ANIM_MELEE4);
        // The longest pause shrinks as skill rises: up to three seconds at skill 0, one at skill 2
        // and none at skill 3.
        mi.attack_finished = level.time + flrand(0, 3 - skill->value);
        return;
    }
    if (d < 150) {
        SetAnim(self, ANIM_MELEE5);
        return;
    }
    const float scale = Scale(self);
    // The hop reaches from 150 out to 200 times the scale. At scale 0.9 that ends at 180; at the
    // small gorgon's 0.5 it would end at 100, so a small one stops here.
    if (d >= 200 * scale)
        return;
    // A hop toward it when the way is clear, else aside.
    vec3_t  ahead;
    trace_s tr;
    VectorMA(self->entstate.origin, 64 * scale, forward, ahead);
    gi.trace(self->entstate.origin, self->box_min, self->box_max, ahead, self, MASK_MELEE_LINE, &tr);
    // Meeting the enemy itself counts as a clear way. Anything else in the path leads to the
    // second trace, half as long, which chooses between the two other hops.
    if (tr.ent == enemy || tr.fraction >= 1) {
        SetAnim(self, ANIM_MELEE8);
        return;
    }
    VectorMA(self->entstate.origin, 32 * scale, forward, ahead);
    gi.trace(self->entstate.origin, self->box_min, self->box_max, ahead, self, MASK_MELEE_LINE, &tr);
    SetAnim(self, tr.fraction >= 1 ? ANIM_MELEE7 : ANIM_MELEE6);
}

void gorgon_pain(edict_s *self, qmessage_s *msg)
{
    auto [target, attacker, force, damage, location] = M_ReadPain(msg);
    // A forced message passes at once. Otherwise the gorgon must be on the ground, the half second
    // since its last pain must be over, and one time in three it shrugs the blow off.
    if (!force && !(self->groundentity && irand(0, 2) != 0 && LevelTimeReached(NextPainTime(self))))
        return;
    NextPainTime(self) = level.time + 0.5f;
    // One draw decides both cry and move, so Pain1 goes with the first cry and Pain3 with the
    // second, while Pain2 may have either.
    const int r = irand(0, 100);
    PlaySlot(self, r < 50 ? SND_PAIN1 : SND_PAIN2, CHAN_VOICE);
    if (irand(0, 4) == 0)
        self->entstate.skinnum = 1;
    // At skill 0 and 1 a blow may make it slip instead. The cry, the skin and the pain time are
    // already set by then.
    if (skill->value <= 1 && gorgonCheckSlipGo(self, true))
        return;
    SetAnim(self, r < 33 ? ANIM_PAIN1 : r > 65 ? ANIM_PAIN3 : ANIM_PAIN2);
}

void GorgonGib(edict_s *self)
{
    PlaySlot(self, SND_GIB, CHAN_BODY);
    self->dead_state = 2;
    BecomeDebris(self);
}

void gorgon_death(edict_s *self, qmessage_s *)
{
    // Done ahead of every branch below, so whatever the way of dying, the release has taken place.
    gorgon_release_toy(self);
    // A held gorgon just cries out and plays a death move. It returns before its message handler,
    // flags and dead state are changed, and before the gib test.
    if (self->monsterinfo.aiflags & AIF_HELD) {
        PlaySlot(self, SND_DIE, CHAN_VOICE);
        SetAnim(self, irand(0, 10) > 4 ? ANIM_DIE1 : ANIM_DIE2);
        return;
    }
    self->msgHandler = G_CB(DeadMsgHandler);
    // Tested before dead_state, so that a body already dead can still be blown apart.
    if (self->health < -79) {
        GorgonGib(self);
        return;
    }
    if (self->dead_state)
        return;
    monsterinfo_s &mi = self->monsterinfo;
    mi.pre_think_time = -1;
    mi.pre_think = nullptr;
    self->gravity_scale = 1;
    self->server_flags |= WET_SERVER_FLAGS;
    self->entstate.skinnum = 1;
    PlaySlot(self, SND_DIE, CHAN_VOICE);
    self->dead_state = 2;
    // Leaves the body open to damage, so that later blows can reach gorgon_death_pain and gib it.
    self->takedamage = 1;
    // The thrown death is for the harder blow: at -5 health it crumples in Die1, at -10 or below
    // it is flung back by Die2.
    SetAnim(self, self->health > -10 ? ANIM_DIE1 : ANIM_DIE2);
}

void gorgon_death_pain(edict_s *self, qmessage_s *)
{
    if (self->health < -79)
        GorgonGib(self);
}

// Writes the mood carried by the message straight into ai_mood before the check runs.
void gorgon_check_mood(edict_s *self, qmessage_s *msg)
{
    ParseMsgParms(msg, "i", &self->monsterinfo.ai_mood);
    gorgonCheckMood(self);
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared by the gorgon's files

void PlaySlot(edict_s *self, int slot, chan_t channel, float attenuation)
{
    M_ClassSound(self, resources, slot, channel, 1, attenuation);
}

// Moving moods run or swim, a jump is a gamble, and it eats its own way.
constexpr moodorders_s kMoodOrders{
    .attack = MoodOrder(GMSG_MELEE),
    .stand = MoodOrder(GMSG_STAND),
    .pursue = MoodOrder(GMSG_RUN),
    .delay = MoodAnim(ANIM_DELAY),
    .walk = MoodOrder(GMSG_WALK),
};

// The hub the gorgon returns to: most moves end here and many frames call it. It thinks over the
// mood, lets kMoodOrders deal with those that map to an order or an animation, and handles the
// rest itself.
void gorgonCheckMood(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    // Set anew each time because the wait before a roar's answer replaces pre_think and then
    // clears it.
    mi.pre_think = G_CB(gorgon_prethink);
    mi.pre_think_time = level.time + FRAMETIME;
    M_ThinkMood(self, false);
    if (M_FollowMood(self, kMoodOrders))
        return;
    switch (mi.ai_mood) {
    case MOOD_NAVIGATE:
    case MOOD_WANDER:
    case MOOD_FLEE:
        if (self->entity_flags & FL_INWATER)
            SetAnim(self, ANIM_SWIM);
        else if (!RunMove(self))
            SetAnim(self, ANIM_RUN1);
        break;
    case MOOD_JUMP:
        // The draw has 101 values and the test includes the chance itself, so 50 gives 51 in 101.
        // Losing the gamble means a delay, not another try at once.
        SetAnim(self, irand(0, 100) <= mi.jump_chance ? ANIM_FJUMP : ANIM_DELAY);
        break;
    case MOOD_EAT:
        // Zero means keep watch without choosing a new animation; the eating moves do that on
        // their own last frames.
        gorgon_ai_eat(self, 0);
        break;
    default:
        break;
    }
}

// Silent about seven times in ten, so it can sit on a frame of a repeating move without growling
// at every pass.
void gorgon_growl(edict_s *self)
{
    const int r = irand(0, 100);
    if (r < 30)
        PlaySlot(self, r < 10 ? SND_GROWL1 : r < 20 ? SND_GROWL2 : SND_GROWL3, CHAN_WEAPON);
}

void gorgonbite(edict_s *self)
{
    edict_s *enemy = self->enemy;
    if (self->monsterinfo.ai_mood == MOOD_NAVIGATE || !enemy)
        return;
    vec3_t forward, mouth, end;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    MouthPoint(self, forward, mouth);
    // The bite reaches 60 units past the mouth, scaled with the gorgon, along a line without
    // width.
    VectorMA(mouth, 60 * Scale(self), forward, end);
    trace_s tr;
    gi.trace(mouth, vec3_origin, vec3_origin, end, self, MASK_MELEE_LINE, &tr);
    // A clear path, a start inside something solid, or a thing that takes no damage all count as a
    // miss, with the miss sound and no blow.
    if (tr.fraction >= 1 || tr.startsolid || tr.allsolid || !tr.ent || !tr.ent->takedamage) {
        PlaySlot(self, irand(0, 1) ? SND_MELEEMISS2 : SND_MELEEMISS1, CHAN_WEAPON);
        return;
    }
    PlaySlot(self, irand(0, 1) ? SND_MELEEHIT2 : SND_MELEEHIT1, CHAN_WEAPON);
    vec3_t normal;
    VectorSubtract(enemy->entstate.origin, self->entstate.origin, normal);
    VectorNormalize(normal);
    // The product is cut to a whole number: a roll of 5 at scale 0.5 gives 2, and 7 at scale 1.2
    // gives 8. The push is half of that, again rounded down.
    const int damage = static_cast<int>(static_cast<float>(irand(5, 10)) * self->monsterinfo.base_scale);
    T_Damage(enemy, self, self, forward, tr.endpos, normal, damage, damage / 2, BITE_FLAGS, MOD_CREATURE);
}

void gorgon_land(edict_s *self) { PlaySlot(self, SND_LAND, CHAN_WEAPON); }

void gorgondeath1_fall(edict_s *self)
{
    // The low sixteen bits hold the frame number. The landing sound comes on frame 24, the fourth
    // of the five falling frames.
    if ((self->entstate.frame & 0xffff) == 24)
        gorgon_smoke(self);
    const float yaw = flrand(180, 345);  // drawn before the distance, whatever the compiler
    M_movetoside(self, yaw, flrand(0, -8));
}

// Holds its place when there is no enemy in sight, instead of charging blindly.
void gorgon_ai_charge2(edict_s *self, float dist)
{
    if (self->enemy && visible(self, self->enemy))
        ai_charge2(self, dist);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_gorgon, G_CALLBACK(gorgon_footstep), G_CALLBACK(gorgon_roar_sound), G_CALLBACK(gorgon_land),
            G_CALLBACK(gorgon_smoke), G_CALLBACK(gorgon_melee5check), G_CALLBACK(gorgonRoar),
            G_CALLBACK(gorgon_roar_response_go), G_CALLBACK(gorgon_ai_run), G_CALLBACK(gorgon_ai_eat),
            G_CALLBACK(gorgondeath1_fall_frame), G_CALLBACK(gorgon_death2throw), G_CALLBACK(gorgon_death2),
            G_CALLBACK(gorgon_dead), G_CALLBACK(gorgon_death2_slide), G_CALLBACK(gorgonCheckMood),
            G_CALLBACK(gorgon_growl), G_CALLBACK(gorgonbite), G_CALLBACK(gorgondeath1_fall),
            G_CALLBACK(gorgon_ai_charge2), G_CALLBACK(GorgonGib));

}  // namespace gorgon

using namespace gorgon;

// The messages it answers.
const msgreceiver_s gorgon_receivers[] = {
    {GMSG_STAND, gorgon_stand},
    {GMSG_WALK, gorgon_walk},
    {GMSG_RUN, gorgon_run},
    {GMSG_JUMP, gorgon_jump_msg},
    {GMSG_MELEE, gorgon_melee},
    {GMSG_MISSILE, gorgon_melee},
    {GMSG_WATCH, gorgon_walk},
    {GMSG_EAT, gorgon_eat},
    {GMSG_PAIN, gorgon_pain},
    {GMSG_DEATH, gorgon_death},
    {GMSG_VOICE_RESPONSE, gorgon_roar_response},
    {GMSG_CHECK_MOOD, gorgon_check_mood},
    {GMSG_EVADE, gorgon_evade},
    {GMSG_DEATH_PAIN, gorgon_death_pain},
};

void GorgonStaticsInit()
{
    resources = M_ClassStatics(CID_GORGON, gorgon_receivers, gorgon_files);
    classStatics[CID_GORGON].hooks.loaded = gorgon_loaded;
}

void SP_monster_gorgon(edict_s *self)
{
    unsigned &sf = self->spawnflags;
    // The map's flag is traded for the internal one before anything else, so the rest of the code
    // has a single flag to test. sf is a reference, so the entity itself changes.
    if (sf & GSF_SMALL_MAP) {
        sf &= ~GSF_SMALL_MAP;
        sf |= GSF_SMALL;
    }
    if (!walkmonster_start(self))
        return;

    monsterinfo_s &mi = self->monsterinfo;
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->class_id = CID_GORGON;
    self->materialtype = MAT_FLESH;
    self->touch = G_CB(M_Touch);
    self->mass = 80;
    // A fierce gorgon turns twice as fast; gorgon_ai_run also gives it longer strides.
    self->yaw_speed = (sf & GSF_FIERCE) ? 30 : 15;
    VectorClear(self->added_velocity);
    // Starts the weave of gorgon_ai_run at its first step.
    self->dmg = 0;
    self->movetype = PHYSICSTYPE_STEP;
    self->solid = SOLID_BBOX;
    if (irand(0, 1))
        mi.ai_mood_flags |= MOODF_PREDICT;
    VectorCopy(STDMinsForClass[CID_GORGON], self->box_min);
    VectorCopy(STDMaxsForClass[CID_GORGON], self->box_max);
    self->entstate.modelindex = static_cast<byte>(resources->modelindex);
    self->entstate.skinnum = 0;
    // The same class name that gorgon_melee looks for when it chooses to snatch.
    mi.rival_classname = const_cast<char *>("monster_rat");
    if (sf & GSF_SMALL) {
        if (!self->health)
            self->health = 50;
        // Overrides a scale set by the map, whereas a full-sized gorgon keeps the map's scale and
        // draws one of 0.9 to 1.2 if none was given. base_scale also scales the bite's damage.
        self->entstate.scale = mi.base_scale = 0.5f;
        mi.aiflags |= AIF_COWARD;
    } else {
        if (!self->health)
            self->health = 100;
        if (!self->entstate.scale)
            self->entstate.scale = flrand(0.9f, 1.2f);
        mi.base_scale = self->entstate.scale;
    }
    // Comes after the defaults of 50 and 100, so health set by the map and default health are
    // adjusted alike, and the maximum matches the start.
    self->health = self->health_max = MonsterHealth(self->health);
    if (sf & GSF_EATING) {
        mi.aiflags |= AIF_EATING;
        // gorgon_ai_eat compares the enemy's distance with this. Left at zero, no enemy would be
        // near enough to end the meal.
        if (!mi.wakeup_distance)
            mi.wakeup_distance = 300;
        M_Order(self, GMSG_EAT);
    } else {
        M_Order(self, GMSG_STAND);
    }
    MG_InitMoods(self);
    self->server_flags |= SVF_KEEP_BOX;
    self->entity_flags |= FL_AMPHIBIAN;
    mi.aiflags |= AIF_NODROWN;
    WokenByRoar(self) = 0;
    SingleRoarUsed(self) = irand(0, 2) == 0 ? 1 : 0;  // a third of the pack never gives the single roar
    mi.pre_think = G_CB(gorgon_prethink);
    mi.pre_think_time = level.time + FRAMETIME;
}

// Named by maps, it only makes room again.
void SP_monster_gorgon_leader(edict_s *self) { G_SetToFree(self); }

G_CALLBACKS(m_gorgon_spawn, G_CALLBACK(SP_monster_gorgon), G_CALLBACK(SP_monster_gorgon_leader));
