// Packets from clients. Until the handshake and the client-message code
// arrive, connectionless packets and client messages are read and dropped.
#include "server.h"

void SV_ConnectionlessPacket() { Com_DPrintf("ignored connectionless packet from %s\n", NET_AdrToString(net_from)); }

void SV_ExecuteClientMessage(svclient_s *cl) {}
