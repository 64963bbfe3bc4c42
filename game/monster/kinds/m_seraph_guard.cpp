// The seraph guard of the mines: a big walker with a hand weapon that swings
// it three ways, pokes up close and casts a slow bolt from afar, backs away
// once it can fight no more, loses head, arms and weapon to heavy blows and
// dies where it stands or hurled backwards. The golem form is a posed stone
// figure until it is used (golem_awaken).
#include "m_seraph_guard.h"
#include "game/monster/m_monster.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

namespace {

// Runs a melee monster through messages, moods and animation frames. Message handlers test
// distance, mood and lost parts and pick a move with SetAnim; the frames of that move step the
// body and call the strike, fire or landing functions. When a living move ends, seraph_guard_pause
// reads the mood and gives the next order, which closes the loop, while the death moves have no
// such end. Wounds hide model nodes and set aiflags, which later decisions read.
// SeraphGuardStaticsInit must run before either spawn form, because GuardBody reads `resources`.
// The golem form stays inert until golem_awaken.
enum Anim {
    ANIM_STAND,
    ANIM_RUN,
    ANIM_FJUMP,
    ANIM_RUNMELEE,
    ANIM_WALK,
    ANIM_PAIN,
    ANIM_MELEE,
    ANIM_MELEE2,
    ANIM_MELEE3,
    ANIM_DEATH1,
    ANIM_DEATH2_GO,
    ANIM_DEATH2_LOOP,
    ANIM_DEATH2_END,
    ANIM_BACKUP,
    ANIM_MISSILE,
    ANIM_DELAY,
    NUM_ANIMS
};

// Indexes GuardSoundNames, so both must keep one order. The pain, death and sight entries are
// drawn with irand between the first and last of their group and must stay next to each other.
enum Sound {
    SND_ATTACK,
    SND_ATTACK_MISS,
    SND_PAIN1,
    SND_PAIN2,
    SND_PAIN3,
    SND_PAIN4,
    SND_DEATH1,
    SND_DEATH2,
    SND_DEATH3,
    SND_DEATH4,
    SND_HIT_WALL,
    SND_SPELL,
    SND_SPELLHIT,
    SND_BAM,
    SND_SIGHT1,
    SND_SIGHT2,
    SND_SIGHT3,
    SND_SIGHT4,
    NUM_SOUNDS
};

constexpr const char *GUARD_MODEL = "models/monsters/guard/tris.fm";
constexpr const char *STAFF_HIT_SOUND = "weapons/staffhit_2.wav";

constexpr const char *GuardSoundNames[NUM_SOUNDS] = {
    "monsters/seraph/guard/attack.wav",   "monsters/seraph/guard/attack_miss.wav",
    "monsters/seraph/pain1.wav",          "monsters/seraph/pain2.wav",
    "monsters/seraph/pain3.wav",          "monsters/seraph/pain4.wav",
    "monsters/seraph/death1.wav",         "monsters/seraph/death2.wav",
    "monsters/seraph/wimpdeath1.wav",     "monsters/seraph/wimpdeath2.wav",
    "weapons/staffhitwall.wav",           "monsters/seraph/guard/spell.wav",
    "monsters/seraph/guard/spellhit.wav", "objects/bam1.wav",
    "monsters/seraph/guard/sight1.wav",   "monsters/seraph/guard/sight2.wav",
    "monsters/seraph/guard/sight3.wav",   "monsters/seraph/guard/sight4.wav",
};

// Node numbers of the model, used to show, hide, mark and throw its parts. The gaps 1 and 5 are
// not forgotten: they are hidden at spawn, along with 15.
enum Node {
    NODE_HEAD = 3,
    NODE_ARM_LOWER_LEFT = 4,
    NODE_ARM_RIGHT = 6,
    NODE_TORSO_FRONT = 7,
    NODE_ARM_LEFT = 8,  // thrown with the lower left arm
    NODE_ARM_UPPER_LEFT = 9,
    NODE_LEG_RIGHT = 10,
    NODE_ARM_UPPER_RIGHT = 11,
    NODE_LEG_LEFT = 12,
    NODE_TORSO_BACK = 13,
    NODE_WEAPON = 14,
};
constexpr int HiddenAtSpawn[] = {1, 5, 15};

constexpr unsigned SGF_GOLEM = 0x4;  // spawn flag: the posed stone figure
constexpr int      GOLEM_FRAME = 96;
constexpr int      DMGF_GUARD_BLOW = DMGF_MARKED;  // the weapon's blows
constexpr int      DMGF_SWING_KNOCK = DMGF_DOUBLE_DISMEMBER | DMGF_MELEE | DMGF_GUARD_BLOW | DMGF_HEAVY_KNOCKBACK;
constexpr int      DMGF_SWING = DMGF_DOUBLE_DISMEMBER | DMGF_MELEE | DMGF_GUARD_BLOW | DMGF_NO_KNOCKBACK;
constexpr int      DMGF_BOLT = DMGF_SPELL | DMGF_NO_KNOCKBACK;
constexpr int      MASK_BOLT = MASK_MELEE_LINE;
constexpr float    BOLT_SPEED = 500;
constexpr float    BOLT_QUIET_AFTER = 1;  // its one think, after which it only flies on
// Multiplied by 1 + skill it gives a third, two thirds, the whole and four thirds of a base damage
// at skills 0 to 3.
constexpr float    SKILL_THIRD = 0.33333334f;

// One set for all guards. Play stays silent while it is null, but GuardBody needs it filled.
classresource_s *resources;

void Play(edict_s *self, int slot, chan_t channel)
{
    if (resources && slot >= 0 && slot < NUM_SOUNDS)
        gi.sound(self, channel, resources->sounds[slot], 1, ATTN_NORM, 0);
}

bool InAnim(const edict_s *self, int anim) { return self->anim_id == anim; }

float Skill() { return skill ? skill->value : 1; }

// The guard's facing as a velocity, as the evasion forecasts take it.
void Facing(const edict_s *self, float scale, vec3_t out)
{
    AngleVectors(self->entstate.angles, out, nullptr, nullptr);
    VectorScale(out, scale, out);
}

// Forecasts the enemy at its present velocity against the guard moving along its facing at
// `facing` units a second; callers take true to mean that a blow is worth trying. It reads
// self->enemy, so they first rule out a missing target with M_StandWithoutTarget.
bool StaysInReach(const edict_s *self, float facing, float reach)
{
    vec3_t vel;
    Facing(self, facing, vel);
    return M_PredictTargetEvasion(self, self->enemy, vel, self->enemy->velocity, reach, 5);
}

// True when what the reach test returns is the enemy itself; another entity struck in its place
// makes it false.
bool MeleeHits(edict_s *self, float reach)
{
    trace_s tr;
    return M_CheckMeleeHit(self, reach, &tr) == self->enemy;
}

// ---------------------------------------------------------------------------
// Frame functions

void seraph_guard_pause(edict_s *self);
void seraph_guard_checkpoke(edict_s *self);
// The FM frames hand over three values, of which just the first, the base damage, is used.
void seraph_guard_strike(edict_s *self, float damage, float, float);
void seraph_guard_fire(edict_s *self);
void seraph_guard_dead(edict_s *self);
void seraph_guard_check_land(edict_s *self);
void seraph_guard_death_loop(edict_s *self);
void seraph_guard_back(edict_s *self, float dist);
void seraphGuardApplyJump(edict_s *self);

constexpr auto Pause = seraph_guard_pause;
constexpr auto Land = seraph_guard_check_land;

constexpr auto    seraph_guard_frames_stand = FrameRun<29>(F(97, ai_stand));
// Pause on each frame lets the guard reconsider at every step of the run, where the walk waits for
// the end of its move.
const animframe_s seraph_guard_frames_run[] = {
    F(139, ai_run, 24, Pause), F(140, ai_run, 20, Pause), F(141, ai_run, 20, Pause), F(142, ai_run, 20, Pause),
    F(143, ai_run, 24, Pause), F(144, ai_run, 20, Pause), F(145, ai_run, 20, Pause), F(146, ai_run, 20, Pause),
};
// The launch sits on the first frame alone, so the guard is thrown into the air once per move.
constexpr auto    seraph_guard_frames_fjump = Frames(F(139, nullptr, 0, seraphGuardApplyJump), FrameRun<7>(F(140)));
// The frames start at 134 and wrap round to 131, which puts the blow on the fourth of eight while
// the guard keeps charging through the rest.
const animframe_s seraph_guard_frames_runmelee[] = {
    F(134, ai_charge, 20), F(135, ai_charge, 24),
    F(136, ai_charge, 20), FM(137, seraph_guard_strike, 15, 0, 0, ai_charge, 20),
    F(138, ai_charge, 20), F(131, ai_charge, 24),
    F(132, ai_charge, 20), F(133, ai_charge, 20),
};
const animframe_s seraph_guard_frames_walk[] = {
    F(147, ai_walk, 6), F(148, ai_walk, 6), F(149, ai_walk, 6), F(150, ai_walk, 5),
    F(151, ai_walk, 4), F(152, ai_walk, 4), F(153, ai_walk, 5), F(154, ai_walk, 6),
    F(155, ai_walk, 6), F(156, ai_walk, 6), F(157, ai_walk, 6), F(158, ai_walk, 5),
    F(159, ai_walk, 4), F(160, ai_walk, 4), F(161, ai_walk, 5), F(162, ai_walk, 6),
};
constexpr auto    seraph_guard_frames_pain = FrameRun<5>(F(126));
// Two blows in one move, on the sixth and sixteenth entries. Between them seraph_guard_checkpoke
// may switch to another move, and then the second blow does not come. Repeated frame numbers hold
// a pose.
const animframe_s seraph_guard_frames_melee[] = {
    F(28, ai_charge), F(29, ai_charge),
    F(30, ai_charge), F(30, ai_charge),
    F(31, ai_charge), FM(32, seraph_guard_strike, 15, 0, 0, ai_charge),
    F(32, ai_charge), F(32, ai_charge),
    F(32, ai_charge), F(33, ai_charge, 0, seraph_guard_checkpoke),
    F(34, ai_charge), F(35, ai_charge),
    F(36, ai_charge), F(36, ai_charge),
    F(37, ai_charge), FM(38, seraph_guard_strike, 15, 0, 0, ai_charge),
    F(38, ai_charge), F(38, ai_charge),
    F(38, ai_charge), F(38, ai_charge),
    F(39, ai_charge), F(40, ai_charge),
};
// A single blow, with a base of 30 where the other swings have 15.
const animframe_s seraph_guard_frames_melee2[] = {
    F(41), F(42), F(42), F(43), FM(44, seraph_guard_strike, 30, 0, 0), F(44), F(44), F(44), F(44), F(44), F(45), F(46),
};
const animframe_s seraph_guard_frames_melee3[] = {
    F(47), F(48), F(48), F(49), F(50), F(51), F(52), FM(53, seraph_guard_strike, 15, 0, 0),
    F(53), F(53), F(53), F(53), F(53), F(54), F(55), F(56),
};
constexpr auto    seraph_guard_frames_death1 = Frames(FrameRun<23>(F(57)), F(80, nullptr, 0, seraph_guard_dead));
// Three landing checks, then the step into the loop below, whose single frame goes on checking
// until the body has come down.
const animframe_s seraph_guard_frames_death2_go[] = {
    F(81, nullptr, 0, Land),
    F(82, nullptr, 0, Land),
    F(83, nullptr, 0, Land),
    F(84, nullptr, 0, seraph_guard_death_loop),
};
const animframe_s seraph_guard_frames_death2_loop[] = {F(85, nullptr, 0, Land)};
constexpr auto    seraph_guard_frames_death2_end = Frames(FrameRun<9>(F(86, nullptr, 0, Land)),
                                                          F(95, nullptr, 0, seraph_guard_dead));
const animframe_s seraph_guard_frames_backup[] = {
    F(12, seraph_guard_back, 24), F(13, seraph_guard_back, 20), F(14, seraph_guard_back, 20),
    F(15, seraph_guard_back, 20), F(16, seraph_guard_back, 24), F(17, seraph_guard_back, 20),
    F(18, seraph_guard_back, 20), F(19, seraph_guard_back, 20), F(20, seraph_guard_back, 20),
    F(21, seraph_guard_back, 20), F(22, seraph_guard_back, 24), F(23, seraph_guard_back, 20),
    F(24, seraph_guard_back, 20), F(25, seraph_guard_back, 20), F(26, seraph_guard_back, 24),
    F(27, seraph_guard_back, 20),
};
// Whether this becomes a poke or a bolt is settled on the ninth frame, in seraph_guard_fire, not
// when the move is chosen.
const animframe_s seraph_guard_frames_missile[] = {
    F(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8), F(9, nullptr, 0, seraph_guard_fire), F(10), F(11),
};
// Starts from the same frame as the stand, but with Pause on each one, so the mood is followed at
// every frame instead of at the end of the move.
constexpr auto seraph_guard_frames_delay = FrameRun<29>(F(97, nullptr, 0, Pause));

const animmove_s seraph_guard_move_stand = Move(seraph_guard_frames_stand, seraph_guard_pause);
const animmove_s seraph_guard_move_run = Move(seraph_guard_frames_run, seraph_guard_pause);
const animmove_s seraph_guard_move_fjump = Move(seraph_guard_frames_fjump, seraph_guard_pause);
const animmove_s seraph_guard_move_runmelee = Move(seraph_guard_frames_runmelee, seraph_guard_pause);
const animmove_s seraph_guard_move_walk = Move(seraph_guard_frames_walk, seraph_guard_pause);
const animmove_s seraph_guard_move_pain = Move(seraph_guard_frames_pain, seraph_guard_pause);
const animmove_s seraph_guard_move_melee = Move(seraph_guard_frames_melee, seraph_guard_pause);
const animmove_s seraph_guard_move_melee2 = Move(seraph_guard_frames_melee2, seraph_guard_pause);
const animmove_s seraph_guard_move_melee3 = Move(seraph_guard_frames_melee3, seraph_guard_pause);
// The death moves have no end function: seraph_guard_pause there would let a mood put a dead guard
// into a living move.
const animmove_s seraph_guard_move_death1 = Move(seraph_guard_frames_death1, nullptr);
const animmove_s seraph_guard_move_death2_go = Move(seraph_guard_frames_death2_go, nullptr);
const animmove_s seraph_guard_move_death2_loop = Move(seraph_guard_frames_death2_loop, nullptr);
const animmove_s seraph_guard_move_death2_end = Move(seraph_guard_frames_death2_end, nullptr);
const animmove_s seraph_guard_move_backup = Move(seraph_guard_frames_backup, seraph_guard_pause);
const animmove_s seraph_guard_move_missile = Move(seraph_guard_frames_missile, seraph_guard_pause);
const animmove_s seraph_guard_move_delay = Move(seraph_guard_frames_delay, seraph_guard_pause);

// Listed in the order of Anim, whose values are what SetAnim is given and what anim_id is compared
// with.
const MoveName seraph_guard_moves[NUM_ANIMS] = {
    {"seraph_guard_move_stand", &seraph_guard_move_stand},
    {"seraph_guard_move_run", &seraph_guard_move_run},
    {"seraph_guard_move_fjump", &seraph_guard_move_fjump},
    {"seraph_guard_move_runmelee", &seraph_guard_move_runmelee},
    {"seraph_guard_move_walk", &seraph_guard_move_walk},
    {"seraph_guard_move_pain", &seraph_guard_move_pain},
    {"seraph_guard_move_melee", &seraph_guard_move_melee},
    {"seraph_guard_move_melee2", &seraph_guard_move_melee2},
    {"seraph_guard_move_melee3", &seraph_guard_move_melee3},
    {"seraph_guard_move_death1", &seraph_guard_move_death1},
    {"seraph_guard_move_death2_go", &seraph_guard_move_death2_go},
    {"seraph_guard_move_death2_loop", &seraph_guard_move_death2_loop},
    {"seraph_guard_move_death2_end", &seraph_guard_move_death2_end},
    {"seraph_guard_move_backup", &seraph_guard_move_backup},
    {"seraph_guard_move_missile", &seraph_guard_move_missile},
    {"seraph_guard_move_delay", &seraph_guard_move_delay},
};

const classfiles_s guard_files(GUARD_MODEL, seraph_guard_moves, GuardSoundNames);

// ---------------------------------------------------------------------------
// The mood follow-up and the decisions

// It stands only without an enemy, and walks at a run.
constexpr moodorders_s kMoodOrders{
    .attack = MoodAttack(),
    .navigate = MoodOrder(GMSG_RUN),
    .stand = MoodOrderAlone(GMSG_STAND),
    .pursue = MoodOrder(GMSG_RUN),
    .delay = MoodAnim(ANIM_DELAY),
    .wander = MoodAnim(ANIM_WALK),
    .jump = MoodAnim(ANIM_FJUMP),
    .flee = MoodOrder(GMSG_RUN),
    .walk = MoodOrder(GMSG_RUN),
};

void seraph_guard_pause(edict_s *self)
{
    // The mood is worked out first and acted on in the same call. The second argument is true just
    // for a fixed guard that is already in its delay move.
    M_ThinkMood(self, (self->spawnflags & MSF_FIXED) && InAnim(self, ANIM_DELAY));
    M_FollowMood(self, kMoodOrders);
}

void seraph_guard_stand(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_STAND); }

void seraph_guard_run(edict_s *self, qmessage_s *)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (M_StandWithoutTarget(self))
        return;
    // A guard that flees, still waits out its last blow or can no longer fight hand to hand simply
    // runs. The wait is set by seraph_guard_strike.
    if (mi.ai_mood == MOOD_FLEE || mi.attack_ready_time > level.time || (mi.aiflags & AIF_NOMELEE)) {
        SetAnim(self, ANIM_RUN);
        return;
    }
    // Three bands follow. Under 100 units it swings on the spot if the blow would land and
    // otherwise on the run; under 200 it swings on the run or just runs; from 200 on it runs.
    const float dist = M_DistanceToTarget(self, self->enemy);
    if (dist < 100) {
        if (StaysInReach(self, 1, mi.melee_range) && MeleeHits(self, mi.melee_range))
            SetAnim(self, ANIM_MELEE);
        else
            SetAnim(self, ANIM_RUNMELEE);
    } else if (dist < 200) {
        // A charging guard is taken to close 150 units a second, plus its step.
        if (StaysInReach(self, 151, 150) && MeleeHits(self, 150))
            SetAnim(self, ANIM_RUNMELEE);
        else
            SetAnim(self, ANIM_RUN);
    } else {
        SetAnim(self, ANIM_RUN);
    }
}

// Up close: the swing, the heavy swing, or now and then the poke.
int CloseAttack()
{
    // The heavy swing comes one time in five. Of the rest one in eleven is the poke, as irand
    // counts both ends, which leaves the plain swing about 73 times in a hundred.
    if (irand(0, 4) == 0)
        return ANIM_MELEE2;
    return irand(0, 10) ? ANIM_MELEE : ANIM_MISSILE;
}

void seraph_guard_melee(edict_s *self, qmessage_s *)
{
    monsterinfo_s &mi = self->monsterinfo;
    // A further melee order does not restart a plain or heavy swing that is under way.
    if (InAnim(self, ANIM_MELEE) || InAnim(self, ANIM_MELEE2))
        return;
    if (M_StandWithoutTarget(self))
        return;
    if (mi.ai_mood == MOOD_FLEE) {
        SetAnim(self, ANIM_BACKUP);
        return;
    }
    const float dist = M_DistanceToTarget(self, self->enemy);
    if (dist >= 120) {
        SetAnim(self, ANIM_RUN);
        return;
    }
    // The poke needs no weapon node, so this move still serves up close after the weapon is lost.
    if (!M_NodeShown(self, NODE_WEAPON)) {
        SetAnim(self, ANIM_MISSILE);
        return;
    }
    // An enemy about to leave the reach of a standing swing is chased with the running one.
    if (!StaysInReach(self, 1, mi.melee_range)) {
        SetAnim(self, ANIM_RUNMELEE);
        return;
    }
    // From 88 units up to 120 CloseAttack decides alone. Nearer than that, one time in four the
    // poke is taken outright; 88 is also how far forward the poke's line runs at scale 1.
    if (dist >= 88 || irand(0, 3))
        SetAnim(self, CloseAttack());
    else
        SetAnim(self, ANIM_MISSILE);
}

void seraph_guard_missile(edict_s *self, qmessage_s *)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (M_StandWithoutTarget(self))
        return;
    if (mi.ai_mood == MOOD_FLEE) {
        SetAnim(self, ANIM_BACKUP);
        return;
    }
    // Far enough away, it casts if the enemy is ahead and otherwise leaves the present move
    // running. Too near for a bolt, it falls back on a close attack.
    if (M_DistanceToTarget(self, self->enemy) >= mi.min_missile_range) {
        if (ahead(self, self->enemy))
            SetAnim(self, ANIM_MISSILE);
        return;
    }
    SetAnim(self, CloseAttack());
}

// Runs in the middle of the plain swing and may replace its second half. An enemy 120 units away
// or more leaves the swing as it is.
void seraph_guard_checkpoke(edict_s *self)
{
    if (M_StandWithoutTarget(self))
        return;
    if (M_DistanceToTarget(self, self->enemy) >= 120)
        return;
    if (StaysInReach(self, 2, 150)) {
        // Of 101 values, 40 lead to the sweep, 20 to the heavy swing and 41 change nothing, so
        // that the plain swing goes on to its second blow.
        const int r = irand(0, 100);
        if (r < 40)
            SetAnim(self, ANIM_MELEE3);
        else if (r <= 59)
            SetAnim(self, ANIM_MELEE2);
    } else {
        SetAnim(self, irand(0, 1) ? ANIM_RUNMELEE : ANIM_MELEE2);
    }
}

// ---------------------------------------------------------------------------
// Blows

// A live player in front of the guard that is not already down falls.
void KnockDown(edict_s *self, edict_s *hit)
{
    if (hit->client && hit->health > 0 && hit->client->playerinfo.lower_seq != ASEQ_KNOCK_DOWN && infront(self, hit))
        KnockDownPlayer(hit);
}

// A scale of zero counts as 1; taken as it is, it would shrink the line of a blow to a point and
// its damage to nothing.
float Scale(const edict_s *self) { return self->entstate.scale ? self->entstate.scale : 1; }

// A blow along a line in the guard's own frame, grown with its scale: what
// it hits (null a miss, which sounds), the unit vector along it, the way it
// struck and the trace.
edict_s *Swing(edict_s *self, const vec3_t from, const vec3_t to, vec3_t normal, vec3_t dir, trace_s &tr)
{
    vec3_t start, end;
    // At the golem's scale of 2.5 the far end of the heavy swing moves from 124 units ahead to
    // 310.
    VectorScale(from, Scale(self), start);
    VectorScale(to, Scale(self), end);
    VectorSubtract(end, start, normal);
    VectorNormalize(normal);
    const vec3_t mins = {-4, -4, -4}, maxs = {4, 4, 4};
    // Callers tell three results apart: null is a miss, the guard itself stands for a wall or the
    // like, and anything else is the victim.
    edict_s     *hit = M_CheckMeleeLineHit(self, start, end, mins, maxs, &tr, dir);
    if (!hit)
        Play(self, SND_ATTACK_MISS, CHAN_WEAPON);
    return hit;
}

void seraph_guard_strike(edict_s *self, float base, float, float)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (mi.aiflags & AIF_NOMELEE)
        return;
    // The wait starts with the blow, whether or not it lands. At skill 0 it lasts 6 to 7 seconds,
    // at skill 3 no more than one.
    mi.attack_ready_time = level.time + 2 * (3 - Skill()) + flrand(0, 1);

    // The line of a blow before scaling, and whether the victim is thrown back by it.
    struct swing_s {
        vec3_t start, end;
        bool   knock;
    };
    static constexpr swing_s heavy = {{16, -16, 24}, {124, -16, 16}, true};
    static constexpr swing_s sweep = {{32, -48, 34}, {64, 64, -8}, true};
    static constexpr swing_s plain = {{32, -16, 64}, {72, 16, -8}, false};
    // The move being played picks the line, so the blow on the run shares the plain one with the
    // standing swing.
    const swing_s           &swing = InAnim(self, ANIM_MELEE2) ? heavy : InAnim(self, ANIM_MELEE3) ? sweep : plain;

    const float scale = Scale(self);
    vec3_t      normal, dir;
    trace_s     tr;
    edict_s    *hit = Swing(self, swing.start, swing.end, normal, dir, tr);
    if (!hit)
        return;
    if (hit == self) {
        gi.CreateEffect(nullptr, FX_WALL_SPARKS, FXF_OPTION1, tr.endpos, "d", dir);
        Play(self, SND_HIT_WALL, CHAN_WEAPON);
        return;
    }
    if (InAnim(self, ANIM_MELEE3)) {
        gi.CreateEffect(nullptr, FX_STAFF_STRIKE, 0, tr.endpos, "db", tr.plane.normal, 2);
        gi.sound(self, CHAN_WEAPON, gi.soundindex(STAFF_HIT_SOUND), 1, ATTN_NORM, 0);
    } else {
        Play(self, SND_ATTACK, CHAN_WEAPON);
    }
    // At skill 1 and scale 1 a base of 15 comes to 10, spread between 8.5 and 11.5, and is then
    // cut to a whole number. The knockback is taken from the uncut value, here around 200.
    const float raw = flrand(0.85f, 1.15f) * SKILL_THIRD * (1 + Skill()) * base * scale;
    const int   damage = static_cast<int>(raw);
    if (swing.knock)
        T_Damage(hit, self, self, dir, tr.endpos, normal, damage, static_cast<int>(raw * 20), DMGF_SWING_KNOCK,
                 MOD_CREATURE);
    else
        T_Damage(hit, self, self, dir, tr.endpos, normal, damage, 0, DMGF_SWING, MOD_CREATURE);
    // Comes after the damage, because KnockDown leaves out a player whom the blow has just killed.
    if (InAnim(self, ANIM_MELEE3))
        KnockDown(self, hit);
}

// ---------------------------------------------------------------------------
// The poke and the bolt

void guard_beam_think(edict_s *self)
{
    // Runs once, a second after launch; from then on the bolt flies until guard_beam_blocked ends
    // it.
    self->think = nullptr;
    self->think_time = -1;
}

void guard_beam_blocked(edict_s *self, trace_s *trace)
{
    // A bolt already spent stops here, or a second block would deal its damage again.
    if (!self->in_use || self->think == G_FreeEdict)
        return;
    edict_s *other = trace ? trace->ent : nullptr;
    if (other && other->takedamage) {
        vec3_t dir;
        VectorNormalize2(self->velocity, dir);
        // If the guard is gone by the time the bolt lands, the bolt itself is named as the
        // attacker.
        edict_s *owner = self->owner && self->owner->in_use ? self->owner : self;
        T_Damage(other, self, owner, dir, self->entstate.origin, trace->plane.normal, self->dmg, 0, DMGF_BOLT,
                 MOD_CREATURE);
    }
    gi.sound(self, CHAN_WEAPON, gi.soundindex(GuardSoundNames[SND_SPELLHIT]), 1, ATTN_NORM, 0);
    gi.CreateEffect(self, FX_M_EFFECTS, FXF_AT_OWNER, self->entstate.origin, "bv", FX_M_MORK_MISSILE_EXPLODE,
                    vec3_origin);
    G_SetToFree(self);
}

// Gives the bolt its body, damage and callbacks at the guard's origin. It neither links it nor
// sets a think; guard_beam does both once place and direction are known.
void create_guard_proj(edict_s *self, edict_s *bolt)
{
    bolt->movetype = PHYSICSTYPE_FLY;
    bolt->solid = SOLID_BBOX;
    bolt->gravity_scale = 0;
    bolt->entstate.scale = 1;
    bolt->server_flags |= SVF_ALWAYS_SEND;
    bolt->entstate.effect_flags = EF_SPELL_BALL;
    bolt->clip_mask = MASK_BOLT;
    VectorSet(bolt->box_min, -4, -4, -4);
    VectorSet(bolt->box_max, 4, 4, 4);
    bolt->dmg = static_cast<int>(flrand(10, 15));
    bolt->reflections_left = 8;
    bolt->owner = self;
    bolt->enemy = self->enemy;
    bolt->isBlocked = bolt->bounced = bolt->struck_by = G_CB(guard_beam_blocked);
    VectorCopy(self->entstate.origin, bolt->entstate.origin);
    bolt->think_time = level.time + FRAMETIME;
}

void guard_beam(edict_s *self)
{
    edict_s *bolt = G_Spawn();
    create_guard_proj(self, bolt);
    bolt->classname = const_cast<char *>("M_Beam");
    vec3_t forward, right;
    AngleVectors(self->entstate.angles, forward, right, nullptr);
    VectorMA(bolt->entstate.origin, 24, forward, bolt->entstate.origin);
    VectorMA(bolt->entstate.origin, 16, right, bolt->entstate.origin);
    bolt->entstate.origin[2] += 10;
    vec3_t dir;
    // An enemy to the side or behind is not aimed at; the bolt then leaves straight along the
    // guard's facing.
    if (self->enemy && ahead(self, self->enemy)) {
        VectorSubtract(self->enemy->entstate.origin, self->entstate.origin, dir);
        VectorNormalize(dir);
    } else {
        VectorCopy(forward, dir);
    }
    VectorScale(dir, BOLT_SPEED, bolt->velocity);
    vectoangles(bolt->velocity, bolt->entstate.angles);
    bolt->think = G_CB(guard_beam_think);
    bolt->think_time = level.time + BOLT_QUIET_AFTER;
    Play(self, SND_SPELL, CHAN_WEAPON);
    gi.CreateEffect(bolt, FX_M_EFFECTS, FXF_AT_OWNER, nullptr, "bv", FX_M_BEAM, bolt->entstate.angles);
    gi.linkentity(bolt);
}

void seraph_guard_fire(edict_s *self)
{
    edict_s *enemy = self->enemy;
    if (!enemy)
        return;
    // Distance is measured at this frame, so an enemy who has come close since the move began gets
    // the poke in place of the bolt.
    if (M_DistanceToTarget(self, enemy) >= self->monsterinfo.min_missile_range) {
        guard_beam(self);
        return;
    }
    const vec3_t poke_start = {12, -18, 24}, poke_end = {88, -4, -16};
    vec3_t       normal, dir;
    trace_s      tr;
    edict_s     *hit = Swing(self, poke_start, poke_end, normal, dir, tr);
    if (!hit)
        return;
    if (hit == self) {
        Play(self, SND_BAM, CHAN_WEAPON);
        return;
    }
    // At skill 1 a guard of scale 1 does 10 and a golem of 2.5 does 25, with knockback of 200 and
    // 500. Unlike the swings, the poke has no random spread.
    const int damage = static_cast<int>((Skill() + 1) * Scale(self) * 15 * SKILL_THIRD);
    T_Damage(hit, self, self, dir, tr.endpos, normal, damage, damage * 20, DMGF_HEAVY_KNOCKBACK, MOD_CREATURE);
    Play(self, SND_HIT_WALL, CHAN_WEAPON);
    KnockDown(self, hit);
}

// ---------------------------------------------------------------------------
// Pain, death and the weapon

void seraph_guard_pain(edict_s *self, qmessage_s *msg)
{
    // Unforced pain grows likelier as health falls. With a health_max of 300 the draw runs from 0
    // to 350: at full health 50 of the 351 values get through, at 100 health 250 do, and the
    // second draw drops a third of those.
    if (!M_ReadPain(msg).forced && (irand(0, self->health_max + 50) <= self->health || irand(0, 2) == 0))
        return;
    Play(self, irand(SND_PAIN1, SND_PAIN4), CHAN_WEAPON);
    SetAnim(self, ANIM_PAIN);
}

void seraph_guard_dropweapon(edict_s *self)
{
    // Lets death, a lost head and a lost arm all call this, while the weapon falls once.
    if (!M_NodeShown(self, NODE_WEAPON))
        return;
    vec3_t f, r, offset;
    AngleVectors(self->entstate.angles, f, r, nullptr);
    VectorScale(f, 8, offset);
    VectorMA(offset, 5, r, offset);
    offset[2] += 12;
    ThrowWeapon(self, offset, M_NodeBit(NODE_WEAPON), 0, 0);
    // The hidden node is the record that the weapon is gone; seraph_guard_melee and
    // seraph_guard_dismember go by it.
    M_HideNode(self, NODE_WEAPON);
}

void seraph_guard_death(edict_s *self, qmessage_s *msg)
{
    edict_s *inflictor = M_ReadDeath(msg).inflictor;
    // At exactly -80 the body is hurled as at -79 rather than burst at once.
    M_StartDeathKeepingBody(self);
    if (self->health < -80)
        return;
    // From -80 up to -11 the body is hurled with the inflictor's velocity, or a zero vector if
    // there is none, and the weapon falls. From -10 up it dies where it stands and the weapon
    // stays on.
    if (self->health < -10) {
        seraph_guard_dropweapon(self);
        SetAnim(self, ANIM_DEATH2_GO);
        vec3_t d = {0, 0, 0};
        if (inflictor)
            VectorCopy(inflictor->velocity, d);
        M_HurlBack(self, d, 24, 300, 150, 200);
    } else {
        SetAnim(self, ANIM_DEATH1);
    }
    Play(self, irand(SND_DEATH1, SND_DEATH4), CHAN_BODY);
}

void seraph_guard_check_land(edict_s *self)
{
    trace_s tr;
    M_HurledLanding(self, ANIM_DEATH2_GO, ANIM_DEATH2_END, 1.25f, &tr);
}

void seraph_guard_death_loop(edict_s *self) { SetAnim(self, ANIM_DEATH2_LOOP); }
void seraph_guard_dead(edict_s *self) { M_EndDeath(self); }

// A body left lying bursts once further blows take it below -80, the same limit as at the moment
// of death.
void seraph_guard_death_pain(edict_s *self, qmessage_s *)
{
    if (self->health < -80)
        BecomeDebris(self);
}

void seraph_guard_back(edict_s *self, float dist) { M_BackAway(self, dist, ANIM_RUN); }

void seraphGuardApplyJump(edict_s *self) { M_LaunchJump(self, 0.75f); }

void ser_grd_SightSound(edict_s *self, qmessage_s *) { Play(self, irand(SND_SIGHT1, SND_SIGHT4), CHAN_VOICE); }

// Stores the mood the message carries and pauses at once, so it is acted on without waiting for
// the present move to end.
void seraph_guard_check_mood(edict_s *self, qmessage_s *msg)
{
    ParseMsgParms(msg, "i", &self->monsterinfo.ai_mood);
    seraph_guard_pause(self);
}

// ---------------------------------------------------------------------------
// Wounds

// Flies off from beside the body, a third of the way up.
void ThrowArm(edict_s *self, int node, int with, float right, int damage)
{
    // Both nodes add to one mask, so they fly off as a single piece. If the main node cannot be
    // thrown, nothing else happens and the weapon stays.
    int mask = 0;
    if (!M_ThrowNode(self, node, mask))
        return;
    if (with)
        M_ThrowNode(self, with, mask);
    vec3_t offset;
    M_LimbSpot(self, right, offset);
    // The weapon falls with either arm, not just with the right one.
    seraph_guard_dropweapon(self);
    ThrowBodyPart(self, offset, mask, damage, 0);
}

// The chance is x out of the present health: 30 against 120 succeeds one time in four, and 30
// against 20 every time.
bool Roll(const edict_s *self, float x) { return flrand(0, static_cast<float>(self->health)) < x; }

void seraph_guard_dismember(edict_s *self, int damage, int location)
{
    // The cutting bit is read and then stripped, because with it the location would match none of
    // the cases below.
    const bool melee = location & HL_SEVERING;
    location &= ~HL_SEVERING;
    if (location < hl_Head || location > HL_LAST)
        return;
    // A blow at the chest in the middle of a swing lands on an arm.
    if (melee && location == hl_TorsoFront &&
        (InAnim(self, ANIM_RUNMELEE) || InAnim(self, ANIM_MELEE) || InAnim(self, ANIM_MELEE2) ||
         InAnim(self, ANIM_MELEE3)))
        location = irand(0, 2) ? hl_ArmLowerRight : hl_ArmLowerLeft;

    // A part already marked counts half as much again, so 30 becomes 45. It is asked before the
    // same blow marks the part, or a first wound would raise itself.
    auto raised = [&](int node) { return M_NodeDamaged(self, node) ? static_cast<int>(damage * 1.5f) : damage; };
    switch (location) {
    case hl_Head: {
        if (!M_NodeShown(self, NODE_HEAD))
            break;
        const int d = raised(NODE_HEAD);
        // For the head three tenths of the damage count: a cutting blow of 40 against 60 health
        // takes it off one time in five.
        if (melee && Roll(self, d * 0.3f)) {
            seraph_guard_dropweapon(self);
            int mask = 0;
            M_ThrowNode(self, NODE_HEAD, mask);
            M_SeverHead(self, mask, 18, d);
            return;
        }
        M_MarkNodeDamaged(self, NODE_HEAD);
        break;
    }
    case hl_TorsoFront:
    case hl_TorsoBack: {
        const int node = location == hl_TorsoFront ? NODE_TORSO_FRONT : NODE_TORSO_BACK;
        if (Roll(self, static_cast<float>(raised(node))))
            M_MarkNodeDamaged(self, node);
        break;
    }
    case hl_ArmUpperLeft:
        // Two separate rolls: one marks the upper arm, the other, at three quarters of the damage,
        // takes off the lower arm, and one blow may do both.
        if (Roll(self, static_cast<float>(damage)))
            M_MarkNodeDamaged(self, NODE_ARM_UPPER_LEFT);
        if (melee && Roll(self, damage * 0.75f))
            ThrowArm(self, NODE_ARM_LOWER_LEFT, NODE_ARM_LEFT, -10, damage);
        break;
    case hl_ArmLowerLeft: {
        if (!M_NodeShown(self, NODE_ARM_LOWER_LEFT))
            break;
        const int d = raised(NODE_ARM_LOWER_LEFT);
        // Struck directly, the lower arm comes off at the full odds. A blow that fails the roll or
        // does not cut leaves it marked, which raises the next one.
        if (melee && Roll(self, static_cast<float>(d)))
            ThrowArm(self, NODE_ARM_LOWER_LEFT, NODE_ARM_LEFT, -10, d);
        else
            M_MarkNodeDamaged(self, NODE_ARM_LOWER_LEFT);
        break;
    }
    case hl_ArmUpperRight:
        if (Roll(self, static_cast<float>(damage)))
            M_MarkNodeDamaged(self, NODE_ARM_UPPER_RIGHT);
        if (melee && Roll(self, damage * 0.75f))
            ThrowArm(self, NODE_ARM_RIGHT, 0, 10, damage);
        break;
    case hl_ArmLowerRight:
        if (!M_NodeShown(self, NODE_ARM_RIGHT))
            break;
        if (melee && Roll(self, static_cast<float>(damage)))
            ThrowArm(self, NODE_ARM_RIGHT, 0, 10, damage);
        else
            M_MarkNodeDamaged(self, NODE_ARM_RIGHT);
        break;
    case hl_LegUpperLeft:
    case hl_LegLowerLeft:
        // Legs are wounded through the shared helper, with no roll for cutting them off here.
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
    // Losing the right arm drops the weapon as well, so both flags are set at once. Losing the
    // left takes the weapon but sets neither, and the poke and the bolt remain.
    if (!M_NodeShown(self, NODE_ARM_RIGHT)) {
        mi.aiflags |= AIF_NOMISSILE;
        if (!M_NodeShown(self, NODE_WEAPON))
            mi.aiflags |= AIF_NOMELEE;
    }
    // With neither attack left it turns coward and backs away. The health test keeps a dead guard
    // in its death move.
    if ((mi.aiflags & AIF_NOMISSILE) && (mi.aiflags & AIF_NOMELEE)) {
        mi.aiflags |= AIF_COWARD;
        if (self->health > 0)
            SetAnim(self, ANIM_BACKUP);
    }
}

// ---------------------------------------------------------------------------
// The golem

// What a standing guard and a woken golem share once they can fight.
void StartFighting(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    // The handler goes in before M_Order below gives the first order, which it has to answer.
    self->msgHandler = G_CB(DefaultMsgHandler);
    mi.dismember = G_CB(seraph_guard_dismember);
    MG_InitMoods(self);
    M_Order(self, GMSG_STAND);
    // Scaled in place, so this must run once per guard and after GuardBody has settled the scale.
    // A golem of 2.5 reaches two and a half times as far.
    mi.melee_range *= self->entstate.scale;
}

void golem_awaken(edict_s *self, edict_s *, edict_s *activator)
{
    // The creature start fits the box to the scale again: from the class's.
    self->entstate.origin[2] += self->box_min[2] - STDMinsForClass[CID_SERAPH_GUARD][2];
    // The line above reads the grown box, so the class's own may come back only after it. Were the
    // two bottoms -60 and -24, the origin would have gone down by 36.
    M_ClassBox(self);
    if (!monster_start(self))
        return;
    monsterinfo_s &mi = self->monsterinfo;
    self->think = G_CB(walkmonster_start_go);
    self->think_time = level.time + FRAMETIME;
    mi.ai_mood_flags |= MOODF_PREDICT;
    StartFighting(self);
    // Whoever used the figure becomes its first enemy, if alive and either a player or something
    // that can be hurt. Otherwise the golem wakes without a target.
    if (activator && activator != self && activator->health > 0 && (activator->client || activator->takedamage)) {
        self->enemy = activator;
        FoundTarget(self, true);
    }
}

// Keys and looks both forms share.
// A scale the map did not give is the one every entity starts with.
void GuardBody(edict_s *self, int health, float scale)
{
    M_StartHealth(self, health);
    // A scale of 1 cannot be told from none, so a golem to which the map gives 1 still grows to
    // 2.5.
    if (!self->entstate.scale || self->entstate.scale == 1)
        self->entstate.scale = scale;
    self->monsterinfo.move_scale = self->entstate.scale;
    self->movetype = PHYSICSTYPE_STEP;
    self->solid = SOLID_BBOX;
    M_ClassBox(self);
    self->entstate.modelindex = static_cast<byte>(resources->modelindex);
    self->entstate.skinnum = 0;
    for (int node : HiddenAtSpawn)
        M_HideNode(self, node);
    self->monsterinfo.rival_classname = const_cast<char *>("monster_rat");
}

}  // namespace

// The messages it answers.
const msgreceiver_s guard_receivers[] = {
    {GMSG_STAND, seraph_guard_stand},         {GMSG_RUN, seraph_guard_run},
    {GMSG_MELEE, seraph_guard_melee},         {GMSG_MISSILE, seraph_guard_missile},
    {GMSG_PAIN, seraph_guard_pain},           {GMSG_DEATH, seraph_guard_death},
    {GMSG_SIGHT, ser_grd_SightSound},         {GMSG_CHECK_MOOD, seraph_guard_check_mood},
    {GMSG_DISMEMBER, MG_parse_dismember_msg}, {GMSG_DEATH_PAIN, seraph_guard_death_pain},
};

void SeraphGuardStaticsInit() { resources = M_ClassStatics(CID_SERAPH_GUARD, guard_receivers, guard_files); }

void SP_monster_seraph_guard(edict_s *self)
{
    self->class_id = CID_SERAPH_GUARD;
    if (self->spawnflags & SGF_GOLEM) {
        // A figure with a box and a pose; nothing thinks or answers until used.
        GuardBody(self, 600, 2.5f);
        self->yaw_speed = 12;
        self->mass = 10000;
        self->materialtype = MAT_NONE;
        self->clip_mask = MASK_MONSTERSOLID;
        self->entstate.frame = GOLEM_FRAME;
        // The figure's one way into play: golem_awaken does the monster_start and sets the think
        // and message handler that this branch leaves out.
        self->use = G_CB(golem_awaken);
        // Its box grows with the figure, which would stand sunk in the floor.
        MG_BBoxAndOriginAdjustForScale(self);
        return;
    }
    // A refused start ends the spawn here, before GuardBody touches health, box or model.
    if (!monster_start(self))
        return;
    GuardBody(self, 300, 1);
    self->yaw_speed = 24;
    self->mass = 1000;
    self->materialtype = MAT_FLESH;
    self->think = G_CB(walkmonster_start_go);
    // Two guards in three get this flag, while golem_awaken sets it without a draw.
    if (irand(0, 2))
        self->monsterinfo.ai_mood_flags |= MOODF_PREDICT;
    StartFighting(self);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_seraph_guard, G_CALLBACK(seraph_guard_pause), G_CALLBACK(seraph_guard_checkpoke),
            G_CALLBACK(seraph_guard_strike), G_CALLBACK(seraph_guard_fire), G_CALLBACK(seraph_guard_dead),
            G_CALLBACK(seraph_guard_check_land), G_CALLBACK(seraph_guard_death_loop), G_CALLBACK(seraph_guard_back),
            G_CALLBACK(seraphGuardApplyJump), G_CALLBACK(seraph_guard_stand), G_CALLBACK(seraph_guard_run),
            G_CALLBACK(seraph_guard_melee), G_CALLBACK(seraph_guard_missile), G_CALLBACK(seraph_guard_pain),
            G_CALLBACK(seraph_guard_death), G_CALLBACK(seraph_guard_death_pain), G_CALLBACK(ser_grd_SightSound),
            G_CALLBACK(seraph_guard_check_mood), G_CALLBACK(guard_beam_think), G_CALLBACK(guard_beam_blocked),
            G_CALLBACK(seraph_guard_dismember), G_CALLBACK(golem_awaken), G_CALLBACK(SP_monster_seraph_guard));
