// Physics kinds: until the movers arrive, entities keep their place.
#include "g_local.h"

void EntityPhysics(edict_s *ent) {}

void CheckEntityOn(edict_s *ent) {}

// The older projectile mover thinks for itself.
void G_RunEntity(edict_s *ent)
{
    if (ent->think && ent->think_time > 0.01f && ent->think_time <= level.time + 0.01f)
        ent->think(ent);
}
