// Moving a player with a fade: five frames out where he stands, the move at
// the mid-point, four frames in at the destination. The map's teleporters
// start it through their touch; the library's frame hook drives the fade.
#include "p_local.h"

#include "g_save.h"
#include <cstring>

namespace {

// Carries a player from a map teleporter's touch through a fade to the far side. CanTeleport must
// pass before StartTeleport, which makes no checks of its own; G_HandleTeleport then advances the
// fade, calling Perform_Teleport at the mid-point and CleanUpTeleport at the end. The client holds
// the state between calls: fade_count counts frames, and teleport_origin is both the destination
// and the phase mark.
constexpr int      PLAYER_FLAG_TELEPORT = PLAYER_FLAG_BLOCKED;  // the teleport fade runs
constexpr int      PLAYER_FLAG_MORPH = 0x20000;
constexpr int      PMF_HOLD = 0x40;  // the movement keeps the entity's place
constexpr byte     HOLD_TIME = 50;
constexpr unsigned FL_TELEPORTING = 0x2000;
constexpr int      FXF_AT_OWNER = 0x1, FXF_TO_ALL = 0x2;
constexpr int      TELEPORTER_DM_SPAWN = 0x2;
constexpr int      OUT_FRAMES = 5, IN_FRAMES = 4;

// An x of -1 is reserved to mean that the move has happened; Perform_Teleport writes it.
bool FadeOut(const gameclient_s *cl) { return cl->teleport_origin[0] != -1; }

// The destination of a map teleporter, or false when the draw names one
// that does not exist.
bool TeleporterDestination(edict_s *teleporter, edict_s *player, vec3_t origin, vec3_t angles)
{
    // In deathmatch, a teleporter with this flag ignores its target and sends the player to a
    // spawn point.
    if (deathmatch->value && (teleporter->spawnflags & TELEPORTER_DM_SPAWN)) {
        SelectSpawnPoint(player, origin, angles);
        return true;
    }
    if (!teleporter->target)
        return false;
    // The style is how many destinations share the target name. With style 3 and a draw of 2, the
    // search below stops at the second match; a style of zero or less takes the first.
    int      c = teleporter->style > 0 ? irand(1, teleporter->style) : 1;
    edict_s *dest = nullptr;
    while (c-- > 0)
        if (!(dest = G_Find(dest, FOFS(targetname), teleporter->target)))
            return false;
    // The arrival point is the destination's misc_vector, not its own origin, while the facing
    // comes from its angles.
    VectorCopy(dest->misc_vector, origin);
    VectorCopy(dest->entstate.angles, angles);
    return true;
}

}  // namespace

// Turns away what is not a live player in use, and a player already teleporting or morphing, so
// that a touch repeated while he stands in the teleporter does not restart the fade.
bool CanTeleport(const edict_s *player)
{
    if (!player || !player->client || !player->in_use || (player->dead_state & 0x3))
        return false;
    return !(player->client->playerinfo.player_flags & (PLAYER_FLAG_TELEPORT | PLAYER_FLAG_MORPH));
}

// Stores the destination and holds the player still; he is not moved yet. Its caller must have
// asked CanTeleport first.
void StartTeleport(edict_s *player, const vec3_t origin, const vec3_t angles, int fx_option)
{
    gameclient_s *cl = player->client;
    VectorCopy(origin, cl->teleport_origin);
    VectorCopy(angles, cl->teleport_angles);
    cl->playerinfo.player_flags |= PLAYER_FLAG_TELEPORT;
    cl->ps.pmove.move_flags |= PMF_HOLD;
    cl->ps.pmove.move_time = HOLD_TIME;
    cl->fade_count = OUT_FRAMES;
    cl->protect_until = level.time + 10;
    cl->teleport_fx_option = fx_option;
    // Both copies of the velocity are cleared, so neither can bring his old speed back.
    VectorClear(player->velocity);
    VectorClear(cl->playerinfo.velocity);
    player->entity_flags |= FL_TELEPORTING;
    // The fade subtracts from the alpha, so it has to begin at 255.
    memset(player->entstate.color, 255, sizeof(player->entstate.color));
    gi.CreateEffect(player, FX_PLAYER_TELEPORT_OUT, FXF_AT_OWNER | (fx_option << 5), player->entstate.origin, "");
    gi.sound(player, 2, gi.soundindex("weapons/teleport.wav"), 1, ATTN_NORM, 0);
}

// Both checks come before any state changes, so a failed touch leaves the player as he was.
void teleporter_touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    if (!CanTeleport(other))
        return;
    vec3_t origin, angles;
    if (!TeleporterDestination(self, other, origin, angles))
        return;
    StartTeleport(other, origin, angles, 0);
}

// Places the player in the entity and the playerinfo record alike, since both hold an origin and
// angles. The full arrival angles go to the view, while the model takes the yaw alone and stays
// upright.
void Perform_Teleport(edict_s *player)
{
    gameclient_s *cl = player->client;
    playerinfo_s &pi = cl->playerinfo;
    pi.player_flags |= PLAYER_FLAG_RELEASEROPE;  // he leaves any rope behind
    VectorCopy(cl->teleport_origin, pi.origin);
    VectorCopy(cl->teleport_origin, player->entstate.origin);

    // The factor is 65536 / 360. The client's own command angles are subtracted, so that adding
    // them back gives the arrival view: with 30 sent and 90 wanted, the offset stands for 60
    // degrees.
    for (int i = 0; i < 3; i++)
        cl->ps.pmove.angle_offsets[i] = static_cast<short>(
            static_cast<int>((cl->teleport_angles[i] - cl->resp.cmd_angles[i]) * 182.04444f));
    VectorSet(player->entstate.angles, 0, cl->teleport_angles[YAW], 0);
    VectorCopy(player->entstate.angles, pi.angles);
    VectorCopy(cl->teleport_angles, cl->v_angle);
    VectorCopy(cl->teleport_angles, cl->ps.view_angles);
    VectorCopy(cl->teleport_angles, cl->oldviewangles);
    gi.cvar_set("r_farclipdist", "4096.0");

    // Whatever stands where he arrives dies now, not when he left.
    gi.unlinkentity(player);
    KillBox(player);
    gi.linkentity(player);

    gi.CreateEffect(player, FX_PLAYER_TELEPORT_IN, FXF_AT_OWNER | FXF_TO_ALL | (cl->teleport_fx_option << 5),
                    player->entstate.origin, "");
    cl->fade_count = IN_FRAMES;
    // Starts the fade in on the next frame; done any earlier, it would spoil the destination used
    // above.
    VectorSet(cl->teleport_origin, -1, -1, -1);
    AlertMonsters(player, player, 2.0f, true);
}

// Undoes the holds set by StartTeleport, on both movement words, and ends the protection by
// putting its end in the past.
void CleanUpTeleport(edict_s *player)
{
    gameclient_s *cl = player->client;
    VectorClear(cl->teleport_origin);
    cl->fade_count = 0;
    player->entity_flags &= ~FL_TELEPORTING;
    cl->playerinfo.player_flags &= ~PLAYER_FLAG_TELEPORT;
    cl->playerinfo.pm_flags &= ~PMF_HOLD;
    cl->ps.pmove.move_flags &= ~PMF_HOLD;
    player->entstate.color[3] = 255;
    cl->protect_until = level.time - 1;
}

// Takes one step of the fade per call and returns 0 when no teleport is running. The result stays
// 1 through the fade out and the move.
int G_HandleTeleport(playerinfo_s *pi)
{
    edict_s *player = pi->self_ent;
    if (!player || !player->client || !(pi->player_flags & PLAYER_FLAG_TELEPORT))
        return 0;
    gameclient_s *cl = player->client;
    byte         &alpha = player->entstate.color[3];
    if (FadeOut(cl)) {
        if (cl->fade_count-- > 0) {
            // The byte is not clamped, so the frame counts and steps must agree: 5 x 51 is exactly
            // 255.
            alpha = static_cast<byte>(alpha - 51);
            return 1;
        }
        Perform_Teleport(player);
        return 1;
    }
    if (cl->fade_count-- > 0)
        alpha = static_cast<byte>(alpha + 63);
    else
        CleanUpTeleport(player);
    // A deathmatch player may move while he fades in.
    return deathmatch->value ? 0 : 1;
}

G_CALLBACKS(p_teleport, G_CALLBACK(teleporter_touch), G_CALLBACK(Perform_Teleport), G_CALLBACK(CleanUpTeleport));
