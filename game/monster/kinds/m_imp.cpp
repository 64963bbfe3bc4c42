// The imp: a small winged fire demon. It perches until it notices its enemy,
// then flies about it under its own flight model: it keeps a middle
// distance, banks into turns, hovers and throws fireballs, dodges what its
// enemy throws at it, and dives at an enemy well below it, striking on
// impact and climbing away. Its frames steer it; it uses no buoys or moods.
#include "m_imp.h"
#include "game/framework/g_combat.h"
#include "game/monster/m_monster.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Values index imp_moves, whose rows must stand in this same order; SetAnim takes them, and
// anim_id is compared against them.
enum ImpAnim {
    ANIM_DIE1,
    ANIM_FLY1,
    ANIM_FLYBACK,
    ANIM_HOVER1,
    ANIM_FIREBALL,
    ANIM_DIVE_GO,
    ANIM_DIVE_LOOP,
    ANIM_DIVE_END,
    ANIM_DIVE_OUT,
    ANIM_PAIN1,
    ANIM_TUMBLE,
    ANIM_PERCH,
    ANIM_TAKEOFF,
    ANIM_DUP,
    ANIM_DDOWN,
    NUM_ANIMS
};

// Indexes both ImpSoundNames and the sounds loaded into imp_resources, so a new sound needs its
// name at the same position in that table.
enum ImpSound {
    SND_GIB,
    SND_FLAP,
    SND_UP,
    SND_SWOOP,
    SND_DIE,
    SND_SWOOPHIT,
    SND_FIREBALL,
    SND_FIZZLE,
    SND_FIREBALL_HIT,
    NUM_SOUNDS
};

constexpr const char *IMP_MODEL = "models/monsters/imp/tris.fm";
constexpr const char *ImpSoundNames[NUM_SOUNDS] = {
    "misc/fleshbreak.wav",       "monsters/imp/fly.wav",  "monsters/imp/up.wav",
    "monsters/imp/swoop.wav",    "monsters/imp/die.wav",  "monsters/imp/swoophit.wav",
    "monsters/imp/fireball.wav", "monsters/imp/fout.wav", "monsters/imp/fbfire.wav",
};

constexpr unsigned SF_PERCHING = 0x4;
constexpr unsigned SF_NO_PUSH = 0x80;  // the flight frames add nothing and it never dodges
// Water is part of the mask so that the ball meets the surface as an obstacle; fireball_blocked
// then sees the liquid in the trace and puts the ball out.
constexpr int   MASK_FIREBALL = CONTENTS_SOLID | CONTENTS_WINDOW | CONTENTS_WATER | CONTENTS_ENTITY | CONTENTS_DEADBOX;
constexpr int   AXIS_ORDER[3] = {0, 1, 2};  // forward, right, up
constexpr float FIREBALL_SPEED = 666;
constexpr int   DMGF_FIREBALL = DMGF_NO_KNOCKBACK | DMGF_SPELL;
constexpr int   CONTENTS_LIQUID_FIZZLE = CONTENTS_SLIME | CONTENTS_WATER;
constexpr float BANK_LIMIT = 65;
constexpr float DEAD_HEIGHT = 16;
constexpr int   DEBRIS_HEALTH = -39;  // below it the body bursts

// Filled by ImpStaticsInit. It must be set before an imp spawns or makes a sound, since both read
// through it without a test.
classresource_s *imp_resources;

void ImpSound(edict_s *self, int which, chan_t channel)
{
    gi.sound(self, channel, imp_resources->sounds[which], 1, ATTN_NORM, 0);
}

float YawTo(const edict_s *self, const vec3_t spot)
{
    vec3_t d;
    VectorSubtract(spot, self->entstate.origin, d);
    return vectoyaw(d);
}

// Needs an enemy: it is read without a test, so both callers return early when there is none.
// ideal_yaw holds the wanted heading, and M_ChangeYaw turns toward it at the rate set by
// yaw_speed.
void TurnToEnemy(edict_s *self)
{
    self->ideal_yaw = YawTo(self, self->enemy->entstate.origin);
    M_ChangeYaw(self);
}

// Sweeps the imp's own box, not a thin line, so a gap too narrow for its body counts as shut.
// Passing self keeps the imp from blocking its own trace.
trace_s BoxTrace(edict_s *self, const vec3_t from, const vec3_t to)
{
    trace_s tr;
    gi.trace(from, self->box_min, self->box_max, to, self, MASK_FLIER_PATH, &tr);
    return tr;
}

// The sign of the distance picks the side: the callers pass 64 to ask about the way ahead and -64
// about the way behind.
bool imp_check_move(edict_s *self, float dist) { return MG_FlierWayOpen(self, dist, OPEN_BY_FRACTION); }

// The unnamed up vector is there so that this and UpOrSideStep share one signature, and either can
// be handed to MG_DodgeShots as the way to pick a dodge.
void SideStep(edict_s *self, const vec3_t right, const vec3_t, vec3_t dodge)
{
    MG_SideStep(self, right, OPEN_BY_FRACTION, dodge);
}

// Up or down half the time, else a side step; from a roof or floor within
// 100 it steps aside, untested.
void UpOrSideStep(edict_s *self, const vec3_t right, const vec3_t up, vec3_t dodge)
{
    if (!irand(0, 1)) {
        SideStep(self, right, up, dodge);
        return;
    }
    // The dodge is a direction of length one; the callers give it its strength. That is also why
    // it can be scaled by 100 here to probe for a roof or floor.
    VectorScale(up, irand(0, 1) ? 1 : -1, dodge);
    vec3_t end;
    VectorMA(self->entstate.origin, 100, dodge, end);
    if (BoxTrace(self, self->entstate.origin, end).fraction < 1)
        VectorScale(right, irand(0, 1) ? 1 : -1, dodge);
}

// ---------------------------------------------------------------------------
// Sounds of frames

void imp_flap_noise(edict_s *self) { ImpSound(self, SND_FLAP, CHAN_ITEM); }
void imp_dive_noise(edict_s *self) { ImpSound(self, SND_SWOOP, CHAN_VOICE); }
void imp_death_noise(edict_s *self) { ImpSound(self, SND_DIE, CHAN_VOICE); }

// ---------------------------------------------------------------------------
// Flight

void imp_ai_glide(edict_s *self) { MG_BankToEnemy(self, BANK_LIMIT, BANK_CLAMP_BOTH_SIDES); }

// The ai step of the flight frames. Old speed is damped first, then the imp turns, and the frame's
// push comes last. Without the damping the pushes would pile up frame after frame: unpushed, a
// speed of 400 falls to 320 and then 256.
void imp_ai_fly(edict_s *self, float forward_push, float right_push, float up_push)
{
    if (!self->enemy)
        return;
    VectorScale(self->velocity, 0.8f, self->velocity);
    TurnToEnemy(self);
    // The probe is a tenth of the forward push: 64 looks 6.4 units ahead, -32 looks 3.2 behind. A
    // shut way drops the current move for the hover, whichever flight move was playing, so a climb
    // or take-off can end early. The sideways and upward pushes are not part of this probe.
    if (!imp_check_move(self, forward_push * 0.1f)) {
        SetAnim(self, ANIM_HOVER1);
        return;
    }
    if (self->spawnflags & SF_NO_PUSH)
        return;
    MG_FlyPush(self, forward_push, right_push, up_push);
}

// The ai step of the hover and fireball frames. It adds no push of its own, so the imp drifts to a
// stop while it keeps banking toward its enemy. The unnamed parameter is the frame's distance,
// which has no use here.
void imp_ai_hover(edict_s *self, float)
{
    if (!self->enemy && !FindTarget(self))
        return;
    // Tested again after the search, so that the code below runs with an enemy whatever FindTarget
    // did.
    if (!self->enemy)
        return;
    VectorScale(self->velocity, 0.8f, self->velocity);
    // Takes three quarters of the roll off each frame, so a bank of 40 degrees becomes 10 and then
    // 2.5 before imp_ai_glide applies its own banking.
    self->entstate.angles[ROLL] *= 0.25f;
    imp_ai_glide(self);
}

// Shots are looked for on each call, but the dodge is acted on only once misc_timer has run out.
// After a dodge the timer is set 2 to 4 seconds ahead, so a stream of shots cannot keep the imp
// jerking about.
void imp_check_dodge(edict_s *self)
{
    if (!self->enemy || (self->spawnflags & SF_NO_PUSH))
        return;
    vec3_t         dodge = {0, 0, 0};
    const bool     picked = MG_DodgeShots(self, -0.85f, true, UpOrSideStep, dodge);
    monsterinfo_s &mi = self->monsterinfo;
    if (picked && level.time >= mi.misc_timer) {
        // A throw in progress keeps its animation, since changing it would lose the later frame
        // that releases the ball. The imp still gets the shove below.
        if (self->anim_id != ANIM_FIREBALL) {
            // The vertical part of the direction picks the animation: a dodge of (0, 0, 1) plays
            // ANIM_DUP, (0, 0, -1) plays ANIM_DDOWN, and a level side step leaves the current move
            // running.
            if (dodge[2] > 0.1f)
                SetAnim(self, ANIM_DUP);
            else if (dodge[2] < -0.1f)
                SetAnim(self, ANIM_DDOWN);
        }
        // The shove is added to the present velocity, not put in its place. Later flight or hover
        // frames wear it down by their damping.
        VectorMA(self->velocity, static_cast<float>(irand(300, 500)), dodge, self->velocity);
        mi.misc_timer = level.time + static_cast<float>(irand(2, 4));
    }
    imp_ai_glide(self);
}

// One flight frame in four, on average, looks for shots; the others just bank. imp_check_dodge
// does its own banking at the end, so it is not called twice here.
void move_imp_fly(edict_s *self)
{
    if (irand(0, 3) == 0)
        imp_check_dodge(self);
    else
        imp_ai_glide(self);
}

// Backs away when there are 64 units of room behind. A cornered imp flies forward instead of
// pressing against the wall.
void NearOrBack(edict_s *self) { SetAnim(self, imp_check_move(self, -64) ? ANIM_FLYBACK : ANIM_FLY1); }

// Chooses what to do next. It runs when the hover or fireball move ends and on each frame of the
// pain move. The tests are in order of priority, and the first that applies ends the turn:
// distance, a clear line, dodging, then the choice between backing off, throwing, diving and
// drifting. Branches that set no animation leave the current move to go on.
void move_imp_hover(edict_s *self)
{
    if (!self->enemy && !FindTarget(self))
        return;
    if (!self->enemy)
        return;
    TurnToEnemy(self);
    const vec3_t &goal = self->enemy->entstate.origin;
    const float   h = vhlen(goal, self->entstate.origin);
    // Splits the distance into three bands: 600 closes in, 100 backs off, and 300 goes on to the
    // attack choices below. Exactly 128 counts with the far band. If the way forward is shut, the
    // imp backs off to find another approach.
    if (h >= 512 || h == 128) {
        SetAnim(self, imp_check_move(self, 64) ? ANIM_FLY1 : ANIM_FLYBACK);
        return;
    }
    if (h < 128) {
        NearOrBack(self);
        return;
    }
    // A true result means the turn has been spent on getting a clear line, so no attack is
    // considered until a later call.
    if (MG_FlyToClearLine(self, goal, AXIS_ORDER))
        return;

    // Unlike imp_check_dodge, this takes side steps only, ignores misc_timer and leaves the
    // animation alone.
    vec3_t dodge = {0, 0, 0};
    if (MG_DodgeShots(self, -0.6f, false, SideStep, dodge)) {
        VectorMA(self->velocity, static_cast<float>(irand(300, 500)), dodge, self->velocity);
        return;
    }
    const monsterinfo_s &mi = self->monsterinfo;
    const float          dist = M_DistanceToTarget(self, self->enemy);
    // The magnitude is compared, so a range stored as a negative number still works as a distance.
    if (dist < std::fabs(mi.melee_range)) {
        SetAnim(self, ANIM_FLYBACK);
    } else if (dist < mi.missile_range && dist > mi.min_missile_range &&
               flrand(0, 100) > static_cast<float>(mi.bypass_missile_chance)) {
        SetAnim(self, ANIM_FIREBALL);
    } else if (MG_FlierCanSwoop(self, goal, OPEN_BY_FRACTION)) {
        self->monsterinfo.jump_time = 2;  // the dive's speed factor
        SetAnim(self, ANIM_DIVE_GO);
    } else if (std::fabs(goal[2] - self->entstate.origin[2]) < 128) {
        // No throw and no dive, but nearly level with the enemy: shift position. With a height gap
        // of 128 or more the imp drifts at random and gets a forward shove of 200 to 300 instead.
        NearOrBack(self);
    } else {
        vec3_t forward;
        AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
        MG_RandomDrift(self);
        VectorMA(self->velocity, static_cast<float>(irand(200, 300)), forward, self->velocity);
    }
}

// ---------------------------------------------------------------------------
// The fireball

void fireball_blocked(edict_s *self, trace_s *trace);

// Builds what a thrown and a reflected ball have in common; for a reflection the argument is the
// old ball, not an imp. The caller still has to set the owner, the position and the aim, and then
// link the ball into the world.
edict_s *create_imp_proj(edict_s *imp)
{
    edict_s *ball = G_Spawn();
    ball->gravity_scale = 0;
    ball->entstate.scale = 1;
    ball->movetype = PHYSICSTYPE_FLY;
    ball->solid = SOLID_BBOX;
    ball->classname = const_cast<char *>("imp fireball");
    ball->clip_mask = MASK_FIREBALL;
    ball->entstate.effect_flags |= EF_FIREBALL;
    ball->server_flags |= SVF_ALWAYS_SEND;
    VectorSet(ball->box_min, -1, -1, -1);
    VectorSet(ball->box_max, 1, 1, 1);
    ball->enemy = imp->enemy;
    // Each reflection hands on one less, so a fresh ball can be turned back eight times. At zero,
    // a reflecting target is struck like another.
    ball->reflections_left = 8;
    // One handler serves all three kinds of contact, so a ball may reach it more than once;
    // fireball_blocked guards against that at its top.
    ball->struck_by = ball->bounced = ball->isBlocked = G_CB(fireball_blocked);
    VectorCopy(imp->entstate.origin, ball->entstate.origin);
    return ball;
}

// Keeps the three views of the flight in step: the velocity, its unit direction and the angles the
// ball is drawn at. Changing the velocity alone would leave the other two stale.
void Aim(edict_s *ball, const vec3_t velocity)
{
    VectorCopy(velocity, ball->velocity);
    VectorNormalize2(velocity, ball->move_dir);
    vectoangles(ball->move_dir, ball->entstate.angles);
}

// Replaces the ball with a new one instead of turning it round. The reflector becomes the owner,
// so fireball_blocked lets the ball pass out of it, and the former owner becomes the enemy. The
// old ball is freed after its fields have been copied.
void ImpFireballReflect(edict_s *self, edict_s *reflector)
{
    edict_s *ball = create_imp_proj(self);
    ball->entstate.modelindex = self->entstate.modelindex;
    VectorCopy(self->entstate.origin, ball->entstate.origin);
    ball->owner = reflector;
    ball->enemy = self->owner;
    ball->think = self->think;
    ball->think_time = self->think_time;
    VectorScale(self->angle_velocity, -0.5f, ball->angle_velocity);
    vec3_t dir;
    Create_rand_relect_vect(self->velocity, dir);
    // On a fireball ideal_yaw holds the speed, not a heading. The direction is scaled by it, and
    // it is copied to the new ball below so that a further reflection keeps the speed of 666.
    VectorScale(dir, self->ideal_yaw, dir);
    Aim(ball, dir);
    ball->class_id = self->class_id;
    ball->ideal_yaw = self->ideal_yaw;
    ball->reflections_left = self->reflections_left - 1;
    // Sent after Aim, because the effect carries the ball's new velocity.
    gi.CreateEffect(ball, FX_M_EFFECTS, FXF_AT_OWNER, nullptr, "bv", FX_M_IMP_FIREBALL, ball->velocity);
    G_LinkMissile(ball);
    G_SetToFree(self);
    gi.CreateEffect(ball, FX_LIGHTNING_HIT, FXF_AT_OWNER, nullptr, "t", ball->velocity);
}

void FireFizzle(edict_s *self)
{
    gi.sound(self, CHAN_BODY, imp_resources->sounds[SND_FIZZLE], 1, ATTN_NORM, 0);
    // The smoke drifts upward: the vertical part is at least 0.5 before normalising, while the
    // other two may be zero.
    vec3_t dir = {flrand(0, 1), flrand(0, 1), flrand(0.5f, 1)};
    VectorNormalize(dir);
    // Drawn before the call because C++ leaves the order of evaluating arguments open; as
    // arguments, the same random numbers could land in different places on another compiler.
    const int size = irand(1, 3), a = irand(1, 2), b = irand(3, 4), c = irand(1, 2);  // in this order
    // Tied to a position and to no entity, so the smoke does not depend on the ball that is freed
    // next.
    gi.CreateEffect(nullptr, FX_ENV_SMOKE, FXF_TO_ALL, self->entstate.origin, "bdbbb", size, dir, a, b, c);
    G_SetToFree(self);
}

// Settles what a contact does, first match first: the owner is passed through, sky lets the ball
// fly off, liquid puts it out, a reflector turns it back, and the rest ends in damage, if the
// target takes it, and an explosion. Sky and liquid must come before the explosion, or the ball
// would burst against them.
void fireball_blocked(edict_s *self, trace_s *trace)
{
    // A ball already waiting to be freed has had its contact. Without this test a second callback
    // could deal its damage twice.
    if (!self->in_use || self->think == G_FreeEdict)
        return;
    edict_s *other = trace ? trace->ent : nullptr;
    if (other == self->owner && other)
        return;
    if (trace && trace->surface && (trace->surface->flags & SURF_SKY)) {
        SkyFly(self);
        return;
    }
    if (trace && (trace->contents & CONTENTS_LIQUID_FIZZLE)) {
        FireFizzle(self);
        return;
    }
    if (EntReflecting(other, true, true) && self->reflections_left > 0) {
        ImpFireballReflect(self, other);
        return;
    }
    if (other && other->takedamage) {
        // The sum is cut to a whole number: a dmg of 14 with a roll of 3.7 gives 17. The trace can
        // be read in the call below because a non-null other comes from it.
        const int damage = static_cast<int>(flrand(2, 5) + static_cast<float>(self->dmg));
        vec3_t    dir;
        VectorNormalize2(self->velocity, dir);
        T_Damage(other, self, self->owner, dir, self->entstate.origin, trace->plane.normal, damage, 0, DMGF_FIREBALL,
                 MOD_CREATURE);
    }
    gi.sound(self, CHAN_BODY, imp_resources->sounds[SND_FIREBALL_HIT], 1, ATTN_NORM, 0);
    gi.CreateEffect(self, FX_M_EFFECTS, FXF_AT_OWNER, self->entstate.origin, "bv", FX_M_IMP_FIREBALL_EXPLODE,
                    vec3_origin);
    G_SetToFree(self);
}

// Called from one frame of the fireball move. The enemy is tested again because it may have been
// lost since the throw began.
void imp_fireball(edict_s *self)
{
    if (!self->enemy)
        return;
    edict_s *ball = create_imp_proj(self);
    ball->owner = self;
    ball->dmg = irand(10, 20);
    const float s = self->entstate.scale;
    vec3_t      f, r, u, start, dir;
    AngleVectors(self->entstate.angles, f, r, u);
    // The release point is 4 units back, 16 right and 32 up, scaled with the body: at scale 0.5
    // that is 2, 8 and 16. The offsets follow the imp's angles, so they tilt with its bank.
    VectorMA(self->entstate.origin, -4 * s, f, start);
    VectorMA(start, 16 * s, r, start);
    VectorMA(start, 32 * s, u, start);
    VectorCopy(start, ball->entstate.origin);
    gi.sound(ball, CHAN_BODY, imp_resources->sounds[SND_FIREBALL], 1, ATTN_NORM, 0);
    // Aims with the ball's speed taken into account, hence the same constant here as for the
    // velocity. If no direction comes back, the ball goes straight ahead; a zero vector would
    // leave it hanging in the air.
    extrapolateFiredir(self, start, FIREBALL_SPEED, self->enemy, 0.3f, dir);
    if (VectorCompare(dir, vec3_origin))
        VectorCopy(f, dir);
    VectorScale(dir, FIREBALL_SPEED, dir);
    Aim(ball, dir);
    ball->ideal_yaw = FIREBALL_SPEED;  // a reflection flies back at this speed
    gi.CreateEffect(ball, FX_M_EFFECTS, FXF_AT_OWNER, nullptr, "bv", FX_M_IMP_FIREBALL, ball->velocity);
    gi.linkentity(ball);
}

// ---------------------------------------------------------------------------
// The dive

bool Diving(const edict_s *self)
{
    // The climb after a strike still counts as diving, so imp_blocked can hurt what the imp runs
    // into then. ANIM_DIVE_OUT does not count.
    return self->anim_id == ANIM_DIVE_GO || self->anim_id == ANIM_DIVE_LOOP || self->anim_id == ANIM_DIVE_END;
}

// The ai step of the dive loop. The reach of the strike is the current speed, so a faster dive
// hits from further off. Nothing within reach leaves the dive running. A result equal to self
// stands for a wall: on the last loop frame, or when called with last set, the imp pulls out
// unhurt.
void imp_hit(edict_s *self, float last)
{
    trace_s        tr;
    edict_s *const hit = M_CheckMeleeHit(self, VectorLength(self->velocity), &tr);
    if (!hit)
        return;
    if (hit == self && last != 0) {
        SetAnim(self, ANIM_DIVE_OUT);
        return;
    }
    // A wall struck before the last loop frame hurts the imp itself.
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    ImpSound(self, SND_SWOOPHIT, CHAN_BODY);
    const int    damage = irand(10, 20);
    const float *point = self->enemy ? self->enemy->entstate.origin : hit->entstate.origin;
    T_Damage(hit, self, self, forward, point, tr.plane.normal, damage, damage * 2, 0, MOD_CREATURE);
    // The blow may have landed on the imp itself and killed it. Its death animation must not be
    // replaced by the climb.
    if (self->in_use && self->health > 0)
        SetAnim(self, ANIM_DIVE_END);
}

// Sets the velocity afresh from the height gap, so the dive starts steep and flattens out as the
// imp comes level. Landing on the enemy counts as a strike; other ground or a shut way leaves the
// velocity as it was.
void move_imp_dive(edict_s *self)
{
    if (!self->enemy)
        return;
    if (self->groundentity && self->groundentity == self->enemy) {
        imp_hit(self, 1);
        return;
    }
    if (self->groundentity || !imp_check_move(self, 64))
        return;
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    const float dz = std::fabs(self->entstate.origin[2] - self->enemy->entstate.origin[2]);
    // At a gap of 200 the forward speed is 87 and the sink rate is held at 300; at 100 they are
    // 172 and 225; at 0 they are 257 and 0. Beyond about 301 the clamp gives 0, and the added 1
    // keeps a trace of forward motion.
    const float f = std::clamp(256 - 0.85f * dz, 0.0f, 256.0f);
    self->velocity[0] = forward[0] * (f + 1);
    self->velocity[1] = forward[1] * (f + 1);
    self->velocity[2] = std::max(-300.0f, -2.25f * dz);
    imp_ai_glide(self);
}

// Handles bumping into an entity during a dive, beside the reach test in imp_hit. The world,
// g_edicts, is left out here, so walls are dealt with by imp_hit alone.
void imp_blocked(edict_s *self, trace_s *trace)
{
    edict_s *other = trace ? trace->ent : nullptr;
    if (self->health <= 0 || !other || other == g_edicts || !Diving(self))
        return;
    // One hit in five, on average, also knocks a player down.
    if (other->classname && !strcmp(other->classname, "player") && irand(0, 4) == 0)
        KnockDownPlayer(other);
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    const int damage = irand(10, 20);
    T_Damage(other, self, self, forward, other->entstate.origin, trace->plane.normal, damage, damage * 2, 0,
             MOD_CREATURE);
    ImpSound(self, SND_SWOOPHIT, CHAN_BODY);
    // An imp already climbing away keeps its place in that move; setting it again would start the
    // climb over.
    if (self->anim_id != ANIM_DIVE_END)
        SetAnim(self, ANIM_DIVE_END);
}

// ---------------------------------------------------------------------------
// Perching, tumbling and death

void imp_ai_pirch(edict_s *self, float)
{
    vec3_t to;
    if (MG_PerchWatch(self, to) == PERCH_DISTURBED)
        SetAnim(self, ANIM_TAKEOFF);
}

void imp_fix_angles(edict_s *self) { MG_LevelOut(self, false); }

void imp_dead(edict_s *self)
{
    MG_FlierDeadBox(self, DEAD_HEIGHT);
    M_EndDeath(self);
}

// Never started: a tumbling imp falls until it lands or its time runs out.
void move_imp_tumble(edict_s *self)
{
    if (VectorCompare(self->angle_velocity, vec3_origin)) {
        const vec3_t spin = {flrand(-180, 180), flrand(-180, 180), flrand(-180, 180)};
        VectorCopy(spin, self->angle_velocity);
    }
    if (!MG_Tumble(self, DEAD_HEIGHT, 0, self->monsterinfo.misc_timer2))
        return;
    imp_death_noise(self);
    SetAnim(self, ANIM_DIE1);
}

// Ends the flight, pain, take-off and dodge moves. With a valid enemy, the run order leads through
// imp_hover to the hover move, and its end picks the next action in move_imp_hover. Without one,
// no order is given and the move simply repeats.
void imp_pause(edict_s *self)
{
    if (M_ValidTarget(self, self->enemy))
        M_Order(self, GMSG_RUN);
}

void imp_dive_loop(edict_s *self) { SetAnim(self, ANIM_DIVE_LOOP); }
void imp_flyback(edict_s *self) { SetAnim(self, ANIM_FLYBACK); }

// ---------------------------------------------------------------------------
// Moves

constexpr auto imp_frames_die1 = FrameRun<14>(F(0, nullptr, 0, imp_fix_angles));

// A flight frame: its push forward, right and up, and its think.
constexpr animframe_s FF(int frame, float f, float r, float u, think_t think)
{
    return FM(frame, imp_ai_fly, f, r, u, nullptr, 0, think);
}

// One wing beat: the push swells from 32 to 64 and ebbs to about 25. Some pictures are shown twice
// in place of their neighbours, which keeps the move at twenty frames. The flap frame uses its
// think for the sound, so it neither dodges nor banks.
const animframe_s imp_frames_fly1[] = {
    FF(35, 32, 0, 0, imp_flap_noise), FF(36, 32, 0, 0, move_imp_fly), FF(37, 32, 0, 0, move_imp_fly),
    FF(38, 36, 0, 0, move_imp_fly),   FF(39, 36, 0, 0, move_imp_fly), FF(40, 64, 0, 0, move_imp_fly),
    FF(41, 64, 0, 0, move_imp_fly),   FF(42, 57, 0, 0, move_imp_fly), FF(43, 54, 0, 0, move_imp_fly),
    FF(43, 54, 0, 0, move_imp_fly),   FF(45, 42, 0, 0, move_imp_fly), FF(45, 42, 0, 0, move_imp_fly),
    FF(47, 36, 0, 0, move_imp_fly),   FF(48, 32, 0, 0, move_imp_fly), FF(48, 32, 0, 0, move_imp_fly),
    FF(50, 26, 0, 0, move_imp_fly),   FF(50, 26, 0, 0, move_imp_fly), FF(52, 24, 0, 0, move_imp_fly),
    FF(52, 24, 0, 0, move_imp_fly),   FF(54, 26, 0, 0, move_imp_fly),
};

// Three beats, each with its own flap, that push backward and upward together, so the imp gains
// height as it gives ground.
const animframe_s imp_frames_flyback[] = {
    FF(35, -16, 0, 8, imp_flap_noise), FF(36, -32, 0, 32, move_imp_fly), FF(37, -26, 0, 27, move_imp_fly),
    FF(38, -24, 0, 24, move_imp_fly),  FF(39, -21, 0, 16, move_imp_fly), FF(40, -18, 0, 24, move_imp_fly),
    FF(41, -16, 0, 8, imp_flap_noise), FF(42, -32, 0, 32, move_imp_fly), FF(43, -26, 0, 27, move_imp_fly),
    FF(44, -24, 0, 24, move_imp_fly),  FF(45, -21, 0, 16, move_imp_fly), FF(46, -18, 0, 24, move_imp_fly),
    FF(47, -16, 0, 8, imp_flap_noise), FF(48, -32, 0, 32, move_imp_fly), FF(49, -26, 0, 27, move_imp_fly),
    FF(50, -24, 0, 24, move_imp_fly),  FF(51, -21, 0, 16, move_imp_fly), FF(52, -18, 0, 24, move_imp_fly),
    FF(53, -26, 0, 27, move_imp_fly),  FF(54, -24, 0, 24, move_imp_fly),
};

// Looks for shots on every third frame from the second on, and leaves the choice of the next
// action to the move's end.
const animframe_s imp_frames_hover1[] = {
    F(35, imp_ai_hover, 0, imp_flap_noise),
    F(36, imp_ai_hover, 0, imp_check_dodge),
    F(37, imp_ai_hover),
    F(38, imp_ai_hover),
    F(39, imp_ai_hover, 0, imp_check_dodge),
    F(40, imp_ai_hover),
    F(41, imp_ai_hover),
    F(42, imp_ai_hover, 0, imp_check_dodge),
    F(43, imp_ai_hover),
    F(44, imp_ai_hover),
    F(45, imp_ai_hover, 0, imp_check_dodge),
    F(46, imp_ai_hover),
    F(47, imp_ai_hover),
    F(48, imp_ai_hover, 0, imp_check_dodge),
    F(49, imp_ai_hover),
    F(50, imp_ai_hover),
    F(51, imp_ai_hover, 0, imp_check_dodge),
    F(52, imp_ai_hover),
    F(53, imp_ai_hover),
    F(54, imp_ai_hover, 0, imp_check_dodge),
};

// The ball leaves at the first picture 29. The pictures then step back to 28 and run on as a
// recoil; the second 29 has no think, so one pass throws a single ball.
const animframe_s imp_frames_fireball[] = {
    F(14, imp_ai_hover, 0, imp_flap_noise),
    F(15, imp_ai_hover),
    F(16, imp_ai_hover),
    F(17, imp_ai_hover, 0, imp_check_dodge),
    F(18, imp_ai_hover),
    F(19, imp_ai_hover),
    F(20, imp_ai_hover, 0, imp_check_dodge),
    F(21, imp_ai_hover),
    F(22, imp_ai_hover),
    F(23, imp_ai_hover),
    F(24, imp_ai_hover, 0, imp_check_dodge),
    F(25, imp_ai_hover),
    F(26, imp_ai_hover),
    F(27, imp_ai_hover),
    F(28, imp_ai_hover),
    F(29, imp_ai_hover, 0, imp_fireball),
    F(28, imp_ai_hover),
    F(29, imp_ai_hover),
    F(30, imp_ai_hover),
    F(31, imp_ai_hover),
    F(32, imp_ai_hover, 0, imp_check_dodge),
};

// The first four frames are a wind-up without steering or damping, so the imp coasts on its old
// velocity. The last two already set the dive's speed before the loop takes over.
const animframe_s imp_frames_dive_go[] = {
    F(102, nullptr, 0, imp_dive_noise), F(103), F(104), F(105), F(106, nullptr, 0, move_imp_dive),
    F(107, nullptr, 0, move_imp_dive),
};

// Each frame tests for a strike in its ai and then steers in its think. The frame's distance slot
// carries imp_hit's last flag.
constexpr animframe_s DL(int frame, float last = 0) { return F(frame, imp_hit, last, move_imp_dive); }

// Four pictures played six times. The flag is set on the final frame alone, so a wall met in the
// 23 frames before it hurts the imp. If nothing is hit, the loop starts again.
const animframe_s imp_frames_dive_loop[] = {
    DL(122), DL(123), DL(124), DL(125), DL(122), DL(123), DL(124), DL(125), DL(122), DL(123), DL(124), DL(125),
    DL(122), DL(123), DL(124), DL(125), DL(122), DL(123), DL(124), DL(125), DL(122), DL(123), DL(124), DL(125, 1),
};

// The climb after a strike: three beats back and up, then imp_flyback carries the retreat on.
const animframe_s imp_frames_dive_end[] = {
    FF(126, -32, 0, 16, imp_flap_noise), FF(127, -64, 0, 64, move_imp_fly), FF(128, -52, 0, 54, move_imp_fly),
    FF(129, -48, 0, 48, move_imp_fly),   FF(130, -42, 0, 32, move_imp_fly), FF(131, -36, 0, 24, move_imp_fly),
    FF(132, -32, 0, 16, imp_flap_noise), FF(133, -64, 0, 64, move_imp_fly), FF(134, -52, 0, 54, move_imp_fly),
    FF(135, -48, 0, 48, move_imp_fly),   FF(136, -42, 0, 32, move_imp_fly), FF(137, -36, 0, 24, move_imp_fly),
    FF(138, -32, 0, 16, imp_flap_noise), FF(139, -64, 0, 64, move_imp_fly), FF(140, -52, 0, 54, move_imp_fly),
};

// The pull-out when the dive meets a wall at its last frame. It has the same pushes as the climb
// after a strike, with pictures of its own.
const animframe_s imp_frames_dive_out[] = {
    FF(141, -32, 0, 16, imp_flap_noise), FF(142, -64, 0, 64, move_imp_fly), FF(143, -52, 0, 54, move_imp_fly),
    FF(144, -48, 0, 48, move_imp_fly),   FF(145, -42, 0, 32, move_imp_fly), FF(146, -36, 0, 24, move_imp_fly),
    FF(147, -32, 0, 16, imp_flap_noise), FF(148, -64, 0, 64, move_imp_fly), FF(149, -52, 0, 54, move_imp_fly),
    FF(150, -48, 0, 48, move_imp_fly),   FF(151, -42, 0, 32, move_imp_fly), FF(152, -36, 0, 24, move_imp_fly),
    FF(153, -32, 0, 16, imp_flap_noise), FF(154, -64, 0, 64, move_imp_fly), FF(155, -52, 0, 54, move_imp_fly),
};

// Each frame runs the full choice of action, so the flinch can be cut short at once by a throw, a
// dive or a retreat.
const animframe_s imp_frames_pain1[] = {
    F(0, nullptr, 0, move_imp_hover), F(1, nullptr, 0, move_imp_hover), F(2, nullptr, 0, move_imp_hover),
    F(1, nullptr, 0, move_imp_hover), F(0, nullptr, 0, move_imp_hover),
};

constexpr auto imp_frames_tumble = FrameRun<20>(F(35, imp_ai_hover, 0, move_imp_tumble));

constexpr auto imp_frames_perch = FrameRun<24>(F(78, imp_ai_pirch));

// Six frames on the spot, then flight: the forward push peaks at 36 and turns into a slight
// backward one, while the imp is pushed up throughout. imp_ai_fly does nothing without an enemy,
// so the push needs one.
const animframe_s imp_frames_takeoff[] = {
    F(55),
    F(56),
    F(57),
    F(58),
    F(59),
    F(60),
    FF(61, 16, 0, 16, imp_flap_noise),
    FF(62, 18, 0, 16, nullptr),
    FF(63, 24, 0, 32, nullptr),
    FF(64, 36, 0, 64, nullptr),
    FF(65, 24, 0, 32, nullptr),
    FF(66, 18, 0, 16, nullptr),
    FF(67, 16, 0, 32, nullptr),
    FF(68, 12, 0, 64, nullptr),
    FF(69, 8, 0, 32, nullptr),
    FF(70, 6, 0, 32, nullptr),
    FF(71, 4, 0, 16, imp_flap_noise),
    FF(72, 2, 0, 16, nullptr),
    FF(73, -2, 0, 32, nullptr),
    FF(74, -4, 0, 64, nullptr),
    FF(75, -6, 0, 32, nullptr),
    FF(76, -8, 0, 16, nullptr),
    FF(77, -16, 0, 32, nullptr),
};

// Uses the second part of the climb after a dive, pictures and pushes alike, to carry on the
// upward shove given by imp_check_dodge.
const animframe_s imp_frames_dup[] = {
    FF(131, -36, 0, 24, move_imp_fly), FF(132, -32, 0, 16, imp_flap_noise), FF(133, -64, 0, 64, move_imp_fly),
    FF(134, -52, 0, 54, move_imp_fly), FF(135, -48, 0, 48, move_imp_fly),   FF(136, -42, 0, 32, move_imp_fly),
    FF(137, -36, 0, 24, move_imp_fly), FF(138, -32, 0, 16, imp_flap_noise), FF(139, -64, 0, 64, move_imp_fly),
    FF(140, -52, 0, 54, move_imp_fly),
};

// These frames have no ai, so the downward shove from imp_check_dodge is neither damped nor
// steered while they last. The pictures are picked from the dive and its pull-out.
const animframe_s imp_frames_ddown[] = {
    F(102, nullptr, 0, imp_dive_noise),
    F(103),
    F(105),
    F(106),
    F(108),
    F(111),
    F(115),
    F(118),
    F(121),
    F(141),
    F(144),
    F(146),
    F(149),
    F(152),
    F(155),
};

// The second argument runs when a move's last frame is done. A move with none repeats until
// something else calls SetAnim.
const animmove_s imp_move_die1 = Move(imp_frames_die1, imp_dead);
const animmove_s imp_move_fly1 = Move(imp_frames_fly1, imp_pause);
const animmove_s imp_move_flyback = Move(imp_frames_flyback, imp_pause);
const animmove_s imp_move_hover1 = Move(imp_frames_hover1, move_imp_hover);
const animmove_s imp_move_fireball = Move(imp_frames_fireball, move_imp_hover);
const animmove_s imp_move_dive_go = Move(imp_frames_dive_go, imp_dive_loop);
const animmove_s imp_move_dive_loop = Move(imp_frames_dive_loop, nullptr);
const animmove_s imp_move_dive_end = Move(imp_frames_dive_end, imp_flyback);
const animmove_s imp_move_dive_out = Move(imp_frames_dive_out, imp_flyback);
const animmove_s imp_move_pain1 = Move(imp_frames_pain1, imp_pause);
const animmove_s imp_move_tumble = Move(imp_frames_tumble, nullptr);
const animmove_s imp_move_perch = Move(imp_frames_perch, nullptr);
const animmove_s imp_move_takeoff = Move(imp_frames_takeoff, imp_pause);
const animmove_s imp_move_dup = Move(imp_frames_dup, imp_pause);
const animmove_s imp_move_ddown = Move(imp_frames_ddown, imp_pause);

// Fixed at NUM_ANIMS rows: a row left out would still compile and leave an empty entry at the end,
// with the later moves shifted by one.
const MoveName imp_moves[NUM_ANIMS] = {
    {"imp_move_die1", &imp_move_die1},           {"imp_move_fly1", &imp_move_fly1},
    {"imp_move_flyback", &imp_move_flyback},     {"imp_move_hover1", &imp_move_hover1},
    {"imp_move_fireball", &imp_move_fireball},   {"imp_move_dive_go", &imp_move_dive_go},
    {"imp_move_dive_loop", &imp_move_dive_loop}, {"imp_move_dive_end", &imp_move_dive_end},
    {"imp_move_dive_out", &imp_move_dive_out},   {"imp_move_pain1", &imp_move_pain1},
    {"imp_move_tumble", &imp_move_tumble},       {"imp_move_perch", &imp_move_perch},
    {"imp_move_takeoff", &imp_move_takeoff},     {"imp_move_dup", &imp_move_dup},
    {"imp_move_ddown", &imp_move_ddown},
};
const classfiles_s imp_files(IMP_MODEL, imp_moves, ImpSoundNames);

// ---------------------------------------------------------------------------
// Message receivers

bool Perching(const edict_s *self) { return self->anim_id == ANIM_PERCH; }

// An imp placed with the perching flag ignores the stand order, which would otherwise lift it off
// its perch into the hover.
void imp_stand(edict_s *self, qmessage_s *)
{
    if (!(self->spawnflags & SF_PERCHING))
        SetAnim(self, ANIM_HOVER1);
}

// Serves both the run and the fly message. A perched imp is left alone, because it has to leave
// through the take-off move.
void imp_hover(edict_s *self, qmessage_s *)
{
    if (!Perching(self))
        SetAnim(self, ANIM_HOVER1);
}

void imp_perch(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_PERCH); }

// MG_FlierPain is told whether the imp is perched and which move gets it off the perch; false
// means there is no flinch to play here. A hit during the dive breaks it off into the climb, and
// otherwise the pain move plays.
void imp_pain(edict_s *self, qmessage_s *msg)
{
    if (!MG_FlierPain(self, msg, Perching(self), ANIM_TAKEOFF, true))
        return;
    SetAnim(self, self->anim_id == ANIM_DIVE_GO || self->anim_id == ANIM_DIVE_LOOP ? ANIM_DIVE_END : ANIM_PAIN1);
}

// A body that MG_FallDead does not let fall bursts at once; otherwise the death move plays and
// imp_dead finishes it.
void imp_die(edict_s *self, qmessage_s *)
{
    if (!MG_FallDead(self, DEAD_HEIGHT, DEBRIS_HEALTH)) {
        BecomeDebris(self);
        return;
    }
    SetAnim(self, ANIM_DIE1);
}

// Further damage to a body already dead. At a health of -39 it stays whole, at -40 it bursts.
void imp_death_pain(edict_s *self, qmessage_s *)
{
    if (self->health < DEBRIS_HEALTH)
        BecomeDebris(self);
}

const msgreceiver_s imp_receivers[] = {
    {GMSG_STAND, imp_stand}, {GMSG_RUN, imp_hover}, {GMSG_WATCH, imp_perch},           {GMSG_PAIN, imp_pain},
    {GMSG_DEATH, imp_die},   {GMSG_FLY, imp_hover}, {GMSG_DEATH_PAIN, imp_death_pain},
};

}  // namespace

// Has to run before the first SP_monster_imp, which reads the model index from the result.
void ImpStaticsInit() { imp_resources = M_ClassStatics(CID_IMP, imp_receivers, imp_files); }

void SP_monster_imp(edict_s *self)
{
    if (!flymonster_start(self))
        return;
    monsterinfo_s &mi = self->monsterinfo;
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->class_id = CID_IMP;
    M_StartHealth(self, 200);
    self->yaw_speed = 14;
    // With no gravity and the flying move type, height changes through velocity alone, which is
    // why the frames and the dive set their own climb and sink.
    self->gravity_scale = 0;
    self->mass = 75;
    self->movetype = PHYSICSTYPE_FLY;
    self->entity_flags |= FL_FLY;
    self->solid = SOLID_BBOX;
    self->clip_mask = MASK_MONSTERSOLID;
    VectorCopy(STDMinsForClass[CID_IMP], self->box_min);
    VectorCopy(STDMaxsForClass[CID_IMP], self->box_max);
    self->server_flags |= SVF_NO_IMPACT;
    self->materialtype = MAT_FLESH;
    self->entstate.modelindex = static_cast<byte>(imp_resources->modelindex);
    self->entstate.skinnum = 0;
    self->isBlocked = G_CB(imp_blocked);
    // A scale given beforehand is kept; otherwise each imp gets a random size. The same scale
    // later moves the point its fireballs start from.
    if (self->entstate.scale == 0)
        self->entstate.scale = mi.base_scale = flrand(0.7f, 1.2f);
    mi.rival_classname = const_cast<char *>("monster_rat");
    // The perch is set directly, because imp_stand would ignore a stand order for an imp with this
    // flag.
    if (self->spawnflags & SF_PERCHING)
        SetAnim(self, ANIM_PERCH);
    else
        M_Order(self, GMSG_STAND);
    MG_ClassRanges(self);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_imp, G_CALLBACK(imp_flap_noise), G_CALLBACK(imp_dive_noise), G_CALLBACK(imp_death_noise),
            G_CALLBACK(imp_ai_fly), G_CALLBACK(imp_ai_hover), G_CALLBACK(imp_check_dodge), G_CALLBACK(move_imp_fly),
            G_CALLBACK(move_imp_hover), G_CALLBACK(fireball_blocked), G_CALLBACK(imp_fireball), G_CALLBACK(imp_hit),
            G_CALLBACK(move_imp_dive), G_CALLBACK(imp_blocked), G_CALLBACK(imp_ai_pirch), G_CALLBACK(imp_fix_angles),
            G_CALLBACK(imp_dead), G_CALLBACK(move_imp_tumble), G_CALLBACK(imp_pause), G_CALLBACK(imp_dive_loop),
            G_CALLBACK(imp_flyback), G_CALLBACK(imp_stand), G_CALLBACK(imp_hover), G_CALLBACK(imp_perch),
            G_CALLBACK(imp_pain), G_CALLBACK(imp_die), G_CALLBACK(imp_death_pain), G_CALLBACK(SP_monster_imp));
