// The rat, and the giant rat built on it: a pack animal that idles, scratches
// and eats, watches and hisses, bites when it has company or is cornered,
// leaps at its enemy, flees when hurt and is crushed by what lands on it.
// Its own end functions choose the next move; it uses no buoys and no mood.
#include "m_rat.h"
#include "m_rat_local.h"
#include "game/monster/m_monster.h"
#include "game/save/g_callback_list.h"

#include <cmath>
#include <cstring>

using namespace rat;

namespace {

// Drives a rat through orders and moves. A receiver such as rat_run or rat_eat picks an animation,
// the frames of that move call actions that test the enemy, and the move's end function posts the
// next order, which comes back to a receiver. The state they share is the enemy, the company count
// in misc_index, the flight flag with flee_until, and attack_ready_time, which holds back the
// leap. Both spawns go through RatCommon and then RatFirstOrder, which posts the first order.
// RatStaticsInit has to run before them, since the sounds and the small rat's model come from
// rat_resources.
enum RatSound {
    SND_BITEHIT,
    SND_BITEMISS1,
    SND_BITEMISS2,
    SND_SCRATCH,
    SND_HISS,
    SND_PAIN1,
    SND_PAIN2,
    SND_CHATTER1,
    SND_CHATTER2,
    SND_CHATTER3,
    SND_CHEW1,
    SND_CHEW2,
    SND_CHEW3,
    SND_SWALLOW,
    SND_DIE,
    SND_GIB,
    NUM_SOUNDS
};

constexpr const char *RAT_MODEL = "models/monsters/rat/tris.fm";
constexpr const char *GIANT_MODEL = "models/monsters/rat/superduperat/tris.fm";
constexpr const char *GIANT_CLASS = "monster_rat_giant";

// RatSound indexes this list by the enum above, so both must keep the same order: SND_SCRATCH is 3
// and names the fourth file.
constexpr const char *RatSoundNames[NUM_SOUNDS] = {
    "monsters/rat/meleehit1.wav", "monsters/rat/meleemiss1.wav", "monsters/rat/meleemiss2.wav",
    "monsters/rat/scratch.wav",   "monsters/rat/hiss.wav",       "monsters/rat/pain1.wav",
    "monsters/rat/pain2.wav",     "monsters/rat/chatter1.wav",   "monsters/rat/chatter2.wav",
    "monsters/rat/chatter3.wav",  "monsters/rat/chew1.wav",      "monsters/rat/chew2.wav",
    "monsters/rat/chew3.wav",     "monsters/rat/swallow.wav",    "monsters/rat/death1.wav",
    "monsters/rat/gib.wav",
};

constexpr int DMGF_BITE = DMGF_NO_ARMOR;  // no armour stops a bite or a crush

// Null until RatStaticsInit has run; RatSound and SP_monster_rat read through it without a test.
classresource_s *rat_resources;  // this level's, from rat_files

void RatSound(edict_s *self, int which, float attenuation = ATTN_NORM, chan_t channel = CHAN_WEAPON)
{
    gi.sound(self, channel, rat_resources->sounds[which], 1, attenuation, 0);
}

// Goes by class name, and rat_death uses it for the skin. The other choices between small and
// giant go by scale, so a plain rat that the map scales to 2 fights and flees like a giant.
bool Giant(const edict_s *self) { return self->classname && !strcmp(self->classname, GIANT_CLASS); }

// ---------------------------------------------------------------------------
// Sounds of frames

void ratchew(edict_s *self)
{
    // Of the 101 values, 51 to 64 give the first chew (14), 85 to 100 the third (16) and the other
    // 71 the second.
    const int r = irand(0, 100);
    RatSound(self, r >= 51 && r <= 64 ? SND_CHEW1 : r > 84 ? SND_CHEW3 : SND_CHEW2, ATTN_IDLE);
}

void ratchatter(edict_s *self)
{
    const int r = irand(0, 20);
    // Speaks 3 times in 21; the sum needs the three chatter slots to stay next to each other in
    // the enum.
    if (r <= 2)
        RatSound(self, SND_CHATTER1 + r, ATTN_IDLE);
}

void ratswallow(edict_s *self) { RatSound(self, SND_SWALLOW, ATTN_IDLE); }
void ratscratch(edict_s *self) { RatSound(self, SND_SCRATCH, ATTN_IDLE); }
void rathiss(edict_s *self) { RatSound(self, SND_HISS); }
void ratsqueal(edict_s *self) { RatSound(self, irand(0, 1) ? SND_PAIN2 : SND_PAIN1); }
void ratdeathsqueal(edict_s *self) { RatSound(self, SND_DIE); }

// ---------------------------------------------------------------------------
// Orders posted at the ends of moves

void rat_standorder(edict_s *self) { M_Order(self, GMSG_STAND); }
void rat_runorder(edict_s *self) { M_Order(self, GMSG_RUN); }
void rat_eatorder(edict_s *self) { M_Order(self, GMSG_EAT); }
void rat_watchorder(edict_s *self) { M_Order(self, GMSG_WATCH); }

// Ends the bites and the pain move: a rat within 60 units bites again, unless it is fleeing. This
// is where a flight begun in rat_pain takes effect, since the pain move ends here.
void rat_pause(edict_s *self)
{
    if (M_StandWithoutTarget(self))
        return;
    if (M_DistanceToTarget(self, self->enemy) > 60 || (self->monsterinfo.aiflags & AIF_FLEEING))
        M_Order(self, GMSG_RUN);
    else
        M_Order(self, GMSG_MELEE);
}

// ---------------------------------------------------------------------------
// Frame actions

// A rat alone weighs up its enemy: far off it only watches, near it bites,
// and a lone giant rat may rather run. With company the pack attacks.
void rat_ai_stand(edict_s *self, float)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (!M_ValidTarget(self, self->enemy))
        return;
    // RatCommon starts this at -1, so company is counted once, at the first valid enemy, and the
    // result is kept.
    if (mi.misc_index < 0)
        mi.misc_index = M_FindSupport(self, 150);
    // A count of 1 is handled like 0: more than one supporter is needed for the attack at any
    // distance.
    if (mi.misc_index > 1) {
        FoundTarget(self, true);
        return;
    }
    if (M_DistanceToTarget(self, self->enemy) > 150) {
        MG_FaceGoal(self, true);
        // Dropping the enemy keeps the rat a watcher: rat_run stands a rat that has none.
        self->enemy = nullptr;
        return;
    }
    // A small rat goes for a near enemy outright; one of scale 2 or more does so on a coin toss
    // and otherwise marks itself as fleeing for 10 s.
    if (self->entstate.scale < 2 || irand(0, 1) == 1) {
        FoundTarget(self, true);
        return;
    }
    mi.aiflags |= AIF_FLEEING;
    mi.flee_until = level.time + 10;
}

// Looks up from the meal. With a valid enemy it posts an order at once, to keep eating beyond 150
// units or to run when nearer; without one it posts nothing and the move plays on to rat_eatorder.
void rat_ai_eat(edict_s *self, float)
{
    if (!M_ValidTarget(self, self->enemy))
        return;
    M_Order(self, M_DistanceToTarget(self, self->enemy) > 150 ? GMSG_EAT : GMSG_RUN);
}

// Chases through ai_run, or flees on a heading of its own. In flight, count is the angle in
// degrees between the bearing to the enemy and the rat's course: with the enemy at yaw 90 and
// count 180 the rat makes for yaw 270.
void rat_ai_run(edict_s *self, float dist)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (!self->enemy)
        return;
    // Nothing else ends a timed flight for a creature that uses no buoys.
    if ((mi.aiflags & AIF_FLEEING) && level.time > mi.flee_until)
        mi.aiflags &= ~AIF_FLEEING;
    if (!(mi.aiflags & (AIF_COWARD | AIF_FLEEING))) {
        ai_run(self, dist);
        return;
    }
    // Zero stands for no course chosen yet and becomes straight away from the enemy.
    if (!self->count)
        self->count = 180;
    vec3_t d;
    VectorSubtract(self->enemy->entstate.origin, self->entstate.origin, d);
    self->ideal_yaw = anglemod(vectoyaw(d) + static_cast<float>(self->count));
    M_ChangeYaw(self);
    // A new course is drawn when the step fails and the turn is already within 5 degrees, so a rat
    // still turning keeps its plan. The range 60 to 300 keeps the course at least 60 degrees off
    // the enemy's bearing.
    if (!M_walkmove(self, self->entstate.angles[YAW], dist) &&
        EqualAngle(self->entstate.angles[YAW], self->ideal_yaw, 5))
        self->count = static_cast<int>(flrand(60, 300));
}

void ratbite(edict_s *self)
{
    edict_s *enemy = self->enemy;
    if (!enemy)
        return;
    // Set for a miss as well as a hit, and read by rat_run before a leap. Skill 0 gives a wait of
    // 3.5 to 4 s, skill 3 one of 0.5 to 1 s.
    self->monsterinfo.attack_ready_time = level.time + 3 - skill->value + flrand(0.5f, 1);

    vec3_t forward, start, target, dir;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorMA(self->entstate.origin, self->box_max[0] * 0.5f, forward, start);
    start[2] += static_cast<float>(self->eye_height);
    for (int i = 0; i < 3; i++)
        target[i] = enemy->entstate.origin[i] + flrand(-4, 4);
    VectorSubtract(target, start, dir);
    const float d = VectorNormalize(dir);

    // Reach grows with both boxes: half-widths of 8 and 16 give 8 + 16 + 45 = 69 units from the
    // start point.
    if (d < self->box_max[0] + enemy->box_max[0] + 45) {
        trace_s tr;
        gi.trace(start, vec3_origin, vec3_origin, target, self, MASK_MONSTERSOLID, &tr);
        // The bite lands on whatever the trace meets first, if it takes damage, so something
        // standing in between is bitten in the enemy's place.
        if (tr.ent && tr.ent->takedamage) {
            RatSound(self, SND_BITEHIT);
            vec3_t at, back;
            VectorMA(tr.endpos, flrand(0, 8), dir, at);
            VectorScale(dir, -1, back);
            const int damage = self->entstate.scale > 1.5f ? irand(2, 4) : 1;
            T_Damage(tr.ent, self, self, dir, at, back, damage, 0, DMGF_BITE, MOD_CREATURE);
            return;
        }
    }
    RatSound(self, irand(0, 1) ? SND_BITEMISS2 : SND_BITEMISS1);
}

// Adds to the present velocity, so speed already carried stays in the leap. The leap's frames move
// 0 units by themselves; this push is what covers the ground.
void ratjump(edict_s *self)
{
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorMA(self->velocity, 125, forward, self->velocity);
    self->velocity[2] += 225;
}

// ---------------------------------------------------------------------------
// Moves: model frame numbers, with the action and sound of each frame

const animframe_s rat_frames_eat1[] = {
    F(41, rat_ai_eat),          F(42), F(43), F(44), F(45, nullptr, 0, ratchew), F(46, rat_ai_eat), F(47),
    F(48, nullptr, 0, ratchew), F(49),
};
const animframe_s rat_frames_eat2[] = {
    F(52, rat_ai_eat),
    F(53),
    F(54),
    F(55),
    F(56),
    F(57, nullptr, 0, ratchew),
    F(58, rat_ai_eat),
    F(59),
    F(60, nullptr, 0, ratswallow),
    F(61),
    F(62),
    F(63),
    F(64),
};
const animframe_s rat_frames_eat3[] = {F(49, rat_ai_eat), F(50), F(51, nullptr, 0, ratchew), F(52)};
const animframe_s rat_frames_stand1[] = {
    F(143, rat_ai_stand, 0, ratchatter), F(144), F(145), F(146), F(147, rat_ai_stand), F(148), F(149), F(150),
};
const animframe_s rat_frames_stand2[] = {
    F(65, rat_ai_stand), F(66), F(67), F(68, rat_ai_stand), F(69), F(70), F(71, rat_ai_stand), F(72), F(73), F(74),
};
const animframe_s rat_frames_stand3[] = {
    F(76, rat_ai_stand, 0, ratchatter), F(77), F(78), F(79), F(80, rat_ai_stand), F(81), F(82),
};
const animframe_s rat_frames_stand4[] = {F(84, rat_ai_stand), F(85), F(86), F(87, rat_ai_stand), F(88)};
const animframe_s rat_frames_stand5[] = {F(90, rat_ai_stand), F(91), F(92), F(93, rat_ai_stand), F(94)};
const animframe_s rat_frames_stand6[] = {F(96, rat_ai_stand), F(97), F(98, nullptr, 0, ratscratch), F(99, rat_ai_stand),
                                         F(100)};
const animframe_s rat_frames_stand7[] = {F(102, rat_ai_stand), F(103), F(104, nullptr, 0, ratscratch),
                                         F(105, rat_ai_stand), F(106)};
const animframe_s rat_frames_stand8[] = {F(108, rat_ai_stand), F(109), F(110), F(111, rat_ai_stand), F(112)};
// The hiss falls on the second frame. FrameRun supplies the rest as consecutive model frames, 129
// to 142.
constexpr auto    rat_frames_watch1 = Frames(F(127), F(128, nullptr, 0, rathiss), FrameRun<14>(F(129)));
constexpr auto    rat_frames_watch2 = FrameRun<13>(F(114));
const animframe_s rat_frames_walk1[] = {
    F(179, ai_walk, 4, ratchatter),
    F(180, ai_walk, 4),
    F(181, ai_walk, 4),
    F(182, ai_walk, 4),
    F(183, ai_walk, 4),
    F(184, ai_walk, 4),
};
const animframe_s rat_frames_run1[] = {
    F(174, rat_ai_run, 10, ratchatter),
    F(175, rat_ai_run, 20),
    F(176, rat_ai_run, 10),
    F(177, rat_ai_run, 10),
    F(178, rat_ai_run, 10),
};
const animframe_s rat_frames_run2[] = {
    F(164, rat_ai_run, 10, ratchatter),
    F(165, rat_ai_run, 10),
    F(166, rat_ai_run, 10),
    F(167, rat_ai_run, 10),
};
// Here the run order goes out with the last frame, so rat_move_run3 needs no end function.
const animframe_s rat_frames_run3[] = {
    F(169, rat_ai_run, 10, ratchatter),
    F(170, rat_ai_run, 10),
    F(171, rat_ai_run, 10),
    F(172, rat_ai_run, 10, rat_runorder),
};
// The bite borrows model frames 41 to 45 from the first eating move; rat_frames_melee3 likewise
// reuses those of the second.
const animframe_s rat_frames_melee1[] = {
    F(41, ai_charge), F(42, ai_charge), F(43, ai_charge), F(44, ai_charge), F(45, ai_charge, 0, ratbite),
};
const animframe_s rat_frames_melee2[] = {
    F(0, ai_move, 0, ratjump),
    F(1, ai_move),
    F(2, ai_move),
    F(3, ai_move),
    F(4, ai_move, 0, ratbite),
    F(5, ai_move),
    F(6, ai_move),
    F(7, ai_move),
    F(8, ai_move),
    F(9, ai_move),
    F(10, ai_move),
};
const animframe_s rat_frames_melee3[] = {
    F(52, ai_move),
    F(53, ai_move),
    F(54, ai_move),
    F(55, ai_move),
    F(56, ai_move, 0),
    F(57, ai_move),
    F(58, ai_move, 0, ratbite),
    F(59, ai_move),
    F(60, ai_move),
    F(61, ai_move),
    F(62, ai_move),
    F(63, ai_move),
    F(64, ai_move),
};
const animframe_s rat_frames_pain1[] = {
    F(12, ai_move, -4, ratsqueal),
    F(13, ai_move, -4),
    F(14, ai_move, -4),
    F(15, ai_move, -4),
    F(16, ai_move, -4),
    F(17, ai_move, -4),
};
constexpr auto rat_frames_death1 = Frames(F(18, ai_move, 0, ratdeathsqueal), FrameRun<13>(F(19, ai_move)));
// The last frame is shown twice.
const animframe_s rat_frames_death2[] = {
    F(32, nullptr, 0, ratdeathsqueal), F(33), F(34), F(35), F(36), F(37), F(38), F(40), F(40),
};

const animmove_s rat_move_eat1 = Move(rat_frames_eat1, rat_eatorder);
const animmove_s rat_move_eat2 = Move(rat_frames_eat2, rat_eatorder);
const animmove_s rat_move_eat3 = Move(rat_frames_eat3, rat_eatorder);
const animmove_s rat_move_stand1 = Move(rat_frames_stand1, rat_standorder);
const animmove_s rat_move_stand2 = Move(rat_frames_stand2, rat_standorder);
const animmove_s rat_move_stand3 = Move(rat_frames_stand3, rat_standorder);
const animmove_s rat_move_stand4 = Move(rat_frames_stand4, rat_standorder);
const animmove_s rat_move_stand5 = Move(rat_frames_stand5, rat_standorder);
const animmove_s rat_move_stand6 = Move(rat_frames_stand6, rat_standorder);
const animmove_s rat_move_stand7 = Move(rat_frames_stand7, rat_standorder);
const animmove_s rat_move_stand8 = Move(rat_frames_stand8, rat_standorder);
const animmove_s rat_move_watch1 = Move(rat_frames_watch1, rat_eatorder);
const animmove_s rat_move_watch2 = Move(rat_frames_watch2, rat_eatorder);
const animmove_s rat_move_walk1 = Move(rat_frames_walk1, nullptr);
const animmove_s rat_move_run1 = Move(rat_frames_run1, rat_runorder);
const animmove_s rat_move_run2 = Move(rat_frames_run2, rat_runorder);
const animmove_s rat_move_run3 = Move(rat_frames_run3, nullptr);
const animmove_s rat_move_melee1 = Move(rat_frames_melee1, rat_pause);
const animmove_s rat_move_melee2 = Move(rat_frames_melee2, rat_pause);
const animmove_s rat_move_melee3 = Move(rat_frames_melee3, rat_pause);
const animmove_s rat_move_pain1 = Move(rat_frames_pain1, rat_pause);
const animmove_s rat_move_death1 = Move(rat_frames_death1, M_EndDeath);
const animmove_s rat_move_death2 = Move(rat_frames_death2, M_EndDeath);

// The moves by animation id, each saved under its name.
const MoveName rat_moves[NUM_ANIMS] = {
    {"rat_move_eat1", &rat_move_eat1},     {"rat_move_eat2", &rat_move_eat2},     {"rat_move_eat3", &rat_move_eat3},
    {"rat_move_stand1", &rat_move_stand1}, {"rat_move_stand2", &rat_move_stand2}, {"rat_move_stand3", &rat_move_stand3},
    {"rat_move_stand4", &rat_move_stand4}, {"rat_move_stand5", &rat_move_stand5}, {"rat_move_stand6", &rat_move_stand6},
    {"rat_move_stand7", &rat_move_stand7}, {"rat_move_stand8", &rat_move_stand8}, {"rat_move_watch1", &rat_move_watch1},
    {"rat_move_watch2", &rat_move_watch2}, {"rat_move_walk1", &rat_move_walk1},   {"rat_move_run1", &rat_move_run1},
    {"rat_move_run2", &rat_move_run2},     {"rat_move_run3", &rat_move_run3},     {"rat_move_melee1", &rat_move_melee1},
    {"rat_move_melee2", &rat_move_melee2}, {"rat_move_melee3", &rat_move_melee3}, {"rat_move_pain1", &rat_move_pain1},
    {"rat_move_death1", &rat_move_death1}, {"rat_move_death2", &rat_move_death2},
};

const classfiles_s rat_files(RAT_MODEL, rat_moves, RatSoundNames);

// ---------------------------------------------------------------------------
// Message receivers

void rat_stand(edict_s *self, qmessage_s *)
{
    // Standing is a small chain. From ANIM_STAND3 a roll of 80 with 2 as the second draw gives
    // ANIM_STAND6, a scratch, then ANIM_STAND8 and ANIM_STAND1, which repeats until a roll above
    // 94 gives ANIM_STAND2 and so leads back to the default case.
    const int r = irand(0, 100);
    switch (self->anim_id) {
    case ANIM_STAND1:
        SetAnim(self, r > 94 ? ANIM_STAND2 : ANIM_STAND1);
        break;
    case ANIM_STAND4:
    case ANIM_STAND5:
    case ANIM_STAND6:
    case ANIM_STAND7:
        SetAnim(self, ANIM_STAND8);
        break;
    case ANIM_STAND8:
        SetAnim(self, ANIM_STAND1);
        break;
    default:
        // The ids from ANIM_STAND4 to ANIM_STAND8 must stay consecutive for this sum.
        SetAnim(self, r > 74 ? ANIM_STAND4 + irand(0, 4) : ANIM_STAND3);
        break;
    }
}

void rat_walk(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_WALK1); }

void rat_run(edict_s *self, qmessage_s *)
{
    // A rat that chose to only watch has no enemy: searching again here
    // would take up the one it just let go.
    if (!self->enemy || !M_ValidTarget(self, self->enemy)) {
        M_Order(self, GMSG_STAND);
        return;
    }
    vec3_t d;
    VectorSubtract(self->enemy->entstate.origin, self->entstate.origin, d);
    self->ideal_yaw = vectoyaw(d);
    // Delta runs from 0 to 360 and is the rat's yaw minus the enemy's bearing: facing 90 with the
    // enemy at 60 gives 30 and ANIM_RUN3, facing 60 with the enemy at 90 gives 330 and ANIM_RUN2.
    // Within 25 degrees either way it runs straight.
    const float delta = anglemod(self->entstate.angles[YAW] - self->ideal_yaw);
    const float dist = M_DistanceToTarget(self, self->enemy);
    // The leap needs room of 50 to 150 units and the wait that ratbite set to be over.
    if (level.time > self->monsterinfo.attack_ready_time && dist > 50 && dist < 150 && delta < 10)
        SetAnim(self, ANIM_MELEE2);
    else if (delta <= 25 || delta >= 335)
        SetAnim(self, ANIM_RUN1);
    else if (delta <= 180)
        SetAnim(self, ANIM_RUN3);
    else
        SetAnim(self, ANIM_RUN2);
}

void rat_melee(edict_s *self, qmessage_s *)
{
    if (M_StandWithoutTarget(self))
        return;
    SetAnim(self, irand(0, 1) == 1 ? ANIM_MELEE3 : ANIM_MELEE1);
}

void rat_watch(edict_s *self, qmessage_s *) { SetAnim(self, irand(0, 1) == 1 ? ANIM_WATCH1 : ANIM_WATCH2); }

void rat_eat(edict_s *self, qmessage_s *)
{
    const int r = irand(0, 10);
    SetAnim(self, r <= 3 ? ANIM_EAT1 : r <= 7 ? ANIM_EAT3 : ANIM_EAT2);
}

void rat_pain(edict_s *self, qmessage_s *)
{
    monsterinfo_s &mi = self->monsterinfo;
    // About half of the hits on a rat below scale 2 start a flight of 3 to 7 s; rat_ai_run ends
    // it.
    if (self->entstate.scale < 2 && irand(0, 100) <= 49) {
        mi.aiflags |= AIF_FLEEING;
        mi.flee_until = level.time + flrand(3, 7);
    }
    SetAnim(self, ANIM_PAIN1);
}

void RatGib(edict_s *self)
{
    RatSound(self, SND_GIB, ATTN_NORM, CHAN_BODY);
    BecomeDebris(self);
}

void rat_death(edict_s *self, qmessage_s *)
{
    // A held rat just plays a death move: M_StartDeath and the gib test are passed over.
    if (self->monsterinfo.aiflags & AIF_HELD) {
        SetAnim(self, irand(0, 10) > 4 ? ANIM_DEATH1 : ANIM_DEATH2);
        return;
    }
    M_StartDeath(self);
    // The limit falls between -40 and -20. At a health of -30 a draw of 10 or more bursts the rat,
    // 11 chances in 21.
    if (self->health <= irand(0, 20) - 40) {
        RatGib(self);
        return;
    }
    if (Giant(self))
        self->entstate.skinnum = 1;
    SetAnim(self, self->health < -19 ? ANIM_DEATH1 : ANIM_DEATH2);
}

void rat_dead_pain(edict_s *self, qmessage_s *)
{
    // A corpse bursts once further damage brings it below -79.
    if (self->health < -79)
        RatGib(self);
}

void rat_use(edict_s *self, edict_s *, edict_s *activator)
{
    self->enemy = activator;
    FoundTarget(self, true);
}

// Whatever lands on a rat crushes it.
void rat_touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    if (!other || !((other->server_flags & SVF_MONSTER) || other->client))
        return;
    // The other's feet must be at or above the top of the rat's box, so a bump from the side does
    // no harm.
    const float top_z = self->entstate.origin[2] + self->box_max[2];
    if (other->entstate.origin[2] + other->box_min[2] < top_z)
        return;
    vec3_t dir, top;
    VectorCopy(other->velocity, dir);
    VectorNormalize(dir);
    VectorSet(top, self->entstate.origin[0] + (self->box_min[0] + self->box_max[0]) / 2,
              self->entstate.origin[1] + (self->box_min[1] + self->box_max[1]) / 2, top_z);
    // The cast drops the fraction, so a landing normally costs 4 or 5. The one who lands is named
    // as attacker and its velocity gives the direction.
    T_Damage(self, other, other, dir, top, vec3_origin, static_cast<int>(flrand(4, 6)), 0, DMGF_BITE, MOD_CREATURE);
}

// What both spawns share once the creature start has taken the entity.
void RatCommon(edict_s *self, int health, int mass)
{
    monsterinfo_s &mi = self->monsterinfo;
    self->msgHandler = G_CB(DefaultMsgHandler);
    M_StartHealth(self, health);
    self->yaw_speed = 20;
    self->mass = mass;
    self->materialtype = MAT_FLESH;
    self->movetype = PHYSICSTYPE_STEP;
    self->solid = SOLID_BBOX;
    // The giant keeps this box; SP_monster_rat replaces it with the class sizes afterwards.
    VectorSet(self->box_min, -8, -8, 0);
    VectorSet(self->box_max, 8, 8, 16);
    self->entstate.skinnum = 0;
    mi.ai_mood_flags |= MOODF_PREDICT;
    self->use = G_CB(rat_use);
    self->touch = G_CB(rat_touch);
    mi.misc_index = -1;
    VectorClear(self->added_velocity);
}

// Runs last in both spawns because the eye height needs the final scale and box: scale 2 with a
// box 16 high gives 2 * 0.5 * 16 = 16.
void RatFirstOrder(edict_s *self)
{
    self->eye_height = static_cast<int>(self->entstate.scale * 0.5f * self->box_max[2]);
    // Both eat: without the flag the start-up's own stand order would
    // stop a rat before its first bite.
    if (self->spawnflags & SF_EATING) {
        self->monsterinfo.aiflags |= AIF_EATING;
        if (!self->monsterinfo.wakeup_distance)
            self->monsterinfo.wakeup_distance = 300;
        M_Order(self, GMSG_EAT);
    } else {
        M_Order(self, GMSG_STAND);
    }
}

// The messages it answers.
const msgreceiver_s rat_receivers[] = {
    {GMSG_STAND, rat_stand}, {GMSG_WALK, rat_walk},
    {GMSG_RUN, rat_run},     {GMSG_JUMP, [](edict_s *self, qmessage_s *) { M_jump(self); }},
    {GMSG_MELEE, rat_melee}, {GMSG_WATCH, rat_watch},
    {GMSG_EAT, rat_eat},     {GMSG_PAIN, rat_pain},
    {GMSG_DEATH, rat_death}, {GMSG_DEATH_PAIN, rat_dead_pain},
};

}  // namespace

void RatStaticsInit() { rat_resources = M_ClassStatics(CID_RAT, rat_receivers, rat_files); }

void SP_monster_rat(edict_s *self)
{
    if (!monster_start(self))
        return;
    self->think = G_CB(walkmonster_start_go);
    RatCommon(self, 10, 10);
    VectorCopy(STDMinsForClass[CID_RAT], self->box_min);
    VectorCopy(STDMaxsForClass[CID_RAT], self->box_max);
    self->entstate.modelindex = static_cast<byte>(rat_resources->modelindex);
    if (!self->entstate.scale)
        self->entstate.scale = 1;
    RatFirstOrder(self);
}

void SP_monster_rat_giant(edict_s *self)
{
    if (!walkmonster_start(self))
        return;
    RatCommon(self, 40, 20);
    self->entstate.modelindex = static_cast<byte>(gi.modelindex(GIANT_MODEL));
    // A larger scale set on the map stays. At 2 or more the giant passes the scale tests for
    // harder bites, no flight from pain, and the coin toss in rat_ai_stand.
    if (self->entstate.scale < 2)
        self->entstate.scale = 2;
    self->monsterinfo.move_scale = self->entstate.scale;
    RatFirstOrder(self);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_rat, G_CALLBACK(ratchew), G_CALLBACK(ratchatter), G_CALLBACK(ratswallow), G_CALLBACK(ratscratch),
            G_CALLBACK(rathiss), G_CALLBACK(ratsqueal), G_CALLBACK(ratdeathsqueal), G_CALLBACK(rat_standorder),
            G_CALLBACK(rat_runorder), G_CALLBACK(rat_eatorder), G_CALLBACK(rat_watchorder), G_CALLBACK(rat_pause),
            G_CALLBACK(ratbite), G_CALLBACK(ratjump), G_CALLBACK(rat_use), G_CALLBACK(rat_touch),
            G_CALLBACK(SP_monster_rat), G_CALLBACK(SP_monster_rat_giant), G_CALLBACK(RatGib), G_CALLBACK(rat_ai_stand),
            G_CALLBACK(rat_ai_eat), G_CALLBACK(rat_ai_run));
