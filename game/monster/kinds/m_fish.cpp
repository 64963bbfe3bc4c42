// The fish: a small swimmer that wanders its water, turns toward swimmers it
// notices, chases and bites them. It steers itself in pitch and yaw with its
// own think and needs nothing of the framework but the frame driver and the
// target search: no common start, no moods, no buoys, three messages. It
// sleeps while no player is near and floats to the surface when it dies.
#include "m_fish.h"
#include "game/monster/m_monster.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <algorithm>
#include <cmath>

namespace {

// Each value is the row of its move in fish_moves, so the two lists must keep the same order; a
// value put in the middle needs its row at the same place.
enum FishAnim {
    ANIM_BITE,
    ANIM_MELEE,
    ANIM_RUN1,
    ANIM_RUN2,
    ANIM_RUN3,
    ANIM_WALK1,
    ANIM_WALK2,
    ANIM_WALK3,
    ANIM_STAND1,
    ANIM_PAIN1,
    ANIM_DEATH,
    NUM_ANIMS
};

// Each value indexes FishSoundNames and, through FishSound, the loaded sounds, so the order here
// and in the name table must agree. A name left out at the end would compile and leave a null
// entry.
enum FishSound {
    SND_PAIN1,
    SND_PAIN2,
    SND_DIE,
    SND_GIB,
    SND_BITEHIT1,
    SND_BITEHIT2,
    SND_BITEMISS1,
    SND_BITEMISS2,
    SND_GROWL1,
    SND_GROWL2,
    SND_GROWL3,
    SND_SPLASH,
    SND_SLOWSWIM1,
    SND_SLOWSWIM2,
    SND_FASTSWIM1,
    SND_FASTSWIM2,
    NUM_SOUNDS
};

constexpr const char *FISH_MODEL = "models/monsters/fish/tris.fm";
constexpr const char *FishSoundNames[NUM_SOUNDS] = {
    "monsters/fish/pain1.wav",      "monsters/fish/pain2.wav",      "monsters/fish/death1.wav",
    "monsters/fish/gib.wav",        "monsters/fish/meleehit1.wav",  "monsters/fish/meleehit2.wav",
    "monsters/fish/meleemiss1.wav", "monsters/fish/meleemiss2.wav", "monsters/fish/growl1.wav",
    "monsters/fish/growl2.wav",     "monsters/fish/growl3.wav",     "player/breaststroke.wav",
    "monsters/fish/fishmov3.wav",   "monsters/fish/fishmov4.wav",   "monsters/fish/fishmov1.wav",
    "monsters/fish/fishmov2.wav",
};

// Its dead-state word.
enum { FISH_ALIVE = 0, FISH_IN_PAIN = 1, FISH_DEAD = 2 };

constexpr float WAKE_DISTANCE = 3000;  // a player nearer than this keeps it awake
// Degrees of pitch the fish may change in one think. The value also marks where the last think
// found the fish: fish_blocked compares it with PITCH_SPEED_DIVING, which is exact because only
// these two constants are ever stored.
constexpr float PITCH_SPEED_DIVING = 4, PITCH_SPEED_SURFACE = 10;
// The water_depth at which fish_think lets the fish swim as it likes; at a lower depth it is at
// the surface and gets steered down.
constexpr int   WATER_UNDER = 3;
constexpr int   BUBBLES_REMOVER = 9;  // "REMOVE FISH BUBBLES"

// Filled by FishStaticsInit and read without a check by FishSound and SP_monster_fish, so the
// class statics must be set up before the first fish spawns.
classresource_s *fish_resources;

// The generic fields the fish gives a meaning of its own. Its ideal angles
// are its move_dir (pitch, yaw, roll).
float &PitchSpeed(edict_s *self) { return self->monsterinfo.misc_float; }
// Drawn once at spawn, from 0.65 to 1.0, and multiplied into the walk, run and hunt speeds, so
// each fish keeps its own pace. Idle's drift does not use it.
float &SpeedFactor(edict_s *self) { return self->random; }
// The plane of the wall that blocked it last, by its normal; zero for none.
float *LastWall(edict_s *self) { return self->misc_vector; }
// While this is set, fish_think leaves the yaw alone and moves the fish only up or down; the yaw
// change comes from the first frame of the turning move instead.
bool   Turning(const edict_s *self) { return self->monsterinfo.ai_mood_flags != 0; }
void   SetTurning(edict_s *self, bool on) { self->monsterinfo.ai_mood_flags = on ? 1 : 0; }

// In the water it keeps its own depth: its think sets every speed, and a
// dead fish rises by its own rule, which the world's pull would undo. Out of
// the water it falls back like anything else.
void Classify(edict_s *self)
{
    M_CatagorizePosition(self);
    self->gravity_scale = self->water_depth ? 0.0f : 1.0f;
}

void FishSound(edict_s *self, int which, chan_t channel, float volume = 1, float attenuation = ATTN_NORM)
{
    gi.sound(self, channel, fish_resources->sounds[which], volume, attenuation, 0);
}

// Each ideal angle brought into 0..360.
void reset_fish_movedir(edict_s *self)
{
    // Random offsets and negated pitches leave the range, and ChangeFishAngle corrects for one
    // full turn at most, so every new ideal passes through here first. For example -30 becomes 330
    // and 545 becomes 185. An exact 360 stays, which does no harm: from 0 the step of 360 wraps to
    // 0.
    for (int i = 0; i < 3; i++) {
        float &a = self->move_dir[i];
        while (a > 360)
            a -= 360;
        while (a < 0)
            a += 360;
    }
}

// Turns the angle toward the ideal the short way round, by at most speed degrees, and returns the
// signed step. From 350 to 10 at speed 4 the raw difference is -340, which wraps to +20 and is
// clamped to 4, giving 354. The ideal must lie in 0..360 and speed must not be negative, or the
// clamp's bounds would cross.
float ChangeFishAngle(float &angle, float ideal, float speed)
{
    const float current = anglemod(angle);
    if (current == ideal)
        return 0;
    float move = ideal - current;
    if (ideal < current && move <= -180)
        move += 360;
    else if (ideal > current && move >= 180)
        move -= 360;
    move = std::clamp(move, -speed, speed);
    angle = anglemod(current + move);
    return move;
}

float M_ChangeFishYaw(edict_s *self)
{
    return ChangeFishAngle(self->entstate.angles[YAW], self->move_dir[YAW], self->yaw_speed);
}

float M_ChangeFishPitch(edict_s *self)
{
    return ChangeFishAngle(self->entstate.angles[PITCH], self->move_dir[PITCH], PitchSpeed(self));
}

// Bite range between the two origins: both half widths plus 32. A full-size fish, half width 16,
// reaches 64 units to a target of the same width.
float Reach(const edict_s *self, const edict_s *other) { return self->box_max[0] + other->box_max[0] + 32; }

// ---------------------------------------------------------------------------
// Choosing the next swim

// A turn is one jump of `turn` degrees taken at the first frame of a move
// that plays in place.
void ChooseSwim(edict_s *self, float turn, int straight, int turn_left, int turn_right, float wide)
{
    // The offset is how far the present yaw lies past the ideal one, in a full circle. Close to
    // the ideal on either side the fish swims straight and fish_think closes the gap bit by bit;
    // otherwise a turning move is chosen and its jump stored for the first frame. In a run, facing
    // 100 with an ideal of 0 gives 100, so the jump is -70 and leaves 30, inside the straight
    // band.
    const float offset = anglemod(self->entstate.angles[YAW] - self->move_dir[YAW]);
    if (offset <= turn || offset >= wide) {
        SetTurning(self, false);
        SetAnim(self, straight);
    } else if (offset <= 180) {
        self->monsterinfo.yaw_offset = -turn;
        SetTurning(self, true);
        SetAnim(self, turn_left);
    } else {
        self->monsterinfo.yaw_offset = turn;
        SetTurning(self, true);
        SetAnim(self, turn_right);
    }
}

// Also the end function of both turning runs, so the offset is measured again after each jump. An
// ideal straight behind takes two: 180 falls to 110, then to 40, and the fish runs straight.
void fish_run(edict_s *self) { ChooseSwim(self, 70, ANIM_RUN1, ANIM_RUN3, ANIM_RUN2, 290); }
// The walk's straight band past 180 mirrors its 40 degrees, as the run's does its 70.
void fish_walk(edict_s *self) { ChooseSwim(self, 40, ANIM_WALK1, ANIM_WALK3, ANIM_WALK2, 320); }

// The mood picks the gait, so callers set it first: MOOD_WANDER gives the run at 104 to 160 units
// a second, any other mood the walk at 65 to 100.
void NewSpeedAndSwim(edict_s *self)
{
    if (self->monsterinfo.ai_mood == MOOD_WANDER) {
        self->speed = SpeedFactor(self) * 160;
        fish_run(self);
    } else {
        self->speed = SpeedFactor(self) * 100;
        fish_walk(self);
    }
}

// Yaw drifts up to 45 degrees from the old ideal, not from where the fish faces; pitch is level
// half the time. Forgetting the last wall lets that same wall turn the fish again.
void fish_new_direction(edict_s *self)
{
    self->move_dir[PITCH] = irand(0, 1) ? flrand(-30, 30) : 0;
    self->move_dir[YAW] += flrand(-45, 45);
    reset_fish_movedir(self);
    VectorClear(LastWall(self));
    NewSpeedAndSwim(self);
}

// Heads back the way it came, give or take 15 degrees, with the pitch mirrored. The new yaw is 165
// to 195 degrees from the present one, outside both straight bands, so a turning move always
// follows. The last wall is kept on purpose of fish_blocked, which ignores further contact with
// it.
void fish_bounce_direction(edict_s *self)
{
    self->move_dir[YAW] = self->entstate.angles[YAW] + 180 + static_cast<float>(irand(-15, 15));
    self->move_dir[PITCH] = -self->entstate.angles[PITCH] + static_cast<float>(irand(-5, 5));
    self->move_dir[ROLL] = self->entstate.angles[ROLL];
    reset_fish_movedir(self);
    NewSpeedAndSwim(self);
}

void Idle(edict_s *self)
{
    self->speed = 20;
    self->monsterinfo.ai_mood = MOOD_STAND;
    SetAnim(self, ANIM_STAND1);
}

// The mood has to change before the bounce, which reads it to choose the gait: the fish leaves at
// running speed.
void LoseEnemyAndBounce(edict_s *self)
{
    self->enemy = nullptr;
    self->monsterinfo.ai_mood = MOOD_WANDER;
    fish_bounce_direction(self);
}

// ---------------------------------------------------------------------------
// Hunting and biting

void fish_target(edict_s *self)
{
    // Points the ideal angles at the enemy. With no enemy, or with both origins at the same spot
    // and so no direction to take, the old ideal stands.
    if (!self->enemy)
        return;
    vec3_t dir;
    VectorSubtract(self->enemy->entstate.origin, self->entstate.origin, dir);
    if (VectorNormalize(dir) == 0)
        return;
    vectoangles(dir, self->move_dir);
}

// Starts or renews the pursuit, looking for a target if there is none. When nothing is found the
// current move goes on, except after pain: the pain move leads nowhere by itself, so the fish
// idles.
void fish_hunt(edict_s *self)
{
    if (!self->enemy && !FindTarget(self)) {
        if (self->anim_id == ANIM_PAIN1)
            Idle(self);
        return;
    }
    if (!self->enemy)
        return;
    // Aim before fish_run, which compares the present yaw with the ideal set here.
    fish_target(self);
    self->monsterinfo.ai_mood = MOOD_PURSUE;
    self->speed = SpeedFactor(self) * 200;
    fish_run(self);
}

// Called from single frames of the straight run, the walk and the stand, this is how a fish that
// is not hunting takes up the chase. Only half of the calls search for a target, but an enemy
// already held is hunted each time.
void fish_chase(edict_s *self)
{
    if (irand(0, 1))
        FindTarget(self);
    if (self->enemy)
        fish_hunt(self);
}

// The bite lands only if the enemy is within Reach at this frame, not when the move began;
// otherwise it is a miss with its own sound.
void fishbite(edict_s *self)
{
    edict_s *enemy = self->enemy;
    if (!enemy || cinematicfreeze->value)
        return;
    vec3_t away;
    VectorSubtract(enemy->entstate.origin, self->entstate.origin, away);
    if (VectorLength(away) >= Reach(self, enemy)) {
        FishSound(self, irand(0, 1) ? SND_BITEMISS2 : SND_BITEMISS1, CHAN_WEAPON);
        return;
    }
    FishSound(self, irand(0, 1) ? SND_BITEHIT2 : SND_BITEHIT1, CHAN_WEAPON);
    // The vector still has its full length, so the push grows with distance: an enemy 40 units
    // away gains 120 units a second, directed away from the fish.
    VectorMA(enemy->velocity, 3, away, enemy->velocity);
    T_Damage(enemy, self, self, vec3_origin, enemy->entstate.origin, vec3_origin, irand(5, 10), 0, DMGF_MELEE,
             MOD_CREATURE);
}

// Decides what follows a bite or a melee. The search comes first because it may change the enemy.
// A missing or dead enemy is dropped; one out of reach is hunted if nearer than 120 units and
// dropped if farther.
void fish_pause(edict_s *self)
{
    FindTarget(self);
    edict_s *enemy = self->enemy;
    if (!enemy || enemy->dead_state == FISH_DEAD) {
        LoseEnemyAndBounce(self);
        return;
    }
    vec3_t away;
    VectorSubtract(enemy->entstate.origin, self->entstate.origin, away);
    const float d = VectorLength(away);
    if (d >= Reach(self, enemy)) {
        if (d < 120)
            fish_hunt(self);
        else
            LoseEnemyAndBounce(self);
        return;
    }
    VectorClear(self->velocity);
    // An enemy below half health gets the melee, which bites twice; with a maximum of 100 that
    // means 49 but not 50. A healthier one is bitten again one time in five, and otherwise the
    // fish breaks off, which makes its attacks hit and run.
    if (enemy->health < enemy->health_max / 2) {
        self->monsterinfo.ai_mood = MOOD_ATTACK;
        SetAnim(self, ANIM_MELEE);
    } else if (irand(0, 4) == 0) {
        self->monsterinfo.ai_mood = MOOD_ATTACK;
        SetAnim(self, ANIM_BITE);
    } else {
        LoseEnemyAndBounce(self);
    }
}

// Runs when something stops the fish. The tests go from scenery to prey, and their order matters:
// other fish must be turned away before the last part, which makes whatever it touched the enemy.
void fish_blocked(edict_s *self, trace_s *trace)
{
    if (self->dead_state == FISH_DEAD || !trace)
        return;
    edict_s *other = trace->ent;
    if (!other || other == g_edicts) {
        // Contact with the same plane can repeat while the fish is still turning away. Bouncing
        // only on a new normal keeps it from picking a fresh direction at each touch.
        if (!VectorCompare(trace->plane.normal, LastWall(self))) {
            VectorCopy(trace->plane.normal, LastWall(self));
            fish_bounce_direction(self);
        }
        return;
    }
    if ((!(other->server_flags & SVF_MONSTER) && !other->client) || other->class_id == CID_FISH) {
        fish_bounce_direction(self);
        return;
    }
    if (other->dead_state == FISH_DEAD) {
        fish_bounce_direction(self);
        self->enemy = nullptr;
        return;
    }
    self->enemy = other;
    vec3_t away;
    VectorSubtract(other->entstate.origin, self->entstate.origin, away);
    // A creature just touched is bitten at once if it is within Reach plus 50 and the last think
    // found the fish under water; near the surface it is hunted instead.
    if (VectorLength(away) >= Reach(self, other) + 50 || PitchSpeed(self) != PITCH_SPEED_DIVING) {
        fish_hunt(self);
        return;
    }
    self->monsterinfo.ai_mood = MOOD_ATTACK;
    SetAnim(self, ANIM_BITE);
}

// ---------------------------------------------------------------------------
// Frame functions

void fish_update_yaw(edict_s *self, float, float, float)
{
    // The jump is used once: clearing it keeps a later move, or this one played again, from
    // turning the fish a second time.
    self->entstate.angles[YAW] = anglemod(self->entstate.angles[YAW] + self->monsterinfo.yaw_offset);
    self->monsterinfo.yaw_offset = 0;
}

void fish_under_water_wake(edict_s *self)
{
    gi.CreateEffect(self, FX_M_EFFECTS, FXF_AT_OWNER, self->entstate.origin, "bv", FX_M_UNDERWATER_WAKE, vec3_origin);
}

// The argument is the value in the frame tables: 0 from walks and the stand, 1 from runs. Slow
// strokes sound one time in five at half volume, fast ones every other time and louder.
void fish_swim_sound(edict_s *self, float running)
{
    if (running == 0) {
        if (irand(0, 4) == 0)
            FishSound(self, irand(0, 1) ? SND_SLOWSWIM2 : SND_SLOWSWIM1, CHAN_BODY, 0.5f, ATTN_IDLE);
    } else if (irand(0, 1) == 0) {
        FishSound(self, irand(0, 1) ? SND_FASTSWIM2 : SND_FASTSWIM1, CHAN_BODY, 0.75f, ATTN_IDLE);
    }
}

void fish_growl(edict_s *) {}

// ---------------------------------------------------------------------------
// Ends of moves

void EndOfSwim(edict_s *self, bool running)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (mi.ai_mood == MOOD_PURSUE) {
        fish_hunt(self);
        return;
    }
    const int r = irand(0, 10);
    if (r < 4) {
        const bool rare = irand(0, 3) == 0;
        // Three times in four the fish keeps its gait, since MOOD_WANDER leads to the run and
        // MOOD_STAND to the walk. This must be settled before fish_new_direction, which acts on
        // it.
        mi.ai_mood = running ? (rare ? MOOD_STAND : MOOD_WANDER) : (rare ? MOOD_WANDER : MOOD_STAND);
        fish_new_direction(self);
    } else if (r < 6) {
        Idle(self);
    }
}

void finished_swim(edict_s *self) { EndOfSwim(self, false); }
void finished_runswim(edict_s *self) { EndOfSwim(self, true); }

// Ends the stand. The mood is usually still MOOD_STAND here, so a fish that moves off does so at a
// walk; if it surfaced meanwhile, its mood is MOOD_WANDER and it runs.
void fish_idle(edict_s *self)
{
    if (self->monsterinfo.ai_mood == MOOD_PURSUE)
        fish_hunt(self);
    else if (irand(0, 3) == 0)
        SetAnim(self, ANIM_STAND1);
    else
        fish_new_direction(self);
}

void finished_fish_pain(edict_s *self)
{
    self->monsterinfo.ai_mood = MOOD_WANDER;
    // fish_think does not steer until the state is FISH_ALIVE again. The hunt below is called
    // while anim_id is still the pain move, which is how fish_hunt knows to fall back to idling.
    self->dead_state = FISH_ALIVE;
    if (self->water_depth == WATER_UNDER)
        fish_hunt(self);
}

// Ends the death move. Replacing the think makes fish_think return straight after M_MoveFrame, so
// the think time set here is not overwritten.
void fish_dead(edict_s *self)
{
    VectorClear(self->velocity);
    self->dead_state = FISH_DEAD;
    self->takedamage = 1;
    self->think = G_CB(fish_deadfloat);
    self->think_time = level.time + 0.1f;
    gi.RemoveEffects(self, FX_RAND_WATER_BUBBLE);
    // Zero means the fish has no bubble effect, so only a real number is handed back; it is zeroed
    // afterwards so that the same number is not released twice.
    if (self->persistent_fx >= 1 && self->persistent_fx <= MAX_PERSISTANT_EFFECTS)
        gi.RemovePersistantEffect(self->persistent_fx, BUBBLES_REMOVER);
    self->persistent_fx = 0;
    gi.linkentity(self);
}

// ---------------------------------------------------------------------------
// Thinks

void fish_think(edict_s *self);

// The think of a sleeping fish, and its first think after spawning. It looks for a player every
// two seconds, so waking may lag by that much, and then hands over to fish_think.
void fish_check_distance(edict_s *self)
{
    self->think_time = level.time + 2;
    if (gi.CheckDistances(self->entstate.origin, WAKE_DISTANCE)) {
        self->think = G_CB(fish_think);
        self->think_time = level.time + 0.1f;
    }
}

// At the surface it sends one wake and one splash, and dives again.
void BreakSurface(edict_s *self)
{
    // The trace runs down from near the top of the box to its bottom, from 6 above the origin to 8
    // below it for a full-size fish, and finds the water surface where the wake is placed.
    vec3_t top, bottom;
    VectorCopy(self->entstate.origin, top);
    top[2] += self->box_max[2] * 0.75f;
    VectorCopy(self->entstate.origin, bottom);
    bottom[2] += self->box_min[2];
    trace_s tr;
    gi.trace(top, vec3_origin, vec3_origin, bottom, self, MASK_LIQUID, &tr);
    if (!cinematicfreeze->value) {
        vec3_t forward, wake;
        AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
        VectorScale(forward, 200, wake);
        // Packs the direction opposite to the yaw into one byte, with 360 degrees scaled to 255: a
        // yaw of 90 gives 270 and is sent as 191.
        const int heading = static_cast<int>((self->entstate.angles[YAW] + 180) * 0.7083333f) & 0xff;
        gi.CreateEffect(nullptr, FX_WATER_WAKE, 0, tr.endpos, "sbv", G_EntityNumber(self), heading, wake);
    }
    FishSound(self, SND_SPLASH, CHAN_WEAPON);
    // Any value but zero marks the splash as done. fish_think clears it once the fish is fully
    // under, so each surfacing makes one splash.
    self->count = 6;
}

// One step every tenth of a second: find or drop the enemy, sleep if no player is near, play the
// animation frame, then steer. The frame comes first because its functions choose the speed, the
// ideal angles and the turning flag that the steering uses.
void fish_think(edict_s *self)
{
    self->think_time = level.time + 0.1f;
    if (!self->enemy)
        FindTarget(self);
    // An enemy out of the water cannot be followed, so it is given up.
    if (self->enemy && self->enemy->water_depth == 0)
        self->enemy = nullptr;

    if (!gi.CheckDistances(self->entstate.origin, WAKE_DISTANCE)) {
        // Without this the fish would keep drifting on its last velocity while it sleeps.
        VectorClear(self->velocity);
        self->think = G_CB(fish_check_distance);
        return;
    }
    M_MoveFrame(self);
    // The frame may have freed the fish or, through fish_dead, given it another think; in either
    // case nothing more of it may be touched here.
    if (!self->in_use || self->think != fish_think)
        return;
    self->think_time = level.time + 0.1f;
    // In pain or dying the animation still plays, but the fish does not steer and keeps the
    // velocity those states left it.
    if (self->dead_state != FISH_ALIVE)
        return;

    Classify(self);
    if (self->water_depth < WATER_UNDER) {
        PitchSpeed(self) = PITCH_SPEED_SURFACE;
        self->enemy = nullptr;
        self->monsterinfo.ai_mood = MOOD_WANDER;
        // A negative pitch points down here, as the sine below shows. An ideal of -20 is folded to
        // 340; from level, at 10 degrees a think, the pitch goes to 350, whose sine is negative,
        // so the fish starts to sink.
        self->move_dir[PITCH] = flrand(-35, -15);
        if (self->count == 0)
            BreakSurface(self);
    } else {
        PitchSpeed(self) = PITCH_SPEED_DIVING;
        self->count = 0;
    }
    reset_fish_movedir(self);
    M_ChangeFishPitch(self);

    const float pitch = self->entstate.angles[PITCH] * DEG_TO_RAD;
    // Swimming straight, the velocity follows the angles just reached, not the ideal ones, so the
    // path curves. During a turning move there is no horizontal speed, only the climb or dive.
    if (!Turning(self)) {
        M_ChangeFishYaw(self);
        const float yaw = self->entstate.angles[YAW] * DEG_TO_RAD;
        VectorSet(self->velocity, std::cos(yaw) * std::cos(pitch), std::sin(yaw) * std::cos(pitch), std::sin(pitch));
        VectorScale(self->velocity, self->speed, self->velocity);
    } else {
        VectorSet(self->velocity, 0, 0, self->speed * std::sin(pitch));
    }
    M_WorldEffects(self);
}

// ---------------------------------------------------------------------------
// Moves: model frame numbers, with what each frame does

// The first frame of every move takes the turn chosen for it.
constexpr animframe_s First(int frame, frameaction_t action = nullptr, float value = 0, think_t think = nullptr)
{
    return FM(frame, fish_update_yaw, 0, 0, 0, action, value, think);
}

// Aiming on the other frames keeps the ideal angles on a moving enemy, so fish_think goes on
// turning toward it until the bite on frame 5.
const animframe_s fish_frames_bite[] = {
    First(0, nullptr, 0, fish_target), F(1, nullptr, 0, fish_target), F(2, nullptr, 0, fish_target),
    F(3, nullptr, 0, fish_target),     F(4, nullptr, 0, fish_target), F(5, nullptr, 0, fishbite),
    F(6, nullptr, 0, fish_target),
};
// Two bites, on frames 11 and 16, with aiming between them; each checks the range for itself.
const animframe_s fish_frames_melee[] = {
    First(7, nullptr, 0, fish_target), F(8, nullptr, 0, fish_target),  F(9, nullptr, 0, fish_target),
    F(10, nullptr, 0, fish_target),    F(11, nullptr, 0, fishbite),    F(12, nullptr, 0, fish_target),
    F(13, nullptr, 0, fish_target),    F(14, nullptr, 0, fish_target), F(15, nullptr, 0, fish_target),
    F(16, nullptr, 0, fishbite),       F(17, nullptr, 0, fish_target), F(18, nullptr, 0, fish_target),
    F(19, nullptr, 0, fish_target),    F(20, nullptr, 0, fish_target),
};
const animframe_s fish_frames_run1[] = {
    First(90),
    F(91, nullptr, 0, fish_under_water_wake),
    F(92),
    F(93, fish_swim_sound, 1, fish_growl),
    F(94),
    F(95),
    F(96, nullptr, 0, fish_growl),
    F(97, fish_swim_sound, 1, fish_chase),
};
// The turning moves have no fish_chase, so a jump is played out before fish_run or fish_walk
// chooses again.
const animframe_s fish_frames_run2[] = {
    First(98), F(99), F(100), F(101), F(102, fish_swim_sound, 1), F(103), F(104), F(105), F(106),
};
const animframe_s fish_frames_run3[] = {
    First(107), F(108), F(109), F(110), F(111), F(112, fish_swim_sound, 1), F(113), F(114), F(115),
};
const animframe_s fish_frames_walk1[] = {
    First(58),
    F(59),
    F(60),
    F(61),
    F(62),
    F(63),
    F(64, nullptr, 0, fish_growl),
    F(65),
    F(66, fish_swim_sound, 0),
    F(67),
    F(68, nullptr, 0, fish_chase),
    F(69),
    F(70),
    F(71),
    F(72),
    F(73),
    F(74),
    F(75),
    F(76, nullptr, 0, fish_growl),
    F(77),
    F(78, fish_swim_sound, 0),
    F(79),
    F(80),
    F(81, nullptr, 0, fish_chase),
};
const animframe_s fish_frames_walk2[] = {
    First(125), F(126), F(127), F(128), F(129, fish_swim_sound, 0), F(130), F(131), F(132), F(133),
};
const animframe_s fish_frames_walk3[] = {
    First(116), F(117), F(118), F(119), F(120), F(121, fish_swim_sound, 0), F(122), F(123), F(124),
};
// The stand plays the same model frames as the walk, 58 to 81; what sets it apart is the slow
// drift chosen by Idle. The search for a target waits for the last frame.
const animframe_s fish_frames_stand1[] = {
    First(58, ai_stand),       F(59, ai_stand), F(60, ai_stand), F(61, ai_stand),
    F(62, ai_stand),           F(63, ai_stand), F(64, ai_stand), F(65, ai_stand),
    F(66, fish_swim_sound, 0), F(67, ai_stand), F(68, ai_stand), F(69, ai_stand),
    F(70, ai_stand),           F(71, ai_stand), F(72, ai_stand), F(73, ai_stand),
    F(74, ai_stand),           F(75, ai_stand), F(76, ai_stand), F(77, ai_stand),
    F(78, fish_swim_sound, 0), F(79, ai_stand), F(80, ai_stand), F(81, ai_stand, 0, fish_chase),
};
const animframe_s fish_frames_pain1[] = {First(82), F(83), F(84), F(85), F(86), F(87), F(88)};
constexpr auto    fish_frames_death = Frames(First(25), FrameRun<32>(F(26)));

// The second argument runs when the move ends and chooses what comes next, which is where most of
// the fish's decisions are made.
const animmove_s fish_move_bite = Move(fish_frames_bite, fish_pause);
const animmove_s fish_move_melee = Move(fish_frames_melee, fish_pause);
const animmove_s fish_move_run1 = Move(fish_frames_run1, finished_runswim);
const animmove_s fish_move_run2 = Move(fish_frames_run2, fish_run);
const animmove_s fish_move_run3 = Move(fish_frames_run3, fish_run);
const animmove_s fish_move_walk1 = Move(fish_frames_walk1, finished_swim);
const animmove_s fish_move_walk2 = Move(fish_frames_walk2, fish_walk);
const animmove_s fish_move_walk3 = Move(fish_frames_walk3, fish_walk);
const animmove_s fish_move_stand1 = Move(fish_frames_stand1, fish_idle);
const animmove_s fish_move_pain1 = Move(fish_frames_pain1, finished_fish_pain);
const animmove_s fish_move_death = Move(fish_frames_death, fish_dead);

const MoveName fish_moves[NUM_ANIMS] = {
    {"fish_move_bite", &fish_move_bite},     {"fish_move_melee", &fish_move_melee},
    {"fish_move_run1", &fish_move_run1},     {"fish_move_run2", &fish_move_run2},
    {"fish_move_run3", &fish_move_run3},     {"fish_move_walk1", &fish_move_walk1},
    {"fish_move_walk2", &fish_move_walk2},   {"fish_move_walk3", &fish_move_walk3},
    {"fish_move_stand1", &fish_move_stand1}, {"fish_move_pain1", &fish_move_pain1},
    {"fish_move_death", &fish_move_death},
};
const classfiles_s fish_files(FISH_MODEL, fish_moves, FishSoundNames);

// ---------------------------------------------------------------------------
// Message receivers

void SkinUp(edict_s *self)
{
    // Skins 0 and 2 are the two unhurt looks given at spawn, and each is followed by its wounded
    // one. The odd numbers are left alone, so pain followed by death moves the skin only once.
    if (self->entstate.skinnum == 0 || self->entstate.skinnum == 2)
        self->entstate.skinnum++;
}

void fish_pain(edict_s *self, qmessage_s *msg)
{
    const int force = M_ReadPain(msg).forced;
    // Skipped only when the draw is exactly 0, which is as good as never.
    if (!force && flrand(0, 3) == 0)
        return;
    SetAnim(self, ANIM_PAIN1);
    VectorClear(self->velocity);
    // Stops the steering in fish_think until finished_fish_pain sets the state back, so the
    // cleared velocity holds while the pain move plays.
    self->dead_state = FISH_IN_PAIN;
    if (irand(0, 2) == 0)
        SkinUp(self);
    FishSound(self, irand(0, 1) ? SND_PAIN2 : SND_PAIN1, CHAN_WEAPON);
}

void FishGib(edict_s *self)
{
    FishSound(self, SND_GIB, CHAN_BODY);
    BecomeDebris(self);
}

// Health below -60 bursts the fish at once, with no death move; at exactly -60 it still dies
// whole. Otherwise fish_think keeps playing frames until the death move ends in fish_dead.
void fish_death(edict_s *self, qmessage_s *)
{
    VectorClear(self->velocity);
    self->dead_state = FISH_DEAD;
    if (self->health < -60) {
        FishGib(self);
        return;
    }
    FishSound(self, SND_DIE, CHAN_WEAPON);
    SkinUp(self);
    SetAnim(self, ANIM_DEATH);
}

// Damage to the corpse adds up in its health, so a body that died whole can still be broken apart
// later.
void fish_dead_pain(edict_s *self, qmessage_s *)
{
    if (self->health < -60)
        BecomeDebris(self);
}

const msgreceiver_s fish_receivers[] = {
    {GMSG_PAIN, fish_pain},
    {GMSG_DEATH, fish_death},
    {GMSG_DEATH_PAIN, fish_dead_pain},
};

}  // namespace

void FishStaticsInit() { fish_resources = M_ClassStatics(CID_FISH, fish_receivers, fish_files); }

void SP_monster_fish(edict_s *self)
{
    if (deathmatch->value == 1) {
        G_FreeEdict(self);
        return;
    }
    level.creature_total++;
    monsterinfo_s &mi = self->monsterinfo;
    M_StartHealth(self, 50);
    if (!self->mass)
        self->mass = 120;
    self->server_flags &= ~SVF_DEADMONSTER;
    self->server_flags |= SVF_MONSTER | SVF_NO_IMPACT | SVF_NO_IMPACT_DAMAGE;
    self->entstate.render_flags |= RF_MONSTER;
    self->entstate.effect_flags |= EF_CREATURE;
    self->takedamage = 2;
    self->clip_mask = MASK_MONSTERSOLID;
    self->materialtype = MAT_FLESH;
    self->entity_flags |= FL_SWIM | FL_NO_KNOCKBACK;
    mi.aiflags |= AIF_NIGHTEYE | AIF_NOALERT;
    self->solid = SOLID_BBOX;
    self->movetype = PHYSICSTYPE_STEP;
    VectorCopy(self->entstate.origin, self->entstate.prev_origin);
    // The ideal starts as the facing, so the fish does not swing round on its first steps.
    VectorCopy(self->entstate.angles, self->move_dir);
    mi.wakeup_distance = 1024;
    mi.oldenemy_time = -1;
    self->entstate.frame = 0;
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->class_id = CID_FISH;
    // Every fish starts asleep, so one placed far from any player costs only a distance check.
    self->think = G_CB(fish_check_distance);
    self->think_time = level.time + 0.1f;
    PitchSpeed(self) = PITCH_SPEED_DIVING;
    VectorClear(self->added_velocity);
    self->entstate.skinnum = irand(0, 1) ? 2 : 0;
    self->dead_state = FISH_ALIVE;
    self->isBlocked = G_CB(fish_blocked);
    mi.ai_mood = MOOD_STAND;
    SetTurning(self, false);
    SpeedFactor(self) = flrand(0.65f, 1.0f);
    // Only a scale of exactly 1 is replaced by a random size; any other value set beforehand is
    // kept. Zero counts as 1 for the box below. At 0.5 the box is 8 to each side and 4 up and
    // down, which also shortens Reach.
    if (self->entstate.scale == 1)
        self->entstate.scale = mi.base_scale = flrand(0.5f, 1.0f);
    const float s = self->entstate.scale ? self->entstate.scale : 1;
    VectorSet(self->box_min, -16 * s, -16 * s, -8 * s);
    VectorSet(self->box_max, 16 * s, 16 * s, 8 * s);
    self->entstate.modelindex = static_cast<byte>(fish_resources->modelindex);
    const int fx = gi.CreatePersistantEffect(self, FX_RAND_WATER_BUBBLE, FXF_AT_OWNER | FXF_TO_ALL, nullptr, "");
    self->persistent_fx = fx > 0 ? fx : 0;  // none to spare: it lives without bubbles
    SetAnim(self, ANIM_STAND1);
    gi.linkentity(self);
    // The sleeping think never classifies, so the gravity set here from the water at the spawn
    // point holds until the fish wakes.
    Classify(self);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_fish, G_CALLBACK(fish_run), G_CALLBACK(fish_walk), G_CALLBACK(fish_target), G_CALLBACK(fish_hunt),
            G_CALLBACK(fish_chase), G_CALLBACK(fishbite), G_CALLBACK(fish_pause), G_CALLBACK(fish_blocked),
            G_CALLBACK(fish_update_yaw), G_CALLBACK(fish_under_water_wake), G_CALLBACK(fish_swim_sound),
            G_CALLBACK(fish_growl), G_CALLBACK(finished_swim), G_CALLBACK(finished_runswim), G_CALLBACK(fish_idle),
            G_CALLBACK(finished_fish_pain), G_CALLBACK(fish_dead), G_CALLBACK(fish_check_distance),
            G_CALLBACK(fish_think), G_CALLBACK(FishGib), G_CALLBACK(fish_pain), G_CALLBACK(fish_death),
            G_CALLBACK(fish_dead_pain), G_CALLBACK(SP_monster_fish));
