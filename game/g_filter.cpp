// The address filter a connection is checked against. The list and its
// operator commands come with the server's filter work; until then no
// address is listed, so "filterban" 1 bars nobody and 0 bars everybody.
#include "g_local.h"

qboolean SV_FilterPacket(const char *)
{
    cvar_s *filterban = gi.cvar("filterban", "1", 0);
    return filterban->value == 0;
}
