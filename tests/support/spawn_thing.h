// A solid 16-unit box entity with a model, spawned into the running server's
// game for tests that watch entities travel to clients.
#pragma once

#include "server/server.h"

edict_s *G_Spawn();  // the game's own; its header clashes with the client's

namespace nvtest {

inline edict_s *SpawnThing(const vec3_t origin, const char *model)
{
    edict_s *e = G_Spawn();
    e->entstate.modelindex = static_cast<byte>(SV_ModelIndex(model));
    VectorCopy(origin, e->entstate.origin);
    VectorSet(e->box_min, -8, -8, -8);
    VectorSet(e->box_max, 8, 8, 8);
    e->solid = SOLID_BBOX;
    SV_LinkEdict(e);
    return e;
}

}  // namespace nvtest
