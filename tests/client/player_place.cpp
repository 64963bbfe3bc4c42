// Moves a player of the in-process game to a spot, standing still: the
// client tests include the client's headers, which the game's cannot share.
#include "game/player/p_game_local.h"

namespace nvtest {

void PlacePlayer(int slot, const float *origin)
{
    edict_s *e = &g_edicts[1 + slot];
    if (!e->client)
        return;
    playerinfo_s &pi = e->client->playerinfo;
    VectorCopy(origin, e->entstate.origin);
    VectorCopy(origin, pi.origin);
    VectorClear(e->velocity);
    VectorClear(pi.velocity);
    gi.linkentity(e);
}

// Turns the server's remote-camera angles of a player, as a grab would.
void TurnPlayerOffsetYaw(int slot, float by)
{
    edict_s *e = &g_edicts[1 + slot];
    if (e->client)
        e->client->playerinfo.offset_angles[YAW] += by;
}

}  // namespace nvtest
