// What the world's box queries (sv_area.cpp) and its traces (sv_world.cpp)
// share.
#pragma once

#include "server.h"

// Walk every entity record of the nodes a query passes, and trace every
// entity found: the plain paths the quicker ones are checked against.
extern bool sv_plainareas;
