// Master heartbeats and the query service: hooks called by the frame and the
// shut-down, until their own code arrives.
#include "server.h"

void Master_Heartbeat() {}

void Master_Shutdown() {}

void SV_GameSpyPacket() {}
