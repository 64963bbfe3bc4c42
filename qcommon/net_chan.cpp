// The network channel.
#include "qcommon.h"

void Netchan_Init() {}
