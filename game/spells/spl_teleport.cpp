// The teleport spell and the fade every teleport and morph runs: the player fades out
// where he stands (immune and held), is moved at the mid-point to a spawn
// point, and fades in there. The far clip the move widens for the view is
// put back when the fade ends.
#include "spl_local.h"
#include "game/framework/g_class.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_records.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_utils.h"
#include "game/player/p_game_local.h"

#include "game/save/g_callback_list.h"
#include <algorithm>

namespace {

constexpr int kTeleporting = 0x10000, kMorphing = 0x20000, kTeleportMoved = 0x10000000;

void SetColour(edict_s *player, int alpha)
{
    player->entstate.color[0] = player->entstate.color[1] = player->entstate.color[2] = 255;
    player->entstate.color[3] = static_cast<byte>(std::clamp(alpha, 0, 255));
}

void Perform_Teleport(edict_s *player)
{
    gameclient_s *cl = player->client;
    playerinfo_s &pi = cl->playerinfo;
    pi.player_flags |= kTeleportMoved;
    VectorCopy(cl->tele_dest, pi.origin);
    VectorCopy(cl->tele_dest, player->entstate.origin);
    for (int i = 0; i < 3; i++)
        cl->ps.pmove.angle_offsets[i] = static_cast<short>(
            static_cast<int>((cl->teleport_angles[i] - cl->resp.cmd_angles[i]) * 182.04444f));
    VectorSet(player->entstate.angles, 0, cl->teleport_angles[YAW], 0);
    VectorCopy(player->entstate.angles, pi.angles);
    VectorCopy(cl->teleport_angles, cl->ps.view_angles);
    VectorCopy(cl->teleport_angles, cl->oldviewangles);

    // The view is opened up to the far clip for the arrival; the setting
    // the player had comes back when the fade ends.
    cvar_s *far_clip = gi.cvar("r_farclipdist", "4096.0", 0);
    cl->teleport_far_clip = far_clip ? far_clip->value : 4096.0f;
    gi.cvar_set("r_farclipdist", "4096.0");

    gi.unlinkentity(player);
    KillBox(player);
    gi.linkentity(player);
    gi.CreateEffect(player, FX_PLAYER_TELEPORT_IN, FXF_AT_OWNER | FXF_TO_ALL | (cl->teleport_fx_option << 5), nullptr,
                    "");
    cl->tele_count = 4;
    VectorSet(cl->tele_dest, -1, -1, -1);
    AlertMonsters(player, player, 2.0f, true);
}

void CleanUpTeleport(edict_s *player)
{
    gameclient_s *cl = player->client;
    playerinfo_s &pi = cl->playerinfo;
    VectorClear(cl->tele_dest);
    cl->tele_count = 0;
    player->entity_flags &= ~FL_TELEPORTING;
    pi.flags &= ~static_cast<int>(FL_TELEPORTING);
    pi.player_flags &= ~kTeleporting;
    pi.pm_flags &= ~PMF_HOLD;
    cl->ps.pmove.move_flags &= static_cast<byte>(~PMF_HOLD);
    SetColour(player, 255);
    cl->protect_until = level.time - 1;
    if (cl->teleport_far_clip > 0)
        gi.cvar_set("r_farclipdist", va("%f", cl->teleport_far_clip));
    cl->teleport_far_clip = 0;
}

// A map without a spawn point has nowhere to send the player; the cast then
// fizzles instead of ending the level.
bool HasSpawnPoint()
{
    for (const char *kind : {"info_player_start", "info_player_deathmatch", "info_player_coop"})
        if (G_Find(nullptr, FOFS(classname), kind))
            return true;
    return false;
}

}  // namespace

bool CanTeleport(const edict_s *player)
{
    if (!player || !player->client || !player->in_use)
        return false;
    const playerinfo_s &pi = player->client->playerinfo;
    return !(pi.player_flags & (kTeleporting | kMorphing)) && !(player->dead_state & 0x3);
}

void StartTeleport(edict_s *player, const vec3_t origin, const vec3_t angles, int fx_option)
{
    gameclient_s *cl = player->client;
    playerinfo_s &pi = cl->playerinfo;
    VectorCopy(origin, cl->tele_dest);
    VectorCopy(angles, cl->teleport_angles);
    pi.player_flags |= kTeleporting;
    pi.pm_flags |= PMF_HOLD;
    cl->ps.pmove.move_flags |= PMF_HOLD;
    cl->tele_count = 5;
    cl->protect_until = level.time + 10;
    cl->teleport_fx_option = fx_option;
    VectorClear(player->velocity);
    VectorClear(pi.velocity);
    cl->ps.pmove.move_time = 50;
    player->entity_flags |= FL_TELEPORTING;
    pi.flags |= static_cast<int>(FL_TELEPORTING);
    SetColour(player, 255);
    gi.CreateEffect(player, FX_PLAYER_TELEPORT_OUT, FXF_AT_OWNER | (fx_option << 5), nullptr, "");
    SpellSound(player, CHAN_VOICE, "weapons/teleport.wav");
}

void SpellCastTeleport(edict_s *caster)
{
    if (!CanTeleport(caster) || !HasSpawnPoint())
        return;
    vec3_t origin, angles;
    SelectSpawnPoint(caster, origin, angles);
    StartTeleport(caster, origin, angles, 1);
}

int G_HandleTeleport(playerinfo_s *pi)
{
    edict_s *player = pi->self_ent;
    if (!(pi->player_flags & (kTeleporting | kMorphing)) || !player || !player->client)
        return 0;
    gameclient_s *cl = player->client;
    const bool    morph = (pi->player_flags & kMorphing) != 0;
    if (cl->tele_dest[0] != -1) {
        if (cl->tele_count > 0) {
            cl->tele_count--;
            SetColour(player, player->entstate.color[3] - 51);
            return 1;
        }
        if (!morph)
            Perform_Teleport(player);
        else if (player->entity_flags & (FL_CHICKEN | FL_SUPER_CHICKEN))
            reset_morph_to_elf(player);
        else
            Perform_Morph(player);
        return 1;
    }
    if (cl->tele_count > 0) {
        cl->tele_count--;
        SetColour(player, player->entstate.color[3] + 63);
    } else if (morph) {
        CleanUpMorph(player);
    } else {
        CleanUpTeleport(player);
    }
    return deathmatch->value != 0 ? 0 : 1;
}

// Callbacks a saved game may name.
G_CALLBACKS(spl_teleport, G_CALLBACK(StartTeleport), G_CALLBACK(Perform_Teleport), G_CALLBACK(CleanUpTeleport),
            G_CALLBACK(SpellCastTeleport), G_CALLBACK(G_HandleTeleport));
