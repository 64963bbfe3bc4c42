// Server start-up, frame and shut-down.
#include "qcommon/qcommon.h"

void SV_Init() {}

void SV_Frame(int msec) {}

void SV_Shutdown(const char *finalmsg, qboolean reconnect)
{
    Com_SetServerState(0);
}
