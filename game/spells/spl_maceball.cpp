// The maceball, the powered cast of the mace item: a heavy ball under half
// gravity that rebounds off everything, grows in its first flight, steers
// toward a target after each floor bounce and is spent on the first player
// or creature it strikes. It bursts at the latest ten seconds after the cast.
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

namespace {

// Splits the ball's life between two callbacks. MaceballBounce runs on contact: it deals the
// damage, marks a spent ball in dead_state and leaves a floor flag, the floor's normal and an
// enemy on the entity. MaceballThink, due every 0.1 s, reads those marks, sets the new velocity
// and bursts a spent or expired ball. The cast sets the ball up and checks the launch point, and
// the weapon think chooses between this ball and the ripper and charges the mana.
constexpr float MACE_SCALE_START = 0.03f, MACE_SCALE_FULL = 0.17f, MACE_LIFE = 5;

// The ball's die time is kept in `spell_time`, its spent state in
// `dead_state`.
void Explode(edict_s *ball)
{
    SpellSound(ball, CHAN_WEAPON, "weapons/MaceBallDeath.wav", 2);
    // The effect gets a position and no entity, so it does not hang on the ball that is released
    // next.
    gi.CreateEffect(nullptr, FX_MACEBALL_EXPLODE, 0, ball->entstate.origin, "d", ball->velocity);
    G_SetToFree(ball);
}

void MaceballThink(edict_s *ball)
{
    // Adds 0.03 a think from 0.03, so the ball is at 0.15 after four thinks and the fifth is
    // clipped to 0.17, about half a second after the cast.
    if (ball->entstate.scale < MACE_SCALE_FULL)
        ball->entstate.scale = std::min(MACE_SCALE_FULL, ball->entstate.scale + 0.03f);
    // Set by MaceballBounce on a floor hit and cleared here, so one bounce steers the ball once.
    if (ball->entity_flags & FL_FLOOR_BOUNCE) {
        ball->entity_flags &= ~FL_FLOOR_BOUNCE;
        if (ball->enemy) {
            vec3_t to;
            VectorSubtract(ball->enemy->entstate.origin, ball->entstate.origin, to);
            VectorNormalize(to);
            // Replaces the old velocity: 200 along the floor normal kept in move_dir, then 250
            // toward the enemy. On a flat floor with the enemy level along x this gives (250, 0,
            // 200).
            VectorScale(ball->move_dir, 200, ball->velocity);
            VectorMA(ball->velocity, 250, to, ball->velocity);
        }
        // Gives a rising ball the same upward speed after each floor bounce, with or without an
        // enemy.
        if (ball->velocity[2] > 0)
            ball->velocity[2] = 200;
    }
    VectorCopy(ball->entstate.origin, ball->misc_vector);
    ball->think_time = level.time + 0.1f;
    // spell_time already lies five seconds after the cast, so a ball thrown at 20 has spell_time
    // 25 and bursts here at 30 if nothing spent it before.
    if (ball->dead_state == 1 || level.time >= ball->spell_time + MACE_LIFE)
        Explode(ball);
}

// Whether a player struck by the ball holds the teleport and the mana for it.
bool TeleportsAway(edict_s *e)
{
    if (!e->client)
        return false;
    playerinfo_s &pi = e->client->playerinfo;
    const item_s *def = pi.persistent.defence;
    item_s       *tele = pe ? pe->FindItem("tele") : nullptr;
    // The mana is that of the defence item now selected, though the spell cast is the teleport, so
    // both items are needed.
    if (!def || !def->ammo || !tele)
        return false;
    int ammo = pe->GetItemIndex(pe->FindItem(def->ammo)), t = pe->GetItemIndex(tele);
    // Rejects a zero quantity before the division below.
    if (ammo <= 0 || ammo >= MAX_PLAYER_INVENTORY || t <= 0 || t >= MAX_PLAYER_INVENTORY || !tele->quantity)
        return false;
    // Integer division: 14 mana at a cost of 15 gives 0 and fails, while 15 gives 1 and passes.
    if (!pi.persistent.inventory[t] || pi.persistent.inventory[ammo] / tele->quantity < 1)
        return false;
    SpellCastTeleport(e);
    if (!InfiniteMana())
        pi.persistent.inventory[ammo] = std::max(0, pi.persistent.inventory[ammo] - tele->quantity);
    return true;
}

void MaceballBounce(edict_s *ball, trace_s *trace)
{
    edict_s *e = trace->ent;
    // The world is left out, so a wall or floor goes straight on to the bounce part.
    if (e && e != g_edicts && e->takedamage && e->health > 0) {
        vec3_t dir;
        VectorNormalize2(ball->velocity, dir);
        if (EntReflecting(e, true, true)) {
            // The ball turns on its thrower, and the reflector becomes the owner credited with
            // later damage. It is not spent and still rebounds below.
            ball->enemy = ball->owner;
            ball->owner = e;
        } else if (e->server_flags & SVF_BOSS) {
            // A boss takes 100 in place of the ball's own 1000.
            T_Damage(e, ball, ball->owner, dir, trace->endpos, dir, 100, 100, 0, MOD_MACEBALL);
            ball->dead_state = 1;
        } else if (!TeleportsAway(e)) {
            T_Damage(e, ball, ball->owner, dir, trace->endpos, dir, ball->dmg, ball->dmg, 0, MOD_MACEBALL);
            // Other damageable things are hurt, but the ball rolls on. The ball is only marked
            // here; MaceballThink frees it, so the rest of this callback can still use it.
            if (e->client || (e->server_flags & SVF_MONSTER))
                ball->dead_state = 1;
        }
    }
    // Five seconds after the cast the next contact of any kind ends the ball, without a bounce
    // sound or effect.
    if (level.time >= ball->spell_time) {
        ball->dead_state = 1;
        return;
    }
    SpellSound(ball, CHAN_WEAPON, "weapons/MaceBallBounce.wav");
    vec3_t at;
    GetCollisionPoint(ball->velocity, ball->entstate.origin, ball->box_max[0], at);
    gi.CreateEffect(nullptr, FX_MACEBALL_BOUNCE, 0, at, "d", trace->plane.normal);
    // A normal with z below 0.5 is steeper than 60 degrees and counts as a wall: no steering and
    // no new target.
    if (trace->plane.normal[2] < 0.5f)
        return;
    ball->entity_flags |= FL_FLOOR_BOUNCE;
    // A living enemy is kept; the search is made only when there is none or the old one is dead or
    // gone.
    if (!ball->enemy || ball->enemy->health <= 0 || !ball->enemy->in_use) {
        ball->enemy = FindSpellTargetInRadius(ball, 500, ball->entstate.origin, ball->box_min, ball->box_max);
        if (!ball->enemy) {
            ball->health = 1;
            return;
        }
    }
    VectorCopy(trace->plane.normal, ball->move_dir);
}

}  // namespace

// The point of the ball's box that faces its travel: the axis nearest the
// direction, the earlier axis winning a tie.
void GetCollisionPoint(const vec3_t direction, const vec3_t base, float size, vec3_t result)
{
    static const vec3_t axes[6] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    int                 best = 0;
    float               best_dot = -1;
    // The direction need not be normalised. For (100, 0, -150) the down axis wins with 150, and
    // the result lies `size` below the base; a zero direction yields the up axis.
    for (int i = 0; i < 6; i++) {
        float d = DotProduct(direction, axes[i]);
        if (d > best_dot) {
            best_dot = d;
            best = i;
        }
    }
    VectorMA(base, size, axes[best], result);
}

void SpellCastMaceball(edict_s *caster, const vec3_t start, const vec3_t aim_angles)
{
    edict_s *ball = G_Spawn();
    VectorCopy(start, ball->entstate.origin);
    VectorSet(ball->box_min, -16, -16, -16);
    VectorSet(ball->box_max, 16, 16, 16);
    GetAimVelocity(caster->enemy, start, 250, aim_angles, ball->velocity);
    // Set before the caster's velocity is added, so a caster rising at 200 throws the ball at +50
    // and not at -150.
    ball->velocity[2] = -150;
    VectorAdd(ball->velocity, caster->velocity, ball->velocity);

    ball->classname = const_cast<char *>("Spell_Maceball");
    ball->entstate.modelindex = static_cast<byte>(gi.modelindex("models/spells/maceball/tris.fm"));
    ball->entstate.scale = MACE_SCALE_START;
    ball->movetype = PHYSICSTYPE_STEP;
    ball->elasticity = 2.0f;
    ball->friction = 0;
    ball->gravity_scale = 0.5f;
    ball->mass = 2500;
    ball->solid = SOLID_BBOX;
    ball->clip_mask = MASK_MONSTERSOLID;
    ball->server_flags = SVF_NO_IMPACT_DAMAGE;
    ball->entstate.effect_flags |= EF_TUMBLE;
    ball->owner = caster;
    ball->enemy = caster->enemy;
    ball->dmg = 1000;
    ball->health = 2;
    ball->spell_time = level.time + MACE_LIFE;
    VectorCopy(start, ball->misc_vector);
    ball->think = G_CB(MaceballThink);
    ball->think_time = level.time + 0.1f;
    ball->bounced = G_CB(MaceballBounce);
    gi.linkentity(ball);

    trace_s tr;
    // Sweeps the ball's box from the caster to the launch point, ignoring the caster, so the ball
    // cannot begin beyond a wall.
    gi.trace(caster->entstate.origin, ball->box_min, ball->box_max, start, caster, MASK_PLAYER_SOLID, &tr);
    if (tr.startsolid) {
        VectorClear(ball->velocity);
        Explode(ball);
        return;
    }
    if (tr.fraction < 0.99f) {
        // The ball starts where the sweep stopped, and has to be linked again because its origin
        // changed.
        VectorCopy(tr.endpos, ball->entstate.origin);
        VectorCopy(tr.endpos, ball->misc_vector);
        gi.linkentity(ball);
    }
    SpellSound(caster, CHAN_WEAPON, "weapons/MaceBallCast.wav");
}

// The mace item: the maceball while powered, at twice the cost; else the
// ripper.
void WeaponThink_Maceballs(edict_s *player)
{
    gameclient_s *cl = player->client;
    if (!cl)
        return;
    // Read once, so the launch offset, the spell and the cost follow the same choice.
    const bool          powered = SpellPowered(player);
    static const vec3_t mace_offset = {13, 15, -15}, ripper_offset = {-4, 15, 15};
    vec3_t              start;
    WeaponFiringPoint(player, powered ? mace_offset : ripper_offset, start);
    start[2] += static_cast<float>(player->eye_height) - 14;
    int cost = WeaponCost(&cl->playerinfo);
    if (powered) {
        SpellCastMaceball(player, start, cl->aimangles);
        cost *= 2;
    } else {
        SpellCastRipper(player, start, cl->aimangles);
    }
    ChargeWeaponCost(&cl->playerinfo, cost);
}

// Callbacks a saved game may name.
G_CALLBACKS(spl_maceball, G_CALLBACK(MaceballThink), G_CALLBACK(MaceballBounce), G_CALLBACK(SpellCastMaceball),
            G_CALLBACK(WeaponThink_Maceballs));
