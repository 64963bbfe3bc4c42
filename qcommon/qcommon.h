// The engine core's services in one include, for the modules that use most
// of them (server, client, test harnesses). Code that needs one or two
// services includes their headers instead; collision (cmodel.h) and player
// movement (pmove.h) are never part of it.
#pragma once

#include "cmd.h"
#include "common.h"
#include "cvar.h"
#include "files.h"
#include "host.h"
#include "modules.h"
#include "msg.h"
#include "net.h"
#include "q_shared.h"
#include "sys.h"
#include "zone.h"
