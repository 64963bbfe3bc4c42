// The mutant ssithra: a huge archer that fights from where it stands. It
// fires fans of three exploding arrows, claws and now and then knocks down
// a player in reach, roars when hurt and shows its life bar to the players
// while it has an enemy. The messages that would make it run start a volley
// instead; it never walks toward its enemy.
#include "m_mssithra.h"
#include "m_mssithra_local.h"
#include "game/framework/g_combat.h"
#include "game/monster/m_monster.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <cmath>

using namespace mssithra;

namespace {

// Runs a boss archer as a set of moves whose frame callbacks do the fighting. Messages pick a
// move, its frames loose arrows or land the claw, and its end callback asks the mood code for the
// next message, which closes the loop. Arrows are entities of their own that burst, stick or are
// replaced when reflected. The statics initialiser has to run before a spawn, because spawning
// reads the shared resources pointer. The dmg field has two uses: on an arrow it is the strength
// of the burst, on the monster the fill level of its life bar.
enum Sound {
    SND_PAIN1,
    SND_PAIN2,
    SND_DIE,
    SND_SWIPE,
    SND_SWIPEHIT,
    SND_ARROW,
    SND_ARROW_HIT,  // registered, never played
    SND_GROWL1,
    SND_GROWL2,
    SND_GROWL3,
    SND_ROAR,  // registered, never played
    SND_ARROW_STICK,
    NUM_SOUNDS
};

constexpr const char *MODEL = "models/monsters/mutantsithra/tris.fm";
constexpr const char *ARROW_MODEL = "models/objects/exarrow/tris.fm";
constexpr const char *ARROW_CLASS = "mssithra_Arrow";

// Indexed by the Sound enum, so a new sound goes at the same position in both lists.
constexpr const char *SoundNames[NUM_SOUNDS] = {
    "monsters/mssithra/pain1.wav",  "monsters/mssithra/pain2.wav",    "monsters/mssithra/death1.wav",
    "monsters/mssithra/swipe.wav",  "monsters/mssithra/swipehit.wav", "weapons/RedRainPowerFire.wav",
    "weapons/FlyingFistImpact.wav", "monsters/mssithra/growl1.wav",   "monsters/mssithra/growl2.wav",
    "monsters/mssithra/growl3.wav", "monsters/mssithra/roar.wav",     "weapons/staffhitwall.wav",
};

// A fresh arrow that meets nothing covers at most 600 * 5 = 3000 units before it is freed.
constexpr float ARROW_SPEED = 600, REFLECT_SPEED = 300, ARROW_LIFE = 5;
constexpr float LIFEBAR_PERIOD = 0.05f;
constexpr int   LIFEBAR_FILL_STEP = 50;

// Set by MssithraStaticsInit and shared by all mutant ssithras; null until then.
classresource_s *resources;

void Sound(edict_s *self, int slot, chan_t channel, float volume = 1)
{
    // Before the statics are set up there are no sound indexes to look up, so the call is silently
    // dropped.
    if (resources)
        gi.sound(self, channel, resources->sounds[slot], volume, ATTN_NORM, 0);
}

// The swim flag follows whether it stands in water.
void SwimFlag(edict_s *self)
{
    if (self->entity_flags & FL_INWATER)
        self->entity_flags |= FL_SWIM;
    else
        self->entity_flags &= ~FL_SWIM;
}

// Navigating and pursuing both send GMSG_RUN, which the receiver table hands to mssithra_missile,
// so a mood that wants to close in ends in a volley.
constexpr moodorders_s kMoodOrders{
    .attack = MoodAttack(),
    .navigate = MoodOrder(GMSG_RUN),
    .stand = MoodOrder(GMSG_STAND),
    .pursue = MoodOrder(GMSG_RUN),
    .walk = MoodOrder(GMSG_WALK),
};

// What the mood chose, as a message; false when it chose nothing to say.
bool mssithraCheckMood(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    // While the jumping flag is set the mood is neither thought about nor followed, so the move in
    // progress is left alone.
    if (mi.aiflags & AIF_JUMPING)
        return false;
    M_ThinkMood(self, false);
    return M_FollowMood(self, kMoodOrders);
}

// End callback of most moves. It drops the result: when the mood has nothing to say, the current
// move simply stays set.
void mssithra_pause(edict_s *self) { mssithraCheckMood(self); }

// Unlike mssithra_pause, this falls back to the idle move when no message came out. mssithraArrow
// needs that after its enemy has died, or the shooting move would stay set.
void mssithra_decide_stand(edict_s *self)
{
    if (!mssithraCheckMood(self))
        SetAnim(self, ANIM_IDLE1);
}

void mmssithraRandomGrowlSound(edict_s *self)
{
    // The first draw gives GROWL1 one time in three and the second splits the rest evenly, so each
    // growl has a chance of one third.
    const int slot = irand(0, 2) == 0 ? SND_GROWL1 : irand(0, 1) == 0 ? SND_GROWL2 : SND_GROWL3;
    Sound(self, slot, CHAN_VOICE);
}

// A draw that goes on shooting more often at the harder skills.
bool Shoots() { return irand(0, static_cast<int>((skill->value + 1) * 2)) != 0; }

// End callback of the draw move (frames 175 to 177); it goes straight into the loop, whose first
// frame looses the arrows.
void mssithra_ShotLoop(edict_s *self) { SetAnim(self, ANIM_SHOOT1_LOOP); }

void mssithraCheckShotLoop(edict_s *self)
{
    // When the draw succeeds nothing is set and the loop move stays for another volley. On skill 0
    // it goes on 2 times in 3, on skill 1 it is 4 in 5 and on skill 2 it is 6 in 7.
    if (!Shoots())
        SetAnim(self, ANIM_SHOOT1_DETRANS);
}

// Adds the half-widths of both boxes along x, so the margins its callers add count from box to box
// and not from centre to centre.
float Reach(const edict_s *self, const edict_s *other) { return self->box_max[0] + other->box_max[0]; }

void mssithraSwipe(edict_s *self)
{
    edict_s *enemy = self->enemy;
    // The enemy may have moved or gone since the claw move began, so reach and facing are tested
    // again at the frame of the blow. A miss still plays the swing sound.
    if (!enemy || M_DistanceToTarget(self, enemy) >= Reach(self, enemy) + 45 || !infront(self, enemy)) {
        Sound(self, SND_SWIPE, CHAN_WEAPON);
        return;
    }
    Sound(self, SND_SWIPEHIT, CHAN_WEAPON);
    // The point of impact lies 35 units ahead and 32 up, turned by the monster's yaw.
    const vec3_t offset = {35, 0, 32};
    vec3_t       at, angles, dir;
    VectorGetOffsetOrigin(offset, self->entstate.origin, self->entstate.angles[YAW], at);
    VectorCopy(self->entstate.angles, angles);
    // A quarter turn added to the yaw makes the forward vector point to the monster's left, so the
    // blow is dealt sideways and not straight ahead.
    angles[YAW] += 90;
    AngleVectors(angles, dir, nullptr, nullptr);
    T_Damage(enemy, self, self, dir, at, vec3_origin, 40, 0, DMGF_MELEE, MOD_CREATURE);
    // Tested after the damage, so a player killed by the blow is not knocked down as well. A
    // survivor goes down one time in six.
    if (enemy->health > 0 && irand(0, 5) == 0 && enemy->classname && !Q_stricmp(enemy->classname, "player"))
        KnockDownPlayer(enemy);
}

// ---------------------------------------------------------------------------
// The arrows

void mssithra_missile_explode(edict_s *self)
{
    // Reached from a direct hit and, through projectile_stick, from a stuck arrow. move_dir is the
    // normal of the surface hit, or the flight direction if the touch brought no plane.
    gi.CreateEffect(nullptr, FX_M_EFFECTS, 0, self->entstate.origin, "bv", FX_M_MSSITHRA_EXPLODE, self->move_dir);
    // Both the full value and the half come from dmg, which the touch function must have set
    // first. The halving is done in integers, so 17 gives 17 and 8.
    T_DamageRadius(self, self->owner, self->owner, 128, static_cast<float>(self->dmg),
                   static_cast<float>(self->dmg / 2), DMGF_SPARE_ATTACKER, MOD_CREATURE);
    // Has to come last, since the lines above still read the arrow's origin, owner and dmg.
    G_FreeEdict(self);
}

// Declared ahead because the functions form a circle: creating an arrow names its touch function,
// touching may reflect, and reflecting creates an arrow.
void mssithraAlphaArrowTouch(edict_s *self, edict_s *other, plane_s *plane, surface_s *surf);

// Sets what a fired and a reflected arrow have in common. Origin, velocity, move_dir, owner and
// enemy are left to the caller, who must fill them in before linking.
void create_ssithra_arrow(edict_s *arrow)
{
    arrow->classname = const_cast<char *>(ARROW_CLASS);
    arrow->entstate.modelindex = static_cast<byte>(gi.modelindex(ARROW_MODEL));
    VectorSet(arrow->box_min, -1, -1, -1);
    VectorSet(arrow->box_max, 1, 1, 1);
    arrow->entstate.scale = 1.5f;
    arrow->movetype = PHYSICSTYPE_MISSILE;
    arrow->solid = SOLID_BBOX;
    arrow->clip_mask = MASK_MELEE_LINE;
    arrow->touch = G_CB(mssithraAlphaArrowTouch);
    arrow->entstate.effect_flags |= EF_NODRAW_SHADOW | EF_OWNED_EFFECTS;
    arrow->server_flags |= SVF_ALWAYS_SEND;
    arrow->reflections_left = 8;
    // An arrow that never touches anything is freed by its think; touching replaces or cuts short
    // this ending.
    arrow->think = G_CB(G_FreeEdict);
    arrow->think_time = level.time + ARROW_LIFE;
}

// A turned-back arrow is a new one that still counts as the ssithra's, so
// its burst spares the ssithra.
void MssithraAlphaArrowReflect(edict_s *self, const vec3_t velocity)
{
    edict_s *arrow = G_Spawn();
    // Called first, because it writes a full lifetime and 8 reflections that the lines below
    // overwrite with values carried over from the old arrow.
    create_ssithra_arrow(arrow);
    VectorCopy(self->entstate.origin, arrow->entstate.origin);
    arrow->owner = self->owner;
    arrow->enemy = self->enemy;
    // The old deadline is kept, so being turned back does not lengthen the flight: an arrow
    // reflected after 2 seconds has 3 left.
    arrow->think_time = self->think_time;
    arrow->think = G_CB(G_FreeEdict);
    VectorCopy(velocity, arrow->velocity);
    VectorNormalize2(velocity, arrow->move_dir);
    projectile_face_flight(arrow, false);
    // Counts down from 8 to 0 over the chain of replacement arrows; at 0 the touch function no
    // longer tries to reflect, which ends a bounce between two reflecting targets.
    arrow->reflections_left = self->reflections_left - 1;
    arrow->ring_repel_time = self->ring_repel_time;
    G_LinkMissile(arrow);
    gi.CreateEffect(arrow, FX_M_EFFECTS, FXF_AT_OWNER | FXF_OPTION1, nullptr, "bv", FX_M_MSSITHRA_ARROW,
                    arrow->velocity);
    // The old arrow goes only after its origin, owner, enemy and counters have been copied.
    G_SetToFree(self);
    gi.CreateEffect(arrow, FX_LIGHTNING_HIT, FXF_AT_OWNER, nullptr, "t", arrow->velocity);
}

void mssithraAlphaArrowTouch(edict_s *self, edict_s *other, plane_s *plane, surface_s *)
{
    // The counter is tested first, so a used-up arrow never asks whether the target reflects and
    // goes on to hit it.
    if (self->reflections_left && other && EntReflecting(other, true, true)) {
        vec3_t v;
        Create_rand_relect_vect(self->velocity, v);
        VectorScale(v, REFLECT_SPEED, v);
        MssithraAlphaArrowReflect(self, v);
        return;
    }
    // Replaces the flight direction with the surface normal for the burst effect; without a plane
    // the flight direction set at launch stays.
    if (plane)
        VectorCopy(plane->normal, self->move_dir);
    if (other && other->takedamage) {
        // A direct hit on something that takes damage bursts at once with 16 to 32; an arrow that
        // only sticks gets 8 to 16 below.
        self->dmg = irand(16, 32);
        mssithra_missile_explode(self);
        return;
    }
    // Stuck where it struck, it bursts a moment later with less force.
    gi.sound(self, CHAN_WEAPON, resources ? resources->sounds[SND_ARROW_STICK] : 0, 0.5f, ATTN_NORM, 0);
    self->dmg = irand(8, 16);
    projectile_stick(self, EF_MARROW_STUCK, G_CB(mssithra_missile_explode));
}

// A fan of three from one launch point at one aim point; the fan closes as
// the skill rises.
void mssithraArrow(edict_s *self)
{
    edict_s *enemy = self->enemy;
    if (!enemy)
        return;
    // A dead enemy is dropped before the mood is asked, so the choice of the next move does not
    // rest on a corpse.
    if (enemy->health <= 0) {
        self->enemy = nullptr;
        mssithra_decide_stand(self);
        return;
    }
    monsterinfo_s &mi = self->monsterinfo;
    // The gate of 0.4 seconds holds for the whole fan, so a firing frame that comes too early
    // looses nothing and makes no sound.
    if (level.time < mi.attack_finished)
        return;
    Sound(self, SND_ARROW, CHAN_WEAPON);
    mi.attack_finished = level.time + 0.4f;

    vec3_t forward, right, start, aim, base;
    AngleVectors(self->entstate.angles, forward, right, nullptr);
    // The launch point is raised by half the box height above the origin plus 24, then moved 72
    // forward and 16 to the right.
    VectorCopy(self->entstate.origin, start);
    start[2] += self->box_max[2] * 0.5f + 24;
    VectorMA(start, 72, forward, start);
    VectorMA(start, 16, right, start);
    // The aim point is scattered once for the whole fan, so the three arrows keep their spacing
    // and miss together.
    VectorRandomCopy(enemy->entstate.origin, aim, 16);
    VectorSubtract(aim, start, base);
    VectorNormalize(base);

    // The side share is added to a unit vector, so 0.35 turns the outer arrows by about 19 degrees
    // when the aim is straight ahead, 0.2 by about 11 and 0.1 by about 6.
    const float spread = skill->value == 0 ? 0.35f : skill->value == 1 ? 0.2f : 0.1f;
    for (float side : {spread, 0.0f, -spread}) {
        edict_s *arrow = G_Spawn();
        create_ssithra_arrow(arrow);
        VectorCopy(start, arrow->entstate.origin);
        vec3_t dir;
        VectorMA(base, side, right, dir);
        // Adding the side share lengthens the vector, so it is made unit length again; otherwise
        // the outer arrows would fly faster than the middle one.
        VectorNormalize(dir);
        VectorScale(dir, ARROW_SPEED, arrow->velocity);
        VectorCopy(dir, arrow->move_dir);
        projectile_face_flight(arrow, false);
        arrow->owner = self;
        arrow->enemy = enemy;
        G_LinkMissile(arrow);
        gi.CreateEffect(arrow, FX_M_EFFECTS, FXF_AT_OWNER | FXF_OPTION1, nullptr, "bv", FX_M_MSSITHRA_ARROW,
                        arrow->velocity);
    }
}

// End callback of the death move: it stops thinking, swaps the dying message handler for the dead
// one and relinks the body as a corpse.
void mssithra_dead(edict_s *self)
{
    self->think_time = -1;
    self->msgHandler = G_CB(DeadMsgHandler);
    self->dead_state = 2;
    self->think = nullptr;
    self->entity_flags |= FL_CORPSE;
    gi.linkentity(self);
}

// ---------------------------------------------------------------------------
// Moves

// clang-format off
const animframe_s mssithra_frames_claw1[] = {F(0, ai_charge2, 20), F(1, ai_charge2, 10, mmssithraRandomGrowlSound), F(2, ai_charge2, 8), F(3, ai_charge2, 6), F(4, ai_charge2, 4, mssithraSwipe), F(5, ai_charge2, 3), F(6, ai_charge2, 3)};
// FrameRun<N>(F(n)) stands for N frames in a row starting at n, here 10 to 54.
constexpr auto mssithra_frames_death1 = FrameRun<45>(F(10));
constexpr auto mssithra_frames_idle1 = FrameRun<21>(F(55, ai_stand, 0));
constexpr auto mssithra_frames_jump1 = FrameRun<14>(F(76));
constexpr auto mssithra_frames_fjump = FrameRun<14>(F(76));
constexpr auto mssithra_frames_roar = FrameRun<24>(F(90));
// Fires twice, at frames 122 and 131, with growls before and after.
const animframe_s mssithra_frames_shoota1[] = {F(114, ai_charge2, 0), F(115, ai_charge2, 0), F(116, ai_charge2, 0), F(117, ai_charge2, 0, mmssithraRandomGrowlSound), F(118, ai_charge2, 0), F(119, ai_charge2, 0), F(120, ai_charge2, 0), F(121, ai_charge2, 0), F(122, ai_charge2, 0, mssithraArrow), F(123, ai_charge2, 0), F(124, ai_charge2, 0), F(125, ai_charge2, 0), F(126, ai_charge2, 0), F(127, ai_charge2, 0), F(128, ai_charge2, 0), F(129, ai_charge2, 0), F(130, ai_charge2, 0), F(131, ai_charge2, 0, mssithraArrow), F(132, ai_charge2, 0), F(133, ai_charge2, 0), F(134, ai_charge2, 0), F(135, ai_charge2, 0, mmssithraRandomGrowlSound), F(136, ai_charge2, 0)};
const animframe_s mssithra_frames_shootb1[] = {F(137, ai_charge2, 0), F(138, ai_charge2, 0), F(139, ai_charge2, 0), F(140, ai_charge2, 0), F(141, ai_charge2, 0), F(142, ai_charge2, 0), F(143, ai_charge2, 0, mmssithraRandomGrowlSound), F(144, ai_charge2, 0, mssithraArrow), F(145, ai_charge2, 0), F(146, ai_charge2, 0), F(147, ai_charge2, 0), F(148, ai_charge2, 0), F(149, ai_charge2, 0, mmssithraRandomGrowlSound), F(150, ai_charge2, 0), F(151, ai_charge2, 0), F(152, ai_charge2, 0), F(153, ai_charge2, 0, mssithraArrow), F(154, ai_charge2, 0), F(155, ai_charge2, 0), F(156, ai_charge2, 0), F(157, ai_charge2, 0), F(158, ai_charge2, 0)};
const animframe_s mssithra_frames_walk1[] = {F(159, ai_walk, 8), F(160, ai_walk, 8), F(161, ai_walk, 8), F(162, ai_walk, 8), F(163, ai_walk, 9), F(164, ai_walk, 9), F(165, ai_walk, 9), F(166, ai_walk, 10), F(167, ai_walk, 10), F(168, ai_walk, 10), F(169, ai_walk, 10), F(170, ai_walk, 10), F(171, ai_walk, 9), F(172, ai_walk, 9), F(173, ai_walk, 9), F(174, ai_walk, 8)};
const animframe_s mssithra_frames_backpedal1[] = {F(174, ai_charge2, -8), F(173, ai_charge2, -8), F(172, ai_charge2, -8), F(171, ai_charge2, -8), F(170, ai_charge2, -9), F(169, ai_charge2, -9), F(168, ai_charge2, -9), F(167, ai_charge2, -9), F(166, ai_charge2, -10), F(165, ai_charge2, -10), F(164, ai_charge2, -10), F(163, ai_charge2, -10), F(162, ai_charge2, -9), F(161, ai_charge2, -9), F(160, ai_charge2, -9), F(159, ai_charge2, -9)};
// Four runs of four cover frames 159 to 174, the same pictures as the walk.
constexpr auto mssithra_frames_run1 = Frames(
    FrameRun<4>(F(159, ai_run, 8)), FrameRun<4>(F(163, ai_run, 9)), FrameRun<4>(F(167, ai_run, 10)),
    FrameRun<4>(F(171, ai_run, 9)));
constexpr auto mssithra_frames_delay = FrameRun<21>(F(55));
constexpr auto mssithra_frames_shoot1_trans = FrameRun<3>(F(175, ai_charge2, 0));
// The volley sits on the first frame, so entering the loop shoots at once and the five frames
// after it are the pause between volleys.
const animframe_s mssithra_frames_shoot1_loop[] = {F(178, ai_charge2, 0, mssithraArrow), F(179, ai_charge2, 0), F(180, ai_charge2, 0), F(181, ai_charge2, 0), F(182, ai_charge2, 0), F(183, ai_charge2, 0)};
// The draw frames played backwards, to lower the bow.
const animframe_s mssithra_frames_shoot1_detrans[] = {F(177, ai_charge2, 0), F(176, ai_charge2, 0), F(175, ai_charge2, 0)};

// The second argument is called when the last frame is done; nullptr means that the move asks
// nobody what comes next.
const animmove_s mssithra_move_claw1 = Move(mssithra_frames_claw1, mssithra_pause);
const animmove_s mssithra_move_death1 = Move(mssithra_frames_death1, mssithra_dead);
const animmove_s mssithra_move_idle1 = Move(mssithra_frames_idle1, mssithra_pause);
const animmove_s mssithra_move_jump1 = Move(mssithra_frames_jump1, mssithra_pause);
const animmove_s mssithra_move_fjump = Move(mssithra_frames_fjump, mssithra_pause);
const animmove_s mssithra_move_roar = Move(mssithra_frames_roar, mssithra_pause);
const animmove_s mssithra_move_shoota1 = Move(mssithra_frames_shoota1, mssithra_pause);
const animmove_s mssithra_move_shootb1 = Move(mssithra_frames_shootb1, mssithra_pause);
const animmove_s mssithra_move_walk1 = Move(mssithra_frames_walk1, nullptr);
const animmove_s mssithra_move_backpedal1 = Move(mssithra_frames_backpedal1, nullptr);
const animmove_s mssithra_move_run1 = Move(mssithra_frames_run1, nullptr);
const animmove_s mssithra_move_delay = Move(mssithra_frames_delay, nullptr);
const animmove_s mssithra_move_shoot1_trans = Move(mssithra_frames_shoot1_trans, mssithra_ShotLoop);
const animmove_s mssithra_move_shoot1_loop = Move(mssithra_frames_shoot1_loop, mssithraCheckShotLoop);
const animmove_s mssithra_move_shoot1_detrans = Move(mssithra_frames_shoot1_detrans, mssithra_pause);

// The row number is the animation id, so the order must match the Anim enum. A missing row would
// still compile and leave an empty entry at the end.
const MoveName mssithra_moves[NUM_ANIMS] = {
    {"mssithra_move_claw1", &mssithra_move_claw1},
    {"mssithra_move_death1", &mssithra_move_death1},
    {"mssithra_move_idle1", &mssithra_move_idle1},
    {"mssithra_move_jump1", &mssithra_move_jump1},
    {"mssithra_move_fjump", &mssithra_move_fjump},
    {"mssithra_move_roar", &mssithra_move_roar},
    {"mssithra_move_shoota1", &mssithra_move_shoota1},
    {"mssithra_move_shootb1", &mssithra_move_shootb1},
    {"mssithra_move_walk1", &mssithra_move_walk1},
    {"mssithra_move_backpedal1", &mssithra_move_backpedal1},
    {"mssithra_move_run1", &mssithra_move_run1},
    {"mssithra_move_delay", &mssithra_move_delay},
    {"mssithra_move_shoot1_trans", &mssithra_move_shoot1_trans},
    {"mssithra_move_shoot1_loop", &mssithra_move_shoot1_loop},
    {"mssithra_move_shoot1_detrans", &mssithra_move_shoot1_detrans},
};

// clang-format on

const classfiles_s mssithra_files(MODEL, mssithra_moves, SoundNames);

// ---------------------------------------------------------------------------
// Message receivers

void mssithra_stand(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_IDLE1); }

void mssithra_melee(edict_s *self, qmessage_s *)
{
    if (M_StandWithoutTarget(self))
        return;
    // Starts the claw at 64 units of margin although the blow needs less than 45. The frames
    // before the blow hand ai_charge2 distances of 20, 10, 8 and 6 to close the gap.
    if (M_DistanceToTarget(self, self->enemy) < Reach(self, self->enemy) + 64)
        SetAnim(self, ANIM_CLAW1);
}

void mssithra_missile(edict_s *self, qmessage_s *)
{
    if (M_StandWithoutTarget(self))
        return;
    // The same skill draw as in the loop decides whether to start at all; a failed draw idles, and
    // the end of the idle move asks the mood again.
    SetAnim(self, Shoots() ? ANIM_SHOOT1_TRANS : ANIM_IDLE1);
}

void mssithra_pain(edict_s *self, qmessage_s *msg)
{
    auto [target, attacker, forced, damage, location] = M_ReadPain(msg);
    // A claw in progress is never broken off by pain, not even by forced pain.
    if (self->dead_state == 2 || self->anim_id == ANIM_CLAW1)
        return;
    // Unforced pain is ignored in 5 of 11 draws, in the air, and until two seconds after the last
    // reaction. Forced pain skips all three tests.
    if (!forced && (irand(0, 10) <= 4 || !self->groundentity || !LevelTimeReached(self->pain_time)))
        return;
    self->pain_time = level.time + 2;
    Sound(self, irand(0, 10) <= 4 ? SND_PAIN1 : SND_PAIN2, CHAN_VOICE);
    SwimFlag(self);
    // One reaction in eleven roars; the others make a sound and leave the current move running.
    if (irand(0, 10) == 0)
        SetAnim(self, ANIM_ROAR);
}

void mssithra_death(edict_s *self, qmessage_s *)
{
    self->msgHandler = G_CB(DyingMsgHandler);
    self->server_flags |= SVF_DEADMONSTER;
    // A second death message must not restart the death move or its sound.
    if (self->dead_state == 2)
        return;
    self->dead_state = 2;
    Sound(self, SND_DIE, CHAN_VOICE);
    SwimFlag(self);
    SetAnim(self, ANIM_DEATH1);
    M_ShowLifeMeter(self, 0, 0);
    // The post think is stopped along with the bar, or its next call would draw the bar again.
    self->monsterinfo.post_think_time = -1;
    self->monsterinfo.post_think = nullptr;
}

// The life bar fills as the fight starts, then follows the health.
void mssithra_postthink(edict_s *self)
{
    self->monsterinfo.post_think_time = level.time + LIFEBAR_PERIOD;
    if (!self->enemy)
        return;
    // Here dmg counts up from 0 in steps of 50 until it reaches the maximum health. With a maximum
    // of 2250 that takes 45 calls with an enemy present; after that the real health is shown.
    if (self->dmg < self->health_max) {
        M_ShowLifeMeter(self, self->dmg, self->dmg);
        self->dmg += LIFEBAR_FILL_STEP;
        return;
    }
    M_ShowLifeMeter(self, self->health, self->health_max);
}

// The messages it answers.
const msgreceiver_s mssithra_receivers[] = {
    {GMSG_STAND, mssithra_stand},     {GMSG_RUN, mssithra_missile}, {GMSG_MELEE, mssithra_melee},
    {GMSG_MISSILE, mssithra_missile}, {GMSG_PAIN, mssithra_pain},   {GMSG_DEATH, mssithra_death},
};

}  // namespace

// Must run before the first spawn, which reads the model index through the pointer stored here.
void MssithraStaticsInit() { resources = M_ClassStatics(CID_MSSITHRA, mssithra_receivers, mssithra_files); }

void SP_monster_mssithra(edict_s *self)
{
    self->class_id = CID_MSSITHRA;
    // On failure nothing below is set up, so no field may be relied on.
    if (!walkmonster_start(self))
        return;
    monsterinfo_s &mi = self->monsterinfo;
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->materialtype = MAT_FLESH;
    self->entity_flags |= FL_IMMUNE_SLIME;
    // Any of three signs of water will do at spawn: the flag, the contents at the origin or the
    // depth. Later SwimFlag goes by the flag alone.
    if ((self->entity_flags & FL_INWATER) || (gi.pointcontents(self->entstate.origin) & CONTENTS_WATER) ||
        self->water_depth > 2)
        self->entity_flags |= FL_SWIM;
    // A health given by the map wins over the default of 2250; either one passes through
    // MonsterHealth before it becomes the maximum too.
    self->health = self->health_max = MonsterHealth(self->health <= 0 ? 2250 : self->health);
    self->yaw_speed = 20;
    self->eye_height = 88;
    VectorClear(self->added_velocity);
    self->mass = 2000;
    mi.aiflags |= AIF_BRUTAL | AIF_NOKINGRUDGE;
    self->movetype = PHYSICSTYPE_STEP;
    self->solid = SOLID_BBOX;
    VectorCopy(STDMinsForClass[CID_MSSITHRA], self->box_min);
    VectorCopy(STDMaxsForClass[CID_MSSITHRA], self->box_max);
    self->entstate.modelindex = static_cast<byte>(resources->modelindex);
    self->entstate.skinnum = 0;
    // The default size applies only when no scale was given.
    if (!mi.base_scale)
        mi.base_scale = self->entstate.scale = 1.25f;
    mi.rival_classname = const_cast<char *>("obj_barrel");
    MG_InitMoods(self);
    M_Order(self, GMSG_STAND);
    mi.post_think = G_CB(mssithra_postthink);
    mi.post_think_time = level.time + 0.1f;
    self->entstate.mesh_nodes[2].flags |= MESH_NODE_HIDDEN;
    // Empties the life bar's fill counter, so the bar starts from nothing when the first enemy
    // appears.
    self->dmg = 0;
    self->server_flags |= SVF_BOSS;
}

// Callbacks a saved game may name.
G_CALLBACKS(m_mssithra, G_CALLBACK(mssithra_pause), G_CALLBACK(mssithra_decide_stand),
            G_CALLBACK(mmssithraRandomGrowlSound), G_CALLBACK(mssithra_ShotLoop), G_CALLBACK(mssithraCheckShotLoop),
            G_CALLBACK(mssithraSwipe), G_CALLBACK(mssithra_missile_explode), G_CALLBACK(mssithraAlphaArrowTouch),
            G_CALLBACK(mssithraArrow), G_CALLBACK(mssithra_dead), G_CALLBACK(mssithra_postthink),
            G_CALLBACK(SP_monster_mssithra));
