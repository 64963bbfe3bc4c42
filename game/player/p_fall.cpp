// What a hard landing costs: the game's side of the library's falling
// damage, hurting the player and, in multiplayer, whatever it lands on.
// Trusts the library to call it only on the server with the fall's amount.
#include "p_game_local.h"
#include "game/framework/g_combat.h"

#include <algorithm>

namespace {
constexpr int DAMAGE_FALL_FLAGS = 0x10000;
}  // namespace

void G_PlayerFallingDamage(playerinfo_s *pi, float amount)
{
    edict_s *player = pi->self_ent;
    if (!player || !player->in_use)
        return;
    player->pain_time = level.time;
    float        damage = amount > 50 ? amount - 30 : std::max(1.0f, (amount - 30) * 0.8f);
    const vec3_t up = {0, 0, 1};
    T_Damage(player, g_edicts, g_edicts, up, player->entstate.origin, vec3_origin, static_cast<int>(damage), 0,
             DAMAGE_FALL_FLAGS, MOD_FALLING);

    edict_s *under = player->groundentity;
    if (!(deathmatch->value || coop->value) || !under || under == g_edicts || !under->takedamage)
        return;
    vec3_t dir, point;
    VectorSubtract(under->entstate.origin, player->entstate.origin, dir);
    VectorNormalize(dir);
    VectorMA(player->entstate.origin, player->box_min[2] * -1.2f, dir, point);
    bool super = player->client && (player->client->playerinfo.flags & FL_SUPER_CHICKEN);
    T_Damage(under, player, player, dir, point, vec3_origin, super ? 500 : static_cast<int>(2 * damage), 0,
             DAMAGE_FALL_FLAGS, 0);
    if (under->client && under->health > 0 && irand(0, 1) == 0 && pe && pe->KnockDownPlayer)
        pe->KnockDownPlayer(&under->client->playerinfo);
}
