// The gorgon's movement and special attacks: the leap attack and the forced
// jump with their landing, the hops, entering, swimming in and leaping out
// of water (driven by its pre-think), snatching a victim in its jaws,
// shaking, tossing and goring it, slipping on a sharp turn, and evading
// what is thrown at it.
#include "m_gorgon_local.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gorgon {

namespace {

// Liquids are in the mask so that the downward probe stops at a water surface instead of running
// on to the bottom; PlanJump then accepts either solid ground or water as a landing.
constexpr int   JUMP_PROBE_MASK = MASK_MONSTERSOLID | MASK_LIQUID;
constexpr float JUMP_REACH = 400;
constexpr int   SPLASH_SIZE = 224;

// ANIM_TO_SWIM and ANIM_OUT_WATER are left out on purpose of this test's use: gorgon_prethink
// turns these moves into a run once the body is dry, and the leap out of water has to play on
// through the air.
bool SwimMove(const edict_s *self)
{
    return PlayingAnim(self, ANIM_SWIM) || PlayingAnim(self, ANIM_SWIM_BITE_A) || PlayingAnim(self, ANIM_SWIM_BITE_B);
}

// gorgon_prethink drops the victim as soon as none of these plays, so a new move that carries or
// waits for a victim has to be added here.
bool HoldMove(const edict_s *self)
{
    return PlayingAnim(self, ANIM_SNATCHLOW) || PlayingAnim(self, ANIM_SNATCHHI) || PlayingAnim(self, ANIM_SNATCH) ||
           PlayingAnim(self, ANIM_READYCATCH) || PlayingAnim(self, ANIM_CATCH);
}

// The victim in the jaws while it is still that entity and alive.
edict_s *Toy(edict_s *self)
{
    edict_s *v = HeldToy(self);
    // The pointer alone proves nothing, because an entity slot can be reused; the spawn time must
    // match too. A dead victim also gives null while HeldToy stays set, and LostToy uses that
    // difference to tell a lost victim from empty jaws.
    if (!v || !v->in_use || v->spawn_time != HeldToyStamp(self) || v->health <= 0)
        return nullptr;
    return v;
}

// A victim gone from the jaws (freed, its slot reused, or dead) ends the
// snatch; false when the jaws held nothing.
bool LostToy(edict_s *self)
{
    if (!HeldToy(self))
        return false;
    // The release clears HeldToy, so the second release inside gorgon_done_gore finds nothing to
    // do. gorgon_done_gore also picks the next move, so a caller that gets true must not set
    // another one.
    gorgon_release_toy(self);
    gorgon_done_gore(self);
    return true;
}

void Splash(edict_s *self, int flags)
{
    const vec3_t up = {0, 0, 1};
    gi.CreateEffect(nullptr, FX_WATER_ENTRY_SPLASH, flags, self->entstate.origin, "bd", SPLASH_SIZE, up);
}

// The effect is tied to the owner and restarted on the first frame of each swimming move;
// gorgon_prethink removes it by the same effect id on leaving the water.
void gorgon_water_wake(edict_s *self)
{
    gi.CreateEffect(self, FX_M_EFFECTS, FXF_AT_OWNER, self->entstate.origin, "bv", FX_M_UNDERWATER_WAKE, vec3_origin);
}

// The jump onto the ground or water 60 units past `targ`, as a velocity;
// false when a downward probe finds nothing to land on.
bool PlanJump(edict_s *self, const vec3_t targ, vec3_t velocity)
{
    monsterinfo_s &mi = self->monsterinfo;
    vec3_t         angles = {0, 0, 0};
    if (self->enemy)
        angles[YAW] = anglemod(-self->enemy->entstate.angles[YAW]);
    else
        VectorCopy(self->entstate.angles, angles);
    vec3_t forward, probe, below;
    AngleVectors(angles, forward, nullptr, nullptr);
    VectorMA(targ, 60, forward, probe);
    VectorCopy(probe, below);
    below[2] -= 1024;
    trace_s tr;
    // The probe sweeps the gorgon's own box, so the landing has to be found for its full width, at
    // most 1024 units below the point past the target.
    gi.trace(probe, self->box_min, self->box_max, below, self, JUMP_PROBE_MASK, &tr);
    if (tr.fraction >= 1 || !(tr.contents & (CONTENTS_SOLID | CONTENTS_WATER)))
        return false;

    // Nothing on the gorgon is written before this point, so a jump refused by the probe leaves
    // its timers and yaw as they were.
    self->impact_time = level.time + 0.5f;
    vec3_t aim, v, aim_angles;
    VectorCopy(probe, aim);
    aim[2] += 180;
    VectorSubtract(aim, self->entstate.origin, v);
    mi.yaw_offset = vectoyaw(v);
    // The speed grows with the distance to a point 180 above the landing. With the probe 240 ahead
    // at the same height, v is 240 along and 180 up, its length 300 and s 1.5; the horizontal part
    // of the direction is 0.8, which gives 360 along and 300 up.
    const float s = VectorLength(v) * 0.005f;
    vectoangles(v, aim_angles);
    AngleVectors(aim_angles, forward, nullptr, nullptr);
    VectorSet(velocity, forward[0] * 300 * s, forward[1] * 300 * s, 200 * s);
    // gorgon_ai_swim tests this time before it leaps out of water, so a planned jump that ends in
    // water is followed by swimming until three seconds after the plan.
    mi.jump_time = level.time + 3;
    return true;
}

// ---------------------------------------------------------------------------
// Jumps and hops

void gorgon_jump(edict_s *self)
{
    // Called on frame 135 of ANIM_MELEE10. If the target is in reach but no landing is found, the
    // velocity stays as it is and the move runs on into its landing checks; with no target in
    // reach the move is dropped for a roar, about one time in four, or a run.
    vec3_t targ;
    if (MG_GetTargOrg(self, targ) && VectorSeparation(targ, self->entstate.origin) <= JUMP_REACH) {
        vec3_t velocity;
        if (PlanJump(self, targ, velocity))
            VectorCopy(velocity, self->velocity);
        return;
    }
    SetAnim(self, irand(0, 3) == 0 ? ANIM_ROAR2 : ANIM_RUN1);
}

// A non-zero move_dir is a jump planned earlier by gorgon_check_jump. It is used once and cleared,
// so the next forced jump without a plan takes the random forward leap below instead of repeating
// the old one.
void gorgonApplyJump(edict_s *self)
{
    if (!VectorCompare(self->move_dir, vec3_origin)) {
        self->impact_time = level.time + 0.5f;
        VectorCopy(self->move_dir, self->velocity);
        VectorClear(self->move_dir);
        return;
    }
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorMA(self->velocity, flrand(200, 400), forward, self->velocity);
    self->velocity[2] = flrand(100, 200);
}

void gorgon_check_landed(edict_s *self)
{
    if (self->velocity[0] || self->velocity[1]) {
        // The turn rate is cut to a third for this one call, so the body swings slowly into its
        // line of flight, and is then put back for the other moves.
        const float speed = self->yaw_speed;
        self->ideal_yaw = vectoyaw(self->velocity);
        self->yaw_speed = speed / 3;
        MG_ChangeWhichYaw(self, true);
        self->yaw_speed = speed;
    }
    if (self->groundentity) {
        SetAnim(self, irand(0, 1) ? ANIM_LAND : ANIM_LAND2);
        return;
    }
    // While it still rises there is nothing to look for below; without this test the leap could
    // end in a landing move just after take-off.
    if (self->velocity[2] >= 0)
        return;
    vec3_t below;
    // Looks half a second ahead along the flight, from the bottom of the box: falling at 200, the
    // point tested lies 100 units below the feet. The landing or swimming move so starts before
    // contact.
    VectorMA(self->entstate.origin, 0.5f, self->velocity, below);
    below[2] += self->box_min[2];
    const int contents = gi.pointcontents(below);
    if (contents & CONTENTS_SOLID)
        SetAnim(self, irand(0, 1) ? ANIM_LAND : ANIM_LAND2);
    else if (contents & CONTENTS_WATER)
        SetAnim(self, ANIM_TO_SWIM);
}

// ANIM_INAIR is a single frame that runs gorgon_check_landed, so a fall longer than the jump's own
// frames goes on being tested until ground or water is found.
void gorgon_go_inair(edict_s *self) { SetAnim(self, ANIM_INAIR); }

void gorgon_hop(edict_s *self)
{
    // The frame table calls this function twice: frame 104 starts the hop and frame 108 ends its
    // rise with a small downward speed. The test must come first, or the second call would launch
    // the gorgon again.
    if ((self->entstate.frame & 0xffff) == 108) {
        self->velocity[2] = -10;
        self->movetype = PHYSICSTYPE_STEP;
        return;
    }
    vec3_t forward, right, angles;
    VectorCopy(self->entstate.angles, angles);
    if (PlayingAnim(self, ANIM_MELEE6)) {
        // The yaw is turned 15 degrees before the side vector is taken, which gives the side hop a
        // slight forward drift: on a level body, 60 units of speed become about 58 to the left and
        // 16 forward. ANIM_MELEE7 mirrors this to the right.
        angles[YAW] -= 15;
        AngleVectors(angles, nullptr, right, nullptr);
        VectorScale(right, -60, self->velocity);
    } else if (PlayingAnim(self, ANIM_MELEE7)) {
        angles[YAW] += 15;
        AngleVectors(angles, nullptr, right, nullptr);
        VectorScale(right, 60, self->velocity);
    } else {
        AngleVectors(angles, forward, nullptr, nullptr);
        VectorScale(forward, PlayingAnim(self, ANIM_MELEE8) ? 75.0f : -75.0f, self->velocity);
    }
    // Added after the scaling above, which overwrites all three components of the velocity.
    self->velocity[2] += 175;
}

// ---------------------------------------------------------------------------
// Water

void gorgonCheckInWater(edict_s *self)
{
    vec3_t below;
    VectorCopy(self->entstate.origin, below);
    below[2] -= 32;
    trace_s tr;
    // Run on each of the five frames of ANIM_TO_SWIM. Something solid or an entity within 32 units
    // below means there is no depth to swim in, so the gorgon goes to ANIM_INAIR, whose check
    // turns standing on ground into a landing.
    gi.trace(self->entstate.origin, self->box_min, self->box_max, below, self, MASK_MONSTERSOLID, &tr);
    if (tr.fraction < 1 && (tr.contents & (CONTENTS_SOLID | CONTENTS_ENTITY)))
        SetAnim(self, ANIM_INAIR);
}

void gorgonGoSwim(edict_s *self) { SetAnim(self, ANIM_SWIM); }

void gorgon_ai_swim(edict_s *self, float dist)
{
    monsterinfo_s &mi = self->monsterinfo;
    // Runs first so that gravity, splash and flags match the water state of this frame before any
    // steering.
    gorgon_prethink(self);
    M_ThinkMood(self, false);

    vec3_t dir;
    MG_SetNormalizeVelToGoal(self, dir);
    if (VectorCompare(dir, vec3_origin)) {
        // With no direction to swim in, the gorgon coasts and loses a fifth of its speed per
        // frame: 200, 160, 128.
        VectorScale(self->velocity, 0.8f, self->velocity);
        return;
    }
    self->ideal_yaw = vectoyaw(dir);
    MG_ChangeYaw(self);
    // The sum is rescaled to 200 just below, so dist does not set the speed but how hard the path
    // bends toward the goal: 31 adds 93 along dir, and the -1 of the leaping frames adds 150 for a
    // sharper turn.
    VectorMA(self->velocity, dist == -1 ? 150 : 3 * dist, dir, self->velocity);
    VectorNormalize(self->velocity);
    VectorScale(self->velocity, 200, self->velocity);

    edict_s *enemy = self->enemy;
    if (!enemy)
        return;
    vec3_t to, angles;
    VectorSubtract(enemy->entstate.origin, self->entstate.origin, to);
    vectoangles(to, angles);
    MG_ChangePitch(self, angles[PITCH], 10);
    // The frames that lead up to the leap out of water pass -1 and stop here, so they steer
    // without starting a bite or a second leap. The enemy is compared again after M_ValidTarget
    // because the distance and angles above were worked out for the old one.
    if (dist == -1 || !LevelTimePassed(mi.attack_finished) || !M_ValidTarget(self, enemy) || self->enemy != enemy ||
        !clear_visible(self, enemy) || !infront(self, enemy))
        return;
    const float d = VectorLength(to);
    // A tenth of the speed is added to the bite's reach, 20 units at the usual 200, for the ground
    // covered while the jaws close.
    const float reach = mi.melee_range + VectorLength(self->velocity) * 0.1f;
    if (d >= reach) {
        // Out of biting reach, a leap needs an enemy that is not in water, is nearer than 400, and
        // an expired jump_time; otherwise the gorgon swims on.
        if (LevelTimePassed(mi.jump_time) && !(enemy->entity_flags & FL_INWATER) && d < JUMP_REACH)
            SetAnim(self, ANIM_OUT_WATER);
        return;
    }
    SetAnim(self, irand(0, 1) ? ANIM_SWIM_BITE_B : ANIM_SWIM_BITE_A);
    // The pause shrinks with skill: up to three seconds at skill 0, up to one at skill 2 and none
    // at skill 3.
    mi.attack_finished = level.time + flrand(0, 3 - skill->value);
}

void gorgonJumpOutWater(edict_s *self)
{
    vec3_t targ;
    if (self->enemy) {
        VectorCopy(self->enemy->entstate.origin, targ);
    } else {
        vec3_t forward;
        AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
        VectorMA(self->entstate.origin, 100, forward, targ);
    }
    // The offset to the target is used as the velocity, so the horizontal gap would be crossed in
    // about a second. For an enemy 200 away and 50 higher this gives 200 along and 280 up. The
    // frames that follow do not call gorgon_ai_swim, which would cut the leap back to a speed of
    // 200.
    VectorSubtract(targ, self->entstate.origin, self->velocity);
    self->velocity[2] = targ[2] + 30 - self->entstate.origin[2] + 200;
}

void gorgonForward(edict_s *self, float dist)
{
    vec3_t forward, dir;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorCopy(self->velocity, dir);
    VectorNormalize(dir);
    // Pushes only as far as the flight strays from the facing. With dist 100, flight straight
    // ahead adds nothing, flight at a right angle or no motion adds 100, and flight straight
    // backward adds 200.
    const float f = dist * (1 - DotProduct(forward, dir));
    if (f > 0)
        VectorMA(self->velocity, f, forward, self->velocity);
}

void gorgonFixPitch(edict_s *self) { MG_ChangePitch(self, 0, 10); }
// Ends the levelling that gorgonFixPitch does over nine frames of the leap out of water, so no
// tilt is left when the gorgon stands again.
void gorgonZeroPitch(edict_s *self) { self->entstate.angles[PITCH] = 0; }

// ---------------------------------------------------------------------------
// The victim in the jaws

void gorgon_anger_sound(edict_s *self)
{
    // Six bands of ten values each make a noise and 60 to 100 are silent, so about two calls in
    // five make no sound; the enemy is still dealt with below in either case.
    const int r = irand(0, 100);
    if (r <= 9)
        PlaySlot(self, SND_PAIN1, CHAN_VOICE);
    else if (r <= 19)
        PlaySlot(self, SND_PAIN2, CHAN_VOICE);
    else if (r <= 29)
        PlaySlot(self, SND_MELEEHIT1, CHAN_WEAPON);
    else if (r <= 39)
        PlaySlot(self, SND_MELEEHIT2, CHAN_WEAPON);
    else if (r <= 49)
        PlaySlot(self, SND_DIE, CHAN_VOICE);
    else if (r <= 59)
        gorgon_growl(self);
    edict_s *enemy = self->enemy;
    if (!enemy)
        return;
    // Only what it shakes in its jaws is torn; a snarl in a slip or at
    // anyone else hurts no one.
    if (enemy == Toy(self) && !enemy->client)
        QPostMessage(enemy, GMSG_DISMEMBER, PRI_DIRECTIVE, "ii", static_cast<int>(enemy->health * 0.5f), irand(1, 13));
    QPostMessage(enemy, GMSG_PAIN, PRI_DIRECTIVE, "eeiii", enemy, self, 0, 0, 0);
}

void gorgon_miss_sound(edict_s *self) { PlaySlot(self, irand(0, 1) ? SND_MELEEMISS2 : SND_MELEEMISS1, CHAN_WEAPON); }

void gorgon_check_snatch(edict_s *self, float f, float r, float u)
{
    const float scale = Scale(self);
    // The floor of 24 keeps small gorgons able to snatch: scale 1 would give 12.8 and uses 24,
    // while scale 2 gives 25.6.
    const float reach = std::max(12.8f * scale, 24.0f);
    vec3_t      forward, right, up, mouth, end;
    AngleVectors(self->entstate.angles, forward, right, up);
    // The mouth is taken as the front of the box at half its top height, and f, r and u are
    // offsets from there. The low snatch passes u as -48 and the high one 56.
    VectorMA(self->entstate.origin, self->box_max[0], forward, mouth);
    VectorMA(mouth, 0.5f * self->box_max[2], up, mouth);
    VectorMA(mouth, f, forward, end);
    VectorMA(end, r, right, end);
    VectorMA(end, u, up, end);
    trace_s tr;
    gi.trace(mouth, vec3_origin, vec3_origin, end, self, MASK_MELEE_LINE, &tr);

    edict_s *victim = self->enemy;
    // The traced line only tells how far the jaws can go before something blocks them. What is
    // caught is the current enemy, if its origin lies within reach of that end point, not whatever
    // the line happened to hit.
    if (victim && victim->health > 0 && VectorSeparation(victim->entstate.origin, tr.endpos) <= reach) {
        victim->entity_flags |= FL_FLY;
        if (victim->movetype > 9)  // never true: the physics kinds end at 8
            victim->movetype = PHYSICSTYPE_FLY;
        if (victim->client) {
            // A held player's next think is put ten seconds off; gorgon_release_toy sets it back
            // to the present time, so a hold has to end through that function.
            victim->think_time = level.time + 10;
        } else {
            // gorgon_release_toy reads this flag to know that a monster was really held before it
            // decides on a death message.
            victim->monsterinfo.aiflags |= AIF_HELD;
            victim->count = irand(1, 5);
        }
        VectorClear(victim->velocity);
        VectorClear(victim->angle_velocity);
        HeldToy(self) = victim;
        // Written together with the pointer, since Toy and gorgon_release_toy both ignore a victim
        // whose spawn time differs.
        HeldToyStamp(self) = victim->spawn_time;
        return;
    }
    self->msgHandler = G_CB(DefaultMsgHandler);
    if (victim && victim->classname && !strcmp(victim->classname, "player") && self->oldenemy &&
        self->oldenemy->health > 0)
        self->oldenemy = self->enemy = nullptr;
    // A missed low snatch plays its own frames backward as a recovery, while a missed high one
    // goes on into ANIM_MELEE2. Either way the frames that place a victim are not reached with
    // empty jaws.
    SetAnim(self, PlayingAnim(self, ANIM_SNATCHLOW) ? ANIM_MISS : ANIM_MELEE2);
}

void gorgon_toy_ofs(edict_s *self, float f, float r, float u)
{
    edict_s *toy = Toy(self);
    // A victim lost on the way ends the whole snatch here; with nothing held LostToy changes
    // nothing and the frames play on.
    if (!toy) {
        LostToy(self);
        return;
    }
    const float scale = Scale(self);
    vec3_t      forward, right, up;
    AngleVectors(self->entstate.angles, forward, right, up);
    vec3_t at;
    // The frame table's offsets are shrunk before use. At scale 1, f 40 and r -72 put the victim 8
    // units ahead and 14.4 to the left; the height takes a tenth of u plus the box's lower edge.
    VectorMA(self->entstate.origin, 0.2f * f * scale, forward, at);
    VectorMA(at, 0.2f * r * scale, right, at);
    VectorMA(at, 0.1f * (u + self->box_min[2]) * scale, up, at);
    VectorCopy(at, toy->entstate.origin);

    vec3_t v, facing;
    VectorSubtract(toy->entstate.origin, self->entstate.origin, v);
    // The direction is reversed so that the victim faces its holder, with only a tenth of the
    // height difference so that it is not tipped far up or down.
    VectorSet(facing, -v[0], -v[1], -0.1f * v[2]);
    vectoangles(facing, toy->entstate.angles);
    M_TwistHeld(toy);
    VectorClear(toy->velocity);
    VectorClear(toy->angle_velocity);
    // The origin was set by hand, so the entity must be linked again for its bounds to follow;
    // gorgon_ready_catch reads those bounds.
    gi.linkentity(toy);
    if (flrand(0, 1) < 0.5f)
        gi.CreateEffect(toy, FX_BLOOD, toy->materialtype == MAT_INSECT ? FXF_OPTION3 : 0, toy->entstate.origin, "ub", v,
                        200);
}

void gorgon_go_snatch(edict_s *self) { SetAnim(self, ANIM_SNATCH); }

void gorgon_throw_toy(edict_s *self)
{
    edict_s *toy = Toy(self);
    if (!toy)
        return;
    // The victim stays in HeldToy after the toss, because gorgon_ready_catch and gorgon_gore_toy
    // still have to find it in the air.
    M_TossHeld(toy);
    toy->groundentity = nullptr;
    if (!toy->client)
        QPostMessage(toy, GMSG_DEATH, PRI_DIRECTIVE, nullptr);
}

void gorgon_ready_catch(edict_s *self)
{
    edict_s *toy = Toy(self);
    if (!toy) {
        // A lost victim has already sent the gorgon to its next move through LostToy. With nothing
        // held, ANIM_CATCH still plays, and its end function clears up the snatch.
        if (!LostToy(self))
            SetAnim(self, ANIM_CATCH);
        return;
    }
    const float reach = std::max(25.6f * Scale(self), 48.0f);
    // The gap runs from the victim's underside to the gorgon's top. At scale 1 the reach is 48: a
    // gap of 100 waits, a gap of 30 waits while the victim falls at 60 or slower, and the same gap
    // at 100 starts the catch.
    const float h = toy->abs_min[2] - self->abs_max[2];
    // A toy come to rest on a ledge above is not waited for.
    if (h > 0 && (h > reach || toy->velocity[2] > -60) && !toy->groundentity) {
        SetAnim(self, ANIM_READYCATCH);
        return;
    }
    SetAnim(self, ANIM_CATCH);
}

void gorgon_gore_toy(edict_s *self, float dist)
{
    M_GoreLunge(self, dist);
    edict_s *toy = Toy(self);
    // count marks that the victim has been gored in this catch, so later frames only lunge;
    // gorgon_done_gore resets it.
    if (!toy || toy->health < 0 || self->count)
        return;
    const float reach = std::max(11.2f * Scale(self), 36.0f);
    // A victim still too high is left for the next frame of the catch. The last goring frame
    // passes -1, which skips this test so that the catch does not end with a live victim overhead.
    if (toy->entstate.origin[2] - self->entstate.origin[2] > reach + self->box_max[2] && dist != -1)
        return;
    PlaySlot(self, SND_MELEEMISS2, CHAN_WEAPON);
    if (dist != -1)
        self->count = 1;
    toy->materialtype = MAT_FLESH;
    // The amount of debris follows the victim's health up to a cap: 40 gives 10, and 60 or more
    // gives 15.
    SprayDebris(toy, toy->entstate.origin, std::min(toy->health / 4, 15));
    if (toy->client) {
        toy->think_time = level.time;
        // The player is let go before the damage, so the hold's flag and delayed think are undone
        // by the time the blow lands.
        gorgon_release_toy(self);
        vec3_t normal;
        VectorCopy(self->velocity, normal);
        VectorNormalize(normal);
        T_Damage(toy, self, self, self->velocity, toy->entstate.origin, normal, 2000, 300, 0, MOD_CREATURE);
        return;
    }
    PlaySlot(toy, SND_GIB, CHAN_BODY);
    // Released, and dropped as the enemy, before it turns to debris, so the gorgon keeps no
    // pointer to it in either field.
    gorgon_release_toy(self);
    if (self->enemy == toy)
        self->enemy = nullptr;
    BecomeDebris(toy);
}

// ---------------------------------------------------------------------------
// Slipping

void gorgonSlide(edict_s *self, float speed)
{
    if (!self->groundentity)
        return;
    // A speed of 0 is the call of the last rising frame, which gives back normal friction.
    if (!speed) {
        self->friction = 1;
        return;
    }
    vec3_t right;
    AngleVectors(self->entstate.angles, nullptr, right, nullptr);
    // Both slips pass -200, a push to the left, which is away from the enemy that
    // gorgonCheckSlipGo found on the right. The small lift and low friction let the body glide
    // while it lies down.
    self->velocity[0] += speed * right[0];
    self->velocity[1] += speed * right[1];
    self->velocity[2] = 50;
    self->friction = 0.2f;
}

void gorgonRoll(edict_s *self, float angle) { self->entstate.angles[ROLL] = anglemod(angle); }
// Both slips clear the flag just before frame 68 and set it again on frame 70, around the cut from
// the fallen poses to the rising ones.
void gorgonLerpOff(edict_s *self) { self->entstate.render_flags &= ~RF_FRAME_LERP; }
void gorgonLerpOn(edict_s *self) { self->entstate.render_flags |= RF_FRAME_LERP; }
void gorgondeath1_slip(edict_s *self) { gorgondeath1_fall(self); }

// ---------------------------------------------------------------------------
// Moves

const animframe_s gorgon_frames_melee6[] = {
    F(101, ai_goal_charge), F(102, ai_goal_charge), F(103, ai_goal_charge), F(104, ai_goal_charge, 0, gorgon_hop),
    F(105, ai_goal_charge), F(106, ai_goal_charge), F(107, ai_goal_charge), F(108, ai_goal_charge, 0, gorgon_hop),
    F(109, ai_goal_charge), F(110, ai_goal_charge),
};
// The first frames close in, frame 135 launches, and the ten after it look for a landing; if none
// comes in that time, the end function hands over to ANIM_INAIR.
const animframe_s gorgon_frames_melee10[] = {
    F(132, gorgon_ai_charge2),
    F(133, gorgon_ai_charge2),
    F(134, gorgon_ai_charge2, 0, gorgon_growl),
    F(135, nullptr, 0, gorgon_jump),
    F(136, nullptr, 0, gorgon_check_landed),
    F(137, nullptr, 0, gorgon_check_landed),
    F(138, nullptr, 0, gorgon_check_landed),
    F(139, nullptr, 0, gorgon_check_landed),
    F(140, nullptr, 0, gorgon_check_landed),
    F(141, nullptr, 0, gorgon_check_landed),
    F(142, nullptr, 0, gorgon_check_landed),
    F(143, nullptr, 0, gorgon_check_landed),
    F(144, nullptr, 0, gorgon_check_landed),
    F(145, nullptr, 0, gorgon_check_landed),
};
const animframe_s gorgon_frames_fjump[] = {
    F(149),
    F(150),
    F(151, nullptr, 0, gorgon_growl),
    F(152, nullptr, 0, gorgonApplyJump),
    F(153, nullptr, 0, gorgon_check_landed),
    F(154, nullptr, 0, gorgon_check_landed),
    F(155, nullptr, 0, gorgon_check_landed),
    F(156, nullptr, 0, gorgon_check_landed),
    F(157, nullptr, 0, gorgon_check_landed),
    F(158, nullptr, 0, gorgon_check_landed),
    F(159, nullptr, 0, gorgon_check_landed),
    F(160, nullptr, 0, gorgon_check_landed),
    F(161, nullptr, 0, gorgon_check_landed),
    F(162, nullptr, 0, gorgon_check_landed),
};
const animframe_s gorgon_frames_land[] = {F(146, nullptr, 0, gorgon_land), F(147, nullptr, 0, gorgon_growl), F(148)};
const animframe_s gorgon_frames_inair[] = {F(145, nullptr, 0, gorgon_check_landed)};
constexpr auto    gorgon_frames_to_swim = FrameRun<5>(F(318, nullptr, 0, gorgonCheckInWater));
const animframe_s gorgon_frames_swim[] = {
    F(323, gorgon_ai_swim, 31, gorgon_water_wake),
    F(324, gorgon_ai_swim, 32),
    F(325, gorgon_ai_swim, 34),
    F(326, gorgon_ai_swim, 34),
    F(327, gorgon_ai_swim, 30),
    F(328, gorgon_ai_swim, 30),
    F(329, gorgon_ai_swim, 31),
    F(330, gorgon_ai_swim, 32),
    F(331, gorgon_ai_swim, 34),
    F(332, gorgon_ai_swim, 30),
    F(333, gorgon_ai_swim, 31),
    F(334, gorgon_ai_swim, 32),
    F(335, gorgon_ai_swim, 34),
};
const animframe_s gorgon_frames_swim_bite_a[] = {
    F(337, gorgon_ai_swim, 31, gorgon_water_wake),
    F(338, gorgon_ai_swim, 32),
    F(339, gorgon_ai_swim, 34),
    F(340, gorgon_ai_swim, 34),
    F(341, gorgon_ai_swim, 30),
    F(342, gorgon_ai_swim, 30),
    F(343, gorgon_ai_swim, 31),
    F(344, gorgon_ai_swim, 32),
    F(345, gorgon_ai_swim, 34),
    F(346, gorgon_ai_swim, 30),
    F(347, gorgon_ai_swim, 31),
    F(348, gorgon_ai_swim, 32, gorgonbite),
    F(349, gorgon_ai_swim, 34),
    F(350, gorgon_ai_swim, 34),
};
const animframe_s gorgon_frames_swim_bite_b[] = {
    F(351, gorgon_ai_swim, 31, gorgon_water_wake),
    F(352, gorgon_ai_swim, 32),
    F(353, gorgon_ai_swim, 34),
    F(354, gorgon_ai_swim, 34),
    F(355, gorgon_ai_swim, 30),
    F(356, gorgon_ai_swim, 30, gorgonbite),
    F(357, gorgon_ai_swim, 31),
    F(358, gorgon_ai_swim, 32),
    F(359, gorgon_ai_swim, 34),
    F(360, gorgon_ai_swim, 30),
    F(361, gorgon_ai_swim, 31),
    F(362, gorgon_ai_swim, 32, gorgonbite),
    F(363, gorgon_ai_swim, 34),
    F(364, gorgon_ai_swim, 34),
};
// The frames with -1 turn toward the goal until frame 350 launches the leap; the rest push along
// the facing and level the body that was pitched for swimming.
const animframe_s gorgon_frames_outwater[] = {
    F(337, gorgon_ai_swim, -1),
    F(339, gorgon_ai_swim, -1),
    F(342, gorgon_ai_swim, -1),
    F(344, gorgon_ai_swim, -1),
    F(346, gorgon_ai_swim, -1),
    F(348, gorgon_ai_swim, -1, gorgon_growl),
    F(350, gorgon_ai_swim, -1, gorgonJumpOutWater),
    F(153),
    F(154, nullptr, 0, gorgonFixPitch),
    F(155, nullptr, 0, gorgonFixPitch),
    F(156, gorgonForward, 100, gorgonFixPitch),
    F(157, gorgonForward, 100, gorgonFixPitch),
    F(158, gorgonForward, 100, gorgonFixPitch),
    F(159, gorgonForward, 100, gorgonFixPitch),
    F(160, gorgonForward, 100, gorgonFixPitch),
    F(161, gorgonForward, 100, gorgonFixPitch),
    F(162, gorgonForward, 100, gorgonFixPitch),
    F(163, gorgonForward, 100, gorgonZeroPitch),
    F(164),
    F(165),
};
const animframe_s gorgon_frames_snatchlow[] = {
    F(58, gorgon_ai_charge2, 10),
    F(59, gorgon_ai_charge2, 10),
    F(60, gorgon_ai_charge2, 10),
    F(61, gorgon_ai_charge2, 10),
    FM(62, gorgon_check_snatch, 64, 0, -48),
    FM(68, gorgon_toy_ofs, 48, -32, 0, nullptr, 0, gorgon_anger_sound),
    FM(69, gorgon_toy_ofs, 48, 10, 10),
    FM(70, gorgon_toy_ofs, 48, 0, 20, nullptr, 0, gorgon_anger_sound),
    FM(71, gorgon_toy_ofs, 56, 0, 24),
};
const animframe_s gorgon_frames_snatchhi[] = {
    F(12, gorgon_ai_charge2, 10),
    F(13, gorgon_ai_charge2, 10),
    FM(14, gorgon_check_snatch, 96, 0, 56),
    FM(15, gorgon_toy_ofs, 96, 16, 160),
};
// The third value swings between about -72 and 70, which shakes the victim from side to side. The
// last offsets raise it, and frame 136 throws it just after its final placing.
const animframe_s gorgon_frames_snatch[] = {
    FM(72, gorgon_toy_ofs, 70, 0, 66, nullptr, 0, gorgon_anger_sound),
    FM(73, gorgon_toy_ofs, 68, -44, 66),
    FM(74, gorgon_toy_ofs, 56, -64, 66),
    FM(75, gorgon_toy_ofs, 60, -56, 66, nullptr, 0, gorgon_anger_sound),
    FM(76, gorgon_toy_ofs, 68, -24, 66),
    FM(77, gorgon_toy_ofs, 72, 40, 66),
    FM(78, gorgon_toy_ofs, 60, 70, 66),
    FM(79, gorgon_toy_ofs, 70, 48, 66, nullptr, 0, gorgon_anger_sound),
    FM(80, gorgon_toy_ofs, 74, -32, 66),
    FM(81, gorgon_toy_ofs, 64, -70, 66),
    FM(82, gorgon_toy_ofs, 40, -72, 66),
    FM(83, gorgon_toy_ofs, 42, -70, 66, nullptr, 0, gorgon_anger_sound),
    FM(84, gorgon_toy_ofs, 60, -60, 62),
    FM(85, gorgon_toy_ofs, 66, -40, 56),
    FM(86, gorgon_toy_ofs, 72, -10, 32),
    FM(87, gorgon_toy_ofs, 62, 16, 12, nullptr, 0, gorgon_anger_sound),
    FM(88, gorgon_toy_ofs, 56, 32, 0),
    FM(61, gorgon_toy_ofs, 48, 16, 64),
    FM(60, gorgon_toy_ofs, 50, 14, 96, nullptr, 0, gorgon_anger_sound),
    FM(59, gorgon_toy_ofs, 80, 8, 80),
    FM(58, gorgon_toy_ofs, 96, 0, 76),
    FM(132, gorgon_toy_ofs, 100, 8, 78, nullptr, 0, gorgon_anger_sound),
    FM(133, gorgon_toy_ofs, 90, 6, 64),
    FM(134, gorgon_toy_ofs, 76, 4, 48),
    FM(135, gorgon_toy_ofs, 96, 6, 140, nullptr, 0, gorgon_anger_sound),
    FM(136, gorgon_toy_ofs, 90, 6, 208, nullptr, 0, gorgon_throw_toy),
    F(152),
};
const animframe_s gorgon_frames_readycatch[] = {F(152)};
// The victim is tried on six frames: the first lunges with 150 and the last forces the goring. The
// remaining frames only bring the gorgon back down.
const animframe_s gorgon_frames_catch[] = {
    F(153, gorgon_gore_toy, 150),
    F(154, gorgon_gore_toy),
    F(155, gorgon_gore_toy),
    F(156, gorgon_gore_toy),
    F(157, gorgon_gore_toy),
    F(158, gorgon_gore_toy, -1),
    F(159),
    F(160),
    F(161),
    F(162),
    F(163),
    F(164),
    F(165),
    F(166),
    F(167, nullptr, 0, gorgon_anger_sound),
};
const animframe_s gorgon_frames_miss[] = {F(61, nullptr, 0, gorgon_miss_sound), F(60), F(59), F(58)};
// Both slips end getting up the same way.
constexpr animframe_s gorgon_frames_slip_rise[] = {
    F(70, nullptr, 0, gorgonLerpOn),
    F(71),
    F(72),
    F(73),
    F(74),
    F(75),
    F(77),
    F(78),
    F(80),
    F(82),
    F(85),
    F(88),
    F(61),
    F(60, nullptr, 0, gorgon_anger_sound),
    F(59),
    F(58, gorgonSlide, 0),
};
// The rolls go round in steps of 60 degrees and frame 68 sets the roll to 0, since the rising
// frames expect an upright body.
constexpr auto gorgon_frames_slip = Frames(F(20, gorgonSlide, -200), FrameRun<8>(F(31)),
                                           FrameRun<5>(F(21, nullptr, 0, gorgondeath1_slip)), F(26, gorgonRoll, -60),
                                           F(27, gorgonRoll, -120), F(28, gorgonRoll, -180), F(29, gorgonRoll, -240),
                                           F(30, gorgonRoll, -300, gorgonLerpOff), F(68, gorgonRoll, 0),
                                           gorgon_frames_slip_rise);
constexpr auto gorgon_frames_slip_pain = Frames(F(22, gorgonSlide, -200, gorgondeath1_slip),
                                                FrameRun<3>(F(23, nullptr, 0, gorgondeath1_slip)), FrameRun<4>(F(240)),
                                                F(244, nullptr, 0, gorgonLerpOff), F(68), gorgon_frames_slip_rise);

}  // namespace

// The four hops share one frame table; gorgon_hop tells them apart by asking which animation
// plays, so each needs its own id although the frames are the same.
const animmove_s gorgon_move_melee6 = Move(gorgon_frames_melee6, gorgonCheckMood);
const animmove_s gorgon_move_melee7 = Move(gorgon_frames_melee6, gorgonCheckMood);
const animmove_s gorgon_move_melee8 = Move(gorgon_frames_melee6, gorgonCheckMood);
const animmove_s gorgon_move_melee9 = Move(gorgon_frames_melee6, gorgonCheckMood);
const animmove_s gorgon_move_melee10 = Move(gorgon_frames_melee10, gorgon_go_inair);
const animmove_s gorgon_move_fjump = Move(gorgon_frames_fjump, gorgon_go_inair);
// The end functions chain the snatch: either reaching move leads here, then gorgon_ready_catch
// repeats its one-frame wait until the victim is near, and the catch ends in gorgon_done_gore.
const animmove_s gorgon_move_snatch = Move(gorgon_frames_snatch, gorgon_ready_catch);
const animmove_s gorgon_move_catch = Move(gorgon_frames_catch, gorgon_done_gore);
const animmove_s gorgon_move_miss = Move(gorgon_frames_miss, gorgonCheckMood);
const animmove_s gorgon_move_readycatch = Move(gorgon_frames_readycatch, gorgon_ready_catch);
const animmove_s gorgon_move_snatchhi = Move(gorgon_frames_snatchhi, gorgon_go_snatch);
const animmove_s gorgon_move_snatchlow = Move(gorgon_frames_snatchlow, gorgon_go_snatch);
const animmove_s gorgon_move_slip = Move(gorgon_frames_slip, gorgonCheckMood);
const animmove_s gorgon_move_slip_pain = Move(gorgon_frames_slip_pain, gorgonCheckMood);
const animmove_s gorgon_move_land2 = Move(gorgon_frames_land, gorgonCheckMood);
const animmove_s gorgon_move_land = Move(gorgon_frames_land, gorgonCheckMood);
// With no end function, this move and the three swimming ones below are left only when some
// function sets another animation.
const animmove_s gorgon_move_inair = Move(gorgon_frames_inair, nullptr);
const animmove_s gorgon_move_to_swim = Move(gorgon_frames_to_swim, gorgonGoSwim);
const animmove_s gorgon_move_swim = Move(gorgon_frames_swim, nullptr);
const animmove_s gorgon_move_swim_bite_a = Move(gorgon_frames_swim_bite_a, nullptr);
const animmove_s gorgon_move_swim_bite_b = Move(gorgon_frames_swim_bite_b, nullptr);
const animmove_s gorgon_move_outwater = Move(gorgon_frames_outwater, gorgonCheckMood);

// ---------------------------------------------------------------------------
// Shared by the gorgon's files

void gorgon_prethink(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    // Whatever ended the hold lets the victim go.
    if (HeldToy(self) && (!HoldMove(self) || !Toy(self)))
        gorgon_release_toy(self);
    if (!(self->entity_flags & FL_INWATER)) {
        self->gravity_scale = 1;
        self->server_flags &= ~SVF_NO_IMPACT;
        // A gorgon of scale 0.5 or less keeps this flag once it has it, even on dry land.
        if (self->entstate.scale > 0.5f)
            self->server_flags &= ~SVF_NO_IMPACT_DAMAGE;
        // InWater remembers the state of the last call, so the splash comes once per crossing and
        // not on each frame.
        if (InWater(self)) {
            // The wake stops the moment it leaves the water.
            gi.RemoveEffects(self, FX_M_EFFECTS);
            Splash(self, 0);
            InWater(self) = 0;
        }
        if (SwimMove(self))
            SetAnim(self, ANIM_RUN1);
        gorgonFixPitch(self);
    } else {
        // Without gravity only the velocity set by gorgon_ai_swim moves the body; it returns once
        // the gorgon is out, which bends the leap into an arc.
        self->gravity_scale = 0;
        self->server_flags |= WET_SERVER_FLAGS;
        if (!InWater(self)) {
            Splash(self, FXF_OPTION2);
            InWater(self) = 1;
        }
        if (PlayingAnim(self, ANIM_INAIR))
            SetAnim(self, ANIM_TO_SWIM);
    }
    // Asks for the next run one frame later. A swimming gorgon also calls this function from its
    // frames, which does no harm because the splash and the release act only on a change.
    mi.pre_think_time = level.time + FRAMETIME;
}

qboolean gorgon_check_jump(edict_s *self)
{
    vec3_t targ;
    // jump_chance is close to a percentage: 30 passes for 31 of the 101 values, and a negative one
    // never passes.
    if (irand(0, 100) > self->monsterinfo.jump_chance || !MG_GetTargOrg(self, targ) || !infront_pos(self, targ) ||
        VectorSeparation(targ, self->entstate.origin) > JUMP_REACH)
        return 0;
    // The velocity goes to move_dir and not to the body; nothing moves until frame 152 of
    // ANIM_FJUMP runs gorgonApplyJump.
    return PlanJump(self, targ, self->move_dir) ? 1 : 0;
}

void gorgon_jump_msg(edict_s *self, qmessage_s *)
{
    if (irand(0, 100) <= self->monsterinfo.jump_chance)
        SetAnim(self, ANIM_FJUMP);
}

void gorgonCheckSlip(edict_s *self)
{
    // Larger gorgons slip here only when GSF_FIERCE is set; one of scale 0.6 may do so without it.
    // When no slip starts, the mood check must still run to choose the next move.
    if ((self->entstate.scale > 0.75f && !(self->spawnflags & GSF_FIERCE)) || !gorgonCheckSlipGo(self, false))
        gorgonCheckMood(self);
}

qboolean gorgonCheckSlipGo(edict_s *self, qboolean from_pain)
{
    edict_s *enemy = self->enemy;
    if (!enemy)
        return 0;
    vec3_t right, dir;
    AngleVectors(self->entstate.angles, nullptr, right, nullptr);
    VectorSubtract(enemy->entstate.origin, self->entstate.origin, dir);
    VectorNormalize(dir);
    // The enemy must be more than about 17 degrees round to the right, as the sine of that angle
    // is 0.3, and then half the tries fail.
    if (DotProduct(right, dir) <= 0.3f || irand(0, 1) == 0)
        return 0;
    // A slip from pain skips the waiting time and the further draw below, and does not start the
    // waiting time either.
    if (from_pain) {
        SetAnim(self, ANIM_SLIP_PAIN);
        return 1;
    }
    // With the draw above, a slip on a turn comes about once in ten tries, and then not again for
    // seven seconds.
    if (!LevelTimePassed(NoSlipUntil(self)) || irand(0, 4) != 0)
        return 0;
    NoSlipUntil(self) = level.time + 7;
    SetAnim(self, ANIM_SLIP);
    return 1;
}

// The hop, leap or duck for a shot by where it would strike.
void gorgon_evade(edict_s *self, qmessage_s *msg)
{
    struct evade_s {
        int forward, back, left, right, jump, duck;
    };
    // The numbers are chances tried in the order of the fields, each with a fresh draw, so a later
    // one gets only what the earlier ones leave. For the front of the torso, back succeeds about
    // 79 times in 100, and left then takes about 40 in 100 of the rest, some 8 in all. A 0 never
    // succeeds.
    static constexpr evade_s ByLocation[12] = {
        {10, 10, 10, 10, 10, 5},  // anywhere else
        {20, 20, 50, 50, 0, 30},  // head
        {0, 80, 40, 40, 0, 20},   // front of the torso
        {80, 0, 40, 40, 0, 20},   // back of the torso
        {20, 20, 0, 90, 0, 10},   // upper left arm
        {20, 20, 0, 80, 30, 0},   // lower left arm
        {20, 20, 90, 0, 0, 20},   // upper right arm
        {20, 20, 80, 0, 30, 0},   // lower right arm
        {30, 30, 0, 60, 50, 0},   // upper left leg
        {60, 60, 0, 30, 90, 0},   // lower left leg
        {30, 30, 60, 0, 50, 0},   // upper right leg
        {30, 30, 30, 0, 90, 0},   // lower right leg
    };
    edict_s *projectile = nullptr;
    int      location = 0;
    float    when = 0;
    ParseMsgParms(msg, "eif", &projectile, &location, &when);
    // A shot due in less than 0.3 seconds is not dodged, and a time that is not a finite number is
    // thrown out because comparisons with it could not be relied on.
    if (!std::isfinite(when) || when < 0.3f)
        return;
    // An unknown location falls back to row 0. The row is copied so that the change to jump below
    // does not touch the shared table.
    evade_s c = ByLocation[location >= 1 && location <= 11 ? location : 0];
    if (self->monsterinfo.jump_chance < 0)
        c.jump = -1;
    if (irand(0, 100) < c.forward) {
        SetAnim(self, ANIM_MELEE8);
    } else if (irand(0, 100) < c.back) {
        // When running, 8 of 11 draws turn the hop back into the leap of ANIM_MELEE10.
        SetAnim(self, PlayingAnim(self, ANIM_RUN1) && irand(0, 10) <= 7 ? ANIM_MELEE10 : ANIM_MELEE9);
    } else if (irand(0, 100) < c.left) {
        SetAnim(self, ANIM_MELEE6);
    } else if (irand(0, 100) < c.right) {
        SetAnim(self, ANIM_MELEE7);
    } else if (irand(0, 100) < c.jump) {
        SetAnim(self, ANIM_MELEE10);
    } else if (irand(0, 100) < c.duck) {
        SetAnim(self, ANIM_PAIN1);
    }
}

void gorgon_release_toy(edict_s *self)
{
    edict_s *v = HeldToy(self);
    // Cleared before any test, so a stale victim is forgotten too and a second call does nothing.
    HeldToy(self) = nullptr;
    // Unlike Toy, this accepts a dead victim, because its flags still have to be undone and its
    // death may still have to be announced.
    if (!v || !v->in_use || v->spawn_time != HeldToyStamp(self))
        return;
    v->entity_flags &= ~FL_FLY;
    if (v->client) {
        v->think_time = level.time;
        return;
    }
    // Read before the flag is cleared in the next line, since the death message depends on it.
    const bool held = v->monsterinfo.aiflags & AIF_HELD;
    v->monsterinfo.aiflags &= ~AIF_HELD;
    // A victim that died in the jaws dies again on its own feet.
    if (held && v->health <= 0 && !v->dead_state)
        QPostMessage(v, GMSG_DEATH, PRI_DIRECTIVE, nullptr);
}

void gorgon_done_gore(edict_s *self)
{
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->count = 0;
    gorgon_release_toy(self);
    // The snatched victim took the place of enemy, so the earlier one is resumed if it still
    // lives; otherwise the gorgon settles down to eat.
    if (!self->oldenemy || !self->oldenemy->in_use || self->oldenemy->health <= 0) {
        self->enemy = nullptr;
        SetAnim(self, ANIM_EAT_LOOP);
        return;
    }
    self->enemy = self->oldenemy;
    M_Order(self, GMSG_RUN);
}

// A game loaded in the middle of a snatch lets the victim go.
void gorgon_loaded(edict_s *self)
{
    // Must be read before the release, which empties HeldToy. The snatch is then ended only for a
    // living gorgon still in a holding move, so that any other move it was saved in goes on.
    const bool held = HeldToy(self) != nullptr;
    gorgon_release_toy(self);
    if (held && !self->dead_state && HoldMove(self))
        gorgon_done_gore(self);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_gorgon_moves, G_CALLBACK(gorgon_water_wake), G_CALLBACK(gorgon_jump), G_CALLBACK(gorgonApplyJump),
            G_CALLBACK(gorgon_check_landed), G_CALLBACK(gorgon_go_inair), G_CALLBACK(gorgon_hop),
            G_CALLBACK(gorgonCheckInWater), G_CALLBACK(gorgonGoSwim), G_CALLBACK(gorgon_ai_swim),
            G_CALLBACK(gorgonJumpOutWater), G_CALLBACK(gorgonForward), G_CALLBACK(gorgonFixPitch),
            G_CALLBACK(gorgonZeroPitch), G_CALLBACK(gorgon_anger_sound), G_CALLBACK(gorgon_miss_sound),
            G_CALLBACK(gorgon_check_snatch), G_CALLBACK(gorgon_toy_ofs), G_CALLBACK(gorgon_go_snatch),
            G_CALLBACK(gorgon_throw_toy), G_CALLBACK(gorgon_ready_catch), G_CALLBACK(gorgon_gore_toy),
            G_CALLBACK(gorgonSlide), G_CALLBACK(gorgonRoll), G_CALLBACK(gorgonLerpOff), G_CALLBACK(gorgonLerpOn),
            G_CALLBACK(gorgondeath1_slip), G_CALLBACK(gorgon_prethink), G_CALLBACK(gorgonCheckSlip),
            G_CALLBACK(gorgon_done_gore));

}  // namespace gorgon
