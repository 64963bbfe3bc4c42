// The sphere of annihilation, a charged spell: it grows before the caster
// while the attack is held, then flies and bursts into a spreading shell
// that strikes each entity once; powered, it splits into two beams that
// fire rays forward. A creature's sphere grows where it was cast, pulsing,
// flies about four seconds and bursts by its size. The sphere holds its
// caster by a checked handle (the entity and its spawn time), so a caster
// freed mid-charge is never read: the sphere is released instead.
#include "spl_local.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_phys.h"
#include "game/framework/g_records.h"
#include "game/framework/g_utils.h"
#include "game/monster/m_monster.h"  // a shot held by its caster
#include "game/player/p_game_local.h"
#include "game/world/g_entities.h"
#include "qcommon/fx_ids.h"

#include "game/save/g_callback_list.h"
#include <algorithm>
#include <cmath>

namespace {

// Grows a projectile think by think, releases it, and deals its damage on contact. A cast ties the
// sphere to its caster; the grow thinks raise count and scale until the charge ends, then
// ReleaseNormal launches it or ReleasePowered swaps it for two beams. A player's sphere ends in
// SphereTouch, which leaves a spreading shell, a creature's in SphereWatcherTouch with a single
// radius blast. The count field changes meaning on the way: growth steps, then the length of the
// shell or beam, or the flight thinks of a creature's sphere. The damage_stamp of a victim keeps
// one shell or pair of beams from hurting it twice.
constexpr int   SPHERE_STEPS = 14;
constexpr float SPHERE_SPEED = 600, BEAM_RANGE = 2048, BEAM_DRIFT = 320;

// The caster while the handle still names him, else none.
edict_s *Caster(const edict_s *sphere)
{
    edict_s *c = M_ShotCaster(sphere);
    return c && c->client ? c : nullptr;
}

// A creature caster while the handle still names it, else none.
edict_s *CreatureCaster(const edict_s *sphere)
{
    edict_s *c = M_ShotCaster(sphere);
    return c && !c->client ? c : nullptr;
}

// Takes no caster or one with a client, as Caster returns. The charge can end with sphere_charging
// still set: through dead_state, a chicken form or PLAYER_FLAG_NO_SPHERE.
bool StillCharging(edict_s *caster)
{
    if (!caster)
        return false;
    const playerinfo_s &pi = caster->client->playerinfo;
    return pi.sphere_charging && !(caster->dead_state & 0x3) &&
           !(caster->entity_flags & (FL_CHICKEN | FL_SUPER_CHICKEN)) && !(pi.player_flags & PLAYER_FLAG_NO_SPHERE);
}

void HoldBeforeCaster(edict_s *sphere, edict_s *caster)
{
    vec3_t forward;
    AngleVectors(caster->client->aimangles, forward, nullptr, nullptr);
    // Only the horizontal parts of the aim count, so looking 60 degrees up or down brings the
    // sphere from 20 units ahead to 10. The height stays 5 below the eyes whatever the pitch.
    sphere->entstate.origin[0] = caster->entstate.origin[0] + forward[0] * 20;
    sphere->entstate.origin[1] = caster->entstate.origin[1] + forward[1] * 20;
    sphere->entstate.origin[2] = caster->entstate.origin[2] + static_cast<float>(caster->eye_height) - 5;
}

// The common start of cast spheres and reflected copies. Callers set the owner, think and solidity
// themselves, and ReflectedCopy replaces the think time.
void create_sphere(edict_s *sphere)
{
    sphere->classname = const_cast<char *>("Spell_SphereOfAnnihilation");
    sphere->clip_mask = 0x6000003;
    sphere->movetype = PHYSICSTYPE_MISSILE;
    sphere->server_flags |= SVF_ALWAYS_SEND;
    sphere->entstate.effect_flags |= EF_OWNED_EFFECTS | EF_SPHERE_CHARGING;
    sphere->think_time = level.time + 0.1f;
}

// One pass of the shell, which widens by 14 units each time. A sphere charged to count 14 gives
// the shell 16, which makes 17 passes, the radius going from 20 to 244 over 1.6 seconds. A sphere
// released at count 0 makes three, reaching 48.
void SphereExplodeThink(edict_s *shell)
{
    std::vector<edict_s *> near;
    for (edict_s *e = findradius(nullptr, shell->entstate.origin, shell->damage_radius); e;
         e = findradius(e, shell->entstate.origin, shell->damage_radius))
        near.push_back(e);
    for (edict_s *e : near) {
        // A stamp at or after the shell's own means the entity was struck already, by an earlier
        // pass, the direct hit or another burst no older than this one.
        if (!e->in_use || !e->takedamage || e == shell->owner || e->damage_stamp >= shell->damage_stamp)
            continue;
        T_Damage(e, shell, shell->owner, shell->velocity, e->entstate.origin, vec3_origin, shell->dmg, 0, 0,
                 MOD_SPHERE);
        e->damage_stamp = shell->damage_stamp;
        gi.CreateEffect(e, FX_LIGHTNING_HIT, FXF_AT_OWNER, nullptr, "t", vec3_origin);
    }
    shell->damage_radius += 14;
    if (--shell->count < 0) {
        G_FreeEdict(shell);
        return;
    }
    shell->think_time = level.time + 0.1f;
}

void SphereTouch(edict_s *sphere, edict_s *other, plane_s *plane, surface_s *surface)
{
    // At zero reflections the sphere bursts on a reflecting target like on any other, so two of
    // them can't pass it back and forth forever.
    if (sphere->reflections_left && other && EntReflecting(other, true, true)) {
        vec3_t v;
        Create_rand_relect_vect(sphere->velocity, v);
        VectorScale(v, 300, v);
        SphereReflect(sphere, other, v);
        return;
    }
    if (surface && (surface->flags & SURF_SKY)) {
        SkyFly(sphere);
        return;
    }
    edict_s *shell = G_Spawn();
    VectorCopy(sphere->entstate.origin, shell->entstate.origin);
    shell->classname = const_cast<char *>("sphere_damager");
    shell->solid = SOLID_NOT;
    shell->owner = sphere->owner;
    shell->dmg = sphere->dmg;
    shell->count = sphere->count + 2;
    shell->damage_radius = 20;
    shell->damage_stamp = level.time;
    shell->think = G_CB(SphereExplodeThink);
    shell->think_time = level.time + 0.1f;
    shell->server_flags |= SVF_NOCLIENT;
    gi.linkentity(shell);

    AlertMonsters(sphere, sphere->owner, 3.0f, false);
    // The shell was placed above at the point of contact; from here on the sphere sits 8 units
    // back along its flight, where its effect is shown.
    VectorMA(sphere->entstate.origin, -8, sphere->move_dir, sphere->entstate.origin);
    gi.CreateEffect(sphere, FX_SPHERE_PLAYER_EXPLODE, FXF_AT_OWNER, nullptr, "db", sphere->move_dir, sphere->count);
    SpellSound(sphere, CHAN_WEAPON, "weapons/SphereImpact.wav", 2);
    // The velocity and origin of the sphere are still read below, so they must outlast this call.
    G_SetToFree(sphere);
    if (other && other != g_edicts && other->takedamage) {
        T_Damage(other, sphere, shell->owner, sphere->velocity, sphere->entstate.origin, vec3_origin, 100, 0, 0,
                 MOD_SPHERE);
        // Equals the shell's stamp, so the first pass, run at once below, skips the target that
        // has just taken the direct 100.
        other->damage_stamp = level.time;
        gi.CreateEffect(other, FX_LIGHTNING_HIT, FXF_AT_OWNER, nullptr, "t", vec3_origin);
    }
    SphereExplodeThink(shell);
}

void SphereWatcherTouch(edict_s *sphere, edict_s *other, plane_s *plane, surface_s *surface);
void SphereWatcherFlyThink(edict_s *sphere);

// The released sphere flies along `forward_angles` at what the caster may
// aim at, else as GetAimVelocity aims along `aim_angles`; a creature's
// bursts by its size instead of the player's shell.
void ReleaseNormal(edict_s *sphere, edict_s *caster, const vec3_t forward_angles, const vec3_t aim_angles,
                   bool creature = false)
{
    sphere->server_flags &= ~SVF_NOCLIENT;
    sphere->entstate.effect_flags &= ~EF_SPHERE_CHARGING;
    vec3_t forward, end;
    AngleVectors(forward_angles, forward, nullptr, nullptr);
    VectorMA(sphere->entstate.origin, SPHERE_SPEED, forward, end);
    trace_s tr;
    // The line reaches as far as the sphere flies in one second. Without a caster there is nobody
    // to test a target for, so GetAimVelocity decides the flight.
    gi.trace(sphere->entstate.origin, vec3_origin, vec3_origin, end, caster, MASK_MONSTERSOLID, &tr);
    if (caster && tr.ent && tr.ent != g_edicts && ok_to_autotarget(caster, tr.ent))
        VectorScale(forward, SPHERE_SPEED, sphere->velocity);
    else
        GetAimVelocity(sphere->enemy, sphere->entstate.origin, SPHERE_SPEED, aim_angles, sphere->velocity);
    VectorNormalize2(sphere->velocity, sphere->move_dir);
    sphere->movetype = PHYSICSTYPE_MISSILE;
    sphere->solid = SOLID_BBOX;
    sphere->health = 0;
    sphere->dmg = 100;
    sphere->touch = G_CB(SphereTouch);
    // A player's sphere has no timer in flight; it goes on until it touches something.
    sphere->think = nullptr;
    sphere->entstate.loop_sound = 0;
    VectorSet(sphere->box_min, -2, -2, -2);
    VectorSet(sphere->box_max, 2, 2, 2);
    if (creature) {
        // Reset because SphereWatcherFlyThink now counts its thinks here.
        sphere->count = 0;
        // Scale 0.7 gives 50, and each further 0.1 adds about 11.5: scale 1.2 gives 107.69, cut to
        // 107. The same number becomes the blast radius.
        sphere->dmg = static_cast<int>((sphere->entstate.scale - 0.7f) * 115.3846154f + 50);
        sphere->damage_radius = static_cast<float>(sphere->dmg);
        sphere->touch = G_CB(SphereWatcherTouch);
        sphere->think = G_CB(SphereWatcherFlyThink);
        sphere->think_time = level.time + 0.1f;
    }
    SpellSound(sphere, CHAN_WEAPON, "weapons/SphereFire.wav");
    G_LinkMissile(sphere);
    // Without a caster to pass, the trace must still pass over the sphere itself.
    gi.trace(sphere->entstate.origin, vec3_origin, vec3_origin, sphere->entstate.origin, caster ? caster : sphere,
             MASK_PLAYER_SOLID, &tr);
    // A sphere released inside something touches it at once. It may be marked for freeing by the
    // time this returns, so callers must leave it alone afterwards.
    if (tr.startsolid)
        sphere->touch(sphere, tr.ent, &tr.plane, tr.surface);
}

void BeamTouch(edict_s *beam, edict_s *, plane_s *, surface_s *) { G_SetToFree(beam); }

void DrawBeam(edict_s *beam, const vec3_t start, const vec3_t forward, float length, int flags)
{
    gi.CreateEffect(nullptr, FX_SPHERE_POWER, flags, start, "xbb", forward,
                    static_cast<int>(beam->entstate.scale * 7.5f), static_cast<int>(length * 0.125f));
}

// Each think casts a new ray from wherever the beam has drifted. The ray goes on through what it
// hurts, for at most eight hits, and ends early at the world, at anything that takes no damage or
// at a reflecting target.
void BeamThink(edict_s *beam)
{
    static const vec3_t mins = {-16, -16, -16}, maxs = {16, 16, 16};
    float               range = BEAM_RANGE;
    vec3_t              forward, start, end;
    AngleVectors(beam->entstate.angles, forward, nullptr, nullptr);
    VectorMA(beam->entstate.origin, 12, forward, start);
    edict_s *ignore = beam;
    trace_s  tr;
    for (int hits = 0;; hits++) {
        VectorMA(start, range, forward, end);
        gi.trace(start, mins, maxs, end, ignore, 0x6000003, &tr);
        HitBeastOnLine(start, start, end, ignore, tr);
        edict_s *hit = tr.ent;
        if (!hit || hit == g_edicts || !hit->takedamage)
            break;
        if (tr.startsolid || tr.fraction < 0.99f) {
            if (EntReflecting(hit, true, true)) {
                DrawBeam(beam, start, forward, SpellDistance(start, tr.endpos), 0);
                break;
            }
            // Both beams of a release carry the same stamp, so an entity crossed by both rays, or
            // again by a later think, is hurt once.
            if (hit->damage_stamp < beam->damage_stamp) {
                T_Damage(hit, beam, beam->owner, forward, tr.endpos, forward, 100, 100, DMGF_SPELL, MOD_SPHERE_POWER);
                hit->damage_stamp = beam->damage_stamp;
            }
        }
        // Keeps the steps within one total range: a hit 500 units away leaves 1548, and the 16
        // units stepped to get past the victim bring it to 1532.
        range -= SpellDistance(start, tr.endpos);
        VectorCopy(tr.endpos, start);
        if (range > 16) {
            VectorMA(start, 16, forward, start);
            range -= 16;
        }
        ignore = hit;
        if (tr.fraction >= 0.99f || tr.contents == 0x3 || hits + 1 >= 8)
            break;
    }
    int    flags = FXF_OPTION2 | (beam->health == 2 ? FXF_OPTION3 : 0);
    vec3_t plane_dir;
    if (IsDecalApplicable(beam, tr.ent, beam->entstate.origin, tr.surface, tr.plane.normal, plane_dir))
        flags |= FXF_OPTION1;
    DrawBeam(beam, start, forward, SpellDistance(start, tr.endpos), flags);
    if (--beam->count > 0)
        beam->think_time = level.time + 0.1f;
    else
        G_SetToFree(beam);
}

void ReleasePowered(edict_s *sphere, edict_s *caster, const vec3_t aim_angles)
{
    vec3_t right;
    AngleVectors(aim_angles, nullptr, right, nullptr);
    for (int side : {1, 2}) {
        const float s = side == 1 ? 1.0f : -1.0f;
        edict_s    *beam = G_Spawn();
        beam->classname = const_cast<char *>("Spell_SphereBeam");
        VectorMA(sphere->entstate.origin, 10 * s, right, beam->entstate.origin);
        VectorScale(right, BEAM_DRIFT * s, beam->velocity);
        beam->solid = SOLID_BBOX;
        beam->clip_mask = 0x3;
        beam->movetype = PHYSICSTYPE_MISSILE;
        // Tells the sides apart: BeamThink adds FXF_OPTION3 for side 2.
        beam->health = side;
        // A full charge of 14 gives 11 thinks, the first one below at once, so the beam fires for
        // about a second while drifting 32 units between thinks. At a sphere count of 4 or less it
        // fires a single time.
        beam->count = sphere->count - 3;
        beam->owner = sphere->owner;
        beam->entstate.scale = sphere->entstate.scale;
        VectorCopy(aim_angles, beam->entstate.angles);
        beam->damage_stamp = level.time;
        beam->touch = G_CB(BeamTouch);
        beam->think = G_CB(BeamThink);
        beam->server_flags |= SVF_NOCLIENT;
        G_LinkMissile(beam);
        BeamThink(beam);
    }
    if (caster)
        SpellSound(caster, CHAN_WEAPON, "weapons/SpherePowerFire.wav");
    G_SetToFree(sphere);
}

void Grow(edict_s *sphere, bool powered)
{
    edict_s *caster = Caster(sphere);
    if (!StillCharging(caster)) {
        // A caster the handle still names gives his present aim, even when dead; otherwise the
        // angles saved at the cast serve.
        const float *aim = caster ? caster->client->aimangles : sphere->entstate.angles;
        if (!caster)
            sphere->owner = nullptr;  // nobody left to credit or to spare
        if (powered)
            ReleasePowered(sphere, caster, aim);
        else
            ReleaseNormal(sphere, caster, aim, aim);
        return;
    }
    // The scale climbs from 0.7 to 2.0 in 14 thinks, about 1.4 seconds: count 7 gives 1.35. After
    // that it flickers between 2.0 and 2.5 while count stays at 14, so holding on longer lengthens
    // neither the shell nor the beams.
    if (sphere->count < SPHERE_STEPS) {
        sphere->count++;
        sphere->entstate.scale = static_cast<float>(sphere->count) * 0.09285714285714286f + 0.7f;
    } else {
        sphere->entstate.scale = 2.0f + flrand(0, 0.5f);
    }
    HoldBeforeCaster(sphere, caster);
    gi.linkentity(sphere);
    sphere->think_time = level.time + 0.1f;
}

void SphereGrowThink(edict_s *sphere) { Grow(sphere, false); }
void SpherePoweredGrowThink(edict_s *sphere) { Grow(sphere, true); }

// A creature's sphere grows by chance where it was cast and, once big,
// pulses; it never follows the caster. The caster's charging flag is read
// through the handle each think: nothing of the caster is kept.
void SphereWatcherGrowThink(edict_s *sphere)
{
    edict_s *caster = CreatureCaster(sphere);
    if (caster && caster->monsterinfo.misc_flag && !(caster->dead_state & 0x3)) {
        sphere->count += irand(1, 2);
        // Counts up to 10 leave the size alone, 11 to 20 add 0.1 a think, and higher ones take
        // 0.01 off. At a scale of 2.0 or more neither step applies any longer.
        if (sphere->count > 10 && sphere->entstate.scale < 2.0f)
            sphere->entstate.scale += sphere->count > 20 ? -0.01f : 0.1f;
        // The count can be 26 or 27 here, which the mask turns into 2 or 3, so another round of
        // growth begins.
        if (sphere->count > 25)
            sphere->count &= 3;
        sphere->think_time = level.time + 0.1f;
        return;
    }
    if (!caster)
        sphere->owner = nullptr;
    // The straight shot is tried along the caster's present facing, while GetAimVelocity gets the
    // angles of the cast.
    ReleaseNormal(sphere, caster, caster ? caster->entstate.angles : sphere->entstate.angles, sphere->entstate.angles,
                  true);
}

void SphereWatcherFlyThink(edict_s *sphere)
{
    // The first think comes 0.1 second after release and the others 0.2 apart, so the 21st, which
    // frees the sphere, falls at 4.1 seconds.
    if (++sphere->count > 20) {
        G_FreeEdict(sphere);
        return;
    }
    sphere->think_time = level.time + 0.2f;
}

edict_s *ReflectedCopy(edict_s *sphere, edict_s *reflector, const vec3_t velocity, touchcb_t touch, thinkcb_t think);

void SphereWatcherTouch(edict_s *sphere, edict_s *other, plane_s *plane, surface_s *surface)
{
    if (sphere->reflections_left && other && EntReflecting(other, true, true)) {
        vec3_t v;
        Create_rand_relect_vect(sphere->velocity, v);
        VectorScale(v, 300, v);
        ReflectedCopy(sphere, other, v, G_CB(SphereWatcherTouch), G_CB(SphereWatcherFlyThink));
        return;
    }
    if (surface && (surface->flags & SURF_SKY)) {
        SkyFly(sphere);
        return;
    }
    edict_s *caster = sphere->owner;
    AlertMonsters(sphere, caster, 3.0f, false);
    static const vec3_t up = {0, 0, 1};
    const float        *normal = plane ? plane->normal : up;
    if (other && other != g_edicts && other->takedamage)
        T_Damage(other, sphere, caster, sphere->move_dir, sphere->entstate.origin, normal, sphere->dmg, sphere->dmg,
                 DMGF_SPELL, MOD_SPHERE);
    else
        VectorMA(sphere->entstate.origin, -8, sphere->move_dir, sphere->entstate.origin);
    // The division is in whole numbers: a dmg of 107 passes 107 and 13. With the caster gone the
    // sphere itself stands in as the attacker.
    T_DamageRadius(sphere, caster ? caster : sphere, sphere, sphere->damage_radius, static_cast<float>(sphere->dmg),
                   static_cast<float>(sphere->dmg / 8), DMGF_NO_SELF_DAMAGE, MOD_SPHERE);
    int    flags = FXF_AT_OWNER;
    vec3_t plane_dir;
    if (IsDecalApplicable(sphere, other, sphere->entstate.origin, surface, normal, plane_dir))
        flags |= FXF_OPTION1;
    gi.CreateEffect(sphere, FX_SPHERE_EXPLODE, flags, nullptr, "db", sphere->move_dir,
                    static_cast<int>(sphere->entstate.scale * 7.5f));
    SpellSound(sphere, CHAN_WEAPON, "weapons/SphereImpact.wav", 2);
    G_SetToFree(sphere);
}

edict_s *ReflectedCopy(edict_s *sphere, edict_s *reflector, const vec3_t velocity, touchcb_t touch, thinkcb_t think)
{
    edict_s *copy = G_Spawn();
    create_sphere(copy);
    copy->owner = reflector;
    // Changes together with the owner, since the caster handle is the pair of them.
    copy->caster_spawn_time = reflector ? reflector->spawn_time : 0;
    copy->enemy = sphere->enemy;
    copy->reflections_left = sphere->reflections_left - 1;
    // A ring sets this time on what it finds. Carrying it over keeps the ring's next step from
    // turning the new copy back again.
    copy->ring_repel_time = sphere->ring_repel_time;
    // A creature's sphere keeps the flight thinks it has used, so being reflected doesn't restart
    // its timer; a player's keeps the charge that sets the length of its shell.
    copy->count = sphere->count;
    copy->solid = sphere->solid;
    copy->dmg = sphere->dmg;
    copy->damage_radius = sphere->damage_radius;
    copy->entstate.scale = sphere->entstate.scale;
    VectorCopy(sphere->box_min, copy->box_min);
    VectorCopy(sphere->box_max, copy->box_max);
    VectorCopy(sphere->entstate.origin, copy->entstate.origin);
    VectorCopy(velocity, copy->velocity);
    VectorNormalize2(velocity, copy->move_dir);
    copy->touch = touch;
    copy->think = think;
    copy->think_time = think ? level.time + 0.2f : 0;
    G_LinkMissile(copy);
    gi.CreateEffect(copy, FX_SPHERE, FXF_AT_OWNER, nullptr, "s", reflector ? G_EntityNumber(reflector) : -1);
    gi.CreateEffect(copy, FX_SPHERE_GLOWBALLS, FXF_AT_OWNER, nullptr, "s", -1);
    // Comes after the last read of the old sphere; from here the copy alone carries on.
    G_SetToFree(sphere);
    gi.CreateEffect(copy, FX_LIGHTNING_HIT, FXF_AT_OWNER, nullptr, "t", copy->velocity);
    return copy;
}

}  // namespace

// The turned sphere bursts through SphereTouch and has no think, so like a released player's
// sphere it flies until contact.
edict_s *SphereReflect(edict_s *sphere, edict_s *reflector, const vec3_t velocity)
{
    return ReflectedCopy(sphere, reflector, velocity, G_CB(SphereTouch), nullptr);
}

void SpellCastCreatureSphere(edict_s *caster, const vec3_t start, const vec3_t aim_angles)
{
    if (!caster)
        return;
    edict_s *sphere = G_Spawn();
    VectorCopy(start, sphere->entstate.origin);
    VectorCopy(aim_angles, sphere->entstate.angles);
    create_sphere(sphere);
    VectorSet(sphere->angle_velocity, 0, 100, 100);
    sphere->entstate.scale = 0.7f;
    sphere->count = 0;
    // Neither solid nor harmful while it grows; ReleaseNormal sets the solidity and the damage.
    sphere->solid = SOLID_NOT;
    sphere->dmg = 0;
    // Has to be done before the first grow think, which finds the caster through this handle and
    // would otherwise release the sphere.
    M_HoldShot(sphere, caster);
    sphere->reflections_left = 8;
    sphere->think = G_CB(SphereWatcherGrowThink);
    gi.linkentity(sphere);
    const int number = G_EntityNumber(caster);
    gi.CreateEffect(sphere, FX_SPHERE, 0, start, "s", number);
    gi.CreateEffect(sphere, FX_SPHERE_GLOWBALLS, FXF_OPTION1, start, "s", number);
    sphere->entstate.loop_sound = static_cast<byte>(gi.soundindex("weapons/SphereGrow.wav"));
    sphere->entstate.loop_sound_data = 249;
}

void SpellCastSphereOfAnnihilation(edict_s *caster, const vec3_t aim_angles)
{
    if (!caster || !caster->client)
        return;
    edict_s *sphere = G_Spawn();
    HoldBeforeCaster(sphere, caster);
    // Kept for the release in case the caster is gone by then; while he remains, his live aim is
    // used instead.
    VectorCopy(aim_angles, sphere->entstate.angles);
    create_sphere(sphere);
    VectorSet(sphere->angle_velocity, 0, 100, 100);
    sphere->entstate.scale = 0.7f;
    sphere->count = 0;
    sphere->solid = SOLID_NOT;
    sphere->dmg = 0;
    M_HoldShot(sphere, caster);
    sphere->reflections_left = 8;
    // Settled once at the cast, so gaining or losing power during the charge doesn't change how
    // the sphere is released.
    sphere->think = SpellPowered(caster) ? G_CB(SpherePoweredGrowThink) : G_CB(SphereGrowThink);
    gi.linkentity(sphere);
    const int number = G_EntityNumber(caster);
    gi.CreateEffect(sphere, FX_SPHERE, FXF_AT_OWNER, sphere->entstate.origin, "s", number);
    gi.CreateEffect(sphere, FX_SPHERE_GLOWBALLS, FXF_AT_OWNER, sphere->entstate.origin, "s", number);
    sphere->entstate.loop_sound = static_cast<byte>(gi.soundindex("weapons/SphereGrow.wav"));
    sphere->entstate.loop_sound_data = 249;
}

void WeaponThink_SphereOfAnnihilation(edict_s *player)
{
    gameclient_s *cl = player->client;
    if (!cl)
        return;
    SpellCastSphereOfAnnihilation(player, cl->aimangles);
    // Follows the cast, so SpellPowered has been asked before the weapon is charged for the shot.
    ChargeCurrentWeapon(player);
}

// Callbacks a saved game may name.
G_CALLBACKS(spl_sphere, G_CALLBACK(create_sphere), G_CALLBACK(SphereExplodeThink), G_CALLBACK(SphereTouch),
            G_CALLBACK(BeamTouch), G_CALLBACK(BeamThink), G_CALLBACK(SphereGrowThink),
            G_CALLBACK(SpherePoweredGrowThink), G_CALLBACK(SphereWatcherGrowThink), G_CALLBACK(SphereWatcherFlyThink),
            G_CALLBACK(SphereWatcherTouch), G_CALLBACK(SpellCastSphereOfAnnihilation),
            G_CALLBACK(WeaponThink_SphereOfAnnihilation));
