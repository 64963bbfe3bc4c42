// The fire wall item: unpowered, the fire blast, one rolling wave that
// scorches what its growing box sweeps; powered, the fire wall, two waves
// drifting apart whose victims also get a burning worm that bursts a second
// later. Waves glance along floors and ceilings up to three times; a damage
// stamp lets each wave, and each slide, burn an entity once.
#include "spl_local.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_records.h"
#include "game/framework/g_utils.h"
#include "game/player/p_game_local.h"
#include "game/world/g_entities.h"
#include "qcommon/fx_ids.h"

#include "game/save/g_callback_list.h"
#include <algorithm>
#include <cstring>

namespace {

// Casts build waves from two table rows and pass each to Launch, which sweeps the wave's box at
// once or, if something stands in the way, goes straight to the blocked handler. After that a
// think every 0.1 second burns what the box covers, widens it and lowers the damage, until the
// blocked callback ends the wave and perhaps leaves a successor sliding along the surface. Health
// counts the slides left, and damage_radius and dmg hold the present reach and strength. The
// damage_stamp on wave and victim decides who may still burn.
constexpr int   WAVE_SLIDES = 3;
// WALL_SIDE serves twice: as the offset of each wall wave from the cast point and as its sideways
// speed. The pair starts 40 units apart and is 80 apart after one second.
constexpr float BLAST_SPEED = 480, WALL_SPEED = 320, WALL_SPEED_DM = 450, WALL_SIDE = 20;

// One table row per wave kind: what it starts with and how it grows.
struct wave_kind_s {
    const char *classname;
    // Damage drops by dmg_step after a sweep but not below min_dmg: the blast goes 48, 45, 42, 39,
    // 36, 33, then stays at 32.
    int         start_dmg, dmg_step, min_dmg;
    float       start_radius, radius_step;
    float       box_low, box_high;
    unsigned    slide_mask;
    bool        worm;
};
constexpr wave_kind_s kBlast = {"Spell_FireBlast", 48, 3, 32, 48, 0.1f, -16, 16, 0x6000003, false};
constexpr wave_kind_s kWall = {"Spell_FireWall", 75, 3, 50, 20, 2, -48, 80, 0x3, true};

// The kind is read back from the class name; a null or other name counts as the blast. The result
// is the table row itself, not a copy, because CreateWave tells a wall by the row's address.
const wave_kind_s &KindOf(const edict_s *wave)
{
    return wave->classname && !strcmp(wave->classname, kWall.classname) ? kWall : kBlast;
}

edict_s *CreateWave(const wave_kind_s &kind, const vec3_t position, const vec3_t angles, edict_s *owner, int slides,
                    float stamp, float side_speed);

void WormThink(edict_s *worm)
{
    T_DamageRadius(worm, worm->owner, worm->owner, 64, 30, 30, DMGF_FIRE, MOD_FIRE);
    G_FreeEdict(worm);
}

// The stamp test is strict: an entity burnt by a wave stamped 12.0 is passed over by another
// stamped 12.0 but burns for one stamped 12.1. A null entity is allowed, as WaveBlocked passes on
// whatever its trace holds.
bool Burns(const edict_s *wave, edict_s *e)
{
    return e && e != g_edicts && e->in_use && e->takedamage && e->damage_stamp < wave->damage_stamp &&
           !EntReflecting(e, true, true) && e != wave->owner;
}

void Scorch(edict_s *wave, edict_s *e)
{
    T_Damage(e, wave, wave->owner, wave->move_dir, wave->entstate.origin, vec3_origin, wave->dmg, wave->dmg,
             DMGF_FIRE | DMGF_HOT_FIRE, MOD_FIRE);
    gi.CreateEffect(e, FX_FLAREUP, FXF_AT_OWNER, nullptr, "");
    e->damage_stamp = wave->damage_stamp;
    if (KindOf(wave).worm) {
        gi.CreateEffect(nullptr, FX_FIRE_WAVE_WORM, 0, e->entstate.origin, "t", wave->move_dir);
        edict_s *worm = G_Spawn();
        worm->classname = const_cast<char *>("Spell_FireWallWorm");
        worm->solid = SOLID_NOT;
        worm->clip_mask = 0x3b;
        // Owner and position are copied because the worm acts a second later, when the wave may be
        // gone and the victim elsewhere; it bursts where the burn took place.
        worm->owner = wave->owner;
        worm->server_flags |= SVF_NOCLIENT;
        VectorCopy(e->entstate.origin, worm->entstate.origin);
        worm->think = G_CB(WormThink);
        worm->think_time = level.time + 1.0f;
        gi.linkentity(worm);
    }
    SpellSound(wave, CHAN_WEAPON, "weapons/FirewallDamage.wav");
}

void WaveThink(edict_s *wave)
{
    const wave_kind_s &kind = KindOf(wave);
    const float        r = wave->damage_radius;
    vec3_t             mins = {-r, -r, kind.box_low}, maxs = {r, r, kind.box_high};
    VectorAdd(mins, wave->entstate.origin, mins);
    VectorAdd(maxs, wave->entstate.origin, maxs);
    // Victims are gathered before the first is burnt, since Scorch deals damage and links new
    // worms, which could disturb a search under way. Burns then tests in_use in case one victim's
    // damage freed another.
    std::vector<edict_s *> swept;
    for (edict_s *e = findinbounds(nullptr, mins, maxs); e; e = findinbounds(e, mins, maxs))
        swept.push_back(e);
    for (edict_s *e : swept)
        if (Burns(wave, e))
            Scorch(wave, e);
    wave->think_time = level.time + 0.1f;
    wave->damage_radius += kind.radius_step;
    wave->dmg = std::max(kind.min_dmg, wave->dmg - kind.dmg_step);
}

// Runs at the first timed think. Launch makes the first sweep through WaveThink instead, so the
// wave is not yet hidden from the clients at that moment and this step still follows.
void WaveStartThink(edict_s *wave)
{
    wave->server_flags |= SVF_NOCLIENT;
    WaveThink(wave);
    wave->think = G_CB(WaveThink);
}

void WaveBlocked(edict_s *wave, trace_s *trace)
{
    const wave_kind_s &kind = KindOf(wave);
    if (Burns(wave, trace->ent))
        Scorch(wave, trace->ent);
    const float *n = trace->plane.normal;
    if (wave->health > 0 && !(trace->contents & 0x20) && (n[2] > 0.25f || n[2] < -0.25f)) {
        float dot = DotProduct(wave->move_dir, n);
        // The dot tells how squarely the wave meets the surface: 0 is parallel, -1 head-on.
        // Steeper than -0.67, about 42 degrees to the surface, there is no slide. Heading (0.8, 0,
        // -0.6) onto a flat floor gives -0.6; taking that part out leaves (0.8, 0, 0), normalized
        // to (1, 0, 0).
        if (dot > -0.67f && dot < 0) {
            vec3_t slide, end;
            VectorMA(wave->move_dir, -dot, n, slide);
            if (VectorNormalize(slide) > 0) {
                VectorMA(wave->entstate.origin, 16, slide, end);
                trace_s tr;
                gi.trace(wave->entstate.origin, wave->box_min, wave->box_max, end, wave, kind.slide_mask, &tr);
                if (tr.fraction > 0.99f) {
                    vec3_t angles;
                    vectoangles(slide, angles);
                    // The successor starts with full damage and the starting radius, but one slide
                    // fewer and no side drift. Its new stamp lets it burn the old wave's victims
                    // again, unless both waves were made in the same frame.
                    CreateWave(kind, wave->entstate.origin, angles, wave->owner, wave->health - 1, level.time, 0);
                }
            }
        }
    }
    // This wave ends here whether or not a successor was made, so a caller must not use it after
    // the call.
    VectorClear(wave->velocity);
    wave->entstate.effect_flags |= EF_STOPPED;
    G_SetToFree(wave);
}

edict_s *CreateWave(const wave_kind_s &kind, const vec3_t position, const vec3_t angles, edict_s *owner, int slides,
                    float stamp, float side_speed)
{
    const bool wall = &kind == &kWall;
    edict_s   *wave = G_Spawn();
    wave->classname = const_cast<char *>(kind.classname);
    VectorCopy(position, wave->entstate.origin);
    VectorCopy(angles, wave->entstate.angles);
    VectorSet(wave->box_min, -8, -8, -8);
    VectorSet(wave->box_max, 8, 8, 8);
    wave->movetype = PHYSICSTYPE_FLY;
    wave->elasticity = 0;
    wave->friction = 0;
    wave->gravity_scale = 0;
    wave->mass = 250;
    wave->solid = SOLID_BBOX;
    wave->clip_mask = 0x3b;
    wave->entstate.effect_flags |= EF_OWNED_EFFECTS;
    wave->server_flags |= SVF_ALWAYS_SEND | (wall ? 0 : 0x400);
    wave->isBlocked = G_CB(WaveBlocked);
    wave->owner = owner;
    wave->think = G_CB(WaveStartThink);
    wave->think_time = level.time + 0.1f;
    wave->health = slides;
    wave->damage_stamp = stamp;
    wave->damage_radius = kind.start_radius;
    wave->dmg = kind.start_dmg;

    vec3_t forward, right;
    AngleVectors(angles, forward, right, nullptr);
    VectorCopy(forward, wave->move_dir);
    const float speed = !wall ? BLAST_SPEED : deathmatch->value != 0 ? WALL_SPEED_DM : WALL_SPEED;
    VectorScale(forward, speed, wave->velocity);
    VectorMA(wave->velocity, side_speed, right, wave->velocity);
    gi.linkentity(wave);
    const int yaw = AngleShort(angles[YAW]), pitch = AngleShort(angles[PITCH]);
    if (!wall) {
        gi.CreateEffect(wave, FX_FIRE_BURST, FXF_AT_OWNER, nullptr, "ss", yaw, pitch);
        return wave;
    }
    // The effect is given angles but no speed, so deathmatch, with its faster wall, and the side
    // of the drift go as option flags. A slide has no drift and sets neither side flag.
    int flags = (deathmatch->value != 0 ? FXF_OPTION3 : 0) | (side_speed < 0 ? FXF_OPTION1 : 0) |
                (side_speed > 0 ? FXF_OPTION2 : 0);
    gi.CreateEffect(wave, FX_FIRE_WAVE, flags | FXF_AT_OWNER, wave->entstate.origin, "ss", yaw, pitch);
    return wave;
}

// A wave launched inside a wall, or past one, strikes it at once.
void Launch(edict_s *caster, edict_s *wave)
{
    trace_s tr;
    gi.trace(caster->entstate.origin, wave->box_min, wave->box_max, wave->entstate.origin, caster, 0x3, &tr);
    if (tr.startsolid || tr.fraction < 0.99f) {
        // A trace that starts in solid has no useful end point, so the wave falls back to the
        // caster's origin. It is linked again because it has moved.
        VectorCopy(tr.startsolid ? caster->entstate.origin : tr.endpos, wave->entstate.origin);
        gi.linkentity(wave);
        WaveBlocked(wave, &tr);
        return;
    }
    WaveThink(wave);
}

}  // namespace

void SpellCastWall(edict_s *caster, const vec3_t start, const vec3_t aim_angles)
{
    vec3_t forward, right, position;
    AngleVectors(aim_angles, forward, right, nullptr);
    if (SpellPowered(caster)) {
        for (float side : {-WALL_SIDE, WALL_SIDE}) {
            VectorMA(start, side, right, position);
            // Both waves carry the same stamp, so a victim of one is not burnt again by the other.
            Launch(caster, CreateWave(kWall, position, aim_angles, caster, WAVE_SLIDES, level.time, side));
        }
        SpellSound(caster, CHAN_WEAPON, "weapons/FirewallPowerCast.wav");
        return;
    }
    VectorCopy(start, position);
    position[2] += 16;
    VectorMA(position, 24, forward, position);
    Launch(caster, CreateWave(kBlast, position, aim_angles, caster, WAVE_SLIDES, level.time, 0));
    SpellSound(caster, CHAN_WEAPON, "weapons/FirewallCast.wav");
}

void WeaponThink_Firewall(edict_s *player)
{
    gameclient_s *cl = player->client;
    if (!cl)
        return;
    SpellCastWall(player, player->entstate.origin, cl->aimangles);
    ChargeCurrentWeapon(player);
}

// Callbacks a saved game may name.
G_CALLBACKS(spl_firewall, G_CALLBACK(WormThink), G_CALLBACK(WaveThink), G_CALLBACK(WaveStartThink),
            G_CALLBACK(WaveBlocked), G_CALLBACK(SpellCastWall), G_CALLBACK(WeaponThink_Firewall));
