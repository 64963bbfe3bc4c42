// What creature kinds call while fighting and dying: melee hit tests,
// keeping a usable enemy, predicting and aiming, the default alert
// reaction, the start and end of death, the jump toward the goal, pitch and
// slope turning, the touch of a creature ridden by another and the boss
// life meter.
#include "m_monster.h"

#include "game/save/g_callback_list.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Answers the questions a creature asks in a fight and carries out the common steps of its death,
// working on the edict and its monsterinfo. The melee tests give null for a miss, the victim for a
// hit that can be hurt, and the attacker itself for anything else solid. Target keeping moves
// edicts between enemy and oldenemy: M_ValidTarget tries M_ValidOldEnemy, then FindTarget, and in
// coop looks for a nearer player. Death starts in M_StartDeath, which dead_state lets through
// once, and ends in M_EndDeath, which leaves a low corpse.
edict_s *HitOf(edict_s *self, const trace_s &tr)
{
    if (tr.ent && tr.ent->takedamage)
        return tr.ent;
    return self;  // something solid that cannot be hurt
}

bool LivingClient(const edict_s *e) { return e && e->in_use && e->client && e->health > 0; }

}  // namespace

// Sweeps the creature's own box forward by reach. The caller's trace is filled in on a miss as
// well, so it must not be null.
edict_s *M_CheckMeleeHit(edict_s *self, float reach, trace_s *trace)
{
    vec3_t forward, end;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorMA(self->entstate.origin, reach, forward, end);
    gi.trace(self->entstate.origin, self->box_min, self->box_max, end, self, MASK_MONSTERSOLID, trace);
    if (trace->fraction == 1.0f)
        return nullptr;
    return HitOf(self, *trace);
}

edict_s *M_CheckMeleeLineHit(edict_s *self, const vec3_t start, const vec3_t end, const vec3_t mins, const vec3_t maxs,
                             trace_s *trace, vec3_t dir)
{
    vec3_t forward, right, up, from, to, mid;
    AngleVectors(self->entstate.angles, forward, right, up);
    // Offsets are in the creature's own axes: {20, 10, 5} is 20 forward, 10 right and 5 up from
    // its origin, whichever way it faces.
    auto place = [&](const vec3_t offset, vec3_t out) {
        VectorMA(self->entstate.origin, offset[0], forward, out);
        VectorMA(out, offset[1], right, out);
        VectorMA(out, offset[2], up, out);
    };
    place(start, from);
    place(end, to);
    for (int i = 0; i < 3; i++)
        mid[i] = (from[i] + to[i]) * 0.5f;
    // The direction of the swing is optional; callers that do not need it pass null.
    if (dir) {
        VectorSubtract(to, from, dir);
        VectorNormalize(dir);
    }

    // Besides the swing line itself, three lines from the body to its start, middle and end are
    // traced, so a victim standing inside the arc is not missed. The first leg that hits decides
    // and leaves its result in trace.
    const float *legs[4][2] = {{self->entstate.origin, from},
                               {from, to},
                               {self->entstate.origin, mid},
                               {self->entstate.origin, to}};
    for (auto &leg : legs) {
        gi.trace(leg[0], mins, maxs, leg[1], self, MASK_MELEE_LINE, trace);
        if (trace->fraction < 1.0f || trace->startsolid)
            return HitOf(self, *trace);
    }
    return nullptr;
}

float M_DistanceToTarget(const edict_s *self, const edict_s *target)
{
    vec3_t d;
    VectorSubtract(target->entstate.origin, self->entstate.origin, d);
    return VectorLength(d);
}

qboolean M_ValidOldEnemy(edict_s *self)
{
    edict_s *old = self->oldenemy;
    if (!old || old == self || !old->in_use || old->health <= 0)
        return false;
    // Within 10 seconds of the last sighting the old enemy is taken back unseen; after that it
    // must be visible now.
    if (level.time - self->monsterinfo.last_seen_time > 10 && !visible(self, old))
        return false;
    self->goalentity = self->enemy = old;
    // The slot is emptied as the enemy is restored, so a second call finds nothing until another
    // enemy is put aside.
    self->oldenemy = nullptr;
    return true;
}

qboolean M_ValidTarget(edict_s *self, edict_s *target)
{
    monsterinfo_s &mi = self->monsterinfo;
    // A timer for going back to the old enemy: setting it to -1 disarms it, so it fires once even
    // when the old enemy is no longer fit.
    if (mi.oldenemy_time > 0 && mi.oldenemy_time < level.time) {
        mi.oldenemy_time = -1;
        if (M_ValidOldEnemy(self))
            return true;
    }

    if (!target || !target->in_use || target->health <= 0 || target == self) {
        if (target && target == self->enemy && M_ValidOldEnemy(self))
            return true;
        if (!FindTarget(self)) {
            // The lost enemy is remembered although it is dead or gone; M_ValidOldEnemy turns it
            // down until that edict is in use with health again.
            if (self->enemy && (!self->enemy->in_use || self->enemy->health <= 0))
                self->oldenemy = self->enemy;
            self->enemy = nullptr;
            return false;
        }
        target = self->enemy;
    }

    // At most once a second, a coop creature looks for a living player nearer than its enemy.
    if (coop->value && mi.awake && self->enemy && level.time >= mi.coop_check_time) {
        mi.coop_check_time = level.time + 1;
        const int enemy_dist = static_cast<int>(M_DistanceToTarget(self, self->enemy));
        edict_s  *best = nullptr;
        int       best_dist = enemy_dist;
        for (int i = 1; i <= game.max_clients; i++) {
            edict_s *c = &g_edicts[i];
            if (!LivingClient(c) || c == self->enemy)
                continue;
            const int d = static_cast<int>(M_DistanceToTarget(self, c));
            // Distances are whole units here, so 200.2 against 200.9 is a tie and causes no
            // switch. The cheap comparison comes first and spares the sight check for players
            // farther away.
            if (d < best_dist && visible(self, c)) {
                best = c;
                best_dist = d;
            }
        }
        if (best) {
            if (LivingClient(self->enemy))
                self->oldenemy = self->enemy;
            self->enemy = best;
            FoundTarget(self, false);
            // Leaves the buoy path, so MG_SetNormalizeVelToGoal heads for the goal itself instead
            // of the next buoy.
            mi.buoy_mode = 0;
        }
    }
    return true;
}

// Time is in tenths of a second: at a speed of 200, 8 tenths puts the point 160 units ahead.
void M_PredictTargetPosition(const edict_s *target, const vec3_t vel, float tenths, vec3_t out)
{
    VectorMA(target->entstate.origin, tenths * 0.1f, vel, out);
}

// True when both, keeping their velocities for the given time, would end within reach of each
// other.
qboolean M_PredictTargetEvasion(const edict_s *self, const edict_s *target, const vec3_t selfvel,
                                const vec3_t targetvel, float reach, float tenths)
{
    vec3_t a, b, d;
    M_PredictTargetPosition(self, selfvel, tenths, a);
    M_PredictTargetPosition(target, targetvel, tenths, b);
    VectorSubtract(a, b, d);
    return VectorLength(d) <= reach;
}

// Gives a unit direction in out, or the zero vector when there is no shot to take, so callers must
// check for zero.
void extrapolateFiredir(edict_s *self, const vec3_t start, float speed, edict_s *target, float mindot, vec3_t out)
{
    if (!target) {
        VectorClear(out);
        return;
    }
    const float dx = target->entstate.origin[0] - self->entstate.origin[0];
    const float dy = target->entstate.origin[1] - self->entstate.origin[1];
    const float d = std::sqrt(dx * dx + dy * dy);

    // On skill 0 the shot goes where the creature faces, not at the target, which only sets the
    // spread: 24 units at distance 64, 48 from 128 on. The angle and line-of-fire tests below are
    // skipped.
    if (skill->value == 0) {
        vec3_t forward, aim;
        AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
        VectorMA(start, speed, forward, aim);
        const float r = d >= 128 ? 48 : d * 0.375f;
        aim[0] += flrand(-r, r);
        aim[1] += flrand(-r, r);
        aim[2] += flrand(-r / 2, 0.666f * r);
        VectorSubtract(aim, start, out);
        VectorNormalize(out);
        return;
    }

    // Aiming error shrinks with skill: 1 on skill 1, 0 on skill 2, and skill 3 would give -1,
    // hence the clamp to 0. Below 128 units it shrinks with distance too, to half at 64.
    float e = 2 - skill->value;
    if (d < 128)
        e *= d / 128;
    e = std::max(e, 0.0f);
    if (target->client && skill->value < 2 && !(self->monsterinfo.aiflags & AIF_NIGHTEYE))
        e += static_cast<float>(target->seen_light / 32);

    vec3_t aim, unaimed;
    VectorCopy(target->entstate.origin, aim);
    VectorSubtract(aim, start, unaimed);
    VectorNormalize(unaimed);
    aim[0] += flrand(-12 * e, 12 * e);
    aim[1] += flrand(-12 * e, 12 * e);
    aim[2] += flrand(-8 * e, 8 * e);

    // Leads a moving target; a speed of 0 means no flight time and no lead. For a target 600 away
    // fleeing at 100 and a shot at 600, t1 is 1 second and the aim moves to 700; t2 is then about
    // 1.17, and a random part of the 0.17 difference adds up to 17 units more.
    if (speed > 0) {
        vec3_t d1;
        VectorSubtract(aim, start, d1);
        const float t1 = VectorLength(d1) / speed;
        VectorMA(aim, t1, target->velocity, aim);
        VectorSubtract(aim, start, d1);
        const float t2 = VectorLength(d1) / speed;
        VectorMA(aim, (t2 - t1) * flrand(0, 1), target->velocity, aim);
    }

    trace_s tr;
    gi.trace(start, vec3_origin, vec3_origin, aim, self, MASK_OPAQUE, &tr);
    VectorSubtract(aim, start, out);
    VectorNormalize(out);
    // The shot is dropped if error and lead turned it too far from the straight line to the
    // target, or if something opaque is in the way. A mindot of 0.5 allows 60 degrees.
    if (DotProduct(out, unaimed) < mindot || tr.fraction < 1.0f)
        VectorClear(out);
}

qboolean defaultMonsterAlerted(edict_s *self, alertent_s *alert, edict_s *enemy)
{
    monsterinfo_s &mi = self->monsterinfo;
    // A creature not already alert may overlook an enemy in the dark: a roll from 6 to 77 above
    // seen_light ignores the alert, so 77 or more is noticed for sure. Lit alerts, skill 3 and
    // night eyes skip the roll.
    if (level.time > mi.alert_time && !(alert->alert_svflags & ALERT_LIT) && skill->value < 3 &&
        !(mi.aiflags & AIF_NIGHTEYE) && flrand(6, 77) > static_cast<float>(enemy->seen_light))
        return false;
    // The creature stays alert for at least 2 seconds, during which further alerts need no light
    // roll.
    mi.alert_time = std::max(alert->lifetime, level.time + 2);
    self->enemy = alert->enemy;
    FoundTarget(self, true);
    return true;
}

qboolean M_CheckAlert(const edict_s *self, int radius)
{
    for (edict_s *e = nullptr; (e = findradius(e, self->entstate.origin, static_cast<float>(radius)));) {
        if (e == self || e->class_id != self->class_id || e->health <= 0 || !(e->server_flags & SVF_MONSTER))
            continue;
        // Another of the class is already calling out about the same enemy, so this one should
        // keep quiet; a mere response does not count.
        if (e->enemy == self->enemy && e->monsterinfo.voice_time >= level.time && !e->monsterinfo.voice_response)
            return false;
    }
    return true;
}

int M_FindSupport(const edict_s *self, int radius)
{
    int count = 0;
    for (edict_s *e = nullptr; (e = findradius(e, self->entstate.origin, static_cast<float>(radius)));)
        if (e != self && e->class_id == self->class_id && e->health > 0)
            count++;
    return count;
}

void M_StartDeath(edict_s *self)
{
    self->msgHandler = G_CB(DeadMsgHandler);
    // The handler is swapped on every call, but the debris check runs just once, at the first
    // death.
    if (self->dead_state == 2)
        return;
    self->dead_state = 2;
    if (self->health < -79) {
        self->think = G_CB(BecomeDebris);
        self->think_time = level.time + FRAMETIME;
    }
}

void M_StartDeathKeepingBody(edict_s *self)
{
    const thinkcb_t think = self->think;
    const float     when = self->think_time;
    M_StartDeath(self);
    // M_StartDeath picks debris from -80 down; this puts the earlier think back at exactly -80, so
    // the body is kept there and -81 still goes to pieces.
    if (self->health >= -80 && self->think == BecomeDebris) {
        self->think = think;
        self->think_time = when;
    }
}

int M_DeadBodyLocation(int location)
{
    // the halves of each limb pair up: upper and lower left arm, and so on
    if (location >= hl_ArmUpperLeft && location <= hl_LegLowerRight)
        return location ^ 1;
    return irand(hl_Head, hl_LegLowerRight);
}

void M_EndDeath(edict_s *self)
{
    self->monsterinfo.mood_time = -1;
    self->box_max[2] = self->box_min[2] + 16;
    // A burning corpse passes through here twice: the first call puts the fire out and comes back
    // in a second, the second ends thinking and removes the effects. The box top is worked out
    // from its bottom, so the repeat does not shrink it further.
    if (self->entstate.effect_flags & EF_ON_FIRE) {
        self->entstate.effect_flags &= ~EF_ON_FIRE;
        self->think = G_CB(M_EndDeath);
        self->think_time = level.time + 1;
    } else {
        self->think = nullptr;
        self->think_time = -1;
        if (gi.RemoveEffects)
            gi.RemoveEffects(self, 0);
    }
    self->entstate.effect_flags |= EF_CORPSE;
    // The box has changed, so the corpse must be linked again for the world to use the new size.
    gi.linkentity(self);
}

bool M_HurledLanding(edict_s *self, int launch, int land, float elasticity, trace_s *tr)
{
    M_ChangeYaw(self);
    vec3_t below;
    VectorCopy(self->entstate.origin, below);
    below[2] -= HURLED_GROUND_REACH;
    gi.trace(self->entstate.origin, self->box_min, self->box_max, below, self, MASK_MONSTERSOLID, tr);
    // A trace that ends inside a solid also starts in one.
    if (tr->fraction >= 1 && !tr->startsolid)
        return false;
    // The landing starts once, and not while the launch still plays, since the creature is near
    // the ground then too. The result is still true in both cases.
    if (self->anim_id != land && self->anim_id != launch) {
        self->elasticity = elasticity;
        self->friction = 0.5f;
        SetAnim(self, land);
    }
    return true;
}

// The format letters must match the order in which the sender packed the values: e for an entity,
// i for a whole number.
pain_s M_ReadPain(qmessage_s *msg)
{
    pain_s p;
    ParseMsgParms(msg, "eeiii", &p.target, &p.attacker, &p.forced, &p.damage, &p.location);
    return p;
}

void M_HurlBack(edict_s *self, const vec3_t along, float turn, float speed, int rise_min, int rise_max)
{
    vec3_t d, back;
    VectorCopy(along, d);
    VectorNormalize(d);
    VectorScale(d, -1, back);
    // Faces against its flight, so it is thrown backward: hurled along +x, it turns toward yaw
    // 180.
    self->ideal_yaw = vectoyaw(back);
    self->yaw_speed = turn;
    VectorScale(d, speed, self->velocity);
    // Set after the scaling, which would otherwise overwrite the random rise.
    self->velocity[2] = static_cast<float>(irand(rise_min, rise_max));
}

death_s M_ReadDeath(qmessage_s *msg)
{
    death_s d;
    ParseMsgParms(msg, "eeei", &d.target, &d.inflictor, &d.attacker, &d.damage);
    return d;
}

evade_s M_ReadEvade(qmessage_s *msg)
{
    evade_s e;
    ParseMsgParms(msg, "eif", &e.projectile, &e.location, &e.when);
    return e;
}

void M_BackAway(edict_s *self, float dist, int run)
{
    if (MG_BoolWalkMove(self, self->entstate.angles[YAW] + 180, dist))
        return;
    // Blocked from behind, it mostly stays put; about one call in a thousand makes it turn coward
    // and run.
    if (irand(0, 1000) == 0) {
        self->monsterinfo.aiflags |= AIF_COWARD;
        SetAnim(self, run);
    }
}

void M_jump(edict_s *self)
{
    edict_s *goal = self->goalentity;
    if (!goal || (self->spawnflags & MSF_FIXED) || M_DistanceToTarget(self, goal) > 256)
        return;
    monsterinfo_s &mi = self->monsterinfo;
    mi.impact_time = level.time + 0.5f;
    vec3_t forward, jump;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorScale(forward, 256, jump);
    jump[2] += 101;
    // A class that receives mood checks gets the jump in move_dir and a message to act on it; for
    // the others it becomes the velocity at once.
    if (ClassReceives(self, GMSG_CHECK_MOOD)) {
        VectorCopy(jump, self->move_dir);
        mi.ai_mood = MOOD_JUMP;
        mi.mood_time = level.time + 0.5f;
        QPostMessage(self, GMSG_CHECK_MOOD, PRI_DIRECTIVE, "i", MOOD_JUMP);
    } else {
        VectorCopy(jump, self->velocity);
    }
}

void MG_parse_dismember_msg(edict_s *self, qmessage_s *msg)
{
    if (!self->monsterinfo.dismember)
        return;
    int damage = 0, location = 0;
    // The class's dismember runs only if both damage and location could be read.
    if (ParseMsgParms(msg, "ii", &damage, &location) == 2)
        self->monsterinfo.dismember(self, damage, location);
}

float MG_ChangePitch(edict_s *self, float ideal, float speed)
{
    return M_TurnToward(self->entstate.angles[PITCH], anglemod(ideal), speed);
}

int MG_SetNormalizeVelToGoal(edict_s *self, vec3_t out)
{
    monsterinfo_s &mi = self->monsterinfo;
    const int      next = mi.current_buoy;
    vec3_t         point;
    // A valid buoy comes first, then the goal entity, then the enemy. With none of them out is
    // zero; the return value is 0 either way.
    if (mi.buoy_mode == 1 && next >= 0 && next < level.buoy_count) {
        VectorCopy(level.buoys[next].origin, mi.nav_goal);
        VectorCopy(mi.nav_goal, point);
    } else {
        const edict_s *goal = self->goalentity ? self->goalentity : self->enemy;
        if (!goal) {
            VectorClear(out);
            return 0;
        }
        if ((mi.ai_mood_flags & MOODF_PREDICT) && goal == self->enemy)
            M_PredictTargetPosition(goal, goal->velocity, 8, point);
        else
            VectorCopy(goal->entstate.origin, point);
    }
    VectorSubtract(point, self->entstate.origin, out);
    VectorNormalize(out);
    return 0;
}

void pitch_roll_for_slope(edict_s *self, const vec3_t slope)
{
    vec3_t normal;
    if (slope) {
        VectorCopy(slope, normal);
    } else {
        // Without a given slope, the ground is looked for down to 300 units below the feet; if
        // none is found the angles stay as they are.
        vec3_t  end = {self->entstate.origin[0], self->entstate.origin[1],
                       self->entstate.origin[2] + self->box_min[2] - 300};
        trace_s tr;
        gi.trace(self->entstate.origin, vec3_origin, vec3_origin, end, self, MASK_OPAQUE, &tr);
        if (tr.fraction == 1.0f)
            return;
        VectorCopy(tr.plane.normal, normal);
    }
    if (VectorCompare(normal, vec3_origin))
        return;

    vec3_t angles, fwd = {normal[0], normal[1], 0}, forward, right;
    vectoangles(normal, angles);
    const float s = angles[PITCH];
    VectorNormalize(fwd);
    AngleVectors(self->entstate.angles, forward, right, nullptr);
    // The level part of the normal points downhill, and m tells how far the creature faces along
    // it. At 1 or -1 the whole tilt goes into pitch, at 0 all of it into roll; at 0.25 a quarter
    // is pitch and three quarters roll. The sign leans the roll by the side downhill lies on.
    const float m = DotProduct(fwd, forward);
    const float sign = DotProduct(fwd, right) >= 0 ? 1.0f : -1.0f;
    self->entstate.angles[PITCH] = m * (s - 90);
    self->entstate.angles[ROLL] = (1 - std::fabs(m)) * (s - 90) * sign;
}

void M_Touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    if (!other || !((other->server_flags & SVF_MONSTER) || (other->classname && !strcmp(other->classname, "player"))))
        return;
    // Only something standing on top counts: with this box top at height 25, a rider whose box
    // reaches 34 below its origin needs an origin height of at least 59.
    if (other->entstate.origin[2] + other->box_min[2] < self->entstate.origin[2] + self->box_max[2])
        return;
    // One touch in ten hurts the creature underneath, with the rider as attacker; armor and
    // knockback are left out.
    if (irand(0, 9) == 0) {
        vec3_t dir,
            top = {self->entstate.origin[0], self->entstate.origin[1], self->entstate.origin[2] + self->box_max[2]};
        VectorCopy(other->velocity, dir);
        VectorNormalize(dir);
        T_Damage(self, other, other, dir, top, vec3_origin, irand(1, 3), 0, DMGF_NO_KNOCKBACK | DMGF_NO_ARMOR,
                 MOD_CREATURE);
    }
    other->velocity[0] = flrand(100, 150);
    other->velocity[1] = flrand(100, 150);
    other->velocity[2] += 110;
    if (irand(0, 1) == 1)
        VectorScale(other->velocity, -1, other->velocity);
}

void M_ShowLifeMeter(edict_s *, int value, int max)
{
    // The setting can differ from the number of client slots the game has, so the smaller one
    // bounds the loop.
    const int   slots = std::min(static_cast<int>(maxclients->value), game.max_clients);
    // A max of 800 gives a bar width of 50, and a value of 400 then gives 50 percent. The product
    // is taken in long long so that large life values do not overflow, and a max of 0 gives 0
    // instead of dividing by it.
    const short width = static_cast<short>(max / 16), bar = static_cast<short>(gi.imageindex("icons/powerup.m8")),
                back = static_cast<short>(gi.imageindex("icons/lifebar_back.m8")),
                percent = static_cast<short>(max ? static_cast<long long>(value) * 100 / max : 0);
    for (int i = 0; i < slots; i++) {
        // The meter takes five stats in a row from STAT_LIFEBAR on, written for every slot whether
        // or not someone plays in it.
        short *stats = game.clients[i].ps.stats + STAT_LIFEBAR;
        stats[0] = width;
        stats[1] = 16;
        stats[2] = bar;
        stats[3] = back;
        stats[4] = percent;
    }
}

// Callbacks a saved game may name.
G_CALLBACKS(m_combat, G_CALLBACK(M_ValidOldEnemy), G_CALLBACK(M_ValidTarget), G_CALLBACK(extrapolateFiredir),
            G_CALLBACK(defaultMonsterAlerted), G_CALLBACK(M_StartDeath), G_CALLBACK(M_StartDeathKeepingBody),
            G_CALLBACK(M_EndDeath), G_CALLBACK(M_jump), G_CALLBACK(MG_parse_dismember_msg),
            G_CALLBACK(pitch_roll_for_slope), G_CALLBACK(M_Touch), G_CALLBACK(M_ShowLifeMeter));
