// The two movers of the physics kinds: the bounce mover (one trace, reflect
// or clip on the plane hit) and the slide mover (gravity and friction split
// along the ground plane, four bumps against up to four planes), and the
// collision report both give: callbacks, knock-back and impact damage.
#include "game/framework/g_class.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_edict.h"
#include "game/framework/g_phys.h"
#include "game/framework/g_utils.h"
#include "game/save/g_callback_list.h"

#include <algorithm>
#include <cmath>

// Moves an entity through one frame by traces and reports what it struck. The bounce mover makes a
// single trace; the slide mover spends the frame's time over several, clipping the velocity on the
// planes met since it last made progress. Both hand their hits to HandleCollision, whose flags
// decide between damage, knock-back and callbacks. Position, velocity and ground are written to
// the entity as the move goes on, so a callback sees them mid-move and may change them.
constexpr int   MAX_CLIP_PLANES = 4;
// Factor 1 cancels the speed into a plane and 2 mirrors it; this tiny excess leaves 0.01 outward
// from an impact at 100. Above it the bounce mover lets an entity settle on floors.
constexpr float DEFAULT_ELASTICITY = 1.0001f;

static bool IsZero(const vec3_t v) { return v[0] == 0 && v[1] == 0 && v[2] == 0; }

void MoveEntity_Bounce(edict_s *ent, formtrace_s *form)
{
    vec3_t delta, end;
    VectorScale(ent->velocity, FRAMETIME, delta);
    if (ent->gravity_scale > 0)
        ApplyGravity(ent, delta);

    VectorAdd(ent->entstate.origin, delta, end);
    form->start = ent->entstate.origin;
    form->end = end;
    gi.TraceBoundingForm(form);
    trace_s &tr = form->trace;
    VectorCopy(tr.endpos, ent->entstate.origin);
    if (tr.fraction >= 1.0f)
        return;

    const float *n = tr.plane.normal;
    VectorMA(ent->velocity, -DotProduct(ent->velocity, n) * ent->elasticity, n, ent->velocity);

    // A bouncy entity settles once it leaves a floor slower than 60: with elasticity 1.5 a fall at
    // 100 leaves at 50 and stops, one at 140 leaves at 70 and goes on.
    if (ent->elasticity > DEFAULT_ELASTICITY && ent->velocity[2] < 60 && n[2] > GROUND_NORMAL_Z) {
        SetGroundEntFromTrace(ent, &tr);
        VectorClear(ent->velocity);
        VectorClear(ent->angle_velocity);
    }

    // The velocity has changed by now, so DoImpactDamage measures the rebound, and an entity that
    // has just settled deals none.
    HandleCollision(ent, &tr, delta, static_cast<int>(ent->physics_flags & PHF_FORCEFUL_COLLISION),
                    CH_ISBLOCKED | CH_STRUCK);
}

// The cross product runs along the line where the planes meet, and the whole speed is turned that
// way: between walls (1, 0, 0) and (0, 1, 0), a velocity of (30, 0, -40) becomes (0, 0, -50).
// Planes nearly parallel give a short crease and a slow result.
void SlideCreaseVelocity(const vec3_t plane0, const vec3_t plane1, const vec3_t velocity, vec3_t out)
{
    vec3_t crease;
    CrossProduct(plane0, plane1, crease);
    // The order of the two planes decides the sign of the cross product, not
    // the motion: turn it to the way the entity was going.
    float speed = VectorLength(velocity);
    if (DotProduct(crease, velocity) < 0)
        speed = -speed;
    VectorScale(crease, speed, out);
}

// Clips the primal velocity against the plane list; false when no plane
// gives a velocity that leaves every other plane.
static bool ClipToPlanes(edict_s *ent, const vec3_t primal, const vec3_t planes[], int numplanes, int *nudge,
                         vec3_t out)
{
    // Each candidate is the primal velocity clipped on plane i alone. A single plane always
    // succeeds; with more, merely running along another plane counts as failure.
    for (int i = 0; i < numplanes; i++) {
        const float *p = planes[i];
        vec3_t       nv, ndir;
        VectorMA(primal, -DotProduct(primal, p) * ent->elasticity, p, nv);
        VectorCopy(nv, ndir);
        // With almost no velocity left, a direction that does not enter the plane is tested
        // instead: (0.6, 0, 0.8) gives (-0.48, 0, 0.36) before scaling, whose dot product with the
        // plane is 0.
        if (VectorNormalize(ndir) < 0.0005f) {
            if (p[2] <= 0)
                VectorSet(ndir, 0, 0, -1);
            else {
                VectorSet(ndir, -p[0] * p[2], -p[1] * p[2], p[0] * p[0] + p[1] * p[1]);
                VectorNormalize(ndir);
            }
        }
        // Still heading in, as with an elasticity of 0.9: the origin is moved half a unit off and
        // the plane remembered in case the next trace starts in solid.
        if (DotProduct(ndir, p) < -0.0005f) {
            *nudge = i;
            VectorMA(ent->entstate.origin, 0.5f, p, ent->entstate.origin);
        }
        bool leaves_all = true;
        for (int j = 0; j < numplanes; j++)
            if (j != i && DotProduct(nv, planes[j]) <= 0)
                leaves_all = false;
        if (leaves_all) {
            VectorCopy(nv, out);
            return true;
        }
    }
    return false;
}

void MoveEntity_Slide(edict_s *ent)
{
    const float G = ent->gravity_scale * sv_gravity->value;
    const float F = ent->friction * sv_friction->value;
    // The z of a ground normal at which friction just holds gravity: with G 800 and F 200 it is
    // 0.8, where the pull ga below is 800 * 0.2 - 200 * 0.8 = 0.
    const float rest_limit = G / (G + F);

    if (!ent->groundentity)
        ent->ground_normal[2] = 0;  // airborne

    float  t = FRAMETIME;
    vec3_t primal;
    VectorCopy(ent->velocity, primal);
    vec3_t planes[MAX_CLIP_PLANES];
    int    numplanes = 0;
    int    nudge = -1;

    trace_s tr{};
    tr.fraction = 1.0f;
    vec3_t delta = {0, 0, 0};

    for (int bump = 0; bump < MAX_CLIP_PLANES; bump++) {
        const float *g = ent->ground_normal;
        const float  gz = g[2];
        float        fr = 0, ga = 0;
        bool         on_plane = false;
        bool         airborne = gz == 0;
        vec3_t       down = {0, 0, 0};
        vec3_t       dir = {0, 0, 0};
        float        speed = 0;

        VectorScale(ent->velocity, t, delta);
        if (!airborne) {
            if (IsZero(ent->velocity)) {
                if (gz >= GROUND_NORMAL_Z && gz >= rest_limit && bump > 0)
                    return;
            } else {
                speed = VectorLength(delta);
                VectorScale(delta, 1.0f / speed, dir);
                float into = DotProduct(dir, g);
                // More than 0.05 into or out of the plane, about three degrees, counts as falling
                // onto it or leaving it, so a jump gets full gravity.
                airborne = into < -0.05f || into >= 0.05f;
            }
        }

        if (airborne) {
            delta[2] -= 0.5f * t * t * G;
        } else {
            on_plane = true;
            // Downhill along the plane: (0.6, 0, 0.8) gives (0.48, 0, -0.36), scaled to (0.8, 0,
            // -0.6). On level ground it stays zero.
            VectorSet(down, g[0] * gz, g[1] * gz, -(g[0] * g[0] + g[1] * g[1]));
            VectorNormalize(down);
            const float grip = gz < GROUND_NORMAL_Z ? 0.1f : 1.0f;  // steep slopes hold a tenth
            fr = -F * gz * grip;
            float s = speed + 0.5f * t * t * fr;
            if (s < 0) {
                s = 0;
                fr = 0;
            }
            ga = G * (1 - gz) - F * gz * grip;
            if (ga < 0)
                ga = 0;
            VectorScale(dir, s, delta);
            VectorMA(delta, 0.5f * t * t * ga, down, delta);
            if (s + fr + ga == 0) {
                VectorClear(ent->velocity);
                return;
            }
        }

        vec3_t end;
        VectorAdd(ent->entstate.origin, delta, end);
        formtrace_s form{};
        VectorCopy(ent->box_min, form.box_min);
        VectorCopy(ent->box_max, form.box_max);
        form.start = ent->entstate.origin;
        form.end = end;
        form.passent = ent;
        form.clip_mask = static_cast<int>(ent->clip_mask);
        gi.TraceBoundingForm(&form);
        tr = form.trace;

        if (tr.startsolid) {
            // Without a known plane to back away from, the entity stops. With one it moves half a
            // unit off, and the retry uses up a bump but no time.
            if (nudge < 0) {
                VectorClear(ent->velocity);
                return;
            }
            VectorMA(ent->entstate.origin, 0.5f, planes[nudge], ent->entstate.origin);
            continue;
        }

        // Time spent before the hit: a fraction of 0.25 of 0.1 seconds uses 0.025 and leaves 0.075
        // for the next bumps.
        const float ft = tr.fraction * t;
        if (tr.fraction > 0) {
            VectorCopy(tr.endpos, ent->entstate.origin);
            if (on_plane) {
                vec3_t vdir;
                VectorCopy(ent->velocity, vdir);
                float v = VectorNormalize(vdir);
                // Friction slows the motion to a stop; it never turns it round.
                float slowed = std::max(0.0f, v + fr * ft);
                VectorScale(vdir, slowed, ent->velocity);
                VectorMA(ent->velocity, ga * ft, down, ent->velocity);
            } else {
                ent->velocity[2] -= G * ft;
            }
            if (tr.fraction >= 1.0f)
                break;
            // Progress makes the planes gathered so far stale; nudge is an index into them and
            // must go with them.
            VectorCopy(ent->velocity, primal);
            numplanes = 0;
            nudge = -1;
        }

        if (tr.fraction <= 0 && IsZero(ent->velocity) && gz >= rest_limit)
            break;

        // The -1 knocks back only the struck entity, not this one. The last bump, 3, also counts
        // as blocked.
        HandleCollision(ent, &tr, delta, -1, CH_STRUCK | CH_BOUNCED | (bump == MAX_CLIP_PLANES - 1 ? CH_ISBLOCKED : 0));
        if (!ent->in_use)
            return;

        VectorCopy(tr.plane.normal, ent->ground_normal);
        if (ent->ground_normal[2] > 0 && tr.ent && tr.ent->solid == SOLID_BSP) {
            ent->groundentity = tr.ent;
        } else {
            ent->groundentity = nullptr;
            if (ent->ground_normal[2] < 0)
                ent->ground_normal[2] = 0;
        }

        t -= ft;

        if (numplanes > 0 && VectorCompare(tr.plane.normal, planes[numplanes - 1])) {
            nudge = numplanes - 1;
            VectorMA(ent->entstate.origin, 0.5f, tr.plane.normal, ent->entstate.origin);
        } else if (numplanes < MAX_CLIP_PLANES) {
            VectorCopy(tr.plane.normal, planes[numplanes++]);
        }

        vec3_t nv;
        // A failure means two planes or more: two leave their crease to slide along, three or more
        // are a corner that stops the entity.
        if (ClipToPlanes(ent, primal, planes, numplanes, &nudge, nv)) {
            VectorCopy(nv, ent->velocity);
        } else if (numplanes == 2) {
            SlideCreaseVelocity(planes[0], planes[1], ent->velocity, ent->velocity);
        } else {
            VectorClear(ent->velocity);
            return;
        }
    }

    if (tr.fraction < 1.0f) {
        HandleCollision(ent, &tr, delta, -1, CH_ISBLOCKED | CH_STRUCK);
        VectorClear(ent->velocity);
        if (tr.plane.normal[2] > GROUND_NORMAL_Z) {
            SetGroundEntFromTrace(ent, &tr);
            return;
        }
    }
    CheckEntityOn(ent);
}

void HandleCollision(edict_s *ent, trace_s *trace, const vec3_t delta, int forceful, int flags)
{
    edict_s *other = trace->ent;

    if (impact_damage->value && (flags & (CH_ISBLOCKED | CH_BOUNCED)))
        DoImpactDamage(ent, trace);
    if (forceful)
        HandleForcefulCollision(ent, other, delta, forceful);

    if ((flags & CH_ISBLOCKED) && ent->isBlocked)
        ent->isBlocked(ent, trace);
    if ((flags & CH_BOUNCED) && ent->bounced)
        ent->bounced(ent, trace);

    if ((flags & CH_STRUCK) && other && other->struck_by) {
        trace_s seen = *trace;
        // The struck entity gets its own copy, seen from its side: normal turned round and ent as
        // the one met. The caller's trace stays as it was.
        VectorNegate(trace->plane.normal, seen.plane.normal);
        seen.ent = ent;
        other->struck_by(other, &seen);
    }
}

void HandleForcefulCollision(edict_s *ent, edict_s *other, const vec3_t delta, int forceful)
{
    const bool world = !other || other == g_edicts;
    vec3_t     v;
    // The world throws the mover back; another entity is pushed along the move. A move of 10 units
    // at mass 200 gives a strength of 16 against the world, 10 against an entity.
    VectorScale(delta, world ? -8.0f : 5.0f, v);
    float k = VectorLength(v) * static_cast<float>(ent->mass) * 0.001f;
    if (k == 0)
        return;
    vec3_t dir;
    VectorScale(v, 1.0f / VectorLength(v), dir);

    if (!world && other->mass >= 0.1f) {
        PostKnockBack(other, dir, k, 0);
        VectorNegate(dir, dir);
    }
    if (forceful > 0)
        PostKnockBack(ent, dir, k, 0);
}

// Lower-body sequence of a player already knocked down.

void DoImpactDamage(edict_s *ent, trace_s *trace)
{
    edict_s *other = trace->ent;
    if (!other)
        return;
    if (!LevelTimeReached(ent->impact_time) || (ent->server_flags & 0x400))
        return;
    if (ent->entity_flags & (FL_CHICKEN | FL_SUPER_CHICKEN))
        return;
    if (!(ent->server_flags & SVF_MONSTER) && ent->mass == 0 && !ent->client)
        return;

    const float speed = VectorLength(ent->velocity);
    if (speed < 50 || (speed < 500 && ent->water_contents))
        return;
    float D = std::sqrt(speed * 0.1f);
    if ((ent->class_id && other->class_id && ent->class_id == other->class_id) || D <= 0)
        return;

    const float *normal = trace->plane.normal;
    vec3_t       dir;
    VectorCopy(ent->velocity, dir);
    VectorNormalize(dir);

    float      H;
    const bool brush = other->solid == SOLID_BSP;
    if (brush) {
        if (ent->health > 0)
            D = D * ent->health * 0.01f;
        else if (speed < 300)
            return;
        // in floats: a health near the end of the integers times ten is past them
        H = ent->health > 0 && (other->takedamage || ent->health * 10.0 <= 1000) ? 1000.0f : ent->health * 10.0f;
    } else {
        H = other->health > 0 ? other->health * 0.5f : 1.0f;
    }
    const float E = ent->health > 0 ? 2.0f * ent->health : 2.0f;

    // With D 10 and both at health 100, E is 200 and H 50, so the other takes floor(10 * 200 /
    // 250) = 8 and self the remaining 2. A brush that takes no damage leaves all of D to self.
    int other_damage = brush && !other->takedamage ? 0 : Q_SaturatedInt(std::floor(D * E / (H + E)));
    int self_damage = Q_SaturatedInt(std::floor(D - other_damage));

    if (other_damage > 0 && other->takedamage && !(other->server_flags & (SVF_NO_IMPACT | SVF_BOSS))) {
        if (skill->value < 2 && (ent->server_flags & SVF_MONSTER) && other->client)
            other_damage = static_cast<int>(std::ceil(other_damage * 0.5f));
        T_Damage(other, ent, ent, dir, trace->endpos, normal, other_damage, other_damage, 0, MOD_IMPACT);
        // Each skill level lowers the bar by 5: on skill 2 the draw from 25 to 40 becomes one from
        // 15 to 30.
        if (other->client && other->health > 0 && other_damage > irand(25, 40) - 5 * static_cast<int>(skill->value) &&
            other->client->playerinfo.lower_seq != ASEQ_KNOCK_DOWN)
            KnockDownPlayer(other);
    }

    if (self_damage <= 0 || !ent->takedamage || !ent->in_use)
        return;
    if (speed <= 600 && ent->health > 0)
        return;
    if (ent->server_flags & (SVF_NO_IMPACT | SVF_BOSS))
        return;
    if (!LevelTimePassed(ent->jump_time))
        return;
    if (skill->value != 0 && ent->client && brush)
        self_damage = Q_SaturatedInt(std::floor(self_damage * 1.5));
    if (ent->health > 0 && (self_damage <= 2 || ent->class_id == CID_ASSASSIN || ent->class_id == 16))
        return;
    int flags = self_damage <= 4 ? DMGF_NO_ARMOR | DMGF_NO_BLOOD : DMGF_NO_ARMOR;
    T_Damage(ent, ent, ent, dir, trace->endpos, normal, self_damage, 0, flags, MOD_FALLING);
    // One move can report several hits at the same level.time; this makes the test at the top
    // refuse the later ones for 0.3 seconds.
    ent->impact_time = level.time + 0.3f;
}

// Callbacks a saved game may name.
G_CALLBACKS(g_move, G_CALLBACK(MoveEntity_Bounce), G_CALLBACK(MoveEntity_Slide), G_CALLBACK(HandleCollision),
            G_CALLBACK(HandleForcefulCollision), G_CALLBACK(DoImpactDamage));
