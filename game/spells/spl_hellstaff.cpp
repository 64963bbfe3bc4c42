// The hellstaff: one charge a shot. Unpowered it fires the hellbolt, a small
// fast shot that lives until it touches something; powered it fires an
// instant laser that burns up to eight things in its path and bends away
// from whatever reflects spells.
#include "spl_local.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_phys.h"
#include "game/framework/g_records.h"
#include "game/framework/g_utils.h"
#include "game/player/p_game_local.h"
#include "game/world/g_entities.h"
#include "qcommon/fx_ids.h"
#include "qcommon/snd_channels.h"

#include "game/save/g_callback_list.h"

namespace {

// Chooses by power between a projectile and an instant beam. The bolt is linked and left to its
// touch, which removes it at the sky, replaces it with a turned copy at a reflector, or deals its
// damage and explodes. The laser has no entity: CastLaser follows the beam in a loop of traces,
// and LaserStrike either burns the thing met or turns the aim angles for the next trace. Range,
// start point and skipped entity carry over from trace to trace. Both shots sound through
// PlayToggled, which keeps its channel flag on the player.
constexpr float BOLT_SPEED = 1000, BOLT_REFLECT_SPEED = 500, LASER_RANGE = 1024;
constexpr int   LASER_HITS = 8;
constexpr int   CONTENTS_SOLID_OR_WINDOW = 0x3;

void HellboltInitThink(edict_s *self)
{
    self->think = nullptr;
    self->server_flags |= SVF_NOCLIENT;
}

void HellboltTouch(edict_s *bolt, edict_s *other, plane_s *plane, surface_s *surface);

void create_hellbolt(edict_s *bolt)
{
    SpellProjectileSetup(bolt, "Spell_Hellbolt", 0, G_CB(HellboltTouch), G_CB(HellboltInitThink));
    // Rolled here and not in the cast, so a reflected bolt, which is set up through this function
    // too, gets a fresh damage roll instead of keeping the old one.
    bolt->dmg = irand(7, 10);
}

}  // namespace

// Fills in the copy itself instead of calling SpellTurnedCopy, so the old owner is not recorded as
// its enemy. The old bolt is freed here; the caller must not touch it again.
edict_s *HellboltReflect(edict_s *bolt, edict_s *reflector, const vec3_t velocity)
{
    edict_s *copy = G_Spawn();
    VectorCopy(bolt->entstate.origin, copy->entstate.origin);
    create_hellbolt(copy);
    VectorCopy(velocity, copy->velocity);
    copy->owner = reflector;
    copy->reflections_left = bolt->reflections_left - 1;
    copy->ring_repel_time = bolt->ring_repel_time;
    VectorNormalize2(velocity, copy->move_dir);
    vectoangles(copy->move_dir, copy->entstate.angles);
    G_LinkMissile(copy);
    gi.CreateEffect(copy, FX_HELLBOLT, FXF_AT_OWNER | FXF_OPTION1, nullptr, "t", copy->velocity);
    G_SetToFree(bolt);
    if (irand(0, 10) == 0)
        gi.CreateEffect(copy, FX_LIGHTNING_HIT, FXF_AT_OWNER, nullptr, "t", copy->velocity);
    return copy;
}

namespace {

void HellboltTouch(edict_s *bolt, edict_s *other, plane_s *plane, surface_s *surface)
{
    if (surface && (surface->flags & SURF_SKY)) {
        SkyFly(bolt);
        return;
    }
    if (bolt->reflections_left && other && EntReflecting(other, true, true)) {
        vec3_t v;
        Create_rand_relect_vect(bolt->velocity, v);
        VectorScale(v, BOLT_REFLECT_SPEED, v);
        HellboltReflect(bolt, other, v);
        return;
    }
    // The damage, the step back and the explosion below all use move_dir, so it is taken afresh
    // from the velocity at impact.
    VectorNormalize2(bolt->velocity, bolt->move_dir);
    static const vec3_t no_normal = {0, 0, 0};
    const float        *normal = plane ? plane->normal : no_normal;
    if (other && other->takedamage) {
        // A bolt that rolled 8 passes 8 and 16.
        T_Damage(other, bolt, bolt->owner, bolt->move_dir, bolt->entstate.origin, normal, bolt->dmg, 2 * bolt->dmg,
                 DMGF_SPELL, MOD_HELLSTAFF);
    } else {
        AlertMonsters(bolt, bolt->owner, 1.0f, false);
        VectorMA(bolt->entstate.origin, -8, bolt->move_dir, bolt->entstate.origin);
    }
    int    flags = FXF_AT_OWNER;
    vec3_t plane_dir;
    if (plane && IsDecalApplicable(bolt, other, bolt->entstate.origin, surface, plane->normal, plane_dir))
        flags |= FXF_OPTION1;
    // This effect is attached to the bolt and given no position of its own, so it has to be
    // created before the bolt is freed and after the step back.
    gi.CreateEffect(bolt, FX_HELLBOLT_EXPLODE, flags, nullptr, "d", bolt->move_dir);
    G_SetToFree(bolt);
}

// Rapid shots alternate between two channels so one never cuts the last off.
void PlayToggled(edict_s *caster, const char *sound)
{
    // The flag remembers the channel for the next shot: clear plays on CHAN_WEAPON and sets it,
    // set plays on the other channel and clears it. A caster without a client has nowhere to keep
    // it and stays on CHAN_WEAPON.
    chan_t channel = CHAN_WEAPON;
    if (caster->client) {
        int &flags = caster->client->playerinfo.player_flags;
        if (flags & PLAYER_FLAG_ALT_CHANNEL) {
            channel = CHAN_WEAPON_ALT;
            flags &= ~PLAYER_FLAG_ALT_CHANNEL;
        } else {
            flags |= PLAYER_FLAG_ALT_CHANNEL;
        }
    }
    gi.sound(caster, channel, gi.soundindex(sound), 1, ATTN_NORM, 0);
}

void CastHellbolt(edict_s *caster, const vec3_t start, const vec3_t aim_angles)
{
    edict_s *bolt = G_Spawn();
    VectorCopy(start, bolt->entstate.origin);
    vec3_t forward;
    AngleVectors(aim_angles, forward, nullptr, nullptr);
    bool injured = caster->client && (caster->client->playerinfo.player_flags & PLAYER_FLAG_NO_LARM);
    if (injured)
        VectorScale(forward, BOLT_SPEED, bolt->velocity);
    else
        SpellLaunchVelocity(caster, start, BOLT_SPEED, aim_angles, bolt->velocity);
    bolt->owner = caster;
    VectorNormalize2(bolt->velocity, bolt->move_dir);
    create_hellbolt(bolt);
    bolt->reflections_left = 8;
    G_LinkMissile(bolt);
    PlayToggled(caster, "weapons/HellFire.wav");

    trace_s tr;
    // A trace of no length simply asks whether the launch point lies inside something solid. If
    // so, the bolt strikes at once and gets no flight effect.
    gi.trace(start, vec3_origin, vec3_origin, start, caster, MASK_PLAYER_SOLID, &tr);
    if (tr.startsolid) {
        HellboltTouch(bolt, tr.ent, &tr.plane, tr.surface);
        return;
    }
    gi.CreateEffect(bolt, FX_HELLBOLT, FXF_AT_OWNER, nullptr, "t", bolt->velocity);
}

// One beam segment's effect: where it starts, its direction and its length.
void BeamSegment(const vec3_t start, const vec3_t dir, float length, int flags)
{
    // The length travels as one byte in steps of 8 units: 100 units are sent as 12, and the full
    // range of 1024 as 128. A length of 2048 or more would wrap round.
    gi.CreateEffect(nullptr, FX_HELLSTAFF_POWER, flags, start, "tb", dir, static_cast<int>(length / 8) & 0xff);
}

// What the laser does to a damageable thing it meets: a reflector turns the
// beam back toward the caster's side, anything else burns.
void LaserStrike(edict_s *caster, edict_s *hit, const vec3_t start, const vec3_t end, const vec3_t dir,
                 vec3_t aim_angles)
{
    if (EntReflecting(hit, true, true)) {
        // The stretch up to the reflector is drawn now, because the beam leaves it in another
        // direction. The turn is written into the caller's angles, and CastLaser derives the new
        // direction from them on its next pass.
        BeamSegment(start, dir, SpellDistance(start, end), 0);
        aim_angles[YAW] += flrand(160, 200);
        aim_angles[PITCH] += flrand(-20, 20);
        return;
    }
    T_Damage(hit, caster, caster, dir, end, dir, irand(11, 14), 0, DMGF_SPELL, MOD_HELLSTAFF_POWER);
    gi.CreateEffect(nullptr, FX_HELLSTAFF_POWER_BURN, FXF_OPTION1, end, "t", dir);
}

void CastLaser(edict_s *caster, const vec3_t start_in, vec3_t aim_angles)
{
    static const vec3_t mins = {-4, -4, -4}, maxs = {4, 4, 4};
    vec3_t              start, dir, last_end;
    VectorCopy(start_in, start);
    AngleVectors(aim_angles, dir, nullptr, nullptr);
    float    range = LASER_RANGE;
    // The entity the next trace ignores: first the caster, then the last thing struck, so the beam
    // can pass on from it instead of meeting it again.
    edict_s *skip = caster;

    trace_s tr;
    gi.trace(caster->entstate.origin, mins, maxs, start, caster, 0x6000003, &tr);
    HitBeastOnLine(caster->entstate.origin, caster->entstate.origin, start, caster, tr);
    VectorCopy(tr.endpos, last_end);
    bool into_wall = tr.fraction <= 0.99f && (tr.contents & CONTENTS_SOLID_OR_WINDOW);
    if (!into_wall) {
        // Something may stand between the caster's body and the launch point. It is struck before
        // the loop, so it does not use up one of the loop's passes, and a reflector here turns the
        // beam before its first full trace.
        if (tr.ent && tr.ent != g_edicts && tr.ent->takedamage) {
            LaserStrike(caster, tr.ent, start, tr.endpos, dir, aim_angles);
            skip = tr.ent;
        }
        for (int hits = 0; hits < LASER_HITS; hits++) {
            AngleVectors(aim_angles, dir, nullptr, nullptr);
            vec3_t end;
            VectorMA(start, range, dir, end);
            gi.trace(start, mins, maxs, end, skip, 0x6000003, &tr);
            HitBeastOnLine(caster->entstate.origin, start, end, skip, tr);
            VectorCopy(tr.endpos, last_end);
            if (tr.fraction >= 0.99f || !tr.ent || !tr.ent->takedamage)
                break;
            // A turned beam can come back through the caster, who is no longer skipped; it passes
            // without harm but still uses up a pass.
            if (tr.ent != caster)
                LaserStrike(caster, tr.ent, start, tr.endpos, dir, aim_angles);
            // A hit at 300 units leaves 724 of the 1024, and the next trace starts at 316. The
            // 16-unit step is not taken off the range, and it is left out when less than that
            // remains to the end of the segment.
            range -= SpellDistance(start, tr.endpos);
            bool room = SpellDistance(tr.endpos, end) >= 16;
            VectorCopy(tr.endpos, start);
            if (room)
                VectorMA(start, 16, dir, start);
            skip = tr.ent;
            // Solid or window things that take damage are struck like the rest, but the beam goes
            // no further.
            if (tr.contents & CONTENTS_SOLID_OR_WINDOW)
                break;
        }
    }
    PlayToggled(caster, "weapons/HellLaserFire.wav");
    int    flags = FXF_OPTION1;
    vec3_t plane_dir;
    if (tr.fraction < 1 && IsDecalApplicable(caster, tr.ent, last_end, tr.surface, tr.plane.normal, plane_dir))
        flags |= FXF_OPTION2;
    // FXF_OPTION1 marks the closing stretch of the beam; the stretches drawn at a reflector carry
    // no flags.
    BeamSegment(start, dir, SpellDistance(start, last_end), flags);
}

}  // namespace

// The angles are not const because a reflected laser writes its turned aim back into them; a
// caller that needs its own aim afterwards must pass a copy.
void SpellCastHellstaff(edict_s *caster, const vec3_t start, vec3_t aim_angles, float)
{
    bool powered = SpellPowered(caster);
    if (powered)
        CastLaser(caster, start, aim_angles);
    else
        CastHellbolt(caster, start, aim_angles);
}

void WeaponThink_HellStaff(edict_s *player)
{
    if (!player || !player->client)
        return;
    vec3_t start;
    BowLaunchPoint(player, 30, 10, -14, start);
    // The laser turns the angles it is given; the player's own aim stays.
    vec3_t aim;
    VectorCopy(player->client->aimangles, aim);
    SpellCastHellstaff(player, start, aim, 0);
    ChargeCurrentWeapon(player);
}

// Callbacks a saved game may name.
G_CALLBACKS(spl_hellstaff, G_CALLBACK(HellboltInitThink), G_CALLBACK(HellboltTouch));
