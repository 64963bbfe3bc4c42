// What the world's box queries (sv_area.cpp) and its traces (sv_world.cpp)
// share.
#pragma once

#include "server.h"

// Walk every entity record of the nodes a query passes, and trace every
// entity found: the plain paths the quicker ones are checked against.
extern bool sv_plainareas;

// The solid entities whose boxes hold p, as SV_AreaEdicts(p, p) finds them
// but in no set order, for callers that merge what they find; -1 when more
// than maxcount do.
int SV_PointEdicts(const vec3_t p, edict_s **list, int maxcount);
