// The player's fades: a teleport or a morph fades the player out over five
// frames, changes him while unseen, and fades him in over four. The game
// hook runs one step a frame; the teleport's start, mid-point and end live
// here, the morph's in the morph spell.
#include "p_local.h"
#include "spl_local.h"

#include "g_save.h"
#include <algorithm>

namespace {

// Runs a fade as a small state machine stepped by PlayerFadeStep, with tele_count as the frame
// counter and the x of tele_dest as the phase. While x is not -1 the player fades out; the
// mid-point change follows, and -1 there starts the fade in. StartPlayerTeleport sets up a
// teleport, Perform_Teleport moves him and CleanUpTeleport releases him, in that order. Morphs
// share the counter and the phase mark but branch to their own functions. SetFlags and SetLooks
// keep the entity and the playerinfo record in step.
constexpr unsigned FL_FROZEN = 0x2000;
constexpr int      PMF_TELEPORTING = 0x40;
constexpr int      PLAYER_FLAG_TELEPORTED = 0x10000000;
// This is 65536 / 360, turning degrees into the 16-bit angles of the movement code.
constexpr float    UNITS_PER_DEGREE = 182.04444f;

bool InFade(const edict_s *player)
{
    return (player->client->playerinfo.player_flags & (PLAYER_FLAG_TELEPORT | PLAYER_FLAG_MORPHING)) != 0;
}

}  // namespace

// Clears before it sets, so a bit named in both masks ends up set. The entity and the record get
// the same change but keep their other bits.
void SetFlags(edict_s *player, unsigned set, unsigned clear)
{
    playerinfo_s &pi = player->client->playerinfo;
    player->entity_flags = (player->entity_flags & ~clear) | set;
    pi.flags = static_cast<int>((static_cast<unsigned>(pi.flags) & ~clear) | set);
}

// Works like SetFlags on the effect and render words; the casts let the record's signed fields go
// through the same loop.
void SetLooks(edict_s *player, unsigned effects_set, unsigned effects_clear, unsigned render_set, unsigned render_clear)
{
    playerinfo_s &pi = player->client->playerinfo;
    for (unsigned *word : {&player->entstate.effect_flags, reinterpret_cast<unsigned *>(&pi.effects)})
        *word = (*word & ~effects_clear) | effects_set;
    for (unsigned *word : {&player->entstate.render_flags, reinterpret_cast<unsigned *>(&pi.render_flags)})
        *word = (*word & ~render_clear) | render_set;
}

// Refuses a missing or dead player and one already in a fade, since a second start would overwrite
// the counter and destination in use. On true, the move is still to come.
bool StartPlayerTeleport(edict_s *player, const vec3_t origin, const vec3_t angles, int fx_option)
{
    if (!player || !player->client || InFade(player) || (player->dead_state & 0x3))
        return false;
    gameclient_s *cl = player->client;
    VectorCopy(origin, cl->tele_dest);
    VectorCopy(angles, cl->tele_fade);
    cl->playerinfo.player_flags |= PLAYER_FLAG_TELEPORT;
    cl->ps.pmove.move_flags |= PMF_TELEPORTING;
    // Five steps of 51 take the alpha from 255 to exactly 0, which is why the colour is set to
    // full below.
    cl->tele_count = 5;
    cl->protect_until = level.time + 10;
    cl->tele_fx_option = fx_option;
    VectorClear(player->velocity);
    cl->ps.pmove.move_time = 50;
    player->entity_flags |= FL_FROZEN;
    for (int i = 0; i < 4; i++)
        player->entstate.color[i] = 255;
    gi.CreateEffect(player, FX_PLAYER_TELEPORT_OUT, FXF_AT_OWNER | (fx_option << 5), nullptr, "");
    gi.sound(player, 2, gi.soundindex("weapons/teleport.wav"), 1, ATTN_NORM, 0);
    return true;
}

// Moves the hidden player and turns the counter to the fade in. The arrival angles are read from
// tele_fade, where the start put them.
void Perform_Teleport(edict_s *player)
{
    gameclient_s *cl = player->client;
    playerinfo_s &pi = cl->playerinfo;
    pi.player_flags |= PLAYER_FLAG_TELEPORTED;
    VectorCopy(cl->tele_dest, pi.origin);
    VectorCopy(cl->tele_dest, player->entstate.origin);
    // The offset is what must be added to the angles the client sends to face the arrival
    // direction. Turning from 0 to 90 gives about 16384; 270 gives about 49152, which wraps to the
    // same direction as a short. Going through int keeps that value in range for the first cast.
    for (int i = 0; i < 3; i++)
        cl->ps.pmove.angle_offsets[i] = static_cast<short>(
            static_cast<int>((cl->tele_fade[i] - cl->resp.cmd_angles[i]) * UNITS_PER_DEGREE));
    VectorSet(player->entstate.angles, 0, cl->tele_fade[YAW], 0);
    VectorCopy(player->entstate.angles, pi.angles);
    VectorCopy(cl->tele_fade, cl->ps.view_angles);
    VectorCopy(cl->tele_fade, cl->oldviewangles);
    gi.cvar_set("r_farclipdist", "4096.0");
    gi.unlinkentity(player);
    KillBox(player);
    gi.linkentity(player);
    gi.CreateEffect(player, FX_PLAYER_TELEPORT_IN, FXF_AT_OWNER | FXF_TO_ALL | (cl->tele_fx_option << 5), nullptr, "");
    cl->tele_count = 4;
    // Marks the move as done, so it has to follow the last use of the destination.
    VectorSet(cl->tele_dest, -1, -1, -1);
    AlertMonsters(player, player, 2.0f, true);
}

// Zeroing the destination also removes the -1 mark, so a finished fade does not leave the phase
// set to fade in.
void CleanUpTeleport(edict_s *player)
{
    gameclient_s *cl = player->client;
    VectorClear(cl->tele_dest);
    cl->tele_count = 0;
    SetFlags(player, 0, FL_FROZEN);
    cl->playerinfo.player_flags &= ~PLAYER_FLAG_TELEPORT;
    cl->ps.pmove.move_flags &= ~PMF_TELEPORTING;
    cl->playerinfo.pm_flags &= ~PMF_TELEPORTING;
    player->entstate.color[3] = 255;
    cl->protect_until = level.time - 1;
}

bool PlayerFadeStep(edict_s *player)
{
    if (!player || !player->client || !InFade(player))
        return false;
    gameclient_s *cl = player->client;
    const bool    morph = (cl->playerinfo.player_flags & PLAYER_FLAG_MORPHING) != 0;
    byte         &alpha = player->entstate.color[3];
    // For a teleport, alpha runs 204, 153, 102, 51, 0; the sixth call moves the player; the next
    // four give 63 to 252; the one after that cleans up and restores 255.
    if (cl->tele_dest[0] != -1) {
        if (cl->tele_count-- > 0) {
            alpha = static_cast<byte>(std::max(0, alpha - 51));
            return true;
        }
        if (!morph)
            Perform_Teleport(player);
        else if (player->entity_flags & (FL_CHICKEN | FL_SUPER_CHICKEN))
            reset_morph_to_elf(player);
        else
            Perform_Morph(player);
        return true;
    }
    // A deathmatch player may move while he fades in.
    if (cl->tele_count-- > 0) {
        alpha = static_cast<byte>(std::min(255, alpha + 63));
    } else if (morph) {
        CleanUpMorph(player);
    } else {
        CleanUpTeleport(player);
    }
    return deathmatch->value == 0;
}
