// The operator's "sv" command and the address filters it keeps.
#pragma once

#include "qcommon/q_shared.h"

void ServerCommand();
// True when an address text ("a.b.c.d:port") may not connect.
qboolean SV_FilterPacket(const char *from);
void     SV_ClearIPFilters();
