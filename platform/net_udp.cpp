// Network addresses and sockets.
#include "qcommon/qcommon.h"

void NET_Init() {}

void NET_Shutdown() {}
