// T_Damage, the one entry for every hurt: who can be hurt, game-mode and
// skill scaling, armour, knock-back, fire, blood, the health loss, hit
// locations and dismembering, then the death report or the pain. Arguments
// come from game code; missing directions, points and normals get defaults.
#include "game/framework/g_combat.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_class.h"
#include "game/framework/g_cmds.h"
#include "game/framework/g_edict.h"
#include "game/framework/g_utils.h"
#include "game/save/g_callback_list.h"
#include "qcommon/dmflags.h"
#include "qcommon/fx_ids.h"
#include "qcommon/materials.h"
#include "qcommon/msg_effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

// The two fractions are the share of a hit that gets through, so smaller protects better: 40
// points of normal damage let 20 through silver and 10 through gold.
const gitem_armor_s silver_armor_info = {100.0f, 0.5f, 0.5f};
const gitem_armor_s gold_armor_info = {250.0f, 0.25f, 0.25f};

// Client effects damage starts.

// Deathmatch flags of the team rules.

qboolean flammable(const edict_s *ent)
{
    // Only the listed materials can be set alight by T_Damage; a new material does not burn until
    // it is added here.
    switch (ent->materialtype) {
    case 2:
    case 4:
    case 5:
    case 7:
    case 8:
    case 11:
        return true;
    default:
        return false;
    }
}

qboolean CheckTeamDamage(edict_s *, edict_s *) { return false; }

qboolean ClassReceives(const edict_s *ent, int msg_id)
{
    // Guards the index into classStatics. The message id is not checked, so callers must pass a
    // valid one.
    if (ent->class_id <= 0 || ent->class_id >= NUM_CLASSIDS)
        return false;
    return classStatics[ent->class_id].msgReceivers[msg_id] != nullptr;
}

static int DmFlags() { return static_cast<int>(dmflags->value); }

static bool TeamGame() { return deathmatch->value && (DmFlags() & (DF_SKINTEAMS | DF_MODELTEAMS)); }

static void ApplyTeamRules(edict_s *targ, edict_s *attacker, int &damage, int &mod, int dflags)
{
    // Applies only between two different players; harm to oneself or from a creature passes
    // unchanged.
    if (!targ->client || !attacker || !attacker->client || targ == attacker)
        return;
    // In a cooperative game all players count as one team; otherwise the team flags and OnSameTeam
    // decide.
    if (!coop->value && !(TeamGame() && OnSameTeam(targ, attacker)))
        return;
    // Friendly fire keeps its full damage but is marked in mod. When it is not allowed only the
    // damage is zeroed, so the knock-back can still follow.
    if ((DmFlags() & DF_HURT_FRIENDS) || (dflags & DMGF_HURT_FRIENDS))
        mod |= MOD_FRIENDLY;
    else
        damage = 0;
}

static int ScaleForSkill(const edict_s *targ, int damage)
{
    if (!targ->client)
        return damage;
    // Outside deathmatch only skill 0 changes anything: damage is halved and rounded up, so 5
    // becomes 3 and 1 stays 1.
    if (!deathmatch->value)
        return skill->value == 0 ? static_cast<int>(std::ceil(damage * 0.5f)) : damage;
    // In deathmatch a hit of 30 becomes 15 at skill 0, 20 at 1, 30 at 2 and 60 at 3. From there on
    // the divisor would drop below 1 and reach zero, so a fixed factor of 4 takes over.
    float divisor = 4 - skill->value;
    return divisor >= 1 ? Q_SaturatedInt(std::ceil(2.0 * damage / divisor)) : Q_SaturatedInt(damage * 4.0);
}

// Takes the armour's share of a hit off its points and returns what is left for the health. The
// caller makes sure that the target is a client with armour.
static int AbsorbWithArmor(edict_s *targ, int damage, int dflags, const vec3_t p, const vec3_t n)
{
    gameclient_s        *cl = targ->client;
    const gitem_armor_s &info = cl->playerinfo.persistent.armour_kind == ARMOR_SILVER ? silver_armor_info
                                                                                      : gold_armor_info;
    int through = static_cast<int>(damage * ((dflags & DMGF_SPELL) ? info.spell_protection : info.normal_protection));

    gi.CreateEffect(nullptr, FX_CREATE_ARMOR_HIT, 0, p, "d", n);
    if (dflags & DMGF_SPELL)
        gi.sound(targ, CHAN_WEAPON, gi.soundindex("weapons/spellric.wav"), 2.0f, ATTN_NORM, 0);
    else if (irand(0, 2) == 0)
        gi.sound(targ, CHAN_WEAPON, gi.soundindex(va("weapons/armorric%d.wav", irand(1, 3))), 2.0f, ATTN_NORM, 0);

    float absorbed;
    // A hit too small to split, such as 1 on silver, still costs one point of health and one of
    // armour.
    if (through == 0) {
        through = 1;
        absorbed = 1;
    } else {
        absorbed = static_cast<float>(damage - through);
        // What the armour cannot cover goes back to the player. With 5 points left, a hit of 40 on
        // silver would absorb 20; instead 5 are absorbed and 20 - 5 + 20 = 35 get through.
        if (absorbed > cl->playerinfo.persistent.armour_amount) {
            through = static_cast<int>(absorbed - cl->playerinfo.persistent.armour_amount + through);
            absorbed = std::trunc(cl->playerinfo.persistent.armour_amount);
        }
    }
    cl->playerinfo.persistent.armour_amount -= absorbed;
    // Kind and amount are cleared together, so a worn-out armour is not taken for one still being
    // worn.
    if (cl->playerinfo.persistent.armour_amount <= 0) {
        cl->playerinfo.persistent.armour_kind = ARMOR_NONE;
        cl->playerinfo.persistent.armour_amount = 0;
        gi.sound(targ, CHAN_WEAPON, gi.soundindex("weapons/armorgone.wav"), 1.0f, ATTN_NORM, 0);
    }
    return through;
}

// Expects a direction of unit length, since it is scaled straight into a velocity. The early
// returns leave bosses, movers and fixed objects where they are.
static void ApplyKnockback(edict_s *targ, edict_s *inflictor, vec3_t d, int knockback, int dflags, int mod)
{
    if ((targ->entity_flags & FL_NO_KNOCKBACK) || (targ->server_flags & SVF_BOSS))
        return;
    // Only the value 2 also stops the pushing; other non-zero values just keep monsters from being
    // hurt.
    if ((targ->server_flags & SVF_MONSTER) && freezemonsters->value == 2)
        return;
    if ((dflags & DMGF_NO_KNOCKBACK) || knockback == 0)
        return;
    if (targ->movetype == PHYSICSTYPE_NONE || targ->movetype == PHYSICSTYPE_PUSH ||
        targ->movetype == PHYSICSTYPE_PUSH_OBJECT)
        return;

    if (d[0] == 0 && d[1] == 0 && d[2] == 0) {
        VectorSubtract(targ->entstate.origin, inflictor->entstate.origin, d);
        d[2] = std::max(d[2], 0.0f);
        VectorNormalize(d);
    }
    // Bigger boxes move less. A box of 32 by 32 by 64 has a diagonal of about 78, so a knock-back
    // of 50 gives roughly 128, which is 510 for a player on the ground and 32 in the air.
    float size = VectorLength(targ->box_size);
    float k = size > 0 ? knockback * 600.0f / (size * 3) : 512.0f;
    if (targ->client)
        k *= targ->groundentity ? 4.0f : 0.25f;
    if (dflags & DMGF_HEAVY_KNOCKBACK)
        k *= 3;
    // The cap comes after the multipliers, so no combination of them pushes faster than 512.
    k = std::min(k, 512.0f);

    vec3_t kick;
    VectorScale(d, k, kick);
    const float zmax = targ->client ? 30.0f : 60.0f;
    // Raises a weak vertical push enough to lift the target: a player hit level with k at 100 gets
    // 30 upward. A steep downward push on an airborne target is left alone.
    if ((d[2] > -0.5f || targ->groundentity) && kick[2] < zmax && k > 30)
        kick[2] = std::min(k, zmax);
    VectorAdd(targ->velocity, kick, targ->velocity);

    if (targ->client) {
        gameclient_s *cl = targ->client;
        cl->playerinfo.player_flags |= PLAYER_FLAG_KNOCKED;
        // The knocked state lasts longer for harder kicks: k of 400 gives one second, and from 500
        // on it stays at 1.25.
        float until = level.time + (k <= 500 ? k * 0.0025f : 1.25f);
        // A weaker second kick cannot shorten the state, nor change the tornado flag that goes
        // with the longer one.
        if (until > cl->playerinfo.knockback_end) {
            cl->playerinfo.knockback_end = until;
            if (mod == MOD_TORNADO)
                targ->entstate.effect_flags |= EF_TORNADO_LIFT;
            else
                targ->entstate.effect_flags &= ~EF_TORNADO_LIFT;
        }
    }
    if (k < 300)
        targ->jump_time = level.time + 0.5f;
}

static void SetOnFire(edict_s *targ, edict_s *attacker, int damage, int dflags, bool corpse)
{
    // A tenth-scale example: 22 damage gives 4 units, or 8 with hot fire. The result is kept
    // between 1 and 8, and a short burn is 1.
    int units = static_cast<int>(damage * ((dflags & DMGF_HOT_FIRE) ? 0.4f : 0.2f));
    if (units == 0 || (dflags & DMGF_SHORT_BURN))
        units = 1;
    else
        units = std::min(units, 8);
    // A target standing in water or slime does not catch fire.
    if (gi.pointcontents(targ->entstate.origin) & (CONTENTS_SLIME | CONTENTS_WATER))
        return;

    // Already burning: only the end time moves, as the flag and the client effect are running and
    // must not be started twice.
    if (!LevelTimePassed(targ->burn_time)) {
        targ->burn_time += units;
    } else {
        // Four units burn for 2 seconds, or for 1 second on a player in deathmatch.
        float per_unit = targ->client && deathmatch->value ? 0.25f : 0.5f;
        targ->burn_time = level.time + units * per_unit;
        if (!corpse)
            targ->entstate.effect_flags &= ~EF_CORPSE;
        targ->entstate.effect_flags |= EF_ON_FIRE;
        // The size is sent as one byte, so it is held to 255.
        int size = std::min(255, static_cast<int>(VectorLength(targ->box_size) * 0.125f));
        gi.CreateEffect(targ, FX_FIRE_ON_ENTITY, FXF_AT_OWNER, nullptr, "bbb", size, 255, 1);
    }
    targ->monsterinfo.burner = attacker;
}

static void ShowHit(edict_s *targ, int take, int blood, const vec3_t p, const vec3_t d, const vec3_t n)
{
    const int insect = targ->materialtype == MAT_INSECT ? FXF_OPTION3 : 0;
    if (targ->client || (targ->server_flags & SVF_MONSTER)) {
        // A quarter of the loss, held at 20: a loss of 40 gives 10, and 80 or more gives 20.
        int    amount = take > 80 ? 20 : take / 4;
        vec3_t vel = {0, 0, 0}, start;
        VectorCopy(p, start);
        // With a surface normal, the blood starts halfway between the hit point and the middle of
        // the body and moves against the normal, into the target.
        if (n[0] != 0 || n[1] != 0 || n[2] != 0) {
            VectorScale(n, -64, vel);
            vec3_t centre = {targ->entstate.origin[0], targ->entstate.origin[1],
                             targ->entstate.origin[2] + (targ->box_min[2] + targ->box_max[2]) / 2};
            VectorAverage(p, centre, start);
        }
        if (blood == 0)
            gi.CreateEffect(nullptr, FX_GENERIC_HIT_PUFF, FXF_OPTION1, p, "db", d, 5);
        else
            gi.CreateEffect(nullptr, FX_BLOOD, insect, start, "ub", vel, amount);
    } else if (((targ->server_flags & SVF_DEADMONSTER) || targ->materialtype == MAT_FLESH ||
                targ->materialtype == MAT_INSECT) &&
               blood > 0) {
        gi.CreateEffect(nullptr, FX_BLOOD, insect, p, "ub", d, 8);
    } else {
        gi.CreateEffect(nullptr, FX_GENERIC_HIT_PUFF, 0, p, "db", d, 5);
    }
}

static void Pain(edict_s *targ, edict_s *inflictor, edict_s *attacker, int knockback, int take, int location)
{
    if (targ->server_flags & SVF_MONSTER) {
        if (freezemonsters->value)
            return;
        // Tells the class whether the hit caught it without an enemy. It is read before
        // M_ReactToDamage, which may give it one.
        int knock = targ->enemy ? 0 : 1;
        targ->spawnflags &= ~1u;
        // The trial beast keeps its name: its level ends the fight by using it
        // a second time, and a hurt beast would otherwise never fall.
        if (targ->class_id != CID_TRIAL_BEAST)
            targ->targetname = nullptr;
        M_ReactToDamage(targ, attacker);
        if (!(targ->monsterinfo.aiflags & AIF_NOPAIN) && take && LevelTimePassed(targ->pain_time)) {
            edict_s *who = targ->class_id == CID_ASSASSIN ? inflictor : targ;
            QPostMessage(targ, GMSG_PAIN, PRI_DIRECTIVE, "eeiii", who, attacker, knock, take, location);
            // At skill 3 and up a monster then ignores pain for 5 seconds, so steady fire cannot
            // hold it in its pain reaction.
            if (skill->value >= 3)
                targ->pain_time = level.time + 5;
        }
    } else if (!targ->client) {
        if (!take || !targ->pain)
            return;
        // Objects whose class has no pain message get their plain callback instead. Either way the
        // pain pointer must be set, as the test above returns without it.
        if (!ClassReceives(targ, GMSG_PAIN)) {
            if (targ->classname && !strcasecmp(targ->classname, "QUOR"))
                targ->activator = inflictor;
            targ->pain(targ, attacker, static_cast<float>(knockback), take);
        } else {
            QPostMessage(targ, GMSG_PAIN, PRI_DIRECTIVE, "eeiii", targ, attacker, knockback, take, location);
        }
    } else if (!(targ->entity_flags & FL_NO_DAMAGE) && take) {
        QPostMessage(targ, GMSG_PAIN, PRI_DIRECTIVE, "eeiii", targ, attacker, knockback, take, location);
    }
}

static bool Unhurtable(const edict_s *targ, const edict_s *attacker, int dflags)
{
    if (!targ->takedamage)
        return true;
    // A player under a camera or in a scene cannot act, so nothing hurts them meanwhile.
    if (targ->client && (targ->client->camera_count || targ->client->playerinfo.in_scene))
        return true;
    // Flesh-only damage spares corpses as well as other materials.
    if ((dflags & DMGF_FLESH_ONLY) && (targ->materialtype != MAT_FLESH || targ->health <= 0))
        return true;
    return (targ->server_flags & SVF_NO_PLAYER_DAMAGE) && attacker && attacker->client;
}

// Runs in a fixed order: team rule, exclusions, skill, armour, knock-back, god mode, then health.
// Each step works on the number the one before left, so moving one changes the result.
void T_Damage(edict_s *targ, edict_s *inflictor, edict_s *attacker, const vec3_t dir, const vec3_t point,
              const vec3_t normal, int damage, int knockback, int dflags, int mod)
{
    if (!targ)
        return;
    // The world, edict 0, stands in for a missing source, so later code can follow both pointers
    // without testing them.
    if (!inflictor)
        inflictor = g_edicts;
    if (!attacker)
        attacker = g_edicts;

    // Changes damage and mod through references, so the friendly mark reaches Killed.
    ApplyTeamRules(targ, attacker, damage, mod, dflags);
    const int blood = blood_level ? static_cast<int>(blood_level->value) : 2;
    if (Unhurtable(targ, attacker, dflags))
        return;

    bool corpse = false;
    // A dead player takes nothing more. A dead monster does only if its class handles
    // GMSG_DEATH_PAIN and the damage is allowed to dismember.
    if (targ->health <= 0) {
        if (targ->client)
            return;
        if (!(targ->server_flags & SVF_MONSTER) || !ClassReceives(targ, GMSG_DEATH_PAIN) ||
            (dflags & DMGF_NO_DISMEMBER_MASK))
            return;
        corpse = true;
    }
    if (targ->client && !LevelTimeReached(targ->client->protect_until) && !(dflags & DMGF_NO_PROTECTION))
        return;

    // Defaults for missing or zero vectors: straight down for the direction, straight up for the
    // normal. A missing point becomes the inflictor's origin.
    vec3_t d = {0, 0, -1}, n = {0, 0, 1}, p;
    if (dir && (dir[0] != 0 || dir[1] != 0 || dir[2] != 0))
        VectorCopy(dir, d);
    if (normal && (normal[0] != 0 || normal[1] != 0 || normal[2] != 0))
        VectorCopy(normal, n);
    VectorCopy(point ? point : inflictor->entstate.origin, p);

    damage = ScaleForSkill(targ, damage);
    if (damage == 0 && (DmFlags() & DF_HURT_FRIENDS) && !(dflags & DMGF_HURT_FRIENDS) && !TeamGame())
        damage = 1;

    // From here take is the health loss, while damage keeps the value before armour, which
    // SetOnFire uses for the length of the burn.
    int take = damage;
    if (targ->client && !(dflags & (DMGF_BYPASS_ARMOR | DMGF_NO_ARMOR)) &&
        targ->client->playerinfo.persistent.armour_amount != 0)
        take = AbsorbWithArmor(targ, damage, dflags, p, n);

    VectorNormalize(d);
    ApplyKnockback(targ, inflictor, d, knockback, dflags, mod);

    // Comes after armour and knock-back, so a player in god mode still wears down armour and is
    // still pushed.
    if ((targ->entity_flags & FL_NO_DAMAGE) && !(dflags & DMGF_NO_PROTECTION))
        take = 0;

    // Stays at -1 when no hit location is worked out, and is passed on like that to the pain
    // message.
    int        location = -1;
    const bool frozen = (targ->server_flags & SVF_MONSTER) && freezemonsters->value;
    if (take && !frozen && !(dflags & DMGF_NO_HEALTH_LOSS)) {
        // The running-fire test compares the entire flag value, so it excludes that flag only when
        // it stands alone. Fire, blood and bubbles exclude each other, in this order.
        if ((dflags & DMGF_FIRE) && flammable(targ) && dflags != DMGF_RUNNING_FIRE && !(targ->server_flags & SVF_BOSS))
            SetOnFire(targ, attacker, damage, dflags, corpse);
        else if (!(dflags & DMGF_NO_BLOOD))
            ShowHit(targ, take, blood, p, d, n);
        else if (dflags & DMGF_DROWN) {
            vec3_t at = {targ->entstate.origin[0] + flrand(-10, 10), targ->entstate.origin[1] + flrand(-10, 10),
                         targ->entstate.origin[2] + targ->eye_height};
            gi.CreateEffect(nullptr, FX_BUBBLE, 0, at, "");
        }

        // Held at the ends of the range: a health or a damage from a map
        // or a script could wrap a corpse round to one that never dies.
        targ->health = Q_SaturatedInt(static_cast<double>(targ->health) - take);

        // Self-inflicted damage and a blood level of 1 or less skip hit locations, and with them
        // all dismembering.
        if (targ != attacker && blood > 1) {
            const float *hit = attacker == inflictor ? p : inflictor->entstate.origin;
            if (targ->class_id == 9) {
                edict_s *source = (targ->server_flags & SVF_MONSTER) || targ->client ? attacker : inflictor;
                location = T_GetHitLocation(targ, source, hit);
            } else {
                location = MG_GetHitLocation(targ, inflictor, p, d);
            }
            if (dflags & DMGF_MELEE)
                location |= hl_MeleeHit;
            if (!(targ->server_flags & SVF_GIBBED) && !(dflags & DMGF_NO_DISMEMBER_MASK)) {
                int amount = (dflags & DMGF_DOUBLE_DISMEMBER) ? Q_SaturatedAdd(take, take) : take;
                // Players are dismembered at once, within this call; others get a message carrying
                // the same amount and location.
                if (targ->client)
                    player_dismember(targ, attacker, amount, location);
                else
                    QPostMessage(targ, GMSG_DISMEMBER, PRI_DIRECTIVE, "ii", amount, location);
            }
        }

        if (targ->health <= 0) {
            if (corpse) {
                // A corpse reacts to hits until its health reaches -100, then turns to debris. At
                // -60 a loss of 30 gives -90 and a death pain; another 30 gives -120 and the end.
                if (targ->health > -100 && blood > 1)
                    QPostMessage(targ, GMSG_DEATH_PAIN, PRI_DIRECTIVE, "ii", take, location | hl_MeleeHit);
                else if (targ->health <= -100 && targ->think != BecomeDebris && targ->think != G_SetToFree) {
                    // Done through post_think at the current time, not inside this call, so the
                    // caller's pointer stays valid for now.
                    targ->monsterinfo.post_think = G_CB(BecomeDebris);
                    targ->monsterinfo.post_think_time = level.time;
                }
                return;
            }
            if (targ->client && (dflags & DMGF_FIRE) && !(targ->server_flags & SVF_BOSS)) {
                targ->burn_time = -1;
                targ->entstate.effect_flags &= ~EF_CORPSE;
                targ->entstate.effect_flags |= EF_ON_FIRE;
                // A burning death uses a much larger flame than SetOnFire: the box diagonal times
                // 4 instead of an eighth of it.
                int size = std::min(255, static_cast<int>(VectorLength(targ->box_size) * 4));
                gi.CreateEffect(targ, FX_FIRE_ON_ENTITY, FXF_AT_OWNER, nullptr, "bbb", size, 40, 0);
            }
            // takedamage was set when this call began, so if it is clear now a step in between has
            // changed it, and the death is not reported again.
            if (targ->takedamage)
                Killed(targ, inflictor, attacker, take, p, mod);
            return;
        }
    }

    // Reached by targets that did not die here, including those that lost nothing. Pain itself
    // sorts out a zero loss.
    Pain(targ, inflictor, attacker, knockback, take, location);

    if (targ->client) {
        gameclient_s *cl = targ->client;
        // Loss and knock-back add up over several hits, while the gas mark and the point describe
        // only the latest one. A killing blow returns earlier and is not recorded here.
        cl->damage_gas = inflictor->classname && (!strcmp(inflictor->classname, "plague_mist") ||
                                                  !strcmp(inflictor->classname, "spreader_grenade"));
        cl->damage_total = Q_SaturatedAdd(cl->damage_total, take);
        cl->damage_knockback = Q_SaturatedAdd(cl->damage_knockback, knockback);
        VectorCopy(p, cl->damage_point);
    }
}

// Callbacks a saved game may name.
G_CALLBACKS(g_combat, G_CALLBACK(ApplyTeamRules), G_CALLBACK(ApplyKnockback), G_CALLBACK(SetOnFire),
            G_CALLBACK(ShowHit), G_CALLBACK(Pain), G_CALLBACK(T_Damage), G_CALLBACK(CheckTeamDamage));
