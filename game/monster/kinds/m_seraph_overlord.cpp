// The seraph overlord, the whip-carrying driver of a mine's ogle gang: it
// stands and looks about, shouts resting ogles back to work from afar or
// walks up to an idler to yell at it, slap or whip it and walk back, and
// fights a real enemy with its whip. Its whip arm can be cut away; a strong
// killing blow hurls it backwards, and one of its own ogles fells it in place.
#include "m_seraph_overlord.h"
#include "game/monster/m_monster.h"
#include "game/save/g_callback_list.h"

#include <cstring>

namespace {

// These values index seraph_moves, which is listed in the same order and sized by NUM_ANIMS, so an
// animation added here needs its entry at the same place in that table. A slip in the order would
// play the wrong move without any error at build time.
enum Anim {
    ANIM_WALK1,
    ANIM_WALK2,
    ANIM_WHIP1,
    ANIM_WHIP1_LOOP,
    ANIM_WHIP1_END,
    ANIM_STAND1,
    ANIM_STAND1_TR,
    ANIM_STAND1_R,
    ANIM_STAND1_TRC,
    ANIM_STAND1_TL,
    ANIM_STAND1_L,
    ANIM_STAND1_TLC,
    ANIM_POINT1,
    ANIM_RUN1,
    ANIM_FJUMP,
    ANIM_RUN1_WHIP,
    ANIM_PAIN,
    ANIM_SWIPE,
    ANIM_GET2WORK,
    ANIM_GET2WORK2,
    ANIM_STARTLE,
    ANIM_READY2IDLE,
    ANIM_BACKUP,
    ANIM_DEATH1,
    ANIM_DEATH2_GO,
    ANIM_DEATH2_LOOP,
    ANIM_DEATH2_END,
    ANIM_BACKUP2,
    NUM_ANIMS
};

// Indexes both OverlordSoundNames and the loaded sounds in the class resources. The death, pain
// and sight entries must stay in unbroken runs, because callers draw a random slot between the
// first and last of each run.
enum Sound {
    SND_ATTACK,
    SND_SCOLD1,
    SND_SCOLD2,
    SND_SCOLD3,
    SND_STARTLE,
    SND_SLAP,
    SND_DEATH1,
    SND_DEATH2,
    SND_DEATH3,
    SND_DEATH4,
    SND_PAIN1,
    SND_PAIN2,
    SND_PAIN3,
    SND_PAIN4,
    SND_SCARE,
    SND_SIGHT1,
    SND_SIGHT2,
    SND_SIGHT3,
    NUM_SOUNDS
};

constexpr const char *OVERLORD_MODEL = "models/monsters/overlord/tris.fm";

// One path per Sound value, in enum order. Slots may share a file, as SND_SCARE and SND_SIGHT3 do,
// and each still needs its own entry.
constexpr const char *OverlordSoundNames[NUM_SOUNDS] = {
    "monsters/seraph/overlord/attack.wav",
    "monsters/seraph/overlord/scold1.wav",
    "monsters/seraph/overlord/scold2.wav",
    "monsters/seraph/overlord/scold3.wav",
    "monsters/seraph/overlord/startle.wav",
    "monsters/seraph/overlord/slap.wav",
    "monsters/seraph/death1.wav",
    "monsters/seraph/death2.wav",
    "monsters/seraph/wimpdeath1.wav",
    "monsters/seraph/wimpdeath2.wav",
    "monsters/seraph/pain1.wav",
    "monsters/seraph/pain2.wav",
    "monsters/seraph/pain3.wav",
    "monsters/seraph/pain4.wav",
    "monsters/seraph/overlord/scare.wav",
    "monsters/seraph/overlord/sight1.wav",
    "monsters/seraph/overlord/sight2.wav",
    "monsters/seraph/overlord/scare.wav",
};

// Mesh nodes.
enum Node {
    NODE_HEAD = 1,
    NODE_ARM_LOWER_LEFT = 5,
    NODE_WHIP_ARM = 6,  // the lower right arm
    NODE_TORSO_FRONT = 7,
    NODE_ARM_UPPER_LEFT = 9,
    NODE_LEG_RIGHT = 10,
    NODE_ARM_UPPER_RIGHT = 11,
    NODE_LEG_LEFT = 12,
    NODE_TORSO_BACK = 13,
    NODE_WHIP = 15,
};
// Node numbers that the Node enum leaves out. The spawn function hides them one by one.
constexpr int HiddenAtSpawn[] = {2, 3, 4, 8, 14};

// Its own moods and mood flags beside the framework's.
constexpr int MOOD_DISCIPLINE = 10;   // walking up to a resting ogle
// Shares ai_mood_flags with the framework's bits. It tells a scolding from a real fight, since
// seraph_oversee uses MOOD_ATTACK for both the mood and the shout.
constexpr int SMF_SCOLD = 0x04;       // scold the gang from where it stands
constexpr int SMF_DISCIPLINE = 0x10;  // an ogle is being disciplined

// Used for the look for idlers and for the shout that sets them to work, so an ogle scolded from
// the edge of the look can also hear the order.
constexpr float OVERSEE_RADIUS = 1000;
constexpr float DISCIPLINE_REACH = 72;    // near enough to yell at the idler
constexpr int   DMGF_LASH = DMGF_MARKED;  // the whip's blows
constexpr int   DMGF_WHIP = DMGF_HEAVY_KNOCKBACK | DMGF_LASH;

// Shared by all overlords and filled by SeraphOverlordStaticsInit. The spawn function reads it
// without a null test, so that initialiser has to run before the first spawn.
classresource_s *resources;

// A slot outside the enum, or a call before the resources are loaded, is silently ignored.
void Play(edict_s *self, int slot, chan_t channel)
{
    if (resources && slot >= 0 && slot < NUM_SOUNDS)
        gi.sound(self, channel, resources->sounds[slot], 1, ATTN_NORM, 0);
}

bool InAnim(const edict_s *self, int anim) { return self->anim_id == anim; }

// The flag alone is not enough: the enemy must still be an ogle. Once a real enemy has taken its
// place this turns false, and seraph_pause gives orders again.
bool Disciplining(const edict_s *self)
{
    return self->enemy && self->enemy->class_id == CID_OGLE && (self->monsterinfo.ai_mood_flags & SMF_DISCIPLINE);
}

// ---------------------------------------------------------------------------
// Frame functions

void seraph_pause(edict_s *self);
void seraph_idle(edict_s *self);
void seraph_enforce(edict_s *self);
void seraph_enforce_ogle(edict_s *self);
void seraph_done_get2work(edict_s *self);
void seraph_done_startle(edict_s *self);
void seraph2idle(edict_s *self);
void seraph_dead(edict_s *self);
void seraph_check_land(edict_s *self);
void seraph_death_loop(edict_s *self);
void seraphApplyJump(edict_s *self);
void seraph_ai_walk(edict_s *self, float dist);
void seraph_back(edict_s *self, float dist);
void seraph_strike(edict_s *self, float damage, float, float);

void seraph_sound_startle(edict_s *self) { Play(self, SND_STARTLE, CHAN_VOICE); }
void seraph_sound_slap(edict_s *self) { Play(self, SND_SLAP, CHAN_WEAPON); }
void seraph_sound_scold(edict_s *self) { Play(self, SND_SCOLD3, CHAN_VOICE); }
// A coin toss between the two scolds, made anew at each call.
void seraph_sound_scold2(edict_s *self) { Play(self, irand(0, 1) == 0 ? SND_SCOLD2 : SND_SCOLD1, CHAN_VOICE); }
void seraph_sound_yell(edict_s *self) { Play(self, SND_SCARE, CHAN_VOICE); }
void seraph_sound_whip(edict_s *self) { Play(self, SND_ATTACK, CHAN_WEAPON); }

// ---------------------------------------------------------------------------
// Moves

const animframe_s seraph_frames_walk1[] = {
    F(182, ai_walk, 6), F(183, ai_walk, 6), F(184, ai_walk, 6), F(185, ai_walk, 5),
    F(186, ai_walk, 4), F(187, ai_walk, 4), F(188, ai_walk, 5), F(189, ai_walk, 6),
    F(190, ai_walk, 6), F(191, ai_walk, 6), F(192, ai_walk, 6), F(193, ai_walk, 5),
    F(194, ai_walk, 4), F(195, ai_walk, 4), F(196, ai_walk, 5), F(197, ai_walk, 6),
};
// The same frames and distances as walk1, but each step goes through seraph_ai_walk, which can
// break off into the yell on any frame instead of waiting for the cycle to end.
const animframe_s seraph_frames_walk2[] = {
    F(182, seraph_ai_walk, 6), F(183, seraph_ai_walk, 6), F(184, seraph_ai_walk, 6), F(185, seraph_ai_walk, 5),
    F(186, seraph_ai_walk, 4), F(187, seraph_ai_walk, 4), F(188, seraph_ai_walk, 5), F(189, seraph_ai_walk, 6),
    F(190, seraph_ai_walk, 6), F(191, seraph_ai_walk, 6), F(192, seraph_ai_walk, 6), F(193, seraph_ai_walk, 5),
    F(194, seraph_ai_walk, 4), F(195, seraph_ai_walk, 4), F(196, seraph_ai_walk, 5), F(197, seraph_ai_walk, 6),
};
// Two blows of 5 damage each, on frames 203 and 210. FM passes its three numbers to the frame
// function, and seraph_strike reads the first alone.
const animframe_s seraph_frames_whip1[] = {
    F(198), F(199), F(200), F(201), F(202), FM(203, seraph_strike, 5, 0, 0),
    F(204), F(205), F(206), F(207), F(209), FM(210, seraph_strike, 5, 0, 0),
    F(211), F(212), F(213), F(214),
};
// One blow for each pass, on the last frame, while ai_charge runs on all six. A melee order that
// arrives during this move leaves it running, as seraph_melee tests for it first.
const animframe_s seraph_frames_whip1_loop[] = {
    F(204, ai_charge), F(205, ai_charge), F(206, ai_charge),
    F(207, ai_charge), F(209, ai_charge), FM(210, seraph_strike, 5, 0, 0, ai_charge),
};
constexpr auto seraph_frames_whip1_end = FrameRun<3>(F(211));

// The stand and its five looks about, each with the frames it stands on.
constexpr auto seraph_frames_stand1 = FrameRun<20>(F(115, ai_stand));
// A look about that stands on every fourth frame from the given one.
constexpr std::array<animframe_s, 19> Look(int first, size_t from)
{
    // The run starts with no action function at all, so frames that the loop below does not pick
    // leave ai_stand uncalled.
    std::array<animframe_s, 19> run = FrameRun<19>(F(first));
    // With first 58 and from 0 the picked entries are 0, 4, 8, 12 and 16, which are frames 58, 62,
    // 66, 70 and 74. With first 96 and from 3 they are 3, 7, 11 and 15, which are frames 99, 103,
    // 107 and 111.
    for (size_t i = from; i < run.size(); i += 4)
        run[i].actionfunc = ai_stand;
    return run;
}
constexpr auto seraph_frames_stand1_tr = FrameRun<19>(F(1, ai_stand));
constexpr auto seraph_frames_stand1_r = FrameRun<19>(F(20, ai_stand));
constexpr auto seraph_frames_stand1_trc = FrameRun<19>(F(39, ai_stand));
constexpr auto seraph_frames_stand1_tl = Look(58, 0);
constexpr auto seraph_frames_stand1_l = Look(77, 0);
constexpr auto seraph_frames_stand1_tlc = Look(96, 3);

// The scold is heard one frame before seraph_enforce sends the idlers back, so the ogles seem to
// answer the shout.
constexpr auto    seraph_frames_point1 = Frames(F(135), F(136), F(137, nullptr, 0, seraph_sound_scold),
                                                F(138, nullptr, 0, seraph_enforce), FrameRun<17>(F(139)));
// Besides the end of the move, frames 217 and 220 call seraph_pause, so a running overlord can
// change its mind within the cycle and not just every eight frames.
const animframe_s seraph_frames_run1[] = {
    F(215, ai_run, 20), F(216, ai_run, 16), F(217, ai_run, 16, seraph_pause),
    F(218, ai_run, 16), F(219, ai_run, 20), F(220, ai_run, 16, seraph_pause),
    F(221, ai_run, 16), F(222, ai_run, 16),
};
// The launch sits on the first frame, and the run frames 216 to 222 then play while it is in the
// air.
constexpr auto    seraph_frames_fjump = Frames(F(215, nullptr, 0, seraphApplyJump), FrameRun<7>(F(216)));
// A single blow of 8 on the seventh frame, struck while ai_charge still carries it forward by 16.
const animframe_s seraph_frames_run1_whip[] = {
    F(223, ai_charge, 20),
    F(224, ai_charge, 16),
    F(225, ai_charge, 16),
    F(226, ai_charge, 16),
    F(227, ai_charge, 20),
    F(228, ai_charge, 16),
    FM(229, seraph_strike, 8, 0, 0, ai_charge, 16),
    F(230, ai_charge, 16),
};
constexpr auto seraph_frames_pain = FrameRun<5>(F(231));
constexpr auto seraph_frames_swipe = FrameRun<4>(F(236));

// Walking back from the idler, as both discipline moves end.
constexpr animframe_s seraph_frames_backoff[] = {
    F(269, ai_run, -8), F(270, ai_run, -8), F(271, ai_run, -8), F(272, ai_run, -7), F(273, ai_run, -6),
    F(274, ai_run, -7), F(275, ai_run, -8), F(276, ai_run, -8), F(277, ai_run, -8), F(278, ai_run, -8),
    F(279, ai_run, -7), F(280, ai_run, -6), F(281, ai_run, -7), F(282, ai_run, -8), F(283, ai_run, -8),
};
// The walk up to the idler's face and the yell, both discipline moves start with.
constexpr auto Yell(think_t scold)
{
    // FrameRun counts upwards from the frame it is given: 18 frames from 243 end at 260, just
    // before the 261 listed next, and 6 from 263 end at 268. The cry comes on 261 and the order to
    // work on 262, whichever voice was passed in.
    return Frames(FrameRun<18>(F(243)), F(261, nullptr, 0, scold), F(262, nullptr, 0, seraph_enforce),
                  FrameRun<6>(F(263)));
}
// After the yell comes the slap: its sound on frame 237 and, one frame later, a second order meant
// for the faced ogle alone. No frame here calls seraph_strike, so the slap itself does no damage.
constexpr auto seraph_frames_get2work = Frames(Yell(seraph_sound_yell), F(236), F(237, nullptr, 0, seraph_sound_slap),
                                               F(238, nullptr, 0, seraph_enforce_ogle), F(239), F(240),
                                               seraph_frames_backoff, F(284, ai_run, -8));
// The whip is cracked at frames 203 and 211 by sound alone, each followed a frame later by
// seraph_enforce. These are the frames of the fighting whip move without seraph_strike, so the
// gang is driven and not hurt.
constexpr auto seraph_frames_get2work2 = Frames(Yell(seraph_sound_scold2), F(198), F(199), F(200), F(201), F(202),
                                                F(203, nullptr, 0, seraph_sound_whip),
                                                F(204, nullptr, 0, seraph_enforce), F(205), F(206), F(207), F(209),
                                                F(210), F(211, nullptr, 0, seraph_sound_whip),
                                                F(212, nullptr, 0, seraph_enforce), F(213), F(214),
                                                seraph_frames_backoff);

constexpr auto    seraph_frames_startle = Frames(F(167, nullptr, 0, seraph_sound_startle), FrameRun<14>(F(168)));
constexpr auto    seraph_frames_ready2idle = FrameRun<11>(F(156));
constexpr auto    seraph_frames_backup = FrameRun<16>(F(269));
constexpr auto    seraph_frames_death1 = Frames(FrameRun<32>(F(285)), F(318), F(318));
// The flight has no end function and is steered by its frames: the first three look for the
// ground, and 322 hands over to the one-frame loop.
const animframe_s seraph_frames_death2_go[] = {
    F(319, nullptr, 0, seraph_check_land),
    F(320, nullptr, 0, seraph_check_land),
    F(321, nullptr, 0, seraph_check_land),
    F(322, nullptr, 0, seraph_death_loop),
};
// One frame that keeps testing for the landing, so a fall of any length is covered. The way out is
// through seraph_check_land, which names ANIM_DEATH2_END.
const animframe_s seraph_frames_death2_loop[] = {F(323, nullptr, 0, seraph_check_land)};
// The body may still be moving when it lands, so frames 324 to 332 go on checking before 333 ends
// the death.
constexpr auto    seraph_frames_death2_end = Frames(FrameRun<9>(F(324, nullptr, 0, seraph_check_land)),
                                                    F(333, nullptr, 0, M_EndDeath));
const animframe_s seraph_frames_backup2[] = {
    F(269, seraph_back, 24), F(270, seraph_back, 20), F(271, seraph_back, 20), F(272, seraph_back, 20),
    F(273, seraph_back, 24), F(274, seraph_back, 20), F(275, seraph_back, 20), F(276, seraph_back, 20),
    F(277, seraph_back, 20), F(278, seraph_back, 20), F(279, seraph_back, 24), F(280, seraph_back, 20),
    F(281, seraph_back, 20), F(282, seraph_back, 20), F(283, seraph_back, 24), F(284, seraph_back, 20),
};

const animmove_s seraph_move_walk1 = Move(seraph_frames_walk1, seraph_pause);
const animmove_s seraph_move_walk2 = Move(seraph_frames_walk2, seraph_pause);
const animmove_s seraph_move_whip1 = Move(seraph_frames_whip1, seraph_pause);
const animmove_s seraph_move_whip1_loop = Move(seraph_frames_whip1_loop, seraph_pause);
const animmove_s seraph_move_whip1_end = Move(seraph_frames_whip1_end, seraph_pause);
const animmove_s seraph_move_stand1 = Move(seraph_frames_stand1, seraph_idle);
const animmove_s seraph_move_stand1_tr = Move(seraph_frames_stand1_tr, seraph_idle);
const animmove_s seraph_move_stand1_r = Move(seraph_frames_stand1_r, seraph_idle);
const animmove_s seraph_move_stand1_trc = Move(seraph_frames_stand1_trc, seraph_idle);
const animmove_s seraph_move_stand1_tl = Move(seraph_frames_stand1_tl, seraph_idle);
const animmove_s seraph_move_stand1_l = Move(seraph_frames_stand1_l, seraph_idle);
const animmove_s seraph_move_stand1_tlc = Move(seraph_frames_stand1_tlc, seraph_idle);
// Ends in seraph_idle and not in seraph_pause, so that after the shout the overlord takes up its
// looks about, starting from the right-hand one.
const animmove_s seraph_move_point1 = Move(seraph_frames_point1, seraph_idle);
const animmove_s seraph_move_run1 = Move(seraph_frames_run1, seraph_pause);
const animmove_s seraph_move_fjump = Move(seraph_frames_fjump, seraph_pause);
const animmove_s seraph_move_run1_whip = Move(seraph_frames_run1_whip, seraph_pause);
const animmove_s seraph_move_pain = Move(seraph_frames_pain, seraph_pause);
const animmove_s seraph_move_swipe = Move(seraph_frames_swipe, seraph_pause);
// Both discipline moves must end in seraph_done_get2work, which releases the ogle and clears the
// flag that holds back other orders.
const animmove_s seraph_move_get2work = Move(seraph_frames_get2work, seraph_done_get2work);
const animmove_s seraph_move_get2work2 = Move(seraph_frames_get2work2, seraph_done_get2work);
const animmove_s seraph_move_startle = Move(seraph_frames_startle, seraph_done_startle);
const animmove_s seraph_move_ready2idle = Move(seraph_frames_ready2idle, seraph2idle);
const animmove_s seraph_move_backup = Move(seraph_frames_backup, seraph_pause);
const animmove_s seraph_move_death1 = Move(seraph_frames_death1, seraph_dead);
const animmove_s seraph_move_death2_go = Move(seraph_frames_death2_go, nullptr);
const animmove_s seraph_move_death2_loop = Move(seraph_frames_death2_loop, nullptr);
const animmove_s seraph_move_death2_end = Move(seraph_frames_death2_end, nullptr);
const animmove_s seraph_move_backup2 = Move(seraph_frames_backup2, seraph_pause);

// The entry at each place must be the move of the Anim value with that number. The name strings
// repeat the variable names, so a renamed move needs both changed.
const MoveName seraph_moves[NUM_ANIMS] = {
    {"seraph_move_walk1", &seraph_move_walk1},
    {"seraph_move_walk2", &seraph_move_walk2},
    {"seraph_move_whip1", &seraph_move_whip1},
    {"seraph_move_whip1_loop", &seraph_move_whip1_loop},
    {"seraph_move_whip1_end", &seraph_move_whip1_end},
    {"seraph_move_stand1", &seraph_move_stand1},
    {"seraph_move_stand1_tr", &seraph_move_stand1_tr},
    {"seraph_move_stand1_r", &seraph_move_stand1_r},
    {"seraph_move_stand1_trc", &seraph_move_stand1_trc},
    {"seraph_move_stand1_tl", &seraph_move_stand1_tl},
    {"seraph_move_stand1_l", &seraph_move_stand1_l},
    {"seraph_move_stand1_tlc", &seraph_move_stand1_tlc},
    {"seraph_move_point1", &seraph_move_point1},
    {"seraph_move_run1", &seraph_move_run1},
    {"seraph_move_fjump", &seraph_move_fjump},
    {"seraph_move_run1_whip", &seraph_move_run1_whip},
    {"seraph_move_pain", &seraph_move_pain},
    {"seraph_move_swipe", &seraph_move_swipe},
    {"seraph_move_get2work", &seraph_move_get2work},
    {"seraph_move_get2work2", &seraph_move_get2work2},
    {"seraph_move_startle", &seraph_move_startle},
    {"seraph_move_ready2idle", &seraph_move_ready2idle},
    {"seraph_move_backup", &seraph_move_backup},
    {"seraph_move_death1", &seraph_move_death1},
    {"seraph_move_death2_go", &seraph_move_death2_go},
    {"seraph_move_death2_loop", &seraph_move_death2_loop},
    {"seraph_move_death2_end", &seraph_move_death2_end},
    {"seraph_move_backup2", &seraph_move_backup2},
};

const classfiles_s overlord_files(OVERLORD_MODEL, seraph_moves, OverlordSoundNames);

// ---------------------------------------------------------------------------
// Overseeing the gang

// Whether the overlord can walk straight up to the ogle.
bool seraph_checkscare(edict_s *self, edict_s *ogle)
{
    vec3_t mins;
    VectorCopy(self->box_min, mins);
    // Lifting the bottom of the box by one step height keeps stairs and low ledges, which it can
    // walk over, from stopping the trace.
    mins[2] += STEPSIZE;
    trace_s tr;
    gi.trace(self->entstate.origin, mins, self->box_max, ogle->entstate.origin, self, MASK_MONSTERSOLID, &tr);
    // The ogle has to be the first thing touched. Another ogle or a wall in between makes this
    // false, and the idler is then scolded from afar.
    return tr.ent == ogle;
}

// The first resting ogle of its own gang it can reach is walked up to; one it
// cannot reach is scolded from afar. An idler that is another's, or is
// already being seen to, ends the look.
void seraph_oversee(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    // findradius takes the last entity found and returns the next, so the search starts from null
    // and ends when null comes back.
    for (edict_s *e = nullptr; (e = findradius(e, self->entstate.origin, OVERSEE_RADIUS));) {
        if (e->class_id != CID_OGLE || e->health <= 0 || e->monsterinfo.ai_mood != MOOD_REST)
            continue;
        // This returns and does not skip to the next ogle, so the order in which findradius yields
        // entities matters. A scold already noted for an earlier ogle stays in force.
        if (M_OgleDisciplined(e) || M_OgleOverseer(e) != self)
            return;
        if (seraph_checkscare(self, e)) {
            // The place and facing are stored before it sets off, while origin and yaw are still
            // those of its post.
            VectorCopy(self->entstate.origin, mi.nav_goal);
            mi.misc_float = self->entstate.angles[YAW];
            mi.ai_mood = MOOD_DISCIPLINE;
            // The ogle becomes enemy as well as goal, because seraph_ai_walk measures to enemy,
            // and the code that releases the ogle later finds it through enemy too.
            self->enemy = self->goalentity = self->movetarget = e;
            // Marks the ogle as claimed, so that a look that meets it while it rests ends there.
            // Each way out of the discipline has to clear this again, as seraph_done_get2work and
            // seraph_pain do.
            M_OgleDisciplined(e) = 1;
            mi.ai_mood_flags |= SMF_DISCIPLINE;
            return;
        }
        // The loop goes on after this, so an ogle found later that can be reached replaces the
        // mood with MOOD_DISCIPLINE, and walking up wins over shouting.
        mi.ai_mood = MOOD_ATTACK;
        mi.ai_mood_flags |= SMF_SCOLD;
    }
}

// Runs at the end of each stand, look and point move. The gang comes first: only if seraph_oversee
// leaves nothing to do does the random looking about go on.
void seraph_idle(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    const int      c = irand(0, 100);
    seraph_oversee(self);
    // A point that has just ended is not repeated at once: the overlord looks right first, through
    // the switch below. Otherwise mood and flag are reset here, so one finding gives one shout.
    if (mi.ai_mood == MOOD_ATTACK && (mi.ai_mood_flags & SMF_SCOLD) && !InAnim(self, ANIM_POINT1)) {
        SetAnim(self, ANIM_POINT1);
        mi.ai_mood = MOOD_STAND;
        mi.ai_mood_flags &= ~SMF_SCOLD;
        return;
    }
    if (mi.ai_mood == MOOD_DISCIPLINE) {
        SetAnim(self, ANIM_WALK2);
        return;
    }
    // Two rings start and end at ANIM_STAND1: right by TR, R and TRC, left by TL, L and TLC.
    // Turning moves go on at once, while the held looks may repeat.
    switch (self->anim_id) {
    case ANIM_STAND1:
        // A draw of 10 turns it right, 30 turns it left, and 40 or more leaves it standing for
        // another round.
        if (c < 20)
            SetAnim(self, ANIM_STAND1_TR);
        else if (c < 40)
            SetAnim(self, ANIM_STAND1_TL);
        break;
    case ANIM_STAND1_TR:
    case ANIM_POINT1:
        SetAnim(self, ANIM_STAND1_R);
        break;
    case ANIM_STAND1_R:
        if (c <= 49)
            SetAnim(self, ANIM_STAND1_TRC);
        break;
    case ANIM_STAND1_TRC:
    case ANIM_STAND1_TLC:
        SetAnim(self, ANIM_STAND1);
        break;
    case ANIM_STAND1_TL:
        SetAnim(self, ANIM_STAND1_L);
        break;
    case ANIM_STAND1_L:
        if (c < 50)
            SetAnim(self, ANIM_STAND1_TLC);
        break;
    default:
        break;
    }
}

// Every idler of its gang within earshot goes back to work.
void seraph_enforce(edict_s *self)
{
    // Unlike seraph_oversee, this passes over ogles of other overseers and carries on, and it does
    // not look at the discipline mark, so the ogle being yelled at is roused too if it still
    // rests.
    for (edict_s *e = nullptr; (e = findradius(e, self->entstate.origin, OVERSEE_RADIUS));)
        if (e->class_id == CID_OGLE && e->health > 0 && e->monsterinfo.ai_mood == MOOD_REST &&
            M_OgleOverseer(e) == self && e->use)
            e->use(e, self, self);
}

// Acts on the faced ogle whatever its mood. The ogle may have been freed or replaced since the
// walk began, hence the tests, and the scold is heard even when there is no ogle left to order.
void seraph_enforce_ogle(edict_s *self)
{
    edict_s *ogle = self->enemy;
    if (ogle && ogle->in_use && ogle->class_id == CID_OGLE && ogle->use)
        ogle->use(ogle, self, self);
    seraph_sound_scold2(self);
}

void seraph_ai_walk(edict_s *self, float dist)
{
    // At 71 units it stops and yells, while at exactly 72 it takes another step. Without an enemy
    // it just keeps moving to its goal.
    if (self->enemy && M_DistanceToTarget(self, self->enemy) < DISCIPLINE_REACH) {
        // The mood goes back to standing, but SMF_DISCIPLINE stays set. That flag keeps
        // seraph_pause and seraph_melee from breaking into the scene until the move has ended.
        self->monsterinfo.ai_mood = MOOD_STAND;
        SetAnim(self, irand(0, 1) == 0 ? ANIM_GET2WORK2 : ANIM_GET2WORK);
        return;
    }
    MG_MoveToGoal(self, dist);
}

void seraph_done_get2work(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    // This must come before enemy is cleared, as enemy is the link to the ogle. A mark left behind
    // would make seraph_oversee end its look whenever it met that ogle at rest.
    if (self->enemy && self->enemy->class_id == CID_OGLE)
        M_OgleDisciplined(self->enemy) = 0;
    self->enemy = self->goalentity = self->movetarget = nullptr;
    mi.ai_mood = MOOD_STAND;
    mi.ai_mood_flags &= ~SMF_DISCIPLINE;
    // With the flag and the enemy gone, Disciplining is false, so this call can choose the next
    // move straight away.
    seraph_pause(self);
}

// ---------------------------------------------------------------------------
// Decisions

// It stands only without an enemy, and walks at a run; its discipline is
// its own.
constexpr moodorders_s kMoodOrders{
    .attack = MoodOrder(GMSG_MELEE),
    .navigate = MoodOrder(GMSG_RUN),
    .stand = MoodOrderAlone(GMSG_STAND),
    .pursue = MoodOrder(GMSG_RUN),
    .wander = MoodAnim(ANIM_WALK1),
    .jump = MoodAnim(ANIM_FJUMP),
    .walk = MoodOrder(GMSG_RUN),
};

// The common decision point at the end of most fighting and walking moves, and within the run. The
// mood is worked out first and then turned into an order or animation by kMoodOrders.
void seraph_pause(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    M_ThinkMood(self, false);
    // While an ogle is being dealt with the current animation is left alone. Otherwise the ogle,
    // being the enemy, would be met with a run or melee order.
    if (Disciplining(self))
        return;
    // MOOD_DISCIPLINE has no entry in kMoodOrders, so it is handled here, after the table has
    // found nothing to follow.
    if (!M_FollowMood(self, kMoodOrders) && mi.ai_mood == MOOD_DISCIPLINE)
        SetAnim(self, ANIM_WALK2);
}

void seraph2idle(edict_s *self) { SetAnim(self, ANIM_STAND1); }

void seraphApplyJump(edict_s *self) { M_LaunchJump(self, 0.75f); }

void seraph_back(edict_s *self, float dist) { M_BackAway(self, dist, ANIM_RUN1); }

void seraph_strike(edict_s *self, float damage, float, float)
{
    // The blow sweeps a box 4 units wide from start to end, given as offsets for
    // M_CheckMeleeLineHit, so the whip reaches out to 80 and drops from 32 to 8 on the way.
    const vec3_t start = {16, 16, 32}, end = {80, 16, 8};
    const vec3_t mins = {-2, -2, -2}, maxs = {2, 2, 2};
    trace_s      tr;
    vec3_t       dir;
    edict_s     *hit = M_CheckMeleeLineHit(self, start, end, mins, maxs, &tr, dir);
    if (hit && hit != self && hit->takedamage) {
        // Its length is about 68.4, so it becomes roughly -0.94, 0, 0.35.
        vec3_t normal = {-64, 0, 24};
        VectorNormalize(normal);
        const int d = static_cast<int>(damage);
        // The whole number d is passed twice, as damage and as knockback, so a harder blow also
        // pushes harder.
        T_Damage(hit, self, self, dir, tr.endpos, normal, d, d, DMGF_WHIP, MOD_CREATURE);
    }
    // Outside the test on purpose: the whip cracks on a miss as well as on a hit.
    seraph_sound_whip(self);
}

void seraph_done_startle(edict_s *self)
{
    // The startle was set off by something behind it, so it searches once more when the move ends,
    // and goes back to standing if nothing is found.
    if (!FindTarget(self))
        M_Order(self, GMSG_STAND);
}

// ---------------------------------------------------------------------------
// Message receivers

void seraph_stand(edict_s *self, qmessage_s *)
{
    // The first order plays the change from ready to idle, and a second one during that move cuts
    // straight to the stand. If left alone, the move gets there through seraph2idle.
    SetAnim(self, InAnim(self, ANIM_READY2IDLE) ? ANIM_STAND1 : ANIM_READY2IDLE);
}

void seraph_run(edict_s *self, qmessage_s *)
{
    if (!M_StandWithoutTarget(self))
        SetAnim(self, ANIM_RUN1);
}

// The order of the tests decides: a running whip loop and a discipline scene are left alone, a
// missing target is dealt with before the distance is measured, and a lost arm or flight comes
// before any attack.
void seraph_melee(edict_s *self, qmessage_s *)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (InAnim(self, ANIM_WHIP1_LOOP))
        return;
    if (self->enemy && self->enemy->classname && !strcmp(self->enemy->classname, "monster_ogle") &&
        (mi.ai_mood_flags & SMF_DISCIPLINE))
        return;
    if (M_StandWithoutTarget(self))
        return;
    if (mi.aiflags & AIF_NOMELEE) {
        SetAnim(self, ANIM_BACKUP);
        return;
    }
    if (mi.ai_mood == MOOD_FLEE) {
        SetAnim(self, ANIM_BACKUP2);
        return;
    }
    // A target at 150 is run after and one at 80 is whipped.
    if (M_DistanceToTarget(self, self->enemy) >= 100) {
        SetAnim(self, ANIM_RUN1);
        return;
    }
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    // A predicted evasion picks the whip loop, otherwise it whips on the run.
    if (M_PredictTargetEvasion(self, self->enemy, forward, self->enemy->velocity, mi.melee_range, 5))
        SetAnim(self, ANIM_WHIP1_LOOP);
    else
        SetAnim(self, ANIM_RUN1_WHIP);
}

void seraph_pain(edict_s *self, qmessage_s *msg)
{
    const pain_s   pain = M_ReadPain(msg);
    edict_s       *attacker = pain.attacker;
    monsterinfo_s &mi = self->monsterinfo;
    // Being hurt while awake breaks off the discipline. The flag and the ogle's mark go together,
    // so the ogle can be picked again and the overlord can fight.
    if (mi.awake && (mi.ai_mood_flags & SMF_DISCIPLINE)) {
        mi.ai_mood_flags &= ~SMF_DISCIPLINE;
        if (self->enemy && self->enemy->class_id == CID_OGLE)
            M_OgleDisciplined(self->enemy) = 0;
    }
    // With health_max 250 and full health, a draw from 0 to 300 beats 250 about one time in six,
    // and the second draw cuts that to about one in eighteen. At health 100 it is about two in
    // nine. Forced pain skips both draws.
    if (pain.forced || (irand(0, self->health_max + 50) > self->health && irand(0, 2) == 0)) {
        Play(self, irand(SND_PAIN1, SND_PAIN4), CHAN_BODY);
        SetAnim(self, ANIM_PAIN);
    }
    if (!attacker || attacker == self->enemy || attacker == self)
        return;
    // The attacker becomes the enemy if there was none, or if the present one is out of whip
    // range. An enemy within reach is kept, so a shot from afar does not turn it away from a close
    // fight.
    if (!self->enemy) {
        self->enemy = attacker;
    } else if (M_DistanceToTarget(self, self->enemy) > mi.melee_range) {
        // A player is remembered before enemy is overwritten. Other old enemies are not kept.
        if (self->enemy->client)
            self->oldenemy = self->enemy;
        self->enemy = attacker;
    }
}

void seraph_dropweapon(edict_s *self)
{
    // The whip is dropped by a lost head, a lost arm and a hurling death, which can follow one
    // another. Hiding the node after the throw makes later calls do nothing, so one whip falls.
    if (!M_NodeShown(self, NODE_WHIP))
        return;
    vec3_t offset;
    M_AlongOwnAxes(self, 8, 5, 12, offset);
    ThrowWeapon(self, offset, M_NodeBit(NODE_WHIP), 0, 0);
    M_HideNode(self, NODE_WHIP);
}

void seraph_death(edict_s *self, qmessage_s *msg)
{
    edict_s *attacker = M_ReadDeath(msg).attacker;
    M_StartDeathKeepingBody(self);

    // Felled by its own slaves it sinks where it stands.
    if (attacker && attacker->classname && !strcmp(attacker->classname, "monster_ogle")) {
        // It is kept at health 1, solid and beyond damage while it sinks. seraph_dead then sets
        // health to 0 and makes it non-solid at the end of the move.
        self->health = 1;
        self->takedamage = 0;
        self->solid = SOLID_BBOX;
        SetAnim(self, ANIM_DEATH1);
        Play(self, irand(SND_DEATH1, SND_DEATH4), CHAN_BODY);
        return;
    }
    // By the limits here, health of -100 stops at this point with no animation or cry, -30 is
    // hurled back, and -5 falls in place.
    if (self->health < -80)
        return;
    if (self->health < -10) {
        // Must come before anything hides or changes the body, since the whip is thrown only if
        // its node still shows.
        seraph_dropweapon(self);
        SetAnim(self, ANIM_DEATH2_GO);
        self->elasticity = 1.2f;
        self->friction = 0.8f;
        M_HurlBack(self, self->velocity, 24, 300, 150, 200);
    } else {
        SetAnim(self, ANIM_DEATH1);
    }
    Play(self, irand(SND_DEATH1, SND_DEATH4), CHAN_BODY);
}

void seraph_check_land(edict_s *self)
{
    trace_s tr;
    // The trace result is required by the call but not used here. The two animations are the one
    // the flight began with and the one for the landing.
    M_HurledLanding(self, ANIM_DEATH2_GO, ANIM_DEATH2_END, 1.25f, &tr);
}

void seraph_death_loop(edict_s *self) { SetAnim(self, ANIM_DEATH2_LOOP); }

// End of ANIM_DEATH1. The body stops blocking movement before M_EndDeath finishes it off.
void seraph_dead(edict_s *self)
{
    self->health = 0;
    self->solid = SOLID_NOT;
    M_EndDeath(self);
}

void seraph_death_pain(edict_s *self, qmessage_s *)
{
    // The same limit as in seraph_death: a corpse beaten below -80 breaks up.
    if (self->health < -80)
        BecomeDebris(self);
}

void ser_ovl_SightSound(edict_s *self, qmessage_s *) { Play(self, irand(SND_SIGHT1, SND_SIGHT3), CHAN_VOICE); }

void seraph_check_mood(edict_s *self, qmessage_s *msg)
{
    // The mood is written straight from the message into ai_mood, and seraph_pause acts on it at
    // once without waiting for the current move to end.
    ParseMsgParms(msg, "i", &self->monsterinfo.ai_mood);
    seraph_pause(self);
}

qboolean seraphAlerted(edict_s *self, alertent_s *alert, edict_s *enemy)
{
    monsterinfo_s &mi = self->monsterinfo;
    // Set by a startle below, so alerts that come while it is still reacting to the last one are
    // ignored.
    if (level.time < mi.alert_time)
        return false;
    // An unlit enemy may go unnoticed on skills below 3 unless the overlord has night sight. With
    // seen_light 40 the draw between 6 and 77 misses it about half the time, below 6 it is missed
    // each time, and from 77 up it is noticed.
    if (!(alert->alert_svflags & ALERT_LIT) && skill->value < 3 && !(mi.aiflags & AIF_NIGHTEYE) &&
        flrand(6, 77) > static_cast<float>(enemy->seen_light))
        return false;
    // Something behind it startles it without giving it a target. It turns deaf to alerts for at
    // least two seconds, or until the alert runs out if that is later.
    if (!infront(self, enemy)) {
        mi.alert_time = std::max(alert->lifetime, level.time + 2);
        SetAnim(self, ANIM_STARTLE);
        return false;
    }
    // When a monster raised the alert, its own foe is taken from the alert, so that the overlord
    // does not attack the monster that called.
    self->enemy = (enemy->server_flags & SVF_MONSTER) ? alert->enemy : enemy;
    FoundTarget(self, true);
    return true;
}

// ---------------------------------------------------------------------------
// Wounds

void ThrowLimb(edict_s *self, int node, float right, int damage)
{
    // The limb vanishes from the body and the same node is then the one shown on the thrown part.
    // The offset is negative for the left arm and positive for the right.
    M_HideNode(self, node);
    vec3_t offset;
    M_LimbSpot(self, right, offset);
    ThrowBodyPart(self, offset, M_NodeBit(node), damage, 0);
}

// The chance is about x divided by health: 50 against 200 succeeds one time in four. The weaker
// the overlord, the easier it is to maim, and at health 0 any positive x succeeds.
bool Roll(const edict_s *self, float x) { return x > flrand(0, static_cast<float>(self->health)); }

void seraph_dismember(edict_s *self, int damage, int location)
{
    // The severing bit rides on top of the location, so it is read and then stripped before the
    // range test and the switch, which would otherwise match no part.
    const bool may_cut = location & HL_SEVERING;
    location &= ~HL_SEVERING;
    if (location < hl_Head || location > HL_LAST)
        return;
    float d = static_cast<float>(damage);
    switch (location) {
    case hl_Head:
        if (!M_NodeShown(self, NODE_HEAD))
            return;
        if (M_NodeDamaged(self, NODE_HEAD))
            d *= 1.5f;
        // A blow of 40 to a head already damaged counts as 60, and 0.3 of that is 18, so at health
        // 180 the head comes off one time in ten. Without the severing bit it is marked as damaged
        // instead.
        if (may_cut && Roll(self, d * 0.3f)) {
            seraph_dropweapon(self);
            M_HideNode(self, NODE_HEAD);
            M_SeverHead(self, M_NodeBit(NODE_HEAD), 18, static_cast<int>(d));
            // Returns and does not break, so the backing away at the end of the function is
            // skipped once the head is off.
            return;
        }
        M_MarkNodeDamaged(self, NODE_HEAD);
        break;
    case hl_TorsoFront:
    case hl_TorsoBack: {
        const int node = location == hl_TorsoFront ? NODE_TORSO_FRONT : NODE_TORSO_BACK;
        if (M_NodeDamaged(self, node))
            d *= 1.5f;
        // The torso cannot be cut off. The most a blow does here is mark the front or back, and a
        // part already marked counts the next blow half as much again.
        if (Roll(self, d))
            M_MarkNodeDamaged(self, node);
        break;
    }
    case hl_ArmUpperLeft:
    case hl_ArmUpperRight:
        if (Roll(self, d))
            M_MarkNodeDamaged(self, location == hl_ArmUpperLeft ? NODE_ARM_UPPER_LEFT : NODE_ARM_UPPER_RIGHT);
        break;
    case hl_ArmLowerLeft:
        if (!M_NodeShown(self, NODE_ARM_LOWER_LEFT))
            break;
        if (M_NodeDamaged(self, NODE_ARM_LOWER_LEFT))
            d *= 1.5f;
        if (may_cut && Roll(self, d * 0.75f))
            ThrowLimb(self, NODE_ARM_LOWER_LEFT, -10, static_cast<int>(d));
        else
            M_MarkNodeDamaged(self, NODE_ARM_LOWER_LEFT);
        break;
    case hl_ArmLowerRight:
        if (!M_NodeShown(self, NODE_WHIP_ARM))
            break;
        // At health 120 a blow of 40 gives 30 against 120, one chance in four. The whip is thrown
        // before the arm that holds it, so the two fall as separate things.
        if (may_cut && Roll(self, d * 0.75f)) {
            seraph_dropweapon(self);
            ThrowLimb(self, NODE_WHIP_ARM, 10, static_cast<int>(d));
        } else {
            M_MarkNodeDamaged(self, NODE_WHIP_ARM);
        }
        break;
    case hl_LegUpperLeft:
    case hl_LegLowerLeft:
        // Upper and lower leg share one node, so a hit on either wounds the whole leg.
        M_WoundNode(self, NODE_LEG_LEFT);
        break;
    case hl_LegUpperRight:
    case hl_LegLowerRight:
        M_WoundNode(self, NODE_LEG_RIGHT);
        break;
    default:
        break;
    }
    monsterinfo_s &mi = self->monsterinfo;
    // Tested after each wound that gets this far, not just in the arm's own case. The flag makes
    // seraph_melee back away from then on, as there is no arm left to whip with.
    if (!M_NodeShown(self, NODE_WHIP_ARM))
        mi.aiflags |= AIF_NOMELEE;
    // Only the living back away: without the health test a killing blow that took the arm would
    // replace the death animation.
    if ((mi.aiflags & AIF_NOMELEE) && self->health > 0)
        SetAnim(self, ANIM_BACKUP);
}

}  // namespace

// The messages it answers.
const msgreceiver_s overlord_receivers[] = {
    {GMSG_STAND, seraph_stand},           {GMSG_RUN, seraph_run},
    {GMSG_MELEE, seraph_melee},           {GMSG_PAIN, seraph_pain},
    {GMSG_DEATH, seraph_death},           {GMSG_SIGHT, ser_ovl_SightSound},
    {GMSG_CHECK_MOOD, seraph_check_mood}, {GMSG_DISMEMBER, MG_parse_dismember_msg},
    {GMSG_DEATH_PAIN, seraph_death_pain},
};

// Registers the receivers and files for the class and keeps the result for Play and the spawn
// function.
void SeraphOverlordStaticsInit()
{
    resources = M_ClassStatics(CID_SERAPH_OVERLORD, overlord_receivers, overlord_files);
}

void SP_monster_seraph_overlord(edict_s *self)
{
    self->class_id = CID_SERAPH_OVERLORD;
    // A false result means the entity is not to be set up, so nothing below may touch it.
    if (!monster_start(self))
        return;
    monsterinfo_s &mi = self->monsterinfo;
    self->msgHandler = G_CB(DefaultMsgHandler);
    mi.alert = G_CB(seraphAlerted);
    self->think = G_CB(walkmonster_start_go);
    mi.dismember = G_CB(seraph_dismember);
    M_StartHealth(self, 250);
    self->yaw_speed = 18;
    self->mass = 350;
    self->movetype = PHYSICSTYPE_STEP;
    self->solid = SOLID_BBOX;
    M_ClassBox(self);
    self->materialtype = MAT_FLESH;
    self->entstate.modelindex = static_cast<byte>(resources->modelindex);
    self->entstate.skinnum = 0;
    mi.ai_mood_flags |= MOODF_PREDICT;
    // The cast is there because the field takes a plain char pointer. The text is a literal and
    // must not be written to.
    mi.rival_classname = const_cast<char *>("monster_rat");
    // A zero scale means none was given, and both scales become 1. A scale set beforehand is kept
    // and move_scale is then left as it was.
    if (!self->entstate.scale)
        self->entstate.scale = mi.move_scale = 1;
    for (int node : HiddenAtSpawn)
        M_HideNode(self, node);
    MG_InitMoods(self);
    // Sent after the handler and moods are in place, since the order has to arrive at
    // seraph_stand, which starts the first animation.
    M_Order(self, GMSG_STAND);
    // Done last and as a product, so it needs a melee_range already filled in and the scale
    // settled above. A scale of 2 doubles the reach, while the 100 units in seraph_melee stay as
    // they are.
    mi.melee_range *= self->entstate.scale;
}

// Callbacks a saved game may name.
G_CALLBACKS(m_seraph_overlord, G_CALLBACK(seraph_pause), G_CALLBACK(seraph_idle), G_CALLBACK(seraph_enforce),
            G_CALLBACK(seraph_enforce_ogle), G_CALLBACK(seraph_done_get2work), G_CALLBACK(seraph_done_startle),
            G_CALLBACK(seraph2idle), G_CALLBACK(seraph_dead), G_CALLBACK(seraph_check_land),
            G_CALLBACK(seraph_death_loop), G_CALLBACK(seraphApplyJump), G_CALLBACK(seraph_ai_walk),
            G_CALLBACK(seraph_back), G_CALLBACK(seraph_strike), G_CALLBACK(seraph_sound_startle),
            G_CALLBACK(seraph_sound_slap), G_CALLBACK(seraph_sound_scold), G_CALLBACK(seraph_sound_scold2),
            G_CALLBACK(seraph_sound_yell), G_CALLBACK(seraph_sound_whip), G_CALLBACK(seraph_stand),
            G_CALLBACK(seraph_run), G_CALLBACK(seraph_melee), G_CALLBACK(seraph_pain), G_CALLBACK(seraph_death),
            G_CALLBACK(seraph_death_pain), G_CALLBACK(ser_ovl_SightSound), G_CALLBACK(seraph_check_mood),
            G_CALLBACK(seraphAlerted), G_CALLBACK(seraph_dismember), G_CALLBACK(SP_monster_seraph_overlord));
