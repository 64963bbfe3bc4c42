// The services around T_Damage: the line-of-fire test, blast damage that
// falls off with distance, the death report that hands a dying entity to its
// class, the reward a killed creature may leave for its player, and whom a
// hurt creature turns on.
#include "game/framework/g_alloc.h"
#include "game/framework/g_class.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_edict.h"
#include "game/framework/g_records.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_utils.h"
#include "game/save/g_callback_list.h"
#include "game/world/g_entities.h"
#include "game/world/g_items.h"
#include "qcommon/fx_ids.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The line tests of CanDamageFromLoc all trace with this mask, so the direct line and the fallback
// points agree on what blocks a blast.
constexpr int      MASK_LINE_OF_FIRE = CONTENTS_SOLID | 0x2;
constexpr unsigned BUOY_HOLD = 0x80;

// A zero-size trace that ignores `skip`. The result stays in `tr` so that the caller can still ask
// what stopped a line that was not clear.
static bool LineClear(const vec3_t from, const vec3_t to, edict_s *skip, trace_s *tr)
{
    gi.trace(from, vec3_origin, vec3_origin, to, skip, MASK_LINE_OF_FIRE, tr);
    return tr->fraction >= 1.0f;
}

// Brush entities are tested at the centre of their box; others first at their origin, then at up
// to four points around it. One clear line is enough. The inflictor is passed as the entity to
// skip, so it cannot block its own line.
qboolean CanDamageFromLoc(edict_s *targ, edict_s *inflictor, const vec3_t origin)
{
    trace_s tr;
    // A brush model's origin is often not inside its shape, so the middle of its absolute bounds
    // is aimed at instead. The target may itself stop the trace there, and that counts as a hit.
    if (targ->movetype == PHYSICSTYPE_PUSH || targ->class_id == CID_BREAKABLE) {
        vec3_t centre;
        VectorAverage(targ->abs_min, targ->abs_max, centre);
        return LineClear(origin, centre, inflictor, &tr) || tr.ent == targ;
    }
    if (LineClear(origin, targ->entstate.origin, inflictor, &tr))
        return true;
    if (VectorCompare(targ->box_min, vec3_origin) || VectorCompare(targ->box_max, vec3_origin))
        return false;  // a point needs the direct line

    const float *o = targ->entstate.origin;
    vec3_t       points[4];
    for (auto &pt : points)
        VectorCopy(o, pt);
    // The two side points are spread along the axis that lies more across the line of fire. With
    // the blast at (10, 200) from the target, 10 <= 200, so they move along x; a box from -16 to
    // 16 gives points 16 units to either side.
    if (std::fabs(origin[0] - o[0]) <= std::fabs(origin[1] - o[1])) {
        points[0][0] += targ->box_min[0];
        points[1][0] += targ->box_max[0];
    } else {
        points[0][1] += targ->box_min[1];
        points[1][1] += targ->box_max[1];
    }
    // The other two points sit straight below and above the origin, so a target whose middle is
    // behind a low wall can still be hit at the top of its box.
    points[2][2] += targ->box_min[2];
    points[3][2] += targ->box_max[2];
    for (const auto &pt : points) {
        gi.trace(origin, vec3_origin, vec3_origin, pt, inflictor, MASK_LINE_OF_FIRE, &tr);
        // Slightly looser than the direct test: a trace that gets more than 99% of the way to the
        // point is accepted.
        if (tr.fraction > 0.99f)
            return true;
    }
    return false;
}

qboolean CanDamage(edict_s *targ, edict_s *inflictor)
{
    return CanDamageFromLoc(targ, inflictor, inflictor->entstate.origin);
}

// Filters out what a blast must not touch before any distance or trace work is done. A null
// `ignore` excludes nothing, since `e` is a found entity.
static bool SkipForRadius(const edict_s *e, const edict_s *ignore, const edict_s *attacker, int dflags)
{
    if (e == ignore || !e->takedamage || e->takedamage == 3)
        return true;
    if (e == attacker && (dflags & DMGF_SPARE_ATTACKER))
        return true;
    // With DMGF_FLESH_ONLY, just living entities of material 4 remain; the same entity at zero
    // health is passed over.
    return (dflags & DMGF_FLESH_ONLY) && !(e->materialtype == 4 && e->health > 0);
}

// Blast damage from a centre; the plain form may first hit the inflictor's
// enemy in full, the located form leaves out reflecting entities.
static void RadiusDamage(const vec3_t centre, bool located, edict_s *inflictor, edict_s *attacker, edict_s *ignore,
                         float radius, float maxdamage, float mindamage, int dflags, int mod)
{
    edict_s *direct = nullptr;
    // The struck enemy takes the whole of maxdamage, as damage and as knockback, with no falloff,
    // line test or SkipForRadius check. `direct` is remembered so that the loop below does not
    // hurt it a second time.
    if (!located && (dflags & DMGF_DIRECT_HIT) && inflictor->enemy && inflictor->enemy->takedamage) {
        direct = inflictor->enemy;
        vec3_t c, v, hit, back;
        GetEdictCenter(direct, c);
        VectorSubtract(inflictor->entstate.origin, c, v);
        VectorNormalize(v);
        // The hit point is put on the side facing the blast, using the box's x extent as a radius
        // around the centre. The loop does the same for its own targets.
        VectorMA(c, direct->box_max[0], v, hit);
        VectorNegate(v, back);
        T_Damage(direct, inflictor, attacker, back, hit, nullptr, static_cast<int>(maxdamage),
                 static_cast<int>(maxdamage), dflags | DMGF_RADIUS, mod);
    }

    edict_s *e = nullptr;
    // findradius resumes from the entity it is given, so `e` must stay the loop's cursor and every
    // skip has to be a `continue`.
    while ((e = findradius(e, centre, radius)) != nullptr) {
        if (SkipForRadius(e, ignore, attacker, dflags) || e == direct)
            continue;
        if (located && EntReflecting(e, true, true))
            continue;

        vec3_t c, v;
        GetEdictCenter(e, c);
        VectorSubtract(centre, c, v);
        float dist = VectorLength(v);
        // A target centred exactly on the blast leaves `v` zero, which avoids a division by zero;
        // it then gets full damage and a zero direction.
        if (dist > 0)
            VectorScale(v, 1.0f / dist, v);
        // Falls in a straight line from maxdamage at the centre to mindamage at the radius. With
        // 100, 20 and a radius of 200, a target 50 away takes 100 - 80 * 50 / 200 = 80.
        float points = maxdamage - (maxdamage - mindamage) * dist / radius;
        if (points <= 0)
            continue;
        // The traces come last because they cost the most, up to five for one target.
        if (!(located ? CanDamageFromLoc(e, inflictor, centre) : CanDamage(e, inflictor)))
            continue;

        vec3_t hit, direction;
        VectorMA(c, e->box_max[0], v, hit);
        VectorNegate(v, direction);

        int      damage = static_cast<int>(points), knock = damage, means = mod;
        edict_s *credited = attacker;
        // The attacker caught in its own blast. DMGF_NO_SELF_DAMAGE wins over the reduced form and
        // still leaves the full knockback. With 80 points, the reduced form does 20 damage and a
        // knockback of 160 when located, 40 when plain.
        if (e == attacker) {
            if (dflags & DMGF_NO_SELF_DAMAGE) {
                damage = 0;
            } else if (dflags & DMGF_REDUCED_SELF_DAMAGE) {
                damage = static_cast<int>(points * 0.25f);
                knock = static_cast<int>(points * (located ? 2.0f : 0.5f));
            }
            credited = e;
            means = MOD_SELF_BLAST;
        }
        T_Damage(e, inflictor, credited, direction, hit, nullptr, damage, knock, dflags | DMGF_RADIUS, means);
    }
}

void T_DamageRadius(edict_s *inflictor, edict_s *attacker, edict_s *ignore, float radius, float maxdamage,
                    float mindamage, int dflags, int mod)
{
    // The radius is a divisor in the falloff, so zero must be stopped here.
    if (!inflictor || radius <= 0)
        return;
    RadiusDamage(inflictor->entstate.origin, false, inflictor, attacker, ignore, radius, maxdamage, mindamage, dflags,
                 mod);
}

void T_DamageRadiusFromLoc(const vec3_t origin, edict_s *inflictor, edict_s *attacker, edict_s *ignore, float radius,
                           float maxdamage, float mindamage, int dflags, int mod)
{
    // An inflictor is required even though the centre is given separately: the line tests skip it
    // and T_Damage is told of it. DMGF_DIRECT_HIT has no effect on who is struck in this form.
    if (!inflictor || !origin || radius <= 0)
        return;
    RadiusDamage(origin, true, inflictor, attacker, ignore, radius, maxdamage, mindamage, dflags, mod);
}

// The class's death receiver when it has one, else the entity's own die
// callback. A class that only answers pain still has to die.
static void ReportDeath(edict_s *targ, edict_s *inflictor, edict_s *attacker, int damage)
{
    // Neither route carries the wound's position: `die` gets this zero vector and the message
    // holds just the three entities and the damage. The final branch posts to a handler even when
    // its class does not claim the message.
    vec3_t zero = {0, 0, 0};
    // An entity with a death of its own whose class takes no pain messages
    // (a prop that cries out as it breaks) dies through it before its
    // class's receiver; a death is never left without someone to hear it.
    if (targ->die && !ClassReceives(targ, GMSG_PAIN))
        targ->die(targ, inflictor, attacker, damage, zero);
    else if (ClassReceives(targ, GMSG_DEATH))
        QPostMessage(targ, GMSG_DEATH, PRI_DIRECTIVE, "eeei", targ, inflictor, attacker, damage);
    else if (targ->die)
        targ->die(targ, inflictor, attacker, damage, zero);
    else if (targ->msgHandler)
        QPostMessage(targ, GMSG_DEATH, PRI_DIRECTIVE, "eeei", targ, inflictor, attacker, damage);
}

// Runs the death in a fixed order: bookkeeping for a creature's first death, then the brush and
// fixed-entity exit, then the corpse setup, the death report and last the kick. `attacker` is read
// without a check, so callers must pass one; `point` may be null.
void Killed(edict_s *targ, edict_s *inflictor, edict_s *attacker, int damage, const vec3_t point, int mod)
{
    vec3_t zero = {0, 0, 0};
    // This class gets its `die` callback and nothing else: no enemy, kill count, reward, corpse
    // flag or kick.
    if (targ->class_id == CID_RIRURAVAVE) {
        if (targ->die)
            targ->die(targ, inflictor, attacker, damage, zero);
        return;
    }
    if (attacker->server_flags & SVF_MONSTER)
        attacker->monsterinfo.aiflags &= ~AIF_HUNT_DIRECT;
    if (targ->class_id != CID_BREAKABLE)
        targ->enemy = attacker;

    // A dead_state of 2 keeps a body that is killed again from being counted, raising the alarm or
    // leaving a reward a second time.
    if ((targ->server_flags & SVF_MONSTER) && targ->dead_state != 2) {
        MG_RemoveBuoyEffects(targ);
        pitch_roll_for_slope(targ, nullptr);
        // Half the box's height, taken before the death report can change the box: from -24 to 32
        // it is 28.
        targ->monsterinfo.death_height = (targ->box_max[2] - targ->box_min[2]) * 0.5f;
        MG_PostDeathThink(targ);
        if (!(targ->server_flags & SVF_KEEP_BOX))
            targ->server_flags |= SVF_DEADMONSTER;
        if (!(targ->monsterinfo.aiflags & AIF_NOKILLCOUNT))
            level.creature_kills++;
        targ->enemy = attacker;
        AlertMonsters(targ, attacker, 7.0f, true);
        if (attacker->client)
            SpawnReward(targ, attacker);
    }

    const int kind = targ->movetype;
    // Movers and fixed entities end here, without the corpse flag, the cleared touch or the kick.
    // A creature with one of these movetypes has already been counted and rewarded above.
    if (kind == PHYSICSTYPE_PUSH || kind == PHYSICSTYPE_PUSH_OBJECT || kind == PHYSICSTYPE_NONE) {
        if (targ->class_id == CID_BREAKABLE)
            KillBrush(targ, inflictor, attacker, damage);
        else
            ReportDeath(targ, inflictor, attacker, damage);
        return;
    }

    if (targ->box_size[2] > 24)
        targ->entstate.effect_flags |= EF_CORPSE;
    if (targ->dead_state != 2) {
        // Touch is cleared before the death is reported, so the dying body no longer answers
        // contacts through it.
        targ->touch = nullptr;
        monster_death_use(targ);
    }
    if (targ->client) {
        // Must be set before player_die, which is not passed the means of death.
        targ->client->means_of_death = mod;
        player_die(targ, inflictor, attacker, damage, point ? point : zero);
    } else {
        ReportDeath(targ, inflictor, attacker, damage);
    }

    // The death code may have freed the entity, hence the in_use test. A body already moving keeps
    // its velocity. Otherwise it is thrown away from the inflictor and up: 40 damage gives a speed
    // of 120, and with the inflictor 50 units to one side that is about 85 outward and 85 upward.
    if (targ->in_use && VectorCompare(targ->velocity, vec3_origin) && damage != DAMAGE_NO_KICK) {
        vec3_t dir = {targ->entstate.origin[0] - inflictor->entstate.origin[0],
                      targ->entstate.origin[1] - inflictor->entstate.origin[1], 50};
        VectorNormalize(dir);
        VectorMA(targ->velocity, damage * 3.0f, dir, targ->velocity);
    }
}

// Classes that never leave a reward.
static const int no_reward_classes[] = {1, 2, 4, 5, 9, CID_OGLE};

// The lower the result, the greater the need: 30 of 120 gives 0.25. A full stock, or one with no
// maximum, gives exactly 9999, which SpawnReward compares against.
static float NeedRatio(float value, float maximum)
{
    return value >= maximum || maximum <= 0 ? 9999.0f : value / maximum;
}

// An item's index in the item list is also its slot in the player's inventory. An unknown name, a
// missing list or an entity that is no player counts as 0.
static int InventoryCount(const edict_s *player, const char *item_classname)
{
    if (!pe || !pe->p_itemlist || !player->client)
        return 0;
    for (int i = 0; i < static_cast<int>(pe->p_num_items); i++)
        if (pe->p_itemlist[i].classname && !strcmp(pe->p_itemlist[i].classname, item_classname))
            return player->client->playerinfo.persistent.inventory[i];
    return 0;
}

// First a roll on whether to leave anything, then the exclusions, then the choice of what the
// player lacks most.
void SpawnReward(edict_s *creature, edict_s *attacker)
{
    // This class skips the roll. irand includes both ends, so in coop with maxclients 4, n is 2
    // and one kill in three leaves nothing. In single play, skill 0 rewards one kill in two, skill
    // 1 one in four, skill 2 one in six, and skill 3 none.
    if (creature->class_id != CID_ASSASSIN) {
        if (coop->value) {
            int n = static_cast<int>(maxclients->value * 0.5f + 0.5f);
            if (irand(0, n) == 0)
                return;
        } else {
            if (skill->value >= 3)
                return;
            if (irand(0, static_cast<int>(skill->value * 2 + 1)) != 0)
                return;
        }
    }
    for (int cid : no_reward_classes)
        if (creature->class_id == cid)
            return;
    if (creature->server_flags & SVF_BOSS || !attacker->client)
        return;

    const gameclient_s *cl = attacker->client;
    float health = NeedRatio(static_cast<float>(attacker->health), static_cast<float>(attacker->health_max));
    float offence = NeedRatio(static_cast<float>(InventoryCount(attacker, "item_mana_offensive_half")),
                              static_cast<float>(cl->playerinfo.persistent.max_offence_mana));
    float defence = NeedRatio(static_cast<float>(InventoryCount(attacker, "item_mana_defensive_half")),
                              static_cast<float>(cl->playerinfo.persistent.max_defence_mana));
    // A player full in all three gets nothing.
    if (health == 9999.0f && offence == 9999.0f && defence == 9999.0f)
        return;

    static const char *const rewards[3] = {"item_health_half", "item_mana_offensive_half", "item_mana_defensive_half"};
    int                      pick;
    // The comparisons are strict, so a tie for the lowest ratio goes to the random pick among all
    // three.
    if (health < offence && health < defence)
        pick = 0;
    else if (offence < health && offence < defence)
        pick = 1;
    else if (defence < health && defence < offence)
        pick = 2;
    else
        pick = irand(0, 2);

    edict_s *item = G_Spawn();
    item->movetype = PHYSICSTYPE_STEP;
    VectorCopy(creature->entstate.origin, item->entstate.origin);
    // The cast is for the field's type; the name is a string literal, so it outlives the item but
    // must not be written through.
    item->classname = const_cast<char *>(rewards[pick]);
    SpawnItem(item, IsItem(item));
    gi.CreateEffect(nullptr, FX_PICKUP, 0, item->entstate.origin, "");
}

static bool IsCreature(const edict_s *e) { return (e->server_flags & SVF_MONSTER) != 0; }

// The previous enemy is kept in oldenemy when it was a player, or whatever it was when
// `any_to_old` is set. enemy is set before FoundTarget, which is not passed it.
static void TakeEnemy(edict_s *creature, edict_s *enemy, bool any_to_old)
{
    if (creature->enemy && (any_to_old || creature->enemy->client))
        creature->oldenemy = creature->enemy;
    creature->enemy = enemy;
    FoundTarget(creature, true);
}

// Decides whether a hurt creature changes its enemy. The early returns drop hits that should not
// provoke it, a player is taken on at once, and another creature goes through the ordered cases at
// the end, where the first match wins.
void M_ReactToDamage(edict_s *creature, edict_s *attacker)
{
    if (!attacker || attacker == creature || (!attacker->client && !IsCreature(attacker)))
        return;
    const bool anarchy = gi.cvar_variablevalue && gi.cvar_variablevalue("anarchy") != 0;
    const bool same_class = creature->class_id == attacker->class_id;
    // Past this point, a creature attacker of the same class means that anarchy is on, so the
    // same_class branches below apply to that mode alone.
    if (!anarchy && same_class && IsCreature(attacker))
        return;
    // An ogle ignores hits until it is awake, and ignores players even then.
    if (creature->class_id == CID_OGLE && (!creature->monsterinfo.awake || attacker->client))
        return;

    // Being hit by the current enemy changes no target; it clears the hold bit and wakes a
    // creature that was not yet awake.
    if (attacker == creature->enemy) {
        creature->monsterinfo.buoy_flags &= ~BUOY_HOLD;
        if (!creature->monsterinfo.awake)
            FoundTarget(creature, true);
        return;
    }
    if (!attacker->takedamage || creature->monsterinfo.c_mode)
        return;

    if (attacker->client) {
        creature->monsterinfo.player_attention_time = level.time + 4;
        TakeEnemy(creature, attacker, false);
        return;
    }

    const unsigned mine = creature->monsterinfo.aiflags, theirs = attacker->monsterinfo.aiflags;
    const unsigned moves = FL_FLY | FL_SWIM;
    // The reluctant case: without anarchy the creature turns on its attacker one time in three,
    // and with anarchy each time.
    auto           last_case = [&] {
        if (same_class || irand(0, 2) != 0) {
            if (!anarchy)
                return;
        }
        TakeEnemy(creature, attacker, anarchy);
    };

    // A creature left out of the kill count turns at once on one that is counted, and its former
    // enemy is not saved.
    if ((mine & AIF_NOKILLCOUNT) && !(theirs & AIF_NOKILLCOUNT)) {
        creature->enemy = attacker;
        // Compares how the two move: both flying, both swimming or both neither, of different
        // classes, and the hurt one already has an enemy.
        FoundTarget(creature, true);
    } else if ((creature->entity_flags & moves) == (attacker->entity_flags & moves) && !same_class && creature->enemy) {
        TakeEnemy(creature, attacker, false);
    } else if (!attacker->enemy) {
        creature->enemy = attacker;
        FoundTarget(creature, true);
    } else if (attacker->enemy == creature) {
        // The attacker is hunting this creature. One of another class, or one flagged
        // AIF_NOKINGRUDGE, falls back to the reluctant case.
        if (same_class && !(mine & AIF_NOKINGRUDGE)) {
            if (irand(0, 10) <= 6 && creature->monsterinfo.grudge_time < level.time + 7) {
                creature->monsterinfo.aiflags |= AIF_FLEEING;
                creature->monsterinfo.grudge_time = level.time + flrand(3, 7);
            }
            creature->enemy = attacker;
            FoundTarget(creature, true);
        } else {
            last_case();
        }
    } else if (creature->enemy && creature->enemy->health > 0) {
        last_case();
    } else {
        if (creature->enemy && (anarchy || creature->enemy->client))
            creature->oldenemy = creature->enemy;
        // The creature joins its attacker's fight instead of striking back. The earlier branches
        // guarantee that this enemy exists and is not the creature itself.
        creature->enemy = attacker->enemy;
        FoundTarget(creature, true);
    }
}

// Callbacks a saved game may name.
G_CALLBACKS(g_death, G_CALLBACK(CanDamageFromLoc), G_CALLBACK(CanDamage), G_CALLBACK(T_DamageRadius),
            G_CALLBACK(ReportDeath), G_CALLBACK(Killed), G_CALLBACK(SpawnReward), G_CALLBACK(TakeEnemy),
            G_CALLBACK(M_ReactToDamage));
