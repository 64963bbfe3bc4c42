// The trial beast: a huge two-legged boss of an arena fight. It walks at its
// enemy, bites, charges with a roar and stamps so that players fall over;
// the level starts it with a use (it charges the activator) and ends it with
// a second (it dies), and pillars it charges into fire their targets. Its
// spawn, decisions, attacks, pain and deaths; the snatch, the contact
// physics and the ground tests are in m_tbeast_snatch.cpp.
#include "m_tbeast.h"
#include "m_tbeast_local.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tbeast {

// Drives a boss creature by messages and animations: a receiver picks an animation, the moves'
// frame callbacks do the steps, bites, roars and leaps, and the order callbacks check the mood
// before asking for the next message. The spawn leaves a use hook that starts a charge and then
// swaps itself for one that ends the beast. Charges report what they hit to the blocked callback,
// which counts pillars and stops the run. State is kept in general entity fields with meanings of
// their own, so a change to dmg, delay, sounds or misc_value reaches several functions. The class
// statics must be set up before a spawn, which reads the model index from them.
classresource_s *resources;

namespace {

constexpr float MELEE_REACH = 120;  // the pause bites within it, else runs
// Shared by the roar and the heavy landing, both of which go through KnockDownNear.
constexpr float KNOCKDOWN_RADIUS = 512;
constexpr int   BREATH = FXF_OPTION1 | FXF_OPTION2;  // the flamethrower's puff of breath

// The foot tables: forward, right and up of each foot by the frame index of
// the 18-frame walks; the first serves 0 to 5 and 15 to 17, the second 6 to 14.
constexpr float FootTable[2][18][3] = {
    {{160, -64, 0},
     {144, -60, 0},
     {96, -56, 0},
     {64, -52, 0},
     {16, -48, -2},
     {-48, -44, -4},
     {-80, -40, -2},
     {-112, -40, 0},
     {-160, -40, -4},
     {-192, -40, 0},
     {-120, -42, 2},
     {-48, -44, 6},
     {0, -44, 14},
     {24, -42, 10},
     {28, -48, 16},
     {34, -48, 14},
     {110, -58, 0},
     {144, -72, 8}},
    {{-160, 32, 0},
     {-144, 32, 12},
     {-96, 28, 14},
     {-64, 28, 18},
     {-16, 28, 22},
     {32, 32, 28},
     {64, 38, 28},
     {104, 40, 24},
     {160, 48, -4},
     {128, 52, -8},
     {112, 54, 0},
     {108, 52, 0},
     {72, 48, -2},
     {32, 40, 0},
     {-4, 36, 0},
     {-24, 34, 0},
     {-80, 32, 2},
     {-128, 32, -2}},
};

// ---------------------------------------------------------------------------
// Decisions

// Its stand may be a meal, and its pursuit ends a wait.
constexpr moodorders_s kMoodOrders{
    .attack = MoodAttack(),
    .navigate = MoodAnim(ANIM_WALK),
    .delay = MoodOrder(GMSG_STAND),
    .eat = MoodOrder(GMSG_EAT),
};

// The mood's word turned into an order; false when no mood applies.
bool CheckMood(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    // Refreshes ai_mood first, since the tests below read the result.
    M_ThinkMood(self, false);
    if (mi.ai_mood == 0)
        return false;
    // The order table gets the first say; stand and pursue are handled below only when it did not
    // take the mood.
    if (M_FollowMood(self, kMoodOrders))
        return true;
    if (mi.ai_mood == MOOD_STAND) {
        M_Order(self, (mi.aiflags & AIF_EATING) ? GMSG_EAT : GMSG_STAND);
    } else if (mi.ai_mood == MOOD_PURSUE) {
        // Clears any wait still running, so the pursuit is not held up by it.
        self->wait = 0;
        M_Order(self, GMSG_RUN);
    }
    // True even for a mood that none of the branches handled: the callers then give no default
    // order, and the current animation goes on.
    return true;
}

// Room for the body a little ahead: its box flattened to its feet.
bool ShoulderRoomAhead(edict_s *self)
{
    vec3_t forward, end, mins, maxs;
    YawVectors(self, forward, nullptr, nullptr);
    VectorMA(self->entstate.origin, 128, forward, end);
    VectorCopy(self->box_min, mins);
    VectorCopy(self->box_max, maxs);
    // The slab starts at the origin's height, which is 36 units above the bottom of the box set at
    // spawn, so an obstacle lower than that does not forbid a charge. Its width stays the full 200
    // units of the body.
    mins[2] = 0;
    maxs[2] = 1;
    trace_s tr;
    gi.trace(self->entstate.origin, mins, maxs, end, self, MASK_OPAQUE, &tr);
    // Starting inside something solid counts as no room, even if the trace reports a full path.
    return tr.fraction >= 1 && !tr.startsolid && !tr.allsolid;
}

// Decides whether a charge may start, for the melee and missile orders; tbeast_run makes the same
// tests itself and adds a clear line of sight.
bool ChargeTest(edict_s *self)
{
    edict_s *enemy = self->enemy;
    if (!enemy || IsTcheckrik(enemy))
        return false;
    // Half the time the looser infront test is enough; otherwise the enemy must pass ahead, so the
    // beast does not charge at every chance.
    if (!((irand(0, 1) && infront(self, enemy)) || ahead(self, enemy)))
        return false;
    return ShoulderRoomAhead(self);
}

// Walk toward the goal, turning left or right when it lies to a side past
// the given half-angle.
void TurnWalk(edict_s *self, float straight)
{
    // Without an enemy there is no turning walk, whatever ideal_yaw says.
    if (!self->enemy) {
        SetAnim(self, ANIM_WALK);
        return;
    }
    // The angle runs from 0 up to 360, so a small turn to the left shows as a value near 360. With
    // a half-angle of 25, yaw 120 and ideal 90 give 30, a right turn; yaw 80 and ideal 90 give
    // 350, which is past 335 and walks straight.
    const float d = anglemod(self->entstate.angles[YAW] - self->ideal_yaw);
    if (d <= straight || d >= 360 - straight)
        SetAnim(self, ANIM_WALK);
    else if (d <= 180)
        SetAnim(self, ANIM_WALKRT);
    else
        SetAnim(self, ANIM_WALKLEFT);
}

// Only sets ideal_yaw; the turning itself is left to the animation or to MG_ChangeYaw. On false
// the old ideal_yaw stands, and the callers keep their present animation.
bool FaceTargetPoint(edict_s *self)
{
    vec3_t point, d;
    if (!MG_GetTargOrg(self, point))
        return false;
    VectorSubtract(point, self->entstate.origin, d);
    self->ideal_yaw = vectoyaw(d);
    return true;
}

// Throws down living players who stand on something and are not down already; one in mid-air
// escapes. With only_ahead set, those outside the beast's front escape too.
void KnockDownNear(edict_s *self, bool only_ahead)
{
    // Client entities take the slots from 1 to max_clients; slot 0 is the world.
    for (int i = 1; i <= game.max_clients; i++) {
        edict_s *p = &g_edicts[i];
        if (!p->in_use || !p->client || p->health <= 0 || !p->groundentity || KnockedDown(p))
            continue;
        if (M_DistanceToTarget(self, p) > KNOCKDOWN_RADIUS || (only_ahead && !ahead(self, p)))
            continue;
        KnockDownPlayer(p);
    }
}

void HideMeter(edict_s *self) { M_ShowLifeMeter(self, 0, 0); }

// ---------------------------------------------------------------------------
// Message receivers

void tbeast_stand(edict_s *self, qmessage_s *)
{
    // A delay mood comes before any look at the enemy, so the wait is not broken by a nearby
    // target.
    if (self->monsterinfo.ai_mood == MOOD_DELAY) {
        SetAnim(self, ANIM_DELAY);
        return;
    }
    if (!self->enemy) {
        SetAnim(self, ANIM_STAND);
        return;
    }
    if (clear_visible(self, self->enemy))
        return;
    const float d = M_DistanceToTarget(self, self->enemy);
    if (d < 200) {
        self->hostile_until = static_cast<int>(level.time + 1);
        M_Order(self, GMSG_MELEE);
        return;
    }
    if (d < 400 && irand(0, 3) == 0)
        tbeast_growl(self);
    // One time in four the beast growls and stands; otherwise a feeding beast goes back to its
    // meal, and one that is not feeding keeps its animation.
    if (irand(0, 3) == 0) {
        tbeast_growl(self);
        SetAnim(self, ANIM_STAND);
    } else if (self->monsterinfo.aiflags & AIF_EATING) {
        SetAnim(self, ANIM_EATING);
    }
}

// Serves both the walk and the watch messages.
void tbeast_walk(edict_s *self, qmessage_s *)
{
    if (!FaceTargetPoint(self))
        return;
    TurnWalk(self, 25);
}

// Chooses between a charge and a walk toward the target. Without a valid target or a point to head
// for, nothing changes.
void tbeast_run(edict_s *self, qmessage_s *)
{
    if (!M_ValidTarget(self, self->enemy) || !FaceTargetPoint(self))
        return;
    // Skips the sight, facing and room tests below, and sets ANIM_CHARGE directly rather than
    // through tbeast_init_charge, which might choose the quick one. A beast started by the level
    // has dmg set already and does not come through here.
    if (!self->dmg) {
        self->dmg = 1;  // the first run is always a charge
        SetAnim(self, ANIM_CHARGE);
        return;
    }
    edict_s *enemy = self->enemy;
    if (!IsTcheckrik(enemy) && clear_visible(self, enemy) &&
        ((irand(0, 1) && infront(self, enemy)) || ahead(self, enemy)) && ShoulderRoomAhead(self)) {
        tbeast_init_charge(self);
        return;
    }
    // A wider half-angle than the 25 of tbeast_walk, so a running beast keeps to the straight walk
    // longer before it uses a turning one.
    TurnWalk(self, 45);
}

// Tries in order: a wait while the last bite's pause runs, a standing bite, a walking bite, a
// charge, and last a plain walk. Each choice returns at once so that a later one cannot replace
// its animation.
void tbeast_melee(edict_s *self, qmessage_s *)
{
    if (M_StandWithoutTarget(self))
        return;
    edict_s *enemy = self->enemy;
    vec3_t   mouth;
    MouthPoint(self, mouth);
    const float d = VectorSeparation(mouth, enemy->entstate.origin);
    // On skill 0 the pause after a bite holds at any distance; on higher skills it holds only
    // while the enemy is over 250 units from the mouth, so a close enemy can be bitten again
    // without a wait.
    if ((d > 250 || skill->value == 0) && !LevelTimeReached(self->monsterinfo.attack_finished)) {
        // Above skill 0 the wait is always spent roaring; on skill 0 only about one time in ten.
        if (skill->value > 0 || flrand(0, 1) >= 0.9f)
            SetAnim(self, ANIM_ROAR);
        else
            SetAnim(self, ANIM_STAND);
        return;
    }
    // Taking off the enemy's half-width measures roughly to its near side: an enemy 110 units off
    // with a half-width of 16 counts as 94 and is bitten.
    if (d - enemy->box_max[0] < 100) {
        // The height of the enemy's underside against the mouth picks the bite. With the mouth at
        // height 50, an underside at 200 gets the highest bite, one at 60 the upward bite and one
        // at 40 the low bite.
        const float bottom = enemy->entstate.origin[2] + enemy->box_min[2];
        if (bottom > mouth[2] + 128)
            SetAnim(self, ANIM_BITEUP2);
        else if (bottom > mouth[2])
            SetAnim(self, ANIM_BITEUP);
        else
            SetAnim(self, ANIM_BITELOW);
        // Starts the pause of two to three seconds that the test at the top of this function
        // reads.
        self->monsterinfo.attack_finished = level.time + flrand(2, 3);
        return;
    }
    // The walking bite is the decision once drawn: the charge or the walk
    // below would replace it before its first frame.
    if (d - enemy->box_max[0] < self->monsterinfo.melee_range && irand(0, 2) == 0) {
        SetAnim(self, ANIM_WALKATK);
        return;
    }
    if (ChargeTest(self))
        tbeast_init_charge(self);
    else
        SetAnim(self, ANIM_WALK);
}

void tbeast_start_charge(edict_s *self, qmessage_s *)
{
    // Turns before the test, because ChargeTest judges whether the enemy lies in front by the
    // present facing.
    MG_ChangeYaw(self);
    if (ChargeTest(self))
        tbeast_init_charge(self);
    else
        SetAnim(self, ANIM_WALK);
}

void tbeast_eat(edict_s *self, qmessage_s *)
{
    // A target found ends the meal, so no eating animation may be set over what follows.
    if (FindTarget(self))
        return;
    SetAnim(self, irand(0, 1) ? ANIM_EATING : ANIM_EATING_TWITCH);
}

void tbeast_pain(edict_s *self, qmessage_s *msg)
{
    auto [target, attacker, force, damage, location] = M_ReadPain(msg);
    // No stun when health is under 1000, in the air, or until ten seconds after the last one.
    if (self->health < 1000 || !self->groundentity || !LevelTimeReached(self->pain_time))
        return;
    // The threshold is drawn anew for each hit: damage under 100 never stuns, 200 or more always
    // passes, and 150 passes about half the time.
    if (damage < irand(100, 200))
        return;
    self->pain_time = level.time + 10;
    Sound(self, irand(0, 1) ? SND_PAIN1 : SND_PAIN2, CHAN_VOICE);
    SetAnim(self, ANIM_STUN);
}

void tbeast_death(edict_s *self, qmessage_s *)
{
    // The handler is changed and the victim let go before the dead_state test, so both happen even
    // if the death has already begun; the test then keeps the cry and the animation from starting
    // twice.
    self->msgHandler = G_CB(DeadMsgHandler);
    ReleaseVictim(self);
    if (self->dead_state)
        return;
    HideMeter(self);
    Sound(self, SND_DIE, CHAN_VOICE, ATTN_NONE);
    self->dead_state = DEAD;
    SetAnim(self, ANIM_DIE_NORM);
}

// ---------------------------------------------------------------------------
// The level's two uses

void tbeast_go_die(edict_s *self, edict_s *, edict_s *activator)
{
    // The level's ending does not pass through tbeast_death, so it has to do the same clean-up
    // itself: meter, victim, handler, cry and dead_state.
    HideMeter(self);
    ReleaseVictim(self);
    self->msgHandler = G_CB(DeadMsgHandler);
    Sound(self, SND_DIE, CHAN_VOICE, ATTN_NONE);
    VectorClear(self->box_min);
    VectorClear(self->box_max);
    // Stops the post-think, which would otherwise go on working for a body that is no longer
    // solid.
    self->monsterinfo.post_think_time = -1;
    self->monsterinfo.post_think = nullptr;
    self->dead_state = DEAD;
    self->takedamage = 0;
    self->solid = SOLID_NOT;
    self->movetype = PHYSICSTYPE_NONE;
    self->clip_mask = 0;
    self->health = 0;
    self->touch = nullptr;
    SetAnim(self, ANIM_DIE);
    // Lays the body along the ground under it.
    pitch_roll_for_slope(self, nullptr);
    // Links again because the box and the solidity changed above, and the world's records must
    // agree with them.
    gi.linkentity(self);
    // Ended by the level rather than by blows, it is still a death: what the
    // map hangs on it (an arena's way out) fires as for any other.
    if (!self->enemy)
        self->enemy = activator;
    monster_death_use(self);
}

// The level's use gives it its target: awake, it shows its meter at once
// rather than only once it is hurt.
void tbeast_go_charge(edict_s *self, edict_s *, edict_s *activator)
{
    self->enemy = activator;
    self->monsterinfo.awake = 1;
    // Marks the first charge as done, so that the next run message decides freely instead of
    // forcing another.
    self->dmg = 1;
    SetAnim(self, ANIM_CHARGE);
    // From here on the next use kills, so the order of the level's two uses matters.
    self->use = G_CB(tbeast_go_die);
}

}  // namespace

// ---------------------------------------------------------------------------
// What the beast's files share

void Sound(edict_s *ent, int slot, chan_t channel, float attenuation)
{
    M_ClassSound(ent, resources, slot, channel, 1, attenuation);
}

// Pitch and roll are left out, so forward and right stay level and up is straight up, even when
// the body leans on a slope.
void YawVectors(const edict_s *self, vec3_t forward, vec3_t right, vec3_t up)
{
    const vec3_t yaw = {0, self->entstate.angles[YAW], 0};
    AngleVectors(yaw, forward, right, up);
}

bool Charging(const edict_s *self) { return self->anim_id == ANIM_CHARGE || self->anim_id == ANIM_QUICK_CHARGE; }

bool IsTcheckrik(const edict_s *e) { return e && e->class_id == CID_TCHECKRIK; }

// Reads the lower body's sequence, so a player counts as down just while that animation plays; an
// entity without a client is never down.
bool KnockedDown(const edict_s *player)
{
    return player->client && player->client->playerinfo.lower_seq == ASEQ_KNOCK_DOWN;
}

// Turns the displayed frame into a row of the foot tables. A result of -1 means that no foot
// position is known, and callers must test for it before they use the tables.
int FootIndex(const edict_s *self)
{
    const int frame = self->entstate.frame;
    if (Charging(self)) {
        // The ten charge frames borrow rows of the walk: frame 30 gives row 6, which SecondTable
        // assigns to the second foot. Any other frame of a charge gives -1.
        static const int charge_feet[10] = {2, 4, 6, 8, 9, 7, 13, 15, 1, 0};
        return frame >= 28 && frame <= 37 ? charge_feet[frame - 28] : -1;
    }
    // These 72 frames make four runs of 18, and the index within the current move is the table
    // row.
    if (frame >= 247 && frame <= 318)
        return self->monsterinfo.currframeindex;
    // Every frame of this range uses row 16, so it is the first table's foot.
    if (frame >= 233 && frame <= 246)
        return 16;
    return -1;
}

// Uses the full angles, so the point tilts with the body. On level ground, offsets of 164, 10 and
// 82 come out 100 ahead, 10 to the right and 50 above the origin.
void BodyPoint(const edict_s *self, float f, float r, float u, vec3_t out)
{
    vec3_t forward, right, up;
    AngleVectors(self->entstate.angles, forward, right, up);
    VectorMA(self->entstate.origin, f - 64, forward, out);
    VectorMA(out, r, right, out);
    VectorMA(out, u - 32, up, out);
}

void FootPoints(const edict_s *self, int index, vec3_t first, vec3_t second)
{
    index = std::clamp(index, 0, 17);  // the walks' frame index never leaves 0..17
    const float *a = FootTable[0][index], *b = FootTable[1][index];
    vec3_t       forward, right, up;
    AngleVectors(self->entstate.angles, forward, right, up);
    for (int k = 0; k < 2; k++) {
        const float *t = k ? b : a;
        float       *out = k ? second : first;
        // The feet have an offset to the side of 24 as well, which BodyPoint lacks. Row 0 of the
        // first table, 160, -64, 0, becomes 96 ahead, 88 to the left and 32 below the origin.
        VectorMA(self->entstate.origin, t[0] - 64, forward, out);
        VectorMA(out, t[1] - 24, right, out);
        VectorMA(out, t[2] - 32, up, out);
    }
}

void MouthPoint(const edict_s *self, vec3_t out)
{
    vec3_t forward, up;
    AngleVectors(self->entstate.angles, forward, nullptr, up);
    // With the spawn's box top of 150 the mouth is 43 above the origin; it follows the box if that
    // changes.
    VectorMA(self->entstate.origin, self->box_max[2] * 0.5f - 32, up, out);
    VectorMA(out, 86, forward, out);
}

// ---------------------------------------------------------------------------
// Orders at the ends of moves

void tbeast_check_mood(edict_s *self, float) { CheckMood(self); }

// The three order functions differ only in the message sent when no mood applies; a mood that does
// apply has already chosen.
void tbeast_standorder(edict_s *self)
{
    if (!CheckMood(self))
        M_Order(self, GMSG_STAND);
}

void tbeast_walkorder(edict_s *self)
{
    if (!CheckMood(self))
        M_Order(self, GMSG_WALK);
}

void tbeast_eatorder(edict_s *self)
{
    if (!CheckMood(self))
        M_Order(self, GMSG_EAT);
}

// Picks what follows a finished move: a charge out of a stun, then the mood's choice, then a bite
// or a run by distance.
void tbeast_pause(edict_s *self)
{
    edict_s *enemy = self->enemy;
    // A pain sets pain_time ten seconds ahead, so this holds for the first three seconds after it:
    // hurt at 100, the beast may charge until 103. A stun from a stopped charge gets this only if
    // a pain was that recent.
    if (self->anim_id == ANIM_STUN && enemy && !IsTcheckrik(enemy) && self->pain_time - 7 > level.time &&
        ahead(self, enemy)) {
        tbeast_init_charge(self);
        return;
    }
    if (CheckMood(self) || !M_ValidTarget(self, self->enemy))
        return;
    // An enemy out of sight counts as very far away, which turns the order into a run even if it
    // stands within reach.
    const float d = clear_visible(self, self->enemy) ? M_DistanceToTarget(self, self->enemy) : 999999;
    M_Order(self, d <= MELEE_REACH ? GMSG_MELEE : GMSG_RUN);
}

void tbeast_init_charge(edict_s *self)
{
    // The full charge needs the enemy ahead and then comes three times in four; everything else is
    // the quick charge.
    SetAnim(self, self->enemy && ahead(self, self->enemy) && irand(0, 3) != 0 ? ANIM_CHARGE : ANIM_QUICK_CHARGE);
}

void tbeast_stop_charge(edict_s *self)
{
    gi.CreateEffect(self, FX_QUAKE, 0, nullptr, "bbb", 4, 3, 7);
    // The vertical speed is kept, so a beast stopped in the air still falls.
    self->velocity[0] = self->velocity[1] = 0;
    // A pillar whose targets just ended the beast leaves it to its death move.
    if (++self->sounds != 2 && irand(0, 1) && !self->dead_state)
        SetAnim(self, ANIM_STUN);
}

// ---------------------------------------------------------------------------
// Frame deeds

void tbeast_growl(edict_s *self)
{
    // About 15 calls in 100 make a sound, split evenly among the three growls, so frames may call
    // this often.
    const int r = irand(0, 200);
    if (r < 30)
        Sound(self, r < 10 ? SND_GROWL1 : r < 20 ? SND_GROWL2 : SND_GROWL3, CHAN_VOICE);
}

// Two puffs of breath from the nostrils.
void tbeast_snort(edict_s *self)
{
    // Roughly one call in ten goes on to snort.
    if (irand(0, 20) >= 2)
        return;
    Sound(self, irand(0, 1) ? SND_SNORT1 : SND_SNORT2, CHAN_WEAPON);
    vec3_t forward, right, head;
    AngleVectors(self->entstate.angles, forward, right, nullptr);
    VectorCopy(self->entstate.origin, head);
    head[2] += 36;
    for (float side : {1.0f, -1.0f}) {
        vec3_t nostril, dir;
        // The point is first set 64 units to the side to give the puff an outward direction, about
        // 33 degrees from forward, and then drawn back 56, so the puff starts only 8 units off the
        // middle.
        VectorMA(head, 100, forward, nostril);
        VectorMA(nostril, 64 * side, right, nostril);
        VectorSubtract(nostril, head, dir);
        VectorNormalize(dir);
        VectorMA(nostril, -56 * side, right, nostril);
        gi.CreateEffect(nullptr, FX_FLAMETHROWER, BREATH, nostril, "df", dir, 100.0f);
    }
}

void tbeast_footstep(edict_s *self)
{
    vec3_t    foot, other;
    const int index = FootIndex(self);
    if (index >= 0) {
        FootPoints(self, index, foot, other);
        // The row decides which of the two feet is the one to show, so the dust rises under that
        // foot.
        if (SecondTable(index))
            VectorCopy(other, foot);
    } else {
        // Without a table row the step is placed at the front of the box, 32 to the right, at the
        // height of its underside.
        vec3_t forward, right;
        AngleVectors(self->entstate.angles, forward, right, nullptr);
        VectorMA(self->entstate.origin, self->box_max[0], forward, foot);
        VectorMA(foot, 32, right, foot);
        foot[2] += self->box_min[2];
    }
    vec3_t down;
    VectorCopy(foot, down);
    down[2] -= 128;
    trace_s tr;
    // Drops the point to the ground within 128 units; if nothing is there, the effects stay at the
    // foot itself.
    gi.trace(foot, vec3_origin, vec3_origin, down, self, MASK_OPAQUE, &tr);
    if (tr.fraction < 1)
        VectorCopy(tr.endpos, foot);
    foot[2] += 10;
    gi.CreateEffect(nullptr, FX_TB_EFFECTS, 0, foot, "bv", 0, vec3_origin);
    const vec3_t puff = {flrand(-20, 20), flrand(-20, 20), flrand(20, 100)};
    gi.CreateEffect(nullptr, FX_OGLE_HIT_PUFF, 0, foot, "v", puff);
    gi.CreateEffect(self, FX_QUAKE, 0, nullptr, "bbb", 3, 1, 2);
    Sound(self, irand(0, 1) ? SND_STEP1 : SND_STEP2, CHAN_BODY);
}

// Moves the beast for one frame of a charge; dist is the step length and also sets the speed. A
// target lost in mid-charge ends it in a walk.
void tbeast_charge(edict_s *self, float dist)
{
    if (!M_ValidTarget(self, self->enemy)) {
        SetAnim(self, ANIM_WALK);
        return;
    }
    vec3_t forward, to;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorSubtract(self->enemy->entstate.origin, self->entstate.origin, to);
    VectorNormalize(to);
    // A dot product of 0.75 is about 41 degrees: inside that the charge keeps its line and can be
    // dodged, beyond it the beast turns. The distance of 0 leaves the movement to the step below.
    if (DotProduct(forward, to) < 0.75f)
        ai_charge(self, 0);
    MG_BoolWalkMove(self, self->entstate.angles[YAW], dist);
    if (self->groundentity) {
        YawVectors(self, forward, nullptr, nullptr);
        // Only on the ground, so a beast in the air keeps the speed it had. A step of 20 gives 400
        // units per second along the yaw, and the vertical part is left alone.
        self->velocity[0] = forward[0] * 20 * dist;
        self->velocity[1] = forward[1] * 20 * dist;
    }
}

void tbeast_roar(edict_s *self) { Sound(self, SND_ROAR2, CHAN_VOICE, ATTN_NONE); }

void tbeast_roar_short(edict_s *self)
{
    if (self->delay != 0)
        Sound(self, SND_ROAR, CHAN_VOICE, ATTN_NONE);
}

void tbeast_roar_knockdown(edict_s *self)
{
    // One roar frame in three that calls this has an effect, and then only on players ahead.
    if (irand(0, 2) == 0)
        KnockDownNear(self, true);
}

void tbeastbite(edict_s *self, float f, float r, float u)
{
    // A beast that is merely finding its way does not bite, even if the walking bite's frames
    // play.
    if (self->monsterinfo.ai_mood == MOOD_NAVIGATE || !M_ValidTarget(self, self->enemy))
        return;
    vec3_t start, forward, end;
    BodyPoint(self, f, r, u, start);
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorMA(start, 128, forward, end);
    trace_s tr;
    gi.trace(start, vec3_origin, vec3_origin, end, self, MASK_MELEE_LINE, &tr);
    // A miss, a start inside something solid and a thing that takes no damage all end in the empty
    // snap.
    if (tr.fraction >= 1 || tr.startsolid || !tr.ent || !tr.ent->takedamage) {
        Sound(self, SND_SNATCH, CHAN_WEAPON);
        return;
    }
    Sound(self, SND_CHOMP, CHAN_WEAPON);
    vec3_t normal;
    VectorSubtract(self->enemy->entstate.origin, self->entstate.origin, normal);
    VectorNormalize(normal);
    const int damage = irand(30, 50);
    // The knockback is half the damage: a bite of 40 pushes with 20.
    T_Damage(self->enemy, self, self, forward, tr.endpos, normal, damage, damage / 2, DMGF_BITE, MOD_CREATURE);
}

// A bite in the leap: it lands its damage on the enemy's nearest side.
void tbeast_chomp(edict_s *self, float f, float r, float u)
{
    edict_s *enemy = self->enemy;
    if (!enemy)
        return;
    vec3_t mouth;
    BodyPoint(self, f, r, u, mouth);
    const float d = VectorSeparation(mouth, enemy->entstate.origin);
    // Three bands by distance from the mouth: beyond 128 nothing at all, from 128 down to 64 an
    // empty snap, and within 64 a bite that does damage.
    if (d > 128)
        return;
    if (d > 64) {
        Sound(self, SND_SNATCH, CHAN_WEAPON);
        return;
    }
    Sound(self, SND_CHOMP, CHAN_WEAPON);
    vec3_t forward, normal, at;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorSubtract(enemy->entstate.origin, self->entstate.origin, normal);
    VectorNormalize(normal);
    // Steps back from the enemy's origin toward the beast by its half-width, since there is no
    // trace here to give a point of contact.
    VectorMA(enemy->entstate.origin, -enemy->box_max[0], normal, at);
    const int damage = irand(30, 50);
    T_Damage(enemy, self, self, forward, at, normal, damage, damage / 2, DMGF_BITE, MOD_CREATURE);
}

void tbeast_leap(edict_s *self, float f, float r, float u)
{
    // The push needs footing: either a ground entity or, failing that, a passed bottom test.
    // Otherwise the beast keeps its present flight.
    if (!self->groundentity && !TB_CheckBottom(self))
        return;
    // Ties the bite to a single frame, so one leap does not bite on each of its frames.
    if (self->entstate.frame == 147)
        tbeast_chomp(self, f, r, u);
    vec3_t forward, right, up;
    YawVectors(self, forward, right, up);
    // Replaces the old velocity rather than adding to it, so the earlier speed, falling included,
    // is lost.
    VectorScale(forward, f, self->velocity);
    VectorMA(self->velocity, r, right, self->velocity);
    VectorMA(self->velocity, u, up, self->velocity);
}

void tbeast_apply_jump(edict_s *self)
{
    // move_dir holds the launch velocity until now and only a direction afterwards, so the copy
    // must come first; a second call would launch at a speed of 1.
    VectorCopy(self->move_dir, self->velocity);
    VectorNormalize(self->move_dir);
}

void tbeast_inair(edict_s *self) { SetAnim(self, ANIM_INAIR); }
void tbeast_ginair(edict_s *self) { SetAnim(self, ANIM_GINAIR); }

// Water that carries the beast gives it no ground, and a beast lying still
// in it would wait for ground for ever: the water ends the fall as well.
static bool Landed(const edict_s *self) { return self->groundentity || self->water_depth >= WATER_DEPTH_CARRIES; }

void tbeast_check_landed(edict_s *self)
{
    if (Landed(self))
        SetAnim(self, ANIM_LAND);
}

void tbeast_gcheck_landed(edict_s *self)
{
    if (Landed(self))
        SetAnim(self, ANIM_GLAND);
}

// A heavy landing shakes the ground and throws nearby players down.
void tbeast_land(edict_s *self)
{
    gi.CreateEffect(self, FX_QUAKE, 0, nullptr, "bbb", 7, 7, 7);
    // Drawn once, so the four puffs fly the same way and differ only in where they start.
    const vec3_t puff = {flrand(-50, 50), flrand(-50, 50), flrand(50, 300)};
    for (int i = 0; i < 4; i++) {
        vec3_t at = {self->entstate.origin[0] + flrand(-50, 50), self->entstate.origin[1] + flrand(-50, 50),
                     self->entstate.origin[2] + self->box_min[2]};
        gi.CreateEffect(nullptr, FX_OGLE_HIT_PUFF, 0, at, "v", puff);
    }
    Sound(self, SND_LAND, CHAN_ITEM);
    // Unlike the roar, the landing also throws down players behind the beast.
    KnockDownNear(self, false);
}

// The end of a death: the body lies still, and no longer rams or stamps.
void tbeast_dead(edict_s *self)
{
    ReleaseVictim(self);
    // With no think left, no further frame of animation runs; this must therefore come at the very
    // end of the death move.
    self->think_time = -1;
    self->think = nullptr;
    self->movetype = PHYSICSTYPE_NONE;
    self->dead_state = DEAD;
    self->monsterinfo.post_think = nullptr;
    self->monsterinfo.post_think_time = -1;
    // Undoes the mark that the spawn sets.
    level.beast_present = 0;
    gi.linkentity(self);
}

// The pillars a charge runs into: the first two seen by a player bring the
// beast toward its end, and each fires its targets once.
void tbeast_blocked(edict_s *self, trace_s *trace)
{
    const int frame = self->entstate.frame;
    // A full charge counts on all its frames, a quick one only on 28 to 37, the frames for which
    // FootIndex also has charge rows.
    if (!(self->anim_id == ANIM_CHARGE || (self->anim_id == ANIM_QUICK_CHARGE && frame >= 28 && frame <= 37)))
        return;
    edict_s *hit = trace->ent;
    bool     stop = false;
    // World ground flatter than a normal of 0.7 is just the floor underfoot. Anything else slams,
    // but only something steep, immovable and unhurt by damage stops the charge: a world slope
    // with a normal of 0.6 makes the sound and the beast runs on.
    if (!(hit == g_edicts && trace->plane.normal[2] > 0.7f)) {
        Sound(self, SND_SLAM, CHAN_ITEM);
        if (hit && !movable(hit) && !hit->takedamage && trace->plane.normal[2] < 0.5f)
            stop = true;
    }

    edict_s *pillar = hit && hit->targetname && !strcmp(hit->targetname, "pillar") ? hit : nullptr;
    // The thing struck may not be the pillar itself, so a thin slab is swept 150 units forward to
    // look for one.
    if (!pillar) {
        vec3_t forward, start, end;
        AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
        const float reach = self->box_max[0] * 0.8f - 64;
        VectorMA(self->entstate.origin, reach, forward, start);
        // With the spawn's box the reach is 16, and the height is about 117 above the box's
        // underside, plus the rise of a pitched body over that reach.
        start[2] = self->abs_min[2] + self->box_size[2] * 0.8f - 32 + reach * forward[2];
        VectorMA(start, 150, forward, end);
        static const vec3_t mins = {-24, -24, -1}, maxs = {24, 24, 1};
        trace_s             tr;
        gi.trace(start, mins, maxs, end, self, MASK_OPAQUE, &tr);
        if (tr.ent && tr.ent->targetname && !strcmp(tr.ent->targetname, "pillar"))
            pillar = tr.ent;
    }
    if (pillar) {
        // A pillar no player sees still stops the charge, but it is neither counted nor fired and
        // stays ready for another hit.
        if (visible_to_client(self)) {
            // From the second pillar on, the beast can be neither struck nor hurt; this is set
            // before the targets fire, as they may end it.
            if (++self->monsterinfo.misc_value >= 2) {
                self->solid = SOLID_NOT;
                self->takedamage = 0;
            }
            // Fires before the target is renamed below, because the call looks up the pillar's
            // present target.
            G_UseTargets(pillar, self);
            pillar->targetname = const_cast<char *>("");
            pillar->target = const_cast<char *>("stop");
            self->monsterinfo.attack_finished = level.time + 3;
        }
        stop = true;
    }
    // Comes after the targets have fired, so tbeast_stop_charge can see from dead_state whether
    // they killed the beast.
    if (stop)
        tbeast_stop_charge(self);
}

}  // namespace tbeast

using namespace tbeast;

// The messages it answers.
const msgreceiver_s tbeast_receivers[] = {
    {GMSG_STAND, tbeast_stand},          {GMSG_WALK, tbeast_walk},  {GMSG_RUN, tbeast_run}, {GMSG_MELEE, tbeast_melee},
    {GMSG_MISSILE, tbeast_start_charge}, {GMSG_WATCH, tbeast_walk}, {GMSG_EAT, tbeast_eat}, {GMSG_PAIN, tbeast_pain},
    {GMSG_DEATH, tbeast_death},
};

void TBeastStaticsInit()
{
    // Fills the pointer that every sound and the spawn's model index read.
    resources = M_ClassStatics(CID_TRIAL_BEAST, tbeast_receivers, tbeast_files);
    classhooks_s &h = classStatics[CID_TRIAL_BEAST].hooks;
    h.check_bottom = TB_CheckBottom;
    h.check_jump = TB_CheckJump;
    h.loaded = tbeast_loaded;
}

void SP_monster_trial_beast(edict_s *self)
{
    // A refused start leaves the entity alone; nothing below may touch it.
    if (!walkmonster_start(self))
        return;
    monsterinfo_s &mi = self->monsterinfo;
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->class_id = CID_TRIAL_BEAST;
    mi.aiflags |= AIF_NOKINGRUDGE | AIF_STRAFE | AIF_BRUTAL | AIF_NIGHTEYE;
    mi.rival_classname = const_cast<char *>("monster_tcheckrik_male");
    self->yaw_speed = 10;
    VectorClear(self->misc_vector);
    VectorSet(self->box_min, -100, -100, -36);
    VectorSet(self->box_max, 100, 100, 150);
    // Gives 2333, 4666, 7000 and 9333 for skills 0 to 3. The fraction lies slightly above a third
    // so that cutting to a whole number gives 7000 and not 6999.
    self->health = self->health_max = static_cast<int>((skill->value + 1) * 2333.3335f);
    self->mass = 10000;
    // One callback serves both kinds of collision, so tbeast_blocked has to sort floors from walls
    // by itself.
    self->bounced = self->isBlocked = G_CB(tbeast_blocked);
    self->movetype = PHYSICSTYPE_STEP;
    self->solid = SOLID_TRIGGER;
    self->clip_mask = CONTENTS_SOLID;
    self->materialtype = MAT_FLESH;
    self->eye_height = 72;
    self->entstate.modelindex = static_cast<byte>(resources->modelindex);
    // A distance given by the map is kept; only zero gets the default.
    if (!mi.wakeup_distance)
        mi.wakeup_distance = 3000;
    MG_InitMoods(self);
    M_Order(self, GMSG_STAND);
    self->dmg = 0;
    // Lets tbeast_roar_short be heard; with 0 it stays silent.
    self->delay = 1;
    self->volume = 0;
    self->server_flags |= SVF_BOSS | SVF_NO_AUTOTARGET;
    if (irand(0, 1))
        mi.ai_mood_flags |= MOODF_PREDICT;
    self->touch = G_CB(tbeast_touch);
    mi.post_think = G_CB(tbeast_post_think);
    // Half a frame late, so the post-think falls between the ordinary thinks.
    mi.post_think_time = level.time + FRAMETIME / 2;
    // The first of the two uses; tbeast_go_charge puts the second in its place.
    self->use = G_CB(tbeast_go_charge);
    self->elasticity = 1.0001f;
    level.beast_present = 1;
    // Linked last, once the box and the solidity are final.
    gi.linkentity(self);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_tbeast, G_CALLBACK(tbeast_stand), G_CALLBACK(tbeast_walk), G_CALLBACK(tbeast_run),
            G_CALLBACK(tbeast_melee), G_CALLBACK(tbeast_start_charge), G_CALLBACK(tbeast_eat), G_CALLBACK(tbeast_pain),
            G_CALLBACK(tbeast_death), G_CALLBACK(tbeast_go_die), G_CALLBACK(tbeast_go_charge),
            G_CALLBACK(tbeast_check_mood), G_CALLBACK(tbeast_standorder), G_CALLBACK(tbeast_walkorder),
            G_CALLBACK(tbeast_eatorder), G_CALLBACK(tbeast_pause), G_CALLBACK(tbeast_growl), G_CALLBACK(tbeast_snort),
            G_CALLBACK(tbeast_footstep), G_CALLBACK(tbeast_charge), G_CALLBACK(tbeast_roar),
            G_CALLBACK(tbeast_roar_short), G_CALLBACK(tbeast_roar_knockdown), G_CALLBACK(tbeastbite),
            G_CALLBACK(tbeast_chomp), G_CALLBACK(tbeast_leap), G_CALLBACK(tbeast_apply_jump), G_CALLBACK(tbeast_inair),
            G_CALLBACK(tbeast_ginair), G_CALLBACK(tbeast_check_landed), G_CALLBACK(tbeast_gcheck_landed),
            G_CALLBACK(tbeast_land), G_CALLBACK(tbeast_dead), G_CALLBACK(tbeast_blocked),
            G_CALLBACK(SP_monster_trial_beast));
