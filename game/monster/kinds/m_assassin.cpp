// The assassin: an agile walker that throws spinning daggers from range and
// slashes up close, ducks, flips and leaps away from what is thrown at it,
// fades nearly out of sight and reappears behind its enemy. This file holds
// the creature: its moves, its receivers, its choice of attack and its
// running, walking, crouched idles, ambush leaps and landing on someone; its
// tricks and its wounds have files of their own.
#include "m_assassin.h"
#include "m_assassin_local.h"
#include "game/monster/m_character.h"
#include "game/save/g_callback_list.h"

#include <cmath>

namespace assassin {

// Runs the creature as a loop of animations: a message reaches a receiver, the receiver picks a
// move with SetAnim, the frames of that move carry out deeds, and its end function chooses what
// follows. Many moves end in assassin_pause, which hands the choice to the creature's mood, and
// the mood in turn orders new messages or moves. Spawn flags, the monsterinfo and the height of
// the box are the state shared between these steps. AssassinStaticsInit has to run before the
// first spawn or sound, because it fills the resource pointer declared here.
classresource_s *resources;

namespace {

constexpr const char *MODEL = "models/monsters/assassin/tris.fm";

// The position of a name is its sound slot, the SND_ number that PlaySlot takes. A name put in or
// moved shifts the slots behind it, so the slot list has to change in step.
constexpr const char *SoundNames[NUM_SOUNDS] = {
    "monsters/assassin/pain1.wav",   "monsters/assassin/pain2.wav",   "monsters/assassin/death1.wav",
    "monsters/assassin/gib.wav",     "monsters/assassin/throw1.wav",  "monsters/assassin/throw2.wav",
    "monsters/assassin/daghitf.wav", "monsters/assassin/daghitw.wav", "monsters/assassin/jump.wav",
    "monsters/assassin/flip.wav",    "monsters/assassin/land.wav",    "monsters/assassin/landf.wav",
    "monsters/assassin/slide.wav",   "monsters/assassin/slash1.wav",  "monsters/assassin/slash2.wav",
    "monsters/assassin/growl1.wav",  "monsters/assassin/growl2.wav",  "monsters/assassin/growl3.wav",
    "monsters/assassin/cloak.wav",   "monsters/assassin/decloak.wav",
};

// Heights above the origin. The crouched top also serves as the mark of a crouched creature:
// assassin_go_run compares the box top with it exactly, which works because the same constant was
// stored.
constexpr float CROUCHED_TOP = 0, STANDING_TOP = 48, STANDING_EYES = 40;
constexpr int   MOD_LANDED_ON = MOD_CREATURE;

// Scene messages the assassin plays.
bool CrouchedIdle(const edict_s *self)
{
    // Relies on the crouched idles having consecutive ids from idle to poke. The moves into and
    // out of the crouch lie just outside that range and do not count.
    for (int a = ANIM_CROUCH_IDLE; a <= ANIM_CROUCH_POKE; a++)
        if (PlayingAnim(self, a))
            return true;
    return false;
}

// An assassin fixed in place gets the waiting move, which covers no ground, wherever a free one
// would run.
void RunOrHold(edict_s *self) { SetAnim(self, (self->spawnflags & ASF_FIXED) ? ANIM_DELAY : ANIM_RUN); }

// ---------------------------------------------------------------------------
// Deeds of frames

void assassin_sound(edict_s *self, float channel, float slot, float attenuation)
{
    // Frame deeds take their arguments as floats, so slot and channel are turned back into whole
    // numbers here.
    PlaySlot(self, static_cast<int>(slot), static_cast<chan_t>(channel), attenuation);
}

void assassingrowl(edict_s *self)
{
    // irand includes both ends, so a growl comes on one call in 21 and the many frames that ask
    // for it stay mostly silent.
    if (irand(0, 20) != 0)
        return;
    // Of the ten values, 0 to 2 give the first growl, 3 to 5 the second and 6 to 9 the third,
    // which makes the third slightly more common.
    const int r = irand(0, 9);
    PlaySlot(self, r <= 2 ? SND_GROWL1 : r > 5 ? SND_GROWL3 : SND_GROWL2, CHAN_AUTO, ATTN_IDLE);
}

// An empty deed that is still listed in G_CALLBACKS, so removing it would take its name away from
// saved games.
void assassinsqueal(edict_s *) {}

// Puts a knife into view during a throw; assassin_pause hides both knives again when the move is
// over.
void assassinNodeOn(edict_s *self, float node, float, float) { M_ShowNode(self, static_cast<int>(node)); }

void assassinGoJump(edict_s *self, float fwd, float up_speed, float rgt)
{
    // assassin_pause does nothing but hide the knives while this flag is set, so it is cleared for
    // a leap that the creature makes by itself.
    self->monsterinfo.aiflags &= ~AIF_JUMPING;
    PlaySlot(self, SND_JUMP, CHAN_VOICE);
    vec3_t forward, right, up;
    AngleVectors(self->entstate.angles, forward, right, up);
    // The three pushes are added to the present velocity, not put in its place, so a running start
    // carries into the leap. The backflip's -150, 400, 0 means 150 backwards and 400 up, measured
    // along the creature's own axes.
    VectorMA(self->velocity, fwd, forward, self->velocity);
    VectorMA(self->velocity, up_speed, up, self->velocity);
    VectorMA(self->velocity, rgt, right, self->velocity);
}

void assassinSetCrouched(edict_s *self)
{
    // Only the top of the box comes down; the feet stay where they are. The entity is linked again
    // because the engine keeps the world bounds computed at the last link, and without it shots
    // would still meet the tall box.
    self->box_max[2] = CROUCHED_TOP;
    self->eye_height = 0;
    gi.linkentity(self);
}

// The throw repeats from `frame` unless the enemy is close, out of sight or
// the creature chose to move on.
void assassinCheckLoop(edict_s *self, float frame, float, float)
{
    edict_s *enemy = self->enemy;
    if (!enemy)
        return;
    ai_charge2(self, 0);
    if (!clear_visible(self, enemy) || !infront(self, enemy))
        return;
    monsterinfo_s &mi = self->monsterinfo;
    // The roll is 0 to 100, so a chance of 30 passes on 30 of 101 values. The next attack is then
    // put off by 3 seconds less the skill: 3 seconds on skill 0, 1 second on skill 2.
    if (irand(0, 100) < mi.bypass_missile_chance) {
        mi.attack_finished = level.time + 3 - skill->value;
        return;
    }
    // An ambusher throws once and lets the move run out.
    if (mi.ai_mood_flags & MOODF_AMBUSH)
        return;
    // Distance is judged from box to box. With half widths of 16 on both sides the reach is 32:
    // nearer than 96 the throw does not repeat, from 96 up to 160 it stops on 3 of 11 rolls, and
    // beyond that it repeats.
    const float reach = self->box_max[0] + enemy->box_max[0];
    const float d = OriginDistance(self, enemy);
    if (d < reach + 64)
        return;
    if (d < reach + 128 && irand(0, 10) <= 2)
        return;
    // The frame given is an index into the move, not a model frame: 2 in the left throw means its
    // third entry, model frame 4, which lies before the knife is shown.
    mi.currframeindex = static_cast<int>(frame);
}

// One deed for three uses, told apart by its first argument: 0 winds the crouched throw back, 1
// lets the dagger go, 2 begins a crouched throw after a landing. All three need an enemy in plain
// view and in front.
void assassinCrouchedCheckAttack(edict_s *self, float which, float, float)
{
    if (!self->enemy || !clear_visible(self, self->enemy) || !infront(self, self->enemy))
        return;
    // Values 0 to 4 out of 0 to 10 end it here, so the deed is done on 6 of 11 calls.
    if (irand(0, 10) < 5)
        return;
    switch (static_cast<int>(which)) {
    case 0:
        // Index 2 of the crouched throw is model frame 148, where the right knife is shown again
        // for the next throw.
        self->monsterinfo.currframeindex = 2;
        break;
    case 1:
        assassindagger(self, BIT_RKNIFE, 0, 0);
        break;
    case 2:
        SetAnim(self, ANIM_DAGGERC);
        break;
    }
}

// Holds the crouch until what it ducked under has passed.
void assassinStop(edict_s *self)
{
    // Called on the last crouch frame. Moving the next think to the evade time keeps the move from
    // ending, and with it the crouch. At time 10.0 an evade time of 10.8 holds it for 0.8 seconds,
    // while 10.05 is too near to matter.
    if (EvadeTime(self) > level.time + 0.1f)
        self->think_time = EvadeTime(self);
}

void assassin_go_run(edict_s *self, float dist)
{
    // The crouch move ends with the box still low, so a run that follows it has to raise the box
    // before it moves.
    if (self->box_max[2] == CROUCHED_TOP)
        assassinUndoCrouched(self);
    // Without an enemy the same run frames move it as a walker, which lets a patrolling assassin
    // use the run animation.
    if (self->enemy)
        ai_run(self, dist);
    else
        ai_walk(self, dist);
}

// Walking up to someone close by in front of it, it drops into its crouched
// idles instead.
void assassin_ai_walk(edict_s *self, float dist)
{
    // The time is set ten seconds ahead when a crouched idle ends; until then it walks on even if
    // someone is close.
    if (level.time > CrouchIdleTime(self)) {
        // When there is no present enemy, the former one will do.
        edict_s *who = self->enemy ? self->enemy : self->oldenemy;
        if (who) {
            const float dx = who->entstate.origin[0] - self->entstate.origin[0];
            const float dy = who->entstate.origin[1] - self->entstate.origin[1];
            // The distance is measured on the floor plan and leaves height out, so someone on a
            // ledge straight above counts as close too.
            if (std::hypot(dx, dy) < 48 && infront(self, who)) {
                // The knife stays in view through the crouched idles, since their end function is
                // not assassin_pause, the one that hides it.
                M_ShowNode(self, NODE_LKNIFE);
                SetAnim(self, ANIM_CROUCH_TRANS);
                return;
            }
        }
    }
    ai_walk(self, dist);
}

// ---------------------------------------------------------------------------
// End functions

void assassin_go_inair(edict_s *self) { SetAnim(self, ANIM_INAIR); }
void assassin_go_evinair(edict_s *self) { SetAnim(self, ANIM_EVINAIR); }
void assassin_go_ffinair(edict_s *self) { SetAnim(self, ANIM_FFINAIR); }
void assassin_go_bfinair(edict_s *self) { SetAnim(self, ANIM_BFINAIR); }
void assassinUnCrouch(edict_s *self) { SetAnim(self, ANIM_UNCROUCH); }
void assasin_walk_loop_go(edict_s *self) { SetAnim(self, ANIM_WALK_LOOP); }

// End function of all the crouched idle moves: it looks at the move that has just finished and
// draws the next one, so the idles form a small state machine kept in anim_id alone.
void assassin_crouch_idle_decision(edict_s *self)
{
    const int r = irand(0, 100);
    int       next = ANIM_CROUCH_END;
    switch (self->anim_id) {
    case ANIM_CROUCH_TRANS:
        // Far beyond any game time, so the creature does not leave its idling by the clock. The
        // end of the crouch sets it back.
        self->monsterinfo.pausetime = 100000000;
        next = ANIM_CROUCH_IDLE;
        break;
    case ANIM_CROUCH_IDLE:
        // Out of 101 values, 55 stay idle, 20 poke, 10 look right, 10 look left (85 to 94) and 6
        // end the crouch (95 to 100).
        next = r < 55    ? ANIM_CROUCH_IDLE
               : r <= 74 ? ANIM_CROUCH_POKE
               : r <= 84 ? ANIM_CROUCH_LOOK_RIGHT
               : r > 94  ? ANIM_CROUCH_END
                         : ANIM_CROUCH_LOOK_LEFT;
        break;
    case ANIM_CROUCH_LOOK_RIGHT:
    case ANIM_CROUCH_LOOK_RIGHT_IDLE:
    case ANIM_CROUCH_LOOK_L2R:
        // While looking right, 60 of 101 values keep the look, 25 (60 to 84) return to the centre
        // and 16 sweep over to the left. The left side below mirrors this.
        next = r < 60 ? ANIM_CROUCH_LOOK_RIGHT_IDLE : r > 84 ? ANIM_CROUCH_LOOK_R2L : ANIM_CROUCH_LOOK_R2C;
        break;
    case ANIM_CROUCH_LOOK_LEFT:
    case ANIM_CROUCH_LOOK_LEFT_IDLE:
    case ANIM_CROUCH_LOOK_R2L:
        next = r < 60 ? ANIM_CROUCH_LOOK_LEFT_IDLE : r > 84 ? ANIM_CROUCH_LOOK_L2R : ANIM_CROUCH_LOOK_L2C;
        break;
    case ANIM_CROUCH_LOOK_R2C:
    case ANIM_CROUCH_LOOK_L2C:
    case ANIM_CROUCH_POKE:
        next = ANIM_CROUCH_IDLE;
        break;
    case ANIM_CROUCH_END:
        // Starts the ten second wait that assassin_ai_walk checks; without it the creature would
        // crouch again at its next step beside the same enemy.
        CrouchIdleTime(self) = level.time + 10;
        self->monsterinfo.pausetime = -1;
        next = ANIM_STAND;
        break;
    // A move that is not named here leaves the choice at its starting value, the end of the
    // crouch.
    default:
        break;
    }
    SetAnim(self, next);
}

// ---------------------------------------------------------------------------
// Moves: model frames, with the deeds of each frame

const animframe_s assassin_frames_daggerl[] = {
    F(2, mg_ai_charge, 0, assassingrowl),
    F(3, mg_ai_charge),
    F(4, mg_ai_charge),
    FM(5, assassinNodeOn, NODE_LKNIFE, 0, 0, mg_ai_charge),
    F(6, mg_ai_charge),
    F(7, mg_ai_charge),
    F(8, mg_ai_charge),
    F(9, mg_ai_charge),
    F(10, mg_ai_charge),
    FM(11, assassindagger, BIT_LKNIFE, 0, 0, mg_ai_charge),
    F(12, mg_ai_charge),
    FM(13, assassinCheckLoop, 2, 0, 0, mg_ai_charge),
    F(14, mg_ai_charge),
    F(15, mg_ai_charge),
};
// An F entry gives model frame, movement function, distance and a further deed; FM puts a deed
// with three arguments before these. Here the knife appears on frame 19, flies on 26, and frame 28
// may wind the move back to its third entry.
const animframe_s assassin_frames_daggerr[] = {
    F(16, mg_ai_charge, 0, assassingrowl),
    F(17, mg_ai_charge),
    F(18, mg_ai_charge),
    FM(19, assassinNodeOn, NODE_RKNIFE, 0, 0, mg_ai_charge),
    F(20, mg_ai_charge),
    F(21, mg_ai_charge),
    F(22, mg_ai_charge),
    F(23, mg_ai_charge),
    F(24, mg_ai_charge),
    F(25, mg_ai_charge),
    FM(26, assassindagger, BIT_RKNIFE, 0, 0, mg_ai_charge),
    F(27, mg_ai_charge),
    FM(28, assassinCheckLoop, 2, 0, 0, mg_ai_charge),
    F(29, mg_ai_charge),
    F(30, mg_ai_charge),
};
// Both knives leave on the same frame, 42, because the two hand bits are joined in one call.
const animframe_s assassin_frames_daggerb[] = {
    F(31, mg_ai_charge, 0, assassingrowl),
    F(32, mg_ai_charge),
    F(33, mg_ai_charge),
    FM(34, assassinNodeOn, NODE_LKNIFE, 0, 0, mg_ai_charge),
    FM(35, assassinNodeOn, NODE_RKNIFE, 0, 0, mg_ai_charge),
    F(36, mg_ai_charge),
    F(37, mg_ai_charge),
    F(38, mg_ai_charge),
    F(39, mg_ai_charge),
    F(40, mg_ai_charge),
    F(41, mg_ai_charge),
    FM(42, assassindagger, BIT_LKNIFE | BIT_RKNIFE, 0, 0, mg_ai_charge),
    FM(43, assassinCheckLoop, 2, 0, 0, mg_ai_charge),
    F(44, mg_ai_charge),
};
// Both checks roll for themselves: frame 153 throws on 6 of 11 passes, and frame 155 returns to
// 148 just as often, so a pass may go by without a dagger and still be repeated.
const animframe_s assassin_frames_daggerc[] = {
    F(146, mg_ai_charge, 0, assassingrowl),
    F(147, mg_ai_charge),
    FM(148, assassinNodeOn, NODE_RKNIFE, 0, 0, mg_ai_charge),
    F(149, mg_ai_charge),
    F(150, mg_ai_charge),
    F(151, mg_ai_charge),
    F(152, mg_ai_charge),
    FM(153, assassinCrouchedCheckAttack, 1, 0, 0, mg_ai_charge),
    F(154, mg_ai_charge),
    FM(155, assassinCrouchedCheckAttack, 0, 0, 0, mg_ai_charge),
    F(156, mg_ai_charge),
};
// A single throw with the right hand. There is no loop check, so it runs through once and ends in
// assassin_pause.
const animframe_s assassin_frames_newdagger[] = {
    FM(157, assassinNodeOn, NODE_RKNIFE, 0, 0, mg_ai_charge, 0, assassingrowl),
    F(158, mg_ai_charge),
    F(159, mg_ai_charge),
    F(160, mg_ai_charge),
    F(161, mg_ai_charge),
    F(162, mg_ai_charge),
    F(163, mg_ai_charge),
    F(164, mg_ai_charge),
    FM(165, assassindagger, BIT_RKNIFE, 0, 0, mg_ai_charge),
    F(166, mg_ai_charge),
    F(167, mg_ai_charge),
    F(168, mg_ai_charge),
    F(169, mg_ai_charge),
    F(170, mg_ai_charge),
    F(171, mg_ai_charge),
};
// The knives fly one after the other, right on 179 and left on 185. The loop check returns to
// index 4, model frame 176.
const animframe_s assassin_frames_newdaggerb[] = {
    F(172, mg_ai_charge, 0, assassingrowl),
    FM(173, assassinNodeOn, NODE_RKNIFE, 0, 0, mg_ai_charge),
    F(174, mg_ai_charge),
    F(175, mg_ai_charge),
    F(176, mg_ai_charge),
    F(177, mg_ai_charge),
    FM(178, assassinNodeOn, NODE_LKNIFE, 0, 0, mg_ai_charge),
    FM(179, assassindagger, BIT_RKNIFE, 0, 0, mg_ai_charge),
    F(180, mg_ai_charge),
    F(181, mg_ai_charge),
    F(182, mg_ai_charge),
    F(183, mg_ai_charge),
    F(184, mg_ai_charge),
    FM(185, assassindagger, BIT_LKNIFE, 0, 0, mg_ai_charge),
    F(186, mg_ai_charge),
    F(187, mg_ai_charge),
    FM(188, assassinCheckLoop, 4, 0, 0, mg_ai_charge),
};
// The evading backflip is the backflip without its crouch.
constexpr auto assassin_frames_evade_backflip =
    Frames(FM(50, assassinGoJump, -150, 400, 0), FM(51, assassin_sound, CHAN_ITEM, SND_FLIP, 1), FrameRun<5>(F(52)));
// Five crouching frames, 45 to 49, come before the shared part, so the launch happens on the sixth
// frame here and on the first when evading.
constexpr auto assassin_frames_backflip = Frames(FrameRun<5>(F(45)), assassin_frames_evade_backflip);
// The flip forward, after a crouch or, evading, without one and held a frame longer.
constexpr auto assassin_frames_flip_forward =
    Frames(FM(118, assassinGoJump, 150, 400, 0), FM(119, assassin_sound, CHAN_ITEM, SND_FLIP, 1), FrameRun<3>(F(120)));
constexpr auto    assassin_frames_frontflip = Frames(FrameRun<5>(F(113)), assassin_frames_flip_forward);
// The slide covers 24, 16, 12 and 8 units, 60 in all, slowing down as it goes, and three frames
// without movement let the pose settle.
const animframe_s assassin_frames_dodge_right[] = {
    FM(106, assassin_sound, CHAN_BODY, SND_SLIDE, 1, ai_moveright, 24),
    F(107, ai_moveright, 16),
    F(108, ai_moveright, 12),
    F(109, ai_moveright, 8),
    F(110),
    F(111),
    F(112),
};
// The same 60 units to the other side: the distances are negative because ai_moveright counts to
// the right.
const animframe_s assassin_frames_dodge_left[] = {
    FM(95, assassin_sound, CHAN_BODY, SND_SLIDE, 1, ai_moveright, -24),
    F(96, ai_moveright, -16),
    F(97, ai_moveright, -12),
    F(98, ai_moveright, -8),
    F(99),
    F(100),
};
// The body stops blocking on the eighth of fourteen frames, midway through the fall. In the other
// death it is the sixth of fifteen.
constexpr auto    assassin_frames_deatha = Frames(FrameRun<7>(F(62)), F(69, nullptr, 0, MG_NoBlocking),
                                                  FrameRun<6>(F(70)));
constexpr auto    assassin_frames_deathb = Frames(FrameRun<5>(F(76)), F(81, nullptr, 0, MG_NoBlocking),
                                                  FrameRun<9>(F(82)));
// Six frames of crouch, then the launch on 135 with 50 forwards and 500 up. The move ends in the
// air, so its end function goes on to the waiting air pose and not to assassin_pause.
const animframe_s assassin_frames_jump[] = {
    F(129), F(130), F(131), F(132), F(133), F(134), FM(135, assassinGoJump, 50, 500, 0, nullptr, 0, assassingrowl),
    F(136), F(137), F(138), F(139),
};
// The ten frames cover 180 units in uneven steps that follow the stride. All but the first also
// call assassin_pause, so a change of mood cuts the run short within a frame or so instead of at
// the end of the cycle.
const animframe_s assassin_frames_run[] = {
    F(330, assassin_go_run, 20),
    F(331, assassin_go_run, 18, assassin_pause),
    F(332, assassin_go_run, 12, assassin_pause),
    F(333, assassin_go_run, 16, assassin_pause),
    F(334, assassin_go_run, 24, assassin_pause),
    F(335, assassin_go_run, 18, assassin_pause),
    F(336, assassin_go_run, 16, assassin_pause),
    F(337, assassin_go_run, 12, assassin_pause),
    F(338, assassin_go_run, 18, assassin_pause),
    F(339, assassin_go_run, 26, assassin_pause),
};
const animframe_s assassin_frames_pain1[] = {
    F(307, ai_move, -16),
};
const animframe_s assassin_frames_pain2[] = {
    F(307, ai_move, -10), F(308, ai_move, -8), F(309, ai_move, -6), F(310, ai_move, -3), F(311, ai_move, 0),
};
// The same model frames as the stand, 269 to 280, but with assassin_pause on each of them and no
// ai_stand, so the creature waits while its mood is looked at continually.
constexpr auto        assassin_frames_delay = FrameRun<12>(F(269, nullptr, 0, assassin_pause));
// Works the stand on every other frame only. It is constexpr because the crouched idles below are
// built from it as constants.
constexpr animframe_s assassin_frames_stand[] = {
    F(269, ai_stand), F(270), F(271, ai_stand), F(272), F(273, ai_stand), F(274),
    F(275, ai_stand), F(276), F(277, ai_stand), F(278), F(279, ai_stand), F(280),
};
// The box goes down on the first frame, so whatever is ducked under can pass early, and the last
// frame holds the pose.
const animframe_s assassin_frames_crouch[] = {
    F(142, nullptr, 0, assassinSetCrouched),
    F(143),
    F(144, nullptr, 0, assassinStop),
};
const animframe_s assassin_frames_uncrouch[] = {
    F(145, nullptr, 0, assassinUndoCrouched),
};
// The tail of the full jump without its six crouching frames: an evading creature leaves the
// ground on the first frame, more forwards and less high.
const animframe_s assassin_frames_evade_jump[] = {
    FM(135, assassinGoJump, 100, 400, 0, nullptr, 0, assassingrowl), F(136), F(137), F(138), F(139),
};
constexpr auto    assassin_frames_evade_frontflip = Frames(assassin_frames_flip_forward, F(123));
// A single frame with no end function, which therefore goes on until MG_CheckLanded starts the
// landing. The animation id travels in the place where other frames put their distance.
const animframe_s assassin_frames_inair[] = {
    FM(140, MG_InAirMove, 50, 0, 0, MG_CheckLanded, ANIM_LAND),
};
// Lands in a crouch and stands up on the last frame, where the check with 2 may turn the landing
// into a crouched throw.
const animframe_s assassin_frames_land[] = {
    FM(141, assassin_sound, CHAN_BODY, SND_LAND, 1),
    F(142, nullptr, 0, assassinSetCrouched),
    F(143),
    F(144),
    FM(145, assassinCrouchedCheckAttack, 2, 0, 0, nullptr, 0, assassinUndoCrouched),
};
// The decided jumps crouch and push off alike.
constexpr auto assassin_frames_push_off = Frames(FrameRun<6>(F(129)), FM(135, assassin_sound, CHAN_VOICE, SND_JUMP, 1,
                                                                         nullptr, 0, MG_ApplyJump));
// The push off plays the jump sound itself and launches through MG_ApplyJump, with a velocity
// fixed beforehand, where assassinGoJump would work one out from the facing.
constexpr auto assassin_frames_forcedjump = Frames(assassin_frames_push_off,
                                                   FrameRun<4>(FM(136, MG_InAirMove, 50, 0, 0)));
// Differs from the forced jump in the air: its last four frames have no MG_InAirMove, so the leap
// keeps the path it was given.
constexpr auto assassin_frames_fjump = Frames(assassin_frames_push_off, FrameRun<4>(F(136)));
const animframe_s assassin_frames_bfinair[] = {
    F(57, MG_CheckLanded, ANIM_BFLAND),
};
const animframe_s assassin_frames_bfland[] = {
    FM(58, assassin_sound, CHAN_BODY, SND_LAND, 1),
    F(59),
    F(60),
};
const animframe_s assassin_frames_ffinair[] = {
    F(123, MG_CheckLanded, ANIM_FFLAND),
};
const animframe_s assassin_frames_ffland[] = {
    FM(124, assassin_sound, CHAN_BODY, SND_LAND, 1), F(125), F(126), F(127), F(128),
};
const animframe_s assassin_frames_evinair[] = {
    F(140, MG_CheckLanded, ANIM_LAND),
};
// The first six frames each call the skill check that may skip ahead, the eighth readies the jump
// through space, and the end function carries it out.
const animframe_s assassin_frames_teleport[] = {
    F(4, nullptr, 0, assassinSkipFrameSkillCheck),
    F(5, nullptr, 0, assassinSkipFrameSkillCheck),
    F(6, nullptr, 0, assassinSkipFrameSkillCheck),
    F(7, nullptr, 0, assassinSkipFrameSkillCheck),
    F(8, nullptr, 0, assassinSkipFrameSkillCheck),
    F(9, nullptr, 0, assassinSkipFrameSkillCheck),
    F(10),
    F(11, nullptr, 0, assassinReadyTeleport),
    F(12),
};
// Crouches first and cloaks on the last frame. The end function then plays the one frame that
// gives the box its full height back.
const animframe_s assassin_frames_cloak[] = {
    F(142, nullptr, 0, assassinSetCrouched),
    F(143),
    F(144, nullptr, 0, assassinInitCloak),
};
// Three leading frames played once, after which the end function enters the loop. Only the loop
// uses assassin_ai_walk, so the drop into the crouched idles cannot happen during the lead in.
constexpr auto    assassin_frames_walk = FrameRun<3>(F(293, ai_walk, 6));
constexpr auto    assassin_frames_walk_loop = FrameRun<11>(F(296, assassin_ai_walk, 8));
// Springs back 158 units over fifteen frames, fastest in the middle; negative distances with
// ai_charge2 take it away from the enemy.
const animframe_s assassin_frames_backspring[] = {
    F(189, ai_charge2, -4),  F(190, ai_charge2, -8),  F(191, ai_charge2, -12), F(192, ai_charge2, -12),
    F(193, ai_charge2, -16), F(194, ai_charge2, -18), F(195, ai_charge2, -24), F(196, ai_charge2, -16),
    F(197, ai_charge2, -12), F(198, ai_charge2, -12), F(199, ai_charge2, -10), F(200, ai_charge2, -8),
    F(201, ai_charge2, -4),  F(202, ai_charge2, -2),  F(203, ai_charge2, 0),
};
const animframe_s assassin_frames_crouch_trans[] = {
    F(240, ai_stand), F(241), F(242, ai_stand), F(243), F(244, ai_stand),
};
// The crouched idles pace their frames as the stand does.
constexpr auto    assassin_frames_crouch_idle = FramesFrom(assassin_frames_stand, 257);
// FramesFrom borrows the entries of the stand, with ai_stand on every other one, and sets them to
// model frames from the given number on.
constexpr auto    assassin_frames_crouch_look_right = FramesFrom(assassin_frames_stand, 228);
constexpr auto    assassin_frames_crouch_look_right_idle = FramesFrom(assassin_frames_stand, 245);
constexpr auto    assassin_frames_crouch_look_l2r = FramesFrom(assassin_frames_stand, 216);
constexpr auto    assassin_frames_crouch_look_left = FramesFrom(assassin_frames_stand, 204);
constexpr auto    assassin_frames_crouch_look_left_idle = FramesFrom(assassin_frames_stand, 281);
constexpr auto    assassin_frames_crouch_look_r2l = FramesFrom(assassin_frames_stand, 227);
constexpr auto    assassin_frames_crouch_look_r2c = FramesFrom(assassin_frames_stand, 239);
constexpr auto    assassin_frames_crouch_look_l2c = FramesFrom(assassin_frames_stand, 215);
// Twice the length of the other idles: twelve frames from 312 and twelve more from 324.
constexpr auto    assassin_frames_crouch_poke = Frames(FramesFrom(assassin_frames_stand, 312),
                                                       FramesFrom(assassin_frames_stand, 324));
// The frames of crouch_trans in reverse, 244 down to 240, so the creature rises the way it went
// down.
const animframe_s assassin_frames_crouch_end[] = {
    F(244, ai_stand), F(243), F(242, ai_stand), F(241), F(240, ai_stand),
};
constexpr auto    assassin_frames_c_idle1 = FrameRun<7>(CF(2));
// The distances repeat those of assassin_frames_run one for one, so the scene run keeps the stride
// of the real one; a change there belongs here too.
const animframe_s assassin_frames_c_run1[] = {
    CF(330, 20), CF(331, 18), CF(332, 12), CF(333, 16), CF(334, 24),
    CF(335, 18), CF(336, 16), CF(337, 12), CF(338, 18), CF(339, 26),
};
// Scene attacks use the model frames of the left and right throws, 2 to 15 and 16 to 30, but list
// no dagger deeds, so they are for show.
constexpr auto assassin_frames_c_attack1 = FrameRun<14>(CF(2));
constexpr auto assassin_frames_c_attack2 = FrameRun<15>(CF(16));

const animmove_s assassin_move_daggerl = Move(assassin_frames_daggerl, assassin_pause);
const animmove_s assassin_move_daggerr = Move(assassin_frames_daggerr, assassin_pause);
const animmove_s assassin_move_daggerb = Move(assassin_frames_daggerb, assassin_pause);
const animmove_s assassin_move_daggerc = Move(assassin_frames_daggerc, assassin_pause);
const animmove_s assassin_move_newdagger = Move(assassin_frames_newdagger, assassin_pause);
const animmove_s assassin_move_newdaggerb = Move(assassin_frames_newdaggerb, assassin_pause);
const animmove_s assassin_move_backflip = Move(assassin_frames_backflip, assassin_go_bfinair);
const animmove_s assassin_move_frontflip = Move(assassin_frames_frontflip, assassin_go_ffinair);
const animmove_s assassin_move_dodge_right = Move(assassin_frames_dodge_right, assassin_pause);
const animmove_s assassin_move_dodge_left = Move(assassin_frames_dodge_left, assassin_pause);
const animmove_s assassin_move_deatha = Move(assassin_frames_deatha, assassin_dead);
const animmove_s assassin_move_deathb = Move(assassin_frames_deathb, assassin_dead);
const animmove_s assassin_move_jump = Move(assassin_frames_jump, assassin_go_inair);
const animmove_s assassin_move_run = Move(assassin_frames_run, assassin_pause);
const animmove_s assassin_move_pain1 = Move(assassin_frames_pain1, assassin_post_pain);
const animmove_s assassin_move_pain2 = Move(assassin_frames_pain2, assassin_post_pain);
const animmove_s assassin_move_delay = Move(assassin_frames_delay, assassin_pause);
const animmove_s assassin_move_stand = Move(assassin_frames_stand, assassin_pause);
const animmove_s assassin_move_crouch = Move(assassin_frames_crouch, assassin_pause);
const animmove_s assassin_move_uncrouch = Move(assassin_frames_uncrouch, assassin_pause);
const animmove_s assassin_move_evade_jump = Move(assassin_frames_evade_jump, assassin_go_evinair);
const animmove_s assassin_move_evade_backflip = Move(assassin_frames_evade_backflip, assassin_go_bfinair);
const animmove_s assassin_move_evade_frontflip = Move(assassin_frames_evade_frontflip, assassin_go_ffinair);
// The air poses have no end function: leaving them is the business of MG_CheckLanded alone.
const animmove_s assassin_move_inair = Move(assassin_frames_inair, nullptr);
const animmove_s assassin_move_land = Move(assassin_frames_land, assassin_pause);
const animmove_s assassin_move_forcedjump = Move(assassin_frames_forcedjump, assassin_go_inair);
const animmove_s assassin_move_fjump = Move(assassin_frames_fjump, assassin_go_evinair);
const animmove_s assassin_move_bfinair = Move(assassin_frames_bfinair, nullptr);
const animmove_s assassin_move_bfland = Move(assassin_frames_bfland, assassin_pause);
const animmove_s assassin_move_ffinair = Move(assassin_frames_ffinair, nullptr);
const animmove_s assassin_move_ffland = Move(assassin_frames_ffland, assassin_pause);
const animmove_s assassin_move_evinair = Move(assassin_frames_evinair, nullptr);
const animmove_s assassin_move_teleport = Move(assassin_frames_teleport, assassinGone);
const animmove_s assassin_move_cloak = Move(assassin_frames_cloak, assassinUnCrouch);
const animmove_s assassin_move_walk = Move(assassin_frames_walk, assasin_walk_loop_go);
const animmove_s assassin_move_walk_loop = Move(assassin_frames_walk_loop, assassin_pause);
const animmove_s assassin_move_backspring = Move(assassin_frames_backspring, assassin_pause);
const animmove_s assassin_move_crouch_trans = Move(assassin_frames_crouch_trans, assassin_crouch_idle_decision);
const animmove_s assassin_move_crouch_idle = Move(assassin_frames_crouch_idle, assassin_crouch_idle_decision);
const animmove_s assassin_move_crouch_look_right = Move(assassin_frames_crouch_look_right,
                                                        assassin_crouch_idle_decision);
const animmove_s assassin_move_crouch_look_right_idle = Move(assassin_frames_crouch_look_right_idle,
                                                             assassin_crouch_idle_decision);
const animmove_s assassin_move_crouch_look_l2r = Move(assassin_frames_crouch_look_l2r, assassin_crouch_idle_decision);
const animmove_s assassin_move_crouch_look_left = Move(assassin_frames_crouch_look_left, assassin_crouch_idle_decision);
const animmove_s assassin_move_crouch_look_left_idle = Move(assassin_frames_crouch_look_left_idle,
                                                            assassin_crouch_idle_decision);
const animmove_s assassin_move_crouch_look_r2l = Move(assassin_frames_crouch_look_r2l, assassin_crouch_idle_decision);
const animmove_s assassin_move_crouch_look_r2c = Move(assassin_frames_crouch_look_r2c, assassin_crouch_idle_decision);
const animmove_s assassin_move_crouch_look_l2c = Move(assassin_frames_crouch_look_l2c, assassin_crouch_idle_decision);
const animmove_s assassin_move_crouch_poke = Move(assassin_frames_crouch_poke, assassin_crouch_idle_decision);
const animmove_s assassin_move_crouch_end = Move(assassin_frames_crouch_end, assassin_crouch_idle_decision);
const animmove_s assassin_move_c_idle1 = Move(assassin_frames_c_idle1, ai_c_cycleend);
const animmove_s assassin_move_c_run1 = Move(assassin_frames_c_run1, ai_c_cycleend);
const animmove_s assassin_move_c_attack1 = Move(assassin_frames_c_attack1, ai_c_cycleend);
const animmove_s assassin_move_c_attack2 = Move(assassin_frames_c_attack2, ai_c_cycleend);

// The moves by animation id, each saved under its name.
const MoveName assassin_moves[NUM_ANIMS] = {
    {"assassin_move_daggerl", &assassin_move_daggerl},
    {"assassin_move_daggerr", &assassin_move_daggerr},
    {"assassin_move_daggerb", &assassin_move_daggerb},
    {"assassin_move_daggerc", &assassin_move_daggerc},
    {"assassin_move_newdagger", &assassin_move_newdagger},
    {"assassin_move_newdaggerb", &assassin_move_newdaggerb},
    {"assassin_move_backflip", &assassin_move_backflip},
    {"assassin_move_frontflip", &assassin_move_frontflip},
    {"assassin_move_dodge_right", &assassin_move_dodge_right},
    {"assassin_move_dodge_left", &assassin_move_dodge_left},
    {"assassin_move_deatha", &assassin_move_deatha},
    {"assassin_move_deathb", &assassin_move_deathb},
    {"assassin_move_jump", &assassin_move_jump},
    {"assassin_move_run", &assassin_move_run},
    {"assassin_move_pain1", &assassin_move_pain1},
    {"assassin_move_pain2", &assassin_move_pain2},
    {"assassin_move_delay", &assassin_move_delay},
    {"assassin_move_stand", &assassin_move_stand},
    {"assassin_move_crouch", &assassin_move_crouch},
    {"assassin_move_uncrouch", &assassin_move_uncrouch},
    {"assassin_move_evade_jump", &assassin_move_evade_jump},
    {"assassin_move_evade_backflip", &assassin_move_evade_backflip},
    {"assassin_move_evade_frontflip", &assassin_move_evade_frontflip},
    {"assassin_move_inair", &assassin_move_inair},
    {"assassin_move_land", &assassin_move_land},
    {"assassin_move_forcedjump", &assassin_move_forcedjump},
    {"assassin_move_fjump", &assassin_move_fjump},
    {"assassin_move_bfinair", &assassin_move_bfinair},
    {"assassin_move_bfland", &assassin_move_bfland},
    {"assassin_move_ffinair", &assassin_move_ffinair},
    {"assassin_move_ffland", &assassin_move_ffland},
    {"assassin_move_evinair", &assassin_move_evinair},
    {"assassin_move_teleport", &assassin_move_teleport},
    {"assassin_move_cloak", &assassin_move_cloak},
    {"assassin_move_walk", &assassin_move_walk},
    {"assassin_move_walk_loop", &assassin_move_walk_loop},
    {"assassin_move_backspring", &assassin_move_backspring},
    {"assassin_move_crouch_trans", &assassin_move_crouch_trans},
    {"assassin_move_crouch_idle", &assassin_move_crouch_idle},
    {"assassin_move_crouch_look_right", &assassin_move_crouch_look_right},
    {"assassin_move_crouch_look_right_idle", &assassin_move_crouch_look_right_idle},
    {"assassin_move_crouch_look_l2r", &assassin_move_crouch_look_l2r},
    {"assassin_move_crouch_look_left", &assassin_move_crouch_look_left},
    {"assassin_move_crouch_look_left_idle", &assassin_move_crouch_look_left_idle},
    {"assassin_move_crouch_look_r2l", &assassin_move_crouch_look_r2l},
    {"assassin_move_crouch_look_r2c", &assassin_move_crouch_look_r2c},
    {"assassin_move_crouch_look_l2c", &assassin_move_crouch_look_l2c},
    {"assassin_move_crouch_poke", &assassin_move_crouch_poke},
    {"assassin_move_crouch_end", &assassin_move_crouch_end},
    {"assassin_move_c_idle1", &assassin_move_c_idle1},
    {"assassin_move_c_run1", &assassin_move_c_run1},
    {"assassin_move_c_attack1", &assassin_move_c_attack1},
    {"assassin_move_c_attack2", &assassin_move_c_attack2},
};

const classfiles_s assassin_files(MODEL, assassin_moves, SoundNames);

// ---------------------------------------------------------------------------
// Ambush leaps

void assassinChooseJumpAmbush(edict_s *self)
{
    // With no enemy to aim at it leaps anyway: a jump on 4 of 11 rolls, otherwise a flip forward.
    if (!self->enemy) {
        SetAnim(self, irand(0, 10) < 4 ? ANIM_JUMP : ANIM_FRONTFLIP);
        return;
    }
    vec3_t forward, to;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorSubtract(self->enemy->entstate.origin, self->entstate.origin, to);
    VectorNormalize(to);
    // The sign tells whether the enemy is ahead. If so it flips forward three times in four and
    // jumps otherwise; if the enemy is behind or exactly abeam, a backflip carries it that way.
    if (DotProduct(forward, to) > 0)
        SetAnim(self, irand(0, 3) ? ANIM_FRONTFLIP : ANIM_JUMP);
    else
        SetAnim(self, ANIM_BACKFLIP);
}

// A leap to the side of the enemy, released by the jump frame.
bool assassinChooseSideJumpAmbush(edict_s *self)
{
    if (!self->enemy)
        return false;
    vec3_t right, to;
    AngleVectors(self->entstate.angles, nullptr, right, nullptr);
    VectorSubtract(self->enemy->entstate.origin, self->entstate.origin, to);
    VectorNormalize(to);
    // Takes the side on which the enemy stands: a positive product means to the right, hence 300
    // along the right axis, otherwise 300 to the left.
    VectorScale(right, DotProduct(right, to) > 0 ? 300 : -300, self->monsterinfo.jump_velocity);
    // Set after the scaling, which writes all three components and would wipe out the lift.
    self->monsterinfo.jump_velocity[2] = 200;
    // The velocity only waits in monsterinfo at this point; MG_ApplyJump uses it on the seventh
    // frame of the move.
    SetAnim(self, ANIM_FJUMP);
    return true;
}

// ---------------------------------------------------------------------------
// Message receivers

void assassin_stand(edict_s *self, qmessage_s *)
{
    // The mood to wait comes before all else, so such a creature neither decloaks nor stands.
    if (self->monsterinfo.ai_mood == MOOD_DELAY) {
        SetAnim(self, ANIM_DELAY);
        return;
    }
    // One that waits cloaked stays so until its first run.
    if (Cloaked(self) && !Decloaking(self) && !(self->spawnflags & ASF_START_CLOAKED))
        assassinInitDeCloak(self);
    SetAnim(self, ANIM_STAND);
}

void assassin_walk(edict_s *self, qmessage_s *)
{
    // One that is already in the walk loop stays in it, so that repeated orders do not replay the
    // three leading frames.
    if (self->spawnflags & ASF_FIXED)
        SetAnim(self, ANIM_DELAY);
    else
        SetAnim(self, PlayingAnim(self, ANIM_WALK_LOOP) ? ANIM_WALK_LOOP : ANIM_WALK);
}

void assassin_run(edict_s *self, qmessage_s *)
{
    // A walker without an enemy takes the run move as well, and assassin_go_run turns it into a
    // walk. Returning here also keeps its ambush and cloak flags for the first run with an enemy.
    if (!self->enemy && (self->spawnflags & ASF_WALK)) {
        SetAnim(self, ANIM_RUN);
        return;
    }
    if (self->spawnflags & ASF_START_CLOAKED) {
        // From here on assassin_stand no longer treats it as one that waits cloaked.
        self->spawnflags &= ~ASF_START_CLOAKED;
        if (!Cloaked(self))  // cloaked at spawn: cloaking again would show it whole
            assassinInitCloak(self);
    }
    // The leaps would take a fixed assassin from its place, so it skips them and keeps the flags.
    if (!(self->spawnflags & ASF_FIXED)) {
        if (self->spawnflags & ASF_JUMP_AMBUSH) {
            // Cleared before the leap, so the ambush is sprung once and later run orders go on to
            // the ordinary choice.
            self->spawnflags &= ~ASF_JUMP_AMBUSH;
            assassinChooseJumpAmbush(self);
            return;
        }
        if (self->spawnflags & ASF_SIDE_JUMP_AMBUSH) {
            self->spawnflags &= ~ASF_SIDE_JUMP_AMBUSH;
            // Without an enemy no side leap is made, and the order falls through to a normal run,
            // though the flag is already spent.
            if (assassinChooseSideJumpAmbush(self))
                return;
        }
    }
    // A crouched idle has to finish through its end move, which resets the pause time and starts
    // the ten second wait; running off at once would skip both.
    if (CrouchedIdle(self)) {
        SetAnim(self, ANIM_CROUCH_END);
        return;
    }
    if (M_StandWithoutTarget(self))
        return;
    // Seven orders in eight simply run. The eighth tries a teleport, and if that fails it cloaks
    // one time in four when allowed, otherwise it runs after all.
    if (irand(0, 7)) {
        RunOrHold(self);
        return;
    }
    if (assassinCheckTeleport(self, TELE_NEAR))
        return;
    if (irand(0, 3) == 0 && !Cloaked(self) && !(self->spawnflags & ASF_NO_CLOAK))
        SetAnim(self, ANIM_CLOAK);
    else
        RunOrHold(self);
}

// The flag makes assassin_pause return early, so a mood cannot break into the jump.
void assassin_jump(edict_s *self, qmessage_s *)
{
    SetAnim(self, ANIM_FORCEDJUMP);
    self->monsterinfo.aiflags |= AIF_JUMPING;
}

void assassin_melee(edict_s *self, qmessage_s *)
{
    if (M_StandWithoutTarget(self))
        return;
    // One order in eight tries to vanish instead; a failed try still ends in an attack.
    if (irand(0, 7) == 0 && assassinCheckTeleport(self, TELE_NEAR))
        return;
    assassin_random_attack(self);
}

void assassin_missile(edict_s *self, qmessage_s *)
{
    if (M_StandWithoutTarget(self))
        return;
    // Ten orders in eleven attack at once. Of the rest, two in three cloak and one in three tries
    // a teleport, and each falls back on an attack when its trick is not possible.
    if (irand(0, 10)) {
        assassin_random_attack(self);
        return;
    }
    if (irand(0, 2)) {
        if (Cloaked(self) || (self->spawnflags & ASF_NO_CLOAK))
            assassin_random_attack(self);
        else
            SetAnim(self, ANIM_CLOAK);
        return;
    }
    if (!assassinCheckTeleport(self, TELE_NEAR))
        assassin_random_attack(self);
}

void assassin_check_mood(edict_s *self, qmessage_s *msg)
{
    // The message carries one integer, which becomes the mood; the pause that follows acts on it
    // at once.
    ParseMsgParms(msg, "i", &self->monsterinfo.ai_mood);
    assassin_pause(self);
}

void assassin_c_anims(edict_s *self, qmessage_s *msg)
{
    ai_c_readmessage(self, msg);
    monsterinfo_s &mi = self->monsterinfo;
    // Set after ai_c_readmessage so that the move repeats by default. The run then replaces it
    // with the distance flag, since its frames carry distances.
    mi.c_flags = C_FLAG_REPEAT;
    switch (msg->id) {
    case SCENE_ATTACK1:
        SetAnim(self, ANIM_C_ATTACK1);
        break;
    case SCENE_ATTACK2:
        SetAnim(self, ANIM_C_ATTACK2);
        break;
    case SCENE_RUN:
        mi.c_flags = C_FLAG_DISTANCE;
        SetAnim(self, ANIM_C_RUN1);
        break;
    // SCENE_IDLE has no case of its own and is answered here.
    default:
        SetAnim(self, ANIM_C_IDLE1);
        break;
    }
}

// Landing on a creature or a player knocks it down and hurts it a little.
void assassin_Touch(edict_s *self, trace_s *trace)
{
    // Serves as both the bounce and the blocked callback, so it must cope with a call that has no
    // trace, and with a dying assassin, which should not knock others down.
    if (self->health <= 0 || !trace)
        return;
    // What it stands on counts before what the trace met.
    edict_s *other = self->groundentity ? self->groundentity : trace->ent;
    // At a speed of 50 or less it is resting or stepping, not landing, and nobody is hurt.
    if (!other || other == self || VectorLength(self->velocity) <= 50 || !movable(other))
        return;
    if (!(other->server_flags & SVF_MONSTER) && !other->client)
        return;
    // The mark lies at four fifths of the other's height. For an origin at 100 and a box from -24
    // to 32 it is 76 plus 44.8, or 120.8; feet below that mean a bump from the side, which is
    // ignored.
    const float point = other->entstate.origin[2] + other->box_min[2] + 0.8f * (other->box_max[2] - other->box_min[2]);
    if (point > self->entstate.origin[2] + self->box_min[2])
        return;
    if (other->client)
        KnockDownPlayer(other);
    PlaySlot(self, SND_LANDF, CHAN_BODY);
    if (other->takedamage) {
        vec3_t dir;
        VectorCopy(self->velocity, dir);
        // Without the downward part the push runs level, along the leap, instead of into the
        // floor.
        if (dir[2] < 0)
            dir[2] = 0;
        VectorNormalize(dir);
        // Five points of damage with a knockback of 20, credited to the assassin.
        T_Damage(other, self, self, dir, trace->endpos, vec3_origin, 5, 20, 0, MOD_LANDED_ON);
    }
    // It flips off the victim, so it does not come to rest on top and touch it again.
    SetAnim(self, ANIM_EVADE_FRONTFLIP);
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared by the assassin's files

// Held in place, it waits where it would wander or jump.
constexpr moodorders_s kMoodOrders{
    .attack = MoodAttack(),
    .navigate = MoodOrder(GMSG_RUN),
    .stand = MoodOrder(GMSG_STAND),
    .pursue = MoodOrder(GMSG_RUN),
    .delay = MoodAnim(ANIM_DELAY),
    .wander = MoodOrder(GMSG_WALK, ANIM_DELAY),
    .jump = MoodAnim(ANIM_FJUMP, ANIM_DELAY),
    .walk = MoodOrder(GMSG_WALK),
};

// Where moves come back for new orders, and a deed within the run and waiting frames too. It hides
// the knives, then lets the mood choose: with no mood it looks for a target, otherwise it follows
// kMoodOrders.
void assassin_pause(edict_s *self)
{
    M_HideNode(self, NODE_LKNIFE);
    M_HideNode(self, NODE_RKNIFE);
    monsterinfo_s &mi = self->monsterinfo;
    // A jump in progress must finish before a mood may pick another move; the knives above are
    // hidden all the same.
    if (mi.aiflags & AIF_JUMPING)
        return;
    const bool fixed = self->spawnflags & ASF_FIXED;
    // The second argument is true only for a fixed assassin that is already in its waiting move.
    M_ThinkMood(self, fixed && PlayingAnim(self, ANIM_DELAY));
    if (mi.ai_mood == 0)
        M_SeekTarget(self, 80);
    else
        M_FollowMood(self, kMoodOrders, fixed);
}

// The counterpart of assassinSetCrouched; it too has to link again so that the world bounds match
// the taller box.
void assassinUndoCrouched(edict_s *self)
{
    self->box_max[2] = STANDING_TOP;
    self->eye_height = static_cast<int>(STANDING_EYES);
    gi.linkentity(self);
}

void assassin_random_attack(edict_s *self)
{
    // With both arms on, 0 throws with the left hand, 1 with the right, and 2 or 3 with both. With
    // one arm the roll does not matter and the hand that is left throws.
    const int  r = irand(0, 3);
    const bool left = M_NodeShown(self, NODE_L4ARM), right = M_NodeShown(self, NODE_R4ARM);
    if (left && (r == 0 || !right)) {
        SetAnim(self, ANIM_DAGGERL);
    } else if (!right) {
        // No arm is left to throw with, so it turns coward and runs.
        self->monsterinfo.aiflags |= AIF_COWARD;
        SetAnim(self, ANIM_RUN);
    } else if (r <= 1 || !left) {
        // Two moves exist for this throw, taken with equal chance; the older looking one can
        // repeat through assassinCheckLoop, the other throws once.
        SetAnim(self, irand(0, 1) ? ANIM_NEWDAGGER : ANIM_DAGGERR);
    } else {
        SetAnim(self, irand(0, 1) ? ANIM_NEWDAGGERB : ANIM_DAGGERB);
    }
}

void PlaySlot(edict_s *self, int slot, chan_t channel, float attenuation)
{
    // Needs the resources filled by AssassinStaticsInit; the volume is full at every call and only
    // the attenuation varies.
    M_ClassSound(self, resources, slot, channel, 1, attenuation);
}

bool Cloaked(const edict_s *self) { return self->entstate.render_flags & RF_CLOAKED; }

// On skill 0 a teleport needs the map's flag, on higher skills it is open to all.
bool CanTeleportOnSkill(const edict_s *self) { return skill->value > 0 || (self->spawnflags & ASF_EASY_TELEPORTS); }

// Callbacks a saved game may name.
G_CALLBACKS(m_assassin, G_CALLBACK(assassin_sound), G_CALLBACK(assassingrowl), G_CALLBACK(assassinsqueal),
            G_CALLBACK(assassinNodeOn), G_CALLBACK(assassinGoJump), G_CALLBACK(assassinSetCrouched),
            G_CALLBACK(assassinCheckLoop), G_CALLBACK(assassinCrouchedCheckAttack), G_CALLBACK(assassinStop),
            G_CALLBACK(assassin_go_run), G_CALLBACK(assassin_ai_walk), G_CALLBACK(assassin_go_inair),
            G_CALLBACK(assassin_go_evinair), G_CALLBACK(assassin_go_ffinair), G_CALLBACK(assassin_go_bfinair),
            G_CALLBACK(assassinUnCrouch), G_CALLBACK(assasin_walk_loop_go), G_CALLBACK(assassin_crouch_idle_decision),
            G_CALLBACK(assassin_Touch), G_CALLBACK(assassin_pause), G_CALLBACK(assassinUndoCrouched));

}  // namespace assassin

using namespace assassin;

// The messages it answers.
const msgreceiver_s assassin_receivers[] = {
    {GMSG_STAND, assassin_stand},
    {GMSG_WALK, assassin_walk},
    {GMSG_RUN, assassin_run},
    {GMSG_JUMP, assassin_jump},
    {GMSG_MELEE, assassin_melee},
    {GMSG_MISSILE, assassin_missile},
    {GMSG_PAIN, assassin_pain},
    {GMSG_DEATH, assassin_death},
    {GMSG_CHECK_MOOD, assassin_check_mood},
    {GMSG_DISMEMBER, MG_parse_dismember_msg},
    {GMSG_EVADE, assassin_evade},
    {GMSG_DEATH_PAIN, assassin_dead_pain},
    {SCENE_ATTACK1, assassin_c_anims},
    {SCENE_ATTACK2, assassin_c_anims},
    {SCENE_IDLE, assassin_c_anims},
    {SCENE_RUN, assassin_c_anims},
};

void AssassinStaticsInit()
{
    // Registers receivers and files under the class id and keeps the result, from which sounds and
    // the spawn's model index are read. The hook is set after that, on the entry of the same
    // class.
    resources = M_ClassStatics(CID_ASSASSIN, assassin_receivers, assassin_files);
    classStatics[CID_ASSASSIN].hooks.teleport_to = assassinTeleportTo;
}

void SP_monster_assassin(edict_s *self)
{
    // A reference, so the flags added below are written to the entity itself, before
    // walkmonster_start is called.
    unsigned &sf = self->spawnflags;
    M_TakeMapWander(self, ASF_WALK_MAP);
    // Each of the three ways of lying in wait also marks the creature as an ambusher in the flags
    // common to monsters.
    if (sf & (ASF_JUMP_AMBUSH | ASF_START_CLOAKED | ASF_SIDE_JUMP_AMBUSH))
        sf |= MSF_AMBUSH;
    if (sf & ASF_TELEPORT_IN)
        sf |= MSF_TRIGGERED;
    // When the common start refuses, the entity is left alone from here on.
    if (!walkmonster_start(self))
        return;

    monsterinfo_s &mi = self->monsterinfo;
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->class_id = CID_ASSASSIN;
    mi.dismember = G_CB(assassin_dismember);
    // A health given by the map wins. Otherwise it grows with skill and is cut to a whole number:
    // 83 on skill 0, 166 on 1, 250 on 2 and 333 on 3.
    if (!self->health)
        self->health = static_cast<int>(83.333336f * (skill->value + 1));
    self->health_max = self->health;
    self->yaw_speed = 20;
    VectorClear(self->added_velocity);
    self->mass = 180;
    self->movetype = PHYSICSTYPE_STEP;
    self->solid = SOLID_BBOX;
    VectorCopy(STDMinsForClass[CID_ASSASSIN], self->box_min);
    VectorCopy(STDMaxsForClass[CID_ASSASSIN], self->box_max);
    self->eye_height = static_cast<int>(STANDING_EYES);
    // Landing on someone may be reported as a bounce or as a block, so both lead to the same
    // function.
    self->bounced = G_CB(assassin_Touch);
    self->isBlocked = G_CB(assassin_Touch);
    self->entstate.modelindex = static_cast<byte>(resources->modelindex);
    self->materialtype = MAT_FLESH;
    // The field is a plain char pointer, hence the cast; the text is a literal and must not be
    // written to.
    mi.rival_classname = const_cast<char *>("monster_rat");
    MG_InitMoods(self);
    // One assassin in three gets this trait, added to the mood flags after MG_InitMoods has run.
    if (irand(0, 2) == 0)
        mi.ai_mood_flags |= MOODF_PREDICT;
    mi.cant_attack_think = G_CB(assassinCheckDefense);
    mi.aiflags |= AIF_NIGHTEYE;

    if (sf & ASF_WALK) {
        M_Order(self, GMSG_WALK);
    } else if (sf & ASF_SCENE) {
        // A scene assassin is put in scene mode and sent its first idle message instead of a stand
        // order; the five letters of the format match the five arguments behind it.
        mi.c_mode = 1;
        QPostMessage(self, SCENE_IDLE, PRI_DIRECTIVE, "iiige", 0, 0, 0, nullptr, nullptr);
    } else {
        if (sf & ASF_START_CLOAKED) {
            // The flag stays set, which keeps assassin_stand from lifting the cloak at the order
            // just below; the first run with an enemy clears it.
            assassinInitCloak(self);
        } else {
            // One that starts in plain sight has its cloak thinking begin a frame later.
            mi.pre_think = G_CB(assassinCloakThink);
            mi.pre_think_time = level.time + FRAMETIME;
        }
        M_Order(self, GMSG_STAND);
    }
    VectorCopy(self->entstate.origin, SpawnPosition(self));
    self->server_flags |= SVF_KEEP_BOX;
    // The knives start out hidden and come into view only when a throw or a crouched idle shows
    // them.
    M_HideNode(self, NODE_KNIFES);
}

// Listed apart from the others because the spawn function stands outside the assassin namespace.
G_CALLBACKS(m_assassin_spawn, G_CALLBACK(SP_monster_assassin));
