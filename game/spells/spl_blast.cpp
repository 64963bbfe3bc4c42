// The blast: the unpowered cast of the magic-missile item, a fan of five
// instant rays from the hands. No entity exists; the clients draw the rays
// from the aim and the five lengths the effect carries.
#include "spl_local.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_records.h"
#include "game/player/p_game_local.h"
#include "game/world/g_entities.h"
#include "qcommon/fx_ids.h"

#include "game/save/g_callback_list.h"
#include <algorithm>

namespace {

constexpr int   RAYS = 5;
constexpr float RAY_RANGE = 1000, RAY_FAN = 7, RAY_STEP = 3.5f;

}  // namespace

void SpellCastBlast(edict_s *caster, const vec3_t start, const vec3_t aim_angles)
{
    static const vec3_t mins = {-3, -3, -3}, maxs = {3, 3, 3};
    vec3_t              angles;
    VectorCopy(aim_angles, angles);
    angles[YAW] -= RAY_FAN;
    int lengths[RAYS];
    for (int i = 0; i < RAYS; i++) {
        vec3_t forward, end;
        AngleVectors(angles, forward, nullptr, nullptr);
        VectorMA(start, RAY_RANGE, forward, end);
        trace_s tr;
        gi.trace(start, mins, maxs, end, caster, 0x6000003, &tr);
        HitBeastOnLine(start, start, end, caster, tr);
        edict_s *hit = tr.ent;
        if (hit && hit != g_edicts && hit->takedamage && !EntReflecting(hit, true, true)) {
            int d = deathmatch->value != 0 ? irand(7, 11) : irand(10, 15);
            T_Damage(hit, caster, caster, forward, tr.endpos, forward, d, d, 0, MOD_BLAST);
        }
        vec3_t span;
        VectorSubtract(tr.endpos, start, span);
        lengths[i] = static_cast<short>(static_cast<int>(VectorLength(span)));
        angles[YAW] += RAY_STEP;
    }
    gi.CreateEffect(nullptr, FX_BLAST, 0, start, "sssssss", AngleShort(aim_angles[YAW]), AngleShort(aim_angles[PITCH]),
                    lengths[0], lengths[1], lengths[2], lengths[3], lengths[4]);
}

// The hands sit a little ahead and to the left; a launch point inside a wall
// casts nothing and costs nothing.
void WeaponThink_Blast(edict_s *player)
{
    gameclient_s *cl = player->client;
    if (!cl)
        return;
    static const vec3_t mins = {-3, -3, -3}, maxs = {3, 3, 3};
    vec3_t              f, r, start;
    AngleVectors(cl->aimangles, f, r, nullptr);
    VectorMA(player->entstate.origin, 10, f, start);
    VectorMA(start, -4, r, start);
    start[2] += static_cast<float>(player->eye_height);
    trace_s tr;
    gi.trace(player->entstate.origin, mins, maxs, start, player, 0x6000003, &tr);
    if (tr.allsolid || tr.startsolid)
        return;
    if (tr.fraction < 1)
        VectorCopy(tr.endpos, start);
    SpellCastBlast(player, start, cl->aimangles);
    ChargeCurrentWeapon(player);
    SpellSound(player, CHAN_WEAPON, "weapons/BlastFire.wav");
}

// Callbacks a saved game may name.
G_CALLBACKS(spl_blast, G_CALLBACK(SpellCastBlast), G_CALLBACK(WeaponThink_Blast));
