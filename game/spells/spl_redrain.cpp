// The red rain bow: an arrow that strikes for its own damage and leaves a
// storm, a column of burning rain from the ceiling to the floor that hurts
// what stands in it four times a second and throws lightning at what is
// near. A caster keeps at most four storms: a fifth ends the oldest.
#include "spl_local.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_records.h"
#include "game/framework/g_utils.h"
#include "game/player/p_game_local.h"
#include "game/world/g_entities.h"
#include "qcommon/fx_ids.h"
#include "qcommon/snd_channels.h"

#include "game/save/g_callback_list.h"

namespace {

constexpr float ARROW_SPEED = 1000, ARROW_REFLECT_SPEED = 500;
// A finished storm deals no more damage but keeps its entity for STORM_FADE seconds, so that its
// effect has time to die away.
constexpr float STORM_TICK = 0.25f, STORM_FADE = 1.0f;
constexpr int   STORMS_KEPT = 3;  // storms a caster may make past a storm before it ends

void RedRainMissileThink(edict_s *self)
{
    self->think = nullptr;
    self->server_flags |= SVF_NOCLIENT;
}

void RedRainMissileTouch(edict_s *arrow, edict_s *other, plane_s *plane, surface_s *surface);

// health must be set before this call, since it picks the damage: 45 to 55 when powered, 35 to 45
// when not. A reflected arrow comes through here as well and so rolls anew.
void create_redarrow(edict_s *arrow)
{
    SpellProjectileSetup(arrow, "Spell_RedRainArrow", 2, G_CB(RedRainMissileTouch), G_CB(RedRainMissileThink));
    arrow->dmg = arrow->health ? irand(45, 55) : irand(35, 45);
}

// health is a flag here, 1 for powered, on arrows and storms alike.
bool Powered(const edict_s *ent) { return ent->health != 0; }

}  // namespace

edict_s *RedRainMissileReflect(edict_s *arrow, edict_s *reflector, const vec3_t velocity)
{
    edict_s *copy = G_Spawn();
    VectorCopy(arrow->entstate.origin, copy->entstate.origin);
    copy->health = arrow->health;
    copy->owner = reflector;
    copy->enemy = arrow->owner;
    // The storm to come will belong to the reflector, so the arrow's place in the count moves from
    // the old owner to the new one. RedRainThink later takes it off whoever owns the storm.
    if (arrow->owner)
        arrow->owner->red_rain_count--;
    reflector->red_rain_count++;
    create_redarrow(copy);
    VectorCopy(velocity, copy->velocity);
    VectorNormalize2(velocity, copy->move_dir);
    vectoangles(copy->move_dir, copy->entstate.angles);
    copy->reflections_left = arrow->reflections_left - 1;
    copy->ring_repel_time = arrow->ring_repel_time;
    G_LinkMissile(copy);
    int flags = FXF_AT_OWNER | FXF_OPTION3 | (Powered(copy) ? FXF_OPTION1 : 0);
    gi.CreateEffect(copy, FX_RED_RAIN_MISSILE, flags, nullptr, "t", copy->velocity);
    G_SetToFree(arrow);
    gi.CreateEffect(copy, FX_LIGHTNING_HIT, FXF_AT_OWNER, nullptr, "t", copy->velocity);
    return copy;
}

namespace {

bool StormTarget(const edict_s *storm, const edict_s *e)
{
    return e != storm->owner && e->takedamage && (e->client || (e->server_flags & SVF_MONSTER)) &&
           !(e->server_flags & SVF_DEADMONSTER);
}

void RedRainRemove(edict_s *storm)
{
    gi.RemoveEffects(storm, 0);
    G_SetToFree(storm);
}

void RandomPoint(const vec3_t centre, float spread, float z, vec3_t out)
{
    out[0] = centre[0] + flrand(-spread, spread);
    out[1] = centre[1] + flrand(-spread, spread);
    out[2] = z;
}

// Strikes one target found in a box wider than the column, or a random spot when there is none.
// For a powered storm the box reaches 120 units to a side against 80 for the rain itself, so
// lightning can hit those who stand just outside. The first match is taken, not the nearest.
void StormLightning(edict_s *storm)
{
    const bool  powered = Powered(storm);
    const float r = powered ? 80.0f : 60.0f, r2 = powered ? 120.0f : 100.0f;
    const float top = storm->entstate.origin[2] + storm->box_max[2];
    const float bottom = storm->entstate.origin[2] + storm->box_min[2];

    vec3_t   mins = {storm->entstate.origin[0] - r2, storm->entstate.origin[1] - r2, bottom};
    // The search reaches half the column's height above the storm's origin, not up to the column's
    // own top: with 200 above and 300 below, that is 250 up.
    vec3_t   maxs = {storm->entstate.origin[0] + r2, storm->entstate.origin[1] + r2,
                     storm->entstate.origin[2] + (storm->box_max[2] - storm->box_min[2]) * 0.5f};
    edict_s *target = nullptr;
    for (edict_s *e = findinbounds(nullptr, mins, maxs); e; e = findinbounds(e, mins, maxs))
        if (StormTarget(storm, e)) {
            target = e;
            break;
        }

    vec3_t start, end;
    if (target) {
        RandomPoint(storm->entstate.origin, 0.6f * r, top, start);
        // Halving the random offset keeps the bolt near the middle of the body: with a box from
        // -16 to 16 it lands within 8 units of the origin.
        for (int i = 0; i < 3; i++)
            end[i] = target->entstate.origin[i] + flrand(target->box_min[i], target->box_max[i]) * 0.5f;
        trace_s tr;
        gi.trace(start, vec3_origin, vec3_origin, end, storm->owner, 0x3, &tr);
        if (tr.startsolid || tr.fraction < 1)
            return;
        vec3_t dir;
        VectorSubtract(end, start, dir);
        VectorNormalize(dir);
        // A reflecting target still gets the bolt and its sound but takes nothing. For a powered
        // bolt the whole radius damage is dropped, so those around the target are spared as well.
        bool reflects = EntReflecting(target, true, true);
        if (powered) {
            gi.CreateEffect(nullptr, FX_POWER_LIGHTNING, 0, start, "vb", end, 40);
            gi.sound(target, CHAN_WEAPON, gi.soundindex("weapons/LightningPower.wav"), 1, ATTN_NORM, 0);
            if (!reflects) {
                float d = static_cast<float>(irand(30, 45));
                T_DamageRadiusFromLoc(end, storm, storm->owner, storm->owner, 100, d, d * 0.25f, DMGF_SPELL,
                                      MOD_RED_RAIN_POWER);
            }
        } else {
            gi.CreateEffect(nullptr, FX_LIGHTNING, FXF_OPTION1, start, "vbb", end, 6, 0);
            gi.sound(target, CHAN_WEAPON, gi.soundindex("weapons/Lightning.wav"), 1, ATTN_NORM, 0);
            gi.CreateEffect(target, FX_LIGHTNING_HIT, FXF_AT_OWNER | FXF_OPTION2, nullptr, "t", dir);
            if (!reflects)
                T_Damage(target, storm, storm->owner, dir, end, vec3_origin, irand(20, 30), 0, DMGF_SPELL,
                         MOD_RED_RAIN);
        }
        return;
    }
    RandomPoint(storm->entstate.origin, 0.75f * r, top, start);
    RandomPoint(storm->entstate.origin, r, bottom, end);
    // With no target the plain bolt is for show, while a powered one still deals radius damage
    // where it lands.
    if (powered) {
        gi.CreateEffect(nullptr, FX_POWER_LIGHTNING, 0, start, "vb", end, 40);
        gi.sound(storm, CHAN_WEAPON, gi.soundindex("weapons/LightningPower.wav"), 2, ATTN_NORM, 0);
        float d = static_cast<float>(irand(30, 45));
        T_DamageRadiusFromLoc(end, storm, storm->owner, storm->owner, 100, d, d * 0.25f, DMGF_SPELL,
                              MOD_RED_RAIN_POWER);
    } else {
        gi.CreateEffect(nullptr, FX_LIGHTNING, FXF_OPTION1, start, "vbb", end, 6, 0);
        gi.sound(storm, CHAN_WEAPON, gi.soundindex("weapons/Lightning.wav"), 2, ATTN_NORM, 0);
    }
}

void RedRainThink(edict_s *storm)
{
    // Integer division rounds down: in deathmatch 15 becomes 3 and 10 becomes 2 a tick. The
    // halving for a boss rounds down too, so 15 becomes 7.
    int damage = deathmatch->value ? storm->dmg / 4 : storm->dmg;
    for (edict_s *e = findinblocking(nullptr, storm); e; e = findinblocking(e, storm)) {
        if (!StormTarget(storm, e))
            continue;
        vec3_t to_top, point;
        VectorSubtract(storm->misc_vector, e->entstate.origin, to_top);
        VectorNormalize(to_top);
        VectorMA(e->entstate.origin, e->box_max[0], to_top, point);
        int dealt = (e->server_flags & SVF_BOSS) ? damage / 2 : damage;
        T_Damage(e, storm, storm->owner, vec3_origin, point, vec3_origin, dealt, 0, DMGF_SPELL, MOD_RED_RAIN);
    }

    edict_s *owner = storm->owner;
    // The storm's own count is a copy of its owner's, taken when the storm was made. A first storm
    // holds 1; the fifth cast brings the owner to 5, and 5 > 1 + 3 ends it. The count then falls
    // to 4, so the second storm, holding 2, stays. Casting counts at once, so the oldest can go
    // before the new arrow lands.
    bool     outnumbered = owner && owner->red_rain_count > storm->red_rain_count + STORMS_KEPT;
    if (level.time >= storm->delay || outnumbered) {
        if (owner)
            owner->red_rain_count--;
        storm->entstate.effect_flags |= EF_RAIN_STOPS;
        storm->think = G_CB(RedRainRemove);
        storm->think_time = level.time + STORM_FADE;
        return;
    }
    // Outside deathmatch a storm lives 8 s, so lightning holds off for the first 1.5 s; in
    // deathmatch it lives 6 s and may strike from its first tick. The chance is one in seven a
    // tick, about one try in 1.75 s.
    if (storm->delay - level.time < 6.5f && irand(0, 6) == 0)
        StormLightning(storm);
    storm->think_time = level.time + storm->wait;
}

// The storm's column: as high as the room above the impact lets it (200 at
// most) and down to the floor below (1000 at most).
void SizeStorm(edict_s *storm, float half_width)
{
    // Both traces use half the storm's width: for 60 they sweep 30 to a side, while the box stored
    // below gets the full 60. A wall beside the impact is thus less apt to cut the column short.
    vec3_t mins = {-half_width / 2, -half_width / 2, -1}, maxs = {half_width / 2, half_width / 2, 1};
    vec3_t p, end;
    VectorCopy(storm->entstate.origin, p);
    trace_s tr;
    VectorCopy(p, end);
    end[2] += 200;
    gi.trace(p, mins, maxs, end, storm, 0x3, &tr);
    maxs[2] = tr.fraction >= 1 ? 200 : tr.endpos[2] - p[2];
    VectorCopy(p, end);
    end[2] -= 1000;
    // maxs[2] already holds the room found above, so the box swept down is as tall as that room.
    // It fits at the start because the first trace has just cleared that height.
    gi.trace(p, mins, maxs, end, storm, 0x3, &tr);
    mins[2] = tr.fraction >= 1 ? -1000 : tr.endpos[2] - p[2];
    VectorSet(storm->box_min, -half_width, -half_width, mins[2]);
    VectorSet(storm->box_max, half_width, half_width, maxs[2]);
}

void RedRainMissileTouch(edict_s *arrow, edict_s *other, plane_s *plane, surface_s *)
{
    if (arrow->reflections_left && other && EntReflecting(other, true, true)) {
        vec3_t v;
        Create_rand_relect_vect(arrow->velocity, v);
        VectorScale(v, ARROW_REFLECT_SPEED, v);
        RedRainMissileReflect(arrow, other, v);
        return;
    }
    static const vec3_t no_normal = {0, 0, 0};
    if (other && other->takedamage)
        T_Damage(other, arrow, arrow->owner, arrow->move_dir, arrow->entstate.origin, plane ? plane->normal : no_normal,
                 arrow->dmg, arrow->dmg, DMGF_SPELL, MOD_RED_RAIN);
    AlertMonsters(arrow, arrow->owner, 5.0f, false);

    const bool powered = Powered(arrow);
    vec3_t     at, dir;
    VectorNormalize2(arrow->velocity, dir);
    VectorCopy(arrow->entstate.origin, at);
    // Unless a monster was struck, the storm's centre moves 43 units back along the flight, away
    // from the surface: an arrow flying along x that stops at 500 gives 457. The direction has to
    // be taken before the velocity is cleared below.
    if (!other || !(other->server_flags & SVF_MONSTER))
        VectorMA(at, -43, dir, at);
    VectorClear(arrow->velocity);

    edict_s *storm = G_Spawn();
    storm->classname = const_cast<char *>("Spell_RedRain");
    storm->owner = arrow->owner;
    storm->red_rain_count = arrow->owner ? arrow->owner->red_rain_count : 0;
    storm->health = arrow->health;
    storm->movetype = PHYSICSTYPE_MISSILE;
    storm->solid = SOLID_NOT;
    storm->clip_mask = 0;
    storm->entstate.effect_flags |= EF_OWNED_EFFECTS;
    storm->dmg = powered ? 15 : 10;
    storm->wait = STORM_TICK;
    storm->delay = level.time + (deathmatch->value ? 6.0f : 8.0f);
    storm->think = G_CB(RedRainThink);
    storm->think_time = level.time + STORM_TICK;
    VectorCopy(at, storm->entstate.origin);
    // The origin must be set before SizeStorm traces from it, and the box before misc_vector reads
    // its top and before the storm is linked.
    SizeStorm(storm, powered ? 80.0f : 60.0f);
    VectorSet(storm->misc_vector, at[0], at[1], at[2] + storm->box_max[2]);
    gi.linkentity(storm);

    gi.CreateEffect(storm, FX_RED_RAIN, FXF_TO_ALL | (powered ? FXF_OPTION1 : 0), at, "");
    storm->entstate.loop_sound = static_cast<byte>(gi.soundindex("weapons/RedRainFall.wav"));
    storm->entstate.loop_sound_data = 0xf9;

    gi.RemoveEffects(arrow, FX_RED_RAIN_MISSILE);
    G_SetToFree(arrow);
}

}  // namespace

// The count goes up at launch, so the copy the storm takes on impact includes this arrow. health
// is set before create_redarrow, which reads it, and before the launch test, which may run the
// touch function at once.
void SpellCastRedRain(edict_s *caster, const vec3_t start, const vec3_t aim_angles, float, float)
{
    edict_s *arrow = G_Spawn();
    caster->red_rain_count++;
    bool powered = SpellPowered(caster);
    arrow->health = powered ? 1 : 0;
    VectorCopy(start, arrow->entstate.origin);
    SpellLaunchVelocity(caster, start, ARROW_SPEED, aim_angles, arrow->velocity);
    VectorNormalize2(arrow->velocity, arrow->move_dir);
    AnglesFromDir(arrow->move_dir, arrow->entstate.angles);
    create_redarrow(arrow);
    arrow->reflections_left = 8;
    arrow->owner = caster;
    G_LinkMissile(arrow);

    gi.RemoveEffects(caster, FX_RED_RAIN_GLOW);
    gi.sound(caster, CHAN_WEAPON, gi.soundindex(powered ? "weapons/RedRainPowerFire.wav" : "weapons/RedRainFire.wav"),
             1, ATTN_NORM, 0);
    caster->entstate.loop_sound = 0;

    trace_s tr;
    // A blocked launch raises the storm right where the arrow starts. The arrow is given up or
    // reflected there, so the flight effect below is skipped.
    if (SpellLaunchBlocked(caster, arrow, &tr)) {
        RedRainMissileTouch(arrow, tr.ent, &tr.plane, tr.surface);
        return;
    }
    gi.CreateEffect(arrow, FX_RED_RAIN_MISSILE, FXF_AT_OWNER | (powered ? FXF_OPTION1 : 0), nullptr, "t",
                    arrow->velocity);
}

void WeaponThink_RedRainBow(edict_s *player)
{
    if (!player || !player->client)
        return;
    vec3_t start;
    BowLaunchPoint(player, 25, 6, 4, start);
    SpellCastRedRain(player, start, player->client->aimangles, 0, 0);
    ChargeCurrentWeapon(player);
}

// Callbacks a saved game may name.
G_CALLBACKS(spl_redrain, G_CALLBACK(RedRainMissileThink), G_CALLBACK(RedRainMissileTouch), G_CALLBACK(RedRainThink),
            G_CALLBACK(RedRainRemove));
