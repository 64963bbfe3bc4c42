// The phoenix bow: one flaming arrow a charge, bursting into radius damage
// where it strikes, larger and stronger when powered. After its first frame
// the arrow is carried to clients only by its travel sound and effect.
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

constexpr float ARROW_SPEED = 640, ARROW_REFLECT_SPEED = 320;
constexpr int   TRAVEL_SOUND_DATA = 0xf9;

// Clears its own think, so it runs once for an arrow and a reflected copy gets its own turn.
void PhoenixMissileThink(edict_s *self)
{
    self->think = nullptr;
    self->server_flags |= SVF_NOCLIENT;
}

void PhoenixMissileTouch(edict_s *arrow, edict_s *other, plane_s *plane, surface_s *surface);

void create_phoenix(edict_s *arrow)
{
    SpellProjectileSetup(arrow, "Spell_PhoenixArrow", 4, G_CB(PhoenixMissileTouch), G_CB(PhoenixMissileThink));
}

void StartTravelSound(edict_s *arrow)
{
    arrow->entstate.loop_sound = static_cast<byte>(gi.soundindex("weapons/PhoenixTravel.wav"));
    arrow->entstate.loop_sound_data = TRAVEL_SOUND_DATA;
}

}  // namespace

// Replaces the arrow with one owned by the reflector, whose enemy is whoever owned the old one.
// health goes across because it marks a powered arrow, not hit points, and the burst reads it.
edict_s *PhoenixMissileReflect(edict_s *arrow, edict_s *reflector, const vec3_t velocity)
{
    edict_s *copy = G_Spawn();
    VectorCopy(arrow->entstate.origin, copy->entstate.origin);
    create_phoenix(copy);
    copy->owner = reflector;
    copy->enemy = arrow->owner;
    copy->health = arrow->health;
    copy->reflections_left = arrow->reflections_left - 1;
    copy->ring_repel_time = arrow->ring_repel_time;
    VectorCopy(velocity, copy->velocity);
    VectorCopy(arrow->entstate.angles, copy->entstate.angles);
    G_LinkMissile(copy);
    int flags = FXF_AT_OWNER | FXF_OPTION3 | (copy->health ? FXF_OPTION1 : 0);
    gi.CreateEffect(copy, FX_PHOENIX_MISSILE, flags, nullptr, "t", copy->velocity);
    G_SetToFree(arrow);
    StartTravelSound(copy);
    // The old arrow's loop is cut by hand, so its travel sound does not run on beside the copy's.
    arrow->entstate.loop_sound = 0;
    gi.CreateEffect(copy, FX_LIGHTNING_HIT, FXF_AT_OWNER, nullptr, "t", copy->velocity);
    return copy;
}

namespace {

void PhoenixMissileTouch(edict_s *arrow, edict_s *other, plane_s *plane, surface_s *surface)
{
    // Tested first, so an arrow that meets the sky leaves through SkyFly with no burst, no damage
    // and no alert.
    if (surface && (surface->flags & SURF_SKY)) {
        SkyFly(arrow);
        return;
    }
    if (arrow->reflections_left && other && EntReflecting(other, true, true)) {
        vec3_t v;
        Create_rand_relect_vect(arrow->velocity, v);
        VectorScale(v, ARROW_REFLECT_SPEED, v);
        PhoenixMissileReflect(arrow, other, v);
        return;
    }
    gi.sound(arrow, CHAN_WEAPON, gi.soundindex("misc/null.wav"), 1, ATTN_NORM, 0);
    // The struck body is noted before the radius damage goes out, and just when it can be hurt; a
    // plain wall leaves the enemy null.
    arrow->enemy = other && other->takedamage ? other : nullptr;
    const bool powered = arrow->health != 0;
    // The powered burst works with 144 and 300 where the plain one has 128 and 175. It alone
    // carries DMGF_REDUCED_SELF_DAMAGE.
    if (powered)
        T_DamageRadius(arrow, arrow->owner, nullptr, 144, 300, 18,
                       DMGF_HEAVY_KNOCKBACK | DMGF_FIRE | DMGF_REDUCED_SELF_DAMAGE | DMGF_DIRECT_HIT | DMGF_SHORT_BURN,
                       MOD_PHOENIX_POWER);
    else
        T_DamageRadius(arrow, arrow->owner, nullptr, 128, 175, 10,
                       DMGF_HEAVY_KNOCKBACK | DMGF_FIRE | DMGF_DIRECT_HIT | DMGF_SHORT_BURN, MOD_PHOENIX);
    AlertMonsters(arrow, arrow->owner, 3.0f, false);

    // Taken while the arrow still has its speed. The velocity is cleared below, and the explosion
    // needs the direction, which also stands in for the normal when there is no plane.
    VectorNormalize2(arrow->velocity, arrow->move_dir);
    int    flags = FXF_TO_ALL | (powered ? FXF_OPTION1 : 0);
    vec3_t plane_dir;
    if (plane && IsDecalApplicable(arrow, other, arrow->entstate.origin, surface, plane->normal, plane_dir))
        flags |= FXF_OPTION3;
    const float *normal = plane ? plane->normal : arrow->move_dir;
    gi.CreateEffect(nullptr, FX_PHOENIX_EXPLODE, flags, arrow->entstate.origin, "td", normal, arrow->move_dir);

    VectorClear(arrow->velocity);
    gi.RemoveEffects(arrow, FX_PHOENIX_MISSILE);
    G_SetToFree(arrow);
}

}  // namespace

// The arrow must be complete, health included, before the launch test: a blocked launch calls the
// touch function at once, and that reads health to choose the burst.
void SpellCastPhoenix(edict_s *caster, const vec3_t start, const vec3_t aim_angles, const vec3_t, float)
{
    edict_s *arrow = G_Spawn();
    VectorCopy(start, arrow->entstate.origin);
    SpellLaunchVelocity(caster, start, ARROW_SPEED, aim_angles, arrow->velocity);
    VectorCopy(aim_angles, arrow->entstate.angles);
    create_phoenix(arrow);
    arrow->reflections_left = 8;
    arrow->owner = caster;
    G_LinkMissile(arrow);
    StartTravelSound(arrow);

    bool powered = SpellPowered(caster);
    gi.sound(caster, CHAN_WEAPON, gi.soundindex(powered ? "weapons/PhoenixPowerFire.wav" : "weapons/PhoenixFire.wav"),
             1, ATTN_NORM, 0);
    arrow->health = powered ? 1 : 0;
    caster->entstate.loop_sound = 0;

    trace_s tr;
    if (SpellLaunchBlocked(caster, arrow, &tr)) {
        PhoenixMissileTouch(arrow, tr.ent, &tr.plane, tr.surface);
        // The touch may have given up the arrow or replaced it with a reflected copy, so it must
        // not be used past this point. A blocked launch therefore gets no flight effect.
        return;
    }
    gi.CreateEffect(arrow, FX_PHOENIX_MISSILE, FXF_AT_OWNER | (powered ? FXF_OPTION1 : 0), nullptr, "t",
                    arrow->velocity);
}

void WeaponThink_PhoenixBow(edict_s *player)
{
    if (!player || !player->client)
        return;
    vec3_t start, forward;
    BowLaunchPoint(player, 25, 6, 4, start);
    AngleVectors(player->client->aimangles, forward, nullptr, nullptr);
    SpellCastPhoenix(player, start, player->client->aimangles, forward, 0);
    // The charge is taken after the cast, whether the arrow flew off or burst at the launch point.
    ChargeCurrentWeapon(player);
}

// Callbacks a saved game may name.
G_CALLBACKS(spl_phoenix, G_CALLBACK(PhoenixMissileThink), G_CALLBACK(PhoenixMissileTouch));
